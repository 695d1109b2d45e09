#ifndef DOWNLOADNZBMANAGER_H
#define DOWNLOADNZBMANAGER_H

#include "config/AppendedItems.h"
#include "config/NzbConfiguration.h"
#include "engine/DecodedFileNames.h"
#include "engine/EngineWaits.h"
#include "engine/FileDecodeBoard.h"
#include "engine/NzbFolderIndex.h"
#include "engine/ThreadComputeServerNewBytes.h"
#include "engine/NzbInputViews.h"
#include "postprocess/ParityJob.h"
#include "postprocess/ThreadParity.h"
#include "postprocess/ThreadUnrar.h"
#include "postprocess/ThreadUnsplit.h"
#include "postprocess/UnrarJob.h"
#include "postprocess/UnsplitJob.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfoList>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class NntpServer;
class NzbFile;
class NzbFiles;
class NzbSegment;
class NzbToProcess;
class QTimer;
class QTreeWidgetItem;
class ThreadFileDecoder;
class ThreadNntp;

// The download engine's one process-wide object: the NZB queue, the global segment queue, the
// retry queue of every started server, the in-progress set and the decode queue; the connection
// threads, the file decoders and the post-processing workers it owns; and the signals through
// which the main window hears of everything.
//
// The object belongs to the GUI thread, so its slots run there. Its own thread runs nothing but
// three one-second timers (total speed, per-server byte counts, post-processing queue).
//
// Implementation by concern:
//   DownloadNzbManager.cpp              instance, construction, thread body, shutdown
//   DownloadNzbManagerQueue.cpp         loading and queueing NZBs, the list operations
//   DownloadNzbManagerSegments.cpp      hand-out of segments and the download results
//   DownloadNzbManagerServers.cpp       connection threads: start, stop, pause, bandwidth
//   DownloadNzbManagerSpeeds.cpp        connection speeds and per-server byte counts
//   DownloadNzbManagerDecoders.cpp      the file decoder threads
//   DownloadNzbManagerFolders.cpp       NZBs waiting for a download folder that can be used
//   DownloadNzbManagerPostProcess.cpp   completion of an NZB and its post-processing stages
//
// Locks. Every mutex is non-recursive. When several are held they are taken in this order:
//   mutexThreads, mutexNzbFiles, mutexSegments, mutexFilesToDecode, then mutexServerSegments or
//   mutexNzbToProcess; mutexThreadSpeed only after mutexThreads. mutexServerNewBytes and
//   mutexDecoders are taken alone. The model's own mutexes (NzbFile, then NzbFiles) come after
//   all of these. Nothing ever takes mutexSegments while it holds mutexServerSegments, so a
//   connection thread may hold the two together to move a segment from a retry queue to the
//   in-progress set in one step.
class DownloadNzbManager : public QThread
{
    Q_OBJECT

public:
    static DownloadNzbManager *getInstance();
    ~DownloadNzbManager() override;

    // Segment queues ---------------------------------------------------------------------
    // Failures of one segment on one server (refusals, transfers cut short) after which the
    // segment counts as missing on that server.
    static constexpr int kMaxSegmentFailuresPerServer = 3;

    // Shutdown bounds, in milliseconds: the manager's own thread and each post-processing
    // worker, then the byte-count saver.
    static constexpr unsigned long kWorkerStopWaitMs = 5000;
    static constexpr unsigned long kSaverStopWaitMs = 10000;

    // The file decoder threads the manager runs.
    static constexpr int kFileDecoderCount = 3;

    // Queue operations (GUI thread).
    NzbFiles *loadNzbFile(const QString &strPath, QString &strError, const QString &strName,
                          const QString &strDestination);
    // What loadNzbFile does after the reading, for an NZB read elsewhere (NzbParser::parseFile):
    // files sorted, named, given its destination, download folder and segment paths. With
    // `pNzbIndex`, the segment paths are left to the caller (work of its own on a huge NZB):
    // NzbFiles::setSegmentPaths with segmentsRoot() and the NZB index given there.
    NzbFiles *prepareLoadedNzb(NzbFiles *nzb, const QString &strName, const QString &strDestination,
                               int *pNzbIndex = nullptr);
    QString segmentsRoot() const;
    void queueNzbFiles(NzbFiles *pNzbFiles, QString &strError);
    NzbFiles *getNzbFilesAt(int iPosition);
    // How many times the queue ids were given anew (NZBs removed or reordered) in this run (GUI thread).
    int queueRenumberings() const { return iQueueRenumberings; }
    QList<QByteArray *> saveQueueToBytes();
    NzbFiles *restoreNzbFiles(QByteArray *pBytes);

    // Called by each decoder thread: the head of the decode queue, or null after 5 ms. The file
    // counts as being decoded until the decoder calls endFileDecoding for it, after its last
    // write and its password probe.
    NzbFile *takeNextFileToDecode();
    void endFileDecoding(NzbFile *pNzbFile);
    // Whether a decoder is writing the file now (GUI thread or any).
    bool isFileBeingDecoded(const NzbFile *pNzbFile);
    // Whether every file of the NZB is decoded and its post-processing is waiting, running or
    // done (finished, cleaned): from then on its files and destination belong to the
    // post-processing and the clean-up (GUI thread).
    bool hasCompleted(NzbFiles *pNzbFiles);

    // Called by each connection thread of the server with this id: the head of its retry
    // queue, else of the global queue; null after 5 ms when both are empty. A segment that is
    // already downloaded, missing or handed out, or whose NZB is deleted or file excluded, is
    // never handed out: it is dropped from the queue it was found in.
    NzbSegment *getNextSegment(quint32 uiServerId);

    // Gives a started server its (empty) retry queue, keyed by server id; idempotent.
    void addServerQueue(quint32 uiServerId);

    // An article that the other servers have not got waits in the retry queue of a started server
    // that has not answered for it, also of one that refuses the log-in: that server's
    // connections keep trying, and one that gets in fetches it. Only when the server refuses the
    // log-in for good (each of its connections refused through its waits up to their cap) does
    // a refusal count as the server's answer: at each of its refusals from then on, the articles
    // that wait for it go on to another server or are given up as missing.
    // GUI thread: the articles waiting so for a server that refuses the log-in (for now or for
    // good) of every connection it has, each with that server's id.
    QList<QPair<NzbSegment *, quint32>> segmentsWaitingForRefusingServers() const;
    // GUI thread: the articles waiting for a server the user stopped (see below), each with that
    // server's id; and whether any does wait so.
    QList<QPair<NzbSegment *, quint32>> segmentsWaitingForStoppedServers() const;
    bool hasArticlesWaitingForStoppedServers();

    // Connection threads (GUI thread).
    // The articles that wait for a server the user stops (the other started servers have not got
    // them) keep waiting for it: its start gives them to its connections. Once it has stayed
    // stopped for EngineWaits::stoppedServerWaitMs, counted only while a connection can download
    // (while every server is stopped, or the downloads paused, nothing else is tried either), or
    // is removed (serverRemoved), they count as its answer, and go on to another server or are
    // given up as missing. A configured server that is stopped as the program starts is waited
    // for likewise (waitForStoppedServer), so that the articles that waited for it at the last
    // exit wait for it again, for what is left of its wait: what each run counted of it is kept
    // in the configured server (NntpServer::iWaitedWhileStoppedMs) and its byte-count file, at
    // least every EngineWaits::stoppedServerWaitSaveMs, and at the exit.
    QList<quint32> startServer(NntpServer *pServer, bool bPaused);
    void waitForStoppedServer(const NntpServer *pServer);
    // How much longer the articles wait for the stopped server with that id, in time a connection
    // can download; none when it is not waited for.
    std::optional<qint64> stoppedServerWaitLeftMs(quint32 uiServerId) const;
    void serverRemoved(quint32 uiServerId);
    void pauseAllThreads(bool bPause);
    void pauseThreads(const QList<quint32> &listThreadIds, bool bPause);
    void stopAllThreads();
    // Stores the bandwidth limit (bytes per second, 0 = none) and gives every running
    // connection its share of it (0 for none), never below kMinimumBandwidthShare.
    void setBandwidthLimit(quint64 uiLimit);
    static constexpr quint64 kMinimumBandwidthShare = 15360;
    // The fixed waits of the connections and of the byte-count saver, for the connections
    // started from now on; tests shorten them.
    void setEngineWaits(const EngineWaits &newWaits);
    EngineWaits engineWaits() const { return waits; }

    // NZBs whose download folder refuses the files (GUI thread). Each waits alone, its files kept
    // with their articles, while the others go on.
    // Looks at each waiting NZB again: one whose folder can be written now, or that could move to
    // the Download folder of the settings, has its files decoded again (signalNzbWaitsForFolder
    // with an empty reason). Resuming the downloads does it too. And downloads paused for want of
    // room in a download folder go on by themselves once there is room again
    // (signalDownloadsResumed).
    void retryNzbsWaitingForFolder();

    // What the folders of the NZBs may hold of each other's (GUI thread). Every NZB the run
    // knows (queued, removed during the run, in the saved queue) is looked at.
    // Why `strFolder` cannot take an NZB's files, as a part of a sentence naming it: it is, or
    // lies inside, the download folder of an NZB (also of `pAlso`, one not queued yet), which
    // goes when that NZB ends or at the exit. Empty when it lies in none. Its cost does not grow
    // with the queue: the folders of the known NZBs are indexed (see foldersOfNzbChanged), and
    // only the few folders above them are read through their links again.
    QString whyInsideDownloadFolder(const QString &strFolder, const NzbFiles *pAlso = nullptr);
    // Why a folder the user names (a destination, a folder of the settings) cannot be used: one
    // of FolderCheck::whyNotWritable's reasons (a real write tried, as a drive may refuse what
    // its mode bits allow), or whyInsideDownloadFolder's. Empty when it can.
    QString whyFolderNotUsable(const QString &strFolder);
    // The destination or the download folder of a known NZB was changed in place: the checks
    // above and the choice of new download folders go by its new folders from now on.
    void foldersOfNzbChanged(const NzbFiles *pNzbFiles);
    // Takes in the NZBs that came into those lists since the last look, reading their folders
    // through their links. Every check does it first; the start does it once the saved queue is
    // put back, so that the first check does not read the folders of the whole queue.
    void followKnownNzbs();
    // What the folders of `pOwner` must never be removed with: the destinations of the other
    // NZBs, and their download folders while those hold their files.
    QStringList foldersKeptBesides(const NzbFiles *pOwner) const;
    // Removes the download folder of an NZB removed from the queue once nothing works in it any
    // more, unless it is no folder of the NZB's own or holds what foldersKeptBesides keeps; and
    // what the NZB's steps left written aside in its destination. The file work runs off the
    // window's thread, after the work on download folders asked before it (the NZB's view goes
    // first); what of the user's stays there is told in the log once it has ended.
    void removeFolderOfRemovedNzb(const NzbFiles *pNzbFiles);
    // The same for many at once (the exit, after thousands were removed): the known NZBs'
    // folders are read through their links once for all of them, and the kept folders looked up
    // in their index.
    void removeFoldersOfRemovedNzbs(const QList<const NzbFiles *> &removed);
    // Whether every removal asked has ended and been told, waiting at most `msecs` for them (-1:
    // as long as they take).
    bool waitForFolderRemovals(int msecs);
    // The end of the exit's wait: the removals under way stop at their next file, and the log
    // names each download folder that keeps what the program had not removed from it yet.
    void stopFolderRemovals();
    // What became of the download folder of an NZB lost while it was being added.
    enum class LostAdditionFolder {
        Untouched,     // no folder there, or not one of the NZB's own: nothing was removed
        Cleared,       // what the program made there went, and the folder with it
        NamesNotNoted, // an earlier version's note: only the program's hidden folders went
        NotItsFolder,  // not the folder the program made for it: only the program's hidden folders went
        FilesStay,     // its folder: files the program cannot tell for its own stay, and the folder
        Unreachable,   // the folder it made is not there, nor the file system it made it on (a disk
                       // not mounted): nothing was removed, and a later start may find it
        Replaced       // as Unreachable, but another file system is mounted where that one was: the
                       // folder cannot come back at its path, and no start waits for it
    };
    // What an NZB lost while being added (a stop before its first record was on disk) downloaded
    // into the download folder it took, as the note of its addition names it: what the program
    // wrote aside there; and, only from the very folder the program made for it (told by the
    // identity the note keeps, not by its path or a clock; where its file system keeps no moment
    // of birth, by the program's mark in it too, AdditionFolderMark), the files that bear a name of the
    // note (the names its posted files ask for, DecodedFileNames::namesAskedFor) or one of their
    // series and were written since the note named them; then that folder, once nothing else is
    // in it (a folder of the Download folder the note does not tell as the program's only when it
    // is empty). Whatever else is there stays: the user's, a disk's mounted there since, what a
    // folder made anew at that path holds. Never a folder of the settings, nor one that is, holds
    // or lies in a folder of a known NZB.
    LostAdditionFolder removeFolderOfLostAddition(const NzbConfiguration::AdditionNote &lost);
    // The NZB's download folder, made by the first of its files decoded (from a decoder's
    // thread): while its addition is under way, the note of the addition keeps what tells this
    // folder from another at its path.
    static void makeDownloadFolder(const NzbFiles *pNzbFiles, const QString &strFolder);
    // Once, at the first start of this version: what an earlier version left written aside for
    // the saved NZBs (its folders had no mark) goes; par2's note of a folder is taken over.
    static void clearEarlierWriteAside(const QList<NzbFiles *> &saved);
    // An NZB nothing of which has been written yet, whose download folder cannot be written,
    // takes a folder under the Download folder of the settings when that one can be. True when
    // it moved.
    bool adoptUsableDownloadFolder(NzbFiles *pNzbFiles);
    bool isWaitingForFolder(NzbFiles *pNzbFiles) const;

    // File decoders (GUI thread).
    void setDecodersPriority(int iPause);
    void startFileDecoders();
    void stopFileDecoders();

    // Stops every thread the manager owns and waits for each (bounds above). Called once by the
    // main window's exit sequence; later calls do nothing.
    void shutdown();

    // Members in their declared order. "GUI only": every reader and writer runs in the GUI thread.
    QList<NzbFiles *> listDeletedNzbFiles;           // GUI only; kept allocated until exit
    int iDecodersPause = 0;                          // mutexDecoders
    bool bAutoUnrar = true;                          // GUI only
    bool bAutoUnsplit = true;                        // GUI only
    int iSocketTimeout = 30000;                      // GUI only, milliseconds
    QList<QList<quint32> *> listStopRequestsPending; // mutexThreads
    QList<QList<quint32> *> listStopRequests;        // GUI only
    QList<int> listStopRequestTags;                  // GUI only
    QList<ThreadNntp *> listThreads;                 // mutexThreads
    QList<NzbFiles *> listNzbFiles;                  // mutexNzbFiles; read without it in the GUI thread
    QList<NzbSegment *> listSegments;                // mutexSegments: the global segment queue
    // mutexSegments: the segments handed to a connection whose result has not arrived. A set,
    // so that membership costs the same however many results are waiting.
    QSet<NzbSegment *> listSegmentsInProgress;
    QMutex mutexNzbFiles;
    QMutex mutexSegments;
    QMutex mutexThreads;
    // mutexServerSegments: the retry queue of each started server, by server id. Server ids are
    // unique where nicknames are not (two accounts at one provider); in ascending id order,
    // which is the order the servers were created in.
    QMap<quint32, QList<NzbSegment *>> hashServerSegments;
    QMutex mutexServerSegments;
    QList<ThreadFileDecoder *> listDecoders;         // mutexDecoders
    QList<NzbFile *> listFilesToDecode;              // mutexFilesToDecode: the decode queue
    QSet<const NzbFile *> setFilesBeingDecoded;      // mutexFilesToDecode: taken by a decoder, not ended
    QMutex mutexFilesToDecode;
    QMutex mutexDecoders;
    QMutex mutexNzbToProcess;
    QHash<quint32, NzbFiles *> hashParityJobs;
    ThreadParity threadParity;
    quint32 uiParityJobId = 0;
    QHash<quint32, NzbFiles *> hashUnrarJobs;
    ThreadUnrar threadUnrar;
    quint32 uiUnrarJobId = 0;
    QHash<quint32, NzbFiles *> hashUnsplitJobs;
    ThreadUnsplit threadUnsplit;
    quint32 uiUnsplitJobId = 0;
    ThreadComputeServerNewBytes threadComputeServerNewBytes;
    QHash<quint32, quint64> hashServerNewBytes;      // mutexServerNewBytes
    QMutex mutexServerNewBytes;
    QTimer *timerServerNewBytes = nullptr;           // manager thread
    QHash<quint32, quint64> hashThreadSpeed;         // mutexThreadSpeed
    QMutex mutexThreadSpeed;
    QTimer *timerAverageSpeed = nullptr;             // manager thread
    quint32 uiNextThreadId = 0;                      // mutexThreads
    QString strCacheFolder;                          // GUI only
    QString strDownloadFolder;                       // GUI only
    QString strDestinationFolder;                    // GUI only
    quint64 uiBandwidthLimit = 0;                    // mutexThreads, bytes per second, 0 = none
    std::atomic<quint64> uiTotalSpeed{0};            // written by the manager thread only
    QList<NzbToProcess *> listNzbToProcess;          // mutexNzbToProcess
    QTimer *timerNzbToProcess = nullptr;             // manager thread
    // Decoding and post-processing beyond the members above.
    DecodedFileNames decodedFileNames;               // its own mutex: which posted file writes which name
    NzbInputViews inputViews{this};                  // GUI only: the views the stages of an NZB read
    FileDecodeBoard decodeBoard;                     // its own mutex: files the decoders share

public slots:
    void slotNextNzbToProcess();
    void deleteFilesList(QList<QTreeWidgetItem *> listItems);
    void deleteNzbList(QList<QTreeWidgetItem *> listItems);
    bool reorderNzbList(QList<QTreeWidgetItem *> listMovedItems);
    void pauseUnpauseFiles();
    void slotStopThreads(QList<quint32> listThreadIds, int iTag);
    void slotThreadStopped(quint32 uiThreadId);
    void unsplitStartSlot(NzbFiles *pNzbFiles);
    void unsplitProgress(quint32 uiJobId, quint32 uiPosCrt, quint32 uiPosTotal);
    void unsplitDoneSlot(UnsplitJob job, int iResult, QString strError);
    void unrarStartSlot(NzbFiles *pNzbFiles);
    void unrarDoneSlot(UnrarJob job, int iResult, quint32 uiStatus);
    void unrarProgressSignal(QString uiPercent, quint32 uiJobID);
    void par2DoneSlot(ParityJob job, int iExitCode, quint32 uiNotStarted);
    void par2ProgressSignal(quint32 uiJobId, QString strStatus);
    // Results of the connection threads. Those that can blame a server carry its id: retry
    // queues, the tried list and the failure counts go by server id, never by nickname.
    void processDownload_OK(NzbSegment *pSegment, quint32 uiServerId);
    void processDownload_ErrorException(NzbSegment *pSegment, QString strMessage, quint32 uiServerId);
    void processDownload_ErrorFailedCreateFile(NzbSegment *pSegment, QString strMessage);
    void processDownload_ErrorMissingSegment(quint32 uiThreadId, NzbSegment *pSegment, QString strMessage,
                                             QString strServerNickname, quint32 uiServerId);
    void processDownload_ErrorFailedConnect(quint32 uiThreadId, NzbSegment *pSegment, QString strMessage);
    // A connection gives a segment back untried (it was stopped, or it cannot connect and has
    // reported that already): nothing is reported; see putBackUntried.
    void processDownload_Returned(quint32 uiThreadId, NzbSegment *pSegment);
    void processDecodedFile(NzbFile *pNzbFile);
    void firstRecordWritten(NzbFiles *pNzbFiles);
    // A decoder could not write the file whole. When the system said the disk is full (or the
    // quota used up), the file waits, with its articles, and the downloads are paused with the
    // reason (signalNzbWaitsForRoom, signalDownloadsPaused) until there is room again in its
    // download folder or the user resumes them; for any other refusal its NZB alone waits until
    // its download folder can be written (signalNzbWaitsForFolder).
    void processFileNotWritten(NzbFile *pNzbFile, QString strPath, QString strReason, int iErrorNumber);
    void processFileWarning(NzbFile *pNzbFile, QString strWarning);
    // A decoder kept the file's whole earlier copy over a decode that lacked articles.
    void processEarlierCopyKept(NzbFile *pNzbFile, QString strNote);
    void computeServerNewBytes();
    void setThreadSpeed(quint64 uiSpeed, quint32 uiThreadId);
    void computeAverageSpeed();

signals:
    void signalSegmentDownloadOK(NzbSegment *pSegment);
    void signalSegmentDownloadException(NzbSegment *pSegment, QString strMessage);
    void signalSegmentIsMissing(NzbSegment *pSegment);
    void signalSegmentFailedToCreateFile(NzbSegment *pSegment, QString strMessage);
    void signalSegmentErrorConnect(quint32 uiThreadId, NzbSegment *pSegment, QString strMessage);
    void signalFileDecoded(NzbFile *pNzbFile);
    void signalFileWarning(NzbFile *pNzbFile, QString strWarning);
    void signalEarlierCopyKept(NzbFile *pNzbFile, QString strNote);
    void signalFileResumed(NzbFile *pNzbFile);
    void signalNzbFinished(NzbFiles *pNzbFiles);
    void signalPaused(quint32 uiThreadId);
    void signalIdle(quint32 uiThreadId);
    void signalWorking(quint32 uiThreadId);
    void signalBody(QString strMessageId, quint32 uiThreadId);
    void signalConnect(quint32 uiThreadId);
    void signalDisconnect(quint32 uiThreadId);
    void signalGetGroups(quint32 uiThreadId);
    void signalSelectGroup(QString strGroup, quint32 uiThreadId);
    void signalStat(QString strMessage, quint32 uiThreadId);
    void signalHelp(quint32 uiThreadId);
    void signalCapabilities(quint32 uiThreadId);
    void signalDate(quint32 uiThreadId);
    void signalInfoSegmentIsMissing(quint32 uiThreadId, NzbSegment *pSegment);
    // A connection could not connect or log in, for the given time in a row, and tries again
    // after the wait (relayed from the connection, after each failed attempt).
    void signalConnectRetry(quint32 uiThreadId, QString strError, int iFailures, int iRetryMs);
    // The server refuses the connection's log-in, or no longer does (sent at each change);
    // bCertificate: the program refused the server's certificate and sent no log-in.
    void signalLoginRefused(quint32 uiThreadId, bool bRefused, bool bCertificate);
    // The server refuses the log-in of every connection it has (iRefusal: ThreadNntp::Refused),
    // has refused it to each through their waits up to their cap (ThreadNntp::RefusedForGood), or
    // no longer does (ThreadNntp::NotRefused); strError: its last refusal, bCertificate: whether
    // that was its certificate's. Sent at each change of any of them while the server has
    // connections: its stop ends the state without this signal.
    void signalServerLoginRefusal(quint32 uiServerId, int iRefusal, QString strError, bool bCertificate);
    // iArticles articles wait for the server, which the user stopped (at its stop, or as they
    // come to wait for it): they wait iWaitMs more, counted while a connection can download. Sent
    // once for each stop (or start of the program) of the server.
    void signalArticlesWaitForStoppedServer(quint32 uiServerId, int iArticles, int iWaitMs);
    // The server stayed stopped, or was removed: the iArticles articles that waited for it went on
    // to another server or were given up.
    void signalArticlesOfStoppedServerGivenUp(quint32 uiServerId, int iArticles);
    // The NZB's files stand in the program's hidden folder strFolder while its stages read them
    // (its download folder's file system takes no second name for a file); empty once they are
    // back in its download folder.
    void signalInputsStandAside(NzbFiles *pNzbFiles, QString strFolder);
    void signalPar2Progress(QString strStatus, NzbFiles *pNzbFiles);
    void signalPar2Finished(QString strMessage, QString strBlocksNeeded, NzbFiles *pNzbFiles);
    void signalStartUnrar(NzbFiles *pNzbFiles);
    void signalUnrarProgress(QString PercentComplete, NzbFiles *pNzbFiles);
    void signalUnrarError(QString strErrMessage, NzbFiles *pNzbFiles);
    void signalUnrarNoFileFound(NzbFiles *pNzbFiles);
    void signalUnrarFinished(NzbFiles *pNzbFiles, bool bSuccess);
    void signalStartUnsplit(NzbFiles *pNzbFiles);
    void signalUnsplitProgress(NzbFiles *pNzbFiles, quint32 uiPosCrt, quint32 uiPosTotal);
    void signalUnsplitDone(NzbFiles *pNzbFiles, QString strError);
    // The joining found no split file: no failure, most downloads hold none.
    void signalUnsplitNoFileFound(NzbFiles *pNzbFiles);
    void signalThreadCurrentSpeedBytesPerSec(quint64 uiSpeed, quint32 uiThreadId);
    void signalThreadsStopped(QList<quint32> listThreadIds, int iTag);
    void signalNewBytesDownloaded(QList<quint32> listServers, QList<quint64> listNbBytesDownloaded);
    // The NZB's download folder cannot be used (`strReason` says why, naming the path at fault):
    // its files wait; `bCanMove` when nothing of it has been written yet, so that another
    // Download folder in the settings takes it. Sent once each time it begins to wait; an empty
    // reason says it goes on, in `strFolder` (which may be another one than before: its queue
    // record is to be written again).
    void signalNzbWaitsForFolder(NzbFiles *pNzbFiles, QString strFolder, QString strReason, bool bCanMove);
    // Every connection was paused because a segment's temporary file or a decoded file cannot
    // be written (disk full, folder gone); the text says why. Sent once until the downloads are
    // resumed with pauseAllThreads(false), which also decodes again the files not written.
    void signalDownloadsPaused(QString strReason);
    // A file of the NZB could not be written for want of room in `strFolder`, its download folder
    // (`strReason` says what the system said), and the downloads are paused: they go on by
    // themselves once there is room again when `bGoesOnByItself`, else when the user resumes
    // them. An empty reason says the wait is over.
    void signalNzbWaitsForRoom(NzbFiles *pNzbFiles, QString strFolder, QString strReason, bool bGoesOnByItself);
    // The downloads paused for want of room have gone on by themselves: there is room again.
    void signalDownloadsResumed();

protected:
    // Only getInstance() makes the manager (and tests, through a subclass).
    DownloadNzbManager();

    void run() override;

    // Decoders started by startFileDecoders(); tests of the queue alone start none.
    int iFileDecodersToStart = kFileDecoderCount;

private:
    // Per segment, what each server has done with it so far; only for segments that failed or
    // were reported missing somewhere, and dropped once the segment is downloaded or missing.
    struct SegmentServerTries {
        QVector<quint32> listMissingOn;           // the tried list, by server id (and the servers
                                                  // that refused it for good)
        QVector<QPair<quint32, int>> listFailures; // failures per server id
        std::optional<quint32> waitsOn;           // the server whose retry queue it was put in
    };
    // What a server, or one of its connections, answers to log-ins now; the error of its last
    // refusal.
    struct LoginRefusalState {
        int iRefusal = 0; // ThreadNntp::LoginRefusal
        QString strError;
        bool bCertificate = false;
    };

    // Construction and shutdown.
    void registerValueTypes();
    void connectPostProcessingWorkers();
    void disconnectPostProcessingWorkers();
    void stopOwnThreads();
    void deletePostProcessingJobs();

    // Queue helpers (callers hold the locks their comments name).
    int takeFreeNzbIndex();
    QString takeFreeDownloadFolder(const QString &strFolder);
    bool isLiveSegment(const NzbSegment *pSegment) const;
    bool isFinalSegment(const NzbSegment *pSegment) const;
    bool isStaleEntry(NzbSegment *pSegment) const;
    void removeFromGlobalQueue(const QSet<NzbFiles *> &setNzbs, const QSet<NzbFile *> &setFiles);
    void renumberQueueIds();
    bool appendPendingWork(NzbFiles *pNzbFiles);

    // Result helpers; mutexSegments is held (and mutexFilesToDecode where the name says so).
    NzbSegment *takeRetrySegment(quint32 uiServerId);
    bool takeResult(NzbSegment *pSegment);
    void creditSegment(NzbSegment *pSegment, bool bDownloaded);
    void creditSegmentLocked(NzbSegment *pSegment, bool bDownloaded);
    void giveUpUndownloadable(NzbSegment *pSegment);
    void queueOrGiveUp(NzbSegment *pSegment, bool bAtFront);
    void routeMissingSegment(NzbSegment *pSegment, quint32 uiServerId, const QString &strServerNickname);
    void handOnOrGiveUp(NzbSegment *pSegment, std::optional<quint32> lastResort = std::nullopt);
    // Takes mutexSegments itself; the number of live articles that waited.
    int giveUpArticlesWaitingFor(quint32 uiServerId, bool bForgetQueue = false);
    void putBackAtFront(NzbSegment *pSegment);
    void putBackUntried(NzbSegment *pSegment, std::optional<quint32> fromServer);
    void pauseAfterFileError(NzbSegment *pSegment, const QString &strMessage);
    void pauseAfterWriteError(const QString &strReason);
    void setAllThreadsPaused(bool bPause);
    void pauseForRoom(NzbFile *pNzbFile, const QString &strPath, const QString &strReason);
    void resumeIfRoomAgain();
    bool hasRoomAgain() const;
    void requeueFilesNotWritten();
    void holdForUnwritableFolder(NzbFile *pNzbFile, const QString &strPath, const QString &strReason);
    QList<const NzbFiles *> knownNzbs() const;
    static bool hasWrittenFiles(NzbFiles *pNzbFiles, const QString &strFolder);
    QString freeDownloadFolderFor(const NzbFiles *nzb);

    // Connection threads (GUI thread; mutexThreads held where the name says so).
    void connectThreadSignals(ThreadNntp *pThread);
    void disconnectThreadSignals(ThreadNntp *pThread);
    void requestStopThreads(const QList<quint32> &listThreadIds);
    QList<NzbSegment *> rebuildServerQueues(const QList<quint32> &listThreadIds, bool bAtExit);
    void keepWaitingForStoppedServers(const QList<NzbSegment *> &listWaiting);
    void tellArticlesWaitingSoon();
    void tellArticlesWaitingForStoppedServers();
    void releaseStoppedServer(quint32 uiServerId);
    qint64 downloadableMs() const;
    void followDownloadableTime();
    void armStoppedServerWaits();
    void lookAtStoppedServerWaits();
    void keepStoppedServerWaits();
    static void keepWaitedTime(quint32 uiServerId, qint64 iWaitedMs);
    bool anyConnectionCanDownload();
    int articlesWaitingFor(quint32 uiServerId);
    QList<QPair<NzbSegment *, quint32>> segmentsWaitingFor(const std::function<bool(quint32)> &isAmong) const;
    int retryQueueRank(quint32 uiServerId, std::optional<quint32> lastResort) const;
    void splitBandwidthLimit();
    void shareBandwidthLimitLocked(bool bEvenWithoutLimit);
    ThreadNntp *findThreadLocked(quint32 uiThreadId) const;
    std::optional<quint32> serverOfThread(quint32 uiThreadId);
    void answerStopRequests();
    void noteLoginRefused(quint32 uiThreadId, int iRefusal, QString strError, bool bCertificate);
    void updateServerLoginRefusal(quint32 uiServerId, const QString &strError, bool bCertificate);
    int serverLoginRefusal(quint32 uiServerId) const;

    // Post-processing (GUI thread unless said; mutexNzbToProcess where the name says so).
    void completeNzbLocked(NzbFiles *pNzbFiles);
    void appendJob(NzbToProcess *pJob);
    void startHeadJobSoon();
    int startHeadJob(NzbFiles **ppNzbFiles);
    ParityJob makeParityJob(NzbFiles *pNzbFiles);
    UnrarJob makeUnrarJob(NzbFiles *pNzbFiles, const QString &strSourceFolder);
    void stopRepairsOf(const QSet<NzbFiles *> &setRemoved);
    void startNextStage(NzbFiles *pNzbFiles);
    void startJoinedExtraction(NzbFiles *pNzbFiles, const QStringList &listArchives);
    static QStringList joinedArchives(const UnsplitJob &job);
    void finishNzb(NzbFiles *pNzbFiles);
    void markJobDone(NzbFiles *pNzbFiles);
    void markJobDoneLocked(NzbFiles *pNzbFiles);
    bool queueRecoveryVolumes(NzbFiles *pNzbFiles, const QList<NzbFile *> &listVolumes);
    void deletePar2Backups(NzbFiles *pNzbFiles, const ParityJob &job, const QStringList &inSet);
    static QString outOfRoomText(const ParityJob &job, const QString &strFolder);
    QString incompleteFilesProblem(NzbFiles *pNzbFiles) const;
    void failRepair(NzbFiles *pNzbFiles, const QString &strProblem);
    void noteInputsConsumed(NzbFiles *pNzbFiles, const QStringList &listInputs);
    void prepareInputs(NzbFiles *pNzbFiles);
    void inputsPrepared(NzbFiles *pNzbFiles, const NzbInputViews::Prepared &prepared);
    void inputsMovedBack(NzbFiles *pNzbFiles, const InputView::MovedBack &back);
    QString strandedText(NzbFiles *pNzbFiles, const QStringList &listStranded, int iError) const;
    QString inputFolder(NzbFiles *pNzbFiles) const;
    QStringList realInputPaths(NzbFiles *pNzbFiles, const QStringList &listPaths) const;
    QString realInputText(NzbFiles *pNzbFiles, const QString &strText) const;
    void noteWhatPar2Wrote(NzbFiles *pNzbFiles, const ParityJob &job, const QStringList *repairedSet,
                           const std::function<void()> &then);
    void endRunOfRemovedNzb(NzbFiles *pNzbFiles, const ParityJob &job);
    void dropInputView(NzbFiles *pNzbFiles);
    static void noteOutputsRenamed(NzbFiles *pNzbFiles, const QStringList &listOutputs);
    static QString par2ExitText(int iExitCode);

    QHash<NzbSegment *, SegmentServerTries> hashSegmentTries; // GUI only
    // GUI only: the connections whose log-in the server refuses now (by thread id), and the
    // servers that refuse it to every connection they have (by server id).
    QHash<quint32, LoginRefusalState> hashThreadLoginRefusals;
    QHash<quint32, LoginRefusalState> hashServerLoginRefusals;
    // GUI only: the servers the user stopped whose retry queue is kept, each with the moment of
    // the clock below its wait counts from (a later stop's wait is its own), and whether the log
    // was told of the articles that wait for it.
    struct StoppedServerWait {
        qint64 iCountedFrom = 0;
        bool bToldWaiting = false;
    };
    QHash<quint32, StoppedServerWait> hashStoppedServers;
    qint64 stoppedWaitLeftMs(const StoppedServerWait &wait) const;
    // GUI only: the clock of their waits, the time in which a connection could download, summed
    // over the run (downloadableSince runs while one can); the number of the last arming of the
    // look at their waits; whether the log is to be told of articles that came to wait for one.
    qint64 iDownloadableMs = 0;
    QElapsedTimer downloadableSince;
    quint64 uiStoppedWaitsArming = 0;
    bool bTellWaitingSoon = false;
    // GUI only: the removed NZBs whose download folder the log said stays with the user's files.
    // A folder removed at par2's end is looked at again at the exit: it is told once.
    QSet<const NzbFiles *> setRemovedFoldersToldStaying;
    // A removal of removed NZBs' download folders, from its asking until it is told.
    struct FolderRemoval;
    QList<std::shared_ptr<FolderRemoval>> listFolderRemovals; // GUI only: asked, not yet told
    QHash<const NzbFiles *, NzbFolderIndex::Folders> keptFolders() const;
    void folderRemovalEnded(const std::shared_ptr<FolderRemoval> &removal);
    void tellFolderRemoval(const FolderRemoval &removal, bool bCutShort);
    void tellFolderStaying(const NzbFiles *pNzbFiles, const QString &strName, const QString &strFolder,
                           const QStringList &listOthers);
    // The shutdown's: the removals under way stop at their next file, untold; the exit asks again.
    void haltFolderRemovals();
    // GUI only: the NZB indexes and download folders given or seen this run (never released),
    // where the known NZBs' folders lie, what is already accounted of the lists they come from,
    // and where the searches go on.
    QSet<int> setNzbIndexesGiven;
    QSet<QString> setDownloadFoldersGiven;
    NzbFolderIndex folderIndex;
    // Whether `folder` holds a destination of a known NZB, or the download folder of another one
    // that holds its files (foldersKeptBesides).
    bool holdsKeptFolder(const QString &folder, const NzbFiles *pOwner);
    AppendedItems<NzbFiles *> queueChanges;
    AppendedItems<NzbFiles *> deletedChanges;
    AppendedItems<NzbFiles *> savedChanges;
    int iLowestFreeNzbIndex = 0;
    int iQueueRenumberings = 0;
    QHash<QString, int> hashNextFolderNumber;
    bool bPausedAfterFileError = false;                       // GUI only
    QList<NzbFile *> listFilesNotWritten;                     // GUI only: to decode again on resume
    // GUI only: while the downloads are paused for want of room (and the user has not paused or
    // resumed them since), the room each download folder needs for the files it could not take;
    // they go on once every one of them has it, and no sooner than roomNotBefore.
    bool bUserPaused = false;                                 // the user's pause (pauseAllThreads)
    bool bWaitingForRoom = false;
    QHash<QString, quint64> hashRoomNeeded;
    QDeadlineTimer roomNotBefore;
    QElapsedTimer sinceRoomResume;                            // since they last went on by themselves
    // GUI only: each NZB whose download folder refuses its files.
    struct FolderWait
    {
        QList<NzbFile *> files;   // given up, in that order; decoded again once it can be written
        QDeadlineTimer notBefore; // tried again no sooner: a folder that takes some writes and
                                  // refuses others does not make each of them fail every second
    };
    QHash<NzbFiles *, FolderWait> hashFilesWaitingForFolder;
    EngineWaits waits;                                        // GUI only
    // mutexNzbToProcess: the NZBs whose completion has its post-processing queued (or done), so
    // that a second report of the same completion queues nothing; an NZB leaves it when it is
    // seen incomplete again (recovery volumes queued, a file downloaded again).
    QSet<NzbFiles *> setNzbsCompleted;
    QSet<NzbFiles *> setNzbsAwaitingRecord;          // mutexNzbToProcess: complete, waiting for their first record
    bool bShutDown = false;                                   // GUI only
};

#endif // DOWNLOADNZBMANAGER_H
