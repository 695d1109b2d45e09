/*
 * Qt Test suite for the destination folders editor and for the entry dialog it opens to add or
 * modify a row. Each test makes a fresh GuiTestHome, resets the configuration singleton, seeds its
 * destinations, then drives the editor by clicking buttons found by object name. The modal entry
 * dialogs and message boxes are answered by a ModalAnswerer whose answers are queued before the
 * click that opens them. Helpers read the table back as "label=path" rows and read the
 * destinations out of the saved configuration file. The tests compare both with the singleton
 * after Ok, Cancel and refused entries.
 */
#include "dialogs/DialogDestinationFolders.h"
#include "dialogs/DialogDestinationFoldersAddModify.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"

#include "DialogTestSupport.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "WidgetPicture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using Destinations = QHash<QString, QString>;

namespace {

// Looked up by object name; the helpers below dereference the result, so the editor must have a
// table with this name.
QTableWidget *tableOf(QWidget &editor)
{
    return editor.findChild<QTableWidget *>(QStringLiteral("tableWidgetDestinations"));
}

// The rows as "label=path", top to bottom.
QStringList rows(QWidget &editor)
{
    // Column 0 holds the label and column 1 the path. The order is the table's current one, which
    // sorting by label makes alphabetical, so the expected lists are sorted by label.
    QStringList result;
    const QTableWidget *table = tableOf(editor);
    for (int row = 0; row < table->rowCount(); ++row)
        result << table->item(row, 0)->text() + QLatin1Char('=') + table->item(row, 1)->text();
    return result;
}

void selectLabel(QWidget &editor, const QString &label)
{
    // Each row whose label matches is selected in turn, and single selection keeps only the last.
    // No match leaves the selection as it was.
    QTableWidget *table = tableOf(editor);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == label)
            table->selectRow(row);
    }
}

void click(QWidget &editor, const char *button)
{
    // The name must match a push button of the editor, or the dereference fails.
    editor.findChild<QPushButton *>(QLatin1String(button))->click();
}

// Answers the next entry dialog: types the label and the path, presses Ok and, when the entry
// was refused (the refusal box needs an answer of its own, queued after this one), Cancel.
// The typing runs from the dialog's own event loop, so that the refusal box can be answered.
void answerEntry(ModalAnswerer &answerer, const QString &label, const QString &path)
{
    // The handler must be queued before the click that opens the entry dialog. Its answers are
    // taken in order: in aLabelAnotherRowHasIsRefused the entry is queued first and the Ok for the
    // refusal box second.
    answerer.handleNext([label, path](QWidget *window) {
        // Deferring with a zero timer puts the typing inside the dialog's exec loop. A refusal box
        // opened by Ok can then take the next queued answer.
        QTimer::singleShot(0, window, [window, label, path] {
            window->findChild<QLineEdit *>(QStringLiteral("lineEditLabel"))->setText(label);
            window->findChild<QLineEdit *>(QStringLiteral("lineEditPath"))->setText(path);
            clickButtonBox(window, QDialogButtonBox::Ok);
            // Still visible after Ok means the entry was refused. Cancel then closes it so the
            // editor's rows stay unchanged.
            if (window->isVisible())
                clickButtonBox(window, QDialogButtonBox::Cancel);
        });
    });
}

// The destinations of the configuration file, as "label=path" sorted.
QStringList storedDestinations()
{
    QStringList result;
    // A file without a Destinations group gives a null element, and the loop below then adds
    // nothing.
    const QDomElement group = readConfigurationFile().documentElement().firstChildElement(QStringLiteral("Destinations"));
    for (QDomElement entry = group.firstChildElement(QStringLiteral("Destination")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("Destination")))
        result << entry.firstChildElement(QStringLiteral("Label")).text() + QLatin1Char('=')
                      + entry.firstChildElement(QStringLiteral("Path")).text();
    // Sorted so the comparison does not depend on the order the entries were written in.
    result.sort();
    return result;
}

// A reference, so a test can assign the whole hash in one statement before building the editor.
Destinations &configured()
{
    return AppConfiguration::getInstance()->destinationConfiguration.destinations;
}

} // namespace

class tst_DialogDestinationFolders : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all test functions, so every dialog below is built with the application's
    // resources and style.
    void initTestCase()
    {
        AppResources::initialize();
        QApplication::setStyle(AppStyle::create());
    }

    void tableListsTheDestinationsByLabel()
    {
        GuiTestHome home;
        resetConfiguration();
        // Seeded out of label order; the expected rows come back as Movies, Music, Series because
        // the table sorts.
        configured() = {{"Series", "/srv/series"}, {"Movies", "/srv/movies"}, {"Music", "/srv/music"}};
        DialogDestinationFolders editor;
        QCOMPARE(rows(editor), QStringList({"Movies=/srv/movies", "Music=/srv/music", "Series=/srv/series"}));

        QCOMPARE(editor.windowTitle(), QStringLiteral("Destination folders"));
        QCOMPARE(editor.minimumSize(), QSize(600, 480));
        QTableWidget *table = tableOf(editor);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Label"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Path"));
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(table->isSortingEnabled());
        QVERIFY(!table->verticalHeader()->isVisible());
        // Expected object names and tooltips of the three row buttons. Each button is also checked
        // for a 40x40 size and an icon.
        const struct
        {
            const char *name;
            const char *toolTip;
        } buttons[] = {{"pushButtonAddDestination", "Add a new Destination"},
                       {"pushButtonDeleteDestination", "Remove selected Destination"},
                       {"pushButtonModifyDestination", "Edit the selected Destination"}};
        for (const auto &button : buttons) {
            auto *widget = editor.findChild<QPushButton *>(QLatin1String(button.name));
            QVERIFY2(widget, button.name);
            QCOMPARE(widget->toolTip(), QString::fromLatin1(button.toolTip));
            QCOMPARE(widget->size(), QSize(40, 40));
            QVERIFY(!widget->icon().isNull());
        }
        WidgetPicture::save(&editor, QStringLiteral("DialogDestinationFolders"));
    }

    void addEditAndRemoveThenOk()
    {
        GuiTestHome home;
        resetConfiguration();
        configured() = {{"Movies", "/srv/movies"}};
        DialogDestinationFolders editor;
        editor.show();
        // Made after show so that its answers serve the dialogs opened by the clicks below.
        ModalAnswerer answerer;

        answerEntry(answerer, QStringLiteral("Books"), QStringLiteral("/srv/books"));
        click(editor, "pushButtonAddDestination");
        QCOMPARE(rows(editor), QStringList({"Books=/srv/books", "Movies=/srv/movies"}));

        selectLabel(editor, QStringLiteral("Movies"));
        answerEntry(answerer, QStringLiteral("Films"), QStringLiteral("/srv/films"));
        click(editor, "pushButtonModifyDestination");
        QCOMPARE(rows(editor), QStringList({"Books=/srv/books", "Films=/srv/films"}));

        selectLabel(editor, QStringLiteral("Books"));
        click(editor, "pushButtonDeleteDestination");
        QCOMPARE(rows(editor), QStringList({"Films=/srv/films"}));

        answerEntry(answerer, QStringLiteral("Archive"), QStringLiteral("/srv/archive"));
        click(editor, "pushButtonAddDestination");
        QCOMPARE(rows(editor), QStringList({"Archive=/srv/archive", "Films=/srv/films"}));
        // Three answers for two adds and one modify: delete of a selected row opens no dialog.
        QCOMPARE(answerer.answeredCount(), 3);
        QCOMPARE(answerer.seen().at(0).objectName, QStringLiteral("DialogDestinationFoldersAddModify"));
        // Nothing reaches the configuration before Ok.
        QCOMPARE(configured(), Destinations({{"Movies", "/srv/movies"}}));

        // Only now are the table's rows written to the singleton and to the configuration file.
        clickButtonBox(&editor, QDialogButtonBox::Ok);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const Destinations expected = {{"Archive", "/srv/archive"}, {"Films", "/srv/films"}};
        QCOMPARE(configured(), expected);
        QCOMPARE(storedDestinations(), QStringList({"Archive=/srv/archive", "Films=/srv/films"}));
    }

    void cancelLeavesTheDestinationsAsTheyWere()
    {
        GuiTestHome home;
        resetConfiguration();
        configured() = {{"Movies", "/srv/movies"}, {"Music", "/srv/music"}};
        DialogDestinationFolders editor;
        editor.show();
        ModalAnswerer answerer;
        answerEntry(answerer, QStringLiteral("Books"), QStringLiteral("/srv/books"));
        click(editor, "pushButtonAddDestination");
        selectLabel(editor, QStringLiteral("Music"));
        click(editor, "pushButtonDeleteDestination");
        QCOMPARE(rows(editor), QStringList({"Books=/srv/books", "Movies=/srv/movies"}));
        clickButtonBox(&editor, QDialogButtonBox::Cancel);
        QCOMPARE(configured(), Destinations({{"Movies", "/srv/movies"}, {"Music", "/srv/music"}}));
        // Cancel writes nothing, so the fresh home still has no configuration file.
        QVERIFY(!QFile::exists(AppConfiguration::getConfigurationFile()));
    }

    void okWithoutChangesSavesTheDestinations()
    {
        GuiTestHome home;
        resetConfiguration();
        configured() = {{"Movies", "/srv/movies"}};
        DialogDestinationFolders editor;
        editor.show();
        // Ok without changes still writes the file, so the seeded destination appears in it.
        clickButtonBox(&editor, QDialogButtonBox::Ok);
        QCOMPARE(storedDestinations(), QStringList{"Movies=/srv/movies"});
    }

    void withAnEmptyTableRemoveAndEditDoNothing()
    {
        GuiTestHome home;
        resetConfiguration();
        DialogDestinationFolders editor;
        editor.show();
        ModalAnswerer answerer;
        answerer.rejectNext(); // would close a window that should not open
        click(editor, "pushButtonDeleteDestination");
        click(editor, "pushButtonModifyDestination");
        // With no rows, neither button opens a window. The queued rejection is still pending and
        // nothing is answered.
        QCOMPARE(answerer.answeredCount(), 0);
        QCOMPARE(answerer.pendingCount(), 1);
    }

    void withoutASelectionRemoveAndEditAreRefused_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("remove") << "pushButtonDeleteDestination" << "Please select a Destination item to delete.";
        QTest::newRow("edit") << "pushButtonModifyDestination" << "Please select a Destination item to modify.";
    }

    void withoutASelectionRemoveAndEditAreRefused()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        GuiTestHome home;
        resetConfiguration();
        configured() = {{"Movies", "/srv/movies"}};
        DialogDestinationFolders editor;
        editor.show();
        // With a row present but none selected, the refusal path is taken rather than the
        // empty-table no-op.
        tableOf(editor)->clearSelection();
        ModalAnswerer answerer;
        // The error box is modal and would block the click until this queued Ok answers it.
        answerer.pressNext(QMessageBox::Ok);
        click(editor, qPrintable(button));
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(answerer.seen().first().text, message);
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Critical);
        QCOMPARE(rows(editor), QStringList{"Movies=/srv/movies"});
    }

    void entryIsCheckedOnOk_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("inUse");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedLabel");
        QTest::addColumn<QString>("storedPath");
        // An empty message means the entry is accepted. storedLabel and storedPath are what
        // getLabel and getPath return after Ok, and are empty when refused. Here both fields are
        // trimmed: "  Books  " becomes Books.
        QTest::newRow("blanks around") << "  Books  " << " /srv/books " << QStringList{"Movies"} << "" << "Books"
                                       << "/srv/books";
        QTest::newRow("blank label") << "   " << "/srv/books" << QStringList() << "Please enter a Label." << ""
                                     << "";
        QTest::newRow("no path") << "Books" << "" << QStringList() << "Please enter a Path associated with the label."
                                 << "" << "";
        // "Movies " trims to Movies, which inUse lists, so the label counts as another row's.
        QTest::newRow("label of another row") << "Movies " << "/srv/other" << QStringList{"Books", "Movies"}
                                              << "Another Destination already has the label \"Movies\". Please "
                                                 "enter another Label."
                                              << "" << "";
        // movies is accepted next to Movies, so labels are compared with case.
        QTest::newRow("label differing in case") << "movies" << "/srv/other" << QStringList{"Movies"} << ""
                                                 << "movies" << "/srv/other";
        // The download menus use the path as it stands: it must name a folder the files can go to.
        const QString notFull = QStringLiteral("Please enter the full path of the folder associated with the label.");
        // @HOME@ is replaced by the test home in the test body, so ~/Videos is stored as that home
        // plus /Videos.
        QTest::newRow("home folder sign") << "Videos" << "~/Videos" << QStringList() << "" << "Videos"
                                          << "@HOME@/Videos";
        QTest::newRow("home folder alone") << "Home" << "~" << QStringList() << "" << "Home" << "@HOME@";
        QTest::newRow("relative") << "Movies" << "Movies" << QStringList() << notFull << "" << "";
        QTest::newRow("relative upwards") << "Elsewhere" << "../elsewhere" << QStringList() << notFull << "" << "";
        QTest::newRow("another user's home") << "Theirs" << "~guest/Videos" << QStringList() << notFull << ""
                                             << "";
        // notes.txt is the small file the test body writes into the home.
        QTest::newRow("a file") << "Notes" << "@HOME@/notes.txt" << QStringList()
                                << "The folder cannot be used: @HOME@/notes.txt is a file, not a folder." << ""
                                << "";
        QTest::newRow("under a file") << "Notes" << "@HOME@/notes.txt/more" << QStringList()
                                      << "The folder cannot be used: @HOME@/notes.txt is a file: no folder can be "
                                         "made in it."
                                      << "" << "";
        // The NZB named Show is queued by the test body with the home's Download/Show as its
        // download folder.
        QTest::newRow("inside an NZB's download folder")
            << "Show" << "@HOME@/Download/Show/keep" << QStringList()
            << "The folder cannot be used: @HOME@/Download/Show/keep is within @HOME@/Download/Show, the download "
               "folder of NZB Show, which is removed once that NZB has ended."
            << "" << "";
        // "/srv/" is 5 characters, and 4995 x's bring the path to the 5000 reported in the
        // message.
        QTest::newRow("5,000 characters") << "Long" << "/srv/" + QString(4995, QLatin1Char('x')) << QStringList()
                                          << "The folder cannot be used: the path is longer than the system allows "
                                             "(5000 characters)."
                                          << "" << "";
    }

    void entryIsCheckedOnOk()
    {
        QFETCH(QString, label);
        QFETCH(QString, path);
        QFETCH(QStringList, inUse);
        QFETCH(QString, message);
        QFETCH(QString, storedLabel);
        QFETCH(QString, storedPath);
        GuiTestHome home;
        // The target of the "a file" and "under a file" rows.
        QVERIFY(writeSmallFile(home.path() + QLatin1String("/notes.txt"), "not a folder"));
        // Path, message and stored path all name the home the same way once @HOME@ is replaced.
        path.replace(QLatin1String("@HOME@"), home.path());
        message.replace(QLatin1String("@HOME@"), home.path());
        storedPath.replace(QLatin1String("@HOME@"), home.path());
        // Lives until the test ends, so Show stays in the saved queue while Ok checks the path.
        const QueuedNzbStandIn queued(QStringLiteral("Show"), home.path() + QLatin1String("/Download/Show"));
        DialogDestinationFoldersAddModify entry;
        // The labels other rows already hold; the dialog refuses any of them.
        entry.setLabelsInUse(inUse);
        entry.show();
        // The field edits and the click below expect a shown, active window.
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        auto *labelField = entry.findChild<QLineEdit *>(QStringLiteral("lineEditLabel"));
        labelField->setText(label);
        entry.findChild<QLineEdit *>(QStringLiteral("lineEditPath"))->setText(path);
        ModalAnswerer answerer;
        // A box answer is queued only when a refusal is expected.
        if (!message.isEmpty())
            answerer.pressNext(QMessageBox::Ok);
        clickButtonBox(&entry, QDialogButtonBox::Ok);

        // The label field holds the trimmed text after Ok in every row, refused or not: "   "
        // becomes empty.
        QCOMPARE(labelField->text(), label.trimmed());
        if (message.isEmpty()) {
            QCOMPARE(answerer.answeredCount(), 0);
            QCOMPARE(entry.result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(answerer.answeredCount(), 1);
            QCOMPARE(answerer.seen().first().text, message);
            QCOMPARE(answerer.seen().first().title, QStringLiteral("Error"));
            // A refused entry stays open for the user to correct.
            QVERIFY(entry.isVisible());
        }
        // A refused entry gives empty strings for both.
        QCOMPARE(entry.getLabel(), storedLabel);
        QCOMPARE(entry.getPath(), storedPath);
    }

    void entryFormAndBrowse()
    {
        GuiTestHome home;
        const QString folder = home.path() + QLatin1String("/books");
        QVERIFY(QDir().mkpath(folder));
        DialogDestinationFoldersAddModify entry;
        // Values given up front put the dialog in modify form: the path field is disabled and only
        // Browse changes it.
        entry.setValues(QStringLiteral("Books"), QStringLiteral("/srv/old"));
        QCOMPARE(entry.windowTitle(), QStringLiteral("Destination item"));
        QCOMPARE(entry.minimumSize(), QSize(600, 104));
        QCOMPARE(entry.maximumSize(), QSize(600, 104));
        auto *pathField = entry.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        QVERIFY(!pathField->isEnabled());
        QCOMPARE(pathField->text(), QStringLiteral("/srv/old"));
        QCOMPARE(entry.findChild<QLineEdit *>(QStringLiteral("lineEditLabel"))->text(), QStringLiteral("Books"));
        auto *browse = entry.findChild<QPushButton *>(QStringLiteral("pushButtonPath"));
        QCOMPARE(browse->toolTip(), QStringLiteral("Browse path..."));
        QVERIFY(browse->maximumWidth() <= 50);
        entry.show();
        WidgetPicture::save(&entry, QStringLiteral("DialogDestinationFoldersAddModify"));

        ModalAnswerer answerer;
        // A rejected directory chooser leaves the path as it was. The chosen folder is written
        // into the field on the second click.
        answerer.rejectNext();
        browse->click();
        QCOMPARE(pathField->text(), QStringLiteral("/srv/old"));
        answerer.chooseFileNext(folder);
        browse->click();
        QCOMPARE(pathField->text(), folder);
        // Entry 1 is the second chooser, the one that returned the folder.
        QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Choose directory"));
    }

    void aLabelAnotherRowHasIsRefused()
    {
        GuiTestHome home;
        resetConfiguration();
        configured() = {{"Movies", "/srv/movies"}, {"Music", "/srv/music"}};
        DialogDestinationFolders editor;
        editor.show();
        ModalAnswerer answerer;

        // Two answers per refused attempt: the entry dialog, then the box that refuses it.
        answerEntry(answerer, QStringLiteral("Movies"), QStringLiteral("/srv/elsewhere"));
        answerer.pressNext(QMessageBox::Ok);
        click(editor, "pushButtonAddDestination");
        QCOMPARE(rows(editor), QStringList({"Movies=/srv/movies", "Music=/srv/music"}));

        selectLabel(editor, QStringLiteral("Music"));
        answerEntry(answerer, QStringLiteral("Movies"), QStringLiteral("/srv/music"));
        answerer.pressNext(QMessageBox::Ok);
        click(editor, "pushButtonModifyDestination");
        QCOMPARE(rows(editor), QStringList({"Movies=/srv/movies", "Music=/srv/music"}));

        // A row keeps its own label.
        selectLabel(editor, QStringLiteral("Music"));
        answerEntry(answerer, QStringLiteral("Music"), QStringLiteral("/srv/songs"));
        click(editor, "pushButtonModifyDestination");
        QCOMPARE(rows(editor), QStringList({"Movies=/srv/movies", "Music=/srv/songs"}));

        // Five answers: two refused entries with their two boxes, then the accepted modify.
        // Indices 1 and 3 are the boxes.
        QCOMPARE(answerer.answeredCount(), 5);
        QVERIFY(answerer.seen().at(1).text.startsWith(QLatin1String("Another Destination already has the label")));
        QVERIFY(answerer.seen().at(3).text.startsWith(QLatin1String("Another Destination already has the label")));
        clickButtonBox(&editor, QDialogButtonBox::Ok);
        QCOMPARE(configured(), Destinations({{"Movies", "/srv/movies"}, {"Music", "/srv/songs"}}));
    }

    void aConfigurationThatCannotBeSavedIsReported()
    {
        GuiTestHome home;
        resetConfiguration();
        // A folder at the configuration file's path makes writing that file fail.
        QVERIFY(QDir().mkpath(AppConfiguration::getConfigurationFile()));
        DialogDestinationFolders editor;
        editor.show();
        ModalAnswerer answerer;
        answerEntry(answerer, QStringLiteral("Books"), QStringLiteral("/srv/books"));
        click(editor, "pushButtonAddDestination");
        // Queued after the add, so it answers the error box opened by Ok.
        answerer.pressNext(QMessageBox::Ok);
        clickButtonBox(&editor, QDialogButtonBox::Ok);

        QCOMPARE(answerer.answeredCount(), 2);
        const ModalAnswerer::Seen &seen = answerer.seen().at(1);
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        // The box carries the singleton's lastError text.
        QVERIFY2(seen.text.contains(AppConfiguration::getInstance()->lastError), qPrintable(seen.text));
        QVERIFY(seen.text.contains(QLatin1String("Failed to write configuration file")));
        // The dialog is still accepted, and the singleton keeps the new destinations though the
        // file was not written.
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(configured(), Destinations({{"Books", "/srv/books"}}));
    }
};

// QTEST_MAIN creates the widget application and runs the private slots in declaration order.
QTEST_MAIN(tst_DialogDestinationFolders)
#include "tst_DialogDestinationFolders.moc"
