/*
 * Runs NntpConnection against a local NntpTestServer that can inject faults into each connection.
 * Each test opens a connection, plain or TLS, and then checks the boolean result, lastError,
 * errorCode, the commands the server logged and what ended up on disk. The shared `server` is
 * started once in initTestCase and used by most tests. init gives each test a fresh temporary
 * directory, clears the server's event log and resets its default faults, but credentials are not
 * reset there, so every test that sets them clears them again itself. The certificate tests start
 * their own TLS servers with identities issued once up front. The threaded tests drive connections
 * from TestThread workers to check serialised opening, cancellation and rate limiting.
 */
#include "engine/NntpConnection.h"

#include "NntpTestServer.h"
#include "ProcessMemory.h"
#include "TestCertificates.h"
#include "TestThread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// Registers the fault set as a metatype so it can be a QTest::addColumn column and be read back
// with QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(NntpTestServer::ConnectionFaults)

namespace {

using Faults = NntpTestServer::ConnectionFaults;
using Fault = NntpTestArticle::Fault;

const int ShortTimeout = 1500;

// Returns "<missing>" instead of an empty array when the file cannot be opened, so a missing file
// never compares equal to an expected empty content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Scans the server's event log for an entry starting with `prefix`. The QTRY waits use it to hold
// until the server has reached a step such as "accept", "HELP" or "BODY".
bool anyEventStartsWith(const NntpTestServer &server, const QString &prefix)
{
    for (const NntpTestServer::Event &event : server.events())
        if (event.what.startsWith(prefix))
            return true;
    return false;
}

// Matches by prefix because logged commands carry their arguments: "AUTHINFO USER reader" counts
// as sent for the prefix "AUTHINFO".
bool anyStartsWith(const QStringList &lines, const QString &prefix)
{
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            return true;
    return false;
}

// Aims the connection at the loopback address and the server's port, with SSL on exactly when the
// server speaks TLS. Tests that want a mismatch call setSsl again afterwards.
void pointAt(NntpConnection &connection, const NntpTestServer &server)
{
    connection.setHost(QStringLiteral("127.0.0.1"));
    connection.setPort(server.port());
    connection.setSsl(server.isTls());
}

// The same, with the login and password the TLS tests' servers want.
void pointWithLogin(NntpConnection &connection, const NntpTestServer &server)
{
    pointAt(connection, server);
    connection.setLogin(QStringLiteral("reader"));
    connection.setPassword(QStringLiteral("secret"));
}

} // namespace

// Qt Test fixture. Each private slot is one test, each `_data` slot supplies the rows for the slot
// of the same name, and init and cleanup run around every test and every row.
class tst_NntpConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsFallBackToDefaults();
    void opening_data();
    void opening();
    void openingWithoutServer();
    void logInRefusalsInGerman_data();
    void logInRefusalsInGerman();
    void openingOverTls();
    void certificateIsChecked_data();
    void certificateIsChecked();
    void replacedCertificateIsRefusedAgain();
    void certificateRefusalInGerman();
    void failuresSayWhatHappened_data();
    void failuresSayWhatHappened();
    void body_data();
    void body();
    void slowBodyIsNotSilence();
    void bodyCapFollowsAnnouncedSize();
    void bodyIsStoredByteExact_data();
    void bodyIsStoredByteExact();
    void bodyArgumentIsNumberOrBracketedId();
    void bodyWithoutConnection();
    void unwritableTemporaryFileSendsNothing();
    void refusedBodyLeavesConnectionUsable();
    void openingIsSerialisedAndLoginIsNot();
    void limiterHoldsTheRate();
    void samplesAverageTenSeconds();
    void furtherCommands();
    void cancelledFromAnotherThread_data();
    void cancelledFromAnotherThread();
    void stuckOpeningLetsOthersOpen_data();
    void stuckOpeningLetsOthersOpen();
    void endlessReplies_data();
    void endlessReplies();

private:
    // Aims the connection at the shared plain server and returns connectToServer's result. Login,
    // password and time-out stay as the caller set them.
    bool connectTo(NntpConnection &connection);
    QString tempPath(const QString &name) const { return dir->filePath(name); }
    // Returns bool rather than using QVERIFY, because QVERIFY returns from a void function.
    // Callers wrap the call in QVERIFY.
    bool startTls(NntpTestServer &tlsServer, const TestCertificates::Identity &identity);

    // The shared plain server. It serves the generated articles and the one group. Its credentials
    // stay empty except while a test sets them for one opening.
    NntpTestServer server;
    // Recreated in init and destroyed in cleanup, so no temporary file carries over from one test
    // or row to the next.
    std::unique_ptr<QTemporaryDir> dir;
    TestCertificates certificates;
    // Issued identities keyed by the names the certificate rows use: "signed", "self-signed",
    // "another self-signed", "expired" and "other name".
    QHash<QString, TestCertificates::Identity> identities;
};

void tst_NntpConnection::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip every test, since none of them can run without
    // the server.
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The only group the server lists. furtherCommands expects listGroups to return exactly this
    // one name.
    server.addGroup(QStringLiteral("alt.binaries.test"));
    QVERIFY2(certificates.make(), qPrintable(certificates.errorString()));
    // There are two self-signed identities so that one can replace the other, as
    // replacedCertificateIsRefusedAgain needs. Each key is a name the data rows pass.
    const QList<QPair<QString, TestCertificates::Kind>> kinds = {
        {QStringLiteral("signed"), TestCertificates::Kind::SignedByAuthority},
        {QStringLiteral("self-signed"), TestCertificates::Kind::SelfSigned},
        {QStringLiteral("another self-signed"), TestCertificates::Kind::SelfSigned},
        {QStringLiteral("expired"), TestCertificates::Kind::Expired},
        {QStringLiteral("other name"), TestCertificates::Kind::OtherName}};
    for (const auto &kind : kinds) {
        identities.insert(kind.first, certificates.issue(kind.second));
        // A null identity means issuing failed. The error string then tells which step went wrong.
        QVERIFY2(!identities.value(kind.first).isNull(), qPrintable(certificates.errorString()));
    }
}

void tst_NntpConnection::init()
{
    // A new directory per test gives each row an empty folder, so QFile::exists checks see only
    // files written by that row.
    dir.reset(new QTemporaryDir());
    QVERIFY(dir->isValid());
    // Clears the log and the faults left by the previous test or row, so event and command checks
    // see only this row's traffic.
    server.clearEvents();
    server.setDefaultConnectionFaults(Faults());
}

void tst_NntpConnection::cleanup()
{
    // Deleting the QTemporaryDir removes the folder together with every file a row left in it.
    dir.reset();
}

bool tst_NntpConnection::connectTo(NntpConnection &connection)
{
    pointAt(connection, server);
    return connection.connectToServer();
}

void tst_NntpConnection::settingsFallBackToDefaults()
{
    NntpConnection connection;
    // The defaults: port 119 and a 30000 ms time-out, with no error before any call.
    QCOMPARE(connection.getPort(), 119);
    QCOMPARE(connection.getTimeout(), 30000);
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorNone));
    // Port 0 is not stored, and the getter keeps reporting 119.
    connection.setPort(0);
    QCOMPARE(connection.getPort(), 119);
    connection.setPort(563);
    QCOMPARE(connection.getPort(), 563);
    // A time-out of 1000 ms is refused and the previous 30000 stays, while 1001 is taken. This
    // pins the edge of the accepted range.
    connection.setTimeout(1000);
    QCOMPARE(connection.getTimeout(), 30000);
    connection.setTimeout(1001);
    QCOMPARE(connection.getTimeout(), 1001);
}

// Every way of opening: greeting, HELP probe and each step of the AUTHINFO dialogue.
void tst_NntpConnection::opening_data()
{
    // Each row gives the faults, the credentials the client sends, whether it should end ready,
    // the exact error and code on failure, and command prefixes that must, or must not, reach the
    // server.
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("expectReady");
    QTest::addColumn<QString>("expectError");
    QTest::addColumn<int>("expectCode");
    QTest::addColumn<QStringList>("expectSent");
    QTest::addColumn<QStringList>("expectNotSent");

    const int none = NntpConnection::NntpErrorNone;
    const int failed = NntpConnection::NntpErrorConnection;
    const QString user = QStringLiteral("reader");
    const QString pass = QStringLiteral("secret");
    // `f` is reset with Faults() before every row, so a fault set for one row never leaks into the
    // next.
    Faults f;

    // With no login, opening() also gives the server no credentials. The client probes with HELP
    // and must not try AUTHINFO.
    QTest::newRow("no credentials: HELP probe") << f << QString() << QString() << true << QString() << none
        << QStringList{QStringLiteral("HELP")} << QStringList{QStringLiteral("AUTHINFO")};
    f = Faults();
    f.greeting = NntpTestServer::Greeting::PostingDisabled;
    QTest::newRow("greeting 201 accepted") << f << QString() << QString() << true << QString() << none
        << QStringList{QStringLiteral("HELP")} << QStringList();
    f = Faults();
    // With credentials the client logs in with USER and PASS instead of the HELP probe. It must
    // also piece together a greeting that arrives in two packets.
    f.greeting = NntpTestServer::Greeting::Split;
    QTest::newRow("greeting split across packets") << f << user << pass << true << QString() << none
        << QStringList{QStringLiteral("AUTHINFO USER reader"), QStringLiteral("AUTHINFO PASS secret")} << QStringList{QStringLiteral("HELP")};
    f = Faults();
    // A 502 greeting fails the opening before any AUTHINFO. The error keeps the server's line, CR
    // LF included.
    f.greeting = NntpTestServer::Greeting::Wrong;
    QTest::newRow("greeting 502") << f << user << pass << false
        << QStringLiteral("Error: 502 service permanently unavailable\r\n") << failed << QStringList() << QStringList{QStringLiteral("AUTHINFO")};
    f = Faults();
    // With no greeting the error mentions the 1.5 s time-out and asks whether the port is a TLS
    // one.
    f.greeting = NntpTestServer::Greeting::None;
    QTest::newRow("no greeting") << f << user << pass << false
        << QStringLiteral("Error: no greeting from the server within 1.5 s: is it a TLS port (SSL)?") << failed
        << QStringList() << QStringList{QStringLiteral("AUTHINFO")};
    f = Faults();
    // A 480 answer to HELP becomes the login hint, not the raw reply.
    f.helpReply = "480 authentication required";
    QTest::newRow("HELP probe refused for want of a login") << f << QString() << QString() << false
        << QStringLiteral("Error: the server requires a login (480 authentication required): check the login and "
                          "password of this server")
        << failed << QStringList{QStringLiteral("HELP")} << QStringList();
    f = Faults();
    // Any other refusal of HELP is reported as the server's own reply line.
    f.helpReply = "502 no help for you";
    QTest::newRow("HELP probe refused") << f << QString() << QString() << false
        << QStringLiteral("502 no help for you\r\n") << failed << QStringList{QStringLiteral("HELP")} << QStringList();
    f = Faults();
    // The HELP text arriving in pauses of 100 ms still completes within the 1500 ms time-out.
    f.textReplyPauseMs = 100;
    QTest::newRow("HELP reply in pieces") << f << QString() << QString() << true << QString() << none
        << QStringList{QStringLiteral("HELP")} << QStringList();
    f = Faults();
    QTest::newRow("USER then PASS accepted") << f << user << pass << true << QString() << none
        << QStringList{QStringLiteral("AUTHINFO USER reader"), QStringLiteral("AUTHINFO PASS secret")} << QStringList{QStringLiteral("HELP")};
    f = Faults();
    // A 281 to USER already logs in, so PASS must never be sent.
    f.userReply = "281 welcome";
    QTest::newRow("USER alone accepted") << f << user << pass << true << QString() << none
        << QStringList{QStringLiteral("AUTHINFO USER reader")} << QStringList{QStringLiteral("AUTHINFO PASS")};
    f = Faults();
    // A reply to USER other than 381 ends the log-in. The message says that no password was asked
    // for.
    f.userReply = "502 no such user";
    QTest::newRow("USER answered otherwise") << f << user << pass << false
        << QStringLiteral("Error: AUTHINFO USER 381, no password asked: check the login and password of this server") << failed << QStringList() << QStringList{QStringLiteral("AUTHINFO PASS")};
    f = Faults();
    // The server wants "secret", so "wrong" draws a 481. The client must stop there and not fall
    // back to AUTHINFO GENERIC.
    QTest::newRow("PASS 481") << f << user << QStringLiteral("wrong") << false
        << QStringLiteral("Error: Authentication failed/rejected (481): check the login and password of this server") << failed << QStringList() << QStringList{QStringLiteral("AUTHINFO GENERIC")};
    f = Faults();
    f.passReply = "482 out of sequence";
    QTest::newRow("PASS 482") << f << user << pass << false
        << QStringLiteral("Error: Authentication failed - commands issued out of sequence (482): check the login and password of this server") << failed << QStringList() << QStringList();
    f = Faults();
    f.passReply = "502 unavailable";
    QTest::newRow("PASS 502") << f << user << pass << false
        << QStringLiteral("Error: Command unavailable (502): check the login and password of this server") << failed << QStringList() << QStringList();
    f = Faults();
    // An empty password is still sent as AUTHINFO PASS, and a 281 accepts it.
    f.passReply = "281 accepted";
    QTest::newRow("empty password accepted by 281") << f << user << QString() << true << QString() << none
        << QStringList{QStringLiteral("AUTHINFO PASS")} << QStringList();
    f = Faults();
    f.passReply = "481 rejected";
    QTest::newRow("empty password, 481") << f << user << QString() << false
        << QStringLiteral("Error: Authentication failed/rejected (481): check the login and password of this server") << failed << QStringList() << QStringList();
    f = Faults();
    // With an empty password, a reply other than 281 or 481 ends the log-in without trying GENERIC
    // or SIMPLE.
    f.passReply = "500 what";
    QTest::newRow("empty password, other reply") << f << user << QString() << false
        << QStringLiteral("Error: Authentication failed (Password is empty)") << failed << QStringList() << QStringList{QStringLiteral("AUTHINFO GENERIC")};
    f = Faults();
    // A non-final reply to PASS, with a password set, makes the client fall back to AUTHINFO
    // GENERIC, and the server accepts that. SIMPLE must not follow.
    f.passReply = "500 what";
    QTest::newRow("GENERIC accepted") << f << user << pass << true << QString() << none
        << QStringList{QStringLiteral("AUTHINFO GENERIC reader secret")} << QStringList{QStringLiteral("AUTHINFO SIMPLE")};
    f = Faults();
    f.passReply = "500 what";
    // When GENERIC is refused too, the client tries AUTHINFO SIMPLE and sends "login password" on
    // a line of its own.
    f.genericReply = "501 no generic";
    QTest::newRow("SIMPLE accepted") << f << user << pass << true << QString() << none
        << QStringList{QStringLiteral("AUTHINFO SIMPLE"), QStringLiteral("reader secret")} << QStringList();
    f = Faults();
    f.passReply = "500 what";
    // refuseLogin makes both fallbacks fail. The generic failure text is expected, after both
    // commands were sent.
    f.refuseLogin = true;
    QTest::newRow("every log-in refused") << f << user << pass << false
        << QStringLiteral("Error: Authentication failed on server") << failed
        << QStringList{QStringLiteral("AUTHINFO GENERIC reader secret"), QStringLiteral("AUTHINFO SIMPLE")} << QStringList();
    f = Faults();
    // The USER reply comes 2500 ms after the command, past the 1500 ms time-out, so the error
    // names AUTHINFO USER.
    f.loginDelayMs = ShortTimeout + 1000;
    QTest::newRow("no answer to USER") << f << user << pass << false
        << QStringLiteral("Error: No answer from server while sending AUTHINFO USER command") << failed
        << QStringList{QStringLiteral("AUTHINFO USER reader")} << QStringList();
    f = Faults();
    // A server that closes right after greeting reads as no answer to USER, with the same text as
    // the silent case.
    f.closeAfterGreeting = true;
    QTest::newRow("closed after greeting") << f << user << pass << false
        << QStringLiteral("Error: No answer from server while sending AUTHINFO USER command") << failed << QStringList() << QStringList();
}

void tst_NntpConnection::opening()
{
    QFETCH(Faults, faults);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, expectReady);
    QFETCH(QString, expectError);
    QFETCH(int, expectCode);
    QFETCH(QStringList, expectSent);
    QFETCH(QStringList, expectNotSent);

    // The server asks for reader/secret unless the row sends neither login nor password. Rows with
    // a login but an empty password keep the requirement.
    server.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    if (login.isEmpty() && password.isEmpty())
        server.setCredentials(QString(), QString());
    server.setDefaultConnectionFaults(faults);

    NntpConnection connection;
    connection.setLogin(login);
    connection.setPassword(password);
    connection.setTimeout(ShortTimeout);
    const bool ready = connectTo(connection);
    // Cleared straight after opening, before any check can fail and return early, so later tests
    // see a server without a login.
    server.setCredentials(QString(), QString());

    QCOMPARE(ready, expectReady);
    QCOMPARE(connection.isReady(), expectReady);
    QCOMPARE(connection.isConnected(), expectReady);
    QCOMPARE(connection.errorCode(), qint32(expectCode));
    if (!expectReady) {
        // lastError is compared only on failure. lastErrorLine must equal it, less a trailing CR
        // LF, as the existing comment explains.
        QCOMPARE(connection.lastError(), expectError);
        // A server's reply keeps its line end there, but not as a line of a message or the log.
        QCOMPARE(connection.lastErrorLine(),
                 expectError.endsWith(QLatin1String("\r\n")) ? expectError.chopped(2) : expectError);
    }
    const QStringList sent = server.commands();
    for (const QString &line : expectSent)
        QVERIFY2(sent.contains(line), qPrintable(line + QStringLiteral(" not in ") + sent.join(QLatin1Char('|'))));
    for (const QString &prefix : expectNotSent)
        QVERIFY2(!anyStartsWith(sent, prefix), qPrintable(prefix + QStringLiteral(" in ") + sent.join(QLatin1Char('|'))));
    // A ready connection must also download a body, showing that the opening dialogue left the
    // stream in step.
    if (expectReady) {
        const QString id = NntpTestArticle::generatedId(1000, 1);
        QVERIFY2(connection.downloadBody(id, tempPath(QStringLiteral("1.tmp"))), qPrintable(connection.lastError()));
    }
}

// A refused log-in reads in the user's language and says what to check, like a missing one.
void tst_NntpConnection::logInRefusalsInGerman_data()
{
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expectError");
    // The German translation of the hint that every refused log-in ends with.
    const QString hint = QStringLiteral(": Prüfen Sie Benutzername und Passwort dieses Servers");
    Faults f;
    QTest::newRow("481 wrong password") << f << QStringLiteral("wrong")
                                        << QStringLiteral("Fehler: Anmeldung abgelehnt (481)") + hint;
    f.passReply = "482 out of sequence";
    QTest::newRow("482") << f << QStringLiteral("secret")
                         << QStringLiteral("Fehler: Anmeldung fehlgeschlagen, Befehle in falscher Reihenfolge (482)") + hint;
    f = Faults();
    f.passReply = "502 unavailable";
    QTest::newRow("502") << f << QStringLiteral("secret") << QStringLiteral("Fehler: Befehl nicht verfügbar (502)") + hint;
    f = Faults();
    // A 481 to USER lands in the "no 381" branch, as the 502 does in opening_data.
    f.userReply = "481 no such user";
    QTest::newRow("no 381 to the user") << f << QStringLiteral("secret")
                                        << QStringLiteral("Fehler: Auf AUTHINFO USER kam kein 381, kein Passwort verlangt")
                                               + hint;
}

void tst_NntpConnection::logInRefusalsInGerman()
{
    QFETCH(Faults, faults);
    QFETCH(QString, password);
    QFETCH(QString, expectError);
    QTranslator german;
    // Loads the German translation from the application's folder. The test fails right away if
    // that file is not there.
    QVERIFY(german.load(QStringLiteral("tessaquill_de"), QCoreApplication::applicationDirPath()));
    QVERIFY(QCoreApplication::installTranslator(&german));
    server.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    server.setDefaultConnectionFaults(faults);

    NntpConnection connection;
    connection.setLogin(QStringLiteral("reader"));
    connection.setPassword(password);
    connection.setTimeout(ShortTimeout);
    const bool ready = connectTo(connection);
    // Credentials and translator are removed before the checks, because a failing QVERIFY or
    // QCOMPARE returns at once and would leave them in place for the next rows.
    server.setCredentials(QString(), QString());
    QCoreApplication::removeTranslator(&german);

    QVERIFY(!ready);
    QCOMPARE(connection.lastError(), expectError);
}

void tst_NntpConnection::openingWithoutServer()
{
    NntpConnection connection;
    // Counts signalDisconnect emissions. A failed opening with no host must still emit it exactly
    // once.
    QSignalSpy disconnects(&connection, &NntpConnection::signalDisconnect);
    // With no host set the opening fails with a reply-class error code, not a connection one.
    QVERIFY(!connection.connectToServer());
    QCOMPARE(connection.lastError(), QStringLiteral("Error: no server name"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorReply));
    QCOMPARE(disconnects.count(), 1);

    // Starting and stopping a server yields a local port that nothing listens on, so the
    // connection is refused outright.
    NntpTestServer closed;
    QVERIFY(closed.start());
    const quint16 port = closed.port();
    closed.stop();
    connection.setHost(QStringLiteral("127.0.0.1"));
    connection.setPort(port);
    QVERIFY(!connection.connectToServer());
    QCOMPARE(connection.lastError(), QStringLiteral("Connection refused"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorConnection));
    QVERIFY(!connection.isConnected());

    // A TLS handshake with a plain server fails (failuresSayWhatHappened has its text).
    pointAt(connection, server);
    // SSL toward the shared plain server: the handshake fails, and the error text is checked in
    // failuresSayWhatHappened.
    connection.setSsl(true);
    connection.setTimeout(ShortTimeout);
    QVERIFY(!connection.connectToServer());
    QVERIFY(!connection.lastError().isEmpty());
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorConnection));
    QVERIFY(!connection.isConnected());

    // A peer that takes the connection and never answers the handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    connection.setPort(silent.serverPort());
    QVERIFY(!connection.connectToServer());
    QCOMPARE(connection.lastError(),
             QStringLiteral("Error: the TLS handshake with the server failed (no answer within 1.5 s): is it a TLS "
                            "port (SSL)?"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorConnection));
}

void tst_NntpConnection::openingOverTls()
{
    NntpTestServer tlsServer;
    // Starts the server in TLS mode, with its own certificate.
    QVERIFY2(tlsServer.start(true), qPrintable(tlsServer.errorString()));
    tlsServer.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    NntpConnection connection;
    pointAt(connection, tlsServer);
    // The test server's own certificate is self-signed: trusted by its fingerprint.
    connection.setTrustedCertificate(tlsServer.certificate().sha256());
    connection.setLogin(QStringLiteral("reader"));
    connection.setPassword(QStringLiteral("secret"));
    QVERIFY2(connection.connectToServer(), qPrintable(connection.lastError()));

    // A larger generated article over TLS. The file must hold segmentFile of the generated body,
    // byte for byte.
    const QString id = NntpTestArticle::generatedId(750000, 3);
    const QString path = tempPath(QStringLiteral("3.tmp"));
    QVERIFY2(connection.downloadBody(id, path), qPrintable(connection.lastError()));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(NntpTestArticle::generatedBody(750000, 3)));
}

bool tst_NntpConnection::startTls(NntpTestServer &tlsServer, const TestCertificates::Identity &identity)
{
    // Starts a TLS server that presents `identity` and asks for reader/secret. On failure the
    // server's error is logged as a warning so the caller's QVERIFY has context.
    if (!tlsServer.start(identity)) {
        qWarning("%s", qPrintable(tlsServer.errorString()));
        return false;
    }
    tlsServer.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    return true;
}

// The server's certificate is checked against the trusted authorities and the server's name. One
// that fails ends the opening before any command (the server never sees the password); the
// server then counts as one that refuses the log-in. A certificate the user trusts by its
// fingerprint gets in when it only lacks a trusted authority or is for another name.
void tst_NntpConnection::certificateIsChecked_data()
{
    // `presented` names the identity the server shows. `authorityTrusted` says whether the test
    // authority is trusted during the row.
    QTest::addColumn<QString>("presented");
    QTest::addColumn<bool>("authorityTrusted");
    QTest::addColumn<QString>("trusted");  // the certificate whose fingerprint the connection trusts
    QTest::addColumn<QString>("expectReason");  // empty: the connection logs in
    QTest::addColumn<bool>("expectMayBeTrusted");

    const QString signedOne = QStringLiteral("signed");
    const QString selfSigned = QStringLiteral("self-signed");
    const QString expired = QStringLiteral("expired");
    const QString otherName = QStringLiteral("other name");
    // Signed by the trusted authority: the connection logs in and records no refusal.
    QTest::newRow("signed by the trusted authority") << signedOne << true << QString() << QString() << false;
    // A self-signed certificate is refused, but the user may trust it by its fingerprint.
    QTest::newRow("self-signed") << selfSigned << true << QString() << QStringLiteral("is self-signed") << true;
    // An expired certificate is refused and may not be trusted. The row at 474 shows that even a
    // trusted fingerprint does not let it in.
    QTest::newRow("expired") << expired << true << QString() << QStringLiteral("has expired (on 2020-02-01)") << false;
    QTest::newRow("for another name") << otherName << true << QString()
                                      << QStringLiteral("is for another name (news.other.example)") << true;
    // The same signed certificate without its authority being trusted is refused, but may be
    // trusted.
    QTest::newRow("authority not trusted") << signedOne << false << QString()
                                           << QStringLiteral("is not signed by an authority this computer trusts")
                                           << true;
    // Trusting the fingerprint lets a self-signed certificate in even with the authority
    // untrusted.
    QTest::newRow("self-signed, trusted by its fingerprint") << selfSigned << false << selfSigned << QString() << false;
    QTest::newRow("for another name, trusted by its fingerprint") << otherName << true << otherName << QString() << false;
    QTest::newRow("expired, trusted by its fingerprint") << expired << true << expired
                                                         << QStringLiteral("has expired (on 2020-02-01)") << false;
    // Trusting a different self-signed certificate does not cover this one. The refusal says it is
    // not the one trusted.
    QTest::newRow("self-signed, another one trusted")
        << selfSigned << false << QStringLiteral("another self-signed")
        << QStringLiteral("is self-signed and is not the one trusted for this server") << true;
}

void tst_NntpConnection::certificateIsChecked()
{
    QFETCH(QString, presented);
    QFETCH(bool, authorityTrusted);
    QFETCH(QString, trusted);
    QFETCH(QString, expectReason);
    QFETCH(bool, expectMayBeTrusted);

    // An unknown name would give a default identity, so every `presented` value must be a key
    // filled in by initTestCase.
    const TestCertificates::Identity identity = identities.value(presented);
    NntpTestServer tlsServer;
    QVERIFY(startTls(tlsServer, identity));
    // The authority object is created only for rows that trust it, and lives until the end of the
    // test.
    std::optional<TestCertificates::TrustedAuthority> authority;
    if (authorityTrusted)
        authority.emplace(certificates.authority());

    NntpConnection connection;
    pointWithLogin(connection, tlsServer);
    // Rows with an empty `trusted` set no fingerprint at all.
    if (!trusted.isEmpty())
        connection.setTrustedCertificate(identities.value(trusted).sha256());
    const bool ready = connection.connectToServer();

    // Success path: the password reached the server, no refusal was recorded, and a body downloads
    // over the connection.
    if (expectReason.isEmpty()) {
        QVERIFY2(ready, qPrintable(connection.lastError()));
        QVERIFY(connection.certificateRefusal().isNull());
        QVERIFY(tlsServer.commands().contains(QStringLiteral("AUTHINFO PASS secret")));
        const QString path = tempPath(QStringLiteral("tls.tmp"));
        QVERIFY2(connection.downloadBody(NntpTestArticle::generatedId(5000, 1), path), qPrintable(connection.lastError()));
        return;
    }
    // The server saw the connection end without a command: neither the login nor the password.
    if (ready)
        connection.disconnectFromServer();
    // Waits up to 30 s for the server to log the close, so that commands() is final when it is
    // checked.
    QTRY_VERIFY_WITH_TIMEOUT(tlsServer.lastEventIsClose(), 30000);
    QVERIFY2(tlsServer.commands().isEmpty(), qPrintable(tlsServer.commands().join(QLatin1Char('|'))));
    QVERIFY(!ready);
    QCOMPARE(connection.lastError(), TestCertificates::refusalError(expectReason));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorConnection));
    // A refused certificate counts as a refused log-in, and carries the fingerprint of the
    // certificate actually presented.
    QVERIFY(connection.isLoginRefused());
    const CertificateRefusal refusal = connection.certificateRefusal();
    QCOMPARE(refusal.sha256(), identity.sha256());
    QCOMPARE(refusal.mayBeTrusted(), expectMayBeTrusted);
}

// The certificate trusted by its fingerprint is replaced by another: refused again, and said so.
void tst_NntpConnection::replacedCertificateIsRefusedAgain()
{
    NntpTestServer tlsServer;
    QVERIFY(startTls(tlsServer, identities.value(QStringLiteral("self-signed"))));
    NntpConnection connection;
    pointWithLogin(connection, tlsServer);
    // Trusts the first self-signed identity by its fingerprint, so the first opening succeeds.
    connection.setTrustedCertificate(identities.value(QStringLiteral("self-signed")).sha256());
    QVERIFY2(connection.connectToServer(), qPrintable(connection.lastError()));
    // The first session is closed and its close awaited, so the second attempt starts on a quiet
    // server.
    connection.disconnectFromServer();
    QTRY_VERIFY_WITH_TIMEOUT(tlsServer.lastEventIsClose(), 30000);

    // The same server now presents another self-signed certificate. Clearing the events limits the
    // command check to the second attempt.
    tlsServer.setCertificate(identities.value(QStringLiteral("another self-signed")));
    tlsServer.clearEvents();
    QVERIFY(!connection.connectToServer());
    QCOMPARE(connection.lastError(),
             TestCertificates::refusalError(QStringLiteral("is self-signed and is not the one trusted for this server")));
    QVERIFY(connection.isLoginRefused());
    // The refusal is marked as one that replaces a trusted certificate, and its fingerprint is the
    // new certificate's.
    QVERIFY(connection.certificateRefusal().replacesTrusted());
    QCOMPARE(connection.certificateRefusal().sha256(), identities.value(QStringLiteral("another self-signed")).sha256());
    QTRY_VERIFY_WITH_TIMEOUT(tlsServer.lastEventIsClose(), 30000);
    QCOMPARE(tlsServer.commands(), QStringList());
}

void tst_NntpConnection::certificateRefusalInGerman()
{
    QTranslator german;
    QVERIFY(german.load(QStringLiteral("tessaquill_de"), QCoreApplication::applicationDirPath()));
    QVERIFY(QCoreApplication::installTranslator(&german));
    NntpTestServer tlsServer;
    QVERIFY(startTls(tlsServer, identities.value(QStringLiteral("self-signed"))));
    NntpConnection connection;
    pointWithLogin(connection, tlsServer);
    // No fingerprint is trusted, so the self-signed certificate is refused. The translator is
    // removed right after the call, before any check can return.
    const bool ready = connection.connectToServer();
    QCoreApplication::removeTranslator(&german);
    QVERIFY(!ready);
    QCOMPARE(connection.lastError(), QStringLiteral("Fehler: Das Zertifikat von 127.0.0.1 ist selbstsigniert: Es wurde "
                                                    "nichts an den Server gesendet (kein Benutzername, kein Passwort)"));
}

// A peer that stays silent, closes, speaks the other protocol or wants a login is named for what
// it does, never with an empty text. `messageId` empty: the opening fails; otherwise the
// opening succeeds and a first body (when `firstBodyOk`) precedes the one that fails.
void tst_NntpConnection::failuresSayWhatHappened_data()
{
    QTest::addColumn<bool>("serverTls");
    QTest::addColumn<bool>("clientSsl");
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<bool>("loginRequired");
    QTest::addColumn<bool>("firstBodyOk");
    QTest::addColumn<QString>("messageId");
    QTest::addColumn<QString>("expectError");
    QTest::addColumn<int>("expectCode");
    QTest::addColumn<bool>("expectClosedBeforeReply");

    const int failed = NntpConnection::NntpErrorConnection;
    // A failure after the opening counts as the connection being lost, not as a failed opening.
    const int lost = NntpConnection::NntpErrorNotConnected;
    const QString good = NntpTestArticle::generatedId(3000, 21);
    Faults f;
    // A plain client on a TLS port gets no greeting, since the server waits for a handshake. The
    // error adds the TLS-port hint.
    QTest::newRow("plain text to a TLS port") << true << false << f << false << false << QString()
        << "Error: no greeting from the server within 1.5 s: is it a TLS port (SSL)?" << failed << false;
    // The TLS library's own words stand where the "*" is.
    QTest::newRow("TLS to a plain port") << false << true << f << false << false << QString()
        << "Error: the TLS handshake with the server failed (*): is it a TLS port (SSL)?" << failed << false;
    // Both sides use TLS and the handshake succeeds, so a missing greeting has no TLS hint.
    f.greeting = NntpTestServer::Greeting::None;
    QTest::newRow("TLS, no greeting") << true << true << f << false << false << QString()
        << "Error: no greeting from the server within 1.5 s" << failed << false;
    f = Faults();
    f.greeting = NntpTestServer::Greeting::None;
    // Closing with no greeting yields a message of its own instead of the time-out text.
    f.closeAfterGreeting = true;
    QTest::newRow("closed before the greeting") << false << false << f << false << false << QString()
        << "Error: the server closed the connection before its greeting" << failed << false;
    f = Faults();
    // Here the server wants a login that the client does not send. BODY is answered 480, and the
    // error becomes the login hint.
    QTest::newRow("login wanted for BODY") << false << false << f << true << false << good
        << "Error: the server requires a login (480 authentication required): check the login and password of "
           "this server"
        << failed << false;
    // `f` is still the default fault set here, plus closeAfterBody. The first BODY succeeds, and
    // the second finds the connection closed before any reply.
    f.closeAfterBody = true;
    QTest::newRow("closed after the article before") << false << false << f << false << true << good
        << "Error: the server closed the connection" << lost << true;
    f = Faults();
    // NoStatus leaves BODY unanswered, so the silence time-out ends it and the connection counts
    // as lost.
    QTest::newRow("BODY never answered") << false << false << f << false << false
        << NntpTestArticle::generatedId(3000, 22, Fault::NoStatus)
        << "Error : no answer from server since 1 seconds" << lost << false;
}

void tst_NntpConnection::failuresSayWhatHappened()
{
    QFETCH(bool, serverTls);
    QFETCH(bool, clientSsl);
    QFETCH(Faults, faults);
    QFETCH(bool, loginRequired);
    QFETCH(bool, firstBodyOk);
    QFETCH(QString, messageId);
    QFETCH(QString, expectError);
    QFETCH(int, expectCode);
    QFETCH(bool, expectClosedBeforeReply);

    NntpTestServer peer;
    QVERIFY2(peer.start(serverTls), qPrintable(peer.errorString()));
    peer.setDefaultConnectionFaults(faults);
    if (loginRequired)
        peer.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    NntpConnection connection;
    pointAt(connection, peer);
    // Overrides the SSL choice from pointAt, so the rows can mismatch client and server.
    connection.setSsl(clientSsl);
    // Trusting the peer's own certificate by fingerprint gets TLS rows past the certificate check,
    // so only the fault under test can end them.
    connection.setTrustedCertificate(peer.certificate().sha256());
    connection.setTimeout(ShortTimeout);
    const QString path = tempPath(QStringLiteral("said.tmp"));
    // An empty id means the failure must come during the opening, leaving the connection closed.
    if (messageId.isEmpty()) {
        QVERIFY(!connection.connectToServer());
        QVERIFY(!connection.isConnected());
    } else {
        QVERIFY2(connection.connectToServer(), qPrintable(connection.lastError()));
        if (firstBodyOk)
            QVERIFY2(connection.downloadBody(messageId, path), qPrintable(connection.lastError()));
        // The failing body must leave no file, even where a first body wrote the same path.
        QVERIFY(!connection.downloadBody(messageId, path));
        QVERIFY(!QFile::exists(path));
    }
    // A single "*" splits the expectation in two. The error must start and end with the pieces and
    // be longer than the pattern, so at least two characters of library text stand where the star
    // was.
    const QStringList around = expectError.split(QLatin1Char('*'));
    if (around.size() == 2)
        QVERIFY2(connection.lastError().startsWith(around.first()) && connection.lastError().endsWith(around.last())
                     && connection.lastError().size() > expectError.size(),
                 qPrintable(connection.lastError()));
    else
        QCOMPARE(connection.lastError(), expectError);
    QCOMPARE(connection.errorCode(), qint32(expectCode));
    // closedBeforeReply is true only where the server closed the link after a previous article,
    // before answering the next BODY.
    QCOMPARE(connection.closedBeforeReply(), expectClosedBeforeReply);
}

// Every outcome of a body transfer; a failure never leaves the temporary file behind.
void tst_NntpConnection::body_data()
{
    QTest::addColumn<QString>("messageId");
    QTest::addColumn<bool>("expectOk");
    QTest::addColumn<QString>("expectError");
    QTest::addColumn<int>("expectCode");
    QTest::addColumn<bool>("expectBodySent");

    const int reply = NntpConnection::NntpErrorReply;
    const int lost = NntpConnection::NntpErrorNotConnected;
    // `expectBodySent` tells whether a BODY command reaches the server. Invalid ids are refused
    // before anything is sent.
    QTest::newRow("complete") << NntpTestArticle::generatedId(5000, 7) << true << QString() << int(NntpConnection::NntpErrorNone) << true;
    QTest::newRow("status line split across packets") << NntpTestArticle::generatedId(5000, 7, Fault::SplitStatus)
        << true << QString() << int(NntpConnection::NntpErrorNone) << true;
    // Refusals by the server keep its reply line, CR LF included, and use the reply error code.
    QTest::newRow("no such article") << NntpTestArticle::generatedId(5000, 7, Fault::Missing)
        << false << QStringLiteral("430 no such article\r\n") << reply << true;
    // A bare number is sent as an article number. The server has none under it, so it replies 423.
    QTest::newRow("no such number") << QStringLiteral("987654") << false << QStringLiteral("423 no article with that number\r\n") << reply << true;
    // Stall and Drop end the transfer halfway. The code is NotConnected, and the temporary file is
    // removed.
    QTest::newRow("stall in the body") << NntpTestArticle::generatedId(200000, 7, Fault::Stall)
        << false << QStringLiteral("Error : no answer from server since 1 seconds") << lost << true;
    QTest::newRow("dropped in the body") << NntpTestArticle::generatedId(200000, 7, Fault::Drop)
        << false << QStringLiteral("Error : disconnected from server") << lost << true;
    // A body that never ends hits the smallest cap, 16777216 bytes (16 MiB), because no size is
    // announced.
    QTest::newRow("body never ends") << NntpTestArticle::generatedId(1000, 7, Fault::Endless)
        << false << QStringLiteral("Error : article body larger than 16777216 bytes") << lost << true;
    QTest::newRow("empty id") << QStringLiteral("   ") << false << QStringLiteral("Error: Message Id is not valid") << reply << false;
    // An id holding CR LF would end the BODY line and start another command, so it is refused
    // before sending, as LF alone and NUL are.
    QTest::newRow("id with CR LF") << QStringLiteral("a@b>\r\nPOST\r\n<c@d") << false << QStringLiteral("Error: Message Id is not valid") << reply << false;
    QTest::newRow("id with LF") << QStringLiteral("a@b\nQUIT") << false << QStringLiteral("Error: Message Id is not valid") << reply << false;
    QTest::newRow("id with NUL") << QString(QStringLiteral("a@b") + QChar(0) + QStringLiteral("x")) << false << QStringLiteral("Error: Message Id is not valid") << reply << false;
}

void tst_NntpConnection::body()
{
    QFETCH(QString, messageId);
    QFETCH(bool, expectOk);
    QFETCH(QString, expectError);
    QFETCH(int, expectCode);
    QFETCH(bool, expectBodySent);

    NntpConnection connection;
    connection.setTimeout(ShortTimeout);
    QVERIFY(connectTo(connection));
    // The spy is attached after opening, so it counts only the signalBody of this download.
    QSignalSpy bodies(&connection, &NntpConnection::signalBody);
    const QString path = tempPath(QStringLiteral("seg.tmp"));
    const bool ok = connection.downloadBody(messageId, path);

    QCOMPARE(ok, expectOk);
    QCOMPARE(connection.errorCode(), qint32(expectCode));
    if (!expectOk)
        QCOMPARE(connection.lastError(), expectError);
    QCOMPARE(QFile::exists(path), expectOk);
    QCOMPARE(anyStartsWith(server.commands(), QStringLiteral("BODY")), expectBodySent);
    // signalBody fires on success and on NotConnected failures, but not for server refusals or ids
    // refused before sending.
    QCOMPARE(bodies.count(), (expectOk || expectCode == NntpConnection::NntpErrorNotConnected) ? 1 : 0);
    if (expectOk)
        QCOMPARE(bodies.first().first().toString(), messageId);
}

// The time-out counts silence, not the length of the transfer.
void tst_NntpConnection::slowBodyIsNotSilence()
{
    Faults throttled;
    // At 100000 bytes a second the transfer outlasts the 1500 ms time-out, as the check at 722
    // confirms, yet it must not be taken for silence.
    throttled.throttleBytesPerSecond = 100000;
    // These faults are queued on the server instead of becoming its new default.
    server.queueConnectionFaults(throttled);
    NntpConnection connection;
    connection.setTimeout(ShortTimeout);
    QVERIFY(connectTo(connection));
    const QString path = tempPath(QStringLiteral("slow.tmp"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(connection.downloadBody(NntpTestArticle::generatedId(250000, 9), path), qPrintable(connection.lastError()));
    QVERIFY(clock.elapsed() > ShortTimeout);  // the premise: longer than the time-out
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(NntpTestArticle::generatedBody(250000, 9)));
}

// 16 MiB at least, four times the announced size when that is more.
void tst_NntpConnection::bodyCapFollowsAnnouncedSize()
{
    const qint64 size = 17000000;
    const QString id = NntpTestArticle::generatedId(size, 4);
    const QString path = tempPath(QStringLiteral("large.tmp"));
    NntpConnection connection;
    QVERIFY(connectTo(connection));
    // With no announced size the cap is 16777216 bytes, below the 17000000-byte body, so the
    // download fails and the connection is dropped.
    QVERIFY(!connection.downloadBody(id, path));
    QCOMPARE(connection.lastError(), QStringLiteral("Error : article body larger than 16777216 bytes"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorNotConnected));
    QVERIFY(!QFile::exists(path));

    // The earlier overflow left the connection closed, so it is opened again.
    QVERIFY(connectTo(connection));
    // Announced size 17000000 / 3 = 5666666. Four times that, 22666664, is above 16 MiB, so that
    // becomes the cap and the body fits.
    QVERIFY2(connection.downloadBody(id, path, size / 3), qPrintable(connection.lastError()));
    // The stored file is 17000004 bytes: the body plus the 4 bytes segmentFile yields beyond it
    // here.
    QCOMPARE(QFileInfo(path).size(), size + 4);
    // bodyCapFor clamps: size 0 gives MinimumBodyCap, and 2^40 gives MaximumBodyCap.
    QCOMPARE(NntpConnection::bodyCapFor(0), NntpConnection::MinimumBodyCap);
    QCOMPARE(NntpConnection::bodyCapFor(qint64(1) << 40), NntpConnection::MaximumBodyCap);
}

void tst_NntpConnection::bodyIsStoredByteExact_data()
{
    QTest::addColumn<QByteArray>("body");
    // An empty body: the server sends only the terminating line, and the stored file must still
    // match segmentFile of nothing.
    QTest::newRow("terminating line alone") << QByteArray();
    QTest::newRow("one plain line") << QByteArray("=ybegin line=128\r\n");
    // Lines beginning with a dot are dot-stuffed on the wire, as NNTP requires. The stored bytes
    // must have the extra dot removed, and a lone "." inside the body must not end it early.
    QTest::newRow("first line dot-stuffed") << QByteArray(".first\r\nsecond\r\n");
    QTest::newRow("lines of dots") << QByteArray("..\r\n.\r\n...x\r\nmid.dle\r\n. \r\n");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n.\r\n\r\n");
    // The explicit length 10 keeps the embedded NUL bytes, which a C-string constructor would cut
    // off.
    QTest::newRow("binary bytes") << QByteArray("\x00\x01\xff.\r\n.\x00\r\n", 10);
    QTest::newRow("generated 750 KB") << NntpTestArticle::generatedBody(750000, 11);
    QTest::newRow("generated 3 MB") << NntpTestArticle::generatedBody(3000000, 12);
}

void tst_NntpConnection::bodyIsStoredByteExact()
{
    QFETCH(QByteArray, body);
    // The id is built from the row's tag with spaces removed, giving each row its own article.
    const QString id = QStringLiteral("exact%1@test").arg(QTest::currentDataTag()).remove(QLatin1Char(' '));
    server.addArticle(id, body);
    NntpConnection connection;
    QVERIFY(connectTo(connection));
    const QString path = tempPath(QStringLiteral("exact.tmp"));
    // The body's size is announced this time, and the next call announces none. Both must store
    // the same bytes.
    QVERIFY2(connection.downloadBody(id, path, body.size()), qPrintable(connection.lastError()));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(body));
    // The next body on the same connection starts clean.
    QVERIFY(connection.downloadBody(id, path));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(body));
}

void tst_NntpConnection::bodyArgumentIsNumberOrBracketedId()
{
    const QByteArray body("numbered\r\n");
    // Registers the article under both an id and the number 4711, so both forms of the argument
    // can be checked.
    server.addArticle(QStringLiteral("numbered@test"), body, 4711);
    NntpConnection connection;
    QVERIFY(connectTo(connection));
    const QString path = tempPath(QStringLiteral("n.tmp"));
    // Surrounding spaces are trimmed, and a number is sent bare as "BODY 4711".
    QVERIFY(connection.downloadBody(QStringLiteral(" 4711 "), path));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(body));
    // A tab and trailing spaces are trimmed too. An id is sent wrapped in angle brackets.
    QVERIFY(connection.downloadBody(QStringLiteral("\tnumbered@test  "), path));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(body));
    const QStringList sent = server.commands();
    QVERIFY(sent.contains(QStringLiteral("BODY 4711")));
    QVERIFY(sent.contains(QStringLiteral("BODY <numbered@test>")));
}

void tst_NntpConnection::bodyWithoutConnection()
{
    NntpConnection connection;
    const QString path = tempPath(QStringLiteral("none.tmp"));
    // A connection that never opened fails at once with NotConnected and creates no file.
    QVERIFY(!connection.downloadBody(QStringLiteral("a@b"), path));
    QCOMPARE(connection.lastError(), QStringLiteral("Error: not connected"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorNotConnected));
    QVERIFY(!QFile::exists(path));

    // Nor after the connection has been closed.
    QVERIFY(connectTo(connection));
    connection.disconnectFromServer();
    QVERIFY(!connection.isConnected());
    QVERIFY(!connection.downloadBody(QStringLiteral("a@b"), path));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorNotConnected));
}

void tst_NntpConnection::unwritableTemporaryFileSendsNothing()
{
    // Creates an empty regular file named "plain". The download path below treats it as a folder.
    QFile plainFile(tempPath(QStringLiteral("plain")));
    QVERIFY(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    NntpConnection connection;
    QVERIFY(connectTo(connection));
    const QString path = tempPath(QStringLiteral("plain/1.tmp"));  // under a regular file
    // The temporary file cannot be created, so the call fails with NntpErrorTempFile.
    QVERIFY(!connection.downloadBody(NntpTestArticle::generatedId(100, 1), path));
    QCOMPARE(connection.lastError(), QStringLiteral("Error: failed to create temporary file (a part of the path is not a folder)"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorTempFile));
    // The file is created before BODY is sent. A failure here therefore sends nothing and leaves
    // the connection open.
    QVERIFY(!anyStartsWith(server.commands(), QStringLiteral("BODY")));
    QVERIFY(connection.isConnected());
}

// After a refused article the next reply is read as its own, not as the previous one's.
void tst_NntpConnection::refusedBodyLeavesConnectionUsable()
{
    NntpConnection connection;
    QVERIFY(connectTo(connection));
    const QString path = tempPath(QStringLiteral("r.tmp"));
    // A 430 refusal leaves the connection open.
    QVERIFY(!connection.downloadBody(NntpTestArticle::generatedId(100, 1, Fault::Missing), path));
    QVERIFY(connection.isConnected());
    // A status line split across packets, right after a refusal, must be read as this request's
    // reply, not as a leftover of the 430.
    QVERIFY(connection.downloadBody(NntpTestArticle::generatedId(20000, 2, Fault::SplitStatus), path));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(NntpTestArticle::generatedBody(20000, 2)));
    QVERIFY(connection.downloadBody(NntpTestArticle::generatedId(100, 3), path));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(NntpTestArticle::generatedBody(100, 3)));
}

// Only one connection at a time opens (socket, greeting, HELP probe), seen from the
// server's clock; the AUTHINFO log-in of one overlaps the opening of the next.
void tst_NntpConnection::openingIsSerialisedAndLoginIsNot()
{
    // Four connections, each opened from its own TestThread with its own NntpConnection.
    const int clients = 4;
    // Starts all workers, counts the successful openings, and returns the count after the worker
    // objects have been destroyed.
    auto openAll = [&](const QString &login, const QString &password) {
        std::atomic<int> ready{0};
        std::vector<std::unique_ptr<TestThread>> threads;
        for (int i = 0; i < clients; ++i) {
            threads.push_back(std::make_unique<TestThread>([&]() {
                NntpConnection connection;
                pointAt(connection, server);
                connection.setLogin(login);
                connection.setPassword(password);
                if (connection.connectToServer())
                    ++ready;
            }));
            threads.back()->start();
        }
        threads.clear();
        return ready.load();
    };
    // Maps each connection id to the time of its first event whose text starts with `what`. QMap
    // keeps the ids in ascending order, which the loops below take as the order of acceptance.
    auto timesOf = [&](const QString &what) {
        QMap<int, qint64> times;
        for (const NntpTestServer::Event &event : server.events())
            if (event.what.startsWith(what) && !times.contains(event.connection))
                times.insert(event.connection, event.atMs);
        return times;
    };

    Faults slowGreeting;
    // A 150 ms delayed greeting widens each opening, so any overlap between openings would show in
    // the times.
    slowGreeting.greetingDelayMs = 150;
    server.setDefaultConnectionFaults(slowGreeting);
    QCOMPARE(openAll(QString(), QString()), clients);
    QMap<int, qint64> accepted = timesOf(QStringLiteral("accept"));
    const QMap<int, qint64> probed = timesOf(QStringLiteral("HELP"));
    QCOMPARE(accepted.size(), clients);
    const QList<int> order = accepted.keys();
    // Each connection must be accepted no earlier than the previous one's HELP probe: one opening
    // at a time.
    for (int i = 1; i < order.size(); ++i)
        QVERIFY2(accepted.value(order.at(i)) >= probed.value(order.at(i - 1)),
                 qPrintable(QStringLiteral("connection %1 opened before %2 finished its HELP probe").arg(order.at(i)).arg(order.at(i - 1))));

    server.clearEvents();
    Faults slowLogin;
    // Each log-in reply is delayed 300 ms, and the server now asks for reader/secret.
    slowLogin.loginDelayMs = 300;
    server.setDefaultConnectionFaults(slowLogin);
    server.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    const int loggedIn = openAll(QStringLiteral("reader"), QStringLiteral("secret"));
    // Credentials are cleared before the checks, so a failed QCOMPARE does not leave them set for
    // later tests.
    server.setCredentials(QString(), QString());
    QCOMPARE(loggedIn, clients);
    accepted = timesOf(QStringLiteral("accept"));
    const QMap<int, qint64> passwords = timesOf(QStringLiteral("AUTHINFO PASS"));
    const QList<int> loginOrder = accepted.keys();
    // Each connection must be accepted before the previous one sent AUTHINFO PASS, so log-ins
    // overlap the next opening.
    for (int i = 1; i < loginOrder.size(); ++i)
        QVERIFY2(accepted.value(loginOrder.at(i)) < passwords.value(loginOrder.at(i - 1)),
                 qPrintable(QStringLiteral("connection %1 waited for the log-in of %2").arg(loginOrder.at(i)).arg(loginOrder.at(i - 1))));
}

// With a limit the transfer keeps to it (within 20 %) over five seconds, while a sampler
// feeds the average speed as the connection thread does.
void tst_NntpConnection::limiterHoldsTheRate()
{
    // 400000 bytes a second. Two bodies of about a million bytes on the wire take roughly five
    // seconds.
    const quint64 limit = 400000;
    NntpConnection connection;
    QVERIFY(connectTo(connection));
    connection.setSpeedLimit(limit);
    std::atomic<bool> sampling{true};
    // Calls downloadSpeedTimeout once a second, as the connection thread does. The second lambda
    // clears `sampling` so the loop ends when the sampler is stopped.
    TestThread sampler(
        [&]() {
            while (sampling.load()) {
                QThread::msleep(1000);
                connection.downloadSpeedTimeout();
            }
        },
        [&] { sampling.store(false); });
    sampler.start();

    const QString path = tempPath(QStringLiteral("limited.tmp"));
    QVERIFY(connection.downloadBody(NntpTestArticle::generatedId(20000, 1), path));  // starts the read clock
    const qint64 size = 1000000;
    // Bytes on the wire for one body, dot-stuffing and terminating line included. The rate is
    // measured on these, not on the stored size.
    const qint64 onWire = NntpTestArticle::wireBody(NntpTestArticle::generatedBody(size, 2)).size();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(connection.downloadBody(NntpTestArticle::generatedId(size, 2), path));
    QVERIFY(connection.downloadBody(NntpTestArticle::generatedId(size, 2), path));
    const double seconds = clock.elapsed() / 1000.0;
    sampler.end();

    // Two transfers of onWire bytes each, divided by the seconds they took. It must lie between
    // 320000 and 480000 bytes a second.
    const double rate = 2 * onWire / seconds;
    qInfo("limit %llu B/s, measured %.0f B/s over %.2f s", limit, rate, seconds);
    QVERIFY2(rate > limit * 0.8 && rate < limit * 1.2, qPrintable(QString::number(rate)));
}

// B bytes within one sampling second, then nothing: B/10 three times, then 0; the stored
// average stays B/10.
void tst_NntpConnection::samplesAverageTenSeconds()
{
    NntpConnection connection;
    QVERIFY(connectTo(connection));
    const qint64 size = 250000;
    // The wire size W of the body. Each expected sample below is W / 10 in integer division.
    const quint64 onWire = static_cast<quint64>(NntpTestArticle::wireBody(NntpTestArticle::generatedBody(size, 5)).size());
    QVERIFY(connection.downloadBody(NntpTestArticle::generatedId(size, 5), tempPath(QStringLiteral("s.tmp"))));

    QSignalSpy speeds(&connection, &NntpConnection::signalAverageSpeed);
    // Five sample ticks after one download: with W as onWire, the emitted sequence is W/10, W/10,
    // W/10, 0, 0.
    for (int second = 0; second < 5; ++second)
        connection.downloadSpeedTimeout();
    QList<quint64> emitted;
    for (const QList<QVariant> &arguments : qAsConst(speeds))
        emitted.append(arguments.first().value<quint64>());
    QCOMPARE(emitted, (QList<quint64>{onWire / 10, onWire / 10, onWire / 10, 0, 0}));
    // The stored average stays at W/10 even though the last two samples were 0.
    QCOMPARE(connection.averageSpeed(), onWire / 10);
}

void tst_NntpConnection::furtherCommands()
{
    NntpConnection connection;
    QStringList words;
    // A query before opening fails with the same "not connected" text as a body download.
    QVERIFY(!connection.getStat(words));
    QCOMPARE(connection.lastError(), QStringLiteral("Error: not connected"));
    QVERIFY(connectTo(connection));

    QDateTime date;
    QVERIFY(connection.getDate(date));
    // The server's date must lie within a day and a minute of the local clock. This only checks
    // that a date was parsed.
    QVERIFY(qAbs(date.secsTo(QDateTime::currentDateTimeUtc().toLocalTime())) < 24 * 3600 + 60);
    QStringList stat;
    // STAT with no group selected is refused with the server's 412 line.
    QVERIFY(!connection.getStat(stat));
    QCOMPARE(connection.lastError(), QStringLiteral("412 no newsgroup selected\r\n"));
    QString capabilities;
    QVERIFY(connection.getCapabilities(capabilities));
    QVERIFY(capabilities.contains(QStringLiteral("READER\r\n")));
    QStringList groups;
    QVERIFY(connection.listGroups(groups));
    QCOMPARE(groups, QStringList{QStringLiteral("alt.binaries.test")});
    // After a successful GROUP, the last word of the reply is the group's name.
    QVERIFY(connection.selectGroup(QStringLiteral("alt.binaries.test"), words));
    QCOMPARE(words.last(), QStringLiteral("alt.binaries.test"));
    // A missing group yields the raw 411 line and the reply error code.
    QVERIFY(!connection.selectGroup(QStringLiteral("alt.none"), words));
    QCOMPARE(connection.lastError(), QStringLiteral("411 no such group\r\n"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorReply));
    words.clear();
    QVERIFY(connection.statArticle(NntpTestArticle::generatedId(10, 1), words));
    // The second word of a STAT reply is the id in angle brackets.
    QCOMPARE(words.value(1), QStringLiteral("<%1>").arg(NntpTestArticle::generatedId(10, 1)));
    // A blank id gives "no STAT result" instead of a server reply.
    QVERIFY(!connection.statArticle(QStringLiteral(" "), words));
    QCOMPARE(connection.lastError(), QStringLiteral("Error: no STAT result"));
    QVERIFY(!connection.statArticle(NntpTestArticle::generatedId(10, 1, Fault::Missing), words));
    QCOMPARE(connection.lastError(), QStringLiteral("430 no such article\r\n"));
    QString help;
    // HELP returns the server's text, which mentions "body".
    QVERIFY(connection.getHelp(help));
    QVERIFY(help.contains(QStringLiteral("body")));
}

// An opening or transfer that waits on a silent server ends soon after another thread calls it
// off, not at its time-out; nothing is left on disk.
void tst_NntpConnection::cancelledFromAnotherThread_data()
{
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<QString>("messageId");
    QTest::addColumn<QString>("callOffAfter");

    Faults silent;
    silent.greeting = NntpTestServer::Greeting::None;
    Faults endlessHelp;
    endlessHelp.helpText = NntpTestServer::HelpText::Silence;
    // `callOffAfter` is the server event after which the main thread calls requestAbort, so the
    // call-off lands while the worker waits at that step.
    QTest::newRow("greeting never comes") << silent << QString() << "accept";
    QTest::newRow("HELP reply never ends") << endlessHelp << QString() << "HELP";
    QTest::newRow("body stalls") << Faults() << NntpTestArticle::generatedId(400000, 8, Fault::Stall) << "BODY";
    // At 2 MB/s the size cap is eight seconds away: the call-off, not the cap, ends the body.
    Faults paced;
    // A paced endless body: the connection keeps receiving data, so neither silence nor the cap
    // ends it soon.
    paced.throttleBytesPerSecond = 2 * 1024 * 1024;
    QTest::newRow("body without end") << paced << NntpTestArticle::generatedId(1000, 9, Fault::Endless) << "BODY";
}

void tst_NntpConnection::cancelledFromAnotherThread()
{
    QFETCH(Faults, faults);
    QFETCH(QString, messageId);
    QFETCH(QString, callOffAfter);
    server.setDefaultConnectionFaults(faults);
    const QString path = tempPath(QStringLiteral("cancelled.tmp"));

    NntpConnection connection;
    pointAt(connection, server);
    // A 120 s time-out, so an ending within the 20 s wait can only come from the call-off.
    connection.setTimeout(120000);
    // `ok` starts true, so the later `!ok` check proves the worker set it.
    bool ok = true;
    QString error;
    // A worker the call-off missed is let go before the test ends.
    TestThread worker(
        [&]() {
            ok = connection.connectToServer();
            if (ok && !messageId.isEmpty())
                ok = connection.downloadBody(messageId, path);
            error = connection.lastError();
            connection.disconnectFromServer();
        },
        [&] { server.stop(); });
    worker.start();
    // Waits up to 20 s until the server has logged the step named by the row.
    QTRY_VERIFY_WITH_TIMEOUT(anyEventStartsWith(server, callOffAfter), 20000);
    // Called from the main thread while the worker is blocked inside connectToServer or
    // downloadBody.
    connection.requestAbort();
    const bool ended = worker.wait(20000);
    // Called after the wait whether or not the worker finished, so the ending callback runs before
    // the checks.
    worker.end();
    QVERIFY2(ended, "the call-off was not seen: the operation waits for its time-out");
    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("Error: cancelled"));
    // A cancelled download must remove its temporary file.
    QVERIFY(!QFile::exists(path));
}

// A server that never greets, or never ends its HELP reply, holds the connect mutex only for a
// bounded time: a second connection opens long before the first one's time-out.
void tst_NntpConnection::stuckOpeningLetsOthersOpen_data()
{
    QTest::addColumn<Faults>("stuck");
    QTest::addColumn<QString>("stuckAt");
    Faults silent;
    silent.greeting = NntpTestServer::Greeting::None;
    Faults endlessHelp;
    endlessHelp.helpText = NntpTestServer::HelpText::Silence;
    QTest::newRow("greeting never comes") << silent << "accept";
    QTest::newRow("HELP reply never ends") << endlessHelp << "HELP";
}

void tst_NntpConnection::stuckOpeningLetsOthersOpen()
{
    QFETCH(Faults, stuck);
    QFETCH(QString, stuckAt);
    // Only the next connection gets the stuck faults. The second one, opened later, behaves
    // normally.
    server.queueConnectionFaults(stuck);

    NntpConnection first;
    pointAt(first, server);
    first.setTimeout(120000);
    bool firstOk = true;
    QString firstError;
    TestThread firstWorker(
        [&]() {
            firstOk = first.connectToServer();
            firstError = first.lastError();
        },
        [&] { first.requestAbort(); });
    firstWorker.start();
    // Waits until the first opening is stuck at the row's step and is presumably holding the
    // opening in progress.
    QTRY_VERIFY_WITH_TIMEOUT(anyEventStartsWith(server, stuckAt), 20000);

    NntpConnection second;
    pointAt(second, server);
    second.setTimeout(120000);
    bool secondOk = false;
    TestThread secondWorker([&]() {
        secondOk = second.connectToServer();
        second.disconnectFromServer();
    });
    secondWorker.start();
    // The second opening must finish within 60 s, well under the first one's 120 s time-out.
    const bool secondEnded = secondWorker.wait(60000);
    // Sampled before end(), so it shows whether the first opening was still waiting on its own
    // when the second finished.
    const bool firstStillWaiting = firstWorker.isRunning();
    firstWorker.end();
    secondWorker.end();

    QVERIFY2(secondEnded, "the second opening waited for the first one's time-out");
    QVERIFY(secondOk);
    QVERIFY2(firstStillWaiting, "the stuck opening gave up instead of waiting out its reply");
    QVERIFY(!firstOk);
    QCOMPARE(firstError, QStringLiteral("Error: cancelled"));
}

// A reply without end (a line that never gets its line feed, or text lines that never reach the
// terminating line, fast or slow) fails the operation soon with its own error and takes little
// memory; the connection then opens again and downloads.
void tst_NntpConnection::endlessReplies_data()
{
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<QString>("messageId");
    QTest::addColumn<QString>("expectError");
    QTest::addColumn<int>("expectCode");

    const int opening = NntpConnection::NntpErrorConnection;
    // Single reply lines are capped at 65536 bytes, and multi-line reply texts at 1048576 bytes.
    const QString longLine = QStringLiteral("Error: reply line longer than 65536 bytes");
    Faults f;
    f.greeting = NntpTestServer::Greeting::Endless;
    // A greeting that never gets its line feed fails the opening with the long-line error.
    QTest::newRow("greeting without line feed") << f << QString() << longLine << opening;
    f = Faults();
    f.helpText = NntpTestServer::HelpText::EndlessLine;
    QTest::newRow("HELP line without line feed") << f << QString() << longLine << opening;
    f = Faults();
    f.helpText = NntpTestServer::HelpText::EndlessLines;
    QTest::newRow("HELP text without end") << f << QString() << QStringLiteral("Error: reply text longer than 1048576 bytes")
                                           << opening;
    // Never silent for a whole time-out, never large: only the deadline of the whole reply
    // (twice the time-out) ends it.
    f.helpLinePauseMs = 50;
    QTest::newRow("HELP text dripping without end")
        << f << QString() << QStringLiteral("Error: reply text not complete within 3 seconds") << opening;
    // An endless status line to BODY hits the same line cap, but after the opening, so the code is
    // NotConnected.
    QTest::newRow("BODY status line without line feed")
        << Faults() << NntpTestArticle::generatedId(1000, 3, Fault::EndlessStatus) << longLine
        << int(NntpConnection::NntpErrorNotConnected);
}

void tst_NntpConnection::endlessReplies()
{
    QFETCH(Faults, faults);
    QFETCH(QString, messageId);
    QFETCH(QString, expectError);
    QFETCH(int, expectCode);
    server.setDefaultConnectionFaults(faults);
    const QString path = tempPath(QStringLiteral("endless.tmp"));
    // Resets the peak-memory counter, so the check below covers only this row's endless reply.
    QVERIFY(ProcessMemory::resetPeak());

    NntpConnection connection;
    connection.setTimeout(ShortTimeout);
    bool ok = connectTo(connection);
    // Rows with an id must open fine and fail on the body instead.
    if (!messageId.isEmpty()) {
        QVERIFY2(ok, qPrintable(connection.lastError()));
        ok = connection.downloadBody(messageId, path);
    }
    QVERIFY(!ok);
    QCOMPARE(connection.lastError(), expectError);
    QCOMPARE(connection.errorCode(), qint32(expectCode));
    QVERIFY(!QFile::exists(path));
    const qint64 peak = ProcessMemory::peakBytes();
    // The whole process must stay under 256 MiB at its peak while the endless reply is read.
    QVERIFY2(peak < 256 * 1024 * 1024, qPrintable(QStringLiteral("peak memory %1 bytes").arg(peak)));

    // With the faults cleared, the same connection object must open again and download a normal
    // body.
    server.setDefaultConnectionFaults(Faults());
    QVERIFY2(connectTo(connection), qPrintable(connection.lastError()));
    QVERIFY2(connection.downloadBody(NntpTestArticle::generatedId(5000, 3), path), qPrintable(connection.lastError()));
}

// Runs the tests under a QCoreApplication, without a GUI, which gives the event loop and the
// applicationDirPath the translator loading needs.
QTEST_GUILESS_MAIN(tst_NntpConnection)
#include "tst_NntpConnection.moc"
