/*
 * Tests the log viewer dialog with Qt Test. Most tests write log files into the configured logs
 * folder, either through the program's own logger (LogWriter) or as exact bytes (writeRaw), then
 * build a DialogLogs and check its combo, table, buttons and refresh timer by object name. init
 * gives every test function a fresh GuiTestHome and ModalAnswerer and resets the run's file name
 * and level on the AppConfiguration singleton; cleanup drops both again. Message boxes the dialog
 * raises are answered by the ModalAnswerer, whose answer is queued before the call that opens the
 * box and whose record of seen boxes lets tests check icon, title and text. Refreshes come either
 * from the timer's real ticks or from direct calls to loadLogFile and refreshTimeEditFinished.
 */
#include "dialogs/DialogLogs.h"

#include "QsLog/Destination.h"
#include "QsLog/QsLog.h"
#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "widgets/AppVersion.h"

#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "WidgetPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Name of this run's log file, put into AppConfiguration::currentLogFile by init. It has the
// year.month.day-hour.minute.second form the combo turns into date text, and it is the newest of
// the files the tests write, so it sits at index 0 of the newest-first list.
const char *const kRunFile = "2013.01.02-03.04.05.log";

// Writes log statements into a file through the program's own logger, as a run does.
class LogWriter
{
public:
    explicit LogWriter(const QString &path)
        : destination(QsLogging::newFileDestination(path))
    {
        // Trace lets every level through the logger, so each log() call reaches the file; which
        // lines become rows is left to the viewer's own filter.
        logger->setLevel(QsLogging::TraceLevel);
        // The logger is a process-wide singleton: while a LogWriter lives, every QLOG_* statement
        // in the test goes to this file, not only the ones made through log().
        logger->attachDestination(destination.get());
    }
    // Detaching runs in the destructor body, before the unique_ptr member deletes the destination,
    // so the singleton never holds a pointer to a freed destination.
    ~LogWriter() { logger->detachDestination(destination.get()); }

    // Maps a QsLogging level to its macro; any value not matched, FatalLevel included, goes to
    // QLOG_FATAL.
    void log(int level, const QString &message)
    {
        switch (level) {
        case QsLogging::TraceLevel: QLOG_TRACE() << message; break;
        case QsLogging::DebugLevel: QLOG_DEBUG() << message; break;
        case QsLogging::InfoLevel: QLOG_INFO() << message; break;
        case QsLogging::WarnLevel: QLOG_WARN() << message; break;
        case QsLogging::ErrorLevel: QLOG_ERROR() << message; break;
        default: QLOG_FATAL() << message; break;
        }
    }

private:
    // Declared before destination, so it is set before the constructor body uses it; it is not
    // owned and is never deleted here.
    QsLogging::Logger *logger = QsLogging::Logger::getInstance();
    // Owned here and deleted after the destructor body has detached it.
    std::unique_ptr<QsLogging::Destination> destination;
};

// Creates or truncates the file and writes the bytes as they are, with no logger format. It
// returns true only when the file opens and every byte is written, so an empty array gives an
// empty file and true.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns each entry's item data, the bare file name, in combo order; the visible item text is the
// reformatted date instead.
QStringList comboFiles(QComboBox *combo)
{
    QStringList files;
    for (int index = 0; index < combo->count(); ++index)
        files << combo->itemData(index).toString();
    return files;
}

} // namespace

// Qt Test runs the private slots in declaration order, each between init and cleanup; each _data
// slot feeds table rows to the slot of the same name.
class tst_DialogLogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formWithoutLogsFolder();
    void filesListedNewestFirst();
    void levelsColouredNewestLineOnTop();
    void lineLengthAndLevelRules_data();
    void lineLengthAndLevelRules();
    void growingFileShownAtTheNextTick();
    void anotherFileOfTheSameSizeIsRead();
    void refreshInterval();
    void processNewDataSwitch();
    void vanishedFileStopsTheRefresh();
    void deleteShownFile();
    void runFileCannotBeDeleted();
    void deleteAllButTheRunFile_data();
    void deleteAllButTheRunFile();
    void deleteAllWithOneFileDoesNothing();
    void loggingOffNoticeOnlyOnce();
    void keysDoNotCloseTheViewer();
    void okHidesAndReopenRestarts();

private:
    // Read from the configuration on every call rather than kept, so it follows the configuration
    // of the test that is running.
    QString logsFolder() const { return AppConfiguration::getLogsFolder(); }
    // Joins with '/', which Qt accepts on every platform; the dialog's not-found text uses
    // QDir::separator() instead (see vanishedFileStopsTheRefresh).
    QString logPath(const QString &name) const { return logsFolder() + QLatin1Char('/') + name; }
    // mkpath also succeeds when the folder already exists, so tests may call it more than once.
    void makeLogsFolder() { QVERIFY(QDir().mkpath(logsFolder())); }
    // A log file with one INFO line per message.
    void writeInfoLog(const QString &name, const QStringList &messages);

    template <typename T>
    static T *child(QWidget *dialog, const char *name)
    {
        // Finds a descendant by object name; the result is null when no child of type T has that
        // name.
        return dialog->findChild<T *>(QLatin1String(name));
    }
    static QTimer *timerOf(DialogLogs &dialog)
    {
        // Looks the timer up by the name DialogLogs exports, so a rename in the dialog carries
        // over here.
        return dialog.findChild<QTimer *>(QLatin1String(DialogLogs::RefreshTimerName));
    }
    static QStringList messages(DialogLogs &dialog);

    // Made anew in init for each test function and destroyed in cleanup.
    std::unique_ptr<GuiTestHome> home;
    // Answers the message boxes the dialog raises; a test queues its answer before the call that
    // opens the box.
    std::unique_ptr<ModalAnswerer> answerer;
};

void tst_DialogLogs::initTestCase()
{
    // Runs once before all tests; the dialog takes its icons and its table background image from
    // these resources.
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
}

void tst_DialogLogs::init()
{
    home = std::make_unique<GuiTestHome>();
    QVERIFY(home->isValid());
    answerer = std::make_unique<ModalAnswerer>();
    AppConfiguration *configuration = AppConfiguration::getInstance();
    // Tests change these singleton fields, so they are reset here to keep one test's setting from
    // leaking into the next.
    configuration->currentLogFile = QLatin1String(kRunFile);
    // Info is the level the viewer's rows are checked against: with it, trace and debug lines give
    // no row.
    configuration->logLevel = QsLogging::InfoLevel;
}

void tst_DialogLogs::cleanup()
{
    // Released in the reverse of the order init created them.
    answerer.reset();
    home.reset();
}

void tst_DialogLogs::writeInfoLog(const QString &name, const QStringList &lines)
{
    // The writer goes out of scope on return, which detaches the file from the logger before any
    // dialog reads it.
    LogWriter writer(logPath(name));
    for (const QString &line : lines)
        writer.log(QsLogging::InfoLevel, line);
}

QStringList tst_DialogLogs::messages(DialogLogs &dialog)
{
    // Reads column 1 of every row from top to bottom; the viewer puts the newest line on top, so
    // the list comes out newest first. Each row is expected to have an item in column 1.
    QTableWidget *table = child<QTableWidget>(&dialog, "tableWidgetLogs");
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, 1)->text();
    return texts;
}

void tst_DialogLogs::formWithoutLogsFolder()
{
    // No makeLogsFolder here, so the folder is missing and the dialog's constructor raises the
    // critical box; the answer must be queued before construction.
    answerer->acceptNext();
    DialogLogs dialog;
    QCOMPARE(answerer->answeredCount(), 1);
    const ModalAnswerer::Seen &box = answerer->seen().at(0);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    // The folder path follows the fixed text with no separator in between.
    QCOMPARE(box.text, QStringLiteral("No log found in ") + logsFolder());

    QCOMPARE(dialog.objectName(), QStringLiteral("DialogLogs"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Logs"));
    QCOMPARE(dialog.size(), QSize(783, 591));
    QCOMPARE(dialog.minimumSize(), QSize(783, 300));
    QCOMPARE(dialog.font().family(), QStringLiteral("Arial"));
    QCOMPARE(dialog.font().pointSize(), 10);
    QVERIFY(dialog.isSizeGripEnabled());
    QVERIFY(!dialog.windowIcon().isNull());

    // With no files the combo is empty and both delete buttons stay disabled.
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxLogName")->count(), 0);
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxLogName")->size(), QSize(200, 26));
    // Both delete buttons are icon-only, 48 by 48 with 40 by 40 icons; QVERIFY2 names the button
    // that fails.
    for (const char *name : {"pushButtonDeleteLog", "pushButtonDeleteAllLogs"}) {
        QPushButton *button = child<QPushButton>(&dialog, name);
        QVERIFY2(button && !button->isEnabled(), name);
        QCOMPARE(button->size(), QSize(48, 48));
        QCOMPARE(button->iconSize(), QSize(40, 40));
        QVERIFY(button->text().isEmpty() && !button->icon().isNull());
    }
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonDeleteLog")->toolTip(),
             QStringLiteral("Delete current log file"));
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonDeleteAllLogs")->toolTip(),
             QStringLiteral("Delete all logs files but the most recent one"));

    QTableWidget *table = child<QTableWidget>(&dialog, "tableWidgetLogs");
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Date / Time"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Message"));
    QCOMPARE(table->horizontalHeaderItem(0)->font().pointSize(), 8);
    // 12 points is the font of an empty table; once rows are shown it drops to 8 (see
    // levelsColouredNewestLineOnTop).
    QCOMPARE(table->font().pointSize(), 12);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 200);
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 200);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QVERIFY(table->verticalHeader()->isHidden());
    QVERIFY(table->styleSheet().contains(QLatin1String(":/images/log_background.png")));

    QCheckBox *processNewData = child<QCheckBox>(&dialog, "checkBoxProcessNewData");
    QCOMPARE(processNewData->text(), QStringLiteral("Process new data"));
    QVERIFY(processNewData->isChecked());
    QLineEdit *refresh = child<QLineEdit>(&dialog, "lineEditRefreshTimeSecs");
    // Mask "9" with length 1 allows a single digit, so the interval is 0 to 9 seconds; the default
    // 5 gives the 5000 ms checked in filesListedNewestFirst.
    QCOMPARE(refresh->text(), QStringLiteral("5"));
    QCOMPARE(refresh->inputMask(), QStringLiteral("9"));
    QCOMPARE(refresh->maxLength(), 1);
    QVERIFY(refresh->alignment() & Qt::AlignRight);
    QCOMPARE(refresh->size(), QSize(50, 22));
    QCOMPARE(child<QDialogButtonBox>(&dialog, "buttonBox")->standardButtons(),
             QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    // Without a file there is nothing to refresh, so the timer is not started.
    QVERIFY(!timerOf(dialog)->isActive());
}

void tst_DialogLogs::filesListedNewestFirst()
{
    makeLogsFolder();
    // Empty files are enough: the list is built from file names, not from contents.
    for (const char *name : {"2012.03.15-14.05.09.log", kRunFile, "2011.12.31-23.59.59.log"})
        QVERIFY(writeRaw(logPath(QLatin1String(name)), QByteArray()));
    // A non-.log file and a folder named like a log must both stay out of the list.
    QVERIFY(writeRaw(logPath(QStringLiteral("notes.txt")), "not a log"));
    QVERIFY(QDir().mkpath(logPath(QStringLiteral("folder.log"))));

    // Naming the middle file shows the selection follows the run's file rather than the newest
    // one.
    AppConfiguration::getInstance()->currentLogFile = QStringLiteral("2012.03.15-14.05.09.log");
    {
        DialogLogs dialog;
        QComboBox *combo = child<QComboBox>(&dialog, "comboBoxLogName");
        // Newest first, as the names sort by time.
        QCOMPARE(comboFiles(combo), (QStringList{kRunFile, "2012.03.15-14.05.09.log",
                                                 "2011.12.31-23.59.59.log"}));
        // The year.month.day-hour.minute.second name is shown as day-month-year
        // hour:minute:second.
        QCOMPARE(combo->itemText(0), QStringLiteral("02-01-2013 03:04:05"));
        QCOMPARE(combo->itemText(1), QStringLiteral("15-03-2012 14:05:09"));
        QCOMPARE(combo->itemText(2), QStringLiteral("31-12-2011 23:59:59"));
        // This run's file is chosen.
        QCOMPARE(combo->currentIndex(), 1);
        QVERIFY(child<QPushButton>(&dialog, "pushButtonDeleteLog")->isEnabled());
        QVERIFY(child<QPushButton>(&dialog, "pushButtonDeleteAllLogs")->isEnabled());
        QVERIFY(timerOf(dialog)->isActive());
        // 5 seconds in the field times 1000 gives 5000 ms.
        QCOMPARE(timerOf(dialog)->interval(), 5000);
    }
    // This run's file is not among them (logging off): the newest is shown.
    AppConfiguration::getInstance()->currentLogFile = QStringLiteral("2014.01.01-00.00.00.log");
    // A second dialog, built after the first one was destroyed at the end of its scope.
    DialogLogs dialog;
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxLogName")->currentIndex(), 0);
    // The fallback to the newest file raises no message box.
    QCOMPARE(answerer->answeredCount(), 0);
}

void tst_DialogLogs::levelsColouredNewestLineOnTop()
{
    makeLogsFolder();
    {
        // Scoped so the writer detaches before the dialog reads the file.
        LogWriter writer(logPath(QLatin1String(kRunFile)));
        writer.log(QsLogging::InfoLevel, QStringLiteral("Tessaquill+ started"));
        writer.log(QsLogging::TraceLevel, QStringLiteral("trace line"));
        writer.log(QsLogging::DebugLevel, QStringLiteral("debug line"));
        writer.log(QsLogging::WarnLevel, QStringLiteral("Server news.example.com: slow answer"));
        writer.log(QsLogging::FatalLevel, QStringLiteral("fatal line"));
        writer.log(QsLogging::ErrorLevel, QStringLiteral("Error while importing NZB file: x.nzb"));
        // Two texts in one statement: the viewer drops the first and last quote only.
        QLOG_INFO() << QStringLiteral("NZB") << QStringLiteral("holiday");
    }
    // Six levels plus the two-text line are written, yet only four rows are expected: trace, debug
    // and fatal lines give none, and the rest come newest first.
    DialogLogs dialog;
    QTableWidget *table = child<QTableWidget>(&dialog, "tableWidgetLogs");
    QCOMPARE(messages(dialog),
             (QStringList{"NZB\" \"holiday", "Error while importing NZB file: x.nzb",
                          "Server news.example.com: slow answer", "Tessaquill+ started"}));
    // Info rows are black; error and warning rows get their own RGB values, applied to both
    // columns.
    const QList<QColor> colours{QColor(0, 0, 0), QColor(255, 40, 25), QColor(255, 108, 40),
                                QColor(0, 0, 0)};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(table->item(row, 0)->foreground().color(), colours.at(row));
        QCOMPARE(table->item(row, 1)->foreground().color(), colours.at(row));
        // The time column keeps the log's timestamp with a space between date and time and the
        // milliseconds kept.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                     .match(table->item(row, 0)->text())
                     .hasMatch(),
                 qPrintable(table->item(row, 0)->text()));
    }
    // Rows are present, so the table font has dropped from 12 to 8 points.
    QCOMPARE(table->font().pointSize(), 8);
    WidgetPicture::save(&dialog, QStringLiteral("DialogLogs"));
}

void tst_DialogLogs::lineLengthAndLevelRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("row"); // time and message; empty: no row

    // A line is a five-character level, a space, a 23-character timestamp and a space, so the
    // message starts at index 30; 5 + 1 + 23 + 1 + 1 = 31 characters is one short of the 32 a row
    // needs.
    QTest::newRow("31 characters: skipped") << QByteArray(" INFO 2012-03-15T14:05:09.123 x")
                                            << QStringList();
    // At 32 characters the message part is "xy"; dropping its first and last characters leaves an
    // empty message, yet the row is still shown.
    QTest::newRow("32 characters: shown") << QByteArray(" INFO 2012-03-15T14:05:09.123 xy")
                                          << QStringList{"2012-03-15 14:05:09.123", ""};
    // The space after the closing quote does not end up in the message.
    QTest::newRow("quoted message") << QByteArray(" WARN 2012-03-15T14:05:09.123 \"disk full\" ")
                                    << QStringList{"2012-03-15 14:05:09.123", "disk full"};
    // Level names match without regard to letter case.
    QTest::newRow("level in any case") << QByteArray("error 2012-03-15T14:05:09.123 \"late\" ")
                                       << QStringList{"2012-03-15 14:05:09.123", "late"};
    QTest::newRow("unknown level") << QByteArray("NOTE  2012-03-15T14:05:09.123 \"other\" ")
                                   << QStringList();
    // A DEBUG line gives no row with the Info level init sets.
    QTest::newRow("debug") << QByteArray("DEBUG 2012-03-15T14:05:09.123 \"detail\" ")
                           << QStringList();
    // The CR left by a CRLF line end is not kept in the message.
    QTest::newRow("CR LF line end") << QByteArray(" INFO 2012-03-15T14:05:09.123 \"dos\" \r")
                                    << QStringList{"2012-03-15 14:05:09.123", "dos"};
    // The bytes are read as UTF-8, so the accented message arrives decoded.
    QTest::newRow("non-ASCII") << QByteArray(" INFO 2012-03-15T14:05:09.123 \"f\xc3\xa9te\" ")
                               << QStringList{"2012-03-15 14:05:09.123", QString::fromUtf8("féte")};
}

void tst_DialogLogs::lineLengthAndLevelRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, row);

    makeLogsFolder();
    // Written raw rather than through the logger, so the exact bytes and line length are under the
    // test's control; the trailing newline ends the only line.
    QVERIFY(writeRaw(logPath(QLatin1String(kRunFile)), line + "\n"));
    DialogLogs dialog;
    QTableWidget *table = child<QTableWidget>(&dialog, "tableWidgetLogs");
    if (row.isEmpty()) {
        QCOMPARE(table->rowCount(), 0);
        // Without rows the table font stays at its 12-point start.
        QCOMPARE(table->font().pointSize(), 12);
        return;
    }
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), row.at(0));
    QCOMPARE(table->item(0, 1)->text(), row.at(1));
}

void tst_DialogLogs::growingFileShownAtTheNextTick()
{
    makeLogsFolder();
    // The writer stays attached for the whole test so the file can grow while the dialog is open.
    LogWriter writer(logPath(QLatin1String(kRunFile)));
    writer.log(QsLogging::InfoLevel, QStringLiteral("first"));
    DialogLogs dialog;
    // Shown so the field can take focus and key events.
    dialog.show();
    QCOMPARE(messages(dialog), QStringList{"first"});

    // Refresh every second, then the log grows while the viewer is open.
    QLineEdit *refresh = child<QLineEdit>(&dialog, "lineEditRefreshTimeSecs");
    refresh->setFocus();
    refresh->selectAll();
    // Typing 1 replaces the selected 5, and Return ends the edit: 1 times 1000 gives 1000 ms.
    QTest::keyClicks(refresh, QStringLiteral("1"));
    QTest::keyClick(refresh, Qt::Key_Return);
    QCOMPARE(timerOf(dialog)->interval(), 1000);
    writer.log(QsLogging::WarnLevel, QStringLiteral("second"));
    writer.log(QsLogging::InfoLevel, QStringLiteral("third"));
    // QTRY polls for up to 20000 ms while processing events, which lets the one-second timer tick
    // and reread the grown file.
    QTRY_COMPARE_WITH_TIMEOUT(messages(dialog), (QStringList{"third", "second", "first"}), 20000);
    QVERIFY(timerOf(dialog)->isActive());

    // A file whose size did not change is not read again.
    child<QTableWidget>(&dialog, "tableWidgetLogs")->setRowCount(0);
    // The rows were emptied by hand, so an empty result shows this call read nothing from the
    // unchanged file.
    dialog.loadLogFile();
    QCOMPARE(messages(dialog), QStringList());
    writer.log(QsLogging::InfoLevel, QStringLiteral("fourth"));
    // After the file grew, the call rereads the whole file, not only the new line: the emptied
    // table comes back with all four rows, newest first.
    dialog.loadLogFile();
    QCOMPARE(messages(dialog).first(), QStringLiteral("fourth"));
    QCOMPARE(messages(dialog).size(), 4);
}

void tst_DialogLogs::anotherFileOfTheSameSizeIsRead()
{
    makeLogsFolder();
    const QByteArray older = " INFO 2012-03-15T14:05:09.123 \"older file\" \n";
    const QByteArray newer = " INFO 2013-01-02T03:04:05.678 \"newer file\" \n";
    // Equal sizes are the point: a check on file size alone must not keep a different file from
    // being read.
    QCOMPARE(older.size(), newer.size());
    QVERIFY(writeRaw(logPath(QStringLiteral("2012.03.15-14.05.09.log")), older));
    QVERIFY(writeRaw(logPath(QLatin1String(kRunFile)), newer));
    DialogLogs dialog;
    QCOMPARE(messages(dialog), QStringList{"newer file"});
    // Index 1 is the older file because the list is newest first.
    child<QComboBox>(&dialog, "comboBoxLogName")->setCurrentIndex(1);
    QCOMPARE(messages(dialog), QStringList{"older file"});
    QVERIFY(timerOf(dialog)->isActive());
}

void tst_DialogLogs::refreshInterval()
{
    makeLogsFolder();
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("line")});
    DialogLogs dialog;
    dialog.show();
    QLineEdit *refresh = child<QLineEdit>(&dialog, "lineEditRefreshTimeSecs");
    QTimer *timer = timerOf(dialog);

    // 0 is put back to the current value; so is an empty field.
    refresh->setFocus();
    refresh->selectAll();
    QTest::keyClicks(refresh, QStringLiteral("0"));
    QTest::keyClick(refresh, Qt::Key_Return);
    QCOMPARE(refresh->text(), QStringLiteral("5"));
    QCOMPARE(timer->interval(), 5000);
    refresh->clear();
    // The emptied field goes through the same slot and is likewise put back to 5.
    dialog.refreshTimeEditFinished();
    QCOMPARE(refresh->text(), QStringLiteral("5"));

    // 3 seconds: the timer restarts with 3000 ms, and the focus goes to the table.
    refresh->setFocus();
    refresh->selectAll();
    QTest::keyClicks(refresh, QStringLiteral("3"));
    QTest::keyClick(refresh, Qt::Key_Return);
    QCOMPARE(timer->interval(), 3000);
    QVERIFY(timer->isActive());
    // Return in the field does not close the dialog.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), child<QTableWidget>(&dialog, "tableWidgetLogs"));

    // Letters cannot be typed; the field takes one digit.
    refresh->setFocus();
    refresh->selectAll();
    // 'a' is refused by the mask, '7' fills the single place and '2' finds no room, leaving 7.
    QTest::keyClicks(refresh, QStringLiteral("a72"));
    QCOMPARE(refresh->text(), QStringLiteral("7"));
}

void tst_DialogLogs::processNewDataSwitch()
{
    makeLogsFolder();
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("line")});
    DialogLogs dialog;
    dialog.show();
    QCheckBox *processNewData = child<QCheckBox>(&dialog, "checkBoxProcessNewData");
    QLineEdit *refresh = child<QLineEdit>(&dialog, "lineEditRefreshTimeSecs");
    QVERIFY(timerOf(dialog)->isActive());

    // Unchecking stops the timer and disables the interval field together.
    processNewData->click();
    QVERIFY(!timerOf(dialog)->isActive());
    QVERIFY(!refresh->isEnabled());
    // Choosing another entry does not start it while the switch is off.
    child<QComboBox>(&dialog, "comboBoxLogName")->setCurrentIndex(0);
    QVERIFY(!timerOf(dialog)->isActive());

    // Checking it again restarts the timer at once, without another file choice.
    processNewData->click();
    QVERIFY(timerOf(dialog)->isActive());
    QVERIFY(refresh->isEnabled());
}

void tst_DialogLogs::vanishedFileStopsTheRefresh()
{
    makeLogsFolder();
    writeInfoLog(QStringLiteral("2012.03.15-14.05.09.log"), {QStringLiteral("kept")});
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("current")});
    DialogLogs dialog;
    QCOMPARE(messages(dialog), QStringList{"current"});

    // The file is removed while the dialog still shows it.
    QVERIFY(QFile::remove(logPath(QLatin1String(kRunFile))));
    // Queued before loadLogFile, which raises the critical box during the call.
    answerer->acceptNext();
    dialog.loadLogFile(); // one tick of the refresh
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(answerer->seen().at(0).icon, QMessageBox::Critical);
    // This text joins with QDir::separator(), unlike logPath, so on Windows it reads with a
    // backslash.
    QCOMPARE(answerer->seen().at(0).text,
             QStringLiteral("Log file not found: ") + logsFolder() + QDir::separator()
                 + QLatin1String(kRunFile));
    QVERIFY(!timerOf(dialog)->isActive());
    QCOMPARE(messages(dialog), QStringList{"current"}); // the table keeps its rows

    // Choosing a vanished file again says so once and leaves the refresh stopped, so the
    // message does not come back at every tick; choosing a file that exists restarts it.
    QComboBox *combo = child<QComboBox>(&dialog, "comboBoxLogName");
    // Index 1 is the older file, which still exists; choosing it reloads the table and restarts
    // the timer.
    combo->setCurrentIndex(1);
    QVERIFY(timerOf(dialog)->isActive());
    QCOMPARE(messages(dialog), QStringList{"kept"});
    answerer->acceptNext();
    combo->setCurrentIndex(0);
    QCOMPARE(answerer->answeredCount(), 2);
    QVERIFY(!timerOf(dialog)->isActive());
}

void tst_DialogLogs::deleteShownFile()
{
    makeLogsFolder();
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("current")});
    writeInfoLog(QStringLiteral("2012.03.15-14.05.09.log"), {QStringLiteral("older")});
    DialogLogs dialog;
    QComboBox *combo = child<QComboBox>(&dialog, "comboBoxLogName");
    // The older file is chosen, since deleting the run's own file is refused (see
    // runFileCannotBeDeleted).
    combo->setCurrentIndex(1);

    QWidget *questionParent = nullptr;
    // The handler records the box's parent and presses Cancel, so this first click leaves the file
    // and the list as they were.
    answerer->handleNext([&questionParent](QWidget *box) {
        questionParent = box->parentWidget();
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Cancel)->click();
    });
    child<QPushButton>(&dialog, "pushButtonDeleteLog")->click();
    const ModalAnswerer::Seen &question = answerer->seen().at(0);
    QCOMPARE(question.text, QStringLiteral("Delete current log file."));
    QCOMPARE(question.informativeText,
             QStringLiteral("Do you really want to delete the current log file?"));
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    QCOMPARE(question.title, AppVersion::displayName());
    QCOMPARE(questionParent, &dialog);
    QVERIFY(QFileInfo::exists(logPath(QStringLiteral("2012.03.15-14.05.09.log"))));
    QCOMPARE(combo->count(), 2);

    // Ok this time: the file is removed, its entry leaves the combo and the table falls back to
    // the remaining run file.
    answerer->pressNext(QMessageBox::Ok);
    child<QPushButton>(&dialog, "pushButtonDeleteLog")->click();
    QVERIFY(!QFileInfo::exists(logPath(QStringLiteral("2012.03.15-14.05.09.log"))));
    QCOMPARE(comboFiles(combo), QStringList{kRunFile});
    QCOMPARE(messages(dialog), QStringList{"current"});
}

void tst_DialogLogs::runFileCannotBeDeleted()
{
    makeLogsFolder();
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("current")});
    writeInfoLog(QStringLiteral("2012.03.15-14.05.09.log"), {QStringLiteral("older")});
    DialogLogs dialog;
    // The run's file is the one shown by default; answeredCount 1 means the error box came with no
    // question before it.
    answerer->acceptNext();
    child<QPushButton>(&dialog, "pushButtonDeleteLog")->click();
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(answerer->seen().at(0).icon, QMessageBox::Critical);
    QCOMPARE(answerer->seen().at(0).title, QStringLiteral("Tessaquill+"));
    QCOMPARE(answerer->seen().at(0).text, QStringLiteral("Cannot delete current log file"));
    QVERIFY(QFileInfo::exists(logPath(QLatin1String(kRunFile))));
}

void tst_DialogLogs::deleteAllButTheRunFile_data()
{
    QTest::addColumn<QString>("runFile");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");

    // Listed newest first, the order both the combo and the reversed name sort of the folder use.
    const QStringList all{"2013.01.02-03.04.05.log", "2012.03.15-14.05.09.log",
                          "2011.12.31-23.59.59.log"};
    // Cancel leaves every file in place.
    QTest::newRow("cancelled") << kRunFile << int(QMessageBox::Cancel) << all;
    // The run's file is the middle one, yet it, not the newest, is the one kept.
    QTest::newRow("this run's file kept") << "2012.03.15-14.05.09.log" << int(QMessageBox::Ok)
                                          << QStringList{"2012.03.15-14.05.09.log"};
    // The run's name is matched without regard to letter case, so the upper-case extension still
    // keeps the lower-case file.
    QTest::newRow("other letter case") << "2012.03.15-14.05.09.LOG" << int(QMessageBox::Ok)
                                       << QStringList{"2012.03.15-14.05.09.log"};
    // Logging off: this run has no file; the most recent one is kept, as the question says.
    QTest::newRow("no file for this run") << "2014.01.01-00.00.00.log" << int(QMessageBox::Ok)
                                          << QStringList{"2013.01.02-03.04.05.log"};
}

void tst_DialogLogs::deleteAllButTheRunFile()
{
    QFETCH(QString, runFile);
    QFETCH(int, answer);
    QFETCH(QStringList, left);

    makeLogsFolder();
    for (const char *name : {kRunFile, "2012.03.15-14.05.09.log", "2011.12.31-23.59.59.log"})
        writeInfoLog(QLatin1String(name), {QString::fromLatin1(name)});
    // notes.txt must survive: only .log files are deleted.
    QVERIFY(writeRaw(logPath(QStringLiteral("notes.txt")), "not a log"));
    AppConfiguration::getInstance()->currentLogFile = runFile;
    DialogLogs dialog;

    // Queued before the click because the question opens during it.
    answerer->pressNext(QMessageBox::StandardButton(answer));
    child<QPushButton>(&dialog, "pushButtonDeleteAllLogs")->click();
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(answerer->seen().at(0).text, QStringLiteral("Delete logs files."));
    QCOMPARE(answerer->seen().at(0).informativeText,
             QStringLiteral("Do you really want to delete all logs files (Except the last one)?"));
    QCOMPARE(answerer->seen().at(0).defaultButton, QMessageBox::Cancel);
    QCOMPARE(answerer->seen().at(0).title, AppVersion::displayName());

    QCOMPARE(comboFiles(child<QComboBox>(&dialog, "comboBoxLogName")), left);
    // Reversed name order equals newest first because the names are fixed-width timestamps.
    QStringList onDisk = QDir(logsFolder()).entryList({QStringLiteral("*.log")}, QDir::Files,
                                                      QDir::Name | QDir::Reversed);
    QCOMPARE(onDisk, left);
    QVERIFY(QFileInfo::exists(logPath(QStringLiteral("notes.txt"))));
}

void tst_DialogLogs::deleteAllWithOneFileDoesNothing()
{
    makeLogsFolder();
    // The only file is an older one; no file exists under the run's name.
    writeInfoLog(QStringLiteral("2012.03.15-14.05.09.log"), {QStringLiteral("only")});
    DialogLogs dialog;
    QVERIFY(child<QPushButton>(&dialog, "pushButtonDeleteAllLogs")->isEnabled());
    child<QPushButton>(&dialog, "pushButtonDeleteAllLogs")->click();
    // Lets any box the click queued show up before the count is checked.
    QCoreApplication::processEvents();
    // With a single file nothing is left to delete, so no question is asked even though the button
    // is enabled.
    QCOMPARE(answerer->answeredCount(), 0);
    QVERIFY(QFileInfo::exists(logPath(QStringLiteral("2012.03.15-14.05.09.log"))));
}

void tst_DialogLogs::loggingOffNoticeOnlyOnce()
{
    makeLogsFolder();
    // Written before the level is set to Off; LogWriter sets the logger's level itself, so the
    // line reaches the file anyway.
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("line")});
    // Off in the configuration is what makes the dialog give its notice.
    AppConfiguration::getInstance()->logLevel = QsLogging::OffLevel;
    DialogLogs dialog;
    answerer->acceptNext();
    dialog.show();
    // waitForAnswered waits for the notice, which may come only after show has returned.
    QVERIFY(answerer->waitForAnswered(1));
    QCOMPARE(answerer->seen().at(0).icon, QMessageBox::Information);
    QCOMPARE(answerer->seen().at(0).title, QStringLiteral("Tessaquill+"));
    QCOMPARE(answerer->seen().at(0).text,
             QStringLiteral("Logs are not enabled.\nIf you want to activate this functionnality "
                            "you have to enable it via the configuration of the application."));
    QVERIFY(dialog.isVisible());
    // Logging off does not hide the rows of an existing file.
    QCOMPARE(messages(dialog), QStringList{"line"});

    // Ok, reopen and show repeat a second opening of the same dialog object.
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    dialog.reopen();
    dialog.show();
    QCoreApplication::processEvents();
    // The count stays at 1: the notice is not repeated on reopening.
    QCOMPARE(answerer->answeredCount(), 1);
}

void tst_DialogLogs::keysDoNotCloseTheViewer()
{
    makeLogsFolder();
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("line")});
    DialogLogs dialog;
    dialog.show();
    // Key events are only delivered reliably once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Escape would normally reject a QDialog; here it must leave the viewer open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(child<QTableWidget>(&dialog, "tableWidgetLogs"), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // Return on the table must not press the Ok button.
    QTest::keyClick(child<QTableWidget>(&dialog, "tableWidgetLogs"), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QLineEdit *refresh = child<QLineEdit>(&dialog, "lineEditRefreshTimeSecs");
    refresh->setFocus();
    // Return in the interval field only ends the edit.
    QTest::keyClick(refresh, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    // result() still 0 means no key accepted the dialog.
    QCOMPARE(dialog.result(), 0);
}

void tst_DialogLogs::okHidesAndReopenRestarts()
{
    makeLogsFolder();
    writeInfoLog(QLatin1String(kRunFile), {QStringLiteral("line")});
    DialogLogs dialog;
    dialog.show();
    QVERIFY(timerOf(dialog)->isActive());

    // Ok hides the dialog and stops its timer; the same object is used again through reopen.
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!timerOf(dialog)->isActive());
    // While closed, a new interval is not taken.
    QLineEdit *refresh = child<QLineEdit>(&dialog, "lineEditRefreshTimeSecs");
    refresh->setText(QStringLiteral("2"));
    // Called directly because the hidden field cannot take key events.
    dialog.refreshTimeEditFinished();
    QCOMPARE(timerOf(dialog)->interval(), 5000);

    // reopen puts the field back to its default 5 before show, dropping the 2 set while hidden.
    dialog.reopen();
    dialog.show();
    QCOMPARE(refresh->text(), QStringLiteral("5"));
    QVERIFY(timerOf(dialog)->isActive());

    // The window's close button hides it the same way.
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!timerOf(dialog)->isActive());
    // After close, reopen and show restart the timer just as after Ok.
    dialog.reopen();
    dialog.show();
    QVERIFY(timerOf(dialog)->isActive());
}

// QTEST_MAIN provides main with the QApplication the widgets need; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_DialogLogs)
#include "tst_DialogLogs.moc"
