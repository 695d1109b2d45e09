#ifndef FOLDERCHECK_H
#define FOLDERCHECK_H

#include <QObject>
#include <QString>
#include <QStringList>

// Whether a folder the user names can hold the program's files: nothing in its path is a file,
// the path is not longer than the system allows, and the folder (or, while it does not exist,
// the nearest one above it that does) can be written. Nothing is created.
class FolderCheck : private QObject
{
    Q_OBJECT

public:
    // Empty when the folder can be used, else why not, in the user's words, naming the path at
    // fault (for a folder still to be made, the first one that cannot be) and the system's reason.
    static QString whyNotUsable(const QString &folder);
    // Empty for a full path; else why not, naming the path and how "~" is read.
    static QString whyNotFullPath(const QString &path);
    // The same, then a real write, for file systems that refuse what the checks allow (a network
    // or FUSE file system, a folder under /proc): a file made and removed in the folder, or,
    // while it does not exist, a folder made and removed where it would be made. Nothing is left.
    // errorNumber: the system's errno of a refused write, 0 otherwise.
    static QString whyNotWritable(const QString &folder, int *errorNumber = nullptr);
    // The user's words for a path the system refused to write, with the system's reason.
    static QString notWritable(const QString &path, const QString &reason);
    // "~" and "~/..." as the user means them: the home folder and what is under it. Any other
    // text is returned as it is.
    static QString expandHome(const QString &folder);
    // Whether `path` is `folder` or lies somewhere inside it, by their full paths and, for the
    // part of each that exists, by where its links lead. Empty and relative paths hold nothing.
    static bool holds(const QString &folder, const QString &path);
    // Whether `folder` holds any of the paths.
    static bool holdsAny(const QString &folder, const QStringList &paths);
    // The two forms of a full path that holds() compares: as written, cleaned ("..", doubled and
    // trailing separators), and read through the links of the part of it that exists (the rest
    // appended as written). Empty for an empty or relative path.
    static QString cleanFullPath(const QString &path);
    static QString resolved(const QString &path);
    // Whether `inner` is `outer` or lies inside it, by their texts alone: both in one of the
    // forms above.
    static bool within(const QString &outer, const QString &inner);

private:
    FolderCheck() = delete;
    static QString tooLong(const QString &path);
    static QString nearestExisting(const QString &path);
    static int probeWrite(const QString &existing, bool asFolder);
    static QString cannotBeMade(const QString &folder, const QString &reason);
    static QString probeRefusal(int error, const QString &existing, bool asFolder);
    static QString firstMissing(const QString &path, const QString &existing);
};

#endif // FOLDERCHECK_H
