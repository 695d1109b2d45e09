#ifndef FOLDERIDENTITY_H
#define FOLDERIDENTITY_H

#include <QString>
#include <QtGlobal>

// What tells a folder from another one at the same path: one made there after it was removed
// (which may take the inode it freed) or one of a disk mounted there since. Its file system (by
// the id the system gives it, else by its device), its inode and, where the file system keeps it,
// the moment it was made, compared only for equality: no clock's reading decides. Where the file
// system keeps no moment of birth (ext3, ext4 of small inodes, NFS v3), a folder made anew where
// one was removed may take its inode: the identity cannot tell the two apart there.
class FolderIdentity
{
public:
    FolderIdentity() = default;

    // How a folder compares with this one.
    enum class Match {
        Another,   // another folder, or none
        SameInode, // the same inode of the same file system, but no moment of birth tells whether
                   // it is this folder or one made anew where it was removed
        Same       // this very folder: made at the same moment too
    };

    // Makes the folder at `path` (its missing parents first): its identity when this call made
    // it; an empty one when something was there already or it could not be made (`error` then
    // holds the errno).
    static FolderIdentity make(const QString &path, int *error = nullptr);
    // The folder at `path`, not through a link; empty when there is no folder there.
    static FolderIdentity of(const QString &path);
    // The folder at which the file system that holds `path` (its links followed) is mounted: the
    // highest folder above it on the same device. Empty when `path` is not there.
    static QString mountRootOf(const QString &path);

    bool isEmpty() const { return !bKnown; }
    bool tellsMomentOfBirth() const { return bBirthKnown; }
    // Another for an empty identity, or compared with one.
    Match compare(const FolderIdentity &now) const;
    // Whether `now` is this very folder, as far as can be told: never where no moment of birth
    // tells it from a folder made anew at its path.
    bool isSameFolder(const FolderIdentity &now) const { return compare(now) == Match::Same; }
    // Whether `other` lies on the file system this folder lies on; false when either is empty.
    bool isOnFileSystemOf(const FolderIdentity &other) const;

    // A text without blanks or line breaks, and back; an empty identity for a text that is none.
    QString toText() const;
    static FolderIdentity fromText(const QString &text);

private:
    bool bKnown = false;
    quint64 device = 0;
    quint64 inode = 0;
    // 0 when the system gives none.
    quint64 fileSystemId = 0;
    bool bBirthKnown = false;
    qint64 birthSeconds = 0;
    quint32 birthNanoseconds = 0;
};

#endif // FOLDERIDENTITY_H
