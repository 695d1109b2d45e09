#include "postprocess/ThreadClean.h"

#include "config/AppConfiguration.h"
#include "config/FileErrorText.h"
#include "config/FileNameLimit.h"
#include "config/FolderCheck.h"
#include "config/UtilsFilesFolders.h"
#include "config/WriteAsideNotes.h"
#include "postprocess/FileMove.h"
#include "postprocess/InputView.h"
#include "postprocess/JobFileLedger.h"
#include "model/NzbFiles.h"
#include "platform/writeaside/WriteAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr unsigned long kPauseAfterFileMs = 1;

// A path exists when something is there, a dangling symbolic link included.
bool pathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QStringList filePaths(const QString& folder)
{
    QStringList paths;
    if (folder.isEmpty()) // an empty path would list the current folder
        return paths;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files)
        paths.append(file.absoluteFilePath());
    return paths;
}

// Makes the folder with the parents it lacks; `firstMade` becomes the outermost folder made.
bool makeFolder(const QString& folder, QString& firstMade)
{
    const QDir dir(folder);
    if (dir.exists())
        return true;
    QString missing = dir.absolutePath();
    while (!QFileInfo::exists(QFileInfo(missing).path()) && QFileInfo(missing).path() != missing)
        missing = QFileInfo(missing).path();
    if (!QDir().mkpath(dir.absolutePath()))
        return false;
    firstMade = missing;
    return true;
}

// Removes the folders the clean-up made for the destination (from `folder` up to `firstMade`)
// while nothing is in them: nothing of the NZB's reached them.
void removeFoldersMadeForNothing(const QString& folder, const QString& firstMade)
{
    if (firstMade.isEmpty())
        return;
    QString path = QDir(folder).absolutePath();
    while (QDir().rmdir(path) && path != firstMade && path.startsWith(firstMade + QLatin1Char('/')))
        path = QFileInfo(path).path();
}

} // namespace

ThreadClean::ThreadClean(QObject* parent)
    : QThread(parent)
    , m_autoDeletePatterns(AppConfiguration::getInstance()->autoDeleteFilesExtension)
{
}

void ThreadClean::setAutoDeletePatterns(const QString& patterns)
{
    QMutexLocker locker(&m_mutex);
    m_autoDeletePatterns = patterns;
}

void ThreadClean::setFoldersKept(const QStringList& folders)
{
    QMutexLocker locker(&m_mutex);
    m_foldersKept = folders;
}

bool ThreadClean::isDestinationCreated() const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.destinationCreated;
}

QStringList ThreadClean::getFilesNotMoved() const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.notMoved;
}

QStringList ThreadClean::getFilesRenamed() const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.renamed;
}

QStringList ThreadClean::getFilesAlreadyThere() const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.alreadyThere;
}

QStringList ThreadClean::getFilesOfOthers() const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.others;
}

QStringList ThreadClean::getFilesGone() const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.gone;
}

bool ThreadClean::isDownloadFolderGone() const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.downloadFolderGone;
}

QString ThreadClean::getReasonNotMoved(const QString& path) const
{
    QMutexLocker locker(&m_mutex);
    return m_outcome.reasons.value(path);
}

bool ThreadClean::hasFilesLeftBehind() const
{
    QMutexLocker locker(&m_mutex);
    return !m_outcome.notMoved.isEmpty();
}

QString ThreadClean::distinctName(const QString& fileName, int number)
{
    const QString tag = QStringLiteral(" (%1)").arg(number);
    const int lastDot = fileName.lastIndexOf(QLatin1Char('.'));
    if (lastDot <= 0 || lastDot == fileName.size() - 1)
        return fileName + tag;
    return fileName.left(lastDot) + tag + fileName.mid(lastDot);
}

QString ThreadClean::distinctName(const QString& fileName, int number, int maxBytes)
{
    if (number == 0)
        return FileNameLimit::fit(fileName, maxBytes);
    const int tagBytes = FileNameLimit::bytesOf(QStringLiteral(" (%1)").arg(number));
    return distinctName(FileNameLimit::fit(fileName, maxBytes - tagBytes), number);
}

QString ThreadClean::nameBeforeNumber(const QString& fileName)
{
    static const QRegularExpression numbered(QStringLiteral("^(.+?) ?\\(\\d+\\)(\\.[^.]+)?$"));
    const QRegularExpressionMatch match = numbered.match(fileName);
    return match.hasMatch() ? match.captured(1) + match.captured(2) : QString();
}

bool ThreadClean::matchesAny(const QString& fileName, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        if (pattern.isEmpty())
            continue;
        const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
        if (wildcard.match(fileName).hasMatch())
            return true;
    }
    return false;
}

ThreadClean::Work ThreadClean::takeWork() const
{
    Work work;
    {
        QMutexLocker locker(&m_mutex);
        work.deletePatterns = m_autoDeletePatterns.split(QLatin1Char(';'));
        work.foldersKept = m_foldersKept;
    }
    QMutexLocker locker(&pNzbFiles->mutex);
    work.destination = pNzbFiles->strDestination;
    work.downloadFolder = pNzbFiles->strDownloadFolder;
    work.filesGone = pNzbFiles->listFilesGone;
    work.inputsConsumed = pNzbFiles->listInputsConsumed;
    work.outputsRenamed = pNzbFiles->listOutputsRenamed;
    work.filesDecodedHere = pNzbFiles->iFilesDecodedHere > 0;
    work.filesWritten = pNzbFiles->mapFilesWritten;
    work.filesWrittenKnown = pNzbFiles->isFilesWrittenKnownLocked();
    work.filesNotedInLedger = pNzbFiles->bFilesNotedInLedger;
    // After a repair that failed nothing is deleted: a repair by hand may need any of it.
    if (pNzbFiles->bKeepFilesForRepair)
        work.deletePatterns.clear();
    // par2's backups went when their set verified; a ".1" file here is a posted one (a manual
    // page), or the backup of a set that failed, kept for a repair by hand.
    if (pNzbFiles->bPostProcessingSucceeded && !pNzbFiles->bKeepPar2Files)
        work.deletePatterns.append(QStringLiteral("*.par2"));
    return work;
}

void ThreadClean::run()
{
    if (pNzbFiles) {
        Outcome outcome;
        cleanFolder(takeWork(), outcome);
        publish(outcome);
    }
    emit signalCleanDone(pNzbFiles);
}

void ThreadClean::cleanFolder(const Work& given, Outcome& outcome)
{
    Work work = given;
    // What the NZB's steps stopped midway left written aside (a decoding, par2's note): no file
    // of the download. The NZB's key is its download folder. Its files that stood in a view come
    // back; one that cannot stays there, and keeps the download folder.
    if (!work.downloadFolder.isEmpty()) {
        WriteAside::removeAll(work.downloadFolder, work.downloadFolder);
        followMovedBack(work, InputView::removeFrom(work.downloadFolder, work.downloadFolder), outcome);
    }
    QString firstMade;
    if (work.destination.isEmpty() || !makeFolder(work.destination, firstMade)) {
        outcome.destinationCreated = false;
        for (const QString& path : filePaths(work.downloadFolder)) {
            if (isNzbFile(work, path))
                outcome.leave(path, tr("the destination folder could not be created"));
        }
        return;
    }
    outcome.renamed = outputsRenamedKept(work);
    if (!work.downloadFolder.isEmpty()) {
        // The ledger of the NZB's files stays until the NZB's end is recorded (and while what could
        // not come back stands in a view): a start after a stop before that cleans up again, and
        // knows the NZB's files by it, never by their names.
        moveFiles(work, outcome);
        // What the NZB's steps stopped midway left written aside in the destination (a move, a
        // join, an extraction), whatever became of the download folder. The NZB's key is its
        // download folder.
        WriteAsideNotes::removeWrittenAside(QFileInfo(work.destination).canonicalFilePath(), work.downloadFolder);
    }
    removeFoldersMadeForNothing(work.destination, firstMade);
}

void ThreadClean::moveFiles(const Work& work, Outcome& outcome)
{
    const QDir download(work.downloadFolder);
    if (!download.exists()) {
        // The decoders wrote into it: it was deleted (or its drive is gone) before the end.
        outcome.downloadFolderGone = work.filesDecodedHere;
        return;
    }
    for (const QString &name : work.filesGone) {
        if (!QFileInfo::exists(download.filePath(name)))
            outcome.gone.append(name);
    }
    const QString& key = work.downloadFolder;
    const QString downloadPath = QFileInfo(work.downloadFolder).canonicalFilePath();
    const QString destinationPath = QFileInfo(work.destination).canonicalFilePath();
    JobFileLedger ledger(work.downloadFolder, key);
    if (!work.filesNotedInLedger)
        ledger.takeOverEarlierVersionFiles(work.filesWritten);
    ledger.adoptRepairsStoppedMidway(work.filesWritten);
    const QSet<QString> consumed = removeInputsConsumed(work, downloadPath, destinationPath, outcome);
    if (downloadPath == destinationPath)
        return; // the files are where they belong already
    if (work.filesWrittenKnown && work.filesNotedInLedger && !ledger.exists()) {
        // The note of the NZB's files is gone (with its folder, or removed by hand): no file there
        // is known as the NZB's, and none is taken for it by its name.
        for (const QString& path : filePaths(work.downloadFolder))
            outcome.leave(path, tr("the program has no note of the files it wrote into this folder, and cannot tell "
                                   "them from others"));
        return;
    }

    QStringList paths;
    for (const QString& path : filePaths(work.downloadFolder)) {
        if (!isNzbFile(work, path))
            outcome.others.append(path); // the user's: it stays where the user put it
        else if (!consumed.contains(QDir::cleanPath(path)))
            paths.append(path); // one consumed that could not be deleted stays, with its reason
    }
    // The names the files take in the destination (those the NZB gives them), which the NZB's
    // hidden folder there keeps off.
    QStringList names;
    for (const QString& path : paths)
        names.append(nameGiven(work, path));
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        const QString& name = names.at(i);
        const QString reason = matchesAny(name, work.deletePatterns)
                                   ? removeFile(path)
                                   : moveFile(path, destinationPath + QLatin1Char('/') + name, key, names, outcome);
        if (!reason.isEmpty())
            outcome.leave(path, reason);
        msleep(kPauseAfterFileMs);
    }
    // The download folder goes only when nothing is left in it that the user may want, and
    // never when the destination, or what another NZB keeps, lies inside it.
    if (work.filesWrittenKnown)
        outcome.others += foldersOfOthers(work.downloadFolder);
    if (outcome.notMoved.isEmpty() && outcome.others.isEmpty() && !FolderCheck::holdsAny(downloadPath, work.foldersKept + QStringList{destinationPath})) {
        JobFileLedger::removeFrom(work.downloadFolder, key); // a hidden folder keeps the folder
        UtilsFilesFolders::removeFolder(download);
    }
}

// The NZB's files that came back from a view under another name are known under it; those that
// could not come back stay where they are, said why.
void ThreadClean::followMovedBack(Work& work, const InputView::MovedBack& back, Outcome& outcome)
{
    InputView::followRenames(work.filesWritten, back);
    const QString folder = work.downloadFolder + QLatin1Char('/');
    for (auto it = back.renamed.cbegin(); it != back.renamed.cend(); ++it) {
        const int consumed = work.inputsConsumed.indexOf(folder + it.key());
        if (consumed >= 0)
            work.inputsConsumed[consumed] = folder + it.value();
    }
    const QString why = back.error == EEXIST ? tr("every name it may take in the download folder is taken")
                                             : FileErrorText::reason(back.error);
    for (const QString& path : back.stranded)
        outcome.leave(path, tr("it could not come back from the program's hidden folder into the download folder (%1)").arg(why));
}

// The program writes no folder into a download folder but its hidden ones: any other that holds
// something is the user's (an empty one takes nothing with it).
QStringList ThreadClean::foldersOfOthers(const QString& folder)
{
    QStringList others;
    const QFileInfoList folders =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : folders) {
        const bool empty = QDir(entry.absoluteFilePath())
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                               .isEmpty();
        if (!empty && !entry.fileName().startsWith(QLatin1String(WriteAside::kFolderPrefix)))
            others.append(entry.absoluteFilePath());
    }
    return others;
}

// The very file the program wrote for the NZB, by its ledger (par2's copy of a file it was
// repairing when the program was stopped among them).
bool ThreadClean::isNzbFile(const Work& work, const QString& path)
{
    return !work.filesWrittenKnown || InputView::isJobFile(path, work.downloadFolder, namesWithoutLedger(work));
}

QMap<QString, QString> ThreadClean::namesWithoutLedger(const Work& work)
{
    return work.filesNotedInLedger ? QMap<QString, QString>() : work.filesWritten;
}

// By the record, else (a file that came back from a view beside a file put at its name, after a
// stop that kept the record from saying so) by the ledger.
QString ThreadClean::nameGiven(const Work& work, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const auto noted = work.filesWritten.constFind(name);
    if (noted != work.filesWritten.constEnd() || !work.filesWrittenKnown)
        return noted != work.filesWritten.constEnd() ? *noted : name;
    const QString given = InputView::givenByLedger(JobFileLedger(work.downloadFolder, work.downloadFolder), path);
    return given.isEmpty() ? name : given;
}

QStringList ThreadClean::outputsRenamedKept(const Work& work)
{
    QSet<QString> consumed;
    for (const QString& path : work.inputsConsumed)
        consumed.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList kept;
    for (const QString& path : work.outputsRenamed) {
        const QFileInfo output(path);
        const QString canonical = output.canonicalFilePath();
        if (canonical.isEmpty() || consumed.contains(QDir::cleanPath(output.absoluteFilePath())) || kept.contains(canonical))
            continue;
        kept.append(canonical);
    }
    return kept;
}

QSet<QString> ThreadClean::removeInputsConsumed(const Work& work, const QString& downloadPath,
                                                const QString& destinationPath, Outcome& outcome)
{
    QSet<QString> consumed;
    for (const QString& path : work.inputsConsumed) {
        const QFileInfo input(path);
        const QString folder = QFileInfo(input.absolutePath()).canonicalFilePath();
        if (folder.isEmpty() || (folder != downloadPath && folder != destinationPath))
            continue;
        const QString cleanPath = QDir::cleanPath(input.absoluteFilePath());
        // In the download folder, only the very file the NZB wrote: one put at its name since (a
        // clean-up stopped after it had removed it) is another.
        if (folder == downloadPath && !isNzbFile(work, cleanPath))
            continue;
        consumed.insert(cleanPath);
        const QString reason = removeFile(cleanPath);
        if (!reason.isEmpty() && folder == downloadPath)
            outcome.leave(cleanPath, reason);
        msleep(kPauseAfterFileMs);
    }
    return consumed;
}

QString ThreadClean::moveFile(const QString& source, const QString& destination, const QString& jobKey,
                              const QStringList& placed, Outcome& outcome)
{
    const QFileInfo target(destination);
    const int maxBytes = FileNameLimit::maxBytes(target.absolutePath());
    for (int number = 0; number < kMaxDistinctNames; ++number) {
        const QString name = distinctName(target.fileName(), number, maxBytes);
        const QString candidate = target.absolutePath() + QLatin1Char('/') + name;
        if (pathTaken(candidate)) {
            // The file itself, put there by a move that was stopped before it could remove the
            // source, or by the same NZB downloaded before: it is kept once.
            if (WriteAside::sameContent(source, candidate) && ::unlink(QFile::encodeName(source).constData()) == 0) {
                if (name != target.fileName())
                    outcome.renamed.append(candidate);
                else
                    outcome.alreadyThere.append(candidate);
                return QString();
            }
            continue;
        }
        // A name taken in the meantime is never replaced: the next one is tried. Any other
        // failure ends here, with the file whole where it was.
        QString reason;
        switch (FileMove::move(source, candidate, jobKey, &reason, placed)) {
        case FileMove::Result::Moved:
            if (name != target.fileName())
                outcome.renamed.append(candidate);
            return QString();
        case FileMove::Result::NameTaken:
            continue;
        case FileMove::Result::Failed:
            return reason;
        }
    }
    return tr("every name it could take in the destination is taken");
}

// Empty when the file is gone; otherwise why it stays.
QString ThreadClean::removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return QString();
    return FileErrorText::reason(errno);
}

void ThreadClean::Outcome::leave(const QString& path, const QString& reason)
{
    notMoved.append(path);
    reasons.insert(path, reason);
}

void ThreadClean::publish(const Outcome& outcome)
{
    QMutexLocker locker(&m_mutex);
    m_outcome = outcome;
}
