/*
 * Drives DialogDownloadNzb through QtTest: its static helpers for sizes, display names and the
 * .nzb extension, and the whole dialog over a parsed sample posting. Each GUI test builds a fresh
 * configuration inside a GuiTestHome, loads the posting, hands it to the dialog and then ticks
 * rows, types paths or clicks buttons before pressing Ok. Message boxes and file choosers that the
 * dialog opens modally are answered ahead of time by a ModalAnswerer, which also records what each
 * box showed. Assertions then read back the dialog's state and the NzbFiles object, which the
 * dialog edits in place when a download is accepted.
 */
#include "dialogs/DialogDownloadNzb.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbParser.h"
#include "widgets/AppTranslations.h"

#include "DialogTestSupport.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "WidgetPicture.h"
#include "../config/TestFiles.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expected message texts, compared in full against what the refusal boxes show, so any change of
// wording in the dialog must be made here too.
const char *const nothingTicked = "Please check at least one file in the files list";
const char *const saveFolderNeeded = "Please enter the path where the file will be saved";
const char *const downloadFolderNeeded = "Please enter the full path of the folder where the NZB will be downloaded";

// The real posting of tests/data: a PAR2 index, two archives, an NFO, two recovery volumes and a
// file whose subject has no quotes, prepared as the main window prepares an added NZB (sorted
// for download, recovery volumes held back by Smart Download).
std::unique_ptr<NzbFiles> loadPosting()
{
    // Receives the parser's error text; it is not checked here because callers verify the returned
    // pointer instead.
    QString error;
    std::unique_ptr<NzbFiles> nzb(NzbParser::parseFile(QStringLiteral(TQ_TEST_DATA "/nzb/holiday_with_par2.nzb"), error));
    // Sorting is skipped on a failed parse so a null result reaches the caller's QVERIFY instead
    // of being dereferenced here.
    if (nzb)
        nzb->sortFiles(true);
    return nzb;
}

// The display names of the seven files of the posting, in no set order; tests use its size as the
// file count and compare sorted copies of it.
const QStringList postingNames = {"holiday.par2", "holiday.part1.rar", "holiday.part2.rar", "holiday.nfo",
                                  "holiday.vol00+01.par2", "holiday.vol01+02.par2", "readme without quotes"};

// Display names of the files still in the NZB, sorted, so that a comparison does not depend on the
// order in which the files are stored.
QStringList namesOf(const NzbFiles &nzb)
{
    QStringList names;
    for (const NzbFile *file : nzb.getFiles())
        names << DialogDownloadNzb::displayName(file->getSubject());
    names.sort();
    return names;
}

// Same as namesOf but limited to files whose pause state is true, that is the files held back from
// download.
QStringList pausedNamesOf(const NzbFiles &nzb)
{
    QStringList names;
    for (const NzbFile *file : nzb.getFilesByPauseState(true))
        names << DialogDownloadNzb::displayName(file->getSubject());
    names.sort();
    return names;
}

// Looks a widget up by object name across the dialog's whole child tree; returns null when no
// child of type T has that name.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

QTableWidget *filesTable(QWidget &dialog)
{
    return child<QTableWidget>(dialog, "tableWidgetNzbFilesList");
}

// First cell whose text equals the name exactly; in the files table only column 0 holds names, so
// this is the name item of the matching row, or null when no row shows it.
QTableWidgetItem *fileItem(QWidget &dialog, const QString &name)
{
    const QList<QTableWidgetItem *> found = filesTable(dialog)->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Ticks or unticks rows by their display name through the item's check state, the same state the
// dialog reads on Ok; each name must be listed in the table.
void setTicked(QWidget &dialog, const QStringList &names, Qt::CheckState state)
{
    for (const QString &name : names)
        fileItem(dialog, name)->setCheckState(state);
}

// Reads the destinations table as "label=path" strings in visual row order, so comparisons check
// both the entries and the order the dialog sorted them in.
QStringList destinationLabels(QWidget &dialog)
{
    QStringList labels;
    const auto *table = child<QTableWidget>(dialog, "tableWidgetDestinations");
    for (int row = 0; row < table->rowCount(); ++row)
        labels << table->item(row, 0)->text() + QLatin1Char('=') + table->item(row, 1)->text();
    return labels;
}

// Clicks the centre of the cell showing the label, as a user would, so the dialog's own click
// handling fills the download path; the label must be in the table and the dialog shown for the
// cell's rectangle to be valid.
void clickDestination(QWidget &dialog, const QString &label)
{
    auto *table = child<QTableWidget>(dialog, "tableWidgetDestinations");
    QTableWidgetItem *item = table->findItems(label, Qt::MatchExactly).first();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(item).center());
}

// Clears the field and then types key by key, so the dialog sees the text arrive through the same
// edit signals as user typing rather than through setText.
void typeInto(QWidget &dialog, const char *name, const QString &text)
{
    auto *line = child<QLineEdit>(dialog, name);
    line->clear();
    QTest::keyClicks(line, text);
}

// Shows the dialog for the NZB with `typed` in its download folder field.
bool showWithDownloadPath(DialogDownloadNzb &dialog, NzbFiles *nzb, const QString &typed)
{
    dialog.setNzbFiles(nzb);
    dialog.show();
    // Key clicks only reach the line edit once the window is active; a timeout returns false so
    // the caller's QVERIFY fails instead of typing into nowhere.
    if (!QTest::qWaitForWindowActive(&dialog))
        return false;
    typeInto(dialog, "lineEditDownloadNzbPath", typed);
    return true;
}

// Data rows are built before the test body runs, so they carry the @HOME@ placeholder and each
// test swaps in the home path it sees after its GuiTestHome is set up; for example "@HOME@/movies"
// becomes the home path plus "/movies".
QString withHome(QString text)
{
    return text.replace(QLatin1String("@HOME@"), QDir::homePath());
}

// Object names of the widgets used only by the save mode and only by the download mode; one mode's
// group is enabled while the other's is disabled.
const char *const saveGroup[] = {"labelSaveFileTo", "lineEditSaveNzbPath", "pushButtonChooseSaveNzb"};
const char *const downloadGroup[] = {"labelDownloadFilesList", "tableWidgetNzbFilesList", "checkBoxSelectUnselectAll",
                                     "labelChooseDestination", "tableWidgetDestinations",
                                     "pushButtonConfigDestinations", "labelDownloadTo", "lineEditDownloadNzbPath",
                                     "pushButtonChooseDownloadNzb"};

// True only when every save widget has the enabled state given by save and every download widget
// the one given by download; the first mismatch returns false.
bool groupsEnabled(QWidget &dialog, bool save, bool download)
{
    for (const char *name : saveGroup) {
        if (dialog.findChild<QWidget *>(QLatin1String(name))->isEnabled() != save)
            return false;
    }
    for (const char *name : downloadGroup) {
        if (dialog.findChild<QWidget *>(QLatin1String(name))->isEnabled() != download)
            return false;
    }
    return true;
}

} // namespace

// Each private slot is a test; QtTest runs them in declaration order, and a slot ending in _data
// supplies rows for the slot of the same name without it.
class tst_DialogDownloadNzb : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so the resources and the style are in place for every dialog
    // built and pictured below.
    void initTestCase()
    {
        AppResources::initialize();
        QApplication::setStyle(AppStyle::create());
    }

    // The same units as every other size of the program, written as the language writes numbers.
    void sizeTexts_data()
    {
        // Worked examples: 1500 bytes is 1500 / 1024 = 1.4648 KiB, shown as "1.46 KiB"; 1048575
        // bytes is 1023.999 KiB, which stays in KiB and rounds to "1024 KiB" instead of moving up
        // to MiB; a size of 1024 TiB still reads in TiB.
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "en" << 0.0 << "0 bytes";
        QTest::newRow("1") << "en" << 1.0 << "1 bytes";
        QTest::newRow("1023") << "en" << 1023.0 << "1023 bytes";
        QTest::newRow("1024") << "en" << 1024.0 << "1 KiB";
        QTest::newRow("1500") << "en" << 1500.0 << "1.46 KiB";
        QTest::newRow("1536") << "en" << 1536.0 << "1.5 KiB";
        QTest::newRow("unit chosen before rounding") << "en" << 1048575.0 << "1024 KiB";
        QTest::newRow("1048576") << "en" << 1048576.0 << "1 MiB";
        QTest::newRow("1234567") << "en" << 1234567.0 << "1.18 MiB";
        QTest::newRow("1073741824") << "en" << 1073741824.0 << "1 GiB";
        QTest::newRow("TiB") << "en" << 1024.0 * 1073741824.0 << "1 TiB";
        QTest::newRow("no unit beyond TiB") << "en" << 1024.0 * 1024.0 * 1073741824.0 << "1024 TiB";
        QTest::newRow("German bytes") << "de" << 1023.0 << "1023 Bytes";
        QTest::newRow("German KiB") << "de" << 1500.0 << "1,46 KiB";
        QTest::newRow("German MiB") << "de" << 1234567.0 << "1,18 MiB";
        QTest::newRow("German GiB") << "de" << 12874482073.6 << "11,99 GiB";
        QTest::newRow("French") << "fr" << 1500.0 << "1,46 Kio";
        QTest::newRow("Spanish") << "es" << 1234567.0 << "1,18 MiB";
    }

    // Installs the row's language first and checks the install returned that same code, so a
    // missing translation fails here rather than as a wrong number format.
    void sizeTexts()
    {
        QFETCH(QString, language);
        QFETCH(double, bytes);
        QFETCH(QString, text);
        AppTranslations translations;
        QCOMPARE(translations.install(language), language);
        QCOMPARE(DialogDownloadNzb::formatSize(bytes), text);
    }

    // The name is the text from the first quote to the last one; with fewer than two quotes the
    // whole subject is the name. For example "[2/7] - \"holiday.part1.rar\" yEnc (1/3)" gives
    // holiday.part1.rar, and "x \"\" y" gives an empty name.
    void displayNames_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("name");
        QTest::newRow("no quote") << "readme without quotes" << "readme without quotes";
        QTest::newRow("one quote") << "a \"half quoted name" << "a \"half quoted name";
        QTest::newRow("usual subject") << "[2/7] - \"holiday.part1.rar\" yEnc (1/3)" << "holiday.part1.rar";
        QTest::newRow("first to last quote") << "\"a\" and \"b\" yEnc" << "a\" and \"b";
        QTest::newRow("nothing between") << "x \"\" y" << "";
    }

    void displayNames()
    {
        QFETCH(QString, subject);
        QFETCH(QString, name);
        QCOMPARE(DialogDownloadNzb::displayName(subject), name);
    }

    // Only a last path segment without a suffix gets ".nzb": "copy" becomes "copy.nzb" and "copy."
    // becomes "copy.nzb" with the dot reused; any existing suffix, .NZB included, is kept, dots in
    // folder names do not count, and a path ending in "/" is left as it is.
    void savedCopiesGetTheNzbExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/x/copy" << "/x/copy.nzb";
        QTest::newRow("ending with a dot") << "/x/copy." << "/x/copy.nzb";
        QTest::newRow("nzb") << "/x/copy.nzb" << "/x/copy.nzb";
        QTest::newRow("NZB") << "/x/copy.NZB" << "/x/copy.NZB";
        QTest::newRow("another extension") << "/x/my.show" << "/x/my.show";
        QTest::newRow("a dotted folder") << "/x/v1.2/copy" << "/x/v1.2/copy.nzb";
        QTest::newRow("no file name") << "/x/dir/" << "/x/dir/";
    }

    void savedCopiesGetTheNzbExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, saved);
        QCOMPARE(DialogDownloadNzb::withNzbExtension(path), saved);
    }

    // Opens on the posting without showing the dialog and checks each row, the header texts, the
    // initial mode and destinations, and saves a picture of the dialog.
    void filesAreListedTickedWithTheirSizes()
    {
        GuiTestHome home;
        resetConfiguration();
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        QVERIFY(nzb);
        // Before the dialog touches anything, the two recovery volumes are the only paused files,
        // as loadPosting prepares them.
        QCOMPARE(pausedNamesOf(*nzb), QStringList({"holiday.vol00+01.par2", "holiday.vol01+02.par2"}));

        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Download NZB"));
        QCOMPARE(dialog.minimumWidth(), 586);
        QVERIFY(dialog.isSizeGripEnabled());

        // Expected size text per display name; for example holiday.nfo is listed as 1.46 KiB, so
        // 1500 bytes by the sizeTexts rows.
        const QHash<QString, QString> sizes = {{"holiday.par2", "20.98 KiB"},       {"holiday.part1.rar", "1.95 MiB"},
                                               {"holiday.part2.rar", "1.18 MiB"},   {"holiday.nfo", "1.46 KiB"},
                                               {"holiday.vol00+01.par2", "400 KiB"}, {"holiday.vol01+02.par2", "800 KiB"},
                                               {"readme without quotes", "1023 bytes"}};
        QTableWidget *table = filesTable(dialog);
        // Sorting is enabled on the table, so rows may not follow the NZB's order; the names are
        // collected and compared sorted below.
        QCOMPARE(table->rowCount(), postingNames.size());
        QStringList listed;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *name = table->item(row, 0);
            listed << name->text();
            QCOMPARE(name->checkState(), Qt::Checked);
            // The stored index names the file the row shows, whatever the row's place.
            const NzbFile *file = nzb->getFileAt(quint64(name->data(Qt::UserRole).toInt()));
            QCOMPARE(DialogDownloadNzb::displayName(file->getSubject()), name->text());
            QCOMPARE(table->item(row, 1)->text(), sizes.value(name->text()));
            // Sizes are right aligned and vertically centred; textAlignment returns an int, hence
            // the cast on the expected flags.
            QCOMPARE(table->item(row, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        }
        listed.sort();
        QStringList expected = postingNames;
        expected.sort();
        QCOMPARE(listed, expected);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("File name"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Size"));
        QVERIFY(table->isSortingEnabled());

        QVERIFY(child<QCheckBox>(dialog, "checkBoxSelectUnselectAll")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "radioButtonDownloadNzb")->isChecked());
        QVERIFY(dialog.isDownloadNzbSelected());
        QVERIFY(!dialog.isSaveNzbSelected());
        QVERIFY(groupsEnabled(dialog, false, true));
        // With no destination chosen, the path offered is the configured default folder, which is
        // also the only row of the destinations table.
        QCOMPARE(dialog.getDestinationPath(), AppConfiguration::getInstance()->destinationFolder);
        QCOMPARE(destinationLabels(dialog),
                 QStringList{"Default Destination=" + AppConfiguration::getInstance()->destinationFolder});
        WidgetPicture::save(&dialog, QStringLiteral("DialogDownloadNzb"));
    }

    // A German user reads the sizes as the main window writes them: decimal comma, KiB and MiB.
    void filesListedInGerman()
    {
        // The German translation is installed before the dialog is built, so the size texts are
        // formatted with it when the rows are filled.
        GuiTestHome home;
        resetConfiguration();
        AppTranslations translations;
        QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        QVERIFY(nzb);
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        QTableWidget *table = filesTable(dialog);
        QStringList sizes;
        for (int row = 0; row < table->rowCount(); ++row)
            sizes << table->item(row, 1)->text();
        // Only two of the sizes are checked, 1,95 MiB for the first archive and 20,98 KiB for the
        // index, with the full list printed on failure.
        QVERIFY2(sizes.contains(QStringLiteral("1,95 MiB")) && sizes.contains(QStringLiteral("20,98 KiB")),
                 qPrintable(sizes.join(QStringLiteral(", "))));
        WidgetPicture::save(&dialog, QStringLiteral("DialogDownloadNzb_de"));
    }

    // The list of files stays a list: at the size the dialog opens with, and made as small as it
    // goes, it shows five rows at least (the posting has seven).
    void filesListShowsSeveralRows()
    {
        GuiTestHome home;
        resetConfiguration();
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        QVERIFY(nzb);
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget *table = filesTable(dialog);
        // Processes pending events so layout changes from show or resize are applied, then counts
        // whole rows by integer division of the viewport height by the height of the first row.
        const auto rowsShown = [table] {
            QCoreApplication::processEvents();
            return table->viewport()->height() / table->rowHeight(0);
        };
        QVERIFY2(rowsShown() >= 5, qPrintable(QString::number(rowsShown())));
        // minimumSize is the smallest the dialog can be made, so the second check covers the case
        // where a user shrinks it as far as it goes.
        dialog.resize(dialog.minimumSize());
        QVERIFY2(rowsShown() >= 5, qPrintable(QString::number(rowsShown())));
        WidgetPicture::save(&dialog, QStringLiteral("DialogDownloadNzb_minimum"));
    }

    // Proves that removal follows each row's stored file index and not its row number, by
    // reordering rows before unticking.
    void untickedFilesAreRemovedWhateverTheRowOrder()
    {
        GuiTestHome home;
        resetConfiguration();
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        // Sorting by size, largest first, moves rows away from the NZB's own order before any row
        // is unticked.
        filesTable(dialog)->sortItems(1, Qt::DescendingOrder);
        setTicked(dialog, {"holiday.nfo", "readme without quotes", "holiday.vol01+02.par2"}, Qt::Unchecked);
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Three of the seven files were unticked, so four are left.
        QCOMPARE(namesOf(*nzb), QStringList({"holiday.par2", "holiday.part1.rar", "holiday.part2.rar",
                                             "holiday.vol00+01.par2"}));
        // Unpaused files are left: the held-back volume stays held back.
        QCOMPARE(pausedNamesOf(*nzb), QStringList{"holiday.vol00+01.par2"});
    }

    // Rows list the files ticked and the files expected to stay paused afterwards. When only
    // held-back volumes are ticked, all of them are released; when an archive is ticked with a
    // volume, the volume stays paused; an NFO alone leaves nothing paused.
    void heldBackFilesAloneAreReleased_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("paused");
        QTest::newRow("only recovery volumes") << QStringList{"holiday.vol00+01.par2", "holiday.vol01+02.par2"}
                                               << QStringList();
        QTest::newRow("a volume and an archive") << QStringList{"holiday.vol00+01.par2", "holiday.part1.rar"}
                                                 << QStringList{"holiday.vol00+01.par2"};
        QTest::newRow("no volume") << QStringList{"holiday.nfo"} << QStringList();
    }

    void heldBackFilesAloneAreReleased()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, paused);
        GuiTestHome home;
        resetConfiguration();
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        // The select-all box starts ticked, so one click unticks every row and only the row's
        // files are then ticked again.
        child<QCheckBox>(dialog, "checkBoxSelectUnselectAll")->click();
        setTicked(dialog, ticked, Qt::Checked);
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        ticked.sort();
        // ticked is sorted above because namesOf returns sorted names.
        QCOMPARE(namesOf(*nzb), ticked);
        QCOMPARE(pausedNamesOf(*nzb), paused);
    }

    // With every row unticked, Ok is refused with a message and the dialog stays open with the NZB
    // untouched; afterwards the select-all box is shown to tick every row again.
    void nothingTickedIsRefused()
    {
        GuiTestHome home;
        resetConfiguration();
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        auto *selectAll = child<QCheckBox>(dialog, "checkBoxSelectUnselectAll");
        selectAll->click();
        for (int row = 0; row < filesTable(dialog)->rowCount(); ++row)
            QCOMPARE(filesTable(dialog)->item(row, 0)->checkState(), Qt::Unchecked);

        // The answerer is armed before Ok so the modal message box it opens is closed with its Ok
        // button and the test can go on.
        ModalAnswerer answerer;
        answerer.pressNext(QMessageBox::Ok);
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(answerer.seen().first().text, QString::fromLatin1(nothingTicked));
        // The refusal box carries the title checked here; the other refusals in these tests check
        // the same title.
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Tessaquill+"));
        QVERIFY(dialog.isVisible());
        // The refused Ok removed no file from the NZB.
        QCOMPARE(nzb->getFileCount(), qint64(postingNames.size()));

        // Ticking one row leaves the select-all box as it is; the box ticks them all again.
        setTicked(dialog, {"holiday.nfo"}, Qt::Checked);
        QVERIFY(!selectAll->isChecked());
        selectAll->click();
        for (int row = 0; row < filesTable(dialog)->rowCount(); ++row)
            QCOMPARE(filesTable(dialog)->item(row, 0)->checkState(), Qt::Checked);
    }

    // Each row picks the destination one way, and the expected folder is written with @HOME@ until
    // the test replaces it. The default row expects the configured default folder, the named row
    // the path of the Movies entry, the typed and picked rows the path itself.
    void destinationIsChosen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("destination");
        QTest::newRow("default") << "default" << "@HOME@/Tessaquill_Plus/Destination";
        QTest::newRow("named") << "named" << "@HOME@/movies";
        QTest::newRow("typed") << "typed" << "@HOME@/typed";
        QTest::newRow("picked") << "picked" << "@HOME@/picked";
    }

    void destinationIsChosen()
    {
        QFETCH(QString, how);
        QFETCH(QString, destination);
        GuiTestHome home;
        resetConfiguration();
        // Two named destinations are configured before the dialog is built, so its destinations
        // table lists them next to the default.
        AppConfiguration::getInstance()->destinationConfiguration.destinations = {
            {"Movies", withHome("@HOME@/movies")}, {"Music", withHome("@HOME@/music")}};
        // The picked row needs the folder to exist so the chooser can hand it back.
        QVERIFY(QDir().mkpath(withHome("@HOME@/picked")));
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ModalAnswerer answerer;
        if (how == QLatin1String("named")) {
            clickDestination(dialog, QStringLiteral("Movies"));
        } else if (how == QLatin1String("typed")) {
            typeInto(dialog, "lineEditDownloadNzbPath", withHome(destination));
        } else if (how == QLatin1String("picked")) {
            const QString folder = withHome(destination);
            // The answerer returns the folder from the chooser the button opens, and records the
            // chooser's title for the check that follows.
            answerer.chooseFileNext(folder);
            child<QPushButton>(dialog, "pushButtonChooseDownloadNzb")->click();
            QCOMPARE(answerer.seen().first().title, QStringLiteral("Choose Destination directory"));
        }
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        // Accepted with every file still ticked, so the file count below is the full posting.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isDownloadNzbSelected());
        QVERIFY(!dialog.isSaveNzbSelected());
        QCOMPARE(dialog.getDestinationPath(), withHome(destination));
        QCOMPARE(nzb->getFileCount(), qint64(postingNames.size()));
    }

    // A folder that is a file, or that cannot be made, is refused where it is typed: the download
    // would otherwise fail only once it is over.
    void aDownloadFolderIsNeeded_data()
    {
        // typed is what goes into the download folder field, left what the field must hold after
        // the refusal, message the full refusal text. A blank entry is trimmed to an empty field;
        // every other row keeps its text.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("message");
        const QString unusable = QStringLiteral("The folder where the NZB will be downloaded cannot be used: ");
        QTest::newRow("empty") << "" << "" << downloadFolderNeeded;
        QTest::newRow("blanks") << "   " << "" << downloadFolderNeeded;
        QTest::newRow("relative") << "downloads/here" << "downloads/here"
                                  << QStringLiteral(
                                         "Please enter the full path of the folder where the NZB will be downloaded: "
                                         "\"downloads/here\" is not a full path: a full path starts with \"/\", or "
                                         "with \"~\" for your home folder @HOME@.");
        QTest::newRow("inside an NZB's download folder")
            << "@HOME@/Tessaquill_Plus/Download/Show/keep" << "@HOME@/Tessaquill_Plus/Download/Show/keep"
            << unusable + "@HOME@/Tessaquill_Plus/Download/Show/keep is within @HOME@/Tessaquill_Plus/Download/Show, "
                          "the download folder of NZB Show, which is removed once that NZB has ended.";
        QTest::newRow("a file") << "@HOME@/notes.txt" << "@HOME@/notes.txt"
                                << unusable + "@HOME@/notes.txt is a file, not a folder.";
        QTest::newRow("under a file") << "@HOME@/notes.txt/films" << "@HOME@/notes.txt/films"
                                      << unusable + "@HOME@/notes.txt is a file: no folder can be made in it.";
        // A 300-character name exceeds the system's limit on a name's length; the message shows
        // only its first 40 characters followed by "...".
        QTest::newRow("a name too long") << "@HOME@/" + QString(300, QLatin1Char('n')) << "@HOME@/" + QString(300, QLatin1Char('n'))
                                         << unusable + "the name " + QString(40, QLatin1Char('n'))
                                                + "... is longer than the system allows.";
    }

    void aDownloadFolderIsNeeded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, message);
        GuiTestHome home;
        resetConfiguration();
        // notes.txt is a regular file in the home, used by the two rows that name it as a folder
        // or as the parent of one.
        QVERIFY(writeSmallFile(withHome("@HOME@/notes.txt"), "not a folder"));
        typed = withHome(typed);
        left = withHome(left);
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        // Kept alive for the whole test, this object with the name Show and its download folder is
        // what the "inside an NZB's download folder" row expects the refusal to name.
        const QueuedNzbStandIn queued(QStringLiteral("Show"), withHome("@HOME@/Tessaquill_Plus/Download/Show"));
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // One row is unticked first, so the unchanged file count checked at the end shows the
        // folder was refused before any unticked file was taken out.
        setTicked(dialog, {"holiday.nfo"}, Qt::Unchecked);
        typeInto(dialog, "lineEditDownloadNzbPath", typed);
        ModalAnswerer answerer;
        answerer.pressNext(QMessageBox::Ok);
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(answerer.seen().first().text, withHome(message));
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Tessaquill+"));
        QVERIFY(dialog.isVisible());
        auto *field = child<QLineEdit>(dialog, "lineEditDownloadNzbPath");
        QCOMPARE(field->text(), left);
        // Focus moves back to the field with its whole text selected, so the user can retype the
        // folder at once.
        QCOMPARE(dialog.focusWidget(), field);
        QCOMPARE(field->selectedText(), left);
        // Nothing was taken out of the NZB.
        QCOMPARE(nzb->getFileCount(), qint64(postingNames.size()));
    }

    // "~" is the home folder, as the user means it; the field shows the path it stands for.
    void aTildeIsTheHomeFolder()
    {
        GuiTestHome home;
        resetConfiguration();
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        QVERIFY(showWithDownloadPath(dialog, nzb.get(), QStringLiteral("~/Videos")));
        ModalAnswerer answerer;
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        // The folder is accepted without any message box, and the path returned has the "~"
        // replaced by the home path.
        QCOMPARE(answerer.answeredCount(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.getDestinationPath(), QDir::homePath() + QStringLiteral("/Videos"));
    }

    // The refusal of a relative folder, as a German user reads it.
    void relativeFolderRefusedInGerman()
    {
        GuiTestHome home;
        resetConfiguration();
        AppTranslations translations;
        QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        QVERIFY(showWithDownloadPath(dialog, nzb.get(), QStringLiteral("relativ/ziel")));
        ModalAnswerer answerer;
        // The handler saves a picture of the German box before closing it with Ok, so the refusal
        // shows up among the saved pictures.
        answerer.handleNext([](QWidget *widget) {
            WidgetPicture::save(widget, QStringLiteral("DialogDownloadNzb_relativeFolderRefused_de"));
            qobject_cast<QMessageBox *>(widget)->button(QMessageBox::Ok)->click();
        });
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(answerer.answeredCount(), 1);
        const QString text = answerer.seen().first().text;
        // Checked in parts: the quoted folder as typed, the quoted "~", the home path and the
        // German opening, with the full text printed on failure.
        QVERIFY2(text.contains(QStringLiteral("\"relativ/ziel\"")) && text.contains(QStringLiteral("\"~\""))
                     && text.contains(QDir::homePath()) && text.startsWith(QStringLiteral("Bitte geben Sie")),
                 qPrintable(text));
        QVERIFY(dialog.isVisible());
    }

    void folderThatCannotBeMadeInGerman_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picture");
        // /proc exists, so in both rows the first folder that cannot be made is /proc/nope, and
        // the message names it for both.
        QTest::newRow("the folder itself") << "/proc/nope" << "itself";
        QTest::newRow("a folder inside it") << "/proc/nope/filme" << "inside";
    }

    // A folder that cannot be made, as a German user reads its refusal: it names the folder that
    // could not be made (not /proc, which is there) and the real reason: root may write anywhere,
    // but /proc's file system takes no new folder; anyone else lacks the right.
    void folderThatCannotBeMadeInGerman()
    {
        QFETCH(QString, typed);
        QFETCH(QString, picture);
        GuiTestHome home;
        resetConfiguration();
        AppTranslations translations;
        QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        QVERIFY(showWithDownloadPath(dialog, nzb.get(), typed));
        ModalAnswerer answerer;
        answerer.handleNext([&picture](QWidget *widget) {
            WidgetPicture::save(widget, QStringLiteral("DialogDownloadNzb_folderCannotBeMade_de_") + picture);
            qobject_cast<QMessageBox *>(widget)->button(QMessageBox::Ok)->click();
        });
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(answerer.answeredCount(), 1);
        // The reason depends on the effective user: for root the file system refuses the folder,
        // for anyone else permission is lacking.
        const QString reason = ::geteuid() == 0 ? QString::fromUtf8("das Dateisystem erlaubt in /proc keine neuen Ordner")
                                                : QStringLiteral("keine Berechtigung");
        QCOMPARE(answerer.seen().first().text,
                 QString::fromUtf8("Der Ordner, in den die NZB heruntergeladen wird, kann nicht verwendet werden: "
                                   "/proc/nope kann nicht angelegt werden (%1).")
                     .arg(reason));
        QVERIFY(dialog.isVisible());
        // The field keeps exactly what was typed, and no file was removed from the NZB.
        QCOMPARE(child<QLineEdit>(dialog, "lineEditDownloadNzbPath")->text(), typed);
        QCOMPARE(nzb->getFileCount(), qint64(postingNames.size()));
    }

    // Walks the save mode: switching enables only the save group, a blank path is refused,
    // switching back and forth keeps ticks and paths, and Ok accepts a path that gets the .nzb
    // extension.
    void saveMode()
    {
        GuiTestHome home;
        resetConfiguration();
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Two rows are unticked before switching, which lets the test show later that these ticks
        // survive a mode change and are ignored when saving.
        setTicked(dialog, {"holiday.nfo", "holiday.par2"}, Qt::Unchecked);

        child<QRadioButton>(dialog, "radioButtonSaveNzb")->click();
        QVERIFY(groupsEnabled(dialog, true, false));
        QVERIFY(dialog.isSaveNzbSelected());
        QVERIFY(!dialog.isDownloadNzbSelected());
        WidgetPicture::save(&dialog, QStringLiteral("DialogDownloadNzb_save"));

        ModalAnswerer answerer;
        answerer.pressNext(QMessageBox::Ok);
        // Blanks count as no path: the box asks for one and the field is left empty.
        typeInto(dialog, "lineEditSaveNzbPath", QStringLiteral("   "));
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(answerer.seen().first().text, QString::fromLatin1(saveFolderNeeded));
        auto *field = child<QLineEdit>(dialog, "lineEditSaveNzbPath");
        QVERIFY(field->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), field);
        QVERIFY(dialog.isVisible());

        // Back and forth between the modes keeps ticks and paths.
        child<QRadioButton>(dialog, "radioButtonDownloadNzb")->click();
        QVERIFY(groupsEnabled(dialog, false, true));
        QCOMPARE(fileItem(dialog, "holiday.nfo")->checkState(), Qt::Unchecked);
        child<QRadioButton>(dialog, "radioButtonSaveNzb")->click();

        typeInto(dialog, "lineEditSaveNzbPath", withHome("@HOME@/copy"));
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The path was typed without an extension, so the dialog hands back the path with ".nzb"
        // added.
        QCOMPARE(dialog.getSaveFilePath(), withHome("@HOME@/copy.nzb"));
        QVERIFY(dialog.isSaveNzbSelected());
        // Saving ignores the ticks: the NZB is whole.
        QCOMPARE(nzb->getFileCount(), qint64(postingNames.size()));
        QCOMPARE(pausedNamesOf(*nzb).size(), 2);
    }

    // A typed path where something already is: a file is replaced only when the user says so (the
    // question the chooser asks), a folder or a named pipe is refused with why. Either way the
    // dialog stays open with the path in the field, and nothing at the path changes.
    void typedSavePathThatExists_data()
    {
        // made is "file", "folder", "pipe" or empty for nothing; answer is a QMessageBox button
        // given as an int, or -1 when no question is asked; said is the start of the expected
        // text.
        QTest::addColumn<QString>("made");    // what is at @HOME@/<name> beforehand
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");      // to the question, when one comes
        QTest::addColumn<QString>("said");    // part of the text shown, empty for none
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own file, kept") << "file" << ".bashrc" << "@HOME@/.bashrc" << int(QMessageBox::No)
                                        << "@HOME@/.bashrc already exists.\nDo you want to replace it?" << false;
        QTest::newRow("own file, replaced") << "file" << ".bashrc" << "@HOME@/.bashrc" << int(QMessageBox::Yes)
                                            << "@HOME@/.bashrc already exists." << true;
        // Typed as holiday, the path becomes holiday.nzb, which exists, so the question names the
        // full path with the extension.
        QTest::newRow("an NZB typed without its extension")
            << "file" << "holiday.nzb" << "@HOME@/holiday" << int(QMessageBox::No)
            << "@HOME@/holiday.nzb already exists." << false;
        QTest::newRow("folder") << "folder" << "Documents" << "@HOME@/Documents" << -1 << "@HOME@/Documents is a folder."
                                << false;
        // The text keeps the trailing slash exactly as typed.
        QTest::newRow("folder with a slash") << "folder" << "Documents" << "@HOME@/Documents/" << -1
                                             << "@HOME@/Documents/ is a folder." << false;
        QTest::newRow("folder that the extension names") << "folder" << "box.nzb" << "@HOME@/box" << -1
                                                         << "@HOME@/box.nzb is a folder." << false;
        QTest::newRow("named pipe") << "pipe" << "pipe.nzb" << "@HOME@/pipe.nzb" << -1
                                    << "@HOME@/pipe.nzb is not a regular file" << false;
        QTest::newRow("nothing there") << "" << "" << "@HOME@/new.nzb" << -1 << "" << true;
    }

    void typedSavePathThatExists()
    {
        QFETCH(QString, made);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, said);
        QFETCH(bool, accepted);
        GuiTestHome home;
        resetConfiguration();
        const QString target = QDir::homePath() + QLatin1Char('/') + name;
        // A folder is made by writing a file inside it, which also gives the test content to check
        // afterwards.
        if (made == "file")
            QVERIFY(writeFile(target, "the user's own"));
        else if (made == "folder")
            QVERIFY(writeFile(target + "/inside.txt", "the user's own"));
        else if (made == "pipe")
            QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
        std::unique_ptr<NzbFiles> nzb = loadPosting();
        DialogDownloadNzb dialog;
        dialog.setNzbFiles(nzb.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        child<QRadioButton>(dialog, "radioButtonSaveNzb")->click();
        typeInto(dialog, "lineEditSaveNzbPath", withHome(typed));

        ModalAnswerer answerer;
        if (!said.isEmpty()) {
            // The picture is named after the row tag with spaces turned to underscores, for
            // example DialogDownloadNzb_own_file,_kept.
            const QString picture = QStringLiteral("DialogDownloadNzb_") + QString(QTest::currentDataTag()).replace(' ', '_');
            answerer.handleNext([&dialog, answer, picture](QWidget *window) {
                WidgetPicture::saveScreen({&dialog, window}, picture);
                auto *box = qobject_cast<QMessageBox *>(window);
                // Presses the row's answer on a question, or Ok on a plain refusal.
                box->button(answer >= 0 ? QMessageBox::StandardButton(answer) : QMessageBox::Ok)->click();
            });
        }
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(answerer.answeredCount(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) {
            const ModalAnswerer::Seen &box = answerer.seen().first();
            QVERIFY2(box.text.startsWith(withHome(said)), qPrintable(box.text));
            // A question about replacing a file comes with the warning icon and No as its default
            // button; a refusal comes with the critical icon.
            QCOMPARE(box.icon, answer >= 0 ? QMessageBox::Warning : QMessageBox::Critical);
            if (answer >= 0)
                QCOMPARE(box.defaultButton, QMessageBox::No);
        }
        QCOMPARE(dialog.isVisible(), !accepted);
        if (!accepted) {
            auto *field = child<QLineEdit>(dialog, "lineEditSaveNzbPath");
            // startsWith and not equality, since the field may show the typed path with the .nzb
            // extension added.
            QVERIFY(field->text().startsWith(withHome(typed)));
            QCOMPARE(dialog.focusWidget(), field);
            QVERIFY(dialog.isSaveNzbSelected());
        }
        // Whatever the answer, Ok did not write to the path: the file's or the folder's content is
        // as it was made.
        if (made == "file")
            QCOMPARE(readFile(target), QByteArray("the user's own"));
        if (made == "folder")
            QCOMPARE(readFile(target + "/inside.txt"), QByteArray("the user's own"));
    }

    // The chooser asked about replacing the file it gave: Ok does not ask again.
    void chosenSavePathIsNotAskedAboutTwice()
    {
        // The chooser's replace question is answered Yes here, so the test expects two answered
        // modals: the chooser and the question.
        GuiTestHome home;
        resetConfiguration();
        const QString chosen = withHome("@HOME@/old.nzb");
        QVERIFY(writeFile(chosen, "old"));
        // No NZB is set: only the save path is under test.
        DialogDownloadNzb dialog;
        dialog.show();
        child<QRadioButton>(dialog, "radioButtonSaveNzb")->click();
        ModalAnswerer answerer;
        answerer.chooseFileNext(chosen);
        answerer.pressNext(QMessageBox::Yes);
        child<QPushButton>(dialog, "pushButtonChooseSaveNzb")->click();
        QCOMPARE(child<QLineEdit>(dialog, "lineEditSaveNzbPath")->text(), chosen);
        QCOMPARE(answerer.answeredCount(), 2);
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        // Still two answers after Ok, so accepting asked nothing more about the chosen file.
        QCOMPARE(answerer.answeredCount(), 2);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Not in the folder the program happened to be started from.
    void savePickerStartsInTheHomeFolder()
    {
        GuiTestHome home;
        resetConfiguration();
        // The working directory is moved to a temporary folder so that a chooser starting in the
        // current folder would show a path other than home.
        QTemporaryDir startedFrom;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(startedFrom.path()));
        DialogDownloadNzb dialog;
        dialog.show();
        child<QRadioButton>(dialog, "radioButtonSaveNzb")->click();
        ModalAnswerer answerer;
        QString shown;
        answerer.handleNext([&shown](QWidget *chooser) {
            shown = qobject_cast<QFileDialog *>(chooser)->directory().absolutePath();
            static_cast<QDialog *>(chooser)->reject();
        });
        child<QPushButton>(dialog, "pushButtonChooseSaveNzb")->click();
        // The working directory is restored before any check, so a failing comparison does not
        // leave it changed for later tests.
        QDir::setCurrent(before);
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(shown, QDir::homePath());
    }

    void savePickerGivesTheExtension()
    {
        GuiTestHome home;
        resetConfiguration();
        DialogDownloadNzb dialog;
        dialog.show();
        child<QRadioButton>(dialog, "radioButtonSaveNzb")->click();
        auto *field = child<QLineEdit>(dialog, "lineEditSaveNzbPath");
        ModalAnswerer answerer;
        // A cancelled chooser leaves the field as it was, here empty.
        answerer.rejectNext();
        child<QPushButton>(dialog, "pushButtonChooseSaveNzb")->click();
        QVERIFY(field->text().isEmpty());

        const QString chosen = withHome("@HOME@/picked");
        answerer.chooseFileNext(chosen);
        child<QPushButton>(dialog, "pushButtonChooseSaveNzb")->click();
        // The chooser returned a name without an extension and the field shows it with ".nzb"
        // added; the title is read from the second modal the answerer saw.
        QCOMPARE(field->text(), chosen + QLatin1String(".nzb"));
        QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Save NZB File"));
    }

    // The dialog is not shown: the destinations table is already filled once it is built.
    void defaultDestinationIsSortedAmongTheLabels()
    {
        GuiTestHome home;
        resetConfiguration();
        // Configured out of order; the table lists the labels alphabetically, with the default
        // entry placed among them by its label.
        AppConfiguration::getInstance()->destinationConfiguration.destinations = {{"Zebra", "/z"}, {"Archive", "/a"}};
        DialogDownloadNzb dialog;
        QCOMPARE(destinationLabels(dialog),
                 QStringList({"Archive=/a", "Default Destination=" + AppConfiguration::getInstance()->destinationFolder,
                              "Zebra=/z"}));
    }

    // Covers both ways the editor can close: accepting it refills the list, cancelling leaves it
    // as it was.
    void configuringDestinationsRefillsTheList_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void configuringDestinationsRefillsTheList()
    {
        QFETCH(bool, accepted);
        GuiTestHome home;
        resetConfiguration();
        AppConfiguration::getInstance()->destinationConfiguration.destinations = {{"Movies", "/m"}};
        DialogDownloadNzb dialog;
        dialog.show();
        // A typed path must survive the refill either way; it is checked at the end of the test.
        typeInto(dialog, "lineEditDownloadNzbPath", QStringLiteral("/typed"));
        const QStringList before = destinationLabels(dialog);

        ModalAnswerer answerer;
        answerer.handleNext([accepted](QWidget *editor) {
            auto *table = editor->findChild<QTableWidget *>(QStringLiteral("tableWidgetDestinations"));
            // Sorting is turned off before the row is inserted so the new row stays at row 0 and
            // both cells go into it.
            table->setSortingEnabled(false);
            table->insertRow(0);
            table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Books")));
            table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("/b")));
            if (accepted)
                QMetaObject::invokeMethod(editor, "slotButtonOk");
            else
                qobject_cast<QDialog *>(editor)->reject();
        });
        child<QPushButton>(dialog, "pushButtonConfigDestinations")->click();
        // The answerer records the object name of the modal it handled, which identifies the
        // editor the button opened.
        QCOMPARE(answerer.seen().first().objectName, QStringLiteral("DialogDestinationFolders"));
        if (accepted)
            QCOMPARE(destinationLabels(dialog),
                     QStringList({"Books=/b", "Default Destination=" + AppConfiguration::getInstance()->destinationFolder,
                                  "Movies=/m"}));
        else
            QCOMPARE(destinationLabels(dialog), before);
        QCOMPARE(dialog.getDestinationPath(), QStringLiteral("/typed"));
    }
};

// Creates the application object, runs every private slot of the class, and exits with the failure
// count; the moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_DialogDownloadNzb)
#include "tst_DialogDownloadNzb.moc"
