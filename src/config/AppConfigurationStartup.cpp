// Start-up: what the program keeps in its data folder comes back into memory.
#include "config/AppConfiguration.h"

#include "config/UtilsFilesFolders.h"
#include "config/WriteAsideNotes.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"
#include "QsLog/QsLog.h"

#include <QDir>
#include <QSet>

bool AppConfiguration::initialize()
{
    loadConfiguration();
    WriteAsideNotes::useProgramKey(&unreadableKeyReason);
    // Servers and queue live in files of their own: they are loaded even when the configuration
    // file cannot be read, so that nothing later writes over records that were never read.
    serversConfiguration.loadServers();
    nzbConfiguration.loadNzbs();
    if (!loaded)
        return false;
    cleanCacheFolder();
    initLogs();
    logUnreadableState();
    refreshDrives();
    return true;
}

// What the loads found damaged, once there is a log to say it in (the window tells the user).
void AppConfiguration::logUnreadableState() const
{
    for (const QString &name : nzbConfiguration.listRestoredNzbs)
        QLOG_WARN() << tr("The queue record of NZB %1 was damaged: it has been restored from its backup").arg(name);
    for (const QString &name : nzbConfiguration.listUnrestoredNzbs)
        QLOG_ERROR() << tr("The queue record of NZB %1 and its backup are damaged: the NZB could not be restored, "
                           "its files are kept with the suffix %2 in %3")
                            .arg(name, NzbConfiguration::damagedSuffix(), getNzbFolder());
    for (const QString &file : serversConfiguration.listUnreadableFiles)
        QLOG_ERROR() << tr("The server record %1 could not be read: the file is kept in %2")
                            .arg(file, getServersFolder());
    if (!unreadableKeyReason.isEmpty())
        QLOG_ERROR() << unreadableKeyText();
}

QString AppConfiguration::unreadableKeyText() const
{
    if (unreadableKeyReason.isEmpty())
        return QString();
    return tr("The key that marks the program's hidden folders (\".tq-aside-...\"), %1, cannot be read: %2. Until it "
              "can, the program takes none of the hidden folders marked with it for its own: it neither uses nor "
              "removes them. Make the file readable for you and start the program again.")
        .arg(QDir::toNativeSeparators(WriteAsideNotes::keyFile()), unreadableKeyReason);
}

// The folders of segment temporary files: NZB index and file position joined by "-".
int AppConfiguration::nzbIndexOfSegmentFolder(const QString &name)
{
    const int dash = name.indexOf(QLatin1Char('-'));
    if (dash < 1 || dash == name.size() - 1)
        return -1;
    for (int i = 0; i < name.size(); ++i) {
        if (i != dash && (name.at(i) < QLatin1Char('0') || name.at(i) > QLatin1Char('9')))
            return -1;
    }
    bool ok = false;
    const int index = name.leftRef(dash).toInt(&ok, 10);
    return ok ? index : -1;
}

// The NZB indexes of the segment folders the saved queue's NZBs own, wherever their Cache
// folder was; false when one is not known (a record that could not be read, a file whose
// segment folder is no segment folder's name).
bool AppConfiguration::segmentFolderIndexesOfSavedQueue(QSet<int> &indexes) const
{
    if (!nzbConfiguration.readEveryRecord())
        return false;
    for (const NzbFiles *nzb : nzbConfiguration.listNzbFiles) {
        for (const NzbFile *file : nzb->getFiles()) {
            if (file->mapSegments.isEmpty())
                continue;
            const QString folder = file->mapSegments.constBegin().value()->strTempFolder;
            const int index = nzbIndexOfSegmentFolder(folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1));
            if (index < 0)
                return false;
            indexes.insert(index);
        }
    }
    return true;
}

// The segment folders that no NZB of the saved queue owns can never be resumed: all of them
// when the queue is empty, those of an NZB removed from the list before the program was killed
// otherwise. Only the segment folders the program makes are removed (the Cache folder may be
// shared with anything else), and none while the owner of some is not known.
void AppConfiguration::cleanCacheFolder()
{
    if (cacheFolder.trimmed().isEmpty() || QDir::isRelativePath(cacheFolder))
        return;
    const QDir cache(cacheFolder);
    QSet<int> owned;
    if (!cache.exists() || !segmentFolderIndexesOfSavedQueue(owned))
        return;
    const QFileInfoList folders = cache.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &folder : folders) {
        const int index = nzbIndexOfSegmentFolder(folder.fileName());
        if (index >= 0 && !owned.contains(index))
            UtilsFilesFolders::removeFolder(QDir(folder.absoluteFilePath()));
    }
}
