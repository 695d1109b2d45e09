/*
 * Shows the application's log files: the .log files of the logs folder fill a combo box with the
 * newest first, and the chosen file's INFO, WARN and ERROR lines fill a table with the newest on
 * top. A timer can re-read the file at an interval the user sets. refreshLogList rebuilds the list
 * with its signals cut off. showFile and loadLogFile read the chosen file, parseLine cuts each
 * line by fixed columns, and fillTable writes the rows in reverse. The timer, the interval and the
 * shown-file fields are shared by every slot; Ok and close stop the timer and set closing, and
 * reopen undoes that before the dialog is shown again.
 */
#include "dialogs/DialogLogs.h"

#include "ui_DialogLogs.h"

#include "QsLog/Logger.h"
#include "widgets/AppVersion.h"
#include "config/AppConfiguration.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WindowTextFit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTableWidgetItem>
#include <QTextStream>

#include <algorithm>

const char *const DialogLogs::RefreshTimerName = "refreshTimer";

namespace {

// Where the parts of a log line stand: the level name in columns 0 to 4, the time in columns
// 6 to 28, and the message, written as one quoted text and a blank, from column 30 on.
constexpr int kShortestLine = 32;
constexpr int kLevelLength = 5;
constexpr int kTimePosition = 6;
constexpr int kTimeLength = 23;
// Column 30 holds the opening quote, so the message starts one column past it; parseLine then
// chops the closing quote and the blank.
constexpr int kMessagePosition = 31;

const QString &currentLogFile()
{
    return AppConfiguration::getInstance()->currentLogFile;
}

// Info and any level not listed are drawn in black.
QColor levelColour(int level)
{
    switch (level) {
    case QsLogging::WarnLevel:
        return QColor(255, 108, 40);
    case QsLogging::ErrorLevel:
        return QColor(255, 40, 25);
    default:
        return QColor(0, 0, 0);
    }
}

QTableWidgetItem *cell(const QString &text, const QColor &colour)
{
    // setItem in fillTable hands the item to the table, which owns and deletes it.
    auto *item = new QTableWidgetItem(text);
    item->setForeground(colour);
    return item;
}

} // namespace

DialogLogs::DialogLogs(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DialogLogs),
      refreshTimer(this)
{
    ui->setupUi(this);
    WindowTextFit::install(this);
    refreshTimer.setObjectName(QLatin1String(RefreshTimerName));
    connect(ui->pushButtonDeleteLog, &QPushButton::clicked, this,
            &DialogLogs::deleteCurrentLogFile);
    connect(ui->pushButtonDeleteAllLogs, &QPushButton::clicked, this, &DialogLogs::deleteAllLogs);
    connect(ui->checkBoxProcessNewData, &QCheckBox::clicked, this,
            &DialogLogs::checkProcessNewData);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &DialogLogs::buttonOkClicked);
    // Filled here so the dialog already shows a file at its first showing.
    refreshLogList();
    connect(ui->lineEditRefreshTimeSecs, &QLineEdit::editingFinished, this,
            &DialogLogs::refreshTimeEditFinished);
}

DialogLogs::~DialogLogs()
{
    delete ui;
}

void DialogLogs::reopen()
{
    closing = false;
    // The interval is kept in milliseconds and shown in whole seconds: 5000 shows as 5.
    ui->lineEditRefreshTimeSecs->setText(QString::number(refreshIntervalMs / 1000));
    ui->tableWidgetLogs->setFocus(Qt::OtherFocusReason);
    // An empty list is built again, since the folder may have gained files; otherwise the timer
    // that Ok or close stopped resumes, but only while the check box asks for it.
    if (ui->comboBoxLogName->count() == 0)
        refreshLogList();
    else if (ui->checkBoxProcessNewData->isChecked())
        refreshTimer.start(refreshIntervalMs);
}

QString DialogLogs::entryText(const QString &fileName)
{
    // The name's characters give the date and time fields: year at 0 to 3, month 5 to 6, day 8 to
    // 9, hour 11 to 12, minute 14 to 15, second 17 to 18. The translated pattern decides the order
    // in which they are shown.
    QString name = fileName;
    name.remove(QLatin1String(".log"), Qt::CaseInsensitive);
    QString text = tr("DD-MM-YYYY hh:mm:ss");
    text.replace(QLatin1String("YYYY"), name.left(4));
    text.replace(QLatin1String("MM"), name.mid(5, 2));
    text.replace(QLatin1String("DD"), name.mid(8, 2));
    text.replace(QLatin1String("hh"), name.mid(11, 2));
    text.replace(QLatin1String("mm"), name.mid(14, 2));
    text.replace(QLatin1String("ss"), name.mid(17, 2));
    return text;
}

void DialogLogs::refreshLogList()
{
    ui->comboBoxLogName->clear();
    shownFilePath.clear();
    // Both connections are cut while the combo box is cleared and filled: the first addItem makes
    // index 0 current, and that would load a file mid-build. Cutting them here also keeps the
    // later connects from stacking on repeated calls.
    disconnect(&refreshTimer, &QTimer::timeout, this, &DialogLogs::loadLogFile);
    disconnect(ui->comboBoxLogName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &DialogLogs::comboBoxLogNameIndexChanged);
    refreshTimer.stop();
    ui->lineEditRefreshTimeSecs->setText(QString::number(refreshIntervalMs / 1000));

    const QDir folder(AppConfiguration::getLogsFolder());
    if (!folder.exists()) {
        FrontMessageBox::critical(this, AppVersion::displayName(),
                                  tr("No log found in %1").arg(folder.path()));
        return;
    }

    QStringList names = folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::NoSort);
    // A plain text sort, which puts start-time names in time order.
    std::sort(names.begin(), names.end());
    // The names are the runs' start times: the newest run comes first.
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        ui->comboBoxLogName->addItem(entryText(*it), *it);
    // Without a match, the current entry stays at index 0, the newest file, which the first
    // addItem selected.
    const int current = ui->comboBoxLogName->findData(currentLogFile(), Qt::UserRole,
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current >= 0)
        ui->comboBoxLogName->setCurrentIndex(current);

    connect(ui->comboBoxLogName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DialogLogs::comboBoxLogNameIndexChanged);
    const bool anyFile = ui->comboBoxLogName->count() > 0;
    ui->pushButtonDeleteLog->setEnabled(anyFile);
    ui->pushButtonDeleteAllLogs->setEnabled(anyFile);
    // With no log file, nothing is shown and the timer stays stopped and disconnected.
    if (ui->comboBoxLogName->currentIndex() < 0)
        return;
    showFile(ui->comboBoxLogName->currentData().toString());
    connect(&refreshTimer, &QTimer::timeout, this, &DialogLogs::loadLogFile);
    startRefreshWhenWanted();
}

void DialogLogs::showFile(const QString &fileName)
{
    shownFilePath = AppConfiguration::getLogsFolder() + QDir::separator() + fileName;
    // Forces the first reading even when the new file has the same size as the one shown before.
    shownFileIsNew = true;
    loadLogFile();
}

// A shown file that has gone away stops the refresh after its one message; only the user
// starts it again, so that the message does not come back at every tick.
void DialogLogs::startRefreshWhenWanted()
{
    if (ui->checkBoxProcessNewData->isChecked() && !shownFileMissing)
        refreshTimer.start(refreshIntervalMs);
}

void DialogLogs::loadLogFile()
{
    if (shownFilePath.isEmpty())
        return;
    const QFileInfo info(shownFilePath);
    // On a missing file, the timer stops and the message shows once; startRefreshWhenWanted then
    // stays off until the check box is clicked.
    shownFileMissing = !info.exists();
    if (shownFileMissing) {
        refreshTimer.stop();
        FrontMessageBox::critical(this, AppVersion::displayName(),
                                  tr("Log file not found: %1").arg(shownFilePath));
        return;
    }
    // A tick that finds the size unchanged reads nothing; any change re-reads the whole file.
    if (!shownFileIsNew && info.size() == shownFileSize)
        return;
    shownFileIsNew = false;
    shownFileSize = info.size();
    ui->tableWidgetLogs->setRowCount(0);

    QFile file(shownFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    // Read as UTF-8 whatever the system's locale.
    stream.setCodec("UTF-8");
    QList<Line> lines;
    // Reused for each line: a successful parse overwrites all three fields before the copy into
    // the list.
    Line line;
    while (!stream.atEnd()) {
        if (parseLine(stream.readLine(), line))
            lines << line;
    }
    file.close();
    fillTable(lines);
}

bool DialogLogs::parseLine(const QString &text, Line &line)
{
    // Lines too short to hold the level, the time and a message are dropped, as are lines whose
    // level is not one of the three below.
    if (text.size() < kShortestLine)
        return false;
    // Five columns, trimmed and lowered: "INFO " gives "info" and "ERROR" gives "error".
    const QString level = text.left(kLevelLength).trimmed().toLower();
    if (level == QLatin1String("info"))
        line.level = QsLogging::InfoLevel;
    else if (level == QLatin1String("warn"))
        line.level = QsLogging::WarnLevel;
    else if (level == QLatin1String("error"))
        line.level = QsLogging::ErrorLevel;
    else
        return false;
    const QString time = text.mid(kTimePosition, kTimeLength);
    // Keeps the 23 characters and swaps the one at index 10, between the date and the time, for a
    // blank.
    line.time = time.left(10) + QLatin1Char(' ') + time.mid(11);
    line.message = text.mid(kMessagePosition);
    line.message.chop(2);
    return true;
}

// The file's last line goes on top. Rows are made in one go: inserting each at the top would
// move every row already there, which a long log makes slow.
void DialogLogs::fillTable(const QList<Line> &lines)
{
    // The table stays as loadLogFile cleared it.
    if (lines.isEmpty())
        return;
    QTableWidget *table = ui->tableWidgetLogs;
    // Repainting is held off until every item is set.
    table->setUpdatesEnabled(false);
    table->setFont(QFont(QStringLiteral("Arial"), 8));
    table->setRowCount(lines.size());
    // Rows are filled from the bottom: for three lines, the first goes to row 2 and the last to
    // row 0.
    int row = lines.size();
    for (const Line &line : lines) {
        --row;
        const QColor colour = levelColour(line.level);
        table->setItem(row, 0, cell(line.time, colour));
        table->setItem(row, 1, cell(line.message, colour));
    }
    table->setUpdatesEnabled(true);
}

void DialogLogs::comboBoxLogNameIndexChanged(int index)
{
    // The old file's timer stops before the new file is read; the timer restarts only if wanted.
    refreshTimer.stop();
    if (index < 0) {
        shownFilePath.clear();
        return;
    }
    showFile(ui->comboBoxLogName->itemData(index).toString());
    startRefreshWhenWanted();
}

void DialogLogs::checkProcessNewData()
{
    refreshTimer.stop();
    const bool on = ui->checkBoxProcessNewData->isChecked();
    ui->lineEditRefreshTimeSecs->setEnabled(on);
    // Starts even after a missing-file message; this is how the user resumes the refresh.
    if (on)
        refreshTimer.start(refreshIntervalMs);
}

void DialogLogs::refreshTimeEditFinished()
{
    const QString text = ui->lineEditRefreshTimeSecs->text();
    const int seconds = text.toInt();
    ui->tableWidgetLogs->setFocus(Qt::OtherFocusReason);
    // After Ok or close, the focus leaving the field still reports the end of editing; that report
    // changes nothing.
    if (closing)
        return;
    // Text that is not a number reads as 0, so "abc", "0" or an empty field puts the current
    // interval back: 5000 ms shows as 5.
    if (text.trimmed().isEmpty() || seconds < 1) {
        ui->lineEditRefreshTimeSecs->setText(QString::number(refreshIntervalMs / 1000));
        return;
    }
    // The same interval leaves the running timer's count alone.
    if (seconds * 1000 == refreshIntervalMs)
        return;
    refreshIntervalMs = seconds * 1000;
    refreshTimer.stop();
    if (ui->checkBoxProcessNewData->isChecked())
        refreshTimer.start(refreshIntervalMs);
}

bool DialogLogs::askDeletion(const QString &text, const QString &informativeText)
{
    QMessageBox question(this);
    question.setWindowTitle(AppVersion::displayName());
    question.setText(text);
    question.setInformativeText(informativeText);
    question.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Cancel is the default, so Return does not delete; any result other than Cancel counts as a
    // yes.
    question.setDefaultButton(QMessageBox::Cancel);
    return FrontMessageBox::exec(question) != QMessageBox::Cancel;
}

void DialogLogs::deleteCurrentLogFile()
{
    if (ui->comboBoxLogName->count() == 0)
        return;
    // The file this run writes is never deleted.
    if (ui->comboBoxLogName->currentData().toString() == currentLogFile()) {
        FrontMessageBox::critical(this, AppVersion::displayName(),
                                  tr("Cannot delete current log file"));
        return;
    }
    if (!askDeletion(tr("Delete current log file."),
                     tr("Do you really want to delete the current log file?")))
        return;
    // shownFilePath is the current entry's file, since showFile runs on each change of entry.
    QFile::remove(shownFilePath);
    shownFilePath.clear();
    refreshLogList();
}

void DialogLogs::deleteAllLogs()
{
    // With fewer than two files, there is nothing to delete besides the one kept.
    if (ui->comboBoxLogName->count() < 2)
        return;
    const QDir folder(AppConfiguration::getLogsFolder());
    if (!folder.exists())
        return;
    if (!askDeletion(tr("Delete logs files."),
                     tr("Do you really want to delete all logs files (Except the last one)?")))
        return;

    QStringList names = folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end());
    // The file kept is the one this run writes; with logging off there is none, and the newest
    // file is kept instead, as the question promised.
    QString kept = currentLogFile().toLower();
    // Names are compared in lower case, so the run's file is found even when its case differs in
    // the folder.
    const bool runFileListed = std::any_of(names.cbegin(), names.cend(), [&kept](const QString &name) {
        return name.toLower() == kept;
    });
    // With files a, b and c and no run file among them, c, the last in sorted order, is kept, and
    // a and b are removed.
    if (!runFileListed && !names.isEmpty())
        kept = names.last().toLower();
    for (const QString &name : qAsConst(names)) {
        if (name.toLower() != kept)
            QFile::remove(folder.filePath(name));
    }
    shownFilePath.clear();
    refreshLogList();
}

void DialogLogs::buttonOkClicked()
{
    refreshTimer.stop();
    // Set before the hiding, so the line edit's end-of-editing report that follows is ignored.
    closing = true;
    accept();
}

void DialogLogs::keyPressEvent(QKeyEvent *event)
{
    // Keys no child took do nothing here: Escape does not close the viewer and Return does not
    // press Ok.
    event->accept();
}

void DialogLogs::closeEvent(QCloseEvent *event)
{
    refreshTimer.stop();
    // Same stop as Ok, for the title bar's close button.
    closing = true;
    QDialog::closeEvent(event);
}

void DialogLogs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The notice shows at most once for this dialog's life, and only while the log level is off;
    // the base call first makes the dialog visible under it.
    if (loggingOffNoticeShown || AppConfiguration::getInstance()->logLevel != QsLogging::OffLevel)
        return;
    loggingOffNoticeShown = true;
    FrontMessageBox::information(this, AppVersion::displayName(),
                                 tr("Logs are not enabled.\nIf you want to activate this "
                                    "functionnality you have to enable it via the configuration of "
                                    "the application."));
}
