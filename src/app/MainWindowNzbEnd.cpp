// The end of an NZB: its post-processing stages shown in its row, then the clean-up that moves
// its files into the destination, and the report of how that went.
#include "app/MainWindow.h"

#include "app/DownloadListRows.h"
#include "app/DownloadListTreeWidget.h"
#include "config/AppConfiguration.h"
#include "dialogs/UtilsNzbCompressUncompress.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbFiles.h"
#include "postprocess/InputView.h"
#include "postprocess/JobFileLedger.h"
#include "postprocess/ThreadClean.h"
#include "QsLog/QsLog.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>

namespace {

using Rows = DownloadListRows;

// The post-processing reports concern a live NZB with files and a row.
QTreeWidgetItem *postProcessingRow(const NzbFiles *nzb)
{
    if (!nzb || nzb->bDeleted || nzb->getFileCount() == 0)
        return nullptr;
    return nzb->pTreeItem;
}

// `standAside`: where the NZB's files stand while its stages read them, when not in its download
// folder.
void showStage(QTreeWidgetItem *row, const QString &standAside, const QString &message, const char *image = nullptr)
{
    Rows::setMessage(row, standAside.isEmpty() ? message
                                               : MainWindow::tr("%1 (its files stand in %2 until its end)")
                                                     .arg(message, QDir::toNativeSeparators(standAside)));
    if (image)
        Rows::setIcon(row, QLatin1String(image));
}

} // namespace

// While they stand in the program's hidden folder, the row says so beside each stage; the log has
// said it already.
void MainWindow::slotInputsStandAside(NzbFiles *pNzbFiles, QString strFolder)
{
    if (strFolder.isEmpty()) {
        hashInputsStandAside.remove(pNzbFiles);
        return;
    }
    hashInputsStandAside.insert(pNzbFiles, strFolder);
    if (QTreeWidgetItem *row = postProcessingRow(pNzbFiles))
        showStage(row, strFolder, tr("Post-processing..."));
}

void MainWindow::slotDownloadListPar2Progress(QString strStatus, NzbFiles *pNzbFiles)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    if (strStatus.isEmpty()) {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("PAR2 parity test..."), ":/images/par2.png");
        QLOG_INFO() << tr("PAR2 parity test of %1...").arg(pNzbFiles->strName);
    } else {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("PAR2 parity test: %1").arg(strStatus), ":/images/par2.png");
    }
}

void MainWindow::slotDownloadListPar2Finished(QString strMessage, QString strBlocksNeeded, NzbFiles *pNzbFiles)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    showStage(row, hashInputsStandAside.value(pNzbFiles), tr("%1, %2 block(s) needed").arg(strMessage, strBlocksNeeded));
    QLOG_INFO() << tr("PAR2 finished for %1: %2, %3 block(s) needed").arg(pNzbFiles->strName, strMessage, strBlocksNeeded);
}

void MainWindow::slotUnrarProgress(QString strPercent, NzbFiles *pNzbFiles)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    if (strPercent.isEmpty()) {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unrar in progress..."), ":/images/winrar.png");
        QLOG_INFO() << tr("Unrar in progress for %1...").arg(pNzbFiles->strName);
    } else {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unrar progress: %1").arg(strPercent), ":/images/winrar.png");
    }
}

void MainWindow::slotUnrarError(QString strMessage, NzbFiles *pNzbFiles)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unrar error: %1").arg(strMessage));
    QLOG_ERROR() << tr("Unrar error for %1: %2").arg(pNzbFiles->strName, strMessage);
}

void MainWindow::slotUnrarNoFileFound(NzbFiles *pNzbFiles)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unrar: no file found"));
    QLOG_INFO() << tr("Unrar: no file found for %1").arg(pNzbFiles->strName);
}

void MainWindow::slotUnrarFinished(NzbFiles *pNzbFiles, bool bSuccess)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    if (bSuccess) {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unrar finished successfully"));
        QLOG_INFO() << tr("Unrar finished successfully for %1").arg(pNzbFiles->strName);
    } else {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unrar finished with error(s)"));
        QLOG_ERROR() << tr("Unrar finished with error(s) for %1").arg(pNzbFiles->strName);
    }
}

void MainWindow::slotUnsplitStart(NzbFiles *pNzbFiles)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unsplit in progress..."), ":/images/unsplit.png");
    QLOG_INFO() << tr("Unsplit in progress for %1...").arg(pNzbFiles->strName);
}

// A damaged volume header can announce no volume at all: then there is no percentage to show.
void MainWindow::slotUnsplitProgress(NzbFiles *pNzbFiles, quint32 uiPosCrt, quint32 uiPosTotal)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    if (uiPosTotal == 0) {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unsplit in progress..."), ":/images/unsplit.png");
        return;
    }
    const quint64 percentage = qMin<quint64>(quint64(uiPosCrt) * 100 / uiPosTotal, 100);
    showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unsplit in progress: %1%").arg(percentage), ":/images/unsplit.png");
}

void MainWindow::slotUnsplitDone(NzbFiles *pNzbFiles, QString strError)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    if (strError.isEmpty()) {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unsplit finished successfully"));
        QLOG_INFO() << tr("Unsplit finished successfully for %1...").arg(pNzbFiles->strName);
    } else {
        showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unsplit finished with error(s): %1").arg(strError));
        QLOG_ERROR() << tr("Unsplit finished with error(s) for %1: %2").arg(pNzbFiles->strName, strError);
    }
}

// Decoded files that are not there at the end make the NZB fail: it is not downloaded whole.
void MainWindow::noteFilesGone(NzbFiles *pNzbFiles, const ThreadClean &thread) const
{
    QString strGone;
    if (thread.isDownloadFolderGone())
        strGone = tr("the download folder %1 is gone").arg(pNzbFiles->strDownloadFolder);
    const QStringList files = thread.getFilesGone();
    if (!files.isEmpty())
        strGone = tr("%1 decoded file(s) gone from the download folder before the end: %2")
                      .arg(files.size())
                      .arg(files.join(QStringLiteral(", ")));
    if (strGone.isEmpty())
        return;
    QMutexLocker locker(&pNzbFiles->mutex);
    pNzbFiles->bPostProcessingSucceeded = false;
    if (!pNzbFiles->strPostProcessingProblem.isEmpty())
        strGone = pNzbFiles->strPostProcessingProblem + QStringLiteral("; ") + strGone;
    pNzbFiles->strPostProcessingProblem = strGone;
}

// Each file that stayed goes to the log with its reason; the row names the first few.
QString MainWindow::filesLeftBehindText(const NzbFiles *pNzbFiles, const ThreadClean &thread,
                                        QList<EndLogLine> &log) const
{
    const int kNamedInRow = 3;
    const QStringList files = thread.getFilesNotMoved();
    const QString destination = pNzbFiles->getDestination();
    QStringList named;
    for (const QString &path : files) {
        const QString reason = thread.getReasonNotMoved(path);
        log.append({QsLogging::ErrorLevel,
                    tr("NZB %1: %2 could not be moved to %3: %4").arg(pNzbFiles->strName, path, destination, reason)});
        if (named.size() < kNamedInRow)
            named << QFileInfo(path).fileName() + QStringLiteral(": ") + reason;
    }
    if (files.size() > kNamedInRow)
        named << tr("and %1 more").arg(files.size() - kNamedInRow);
    return tr("%1: %2 file(s) could not be moved to %3 (%4), they stay in %5")
        .arg(pNzbFiles->strName)
        .arg(files.size())
        .arg(destination, named.join(QStringLiteral("; ")), pNzbFiles->strDownloadFolder);
}

// Most downloads hold no split file: finding none is told, not reported as a failure.
void MainWindow::slotUnsplitNoFileFound(NzbFiles *pNzbFiles)
{
    QTreeWidgetItem *row = postProcessingRow(pNzbFiles);
    if (!row)
        return;
    showStage(row, hashInputsStandAside.value(pNzbFiles), tr("Unsplit: no split file found"));
    QLOG_INFO() << tr("Unsplit: no split file found for %1").arg(pNzbFiles->strName);
}

void MainWindow::showCleaning(NzbFiles *pNzbFiles)
{
    if (!pNzbFiles->pTreeItem)
        return;
    Rows::setIcon(pNzbFiles->pTreeItem, QStringLiteral(":/images/clean_balai.png"));
    Rows::setMessage(pNzbFiles->pTreeItem, tr("Cleaning ") + pNzbFiles->strName);
}

// The clean-up moves files out of the download folder and deletes what the stages used up: it
// starts only once the NZB's record says so, so that a start after a crash in the middle of it
// finishes the move instead of running the post-processing again on what is left.
void MainWindow::slotDownloadListNzbFinished(NzbFiles *pNzbFiles)
{
    if (!pNzbFiles || pNzbFiles->bDeleted)
        return;
    showCleaning(pNzbFiles);
    pNzbFiles->endRecord = NzbFiles::EndRecord::CleaningUnderWay;
    recordCleanUpThenStart(pNzbFiles);
}

void MainWindow::recordCleanUpThenStart(NzbFiles *pNzbFiles)
{
    saveEndThen(pNzbFiles, &MainWindow::startCleanUpOnceRecorded);
}

// A record that could not be written holds the clean-up back. (The writer reports why before it
// answers here, through signalRecordNotWritten: the window knows the folder and the reason by then.)
// An NZB the saved queue does not hold has no record that could say otherwise.
void MainWindow::startCleanUpOnceRecorded(NzbFiles *pNzbFiles, bool bRecorded)
{
    const QList<NzbFiles *> &saved = AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles;
    if (bRecorded || !saved.contains(pNzbFiles))
        startCleanUp(pNzbFiles);
    else
        waitForCleanUpRecord(pNzbFiles);
}

// Writes the NZB's record in the background; once it is on disk (or could not be written),
// `recorded` runs and the lines of `log` are written, in the writer's thread, and `next` runs in the
// window's thread (told whether the record was written) unless the program has ended.
void MainWindow::saveEndThen(NzbFiles *pNzbFiles, void (MainWindow::*next)(NzbFiles *, bool), const QList<EndLogLine> &log,
                             const std::function<void(bool)> &recorded)
{
    QPointer<MainWindow> window(this);
    NzbConfiguration &queue = AppConfiguration::getInstance()->nzbConfiguration;
    queue.saveInBackgroundThen(pNzbFiles, [window, pNzbFiles, next, log, recorded](bool bWritten) {
        if (recorded)
            recorded(bWritten);
        QsLogging::TrackedLogLines::log(log);
        if (!window)
            return; // the program has ended
        QMetaObject::invokeMethod(
            window.data(),
            [window, pNzbFiles, next, bWritten] {
                if (window)
                    (window.data()->*next)(pNzbFiles, bWritten);
            },
            Qt::QueuedConnection);
    });
}

// Like a download folder that fills: the NZB waits, its row and the log say why, and it goes on by
// itself once its record can be written (tried again every second, retryCleanUpRecords).
void MainWindow::waitForCleanUpRecord(NzbFiles *pNzbFiles)
{
    const bool bToldAlready = hashCleanUpsWaitingForRecord.contains(pNzbFiles);
    hashCleanUpsWaitingForRecord.insert(pNzbFiles, false);
    if (bToldAlready)
        return;
    const QString text = tr("Paused: its clean-up waits for its queue record, which could not be written in %1 (%2). "
                            "It goes on by itself once the record can be written.")
                             .arg(strQueueNotSavedFolder, strQueueNotSavedReason);
    QLOG_ERROR() << tr("NZB %1: %2").arg(pNzbFiles->strName, text);
    if (pNzbFiles->bDeleted || !pNzbFiles->pTreeItem)
        return;
    Rows::setMessage(pNzbFiles->pTreeItem, text);
    Rows::setIcon(pNzbFiles->pTreeItem, QStringLiteral(":/images/download_warning.png"));
}

// Each clean-up held back asks for its record again, one try at a time; once the exit has begun,
// the record written at the exit keeps it for the next start.
void MainWindow::retryCleanUpRecords()
{
    for (auto it = hashCleanUpsWaitingForRecord.begin(); it != hashCleanUpsWaitingForRecord.end();) {
        NzbFiles *nzb = it.key();
        if (nzb->bDeleted) {
            it = hashCleanUpsWaitingForRecord.erase(it);
            continue;
        }
        if (!it.value()) {
            it.value() = true;
            recordCleanUpThenStart(nzb);
        }
        ++it;
    }
}

// Once the exit has begun no clean-up starts: the record keeps it for the next start. An NZB
// removed meanwhile is cleaned all the same (its end then touches no row).
void MainWindow::startCleanUp(NzbFiles *pNzbFiles)
{
    if (bClosing)
        return;
    if (hashCleanUpsWaitingForRecord.remove(pNzbFiles) > 0 && !pNzbFiles->bDeleted)
        showCleaning(pNzbFiles);
    auto *thread = new ThreadClean(this);
    thread->pNzbFiles = pNzbFiles;
    thread->setFoldersKept(DownloadNzbManager::getInstance()->foldersKeptBesides(pNzbFiles));
    listThreadClean.append(thread);
    connect(thread, SIGNAL(signalCleanDone(NzbFiles*)), this, SLOT(slotDownloadListNzbFinishedAndCleaned(NzbFiles*)));
    thread->start(QThread::InheritPriority);
}

void MainWindow::slotDownloadListNzbFinishedAndCleaned(NzbFiles *pNzbFiles)
{
    ThreadClean *thread = nullptr;
    for (ThreadClean *candidate : qAsConst(listThreadClean)) {
        if (candidate->pNzbFiles == pNzbFiles) {
            thread = candidate;
            break;
        }
    }
    if (thread) {
        disconnect(thread, SIGNAL(signalCleanDone(NzbFiles*)), this, SLOT(slotDownloadListNzbFinishedAndCleaned(NzbFiles*)));
        listThreadClean.removeAll(thread);
        // The signal is sent at the very end of the run: the thread has nothing left to do.
        thread->wait();
    }
    if (pNzbFiles)
        reportCleanDone(pNzbFiles, thread);
    if (thread)
        thread->deleteLater();
    slotDownloadListItemSelectionChanged();
}

// What the clean-up could not do, and a name that was taken in the destination, keep the NZB's
// record: its row tells it also after a restart, until the user removes the NZB. An NZB removed
// while it was cleaned has no row left to show anything in.
void MainWindow::reportCleanDone(NzbFiles *pNzbFiles, const ThreadClean *thread)
{
    const bool bDestinationCreated = !thread || thread->isDestinationCreated();
    const bool bFilesLeftBehind = thread && thread->hasFilesLeftBehind();
    QList<EndLogLine> log;
    QString strRenamed;
    if (thread) {
        for (const QString &path : thread->getFilesRenamed())
            log.append({QsLogging::WarnLevel, tr("NZB %1: a file of that name was already in the destination, kept as %2")
                                                  .arg(pNzbFiles->strName, path)});
        strRenamed = filesRenamedText(thread->getFilesRenamed());
        for (const QString &path : thread->getFilesAlreadyThere())
            log.append({QsLogging::InfoLevel, tr("NZB %1: %2 was already there, whole and the same: it is kept once")
                                                  .arg(pNzbFiles->strName, path)});
        for (const QString &path : thread->getFilesOfOthers())
            log.append({QsLogging::WarnLevel, tr("NZB %1: %2 stays in its download folder: the program did not download it")
                                                  .arg(pNzbFiles->strName, path)});
        noteFilesGone(pNzbFiles, *thread);
    }
    QString strFailure;
    if (!bDestinationCreated)
        strFailure = tr("%1: the destination folder %2 could not be created, the files stay in %3")
                         .arg(pNzbFiles->strName, pNzbFiles->getDestination(), pNzbFiles->strDownloadFolder);
    else if (bFilesLeftBehind)
        strFailure = filesLeftBehindText(pNzbFiles, *thread, log);

    QString text;
    bool bWarning = true;
    if (!strFailure.isEmpty()) {
        log.append({QsLogging::ErrorLevel, strFailure});
        text = strFailure;
    } else if (!pNzbFiles->bPostProcessingSucceeded) {
        // The row says why, when the post-processing knows.
        const QString why = pNzbFiles->strPostProcessingProblem.isEmpty()
                                ? QString()
                                : QStringLiteral(": ") + pNzbFiles->strPostProcessingProblem;
        log.append({QsLogging::ErrorLevel, tr("NZB %1 has been downloaded with error(s)").arg(pNzbFiles->strName) + why});
        text = pNzbFiles->strName + tr(" has been downloaded with error(s)") + why;
    } else {
        log.append({QsLogging::InfoLevel, tr("NZB %1 has been successfully downloaded").arg(pNzbFiles->strName)});
        text = pNzbFiles->strName + tr(" has been successfully downloaded");
        bWarning = false;
    }
    if (!strRenamed.isEmpty())
        text += QStringLiteral("; ") + strRenamed;

    const bool bOutcomeKept = !strFailure.isEmpty() || !strRenamed.isEmpty();
    pNzbFiles->endRecord = bOutcomeKept ? NzbFiles::EndRecord::OutcomeKept : NzbFiles::EndRecord::EndReported;
    pNzbFiles->strOutcome = text;
    pNzbFiles->bOutcomeIsWarning = bWarning;
    if (bOutcomeKept)
        UtilsNzbCompressUncompress::saveOutcome(pNzbFiles->strHistoryFile, text);
    tellEnd(pNzbFiles, log);
}

// The end is told once, whenever the program stops: its lines go to the log, in the writer's
// thread, only once the record holds them with the place in the log they go to; then the row and
// the tray say it. A start that finds the clean-up under way cleans and tells; one that finds the
// end being told looks in the log for what did not arrive, and tells only that.
//
// Once the record holds the end, no start cleans the NZB up again: the ledger of its files goes
// then, before the end's lines (a start that does not find them all tells the end again, and the
// ledger goes with it). An NZB without a record (removed meanwhile) has no start to clean it up.
void MainWindow::tellEnd(NzbFiles *pNzbFiles, const QList<EndLogLine> &log)
{
    const QList<NzbFiles *> &saved = AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles;
    pNzbFiles->endLines = QsLogging::TrackedLogLines::aimedAt(AppConfiguration::getInstance()->logFilePath(), log);
    ++iEndsBeingTold;
    const QString folder = pNzbFiles->strDownloadFolder;
    const bool bRecordKept = saved.contains(pNzbFiles);
    saveEndThen(pNzbFiles, &MainWindow::showCleanDone, log, [folder, bRecordKept](bool bWritten) {
        // What could not come back from a view is known by the ledger until a later removal of it.
        if (!folder.isEmpty() && (bWritten || !bRecordKept) && !InputView::standsAside(folder, folder))
            JobFileLedger::removeFrom(folder, folder);
    });
}

// Once the end is in the log: the row and the tray say how it ended. A record that could not be
// written changes nothing here: the one on disk still says the clean-up is under way, and it goes
// with the rest.
void MainWindow::showCleanDone(NzbFiles *pNzbFiles, bool /*bRecorded*/)
{
    --iEndsBeingTold;
    endTold(pNzbFiles);
    if (pNzbFiles->bDeleted || !pNzbFiles->pTreeItem)
        return;
    strLastFinishedDestination = pNzbFiles->getDestination();
    const QString &text = pNzbFiles->strOutcome;
    const bool bWarning = pNzbFiles->bOutcomeIsWarning;
    showEnd(pNzbFiles->pTreeItem, text, bWarning);
    showTrayMessage(bWarning ? tr("Error") : tr("Information"), text,
                    bWarning ? QSystemTrayIcon::Critical : QSystemTrayIcon::Information);
    slotDownloadListItemSelectionChanged();
}

// The record no longer needs the end's lines: an NZB whose outcome needs no keeping loses its
// record, one whose outcome is kept keeps it without them.
void MainWindow::endTold(NzbFiles *pNzbFiles)
{
    pNzbFiles->bCleaned = true;
    const bool bLinesKept = !pNzbFiles->endLines.isEmpty();
    pNzbFiles->endLines = QsLogging::TrackedLogLines();
    NzbConfiguration &queue = AppConfiguration::getInstance()->nzbConfiguration;
    if (pNzbFiles->endRecord == NzbFiles::EndRecord::EndReported) {
        pNzbFiles->endRecord = NzbFiles::EndRecord::None;
        queue.deleteInBackground(pNzbFiles);
    } else if (bLinesKept) {
        queue.saveInBackground(pNzbFiles);
    }
}

// The files kept under another name because a different file had theirs in the destination;
// the first few are named. Empty when there is none.
QString MainWindow::filesRenamedText(const QStringList &paths) const
{
    if (paths.isEmpty())
        return QString();
    const int kNamedInRow = 3;
    QStringList named;
    for (const QString &path : paths.mid(0, kNamedInRow))
        named << QFileInfo(path).fileName();
    if (paths.size() > kNamedInRow)
        named << tr("and %1 more").arg(paths.size() - kNamedInRow);
    return tr("%1 file(s) saved under another name, as a different file had theirs in %2: %3")
        .arg(paths.size())
        .arg(QDir::toNativeSeparators(QFileInfo(paths.first()).absolutePath()), named.join(QStringLiteral(", ")));
}

// The final state of an NZB's row.
void MainWindow::showEnd(QTreeWidgetItem *row, const QString &text, bool bWarning)
{
    Rows::setProgress(row, 100);
    if (bWarning) {
        Rows::setIcon(row, QStringLiteral(":/images/download_warning.png"));
    } else {
        Rows::setSubjectColour(row, Qt::darkGreen);
        Rows::setIcon(row, QStringLiteral(":/images/download_ok.png"));
    }
    Rows::setMessage(row, text);
}

// A start finds the NZB's end where the record left it: a clean-up under way is done again (it
// takes up the files it had moved); an end being told is told as far as the log does not have it
// yet (`untold`), and an end told is shown, not told again.
void MainWindow::resumeEnd(NzbFiles *pNzbFiles, const QList<EndLogLine> &untold)
{
    switch (pNzbFiles->endRecord) {
    case NzbFiles::EndRecord::CleaningUnderWay:
        QLOG_INFO() << tr("NZB %1: its clean-up was interrupted, it goes on").arg(pNzbFiles->strName);
        slotDownloadListNzbFinished(pNzbFiles);
        break;
    case NzbFiles::EndRecord::OutcomeKept:
    case NzbFiles::EndRecord::EndReported: {
        if (!untold.isEmpty()) {
            tellEnd(pNzbFiles, untold);
            break;
        }
        endTold(pNzbFiles);
        if (pNzbFiles->pTreeItem)
            showEnd(pNzbFiles->pTreeItem, pNzbFiles->strOutcome, pNzbFiles->bOutcomeIsWarning);
        break;
    }
    case NzbFiles::EndRecord::None:
        break;
    }
}

// The lines of the ends being told that the log does not have, read for all of them at once: two
// ends of one name tell the same lines, and one line in the log stands for one of them only.
QHash<NzbFiles *, QList<MainWindow::EndLogLine>> MainWindow::endLinesNotYetLogged(const QList<NzbFiles *> &listNzbs)
{
    QList<NzbFiles *> listTelling;
    QList<QsLogging::TrackedLogLines> notes;
    for (NzbFiles *nzb : listNzbs) {
        const bool bTelling = nzb->endRecord == NzbFiles::EndRecord::OutcomeKept
                              || nzb->endRecord == NzbFiles::EndRecord::EndReported;
        if (nzb->bFinished && bTelling && !nzb->endLines.isEmpty()) {
            listTelling << nzb;
            notes << nzb->endLines;
        }
    }
    const QList<QList<EndLogLine>> untold = QsLogging::TrackedLogLines::notYetLoggedOfEach(notes);
    QHash<NzbFiles *, QList<EndLogLine>> hashUntold;
    for (int i = 0; i < listTelling.size(); ++i)
        hashUntold.insert(listTelling.at(i), untold.at(i));
    return hashUntold;
}
