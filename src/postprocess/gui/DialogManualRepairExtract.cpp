/*
 * Runs manual PAR2 repair, RAR extraction and split-file joining, each in its own area of the
 * dialog, on three worker threads that start with the dialog and stay alive between jobs. Each
 * Area record ties a worker to its stop flag, queue-dropping call, buttons, fields and state, so
 * starting, stopping and returning to idle are written once for all three. Only one area works at
 * a time: beginJob disables the others, and a result is taken only while its area is Running. A
 * stop leaves the area Stopping until the worker's finished signal, when workerEnded restarts the
 * thread and returns the area to idle.
 */
#include "postprocess/gui/DialogManualRepairExtract.h"

#include "ui_DialogManualRepairExtract.h"

#include "config/WriteAsideNotes.h"
#include "postprocess/Par2Backups.h"
#include "postprocess/Par2Sets.h"
#include "postprocess/ThreadParity.h"
#include "postprocess/ThreadUnrar.h"
#include "postprocess/ThreadUnsplit.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WindowTextFit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// How long the destructor waits for the workers to end.
constexpr int kEndWorkersMs = 5000;

// The worker's result codes that the boxes tell apart.
constexpr int kPar2Success = 0;
constexpr int kPar2NeedsBlocks = 2;

// Backups named in the result box; the rest are counted.
constexpr int kBackupsNamed = 10;

} // namespace

DialogManualRepairExtract::DialogManualRepairExtract(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogManualRepairExtract)
    , m_parity(new ThreadParity)
    , m_unrar(new ThreadUnrar)
    , m_unsplit(new ThreadUnsplit)
{
    ui->setupUi(this);
    WindowTextFit::install(this);
    setUpAreas();
    // Signals are connected before the threads start, so no progress, result or finished signal
    // can be missed.
    connectWorkers();
    // Manual jobs leave the source volumes in place.
    m_unrar->bDeleteVolumes = false;
    m_unsplit->bDeleteVolumes = false;
    m_parity->start(QThread::NormalPriority);
    m_unrar->start(QThread::NormalPriority);
    m_unsplit->start(QThread::NormalPriority);
}

DialogManualRepairExtract::~DialogManualRepairExtract()
{
    const QList<Area*> all = areas();
    // Nothing of a worker may reach this dialog any more, least of all a restart.
    for (Area* area : all)
        area->worker->disconnect(this);
    stopWorkersForGood();
    for (Area* area : all) {
        QThread* worker = area->worker;
        // The workers are created without a parent, so the dialog deletes them itself.
        if (!worker->isRunning()) {
            delete worker;
            continue;
        }
        // Still busy (a join held up by a slow disk, say): destroying a running thread would
        // abort the program, so it deletes itself once it has ended. Its stop flag stays set.
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        // The thread may have ended between isRunning and connect; finished was then already sent
        // and would never reach deleteLater.
        if (worker->isFinished())
            worker->deleteLater();
    }
}

void DialogManualRepairExtract::stopWorkersForGood()
{
    const QList<Area*> all = areas();
    // All three are told at once, so that they stop side by side.
    for (Area* area : all) {
        area->dropQueuedJobs();
        *area->stopFlag = true;
    }
    // One deadline serves all three waits, so the whole wait lasts at most kEndWorkersMs, not that
    // long per worker. A worker still running afterwards is left to the destructor.
    const QDeadlineTimer deadline(kEndWorkersMs);
    for (Area* area : all)
        area->worker->wait(deadline);
}

void DialogManualRepairExtract::setProgramFolder(const QString& folder)
{
    // Only the parity and unrar workers take a program folder; ThreadUnsplit has none to set.
    m_parity->setProgramFolder(folder);
    m_unrar->setProgramFolder(folder);
}

QFileInfoList DialogManualRepairExtract::par2Files(const QString& folder)
{
    return Par2Sets::par2Files(folder);
}

int DialogManualRepairExtract::unsplitPercent(quint32 current, quint32 total)
{
    if (total == 0)
        return 0;
    // The 64-bit product cannot overflow. Example: 3 of 7 volumes gives 300 / 7 = 42, and a
    // current past the total is held at 100.
    return int(qMin<quint64>(quint64(current) * 100 / total, 100));
}

void DialogManualRepairExtract::setUpAreas()
{
    m_par2Area.worker = m_parity;
    m_par2Area.stopFlag = &m_parity->bStop;
    // Each area reaches its own worker's dropQueuedJobs through a lambda, so the shared area code
    // needs no worker type.
    m_par2Area.dropQueuedJobs = [this] { m_parity->dropQueuedJobs(); };
    m_par2Area.startButton = ui->pushButtonStartPar2;
    m_par2Area.browseButtons = {ui->pushButtonBrowsePar2Path};
    m_par2Area.requiredFields = {ui->lineEditPar2Path};
    m_par2Area.progressField = ui->lineEditPar2Progress;
    m_par2Area.idleText = tr("Start repairing");
    m_par2Area.runningText = tr("Stop PAR2");

    m_unrarArea.worker = m_unrar;
    m_unrarArea.stopFlag = &m_unrar->bStop;
    m_unrarArea.dropQueuedJobs = [this] { m_unrar->dropQueuedJobs(); };
    m_unrarArea.startButton = ui->pushButtonStartUnrar;
    m_unrarArea.browseButtons = {ui->pushButtonBrowseUnrarPath,
                                 ui->pushButtonBrowseUnrarDestination};
    // The password is not required, so an empty password field does not keep Start disabled.
    m_unrarArea.requiredFields = {ui->lineEditUnrarPath, ui->lineEditUnrarDestinationPath};
    m_unrarArea.progressField = ui->lineEditUnrarProgress;
    m_unrarArea.idleText = tr("Start Unrar");
    m_unrarArea.runningText = tr("Stop Unrar");

    m_unsplitArea.worker = m_unsplit;
    m_unsplitArea.stopFlag = &m_unsplit->bStop;
    m_unsplitArea.dropQueuedJobs = [this] { m_unsplit->dropQueuedJobs(); };
    m_unsplitArea.startButton = ui->pushButtonStartUnsplit;
    m_unsplitArea.browseButtons = {ui->pushButtonBrowseUnsplitPath,
                                   ui->pushButtonBrowseUnsplitDestination};
    m_unsplitArea.requiredFields = {ui->lineEditUnsplitPath, ui->lineEditUnsplitDestinationPath};
    m_unsplitArea.progressField = ui->lineEditUnsplitProgress;
    m_unsplitArea.idleText = tr("Start Unsplit");
    m_unsplitArea.runningText = tr("Stop Unsplit");
}

void DialogManualRepairExtract::connectWorkers()
{
    connect(m_parity, &ThreadParity::parityDoneSignal, this,
            &DialogManualRepairExtract::par2DoneSlot);
    connect(m_parity, &ThreadParity::UpdateProgressSignal, this,
            &DialogManualRepairExtract::par2ProgressSignal);
    connect(m_unrar, &ThreadUnrar::UpdateProgressSignal, this,
            &DialogManualRepairExtract::unrarProgressSignal);
    connect(m_unrar, &ThreadUnrar::unrarDoneSignal, this,
            &DialogManualRepairExtract::unrarDoneSlot);
    connect(m_unsplit, &ThreadUnsplit::UpdateProgressSignal, this,
            &DialogManualRepairExtract::unsplitProgress);
    connect(m_unsplit, &ThreadUnsplit::unsplitDoneSignal, this,
            &DialogManualRepairExtract::unsplitDoneSlot);
    // A worker's end reaches this dialog after every signal it sent before it: a stopped
    // job's late result is seen (and ignored) before the area can run another job.
    for (Area* area : areas()) {
        connect(area->worker, &QThread::finished, this, [this, area] { workerEnded(*area); },
                Qt::QueuedConnection);
    }
}

QList<DialogManualRepairExtract::Area*> DialogManualRepairExtract::areas()
{
    // These are pointers to members, valid for the dialog's whole life, which is what lets the
    // finished lambdas in connectWorkers keep them.
    return {&m_par2Area, &m_unrarArea, &m_unsplitArea};
}

bool DialogManualRepairExtract::anyAreaBusy() const
{
    // Stopping counts as busy, so nothing new starts and no folder changes until the worker has
    // ended.
    return m_par2Area.state != AreaState::Idle || m_unrarArea.state != AreaState::Idle
        || m_unsplitArea.state != AreaState::Idle;
}

// --- Folders ---------------------------------------------------------------------------

void DialogManualRepairExtract::slotPar2BrowsePath()
{
    browseInto(ui->lineEditPar2Path, tr("Choose PAR2 directory"));
}

void DialogManualRepairExtract::slotUnrarBrowsePath()
{
    browseInto(ui->lineEditUnrarPath, tr("Choose Unrar directory"));
}

void DialogManualRepairExtract::slotUnrarDestinationBrowsePath()
{
    browseInto(ui->lineEditUnrarDestinationPath, tr("Choose Unrar Destination directory"));
}

void DialogManualRepairExtract::slotUnsplitBrowsePath()
{
    browseInto(ui->lineEditUnsplitPath, tr("Choose Unsplit directory"));
}

void DialogManualRepairExtract::slotUnsplitDestinationBrowsePath()
{
    browseInto(ui->lineEditUnsplitDestinationPath, tr("Choose Unsplit destination"));
}

void DialogManualRepairExtract::browseInto(QLineEdit* field, const QString& caption)
{
    if (anyAreaBusy())
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, caption, field->text());
    // A cancelled folder dialog returns an empty string and leaves the field as it was.
    if (!folder.trimmed().isEmpty())
        field->setText(folder);
    setStartButtonsByReadiness();
}

void DialogManualRepairExtract::setStartButtonsByReadiness()
{
    // While busy, the buttons beginJob disabled stay disabled; returnToIdle calls this again once
    // the area is Idle.
    if (anyAreaBusy())
        return;
    for (Area* area : areas()) {
        bool ready = true;
        for (const QLineEdit* field : qAsConst(area->requiredFields))
            ready = ready && !field->text().isEmpty();
        area->startButton->setEnabled(ready);
    }
}

// --- Starting ----------------------------------------------------------------------------

void DialogManualRepairExtract::slotPar2StopStart()
{
    startOrStop(m_par2Area, [this] { return startPar2Job(); });
}

void DialogManualRepairExtract::slotUnrarStopStart()
{
    startOrStop(m_unrarArea, [this] { return startUnrarJob(); });
}

void DialogManualRepairExtract::slotUnsplitStopStart()
{
    startOrStop(m_unsplitArea, [this] { return startUnsplitJob(); });
}

void DialogManualRepairExtract::startOrStop(Area& area, const std::function<bool()>& startJob)
{
    switch (area.state) {
    case AreaState::Idle:
        // A click on an idle area while another area is busy does nothing; its button is disabled
        // then anyway.
        if (!anyAreaBusy())
            startJob();
        break;
    case AreaState::Running:
        stopJob(area);
        break;
    // A click while stopping is ignored; stopJob has disabled the button as well.
    case AreaState::Stopping:
        break;
    }
}

bool DialogManualRepairExtract::checkFolder(const QLineEdit* field, const QString& message)
{
    const QString path = field->text();
    // An empty path fails too, and the message's %1 is filled with the path either way.
    if (!path.isEmpty() && QDir(path).exists())
        return true;
    FrontMessageBox::critical(this, tr("Error"), message.arg(path));
    return false;
}

bool DialogManualRepairExtract::startPar2Job()
{
    if (!checkFolder(ui->lineEditPar2Path, tr("Directory %1 does not exist.")))
        return false;
    const QString folder = ui->lineEditPar2Path->text();
    const QFileInfoList found = par2Files(folder);
    if (found.isEmpty()) {
        FrontMessageBox::information(this, tr("Info"), tr("No PAR2 file found in %1.").arg(folder));
        return false;
    }
    // Every set of the folder, one job each, run in turn by the worker.
    QList<ParityJob> jobs;
    // Results of an earlier run are cleared. The folder's names are recorded before this run so
    // that par2BackupsLeft can tell new backups from files that were already there.
    m_par2Sets.clear();
    m_par2Results.clear();
    m_par2Files.clear();
    m_par2Folder = folder;
    m_par2NamesBefore = Par2Backups::namesIn(folder);
    for (const QFileInfo& file : Par2Sets::filesToVerify(found)) {
        ParityJob job;
        // Job ids 0, 1, 2… are indexes into m_par2Sets and m_par2Files, which par2DoneSlot relies
        // on to match each result to its set.
        job.jobId = quint32(jobs.size());
        job.par2File = file.absoluteFilePath();
        job.applicationFolder = QCoreApplication::applicationDirPath();
        job.folder = folder;
        job.result = QStringLiteral("0");
        job.par2FilesCount = found.size();
        jobs.append(job);
        m_par2Sets.append(Par2Sets::setName(file.fileName()));
        m_par2Files.append(job.par2File);
    }
    // The jobs are captured by value and queued all at once; the worker runs them one after
    // another.
    beginJob(m_par2Area, [this, jobs] {
        for (const ParityJob& job : jobs)
            m_parity->addJob(job);
    });
    return true;
}

bool DialogManualRepairExtract::startUnrarJob()
{
    if (!checkFolder(ui->lineEditUnrarPath, tr("Directory %1 does not exist."))
        || !checkFolder(ui->lineEditUnrarDestinationPath,
                        tr("Destination directory %1 does not exist.")))
        return false;
    UnrarJob job;
    job.jobId = 0;
    job.sourceFolder = ui->lineEditUnrarPath->text();
    job.extractionFolder = ui->lineEditUnrarDestinationPath->text();
    job.applicationFolder = QCoreApplication::applicationDirPath();
    const QString password = ui->lineEditUnrarPassword->text();
    // An empty field gives a null string, the job's no-password value.
    job.password = password.isEmpty() ? QString() : password;
    // unrar writes aside in the destination, as a job of the archives' folder.
    m_unrarArea.asideNote = WriteAsideNotes::noteJob(job.extractionFolder, job.sourceFolder);
    beginJob(m_unrarArea, [this, job] { m_unrar->addJob(job); });
    return true;
}

bool DialogManualRepairExtract::startUnsplitJob()
{
    if (!checkFolder(ui->lineEditUnsplitPath, tr("Directory %1 does not exist."))
        || !checkFolder(ui->lineEditUnsplitDestinationPath,
                        tr("Destination directory %1 does not exist.")))
        return false;
    UnsplitJob job;
    job.jobId = 0;
    job.sourceFolder = ui->lineEditUnsplitPath->text();
    job.destinationFolder = ui->lineEditUnsplitDestinationPath->text();
    // The join writes aside in the destination, as a job of the pieces' folder.
    m_unsplitArea.asideNote = WriteAsideNotes::noteJob(job.destinationFolder, job.sourceFolder);
    beginJob(m_unsplitArea, [this, job] { m_unsplit->addJob(job); });
    return true;
}

void DialogManualRepairExtract::beginJob(Area& area, const std::function<void()>& handOver)
{
    // The area is Running before the job is handed over, so the job's signals are accepted as they
    // arrive.
    area.state = AreaState::Running;
    area.startButton->setText(area.runningText);
    // Disabling Exit also blocks Escape and window closing, as both check this button.
    ui->pushButtonExit->setEnabled(false);
    for (Area* other : areas()) {
        for (QPushButton* button : qAsConst(other->browseButtons))
            button->setEnabled(false);
        // The area's own button stays enabled, now labelled as its stop button.
        if (other != &area)
            other->startButton->setEnabled(false);
    }
    // The worker takes it whether or not its thread has begun (after a stop, it is being
    // started again).
    handOver();
}

// --- Stopping ----------------------------------------------------------------------------

void DialogManualRepairExtract::stopJob(Area& area)
{
    // The worker ends its outside program or its join and then its loop, without beginning
    // the jobs still queued; the area stays busy until then (workerEnded).
    area.state = AreaState::Stopping;
    // The button stays disabled until returnToIdle, so a stop cannot be clicked twice.
    area.startButton->setEnabled(false);
    area.dropQueuedJobs();
    *area.stopFlag = true;
}

void DialogManualRepairExtract::workerEnded(Area& area)
{
    // finished() is sent just before the thread is done with: let it be done, then start it
    // again.
    area.worker->wait();
    *area.stopFlag = false;
    // The flag has been cleared first, as the thread requires before it is started again.
    area.worker->start(QThread::NormalPriority);
    // An area ended by a stop is still Stopping here, since endJob ignored its late result; this
    // is what returns it to idle.
    if (area.state != AreaState::Idle)
        returnToIdle(area);
}

void DialogManualRepairExtract::returnToIdle(Area& area)
{
    // The job has ended (or never began): nothing it wrote aside stays in the user's folder.
    WriteAsideNotes::jobEnded(area.asideNote);
    // Clearing the note keeps a later returnToIdle from handing the same note to jobEnded again.
    area.asideNote.clear();
    // State becomes Idle before setStartButtonsByReadiness, which does nothing while any area is
    // busy.
    area.state = AreaState::Idle;
    area.startButton->setText(area.idleText);
    area.progressField->clear();
    ui->pushButtonExit->setEnabled(true);
    for (Area* each : areas()) {
        for (QPushButton* button : qAsConst(each->browseButtons))
            button->setEnabled(true);
    }
    setStartButtonsByReadiness();
}

// --- Results -----------------------------------------------------------------------------

bool DialogManualRepairExtract::endJob(Area& area)
{
    // A result from a Stopping area is the stopped job's late answer and is dropped; workerEnded
    // returns that area to idle.
    if (area.state != AreaState::Running)
        return false;
    returnToIdle(area);
    return true;
}

void DialogManualRepairExtract::par2DoneSlot(ParityJob job, int result, quint32 notStarted)
{
    // Results are taken strictly in job order. The id must name a set and equal the number of
    // results so far, so duplicate or out-of-order results are dropped. With three sets, ids 0, 1
    // and 2 fill the list, and the third ends the job.
    Q_UNUSED(notStarted)
    if (m_par2Area.state != AreaState::Running || job.jobId >= quint32(m_par2Sets.size())
        || m_par2Results.size() != int(job.jobId))
        return;
    m_par2Results.append({m_par2Sets.at(int(job.jobId)), result, job.result});
    if (m_par2Results.size() < m_par2Sets.size())
        return; // the next set is being verified
    // endJob fails only if the area has left Running; no box is shown then.
    if (!endJob(m_par2Area))
        return;
    showPar2Results();
}

// One set: its result alone. Several: every set by name with its result, under the worst one.
void DialogManualRepairExtract::showPar2Results()
{
    int worst = kPar2Success;
    QStringList lines;
    for (const Par2SetResult& set : qAsConst(m_par2Results)) {
        if (set.result == kPar2Success) {
            lines << tr("%1: successful").arg(set.set);
        } else if (set.result == kPar2NeedsBlocks) {
            lines << tr("%1: need %2 more block(s) to repair").arg(set.set, set.blocksNeeded);
            // Needing blocks outranks only success, never an error code.
            if (worst == kPar2Success)
                worst = kPar2NeedsBlocks;
        } else {
            lines << tr("%1: PAR2 error code %2").arg(set.set).arg(set.result);
            // Any other code replaces worst, so the last such code in list order decides the box:
            // results 0, 2, 5 give a critical box.
            worst = set.result;
        }
    }
    const Par2SetResult& only = m_par2Results.first();
    const bool several = m_par2Results.size() > 1;
    const QString summary = tr("%1 PAR2 sets:\n%2").arg(m_par2Results.size()).arg(lines.join(QLatin1Char('\n')));
    if (worst == kPar2Success) {
        showPar2Box(QMessageBox::Information, tr("Info"), several ? summary : tr("PAR2 successful !"));
    } else if (worst == kPar2NeedsBlocks) {
        showPar2Box(QMessageBox::Warning, tr("Warning"),
                    several ? summary : tr("PAR2 : need %1 more block(s) to repair.").arg(only.blocksNeeded));
    } else {
        showPar2Box(QMessageBox::Critical, tr("Error"), several ? summary : tr("PAR2 error code %1.").arg(only.result));
    }
}

// The folder is the user's: what par2 kept there is said, and left for the user to remove.
void DialogManualRepairExtract::showPar2Box(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QString shown = text;
    const QStringList backups = par2BackupsLeft();
    if (!backups.isEmpty()) {
        // At most ten names are listed: with 13 backups, ten names are shown and then "and 3
        // more".
        QStringList named = backups.mid(0, kBackupsNamed);
        if (backups.size() > kBackupsNamed)
            named << tr("and %n more", nullptr, backups.size() - kBackupsNamed);
        shown += QStringLiteral("\n\n")
            + tr("par2 kept a copy of each file it repaired, as it was before the repair, in %1:\n%2\n"
                 "You may delete these copies once you no longer need them.")
                  .arg(QDir::toNativeSeparators(m_par2Folder), named.join(QLatin1Char('\n')));
    }
    QMessageBox box(icon, title, shown, QMessageBox::Ok, this);
    // Plain text, so file names are never read as markup.
    box.setTextFormat(Qt::PlainText);
    FrontMessageBox::exec(box);
}

QStringList DialogManualRepairExtract::par2BackupsLeft() const
{
    QStringList inSets;
    for (const QString& par2File : m_par2Files)
        inSets << Par2Backups::namesInSet(par2File);
    // The names found now are compared with those recorded before the run and with the files the
    // sets themselves name; Par2Backups decides which count as backups.
    return Par2Backups::backups(m_par2NamesBefore, Par2Backups::namesIn(m_par2Folder), inSets);
}

void DialogManualRepairExtract::unrarDoneSlot(UnrarJob job, int result, quint32 status)
{
    Q_UNUSED(job)
    if (!endJob(m_unrarArea))
        return;
    if (result == 0) {
        FrontMessageBox::information(this, tr("Info"), tr("Unrar successful !"));
    } else if (result == ThreadUnrar::NoArchiveFound) {
        FrontMessageBox::warning(this, tr("Warning"),
                                 tr("No rar file found in directory : %1")
                                     .arg(ui->lineEditUnrarPath->text()));
    } else if (result == ThreadUnrar::ExtractFolderFailed) {
        FrontMessageBox::critical(this, tr("Error"),
                                  tr("Failed to create destination directory : %1")
                                      .arg(ui->lineEditUnrarDestinationPath->text()));
    } else {
        // The exit status is shown only for codes other than the ones named above.
        FrontMessageBox::critical(this, tr("Error"),
                                  tr("Unrar error: exit code: %1, exit status: %2")
                                      .arg(result)
                                      .arg(status));
    }
}

void DialogManualRepairExtract::unsplitDoneSlot(UnsplitJob job, int result, QString error)
{
    Q_UNUSED(job)
    if (!endJob(m_unsplitArea))
        return;
    if (result == ThreadUnsplit::Joined) {
        FrontMessageBox::information(this, tr("Info"), tr("Unsplit successful !"));
    } else if (result == ThreadUnsplit::NothingFound) {
        FrontMessageBox::information(this, tr("Info"), tr("Unsplit - no splitted file found"));
    } else {
        // JoinFailed and NotJoined both end here, with the worker's error text.
        FrontMessageBox::critical(this, tr("Error"), tr("Unsplit error : %1").arg(error));
    }
}

// --- Progress ----------------------------------------------------------------------------

void DialogManualRepairExtract::par2ProgressSignal(quint32 jobId, QString status)
{
    // Progress from a job that is stopping is ignored, so only a running job's progress is shown.
    Q_UNUSED(jobId)
    if (m_par2Area.state == AreaState::Running)
        ui->lineEditPar2Progress->setText(status);
}

void DialogManualRepairExtract::unrarProgressSignal(QString percentComplete, quint32 jobId)
{
    Q_UNUSED(jobId)
    if (m_unrarArea.state != AreaState::Running)
        return;
    // An empty percentage still shows that the extraction is under way.
    ui->lineEditUnrarProgress->setText(percentComplete.isEmpty()
                                           ? tr("Unrar in progress...")
                                           : tr("Unrar progress: %1").arg(percentComplete));
}

void DialogManualRepairExtract::unsplitProgress(quint32 jobId, quint32 current, quint32 total)
{
    Q_UNUSED(jobId)
    if (m_unsplitArea.state != AreaState::Running)
        return;
    ui->lineEditUnsplitProgress->setText(
        tr("Unsplit in progress: %1%").arg(unsplitPercent(current, total)));
}

// --- Closing -----------------------------------------------------------------------------

void DialogManualRepairExtract::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed even while a job runs, so QDialog's own handling never rejects the
        // dialog then.
        if (ui->pushButtonExit->isEnabled())
            reject();
        event->accept();
        return;
    }
    // Not QDialog's handling: Return and Enter press no default button from here.
    QWidget::keyPressEvent(event);
}

void DialogManualRepairExtract::closeEvent(QCloseEvent* event)
{
    // Closing is refused exactly while Exit is disabled, that is, from beginJob until
    // returnToIdle.
    if (ui->pushButtonExit->isEnabled())
        event->accept();
    else
        event->ignore();
}
