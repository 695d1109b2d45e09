#ifndef NZBFOLDERINDEX_H
#define NZBFOLDERINDEX_H

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class NzbFiles;

// Where the download folder and the destination of each NZB taken in lie, in the two forms
// FolderCheck::holds compares (as written, and through links). Each folder is read through its
// links once, when its NZB is taken in or retaken after a change of its folders, never at a
// look-up: a look-up costs the depth of the path asked about, whatever the number of NZBs.
//
// An NZB whose folders were changed without retake() is still found where it was indexed only
// when it is there still: a look-up reads the folders of what it finds again.
class NzbFolderIndex
{
public:
    // Takes the NZB in; one already in is retaken.
    void take(const NzbFiles *nzb);
    // Takes the NZB in again when it is in (its folders changed); nothing otherwise.
    void retake(const NzbFiles *nzb);
    bool contains(const NzbFiles *nzb) const { return entries.contains(nzb); }
    void clear();

    // The NZBs whose download folder is `path` or holds it (FolderCheck::holds), the innermost
    // folder first.
    QList<const NzbFiles *> downloadFoldersHolding(const QString &path);
    // The NZBs whose download folder is `folder` or lies inside it (FolderCheck::holds).
    QList<const NzbFiles *> downloadFoldersWithin(const QString &folder);
    // Whether `folder` is or holds the destination of an NZB (FolderCheck::holds).
    bool holdsAnyDestination(const QString &folder) const;

private:
    enum Form { Written, Resolved, FormCount };
    struct Entry
    {
        // As the NZB had them when it was taken in.
        QString downloadFolder;
        QString destination;
        QString downloadForms[FormCount];
        QString destinationForms[FormCount];
    };

    void drop(const NzbFiles *nzb);
    QString resolvedOnce(const QString &cleanPath);
    bool isCurrent(const NzbFiles *nzb) const;
    // Those of `found` still where they were looked for: an NZB whose folders changed since it
    // was taken in is taken in again and kept when its download folder and `forms` still meet.
    QList<const NzbFiles *> stillThere(const QList<const NzbFiles *> &found, const QString (&forms)[FormCount],
                                       bool (*meet)(const QString &downloadFolder, const QString &asked));
    static bool holdsAnyIn(const QMap<QString, int> &paths, const QString &folder);

    QHash<const NzbFiles *, Entry> entries;
    // In order: the folders inside a folder follow one another.
    QMultiMap<QString, const NzbFiles *> downloadFolders[FormCount];
    // Counted: several NZBs may share one destination.
    QMap<QString, int> destinations[FormCount];
    // Each clean path read through its links once.
    QHash<QString, QString> resolvedPaths;
};

#endif // NZBFOLDERINDEX_H
