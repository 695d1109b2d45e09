// The three post-processing workers and the moment their thread begins: a job handed to a worker
// before its run() has begun (the thread not started yet, or starting) is run, and a stop asked
// for before then is not lost, whatever order the threads run in.
#include "postprocess/ThreadParity.h"
#include "postprocess/ThreadUnrar.h"
#include "postprocess/ThreadUnsplit.h"

#include "StandInProgram.h"
#include "TestThread.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

// The workers run real programs and files: on a busy machine a job can take a few seconds.
static constexpr int kWorkerTimeoutMs = 30000;

namespace {

// One worker of either kind, with a job it reports at once, and its done signal watched.
struct Worker
{
    std::unique_ptr<QThread> thread;
    std::atomic<bool>* stop = nullptr;
    std::function<void()> addJob;
    std::unique_ptr<QSignalSpy> done;

    ~Worker()
    {
        if (!thread)
            return;
        *stop = true;
        thread->wait(kWorkerTimeoutMs);
    }
};

// par2 is a script that says the repair is complete; the extraction and the join are given an
// empty folder, which they report at once (nothing found).
std::unique_ptr<Worker> makeWorker(const QString& kind, const QTemporaryDir& dir)
{
    auto worker = std::make_unique<Worker>();
    const QString folder = dir.path();
    if (kind == QLatin1String("par2")) {
        auto* parity = new ThreadParity;
        worker->thread.reset(parity);
        worker->stop = &parity->bStop;
        const QString programs = dir.filePath(QStringLiteral("programs"));
        QDir().mkpath(programs);
        StandInProgram::write(programs, QStringLiteral("par2"), "echo 'Repair complete.'");
        parity->setProgramFolder(programs);
        worker->addJob = [parity, folder] {
            ParityJob job;
            job.jobId = 7;
            job.par2File = folder + QStringLiteral("/set.par2");
            job.folder = folder;
            job.result = QStringLiteral("0");
            parity->addJob(job);
        };
        worker->done = std::make_unique<QSignalSpy>(parity, &ThreadParity::parityDoneSignal);
    } else if (kind == QLatin1String("unrar")) {
        auto* unrar = new ThreadUnrar;
        worker->thread.reset(unrar);
        worker->stop = &unrar->bStop;
        worker->addJob = [unrar, folder] {
            UnrarJob job;
            job.jobId = 7;
            job.sourceFolder = folder;
            job.extractionFolder = folder + QStringLiteral("/out");
            unrar->addJob(job);
        };
        worker->done = std::make_unique<QSignalSpy>(unrar, &ThreadUnrar::unrarDoneSignal);
    } else {
        auto* unsplit = new ThreadUnsplit;
        worker->thread.reset(unsplit);
        worker->stop = &unsplit->bStop;
        worker->addJob = [unsplit, folder] {
            UnsplitJob job;
            job.jobId = 7;
            job.sourceFolder = folder;
            job.destinationFolder = folder + QStringLiteral("/out");
            unsplit->addJob(job);
        };
        worker->done = std::make_unique<QSignalSpy>(unsplit, &ThreadUnsplit::unsplitDoneSignal);
    }
    return worker;
}

} // namespace

class tst_WorkerStart : public QObject
{
    Q_OBJECT

private slots:
    void jobHandedOverBeforeRunIsRun_data();
    void jobHandedOverBeforeRunIsRun();
    void stopAskedBeforeRunEndsTheThread_data();
    void stopAskedBeforeRunEndsTheThread();
};

void tst_WorkerStart::jobHandedOverBeforeRunIsRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("moment");
    for (const char* kind : {"par2", "unrar", "unsplit"}) {
        for (const char* moment : {"before the start", "as the thread starts"})
            QTest::addRow("%s, %s", kind, moment) << QString::fromLatin1(kind) << QString::fromLatin1(moment);
    }
}

void tst_WorkerStart::jobHandedOverBeforeRunIsRun()
{
    QFETCH(QString, kind);
    QFETCH(QString, moment);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::unique_ptr<Worker> worker = makeWorker(kind, dir);
    if (moment == QLatin1String("before the start")) {
        worker->addJob();
    } else {
        // In the new thread, the moment before its run() begins.
        connect(worker->thread.get(), &QThread::started, worker->thread.get(), [&] { worker->addJob(); },
                Qt::DirectConnection);
    }
    worker->thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(worker->done->size(), 1, kWorkerTimeoutMs);
}

void tst_WorkerStart::stopAskedBeforeRunEndsTheThread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("par2") << QStringLiteral("par2");
    QTest::newRow("unrar") << QStringLiteral("unrar");
    QTest::newRow("unsplit") << QStringLiteral("unsplit");
}

void tst_WorkerStart::stopAskedBeforeRunEndsTheThread()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::unique_ptr<Worker> worker = makeWorker(kind, dir);
    *worker->stop = true;
    worker->thread->start();
    QVERIFY(TestThread::endsWithin(*worker->thread, kWorkerTimeoutMs));
}

QTEST_GUILESS_MAIN(tst_WorkerStart)
#include "tst_WorkerStart.moc"
