// The connection against a real news server: INN 2 (innd + nnrpd) started on 127.0.0.1
// by tests/engine/inn2-server.sh in a private folder, with articles this test posts.
#include "engine/NntpConnection.h"

#include "NntpTestArticle.h"
#include "TestCertificates.h"
#include "../support/LoopbackTestHelpers.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The login and password are handed to the start script as well, so the server's login port
// accepts exactly these; the group is the one every posted article goes to.
const QString User = QStringLiteral("reader");
const QString Password = QStringLiteral("s3cret");
const QString Group = QStringLiteral("alt.binaries.test");

// A file that cannot be opened reads as the text "<missing>", so a comparison against the expected
// bytes fails with a visible value instead of an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A small client of our own for what the connection does not do: posting.
class Poster
{
public:
    // Only a greeting that begins with 200 counts, so a server that answers with any other code,
    // such as one that refuses posting, fails here with the greeting in the error.
    bool open(quint16 port, QString &error)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(10000)) {
            error = socket.errorString();
            return false;
        }
        const QByteArray greeting = line();
        if (!greeting.startsWith("200")) {
            error = QStringLiteral("greeting: ") + QString::fromLatin1(greeting);
            return false;
        }
        return true;
    }

    // Sends one command line with its CRLF and returns only the first reply line; multi-line
    // replies are not read, so it suits only single-line commands such as POST and STAT.
    QByteArray command(const QByteArray &text)
    {
        socket.write(text + "\r\n");
        return line();
    }

    // Posting takes two steps: the server must invite the article with 340, and after the whole
    // article is sent it must accept it with 240.
    bool post(const QString &messageId, const QByteArray &body, QString &error)
    {
        const QByteArray start = command("POST");
        if (!start.startsWith("340")) {
            error = QStringLiteral("POST: ") + QString::fromLatin1(start);
            return false;
        }
        // Headers end with an empty line; the Message-ID set here is what the tests later fetch
        // by, and the Subject repeats it.
        QByteArray article = "From: Tester <tester@test.invalid>\r\n"
                             "Newsgroups: " + Group.toLatin1() + "\r\n"
                             "Subject: interoperability " + messageId.toLatin1() + "\r\n"
                             "Message-ID: <" + messageId.toLatin1() + ">\r\n\r\n";
        // The body is appended as NntpTestArticle::wireBody puts it on the wire; nothing else is
        // written after it here.
        article += NntpTestArticle::wireBody(body);
        socket.write(article);
        const QByteArray done = line();
        if (!done.startsWith("240")) {
            error = QStringLiteral("posting %1: %2").arg(messageId, QString::fromLatin1(done));
            return false;
        }
        return true;
    }

    // True once the server serves the article (the spool may lag the acceptance a little).
    bool waitUntilServed(const QString &messageId)
    {
        // At most 100 STAT probes 100 ms apart, so roughly ten seconds before giving up; 223 means
        // the server has the article.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray status = command("STAT <" + messageId.toLatin1() + ">");
            if (status.startsWith("223"))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private:
    // Each wait allows 10 s; on a timeout the returned text starts with "no answer:", so every
    // caller's code-prefix check fails and the socket's error ends up in the message.
    QByteArray line()
    {
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(10000))
                return "no answer: " + socket.errorString().toLatin1();
        return socket.readLine();
    }

    // One socket for the Poster's whole life; commands and replies strictly alternate on it.
    QTcpSocket socket;
};

} // namespace

// initTestCase starts the server and posts two articles, each test reads them back through
// NntpConnection on a different port, and cleanupTestCase stops the server.
class tst_NntpInn2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readerWithoutLogin();
    void bodyByNumber();
    void loginRequired_data();
    void loginRequired();
    void tlsWithLogin();
    void untrustedCertificateIsRefused();
    void plainTextToTheTlsPort();

private:
    bool connectTo(NntpConnection &connection, quint16 port, bool tls, const QString &login, const QString &password);
    void checkBodies(NntpConnection &connection);

    // Held until the test object goes away, so the server folder outlives cleanupTestCase, which
    // stops the server inside it.
    std::unique_ptr<QTemporaryDir> base;
    QString serverDir;
    // Tells cleanupTestCase whether the stop script has anything to stop.
    bool started = false;
    quint16 plainPort = 0;
    quint16 authPort = 0;
    quint16 tlsPort = 0;
    QString bigId;
    QString dotsId;
    QByteArray bigBody;
    QByteArray dotsBody;
};

void tst_NntpInn2::initTestCase()
{
    // The server runs as user news, which must reach its folder.
    base = newsReachableTemporaryDir(QStringLiteral("tq-inn2"));
    QVERIFY(base);
    serverDir = base->filePath(QStringLiteral("inn"));

    // The first port is only passed to the script; the other three are the plain, login and TLS
    // ports the tests connect to.
    const QList<quint16> ports = freePorts(4);
    QCOMPARE(ports.size(), 4);
    plainPort = ports.at(1);
    authPort = ports.at(2);
    tlsPort = ports.at(3);
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(TQ_INN2_SCRIPT),
                 {QStringLiteral("start"), serverDir, QString::number(ports.at(0)), QString::number(plainPort),
                  QString::number(authPort), QString::number(tlsPort), User, Password});
    const bool finished = script.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(script.readAll());
    started = true;  // stop whatever part of it did start
    if (!finished || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        QFAIL(qPrintable(QStringLiteral("INN 2 could not be started: %1 %2").arg(script.errorString(), output)));

    // The millisecond stamp makes both Message-IDs different on every run.
    const qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    bigId = QStringLiteral("big.%1@tq.test.invalid").arg(stamp);
    dotsId = QStringLiteral("dots.%1@tq.test.invalid").arg(stamp);
    // The large body's size is also the size handed to downloadBody in checkBodies, via
    // bigBody.size().
    bigBody = NntpTestArticle::generatedBody(700000, 42);
    // Lines that begin with dots, a lone "." and a lone ".." exercise dot-stuffing in both
    // directions; an unstuffed lone "." would end the article early.
    dotsBody = QByteArray("..first line begins with dots\r\n.\r\n..\r\nmiddle\r\n.last\r\n");

    Poster poster;
    QString error;
    QVERIFY2(poster.open(plainPort, error), qPrintable(error));
    // The dots article is posted first, so in the fresh group it gets number 1, which bodyByNumber
    // relies on.
    QVERIFY2(poster.post(dotsId, dotsBody, error), qPrintable(error));
    QVERIFY2(poster.post(bigId, bigBody, error), qPrintable(error));
    // Both articles must be served before any test runs, since the spool may lag behind the 240
    // acceptance.
    QVERIFY2(poster.waitUntilServed(dotsId), "the posted article is not served");
    QVERIFY2(poster.waitUntilServed(bigId), "the posted article is not served");
}

void tst_NntpInn2::cleanupTestCase()
{
    // Nothing to stop when initTestCase failed before running the start script.
    if (!started)
        return;
    QProcess script;
    script.start(QStringLiteral(TQ_INN2_SCRIPT), {QStringLiteral("stop"), serverDir});
    // The stop script's outcome is not checked.
    script.waitForFinished(30000);
}

// Empty login and password mean connecting without a login; the result is that of connectToServer,
// with the reason in lastError.
bool tst_NntpInn2::connectTo(NntpConnection &connection, quint16 port, bool tls, const QString &login, const QString &password)
{
    connection.setHost(QStringLiteral("127.0.0.1"));
    connection.setPort(port);
    connection.setSsl(tls);
    // INN's certificate is self-signed (for localhost): trusted by its fingerprint.
    if (tls)
        connection.setTrustedCertificate(TestCertificates::sha256OfFile(serverDir + QStringLiteral("/etc/cert.pem")));
    connection.setLogin(login);
    connection.setPassword(password);
    connection.setTimeout(10000);
    return connection.connectToServer();
}

void tst_NntpInn2::checkBodies(NntpConnection &connection)
{
    // The temporary folder and its file vanish when checkBodies returns; the same path is reused
    // for every download.
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("1.tmp"));
    QVERIFY2(connection.downloadBody(bigId, path, bigBody.size()), qPrintable(connection.lastError()));
    // The file is compared with NntpTestArticle::segmentFile of the posted body, not with the raw
    // body.
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(bigBody));
    QVERIFY2(connection.downloadBody(dotsId, path), qPrintable(connection.lastError()));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(dotsBody));

    // A missing article is an error reply: lastError keeps the server's line verbatim with its
    // CRLF, and no file is left at the path, although the earlier download wrote that very path.
    QVERIFY(!connection.downloadBody(QStringLiteral("never.posted@tq.test.invalid"), path));
    QCOMPARE(connection.lastError(), QStringLiteral("430 No such article\r\n"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorReply));
    QVERIFY(!QFile::exists(path));
    // The connection goes on after the refusal.
    QVERIFY2(connection.downloadBody(dotsId, path), qPrintable(connection.lastError()));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(dotsBody));
}

void tst_NntpInn2::readerWithoutLogin()
{
    NntpConnection connection;
    QVERIFY2(connectTo(connection, plainPort, false, QString(), QString()), qPrintable(connection.lastError()));
    checkBodies(connection);
}

void tst_NntpInn2::bodyByNumber()
{
    NntpConnection connection;
    QVERIFY2(connectTo(connection, plainPort, false, QString(), QString()), qPrintable(connection.lastError()));
    QStringList words;
    // Fetching by number needs a selected group; selectGroup fills words from its reply.
    QVERIFY2(connection.selectGroup(Group, words), qPrintable(connection.lastError()));
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("n.tmp"));
    // Number 1 is the dots article because it was posted first.
    QVERIFY2(connection.downloadBody(QStringLiteral("1"), path), qPrintable(connection.lastError()));
    QCOMPARE(readFile(path), NntpTestArticle::segmentFile(dotsBody));
    // Number 999 lies beyond the two posted articles, so the server answers 423 rather than 430.
    QVERIFY(!connection.downloadBody(QStringLiteral("999"), path));
    QVERIFY2(connection.lastError().startsWith(QStringLiteral("423 ")), qPrintable(connection.lastError()));
}

void tst_NntpInn2::loginRequired_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("expectLoggedIn");
    QTest::addColumn<QString>("expectError");
    // One row logs in and reads bodies; the two failing rows each pin the exact error text.
    QTest::newRow("right password") << User << Password << true << QString();
    QTest::newRow("wrong password") << User << QStringLiteral("wrong") << false << QStringLiteral("Error: Authentication failed/rejected (481): check the login and password of this server");
    QTest::newRow("empty password") << User << QString() << false << QStringLiteral("Error: Authentication failed (Password is empty)");
}

void tst_NntpInn2::loginRequired()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, expectLoggedIn);
    QFETCH(QString, expectError);
    NntpConnection connection;
    const bool ready = connectTo(connection, authPort, false, login, password);
    // A refused login makes connectToServer fail with a connection error, unlike the
    // NntpErrorReply of a missing article.
    QCOMPARE(ready, expectLoggedIn);
    if (!expectLoggedIn) {
        QCOMPARE(connection.lastError(), expectError);
        QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorConnection));
        return;
    }
    checkBodies(connection);
}

void tst_NntpInn2::tlsWithLogin()
{
    NntpConnection connection;
    QVERIFY2(connectTo(connection, tlsPort, true, User, Password), qPrintable(connection.lastError()));
    checkBodies(connection);

    // Without credentials the HELP probe passes, but the article is refused: the server wants a
    // login, which is no missing article.
    NntpConnection anonymous;
    QVERIFY2(connectTo(anonymous, tlsPort, true, QString(), QString()), qPrintable(anonymous.lastError()));
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("a.tmp"));
    // A 480 is reported as a connection error with advice about the login, not as a missing
    // article, and leaves no file behind.
    QVERIFY(!anonymous.downloadBody(bigId, path));
    QCOMPARE(anonymous.lastError(), QStringLiteral("Error: the server requires a login (480 Authentication required "
                                                   "for command): check the login and password of this server"));
    QCOMPARE(anonymous.errorCode(), qint32(NntpConnection::NntpErrorConnection));
    QVERIFY(!QFile::exists(path));
}

// INN's own certificate, not trusted: refused at the handshake, before any command.
void tst_NntpInn2::untrustedCertificateIsRefused()
{
    // No trusted fingerprint is set, so INN's self-signed certificate for localhost fails
    // verification against 127.0.0.1.
    NntpConnection connection;
    connection.setHost(QStringLiteral("127.0.0.1"));
    connection.setPort(tlsPort);
    connection.setSsl(true);
    connection.setLogin(User);
    connection.setPassword(Password);
    connection.setTimeout(10000);
    QVERIFY(!connection.connectToServer());
    QCOMPARE(connection.lastError(),
             TestCertificates::refusalError(QStringLiteral("is self-signed and is for another name (localhost)")));
    // A certificate refusal also counts as a refused login.
    QVERIFY(connection.isLoginRefused());
    // The refused certificate is reported with the same SHA-256 that connectTo trusts for this
    // port.
    QCOMPARE(connection.certificateRefusal().sha256(),
             TestCertificates::sha256OfFile(serverDir + QStringLiteral("/etc/cert.pem")));
}

// A plain client on the TLS port hears nothing: the text says what to look at.
void tst_NntpInn2::plainTextToTheTlsPort()
{
    // No TLS is set, so the client waits for a plain greeting that the TLS port never sends; the
    // 2000 ms timeout shows in the message as "2 s".
    NntpConnection connection;
    connection.setHost(QStringLiteral("127.0.0.1"));
    connection.setPort(tlsPort);
    connection.setTimeout(2000);
    QVERIFY(!connection.connectToServer());
    QCOMPARE(connection.lastError(),
             QStringLiteral("Error: no greeting from the server within 2 s: is it a TLS port (SSL)?"));
    QCOMPARE(connection.errorCode(), qint32(NntpConnection::NntpErrorConnection));
}

// The test runs without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(tst_NntpInn2)
#include "tst_NntpInn2.moc"
