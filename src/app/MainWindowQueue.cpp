// The roads by which NZB files reach the queue (command line, a later start, a drop, the open
// dialog, the browser, the search and the history all end in addNzbFile), and the saved queue
// put back at start-up.
#include "app/MainWindow.h"

#include "app/NzbBackgroundReader.h"
#include "config/AppConfiguration.h"
#include "config/UtilsFilesFolders.h"
#include "config/NzbHandOverFolder.h"
#include "config/WriteAsideNotes.h"
#include "dialogs/DialogDownloadNzb.h"
#include "dialogs/DialogHistoryNzb.h"
#include "dialogs/UtilsNzbCompressUncompress.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbArticleIndex.h"
#include "model/NzbFiles.h"
#include "model/NzbParser.h"
#include "QsLog/QsLog.h"
#include "QsLog/TrackedLogLines.h"

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr int kMaxDroppedFiles = 32;
// Below this many files, an NZB's segment paths take no noticeable time.
constexpr qint64 kFilesPlacedAtOnce = 2000;

// An argument names an NZB file by its suffix, in any letter case.
bool hasNzbSuffix(const QFileInfo &info)
{
    return info.suffix().toLower() == QLatin1String("nzb");
}

// The names the note gives of a lost addition's files, as a parenthesis after the folder's
// "what the program downloaded into it"; empty when it gives none. A few at most.
QString noteFileNamesText(const QStringList &names)
{
    constexpr int kNamesShown = 5;
    if (names.isEmpty())
        return QString();
    QString shown = names.mid(0, kNamesShown).join(QStringLiteral(", "));
    if (names.size() > kNamesShown)
        shown = MainWindow::tr("%1 and %n more", nullptr, names.size() - kNamesShown).arg(shown);
    return QStringLiteral(" (%1)").arg(shown);
}

// What stays of what a lost addition downloaded, when something does; empty otherwise.
QString whatStaysOfLostAddition(const NzbConfiguration::AdditionNote &lost,
                                DownloadNzbManager::LostAdditionFolder removal)
{
    const QString folder = QDir::toNativeSeparators(lost.downloadFolder);
    switch (removal) {
    case DownloadNzbManager::LostAdditionFolder::NamesNotNoted:
        return MainWindow::tr("NZB %1 was being added when the program stopped: which files of its download folder %2 "
                              "it downloaded is not known, so only the program's hidden folders were removed from it")
            .arg(lost.name, folder);
    case DownloadNzbManager::LostAdditionFolder::NotItsFolder:
        return MainWindow::tr("NZB %1 was being added when the program stopped: %2 is not known as the download "
                              "folder the program made for it, so only the program's hidden folders were removed "
                              "from it")
            .arg(lost.name, folder);
    case DownloadNzbManager::LostAdditionFolder::FilesStay:
        return MainWindow::tr("NZB %1 was being added when the program stopped: files that the program cannot tell "
                              "for its own stay in its download folder %2 (named otherwise than its files ask, or "
                              "dated before its addition)")
            .arg(lost.name, folder);
    case DownloadNzbManager::LostAdditionFolder::Unreachable:
        return MainWindow::tr("NZB %1 was being added when the program stopped: its download folder %2 cannot be "
                              "reached (the file system the program made it on is not mounted there), so what the "
                              "program downloaded into it stays until a start finds it")
            .arg(lost.name, folder);
    case DownloadNzbManager::LostAdditionFolder::Replaced:
        return MainWindow::tr("NZB %1 was being added when the program stopped: its download folder %2 can no longer "
                              "be reached (another file system is mounted at %3), so what the program downloaded into "
                              "it%4 stays on the file system it made it on; it is no longer waited for")
            .arg(lost.name, folder, QDir::toNativeSeparators(lost.madeMountRoot), noteFileNamesText(lost.fileNames));
    case DownloadNzbManager::LostAdditionFolder::Untouched:
    case DownloadNzbManager::LostAdditionFolder::Cleared:
        break;
    }
    return QString();
}

} // namespace

// Every NZB of the saved queue gets its rows first, then goes to the manager in the saved
// order; the manager resumes each where its record left it. An NZB with nothing left to
// download stays queued there, as one added by hand does.
void MainWindow::restoreDownloadList()
{
    const QList<NzbFiles *> listSaved = AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles;
    for (NzbFiles *nzb : listSaved)
        createNzbItems(nzb);
    // What was written aside where no NZB's step will look again: by jobs of the manual repair
    // window that the last run did not end, and, once, by an earlier version for the saved NZBs.
    WriteAsideNotes::endJobsOfEarlierRuns();
    DownloadNzbManager::clearEarlierWriteAside(listSaved);
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // Read before any end is told again, so that no line told now is taken for one of before.
    const QHash<NzbFiles *, QList<EndLogLine>> untoldEnds = endLinesNotYetLogged(listSaved);
    for (NzbFiles *nzb : listSaved) {
        // A download folder that could not be used, nothing of the NZB in it yet: the one the
        // settings give now is taken.
        if (!nzb->bFinished && manager->adoptUsableDownloadFolder(nzb))
            AppConfiguration::getInstance()->nzbConfiguration.saveInBackground(nzb);
        QString strError;
        manager->queueNzbFiles(nzb, strError);
        if (nzb->bFinished)
            resumeEnd(nzb, untoldEnds.value(nzb));
    }
    manager->followKnownNzbs();
    // The download folders of lost additions wait for a start that knows the program's hidden
    // folders there (their notes stay).
    if (!WriteAsideNotes::isProgramKeyUnreadable())
        removeWhatLostAdditionsDownloaded();
    if (listSaved.isEmpty())
        cleanLeftoversOfEmptyQueue();
}

// Before the start names them (nameLostAdditions): the note of each stays until both are done.
// What stays in a download folder is said, with the folder; a folder that cannot be reached now
// keeps the note for a later start, and is said again at each, until another file system is
// mounted where the folder's was.
void MainWindow::removeWhatLostAdditionsDownloaded()
{
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    for (NzbConfiguration::AdditionNote &lost : AppConfiguration::getInstance()->nzbConfiguration.listLostAdditions) {
        const DownloadNzbManager::LostAdditionFolder removal = manager->removeFolderOfLostAddition(lost);
        const QString stays = whatStaysOfLostAddition(lost, removal);
        if (!stays.isEmpty())
            QLOG_WARN() << stays;
        lost.bRemovalDone = removal != DownloadNzbManager::LostAdditionFolder::Unreachable;
    }
}

// Only after a configuration that loaded: otherwise the Cache folder may be a default that is
// not the user's, and records that could not be read are still worth a later start. Only the
// segment folders the program makes are removed (the Cache folder may be shared), and a record
// that could not be opened stays with its backup for a later start, as do damaged records set
// aside at start.
void MainWindow::cleanLeftoversOfEmptyQueue()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    if (!config->loaded)
        return;
    config->cleanCacheFolder();
    const QDir records(AppConfiguration::getNzbFolder());
    if (!records.exists())
        return;
    const QFileInfoList files = records.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    QSet<QString> setKept;
    for (const QFileInfo &file : files) {
        QFile probe(file.absoluteFilePath());
        if (!probe.open(QIODevice::ReadOnly) || NzbConfiguration::isDamagedName(file.fileName()))
            setKept << file.fileName() << file.fileName() + NzbConfiguration::backupSuffix();
    }
    for (const QFileInfo &file : files) {
        if (!setKept.contains(file.fileName()))
            QFile::remove(file.absoluteFilePath());
    }
}

namespace {

QString listed(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << QStringLiteral("- ") + name;
    return lines.join(QLatin1Char('\n'));
}

// An NZB of the saved queue that is a copy of the NZB in `strNzbFile`, or in the NZB history's
// `strHistoryFile` (NzbArticleIndex: its files all files of that NZB): its name (empty when there
// is none, or that NZB cannot be read), how many files it holds, and how many the NZB has.
struct QueuedCopy
{
    QString name;
    qint64 filesQueued = 0;
    qint64 files = 0;
};

QueuedCopy queuedCopyOf(const QString &strNzbFile, const QString &strHistoryFile)
{
    QString strError;
    NzbFiles *read = nullptr;
    if (!strNzbFile.isEmpty())
        read = NzbParser::parseFile(strNzbFile, strError);
    else
        UtilsNzbCompressUncompress::loadHistoryFile(strHistoryFile, read, strError);
    const std::unique_ptr<NzbFiles> nzb(read);
    if (!nzb)
        return QueuedCopy();
    const NzbArticleIndex articles(*nzb);
    for (const NzbFiles *queued : AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles) {
        if (!queued->bDeleted && articles.isCopy(*queued))
            return {queued->strName, queued->getFileCount(), nzb->getFileCount()};
    }
    return QueuedCopy();
}

} // namespace

// The NZB file is named only while it is there: the history window, the search and the browser
// hand theirs over in files removed right after the addition. Nothing is to be added again while
// the download queue holds a copy of it (the same NZB added twice): that would download its files
// twice.
QString MainWindow::howToAddAgain(const QString &strNzbFile, const QString &strHistoryFile)
{
    const bool bFileThere = QFileInfo(strNzbFile).isFile();
    const bool bInHistory = !strHistoryFile.isEmpty() && QFileInfo(strHistoryFile).isFile();
    if (!bFileThere && !bInHistory)
        return tr("its NZB file %1 is gone, and the NZB history does not hold it").arg(strNzbFile);
    const QueuedCopy copy = queuedCopyOf(bFileThere ? strNzbFile : QString(), bFileThere ? QString() : strHistoryFile);
    if (!copy.name.isEmpty() && copy.filesQueued < copy.files)
        return tr("a copy of %1 of its %2 files is in the download queue already, as NZB %3")
            .arg(copy.filesQueued)
            .arg(copy.files)
            .arg(copy.name);
    if (!copy.name.isEmpty())
        return tr("a copy of it is in the download queue already, as NZB %1").arg(copy.name);
    if (bFileThere)
        return tr("add its NZB file %1 again").arg(strNzbFile);
    return tr("add it again from the NZB history");
}

// Each NZB lost while being added is named once, in the log and in the start's box. Its note
// says where its line goes before it is written there: a later start finds it in the log and does
// not name the NZB again (a stop between the line and the box costs the box, as the end of an NZB
// does). The note goes once the NZB is named and what it downloaded removed; a start stopped
// before that leaves it to the next, which finishes what is left. The entries of the box.
QStringList MainWindow::nameLostAdditions()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    QStringList named;
    for (NzbConfiguration::AdditionNote &addition : config->nzbConfiguration.listLostAdditions) {
        if (!addition.bNamed) {
            const QString advice = howToAddAgain(addition.nzbFile, addition.historyFile);
            const QsLogging::TrackedLogLines::Line line{
                QsLogging::ErrorLevel,
                tr("NZB %1 was being added when the program stopped, and is not in the download queue: %2")
                    .arg(addition.name, advice)};
            addition.naming = QsLogging::TrackedLogLines::aimedAt(config->logFilePath(), {line});
            NzbConfiguration::rewriteAdditionNote(addition);
            QsLogging::TrackedLogLines::log({line});
            addition.bNamed = true;
            named << QStringLiteral("%1: %2").arg(addition.name, advice);
        }
        if (addition.bRemovalDone) {
            NzbConfiguration::removeAdditionNote(addition.notePath);
        } else if (!addition.bNamingLogged) {
            // A note that waits for its download folder may outlive the log that names the NZB.
            addition.bNamingLogged = true;
            NzbConfiguration::rewriteAdditionNote(addition);
        }
    }
    return named;
}

void MainWindow::reportUnreadableSavedState()
{
    const AppConfiguration *config = AppConfiguration::getInstance();
    const QStringList &nzbs = config->nzbConfiguration.listUnrestoredNzbs;
    const QStringList lost = nameLostAdditions();
    const QStringList &servers = config->serversConfiguration.listUnreadableFiles;
    const QString key = config->unreadableKeyText();
    if (nzbs.isEmpty() && lost.isEmpty() && servers.isEmpty() && key.isEmpty())
        return;
    QStringList parts;
    if (!lost.isEmpty())
        parts << tr("These NZBs were being added when the program stopped, and are not in the download queue:\n%1")
                     .arg(listed(lost));
    if (!nzbs.isEmpty())
        parts << tr("These NZBs of the saved queue could not be restored: their record and its backup are "
                    "damaged.\n%1\nThe damaged files are kept in %2 with the suffix %3.")
                     .arg(listed(nzbs), AppConfiguration::getNzbFolder(), NzbConfiguration::damagedSuffix());
    if (!servers.isEmpty())
        parts << tr("These server records could not be read, so their servers are missing:\n%1\nThe files are "
                    "kept in %2.")
                     .arg(listed(servers), AppConfiguration::getServersFolder());
    if (!key.isEmpty())
        parts << key;
    showStartBoxLater(QMessageBox::Warning, parts.join(QStringLiteral("\n\n")));
}

// A box of the start comes once the event loop runs (the window is on screen then), or before
// the first question or box of an addition, which waits for it: the user meets what the start
// has to say first, above the window, and not under an add dialog that opened after it.
void MainWindow::showStartBoxLater(QMessageBox::Icon icon, const QString &text)
{
    listStartBoxesDue.append({icon, text});
    QPointer<MainWindow> window(this);
    QTimer::singleShot(0, this, [window] {
        if (window)
            window->showStartBoxesDue();
    });
}

void MainWindow::showStartBoxesDue()
{
    const QList<QPair<QMessageBox::Icon, QString>> due = listStartBoxesDue;
    listStartBoxesDue.clear();
    if (bClosing)
        return;
    for (const auto &box : due)
        listStartBoxes.append(showBoxAside(box.first, box.second, Qt::WindowModal));
}

// The program goes on meanwhile (later starts hand their files over, additions without questions
// are queued); only what would come over the start's boxes waits. False once the exit has begun.
bool MainWindow::waitForStartBoxes()
{
    showStartBoxesDue();
    for (;;) {
        listStartBoxes.removeAll(nullptr);
        if (listStartBoxes.isEmpty() || bClosing)
            break;
        QEventLoop answered;
        connect(listStartBoxes.first(), &QObject::destroyed, &answered, &QEventLoop::quit);
        connect(this, &MainWindow::signalExitBegun, &answered, &QEventLoop::quit);
        // A loop that cannot run (the application was told to quit) returns at once.
        if (answered.exec() < 0)
            break;
    }
    return !bClosing;
}

// A box that holds nothing up: the event loop goes on while it is open, so that the NZB files of
// the start and those later starts hand over are queued meanwhile, and the reading of a file,
// which lets the window answer, does not wait for the box to be answered. The text is shown as
// it is, never read as markup (names come from files). Qt::WindowModal keeps the window waiting
// for the answer, but not the program.
QMessageBox *MainWindow::showBoxAside(QMessageBox::Icon icon, const QString &text, Qt::WindowModality modality)
{
    auto *box = new QMessageBox(icon, tr("Tessaquill+"), text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(modality);
    box->show();
    return box;
}

void MainWindow::addNzbFile(const QString &strNzbPath, const QString &strNzbName, const QString &strDestination)
{
    addNzbFileNoted(strNzbPath, strNzbName, strDestination, QString());
}

// From the moment the addition says so ("Adding new NZB"), and while the user is asked, a note
// names the NZB (an argument's note names it from the moment it was taken): a stop before its
// record is on disk costs it, but the next start says which. The note goes when the addition is
// given up.
void MainWindow::addNzbFileNoted(const QString &strNzbPath, const QString &strNzbName, const QString &strDestination,
                                 const QString &strArgumentNote)
{
    // Once the exit has begun the engine is stopped for good: nothing more may reach it (an
    // argument is queued by the exit, with its note).
    if (bClosing)
        return;
    bringWindowForward();
    AppConfiguration *config = AppConfiguration::getInstance();
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QString strError;
    // The window keeps answering while the file is read; the exit may begin meanwhile.
    NzbFiles *nzb = readNzbFile(strNzbPath, strError);
    if (bClosing) {
        delete nzb;
        return;
    }
    // From here on the steps of a large NZB take time of their own: the window answers between
    // them, and between slices of its rows.
    QElapsedTimer slice;
    slice.start();
    int iNzbIndex = -1;
    if (nzb)
        nzb = manager->prepareLoadedNzb(nzb, strNzbName, QString(), &iNzbIndex);
    if (nzb && !placeSegments(nzb, manager->segmentsRoot(), iNzbIndex, slice)) {
        delete nzb;
        return;
    }
    if (!nzb) {
        giveUpAddition(strArgumentNote);
        // Answered: an exit while its box is open has nothing of it left to queue, nor to log again.
        if (argumentBeingAdded.strPath == strNzbPath)
            argumentBeingAdded = HandedOver();
        reportUnreadableNzb(strNzbPath, strNzbName, strError);
        return;
    }
    const QStringList fileNames = namesAskedFor(nzb);
    if (bClosing) {
        delete nzb;
        return;
    }
    const QString strNote = noteNzbBeingAdded(nzb, strNzbPath, strArgumentNote, fileNames);
    QLOG_INFO() << tr("Adding new NZB: %1...").arg(nzb->strName);
    nzb->bKeepPar2Files = config->autoKeepPar2Files;

    QString strChosenDestination = strDestination;
    if (strChosenDestination.isEmpty() && !config->autoDownloadNzb
        && !askWhatBecomesOfNzb(nzb, strNzbPath, strChosenDestination)) {
        giveUpAddition(strNote);
        delete nzb;
        return;
    }
    if (!strChosenDestination.isEmpty())
        nzb->setDestination(strChosenDestination, config->autoCreateSubFolderInDestination);
    // Wherever the destination came from (the add dialog, a destination menu, the default with
    // the NZB's sub-folder), it must not lie in a download folder, its own included.
    if (refuseDestinationInDownloadFolder(nzb->getDestination(), nzb)) {
        giveUpAddition(strNote);
        delete nzb;
        return;
    }

    QString strHistoryError;
    const bool bSavedToHistory =
        UtilsNzbCompressUncompress::saveNzbToHistory(strNzbPath, nzb->strName, strHistoryError, &nzb->strHistoryFile);
    if (argumentBeingAdded.strPath == strNzbPath) {
        bArgumentInHistory = true;
        argumentBeingAdded.strHistoryFile = nzb->strHistoryFile;
    }
    // The note names the copy too: a file handed over by the history window, the search or the
    // browser is removed right after the addition.
    if (!nzb->strHistoryFile.isEmpty())
        NzbConfiguration::renoteAddition(strNote, nzb->strName, QFileInfo(strNzbPath).absoluteFilePath(),
                                         nzb->strHistoryFile, nzb->strDownloadFolder, &fileNames);
    if (!bSavedToHistory && waitForStartBoxes())
        QMessageBox::critical(this, tr("Tessaquill+"), tr("Error while saving NZB history file: %1").arg(strHistoryError),
                              QMessageBox::Ok);
    if (bClosing) {
        giveUpAddition(strNote);
        delete nzb;
        return;
    }
    nzb->sortFiles(false);
    QTreeWidgetItem *nzbRow = answerBetweenSteps(slice) ? buildNzbRow(nzb, &slice) : nullptr;
    if (!nzbRow) {
        giveUpAddition(strNote);
        delete nzb;
        return;
    }
    showNzbRow(nzbRow);
    nzb->iQueueId = nextQueueId();
    config->nzbConfiguration.listNzbFiles.append(nzb);
    if (argumentBeingAdded.strPath == strNzbPath)
        argumentBeingAdded = HandedOver();
    // Reported added only once that is true after a crash too: once its record is on disk.
    const QString strAdded = tr("NZB %1 added to download list").arg(nzb->strName);
    DownloadNzbManager *engine = manager;
    nzb->bAwaitingFirstRecord = true;
    config->nzbConfiguration.saveAddedInBackground(nzb, strNote, [strAdded, engine, nzb](bool written) {
        if (written)
            QLOG_INFO() << strAdded;
        // Its post-processing goes on also when the record could not be written (the window says
        // so): the download is not held for good.
        QMetaObject::invokeMethod(engine, [engine, nzb] { engine->firstRecordWritten(nzb); }, Qt::QueuedConnection);
    });
    // An NZB with nothing to download (all its files held back, or none) stays queued as it is:
    // resuming or removing its files still reaches it, as after a restart.
    manager->queueNzbFiles(nzb, strError);
}

// The window keeps answering while a file larger than a few hundred KiB is read, in another
// thread, where its files are put in order too (the manager's own sorting then finds them in
// order); a smaller one is read at once. Each turn of the event loop
// costs a layout of the download list, more the longer the queue: in a run of small files (a
// later start handing thousands over) the window handles its events before the first and then
// once in a while, waiting for a reading without a turn for what is left of its time between two.
NzbFiles *MainWindow::readNzbFile(const QString &strNzbPath, QString &strError)
{
    if (!answerBetweenSteps(elapsedSinceAnswered))
        return nullptr;
    const bool bSmartDownload = AppConfiguration::getInstance()->autoSmartDownload;
    const auto sortFiles = [bSmartDownload](NzbFiles *read) { read->sortFiles(bSmartDownload); };
    // A small regular file is read at once: that costs less than handing it to another thread.
    const QFileInfo info(strNzbPath);
    if (info.isFile() && info.size() <= kReadInPlaceBytes) {
        NzbFiles *read = NzbParser::parseFile(strNzbPath, strError);
        if (read)
            sortFiles(read);
        return read;
    }
    // The run ends when the event loop turns again of its own.
    if (!bEndOfRunPending) {
        bEndOfRunPending = true;
        QTimer::singleShot(0, this, [this] {
            bEndOfRunPending = false;
            elapsedSinceAnswered.invalidate();
        });
    }
    const int iQuietMs = int(qMax<qint64>(0, kAnswerSliceMs - elapsedSinceAnswered.elapsed()));
    return NzbBackgroundReader::read(strNzbPath, strError, sortFiles, iQuietMs);
}

// The note of an argument names the NZB from the moment it was taken, under the name of its file
// (written again now with its name and its download folder); any other addition writes its note
// now. The note names the download folder the NZB took and, from before anything of it is
// downloaded, the names its downloads may give files there (`fileNames`), so that a start after a
// stop that cost the addition removes what it downloaded there, and nothing else. The NZB keeps
// the note's identity in its record.
QString MainWindow::noteNzbBeingAdded(NzbFiles *nzb, const QString &strNzbPath, const QString &strArgumentNote,
                                      const QStringList &fileNames)
{
    const QString strNzbFile = QFileInfo(strNzbPath).absoluteFilePath();
    QString strNote = strArgumentNote;
    if (strNote.isEmpty())
        strNote = NzbConfiguration::noteAddition(nzb->strName, strNzbFile, QString(), nzb->strDownloadFolder, &fileNames);
    else
        NzbConfiguration::renoteAddition(strNote, nzb->strName, strNzbFile, QString(), nzb->strDownloadFolder,
                                         &fileNames);
    nzb->strAdditionId = NzbConfiguration::additionId(strNote);
    return strNote;
}

// An addition that ends without the NZB queued (refused, cancelled, saved to disk instead, or cut
// short by the exit): its note goes, but for an argument the exit has queued, whose note stays
// until the saved queue is on disk.
void MainWindow::giveUpAddition(const QString &strNote)
{
    if (!listNotesQueuedAtExit.contains(strNote))
        NzbConfiguration::removeAdditionNote(strNote);
}

// The add-NZB dialog decides. True when the NZB is to be queued (into `strDestination`); false
// when it was saved to disk instead, the user cancelled, or the exit began meanwhile. A copy that
// could not be saved brings the dialog back as the user left it, the NZB still to be decided.
bool MainWindow::askWhatBecomesOfNzb(NzbFiles *nzb, const QString &strNzbPath, QString &strDestination)
{
    if (!waitForStartBoxes())
        return false;
    QPointer<DialogDownloadNzb> dialog = new DialogDownloadNzb(this);
    dialog->setWindowFlags(Qt::Sheet);
    dialog->setNzbFiles(nzb);
    for (;;) {
        const int result = dialog->exec();
        keepWizardInFront();
        // The exit may have begun while the dialog was open.
        if (!dialog || result != QDialog::Accepted || bClosing)
            break;
        createDestinationMenus();
        if (dialog->isDownloadNzbSelected() || !dialog->isSaveNzbSelected()) {
            strDestination = dialog->getDestinationPath();
            delete dialog;
            return true;
        }
        if (saveNzbFileTo(strNzbPath, nzb->strName, dialog->getSaveFilePath()) || bClosing)
            break;
    }
    delete dialog;
    return false;
}

// One more than the highest id of the saved queue (compared unsigned), 0 for an empty one. The
// highest is kept from one addition to the next: only the NZBs appended since are looked at,
// unless the saved queue changed otherwise or the manager gave the ids anew.
qint32 MainWindow::nextQueueId()
{
    const QList<NzbFiles *> &saved = AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles;
    const int iRenumberings = DownloadNzbManager::getInstance()->queueRenumberings();
    bool bWhole = false;
    QList<NzbFiles *> fresh = savedQueueSeen.since(saved, &bWhole);
    if (iRenumberings != iQueueRenumberingsSeen) {
        iQueueRenumberingsSeen = iRenumberings;
        fresh = saved;
        bWhole = true;
    }
    if (bWhole)
        uiHighestSavedQueueId = 0;
    for (const NzbFiles *nzb : qAsConst(fresh))
        uiHighestSavedQueueId = qMax(uiHighestSavedQueueId, quint32(nzb->iQueueId));
    return saved.isEmpty() ? 0 : qint32(uiHighestSavedQueueId + 1);
}

// The arguments of the command line and of later starts were promised a place in the queue (a
// later start was told its file was taken, and has ended since). Those the exit came before,
// the one being added included, are put in the saved queue here, without rows and without
// questions (the download window's choices at their defaults), and downloaded from the next
// start on.
void MainWindow::queueArgumentsLeftAtExit()
{
    if (!argumentBeingAdded.strPath.isEmpty())
        queueArgumentAtExit(argumentBeingAdded, !bArgumentInHistory);
    argumentBeingAdded = HandedOver();
    const QList<HandedOver> listLeft = listPendingArguments + listKeptMessages;
    listPendingArguments.clear();
    listKeptMessages.clear();
    for (const HandedOver &argument : listLeft)
        queueArgumentAtExit(argument, true);
}

// The note of the argument names the NZB until its record is on disk: written again with its
// name and its copy in the NZB history, under the same identity.
void MainWindow::queueArgumentAtExit(const HandedOver &argument, bool bSaveToHistory)
{
    const QString &strPath = argument.strPath;
    const QFileInfo info(strPath);
    if (!hasNzbSuffix(info)) {
        QLOG_ERROR() << tr("Cannot load %1: bad suffix").arg(strPath);
        return;
    }
    QString strError;
    NzbFiles *nzb = NzbParser::parseFile(strPath, strError);
    if (!nzb) {
        QLOG_ERROR() << tr("Error while importing NZB file: %1").arg(strError)
                            + QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(strPath));
        NzbConfiguration::removeAdditionNote(argument.strNote);
        return;
    }
    AppConfiguration *config = AppConfiguration::getInstance();
    nzb = DownloadNzbManager::getInstance()->prepareLoadedNzb(nzb, info.completeBaseName(), QString());
    nzb->bKeepPar2Files = config->autoKeepPar2Files;
    QString strHistoryError;
    nzb->strHistoryFile = argument.strHistoryFile;
    if (bSaveToHistory
        && !UtilsNzbCompressUncompress::saveNzbToHistory(strPath, nzb->strName, strHistoryError, &nzb->strHistoryFile))
        QLOG_ERROR() << tr("Error while saving NZB history file: %1").arg(strHistoryError);
    nzb->sortFiles(false);
    nzb->iQueueId = nextQueueId();
    QString strNote = argument.strNote;
    if (strNote.isEmpty())
        strNote = NzbConfiguration::noteAddition(nzb->strName, info.absoluteFilePath(), nzb->strHistoryFile);
    else
        NzbConfiguration::renoteAddition(strNote, nzb->strName, info.absoluteFilePath(), nzb->strHistoryFile);
    nzb->strAdditionId = NzbConfiguration::additionId(strNote);
    config->nzbConfiguration.listNzbFiles.append(nzb);
    listQueuedAtExit.append(nzb);
    listNotesQueuedAtExit.append(strNote);
}

// Once the saved queue is on disk with their records: a stop before that (the end of the session
// may follow its request with a kill) leaves their notes, and the next start names them.
void MainWindow::reportQueuedAtExit()
{
    for (const QString &strNote : qAsConst(listNotesQueuedAtExit))
        NzbConfiguration::removeAdditionNote(strNote);
    listNotesQueuedAtExit.clear();
    for (const NzbFiles *nzb : qAsConst(listQueuedAtExit))
        QLOG_INFO() << tr("NZB %1 was handed over but not added yet when the program ended: it is saved in the "
                          "download queue and downloaded from the next start on")
                           .arg(nzb->strName);
}

// A queue record that cannot be written costs its NZB at the next start: the user hears of it at
// once, in a box that holds nothing up, once per folder and reason; the exit says it again.
void MainWindow::slotQueueRecordNotWritten(const QString &strFolder, const QString &strReason)
{
    strQueueNotSavedFolder = strFolder;
    strQueueNotSavedReason = strReason;
    const QString cause = strFolder + QLatin1Char('\n') + strReason;
    if (bClosing || setQueueNotSavedCausesShown.contains(cause))
        return;
    setQueueNotSavedCausesShown.insert(cause);
    const QString text = tr("The download queue could not be saved in %1: %2\n\nAn NZB whose record is not saved "
                            "is missing at the next start. Free some disk space or make the folder writable: the "
                            "queue is saved again at its next change and at exit.")
                             .arg(strFolder, strReason);
    showBoxAside(QMessageBox::Critical, text, Qt::NonModal);
}

// The user who closed the program is told before it ends; an exit nobody asked for in person (the
// end of the session, the end-of-queue action) only logs it.
void MainWindow::reportQueueNotSavedAtExit()
{
    const QString text = tr("The download queue could not be saved in %1: %2\n\nThe NZBs whose record could not "
                            "be written will be missing at the next start.")
                             .arg(strQueueNotSavedFolder, strQueueNotSavedReason);
    QLOG_ERROR() << text;
    if (bSkipExitQuestion) {
        // The log may sit on the same full or read-only disk.
        qCritical().noquote() << text;
        return;
    }
    QMessageBox box(QMessageBox::Critical, tr("Tessaquill+"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The segment paths of an NZB of hundreds of thousands of files take a moment of their own: they
// are set in another thread while the window answers.
// False once the exit has begun.
bool MainWindow::placeSegments(NzbFiles *pNzbFiles, const QString &strRoot, int iNzbIndex, QElapsedTimer &slice)
{
    workOnNzb(pNzbFiles, [strRoot, iNzbIndex](NzbFiles *nzb) { nzb->setSegmentPaths(strRoot, iNzbIndex); });
    slice.restart();
    return !bClosing;
}

// So do the names the files of such an NZB ask for.
QStringList MainWindow::namesAskedFor(NzbFiles *pNzbFiles)
{
    QStringList names;
    workOnNzb(pNzbFiles, [&names](NzbFiles *nzb) { names = DecodedFileNames::namesAskedFor(*nzb); });
    return names;
}

// Work on an NZB being added that only concerns the NZB itself: for one of thousands of files, in
// another thread while the window answers.
void MainWindow::workOnNzb(NzbFiles *pNzbFiles, const std::function<void(NzbFiles *)> &work)
{
    if (pNzbFiles->getFileCount() < kFilesPlacedAtOnce)
        work(pNzbFiles);
    else
        NzbBackgroundReader::work(pNzbFiles, work);
}

// The NZB file is kept somewhere instead of being downloaded; a copy that fails is said so, with why.
bool MainWindow::saveNzbFileTo(const QString &strNzbPath, const QString &strNzbName, const QString &strSavePath)
{
    QString strWhy;
    if (UtilsFilesFolders::copyFile(strNzbPath, strSavePath, &strWhy)) {
        QLOG_INFO() << tr("NZB %1 saved to disk: %2").arg(strNzbName, strSavePath);
        return true;
    }
    const QString text = tr("NZB %1 could not be saved to disk: %2\n%3").arg(strNzbName, strSavePath, strWhy);
    QLOG_ERROR() << text;
    QMessageBox box(QMessageBox::Critical, tr("Tessaquill+"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

// From index 1: an NZB file by its suffix, in any letter case; anything else is logged. Each NZB
// file is noted first. The files are read as those of later starts are, while the window answers:
// a later start hands its file over meanwhile (it is taken after these), and the exit may begin
// (main looks whether it did before it runs the event loop).
void MainWindow::loadNzbFromArguments(const QStringList &listArguments)
{
    for (const QString &strArgument : listArguments.mid(1))
        listPendingArguments.append(keptArgument(strArgument));
    takePendingArguments();
}

// An NZB file handed over is the program's to keep until it is queued or the user answered for
// it: a note names it from now on, by the name its addition will give it (the file's, or the whole
// file name for a file named ".nzb" until it is read), with its path made absolute (a later start
// may not run from the same folder).
MainWindow::HandedOver MainWindow::keptArgument(const QString &strArgument)
{
    const QFileInfo info(strArgument);
    if (!hasNzbSuffix(info))
        return {strArgument, QString(), QString()};
    const QString strName = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    return {strArgument, NzbConfiguration::noteAddition(strName, info.absoluteFilePath(), QString()), QString()};
}

// Before the later start is told its argument was taken: kept then, it outlives a stop of the
// program right after the answer. Nothing here may run an event loop.
void MainWindow::keepMessage(const QString &strMessage)
{
    if (!bClosing)
        listKeptMessages.append(keptArgument(strMessage));
}

// Its later start gave up before it could be told that it was taken: it said so, and the
// argument is not the program's. Nothing here may run an event loop.
void MainWindow::dropKeptMessage(const QString &strMessage)
{
    const int i = keptMessageIndex(strMessage);
    if (i < 0)
        return;
    const HandedOver dropped = listKeptMessages.takeAt(i);
    if (!dropped.strNote.isEmpty())
        NzbConfiguration::removeAdditionNote(dropped.strNote);
}

MainWindow::HandedOver MainWindow::takeKeptMessage(const QString &strMessage)
{
    const int i = keptMessageIndex(strMessage);
    return i < 0 ? keptArgument(strMessage) : listKeptMessages.takeAt(i);
}

// The first kept message of this text; -1 when none is kept.
int MainWindow::keptMessageIndex(const QString &strMessage) const
{
    for (int i = 0; i < listKeptMessages.size(); ++i) {
        if (listKeptMessages.at(i).strPath == strMessage)
            return i;
    }
    return -1;
}

// One argument of a later start of the program, handled as one of the command line.
void MainWindow::handleMessage(const QString &strMessage)
{
    if (bClosing)
        return;
    listPendingArguments.append(takeKeptMessage(strMessage));
    takePendingArguments();
}

// One at a time, in the order they came: an argument that comes while the NZB of another is read
// (the window answers meanwhile) waits for it, so that the queue keeps the order they were given in.
void MainWindow::takePendingArguments()
{
    if (bTakingArguments)
        return;
    bTakingArguments = true;
    while (!listPendingArguments.isEmpty() && !bClosing)
        takeArgument(listPendingArguments.takeFirst());
    bTakingArguments = false;
}

void MainWindow::takeArgument(const HandedOver &argument)
{
    const QFileInfo info(argument.strPath);
    if (!hasNzbSuffix(info)) {
        refuseArgument(argument.strPath);
        return;
    }
    argumentBeingAdded = argument;
    bArgumentInHistory = false;
    addNzbFileNoted(argument.strPath, info.completeBaseName(), QString(), argument.strNote);
    argumentBeingAdded = HandedOver();
}

// The drop is accepted at once and the files are added from the event loop afterwards: the
// questions and messages of an addition must not hold the program the drag came from.
void MainWindow::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    QStringList listPaths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (int i = 0; i < urls.size() && i < kMaxDroppedFiles; ++i)
        listPaths.append(urls.at(i).toLocalFile());
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, listPaths] { addFilesFromDrop(listPaths); });
}

// No suffix test: a file that is no NZB file is refused by the reading, with its message.
void MainWindow::addFilesFromDrop(const QStringList &listPaths)
{
    for (const QString &path : listPaths)
        addNzbFile(path, QFileInfo(path).completeBaseName(), QString());
}

// The history window wrote this file for the hand-over only: it goes whatever the addition did.
void MainWindow::slotHistoryNzbFileToDownload(QString strNzbPath)
{
    if (dialogHistoryNzb)
        dialogHistoryNzb->close();
    addNzbFile(strNzbPath, QFileInfo(strNzbPath).completeBaseName(), QString());
    NzbHandOverFolder::removeFile(strNzbPath);
}
