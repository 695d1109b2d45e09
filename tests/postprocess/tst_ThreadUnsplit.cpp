/*
 * Tests ThreadUnsplit, a worker thread that joins split files (XtremSplit ".xtm" sets and plain
 * ".001" sets) from a job's source folder into its destination folder and reports each job through
 * a done signal and per-volume progress. Each test writes sets into a fresh temporary folder,
 * starts a worker with startWorker, hands it jobs with addJob, then polls the Recorder until the
 * done signal arrives. It then checks the result code, the error text, the job's lists of
 * consumed, found and written files, and what is left in both folders. init and cleanup give every
 * test its own folder and recorder and stop the worker before the folder is removed.
 */
#include "postprocess/ThreadUnsplit.h"

#include "config/FileErrorText.h"
#include "RarTestArchive.h"
#include "SplitSets.h"
#include "TestFiles.h"
#include "../support/SmallFileSystem.h"
#include "TestThread.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

// The workers run real programs and files: on a busy machine a job can take a few seconds.
static constexpr int kWorkerTimeoutMs = 30000;

using namespace TestFiles;
using namespace SplitSets;

namespace {

// Collects the worker's signals in the test's thread (they arrive queued).
class Recorder : public QObject
{
    Q_OBJECT

public:
    // One done signal's arguments, kept in the order the signals arrive.
    struct Done
    {
        // The job as the worker hands it back, with its lists of consumed, found, written and
        // renamed files filled in.
        UnsplitJob job;
        // As the tests below expect it: 0 when the sets were joined, 1 when no split file was
        // found, 2 when a join failed or was stopped.
        int result;
        QString error;
    };
    // Appended by onDone in the test's thread; the QTRY macros poll its size while spinning the
    // event loop that delivers the queued signals.
    QList<Done> done;
    // Each entry is {job id, position, total}; a three-volume set under job 77 gives {77,1,3},
    // {77,2,3}, {77,3,3}.
    QList<QList<quint32>> progress;

public slots:
    void onDone(UnsplitJob job, int result, QString error) { done.append({job, result, error}); }
    void onProgress(quint32 id, quint32 position, quint32 total) { progress.append({id, position, total}); }
};

// An XtremSplit header with only its name field set and every other field at its default, so the
// joined file is written under that name.
XtremHeader named(const QByteArray& name)
{
    XtremHeader header;
    header.nameField = name;
    return header;
}

} // namespace

class tst_ThreadUnsplit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void xtremSetsBeforePlainSets_data();
    void xtremSetsBeforePlainSets();
    void secondSetFails();
    void joinedFileBesideAnotherOfItsName_data();
    void joinedFileBesideAnotherOfItsName();
    void destinationThatFills();
    void plainSetsSkipRarArchives();
    void numberedRarFiles_data();
    void numberedRarFiles();
    void incompleteDownloadKeepsItsPieces();
    void nothingToJoin_data();
    void nothingToJoin();
    void jobsWithoutSplitFilesAnsweredBackToBack();
    void progressCarriesJobId();
    void upperCaseSetFound();
    void stopMidJoinLeavesNoPartialFile();

private:
    void startWorker(bool deleteVolumes = true);
    void addJob(quint32 id, const QString& source, const QString& destination, bool keepVolumes = false);

    // Reset in cleanup only after the worker has stopped, so the folder is not removed while a
    // join may still write into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_target;
    // Null until startWorker; cleanup checks it before stopping anything.
    std::unique_ptr<ThreadUnsplit> m_worker;
    std::unique_ptr<Recorder> m_recorder;
};

void tst_ThreadUnsplit::init()
{
    // Needed so an UnsplitJob can travel through the queued connection from the worker's thread to
    // Recorder::onDone.
    qRegisterMetaType<UnsplitJob>("UnsplitJob");
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_source = m_dir->filePath(QStringLiteral("source"));
    m_target = m_dir->filePath(QStringLiteral("target"));
    // Only the source folder is made: the target is left absent so tests can check that the worker
    // creates it only when it writes a file.
    QVERIFY(QDir().mkpath(m_source));
    m_recorder.reset(new Recorder);
}

void tst_ThreadUnsplit::cleanup()
{
    if (m_worker) {
        // The stop is asked for first and the thread is given 10 s to end; only then are the
        // worker, recorder and folder released, in that order.
        m_worker->bStop = true;
        QVERIFY(TestThread::endsWithin(*m_worker, 10000));
        m_worker.reset();
    }
    m_recorder.reset();
    m_dir.reset();
}

void tst_ThreadUnsplit::startWorker(bool deleteVolumes)
{
    m_worker.reset(new ThreadUnsplit);
    // Set before start so the thread sees the value from its first job on.
    m_worker->bDeleteVolumes = deleteVolumes;
    // The worker emits in its own thread and the recorder lives in the test's thread, so both
    // connections are queued.
    connect(m_worker.get(), &ThreadUnsplit::unsplitDoneSignal, m_recorder.get(), &Recorder::onDone);
    connect(m_worker.get(), &ThreadUnsplit::UpdateProgressSignal, m_recorder.get(), &Recorder::onProgress);
    m_worker->start(QThread::NormalPriority);
}

void tst_ThreadUnsplit::addJob(quint32 id, const QString& source, const QString& destination, bool keepVolumes)
{
    // keepVolumes defaults to false, so with deletion on a joined set's volumes are removed.
    UnsplitJob job;
    job.jobId = id;
    job.keepVolumes = keepVolumes;
    job.sourceFolder = source;
    job.destinationFolder = destination;
    m_worker->addJob(job);
}

void tst_ThreadUnsplit::xtremSetsBeforePlainSets_data()
{
    QTest::addColumn<bool>("deleteVolumes");
    QTest::addColumn<bool>("keepVolumes"); // the job's own: a set that could not be repaired
    QTest::newRow("deletion on") << true << false;
    QTest::newRow("deletion off") << false << false;
    // Deletion is on for the worker, but this job keeps its volumes, so every volume stays just as
    // it does with deletion off.
    QTest::newRow("deletion on, the job keeps its volumes") << true << true;
}

void tst_ThreadUnsplit::xtremSetsBeforePlainSets()
{
    QFETCH(bool, deleteVolumes);
    QFETCH(bool, keepVolumes);
    const QByteArray dataA = patternBytes(2500, 1);
    const QByteArray dataB = patternBytes(1500, 2);
    // 2500 bytes in 1000-byte volumes gives a.001.xtm to a.003.xtm; 1500 bytes gives b.001.xtm and
    // b.002.xtm.
    const QStringList setA = writeXtremSet(m_source, QStringLiteral("a"), dataA, 1000, named("alpha.bin"));
    const QStringList setB = writeXtremSet(m_source, QStringLiteral("b"), dataB, 1000, named("beta.bin"));
    // 100 bytes in 60-byte pieces gives c.bin.001 and c.bin.002, which are left alone in every
    // row.
    writePlainSet(m_source, QStringLiteral("c.bin"), patternBytes(100), 60);

    startWorker(deleteVolumes);
    addJob(4, m_source, m_target, keepVolumes);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.first();
    QCOMPARE(done.result, 0);
    QCOMPARE(done.error, QString());
    QCOMPARE(done.job.jobId, quint32(4));
    // Set a's volumes are listed first, then set b's, in the order the sets were joined.
    QCOMPARE(done.job.volumesConsumed, setA + setB);
    QCOMPARE(done.job.firstVolumesFound, QStringList());
    QCOMPARE(fileSha256(m_target + QStringLiteral("/alpha.bin")), sha256(dataA));
    QCOMPARE(fileSha256(m_target + QStringLiteral("/beta.bin")), sha256(dataB));
    QCOMPARE(entries(m_target), (QStringList{"alpha.bin", "beta.bin"}));
    // Plain sets are not looked at while the folder holds an XtremSplit set.
    QStringList expectedLeft{"c.bin.001", "c.bin.002"};
    // Volumes are removed only when deletion is on and the job does not keep them.
    if (!deleteVolumes || keepVolumes)
        expectedLeft += QStringList{"a.001.xtm", "a.002.xtm", "a.003.xtm", "b.001.xtm", "b.002.xtm"};
    expectedLeft.sort();
    QCOMPARE(entries(m_source), expectedLeft);
}

void tst_ThreadUnsplit::secondSetFails()
{
    const QByteArray dataA = patternBytes(2500, 1);
    const QStringList setA = writeXtremSet(m_source, QStringLiteral("a"), dataA, 1000, named("alpha.bin"));
    XtremHeader broken = named("beta.bin");
    // The header claims four volumes while 1500 bytes at 1000 per volume makes only two, so
    // opening b.003.xtm fails.
    broken.volumeCount = 4;
    const QStringList setB = writeXtremSet(m_source, QStringLiteral("b"), patternBytes(1500), 1000, broken);
    const QStringList setC = writeXtremSet(m_source, QStringLiteral("c"), patternBytes(500), 1000, named("gamma.bin"));

    startWorker();
    addJob(1, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.first();
    // Set a, joined before the failure, stays consumed with its output written; set c is not
    // joined after set b fails.
    QCOMPARE(done.result, 2);
    QCOMPARE(done.error, QStringLiteral("Unsplit: Error while opening file: b.003.xtm"));
    QCOMPARE(done.job.volumesConsumed, setA);
    // firstVolumesFound lists the first volume of each set that was found but not joined: b's and
    // c's.
    QCOMPARE(done.job.firstVolumesFound, (QStringList{setB.first(), setC.first()}));
    QCOMPARE(fileSha256(m_target + QStringLiteral("/alpha.bin")), sha256(dataA));
    // Only set a's volumes are deleted; b's stay after its failure and c's because it was never
    // joined.
    QCOMPARE(entries(m_source), (QStringList{"b.001.xtm", "b.002.xtm", "c.001.xtm"}));
}

void tst_ThreadUnsplit::joinedFileBesideAnotherOfItsName_data()
{
    QTest::addColumn<bool>("xtrem");
    // A different file of the user's of the joined file's name in the destination; else the
    // set's own earlier join stands there.
    QTest::addColumn<bool>("usersFile");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("renamed");
    // Rows: a user's file of the joined name makes the join write "name (1).ext" and list it as
    // renamed; the set's own earlier join is replaced under the same name.
    QTest::newRow("plain set, a file of the user's") << false << true << "c (1).bin" << true;
    QTest::newRow("XtremSplit set, a file of the user's") << true << true << "alpha (1).bin" << true;
    QTest::newRow("plain set, its earlier join") << false << false << "c.bin" << false;
}

// A joined file goes to a free name beside a different file of its name, and the job lists it;
// an earlier join of the same set is replaced, under the name itself.
void tst_ThreadUnsplit::joinedFileBesideAnotherOfItsName()
{
    QFETCH(bool, xtrem);
    QFETCH(bool, usersFile);
    QFETCH(QString, written);
    QFETCH(bool, renamed);
    const QByteArray data = patternBytes(2500, 3);
    const QString name = xtrem ? QStringLiteral("alpha.bin") : QStringLiteral("c.bin");
    if (xtrem)
        writeXtremSet(m_source, QStringLiteral("a"), data, 1000, named(name.toUtf8()));
    else
        writePlainSet(m_source, name, data, 1000);
    if (usersFile)
        QVERIFY(writeFile(m_target + QLatin1Char('/') + name, "the user's"));

    // Deletion is off so the set's volumes survive job 1 and job 2 finds and joins the same set
    // again.
    startWorker(false);
    if (!usersFile) {
        addJob(1, m_source, m_target);
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    }
    addJob(2, m_source, m_target);
    // One done signal when only job 2 ran, two when job 1 ran before it.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), usersFile ? 1 : 2, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.last();
    QCOMPARE(done.result, 0);
    const QString path = m_target + QLatin1Char('/') + written;
    QCOMPARE(done.job.filesWritten, QStringList{path});
    // The path is listed as renamed only when the joined name was already held by the user's file.
    QCOMPARE(done.job.outputsRenamed, renamed ? QStringList{path} : QStringList());
    QCOMPARE(fileSha256(path), sha256(data));
    // The user's file keeps its own content beside the renamed join.
    if (usersFile)
        QCOMPARE(readFile(m_target + QLatin1Char('/') + name), QByteArray("the user's"));
}

// The destination fills while the second set is joined: its partial file goes, its volumes stay,
// and the job says why; the first set, joined whole, is done.
void tst_ThreadUnsplit::destinationThatFills()
{
    const QByteArray dataA = patternBytes(2500, 1);
    const QStringList setA = writeXtremSet(m_source, QStringLiteral("a"), dataA, 1000, named("alpha.bin"));
    const QByteArray dataB = patternBytes(20000, 2);
    // 20000 bytes in 7000-byte volumes gives three volumes; beta.bin cannot fit in the small
    // target once alpha.bin is there.
    const QStringList setB = writeXtremSet(m_source, QStringLiteral("b"), dataB, 7000, named("beta.bin"));
    QStringList volumesB;
    // Checksums taken before the join, compared at the end to prove the failed join left set b's
    // volumes byte for byte.
    for (const QString& volume : setB)
        volumesB << fileSha256(volume);
    // The target is set up as a SmallFileSystem with an 8192 limit, so writing beta.bin runs out
    // of room.
    SmallFileSystem disk(m_target, 8192);
    QVERIFY(disk.isValid());

    startWorker();
    addJob(1, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.first();
    QCOMPARE(done.result, 2);
    // The expected reason depends on whether the small file system was mounted: ENOSPC when it
    // was, EFBIG otherwise.
    const QString reason = FileErrorText::reason(disk.isMounted() ? ENOSPC : EFBIG);
    QCOMPARE(done.error, QStringLiteral("Unsplit: failed to write file %1/beta.bin: %2").arg(m_target, reason));
    QCOMPARE(done.job.volumesConsumed, setA);
    QCOMPARE(entries(m_target), QStringList{"alpha.bin"});
    QCOMPARE(fileSha256(m_target + QStringLiteral("/alpha.bin")), sha256(dataA));
    // Set a's volumes are deleted after its join; set b's three stay because its join failed.
    QCOMPARE(entries(m_source), (QStringList{"b.001.xtm", "b.002.xtm", "b.003.xtm"}));
    QStringList after;
    for (const QString& volume : setB)
        after << fileSha256(volume);
    QCOMPARE(after, volumesB);
}

void tst_ThreadUnsplit::plainSetsSkipRarArchives()
{
    const QByteArray data = patternBytes(2200, 6);
    const QStringList plain = writePlainSet(m_source, QStringLiteral("movie.mkv"), data, 1000);
    // archive.001 starts with a RAR marker, so the worker passes over archive.001 and archive.002
    // and joins only movie.mkv's pieces.
    QVERIFY(writeFile(m_source + QStringLiteral("/archive.001"), QByteArray("Rar!\x1a\x07\x00", 7) + patternBytes(50)));
    QVERIFY(writeFile(m_source + QStringLiteral("/archive.002"), patternBytes(50)));

    startWorker();
    addJob(2, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 0);
    QCOMPARE(m_recorder->done.first().job.volumesConsumed, plain);
    QCOMPARE(entries(m_target), QStringList{"movie.mkv"});
    QCOMPARE(fileSha256(m_target + QStringLiteral("/movie.mkv")), sha256(data));
    QCOMPARE(entries(m_source), (QStringList{"archive.001", "archive.002"}));
}

void tst_ThreadUnsplit::numberedRarFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("volume"); // the archive says it is one volume of a set
    QTest::addColumn<bool>("joined");
    // A whole archive cut into pieces is joined back; an archive marked as one volume of a set is
    // left unjoined.
    QTest::newRow("RAR 4 archive cut into pieces") << int(RarTestArchive::Format::Rar4) << false << true;
    QTest::newRow("RAR 5 archive cut into pieces") << int(RarTestArchive::Format::Rar5) << false << true;
    QTest::newRow("RAR 4 volume set named .001") << int(RarTestArchive::Format::Rar4) << true << false;
    QTest::newRow("RAR 5 volume set named .001") << int(RarTestArchive::Format::Rar5) << true << false;
}

// A RAR archive cut into ".001" pieces with a splitting tool is a plain set like any other: the
// join gives the archive back. The volumes of a RAR set numbered ".001", ".002"... are the
// extraction's, and joining them end to end would give no archive at all.
void tst_ThreadUnsplit::numberedRarFiles()
{
    QFETCH(int, format);
    QFETCH(bool, volume);
    QFETCH(bool, joined);
    RarTestArchive archive{RarTestArchive::Format(format)};
    archive.file("inside.bin", patternBytes(5000, 9));
    // moreVolumes marks the archive as one volume of a set, which the worker must see from the
    // pieces' bytes and not from their names.
    if (volume)
        archive.moreVolumes();
    const QByteArray bytes = archive.bytes();
    const QStringList pieces = writePlainSet(m_source, QStringLiteral("cn.rar"), bytes, 2000);
    // The archive's bytes cut at 2000 per piece give three pieces, which the file names expected
    // below rely on.
    QCOMPARE(pieces.size(), 3);

    startWorker();
    addJob(5, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.first();
    if (joined) {
        QCOMPARE(done.result, 0);
        QCOMPARE(done.job.volumesConsumed, pieces);
        QCOMPARE(done.job.filesWritten, QStringList{m_target + QStringLiteral("/cn.rar")});
        QCOMPARE(fileSha256(m_target + QStringLiteral("/cn.rar")), sha256(bytes));
        // The worker deletes volumes by default, so the pieces are gone after the join.
        QCOMPARE(entries(m_source), QStringList());
    } else {
        QCOMPARE(done.result, 1);
        QCOMPARE(done.error, QStringLiteral("Unsplit: no split file found"));
        QCOMPARE(entries(m_source), (QStringList{"cn.rar.001", "cn.rar.002", "cn.rar.003"}));
        // Nothing was written, so the target folder was never created.
        QVERIFY(!QFileInfo::exists(m_target));
    }
}

// Files of the download are incomplete: what a join would give is not the file that was split.
// The sets are found and named, nothing is written, every piece stays for a later join.
void tst_ThreadUnsplit::incompleteDownloadKeepsItsPieces()
{
    const QByteArray data = patternBytes(5000, 4);
    QStringList pieces = writePlainSet(m_source, QStringLiteral("big.bin"), data, 1000);
    // The third of five pieces is removed; pieces keeps the other four, big.bin.001 first among
    // them.
    QVERIFY(QFile::remove(pieces.takeAt(2))); // big.bin.003 never arrived
    startWorker();
    UnsplitJob job;
    job.jobId = 6;
    job.sourceFolder = m_source;
    job.destinationFolder = m_target;
    // Marks the job's download as incomplete: the worker finds and names the sets but writes
    // nothing and deletes nothing.
    job.incompleteDownload = true;
    m_worker->addJob(job);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    const Recorder::Done& done = m_recorder->done.first();
    QCOMPARE(done.result, int(ThreadUnsplit::NotJoined));
    QCOMPARE(done.error,
             QStringLiteral("Unsplit: files of the download are incomplete, the split files are kept unjoined"));
    // The set is reported by its first piece and nothing is consumed or written.
    QCOMPARE(done.job.firstVolumesFound, QStringList{pieces.first()});
    QCOMPARE(done.job.volumesConsumed, QStringList());
    QCOMPARE(done.job.filesWritten, QStringList());
    QCOMPARE(entries(m_source), (QStringList{"big.bin.001", "big.bin.002", "big.bin.004", "big.bin.005"}));
    QVERIFY(!QFileInfo::exists(m_target + QStringLiteral("/big.bin")));
}

void tst_ThreadUnsplit::nothingToJoin_data()
{
    QTest::addColumn<QString>("setup");
    // Each setup leaves the worker with no set to join: nothing there, no folder, no path, only a
    // RAR file, or only second volumes.
    QTest::newRow("empty folder") << "empty";
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("empty folder path") << "empty path";
    QTest::newRow("only a RAR set named .001") << "rar";
    QTest::newRow("second volumes only") << "no first";
}

void tst_ThreadUnsplit::nothingToJoin()
{
    QFETCH(QString, setup);
    QString source = m_source;
    if (setup == QLatin1String("missing"))
        source = m_dir->filePath(QStringLiteral("nowhere"));
    if (setup == QLatin1String("empty path"))
        source.clear();
    if (setup == QLatin1String("rar"))
        QVERIFY(writeFile(m_source + QStringLiteral("/x.001"), "RAR!rest"));
    if (setup == QLatin1String("no first")) {
        // Only ".002" volumes exist and no first volume to start a set, so no set is found.
        QVERIFY(writeFile(m_source + QStringLiteral("/x.002"), "data"));
        QVERIFY(writeFile(m_source + QStringLiteral("/y.002.xtm"), "data"));
    }
    startWorker();
    addJob(8, source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 1);
    QCOMPARE(m_recorder->done.first().error, QStringLiteral("Unsplit: no split file found"));
    QCOMPARE(m_recorder->done.first().job.volumesConsumed, QStringList());
    QCOMPARE(m_recorder->done.first().job.firstVolumesFound, QStringList());
    // In every row the target folder is never created.
    QVERIFY(!QFileInfo::exists(m_target));
}

void tst_ThreadUnsplit::jobsWithoutSplitFilesAnsweredBackToBack()
{
    startWorker();
    // Five jobs queued at once on an empty folder; each gets a done signal, in the order of its
    // id.
    for (quint32 id = 0; id < 5; ++id)
        addJob(id, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 5, kWorkerTimeoutMs);
    for (quint32 id = 0; id < 5; ++id)
        QCOMPARE(m_recorder->done.at(int(id)).job.jobId, id);
}

void tst_ThreadUnsplit::progressCarriesJobId()
{
    // 3000 bytes in 1000-byte volumes gives three volumes, hence three progress signals with total
    // 3, each carrying job id 77.
    writeXtremSet(m_source, QStringLiteral("p"), patternBytes(3000), 1000, named("p.bin"));
    startWorker();
    addJob(77, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->progress, (QList<QList<quint32>>{{77, 1, 3}, {77, 2, 3}, {77, 3, 3}}));
}

void tst_ThreadUnsplit::upperCaseSetFound()
{
    const QByteArray data = patternBytes(2500, 12);
    // An upper-case base name and an ".XTM" extension: the set must still be found, joined and its
    // volumes consumed.
    const QStringList set = writeXtremSet(m_source, QStringLiteral("MOVIE"), data, 1000, named("Movie.mkv"),
                                          QStringLiteral(".XTM"));
    startWorker();
    addJob(3, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 0);
    QCOMPARE(m_recorder->done.first().job.volumesConsumed, set);
    QCOMPARE(fileSha256(m_target + QStringLiteral("/Movie.mkv")), sha256(data));
    QCOMPARE(entries(m_source), QStringList());
}

void tst_ThreadUnsplit::stopMidJoinLeavesNoPartialFile()
{
    const QStringList set = writeXtremSet(m_source, QStringLiteral("s"), patternBytes(4000), 1000, named("s.bin"));
    startWorker();
    // Asked to stop while the second volume is being joined (this runs in the worker's thread).
    ThreadUnsplit* worker = m_worker.get();
    // DirectConnection runs the lambda in the worker's thread as it reports the second volume, so
    // bStop is set mid-join, before the third volume.
    connect(worker, &ThreadUnsplit::UpdateProgressSignal, worker,
            [worker](quint32, quint32 position, quint32) {
                if (position == 2)
                    worker->bStop = true;
            },
            Qt::DirectConnection);
    addJob(5, m_source, m_target);
    // The stop ends the thread, so wait returns once run() is over; the done signal still arrives
    // queued afterwards.
    QVERIFY(m_worker->wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 1, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.first().result, 2);
    QCOMPARE(m_recorder->done.first().error, QStringLiteral("Unsplit: joining stopped"));
    // Nothing is consumed, no partial s.bin is left in the target, and every volume stays in the
    // source.
    QCOMPARE(m_recorder->done.first().job.volumesConsumed, QStringList());
    QCOMPARE(entries(m_target), QStringList());
    QCOMPARE(entries(m_source).size(), set.size());

    // Started again, the worker joins the set.
    m_worker->bStop = false;
    // bStop is cleared before the restart, since a stop set before run() begins ends the thread at
    // once.
    m_worker->start();
    // Removes only the connections to the worker as receiver, i.e. the stopping lambda; the
    // recorder's progress connection stays.
    disconnect(worker, &ThreadUnsplit::UpdateProgressSignal, worker, nullptr);
    addJob(6, m_source, m_target);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->done.size(), 2, kWorkerTimeoutMs);
    QCOMPARE(m_recorder->done.at(1).result, 0);
    QCOMPARE(entries(m_target), QStringList{"s.bin"});
}

// A QCoreApplication without widgets; its event loop, spun by the QTRY macros, delivers the queued
// signals.
QTEST_GUILESS_MAIN(tst_ThreadUnsplit)
#include "tst_ThreadUnsplit.moc"

