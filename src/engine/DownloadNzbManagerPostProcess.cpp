// Completion of an NZB and its post-processing stages: every PAR2 set (with more recovery
// volumes fetched when par2 asks for them), then extraction, then joining when no extraction was
// done, then signalNzbFinished. One NZB is post-processed at a time: the head of
// listNzbToProcess, started by the one-second tick or at once when the queue is idle, stays
// running through all its stages.
//
// A set posted without its PAR2 index file is verified through one of its recovery volumes. RAR
// archives that a join put back together (an archive cut into ".001" pieces) are extracted last.
//
// What a stage uses up (the pieces of a split set joined, the volumes of a RAR set extracted) is
// not deleted by the stage: the NZB notes it, and its clean-up deletes it once the NZB's record
// says the clean-up is under way. A stop in the middle of those deletions is so followed by a
// start that finishes them; a stop before leaves every input in place for the stages to run again.
// What a stage writes under a free name, as a different file had its name in the destination, is
// noted the same way, for the clean-up to tell; a stage run again after a stop finds it again.
//
// Whether an NZB ends "successfully downloaded" is its post-processing-succeeded flag: set at
// each completion, and only ever cleared by a stage that failed (a later stage that succeeds
// does not hide an earlier failure). An NZB without PAR2 files succeeds only when every file it
// downloaded is complete; with PAR2 files, the verification or repair decides. While files are
// incomplete and no repair made them whole, every volume and piece is kept and nothing is joined.
#include "engine/DownloadNzbManager.h"

#include "QsLog/QsLog.h"
#include "config/FileErrorText.h"
#include "engine/NzbToProcess.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"
#include "postprocess/JobFileLedger.h"
#include "postprocess/Par2Backups.h"
#include "postprocess/Par2Sets.h"
#include "postprocess/RarSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>

namespace {

constexpr int kPar2ExitNeedsMoreBlocks = 2;
constexpr qint64 kMebibyte = 1024 * 1024;

bool isPendingSegment(const NzbSegment *segment)
{
    return !segment->bDownloaded && !segment->bDownloading && !segment->bMissing;
}

QFileInfoList folderFiles(const QString &folder)
{
    if (folder.isEmpty()) // QDir("") is the current folder
        return {};
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
}

QStringList fileNames(const QList<QFileInfo> &files)
{
    QStringList names;
    names.reserve(files.size());
    for (const QFileInfo &file : files)
        names.append(file.fileName());
    return names;
}

// A size in MiB with one decimal. Room needed is rounded up and room free down: a repair that
// needs a few bytes more than the room left never reads as needing what is free.
QString mebibytes(qint64 bytes, bool roundUp)
{
    const qint64 tenths = (bytes * 10 + (roundUp ? kMebibyte - 1 : 0)) / kMebibyte;
    return QString::number(double(tenths) / 10, 'f', 1);
}

void setSucceeded(NzbFiles *nzb, bool succeeded)
{
    QMutexLocker locker(&nzb->mutex);
    nzb->bPostProcessingSucceeded = succeeded;
}

} // namespace

// Completion: reached for every decoded (or removed) file. Holds mutexNzbToProcess throughout;
// queueNzbFiles and deleteFilesList call it with mutexNzbFiles, mutexSegments and
// mutexFilesToDecode held.
void DownloadNzbManager::processDecodedFile(NzbFile *pNzbFile)
{
    if (!pNzbFile || !pNzbFile->getNzbFiles() || pNzbFile->getNzbFiles()->bDeleted)
        return;
    NzbFiles *nzb = pNzbFile->getNzbFiles();
    QMutexLocker locker(&mutexNzbToProcess);
    emit signalFileDecoded(pNzbFile);
    completeNzbLocked(nzb);
}

// The first record of an NZB being added is on disk (or its write has ended in failure, which the
// window tells): its post-processing, held back until then, may begin.
void DownloadNzbManager::firstRecordWritten(NzbFiles *pNzbFiles)
{
    pNzbFiles->bAwaitingFirstRecord = false;
    if (pNzbFiles->bDeleted)
        return;
    QMutexLocker locker(&mutexNzbToProcess);
    if (setNzbsAwaitingRecord.remove(pNzbFiles))
        completeNzbLocked(pNzbFiles);
}

// Starts the post-processing of an NZB whose files are all decoded, once per completion.
void DownloadNzbManager::completeNzbLocked(NzbFiles *nzb)
{
    bool allDecoded = false;
    {
        QMutexLocker nzbLocker(&nzb->mutex);
        allDecoded = nzb->bAllFilesDecoded;
    }
    if (!allDecoded) {
        // Incomplete again (a file to download again, recovery volumes): its next completion
        // gets post-processing of its own.
        setNzbsCompleted.remove(nzb);
        return;
    }
    // Two files that finish in the same turn both find the NZB complete: one job per completion.
    if (setNzbsCompleted.contains(nzb))
        return;
    // What its stages write outside its download folder (a join, an extraction into its
    // destination) waits until the NZB is in its record: before that, a stop makes it an addition
    // that was lost, whose removal reaches its download folder alone.
    if (nzb->bAwaitingFirstRecord) {
        if (!setNzbsAwaitingRecord.contains(nzb)) {
            setNzbsAwaitingRecord.insert(nzb);
            QLOG_INFO() << tr("NZB %1 is downloaded: its post-processing begins once its queue record is on disk")
                               .arg(nzb->strName);
        }
        return;
    }
    setNzbsCompleted.insert(nzb);
    setSucceeded(nzb, true);
    nzb->strPostProcessingProblem.clear();
    nzb->bKeepFilesForRepair = false;
    {
        QMutexLocker nzbLocker(&nzb->mutex);
        nzb->listInputsConsumed.clear();
        nzb->listOutputsRenamed.clear();
    }

    prepareInputs(nzb);
}

// What the stages of an NZB read: the files the program wrote into its download folder, through a
// view of them where the folder holds something else too (a file the user put there, one of the
// NZB's at a name the NZB gives another file). An NZB whose record an earlier version wrote, which
// does not know its files, reads its folder as that version did. The view is made off the window's
// thread; its stages are queued once it is there (inputsPrepared).
void DownloadNzbManager::prepareInputs(NzbFiles *pNzbFiles)
{
    std::optional<QMap<QString, QString>> written;
    bool notedInLedger = false;
    {
        QMutexLocker locker(&pNzbFiles->mutex);
        if (pNzbFiles->isFilesWrittenKnownLocked())
            written = pNzbFiles->mapFilesWritten;
        notedInLedger = pNzbFiles->bFilesNotedInLedger;
    }
    inputViews.prepare(
        pNzbFiles, pNzbFiles->strDownloadFolder, written,
        [this, pNzbFiles](const NzbInputViews::Prepared &prepared) { inputsPrepared(pNzbFiles, prepared); }, notedInLedger);
}

// The NZB's inputs are ready: its first stage is queued. Where its files could not be kept apart
// from the others, no stage runs and nothing of it is deleted.
void DownloadNzbManager::inputsPrepared(NzbFiles *nzb, const NzbInputViews::Prepared &prepared)
{
    QMutexLocker locker(&mutexNzbToProcess);
    if (nzb->bDeleted || !setNzbsCompleted.contains(nzb)) {
        dropInputView(nzb);
        return;
    }
    if (prepared.error != 0) {
        failRepair(nzb, tr("its download folder %1 holds files it did not download, and they could not be kept apart from "
                           "its own (%2): it was neither repaired, joined nor extracted, and its files are kept")
                            .arg(QDir::toNativeSeparators(nzb->strDownloadFolder), FileErrorText::reason(prepared.error)));
        nzb->setFinished(true);
        emit signalNzbFinished(nzb);
        return;
    }
    if (!prepared.stranded.isEmpty()) {
        // Told by inputsMovedBack: its stages cannot read what stays in the hidden folder.
        nzb->setFinished(true);
        emit signalNzbFinished(nzb);
        return;
    }
    if (prepared.standAside) {
        QLOG_INFO() << tr("NZB %1: its files stand in the program's hidden folder %2 while it is repaired, joined or "
                          "extracted (its disk takes no second name for a file); they come back to %3 at the end")
                           .arg(nzb->strName, QDir::toNativeSeparators(prepared.folder),
                                QDir::toNativeSeparators(nzb->strDownloadFolder));
        emit signalInputsStandAside(nzb, prepared.folder);
    }
    // One PAR2 file per set: its index file, or one of its recovery volumes when it was posted
    // without an index (par2 reads the set from either). Where none of its files is one a stage
    // reads, the folder's other files are not looked at.
    nzb->listPar2IndexFiles = prepared.nothingToRead ? QFileInfoList() : Par2Sets::filesToVerify(prepared.folder);
    auto *job = new NzbToProcess;
    job->pNzbFiles = nzb;
    if (!nzb->listPar2IndexFiles.isEmpty()) {
        job->parityJob = makeParityJob(nzb);
        job->iKind = NzbToProcess::Par2;
        appendJob(job);
        return;
    }
    emit signalPar2Finished(tr("No par2 file found!"), QStringLiteral("0"), nzb);
    const QString incomplete = incompleteFilesProblem(nzb);
    if (!incomplete.isEmpty()) {
        // Nothing can make them whole here: what a join or a repair by hand needs stays.
        setSucceeded(nzb, false);
        nzb->bKeepFilesForRepair = true;
        nzb->strPostProcessingProblem = incomplete;
    }
    if (bAutoUnrar && !nzb->bSkipExtraction && !prepared.nothingToRead) {
        job->iKind = NzbToProcess::Unrar;
        appendJob(job);
    } else if (bAutoUnsplit && !nzb->bSkipExtraction && !prepared.nothingToRead) {
        job->iKind = NzbToProcess::Unsplit;
        appendJob(job);
    } else {
        delete job;
        locker.unlock();
        finishNzb(nzb);
    }
}

// A view of the NZB's files went, or was to go: the record follows the files that came back under
// another name (a file put at theirs while they stood in the hidden folder), and what could not come
// back is told, and fails the NZB: its stages cannot read it, and its end must say where it stays.
void DownloadNzbManager::inputsMovedBack(NzbFiles *pNzbFiles, const InputView::MovedBack &back)
{
    if (pNzbFiles->bDeleted || !back.moved)
        return;
    const QString folder = pNzbFiles->strDownloadFolder;
    {
        QMutexLocker locker(&pNzbFiles->mutex);
        InputView::followRenames(pNzbFiles->mapFilesWritten, back);
        for (auto it = back.renamed.cbegin(); it != back.renamed.cend(); ++it) {
            const int consumed = pNzbFiles->listInputsConsumed.indexOf(folder + QLatin1Char('/') + it.key());
            if (consumed >= 0)
                pNzbFiles->listInputsConsumed[consumed] = folder + QLatin1Char('/') + it.value();
        }
    }
    for (auto it = back.renamed.cbegin(); it != back.renamed.cend(); ++it) {
        QLOG_INFO() << tr("NZB %1: its file %2 came back as %3, something else took its name in %4 meanwhile")
                           .arg(pNzbFiles->strName, back.given.value(it.value()), it.value(), QDir::toNativeSeparators(folder));
    }
    if (back.stranded.isEmpty()) {
        QLOG_INFO() << tr("NZB %1: its files are back in %2").arg(pNzbFiles->strName, QDir::toNativeSeparators(folder));
    } else {
        const QString stranded = strandedText(pNzbFiles, back.stranded, back.error);
        QLOG_WARN() << tr("NZB %1: %2").arg(pNzbFiles->strName, stranded);
        if (!pNzbFiles->strPostProcessingProblem.contains(stranded))
            failRepair(pNzbFiles, pNzbFiles->strPostProcessingProblem.isEmpty()
                                      ? stranded
                                      : pNzbFiles->strPostProcessingProblem + QStringLiteral("; ") + stranded);
    }
    emit signalInputsStandAside(pNzbFiles, back.stranded.isEmpty() ? QString() : back.view);
}

QString DownloadNzbManager::strandedText(NzbFiles *pNzbFiles, const QStringList &listStranded, int iError) const
{
    QStringList names;
    for (const QString &path : listStranded)
        names.append(QFileInfo(path).fileName());
    const QString why = iError == EEXIST ? tr("every name they may take there is taken") : FileErrorText::reason(iError);
    return tr("its files %1 could not come back from the program's hidden folder %2 into %3 (%4): they stay there, whole")
        .arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(QFileInfo(listStranded.first()).path()),
             QDir::toNativeSeparators(pNzbFiles->strDownloadFolder), why);
}

bool DownloadNzbManager::hasCompleted(NzbFiles *pNzbFiles)
{
    if (!pNzbFiles)
        return false;
    // The decoder that decoded the last file marks the NZB complete before its report arrives.
    if (pNzbFiles->bCleaned || pNzbFiles->isFinished() || pNzbFiles->isAllFilesDecoded())
        return true;
    QMutexLocker locker(&mutexNzbToProcess);
    return setNzbsCompleted.contains(pNzbFiles);
}

// Queues a job (mutexNzbToProcess is held). The one-second tick would start it within a second;
// an idle queue starts it at once.
void DownloadNzbManager::appendJob(NzbToProcess *pJob)
{
    listNzbToProcess.append(pJob);
    startHeadJobSoon();
}

// Runs the tick's work in the manager object's thread as soon as its event loop is free, without
// waiting for the timer (safe from any thread, with any lock held).
void DownloadNzbManager::startHeadJobSoon()
{
    QMetaObject::invokeMethod(this, "slotNextNzbToProcess", Qt::QueuedConnection);
}

// A PAR2 run for the NZB's next index file, with the folder's files as they are now.
ParityJob DownloadNzbManager::makeParityJob(NzbFiles *pNzbFiles)
{
    // What the folder holds before par2 first changes it: after a run cut off midway, the next
    // one can tell par2's backups from posted files.
    const QString folder = inputFolder(pNzbFiles);
    Par2Backups::noteOriginals(folder);
    const QFileInfoList entries = folderFiles(folder);
    ParityJob job;
    job.jobId = uiParityJobId++;
    hashParityJobs.insert(job.jobId, pNzbFiles);
    job.otherFilesCount = entries.size() - pNzbFiles->listPar2IndexFiles.size();
    job.par2FilesCount = pNzbFiles->listPar2IndexFiles.size();
    job.par2File = pNzbFiles->takeNextFileInfo().absoluteFilePath();
    job.applicationFolder = QCoreApplication::applicationDirPath();
    job.folder = folder;
    job.result = QStringLiteral("0");
    job.folderFiles = entries;
    return job;
}

// The manager's thread, every second (and the GUI thread when a job was queued or ended):
// removes the head job once done and starts the next one. An extraction or a joining is started
// by a signal sent once the queue's mutexes are free: a slot it reaches directly in the GUI
// thread may run an event loop (a message box), where a report that locks them would otherwise
// freeze the window for good.
void DownloadNzbManager::slotNextNzbToProcess()
{
    NzbFiles *pStarted = nullptr;
    const int iKind = startHeadJob(&pStarted);
    if (iKind == NzbToProcess::Unrar)
        emit signalStartUnrar(pStarted);
    else if (iKind == NzbToProcess::Unsplit)
        emit signalStartUnsplit(pStarted);
}

// Marks the head job running and hands a PAR2 job to its worker; returns the kind of the job
// started (-1 if none) and its NZB in `ppNzbFiles`.
int DownloadNzbManager::startHeadJob(NzbFiles **ppNzbFiles)
{
    // An NZB's removed flag is written under the queue mutexes; the last of them is enough here.
    QMutexLocker decodeLocker(&mutexFilesToDecode);
    QMutexLocker locker(&mutexNzbToProcess);
    while (!listNzbToProcess.isEmpty()) {
        NzbToProcess *head = listNzbToProcess.first();
        if (head->iState == NzbToProcess::Running)
            return -1;
        if (head->iState == NzbToProcess::Done) {
            delete listNzbToProcess.takeFirst();
            continue;
        }
        // The job of an NZB removed while it waited starts nothing: no extraction into its
        // destination, no par2 on its folder.
        const bool known = head->iKind == NzbToProcess::Par2 || head->iKind == NzbToProcess::Unrar
                           || head->iKind == NzbToProcess::Unsplit;
        if (!known || head->pNzbFiles->bDeleted) {
            delete listNzbToProcess.takeFirst();
            continue;
        }
        head->iState = NzbToProcess::Running;
        if (head->iKind == NzbToProcess::Par2)
            threadParity.addJob(head->parityJob);
        *ppNzbFiles = head->pNzbFiles;
        return head->iKind;
    }
    return -1;
}

void DownloadNzbManager::unrarStartSlot(NzbFiles *pNzbFiles)
{
    if (!pNzbFiles)
        return;
    if (pNzbFiles->bDeleted) {
        markJobDone(pNzbFiles);
        return;
    }
    UnrarJob job = makeUnrarJob(pNzbFiles, inputFolder(pNzbFiles));
    job.jobFolder = pNzbFiles->strDownloadFolder;
    job.keepVolumes = pNzbFiles->bKeepFilesForRepair;
    threadUnrar.addJob(job);
}

// An extraction into the NZB's destination of the archives found in `strSourceFolder`.
UnrarJob DownloadNzbManager::makeUnrarJob(NzbFiles *pNzbFiles, const QString &strSourceFolder)
{
    UnrarJob job;
    job.jobId = uiUnrarJobId++;
    hashUnrarJobs.insert(job.jobId, pNzbFiles);
    job.sourceFolder = strSourceFolder;
    job.extractionFolder = pNzbFiles->getDestination();
    job.applicationFolder = QCoreApplication::applicationDirPath();
    job.password = pNzbFiles->strArchivePassword;
    return job;
}

void DownloadNzbManager::unsplitStartSlot(NzbFiles *pNzbFiles)
{
    if (!pNzbFiles)
        return;
    if (pNzbFiles->bDeleted) {
        markJobDone(pNzbFiles);
        return;
    }
    UnsplitJob job;
    job.jobId = uiUnsplitJobId++;
    hashUnsplitJobs.insert(job.jobId, pNzbFiles);
    job.sourceFolder = inputFolder(pNzbFiles);
    job.jobFolder = pNzbFiles->strDownloadFolder;
    job.destinationFolder = pNzbFiles->getDestination();
    job.keepVolumes = pNzbFiles->bKeepFilesForRepair;
    job.incompleteDownload = pNzbFiles->bKeepFilesForRepair;
    threadUnsplit.addJob(job);
}

// The RAR archives that a join put back together, extracted into the NZB's destination where
// they were joined; the joined archives go once extracted, like any extracted volume. unrar writes
// aside as the NZB's job (its download folder), whose hidden folders the clean-up and the removal
// of the NZB clear, not as a job of the destination.
void DownloadNzbManager::startJoinedExtraction(NzbFiles *pNzbFiles, const QStringList &listArchives)
{
    UnrarJob job = makeUnrarJob(pNzbFiles, pNzbFiles->getDestination());
    job.archives = listArchives;
    job.jobFolder = pNzbFiles->strDownloadFolder;
    threadUnrar.addJob(job);
}

void DownloadNzbManager::par2ProgressSignal(quint32 uiJobId, QString strStatus)
{
    NzbFiles *nzb = hashParityJobs.value(uiJobId);
    if (nzb && !nzb->bDeleted)
        emit signalPar2Progress(realInputText(nzb, strStatus), nzb);
}

void DownloadNzbManager::unrarProgressSignal(QString uiPercent, quint32 uiJobID)
{
    NzbFiles *nzb = hashUnrarJobs.value(uiJobID);
    if (nzb && !nzb->bDeleted)
        emit signalUnrarProgress(uiPercent, nzb);
}

void DownloadNzbManager::unsplitProgress(quint32 uiJobId, quint32 uiPosCrt, quint32 uiPosTotal)
{
    NzbFiles *nzb = hashUnsplitJobs.value(uiJobId);
    if (nzb && !nzb->bDeleted)
        emit signalUnsplitProgress(nzb, uiPosCrt, uiPosTotal);
}

void DownloadNzbManager::par2DoneSlot(ParityJob job, int iExitCode, quint32 uiNotStarted)
{
    Q_UNUSED(uiNotStarted);
    NzbFiles *nzb = hashParityJobs.value(job.jobId);
    if (!nzb)
        return;
    if (nzb->bDeleted) {
        endRunOfRemovedNzb(nzb, job);
        return;
    }
    const QString base = Par2Sets::setName(QFileInfo(job.par2File).fileName());
    if (iExitCode == 0) {
        emit signalPar2Finished(tr("Par2: success - %1").arg(base), QStringLiteral("0"), nzb);
        const QStringList inSet = Par2Backups::namesInSet(job.par2File);
        // What par2 wrote is the NZB's before anything else: a stop at any moment after leaves the
        // repaired files noted, and the damaged copies it kept known as such by the ledger.
        noteWhatPar2Wrote(nzb, job, &inSet, [this, nzb, job, inSet] {
            if (nzb->bDeleted) {
                endRunOfRemovedNzb(nzb, job);
                return;
            }
            // The set is whole: the damaged copies par2 kept are of no use, whatever stage follows.
            deletePar2Backups(nzb, job, inSet);
            Par2Backups::forgetOriginals(job.folder);
            startNextStage(nzb);
        });
        return;
    }
    if (iExitCode == kPar2ExitNeedsMoreBlocks) {
        bool ok = false;
        const quint64 needed = job.result.toULongLong(&ok, 10);
        const QList<NzbFile *> volumes = nzb->selectPar2Volumes(ok ? needed : 0, base);
        if (queueRecoveryVolumes(nzb, volumes)) {
            emit signalPar2Finished(tr("Par2: need more par2 volumes to repair - %1").arg(base), job.result, nzb);
            return;
        }
        Par2Backups::forgetOriginals(job.folder);
        // Nothing left to fetch: the set stays damaged, whatever the stages after it do.
        emit signalPar2Finished(tr("Par2: repair is not possible - %1").arg(base), job.result, nzb);
        failRepair(nzb, tr("the repair is not possible, the volumes and PAR2 files are kept for a manual repair"));
        startNextStage(nzb);
        return;
    }
    Par2Backups::forgetOriginals(job.folder);
    noteWhatPar2Wrote(nzb, job, nullptr, [] {});
    if (job.outOfRoom) {
        // The worker gave the files their names back; what the user needs to know is the room, and
        // where the files are kept: the end moves them to the destination.
        const QString room = outOfRoomText(job, nzb->strDownloadFolder);
        failRepair(nzb, tr("%1; the volumes and PAR2 files are kept for a manual repair in %2").arg(room, nzb->getDestination()));
        emit signalPar2Finished(base + QStringLiteral(": ") + room, job.result, nzb);
    } else {
        failRepair(nzb, tr("the PAR2 verification failed, the volumes and PAR2 files are kept for a manual repair"));
        emit signalPar2Finished(base + QStringLiteral(": ") + par2ExitText(iExitCode), job.result, nzb);
    }
    finishNzb(nzb);
}

// par2 has ended for an NZB removed meanwhile, and no other stage comes: what the NZB left (par2's
// writes and its view included) goes now, not at the exit; each piece in the thread that works on
// download folders, one after the other.
void DownloadNzbManager::endRunOfRemovedNzb(NzbFiles *pNzbFiles, const ParityJob &job)
{
    const QString par2Folder = job.folder;
    inputViews.runAfter([par2Folder] { Par2Backups::forgetOriginals(par2Folder); });
    inputViews.drop(pNzbFiles, pNzbFiles->strDownloadFolder, [this, pNzbFiles] {
        QMutexLocker locker(&mutexNzbToProcess);
        markJobDoneLocked(pNzbFiles);
    });
    removeFolderOfRemovedNzb(pNzbFiles);
}

// The folder where room ran out (the NZB's download folder, where par2 read a view of it), with what
// the repair needs and what was free there when it began, when known.
QString DownloadNzbManager::outOfRoomText(const ParityJob &job, const QString &strFolder)
{
    if (job.bytesNeeded < 0)
        return tr("the repair ran out of room in %1").arg(strFolder);
    if (job.bytesFree < 0)
        return tr("the repair ran out of room in %1: it needs %2 MiB").arg(strFolder, mebibytes(job.bytesNeeded, true));
    return tr("the repair ran out of room in %1: it needs %2 MiB, only %3 MiB were free")
        .arg(strFolder, mebibytes(job.bytesNeeded, true), mebibytes(job.bytesFree, false));
}

// par2 is never left verifying or repairing the folder of an NZB that was removed: its run is
// ended, and its report then removes the folder.
void DownloadNzbManager::stopRepairsOf(const QSet<NzbFiles *> &setRemoved)
{
    QMutexLocker locker(&mutexNzbToProcess);
    for (auto it = hashParityJobs.cbegin(); it != hashParityJobs.cend(); ++it) {
        if (setRemoved.contains(it.value()))
            threadParity.stopJob(it.key());
    }
}

// A set that could not be repaired: the NZB fails, and what a repair by hand needs (the volumes
// and the PAR2 files) is kept by the stages after it and by the clean-up.
void DownloadNzbManager::failRepair(NzbFiles *pNzbFiles, const QString &strProblem)
{
    setSucceeded(pNzbFiles, false);
    pNzbFiles->bKeepFilesForRepair = true;
    pNzbFiles->strPostProcessingProblem = strProblem;
}

// Why an NZB without PAR2 files cannot be taken as downloaded: files to download (neither paused
// nor removed) with articles missing or not decoded cleanly. Empty when every file is complete.
QString DownloadNzbManager::incompleteFilesProblem(NzbFiles *pNzbFiles) const
{
    int incompleteFiles = 0;
    int missingArticles = 0;
    for (NzbFile *file : pNzbFiles->getFiles()) {
        if (file->bExcluded || file->bPaused)
            continue;
        int missing = 0;
        for (const NzbSegment *segment : file->getSegments())
            missing += segment->bMissing ? 1 : 0;
        if (missing > 0 || file->isDamaged())
            ++incompleteFiles;
        missingArticles += missing;
    }
    if (incompleteFiles == 0)
        return QString();
    if (missingArticles == 0)
        return tr("%1 file(s) damaged, and no PAR2 file to repair them").arg(incompleteFiles);
    return tr("%1 file(s) incomplete, %2 article(s) missing, and no PAR2 file to repair them")
        .arg(incompleteFiles)
        .arg(missingArticles);
}

// Un-pauses the volumes and puts their segments at the front of the global queue, the first
// volume's first; a volume whose articles are all in already goes straight to the decoders. True
// when anything was queued: the NZB's post-processing then ends here until it completes again.
bool DownloadNzbManager::queueRecoveryVolumes(NzbFiles *pNzbFiles, const QList<NzbFile *> &listVolumes)
{
    if (listVolumes.isEmpty())
        return false;
    pNzbFiles->addToSizeToDownload(listVolumes);
    {
        QMutexLocker locker(&pNzbFiles->mutex);
        pNzbFiles->bAllFilesDecoded = false;
    }
    bool queued = false;
    QMutexLocker segmentsLocker(&mutexSegments);
    QMutexLocker decodeLocker(&mutexFilesToDecode);
    for (auto volume = listVolumes.crbegin(); volume != listVolumes.crend(); ++volume) {
        NzbFile *file = *volume;
        file->setPaused(false);
        if (file->isAllSegmentsProcessed()) {
            if (!file->isDecoded() && !listFilesToDecode.contains(file)) {
                listFilesToDecode.append(file);
                queued = true;
            }
        } else {
            const QList<NzbSegment *> segments = file->getSegments();
            for (auto segment = segments.crbegin(); segment != segments.crend(); ++segment) {
                if (!isPendingSegment(*segment) || listSegmentsInProgress.contains(*segment))
                    continue;
                queueOrGiveUp(*segment, true);
                queued = true;
            }
        }
        emit signalFileResumed(file);
    }
    if (queued) {
        dropInputView(pNzbFiles);
        QMutexLocker locker(&mutexNzbToProcess);
        markJobDoneLocked(pNzbFiles);
        setNzbsCompleted.remove(pNzbFiles);
    }
    return queued;
}

// par2 keeps each file it repaired under "<name>.1": those copies go, with those that a run cut
// off before left, and nothing else (not the files the repair restored, nor posted files). The
// NZB's ledger knows its copies of the NZB's files after any stop, whatever folder par2 ran in and
// whatever note of that folder went with a view. A copy laid out in the view from the download
// folder goes from there too.
void DownloadNzbManager::deletePar2Backups(NzbFiles *pNzbFiles, const ParityJob &job, const QStringList &inSet)
{
    const QStringList before = fileNames(job.folderFiles);
    const QStringList after = fileNames(folderFiles(job.folder));
    QStringList backups = Par2Backups::backups(before, after, inSet) + Par2Backups::leftovers(job.folder, inSet);
    const JobFileLedger ledger(pNzbFiles->strDownloadFolder, pNzbFiles->strDownloadFolder);
    for (const QString &name : Par2Backups::setAsideOfJobFiles(job.folder, inSet, ledger)) {
        if (!backups.contains(name))
            backups.append(name);
    }
    for (const QString &name : qAsConst(backups)) {
        const QString path = job.folder + QLatin1Char('/') + name;
        const QString inFolder = realInputPaths(pNzbFiles, {path}).constFirst();
        if (inFolder != path && ledger.isOwn(inFolder))
            QFile::remove(inFolder);
        QFile::remove(path);
    }
}

// After a PAR2 set that verified, repaired or could not be repaired: the next set, else
// extraction, else joining, else the end.
void DownloadNzbManager::startNextStage(NzbFiles *pNzbFiles)
{
    if (!pNzbFiles->listPar2IndexFiles.isEmpty()) {
        threadParity.addJob(makeParityJob(pNzbFiles));
        return;
    }
    if (bAutoUnrar && !pNzbFiles->bSkipExtraction) {
        emit signalStartUnrar(pNzbFiles);
        return;
    }
    if (bAutoUnsplit && !pNzbFiles->bSkipExtraction) {
        emit signalStartUnsplit(pNzbFiles);
        return;
    }
    finishNzb(pNzbFiles);
}

void DownloadNzbManager::unrarDoneSlot(UnrarJob job, int iResult, quint32 uiStatus)
{
    NzbFiles *nzb = hashUnrarJobs.value(job.jobId);
    if (!nzb)
        return;
    if (!job.keepVolumes)
        noteInputsConsumed(nzb, realInputPaths(nzb, job.volumesConsumed));
    if (nzb->bDeleted) {
        markJobDone(nzb);
        return;
    }
    noteOutputsRenamed(nzb, job.outputsRenamed);
    if (iResult == 0) {
        emit signalUnrarFinished(nzb, true);
        finishNzb(nzb);
        return;
    }
    // The extraction of what a join gave is the last stage, whatever its result.
    const bool afterJoin = !job.archives.isEmpty();
    if (iResult == ThreadUnrar::ExtractFolderFailed) {
        setSucceeded(nzb, false);
        emit signalUnrarError(tr("Failed to create extract directory"), nzb);
        finishNzb(nzb);
        return;
    }
    if (iResult == ThreadUnrar::NoArchiveFound) {
        // Nothing to extract is no failure: the NZB simply holds no archive.
        emit signalUnrarNoFileFound(nzb);
    } else {
        emit signalUnrarError(tr("Unrar error: exit code: %1, exit status: %2").arg(iResult).arg(uiStatus), nzb);
        setSucceeded(nzb, false);
    }
    if (bAutoUnsplit && !nzb->bSkipExtraction && !afterJoin)
        emit signalStartUnsplit(nzb);
    else
        finishNzb(nzb);
}

void DownloadNzbManager::unsplitDoneSlot(UnsplitJob job, int iResult, QString strError)
{
    NzbFiles *nzb = hashUnsplitJobs.value(job.jobId);
    if (!nzb)
        return;
    strError = realInputText(nzb, strError);
    if (!job.keepVolumes)
        noteInputsConsumed(nzb, realInputPaths(nzb, job.volumesConsumed));
    if (nzb->bDeleted) {
        markJobDone(nzb);
        return;
    }
    noteOutputsRenamed(nzb, job.outputsRenamed);
    if (iResult == ThreadUnsplit::Joined) {
        emit signalUnsplitDone(nzb, QString());
        const QStringList archives = joinedArchives(job);
        if (!archives.isEmpty() && bAutoUnrar && !nzb->bSkipExtraction) {
            startJoinedExtraction(nzb, archives);
            return;
        }
    } else if (iResult == ThreadUnsplit::NothingFound) {
        // Nothing to join is no failure: most downloads hold no split file.
        emit signalUnsplitNoFileFound(nzb);
    } else {
        setSucceeded(nzb, false);
        if (iResult == ThreadUnsplit::NotJoined && !nzb->strPostProcessingProblem.isEmpty())
            nzb->strPostProcessingProblem += tr(", the split files are kept unjoined");
        else if (nzb->strPostProcessingProblem.isEmpty())
            nzb->strPostProcessingProblem = strError; // the row says why the join failed
        emit signalUnsplitDone(nzb, strError);
    }
    finishNzb(nzb);
}

// The inputs a stage used up go with the NZB's clean-up; those of an NZB removed meanwhile, which
// has none, go now.
void DownloadNzbManager::noteInputsConsumed(NzbFiles *pNzbFiles, const QStringList &listInputs)
{
    if (listInputs.isEmpty())
        return;
    if (pNzbFiles->bDeleted) {
        for (const QString &path : listInputs)
            QFile::remove(path);
        return;
    }
    QMutexLocker locker(&pNzbFiles->mutex);
    for (const QString &path : listInputs) {
        if (!pNzbFiles->listInputsConsumed.contains(path))
            pNzbFiles->listInputsConsumed.append(path);
    }
}

// What a stage wrote under a free name is told at the NZB's end, by its clean-up.
void DownloadNzbManager::noteOutputsRenamed(NzbFiles *pNzbFiles, const QStringList &listOutputs)
{
    QMutexLocker locker(&pNzbFiles->mutex);
    for (const QString &path : listOutputs) {
        if (!pNzbFiles->listOutputsRenamed.contains(path))
            pNzbFiles->listOutputsRenamed.append(path);
    }
}

QString DownloadNzbManager::inputFolder(NzbFiles *pNzbFiles) const
{
    return inputViews.folder(pNzbFiles, pNzbFiles->strDownloadFolder);
}

QStringList DownloadNzbManager::realInputPaths(NzbFiles *pNzbFiles, const QStringList &listPaths) const
{
    return inputViews.realPaths(pNzbFiles, listPaths);
}

// What a stage tells names the NZB's files in its download folder, not in the view it read.
QString DownloadNzbManager::realInputText(NzbFiles *pNzbFiles, const QString &strText) const
{
    return inputViews.realText(pNzbFiles, strText);
}

// What par2 wrote for the NZB is the NZB's too: the files it repaired or restored, of the names in
// `repairedSet` (after a run that failed, none given: the damaged files it kept beside them, for a
// repair by hand). In a view they take their places in the download folder, never over a file of
// the user's, off the window's thread. `then` follows once they are noted.
void DownloadNzbManager::noteWhatPar2Wrote(NzbFiles *pNzbFiles, const ParityJob &job, const QStringList *repairedSet,
                                           const std::function<void()> &then)
{
    {
        QMutexLocker locker(&pNzbFiles->mutex);
        if (!pNzbFiles->isFilesWrittenKnownLocked()) {
            then();
            return;
        }
    }
    if (inputViews.hasView(pNzbFiles)) {
        if (!repairedSet) {
            then(); // the files in the folder are as they were
            return;
        }
        inputViews.place(pNzbFiles, *repairedSet, [pNzbFiles, then](const QMap<QString, QString> &placed) {
            for (auto it = placed.cbegin(); it != placed.cend(); ++it)
                pNzbFiles->noteFileWritten(it.key(), it.value());
            then();
        });
        return;
    }
    // Without a view the folder holds the NZB's files alone: what par2 wrote in it (a file it
    // restored, or repaired in place of the damaged one it set aside) is the NZB's.
    QSet<QString> before;
    for (const QFileInfo &file : job.folderFiles)
        before.insert(file.fileName());
    JobFileLedger ledger(job.folder, pNzbFiles->strDownloadFolder);
    for (const QFileInfo &file : folderFiles(job.folder)) {
        const QString name = file.fileName();
        const bool added = !before.contains(name) && (!repairedSet || repairedSet->contains(name));
        const bool repaired = repairedSet && repairedSet->contains(name) && !ledger.isOwn(file.filePath());
        if (added || repaired) {
            ledger.noteInPlace(name, name);
            pNzbFiles->noteFileWritten(name, name);
        }
    }
    then();
}

void DownloadNzbManager::dropInputView(NzbFiles *pNzbFiles)
{
    inputViews.drop(pNzbFiles, pNzbFiles->strDownloadFolder);
}

// The files a join wrote that are RAR archives (a RAR archive cut into pieces).
QStringList DownloadNzbManager::joinedArchives(const UnsplitJob &job)
{
    QStringList archives;
    for (const QString &path : job.filesWritten) {
        if (RarSignature::startsAsRar(path))
            archives.append(path);
    }
    return archives;
}

// The NZB's stages are over: its view goes before its end is told, for the clean-up that follows
// reads its download folder. An NZB removed meanwhile has no end to tell.
void DownloadNzbManager::finishNzb(NzbFiles *pNzbFiles)
{
    inputViews.drop(pNzbFiles, pNzbFiles->strDownloadFolder, [this, pNzbFiles] {
        if (!pNzbFiles->bDeleted)
            pNzbFiles->setFinished(true);
        {
            QMutexLocker locker(&mutexNzbToProcess);
            markJobDoneLocked(pNzbFiles);
        }
        if (!pNzbFiles->bDeleted)
            emit signalNzbFinished(pNzbFiles);
    });
}

void DownloadNzbManager::markJobDone(NzbFiles *pNzbFiles)
{
    // The NZB's stages are over (for this completion): the files are read from the folder again.
    dropInputView(pNzbFiles);
    QMutexLocker locker(&mutexNzbToProcess);
    markJobDoneLocked(pNzbFiles);
}

// The NZB's own running job, never another NZB's: an NZB that finishes without a job (nothing
// to run) leaves the running head alone.
void DownloadNzbManager::markJobDoneLocked(NzbFiles *pNzbFiles)
{
    for (NzbToProcess *job : qAsConst(listNzbToProcess)) {
        if (job->pNzbFiles == pNzbFiles && job->iState == NzbToProcess::Running) {
            job->iState = NzbToProcess::Done;
            startHeadJobSoon();
        }
    }
}

QString DownloadNzbManager::par2ExitText(int iExitCode)
{
    switch (iExitCode) {
    case 1:
        return tr("Data files are damaged and there is enough recovery data available to repair them");
    case 3:
        return tr("There was something wrong with the command line arguments");
    case 4:
        return tr("The PAR2 files did not contain sufficient information about the data files to be able to verify them");
    case 5:
        return tr("Repair completed but the data files still appear to be damaged");
    case 6:
        return tr("An error occured when accessing files");
    case 7:
        return tr("An internal error occurred");
    case 8:
        return tr("Out of memory");
    case 9:
        return tr("Failed to start PAR2: you may have insufficient permissions to invoke the program");
    default:
        return QString();
    }
}

void DownloadNzbManager::deletePostProcessingJobs()
{
    QMutexLocker locker(&mutexNzbToProcess);
    qDeleteAll(listNzbToProcess);
    listNzbToProcess.clear();
}
