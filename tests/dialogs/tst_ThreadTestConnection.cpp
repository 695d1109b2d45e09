/*
 * Tests ThreadTestConnection against local NNTP test servers. A plain server and a TLS server are
 * started once and reset before every test, and the certificate tests start their own TLS server
 * with a freshly issued certificate. Each test builds an NntpServer record that points at one
 * server, runs the thread through runTest or by hand, and checks three things: the success flag
 * and error text carried by the single signalEndOfThread, the commands the server logged, and, for
 * certificates, the CertificateRefusal the thread keeps afterwards.
 */
#include "dialogs/ThreadTestConnection.h"
#include "model/NntpServer.h"

#include "NntpTestServer.h"
#include "TestCertificates.h"
#include "TestThread.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <optional>

// Faults values travel through QTest data columns and QFETCH, which need the type registered as a
// metatype.
Q_DECLARE_METATYPE(NntpTestServer::ConnectionFaults)

namespace {

using Faults = NntpTestServer::ConnectionFaults;

// Milliseconds. The expected error texts say "within 1.5 s", so changing this value means changing
// those strings too.
const int ShortTimeout = 1500;
// The expected commands "AUTHINFO USER reader" and "AUTHINFO PASS secret" are built from these two
// values.
const QString User = QStringLiteral("reader");
const QString Password = QStringLiteral("secret");

// Runs one test of `record` in `thread`, with the short time-out, and gives what its one
// signalEndOfThread carried; false when the thread did not end or did not signal once.
bool runTest(ThreadTestConnection &thread, NntpServer &record, QList<QVariant> &ended)
{
    thread.setServer(&record);
    thread.setTimeout(ShortTimeout);
    // The spy is made before start() so that an early emission of the end signal is not missed.
    QSignalSpy spy(&thread, &ThreadTestConnection::signalEndOfThread);
    thread.start(QThread::InheritPriority);
    // Sixty seconds is far above the 1.5 s time-out, so reaching it means the thread hung rather
    // than ran slowly.
    if (!TestThread::endsWithin(thread, 60000) || spy.count() != 1)
        return false;
    // The tests read index 0 as the success flag and index 1 as the error text.
    ended = spy.first();
    return true;
}

} // namespace

class tst_ThreadTestConnection : public QObject
{
    Q_OBJECT

private slots:
    // Starts the shared plain and TLS servers and the certificate maker once; a failure here stops
    // every test.
    void initTestCase();
    // Clears credentials, injected faults and the event log on both shared servers, so each row
    // sees only its own commands.
    void init();
    void oneSessionOneResult_data();
    void oneSessionOneResult();
    void recordMayGoOnceGiven();
    void refusedPort();
    void certificateAnswers_data();
    void certificateAnswers();

private:
    NntpServer *recordFor(const NntpTestServer &target, const QString &login, const QString &password);

    // Shared plain-text server, reset by init() before each test.
    NntpTestServer server;
    // Shared TLS server, started with start(true).
    NntpTestServer tlsServer;
    TestCertificates certificates;
};

void tst_ThreadTestConnection::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY2(tlsServer.start(true), qPrintable(tlsServer.errorString()));
    QVERIFY2(certificates.make(), qPrintable(certificates.errorString()));
}

void tst_ThreadTestConnection::init()
{
    for (NntpTestServer *each : {&server, &tlsServer}) {
        each->setCredentials(QString(), QString());
        each->setDefaultConnectionFaults(Faults());
        each->clearEvents();
    }
}

NntpServer *tst_ThreadTestConnection::recordFor(const NntpTestServer &target, const QString &login,
                                                const QString &password)
{
    auto *record = new NntpServer();
    record->iId = 12;
    record->strHost = QStringLiteral("127.0.0.1");
    record->iPort = target.port();
    record->bSsl = target.isTls();
    // The TLS server's certificate is self-signed: trusted by its fingerprint.
    record->baTrustedCertificateSha256 = target.certificate().sha256();
    record->strLogin = login;
    record->strPassword = password;
    record->strNickname = QStringLiteral("test");
    record->iConnectionCount = 4;
    return record;
}

void tst_ThreadTestConnection::oneSessionOneResult_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("clientSsl");
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<bool>("serverWantsLogin");
    QTest::addColumn<bool>("withLogin");
    QTest::addColumn<bool>("expectOk");
    QTest::addColumn<QString>("expectError");
    QTest::addColumn<QStringList>("expectCommands");

    Faults f;
    // With no credentials the thread is expected to probe with HELP and STAT, and the server that
    // wants none answers both.
    QTest::newRow("HELP without credentials") << false << false << f << false << false << true << QString()
        << QStringList{QStringLiteral("HELP"), QStringLiteral("STAT")};
    QTest::newRow("log-in") << false << false << f << true << true << true << QString()
        << QStringList{QStringLiteral("AUTHINFO USER reader"), QStringLiteral("AUTHINFO PASS secret")};
    QTest::newRow("TLS log-in") << true << true << f << true << true << true << QString()
        << QStringList{QStringLiteral("AUTHINFO USER reader"), QStringLiteral("AUTHINFO PASS secret")};
    // A greeting of Wrong makes the server open with a 502, and the row expects that reply passed
    // through in the error text.
    f.greeting = NntpTestServer::Greeting::Wrong;
    QTest::newRow("greeting refused") << false << false << f << false << false << false
        << QStringLiteral("Error: 502 service permanently unavailable\r\n") << QStringList();
    // f is reset between rows so that one row's fault does not leak into the next.
    f = Faults();
    f.refuseLogin = true;
    QTest::newRow("log-in refused") << false << false << f << true << true << false
        << QStringLiteral("Error: Authentication failed/rejected (481): check the login and password of this server") << QStringList{QStringLiteral("AUTHINFO USER reader")};
    f = Faults();
    f.greeting = NntpTestServer::Greeting::None;
    QTest::newRow("no greeting within the time-out") << false << false << f << false << false << false
        << QStringLiteral("Error: no greeting from the server within 1.5 s: is it a TLS port (SSL)?") << QStringList();
    f = Faults();
    // The client speaks plain text to a port that expects a TLS handshake, so no greeting arrives
    // and the error is the same as for a silent server.
    QTest::newRow("plain text to a TLS port") << true << false << f << false << false << false
        << QStringLiteral("Error: no greeting from the server within 1.5 s: is it a TLS port (SSL)?") << QStringList();
    // HELP is answered without a log-in, articles are not: STAT without argument shows it.
    QTest::newRow("login wanted, none given") << false << false << f << true << false << false
        << QStringLiteral("Error: the server requires a login (480 authentication required): check the login and "
                          "password of this server")
        << QStringList{QStringLiteral("HELP"), QStringLiteral("STAT")};
}

void tst_ThreadTestConnection::oneSessionOneResult()
{
    QFETCH(bool, tls);
    QFETCH(bool, clientSsl);
    QFETCH(Faults, faults);
    QFETCH(bool, serverWantsLogin);
    QFETCH(bool, withLogin);
    QFETCH(bool, expectOk);
    QFETCH(QString, expectError);
    QFETCH(QStringList, expectCommands);

    NntpTestServer &target = tls ? tlsServer : server;
    target.setDefaultConnectionFaults(faults);
    if (serverWantsLogin)
        target.setCredentials(User, Password);
    // The record lives until the end of the row; credentials are given only when the row asks for
    // a log-in.
    QScopedPointer<NntpServer> record(recordFor(target, withLogin ? User : QString(), withLogin ? Password : QString()));
    // Overrides the TLS choice recordFor took from the server, so a row can mismatch the client
    // and the port.
    record->bSsl = clientSsl;

    ThreadTestConnection thread;
    QList<QVariant> ended;
    QVERIFY(runTest(thread, *record, ended));
    QCOMPARE(ended.at(0).toBool(), expectOk);
    QCOMPARE(ended.at(1).toString(), expectError);
    const QStringList commands = target.commands();
    // Only containment is checked, so extra commands in the log do not fail the row.
    for (const QString &command : expectCommands)
        QVERIFY2(commands.contains(command), qPrintable(commands.join(QLatin1Char('|'))));
    // The session ends with the test, without a QUIT.
    QTRY_VERIFY_WITH_TIMEOUT(target.lastEventIsClose(), 60000);
    // Read from the list taken before the close, which already holds every command sent during the
    // test.
    QVERIFY(!commands.contains(QStringLiteral("QUIT")));
}

// The record is deleted after setServer() and before start(), yet the test still succeeds, so the
// thread must not use the caller's object. The instance count falls to 0 only once deleteLater has
// destroyed the thread.
void tst_ThreadTestConnection::recordMayGoOnceGiven()
{
    server.setCredentials(User, Password);
    auto *thread = new ThreadTestConnection();
    NntpServer *record = recordFor(server, User, Password);
    thread->setServer(record);
    delete record;
    QSignalSpy ended(thread, &ThreadTestConnection::signalEndOfThread);
    QCOMPARE(ThreadTestConnection::instanceCount(), 1);
    // The thread deletes itself when it finishes; the test never touches it after start().
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(ThreadTestConnection::instanceCount(), 0, 30000);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().at(0).toBool(), true);
}

void tst_ThreadTestConnection::refusedPort()
{
    QTcpServer holder;
    // Port 0 lets the system choose a free port. Closing the listener right after leaves a port
    // that nothing listens on, so the connection is refused.
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    NntpServer record;
    record.strHost = QStringLiteral("127.0.0.1");
    record.iPort = holder.serverPort();
    holder.close();

    ThreadTestConnection thread;
    thread.setServer(&record);
    QSignalSpy ended(&thread, &ThreadTestConnection::signalEndOfThread);
    thread.start();
    QVERIFY(TestThread::endsWithin(thread, 60000));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().at(0).toBool(), false);
    // The expected text is the socket's own error string, with no "Error:" prefix.
    QCOMPARE(ended.first().at(1).toString(), QStringLiteral("Connection refused"));
}

// The test's answer for each certificate: the connection's error, and why, with the certificate's
// fingerprint, for the window that asked; the server never sees the login.
void tst_ThreadTestConnection::certificateAnswers_data()
{
    // Holds a TestCertificates::Kind as an int, so the column needs no metatype of its own.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("authorityTrusted");
    QTest::addColumn<bool>("fingerprintTrusted");
    QTest::addColumn<QString>("expectReasons");  // empty: the test succeeds
    QTest::addColumn<bool>("expectMayBeTrusted");
    using Kind = TestCertificates::Kind;
    QTest::newRow("signed by a trusted authority") << int(Kind::SignedByAuthority) << true << false << QString() << false;
    // Refusals that a user may override, such as self-signed or another name, have mayBeTrusted
    // true; an expired certificate does not.
    QTest::newRow("self-signed") << int(Kind::SelfSigned) << false << false << QStringLiteral("is self-signed") << true;
    QTest::newRow("self-signed, trusted by its fingerprint") << int(Kind::SelfSigned) << false << true << QString()
                                                             << false;
    QTest::newRow("expired") << int(Kind::Expired) << true << false << QStringLiteral("has expired (on 2020-02-01)")
                             << false;
    QTest::newRow("for another name") << int(Kind::OtherName) << true << false
                                      << QStringLiteral("is for another name (news.other.example)") << true;
    // Two reasons are joined into one sentence with "and", in the order the expected text gives
    // them.
    QTest::newRow("authority not trusted, for another name")
        << int(Kind::OtherName) << false << false
        << QStringLiteral("is not signed by an authority this computer trusts and is for another name "
                          "(news.other.example)")
        << true;
}

void tst_ThreadTestConnection::certificateAnswers()
{
    QFETCH(int, kind);
    QFETCH(bool, authorityTrusted);
    QFETCH(bool, fingerprintTrusted);
    QFETCH(QString, expectReasons);
    QFETCH(bool, expectMayBeTrusted);
    // A null identity means issuing failed, and the certificate maker's error string is shown.
    const TestCertificates::Identity identity = certificates.issue(TestCertificates::Kind(kind));
    QVERIFY2(!identity.isNull(), qPrintable(certificates.errorString()));
    // Each row gets its own server carrying that row's certificate; it stops when the test
    // function returns.
    NntpTestServer target;
    QVERIFY2(target.start(identity), qPrintable(target.errorString()));
    target.setCredentials(User, Password);
    // When the row asks for it, the TrustedAuthority object is kept in scope for the whole run of
    // the thread.
    std::optional<TestCertificates::TrustedAuthority> authority;
    if (authorityTrusted)
        authority.emplace(certificates.authority());
    QScopedPointer<NntpServer> record(recordFor(target, User, Password));
    // Without the fingerprint, only authority trust can make the certificate acceptable.
    if (!fingerprintTrusted)
        record->baTrustedCertificateSha256.clear();

    ThreadTestConnection thread;
    QList<QVariant> ended;
    QVERIFY(runTest(thread, *record, ended));

    const CertificateRefusal refusal = thread.certificateRefusal();
    // An empty reasons text means the handshake was accepted and the log-in went all the way to
    // the password.
    if (expectReasons.isEmpty()) {
        QCOMPARE(ended.at(0).toBool(), true);
        QVERIFY(refusal.isNull());
        QVERIFY(target.commands().contains(QStringLiteral("AUTHINFO PASS secret")));
        return;
    }
    // The signal's error text is built from the same reasons by TestCertificates::refusalError.
    QCOMPARE(ended.at(1).toString(), TestCertificates::refusalError(expectReasons));
    QCOMPARE(ended.at(0).toBool(), false);
    QCOMPARE(refusal.reasonsText(), expectReasons);
    QCOMPARE(refusal.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(refusal.sha256(), identity.sha256());
    QCOMPARE(refusal.mayBeTrusted(), expectMayBeTrusted);
    QTRY_VERIFY_WITH_TIMEOUT(target.lastEventIsClose(), 60000);
    // An empty command list shows the connection closed before any NNTP command, so the login was
    // never sent.
    QCOMPARE(target.commands(), QStringList());
}

QTEST_MAIN(tst_ThreadTestConnection)
#include "tst_ThreadTestConnection.moc"
