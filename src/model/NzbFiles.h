#ifndef NZBFILES_H
#define NZBFILES_H

#include <QAtomicInt>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include "QsLog/TrackedLogLines.h"

class NzbFile;
class QDataStream;
class QTreeWidgetItem;

// One NZB of the download queue: its files (owned, in download order), its folders, byte
// totals and post-processing state.
//
// The file list is read by decoder threads while the GUI thread may reorder it, so every
// access to it goes through the NZB's mutex; read it with getFiles().
class NzbFiles : public QObject
{
    Q_OBJECT

public:
    explicit NzbFiles(QObject *parent = nullptr);
    ~NzbFiles() override;

    void addFile(NzbFile *file);
    void removeFile(NzbFile *file);
    QList<NzbFile *> getFiles() const;
    QList<NzbFile *> getFilesCopy() const;
    NzbFile *getFileAt(quint64 index) const;
    qint64 getFileCount() const;
    QList<NzbFile *> getFilesByPauseState(bool paused) const;
    bool isAnyFileDecoded() const;

    void moveFilesUp(const QList<QTreeWidgetItem *> &items);
    void moveFilesDown(const QList<QTreeWidgetItem *> &items);

    QString getDestination() const;
    bool isFinished() const;
    void setFinished(bool finished);

    void updateSizes();
    void addToSizeToDownload(const QList<NzbFile *> &files);
    void addDownloadedBytes(quint64 bytes);
    void removeDownloadedBytes(quint64 bytes);
    void checkAllFilesDecoded();
    // For readers outside the engine: the decoders change these under the NZB's mutex.
    struct ByteProgress
    {
        quint64 sizeToDownload = 0;
        quint64 downloaded = 0;
    };
    ByteProgress getByteProgress() const;
    bool isAllFilesDecoded() const;
    QFileInfo takeNextFileInfo();

    // Preparing for download.
    // Index files first, then the other files (RAR first), then the PAR2 recovery volumes,
    // which smart download holds back (paused) but for one volume of each set that has no
    // index file in the NZB.
    void sortFiles(bool smartDownload);
    // Rebuilds the PAR2 volume list (by ascending size) without touching the file order or
    // the paused flags: for an NZB restored from its queue record.
    void rebuildPar2VolumeList();
    QList<NzbFile *> selectPar2Volumes(quint64 blocksNeeded, const QString &baseName) const;
    void setDestination(const QString &folder, bool makeSubFolder);
    void updateDestinationSubFolder(bool makeSubFolder);
    void setDownloadFolder(const QString &folder);
    // The folder setDownloadFolder would give the NZB under `folder`.
    QString downloadFolderUnder(const QString &folder) const;
    void setSegmentPaths(const QString &tempRoot, int nzbIndex);

    // Writes the NZB as an NZB 1.0 document (excluded files left out).
    void writeNzb(QByteArray &out) const;

    // A folder name made of a name or subject: never empty, ".", "..", nor holding a
    // separator, a character that file names cannot hold or a control character. A name with a
    // full stop loses its last suffix and is cut to 50 characters, between whole characters.
    static QString folderName(const QString &text);
    // Fallback for a text that leaves no usable folder name.
    static QString fallbackFolderName();

    static bool isPar2Subject(const QString &subject);
    static bool isPar2VolumeSubject(const QString &subject);

    qint32 iQueueId = 0;
    bool bPasswordCheckDone = false;
    bool bPasswordProtected = false;
    bool bDeleted = false;
    bool bPostProcessingSucceeded = true;
    bool bFinished = false;
    bool bCleaned = false;
    QString strName;
    QList<NzbFile *> listPar2Volumes;
    QString strBaseDestination;
    QString strDestination;
    QString strDownloadFolder;
    bool bAllFilesDecoded = false;
    mutable QMutex mutex;
    quint64 uiSizeToDownload = 0;
    quint64 uiTotalSize = 0;
    quint64 uiDownloaded = 0;
    QTreeWidgetItem *pTreeItem = nullptr;
    QList<QFileInfo> listPar2IndexFiles;
    bool bKeepPar2Files = false;
    bool bSkipExtraction = false;
    QString strArchivePassword;
    // Record snapshots of this NZB not yet written (NzbRecordSnapshot): they read its files,
    // which the destructor therefore keeps until the last one is gone.
    mutable QAtomicInt iRecordSnapshots;
    // Set at each completion by the post-processing: why the NZB did not succeed (empty when
    // there is nothing more to say), and whether its volumes and PAR2 files stay for a manual
    // repair (a repair that failed). In the queue record from the clean-up on.
    QString strPostProcessingProblem;
    bool bKeepFilesForRepair = false;
    // Set at each completion by the post-processing: the files that its stages used up (the
    // pieces of each split set joined, the volumes of each RAR set extracted cleanly, an archive
    // a join put back together once extracted). They are deleted by the clean-up, whose record
    // lists them: a start after a stop in the middle of the deletions finishes them, instead of
    // running the stages again on what is left.
    QStringList listInputsConsumed;
    // Set at each completion by the post-processing: the files its stages (an extraction, a join)
    // wrote into the destination under a free name, as a different file had theirs there. Its
    // clean-up tells those still there with the files it moved under another name; its record lists
    // them, so that a start after a stop in the middle of the clean-up still tells them.
    QStringList listOutputsRenamed;
    // What the queue record keeps of the NZB's end, so that a start goes on from there: its
    // clean-up under way (the start moves what is left, without running the post-processing
    // again), or its outcome, which its row tells until the user removes it (a name that was
    // taken in the destination, files that stayed in the download folder), or that its end is
    // being told (written before it is, so that a start after a stop does not tell it again; the
    // record goes once it is told). A finished NZB with none of these has no record. (A version
    // that does not know EndReported reads it as none: the NZB has ended.)
    enum class EndRecord : qint32 { None = 0, CleaningUnderWay = 1, OutcomeKept = 2, EndReported = 3 };
    EndRecord endRecord = EndRecord::None;
    // With OutcomeKept and EndReported: what the NZB's row says, and whether it says it with the warning icon.
    QString strOutcome;
    bool bOutcomeIsWarning = false;
    // With OutcomeKept and EndReported, while the end is being told: its lines for the log, where
    // in the log they go, and when they were noted among the other ends'. They are in the record
    // before they are written: a start that finds them looks there for what did not arrive and
    // tells only that. Empty once the end is told.
    QsLogging::TrackedLogLines endLines;
    // The NZB's entry in the NZB history (empty when none was written), where its outcome is
    // kept too.
    QString strHistoryFile;
    // The identity of the note that named the NZB while it was being added (empty for an NZB added
    // before notes had one): a start tells by it whether the NZB of a note left behind is queued.
    QString strAdditionId;
    // The files the program wrote into the download folder for the NZB (its decoded files and raw
    // copies, what its repair restored), each by the name it has there, with the name the NZB
    // gives it (the same, unless something that is not the NZB's stood at that name). Its repair,
    // joins and extraction take their inputs from these alone, and its clean-up moves these alone:
    // a file of the user's in the folder is never one of them. Under the mutex; in the record.
    QMap<QString, QString> mapFilesWritten;
    // An NZB whose record an earlier version wrote: files it decoded may be missing from
    // mapFilesWritten. In the record.
    bool bFilesWrittenUnknown = false;
    // Whether its ledger (JobFileLedger) notes every file the program wrote for the NZB, and so alone
    // tells them, as for every NZB this version adds: without its ledger such an NZB knows none of
    // its files, and takes none by its name. False for an NZB whose record a version that kept no
    // ledger wrote last (one it began, or one this version began and it went on with), whose files
    // may be known by name alone: set once they are taken over into the ledger, as this version
    // gives a decoded file of the NZB its name. Under the mutex; in the record.
    bool bFilesNotedInLedger = true;
    // Notes the file written at `name` in the download folder, under the name `postedName`.
    void noteFileWritten(const QString &name, const QString &postedName);
    // Whether mapFilesWritten tells the NZB's files: not for an NZB of an earlier version's record,
    // nor one of which nothing was written, whose files are then taken by the names they have, as
    // that version took them. Under the mutex.
    bool isFilesWrittenKnownLocked() const { return !bFilesWrittenUnknown && !mapFilesWritten.isEmpty(); }
    // GUI only: an NZB being added whose first queue record is not on disk yet. Its post-processing
    // waits for it (DownloadNzbManager::firstRecordWritten).
    bool bAwaitingFirstRecord = false;
    // Of this run only, under the mutex, taken when its last file was decoded: how many files were
    // decoded into the download folder in this run, and the names of those no longer there.
    int iFilesDecodedHere = 0;
    QStringList listFilesGone;

private:
    void recomputeTotalsLocked();
    void keepOneVolumeOfSetsWithoutIndex(const QList<NzbFile *> &indexFiles);

    QList<NzbFile *> listFiles;
    // Every file before this position in listFiles is done for checkAllFilesDecoded (decoded,
    // excluded, or a held-back PAR2 volume): the check goes on from here, so that completing the
    // files of a large NZB one after the other costs in proportion to their number. Back to 0
    // (under the mutex) whenever a file may stop being done or the list changes its order.
    int iDecodedScanStart = 0;

    // Sets the flags that decide whether a file is done, under the mutex.
    friend class NzbFile;
    // Takes the file list and the flags together, under the mutex.
    friend class NzbRecordSnapshot;
    friend QDataStream &operator<<(QDataStream &out, const NzbFiles &nzb);
    friend QDataStream &operator>>(QDataStream &in, NzbFiles &nzb);
};

QDataStream &operator<<(QDataStream &out, const NzbFiles &nzb);
// A record whose content cannot stand (a name of a written file that is no plain file name)
// leaves the stream at QDataStream::ReadCorruptData.
QDataStream &operator>>(QDataStream &in, NzbFiles &nzb);

#endif // NZBFILES_H
