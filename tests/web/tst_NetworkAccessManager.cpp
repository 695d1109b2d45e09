/*
 * Tests the program's network access manager: how it picks a proxy from the system's list by the
 * configured name, asks for site log-ins through a dialog, refuses failing certificates, shares
 * one disk cache, times out silent servers and bounds unread answers. Each test builds managers
 * against a local HttpTestServer and reads what they did through fetch results, the server's
 * recorded requests and DialogAnswers. init resets the shared AppConfiguration singleton, the
 * application proxy and the counters, then installs hooks so each dialog the manager runs goes to
 * DialogAnswers::run and each system proxy query returns the test's systemProxies list. cleanup
 * removes both hooks and the proxy environment variables, and initTestCase first points
 * XDG_CACHE_HOME into a temporary home so the disk cache is made there.
 */
#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "engine/CertificateRefusal.h"
#include "web/DialogWebAuthentication.h"
#include "web/NetworkAccessManager.h"

#include "HttpTestFetch.h"
#include "HttpTestServer.h"
#include "ProcessMemory.h"
#include "TestCertificates.h"
#include "TempHome.h"
#include "WidgetPicture.h"

#include <QAbstractNetworkCache>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets addColumn and QFETCH carry TestCertificates::Kind, which the certificate test's data rows
// store.
Q_DECLARE_METATYPE(TestCertificates::Kind)

namespace {

using Response = HttpTestServer::Response;

using Fetched = HttpTestFetch::Result;

// Runs a GET on the given manager through HttpTestFetch; the tests read status, error, body and
// fromCache right after the call, so they treat the result as the finished request.
Fetched fetch(QNetworkAccessManager &manager, const QUrl &url)
{
    return HttpTestFetch::get(manager, url);
}

// Builds an HTTP proxy entry shaped like one the system query reports; tests compare these by
// host, port and credentials.
QNetworkProxy httpProxy(const QString &host, quint16 port)
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, port);
}

// What the dialogs the manager ran showed, and how the test answered them.
struct DialogAnswers {
    QStringList messages;  // title + "|" + text of each message box
    QStringList intros;    // intro text of each log-in dialog
    // Parent widget of each dialog in the order they ran; a manager owned by a widget must give
    // that widget here, one without one gives nullptr.
    QList<QWidget *> parents;
    // Window flags of each dialog, used to check that the log-in dialog is a Qt::Sheet.
    QList<Qt::WindowFlags> flags;
    // Whether the log-in dialog is accepted; false answers Rejected, which the site test expects
    // to end the request with a 401 and no retry.
    bool accept = true;
    // Typed into the log-in field before answering; an empty name is still sent.
    QString user;
    QString password;

    // Stands in for running a dialog: the manager gets the returned code as the dialog's result.
    // Parent and flags are kept for every dialog, then the answer depends on the type: a message
    // box has its title and text recorded and gets Ok, a log-in dialog has its intro recorded and
    // the test's user and password typed into its fields before Accepted or Rejected, anything
    // else is rejected.
    int run(QDialog &dialog)
    {
        parents.append(dialog.parentWidget());
        flags.append(dialog.windowFlags());
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            messages.append(box->windowTitle() + QLatin1Char('|') + box->text());
            return QMessageBox::Ok;
        }
        if (qobject_cast<DialogWebAuthentication *>(&dialog)) {
            // The child widgets are found by object name and used without a null check, so these
            // names must match the dialog's form; authenticationDialogForm checks they exist.
            intros.append(dialog.findChild<QLabel *>(QStringLiteral("introLabel"))->text());
            dialog.findChild<QLineEdit *>(QStringLiteral("lineEditLogin"))->setText(user);
            dialog.findChild<QLineEdit *>(QStringLiteral("lineEditPassword"))->setText(password);
            return accept ? QDialog::Accepted : QDialog::Rejected;
        }
        return QDialog::Rejected;
    }
};

} // namespace

// Each slot is one test; the private members are the state init resets before every test and the
// hooks read.
class tst_NetworkAccessManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void proxyDisabledAsksNothing();
    void firstProxyWithTheNameIsChosen();
    void proxyNotFound_data();
    void proxyNotFound();
    void systemProxyFromTheEnvironmentWithLogIn_data();
    void systemProxyFromTheEnvironmentWithLogIn();
    void proxyLogInIsNotGivenWhileDisabled();
    void siteLogInAsksTheUser_data();
    void siteLogInAsksTheUser();
    void logInDialogParentIsAWidgetOwner();
    void certificateFailuresEndTheProgramsRequests_data();
    void certificateFailuresEndTheProgramsRequests();
    void certificateReasons_data();
    void certificateReasons();
    void onlyOneManagerHoldsTheDiskCache();
    void siteGoneOnToIsNotKeptForALaterRun();
    void silentServerEndsTheRequest();
    void unreadAnswerWaitsInABoundedBuffer_data();
    void unreadAnswerWaitsInABoundedBuffer();
    void authenticationDialogForm();

private:
    // Temporary home that holds XDG_CACHE_HOME; it lives for the whole test case so the disk cache
    // folder stays valid.
    std::unique_ptr<TempHome> home;
    // Filled by the dialog hook during a test, replaced by a fresh value in init.
    DialogAnswers answers;
    // How many times the system proxy query ran; a disabled proxy must give 0 and a failed lookup
    // exactly 1.
    int proxyQueries = 0;
    // What the fake system proxy query returns.
    QList<QNetworkProxy> systemProxies;
};

void tst_NetworkAccessManager::initTestCase()
{
    home = std::make_unique<TempHome>();
    QVERIFY(home->isValid());
    // Set before any manager exists so the disk cache folder resolves under the temporary home;
    // onlyOneManagerHoldsTheDiskCache checks that prefix.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home->path() + QStringLiteral("/cache")));
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
}

void tst_NetworkAccessManager::init()
{
    // AppConfiguration is one shared instance, so every field a test changes is reset here;
    // otherwise a proxyEnabled left true by one test would make the next manager query proxies and
    // show messages.
    AppConfiguration *config = AppConfiguration::getInstance();
    config->proxyEnabled = false;
    config->proxyName.clear();
    config->proxyLogin.clear();
    config->proxyPassword.clear();
    config->proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    config->systemProxies.clear();
    config->socketTimeout = 30;
    // The application proxy is process-wide; proxyNotFound sets a stale one on purpose.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    answers = DialogAnswers();
    proxyQueries = 0;
    systemProxies.clear();
    NetworkAccessManager::setDialogRunner([this](QDialog &dialog) { return answers.run(dialog); });
    // Counts each query and returns systemProxies. QTest::qVerify is called directly because
    // QVERIFY returns void, which a lambda returning a list cannot do; a wrong query type fails
    // the current test.
    NetworkAccessManager::setSystemProxyQuery([this](const QNetworkProxyQuery &query) {
        ++proxyQueries;
        QTest::qVerify(query.queryType() == QNetworkProxyQuery::UrlRequest, "query type", "", __FILE__, __LINE__);
        return systemProxies;
    });
    // Removes the saved configuration so proxyDisabledAsksNothing can check nothing was written
    // and proxyNotFound reads only its own save.
    QFile::remove(AppConfiguration::getConfigurationFile());
}

void tst_NetworkAccessManager::cleanup()
{
    // Empty hooks, as systemProxyFromTheEnvironmentWithLogIn uses, leave the manager with its own
    // dialogs and its real system query.
    NetworkAccessManager::setDialogRunner(NetworkAccessManager::DialogRunner());
    NetworkAccessManager::setSystemProxyQuery(NetworkAccessManager::ProxyQuery());
    // http_proxy set by the environment test must not reach later tests' real proxy queries.
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
}

// With the proxy disabled the manager makes no query, shows no message and saves nothing, even
// with a name, a log-in and a matching system proxy present; its proxy stays DefaultProxy.
void tst_NetworkAccessManager::proxyDisabledAsksNothing()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    config->proxyName = QStringLiteral("proxy.lan");
    config->proxyLogin = QStringLiteral("me");
    systemProxies = {httpProxy(QStringLiteral("proxy.lan"), 3128)};

    NetworkAccessManager manager;
    QCOMPARE(proxyQueries, 0);
    QCOMPARE(manager.proxy().type(), QNetworkProxy::DefaultProxy);
    QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    QCOMPARE(config->proxyName, QStringLiteral("proxy.lan"));
    QCOMPARE(config->proxyLogin, QStringLiteral("me"));
    QVERIFY(config->systemProxies.isEmpty());
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(!QFile::exists(AppConfiguration::getConfigurationFile()));
}

// Three proxies are reported and two are named proxy.lan, on ports 2 and 3; the first match, port
// 2, wins, gets the configured user and password, and is set on the manager, as the application
// proxy and in config->proxy.
void tst_NetworkAccessManager::firstProxyWithTheNameIsChosen()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    config->proxyEnabled = true;
    config->proxyName = QStringLiteral("proxy.lan");
    config->proxyLogin = QStringLiteral("user");
    config->proxyPassword = QStringLiteral("secret");
    systemProxies = {httpProxy(QStringLiteral("other.lan"), 1), httpProxy(QStringLiteral("proxy.lan"), 2),
                     httpProxy(QStringLiteral("proxy.lan"), 3)};

    NetworkAccessManager manager;
    QCOMPARE(proxyQueries, 1);
    for (const QNetworkProxy &proxy : {manager.proxy(), QNetworkProxy::applicationProxy(), config->proxy}) {
        QCOMPARE(proxy.hostName(), QStringLiteral("proxy.lan"));
        QCOMPARE(proxy.port(), quint16(2));
        QCOMPARE(proxy.user(), QStringLiteral("user"));
        QCOMPARE(proxy.password(), QStringLiteral("secret"));
    }
    // The whole reported list is kept in the configuration.
    QCOMPARE(config->systemProxies, systemProxies);
    QVERIFY(config->proxyEnabled);
    QVERIFY(answers.messages.isEmpty());
}

void tst_NetworkAccessManager::proxyNotFound_data()
{
    // Matching is by exact name: "Proxy.LAN" against "proxy.lan" fails the same way as an empty
    // report.
    QTest::addColumn<QList<QNetworkProxy>>("reported");
    QTest::newRow("name differs in case") << QList<QNetworkProxy>{httpProxy(QStringLiteral("proxy.lan"), 3128)};
    QTest::newRow("system reports none") << QList<QNetworkProxy>();
}

// A name that no reported proxy has gives one message box, disables the proxy, clears name, log-in
// and password, resets every proxy to NoProxy and saves the configuration.
void tst_NetworkAccessManager::proxyNotFound()
{
    QFETCH(QList<QNetworkProxy>, reported);
    AppConfiguration *config = AppConfiguration::getInstance();
    const QList<QNetworkProxy> before{httpProxy(QStringLiteral("earlier.lan"), 8080)};
    config->systemProxies = before;
    config->proxyEnabled = true;
    config->proxyName = QStringLiteral("Proxy.LAN");
    config->proxyLogin = QStringLiteral("user");
    config->proxyPassword = QStringLiteral("secret");
    systemProxies = reported;
    // A stale application proxy shows that the manager resets it to NoProxy rather than leaving
    // it.
    QNetworkProxy::setApplicationProxy(httpProxy(QStringLiteral("stale.lan"), 1));

    {
        NetworkAccessManager manager;
        QCOMPARE(answers.messages,
                 QStringList{QStringLiteral("Tessaquill+|Proxy \"Proxy.LAN\" not found. Please check your configuration.")});
        QCOMPARE(manager.proxy().type(), QNetworkProxy::DefaultProxy);
    }
    QVERIFY(!config->proxyEnabled);
    QVERIFY(config->proxyName.isEmpty());
    QVERIFY(config->proxyLogin.isEmpty());
    QVERIFY(config->proxyPassword.isEmpty());
    QCOMPARE(config->proxy.type(), QNetworkProxy::NoProxy);
    QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    // The stored list is replaced only when the system reported some proxies; an empty report
    // keeps the earlier list.
    QCOMPARE(config->systemProxies, reported.isEmpty() ? before : reported);

    QFile saved(AppConfiguration::getConfigurationFile());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // The saved file must hold the disabled flag and not the password.
    QVERIFY2(text.contains("<Enabled>0</Enabled>") && !text.contains("secret"), text.constData());

    // A manager built afterwards finds the proxy disabled and says nothing more.
    NetworkAccessManager later;
    QCOMPARE(answers.messages.size(), 1);
    // Still one query: the later manager found the proxy disabled and did not ask.
    QCOMPARE(proxyQueries, 1);
}

void tst_NetworkAccessManager::systemProxyFromTheEnvironmentWithLogIn_data()
{
    // The right password passes with 200; the wrong one gets 407 from the proxy, seen as
    // ProxyAuthenticationRequiredError.
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<QNetworkReply::NetworkError>("error");

    QTest::newRow("right password") << QByteArray("secret") << 200 << QNetworkReply::NoError;
    QTest::newRow("wrong password") << QByteArray("wrong") << 407 << QNetworkReply::ProxyAuthenticationRequiredError;
}

// The real system query: on Linux it reads http_proxy. The test server is the proxy and
// serves a host name that does not exist.
void tst_NetworkAccessManager::systemProxyFromTheEnvironmentWithLogIn()
{
    QFETCH(QByteArray, password);
    QFETCH(int, status);
    QFETCH(QNetworkReply::NetworkError, error);

    HttpTestServer proxy;
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
    proxy.setProxyCredentials("user", "secret");
    proxy.addRoute("GET", "http://search.invalid/", Response::ok("through the proxy"));
    // The environment proxy points at the test server; cleanup unsets it.
    qputenv("http_proxy", QByteArray("http://127.0.0.1:") + QByteArray::number(proxy.port()));
    NetworkAccessManager::setSystemProxyQuery(NetworkAccessManager::ProxyQuery());

    AppConfiguration *config = AppConfiguration::getInstance();
    config->proxyEnabled = true;
    // The name is the host as http_proxy gives it, so the real query's result matches it.
    config->proxyName = QStringLiteral("127.0.0.1");
    config->proxyLogin = QStringLiteral("user");
    config->proxyPassword = QString::fromLatin1(password);

    NetworkAccessManager manager;
    QVERIFY(answers.messages.isEmpty());
    // The chosen proxy's port is the test server's, showing the environment entry was the one
    // picked.
    QCOMPARE(manager.proxy().port(), proxy.port());
    const Fetched got = fetch(manager, QUrl(QStringLiteral("http://search.invalid/")));
    QCOMPARE(got.error, error);
    QCOMPARE(got.status, status);
    if (status == 200)
        QCOMPARE(got.body, QByteArray("through the proxy"));

    const QList<HttpTestServer::Request> requests = proxy.requests();
    QVERIFY(!requests.isEmpty());
    // An absolute-form request line shows that the request went to the proxy and not to the
    // unknown host.
    QVERIFY(requests.first().isAbsoluteForm());
    // The last request carries Basic credentials, base64 of "user:" plus the password; with the
    // wrong password that is the header the proxy refused.
    QCOMPARE(requests.last().header("Proxy-Authorization"),
             QByteArray("Basic ") + (QByteArray("user:") + password).toBase64());
}

// A stored proxy log-in is not given while the proxy is disabled, even when a proxy is set
// directly on the manager: every request reaches the proxy without Proxy-Authorization and ends in
// 407.
void tst_NetworkAccessManager::proxyLogInIsNotGivenWhileDisabled()
{
    HttpTestServer proxy;
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
    proxy.setProxyCredentials("user", "secret");
    proxy.addRoute("GET", "*", Response::ok("through the proxy"));

    AppConfiguration *config = AppConfiguration::getInstance();
    config->proxyLogin = QStringLiteral("user");
    config->proxyPassword = QStringLiteral("secret");
    NetworkAccessManager manager;
    manager.setProxy(httpProxy(QStringLiteral("127.0.0.1"), proxy.port()));
    const Fetched got = fetch(manager, QUrl(QStringLiteral("http://search.invalid/")));
    QCOMPARE(got.error, QNetworkReply::ProxyAuthenticationRequiredError);
    for (const HttpTestServer::Request &request : proxy.requests())
        QVERIFY(request.header("Proxy-Authorization").isEmpty());
}

void tst_NetworkAccessManager::siteLogInAsksTheUser_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status");

    // Spaces around the password and the & in the user name must reach the server unchanged.
    QTest::newRow("right") << true << "me & you" << " pass word " << 200;
    QTest::newRow("empty user name") << true << "" << "only a password" << 200;
    // Cancelling the dialog leaves the server's 401 as the result.
    QTest::newRow("cancelled") << false << "me & you" << " pass word " << 401;
}

void tst_NetworkAccessManager::siteLogInAsksTheUser()
{
    QFETCH(bool, accept);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, status);

    HttpTestServer site;
    QVERIFY2(site.start(), qPrintable(site.errorString()));
    Response secret = Response::ok("inside");
    secret.siteUser = user.toUtf8();
    secret.sitePassword = password.toUtf8();
    site.addRoute("GET", "/private", secret);
    answers.accept = accept;
    answers.user = user;
    answers.password = password;

    NetworkAccessManager manager;
    // The & in the query checks that the dialog's intro escapes the address for rich text.
    const QUrl url = site.url(QStringLiteral("/private?a=1&b=2"));
    const Fetched got = fetch(manager, url);
    QCOMPARE(got.status, status);
    QCOMPARE(answers.intros.size(), 1);
    const QString where = url.toString().toHtmlEscaped();
    QVERIFY(where.endsWith(QStringLiteral("/private?a=1&amp;b=2")));
    // The escaped address fills both %1 places, so "&" shows as "&amp;" in the markup and as "&"
    // on screen.
    QCOMPARE(answers.intros.first(), QStringLiteral("<qt>Enter username and password for \"%1\" at %1</qt>").arg(where));
    // A manager with no widget owner gives the dialog no parent, and the dialog still carries the
    // sheet flag.
    QCOMPARE(answers.parents.first(), nullptr);
    QVERIFY(answers.flags.first().testFlag(Qt::Sheet));
    if (accept) {
        QCOMPARE(got.body, QByteArray("inside"));
        // The credentials are the UTF-8 bytes of "user:password", base64-encoded after "Basic ".
        QCOMPARE(site.requests().last().header("Authorization"),
                 QByteArray("Basic ") + (user + QLatin1Char(':') + password).toUtf8().toBase64());
    } else {
        QCOMPARE(got.error, QNetworkReply::AuthenticationRequiredError);
        // After a cancel the manager does not retry: only the first, unauthenticated request
        // reached the server.
        QCOMPARE(site.requestCount(), 1);
    }
}

// When the manager's parent is a QWidget, that widget becomes the log-in dialog's parent.
void tst_NetworkAccessManager::logInDialogParentIsAWidgetOwner()
{
    HttpTestServer site;
    QVERIFY2(site.start(), qPrintable(site.errorString()));
    Response secret = Response::ok("inside");
    secret.siteUser = "a";
    secret.sitePassword = "b";
    site.addRoute("GET", "/private", secret);
    answers.user = QStringLiteral("a");
    answers.password = QStringLiteral("b");

    QWidget window;
    // The window owns the manager and deletes it, so the test does not.
    auto *manager = new NetworkAccessManager(&window);
    QCOMPARE(fetch(*manager, site.url(QStringLiteral("/private"))).status, 200);
    QCOMPARE(answers.parents, QList<QWidget *>{&window});
}

void tst_NetworkAccessManager::certificateFailuresEndTheProgramsRequests_data()
{
    // trusted says whether the test authority is made trusted for the row; only a certificate from
    // a trusted authority for the right name passes.
    QTest::addColumn<TestCertificates::Kind>("kind");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("passes");
    using Kind = TestCertificates::Kind;
    QTest::newRow("self-signed") << Kind::SelfSigned << true << false;
    QTest::newRow("signed by an authority not trusted") << Kind::SignedByAuthority << false << false;
    QTest::newRow("signed by a trusted authority, for another name") << Kind::OtherName << true << false;
    QTest::newRow("signed by a trusted authority") << Kind::SignedByAuthority << true << true;
}

// A request the program makes by itself (no page asks for it) never goes on past a certificate
// that fails: nothing is sent to the server.
void tst_NetworkAccessManager::certificateFailuresEndTheProgramsRequests()
{
    QFETCH(TestCertificates::Kind, kind);
    QFETCH(bool, trusted);
    QFETCH(bool, passes);
    TestCertificates certificates;
    QVERIFY2(certificates.make(), qPrintable(certificates.errorString()));
    const TestCertificates::Identity identity = certificates.issue(kind);
    QVERIFY2(!identity.isNull(), qPrintable(certificates.errorString()));
    HttpTestServer site;
    QVERIFY2(site.startTls(identity), qPrintable(site.errorString()));
    site.addRoute("GET", "/", Response::ok("the page"));
    // Made only for trusted rows and destroyed at the end of the row with the unique_ptr.
    std::unique_ptr<TestCertificates::TrustedAuthority> trust;
    if (trusted)
        trust = std::make_unique<TestCertificates::TrustedAuthority>(certificates.authority());

    NetworkAccessManager manager;
    const Fetched got = fetch(manager, site.url());
    QCOMPARE(got.error, passes ? QNetworkReply::NoError : QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(got.body, passes ? QByteArray("the page") : QByteArray());
    // A failing certificate sends nothing to the server, since the handshake ends before any
    // request.
    QCOMPARE(site.requestCount(), passes ? 1 : 0);
    // The refusal of the program's own request shows no message box.
    QVERIFY(answers.messages.isEmpty());
}

// The user goes on to a site past its failing certificate: its answers, which say they may be
// kept a day, come from the site each time and are not kept in the disk cache, so that a later
// run (another manager of the disk cache) refuses the site again before anything of it is shown.
void tst_NetworkAccessManager::siteGoneOnToIsNotKeptForALaterRun()
{
    TestCertificates certificates;
    QVERIFY2(certificates.make(), qPrintable(certificates.errorString()));
    const TestCertificates::Identity identity = certificates.issue(TestCertificates::Kind::SelfSigned);
    QVERIFY2(!identity.isNull(), qPrintable(certificates.errorString()));
    HttpTestServer site;
    QVERIFY2(site.startTls(identity), qPrintable(site.errorString()));
    site.addRoute("GET", "/", Response::ok("the page").withHeader("Cache-Control", "public, max-age=86400"));
    // Starts from an empty cache folder so the later run could only find the page if the first run
    // stored it.
    QDir(NetworkAccessManager::diskCacheFolder()).removeRecursively();
    {
        NetworkAccessManager firstRun(nullptr, NetworkAccessManager::WithDiskCache);
        QVERIFY(firstRun.hasDiskCache());
        QList<QSslError> refused;
        // Keeps the errors of the refused fetch; they are what goOnPastCertificateErrors takes for
        // that host.
        connect(&firstRun, &QNetworkAccessManager::sslErrors, this,
                [&refused](QNetworkReply *, const QList<QSslError> &errors) { refused = errors; });
        QCOMPARE(fetch(firstRun, site.url()).error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(!refused.isEmpty());
        firstRun.goOnPastCertificateErrors(site.url().host(), refused);
        for (int visit = 1; visit <= 2; ++visit) {
            const Fetched got = fetch(firstRun, site.url());
            QCOMPARE(got.error, QNetworkReply::NoError);
            QCOMPARE(got.body, QByteArray("the page"));
            // requestCount equals the visit number, so the second visit reached the server again
            // despite max-age, and the answer was not served from the cache.
            QCOMPARE(site.requestCount(), visit);
        }
    }
    NetworkAccessManager laterRun(nullptr, NetworkAccessManager::WithDiskCache);
    QVERIFY(laterRun.hasDiskCache());
    const Fetched got = fetch(laterRun, site.url());
    QCOMPARE(got.error, QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(got.body, QByteArray());
    // Still two requests: the later run was refused at the handshake and nothing came from the
    // cache.
    QCOMPARE(site.requestCount(), 2);
}

using SslErrors = QList<QSslError::SslError>;

// The reasons a real connection meets (self-signed, an authority not trusted, expired, another
// name) are checked against a news server; these are the rest.
void tst_NetworkAccessManager::certificateReasons_data()
{
    QTest::addColumn<SslErrors>("errors");
    QTest::addColumn<QString>("reasons");
    QTest::newRow("not valid yet") << SslErrors{QSslError::CertificateNotYetValid} << "is not valid before %effective";
    QTest::newRow("revoked") << SslErrors{QSslError::CertificateRevoked} << "has been revoked";
    // Duplicates are named once and the order is fixed as self-signed, expired, another name,
    // whatever order the errors come in.
    QTest::newRow("several, in a fixed order, each once")
        << SslErrors{QSslError::HostNameMismatch, QSslError::CertificateExpired, QSslError::SelfSignedCertificate,
                     QSslError::SelfSignedCertificate}
        << "is self-signed, has expired (on %expiry) and is for another name (localhost, 127.0.0.1)";
    // An error without its own wording uses the TLS library's errorString text.
    QTest::newRow("any other, in the TLS library's words") << SslErrors{QSslError::CertificateSignatureFailed}
                                                           << "cannot be verified (%library)";
}

// Why a web site's certificate fails, as a page or the program's own request says it, for a
// certificate the test authority issued: the certificate (and its fingerprint) is the one the
// errors carry.
void tst_NetworkAccessManager::certificateReasons()
{
    QFETCH(SslErrors, errors);
    QFETCH(QString, reasons);
    TestCertificates certificates;
    // value(0) gives a null identity if nothing was made, which the next check catches.
    const TestCertificates::Identity identity =
        certificates.makeWith({TestCertificates::Kind::SignedByAuthority}).value(0);
    QVERIFY2(!identity.isNull(), qPrintable(certificates.errorString()));
    const QSslCertificate certificate = identity.certificate();
    QList<QSslError> sslErrors;
    for (QSslError::SslError error : errors)
        sslErrors.append(QSslError(error, certificate));
    // Placeholders take the certificate's dates in UTC, as an ISO year-month-day date.
    reasons.replace(QStringLiteral("%expiry"), certificate.expiryDate().toUTC().date().toString(Qt::ISODate));
    reasons.replace(QStringLiteral("%effective"), certificate.effectiveDate().toUTC().date().toString(Qt::ISODate));
    // The library's own text for the first error.
    reasons.replace(QStringLiteral("%library"), sslErrors.first().errorString());
    const CertificateRefusal refusal(QStringLiteral("site.test"), sslErrors);
    QCOMPARE(refusal.sentence(), QStringLiteral("The certificate of site.test %1.").arg(reasons));
    // The fingerprint comes from the certificate the errors carry.
    QCOMPARE(refusal.sha256(), identity.sha256());
}

// Only one manager made WithDiskCache holds the disk cache at a time; a second one gets no cache,
// and once the holder is destroyed the next one gets it.
void tst_NetworkAccessManager::onlyOneManagerHoldsTheDiskCache()
{
    HttpTestServer site;
    QVERIFY2(site.start(), qPrintable(site.errorString()));
    site.addRoute("GET", "/page", Response::ok("cached page").withHeader("Cache-Control", "max-age=3600"));

    NetworkAccessManager search;
    // A manager made without the flag has no cache at all.
    QVERIFY(!search.hasDiskCache());
    QCOMPARE(search.cache(), nullptr);
    {
        NetworkAccessManager browser(nullptr, NetworkAccessManager::WithDiskCache);
        QVERIFY(browser.hasDiskCache());
        QVERIFY(browser.cache());
        NetworkAccessManager second(nullptr, NetworkAccessManager::WithDiskCache);
        QVERIFY(!second.hasDiskCache());
        QCOMPARE(second.cache(), nullptr);

        // The first fetch comes from the network, the second from the cache, with one server
        // request in all.
        QVERIFY(!fetch(browser, site.url(QStringLiteral("/page"))).fromCache);
        const Fetched again = fetch(browser, site.url(QStringLiteral("/page")));
        QVERIFY(again.fromCache);
        QCOMPARE(again.body, QByteArray("cached page"));
        QCOMPARE(site.requestCount(), 1);
        QVERIFY(NetworkAccessManager::diskCacheFolder().startsWith(home->path()));
    }
    NetworkAccessManager next(nullptr, NetworkAccessManager::WithDiskCache);
    QVERIFY(next.hasDiskCache());
}

// The configured socket timeout in seconds becomes the transfer timeout in milliseconds: 1 gives
// 1000, and 0 gives 0, which Qt treats as no timeout.
void tst_NetworkAccessManager::silentServerEndsTheRequest()
{
    HttpTestServer site;
    QVERIFY2(site.start(), qPrintable(site.errorString()));
    Response silent = Response::ok("late");
    // The route waits 60 seconds, far past the one-second timeout.
    silent.delayMs = 60000;
    site.addRoute("GET", "/silent", silent);
    AppConfiguration::getInstance()->socketTimeout = 1;

    NetworkAccessManager manager;
    QCOMPARE(manager.transferTimeout(), 1000);
    const Fetched got = fetch(manager, site.url(QStringLiteral("/silent")));
    // Either error counts as the request being ended by the timeout.
    QVERIFY(got.error == QNetworkReply::OperationCanceledError || got.error == QNetworkReply::TimeoutError);

    AppConfiguration::getInstance()->socketTimeout = 0;
    QCOMPARE(NetworkAccessManager().transferTimeout(), 0);
}

void tst_NetworkAccessManager::unreadAnswerWaitsInABoundedBuffer_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("GET") << QByteArray("GET");
    QTest::newRow("POST") << QByteArray("POST");
}

// An answer that nobody reads for a while (a page waiting behind a script's dialog, a file
// that the browser is about to hand over) holds at most its read buffer, however fast and
// long the server sends.
void tst_NetworkAccessManager::unreadAnswerWaitsInABoundedBuffer()
{
    QFETCH(QByteArray, method);
    HttpTestServer site;
    QVERIFY2(site.start(), qPrintable(site.errorString()));
    Response endless = Response::generated("start", -1, "0123456789abcdef", "application/octet-stream");
    endless.noContentLength = false;
    endless.chunked = true;
    site.addRoute(method, "/endless", endless);

    NetworkAccessManager manager;
    // Resets the peak so it measures only this test's growth from before.
    QVERIFY(ProcessMemory::resetPeak());
    const qint64 before = ProcessMemory::residentBytes();
    QNetworkRequest request(site.url(QStringLiteral("/endless")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    // The content type is set for the POST body; the reply is held in a unique_ptr so it is
    // deleted when the test ends.
    std::unique_ptr<QNetworkReply> reply(method == "GET" ? manager.get(request) : manager.post(request, QByteArray("a=b")));
    // Waits up to 20 seconds for 8 MiB to be buffered, then half a second more of sending; the
    // buffer must stay at most 16 MiB and the process peak must grow by less than 64 MiB.
    QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() >= 8 * 1024 * 1024, 20000);
    QTest::qWait(500);
    QVERIFY2(reply->bytesAvailable() <= 16 * 1024 * 1024, qPrintable(QString::number(reply->bytesAvailable())));
    const qint64 growth = ProcessMemory::peakBytes() - before;
    QVERIFY2(growth < 64 * 1024 * 1024, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(growth >> 20)));
    // The answer is still open, so the limit is not explained by the stream having ended.
    QVERIFY(!reply->isFinished());
    // Stops the endless transfer before the reply is deleted.
    reply->abort();
}

// The log-in dialog starts at 300x130, stays within 300x130 and 800x200, hides the password and
// returns both fields untrimmed.
void tst_NetworkAccessManager::authenticationDialogForm()
{
    DialogWebAuthentication dialog;
    QCOMPARE(dialog.size(), QSize(300, 130));
    dialog.setText(QStringLiteral("<qt>Enter username and password for \"http://127.0.0.1/private\" at "
                                  "http://127.0.0.1/private</qt>"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Authentication required"));
    QCOMPARE(dialog.minimumSize(), QSize(300, 130));
    QCOMPARE(dialog.maximumSize(), QSize(800, 200));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditPassword"));
    auto *login = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditLogin"));
    QVERIFY(password && login);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("introLabel"))->wordWrap());
    login->setText(QStringLiteral(" padded "));
    password->setText(QStringLiteral(" pw "));
    // The getters keep spaces, which the site log-in test relies on for its padded password.
    QCOMPARE(dialog.getUser(), QStringLiteral(" padded "));
    QCOMPARE(dialog.getPassword(), QStringLiteral(" pw "));
    QVERIFY(!dialog.windowIcon().isNull());
    // The long intro wraps on more lines than the first size shows: the dialog grows to show them.
    QVERIFY(dialog.height() > 130 && dialog.height() <= 200);
    QVERIFY(dialog.width() >= 300 && dialog.width() <= 800);
    // Saves a picture of the dialog so its look can be checked.
    WidgetPicture::save(&dialog, QStringLiteral("DialogWebAuthentication"));
}

// QTEST_MAIN makes a QApplication here because the widgets module is included, which the dialogs
// and style need.
QTEST_MAIN(tst_NetworkAccessManager)
#include "tst_NetworkAccessManager.moc"
