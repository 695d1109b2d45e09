/*
 * Makes a uniquely named folder inside the given folder, creating that folder first, and leaves it
 * for the caller; removeFile() deletes a file, then removes its folder, but only one that is empty
 * and named with the prefix.
 */
#include "config/NzbHandOverFolder.h"

#include "config/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QLatin1String kPrefix("handover-");

} // namespace

QString NzbHandOverFolder::make(const QString &nzbFolder, QString *error)
{
    QDir().mkpath(nzbFolder);
    QTemporaryDir folder(nzbFolder + QLatin1Char('/') + kPrefix + QLatin1String("XXXXXX"));
    if (!folder.isValid()) {
        if (error)
            *error = FileErrorText::reason(folder.errorString());
        return QString();
    }
    // Otherwise QTemporaryDir would delete the folder when it goes out of scope on return.
    folder.setAutoRemove(false);
    return folder.path();
}

void NzbHandOverFolder::removeFile(const QString &path)
{
    QFile::remove(path);
    removeFolder(QFileInfo(path).absolutePath());
}

void NzbHandOverFolder::removeFolder(const QString &folder)
{
    // rmdir removes only an empty folder: what someone else put there keeps it.
    if (!folder.isEmpty() && QFileInfo(folder).fileName().startsWith(kPrefix))
        QDir().rmdir(folder);
}
