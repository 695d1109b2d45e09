#ifndef ADDITIONFOLDERMARK_H
#define ADDITIONFOLDERMARK_H

#include <QString>

// What tells the download folder the program made for an NZB being added from a folder made anew
// at its path, on a file system that keeps no moment of birth (where the new folder may take the
// inode the removed one freed): a hidden folder of the program's inside it, marked with the
// program's key like every folder it writes aside in (WriteAside), and named for that addition
// alone. Only the program makes it, as it makes the download folder; a folder made anew has none.
// It goes once the NZB's first record is on disk, or with what a lost addition downloaded.
class AdditionFolderMark
{
public:
    // Made in `folder`, the download folder the addition `additionId` has just made; false when it
    // could not be.
    static bool make(const QString &folder, const QString &additionId);
    static bool isIn(const QString &folder, const QString &additionId);
    static void remove(const QString &folder, const QString &additionId);

private:
    AdditionFolderMark() = delete;
    // A key of its own for the addition, that no job which writes aside (an NZB, a folder of
    // sources) has: a path below the folder that no posted name can take.
    static QString jobKey(const QString &folder, const QString &additionId);
};

#endif // ADDITIONFOLDERMARK_H
