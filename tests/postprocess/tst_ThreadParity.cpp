/*
 * Tests a worker thread that runs par2 for queued repair jobs, along with its static helpers that
 * read par2's output. In init, each test gets a fresh temporary folder, a worker and a Recorder
 * connected to the worker's progress and done signals; cleanup raises the stop flag and waits for
 * the thread to end. The parsing tests feed recorded or hand-written par2 output to the static
 * helpers. The remaining tests start the worker with either the system par2 on real files or a
 * shell script written as par2 into a program folder, add jobs, and use QTRY macros to wait for
 * the queued done signals.
 */
#include "postprocess/ThreadParity.h"

#include "../support/SmallFileSystem.h"
#include "StandInProgram.h"
#include "TestThread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The workers run real programs and files: on a busy machine a job can take a few seconds.
static constexpr int kWorkerTimeoutMs = 30000;

namespace {

// Because QVERIFY and QCOMPARE return from the function they sit in, a failure here only leaves
// this helper. The test is still marked failed, but the caller's next line runs.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), qint64(data.size()));
}

// An unopenable file gives an empty array. A comparison against expected bytes then fails instead
// of reading from a null file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixed seed gives the same bytes on every run, so par2 sees the same set each time. The
// generator fills size / 4 words: 200000 bytes take 50000 words, which covers every byte.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray data(size, Qt::Uninitialized);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

// The result starts at "0", the value parseResult gives for output without a need count.
// folderFiles is the folder's regular files at the moment the job is made. jobsRunInOrder checks
// that these fields and the counts come back untouched in the done signal.
ParityJob makeJob(quint32 id, const QString& par2File, const QString& folder)
{
    ParityJob job;
    job.jobId = id;
    job.par2File = par2File;
    job.folder = folder;
    job.result = QStringLiteral("0");
    job.applicationFolder = QStringLiteral("/not/used");
    job.otherFilesCount = 3;
    job.par2FilesCount = 1;
    job.folderFiles = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    return job;
}

} // namespace

// Records what the worker reports; it lives in the test's thread, so the worker's signals
// reach it queued, as they reach the download manager.
class Recorder : public QObject
{
    Q_OBJECT

public:
    // One parityDoneSignal: the job record as the worker returns it, par2's exit code and the
    // notStarted count it sent.
    struct Done
    {
        ParityJob job;
        int exitCode;
        quint32 notStarted;
    };
    QList<Done> done;
    QList<QPair<quint32, QString>> progress;
    // A single log of "progress N" and "done N" in arrival order, so tests can check how events of
    // different jobs interleave.
    QStringList events;
    // Runs in the test's thread after each progress entry is stored.
    // stopEndsRunningJobWithDoneSignal uses it to raise the stop flag as soon as par2 has printed
    // something.
    std::function<void(quint32, const QString&)> onProgress;

public slots:
    void progressed(quint32 jobId, QString status)
    {
        progress.append(qMakePair(jobId, status));
        events << QStringLiteral("progress %1").arg(jobId);
        if (onProgress)
            onProgress(jobId, status);
    }
    // The job arrives by value through a queued connection, so the stored copy is what the worker
    // emitted, not the job it holds.
    void finished(ParityJob job, int exitCode, quint32 notStarted)
    {
        done.append(Done{job, exitCode, notStarted});
        events << QStringLiteral("done %1").arg(job.jobId);
    }
};

class tst_ThreadParity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parseResult_data();
    void parseResult();
    void lastProgressPiece_data();
    void lastProgressPiece();

    void realPar2_data();
    void realPar2();
    void targetsToWrite_data();
    void targetsToWrite();
    void reportsNoRoom_data();
    void reportsNoRoom();
    void blocksToRepair_data();
    void blocksToRepair();
    void repairWithoutRoom_data();
    void repairWithoutRoom();

    void fileThreads_data();
    void fileThreads();

    void progressSplitAtCarriageReturns();
    void argumentsGivenToPar2();
    void jobsRunInOrder();
    void jobQueuedAtEveryMomentRuns();
    void stopEndsRunningJobWithDoneSignal();
    void stoppedJobEndsAloneAndTheNextRuns();
    void missingPar2AnswersEveryJob();
    void takesJobsFromStartUntilStopped();

private:
    void startWorker(const QString& programFolder);
    QString standInPar2(const QByteArray& body);
    QString createPar2Set();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ThreadParity> m_worker;
    std::unique_ptr<Recorder> m_recorder;
};

// The Recorder is made in the test's thread and connected with the default connection type.
// Signals emitted from the worker's thread are therefore queued and delivered only while this
// thread spins its event loop, which the QTRY macros do.
void tst_ThreadParity::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_recorder.reset(new Recorder);
    m_worker.reset(new ThreadParity);
    connect(m_worker.get(), &ThreadParity::UpdateProgressSignal, m_recorder.get(),
            &Recorder::progressed);
    connect(m_worker.get(), &ThreadParity::parityDoneSignal, m_recorder.get(),
            &Recorder::finished);
}

// The flag is raised before waiting so an idle worker leaves its wait. The worker object is
// destroyed only after its thread has ended, since destroying a QThread that is still running ends
// the program.
void tst_ThreadParity::cleanup()
{
    m_worker->bStop = true;
    QVERIFY(TestThread::endsWithin(*m_worker, 5000));
    m_worker.reset();
    m_recorder.reset();
    m_dir.reset();
}

// The folder is created even when nothing is written into it. realPar2 and repairWithoutRoom pass
// an empty one so the worker falls back to the par2 on the system path.
void tst_ThreadParity::startWorker(const QString& programFolder)
{
    QDir().mkpath(programFolder);
    m_worker->setProgramFolder(programFolder);
    m_worker->start(QThread::NormalPriority);
}

// A program folder holding a shell script as par2.
QString tst_ThreadParity::standInPar2(const QByteArray& body)
{
    const QString programs = m_dir->path() + QStringLiteral("/programs");
    QDir().mkpath(programs);
    StandInProgram::write(programs, QStringLiteral("par2"), body);
    return programs;
}

// Three files of random data with a PAR2 set of 60 data blocks and 6 recovery blocks, in a
// folder whose name holds blanks and non-ASCII letters; returns the folder.
QString tst_ThreadParity::createPar2Set()
{
    // The blank and the ü check that the folder reaches par2 as one argument with its letters
    // intact.
    const QString folder = m_dir->path() + QStringLiteral("/Set ü with blanks");
    if (!QDir().mkpath(folder))
        return QString();
    // Seeds 1, 2 and 3 give the three files different contents.
    quint32 seed = 1;
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        writeFile(folder + QLatin1Char('/') + QLatin1String(name), randomBytes(200000, seed++));
    // The system par2 is run directly. -s10000 sets 10000-byte blocks, so 3 × 200000 bytes make 60
    // data blocks, and -r10 asks for 10% of that, 6 recovery blocks. The numbers in realPar2 and
    // repairWithoutRoom depend on these.
    QProcess create;
    create.setWorkingDirectory(folder);
    create.start(QStringLiteral("par2"),
                 {QStringLiteral("c"), QStringLiteral("-q"), QStringLiteral("-s10000"),
                  QStringLiteral("-r10"), QStringLiteral("movie.par2"), QStringLiteral("a.bin"),
                  QStringLiteral("b.bin"), QStringLiteral("c.bin")});
    // A failed or timed-out create returns an empty string, which the callers reject with QVERIFY.
    if (!create.waitForFinished(60000) || create.exitCode() != 0)
        return QString();
    return folder;
}

void tst_ThreadParity::parseResult_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("result");

    // Outputs recorded from par2 itself, with the result each must give.
    const QList<QPair<const char*, const char*>> recorded{
        {"A_intact.out", "0"}, {"B2_repair_damaged.out", "0"}, {"C1_need.out", "16"},
        {"C2_need_after_vol00.out", "12"}, {"D_need1.out", "1"}, {"E_renamed.out", "0"},
        {"F_nofile.out", "0"}, {"G2_crit.out", "0"}, {"G_crit.out", "0"}};
    // Each recorded file becomes a row named after it. A file that cannot be opened fails the data
    // function with its name.
    for (const auto& entry : recorded) {
        QFile file(QStringLiteral(TQ_TEST_DATA "/par2/") + QLatin1String(entry.first));
        QVERIFY2(file.open(QIODevice::ReadOnly), entry.first);
        QTest::newRow(entry.first) << QString::fromUtf8(file.readAll())
                                   << QString::fromLatin1(entry.second);
    }

    const QString need = QStringLiteral("You need 12 more recovery blocks to be able to repair.");
    // The last deciding line wins: "Repair complete." after the need line gives "0", while the
    // need line after it gives "12".
    QTest::newRow("later line decides") << need + QStringLiteral("\nRepair complete.\n")
                                        << QStringLiteral("0");
    QTest::newRow("need after a repair line") << QStringLiteral("Repair complete.\n") + need
                                              << QStringLiteral("12");
    // When both phrases share one line, "0" is expected.
    QTest::newRow("both phrases in one line")
        << QStringLiteral("repair is not required; more recovery blocks to be able to repair")
        << QStringLiteral("0");
    // The count may come after the phrase: "you need 7" at the line's end gives "7".
    QTest::newRow("need at the end of the line")
        << QStringLiteral("more recovery blocks to be able to repair: you need 7")
        << QStringLiteral("7");
    // The number directly before the phrase is taken even without the word "need".
    QTest::newRow("need line without need")
        << QStringLiteral("42 more recovery blocks to be able to repair.") << QStringLiteral("42");
    // A carriage return before the line feed must not hide the count.
    QTest::newRow("carriage return line ends") << need + QStringLiteral("\r\n")
                                               << QStringLiteral("12");
    // Text after a progress carriage return on the same line is still searched, so "3" is found
    // behind "Scanning: 99.5%".
    QTest::newRow("phrase after progress on the same line")
        << QStringLiteral("Scanning: 99.5%\rYou need 3 more recovery blocks to be able to repair.")
        << QStringLiteral("3");
    QTest::newRow("phrase case matters") << QStringLiteral("repair complete.")
                                         << QStringLiteral("0");
    // Empty output gives "0", the same value a job starts with.
    QTest::newRow("empty") << QString() << QStringLiteral("0");
}

void tst_ThreadParity::parseResult()
{
    QFETCH(QString, output);
    QFETCH(QString, result);
    QCOMPARE(ThreadParity::parseResult(output), result);
}

void tst_ThreadParity::lastProgressPiece_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QString>("piece");

    // The piece kept is the last non-empty one between carriage returns and line feeds. For
    // example, "Loading: 5.3%\rLoading: 11.1%\rLoading: 16.9%" gives "Loading: 16.9%".
    QTest::newRow("carriage returns inside a line")
        << QStringLiteral("Loading: 5.3%\rLoading: 11.1%\rLoading: 16.9%")
        << QStringLiteral("Loading: 16.9%");
    QTest::newRow("ends with a carriage return")
        << QStringLiteral("Scanning: 1.3%\rScanning: 2.7%\r") << QStringLiteral("Scanning: 2.7%");
    QTest::newRow("ends with a line feed")
        << QStringLiteral("Scanning: 2.7%\rTarget: \"a.bin\" - found.\n")
        << QStringLiteral("Target: \"a.bin\" - found.");
    // Output made only of line ends has no piece, so the result is an empty string.
    QTest::newRow("only line ends") << QStringLiteral("\n\r\n\r") << QString();
    // A line cut off at the end of a chunk still counts as the last piece.
    QTest::newRow("partial line") << QStringLiteral("Opening: \"a.bin\"\nScann")
                                  << QStringLiteral("Scann");
    // Leading and trailing blanks are not trimmed.
    QTest::newRow("blanks kept") << QStringLiteral("  padded  \n") << QStringLiteral("  padded  ");
}

void tst_ThreadParity::lastProgressPiece()
{
    QFETCH(QString, chunk);
    QFETCH(QString, piece);
    QCOMPARE(ThreadParity::lastProgressPiece(chunk), piece);
}

void tst_ThreadParity::realPar2_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("result");

    // Each row holds the damage to apply before the run, par2's expected exit code and the
    // expected job result.
    const auto row = [](const char* name, const char* damage, int exitCode, const char* result) {
        QTest::newRow(name) << QString::fromLatin1(damage) << exitCode
                            << QString::fromLatin1(result);
    };
    row("intact", "none", 0, "0");
    row("damaged and repairable", "overwrite", 0, "0");
    // Removing a.bin loses its 20 blocks while only 6 recovery blocks exist, so exit code 2 and
    // "14" are expected.
    row("too damaged", "delete", 2, "14");
    // With the index file absent, the expected exit code is 3 and the result stays "0".
    row("index file missing", "no index", 3, "0");
    row("renamed file", "rename", 0, "0");
}

void tst_ThreadParity::realPar2()
{
    QFETCH(QString, damage);
    QFETCH(int, exitCode);
    QFETCH(QString, result);
    // A missing par2 fails the test rather than skipping it.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("par2")).isEmpty(),
             "par2 must be installed (scripts/install-deps.sh)");

    const QString folder = createPar2Set();
    QVERIFY(!folder.isEmpty());
    const QString a = folder + QStringLiteral("/a.bin");
    const QString b = folder + QStringLiteral("/b.bin");
    const QString c = folder + QStringLiteral("/c.bin");
    // The untouched contents are kept so the test can show that the repair wrote the original
    // bytes back.
    const QByteArray original = readFile(b);
    const QByteArray originalC = readFile(c);
    QString par2File = folder + QStringLiteral("/movie.par2");

    // With 10000-byte blocks, zeroing bytes 50000 to 64999 of b.bin damages block 5 (50000–59999)
    // and block 6 (60000–64999). Two blocks lost against 6 recovery blocks can be repaired.
    QByteArray damaged = original;
    if (damage == QLatin1String("overwrite")) {
        damaged.replace(50000, 15000, QByteArray(15000, '\0'));
        writeFile(b, damaged);
    } else if (damage == QLatin1String("delete")) {
        QVERIFY(QFile::remove(a)); // 20 blocks lost, 6 recovery blocks: 14 more needed
    } else if (damage == QLatin1String("no index")) {
        // The job points at an index file that does not exist, while the real set stays untouched.
        par2File = folder + QStringLiteral("/absent.par2");
    } else if (damage == QLatin1String("rename")) {
        // par2 is expected to find c.bin's data under the new name and put it back as c.bin.
        QVERIFY(QFile::rename(c, folder + QStringLiteral("/renamed.dat")));
    }

    // The program folder holds no par2: the one on the system path is used.
    startWorker(m_dir->path() + QStringLiteral("/programs"));
    // An id other than 1 shows that the id is carried through to the done signal.
    m_worker->addJob(makeJob(4, par2File, folder));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, 60000);

    const Recorder::Done& done = m_recorder->done.first();
    QCOMPARE(done.exitCode, exitCode);
    QCOMPARE(done.notStarted, 0u);
    QCOMPARE(done.job.result, result);
    QCOMPARE(done.job.jobId, 4u);
    QCOMPARE(done.job.par2File, par2File);
    // Every progress entry must belong to this job and be one non-empty piece with no line-end
    // character, as lastProgressPiece produces.
    for (const auto& entry : qAsConst(m_recorder->progress)) {
        QCOMPARE(entry.first, 4u);
        QVERIFY(!entry.second.isEmpty());
        QVERIFY2(!entry.second.contains(QLatin1Char('\r')), qPrintable(entry.second));
        QVERIFY(!entry.second.contains(QLatin1Char('\n')));
    }

    if (damage == QLatin1String("overwrite")) {
        QCOMPARE(readFile(b), original);
        // par2 keeps the damaged file under its numbered backup name.
        QCOMPARE(readFile(b + QStringLiteral(".1")), damaged);
    } else if (damage == QLatin1String("rename")) {
        QCOMPARE(readFile(c), originalC);
        // After the repair, the renamed copy must be gone, not left next to the restored file.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/renamed.dat")));
    } else if (damage == QLatin1String("none")) {
        // An intact set must not leave a backup copy.
        QVERIFY(!QFile::exists(b + QStringLiteral(".1")));
    }
}

// Outputs recorded from par2 itself.
static QString recordedOutput(const char* name)
{
    // A missing recording gives an empty string. targetsToWrite and blocksToRepair reject that
    // with QVERIFY before comparing.
    QFile file(QStringLiteral(TQ_TEST_DATA "/par2/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void tst_ThreadParity::targetsToWrite_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("targets");
    QTest::newRow("one damaged") << recordedOutput("B2_repair_damaged.out") << QStringList{"movie.part2.rar"};
    // Names come in the order par2 reported them, b.bin before a.bin.
    QTest::newRow("two damaged, no room") << recordedOutput("H_no_room.out") << QStringList{"b.bin", "a.bin"};
    QTest::newRow("missing, found under another name") << recordedOutput("E_renamed.out") << QStringList();
    QTest::newRow("intact") << recordedOutput("A_intact.out") << QStringList();
    // A quoted name holding a blank is kept whole, and a "found." target is not listed.
    QTest::newRow("missing") << QStringLiteral("Target: \"x y.bin\" - missing.\nTarget: \"z.bin\" - found.\n")
                             << QStringList{"x y.bin"};
    // A target line glued to progress text with no separator before it is still recognised.
    QTest::newRow("after progress on its line")
        << QStringLiteral("Scanning: 67.7%Target: \"a.bin\" - damaged. Found 27 of 30 data blocks.\r")
        << QStringList{"a.bin"};
}

// The files whose repaired copies need room: what par2 found damaged or missing and not elsewhere.
void tst_ThreadParity::targetsToWrite()
{
    QFETCH(QString, output);
    QFETCH(QStringList, targets);
    QVERIFY(!output.isEmpty());
    QCOMPARE(ThreadParity::targetsToWrite(output), targets);
}

void tst_ThreadParity::reportsNoRoom_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("noRoom");
    // H_no_room.out expects a full disk to count as no room.
    QTest::newRow("a full disk") << recordedOutput("H_no_room.out") << true;
    // A quota error in a write failure also counts as no room.
    QTest::newRow("a quota") << QStringLiteral("Could not write 100000 bytes to /DL/a.bin at offset 0: Disk quota exceeded\n")
                             << true;
    QTest::newRow("a repair") << recordedOutput("B2_repair_damaged.out") << false;
    // A critical error that is not about room gives false.
    QTest::newRow("another error") << recordedOutput("G_crit.out") << false;
}

void tst_ThreadParity::reportsNoRoom()
{
    QFETCH(QString, output);
    QFETCH(bool, noRoom);
    QCOMPARE(ThreadParity::reportsNoRoom(output), noRoom);
}

void tst_ThreadParity::blocksToRepair_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("blocks");
    // The count is given as a string: "2" for the full-disk run and "3" for the repaired set.
    QTest::newRow("two damaged, no room") << recordedOutput("H_no_room.out") << "2";
    QTest::newRow("repaired") << recordedOutput("B2_repair_damaged.out") << "3";
    // The count is kept even when it exceeds the recovery blocks there are.
    QTest::newRow("more blocks needed than there are") << recordedOutput("C1_need.out") << "16";
    // Output with no missing-block count gives an empty string, not "0".
    QTest::newRow("intact") << recordedOutput("A_intact.out") << "";
    QTest::newRow("no count") << recordedOutput("G_crit.out") << "";
}

// The blocks a repair takes, by the data blocks par2 counted missing.
void tst_ThreadParity::blocksToRepair()
{
    QFETCH(QString, output);
    QFETCH(QString, blocks);
    QVERIFY(!output.isEmpty());
    QCOMPARE(ThreadParity::blocksToRepair(output), blocks);
}

void tst_ThreadParity::repairWithoutRoom_data()
{
    QTest::addColumn<QStringList>("damaged");
    QTest::newRow("one file to repair") << QStringList{"b.bin"};
    QTest::newRow("two files to repair") << QStringList{"a.bin", "c.bin"};
}

// The real par2 on a file system that holds the set but not the repaired copies: it renames the
// damaged files to their backup names, runs out of room and gives up. The worker gives every file
// its own name back, as posted, and the job says that room ran out, how much the repair needs, and
// how many blocks.
void tst_ThreadParity::repairWithoutRoom()
{
    QFETCH(QStringList, damaged);
    const QString made = createPar2Set();
    QVERIFY(!made.isEmpty());
    // Sorted by name, the set's files are both the list to copy and the listing the folder must
    // show at the end.
    const QStringList names = QDir(made).entryList(QDir::Files, QDir::Name);
    // Each file is rounded up to whole 4096-byte units. A 200000-byte file gives (200000 + 4095) /
    // 4096 = 49 units, or 200704 bytes.
    qint64 setBytes = 0;
    for (const QString& name : names)
        setBytes += (QFileInfo(made + QLatin1Char('/') + name).size() + 4095) / 4096 * 4096;
    const QString folder = m_dir->path() + QStringLiteral("/small ü");
    SmallFileSystem disk(folder, setBytes + 64 * 1024); // less than one repaired copy (200000 bytes)
    if (!disk.isMounted())
        QSKIP("a file system of a few hundred kilobytes can be mounted only by root");
    // The bytes exactly as written, damage included: after the failed repair each file must hold
    // these again.
    QHash<QString, QByteArray> posted;
    for (const QString& name : names) {
        QByteArray data = readFile(made + QLatin1Char('/') + name);
        // Eight bytes at offset 120000 fall in block 12 (120000–129999), one damaged block per
        // damaged file. This is why the expected result equals damaged.size().
        if (damaged.contains(name))
            data.replace(120000, 8, "damaged!");
        writeFile(folder + QLatin1Char('/') + name, data);
        posted.insert(name, data);
    }

    startWorker(m_dir->path() + QStringLiteral("/programs"));
    m_worker->addJob(makeJob(3, folder + QStringLiteral("/movie.par2"), folder));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, 60000);
    const Recorder::Done& done = m_recorder->done.first();
    // The expected run fails, but not with the code 2 that the too-damaged case gives.
    QVERIFY2(done.exitCode != 0 && done.exitCode != 2, qPrintable(QString::number(done.exitCode)));

    // Hidden files are listed too, so a leftover backup or partial copy would show as an extra
    // name.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    for (const QString& name : names)
        QVERIFY2(readFile(folder + QLatin1Char('/') + name) == posted.value(name), qPrintable(name));
    QVERIFY(done.job.outOfRoom);
    // The repair was possible: the blocks it needed were there, one for each damaged file.
    QCOMPARE(done.job.result, QString::number(damaged.size()));
    // Each damaged file needs a full 200000-byte copy, so two damaged files need 400000 bytes.
    QCOMPARE(done.job.bytesNeeded, qint64(damaged.size()) * 200000);
    QVERIFY2(done.job.bytesFree >= 0 && done.job.bytesFree < done.job.bytesNeeded,
             qPrintable(QString::number(done.job.bytesFree)));
}

void tst_ThreadParity::fileThreads_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("threads");
    // The count is clamped to at least 1, so an unknown count of 0 still gives one thread.
    QTest::newRow("unknown count") << 0 << 1;
    QTest::newRow("one core") << 1 << 1;
    QTest::newRow("four cores") << 4 << 4;
    QTest::newRow("eight cores") << 8 << 8;
    // The upper bound is 8: nine or sixty-four cores also give 8.
    QTest::newRow("nine cores") << 9 << 8;
    QTest::newRow("sixty-four cores") << 64 << 8;
}

// par2 hashes one file per core, so that verifying a large set does not wait on one core; a
// machine with many cores still gets a bounded number of files read at once.
void tst_ThreadParity::fileThreads()
{
    QFETCH(int, cores);
    QFETCH(int, threads);
    QCOMPARE(ThreadParity::fileThreads(cores), threads);
}

void tst_ThreadParity::progressSplitAtCarriageReturns()
{
    // The sleeps separate the output into chunks. The first chunk's last piece is "Loading:
    // 11.1%", and the blank line after "Opening" adds no entry. printf's %% prints a literal
    // percent sign.
    const QString programs = standInPar2(
        "printf 'Loading: 5.3%%\\rLoading: 11.1%%\\r'; sleep 1\n"
        "printf 'Scanning: 1.3%%\\rOpening: \"b.bin\"\\n\\n'; sleep 1\n"
        "printf 'Scanning: 2.0%%\\rTarget: \"b.bin\" - found.\\n'; sleep 1\n"
        "echo 'All files are correct, repair is not required.'");
    startWorker(programs);
    m_worker->addJob(makeJob(1, QStringLiteral("/x/movie.par2"), m_dir->path()));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().exitCode, 0);
    QCOMPARE(m_recorder->done.first().job.result, QStringLiteral("0"));
    // At least three entries, since the final echo may arrive as a fourth.
    QVERIFY(m_recorder->progress.size() >= 3);
    QCOMPARE(m_recorder->progress.at(0).second, QStringLiteral("Loading: 11.1%"));
    QCOMPARE(m_recorder->progress.at(1).second, QStringLiteral("Opening: \"b.bin\""));
    QCOMPARE(m_recorder->progress.at(2).second, QStringLiteral("Target: \"b.bin\" - found."));
}

void tst_ThreadParity::argumentsGivenToPar2()
{
    // Wrapping each argument in angle brackets shows where one ends. The single line printed gives
    // exactly one progress entry.
    const QString programs = standInPar2(
        "printf '<%s>' \"$@\"; echo; sleep 1");
    startWorker(programs);
    // Quotes, a blank and ü in the folder must reach par2 unchanged, with no shell quoting.
    const QString folder = QStringLiteral("/dl/My \"Set\" ü");
    m_worker->addJob(makeJob(1, folder + QStringLiteral("/movie.par2"), folder));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->progress.size(), 1);
    // The expected -T value is computed the same way the worker is expected to compute it.
    const int threads = ThreadParity::fileThreads(QThread::idealThreadCount());
    QCOMPARE(m_recorder->progress.first().second,
             QStringLiteral("<r><-T%1></dl/My \"Set\" ü/movie.par2></dl/My \"Set\" ü/*>").arg(threads));
}

void tst_ThreadParity::jobsRunInOrder()
{
    // $3 is the index file, the third argument after r and -T. Each run exits with code 2 after
    // asking for 3 more blocks.
    const QString programs = standInPar2(
        "echo \"checking $3\"; sleep 1\n"
        "echo 'You need 3 more recovery blocks to be able to repair.'; exit 2");
    // One file in the folder gives folderFiles a single known entry to check after the round trip.
    writeFile(m_dir->path() + QStringLiteral("/a.bin"), "data");
    startWorker(programs);
    m_worker->addJob(makeJob(5, QStringLiteral("/x/five.par2"), m_dir->path()));
    // Waiting for job 5's first progress means jobs 6 and 7 are added while its par2 is running.
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->progress.isEmpty(), kWorkerTimeoutMs);
    // Queued while the first job runs.
    m_worker->addJob(makeJob(6, QStringLiteral("/x/six.par2"), m_dir->path()));
    m_worker->addJob(makeJob(7, QStringLiteral("/x/seven.par2"), m_dir->path()));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 3, kWorkerTimeoutMs);

    QStringList expected;
    for (quint32 id : {5u, 6u, 7u})
        expected << QStringLiteral("progress %1").arg(id) << QStringLiteral("done %1").arg(id);
    // par2's last line may also come as progress: compare runs of the same event as one.
    QStringList events = m_recorder->events;
    events.erase(std::unique(events.begin(), events.end()), events.end());
    QCOMPARE(events, expected);
    const QStringList names{QStringLiteral("five"), QStringLiteral("six"),
                            QStringLiteral("seven")};
    QStringList firstProgress;
    // Keeps the first progress text of each run of the same job id. Previous starts at 0, which no
    // job here uses.
    quint32 previous = 0;
    for (const auto& entry : qAsConst(m_recorder->progress)) {
        if (entry.first != previous)
            firstProgress << entry.second;
        previous = entry.first;
    }
    QCOMPARE(firstProgress.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Recorder::Done& done = m_recorder->done.at(i);
        QCOMPARE(done.exitCode, 2);
        QCOMPARE(done.job.result, QStringLiteral("3"));
        // The first line of each run names that job's index file, showing the jobs ran in the
        // order added.
        QCOMPARE(firstProgress.at(i), QStringLiteral("checking /x/%1.par2").arg(names.at(i)));
        // The record comes back whole, with the fields the worker does not fill.
        QCOMPARE(done.job.folderFiles.size(), 1);
        QCOMPARE(done.job.folderFiles.first().fileName(), QStringLiteral("a.bin"));
        QCOMPARE(done.job.par2FilesCount, 1);
    }
}

// The worker sleeps until a job comes: a job added at any moment of its cycle is run, once,
// in the order added. Jobs 1 and 2 come while it is idle, 3 while par2 runs (from its
// progress), 4 from the done signal of job 3, before the worker has gone back to its queue,
// and 5 to 44 from four threads at once while it works through the others.
void tst_ThreadParity::jobQueuedAtEveryMomentRuns()
{
    // A script that ends at once keeps the worker passing quickly between running and waiting.
    const QString programs = standInPar2("echo checking");
    startWorker(programs);
    // With DirectConnection the lambdas run in the worker's thread, before it goes on.
    // exchange(true) returns the old value, so only the first matching signal adds a job.
    std::atomic<bool> queuedFromProgress{false};
    std::atomic<bool> queuedFromDone{false};
    connect(
        m_worker.get(), &ThreadParity::UpdateProgressSignal, m_worker.get(),
        [this, &queuedFromProgress](quint32 jobId, const QString&) {
            if (jobId == 2 && !queuedFromProgress.exchange(true))
                m_worker->addJob(makeJob(3, QStringLiteral("/x/3.par2"), m_dir->path()));
        },
        Qt::DirectConnection);
    connect(
        m_worker.get(), &ThreadParity::parityDoneSignal, m_worker.get(),
        [this, &queuedFromDone](const ParityJob& job, int, quint32) {
            if (job.jobId == 3 && !queuedFromDone.exchange(true))
                m_worker->addJob(makeJob(4, QStringLiteral("/x/4.par2"), m_dir->path()));
        },
        Qt::DirectConnection);

    // Job 1 is run from an idle worker. Job 2 is added only after job 1 is reported, so the worker
    // is idle again.
    m_worker->addJob(makeJob(1, QStringLiteral("/x/1.par2"), m_dir->path()));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    m_worker->addJob(makeJob(2, QStringLiteral("/x/2.par2"), m_dir->path()));
    // Four done signals cover jobs 2, 3 and 4 as well as job 1.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 4, kWorkerTimeoutMs);

    const int kThreads = 4;
    const int kJobsPerThread = 10;
    std::vector<std::unique_ptr<TestThread>> adders;
    for (int t = 0; t < kThreads; ++t) {
        adders.emplace_back(std::make_unique<TestThread>([this, t] {
            for (int i = 0; i < kJobsPerThread; ++i) {
                // Thread t adds ids 5 + 10t to 14 + 10t: thread 0 adds 5–14 and thread 3 adds
                // 35–44.
                const quint32 id = quint32(5 + t * kJobsPerThread + i);
                m_worker->addJob(makeJob(id, QStringLiteral("/x/%1.par2").arg(id), m_dir->path()));
                // Yielding now and then lets the four threads' additions interleave.
                if (i % 7 == 0)
                    QThread::yieldCurrentThread();
            }
        }));
    }
    for (auto& adder : adders)
        adder->start();
    for (auto& adder : adders)
        QVERIFY(adder->wait(kWorkerTimeoutMs));
    const int total = 4 + kThreads * kJobsPerThread;
    // 44 jobs in all, so the bound is four times the usual one.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), total, kWorkerTimeoutMs * 4);

    QList<quint32> ids;
    for (const Recorder::Done& done : qAsConst(m_recorder->done))
        ids << done.job.jobId;
    QCOMPARE(ids.mid(0, 4), (QList<quint32>{1, 2, 3, 4}));
    // Each thread's jobs in the order it added them, every one exactly once.
    for (int t = 0; t < kThreads; ++t) {
        QList<quint32> own;
        for (quint32 id : qAsConst(ids)) {
            // Picks out the ids that belong to thread t's range.
            if (id >= quint32(5 + t * kJobsPerThread) && id < quint32(5 + (t + 1) * kJobsPerThread))
                own << id;
        }
        QCOMPARE(own.size(), kJobsPerThread);
        QVERIFY(std::is_sorted(own.begin(), own.end()));
    }
    for (const Recorder::Done& done : qAsConst(m_recorder->done))
        QCOMPARE(done.exitCode, 0);
}

void tst_ThreadParity::stopEndsRunningJobWithDoneSignal()
{
    const QString pidFile = m_dir->path() + QStringLiteral("/pid");
    // The script writes its own process id, prints one progress line, then loops forever, so only
    // a kill can end it.
    const QString programs = standInPar2(
        "echo $$ > '" + pidFile.toUtf8() + "'\n"
        "echo 'Scanning: 1.0%'\n"
        "while :; do sleep 1; done");
    m_recorder->onProgress = [this](quint32, const QString&) { m_worker->bStop = true; };
    startWorker(programs);
    m_worker->addJob(makeJob(8, QStringLiteral("/x/movie.par2"), m_dir->path()));
    // Job 9 waits behind job 8 and must not run once the worker is stopped.
    m_worker->addJob(makeJob(9, QStringLiteral("/x/other.par2"), m_dir->path()));

    // The whole thread must end, not just the running job.
    QTRY_VERIFY_WITH_TIMEOUT(m_worker->isFinished(), kWorkerTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.first();
    QCOMPARE(done.job.jobId, 8u);
    // The stopped run is expected to report exit code 1 with notStarted 0 and the result still
    // "0".
    QCOMPARE(done.exitCode, 1);
    QCOMPARE(done.notStarted, 0u);
    QCOMPARE(done.job.result, QStringLiteral("0"));
    const qint64 pid = StandInProgram::readPid(pidFile);
    QVERIFY(pid > 0);
    // The looping script's process must have been ended, not left behind.
    QVERIFY(StandInProgram::isGone(pid));
    // The worker has ended: all it reported is in the test's event queue.
    QCoreApplication::sendPostedEvents(m_recorder.get());
    QCOMPARE(m_recorder->done.size(), 1); // the job queued behind it did not run
}

// A job withdrawn while par2 runs for it ends at once (par2 killed, the job reported with the
// stopped run's code); one withdrawn while it waits is reported without par2 being started; the
// worker goes on with the jobs after them.
void tst_ThreadParity::stoppedJobEndsAloneAndTheNextRuns()
{
    const QString pidFile = m_dir->path() + QStringLiteral("/pid");
    // Only held.par2 records its process id and loops. Every other job prints "Repair complete."
    // and exits 0.
    const QString programs = standInPar2(
        "case \"$3\" in *held.par2) echo $$ > '" + pidFile.toUtf8() + "'; echo 'Scanning: 1.0%';"
        " while :; do sleep 1; done;; esac\n"
        "echo 'Repair complete.'");
    startWorker(programs);
    m_worker->addJob(makeJob(1, QStringLiteral("/x/held.par2"), m_dir->path()));
    m_worker->addJob(makeJob(2, QStringLiteral("/x/waiting.par2"), m_dir->path()));
    m_worker->addJob(makeJob(3, QStringLiteral("/x/next.par2"), m_dir->path()));
    // After the first progress, job 1 is running while jobs 2 and 3 still wait.
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->progress.isEmpty(), kWorkerTimeoutMs);
    // Job 2 is withdrawn first, while it is still waiting behind job 1.
    m_worker->stopJob(2);
    m_worker->stopJob(1);

    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 3, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.at(0).job.jobId, 1u);
    QCOMPARE(m_recorder->done.at(0).exitCode, 1);
    QCOMPARE(m_recorder->done.at(0).notStarted, 0u);
    QVERIFY(StandInProgram::isGone(StandInProgram::readPid(pidFile)));
    QCOMPARE(m_recorder->done.at(1).job.jobId, 2u);
    QCOMPARE(m_recorder->done.at(1).exitCode, 1);
    QCOMPARE(m_recorder->done.at(1).notStarted, 0u);
    QCOMPARE(m_recorder->done.at(2).job.jobId, 3u);
    QCOMPARE(m_recorder->done.at(2).exitCode, 0);
    // Stopping single jobs leaves the worker thread running, unlike the stop flag.
    QVERIFY(m_worker->isRunning());
}

void tst_ThreadParity::missingPar2AnswersEveryJob()
{
    // Neither the program folder nor the system path holds a par2.
    const QByteArray savedPath = qgetenv("PATH");
    // PATH is set to the temporary folder, which holds no par2, and the program folder is empty.
    // The old value is restored once both jobs are reported.
    qputenv("PATH", QFile::encodeName(m_dir->path()));
    startWorker(m_dir->path() + QStringLiteral("/programs"));
    m_worker->addJob(makeJob(1, QStringLiteral("/x/movie.par2"), m_dir->path()));
    m_worker->addJob(makeJob(2, QStringLiteral("/x/movie.par2"), m_dir->path()));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 2, kWorkerTimeoutMs);
    qputenv("PATH", savedPath);

    for (int i = 0; i < 2; ++i) {
        const Recorder::Done& done = m_recorder->done.at(i);
        QCOMPARE(done.job.jobId, quint32(i + 1));
        // Every job is reported with kNotStartedExitCode and a notStarted count of 1, and no
        // progress is sent.
        QCOMPARE(done.exitCode, ThreadParity::kNotStartedExitCode);
        QCOMPARE(done.notStarted, 1u);
        QCOMPARE(done.job.result, QStringLiteral("0"));
    }
    QVERIFY(m_recorder->progress.isEmpty());
}

void tst_ThreadParity::takesJobsFromStartUntilStopped()
{
    // The program folder is set once and kept across both starts.
    const QString programs = standInPar2("echo 'Repair complete.'");
    m_worker->setProgramFolder(programs);
    // Twice: a worker stopped and started again (its stop flag cleared by its owner) runs the
    // jobs it is given.
    for (quint32 round = 1; round <= 2; ++round) {
        m_worker->bStop = false;
        m_worker->start(QThread::NormalPriority);
        m_worker->addJob(makeJob(round, QStringLiteral("/x/movie.par2"), m_dir->path()));
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), int(round), kWorkerTimeoutMs);
        QCOMPARE(m_recorder->done.last().job.jobId, round);
        // Waiting until the thread has ended matters, because QThread::start does nothing while
        // the thread is still running.
        m_worker->bStop = true;
        QVERIFY(m_worker->wait(kWorkerTimeoutMs));
    }
}

// A QCoreApplication without widgets provides the event loop that delivers the worker's queued
// signals.
QTEST_GUILESS_MAIN(tst_ThreadParity)
#include "tst_ThreadParity.moc"

