/*
 * Replaces WebKit's error pages for two failures of a frame's load. A load that a policy change
 * turned into a download returns no page, so the frame keeps what it showed. A TLS handshake
 * refused for certificate errors gets a built-in HTML page. In the main frame that page carries a
 * link with GoOnScheme and a random key, stored in offer. acceptNavigationRequest follows only a
 * click on that link in that frame with that key, clears offer so the key works once, lets the
 * network manager accept those errors for the host, and reloads the address. Only one offer exists
 * at a time: a newer certificate page replaces it.
 */
#include "web/BrowserWebPage.h"

#include "engine/CertificateFingerprint.h"
#include "engine/CertificateRefusal.h"
#include "web/NetworkAccessManager.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QWebFrame>

namespace {

// WebKit's error when the policy for an answer turned its load into a download.
const int FrameLoadInterruptedByPolicyChange = 102;

// Unguessable, so that no page but the one that offers it can lead to it.
QString newKey()
{
    // 128 bits from the system generator, written as 32 hex characters.
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
}

} // namespace

const char BrowserWebPage::GoOnScheme[] = "tessaquill-certificate";

BrowserWebPage::BrowserWebPage(QObject *parent)
    : QWebPage(parent)
{
}

bool BrowserWebPage::extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output)
{
    // Every other extension, or a call without its option or return, goes to QWebPage.
    if (extension != ErrorPageExtension || !option || !output)
        return QWebPage::extension(extension, option, output);
    // The cast holds because the extension is the error page one.
    const auto *failure = static_cast<const ErrorPageExtensionOption *>(option);
    // The answer became a download (its load is over, not failed): the frame shows what it
    // showed before.
    if (failure->domain == WebKit && failure->error == FrameLoadInterruptedByPolicyChange)
        return false;
    if (failure->domain == QtNetwork && failure->error == QNetworkReply::SslHandshakeFailedError) {
        // Without recorded certificate errors, WebKit's own error page is shown.
        const QList<QSslError> errors = NetworkAccessManager::refusedCertificateErrors(failure->frame, failure->url);
        if (!errors.isEmpty()) {
            auto *page = static_cast<ErrorPageExtensionReturn *>(output);
            page->content = certificatePage(failure->frame, failure->url, errors).toUtf8();
            page->contentType = QStringLiteral("text/html");
            page->encoding = QStringLiteral("utf-8");
            // The failed address is the base, so the page shows as that site's.
            page->baseUrl = failure->url;
            return true;
        }
    }
    return QWebPage::extension(extension, option, output);
}

// Only the link of the page that offers it, clicked, goes on.
bool BrowserWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    const QUrl target = request.url();
    // Addresses of any other scheme are handled as usual.
    if (target.scheme() != QLatin1String(GoOnScheme))
        return QWebPage::acceptNavigationRequest(frame, request, type);
    if (type == NavigationTypeLinkClicked && frame && frame == offer.frame && !offer.key.isEmpty()
        && target.path() == offer.key) {
        const GoOnOffer taken = offer;
        // The offer is cleared before going on, so the same key never works twice.
        offer = GoOnOffer();
        goOn(taken);
    }
    // The go-on address itself is never loaded, whether or not it matched.
    return false;
}

void BrowserWebPage::goOn(const GoOnOffer &taken)
{
    if (auto *manager = qobject_cast<NetworkAccessManager *>(networkAccessManager()))
        manager->goOnPastCertificateErrors(taken.address.host(), taken.errors);
    // taken.frame is non-null here: acceptNavigationRequest checked it against a live frame.
    taken.frame->load(taken.address);
}

QString BrowserWebPage::certificatePage(QWebFrame *frame, const QUrl &address, const QList<QSslError> &errors)
{
    const QString host = address.host();
    const QString title = tr("Certificate not trusted").toHtmlEscaped();
    const CertificateRefusal refusal(host, errors);
    QString body = QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p>")
                       .arg(title, refusal.sentence().toHtmlEscaped(),
                            tr("The page was not loaded: anyone on the way to the site (a public network, a router) "
                               "could read or change it, and what you type into it, your log-in included.")
                                .toHtmlEscaped());
    if (!refusal.sha256().isEmpty())
        body += QStringLiteral("<p>%1</p>")
                    .arg(tr("SHA-256 fingerprint of the certificate: %1")
                             .arg(CertificateFingerprint::text(refusal.sha256()))
                             .toHtmlEscaped());
    // A frame of a page belongs to that page's site: only a page of its own offers to go on.
    if (frame == mainFrame()) {
        // Any earlier offer is replaced, so only the newest certificate page can go on.
        offer = GoOnOffer{frame, address, errors, newKey()};
        // The link is "scheme:key", whose URL path is the key, which acceptNavigationRequest
        // compares.
        body += QStringLiteral("<p>%1</p><p><a id=\"goOn\" href=\"%2:%3\">%4</a></p>")
                    .arg(tr("Go on only if you know why, such as for a server of your own with a self-signed "
                            "certificate: the browser then accepts this certificate for %1 until the program ends.")
                             .arg(host)
                             .toHtmlEscaped(),
                         QLatin1String(GoOnScheme), offer.key, tr("Go on to %1").arg(host).toHtmlEscaped());
    }
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title><style>"
                          "body { font-family: Arial, sans-serif; margin: 2em; } "
                          "a#goOn { display: inline-block; padding: 6px 14px; border: 1px solid #888; "
                          "border-radius: 4px; background: #eee; color: #000; text-decoration: none; }"
                          "</style></head><body>%2</body></html>")
        .arg(title, body);
}
