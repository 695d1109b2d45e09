#include "web/NetworkAccessManager.h"

#include "widgets/AppVersion.h"
#include "engine/CertificateRefusal.h"
#include "config/AppConfiguration.h"
#include "web/DialogWebAuthentication.h"
#include "widgets/WebAddresses.h"
#include "web/WebAnswerLimits.h"

#include <QAuthenticator>
#include <QDir>
#include <QMessageBox>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QWebFrame>

#include <algorithm>

namespace {

NetworkAccessManager::DialogRunner &dialogRunner()
{
    static NetworkAccessManager::DialogRunner runner;
    return runner;
}

NetworkAccessManager::ProxyQuery &proxyQuery()
{
    static NetworkAccessManager::ProxyQuery query;
    return query;
}

// On a frame: the address that the answer for its document redirected it to, until the frame
// asks for it.
const char RedirectedDocumentProperty[] = "tessaquillRedirectedDocument";

// On a reply: the frame whose document it brings (a QPointer<QWebFrame>).
const char DocumentFrameProperty[] = "tessaquillDocumentFrame";
// On a reply, and on a frame for the document it asked for: the certificate errors for which
// the server was refused; on the frame, with the address it was refused at.
const char RefusedCertificateProperty[] = "tessaquillRefusedCertificate";
const char RefusedAddressProperty[] = "tessaquillRefusedAddress";

// Whether a manager holds the disk cache folder now (GUI thread only).
bool &diskCacheFolderTaken()
{
    static bool taken = false;
    return taken;
}

} // namespace

NetworkAccessManager::NetworkAccessManager(QObject *parent, DiskCacheUse diskCache)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::authenticationRequired, this,
            &NetworkAccessManager::authenticationRequired);
    connect(this, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &NetworkAccessManager::proxyAuthenticationRequired);
    connect(this, &QNetworkAccessManager::sslErrors, this, &NetworkAccessManager::sslErrors);
    loadSettings();
    // A server that goes silent ends the request instead of holding it for ever.
    setTransferTimeout(int(qMin<quint32>(AppConfiguration::getInstance()->socketTimeout, 24U * 3600U) * 1000U));
    if (diskCache == WithDiskCache)
        installDiskCache();
}

NetworkAccessManager::~NetworkAccessManager()
{
    if (ownsDiskCacheFolder)
        diskCacheFolderTaken() = false;
}

// Every answer has a bounded read buffer from its start, so that a fast server cannot pile it
// up in memory faster than it is read: also a file that the browser reads as a page until it
// hands it over as a download. Who reads an answer itself narrows the buffer further.
// A page keeps what it reads in memory, and more of what it builds from it: an answer to a
// page (its frames, pictures and scripts included) that goes on past the largest page is
// stopped alone, and is fed to the page in steps, so that the window answers between them; the
// downloads take over their answers with bounds of their own. Only the answer that is a
// frame's document is reported, since only then is there nothing to show in its place.
QNetworkReply *NetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                   QIODevice *outgoingData)
{
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, outsideTheCacheWhereGoneOnTo(request), outgoingData);
    if (reply->isFinished())
        return reply;
    auto *frame = qobject_cast<QWebFrame *>(request.originatingObject());
    if (!frame) {
        WebAnswerLimits::limitReadBuffer(reply, WebAnswerLimits::PageReadBufferBytes);
        return reply;
    }
    const bool document = asksForItsDocument(frame, request);
    if (document) {
        followRedirect(frame, reply);
        reply->setProperty(DocumentFrameProperty, QVariant::fromValue(QPointer<QWebFrame>(frame)));
    }
    WebAnswerLimits::stopPast(reply, WebAnswerLimits::MaxPageBytes, [this, reply, document] {
        if (document)
            emit pageAnswerStopped(reply);
    });
    WebAnswerLimits::feedInSteps(reply, transferTimeout());
    return reply;
}

// What came past a failing certificate the user went on past holds for this run alone: it is
// neither kept in the disk cache (a later run would show it without a check or a question) nor
// taken from it.
QNetworkRequest NetworkAccessManager::outsideTheCacheWhereGoneOnTo(const QNetworkRequest &request) const
{
    if (!errorsGoneOnPast.contains(request.url().host().toLower()))
        return request;
    QNetworkRequest outside = request;
    outside.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    outside.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return outside;
}

// A frame asks for its document at the address it was sent to (which it knows from then on),
// or at the one that the answer for its document redirected it to; anything else it asks for is
// a part of its document.
bool NetworkAccessManager::asksForItsDocument(QWebFrame *frame, const QNetworkRequest &request)
{
    const QUrl asked = request.url().adjusted(QUrl::RemoveFragment);
    if (asked == frame->requestedUrl().adjusted(QUrl::RemoveFragment))
        return true;
    if (asked != frame->property(RedirectedDocumentProperty).toUrl())
        return false;
    frame->setProperty(RedirectedDocumentProperty, QVariant());
    return true;
}

// The frame goes on asking for the redirected address itself, with a request of its own.
void NetworkAccessManager::followRedirect(QWebFrame *frame, QNetworkReply *reply)
{
    const QPointer<QWebFrame> asking(frame);
    connect(reply, &QNetworkReply::metaDataChanged, reply, [asking, reply] {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (asking && target.isValid())
            asking->setProperty(RedirectedDocumentProperty, reply->url().resolved(target).adjusted(QUrl::RemoveFragment));
    });
}

QString NetworkAccessManager::diskCacheFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = AppConfiguration::getInstance()->cacheFolder;
    return QDir(base).filePath(QStringLiteral("WebCache"));
}

void NetworkAccessManager::setDialogRunner(const DialogRunner &runner)
{
    dialogRunner() = runner;
}

void NetworkAccessManager::setSystemProxyQuery(const ProxyQuery &query)
{
    proxyQuery() = query;
}

void NetworkAccessManager::installDiskCache()
{
    if (diskCacheFolderTaken())
        return;
    auto *cache = new QNetworkDiskCache(this);
    cache->setCacheDirectory(diskCacheFolder());
    setCache(cache);
    diskCacheFolderTaken() = true;
    ownsDiskCacheFolder = true;
}

void NetworkAccessManager::loadSettings()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    if (!config->proxyEnabled)
        return;

    const QNetworkProxyQuery query(QUrl(WebAddresses::proxyQueryUrl()), QNetworkProxyQuery::UrlRequest);
    const QList<QNetworkProxy> found =
        proxyQuery() ? proxyQuery()(query) : QNetworkProxyFactory::systemProxyForQuery(query);

    bool chosen = false;
    for (const QNetworkProxy &candidate : found) {
        if (candidate.hostName() == config->proxyName) {
            QNetworkProxy proxy(candidate);
            proxy.setUser(config->proxyLogin);
            proxy.setPassword(config->proxyPassword);
            QNetworkProxy::setApplicationProxy(proxy);
            setProxy(proxy);
            config->proxy = proxy;
            chosen = true;
            break;
        }
    }
    if (!found.isEmpty())
        config->systemProxies = found;
    if (chosen)
        return;

    showProxyNotFound(config->proxyName);
    config->proxyEnabled = false;
    config->proxyLogin.clear();
    config->proxyName.clear();
    config->proxyPassword.clear();
    config->saveConfiguration();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    config->proxy = QNetworkProxy(QNetworkProxy::NoProxy);
}

void NetworkAccessManager::showProxyNotFound(const QString &name)
{
    QMessageBox box(QMessageBox::Critical, AppVersion::displayName(),
                    tr("Proxy \"%1\" not found. Please check your configuration.").arg(name),
                    QMessageBox::Ok, dialogParent());
    runDialog(box);
}

void NetworkAccessManager::authenticationRequired(QNetworkReply *reply, QAuthenticator *auth)
{
    DialogWebAuthentication dialog(dialogParent());
    dialog.setWindowFlags(Qt::Sheet);
    const QString where = reply->url().toString().toHtmlEscaped();
    dialog.setText(tr("<qt>Enter username and password for \"%1\" at %2</qt>").arg(where, where));
    if (runDialog(dialog) == QDialog::Accepted) {
        auth->setUser(dialog.getUser());
        auth->setPassword(dialog.getPassword());
    }
}

void NetworkAccessManager::proxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *auth)
{
    AppConfiguration *config = AppConfiguration::getInstance();
    if (!config->proxyEnabled)
        return;
    auth->setUser(config->proxyLogin);
    auth->setPassword(config->proxyPassword);
    setProxy(config->proxy);
}

// A certificate that fails ends the request before anything is sent, unless the user went on
// to the host past these very errors. A frame asking for its document learns why, for the
// page that it shows in its place.
void NetworkAccessManager::sslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    if (userWentOnPast(reply->url().host(), errors)) {
        reply->ignoreSslErrors(errors);
        return;
    }
    const QVariant refused = QVariant::fromValue(errors);
    reply->setProperty(RefusedCertificateProperty, refused);
    if (QWebFrame *frame = reply->property(DocumentFrameProperty).value<QPointer<QWebFrame>>()) {
        frame->setProperty(RefusedCertificateProperty, refused);
        frame->setProperty(RefusedAddressProperty, reply->url());
    }
}

bool NetworkAccessManager::userWentOnPast(const QString &host, const QList<QSslError> &errors) const
{
    const auto accepted = errorsGoneOnPast.constFind(host.toLower());
    if (accepted == errorsGoneOnPast.cend())
        return false;
    return std::all_of(errors.cbegin(), errors.cend(),
                       [&accepted](const QSslError &error) { return accepted->contains(error); });
}

void NetworkAccessManager::goOnPastCertificateErrors(const QString &host, const QList<QSslError> &errors)
{
    QList<QSslError> &accepted = errorsGoneOnPast[host.toLower()];
    for (const QSslError &error : errors) {
        if (!accepted.contains(error))
            accepted.append(error);
    }
}

QString NetworkAccessManager::certificateRefusal(const QNetworkReply *reply)
{
    const QList<QSslError> errors = reply->property(RefusedCertificateProperty).value<QList<QSslError>>();
    return errors.isEmpty() ? QString() : CertificateRefusal(reply->url().host(), errors).sentence();
}

QList<QSslError> NetworkAccessManager::refusedCertificateErrors(const QWebFrame *frame, const QUrl &url)
{
    if (!frame || frame->property(RefusedAddressProperty).toUrl().adjusted(QUrl::RemoveFragment)
                      != url.adjusted(QUrl::RemoveFragment))
        return {};
    return frame->property(RefusedCertificateProperty).value<QList<QSslError>>();
}

QWidget *NetworkAccessManager::dialogParent() const
{
    return qobject_cast<QWidget *>(parent());
}

int NetworkAccessManager::runDialog(QDialog &dialog)
{
    return dialogRunner() ? dialogRunner()(dialog) : dialog.exec();
}
