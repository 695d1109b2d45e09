#ifndef THREADUNRAR_H
#define THREADUNRAR_H

#include "postprocess/JobQueue.h"
#include "postprocess/UnrarJob.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

// Extracts the RAR archives of a folder with the outside unrar program, one UnrarJob at a
// time, in the order the jobs were added. Every RAR set found in the job's source folder is
// extracted into its extraction folder, until a run fails (any exit code but 0 and 1); the
// volumes of its own set that a successful run read are listed in the job's volumesConsumed, and
// deleted when bDeleteVolumes is set. unrar keeps every file of the extraction folder and extracts
// a file whose name is taken there under a free name, "name (n).ext": those are listed in the
// job's outputsRenamed (ExtractedNames). Each job ends with unrarDoneSignal, whose result is the
// worst of its archives' (a warning of one archive is not lost when a later one ends cleanly);
// while unrar runs, the percentage it prints is relayed with UpdateProgressSignal.
class ThreadUnrar : public QThread
{
    Q_OBJECT

public:
    // Results of unrarDoneSignal besides unrar's own exit code.
    enum Result { ExtractFolderFailed = -1, NoArchiveFound = -2, NotStarted = -3 };

    explicit ThreadUnrar(QObject* parent = nullptr);

    // Queues a copy of the job; any thread may call it, also before the thread is started or
    // while it is stopped: the job waits for it.
    void addJob(const UnrarJob& job);

    // Where unrar is looked for (the program's own folder by default). The system PATH is
    // never searched: the system's unrar may be another program with other exit codes.
    void setProgramFolder(const QString& folder);

    // The first volumes of every RAR set of `folder`, in the order they are extracted: the
    // sets numbered in the name (name.part1.rar), then the other .rar archives, then the
    // .001 files that are RAR archives or volumes of their own (not the first piece of an
    // archive cut into pieces, which the join takes). Also fills the worker's archive list.
    QStringList findRarFiles(const QString& folder);

    // unrar's arguments for one archive, with or without a password.
    static QStringList extractionArguments(const QString& archive, const QString& folder,
                                           const QString& password);
    // The job whose hidden folders unrar writes aside in for `archive`, named to it in its
    // environment (WriteAside::kJobVariable).
    static QString asideKey(const UnrarJob& job, const QString& archive);
    // The newest percentage in a chunk of unrar's output ("45%"); empty when there is none.
    static QString progressText(const QString& chunk);
    // The volume paths a run's "Extracting from" lines name, as printed.
    static QStringList volumesRead(const QString& output);
    // Whether `path` names a volume of the set whose first volume is `archive`, in the same
    // folder: only those volumes are deleted after a successful run.
    static bool isVolumeOfSet(const QString& archive, const QString& path);

    // Withdraws the jobs still waiting in the queue (any thread); a job being run goes on.
    void dropQueuedJobs();

    // Set by the owner to end the thread, also before it is started; kills a running unrar. The
    // owner clears it before it starts the thread again.
    std::atomic<bool> bStop{false};
    // Whether the volumes of a successful run are deleted; written before the thread starts.
    bool bDeleteVolumes = true;

signals:
    void UpdateProgressSignal(QString PercentComplete, quint32 unrarId);
    void unrarDoneSignal(UnrarJob job, int result, quint32 status);

protected:
    void run() override;

private:
    void runJob(UnrarJob job);
    // The job's own archives when it names them, else findRarFiles of its source folder.
    QStringList findArchives(const UnrarJob& job);
    // Extracts the archives of the list in turn, noting the volumes used up in the job; the
    // job's result.
    int extractArchives(UnrarJob& job);
    // The volumes of the archive's own set that a run's output names, as paths in the source
    // folder.
    static QStringList volumesOfSet(const QString& output, const QString& archive,
                                    const QString& sourceFolder);
    void finishJob(const UnrarJob& job, int result);

    // The extractor's file (unrar in the program folder) as it is: its path, its identity and the
    // time of its last change.
    struct ExtractorFile
    {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 changed = 0; // nanoseconds
        bool isSameFile(const ExtractorFile& other) const;
    };
    static ExtractorFile extractorFile(const QString& programFolder);

    JobQueue<UnrarJob> m_jobs;
    QStringList m_archives;
    QString m_programFolder;
    QMutex m_programFolderMutex;
    // The extractor whose last run printed the bundled unrar's output, which names the files it
    // kept under a free name: while unrar is that very file, the extraction folder is not listed
    // before a run (a long list, in a destination shared by many downloads). Worker thread only.
    ExtractorFile m_bundledExtractor;
};

#endif // THREADUNRAR_H
