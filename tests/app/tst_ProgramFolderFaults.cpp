// The whole program, run as a process of its own, facing folders that do not behave as the rest
// of the queue expects: a download folder that refuses the files its checks allow (only its NZB
// waits, and goes on once the folder is fixed), and the article folders an NZB removed from the
// list left in the Cache folder when the program was killed (the next start removes them, and
// none of an NZB still queued).
#include "config/AppConfiguration.h"
#include "config/FolderCheck.h"
#include "config/NzbConfiguration.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"
#include "../engine/SegmentBodyWriter.h"
#include "NewsPostingFixture.h"
#include "../support/NntpTestServer.h"
#include "../support/ProgramRunner.h"
#include "../support/RefusingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

using Writer = SegmentBodyWriter;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 64 * 1024;
constexpr int kWaitMs = 180000;

// An NZB of the saved queue, as the next start reads it.
struct SavedNzb
{
    QString name;
    qint32 queueId = -1;
    QString downloadFolder;
    QString segmentFolder; // of its first file
};

// Segment files whose article arrived whole (a segment file is made empty before its transfer
// and written in one piece once its article is there).
int wholeSegmentFiles(const QString &folder)
{
    int count = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.tmp")}, QDir::Files))
        count += file.size() > 0 ? 1 : 0;
    return count;
}

QStringList entriesOf(const QString &folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

class tst_ProgramFolderFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void downloadFolderThatRefusesWrites();
    void articleFoldersOfAnNzbRemovedBeforeACrash_data();
    void articleFoldersOfAnNzbRemovedBeforeACrash();

private:
    QString post(const QString &tag, const QList<Posted> &files);
    bool configure(bool serverStarted);
    void stallArticle(const QString &messageId, bool stalled);
    QList<SavedNzb> savedQueue() const;
    SavedNzb savedNzb(const QString &name) const;
    bool logSays(const QString &text, int timeoutMs = kWaitMs);
    void checkArrived(const QString &tag, const QList<Posted> &files);
    QString cacheFolder() const { return runner->dataFolder() + QStringLiteral("/Cache"); }

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<ProgramRunner> runner;
};

void tst_ProgramFolderFaults::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    news = std::make_unique<NntpTestServer>();
    QVERIFY2(news->start(), qPrintable(news->errorString()));
    runner = std::make_unique<ProgramRunner>(home->path());
}

void tst_ProgramFolderFaults::cleanup()
{
    runner.reset();
    news.reset();
    home.reset();
}

QString tst_ProgramFolderFaults::post(const QString &tag, const QList<Posted> &files)
{
    return NewsPostingFixture::post(*news, home->path(), tag, files, kPartSize);
}

// The default folders under the data folder; a server that is not started downloads nothing.
bool tst_ProgramFolderFaults::configure(bool serverStarted)
{
    NntpServer *server = ProgramRunner::newsServer(news->port());
    server->bStarted = serverStarted;
    return runner->configure({server});
}

// A stalled article sends half its body, then nothing: its NZB stays in the middle of its download.
void tst_ProgramFolderFaults::stallArticle(const QString &messageId, bool stalled)
{
    NntpTestArticle article;
    QVERIFY(news->findArticle(messageId, article));
    news->addArticle(messageId, article.body, -1, stalled ? NntpTestArticle::Fault::Stall : NntpTestArticle::Fault::None);
}

QList<SavedNzb> tst_ProgramFolderFaults::savedQueue() const
{
    QList<SavedNzb> saved;
    for (const auto &nzb : runner->savedQueue()) {
        SavedNzb entry{nzb->strName, nzb->iQueueId, nzb->strDownloadFolder, QString()};
        const QList<NzbFile *> files = nzb->getFiles();
        if (!files.isEmpty() && !files.first()->mapSegments.isEmpty())
            entry.segmentFolder = files.first()->mapSegments.constBegin().value()->strTempFolder;
        saved.append(entry);
    }
    return saved;
}

SavedNzb tst_ProgramFolderFaults::savedNzb(const QString &name) const
{
    for (const SavedNzb &nzb : savedQueue()) {
        if (nzb.name == name)
            return nzb;
    }
    return SavedNzb();
}

bool tst_ProgramFolderFaults::logSays(const QString &text, int timeoutMs)
{
    return runner->waitFor([this, &text] { return runner->logText().contains(text); }, timeoutMs);
}

// The NZB said it arrived, and its files are in its destination, whole.
void tst_ProgramFolderFaults::checkArrived(const QString &tag, const QList<Posted> &files)
{
    QVERIFY2(logSays(QStringLiteral("NZB %1 has been successfully downloaded").arg(tag)),
             qPrintable(runner->logText().right(3000)));
    const QString destination = runner->dataFolder() + QStringLiteral("/Destination/") + tag;
    for (const Posted &file : files)
        QCOMPARE(sha256(readFile(destination + QLatin1Char('/') + file.name)), sha256(file.data));
}

// An NZB's download folder leads into /proc: the folder checks let it pass (the tests run as
// root), but every file made there is refused. That NZB alone waits, its row (and the log) naming
// the folder and what the system said, while a second NZB downloads to its end; nothing pauses the
// queue. Once the folder is a real one, the waiting NZB goes on by itself and arrives: it is never
// removed and added again.
void tst_ProgramFolderFaults::downloadFolderThatRefusesWrites()
{
    const QString refusing = folderThatRefusesFiles();
    if (refusing.isEmpty())
        QSKIP("no folder under /proc passes the folder checks and refuses files here (the checks pass as root)");
    const QList<Posted> refusedFiles = {{QStringLiteral("refused.bin"), Writer::randomBytes(3 * kPartSize + 100, 31)}};
    const QList<Posted> goingFiles = {{QStringLiteral("going.bin"), Writer::randomBytes(2 * kPartSize + 200, 32)}};
    const QString refusedNzb = post(QStringLiteral("refused"), refusedFiles);
    const QString goingNzb = post(QStringLiteral("going"), goingFiles);
    QVERIFY(!refusedNzb.isEmpty() && !goingNzb.isEmpty());

    // The first NZB is queued while its server is not started: its download folder is chosen,
    // nothing of it is made yet.
    QVERIFY(configure(false));
    QVERIFY(runner->start({refusedNzb}));
    QVERIFY(runner->waitFor([this] { return !savedNzb(QStringLiteral("refused")).downloadFolder.isEmpty(); }));
    QCOMPARE(runner->stop(SIGTERM), 0);
    const QString folder = savedNzb(QStringLiteral("refused")).downloadFolder;
    QVERIFY2(!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink(), qPrintable(folder));
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QVERIFY(QFile::link(refusing, folder));
    QVERIFY2(FolderCheck::whyNotUsable(folder).isEmpty(), qPrintable(FolderCheck::whyNotUsable(folder)));

    QVERIFY(configure(true));
    QVERIFY(runner->start({goingNzb}));
    const QString waiting = QStringLiteral("NZB refused: Waiting: the download folder %1 cannot be used: "
                                           "%1/refused.bin cannot be written (no such file or folder).")
                                .arg(folder);
    QVERIFY2(logSays(waiting), qPrintable(runner->logText().right(3000)));
    checkArrived(QStringLiteral("going"), goingFiles);
    QVERIFY2(!runner->logText().contains(QStringLiteral("Cannot write the decoded file")),
             qPrintable(runner->logText().right(3000)));
    QVERIFY(!runner->logText().contains(QStringLiteral("NZB refused has been")));

    // Fixed: the link gives way to a folder of its own.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    checkArrived(QStringLiteral("refused"), refusedFiles);
    QVERIFY(runner->logText().contains(QStringLiteral("NZB refused goes on in the download folder ") + folder));
    QCOMPARE(runner->stop(SIGTERM), 0);
}

void tst_ProgramFolderFaults::articleFoldersOfAnNzbRemovedBeforeACrash_data()
{
    QTest::addColumn<bool>("keptFromBackup");
    QTest::newRow("the other NZB's record read") << false;
    QTest::newRow("the other NZB restored from its backup record") << true;
}

// Two NZBs in the middle of their download (the last article of each never comes), each with
// articles in its folder of the Cache folder; the program is killed, and the first NZB's queue
// record is gone, as removing it from the list leaves it. The next start removes that NZB's
// article folder, and only that: the other NZB's article folder, the browser's "NZB" folder and
// whatever else stands in the Cache folder stay; the other NZB then arrives.
void tst_ProgramFolderFaults::articleFoldersOfAnNzbRemovedBeforeACrash()
{
    QFETCH(bool, keptFromBackup);
    const QList<Posted> removedFiles = {{QStringLiteral("removed.bin"), Writer::randomBytes(4 * kPartSize, 41)}};
    const QList<Posted> keptFiles = {{QStringLiteral("kept.bin"), Writer::randomBytes(4 * kPartSize, 42)}};
    const QString removedNzb = post(QStringLiteral("removed"), removedFiles);
    const QString keptNzb = post(QStringLiteral("kept"), keptFiles);
    QVERIFY(!removedNzb.isEmpty() && !keptNzb.isEmpty());
    stallArticle(QStringLiteral("removed.0.4@test"), true);
    stallArticle(QStringLiteral("kept.0.4@test"), true);

    QVERIFY(configure(true));
    QVERIFY(runner->start({removedNzb, keptNzb}));
    SavedNzb removed;
    SavedNzb kept;
    QVERIFY(runner->waitFor([&] {
        removed = savedNzb(QStringLiteral("removed"));
        kept = savedNzb(QStringLiteral("kept"));
        return !removed.segmentFolder.isEmpty() && !kept.segmentFolder.isEmpty()
               && wholeSegmentFiles(removed.segmentFolder) == 3 && wholeSegmentFiles(kept.segmentFolder) == 3;
    }, kWaitMs));
    QCOMPARE(runner->stop(SIGKILL), ProgramRunner::kKilled);
    QCOMPARE(QFileInfo(removed.segmentFolder).path(), cacheFolder());
    QCOMPARE(QFileInfo(kept.segmentFolder).path(), cacheFolder());

    // What the removal leaves: no record of the removed NZB.
    const QString records = runner->dataFolder() + QStringLiteral("/Nzb/");
    const QString removedRecord = records + NzbConfiguration::recordFileName(removed.queueId);
    QVERIFY(QFile::remove(removedRecord));
    QFile::remove(removedRecord + NzbConfiguration::backupSuffix());
    if (keptFromBackup) {
        const QString keptRecord = records + NzbConfiguration::recordFileName(kept.queueId);
        QVERIFY(QFileInfo::exists(keptRecord + NzbConfiguration::backupSuffix()));
        QFile damaged(keptRecord);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("damaged");
        damaged.close();
    }
    // Not the program's article folders: they stay whatever their owner.
    QVERIFY(WindowTestFixture::writeFile(cacheFolder() + QStringLiteral("/NZB/fetched.nzb"), "<nzb/>"));
    QVERIFY(WindowTestFixture::writeFile(cacheFolder() + QStringLiteral("/Pictures/a.jpg"), "jpg"));
    QVERIFY(WindowTestFixture::writeFile(cacheFolder() + QStringLiteral("/7-x/notes.txt"), "notes"));
    QVERIFY(WindowTestFixture::writeFile(cacheFolder() + QStringLiteral("/loose.txt"), "loose"));
    const QStringList others = {QStringLiteral("7-x"), QStringLiteral("NZB"), QStringLiteral("Pictures"),
                                QStringLiteral("loose.txt")};

    // The next start, its server not started so that the kept NZB's articles stay where they are.
    QVERIFY(configure(false));
    QVERIFY(runner->start());
    QVERIFY2(runner->waitFor([&] { return !QFileInfo::exists(removed.segmentFolder); }, kWaitMs),
             qPrintable(entriesOf(cacheFolder()).join(QLatin1Char(' '))));
    QCOMPARE(wholeSegmentFiles(kept.segmentFolder), 3);
    const QStringList entries = entriesOf(cacheFolder());
    QCOMPARE(entries.filter(QRegularExpression(QStringLiteral("^\\d+-\\d+$"))),
             QStringList{QFileInfo(kept.segmentFolder).fileName()});
    for (const QString &other : others)
        QVERIFY2(entries.contains(other), qPrintable(entries.join(QLatin1Char(' '))));
    QCOMPARE(readFile(cacheFolder() + QStringLiteral("/NZB/fetched.nzb")), QByteArray("<nzb/>"));
    QCOMPARE(readFile(cacheFolder() + QStringLiteral("/7-x/notes.txt")), QByteArray("notes"));
    // The start says so once its log is open, which is after the Cache folder was cleaned.
    if (keptFromBackup)
        QVERIFY(logSays(QStringLiteral("The queue record of NZB kept was damaged: it has been restored from its backup")));
    QCOMPARE(runner->stop(SIGTERM), 0);

    // The kept NZB goes on to its end; the removed one is gone for good.
    stallArticle(QStringLiteral("kept.0.4@test"), false);
    QVERIFY(configure(true));
    QVERIFY(runner->start());
    checkArrived(QStringLiteral("kept"), keptFiles);
    QVERIFY(!runner->logText().contains(QStringLiteral("NZB removed has been")));
    QCOMPARE(runner->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramFolderFaults)
#include "tst_ProgramFolderFaults.moc"
