#ifndef PAR2BACKUPS_H
#define PAR2BACKUPS_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class JobFileLedger;

// par2 keeps each file it repairs under the file's name with ".1" (or the next free number)
// appended. Telling those backups from the files a repair restored, and from posted files that
// merely look like them ("tool.1", a manual page), so that only the backups are deleted: also
// those of a run that was cut off (the program killed), which the next run finds in the folder.
// After a repair that failed, the backups are the files themselves: they get their names back.
class Par2Backups
{
public:
    // A file of a recovery set, as its file description packet gives it.
    struct SetFile
    {
        QString name;       // without any folder part
        qint64 length = -1;
        QByteArray md5;     // of the whole file
    };

    // The files a PAR2 file lists for its recovery set, each once, in the order listed; empty
    // when the file cannot be read or lists none.
    static QList<SetFile> filesInSet(const QString &par2Path);
    // The file names a PAR2 file lists for its recovery set (its file description packets),
    // without any folder part; empty when the file cannot be read or lists none.
    static QStringList namesInSet(const QString &par2Path);

    // The backups among the names a folder holds after a run: names that were not there before,
    // that are "<name>.<number>" of a file that was there before and still is, and that the
    // set does not list (a listed name is a file the repair restored).
    static QStringList backups(const QStringList &namesBefore, const QStringList &namesAfter,
                               const QStringList &namesInSet);

    // Notes in `folder` the names of the files it holds before par2 first works on it (the
    // posted files), unless a note is there already (from a run that was cut off). Written
    // aside and renamed, so that a note is always whole. False when it cannot be written.
    static bool noteOriginals(const QString &folder);
    // Removes the note once par2 is done with the folder.
    static void forgetOriginals(const QString &folder);
    // The backups that runs cut off before left in `folder`: "<name>.<number>" of a file that is
    // there, that the set does not list and that the note does not name. None without a note.
    static QStringList leftovers(const QString &folder, const QStringList &namesInSet);
    // Where the note of `folder` is kept: in the program's own hidden folder in it; empty while
    // there is no such folder.
    static QString notePath(const QString &folder);
    // The copies par2 kept in `folder` (the job's folder, or a view of it) of the job's files, known
    // by the job's ledger after any stop, with or without a note: a file of the job's at
    // "<name>.<number>" of a file the set lists, which the ledger noted as that file (by the name it
    // had, or the name the job gives it) before par2 set it aside.
    static QStringList setAsideOfJobFiles(const QString &folder, const QStringList &namesInSet, const JobFileLedger &ledger);

    // The plain files of `folder` by name, hidden ones left out (par2 is offered "folder/*").
    static QStringList namesIn(const QString &folder);
    // After a par2 run that did not end well: each file of the set that par2 renamed away (in
    // this run, whose folder held `namesBefore` when it began, or in runs cut off before, which
    // the note tells) gets its own name back from its oldest backup, the file as it was posted;
    // a file that par2 did finish (whole by the set's length and MD5) keeps its name, and its
    // backups go, as do the other backups. Posted files that merely look like backups are never
    // touched. Returns the names given back.
    static QStringList giveNamesBack(const QString &folder, const QStringList &namesBefore,
                                     const QList<SetFile> &set);
    // Whether the file at `path` is the set's file whole: its length and its MD5.
    static bool isWhole(const QString &path, const SetFile &file);

    // Takes over the note that an earlier version of the program kept in `earlierFolder` (its
    // hidden folder in `folder`), unless there is one already. True when it did.
    static bool adoptEarlierNote(const QString &folder, const QString &earlierFolder);

private:
    static QMap<QString, QStringList> backupsOfFiles(const QString &folder, const QStringList &namesBefore,
                                                     const QHash<QString, SetFile> &listed);
    static QSet<QString> notedOriginals(const QString &folder, bool &noted);
};

#endif // PAR2BACKUPS_H
