#ifndef OTHERFILESYSTEM_H
#define OTHERFILESYSTEM_H

#include "SmallFileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

// A folder on another file system than a given one, for tests of what crosses file systems (a
// move that copies): a temporary folder in the shared memory folder, a tmpfs of its own on most
// systems; else a tmpfs mounted on `fallback` where the test may mount. Without either, isValid()
// is false and the test skips.
class OtherFileSystem
{
public:
    OtherFileSystem(const QString &besides, const QString &fallback)
    {
        const QString shm = QStringLiteral("/dev/shm");
        if (QFileInfo(shm).isWritable() && deviceOf(shm) != deviceOf(besides)) {
            shared = std::make_unique<QTemporaryDir>(shm + QStringLiteral("/tq-other-XXXXXX"));
            folder = shared->isValid() ? shared->path() : QString();
        } else {
            mounted = std::make_unique<SmallFileSystem>(fallback, 256 * 1024 * 1024);
            folder = mounted->isMounted() ? fallback : QString();
        }
        if (!folder.isEmpty() && deviceOf(folder) == deviceOf(besides))
            folder.clear();
    }

    bool isValid() const { return !folder.isEmpty(); }
    QString path() const { return folder; }

    static dev_t deviceOf(const QString &path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
    }

private:
    std::unique_ptr<QTemporaryDir> shared;
    std::unique_ptr<SmallFileSystem> mounted;
    QString folder;
};

#endif // OTHERFILESYSTEM_H
