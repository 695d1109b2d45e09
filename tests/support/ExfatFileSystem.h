#ifndef EXFATFILESYSTEM_H
#define EXFATFILESYSTEM_H

#include "SystemTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <unistd.h>

// An exFAT file system, as an external disk or a memory card many users download to gives: no hard
// links, no extended attributes, no owners, inode numbers made up at each mount. An image file
// `image`, made with mkfs.exfat, on a loop device, mounted on `folder` through FUSE (exfat-fuse),
// as Debian mounts such a disk. Only where the test may mount (root), with the tools and a loop
// device; elsewhere isValid() is false and the test skips.
class ExfatFileSystem
{
public:
    ExfatFileSystem(const QString &image, const QString &folder, qint64 bytes = 64 * 1024 * 1024)
        : imagePath(image)
        , path(folder)
    {
        const QString mkfs = tool(QStringLiteral("mkfs.exfat"));
        const QString mount = tool(QStringLiteral("mount.exfat-fuse"));
        QFile file(image);
        const bool imageMade = ::geteuid() == 0 && !mkfs.isEmpty() && !mount.isEmpty() && QDir().mkpath(folder)
                               && file.open(QIODevice::WriteOnly) && file.resize(bytes);
        file.close();
        if (!imageMade || !run(mkfs, {image}))
            return;
        QProcess losetup;
        losetup.start(tool(QStringLiteral("losetup")), {QStringLiteral("-f"), QStringLiteral("--show"), image});
        if (!losetup.waitForFinished(60000) || losetup.exitCode() != 0)
            return;
        device = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
        mounted = !device.isEmpty() && run(mount, {device, folder});
    }
    ~ExfatFileSystem()
    {
        if (mounted) {
            const QByteArray encoded = QFile::encodeName(path);
            if (::umount2(encoded.constData(), 0) != 0)
                ::umount2(encoded.constData(), MNT_DETACH);
        }
        if (!device.isEmpty())
            run(tool(QStringLiteral("losetup")), {QStringLiteral("-d"), device});
        QFile::remove(imagePath);
    }
    ExfatFileSystem(const ExfatFileSystem &) = delete;
    ExfatFileSystem &operator=(const ExfatFileSystem &) = delete;

    bool isValid() const { return mounted; }

    // The FUSE daemon that serves the mount (every file call on it waits while it is stopped); 0
    // when it cannot be found.
    pid_t daemonPid() const
    {
        const QByteArray wanted = "mount.exfat-fuse";
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (!number || !cmdline.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> arguments = cmdline.readAll().split('\0');
            if (arguments.size() > 1 && arguments.first().endsWith(wanted) && arguments.contains(QFile::encodeName(device)))
                return pid;
        }
        return 0;
    }

private:
    static QString tool(const QString &name) { return SystemTool::find(name); }
    static bool run(const QString &program, const QStringList &arguments) { return SystemTool::run(program, arguments); }

    QString imagePath;
    QString path;
    QString device;
    bool mounted = false;
};

#endif // EXFATFILESYSTEM_H
