// NZBs whose download folder refuses their files (a file in its way, a folder that cannot be
// made or written, a file system that refuses what its checks allow): each waits alone, its
// decoded-to-be files kept with their articles, while the other NZBs go on. It goes on once its
// folder can be written, or in a folder under another Download folder when nothing of it has
// been written yet. A download folder without room pauses every download instead, until it has
// room again.
#include "engine/DownloadNzbManager.h"

#include "QsLog/QsLog.h"
#include "config/AdditionFolderMark.h"
#include "config/AppConfiguration.h"
#include "config/FileNameLimit.h"
#include "config/FolderCheck.h"
#include "config/UtilsFilesFolders.h"
#include "config/WriteAsideNotes.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "platform/DiskSpace.h"
#include "platform/FolderIdentity.h"
#include "platform/writeaside/WriteAside.h"
#include "postprocess/InputView.h"
#include "postprocess/JobFileLedger.h"
#include "postprocess/Par2Backups.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <climits>

namespace {

QString downloadFolderOf(NzbFiles *nzb)
{
    QMutexLocker locker(&nzb->mutex);
    return nzb->strDownloadFolder;
}

// Removes the plain files of `folder` (no link, no folder) that a posted file asking for one of
// `fileNames` may have written there since `since`. A file system may keep a file's time in steps
// of two seconds: one written in the step of `since` counts too.
void removeFilesWrittenSince(const QString &folder, const QStringList &fileNames, const QDateTime &since)
{
    constexpr qint64 kTimeStepMs = 2000;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    QStringList names;
    for (const QFileInfo &file : files)
        names.append(file.fileName());
    const QStringList claimed = DecodedFileNames::namesClaimedFor(names, fileNames, FileNameLimit::maxBytes(folder));
    for (const QString &name : claimed) {
        const QFileInfo file(dir.filePath(name));
        if (file.lastModified().toMSecsSinceEpoch() >= since.toMSecsSinceEpoch() - kTimeStepMs)
            QFile::remove(file.absoluteFilePath());
    }
}

bool removeIfEmpty(const QString &folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
           && QDir().rmdir(folder);
}

// Only a folder of its own is ever removed: never an empty or relative path (the current
// folder), the root, the home folder or one of the configured folders themselves.
bool isOwnDownloadFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty() || QDir::isRelativePath(folder))
        return false;
    const AppConfiguration *config = AppConfiguration::getInstance();
    const QStringList forbidden = {QDir::rootPath(),      QDir::homePath(),           config->downloadFolder,
                                   config->cacheFolder, config->destinationFolder, AppConfiguration::getDataFolder()};
    for (const QString &other : forbidden) {
        if (!other.isEmpty() && QDir::cleanPath(other) == QDir::cleanPath(folder))
            return false;
    }
    return true;
}

// The folder there, its links followed.
FolderIdentity followedFolder(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return FolderIdentity::of(canonical.isEmpty() ? path : canonical);
}

// The download folder a lost addition made is not there. It is gone for good when the file
// system it was made on is the one its path leads to now (the nearest folder above it that is
// there, its links followed, lies on it): Untouched. Otherwise that file system is not mounted
// there now: a disk not mounted yet, with which the folder may come back (Unreachable); unless
// another file system is mounted where that one was, which it cannot come back through
// (Replaced). A folder the program did not make (none noted) is not waited for: nothing of the
// program's but its hidden folders went into it.
DownloadNzbManager::LostAdditionFolder placeOfFolderNotThere(const NzbConfiguration::AdditionNote &lost)
{
    using Place = DownloadNzbManager::LostAdditionFolder;
    if (lost.madeFolder.isEmpty())
        return Place::Untouched;
    QString above = QDir::cleanPath(QFileInfo(lost.downloadFolder).absolutePath());
    while (!QFileInfo(above).isDir()) {
        const QString parent = QFileInfo(above).path();
        if (parent == above)
            return Place::Untouched;
        above = parent;
    }
    if (lost.madeFolder.isOnFileSystemOf(followedFolder(above)))
        return Place::Untouched;
    const QString mountRoot = QDir::cleanPath(lost.madeMountRoot);
    const QString mountRootNow = QFileInfo(mountRoot).canonicalFilePath();
    const bool replaced = !lost.madeMountRoot.isEmpty() && !mountRootNow.isEmpty() && mountRootNow != QDir::rootPath()
                          && FolderIdentity::mountRootOf(mountRootNow) == mountRootNow
                          && !lost.madeFolder.isOnFileSystemOf(FolderIdentity::of(mountRootNow));
    return replaced ? Place::Replaced : Place::Unreachable;
}

// A download folder holds an NZB's files until its clean-up has moved them all and removed it.
bool downloadFolderHoldsFiles(const NzbFiles *nzb)
{
    return !nzb->bCleaned || QFileInfo::exists(nzb->strDownloadFolder);
}

} // namespace

// Something of the NZB may be in its folder: a file decoded, or the folder itself made.
bool DownloadNzbManager::hasWrittenFiles(NzbFiles *pNzbFiles, const QString &strFolder)
{
    if (QFileInfo(strFolder).isDir())
        return true;
    for (const NzbFile *file : pNzbFiles->getFiles()) {
        if (!file->bExcluded && file->isDecoded())
            return true;
    }
    return false;
}

// Its row names the folder and why: what stands in its way, else what the system said.
void DownloadNzbManager::holdForUnwritableFolder(NzbFile *pNzbFile, const QString &strPath, const QString &strReason)
{
    NzbFiles *nzb = pNzbFile->getNzbFiles();
    const QString folder = downloadFolderOf(nzb);
    const bool bNewlyWaiting = !hashFilesWaitingForFolder.contains(nzb);
    FolderWait &wait = hashFilesWaitingForFolder[nzb];
    if (!wait.files.contains(pNzbFile))
        wait.files.append(pNzbFile);
    if (!bNewlyWaiting)
        return;
    QString why = FolderCheck::whyNotUsable(folder);
    if (why.isEmpty())
        why = FolderCheck::notWritable(strPath, strReason);
    // A folder that takes a written probe but refused the file (a name it does not take, a file
    // too large for it) is tried again after a while; any other once it can be written.
    wait.notBefore = QDeadlineTimer(FolderCheck::whyNotWritable(folder).isEmpty() ? waits.refusedFolderRetryMs : 0);
    emit signalNzbWaitsForFolder(nzb, folder, why, !hasWrittenFiles(nzb, folder));
}

// A full disk (or a used-up quota) fails every file alike: every connection pauses, the NZB's row
// says which folder has no room, and the downloads go on by themselves once it has room again;
// unless the user had paused them, or they were paused for another write error already: the user
// resumes them then. A pause that comes again right after they went on (a quota that lets a probe
// in, not the file) waits a while before the next try, so that the same box does not come back
// every second.
void DownloadNzbManager::pauseForRoom(NzbFile *pNzbFile, const QString &strPath, const QString &strReason)
{
    NzbFiles *nzb = pNzbFile->getNzbFiles();
    const QString folder = downloadFolderOf(nzb);
    if (!bPausedAfterFileError) {
        bWaitingForRoom = !bUserPaused;
        const bool bCameBackAtOnce = sinceRoomResume.isValid() && sinceRoomResume.elapsed() < waits.refusedFolderRetryMs;
        roomNotBefore = QDeadlineTimer(bCameBackAtOnce ? waits.refusedFolderRetryMs : 0);
        pauseAfterWriteError(bWaitingForRoom ? tr("Cannot write the decoded file %1 (%2). Free some disk space: the "
                                                  "downloads go on by themselves once there is room in %3 again.")
                                                   .arg(strPath, strReason, folder)
                                             : tr("Cannot write the decoded file %1 (%2). Free some disk space or "
                                                  "check the Download folder, then resume the downloads.")
                                                   .arg(strPath, strReason));
    }
    if (listFilesNotWritten.contains(pNzbFile))
        return;
    listFilesNotWritten.append(pNzbFile);
    hashRoomNeeded[folder] = NzbFile::saturatingAdd(hashRoomNeeded.value(folder), pNzbFile->uiSize);
    emit signalNzbWaitsForRoom(nzb, folder, strReason, bWaitingForRoom);
}

// Room again: each folder takes a written probe and has the room its files need (where its
// volume can be read; a quota is seen only by the probe and by the files themselves).
bool DownloadNzbManager::hasRoomAgain() const
{
    for (auto it = hashRoomNeeded.cbegin(); it != hashRoomNeeded.cend(); ++it) {
        if (!FolderCheck::whyNotWritable(it.key()).isEmpty())
            return false;
        quint64 total = 0;
        quint64 available = 0;
        if (DiskSpace::query(it.key(), total, available) && available < it.value())
            return false;
    }
    return true;
}

void DownloadNzbManager::resumeIfRoomAgain()
{
    if (!bWaitingForRoom || !roomNotBefore.hasExpired() || !hasRoomAgain())
        return;
    pauseAllThreads(false);
    sinceRoomResume.start();
    emit signalDownloadsResumed();
}

bool DownloadNzbManager::isWaitingForFolder(NzbFiles *pNzbFiles) const
{
    return hashFilesWaitingForFolder.contains(pNzbFiles);
}

// Only for another Download folder than the one the NZB's folder lies in: in the same one, what
// stands in its folder's way is for the user to look at.
bool DownloadNzbManager::adoptUsableDownloadFolder(NzbFiles *pNzbFiles)
{
    const QString folder = downloadFolderOf(pNzbFiles);
    const QString root = QDir::cleanPath(QDir(strDownloadFolder).absolutePath());
    if (QDir::cleanPath(QFileInfo(folder).path()) == root || FolderCheck::whyNotWritable(folder).isEmpty()
        || hasWrittenFiles(pNzbFiles, folder) || !FolderCheck::whyNotWritable(root).isEmpty())
        return false;
    const QString moved = freeDownloadFolderFor(pNzbFiles);
    {
        QMutexLocker locker(&pNzbFiles->mutex);
        pNzbFiles->strDownloadFolder = moved;
    }
    foldersOfNzbChanged(pNzbFiles);
    return true;
}

void DownloadNzbManager::retryNzbsWaitingForFolder()
{
    resumeIfRoomAgain();
    for (auto it = hashFilesWaitingForFolder.begin(); it != hashFilesWaitingForFolder.end();) {
        NzbFiles *nzb = it.key();
        if (nzb->bDeleted) {
            it = hashFilesWaitingForFolder.erase(it);
            continue;
        }
        const bool moved = adoptUsableDownloadFolder(nzb);
        const QString folder = downloadFolderOf(nzb);
        if (!moved && (!it->notBefore.hasExpired() || !FolderCheck::whyNotWritable(folder).isEmpty())) {
            ++it;
            continue;
        }
        {
            QMutexLocker locker(&mutexFilesToDecode);
            for (NzbFile *file : qAsConst(it->files)) {
                if (!file->bExcluded && !file->isDecoded() && !listFilesToDecode.contains(file))
                    listFilesToDecode.append(file);
            }
        }
        it = hashFilesWaitingForFolder.erase(it);
        emit signalNzbWaitsForFolder(nzb, folder, QString(), false);
    }
}

QList<const NzbFiles *> DownloadNzbManager::knownNzbs() const
{
    QList<const NzbFiles *> known;
    QSet<const NzbFiles *> seen;
    for (const QList<NzbFiles *> &list :
         {listNzbFiles, listDeletedNzbFiles, AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles}) {
        for (const NzbFiles *nzb : list) {
            if (!seen.contains(nzb)) {
                seen.insert(nzb);
                known.append(nzb);
            }
        }
    }
    return known;
}

QString DownloadNzbManager::whyInsideDownloadFolder(const QString &strFolder, const NzbFiles *pAlso)
{
    followKnownNzbs();
    // A link on the way to a download folder may lead elsewhere since it was last read.
    folderIndex.readFoldersAboveAgain();
    QList<const NzbFiles *> nzbs = folderIndex.downloadFoldersHolding(strFolder);
    if (pAlso && !nzbs.contains(pAlso) && FolderCheck::holds(pAlso->strDownloadFolder, strFolder))
        nzbs.append(pAlso);
    for (const NzbFiles *nzb : qAsConst(nzbs)) {
        if (downloadFolderHoldsFiles(nzb))
            return tr("%1 is within %2, the download folder of NZB %3, which is removed once that NZB has ended")
                .arg(QDir::toNativeSeparators(strFolder), QDir::toNativeSeparators(nzb->strDownloadFolder),
                     nzb->strName);
    }
    return QString();
}

QString DownloadNzbManager::whyFolderNotUsable(const QString &strFolder)
{
    const QString why = FolderCheck::whyNotWritable(strFolder);
    return why.isEmpty() ? whyInsideDownloadFolder(strFolder) : why;
}

void DownloadNzbManager::foldersOfNzbChanged(const NzbFiles *pNzbFiles)
{
    followKnownNzbs();
    folderIndex.retake(pNzbFiles);
}

QStringList DownloadNzbManager::foldersKeptBesides(const NzbFiles *pOwner) const
{
    QStringList kept;
    for (const NzbFiles *nzb : knownNzbs()) {
        if (nzb == pOwner)
            continue;
        kept.append(nzb->getDestination());
        if (!nzb->bDeleted || nzb->bCleaned)
            kept.append(nzb->strDownloadFolder);
    }
    return kept;
}

void DownloadNzbManager::removeFolderOfRemovedNzb(const NzbFiles *pNzbFiles)
{
    removeFoldersOfRemovedNzbs({pNzbFiles});
}

// What foldersKeptBesides keeps, or its own destination, looked up in the index of the folders
// of every known NZB.
bool DownloadNzbManager::holdsKeptFolder(const QString &folder, const NzbFiles *pOwner)
{
    if (folderIndex.holdsAnyDestination(folder))
        return true;
    const QList<const NzbFiles *> inside = folderIndex.downloadFoldersWithin(folder);
    return std::any_of(inside.cbegin(), inside.cend(), [pOwner](const NzbFiles *nzb) {
        return nzb != pOwner && (!nzb->bDeleted || nzb->bCleaned);
    });
}

// A removal of removed NZBs' download folders: what it works from, taken in the window's thread as
// the NZBs had it when it was asked, and what it came to so far, read there once it has ended or
// was cut short. Its work runs in the thread that works on download folders (NzbInputViews), file
// after file: thousands of them on a disk that may stall.
struct DownloadNzbManager::FolderRemoval
{
    struct Folder
    {
        const NzbFiles *nzb = nullptr;
        QString name;
        QString folder;
        QString destination;
        bool own = false;        // no folder of the settings, nor the root or the home folder
        bool filesKnown = false; // the NZB knows the files it wrote there (the earlier versions' did not)
        QMap<QString, QString> written;
    };
    // What became of a folder looked at: whether it was gone through to the end, and what it keeps
    // that the program did not download.
    struct Cleared
    {
        bool whole = true;
        QStringList others;
    };

    void run();
    Cleared clear(const Folder &removed, NzbFolderIndex &kept) const;
    Cleared removeFilesOf(const Folder &removed) const;

    QList<Folder> folders;
    // What no removed NZB's folder is removed with, as the known NZBs had it (keptFolders()).
    QHash<const NzbFiles *, NzbFolderIndex::Folders> keptFolders;
    std::atomic<bool> stop{false};
    mutable QMutex mutex;
    QList<Cleared> cleared; // mutex: one for each folder looked at, in order
};

void DownloadNzbManager::FolderRemoval::run()
{
    // A link on the way to a kept folder may have been pointed into a removed NZB's folder: each
    // is read through its links as it is now.
    NzbFolderIndex kept(keptFolders);
    for (const Folder &removed : qAsConst(folders)) {
        if (stop)
            return;
        const Cleared outcome = clear(removed, kept);
        QMutexLocker locker(&mutex);
        cleared.append(outcome);
    }
}

DownloadNzbManager::FolderRemoval::Cleared DownloadNzbManager::FolderRemoval::clear(const Folder &removed,
                                                                                    NzbFolderIndex &kept) const
{
    const QString &folder = removed.folder;
    // What its steps left written aside in its destination (a move, a join or an extraction
    // cut short) is no file of the user's.
    if (!folder.isEmpty())
        WriteAsideNotes::removeWrittenAside(removed.destination, folder);
    if (!removed.own || kept.holdsAnyDestination(folder) || !kept.downloadFoldersWithin(folder).isEmpty())
        return {};
    // Nor what they left in the download folder (par2's note too, a view), which would keep it.
    WriteAside::removeAll(folder, folder);
    InputView::removeFrom(folder, folder);
    return removeFilesOf(removed);
}

// The files the NZB wrote into its download folder go, and the folder with them; a file of the
// user's stays where it is, and so does the folder. An NZB an earlier version began that knows
// none of its files takes its folder whole, as that version did. Cut short, the folder stays with
// what is left of the NZB's files, and its ledger.
DownloadNzbManager::FolderRemoval::Cleared DownloadNzbManager::FolderRemoval::removeFilesOf(const Folder &removed) const
{
    const QString &folder = removed.folder;
    JobFileLedger ledger(folder, folder);
    if (!removed.filesKnown && !ledger.exists()) {
        UtilsFilesFolders::removeFolder(QDir(folder));
        return {};
    }
    ledger.takeOverEarlierVersionFiles(removed.written);
    Cleared outcome;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (stop) {
            outcome.whole = false;
            return outcome;
        }
        if (entry.isDir() && !entry.isSymLink()) {
            if (!entry.fileName().startsWith(QLatin1String(WriteAside::kFolderPrefix)) && !QDir().rmdir(entry.filePath()))
                outcome.others.append(entry.filePath());
        } else if (InputView::isJobFile(entry.filePath(), folder, removed.written)) {
            QFile::remove(entry.filePath());
        } else {
            outcome.others.append(entry.filePath());
        }
    }
    if (stop) {
        outcome.whole = false;
        return outcome;
    }
    JobFileLedger::removeFrom(folder, folder);
    if (outcome.others.isEmpty())
        UtilsFilesFolders::removeFolder(QDir(folder));
    return outcome;
}

// What no removed NZB's download folder is removed with, as the known NZBs have it now: every
// destination, and the download folder of each NZB that holds its files there
// (foldersKeptBesides).
QHash<const NzbFiles *, NzbFolderIndex::Folders> DownloadNzbManager::keptFolders() const
{
    QHash<const NzbFiles *, NzbFolderIndex::Folders> kept;
    for (const NzbFiles *nzb : knownNzbs()) {
        const bool holdsItsFiles = !nzb->bDeleted || nzb->bCleaned;
        kept.insert(nzb, {holdsItsFiles ? nzb->strDownloadFolder : QString(), nzb->getDestination()});
    }
    return kept;
}

// Only what the NZBs are and the known NZBs' folders are taken here: every file and every link is
// read in the thread that works on download folders, after what was asked of it before.
void DownloadNzbManager::removeFoldersOfRemovedNzbs(const QList<const NzbFiles *> &removed)
{
    if (removed.isEmpty())
        return;
    auto removal = std::make_shared<FolderRemoval>();
    for (const NzbFiles *pNzbFiles : removed) {
        FolderRemoval::Folder folder;
        folder.nzb = pNzbFiles;
        folder.name = pNzbFiles->strName;
        folder.folder = pNzbFiles->strDownloadFolder;
        folder.destination = pNzbFiles->getDestination();
        folder.own = isOwnDownloadFolder(folder.folder);
        {
            QMutexLocker locker(&pNzbFiles->mutex);
            // Where its ledger alone tells its files, none is taken by its name.
            if (!pNzbFiles->bFilesNotedInLedger)
                folder.written = pNzbFiles->mapFilesWritten;
            folder.filesKnown = pNzbFiles->isFilesWrittenKnownLocked();
        }
        removal->folders.append(folder);
    }
    removal->keptFolders = keptFolders();
    listFolderRemovals.append(removal);
    inputViews.runAfter([removal] { removal->run(); }, [this, removal] { folderRemovalEnded(removal); });
}

bool DownloadNzbManager::waitForFolderRemovals(int msecs)
{
    const QDeadlineTimer deadline = msecs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(msecs);
    while (!listFolderRemovals.isEmpty()) {
        if (!inputViews.waitForDone(int(qMin<qint64>(deadline.remainingTime(), INT_MAX))))
            return false;
        // Their answers wait in this thread's queue.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (!listFolderRemovals.isEmpty() && deadline.hasExpired())
            return false;
    }
    return true;
}

void DownloadNzbManager::folderRemovalEnded(const std::shared_ptr<FolderRemoval> &removal)
{
    if (listFolderRemovals.removeOne(removal))
        tellFolderRemoval(*removal, false);
}

void DownloadNzbManager::stopFolderRemovals()
{
    const QList<std::shared_ptr<FolderRemoval>> removals = listFolderRemovals;
    listFolderRemovals.clear();
    for (const std::shared_ptr<FolderRemoval> &removal : removals) {
        // One the shutdown halted is asked again by the exit, which tells it.
        const bool bHalted = removal->stop.exchange(true);
        tellFolderRemoval(*removal, !bHalted);
    }
}

void DownloadNzbManager::haltFolderRemovals()
{
    for (const std::shared_ptr<FolderRemoval> &removal : qAsConst(listFolderRemovals))
        removal->stop = true;
}

// What each folder gone through keeps of the user's; where the exit cut the removal short, each
// folder not gone through to the end.
void DownloadNzbManager::tellFolderRemoval(const FolderRemoval &removal, bool bCutShort)
{
    QList<FolderRemoval::Cleared> cleared;
    {
        QMutexLocker locker(&removal.mutex);
        cleared = removal.cleared;
    }
    for (int i = 0; i < removal.folders.size(); ++i) {
        const FolderRemoval::Folder &removed = removal.folders.at(i);
        if (i < cleared.size() && cleared.at(i).whole) {
            tellFolderStaying(removed.nzb, removed.name, removed.folder, cleared.at(i).others);
        } else if (bCutShort) {
            QLOG_INFO() << tr("NZB %1 was removed: the program ended before it had cleared its download folder %2: "
                              "what it downloaded there and had not removed yet stays")
                               .arg(removed.name, QDir::toNativeSeparators(removed.folder));
        }
    }
}

// The log says once that the folder stays, and with what.
void DownloadNzbManager::tellFolderStaying(const NzbFiles *pNzbFiles, const QString &strName, const QString &strFolder,
                                           const QStringList &listOthers)
{
    if (listOthers.isEmpty() || setRemovedFoldersToldStaying.contains(pNzbFiles))
        return;
    setRemovedFoldersToldStaying.insert(pNzbFiles);
    QStringList shown;
    for (const QString &path : listOthers)
        shown.append(QDir::toNativeSeparators(path));
    QLOG_INFO() << tr("NZB %1 was removed: its download folder %2 stays, with what the program did not download: %3")
                       .arg(strName, QDir::toNativeSeparators(strFolder), shown.join(QStringLiteral(", ")));
}

DownloadNzbManager::LostAdditionFolder
DownloadNzbManager::removeFolderOfLostAddition(const NzbConfiguration::AdditionNote &lost)
{
    const QString folder = lost.downloadFolder;
    if (!isOwnDownloadFolder(folder))
        return LostAdditionFolder::Untouched;
    if (!QFileInfo(folder).isDir())
        return placeOfFolderNotThere(lost);
    followKnownNzbs();
    if (holdsKeptFolder(folder, nullptr) || !folderIndex.downloadFoldersHolding(folder).isEmpty())
        return LostAdditionFolder::Untouched;
    // Told before anything of the program's goes from it. Where no moment of birth tells it from
    // a folder made anew at its path, the program's mark in it does.
    const FolderIdentity::Match match = lost.madeFolder.compare(FolderIdentity::of(folder));
    const bool madeByIt = match == FolderIdentity::Match::Same
                          || (match == FolderIdentity::Match::SameInode && AdditionFolderMark::isIn(folder, lost.id));
    WriteAside::removeAll(folder, folder);
    InputView::removeFrom(folder, folder);
    JobFileLedger::removeFrom(folder, folder);
    if (!lost.fileNamesNoted.isValid()) {
        AdditionFolderMark::remove(folder, lost.id);
        return removeIfEmpty(folder) ? LostAdditionFolder::Cleared : LostAdditionFolder::NamesNotNoted;
    }
    if (madeByIt) {
        removeFilesWrittenSince(folder, lost.fileNames, lost.fileNamesNoted);
        AdditionFolderMark::remove(folder, lost.id);
        return removeIfEmpty(folder) ? LostAdditionFolder::Cleared : LostAdditionFolder::FilesStay;
    }
    AdditionFolderMark::remove(folder, lost.id);
    // Stopped as it made the folder, before it could note it (or, where no moment of birth tells
    // the folder, once it had removed its mark and before the folder), the program left it empty in
    // the Download folder: an empty folder there goes, as it went with earlier versions.
    const bool inDownloadFolder =
        QDir::cleanPath(QFileInfo(folder).path()) == QDir::cleanPath(QDir(strDownloadFolder).absolutePath());
    const bool mayBeItsOwn = lost.madeFolder.isEmpty() || match == FolderIdentity::Match::SameInode;
    if (mayBeItsOwn && inDownloadFolder && removeIfEmpty(folder))
        return LostAdditionFolder::Cleared;
    return LostAdditionFolder::NotItsFolder;
}

// Only the folder's first making is noted: one that was there already (a user's, a disk's) is
// not the program's.
void DownloadNzbManager::makeDownloadFolder(const NzbFiles *pNzbFiles, const QString &strFolder)
{
    if (strFolder.isEmpty() || QFileInfo::exists(strFolder))
        return;
    const FolderIdentity made = FolderIdentity::make(strFolder);
    if (!made.isEmpty())
        NzbConfiguration::noteFolderMade(pNzbFiles->strAdditionId, strFolder, made);
}

namespace {

QString earlierPartialFolder(const QString &folder, const QString &key)
{
    return folder + QLatin1Char('/') + WriteAside::path(WriteAside::earlierPartialFolderName(WriteAside::path(key)));
}

// The folders of an earlier version's unrar: one per archive of the download folder (its key was
// the archive's path), beside each file it extracted, in the destination and below.
QStringList earlierExtractingFolders(const QString &downloadFolder, const QString &destination)
{
    QSet<QString> names;
    for (const QFileInfo &file : QDir(downloadFolder).entryInfoList(QDir::Files | QDir::Hidden))
        names.insert(WriteAside::path(WriteAside::earlierExtractingFolderName(WriteAside::path(file.absoluteFilePath()))));
    QStringList found;
    if (names.isEmpty() || destination.isEmpty())
        return found;
    QDirIterator folders(destination, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString path = folders.next();
        if (names.contains(folders.fileName()))
            found.append(path);
    }
    return found;
}

} // namespace

void DownloadNzbManager::clearEarlierWriteAside(const QList<NzbFiles *> &saved)
{
    if (WriteAsideNotes::earlierVersionsCleared())
        return;
    for (const NzbFiles *nzb : saved) {
        const QString folder = nzb->strDownloadFolder;
        const QString destination = nzb->getDestination();
        if (folder.isEmpty())
            continue;
        const QString earlier = earlierPartialFolder(folder, folder);
        Par2Backups::adoptEarlierNote(folder, earlier);
        QStringList folders{earlier};
        if (!destination.isEmpty())
            folders << earlierPartialFolder(destination, folder) << earlierExtractingFolders(folder, destination);
        for (const QString &path : qAsConst(folders))
            WriteAside::removeEarlierFolder(WriteAside::path(path));
    }
    WriteAsideNotes::noteEarlierVersionsCleared();
}
