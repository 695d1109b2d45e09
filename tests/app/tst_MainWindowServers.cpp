// The main window's server table, connections table, pause, bandwidth limit and statistics
// tick, on the real download manager with test news servers on 127.0.0.1.
#include "MainWindowTestAccess.h"
#include "TotalSpeedHold.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "config/AppConfiguration.h"
#include "dialogs/DialogServerManagement.h"
#include "dialogs/DialogWizard.h"
#include "widgets/AppTranslations.h"
#include "widgets/AppVersion.h"
#include "engine/DownloadNzbManager.h"
#include "engine/ThreadNntp.h"
#include "model/NntpServer.h"
#include "model/NzbFiles.h"
#include "model/NzbFile.h"
#include "model/NzbSegment.h"
#include "QsLog/Logger.h"

#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "NntpTestArticle.h"
#include "NntpTestServer.h"
#include "WidgetPicture.h"
#include "WindowTestFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

namespace {

NntpServer *makeServer(qint32 id, const QString &nickname, quint16 port, int connections, bool started = false)
{
    auto *server = new NntpServer;
    server->iId = id;
    server->strHost = QStringLiteral("127.0.0.1");
    server->strNickname = nickname;
    server->iPort = port;
    server->iConnectionCount = connections;
    server->bStarted = started;
    return server;
}

// Hands out the configuration's live server list by reference, so appending here before makeWindow
// decides which rows the window builds at construction.
QList<NntpServer *> &servers()
{
    return AppConfiguration::getInstance()->serversConfiguration.listServers;
}

// Creates the parent folders first, because the record and NZB paths used below may sit in folders
// that do not exist yet. The result is true only when the file opens and every byte is written; a
// short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty array both for a missing file and for an empty one, so callers cannot tell these
// two apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Joins the servers folder and the configuration's own file name for the id. Tests use it to read
// records, to check whether a record file exists, and to put a folder where a record should go.
QString recordPath(qint32 id)
{
    return AppConfiguration::getServersFolder() + QDir::separator() + ServersConfiguration::serverFileName(id);
}

// The server as its record file holds it; null when there is no readable record.
std::unique_ptr<NntpServer> storedServer(qint32 id)
{
    // readFile gives empty bytes for a missing file, and those reach the parser too. The
    // unique_ptr takes whatever pointer the parser returns, so every test that reads a record
    // frees it automatically.
    return std::unique_ptr<NntpServer>(ServersConfiguration::serverFromFileContent(readFile(recordPath(id))));
}

// Builds one NZB file entry named work.bin with count segments of the given byte size. Segment i
// gets the message id generated from size and seed firstSeed + i. For example, count 4 with seed
// 900 gives seeds 901 to 904, so the second segment (index 1) is generatedId(3000, 902), which the
// tests below rebuild as seed + 2.
QByteArray nzbOfGeneratedArticles(int count, qint64 size, quint32 firstSeed)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<nzb><file poster=\"p\" date=\"1\" subject=\"&quot;work.bin&quot; yEnc\">"
                     "<groups><group>alt.binaries.test</group></groups><segments>";
    // The numbering starts at 1 so that each segment's number and its seed offset are the same
    // value, which is what lets the tests rebuild the id of segment n as seed + n.
    for (int i = 1; i <= count; ++i)
        xml += "<segment bytes=\"" + QByteArray::number(size) + "\" number=\"" + QByteArray::number(i) + "\">"
               + NntpTestArticle::generatedId(size, firstSeed + quint32(i)).toUtf8() + "</segment>";
    xml += "</segments></file></nzb>\n";
    return xml;
}

} // namespace

// Each test builds its own home, servers and window in init and in the test body; cleanup takes
// them down, so no window or server list carries over from one test to the next.
class tst_MainWindowServers : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole process. The init and cleanup slots below run around every test
    // function, and around every data row of the tests that have a _data partner.
    void initTestCase();
    void init();
    void cleanup();

    void serverRowsAtConstruction_data();
    void serverRowsAtConstruction();
    void startAndStopFromTheRows();
    void stopAnswerFollowsTheServerNotTheRow();
    void importedServersStartStopped();
    void serverWithoutConnectionsStopsAtOnce();
    void stoppedServerKeepsItsWaitingArticles_data();
    void stoppedServerKeepsItsWaitingArticles();
    void nzbSaysItWaitsForAStoppedServer_data();
    void nzbSaysItWaitsForAStoppedServer();
    void passwordProtectedNzbKeepsItsKeyOnceARefusalGoes();
    void addModifyDeleteThroughTheDialogs();
    void newIdsSkipRecordFilesOnDisk();
    void failedSavesAreReported_data();
    void failedSavesAreReported();
    void refusals_data();
    void refusals();
    void refusedServerToolTipInGerman_data();
    void refusedServerToolTipInGerman();
    void wizardServer_data();
    void wizardServer();
    void nicknameFilledFromTheAddressIsFree_data();
    void nicknameFilledFromTheAddressIsFree();
    void startHintAfterTheWizard_data();
    void startHintAfterTheWizard();
    void startHintAfterTheWizardIsCancelled_data();
    void startHintAfterTheWizardIsCancelled();
    void startHintFollowsEveryRoad_data();
    void startHintFollowsEveryRoad();
    void connectionStatuses();
    void connectionRowKeepsTheLastError_data();
    void connectionRowKeepsTheLastError();
    void connectionSpeeds_data();
    void connectionSpeeds();
    void pauseAndResume();
    void timedPauseResumesByItself();
    void startingWhilePausedStartsPaused();
    void downloadsPausedByTheEngine();
    void bandwidthShares_data();
    void bandwidthShares();
    void limitHoldsDuringADownload_data();
    void limitHoldsDuringADownload();
    void statisticsTick();
    void remainingTimeTexts_data();
    void remainingTimeTexts();
    void picturesDuringADownload();

private:
    // Replaces any earlier window and keeps it in the window member, so cleanup can remove the
    // queued NZBs through it and then destroy it. Every test that needs rows calls this only after
    // filling servers().
    MainWindow &makeWindow();
    // Reaches the window's private form through MainWindowTestAccess. It dereferences window, so
    // it may only be called after makeWindow.
    Ui::MainWindow &ui() { return MainWindowTestAccess::ui(*window); }
    QPushButton *rowButton(int row);
    QString rowStatusImage(int row);
    void clickRow(int row);
    NzbFiles *queueNzb(const QByteArray &xml, const QString &name);
    void removeQueuedNzbs();

    // A fresh home per test. cleanup resets it last, after the window, because the cache, download
    // and destination folders set in init all lie inside it.
    std::unique_ptr<GuiTestHome> home;
    std::unique_ptr<MainWindow> window;
    // The NZBs a test added through the window. removeQueuedNzbs takes them out of the queue
    // before the window is destroyed.
    QList<NzbFiles *> queued;
};

void tst_MainWindowServers::initTestCase()
{
    // Application setup happens once per process, before any window is created.
    WindowTestFixture::setUpApplication();
}

void tst_MainWindowServers::init()
{
    // QVERIFY returns from init when the home is not valid; the test that follows then runs
    // without the settings below.
    home = std::make_unique<GuiTestHome>();
    QVERIFY(home->isValid());
    AppConfiguration *config = AppConfiguration::getInstance();
    // Deletes the server objects before clearing the list, because the list holds owning raw
    // pointers that makeServer allocated.
    qDeleteAll(servers());
    servers().clear();
    config->nzbConfiguration.listNzbFiles.clear();
    // The baseline every test starts from: automatic bandwidth detection with no speed limit,
    // automatic download of added NZBs, no history, no unrar or unsplit, every folder under the
    // test home, and no home page. The tests that need other values set them themselves, such as
    // bandwidthShares and startHintAfterTheWizardIsCancelled.
    config->autoDetectBandwidthLimit = true;
    config->autoSpeedLimit = 0;
    config->autoDownloadNzb = true;
    config->autoSaveHistoNzb = false;
    config->autoUnrar = false;
    config->autoUnsplit = false;
    config->cacheFolder = home->dataFolder() + QStringLiteral("/Cache");
    config->downloadFolder = home->dataFolder() + QStringLiteral("/Download");
    config->destinationFolder = home->dataFolder() + QStringLiteral("/Destination");
    config->webConfiguration.homePage.clear();
    config->webConfiguration.homePageLaunch = false;
}

void tst_MainWindowServers::cleanup()
{
    // The steps run in a set order. Connections are stopped and unpaused first, and the limit and
    // engine waits that a test may have set go back to their defaults. The queued NZBs are removed
    // while the window still exists, because removeNzbs is given the window pointer. Only then is
    // the window destroyed, and the home last of all.
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    manager->stopAllThreads();
    manager->pauseAllThreads(false);
    manager->setBandwidthLimit(0);
    manager->setEngineWaits(EngineWaits());
    removeQueuedNzbs();
    window.reset();
    // The total speed is cleared after the window has gone, so the next test's first statistics
    // tick starts from 0 KiB/s.
    manager->uiTotalSpeed = 0;
    home.reset();
}

MainWindow &tst_MainWindowServers::makeWindow()
{
    // The fixed size keeps the tables laid out the same way in every test and in every picture
    // taken.
    window = std::make_unique<MainWindow>();
    window->resize(1200, 760);
    return *window;
}

QPushButton *tst_MainWindowServers::rowButton(int row)
{
    // Column 3 holds a container widget with the start/stop button inside it. The result is null
    // when that cell has no widget, for example for a row that does not exist.
    QWidget *container = ui().tableWidgetServers->cellWidget(row, 3);
    return container ? container->findChild<QPushButton *>() : nullptr;
}

// Which of the two status images the row shows.
QString tst_MainWindowServers::rowStatusImage(int row)
{
    // Column 0 holds a label with a pixmap. An empty string means there is no label or no image at
    // all.
    auto *label = qobject_cast<QLabel *>(ui().tableWidgetServers->cellWidget(row, 0));
    if (!label || label->pixmap(Qt::ReturnByValue).isNull())
        return QString();
    // The shown image is compared pixel by pixel with each resource image in turn. An image that
    // matches neither gives "other", so a wrong image fails the comparison instead of matching by
    // chance.
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    for (const QString &name : {QStringLiteral("server_started"), QStringLiteral("server_stop")}) {
        if (QPixmap(QStringLiteral(":/images/%1.png").arg(name)).toImage() == shown)
            return name;
    }
    return QStringLiteral("other");
}

void tst_MainWindowServers::clickRow(int row)
{
    // The button must exist and be enabled. While a stop waits for the manager's answer the button
    // is disabled, so clicking then fails the check here instead of sending a second request.
    QPushButton *button = rowButton(row);
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    button->click();
}

NzbFiles *tst_MainWindowServers::queueNzb(const QByteArray &xml, const QString &name)
{
    // The NZB file is written into the home and added through the window, the way the user would
    // add it.
    const QString path = home->path() + QStringLiteral("/") + name + QStringLiteral(".nzb");
    if (!writeFile(path, xml))
        return nullptr;
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    const int before = manager->listNzbFiles.size();
    window->addNzbFile(path, name, QString());
    // Null unless the manager's list grew by exactly one, so an add that was refused or that added
    // nothing fails the caller's QVERIFY.
    if (manager->listNzbFiles.size() != before + 1)
        return nullptr;
    // The NZB is recorded for cleanup only once it is known to be in the manager's list.
    queued.append(manager->listNzbFiles.last());
    return queued.last();
}

void tst_MainWindowServers::removeQueuedNzbs()
{
    // The window pointer is passed along, so this must run before window.reset() in cleanup.
    WindowTestFixture::removeNzbs(window.get(), queued);
    queued.clear();
}

// Rows of the configured servers as saved: state, nickname with its id, counter, button; the
// start hint only while servers exist and none is started.
void tst_MainWindowServers::serverRowsAtConstruction_data()
{
    // One flag per server, in row order, and whether the start hint is expected: no servers means
    // no hint, servers with none started means the hint, and any started server hides it.
    QTest::addColumn<QList<bool>>("started");
    QTest::addColumn<bool>("hint");
    QTest::newRow("no server") << QList<bool>() << false;
    QTest::newRow("none started") << QList<bool>{false, false} << true;
    QTest::newRow("one started") << QList<bool>{false, true} << false;
}

void tst_MainWindowServers::serverRowsAtConstruction()
{
    QFETCH(QList<bool>, started);
    QFETCH(bool, hint);
    for (int i = 0; i < started.size(); ++i) {
        // Ids start at 5 so that the check on the UserRole data tells the stored id apart from the
        // row number. Row i downloaded i × 3 MiB, so row 0 shows " 0 KiB " and row 1 shows " 3 MiB
        // ".
        servers().append(makeServer(5 + i, QStringLiteral("news %1").arg(i), 119, 2, started.at(i)));
        servers().last()->uiBytesDownloaded = quint64(i) * 3 * 1024 * 1024;
    }
    // The window is built only after the list is filled, so these rows come from construction and
    // not from an add.
    makeWindow();
    window->show();
    QTableWidget *table = ui().tableWidgetServers;
    QCOMPARE(table->rowCount(), started.size());
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Status"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Start / Stop"));
    QCOMPARE(ui().tableWidgetServerThreads->horizontalHeaderItem(2)->text(), QStringLiteral("Description"));
    for (int row = 0; row < started.size(); ++row) {
        // The nickname cell is padded with one space on each side, and the server's id rides in
        // its UserRole data.
        QCOMPARE(table->item(row, 1)->text(), QStringLiteral(" news %1 ").arg(row));
        QCOMPARE(table->item(row, 1)->data(Qt::UserRole).toInt(), 5 + row);
        QCOMPARE(table->item(row, 2)->text(), row == 0 ? QStringLiteral(" 0 KiB ") : QStringLiteral(" 3 MiB "));
        QCOMPARE(rowButton(row)->text(), started.at(row) ? QStringLiteral("Stop") : QStringLiteral("Start"));
        QCOMPARE(rowStatusImage(row), started.at(row) ? QStringLiteral("server_started") : QStringLiteral("server_stop"));
    }
    QCOMPARE(ui().labelClickOnStartBtnToBegin->isVisible(), hint);
    // The hint blinks while it is shown, and is left alone while hidden.
    const QString before = ui().labelClickOnStartBtnToBegin->text();
    // With the hint shown, the first blink empties the text and the second restores it. With the
    // hint hidden, neither call empties it, so the isEmpty check equals the hint flag in every
    // row.
    window->slotLabelInfoStartServerBlink();
    QCOMPARE(ui().labelClickOnStartBtnToBegin->text().isEmpty(), hint);
    window->slotLabelInfoStartServerBlink();
    QCOMPARE(ui().labelClickOnStartBtnToBegin->text(), before);
    window->hide();
}

// Start and stop each server from its row: connection rows come and go, the rows of the other
// server move up and still receive their reports, the started flag is saved each time.
void tst_MainWindowServers::startAndStopFromTheRows()
{
    NntpTestServer first;
    NntpTestServer second;
    // The two servers have 2 and 1 connections, so row counts tell the servers apart: 2 rows after
    // the first is started, 3 after both are.
    QVERIFY(first.start());
    QVERIFY(second.start());
    servers().append(makeServer(1, QStringLiteral("first"), first.port(), 2));
    servers().append(makeServer(2, QStringLiteral("second"), second.port(), 1));
    makeWindow();
    window->show();
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QTableWidget *threads = ui().tableWidgetServerThreads;

    // Starting creates one manager thread and one connection row per connection, and writes the
    // started flag to the record file at once; storedServer reads that file back.
    clickRow(0);
    QCOMPARE(manager->listThreads.size(), 2);
    QCOMPARE(threads->rowCount(), 2);
    QCOMPARE(rowButton(0)->text(), QStringLiteral("Stop"));
    QCOMPARE(rowStatusImage(0), QStringLiteral("server_started"));
    QVERIFY(servers().at(0)->bStarted);
    QVERIFY(storedServer(1) && storedServer(1)->bStarted);
    QVERIFY(!ui().labelClickOnStartBtnToBegin->isVisible());
    // The second server's single row is appended after the first server's two, at index 2.
    clickRow(1);
    QCOMPARE(threads->rowCount(), 3);
    QCOMPARE(threads->item(2, 0)->text(), QStringLiteral(" second "));
    // The ids are copied now, because stopping the first server removes its entry from
    // hashServerThreads. They are used later to send reports for connections that no longer exist.
    const QList<quint32> firstIds = *MainWindowTestAccess::hashServerThreads(*window).value(1);
    const quint32 secondId = MainWindowTestAccess::hashServerThreads(*window).value(2)->first();

    clickRow(0);
    // Stopping: the flag stays set and the button cannot be pressed again until the answer.
    QVERIFY(!rowButton(0)->isEnabled() || !servers().at(0)->bStarted);
    QTRY_VERIFY_WITH_TIMEOUT(rowButton(0)->isEnabled(), 60000);
    QCOMPARE(rowButton(0)->text(), QStringLiteral("Start"));
    QCOMPARE(rowStatusImage(0), QStringLiteral("server_stop"));
    QVERIFY(!servers().at(0)->bStarted);
    QVERIFY(storedServer(1) && !storedServer(1)->bStarted);
    // After the stop, the second server's row has moved from index 2 to index 0. Both the row
    // counter and the id-to-row map must follow it, or later reports would land on the wrong row.
    QCOMPARE(threads->rowCount(), 1);
    QCOMPARE(MainWindowTestAccess::iThreadRowCount(*window), 1);
    QCOMPARE(MainWindowTestAccess::hashThreadRows(*window).value(secondId, -1), 0);
    QVERIFY(!MainWindowTestAccess::hashServerThreads(*window).contains(1));
    QCOMPARE(manager->listThreads.size(), 1);

    // The second server's reports reach its moved row; a late report of a removed connection
    // reaches nothing.
    emit manager->signalIdle(secondId);
    QCOMPARE(threads->item(0, 2)->text(), QStringLiteral(" Idle"));
    emit manager->signalBody(QStringLiteral("late@x"), firstIds.first());
    emit manager->signalThreadCurrentSpeedBytesPerSec(5000, firstIds.last());
    QCOMPARE(threads->item(0, 2)->text(), QStringLiteral(" Idle"));
    QCOMPARE(threads->item(0, 1)->text(), QStringLiteral(" "));

    // Started again: fresh rows below the existing one.
    clickRow(0);
    QCOMPARE(threads->rowCount(), 3);
    QCOMPARE(threads->item(1, 0)->text(), QStringLiteral(" first "));
    QCOMPARE(MainWindowTestAccess::hashThreadRows(*window).value(secondId), 0);
    // Stopping the second server moves the first server's rows up to index 0. Stopping the first
    // too leaves no row, and the hint comes back because no server is started.
    clickRow(1);
    QTRY_COMPARE_WITH_TIMEOUT(rowButton(1)->text(), QStringLiteral("Start"), 60000);
    QCOMPARE(threads->rowCount(), 2);
    QCOMPARE(threads->item(0, 0)->text(), QStringLiteral(" first "));
    QVERIFY(!ui().labelClickOnStartBtnToBegin->isVisible());
    clickRow(0);
    QTRY_COMPARE_WITH_TIMEOUT(rowButton(0)->text(), QStringLiteral("Start"), 60000);
    QCOMPARE(threads->rowCount(), 0);
    QVERIFY(ui().labelClickOnStartBtnToBegin->isVisible());
}

// A server above a stopping one is deleted before the manager answers: the answer stops the
// server it was asked for, now one row higher, and nothing else.
void tst_MainWindowServers::stopAnswerFollowsTheServerNotTheRow()
{
    NntpTestServer news;
    QVERIFY(news.start());
    // All three servers point at one test server; the middle one has 2 connections and the other
    // two have 1. Starting rows 1 and 2 gives 3 threads.
    servers().append(makeServer(1, QStringLiteral("above"), news.port(), 1));
    servers().append(makeServer(2, QStringLiteral("stopping"), news.port(), 2));
    servers().append(makeServer(3, QStringLiteral("below"), news.port(), 1));
    makeWindow();
    window->show();
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    clickRow(1);
    clickRow(2);
    QCOMPARE(manager->listThreads.size(), 3);

    // The stop request is held back until the row above is gone.
    QVERIFY(QObject::disconnect(window.get(), SIGNAL(signalStopThreads(QList<quint32>,int)), manager,
                                SLOT(slotStopThreads(QList<quint32>,int))));
    QSignalSpy requests(window.get(), SIGNAL(signalStopThreads(QList<quint32>,int)));
    clickRow(1);
    QCOMPARE(requests.size(), 1);
    // Deleting the row above needs a selection and an Ok in the delete question. Afterwards
    // "stopping" sits at row 0 and server 1's record file is gone.
    ui().tableWidgetServers->selectRow(0);
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    window->slotDeleteServer();
    QCOMPARE(answerer.answeredCount(), 1);
    QCOMPARE(ui().tableWidgetServers->rowCount(), 2);
    QVERIFY(!QFileInfo::exists(recordPath(1)));

    // The held request is delivered with its recorded id list and integer, unchanged. The answer
    // must land on "stopping", now at row 0, and must leave "below" at row 1 started, with its
    // single connection and its row.
    manager->slotStopThreads(requests.first().at(0).value<QList<quint32>>(), requests.first().at(1).toInt());
    QTRY_VERIFY_WITH_TIMEOUT(rowButton(0)->isEnabled(), 60000);
    QCOMPARE(rowButton(0)->text(), QStringLiteral("Start"));
    QCOMPARE(ui().tableWidgetServers->item(0, 1)->text(), QStringLiteral(" stopping "));
    QVERIFY(!servers().at(0)->bStarted);
    QVERIFY(servers().at(1)->bStarted);
    QCOMPARE(rowButton(1)->text(), QStringLiteral("Stop"));
    QCOMPARE(manager->listThreads.size(), 1);
    QCOMPARE(ui().tableWidgetServerThreads->rowCount(), 1);
    QCOMPARE(ui().tableWidgetServerThreads->item(0, 0)->text(), QStringLiteral(" below "));
    // Each remaining button drives the server of its new row.
    clickRow(0);
    QCOMPARE(manager->listThreads.size(), 3);
    QVERIFY(servers().at(0)->bStarted);
}

// Imported servers get new ids after the highest, start stopped whatever their records say,
// and every button (old and new rows) reaches its own row.
void tst_MainWindowServers::importedServersStartStopped()
{
    NntpTestServer news;
    QVERIFY(news.start());
    // The existing server has id 7, and both imported servers say they are started. Their ids, 1
    // and 7, clash with nothing and with the existing server respectively. After the import they
    // must be 8 and 9.
    servers().append(makeServer(7, QStringLiteral("existing"), news.port(), 1));
    makeWindow();
    window->show();
    QList<NntpServer *> imported;
    imported.append(makeServer(1, QStringLiteral("imported a"), news.port(), 2, true));
    imported.append(makeServer(7, QStringLiteral("imported b"), news.port(), 1, true));
    // A certificate trusted in the file stays trusted.
    const QByteArray trusted(32, '\x5a');
    imported.first()->baTrustedCertificateSha256 = trusted;
    // As the settings dialog calls it.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotAddNewServerFromImport", Qt::DirectConnection,
                                      Q_ARG(QList<NntpServer *>, imported)));
    // The test keeps ownership of the list it passed and frees it at once; every check below reads
    // only servers(), the table and the record files.
    qDeleteAll(imported);

    QTableWidget *table = ui().tableWidgetServers;
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(servers().size(), 3);
    // For rows 1 and 2 the id is 7 + row, so 8 and 9, one after the highest id in the list. The
    // stored records must say stopped, and only the first imported server keeps its trusted
    // certificate.
    for (int row = 1; row < 3; ++row) {
        QCOMPARE(servers().at(row)->iId, 7 + row);
        QVERIFY(!servers().at(row)->bStarted);
        QVERIFY(storedServer(7 + row) && !storedServer(7 + row)->bStarted);
        QCOMPARE(table->item(row, 1)->data(Qt::UserRole).toInt(), 7 + row);
        QCOMPARE(rowButton(row)->text(), QStringLiteral("Start"));
        QCOMPARE(rowStatusImage(row), QStringLiteral("server_stop"));
        QCOMPARE(table->item(row, 2)->text(), QStringLiteral(" 0 KiB "));
        QCOMPARE(storedServer(7 + row)->baTrustedCertificateSha256, row == 1 ? trusted : QByteArray());
    }
    QVERIFY(ui().labelClickOnStartBtnToBegin->isVisible());
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // Each row is started and then stopped in turn. The thread count must equal that row's own
    // connection count (1, 2, 1) and drop back to 0, which would not hold if a button drove
    // another row's server.
    for (int row = 0; row < 3; ++row) {
        clickRow(row);
        QVERIFY(servers().at(row)->bStarted);
        QCOMPARE(manager->listThreads.size(), servers().at(row)->iConnectionCount);
        clickRow(row);
        QTRY_COMPARE_WITH_TIMEOUT(rowButton(row)->text(), QStringLiteral("Start"), 60000);
        QVERIFY(!servers().at(row)->bStarted);
        QCOMPARE(manager->listThreads.size(), 0);
    }
}

void tst_MainWindowServers::stoppedServerKeepsItsWaitingArticles_data()
{
    // Three endings for the held article: the password is corrected and the server started again,
    // the server is deleted, or every server stays stopped past the shortened wait.
    QTest::addColumn<QString>("then");
    QTest::newRow("password mended, server started again") << QStringLiteral("mend");
    QTest::newRow("server removed") << QStringLiteral("remove");
    QTest::newRow("every server stopped past the wait") << QStringLiteral("stop all");
}

// An article the first server has not got waits for the second, whose password is wrong. The
// user stops the second server, as its row advises, mends its password in the editor and starts
// it: the article comes from it. Removed instead, the server no longer holds the article back:
// it counts as missing, and the log says why. With the first server stopped too, nothing is
// tried, and the second's wait stands still: the article waits on however long that lasts;
// only once the first can download again and the second's wait has passed does it count as
// missing.
void tst_MainWindowServers::stoppedServerKeepsItsWaitingArticles()
{
    QFETCH(QString, then);
    NntpTestServer first;
    NntpTestServer second;
    QVERIFY(first.start());
    QVERIFY(second.start());
    second.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    // A different seed per data row gives different message ids, so articles from one row cannot
    // be confused with another row's. The lost article is segment 2, seed + 2, and the first
    // server answers it as missing.
    const quint32 seed = then == QStringLiteral("mend") ? 900 : then == QStringLiteral("remove") ? 910 : 920;
    const QString lost = NntpTestArticle::generatedId(3000, seed + 2);
    first.addArticle(lost, QByteArray(), -1, NntpTestArticle::Fault::Missing);
    servers().append(makeServer(1, QStringLiteral("first"), first.port(), 2, true));
    // The second server needs credentials, and this record carries the wrong password, so its
    // log-in is refused.
    NntpServer *locked = makeServer(2, QStringLiteral("second"), second.port(), 1, true);
    locked->strLogin = QStringLiteral("reader");
    locked->strPassword = QStringLiteral("wrong");
    servers().append(locked);
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // The second server's connection, refused once, waits past the test.
    EngineWaits waits;
    // Both retry waits are ten minutes, far longer than the test, so the second server's
    // connection makes no second attempt. Only the "stop all" row shortens the stopped-server
    // wait, to 300 ms.
    waits.failedConnectMs = waits.maxFailedConnectMs = 600000;
    if (then == QStringLiteral("stop all"))
        waits.stoppedServerWaitMs = 300;
    manager->setEngineWaits(waits);
    WindowTestFixture::CapturingDestination log;
    // The log is captured for the checks below. The scope guard detaches it on every exit,
    // including an early return from a failed QVERIFY, so the capture never outlives this test.
    QsLogging::Logger::getInstance()->attachDestination(&log);
    const auto detach = qScopeGuard([&log] { QsLogging::Logger::getInstance()->detachDestination(&log); });
    makeWindow();
    window->show();
    NzbFiles *nzb = queueNzb(nzbOfGeneratedArticles(4, 3000, seed), QStringLiteral("mend"));
    QVERIFY(nzb);
    NzbSegment *segment = nzb->getFiles().first()->getSegments().at(1);
    QCOMPARE(segment->getMessageId(), lost);
    // The manager's per-server segment table is read under its mutex. The result is true while
    // server 2's list holds the lost segment.
    const auto waitsForTheSecond = [manager, segment] {
        QMutexLocker locker(&manager->mutexServerSegments);
        return manager->hashServerSegments.value(2).contains(segment);
    };
    // Waits until the segment waits for server 2 and exactly one AUTHINFO PASS has reached it,
    // meaning one refused log-in and no retry.
    QTRY_VERIFY_WITH_TIMEOUT(waitsForTheSecond() && second.commands().filter(QStringLiteral("AUTHINFO PASS")).size() == 1,
                             30000);

    // The first server stops before the second's short wait begins.
    if (then == QStringLiteral("stop all")) {
        clickRow(0);
        QTRY_COMPARE_WITH_TIMEOUT(rowButton(0)->text(), QStringLiteral("Start"), 60000);
    }
    // Stopping the second server must keep the segment waiting, not mark it missing. The log must
    // say so once, with the remaining time as the minutes text: one minute after the shortened
    // wait, ten otherwise.
    clickRow(1);
    QTRY_COMPARE_WITH_TIMEOUT(rowButton(1)->text(), QStringLiteral("Start"), 60000);
    QVERIFY(!segment->isMissing());
    QVERIFY(waitsForTheSecond());
    // QStringList::filter matches substrings, so "10 more minute" also matches a line that goes on
    // with "minutes".
    const QString waitMinutes = then == QStringLiteral("stop all") ? QStringLiteral("1 more minute")
                                                                   : QStringLiteral("10 more minute");
    QCOMPARE(log.lines().filter(QStringLiteral("Server second is stopped, and articles that the other servers have not "
                                               "got wait for it (1): start it to have them fetched. Else they count as "
                                               "missing once the other servers could download for ")
                                + waitMinutes).size(),
             1);
    const QString givenUp = QStringLiteral("Server second stayed stopped or was removed: the articles that waited "
                                           "for it (1) count as missing");
    // Both the editor and the delete question act on the selected row, here the second server.
    ui().tableWidgetServers->selectRow(1);
    ModalAnswerer answerer;
    if (then == QStringLiteral("mend")) {
        // The handler types the right password into the editor and clicks its Ok. The row is then
        // started again, so the held article can be fetched from it.
        answerer.handleNext([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditPassword"))->setText(QStringLiteral("secret"));
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
        });
        ui().pushButtonModifyServer->click();
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(servers().at(1)->strPassword, QStringLiteral("secret"));
        clickRow(1);
    } else if (then == QStringLiteral("remove")) {
        // Ok answers the delete question. Once the server is gone, the article stops waiting and
        // counts as missing.
        answerer.pressNext(QMessageBox::Ok);
        ui().pushButtonDeleteServer->click();
        QCOMPARE(servers().size(), 1);
    } else {
        // Waits ten times the shortened wait, 3 s here, or until the segment turns missing. While
        // the first server is stopped too, the wait does not run down, so the segment must still
        // be held with nothing given up. Starting the first server lets the wait pass.
        QElapsedTimer standing;
        standing.start();
        QTRY_VERIFY_WITH_TIMEOUT(standing.elapsed() > 10 * waits.stoppedServerWaitMs || segment->isMissing(), 30000);
        QVERIFY(!segment->isMissing());
        QVERIFY(waitsForTheSecond());
        QCOMPARE(log.lines().filter(givenUp).size(), 0);
        clickRow(0);
    }
    // In every case the segment ends downloaded or missing. Only the mend case downloads it, with
    // exactly one BODY on the second server. The first server is asked for it exactly once, and
    // the given-up line is logged once except in the mend case.
    QTRY_VERIFY_WITH_TIMEOUT(segment->bDownloaded || segment->isMissing(), 30000);
    const bool mended = then == QStringLiteral("mend");
    QCOMPARE(segment->bDownloaded, mended);
    QCOMPARE(second.commands().filter(QStringLiteral("BODY")).size(), mended ? 1 : 0);
    QCOMPARE(first.commands().filter(QStringLiteral("BODY <%1>").arg(lost)).size(), 1);
    QCOMPARE(log.lines().filter(givenUp).size(), mended ? 0 : 1);
}

void tst_MainWindowServers::nzbSaysItWaitsForAStoppedServer_data()
{
    // Each row gives the language and the exact texts expected in the NZB row, the file row, the
    // status bar and the log.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("nzbRowText");
    QTest::addColumn<QString>("fileRowText");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("English")
        << QStringLiteral("en")
        << QStringLiteral("work.bin: segment 2 waits for server second, which is stopped: start it to have the "
                          "segment fetched (else it counts as missing once the other servers could download for 10 more "
                          "minutes)")
        << QStringLiteral("Segment 2 waits for server second, which is stopped: start it to have the segment fetched (else "
                          "it counts as missing once the other servers could download for 10 more minutes)")
        << QStringLiteral("Waiting for server second, which is stopped: start it to have the articles that the other "
                          "servers have not got fetched")
        << QStringLiteral("Server second is stopped, and articles that the other servers have not got wait for it (1): "
                          "start it to have them fetched. Else they count as missing once the other servers could "
                          "download for 10 more minutes while it stays stopped, or at once if it is removed");
    QTest::newRow("German")
        << QStringLiteral("de")
        << QStringLiteral("work.bin: Segment 2 wartet auf Server second, der angehalten ist: Starten Sie ihn, "
                          "damit das Segment geholt wird (sonst gilt es als fehlend, sobald die anderen Server noch 10 "
                          "Minuten lang herunterladen konnten)")
        << QStringLiteral("Segment 2 wartet auf Server second, der angehalten ist: Starten Sie ihn, damit das Segment "
                          "geholt wird (sonst gilt es als fehlend, sobald die anderen Server noch 10 Minuten lang "
                          "herunterladen konnten)")
        << QStringLiteral("Wartet auf Server second, der angehalten ist: Starten Sie ihn, damit die Artikel geholt "
                          "werden, die die anderen Server nicht haben")
        << QStringLiteral("Server second ist angehalten, und Artikel, die die anderen Server nicht haben, warten auf ihn "
                          "(1): Starten Sie ihn, damit sie geholt werden. Sonst gelten sie als fehlend, sobald die anderen "
                          "Server noch 10 Minuten lang herunterladen konnten, während er angehalten bleibt, oder sofort, "
                          "wenn er entfernt wird");
}

// A server the user added in the editor starts stopped. An article that the started server has
// not got waits for it, and its NZB stays a few per cent short of its end: the NZB's row (with
// a warning), the file's row, the status bar and the log say which server it waits for and that
// starting it goes on. Started, the server gives the article, and the rows' words go.
void tst_MainWindowServers::nzbSaysItWaitsForAStoppedServer()
{
    QFETCH(QString, language);
    QFETCH(QString, nzbRowText);
    QFETCH(QString, fileRowText);
    QFETCH(QString, statusText);
    QFETCH(QString, logLine);
    AppTranslations translations;
    // install returns the language it installed, so a missing translation fails here instead of in
    // the text comparisons further down.
    QCOMPARE(translations.install(language), language);
    NntpTestServer first;
    NntpTestServer second;
    QVERIFY(first.start());
    QVERIFY(second.start());
    // Different seeds keep the two languages' message ids apart. The lost article is segment 2
    // again, missing on the first server.
    const quint32 seed = language == QStringLiteral("en") ? 950 : 960;
    const QString lost = NntpTestArticle::generatedId(3000, seed + 2);
    first.addArticle(lost, QByteArray(), -1, NntpTestArticle::Fault::Missing);
    servers().append(makeServer(1, QStringLiteral("first"), first.port(), 2, true));
    // The second server exists but is not started, so the article can only wait for it.
    servers().append(makeServer(2, QStringLiteral("second"), second.port(), 1, false));
    WindowTestFixture::CapturingDestination log;
    QsLogging::Logger::getInstance()->attachDestination(&log);
    const auto detach = qScopeGuard([&log] { QsLogging::Logger::getInstance()->detachDestination(&log); });
    makeWindow();
    window->show();
    NzbFiles *nzb = queueNzb(nzbOfGeneratedArticles(4, 3000, seed), QStringLiteral("waiting"));
    QVERIFY(nzb);
    NzbFile *file = nzb->getFiles().first();
    NzbSegment *segment = file->getSegments().at(1);
    QCOMPARE(segment->getMessageId(), lost);
    QTreeWidgetItem *nzbRow = nzb->pTreeItem;
    QTreeWidgetItem *fileRow = file->pTreeItem;
    // Column 5 is the status text of the NZB and file rows. The NZB row carries the file name in
    // front of the segment text and shows the warning icon; icons are compared as 16-pixel images.
    QTRY_COMPARE_WITH_TIMEOUT(nzbRow->text(5), nzbRowText, 30000);
    QCOMPARE(fileRow->text(5), fileRowText);
    QCOMPARE(ui().statusBar->currentMessage(), statusText);
    QCOMPARE(log.lines().filter(logLine).size(), 1);
    QCOMPARE(nzbRow->icon(0).pixmap(16).toImage(), QIcon(QStringLiteral(":/images/download_warning.png")).pixmap(16).toImage());
    QVERIFY(!segment->isMissing());
    // save returns the path of the picture, so an empty result means no picture was written.
    QVERIFY(!WidgetPicture::save(window.get(), QStringLiteral("MainWindow_waitsForStoppedServer_") + language).isEmpty());

    // Starting the second server fetches the article with exactly one BODY. Every text that named
    // the server then goes, and the log line still appears once, so starting does not repeat it.
    clickRow(1);
    QTRY_VERIFY_WITH_TIMEOUT(segment->bDownloaded, 30000);
    // Only the wait's words name the server.
    const QString server = QStringLiteral("second");
    QTRY_VERIFY_WITH_TIMEOUT(!nzbRow->text(5).contains(server) && !fileRow->text(5).contains(server)
                                 && !ui().statusBar->currentMessage().contains(server),
                             30000);
    QCOMPARE(second.commands().filter(QStringLiteral("BODY <%1>").arg(lost)).size(), 1);
    QCOMPARE(log.lines().filter(logLine).size(), 1);
}

// An NZB whose archives want a password shows a key. While its one server refuses every log-in,
// its row says so with a warning; once that is over (the server stopped), the key comes back.
void tst_MainWindowServers::passwordProtectedNzbKeepsItsKeyOnceARefusalGoes()
{
    NntpTestServer locked;
    QVERIFY(locked.start());
    // The only server refuses the log-in: the credentials are reader/secret, and the record
    // carries a wrong password.
    locked.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    NntpServer *server = makeServer(1, QStringLiteral("locked"), locked.port(), 1, true);
    server->strLogin = QStringLiteral("reader");
    server->strPassword = QStringLiteral("wrong");
    servers().append(server);
    makeWindow();
    window->show();
    NzbFiles *nzb = queueNzb(nzbOfGeneratedArticles(2, 3000, 930), QStringLiteral("keyed"));
    QVERIFY(nzb);
    // As a decoder finds that its first file wants a password.
    nzb->bPasswordProtected = true;
    // The check compares the row's icon with a resource image, both at 16 pixels.
    QTreeWidgetItem *row = nzb->pTreeItem;
    const auto shows = [row](const QString &image) {
        return row->icon(0).pixmap(16).toImage() == QIcon(image).pixmap(16).toImage();
    };
    // The slot is called as the decoder would call it for the first file, and the key icon must
    // show then.
    window->slotDownloadListFileDecoded(nzb->getFiles().first());
    QVERIFY(shows(QStringLiteral(":/images/Key.png")));
    // Once the refusal reaches the row, its text starts with the waiting message and the warning
    // icon replaces the key.
    QTRY_VERIFY_WITH_TIMEOUT(row->text(5).startsWith(QStringLiteral("Waiting: no server let the program in")), 30000);
    QVERIFY(shows(QStringLiteral(":/images/download_warning.png")));

    // After the server is stopped, a statistics tick runs; the text must empty and the key come
    // back.
    clickRow(0);
    QTRY_COMPARE_WITH_TIMEOUT(rowButton(0)->text(), QStringLiteral("Start"), 60000);
    window->slotCurrentSpeedDownload();
    QTRY_VERIFY_WITH_TIMEOUT(row->text(5).isEmpty(), 30000);
    QVERIFY(shows(QStringLiteral(":/images/Key.png")));
}

// A server with no connection (only an imported file can give it one) starts without a
// connection row and stops at once, without a request the manager would never answer.
void tst_MainWindowServers::serverWithoutConnectionsStopsAtOnce()
{
    makeWindow();
    window->show();
    // One server with no connection, imported into an empty list, so it gets id 1; that is the id
    // the record checks at the end use.
    QList<NntpServer *> imported{makeServer(3, QStringLiteral("empty"), 119, 0, true)};
    window->slotAddNewServerFromImport(imported);
    qDeleteAll(imported);
    // The spy counts stop requests. A server with no connection must send none, because the
    // manager would not answer a request for no threads.
    QSignalSpy requests(window.get(), SIGNAL(signalStopThreads(QList<quint32>,int)));
    // Starting sets the flag and shows Stop, with no connection row. Stopping changes the row back
    // at once, with the button still enabled.
    clickRow(0);
    QVERIFY(servers().at(0)->bStarted);
    QCOMPARE(rowButton(0)->text(), QStringLiteral("Stop"));
    QCOMPARE(ui().tableWidgetServerThreads->rowCount(), 0);
    clickRow(0);
    QCOMPARE(requests.size(), 0);
    QVERIFY(rowButton(0)->isEnabled());
    QCOMPARE(rowButton(0)->text(), QStringLiteral("Start"));
    QVERIFY(!servers().at(0)->bStarted);
    QVERIFY(storedServer(1) == nullptr); // a record with no connection is not readable...
    QVERIFY(QFileInfo::exists(recordPath(1)));  // ...but its file is kept
}

// The editor adds a server, modifies it (counter reset included) and the question deletes it.
void tst_MainWindowServers::addModifyDeleteThroughTheDialogs()
{
    makeWindow();
    window->show();
    QTableWidget *table = ui().tableWidgetServers;
    ModalAnswerer answerer;
    QString seenTitle;
    // The handler fills in the editor's address, nickname, port and connection count, keeps its
    // title, and presses Ok. The new server must get id 1, since the list is empty, and a readable
    // record.
    answerer.handleNext([&seenTitle](QWidget *dialog) {
        seenTitle = dialog->windowTitle();
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(QStringLiteral("news.example"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerNickname"))->setText(QStringLiteral("example"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditPort"))->setText(QStringLiteral("119"));
        dialog->findChild<QComboBox *>(QStringLiteral("comboBoxNbConnections"))->setCurrentText(QStringLiteral("4"));
        dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    });
    ui().pushButtonAddServer->click();
    QCOMPARE(answerer.answeredCount(), 1);
    QCOMPARE(seenTitle, QStringLiteral("Configuration of a new server"));
    QCOMPARE(servers().size(), 1);
    NntpServer *server = servers().first();
    QCOMPARE(server->iId, 1);
    QCOMPARE(server->strHost, QStringLiteral("news.example"));
    QCOMPARE(server->iConnectionCount, 4);
    QVERIFY(storedServer(1));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral(" example "));
    QCOMPARE(rowButton(0)->text(), QStringLiteral("Start"));
    QVERIFY(ui().labelClickOnStartBtnToBegin->isVisible());

    // Cancelling the add dialog changes nothing.
    answerer.rejectNext();
    ui().pushButtonAddServer->click();
    QCOMPARE(servers().size(), 1);

    // Modify: the editor opens filled; the new nickname and a counter reset are kept, and so is
    // the certificate the server trusts.
    const QByteArray trusted(32, '\x5a');
    server->baTrustedCertificateSha256 = trusted;
    // The counter is set to 5 MiB, and a statistics tick shows it in the row, so the reset below
    // changes something visible.
    server->uiBytesDownloaded = 5 * 1024 * 1024;
    server->histoNbBytes.iCount = qint64(server->uiBytesDownloaded);
    window->slotCurrentSpeedDownload();
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral(" 5 MiB "));
    table->selectRow(0);
    QString shownHost;
    QPointer<QWidget> editor;
    // The handler keeps the editor in a QPointer for the next handler, reads the address shown,
    // and renames the server. The queued call runs the counter reset once the handler has
    // returned, and that reset opens the second dialog.
    answerer.handleNext([&shownHost, &editor](QWidget *dialog) {
        editor = dialog;
        shownHost = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerNickname"))->setText(QStringLiteral("renamed"));
        QMetaObject::invokeMethod(dialog, "slotResetCounter", Qt::QueuedConnection);
    });
    // The reset question, then the editor's Ok.
    answerer.handleNext([&editor](QWidget *box) {
        // The Ok click is delayed by a zero timer with the editor as its context, so it happens
        // after the reset question has closed. Because the context is the editor, the timer is
        // dropped if the editor is gone by then.
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
        QTimer::singleShot(0, editor, [&editor] {
            editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
        });
    });
    // The signal is emitted directly; double-clicking a row opens its server in the editor. The id
    // stays 1, the nickname and the zeroed counter reach the row and the record, and the trusted
    // certificate survives the edit.
    table->cellDoubleClicked(0, 2);
    QCOMPARE(shownHost, QStringLiteral("news.example"));
    QCOMPARE(server->strNickname, QStringLiteral("renamed"));
    QCOMPARE(server->iId, 1);
    QCOMPARE(server->uiBytesDownloaded, quint64(0));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral(" renamed "));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral(" 0 KiB "));
    QCOMPARE(storedServer(1)->strNickname, QStringLiteral("renamed"));
    QCOMPARE(server->baTrustedCertificateSha256, trusted);
    QCOMPARE(storedServer(1)->baTrustedCertificateSha256, trusted);

    // Delete: No keeps it; Ok removes server, row and files, and the hint goes with the last one.
    answerer.pressNext(QMessageBox::No);
    ui().pushButtonDeleteServer->click();
    QCOMPARE(servers().size(), 1);
    QCOMPARE(answerer.seen().last().informativeText, QStringLiteral("Remove the server 'renamed'?"));
    QCOMPARE(answerer.seen().last().title, AppVersion::displayName());
    QCOMPARE(answerer.seen().last().defaultButton, QMessageBox::No);
    // Ok removes the server, its row and its record file. With no server left, the hint hides.
    answerer.pressNext(QMessageBox::Ok);
    ui().pushButtonDeleteServer->click();
    QCOMPARE(servers().size(), 0);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!QFileInfo::exists(recordPath(1)));
    QVERIFY(!ui().labelClickOnStartBtnToBegin->isVisible());
}

// A record file that could not be read keeps its id: a new server never overwrites it.
void tst_MainWindowServers::newIdsSkipRecordFilesOnDisk()
{
    // Server 1 is in the list, and server 12 exists only as a record file on disk.
    servers().append(makeServer(1, QStringLiteral("one"), 119, 1));
    NntpServer unreadable;
    unreadable.iId = 12;
    unreadable.iPort = 0; // refused when the records are loaded
    const QByteArray content = ServersConfiguration::recordFileContent(unreadable);
    QVERIFY(writeFile(recordPath(12), content));
    // Writes an extra file next to record 1 whose name only adds a suffix.
    QVERIFY(writeFile(recordPath(1) + QStringLiteral(".bak"), "x"));
    makeWindow();
    window->show();
    ModalAnswerer answerer;
    answerer.handleNext([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(QStringLiteral("news.example"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerNickname"))->setText(QStringLiteral("example"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditPort"))->setText(QStringLiteral("119"));
        dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    });
    ui().pushButtonAddServer->click();
    QCOMPARE(servers().size(), 2);
    // The new id is 13, one past record 12 on disk; the extra file beside record 1 does not change
    // it, and record 12 stays byte for byte as written.
    QCOMPARE(servers().last()->iId, 13);
    QCOMPARE(readFile(recordPath(12)), content);
}

// Every way a server changes saves the records at once; a save that fails is told there and
// then, since the change is gone at the next start otherwise. Here the record file of the
// server with id 1 cannot be written (a folder is in its place), or the server's texts are too
// long for a record (stored before the editor bounded them).
void tst_MainWindowServers::failedSavesAreReported_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("detail");
    // %1 is filled with the path of record 1 in the comparison below. The "too long" row names the
    // server instead.
    const QString blocked = QStringLiteral("Failed to write file %1");
    QTest::newRow("added with the editor") << "editor" << blocked;
    QTest::newRow("added by the wizard") << "wizard" << blocked;
    QTest::newRow("imported") << "import" << blocked;
    QTest::newRow("started") << "start" << blocked;
    QTest::newRow("started, texts too long") << "too long" << "The settings of server long are too long to be stored";
}

void tst_MainWindowServers::failedSavesAreReported()
{
    QFETCH(QString, change);
    QFETCH(QString, detail);
    if (change == QLatin1String("start") || change == QLatin1String("too long")) {
        // No connection: the start needs no news server.
        servers().append(makeServer(1, QStringLiteral("long"), 119, 0));
        if (change == QLatin1String("too long"))
            servers().first()->strLogin = QString(2100, QLatin1Char('l'));
    }
    // A folder with a child is created where record 1's file should go, so writing that record
    // fails. The "too long" row needs no folder there, since its record fails on length.
    if (change != QLatin1String("too long"))
        QVERIFY(QDir().mkpath(recordPath(1) + QStringLiteral("/in-the-way")));
    makeWindow();
    window->show();
    ModalAnswerer answerer;
    if (change == QLatin1String("editor")) {
        // The editor row first fills in and accepts the editor; the error box is answered with Ok
        // in every row.
        answerer.handleNext([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(QStringLiteral("news.example"));
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerNickname"))->setText(QStringLiteral("example"));
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
        });
    }
    answerer.pressNext(QMessageBox::Ok);
    if (change == QLatin1String("editor")) {
        ui().pushButtonAddServer->click();
    } else if (change == QLatin1String("wizard")) {
        // The wizard is finished by emitting its accepted signal, without showing it.
        DialogWizard *wizard = MainWindowTestAccess::dialogWizard(*window);
        wizard->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(QStringLiteral("news.example"));
        emit wizard->accepted();
    } else if (change == QLatin1String("import")) {
        // The list is empty, so the imported server becomes id 1 and its save hits the blocked
        // path.
        QList<NntpServer *> imported{makeServer(9, QStringLiteral("imported"), 119, 1)};
        window->slotAddNewServerFromImport(imported);
        qDeleteAll(imported);
    } else {
        clickRow(0);
    }
    // The editor row answers two dialogs, the editor and the error box; every other row answers
    // only the box.
    const int expected = change == QLatin1String("editor") ? 2 : 1;
    QVERIFY(answerer.waitForAnswered(expected));
    const ModalAnswerer::Seen &box = answerer.seen().last();
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    // The box starts with the general warning, then a blank line, then the detail for the row.
    QCOMPARE(box.text, QStringLiteral("The servers could not be saved: the changes will be lost when the program ends.\n\n")
                           + (detail.contains(QLatin1String("%1")) ? detail.arg(recordPath(1)) : detail));
    // The change holds for this run.
    QCOMPARE(servers().size(), 1);
    QCOMPARE(ui().tableWidgetServers->rowCount(), 1);
    // After a short wait the count is unchanged, so a failed save shows one box and not a second
    // one.
    QTest::qWait(50);
    QCOMPARE(answerer.answeredCount(), expected);
}

void tst_MainWindowServers::refusals_data()
{
    // Each row says whether the server row is selected, whether the modify or the delete button is
    // pressed, and the warning text expected.
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("text");
    QTest::newRow("modify without selection") << false << true << "Please select a server to update in the list";
    QTest::newRow("delete without selection") << false << false << "Please select a server to delete in the list";
    QTest::newRow("modify a started server") << true << true << "Please stop the selected server before updating configuration";
    QTest::newRow("delete a started server") << true << false << "Please stop the selected server before deleting it";
}

void tst_MainWindowServers::refusals()
{
    QFETCH(bool, select);
    QFETCH(bool, modify);
    QFETCH(QString, text);
    // A started server with no connection, so the refusal for a started server can be tested
    // without any news server.
    servers().append(makeServer(1, QStringLiteral("started"), 119, 0, true));
    makeWindow();
    window->show();
    if (select)
        ui().tableWidgetServers->selectRow(0);
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    (modify ? ui().pushButtonModifyServer : ui().pushButtonDeleteServer)->click();
    QCOMPARE(answerer.answeredCount(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Tessaquill+"));
    QCOMPARE(answerer.seen().first().text, text);
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
    QCOMPARE(servers().size(), 1);
    QVERIFY(servers().first()->bStarted);
    QCOMPARE(ui().tableWidgetServers->rowCount(), 1);
}

void tst_MainWindowServers::refusedServerToolTipInGerman_data()
{
    QTest::addColumn<bool>("certificate");
    QTest::addColumn<bool>("forGood");
    QTest::addColumn<bool>("alone");
    QTest::addColumn<QString>("expected");
    // The expected tool tips are assembled from the refusal, the advice on where to look at the
    // certificate, and the log-in message. They differ by whether the refusal is for good and
    // whether another server exists.
    const QString refused = QStringLiteral("Das Zertifikat von 127.0.0.1 ist selbstsigniert: Es wurde nichts an den Server "
                                           "gesendet (kein Benutzername, kein Passwort)");
    const QString where = QStringLiteral("Um das Zertifikat zu sehen und ihm zu vertrauen: Klicken Sie in der Zeile des "
                                         "Servers auf „Stoppen“, öffnen Sie ihn mit „Ausgewählten Server bearbeiten“ und "
                                         "klicken Sie auf „Verbindung testen“.");
    const QString login = QStringLiteral("Anmeldung abgelehnt (481): Prüfen Sie Benutzername und Passwort dieses Servers");
    QTest::newRow("certificate, beside another server") << true << false << false
        << QStringLiteral("Ersatz wird nicht genutzt: %1. %2 Die Artikel, die die anderen Server nicht haben, warten auf "
                          "ihn: Seine Verbindungen versuchen es erneut.").arg(refused, where);
    QTest::newRow("certificate, the only server") << true << false << true
        << QStringLiteral("Ersatz wird nicht genutzt: %1. %2 Es gibt keinen anderen Server: Die Artikel warten auf ihn, "
                          "während seine Verbindungen es erneut versuchen.").arg(refused, where);
    QTest::newRow("certificate for good, the only server") << true << true << true
        << QStringLiteral("Ersatz wird nicht genutzt: %1. %2 Es gibt keinen anderen Server: Ein Artikel wird bei seinem "
                          "nächsten Versuch aufgegeben.").arg(refused, where);
    QTest::newRow("log-in, the only server") << false << false << true
        << QStringLiteral("Ersatz lehnt die Anmeldung ab: %1. Es gibt keinen anderen Server: Die Artikel warten auf ihn, "
                          "während seine Verbindungen es erneut versuchen.").arg(login);
    QTest::newRow("log-in for good, the only server") << false << true << true
        << QStringLiteral("Ersatz lehnt die Anmeldung weiterhin ab: %1. Es gibt keinen anderen Server: Ein Artikel wird "
                          "bei seiner nächsten Ablehnung aufgegeben.").arg(login);
}

// The tool tip of a server whose certificate or log-in is refused, in German: the connection's
// error goes into the sentence without its leading "Fehler:", the button to press is named as the
// row names it, and a server without another beside it is not told of "the other servers".
void tst_MainWindowServers::refusedServerToolTipInGerman()
{
    QFETCH(bool, certificate);
    QFETCH(bool, forGood);
    QFETCH(bool, alone);
    QFETCH(QString, expected);
    AppTranslations translations;
    QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
    // When not alone, "Anbieter" comes first, so "Ersatz" (id 2) sits at row 1.
    if (!alone)
        servers().append(makeServer(1, QStringLiteral("Anbieter"), 119, 1, true));
    servers().append(makeServer(2, QStringLiteral("Ersatz"), 563, 1, true));
    makeWindow();
    // As the connections of a German user report them.
    const QString error = QStringLiteral("Fehler: ") + (certificate ? QStringLiteral("Das Zertifikat von 127.0.0.1 ist "
                                                                                     "selbstsigniert: Es wurde nichts an den "
                                                                                     "Server gesendet (kein Benutzername, kein "
                                                                                     "Passwort)")
                                                                    : QStringLiteral("Anmeldung abgelehnt (481): Prüfen Sie "
                                                                                     "Benutzername und Passwort dieses Servers"));
    // The refusal is reported for server id 2. The nickname cell and the status label in column 0
    // must carry the same tool tip, and the button must show the German Stop.
    window->slotServerLoginRefusal(2, forGood ? ThreadNntp::RefusedForGood : ThreadNntp::Refused, error, certificate);
    const int row = alone ? 0 : 1;
    const QString toolTip = ui().tableWidgetServers->item(row, 1)->toolTip();
    QCOMPARE(toolTip, expected);
    QCOMPARE(qobject_cast<QLabel *>(ui().tableWidgetServers->cellWidget(row, 0))->toolTip(), toolTip);
    QCOMPARE(rowButton(row)->text(), QStringLiteral("Stoppen"));
}

// The usual port, or the one typed after the address; the address alone names the server.
void tst_MainWindowServers::wizardServer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<bool>("authentication");
    QTest::addColumn<int>("port");
    // Each row gives the typed address, TLS and log-in choices, and the port expected: 119 plain,
    // 563 with TLS, and a port typed after a colon wins in both cases.
    QTest::newRow("plain, no log-in") << " news.example " << false << false << 119;
    QTest::newRow("TLS with log-in") << " news.example " << true << true << 563;
    QTest::newRow("port typed after the address") << "news.example:11119" << false << false << 11119;
    QTest::newRow("port typed, TLS") << " news.example:8563 " << true << false << 8563;
}

void tst_MainWindowServers::wizardServer()
{
    QFETCH(QString, typed);
    QFETCH(bool, ssl);
    QFETCH(bool, authentication);
    QFETCH(int, port);
    // The existing server has id 4, so the wizard's server must get 5.
    servers().append(makeServer(4, QStringLiteral("four"), 119, 1));
    makeWindow();
    DialogWizard *wizard = MainWindowTestAccess::dialogWizard(*window);
    wizard->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(typed);
    wizard->findChild<QCheckBox *>(QStringLiteral("checkBoxServerSsl"))->setChecked(ssl);
    wizard->findChild<QCheckBox *>(QStringLiteral("checkBoxNeedUserNamePwd"))->setChecked(authentication);
    // Spaces around the address and the login are trimmed, while the password keeps its leading
    // space. Without authentication, both come out empty.
    wizard->findChild<QLineEdit *>(QStringLiteral("lineEditLogin"))->setText(QStringLiteral(" user "));
    wizard->findChild<QLineEdit *>(QStringLiteral("lineEditPassword"))->setText(QStringLiteral(" secret"));
    // The wizard is finished by its accepted signal alone; the new server is stopped, gets a row,
    // and gets a readable record.
    emit wizard->accepted();
    QCOMPARE(servers().size(), 2);
    const NntpServer *server = servers().last();
    QCOMPARE(server->iId, 5);
    QCOMPARE(server->strHost, QStringLiteral("news.example"));
    QCOMPARE(server->strNickname, QStringLiteral("news.example"));
    QCOMPARE(server->iPort, port);
    QCOMPARE(server->bSsl, ssl);
    QCOMPARE(server->strLogin, authentication ? QStringLiteral("user") : QString());
    QCOMPARE(server->strPassword, authentication ? QStringLiteral(" secret") : QString());
    QVERIFY(!server->bStarted);
    QCOMPARE(ui().tableWidgetServers->rowCount(), 2);
    QCOMPARE(ui().tableWidgetServers->item(1, 1)->text(), QStringLiteral(" news.example "));
    QVERIFY(storedServer(5));
}

void tst_MainWindowServers::nicknameFilledFromTheAddressIsFree_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QStringList>("configured");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nickname");
    // For each road: an address equal to a configured server's name gets " (2)"; with that one
    // taken too, it gets " (3)", and surrounding spaces are trimmed; an unrelated address is kept
    // as it is.
    const QStringList local{QStringLiteral("127.0.0.1")};
    const QStringList twice{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1 (2)")};
    for (const char *road : {"editor", "wizard"}) {
        QTest::addRow("%s, the address of a configured server", road) << road << local << "127.0.0.1"
                                                                     << "127.0.0.1 (2)";
        QTest::addRow("%s, that one's second taken too", road) << road << twice << " 127.0.0.1 " << "127.0.0.1 (3)";
        QTest::addRow("%s, another address", road) << road << local << "news.example" << "news.example";
    }
}

// A new server is named after its address where the user gives it no nickname: never after a
// server of the list (a second account at the same provider, a test server on another port), so
// that each row of the server list tells its server.
void tst_MainWindowServers::nicknameFilledFromTheAddressIsFree()
{
    QFETCH(QString, road);
    QFETCH(QStringList, configured);
    QFETCH(QString, typed);
    QFETCH(QString, nickname);
    for (int i = 0; i < configured.size(); ++i)
        servers().append(makeServer(i + 1, configured.at(i), 119 + i, 1));
    makeWindow();
    if (road == QLatin1String("wizard")) {
        DialogWizard *wizard = MainWindowTestAccess::dialogWizard(*window);
        wizard->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(typed);
        emit wizard->accepted();
    } else {
        window->show();
        ModalAnswerer answerer;
        QString filled;
        // Emitting editingFinished makes the editor fill in the nickname the way leaving the
        // address field would; the handler reads it before pressing Ok.
        answerer.handleNext([&filled, typed](QWidget *dialog) {
            auto *address = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"));
            address->setText(typed);
            emit address->editingFinished();
            filled = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditServerNickname"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
        });
        ui().pushButtonAddServer->click();
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(filled, nickname);
    }
    QCOMPARE(servers().size(), configured.size() + 1);
    QCOMPARE(servers().last()->strNickname, nickname);
    // The new row, after the configured ones, shows the filled nickname padded with spaces.
    QCOMPARE(ui().tableWidgetServers->item(configured.size(), 1)->text(), QLatin1Char(' ') + nickname + QLatin1Char(' '));
}

void tst_MainWindowServers::startHintAfterTheWizard_data()
{
    QTest::addColumn<bool>("nzbOnCommandLine");
    QTest::newRow("first start") << false;
    QTest::newRow("first start with an NZB on the command line") << true;
}

// A first start in German, no server yet: the wizard opens with the window, the user types an
// address and finishes it. The new server is stopped, and the hint says what to do next: it is
// shown, on screen in its own row under the table, until a server is started.
void tst_MainWindowServers::startHintAfterTheWizard()
{
    QFETCH(bool, nzbOnCommandLine);
    AppTranslations translations;
    QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
    makeWindow();
    QLabel *hint = ui().labelClickOnStartBtnToBegin;
    if (nzbOnCommandLine) {
        // The NZB is handed over before the window is shown, in the same order as a program start
        // with an NZB argument. The manager's queue must hold it, and it is kept in queued for
        // cleanup.
        const QString path = home->path() + QStringLiteral("/erster Start.nzb");
        QVERIFY(writeFile(path, nzbOfGeneratedArticles(2, 2000, 40)));
        // As the program starts: the NZB first (it brings the window forward), then the showing.
        window->loadNzbFromArguments({QStringLiteral("tessaquill"), path});
        QCOMPARE(DownloadNzbManager::getInstance()->listNzbFiles.size(), 1);
        queued.append(DownloadNzbManager::getInstance()->listNzbFiles.last());
    }
    window->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The blinks below are the test's own.
    MainWindowTestAccess::timerBlink(*window).stop();
    // While the first-run wizard is open with no servers, the hint stays hidden.
    QVERIFY(!hint->isVisible());
    DialogWizard *wizard = MainWindowTestAccess::dialogWizard(*window);
    QTRY_VERIFY(wizard->isVisible());

    wizard->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(QStringLiteral("news.example"));
    auto *next = wizard->findChild<QPushButton *>(QStringLiteral("pushButtonNext"));
    // The first click moves to the last page, where the button reads "Fertig stellen"; the second
    // click finishes. The resulting server is stopped, and its button reads "Starten".
    next->click();
    QCOMPARE(next->text(), QStringLiteral("Fertig stellen"));
    next->click();
    QVERIFY(!wizard->isVisible());
    QCOMPARE(servers().size(), 1);
    QVERIFY(!servers().first()->bStarted);
    QCOMPARE(rowButton(0)->text(), QStringLiteral("Starten"));

    QVERIFY(hint->isVisible());
    // On screen: a row of its own, below the table, inside the window, with its words.
    QTRY_VERIFY(hint->height() > 0 && !hint->visibleRegion().isEmpty());
    // The hint's top edge, in window coordinates, lies below the table's top edge.
    QVERIFY(hint->mapTo(window.get(), QPoint(0, 0)).y() > ui().tableWidgetServers->mapTo(window.get(), QPoint(0, 0)).y());
    QTextDocument shown;
    // The label holds rich text, so it is compared as plain text after passing through a text
    // document.
    shown.setHtml(hint->text());
    QCOMPARE(shown.toPlainText(), QStringLiteral("Zum Beginnen auf Starten klicken"));
    QVERIFY(!WidgetPicture::save(window.get(), nzbOnCommandLine ? QStringLiteral("MainWindow_afterWizard_de_withNzb")
                                                                : QStringLiteral("MainWindow_afterWizard_de"))
                 .isEmpty());
    // It blinks while shown.
    const QString before = hint->text();
    window->slotLabelInfoStartServerBlink();
    QVERIFY(hint->text().isEmpty());
    window->slotLabelInfoStartServerBlink();
    QCOMPARE(hint->text(), before);
}

void tst_MainWindowServers::startHintAfterTheWizardIsCancelled_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("closedByItsWindow");
    QTest::addColumn<QString>("words");
    QTest::newRow("German, Cancel") << "de" << false << "Zum Beginnen auf Starten klicken";
    QTest::newRow("English, window closed") << "en" << true << "Click on Start button to begin";
}

// A fresh home: the user cancels the first-run wizard (no server yet), then a later start hands an
// NZB over, which the user confirms in the add dialog. As after a cancelled server editor, the
// hint shows what is left to do, from the moment the wizard goes, through the addition: on
// screen, with its words, blinking.
void tst_MainWindowServers::startHintAfterTheWizardIsCancelled()
{
    QFETCH(QString, language);
    QFETCH(bool, closedByItsWindow);
    QFETCH(QString, words);
    AppTranslations translations;
    QCOMPARE(translations.install(language), language);
    // Unlike in init, automatic download is off. The handed-over NZB must then come through the
    // add dialog, which the answerer accepts below.
    AppConfiguration::getInstance()->autoDownloadNzb = false;
    makeWindow();
    window->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The blinks below are the test's own.
    MainWindowTestAccess::timerBlink(*window).stop();
    QLabel *hint = ui().labelClickOnStartBtnToBegin;
    DialogWizard *wizard = MainWindowTestAccess::dialogWizard(*window);
    QTRY_VERIFY(wizard->isVisible());
    QVERIFY(!hint->isVisible());
    // The data rows dismiss the wizard in the two ways the user can: the window's close or the
    // Cancel button.
    if (closedByItsWindow)
        wizard->close();
    else
        wizard->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
    QVERIFY(!wizard->isVisible());
    QVERIFY(servers().isEmpty());
    QVERIFY(hint->isVisible());

    const QString path = home->path() + QStringLiteral("/Ferienbilder.nzb");
    QVERIFY(writeFile(path, nzbOfGeneratedArticles(2, 2000, 60)));
    ModalAnswerer answerer;
    answerer.acceptNext();
    // handleMessage takes the path as a later start would hand it over. The one dialog answered
    // must be the add dialog, and the NZB then sits in the queue.
    window->handleMessage(path);
    QCOMPARE(answerer.answeredCount(), 1);
    QCOMPARE(answerer.seen().first().className, QStringLiteral("DialogDownloadNzb"));
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QCOMPARE(manager->listNzbFiles.size(), 1);
    queued.append(manager->listNzbFiles.last());

    QTRY_VERIFY(hint->height() > 0 && !hint->visibleRegion().isEmpty());
    // Four blinks, starting from the full text: the words show on even steps and are empty on odd
    // ones. Pictures are taken of the first two steps.
    for (int blink = 0; blink < 4; ++blink) {
        QVERIFY(hint->isVisible());
        QTextDocument shown;
        shown.setHtml(hint->text());
        QCOMPARE(shown.toPlainText(), blink % 2 == 0 ? words : QString());
        if (blink < 2) {
            const QString picture = QStringLiteral("MainWindow_hintAfterCancelledWizard_%1_%2").arg(language).arg(blink);
            QVERIFY(!WidgetPicture::save(window.get(), picture).isEmpty());
        }
        window->slotLabelInfoStartServerBlink();
    }
}

void tst_MainWindowServers::startHintFollowsEveryRoad_data()
{
    // Each row gives the started state of each server, the road taken, whether the hint is blanked
    // by a blink first, and whether the hint is expected afterwards.
    QTest::addColumn<QList<bool>>("started");
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("blankFirst");
    QTest::addColumn<bool>("hint");
    QTest::newRow("nothing imported, no server") << QList<bool>() << "import nothing" << false << true;
    QTest::newRow("imported beside a started server") << QList<bool>{true} << "import" << false << false;
    QTest::newRow("imported beside a stopped server") << QList<bool>{false} << "import" << false << true;
    QTest::newRow("imported into an empty list") << QList<bool>() << "import" << false << true;
    QTest::newRow("wizard beside a started server") << QList<bool>{true} << "wizard" << false << false;
    QTest::newRow("wizard cancelled, no server") << QList<bool>() << "wizard cancelled" << false << true;
    QTest::newRow("wizard cancelled beside a started server") << QList<bool>{true} << "wizard cancelled" << false << false;
    QTest::newRow("editor cancelled, no server") << QList<bool>() << "editor cancelled" << false << true;
    QTest::newRow("editor cancelled beside a started server") << QList<bool>{true} << "editor cancelled" << false << false;
    QTest::newRow("started") << QList<bool>{false} << "start" << false << false;
    QTest::newRow("the last started one stopped") << QList<bool>{true} << "stop" << false << true;
    QTest::newRow("one of two started ones stopped") << QList<bool>{true, true} << "stop" << false << false;
    QTest::newRow("started and stopped between two blinks") << QList<bool>{false} << "start and stop" << true << true;
    QTest::newRow("a stopped one deleted beside a started one") << QList<bool>{true, false} << "delete last row" << false << false;
    QTest::newRow("a stopped one deleted beside a stopped one") << QList<bool>{false, false} << "delete last row" << false << true;
    QTest::newRow("the last server deleted") << QList<bool>{false} << "delete last row" << false << false;
}

// Whatever road servers come, go or change state by, the hint is shown, with its words whole,
// exactly while no server is started; with none configured, an addition (also one cancelled, in
// the editor or the wizard) and an import show it, a deletion of the last one hides it. Servers without connections start and
// stop at once, without a news server.
void tst_MainWindowServers::startHintFollowsEveryRoad()
{
    QFETCH(QList<bool>, started);
    QFETCH(QString, road);
    QFETCH(bool, blankFirst);
    QFETCH(bool, hint);
    for (int i = 0; i < started.size(); ++i)
        servers().append(makeServer(1 + i, QStringLiteral("server %1").arg(i), 119, 0, started.at(i)));
    makeWindow();
    window->show();
    // The blinks below are the test's own.
    MainWindowTestAccess::timerBlink(*window).stop();
    QLabel *label = ui().labelClickOnStartBtnToBegin;
    const QString words = label->text();
    QVERIFY(!words.isEmpty());
    // The hint is blanked by a blink before the road. A hint shown afterwards must carry its whole
    // words again, not the blinked-off empty text.
    if (blankFirst) {
        window->slotLabelInfoStartServerBlink();
        QVERIFY(label->text().isEmpty());
    }
    ModalAnswerer answerer;
    if (road.startsWith(QLatin1String("import"))) {
        QList<NntpServer *> imported;
        // "import nothing" passes an empty list: even then, with no server configured, the hint
        // shows.
        if (road == QLatin1String("import"))
            imported.append(makeServer(9, QStringLiteral("imported"), 119, 1));
        window->slotAddNewServerFromImport(imported);
        qDeleteAll(imported);
    } else if (road == QLatin1String("wizard")) {
        DialogWizard *wizard = MainWindowTestAccess::dialogWizard(*window);
        wizard->findChild<QLineEdit *>(QStringLiteral("lineEditServerName"))->setText(QStringLiteral("news.example"));
        emit wizard->accepted();
    } else if (road == QLatin1String("wizard cancelled")) {
        DialogWizard *wizard = MainWindowTestAccess::dialogWizard(*window);
        // Open at the first showing without servers; from the tool bar otherwise.
        if (!wizard->isVisible())
            ui().actionConfiguration_Wizard->trigger();
        QTRY_VERIFY(wizard->isVisible());
        wizard->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
        QVERIFY(!wizard->isVisible());
    } else if (road == QLatin1String("editor cancelled")) {
        // Rejecting the editor adds nothing; its only effect is on the hint.
        answerer.rejectNext();
        ui().pushButtonAddServer->click();
        QCOMPARE(answerer.answeredCount(), 1);
    } else if (road == QLatin1String("delete last row")) {
        // The last row is deleted; in the one-server row that is the only server, and with it the
        // hint goes.
        ui().tableWidgetServers->selectRow(started.size() - 1);
        answerer.pressNext(QMessageBox::Ok);
        ui().pushButtonDeleteServer->click();
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(servers().size(), started.size() - 1);
    } else {
        // "start" clicks once, "stop" once on a started server, and "start and stop" clicks twice;
        // afterwards the first server's flag must be set only on the "start" road.
        if (road != QLatin1String("stop"))
            clickRow(0);
        if (road != QLatin1String("start"))
            clickRow(0);
        QCOMPARE(servers().first()->bStarted, road == QLatin1String("start"));
    }
    QCOMPARE(label->isVisible(), hint);
    if (hint)
        QCOMPARE(label->text(), words);
    // Pictures are taken only where the hint shows with no server left, named after the road with
    // its spaces turned to underscores.
    if (hint && servers().isEmpty()) {
        const QString picture = QStringLiteral("MainWindow_hintWithoutServers_") + QString(road).replace(QLatin1Char(' '), QLatin1Char('_'));
        QVERIFY(!WidgetPicture::save(window.get(), picture).isEmpty());
    }
}

// Every report the manager relays shows in the connection's own row.
void tst_MainWindowServers::connectionStatuses()
{
    NntpTestServer news;
    QVERIFY(news.start());
    // The plain server has one connection and the secure one two, so the secure server's rows are
    // 1 and 2, with lock and unlock icons telling them apart.
    servers().append(makeServer(1, QStringLiteral("plain"), news.port(), 1));
    servers().append(makeServer(2, QStringLiteral("secure"), news.port(), 2));
    servers().last()->bSsl = true;
    makeWindow();
    window->show();
    clickRow(0);
    clickRow(1);
    QTableWidget *threads = ui().tableWidgetServerThreads;
    QCOMPARE(threads->rowCount(), 3);
    QCOMPARE(threads->item(1, 0)->text(), QStringLiteral(" secure "));
    QVERIFY(threads->item(0, 0)->icon().pixmap(16).toImage() == QIcon(":/images/unlock.png").pixmap(16).toImage());
    QVERIFY(threads->item(1, 0)->icon().pixmap(16).toImage() == QIcon(":/images/lock.png").pixmap(16).toImage());
    // Stop the connections so that only the reports below reach the rows.
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    manager->pauseAllThreads(true);
    // The secure server's last connection must sit in row 2. Every report below is emitted with
    // its id, and the row's status after each report is compared.
    const quint32 id = MainWindowTestAccess::hashServerThreads(*window).value(2)->last();
    const int row = MainWindowTestAccess::hashThreadRows(*window).value(id);
    QCOMPARE(row, 2);
    // The segment exists only to be passed to the missing and error reports, which show its
    // message id.
    NzbSegment segment;
    segment.setMessageId(QStringLiteral("part1@example"));
    // Each entry pairs a report with the status it must leave. signalWorking shows " Idle" as
    // signalIdle does, and each report replaces the previous one.
    const struct {
        std::function<void()> report;
        QString status;
    } reports[] = {
        {[&] { emit manager->signalDate(id); }, QStringLiteral(" Date")},
        {[&] { emit manager->signalCapabilities(id); }, QStringLiteral(" Capabilities")},
        {[&] { emit manager->signalHelp(id); }, QStringLiteral(" Help")},
        {[&] { emit manager->signalStat(QStringLiteral("x@y"), id); }, QStringLiteral(" Stat x@y")},
        {[&] { emit manager->signalSelectGroup(QStringLiteral("alt.test"), id); }, QStringLiteral(" Select group alt.test")},
        {[&] { emit manager->signalGetGroups(id); }, QStringLiteral(" Downloading Groups")},
        {[&] { emit manager->signalDisconnect(id); }, QStringLiteral(" Disconnecting from server")},
        {[&] { emit manager->signalConnect(id); }, QStringLiteral(" Connecting to server")},
        {[&] { emit manager->signalBody(QStringLiteral("part1@example"), id); }, QStringLiteral(" Downloading part1@example")},
        {[&] { emit manager->signalIdle(id); }, QStringLiteral(" Idle")},
        {[&] { emit manager->signalWorking(id); }, QStringLiteral(" Idle")},
        {[&] { emit manager->signalPaused(id); }, QStringLiteral(" Paused")},
        {[&] { emit manager->signalInfoSegmentIsMissing(id, &segment); },
         QStringLiteral(" Segment is missing on server: part1@example")},
        {[&] { emit manager->signalSegmentErrorConnect(id, &segment, QStringLiteral("Error: Authentication failed on server")); },
         QStringLiteral(" Error: Authentication failed on server")},
    };
    for (const auto &entry : reports) {
        entry.report();
        QCOMPARE(threads->item(row, 2)->text(), entry.status);
    }
    // Reports of an unknown connection reach no row.
    emit manager->signalIdle(999);
    emit manager->signalThreadCurrentSpeedBytesPerSec(999999, 999);
    for (int other = 0; other < row; ++other)
        QVERIFY(!threads->item(other, 2)->text().contains(QStringLiteral("Authentication")));
    QCOMPARE(threads->item(row, 2)->text(), QStringLiteral(" Error: Authentication failed on server"));
}

void tst_MainWindowServers::connectionRowKeepsTheLastError_data()
{
    QTest::addColumn<bool>("refusedPort");
    QTest::addColumn<int>("retryMs");
    QTest::addColumn<QString>("expectStatus"); // a pattern

    // The status must end with the time of the next attempt. Later failures put "failed N times in
    // a row, " in front of it.
    const QString at = QStringLiteral("next attempt at \\d\\d:\\d\\d:\\d\\d\\)$");
    const QString refusal = QStringLiteral("^ Error: Authentication failed/rejected \\(481\\): check the login and password of this server \\(");
    // A 60 s retry leaves the first failure on screen. A 50 ms retry causes many failures, so the
    // count shows; the refused-port row expects a refused connection instead of a refused log-in.
    QTest::newRow("refused log-in, first failure") << false << 60000 << refusal + at;
    QTest::newRow("refused log-in, later failures") << false << 50
        << refusal + QStringLiteral("failed \\d+ times in a row, ") + at;
    QTest::newRow("refused port, later failures") << true << 50
        << QStringLiteral("^ Connection refused \\(failed \\d+ times in a row, ") + at;
}

// A connection that cannot connect or log in shows why in its row, with the time of its next
// attempt, until that attempt starts; each later failure shows it again, with the count, instead
// of the drop that ended the attempt.
void tst_MainWindowServers::connectionRowKeepsTheLastError()
{
    QFETCH(bool, refusedPort);
    QFETCH(int, retryMs);
    QFETCH(QString, expectStatus);

    NntpTestServer news;
    QVERIFY(news.start());
    news.setCredentials(QStringLiteral("reader"), QStringLiteral("secret"));
    NntpTestServer::ConnectionFaults refusing;
    // Every connection to this server has its log-in refused.
    refusing.refuseLogin = true;
    news.setDefaultConnectionFaults(refusing);
    quint16 port = news.port();
    if (refusedPort) {
        // gone lives only inside this block, and its port becomes the server record's port; for
        // this row a refused connection is expected.
        NntpTestServer gone;
        QVERIFY(gone.start());
        port = gone.port();
    }
    NntpServer *record = makeServer(1, QStringLiteral("news"), port, 1);
    record->strLogin = QStringLiteral("reader");
    record->strPassword = QStringLiteral("secret");
    servers().append(record);
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // All other engine waits are cut to a hundredth. The retry wait is the row's value, with twice
    // that as its maximum.
    EngineWaits waits = EngineWaits().scaled(0.01);
    waits.failedConnectMs = retryMs;
    waits.maxFailedConnectMs = 2 * retryMs;
    manager->setEngineWaits(waits);
    makeWindow();
    window->show();
    // An NZB of one article is queued before the server is started.
    QVERIFY(queueNzb(nzbOfGeneratedArticles(1, 1000, 40), QStringLiteral("waiting")));
    clickRow(0);
    QTableWidget *threads = ui().tableWidgetServerThreads;
    QCOMPARE(threads->rowCount(), 1);

    const QRegularExpression expected(expectStatus);
    QTRY_VERIFY2_WITH_TIMEOUT(expected.match(threads->item(0, 2)->text()).hasMatch(),
                              qPrintable(threads->item(0, 2)->text()), 20000);
    // Wider than the column at times: the tool tip holds it whole.
    QCOMPARE(threads->item(0, 2)->toolTip(), threads->item(0, 2)->text().trimmed());
    // With a 60 s retry, the refusal stays unchanged for half a second, and the test server has
    // seen exactly one connection.
    if (retryMs >= 60000) {
        // Nothing but the next attempt replaces it.
        const QString shown = threads->item(0, 2)->text();
        QTest::qWait(500);
        QCOMPARE(threads->item(0, 2)->text(), shown);
        QCOMPARE(news.connectionCount(), 1);
        WidgetPicture::save(threads, QStringLiteral("MainWindowServers_connection_refused_login"));
    }
}

void tst_MainWindowServers::connectionSpeeds_data()
{
    QTest::addColumn<quint64>("bytesPerSecond");
    QTest::addColumn<QString>("text");
    // 1536 bytes is 1.5 KiB, shown cut to "1 KiB/s". 1500 KiB is 1500 / 1024 ≈ 1.4648 MiB, shown
    // as "1.46 MiB/s". Exactly 1 MiB drops its decimals.
    QTest::newRow("idle") << quint64(0) << "0 KiB/s";
    QTest::newRow("1.5 KiB/s cut to whole KiB") << quint64(1536) << "1 KiB/s";
    QTest::newRow("1.5 MiB/s") << quint64(1536 * 1024) << "1.5 MiB/s";
    QTest::newRow("exactly 1 MiB/s") << quint64(1024 * 1024) << "1 MiB/s";
    QTest::newRow("1500 KiB/s") << quint64(1500 * 1024) << "1.46 MiB/s";
}

void tst_MainWindowServers::connectionSpeeds()
{
    QFETCH(quint64, bytesPerSecond);
    QFETCH(QString, text);
    // Port 1 and paused connections: the speed shown comes only from the report emitted below for
    // the server's first connection id.
    servers().append(makeServer(1, QStringLiteral("news"), 1, 1));
    makeWindow();
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    manager->pauseAllThreads(true);
    clickRow(0);
    const quint32 id = MainWindowTestAccess::hashServerThreads(*window).value(1)->first();
    emit manager->signalThreadCurrentSpeedBytesPerSec(bytesPerSecond, id);
    QCOMPARE(ui().tableWidgetServerThreads->item(0, 1)->text(), text);
}

// The pause/play button pauses every connection and resumes them; "Pause" pauses whatever the
// state was.
void tst_MainWindowServers::pauseAndResume()
{
    NntpTestServer news;
    QVERIFY(news.start());
    servers().append(makeServer(1, QStringLiteral("news"), news.port(), 2));
    makeWindow();
    window->show();
    clickRow(0);
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QMenu &menu = MainWindowTestAccess::menuDelayedPause(*window);
    // The delayed-pause menu has ten entries; entry 4 is the one-hour pause, and entry 9 carries
    // 21600 as its data.
    QCOMPARE(menu.actions().size(), 10);
    QCOMPARE(menu.actions().at(4)->text(), QStringLiteral("Pause for 1 hour"));
    QCOMPARE(menu.actions().at(9)->data().toInt(), 21600);
    QCOMPARE(ui().pushButtonDifferedPause->menu(), &menu);
    // True only when every manager thread has the given paused flag; an empty thread list also
    // gives true.
    auto allPaused = [manager](bool paused) {
        for (const ThreadNntp *thread : qAsConst(manager->listThreads)) {
            if (thread->bPaused != paused)
                return false;
        }
        return true;
    };

    // Each click on the pause/play button flips the window's pause, every thread, the tool tip and
    // the menu's first entry. Weights 75 and 50 are QFont::Bold and QFont::Normal.
    ui().pushButtonPausePlay->click();
    QVERIFY(MainWindowTestAccess::bPaused(*window));
    QVERIFY(allPaused(true));
    QCOMPARE(ui().pushButtonPausePlay->toolTip(), QStringLiteral("Start connections"));
    QCOMPARE(menu.actions().first()->font().weight(), 75);
    ui().pushButtonPausePlay->click();
    QVERIFY(!MainWindowTestAccess::bPaused(*window));
    QVERIFY(allPaused(false));
    QCOMPARE(ui().pushButtonPausePlay->toolTip(), QStringLiteral("Pause connections"));
    QCOMPARE(menu.actions().first()->font().weight(), 50);

    // The first entry only ever pauses: triggered twice, it leaves everything paused, with no
    // countdown timer running.
    menu.actions().first()->trigger();
    QVERIFY(allPaused(true));
    menu.actions().first()->trigger();
    QVERIFY(MainWindowTestAccess::bPaused(*window));
    QVERIFY(allPaused(true));
    QVERIFY(!MainWindowTestAccess::timerDelayedPause(*window).isActive());
}

// A timed pause (shortened here) counts down, shows its time left in the paused rows, and
// resumes by itself with every entry in normal weight; the button ends it at once.
void tst_MainWindowServers::timedPauseResumesByItself()
{
    NntpTestServer news;
    QVERIFY(news.start());
    servers().append(makeServer(1, QStringLiteral("news"), news.port(), 1));
    makeWindow();
    window->show();
    clickRow(0);
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QMenu &menu = MainWindowTestAccess::menuDelayedPause(*window);
    QAction *fiveMinutes = menu.actions().at(1);
    QAction *oneHour = menu.actions().at(4);

    // The one-hour pause shows in bold, and a tick shows its countdown. Either value is accepted,
    // since the tick may fall just after a second has passed.
    oneHour->trigger();
    QVERIFY(MainWindowTestAccess::bPaused(*window));
    QCOMPARE(oneHour->font().weight(), 75);
    window->slotPausedTick();
    QVERIFY(MainWindowTestAccess::strPausedCountdown(*window) == QStringLiteral("01:00:00")
            || MainWindowTestAccess::strPausedCountdown(*window) == QStringLiteral("00:59:59"));
    const quint32 id = MainWindowTestAccess::hashServerThreads(*window).value(1)->first();
    // A paused report during a timed pause shows the delay before the connection starts again.
    emit manager->signalPaused(id);
    QVERIFY(ui().tableWidgetServerThreads->item(0, 2)->text().startsWith(
        QStringLiteral(" Paused - Delay before thread starts: ")));

    // The five-minute entry is given a data value of 2, which makes the timed pause run out within
    // the 15 s wait below. Triggering it takes the bold from the one-hour entry.
    fiveMinutes->setData(2);
    fiveMinutes->trigger();
    QCOMPARE(fiveMinutes->font().weight(), 75);
    QCOMPARE(oneHour->font().weight(), 50);
    QVERIFY(manager->listThreads.first()->bPaused);
    // Once the pause runs out, everything resumes, the countdown and the timer stop, and every
    // entry returns to normal weight. A paused report then shows the plain " Paused".
    QTRY_VERIFY_WITH_TIMEOUT(!MainWindowTestAccess::bPaused(*window), 15000);
    QVERIFY(!manager->listThreads.first()->bPaused);
    QVERIFY(MainWindowTestAccess::strPausedCountdown(*window).isEmpty());
    QVERIFY(!MainWindowTestAccess::timerDelayedPause(*window).isActive());
    for (QAction *action : menu.actions())
        QCOMPARE(action->font().weight(), 50);
    emit manager->signalPaused(id);
    QCOMPARE(ui().tableWidgetServerThreads->item(0, 2)->text(), QStringLiteral(" Paused"));

    // The button during a timed pause resumes at once.
    oneHour->trigger();
    ui().pushButtonPausePlay->click();
    QVERIFY(!MainWindowTestAccess::bPaused(*window));
    QVERIFY(!MainWindowTestAccess::timerDelayedPause(*window).isActive());
    QVERIFY(MainWindowTestAccess::strPausedCountdown(*window).isEmpty());
}

void tst_MainWindowServers::startingWhilePausedStartsPaused()
{
    // Port 1 is never connected to, because the pause button is pressed before the row is started.
    // Both new threads must begin paused.
    servers().append(makeServer(1, QStringLiteral("news"), 1, 2));
    makeWindow();
    ui().pushButtonPausePlay->click();
    clickRow(0);
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QCOMPARE(manager->listThreads.size(), 2);
    for (const ThreadNntp *thread : qAsConst(manager->listThreads))
        QVERIFY(thread->bPaused);
}

// The engine paused everything (segment files cannot be written): the window shows the pause as
// its own and says why, without holding anything up.
void tst_MainWindowServers::downloadsPausedByTheEngine()
{
    makeWindow();
    window->show();
    // The engine reports a pause with its reason. The window takes the pause as its own, shows the
    // reason in a box, and leaves no modal widget open, so nothing is held up.
    emit DownloadNzbManager::getInstance()->signalDownloadsPaused(QStringLiteral("The Cache folder is gone"));
    QVERIFY(MainWindowTestAccess::bPaused(*window));
    QCOMPARE(ui().pushButtonPausePlay->toolTip(), QStringLiteral("Start connections"));
    QMessageBox *box = window->findChild<QMessageBox *>();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(box->text().contains(QStringLiteral("The Cache folder is gone")));
    QVERIFY(!QApplication::activeModalWidget());
    // After the box is closed, the pause/play button resumes, as it would after a pause the user
    // made.
    box->close();
    ui().pushButtonPausePlay->click();
    QVERIFY(!MainWindowTestAccess::bPaused(*window));
}

void tst_MainWindowServers::bandwidthShares_data()
{
    QTest::addColumn<int>("connections");
    QTest::addColumn<int>("sliderBefore");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<quint64>("share");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("sliderAfter");
    // Scale top: 1000 KiB/s, 1024000 bytes per second.
    QTest::newRow("slider at 2, four connections") << 4 << 4 << 2 << QString() << quint64(512000) << quint64(128000) << "" << 2;
    QTest::newRow("slider at 1") << 1 << 4 << 1 << QString() << quint64(256000) << quint64(256000) << "" << 1;
    QTest::newRow("slider at 3") << 2 << 4 << 3 << QString() << quint64(768000) << quint64(384000) << "" << 3;
    QTest::newRow("20 KiB/s typed, three connections") << 3 << 4 << -1 << "20" << quint64(20480) << quint64(15360) << "20" << 4;
    QTest::newRow("00150 typed") << 1 << 2 << -1 << "00150" << quint64(153600) << quint64(153600) << "150" << 2;
    QTest::newRow("0 typed, slider at 2") << 1 << 2 << -1 << "0" << quint64(0) << quint64(0) << "" << 4;
    QTest::newRow("field cleared, slider at 4") << 1 << 4 << -1 << "" << quint64(0) << quint64(0) << "" << 4;
    QTest::newRow("no connection") << 0 << 4 << 2 << QString() << quint64(512000) << quint64(0) << "" << 2;
}

void tst_MainWindowServers::bandwidthShares()
{
    QFETCH(int, connections);
    QFETCH(int, sliderBefore);
    QFETCH(int, slider);
    QFETCH(QString, typed);
    QFETCH(quint64, limit);
    QFETCH(quint64, share);
    QFETCH(QString, field);
    QFETCH(int, sliderAfter);
    AppConfiguration::getInstance()->autoDetectBandwidthLimit = false;
    AppConfiguration::getInstance()->autoSpeedLimit = 1000;
    // The server gets at least one connection, but for the no-connection row its row is never
    // started, so no thread exists to check.
    servers().append(makeServer(1, QStringLiteral("news"), 1, qMax(connections, 1)));
    makeWindow();
    // The scale top is 1000 KiB/s, or 1024000 bytes/s, because detection is off.
    QCOMPARE(MainWindowTestAccess::uiMaxSpeed(*window), quint64(1024000));
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    manager->pauseAllThreads(true);
    if (connections > 0)
        clickRow(0);
    ui().verticalSliderBandwidth->setValue(sliderBefore);
    if (slider > 0) {
        ui().verticalSliderBandwidth->setValue(slider);
        // Value 4 means no limit; any other value shows its percentage, slider × 25.
        QCOMPARE(ui().verticalSliderBandwidth->toolTip(),
                 slider == 4 ? QStringLiteral("No bandwidth limiting") : QStringLiteral("Limit bandwidth: %1%").arg(slider * 25));
    } else {
        ui().lineEditManualLimitBandwidth->setText(typed);
        // The typed value takes effect only when editing finishes, so the slot is called here as
        // leaving the field would call it.
        window->slotManualLimitBandwidthEditingFinished();
    }
    QCOMPARE(manager->uiBandwidthLimit, limit);
    for (const ThreadNntp *thread : qAsConst(manager->listThreads))
        QCOMPARE(thread->connection.speedLimit(), share);
    QCOMPARE(ui().lineEditManualLimitBandwidth->text().trimmed(), field);
    QCOMPARE(ui().verticalSliderBandwidth->value(), sliderAfter);
}

// A real download under a limit set by the slider or typed by hand: the bytes that arrive in
// five seconds stay within 20 % above the limit (a busy machine can only make it slower).
void tst_MainWindowServers::limitHoldsDuringADownload_data()
{
    QTest::addColumn<bool>("bySlider");
    QTest::newRow("slider at 25 %") << true;
    QTest::newRow("typed by hand") << false;
}

void tst_MainWindowServers::limitHoldsDuringADownload()
{
    QFETCH(bool, bySlider);
    // 400 KiB/s is 409600 bytes/s, which is also a quarter of the 1600 KiB/s top. Slider value 1
    // and the typed "400" therefore give the same limit.
    const quint64 limit = 400 * 1024;
    AppConfiguration::getInstance()->autoDetectBandwidthLimit = false;
    AppConfiguration::getInstance()->autoSpeedLimit = 1600;
    NntpTestServer news;
    QVERIFY(news.start());
    servers().append(makeServer(1, QStringLiteral("news"), news.port(), 3));
    makeWindow();
    window->show();
    if (bySlider) {
        ui().verticalSliderBandwidth->setValue(1);
    } else {
        ui().lineEditManualLimitBandwidth->setText(QStringLiteral("400"));
        window->slotManualLimitBandwidthEditingFinished();
    }
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QCOMPARE(manager->uiBandwidthLimit, limit);
    // 200 articles of 40000 bytes over 3 connections. The two rows use different seeds, so their
    // message ids differ.
    NzbFiles *nzb = queueNzb(nzbOfGeneratedArticles(200, 40000, bySlider ? 1000 : 3000), QStringLiteral("limited"));
    QVERIFY(nzb);
    clickRow(0);
    // The measurement starts one second after the first bytes arrive. Over five seconds, the rate
    // may be at most 1.2 × 409600 = 491520 bytes/s, and some bytes must arrive.
    QTRY_VERIFY_WITH_TIMEOUT(nzb->getByteProgress().downloaded > 0, 60000);
    QTest::qWait(1000);
    const quint64 before = nzb->getByteProgress().downloaded;
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::qWait(5000);
    const quint64 received = nzb->getByteProgress().downloaded - before;
    const double seconds = elapsed.elapsed() / 1000.0;
    const double rate = received / seconds;
    qInfo("received %llu bytes in %.2f s: %.0f bytes/s against a limit of %llu", received, seconds, rate, limit);
    QVERIFY2(rate <= limit * 1.2, qPrintable(QStringLiteral("%1 bytes/s").arg(rate)));
    QVERIFY(received > 0);
}

// The tick against a known queue: speeds, average, totals, time left, tool tip, chart.
void tst_MainWindowServers::statisticsTick()
{
    servers().append(makeServer(1, QStringLiteral("news"), 1, 1));
    servers().first()->uiBytesDownloaded = 2 * 1024 * 1024;
    makeWindow();
    // The test goes on only while the hold holds, as isHolding reports.
    const TotalSpeedHold hold;
    QVERIFY(hold.isHolding());
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QTableWidget *infos = ui().tableWidgetDownloadInfos;
    auto info = [infos](int row) { return infos->item(row, 1) ? infos->item(row, 1)->text() : QString(); };

    // Right after start: nothing yet.
    window->slotCurrentSpeedDownload();
    QCOMPARE(info(0), QStringLiteral("0 KiB/s"));
    QCOMPARE(info(1), QStringLiteral("0 KiB/s"));
    QCOMPARE(info(2), QStringLiteral("0 KiB (0%)"));
    QCOMPARE(info(4), QString());
    QCOMPARE(MainWindowTestAccess::trayIcon(*window)->toolTip(), QStringLiteral("Tessaquill+"));
    QCOMPARE(ui().tableWidgetServers->item(0, 2)->text(), QStringLiteral(" 2 MiB "));
    QVERIFY(MainWindowTestAccess::timerSpeed(*window).isActive());
    // The counter grows to its widest texts while the window is open: it stays on one line.
    QTableWidget *table = ui().tableWidgetServers;
    // About 1 TiB, just under 1 TiB, and 9999 TiB. After each tick, the counter column must be at
    // least as wide as its content.
    for (const quint64 bytes : {quint64(1048565) * 1024, quint64(1023) * 1024 * 1024 * 1024 + quint64(1013) * 1024 * 1024,
                                quint64(9999) * 1024 * 1024 * 1024 * 1024}) {
        servers().first()->uiBytesDownloaded = bytes;
        window->slotCurrentSpeedDownload();
        // The cast reaches sizeHintForColumn as QAbstractItemView declares it, which is public
        // there; QTableView declares its override protected.
        QVERIFY2(table->columnWidth(2) >= static_cast<QAbstractItemView *>(table)->sizeHintForColumn(2),
                 qPrintable(table->item(0, 2)->text()));
    }
    servers().first()->uiBytesDownloaded = 2 * 1024 * 1024;

    // A known queue: 30 MiB to download, 10 MiB there; a deleted NZB does not count.
    NzbFiles counted;
    counted.uiSizeToDownload = 30 * 1024 * 1024;
    counted.uiDownloaded = 10 * 1024 * 1024;
    NzbFiles deleted;
    deleted.bDeleted = true;
    deleted.uiSizeToDownload = 1000;
    manager->listNzbFiles.append(&counted);
    manager->listNzbFiles.append(&deleted);

    // Ten seconds at 300 KiB/s after a long idle time: average 100 KiB/s.
    manager->uiTotalSpeed = 300 * 1024;
    // After ten ticks at 300 KiB/s, the 30-point chart holds 300 at points 20 to 29 and 0 at point
    // 19. The average over the 30 points is 10 × 300 / 30 = 100 KiB/s. 10 MiB of 30 shows as 33 %,
    // with 20 MiB left.
    for (int i = 0; i < 10; ++i)
        window->slotCurrentSpeedDownload();
    QStandardItemModel *chart = MainWindowTestAccess::modelSpeedChart(*window);
    QCOMPARE(chart->data(chart->index(29, 1)).toULongLong(), quint64(300));
    QCOMPARE(chart->data(chart->index(20, 1)).toULongLong(), quint64(300));
    QCOMPARE(chart->data(chart->index(19, 1)).toULongLong(), quint64(0));
    QCOMPARE(info(0), QStringLiteral("300 KiB/s"));
    QCOMPARE(info(1), QStringLiteral("100 KiB/s"));
    QCOMPARE(info(2), QStringLiteral("10 MiB (33%)"));
    QCOMPARE(info(3), QStringLiteral("20 MiB"));
    // 20 MiB at 100 KiB/s: 204 s.
    QCOMPARE(info(4), QStringLiteral("00:03:24"));
    QCOMPARE(MainWindowTestAccess::trayIcon(*window)->toolTip(),
             QStringLiteral("Tessaquill+\r\nAvg Speed: 100 KiB/s\r\nTime: 00:03:24"));

    // One more tick: one more point, the oldest drops.
    manager->uiTotalSpeed = 1500 * 1024;
    // The chart shifts by one: 1500 is newest at 29, and the 300s now run from 19 to 28. 1500
    // KiB/s shows as 1.46 MiB/s.
    window->slotCurrentSpeedDownload();
    QCOMPARE(chart->data(chart->index(29, 1)).toULongLong(), quint64(1500));
    QCOMPARE(chart->data(chart->index(28, 1)).toULongLong(), quint64(300));
    QCOMPARE(chart->data(chart->index(19, 1)).toULongLong(), quint64(300));
    QCOMPARE(info(0), QStringLiteral("1.46 MiB/s"));

    // The three newest samples at 0: no average, no time left, a bare tray tool tip.
    manager->uiTotalSpeed = 0;
    // After these ticks, the points still hold ten 300s and the 1500, yet the shown average is 0
    // KiB/s, and the time left is empty.
    for (int i = 0; i < 3; ++i)
        window->slotCurrentSpeedDownload();
    QCOMPARE(info(1), QStringLiteral("0 KiB/s"));
    QCOMPARE(info(4), QString());
    QCOMPARE(MainWindowTestAccess::trayIcon(*window)->toolTip(), QStringLiteral("Tessaquill+"));

    // More downloaded than announced: above 100 %, nothing left.
    counted.uiDownloaded = 31 * 1024 * 1024;
    window->slotCurrentSpeedDownload();
    QCOMPARE(info(2), QStringLiteral("31 MiB (103%)"));
    QCOMPARE(info(3), QStringLiteral("0 KiB"));
    // The stack objects come out of the manager's list here, so it holds no pointer to them once
    // the function returns.
    manager->listNzbFiles.removeAll(&counted);
    manager->listNzbFiles.removeAll(&deleted);

    // With automatic detection the scale top is the fastest speed measured.
    QCOMPARE(MainWindowTestAccess::uiMaxSpeed(*window), quint64(1500 * 1024));
    QVERIFY(ui().verticalSliderBandwidth->isEnabled());
}

void tst_MainWindowServers::remainingTimeTexts_data()
{
    QTest::addColumn<quint64>("seconds");
    QTest::addColumn<QString>("text");
    // Under a minute shows as " < 1 minute". Longer times show as hours:minutes:seconds, and the
    // hours go past 99 without wrapping, so 360000 s shows as 100:00:00.
    QTest::newRow("59 seconds") << quint64(59) << " < 1 minute";
    QTest::newRow("61 seconds") << quint64(61) << "00:01:01";
    QTest::newRow("1 h 5 min 9 s") << quint64(3909) << "01:05:09";
    QTest::newRow("100 hours") << quint64(360000) << "100:00:00";
}

void tst_MainWindowServers::remainingTimeTexts()
{
    QFETCH(quint64, seconds);
    QFETCH(QString, text);
    makeWindow();
    const TotalSpeedHold hold;
    QVERIFY(hold.isHolding());
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // 30 samples of 30 KiB/s: the average is exactly 30 KiB/s.
    manager->uiTotalSpeed = 30 * 1024;
    // Thirty ticks fill every chart point with the same speed.
    for (int i = 0; i < 30; ++i)
        window->slotCurrentSpeedDownload();
    NzbFiles nzb;
    // The size is seconds × 30 KiB, so at 30 KiB/s the time left is exactly that many seconds:
    // 3909 × 30720 bytes takes 3909 s, shown as 01:05:09.
    nzb.uiSizeToDownload = seconds * 30 * 1024;
    manager->listNzbFiles.append(&nzb);
    window->slotCurrentSpeedDownload();
    manager->listNzbFiles.removeAll(&nzb);
    QCOMPARE(ui().tableWidgetDownloadInfos->item(4, 1)->text(), text);
}

// Pictures of both tables while two servers download.
void tst_MainWindowServers::picturesDuringADownload()
{
    NntpTestServer first;
    NntpTestServer second;
    // Both test servers send at most 60000 bytes/s per connection.
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = 60000;
    for (NntpTestServer *news : {&first, &second}) {
        QVERIFY(news->start());
        news->setDefaultConnectionFaults(slow);
    }
    // The first server's two connections take rows 0 and 1, and the second's takes row 2.
    servers().append(makeServer(1, QStringLiteral("news.first"), first.port(), 2));
    servers().append(makeServer(2, QStringLiteral("news.second"), second.port(), 1));
    servers().last()->bSsl = false;
    makeWindow();
    window->show();
    NzbFiles *nzb = queueNzb(nzbOfGeneratedArticles(12, 120000, 500), QStringLiteral("pictured"));
    QVERIFY(nzb);
    clickRow(0);
    clickRow(1);
    QTableWidget *threads = ui().tableWidgetServerThreads;
    // Waits until both servers download, then until row 0 shows a non-zero speed, then 2.5 s more
    // before the tick.
    QTRY_VERIFY_WITH_TIMEOUT(threads->item(0, 2)->text().startsWith(QStringLiteral(" Downloading "))
                                 && threads->item(2, 2)->text().startsWith(QStringLiteral(" Downloading ")),
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(threads->item(0, 1)->text().endsWith(QStringLiteral("/s"))
                                 && threads->item(0, 1)->text() != QStringLiteral("0 KiB/s"),
                             15000);
    QTest::qWait(2500);
    // The tick's totals are those of the download under way.
    window->slotCurrentSpeedDownload();
    const NzbFiles::ByteProgress progress = nzb->getByteProgress();
    const quint64 downloaded = progress.downloaded;
    const quint64 size = progress.sizeToDownload;
    QVERIFY(downloaded > 0 && downloaded < size);
    QTableWidget *infos = ui().tableWidgetDownloadInfos;
    // The expected texts come from the same progress. Sizes are divided by 1024 in integers before
    // formatting, and the percentage is integer division too; for example, 500000 of 1440000 bytes
    // gives 488 KiB and 34 %.
    QCOMPARE(infos->item(2, 1)->text(),
             window->formatSize(double(downloaded / 1024)) + QStringLiteral(" (%1%)").arg(downloaded * 100 / size));
    QCOMPARE(infos->item(3, 1)->text(), window->formatSize(double((size - downloaded) / 1024)));
    QVERIFY(infos->item(0, 1)->text().endsWith(QStringLiteral("/s")));
    QVERIFY(infos->item(1, 1)->text() != QStringLiteral("0 KiB/s"));
    QVERIFY(!infos->item(4, 1)->text().isEmpty());
    QVERIFY(!WidgetPicture::save(ui().tableWidgetServers, QStringLiteral("MainWindow_servers")).isEmpty());
    QVERIFY(!WidgetPicture::save(threads, QStringLiteral("MainWindow_connections")).isEmpty());
    QVERIFY(!WidgetPicture::save(window.get(), QStringLiteral("MainWindow_downloading")).isEmpty());
}

// One process runs this whole class, so the application object and the download manager are shared
// by all its tests.
QTEST_MAIN(tst_MainWindowServers)
#include "tst_MainWindowServers.moc"
