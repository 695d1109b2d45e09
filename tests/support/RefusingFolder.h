#ifndef REFUSINGFOLDER_H
#define REFUSINGFOLDER_H

#include "config/FolderCheck.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// A folder that the program's folder checks accept and that refuses every file made in it, as a
// network or FUSE file system may: one under /proc, whose mode bits root may ignore. Empty when
// there is none here (not root, or no such folder).
inline QString folderThatRefusesFiles()
{
    for (const QString &candidate : {QStringLiteral("/proc/fs"), QStringLiteral("/proc/driver"),
                                     QStringLiteral("/proc/irq"), QStringLiteral("/proc/bus")}) {
        if (!QFileInfo(candidate).isDir() || !FolderCheck::whyNotUsable(candidate).isEmpty())
            continue;
        const QByteArray probe = QFile::encodeName(candidate + QStringLiteral("/tessaquill-test-probe"));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return candidate;
        ::close(fd);
        ::unlink(probe.constData());
    }
    return QString();
}

#endif // REFUSINGFOLDER_H
