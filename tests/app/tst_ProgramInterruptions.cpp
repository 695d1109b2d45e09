// The whole program stopped in the middle of a step (kill -9 as in a crash, SIGTERM as at the end
// of the session) and started again in the same home: every file reaches the destination whole
// under its own name, no numbered copy of the program's own making stands beside it, nothing
// unfinished is left behind, and "successfully downloaded" is said only when all that holds.
//
// Where each stop lands is made sure, whatever the machine's load: the program freezes itself in
// the middle of a write into the folder of the step (ProgramRunner::stopAtWrite), the test checks
// that an unfinished file stands there, then ends it.
#include "config/AppConfiguration.h"
#include "config/NzbConfiguration.h"
#include "model/NntpServer.h"
#include "../engine/SegmentBodyWriter.h"
#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "../support/NntpTestServer.h"
#include "../support/ProgramRunner.h"
#include "../support/OtherFileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using Writer = SegmentBodyWriter;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 256 * 1024;
constexpr int kWaitMs = 240000;

const QString kSuccess = QStringLiteral("NZB set has been successfully downloaded");

// Every file under a folder, hidden ones included, by path relative to it, with its size.
using FileSizes = QMap<QString, qint64>;

FileSizes filesUnder(const QString &folder)
{
    FileSizes files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(folder).relativeFilePath(it.filePath()), it.fileInfo().size());
    }
    return files;
}

// A file under the folder that holds some but not all of `size` bytes: a step stopped inside.
bool unfinishedFileUnder(const QString &folder, qint64 size)
{
    const FileSizes files = filesUnder(folder);
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.value() > 0 && file.value() < size)
            return true;
    }
    return false;
}

// A failure message for QVERIFY2, which never frees its text: a QTest::toString copy would leak.
QByteArray listed(const FileSizes &files)
{
    QStringList names;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        names << QStringLiteral("%1 (%2 bytes)").arg(file.key()).arg(file.value());
    return names.join(QStringLiteral(", ")).toLocal8Bit();
}

} // namespace

namespace QTest {
template <>
char *toString(const FileSizes &files)
{
    return qstrdup(listed(files).constData());
}
} // namespace QTest

class tst_ProgramInterruptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void decodingStoppedMidFile();
    void filesThatVanishBeforeTheEnd_data();
    void filesThatVanishBeforeTheEnd();
    void moveToAnotherFileSystemStoppedMidCopy_data();
    void moveToAnotherFileSystemStoppedMidCopy();
    void moveOfARepairedSetKilledBetweenFiles();
    void joinStoppedMidFile_data();
    void joinStoppedMidFile();
    void endRequestedWhileTheStartRestoresARecord();
    void killedWhileAnArticleWaitsForAServerThatRefusesTheLogIn();

private:
    QString post(const QList<Posted> &files);
    bool configure(const QString &destination, bool join = false);
    bool waitForTheEnd(ProgramRunner &program);
    void checkDestination(const QString &destination, const QList<Posted> &files);
    QString downloadFolder() const { return runner->dataFolder() + QStringLiteral("/Download"); }
    int articlesAskedFor() const;

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<ProgramRunner> runner;
    QList<Posted> set;
};

void tst_ProgramInterruptions::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    news = std::make_unique<NntpTestServer>();
    QVERIFY2(news->start(), qPrintable(news->errorString()));
    runner = std::make_unique<ProgramRunner>(home->path());
    // Two files: the large one is the one stopped in the middle.
    set = {{QStringLiteral("big.bin"), Writer::randomBytes(12 * kPartSize + 1234, 11)},
           {QStringLiteral("small.txt"), Writer::randomBytes(3000, 12)}};
}

void tst_ProgramInterruptions::cleanup()
{
    runner.reset();
    news.reset();
    home.reset();
}

// The NZB "set" of yEnc articles on the news server.
QString tst_ProgramInterruptions::post(const QList<Posted> &files)
{
    return NewsPostingFixture::post(*news, home->path(), QStringLiteral("set"), files, kPartSize);
}

bool tst_ProgramInterruptions::configure(const QString &destination, bool join)
{
    return runner->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.destinationFolder = destination;
        if (join)
            config.autoUnsplit = true;
    });
}

// The NZB ends, one way or the other (the restarted program stays up: it is ended here).
bool tst_ProgramInterruptions::waitForTheEnd(ProgramRunner &program)
{
    const bool ended = program.waitFor(
        [&program] {
            const QString log = program.logText();
            return log.contains(kSuccess) || log.contains(QStringLiteral("has been downloaded with error(s)"))
                   || log.contains(QStringLiteral("could not be moved"));
        },
        kWaitMs);
    return program.stop(SIGTERM) == 0 && ended;
}

// Each file once, whole, under its own name; nothing else (no numbered copy, no leftover).
void tst_ProgramInterruptions::checkDestination(const QString &destination, const QList<Posted> &files)
{
    FileSizes expected;
    for (const Posted &file : files)
        expected.insert(QStringLiteral("set/") + file.name, file.data.size());
    QCOMPARE(filesUnder(destination), expected);
    for (const Posted &file : files)
        QCOMPARE(sha256(readFile(destination + QStringLiteral("/set/") + file.name)), sha256(file.data));
    const QString log = runner->logText();
    QVERIFY2(log.contains(kSuccess), qPrintable(log.right(3000)));
    QVERIFY2(!log.contains(QStringLiteral("already in the destination")), qPrintable(log.right(3000)));
}

// kill -9 while big.bin is being decoded (half of it written): the next start decodes it again
// into the same name, and only the whole file reaches the destination.
void tst_ProgramInterruptions::decodingStoppedMidFile()
{
    const QString nzb = post(set);
    QVERIFY(!nzb.isEmpty());
    const QString destination = home->path() + QStringLiteral("/Destination");
    QVERIFY(configure(destination));
    const qint64 big = set.first().data.size();
    const QString lastOfBig = QStringLiteral("set.0.%1@test").arg((big + kPartSize - 1) / kPartSize);
    HeldToolFixture::startFrozenWhileDecoding(*runner, *news, nzb, QStringLiteral("set"), lastOfBig,
                                              downloadFolder() + QLatin1Char('/'), big / 2, kWaitMs);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(unfinishedFileUnder(downloadFolder(), big), listed(filesUnder(downloadFolder())).constData());
    QCOMPARE(runner->stop(SIGKILL), ProgramRunner::kKilled);

    QVERIFY(runner->start());
    QVERIFY2(waitForTheEnd(*runner), qPrintable(runner->logText().right(6000)));
    checkDestination(destination, set);
    QCOMPARE(filesUnder(downloadFolder()), FileSizes());
}

void tst_ProgramInterruptions::filesThatVanishBeforeTheEnd_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::newRow("a decoded file removed") << false;
    QTest::newRow("the download folder removed") << true;
}

// A decoded file goes from the download folder while the NZB still downloads (removed by hand,
// the folder deleted, a drive gone): the NZB does not end as "successfully downloaded" with one
// file of two; it ends with an error that names the file, and the other file is moved as usual.
void tst_ProgramInterruptions::filesThatVanishBeforeTheEnd()
{
    QFETCH(bool, wholeFolder);
    const QList<Posted> files{{QStringLiteral("a.txt"), Writer::randomBytes(5000, 21)},
                              {QStringLiteral("z.bin"), Writer::randomBytes(10 * kPartSize, 22)}};
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = 150000;
    news->setDefaultConnectionFaults(slow);
    const QString nzb = post(files);
    QVERIFY(!nzb.isEmpty());
    const QString destination = home->path() + QStringLiteral("/Destination");
    QVERIFY(configure(destination));
    QVERIFY(runner->start({nzb}));
    QString decoded;
    QVERIFY(runner->waitFor(
        [&] {
            const FileSizes there = filesUnder(downloadFolder());
            for (auto file = there.cbegin(); file != there.cend(); ++file) {
                // Under its real name: not the copy still being written in the hidden folder beside it.
                const bool realName = file.key().endsWith(QLatin1String("/a.txt")) && !file.key().contains(QLatin1String("/."));
                if (realName && file.value() == files.first().data.size())
                    decoded = downloadFolder() + QLatin1Char('/') + file.key();
            }
            return !decoded.isEmpty();
        },
        kWaitMs));
    // The slow server keeps z.bin downloading: the NZB is not at its end yet.
    QVERIFY2(!runner->logText().contains(QStringLiteral("NZB set has been")), qPrintable(runner->logText()));
    QVERIFY2(!filesUnder(downloadFolder()).keys().join(' ').contains(QLatin1String("z.bin")),
             listed(filesUnder(downloadFolder())).constData());
    if (wholeFolder)
        QVERIFY(QDir(QFileInfo(decoded).path()).removeRecursively());
    else
        QVERIFY(QFile::remove(decoded));

    QVERIFY(waitForTheEnd(*runner));
    const QString log = runner->logText();
    QVERIFY2(!log.contains(kSuccess), qPrintable(log.right(3000)));
    QVERIFY2(log.contains(QStringLiteral("NZB set has been downloaded with error(s): "
                                         "1 decoded file(s) gone from the download folder before the end: a.txt")),
             qPrintable(log.right(3000)));
    QCOMPARE(filesUnder(destination), (FileSizes{{QStringLiteral("set/z.bin"), files.last().data.size()}}));
}

void tst_ProgramInterruptions::moveToAnotherFileSystemStoppedMidCopy_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("kill -9") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// The destination is on another file system, so the move copies: the program is stopped with
// half of big.bin copied. Killed, the next start moves the files again; told to end, the
// program finishes the move before it ends. Either way the destination holds each file whole,
// once, under its own name.
void tst_ProgramInterruptions::moveToAnotherFileSystemStoppedMidCopy()
{
    QFETCH(int, signalNumber);
    const OtherFileSystem other(home->path(), home->path() + QStringLiteral("/Destination"));
    if (!other.isValid())
        QSKIP("no other file system for the destination: /dev/shm is missing and a tmpfs cannot be mounted");
    const QString destination = other.path();

    const QString nzb = post(set);
    QVERIFY(!nzb.isEmpty());
    QVERIFY(configure(destination));
    const qint64 big = set.first().data.size();
    runner->stopAtWrite(destination + QLatin1Char('/'), big / 2);
    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitUntilFrozen(kWaitMs));
    QVERIFY2(unfinishedFileUnder(destination, big), listed(filesUnder(destination)).constData());
    if (signalNumber == SIGKILL) {
        QCOMPARE(runner->stop(SIGKILL), ProgramRunner::kKilled);
        QVERIFY(runner->start());
        QVERIFY(waitForTheEnd(*runner));
    } else {
        // The end of the session: the exit waits for the move it interrupts.
        QCOMPARE(runner->stop(SIGTERM, kWaitMs), 0);
    }
    checkDestination(destination, set);
    QCOMPARE(filesUnder(downloadFolder()), FileSizes());
}

// A set of two files with PAR2 files, one article of a.bin damaged: the set is repaired, then the
// clean-up moves the files into a destination on another file system, and the program is killed
// with a.bin moved and b.bin half copied. The next start finishes that move: it fetches nothing,
// repairs nothing, and says once that the NZB was downloaded.
void tst_ProgramInterruptions::moveOfARepairedSetKilledBetweenFiles()
{
    const OtherFileSystem other(home->path(), home->path() + QStringLiteral("/Destination"));
    if (!other.isValid())
        QSKIP("no other file system for the destination: /dev/shm is missing and a tmpfs cannot be mounted");
    const QString destination = other.path();
    const QList<Posted> files = {{QStringLiteral("a.bin"), Writer::randomBytes(3 * kPartSize + 5000, 21)},
                                 {QStringLiteral("b.bin"), Writer::randomBytes(4 * kPartSize + 7000, 22)}};
    const QList<Posted> recovery = NewsPostingFixture::par2Files(
        files, {QStringLiteral("-s65536"), QStringLiteral("-c8"), QStringLiteral("-n2"), QStringLiteral("set.par2")});
    QVERIFY(!recovery.isEmpty());
    // Posted damaged: a block of a.bin differs from what the PAR2 files were made of.
    QList<Posted> posted = files;
    posted[0].data.replace(kPartSize + 100, 500, QByteArray(500, 'x'));
    QVERIFY(!post(posted + recovery).isEmpty());
    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())}, [&destination](AppConfiguration &config) {
        config.destinationFolder = destination;
        config.autoSmartDownload = true;
    }));
    const qint64 a = files.at(0).data.size();
    const qint64 b = files.at(1).data.size();
    runner->stopAtWrite(destination + QLatin1Char('/'), a + b / 2);
    QVERIFY(runner->start({home->path() + QStringLiteral("/set.nzb")}));
    QVERIFY(runner->waitUntilFrozen(kWaitMs));
    QVERIFY(runner->logText().contains(QStringLiteral("Par2: success - set")));
    QCOMPARE(sha256(readFile(destination + QStringLiteral("/set/a.bin"))), sha256(files.at(0).data));
    QVERIFY2(unfinishedFileUnder(destination, b), listed(filesUnder(destination)).constData());
    QCOMPARE(runner->stop(SIGKILL), ProgramRunner::kKilled);
    const int asked = articlesAskedFor();

    QVERIFY(runner->start());
    QVERIFY(waitForTheEnd(*runner));
    checkDestination(destination, files);
    const QString log = runner->logText();
    QCOMPARE(log.count(kSuccess), 1);
    QCOMPARE(articlesAskedFor(), asked);
    QCOMPARE(filesUnder(downloadFolder()), FileSizes());
}

int tst_ProgramInterruptions::articlesAskedFor() const
{
    return news->commands().filter(QRegularExpression(QStringLiteral("^BODY "), QRegularExpression::CaseInsensitiveOption)).size();
}

void tst_ProgramInterruptions::joinStoppedMidFile_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("kill -9") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// A file of 160 MiB posted in four pieces: the program is stopped with half of it joined into the
// destination. At no moment, then or after, does anything but the whole file stand under its name;
// the next start joins it again, and only then is the NZB said to be downloaded.
void tst_ProgramInterruptions::joinStoppedMidFile()
{
    QFETCH(int, signalNumber);
    constexpr int kPieceSize = 40 * 1024 * 1024;
    QByteArray whole;
    QList<Posted> pieces;
    for (int n = 1; n <= 4; ++n) {
        pieces.append({QStringLiteral("big.bin.%1").arg(n, 3, 10, QLatin1Char('0')), Writer::randomBytes(kPieceSize, quint32(40 + n))});
        whole += pieces.last().data;
    }
    const QString nzb = NewsPostingFixture::post(*news, home->path(), QStringLiteral("set"), pieces, 1024 * 1024);
    pieces.clear();
    QVERIFY(!nzb.isEmpty());
    const QString destination = home->path() + QStringLiteral("/Destination");
    QVERIFY(configure(destination, true));
    const QString joined = destination + QStringLiteral("/set/big.bin");
    // Polled at every step of the wait: the joined name holds the whole file or nothing.
    bool partialUnderTheName = false;
    const auto joinedNameChecked = [&](const std::function<bool()> &condition) {
        return [&, condition] {
            const QFileInfo there(joined);
            partialUnderTheName = partialUnderTheName || (there.exists() && there.size() != whole.size());
            return condition();
        };
    };

    runner->stopAtWrite(destination + QLatin1Char('/'), whole.size() / 2);
    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitFor(joinedNameChecked([&] { return runner->isFrozen(); }), kWaitMs));
    QVERIFY2(unfinishedFileUnder(destination, whole.size()), listed(filesUnder(destination)).constData());
    QVERIFY2(!QFileInfo::exists(joined), listed(filesUnder(destination)).constData());
    QCOMPARE(runner->stop(signalNumber, kWaitMs), signalNumber == SIGKILL ? ProgramRunner::kKilled : 0);
    // A SIGTERM lets the program end its own way: the join stops at its next chunk, or, where it
    // reached its end in the moment before the exit began, its whole file stands under the name.
    const QFileInfo afterStop(joined);
    QVERIFY2(!afterStop.exists() || (signalNumber == SIGTERM && afterStop.size() == whole.size()),
             listed(filesUnder(destination)).constData());
    QVERIFY(!runner->logText().contains(kSuccess));

    QVERIFY(runner->start());
    const bool ended = runner->waitFor(joinedNameChecked([&] {
                                           const QString log = runner->logText();
                                           return log.contains(kSuccess)
                                                  || log.contains(QStringLiteral("has been downloaded with error(s)"));
                                       }),
                                       kWaitMs);
    QVERIFY2(ended, qPrintable(runner->logText().right(4000)));
    QVERIFY(!partialUnderTheName);
    QCOMPARE(runner->stop(SIGTERM), 0);
    checkDestination(destination, {{QStringLiteral("big.bin"), whole}});
    QCOMPARE(filesUnder(downloadFolder()), FileSizes());
}

// The end of the session comes while the start restores a damaged queue record from its backup
// (the program is frozen in the middle of that write, before its window exists): the program ends
// in order, the NZB's record restored.
void tst_ProgramInterruptions::endRequestedWhileTheStartRestoresARecord()
{
    const QString nzb = post(set);
    QVERIFY(!nzb.isEmpty());
    NntpServer *server = ProgramRunner::newsServer(news->port());
    server->bStarted = false; // the NZB stays queued
    QVERIFY(runner->configure({server}));
    const QString record = runner->dataFolder() + QStringLiteral("/Nzb/") + NzbConfiguration::recordFileName(0);
    const QString backup = record + NzbConfiguration::backupSuffix();
    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitFor([&] { return QFileInfo(record).size() > 0 && QFileInfo(backup).size() > 0; }, kWaitMs));
    QCOMPARE(runner->stop(SIGTERM), 0);

    QFile damaged(record);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(damaged.write("damaged") > 0);
    damaged.close();
    runner->stopAtWrite(runner->dataFolder() + QStringLiteral("/Nzb/"), 1);
    QVERIFY(runner->start());
    QVERIFY(runner->waitUntilFrozen(kWaitMs));
    QCOMPARE(runner->stop(SIGTERM), 0);
    QVERIFY(runner->logText().contains(QStringLiteral("restored from its backup")));
    QVERIFY(NzbConfiguration::isSoundRecordFile(readFile(record)));
}

// Two servers: the first has not got one article of big.bin, the second refuses every log-in (a
// wrong password). The program is killed in the moment the first server's answer for that article
// reaches the log (frozen just before that line is written), and started again: the article is
// not waited for on a server that cannot give it; the repair takes over, and the set reaches the
// destination whole.
void tst_ProgramInterruptions::killedWhileAnArticleWaitsForAServerThatRefusesTheLogIn()
{
    const QList<Posted> recovery = NewsPostingFixture::par2Files(
        set, {QStringLiteral("-s65536"), QStringLiteral("-c8"), QStringLiteral("-n1"), QStringLiteral("set.par2")});
    QVERIFY(!recovery.isEmpty());
    const QString nzb = post(set + recovery);
    QVERIFY(!nzb.isEmpty());
    const QString lost = QStringLiteral("set.0.2@test");
    news->addArticle(lost, QByteArray(), -1, NntpTestArticle::Fault::Missing);
    NntpTestServer locked;
    QVERIFY2(locked.start(), qPrintable(locked.errorString()));
    locked.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    NntpServer *refusing = ProgramRunner::newsServer(locked.port());
    refusing->iId = 2;
    refusing->strNickname = QStringLiteral("locked");
    refusing->strLogin = QStringLiteral("reader");
    refusing->strPassword = QStringLiteral("wrong");
    const QString destination = home->path() + QStringLiteral("/Destination");
    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port()), refusing},
                              [&destination](AppConfiguration &config) { config.destinationFolder = destination; }));
    runner->stopAtWriteOf(runner->dataFolder() + QStringLiteral("/Logs/"),
                          QStringLiteral("Segment is missing on server: ") + lost);
    // The NZB is queued (its first record on disk) before the article is refused: a kill before
    // that would leave a lost addition, which is another test's.
    news->holdBody(lost);
    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitFor([this] { return !runner->savedQueue().empty(); }, kWaitMs));
    news->releaseBody(lost);
    QVERIFY(runner->waitUntilFrozen(kWaitMs));
    QCOMPARE(runner->stop(SIGKILL), ProgramRunner::kKilled);

    QVERIFY(runner->start());
    QVERIFY2(waitForTheEnd(*runner), qPrintable(runner->logText().right(6000)));
    checkDestination(destination, set);
    QVERIFY(runner->logText().contains(QStringLiteral("Par2: success - set")));
    QCOMPARE(locked.commands().filter(QStringLiteral("BODY")).size(), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramInterruptions)
#include "tst_ProgramInterruptions.moc"
