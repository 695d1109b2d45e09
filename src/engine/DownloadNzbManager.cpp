// The manager's instance, construction, thread body, shutdown and destruction.
#include "engine/DownloadNzbManager.h"

#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMetaType>
#include <QTimer>

#include <atomic>
#include <climits>

namespace {

constexpr int kTimerIntervalMs = 1000;
// How often the wait for the manager's own thread looks at the time, to say once that it is late.
constexpr unsigned long kStopRepeatMs = 50;

// Tells a worker to stop (it takes the flag also before its run() has begun) and waits for its
// thread until the bound has passed; true when it ended.
template <typename Worker>
bool stopWorker(Worker &worker, unsigned long boundMs)
{
    worker.bStop = true;
    return worker.wait(boundMs);
}

} // namespace

DownloadNzbManager *DownloadNzbManager::getInstance()
{
    static DownloadNzbManager instance;
    return &instance;
}

DownloadNzbManager::DownloadNzbManager()
    : QThread(nullptr)
{
    registerValueTypes();
    connectPostProcessingWorkers();
    // What a stage uses up is deleted by the clean-up, once the NZB's record says so
    // (noteInputsConsumed).
    threadUnrar.bDeleteVolumes = false;
    threadUnsplit.bDeleteVolumes = false;
    connect(this, SIGNAL(signalNewBytesDownloaded(QList<quint32>,QList<quint64>)), &threadComputeServerNewBytes,
            SLOT(slotNewBytesDownloaded(QList<quint32>,QList<quint64>)));
    inputViews.setMovedBackHandler(
        [this](NzbFiles *pNzbFiles, const InputView::MovedBack &back) { inputsMovedBack(pNzbFiles, back); });
}

void DownloadNzbManager::registerValueTypes()
{
    qRegisterMetaType<ParityJob>("ParityJob");
    qRegisterMetaType<UnrarJob>("UnrarJob");
    qRegisterMetaType<UnsplitJob>("UnsplitJob");
    qRegisterMetaType<quint32>("quint32");
    qRegisterMetaType<quint64>("quint64");
    qRegisterMetaType<QList<quint32>>("QList<quint32>");
    qRegisterMetaType<QList<quint64>>("QList<quint64>");
    // The model travels between threads as plain pointers in queued signals.
    qRegisterMetaType<NzbSegment *>("NzbSegment*");
    qRegisterMetaType<NzbFile *>("NzbFile*");
    qRegisterMetaType<NzbFiles *>("NzbFiles*");
}

void DownloadNzbManager::connectPostProcessingWorkers()
{
    connect(&threadParity, SIGNAL(parityDoneSignal(ParityJob,int,quint32)), this,
            SLOT(par2DoneSlot(ParityJob,int,quint32)));
    connect(&threadParity, SIGNAL(UpdateProgressSignal(quint32,QString)), this,
            SLOT(par2ProgressSignal(quint32,QString)));
    connect(this, SIGNAL(signalStartUnrar(NzbFiles*)), this, SLOT(unrarStartSlot(NzbFiles*)));
    connect(&threadUnrar, SIGNAL(UpdateProgressSignal(QString,quint32)), this,
            SLOT(unrarProgressSignal(QString,quint32)));
    connect(&threadUnrar, SIGNAL(unrarDoneSignal(UnrarJob,int,quint32)), this,
            SLOT(unrarDoneSlot(UnrarJob,int,quint32)));
    connect(this, SIGNAL(signalStartUnsplit(NzbFiles*)), this, SLOT(unsplitStartSlot(NzbFiles*)));
    connect(&threadUnsplit, SIGNAL(UpdateProgressSignal(quint32,quint32,quint32)), this,
            SLOT(unsplitProgress(quint32,quint32,quint32)));
    connect(&threadUnsplit, SIGNAL(unsplitDoneSignal(UnsplitJob,int,QString)), this,
            SLOT(unsplitDoneSlot(UnsplitJob,int,QString)));
}

void DownloadNzbManager::disconnectPostProcessingWorkers()
{
    disconnect(&threadParity, SIGNAL(parityDoneSignal(ParityJob,int,quint32)), this,
               SLOT(par2DoneSlot(ParityJob,int,quint32)));
    disconnect(&threadParity, SIGNAL(UpdateProgressSignal(quint32,QString)), this,
               SLOT(par2ProgressSignal(quint32,QString)));
    disconnect(this, SIGNAL(signalStartUnrar(NzbFiles*)), this, SLOT(unrarStartSlot(NzbFiles*)));
    disconnect(&threadUnrar, SIGNAL(UpdateProgressSignal(QString,quint32)), this,
               SLOT(unrarProgressSignal(QString,quint32)));
    disconnect(&threadUnrar, SIGNAL(unrarDoneSignal(UnrarJob,int,quint32)), this,
               SLOT(unrarDoneSlot(UnrarJob,int,quint32)));
    disconnect(this, SIGNAL(signalStartUnsplit(NzbFiles*)), this, SLOT(unsplitStartSlot(NzbFiles*)));
    disconnect(&threadUnsplit, SIGNAL(UpdateProgressSignal(quint32,quint32,quint32)), this,
               SLOT(unsplitProgress(quint32,quint32,quint32)));
    disconnect(&threadUnsplit, SIGNAL(unsplitDoneSignal(UnsplitJob,int,QString)), this,
               SLOT(unsplitDoneSlot(UnsplitJob,int,QString)));
}

// The manager's own thread: three one-second timers and the post-processing workers.
void DownloadNzbManager::run()
{
    timerAverageSpeed = new QTimer;
    timerServerNewBytes = new QTimer;
    timerNzbToProcess = new QTimer;
    connect(timerAverageSpeed, SIGNAL(timeout()), this, SLOT(computeAverageSpeed()), Qt::DirectConnection);
    connect(timerServerNewBytes, SIGNAL(timeout()), this, SLOT(computeServerNewBytes()), Qt::DirectConnection);
    connect(timerNzbToProcess, SIGNAL(timeout()), this, SLOT(slotNextNzbToProcess()), Qt::DirectConnection);
    threadParity.start(QThread::NormalPriority);
    threadUnrar.start(QThread::NormalPriority);
    threadUnsplit.start(QThread::NormalPriority);
    threadComputeServerNewBytes.start(QThread::NormalPriority);

    timerAverageSpeed->start(kTimerIntervalMs);
    timerNzbToProcess->start(kTimerIntervalMs);
    timerServerNewBytes->start(kTimerIntervalMs);

    exec();

    timerAverageSpeed->stop();
    timerServerNewBytes->stop();
    timerNzbToProcess->stop();
    delete timerAverageSpeed;
    delete timerServerNewBytes;
    delete timerNzbToProcess;
    timerAverageSpeed = nullptr;
    timerServerNewBytes = nullptr;
    timerNzbToProcess = nullptr;
}

void DownloadNzbManager::shutdown()
{
    if (bShutDown)
        return;
    bShutDown = true;
    stopOwnThreads();
}

// Ends every thread the manager owns, in the order of the exit sequence. A QThread that is
// destroyed while it runs aborts the process, so nothing is ever terminated: each thread is
// told to stop and waited for. The manager's thread runs only timers and ends at once; the
// post-processing workers notice their stop flag within their 100 ms idle wait, kill a running
// par2 or unrar within one 10 ms poll of its output and stop a join at its next chunk, so the
// bounds (kWorkerStopWaitMs each, kSaverStopWaitMs for the byte-count saver) are only reached
// when a system call hangs; the destructor then waits for what is left.
void DownloadNzbManager::stopOwnThreads()
{
    // The workers are told first, before anything is waited for, so that a join or an extraction
    // under way stops at once rather than write on through the exit; disconnected before, so that
    // what they were doing is not reported as failed.
    disconnectPostProcessingWorkers();
    threadUnrar.bStop = true;
    threadParity.bStop = true;
    threadUnsplit.bStop = true;
    // The manager's thread is waited for next, until it has ended however long that takes: the
    // rest of the exit tears down what its timers still use, and doing so beside it crashed the
    // process at exit.
    quit();
    QElapsedTimer elapsed;
    elapsed.start();
    bool bSaid = false;
    while (!wait(kStopRepeatMs)) {
        if (!bSaid && elapsed.elapsed() >= qint64(kWorkerStopWaitMs)) {
            qDebug() << "The download manager's thread did not end within" << kWorkerStopWaitMs << "ms";
            bSaid = true;
        }
    }
    stopAllThreads();
    disconnect(this, SIGNAL(signalNewBytesDownloaded(QList<quint32>,QList<quint64>)), &threadComputeServerNewBytes,
               SLOT(slotNewBytesDownloaded(QList<quint32>,QList<quint64>)));
    // The workers, told together above, stop side by side; each is waited for.
    threadComputeServerNewBytes.quit();
    if (!stopWorker(threadUnrar, kWorkerStopWaitMs))
        qDebug() << "The extraction worker did not end within" << kWorkerStopWaitMs << "ms";
    if (!stopWorker(threadParity, kWorkerStopWaitMs))
        qDebug() << "The PAR2 worker did not end within" << kWorkerStopWaitMs << "ms";
    if (!stopWorker(threadUnsplit, kWorkerStopWaitMs))
        qDebug() << "The joining worker did not end within" << kWorkerStopWaitMs << "ms";
    if (!threadComputeServerNewBytes.wait(kSaverStopWaitMs))
        qDebug() << "The byte-count saver did not end within" << kSaverStopWaitMs << "ms";
    // A view being made or removed is finished (the NZB's files moved into one come back); the
    // stages it was for start no more. A removed NZB's folder being cleared stops at its next
    // file: the exit clears it again, for a time it bounds.
    haltFolderRemovals();
    inputViews.close();
    stopFileDecoders();
}

DownloadNzbManager::~DownloadNzbManager()
{
    if (!bShutDown)
        shutdown();
    // Whatever outlived its bound is waited for: destroying a running thread would abort.
    quit();
    wait();
    const unsigned long noBound = ULONG_MAX;
    stopWorker(threadUnrar, noBound);
    stopWorker(threadParity, noBound);
    stopWorker(threadUnsplit, noBound);
    threadComputeServerNewBytes.quit();
    threadComputeServerNewBytes.wait();

    qDeleteAll(listNzbFiles);
    listNzbFiles.clear();
    hashServerSegments.clear();
    // Every thread that could still hold a pointer into them has ended.
    qDeleteAll(listDeletedNzbFiles);
    listDeletedNzbFiles.clear();
    qDeleteAll(listStopRequestsPending);
    qDeleteAll(listStopRequests);
    deletePostProcessingJobs();
}
