// What the steps of a job read: its own files under the names it gives them, never a file of the
// user's, on a file system with hard links (a view of links) and on one without (exFAT: the job's
// files themselves go into the view, and come back, also after a stop).
#include "postprocess/InputView.h"

#include "postprocess/JobFileLedger.h"
#include "postprocess/ThreadClean.h"

#include "TestFiles.h"
#include "../support/ExfatFileSystem.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace TestFiles;

namespace {

// Writes the job's files (name in the folder -> bytes) and notes them in its ledger.
bool writeJobFiles(const QString &folder, const QMap<QString, QByteArray> &files, const QMap<QString, QString> &written)
{
    JobFileLedger ledger(folder, folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!writeFile(folder + QLatin1Char('/') + it.key(), it.value())
            || !ledger.noteInPlace(it.key(), written.value(it.key(), it.key()), QStringLiteral("posted")))
            return false;
    }
    return true;
}

// The plain files of a folder, "name=bytes" (not the hidden mark of a folder of the program's).
QStringList filesOf(const QString &folder)
{
    QStringList files;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        files << file.fileName() + QLatin1Char('=') + QString::fromUtf8(readFile(file.filePath()));
    return files;
}

// The bytes of every plain file below a folder that holds any, hidden ones too.
QStringList contentsBelow(const QString &folder)
{
    QStringList contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray bytes = readFile(it.next());
        if (!bytes.isEmpty())
            contents << QString::fromUtf8(bytes);
    }
    return contents;
}

} // namespace

class tst_InputView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stepsReadTheJobsFilesAlone_data();
    void stepsReadTheJobsFilesAlone();
    void fileTheStepRenamedLeavesOnce_data();
    void fileTheStepRenamedLeavesOnce();
    void fileTheStepWroteIsTheJobsAfterAStop_data();
    void fileTheStepWroteIsTheJobsAfterAStop();
    void restoredFileNamedAnewByTheNextRepair_data();
    void restoredFileNamedAnewByTheNextRepair();
    void withoutLinksTheJobsFilesComeBackAfterAStop();
    void withoutLinksTheViewKeepsItsMarkBesideAnEmptyFile();
    void withoutLinksAFileWhoseNameTheUserTookKeepsItsGivenName_data();
    void withoutLinksAFileWhoseNameTheUserTookKeepsItsGivenName();
    void withoutLinksAFileThatCannotComeBackStays_data();
    void withoutLinksAFileThatCannotComeBackStays();
    void fileTheStepLeftKeepsItsNote_data();
    void fileTheStepLeftKeepsItsNote();
    void textsNameTheFolder_data();
    void textsNameTheFolder();

private:
    // The job's "q1.bin" and the user's "q2.bin" in `folder`; a repair in a view restores the
    // job's "q2.bin", placed beside the user's as "q2 (1).bin", and the program is stopped (the
    // view stays for a later run). The job's files as its record knew them before.
    QMap<QString, QString> placeRestoredBesideTheUsersAndStop(const QString &folder);
    // The folder of the job, on the machine's disk or on exFAT (of `bytes`).
    QString jobFolder(const QString &disk, qint64 bytes = 64 * 1024 * 1024);

    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<ExfatFileSystem> exfat;
};

void tst_InputView::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

void tst_InputView::cleanup()
{
    exfat.reset();
    work.reset();
}

QString tst_InputView::jobFolder(const QString &disk, qint64 bytes)
{
    QString root = work->filePath(QStringLiteral("Download"));
    if (disk == QLatin1String("exFAT")) {
        exfat = std::make_unique<ExfatFileSystem>(work->filePath(QStringLiteral("exfat.img")), work->filePath(QStringLiteral("disk")), bytes);
        if (!exfat->isValid())
            return QString();
        root = work->filePath(QStringLiteral("disk"));
    }
    const QString folder = root + QStringLiteral("/set");
    return QDir().mkpath(folder) ? folder : QString();
}

#define JOB_FOLDER_OF(folder, disk, bytes)                                                                    \
    const QString folder = jobFolder(disk, bytes);                                                            \
    if (folder.isEmpty() && QLatin1String(disk) == QLatin1String("exFAT"))                                    \
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");   \
    QVERIFY(!folder.isEmpty())
#define JOB_FOLDER(folder, disk) JOB_FOLDER_OF(folder, disk, 64 * 1024 * 1024)

void tst_InputView::stepsReadTheJobsFilesAlone_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("machine's disk") << QStringLiteral("disk");
    QTest::newRow("exFAT") << QStringLiteral("exFAT");
}

// The user's file at a name the job gives its own (which took "a.bin (2)"), and the user's file put
// at a name the job had noted once its own went: the view holds the job's files alone, under the
// names it gives them; the user's files are untouched, and so are they once the view is gone.
void tst_InputView::stepsReadTheJobsFilesAlone()
{
    QFETCH(QString, disk);
    JOB_FOLDER(folder, disk.toLatin1().constData());
    const QMap<QString, QString> written{{QStringLiteral("a.bin (2)"), QStringLiteral("a.bin")},
                                         {QStringLiteral("b.bin"), QStringLiteral("b.bin")},
                                         {QStringLiteral("gone.bin"), QStringLiteral("gone.bin")}};
    QVERIFY(writeJobFiles(folder, {{QStringLiteral("a.bin (2)"), "job a"}, {QStringLiteral("b.bin"), "job b"},
                                   {QStringLiteral("gone.bin"), "job gone"}},
                          written));
    QVERIFY(writeFile(folder + QStringLiteral("/a.bin"), "user a"));
    QVERIFY(QFile::remove(folder + QStringLiteral("/gone.bin")));
    QVERIFY(writeFile(folder + QStringLiteral("/gone.bin"), "user gone"));
    const QStringList before = filesOf(folder);

    InputView view(folder, folder, written);
    QVERIFY(view.isNeeded());
    QVERIFY2(view.make(), strerror(errno));
    const QStringList inView = filesOf(view.folder()).filter(QRegularExpression(QStringLiteral("^(?!mark-)")));
    QCOMPARE(inView, (QStringList{"a.bin=job a", "b.bin=job b"})); // and the view's mark
    QCOMPARE(view.realPath(view.folder() + QStringLiteral("/a.bin")), folder + QStringLiteral("/a.bin (2)"));
    QCOMPARE(view.isMoved(), disk == QLatin1String("exFAT"));
    for (const QString &users : {QStringLiteral("a.bin=user a"), QStringLiteral("gone.bin=user gone")})
        QVERIFY(filesOf(folder).contains(users));
    view.remove();
    QCOMPARE(filesOf(folder), before);
}

void tst_InputView::fileTheStepRenamedLeavesOnce_data()
{
    stepsReadTheJobsFilesAlone_data();
}

// par2 gives a file posted under another name ("x7f3a9.bin") its own ("second.bin"): it leaves the
// view under that name alone, not beside its old one.
void tst_InputView::fileTheStepRenamedLeavesOnce()
{
    QFETCH(QString, disk);
    JOB_FOLDER(folder, disk.toLatin1().constData());
    const QMap<QString, QString> written{{QStringLiteral("first.bin"), QStringLiteral("first.bin")},
                                         {QStringLiteral("x7f3a9.bin"), QStringLiteral("x7f3a9.bin")}};
    QVERIFY(writeJobFiles(folder, {{QStringLiteral("first.bin"), "first"}, {QStringLiteral("x7f3a9.bin"), "second"}}, written));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    InputView view(folder, folder, written);
    QVERIFY(view.isNeeded());
    QVERIFY2(view.make(), strerror(errno));
    QVERIFY(QFile::rename(view.folder() + QStringLiteral("/x7f3a9.bin"), view.folder() + QStringLiteral("/second.bin")));
    const QMap<QString, QString> placed = view.placeWhatStepsWrote({QStringLiteral("first.bin"), QStringLiteral("second.bin")});
    QCOMPARE(placed.keys(), QStringList{QStringLiteral("second.bin")});
    view.remove();
    QCOMPARE(filesOf(folder), (QStringList{"first.bin=first", "mine.txt=the user's", "second.bin=second"}));
    QVERIFY(JobFileLedger(folder, folder).isOwn(folder + QStringLiteral("/second.bin")));
}

QMap<QString, QString> tst_InputView::placeRestoredBesideTheUsersAndStop(const QString &folder)
{
    const QMap<QString, QString> written{{QStringLiteral("q1.bin"), QStringLiteral("q1.bin")}};
    [&] {
        QVERIFY(writeJobFiles(folder, {{QStringLiteral("q1.bin"), "q1"}}, written));
        QVERIFY(writeFile(folder + QStringLiteral("/q2.bin"), "the user's q2"));
        InputView view(folder, folder, written);
        QVERIFY(view.isNeeded());
        QVERIFY2(view.make(), strerror(errno));
        QVERIFY(writeFile(view.folder() + QStringLiteral("/q2.bin"), "restored q2"));
        const QMap<QString, QString> placed = view.placeWhatStepsWrote({QStringLiteral("q2.bin")});
        QCOMPARE(placed, (QMap<QString, QString>{{QStringLiteral("q2 (1).bin"), QStringLiteral("q2.bin")}}));
    }();
    return written;
}

void tst_InputView::fileTheStepWroteIsTheJobsAfterAStop_data()
{
    stepsReadTheJobsFilesAlone_data();
}

// A file a repair restored, placed beside a file of the user's of its name, is known as the job's
// by a later run (no note in memory survives a stop), and the user's file stays the user's.
void tst_InputView::fileTheStepWroteIsTheJobsAfterAStop()
{
    QFETCH(QString, disk);
    JOB_FOLDER(folder, disk.toLatin1().constData());
    const QMap<QString, QString> written = placeRestoredBesideTheUsersAndStop(folder);
    if (QTest::currentTestFailed())
        return;
    InputView::removeFrom(folder, folder);
    QCOMPARE(filesOf(folder), (QStringList{"q1.bin=q1", "q2 (1).bin=restored q2", "q2.bin=the user's q2"}));
    const JobFileLedger ledger(folder, folder);
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/q2 (1).bin")));
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/q2.bin")));
}

void tst_InputView::restoredFileNamedAnewByTheNextRepair_data()
{
    stepsReadTheJobsFilesAlone_data();
}

// A file a repair restored beside the user's of its name ("q2 (1).bin"), the program stopped before
// the job's record noted it: the next run's view holds it under the name the job gives it ("q2.bin"),
// which the ledger knows, for the next repair to find it whole. It stays in the folder as the job's,
// under the name it had there, never removed as a leftover of the stopped repair.
void tst_InputView::restoredFileNamedAnewByTheNextRepair()
{
    QFETCH(QString, disk);
    JOB_FOLDER(folder, disk.toLatin1().constData());
    const QMap<QString, QString> written = placeRestoredBesideTheUsersAndStop(folder);
    if (QTest::currentTestFailed())
        return;
    InputView::removeFrom(folder, folder);

    // The next run knows of the job's files what its record said before the stop.
    InputView view(folder, folder, written);
    QVERIFY(view.isNeeded());
    QVERIFY2(view.make(), strerror(errno));
    const QStringList inView = filesOf(view.folder()).filter(QRegularExpression(QStringLiteral("^(?!mark-)")));
    QCOMPARE(inView, (QStringList{"q1.bin=q1", "q2.bin=restored q2"}));
    QCOMPARE(view.realPath(view.folder() + QStringLiteral("/q2.bin")), folder + QStringLiteral("/q2 (1).bin"));
    // The repair finds the set whole: nothing new to place.
    QVERIFY(view.placeWhatStepsWrote({QStringLiteral("q1.bin"), QStringLiteral("q2.bin")}).isEmpty());
    view.remove();
    QCOMPARE(filesOf(folder), (QStringList{"q1.bin=q1", "q2 (1).bin=restored q2", "q2.bin=the user's q2"}));
    const JobFileLedger ledger(folder, folder);
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/q2 (1).bin")));
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/q2.bin")));
}

// Without links the job's files are in the view while the steps run: a stop there (the view never
// removed by this run) leaves them for the next one, which puts them back where they were, with
// what a step made of them; nothing of the user's moves.
void tst_InputView::withoutLinksTheJobsFilesComeBackAfterAStop()
{
    JOB_FOLDER(folder, "exFAT");
    const QMap<QString, QString> written{{QStringLiteral("a.bin (2)"), QStringLiteral("a.bin")},
                                         {QStringLiteral("b.bin"), QStringLiteral("b.bin")}};
    QVERIFY(writeJobFiles(folder, {{QStringLiteral("a.bin (2)"), "job a"}, {QStringLiteral("b.bin"), "job b damaged"}}, written));
    QVERIFY(writeFile(folder + QStringLiteral("/a.bin"), "user a"));
    {
        InputView view(folder, folder, written);
        QVERIFY(view.isNeeded());
        QVERIFY2(view.make(), strerror(errno));
        QVERIFY(view.isMoved());
        QCOMPARE(filesOf(folder), QStringList{"a.bin=user a"});
        // A repair: the damaged file set aside as "b.bin.1", the repaired one written.
        QVERIFY(QFile::rename(view.folder() + QStringLiteral("/b.bin"), view.folder() + QStringLiteral("/b.bin.1")));
        QVERIFY(writeFile(view.folder() + QStringLiteral("/b.bin"), "job b"));
        view.placeWhatStepsWrote({QStringLiteral("b.bin")});
    }
    // The next run, before its steps read anything.
    InputView::removeFrom(folder, folder);
    QCOMPARE(filesOf(folder), (QStringList{"a.bin=user a", "a.bin (2)=job a", "b.bin=job b", "b.bin.1=job b damaged"}));
    const JobFileLedger ledger(folder, folder);
    for (const QString &own : {QStringLiteral("a.bin (2)"), QStringLiteral("b.bin"), QStringLiteral("b.bin.1")})
        QVERIFY2(ledger.isOwn(folder + QLatin1Char('/') + own), qPrintable(own));
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/a.bin")));
    QCOMPARE(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1); // the ledger's
}

// Where inodes are made up, the ledger knows an empty file by its time alone, which exFAT keeps in
// whole seconds: the view's mark, an empty file made in the second the job's empty file was written
// (a repair stopped just after it began the repaired file), is taken for it. The view is removed all
// the same, and nothing of it comes into the folder.
void tst_InputView::withoutLinksTheViewKeepsItsMarkBesideAnEmptyFile()
{
    JOB_FOLDER(folder, "exFAT");
    const QMap<QString, QString> written{{QStringLiteral("a.bin"), QStringLiteral("a.bin")},
                                         {QStringLiteral("b.bin"), QStringLiteral("b.bin")}};
    QVERIFY(writeJobFiles(folder, {{QStringLiteral("a.bin"), "job a"}, {QStringLiteral("b.bin"), ""}}, written));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    struct stat empty {};
    QVERIFY(::stat(QFile::encodeName(folder + QStringLiteral("/b.bin")).constData(), &empty) == 0);
    {
        InputView view(folder, folder, written);
        QVERIFY(view.isNeeded());
        QVERIFY2(view.make(), strerror(errno));
        QVERIFY(view.isMoved());
        // The mark, made in the second of the job's empty file.
        QStringList marks = QDir(view.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        marks.removeAll(QStringLiteral("a.bin"));
        marks.removeAll(QStringLiteral("b.bin"));
        QCOMPARE(marks.size(), 1);
        const struct timespec times[2] = {empty.st_atim, empty.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(view.folder() + QLatin1Char('/') + marks.first()).constData(), times, 0) == 0);
        QVERIFY(JobFileLedger(folder, folder).isOwn(view.folder() + QLatin1Char('/') + marks.first()));
        // The program is stopped here.
    }
    InputView::removeFrom(folder, folder);
    QCOMPARE(filesOf(folder).join(QLatin1String(", ")), QStringLiteral("a.bin=job a, b.bin=, mine.txt=the user's"));
    QCOMPARE(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1); // the ledger's
}

void tst_InputView::withoutLinksAFileWhoseNameTheUserTookKeepsItsGivenName_data()
{
    QTest::addColumn<bool>("stopped"); // the program stopped while the steps ran
    QTest::newRow("at the end of the steps") << false;
    QTest::newRow("after a stop") << true;
}

// While the job's files stand in the view, the user puts a file at the name of one of them in the
// folder: the job's comes back beside it under the next free name, and stays the file the job names
// "s.bin.001". The next view (the record, read after a stop, knows nothing of the new name) holds
// it under that name again, for the join to read.
void tst_InputView::withoutLinksAFileWhoseNameTheUserTookKeepsItsGivenName()
{
    QFETCH(bool, stopped);
    JOB_FOLDER(folder, "exFAT");
    const QMap<QString, QString> written{{QStringLiteral("s.bin.001"), QStringLiteral("s.bin.001")},
                                         {QStringLiteral("s.bin.002"), QStringLiteral("s.bin.002")}};
    QVERIFY(writeJobFiles(folder, {{QStringLiteral("s.bin.001"), "piece 1"}, {QStringLiteral("s.bin.002"), "piece 2"}}, written));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    {
        InputView view(folder, folder, written);
        QVERIFY(view.isNeeded());
        QVERIFY2(view.make(), strerror(errno));
        QVERIFY(view.isMoved());
        QVERIFY(writeFile(folder + QStringLiteral("/s.bin.001"), "the user's piece"));
        if (!stopped)
            view.remove();
    }
    if (stopped)
        InputView::removeFrom(folder, folder);
    QCOMPARE(filesOf(folder), (QStringList{"mine.txt=the user's", "s.bin (1).001=piece 1", "s.bin.001=the user's piece",
                                           "s.bin.002=piece 2"}));

    InputView next(folder, folder, written);
    QVERIFY(next.isNeeded());
    QVERIFY2(next.make(), strerror(errno));
    const QStringList inView = filesOf(next.folder()).filter(QRegularExpression(QStringLiteral("^(?!mark-)")));
    QCOMPARE(inView, (QStringList{"s.bin.001=piece 1", "s.bin.002=piece 2"}));
    QCOMPARE(next.realPath(next.folder() + QStringLiteral("/s.bin.001")), folder + QStringLiteral("/s.bin (1).001"));
    next.remove();
    QCOMPARE(filesOf(folder), (QStringList{"mine.txt=the user's", "s.bin (1).001=piece 1", "s.bin.001=the user's piece",
                                           "s.bin.002=piece 2"}));
    // The ledger says where it stands, and the name the job gives it.
    JobFileLedger::Entry entry;
    QVERIFY(JobFileLedger(folder, folder).find(folder + QStringLiteral("/s.bin (1).001"), entry));
    QCOMPARE(entry.given, QStringLiteral("s.bin.001"));
    QCOMPARE(entry.name, QStringLiteral("s.bin (1).001"));
    QVERIFY(!JobFileLedger(folder, folder).isOwn(folder + QStringLiteral("/s.bin.001")));
}

void tst_InputView::withoutLinksAFileThatCannotComeBackStays_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("the disk full") << QStringLiteral("full");
    QTest::newRow("every name it may take taken") << QStringLiteral("names");
    QTest::newRow("the note of the layout lost") << QStringLiteral("note");
}

// The job's files stand in the view on a small exFAT disk when they cannot come back to the folder
// (no room left for a name there, or every name they may take taken by the user's files), or the
// note of where they come back to is lost. Nothing of the job's goes with the view: what could not
// come back stays in it, and comes back at the next removal once it can.
void tst_InputView::withoutLinksAFileThatCannotComeBackStays()
{
    QFETCH(QString, blocked);
    JOB_FOLDER_OF(folder, "exFAT", 4 * 1024 * 1024);
    const QMap<QString, QString> written{{QStringLiteral("a.bin"), QStringLiteral("a.bin")},
                                         {QStringLiteral("b.bin"), QStringLiteral("b.bin")}};
    QVERIFY(writeJobFiles(folder, {{QStringLiteral("a.bin"), "job a"}, {QStringLiteral("b.bin"), "job b"}}, written));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    const QString fillers = QFileInfo(folder).path() + QStringLiteral("/fillers");
    QVERIFY(QDir().mkpath(fillers));
    InputView view(folder, folder, written);
    QVERIFY(view.isNeeded());
    QVERIFY2(view.make(), strerror(errno));
    QVERIFY(view.isMoved());
    if (blocked == QLatin1String("full")) {
        // Every byte taken, then every entry the folder still has room for.
        QFile filler(fillers + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(64 * 1024, 'f');
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        filler.close();
        for (int n = 0; writeFile(folder + QStringLiteral("/f%1").arg(n, 5, 10, QLatin1Char('0')), QByteArray()); ++n)
            QVERIFY(n < 100000);
    } else if (blocked == QLatin1String("names")) {
        for (int n = 0; n < 1000; ++n)
            QVERIFY(writeFile(folder + QLatin1Char('/') + ThreadClean::distinctName(QStringLiteral("a.bin"), n, 255), QByteArray()));
    } else {
        bool lost = false;
        for (const QFileInfo &hidden : QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (QFileInfo::exists(hidden.filePath() + QStringLiteral("/layout")))
                lost = QFile::remove(hidden.filePath() + QStringLiteral("/layout"));
        }
        QVERIFY(lost);
    }
    view.remove();
    // The job's files are on the disk still, each whole, in the folder or in the view.
    const QStringList everything = contentsBelow(folder);
    for (const QByteArray &own : {QByteArray("job a"), QByteArray("job b")})
        QVERIFY2(everything.contains(QString::fromUtf8(own)), qPrintable(everything.join(QLatin1String(", "))));

    // Once the names or the room are free again, the next removal brings them back.
    if (blocked == QLatin1String("full")) {
        QVERIFY(QDir(fillers).removeRecursively());
        for (const QString &name : QDir(folder).entryList({QStringLiteral("f?????")}, QDir::Files))
            QVERIFY(QFile::remove(folder + QLatin1Char('/') + name));
    } else if (blocked == QLatin1String("names")) {
        QVERIFY(QFile::remove(folder + QLatin1Char('/') + ThreadClean::distinctName(QStringLiteral("a.bin"), 7, 255)));
    }
    InputView::removeFrom(folder, folder);
    const QString a = blocked == QLatin1String("names") ? ThreadClean::distinctName(QStringLiteral("a.bin"), 7, 255)
                                                         : QStringLiteral("a.bin");
    QCOMPARE(readFile(folder + QLatin1Char('/') + a), QByteArray("job a"));
    QCOMPARE(readFile(folder + QStringLiteral("/b.bin")), QByteArray("job b"));
    QCOMPARE(readFile(folder + QStringLiteral("/mine.txt")), QByteArray("the user's"));
    JobFileLedger::Entry entry;
    QVERIFY(JobFileLedger(folder, folder).find(folder + QLatin1Char('/') + a, entry));
    QCOMPARE(entry.given, QStringLiteral("a.bin"));
    QCOMPARE(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1); // the ledger's
}

void tst_InputView::fileTheStepLeftKeepsItsNote_data()
{
    stepsReadTheJobsFilesAlone_data();
}

// A repair in the view rewrites one of the job's files and leaves the other as it was: that one is
// still known as the file its posted file wrote once the view is gone.
void tst_InputView::fileTheStepLeftKeepsItsNote()
{
    QFETCH(QString, disk);
    JOB_FOLDER(folder, disk.toLatin1().constData());
    const QMap<QString, QString> written{{QStringLiteral("a.bin"), QStringLiteral("a.bin")},
                                         {QStringLiteral("b.bin"), QStringLiteral("b.bin")}};
    QVERIFY(writeJobFiles(folder, {{QStringLiteral("a.bin"), "job a"}, {QStringLiteral("b.bin"), "job b damaged"}}, written));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    InputView view(folder, folder, written);
    QVERIFY(view.isNeeded());
    QVERIFY2(view.make(), strerror(errno));
    QVERIFY(QFile::rename(view.folder() + QStringLiteral("/b.bin"), view.folder() + QStringLiteral("/b.bin.1")));
    QVERIFY(writeFile(view.folder() + QStringLiteral("/b.bin"), "job b"));
    view.placeWhatStepsWrote({QStringLiteral("a.bin"), QStringLiteral("b.bin")});
    view.remove();
    QCOMPARE(readFile(folder + QStringLiteral("/a.bin")), QByteArray("job a"));
    QCOMPARE(readFile(folder + QStringLiteral("/b.bin")), QByteArray("job b"));
    const JobFileLedger ledger(folder, folder);
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/a.bin"), QStringLiteral("posted")));
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/b.bin")));
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/mine.txt")));
}

void tst_InputView::textsNameTheFolder_data()
{
    QTest::addColumn<QString>("text");     // <view>: the view's path
    QTest::addColumn<QString>("expected"); // <folder>: the job's folder
    QTest::newRow("a file under another name in the folder")
        << "failed to open <view>/x.001.xtm" << "failed to open <folder>/x.001 (2).xtm";
    QTest::newRow("a name that another name begins")
        << "Target: <view>/x.001.xtm.par2 - damaged." << "Target: <folder>/x.001.xtm.par2 - damaged.";
    QTest::newRow("two paths") << "<view>/x.001.xtm, <view>/x.001.xtm.par2"
                               << "<folder>/x.001 (2).xtm, <folder>/x.001.xtm.par2";
    QTest::newRow("a file the view does not hold") << "missing: <view>/x.002.xtm" << "missing: <folder>/x.002.xtm";
    QTest::newRow("the view itself") << "no room in <view>" << "no room in <folder>";
    QTest::newRow("no path") << "Repairing: 50.0%" << "Repairing: 50.0%";
}

// What a step reading the view tells names the job's files in its folder: the view is gone a
// moment later.
void tst_InputView::textsNameTheFolder()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    JOB_FOLDER(folder, "disk");
    // The user's file stands at a name the job gives its own.
    for (const QString &name : QStringList{"x.001.xtm", "x.001 (2).xtm", "x.001.xtm.par2"})
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, name.toUtf8()));
    InputView view(folder, folder, {{"x.001 (2).xtm", "x.001.xtm"}, {"x.001.xtm.par2", "x.001.xtm.par2"}});
    QVERIFY(view.isNeeded());
    QVERIFY(view.make());
    QVERIFY(view.folder() != folder);
    QCOMPARE(view.realText(text.replace(QStringLiteral("<view>"), view.folder())),
             expected.replace(QStringLiteral("<folder>"), folder));
    view.remove();
}

QTEST_GUILESS_MAIN(tst_InputView)
#include "tst_InputView.moc"
