/*
 * Tells folders apart on Linux by device, inode, file system id and birth moment, read through
 * statx and statfs. lstat stands in where the kernel has no statx. make creates a folder with
 * mkdir and reads it back with of. compare checks inode and file system before the birth moment.
 * toText and fromText turn an identity into colon-separated text and back.
 */
#include "platform/FolderIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

// The two halves of the file system's id, as one number.
quint64 fileSystemIdOf(const QByteArray &path)
{
    // Returns 0 when statfs fails; isOnFileSystemOf then compares devices instead.
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0)
        return 0;
    int halves[2] = {0, 0};
    static_assert(sizeof(halves) == sizeof(fs.f_fsid), "two halves");
    // f_fsid is copied as two ints, the first becoming the high 32 bits; the cast through quint32
    // keeps a negative half from setting the other half's bits.
    std::memcpy(halves, &fs.f_fsid, sizeof(halves));
    return (quint64(quint32(halves[0])) << 32) | quint32(halves[1]);
}

bool deviceOf(const QString &path, dev_t &device)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    device = status.st_dev;
    return true;
}

} // namespace

QString FolderIdentity::mountRootOf(const QString &path)
{
    // Links are followed; a missing path canonicalizes to empty and gives an empty result.
    QString folder = QFileInfo(path).canonicalFilePath();
    dev_t device = 0;
    if (folder.isEmpty() || !deviceOf(folder, device))
        return QString();
    // Climbs while the parent shares the device: /mnt/disk/a, with a disk mounted at /mnt/disk,
    // yields /mnt/disk; a parent that cannot be stat'ed also stops the climb.
    for (;;) {
        const QString parent = QFileInfo(folder).path();
        dev_t parentDevice = 0;
        if (parent == folder || !deviceOf(parent, parentDevice) || parentDevice != device)
            return folder;
        folder = parent;
    }
}

FolderIdentity FolderIdentity::make(const QString &path, int *error)
{
    const QString folder = QDir::cleanPath(path);
    // An empty path reports ENOENT; otherwise the error stays 0 unless mkdir fails.
    if (error)
        *error = folder.isEmpty() ? ENOENT : 0;
    if (folder.isEmpty())
        return FolderIdentity();
    // Parents that cannot be made fail the folder's own making, which tells why.
    QDir().mkpath(QFileInfo(folder).path());
    // mkdir, unlike mkpath, fails with EEXIST when anything is already at the path, so only a
    // folder this call made gets an identity.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        if (error)
            *error = errno;
        return FolderIdentity();
    }
    return of(folder);
}

FolderIdentity FolderIdentity::of(const QString &path)
{
    FolderIdentity identity;
    const QByteArray encoded = QFile::encodeName(QDir::cleanPath(path));
    if (encoded.isEmpty())
        return identity;
    struct statx status {};
    const unsigned int wanted = STATX_TYPE | STATX_INO | STATX_BTIME;
    // With AT_SYMLINK_NOFOLLOW a link to a folder gives an empty identity, as does any non-folder.
    if (::statx(AT_FDCWD, encoded.constData(), AT_SYMLINK_NOFOLLOW, wanted, &status) == 0) {
        if (!S_ISDIR(status.stx_mode))
            return identity;
        identity.device = makedev(status.stx_dev_major, status.stx_dev_minor);
        identity.inode = status.stx_ino;
        // A moment of nought is none a file system keeps.
        identity.bBirthKnown = (status.stx_mask & STATX_BTIME) != 0
                               && (status.stx_btime.tv_sec != 0 || status.stx_btime.tv_nsec != 0);
        if (identity.bBirthKnown) {
            identity.birthSeconds = status.stx_btime.tv_sec;
            identity.birthNanoseconds = status.stx_btime.tv_nsec;
        }
    } else {
        // A kernel without statx: no moment of birth.
        struct stat plain {};
        // Any other statx failure, such as a missing path, leaves the identity empty; only ENOSYS
        // falls back to lstat.
        if (errno != ENOSYS || ::lstat(encoded.constData(), &plain) != 0 || !S_ISDIR(plain.st_mode))
            return identity;
        identity.device = plain.st_dev;
        identity.inode = plain.st_ino;
    }
    identity.fileSystemId = fileSystemIdOf(encoded);
    identity.bKnown = true;
    return identity;
}

// A file system's device number may change from one boot to the next (a disk found in another
// order, a btrfs volume): its id, where both tell one, decides.
bool FolderIdentity::isOnFileSystemOf(const FolderIdentity &other) const
{
    if (!bKnown || !other.bKnown)
        return false;
    return fileSystemId != 0 && other.fileSystemId != 0 ? fileSystemId == other.fileSystemId
                                                        : device == other.device;
}

FolderIdentity::Match FolderIdentity::compare(const FolderIdentity &now) const
{
    // A different inode or file system is Another whatever the birth moments say.
    if (inode != now.inode || !isOnFileSystemOf(now))
        return Match::Another;
    // Without a stored birth moment the best is SameInode; with one, a current identity lacking it
    // is Another.
    if (!bBirthKnown)
        return Match::SameInode;
    const bool sameBirth =
        now.bBirthKnown && birthSeconds == now.birthSeconds && birthNanoseconds == now.birthNanoseconds;
    return sameBirth ? Match::Same : Match::Another;
}

// "<device>:<inode>:<file system id, hex>:<seconds>.<nanoseconds>", the last empty when the
// moment of birth is not known.
QString FolderIdentity::toText() const
{
    if (!bKnown)
        return QString();
    const QString birth = bBirthKnown ? QStringLiteral("%1.%2").arg(birthSeconds).arg(birthNanoseconds) : QString();
    return QStringLiteral("%1:%2:%3:%4").arg(device).arg(inode).arg(fileSystemId, 0, 16).arg(birth);
}

FolderIdentity FolderIdentity::fromText(const QString &text)
{
    // An unknown birth still leaves four parts, the last empty, as toText writes it.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 4)
        return FolderIdentity();
    FolderIdentity identity;
    bool deviceRead = false;
    bool inodeRead = false;
    bool fileSystemRead = false;
    identity.device = parts.at(0).toULongLong(&deviceRead);
    identity.inode = parts.at(1).toULongLong(&inodeRead);
    identity.fileSystemId = parts.at(2).toULongLong(&fileSystemRead, 16);
    if (!deviceRead || !inodeRead || !fileSystemRead)
        return FolderIdentity();
    if (!parts.at(3).isEmpty()) {
        const QStringList birth = parts.at(3).split(QLatin1Char('.'));
        bool secondsRead = false;
        bool nanosecondsRead = false;
        identity.birthSeconds = birth.value(0).toLongLong(&secondsRead);
        identity.birthNanoseconds = birth.value(1).toUInt(&nanosecondsRead);
        // The birth field must be exactly two numbers with nanoseconds under one second:
        // "5.1000000000" is rejected.
        if (birth.size() != 2 || !secondsRead || !nanosecondsRead || identity.birthNanoseconds >= 1000000000u)
            return FolderIdentity();
        identity.bBirthKnown = true;
    }
    identity.bKnown = true;
    return identity;
}
