/*
 * Tests for the NZB history dialog drive a real window with the mouse and keyboard, then check
 * what it lists, what it writes to disk and which signal it emits. Each test gets a fresh
 * GuiTestHome from init(), with history auto-save switched on and the cache folder inside that
 * home. The helpers in the anonymous namespace write history entries straight into the history
 * folder before open() shows the dialog, and the tests read its child widgets back by object name.
 * Modal boxes, file choosers and calendars are answered by a ModalAnswerer, which must be set up
 * before the action that raises them.
 */
#include "DialogTestSupport.h"
#include "FileSizeLimit.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "WidgetPicture.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "dialogs/DialogHistoryNzb.h"
#include "dialogs/UtilsNzbCompressUncompress.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbParser.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Timestamp that addRawEntry puts into each entry's file name, from year down to milliseconds:
// 2011-03-05 14:07:09.005 gives "20110305140709005".
const char kStampFormat[] = "yyyyMMddhhmmsszzz";

QString fixture(const QString &name)
{
    // The macro and "/nzb/" are joined as adjacent string literals at compile time, so
    // TQ_TEST_DATA must expand to a literal.
    return QStringLiteral(TQ_TEST_DATA "/nzb/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a missing fixture shows up as an
    // empty document rather than stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first; the mkpath result is ignored because a failure shows up
    // when open() fails below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when the whole buffer went out; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray holidayNzb()
{
    // Read again on each call, so every entry made from it gets its own copy of the fixture's
    // bytes.
    return readAll(fixture(QStringLiteral("history_holiday.nzb")));
}

// An NZB document with one single-segment file per subject.
QByteArray nzbOf(const QStringList &subjects)
{
    // Only the subjects vary; poster, date, group and segment size are the same for every file.
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n";
    // Gives each file's single segment its own message id, "1@…", "2@…", in subject order.
    int id = 0;
    for (const QString &subject : subjects) {
        // Escaping quotes, angle brackets and ampersands keeps subjects such as
        // "what?<now>|then*.rar" a well-formed attribute value.
        QString escaped = subject.toHtmlEscaped();
        document += "<file poster=\"p@test.invalid\" date=\"1700000000\" subject=\"" + escaped.toUtf8()
                    + "\"><groups><group>alt.binaries.test</group></groups><segments><segment bytes=\"100\" number=\"1\">"
                    + QByteArray::number(++id) + "@test.invalid</segment></segments></file>\n";
    }
    // An empty list gives an nzb element with no file in it; the "Empty" entry relies on this.
    return document + "</nzb>\n";
}

// Writes a history entry as the store names it, added (and last modified) at `stamp`: the
// list shows the newest modification first.
QString addRawEntry(const QString &name, const QDateTime &stamp, const QByteArray &content)
{
    // Builds folder/name.stamp.tvz; "Holiday" at 2011-03-05 14:07:09.005 becomes
    // "Holiday.20110305140709005.tvz" in the history folder.
    const QString path = AppConfiguration::getHistoNzbFolder() + QLatin1Char('/') + name + QLatin1Char('.')
                         + stamp.toString(QLatin1String(kStampFormat)) + QStringLiteral(".tvz");
    // An empty path signals failure; callers such as aBrokenEntryLeavesNothingToActOn check for
    // it.
    if (!writeFile(path, content))
        return QString();
    // The file is reopened after writing because setFileTime needs an open file, and setting the
    // time last keeps the write from overwriting the chosen stamp.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(stamp, QFileDevice::FileModificationTime))
        return QString();
    return path;
}

QString addEntry(const QString &name, const QDateTime &stamp, const QByteArray &nzb = holidayNzb())
{
    // Entries are stored as qCompress output; addRawEntry is called directly when a test needs
    // bytes that are not.
    return addRawEntry(name, stamp, qCompress(nzb));
}

// An entry added `minutes` ago: in the past and inside the window's default range (the last
// month) whatever the hour, so that the newest-first order is the one the times give.
QDateTime minutesAgo(int minutes)
{
    // Goes back in whole minutes, e.g. 2 minutes is 120 seconds, so entries made with 1 and 2 list
    // in that order.
    return QDateTime::currentDateTime().addSecs(-60 * minutes);
}

// A moment of today that has passed, also just after midnight.
QDateTime earlierToday()
{
    const QDateTime now = QDateTime::currentDateTime();
    // At 00:00:30 one minute back would be yesterday, so the start of today is returned instead;
    // otherwise the result is one minute ago.
    return qMax(now.addSecs(-60), QDate::currentDate().startOfDay());
}

QStringList subjectsIn(const QString &nzbPath)
{
    QString error;
    // The parser returns an owned pointer, or null on failure; the error text is ignored because
    // an empty result already fails the comparisons.
    const std::unique_ptr<NzbFiles> nzb(NzbParser::parseFile(nzbPath, error));
    QStringList subjects;
    if (nzb) {
        for (const NzbFile *file : nzb->getFiles())
            subjects << file->getSubject();
    }
    return subjects;
}

QString holidaySubject(const QString &fileName, int number)
{
    // Subject as the holiday fixture carries it: file number 1 has two segments, the others one,
    // so ("Holiday.Pictures.nfo", 5) gives Holiday [5/5] - "Holiday.Pictures.nfo" yEnc (1/1).
    return QStringLiteral("Holiday [%1/5] - \"%2\" yEnc (1/%3)").arg(number).arg(fileName).arg(number == 1 ? 2 : 1);
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// Where the view draws the check box of a row's first cell.
QPoint checkBoxCentre(QTableWidget *table, int row)
{
    // The style option is filled in the way the view paints a checkable item, so the style reports
    // the same indicator rectangle the user would click.
    QTableWidgetItem *item = table->item(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.rect = table->visualItemRect(item);
    // Without HasCheckIndicator the style reserves no indicator area and the rectangle would be
    // empty.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = item->checkState();
    option.text = item->text();
    option.widget = table;
    // Clicking the indicator's centre toggles the tick; a click elsewhere in the cell would only
    // select the row.
    return table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table).center();
}

} // namespace

// Test object holding the per-test home folder and dialog; both are rebuilt for every test
// function.
class tst_DialogHistoryNzb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Run once for the whole run; the style decides check box geometry, which checkBoxCentre
        // and the saved pictures depend on.
        AppResources::initialize();
        QApplication::setStyle(AppStyle::create());
    }

    void init()
    {
        // A new home for each test, so entries and configuration from one test never reach
        // another.
        home.reset(new GuiTestHome);
        QVERIFY(home->isValid());
        resetConfiguration();
        AppConfiguration *configuration = AppConfiguration::getInstance();
        // With auto-save on, showing the dialog raises no activation question;
        // offersToSwitchTheHistoryOn shows the question when it is off.
        configuration->autoSaveHistoNzb = true;
        // Download tests expect their NZB files under this folder's "NZB" subfolder.
        configuration->cacheFolder = home->path() + QStringLiteral("/Cache");
    }

    void cleanup()
    {
        // The window goes first, so the dialog is destroyed while the home folder it lists still
        // exists.
        window.reset();
        home.reset();
    }

    void formIsLaidOutAsDesigned()
    {
        open();
        QCOMPARE(window->objectName(), QStringLiteral("DialogHistoryNzb"));
        QCOMPARE(window->windowTitle(), QStringLiteral("NZB history"));
        QCOMPARE(window->font().family(), QStringLiteral("Arial"));
        QVERIFY(!window->windowIcon().isNull());

        // One row per widget: object name, exact class, visible text, tool tip and whether it
        // starts enabled.
        struct Expected
        {
            const char *name;
            const char *className;
            QString text;
            QString toolTip;
            bool enabled;
        };
        // Before an entry is chosen, deleting a selection, selecting all files, exporting and
        // downloading are expected to be disabled.
        const QList<Expected> widgets = {
            {"label", "QLabel", "From :", "", true},
            {"dateEditFrom", "QDateEdit", "", "", true},
            {"pushButtonPopupFrom", "QPushButton", "...", "Popup \"From\" calendar", true},
            {"label_2", "QLabel", "To :", "", true},
            {"dateEditTo", "QDateEdit", "", "", true},
            {"pushButtonPopupTo", "QPushButton", "...", "Popup \"To\" calendar", true},
            {"label_3", "QLabel", "Name :", "", true},
            {"lineEditNameFilter", "QLineEdit", "", "Filter by name", true},
            {"pushButtonRefresh", "QPushButton", "Refresh", "Refresh NZB list", true},
            {"tableWidgetListNzb", "QTableWidget", "", "", true},
            {"pushButtonDeleteSelNzb", "QPushButton", "Delete selected NZB", "Delete selected NZB", false},
            {"pushButtonDeleteAllNzbHisto", "QPushButton", "Delete all history", "Delete all history", true},
            {"tableWidgetListNzbFiles", "QTableWidget", "", "", true},
            {"groupBox", "QGroupBox", "Informations", "", true},
            {"labelInfosTotalSize", "QLabel", "Size : 0 KiB", "", true},
            {"labelInfosNbFilesSelected", "QLabel", "Selected files : 0", "", true},
            {"checkBoxSelectAllFiles", "QCheckBox", "Select all files", "", false},
            {"pushButtonExportNzb", "QPushButton", "Export to NZB", "Export selected files to NZB", false},
            {"pushButtonDownload", "QPushButton", "Download selection", "Download selected files", false},
        };
        for (const Expected &expected : widgets) {
            QWidget *widget = window->findChild<QWidget *>(QLatin1String(expected.name));
            QVERIFY2(widget, expected.name);
            QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), QString::fromLatin1(expected.className));
            QString text;
            // Labels, buttons (the check box included) and group boxes give their text; any other
            // widget is compared against an empty string.
            if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                text = button->text();
            else if (auto *group = qobject_cast<QGroupBox *>(widget))
                text = group->title();
            QCOMPARE(text, expected.text);
            QCOMPARE(widget->toolTip(), expected.toolTip);
            QCOMPARE(widget->isEnabled(), expected.enabled);
        }
        for (const char *name : {"pushButtonRefresh", "pushButtonDeleteSelNzb", "pushButtonDeleteAllNzbHisto",
                                 "pushButtonExportNzb", "pushButtonDownload"})
            QVERIFY2(!button(name)->icon().isNull(), name);
        // The select-all box starts ticked even though it is disabled.
        QVERIFY(checkBox()->isChecked());
        QVERIFY(!dateEdit("dateEditFrom")->calendarPopup());
        QCOMPARE(dateEdit("dateEditTo")->timeSpec(), Qt::LocalTime);

        QTableWidget *list = historyTable();
        QCOMPARE(columnHeaders(list), QStringList({"Date added", "Download name"}));
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(list->isSortingEnabled());
        QTableWidget *files = filesTable();
        QCOMPARE(columnHeaders(files), QStringList({"File name", "Size (KiB)"}));
        // The size column's header is right-aligned, like the size cells checked in
        // showsAnEntryAndTakesTheTicksAsShown.
        QCOMPARE(files->horizontalHeaderItem(1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(files->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!files->isSortingEnabled());
        // Both tables share read-only cells, whole-row selection, a stretched last column, a
        // hidden row header and a background image in their style sheet.
        for (QTableWidget *table : {list, files}) {
            QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
            QVERIFY(table->horizontalHeader()->stretchLastSection());
            QVERIFY(!table->verticalHeader()->isVisible());
            QVERIFY(table->styleSheet().contains(QLatin1String("background-image")));
        }
        WidgetPicture::save(window.get(), QStringLiteral("DialogHistoryNzb_empty"));
    }

    void dateFormatsAndDefaultRange_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("format");
        // Date edits follow the configured language: "en" gives month first, while "fr" and
        // "en_GB" give day first.
        QTest::newRow("English") << "en" << "MM/dd/yyyy";
        QTest::newRow("French") << "fr" << "dd/MM/yyyy";
        QTest::newRow("English of a region") << "en_GB" << "dd/MM/yyyy";
    }

    void dateFormatsAndDefaultRange()
    {
        QFETCH(QString, language);
        QFETCH(QString, format);
        AppConfiguration::getInstance()->languageName = language;
        // Milliseconds in the stamp test that the list shows only whole seconds.
        addEntry(QStringLiteral("Holiday"), QDateTime(QDate(2011, 3, 5), QTime(14, 7, 9, 5)));
        open();
        QDateEdit *from = dateEdit("dateEditFrom");
        QDateEdit *to = dateEdit("dateEditTo");
        QCOMPARE(from->displayFormat(), format);
        QCOMPARE(to->displayFormat(), format);
        QCOMPARE(to->date(), QDate::currentDate());
        // The default range runs from one month back up to today.
        QCOMPARE(from->date(), QDate::currentDate().addMonths(-1));
        // Each date edit bounds the other, so "From" can never pass "To".
        QCOMPARE(from->maximumDate(), to->date());
        QCOMPARE(to->minimumDate(), from->date());

        showRange(QDate(2011, 3, 1), QDate(2011, 3, 31));
        // The list writes the date day first even under "en", so its format does not follow the
        // language.
        QCOMPARE(columnTexts(historyTable(), 0), QStringList({"05/03/2011 14:07:09"}));
    }

    void browsesByDateAndName()
    {
        // Pictures and Videos sit exactly on the bounds used below, while Before and After lie one
        // millisecond outside them.
        addEntry(QStringLiteral("Holiday.Pictures"), QDateTime(QDate(2011, 2, 20), QTime(0, 0)));
        addEntry(QStringLiteral("Holiday.Videos"), QDateTime(QDate(2011, 3, 31), QTime(23, 59, 59, 999)));
        addEntry(QStringLiteral("Before"), QDateTime(QDate(2011, 2, 19), QTime(23, 59, 59, 999)));
        addEntry(QStringLiteral("After"), QDateTime(QDate(2011, 4, 1), QTime(0, 0)));
        addEntry(QStringLiteral("Report 2011"), QDateTime(QDate(2011, 2, 25), QTime(12, 0)));
        addEntry(QStringLiteral("Nothing"), QDateTime(QDate(2011, 3, 5), QTime(12, 0)));
        open();
        // All six entries are from 2011, far outside the default month.
        QCOMPARE(historyTable()->rowCount(), 0); // all older than a month

        // Both bounds count; the newest first as listed.
        showRange(QDate(2011, 2, 20), QDate(2011, 3, 31));
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Holiday.Videos", "Nothing", "Report 2011", "Holiday.Pictures"}));
        QCOMPARE(columnTexts(historyTable(), 0),
                 QStringList({"31/03/2011 23:59:59", "05/03/2011 12:00:00", "25/02/2011 12:00:00", "20/02/2011 00:00:00"}));

        // Sorted by "Date added", the order is the dates', not their texts' (which begin with the day).
        QHeaderView *header = historyTable()->horizontalHeader();
        // A point 5 pixels inside the "Date added" header section.
        const QPoint dateHeader(header->sectionViewportPosition(0) + 5, 5);
        // The first click sorts oldest first and the second newest first; by text, "05/03" would
        // sort before "20/02".
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dateHeader);
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Holiday.Pictures", "Report 2011", "Nothing", "Holiday.Videos"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dateHeader);
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Holiday.Videos", "Nothing", "Report 2011", "Holiday.Pictures"}));

        // The filter is case-insensitive: "holiday" keeps both Holiday entries.
        QTest::keyClicks(lineEdit(), QStringLiteral("holiday"));
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Holiday.Videos", "Holiday.Pictures"}));
        lineEdit()->clear();
        // The filter matches the name only; every date text also contains 2011, yet only "Report
        // 2011" stays.
        QTest::keyClicks(lineEdit(), QStringLiteral("2011"));
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Report 2011"}));

        lineEdit()->setFocus();
        lineEdit()->clear();
        // After the filter is cleared the focus is expected on the "From" date edit, and all four
        // entries in range come back.
        QCOMPARE(window->focusWidget(), dateEdit("dateEditFrom"));
        QCOMPARE(historyTable()->rowCount(), 4);

        // Refresh lists the folder again.
        addEntry(QStringLiteral("Late"), QDateTime(QDate(2011, 3, 1), QTime(8, 0)));
        // An entry added while the window is open stays hidden until Refresh reads the folder
        // again.
        QCOMPARE(historyTable()->rowCount(), 4);
        QTest::mouseClick(button("pushButtonRefresh"), Qt::LeftButton);
        QCOMPARE(historyTable()->rowCount(), 5);
    }

    void showsAnEntryAndTakesTheTicksAsShown()
    {
        addEntry(QStringLiteral("Holiday.Pictures"), minutesAgo(1));
        open();
        QCOMPARE(historyTable()->rowCount(), 1);
        clickEntry(0);

        QTableWidget *files = filesTable();
        QCOMPARE(columnTexts(files, 0), QStringList({"Holiday.Pictures.par2", "Holiday.Pictures.part01.rar",
                                                     "Holiday.Pictures.part02.rar", "Holiday.Pictures.nfo",
                                                     "Holiday.Pictures.vol00+01.par2"}));
        // Per-file sizes in KiB, in the same row order as the names above.
        QCOMPARE(columnTexts(files, 1), QStringList({"2", "976", "0", "0", "50"}));
        QCOMPARE(files->item(1, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        for (int row = 0; row < files->rowCount(); ++row)
            QCOMPARE(files->item(row, 0)->checkState(), Qt::Checked);
        // All five files start ticked, for a total of 1 MiB.
        expectSelection(5, "1 MiB");
        QVERIFY(checkBox()->isChecked() && checkBox()->isEnabled());
        QVERIFY(button("pushButtonDeleteSelNzb")->isEnabled());

        // The mouse on a check box.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, checkBoxCentre(files, 1));
        QCOMPARE(files->item(1, 0)->checkState(), Qt::Unchecked);
        // Unticking part01 (976 KiB) leaves four files and 53 KiB.
        expectSelection(4, "53 KiB");

        // The space key on the current row.
        files->setFocus();
        // Row 3 is the .nfo file; the space key toggles the current row's tick.
        files->setCurrentCell(3, 0);
        QTest::keyClick(files, Qt::Key_Space);
        QCOMPARE(files->item(3, 0)->checkState(), Qt::Unchecked);
        expectSelection(3, "52 KiB");

        // A click on the entry already shown keeps the ticks.
        clickEntry(0);
        QCOMPARE(files->item(1, 0)->checkState(), Qt::Unchecked);
        WidgetPicture::save(window.get(), QStringLiteral("DialogHistoryNzb"));

        // Download and export take exactly the ticked files.
        const QStringList ticked = {holidaySubject("Holiday.Pictures.par2", 3), holidaySubject("Holiday.Pictures.part02.rar", 2),
                                    holidaySubject("Holiday.Pictures.vol00+01.par2", 4)};
        QSignalSpy spy(window.get(), &DialogHistoryNzb::historyNzbToDownload);
        QTest::mouseClick(button("pushButtonDownload"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // The signal's first argument is the path of a written NZB that holds exactly the ticked
        // files.
        QCOMPARE(subjectsIn(spy.first().first().toString()), ticked);

        // Select all, off and on.
        QTest::mouseClick(checkBox(), Qt::LeftButton);
        expectSelection(0, "0 KiB");
        QVERIFY(!button("pushButtonExportNzb")->isEnabled() && !button("pushButtonDownload")->isEnabled());
        QTest::mouseClick(checkBox(), Qt::LeftButton);
        expectSelection(5, "1 MiB");

        // A new filter forgets the entry; a click shows it again from scratch.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, checkBoxCentre(files, 0));
        QTest::keyClicks(lineEdit(), QStringLiteral("Holi"));
        // Typing a filter rebuilds the list, which clears the file table and disables deleting a
        // selection.
        QCOMPARE(files->rowCount(), 0);
        expectSelection(0, "0 KiB");
        QVERIFY(!button("pushButtonDeleteSelNzb")->isEnabled());
        clickEntry(0);
        QCOMPARE(files->rowCount(), 5);
        QCOMPARE(files->item(0, 0)->checkState(), Qt::Checked);
        expectSelection(5, "1 MiB");
    }

    // Not in the folder the program happened to be started from.
    void exportChooserStartsInTheHomeFolder()
    {
        addEntry(QStringLiteral("Holiday.Pictures"), minutesAgo(1));
        open();
        clickEntry(0);
        // The working directory moves to a temporary folder, so a chooser opened on the working
        // directory would not show the home folder.
        QTemporaryDir startedFrom;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(startedFrom.path()));
        ModalAnswerer answerer;
        QString shown;
        // Records the folder the chooser opened on, then rejects it so nothing is written.
        answerer.handleNext([&shown](QWidget *chooser) {
            shown = qobject_cast<QFileDialog *>(chooser)->directory().absolutePath();
            static_cast<QDialog *>(chooser)->reject();
        });
        QTest::mouseClick(button("pushButtonExportNzb"), Qt::LeftButton);
        // Restored before the comparisons, so a failed check does not leave the process inside the
        // temporary folder.
        QDir::setCurrent(before);
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(shown, QDir::homePath());
    }

    void exportWritesTheTickedFiles()
    {
        addEntry(QStringLiteral("Holiday.Pictures"), minutesAgo(1));
        open();
        clickEntry(0);
        QTableWidget *files = filesTable();
        // Unticks the .par2 (row 0) and the vol00+01.par2 (row 4), leaving part01, part02 and the
        // .nfo.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, checkBoxCentre(files, 0));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, checkBoxCentre(files, 4));
        QTemporaryDir target;

        {
            ModalAnswerer answerer;
            // The chosen name has no extension; the comparison below expects ".nzb" appended to
            // it.
            answerer.chooseFileNext(target.filePath(QStringLiteral("chosen")));
            QTest::mouseClick(button("pushButtonExportNzb"), Qt::LeftButton);
            QCOMPARE(answerer.seen().first().title, QStringLiteral("Save NZB File"));
        }
        QCOMPARE(subjectsIn(target.filePath(QStringLiteral("chosen.nzb"))),
                 QStringList({holidaySubject("Holiday.Pictures.part01.rar", 1), holidaySubject("Holiday.Pictures.part02.rar", 2),
                              holidaySubject("Holiday.Pictures.nfo", 5)}));

        {
            // A rejected chooser writes nothing: the folder still holds only chosen.nzb.
            ModalAnswerer answerer;
            answerer.rejectNext();
            QTest::mouseClick(button("pushButtonExportNzb"), Qt::LeftButton);
            QCOMPARE(answerer.answeredCount(), 1);
        }
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList({"chosen.nzb"}));

        // A write that fails is reported, and nothing is left.
        {
            ModalAnswerer answerer;
            answerer.chooseFileNext(target.filePath(QStringLiteral("full.nzb")));
            // Two boxes follow: the chooser answered with full.nzb, then the error box closed with
            // Ok.
            answerer.pressNext(QMessageBox::Ok);
            {
                // The limit is held only for the click, so the checks afterwards run without it;
                // active confirms it took effect.
                FileSizeLimit limit(64);
                QVERIFY(limit.active);
                QTest::mouseClick(button("pushButtonExportNzb"), Qt::LeftButton);
            }
            QCOMPARE(answerer.answeredCount(), 2);
            QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Error"));
            QCOMPARE(answerer.seen().at(1).icon, QMessageBox::Critical);
            QCOMPARE(answerer.seen().at(1).text,
                     QStringLiteral("Failed to write NZB file %1").arg(target.filePath(QStringLiteral("full.nzb"))));
        }
        // Hidden files are listed too, so a leftover partial file would also make the comparison
        // fail.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"chosen.nzb"}));
    }

    void downloadFileNames_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("fileName");
        // The name comes from the quoted file name without its last extension:
        // "Holiday.Pictures.par2" gives "Holiday.Pictures.nzb".
        QTest::newRow("quoted file name") << "[1/3] - \"Holiday.Pictures.par2\" yEnc (1/1)" << "Holiday.Pictures.nzb";
        // Without quotes the whole subject is used and the slash is dropped: "AC/DC Live" gives
        // "ACDC Live.nzb".
        QTest::newRow("no quote, no full stop") << "AC/DC Live" << "ACDC Live.nzb";
        QTest::newRow("first 50 characters")
            << "[1/2] \"A very long name that goes well beyond fifty characters in all.part01.rar\" yEnc"
            << "A very long name that goes well beyond fifty chara.nzb";
        // ?, <, >, | and * are removed: "what?<now>|then*.rar" gives "whatnowthen.nzb".
        QTest::newRow("forbidden characters") << "\"what?<now>|then*.rar\"" << "whatnowthen.nzb";
        // A 300-character subject is cut to 251 characters, so the name including ".nzb" comes to
        // 255.
        QTest::newRow("long name without full stop") << QString(300, QLatin1Char('y')) << QString(251, QLatin1Char('y')) + ".nzb";
    }

    void downloadFileNames()
    {
        QFETCH(QString, subject);
        QFETCH(QString, fileName);
        // The second file sorts after the first, whose subject names the file.
        addEntry(QStringLiteral("Entry"), minutesAgo(1), nzbOf({subject, QStringLiteral("zz.bin")}));
        open();
        clickEntry(0);
        QSignalSpy spy(window.get(), &DialogHistoryNzb::historyNzbToDownload);
        QTest::mouseClick(button("pushButtonDownload"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // In a folder of its own inside the NZB folder, so that it replaces no file there.
        const QString path = spy.first().first().toString();
        const QFileInfo written(path);
        QCOMPARE(written.fileName(), fileName);
        QCOMPARE(QFileInfo(written.absolutePath()).absolutePath(), home->path() + QStringLiteral("/Cache/NZB"));
        // Both files of the entry are written, not just the one that names the NZB.
        QCOMPARE(subjectsIn(path).size(), 2);
    }

    void downloadFailuresAreReportedAndNothingIsHandedOn()
    {
        // Holiday.Pictures is older, so it lists second and Empty first.
        addEntry(QStringLiteral("Holiday.Pictures"), minutesAgo(2));
        addEntry(QStringLiteral("Empty"), minutesAgo(1), nzbOf({}));
        // The cache folder is made a plain file, so the NZB folder cannot be created inside it and
        // the download write fails.
        QVERIFY(writeFile(home->path() + QStringLiteral("/plain"), "a file, not a folder"));
        AppConfiguration::getInstance()->cacheFolder = home->path() + QStringLiteral("/plain");
        open();
        QSignalSpy spy(window.get(), &DialogHistoryNzb::historyNzbToDownload);
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Empty", "Holiday.Pictures"}));

        clickEntry(1);
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Ok);
            QTest::mouseClick(button("pushButtonDownload"), Qt::LeftButton);
            // The error names the path that would have been written under the cache folder.
            QCOMPARE(answerer.seen().first().text,
                     QStringLiteral("Failed to write NZB file %1").arg(home->path() + QStringLiteral("/plain/NZB/Holiday.Pictures.nzb")));
        }

        clickEntry(0);
        // The empty NZB shows no file and its buttons stay disabled, so the slot is called
        // directly to reach its check.
        QCOMPARE(filesTable()->rowCount(), 0);
        QVERIFY(!button("pushButtonDownload")->isEnabled() && !button("pushButtonExportNzb")->isEnabled());
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Ok);
            window->slotDownloadSelection();
            QCOMPARE(answerer.seen().first().title, QStringLiteral("Error"));
            QCOMPARE(answerer.seen().first().text,
                     QStringLiteral("The NZB you wish to download does not contain any file to download"));
        }
        // Neither failure emits historyNzbToDownload.
        QCOMPARE(spy.count(), 0);
    }

    void deletesTheSelectedEntryOrAll()
    {
        const QString first = addEntry(QStringLiteral("First"), minutesAgo(1));
        const QString second = addEntry(QStringLiteral("Second"), minutesAgo(2));
        // Old is outside the default month, so it is not listed but is still in the folder.
        const QString old = addEntry(QStringLiteral("Old"), QDateTime(QDate(2001, 1, 1), QTime(12, 0)));
        open();
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"First", "Second"}));
        clickEntry(0);
        {
            ModalAnswerer answerer;
            // Answering No leaves the file in place; the box defaults to No.
            answerer.pressNext(QMessageBox::No);
            QTest::mouseClick(button("pushButtonDeleteSelNzb"), Qt::LeftButton);
            const ModalAnswerer::Seen &seen = answerer.seen().first();
            QCOMPARE(seen.title, QStringLiteral("Tessaquill+"));
            QCOMPARE(seen.text, QStringLiteral("Do you really want to delete the selected NZB?"));
            QCOMPARE(seen.icon, QMessageBox::Information);
            QCOMPARE(seen.defaultButton, QMessageBox::No);
        }
        QVERIFY(QFile::exists(first));

        // The selected row counts, even when the keyboard moved it away from the entry shown.
        historyTable()->setFocus();
        // Down moves the selection to Second while First's files are still shown; the deletion
        // follows the selected row.
        QTest::keyClick(historyTable(), Qt::Key_Down);
        QCOMPARE(historyTable()->currentRow(), 1);
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Yes);
            QTest::mouseClick(button("pushButtonDeleteSelNzb"), Qt::LeftButton);
        }
        QVERIFY(QFile::exists(first));
        QVERIFY(!QFile::exists(second));
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"First"}));
        // Deleting the entry also clears the file table.
        QCOMPARE(filesTable()->rowCount(), 0);

        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::No);
            QTest::mouseClick(button("pushButtonDeleteAllNzbHisto"), Qt::LeftButton);
            QCOMPARE(answerer.seen().first().text, QStringLiteral("Do you really want to delete all your NZB history?"));
            QCOMPARE(answerer.seen().first().defaultButton, QMessageBox::No);
        }
        QVERIFY(QFile::exists(first) && QFile::exists(old));
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Yes);
            QTest::mouseClick(button("pushButtonDeleteAllNzbHisto"), Qt::LeftButton);
        }
        QVERIFY(!QFile::exists(first));
        // Deleting all history also removes entries that lie outside the date range shown.
        QVERIFY(!QFile::exists(old)); // outside the range shown
        QCOMPARE(historyTable()->rowCount(), 0);
    }

    // What became of a download, when that is worth telling, is kept with its entry: its name
    // carries the warning icon and the text as a tool tip, the text shows under the list while
    // the entry is selected, and it goes with the entry.
    void showsWhatBecameOfADownload()
    {
        const QString told = addEntry(QStringLiteral("Told"), minutesAgo(1));
        const QString plain = addEntry(QStringLiteral("Plain"), minutesAgo(2));
        const QString outcome = QStringLiteral("Told has been successfully downloaded; 1 file(s) saved under another "
                                               "name, as a different file had theirs in /dest/Told: a (1).bin");
        // The outcome is saved for a real entry and for a path that does not exist; the latter
        // must not create anything under /nowhere.
        UtilsNzbCompressUncompress::saveOutcome(told, outcome);
        UtilsNzbCompressUncompress::saveOutcome(QStringLiteral("/nowhere/gone.tvz"), outcome);
        open();
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Told", "Plain"}));
        QCOMPARE(historyTable()->item(0, 1)->toolTip(), outcome);
        QVERIFY(!historyTable()->item(0, 1)->icon().isNull());
        QVERIFY(historyTable()->item(1, 1)->icon().isNull());
        auto *label = window->findChild<QLabel *>(QStringLiteral("labelOutcome"));
        QVERIFY(label);
        // The outcome label stays hidden until an entry with an outcome is selected.
        QVERIFY(!label->isVisible());

        clickEntry(0);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), outcome);
        WidgetPicture::save(window.get(), QStringLiteral("DialogHistoryNzb_outcome"));
        clickEntry(1);
        QVERIFY(!label->isVisible());

        clickEntry(0);
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Yes);
            QTest::mouseClick(button("pushButtonDeleteSelNzb"), Qt::LeftButton);
        }
        QVERIFY(!QFile::exists(told));
        // Once Told is deleted, only Plain's file is left, so the stored outcome went with its
        // entry; hidden files are included.
        QCOMPARE(QDir(QFileInfo(told).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(plain).fileName()});
        QVERIFY(!QFileInfo::exists(QStringLiteral("/nowhere/gone.tvz.outcome")));
    }

    void aBrokenEntryLeavesNothingToActOn()
    {
        addEntry(QStringLiteral("Good"), minutesAgo(2));
        // Plain text instead of qCompress output makes the entry unreadable.
        const QString broken = addRawEntry(QStringLiteral("Broken"), minutesAgo(1), "this is no compressed NZB");
        QVERIFY(!broken.isEmpty());
        open();
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Broken", "Good"}));
        // The good entry is shown first, so the test can prove its files are dropped when the
        // broken one is clicked.
        clickEntry(1);
        QCOMPARE(filesTable()->rowCount(), 5);

        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Ok);
            // Clicking the broken entry raises exactly one error box, which names the entry's
            // path.
            clickEntry(0);
            QCOMPARE(answerer.answeredCount(), 1);
            const ModalAnswerer::Seen &seen = answerer.seen().first();
            QCOMPARE(seen.title, QStringLiteral("Error"));
            QCOMPARE(seen.icon, QMessageBox::Critical);
            QCOMPARE(seen.text, QStringLiteral("Error : NZB History file %1: data is corrupt").arg(broken));
        }
        // The cursor is back to the arrow after the failure.
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(filesTable()->rowCount(), 0);
        expectSelection(0, "0 KiB");
        QVERIFY(!button("pushButtonExportNzb")->isEnabled());
        QVERIFY(!button("pushButtonDownload")->isEnabled());
        QVERIFY(!checkBox()->isEnabled());
        // The broken entry can still be deleted even though its files cannot be used.
        QVERIFY(button("pushButtonDeleteSelNzb")->isEnabled());
        WidgetPicture::save(window.get(), QStringLiteral("DialogHistoryNzb_broken"));

        // The earlier entry is gone: nothing to export or download, and no second error box.
        {
            QSignalSpy spy(window.get(), &DialogHistoryNzb::historyNzbToDownload);
            ModalAnswerer answerer;
            // Armed to catch a chooser if export opened one; the count of 0 shows no box or
            // chooser appeared.
            answerer.rejectNext();
            window->slotExportToNzb();
            window->slotDownloadSelection();
            // Clicking the same broken entry again shows no second error.
            clickEntry(0);
            QCOMPARE(answerer.answeredCount(), 0);
            QCOMPARE(spy.count(), 0);
        }

        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Yes);
            QTest::mouseClick(button("pushButtonDeleteSelNzb"), Qt::LeftButton);
        }
        QVERIFY(!QFile::exists(broken));
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Good"}));
    }

    void offersToSwitchTheHistoryOn()
    {
        AppConfiguration *configuration = AppConfiguration::getInstance();
        configuration->autoSaveHistoNzb = false;
        // Created without open(), because the question appears when the window is shown and must
        // be answered first.
        window.reset(new DialogHistoryNzb);
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::No);
            window->show();
            // Waits until the box has been answered before checking what it showed.
            QVERIFY(answerer.waitForAnswered(1));
            const ModalAnswerer::Seen &seen = answerer.seen().first();
            QCOMPARE(seen.title, QStringLiteral("Tessaquill+"));
            QCOMPARE(seen.text, QStringLiteral("Automatic save of your NZB history is not activated. Do you wish to activate it right now ?"));
            QCOMPARE(seen.icon, QMessageBox::Information);
            QCOMPARE(seen.defaultButton, QMessageBox::No);
        }
        QVERIFY(!configuration->autoSaveHistoNzb);
        window->hide();
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::Yes);
            window->show();
            QVERIFY(answerer.waitForAnswered(1));
        }
        QVERIFY(configuration->autoSaveHistoNzb);
        // Answering Yes both turns the setting on and stores it as "1".
        QCOMPARE(storedValue(QStringLiteral("Auto"), QStringLiteral("AutoSaveHistoNzb")), QStringLiteral("1"));
        window->hide();
        {
            ModalAnswerer answerer;
            answerer.pressNext(QMessageBox::No);
            window->show();
            // Once the setting is on, showing the window asks nothing, so the armed No is never
            // used.
            QCOMPARE(answerer.answeredCount(), 0);
        }
    }

    void aSwitchThatCannotBeSavedIsReported()
    {
        AppConfiguration::getInstance()->autoSaveHistoNzb = false;
        // A file where the data folder belongs makes storing the setting fail.
        QVERIFY(writeFile(home->dataFolder(), "a file where the data folder belongs"));
        window.reset(new DialogHistoryNzb);
        ModalAnswerer answerer;
        answerer.pressNext(QMessageBox::Yes);
        // Two boxes in order: Yes to the question, then Ok to the error that quotes the
        // configuration's lastError.
        answerer.pressNext(QMessageBox::Ok);
        window->show();
        QCOMPARE(answerer.answeredCount(), 2);
        QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen().at(1).icon, QMessageBox::Critical);
        QVERIFY(answerer.seen().at(1).text.contains(AppConfiguration::getInstance()->lastError));
        QVERIFY(AppConfiguration::getInstance()->autoSaveHistoNzb); // for this run at least
    }

    void picksDatesWithTheCalendar()
    {
        // Both entries fall on a date that has passed; the one a year back is outside the default
        // range.
        addEntry(QStringLiteral("Holiday.Pictures"), earlierToday());
        addEntry(QStringLiteral("Last year"), earlierToday().addYears(-1));
        open();
        // A known window position, so the calendar's expected place is easy to compute.
        window->move(40, 30);
        QDateEdit *from = dateEdit("dateEditFrom");
        QDateEdit *to = dateEdit("dateEditTo");
        const QDate today = QDate::currentDate();

        // Home moves a year back: the list now reaches last year's entry.
        QPoint calendarPlace;
        {
            ModalAnswerer answerer;
            answerer.handleNext([&calendarPlace](QWidget *calendar) {
                calendarPlace = calendar->pos();
                // Home then Return, which the test expects to move the date a year back and
                // confirm it.
                QTest::keyClick(calendar, Qt::Key_Home);
                QTest::keyClick(calendar, Qt::Key_Return);
            });
            QTest::mouseClick(button("pushButtonPopupFrom"), Qt::LeftButton);
            QCOMPARE(answerer.seen().first().className, QStringLiteral("PopupCalendar"));
        }
        // The calendar opens just under the "From" edit's bottom-left corner, in screen
        // coordinates.
        QCOMPARE(calendarPlace, from->mapToGlobal(QPoint(0, from->height())));
        QCOMPARE(from->date(), today.addMonths(-1).addYears(-1));
        QCOMPARE(window->focusWidget(), from);
        // The range now reaches last year's entry, so both are listed.
        QCOMPARE(historyTable()->rowCount(), 2);

        // A "From" later than "To" becomes "To".
        {
            ModalAnswerer answerer;
            answerer.handleNext([](QWidget *calendar) {
                // End twice then Return picks a date beyond "To"; "From" is expected to end up
                // equal to "To".
                QTest::keyClick(calendar, Qt::Key_End);
                QTest::keyClick(calendar, Qt::Key_End);
                QTest::keyClick(calendar, Qt::Key_Return);
            });
            QTest::mouseClick(button("pushButtonPopupFrom"), Qt::LeftButton);
        }
        QCOMPARE(from->date(), to->date());
        QCOMPARE(columnTexts(historyTable(), 1), QStringList({"Holiday.Pictures"}));

        // A "To" earlier than "From" becomes "From".
        {
            ModalAnswerer answerer;
            answerer.handleNext([](QWidget *calendar) {
                QTest::keyClick(calendar, Qt::Key_PageUp);
                // Escape closes the calendar without changing the date, so "To" stays at today.
                QTest::keyClick(calendar, Qt::Key_Escape); // the opening date
            });
            QTest::mouseClick(button("pushButtonPopupTo"), Qt::LeftButton);
        }
        QCOMPARE(to->date(), today);
        {
            ModalAnswerer answerer;
            answerer.handleNext([](QWidget *calendar) {
                QTest::keyClick(calendar, Qt::Key_PageUp);
                // PageUp moves a month back, before "From" (which equals today); Space picks that
                // date, and "To" is expected to become "From".
                QTest::keyClick(calendar, Qt::Key_Space);
            });
            QTest::mouseClick(button("pushButtonPopupTo"), Qt::LeftButton);
        }
        QCOMPARE(to->date(), from->date());
        QCOMPARE(window->focusWidget(), to);
    }

    void sizeTexts_data()
    {
        QTest::addColumn<double>("kib");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0 KiB";
        // Rounding happens after the unit is chosen: just under 1024 KiB stays in KiB and shows
        // "1024 KiB".
        QTest::newRow("just below a MiB") << 1023.996 << "1024 KiB";
        QTest::newRow("one and a half MiB") << 1536.0 << "1.5 MiB";
        // 1048576 KiB is 1024 × 1024 KiB, i.e. 1 GiB; 2147483648 KiB is 2 × 1024³ KiB, i.e. 2 TiB.
        QTest::newRow("one GiB") << 1048576.0 << "1 GiB";
        QTest::newRow("two TiB") << 2147483648.0 << "2 TiB";
    }

    void sizeTexts()
    {
        QFETCH(double, kib);
        QFETCH(QString, text);
        QCOMPARE(DialogHistoryNzb::formatSize(kib), text);
    }

private:
    void open()
    {
        window.reset(new DialogHistoryNzb);
        window->show();
        // Waiting for exposure makes item rectangles and header positions valid before any click
        // is placed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void showRange(const QDate &from, const QDate &to)
    {
        // "From" is set first, while its maximum is still today; setting "To" first to a 2011 date
        // would be clamped to the one-month-back minimum.
        dateEdit("dateEditFrom")->setDate(from);
        dateEdit("dateEditTo")->setDate(to);
        // Confirms that setting "To" did not move "From".
        QCOMPARE(dateEdit("dateEditFrom")->date(), from);
    }

    void clickEntry(int row)
    {
        QTableWidget *table = historyTable();
        // Clicks the centre of the row's name cell, which selects the row and shows its files.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 1)).center());
    }

    void expectSelection(int count, const QString &size)
    {
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("labelInfosNbFilesSelected"))->text(),
                 QStringLiteral("Selected files : %1").arg(count));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("labelInfosTotalSize"))->text(), QStringLiteral("Size : ") + size);
        // Export and download are enabled exactly when at least one file is ticked.
        QCOMPARE(button("pushButtonExportNzb")->isEnabled(), count != 0);
        QCOMPARE(button("pushButtonDownload")->isEnabled(), count != 0);
    }

    static QStringList columnHeaders(const QTableWidget *table)
    {
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers << table->horizontalHeaderItem(column)->text();
        return headers;
    }

    // The lookups go by object name and return null if a widget is renamed, so
    // formIsLaidOutAsDesigned pins those names.
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(QLatin1String(name)); }
    QDateEdit *dateEdit(const char *name) const { return window->findChild<QDateEdit *>(QLatin1String(name)); }
    QLineEdit *lineEdit() const { return window->findChild<QLineEdit *>(QStringLiteral("lineEditNameFilter")); }
    QCheckBox *checkBox() const { return window->findChild<QCheckBox *>(QStringLiteral("checkBoxSelectAllFiles")); }
    QTableWidget *historyTable() const { return window->findChild<QTableWidget *>(QStringLiteral("tableWidgetListNzb")); }
    QTableWidget *filesTable() const { return window->findChild<QTableWidget *>(QStringLiteral("tableWidgetListNzbFiles")); }

    // Declared before the window, so by default the window is destroyed first; cleanup() makes
    // that order explicit.
    std::unique_ptr<GuiTestHome> home;
    std::unique_ptr<DialogHistoryNzb> window;
};

QTEST_MAIN(tst_DialogHistoryNzb)
#include "tst_DialogHistoryNzb.moc"
