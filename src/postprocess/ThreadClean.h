#ifndef THREADCLEAN_H
#define THREADCLEAN_H

#include "postprocess/InputView.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

class NzbFiles;

// Moves the files of a finished NZB from its download folder into its destination, in one
// pass, and removes the download folder once nothing is left behind. First it deletes what the
// NZB's stages used up (its list of inputs consumed: the pieces joined, the volumes extracted,
// found in the download folder or, for an archive a join put back together, in the destination);
// those are never moved. Of the NZB's other files it deletes instead of moving: the PAR2 files
// (unless the NZB keeps them) after a successful post-processing, and whatever matches the
// configured auto-delete patterns, unless a repair failed (then every file goes, for a repair by
// hand). par2's backups are no concern of it: they go when their set verifies, and a posted ".1"
// file is moved like any other.
// Files already in the destination are never deleted or replaced: a name that is taken there
// is kept under a distinct name, unless the file there has the same bytes (a clean-up stopped
// after the copy, before it could remove the source; the same NZB downloaded again): the file is
// then kept once, and listed. Those kept under a distinct name are listed with the ones the NZB's
// steps wrote into the destination under a distinct name (its list of outputs renamed, but those
// a later step used up: an archive a join put back together). What the NZB's steps stopped
// midway left written aside (WriteAside) in the download folder and the destination is deleted,
// never a file of the download; so is the destination folder it made when nothing reached it.
// A file leaves the download folder only once it is whole in the destination; one that cannot
// be moved (a full or refusing destination) stays, with the reason. The NZB's files are those its
// ledger knows: the ledger stays in the download folder (unless that goes whole) until the NZB's
// end is recorded, for a start after a stop before that cleans up again; an NZB whose ledger alone
// tells its files and that finds none moves nothing, and says why each file stays.
//
// The run ends with signalCleanDone in every case; what stayed behind can then be read from
// the thread.
class ThreadClean : public QThread
{
    Q_OBJECT

public:
    // Names tried for a file whose name is taken in the destination, before giving up.
    static constexpr int kMaxDistinctNames = 1000;

    // Takes the auto-delete patterns from the configuration: construct it in the thread that
    // owns the configuration.
    explicit ThreadClean(QObject* parent = nullptr);

    // The NZB to clean; set by the creator before the thread starts; not owned.
    NzbFiles* pNzbFiles = nullptr;

    // The patterns, separated by ';', of files deleted instead of moved (as "*.nfo;*.sfv").
    void setAutoDeletePatterns(const QString& patterns);

    // Folders that the download folder is never removed with when it holds one of them (the
    // destinations and files of other NZBs); set by the creator before the thread starts.
    void setFoldersKept(const QStringList& folders);

    // The outcome, complete once signalCleanDone was emitted.
    // Whether the destination existed or could be made; when not, nothing was moved.
    bool isDestinationCreated() const;
    // Paths of the files left in the download folder (not moved, or not deleted).
    QStringList getFilesNotMoved() const;
    // Why the file at that path (one of getFilesNotMoved) stayed.
    QString getReasonNotMoved(const QString& path) const;
    // Destination paths of the files kept under a distinct name because theirs was taken: those
    // the NZB's steps wrote so, then those the clean-up moved so.
    QStringList getFilesRenamed() const;
    // Destination paths of the files that stood at their own name there already, the same bytes:
    // the NZB's copy went, and each is kept once.
    QStringList getFilesAlreadyThere() const;
    // True when something could not be moved (the download folder then stays).
    bool hasFilesLeftBehind() const;
    // Names of the NZB's decoded files that are gone from the download folder (noted when its
    // last file was decoded, and still not there: no repair brought them back).
    QStringList getFilesGone() const;
    // Paths of the files in the download folder that the program did not write (the user put them
    // there): they stay where they are, and so does the folder.
    QStringList getFilesOfOthers() const;
    // Whether the download folder itself is gone, after files were decoded into it in this run:
    // nothing of the NZB could be moved.
    bool isDownloadFolderGone() const;

    // "name (n).ext": the n-th distinct name for a file whose name is taken.
    static QString distinctName(const QString& fileName, int number);
    // The name tried at `number` (0: the name itself) for a folder whose names have at most
    // maxBytes bytes: cut to fit, extension and number kept.
    static QString distinctName(const QString& fileName, int number, int maxBytes);
    // The name that the distinct name `fileName` was made from ("name.ext" for "name (n).ext"; also
    // for "name(n).ext", as other extractors number); empty when it is no such name.
    static QString nameBeforeNumber(const QString& fileName);
    // Whether a file name matches one of the wildcard patterns (whole name, any case).
    static bool matchesAny(const QString& fileName, const QStringList& patterns);

signals:
    void signalCleanDone(NzbFiles* pNzbFiles);

protected:
    void run() override;

private:
    struct Work
    {
        QString destination;
        QString downloadFolder;
        QStringList deletePatterns;
        QStringList foldersKept;
        QStringList filesGone;
        QStringList inputsConsumed;
        QStringList outputsRenamed;
        bool filesDecodedHere = false;
        // The files the program wrote into the download folder, with the names the NZB gives
        // them; when not known (a record of an earlier version), every file is the NZB's.
        QMap<QString, QString> filesWritten;
        bool filesWrittenKnown = false;
        // Its ledger alone tells them: no file is taken for the NZB's by its name.
        bool filesNotedInLedger = false;
    };
    struct Outcome
    {
        bool destinationCreated = true;
        QStringList notMoved;
        QHash<QString, QString> reasons; // of the files not moved, by path
        QStringList renamed;
        QStringList alreadyThere;
        QStringList gone;
        QStringList others;
        bool downloadFolderGone = false;

        void leave(const QString& path, const QString& reason);
    };

    Work takeWork() const;
    static void cleanFolder(const Work& given, Outcome& outcome);
    static void followMovedBack(Work& work, const InputView::MovedBack& back, Outcome& outcome);
    static void moveFiles(const Work& work, Outcome& outcome);
    // Whether the file at `path` in the download folder is the NZB's (the program wrote it).
    static bool isNzbFile(const Work& work, const QString& path);
    // The names by which the NZB's files are known where it has no ledger (an earlier version's).
    static QMap<QString, QString> namesWithoutLedger(const Work& work);
    // The name the NZB gives the file at `path` in the download folder.
    static QString nameGiven(const Work& work, const QString& path);
    static QStringList foldersOfOthers(const QString& folder);
    // The canonical paths of the NZB's outputs renamed that are still there and were not used up.
    static QStringList outputsRenamedKept(const Work& work);
    // Deletes the inputs consumed that lie in one of the two folders (canonical paths); one of
    // the download folder that stays is left with its reason. The cleaned paths of all of them.
    static QSet<QString> removeInputsConsumed(const Work& work, const QString& downloadPath,
                                              const QString& destinationPath, Outcome& outcome);
    // Empty when the file was moved; otherwise why it stayed. `placed`: the names the clean-up
    // places in the destination.
    static QString moveFile(const QString& source, const QString& destination, const QString& jobKey,
                            const QStringList& placed, Outcome& outcome);
    static QString removeFile(const QString& path);
    void publish(const Outcome& outcome);

    QString m_autoDeletePatterns;
    QStringList m_foldersKept;
    mutable QMutex m_mutex;
    Outcome m_outcome;
};

#endif // THREADCLEAN_H
