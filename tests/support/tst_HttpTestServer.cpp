/*
 * Tests the in-process HTTP test server through QNetworkAccessManager and through raw sockets. It
 * covers route choice by method, path and query, request recording, whole bodies in each transfer
 * mode including generated and endless ones, injected faults, proxy and site log-in, keep-alive,
 * and TLS with the test certificates. init gives every test function a freshly started server, so
 * routes and recorded requests never carry over. fetch goes through Qt's full HTTP stack, while
 * exchange writes hand-made request bytes for requests Qt would not send itself.
 */
#include "HttpTestFetch.h"
#include "HttpTestServer.h"
#include "TestCertificates.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

namespace {

using Response = HttpTestServer::Response;

using Fetched = HttpTestFetch::Result;

// A non-empty body gets a form content type; HttpTestFetch::send then performs the request and
// returns its status, body and error together.
Fetched fetch(QNetworkAccessManager &manager, const QUrl &url, const QByteArray &method = "GET",
              const QByteArray &body = QByteArray())
{
    QNetworkRequest request(url);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return HttpTestFetch::send(manager, request, method, body);
}

// Sends raw bytes and reads until the server closes the connection or a pause.
QByteArray exchange(quint16 port, const QByteArray &bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A failed connection returns a marker text instead of empty bytes, so a failing QVERIFY2
    // prints why.
    if (!socket.waitForConnected(5000))
        return "<no connection>";
    socket.write(bytes);
    QByteArray answer;
    // Reading ends when no data arrives for a second or the server closes; the final readAll
    // collects whatever is left in the buffer.
    while (socket.waitForReadyRead(1000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

} // namespace

class tst_HttpTestServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void routesChooseByMethodPathAndQuery_data();
    void routesChooseByMethodPathAndQuery();
    void requestsAreRecorded();
    void bodiesArriveWhole_data();
    void bodiesArriveWhole();
    void madeBodiesArriveWhole_data();
    void madeBodiesArriveWhole();
    void endlessBodyKeepsComing();
    void faultsReachTheClient();
    void proxyNeedsItsCredentials();
    void siteLogIn();
    void connectionsAreKeptAlive();
    void tlsWithTheCertificatesOfTests();

private:
    // Replaced in init before each test function, which destroys the previous server.
    std::unique_ptr<HttpTestServer> server;
};

void tst_HttpTestServer::init()
{
    server = std::make_unique<HttpTestServer>();
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    QVERIFY(server->port() > 0);
}

void tst_HttpTestServer::routesChooseByMethodPathAndQuery_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("pathAndQuery");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("path, any query") << QByteArray("GET") << "/page?x=1" << 200 << QByteArray("page");
    QTest::newRow("exact query") << QByteArray("GET") << "/page?min=25" << 200 << QByteArray("second");
    QTest::newRow("other method") << QByteArray("POST") << "/page" << 200 << QByteArray("posted");
    QTest::newRow("later route wins") << QByteArray("GET") << "/twice" << 200 << QByteArray("new");
    // An unrouted path gets 404 with a small HTML body that names the path.
    QTest::newRow("no route") << QByteArray("GET") << "/none" << 404 << QByteArray("<html>No route for /none</html>");
    QTest::newRow("status") << QByteArray("GET") << "/busy" << 503 << QByteArray("busy");
}

void tst_HttpTestServer::routesChooseByMethodPathAndQuery()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, pathAndQuery);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // A route without a query matches any query on its path, while '/page?min=25' needs that exact
    // query; '/twice' is registered twice and the later route answers.
    server->addRoute("GET", "/page", Response::ok("page"));
    server->addRoute("GET", "/page?min=25", Response::ok("second"));
    server->addRoute("POST", "/page", Response::ok("posted"));
    server->addRoute("GET", "/twice", Response::ok("old"));
    server->addRoute("GET", "/twice", Response::ok("new"));
    server->addRoute("GET", "/busy", Response::withStatus(503, "busy"));

    QNetworkAccessManager manager;
    // Only POST carries a body, so GET requests send neither a body nor a content type.
    const Fetched got = fetch(manager, server->url(pathAndQuery), method, method == "POST" ? "a=b" : "");
    QCOMPARE(got.status, status);
    QCOMPARE(got.body, body);
}

void tst_HttpTestServer::requestsAreRecorded()
{
    server->addHandler("POST", "/echo", [](const HttpTestServer::Request &request) {
        return Response::ok(request.body + '|' + request.query());
    });
    QNetworkAccessManager manager;
    // The handler echoes body and query joined by '|'; the query comes back as it was sent, still
    // percent-encoded.
    const Fetched got = fetch(manager, server->url("/echo?q=a+b%26c"), "POST", "1=on&2=on");
    QCOMPARE(got.body, QByteArray("1=on&2=on|q=a+b%26c"));

    const QList<HttpTestServer::Request> requests = server->requests();
    QCOMPARE(requests.size(), 1);
    const HttpTestServer::Request &request = requests.first();
    QCOMPARE(request.line, QByteArray("POST /echo?q=a+b%26c HTTP/1.1"));
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path(), QByteArray("/echo"));
    QCOMPARE(request.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // Header lookup ignores case, since 'content-type' finds the header Qt sent; the length 9 is
    // the nine bytes of '1=on&2=on'.
    QCOMPARE(request.header("Content-Length"), QByteArray("9"));
    QCOMPARE(request.body, QByteArray("1=on&2=on"));
    QCOMPARE(request.url(), server->url("/echo?q=a+b%26c"));
    // An origin-form request line, unlike the absolute-form proxy requests further down.
    QVERIFY(!request.isAbsoluteForm());
}

void tst_HttpTestServer::bodiesArriveWhole_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("noContentLength");
    QTest::addColumn<int>("delayMs");

    QTest::newRow("content length") << false << false << 0;
    QTest::newRow("chunked") << true << false << 0;
    QTest::newRow("until close") << false << true << 0;
    QTest::newRow("delayed") << false << false << 300;
}

void tst_HttpTestServer::bodiesArriveWhole()
{
    QFETCH(bool, chunked);
    QFETCH(bool, noContentLength);
    QFETCH(int, delayMs);

    QByteArray body;
    // The numbers 0 to 4999, each followed by a space, make 23890 bytes; at chunkSize 700 that is
    // 34 full chunks and one of 90 bytes.
    for (int i = 0; i < 5000; ++i)
        body += QByteArray::number(i) + ' ';
    Response response = Response::ok(body);
    response.chunked = chunked;
    response.chunkSize = 700;
    // Only the chunked row pauses between chunks; the other rows send without pauses.
    response.chunkPauseMs = chunked ? 5 : 0;
    response.noContentLength = noContentLength;
    response.delayMs = delayMs;
    server->addRoute("GET", "/big", response);

    QNetworkAccessManager manager;
    const Fetched got = fetch(manager, server->url("/big"));
    QCOMPARE(got.error, QNetworkReply::NoError);
    QCOMPARE(got.body, body);
}

void tst_HttpTestServer::madeBodiesArriveWhole_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("noContentLength");

    QTest::newRow("content length") << false << false;
    QTest::newRow("chunked") << true << false;
    QTest::newRow("until close") << false << true;
}

// A made body is the given start and then the pattern, cut at the size asked for, across many
// pieces.
void tst_HttpTestServer::madeBodiesArriveWhole()
{
    QFETCH(bool, chunked);
    QFETCH(bool, noContentLength);

    // 3145733 bytes: made / 10 gives 314573 whole patterns, and made % 10 = 3 adds '012'.
    const qint64 made = 3 * 1024 * 1024 + 5;
    Response response = Response::generated("<start>", made, "0123456789", "application/octet-stream");
    response.chunked = chunked;
    response.noContentLength = noContentLength;
    server->addRoute("GET", "/made", response);

    QNetworkAccessManager manager;
    const Fetched got = fetch(manager, server->url("/made"));
    QCOMPARE(got.error, QNetworkReply::NoError);
    // The 7 is the length of '<start>', so the size asked for counts only the pattern part.
    QCOMPARE(got.body.size(), 7 + made);
    const QByteArray pattern("0123456789");
    const QByteArray expected = "<start>" + pattern.repeated(int(made / 10)) + pattern.left(int(made % 10));
    QVERIFY(got.body == expected);
}

void tst_HttpTestServer::endlessBodyKeepsComing()
{
    // A size of -1 asks for a body without end: 'head ' followed by 'abc' repeated.
    server->addRoute("GET", "/endless", Response::generated("head ", -1, "abc", "application/x-nzb"));
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(server->url("/endless")));
    // A 64 KiB read buffer makes Qt hold back reading instead of storing the whole endless stream.
    reply->setReadBufferSize(64 * 1024);
    QByteArray got;
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        got += reply->readAll();
        // Aborting after 5 MiB ends the transfer; the abort emits finished, which the spy waits
        // for.
        if (got.size() >= 5 * 1024 * 1024)
            reply->abort();
    });
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(20000));
    // The client's abort closes the connection, and the server sees it.
    QTRY_VERIFY_WITH_TIMEOUT(server->isConnectionClosed(server->requests().constFirst().connection), 20000);
    // An endless body can have no Content-Length.
    QVERIFY(reply->header(QNetworkRequest::ContentLengthHeader).isNull());
    QVERIFY(got.size() >= 5 * 1024 * 1024);
    QVERIFY(got.startsWith("head abcabc"));
    // After the 5-byte 'head ', a million unbroken 'abc' show that the pattern carries on across
    // pieces.
    QVERIFY(got.mid(5, 3 * 1000000) == QByteArray("abc").repeated(1000000));
    reply->deleteLater();

    // The server goes on answering.
    server->addRoute("GET", "/after", Response::ok("still here"));
    // The same manager still reaches the server after the abort.
    QCOMPARE(fetch(manager, server->url("/after")).body, QByteArray("still here"));
}

void tst_HttpTestServer::faultsReachTheClient()
{
    Response dropped = Response::ok(QByteArray(4000, 'x'));
    // The dropped route closes the connection after 1000 of its 4000 bytes, so Qt sees a short
    // body; the stalled route keeps the connection open and sends nothing more.
    dropped.closeAfterBodyBytes = 1000;
    server->addRoute("GET", "/dropped", dropped);
    Response stalled = Response::ok(QByteArray(4000, 'x'));
    stalled.stallAfterBodyBytes = 1000;
    server->addRoute("GET", "/stalled", stalled);

    QNetworkAccessManager manager;
    QVERIFY(fetch(manager, server->url("/dropped")).error != QNetworkReply::NoError);

    // The 500 ms transfer timeout ends the stalled fetch; Qt reports this as either canceled or
    // timed out, so both errors are accepted.
    manager.setTransferTimeout(500);
    const Fetched got = fetch(manager, server->url("/stalled"));
    QVERIFY(got.error == QNetworkReply::OperationCanceledError || got.error == QNetworkReply::TimeoutError);
}

void tst_HttpTestServer::proxyNeedsItsCredentials()
{
    // A route given as an absolute URL serves proxy-style requests whose request line names that
    // host.
    server->addRoute("GET", "http://search.invalid/results", Response::ok("from the proxy"));
    server->setProxyCredentials("user", "secret");

    const QByteArray request = "GET http://search.invalid/results?q=1 HTTP/1.1\r\nHost: search.invalid\r\n"
                               "Connection: close\r\n";
    // Without Proxy-Authorization the server answers 407 with a Basic challenge.
    QByteArray answer = exchange(server->port(), request + "\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 407 "), answer.constData());
    QVERIFY(answer.contains("Proxy-Authenticate: Basic realm=\"Test proxy\""));

    // Basic credentials are the user and password joined by ':' in base64; the query '?q=1' still
    // matches the route, which has no query.
    answer = exchange(server->port(), request + "Proxy-Authorization: Basic "
                                          + QByteArray("user:secret").toBase64() + "\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK"), answer.constData());
    QVERIFY(answer.endsWith("from the proxy"));

    // Another host is not served by that route.
    answer = exchange(server->port(), "GET http://other.invalid/results HTTP/1.1\r\nConnection: close\r\n"
                                      "Proxy-Authorization: Basic " + QByteArray("user:secret").toBase64()
                                      + "\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 404 "), answer.constData());

    const QList<HttpTestServer::Request> requests = server->requests();
    // All three raw requests are recorded, the rejected first one included, and it keeps its
    // absolute URL with the query.
    QCOMPARE(requests.size(), 3);
    QVERIFY(requests.at(0).isAbsoluteForm());
    QCOMPARE(requests.at(0).url(), QUrl("http://search.invalid/results?q=1"));

    // Through Qt as its proxy, with the credentials in the proxy object.
    QNetworkAccessManager manager;
    // Given the proxy with user and password, Qt supplies the credentials itself, so the fetch
    // succeeds without extra code.
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server->port(), "user", "secret"));
    const Fetched got = fetch(manager, QUrl("http://search.invalid/results"));
    QCOMPARE(got.status, 200);
    QCOMPARE(got.body, QByteArray("from the proxy"));
}

// The self-signed certificate fails every check; one the test authority signed passes while
// the authority is trusted, and only for the names it was issued for.
void tst_HttpTestServer::tlsWithTheCertificatesOfTests()
{
    HttpTestServer selfSigned;
    // This server uses the self-signed certificate, which no trusted authority vouches for.
    QVERIFY2(selfSigned.start(0, true), qPrintable(selfSigned.errorString()));
    selfSigned.addRoute("GET", "/", Response::ok("self-signed"));
    TestCertificates certificates;
    const QList<TestCertificates::Identity> identities =
        certificates.makeWith({TestCertificates::Kind::SignedByAuthority, TestCertificates::Kind::OtherName});
    QVERIFY2(identities.size() == 2, qPrintable(certificates.errorString()));
    HttpTestServer signedForAddress;
    QVERIFY2(signedForAddress.startTls(identities.at(0)), qPrintable(signedForAddress.errorString()));
    signedForAddress.addRoute("GET", "/", Response::ok("signed"));
    HttpTestServer signedForName;
    QVERIFY2(signedForName.startTls(identities.at(1)), qPrintable(signedForName.errorString()));
    // The server really presents the second identity's certificate, so its failure below comes
    // from the name, not from a wrong certificate.
    QCOMPARE(signedForName.certificate().sha256(), identities.at(1).sha256());

    {
        QNetworkAccessManager manager;
        // Without trust in the authority, even the properly signed certificate fails the
        // handshake.
        QCOMPARE(fetch(manager, signedForAddress.url()).error, QNetworkReply::SslHandshakeFailedError);
    }
    {
        // Trust lasts only for this block: after it, a new manager fails again against the same
        // server.
        const TestCertificates::TrustedAuthority trust(certificates.authority());
        QNetworkAccessManager manager;
        const Fetched got = fetch(manager, signedForAddress.url());
        QCOMPARE(got.error, QNetworkReply::NoError);
        QCOMPARE(got.body, QByteArray("signed"));
        QCOMPARE(fetch(manager, signedForName.url()).error, QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(fetch(manager, selfSigned.url()).error, QNetworkReply::SslHandshakeFailedError);
    }
    QNetworkAccessManager afterwards;
    QCOMPARE(fetch(afterwards, signedForAddress.url()).error, QNetworkReply::SslHandshakeFailedError);
}

void tst_HttpTestServer::siteLogIn()
{
    Response secret = Response::ok("inside");
    // Credentials in the URL let Qt answer the server's login challenge; without them the reply
    // ends with AuthenticationRequiredError.
    secret.siteUser = "me";
    secret.sitePassword = "pw";
    server->addRoute("GET", "/private", secret);

    QNetworkAccessManager manager;
    Fetched got = fetch(manager, server->url("/private"));
    QCOMPARE(got.error, QNetworkReply::AuthenticationRequiredError);

    QUrl withCredentials = server->url("/private");
    withCredentials.setUserName("me");
    withCredentials.setPassword("pw");
    got = fetch(manager, withCredentials);
    QCOMPARE(got.status, 200);
    QCOMPARE(got.body, QByteArray("inside"));
}

void tst_HttpTestServer::connectionsAreKeptAlive()
{
    // '*' routes every GET path, so each numbered path gets the same answer.
    server->addRoute("GET", "*", Response::ok("any"));
    QNetworkAccessManager manager;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fetch(manager, server->url(QStringLiteral("/%1").arg(i))).body, QByteArray("any"));
    // One connection for three requests shows that Qt reused it each time.
    QCOMPARE(server->connectionCount(), 1);
    QCOMPARE(server->requestCount(), 3);
}

QTEST_GUILESS_MAIN(tst_HttpTestServer)
#include "tst_HttpTestServer.moc"
