// Pause of every connection, now or for a chosen time, and the bandwidth limit by slider or by
// hand.
#include "app/MainWindow.h"

#include "QsLog/QsLog.h"
#include "engine/DownloadNzbManager.h"

#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPointer>
#include <QToolTip>

namespace {

// Interval of timerDelayedPause while a timed pause runs; slotPausedTick counts the pause in whole
// seconds.
constexpr int kPausedTickMs = 1000;
// Qt 5's Normal and Bold font weights: bold marks the pause entry that is in force.
constexpr int kNormalWeight = 50;
constexpr int kBoldWeight = 75;
// Slider positions 1 to 3 limit the bandwidth to 25%, 50% or 75% of uiMaxSpeed; from this position
// on there is no limit.
constexpr int kNoLimitPosition = 4;

// One entry of the "Pause..." menu: text marked for translation, and the pause length in seconds,
// 0 meaning a pause without end.
struct DelayedPauseEntry {
    const char *text;
    int seconds;
};

// The first entry must stay the 0-second "Pause": createDelayedPauseMenu takes the first action it
// adds as actionPauseNow.
const DelayedPauseEntry kDelayedPauseEntries[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Pause"), 0},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 5 minutes"), 300},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 15 minutes"), 900},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 30 minutes"), 1800},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 1 hour"), 3600},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 2 hours"), 7200},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 3 hours"), 10800},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 4 hours"), 14400},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 5 hours"), 18000},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause for 6 hours"), 21600},
};

// QAction::font returns a copy, so the changed font has to be set back.
void setWeight(QAction *action, int weight)
{
    QFont font = action->font();
    font.setWeight(weight);
    action->setFont(font);
}

// Pads to two digits for the countdown, e.g. 7 gives "07"; 100 or more stays as it is.
QString twoDigits(quint64 value)
{
    return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
}

} // namespace

// actionPauseNow is taken only while it is null, so it is the first entry added; each action's
// data carries its seconds, read back in slotDifferedPausedClick through sender().
void MainWindow::createDelayedPauseMenu()
{
    menuDelayedPause.clear();
    menuDelayedPause.setTitle(tr("Pause..."));
    for (const DelayedPauseEntry &entry : kDelayedPauseEntries) {
        QAction *action = menuDelayedPause.addAction(tr(entry.text));
        action->setData(entry.seconds);
        if (!actionPauseNow)
            actionPauseNow = action;
        connect(action, SIGNAL(triggered()), this, SLOT(slotDifferedPausedClick()));
    }
    ui->pushButtonDifferedPause->setMenu(&menuDelayedPause);
}

void MainWindow::resetDelayedPauseFonts()
{
    for (QAction *action : menuDelayedPause.actions())
        setWeight(action, kNormalWeight);
}

void MainWindow::showPauseButtonPaused(bool bShowPaused)
{
    ui->pushButtonPausePlay->setIcon(QIcon(bShowPaused ? QStringLiteral(":/images/Play.png")
                                                       : QStringLiteral(":/images/Pause.png")));
    ui->pushButtonPausePlay->setToolTip(bShowPaused ? tr("Start connections") : tr("Pause connections"));
}

// Toggles on bPaused: pausing bolds "Pause", while resuming unbolds every entry and stops the
// countdown timer. The button is disabled and events are processed first, so the disabled state is
// painted before the manager is called.
void MainWindow::slotPausePlayThreads()
{
    ui->pushButtonPausePlay->setEnabled(false);
    QCoreApplication::processEvents();
    DownloadNzbManager::getInstance()->pauseAllThreads(!bPaused);
    strPausedCountdown.clear();
    if (!bPaused) {
        setWeight(actionPauseNow, kBoldWeight);
    } else {
        resetDelayedPauseFonts();
        timerDelayedPause.stop();
    }
    showPauseButtonPaused(!bPaused);
    // Flipped last: the steps above read the old state.
    bPaused = !bPaused;
    ui->pushButtonPausePlay->setEnabled(true);
}

void MainWindow::slotDifferedPausedClick()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    uiPauseDelay = action->data().toULongLong();
    resetDelayedPauseFonts();
    setWeight(action, kBoldWeight);
    strPausedCountdown.clear();
    if (uiPauseDelay == 0) {
        // "Pause" leaves the connections paused, whatever they were.
        timerDelayedPause.stop();
        bPaused = false;
        slotPausePlayThreads();
        return;
    }
    ui->pushButtonPausePlay->setEnabled(false);
    QCoreApplication::processEvents();
    // The manager is called directly rather than through slotPausePlayThreads, so only the chosen
    // entry stays bold and not actionPauseNow.
    DownloadNzbManager::getInstance()->pauseAllThreads(true);
    bPaused = true;
    showPauseButtonPaused(true);
    // A monotonic clock: a change of the wall clock cannot end the pause early or late.
    elapsedPausedStart.start();
    timerDelayedPause.start(kPausedTickMs);
    ui->pushButtonPausePlay->setEnabled(true);
}

void MainWindow::slotPausedTick()
{
    // Example: uiPauseDelay 900 and 61 s elapsed leave 839 s, shown as 00:13:59.
    const quint64 elapsed = quint64(elapsedPausedStart.elapsed() / 1000);
    if (uiPauseDelay <= elapsed) {
        strPausedCountdown = QStringLiteral("00:00:00");
    } else {
        const quint64 left = uiPauseDelay - elapsed;
        strPausedCountdown = twoDigits(left / 3600) + QLatin1Char(':') + twoDigits((left % 3600) / 60)
                             + QLatin1Char(':') + twoDigits(left % 60);
    }
    // Once the delay is reached, slotPausePlayThreads sees bPaused true, resumes the connections,
    // stops the timer and clears the countdown.
    if (uiPauseDelay <= quint64(elapsedPausedStart.elapsed() / 1000))
        slotPausePlayThreads();
}

// The manager has paused every connection because segment files cannot be written (disk full,
// Cache folder gone): the pause shows as the user's own, and the user is told why, in a box that
// does not hold anything up. Resuming is the user's choice, or, for a download folder without
// room, the manager's once there is room again.
void MainWindow::slotDownloadsPaused(QString strReason)
{
    QLOG_ERROR() << strReason;
    timerDelayedPause.stop();
    strPausedCountdown.clear();
    resetDelayedPauseFonts();
    // The timer is stopped above so no countdown resumes this pause; bold "Pause" shows it as one
    // without end.
    setWeight(actionPauseNow, kBoldWeight);
    bPaused = true;
    showPauseButtonPaused(true);
    // The newest reason replaces a box still open from an earlier pause.
    if (boxDownloadsPaused)
        boxDownloadsPaused->close();
    boxDownloadsPaused = new QMessageBox(QMessageBox::Critical, tr("Tessaquill+"),
                                         tr("The downloads have been paused: %1").arg(strReason), QMessageBox::Ok, this);
    boxDownloadsPaused->setAttribute(Qt::WA_DeleteOnClose);
    boxDownloadsPaused->setWindowModality(Qt::NonModal);
    boxDownloadsPaused->show();
}

// There is room again: the downloads the manager paused for want of it go on, and what said so
// goes.
void MainWindow::slotDownloadsResumed()
{
    // The manager has already resumed; only the window's state follows it here.
    QLOG_INFO() << tr("There is room again: the downloads go on");
    resetDelayedPauseFonts();
    bPaused = false;
    showPauseButtonPaused(false);
    if (boxDownloadsPaused)
        boxDownloadsPaused->close();
}

void MainWindow::slotLimitBandwidthValueChanged(int iValue)
{
    quint64 limit = 0;
    if (iValue >= 1 && iValue < kNoLimitPosition)
        limit = quint64(double(uiMaxSpeed) * 0.25 * iValue);
    const QString toolTip = iValue >= kNoLimitPosition
                                ? tr("No bandwidth limiting")
                                : tr("Limit bandwidth: ") + QString::number(iValue * 25) + tr("%");
    ui->verticalSliderBandwidth->setToolTip(toolTip);
    QToolTip::showText(QCursor::pos(), toolTip, ui->verticalSliderBandwidth);
    // The slider now sets the limit, so a manual value shown would be stale.
    ui->lineEditManualLimitBandwidth->setText(QString());
    DownloadNzbManager::getInstance()->setBandwidthLimit(limit);
}

void MainWindow::slotManualLimitBandwidthEditingFinished()
{
    const QString text = ui->lineEditManualLimitBandwidth->text().trimmed();
    ui->tableWidgetDownloadInfos->setFocus(Qt::OtherFocusReason);
    // Empty or non-numeric text parses as 0, which means no limit.
    const quint64 value = text.toULong(nullptr, 10);
    if (value == 0) {
        ui->lineEditManualLimitBandwidth->setText(QString());
        // setValue at the position the slider already has changes nothing, so in that case the
        // limit is cleared directly.
        if (ui->verticalSliderBandwidth->value() < kNoLimitPosition)
            ui->verticalSliderBandwidth->setValue(kNoLimitPosition);
        else
            DownloadNzbManager::getInstance()->setBandwidthLimit(0);
        return;
    }
    // Written back normalized, e.g. " 0512" becomes "512".
    ui->lineEditManualLimitBandwidth->setText(QString::number(value));
    // The typed value is multiplied by 1024: 500 gives a limit of 512000.
    DownloadNzbManager::getInstance()->setBandwidthLimit(value * 1024);
}
