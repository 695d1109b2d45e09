#ifndef INPUTVIEW_H
#define INPUTVIEW_H

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

class JobFileLedger;
struct stat;

// What the post-processing steps of a job (par2, the joins, the extraction) read: the files the
// job wrote into its folder, under the names the job gives them, and nothing else. Where the
// folder holds nothing else and every file has the name it was given, that is the folder itself.
// Otherwise (a file of the user's put there, one of them at a name the job gives, so that the
// job's file took another) the steps read a view: a hidden folder of the job's in its folder
// (WriteAside), of hard links to the job's files under the names it gives them. No step then
// reads, changes or removes a file of the user's, and a step stopped midway leaves the job's
// files as they were (a link removed never removes the file). The job's files are those its
// ledger knows (JobFileLedger), whatever their names: a file of the user's at a name the job noted
// is not one of them, and par2's copy of a file it was repairing when the program was stopped is.
class InputView
{
public:
    // What became of the job's files that stood in a view when it was removed (removeFrom).
    struct MovedBack
    {
        QString view;       // the view's folder; empty when there was none
        bool moved = false; // the job's files stood in it themselves (no link could be made)
        // The job's files that came back under another name than the one they had in the folder,
        // which something else took meanwhile (a file the user put there): by that name, with the
        // name each took; and the name the job gives each, by the name it took.
        QMap<QString, QString> renamed;
        QMap<QString, QString> given;
        // The job's files that could not come back (no room for a name in the folder, every name
        // taken): their paths in the view, which stays with its note for a later removal; and why.
        QStringList stranded;
        int error = 0;
    };

    // `written`: the job's files in `folder` by the name they have there, with the name the job
    // gives each (WrittenFiles of an NZB). `byNameWithoutLedger`: whether, where the job has no
    // ledger, the files at those names (and those an earlier version marked) are taken for its own,
    // as an earlier version took them; otherwise such a job knows none of its files.
    InputView(const QString &folder, const QString &jobKey, const QMap<QString, QString> &written,
              bool byNameWithoutLedger = true);

    // Whether the folder holds something else than the job's files, or a file of the job's with
    // another name than the one it is given. The folder is read once, at the first of isNeeded()
    // and make().
    bool isNeeded();
    // Makes the view anew (what an earlier one left goes first). On a file system without hard
    // links the job's files are moved into it, and come back at remove() (or, after a stop, at the
    // next removeFrom()). False, with errno, when it cannot be made.
    bool make();
    // Removes the view (and what a stopped step left in it): never a file of the folder's. Where
    // the job's files were moved into it they come back first, with what a step made of them; a
    // file of the job's that cannot come back keeps the view (see removeFrom).
    MovedBack remove() const;
    // Whether the steps read the job's files themselves, moved into the view.
    bool isMoved() const { return m_moved; }

    bool isMade() const { return !m_view.isEmpty(); }
    // The folder the steps read: the view once made, else the job's folder.
    QString folder() const { return isMade() ? m_view : m_folder; }
    // The job's file behind `path` (a path in the view), in its folder; other paths as they are.
    QString realPath(const QString &path) const;
    QStringList realPaths(const QStringList &paths) const;
    // A text that names paths in the view (a step's message, a line of its output), naming the
    // job's files in its folder and the folder instead: the view is gone a moment later.
    QString realText(const QString &text) const;

    // Gives what a step wrote in the view (a file par2 repaired or restored) its place in the
    // folder: over the job's file it replaces, else under its name, or the next free "name (n).ext"
    // where that is taken; what the job had not noted (par2's copy of a file set aside by a repair
    // stopped midway) goes from the folder once the step removed it from the view. `names`: the
    // names in the view a step may have written. Returns the
    // files newly placed in the folder, by the name they took there with the name the job gives
    // them; the view keeps leading to each.
    QMap<QString, QString> placeWhatStepsWrote(const QStringList &names);

    // Whether the file at `path`, in the job's folder, is the job's: the very file its ledger noted
    // (for an earlier version's job without a ledger: noted in `written`, or carrying its mark; a job
    // without a ledger that knows no names, `written` empty, has none: not even a marked file).
    static bool isJobFile(const QString &path, const QString &jobKey, const QMap<QString, QString> &written);
    // Removes the view of the job of key `jobKey` in `folder`, when one is there, as remove() does.
    // A file of the job's that comes back where something else took its name meanwhile takes the
    // next free "name (n).ext", and the ledger notes it there under the name the job gives it.
    static MovedBack removeFrom(const QString &folder, const QString &jobKey);
    // The job's files in `written` (by name in the folder, with the name the job gives each) as
    // they stand after `back`: each renamed one under the name it took.
    static void followRenames(QMap<QString, QString> &written, const MovedBack &back);
    // Whether the job's files stand in a view in `folder` themselves (moved there: no link could be
    // made), or a removal left some of them there.
    static bool standsAside(const QString &folder, const QString &jobKey);
    // The key of the view's hidden folder, for a job of key `jobKey`.
    static QString viewKey(const QString &jobKey);
    // The name the job gives its file at `path` by its ledger, where that file stands at a
    // numbered form of it ("name (n).ext": it came back from a view beside a file put at its name);
    // empty otherwise.
    static QString givenByLedger(const JobFileLedger &ledger, const QString &path);

private:
    void scan();
    void replaceJobFile(JobFileLedger &ledger, const QString &name, const QString &real, const struct stat &written);
    QString renamedByStep(const QString &name, const struct stat &written) const;
    QString placeInFolder(JobFileLedger &ledger, const QString &name, const QString &renamedFrom);
    QString reserveInFolder(JobFileLedger &ledger, const QString &name, const QString &renamedFrom);
    bool moveIn(const QString &view);
    static bool linksRefused(int error);
    static QString movedKey(const QString &jobKey);
    static bool writeMovedLayout(const QString &folder, const QString &jobKey, const QMap<QString, QString> &layout);
    static QMap<QString, QString> readMovedLayout(const QString &folder, const QString &jobKey);
    static MovedBack moveBack(const QString &folder, const QString &jobKey, const QString &view);
    static bool isPlainName(const QString &name);

    QString m_folder;
    QString m_jobKey;
    QMap<QString, QString> m_written;
    bool m_byNameWithoutLedger = true;
    QString m_view;
    // What scan() found in the folder besides the noted files: not the job's, and the job's by its
    // mark alone.
    bool m_scanned = false;
    QStringList m_others;
    QStringList m_markedUnnoted;
    // Of those the job's by its ledger alone, the ones it gives another name than theirs (one that
    // came back from a view beside a file the user put at its name): by name, with that name.
    QMap<QString, QString> m_givenByLedger;
    // The name in the view of each of the job's files, and the name it has in the folder.
    QMap<QString, QString> m_layout;
    // The job's files in the view that it had not noted (known by the ledger only).
    QStringList m_unnoted;
    // The name in the view of each of the job's files, by inode, as the view was made.
    QHash<quint64, QString> m_inodes;
    // The job's files themselves are in the view (no link could be made), until remove().
    bool m_moved = false;
};

#endif // INPUTVIEW_H
