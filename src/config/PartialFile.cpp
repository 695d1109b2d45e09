/*
 * Keeps unfinished files in a hidden folder for each job, named from a digest of the job's key,
 * and gives a finished file its real name without ever replacing another file. publish() renames
 * through renameNoReplace(). When the name is taken, sameContent() decides whether the file there
 * is this job's own earlier result (the partial file is removed) or another file (the partial file
 * is kept).
 */
#include "config/PartialFile.h"

#include "config/FileErrorText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QLatin1String kFolderPrefix(".tq-partial-");
// Hex digits of the key's digest in the folder's name: two jobs never meet by chance.
constexpr int kDigestDigits = 16;
// sameBytes reads each file in chunks of one MiB.
constexpr size_t kCompareChunk = 1024 * 1024;

bool statPlainFile(const QByteArray &path, struct stat &st)
{
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads up to `size` bytes (fewer only at the end of the file); -1 on an error.
ssize_t readFully(int fd, char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(fd, buffer + done, size - done);
        // A read interrupted by a signal is retried, not reported as an error.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += size_t(count);
    }
    return ssize_t(done);
}

bool sameBytes(int first, int second)
{
    std::vector<char> a(kCompareChunk);
    std::vector<char> b(kCompareChunk);
    for (;;) {
        const ssize_t countA = readFully(first, a.data(), a.size());
        const ssize_t countB = readFully(second, b.data(), b.size());
        // readFully falls short only at a file's end, so unequal counts mean one file ended first;
        // a read error counts as different.
        if (countA < 0 || countA != countB)
            return false;
        if (countA == 0)
            return true;
        if (std::memcmp(a.data(), b.data(), size_t(countA)) != 0)
            return false;
    }
}

} // namespace

QString PartialFile::folderFor(const QString &folder, const QString &jobKey)
{
    // The same job, whichever way its key is written.
    const QByteArray key = QDir::cleanPath(QFileInfo(jobKey).absoluteFilePath()).toUtf8();
    // The hex SHA-1 is cut to its first 16 digits for the folder's name.
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(kDigestDigits);
    return folder + QLatin1Char('/') + kFolderPrefix + QString::fromLatin1(digest);
}

QString PartialFile::pathFor(const QString &path, const QString &jobKey)
{
    const QFileInfo info(path);
    // For /d/a.bin the partial path is /d/<job folder>/a.bin: the same name, one level down.
    return folderFor(info.path(), jobKey) + QLatin1Char('/') + info.fileName();
}

bool PartialFile::makeFolderFor(const QString &partialPath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(partialPath).path());
    if (::mkdir(folder.constData(), 0777) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat st {};
    // An existing name counts only when it is itself a folder; lstat keeps a link to a folder from
    // counting.
    if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    errno = ENOTDIR;
    return false;
}

void PartialFile::removeLeftover(const QString &path, const QString &jobKey)
{
    const QByteArray partial = QFile::encodeName(pathFor(path, jobKey));
    struct stat st {};
    // Only a plain file is unlinked, never a folder or a link at that path.
    if (statPlainFile(partial, st))
        ::unlink(partial.constData());
}

// rmdir fails and leaves the folder while anything is still in it, so no check is needed here.
void PartialFile::removeFolderIfEmpty(const QString &folder, const QString &jobKey)
{
    ::rmdir(QFile::encodeName(folderFor(folder, jobKey)).constData());
}

// The folder holds only files the job wrote; a link in its place is never followed.
void PartialFile::removeFolder(const QString &folder, const QString &jobKey)
{
    const QByteArray path = QFile::encodeName(folderFor(folder, jobKey));
    // O_NOFOLLOW fails on a link at the folder's name, so nothing outside the folder is removed.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // On success fdopendir owns the descriptor and closedir closes it.
    DIR *entries = ::fdopendir(fd);
    if (!entries) {
        ::close(fd);
        return;
    }
    while (const struct dirent *entry = ::readdir(entries)) {
        // Flag 0 unlinks files only: a subfolder stays, and the rmdir below then leaves the folder
        // in place.
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(entries);
    ::rmdir(path.constData());
}

int PartialFile::renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    // Only these errors mean the kernel or file system lacks RENAME_NOREPLACE; any other, EEXIST
    // included, is returned as it is.
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // A file system that cannot rename without replacing: a hard link never replaces either.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Nor links (FAT): the check and the rename are then two steps.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

bool PartialFile::sameContent(const QString &first, const QString &second)
{
    const QByteArray pathA = QFile::encodeName(first);
    const QByteArray pathB = QFile::encodeName(second);
    struct stat a {};
    struct stat b {};
    if (!statPlainFile(pathA, a) || !statPlainFile(pathB, b) || a.st_size != b.st_size)
        return false;
    // One inode on one device is one file under two names, so there is nothing to read.
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    const int fdA = ::open(pathA.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // The second file is opened only when the first one was; each descriptor that opened is closed
    // below.
    const int fdB = fdA < 0 ? -1 : ::open(pathB.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool same = fdB >= 0 && sameBytes(fdA, fdB);
    if (fdA >= 0)
        ::close(fdA);
    if (fdB >= 0)
        ::close(fdB);
    return same;
}

PartialFile::Result PartialFile::publish(const QString &partial, const QString &target, QString *reason)
{
    const int error = renameNoReplace(QFile::encodeName(partial), QFile::encodeName(target));
    if (error == 0)
        return Result::Published;
    if (error == EEXIST) {
        // An equal file is taken for this step's own earlier publish, so the partial copy is
        // removed.
        if (!sameContent(partial, target))
            return Result::NameTaken;
        QFile::remove(partial);
        return Result::AlreadyThere;
    }
    if (reason)
        *reason = FileErrorText::reason(error);
    return Result::Failed;
}
