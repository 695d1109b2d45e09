// Two news servers of four connections each, driven through the manager without a window:
// an NZB downloaded byte for byte, articles missing on one server fetched from the other, a
// server that refuses the log-in, pause and resume, and stopping a server.
#include "ConnectionTestSupport.h"
#include "ProcessMemory.h"
#include "TestCertificates.h"
#include "config/AppConfiguration.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(NntpTestServer::ConnectionFaults)

namespace {

using Faults = NntpTestServer::ConnectionFaults;
using Fault = NntpTestArticle::Fault;

QList<TestArticle> articles(int count, qint64 size, quint32 firstSeed)
{
    QList<TestArticle> list;
    for (int i = 0; i < count; ++i)
        list.append(TestArticle{size, firstSeed + static_cast<quint32>(i)});
    return list;
}

QString bodyCommand(const TestArticle &article)
{
    return QStringLiteral("BODY <%1>").arg(article.messageId());
}

} // namespace

class tst_DownloadNzbManagerConnections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void threeFilesByteExact();
    void missingArticlesComeFromTheOtherServer();
    void refusedLogInLeavesWorkToTheOtherServer();
    void articleMissingBesideAServerThatRefusesTheLogIn_data();
    void articleMissingBesideAServerThatRefusesTheLogIn();
    void articleMissingBesideAServerWhoseCertificateIsRefused();
    void articleMissingAfterTheRefusalLasted_data();
    void articleMissingAfterTheRefusalLasted();
    void articleMissingBesideAnUnreachableServerComesFromAThird();
    void pauseDisconnectsAndResumeReconnects();
    void pauseAndResumeAtOnceEndTheWaitAfterARefusal();
    void stopHandsTheRetryQueueBack();
    void articleWaitingForAStoppedServer_data();
    void articleWaitingForAStoppedServer();
    void articleWaitsForAStoppedServerAcrossARestart();
    void articleWaitsWhileNoServerCanDownload_data();
    void articleWaitsWhileNoServerCanDownload();
    void stoppedServerWaitIsKeptAsItRuns();
    void stopInTheMiddleOfTransfers();
    void stopRequestsAreEachAnsweredOnce();
    void programExitsWithConnectionsInBodies();
    void endlessRepliesLeaveWorkToTheOtherServer_data();
    void endlessRepliesLeaveWorkToTheOtherServer();
    void endlessBodiesShareOneMemoryBudget();

private:
    QString folder() const { return work->path(); }
    void startBoth(DownloadNzbManager &manager, bool paused = false);
    QList<TestArticle> articlesWithOneNotOnA(const TestArticle &notOnA, int at);
    // Starts A, and B with a wrong password, and waits until the article A has not got waits for
    // B (refused) and every other article is downloaded.
    void waitForBRefused(DownloadNzbManager &manager, const ConnectionLog &log, int articleCount);

    NntpTestServer serverA;
    NntpTestServer serverB;
    std::unique_ptr<NntpServer> recordA;
    std::unique_ptr<NntpServer> recordB;
    std::unique_ptr<QTemporaryDir> work;
};

void tst_DownloadNzbManagerConnections::initTestCase()
{
    QVERIFY2(serverA.start(), qPrintable(serverA.errorString()));
    QVERIFY2(serverB.start(), qPrintable(serverB.errorString()));
}

void tst_DownloadNzbManagerConnections::init()
{
    work.reset(new QTemporaryDir);
    QVERIFY(work->isValid());
    for (NntpTestServer *server : {&serverA, &serverB}) {
        server->setDefaultConnectionFaults(Faults());
        server->setCredentials(QString(), QString());
        server->clearEvents();
    }
    recordA = serverRecord(1, QStringLiteral("A"), serverA, 4);
    recordB = serverRecord(2, QStringLiteral("B"), serverB, 4);
}

void tst_DownloadNzbManagerConnections::startBoth(DownloadNzbManager &manager, bool paused)
{
    QCOMPARE(manager.startServer(recordA.get(), paused), (QList<quint32>{0, 1, 2, 3}));
    QCOMPARE(manager.startServer(recordB.get(), paused), (QList<quint32>{4, 5, 6, 7}));
}

// Six articles that both servers have, and `notOnA` among them (at `at`), which A has not got; B
// wants a login, and has two connections that log in as "reader" with "secret".
QList<TestArticle> tst_DownloadNzbManagerConnections::articlesWithOneNotOnA(const TestArticle &notOnA, int at)
{
    serverA.addArticle(notOnA.messageId(), QByteArray(), -1, Fault::Missing);
    QList<TestArticle> list = articles(6, notOnA.size, notOnA.seed + 1);
    list.insert(at, notOnA);
    serverB.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    recordB = serverRecord(2, QStringLiteral("B"), serverB, 2, QStringLiteral("reader"), QStringLiteral("secret"));
    return list;
}

void tst_DownloadNzbManagerConnections::waitForBRefused(DownloadNzbManager &manager, const ConnectionLog &log,
                                                        int articleCount)
{
    recordB->strPassword = QStringLiteral("wrong");
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{0, 1, 2, 3}));
    QCOMPARE(manager.startServer(recordB.get(), false), (QList<quint32>{4, 5}));
    QTRY_VERIFY_WITH_TIMEOUT(retryQueue(manager, 2) == QStringLiteral("stopped file0.bin:4")
                                 && log.count(QStringLiteral("server-refusal 2 1")) == 1
                                 && log.count(QStringLiteral("ok ")) == articleCount - 1,
                             30000);
}

// Every segment of three files lands in its temporary file byte for byte, each article is
// fetched once, and the connections of the first server are 0 to 3, of the second 4 to 7.
void tst_DownloadNzbManagerConnections::threeFilesByteExact()
{
    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    const QList<QList<TestArticle>> files{articles(5, 120000, 10),
                                          {{2, 20}, {1000, 21}, {250000, 22}, {750000, 23}},
                                          articles(6, 50000, 30)};
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("three"), files);
    QVERIFY(nzb);
    startBoth(manager);
    const int segments = segmentsOf(nzb).size();
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == segments, 60000);

    QVERIFY2(log.badFiles.isEmpty(), qPrintable(log.badFiles.join(QLatin1Char(' '))));
    for (const NzbSegment *segment : segmentsOf(nzb)) {
        QVERIFY(segment->bDownloaded);
        QCOMPARE(log.downloads.value(segment->getMessageId()), 1);
    }
    QCOMPARE(serverEvents(serverA, QStringLiteral("BODY")) + serverEvents(serverB, QStringLiteral("BODY")), segments);
    QCOMPARE(threadIdsOf(manager), (QList<quint32>{0, 1, 2, 3, 4, 5, 6, 7}));
    QVERIFY(log.onlyGuiThread);
}

// Five articles missing on A are fetched from B, each once; one missing on both ends missing.
void tst_DownloadNzbManagerConnections::missingArticlesComeFromTheOtherServer()
{
    const QList<TestArticle> onlyOnB = articles(5, 40000, 100);
    for (const TestArticle &article : onlyOnB)
        serverA.addArticle(article.messageId(), QByteArray(), -1, Fault::Missing);
    const TestArticle nowhere{40000, 110, Fault::Missing};
    QList<TestArticle> list = articles(10, 40000, 120);
    list += onlyOnB;
    list.append(nowhere);
    std::rotate(list.begin(), list.begin() + 7, list.end()); // the special ones among the others

    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("fallback"), {list}));
    startBoth(manager);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == 15 && log.count(QStringLiteral("missing ")) == 1, 60000);

    int askedOnA = 0;
    for (const TestArticle &article : onlyOnB) {
        QCOMPARE(log.downloads.value(article.messageId()), 1);
        askedOnA += serverEvents(serverA, bodyCommand(article));
        QCOMPARE(serverEvents(serverB, bodyCommand(article)), 1);
    }
    QVERIFY(askedOnA <= onlyOnB.size());
    QCOMPARE(log.matching(QStringLiteral("missing ")), QStringList{QStringLiteral("missing ") + nowhere.messageId()});
    // Each refusal by A, and the article missing on both once per server.
    QCOMPARE(log.count(QStringLiteral("missing-on")), askedOnA + 2);
    QVERIFY(log.badFiles.isEmpty());
    QCOMPARE(log.count(QStringLiteral("exception")), 0);
}

// A server that refuses the log-in gets no article; the other downloads everything. Each of its
// connections reports the refusal once (and once more with a count when its wait reaches the cap).
void tst_DownloadNzbManagerConnections::refusedLogInLeavesWorkToTheOtherServer()
{
    serverB.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    Faults refusing;
    refusing.refuseLogin = true;
    serverB.setDefaultConnectionFaults(refusing);
    recordB = serverRecord(2, QStringLiteral("B"), serverB, 4, QStringLiteral("reader"), QStringLiteral("secret"));
    // B is slower to reach the server than A would be to take all the work otherwise.
    Faults slowA;
    slowA.throttleBytesPerSecond = 2000000;
    serverA.setDefaultConnectionFaults(slowA);

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    ConnectionLog log(manager);
    const QList<TestArticle> list = articles(40, 50000, 200);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("refused"), {list}));
    startBoth(manager);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == list.size(), 60000);

    QCOMPARE(serverEvents(serverB, QStringLiteral("BODY")), 0);
    QVERIFY(serverEvents(serverB, QStringLiteral("AUTHINFO PASS")) >= 4);
    const QString refusal = QStringLiteral("Error: Authentication failed/rejected (481): check the login and password of this server");
    for (quint32 id = 4; id <= 7; ++id) {
        const QStringList reports = log.matching(QStringLiteral("connect-error %1 ").arg(id));
        QVERIFY2(!reports.isEmpty() && reports.size() <= 2, qPrintable(reports.join(QLatin1Char('|'))));
        QCOMPARE(reports.first(), QStringLiteral("connect-error %1 %2").arg(id).arg(refusal));
    }
    QCOMPARE(log.count(QStringLiteral("connect-error 0")) + log.count(QStringLiteral("connect-error 1"))
                 + log.count(QStringLiteral("connect-error 2")) + log.count(QStringLiteral("connect-error 3")),
             0);
    QCOMPARE(log.count(QStringLiteral("missing")), 0);
}

void tst_DownloadNzbManagerConnections::articleMissingBesideAServerThatRefusesTheLogIn_data()
{
    QTest::addColumn<bool>("refusalSeenFirst");
    // How B answers its first log-ins (AUTHINFO PASS), and how many: -1 for every one.
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<int>("refusedLogIns");
    QTest::addColumn<bool>("oneConnectionLetIn");
    QTest::addColumn<bool>("endsMissing");
    QTest::addColumn<quint32>("seed");
    const QByteArray wrongPassword = "481 authentication failed";
    const QByteArray tooMany = "502 too many connections";
    QTest::newRow("every log-in refused before the article is missing") << true << wrongPassword << -1 << false << true << 600u;
    QTest::newRow("every log-in refused after the article is missing") << false << wrongPassword << -1 << false << true << 620u;
    QTest::newRow("one connection let in") << false << wrongPassword << -1 << true << false << 640u;
    // A provider whose connections are all taken a moment (by another downloader of the user's)
    // refuses the first log-ins, and lets the later ones in.
    QTest::newRow("first log-ins refused (502), later ones let in") << true << tooMany << 2 << false << false << 660u;
    QTest::newRow("first log-ins refused (481), later ones let in") << true << wrongPassword << 2 << false << false << 680u;
}

// An article that A has not got, beside B whose password is wrong: B can never give it, so it
// ends as missing (its file goes to decoding and the NZB can end) instead of going back and
// forth between A's refusal and B's log-in for ever. A server that lets one of its connections
// in (others refused: too many connections) is still asked for it, and so is one that refused
// its first log-ins only: the article waits for its next attempt.
void tst_DownloadNzbManagerConnections::articleMissingBesideAServerThatRefusesTheLogIn()
{
    QFETCH(bool, refusalSeenFirst);
    QFETCH(QByteArray, refusal);
    QFETCH(int, refusedLogIns);
    QFETCH(bool, oneConnectionLetIn);
    QFETCH(bool, endsMissing);
    QFETCH(quint32, seed);
    const TestArticle notOnA{40000, seed};
    const QList<TestArticle> list = articlesWithOneNotOnA(notOnA, 3);
    Faults refusing;
    refusing.passReply = refusal;
    if (refusedLogIns < 0)
        serverB.setDefaultConnectionFaults(refusing);
    for (int i = 0; i < refusedLogIns; ++i)
        serverB.queueConnectionFaults(refusing);
    if (oneConnectionLetIn)
        serverB.queueConnectionFaults(Faults());

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    // The connection let in keeps its server connection while it waits for work.
    EngineWaits waits = manager.engineWaits();
    waits.idleDisconnectMs = 600000;
    // B's connections, once refused, try again only when the test lets them (a pause ends the
    // wait): until A has answered for the article.
    const bool heldAfterRefusal = refusedLogIns >= 0;
    if (heldAfterRefusal)
        waits.failedConnectMs = waits.maxFailedConnectMs = 600000;
    manager.setEngineWaits(waits);
    ConnectionLog log(manager);
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("refusedbeside"), {list});
    QVERIFY(nzb);
    const QString missing = QStringLiteral("missing ") + notOnA.messageId();
    const QString downloaded = QStringLiteral("ok ") + notOnA.messageId();
    if (refusalSeenFirst) {
        // B alone first: both its connections have their log-in refused before A asks anything.
        QCOMPARE(manager.startServer(recordB.get(), false), (QList<quint32>{0, 1}));
        QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("retry 0 ")) > 0 && log.count(QStringLiteral("retry 1 ")) > 0, 30000);
        if (heldAfterRefusal)
            manager.pauseThreads({0, 1}, true);
        QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{2, 3, 4, 5}));
        if (heldAfterRefusal) {
            // A has answered for the article: it waits for B, or was given up.
            QTRY_VERIFY_WITH_TIMEOUT(retryQueue(manager, 2) == QStringLiteral("refusedbeside file0.bin:4")
                                         || log.count(missing) > 0,
                                     30000);
            manager.pauseThreads({0, 1}, false);
        }
    } else {
        // B paused: A finds the article missing and hands it to B, which has tried nothing yet.
        QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{0, 1, 2, 3}));
        QCOMPARE(manager.startServer(recordB.get(), true), (QList<quint32>{4, 5}));
        QTRY_VERIFY_WITH_TIMEOUT(retryQueue(manager, 2) == QStringLiteral("refusedbeside file0.bin:4"), 30000);
        manager.pauseThreads({4, 5}, false);
    }
    QTRY_VERIFY_WITH_TIMEOUT(log.count(missing) + log.count(downloaded) > 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(decodeQueue(manager), QStringLiteral("refusedbeside file0.bin"), 30000);

    QCOMPARE(log.count(missing), endsMissing ? 1 : 0);
    QCOMPARE(log.count(downloaded), endsMissing ? 0 : 1);
    QCOMPARE(log.count(QStringLiteral("ok ")), list.size() - (endsMissing ? 1 : 0));
    QVERIFY(serverEvents(serverA, bodyCommand(notOnA)) >= 1);
    QCOMPARE(serverEvents(serverB, bodyCommand(notOnA)), endsMissing ? 0 : 1);
    QVERIFY(log.badFiles.isEmpty());
    QCOMPARE(inProgressCount(manager), 0);
}

// An article that A has not got, beside B whose certificate is refused (self-signed, not trusted):
// B is no source, as a server that refuses the log-in, so the article ends as missing. B never
// received a command.
void tst_DownloadNzbManagerConnections::articleMissingBesideAServerWhoseCertificateIsRefused()
{
    QString error;
    const TestCertificates::Identity selfSigned = TestCertificates::selfSigned(error);
    QVERIFY2(!selfSigned.isNull(), qPrintable(error));
    NntpTestServer tlsB;
    QVERIFY2(tlsB.start(selfSigned), qPrintable(tlsB.errorString()));
    const TestArticle notOnA{40000, 660};
    serverA.addArticle(notOnA.messageId(), QByteArray(), -1, Fault::Missing);
    QList<TestArticle> list = articles(6, 40000, 661);
    list.insert(3, notOnA);
    recordB = serverRecord(2, QStringLiteral("B"), tlsB, 2, QStringLiteral("reader"), QStringLiteral("secret"));
    recordB->baTrustedCertificateSha256.clear();

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    ConnectionLog log(manager);
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("certificatebeside"), {list});
    QVERIFY(nzb);
    QCOMPARE(manager.startServer(recordB.get(), false), (QList<quint32>{0, 1}));
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("retry 0 ")) > 0 && log.count(QStringLiteral("retry 1 ")) > 0, 30000);
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{2, 3, 4, 5}));

    const QString missing = QStringLiteral("missing ") + notOnA.messageId();
    QTRY_VERIFY_WITH_TIMEOUT(log.count(missing) > 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(decodeQueue(manager), QStringLiteral("certificatebeside file0.bin"), 30000);
    QCOMPARE(log.count(missing), 1);
    QCOMPARE(log.count(QStringLiteral("ok ")), list.size() - 1);
    QCOMPARE(tlsB.commands(), QStringList());
    QCOMPARE(inProgressCount(manager), 0);
}

void tst_DownloadNzbManagerConnections::articleMissingAfterTheRefusalLasted_data()
{
    QTest::addColumn<bool>("letsInAgain");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("B lets its connections in again") << true << 700u;
    QTest::newRow("B still refuses") << false << 720u;
}

// B has refused every log-in of its connections through their waits up to their cap (a wrong
// password, an account that ran out) and counts as refusing for good. An article A has not got
// still waits for B's next attempt, without being asked of A again: B may have been given the
// right password meanwhile, or ended the other downloads that took its connections. When that
// attempt is refused too, the article is given up at once.
void tst_DownloadNzbManagerConnections::articleMissingAfterTheRefusalLasted()
{
    QFETCH(bool, letsInAgain);
    QFETCH(quint32, seed);
    const TestArticle notOnA{40000, seed};
    const QList<TestArticle> list = articlesWithOneNotOnA(notOnA, 2);
    Faults refusing;
    refusing.refuseLogin = true;
    serverB.setDefaultConnectionFaults(refusing);

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    ConnectionLog log(manager);
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("lasting"), {list});
    QVERIFY(nzb);
    // B alone, until each of its connections has failed five times in a row: the wait after a
    // failure (0.5 s, doubling) has reached its cap (6 s), both scaled to a hundredth.
    QCOMPARE(manager.startServer(recordB.get(), false), (QList<quint32>{0, 1}));
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("retry 0 5 ")) > 0 && log.count(QStringLiteral("retry 1 5 ")) > 0,
                             30000);
    manager.pauseThreads({0, 1}, true);
    // Refused at the first refusal of each, for good at the fifth of both.
    QTRY_COMPARE_WITH_TIMEOUT(log.matching(QStringLiteral("server-refusal ")),
                              (QStringList{QStringLiteral("server-refusal 2 1"), QStringLiteral("server-refusal 2 2")}), 10000);
    if (letsInAgain)
        serverB.setDefaultConnectionFaults(Faults());
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{2, 3, 4, 5}));
    const QString missing = QStringLiteral("missing ") + notOnA.messageId();
    const QString downloaded = QStringLiteral("ok ") + notOnA.messageId();
    QTRY_VERIFY_WITH_TIMEOUT(retryQueue(manager, 2) == QStringLiteral("lasting file0.bin:3") || log.count(missing) > 0,
                             30000);
    const int askedOfA = serverEvents(serverA, bodyCommand(notOnA));
    manager.pauseThreads({0, 1}, false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(missing) + log.count(downloaded) > 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(decodeQueue(manager), QStringLiteral("lasting file0.bin"), 30000);

    QCOMPARE(log.count(missing), letsInAgain ? 0 : 1);
    QCOMPARE(log.count(downloaded), letsInAgain ? 1 : 0);
    QCOMPARE(serverEvents(serverB, bodyCommand(notOnA)), letsInAgain ? 1 : 0);
    QCOMPARE(serverEvents(serverA, bodyCommand(notOnA)), askedOfA);
    QCOMPARE(log.count(QStringLiteral("ok ")), list.size() - (letsInAgain ? 0 : 1));
    // The connection that got in ended the refusal.
    QCOMPARE(log.count(QStringLiteral("server-refusal 2 0")), letsInAgain ? 1 : 0);
    QVERIFY(log.badFiles.isEmpty());
    QCOMPARE(inProgressCount(manager), 0);
}

// A, B and C: A has not got the article, B cannot be reached (nothing listens on its port), C has
// it. It goes to B first, and comes from C: a connection of B that cannot connect hands it on to
// C rather than keep it, without asking A again.
void tst_DownloadNzbManagerConnections::articleMissingBesideAnUnreachableServerComesFromAThird()
{
    const TestArticle notOnA{40000, 740};
    serverA.addArticle(notOnA.messageId(), QByteArray(), -1, Fault::Missing);
    QList<TestArticle> list = articles(4, 40000, 741);
    list.insert(1, notOnA);
    quint16 closedPort = 0;
    {
        NntpTestServer gone;
        QVERIFY(gone.start());
        closedPort = gone.port();
    }
    NntpTestServer serverC;
    QVERIFY2(serverC.start(), qPrintable(serverC.errorString()));
    recordB = serverRecord(2, QStringLiteral("B"), serverB, 1);
    recordB->iPort = closedPort;
    const std::unique_ptr<NntpServer> recordC = serverRecord(3, QStringLiteral("C"), serverC, 1);

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("unreachable"), {list}));
    // B and C paused: A finds the article missing and hands it to B, the first of the two.
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{0, 1, 2, 3}));
    QCOMPARE(manager.startServer(recordB.get(), true), (QList<quint32>{4}));
    QCOMPARE(manager.startServer(recordC.get(), true), (QList<quint32>{5}));
    QTRY_COMPARE_WITH_TIMEOUT(retryQueue(manager, 2), QStringLiteral("unreachable file0.bin:2"), 30000);
    manager.pauseThreads({4, 5}, false);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("ok ") + notOnA.messageId()), 1, 30000);
    QCOMPARE(log.count(QStringLiteral("missing ")), 0);
    QCOMPARE(serverEvents(serverA, bodyCommand(notOnA)), 1);
    QCOMPARE(serverEvents(serverC, bodyCommand(notOnA)), 1);
}

// Pausing drops every server connection at the first pause pass; nothing is fetched while
// paused; resuming opens new connections and the download completes.
void tst_DownloadNzbManagerConnections::pauseDisconnectsAndResumeReconnects()
{
    Faults throttled;
    throttled.throttleBytesPerSecond = 1000000;
    serverA.setDefaultConnectionFaults(throttled);
    serverB.setDefaultConnectionFaults(throttled);

    TestDownloadManager manager;
    prepareManager(manager, folder(), 1.0); // the waits as the program has them
    ConnectionLog log(manager);
    const QList<TestArticle> list = articles(48, 100000, 300);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("pause"), {list}));
    startBoth(manager);
    QTRY_VERIFY_WITH_TIMEOUT(openServerConnections(serverA) == 4 && openServerConnections(serverB) == 4, 20000);

    QElapsedTimer clock;
    clock.start();
    manager.pauseAllThreads(true);
    QTRY_VERIFY_WITH_TIMEOUT(openServerConnections(serverA) == 0 && openServerConnections(serverB) == 0, 5000);
    qInfo("every connection closed %lld ms after the pause", clock.elapsed());
    // The reports travel through the GUI thread's queue: they may come a moment after the closes.
    const auto allPaused = [&log]() {
        for (quint32 id = 0; id < 8; ++id)
            if (log.count(QStringLiteral("paused %1").arg(id)) == 0)
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allPaused(), 5000);
    const int fetched = log.count(QStringLiteral("ok "));
    const int accepted = serverEvents(serverA, QStringLiteral("accept")) + serverEvents(serverB, QStringLiteral("accept"));
    QVERIFY(fetched < list.size());
    QTest::qWait(1500);
    QCOMPARE(log.count(QStringLiteral("ok ")), fetched);
    QCOMPARE(serverEvents(serverA, QStringLiteral("accept")) + serverEvents(serverB, QStringLiteral("accept")), accepted);

    manager.pauseAllThreads(false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == list.size(), 60000);
    QVERIFY(serverEvents(serverA, QStringLiteral("accept")) + serverEvents(serverB, QStringLiteral("accept")) > accepted);
    for (const TestArticle &article : list)
        QCOMPARE(log.downloads.value(article.messageId()), 1);
}

// A connection whose log-in was refused waits long before its next attempt; the user's pause
// ends that wait, and so does a pause the user takes back at once, before the connection had a
// moment to see it: the resume is asked for now, not in ten minutes.
void tst_DownloadNzbManagerConnections::pauseAndResumeAtOnceEndTheWaitAfterARefusal()
{
    Faults refusing;
    refusing.passReply = "502 too many connections";
    serverA.queueConnectionFaults(refusing);
    serverA.queueConnectionFaults(refusing);
    serverA.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    recordA = serverRecord(1, QStringLiteral("A"), serverA, 2, QStringLiteral("reader"), QStringLiteral("secret"));

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    EngineWaits waits = manager.engineWaits();
    waits.failedConnectMs = waits.maxFailedConnectMs = 600000;
    manager.setEngineWaits(waits);
    ConnectionLog log(manager);
    const QList<TestArticle> list = articles(4, 20000, 900);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("resumed"), {list}));
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{0, 1}));
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("retry 0 ")) > 0 && log.count(QStringLiteral("retry 1 ")) > 0, 30000);

    manager.pauseThreads({0, 1}, true);
    manager.pauseThreads({0, 1}, false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == list.size(), 30000);
    QVERIFY(serverEvents(serverA, QStringLiteral("AUTHINFO PASS")) >= 3);
    for (const TestArticle &article : list)
        QCOMPARE(log.downloads.value(article.messageId()), 1);
}

// Stopping a server answers once with its ids and tag, removes its retry queue and puts the
// segments that waited in it at the front of the global queue (in reverse order); the other
// server then downloads them.
void tst_DownloadNzbManagerConnections::stopHandsTheRetryQueueBack()
{
    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    const QList<TestArticle> list = articles(8, 30000, 400);
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("retry"), {list});
    QVERIFY(nzb);
    startBoth(manager, true);
    const QList<NzbSegment *> segments = segmentsOf(nzb);
    {
        // As if B had reported the first three missing: they wait for A.
        QMutexLocker queue(&manager.mutexSegments);
        QMutexLocker retry(&manager.mutexServerSegments);
        for (int i = 0; i < 3; ++i) {
            manager.listSegments.removeOne(segments.at(i));
            manager.hashServerSegments[1].append(segments.at(i));
        }
    }
    manager.slotStopThreads({0, 1, 2, 3}, 3);
    QTRY_VERIFY_WITH_TIMEOUT(log.stopped.size() == 1, 20000);
    QCOMPARE(log.stopped.first(), qMakePair(QList<quint32>{0, 1, 2, 3}, 3));
    QCOMPARE(retryQueue(manager, 1), QString());
    QVERIFY(manager.hashServerSegments.contains(2));
    QCOMPARE(manager.listSegments.mid(0, 3), (QList<NzbSegment *>{segments.at(2), segments.at(1), segments.at(0)}));
    QCOMPARE(threadIdsOf(manager), (QList<quint32>{4, 5, 6, 7}));

    manager.pauseAllThreads(false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == list.size(), 60000);
    QCOMPARE(serverEvents(serverA, QStringLiteral("accept")), 0);
    QCOMPARE(log.stopped.size(), 1);

    // Ids are not given again: a restarted server gets new ones.
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{8, 9, 10, 11}));
}

void tst_DownloadNzbManagerConnections::articleWaitingForAStoppedServer_data()
{
    // What the user does once B is stopped: starts it with its password mended, leaves it
    // stopped, or removes it.
    QTest::addColumn<QString>("then");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("started again") << QStringLiteral("start") << 760u;
    QTest::newRow("left stopped") << QStringLiteral("leave") << 770u;
    QTest::newRow("removed") << QStringLiteral("remove") << 780u;
}

// An article that A has not got waits for B, whose password is wrong. The user stops B, as B's
// row advises before the password can be mended: the article waits for B. Started again with
// the right password, B gives it; left stopped through the wait, or removed, B counts as having
// answered, and the article is given up, so that its file and NZB can end.
void tst_DownloadNzbManagerConnections::articleWaitingForAStoppedServer()
{
    QFETCH(QString, then);
    QFETCH(quint32, seed);
    const TestArticle notOnA{40000, seed};
    const QList<TestArticle> list = articlesWithOneNotOnA(notOnA, 3);
    recordB->strPassword = QStringLiteral("wrong");

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    // B's connections try once, and wait past the test after their refusal. A stopped server
    // is waited for through the test, but where that wait is what the row checks.
    EngineWaits waits = manager.engineWaits();
    waits.failedConnectMs = waits.maxFailedConnectMs = 600000;
    if (then != QStringLiteral("leave"))
        waits.stoppedServerWaitMs = 600000;
    manager.setEngineWaits(waits);
    ConnectionLog log(manager);
    QList<int> waitReports;
    QList<int> givenUpReports;
    connect(&manager, &DownloadNzbManager::signalArticlesWaitForStoppedServer, this,
            [&waitReports](quint32 server, int articles, int) { waitReports << int(server) << articles; });
    connect(&manager, &DownloadNzbManager::signalArticlesOfStoppedServerGivenUp, this,
            [&givenUpReports](quint32 server, int articles) { givenUpReports << int(server) << articles; });
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("stopped"), {list}));
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{0, 1, 2, 3}));
    QCOMPARE(manager.startServer(recordB.get(), false), (QList<quint32>{4, 5}));
    const QString waiting = QStringLiteral("stopped file0.bin:4");
    QTRY_VERIFY_WITH_TIMEOUT(retryQueue(manager, 2) == waiting && log.count(QStringLiteral("server-refusal 2 1")) == 1
                                 && log.count(QStringLiteral("ok ")) == list.size() - 1,
                             30000);

    manager.slotStopThreads({4, 5}, 2);
    QTRY_COMPARE_WITH_TIMEOUT(log.stopped.size(), 1, 20000);
    const QString missing = QStringLiteral("missing ") + notOnA.messageId();
    QTRY_VERIFY_WITH_TIMEOUT(retryQueue(manager, 2) == waiting || log.count(missing) > 0, 30000);
    QCOMPARE(log.count(missing), 0);
    QCOMPARE(waitReports, (QList<int>{2, 1}));

    if (then == QStringLiteral("start")) {
        recordB->strPassword = QStringLiteral("secret");
        QCOMPARE(manager.startServer(recordB.get(), false), (QList<quint32>{6, 7}));
    } else if (then == QStringLiteral("remove")) {
        manager.serverRemoved(2);
    }
    const QString downloaded = QStringLiteral("ok ") + notOnA.messageId();
    QTRY_VERIFY_WITH_TIMEOUT(log.count(missing) + log.count(downloaded) > 0, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(decodeQueue(manager), QStringLiteral("stopped file0.bin"), 30000);
    const bool fromB = then == QStringLiteral("start");
    QCOMPARE(log.count(downloaded), fromB ? 1 : 0);
    QCOMPARE(log.count(missing), fromB ? 0 : 1);
    QCOMPARE(serverEvents(serverB, bodyCommand(notOnA)), fromB ? 1 : 0);
    QCOMPARE(givenUpReports, fromB ? QList<int>() : (QList<int>{2, 1}));
    QCOMPARE(serverEvents(serverA, bodyCommand(notOnA)), 1);
    QVERIFY(log.badFiles.isEmpty());
    QCOMPARE(inProgressCount(manager), 0);
}

// An article that A has not got waits for B, which the user stopped (its password wrong), when
// the program ends. At the next start B is still stopped: A is asked again, and the article
// waits for B as it did, instead of counting as missing at A's answer. B started with its
// password mended, it gives the article.
void tst_DownloadNzbManagerConnections::articleWaitsForAStoppedServerAcrossARestart()
{
    const TestArticle notOnA{40000, 790};
    const QList<TestArticle> list = articlesWithOneNotOnA(notOnA, 3);
    const QString missing = QStringLiteral("missing ") + notOnA.messageId();
    QList<QByteArray *> records;
    const auto freeRecords = qScopeGuard([&records] { qDeleteAll(records); });
    {
        TestDownloadManager before;
        prepareManager(before, folder(), 0.01);
        EngineWaits waits = before.engineWaits();
        waits.failedConnectMs = waits.maxFailedConnectMs = waits.stoppedServerWaitMs = 600000;
        before.setEngineWaits(waits);
        ConnectionLog log(before);
        QVERIFY(queueGeneratedNzb(before, folder(), QStringLiteral("stopped"), {list}));
        waitForBRefused(before, log, list.size());
        if (QTest::currentTestFailed())
            return;
        before.slotStopThreads({4, 5}, 2);
        QTRY_COMPARE_WITH_TIMEOUT(log.stopped.size(), 1, 20000);
        before.stopAllThreads();
        QCOMPARE(log.count(missing), 0);
        records = before.saveQueueToBytes();
    }
    QCOMPARE(records.size(), 1);

    TestDownloadManager after;
    prepareManager(after, folder(), 0.01);
    EngineWaits waits = after.engineWaits();
    waits.failedConnectMs = waits.maxFailedConnectMs = waits.stoppedServerWaitMs = 600000;
    after.setEngineWaits(waits);
    ConnectionLog log(after);
    NzbFiles *nzb = after.restoreNzbFiles(records.first());
    QVERIFY(nzb);
    QString error;
    after.queueNzbFiles(nzb, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(globalQueue(after), QStringLiteral("stopped file0.bin:4"));
    // What the window does at the start for a server the user left stopped.
    after.waitForStoppedServer(recordB.get());
    QCOMPARE(after.startServer(recordA.get(), false), (QList<quint32>{0, 1, 2, 3}));
    QTRY_VERIFY_WITH_TIMEOUT(serverEvents(serverA, bodyCommand(notOnA)) == 2
                                 && (retryQueue(after, 2) == QStringLiteral("stopped file0.bin:4") || log.count(missing) > 0),
                             30000);
    QCOMPARE(log.count(missing), 0);
    QCOMPARE(globalQueue(after), QString());

    recordB->strPassword = QStringLiteral("secret");
    QCOMPARE(after.startServer(recordB.get(), false), (QList<quint32>{4, 5}));
    const QString downloaded = QStringLiteral("ok ") + notOnA.messageId();
    QTRY_COMPARE_WITH_TIMEOUT(log.count(downloaded), 1, 30000);
    QCOMPARE(log.count(missing), 0);
    QCOMPARE(serverEvents(serverB, bodyCommand(notOnA)), 1);
    QCOMPARE(serverEvents(serverA, bodyCommand(notOnA)), 2);
    QVERIFY(log.badFiles.isEmpty());
}

void tst_DownloadNzbManagerConnections::articleWaitsWhileNoServerCanDownload_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("every server stopped") << false;
    QTest::newRow("stopped while paused") << true;
}

// An article that A has not got waits for B, which the user stops after A, or while the
// downloads are paused: no server can download, nothing is tried, and B's wait stands still, as
// everything else does: ten times its length go by, and the article waits on with all of it left.
// Once A can download again, B's wait runs, and at its end the article counts as missing, so
// that its NZB can end.
void tst_DownloadNzbManagerConnections::articleWaitsWhileNoServerCanDownload()
{
    QFETCH(bool, paused);
    const TestArticle notOnA{40000, paused ? 810u : 800u};
    const QList<TestArticle> list = articlesWithOneNotOnA(notOnA, 3);
    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    EngineWaits waits = manager.engineWaits();
    waits.failedConnectMs = waits.maxFailedConnectMs = 600000;
    waits.stoppedServerWaitMs = 300;
    manager.setEngineWaits(waits);
    ConnectionLog log(manager);
    QList<int> givenUpReports;
    connect(&manager, &DownloadNzbManager::signalArticlesOfStoppedServerGivenUp, this,
            [&givenUpReports](quint32 server, int articles) { givenUpReports << int(server) << articles; });
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("stopped"), {list}));
    waitForBRefused(manager, log, list.size());
    if (QTest::currentTestFailed())
        return;

    // A is stopped, or the downloads paused, before B's short wait begins.
    if (paused) {
        manager.pauseAllThreads(true);
    } else {
        manager.slotStopThreads({0, 1, 2, 3}, 1);
        QTRY_COMPARE_WITH_TIMEOUT(log.stopped.size(), 1, 20000);
    }
    manager.slotStopThreads({4, 5}, 2);
    QTRY_COMPARE_WITH_TIMEOUT(log.stopped.size(), paused ? 1 : 2, 20000);
    const QString missing = QStringLiteral("missing ") + notOnA.messageId();
    QElapsedTimer standing;
    standing.start();
    QTRY_VERIFY_WITH_TIMEOUT(standing.elapsed() > 10 * waits.stoppedServerWaitMs || log.count(missing) > 0, 30000);
    QCOMPARE(log.count(missing), 0);
    QCOMPARE(givenUpReports, QList<int>());
    QCOMPARE(manager.stoppedServerWaitLeftMs(2), std::optional<qint64>(waits.stoppedServerWaitMs));
    QCOMPARE(retryQueue(manager, 2), QStringLiteral("stopped file0.bin:4"));

    if (paused)
        manager.pauseAllThreads(false);
    else
        QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{6, 7, 8, 9}));
    QTRY_COMPARE_WITH_TIMEOUT(log.count(missing), 1, 30000);
    QCOMPARE(givenUpReports, (QList<int>{2, 1}));
    QCOMPARE(manager.stoppedServerWaitLeftMs(2), std::optional<qint64>());
    QCOMPARE(serverEvents(serverA, bodyCommand(notOnA)), 1);
    QCOMPARE(serverEvents(serverB, bodyCommand(notOnA)), 0);
    QTRY_COMPARE_WITH_TIMEOUT(decodeQueue(manager), QStringLiteral("stopped file0.bin"), 30000);
}

// B, which has an article A has not got, is stopped, as the configuration holds it. While A can
// download, what B's wait counts goes to B's configured record as it runs, not only at the exit
// (a crash loses little of it), and stands still with the downloads paused. The next start waits
// for B only what is left of it; B started, its wait is over, and kept so.
void tst_DownloadNzbManagerConnections::stoppedServerWaitIsKeptAsItRuns()
{
    const TestArticle notOnA{40000, 820};
    const QList<TestArticle> list = articlesWithOneNotOnA(notOnA, 3);
    QList<NntpServer *> &configured = AppConfiguration::getInstance()->serversConfiguration.listServers;
    configured.append(recordB.get());
    const auto unconfigure = qScopeGuard([&configured, this] { configured.removeOne(recordB.get()); });
    EngineWaits waits = EngineWaits().scaled(0.01);
    waits.failedConnectMs = waits.maxFailedConnectMs = waits.stoppedServerWaitMs = 600000;
    waits.stoppedServerWaitSaveMs = 20;
    QList<QByteArray *> records;
    const auto freeRecords = qScopeGuard([&records] { qDeleteAll(records); });
    qint64 waitedBefore = 0;
    {
        TestDownloadManager before;
        prepareManager(before, folder());
        before.setEngineWaits(waits);
        ConnectionLog log(before);
        QVERIFY(queueGeneratedNzb(before, folder(), QStringLiteral("stopped"), {list}));
        waitForBRefused(before, log, list.size());
        if (QTest::currentTestFailed())
            return;
        before.slotStopThreads({4, 5}, 2);
        QTRY_COMPARE_WITH_TIMEOUT(log.stopped.size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(recordB->iWaitedWhileStoppedMs >= 10 * waits.stoppedServerWaitSaveMs, 30000);
        before.pauseAllThreads(true);
        waitedBefore = waits.stoppedServerWaitMs - before.stoppedServerWaitLeftMs(2).value_or(0);
        QCOMPARE(recordB->iWaitedWhileStoppedMs, waitedBefore);
        before.stopAllThreads();
        QCOMPARE(recordB->iWaitedWhileStoppedMs, waitedBefore);
        records = before.saveQueueToBytes();
    }
    QCOMPARE(records.size(), 1);

    TestDownloadManager after;
    prepareManager(after, folder());
    after.setEngineWaits(waits);
    ConnectionLog log(after);
    NzbFiles *nzb = after.restoreNzbFiles(records.first());
    QVERIFY(nzb);
    QString error;
    after.queueNzbFiles(nzb, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    after.waitForStoppedServer(recordB.get());
    QCOMPARE(after.stoppedServerWaitLeftMs(2), std::optional<qint64>(waits.stoppedServerWaitMs - waitedBefore));

    recordB->strPassword = QStringLiteral("secret");
    QCOMPARE(after.startServer(recordB.get(), false), (QList<quint32>{0, 1}));
    QCOMPARE(recordB->iWaitedWhileStoppedMs, qint64(0));
    QCOMPARE(after.stoppedServerWaitLeftMs(2), std::optional<qint64>());
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("ok ") + notOnA.messageId()), 1, 30000);
}

// A server stopped while its connections are in the middle of bodies: the stop is answered at
// once, the transfers cut short go back to the queue, and every segment is still downloaded
// exactly once, by the other server.
void tst_DownloadNzbManagerConnections::stopInTheMiddleOfTransfers()
{
    Faults slow;
    slow.throttleBytesPerSecond = 200000;
    serverA.setDefaultConnectionFaults(slow);

    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    const QList<TestArticle> list = articles(24, 200000, 500);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("midway"), {list}));
    QCOMPARE(manager.startServer(recordA.get(), false), (QList<quint32>{0, 1, 2, 3}));
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("body ")) >= 4, 20000);
    QCOMPARE(manager.startServer(recordB.get(), false), (QList<quint32>{4, 5, 6, 7}));

    QElapsedTimer clock;
    clock.start();
    manager.slotStopThreads({0, 1, 2, 3}, 1);
    QTRY_VERIFY_WITH_TIMEOUT(log.stopped.size() == 1, 20000);
    qInfo("four connections in the middle of bodies stopped in %lld ms", clock.elapsed());
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == list.size(), 60000);

    for (const TestArticle &article : list)
        QCOMPARE(log.downloads.value(article.messageId()), 1);
    QCOMPARE(log.count(QStringLiteral("exception")), 0);
    QCOMPARE(log.count(QStringLiteral("missing")), 0);
    QVERIFY(log.badFiles.isEmpty());
    QCOMPARE(inProgressCount(manager), 0);
}

// Two requests naming the same connections are both answered, each once, when the last of them
// has ended; a request naming no running connection is answered at once.
void tst_DownloadNzbManagerConnections::stopRequestsAreEachAnsweredOnce()
{
    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    startBoth(manager, true);
    manager.slotStopThreads({4, 5}, 10);
    manager.slotStopThreads({5, 4, 6, 7, 6}, 11);
    manager.slotStopThreads({42}, 12);
    QCOMPARE(log.stopped, (QList<QPair<QList<quint32>, int>>{{{42}, 12}}));
    QTRY_VERIFY_WITH_TIMEOUT(log.stopped.size() == 3, 20000);
    QTest::qWait(200);
    QCOMPARE(log.stopped.size(), 3);
    QCOMPARE(log.stopped.at(1), qMakePair(QList<quint32>{4, 5}, 10));
    QCOMPARE(log.stopped.at(2), qMakePair(QList<quint32>{5, 4, 6, 7, 6}, 11));
    QCOMPARE(threadIdsOf(manager), (QList<quint32>{0, 1, 2, 3}));
    QCOMPARE(retryQueue(manager, 2), QString());
    QVERIFY(manager.listStopRequestsPending.isEmpty() && manager.listStopRequests.isEmpty());
}

// A program whose four connections all wait in stalled bodies (two-minute time-out) exits with
// code 0 within seconds: shutdown cuts the bodies short instead of waiting out the time-out,
// and no thread is left behind.
void tst_DownloadNzbManagerConnections::programExitsWithConnectionsInBodies()
{
    QProcess program;
    program.start(qEnvironmentVariable("TQ_BIN_DIR") + QStringLiteral("/tq_connections_exit"), {folder()});
    QVERIFY2(program.waitForFinished(100000), "the program did not end before the socket time-out");
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QVERIFY2(program.exitCode() == 0, qPrintable(out + err));
    QVERIFY2(out.contains(QLatin1String("bodies-under-way: 4\n")), qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("threads-left: 0 (")), qPrintable(out));
    QVERIFY2(!err.contains(QLatin1String("QThread")), qPrintable(err));
    const QRegularExpressionMatch shutdown = QRegularExpression(QStringLiteral("shutdown-ms: (\\d+)")).match(out);
    QVERIFY2(shutdown.hasMatch(), qPrintable(out));
    // Well below the two-minute time-out the bodies would otherwise wait for.
    QVERIFY2(shutdown.captured(1).toInt() < 10000, qPrintable(out));
    qInfo("%s", qPrintable(out.trimmed().replace(QLatin1Char('\n'), QLatin1String("; "))));
}

void tst_DownloadNzbManagerConnections::endlessRepliesLeaveWorkToTheOtherServer_data()
{
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<QString>("error");
    const QString longLine = QStringLiteral("Error: reply line longer than 65536 bytes");
    Faults f;
    f.greeting = NntpTestServer::Greeting::Endless;
    QTest::newRow("greeting without line feed") << f << longLine;
    f = Faults();
    f.helpText = NntpTestServer::HelpText::EndlessLine;
    QTest::newRow("HELP line without line feed") << f << longLine;
    f = Faults();
    f.helpText = NntpTestServer::HelpText::EndlessLines;
    QTest::newRow("HELP text without end") << f << QStringLiteral("Error: reply text longer than 1048576 bytes");
}

// A server whose greeting or HELP reply never ends is a server that cannot be opened: each of its
// connections reports it (and waits before the next try), takes little memory meanwhile, and the
// other server downloads everything.
void tst_DownloadNzbManagerConnections::endlessRepliesLeaveWorkToTheOtherServer()
{
    QFETCH(Faults, faults);
    QFETCH(QString, error);
    serverB.setDefaultConnectionFaults(faults);
    // A is slow enough for B's connections to try their server while work is left.
    Faults slowA;
    slowA.throttleBytesPerSecond = 2000000;
    serverA.setDefaultConnectionFaults(slowA);
    QVERIFY(ProcessMemory::resetPeak());

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    ConnectionLog log(manager);
    const QList<TestArticle> list = articles(40, 50000, 300);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("endless"), {list}));
    startBoth(manager);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == list.size(), 60000);

    QCOMPARE(serverEvents(serverB, QStringLiteral("BODY")), 0);
    for (quint32 id = 4; id <= 7; ++id) {
        const QStringList reports = log.matching(QStringLiteral("connect-error %1 ").arg(id));
        QVERIFY2(!reports.isEmpty(), qPrintable(log.entries.join(QLatin1Char('|'))));
        QCOMPARE(reports.first(), QStringLiteral("connect-error %1 %2").arg(id).arg(error));
    }
    QCOMPARE(log.count(QStringLiteral("missing")), 0);
    QCOMPARE(log.count(QStringLiteral("exception")), 0);
    const qint64 peak = ProcessMemory::peakBytes();
    QVERIFY2(peak < 256 * 1024 * 1024, qPrintable(QStringLiteral("peak memory %1 bytes").arg(peak)));
}

// Eight connections receive bodies without end, of articles that the NZB announces at 300 MB
// each: the bodies together stay within the memory that the process gives article bodies (the
// program stays below 512 MB), and each fails with its error instead of taking more.
void tst_DownloadNzbManagerConnections::endlessBodiesShareOneMemoryBudget()
{
    recordA = serverRecord(1, QStringLiteral("A"), serverA, 8);
    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    QList<TestArticle> list;
    for (quint32 seed = 500; seed < 508; ++seed)
        list.append(TestArticle{300000000, seed, Fault::Endless});
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("huge"), {list}));
    QVERIFY(ProcessMemory::resetPeak());
    manager.startServer(recordA.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("exception")) >= 8, 120000);
    manager.stopAllThreads();
    const qint64 peak = ProcessMemory::peakBytes();

    const QString overBudget = QStringLiteral("Error : article bodies would take more than 268435456 bytes of memory");
    for (const QString &entry : log.matching(QStringLiteral("exception")))
        QVERIFY2(entry.endsWith(overBudget), qPrintable(entry));
    QVERIFY2(peak < 512 * 1024 * 1024, qPrintable(QStringLiteral("peak memory %1 bytes").arg(peak)));
    qInfo("%d bodies failed; peak memory of the process %lld MB", log.count(QStringLiteral("exception")), peak >> 20);
}

QTEST_GUILESS_MAIN(tst_DownloadNzbManagerConnections)
#include "tst_DownloadNzbManagerConnections.moc"
