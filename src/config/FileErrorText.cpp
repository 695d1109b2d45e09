#include "config/FileErrorText.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace {

// The errors the program has words of its own for: a user meets them, and the system's English
// text inside a sentence of another language tells them little.
constexpr int kKnownErrors[] = {ENOSPC, EDQUOT, EROFS,   EACCES, EPERM,  ENAMETOOLONG,
                                ENOENT, EFBIG,  ENOTDIR, EIO,    EEXIST, EMFILE};

QString systemText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace

QString FileErrorText::reason(int errorNumber)
{
    const QString own = ownWords(errorNumber);
    return own.isEmpty() ? systemText(errorNumber) : own;
}

QString FileErrorText::reason(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (int errorNumber : kKnownErrors) {
        // Qt's text of an errno is the C library's, but for four errnos it writes itself (the
        // same words as the C library's in English).
        if (trimmed == systemText(errorNumber) || trimmed == qt_error_string(errorNumber))
            return ownWords(errorNumber);
    }
    return text;
}

QString FileErrorText::of(const QFileDevice &file)
{
    return reason(file.errorString());
}

QString FileErrorText::ownWords(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return tr("no space left on the disk");
    case EDQUOT:
        return tr("your disk quota is used up");
    case EROFS:
        return tr("the file system is read-only");
    case EACCES:
        return tr("permission denied");
    case EPERM:
        return tr("operation not permitted");
    case ENAMETOOLONG:
        return tr("the name is too long for the file system");
    case ENOENT:
        return tr("no such file or folder");
    case EFBIG:
        return tr("the file is too large for the file system");
    case ENOTDIR:
        return tr("a part of the path is not a folder");
    case EIO:
        return tr("input/output error of the disk");
    case EEXIST:
        return tr("a file of that name already exists");
    case EMFILE:
        return tr("too many files are open");
    default:
        return QString();
    }
}
