// The whole program with two news servers, the second of which refuses log-ins: a split file
// posted without PAR2 files, three of whose articles the first server has not got. Those three
// can come only from the second server; the set is whole only with them.
//
// The program runs with its own waits (a connection refused waits 5 s before it tries again, the
// wait doubling up to 60 s).
#include "config/AppConfiguration.h"
#include "model/NntpServer.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"
#include "../engine/SegmentBodyWriter.h"
#include "NewsPostingFixture.h"
#include "../support/NntpTestServer.h"
#include "../support/ProgramRunner.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 64 * 1024;
constexpr int kWaitMs = 300000;
// How long the program waits for a server the user keeps stopped, counted while another server
// can download.
constexpr qint64 kStoppedServerWaitMs = 600000;

const QString kName = QStringLiteral("split");
const QString kSuccess = QStringLiteral("NZB split has been successfully downloaded");
const QString kWithErrors = QStringLiteral("NZB split has been downloaded with error(s)");

} // namespace

class tst_ProgramServerRefusals : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void articlesComeFromAServerThatRefusedItsFirstLogIns_data();
    void articlesComeFromAServerThatRefusedItsFirstLogIns();
    void nzbEndsBesideAServerThatRefusesEveryLogIn();
    void articlesWaitForAServerStoppedAcrossStarts();
    void stoppedServerWaitGoesOnAcrossStarts();

private:
    // Posts the split set to both servers, takes three of its articles from the first, and
    // configures the program with both (the second with a login); the NZB file's path.
    QString postAndConfigure();
    // The configuration of both servers, the second started or stopped.
    bool configure(bool secondStarted);
    // How many times the log says that the first server has not got each of the three articles
    // (the least of the three).
    int answersOfTheFirst() const;
    // The NZB's end as the log tells it, within kWaitMs: the end's line, or empty.
    QString waitForTheEnd();
    // How long the program has waited for the stopped second server, as its byte-count file
    // keeps it after the count; -1 when the file keeps none.
    qint64 waitedForTheSecond() const;
    // Writes that wait into the second server's byte-count file, as earlier runs leave it.
    bool setWaitedForTheSecond(qint64 waitedMs) const;
    QString histoFileOfTheSecond() const;

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<NntpTestServer> backup;
    std::unique_ptr<ProgramRunner> runner;
    QByteArray whole;
    QStringList notOnTheFirst;
    QString destination;
};

void tst_ProgramServerRefusals::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    news = std::make_unique<NntpTestServer>();
    QVERIFY2(news->start(), qPrintable(news->errorString()));
    backup = std::make_unique<NntpTestServer>();
    QVERIFY2(backup->start(), qPrintable(backup->errorString()));
    backup->setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    runner = std::make_unique<ProgramRunner>(home->path());
    whole = SegmentBodyWriter::randomBytes(9 * kPartSize + 777, 41);
    destination = home->path() + QStringLiteral("/Destination");
}

void tst_ProgramServerRefusals::cleanup()
{
    runner.reset();
    backup.reset();
    news.reset();
    home.reset();
}

QString tst_ProgramServerRefusals::postAndConfigure()
{
    const QList<Posted> pieces = NewsPostingFixture::splitSet(QStringLiteral("data.bin"), whole, 3);
    NewsPostingFixture::post(*backup, home->path(), kName, pieces, kPartSize);
    const QString nzb = NewsPostingFixture::post(*news, home->path(), kName, pieces, kPartSize);
    // The second article of each piece.
    notOnTheFirst.clear();
    for (int piece = 0; piece < pieces.size(); ++piece) {
        notOnTheFirst << QStringLiteral("%1.%2.2@test").arg(kName).arg(piece);
        news->addArticle(notOnTheFirst.last(), QByteArray(), -1, NntpTestArticle::Fault::Missing);
    }
    return configure(true) ? nzb : QString();
}

bool tst_ProgramServerRefusals::configure(bool secondStarted)
{
    NntpServer *second = ProgramRunner::newsServer(backup->port());
    second->iId = 2;
    second->strNickname = QStringLiteral("backup");
    second->strLogin = QStringLiteral("reader");
    second->strPassword = QStringLiteral("secret");
    second->bStarted = secondStarted;
    return runner->configure({ProgramRunner::newsServer(news->port()), second}, [this](AppConfiguration &config) {
        config.destinationFolder = destination;
        config.autoUnsplit = true;
    });
}

int tst_ProgramServerRefusals::answersOfTheFirst() const
{
    const QString log = runner->logText();
    int fewest = -1;
    for (const QString &id : notOnTheFirst) {
        const int answers = log.count(QStringLiteral("Segment is missing on server: ") + id);
        fewest = fewest < 0 ? answers : qMin(fewest, answers);
    }
    return fewest;
}

QString tst_ProgramServerRefusals::waitForTheEnd()
{
    QString end;
    runner->waitFor(
        [this, &end] {
            const QString log = runner->logText();
            for (const QString &line : {kSuccess, kWithErrors}) {
                if (log.contains(line))
                    end = line;
            }
            return !end.isEmpty();
        },
        kWaitMs);
    return end;
}

QString tst_ProgramServerRefusals::histoFileOfTheSecond() const
{
    return runner->dataFolder() + QStringLiteral("/Servers/Histo/Server_2");
}

qint64 tst_ProgramServerRefusals::waitedForTheSecond() const
{
    const QByteArray bytes = readFile(histoFileOfTheSecond());
    QDataStream stream(bytes);
    stream.setVersion(12);
    NntpServerHistoNbBytes count;
    qint64 waited = -1;
    stream >> count >> waited;
    return stream.status() == QDataStream::Ok ? waited : -1;
}

bool tst_ProgramServerRefusals::setWaitedForTheSecond(qint64 waitedMs) const
{
    // The byte count stays as the last run wrote it.
    NntpServerHistoNbBytes count;
    QDataStream before(readFile(histoFileOfTheSecond()));
    before.setVersion(12);
    before >> count;
    if (before.status() != QDataStream::Ok)
        return false;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(12);
    stream << count << waitedMs;
    QFile file(histoFileOfTheSecond());
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void tst_ProgramServerRefusals::articlesComeFromAServerThatRefusedItsFirstLogIns_data()
{
    QTest::addColumn<QByteArray>("refusal");
    QTest::newRow("502 too many connections") << QByteArray("502 too many connections");
    QTest::newRow("481 authentication failed") << QByteArray("481 authentication failed");
}

// The second server's connections (two) have their first log-ins refused, as a provider does whose
// connections another downloader of the user's holds a moment; their next attempts get in. The
// three articles wait for them, come from that server, and the set is joined whole.
void tst_ProgramServerRefusals::articlesComeFromAServerThatRefusedItsFirstLogIns()
{
    QFETCH(QByteArray, refusal);
    const QString nzb = postAndConfigure();
    QVERIFY(!nzb.isEmpty());
    NntpTestServer::ConnectionFaults refusing;
    refusing.passReply = refusal;
    backup->queueConnectionFaults(refusing);
    backup->queueConnectionFaults(refusing);

    QVERIFY(runner->start({nzb}));
    const QString end = waitForTheEnd();
    QCOMPARE(runner->stop(SIGTERM), 0);
    const QString log = runner->logText();
    QVERIFY2(end == kSuccess, qPrintable(log.right(6000)));
    QCOMPARE(sha256(readFile(destination + QStringLiteral("/split/data.bin"))), sha256(whole));
    for (const QString &id : qAsConst(notOnTheFirst))
        QCOMPARE(backup->commands().filter(QStringLiteral("BODY <%1>").arg(id)).size(), 1);
    QVERIFY2(!log.contains(QStringLiteral(") is missing")), qPrintable(log.right(6000)));
}

// The second server refuses every log-in (a wrong password): the three articles are not waited
// for without end. Once its connections have been refused through their waits up to their cap,
// the articles count as missing, and the NZB ends, with an error, the pieces kept unjoined.
void tst_ProgramServerRefusals::nzbEndsBesideAServerThatRefusesEveryLogIn()
{
    const QString nzb = postAndConfigure();
    QVERIFY(!nzb.isEmpty());
    NntpTestServer::ConnectionFaults refusing;
    refusing.refuseLogin = true;
    backup->setDefaultConnectionFaults(refusing);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(runner->start({nzb}));
    const QString end = waitForTheEnd();
    qInfo("the NZB ended %lld s after the start", clock.elapsed() / 1000);
    QCOMPARE(runner->stop(SIGTERM), 0);
    const QString log = runner->logText();
    QVERIFY2(end == kWithErrors, qPrintable(log.right(6000)));
    QVERIFY(backup->commands().filter(QStringLiteral("BODY")).isEmpty());
    // Each connection of the second server was refused up to the cap of its wait before.
    QVERIFY2(log.contains(QStringLiteral("failed 5 times in a row; trying again every 60 s")), qPrintable(log.right(6000)));
    for (const QString &id : qAsConst(notOnTheFirst))
        QVERIFY2(log.contains(QStringLiteral("Segment %1 (Number 2 of NZB").arg(id)), qPrintable(id));
    QVERIFY(!QFile::exists(destination + QStringLiteral("/split/data.bin")));
}

// The second server is stopped, as the user left it in an earlier run (to mend its password,
// say): the three articles that the first server has not got wait for it, through the first's
// answer, an end of the program and a start where it is still stopped and the first is asked
// again. The program started once more with the second server started, they come from it, and
// the set is joined whole.
void tst_ProgramServerRefusals::articlesWaitForAServerStoppedAcrossStarts()
{
    const QString nzb = postAndConfigure();
    QVERIFY(!nzb.isEmpty());
    QVERIFY(configure(false));
    for (int run = 1; run <= 2; ++run) {
        QVERIFY(runner->start(run == 1 ? QStringList{nzb} : QStringList()));
        QVERIFY2(runner->waitFor([this, run] { return answersOfTheFirst() == run; }, kWaitMs),
                 qPrintable(runner->logText().right(6000)));
        QCOMPARE(runner->stop(SIGTERM), 0);
        const QString log = runner->logText();
        for (const QString &id : qAsConst(notOnTheFirst))
            QVERIFY2(!log.contains(QStringLiteral("Segment %1 (Number 2 of NZB").arg(id)), qPrintable(log.right(6000)));
        const auto saved = runner->savedQueue();
        QCOMPARE(int(saved.size()), 1);
        int waiting = 0;
        for (const NzbFile *file : saved.front()->getFiles()) {
            for (const NzbSegment *segment : file->getSegments()) {
                if (notOnTheFirst.contains(segment->getMessageId()))
                    waiting += segment->isMissing() || segment->bDownloaded ? 0 : 1;
            }
        }
        QCOMPARE(waiting, notOnTheFirst.size());
        QVERIFY(backup->commands().filter(QStringLiteral("BODY")).isEmpty());
    }

    QVERIFY(configure(true));
    QVERIFY(runner->start());
    const QString end = waitForTheEnd();
    QCOMPARE(runner->stop(SIGTERM), 0);
    QVERIFY2(end == kSuccess, qPrintable(runner->logText().right(6000)));
    QCOMPARE(sha256(readFile(destination + QStringLiteral("/split/data.bin"))), sha256(whole));
    for (const QString &id : qAsConst(notOnTheFirst))
        QCOMPARE(backup->commands().filter(QStringLiteral("BODY <%1>").arg(id)).size(), 1);
}

// The second server is stopped, as the user left it, through runs each far shorter than its wait
// (10 minutes, counted while another server can download). The wait goes on from run to run: the
// first run keeps its part of it in the second server's byte-count file, and its log says what
// the three articles wait for and how to go on. With all but the last second of the wait counted
// by the runs before, the next run waits that second, gives the articles up, and the NZB ends,
// with an error, the pieces kept unjoined; the file keeps the wait as over.
void tst_ProgramServerRefusals::stoppedServerWaitGoesOnAcrossStarts()
{
    const QString nzb = postAndConfigure();
    QVERIFY(!nzb.isEmpty());
    QVERIFY(configure(false));
    QVERIFY(runner->start({nzb}));
    QVERIFY2(runner->waitFor([this] { return answersOfTheFirst() == 1; }, kWaitMs),
             qPrintable(runner->logText().right(6000)));
    QCOMPARE(runner->stop(SIGTERM), 0);
    const qint64 waitedInTheFirstRun = waitedForTheSecond();
    const QString firstLog = runner->logText();
    for (const QString &id : qAsConst(notOnTheFirst))
        QVERIFY2(!firstLog.contains(QStringLiteral("Segment %1 (Number 2 of NZB").arg(id)), qPrintable(firstLog.right(6000)));

    // As if runs between had counted all but the last second.
    QVERIFY(setWaitedForTheSecond(kStoppedServerWaitMs - 1000));
    QVERIFY(runner->start());
    const QString end = waitForTheEnd();
    QCOMPARE(runner->stop(SIGTERM), 0);
    QVERIFY2(end == kWithErrors, qPrintable(runner->logText().right(6000)));
    QVERIFY(backup->commands().filter(QStringLiteral("BODY")).isEmpty());
    QVERIFY(!QFile::exists(destination + QStringLiteral("/split/data.bin")));
    QVERIFY2(waitedInTheFirstRun > 0, qPrintable(QString::number(waitedInTheFirstRun)));
    // Told as the first of them comes to wait.
    const QRegularExpression told(QStringLiteral("Server backup is stopped, and articles that the other servers have not "
                                                 "got wait for it \\([123]\\): start it to have them fetched"));
    QVERIFY2(firstLog.contains(told), qPrintable(firstLog.right(6000)));
    const QString log = runner->logText();
    for (const QString &id : qAsConst(notOnTheFirst))
        QVERIFY2(log.contains(QStringLiteral("Segment %1 (Number 2 of NZB").arg(id)), qPrintable(id));
    QVERIFY2(waitedForTheSecond() >= kStoppedServerWaitMs, qPrintable(QString::number(waitedForTheSecond())));
}

QTEST_GUILESS_MAIN(tst_ProgramServerRefusals)
#include "tst_ProgramServerRefusals.moc"
