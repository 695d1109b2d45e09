#include "postprocess/ThreadClean.h"

#include "config/AppConfiguration.h"
#include "config/FileErrorText.h"
#include "config/FileNameLimit.h"
#include "model/NzbFiles.h"
#include "platform/writeaside/WriteAside.h"
#include "postprocess/InputView.h"
#include "postprocess/JobFileLedger.h"

#include "TestFiles.h"
#include "../support/ExfatFileSystem.h"
#include "../support/ReadOnlyFolder.h"
#include "../support/SmallFileSystem.h"
#include "TestThread.h"

#include <QDataStream>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <memory>

// The workers run real programs and files: on a busy machine a job can take a few seconds.
static constexpr int kWorkerTimeoutMs = 30000;

using namespace TestFiles;

namespace {

// Files the user had in the destination before the NZB came: no clean-up may touch them.
const QStringList kUserFiles{"mine.nfo", "notes.1", "old.par2"};

// Receives the clean-up's end in the test's thread (it arrives queued).
class Recorder : public QObject
{
    Q_OBJECT

public:
    QList<NzbFiles*> done;

public slots:
    void onDone(NzbFiles* nzb) { done.append(nzb); }
};

// The record of `nzb` as an earlier version that kept no ledger wrote it: its last group is that of
// the files written (whether some are not known, their names, the names given those that differ).
// Empty when it cannot be told where that group ends.
QByteArray recordOfAnEarlierVersion(const NzbFiles& nzb)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setVersion(12);
    out << nzb;
    QMap<QString, QString> postedNames;
    for (auto it = nzb.mapFilesWritten.cbegin(); it != nzb.mapFilesWritten.cend(); ++it) {
        if (it.key() != it.value())
            postedNames.insert(it.key(), it.value());
    }
    QByteArray lastGroup;
    QDataStream group(&lastGroup, QIODevice::WriteOnly);
    group.setVersion(12);
    group << nzb.bFilesWrittenUnknown << QStringList(nzb.mapFilesWritten.keys()) << postedNames;
    const int at = record.lastIndexOf(lastGroup);
    return at < 0 ? QByteArray() : record.left(at + lastGroup.size());
}

std::unique_ptr<NzbFiles> readRecord(const QByteArray& record)
{
    auto nzb = std::make_unique<NzbFiles>();
    QDataStream in(record);
    in.setVersion(12);
    in >> *nzb;
    return nzb;
}

} // namespace

class tst_ThreadClean : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void movesAndDeletes_data();
    void movesAndDeletes();
    void patternsFromTheConfiguration();
    void nameClashKeepsBoth();
    void whatAStoppedRunLeftIsTakenUp();
    void destinationCannotBeCreated();
    void fileThatCannotBeMovedKeepsDownloadFolder();
    void destinationThatFills_data();
    void destinationThatFills();
    void destinationThatRefusesWrites();
    void downloadFolderThatKeepsItsFiles();
    void missingDestinationCreatedWithParents();
    void subFolderGoesWithTheDownloadFolder();
    void downloadFolderIsTheDestination();
    void inputsConsumedAreDeletedNotMoved_data();
    void inputsConsumedAreDeletedNotMoved();
    void outputsRenamedAreListed();
    void destinationInsideTheDownloadFolder();
    void withoutNzb();
    void filesTheProgramDidNotWriteStay_data();
    void filesTheProgramDidNotWriteStay();
    void resumedCleanUpGoesByWhatFilesAre_data();
    void resumedCleanUpGoesByWhatFilesAre();
    void filesThatStoodAside_data();
    void filesThatStoodAside();
    void cleanUpDoneAgainBeforeItsEndIsRecorded_data();
    void cleanUpDoneAgainBeforeItsEndIsRecorded();
    void filesOfAnEarlierVersionsRunBesideTheLedger();
    void distinctNames_data();
    void distinctNames();
    void namesBeforeNumbers_data();
    void namesBeforeNumbers();

private:
    // Runs one clean-up to its end and checks that it reported once, with the NZB.
    void runClean(ThreadClean& clean, NzbFiles* nzb);
    void fillDownloadFolder(const QStringList& names);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_download;
    QString m_destination;
    std::unique_ptr<NzbFiles> m_nzb;
    std::unique_ptr<Recorder> m_recorder;
};

void tst_ThreadClean::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_download = m_dir->filePath(QStringLiteral("Download/movie"));
    m_destination = m_dir->filePath(QStringLiteral("Destination/movie"));
    QVERIFY(QDir().mkpath(m_download));
    m_nzb.reset(new NzbFiles);
    m_nzb->strName = QStringLiteral("movie");
    m_nzb->strDownloadFolder = m_download;
    m_nzb->strDestination = m_destination;
    m_recorder.reset(new Recorder);
    AppConfiguration::getInstance()->autoDeleteFilesExtension.clear();
}

void tst_ThreadClean::cleanup()
{
    m_recorder.reset();
    m_nzb.reset();
    m_dir.reset();
}

void tst_ThreadClean::runClean(ThreadClean& clean, NzbFiles* nzb)
{
    clean.pNzbFiles = nzb;
    connect(&clean, &ThreadClean::signalCleanDone, m_recorder.get(), &Recorder::onDone);
    clean.start(QThread::InheritPriority);
    QVERIFY(TestThread::endsWithin(clean, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first(), nzb);
}

void tst_ThreadClean::fillDownloadFolder(const QStringList& names)
{
    for (const QString& name : names)
        QVERIFY(writeFile(m_download + QLatin1Char('/') + name, "downloaded " + name.toUtf8()));
}

void tst_ThreadClean::movesAndDeletes_data()
{
    QTest::addColumn<QStringList>("downloaded");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<bool>("keepPar2");
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QStringList>("expectedMoved");
    QTest::addColumn<bool>("keepForRepair"); // a repair failed

    // tool.1 is posted (a manual page): par2's backups are gone before the clean-up.
    const QStringList withPar2{"X.PAR2", "movie.mkv", "movie.par2", "movie.vol00+01.par2", "tool", "tool.1"};
    QTest::newRow("success deletes PAR2 files, moves a posted .1 file")
        << withPar2 << true << false << "" << QStringList{"movie.mkv", "tool", "tool.1"} << false;
    QTest::newRow("keep PAR2 keeps them") << withPar2 << true << true << "" << withPar2 << false;
    QTest::newRow("failed post-processing moves everything")
        << withPar2 << false << false << "" << withPar2 << false;
    QTest::newRow("patterns delete any case")
        << QStringList{"a.nfo", "b.SFV", "c.txt", "movie.mkv"} << true << false << "*.nfo;*.sfv"
        << QStringList{"c.txt", "movie.mkv"} << false;
    QTest::newRow("patterns apply after a failure too")
        << QStringList{"a.nfo", "movie.par2", "movie.mkv"} << false << false << "*.nfo"
        << QStringList{"movie.mkv", "movie.par2"} << false;
    QTest::newRow("blank before a pattern is part of it")
        << QStringList{" c.sfv", "a.nfo", "b.sfv"} << true << false << "*.nfo; *.sfv"
        << QStringList{"b.sfv"} << false;
    QTest::newRow("empty parts match nothing")
        << QStringList{"a.txt", "b.nfo"} << true << false << ";;*.nfo;" << QStringList{"a.txt"} << false;
    QTest::newRow("sets and single characters")
        << QStringList{"a.txt", "b.txt", "c.txt", "sample1.mkv", "sample12.mkv"} << true << false
        << "[ab].txt;sample?.mkv" << QStringList{"c.txt", "sample12.mkv"} << false;
    QTest::newRow("hidden files are moved")
        << QStringList{".hidden", ".meta.par2", "movie.mkv"} << true << false << ""
        << QStringList{".hidden", "movie.mkv"} << false;
    QTest::newRow("empty download folder") << QStringList() << true << false << "" << QStringList() << false;
    QTest::newRow("a failed repair keeps everything, patterns or not")
        << QStringList{"a.nfo", "movie.mkv.001", "movie.mkv.002", "movie.par2", "movie.vol00+01.par2"} << false
        << false << "*.nfo;*.par2;*.001"
        << QStringList{"a.nfo", "movie.mkv.001", "movie.mkv.002", "movie.par2", "movie.vol00+01.par2"} << true;
}

void tst_ThreadClean::movesAndDeletes()
{
    QFETCH(QStringList, downloaded);
    QFETCH(bool, succeeded);
    QFETCH(bool, keepPar2);
    QFETCH(QString, patterns);
    QFETCH(QStringList, expectedMoved);
    QFETCH(bool, keepForRepair);

    fillDownloadFolder(downloaded);
    for (const QString& name : kUserFiles)
        QVERIFY(writeFile(m_destination + QLatin1Char('/') + name, "the user's " + name.toUtf8()));
    m_nzb->bPostProcessingSucceeded = succeeded;
    m_nzb->bKeepPar2Files = keepPar2;
    m_nzb->bKeepFilesForRepair = keepForRepair;

    ThreadClean clean;
    clean.setAutoDeletePatterns(patterns);
    runClean(clean, m_nzb.get());

    QStringList expected = expectedMoved + kUserFiles;
    expected.sort();
    QCOMPARE(entries(m_destination), expected);
    for (const QString& name : expectedMoved)
        QCOMPARE(readFile(m_destination + QLatin1Char('/') + name), "downloaded " + name.toUtf8());
    for (const QString& name : kUserFiles)
        QCOMPARE(readFile(m_destination + QLatin1Char('/') + name), "the user's " + name.toUtf8());
    QVERIFY(!QFileInfo::exists(m_download));
    QVERIFY(clean.isDestinationCreated());
    QCOMPARE(clean.getFilesNotMoved(), QStringList());
    QCOMPARE(clean.getFilesRenamed(), QStringList());
    QVERIFY(!clean.hasFilesLeftBehind());
}

void tst_ThreadClean::patternsFromTheConfiguration()
{
    AppConfiguration::getInstance()->autoDeleteFilesExtension = QStringLiteral("*.nfo");
    fillDownloadFolder({"a.nfo", "movie.mkv"});
    ThreadClean clean;
    AppConfiguration::getInstance()->autoDeleteFilesExtension = QStringLiteral("*.mkv");
    runClean(clean, m_nzb.get());
    // The patterns are those of the moment the clean-up was made.
    QCOMPARE(entries(m_destination), QStringList{"movie.mkv"});
}

void tst_ThreadClean::nameClashKeepsBoth()
{
    fillDownloadFolder({".hidden", "movie.mkv", "readme"});
    for (const QString& name : {QStringLiteral("movie.mkv"), QStringLiteral("movie (1).mkv"),
                                QStringLiteral(".hidden"), QStringLiteral("readme")})
        QVERIFY(writeFile(m_destination + QLatin1Char('/') + name, "older " + name.toUtf8()));

    ThreadClean clean;
    runClean(clean, m_nzb.get());

    QCOMPARE(entries(m_destination),
             (QStringList{".hidden", ".hidden (1)", "movie (1).mkv", "movie (2).mkv", "movie.mkv",
                          "readme", "readme (1)"}));
    QCOMPARE(readFile(m_destination + QStringLiteral("/movie.mkv")), QByteArray("older movie.mkv"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/movie (1).mkv")), QByteArray("older movie (1).mkv"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/movie (2).mkv")), QByteArray("downloaded movie.mkv"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/.hidden (1)")), QByteArray("downloaded .hidden"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/readme (1)")), QByteArray("downloaded readme"));
    const QString destination = QFileInfo(m_destination).canonicalFilePath();
    QCOMPARE(clean.getFilesRenamed(),
             (QStringList{destination + "/.hidden (1)", destination + "/movie (2).mkv", destination + "/readme (1)"}));
    QCOMPARE(clean.getFilesAlreadyThere(), QStringList());
    QVERIFY(!QFileInfo::exists(m_download));
}

// A run stopped midway is done again: the file a stopped copy had already named in the
// destination (its source still there) is the move done, not a name clash, and is listed as kept
// once; what this NZB's stopped copy or decoding left in its folders for partial files (a save
// file's temporary name too) goes. A different file of the same name stays the user's; a posted
// file named like a partial file is moved like any other, and what another NZB's move is writing
// stays.
void tst_ThreadClean::whatAStoppedRunLeftIsTakenUp()
{
    const QString key = m_download;
    const QString otherNzb = m_dir->filePath(QStringLiteral("Download/other"));
    fillDownloadFolder({"a.bin", "b.bin", "c.bin", ".f.bin.tqpart"});
    QVERIFY(writeFile(WriteAside::partialFor(m_download, key, QStringLiteral("d.bin")), "downloa"));
    QVERIFY(writeFile(WriteAside::partialFor(m_download, key, QStringLiteral("e.bin")) + ".Ab12Cd", "downlo"));
    QVERIFY(writeFile(m_destination + QStringLiteral("/a.bin"), "downloaded a.bin"));
    QVERIFY(writeFile(m_destination + QStringLiteral("/b (1).bin"), "downloaded b.bin"));
    QVERIFY(writeFile(m_destination + QStringLiteral("/b.bin"), "the user's b.bin"));
    QVERIFY(writeFile(WriteAside::partialFor(m_destination, key, QStringLiteral("c.bin")), "downloa"));
    const QString othersCopy = WriteAside::partialFor(m_destination, otherNzb, QStringLiteral("c.bin"));
    QVERIFY(writeFile(othersCopy, "another NZB's c.bin, being copied"));

    ThreadClean clean;
    runClean(clean, m_nzb.get());

    QStringList expected{".f.bin.tqpart", "a.bin", "b (1).bin", "b.bin", "c.bin",
                         QFileInfo(QFileInfo(othersCopy).path()).fileName()};
    expected.sort();
    QStringList there = entries(m_destination);
    there.sort();
    QCOMPARE(there, expected);
    QCOMPARE(readFile(m_destination + QStringLiteral("/a.bin")), QByteArray("downloaded a.bin"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/b.bin")), QByteArray("the user's b.bin"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/b (1).bin")), QByteArray("downloaded b.bin"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/c.bin")), QByteArray("downloaded c.bin"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/.f.bin.tqpart")), QByteArray("downloaded .f.bin.tqpart"));
    QCOMPARE(readFile(othersCopy), QByteArray("another NZB's c.bin, being copied"));
    const QString destination = QFileInfo(m_destination).canonicalFilePath();
    QCOMPARE(clean.getFilesRenamed(), QStringList{destination + "/b (1).bin"});
    QCOMPARE(clean.getFilesAlreadyThere(), QStringList{destination + "/a.bin"});
    QVERIFY(!clean.hasFilesLeftBehind());
    QVERIFY(!QFileInfo::exists(m_download));
}

void tst_ThreadClean::destinationCannotBeCreated()
{
    fillDownloadFolder({"a.par2", "movie.mkv"});
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("plain")), "a regular file"));
    m_nzb->strDestination = m_dir->filePath(QStringLiteral("plain/movie"));

    ThreadClean clean;
    runClean(clean, m_nzb.get());

    QVERIFY(!clean.isDestinationCreated());
    QVERIFY(clean.hasFilesLeftBehind());
    const QString download = QDir(m_download).absolutePath();
    QCOMPARE(clean.getFilesNotMoved(), (QStringList{download + "/a.par2", download + "/movie.mkv"}));
    QCOMPARE(entries(m_download), (QStringList{"a.par2", "movie.mkv"}));
}

void tst_ThreadClean::fileThatCannotBeMovedKeepsDownloadFolder()
{
    // Every name the file could take in the destination is taken already, so it cannot be moved.
    const QString longName = QStringLiteral("taken.mkv");
    fillDownloadFolder({longName, "a.par2", "other.txt"});
    QStringList taken;
    for (int number = 0; number < ThreadClean::kMaxDistinctNames; ++number) {
        taken.append(ThreadClean::distinctName(longName, number, 255));
        QVERIFY(writeFile(m_destination + QLatin1Char('/') + taken.last(), "older"));
    }
    taken.append(QStringLiteral("other.txt"));
    taken.sort();

    ThreadClean clean;
    runClean(clean, m_nzb.get());

    QCOMPARE(clean.getFilesNotMoved(), QStringList{QDir(m_download).absoluteFilePath(longName)});
    QVERIFY(clean.hasFilesLeftBehind());
    QCOMPARE(entries(m_download), QStringList{longName});
    // The other files still went, and the deletions still ran.
    QStringList left = entries(m_destination);
    left.sort();
    QCOMPARE(left, taken);
    QCOMPARE(readFile(m_destination + QLatin1Char('/') + longName), QByteArray("older"));
}

void tst_ThreadClean::destinationThatFills_data()
{
    QTest::addColumn<qint64>("beyondRoom"); // the file's size less the room left in the destination
    QTest::addColumn<bool>("nameTaken");    // the user has a file of that name there already

    for (const qint64 beyond : {qint64(-4096), qint64(0), qint64(4096), qint64(12288), qint64(20480)})
        QTest::addRow("%lld bytes beyond the room", beyond) << beyond << false;
    QTest::newRow("name taken, fits exactly") << qint64(0) << true;
    QTest::newRow("name taken, 4096 bytes beyond the room") << qint64(4096) << true;
}

// A destination on another file system (1 MiB) that the file fills: either the file arrives
// whole or it stays whole in the download folder, with the reason; never a partial file under
// its name, never a run of numbered leftovers, never the user's file touched.
void tst_ThreadClean::destinationThatFills()
{
    QFETCH(qint64, beyondRoom);
    QFETCH(bool, nameTaken);
    const qint64 room = 1024 * 1024;
    const QByteArray userFile = patternBytes(4096, 7);
    const QByteArray data = patternBytes(room - (nameTaken ? userFile.size() : 0) + beyondRoom, 3);
    QVERIFY(writeFile(m_download + QStringLiteral("/movie.mkv"), data));
    const QString mountPoint = m_dir->filePath(QStringLiteral("Destination"));
    SmallFileSystem disk(mountPoint, room);
    QVERIFY(disk.isValid());
    if (nameTaken)
        QVERIFY(writeFile(m_destination + QStringLiteral("/movie.mkv"), userFile));
    // Without a mount the destination shares the download folder's file system: a rename.
    const bool fits = !disk.isMounted() || beyondRoom <= 0;

    ThreadClean clean;
    runClean(clean, m_nzb.get());

    const QString movedAs = nameTaken ? QStringLiteral("movie (1).mkv") : QStringLiteral("movie.mkv");
    QStringList expectedThere = nameTaken ? QStringList{"movie.mkv"} : QStringList();
    if (nameTaken)
        QCOMPARE(readFile(m_destination + QStringLiteral("/movie.mkv")), userFile);
    if (fits) {
        expectedThere = QStringList{"movie (1).mkv", "movie.mkv"}.mid(nameTaken ? 0 : 1);
        QCOMPARE(entries(m_destination), expectedThere);
        QCOMPARE(fileSha256(m_destination + QLatin1Char('/') + movedAs), sha256(data));
        QVERIFY(!QFileInfo::exists(m_download));
        QVERIFY(!clean.hasFilesLeftBehind());
        return;
    }
    QCOMPARE(entries(m_destination), expectedThere);
    QCOMPARE(entries(m_download), QStringList{"movie.mkv"});
    QCOMPARE(fileSha256(m_download + QStringLiteral("/movie.mkv")), sha256(data));
    const QString left = QDir(m_download).absoluteFilePath(QStringLiteral("movie.mkv"));
    QCOMPARE(clean.getFilesNotMoved(), QStringList{left});
    QCOMPARE(clean.getReasonNotMoved(left), FileErrorText::reason(ENOSPC));
    QCOMPARE(clean.getFilesRenamed(), QStringList());
}

// A destination that refuses writes (a disk mounted read-only): nothing leaves the download
// folder but what the patterns delete, and each file that stays says why.
void tst_ThreadClean::destinationThatRefusesWrites()
{
    fillDownloadFolder({"a.nfo", "movie.mkv"});
    QVERIFY(QDir().mkpath(m_destination));
    ReadOnlyFolder readOnly(m_destination);
    QVERIFY(readOnly.isValid());

    ThreadClean clean;
    clean.setAutoDeletePatterns(QStringLiteral("*.nfo"));
    runClean(clean, m_nzb.get());

    QCOMPARE(entries(m_destination), QStringList());
    QCOMPARE(entries(m_download), QStringList{"movie.mkv"});
    QCOMPARE(readFile(m_download + QStringLiteral("/movie.mkv")), QByteArray("downloaded movie.mkv"));
    const QString left = QDir(m_download).absoluteFilePath(QStringLiteral("movie.mkv"));
    QCOMPARE(clean.getFilesNotMoved(), QStringList{left});
    QCOMPARE(clean.getReasonNotMoved(left), FileErrorText::reason(readOnly.errorCode()));
}

// The file cannot leave the download folder (mounted read-only): a copy made in the destination
// on another disk is removed again, so the file is never in two places, and the reason is told.
void tst_ThreadClean::downloadFolderThatKeepsItsFiles()
{
    fillDownloadFolder({"movie.mkv"});
    SmallFileSystem disk(m_dir->filePath(QStringLiteral("Destination")), 1024 * 1024);
    QVERIFY(disk.isValid());
    ReadOnlyFolder readOnly(m_download);
    QVERIFY(readOnly.isValid());

    ThreadClean clean;
    runClean(clean, m_nzb.get());

    QCOMPARE(entries(m_destination), QStringList());
    QCOMPARE(entries(m_download), QStringList{"movie.mkv"});
    const QString left = QDir(m_download).absoluteFilePath(QStringLiteral("movie.mkv"));
    QCOMPARE(clean.getFilesNotMoved(), QStringList{left});
    QCOMPARE(clean.getReasonNotMoved(left), FileErrorText::reason(readOnly.errorCode()));
}

void tst_ThreadClean::missingDestinationCreatedWithParents()
{
    fillDownloadFolder({"movie.mkv"});
    m_nzb->strDestination = m_dir->filePath(QStringLiteral("new/deep/movie"));
    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QCOMPARE(entries(m_nzb->strDestination), QStringList{"movie.mkv"});
}

void tst_ThreadClean::subFolderGoesWithTheDownloadFolder()
{
    fillDownloadFolder({"movie.mkv", "sub/inner.txt"});
    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QCOMPARE(entries(m_destination), QStringList{"movie.mkv"});
    QVERIFY(!QFileInfo::exists(m_download));
}

void tst_ThreadClean::downloadFolderIsTheDestination()
{
    fillDownloadFolder({"movie.mkv", "movie.par2"});
    m_nzb->strDestination = m_download + QStringLiteral("/./");
    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QCOMPARE(entries(m_download), (QStringList{"movie.mkv", "movie.par2"}));
    QCOMPARE(clean.getFilesNotMoved(), QStringList());
    QCOMPARE(clean.getFilesRenamed(), QStringList());
}

void tst_ThreadClean::filesTheProgramDidNotWriteStay_data()
{
    QTest::addColumn<QStringList>("noted");   // what the NZB wrote: "name there>name it gives"
    QTest::addColumn<QStringList>("marked");  // what an earlier version wrote for it, not noted
    QTest::addColumn<QStringList>("users");   // what the user put there
    QTest::addColumn<bool>("unknown");        // a record of an earlier version
    QTest::addColumn<QStringList>("moved");   // what reaches the destination
    QTest::addColumn<QStringList>("staying"); // what stays in the download folder
    QTest::newRow("a file of the user's") << QStringList{"movie.mkv>movie.mkv"} << QStringList{}
                                          << QStringList{"notes.txt"} << false << QStringList{"movie.mkv"}
                                          << QStringList{"notes.txt"};
    QTest::newRow("the NZB's beside the user's of its name")
        << QStringList{"movie.mkv (2)>movie.mkv"} << QStringList{} << QStringList{"movie.mkv"} << false
        << QStringList{"movie.mkv"} << QStringList{"movie.mkv"};
    QTest::newRow("a folder of the user's") << QStringList{"movie.mkv>movie.mkv"} << QStringList{}
                                            << QStringList{"sub/inner.txt"} << false << QStringList{"movie.mkv"}
                                            << QStringList{"sub/inner.txt"};
    QTest::newRow("par2's copy of a repair stopped midway")
        << QStringList{"movie.mkv>movie.mkv"} << QStringList{"movie.mkv.1"} << QStringList{} << false
        << QStringList{"movie.mkv", "movie.mkv.1"} << QStringList{};
    // Its files are not known: every file of its folder is taken for the NZB's, as before.
    QTest::newRow("a record of an earlier version") << QStringList{"movie.mkv>movie.mkv"} << QStringList{}
                                                    << QStringList{"notes.txt"} << true
                                                    << QStringList{"movie.mkv", "notes.txt"} << QStringList{};
}

// The clean-up moves what the program wrote for the NZB, under the names the NZB gives it, and
// leaves what the user put into its download folder where it is (the folder with it), listed. The
// NZB's files are noted in its ledger as this version writes them; an earlier version, which kept
// no ledger, knew them by name and mark. The ledger stays as long as the folder does, for the
// record of the NZB's end.
void tst_ThreadClean::filesTheProgramDidNotWriteStay()
{
    QFETCH(QStringList, noted);
    QFETCH(QStringList, marked);
    QFETCH(QStringList, users);
    QFETCH(bool, unknown);
    QFETCH(QStringList, moved);
    QFETCH(QStringList, staying);
    const bool earlierVersion = unknown || !marked.isEmpty();
    m_nzb->bFilesNotedInLedger = !earlierVersion;
    for (const QString& entry : noted) {
        const QString there = entry.section(QLatin1Char('>'), 0, 0);
        const QString given = entry.section(QLatin1Char('>'), 1);
        QVERIFY(writeFile(m_download + QLatin1Char('/') + there, "the NZB's " + there.toUtf8()));
        if (!earlierVersion)
            QVERIFY(JobFileLedger(m_download, m_download).noteInPlace(there, given, QStringLiteral("a posted file")));
        m_nzb->noteFileWritten(there, given);
    }
    for (const QString& name : marked) {
        QVERIFY(writeFile(m_download + QLatin1Char('/') + name, "the NZB's " + name.toUtf8()));
        if (!WriteAside::markWritten(m_download + QLatin1Char('/') + name, m_download, QStringLiteral("a posted file")))
            QSKIP("the test folder's file system keeps no extended attributes");
    }
    for (const QString& name : users) {
        QVERIFY(QDir().mkpath(QFileInfo(m_download + QLatin1Char('/') + name).path()));
        QVERIFY(writeFile(m_download + QLatin1Char('/') + name, "the user's " + name.toUtf8()));
    }
    m_nzb->bFilesWrittenUnknown = unknown;
    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QVERIFY(!clean.hasFilesLeftBehind());
    QCOMPARE(entries(m_destination), moved);
    for (const QString& entry : noted)
        QCOMPARE(readFile(m_destination + QLatin1Char('/') + entry.section(QLatin1Char('>'), 1)),
                 "the NZB's " + entry.section(QLatin1Char('>'), 0, 0).toUtf8());
    QStringList left;
    for (QDirIterator it(m_download, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = QDir(m_download).relativeFilePath(it.next());
        if (!path.startsWith(QLatin1String(WriteAside::kFolderPrefix)))
            left << path;
    }
    QCOMPARE(left, staying);
    QCOMPARE(JobFileLedger(m_download, m_download).exists(), !staying.isEmpty());
    for (const QString& name : staying)
        QCOMPARE(readFile(m_download + QLatin1Char('/') + name), "the user's " + name.toUtf8());
    QCOMPARE(QFileInfo::exists(m_download), !staying.isEmpty());
    QStringList others;
    for (const QString& name : staying)
        others << m_download + QLatin1Char('/') + (name.contains(QLatin1Char('/')) ? name.section(QLatin1Char('/'), 0, 0) : name);
    QCOMPARE(clean.getFilesOfOthers(), others);
}

void tst_ThreadClean::resumedCleanUpGoesByWhatFilesAre_data()
{
    // What the stopped clean-up had done with a file of the NZB before the stop: "removed" (a piece
    // the join used up) or "moved" (into the destination); the user then put a file at its name.
    QTest::addColumn<QString>("done");
    QTest::newRow("a piece it had removed") << QStringLiteral("removed");
    QTest::newRow("a file it had moved") << QStringLiteral("moved");
}

// A clean-up stopped midway and resumed at the next start knows the NZB's files by what they are:
// a file of the user's put at the name of one it had removed or moved already is neither removed
// nor moved, and the NZB's other files go as they should.
void tst_ThreadClean::resumedCleanUpGoesByWhatFilesAre()
{
    QFETCH(QString, done);
    JobFileLedger ledger(m_download, m_download);
    for (const QString& name : {QStringLiteral("movie.mkv.001"), QStringLiteral("movie.mkv")}) {
        QVERIFY(writeFile(m_download + QLatin1Char('/') + name, "the NZB's " + name.toUtf8()));
        QVERIFY(ledger.noteInPlace(name, name, QStringLiteral("a posted file")));
        m_nzb->noteFileWritten(name, name);
    }
    m_nzb->listInputsConsumed = QStringList{m_download + QStringLiteral("/movie.mkv.001")};
    const QString name = done == QLatin1String("removed") ? QStringLiteral("movie.mkv.001") : QStringLiteral("movie.mkv");
    QVERIFY(QDir().mkpath(m_destination));
    if (done == QLatin1String("moved"))
        QVERIFY(QFile::rename(m_download + QLatin1Char('/') + name, m_destination + QLatin1Char('/') + name));
    else
        QVERIFY(QFile::remove(m_download + QLatin1Char('/') + name));
    QVERIFY(writeFile(m_download + QLatin1Char('/') + name, "the user's"));

    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QCOMPARE(readFile(m_download + QLatin1Char('/') + name), QByteArray("the user's"));
    QCOMPARE(entries(m_destination), QStringList{"movie.mkv"});
    QCOMPARE(readFile(m_destination + QStringLiteral("/movie.mkv")), QByteArray("the NZB's movie.mkv"));
    QCOMPARE(clean.getFilesOfOthers(), QStringList{m_download + QLatin1Char('/') + name});
    QVERIFY(!QFileInfo::exists(m_download + QStringLiteral("/movie.mkv.001")) || name == QLatin1String("movie.mkv.001"));
}

void tst_ThreadClean::cleanUpDoneAgainBeforeItsEndIsRecorded_data()
{
    // Whether a file of the user's kept the download folder through the first clean-up, or the
    // folder went with it and the user made it again.
    QTest::addColumn<bool>("folderKept");
    QTest::newRow("the download folder kept by a file of the user's") << true;
    QTest::newRow("the download folder made again by the user") << false;
}

// The clean-up has moved the NZB's files, and the program stops before the NZB's end is in its
// record: the next start cleans up again. The user has meanwhile put a file of their own at the name
// the NZB's file had: it stays where the user put it, and nothing reaches the destination as the
// NZB's a second time. Where the program has no note of the NZB's files any more (the download
// folder went with them), it takes no file there for the NZB's: each stays, and the clean-up says
// why.
void tst_ThreadClean::cleanUpDoneAgainBeforeItsEndIsRecorded()
{
    QFETCH(bool, folderKept);
    const QString movie = m_download + QStringLiteral("/movie.mkv");
    QVERIFY(writeFile(movie, "the NZB's movie.mkv"));
    QVERIFY(JobFileLedger(m_download, m_download).noteInPlace(QStringLiteral("movie.mkv"), QStringLiteral("movie.mkv"),
                                                              QStringLiteral("a posted file")));
    m_nzb->noteFileWritten(QStringLiteral("movie.mkv"), QStringLiteral("movie.mkv"));
    if (folderKept)
        QVERIFY(writeFile(m_download + QStringLiteral("/notes.txt"), "the user's notes"));
    {
        ThreadClean first;
        runClean(first, m_nzb.get());
        QCOMPARE(entries(m_destination), QStringList{"movie.mkv"});
        QCOMPARE(QFileInfo::exists(m_download), folderKept);
        // The note of the NZB's files outlives the clean-up, for the record of the NZB's end.
        QCOMPARE(JobFileLedger(m_download, m_download).exists(), folderKept);
    }
    m_recorder->done.clear();
    QVERIFY(QDir().mkpath(m_download));
    QVERIFY(writeFile(movie, "the user's movie.mkv"));

    ThreadClean again;
    runClean(again, m_nzb.get());
    QCOMPARE(readFile(movie), QByteArray("the user's movie.mkv"));
    QCOMPARE(entries(m_destination), QStringList{"movie.mkv"});
    QCOMPARE(readFile(m_destination + QStringLiteral("/movie.mkv")), QByteArray("the NZB's movie.mkv"));
    QCOMPARE(again.getFilesRenamed(), QStringList());
    if (folderKept) {
        QCOMPARE(again.getFilesOfOthers(), (QStringList{movie, m_download + QStringLiteral("/notes.txt")}));
        QVERIFY(!again.hasFilesLeftBehind());
    } else {
        QCOMPARE(again.getFilesNotMoved(), QStringList{movie});
        QCOMPARE(again.getReasonNotMoved(movie),
                 QStringLiteral("the program has no note of the files it wrote into this folder, and cannot tell them "
                                "from others"));
    }
}

// An NZB this version began, then went on with by an earlier version (a downgrade), which noted
// the files it decoded by name alone, and then this version again: those files are the NZB's too,
// beside those its ledger knows; the user's file stays.
void tst_ThreadClean::filesOfAnEarlierVersionsRunBesideTheLedger()
{
    QVERIFY(writeFile(m_download + QStringLiteral("/a.bin"), "the NZB's a.bin"));
    QVERIFY(JobFileLedger(m_download, m_download).noteInPlace(QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                                                              QStringLiteral("a posted file")));
    m_nzb->noteFileWritten(QStringLiteral("a.bin"), QStringLiteral("a.bin"));
    QVERIFY(writeFile(m_download + QStringLiteral("/c.bin"), "the NZB's c.bin, decoded by the earlier version"));
    m_nzb->noteFileWritten(QStringLiteral("c.bin"), QStringLiteral("c.bin"));
    QVERIFY(writeFile(m_download + QStringLiteral("/notes.txt"), "the user's notes"));
    const QByteArray record = recordOfAnEarlierVersion(*m_nzb);
    QVERIFY(!record.isEmpty());
    std::unique_ptr<NzbFiles> upgraded = readRecord(record);
    QCOMPARE(upgraded->mapFilesWritten, m_nzb->mapFilesWritten);

    ThreadClean clean;
    runClean(clean, upgraded.get());
    QCOMPARE(entries(m_destination), (QStringList{"a.bin", "c.bin"}));
    QCOMPARE(readFile(m_destination + QStringLiteral("/c.bin")), QByteArray("the NZB's c.bin, decoded by the earlier version"));
    QCOMPARE(QDir(m_download).entryList(QDir::Files), QStringList{"notes.txt"});
    QCOMPARE(clean.getFilesOfOthers(), QStringList{m_download + QStringLiteral("/notes.txt")});
}

void tst_ThreadClean::inputsConsumedAreDeletedNotMoved_data()
{
    QTest::addColumn<bool>("downloadFolderIsDestination");
    QTest::newRow("download folder apart") << false;
    QTest::newRow("download folder is the destination") << true;
}

// What the stages used up goes, in the download folder and in the destination (an archive a join
// put back together), also when part of it went already (a clean-up stopped midway); nothing is
// deleted outside the two folders, whatever the list says.
void tst_ThreadClean::inputsConsumedAreDeletedNotMoved()
{
    QFETCH(bool, downloadFolderIsDestination);
    if (downloadFolderIsDestination)
        m_nzb->strDestination = m_download;
    fillDownloadFolder({"movie.mkv.001", "movie.mkv.003", "movie.mkv"});
    QVERIFY(QDir().mkpath(m_destination));
    QVERIFY(writeFile(m_nzb->strDestination + QStringLiteral("/joined.rar"), "joined"));
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere.001"));
    QVERIFY(writeFile(elsewhere, "not the NZB's"));
    m_nzb->listInputsConsumed = QStringList{m_download + QStringLiteral("/movie.mkv.001"),
                                            m_download + QStringLiteral("/movie.mkv.002"),
                                            m_download + QStringLiteral("/movie.mkv.003"),
                                            m_nzb->strDestination + QStringLiteral("/joined.rar"), elsewhere};
    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QCOMPARE(clean.getFilesNotMoved(), QStringList());
    QCOMPARE(entries(m_nzb->strDestination), QStringList{"movie.mkv"});
    if (!downloadFolderIsDestination)
        QVERIFY(!QFileInfo::exists(m_download));
    QVERIFY(QFileInfo::exists(elsewhere));
}

// What the stages wrote under a distinct name is listed first, with the files moved so: those
// still there and not used up by a later stage, each once, whatever path names them.
void tst_ThreadClean::outputsRenamedAreListed()
{
    fillDownloadFolder({"b.bin"});
    QVERIFY(writeFile(m_destination + QStringLiteral("/b.bin"), "the user's b.bin"));
    for (const char* name : {"x.bin", "x (1).bin", "joined.rar", "joined (1).rar", "sub/y.bin", "sub/y (1).bin"})
        QVERIFY(writeFile(m_destination + QLatin1Char('/') + QLatin1String(name), QByteArray(name)));
    m_nzb->listInputsConsumed = QStringList{m_destination + QStringLiteral("/joined (1).rar")};
    m_nzb->listOutputsRenamed = QStringList{m_destination + QStringLiteral("/x (1).bin"),
                                            m_destination + QStringLiteral("/joined (1).rar"),
                                            m_destination + QStringLiteral("/sub/../sub/y (1).bin"),
                                            m_destination + QStringLiteral("/sub/y (1).bin"),
                                            m_destination + QStringLiteral("/gone (1).bin")};
    ThreadClean clean;
    runClean(clean, m_nzb.get());
    const QString destination = QFileInfo(m_destination).canonicalFilePath();
    QCOMPARE(clean.getFilesRenamed(), (QStringList{destination + "/x (1).bin", destination + "/sub/y (1).bin",
                                                   destination + "/b (1).bin"}));
    QVERIFY(!QFileInfo::exists(m_destination + QStringLiteral("/joined (1).rar")));
    QCOMPARE(readFile(m_destination + QStringLiteral("/x (1).bin")), QByteArray("x (1).bin"));
}

void tst_ThreadClean::destinationInsideTheDownloadFolder()
{
    fillDownloadFolder({"movie.mkv"});
    m_nzb->strDestination = m_download + QStringLiteral("/done");
    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QCOMPARE(entries(m_download), QStringList{"done"});
    QCOMPARE(entries(m_nzb->strDestination), QStringList{"movie.mkv"});
}

void tst_ThreadClean::withoutNzb()
{
    fillDownloadFolder({"movie.mkv"});
    ThreadClean clean;
    runClean(clean, nullptr);
    QCOMPARE(entries(m_download), QStringList{"movie.mkv"});
    QVERIFY(!QFileInfo::exists(m_destination));
}

void tst_ThreadClean::filesThatStoodAside_data()
{
    QTest::addColumn<int>("usersNamed"); // how many of the names the NZB's piece may take the user took
    QTest::newRow("its name taken") << 1;
    QTest::newRow("every name it may take taken") << ThreadClean::kMaxDistinctNames;
}

// On exFAT the NZB's files stood in the program's hidden folder while its stages ran, and the user
// put files at the name of one of them meanwhile; the program was stopped before the record knew.
// The clean-up brings them back: the piece that came back beside the user's file reaches the
// destination under the name the NZB gives it. One that cannot come back stays in the hidden folder,
// told, with the ledger and the download folder.
void tst_ThreadClean::filesThatStoodAside()
{
    QFETCH(int, usersNamed);
    ExfatFileSystem exfat(m_dir->filePath(QStringLiteral("exfat.img")), m_dir->filePath(QStringLiteral("disk")));
    if (!exfat.isValid())
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    m_download = m_dir->filePath(QStringLiteral("disk/movie"));
    m_nzb->strDownloadFolder = m_download;
    QVERIFY(QDir().mkpath(m_download));
    JobFileLedger ledger(m_download, m_download);
    for (const QString& name : {QStringLiteral("s.bin.001"), QStringLiteral("s.bin.002")}) {
        QVERIFY(writeFile(m_download + QLatin1Char('/') + name, "piece " + name.toUtf8()));
        QVERIFY(ledger.noteInPlace(name, name, QStringLiteral("a posted file")));
        m_nzb->noteFileWritten(name, name);
    }
    QVERIFY(writeFile(m_download + QStringLiteral("/mine.txt"), "the user's"));
    {
        InputView view(m_download, m_download, m_nzb->mapFilesWritten);
        QVERIFY(view.isNeeded());
        QVERIFY2(view.make(), strerror(errno));
        QVERIFY(view.isMoved());
    }
    const int maxBytes = FileNameLimit::maxBytes(m_download);
    for (int number = 0; number < usersNamed; ++number)
        QVERIFY(writeFile(m_download + QLatin1Char('/') + ThreadClean::distinctName(QStringLiteral("s.bin.001"), number, maxBytes), QByteArray()));

    ThreadClean clean;
    runClean(clean, m_nzb.get());
    QCOMPARE(readFile(m_destination + QStringLiteral("/s.bin.002")), QByteArray("piece s.bin.002"));
    QCOMPARE(readFile(m_download + QStringLiteral("/mine.txt")), QByteArray("the user's"));
    if (usersNamed < ThreadClean::kMaxDistinctNames) {
        QCOMPARE(QDir(m_destination).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("s.bin.001"), QStringLiteral("s.bin.002")}));
        QCOMPARE(readFile(m_destination + QStringLiteral("/s.bin.001")), QByteArray("piece s.bin.001"));
        QVERIFY(!clean.hasFilesLeftBehind());
        return;
    }
    QCOMPARE(QDir(m_destination).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"s.bin.002"});
    const QStringList left = clean.getFilesNotMoved();
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().contains(QStringLiteral("/.tq-aside-")) && left.first().endsWith(QStringLiteral("/s.bin.001")),
             qPrintable(left.first()));
    QCOMPARE(readFile(left.first()), QByteArray("piece s.bin.001"));
    QVERIFY2(clean.getReasonNotMoved(left.first()).contains(QStringLiteral("hidden folder")), qPrintable(clean.getReasonNotMoved(left.first())));
    QVERIFY(JobFileLedger(m_download, m_download).isOwn(left.first()));
}

void tst_ThreadClean::distinctNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("suffix") << "movie.mkv" << 1 << "movie (1).mkv";
    QTest::newRow("last suffix only") << "a.tar.gz" << 2 << "a.tar (2).gz";
    QTest::newRow("no suffix") << "readme" << 1 << "readme (1)";
    QTest::newRow("hidden") << ".hidden" << 3 << ".hidden (3)";
    QTest::newRow("trailing dot") << "name." << 1 << "name. (1)";
    const QString n251(251, QLatin1Char('n'));
    QTest::newRow("longest name, itself") << n251 + ".mkv" << 0 << n251 + ".mkv";
    QTest::newRow("longest name, numbered: cut to fit") << n251 + ".mkv" << 1 << QString(247, 'n') + " (1).mkv";
    QTest::newRow("too long a name: cut to fit") << n251 + "nnnn.mkv" << 0 << n251 + ".mkv";
}

void tst_ThreadClean::distinctNames()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(ThreadClean::distinctName(name, number, 255), expected);
    if (number > 0 && FileNameLimit::bytesOf(name) < 200) {
        QCOMPARE(ThreadClean::distinctName(name, number), expected);
        QCOMPARE(ThreadClean::nameBeforeNumber(expected), name);
    }
}

void tst_ThreadClean::namesBeforeNumbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("numbered without a blank") << "movie(2).mkv" << "movie.mkv";
    QTest::newRow("numbered twice") << "movie (1) (2).mkv" << "movie (1).mkv";
    QTest::newRow("blank before the number in the name") << "a  (1).bin" << "a .bin";
    QTest::newRow("not numbered") << "movie.mkv" << "";
    QTest::newRow("parentheses without a number") << "movie (cut).mkv" << "";
    QTest::newRow("number inside the name") << "movie (1)x.mkv" << "";
    QTest::newRow("number alone") << "(1).mkv" << "";
}

// The other way round, also for names other extractors number.
void tst_ThreadClean::namesBeforeNumbers()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ThreadClean::nameBeforeNumber(name), expected);
}

QTEST_GUILESS_MAIN(tst_ThreadClean)
#include "tst_ThreadClean.moc"

