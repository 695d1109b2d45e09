/*
 * Drives the servers import and export flows of ServersImportExport and the check-list dialog
 * DialogImportExportServers through their modal windows, checking texts, ticks, the servers handed
 * over and the files written. Each test queues answers on a ModalAnswerer in the order the flow
 * opens its windows (file chooser, an optional box of servers left out, the check list, a closing
 * box), then calls importServers or exportServers, and afterwards reads what was answered through
 * answeredCount and seen(). init builds a fresh main window with a settings dialog child before
 * every test, and cleanup empties the application-wide server list and tears the window down, so
 * no test sees another's servers. Servers files are written either with saveServersFile or by hand
 * as XML into a temporary directory.
 */
#include "engine/CertificateFingerprint.h"
#include "dialogs/DialogImportExportServers.h"
#include "dialogs/ServersImportExport.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "model/NntpServer.h"

#include "FileSizeLimit.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "ServersTestSupport.h"
#include "WidgetPicture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Finds the check list by its object name, in the dialog itself or in a check list handed to an
// answer callback.
QListWidget *checkListOf(QWidget *window)
{
    return window->findChild<QListWidget *>(QStringLiteral("listWidgetServers"));
}

// Returns the text of the line edit of the given object name; the field is expected to exist, as
// the form test checks for the four server fields.
QString fieldText(QWidget *window, const char *name)
{
    return window->findChild<QLineEdit *>(QLatin1String(name))->text();
}

// Accepts a check list the way a user would, by clicking the Ok button of its button box, so the
// dialog's own accept path runs.
void pressOk(QWidget *window)
{
    window->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok)
        ->click();
}

// Unticks the given rows of the check list, then presses Ok.
std::function<void(QWidget *)> untickAndAccept(const QList<int> &rows)
{
    // The rows are captured by value, so the callback stays valid after the caller's list is gone;
    // rows not named keep the tick the dialog offered, and an empty list accepts the dialog as it
    // came.
    return [rows](QWidget *window) {
        QListWidget *list = checkListOf(window);
        for (int row : rows)
            list->item(row)->setCheckState(Qt::Unchecked);
        pressOk(window);
    };
}

// A servers file of `count` servers whose number of connections breaks the bounds, then one
// server that keeps them.
bool writeServersBeyondTheBounds(const QString &path, int count)
{
    // Builds the whole file in memory; the numbered servers take ids 1 to count and nicknames n1
    // to n<count>, which the box of servers left out names them by.
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Servers>\n";
    // Each numbered server line is roughly a hundred-odd bytes, so for count 11 this reserves 11 *
    // 120 + 200 = 1520 bytes; for 200000 it reserves about 24 MB up front instead of regrowing the
    // buffer.
    xml.reserve(count * 120 + 200);
    // Every one of these servers gets the same out-of-range connection count, so the only
    // difference the box can show between them is the nickname.
    for (int i = 1; i <= count; ++i) {
        xml += "<Server><Id>" + QByteArray::number(i) + "</Id><ServerAddress>news" + QByteArray::number(i)
               + ".example</ServerAddress><ServerPort>119</ServerPort><ServerNbConnections>4294967295"
                 "</ServerNbConnections><Nickname>n" + QByteArray::number(i) + "</Nickname></Server>\n";
    }
    // The last server has no port element and four connections, which stays within the bounds; it
    // is the one row the check list is expected to show afterwards.
    xml += "<Server><Id>0</Id><ServerAddress>news.ok.example</ServerAddress><ServerNbConnections>4"
           "</ServerNbConnections><Nickname>ok</Nickname></Server>\n</Servers>\n";
    QFile file(path);
    // Succeeds only if the file opened, every byte was written and the flush went through, so a
    // short write makes the calling QVERIFY fail instead of testing a truncated file.
    return file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size() && file.flush();
}

// The application-wide list the export reads from and the duplicate check compares against; tests
// fill it with newServer pointers, and cleanup deletes them.
QList<NntpServer *> &configuredServers()
{
    return AppConfiguration::getInstance()->serversConfiguration.listServers;
}

} // namespace

// Qt Test case class; each private slot is one test, each _data slot feeds rows to the test of the
// same name, and initTestCase, init and cleanup run around them.
class tst_DialogImportExportServers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void checkListShowsEveryServer_data();
    void checkListShowsEveryServer();
    void currentRowFillsTheFields();

    void importCancelledAtTheFileChooser();
    void unreadableFileNamesItsFormat_data();
    void unreadableFileNamesItsFormat();
    void importHandsTheTickedServersOver();
    void importedTrustIsShownAndKeptOnlyWhenAccepted_data();
    void importedTrustIsShownAndKeptOnlyWhenAccepted();
    void serverAlreadyPresentIsOfferedUnticked_data();
    void serverAlreadyPresentIsOfferedUnticked();
    void importWithNothingTicked();
    void importCancelledAtTheCheckList();
    void importNotTakenIsNoSuccess();
    void olderFileWithoutConverterKeepsServersWithoutPassword();
    void importLeavesOutServersBeyondTheEditorsBounds();
    void importOfNothingButServersBeyondTheBounds();
    void boxOfServersLeftOutIsBounded_data();
    void boxOfServersLeftOutIsBounded();
    void fileOfMoreServersThanTakenIsRefused_data();
    void fileOfMoreServersThanTakenIsRefused();

    void exportCancelledAtTheFileChooser();
    void exportWritesTheTickedServers();
    void exportReplacesAnEarlierFile();
    void exportWithNothingToWrite_data();
    void exportWithNothingToWrite();
    void exportFailures_data();
    void exportFailures();
    void exportIsReadableByTheUserAlone_data();
    void exportIsReadableByTheUserAlone();

private:
    // Runs the import of `file`; the check list is answered by `checkList`, the box after it
    // by Ok, the hand-over answers `accepted`. Returns the servers handed over (deleted by
    // then: descriptions only).
    QStringList runImport(const QString &file, const std::function<void(QWidget *)> &checkList,
                          bool accepted = true);
    // Runs the import of `file` past the box of the servers left out (Ok), through the check
    // list (`rows` gets its row count; Ok) to the box of its end; the servers handed over.
    QStringList runImportPastTheLeftOut(const QString &file, int &rows);

    // Test home from GuiTestHome, made anew in each init and checked with isValid before the test
    // runs.
    std::unique_ptr<GuiTestHome> home;
    // Temporary directory for the servers files the tests write and the export targets; reset in
    // cleanup, which removes it with its contents.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QWidget> window;
    // Settings dialog, a child of window named DialogSettings; passed to importServers and
    // exportServers, and expected as the parent of the check list and of the error boxes.
    QDialog *settings = nullptr;
    // Answers the modal windows of one flow in queued order; owned by window and rebuilt in every
    // init, so no answer queued in one test reaches another.
    ModalAnswerer *answerer = nullptr;
    // Counts the calls of the hand-over callback in one test; reset in init, and zero after any
    // import that stops before the servers are handed over.
    int handOvers = 0;
    // Guarded pointers to the servers handed over, so a test can tell afterwards whether the
    // import deleted them.
    QList<QPointer<NntpServer>> handedOver;
};

QStringList tst_DialogImportExportServers::runImportPastTheLeftOut(const QString &file, int &rows)
{
    // Four answers in this order: the chosen file, Ok on the warning that lists the servers left
    // out, the check list, and the closing box; answeredCount then reaches 4.
    answerer->chooseFileNext(file);
    answerer->pressNext(QMessageBox::Ok); // the servers left out
    // Records how many rows survived the bounds check before accepting the list with every offered
    // tick.
    answerer->handleNext([&rows](QWidget *checkList) {
        rows = checkListOf(checkList)->count();
        pressOk(checkList);
    });
    answerer->acceptNext();
    QStringList received;
    // The servers are described while the callback runs, because the caller deletes them once the
    // import is over; returning true reports them as taken.
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &servers) {
        ++handOvers;
        received = describe(servers);
        return true;
    });
    return received;
}

void tst_DialogImportExportServers::initTestCase()
{
    // Loads the application resources, which the window icon and the row icons checked below come
    // from.
    AppResources::initialize();
    // Uses the application's own style, so the saved pictures and the form sizes match what the
    // program shows.
    QApplication::setStyle(AppStyle::create());
}

void tst_DialogImportExportServers::init()
{
    home = std::make_unique<GuiTestHome>();
    // QVERIFY in init fails the test that follows, so no test runs without its home or its
    // temporary directory.
    QVERIFY(home->isValid());
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The main window and its settings dialog, as the two flows find them.
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("MainWindow"));
    // Owned by window through the Qt parent, not by a smart pointer, so it is deleted exactly once
    // when window is reset.
    settings = new QDialog(window.get());
    settings->setObjectName(QStringLiteral("DialogSettings"));
    answerer = new ModalAnswerer(window.get());
    handOvers = 0;
    // Clears the guards of the previous test; the servers they pointed to were deleted by then.
    handedOver.clear();
}

void tst_DialogImportExportServers::cleanup()
{
    // The list holds raw owning pointers, so they are deleted first and the list is cleared after,
    // leaving no dangling pointers in the singleton for the next test.
    qDeleteAll(configuredServers());
    configuredServers().clear();
    // Deletes the settings dialog and the answerer with the window, before the directory and home
    // they may refer to go away.
    window.reset();
    dir.reset();
    home.reset();
}

void tst_DialogImportExportServers::form()
{
    // Built without init, so these checks cover the form as it is loaded, before any server is
    // shown.
    DialogImportExportServers dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogImportExportServers"));
    QCOMPARE(dialog.size(), QSize(573, 462));
    QCOMPARE(dialog.font().family(), QStringLiteral("Arial"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import / Export Servers"));
    QVERIFY(!dialog.windowIcon().isNull());
    // The label's default text names both modes; init replaces it with the import or export
    // wording, as the next test checks.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelSelectServers"))->text(),
             QStringLiteral("Select Servers to import / export"));
    QListWidget *list = checkListOf(&dialog);
    QCOMPARE(list->font().pointSize(), 8);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(list->wordWrap());
    QVERIFY(!list->showDropIndicator());
    auto *group = dialog.findChild<QGroupBox *>(QStringLiteral("groupBox"));
    QCOMPARE(group->title(), QStringLiteral("Server informations"));
    // Its height follows its fields, a trusted certificate's fingerprint among them.
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("labelTrustedCertificateValue"))->parentWidget() == group);
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxKeepTrust"))->parentWidget() == group);
    QCOMPARE(group->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    // Every server field must be inside the group box and share the same height and rounded style.
    for (const char *name : {"lineEditServerAddress", "lineEditServerPort",
                             "lineEditServerNbConnections", "lineEditServerLogin"}) {
        auto *field = dialog.findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY2(field && field->parentWidget() == group, name);
        QCOMPARE(field->maximumHeight(), 20);
        QVERIFY(field->styleSheet().contains(QLatin1String("border-radius: 10px")));
    }
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    // Only Ok and Cancel, which pressOk and the reject calls below rely on.
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void tst_DialogImportExportServers::checkListShowsEveryServer_data()
{
    // One row per mode of init: true opens the list for an import, false for an export, and the
    // title and label follow.
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");

    QTest::newRow("import") << true << "Import Servers" << "Select Servers to import";
    QTest::newRow("export") << false << "Export Servers" << "Select Servers to export";
}

void tst_DialogImportExportServers::checkListShowsEveryServer()
{
    QFETCH(bool, import);
    QFETCH(QString, title);
    QFETCH(QString, label);

    // First and second share id 1, so the list must not merge servers by id; third has no login or
    // password.
    std::unique_ptr<NntpServer> first(newServer(1, "news.a.example", 119, 4, "ann", "pw-a", "A"));
    std::unique_ptr<NntpServer> second(newServer(1, "news.b.example", 563, 20, "bob", "pw-b", "B"));
    std::unique_ptr<NntpServer> third(newServer(2, "news.c.example", 443, 1, "", "", "C"));
    DialogImportExportServers dialog;
    // The dialog does not take ownership here: the unique pointers delete the servers when the
    // test ends.
    dialog.init({first.get(), second.get(), third.get()}, import);

    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelSelectServers"))->text(), label);
    QListWidget *list = checkListOf(&dialog);
    QCOMPARE(list->count(), 3);
    for (int row = 0; row < 3; ++row) {
        QListWidgetItem *item = list->item(row);
        // Each row shows the server's nickname, so row 0 reads A, row 1 B and row 2 C.
        QCOMPARE(item->text(), QString(QChar('A' + row)));
        QVERIFY(item->flags() & Qt::ItemIsUserCheckable);
        // Every server is offered ticked when none of them is already configured.
        QCOMPARE(item->checkState(), Qt::Checked);
        QVERIFY(!item->icon().isNull());
    }
    // checkedServers returns the servers themselves, in row order, not copies.
    QCOMPARE(dialog.checkedServers(), (QList<NntpServer *>{first.get(), second.get(), third.get()}));
    // Row 1 is made current and row 2 unticked so the saved picture shows a filled group box and
    // both tick states.
    list->setCurrentRow(1);
    list->item(2)->setCheckState(Qt::Unchecked);
    WidgetPicture::save(&dialog, import ? QStringLiteral("DialogImportExportServers")
                                        : QStringLiteral("DialogImportExportServers_export"));
    // Unticking only the middle row must drop just that server and keep the order of the other
    // two.
    list->item(2)->setCheckState(Qt::Checked);
    list->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(dialog.checkedServers(), (QList<NntpServer *>{first.get(), third.get()}));
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(2)->setCheckState(Qt::Unchecked);
    // With every row unticked the list of checked servers is empty, the case the flows answer with
    // a box.
    QVERIFY(dialog.checkedServers().isEmpty());
}

void tst_DialogImportExportServers::currentRowFillsTheFields()
{
    // Two servers share an id: each row stands for its own server.
    std::unique_ptr<NntpServer> first(newServer(0, "news.a.example", 119, 4, "ann", "secret-a", "A"));
    // Same id 0 as the first server; the fields must still follow the row, not a lookup by id.
    std::unique_ptr<NntpServer> second(newServer(0, "news.b.example", 563, 20, "bob", "secret-b", "B"));
    DialogImportExportServers dialog;
    dialog.init({first.get(), second.get()}, true);
    dialog.show();

    // Changing the current row refills the address, port, number of connections and login from
    // that row's server.
    checkListOf(&dialog)->setCurrentRow(1);
    QCOMPARE(fieldText(&dialog, "lineEditServerAddress"), QStringLiteral("news.b.example"));
    QCOMPARE(fieldText(&dialog, "lineEditServerPort"), QStringLiteral("563"));
    QCOMPARE(fieldText(&dialog, "lineEditServerNbConnections"), QStringLiteral("20"));
    QCOMPARE(fieldText(&dialog, "lineEditServerLogin"), QStringLiteral("bob"));
    checkListOf(&dialog)->setCurrentRow(0);
    QCOMPARE(fieldText(&dialog, "lineEditServerAddress"), QStringLiteral("news.a.example"));
    QCOMPARE(fieldText(&dialog, "lineEditServerLogin"), QStringLiteral("ann"));

    // No current row: the fields keep their texts. The password is shown nowhere.
    checkListOf(&dialog)->clearSelection();
    QCOMPARE(fieldText(&dialog, "lineEditServerAddress"), QStringLiteral("news.a.example"));
    // The password is never copied into any line edit of the dialog, whichever row was current.
    for (const QLineEdit *field : dialog.findChildren<QLineEdit *>())
        QVERIFY(!field->text().contains(QLatin1String("secret")));
}

QStringList tst_DialogImportExportServers::runImport(const QString &file,
                                                     const std::function<void(QWidget *)> &checkList,
                                                     bool accepted)
{
    // Three answers in this order: the chosen file, the caller's check-list callback, and the
    // closing box; a file that fails to read leaves the later answers unused.
    answerer->chooseFileNext(file);
    answerer->handleNext(checkList);
    answerer->acceptNext();
    QStringList received;
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &servers) {
        ++handOvers;
        // Each server is described and guarded while the callback runs; by the time runImport
        // returns, the import has deleted them.
        received = describe(servers);
        for (NntpServer *server : servers)
            handedOver << server;
        // The callback's return value is what the import takes as the servers having been added,
        // success box on true and error box on false.
        return accepted;
    });
    return received;
}

void tst_DialogImportExportServers::importCancelledAtTheFileChooser()
{
    // No file is queued: the only answer checks the chooser's title, filters and open mode, then
    // cancels it.
    answerer->handleNext([](QWidget *chooser) {
        auto *fileDialog = qobject_cast<QFileDialog *>(chooser);
        QVERIFY(fileDialog);
        QCOMPARE(fileDialog->windowTitle(), QStringLiteral("Open a Tessaquill+ Servers file"));
        QCOMPARE(fileDialog->nameFilters(),
                 (QStringList{"Tessaquill+ Servers (*.tvp)", "Tessaquill 0.8.x Servers (*.tvs)"}));
        QCOMPARE(fileDialog->acceptMode(), QFileDialog::AcceptOpen);
        fileDialog->reject();
    });
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &) {
        ++handOvers;
        return true;
    });
    // Cancelling the chooser ends the flow: exactly one window was answered and nothing was handed
    // over.
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(handOvers, 0);
}

void tst_DialogImportExportServers::unreadableFileNamesItsFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // The error text names the older format only for a .tvs file; any other suffix, or none, is
    // read as the current format.
    const QString older = "An error occured while importing the Tessaquill 0.8.x Servers file";
    const QString current = "An error occured while importing the Tessaquill+ Servers file";
    // Three letter cases of the same suffix, so the suffix test must ignore case.
    QTest::newRow("tvs in capitals") << "servers.TVS" << older;
    QTest::newRow("tvs in mixed case") << "servers.Tvs" << older;
    QTest::newRow("tvs") << "servers.tvs" << older;
    QTest::newRow("tvp") << "servers.tvp" << current;
    QTest::newRow("other suffix") << "servers.xml" << current;
    QTest::newRow("no suffix") << "servers" << current;
}

void tst_DialogImportExportServers::unreadableFileNamesItsFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    const QString path = dir->filePath(name);
    // The same unreadable content is copied under each name, so only the name decides the message.
    QVERIFY(QFile::copy(serversFixture(QStringLiteral("not-xml.tvp")), path));
    answerer->chooseFileNext(path);
    QWidget *boxParent = nullptr;
    answerer->handleNext([&boxParent](QWidget *box) {
        boxParent = box->parentWidget();
        // Answers the error box with Ok after noting its parent, which must be the settings
        // dialog.
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &) {
        ++handOvers;
        return true;
    });

    // Only the chooser and the error box: an unreadable file never reaches the check list.
    QCOMPARE(answerer->answeredCount(), 2); // no check list
    const ModalAnswerer::Seen &box = answerer->seen().at(1);
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    // Then why: this file is no XML at all.
    QCOMPARE(box.text, message + QStringLiteral("\nIt is not a servers file: Start tag expected. (line 1, column 1)."));
    QCOMPARE(boxParent, settings);
    QCOMPARE(handOvers, 0);
}

void tst_DialogImportExportServers::importHandsTheTickedServersOver()
{
    // Three servers without ids: the rows ticked decide, and each row shows its own server.
    QString shownAddress;
    QWidget *checkListParent = nullptr;
    Qt::WindowType checkListType = Qt::Widget;
    // The fixture holds three servers with nicknames a, b and c and no ids; their descriptions
    // show id 0.
    const QStringList received = runImport(
        serversFixture(QStringLiteral("no-ids.tvp")),
        [&](QWidget *checkList) {
            checkListParent = checkList->parentWidget();
            checkListType = checkList->windowType();
            QCOMPARE(checkList->windowTitle(), QStringLiteral("Import Servers"));
            // Row 2 is made current before anything is unticked, so the shown address proves the
            // fields follow the row.
            checkListOf(checkList)->setCurrentRow(2);
            shownAddress = fieldText(checkList, "lineEditServerAddress");
            // Unticking row 0 leaves b and c, handed over in row order.
            untickAndAccept({0})(checkList);
        });

    QCOMPARE(answerer->answeredCount(), 3);
    // Each description reads id|address|port|connections|login|password|nickname|plain or ssl, so
    // these two servers have no login or password and no TLS.
    QCOMPARE(received, (QStringList{"0|b.example|119|1|||b|plain", "0|c.example|119|1|||c|plain"}));
    // All ticked servers come in one hand-over, not one call per server.
    QCOMPARE(handOvers, 1);
    QCOMPARE(shownAddress, QStringLiteral("c.example"));
    QCOMPARE(checkListParent, settings);
    // The check list opens as a sheet over the settings dialog.
    QCOMPARE(checkListType, Qt::Sheet);
    const ModalAnswerer::Seen &box = answerer->seen().at(2);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    QCOMPARE(box.text, QStringLiteral("Servers successfully imported."));
    // The records read are gone once the import is over: the main window made its copies.
    for (const QPointer<NntpServer> &server : qAsConst(handedOver))
        QVERIFY(server.isNull());
}

void tst_DialogImportExportServers::importedTrustIsShownAndKeptOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("imported as it came") << false;
    QTest::newRow("its trust kept") << true;
}

// A servers file whose second server trusts a certificate by its fingerprint: the check list marks
// that row, and shows the whole fingerprint as its detail. Ticked as it came, the server is
// imported without that trust (its certificate is asked about at its first connection); the trust
// is kept only where the user says so.
void tst_DialogImportExportServers::importedTrustIsShownAndKeptOnlyWhenAccepted()
{
    QFETCH(bool, kept);
    // A fixed digest of 32 bytes, written into the file as its fingerprint text and compared
    // against what the import hands over.
    const QByteArray sha256 = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    const QString file = dir->filePath(QStringLiteral("trust.tvp"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The first server has no trust element; the second is a TLS server on port 563 that
        // trusts the digest above.
        out.write("<?xml version=\"1.0\"?>\n<Servers>\n"
                  "<Server><ServerAddress>plain.example</ServerAddress><Nickname>plain</Nickname></Server>\n"
                  "<Server><ServerAddress>tls.example</ServerAddress><ServerPort>563</ServerPort><Nickname>tls</Nickname>"
                  "<IsSsl>1</IsSsl><TrustedCertificateSha256>"
                  + CertificateFingerprint::text(sha256).toLatin1() + "</TrustedCertificateSha256></Server>\n</Servers>\n");
    }
    QStringList rowMarks;
    QString shownFingerprint;
    bool offeredUnticked = false;
    bool offeredOnlyForTheTrust = false;
    answerer->chooseFileNext(file);
    // Whatever the list shows, it is answered (checked once it is closed).
    answerer->handleNext([&](QWidget *checkList) {
        QListWidget *list = checkListOf(checkList);
        for (int row = 0; row < list->count(); ++row)
            rowMarks << list->item(row)->toolTip();
        list->setCurrentRow(1);
        auto *keep = checkList->findChild<QCheckBox *>(QStringLiteral("checkBoxKeepTrust"));
        auto *value = checkList->findChild<QLabel *>(QStringLiteral("labelTrustedCertificateValue"));
        if (keep && value) {
            // On the trusting row the keep box must be shown, usable and unticked, so trust is
            // dropped unless the user asks for it.
            offeredUnticked = keep->isVisibleTo(checkList) && keep->isEnabled() && !keep->isChecked();
            shownFingerprint = value->text();
            // Delivers the pending layout requests so the group box has grown to its fingerprint
            // before the picture is taken.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            WidgetPicture::save(checkList, QStringLiteral("DialogImportExportServers_importedTrust"));
            if (kept)
                keep->setChecked(true);
            // Moving back to the server without trust must disable and untick the keep box, so the
            // choice belongs to the row it was made on.
            list->setCurrentRow(0);
            offeredOnlyForTheTrust = !keep->isEnabled() && !keep->isChecked();
        }
        pressOk(checkList);
    });
    answerer->acceptNext();
    QList<QByteArray> trusts;
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &servers) {
        // Collects each handed-over server's trusted digest, an empty byte array where no trust is
        // kept.
        for (const NntpServer *server : servers)
            trusts << server->baTrustedCertificateSha256;
        return true;
    });
    // The first server never had trust; the second keeps the digest only when the box was ticked.
    QCOMPARE(trusts, (QList<QByteArray>{QByteArray(), kept ? sha256 : QByteArray()}));
    QVERIFY(offeredUnticked);
    QVERIFY(offeredOnlyForTheTrust);
    QCOMPARE(rowMarks.size(), 2);
    QVERIFY(rowMarks.at(0).isEmpty());
    // The tool tip holds the shortened fingerprint that text gives for a length of 8.
    QVERIFY2(rowMarks.at(1).contains(CertificateFingerprint::text(sha256, 8)), qPrintable(rowMarks.at(1)));
    // The label may wrap and space the fingerprint for reading; with whitespace removed it must
    // equal the whole fingerprint.
    QCOMPARE(shownFingerprint.simplified().remove(QLatin1Char(' ')), CertificateFingerprint::text(sha256));
}

void tst_DialogImportExportServers::serverAlreadyPresentIsOfferedUnticked_data()
{
    QTest::addColumn<bool>("tickedByTheUser");
    QTest::newRow("left as offered") << false;
    QTest::newRow("ticked by the user") << true;
}

// The configured servers hold one of the file's servers (the same nickname, its address in
// another letter case), and two that share only a nickname or only an address with the file's.
// The check list offers the first unticked and says why, in its tool tip and below the list
// while its row is current; the others are ticked as usual. A server the user ticks anyway
// comes in as a second one.
void tst_DialogImportExportServers::serverAlreadyPresentIsOfferedUnticked()
{
    QFETCH(bool, tickedByTheUser);
    // The first matches the file's b by nickname and by address in another case; the second shares
    // only the nickname c, the third only the address a.example, so only b counts as present.
    configuredServers() << newServer(1, "B.Example", 119, 2, "", "", "b")
                        << newServer(2, "other.example", 119, 2, "", "", "c")
                        << newServer(3, "a.example", 119, 2, "", "", "another a");
    const QString said = QStringLiteral("A server of this nickname and address is in the list of servers already: "
                                        "importing it adds a second one.");
    QList<Qt::CheckState> offered;
    QStringList tips;
    QStringList details;
    const QStringList received =
        runImport(serversFixture(QStringLiteral("no-ids.tvp")), [&](QWidget *checkList) {
            QListWidget *list = checkListOf(checkList);
            auto *note = checkList->findChild<QLabel *>(QStringLiteral("labelAlreadyPresent"));
            // Makes each row current in turn, recording its offered tick, its tool tip and the
            // note below the list while that row is current.
            for (int row = 0; row < list->count(); ++row) {
                offered << list->item(row)->checkState();
                tips << list->item(row)->toolTip();
                list->setCurrentRow(row);
                // The note counts only while it is visible within the check list; an absent or
                // hidden note is recorded as an empty string.
                details << (note && note->isVisibleTo(checkList) ? note->text() : QString());
                // The picture is taken on row 1, the already-present server, with its note shown.
                if (row == 1) {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    WidgetPicture::save(checkList, QStringLiteral("DialogImportExportServers_alreadyPresent"));
                }
            }
            if (tickedByTheUser)
                list->item(1)->setCheckState(Qt::Checked);
            pressOk(checkList);
        });
    // Only b is offered unticked; a and c match a configured server on one of the two fields,
    // which is not enough.
    QCOMPARE(offered, (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
    // The tool tip and the note give the same sentence, and only for the already-present row.
    QCOMPARE(tips, (QStringList{QString(), said, QString()}));
    QCOMPARE(details, (QStringList{QString(), said, QString()}));
    // Ticked by the user, b comes in between a and c in row order; left as offered, only a and c
    // are handed over.
    if (tickedByTheUser)
        QCOMPARE(received, (QStringList{"0|a.example|119|1|||a|plain", "0|b.example|119|1|||b|plain",
                                        "0|c.example|119|1|||c|plain"}));
    else
        QCOMPARE(received, (QStringList{"0|a.example|119|1|||a|plain", "0|c.example|119|1|||c|plain"}));
}

void tst_DialogImportExportServers::importWithNothingTicked()
{
    // Unticking all three rows and pressing Ok must end with a box, not an empty hand-over.
    runImport(serversFixture(QStringLiteral("no-ids.tvp")), untickAndAccept({0, 1, 2}));
    QCOMPARE(answerer->answeredCount(), 3);
    QCOMPARE(handOvers, 0);
    // The third window is an information box asking for at least one server; the callback was
    // never called.
    QCOMPARE(answerer->seen().at(2).icon, QMessageBox::Information);
    QCOMPARE(answerer->seen().at(2).text,
             QStringLiteral("You must select at least one server to import."));
}

void tst_DialogImportExportServers::importCancelledAtTheCheckList()
{
    QList<QPointer<NntpServer>> read;
    answerer->chooseFileNext(serversFixture(QStringLiteral("no-ids.tvp")));
    // Takes guarded pointers to the servers the list holds before cancelling, to see afterwards
    // whether they were deleted.
    answerer->handleNext([&read](QWidget *checkList) {
        for (NntpServer *server :
             qobject_cast<DialogImportExportServers *>(checkList)->checkedServers())
            read << server;
        qobject_cast<QDialog *>(checkList)->reject();
    });
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &) {
        ++handOvers;
        return true;
    });
    // Only the chooser and the check list: cancelling the list shows no further box.
    QCOMPARE(answerer->answeredCount(), 2);
    QCOMPARE(handOvers, 0);
    QCOMPARE(read.size(), 3);
    // Cancelled at the check list, the import still deletes every server it read from the file.
    for (const QPointer<NntpServer> &server : qAsConst(read))
        QVERIFY(server.isNull());
}

void tst_DialogImportExportServers::importNotTakenIsNoSuccess()
{
    // Nothing is unticked, so all servers are handed over, but the callback reports them as not
    // added.
    runImport(serversFixture(QStringLiteral("no-ids.tvp")), untickAndAccept({}), false);
    QCOMPARE(answerer->answeredCount(), 3);
    QCOMPARE(handOvers, 1);
    // A refused hand-over gets a critical box instead of the success message.
    QCOMPARE(answerer->seen().at(2).icon, QMessageBox::Critical);
    QCOMPARE(answerer->seen().at(2).text, QStringLiteral("The servers could not be added."));
}

void tst_DialogImportExportServers::olderFileWithoutConverterKeepsServersWithoutPassword()
{
    // No converter is shipped: the program's folder has none, so only the server without a
    // password can be imported from an older file.
    int rows = -1;
    const QStringList received = runImport(
        serversFixture(QStringLiteral("older.tvs")),
        [&rows](QWidget *checkList) {
            rows = checkListOf(checkList)->count();
            pressOk(checkList);
        });
    QCOMPARE(answerer->answeredCount(), 3);
    // Only one server of the older file reaches the check list, the one without a password.
    QCOMPARE(rows, 1);
    // That server keeps its id 2, its port, its eight connections and its TLS flag from the older
    // file.
    QCOMPARE(received, QStringList{"2|news.second.example|563|8|||no password|ssl"});
}

// What the server editor would refuse cannot come in through a file either (a server of 5000
// connections would start 5000 threads, and be dropped at the next start): each such server is
// named with the bound it breaks, and the others are imported.
void tst_DialogImportExportServers::importLeavesOutServersBeyondTheEditorsBounds()
{
    // The longest value each text field accepts; server 11 uses it for address, login and
    // password, together with the top port and connection count, to show the bounds themselves are
    // allowed.
    const QString longest(512, QLatin1Char('x'));
    // Servers 2 to 10 and 12 each break one bound, and server 1 and server 11 keep them all;
    // written with saveServersFile and deleted at once, so only the file carries them.
    QList<NntpServer *> written{
        newServer(1, "news.ok.example", 119, 4, "", "", "ok"),
        newServer(2, "news.far.example", 70000, 4, "", "", "far port"),
        newServer(3, "news.zero.example", 0, 4, "", "", "no port"),
        newServer(4, "news.many.example", 119, 5000, "", "", "many"),
        newServer(5, "news.none.example", 119, 0, "", "", "none"),
        newServer(6, "news.login.example", 119, 4, QString(513, QLatin1Char('l')), "pw", "long login"),
        newServer(7, "news.password.example", 119, 4, "user", QString(513, QLatin1Char('p')), "long password"),
        newServer(8, "news.nonick.example", 119, 4, "", "", ""),
        newServer(9, "", 119, 4, "", "", ""),
        newServer(10, "news.nick.example", 119, 4, "", "", QString(257, QLatin1Char('n'))),
        newServer(11, longest, 65535, 100, longest, longest, QString(256, QLatin1Char('e'))),
        newServer(12, "news.huge.example", 119, -1, "", "", "huge")}; // written as 4294967295
    const QString path = dir->filePath(QStringLiteral("bounds.tvp"));
    // Writing does not check the bounds, so a file of servers the editor would refuse can be built
    // for the import to meet.
    QCOMPARE(DialogImportExportServers::saveServersFile(path, written), DialogImportExportServers::Saved);
    qDeleteAll(written);

    int rows = -1;
    // The warning box, the check list and the success box are answered in turn.
    const QStringList received = runImportPastTheLeftOut(path, rows);

    // Four windows: the chooser, the warning that lists the servers left out, the check list and
    // the success box.
    QCOMPARE(answerer->answeredCount(), 4);
    const ModalAnswerer::Seen &box = answerer->seen().at(1);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    // Each server is named by nickname, or by address without one, or by its place in the file
    // without either, followed by the bound it breaks, in file order.
    QCOMPARE(box.text, QStringLiteral("These servers are not imported:\n"
                                      "far port: port 70000 is not between 1 and 65535\n"
                                      "no port: port 0 is not between 1 and 65535\n"
                                      "many: number of connections 5000 is not between 1 and 100\n"
                                      "none: number of connections 0 is not between 1 and 100\n"
                                      "long login: login longer than 512 characters\n"
                                      "long password: password longer than 512 characters\n"
                                      "news.nonick.example: no nickname\n"
                                      "server 9 of the file: no server address\n")
                           + QString(60, QLatin1Char('n')) + QChar(0x2026)
                           + QStringLiteral(": nickname longer than 256 characters\n"
                                            "huge: number of connections 4294967295 is not between 1 and 100"));
    // Only the two servers within the bounds, 1 and 11, reach the check list.
    QCOMPARE(rows, 2);
    // Server 11 arrives whole, its 512-character fields and 256-character nickname intact.
    QCOMPARE(received, (QStringList{"1|news.ok.example|119|4|||ok|plain",
                                    QStringLiteral("11|%1|65535|100|%1|%1|%2|plain").arg(longest, QString(256, QLatin1Char('e')))}));
    QCOMPARE(answerer->seen().at(3).text, QStringLiteral("Servers successfully imported."));
}

void tst_DialogImportExportServers::importOfNothingButServersBeyondTheBounds()
{
    // The file's only server breaks the port bound, so nothing is left for the check list.
    QList<NntpServer *> written{newServer(1, "news.far.example", 70000, 4, "", "", "far port")};
    const QString path = dir->filePath(QStringLiteral("far.tvp"));
    QCOMPARE(DialogImportExportServers::saveServersFile(path, written), DialogImportExportServers::Saved);
    qDeleteAll(written);
    answerer->chooseFileNext(path);
    // Ok on the warning; no answers follow, since the flow must stop there.
    answerer->pressNext(QMessageBox::Ok);
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &) {
        ++handOvers;
        return true;
    });
    // Only the chooser and the warning: with every server left out the check list never opens and
    // no success box follows.
    QCOMPARE(answerer->answeredCount(), 2); // no check list
    QCOMPARE(answerer->seen().at(1).text,
             QStringLiteral("These servers are not imported:\nfar port: port 70000 is not between 1 and 65535"));
    QCOMPARE(handOvers, 0);
}

void tst_DialogImportExportServers::boxOfServersLeftOutIsBounded_data()
{
    // 11 left out gives one unnamed server past the ten that are named; MaxServersInFile - 1 left
    // out plus the one good server fills a file to the most it may hold.
    QTest::addColumn<int>("leftOut");
    QTest::newRow("one more than are named") << 11;
    QTest::newRow("as many as are taken from one file") << DialogImportExportServers::MaxServersInFile - 1;
}

// A servers file of countless servers that break the bounds: the box names the first ten, says
// how many more there are, and stays a box a person can read, whatever the file holds.
void tst_DialogImportExportServers::boxOfServersLeftOutIsBounded()
{
    QFETCH(int, leftOut);
    const QString path = dir->filePath(QStringLiteral("hostile.tvp"));
    // Writes leftOut servers that all break the connection bound, followed by one server within
    // the bounds.
    QVERIFY(writeServersBeyondTheBounds(path, leftOut));

    int rows = -1;
    const QStringList received = runImportPastTheLeftOut(path, rows);

    QCOMPARE(answerer->answeredCount(), 4);
    const QString text = answerer->seen().at(1).text;
    QStringList expected{QStringLiteral("These servers are not imported:")};
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("n%1: number of connections 4294967295 is not between 1 and 100").arg(i);
    // For 11 left out this reads and 1 more; for MaxServersInFile - 1 it reads and
    // MaxServersInFile - 11 more.
    expected << QStringLiteral("and %1 more").arg(leftOut - 10);
    // Splitting on newlines checks the whole box line by line: the heading, ten named servers and
    // one count line, never more.
    QCOMPARE(text.split(QLatin1Char('\n')), expected);
    // The text stays under a thousand characters whatever leftOut is, since only ten servers are
    // ever named.
    QVERIFY2(text.size() < 1000, qPrintable(QString::number(text.size())));
    QCOMPARE(rows, 1);
    // The good server at the end of the file still comes in on its own.
    QCOMPARE(received, QStringList{"0|news.ok.example|119|4|||ok|plain"});
}

void tst_DialogImportExportServers::fileOfMoreServersThanTakenIsRefused_data()
{
    QTest::addColumn<int>("beyondTheBounds");
    QTest::addColumn<QString>("why");
    // MaxServersInFile servers beyond the bounds plus the good one make a file one server over the
    // count an import takes.
    QTest::newRow("one more than are taken")
        << int(DialogImportExportServers::MaxServersInFile)
        << "The file holds more than 1000 servers; the program imports at most 1000 from one file.";
    // Some 37 MB: refused for its size before its servers are counted.
    QTest::newRow("a hostile file of 200,000") << 200000
                                               << "The file is larger than 16 MiB, more than any servers file takes.";
}

// The file is refused whole, with why, before any of its servers is checked or listed.
void tst_DialogImportExportServers::fileOfMoreServersThanTakenIsRefused()
{
    QFETCH(int, beyondTheBounds);
    QFETCH(QString, why);
    const QString path = dir->filePath(QStringLiteral("hostile.tvp"));
    // The same kind of file as the left-out test, only with more servers than one import takes.
    QVERIFY(writeServersBeyondTheBounds(path, beyondTheBounds));
    answerer->chooseFileNext(path);
    // Ok on the error box; it is the last window of this flow.
    answerer->pressNext(QMessageBox::Ok);
    ServersImportExport::importServers(settings, [&](const QList<NntpServer *> &) {
        ++handOvers;
        return true;
    });

    // Only the chooser and the error: refused whole, the file shows no box of servers left out and
    // no check list.
    QCOMPARE(answerer->answeredCount(), 2); // no box of servers left out, no check list
    const ModalAnswerer::Seen &box = answerer->seen().at(1);
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The error names the current format, as the .tvp name calls for, and gives why after a
    // newline.
    QCOMPARE(box.text, QStringLiteral("An error occured while importing the Tessaquill+ Servers file\n") + why);
    QCOMPARE(handOvers, 0);
}

void tst_DialogImportExportServers::exportCancelledAtTheFileChooser()
{
    // One configured server, so the export would have something to offer if the chooser were not
    // cancelled.
    configuredServers() << newServer(1, "h", 119, 1, "", "", "n");
    answerer->handleNext([](QWidget *chooser) {
        auto *fileDialog = qobject_cast<QFileDialog *>(chooser);
        QVERIFY(fileDialog);
        QCOMPARE(fileDialog->windowTitle(),
                 QStringLiteral("Choose a Tessaquill+ file to export Servers"));
        // Export offers only the current format, and the chooser saves instead of opening.
        QCOMPARE(fileDialog->nameFilters(), QStringList{"Tessaquill+ Servers (*.tvp)"});
        QCOMPARE(fileDialog->acceptMode(), QFileDialog::AcceptSave);
        fileDialog->reject();
    });
    ServersImportExport::exportServers(settings);
    QCOMPARE(answerer->answeredCount(), 1);
    // Cancelled at the chooser, the export writes nothing into the directory.
    QVERIFY(QDir(dir->path()).isEmpty());
}

void tst_DialogImportExportServers::exportWritesTheTickedServers()
{
    // The first password holds XML special characters and the third is a single space, so the file
    // must keep both as they were.
    configuredServers() << newServer(1, "news.a.example", 119, 4, "ann", "a&b <c>", "A")
                        << newServer(2, "news.b.example", 563, 20, "bob", "pw", "B")
                        << newServer(3, "news.c.example", 443, 1, "", " ", "C");
    // Snapshot of the configured servers, to show the export leaves them untouched.
    const QStringList before = describe(configuredServers());
    answerer->chooseFileNext(dir->filePath(QStringLiteral("my servers")));
    answerer->handleNext([](QWidget *checkList) {
        QCOMPARE(checkList->windowTitle(), QStringLiteral("Export Servers"));
        // Unticking row 1 leaves servers 1 and 3 to write.
        untickAndAccept({1})(checkList);
    });
    answerer->acceptNext();
    ServersImportExport::exportServers(settings);

    // A name without suffix gets ".tvp", as the chooser's filter says.
    const QString written = dir->filePath(QStringLiteral("my servers.tvp"));
    QCOMPARE(answerer->answeredCount(), 3);
    QCOMPARE(answerer->seen().at(2).icon, QMessageBox::Information);
    QCOMPARE(answerer->seen().at(2).text, QStringLiteral("Servers successfully exported to ") + written);
    // Read back with the dialog's own reader, which returns servers the test must delete.
    QList<NntpServer *> read = DialogImportExportServers::readServersFile(written);
    // The password a&b <c> and the single-space password survive the round trip unchanged.
    QCOMPARE(describe(read), (QStringList{"1|news.a.example|119|4|ann|a&b <c>|A|plain",
                                          "3|news.c.example|443|1|| |C|plain"}));
    qDeleteAll(read);
    QCOMPARE(describe(configuredServers()), before);
}

void tst_DialogImportExportServers::exportReplacesAnEarlierFile()
{
    configuredServers() << newServer(5, "news.e.example", 119, 2, "", "", "E");
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    // An earlier file of 4000 bytes, longer than the export, so leftover bytes would show if the
    // file were not replaced whole.
    earlier.write(QByteArray(4000, 'x'));
    earlier.close();

    answerer->chooseFileNext(path);
    // Then Yes on the chooser's question about replacing the file, the check list and the success
    // box, in that order.
    answerer->pressNext(QMessageBox::Yes); // the chooser asks before replacing a file
    answerer->acceptNext();
    answerer->acceptNext();
    ServersImportExport::exportServers(settings);

    // Four windows: the chooser, the replace question, the check list and the success box.
    QCOMPARE(answerer->answeredCount(), 4);
    QCOMPARE(answerer->seen().at(3).text, QStringLiteral("Servers successfully exported to ") + path);
    QList<NntpServer *> read = DialogImportExportServers::readServersFile(path);
    // Only the exported server is read back, nothing of the earlier content.
    QCOMPARE(describe(read), QStringList{"5|news.e.example|119|2|||E|plain"});
    qDeleteAll(read);
}

void tst_DialogImportExportServers::exportWithNothingToWrite_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<bool>("cancel");

    QTest::newRow("no server configured") << 0 << false;
    QTest::newRow("every row unticked") << 2 << false;
    QTest::newRow("check list cancelled") << 2 << true;
}

void tst_DialogImportExportServers::exportWithNothingToWrite()
{
    QFETCH(int, configured);
    QFETCH(bool, cancel);

    // configured servers with ids from 1, all on the same host; none when configured is 0.
    for (int id = 1; id <= configured; ++id)
        configuredServers() << newServer(id, "h", 119, 1, "", "", QString::number(id));
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    int rows = -1;
    answerer->chooseFileNext(path);
    answerer->handleNext([&](QWidget *checkList) {
        QListWidget *list = checkListOf(checkList);
        rows = list->count();
        // Cancelling returns before anything is unticked; the queued closing box then goes unused.
        if (cancel) {
            qobject_cast<QDialog *>(checkList)->reject();
            return;
        }
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(Qt::Unchecked);
        pressOk(checkList);
    });
    answerer->acceptNext();
    ServersImportExport::exportServers(settings);

    // The check list opens even with no server configured, and then shows no row.
    QCOMPARE(rows, configured);
    // In all three cases no file is created at the chosen path.
    QVERIFY(!QFileInfo::exists(path));
    if (cancel) {
        // Cancelled, the export shows nothing after the check list.
        QCOMPARE(answerer->answeredCount(), 2);
        return;
    }
    // Otherwise an information box asks for at least one server to export.
    QCOMPARE(answerer->answeredCount(), 3);
    QCOMPARE(answerer->seen().at(2).icon, QMessageBox::Information);
    QCOMPARE(answerer->seen().at(2).text,
             QStringLiteral("You must select at least one server to export."));
}

void tst_DialogImportExportServers::exportFailures_data()
{
    QTest::addColumn<QString>("target");
    // The first row chooses a path below a regular file, which cannot be created; the second
    // limits file size so the write fails partway.
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("message");

    QTest::newRow("below a regular file") << "file/servers.tvp" << false << "Failed to create file %1";
    QTest::newRow("disk full while writing") << "servers.tvp" << true << "Failed to write file %1";
}

void tst_DialogImportExportServers::exportFailures()
{
    QFETCH(QString, target);
    QFETCH(bool, diskFull);
    QFETCH(QString, message);

    // Thirty servers with login and password, so the file grows past the 300-byte limit of the
    // disk-full row.
    for (int id = 1; id <= 30; ++id)
        configuredServers() << newServer(id, "news.example.com", 119, 4, "login", "password",
                                         QStringLiteral("server %1").arg(id));
    // The regular file named file that the first row tries to use as a directory.
    QFile file(dir->filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = dir->filePath(target);
    answerer->chooseFileNext(path);
    // Accepts the check list with every server ticked, then the error box.
    answerer->acceptNext();
    answerer->acceptNext();
    {
        // The limit is held only around the export and released at the end of the scope, before
        // the checks below.
        std::unique_ptr<FileSizeLimit> limit;
        if (diskFull) {
            limit = std::make_unique<FileSizeLimit>(300);
            // The disk-full row is only meaningful if the limit took effect.
            QVERIFY(limit->active);
        }
        ServersImportExport::exportServers(settings);
    }

    // Three windows: the chooser, the check list and the error box, with no success box.
    QCOMPARE(answerer->answeredCount(), 3);
    QCOMPARE(answerer->seen().at(2).icon, QMessageBox::Critical);
    QCOMPARE(answerer->seen().at(2).title, QStringLiteral("Tessaquill+"));
    // The message names the path that failed, for creation and for writing alike.
    QCOMPARE(answerer->seen().at(2).text, message.arg(path));
    // In both cases nothing is left at the path, not even a partly written file.
    QVERIFY(!QFileInfo::exists(path));
}

// The file holds the passwords in clear: it is the user's alone, also when it replaces a file
// that every local user could read.
void tst_DialogImportExportServers::exportIsReadableByTheUserAlone_data()
{
    QTest::addColumn<bool>("replace");
    // One run writes a new file; the other replaces a file readable by group and others.
    QTest::newRow("new file") << false;
    QTest::newRow("replacing a file all can read") << true;
}

void tst_DialogImportExportServers::exportIsReadableByTheUserAlone()
{
    QFETCH(bool, replace);
    configuredServers() << newServer(1, "news.a.example", 119, 4, "ann", "secret", "A");
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    if (replace) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        // The earlier file is readable by group and others, so the export must narrow permissions
        // it inherits, not only set them on new files.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    }
    answerer->chooseFileNext(path);
    // Only an existing file makes the chooser ask before replacing it.
    if (replace)
        answerer->pressNext(QMessageBox::Yes);
    answerer->acceptNext();
    answerer->acceptNext();
    ServersImportExport::exportServers(settings);

    // The last window is the success box, however many came before it.
    QCOMPARE(answerer->seen().last().text, QStringLiteral("Servers successfully exported to ") + path);
    // Mask of the owner, group and other bits, so other flags that permissions may report do not
    // enter the comparison.
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // After masking, the owner alone may read and write the file, whether it was new or replaced.
    QCOMPARE(QFile::permissions(path) & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Builds the test's main function, which creates the application object the widgets need and runs
// every slot of the class.
QTEST_MAIN(tst_DialogImportExportServers)
#include "tst_DialogImportExportServers.moc"
