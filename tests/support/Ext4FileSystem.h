#ifndef EXT4FILESYSTEM_H
#define EXT4FILESYSTEM_H

#include "SystemTool.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <linux/types.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

// An ext4 file system of the test's own in the image file `image`, made with mkfs.ext4 and the
// options given (none: as Debian makes one, with a journal and birth times), mounted on `folder`
// through a loop device. Nothing else writes there: an inode freed is the next one taken. Only
// where the test may mount (root), with mkfs.ext4 and a loop device; elsewhere isValid() is false
// and the test skips. unmount() and mount() take it away and bring it back whole, as a disk not
// mounted yet; powerCut() brings it back as the machine's power going off would.
class Ext4FileSystem
{
public:
    Ext4FileSystem(const QString &image, const QString &folder, const QStringList &mkfsOptions = {})
        : imagePath(image)
        , path(folder)
    {
        constexpr qint64 kImageBytes = 32 * 1024 * 1024;
        const QString mkfs = SystemTool::find(QStringLiteral("mkfs.ext4"));
        QFile file(image);
        const bool imageMade = ::geteuid() == 0 && !mkfs.isEmpty() && QDir().mkpath(folder)
                               && file.open(QIODevice::WriteOnly) && file.resize(kImageBytes);
        file.close();
        if (imageMade && run(mkfs, QStringList{QStringLiteral("-q"), QStringLiteral("-F")} + mkfsOptions + QStringList{image}))
            mount();
    }
    ~Ext4FileSystem()
    {
        unmount();
        QFile::remove(imagePath);
    }
    Ext4FileSystem(const Ext4FileSystem &) = delete;
    Ext4FileSystem &operator=(const Ext4FileSystem &) = delete;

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

    // The power goes off and comes back: what the file system committed to its journal stays
    // (what a sync put on the disk, and what the journal took in since, as it does every few
    // seconds), what waited in memory to be written is lost. The file system is shut down without
    // writing its journal (as xfstests' "godown" does), then mounted again. False where it cannot
    // be (the journal is off, or the kernel does not know the call).
    bool powerCut()
    {
        // EXT4_IOC_SHUTDOWN, EXT4_GOING_FLAGS_NOLOGFLUSH (linux/ext4.h is no header every system has).
        constexpr unsigned long kShutdown = _IOR('X', 125, __u32);
        __u32 noLogFlush = 2;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool cut = fd >= 0 && ::ioctl(fd, kShutdown, &noLogFlush) == 0;
        if (fd >= 0)
            ::close(fd);
        return cut && unmount() && mount();
    }

private:
    static bool run(const QString &program, const QStringList &arguments) { return SystemTool::run(program, arguments); }

    QString imagePath;
    QString path;
    bool mounted = false;
};

#endif // EXT4FILESYSTEM_H
