/*
 * Checks whether a folder the user names can hold the program's files, and whether one path lies
 * inside another. whyNotUsable applies its checks in order and reports the first that fails: a
 * full path, lengths within the system's limits, then the nearest existing folder being a folder
 * the user may write and search. whyNotWritable runs those checks first, then really writes a file
 * or makes a folder in that nearest folder with probeWrite and removes it. For a folder still to
 * be made, each message names the first folder that making it would create. holds compares two
 * paths twice, once as written and cleaned and once read through links, so either a plain prefix
 * or a shared real location counts.
 */
#include "config/FolderCheck.h"

#include "config/FileNameLimit.h"
#include "config/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString FolderCheck::whyNotUsable(const QString &folder)
{
    const QString notFull = whyNotFullPath(folder);
    if (!notFull.isEmpty())
        return notFull;
    const QString path = QDir::cleanPath(folder);
    const QString longer = tooLong(path);
    if (!longer.isEmpty())
        return longer;
    // For a folder that does not exist yet, the remaining checks apply to the folder above it in
    // which it would be made.
    const QString existing = nearestExisting(path);
    const QFileInfo info(existing);
    if (!info.isDir()) {
        if (existing == path)
            return tr("%1 is a file, not a folder").arg(path);
        return tr("%1 is a file: no folder can be made in it").arg(existing);
    }
    // Adding an entry to a folder needs both the write and the search right. errno is read at
    // once, before any other call can change it.
    if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) != 0) {
        const QString reason = FileErrorText::reason(errno);
        // Example: for /data/a/b where only /data exists and cannot be written, the message names
        // /data/a.
        return existing == path ? notWritable(existing, reason) : cannotBeMade(firstMissing(path, existing), reason);
    }
    return QString();
}

QString FolderCheck::whyNotFullPath(const QString &path)
{
    if (!path.trimmed().isEmpty() && !QDir::isRelativePath(path))
        return QString();
    return tr("\"%1\" is not a full path: a full path starts with \"/\", or with \"~\" for your home folder %2")
        .arg(path, QDir::homePath());
}

QString FolderCheck::whyNotWritable(const QString &folder, int *errorNumber)
{
    if (errorNumber)
        *errorNumber = 0;
    const QString why = whyNotUsable(folder);
    if (!why.isEmpty())
        return why;
    const QString path = QDir::cleanPath(folder);
    const QString existing = nearestExisting(path);
    // A missing folder is probed by making a folder where it would go; an existing one by making a
    // file in it.
    const bool asFolder = existing != path;
    const int error = probeWrite(existing, asFolder);
    if (error == 0)
        return QString();
    if (errorNumber)
        *errorNumber = error;
    const QString reason = probeRefusal(error, existing, asFolder);
    return asFolder ? cannotBeMade(firstMissing(path, existing), reason) : notWritable(existing, reason);
}

QString FolderCheck::notWritable(const QString &path, const QString &reason)
{
    return tr("%1 cannot be written (%2)").arg(path, reason);
}

QString FolderCheck::cannotBeMade(const QString &folder, const QString &reason)
{
    return tr("%1 cannot be made (%2)").arg(folder, reason);
}

// The probe was made in a folder that is there: "no such file or folder" from it means that the
// folder's file system takes nothing new (/proc, some FUSE file systems), whatever its modes allow.
QString FolderCheck::probeRefusal(int error, const QString &existing, bool asFolder)
{
    if (error != ENOENT)
        return FileErrorText::reason(error);
    return asFolder ? tr("the file system does not allow new folders in %1").arg(existing)
                    : tr("the file system does not allow new files in %1").arg(existing);
}

// The first folder of `path` below `existing` (which holds it): the one that making `path` makes first.
QString FolderCheck::firstMissing(const QString &path, const QString &existing)
{
    // Example: existing "/data" and path "/data/a/b" give start 6 and the slash at 7, so the
    // result is "/data/a". For existing "/", start is 1 and "/a/b" gives "/a".
    const int start = existing.endsWith(QLatin1Char('/')) ? existing.size() : existing.size() + 1;
    const int slash = path.indexOf(QLatin1Char('/'), start);
    return slash < 0 ? path : path.left(slash);
}

// Makes a file (with a byte in it) or a folder of a name of its own in `existing`, and removes
// it: 0, or the errno of the refusal.
int FolderCheck::probeWrite(const QString &existing, bool asFolder)
{
    // The process id and a shared counter give each probe a name of its own across threads and
    // processes. O_EXCL then refuses, rather than reuses, any file already there.
    static std::atomic<unsigned> probeCount{0};
    const QByteArray probe = QFile::encodeName(existing + QStringLiteral("/.tessaquill-write-probe-%1-%2")
                                                              .arg(::getpid())
                                                              .arg(probeCount++));
    if (asFolder) {
        if (::mkdir(probe.constData(), 0700) != 0)
            return errno;
        ::rmdir(probe.constData());
        return 0;
    }
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // A byte is written so that a file system that creates files but takes no data is caught too.
    // A short write that leaves errno at 0 is reported as EIO, and an error from close counts only
    // when the write itself succeeded.
    int error = ::write(fd, "", 1) == 1 ? 0 : (errno != 0 ? errno : EIO);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(probe.constData());
    return error;
}

QString FolderCheck::expandHome(const QString &folder)
{
    if (folder == QLatin1String("~"))
        return QDir::homePath();
    if (folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

bool FolderCheck::holds(const QString &folder, const QString &path)
{
    const QString cleanFolder = cleanFullPath(folder);
    const QString cleanPath = cleanFullPath(path);
    if (cleanFolder.isEmpty() || cleanPath.isEmpty())
        return false;
    // The written form covers paths that do not exist yet. The resolved form catches a folder
    // reached through a link: if /home/u/dl links to /mnt/dl, it holds /mnt/dl/x.
    return within(cleanFolder, cleanPath) || within(resolved(cleanFolder), resolved(cleanPath));
}

bool FolderCheck::holdsAny(const QString &folder, const QStringList &paths)
{
    return std::any_of(paths.cbegin(), paths.cend(), [&folder](const QString &path) { return holds(folder, path); });
}

QString FolderCheck::cleanFullPath(const QString &path)
{
    if (path.trimmed().isEmpty() || QDir::isRelativePath(path))
        return QString();
    return QDir::cleanPath(path);
}

QString FolderCheck::resolved(const QString &path)
{
    const QString clean = cleanFullPath(path);
    if (clean.isEmpty())
        return clean;
    const QString existing = nearestExisting(clean);
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return clean;
    // Example: existing "/a" whose canonical path is "/b" and clean "/a/c/d" give "/b/c/d".
    return QDir::cleanPath(canonical + clean.mid(existing.size()));
}

bool FolderCheck::within(const QString &outer, const QString &inner)
{
    if (outer.isEmpty() || inner.isEmpty())
        return false;
    // The character after the prefix must be a separator, so "/data2" is not within "/data"; it
    // can be read because a longer, unequal inner path starts with outer. The root holds every
    // full path.
    return inner == outer || outer == QDir::rootPath()
           || (inner.startsWith(outer) && inner.at(outer.size()) == QLatin1Char('/'));
}

QString FolderCheck::tooLong(const QString &path)
{
    // PATH_MAX counts bytes of the encoded path including its terminating zero, hence >=.
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return tr("the path is longer than the system allows (%1 characters)").arg(path.size());
    // Each component is measured in bytes against the file system's limit for a single name.
    const int maxBytes = FileNameLimit::maxBytes(path);
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (FileNameLimit::bytesOf(name) > maxBytes)
            return tr("the name %1 is longer than the system allows").arg(name.left(40) + QStringLiteral("..."));
    }
    return QString();
}

// The path itself when something is there (a dangling link counts), else the nearest folder
// above it that exists.
QString FolderCheck::nearestExisting(const QString &path)
{
    QString existing = path;
    // A dangling link counts as existing, so the climb stops there instead of passing above it.
    // The loop always ends at the root.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() && existing != QDir::rootPath())
        existing = QFileInfo(existing).path();
    return existing;
}
