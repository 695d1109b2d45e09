/*
 * Drives the main window through the Qt Test framework. Each test builds a fresh window with
 * makeWindow into `window`, then works it through the private access of MainWindowTestAccess or
 * through its public slots and signals. It checks the form, the download manager singleton, the
 * configuration singleton and the saved settings. init gives every test a new GuiTestHome and sets
 * the configuration back to known values; cleanup first takes what a test left queued out through
 * the window, because the manager and the configuration outlive each window. Modal boxes are
 * answered by ModalAnswerer, opened addresses are caught by UrlCatcher, and raise requests are
 * watched by EventRecorder; the exit test runs last because it ends the manager for the rest of
 * the process.
 */
#include "MainWindowTestAccess.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "app/MDPriorityChangeEvent.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "config/AppConfiguration.h"
#include "config/WriteAsideNotes.h"
#include "engine/DownloadNzbManager.h"
#include "model/NntpServer.h"
#include "model/NzbFiles.h"
#include "model/NzbParser.h"
#include "postprocess/ThreadClean.h"
#include "QsLog/Logger.h"
#include "dialogs/DialogAbout.h"
#include "dialogs/DialogHistoryNzb.h"
#include "postprocess/gui/DialogManualRepairExtract.h"
#include "dialogs/DialogLogs.h"
#include "dialogs/DialogWizard.h"
#include "dialogs/ThreadTestConnection.h"

#include "BoxInFront.h"
#include "GuiTestHome.h"
#include "HttpTestServer.h"
#include "ModalAnswerer.h"
#include "WindowTestFixture.h"
#include "NntpTestArticle.h"
#include "NntpTestServer.h"
#include "TestThread.h"
#include "WidgetPicture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QTreeWidgetItem>
#include <QScreen>
#include <QtTest>

#include <functional>

#include <memory>

namespace {

// Receives the addresses the window opens with QDesktopServices.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Every address the window asked to open, in the order it asked; tests read its size to tell
    // that nothing, or exactly one folder, was opened.
    QList<QUrl> urls;

public slots:
    // QDesktopServices::setUrlHandler names this slot by the string "open", so it has to stay a
    // slot with this exact name and a const QUrl & argument, or the handler is never called.
    void open(const QUrl &url) { urls.append(url); }
};

// Runs an event loop that ends at once: after the exit sequence has told every loop to end,
// the next loops of the test must run again.
void allowEventLoopsAgain()
{
    // Queued before exec starts: the zero timer fires from inside the new loop, so exec returns as
    // soon as that loop has turned once instead of blocking the test.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The loop runs to its own quit; the waits that follow in the test (QTRY macros, QPointer
    // checks) then get loops that turn.
    QCoreApplication::exec();
}

// One file named `subject` in its subject line, with `segments` segments of 1000 bytes whose
// message ids are `subject.N@test`. Two documents of different subjects therefore never share an
// article. Example: "direct" gives the ids direct.1@test and direct.2@test.
// WindowTestFixture::nzbDocument differs: it takes a prefix and several file names.
QByteArray nzbDocument(const QString &subject, int segments = 2)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n";
    // The subject ends in the `yEnc (1/N)` form, N being the segment count, so the default gives
    // `(1/2)`.
    xml += "<file poster=\"p@x\" date=\"1300000000\" subject=\"&quot;" + subject.toUtf8() + "&quot; yEnc (1/"
           + QByteArray::number(segments) + ")\">\n<groups><group>alt.binaries.test</group></groups>\n<segments>\n";
    // Segment numbers run from 1 to `segments` inclusive; with a count of 0 the file gets an empty
    // segment list.
    for (int i = 1; i <= segments; ++i)
        xml += "<segment bytes=\"1000\" number=\"" + QByteArray::number(i) + "\">" + subject.toUtf8() + "."
               + QByteArray::number(i) + "@test</segment>\n";
    xml += "</segments>\n</file>\n</nzb>\n";
    return xml;
}

// Calls `seen` with the object for each event of one type that reaches the objects it watches.
class EventRecorder : public QObject
{
public:
    // The callback is moved in; nothing is recorded until the recorder is installed with
    // installEventFilter on each object to watch, and it must be removed from them before it is
    // destroyed.
    EventRecorder(QEvent::Type type, std::function<void(QObject *)> seen)
        : type(type),
          seen(std::move(seen))
    {
    }

protected:
    // Runs before the watched object's own handling of every event it receives, on the GUI thread.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the one type chosen at construction reaches the callback; every other event passes
        // unseen.
        if (event->type() == type)
            seen(watched);
        // Never consumes the event: returning false lets the watched object handle it exactly as
        // if unwatched, so recording changes nothing in what is being tested.
        return false;
    }

private:
    // The one event type recorded, fixed for the recorder's life.
    QEvent::Type type;
    // Called with the watched object, before that object has handled the event.
    std::function<void(QObject *)> seen;
};

// Creates the parent folders first, so paths under folders that do not exist yet, such as "/handed
// over/" or "/incoming ü/", can be written in one call.
bool writeFile(const QString &path, const QByteArray &content)
{
    // mkpath on an existing folder succeeds as well, so writing twice into the same folder needs
    // no check.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when the file opened and every byte was written; an existing file is truncated
    // first by WriteOnly.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionLeavesTheWindowReady();
    void splittersHoldTheFrames();
    void speedChartStartsEmpty();
    void windowLayoutComesBack();
    void endOfQueueTimer_data();
    void endOfQueueTimer();
    void bandwidthReference_data();
    void bandwidthReference();
    void versionCheckRequest_data();
    void versionCheckRequest();
    void managerSignalsReachTheWindow_data();
    void managerSignalsReachTheWindow();
    void formSignalsReachTheirSlots();
    void commandsReachTheManagerAtOnce();
    void settingsCopiedToTheManager_data();
    void settingsCopiedToTheManager();
    void decodingPriority();
    void trayIconAndMenu();
    void trayActionsFollowTheWindow();
    void hidingWithATray();
    void hidingWithoutATray();
    void trayActivation_data();
    void trayActivation();
    void trayMessageOpensTheLastFolder();
    void sleepPreventionFollowsTheQueue();
    void priorityEvent();
    void dragsAreAccepted();
    void noToolbarMenu();
    void configurationErrorIsShown();
    void unreadableSavedStateIsShown();
    void lostAdditionsAreNamedTruly_data();
    void lostAdditionsAreNamedTruly();
    void startBoxComesBeforeTheDialogsOfItsStart();
    void argumentsAndMessages();
    void argumentsThatAreNoNzbAreSaid();
    void unreadableNzbsAreNamed_data();
    void unreadableNzbsAreNamed();
    void exitQuestionAnsweredNo();
    void quitFromTheTrayShowsTheWindowFirst();
    void wizardWithoutServers_data();
    void wizardWithoutServers();
    void wizardStaysInFrontOfAnNzbAddedAtFirstStart_data();
    void wizardStaysInFrontOfAnNzbAddedAtFirstStart();
    void aboutBox();
    void oneLogViewerForTheRun();
    void manualRepairDialog();
    void historyWindowBuiltAnewWhenClosed();
    void historyWindowClosedDuringItsQuestion();
    void pictures();
    void firstShowingStartsTheSavedServers();
    // Last: the exit shuts the process's download manager down for good.
    void exitSavesEverythingAndLeavesNoThread();

private:
    // The one place tests build windows; the unique_ptr lets a test destroy one window and build
    // the next, as windowLayoutComesBack does three times.
    std::unique_ptr<MainWindow> makeWindow();
    // Sets the configuration singleton to the values each test starts from; it reads `home`, so it
    // must run after `home` is made.
    void resetConfiguration();

    // The running test's home; made in init, destroyed in cleanup after the window, since the
    // configuration's folders point into it.
    std::unique_ptr<GuiTestHome> home;
    // The window under test; a test may leave it set, because cleanup first removes the NZBs still
    // queued through it and only then resets it.
    std::unique_ptr<MainWindow> window;
};

void tst_MainWindow::initTestCase()
{
    // Run once for the program, the same set-up as WindowTestFixture::setUpApplication except the
    // tray function, which init sets before each test instead.
    WindowTestFixture::endEngineWithTheApplication();
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
    ProgramStart::setIdentity();
    // Tests hide and close windows many times; with the default, closing the last visible one
    // would end the application in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // The version check of every window built here goes nowhere (a refused local port).
    qputenv("TESSAQUILL_VERSION_URL", "http://127.0.0.1:1/version.txt");
}

void tst_MainWindow::init()
{
    // A new home for each test, so the folders the configuration points into start empty.
    home = std::make_unique<GuiTestHome>();
    // A home that could not be made fails the test here, before any configuration folder points
    // into it.
    QVERIFY(home->isValid());
    resetConfiguration();
    // No tray by default; the tray tests replace this function before they call makeWindow.
    MainWindow::systemTrayAvailable = [] { return false; };
}

void tst_MainWindow::cleanup()
{
    // First, while the window still exists: the manager outlives every window, and NZBs left
    // queued would be fetched by a later test's connections. removeNzbs does nothing when the test
    // failed before making a window.
    WindowTestFixture::removeQueuedNzbs(window.get());
    // The window goes before the home whose folders the configuration points to.
    window.reset();
    home.reset();
}

void tst_MainWindow::resetConfiguration()
{
    // Only fields the tests here change or read are set back; everything else keeps whatever the
    // previous test left.
    AppConfiguration *config = AppConfiguration::getInstance();
    // The list owns its servers: they are deleted before the list is cleared, including those
    // tests append with new NntpServer.
    qDeleteAll(config->serversConfiguration.listServers);
    config->serversConfiguration.listServers.clear();
    // Cleared without deleting the NZBs: cleanup has already taken the queued ones out through
    // removeQueuedNzbs and deleteNzb.
    config->nzbConfiguration.listNzbFiles.clear();
    config->shutdownSaved = false;
    config->shutdownType = 0;
    config->autoDetectBandwidthLimit = true;
    config->autoSpeedLimit = 0;
    // In seconds; the manager holds it in milliseconds, which settingsCopiedToTheManager checks,
    // 30 s giving 30000 ms.
    config->socketTimeout = 30;
    config->autoUnrar = true;
    config->autoUnsplit = true;
    // False makes an added NZB open the add dialog; tests that need NZBs queued without a question
    // set it to true themselves before adding.
    config->autoDownloadNzb = false;
    config->autoCreateSubFolderInDestination = true;
    // All three work folders lie inside the test's home, so files a test makes there are gone with
    // the home.
    config->cacheFolder = home->dataFolder() + QStringLiteral("/Cache");
    config->downloadFolder = home->dataFolder() + QStringLiteral("/Download");
    config->destinationFolder = home->dataFolder() + QStringLiteral("/Destination");
    config->webConfiguration.homePage.clear();
    config->webConfiguration.homePageLaunch = false;
    config->searchHistory.clear();
    config->autoSaveHistoNzb = false;
}

std::unique_ptr<MainWindow> tst_MainWindow::makeWindow()
{
    // A plain construction, not shown: the tests that need a showing call show or addNzbFile
    // themselves.
    return std::make_unique<MainWindow>();
}

void tst_MainWindow::constructionLeavesTheWindowReady()
{
    // Built and never shown: everything checked here must already hold right after construction.
    window = makeWindow();
    MainWindow &w = *window;
    Ui::MainWindow &ui = MainWindowTestAccess::ui(w);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Tessaquill+ 1.4.1"));
    QVERIFY(ui.labelClickOnStartBtnToBegin->isHidden());
    // The minimize action ends the toolbar, with a separator just before it.
    QCOMPARE(ui.mainToolBar->actions().last(), ui.actionMinimize);
    QVERIFY(ui.mainToolBar->actions().at(ui.mainToolBar->actions().size() - 2)->isSeparator());

    // Each timer with the interval it must have and whether it runs. The speed timer ticks every
    // 1000 ms. The stopped ones start at 0 here.
    const struct {
        QTimer &timer;
        int interval;
        bool active;
    } timers[] = {
        {MainWindowTestAccess::timerSpeed(w), 1000, true},
        {MainWindowTestAccess::timerBlink(w), 750, true},
        {MainWindowTestAccess::timerRefreshDrivesFreeSpace(w), 10000, true},
        {MainWindowTestAccess::timerPreventSuspend(w), 15000, true},
        {MainWindowTestAccess::timerShutdown(w), 0, false},
        {MainWindowTestAccess::timerDelayedPause(w), 0, false},
    };
    // The interval is compared only for running timers; a stopped timer's interval is left
    // unchecked.
    for (const auto &timer : timers) {
        QCOMPARE(timer.timer.isActive(), timer.active);
        if (timer.active)
            QCOMPARE(timer.timer.interval(), timer.interval);
    }
    // Visible even though init made systemTrayAvailable return false: the icon is shown whatever
    // that function says.
    QVERIFY(MainWindowTestAccess::trayIcon(w)->isVisible());
    // No showing yet, so the work of the first showing, such as starting saved servers or opening
    // the wizard, is still to come.
    QVERIFY(!MainWindowTestAccess::bFirstShowDone(w));
    QVERIFY(!MainWindowTestAccess::bSuspendPrevented(w));
    // No session bus in this test: no taskbar entry to show progress on.
    QVERIFY(!MainWindowTestAccess::hasTaskbar(w));
    // The destinations action and the search tab's download button carry the window's own
    // destination menus.
    QCOMPARE(ui.actionDestinations->menu(), MainWindowTestAccess::menuOpenDestination(w));
    QCOMPARE(ui.pushButtonSearchDownloadNzbDestination->menu(), MainWindowTestAccess::menuDownloadToDestination(w));
    // The browser tab's network manager exists from construction, before any page is asked for.
    QVERIFY(MainWindowTestAccess::networkManagerBrowser(w));
    QVERIFY(ui.labelWebDownloading->isHidden());
    QVERIFY(ui.progressBarWebDownload->isHidden());
    QVERIFY(ui.labelLoadStartedInfo->isHidden());
    // No page loaded, so there is no history to go back or forward through, and the home button is
    // off because resetConfiguration cleared the home page.
    QVERIFY(!ui.pushButtonWebBack->isEnabled());
    QVERIFY(!ui.pushButtonWebForward->isEnabled());
    QVERIFY(!ui.pushButtonWebHome->isEnabled());
    // The search tab is in place: its option lists are filled.
    QVERIFY(ui.comboBoxSearchResultsPerPage->count() > 0);
    QVERIFY(ui.lineEditSearch->completer());
    // The manager's thread runs, at the highest priority.
    QVERIFY(DownloadNzbManager::getInstance()->isRunning());
    QCOMPARE(DownloadNzbManager::getInstance()->priority(), QThread::TimeCriticalPriority);
}

void tst_MainWindow::splittersHoldTheFrames()
{
    window = makeWindow();
    MainWindow &w = *window;
    Ui::MainWindow &ui = MainWindowTestAccess::ui(w);
    // The three splitters, each with its orientation, its two frames in order and the widget it
    // sits in: the middle one splits the tab into left and right, and a vertical one splits each
    // half again.
    const struct {
        QSplitter *splitter;
        Qt::Orientation orientation;
        QWidget *first;
        QWidget *second;
        QWidget *parent;
    } splitters[] = {
        {MainWindowTestAccess::splitterLeft(w), Qt::Vertical, ui.frame_3, ui.frame_4, ui.frame_2},
        {MainWindowTestAccess::splitterRight(w), Qt::Vertical, ui.frame_5, ui.frame_6, ui.frame},
        {MainWindowTestAccess::splitterMiddle(w), Qt::Horizontal, ui.frame_2, ui.frame, ui.tabServersDownload},
    };
    for (const auto &s : splitters) {
        QCOMPARE(s.splitter->orientation(), s.orientation);
        QCOMPARE(s.splitter->count(), 2);
        QCOMPARE(s.splitter->widget(0), s.first);
        QCOMPARE(s.splitter->widget(1), s.second);
        QCOMPARE(s.splitter->parentWidget(), s.parent);
        QVERIFY(s.splitter->childrenCollapsible());
    }
    // Each splitter sits in its parent's layout, not only under the parent, so it is resized with
    // that parent.
    QVERIFY(ui.verticalLayout_6->indexOf(MainWindowTestAccess::splitterLeft(w)) >= 0);
    QVERIFY(ui.verticalLayout_4->indexOf(MainWindowTestAccess::splitterRight(w)) >= 0);
    QVERIFY(ui.horizontalLayout->indexOf(MainWindowTestAccess::splitterMiddle(w)) >= 0);
}

void tst_MainWindow::speedChartStartsEmpty()
{
    // The two readings bracket the moment the chart stamps its first row.
    const QDateTime before = QDateTime::currentDateTime();
    window = makeWindow();
    const QDateTime after = QDateTime::currentDateTime();
    QStandardItemModel *model = MainWindowTestAccess::modelSpeedChart(*window);
    QCOMPARE(MainWindowTestAccess::ui(*window).DownloadGraph->model(), model);
    QCOMPARE(model->rowCount(), 30);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Speed"));
    const QDateTime first = model->data(model->index(0, 0)).toDateTime();
    // The first row's time must fall between the two readings, with one millisecond of slack on
    // the early side.
    QVERIFY(first >= before.addMSecs(-1) && first <= after);
    for (int row = 0; row < 30; ++row) {
        // Thirty rows one minute apart, so row 29 is 29 minutes after row 0, each at speed 0 and
        // drawn in the same colour.
        QCOMPARE(model->data(model->index(row, 0)).toDateTime(), first.addSecs(60 * row));
        QCOMPARE(model->data(model->index(row, 1)).toInt(), 0);
        QCOMPARE(model->data(model->index(row, 1), Qt::DecorationRole).value<QColor>(), QColor(128, 160, 255, 255));
    }
    // The speed history the chart is built from starts as 30 zeros, one per row.
    QCOMPARE(MainWindowTestAccess::listSpeedHistory(*window), QList<quint64>(QVector<quint64>(30, 0).toList()));
}

// What one window saved, the next one shows; values that are no layout leave the form's own.
void tst_MainWindow::windowLayoutComesBack()
{
    window = makeWindow();
    window->show();
    // Resized before it is exposed, so the saved geometry carries 1010 by 690.
    window->resize(1010, 690);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Sizes are read back after setting, since the splitter may adjust the requested 300 and 120;
    // the saved state is compared with what it really holds.
    MainWindowTestAccess::splitterLeft(*window)->setSizes({300, 120});
    const QList<int> savedLeft = MainWindowTestAccess::splitterLeft(*window)->sizes();
    // Saved explicitly, as the exit sequence does, before the window is destroyed without closing.
    MainWindowTestAccess::saveWindowSettings(*window);
    window.reset();

    {
        // Each of the five keys must hold bytes; the name of a missing key is printed with the
        // failure.
        const QSettings settings;
        for (const char *key : {"mainWindowGeometry", "mainWindowState", "splitterLeftServers", "splitterRightDownload",
                                "splitterMiddleDownload"})
            QVERIFY2(!settings.value(QLatin1String(key)).toByteArray().isEmpty(), key);
    }
    window = makeWindow();
    // The size is back at construction, before any showing; splitter sizes are compared only once
    // the window is shown and exposed.
    QCOMPARE(window->size(), QSize(1010, 690));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(MainWindowTestAccess::splitterLeft(*window)->sizes(), savedLeft);
    window.reset();

    QSettings settings;
    // Bytes that are no geometry and a splitter state too short to be one: restoring them must
    // fail without changing the window.
    settings.setValue(QStringLiteral("mainWindowGeometry"), QByteArray("not a geometry"));
    settings.setValue(QStringLiteral("splitterLeftServers"), QByteArray("\x01\x02"));
    // Written to storage now, so the window built next reads these values.
    settings.sync();
    window = makeWindow();
    // The size a window gets when the saved layout cannot be used; it must equal the size with
    // nothing saved.
    const QSize withUnusableLayout = window->size();
    window.reset();
    // The same as with no saved layout at all: the form's size, as far as the screen holds it.
    settings.clear();
    settings.sync();
    // A window with no saved layout at all, to compare against.
    window = makeWindow();
    QCOMPARE(withUnusableLayout, window->size());
}

void tst_MainWindow::endOfQueueTimer_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("running");
    // Type 0 is no action, so the timer stays stopped even when saved.
    QTest::newRow("saved, no action") << true << 0 << false;
    // A type that is not saved is not used: no timer, whatever the type.
    QTest::newRow("not saved, power off") << false << 2 << false;
    // Saved with a non-zero type: the timer runs from construction, ticking every second.
    QTest::newRow("saved, close") << true << 1 << true;
    QTest::newRow("saved, hibernate") << true << 4 << true;
}

void tst_MainWindow::endOfQueueTimer()
{
    QFETCH(bool, saved);
    QFETCH(int, type);
    QFETCH(bool, running);
    AppConfiguration::getInstance()->shutdownSaved = saved;
    AppConfiguration::getInstance()->shutdownType = type;
    window = makeWindow();
    // Decided at construction; nothing else in the test starts or stops the timer.
    QCOMPARE(MainWindowTestAccess::timerShutdown(*window).isActive(), running);
    if (running)
        QCOMPARE(MainWindowTestAccess::timerShutdown(*window).interval(), 1000);
}

void tst_MainWindow::bandwidthReference_data()
{
    QTest::addColumn<bool>("autoDetect");
    QTest::addColumn<quint32>("limit");
    QTest::addColumn<quint64>("maxSpeed");
    QTest::addColumn<bool>("sliderEnabled");
    // Detected: the configured limit of 500 is ignored, the reference speed is 0 and the slider is
    // disabled.
    QTest::newRow("detected") << true << 500u << quint64(0) << false;
    QTest::newRow("fixed, no limit") << false << 0u << quint64(0) << true;
    // A fixed limit is in KiB/s and the reference in bytes/s: 100 × 1024 = 102400.
    QTest::newRow("fixed, 100 KiB/s") << false << 100u << quint64(102400) << true;
    // 4194304 × 1024 = 4294967296, one more than a quint32 can hold, so the product has to be
    // computed in 64 bits to come out right.
    QTest::newRow("fixed, 4 GiB/s") << false << 4194304u << quint64(4294967296) << true;
}

void tst_MainWindow::bandwidthReference()
{
    QFETCH(bool, autoDetect);
    QFETCH(quint32, limit);
    QFETCH(quint64, maxSpeed);
    QFETCH(bool, sliderEnabled);
    AppConfiguration::getInstance()->autoDetectBandwidthLimit = autoDetect;
    AppConfiguration::getInstance()->autoSpeedLimit = limit;
    window = makeWindow();
    QCOMPARE(MainWindowTestAccess::uiMaxSpeed(*window), maxSpeed);
    QCOMPARE(MainWindowTestAccess::ui(*window).verticalSliderBandwidth->isEnabled(), sliderEnabled);
}

void tst_MainWindow::versionCheckRequest_data()
{
    // Midnight of today: a check made today is one whose time is today at 0:00 or later.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    QTest::addColumn<QVariant>("checked");
    QTest::addColumn<QVariant>("updateToDo");
    QTest::addColumn<bool>("sent");
    QTest::newRow("never checked") << QVariant() << QVariant() << true;
    // Checked today with nothing to update: no request is sent.
    QTest::newRow("checked today") << QVariant(today) << QVariant(false) << false;
    // Checked today but an update is still pending: the check is sent again the same day.
    QTest::newRow("checked today, update pending") << QVariant(today) << QVariant(true) << true;
    // One minute before midnight is yesterday, so a new day has begun and the check is sent.
    QTest::newRow("checked yesterday evening") << QVariant(today.addSecs(-60)) << QVariant(false) << true;
    // A value that is no date counts as never checked.
    QTest::newRow("not a date") << QVariant(QStringLiteral("soon")) << QVariant(false) << true;
}

void tst_MainWindow::versionCheckRequest()
{
    QFETCH(QVariant, checked);
    QFETCH(QVariant, updateToDo);
    QFETCH(bool, sent);
    // A local HTTP server, so the check can be seen arriving without leaving the machine.
    HttpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Answers with the version in the window's title, so the reply finds nothing newer.
    server.addRoute("GET", "/version.txt", HttpTestServer::Response::ok("1.4.1", "text/plain"));
    // The window reads the address from the environment when it checks; here it points at this
    // test's server and is set back at the end.
    qputenv("TESSAQUILL_VERSION_URL", server.url(QStringLiteral("/version.txt")).toEncoded());
    {
        // Written before the window is built, since the window decides at construction whether to
        // ask.
        QSettings settings;
        if (checked.isValid())
            settings.setValue(QStringLiteral("checkedVersion"), checked);
        if (updateToDo.isValid())
            settings.setValue(QStringLiteral("updateToDo"), updateToDo);
    }
    window = makeWindow();
    // The spy can be set after construction: the reply finishes from the event loop, which has not
    // turned yet.
    QSignalSpy replies(MainWindowTestAccess::networkManagerVersion(*window), SIGNAL(finished(QNetworkReply*)));
    if (sent) {
        QVERIFY(replies.wait(10000));
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(server.requests().first().path(), QStringLiteral("/version.txt"));
    } else {
        // 300 ms in which a request that must not come would have arrived.
        QTest::qWait(300);
        QCOMPARE(server.requestCount(), 0);
    }
    // Back to the refused port, so the windows of later tests send nothing anywhere.
    qputenv("TESSAQUILL_VERSION_URL", "http://127.0.0.1:1/version.txt");
}

void tst_MainWindow::managerSignalsReachTheWindow_data()
{
    QTest::addColumn<bool>("fromManager");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");
    // Each row is named by its normalized signal string; `fromManager` gives the direction, true
    // for the manager to the window, false for the window's commands to the manager.
    const auto row = [](bool fromManager, const char *signal, const char *slot) {
        QTest::newRow(signal) << fromManager << QByteArray(signal) << QByteArray(slot);
    };
    row(true, SIGNAL(signalIdle(quint32)), SLOT(slotThreadIdle(quint32)));
    row(true, SIGNAL(signalWorking(quint32)), SLOT(slotThreadWorking(quint32)));
    row(true, SIGNAL(signalPaused(quint32)), SLOT(slotThreadPaused(quint32)));
    row(true, SIGNAL(signalThreadCurrentSpeedBytesPerSec(quint64,quint32)), SLOT(slotThreadCurrentSpeedBytesPerSec(quint64,quint32)));
    row(true, SIGNAL(signalBody(QString,quint32)), SLOT(slotThreadBody(QString,quint32)));
    row(true, SIGNAL(signalConnect(quint32)), SLOT(slotThreadConnect(quint32)));
    row(true, SIGNAL(signalDisconnect(quint32)), SLOT(slotThreadDisconnect(quint32)));
    row(true, SIGNAL(signalGetGroups(quint32)), SLOT(slotThreadGetGroups(quint32)));
    row(true, SIGNAL(signalSelectGroup(QString,quint32)), SLOT(slotThreadSelectGroup(QString,quint32)));
    row(true, SIGNAL(signalStat(QString,quint32)), SLOT(slotThreadStat(QString,quint32)));
    row(true, SIGNAL(signalHelp(quint32)), SLOT(slotThreadHelp(quint32)));
    row(true, SIGNAL(signalCapabilities(quint32)), SLOT(slotThreadCapabilities(quint32)));
    row(true, SIGNAL(signalDate(quint32)), SLOT(slotThreadDate(quint32)));
    row(true, SIGNAL(signalSegmentErrorConnect(quint32,NzbSegment*,QString)), SLOT(slotThreadErrorConnect(quint32,NzbSegment*,QString)));
    row(true, SIGNAL(signalInfoSegmentIsMissing(quint32,NzbSegment*)), SLOT(slotThreadSegmentIsMissing(quint32,NzbSegment*)));
    row(false, SIGNAL(signalStopThreads(QList<quint32>,int)), SLOT(slotStopThreads(QList<quint32>,int)));
    row(false, SIGNAL(signalDeleteFileList(QList<QTreeWidgetItem*>)), SLOT(deleteFilesList(QList<QTreeWidgetItem*>)));
    row(false, SIGNAL(signalDeleteNzbList(QList<QTreeWidgetItem*>)), SLOT(deleteNzbList(QList<QTreeWidgetItem*>)));
    row(false, SIGNAL(signalReorderNzbList(QList<QTreeWidgetItem*>)), SLOT(reorderNzbList(QList<QTreeWidgetItem*>)));
    row(false, SIGNAL(signalPauseUnpauseFiles()), SLOT(pauseUnpauseFiles()));
    row(true, SIGNAL(signalThreadsStopped(QList<quint32>,int)), SLOT(slotThreadsStopped(QList<quint32>,int)));
    row(true, SIGNAL(signalSegmentDownloadOK(NzbSegment*)), SLOT(slotDownloadListSegmentDownloadOK(NzbSegment*)));
    row(true, SIGNAL(signalSegmentDownloadException(NzbSegment*,QString)), SLOT(slotDownloadListSegmentDownloadException(NzbSegment*,QString)));
    row(true, SIGNAL(signalSegmentIsMissing(NzbSegment*)), SLOT(slotDownloadListSegmentIsMissing(NzbSegment*)));
    row(true, SIGNAL(signalSegmentFailedToCreateFile(NzbSegment*,QString)), SLOT(slotDownloadListSegmentFailedToCreateFile(NzbSegment*,QString)));
    row(true, SIGNAL(signalFileDecoded(NzbFile*)), SLOT(slotDownloadListFileDecoded(NzbFile*)));
    row(true, SIGNAL(signalFileWarning(NzbFile*,QString)), SLOT(slotDownloadListFileWarning(NzbFile*,QString)));
    row(true, SIGNAL(signalFileResumed(NzbFile*)), SLOT(slotDownloadListFileResumed(NzbFile*)));
    row(true, SIGNAL(signalNzbFinished(NzbFiles*)), SLOT(slotDownloadListNzbFinished(NzbFiles*)));
    row(true, SIGNAL(signalInputsStandAside(NzbFiles*,QString)), SLOT(slotInputsStandAside(NzbFiles*,QString)));
    row(true, SIGNAL(signalPar2Progress(QString,NzbFiles*)), SLOT(slotDownloadListPar2Progress(QString,NzbFiles*)));
    row(true, SIGNAL(signalPar2Finished(QString,QString,NzbFiles*)), SLOT(slotDownloadListPar2Finished(QString,QString,NzbFiles*)));
    row(true, SIGNAL(signalUnrarProgress(QString,NzbFiles*)), SLOT(slotUnrarProgress(QString,NzbFiles*)));
    row(true, SIGNAL(signalUnrarFinished(NzbFiles*,bool)), SLOT(slotUnrarFinished(NzbFiles*,bool)));
    row(true, SIGNAL(signalUnrarError(QString,NzbFiles*)), SLOT(slotUnrarError(QString,NzbFiles*)));
    row(true, SIGNAL(signalUnrarNoFileFound(NzbFiles*)), SLOT(slotUnrarNoFileFound(NzbFiles*)));
    row(true, SIGNAL(signalStartUnsplit(NzbFiles*)), SLOT(slotUnsplitStart(NzbFiles*)));
    row(true, SIGNAL(signalUnsplitProgress(NzbFiles*,quint32,quint32)), SLOT(slotUnsplitProgress(NzbFiles*,quint32,quint32)));
    row(true, SIGNAL(signalUnsplitDone(NzbFiles*,QString)), SLOT(slotUnsplitDone(NzbFiles*,QString)));
    row(true, SIGNAL(signalDownloadsPaused(QString)), SLOT(slotDownloadsPaused(QString)));
    row(true, SIGNAL(signalDownloadsResumed()), SLOT(slotDownloadsResumed()));
    row(true, SIGNAL(signalNzbWaitsForRoom(NzbFiles*,QString,QString,bool)),
        SLOT(slotNzbWaitsForRoom(NzbFiles*,QString,QString,bool)));
    row(true, SIGNAL(signalLoginRefused(quint32,bool,bool)), SLOT(slotThreadLoginRefused(quint32,bool,bool)));
    row(true, SIGNAL(signalServerLoginRefusal(quint32,int,QString,bool)),
        SLOT(slotServerLoginRefusal(quint32,int,QString,bool)));
}

// Each wiring is made exactly once: the first disconnection finds it, the second finds none.
void tst_MainWindow::managerSignalsReachTheWindow()
{
    QFETCH(bool, fromManager);
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);
    window = makeWindow();
    QObject *manager = DownloadNzbManager::getInstance();
    // The direction decides which object sends and which receives.
    QObject *sender = fromManager ? manager : static_cast<QObject *>(window.get());
    QObject *receiver = fromManager ? static_cast<QObject *>(window.get()) : manager;
    // The first disconnection succeeds only if the connection exists; the second fails only if
    // there was exactly one, so a duplicate, which would run the slot twice per emission, fails
    // the test.
    QVERIFY(QObject::disconnect(sender, signal.constData(), receiver, slot.constData()));
    QVERIFY(!QObject::disconnect(sender, signal.constData(), receiver, slot.constData()));
}

void tst_MainWindow::formSignalsReachTheirSlots()
{
    window = makeWindow();
    MainWindow &w = *window;
    Ui::MainWindow &ui = MainWindowTestAccess::ui(w);
    // Signals chained to signals, such as Enter in the address field to the Go button's clicked,
    // are checked the same way as signals to slots.
    const struct {
        QObject *sender;
        const char *signal;
        QObject *receiver;
        const char *slot;
    } rows[] = {
        {ui.mainToolBar, SIGNAL(actionTriggered(QAction*)), &w, SLOT(slotToolbarActionTriggered(QAction*))},
        {ui.actionExit, SIGNAL(triggered()), &w, SLOT(close())},
        {ui.actionUpdate, SIGNAL(triggered()), &w, SLOT(slotActionUpdate())},
        {ui.actionManual_repair_extraction_unsplit, SIGNAL(triggered()), &w, SLOT(slotManualRepairExtract())},
        {ui.actionLogs, SIGNAL(triggered()), &w, SLOT(slotActionLogs())},
        {ui.actionNZB_history, SIGNAL(triggered()), &w, SLOT(slotNzbHistory())},
        {ui.actionAbout_Tessaquill_Plus, SIGNAL(triggered()), &w, SLOT(slotAboutTessaquill())},
        {&MainWindowTestAccess::timerDelayedPause(w), SIGNAL(timeout()), &w, SLOT(slotPausedTick())},
        {&MainWindowTestAccess::timerShutdown(w), SIGNAL(timeout()), &w, SLOT(slotShutdownTick())},
        {&MainWindowTestAccess::timerRefreshDrivesFreeSpace(w), SIGNAL(timeout()), &w, SLOT(slotRefreshDrivesFreeSpaceTick())},
        {&MainWindowTestAccess::timerBlink(w), SIGNAL(timeout()), &w, SLOT(slotLabelInfoStartServerBlink())},
        {&MainWindowTestAccess::timerSpeed(w), SIGNAL(timeout()), &w, SLOT(slotCurrentSpeedDownload())},
        {ui.pushButtonGoUrl, SIGNAL(clicked()), &w, SLOT(webBrowserGoUrl())},
        {ui.pushButtonGoNzbEngine, SIGNAL(clicked()), &w, SLOT(webBrowserGoNzbSearchEngine())},
        {ui.pushButtonWebHome, SIGNAL(clicked()), &w, SLOT(webBrowserGoHomePage())},
        {ui.pushButtonWebBack, SIGNAL(clicked()), &w, SLOT(webBrowserBack())},
        {ui.pushButtonWebForward, SIGNAL(clicked()), &w, SLOT(webBrowserForward())},
        {ui.pushButtonWebReload, SIGNAL(clicked()), &w, SLOT(webBrowserReload())},
        {ui.lineEditWebUrl, SIGNAL(returnPressed()), ui.pushButtonGoUrl, SIGNAL(clicked())},
        {ui.lineEditWebSearch, SIGNAL(returnPressed()), ui.pushButtonWebSearch, SIGNAL(clicked())},
        {ui.pushButtonWebSearch, SIGNAL(clicked()), &w, SLOT(webBrowserSearchClicked())},
        {ui.comboBoxWebZoom, SIGNAL(currentIndexChanged(QString)), &w, SLOT(webBrowserZoomCurrentIndexChanged(QString))},
        {ui.pushButtonAddServer, SIGNAL(clicked()), &w, SLOT(slotAddNewServer())},
        {ui.pushButtonModifyServer, SIGNAL(clicked()), &w, SLOT(slotModifyServer())},
        {ui.pushButtonDeleteServer, SIGNAL(clicked()), &w, SLOT(slotDeleteServer())},
        {ui.pushButtonPausePlay, SIGNAL(clicked()), &w, SLOT(slotPausePlayThreads())},
        {ui.pushButtonDeleteSelNzb, SIGNAL(clicked()), &w, SLOT(slotDownloadListNzbItemDelete())},
        {ui.pushButtonDeleteNzbFinished, SIGNAL(clicked()), &w, SLOT(slotDeleteNzbFinished())},
        {ui.pushButtonOpenDestinationFolder, SIGNAL(clicked()), &w, SLOT(slotOpenDownloadDestinationFolder())},
        {ui.pushButtonMoveUpNzb, SIGNAL(clicked()), &w, SLOT(slotMoveUpNzb())},
        {ui.pushButtonMoveDownNzb, SIGNAL(clicked()), &w, SLOT(slotMoveDownNzb())},
        {ui.pushButtonMoveUpFiles, SIGNAL(clicked()), &w, SLOT(slotMoveUpFiles())},
        {ui.pushButtonMoveDownFiles, SIGNAL(clicked()), &w, SLOT(slotMoveDownFiles())},
        {ui.verticalSliderBandwidth, SIGNAL(valueChanged(int)), &w, SLOT(slotLimitBandwidthValueChanged(int))},
        {MainWindowTestAccess::trayIcon(w), SIGNAL(messageClicked()), &w, SLOT(slotSystrayMessageClicked())},
        {MainWindowTestAccess::trayIcon(w), SIGNAL(activated(QSystemTrayIcon::ActivationReason)), &w,
         SLOT(slotSystrayActivated(QSystemTrayIcon::ActivationReason))},
        {ui.radioButtonDecodingPriorityHigh, SIGNAL(toggled(bool)), &w, SLOT(slotDecodersPriorityStateChanged(bool))},
        {ui.radioButtonDecodingPriorityLow, SIGNAL(toggled(bool)), &w, SLOT(slotDecodersPriorityStateChanged(bool))},
        {ui.lineEditManualLimitBandwidth, SIGNAL(editingFinished()), &w, SLOT(slotManualLimitBandwidthEditingFinished())},
        {&MainWindowTestAccess::timerPreventSuspend(w), SIGNAL(timeout()), &w, SLOT(slotTimedElapsedPreventComputerSuspend())},
        {MainWindowTestAccess::actionTrayMinimize(w), SIGNAL(triggered()), &w, SLOT(hide())},
        {MainWindowTestAccess::actionTrayMaximize(w), SIGNAL(triggered()), &w, SLOT(showMaximized())},
        {MainWindowTestAccess::actionTrayRestore(w), SIGNAL(triggered()), &w, SLOT(showNormal())},
        {MainWindowTestAccess::actionTrayQuit(w), SIGNAL(triggered()), &w, SLOT(close())},
        {MainWindowTestAccess::networkManagerVersion(w), SIGNAL(finished(QNetworkReply*)), &w,
         SLOT(checkVersionFinished(QNetworkReply*))},
    };
    // The row's index goes into the failure message, telling which connection was missing or
    // doubled.
    int row = 0;
    for (const auto &r : rows) {
        // Exactly one connection per row, as in managerSignalsReachTheWindow: found once, then not
        // found again.
        QVERIFY2(QObject::disconnect(r.sender, r.signal, r.receiver, r.slot), qPrintable(QString::number(row)));
        QVERIFY2(!QObject::disconnect(r.sender, r.signal, r.receiver, r.slot), qPrintable(QString::number(row)));
        ++row;
    }
    // The search tab's own controls reach the search tab.
    SearchTab *search = MainWindowTestAccess::searchTab(w);
    // These are made with function pointers, so they are disconnected the same way.
    QVERIFY(QObject::disconnect(ui.lineEditSearch, &QLineEdit::returnPressed, search, &SearchTab::slotSearchNzb));
    QVERIFY(QObject::disconnect(ui.pushButtonSearchNzb, &QPushButton::clicked, search, &SearchTab::slotSearchNzb));
    QVERIFY(QObject::disconnect(ui.pushButtonSearchCloseAllTabs, &QPushButton::clicked, search,
                                &SearchTab::slotSearchCloseAllTabs));
}

// The deletions, the reorder and the pause change have reached the manager's queue when the
// window's emission returns.
void tst_MainWindow::commandsReachTheManagerAtOnce()
{
    window = makeWindow();
    const QString path = home->path() + QStringLiteral("/direct.nzb");
    QVERIFY(writeFile(path, nzbDocument(QStringLiteral("direct"))));
    // No add dialog: the NZB is queued before addNzbFile returns, so listNzbFiles.last() is it.
    AppConfiguration::getInstance()->autoDownloadNzb = true;
    window->addNzbFile(path, QStringLiteral("direct"), QString());
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    NzbFiles *nzb = manager->listNzbFiles.last();
    QCOMPARE(nzb->strName, QStringLiteral("direct"));
    // The delete command finds NZBs by their rows; the NZB is given a row on the stack, which the
    // deletion must unhook (pTreeItem null) before the row is destroyed at the end of the test.
    QTreeWidgetItem row;
    nzb->pTreeItem = &row;
    // Everything below is checked right after the emission, with no event loop in between.
    emit window->signalDeleteNzbList({&row});
    QVERIFY(!manager->listNzbFiles.contains(nzb));
    // Moved from the queue to listDeletedNzbFiles, marked deleted, and unhooked from its row.
    QVERIFY(manager->listDeletedNzbFiles.contains(nzb));
    QVERIFY(nzb->bDeleted);
    QVERIFY(!nzb->pTreeItem);
    // Also taken out of the saved queue, so no record of it is left for later tests.
    AppConfiguration::getInstance()->nzbConfiguration.deleteNzb(nzb);
}

void tst_MainWindow::settingsCopiedToTheManager_data()
{
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<int>("milliseconds");
    // Below 2 s, both 0 and 1 give the manager 30000 ms instead.
    QTest::newRow("0 s") << 0u << 30000;
    QTest::newRow("1 s") << 1u << 30000;
    // From 2 s on, the value is taken times 1000: 2 s gives 2000 ms, 120 s gives 120000 ms.
    QTest::newRow("2 s") << 2u << 2000;
    QTest::newRow("30 s") << 30u << 30000;
    QTest::newRow("120 s") << 120u << 120000;
    // 3000000 s × 1000 = 3000000000 ms, past the 2147483647 an int holds, so the 30000 ms value is
    // used as for too small ones.
    QTest::newRow("too long to count in ms") << 3000000u << 30000;
}

void tst_MainWindow::settingsCopiedToTheManager()
{
    QFETCH(quint32, seconds);
    QFETCH(int, milliseconds);
    AppConfiguration *config = AppConfiguration::getInstance();
    config->socketTimeout = seconds;
    config->autoUnrar = false;
    config->autoUnsplit = false;
    // A non-ASCII folder name must reach the manager unchanged.
    config->cacheFolder = QStringLiteral("/srv/cache é");
    config->downloadFolder = QStringLiteral("/srv/download");
    config->destinationFolder = QStringLiteral("/srv/destination");
    window = makeWindow();
    const DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // Read right after construction: the window copies these settings to the manager as it is
    // built.
    QCOMPARE(manager->iSocketTimeout, milliseconds);
    QCOMPARE(manager->bAutoUnrar, false);
    QCOMPARE(manager->bAutoUnsplit, false);
    QCOMPARE(manager->strCacheFolder, QStringLiteral("/srv/cache é"));
    QCOMPARE(manager->strDownloadFolder, QStringLiteral("/srv/download"));
    QCOMPARE(manager->strDestinationFolder, QStringLiteral("/srv/destination"));
}

void tst_MainWindow::decodingPriority()
{
    window = makeWindow();
    Ui::MainWindow &ui = MainWindowTestAccess::ui(*window);
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // High is checked on a new window.
    QVERIFY(ui.radioButtonDecodingPriorityHigh->isChecked());
    ui.radioButtonDecodingPriorityLow->setChecked(true);
    // Toggling the radio button reaches the manager at once: 100 for low, and 0 again for high.
    QCOMPARE(manager->iDecodersPause, 100);
    ui.radioButtonDecodingPriorityHigh->setChecked(true);
    QCOMPARE(manager->iDecodersPause, 0);
}

void tst_MainWindow::trayIconAndMenu()
{
    window = makeWindow();
    QSystemTrayIcon *tray = MainWindowTestAccess::trayIcon(*window);
    QCOMPARE(tray->toolTip(), QStringLiteral("Tessaquill+"));
    // Compared as 32-pixel images, since icons themselves cannot be compared.
    QCOMPARE(tray->icon().pixmap(32).toImage(), QIcon(QStringLiteral(":/images/logo_tessaquill.png")).pixmap(32).toImage());
    QCOMPARE(tray->contextMenu(), MainWindowTestAccess::trayMenu(*window));
    const QList<QAction *> actions = tray->contextMenu()->actions();
    // Five entries: three window actions, a separator, then Quit.
    QCOMPARE(actions.size(), 5);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Mi&nimize"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Ma&ximize"));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("&Restore"));
    QVERIFY(actions.at(3)->isSeparator());
    QCOMPARE(actions.at(4)->text(), QStringLiteral("&Quit"));
    // Every action is a child of the window and is destroyed with it; separators are skipped.
    for (QAction *action : actions)
        QVERIFY(action->isSeparator() || action->parent() == window.get());
}

void tst_MainWindow::trayActionsFollowTheWindow()
{
    // A tray is available, so hiding really hides instead of minimizing.
    MainWindow::systemTrayAvailable = [] { return true; };
    window = makeWindow();
    QAction *minimize = MainWindowTestAccess::actionTrayMinimize(*window);
    QAction *maximize = MainWindowTestAccess::actionTrayMaximize(*window);
    QAction *restore = MainWindowTestAccess::actionTrayRestore(*window);
    const auto states = [&] { return QList<bool>{minimize->isEnabled(), maximize->isEnabled(), restore->isEnabled()}; };

    // Each change of state switches off the action for the state the window is in: normal disables
    // restore, hidden disables minimize, maximized disables maximize.
    window->showNormal();
    QCOMPARE(states(), (QList<bool>{true, true, false}));
    window->hide();
    QCOMPARE(states(), (QList<bool>{false, true, true}));
    window->showMaximized();
    QCOMPARE(states(), (QList<bool>{true, false, true}));
    maximize->trigger(); // disabled: nothing
    // Restore from maximized gives a visible window of normal size.
    restore->trigger();
    QVERIFY(!window->isMaximized());
    QVERIFY(window->isVisible());
}

void tst_MainWindow::hidingWithATray()
{
    MainWindow::systemTrayAvailable = [] { return true; };
    window = makeWindow();
    // Counts the balloons; each emission carries a title and a text.
    QSignalSpy messages(window.get(), &MainWindow::signalTrayMessageShown);
    window->show();
    // A finished destination that a balloon click would open, set before hiding so the test can
    // see that hiding clears it.
    MainWindowTestAccess::strLastFinishedDestination(*window) = home->path();
    // With a tray, minimizing hides the window and shows exactly one balloon.
    MainWindowTestAccess::actionTrayMinimize(*window)->trigger();
    QVERIFY(!window->isVisible());
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Information"));
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("Tessaquill+ has been minimized in the task bar"));
    // A click on that balloon opens nothing, though an NZB finished before.
    QVERIFY(MainWindowTestAccess::strLastFinishedDestination(*window).isEmpty());
    // Catches any file address the click might open; the handler is unset again before the check,
    // so later tests open nothing through it.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    emit MainWindowTestAccess::trayIcon(*window)->messageClicked();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(catcher.urls.isEmpty());
}

// Without a tray, hiding would leave no way back to the window: it is minimized instead, and no
// balloon is shown.
void tst_MainWindow::hidingWithoutATray()
{
    window = makeWindow();
    QSignalSpy messages(window.get(), &MainWindow::signalTrayMessageShown);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    MainWindowTestAccess::actionTrayMinimize(*window)->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(window->isMinimized());
    // Even an explicit hide turns into minimizing without a tray: the window stays visible.
    window->hide();
    QVERIFY(window->isVisible());
    // Neither road showed a balloon.
    QVERIFY(messages.isEmpty());
}

void tst_MainWindow::trayActivation_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("restores");
    // A single activation is what trays of the StatusNotifierItem kind send for a click.
    QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << true;
    // A double click restores as well.
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << true;
    // A right click opens the context menu only.
    QTest::newRow("right click") << int(QSystemTrayIcon::Context) << false;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
}

// A hidden window comes back, in its normal size, on a click or a double click; a right click
// only opens the menu: it neither shows a hidden window nor hides or shrinks a shown one.
void tst_MainWindow::trayActivation()
{
    QFETCH(int, reason);
    QFETCH(bool, restores);
    MainWindow::systemTrayAvailable = [] { return true; };
    window = makeWindow();
    QSystemTrayIcon *tray = MainWindowTestAccess::trayIcon(*window);
    // Never shown before: whether it appears depends on the activation alone.
    emit tray->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(window->isVisible(), restores);
    // Hidden from the maximized state, so a restore that brought back the maximized size would be
    // seen.
    window->showMaximized();
    window->hide();
    emit tray->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(window->isVisible(), restores);
    // Restored in normal size, not maximized.
    if (restores)
        QVERIFY(!window->isMaximized());

    window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (!restores) {
        // Shown and maximized: a right or middle click neither hides nor shrinks it.
        emit tray->activated(QSystemTrayIcon::ActivationReason(reason));
        QVERIFY(window->isVisible());
        QVERIFY(window->isMaximized());
    }
}

void tst_MainWindow::trayMessageOpensTheLastFolder()
{
    window = makeWindow();
    // Spaces, an accented letter and '#', which a URL built from the path as text would read as
    // the start of a fragment; toLocalFile has to give the whole path back.
    const QString folder = home->path() + QStringLiteral("/Destination/Été 2024 #1");
    MainWindowTestAccess::strLastFinishedDestination(*window) = folder;
    UrlCatcher catcher;
    // The handler receives what the balloon click would open, instead of a real file manager.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    emit MainWindowTestAccess::trayIcon(*window)->messageClicked();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.first().toLocalFile(), folder);
}

// The computer stays awake while the queue holds work that is neither removed nor cleaned. (The
// lock itself is checked against a stand-in login manager in tst_MainWindowDesktop.)
void tst_MainWindow::sleepPreventionFollowsTheQueue()
{
    window = makeWindow();
    // Called directly instead of waiting the 15 s of its timer; an empty queue prevents nothing.
    window->slotTimedElapsedPreventComputerSuspend();
    QVERIFY(!MainWindowTestAccess::bSuspendPrevented(*window));
    QVERIFY(!MainWindowTestAccess::sleepInhibitor(*window)->isWanted());

    const QString path = home->path() + QStringLiteral("/awake.nzb");
    QVERIFY(writeFile(path, nzbDocument(QStringLiteral("awake"))));
    AppConfiguration::getInstance()->autoDownloadNzb = true;
    // Added without a dialog, so the NZB is queued when the call returns.
    window->addNzbFile(path, QStringLiteral("awake"), QString());
    NzbFiles *nzb = DownloadNzbManager::getInstance()->listNzbFiles.last();
    window->slotTimedElapsedPreventComputerSuspend();
    QVERIFY(MainWindowTestAccess::bSuspendPrevented(*window));
    QVERIFY(MainWindowTestAccess::sleepInhibitor(*window)->isWanted());

    // Marked cleaned while still queued: it no longer counts as work, and the lock is given up.
    nzb->bCleaned = true;
    window->slotTimedElapsedPreventComputerSuspend();
    QVERIFY(!MainWindowTestAccess::bSuspendPrevented(*window));
    QVERIFY(!MainWindowTestAccess::sleepInhibitor(*window)->isWanted());

    // Taken out through the window as in the other tests, its row on the stack unhooked by the
    // deletion.
    QTreeWidgetItem row;
    nzb->pTreeItem = &row;
    emit window->signalDeleteNzbList({&row});
    AppConfiguration::getInstance()->nzbConfiguration.deleteNzb(nzb);
}

void tst_MainWindow::priorityEvent()
{
    window = makeWindow();
    // A known starting priority, so both the change and its absence can be seen.
    QThread::currentThread()->setPriority(QThread::NormalPriority);
    // Another event of the user range, not the priority event: the thread's priority must stay as
    // it is.
    QEvent other(QEvent::Type(QEvent::User + 201));
    // Accepted before it is sent, so the check below shows that the window's handling left it
    // ignored.
    other.accept();
    QCoreApplication::sendEvent(window.get(), &other);
    QVERIFY(!other.isAccepted());
    QCOMPARE(QThread::currentThread()->priority(), QThread::NormalPriority);

    // Posted, as another thread would send it; it takes effect when the event loop delivers it,
    // which the waiting in QTRY_COMPARE lets happen.
    QCoreApplication::postEvent(window.get(), new MDPriorityChangeEvent(QThread::HighPriority));
    // The event's type value is pinned here, so a change to it fails this test.
    QCOMPARE(int(MDPriorityChangeEvent::kType), 1200);
    QTRY_COMPARE(QThread::currentThread()->priority(), QThread::HighPriority);
}

void tst_MainWindow::dragsAreAccepted()
{
    window = makeWindow();
    QMimeData data;
    // Plain text: the window accepts a drag whatever it carries.
    data.setText(QStringLiteral("anything at all"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &move);
    QVERIFY(move.isAccepted());
    // Set ignored before sending, so acceptance afterwards comes from the window's handler.
    QDragLeaveEvent leave;
    leave.ignore();
    QCoreApplication::sendEvent(window.get(), &leave);
    QVERIFY(leave.isAccepted());
    // Drops are switched on for the window itself.
    QVERIFY(window->acceptDrops());
}

void tst_MainWindow::noToolbarMenu()
{
    window = makeWindow();
    // A null popup menu: right-clicking the toolbar area offers no menu for hiding the toolbar.
    QVERIFY(!window->createPopupMenu());
}

// What the start-up could not read is told once the window is up, in one box; nothing when
// everything was read.
void tst_MainWindow::unreadableSavedStateIsShown()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    window = makeWindow();
    ModalAnswerer answerer;
    // Ready to press OK, so a box that appears when none should does not block the test.
    answerer.pressNext(QMessageBox::Ok);
    window->reportUnreadableSavedState();
    // Time for a box to come, if one were on its way.
    QTest::qWait(50);
    QCOMPARE(answerer.answeredCount(), 0);

    // One item of each kind, with markup-like characters in one name, so each section of the box
    // appears.
    config->nzbConfiguration.listUnrestoredNzbs = QStringList{QStringLiteral("Holiday <films>"), QStringLiteral("Nzb_7")};
    config->nzbConfiguration.listLostAdditions = {
        {QStringLiteral("Late"), QStringLiteral("/nzbs/Late.nzb"), QString(), QString()}};
    config->serversConfiguration.listUnreadableFiles = QStringList{QStringLiteral("Server_2")};
    config->unreadableKeyReason = QStringLiteral("no right to read it");
    window->reportUnreadableSavedState();
    // Waited for before the asserts, and the configuration is cleared first, so a failing check
    // leaves no unreadable state behind for the next test.
    const bool answered = answerer.waitForAnswered(1);
    config->nzbConfiguration.listUnrestoredNzbs.clear();
    config->nzbConfiguration.listLostAdditions.clear();
    config->serversConfiguration.listUnreadableFiles.clear();
    config->unreadableKeyReason.clear();
    QVERIFY(answered);
    const ModalAnswerer::Seen &box = answerer.seen().first();
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The sections come in this order, each followed by a blank line: lost additions, unrestored
    // NZBs, unreadable servers, the unreadable key.
    QCOMPARE(box.text, QStringLiteral("These NZBs were being added when the program stopped, and are not in the download "
                                      "queue:\n- Late: its NZB file /nzbs/Late.nzb is gone, and the NZB history does "
                                      "not hold it\n\n"
                                      "These NZBs of the saved queue could not be restored: their record and its backup are "
                                      "damaged.\n- Holiday <films>\n- Nzb_7\nThe damaged files are kept in %1 with the "
                                      "suffix .damaged.\n\n"
                                      "These server records could not be read, so their servers are missing:\n- Server_2\n"
                                      "The files are kept in %2.\n\n"
                                      "The key that marks the program's hidden folders (\".tq-aside-...\"), %3, cannot be "
                                      "read: no right to read it. Until it can, the program takes none of the hidden "
                                      "folders marked with it for its own: it neither uses nor removes them. Make the file "
                                      "readable for you and start the program again.")
                           .arg(AppConfiguration::getNzbFolder(), AppConfiguration::getServersFolder(),
                                WriteAsideNotes::keyFile()));
}

void tst_MainWindow::lostAdditionsAreNamedTruly_data()
{
    QTest::addColumn<bool>("nzbFileThere");
    // The NZB's copy in the NZB history: "none" (not saved), "kept", or "deleted" since.
    QTest::addColumn<QString>("history");
    // The NZB of the download queue, "Early": none (""), the same NZB ("copy"), the same with a
    // file left out at its addition, one whose files are named the same but are other articles,
    // one with a file more.
    QTest::addColumn<QString>("queued");
    // What the start says can be done; %1 is the NZB file.
    QTest::addColumn<QString>("advice");
    // Advice while the NZB file is still on disk.
    const QString addFile = QStringLiteral("add its NZB file %1 again");
    const QString fromHistory = QStringLiteral("add it again from the NZB history");
    const QString gone = QStringLiteral("its NZB file %1 is gone, and the NZB history does not hold it");
    const QString copy = QStringLiteral("a copy of it is in the download queue already, as NZB Early");
    // With the file still there, the file comes first, whether or not the history also holds the
    // NZB.
    QTest::newRow("its NZB file still there") << true << "none" << "" << addFile;
    QTest::newRow("its NZB file still there, in the history too") << true << "kept" << "" << addFile;
    // The history window, the search and the browser hand NZBs over in files removed right after.
    QTest::newRow("a handed-over file, in the history") << false << "kept" << "" << fromHistory;
    // The history entry is named but its file was deleted, so the advice is the same as with no
    // history.
    QTest::newRow("a handed-over file, its history entry deleted since") << false << "deleted" << "" << gone;
    QTest::newRow("a handed-over file, no history") << false << "none" << "" << gone;
    // Added again, the NZB would be downloaded twice.
    QTest::newRow("its NZB file still there, a copy queued") << true << "none" << "copy" << copy;
    // A copy of some of its files: the start says how many.
    QTest::newRow("its NZB file still there, a copy queued with a file left out")
        << true << "kept" << "copy, a file left out"
        << QStringLiteral("a copy of 1 of its 2 files is in the download queue already, as NZB Early");
    // A queued copy is told of only when the NZB could be added again, from the history here.
    QTest::newRow("a handed-over file, in the history, a copy queued") << false << "kept" << "copy" << copy;
    // With neither file nor history left, the copy changes nothing: both are said to be gone.
    QTest::newRow("a handed-over file, no history, a copy queued") << false << "none" << "copy" << gone;
    // Same file names under other message ids: no copy, so adding the file again is still offered.
    QTest::newRow("its NZB file still there, files of its names queued, other articles")
        << true << "none" << "other articles" << addFile;
    // A queued NZB with a file the lost one lacks is no copy either: each file of the queued NZB
    // must be a file of the lost one.
    QTest::newRow("its NZB file still there, an NZB of its files and one more queued")
        << true << "none" << "a file more" << addFile;
}

// An NZB lost while being added is named with what can be done about it now: its NZB file only
// while that file is there, else its entry in the NZB history, else that neither is left; and
// neither while an NZB of the download queue is a copy of it (its files all files of that NZB,
// article for article).
void tst_MainWindow::lostAdditionsAreNamedTruly()
{
    QFETCH(bool, nzbFileThere);
    QFETCH(QString, history);
    QFETCH(QString, queued);
    QFETCH(QString, advice);
    const QStringList files{QStringLiteral("late.part1.rar"), QStringLiteral("late.part2.rar")};
    const QByteArray document = WindowTestFixture::nzbDocument(QStringLiteral("late"), files);
    const QString nzbFile = home->path() + QStringLiteral("/handed over/Late.nzb");
    // Only when the row wants the NZB file present.
    if (nzbFileThere)
        QVERIFY(WindowTestFixture::writeFile(nzbFile, document));
    QString historyFile;
    if (history != QLatin1String("none")) {
        // A history path is given for both "kept" and "deleted"; for "deleted" no file is written,
        // as after the entry was removed.
        historyFile = AppConfiguration::getHistoNzbFolder() + QStringLiteral("/Late.20260101-120000.nzb.gz");
        // Written compressed with qCompress.
        if (history == QLatin1String("kept"))
            QVERIFY(WindowTestFixture::writeFile(historyFile, qCompress(document)));
    }
    QByteArray queuedDocument;
    // The identical document: every file and every article matches.
    if (queued == QLatin1String("copy"))
        queuedDocument = document;
    else if (queued == QLatin1String("copy, a file left out"))
        queuedDocument = WindowTestFixture::nzbDocument(QStringLiteral("late"), files.mid(1));
    else if (queued == QLatin1String("other articles"))
        queuedDocument = WindowTestFixture::nzbDocument(QStringLiteral("early"), files);
    else if (queued == QLatin1String("a file more"))
        queuedDocument = WindowTestFixture::nzbDocument(QStringLiteral("late"), files + QStringList{"late.nfo"});
    AppConfiguration *config = AppConfiguration::getInstance();
    window = makeWindow();
    std::unique_ptr<NzbFiles> queuedNzb;
    // Parsed and put in the saved queue's list as a restored queued NZB would be; the unique_ptr
    // owns it, and it is taken out of the list before it is freed.
    if (!queuedDocument.isEmpty()) {
        QString error;
        queuedNzb.reset(NzbParser::parse(queuedDocument, error));
        QVERIFY2(queuedNzb, qPrintable(error));
        // Named "Early", the name the advice gives for a copy.
        queuedNzb->strName = QStringLiteral("Early");
        // Appended after the window is built, before the report reads the queue.
        config->nzbConfiguration.listNzbFiles.append(queuedNzb.get());
    }
    // Log lines are kept to check that the log gives the same advice, exactly once.
    WindowTestFixture::CapturingDestination log;
    QsLogging::Logger::getInstance()->attachDestination(&log);
    ModalAnswerer answerer;
    // A picture of the box, then OK.
    answerer.handleNext([](QWidget *shown) {
        WidgetPicture::saveScreen({shown}, QStringLiteral("MainWindow_lostAddition"));
        qobject_cast<QMessageBox *>(shown)->button(QMessageBox::Ok)->click();
    });
    config->nzbConfiguration.listLostAdditions = {{QStringLiteral("Late"), nzbFile, historyFile, QString()}};
    window->reportUnreadableSavedState();
    // The configuration is restored before any assert can stop the test.
    const bool answered = answerer.waitForAnswered(1);
    config->nzbConfiguration.listLostAdditions.clear();
    config->nzbConfiguration.listNzbFiles.removeAll(queuedNzb.get());
    QsLogging::Logger::getInstance()->detachDestination(&log);
    QVERIFY(answered);

    // Only the advices that name the NZB file carry %1, filled with its path.
    const QString said = advice.contains(QLatin1String("%1")) ? advice.arg(nzbFile) : advice;
    QCOMPARE(answerer.seen().first().text,
             QStringLiteral("These NZBs were being added when the program stopped, and are not in the download "
                            "queue:\n- Late: ")
                 + said);
    const QString logged =
        QStringLiteral("NZB Late was being added when the program stopped, and is not in the download queue: ") + said;
    // Exactly one log line with the advice; all the captured lines are printed if not.
    QVERIFY2(log.lines().filter(logged).size() == 1, qPrintable(log.lines().join(QLatin1Char('\n'))));
}

// A start after one that was killed while its add dialog was open, with an NZB of its own that asks
// the add dialog too: the box that names the lost addition is what the user meets first, the
// active window, above the main window, and the add dialog of the start's NZB comes only once the
// box is answered (not over it, which left the box unseen until the dialog was answered). The user
// answers a window once the program waits for it. Also run on an X server with a window manager,
// which decides what comes to the front.
void tst_MainWindow::startBoxComesBeforeTheDialogsOfItsStart()
{
    const QString lost = home->path() + QStringLiteral("/handed over/Lost.nzb");
    QVERIFY(writeFile(lost, nzbDocument(QStringLiteral("lost"))));
    const QString path = home->path() + QStringLiteral("/second start.nzb");
    QVERIFY(writeFile(path, nzbDocument(QStringLiteral("second start"))));
    AppConfiguration *config = AppConfiguration::getInstance();
    // A server, so the first showing opens no wizard that could come between the box and the
    // dialog.
    auto *server = new NntpServer;
    server->iId = 1;
    config->serversConfiguration.listServers.append(server);
    // The lost NZB's file exists, so its advice is to add that file again.
    config->nzbConfiguration.listLostAdditions = {{QStringLiteral("Lost"), lost, QString(), QString()}};
    window = makeWindow();

    ModalAnswerer answerer;
    answerer.answerWhenWaitedFor();
    // Records where the box stood against the window, for the checks after the run.
    BoxInFront placement;
    // Whether any message box is visible at the moment; the add dialog's handler asks it to tell
    // whether that dialog came while the box was still open.
    const auto startBoxOpen = [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(top) && top->isVisible())
                return true;
        }
        return false;
    };
    // Set only by the add dialog's handler.
    bool bDialogOverTheBox = false;
    // One handler for both windows: the box is recorded and answered OK; the add dialog records
    // whether the box was still open, then is accepted.
    const auto answer = [&](QWidget *shown) {
        if (auto *box = qobject_cast<QMessageBox *>(shown)) {
            placement.record(box, window.get(), {window.get(), box}, QStringLiteral("MainWindow_startBoxFirst"));
            box->button(QMessageBox::Ok)->click();
            return;
        }
        bDialogOverTheBox = startBoxOpen();
        static_cast<QDialog *>(shown)->accept();
    };
    // Two handlers for the two windows expected; the order they came in is checked afterwards.
    answerer.handleNext(answer);
    answerer.handleNext(answer);
    // As main does.
    window->reportUnreadableSavedState();
    window->loadNzbFromArguments({QStringLiteral("tessaquill"), path});
    window->setVisible(true);
    // Up to two minutes for both windows to be answered.
    const bool answered = answerer.waitForAnswered(2, 120000);
    config->nzbConfiguration.listLostAdditions.clear();
    QVERIFY(answered);
    QStringList met;
    for (const ModalAnswerer::Seen &seen : answerer.seen())
        met << seen.className;
    // The box first, then the add dialog.
    QCOMPARE(met, (QStringList{QStringLiteral("QMessageBox"), QStringLiteral("DialogDownloadNzb")}));
    QVERIFY2(!bDialogOverTheBox, "the add dialog opened over the start's box");
    QVERIFY(placement.wasModal());
    const QString fault = placement.fault(window.get(), 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The start's NZB is queued once its dialog has been accepted.
    QTRY_COMPARE_WITH_TIMEOUT(DownloadNzbManager::getInstance()->listNzbFiles.size(), 1, 60000);
    // Only the start's NZB is queued: the lost one is not added again by itself.
    QCOMPARE(DownloadNzbManager::getInstance()->listNzbFiles.first()->strName, QStringLiteral("second start"));
}

void tst_MainWindow::configurationErrorIsShown()
{
    window = makeWindow();
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    // A message that the box must carry.
    window->reportConfigurationError(QStringLiteral("Failed to open configuration file Tessaquill_Plus.cfg"));
    QVERIFY(answerer.waitForAnswered(1));
    const ModalAnswerer::Seen &box = answerer.seen().first();
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // Contains, not equals: the box may add text around the message.
    QVERIFY2(box.text.contains(QStringLiteral("Failed to open configuration file Tessaquill_Plus.cfg")), qPrintable(box.text));
}

// NZB files among the arguments and the messages of later starts are queued by suffix, in any
// letter case, with the file's base name; anything else is left.
void tst_MainWindow::argumentsAndMessages()
{
    AppConfiguration::getInstance()->autoDownloadNzb = true;
    window = makeWindow();
    // A space and a non-ASCII letter in the folder name.
    const QString folder = home->path() + QStringLiteral("/incoming ü");
    // An upper-case .NZB suffix still counts as an NZB.
    QVERIFY(writeFile(folder + QStringLiteral("/Movie.NZB"), nzbDocument(QStringLiteral("movie"))));
    QVERIFY(writeFile(folder + QStringLiteral("/Été.nzb"), nzbDocument(QStringLiteral("ete"))));
    // A .nzb.gz is refused as packed.
    QVERIFY(writeFile(folder + QStringLiteral("/packed.nzb.gz"), nzbDocument(QStringLiteral("packed"))));
    QVERIFY(writeFile(folder + QStringLiteral("/notes.txt"), "text"));
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    const int before = manager->listNzbFiles.size();
    // The files left are said in one box from the event loop, those of the command line and of
    // the later starts that come before it turns, together. Reading an NZB lets the window answer
    // now and then (often on a loaded machine), so no NZB is read here between two files left.
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    // The first argument is the program's own name and is not taken as a file.
    window->loadNzbFromArguments({QStringLiteral("tessaquill"), folder + QStringLiteral("/Movie.NZB"),
                                  folder + QStringLiteral("/packed.nzb.gz"), folder + QStringLiteral("/notes.txt")});
    // Nothing is said during the call itself.
    QCOMPARE(answerer.answeredCount(), 0);
    window->handleMessage(folder + QStringLiteral("/notes.txt"));
    window->handleMessage(folder + QStringLiteral("/Été.nzb"));
    QVERIFY(answerer.waitForAnswered(1));
    const QString notes = QStringLiteral("- %1/notes.txt: not an NZB file (its name does not end in .nzb)").arg(folder);
    // notes.txt is named twice, once from the arguments and once from the message: the same file
    // is not merged into one line.
    QCOMPARE(answerer.seen().at(0).text,
             QStringLiteral("These files were not added to the queue:\n- %1/packed.nzb.gz: a packed NZB file: unpack it, "
                            "then add the .nzb file\n")
                     .arg(folder)
                 + notes + QLatin1Char('\n') + notes);
    QCOMPARE(answerer.seen().at(0).title, QStringLiteral("Tessaquill+"));
    QCOMPARE(answerer.seen().at(0).icon, QMessageBox::Warning);
    // Two added, in the order given: Movie from the arguments, Été from the message.
    QCOMPARE(manager->listNzbFiles.size(), before + 2);
    QCOMPARE(manager->listNzbFiles.at(before)->strName, QStringLiteral("Movie"));
    QCOMPARE(manager->listNzbFiles.at(before + 1)->strName, QStringLiteral("Été"));
    // Adding brought the hidden window forward.
    QVERIFY(window->isVisible());
    // Both rows are on the stack and are unhooked by the deletion before the test ends.
    QTreeWidgetItem first;
    QTreeWidgetItem second;
    NzbFiles *movie = manager->listNzbFiles.at(before);
    NzbFiles *ete = manager->listNzbFiles.at(before + 1);
    movie->pTreeItem = &first;
    ete->pTreeItem = &second;
    emit window->signalDeleteNzbList({&first, &second});
    AppConfiguration::getInstance()->nzbConfiguration.deleteNzb(movie);
    AppConfiguration::getInstance()->nzbConfiguration.deleteNzb(ete);
}

// A later start's arguments that are no NZB file are said in one box, with why each was left;
// one that comes while the box is open joins it. The window comes forward for it.
void tst_MainWindow::argumentsThatAreNoNzbAreSaid()
{
    window = makeWindow();
    // '<b>' in the folder name: a box that read its text as markup would hide it.
    const QString folder = home->path() + QStringLiteral("/given <b>");
    // A folder whose name is no NZB name.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/a folder")));
    // An existing file with an upper-case packed suffix.
    QVERIFY(writeFile(folder + QStringLiteral("/show.NZB.GZ"), "packed"));
    QVERIFY(writeFile(folder + QStringLiteral("/show.nzb.bak"), "kept"));
    ModalAnswerer answerer;
    bool visibleWhenSaid = false;
    bool plainText = false;
    QString textAfterOneMore;
    // Runs while the box is open: one more argument comes in then and must join the open box
    // instead of opening a second one.
    answerer.handleNext([&](QWidget *shown) {
        visibleWhenSaid = window->isVisible();
        window->handleMessage(folder + QStringLiteral("/late.txt"));
        auto *box = qobject_cast<QMessageBox *>(shown);
        // The names are the user's: shown as they are, never read as markup.
        plainText = box->textFormat() == Qt::PlainText;
        // Read after the late message came in, so it shows whether the open box took it in.
        textAfterOneMore = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Four arguments with four reasons. missing.nzb.gz says "no such file", not "packed", so
    // existence is checked before the suffix.
    for (const char *name : {"a folder", "show.NZB.GZ", "show.nzb.bak", "missing.nzb.gz"})
        window->handleMessage(folder + QLatin1Char('/') + QLatin1String(name));
    QVERIFY(answerer.waitForAnswered(1));
    // A second box would come from the event loop after the first was answered.
    QTest::qWait(50);
    QCOMPARE(answerer.answeredCount(), 1);
    QVERIFY(visibleWhenSaid);
    QVERIFY(plainText);
    const QStringList lines = {
        QStringLiteral("These files were not added to the queue:"),
        QStringLiteral("- %1/a folder: a folder, not an NZB file").arg(folder),
        QStringLiteral("- %1/show.NZB.GZ: a packed NZB file: unpack it, then add the .nzb file").arg(folder),
        QStringLiteral("- %1/show.nzb.bak: not an NZB file (its name does not end in .nzb)").arg(folder),
        QStringLiteral("- %1/missing.nzb.gz: no such file").arg(folder),
    };
    QCOMPARE(answerer.seen().first().text, lines.join(QLatin1Char('\n')));
    // The late argument has joined the open box as a fifth line; it does not exist either.
    QCOMPARE(textAfterOneMore, (lines + QStringList{QStringLiteral("- %1/late.txt: no such file").arg(folder)})
                                   .join(QLatin1Char('\n')));
}

void tst_MainWindow::unreadableNzbsAreNamed_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("command line") << "command line";
    QTest::newRow("later start") << "later start";
    QTest::newRow("browser") << "browser";
}

// Two NZB files that cannot be read, given together, give two boxes that each name their file:
// by its path, or by the NZB's name for the temporary file of a download.
void tst_MainWindow::unreadableNzbsAreNamed()
{
    QFETCH(QString, road);
    AppConfiguration::getInstance()->autoDownloadNzb = true;
    window = makeWindow();
    const QString first = home->path() + QStringLiteral("/first.nzb");
    const QString second = home->path() + QStringLiteral("/other/second.nzb");
    // XML cut off in its middle, and text that is no XML at all, in different folders.
    QVERIFY(writeFile(first, "<nzb><file"));
    QVERIFY(writeFile(second, "not xml at all"));
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok);
    answerer.pressNext(QMessageBox::Ok);
    // Boxes name the paths, except on the browser road.
    QStringList named = {first, second};
    if (road == QLatin1String("command line")) {
        window->loadNzbFromArguments({QStringLiteral("tessaquill"), first, second});
    } else if (road == QLatin1String("later start")) {
        window->handleMessage(first);
        window->handleMessage(second);
    } else {
        // The browser road: the file comes with the NZB's name from the page.
        window->addNzbFile(first, QStringLiteral("Caught on a page"), QString());
        window->addNzbFile(second, QStringLiteral("Another page"), QString());
        named = QStringList{QStringLiteral("Caught on a page"), QStringLiteral("Another page")};
    }
    QVERIFY(answerer.waitForAnswered(2));
    // One box per file, in the order they were given.
    for (int i = 0; i < 2; ++i) {
        const ModalAnswerer::Seen &box = answerer.seen().at(i);
        // The text ends with the path, or with the NZB's name on the browser road.
        QCOMPARE(box.text, QStringLiteral("Error while importing NZB file: NZB contains error(s)\nFile: ") + named.at(i));
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
}

void tst_MainWindow::exitQuestionAnsweredNo()
{
    window = makeWindow();
    window->show();
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::No);
    // close() returns false: answering No keeps the window open.
    QVERIFY(!window->close());
    QCOMPARE(answerer.answeredCount(), 1);
    const ModalAnswerer::Seen &box = answerer.seen().first();
    QCOMPARE(box.title, QStringLiteral("Tessaquill+"));
    QCOMPARE(box.text, QStringLiteral("Do you really want to exit Tessaquill+ ?"));
    QCOMPARE(box.icon, QMessageBox::Information);
    // No is the default button, so Enter does not exit.
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QVERIFY(window->isVisible());
    QVERIFY(MainWindowTestAccess::timerSpeed(*window).isActive());
    // Everything keeps running after the refused exit.
    QVERIFY(DownloadNzbManager::getInstance()->isRunning());

    // Escape is No as well.
    answerer.rejectNext();
    // Rejecting the box refuses the exit too.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
}

void tst_MainWindow::quitFromTheTrayShowsTheWindowFirst()
{
    MainWindow::systemTrayAvailable = [] { return true; };
    window = makeWindow();
    window->show();
    window->hide();
    QVERIFY(!window->isVisible());
    ModalAnswerer answerer;
    bool visibleWhenAsked = false;
    // Records whether the window was shown when the question appeared, then answers No.
    answerer.handleNext([&](QWidget *box) {
        visibleWhenAsked = window->isVisible();
        static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
    });
    // Quit from the tray while the window is hidden.
    MainWindowTestAccess::actionTrayQuit(*window)->trigger();
    QCOMPARE(answerer.answeredCount(), 1);
    // The window was shown before the question came, and stays shown after the No.
    QVERIFY(visibleWhenAsked);
    QVERIFY(window->isVisible());
}

void tst_MainWindow::wizardWithoutServers_data()
{
    QTest::addColumn<bool>("withServer");
    QTest::newRow("no server") << false;
    QTest::newRow("a server") << true;
}

// The first-run wizard is built with the window and opened, when no server is configured, at the
// window's first showing: after the window and above it (a window of its own that the main window
// owns), active, and not modal, so the main window stays usable. A later showing opens nothing.
void tst_MainWindow::wizardWithoutServers()
{
    QFETCH(bool, withServer);
    if (withServer) {
        // The configuration's list owns the server; resetConfiguration deletes it before the next
        // test.
        auto *server = new NntpServer;
        server->iId = 1;
        AppConfiguration::getInstance()->serversConfiguration.listServers.append(server);
    }
    window = makeWindow();
    // Exactly one wizard, built with the window whether or not a server exists.
    const QList<DialogWizard *> wizards = window->findChildren<DialogWizard *>();
    QCOMPARE(wizards.size(), 1);
    DialogWizard *wizard = wizards.first();
    // Not visible before the first showing.
    QVERIFY(!wizard->isVisible());
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Opened at the first showing only when there is no server.
    QCOMPARE(wizard->isVisible(), !withServer);
    QVERIFY(wizard->isWindow());
    QVERIFY(!wizard->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    // Its acceptance is connected to the window exactly once; checking that also removes the
    // connection.
    QVERIFY(QObject::disconnect(wizard, SIGNAL(accepted()), window.get(), SLOT(slotWizardAccepted())));
    // With a server the wizard stayed closed: nothing more to check.
    if (withServer)
        return;
    QVERIFY(wizard->windowHandle());
    // The main window is its transient parent, so it is kept above it.
    QCOMPARE(wizard->windowHandle()->transientParent(), window->windowHandle());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(wizard));
    // Within the main window, which was resized to 1000 by 700 for this.
    QVERIFY(window->geometry().contains(wizard->geometry()));
    QVERIFY(!WidgetPicture::saveScreen({window.get(), wizard}, QStringLiteral("MainWindow_wizard")).isEmpty());
    // A later showing, after both were hidden, opens the wizard no more.
    wizard->hide();
    window->hide();
    window->show();
    QVERIFY(!wizard->isVisible());
}

void tst_MainWindow::wizardStaysInFrontOfAnNzbAddedAtFirstStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("added") << "accept";
    QTest::newRow("add dialog cancelled") << "reject";
    QTest::newRow("added without a question") << "none";
}

// A first start with an NZB on the command line, no server yet: the window comes forward for the
// NZB and the add dialog opens over it; once the dialog is gone the wizard, the one step the user
// must take first, is the active window and the last one raised, above the main window.
// Raising is watched as the program asks for it (each raise() is a ZOrderChange event): the
// offscreen screen keeps no stacking order of its own. Also run on X servers of 1280 x 1024 and
// 1024 x 768.
void tst_MainWindow::wizardStaysInFrontOfAnNzbAddedAtFirstStart()
{
    QFETCH(QString, answer);
    // Only the "none" row adds without a dialog.
    AppConfiguration::getInstance()->autoDownloadNzb = answer == QLatin1String("none");
    const QString path = home->path() + QStringLiteral("/first start.nzb");
    QVERIFY(writeFile(path, nzbDocument(QStringLiteral("first start"))));
    window = makeWindow();
    auto *wizard = window->findChild<DialogWizard *>();
    QVERIFY(wizard);
    // The acceptance connection is checked and removed, as in wizardWithoutServers.
    QVERIFY(QObject::disconnect(wizard, SIGNAL(accepted()), window.get(), SLOT(slotWizardAccepted())));

    QList<QWidget *> raised;
    // The filter is installed only on the two windows; each raise of either is appended in order.
    EventRecorder recorder(QEvent::ZOrderChange, [&raised](QObject *watched) {
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
            raised.append(widget);
    });
    window->installEventFilter(&recorder);
    wizard->installEventFilter(&recorder);
    ModalAnswerer answerer;
    QString addDialogClass;
    if (answer != QLatin1String("none")) {
        // `answer` is captured by value.
        answerer.handleNext([&addDialogClass, answer](QWidget *dialog) {
            addDialogClass = QString::fromLatin1(dialog->metaObject()->className());
            WidgetPicture::saveScreen({dialog}, QStringLiteral("MainWindow_firstStartAddDialog"));
            if (answer == QLatin1String("accept"))
                static_cast<QDialog *>(dialog)->accept();
            else
                static_cast<QDialog *>(dialog)->reject();
        });
    }
    // Returns after the add dialog has been answered, so its class name is already known.
    window->loadNzbFromArguments({QStringLiteral("tessaquill"), path});
    if (answer != QLatin1String("none"))
        QCOMPARE(addDialogClass, QStringLiteral("DialogDownloadNzb"));
    QVERIFY(window->isVisible());
    QVERIFY(wizard->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(wizard));
    // At least one raise, and the wizard's is the last of them.
    QVERIFY(!raised.isEmpty());
    QCOMPARE(raised.last(), static_cast<QWidget *>(wizard));
    // The main window was raised too, for the NZB.
    QVERIFY(raised.contains(window.get()));
    // Still so once every event of the dialog's closing has been handled.
    QTest::qWait(200);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(wizard));
    QCOMPARE(raised.last(), static_cast<QWidget *>(wizard));
    // Whole on the screens users have (the offscreen one is smaller than any of them).
    const QRect available = wizard->screen()->availableGeometry();
    if (available.width() >= 1024)
        QVERIFY2(available.contains(wizard->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                              .arg(wizard->frameGeometry().x())
                                                                              .arg(wizard->frameGeometry().y())
                                                                              .arg(wizard->frameGeometry().width())
                                                                              .arg(wizard->frameGeometry().height())));
    // The screen's size goes into the picture's name, to tell runs on different screens apart.
    const QString screen = QStringLiteral("%1x%2").arg(window->screen()->size().width()).arg(window->screen()->size().height());
    QVERIFY(!WidgetPicture::saveScreen({window.get(), wizard},
                                       QStringLiteral("MainWindow_firstStartWizard_%1_%2").arg(answer, screen))
                 .isEmpty());
    // Removed before the recorder, a local, is destroyed.
    window->removeEventFilter(&recorder);
    wizard->removeEventFilter(&recorder);
    wizard->hide();
}

void tst_MainWindow::aboutBox()
{
    window = makeWindow();
    ModalAnswerer answerer;
    // Closes the box with accept.
    answerer.acceptNext();
    MainWindowTestAccess::ui(*window).actionAbout_Tessaquill_Plus->trigger();
    QCOMPARE(answerer.answeredCount(), 1);
    // A DialogAbout was the box shown.
    QCOMPARE(answerer.seen().first().className, QStringLiteral("DialogAbout"));
    // Built on the stack, gone once closed.
    QVERIFY(window->findChildren<DialogAbout *>().isEmpty());
}

void tst_MainWindow::oneLogViewerForTheRun()
{
    // A log file for the viewer to list.
    QVERIFY(writeFile(AppConfiguration::getLogsFolder() + QStringLiteral("/2024-01-02T03-04-05.log"), "INFO line\n"));
    window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QAction *logs = MainWindowTestAccess::ui(*window).actionLogs;
    logs->trigger();
    // A single viewer, a child of the window.
    const QList<DialogLogs *> viewers = window->findChildren<DialogLogs *>();
    QCOMPARE(viewers.size(), 1);
    DialogLogs *viewer = viewers.first();
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->isWindow());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(viewer));
    // Shown already but behind the main window, or minimized: it comes forward as it is.
    auto *refresh = viewer->findChild<QLineEdit *>(QStringLiteral("lineEditRefreshTimeSecs"));
    QVERIFY(refresh);
    // A value typed into the viewer; finding it again later shows that the same viewer came
    // forward, not a new one.
    refresh->setText(QStringLiteral("7"));
    // The main window is active again, so the second trigger has to bring the viewer forward.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window.get()));
    logs->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(viewer));
    viewer->showMinimized();
    logs->trigger();
    // A minimized viewer comes back unminimized.
    QVERIFY(!(viewer->windowState() & Qt::WindowMinimized));
    QCOMPARE(refresh->text(), QStringLiteral("7"));
    // No second viewer was built by any of the triggers.
    QCOMPARE(window->findChildren<DialogLogs *>(), viewers);
    viewer->hide();
    logs->trigger(); // the same viewer comes back
    QCOMPARE(window->findChildren<DialogLogs *>(), viewers);
    QVERIFY(viewer->isVisible());
    viewer->hide();
}

void tst_MainWindow::manualRepairDialog()
{
    window = makeWindow();
    ModalAnswerer answerer;
    // Closes the dialog with reject.
    answerer.rejectNext();
    MainWindowTestAccess::ui(*window).actionManual_repair_extraction_unsplit->trigger();
    QCOMPARE(answerer.answeredCount(), 1);
    QCOMPARE(answerer.seen().first().className, QStringLiteral("DialogManualRepairExtract"));
    // Nothing of it is left once closed.
    QVERIFY(window->findChildren<DialogManualRepairExtract *>().isEmpty());
}

void tst_MainWindow::historyWindowBuiltAnewWhenClosed()
{
    // History off, so opening the window asks to switch it on.
    AppConfiguration::getInstance()->autoSaveHistoNzb = false;
    window = makeWindow();
    QAction *history = MainWindowTestAccess::ui(*window).actionNZB_history;
    // The window asks to switch the history on when it is off.
    ModalAnswerer answerer;
    // The answer No leaves the history off.
    answerer.pressNext(QMessageBox::No);
    history->trigger();
    QCOMPARE(answerer.answeredCount(), 1);
    // A QPointer turns null when the window is deleted, which the later check relies on.
    QPointer<DialogHistoryNzb> first = window->findChild<DialogHistoryNzb *>();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(first->isWindow());
    QVERIFY(!first->isModal());
    // Shown already, behind the main window: it comes forward as it is.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window.get()));
    history->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(first.data()));
    QCOMPARE(window->findChildren<DialogHistoryNzb *>().size(), 1);
    // No second question: the window was only brought forward.
    QCOMPARE(answerer.answeredCount(), 1);

    // Hidden, it is deleted, and the next trigger builds a new one and asks again.
    first->hide();
    answerer.pressNext(QMessageBox::No);
    history->trigger();
    // The first window has been deleted by then.
    QVERIFY(!first);
    const QList<DialogHistoryNzb *> windows = window->findChildren<DialogHistoryNzb *>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
    // The new window's download requests reach the window exactly once.
    QVERIFY(QObject::disconnect(windows.first(), SIGNAL(historyNzbToDownload(QString)), window.get(),
                                SLOT(slotHistoryNzbFileToDownload(QString))));
    windows.first()->hide();
}

// The exit can come while the history window still asks its opening question (SIGTERM and the
// session's end are handled from that question's event loop): the window goes afterwards, not
// while its question is on the stack.
void tst_MainWindow::historyWindowClosedDuringItsQuestion()
{
    AppConfiguration::getInstance()->autoSaveHistoNzb = false;
    window = makeWindow();
    // A raw pointer for the handler, which runs while `window` is still set.
    MainWindow *mainWindow = window.get();
    ModalAnswerer answerer;
    // Runs while the question is open, inside its event loop.
    answerer.handleNext([mainWindow](QWidget *question) {
        // Closes the auxiliary windows, as the exit does, while the question is still on the
        // stack.
        MainWindowTestAccess::closeAuxiliaryWindows(*mainWindow);
        auto *box = qobject_cast<QMessageBox *>(question);
        QVERIFY(box);
        box->button(QMessageBox::No)->click();
    });
    MainWindowTestAccess::ui(*window).actionNZB_history->trigger();
    QCOMPARE(answerer.answeredCount(), 1);
    // Gone once the question has returned, as the event loop runs.
    QTRY_VERIFY(window->findChildren<DialogHistoryNzb *>().isEmpty());
    // The No answer holds though the window was closed during the question.
    QVERIFY(!AppConfiguration::getInstance()->autoSaveHistoNzb);
}

void tst_MainWindow::pictures()
{
    window = makeWindow();
    // A fixed size, so the picture comes out the same on every run.
    window->resize(1200, 760);
    QVERIFY(!WidgetPicture::save(window.get(), QStringLiteral("MainWindow_start")).isEmpty());
}

// The servers that ran when the program last ended start at the first showing, with all their
// connections, unpaused; a later showing starts nothing.
void tst_MainWindow::firstShowingStartsTheSavedServers()
{
    NntpTestServer first;
    NntpTestServer stopped;
    NntpTestServer second;
    for (NntpTestServer *news : {&first, &stopped, &second})
        QVERIFY2(news->start(), qPrintable(news->errorString()));
    const struct {
        qint32 id;
        NntpTestServer *news;
        int connections;
        bool started;
    } servers[] = {{1, &first, 2, true}, {2, &stopped, 1, false}, {3, &second, 1, true}};
    AppConfiguration *config = AppConfiguration::getInstance();
    for (const auto &entry : servers) {
        auto *server = new NntpServer;
        server->iId = entry.id;
        server->strHost = QStringLiteral("127.0.0.1");
        server->iPort = entry.news->port();
        server->strNickname = QStringLiteral("news %1").arg(entry.id);
        server->iConnectionCount = entry.connections;
        server->bStarted = entry.started;
        config->serversConfiguration.listServers.append(server);
    }
    // Work for every connection: slow articles, one at a time per connection.
    config->autoDownloadNzb = true;
    const QString path = home->path() + QStringLiteral("/work.nzb");
    QByteArray xml = "<?xml version=\"1.0\"?>\n<nzb><file poster=\"p\" date=\"1\" subject=\"work.bin\">"
                     "<groups><group>alt.binaries.test</group></groups><segments>";
    // Twelve 50000-byte articles with generated ids the test servers can serve.
    for (int i = 1; i <= 12; ++i)
        xml += "<segment bytes=\"50000\" number=\"" + QByteArray::number(i) + "\">"
               + NntpTestArticle::generatedId(50000, quint32(i)).toUtf8() + "</segment>";
    xml += "</segments></file></nzb>\n";
    QVERIFY(writeFile(path, xml));
    // 50000 bytes per second per connection: each article takes about a second, so the connections
    // stay busy long enough to be counted.
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = 50000;
    for (NntpTestServer *news : {&first, &stopped, &second})
        news->setDefaultConnectionFaults(slow);

    window = makeWindow();
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    // No thread before the first showing.
    QCOMPARE(manager->listThreads.size(), 0);
    window->addNzbFile(path, QStringLiteral("work"), QString()); // shows the window: its first showing
    NzbFiles *work = manager->listNzbFiles.last();
    QCOMPARE(work->strName, QStringLiteral("work"));
    // Three entries, as many as the servers, though one server stays stopped.
    QCOMPARE(manager->listThreads.size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(first.connectionCount(), 2, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(second.connectionCount(), 1, 60000);
    // 300 ms in which the stopped server would have been reached.
    QTest::qWait(300);
    QCOMPARE(stopped.connectionCount(), 0);
    // The started and stopped states stay as they were saved.
    QVERIFY(config->serversConfiguration.listServers.at(0)->bStarted);
    QVERIFY(!config->serversConfiguration.listServers.at(1)->bStarted);

    // Marked started now: a later showing must start nothing, so the count stays at three.
    config->serversConfiguration.listServers.at(1)->bStarted = true;
    window->showMinimized();
    window->showNormal();
    QCOMPARE(manager->listThreads.size(), 3);
    // Stopped here, so no connection is left for later tests.
    manager->stopAllThreads();
    QVERIFY(manager->listThreads.isEmpty());
    // The row is on the stack and is unhooked by the deletion.
    QTreeWidgetItem row;
    work->pTreeItem = &row;
    emit window->signalDeleteNzbList({&row});
    config->nzbConfiguration.deleteNzb(work);
}

// The exit question answered Yes: the engine stops, every clean-up thread is waited for, the
// queue records, the window layout and the byte counts are saved, and only the work folders that
// belong to nothing any more are removed.
void tst_MainWindow::exitSavesEverythingAndLeavesNoThread()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    config->autoDownloadNzb = true;
    auto *server = new NntpServer;
    server->iId = 1;
    server->strHost = QStringLiteral("127.0.0.1");
    server->strNickname = QStringLiteral("news");
    // Bytes already counted, so the byte counts have something to save at exit.
    server->uiBytesDownloaded = 123456;
    // The history count holds the same total.
    server->histoNbBytes.iCount = 123456;
    config->serversConfiguration.listServers.append(server);
    window = makeWindow();
    window->show();
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();

    // Five NZBs: one stays queued, one is removed, one is removed but shares its work folder with
    // the queued one, one is removed while its clean-up still moves its files, one is removed
    // after a clean-up that left files behind.
    const QStringList names = {QStringLiteral("kept"), QStringLiteral("removed"), QStringLiteral("sharing"),
                               QStringLiteral("cleaning"), QStringLiteral("leftovers")};
    QList<NzbFiles *> nzbs;
    for (const QString &name : names) {
        const QString path = home->path() + QStringLiteral("/") + name + QStringLiteral(".nzb");
        QVERIFY(writeFile(path, nzbDocument(name)));
        window->addNzbFile(path, name, QString());
        nzbs.append(manager->listNzbFiles.last());
        QCOMPARE(nzbs.last()->strName, name);
        // Each NZB's download folder gets a file holding its name, so a moved file can be told by
        // its size: 8 bytes for "cleaning".
        QVERIFY(writeFile(nzbs.last()->strDownloadFolder + QStringLiteral("/part.bin"), name.toUtf8()));
    }
    NzbFiles *kept = nzbs.at(0);
    NzbFiles *removed = nzbs.at(1);
    NzbFiles *sharing = nzbs.at(2);
    NzbFiles *cleaning = nzbs.at(3);
    NzbFiles *leftovers = nzbs.at(4);
    // Its clean-up counts as done, yet its file stays in place.
    leftovers->bCleaned = true;
    // sharing now uses kept's folder: removing sharing must not remove that folder.
    sharing->strDownloadFolder = kept->strDownloadFolder;
    // Where the clean-up moves cleaning's file.
    cleaning->strDestination = home->path() + QStringLiteral("/Destination/cleaning");

    // The clean-up of "cleaning" is held at its start for a while by its NZB's lock.
    auto *clean = new ThreadClean(window.get());
    clean->pNzbFiles = cleaning;
    MainWindowTestAccess::listThreadClean(*window).append(clean);
    QSemaphore started;
    // Takes the NZB's mutex on another thread and holds it 700 ms; releasing the semaphore only
    // after locking makes sure the mutex is held before the clean-up starts.
    TestThread holder([cleaning, &started] {
        QMutexLocker locker(&cleaning->mutex);
        started.release();
        QThread::msleep(700);
    });
    holder.start();
    // The mutex is held from here on.
    started.acquire();
    clean->start();

    // A server editor's connection test still waits for a greeting that never comes.
    NntpTestServer silent;
    NntpTestServer::ConnectionFaults noGreeting;
    // The server sends no greeting, so the test waits until its timeout.
    noGreeting.greeting = NntpTestServer::Greeting::None;
    silent.setDefaultConnectionFaults(noGreeting);
    QVERIFY(silent.start());
    NntpServer target;
    target.strHost = QStringLiteral("127.0.0.1");
    target.iPort = silent.port();
    // Deletes itself when finished; the count of live instances must be 0 after the exit.
    auto *test = new ThreadTestConnection;
    test->setServer(&target);
    // 1500 ms, so the test is still waiting when the exit comes.
    test->setTimeout(1500);
    connect(test, &QThread::finished, test, &QObject::deleteLater);
    test->start();
    // And the log viewer is open.
    QVERIFY(writeFile(AppConfiguration::getLogsFolder() + QStringLiteral("/2024-01-02T03-04-05.log"), "INFO\n"));
    MainWindowTestAccess::ui(*window).actionLogs->trigger();
    QPointer<DialogLogs> viewer = window->findChild<DialogLogs *>();
    QVERIFY(viewer);
    // And the history window.
    config->autoSaveHistoNzb = true;
    MainWindowTestAccess::ui(*window).actionNZB_history->trigger();
    QPointer<DialogHistoryNzb> history = window->findChild<DialogHistoryNzb *>();
    QVERIFY(history);

    QList<QTreeWidgetItem *> rows;
    for (NzbFiles *nzb : {removed, sharing, cleaning, leftovers}) {
        // Rows on the heap, deleted after the exit; the deletion unhooks them from the NZBs.
        rows.append(new QTreeWidgetItem);
        nzb->pTreeItem = rows.last();
    }
    // A picture of the queue before the removal.
    QVERIFY(!WidgetPicture::save(window.get(), QStringLiteral("MainWindow_queue")).isEmpty());
    // Four NZBs removed; kept stays queued.
    emit window->signalDeleteNzbList(rows);
    QVERIFY(manager->listDeletedNzbFiles.contains(removed));

    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Yes);
    // Yes, so the exit goes through: close() returns true.
    QVERIFY(window->close());
    // The loops of the checks below must turn again after the exit.
    allowEventLoopsAgain();
    // The holder ended its 700 ms.
    holder.wait();
    // The rows were unhooked by the deletion and are freed here.
    qDeleteAll(rows);

    QVERIFY(!window->isVisible());
    QVERIFY(!MainWindowTestAccess::timerSpeed(*window).isActive());
    // No thread is left running.
    QVERIFY(!manager->isRunning());
    QVERIFY(!manager->threadParity.isRunning());
    QVERIFY(!manager->threadUnrar.isRunning());
    QVERIFY(!manager->threadUnsplit.isRunning());
    QVERIFY(!manager->threadComputeServerNewBytes.isRunning());
    QVERIFY(manager->listThreads.isEmpty());
    QVERIFY(manager->listDecoders.isEmpty());
    // The clean-up thread ended before close() returned.
    QVERIFY(clean->isFinished());
    // The connection test's thread was gone too.
    QCOMPARE(ThreadTestConnection::instanceCount(), 0);
    QTRY_VERIFY(!viewer);
    QTRY_VERIFY(!history);

    // The clean-up could finish: its file reached the destination and nothing of it was lost.
    QCOMPARE(QFileInfo(cleaning->strDestination + QStringLiteral("/part.bin")).size(), qint64(names.at(3).size()));
    // The removed NZB's folder is gone; the one a queued NZB still uses stays.
    QVERIFY(!QFileInfo::exists(removed->strDownloadFolder));
    // The removed NZB's folder is gone; kept's, which sharing used too, stays with its file.
    QVERIFY(QFileInfo::exists(kept->strDownloadFolder + QStringLiteral("/part.bin")));
    // What a clean-up could not move stays where it is.
    QVERIFY(QFileInfo::exists(leftovers->strDownloadFolder + QStringLiteral("/part.bin")));

    // Queue records: the kept NZB only.
    const QStringList records = QDir(AppConfiguration::getNzbFolder()).entryList(QDir::Files, QDir::Name);
    // Only the kept NZB's two files: Nzb_<id> and Nzb_<id>.rec.
    QCOMPARE(records, (QStringList{QStringLiteral("Nzb_%1").arg(kept->iQueueId),
                                   QStringLiteral("Nzb_%1.rec").arg(kept->iQueueId)}));
    // Window layout and the byte counts.
    const QSettings settings;
    for (const char *key : {"mainWindowGeometry", "mainWindowState", "splitterLeftServers", "splitterRightDownload",
                            "splitterMiddleDownload"})
        QVERIFY2(settings.contains(QLatin1String(key)), key);
    // The byte counts of server 1 were saved to its own file.
    QVERIFY(QFileInfo::exists(ServersConfiguration::getHistoFolder() + QStringLiteral("/Server_1")));
    // One question, answered Yes.
    QCOMPARE(answerer.answeredCount(), 1);
}

// Builds a QApplication, since the tests need widgets, and runs the test slots in the order they
// are declared, so the exit test comes last.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
