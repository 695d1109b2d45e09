#ifndef NZBFOLDERINDEX_H
#define NZBFOLDERINDEX_H

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class NzbFiles;

// Where the download folder and the destination of each NZB taken in lie, in the two forms
// FolderCheck::holds compares (as written, and through links): a look-up costs the depth of the
// path asked about, whatever the number of NZBs.
//
// A path is read through its links as the folder above it, shared by the paths of many NZBs (the
// Download folder, a destination folder), and its last name. The folders above are read again,
// each once, by readFoldersAboveAgain() (before a decision that refuses a folder), and whether a
// last name is a link when the path is taken in; a decision that deletes reads every path anew,
// in an index of the folders given (the constructor that takes them). In between, a look-up goes
// by what was read last.
//
// An NZB whose folders were changed without retake() is still found where it was indexed only
// when it is there still: a look-up reads the folders of what it finds again.
class NzbFolderIndex
{
public:
    // The folders of an NZB that the index takes in.
    struct Folders
    {
        QString downloadFolder;
        QString destination;
    };

    NzbFolderIndex() = default;
    // An index of the folders given for each NZB, read through their links now: one made and read
    // in another thread than the NZBs' own (the clearing of removed NZBs' download folders), which
    // never looks at the NZBs themselves.
    explicit NzbFolderIndex(const QHash<const NzbFiles *, Folders> &given);

    // Takes the NZB in; one already in is retaken.
    void take(const NzbFiles *nzb);
    // Takes the NZB in again when it is in (its folders changed); nothing otherwise.
    void retake(const NzbFiles *nzb);
    bool contains(const NzbFiles *nzb) const { return entries.contains(nzb); }
    void clear();
    // Reads the folder above each path through its links as they are now (each folder once).
    void readFoldersAboveAgain();

    // The NZBs whose download folder is `path` or holds it (FolderCheck::holds), the innermost
    // folder first.
    QList<const NzbFiles *> downloadFoldersHolding(const QString &path);
    // The NZBs whose download folder is `folder` or lies inside it (FolderCheck::holds).
    QList<const NzbFiles *> downloadFoldersWithin(const QString &folder);
    // Whether `folder` is or holds the destination of an NZB (FolderCheck::holds).
    bool holdsAnyDestination(const QString &folder) const;

private:
    enum Form { Written, Resolved, FormCount };
    enum Kind { Download, Destination, KindCount };
    // A path, and the folder through whose links it is read: the folder above it (`name` its last
    // name), or the path itself when its last name is a link (`name` empty).
    struct Place
    {
        QString forms[FormCount];
        QString group;
        QString name;
    };
    struct Entry
    {
        // As the NZB had them when it was taken in.
        QString downloadFolder;
        QString destination;
        Place places[KindCount];
    };
    struct Group
    {
        QString resolved;
        QSet<const NzbFiles *> members;
    };

    void drop(const NzbFiles *nzb);
    Folders foldersOf(const NzbFiles *nzb) const;
    Place placeOf(const QString &path, const NzbFiles *nzb);
    QString resolvedFolder(const QString &cleanPath);
    bool isLink(const QString &cleanPath);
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
    // The folders the paths are read through, with the NZBs whose paths they are.
    QHash<QString, Group> groups;
    // What was read since the last readFoldersAboveAgain(): each folder read through its links once.
    QHash<QString, QString> resolvedFolders;
    // Whether the last name of a path is a link, as read when the path was taken in.
    QHash<QString, bool> lastNameLinks;
    // An index of given folders: each NZB's folders as given, never read from the NZB.
    bool bGiven = false;
    QHash<const NzbFiles *, Folders> givenFolders;
};

#endif // NZBFOLDERINDEX_H
