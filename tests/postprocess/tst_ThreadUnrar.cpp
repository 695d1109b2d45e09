/*
 * Tests the ThreadUnrar worker by writing a shell script named unrar into a temporary bin folder
 * and pointing the worker at that folder. Each run of the script logs its arguments and job, and
 * answers with an exit code and output chosen by the archive's file name. init builds a fresh tree
 * and script for every test function and data row. startWorker connects the worker's done and
 * progress signals to a Recorder and starts the thread, addJob queues UnrarJob values, and QTRY
 * macros wait for the signals. Static helpers such as findRarFiles, progressText, volumesRead and
 * isVolumeOfSet are called directly, with no thread.
 */
#include "postprocess/ThreadUnrar.h"

#include "RarTestArchive.h"
#include "TestFiles.h"
#include "TestThread.h"

#include "platform/ProcessRun.h"
#include "platform/writeaside/WriteAside.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

// The workers run real programs and files: on a busy machine a job can take a few seconds.
static constexpr int kWorkerTimeoutMs = 30000;

using namespace TestFiles;

namespace {

// Written at the start of every fake archive; the row ".001 only when it starts as RAR" shows that
// a numbered file without it is not taken. The length is given because the literal holds a NUL
// byte, where a plain C string would end.
const QByteArray kRarMark("Rar!\x1a\x07\x00", 7);

// A stand-in for unrar: it appends its arguments, each ended by a NUL byte (which no argument
// can hold, where a line break or a blank can), and an end mark to calls.log beside itself, and
// the job its environment names to jobs.log, then acts as the files named
// after the archive's file name ask: prints <name>.out, stays <name>.linger seconds more when
// that file exists (so that the output is read while it runs, not drained after its end),
// sleeps for a long time when <name>.sleep exists, exits with <name>.code.
const QByteArray kStandIn = R"sh(here=$(dirname "$0")
for argument in "$@"; do printf '%s\0' "$argument"; done >> "$here/calls.log"
printf -- '--end--\0' >> "$here/calls.log"
printf '%s\n' "$JOB_VARIABLE" >> "$here/jobs.log"
eval "archive=\${$(($# - 1))}"
name=$(basename "$archive")
[ -f "$here/$name.out" ] && cat "$here/$name.out"
[ -f "$here/$name.linger" ] && sleep "$(cat "$here/$name.linger")"
[ -f "$here/$name.sleep" ] && exec sleep 30
code=0
[ -f "$here/$name.code" ] && code=$(cat "$here/$name.code")
exit $code)sh";

// Collects the worker's signals in the test's thread (they arrive queued).
class Recorder : public QObject
{
    Q_OBJECT

public:
    // One unrarDoneSignal as received: the job the worker sent back, whose volumesConsumed tests
    // read, with its result and status.
    struct Done
    {
        UnrarJob job;
        int result;
        quint32 status;
    };
    // Kept in arrival order; tests wait on its size to know that a job has ended.
    QList<Done> done;
    // Pairs of progress text and job id; the first pair of a job carries an empty text.
    QList<QPair<QString, quint32>> progress;

public slots:
    // Stores the job by value, so its fields can still be checked after the worker is destroyed in
    // cleanup.
    void onDone(UnrarJob job, int result, quint32 status) { done.append({job, result, status}); }
    void onProgress(QString text, quint32 id) { progress.append(qMakePair(text, id)); }
};

} // namespace

// Each test writes archives into m_source, sets per-archive behaviour of the script, then either
// calls a static helper or runs a real job and checks the logs, the signals and what is left in
// the folders.
class tst_ThreadUnrar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsFirstVolumes_data();
    void findsFirstVolumes();
    void numberedRarFiles_data();
    void numberedRarFiles();
    void namedArchivesOnly();
    void argumentLists_data();
    void argumentLists();
    void progressText_data();
    void progressText();
    void progressRelayed();
    void volumesReadFromOutput();
    void volumeOfTheSet_data();
    void volumeOfTheSet();
    void forgedVolumeLinesDeleteNothing();
    void resultsAndDeletion_data();
    void resultsAndDeletion();
    void unreadableStatusIsAnError();
    void earlyResults_data();
    void earlyResults();
    void missingExtractionFolderIsCreated();
    void twoJobsInOrder();
    void stopMidJob();

private:
    // deleteVolumes sets the worker-wide bDeleteVolumes; a job can still keep its volumes through
    // addJob's keepVolumes.
    void startWorker(bool deleteVolumes = true);
    // Fills only the fields the tests vary; other UnrarJob fields keep their defaults.
    void addJob(quint32 id, const QString& source, const QString& target,
                const QString& password = QString(), bool keepVolumes = false);
    // The argument lists of every call the stand-in received, in order.
    QList<QStringList> calls() const;
    // The script looks these files up by the archive's base name, so two folders holding the same
    // file name would share one behaviour.
    void setBehaviour(const QString& archiveName, int exitCode, const QByteArray& output = {});

    // Owns every path below; it is reset last in cleanup, after the worker thread has ended.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the unrar script and the calls.log, jobs.log and behaviour files it reads and writes.
    QString m_bin;
    // Contains a blank, so argument passing is checked with a path that needs quoting in a shell.
    QString m_source;
    // Not created by init: the worker must make it itself, which missingExtractionFolderIsCreated
    // and earlyResults rely on.
    QString m_target;
    std::unique_ptr<ThreadUnrar> m_worker;
    std::unique_ptr<Recorder> m_recorder;
};

// Runs before every test function and every data row, so each gets an empty source folder and no
// logs from earlier runs.
void tst_ThreadUnrar::init()
{
    // A queued connection across threads can only carry UnrarJob once the type is registered.
    qRegisterMetaType<UnrarJob>("UnrarJob");
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_bin = m_dir->filePath(QStringLiteral("bin"));
    m_source = m_dir->filePath(QStringLiteral("source folder"));
    m_target = m_dir->filePath(QStringLiteral("target folder"));
    QVERIFY(QDir().mkpath(m_source));
    // The placeholder is replaced by the variable name the worker sets, so jobs.log records the
    // job that writes aside.
    QVERIFY(writeScript(m_bin + QStringLiteral("/unrar"), QByteArray(kStandIn).replace("JOB_VARIABLE", WriteAside::kJobVariable)));
    m_recorder.reset(new Recorder);
}

// Stopping before the folder is removed matters: a running unrar could otherwise still be writing
// into the folder being deleted.
void tst_ThreadUnrar::cleanup()
{
    if (m_worker) {
        // The worker polls this flag; without it, the wait below would last until the job ended by
        // itself.
        m_worker->bStop = true;
        QVERIFY(TestThread::endsWithin(*m_worker, 10000));
        m_worker.reset();
    }
    // Destroyed after the worker, so no pending signal targets a deleted receiver.
    m_recorder.reset();
    m_dir.reset();
}

// Both connections are made before start, so the first progress report of a quick job cannot be
// missed.
void tst_ThreadUnrar::startWorker(bool deleteVolumes)
{
    m_worker.reset(new ThreadUnrar);
    m_worker->setProgramFolder(m_bin);
    m_worker->bDeleteVolumes = deleteVolumes;
    connect(m_worker.get(), &ThreadUnrar::unrarDoneSignal, m_recorder.get(), &Recorder::onDone);
    connect(m_worker.get(), &ThreadUnrar::UpdateProgressSignal, m_recorder.get(),
            &Recorder::onProgress);
    m_worker->start();
}

void tst_ThreadUnrar::addJob(quint32 id, const QString& source, const QString& target,
                             const QString& password, bool keepVolumes)
{
    UnrarJob job;
    job.jobId = id;
    job.keepVolumes = keepVolumes;
    job.sourceFolder = source;
    job.extractionFolder = target;
    job.password = password;
    m_worker->addJob(job);
}

// Rebuilds each call's argument list from the NUL-separated log. For example "x\0-p-\0--end--\0"
// splits into "x", "-p-", "--end--" and an empty last entry; the loop reads the first three and
// yields one call, {"x", "-p-"}.
QList<QStringList> tst_ThreadUnrar::calls() const
{
    QList<QStringList> result;
    QStringList current;
    // An empty log gives one empty entry or none, and the loop then yields no calls.
    const QList<QByteArray> entries = readFile(m_bin + QStringLiteral("/calls.log")).split('\0');
    // The last entry follows the last NUL: empty, or an argument still being written.
    for (int i = 0; i + 1 < entries.size(); ++i) {
        // A call is only recorded once its end mark is read, so a run killed midway leaves no
        // partial call.
        if (entries.at(i) == "--end--") {
            result.append(current);
            current.clear();
        } else {
            current.append(QString::fromUtf8(entries.at(i)));
        }
    }
    return result;
}

// Writes the exit code every time, but writes the output file only when there is output, so the
// script then prints nothing.
void tst_ThreadUnrar::setBehaviour(const QString& archiveName, int exitCode,
                                   const QByteArray& output)
{
    QVERIFY(writeFile(m_bin + QLatin1Char('/') + archiveName + QStringLiteral(".code"),
                      QByteArray::number(exitCode)));
    if (!output.isEmpty())
        QVERIFY(writeFile(m_bin + QLatin1Char('/') + archiveName + QStringLiteral(".out"), output));
}

// Each row lists the files written as RAR, the files written as plain text, and the first volumes
// findRarFiles should return, in order.
void tst_ThreadUnrar::findsFirstVolumes_data()
{
    QTest::addColumn<QStringList>("rarFiles");
    QTest::addColumn<QStringList>("otherFiles");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("numbered set then single archive")
        << QStringList{"a.part1.rar", "a.part2.rar", "b.rar"} << QStringList()
        << QStringList{"a.part1.rar", "b.rar"};
    QTest::newRow("upper case, zero-padded")
        << QStringList{"A.PART01.RAR", "A.PART02.RAR"} << QStringList() << QStringList{"A.PART01.RAR"};
    QTest::newRow("three-digit numbering")
        << QStringList{"m.part001.rar", "m.part002.rar"} << QStringList() << QStringList{"m.part001.rar"};
    QTest::newRow("set without its first volume")
        << QStringList{"a.part2.rar", "a.part3.rar"} << QStringList() << QStringList();
    // Neither name is volume one of its set, so the set is skipped as a whole.
    QTest::newRow("part10 and part2 are no first volumes")
        << QStringList{"a.part10.rar", "a.part2.rar"} << QStringList() << QStringList();
    QTest::newRow("partial is never taken") << QStringList{"a.partial.rar"} << QStringList()
                                            << QStringList();
    // Old-style sets start at the .rar; the .rNN files are later volumes and are never listed
    // apart.
    QTest::newRow("old-style set: .rar first, .r00 ignored")
        << QStringList{"old.rar", "old.r00", "old.r01"} << QStringList() << QStringList{"old.rar"};
    QTest::newRow(".001 only when it starts as RAR")
        << QStringList{"x.001", "x.002"} << QStringList{"y.001"} << QStringList{"x.001"};
    // The expected order is not alphabetical: first volumes of numbered sets, then other .rar
    // files, then .001 files.
    QTest::newRow("order: numbered, other .rar, .001")
        << QStringList{"z.rar", "m.part1.rar", "m.part2.rar", "k.001"} << QStringList()
        << QStringList{"m.part1.rar", "z.rar", "k.001"};
    QTest::newRow("hidden archive is not listed") << QStringList{".hidden.rar"} << QStringList()
                                                  << QStringList();
}

// The worker is not started; findRarFiles runs in the test's thread and returns absolute paths.
void tst_ThreadUnrar::findsFirstVolumes()
{
    QFETCH(QStringList, rarFiles);
    QFETCH(QStringList, otherFiles);
    QFETCH(QStringList, expected);
    for (const QString& name : rarFiles)
        QVERIFY(writeFile(m_source + QLatin1Char('/') + name, kRarMark + name.toUtf8()));
    for (const QString& name : otherFiles)
        QVERIFY(writeFile(m_source + QLatin1Char('/') + name, "not an archive"));
    // A folder with a .rar name is there in every row and never appears in expected, so only
    // regular files are listed.
    QVERIFY(QDir().mkpath(m_source + QStringLiteral("/folder.rar")));

    ThreadUnrar worker;
    QStringList expectedPaths;
    for (const QString& name : expected)
        expectedPaths.append(QDir(m_source).absoluteFilePath(name));
    QCOMPARE(worker.findRarFiles(m_source), expectedPaths);
}

void tst_ThreadUnrar::numberedRarFiles_data()
{
    // The row tells how the archive is built and cut, and taken says whether x.001 is returned.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("volume"); // the main header marks a volume of a set
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("taken");
    const int rar4 = int(RarTestArchive::Format::Rar4);
    const int rar5 = int(RarTestArchive::Format::Rar5);
    QTest::newRow("RAR 4 archive cut into pieces") << rar4 << false << 3 << false;
    QTest::newRow("RAR 5 archive cut into pieces") << rar5 << false << 3 << false;
    QTest::newRow("RAR 4 volume set") << rar4 << true << 3 << true;
    QTest::newRow("RAR 5 volume set") << rar5 << true << 3 << true;
    QTest::newRow("RAR 4 archive alone under a numbered name") << rar4 << false << 1 << true;
    QTest::newRow("RAR 5 archive alone under a numbered name") << rar5 << false << 1 << true;
}

// A ".001" RAR archive is extracted as it is unless it is the first piece of an archive cut
// into pieces (no volume of its own, a ".002" after it): that one the join puts back together.
void tst_ThreadUnrar::numberedRarFiles()
{
    QFETCH(int, format);
    QFETCH(bool, volume);
    QFETCH(int, pieces);
    QFETCH(bool, taken);
    RarTestArchive archive{RarTestArchive::Format(format)};
    archive.file("inside.bin", patternBytes(3000, 5));
    if (volume)
        archive.moreVolumes();
    const QByteArray bytes = archive.bytes();
    // A rounded-up division, so the pieces cover every byte: for 100 bytes in 3 pieces each is 34
    // bytes long and the last gets 32.
    const int pieceSize = int((bytes.size() + pieces - 1) / pieces);
    for (int n = 0; n < pieces; ++n)
        QVERIFY(writeFile(m_source + QStringLiteral("/x.%1").arg(n + 1, 3, 10, QLatin1Char('0')),
                          bytes.mid(n * pieceSize, pieceSize)));
    ThreadUnrar worker;
    QCOMPARE(worker.findRarFiles(m_source),
             taken ? QStringList{QDir(m_source).absoluteFilePath(QStringLiteral("x.001"))} : QStringList());
}

// The archives a join gave back are extracted by name, whatever else their folder holds.
void tst_ThreadUnrar::namedArchivesOnly()
{
    // Only joined.rar gets a behaviour file; users.rar is never run and gone.rar does not exist.
    setBehaviour(QStringLiteral("joined.rar"), 0);
    QVERIFY(writeFile(m_source + QStringLiteral("/joined.rar"), kRarMark));
    QVERIFY(writeFile(m_source + QStringLiteral("/users.rar"), kRarMark));
    startWorker();
    UnrarJob job;
    job.jobId = 3;
    job.sourceFolder = m_source;
    job.extractionFolder = m_target;
    // A listed path that does not exist is skipped without a call, and the result stays 0.
    job.archives = QStringList{m_source + QStringLiteral("/joined.rar"), m_source + QStringLiteral("/gone.rar")};
    m_worker->addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 0);
    QCOMPARE(calls().size(), 1);
    // The path the worker passes uses native separators, so the comparison converts it as well.
    QVERIFY(calls().first().contains(QDir::toNativeSeparators(m_source + QStringLiteral("/joined.rar"))));
    // A success does not touch files of the folder that the job did not name.
    QVERIFY(QFileInfo::exists(m_source + QStringLiteral("/users.rar")));
}

void tst_ThreadUnrar::argumentLists_data()
{
    QTest::addColumn<QString>("password");
    // The job unrar writes aside for, when it is not the archive's folder (an archive joined into
    // an NZB's destination is extracted as the NZB's job).
    QTest::addColumn<QString>("jobFolder");
    QTest::addColumn<QStringList>("expectedHead");

    // Without a password the order is x, -p-, -or, -kb; with one it is x, -kb, -p<password>, -or.
    // The archive and the target always follow.
    QTest::newRow("no password") << QString() << QString() << QStringList{"x", "-p-", "-or", "-kb"};
    QTest::newRow("password with blanks and a double quote")
        << QStringLiteral("my \"secret\" pass") << QString() << QStringList{"x", "-kb", "-pmy \"secret\" pass", "-or"};
    QTest::newRow("no password, the job of another folder")
        << QString() << QStringLiteral("/downloads/the NZB") << QStringList{"x", "-p-", "-or", "-kb"};
    QTest::newRow("password, the job of another folder")
        << QStringLiteral("pass") << QStringLiteral("/downloads/the NZB") << QStringList{"x", "-kb", "-ppass", "-or"};
    // Blanks and a line break stay inside the single -p argument, untrimmed.
    QTest::newRow("password with a line break, blanks at its ends")
        << QStringLiteral(" two\nlines ") << QString() << QStringList{"x", "-kb", "-p two\nlines ", "-or"};
}

// The command lines are those any console extractor of that kind takes, whatever the job: the job
// goes to unrar through its environment, which another extractor ignores. Each argument arrives
// whole, as one: the password and the paths, whatever blanks or line breaks they hold.
void tst_ThreadUnrar::argumentLists()
{
    QFETCH(QString, password);
    QFETCH(QString, jobFolder);
    QFETCH(QStringList, expectedHead);
    QVERIFY(writeFile(m_source + QStringLiteral("/movie.rar"), kRarMark));
    startWorker();
    UnrarJob job;
    job.jobId = 1;
    job.sourceFolder = m_source;
    job.extractionFolder = m_target;
    job.password = password;
    job.jobFolder = jobFolder;
    m_worker->addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 0);

    // An exact comparison, so any extra or reordered argument fails the row.
    const QStringList expected =
        expectedHead + QStringList{QDir(m_source).absoluteFilePath(QStringLiteral("movie.rar")), m_target};
    QCOMPARE(calls().size(), 1);
    QCOMPARE(calls().first(), expected);
    // With no jobFolder set, the job is the archive's folder in absolute form.
    const QString expectedJob = jobFolder.isEmpty() ? QDir(m_source).absolutePath() : jobFolder;
    // One line, because exactly one archive is run.
    QCOMPARE(QString::fromUtf8(readFile(m_bin + QStringLiteral("/jobs.log"))), expectedJob + QLatin1Char('\n'));
}

void tst_ThreadUnrar::progressText_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QString>("expected");

    // The rows show the rules: take the newest line that holds a percent sign, keep from after its
    // last blank or backspace through its last percent sign, and trim carriage returns.
    QTest::newRow("percentage after a file name") << "Extracting  movie.mkv     45%" << "45%";
    QTest::newRow("newest line wins") << "Extracting a 10%\nExtracting b 20%\n" << "20%";
    QTest::newRow("backspaces before the number") << "...  a.mkv\b\b\b\b\b  7%" << "7%";
    QTest::newRow("no blank before the percent") << "abc99%" << "abc99%";
    QTest::newRow("percent alone") << "%" << "%";
    QTest::newRow("last percent of the line") << "x 10% y 30%" << "30%";
    QTest::newRow("carriage returns trimmed") << "Extracting f  55%\r" << "55%";
    QTest::newRow("no percent") << "Extracting from /a/b.rar\n" << QString();
    QTest::newRow("empty chunk") << QString() << QString();
    // The newest line has no percent sign, so the line before it provides the text.
    QTest::newRow("newest line without percent is skipped") << "a 12%\nAll OK\n" << "12%";
}

void tst_ThreadUnrar::progressText()
{
    QFETCH(QString, chunk);
    QFETCH(QString, expected);
    // Called as a static function: no worker or thread is needed.
    QCOMPARE(ThreadUnrar::progressText(chunk), expected);
}

void tst_ThreadUnrar::progressRelayed()
{
    QVERIFY(writeFile(m_source + QStringLiteral("/movie.rar"), kRarMark));
    // The output only holds a percentage once, so a second report has to come from reading it.
    setBehaviour(QStringLiteral("movie.rar"), 0, "Extracting  movie.mkv   45%");
    // Output that comes after the program has ended is drained without progress reports.
    QVERIFY(writeFile(m_bin + QStringLiteral("/movie.rar.linger"), "2"));
    startWorker();
    addJob(42, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    // At least two reports, since more may follow before the job ends.
    QVERIFY(m_recorder->progress.size() >= 2);
    // The first report, with an empty text, comes before any output is read.
    QCOMPARE(m_recorder->progress.first(), qMakePair(QString(), quint32(42)));
    QCOMPARE(m_recorder->progress.at(1), qMakePair(QStringLiteral("45%"), quint32(42)));
}

void tst_ThreadUnrar::volumesReadFromOutput()
{
    // The "Extracting from" lines are matched without regard to case, with blanks and carriage
    // returns trimmed; a line with no name after it, and the "Extracting  film.mkv" line, give
    // nothing.
    const QString output = QStringLiteral(
        "\nExtracting from /d/a.part1.rar\n\nExtracting  film.mkv  10%\n"
        "extracting FROM C:\\dl\\a.part2.rar\r\n  Extracting from   a.part3.rar  \n"
        "Extracting from \nAll OK\n");
    QCOMPARE(ThreadUnrar::volumesRead(output),
             (QStringList{"/d/a.part1.rar", "C:\\dl\\a.part2.rar", "a.part3.rar"}));
}

void tst_ThreadUnrar::volumeOfTheSet_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ofTheSet");

    // The volume number may differ, even in digit count, and case is ignored; the base name must
    // match exactly.
    QTest::newRow("numbered set, first") << "/dl/a.part01.rar" << "/dl/a.part01.rar" << true;
    QTest::newRow("numbered set, later, other case") << "/dl/a.part01.rar" << "/dl/A.PART12.RAR" << true;
    QTest::newRow("numbered set, another set") << "/dl/a.part01.rar" << "/dl/b.part02.rar" << false;
    QTest::newRow("numbered set, a longer name") << "/dl/a.part1.rar" << "/dl/xa.part2.rar" << false;
    // Old-style sets take any extension of a letter followed by two digits, such as .r00 or .s01,
    // but not .par2.
    QTest::newRow("old-style set, .r00") << "/dl/old.rar" << "/dl/old.r00" << true;
    QTest::newRow("old-style set, .s01") << "/dl/old.rar" << "/dl/old.s01" << true;
    QTest::newRow("old-style set, PAR2 file") << "/dl/old.rar" << "/dl/old.par2" << false;
    QTest::newRow(".001 set") << "/dl/x.001" << "/dl/x.014" << true;
    QTest::newRow(".001 set, another name") << "/dl/x.001" << "/dl/y.002" << false;
    QTest::newRow("another folder") << "/dl/a.part1.rar" << "/home/user/a.part2.rar" << false;
    // Paths are compared once normalised: sub/.. falls back into /dl, while /dl/.. leaves it.
    QTest::newRow("a folder that climbs back") << "/dl/a.part1.rar" << "/dl/sub/../a.part2.rar" << true;
    QTest::newRow("a climb out") << "/dl/a.part1.rar" << "/dl/../a.part2.rar" << false;
    QTest::newRow("no folder") << "/dl/a.part1.rar" << "a.part2.rar" << false;
    // Text after the name makes it another name, so an output line that only contains a volume's
    // path is not taken as that volume.
    QTest::newRow("a name that only holds the set's name")
        << "/dl/a.part1.rar" << "/dl/a.part2.rar  100%\b\b\b\b\b  OK" << false;
}

void tst_ThreadUnrar::volumeOfTheSet()
{
    QFETCH(QString, archive);
    QFETCH(QString, path);
    QFETCH(bool, ofTheSet);
    QCOMPARE(ThreadUnrar::isVolumeOfSet(archive, path), ofTheSet);
}

void tst_ThreadUnrar::forgedVolumeLinesDeleteNothing()
{
    // Names printed by unrar come from the archive: lines that name other files of the
    // folder, or files elsewhere, must not cost them.
    const QString source = QDir(m_source).absolutePath();
    const QString outside = m_dir->filePath(QStringLiteral("outside.part2.rar"));
    // a.part1.rar and b.part1.rar are the two first volumes found; a.part2.rar is never named in
    // any output.
    for (const char* name : {"a.part1.rar", "a.part2.rar", "b.part1.rar", "movie.par2", "a.vol0+1.par2"})
        QVERIFY(writeFile(m_source + QLatin1Char('/') + QString::fromLatin1(name), kRarMark));
    QVERIFY(writeFile(outside, kRarMark));
    // Each forged line names a file that is not a volume of the a set, or one outside the folder;
    // a name embedded in the middle of a line is also tried.
    setBehaviour(QStringLiteral("a.part1.rar"), 0,
                 ("\nExtracting from " + source + "/a.part1.rar\n"
                  "Extracting  x\nExtracting from " + source + "/movie.par2\n"
                  "Extracting  Extracting from " + source + "/a.vol0+1.par2  100%  OK\n"
                  "Extracting from " + source + "/b.part1.rar\n"
                  "Extracting from " + outside + "\nAll OK\n").toUtf8());
    // b.part1.rar ends with a warning, so its set is kept and the job's result becomes 1.
    setBehaviour(QStringLiteral("b.part1.rar"), 1);
    startWorker();
    addJob(7, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 1);
    // Only a.part1.rar is gone: it was both run and named. The b.part1.rar line in a's output does
    // not make b's set consumed.
    QCOMPARE(entries(m_source), (QStringList{"a.part2.rar", "a.vol0+1.par2", "b.part1.rar", "movie.par2"}));
    QVERIFY(QFileInfo::exists(outside));
}

void tst_ThreadUnrar::resultsAndDeletion_data()
{
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("secondCode");
    QTest::addColumn<bool>("deleteVolumes");
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<int>("expectedRuns");
    QTest::addColumn<QStringList>("expectedLeft");
    QTest::addColumn<bool>("jobKeepsVolumes"); // a set that could not be repaired

    // notes.txt is never an archive, so it remains in every row.
    const QStringList all{"a.part1.rar", "a.part2.rar", "b.rar", "notes.txt"};
    // Runs go in findRarFiles order: a.part1.rar first, then b.rar.
    QTest::newRow("both succeed") << 0 << 0 << true << 0 << 2 << QStringList{"notes.txt"} << false;
    QTest::newRow("deletion off") << 0 << 0 << false << 0 << 2 << all << false;
    // The job's result is the worst of its archives: a later clean run does not hide a warning.
    QTest::newRow("warning keeps volumes, and stays the result after a clean run")
        << 1 << 0 << true << 1 << 2 << QStringList{"a.part1.rar", "a.part2.rar", "notes.txt"} << false;
    QTest::newRow("warning on the last run")
        << 0 << 1 << true << 1 << 2 << QStringList{"b.rar", "notes.txt"} << false;
    // A code of 3 after the first run stops the job, so b.rar is never run and nothing is deleted.
    QTest::newRow("error ends the job at once") << 3 << 0 << true << 3 << 1 << all << false;
    QTest::newRow("fatal error 9") << 9 << 0 << true << 9 << 1 << all << false;
    QTest::newRow("error on the second archive")
        << 0 << 2 << true << 2 << 2 << QStringList{"b.rar", "notes.txt"} << false;
    QTest::newRow("code above 9 on the last run") << 0 << 10 << true << 10 << 2 << QStringList{"b.rar", "notes.txt"} << false;
    QTest::newRow("code above 9 ends the job at once") << 10 << 0 << true << 10 << 1 << all << false;
    QTest::newRow("wrong or missing password ends the job") << 11 << 0 << true << 11 << 1 << all << false;
    QTest::newRow("died of a signal") << 137 << 0 << true << 137 << 1 << all << false;
    // Deletion is on for the worker, yet the job's keepVolumes keeps every file.
    QTest::newRow("the job keeps its volumes") << 0 << 0 << true << 0 << 2 << all << true;
}

void tst_ThreadUnrar::resultsAndDeletion()
{
    QFETCH(int, firstCode);
    QFETCH(int, secondCode);
    QFETCH(bool, deleteVolumes);
    QFETCH(int, expectedResult);
    QFETCH(int, expectedRuns);
    QFETCH(QStringList, expectedLeft);
    QFETCH(bool, jobKeepsVolumes);

    for (const char* name : {"a.part1.rar", "a.part2.rar", "b.rar"})
        QVERIFY(writeFile(m_source + QLatin1Char('/') + QString::fromLatin1(name), kRarMark));
    QVERIFY(writeFile(m_source + QStringLiteral("/notes.txt"), "not read by unrar"));
    const QString source = QDir(m_source).absolutePath();
    // a.part2.rar is named in a.part1.rar's output: that is how the worker knows to delete it with
    // the set.
    setBehaviour(QStringLiteral("a.part1.rar"), firstCode,
                 ("\nExtracting from " + source + "/a.part1.rar\n\nExtracting  film.mkv  50%\n"
                  "\nExtracting from " + source + "/a.part2.rar\n\nAll OK\n").toUtf8());
    setBehaviour(QStringLiteral("b.rar"), secondCode,
                 ("\nExtracting from " + source + "/b.rar\nAll OK\n").toUtf8());

    startWorker(deleteVolumes);
    addJob(5, m_source, m_target, QString(), jobKeepsVolumes);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.first();
    QCOMPARE(done.result, expectedResult);
    // Every row expects status 0; only result varies.
    QCOMPARE(done.status, quint32(0));
    QCOMPARE(done.job.jobId, quint32(5));
    QCOMPARE(done.job.sourceFolder, m_source);
    QCOMPARE(calls().size(), expectedRuns);
    QCOMPARE(entries(m_source), expectedLeft);
    // The volumes of each set extracted cleanly are named, deleted or not.
    QStringList consumed;
    if (firstCode == 0)
        consumed << m_source + QStringLiteral("/a.part1.rar") << m_source + QStringLiteral("/a.part2.rar");
    // When the first run ends the job, b.rar never runs, so its set cannot be consumed.
    if (expectedRuns == 2 && secondCode == 0)
        consumed << m_source + QStringLiteral("/b.rar");
    // Compared as built from m_source, in run order: a's volumes and then b.rar.
    QCOMPARE(done.job.volumesConsumed, consumed);
}

void tst_ThreadUnrar::unreadableStatusIsAnError()
{
    // With SIGCHLD ignored the system reaps unrar itself and its status is lost: the job
    // must end as an error, and keep the volumes, even though unrar exited with 0.
    for (const char* name : {"a.rar", "b.rar"})
        QVERIFY(writeFile(m_source + QLatin1Char('/') + QString::fromLatin1(name), kRarMark));
    const QString source = QDir(m_source).absolutePath();
    setBehaviour(QStringLiteral("a.rar"), 0, ("Extracting from " + source + "/a.rar\nAll OK\n").toUtf8());
    // The previous disposition is saved so it can be restored once the worker has reported.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    QCOMPARE(sigaction(SIGCHLD, &ignore, &previous), 0);
    startWorker();
    addJob(4, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    // Restored before the checks, so later tests run with the usual SIGCHLD handling.
    sigaction(SIGCHLD, &previous, nullptr);
    // The worker reports the unknown-code constant rather than the 0 the script exited with.
    QCOMPARE(m_recorder->done.first().result, int(ProcessRun::kExitCodeUnknown));
    // b.rar has no behaviour file yet is never run: the lost status ends the job after the first
    // archive.
    QCOMPARE(calls().size(), 1);
    QCOMPARE(entries(m_source), (QStringList{"a.rar", "b.rar"}));
}

void tst_ThreadUnrar::earlyResults_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("expectedResult");

    // No archive is found and the job ends before any folder is made; a missing source folder ends
    // the same way.
    QTest::newRow("no archive") << "empty" << int(ThreadUnrar::NoArchiveFound);
    QTest::newRow("missing source folder") << "no source" << int(ThreadUnrar::NoArchiveFound);
    QTest::newRow("extraction folder under a regular file")
        << "blocked target" << int(ThreadUnrar::ExtractFolderFailed);
    // The script is deleted, so nothing can be started.
    QTest::newRow("unrar missing") << "no program" << int(ThreadUnrar::NotStarted);
}

void tst_ThreadUnrar::earlyResults()
{
    QFETCH(QString, setup);
    QFETCH(int, expectedResult);

    QString source = m_source;
    QString target = m_target;
    // Every setup except "empty" has one archive to find, so the later failures are not caused by
    // finding nothing.
    if (setup != QLatin1String("empty"))
        QVERIFY(writeFile(m_source + QStringLiteral("/movie.rar"), kRarMark));
    if (setup == QLatin1String("no source"))
        source = m_dir->filePath(QStringLiteral("nowhere"));
    if (setup == QLatin1String("blocked target")) {
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("plain")), "a regular file"));
        // The path cannot be created because its parent is a regular file.
        target = m_dir->filePath(QStringLiteral("plain/sub"));
    }
    if (setup == QLatin1String("no program"))
        QVERIFY(QFile::remove(m_bin + QStringLiteral("/unrar")));

    startWorker();
    addJob(3, source, target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, expectedResult);
    // In every row the job ends before unrar runs, so calls.log stays empty.
    QCOMPARE(calls().size(), 0);
    QCOMPARE(entries(source), setup == QLatin1String("empty") || setup == QLatin1String("no source")
                                  ? QStringList()
                                  : QStringList{"movie.rar"});
    // The extraction folder is only made once an archive has been found.
    if (setup == QLatin1String("empty"))
        QVERIFY(!QFileInfo::exists(target));
}

void tst_ThreadUnrar::missingExtractionFolderIsCreated()
{
    QVERIFY(writeFile(m_source + QStringLiteral("/movie.rar"), kRarMark));
    // Three levels that do not exist yet; the job's result of 0 shows the worker made all of them
    // before running.
    const QString target = m_dir->filePath(QStringLiteral("deep/er/target"));
    startWorker();
    addJob(1, m_source, target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 0);
    QVERIFY(QFileInfo(target).isDir());
}

void tst_ThreadUnrar::twoJobsInOrder()
{
    const QString secondSource = m_dir->filePath(QStringLiteral("second"));
    QVERIFY(writeFile(m_source + QStringLiteral("/one.rar"), kRarMark));
    QVERIFY(writeFile(secondSource + QStringLiteral("/two.rar"), kRarMark));
    // Only the second job's archive warns, so the two results can be told apart.
    setBehaviour(QStringLiteral("two.rar"), 1);
    startWorker();
    addJob(10, m_source, m_target);
    // Both jobs share one target; queued jobs run one at a time in the order they were added.
    addJob(11, secondSource, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 2, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.at(0).job.jobId, quint32(10));
    QCOMPARE(m_recorder->done.at(0).result, 0);
    QCOMPARE(m_recorder->done.at(1).job.jobId, quint32(11));
    QCOMPARE(m_recorder->done.at(1).result, 1);
    const QList<QStringList> runs = calls();
    QCOMPARE(runs.size(), 2);
    // The first recorded run belongs to job 10, which shows the order on disk as well as in the
    // signals.
    QVERIFY(runs.at(0).contains(QDir(m_source).absoluteFilePath(QStringLiteral("one.rar"))));
    QVERIFY(runs.at(1).contains(QDir(secondSource).absoluteFilePath(QStringLiteral("two.rar"))));
}

void tst_ThreadUnrar::stopMidJob()
{
    for (const char* name : {"a.rar", "b.rar"}) {
        QVERIFY(writeFile(m_source + QLatin1Char('/') + QString::fromLatin1(name), kRarMark));
        // Each archive would make the script sleep 30 seconds, so only a kill can end the job
        // quickly.
        QVERIFY(writeFile(m_bin + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".sleep"), ""));
    }
    const QString source = QDir(m_source).absolutePath();
    setBehaviour(QStringLiteral("a.rar"), 0, ("Extracting from " + source + "/a.rar\n").toUtf8());
    // What unrar writes aside in the extraction folder (its job is the archives' folder), and
    // what another job writes aside there.
    QVERIFY(QDir().mkpath(m_target));
    // Placed as a partial file of this job, under the same name unrar would use when writing aside
    // for the source folder.
    QVERIFY(writeFile(WriteAside::partialFor(m_target, m_source, QStringLiteral("inner.bin")), "half of it"));
    // The same inner name, but keyed to another folder: it must survive the stop.
    const QString others = WriteAside::partialFor(m_target, m_dir->filePath(QStringLiteral("other")), QStringLiteral("inner.bin"));
    QVERIFY(writeFile(others, "another job's"));
    startWorker();
    addJob(9, m_source, m_target);
    // Waits until the first call is logged, so the stop lands while a run is in progress.
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 1, kWorkerTimeoutMs);

    QElapsedTimer timer;
    timer.start();
    // Set from the test's thread while the worker blocks on the running script.
    m_worker->bStop = true;
    // The stand-in would sleep 30 s: ending well before that means it was killed.
    QVERIFY(m_worker->wait(20000));
    QVERIFY(timer.elapsed() < 20000);
    // Every archive of the job is still started and killed at its first poll, which on a
    // busy machine often comes before the stand-in has written its call: only the first
    // call is certain to be recorded. The job still reports.
    QVERIFY(calls().size() >= 1 && calls().size() <= 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    // A stopped job reports 1, and keeps both archives.
    QCOMPARE(m_recorder->done.first().result, 1);
    QCOMPARE(entries(m_source), (QStringList{"a.rar", "b.rar"}));
    // What the killed unrar was writing is gone; the other job's stays.
    QCOMPARE(WriteAside::find(m_target, m_source), QString());
    QCOMPARE(readFile(others), QByteArray("another job's"));
}

// A QCoreApplication event loop is enough: QTRY macros spin it, which delivers the worker's queued
// signals to Recorder.
QTEST_GUILESS_MAIN(tst_ThreadUnrar)
#include "tst_ThreadUnrar.moc"

