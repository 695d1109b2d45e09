#ifndef THREADPARITY_H
#define THREADPARITY_H

#include "postprocess/JobQueue.h"
#include "postprocess/Par2Backups.h"
#include "postprocess/ParityJob.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

// Verifies and repairs folders with the outside par2 program, one ParityJob at a time, in
// the order the jobs were added. Each job ends with parityDoneSignal; while par2 runs its
// latest output line is relayed with UpdateProgressSignal.
class ThreadParity : public QThread
{
    Q_OBJECT

public:
    // Exit code reported when par2 could not be started.
    static constexpr int kNotStartedExitCode = 9;

    explicit ThreadParity(QObject* parent = nullptr);

    // Queues a copy of the job; any thread may call it, also before the thread is started or
    // while it is stopped: the job waits for it.
    void addJob(const ParityJob& job);

    // Withdraws the job of that id (any thread): a par2 running for it is killed, and the job
    // is reported with the stopped run's exit code; one still queued is reported so without
    // par2 being started. Its folder is then free of par2. A job already reported is left as
    // it was.
    void stopJob(quint32 jobId);

    // Where par2 is looked for first (the program's own folder by default); the system
    // PATH is searched after it.
    void setProgramFolder(const QString& folder);

    // Withdraws the jobs still waiting in the queue (any thread); a job being run goes on.
    void dropQueuedJobs();

    // Set by the owner to end the thread, also before it is started; kills a running par2. The
    // owner clears it before it starts the thread again.
    std::atomic<bool> bStop{false};

    // How many files par2 hashes at once on a machine with `cores` processor cores: one per
    // core, at most kMaxFileThreads.
    static int fileThreads(int cores);
    static constexpr int kMaxFileThreads = 8;
    // par2's arguments for a job: repair mode, the file threads, the job's PAR2 file, and
    // every file of the job's folder offered as a source of data blocks.
    static QStringList arguments(const ParityJob& job, int fileThreads);

    // The text par2 printed as the number of recovery blocks still needed, or "0" when its
    // output says no repair is needed, the repair is complete, or says none of these.
    static QString parseResult(const QString& output);
    // The last non-empty piece of a chunk of output split at line ends and carriage
    // returns; empty when there is none.
    static QString lastProgressPiece(const QString& chunk);
    // The files that par2's output says it has to write: those it found damaged or missing,
    // less those it found whole under another name.
    static QStringList targetsToWrite(const QString& output);
    // Whether par2's output says that a write failed for lack of room (a full disk or quota).
    static bool reportsNoRoom(const QString& output);
    // The recovery blocks a repair takes: the data blocks par2 last counted missing. Empty when
    // its output counts none.
    static QString blocksToRepair(const QString& output);

signals:
    void UpdateProgressSignal(quint32 JobId, QString strStatus);
    void parityDoneSignal(ParityJob job, int exitCode, quint32 notStarted);

protected:
    void run() override;

private:
    void runJob(ParityJob job);
    // Before a run: what a run of the folder stopped midway left unfinished goes.
    static void takeUpStoppedRun(const QString& folder, const QList<Par2Backups::SetFile>& set);
    // The room free in the folder; -1 when the system does not tell.
    static qint64 freeRoom(const QString& folder);
    // After a run that did not end well: the files par2 renamed away get their names back, and
    // the job says whether room ran out (by the room free when the run began, in job.bytesFree).
    static void recoverFromFailure(ParityJob& job, const QStringList& namesBefore,
                                   const QList<Par2Backups::SetFile>& set, const QString& output);

    // Whether the job was withdrawn before it ran; otherwise it is the running one from then on.
    bool beginJob(quint32 jobId);
    void endJob();

    JobQueue<ParityJob> m_jobs;
    QMutex m_runMutex;
    QSet<quint32> m_withdrawnJobs; // m_runMutex
    bool m_running = false;        // m_runMutex
    quint32 m_runningJobId = 0;    // m_runMutex
    std::atomic<bool> m_stopRun{false};
    QString m_programFolder;
};

#endif // THREADPARITY_H
