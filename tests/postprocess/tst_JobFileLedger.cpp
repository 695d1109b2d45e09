// The ledger knows the files a job wrote by what they are: the very file, under any name it is
// given later, and nothing else at a name it noted: not a file put there since, not a copy of its
// file. On a file system whose inode numbers are its own (exFAT), the size and time tell. Its
// notes are whole or none, on the disk once made, read whatever the ledger holds besides them, and
// a look at one job's files never holds up another job's notes.
#include "postprocess/JobFileLedger.h"

#include "TestFiles.h"
#include "../support/BirthlessFileSystem.h"
#include "../support/Ext4FileSystem.h"
#include "../support/ExfatFileSystem.h"
#include "../support/SmallFileSystem.h"
#include "../support/SystemTool.h"
#include "../support/TestThread.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace TestFiles;

namespace {

// Where the kernel makes a thread of this process wait: "0" while it runs.
QByteArray waitOf(pid_t thread)
{
    QFile wchan(QStringLiteral("/proc/self/task/%1/wchan").arg(thread));
    return wchan.open(QIODevice::ReadOnly) ? wchan.readAll() : QByteArray("gone");
}

bool waitsForALock(pid_t thread)
{
    return thread != 0 && waitOf(thread).startsWith("futex");
}

// A wait in the kernel for something else than a lock: with the disk halted, the disk.
bool waitsForTheDisk(pid_t thread)
{
    const QByteArray wait = thread != 0 ? waitOf(thread) : QByteArray("0");
    return wait != "0" && !wait.startsWith("futex");
}

} // namespace

class tst_JobFileLedger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void theVeryFileUnderAnyName_data();
    void theVeryFileUnderAnyName();
    void namesOfEveryKind();
    void lineCutShortIsNoNote_data();
    void lineCutShortIsNoNote();
    void copyWithItsTimesWhereTheFileStood_data();
    void copyWithItsTimesWhereTheFileStood();
    void noteSurvivesAPowerCut();
    void hostileFields_data();
    void hostileFields();
    void ledgerPastTwoGiB();
    void ownerAndGapsOfTheLastNote();
    void earlierVersionFilesAreAdopted();
    void onExfat();
    void filesOfTheSameBytesOnExfat();
    void noteBesideALookOnAStalledDisk();

private:
    QString ledgerFileIn(const QString &jobFolder) const;
    QString laterRunsCopy(const QString &jobFolder);
    std::unique_ptr<QTemporaryDir> work;
    QString folder;
    int laterRuns = 0;
};

void tst_JobFileLedger::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    folder = work->filePath(QStringLiteral("Download/set"));
    QVERIFY(QDir().mkpath(folder));
}

void tst_JobFileLedger::theVeryFileUnderAnyName_data()
{
    QTest::addColumn<QString>("afterwards"); // what happens to the noted file
    QTest::addColumn<bool>("own");           // whether the file at its name is the job's then
    QTest::newRow("left as it is") << QStringLiteral("nothing") << true;
    QTest::newRow("renamed (par2's backup)") << QStringLiteral("renamed") << true;
    QTest::newRow("removed, the user's put at its name") << QStringLiteral("replaced") << false;
    QTest::newRow("copied, the copy put at its name") << QStringLiteral("copied") << false;
    QTest::newRow("written into since") << QStringLiteral("changed") << false;
}

void tst_JobFileLedger::theVeryFileUnderAnyName()
{
    QFETCH(QString, afterwards);
    QFETCH(bool, own);
    const QString aside = folder + QStringLiteral("/partial");
    const QByteArray bytes = patternBytes(5000, 3);
    QVERIFY(writeFile(aside, bytes));
    JobFileLedger ledger(folder, folder);
    QVERIFY(!ledger.exists());
    QVERIFY(ledger.note(aside, QStringLiteral("a.bin"), QStringLiteral("a.bin"), QStringLiteral("owner"), 0));
    QVERIFY(ledger.exists());
    const QString path = folder + QStringLiteral("/a.bin");
    QVERIFY(QFile::rename(aside, path));
    QString checked = path;
    if (afterwards == QLatin1String("renamed")) {
        checked = path + QStringLiteral(".1");
        QVERIFY(QFile::rename(path, checked));
    } else if (afterwards == QLatin1String("replaced")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(writeFile(path, bytes));
    } else if (afterwards == QLatin1String("copied")) {
        // cp -a: the same bytes and times, another file.
        const QString copy = work->filePath(QStringLiteral("copy"));
        QVERIFY(QFile::copy(path, copy));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0) == 0);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(copy, path));
    } else if (afterwards == QLatin1String("changed")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("more") == 4);
    }
    QCOMPARE(ledger.isOwn(checked), own);
    QCOMPARE(ledger.isOwn(checked, QStringLiteral("owner")), own);
    QVERIFY(!ledger.isOwn(checked, QStringLiteral("another posted file")));
    // Another job's ledger in the same folder knows none of it.
    QVERIFY(!JobFileLedger(folder, folder + QStringLiteral("/other")).isOwn(checked));
    JobFileLedger::removeFrom(folder, folder);
    QVERIFY(!ledger.exists());
    QVERIFY(!ledger.isOwn(checked));
}

// Names with the characters the ledger's lines are made of.
void tst_JobFileLedger::namesOfEveryKind()
{
    JobFileLedger ledger(folder, folder);
    const QStringList names{QStringLiteral("tab\there.bin"), QStringLiteral("line\nbreak.bin"),
                            QStringLiteral("per%25cent.bin"), QStringLiteral("ümlaut ünd space.bin")};
    for (const QString &name : names) {
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, name.toUtf8()));
        QVERIFY(ledger.noteInPlace(name, name + QStringLiteral(" given"), QStringLiteral("o\tw\nner")));
    }
    for (const QString &name : names) {
        JobFileLedger::Entry entry;
        QVERIFY2(JobFileLedger(folder, folder).find(folder + QLatin1Char('/') + name, entry), qPrintable(name));
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.given, name + QStringLiteral(" given"));
        QCOMPARE(entry.owner, QStringLiteral("o\tw\nner"));
    }
}

QString tst_JobFileLedger::ledgerFileIn(const QString &jobFolder) const
{
    const QStringList hidden = QDir(jobFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    return hidden.size() == 1 ? jobFolder + QLatin1Char('/') + hidden.first() + QStringLiteral("/ledger") : QString();
}

// The job's ledger as a later run of the program reads it, from its start: its hidden folder
// copied (holes kept) into a folder of its own, whose ledger this process never read.
QString tst_JobFileLedger::laterRunsCopy(const QString &jobFolder)
{
    const QString copy = work->filePath(QStringLiteral("later-run-%1").arg(++laterRuns));
    const QString hidden = QFileInfo(ledgerFileIn(jobFolder)).path();
    if (!QDir().mkpath(copy) || !SystemTool::run(QStringLiteral("cp"), {QStringLiteral("-a"), hidden, copy + QLatin1Char('/')}))
        qWarning("the ledger of %s cannot be copied", qPrintable(jobFolder));
    return copy;
}

void tst_JobFileLedger::lineCutShortIsNoNote_data()
{
    QTest::addColumn<QString>("cut");
    QTest::newRow("by a stop as it was written") << QStringLiteral("stop");
    QTest::newRow("by a stop inside its last field") << QStringLiteral("stop in its last field");
    QTest::newRow("by a full disk (64 KiB tmpfs)") << QStringLiteral("full disk");
}

// A note cut short leaves a line without its end: it is no note, and the notes written after it
// are read.
void tst_JobFileLedger::lineCutShortIsNoNote()
{
    QFETCH(QString, cut);
    std::unique_ptr<SmallFileSystem> disk;
    QString jobFolder = folder;
    if (cut == QLatin1String("full disk")) {
        disk = std::make_unique<SmallFileSystem>(work->filePath(QStringLiteral("small")), 64 * 1024);
        if (!disk->isMounted())
            QSKIP("no tmpfs can be mounted here (root)");
        jobFolder = work->filePath(QStringLiteral("small/set"));
    }
    for (const char *name : {"a.bin", "b.bin", "c.bin"})
        QVERIFY(writeFile(jobFolder + QLatin1Char('/') + QLatin1String(name), name));
    JobFileLedger ledger(jobFolder, jobFolder);
    QVERIFY(ledger.noteInPlace(QStringLiteral("a.bin"), QStringLiteral("a.bin"), QStringLiteral("A")));
    if (cut == QLatin1String("full disk")) {
        // The disk fills up; a note longer than what is left of the ledger's last page is cut.
        QFile filler(work->filePath(QStringLiteral("small/filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        errno = 0;
        QVERIFY(!ledger.noteInPlace(QStringLiteral("b.bin"), QStringLiteral("b.bin"), QString(8000, QLatin1Char('B'))));
        QCOMPARE(errno, ENOSPC);
        QVERIFY(filler.remove());
    } else {
        QByteArray cutLine = "tq1\tb.bin\tb.bin\t\t0\t12";
        if (cut == QLatin1String("stop in its last field")) {
            // The note of b.bin as a ledger writes it, but its last two characters and its end.
            const QString scratch = work->filePath(QStringLiteral("scratch"));
            QVERIFY(QDir().mkpath(scratch));
            QVERIFY(JobFileLedger(scratch, scratch).note(jobFolder + QStringLiteral("/b.bin"), QStringLiteral("b.bin"),
                                                         QStringLiteral("b.bin"), QStringLiteral("B")));
            const QByteArray whole = readFile(ledgerFileIn(scratch));
            QVERIFY(whole.endsWith('\n'));
            cutLine = whole.left(whole.size() - 3);
        }
        QFile ledgerFile(ledgerFileIn(jobFolder));
        QVERIFY(ledgerFile.open(QIODevice::Append));
        QVERIFY(ledgerFile.write(cutLine) == cutLine.size());
        ledgerFile.close();
    }
    QVERIFY(ledger.noteInPlace(QStringLiteral("c.bin"), QStringLiteral("c.bin"), QStringLiteral("C")));
    for (const JobFileLedger &reader : {ledger, JobFileLedger(laterRunsCopy(jobFolder), jobFolder)}) {
        QVERIFY(!reader.isOwn(jobFolder + QStringLiteral("/b.bin")));
        QVERIFY(reader.isOwn(jobFolder + QStringLiteral("/a.bin"), QStringLiteral("A")));
        QVERIFY2(reader.isOwn(jobFolder + QStringLiteral("/c.bin"), QStringLiteral("C")),
                 "the note written after the cut line is lost");
    }
}

void tst_JobFileLedger::copyWithItsTimesWhereTheFileStood_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("the machine's disk") << QString();
    QTest::newRow("ext4 (birth times)") << QStringLiteral("ext4");
    QTest::newRow("ext4 of 128-byte inodes (no birth time)") << QStringLiteral("birthless");
}

// The job's file removed and a copy that kept its times (cp -a of a backup) put at its name: the
// copy may take the very inode the file had, with its size and time. It is another file.
void tst_JobFileLedger::copyWithItsTimesWhereTheFileStood()
{
    QFETCH(QString, disk);
    std::unique_ptr<Ext4FileSystem> mounted;
    if (disk == QLatin1String("ext4"))
        mounted = std::make_unique<Ext4FileSystem>(work->filePath(QStringLiteral("ext4.img")), work->filePath(QStringLiteral("disk")));
    else if (disk == QLatin1String("birthless"))
        mounted = std::make_unique<BirthlessFileSystem>(work->filePath(QStringLiteral("ext4.img")), work->filePath(QStringLiteral("disk")));
    if (mounted && !mounted->isValid())
        QSKIP("no ext4 can be mounted here (root, mkfs.ext4 and a loop device)");
    const QString jobFolder = mounted ? work->filePath(QStringLiteral("disk/set")) : folder;
    const QString backup = QFileInfo(jobFolder).path() + QStringLiteral("/backup.bin");
    const QString path = jobFolder + QStringLiteral("/a.bin");
    QVERIFY(QDir().mkpath(jobFolder));
    JobFileLedger ledger(jobFolder, jobFolder);
    // Another file may take the inode first on a disk others write to: the file is written again.
    constexpr int kTries = 100;
    bool sameInode = false;
    for (int attempt = 0; attempt < kTries && !sameInode; ++attempt) {
        QFile::remove(path);
        QFile::remove(backup);
        QVERIFY(writeFile(jobFolder + QStringLiteral("/partial"), patternBytes(5000, quint32(attempt))));
        QVERIFY(ledger.note(jobFolder + QStringLiteral("/partial"), QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                            QStringLiteral("A")));
        QVERIFY(QFile::rename(jobFolder + QStringLiteral("/partial"), path));
        QVERIFY(ledger.isOwn(path, QStringLiteral("A")));
        QVERIFY(SystemTool::run(QStringLiteral("cp"), {QStringLiteral("-a"), path, backup}));
        struct stat noted {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &noted) == 0);
        QVERIFY(QFile::remove(path));
        QVERIFY(SystemTool::run(QStringLiteral("cp"), {QStringLiteral("-a"), backup, path}));
        struct stat copy {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &copy) == 0);
        QCOMPARE(copy.st_size, noted.st_size);
        QCOMPARE(copy.st_mtim.tv_nsec, noted.st_mtim.tv_nsec);
        sameInode = copy.st_ino == noted.st_ino;
    }
    if (!sameInode)
        QSKIP("the copy never took the inode of the file it replaced");
    QVERIFY2(!ledger.isOwn(path), "the copy is taken for the job's file");
    QVERIFY(!JobFileLedger(jobFolder, jobFolder).ownAmong(JobFileLedger::entriesOf(jobFolder)).contains(true));
}

// A note made is on the disk: the power going off just after it (and after the job's file took
// its name) keeps it, with the file.
void tst_JobFileLedger::noteSurvivesAPowerCut()
{
    Ext4FileSystem disk(work->filePath(QStringLiteral("ext4.img")), work->filePath(QStringLiteral("disk")));
    if (!disk.isValid())
        QSKIP("no ext4 can be mounted here (root, mkfs.ext4 and a loop device)");
    const QString jobFolder = work->filePath(QStringLiteral("disk/set"));
    QVERIFY(QDir().mkpath(jobFolder));
    JobFileLedger ledger(jobFolder, jobFolder);
    for (const char *name : {"a.bin", "b.bin"}) {
        const QString partial = jobFolder + QStringLiteral("/partial");
        QVERIFY(writeFile(partial, patternBytes(3000, quint32(name[0]))));
        QFile written(partial);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(::fsync(written.handle()) == 0);
        written.close();
        QVERIFY(ledger.note(partial, QLatin1String(name), QLatin1String(name), QStringLiteral("A")));
        QVERIFY(QFile::rename(partial, jobFolder + QLatin1Char('/') + QLatin1String(name)));
    }
    // The journal takes in what was named since its last commit, as it does every few seconds,
    // and a sync of another file makes it do now.
    QVERIFY(writeFile(work->filePath(QStringLiteral("disk/other")), "other"));
    QFile other(work->filePath(QStringLiteral("disk/other")));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QVERIFY(::fsync(other.handle()) == 0);
    other.close();
    if (!disk.powerCut())
        QSKIP("this kernel cannot shut an ext4 down (EXT4_IOC_SHUTDOWN)");
    for (const char *name : {"a.bin", "b.bin"}) {
        const QString path = jobFolder + QLatin1Char('/') + QLatin1String(name);
        QCOMPARE(readFile(path), patternBytes(3000, quint32(name[0])));
        QVERIFY2(JobFileLedger(jobFolder, jobFolder).isOwn(path, QStringLiteral("A")),
                 qPrintable(QStringLiteral("the note of %1 is lost; the ledger holds: ").arg(QLatin1String(name))
                            + QString::fromUtf8(readFile(ledgerFileIn(jobFolder)))));
    }
}

void tst_JobFileLedger::hostileFields_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<bool>("note");
    QTest::newRow("plain names") << QByteArray("a.bin") << QByteArray("a.bin") << true;
    QTest::newRow("given: a path up") << QByteArray("a.bin") << QByteArray("..%2F..%2Fetc%2Fpasswd") << false;
    QTest::newRow("given: a path down") << QByteArray("a.bin") << QByteArray("sub%2Fa.bin") << false;
    QTest::newRow("given: an absolute path") << QByteArray("a.bin") << QByteArray("%2Fetc%2Fpasswd") << false;
    QTest::newRow("given: ..") << QByteArray("a.bin") << QByteArray("..") << false;
    QTest::newRow("given: .") << QByteArray("a.bin") << QByteArray(".") << false;
    QTest::newRow("given: empty") << QByteArray("a.bin") << QByteArray() << false;
    QTest::newRow("given: a NUL") << QByteArray("a.bin") << QByteArray("a%00.bin") << false;
    QTest::newRow("name: a path") << QByteArray("..%2Fa.bin") << QByteArray("a.bin") << false;
    QTest::newRow("name: ..") << QByteArray("..") << QByteArray("a.bin") << false;
}

// The ledger lies in the download folder (a shared or removable disk): a note whose names would
// lead out of the folder, or name none, is no note.
void tst_JobFileLedger::hostileFields()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, given);
    QFETCH(bool, note);
    const QString path = folder + QStringLiteral("/a.bin");
    QVERIFY(writeFile(folder + QStringLiteral("/first.bin"), "the job's first file"));
    QVERIFY(writeFile(path, "a file the forged note names"));
    JobFileLedger ledger(folder, folder);
    QVERIFY(ledger.noteInPlace(QStringLiteral("first.bin"), QStringLiteral("first.bin"), QStringLiteral("A")));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QFile ledgerFile(ledgerFileIn(folder));
    QVERIFY(ledgerFile.open(QIODevice::Append));
    const QByteArray line = "tq1\t" + name + '\t' + given + "\tA\t0\t" + QByteArray::number(quint64(st.st_ino)) + '\t'
                            + QByteArray::number(qint64(st.st_size)) + '\t'
                            + QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + '\n';
    QVERIFY(ledgerFile.write(line) == line.size());
    ledgerFile.close();
    JobFileLedger::Entry entry;
    QCOMPARE(JobFileLedger(folder, folder).find(path, entry), note);
    QCOMPARE(ledger.isOwn(path), note);
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/first.bin"), QStringLiteral("A")));
}

// A ledger grown past 2 GiB (a hole of a damaged disk, or written so on purpose) is read to its
// end: the notes past that size count.
void tst_JobFileLedger::ledgerPastTwoGiB()
{
    JobFileLedger ledger(folder, folder);
    QVERIFY(writeFile(folder + QStringLiteral("/a.bin"), "a"));
    QVERIFY(writeFile(folder + QStringLiteral("/b.bin"), "bb"));
    QVERIFY(ledger.noteInPlace(QStringLiteral("a.bin"), QStringLiteral("a.bin"), QStringLiteral("A")));
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/a.bin")));
    {
        QFile ledgerFile(ledgerFileIn(folder));
        QVERIFY(ledgerFile.open(QIODevice::ReadWrite));
        QVERIFY(ledgerFile.resize((qint64(2) << 30) + 4096)); // a hole: no room taken
    }
    QVERIFY(ledger.noteInPlace(QStringLiteral("b.bin"), QStringLiteral("b.bin"), QStringLiteral("B")));
    for (const JobFileLedger &reader : {ledger, JobFileLedger(laterRunsCopy(folder), folder)}) {
        QVERIFY(reader.isOwn(folder + QStringLiteral("/a.bin"), QStringLiteral("A")));
        QVERIFY2(reader.isOwn(folder + QStringLiteral("/b.bin"), QStringLiteral("B")), "the note past 2 GiB is not read");
    }
}

// The last note of a name tells it: a new decode noted at a name takes the place of the earlier.
void tst_JobFileLedger::ownerAndGapsOfTheLastNote()
{
    JobFileLedger ledger(folder, folder);
    const QString path = folder + QStringLiteral("/a.bin");
    QVERIFY(writeFile(folder + QStringLiteral("/first"), "gapped"));
    QVERIFY(ledger.note(folder + QStringLiteral("/first"), QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                        QStringLiteral("A"), 2));
    QVERIFY(QFile::rename(folder + QStringLiteral("/first"), path));
    JobFileLedger::Entry entry;
    QVERIFY(ledger.find(path, entry));
    QCOMPARE(entry.gaps, 2);
    QVERIFY(writeFile(folder + QStringLiteral("/second"), "whole!"));
    QVERIFY(ledger.note(folder + QStringLiteral("/second"), QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                        QStringLiteral("A"), 0));
    QVERIFY(::rename(QFile::encodeName(folder + QStringLiteral("/second")).constData(), QFile::encodeName(path).constData()) == 0);
    QVERIFY(ledger.find(path, entry));
    QCOMPARE(entry.gaps, 0);
}

// A job an earlier version began knew its files by name: they are noted as they are, once.
void tst_JobFileLedger::earlierVersionFilesAreAdopted()
{
    QVERIFY(writeFile(folder + QStringLiteral("/a.bin"), "a"));
    QVERIFY(writeFile(folder + QStringLiteral("/a (2).bin"), "a2"));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    JobFileLedger ledger(folder, folder);
    ledger.adoptEarlierVersionFiles({{QStringLiteral("a.bin"), QStringLiteral("a.bin")},
                                     {QStringLiteral("a (2).bin"), QStringLiteral("b.bin")}});
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/a.bin")));
    JobFileLedger::Entry entry;
    QVERIFY(ledger.find(folder + QStringLiteral("/a (2).bin"), entry));
    QCOMPARE(entry.given, QStringLiteral("b.bin"));
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/mine.txt")));
    // Once there, the ledger is not written again from names.
    ledger.adoptEarlierVersionFiles({{QStringLiteral("mine.txt"), QStringLiteral("mine.txt")}});
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/mine.txt")));
}

void tst_JobFileLedger::onExfat()
{
    ExfatFileSystem disk(work->filePath(QStringLiteral("exfat.img")), work->filePath(QStringLiteral("disk")));
    if (!disk.isValid())
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    const QString onDisk = work->filePath(QStringLiteral("disk/set"));
    QVERIFY(QDir().mkpath(onDisk));
    QVERIFY(!JobFileLedger::keepsInodes(onDisk));
    QVERIFY(JobFileLedger::keepsInodes(folder));
    JobFileLedger ledger(onDisk, onDisk);
    QVERIFY(writeFile(onDisk + QStringLiteral("/partial"), patternBytes(3000, 1)));
    QVERIFY(ledger.note(onDisk + QStringLiteral("/partial"), QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                        QStringLiteral("A")));
    QVERIFY(QFile::rename(onDisk + QStringLiteral("/partial"), onDisk + QStringLiteral("/a.bin")));
    QVERIFY(ledger.isOwn(onDisk + QStringLiteral("/a.bin"), QStringLiteral("A")));
    // A file of the user's at a name the job has not written yet.
    QVERIFY(writeFile(onDisk + QStringLiteral("/b.bin"), patternBytes(3000, 2)));
    QVERIFY(!ledger.isOwn(onDisk + QStringLiteral("/b.bin")));
}

// Two posted files of the same bytes (two copies of one .nfo, say) written within one tick of
// exFAT's clock: each is known as the file its own posted file wrote.
void tst_JobFileLedger::filesOfTheSameBytesOnExfat()
{
    ExfatFileSystem disk(work->filePath(QStringLiteral("exfat.img")), work->filePath(QStringLiteral("disk")));
    if (!disk.isValid())
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    const QString onDisk = work->filePath(QStringLiteral("disk/set"));
    QVERIFY(QDir().mkpath(onDisk));
    JobFileLedger ledger(onDisk, onDisk);
    struct timespec written {};
    QVERIFY(::clock_gettime(CLOCK_REALTIME, &written) == 0);
    const struct timespec times[2] = {written, written};
    for (const char *name : {"x.nfo", "y.nfo"}) {
        const QString partial = onDisk + QStringLiteral("/partial");
        QVERIFY(writeFile(partial, "the same words in both"));
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(partial).constData(), times, 0) == 0);
        QVERIFY(ledger.note(partial, QLatin1String(name), QLatin1String(name), QStringLiteral("posted ") + QLatin1String(name)));
        QVERIFY(QFile::rename(partial, onDisk + QLatin1Char('/') + QLatin1String(name)));
    }
    for (const char *name : {"x.nfo", "y.nfo"}) {
        const QString path = onDisk + QLatin1Char('/') + QLatin1String(name);
        JobFileLedger::Entry entry;
        QVERIFY(ledger.find(path, entry));
        QCOMPARE(entry.name, QLatin1String(name));
        QVERIFY(ledger.isOwn(path, QStringLiteral("posted ") + QLatin1String(name)));
    }
}

// A look at the files of a job whose folder is on a disk that stalls (an exFAT disk waking up, a
// card that answers slowly) keeps its own job waiting, and no other: another job's notes on
// another disk go on meanwhile. The disk is held whenever the look waits for it, and each time
// another job notes a file before it goes on.
void tst_JobFileLedger::noteBesideALookOnAStalledDisk()
{
    ExfatFileSystem disk(work->filePath(QStringLiteral("exfat.img")), work->filePath(QStringLiteral("disk")));
    const pid_t daemon = disk.isValid() ? disk.daemonPid() : 0;
    if (daemon == 0)
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    const QString stalled = work->filePath(QStringLiteral("disk/set"));
    QVERIFY(QDir().mkpath(stalled));
    JobFileLedger look(stalled, stalled);
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("f%1.bin").arg(i);
        QVERIFY(writeFile(stalled + QLatin1Char('/') + name, patternBytes(100, quint32(i))));
        QVERIFY(look.noteInPlace(name, name, QStringLiteral("F")));
    }
    const QList<JobFileLedger::Seen> seen = JobFileLedger::entriesOf(stalled);
    QCOMPARE(look.ownAmong(seen).count(true), kFiles);

    std::atomic<pid_t> lookThread{0};
    QVector<bool> own;
    TestThread looking([&] {
        lookThread = pid_t(::syscall(SYS_gettid));
        own = look.ownAmong(seen);
    });
    // Before the look's end is waited for, whatever fails.
    struct Resumed
    {
        pid_t daemon;
        ~Resumed() { ::kill(daemon, SIGCONT); }
    } resumed{daemon};
    JobFileLedger other(folder, folder);
    int notes = 0;
    bool waited = false;
    looking.start();
    while (!looking.isFinished()) {
        ::kill(daemon, SIGSTOP);
        while (!looking.isFinished() && !waitsForTheDisk(lookThread))
            std::this_thread::yield();
        if (looking.isFinished())
            break;
        const QString name = QStringLiteral("o%1.bin").arg(notes++);
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, name.toUtf8()));
        std::atomic<pid_t> noteThread{0};
        std::atomic<int> noted{0}; // 1 once noted, -1 once refused
        TestThread noting([&] {
            noteThread = pid_t(::syscall(SYS_gettid));
            noted = other.noteInPlace(name, name, QStringLiteral("O")) ? 1 : -1;
        });
        noting.start();
        // The note ends, or waits behind the look (for a lock the look holds while the disk is
        // halted). A wait for a lock this thread held a moment (the allocator's, as it reads /proc)
        // ends as this thread goes on: only a wait seen at every look of many in a row counts.
        constexpr int kLooksInARow = 1000;
        int seenWaiting = 0;
        while (noted == 0 && seenWaiting < kLooksInARow) {
            seenWaiting = waitsForALock(noteThread) ? seenWaiting + 1 : 0;
            std::this_thread::yield();
        }
        if (noted == 0) {
            waited = true;
            ::kill(daemon, SIGCONT);
            noting.wait();
            QCOMPARE(noted.load(), 1);
            break;
        }
        QCOMPARE(noted.load(), 1);
        ::kill(daemon, SIGCONT);
    }
    ::kill(daemon, SIGCONT);
    looking.wait();
    QVERIFY2(!waited, qPrintable(QStringLiteral("another job's note (its note %1) waited for the look at a stalled disk").arg(notes)));
    QVERIFY(notes > 0);
    QCOMPARE(own.count(true), kFiles);
    QVERIFY(other.isOwn(folder + QStringLiteral("/o0.bin"), QStringLiteral("O")));
}

QTEST_GUILESS_MAIN(tst_JobFileLedger)
#include "tst_JobFileLedger.moc"
