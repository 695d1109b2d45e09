/*
 * Tests the settings dialog's buttons for importing and exporting servers. Before each button is
 * clicked, a ModalAnswerer is loaded with answers for every modal window the click opens, in
 * order. init gives each test a fresh test home and a reset configuration, and cleanup deletes any
 * servers left in the configured list. Import is checked to reach the main window through its
 * slot, and export to write a file that reads back the same servers.
 */
#include "dialogs/DialogSettings.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "dialogs/DialogImportExportServers.h"
#include "model/NntpServer.h"

#include "DialogTestSupport.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "ServersTestSupport.h"

#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Stands in for the main window: the settings dialog hands it the imported servers, and it
// keeps copies of them, as the main window adds copies to the configured servers.
class StandInMainWindow : public QWidget
{
    Q_OBJECT

public:
    // Only the copies are owned here; the records received belong to the import and are watched
    // through QPointer instead.
    ~StandInMainWindow() override { qDeleteAll(copies); }
    QList<NntpServer *> copies;
    // QPointer turns null once a record is deleted, so a test can tell that the handed-over
    // records did not outlive the import.
    QList<QPointer<NntpServer>> received;

public slots:
    // Each record is copied at once, because the originals are deleted after this slot returns.
    void slotAddNewServerFromImport(QList<NntpServer *> servers)
    {
        for (NntpServer *server : servers) {
            received << server;
            auto *copy = new NntpServer;
            copy->copyRecordFieldsFrom(*server);
            copies << copy;
        }
    }
};

class tst_DialogSettingsServers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppResources::initialize();
        QApplication::setStyle(AppStyle::create());
    }

    void init()
    {
        home = std::make_unique<GuiTestHome>();
        QVERIFY(home->isValid());
        resetConfiguration();
        QVERIFY(dir.isValid());
    }

    void cleanup()
    {
        QList<NntpServer *> &configured =
            AppConfiguration::getInstance()->serversConfiguration.listServers;
        qDeleteAll(configured);
        configured.clear();
        detachLogFile();
        home.reset();
    }

    void importButtonHandsServersToTheMainWindow()
    {
        StandInMainWindow window;
        DialogSettings dialog(&window);
        // Answers go in the order the windows appear: the file chooser, the import check list,
        // then the result box.
        ModalAnswerer answerer;
        answerer.chooseFileNext(serversFixture(QStringLiteral("no-ids.tvp")));
        answerer.acceptNext(); // the check list, every row ticked
        QWidget *boxParent = nullptr;
        // The box's parent is recorded to show that the result message sits over the settings
        // dialog, not over the main window.
        answerer.handleNext([&boxParent](QWidget *box) {
            boxParent = box->parentWidget();
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("PushButtonImportServers"))->click();

        // Index 0 is the file chooser, so the check list is at 1 and the message box at 2.
        QCOMPARE(answerer.answeredCount(), 3);
        QCOMPARE(answerer.seen().at(1).className, QStringLiteral("DialogImportExportServers"));
        QCOMPARE(answerer.seen().at(2).text, QStringLiteral("Servers successfully imported."));
        QCOMPARE(boxParent, &dialog);
        QCOMPARE(describe(window.copies),
                 (QStringList{"0|a.example|119|1|||a|plain", "0|b.example|119|1|||b|plain",
                              "0|c.example|119|1|||c|plain"}));
        // The records handed over were the import's own, and are gone now.
        QCOMPARE(window.received.size(), 3);
        // A null pointer here means that record was deleted.
        for (const QPointer<NntpServer> &server : qAsConst(window.received))
            QVERIFY(server.isNull());
        // The settings dialog stores nothing itself.
        QVERIFY(AppConfiguration::getInstance()->serversConfiguration.listServers.isEmpty());
    }

    void importWithoutMainWindowIsNoSuccess()
    {
        // A plain QWidget lacks slotAddNewServerFromImport, so the handover fails and a critical
        // box follows the check list.
        QWidget window; // has no slot to take the servers
        DialogSettings dialog(&window);
        ModalAnswerer answerer;
        answerer.chooseFileNext(serversFixture(QStringLiteral("no-ids.tvp")));
        answerer.acceptNext();
        // This second accept answers the error box.
        answerer.acceptNext();
        dialog.findChild<QPushButton *>(QStringLiteral("PushButtonImportServers"))->click();
        QCOMPARE(answerer.answeredCount(), 3);
        QCOMPARE(answerer.seen().at(2).icon, QMessageBox::Critical);
        QCOMPARE(answerer.seen().at(2).text, QStringLiteral("The servers could not be added."));
    }

    void choosersStartInTheHomeFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("import") << "PushButtonImportServers";
        QTest::newRow("export") << "PushButtonExportServers";
    }

    // Not in the folder the program happened to be started from.
    void choosersStartInTheHomeFolder()
    {
        QFETCH(QString, button);
        // Switching to a fresh temporary folder keeps the current folder from matching the home
        // folder by chance.
        QTemporaryDir startedFrom;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(startedFrom.path()));
        StandInMainWindow window;
        DialogSettings dialog(&window);
        ModalAnswerer answerer;
        QString shown;
        answerer.handleNext([&shown](QWidget *chooser) {
            shown = qobject_cast<QFileDialog *>(chooser)->directory().absolutePath();
            // Rejecting cancels the chooser, so no further window opens and exactly one answer is
            // used.
            static_cast<QDialog *>(chooser)->reject();
        });
        dialog.findChild<QPushButton *>(button)->click();
        // The folder is restored before the checks, since a failed QCOMPARE returns at once.
        QDir::setCurrent(before);
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(shown, QDir::homePath());
    }

    void exportButtonWritesTheConfiguredServers()
    {
        // Both records are deleted again by cleanup; only the second passes true and is described
        // as ssl.
        AppConfiguration::getInstance()->serversConfiguration.listServers
            << newServer(1, "news.a.example", 119, 4, "ann", "pw a", "A")
            << newServer(2, "news.b.example", 563, 8, "bob", "pw&b", "B", true);
        StandInMainWindow window;
        DialogSettings dialog(&window);
        ModalAnswerer answerer;
        const QString path = dir.filePath(QStringLiteral("servers.tvp"));
        answerer.chooseFileNext(path);
        // The first accept confirms the window titled Export Servers; the second answers the
        // success box.
        answerer.acceptNext();
        answerer.acceptNext();
        dialog.findChild<QPushButton *>(QStringLiteral("PushButtonExportServers"))->click();

        QCOMPARE(answerer.answeredCount(), 3);
        QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Export Servers"));
        QCOMPARE(answerer.seen().at(2).text, QStringLiteral("Servers successfully exported to ") + path);
        // The records read back are new objects, deleted below once compared.
        QList<NntpServer *> read = DialogImportExportServers::readServersFile(path);
        QCOMPARE(describe(read), (QStringList{"1|news.a.example|119|4|ann|pw a|A|plain",
                                              "2|news.b.example|563|8|bob|pw&b|B|ssl"}));
        qDeleteAll(read);
        // Export hands nothing to the main window.
        QVERIFY(window.copies.isEmpty());
    }

private:
    // Held by pointer so that init can build a fresh home for each test and cleanup can drop it.
    std::unique_ptr<GuiTestHome> home;
    QTemporaryDir dir;
};

QTEST_MAIN(tst_DialogSettingsServers)
#include "tst_DialogSettingsServers.moc"
