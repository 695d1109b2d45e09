// The whole program killed (SIGKILL, as in a crash) in each moment of the addition of an NZB it
// was handed, and started again. An NZB handed over on the command line, or by a later start that
// then ended as if it was taken, is the program's to keep until it is queued or the user answered
// for it: after the restart each is queued or named, in the log and in the start's box, with its
// NZB file.
//
// The moments, each checked at the kill (no time is waited for):
// - waiting its turn behind another NZB's add dialog: no "Adding new NZB" line for it yet;
// - its add dialog open ("Download NZB" shown, its "Adding new NZB" line logged);
// - after its "Adding new NZB" line, in the middle of its copy into the NZB history (the program
//   frozen in that write);
// - an NZB of the same name as one already queued (the same NZB added twice), the writer held in
//   the middle of its first record: the one queued is downloaded, the other one named;
// - its first record held in the middle of its write while its file is downloaded and decoded:
//   the NZB is named, and nothing the program made stays in the download folder it took (what the
//   user put there meanwhile does, as does a folder of that name that came with a disk mounted or
//   that the user made anew, which the log names, also on a file system that keeps no moment of
//   birth, where the new folder takes the inode of the one removed); a disk of the Download folder
//   not mounted at the next start keeps what it downloaded there until a start finds it;
// - then the start that removes what it downloaded, killed before each step of that removal (its
//   hidden folder, each of its files, the note of the addition once the NZB is named): the next
//   start finishes the removal, and the NZB is named once in the log over both starts.
#include "config/AppConfiguration.h"
#include "model/NzbFiles.h"
#include "platform/writeaside/WriteAside.h"

#include "BirthlessFileSystem.h"
#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "SmallFileSystem.h"
#include "ProgramRunner.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

using NewsPostingFixture::Posted;

constexpr int kPartSize = 2048;

const QString kDialogTitle = QStringLiteral("Download NZB");

QString addingLine(const QString &name)
{
    return QStringLiteral("Adding new NZB: %1...").arg(name);
}

// What the start after the kill says can be done about an NZB lost while being added: add its NZB
// file again while it is there, unless a copy of it is queued.
QString addAgain(const QString &nzbFile)
{
    return QStringLiteral("add its NZB file %1 again").arg(nzbFile);
}

QString copyQueued(const QString &queued)
{
    return QStringLiteral("a copy of it is in the download queue already, as NZB %1").arg(queued);
}

// How it names such an NZB in the log, and in its box.
QString lostLineAdvising(const QString &name, const QString &advice)
{
    return QStringLiteral("NZB %1 was being added when the program stopped, and is not in the download queue: %2")
        .arg(name, advice);
}

QString lostBoxEntryAdvising(const QString &name, const QString &advice)
{
    return QStringLiteral("- %1: %2\n").arg(name, advice);
}

QString lostLine(const QString &name, const QString &nzbFile)
{
    return lostLineAdvising(name, addAgain(nzbFile));
}

QString lostBoxEntry(const QString &name, const QString &nzbFile)
{
    return lostBoxEntryAdvising(name, addAgain(nzbFile));
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The folders of the Download folder that hold a file of this name and size.
QStringList foldersHolding(const QString &downloadRoot, const QString &fileName, qint64 size)
{
    QStringList folders;
    QDirIterator files(downloadRoot, {fileName}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.size() == size)
            folders << file.absolutePath();
    }
    return folders;
}

bool queuedIn(const ProgramRunner &program, const QString &name)
{
    for (const auto &nzb : program.savedQueue()) {
        if (nzb->strName == name)
            return true;
    }
    return false;
}

} // namespace

class tst_ProgramKilledWhileAdding : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedWhileTheAddDialogAsks_data();
    void killedWhileTheAddDialogAsks();
    void killedAfterTheAddingLine_data();
    void killedAfterTheAddingLine();
    void lostTwinOfAQueuedNzbIsNamed();
    void lostAdditionLeavesNothingOfItsOwn_data();
    void lostAdditionLeavesNothingOfItsOwn();
    void lostAdditionOnADiskNotThereAtTheNextStart_data();
    void lostAdditionOnADiskNotThereAtTheNextStart();
    void lostAdditionPutNothingIntoItsDestination();
    void lostAdditionNotedByAnEarlierVersion();
    void removalOfALostAdditionStoppedIsFinished_data();
    void removalOfALostAdditionStoppedIsFinished();

private:
    QString postNzb(const QString &folder, const QString &tag);
    void configure(bool autoDownloadNzb);
    // Started with `nzbFile` into `root`, killed once its one file is decoded whole into its
    // download folder while its first record is held in the middle of its write: that folder.
    QString killedOnceDecoded(const QString &nzbFile, const QString &root, qint64 fileSize);
    // Configured to add NZBs at once, without extracting, into the Download folder `root`.
    bool configureDownloadingInto(const QString &root);
    // With another file system mounted where the disk of a lost addition's download folder was:
    // the next start ends the note, saying once what stays; a later start says nothing of it.
    void checkNoteEndsBesideAnotherFileSystem(const QString &mountPoint, const QString &firstRun, const QString &nzbFile,
                                              const QString &downloadFolder);
    void startAndWaitUntilReady();
    void restartAndExpectNamed(const QString &firstRun, const QMap<QString, QString> &lost);
    void restartAndExpectAdvised(const QString &firstRun, const QMap<QString, QString> &advised);
};

void tst_ProgramKilledWhileAdding::init()
{
    setUpWorkplace();
}

void tst_ProgramKilledWhileAdding::cleanup()
{
    clearWorkplace();
}

// One small file, posted on the news server; the NZB file "<tag>.nzb" in `folder`.
QString tst_ProgramKilledWhileAdding::postNzb(const QString &folder, const QString &tag)
{
    QDir().mkpath(folder);
    return NewsPostingFixture::post(*news, folder, tag, {{tag + QStringLiteral(".bin"), QByteArray(3000, 'q')}},
                                    kPartSize);
}

void tst_ProgramKilledWhileAdding::configure(bool autoDownloadNzb)
{
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoDownloadNzb = autoDownloadNzb;
        config.autoSaveHistoNzb = true;
        config.autoUnrar = false;
    }));
}

// A start with one argument that is no NZB file: once it has logged that and shown a box (the box
// of the start that names the NZBs lost at the last stop, which the refusal's box waits for to be
// answered, else the refusal's), it has named the NZBs lost at the last stop (in the log before,
// in a box shown before) and takes the files of later starts.
void tst_ProgramKilledWhileAdding::startAndWaitUntilReady()
{
    const QString notAnNzb = work->filePath(QStringLiteral("ready.txt"));
    const QString logged = QStringLiteral("Cannot load %1: bad suffix").arg(notAnNzb);
    const QString refused = QStringLiteral("- %1: no such file").arg(notAnNzb);
    const QString named = QStringLiteral("These NZBs were being added when the program stopped");
    const int runsBefore = program->logText().count(logged);
    const int boxesBefore = program->boxTexts().size();
    QVERIFY(program->start({notAnNzb}));
    QVERIFY(program->waitFor([&] {
        const QStringList boxes = program->boxTexts().mid(boxesBefore);
        return program->logText().count(logged) > runsBefore
               && (!boxes.filter(refused).isEmpty() || !boxes.filter(named).isEmpty());
    }));
}

// The next start names each lost NZB (name: its NZB file) in its log and in its box, once each.
void tst_ProgramKilledWhileAdding::restartAndExpectNamed(const QString &firstRun, const QMap<QString, QString> &lost)
{
    QMap<QString, QString> advised;
    for (auto it = lost.cbegin(); it != lost.cend(); ++it)
        advised.insert(it.key(), addAgain(it.value()));
    restartAndExpectAdvised(firstRun, advised);
}

// The same, each with what it says can be done about it.
void tst_ProgramKilledWhileAdding::restartAndExpectAdvised(const QString &firstRun,
                                                           const QMap<QString, QString> &advised)
{
    const int boxesBefore = program->boxTexts().size();
    startAndWaitUntilReady();
    const QString log = program->logText().mid(firstRun.size());
    const QString boxes = program->boxTexts().mid(boxesBefore).join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString seen = QStringLiteral("log:\n%1\n\nboxes:\n%2").arg(log.right(4000), boxes);
    for (auto it = advised.cbegin(); it != advised.cend(); ++it) {
        QVERIFY2(log.count(lostLineAdvising(it.key(), it.value())) == 1, qPrintable(seen));
        QVERIFY2(boxes.count(lostBoxEntryAdvising(it.key(), it.value())) == 1, qPrintable(seen));
    }
}

void tst_ProgramKilledWhileAdding::killedWhileTheAddDialogAsks_data()
{
    QTest::addColumn<bool>("byLaterStarts");
    QTest::newRow("the command line of the start") << false;
    QTest::newRow("later starts") << true;
}

// The first NZB's add dialog is open, the second waits its turn; neither was answered for.
void tst_ProgramKilledWhileAdding::killedWhileTheAddDialogAsks()
{
    QFETCH(bool, byLaterStarts);
    const QString asked = postNzb(work->filePath(QStringLiteral("nzbs")), QStringLiteral("asked"));
    const QString waiting = postNzb(work->filePath(QStringLiteral("nzbs")), QStringLiteral("waiting"));
    configure(false);
    program->watchBoxes();
    const auto dialogShown = [&] { return program->dialogTitles().contains(kDialogTitle); };
    if (byLaterStarts) {
        startAndWaitUntilReady();
        QCOMPARE(program->runLaterStart({asked}), 0);
        QVERIFY(program->waitFor(dialogShown));
        // Taken while the dialog asks (the later start ended as if it was).
        QCOMPARE(program->runLaterStart({waiting}), 0);
    } else {
        QVERIFY(program->start({asked, waiting}));
        QVERIFY(program->waitFor(dialogShown));
    }

    // The moment: the dialog asks for the first NZB, the second has not been begun.
    const QString firstRun = program->logText();
    QVERIFY2(firstRun.contains(addingLine(QStringLiteral("asked"))), qPrintable(firstRun));
    QVERIFY2(!firstRun.contains(addingLine(QStringLiteral("waiting"))), qPrintable(firstRun));
    QCOMPARE(program->dialogTitles().count(kDialogTitle), 1);
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);

    restartAndExpectNamed(firstRun, {{QStringLiteral("asked"), asked}, {QStringLiteral("waiting"), waiting}});
    QVERIFY(program->savedQueue().empty());
    QCOMPARE(program->stop(SIGTERM), 0);
}

void tst_ProgramKilledWhileAdding::killedAfterTheAddingLine_data()
{
    QTest::addColumn<bool>("byLaterStart");
    QTest::newRow("the command line of the start") << false;
    QTest::newRow("a later start") << true;
}

// Queued without a question: the program freezes itself in the middle of the NZB's copy into the
// NZB history, after its "Adding new NZB" line, before anything of it is recorded.
void tst_ProgramKilledWhileAdding::killedAfterTheAddingLine()
{
    QFETCH(bool, byLaterStart);
    const QString said = postNzb(work->filePath(QStringLiteral("nzbs")), QStringLiteral("said"));
    const QString behind = postNzb(work->filePath(QStringLiteral("nzbs")), QStringLiteral("behind"));
    configure(true);
    program->watchBoxes();
    program->stopAtWrite(program->dataFolder() + QStringLiteral("/HISTO_NZB/"), 1);
    QMap<QString, QString> lost{{QStringLiteral("said"), said}};
    if (byLaterStart) {
        startAndWaitUntilReady();
        QCOMPARE(program->runLaterStart({said}), 0);
    } else {
        QVERIFY(program->start({said, behind}));
        lost.insert(QStringLiteral("behind"), behind);
    }
    QVERIFY(program->waitUntilFrozen());

    // The moment: said to be added, nothing of it recorded; the NZB behind it not begun.
    const QString firstRun = program->logText();
    QVERIFY2(firstRun.contains(addingLine(QStringLiteral("said"))), qPrintable(firstRun));
    QVERIFY2(!firstRun.contains(addingLine(QStringLiteral("behind"))), qPrintable(firstRun));
    QVERIFY(!queuedIn(*program, QStringLiteral("said")));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);

    restartAndExpectNamed(firstRun, lost);
    QVERIFY(program->savedQueue().empty());
    QCOMPARE(program->stop(SIGTERM), 0);
}

// The same NZB added twice (two files of one name): the first is queued, the second's first record
// is held in the middle of its write when the program is killed. The second is named, the first
// downloaded; the start does not ask for the second to be added again, which would download it
// twice, but says that a copy of it is queued.
void tst_ProgramKilledWhileAdding::lostTwinOfAQueuedNzbIsNamed()
{
    const QString first = postNzb(work->filePath(QStringLiteral("first")), QStringLiteral("twin"));
    const QString second = work->filePath(QStringLiteral("second/twin.nzb"));
    QVERIFY(QDir().mkpath(QFileInfo(second).path()));
    QVERIFY(QFile::copy(first, second));
    configure(true);
    program->watchBoxes();
    const QString recordHold = work->filePath(QStringLiteral("record hold"));
    QVERIFY(HeldToolFixture::writeAll(recordHold, "hold"));
    program->holdAtWrite(program->dataFolder() + QStringLiteral("/Nzb/Nzb_1"), 1, recordHold);
    QVERIFY(program->start({first, second}));
    const QString added = QStringLiteral("NZB twin added to download list");
    QVERIFY(program->waitFor([&] {
        return program->isHeldAtWrite() && program->logText().contains(added)
               && program->notedAdditions().contains(QStringLiteral("twin"));
    }));

    // The moment: the first is recorded and said to be added, the second's record is being written.
    const QString firstRun = program->logText();
    QCOMPARE(firstRun.count(added), 1);
    QCOMPARE(firstRun.count(addingLine(QStringLiteral("twin"))), 2);
    QCOMPARE(program->savedQueue().size(), size_t(1));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QVERIFY(QFile::remove(recordHold));

    restartAndExpectAdvised(firstRun, {{QStringLiteral("twin"), copyQueued(QStringLiteral("twin"))}});
    QVERIFY2(!program->logText().mid(firstRun.size()).contains(lostLine(QStringLiteral("twin"), second)),
             qPrintable(program->logText().right(3000)));
    const QString success = QStringLiteral("NZB twin has been successfully downloaded");
    QVERIFY(program->waitFor([&] { return program->logText().mid(firstRun.size()).contains(success); }));
    const QString laterLog = program->logText().mid(firstRun.size());
    QCOMPARE(laterLog.count(success), 1);
    QVERIFY2(!laterLog.contains(lostLine(QStringLiteral("twin"), first)), qPrintable(laterLog));
    QCOMPARE(program->stop(SIGTERM), 0);
}

void tst_ProgramKilledWhileAdding::lostAdditionLeavesNothingOfItsOwn_data()
{
    // Below the work folder; empty: the default one; "birthless": on a file system of its own that
    // keeps no moment of birth.
    QTest::addColumn<QString>("downloadRoot");
    QTest::addColumn<QString>("meanwhile"); // what happens between the stop and the next start
    QTest::newRow("nothing else in its folder") << "" << "";
    QTest::newRow("a file of the user's put in its folder") << "" << "user's file";
    // A disk not mounted yet at the addition (its folder made on the disk's mount point), then
    // mounted with a folder of the same name: the user's, an earlier download of the same NZB in it.
    QTest::newRow("the Download folder not there at the addition, then a disk's")
        << "Disk/Download" << "disk mounted";
    // The same, the files of the disk's folder written since the addition (on another computer).
    QTest::newRow("the Download folder not there at the addition, then a disk's of newer files")
        << "Disk/Download" << "disk mounted, files since";
    // Its folder removed by the user, and one of the same name made there, with a file of the name
    // the NZB's file asked for.
    QTest::newRow("its folder made anew by the user") << "" << "made anew";
    // Where no moment of birth tells a folder made anew from the one removed (ext3, ext4 of small
    // inodes, NFS v3), the new one taking its inode.
    QTest::newRow("no moment of birth kept: nothing else in its folder") << "birthless" << "";
    QTest::newRow("no moment of birth kept: its folder made anew by the user") << "birthless"
                                                                                << "made anew, its inode taken";
}

bool tst_ProgramKilledWhileAdding::configureDownloadingInto(const QString &root)
{
    return program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoDownloadNzb = true;
        config.autoSaveHistoNzb = true;
        config.autoUnrar = false;
        config.downloadFolder = root;
    });
}

QString tst_ProgramKilledWhileAdding::killedOnceDecoded(const QString &nzbFile, const QString &root, qint64 fileSize)
{
    program->watchBoxes();
    const QString recordHold = work->filePath(QStringLiteral("record hold"));
    if (!HeldToolFixture::writeAll(recordHold, "hold"))
        return QString();
    program->holdAtWrite(program->dataFolder() + QStringLiteral("/Nzb/Nzb_0"), 1, recordHold);
    if (!program->start({nzbFile})
        || !program->waitFor([&] {
               return program->isHeldAtWrite() && foldersHolding(root, QStringLiteral("orphan.bin"), fileSize).size() == 1;
           }))
        return QString();
    // The moment: its file decoded whole in its download folder, its first record not on disk.
    const QString firstRun = program->logText();
    const QString downloadFolder = foldersHolding(root, QStringLiteral("orphan.bin"), fileSize).value(0);
    if (firstRun.contains(QStringLiteral("NZB orphan added to download list")) || !program->savedQueue().empty()
        || QFileInfo(downloadFolder).absolutePath() != QFileInfo(root).absoluteFilePath()
        || program->stop(SIGKILL) != ProgramRunner::kKilled || !QFile::remove(recordHold))
        return QString();
    return downloadFolder;
}

// The first record of the NZB is held in the middle of its write; the rest of the program goes on
// and decodes its file into the download folder it took. Killed there, the next start names the
// NZB and removes what the program made in that folder, then the folder once nothing else is in
// it: what the user put there stays. A folder at its path that is not the one the program made
// (another disk's, one the user made anew) keeps every file, whatever its name and time, and the
// log names it.
void tst_ProgramKilledWhileAdding::lostAdditionLeavesNothingOfItsOwn()
{
    QFETCH(QString, downloadRoot);
    QFETCH(QString, meanwhile);
    // postNzb's one file.
    const qint64 fileSize = 3000;
    const QString nzbFile = postNzb(work->filePath(QStringLiteral("nzbs")), QStringLiteral("orphan"));
    std::unique_ptr<BirthlessFileSystem> birthless;
    QString root = program->dataFolder() + QStringLiteral("/Download");
    if (downloadRoot == QLatin1String("birthless")) {
        birthless = std::make_unique<BirthlessFileSystem>(work->filePath(QStringLiteral("birthless.img")),
                                                          work->filePath(QStringLiteral("Birthless")));
        if (!birthless->isValid())
            QSKIP("no file system without moments of birth can be mounted here (needs root, mkfs.ext4, a loop device)");
        root = work->filePath(QStringLiteral("Birthless/Download"));
    } else if (!downloadRoot.isEmpty()) {
        root = work->filePath(downloadRoot);
    }
    QVERIFY(configureDownloadingInto(root));
    QVERIFY(!QFileInfo::exists(root) || downloadRoot.isEmpty());
    const QString downloadFolder = killedOnceDecoded(nzbFile, root, fileSize);
    QVERIFY2(!downloadFolder.isEmpty(), qPrintable(program->logText().right(3000)));
    const QString firstRun = program->logText();

    // What is the user's when the program starts again: its name and its bytes.
    QMap<QString, QByteArray> users;
    const bool diskMounted = meanwhile.startsWith(QLatin1String("disk mounted"));
    if (diskMounted) {
        const QString disk = work->filePath(downloadRoot.section(QLatin1Char('/'), 0, 0));
        QVERIFY(QDir().rename(disk, disk + QStringLiteral(" before the mount")));
        users.insert(QStringLiteral("orphan.bin"), QByteArray(fileSize, 'e'));
        users.insert(QStringLiteral("notes.txt"), "the user's own");
    } else if (meanwhile == QLatin1String("made anew")) {
        // Removed once the new one is made (which then cannot take its inode).
        const QString removed = downloadFolder + QStringLiteral(" removed");
        QVERIFY(QDir().rename(downloadFolder, removed));
        QVERIFY(QDir().mkdir(downloadFolder));
        QVERIFY(QDir(removed).removeRecursively());
        users.insert(QStringLiteral("orphan.bin"), QByteArray(fileSize, 'u'));
    } else if (meanwhile == QLatin1String("made anew, its inode taken")) {
        const ino_t inode = inodeOf(downloadFolder);
        QVERIFY(QDir(downloadFolder).removeRecursively());
        QVERIFY(QDir().mkdir(downloadFolder));
        QVERIFY2(inodeOf(downloadFolder) == inode, "the file system gave the new folder another inode");
        users.insert(QStringLiteral("orphan.bin"), QByteArray(fileSize, 'u'));
    } else if (meanwhile == QLatin1String("user's file")) {
        users.insert(QStringLiteral("notes.txt"), "the user's own");
    }
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        QVERIFY(QDir().mkpath(downloadFolder));
        const QString path = downloadFolder + QLatin1Char('/') + it.key();
        QVERIFY(HeldToolFixture::writeAll(path, it.value()));
        // Files of the disk were there before the addition.
        if (meanwhile == QLatin1String("disk mounted")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        }
    }

    restartAndExpectNamed(firstRun, {{QStringLiteral("orphan"), nzbFile}});
    if (users.isEmpty()) {
        QVERIFY2(!QFileInfo::exists(downloadFolder), qPrintable(downloadFolder));
        const QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    } else {
        const QStringList left =
            QDir(downloadFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(left, QStringList(users.keys()));
        for (auto it = users.cbegin(); it != users.cend(); ++it) {
            QFile file(downloadFolder + QLatin1Char('/') + it.key());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), it.value());
        }
    }
    // A folder of that name that is not the one the program made is named, with what became of it.
    if (diskMounted || meanwhile.startsWith(QLatin1String("made anew"))) {
        const QString said = QStringLiteral("NZB orphan was being added when the program stopped: %1 is not known as "
                                            "the download folder the program made for it, so only the program's "
                                            "hidden folders were removed from it")
                                 .arg(downloadFolder);
        QVERIFY2(program->logText().count(said) == 1, qPrintable(program->logText().right(3000)));
    }
    QCOMPARE(program->stop(SIGTERM), 0);
}

void tst_ProgramKilledWhileAdding::lostAdditionOnADiskNotThereAtTheNextStart_data()
{
    QTest::addColumn<bool>("otherMounted");
    QTest::newRow("the disk not mounted") << false;
    QTest::newRow("another file system mounted where the disk was") << true;
}

// The disk of the Download folder is not mounted when the program starts after the stop that cost
// the addition (it comes later in the boot, or is plugged in later). The start names the NZB and
// says that its download folder cannot be reached, and what the program downloaded there stays
// until a start finds it. Once the disk is mounted again, the next start removes it (and does not
// name the NZB again).
// Or another file system is mounted where the disk was (a new disk, a memory file system): the
// folder the program made cannot come back there. The start names the NZB and says, once, that
// what it downloaded stays on the file system it was made on; the note ends, and later starts say
// nothing more of it. The other file system is left as it is.
void tst_ProgramKilledWhileAdding::lostAdditionOnADiskNotThereAtTheNextStart()
{
    QFETCH(bool, otherMounted);
    const qint64 fileSize = 3000;
    const QString nzbFile = postNzb(work->filePath(QStringLiteral("nzbs")), QStringLiteral("orphan"));
    const QString mountPoint = work->filePath(QStringLiteral("Disk"));
    BirthlessFileSystem disk(work->filePath(QStringLiteral("disk.img")), mountPoint);
    if (!disk.isValid())
        QSKIP("no file system can be mounted and unmounted here (needs root, mkfs.ext4, a loop device)");
    const QString root = work->filePath(QStringLiteral("Disk/Download"));
    const QString downloadFolder = configureDownloadingInto(root) ? killedOnceDecoded(nzbFile, root, fileSize) : QString();
    QVERIFY2(!downloadFolder.isEmpty(), qPrintable(program->logText().right(3000)));
    const QString firstRun = program->logText();
    QVERIFY(disk.unmount());
    QVERIFY(!QFileInfo::exists(downloadFolder));
    if (otherMounted) {
        checkNoteEndsBesideAnotherFileSystem(mountPoint, firstRun, nzbFile, downloadFolder);
        return;
    }

    restartAndExpectNamed(firstRun, {{QStringLiteral("orphan"), nzbFile}});
    const QString waits = QStringLiteral("NZB orphan was being added when the program stopped: its download folder %1 "
                                         "cannot be reached (the file system the program made it on is not mounted "
                                         "there), so what the program downloaded into it stays until a start finds it")
                              .arg(downloadFolder);
    QVERIFY2(program->logText().mid(firstRun.size()).count(waits) == 1, qPrintable(program->logText().right(3000)));
    QCOMPARE(program->notedAdditions(), QStringList{QStringLiteral("orphan")});
    QCOMPARE(program->stop(SIGTERM), 0);

    QVERIFY(disk.mount());
    QVERIFY(QFileInfo::exists(downloadFolder + QStringLiteral("/orphan.bin")));
    startAndWaitUntilReady();
    const QString log = program->logText().mid(firstRun.size());
    QVERIFY2(!QFileInfo::exists(downloadFolder), qPrintable(downloadFolder));
    const QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
    QCOMPARE(program->notedAdditions(), QStringList());
    QVERIFY2(log.count(lostLine(QStringLiteral("orphan"), nzbFile)) == 1, qPrintable(log.right(3000)));
    QVERIFY2(log.count(waits) == 1, qPrintable(log.right(3000)));
    QCOMPARE(program->stop(SIGTERM), 0);
}

void tst_ProgramKilledWhileAdding::checkNoteEndsBesideAnotherFileSystem(const QString &mountPoint, const QString &firstRun,
                                                                        const QString &nzbFile,
                                                                        const QString &downloadFolder)
{
    SmallFileSystem other(mountPoint, 64 * 1024 * 1024);
    QVERIFY(other.isMounted());
    QVERIFY(HeldToolFixture::writeAll(mountPoint + QStringLiteral("/other.txt"), "another disk's"));

    restartAndExpectNamed(firstRun, {{QStringLiteral("orphan"), nzbFile}});
    const QString ends = QStringLiteral("NZB orphan was being added when the program stopped: its download folder %1 "
                                        "can no longer be reached (another file system is mounted at %2), so what the "
                                        "program downloaded into it (orphan.bin) stays on the file system it made it "
                                        "on; it is no longer waited for")
                             .arg(downloadFolder, mountPoint);
    QVERIFY2(program->logText().mid(firstRun.size()).count(ends) == 1, qPrintable(program->logText().right(3000)));
    QVERIFY(!program->logText().mid(firstRun.size()).contains(QStringLiteral("cannot be reached")));
    QCOMPARE(program->notedAdditions(), QStringList());
    QCOMPARE(program->stop(SIGTERM), 0);

    const QString secondRun = program->logText();
    startAndWaitUntilReady();
    const QString log = program->logText().mid(secondRun.size());
    QVERIFY2(!log.contains(QStringLiteral("NZB orphan was being added")), qPrintable(log.right(3000)));
    QCOMPARE(program->stop(SIGTERM), 0);
    QFile kept(mountPoint + QStringLiteral("/other.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("another disk's"));
}

// A note an earlier version left (it said whether the download folder was free, not which files
// the NZB would make there): the start names the NZB, removes only the program's hidden folder from
// that folder, and says so in the log; the file there stays, the program's or not.
void tst_ProgramKilledWhileAdding::lostAdditionNotedByAnEarlierVersion()
{
    const QString nzbFile = postNzb(work->filePath(QStringLiteral("nzbs")), QStringLiteral("earlier"));
    configure(true);
    program->watchBoxes();
    const QString folder = program->dataFolder() + QStringLiteral("/Download/earlier");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(HeldToolFixture::writeAll(folder + QStringLiteral("/earlier.bin"), "downloaded, or the user's"));
    // Marked with the program's key, as the program would have.
    QVERIFY(WriteAside::useKeyFile(program->dataFolder() + QStringLiteral("/WriteAside.key")));
    QVERIFY(!WriteAside::make(folder, folder).isEmpty());
    const QString notes = program->dataFolder() + QStringLiteral("/Nzb/Adding");
    QVERIFY(QDir().mkpath(notes));
    QVERIFY(HeldToolFixture::writeAll(notes + QStringLiteral("/Nzb_0a1b2c3d-0000-4000-8000-000000000001"),
                                      "earlier\n" + QFile::encodeName(nzbFile) + "\n\n0a1b2c3d-0000-4000-8000-000000000001\n"
                                          + QFile::encodeName(folder) + "\n1"));

    restartAndExpectNamed(QString(), {{QStringLiteral("earlier"), nzbFile}});
    const QString said = QStringLiteral("NZB earlier was being added when the program stopped: which files of its "
                                        "download folder %1 it downloaded is not known, so only the program's hidden "
                                        "folders were removed from it")
                             .arg(folder);
    QVERIFY2(program->logText().count(said) == 1, qPrintable(program->logText().right(3000)));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("earlier.bin")});
    QCOMPARE(program->stop(SIGTERM), 0);
}

// The first record of an NZB being added is held in the middle of its write (a slow or busy disk)
// while its split set is downloaded whole: its join waits for the record, so that the program
// killed there leaves nothing of the NZB in its destination, where the removal of a lost addition
// does not reach (the NZB added again would write a second copy beside the first).
void tst_ProgramKilledWhileAdding::lostAdditionPutNothingIntoItsDestination()
{
    const QList<Posted> pieces = NewsPostingFixture::splitSet(QStringLiteral("s.bin"),
                                                              NewsPostingFixture::blockData(6000, 9), 2);
    const QString nzbFolder = work->filePath(QStringLiteral("nzbs"));
    QVERIFY(QDir().mkpath(nzbFolder));
    const QString nzbFile = NewsPostingFixture::post(*news, nzbFolder, QStringLiteral("s"), pieces, kPartSize);
    QString destination;
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoDownloadNzb = true;
        config.autoUnrar = false;
        config.autoUnsplit = true;
        destination = config.destinationFolder;
    }));
    program->watchBoxes();
    const QString recordHold = work->filePath(QStringLiteral("record hold"));
    QVERIFY(HeldToolFixture::writeAll(recordHold, "hold"));
    program->holdAtWrite(program->dataFolder() + QStringLiteral("/Nzb/Nzb_0"), 1, recordHold);
    QVERIFY(program->start({nzbFile}));
    const QString joined = QStringLiteral("Unsplit finished successfully for s");
    const QString waits = QStringLiteral("NZB s is downloaded: its post-processing begins once its queue record is on disk");
    QVERIFY(program->waitFor([&] {
        const QString log = program->logText();
        return program->isHeldAtWrite() && (log.contains(joined) || log.contains(waits));
    }));

    // The moment: every file decoded, the first record not on disk.
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("NZB s added to download list")));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QVERIFY(QFile::remove(recordHold));
    restartAndExpectNamed(firstRun, {{QStringLiteral("s"), nzbFile}});
    QCOMPARE(NewsPostingFixture::filesBelow(destination), QStringList());
    QCOMPARE(program->stop(SIGTERM), 0);
}

void tst_ProgramKilledWhileAdding::removalOfALostAdditionStoppedIsFinished_data()
{
    // The step of the removal the start is stopped before: the removal of the first file of the
    // program's hidden folder in the download folder, of the first or second of the NZB's files
    // there ("s.bin.001", "s.bin.002"), or of the note of the addition, once it is named.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("removal");
    QTest::newRow("its hidden folder") << "hidden folder" << 1;
    QTest::newRow("its first file") << "s.bin.00" << 1;
    QTest::newRow("its last file") << "s.bin.00" << 2;
    QTest::newRow("its note, once named") << "note" << 1;
}

// The NZB is lost while being added (its first record held in the middle of its write, its two
// files decoded, something of a third written aside), and the start that removes what it
// downloaded is itself killed at a step of that removal. The next start finishes it: nothing of
// the program's stays in the Download folder, no note of the addition is left, and the NZB is
// named once in the log over both starts (in a box too, unless the stop came once its line was in
// the log).
void tst_ProgramKilledWhileAdding::removalOfALostAdditionStoppedIsFinished()
{
    QFETCH(QString, step);
    QFETCH(int, removal);
    const QList<Posted> pieces = NewsPostingFixture::splitSet(QStringLiteral("s.bin"),
                                                              NewsPostingFixture::blockData(6000, 7), 2);
    const QString nzbFolder = work->filePath(QStringLiteral("nzbs"));
    QVERIFY(QDir().mkpath(nzbFolder));
    const QString nzbFile = NewsPostingFixture::post(*news, nzbFolder, QStringLiteral("s"), pieces, kPartSize);
    const QString root = program->dataFolder() + QStringLiteral("/Download");
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoDownloadNzb = true;
        config.autoSaveHistoNzb = true;
        config.autoUnrar = false;
        config.autoUnsplit = false;
        config.downloadFolder = root;
    }));
    program->watchBoxes();
    const QString recordHold = work->filePath(QStringLiteral("record hold"));
    QVERIFY(HeldToolFixture::writeAll(recordHold, "hold"));
    program->holdAtWrite(program->dataFolder() + QStringLiteral("/Nzb/Nzb_0"), 1, recordHold);
    QVERIFY(program->start({nzbFile}));
    const auto decoded = [&] {
        const QStringList first = foldersHolding(root, pieces.at(0).name, pieces.at(0).data.size());
        return first.size() == 1 && first == foldersHolding(root, pieces.at(1).name, pieces.at(1).data.size());
    };
    QVERIFY(program->waitFor([&] { return program->isHeldAtWrite() && decoded(); }));
    const QString folder = foldersHolding(root, pieces.at(0).name, pieces.at(0).data.size()).value(0);
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QVERIFY(QFile::remove(recordHold));
    // A third file was being decoded when the program was killed.
    QVERIFY(WriteAside::useKeyFile(program->dataFolder() + QStringLiteral("/WriteAside.key")));
    const QString aside = WriteAside::make(folder, folder);
    QVERIFY(!aside.isEmpty());
    QVERIFY(HeldToolFixture::writeAll(WriteAside::partialIn(aside, QStringLiteral("s.bin.003")), "partial"));
    const QString firstRun = program->logText();
    const int boxesBefore = program->boxTexts().size();

    if (step == QLatin1String("hidden folder"))
        program->stopAtRemoval(aside + QLatin1Char('/'), QString(), removal);
    else if (step == QLatin1String("note"))
        program->stopAtRemoval(program->dataFolder() + QStringLiteral("/Nzb/Adding/"), QStringLiteral("Nzb_"), removal);
    else
        program->stopAtRemoval(folder + QLatin1Char('/'), step, removal);
    QVERIFY(program->start());
    QVERIFY(program->waitUntilFrozen());

    // The moment: the steps before are done, this one is not.
    const auto there = [&](const QString &name) { return QFileInfo::exists(folder + QLatin1Char('/') + name); };
    const int piecesThere = int(there(pieces.at(0).name)) + int(there(pieces.at(1).name));
    if (step == QLatin1String("hidden folder")) {
        QVERIFY(QFileInfo::exists(aside));
        QCOMPARE(piecesThere, 2);
    } else if (step == QLatin1String("note")) {
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
        QCOMPARE(program->logText().mid(firstRun.size()).count(lostLine(QStringLiteral("s"), nzbFile)), 1);
    } else {
        QVERIFY(!QFileInfo::exists(aside));
        QCOMPARE(piecesThere, 3 - removal);
    }
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);

    startAndWaitUntilReady();
    const QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty() && !QFileInfo::exists(folder),
             qPrintable(QStringLiteral("left in %1: %2").arg(root, left.join(QLatin1Char('|')))));
    QCOMPARE(program->notedAdditions(), QStringList());
    const QString log = program->logText().mid(firstRun.size());
    const QString boxes = program->boxTexts().mid(boxesBefore).join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString seen = QStringLiteral("log:\n%1\n\nboxes:\n%2").arg(log.right(4000), boxes);
    QVERIFY2(log.count(lostLine(QStringLiteral("s"), nzbFile)) == 1, qPrintable(seen));
    const int boxesNaming = step == QLatin1String("note") ? 0 : 1;
    QVERIFY2(boxes.count(lostBoxEntry(QStringLiteral("s"), nzbFile)) == boxesNaming, qPrintable(seen));
    QVERIFY(program->savedQueue().empty());
    QCOMPARE(program->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramKilledWhileAdding)
#include "tst_ProgramKilledWhileAdding.moc"
