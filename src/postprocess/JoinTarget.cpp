#include "postprocess/JoinTarget.h"

#include "config/FileErrorText.h"
#include "platform/writeaside/WriteAside.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Written on every file a join creates. Archives cannot carry it: extraction restores no
// extended attributes.
const char kJoinMark[] = "user.tessaquill.joined";

QString systemError(int error)
{
    return FileErrorText::reason(error);
}

bool hasJoinMark(int fd, const QByteArray& setMark)
{
    QByteArray value(setMark.size() + 1, '\0');
    const ssize_t length = fgetxattr(fd, kJoinMark, value.data(), size_t(value.size()));
    return !setMark.isEmpty() && length == setMark.size() && value.left(int(length)) == setMark;
}

} // namespace

JoinTarget::~JoinTarget()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int JoinTarget::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool JoinTarget::open(const QString& path, const QByteArray& setMark, const QString& jobKey)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_device = 0;
    m_inode = 0;
    m_error.clear();
    m_jobKey = jobKey;
    m_setMark = setMark;
    m_folder = QFileInfo(path).path();
    // The job's hidden folder keeps off the joined file's name.
    const QString name = QFileInfo(path).fileName();
    m_partial = WriteAside::partialFor(m_folder, jobKey, name, {name});
    if (m_partial.isEmpty()) {
        m_error = systemError(errno);
        return false;
    }
    const QByteArray encoded = QFile::encodeName(m_partial);
    // What a join of the job stopped before left there goes first (unlink never removes a folder).
    ::unlink(encoded.constData());
    // O_EXCL never follows a link, not even a dangling one, and never opens what is there.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        m_error = systemError(errno);
        if (fd >= 0)
            ::close(fd);
        removeFolderIfEmpty();
        return false;
    }
    // Best effort: on a file system without extended attributes the file simply cannot be
    // replaced by a later join.
    if (!setMark.isEmpty())
        fsetxattr(fd, kJoinMark, setMark.constData(), size_t(setMark.size()), 0);
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

// Opening changes nothing: O_NOFOLLOW refuses a symbolic link, O_NONBLOCK keeps a named pipe
// from blocking.
bool JoinTarget::isEarlierJoinOfTheSet(const QByteArray& encodedPath) const
{
    const int fd = ::open(encodedPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid()
                      && hasJoinMark(fd, m_setMark);
    ::close(fd);
    return ours;
}

JoinTarget::Published JoinTarget::publish(const QString& path)
{
    const QByteArray partial = QFile::encodeName(m_partial);
    const QByteArray target = QFile::encodeName(path);
    int error = WriteAside::renameNoReplace(partial.constData(), target.constData());
    if (error == EEXIST) {
        if (!isEarlierJoinOfTheSet(target))
            return Published::NameTaken;
        error = ::rename(partial.constData(), target.constData()) == 0 ? 0 : errno;
    }
    if (error != 0) {
        m_error = systemError(error);
        return Published::Failed;
    }
    removeFolderIfEmpty();
    return Published::Done;
}

void JoinTarget::discard()
{
    if (m_partial.isEmpty() || (m_device == 0 && m_inode == 0))
        return;
    const QByteArray encoded = QFile::encodeName(m_partial);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(encoded.constData());
    removeFolderIfEmpty();
}

void JoinTarget::removeFolderIfEmpty() const
{
    WriteAside::removeIfEmpty(m_folder, m_jobKey);
}
