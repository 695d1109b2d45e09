#ifndef BIRTHLESSFILESYSTEM_H
#define BIRTHLESSFILESYSTEM_H

#include "SystemTool.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <unistd.h>

// A file system that keeps no moment of birth, as ext3, an ext4 of 128-byte inodes or NFS v3 give
// (a folder made where one was removed may take its inode, and nothing tells the two apart): an
// ext4 of 128-byte inodes in the image file `image`, mounted on `folder` through a loop device.
// Only where the test may mount (root), with mkfs.ext4 and a loop device; elsewhere isValid() is
// false and the test skips. unmount() and mount() take it away and bring it back whole, as a disk
// not mounted yet.
class BirthlessFileSystem
{
public:
    BirthlessFileSystem(const QString &image, const QString &folder)
        : imagePath(image)
        , path(folder)
    {
        constexpr qint64 kImageBytes = 32 * 1024 * 1024;
        const QString mkfs = SystemTool::find(QStringLiteral("mkfs.ext4"));
        QFile file(image);
        const bool imageMade = ::geteuid() == 0 && !mkfs.isEmpty() && QDir().mkpath(folder)
                               && file.open(QIODevice::WriteOnly) && file.resize(kImageBytes);
        file.close();
        if (imageMade
            && run(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"), QStringLiteral("128"),
                          QStringLiteral("-O"), QStringLiteral("^has_journal"), image}))
            mount();
    }
    ~BirthlessFileSystem()
    {
        unmount();
        QFile::remove(imagePath);
    }
    BirthlessFileSystem(const BirthlessFileSystem &) = delete;
    BirthlessFileSystem &operator=(const BirthlessFileSystem &) = delete;

    bool isValid() const { return mounted; }

    bool mount()
    {
        if (!mounted)
            mounted = run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), imagePath, path});
        return mounted;
    }
    // Its loop device goes with it (mount's "loop" frees it at the unmount).
    bool unmount()
    {
        if (!mounted)
            return true;
        const QByteArray encoded = QFile::encodeName(path);
        mounted = ::umount2(encoded.constData(), 0) != 0 && ::umount2(encoded.constData(), MNT_DETACH) != 0;
        return !mounted;
    }

private:
    static bool run(const QString &program, const QStringList &arguments) { return SystemTool::run(program, arguments); }

    QString imagePath;
    QString path;
    bool mounted = false;
};

#endif // BIRTHLESSFILESYSTEM_H
