/*
 * Drives the main window's web browser through Qt Test, building a fresh browser for each test
 * over a local HTTP test server that answers every request. init() starts the server and resets
 * the configuration. build() then assembles the form, a HandOverWatch network manager routed
 * through the server, the WebBrowserTab and a spy on finished loads, and cleanup() takes them down
 * in reverse order after checking that no queued dialog answer was left unused. Tests act through
 * the form's controls as a user would, queue dialog answers on a ModalAnswerer before the action
 * that opens the dialog, and check the server's requests, the page text, the configuration and its
 * stored file. Several tests also bound the process's peak memory and the bytes the page is handed
 * per read.
 */
#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "config/AppConfiguration.h"
#include "web/BrowserTabWidget.h"
#include "web/DialogWebFavourite.h"
#include "web/DialogWebOptions.h"
#include "web/FrameWebBrowser.h"
#include "web/MyWebView.h"
#include "web/NetworkAccessManager.h"
#include "web/WebAnswerLimits.h"
#include "web/WebBrowserDownloads.h"
#include "web/WebBrowserTab.h"
#include "web/SearchTab.h"

#include "../dialogs/DialogTestSupport.h"
#include "BrowserTestSupport.h"
#include "GuiTestHome.h"
#include "HttpTestServer.h"
#include "ModalAnswerer.h"
#include "ProcessMemory.h"
#include "TestCertificates.h"
#include "WidgetPicture.h"
#include "widgets/AppTranslations.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QToolButton>
#include <QTabBar>
#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkCacheMetaData>
#include <QHash>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTableWidget>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebSettings>
#include <QtTest>

#include <memory>

namespace {

using Response = HttpTestServer::Response;

QByteArray page(const QByteArray &title)
{
    return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p></body></html>";
}

// The unit a generated page body repeats. It is 57 bytes long (3 for <p>, 49 of text, 4 for </p>,
// 1 line end), and paragraphs() and wholeParagraphsText() both count in this unit.
const QByteArray Paragraph("<p>One more paragraph of a page that goes on and on.</p>\n");

// A page of `bytes` bytes of paragraphs after its head (-1: without end), sent without a length.
Response paragraphs(const QByteArray &title, qint64 bytes)
{
    // The head is left open after <body> so that the generated paragraphs follow it as the page's
    // body.
    Response response = Response::generated("<html><head><title>" + title + "</title></head><body>\n", bytes, Paragraph);
    // Only a negative size drops the length: for bytes = -1 the flag is true, and for 30 * 1000 *
    // 1000 it stays false.
    response.noContentLength = bytes < 0;
    return response;
}

// Far above what the largest page allowed takes in the browser (some 600 MiB for a page of
// 24 MiB of paragraphs), far below what an answer left to grow reaches: what the process may take
// on top of what it held as the page was asked for. ThreadSanitizer's shadow of the browser's
// blocks about doubles what they take.
#if defined(__SANITIZE_THREAD__)
const qint64 MemoryBound = qint64(3) << 30;
#else
// 1 << 30 bytes, 1 GiB; the sanitizer build allows 3 << 30, 3 GiB.
const qint64 MemoryBound = qint64(1) << 30;
#endif

// The peak resident memory of this process since `before` was read (ProcessMemory::resetPeak()
// just before), above `before`.
qint64 growthSince(qint64 before)
{
    // The figure is only meaningful after ProcessMemory::resetPeak(), because the peak would
    // otherwise include whatever the process reached before `before` was read.
    return ProcessMemory::peakBytes() - before;
}

// The least text that a page of paragraphs(title, bytes) shows once it has loaded whole.
qint64 wholeParagraphsText(qint64 bytes)
{
    // With the 57-byte Paragraph this gives 49 characters of text per paragraph.
    const qint64 paragraphText = Paragraph.size() - 8;  // without <p>, </p> and the line end
    // Integer division drops a trailing partial paragraph, so the result is a lower bound. For
    // 20,000,000 bytes: 20,000,000 / 57 = 350,877 whole paragraphs, times 49 = 17,192,973
    // characters, and the tests require the shown text to be at least that long.
    return bytes / Paragraph.size() * paragraphText;
}

// The browser's manager, which notes at every readyRead() of an answer, before the page reads
// it, how much the page is handed: the most at once, and all of each address. What the page
// leaves unread is taken once the event loop runs again, with what has come since (which is
// thus left out of the whole).
class HandOverWatch : public NetworkAccessManager
{
public:
    using NetworkAccessManager::NetworkAccessManager;

    // The largest bytesAvailable() seen at any single readyRead() of any reply, for
    // pageIsFedInSteps to compare with WebAnswerLimits::ReadBufferBytes.
    qint64 largestHandOver = 0;
    // The bytes newly handed to the page per reply URL, summed over its readyRead() signals, for
    // comparison with WebAnswerLimits::MaxPageBytes.
    QHash<QUrl, qint64> handedOver;

protected:
    // Wraps each reply the base manager creates and counts what it hands over; the reply itself is
    // returned unchanged to the caller.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        // The base manager still builds the reply, so proxy, cache and limits behave exactly as in
        // the real browser.
        QNetworkReply *reply = NetworkAccessManager::createRequest(op, request, outgoingData);
        // One counter per reply, shared by the readyRead lambda and the queued lambda it posts.
        // The shared_ptr keeps it alive for as long as either copy exists.
        auto leftUnread = std::make_shared<qint64>(0);
        // This connection is made before the reply is returned to its caller. Qt calls slots in
        // connection order, so this lambda reads bytesAvailable() before the page's own readyRead
        // slot consumes anything.
        connect(reply, &QNetworkReply::readyRead, this, [this, reply, leftUnread] {
            // Counts everything waiting at this signal, including bytes the page left unread
            // earlier, since that is how much the page could take in one go.
            largestHandOver = qMax(largestHandOver, reply->bytesAvailable());
            // Only the part that arrived since the last count is added. For example, 64 KiB at the
            // first signal with 16 KiB left unread, then 80 KiB at the next signal, adds 64 + 64
            // KiB. qMax keeps the sum from going down when less is waiting than was left.
            handedOver[reply->url()] += qMax<qint64>(0, reply->bytesAvailable() - *leftUnread);
            // Queued, this runs after the current emission, so after the page's slot has read. It
            // stores what the page left behind, to be subtracted at the next signal. If the reply
            // is gone by then, the posted call is dropped with it.
            QMetaObject::invokeMethod(
                reply, [reply, leftUnread] { *leftUnread = reply->bytesAvailable(); }, Qt::QueuedConnection);
        });
        // The caller gets the same reply object, so the counting is invisible to the browser.
        return reply;
    }
};

// The form's controls reach the browser as the main window wires them to its browser slots.
void wireLikeTheWindow(const Ui::MainWindow &ui, WebBrowserTab &tab)
{
    // String-based connections, so a slot the tab lacks shows up only as a runtime warning and a
    // button that does nothing, not as a build error.
    QObject::connect(ui.pushButtonGoUrl, SIGNAL(clicked()), &tab, SLOT(webBrowserGoUrl()));
    QObject::connect(ui.pushButtonGoNzbEngine, SIGNAL(clicked()), &tab, SLOT(webBrowserGoNzbSearchEngine()));
    QObject::connect(ui.pushButtonWebHome, SIGNAL(clicked()), &tab, SLOT(webBrowserGoHomePage()));
    QObject::connect(ui.pushButtonWebBack, SIGNAL(clicked()), &tab, SLOT(webBrowserBack()));
    QObject::connect(ui.pushButtonWebForward, SIGNAL(clicked()), &tab, SLOT(webBrowserForward()));
    QObject::connect(ui.pushButtonWebReload, SIGNAL(clicked()), &tab, SLOT(webBrowserReload()));
    // Enter in the address bar re-emits the Go button's clicked(), so typing an address and
    // pressing Return (as goTo() does) goes through the same slot as a click.
    QObject::connect(ui.lineEditWebUrl, SIGNAL(returnPressed()), ui.pushButtonGoUrl, SIGNAL(clicked()));
    // The same relay for the search field, so Return starts a web search exactly as the search
    // button does.
    QObject::connect(ui.lineEditWebSearch, SIGNAL(returnPressed()), ui.pushButtonWebSearch, SIGNAL(clicked()));
    QObject::connect(ui.pushButtonWebSearch, SIGNAL(clicked()), &tab, SLOT(webBrowserSearchClicked()));
    // The zoom slot receives the combo's text, e.g. "125%", not its index; zoomBelongsToEachPage
    // sets the text and checks the resulting factor.
    QObject::connect(ui.comboBoxWebZoom, SIGNAL(currentIndexChanged(QString)), &tab,
                     SLOT(webBrowserZoomCurrentIndexChanged(QString)));
}

} // namespace

// Each test builds its own browser through build() or buildWithoutProxy(), which gives it the
// desired cache mode and configuration. Objects live in unique_ptr members so that cleanup() can
// destroy them in a fixed order.
class tst_WebBrowserTab : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole suite and prepares the test home, resources and style.
    void initTestCase();
    // Runs before each test: a new server, a reset configuration and a new dialog answerer.
    void init();
    // Runs after each test: it checks that no queued dialog answer went unused, then destroys the
    // browser and server.
    void cleanup();

    void browserIsBuiltIntoThePage();
    void startStateFollowsTheConfiguration_data();
    void startStateFollowsTheConfiguration();
    void addressBar_data();
    void addressBar();
    void invalidAddressIsRefused_data();
    void invalidAddressIsRefused();
    void webSearch_data();
    void webSearch();
    void searchSiteShortcuts_data();
    void searchSiteShortcuts();
    void zoomBelongsToEachPage();
    void backAndForwardFollowTheHistory();
    void loadingLineAndAddressFollowTheCurrentTab();
    void tabsCloseButNeverTheLast();
    void favouritesMenu();
    void addingFavourites();
    void favouriteRefusals_data();
    void favouriteRefusals();
    void favouriteWithoutAPage();
    void browserOptionsAreApplied();
    void cancelledOptionsChangeNothing();
    void caughtNzbReachesTheQueue();
    void pageWithAFailingCertificateAsks_data();
    void pageWithAFailingCertificateAsks();
    void pageWithATrustedCertificateLoads();
    void partsOfAFailingSiteAreRefused_data();
    void partsOfAFailingSiteAreRefused();
    void endlessAnswerIsStopped_data();
    void endlessAnswerIsStopped();
    void partPastTheBoundStopsAlone_data();
    void partPastTheBoundStopsAlone();
    void largeFinitePageLoads();
    void pageIsFedInSteps_data();
    void pageIsFedInSteps();
    void pageWaitingBehindADialogLoadsWhole();
    void loadInProgressEnds_data();
    void loadInProgressEnds();
    void rewrittenListingLinkSearchesInTheSearchTab();

private:
    // Assembles the main window's form and the browser over the test server; NoDiskCache unless a
    // test needs to inspect the web cache.
    void build(NetworkAccessManager::DiskCacheUse cache = NetworkAccessManager::NoDiskCache);
    // Loads an address the way a user would and reports whether the load finished within the
    // helper's wait.
    bool goTo(const QString &address);
    QString lastTarget() const;
    void picture(const QString &name);
    void buildWithoutProxy();
    QString shownText() const;
    // Clicks the certificate page's goOn link; false if the page has none.
    bool clickGoOn();

    // The test home that the configuration and cache folders are placed in; it is created once and
    // kept for every test.
    std::unique_ptr<GuiTestHome> home;
    // Recreated in init() for every test, so routes, the request log and connection states never
    // carry over between tests.
    std::unique_ptr<HttpTestServer> server;
    // The manager the tab is given. Tests also read its hand-over counts and, when built with a
    // disk cache, its cache().
    std::unique_ptr<HandOverWatch> manager;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<WebBrowserTab> tab;
    // Records every loadFinished(bool) of the browser's tab widget. goTo() and other tests clear
    // it before an action so that only that action's loads count.
    std::unique_ptr<QSignalSpy> loads;
    // Answers modal dialogs in the order they were queued. cleanup() fails the test if a queued
    // answer was never used.
    std::unique_ptr<ModalAnswerer> answerer;
    // Filled by the tab's queue callback as name, destination and file content, three entries per
    // queued file.
    QStringList queued;
};

// Runs once per run; the home must be valid before resources and configuration paths are used.
void tst_WebBrowserTab::initTestCase()
{
    // Kept for the whole run, so every test writes its configuration and cache under the same
    // home.
    home = std::make_unique<GuiTestHome>();
    QVERIFY(home->isValid());
    AppResources::initialize();
    // Installing the application's own style affects how widgets are drawn, and so the saved
    // pictures.
    QApplication::setStyle(AppStyle::create());
}

// Prepares a clean world for each test; build() is left to the test, so each test can change the
// configuration first.
void tst_WebBrowserTab::init()
{
    server = std::make_unique<HttpTestServer>();
    // The server's error text is shown if it cannot listen, instead of failing later on the first
    // request.
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    server->addHandler("GET", "*", [](const HttpTestServer::Request &request) {
        return Response::ok(page("Page " + request.url().host().toLatin1() + request.path()));
    });
    // The configuration is a shared instance, so values a previous test set (favourites, home
    // page, time-outs) are reset here.
    resetConfiguration();
    resetWebConfiguration();
    // The stored file is removed so that tests can check whether an action wrote it, as
    // favouriteRefusals and cancelledOptionsChangeNothing do.
    QFile::remove(AppConfiguration::getConfigurationFile());
    AppConfiguration::makeDataFolder();
    // A new answerer starts with nothing queued and zero answered, so counts in each test begin at
    // zero.
    answerer = std::make_unique<ModalAnswerer>();
    queued.clear();
}

// The browser on the main window's form, every request through the test server.
void tst_WebBrowserTab::build(NetworkAccessManager::DiskCacheUse cache)
{
    // Created without a parent, so the unique_ptr alone owns it; the tab only gets its pointer,
    // which is why cleanup() resets the tab first.
    manager = std::make_unique<HandOverWatch>(nullptr, cache);
    proxyThrough(*manager, *server);
    window = std::make_unique<QMainWindow>();
    ui = std::make_unique<Ui::MainWindow>();
    ui->setupUi(window.get());
    // The browser page of the main tab widget is made current, so its widgets are visible and
    // clicks and pictures land on them.
    ui->tabWidget->setCurrentWidget(ui->tabWebBrowser);
    menu = std::make_unique<QMenu>();
    // The tab takes the form's controls, the favourites menu, the manager and the callback for
    // files to queue. The callback reads the file at `path` at once and records it in `queued`.
    tab = std::make_unique<WebBrowserTab>(WebBrowserTab::Controls::fromForm(window.get(), *ui, menu.get()),
                                          manager.get(),
                                          [this](const QString &path, const QString &name, const QString &destination) {
                                              QFile file(path);
                                              // QVERIFY inside the lambda only returns from the
                                              // lambda; a failure is still reported and fails the
                                              // test.
                                              QVERIFY(file.open(QIODevice::ReadOnly));
                                              queued << name << destination << QString::fromLatin1(file.readAll());
                                          });
    wireLikeTheWindow(*ui, *tab);
    // The spy exists from construction on, so a home page loaded at start-up is caught by settle()
    // in startStateFollowsTheConfiguration.
    loads = std::make_unique<QSignalSpy>(tab->tabWidget(), SIGNAL(loadFinished(bool)));
    window->resize(1100, 700);
    window->show();
    // Waiting for exposure before any test acts: key presses and mouse clicks on a window not yet
    // shown would be lost.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_WebBrowserTab::cleanup()
{
    // Checked before anything is destroyed, so that an answer queued for a dialog that never
    // appeared fails the test that queued it.
    QCOMPARE(answerer->pendingCount(), 0);
    answerer.reset();
    loads.reset();
    // The tab goes before the menu, window, form and manager it points to, so none of them is
    // destroyed under it.
    tab.reset();
    menu.reset();
    window.reset();
    // Ui::MainWindow only holds pointers into the window's widgets, which the window has already
    // deleted along with itself.
    ui.reset();
    manager.reset();
    server.reset();
    // The global web settings outlive the tab, so the settings a test changed would otherwise hold
    // for the next test.
    resetWebSettings();
}

// Types the address into the bar and presses Enter, then waits for the page.
bool tst_WebBrowserTab::goTo(const QString &address)
{
    // Loads finished before this call are cleared, so settle() waits for this address only.
    loads->clear();
    ui->lineEditWebUrl->setText(address);
    // Return in the bar reaches the Go slot through the relay that wireLikeTheWindow() sets up.
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    return settle(*loads);
}

// The last page asked for (the page icons that follow each page are left out).
QString tst_WebBrowserTab::lastTarget() const
{
    // The request log is the server's, so requests from earlier in the same test count unless the
    // test clears them.
    return lastPageTarget(*server);
}

void tst_WebBrowserTab::picture(const QString &name)
{
    // Pictures are taken at one fixed size; the window stays at that size for the rest of the
    // test.
    window->resize(1280, 800);
    WidgetPicture::save(window.get(), name);
}

void tst_WebBrowserTab::browserIsBuiltIntoThePage()
{
    build();
    BrowserTabWidget *tabs = tab->tabWidget();
    // The browser widget must be found by object name and sit first in the browser page's layout,
    // as the form places it.
    QCOMPARE(tabs->objectName(), QStringLiteral("webTabView"));
    QCOMPARE(tabs->parentWidget(), ui->tabWebBrowser);
    QCOMPARE(ui->verticalLayout_2->indexOf(tabs), 0);
    QCOMPARE(window->findChild<BrowserTabWidget *>(QStringLiteral("webTabView")), tabs);
    QVERIFY(tabs->tabsClosable());
    QVERIFY(tabs->isMovable());
    QCOMPARE(tabs->count(), 1);
    // The tab widget uses exactly the manager given to the tab, so its counts and proxy cover
    // every view.
    QCOMPARE(tabs->networkManager, manager.get());
    // Nothing is loading at start, so the download and loading indicators are hidden and the bar
    // is at zero.
    QVERIFY(ui->labelWebDownloading->isHidden());
    QVERIFY(ui->progressBarWebDownload->isHidden());
    QVERIFY(ui->labelLoadStartedInfo->isHidden());
    QCOMPARE(ui->progressBarWebDownload->value(), 0);
    QVERIFY(!ui->pushButtonWebBack->isEnabled());
    QVERIFY(!ui->pushButtonWebForward->isEnabled());
    // Home is disabled because the default configuration has no home page.
    QVERIFY(!ui->pushButtonWebHome->isEnabled());
    QCOMPARE(ui->pushButtonWebFavourite->menu(), menu.get());
    // The icon database is placed in the configured cache folder.
    QCOMPARE(QFileInfo(QWebSettings::iconDatabasePath()).absolutePath(), AppConfiguration::getInstance()->cacheFolder);
    QVERIFY(tab->downloads());
    // No request is made at start when no home page is to be loaded.
    QCOMPARE(server->requestCount(), 0);
    picture(QStringLiteral("MainWindow_browser_empty"));
}

void tst_WebBrowserTab::startStateFollowsTheConfiguration_data()
{
    QTest::addColumn<QString>("homePage");
    QTest::addColumn<bool>("launch");
    QTest::addColumn<bool>("plugins");
    QTest::addColumn<bool>("java");
    QTest::addColumn<bool>("javascript");

    // Each row changes the home page and the four switches together, so that every switch is seen
    // both on and off across the rows.
    QTest::newRow("defaults") << QString() << false << false << true << true;
    QTest::newRow("home page, not loaded") << QStringLiteral("www.home.test") << false << true << false << false;
    QTest::newRow("home page loaded at start") << QStringLiteral("www.home.test") << true << false << true << true;
}

void tst_WebBrowserTab::startStateFollowsTheConfiguration()
{
    QFETCH(QString, homePage);
    QFETCH(bool, launch);
    QFETCH(bool, plugins);
    QFETCH(bool, java);
    QFETCH(bool, javascript);
    WebConfiguration &web = AppConfiguration::getInstance()->webConfiguration;
    web.homePage = homePage;
    web.homePageLaunch = launch;
    web.pluginsEnabled = plugins;
    web.javaEnabled = java;
    web.javascriptEnabled = javascript;
    // The configuration is set before build(), because the tab reads it while it is being
    // constructed.
    build();

    // Home is enabled exactly when a home page is configured, whether or not it is loaded at
    // start.
    QCOMPARE(ui->pushButtonWebHome->isEnabled(), !homePage.isEmpty());
    const QWebSettings *settings = QWebSettings::globalSettings();
    QCOMPARE(settings->testAttribute(QWebSettings::PluginsEnabled), plugins);
    QCOMPARE(settings->testAttribute(QWebSettings::JavaEnabled), java);
    QCOMPARE(settings->testAttribute(QWebSettings::JavascriptEnabled), javascript);
    // Opening windows and using the clipboard follow the JavaScript switch at start.
    QCOMPARE(settings->testAttribute(QWebSettings::JavascriptCanOpenWindows), javascript);
    QCOMPARE(settings->testAttribute(QWebSettings::JavascriptCanAccessClipboard), javascript);
    if (launch) {
        QVERIFY(settle(*loads));
        QCOMPARE(lastTarget(), QStringLiteral("http://www.home.test/"));
        QCOMPARE(tab->tabWidget()->tabText(0), QStringLiteral("Page www.home.test/"));
    } else {
        // Gives a stray start-up request 100 ms to show up before the count is checked.
        QTest::qWait(100);
        QCOMPARE(server->requestCount(), 0);
    }
}

void tst_WebBrowserTab::addressBar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QString>("requested");

    // shownBefore is the bar's text right after Return, before any answer; requested is the URL
    // the server received.
    QTest::newRow("host alone") << QStringLiteral("www.example.org") << QStringLiteral("http://www.example.org")
                                << QStringLiteral("http://www.example.org/");
    QTest::newRow("blanks around") << QStringLiteral("  www.example.org/a  ") << QStringLiteral("http://www.example.org/a")
                                   << QStringLiteral("http://www.example.org/a");
    QTest::newRow("after three slashes") << QStringLiteral("///www.example.org") << QStringLiteral("http://www.example.org")
                                         << QStringLiteral("http://www.example.org/");
    // The scheme and host are lower-cased; the case of the path is kept.
    QTest::newRow("a scheme is kept") << QStringLiteral("HTTP://WWW.Example.ORG/Path") << QStringLiteral("http://www.example.org/Path")
                                      << QStringLiteral("http://www.example.org/Path");
    // The blank is shown as typed in the bar but sent as %20.
    QTest::newRow("blank inside") << QStringLiteral("www.example.org/two words") << QStringLiteral("http://www.example.org/two words")
                                  << QStringLiteral("http://www.example.org/two%20words");
}

void tst_WebBrowserTab::addressBar()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownBefore);
    QFETCH(QString, requested);
    build();
    QSignalSpy starts(tab->tabWidget(), SIGNAL(loadStarted()));
    ui->lineEditWebUrl->setText(typed);
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    // The bar is rewritten as Return is handled, before the page answers.
    QCOMPARE(ui->lineEditWebUrl->text(), shownBefore);
    QVERIFY(settle(*loads));
    QCOMPARE(lastTarget(), requested);
    // After the load the bar shows the view's URL in QUrl::toString() form, compared through the
    // same conversion.
    QCOMPARE(ui->lineEditWebUrl->text(), QUrl(requested).toString());
    QVERIFY(starts.count() >= 1);
    // A valid address never opens a message box.
    QCOMPARE(answerer->answeredCount(), 0);
}

void tst_WebBrowserTab::invalidAddressIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks") << QStringLiteral("   ") << QString();
    // A blank inside the host is refused, but the outer blanks are trimmed from the text left in
    // the bar.
    QTest::newRow("blank in the host") << QStringLiteral(" http://exa mple.org ") << QStringLiteral("http://exa mple.org");
}

void tst_WebBrowserTab::invalidAddressIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    build();
    // The answer is queued before the click, because the warning is modal and the click returns
    // only after it is answered.
    answerer->pressNext(QMessageBox::Ok);
    ui->lineEditWebUrl->setText(typed);
    QTest::mouseClick(ui->pushButtonGoUrl, Qt::LeftButton);
    QVERIFY(answerer->waitForAnswered(1));
    QCOMPARE(answerer->seen().first().text, QStringLiteral("This is not a valid URL"));
    // The box carries the application's title as its caption.
    QCOMPARE(answerer->seen().first().title, QStringLiteral("Tessaquill+"));
    QCOMPARE(answerer->seen().first().icon, QMessageBox::Warning);
    // The bar keeps the trimmed text, so the user can correct it.
    QCOMPARE(ui->lineEditWebUrl->text(), kept);
    QTest::qWait(100);
    // A refused address never reaches the network.
    QCOMPARE(server->requestCount(), 0);
}

void tst_WebBrowserTab::webSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("requested");

    // The search engine's address takes the trimmed words as its q parameter, with blanks sent as
    // %20.
    QTest::newRow("one word") << QStringLiteral("holiday") << QStringLiteral("http://www.google.com/search?q=holiday");
    QTest::newRow("words and blanks around") << QStringLiteral("  two words ")
                                             << QStringLiteral("http://www.google.com/search?q=two%20words");
    // Blank input starts no search: no request is made and the address bar stays empty.
    QTest::newRow("empty: nothing") << QStringLiteral("   ") << QString();
}

void tst_WebBrowserTab::webSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, requested);
    build();
    ui->lineEditWebSearch->setText(typed);
    QTest::keyClick(ui->lineEditWebSearch, Qt::Key_Return);
    if (requested.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(server->requestCount(), 0);
        QCOMPARE(ui->lineEditWebUrl->text(), QString());
        return;
    }
    QVERIFY(settle(*loads));
    QCOMPARE(lastTarget(), requested);
}

void tst_WebBrowserTab::searchSiteShortcuts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("requested");

    // Each combo index maps to one fixed search site address.
    QTest::newRow("BinSearch") << 0 << QStringLiteral("http://www.binsearch.info/");
    QTest::newRow("NzbIndex") << 1 << QStringLiteral("http://www.nzbindex.com/");
    QTest::newRow("MysterBin") << 2 << QStringLiteral("http://www.mysterbin.com/");
    QTest::newRow("nzbking.com") << 3 << QStringLiteral("http://nzbking.com/");
    QTest::newRow("YabSearch") << 4 << QStringLiteral("http://www.yabsearch.nl/news/index");
}

void tst_WebBrowserTab::searchSiteShortcuts()
{
    QFETCH(int, index);
    QFETCH(QString, requested);
    build();
    ui->comboBoxWebNzbSearch->setCurrentIndex(index);
    QTest::mouseClick(ui->pushButtonGoNzbEngine, Qt::LeftButton);
    QVERIFY(settle(*loads));
    QCOMPARE(lastTarget(), requested);
    // The Host header equals the site's host, which shows the request went through the proxy with
    // its original host.
    QCOMPARE(server->requests().first().header("Host"), QUrl(requested).host().toLatin1());
}

void tst_WebBrowserTab::zoomBelongsToEachPage()
{
    build();
    QVERIFY(goTo(QStringLiteral("www.zoom.test")));
    MyWebView *first = tab->currentWebView();
    // Setting the combo text emits currentIndexChanged(QString), so the zoom slot runs at once:
    // "125%" gives a factor of 1.25.
    ui->comboBoxWebZoom->setCurrentText(QStringLiteral("125%"));
    QCOMPARE(first->zoomFactor(), 1.25);
    ui->comboBoxWebZoom->setCurrentText(QStringLiteral("50%"));
    QCOMPARE(first->zoomFactor(), 0.5);

    tab->tabWidget()->createTab();
    MyWebView *second = tab->currentWebView();
    QVERIFY(second != first);
    // A new view starts at 1.0, although the combo still shows the last value chosen: the combo is
    // not reset per tab.
    QCOMPARE(second->zoomFactor(), 1.0);
    QCOMPARE(ui->comboBoxWebZoom->currentText(), QStringLiteral("50%"));
    ui->comboBoxWebZoom->setCurrentText(QStringLiteral("400%"));
    QCOMPARE(second->zoomFactor(), 4.0);
    tab->tabWidget()->setCurrentIndex(0);
    // Switching back leaves the first view at 0.5 while the combo still shows "400%"; zoom is held
    // by each view, not by the combo.
    QCOMPARE(first->zoomFactor(), 0.5);
    QCOMPARE(ui->comboBoxWebZoom->currentText(), QStringLiteral("400%"));
}

void tst_WebBrowserTab::backAndForwardFollowTheHistory()
{
    build();
    QVERIFY(goTo(QStringLiteral("www.first.test")));
    // With one page in history there is nothing to go forward to.
    QVERIFY(!ui->pushButtonWebForward->isEnabled());
    QVERIFY(goTo(QStringLiteral("www.second.test")));
    QVERIFY(ui->pushButtonWebBack->isEnabled());
    QVERIFY(!ui->pushButtonWebForward->isEnabled());

    loads->clear();
    QTest::mouseClick(ui->pushButtonWebBack, Qt::LeftButton);
    QVERIFY(settle(*loads));
    // Back loads the first address again, and the spy sees it finish.
    QCOMPARE(tab->currentWebView()->url(), QUrl(QStringLiteral("http://www.first.test/")));
    QCOMPARE(ui->lineEditWebUrl->text(), QStringLiteral("http://www.first.test/"));
    // Back stays enabled: the blank page the tab opened with is still earlier in history.
    QVERIFY(ui->pushButtonWebBack->isEnabled()); // the blank page the tab started with
    QVERIFY(ui->pushButtonWebForward->isEnabled());

    loads->clear();
    QTest::mouseClick(ui->pushButtonWebForward, Qt::LeftButton);
    QVERIFY(settle(*loads));
    QCOMPARE(tab->currentWebView()->url(), QUrl(QStringLiteral("http://www.second.test/")));
    QVERIFY(ui->pushButtonWebBack->isEnabled());

    // Reload asks the server again.
    server->clearRequests();
    loads->clear();
    QTest::mouseClick(ui->pushButtonWebReload, Qt::LeftButton);
    QVERIFY(settle(*loads));
    QCOMPARE(lastTarget(), QStringLiteral("http://www.second.test/"));

    // A new tab has no history; going back to the first tab brings its state back.
    QTest::mouseClick(tab->tabWidget()->newTabButton(), Qt::LeftButton);
    // The new tab's history is empty, so Back and Forward are disabled and the bar shows
    // about:blank.
    QVERIFY(!ui->pushButtonWebBack->isEnabled());
    QVERIFY(!ui->pushButtonWebForward->isEnabled());
    QCOMPARE(ui->lineEditWebUrl->text(), QStringLiteral("about:blank"));
    tab->tabWidget()->setCurrentIndex(0);
    // Selecting the first tab restores its Back state and address.
    QVERIFY(ui->pushButtonWebBack->isEnabled());
    QCOMPARE(ui->lineEditWebUrl->text(), QStringLiteral("http://www.second.test/"));
    picture(QStringLiteral("MainWindow_browser"));
}

void tst_WebBrowserTab::loadingLineAndAddressFollowTheCurrentTab()
{
    Response slow = Response::ok(page("Slow"));
    // The answer is delayed by 400 ms so that the loading label can be seen before the load ends.
    slow.delayMs = 400;
    server->addRoute("GET", "http://www.slow.test/", slow);
    build();
    QVERIFY(goTo(QStringLiteral("www.shown.test")));

    // A page loading in a background tab: the line comes and goes, the address bar stays.
    MyWebView *background = tab->currentWebView();
    QTest::mouseClick(tab->tabWidget()->newTabButton(), Qt::LeftButton);
    ui->lineEditWebUrl->setText(QStringLiteral("typed by the user"));
    loads->clear();
    // The view in the background tab is loaded directly; the current tab is the new, empty one.
    background->load(QUrl(QStringLiteral("http://www.slow.test/")));
    // The label is shown when the load starts, which may come after this line, hence QTRY.
    QTRY_VERIFY(ui->labelLoadStartedInfo->isVisible());
    QCOMPARE(ui->labelLoadStartedInfo->text(), QStringLiteral("Loading page..."));
    QVERIFY(settle(*loads));
    QVERIFY(ui->labelLoadStartedInfo->isHidden());
    // A load in a background tab leaves the user's typed text in the bar.
    QCOMPARE(ui->lineEditWebUrl->text(), QStringLiteral("typed by the user"));
    tab->tabWidget()->setCurrentIndex(0);
    // The bar shows the address of whichever tab is current, here the slow page's.
    QCOMPARE(ui->lineEditWebUrl->text(), QStringLiteral("http://www.slow.test/"));
}

void tst_WebBrowserTab::tabsCloseButNeverTheLast()
{
    build();
    BrowserTabWidget *tabs = tab->tabWidget();
    // Closing the only tab is refused.
    tab->webBrowserTabCloseRequested(0);
    QCOMPARE(tabs->count(), 1);
    tabs->createTab();
    tabs->createTab();
    QPointer<QWidget> middle = tabs->widget(1);
    // Indexes below zero or past the last tab are ignored.
    tab->webBrowserTabCloseRequested(-1);
    tab->webBrowserTabCloseRequested(7);
    QCOMPARE(tabs->count(), 3);
    // The signal is emitted directly, the way the tab widget would emit it, to reach the tab's
    // connected slot.
    emit tabs->tabCloseRequested(1);
    QCOMPARE(tabs->count(), 2);
    // The closed page is deleted later, not at once, so the test polls until the pointer is
    // cleared.
    QTRY_VERIFY(middle.isNull());
    // The tab's own close button.
    QTabBar *bar = tabs->tabBar();
    // Each tab has its own close button on the right of its label.
    auto *close = qobject_cast<QAbstractButton *>(bar->tabButton(1, QTabBar::RightSide));
    QVERIFY(close);
    close->click();
    QCOMPARE(tabs->count(), 1);
    close = qobject_cast<QAbstractButton *>(bar->tabButton(0, QTabBar::RightSide));
    close->click();
    // The last tab's own close button does nothing either.
    QCOMPARE(tabs->count(), 1);
}

void tst_WebBrowserTab::favouritesMenu()
{
    AppConfiguration::getInstance()->webConfiguration.favourites = {
        {QStringLiteral("zeta"), QStringLiteral("www.zeta.test")},
        {QStringLiteral("Alpha"), QStringLiteral("www.alpha.test")},
        {QStringLiteral("beta"), QStringLiteral("http://www.beta.test/page")},
    };
    build();
    // The two fixed actions come first, then the separator ("--" in menuTexts), then the
    // favourites sorted case-insensitively: Alpha, beta, zeta, whatever order the hash holds them
    // in.
    QCOMPARE(menuTexts(*menu),
             (QStringList{"Add to Favourite", "Browser options", "--", "Alpha", "beta", "zeta"}));
    // Both fixed actions carry icons.
    QVERIFY(!menu->actions().at(0)->icon().isNull());
    QVERIFY(!menu->actions().at(1)->icon().isNull());
    // An action's data holds the stored address unchanged.
    QCOMPARE(menuAction(*menu, QStringLiteral("beta"))->data().toString(), QStringLiteral("http://www.beta.test/page"));

    loads->clear();
    menuAction(*menu, QStringLiteral("beta"))->trigger();
    QVERIFY(settle(*loads));
    // A favourite with a full address is loaded as stored.
    QCOMPARE(lastTarget(), QStringLiteral("http://www.beta.test/page"));
    loads->clear();
    menuAction(*menu, QStringLiteral("zeta"))->trigger();
    QVERIFY(settle(*loads));
    QCOMPARE(lastTarget(), QStringLiteral("http://www.zeta.test/"));

    AppConfiguration::getInstance()->webConfiguration.favourites.clear();
    // Rebuilding the menu replaces the old favourite entries instead of adding to them.
    tab->createWebFavouritesMenu();
    QCOMPARE(menuTexts(*menu), (QStringList{"Add to Favourite", "Browser options", "--"}));
}

void tst_WebBrowserTab::addingFavourites()
{
    // A favourite whose title matches the page that is about to load, with an address that will be
    // replaced.
    AppConfiguration::getInstance()->webConfiguration.favourites = {{QStringLiteral("Page www.fav.test/"), QStringLiteral("old")}};
    build();
    QVERIFY(goTo(QStringLiteral("www.fav.test")));
    QString proposedTitle;
    QString proposedUrl;
    // The handler is queued before the trigger, because the dialog is modal and runs inside the
    // trigger.
    answerer->handleNext([&](QWidget *w) {
        auto *dialog = qobject_cast<DialogWebFavourite *>(w);
        QVERIFY(dialog);
        proposedTitle = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"))->text();
        proposedUrl = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditUrl"))->text();
        WidgetPicture::save(dialog, QStringLiteral("DialogWebFavourite"));
        clickButtonBox(dialog, QDialogButtonBox::Ok);
    });
    menuAction(*menu, QStringLiteral("Add to Favourite"))->trigger();
    // The trigger returns only once the dialog is closed, so the answer has already been counted
    // here.
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(answerer->seen().first().title, QStringLiteral("Add Favourite"));
    // The dialog proposes the current view's title and URL.
    QCOMPARE(proposedTitle, QStringLiteral("Page www.fav.test/"));
    QCOMPARE(proposedUrl, QStringLiteral("http://www.fav.test/"));

    // The title existed: its address is replaced, and the menu shows it once.
    const QHash<QString, QString> expected{{QStringLiteral("Page www.fav.test/"), QStringLiteral("http://www.fav.test/")}};
    // Keyed by title, the old entry is overwritten, so the hash still holds one entry.
    QCOMPARE(AppConfiguration::getInstance()->webConfiguration.favourites, expected);
    QCOMPARE(menuTexts(*menu), (QStringList{"Add to Favourite", "Browser options", "--", "Page www.fav.test/"}));
    // Adding writes the configuration file at once; the favourite is stored under Web as Fav_Name
    // and Fav_Url.
    const QDomElement favourite = readConfigurationFile().documentElement().firstChildElement("Web").firstChildElement("Favourite");
    QCOMPARE(favourite.firstChildElement("Fav_Name").text(), QStringLiteral("Page www.fav.test/"));
    QCOMPARE(favourite.firstChildElement("Fav_Url").text(), QStringLiteral("http://www.fav.test/"));

    // Edited in the dialog, trimmed.
    answerer->handleNext([](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"))->setText(QStringLiteral("  Mine  "));
        w->findChild<QLineEdit *>(QStringLiteral("lineEditUrl"))->setText(QStringLiteral(" www.mine.test "));
        clickButtonBox(w, QDialogButtonBox::Ok);
    });
    tab->webBrowserAddFavourite();
    QCOMPARE(AppConfiguration::getInstance()->webConfiguration.favourites.value(QStringLiteral("Mine")),
             QStringLiteral("www.mine.test"));

    // Cancel stores nothing.
    answerer->handleNext([](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"))->setText(QStringLiteral("Cancelled"));
        clickButtonBox(w, QDialogButtonBox::Cancel);
    });
    tab->webBrowserAddFavourite();
    QCOMPARE(AppConfiguration::getInstance()->webConfiguration.favourites.size(), 2);
}

void tst_WebBrowserTab::favouriteRefusals_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("message");

    QTest::newRow("blank title") << QStringLiteral("   ") << QStringLiteral("www.x.test") << QStringLiteral("Title must not be empty");
    QTest::newRow("blank address") << QStringLiteral("X") << QStringLiteral("  ") << QStringLiteral("URL must not be empty");
    // With both fields blank, the title message is the one shown, because the title is checked
    // first.
    QTest::newRow("both blank") << QString() << QString() << QStringLiteral("Title must not be empty");
}

void tst_WebBrowserTab::favouriteRefusals()
{
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(QString, message);
    build();
    // Two answers are queued in order: first for the favourite dialog, then for the error box it
    // opens.
    answerer->handleNext([&](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"))->setText(title);
        w->findChild<QLineEdit *>(QStringLiteral("lineEditUrl"))->setText(url);
        clickButtonBox(w, QDialogButtonBox::Ok);
    });
    answerer->pressNext(QMessageBox::Ok);
    tab->webBrowserAddFavourite();
    // Both modal windows appeared: the dialog and one error box.
    QCOMPARE(answerer->answeredCount(), 2);
    QCOMPARE(answerer->seen().at(1).text, message);
    // A refusal is shown with the Critical icon.
    QCOMPARE(answerer->seen().at(1).icon, QMessageBox::Critical);
    QVERIFY(AppConfiguration::getInstance()->webConfiguration.favourites.isEmpty());
    // Nothing is stored, and the configuration file is not written.
    QVERIFY(!QFile::exists(AppConfiguration::getConfigurationFile()));
}

void tst_WebBrowserTab::favouriteWithoutAPage()
{
    build();
    // The blanks around the typed text are trimmed in the address the dialog proposes.
    ui->lineEditWebUrl->setText(QStringLiteral("  www.typed.test "));
    // No tab left (the window never lets the last one go; a test can).
    while (tab->tabWidget()->count() > 0)
        delete tab->tabWidget()->widget(0);
    // With no tab, the tab has no current view to act on.
    QVERIFY(!tab->currentWebView());
    QString proposedTitle;
    QString proposedUrl;
    answerer->handleNext([&](QWidget *w) {
        proposedTitle = w->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"))->text();
        proposedUrl = w->findChild<QLineEdit *>(QStringLiteral("lineEditUrl"))->text();
        clickButtonBox(w, QDialogButtonBox::Cancel);
    });
    tab->webBrowserAddFavourite();
    // With no view, the dialog proposes a fixed title and takes the address from the bar.
    QCOMPARE(proposedTitle, QStringLiteral("New favourite"));
    QCOMPARE(proposedUrl, QStringLiteral("www.typed.test"));
    // Nothing to act on: these do nothing.
    tab->webBrowserBack();
    tab->webBrowserForward();
    tab->webBrowserReload();
    tab->webBrowserZoomCurrentIndexChanged(QStringLiteral("200%"));
    tab->webBrowserLoadFinished(true);
    // Back stays disabled, since no view could have enabled it.
    QVERIFY(!ui->pushButtonWebBack->isEnabled());
}

void tst_WebBrowserTab::browserOptionsAreApplied()
{
    WebConfiguration &web = AppConfiguration::getInstance()->webConfiguration;
    // Two favourites, one of which the dialog will delete.
    web.favourites = {{QStringLiteral("keep"), QStringLiteral("www.keep.test")},
                      {QStringLiteral("drop"), QStringLiteral("www.drop.test")}};
    web.javascriptEnabled = false;
    build();
    QVERIFY(!QWebSettings::globalSettings()->testAttribute(QWebSettings::JavascriptEnabled));

    answerer->handleNext([](QWidget *w) {
        auto *table = w->findChild<QTableWidget *>(QStringLiteral("tableWidgetFavourites"));
        const QList<QTableWidgetItem *> found = table->findItems(QStringLiteral("drop"), Qt::MatchExactly);
        // The row to delete is found by its text rather than a fixed index.
        table->selectRow(found.first()->row());
        w->findChild<QPushButton *>(QStringLiteral("pushButtonDeleteFavourite"))->click();
        // The home page is typed with blanks; it is stored trimmed.
        w->findChild<QLineEdit *>(QStringLiteral("lineEditHomePage"))->setText(QStringLiteral(" www.home.test "));
        w->findChild<QCheckBox *>(QStringLiteral("checkBoxLoadHomePageAtStartup"))->setChecked(true);
        w->findChild<QCheckBox *>(QStringLiteral("checkBoxPluginsEnabled"))->setChecked(true);
        w->findChild<QCheckBox *>(QStringLiteral("checkBoxJavaEnabled"))->setChecked(false);
        w->findChild<QCheckBox *>(QStringLiteral("checkBoxJavascriptEnabled"))->setChecked(true);
        clickButtonBox(w, QDialogButtonBox::Ok);
    });
    menuAction(*menu, QStringLiteral("Browser options"))->trigger();
    // Triggering the action opens the options dialog synchronously, so it has been answered here.
    QCOMPARE(answerer->answeredCount(), 1);
    QCOMPARE(answerer->seen().first().title, QStringLiteral("Browser options"));

    QCOMPARE(web.homePage, QStringLiteral("www.home.test"));
    QVERIFY(web.homePageLaunch);
    QVERIFY(web.pluginsEnabled);
    QVERIFY(!web.javaEnabled);
    QVERIFY(web.javascriptEnabled);
    QCOMPARE(web.favourites, (QHash<QString, QString>{{QStringLiteral("keep"), QStringLiteral("www.keep.test")}}));
    // The stored file holds switches as "1" and "0".
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("HomePage")), QStringLiteral("www.home.test"));
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("HomePageLaunch")), QStringLiteral("1"));
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("PluginsEnabled")), QStringLiteral("1"));
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("JavaEnabled")), QStringLiteral("0"));
    QCOMPARE(storedValue(QStringLiteral("Web"), QStringLiteral("JavascriptEnabled")), QStringLiteral("1"));
    // The menu is rebuilt with only the remaining favourite.
    QCOMPARE(menuTexts(*menu), (QStringList{"Add to Favourite", "Browser options", "--", "keep"}));

    // Scripts run at once; their windows and clipboard wait for the next start.
    const QWebSettings *settings = QWebSettings::globalSettings();
    QVERIFY(settings->testAttribute(QWebSettings::JavascriptEnabled));
    QVERIFY(settings->testAttribute(QWebSettings::PluginsEnabled));
    QVERIFY(!settings->testAttribute(QWebSettings::JavaEnabled));
    // Windows and clipboard stay off although JavaScript is now on: they are not updated by the
    // options dialog.
    QVERIFY(!settings->testAttribute(QWebSettings::JavascriptCanOpenWindows));
    QVERIFY(!settings->testAttribute(QWebSettings::JavascriptCanAccessClipboard));
    // The Home button keeps its start-up state.
    QVERIFY(!ui->pushButtonWebHome->isEnabled());
}

void tst_WebBrowserTab::cancelledOptionsChangeNothing()
{
    WebConfiguration &web = AppConfiguration::getInstance()->webConfiguration;
    web.favourites = {{QStringLiteral("one"), QStringLiteral("www.one.test")}};
    build();
    answerer->handleNext([](QWidget *w) {
        auto *table = w->findChild<QTableWidget *>(QStringLiteral("tableWidgetFavourites"));
        table->selectRow(0);
        w->findChild<QPushButton *>(QStringLiteral("pushButtonDeleteFavourite"))->click();
        // Deleting inside the dialog removes the row at once, yet Cancel must throw the change
        // away.
        QCOMPARE(table->rowCount(), 0);
        w->findChild<QCheckBox *>(QStringLiteral("checkBoxJavascriptEnabled"))->setChecked(false);
        clickButtonBox(w, QDialogButtonBox::Cancel);
    });
    tab->webBrowserBrowserOptions();
    // The favourite and the JavaScript switch survive, in the configuration and in the global
    // settings.
    QCOMPARE(web.favourites.size(), 1);
    QVERIFY(web.javascriptEnabled);
    QVERIFY(QWebSettings::globalSettings()->testAttribute(QWebSettings::JavascriptEnabled));
    // Cancel writes no file.
    QVERIFY(!QFile::exists(AppConfiguration::getConfigurationFile()));
}

// The browser without the test server as its proxy, for HTTPS pages (the proxy cannot tunnel).
void tst_WebBrowserTab::buildWithoutProxy()
{
    build();
    // The proxy is replaced after build(), so HTTPS requests go straight to the TLS server while
    // everything else is built as usual.
    manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

QString tst_WebBrowserTab::shownText() const
{
    // Needs a current view; it reads only the main frame's plain text, not that of child frames.
    return tab->currentWebView()->page()->mainFrame()->toPlainText();
}

// Clicks the page's link that goes on past a certificate, as the user would, and waits for what
// it loads; false when the page has no such link.
bool tst_WebBrowserTab::clickGoOn()
{
    MyWebView *view = tab->currentWebView();
    // The goOn link on the certificate page is found by its id.
    const QWebElement link = view->page()->mainFrame()->findFirstElement(QStringLiteral("a#goOn"));
    if (link.isNull())
        return false;
    loads->clear();
    // The link's centre in the frame is used as a position in the view, which holds while the main
    // frame is not scrolled.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, link.geometry().center());
    return settle(*loads);
}

void tst_WebBrowserTab::pageWithAFailingCertificateAsks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("goOn");
    // Each row gives a language and the texts expected in it for the site's reason and the link
    // that goes on.
    QTest::newRow("en") << QStringLiteral("en")
                        << QStringLiteral("The certificate of 127.0.0.1 is self-signed.")
                        << QStringLiteral("Go on to 127.0.0.1");
    QTest::newRow("de") << QStringLiteral("de")
                        << QStringLiteral("Das Zertifikat von 127.0.0.1 ist selbstsigniert.")
                        << QStringLiteral("Weiter zu 127.0.0.1");
}

// A page whose certificate fails is not loaded: in its place the tab says which site and why,
// in the user's language, and the page loads only once the user goes on, for that site and that
// certificate (for this run: another certificate for the same site asks again).
void tst_WebBrowserTab::pageWithAFailingCertificateAsks()
{
    QFETCH(QString, language);
    QFETCH(QString, reason);
    QFETCH(QString, goOn);
    AppTranslations translations;
    // install() returns the language it installed, so a missing translation fails here instead of
    // at the text checks.
    QCOMPARE(translations.install(language, QCoreApplication::applicationDirPath()), language);
    HttpTestServer site;
    // The site's certificate is self-signed, as the expected reason says, so it fails
    // verification.
    QVERIFY2(site.start(0, true), qPrintable(site.errorString()));
    site.addRoute("GET", "/", Response::ok(page("Own indexer")));
    site.addRoute("GET", "/more", Response::ok(page("More of it")));
    buildWithoutProxy();
    // The address carries the server's port, so the exception applies to this host and this port's
    // certificate.
    const QString address = site.url().toString();

    QVERIFY(goTo(address));
    QVERIFY2(shownText().contains(reason), qPrintable(shownText()));
    QVERIFY2(shownText().contains(goOn), qPrintable(shownText()));
    // The certificate's SHA-256 is shown as upper-case hex pairs separated by colons.
    QVERIFY(shownText().contains(QString::fromLatin1(site.certificate().sha256().toHex(':').toUpper())));
    // The refusal comes before any HTTP request reaches the site.
    QCOMPARE(site.requestCount(), 0);
    picture(QStringLiteral("MainWindow_browser_certificate_") + language);

    // Not going on: asked for again, the page is not loaded either.
    QVERIFY(goTo(address));
    QVERIFY2(shownText().contains(reason), qPrintable(shownText()));
    // Asking again without going on still shows the reason and sends nothing.
    QCOMPARE(site.requestCount(), 0);

    QVERIFY(clickGoOn());
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("Own indexer"));
    QCOMPARE(tab->currentWebView()->url(), site.url());
    // Going on loads the page, and the site now receives requests.
    QVERIFY(site.requestCount() >= 1);
    // Another page of the same site loads without asking again.
    QVERIFY(goTo(site.url(QStringLiteral("/more")).toString()));
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("More of it"));

    // The same host with another certificate.
    HttpTestServer other;
    QVERIFY2(other.start(0, true), qPrintable(other.errorString()));
    other.addRoute("GET", "/", Response::ok(page("Someone else")));
    // A second server on the same host presents another certificate, so the page is refused again.
    QVERIFY(goTo(other.url().toString()));
    QVERIFY2(shownText().contains(reason), qPrintable(shownText()));
    QCOMPARE(other.requestCount(), 0);
    // The whole exchange happens inside the page; no modal dialog is opened.
    QCOMPARE(answerer->answeredCount(), 0);
}

void tst_WebBrowserTab::pageWithATrustedCertificateLoads()
{
    TestCertificates certificates;
    // value(0) gives a null identity if nothing could be made, which the next check reports with
    // the helper's error.
    const TestCertificates::Identity identity =
        certificates.makeWith({TestCertificates::Kind::SignedByAuthority}).value(0);
    QVERIFY2(!identity.isNull(), qPrintable(certificates.errorString()));
    // The authority is trusted only while this object exists, that is, for this test.
    const TestCertificates::TrustedAuthority trust(certificates.authority());
    HttpTestServer site;
    QVERIFY2(site.startTls(identity), qPrintable(site.errorString()));
    site.addRoute("GET", "/", Response::ok(page("Trusted indexer")));
    buildWithoutProxy();
    QVERIFY(goTo(site.url().toString()));
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("Trusted indexer"));
    // The page itself was the first request the site received.
    QCOMPARE(site.requests().value(0).path(), QByteArray("/"));
    // A trusted certificate loads without any message box.
    QCOMPARE(answerer->answeredCount(), 0);
}

void tst_WebBrowserTab::partsOfAFailingSiteAreRefused_data()
{
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<bool>("inAFrame");
    // "%1" stands for the failing site's address, filled in by the test.
    QTest::newRow("a frame") << QByteArray("<iframe src=\"%1/framed\"></iframe>") << true;
    QTest::newRow("a picture") << QByteArray("<img src=\"%1/picture.png\">") << false;
}

// A page of a site whose certificate passes keeps what it shows of its own, but nothing from a
// site whose certificate fails: a frame of it says why in its place (it offers no way on: the
// page around it is someone else's), a picture is left out.
void tst_WebBrowserTab::partsOfAFailingSiteAreRefused()
{
    QFETCH(QByteArray, markup);
    QFETCH(bool, inAFrame);
    HttpTestServer failing;
    QVERIFY2(failing.start(0, true), qPrintable(failing.errorString()));
    failing.addRoute("GET", "*", Response::ok(page("Refused part")));
    // QByteArray::replace changes markup in place and returns it; `around` holds the result.
    const QByteArray around = markup.replace("%1", failing.url(QString()).toEncoded());
    // The page around is served by the main server over plain HTTP, while the part points to the
    // failing TLS server.
    server->addRoute("GET", "/around", Response::ok("<html><head><title>Around</title></head><body>"
                                                    "<p>Around the part.</p>" + around + "</body></html>"));
    buildWithoutProxy();
    QVERIFY(goTo(server->url(QStringLiteral("/around")).toString()));
    // A fixed wait gives the frame or picture time to be asked for, since nothing signals that a
    // refused part was skipped.
    QTest::qWait(500);
    // The failing site never receives a request, for a frame or a picture alike.
    QCOMPARE(failing.requestCount(), 0);
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("Around"));
    QVERIFY(shownText().contains(QStringLiteral("Around the part.")));
    if (inAFrame) {
        // The frame is the main frame's first child.
        const QWebFrame *frame = tab->currentWebView()->page()->mainFrame()->childFrames().value(0);
        QVERIFY(frame);
        QVERIFY2(frame->toPlainText().contains(QStringLiteral("The certificate of 127.0.0.1 is self-signed.")),
                 qPrintable(frame->toPlainText()));
        // The frame offers no goOn link, unlike a refused main page.
        QVERIFY(frame->findFirstElement(QStringLiteral("a#goOn")).isNull());
    }
}

void tst_WebBrowserTab::caughtNzbReachesTheQueue()
{
    // TQ_TEST_DATA is the folder of test data files.
    QFile fixture(QStringLiteral(TQ_TEST_DATA "/nzb/holiday_with_par2.nzb"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray nzb = fixture.readAll();
    // The answer has a file type and an attachment name, so the browser treats it as a download
    // rather than a page.
    server->addRoute("GET", "http://www.nzbsite.test/get/1",
                     Response::ok(nzb, "application/x-nzb").withHeader("Content-Disposition", "attachment; filename=\"Holiday.nzb\""));
    build();
    QSignalSpy ends(tab->downloads(), SIGNAL(downloadEnded()));
    ui->lineEditWebUrl->setText(QStringLiteral("www.nzbsite.test/get/1"));
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    // The download is given up to 15 seconds to end.
    QVERIFY(ends.wait(15000));
    // The name is the attachment's file name without ".nzb", the destination is empty, and the
    // content is passed on unchanged.
    QCOMPARE(queued, (QStringList{"Holiday", QString(), QString::fromLatin1(nzb)}));
    // The downloading label is hidden again once the download has ended.
    QVERIFY(ui->labelWebDownloading->isHidden());
}

void tst_WebBrowserTab::endlessAnswerIsStopped_data()
{
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<QByteArray>("stopped");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("inAFrame");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("explanation");
    // opened is the address typed; stopped is the address whose answer must be cut, which differs
    // when a redirect or a frame leads to it.
    QTest::newRow("the page itself") << QByteArray("http://www.endless.test/page") << QByteArray("http://www.endless.test/page")
                                     << QStringLiteral("en") << false << QStringLiteral("Page stopped")
                                     << QStringLiteral("The answer of http://www.endless.test/page was stopped at 24 MiB");
    // The redirect leads to a page that announces 30,000,000 bytes.
    QTest::newRow("a page announcing more, reached through a redirect")
        << QByteArray("http://www.endless.test/moved") << QByteArray("http://www.endless.test/announced")
        << QStringLiteral("fr") << false << QStringLiteral("Page arrêtée")
        << QStringLiteral("La réponse de http://www.endless.test/announced a été arrêtée à 24 Mio");
    // The frame page embeds /page, so the cut answer is the frame's, while the title stays that of
    // the page around it.
    QTest::newRow("a frame of the page") << QByteArray("http://www.endless.test/framed") << QByteArray("http://www.endless.test/page")
                                         << QStringLiteral("de") << true << QStringLiteral("Framed")
                                         << QStringLiteral("Die Antwort von http://www.endless.test/page wurde bei 24 MiB angehalten");
}

// An answer without end, or announcing more than the bound, that a page or a frame of it asks
// for as its own: stopped at the bound, with the reason in its place (the frame's, when it is a
// frame's) in the user's language, the memory bounded, the connection closed, nothing of it in
// the web cache, and the next address loads as usual.
void tst_WebBrowserTab::endlessAnswerIsStopped()
{
    QFETCH(QByteArray, opened);
    QFETCH(QByteArray, stopped);
    QFETCH(QString, language);
    QFETCH(bool, inAFrame);
    QFETCH(QString, title);
    QFETCH(QString, explanation);
    AppTranslations translations;
    QCOMPARE(translations.install(language, QCoreApplication::applicationDirPath()), language);
    // An endless body with no length.
    server->addRoute("GET", "http://www.endless.test/page", paragraphs("Endless", -1));
    server->addRoute("GET", "http://www.endless.test/moved", Response::redirect(302, "/announced"));
    server->addRoute("GET", "http://www.endless.test/announced", paragraphs("Announced", 30 * 1000 * 1000));
    server->addRoute("GET", "http://www.endless.test/framed",
                     Response::ok("<html><head><title>Framed</title></head><body><p>Around the frame.</p>"
                                  "<iframe src=\"/page\"></iframe></body></html>"));
    // With a disk cache, so that the test can check nothing of the cut answer was written to it.
    build(NetworkAccessManager::WithDiskCache);
    // The peak is reset before the baseline is read, so growthSince() measures only what this load
    // adds.
    QVERIFY(ProcessMemory::resetPeak());
    const qint64 before = ProcessMemory::residentBytes();

    ui->lineEditWebUrl->setText(QString::fromLatin1(opened));
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    // Reads the frame's text when the cut answer belongs to a frame, otherwise the main frame's.
    const auto shown = [this, inAFrame] {
        const QWebFrame *page = tab->currentWebView()->page()->mainFrame();
        const QWebFrame *frame = inAFrame ? page->childFrames().value(0) : page;
        // The frame may not exist yet while the page is still loading; its text then counts as
        // empty.
        return frame ? frame->toPlainText() : QString();
    };
    // Should the answer never stop, the test ends once it has taken more than the bound.
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(explanation) || growthSince(before) > MemoryBound, 180000);
    // The message gives the peak growth in MiB (>> 20).
    QVERIFY2(growthSince(before) < MemoryBound,
             qPrintable(QStringLiteral("grew by %1 MiB at its peak").arg(growthSince(before) >> 20)));
    QVERIFY2(shown().contains(explanation), qPrintable(shown().left(300)));
    // The tab text is updated after the page, so it is polled.
    QTRY_COMPARE(tab->tabWidget()->tabText(0), title);
    QCOMPARE(tab->currentWebView()->title(), title);
    // In a frame, the page around it keeps its own text.
    if (inAFrame)
        QVERIFY(tab->currentWebView()->page()->mainFrame()->toPlainText().contains(QStringLiteral("Around the frame.")));

    // Finds the server connection of the request for the cut address; 0 means it was never seen.
    int stoppedConnection = 0;
    for (const HttpTestServer::Request &request : server->requests()) {
        if (request.url() == QUrl(QString::fromLatin1(stopped)))
            stoppedConnection = request.connection;
    }
    QVERIFY(stoppedConnection > 0);
    // The browser must close the connection itself, within 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(server->isConnectionClosed(stoppedConnection), 30000);
    // No cache entry holds the cut answer.
    QVERIFY(!manager->cache()->metaData(QUrl(QString::fromLatin1(stopped))).isValid());
    picture(QStringLiteral("MainWindow_browser_page_stopped_") + language);

    // After a stopped answer the next address loads normally and reports success.
    QVERIFY(goTo(QStringLiteral("www.next.test")));
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("Page www.next.test/"));
    QCOMPARE(loads->last().at(0).toBool(), true);
}

void tst_WebBrowserTab::partPastTheBoundStopsAlone_data()
{
    QTest::addColumn<QByteArray>("markup");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<qint64>("partBytes");
    // partBytes -1 means a part without end; 30,000,000 means a part that announces more than the
    // bound.
    QTest::newRow("a picture without end") << QByteArray("<img src=\"/part\">") << QByteArray("image/png") << qint64(-1);
    QTest::newRow("a picture announcing more") << QByteArray("<img src=\"/part\">") << QByteArray("image/png")
                                               << qint64(30 * 1000 * 1000);
    // A script the page waits for: the text after it only follows once the script is stopped.
    QTest::newRow("a script the page waits for") << QByteArray("<script src=\"/part\"></script>")
                                                 << QByteArray("application/javascript") << qint64(-1);
    // A request made from a script, which the page does not wait for.
    QTest::newRow("a script's request") << QByteArray("<script>var r = new XMLHttpRequest(); r.open('GET', '/part');"
                                                      "r.send();</script>")
                                        << QByteArray("text/plain") << qint64(-1);
}

// A part of an ordinary page (a picture, a script, a script's request) that passes the bound is
// stopped alone: its connection closes and the memory stays bounded, while the page stays as it
// is, the text after the part included.
void tst_WebBrowserTab::partPastTheBoundStopsAlone()
{
    QFETCH(QByteArray, markup);
    QFETCH(QByteArray, contentType);
    QFETCH(qint64, partBytes);
    server->addRoute("GET", "http://www.parts.test/",
                     Response::ok("<html><head><title>Ordinary</title></head><body><p>Before the part.</p>" + markup
                                  + "<p>After the part.</p></body></html>"));
    // The part has no head of its own; its body repeats "x" under the given content type.
    server->addRoute("GET", "http://www.parts.test/part", Response::generated("", partBytes, "x", contentType));
    build(NetworkAccessManager::WithDiskCache);
    QVERIFY(ProcessMemory::resetPeak());
    const qint64 before = ProcessMemory::residentBytes();

    ui->lineEditWebUrl->setText(QStringLiteral("www.parts.test"));
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    const QUrl part(QStringLiteral("http://www.parts.test/part"));
    // Returns the connection of the first request for the part, or 0 until it has been asked for.
    const auto partConnection = [this, &part] {
        for (const HttpTestServer::Request &request : server->requests()) {
            if (request.url() == part)
                return request.connection;
        }
        return 0;
    };
    // Should the part never stop, the test ends once it has taken more than the bound.
    QTRY_VERIFY_WITH_TIMEOUT((partConnection() > 0 && server->isConnectionClosed(partConnection()))
                                 || growthSince(before) > MemoryBound,
                             180000);
    QVERIFY2(growthSince(before) < MemoryBound,
             qPrintable(QStringLiteral("grew by %1 MiB at its peak").arg(growthSince(before) >> 20)));
    // The page's own load must still finish.
    QVERIFY(settle(*loads));
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("Ordinary"));
    QCOMPARE(tab->tabWidget()->tabText(0), QStringLiteral("Ordinary"));
    // The text after the part proves the page went on past it.
    const QString text = tab->currentWebView()->page()->mainFrame()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Before the part.")) && text.contains(QStringLiteral("After the part.")),
             qPrintable(text.left(300)));
    // The address bar still shows the page's address, not the part's.
    QCOMPARE(ui->lineEditWebUrl->text(), QStringLiteral("http://www.parts.test/"));
    // The cut part is not in the cache.
    QVERIFY(!manager->cache()->metaData(part).isValid());
    picture(QStringLiteral("MainWindow_browser_part_stopped"));
}

// A big page that ends, far below the bound, loads whole and stays in the web cache.
void tst_WebBrowserTab::largeFinitePageLoads()
{
    // 20,000,000 bytes, below the bound.
    const qint64 size = 20 * 1000 * 1000;
    Response big = paragraphs("Big", size);
    server->addRoute("GET", "http://www.big.test/", big);
    build(NetworkAccessManager::WithDiskCache);
    QVERIFY(goTo(QStringLiteral("www.big.test")));
    // The load reports success, so the page was not cut.
    QCOMPARE(loads->last().at(0).toBool(), true);
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("Big"));
    const QString text = tab->currentWebView()->page()->mainFrame()->toPlainText();
    // At least 17,192,973 characters, as worked out at wholeParagraphsText.
    QVERIFY2(text.size() >= wholeParagraphsText(size), qPrintable(QString::number(text.size())));
    // A page that ends is kept in the cache, unlike one that was cut.
    QVERIFY(manager->cache()->metaData(QUrl(QStringLiteral("http://www.big.test/"))).isValid());
}

void tst_WebBrowserTab::pageIsFedInSteps_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("title");
    // A big page that ends, and one without end, which ends on the stop page whose title is "Page
    // stopped".
    QTest::newRow("a big page") << qint64(20 * 1000 * 1000) << QStringLiteral("Big");
    QTest::newRow("a page without end") << qint64(-1) << QStringLiteral("Page stopped");
}

// The page lays out at once all that it is handed at a readyRead(), and the window waits
// meanwhile: however fast the server sends, a page is handed no more than a step at a time,
// and no more than the largest page in all. (When an answer ends, Qt hands over at once what
// its network thread still held besides the step, some KiB at most of its socket buffer.)
void tst_WebBrowserTab::pageIsFedInSteps()
{
    QFETCH(qint64, size);
    QFETCH(QString, title);
    server->addRoute("GET", "http://www.fast.test/", paragraphs("Big", size));
    // No disk cache here; only the hand-over counts are checked.
    build();
    ui->lineEditWebUrl->setText(QStringLiteral("www.fast.test"));
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    // Waits until a load has finished and the title is the expected one, for up to 180 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!loads->isEmpty() && tab->currentWebView()->title() == title, 180000);
    // 128 * 1024 = 131,072 bytes allowed beyond one step, for what the network thread hands over
    // when an answer ends.
    const qint64 heldByTheNetworkThread = 128 * 1024;
    // No single readyRead() handed over more than one step plus that allowance.
    QVERIFY2(manager->largestHandOver <= WebAnswerLimits::ReadBufferBytes + heldByTheNetworkThread,
             qPrintable(QStringLiteral("%1 bytes handed over at once").arg(manager->largestHandOver)));
    // All that this address handed over, whole or cut.
    const qint64 handedOver = manager->handedOver.value(QUrl(QStringLiteral("http://www.fast.test/")));
    // Even without end, the page is handed no more than the largest page allowed.
    QVERIFY2(handedOver <= WebAnswerLimits::MaxPageBytes,
             qPrintable(QStringLiteral("%1 bytes handed over in all").arg(handedOver)));
}

// A page whose script opens an alert before the body reads nothing while the alert is open;
// the alert stays open until the answer has ended (whole, or cut by the transfer time-out,
// which this test shortens). The answer has the room to come whole meanwhile, and the page
// loads whole once the alert is answered.
void tst_WebBrowserTab::pageWaitingBehindADialogLoadsWhole()
{
    // The transfer time-out is shortened, as the comment above says, so a stalled answer is cut
    // soon.
    AppConfiguration::getInstance()->socketTimeout = 2;
    // 8,000,000 bytes; its whole text is at least 8,000,000 / 57 = 140,350 paragraphs times 49 =
    // 6,877,150 characters.
    const qint64 size = 8 * 1000 * 1000;
    server->addRoute("GET", "http://www.held.test/",
                     Response::generated("<html><head><title>Held</title><script>alert('Wait');</script></head><body>\n",
                                         size, Paragraph));
    build();
    const QUrl address(QStringLiteral("http://www.held.test/"));
    QPointer<QMessageBox> alert;
    bool answerEnded = false;
    // The alert is answered only once it is open and the answer has ended, and both callbacks call
    // this because either may happen first.
    const auto answerOnceEnded = [&alert, &answerEnded] {
        if (alert && answerEnded)
            alert->button(QMessageBox::Ok)->click();
    };
    // Context object for the connection below: it is destroyed at the end of the test, which cuts
    // the connection before the captured locals go out of scope.
    QObject whileHere;
    connect(manager.get(), &QNetworkAccessManager::finished, &whileHere, [&](QNetworkReply *reply) {
        // The flag stays set once the page's address has ended; other replies leave it as it was.
        answerEnded = answerEnded || reply->url() == address;
        answerOnceEnded();
    });
    // The handler only records the alert, without answering it unless the answer has already
    // ended.
    answerer->handleNext([&](QWidget *window) {
        // QPointer clears itself if the box is destroyed, so the check in answerOnceEnded never
        // clicks on a deleted box.
        alert = qobject_cast<QMessageBox *>(window);
        QVERIFY(alert);
        answerOnceEnded();
    });

    ui->lineEditWebUrl->setText(address.toString());
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    // Up to 60 seconds for the alert to be answered.
    QVERIFY(answerer->waitForAnswered(1, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(!loads->isEmpty(), 60000);
    // The alert carried the script's text.
    QCOMPARE(answerer->seen().constFirst().text, QStringLiteral("Wait"));
    // The page loads successfully and whole once the alert is answered.
    QCOMPARE(loads->last().at(0).toBool(), true);
    QCOMPARE(tab->currentWebView()->title(), QStringLiteral("Held"));
    const QString text = tab->currentWebView()->page()->mainFrame()->toPlainText();
    QVERIFY2(text.size() >= wholeParagraphsText(size), qPrintable(QString::number(text.size())));
}

void tst_WebBrowserTab::loadInProgressEnds_data()
{
    // Three actions, each of which must end the load.
    QTest::addColumn<QString>("action");
    QTest::newRow("reload") << QStringLiteral("reload");
    QTest::newRow("closing the last tab") << QStringLiteral("close");
    QTest::newRow("a new address") << QStringLiteral("address");
}

// A page still loading is ended by Reload, by closing the last tab (which stays) and by going
// to another address: the server sees its connection closed.
void tst_WebBrowserTab::loadInProgressEnds()
{
    QFETCH(QString, action);
    Response stalled = paragraphs("Stalled", -1);
    // The server stops sending after 64 KiB (65,536 bytes) of body without closing, so the load
    // stays open.
    stalled.stallAfterBodyBytes = 64 * 1024;
    server->addRoute("GET", "http://www.stalled.test/", stalled);
    build();
    ui->lineEditWebUrl->setText(QStringLiteral("www.stalled.test"));
    QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    // The title comes with the page's first bytes: the load is under way.
    QTRY_COMPARE_WITH_TIMEOUT(tab->currentWebView()->title(), QStringLiteral("Stalled"), 30000);
    // The connection of the last request the server saw.
    const int connection = server->requests().constLast().connection;
    // The connection is still open before the action.
    QVERIFY(!server->isConnectionClosed(connection));

    // Reload must end the open load before it loads again.
    if (action == QLatin1String("reload")) {
        ui->pushButtonWebReload->click();
    } else if (action == QLatin1String("close")) {
        // The close button of the only tab.
        auto *close = qobject_cast<QAbstractButton *>(tab->tabWidget()->tabBar()->tabButton(0, QTabBar::RightSide));
        QVERIFY(close);
        close->click();
    } else {
        ui->lineEditWebUrl->setText(QStringLiteral("www.next.test"));
        QTest::keyClick(ui->lineEditWebUrl, Qt::Key_Return);
    }
    // Whichever action is taken, the server must see the connection closed within 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(server->isConnectionClosed(connection), 30000);
    // Closing the last tab keeps the tab but ends its load, and the loading label is hidden.
    if (action == QLatin1String("close")) {
        QCOMPARE(tab->tabWidget()->count(), 1);
        QTRY_VERIFY(ui->labelLoadStartedInfo->isHidden());
    }
}

// A title of the listing site, rewritten into a search link, searched for in the search tab:
// the road from a page to the search service.
void tst_WebBrowserTab::rewrittenListingLinkSearchesInTheSearchTab()
{
    // The listing site's three pages are served as UTF-8 HTML.
    for (const QString &name : {QStringLiteral("index.html"), QStringLiteral("menu.html"), QStringLiteral("listing.html")})
        server->addRoute("GET", QStringLiteral("http://www.nzblisting.fr/") + name,
                         Response::ok(listingPage(name), "text/html; charset=utf-8"));
    // The search service's answer: no results.
    server->addRoute("GET", "/", Response::ok("<html><body>no results</body></html>"));
    // The environment variable points the search service at the test server; it is removed at the
    // end of the test.
    qputenv("TESSAQUILL_BINSEARCH_URL", server->url().toEncoded());
    build();
    // A search tab on the same form, with a queue callback that does nothing.
    SearchTab search(SearchTab::Controls::fromForm(window.get(), *ui), [](const QString &, const QString &, const QString &) {});
    // A rewritten link reaches the search tab through this signal.
    connect(tab->tabWidget(), SIGNAL(signalNzbInternalSearch(QString)), &search, SLOT(webBrowserNzbInternalSearch(QString)));
    // Queued for the box that reports no result.
    answerer->pressNext(QMessageBox::Ok); // "no result" for the search

    QVERIFY(goTo(QStringLiteral("www.nzblisting.fr/index.html")));
    // The listing is the index page's second child frame.
    QWebFrame *listing = tab->currentWebView()->page()->mainFrame()->childFrames().at(1);
    // Waits until the listing's link has been rewritten into a search link.
    QTRY_VERIFY(listing->toHtml().contains(QStringLiteral("Tessaquill_Plus_Search/Holiday.Movie.2010")));
    // The rewritten link opens in a new window (target=_blank).
    const QWebElement link = listing->findFirstElement(QStringLiteral("a[target=_blank]"));
    QCOMPARE(link.toPlainText(), QStringLiteral("Holiday.Movie.2010"));
    // The link's position is mapped from the frame to the view: the frame's offset added, its
    // scroll taken away.
    const QPoint at = link.geometry().center() + listing->geometry().topLeft() - listing->scrollPosition();
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The pointer is moved over the link before the press, so the view sees it there when it is
    // clicked.
    QApplication::sendEvent(tab->currentWebView(), &move);
    QTest::mouseClick(tab->currentWebView(), Qt::LeftButton, Qt::NoModifier, at);

    // Clicking the link switches the main window to the search tab.
    QTRY_COMPARE(ui->tabWidget->currentWidget(), ui->tabSearch);
    // The search field holds the link's text.
    QCOMPARE(ui->lineEditSearch->text(), QStringLiteral("Holiday.Movie.2010"));
    // One result tab is opened for the search.
    QTRY_COMPARE(ui->tabWidgetSearchNzb->count(), 1);
    QVERIFY(answerer->waitForAnswered(1));
    // The link opens no new browser tab, despite target=_blank.
    QCOMPARE(tab->tabWidget()->count(), 1);
    bool searched = false;
    for (const HttpTestServer::Request &request : server->requests())
        searched = searched || request.query().startsWith("q=Holiday.Movie.2010");
    QVERIFY(searched);
    qunsetenv("TESSAQUILL_BINSEARCH_URL");
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot in declaration
// order.
QTEST_MAIN(tst_WebBrowserTab)
#include "tst_WebBrowserTab.moc"
