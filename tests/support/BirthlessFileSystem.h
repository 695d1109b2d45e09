#ifndef BIRTHLESSFILESYSTEM_H
#define BIRTHLESSFILESYSTEM_H

#include "Ext4FileSystem.h"

// A file system that keeps no moment of birth, as ext3, an ext4 of 128-byte inodes or NFS v3 give
// (a folder made where one was removed may take its inode, and nothing tells the two apart): an
// ext4 of 128-byte inodes, without a journal, in the image file `image`, mounted on `folder`
// (see Ext4FileSystem).
class BirthlessFileSystem : public Ext4FileSystem
{
public:
    BirthlessFileSystem(const QString &image, const QString &folder)
        : Ext4FileSystem(image, folder,
                         {QStringLiteral("-I"), QStringLiteral("128"), QStringLiteral("-O"), QStringLiteral("^has_journal")})
    {
    }
};

#endif // BIRTHLESSFILESYSTEM_H
