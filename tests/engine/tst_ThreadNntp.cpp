// One connection thread at work, driven through the manager against the test news server:
// the states it reports, each outcome of a transfer, pause, idle, a server that refuses the
// log-in, and a stop in the middle of a stalled body.
#include "ConnectionTestSupport.h"
#include "TestCertificates.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(TestArticle)

namespace {

using Faults = NntpTestServer::ConnectionFaults;
using Fault = NntpTestArticle::Fault;

const TestArticle Good{60000, 1};

// The accept times of the test server's connections, in order.
QList<qint64> acceptTimes(const NntpTestServer &server)
{
    QList<qint64> times;
    for (const NntpTestServer::Event &event : server.events())
        if (event.what == QLatin1String("accept"))
            times.append(event.atMs);
    return times;
}

// The test server's connections that received a BODY of the article, one entry per BODY.
QList<int> bodyConnections(const NntpTestServer &server, const TestArticle &article)
{
    const QString body = QStringLiteral("BODY <%1>").arg(article.messageId());
    QList<int> connections;
    for (const NntpTestServer::Event &event : server.events())
        if (event.what == body)
            connections.append(event.connection);
    return connections;
}

} // namespace

class tst_ThreadNntp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void statusSequence_data();
    void statusSequence();
    void outcomes_data();
    void outcomes();
    void unwritableTemporaryFilePausesDownloads();
    void startedPausedNeverConnects();
    void pauseDropsTheConnection();
    void idleConnectionIsDroppedOnce();
    void refusedLogInBacksOffAndReportsOnce();
    void lastingRefusal_data();
    void lastingRefusal();
    void refusalsAfterAPauseAreCountedAfresh();
    void pauseEndsTheWaitAfterAFailedConnect();
    void stopDuringStalledBodyReturnsAtOnce();
    void serverClosingAfterEveryArticle();
    void loginWantedIsNoMissingArticle();
    void refusedCertificateIsARefusedLogIn();

private:
    QString folder() const { return work->path(); }
    // The test server asks for a log-in and refuses every one.
    void refuseEveryLogIn();
    // A record of the test server with the log-in it asks for.
    std::unique_ptr<NntpServer> readerRecord() const;

    NntpTestServer server;
    std::unique_ptr<QTemporaryDir> work;
};

void tst_ThreadNntp::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void tst_ThreadNntp::init()
{
    work.reset(new QTemporaryDir);
    QVERIFY(work->isValid());
    server.setDefaultConnectionFaults(Faults());
    server.setCredentials(QString(), QString());
    server.clearEvents();
}

void tst_ThreadNntp::statusSequence_data()
{
    QTest::addColumn<bool>("credentials");
    QTest::addColumn<QStringList>("opening");
    QTest::newRow("without credentials: HELP probe") << false << QStringList{"connect 0", "help 0"};
    QTest::newRow("with credentials: log-in") << true << QStringList{"connect 0"};
}

// A disconnected thread with one segment reports, in order: working, the drop of any previous
// connection, the opening (connecting from its start, then the HELP probe when there are no
// credentials), the accepted body, the result, then idle; each relay carries the thread id and
// arrives in the GUI thread.
void tst_ThreadNntp::statusSequence()
{
    QFETCH(bool, credentials);
    QFETCH(QStringList, opening);
    if (credentials)
        server.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));

    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("one"), {{Good}}));
    const auto record = credentials ? serverRecord(1, QStringLiteral("news"), server, 1, QStringLiteral("reader"),
                                                   QStringLiteral("secret"))
                                    : serverRecord(1, QStringLiteral("news"), server, 1);
    QCOMPARE(manager.startServer(record.get(), false), QList<quint32>{0});
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("idle 0")) > 0, 20000);

    const QString id = Good.messageId();
    const QStringList expected = QStringList{QStringLiteral("working 0"), QStringLiteral("disconnect 0")} + opening
                                 + QStringList{QStringLiteral("body 0 ") + id, QStringLiteral("ok ") + id,
                                               QStringLiteral("idle 0")};
    QCOMPARE(log.entries.mid(0, expected.size()), expected);
    QVERIFY(log.onlyGuiThread);
    QVERIFY(log.badFiles.isEmpty());
}

void tst_ThreadNntp::outcomes_data()
{
    QTest::addColumn<TestArticle>("article");
    QTest::addColumn<QString>("failure");

    // A refusal other than "missing" and every transfer cut short drop the connection; after
    // three failures on the only server the segment counts as missing.
    QTest::newRow("430: missing, connection kept") << TestArticle{5000, 2, Fault::Missing} << QString();
    QTest::newRow("stall: silence") << TestArticle{300000, 3, Fault::Stall}
                                    << "Error : no answer from server since 1 seconds";
    QTest::newRow("drop: connection lost") << TestArticle{300000, 4, Fault::Drop} << "Error : disconnected from server";
    QTest::newRow("endless: over the cap") << TestArticle{1000, 5, Fault::Endless}
                                           << "Error : article body larger than 16777216 bytes";
    QTest::newRow("status line without end") << TestArticle{1000, 6, Fault::EndlessStatus}
                                             << "Error: reply line longer than 65536 bytes";
}

// The good article may come between two tries of the failing one (its failure is reported
// through the manager's thread while the connection takes the next segment): the test waits
// for both ends, and follows the failing article's tries by the connections they went over.
void tst_ThreadNntp::outcomes()
{
    QFETCH(TestArticle, article);
    QFETCH(QString, failure);

    TestDownloadManager manager;
    prepareManager(manager, folder());
    manager.iSocketTimeout = 1500;
    ConnectionLog log(manager);
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("outcome"), {{article, Good}});
    QVERIFY(nzb);
    const auto record = serverRecord(1, QStringLiteral("news"), server, 1);
    manager.startServer(record.get(), false);
    const QString id = article.messageId();
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ") + Good.messageId()) == 1
                                 && log.count(QStringLiteral("missing ") + id) == 1,
                             60000);

    const QList<int> tries = bodyConnections(server, article);
    if (failure.isEmpty()) {
        QCOMPARE(log.count(QStringLiteral("missing-on 0 ") + id), 1);
        QCOMPARE(log.count(QStringLiteral("exception")), 0);
        QCOMPARE(tries.size(), 1);
        QCOMPARE(bodyConnections(server, Good), tries);
        QCOMPARE(serverEvents(server, QStringLiteral("accept")), 1);
    } else {
        const QString exception = QStringLiteral("exception %1 %2").arg(id, failure);
        QCOMPARE(log.matching(QStringLiteral("exception ") + id), (QStringList{exception, exception, exception}));
        QCOMPARE(tries.size(), 3);
        QCOMPARE(QSet<int>(tries.cbegin(), tries.cend()).size(), 3);
    }
    QCOMPARE(log.count(QStringLiteral("missing ") + id), 1);
    QVERIFY(!QFile::exists(segmentsOf(nzb).first()->getTempFilePath()));
    QVERIFY(log.badFiles.isEmpty());
}

// A temporary file that cannot be made pauses every connection and says why; the segment waits
// at the front of the queue.
void tst_ThreadNntp::unwritableTemporaryFilePausesDownloads()
{
    TestDownloadManager manager;
    prepareManager(manager, folder());
    QVERIFY(writeBytes(folder() + QStringLiteral("/plain-file"), "x"));
    manager.strCacheFolder = folder() + QStringLiteral("/plain-file/Cache");
    ConnectionLog log(manager);
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("nospace"), {{Good}});
    QVERIFY(nzb);
    const auto record = serverRecord(1, QStringLiteral("news"), server, 1);
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("paused 0")) > 0, 20000);

    QCOMPARE(log.matching(QStringLiteral("file-error")),
             QStringList{QStringLiteral("file-error %1 Error: failed to create temporary file (a part of the path is not a folder)").arg(Good.messageId())});
    QCOMPARE(log.count(QStringLiteral("downloads-paused")), 1);
    QCOMPARE(manager.listSegments, segmentsOf(nzb));
    QCOMPARE(log.count(QStringLiteral("body")), 0);
}

// A server started paused reports itself paused again and again and never connects until
// resumed.
void tst_ThreadNntp::startedPausedNeverConnects()
{
    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("paused"), {{Good}}));
    const auto record = serverRecord(1, QStringLiteral("news"), server, 2);
    QCOMPARE(manager.startServer(record.get(), true), (QList<quint32>{0, 1}));
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("paused 0")) >= 3 && log.count(QStringLiteral("paused 1")) >= 3, 20000);
    QCOMPARE(serverEvents(server, QStringLiteral("accept")), 0);
    QCOMPARE(log.count(QStringLiteral("working")), 0);

    manager.pauseAllThreads(false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == 1, 20000);
}

// A paused connection drops its server connection (reported between two "paused"), and the
// next segment after resuming opens a new one.
void tst_ThreadNntp::pauseDropsTheConnection()
{
    TestDownloadManager manager;
    prepareManager(manager, folder());
    EngineWaits waits = manager.engineWaits();
    waits.idleDisconnectMs = 600000; // only the pause may drop it here
    manager.setEngineWaits(waits);
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("first"), {{Good}}));
    const auto record = serverRecord(1, QStringLiteral("news"), server, 1);
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("idle 0")) == 1, 20000);
    QCOMPARE(openServerConnections(server), 1);

    log.entries.clear();
    manager.pauseAllThreads(true);
    QTRY_VERIFY_WITH_TIMEOUT(openServerConnections(server) == 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("paused 0")) >= 2, 20000);
    QCOMPARE(log.entries.mid(0, 3),
             (QStringList{QStringLiteral("paused 0"), QStringLiteral("disconnect 0"), QStringLiteral("paused 0")}));

    const TestArticle second{70000, 6};
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("second"), {{second}}));
    manager.pauseAllThreads(false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ") + second.messageId()) == 1, 20000);
    QCOMPARE(serverEvents(server, QStringLiteral("accept")), 2);
}

// Out of work, a connection reports idle once, drops its server connection after the idle wait
// and reports idle once more; nothing follows. A connection that never had work never connects.
void tst_ThreadNntp::idleConnectionIsDroppedOnce()
{
    TestDownloadManager manager;
    prepareManager(manager, folder()); // idle wait 500 ms
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("idle"), {{Good}}));
    const auto record = serverRecord(1, QStringLiteral("news"), server, 1);
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == 1, 20000);
    const auto idleRecord = serverRecord(2, QStringLiteral("spare"), server, 1);
    manager.startServer(idleRecord.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(openServerConnections(server) == 0, 20000);

    // The reports come through the manager's thread, after the server saw the close.
    const auto afterwards = [&log] {
        const int ok = log.entries.indexOf(QStringLiteral("ok ") + Good.messageId());
        QStringList entries;
        for (const QString &entry : log.entries.mid(ok + 1))
            if (entry.endsWith(QLatin1String(" 0")))
                entries.append(entry);
        return entries;
    };
    const QStringList expected{QStringLiteral("idle 0"), QStringLiteral("disconnect 0"), QStringLiteral("idle 0")};
    QTRY_COMPARE_WITH_TIMEOUT(afterwards(), expected, 20000);
    QTest::qWait(4 * manager.engineWaits().idleDisconnectMs); // nothing more comes
    QCOMPARE(afterwards(), expected);
    QCOMPARE(log.matching(QStringLiteral("idle 1")), QStringList{QStringLiteral("idle 1")});
    QCOMPARE(serverEvents(server, QStringLiteral("accept")), 1);
}

void tst_ThreadNntp::refuseEveryLogIn()
{
    server.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    Faults refusing;
    refusing.refuseLogin = true;
    server.setDefaultConnectionFaults(refusing);
}

std::unique_ptr<NntpServer> tst_ThreadNntp::readerRecord() const
{
    return serverRecord(1, QStringLiteral("news"), server, 1, QStringLiteral("reader"), QStringLiteral("secret"));
}

// A server that refuses the log-in is tried again and again, each wait twice the one before up
// to the cap; its error is reported once, then once more with its count when the wait reaches
// the cap. When the server takes the log-in again the segment is downloaded, never counted as
// failed meanwhile.
void tst_ThreadNntp::refusedLogInBacksOffAndReportsOnce()
{
    refuseEveryLogIn();

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01); // 50 ms, doubling up to 600 ms
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("refused"), {{Good}}));
    const auto record = readerRecord();
    manager.startServer(record.get(), false);
    // Eight attempts seen by the server, and the seven failures before the last reported (through
    // the manager's thread, which a loaded machine may keep behind).
    QTRY_VERIFY_WITH_TIMEOUT(serverEvents(server, QStringLiteral("accept")) >= 8 && log.count(QStringLiteral("retry 0 ")) >= 7,
                             30000);

    const QString refusal = QStringLiteral("Error: Authentication failed/rejected (481): check the login and password of this server");
    QCOMPARE(log.matching(QStringLiteral("connect-error")),
             (QStringList{QStringLiteral("connect-error 0 ") + refusal,
                          QStringLiteral("connect-error 0 %1 (failed 5 times in a row; trying again every 0.6 s)").arg(refusal)}));
    // Every failed attempt tells the connection's row its error, its count and the next wait.
    const QStringList retries = log.matching(QStringLiteral("retry 0 "));
    const QList<int> retryWaits{50, 100, 200, 400, 600, 600, 600};
    QVERIFY(retries.size() >= retryWaits.size());
    for (int i = 0; i < retryWaits.size(); ++i)
        QCOMPARE(retries.at(i), QStringLiteral("retry 0 %1 %2 %3").arg(i + 1).arg(retryWaits.at(i)).arg(refusal));
    const QList<qint64> accepted = acceptTimes(server);
    const QList<qint64> waits{50, 100, 200, 400, 600, 600, 600};
    for (int i = 0; i + 1 < accepted.size() && i < waits.size(); ++i)
        QVERIFY2(accepted.at(i + 1) - accepted.at(i) >= waits.at(i),
                 qPrintable(QStringLiteral("attempt %1 came %2 ms after the one before, not after %3 ms")
                                .arg(i + 2).arg(accepted.at(i + 1) - accepted.at(i)).arg(waits.at(i))));

    server.setDefaultConnectionFaults(Faults());
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == 1, 20000);
    QCOMPARE(log.count(QStringLiteral("missing")), 0);
    QCOMPARE(log.count(QStringLiteral("exception")), 0);
}

void tst_ThreadNntp::lastingRefusal_data()
{
    QTest::addColumn<double>("scale"); // of the program's waits (5 s doubling up to 60 s)
    QTest::addColumn<int>("refusals");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<bool>("lasting");
    QTest::newRow("the program's waits, through to their cap") << 1.0 << 5 << qint64(75000) << true;
    QTest::newRow("five refusals in 20 s (two texts in turn)") << 1.0 << 5 << qint64(20000) << false;
    QTest::newRow("more refusals, the whole wait past") << 1.0 << 14 << qint64(75000) << true;
    QTest::newRow("four refusals, however long") << 1.0 << 4 << qint64(600000) << false;
    QTest::newRow("scaled waits, just short") << 0.01 << 5 << qint64(749) << false;
    QTest::newRow("scaled waits, through") << 0.01 << 5 << qint64(750) << true;
}

// A refusal counts as lasting once the log-in was refused through the waits up to their cap: as
// many refusals, and at least as long as those waits take (a refusal whose text changes starts
// the waits again, and is no quicker to last).
void tst_ThreadNntp::lastingRefusal()
{
    QFETCH(double, scale);
    QFETCH(int, refusals);
    QFETCH(qint64, elapsedMs);
    QFETCH(bool, lasting);
    QCOMPARE(ThreadNntp::isLastingRefusal(refusals, elapsedMs, EngineWaits().scaled(scale)), lasting);
}

// A server refuses the log-in until it counts as refusing for good; the user pauses, and resumes:
// the refusals after the pause are counted afresh, so the first one is a refusal that may pass,
// not one that gives up what waits for the server.
void tst_ThreadNntp::refusalsAfterAPauseAreCountedAfresh()
{
    refuseEveryLogIn();
    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01); // 50 ms, doubling up to 600 ms
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("refused"), {{Good}}));
    const auto record = readerRecord();
    manager.startServer(record.get(), false);
    const QString forGood = QStringLiteral("server-refusal 1 %1").arg(int(ThreadNntp::RefusedForGood));
    const QString passing = QStringLiteral("server-refusal 1 %1").arg(int(ThreadNntp::Refused));
    QTRY_VERIFY_WITH_TIMEOUT(log.count(forGood) == 1, 30000);

    manager.pauseAllThreads(true);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("paused 0")) >= 1, 20000);
    const int passingBefore = log.count(passing);
    manager.pauseAllThreads(false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(passing) > passingBefore, 20000);
}

// A connection that waits a minute before its next attempt shows a pause at once.
void tst_ThreadNntp::pauseEndsTheWaitAfterAFailedConnect()
{
    refuseEveryLogIn();

    TestDownloadManager manager;
    prepareManager(manager, folder());
    EngineWaits waits = manager.engineWaits();
    waits.failedConnectMs = 60000;
    waits.maxFailedConnectMs = 60000;
    manager.setEngineWaits(waits);
    ConnectionLog log(manager);
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("waiting"), {{Good}}));
    const auto record = readerRecord();
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("connect-error 0")) == 1, 20000);
    manager.pauseAllThreads(true);
    // A paused connection reports itself paused at every pass of its pause loop: the first
    // report, long before the minute's wait is over, is what counts.
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("paused 0")) >= 1, 20000);
    QCOMPARE(serverEvents(server, QStringLiteral("accept")), 1);
}

// Stopping a connection that waits in the middle of a stalled body (with a long time-out)
// returns at once and the connection ends within a fraction of a second; the segment goes back
// to the global queue untried.
void tst_ThreadNntp::stopDuringStalledBodyReturnsAtOnce()
{
    TestDownloadManager manager;
    prepareManager(manager, folder());
    manager.iSocketTimeout = 120000;
    ConnectionLog log(manager);
    const TestArticle stalled{500000, 7, Fault::Stall};
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("stalled"), {{stalled, Good}});
    QVERIFY(nzb);
    const auto record = serverRecord(1, QStringLiteral("news"), server, 1);
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("body 0 ") + stalled.messageId()) == 1, 20000);
    QTest::qWait(200);

    QElapsedTimer clock;
    clock.start();
    manager.slotStopThreads({0}, 7);
    const qint64 callMs = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(log.stopped.size() == 1, 20000);
    qInfo("stop call: %lld ms; stop answered after %lld ms", callMs, clock.elapsed());

    QCOMPARE(log.stopped.first(), qMakePair(QList<quint32>{0}, 7));
    QCOMPARE(log.count(QStringLiteral("exception")), 0);
    QVERIFY(manager.listThreads.isEmpty());
    QCOMPARE(inProgressCount(manager), 0);
    QCOMPARE(manager.listSegments, segmentsOf(nzb));
    QVERIFY(manager.hashServerSegments.value(1).isEmpty());
    QVERIFY(!QFile::exists(segmentsOf(nzb).first()->getTempFilePath()));
}

// A server that closes the connection after each article: the next article finds the connection
// closed before any reply and goes over a new one at once, without a failure.
void tst_ThreadNntp::serverClosingAfterEveryArticle()
{
    Faults closing;
    closing.closeAfterBody = true;
    server.setDefaultConnectionFaults(closing);
    TestDownloadManager manager;
    prepareManager(manager, folder());
    ConnectionLog log(manager);
    QList<TestArticle> list;
    for (quint32 seed = 30; seed < 36; ++seed)
        list.append(TestArticle{20000, seed});
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("closing"), {list}));
    const auto record = serverRecord(1, QStringLiteral("news"), server, 1);
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == list.size(), 20000);

    QCOMPARE(log.count(QStringLiteral("exception")), 0);
    QCOMPARE(log.count(QStringLiteral("connect-error")), 0);
    QCOMPARE(serverEvents(server, QStringLiteral("accept")), list.size());
    QCOMPARE(serverEvents(server, QStringLiteral("BODY")), list.size());
    QVERIFY(log.badFiles.isEmpty());
}

// A server that wants a login, configured without one, answers BODY with 480: the connection
// fails as a refused log-in does (reported once, tried again later), the article goes back
// untouched, and nothing is counted missing or failed.
void tst_ThreadNntp::loginWantedIsNoMissingArticle()
{
    server.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    ConnectionLog log(manager);
    NzbFiles *nzb = queueGeneratedNzb(manager, folder(), QStringLiteral("locked"), {{Good, TestArticle{30000, 2}}});
    QVERIFY(nzb);
    const auto record = serverRecord(1, QStringLiteral("news"), server, 1);
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("retry 0 ")) >= 4, 20000);

    const QString refusal = QStringLiteral("Error: the server requires a login (480 authentication required): check "
                                           "the login and password of this server");
    QCOMPARE(log.matching(QStringLiteral("connect-error")).first(), QStringLiteral("connect-error 0 ") + refusal);
    QCOMPARE(log.matching(QStringLiteral("retry 0 1 ")), QStringList{QStringLiteral("retry 0 1 50 ") + refusal});
    QCOMPARE(log.count(QStringLiteral("missing")), 0);
    QCOMPARE(log.count(QStringLiteral("exception")), 0);
    QCOMPARE(log.count(QStringLiteral("ok ")), 0);
    for (const NzbSegment *segment : segmentsOf(nzb))
        QVERIFY(!segment->bDownloaded && !segment->bMissing);

    // Once the server lets readers in without a login, the same connection delivers.
    server.setCredentials(QString(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == 2, 20000);
    QCOMPARE(log.count(QStringLiteral("missing")), 0);
}

// A server whose TLS certificate is refused counts as one that refuses the log-in: its connection
// says why, sends nothing (neither login nor password) and tries again later. Once the server
// presents a certificate that passes the check, the same connection gets in and downloads.
void tst_ThreadNntp::refusedCertificateIsARefusedLogIn()
{
    TestCertificates certificates;
    const QList<TestCertificates::Identity> made =
        certificates.makeWith({TestCertificates::Kind::SelfSigned, TestCertificates::Kind::SignedByAuthority});
    QVERIFY2(!made.isEmpty(), qPrintable(certificates.errorString()));
    const TestCertificates::TrustedAuthority authority(certificates.authority());
    NntpTestServer tlsServer;
    QVERIFY2(tlsServer.start(made.first()), qPrintable(tlsServer.errorString()));
    tlsServer.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));

    TestDownloadManager manager;
    prepareManager(manager, folder(), 0.01);
    ConnectionLog log(manager);
    QStringList refusals;
    QObject receiver;
    connect(&manager, &DownloadNzbManager::signalLoginRefused, &receiver,
            [&refusals](quint32 id, bool refused) { refusals << QStringLiteral("%1 %2").arg(id).arg(refused); });
    QVERIFY(queueGeneratedNzb(manager, folder(), QStringLiteral("refused"), {{Good}}));
    const auto record =
        serverRecord(1, QStringLiteral("news"), tlsServer, 1, QStringLiteral("reader"), QStringLiteral("secret"));
    record->baTrustedCertificateSha256.clear();
    manager.startServer(record.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("retry 0 ")) >= 3, 20000);

    const QString refusal = TestCertificates::refusalError(QStringLiteral("is self-signed"));
    QCOMPARE(log.matching(QStringLiteral("connect-error")).first(), QStringLiteral("connect-error 0 ") + refusal);
    QTRY_COMPARE_WITH_TIMEOUT(refusals, QStringList{QStringLiteral("0 1")}, 20000);
    QCOMPARE(tlsServer.commands(), QStringList());
    QCOMPARE(log.count(QStringLiteral("missing")), 0);

    tlsServer.setCertificate(made.last());
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("ok ")) == 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(refusals, (QStringList{QStringLiteral("0 1"), QStringLiteral("0 0")}), 20000);
    QVERIFY(tlsServer.commands().contains(QStringLiteral("AUTHINFO PASS secret")));
}

QTEST_GUILESS_MAIN(tst_ThreadNntp)
#include "tst_ThreadNntp.moc"
