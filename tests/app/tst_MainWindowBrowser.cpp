// The web browser tab of the real main window: the tab widget in its page, the form's controls,
// tabs, the internal search reaching the search tab, NZB files caught from pages reaching the
// queue, the favourites and options dialogs. Every page comes from the test server, which is
// the proxy of every host name.
#include "MainWindowTestAccess.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "config/AppConfiguration.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "web/BrowserTabWidget.h"
#include "web/DialogWebFavourite.h"
#include "web/MyWebView.h"
#include "widgets/WebAddresses.h"
#include "web/WebBrowserDownloads.h"

#include "../dialogs/DialogTestSupport.h"
#include "../web/BrowserTestSupport.h"
#include "GuiTestHome.h"
#include "HttpTestServer.h"
#include "ModalAnswerer.h"
#include "WidgetPicture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QNetworkProxy>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebSettings>
#include <QtTest>

#include <memory>

namespace {

using Response = HttpTestServer::Response;

// Builds the smallest page the tests need: the title is both the page's title and its first
// paragraph, and the body comes after it. For example, page("Listing", "<p>x</p>") gives a tab
// text of "Listing" and a page text that starts with "Listing".
QByteArray page(const QByteArray &title, const QByteArray &body = QByteArray())
{
    return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p>" + body + "</body></html>";
}

// What a parsed NZB holds: each file's subject and number of segments.
QStringList contentOf(const NzbFiles &nzb)
{
    // Each entry is the subject, a slash and the segment count, so a file with subject "a" and 3
    // segments gives "a/3".
    QStringList content;
    for (const NzbFile *file : nzb.getFiles())
        content << file->getSubject() + QLatin1Char('/') + QString::number(file->getSegmentCount());
    // Sorted, so two parses of the same NZB compare equal whatever order their files come in.
    content.sort();
    return content;
}

} // namespace

// Each test gets a fresh home folder, test server, configuration and modal answerer from init, and
// cleanup tears them down in a fixed order. Most tests build the window through build().
// homePageAtStartup builds its own, so that its spy is in place before the first load.
class tst_MainWindowBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void browserIsBuiltIntoTheWindow();
    void homePageAtStartup_data();
    void homePageAtStartup();
    void controlsDriveThePages();
    void tabsOfTheWindow();
    void internalSearchLinkReachesTheSearchTab();
    void caughtNzbGoesToTheQueue();
    void caughtNzbLeavesThePageAsItWas();
    void namelessNzbLinkKeepsTheUsersKeysOutOfItsNames();
    void failedDownloadIsReportedAndNotQueued();
    void secondDownloadDuringTheFirstOnesSaveDialog();
    void favouritesAndOptions();
    void searchFormShowsItsLabelsWhole();

private:
    // Builds and shows the window with the browser tab current, and creates the loads spy. goTo
    // needs both.
    void build();
    bool goTo(const QString &address);
    QString lastTarget() const;
    QStringList temporaryFiles() const;
    // Reaches the window's private form through the test access class. It is only usable once
    // window has been built.
    Ui::MainWindow &ui() { return MainWindowTestAccess::ui(*window); }
    // Found by object name. It is null before the window exists.
    BrowserTabWidget *tabs() const { return window->findChild<BrowserTabWidget *>(QStringLiteral("webTabView")); }
    // The configuration's own queue list, so NZBs added by the window show up here at once.
    // cleanup empties it.
    QList<NzbFiles *> &queue() { return AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles; }

    std::unique_ptr<GuiTestHome> home;
    std::unique_ptr<QTemporaryDir> temporaryFolder;
    std::unique_ptr<HttpTestServer> server;
    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<MainWindow> window;
    // Counts loadFinished of the browser widget. build() creates it after the window is shown, and
    // each wait clears it first, so earlier loads are not counted.
    std::unique_ptr<QSignalSpy> loads;
};

void tst_MainWindowBrowser::initTestCase()
{
    // Runs once for the whole run, before any window is built.
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
    ProgramStart::setIdentity();
    // Windows are destroyed between tests, and the application must keep running when the last one
    // closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window built afterwards sees no system tray.
    MainWindow::systemTrayAvailable = [] { return false; };
}

void tst_MainWindowBrowser::init()
{
    // A fresh home folder for each test, so settings and data from one test never reach the next.
    home = std::make_unique<GuiTestHome>();
    QVERIFY(home->isValid());
    // The temporary files of the browser's downloads go into this test's folder, to be counted.
    temporaryFolder = std::make_unique<QTemporaryDir>(home->path() + QStringLiteral("/tmp-XXXXXX"));
    QVERIFY(temporaryFolder->isValid());
    // QDir::tempPath follows TMPDIR on Unix. The browser's temporary download files therefore land
    // in this folder, and cleanup requires it to be empty.
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder->path()));

    server = std::make_unique<HttpTestServer>();
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    server->addHandler("GET", "*", [](const HttpTestServer::Request &request) {
        return Response::ok(page("Page " + request.url().host().toLatin1() + request.path()));
    });
    // Every host name, the outside addresses included, is served by the test server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server->port()));
    // Sends the internal search to the test server. internalSearchLinkReachesTheSearchTab looks
    // for the search's query among the server's requests.
    qputenv("TESSAQUILL_BINSEARCH_URL", server->url().toEncoded());
    // No version check: it was made a moment ago.
    QSettings().setValue(QStringLiteral("checkedVersion"), QDateTime::currentDateTime());

    resetConfiguration();
    AppConfiguration *config = AppConfiguration::getInstance();
    // The server entries are deleted before the list is emptied, so the window starts with no news
    // servers.
    qDeleteAll(config->serversConfiguration.listServers);
    config->serversConfiguration.listServers.clear();
    config->nzbConfiguration.listNzbFiles.clear();
    // Set for every test, because the caught-NZB tests expect the queue to fill without any dialog
    // being answered.
    config->autoDownloadNzb = true;
    // All three folders lie inside the test's home, so nothing a test downloads leaves it.
    config->cacheFolder = home->dataFolder() + QStringLiteral("/Cache");
    config->downloadFolder = home->dataFolder() + QStringLiteral("/Download");
    config->destinationFolder = home->dataFolder() + QStringLiteral("/Destination");
    resetWebConfiguration();
    // Comes after the folder paths are set, so it creates them under the test's home.
    AppConfiguration::makeDataFolder();
    // Answers are queued on it before the action that opens a dialog. cleanup requires every
    // queued answer to have been used.
    answerer = std::make_unique<ModalAnswerer>();
}

void tst_MainWindowBrowser::cleanup()
{
    // A test's chooser lambda captures that test's locals by reference, so it must not outlive the
    // test.
    WebBrowserDownloads::setSaveFileChooser(nullptr);
    QCOMPARE(answerer->pendingCount(), 0);
    // The spy watches a widget of the window, so it goes first. The window then goes before the
    // answerer and the server it talks to.
    loads.reset();
    window.reset();
    answerer.reset();
    // What the window queued is not this test's to keep.
    AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles.clear();
    // The proxy is reset before the server that it points to is destroyed.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    qunsetenv("TESSAQUILL_BINSEARCH_URL");
    server.reset();
    // Retried until the browser has removed every temporary file of its downloads. The window is
    // already gone at this point.
    QTRY_COMPARE(temporaryFiles(), QStringList());
    // The environment variable is restored only after the check, and then the folder is removed.
    qunsetenv("TMPDIR");
    temporaryFolder.reset();
    home.reset();
    resetWebSettings();
}

void tst_MainWindowBrowser::build()
{
    window = std::make_unique<MainWindow>();
    // The browser tab is made current before the window is shown, so the browser is visible and
    // laid out when the tests click it.
    ui().tabWidget->setCurrentWidget(ui().tabWebBrowser);
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(tabs());
    // Created after the window is exposed. Any load started during start-up may already be
    // counted, which is why every wait clears it first.
    loads = std::make_unique<QSignalSpy>(tabs(), SIGNAL(loadFinished(bool)));
}

// Types the address into the bar and presses Enter, then waits for the page and its icon.
bool tst_MainWindowBrowser::goTo(const QString &address)
{
    // Cleared so that settle waits for this load's finish and not for an earlier one.
    loads->clear();
    ui().lineEditWebUrl->setText(address);
    QTest::keyClick(ui().lineEditWebUrl, Qt::Key_Return);
    return settle(*loads);
}

QString tst_MainWindowBrowser::lastTarget() const
{
    return lastPageTarget(*server);
}

QStringList tst_MainWindowBrowser::temporaryFiles() const
{
    // Hidden files are included, so dot-files left by a download also fail the cleanup check.
    return QDir(temporaryFolder->path()).entryList(QDir::Files | QDir::Hidden);
}

void tst_MainWindowBrowser::browserIsBuiltIntoTheWindow()
{
    build();
    BrowserTabWidget *browser = tabs();
    QCOMPARE(browser->parentWidget(), ui().tabWebBrowser);
    QCOMPARE(ui().verticalLayout_2->indexOf(browser), 0);
    QVERIFY(browser->tabsClosable());
    QVERIFY(browser->isMovable());
    QCOMPARE(browser->count(), 1);
    // The browser shares the window's own network manager, so its requests go through the same
    // proxy as the window's.
    QCOMPARE(browser->networkManager, MainWindowTestAccess::networkManagerBrowser(*window));
    QVERIFY(browser->currentWebView());
    QVERIFY(ui().labelWebDownloading->isHidden());
    QVERIFY(ui().progressBarWebDownload->isHidden());
    QVERIFY(ui().labelLoadStartedInfo->isHidden());
    QVERIFY(!ui().pushButtonWebBack->isEnabled());
    QVERIFY(!ui().pushButtonWebForward->isEnabled());
    QVERIFY(!ui().pushButtonWebHome->isEnabled());
    // The icon database lies in the cache folder that init set inside the test's home.
    QCOMPARE(QFileInfo(QWebSettings::iconDatabasePath()).absolutePath(), AppConfiguration::getInstance()->cacheFolder);
    QVERIFY(ui().pushButtonWebFavourite->menu());
    // Nothing follows the fixed entries here, because the configuration has no favourites.
    // favouritesAndOptions shows one after them.
    QCOMPARE(menuTexts(*ui().pushButtonWebFavourite->menu()), (QStringList{"Add to Favourite", "Browser options", "--"}));
    // Building and showing the window requests nothing: no home page, no version check.
    QCOMPARE(server->requestCount(), 0);

    QVERIFY(goTo(QStringLiteral("www.example.test/start")));
    // The tab takes the page's title from the catch-all handler: host plus path.
    QCOMPARE(browser->tabText(0), QStringLiteral("Page www.example.test/start"));
    // Passes as long as the saved picture's path comes back non-empty.
    QVERIFY(!WidgetPicture::save(window.get(), QStringLiteral("MainWindow_browser")).isEmpty());
}

void tst_MainWindowBrowser::homePageAtStartup_data()
{
    QTest::addColumn<QString>("homePage");
    QTest::addColumn<bool>("launch");

    // Three cases. With no home page, the start-up load is refused with a message. With a home
    // page but launching off, nothing is loaded. With both set, the page is loaded at start.
    QTest::newRow("no home page") << QString() << true;
    QTest::newRow("home page, not loaded") << QStringLiteral("www.home.test/welcome") << false;
    QTest::newRow("home page loaded at start") << QStringLiteral("www.home.test/welcome") << true;
}

void tst_MainWindowBrowser::homePageAtStartup()
{
    QFETCH(QString, homePage);
    QFETCH(bool, launch);
    WebConfiguration &web = AppConfiguration::getInstance()->webConfiguration;
    web.homePage = homePage;
    web.homePageLaunch = launch;
    // With no home page, loading it at start-up is the empty address, which is refused.
    if (homePage.isEmpty())
        answerer->pressNext(QMessageBox::Ok);
    // The window is built here rather than through build(), so the spy below exists before show
    // starts the first load.
    window = std::make_unique<MainWindow>();
    ui().tabWidget->setCurrentWidget(ui().tabWebBrowser);
    QSignalSpy started(tabs(), SIGNAL(loadFinished(bool)));
    window->show();

    // The Home button is enabled exactly when a home page is set.
    QCOMPARE(ui().pushButtonWebHome->isEnabled(), !homePage.isEmpty());
    if (homePage.isEmpty()) {
        QVERIFY(answerer->waitForAnswered(1));
        QCOMPARE(answerer->seen().first().text, QStringLiteral("This is not a valid URL"));
    } else if (launch) {
        QVERIFY(settle(started));
        QCOMPARE(lastTarget(), QStringLiteral("http://www.home.test/welcome"));
        QCOMPARE(ui().lineEditWebUrl->text(), QStringLiteral("http://www.home.test/welcome"));
        // The Home button goes there again.
        server->clearRequests();
        ui().pushButtonWebHome->click();
        // Retried because no spy waits for this load.
        QTRY_COMPARE(lastTarget(), QStringLiteral("http://www.home.test/welcome"));
    } else {
        // A bounded wait. Zero requests after 200 ms is taken as the home page never having been
        // asked for.
        QTest::qWait(200);
        QCOMPARE(server->requestCount(), 0);
    }
}

void tst_MainWindowBrowser::controlsDriveThePages()
{
    build();
    QVERIFY(goTo(QStringLiteral("www.one.test")));
    QCOMPARE(ui().lineEditWebUrl->text(), QStringLiteral("http://www.one.test/"));
    QVERIFY(ui().labelLoadStartedInfo->isHidden());
    QVERIFY(!ui().pushButtonWebForward->isEnabled());
    QVERIFY(goTo(QStringLiteral("www.two.test")));
    // After two loads only Back is possible, because nothing lies ahead in the history yet.
    QVERIFY(ui().pushButtonWebBack->isEnabled());
    QVERIFY(!ui().pushButtonWebForward->isEnabled());

    // Back and Forward follow the history.
    loads->clear();
    ui().pushButtonWebBack->click();
    QVERIFY(settle(*loads));
    QTRY_COMPARE(ui().lineEditWebUrl->text(), QStringLiteral("http://www.one.test/"));
    QVERIFY(ui().pushButtonWebBack->isEnabled()); // the blank page the tab started with
    QVERIFY(ui().pushButtonWebForward->isEnabled());
    loads->clear();
    ui().pushButtonWebForward->click();
    QVERIFY(settle(*loads));
    QTRY_COMPARE(ui().lineEditWebUrl->text(), QStringLiteral("http://www.two.test/"));

    // Reload asks for the page again.
    server->clearRequests();
    loads->clear();
    ui().pushButtonWebReload->click();
    QVERIFY(settle(*loads));
    QCOMPARE(lastTarget(), QStringLiteral("http://www.two.test/"));

    // The web search box: the text after the search engine's "q=", blanks and all.
    loads->clear();
    ui().lineEditWebSearch->setText(QStringLiteral("  two words "));
    QTest::keyClick(ui().lineEditWebSearch, Qt::Key_Return);
    QVERIFY(settle(*loads));
    // The expected address drops the outer blanks and keeps the inner one, which toEncoded writes
    // as %20, giving the query URL followed by "two%20words".
    QCOMPARE(lastTarget(), QString::fromLatin1(QUrl(WebAddresses::webSearchQueryUrl() + QStringLiteral("two words"),
                                                    QUrl::TolerantMode).toEncoded()));

    // Each search-site shortcut opens that site's home page.
    for (int index = 0; index < ui().comboBoxWebNzbSearch->count(); ++index) {
        ui().comboBoxWebNzbSearch->setCurrentIndex(index);
        const QUrl expected(WebAddresses::nzbSearchSiteHome(ui().comboBoxWebNzbSearch->currentText().toLower()));
        QVERIFY2(expected.isValid() && !expected.host().isEmpty(), qPrintable(ui().comboBoxWebNzbSearch->currentText()));
        loads->clear();
        ui().pushButtonGoNzbEngine->click();
        QVERIFY(settle(*loads));
        const QUrl asked(lastTarget());
        QCOMPARE(asked.host(), expected.host());
        // A site whose home has an empty path is asked for as "/", the same way typed addresses
        // get their root path.
        QCOMPARE(asked.path(), expected.path().isEmpty() ? QStringLiteral("/") : expected.path());
    }

    // The zoom list zooms the page shown.
    ui().comboBoxWebZoom->setCurrentText(QStringLiteral("125%"));
    QCOMPARE(tabs()->currentWebView()->zoomFactor(), 1.25);
}

void tst_MainWindowBrowser::tabsOfTheWindow()
{
    build();
    QVERIFY(goTo(QStringLiteral("www.first.test")));
    // The new tab becomes the current one, so the following goTo loads into it.
    tabs()->newTabButton()->click();
    QCOMPARE(tabs()->count(), 2);
    QVERIFY(goTo(QStringLiteral("www.second.test")));
    tabs()->newTabButton()->click();
    QVERIFY(goTo(QStringLiteral("www.third.test")));
    QCOMPARE(tabs()->count(), 3);

    // The address bar follows the current tab.
    tabs()->setCurrentIndex(0);
    QCOMPARE(ui().lineEditWebUrl->text(), QStringLiteral("http://www.first.test/"));

    // A middle click closes the tab under the pointer, the corner button shifting the bar.
    QTabBar *bar = tabs()->tabBar();
    // The corner button sits on the left, so the bar starts right of x = 0. The click point below
    // therefore has to be mapped, not taken from the bar directly.
    QVERIFY(bar->geometry().left() > 0);
    QWidget *second = tabs()->widget(1);
    // The tab's centre is in the bar's own coordinates. The event goes to the tab widget, so the
    // point is mapped into the tab widget's coordinates first.
    QTest::mouseClick(tabs(), Qt::MiddleButton, Qt::NoModifier, bar->mapTo(tabs(), bar->tabRect(1).center()));
    QCOMPARE(tabs()->count(), 2);
    // That tab's widget is gone, and the third page has moved to index 1.
    QVERIFY(tabs()->indexOf(second) < 0);
    QCOMPARE(tabs()->tabText(1), QStringLiteral("Page www.third.test/"));

    // The close buttons close tabs too, never the last one.
    emit tabs()->tabCloseRequested(1);
    QCOMPARE(tabs()->count(), 1);
    // With one tab left, the close request is ignored and its page stays.
    emit tabs()->tabCloseRequested(0);
    QCOMPARE(tabs()->count(), 1);
    QCOMPARE(tabs()->tabText(0), QStringLiteral("Page www.first.test/"));
}

// A link of the page rewriter, opened from a page: the window's search tab searches for it.
void tst_MainWindowBrowser::internalSearchLinkReachesTheSearchTab()
{
    // The link has target _blank and the internal search host. The click must not open a tab (the
    // count stays 1); it must switch to the search tab instead.
    server->addRoute("GET", "http://www.listing.test/",
                     Response::ok(page("Listing", "<p><a id=\"s\" target=\"_blank\" "
                                                  "href=\"http://Tessaquill_Plus_Search/Some.Title\">Some.Title</a></p>")));
    build();
    QVERIFY(goTo(QStringLiteral("www.listing.test")));
    // Queued before the click, because the empty search result opens its message after it.
    answerer->pressNext(QMessageBox::Ok); // the search finds nothing
    const QWebElement link = tabs()->currentWebView()->page()->mainFrame()->findFirstElement(QStringLiteral("#s"));
    QVERIFY(!link.isNull());
    const QPoint at = link.geometry().center();
    // The pointer is moved onto the link before the click, as a real pointer would be.
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tabs()->currentWebView(), &move);
    QTest::mouseClick(tabs()->currentWebView(), Qt::LeftButton, Qt::NoModifier, at);

    QTRY_COMPARE(ui().tabWidget->currentWidget(), ui().tabSearch);
    QCOMPARE(ui().lineEditSearch->text(), QStringLiteral("Some.Title"));
    QVERIFY(answerer->waitForAnswered(1));
    QCOMPARE(tabs()->count(), 1);
    // Passes if any request the server saw has a query starting with "q=Some.Title", which is the
    // search tab's request reaching the server.
    bool searched = false;
    for (const HttpTestServer::Request &request : server->requests())
        searched = searched || request.query().startsWith("q=Some.Title");
    QVERIFY(searched);
}

void tst_MainWindowBrowser::caughtNzbGoesToTheQueue()
{
    const QByteArray nzb = fixtureNzb();
    QVERIFY(!nzb.isEmpty());
    // Served in 700-byte chunks, so the caught NZB arrives in several pieces that must be joined
    // before it is parsed.
    Response chunked = Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=\"Holiday.nzb\"");
    chunked.chunked = true;
    chunked.chunkSize = 700;
    server->addRoute("GET", "http://www.nzbsite.test/get/1", chunked);
    build();
    ui().lineEditWebUrl->setText(QStringLiteral("www.nzbsite.test/get/1"));
    QTest::keyClick(ui().lineEditWebUrl, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(queue().size(), 1, 15000);

    // Everything that was served is queued, under the name less its suffix.
    NzbFiles *queued = queue().first();
    // The name comes from the Content-Disposition file name less ".nzb": "Holiday.nzb" becomes
    // "Holiday".
    QCOMPARE(queued->strName, QStringLiteral("Holiday"));
    QFile fixture(QStringLiteral(TQ_TEST_DATA "/nzb/holiday_with_par2.nzb"));
    QString error;
    // The fixture file parsed directly by the manager is the reference. Sorted contents make the
    // comparison ignore file order.
    std::unique_ptr<NzbFiles> expected(
        DownloadNzbManager::getInstance()->loadNzbFile(fixture.fileName(), error, QStringLiteral("Holiday"), QString()));
    QVERIFY2(expected, qPrintable(error));
    QCOMPARE(contentOf(*queued), contentOf(*expected));
    // The downloading label is hidden again once the catch is over, and no dialog was needed.
    QTRY_VERIFY(ui().labelWebDownloading->isHidden());
    QCOMPARE(answerer->answeredCount(), 0);
}

// A link to an NZB clicked on a page: the NZB is queued, and the page stays as it was (no error
// page of WebKit's in its place).
void tst_MainWindowBrowser::caughtNzbLeavesThePageAsItWas()
{
    server->addRoute("GET", "http://www.nzbsite.test/list",
                     Response::ok(page("Holiday listing", "<p><a id=\"get\" href=\"/get/1\">Holiday.nzb</a></p>")));
    server->addRoute("GET", "http://www.nzbsite.test/get/1",
                     Response::ok(fixtureNzb(), "application/x-nzb")
                         .withHeader("Content-Disposition", "attachment; filename=\"Holiday.nzb\""));
    build();
    QVERIFY(goTo(QStringLiteral("www.nzbsite.test/list")));
    MyWebView *view = tabs()->currentWebView();
    const QWebElement link = view->page()->mainFrame()->findFirstElement(QStringLiteral("#get"));
    QVERIFY(!link.isNull());
    // Cleared just before the click, so the settle below waits for a load finished after the link
    // was followed.
    loads->clear();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, link.geometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(queue().size(), 1, 15000);
    QCOMPARE(queue().first()->strName, QStringLiteral("Holiday"));
    QVERIFY(settle(*loads));
    QTRY_VERIFY(ui().labelWebDownloading->isHidden());

    const QString shown = view->page()->mainFrame()->toPlainText();
    // The page text is printed if the check fails, showing what replaced the listing.
    QVERIFY2(shown.contains(QStringLiteral("Holiday listing")) && !shown.contains(QStringLiteral("WebKit Error")),
             qPrintable(shown));
    // The address, tab title and address bar are all still those of the listing page.
    QCOMPARE(view->url(), QUrl(QStringLiteral("http://www.nzbsite.test/list")));
    QCOMPARE(tabs()->tabText(0), QStringLiteral("Holiday listing"));
    QCOMPARE(ui().lineEditWebUrl->text(), QStringLiteral("http://www.nzbsite.test/list"));
    QCOMPARE(answerer->answeredCount(), 0);
    QVERIFY(!WidgetPicture::save(window.get(), QStringLiteral("MainWindow_browser_caught_nzb")).isEmpty());
}

// An NZB served without a file name is named from its link: what names it stays, the user's keys
// and address do not reach its name, its folders or its copy in the NZB history.
void tst_MainWindowBrowser::namelessNzbLinkKeepsTheUsersKeysOutOfItsNames()
{
    // Turned on so the queued NZB gets a history copy, whose path is checked below.
    AppConfiguration::getInstance()->autoSaveHistoNzb = true;
    server->addRoute("GET", "http://www.nzbsite.test/getnzb", Response::ok(fixtureNzb(), "application/x-nzb"));
    build();
    const QStringList secrets{QStringLiteral("PK7pass"), QStringLiteral("RT9feed"), QStringLiteral("me@mail.test"),
                              QStringLiteral("0cc175b9c0f1b6a831c399e269772661")};
    ui().lineEditWebUrl->setText(QStringLiteral("www.nzbsite.test/getnzb?id=12&passkey=PK7pass&rsstoken=RT9feed"
                                                "&email=me%40mail.test&x=0cc175b9c0f1b6a831c399e269772661"));
    QTest::keyClick(ui().lineEditWebUrl, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(queue().size(), 1, 15000);
    const NzbFiles *queued = queue().first();
    // Only the last path segment and the id pair name it. "getnzb?id=12&passkey=..." becomes
    // "getnzb_id=12", and the other pairs are dropped.
    QCOMPARE(queued->strName, QStringLiteral("getnzb_id=12"));
    // Retried because the history file may be written after the NZB is queued.
    QTRY_VERIFY(!queued->strHistoryFile.isEmpty());
    const QStringList names{queued->strName, queued->strDestination, queued->strDownloadFolder, queued->strHistoryFile};
    // Each of the 4 secrets is checked against each of the 4 names: 16 checks, each printing the
    // offending name.
    for (const QString &secret : secrets) {
        for (const QString &name : names)
            QVERIFY2(!name.contains(secret), qPrintable(name));
    }
    // The history copy is named after the NZB name followed by a dot and its suffix.
    QVERIFY(QFileInfo(queued->strHistoryFile).fileName().startsWith(QStringLiteral("getnzb_id=12.")));
    QTRY_VERIFY(ui().labelWebDownloading->isHidden());
}

void tst_MainWindowBrowser::failedDownloadIsReportedAndNotQueued()
{
    const QByteArray nzb = fixtureNzb();
    // Two failures: a 404 that still carries an NZB body and headers, and a stream cut short.
    server->addRoute("GET", "http://www.nzbsite.test/gone",
                     Response::withStatus(404, nzb)
                         .withHeader("Content-Type", "application/x-nzb")
                         .withHeader("Content-Disposition", "attachment; filename=gone.nzb"));
    Response cut = Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=cut.nzb");
    // The connection closes after half the body. For a 1000-byte fixture, that is after 500 bytes.
    cut.closeAfterBodyBytes = nzb.size() / 2;
    server->addRoute("GET", "http://www.nzbsite.test/cut", cut);
    build();
    for (const QString &address : {QStringLiteral("www.nzbsite.test/gone"), QStringLiteral("www.nzbsite.test/cut")}) {
        // The count is taken before each round, so each round waits for its own message and not
        // for the first one.
        const int before = answerer->answeredCount();
        answerer->pressNext(QMessageBox::Ok);
        ui().lineEditWebUrl->setText(address);
        QTest::keyClick(ui().lineEditWebUrl, Qt::Key_Return);
        QVERIFY2(answerer->waitForAnswered(before + 1, 15000), qPrintable(address));
        QCOMPARE(answerer->seen().last().text, QStringLiteral("Download failed"));
        QCOMPARE(answerer->seen().last().title, QStringLiteral("Tessaquill+"));
    }
    // Neither failed download reached the queue, and the downloading label is hidden at the end.
    QVERIFY(queue().isEmpty());
    QVERIFY(ui().labelWebDownloading->isHidden());
}

// While the save dialog of a caught file is open, an NZB caught from another page goes to the
// queue; the first file is then saved whole.
void tst_MainWindowBrowser::secondDownloadDuringTheFirstOnesSaveDialog()
{
    // Numbers 0 to 4999, each followed by a blank: 20 + 270 + 3600 + 20000 = 23890 bytes. That is
    // large enough to check that the saved file is whole.
    QByteArray archive;
    for (int i = 0; i < 5000; ++i)
        archive += QByteArray::number(i) + ' ';
    server->addRoute("GET", "http://www.files.test/notes",
                     Response::ok(archive, "application/zip").withHeader("Content-Disposition", "attachment; filename=\"notes.zip\""));
    server->addRoute("GET", "http://www.nzbsite.test/get/2",
                     Response::ok(fixtureNzb(), "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=Second.nzb"));
    build();
    const QString target = home->path() + QStringLiteral("/saved/notes.zip");
    QStringList suggestions;
    bool queuedMeanwhile = false;
    // Runs where the save dialog would be open. It starts the second load, keeps the event loop
    // turning for up to 15 s until the NZB is queued, and only then returns the target path.
    WebBrowserDownloads::setSaveFileChooser([&](QWidget *, const QString &, const QString &suggestion) {
        suggestions << suggestion;
        tabs()->currentWebView()->load(QUrl(QStringLiteral("http://www.nzbsite.test/get/2")));
        QElapsedTimer clock;
        clock.start();
        // qWait processes events, so the second download runs to the queue while the first one's
        // chooser has not yet returned.
        while (queue().isEmpty() && clock.elapsed() < 15000)
            QTest::qWait(20);
        queuedMeanwhile = !queue().isEmpty();
        return target;
    });
    ui().lineEditWebUrl->setText(QStringLiteral("www.files.test/notes"));
    QTest::keyClick(ui().lineEditWebUrl, Qt::Key_Return);
    // Retried until the first file appears at the path the chooser returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 20000);

    // The suggestion is the home folder followed by the Content-Disposition file name.
    QCOMPARE(suggestions, QStringList{QDir::homePath() + QStringLiteral("/notes.zip")});
    QVERIFY(queuedMeanwhile);
    QCOMPARE(queue().size(), 1);
    QCOMPARE(queue().first()->strName, QStringLiteral("Second"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file equals every byte served, although the file sat waiting through the second
    // download.
    QCOMPARE(saved.readAll(), archive);
    QCOMPARE(answerer->answeredCount(), 0);
}

void tst_MainWindowBrowser::favouritesAndOptions()
{
    // Set before the window is built, so "Old" is in the menu from the start.
    AppConfiguration::getInstance()->webConfiguration.favourites = {{QStringLiteral("Old"), QStringLiteral("www.old.test")}};
    build();
    QMenu &menu = *ui().pushButtonWebFavourite->menu();
    QCOMPARE(menuTexts(menu), (QStringList{"Add to Favourite", "Browser options", "--", "Old"}));
    QVERIFY(goTo(QStringLiteral("www.fav.test/page")));

    // Added from the page shown: its title and address are proposed.
    QString proposedTitle;
    QString proposedUrl;
    // Runs when the favourite dialog opens. It reads the proposed fields and accepts them
    // unchanged.
    answerer->handleNext([&](QWidget *w) {
        proposedTitle = w->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"))->text();
        proposedUrl = w->findChild<QLineEdit *>(QStringLiteral("lineEditUrl"))->text();
        clickButtonBox(w, QDialogButtonBox::Ok);
    });
    menuAction(menu, QStringLiteral("Add to Favourite"))->trigger();
    // The count is already 1 when trigger returns, because the dialog ran and closed within it.
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(proposedTitle, QStringLiteral("Page www.fav.test/page"));
    QCOMPARE(proposedUrl, QStringLiteral("http://www.fav.test/page"));
    // The favourite is stored under its title, with the proposed address as its value.
    QCOMPARE(AppConfiguration::getInstance()->webConfiguration.favourites.value(proposedTitle), proposedUrl);
    QVERIFY(menuAction(menu, proposedTitle));

    // A favourite of the menu loads its page.
    loads->clear();
    menuAction(menu, QStringLiteral("Old"))->trigger();
    QVERIFY(settle(*loads));
    QCOMPARE(ui().lineEditWebUrl->text(), QStringLiteral("http://www.old.test/"));

    // The options: "Old" edited, the new one removed, home page and switches saved.
    answerer->handleNext([](QWidget *w) {
        auto *table = w->findChild<QTableWidget *>(QStringLiteral("tableWidgetFavourites"));
        const QTableWidgetItem *old = table->findItems(QStringLiteral("Old"), Qt::MatchExactly).first();
        table->item(old->row(), 1)->setText(QStringLiteral("www.edited.test"));
        // Selecting the row and pressing Delete removes the favourite added above.
        table->selectRow(table->findItems(QStringLiteral("Page www.fav.test/page"), Qt::MatchExactly).first()->row());
        w->findChild<QPushButton *>(QStringLiteral("pushButtonDeleteFavourite"))->click();
        w->findChild<QLineEdit *>(QStringLiteral("lineEditHomePage"))->setText(QStringLiteral("www.home.test"));
        w->findChild<QCheckBox *>(QStringLiteral("checkBoxLoadHomePageAtStartup"))->setChecked(true);
        w->findChild<QCheckBox *>(QStringLiteral("checkBoxJavascriptEnabled"))->setChecked(false);
        WidgetPicture::save(w, QStringLiteral("MainWindow_browser_options"));
        clickButtonBox(w, QDialogButtonBox::Ok);
    });
    menuAction(menu, QStringLiteral("Browser options"))->trigger();
    QCOMPARE(answerer->answeredCount(), 2);
    const WebConfiguration &web = AppConfiguration::getInstance()->webConfiguration;
    // After saving, only "Old" is left, now with the edited address.
    QCOMPARE(web.favourites, (QHash<QString, QString>{{QStringLiteral("Old"), QStringLiteral("www.edited.test")}}));
    QCOMPARE(web.homePage, QStringLiteral("www.home.test"));
    QVERIFY(web.homePageLaunch);
    QVERIFY(!web.javascriptEnabled);
    // Turning JavaScript off also changes WebKit's global setting.
    QVERIFY(!QWebSettings::globalSettings()->testAttribute(QWebSettings::JavascriptEnabled));
    // The values are stored in the Web group, with switches written as "1" and "0".
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("HomePage")), QStringLiteral("www.home.test"));
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("HomePageLaunch")), QStringLiteral("1"));
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("JavascriptEnabled")), QStringLiteral("0"));
    // The rebuilt menu no longer has the removed favourite, and "Old" keeps its text.
    QCOMPARE(menuTexts(menu), (QStringList{"Add to Favourite", "Browser options", "--", "Old"}));
}

// Every text of the search form's option boxes is shown whole.
void tst_MainWindowBrowser::searchFormShowsItsLabelsWhole()
{
    build();
    ui().tabWidget->setCurrentWidget(ui().tabSearch);
    // A short wait lets the search tab finish its layout before sizes are read.
    QTest::qWait(50);
    QList<QWidget *> texts;
    for (QLabel *label : ui().tabSearch->findChildren<QLabel *>())
        texts << label;
    for (QCheckBox *box : ui().tabSearch->findChildren<QCheckBox *>())
        texts << box;
    for (QRadioButton *button : ui().tabSearch->findChildren<QRadioButton *>())
        texts << button;
    // Guards against an empty list, which would make the loop below pass with nothing checked.
    QVERIFY(texts.contains(ui().label_7));
    for (const QWidget *text : qAsConst(texts)) {
        // Hidden widgets are skipped; their size does not show.
        if (!text->isVisible())
            continue;
        // Each width and height must be at least the size hint. A failure names the widget and
        // gives both sizes.
        QVERIFY2(text->width() >= text->sizeHint().width() && text->height() >= text->sizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2x%3, needs %4x%5").arg(text->objectName()).arg(text->width()).arg(text->height()).arg(text->sizeHint().width()).arg(text->sizeHint().height())));
    }
    QVERIFY(!WidgetPicture::save(window.get(), QStringLiteral("MainWindow_search")).isEmpty());
}

// Creates the application and runs initTestCase once, then init, each test and cleanup in turn.
QTEST_MAIN(tst_MainWindowBrowser)
#include "tst_MainWindowBrowser.moc"
