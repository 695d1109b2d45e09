/*
 * A web browser pane built into controls the caller owns. It fills them with a tab widget of web
 * views and sends every address into the current tab's view through webBrowserGoUrl: from the
 * address bar, the search box, the NZB engine list, the home button and the favourites. The tab
 * widget's signals keep the back and forward buttons, the address bar and the loading label in
 * step with the tab on show. Downloads that pages hand over go to a WebBrowserDownloads object on
 * the same network manager. Home page, favourites and the plugin and script switches live in the
 * configuration's web part; each dialog change is saved, applied to Qt's global web settings and
 * the favourites menu rebuilt.
 */
#include "web/WebBrowserTab.h"

#include "widgets/AppVersion.h"
#include "config/AppConfiguration.h"
#include "widgets/ConfigurationSave.h"
#include "web/BrowserTabWidget.h"
#include "web/DialogWebFavourite.h"
#include "web/DialogWebOptions.h"
#include "web/FrameWebBrowser.h"
#include "web/MyWebView.h"
#include "widgets/WebAddresses.h"
#include "web/WebBrowserDownloads.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebHistory>
#include <QWebSettings>

#include <algorithm>

// The browser's texts belong to the main window (translation context "MainWindow").
namespace {

// Returns a reference into the singleton, so whatever is written through it is the configuration
// itself, which saveConfiguration then writes out.
WebConfiguration &webConfiguration()
{
    return AppConfiguration::getInstance()->webConfiguration;
}

} // namespace

// The order matters: the tabs come first because the home page load and connectTabWidget use them,
// and fileDownloads is made before connectTabWidget, which connects the tabs to it.
WebBrowserTab::WebBrowserTab(const Controls &controls, QNetworkAccessManager *manager,
                             const NzbFileAdder &addNzbFile, QObject *parent)
    : QObject(parent)
    , ui(controls)
{
    buildTabWidget(manager);
    fileDownloads = new WebBrowserDownloads(
        {ui.window, ui.labelWebDownloading, ui.progressBarWebDownload}, manager, addNzbFile, this);
    ui.labelWebDownloading->hide();
    ui.progressBarWebDownload->hide();
    ui.labelLoadStartedInfo->hide();
    ui.progressBarWebDownload->setValue(0);

    // At start-up the script-window and clipboard permissions are also set, from the JavaScript
    // switch.
    applyWebSettings(true);
    // The page icons are kept in the Cache folder, which must exist for them to be kept.
    const QString cacheFolder = AppConfiguration::getInstance()->cacheFolder;
    QDir().mkpath(cacheFolder);
    QWebSettings::setIconDatabasePath(cacheFolder);

    ui.pushButtonWebBack->setEnabled(false);
    ui.pushButtonWebForward->setEnabled(false);
    // With no home page set the button stays off; it is not updated again after the options
    // dialog.
    ui.pushButtonWebHome->setEnabled(!webConfiguration().homePage.isEmpty());
    // With homePageLaunch on and an empty home page, goTo("") ends in webBrowserGoUrl's "not a
    // valid URL" warning.
    if (webConfiguration().homePageLaunch)
        webBrowserGoHomePage();
    createWebFavouritesMenu();
    connectTabWidget();
}

// The tab widget is put at the top of the pane's layout, and its network manager is set before the
// first createTab call.
void WebBrowserTab::buildTabWidget(QNetworkAccessManager *manager)
{
    tabs = new BrowserTabWidget(ui.tabWebBrowser);
    tabs->setObjectName(QStringLiteral("webTabView"));
    tabs->setTabsClosable(true);
    tabs->networkManager = manager;
    tabs->createTab();
    tabs->setMovable(true);
    ui.verticalLayout_2->insertWidget(0, tabs);
}

// Only the two download connections are unique: calling this twice would duplicate the page-state
// handlers but never start one download twice.
void WebBrowserTab::connectTabWidget()
{
    connect(tabs, SIGNAL(loadStarted()), this, SLOT(webBrowserLoadStarted()));
    connect(tabs, SIGNAL(loadFinished(bool)), this, SLOT(webBrowserLoadFinished(bool)));
    connect(tabs, SIGNAL(urlChanged(QUrl,QWidget*)), this, SLOT(webBrowserUrlChanged(QUrl,QWidget*)));
    connect(tabs, SIGNAL(tabCloseRequested(int)), this, SLOT(webBrowserTabCloseRequested(int)));
    connect(tabs, SIGNAL(currentChanged(int)), this, SLOT(webBrowserCurrentTabChanged(int)));
    connect(tabs, SIGNAL(unsupportedContent(QNetworkReply*)), fileDownloads,
            SLOT(webBrowserUnsupportedContent(QNetworkReply*)), Qt::UniqueConnection);
    connect(tabs, SIGNAL(downloadRequested(QNetworkRequest)), fileDownloads,
            SLOT(webBrowserDownloadRequested(QNetworkRequest)), Qt::UniqueConnection);
}

// Plugins, Java and JavaScript follow the configuration on every call. The two permissions that
// hang on JavaScript follow it only at start-up, so turning JavaScript off in the options leaves
// them as they were when the program started.
void WebBrowserTab::applyWebSettings(bool atStartup)
{
    const WebConfiguration &web = webConfiguration();
    QWebSettings *settings = QWebSettings::globalSettings();
    settings->setAttribute(QWebSettings::PluginsEnabled, web.pluginsEnabled);
    settings->setAttribute(QWebSettings::JavaEnabled, web.javaEnabled);
    settings->setAttribute(QWebSettings::JavascriptEnabled, web.javascriptEnabled);
    if (atStartup) {
        settings->setAttribute(QWebSettings::JavascriptCanOpenWindows, web.javascriptEnabled);
        settings->setAttribute(QWebSettings::JavascriptCanAccessClipboard, web.javascriptEnabled);
    }
}

// May be null; every caller here checks it.
MyWebView *WebBrowserTab::currentWebView() const
{
    return tabs->currentWebView();
}

void WebBrowserTab::goTo(const QString &address)
{
    ui.lineEditWebUrl->setText(address);
    webBrowserGoUrl();
}

// The one road by which every control loads a page: a host name typed alone gets "http://".
void WebBrowserTab::webBrowserGoUrl()
{
    // The trimmed text is written back at once, so the bar shows it even when the checks below
    // reject it.
    QString typed = ui.lineEditWebUrl->text().trimmed();
    ui.lineEditWebUrl->setText(typed);
    QUrl url(typed, QUrl::TolerantMode);
    // Empty or unparseable input loads nothing and only warns.
    if (typed.isEmpty() || !url.isValid()) {
        QMessageBox::warning(ui.window, AppVersion::displayName(),
                             QCoreApplication::translate("MainWindow", "This is not a valid URL"), QMessageBox::Ok);
        return;
    }
    if (url.isRelative()) {
        while (typed.startsWith(QLatin1Char('/')))
            typed.remove(0, 1);
        url = QUrl(QStringLiteral("http://") + typed, QUrl::TolerantMode);
    }
    // The bar shows the completed URL before the load starts; with no current view it is updated
    // but nothing loads.
    ui.lineEditWebUrl->setText(url.toString());
    if (MyWebView *view = currentWebView())
        view->load(url);
}

void WebBrowserTab::webBrowserSearchClicked()
{
    const QString search = ui.lineEditWebSearch->text().trimmed();
    // A blank search does nothing; the words are appended as typed to the search query prefix.
    if (!search.isEmpty())
        goTo(WebAddresses::webSearchQueryUrl() + search);
}

void WebBrowserTab::webBrowserGoNzbSearchEngine()
{
    // The engine's name in lower case is the key the site address is looked up by.
    goTo(WebAddresses::nzbSearchSiteHome(ui.comboBoxWebNzbSearch->currentText().toLower()));
}

void WebBrowserTab::webBrowserGoHomePage()
{
    goTo(webConfiguration().homePage);
}

void WebBrowserTab::webBrowserLoadFavourite()
{
    // Each favourite action carries its URL in data(), set in createWebFavouritesMenu; any other
    // sender is ignored.
    if (const auto *action = qobject_cast<QAction *>(sender()))
        goTo(action->data().toString());
}

void WebBrowserTab::webBrowserBack()
{
    if (MyWebView *view = currentWebView())
        view->back();
}

void WebBrowserTab::webBrowserForward()
{
    if (MyWebView *view = currentWebView())
        view->forward();
}

void WebBrowserTab::webBrowserReload()
{
    if (MyWebView *view = currentWebView())
        view->reload();
}

void WebBrowserTab::webBrowserZoomCurrentIndexChanged(QString strZoom)
{
    bool ok = false;
    // "150%" loses its sign and gives 150, so the zoom factor becomes 1.5; text that is not a
    // number leaves the zoom as it was.
    const double percent = strZoom.remove(QLatin1Char('%')).toFloat(&ok);
    MyWebView *view = currentWebView();
    if (ok && view)
        view->setZoomFactor(percent / 100.0);
}

void WebBrowserTab::webBrowserLoadStarted()
{
    ui.labelLoadStartedInfo->setText(QCoreApplication::translate("MainWindow", "Loading page..."));
    ui.labelLoadStartedInfo->show();
}

void WebBrowserTab::webBrowserLoadFinished(bool bOk)
{
    // The label goes away and the buttons update whether the load succeeded or not.
    Q_UNUSED(bOk);
    ui.labelLoadStartedInfo->hide();
    updateHistoryButtons();
}

void WebBrowserTab::updateHistoryButtons()
{
    const MyWebView *view = currentWebView();
    // Both buttons are off when there is no current view.
    ui.pushButtonWebBack->setEnabled(view && view->history()->canGoBack());
    ui.pushButtonWebForward->setEnabled(view && view->history()->canGoForward());
}

void WebBrowserTab::webBrowserUrlChanged(QUrl url, QWidget *pWidget)
{
    // URL changes in background tabs are ignored, so the bar always shows the current tab; an
    // empty address does not clear it.
    if (!pWidget || pWidget != tabs->currentWidget())
        return;
    const QString address = url.toString();
    if (!address.trimmed().isEmpty())
        ui.lineEditWebUrl->setText(address);
}

void WebBrowserTab::webBrowserCurrentTabChanged(int iIndex)
{
    Q_UNUSED(iIndex);
    // On a tab switch the buttons and the bar follow the new tab; a tab with a blank address
    // leaves the bar's previous text.
    updateHistoryButtons();
    if (const MyWebView *view = currentWebView()) {
        const QString address = view->url().toString();
        if (!address.trimmed().isEmpty())
            ui.lineEditWebUrl->setText(address);
    }
}

// The last tab stays, but what it was loading ends there too: nothing goes on loading
// that the user has put away.
void WebBrowserTab::webBrowserTabCloseRequested(int iIndex)
{
    auto *page = qobject_cast<FrameWebBrowser *>(tabs->widget(iIndex));
    if (!page)
        return;
    // The load is stopped even when the tab itself is kept below because it is the last one.
    page->webView()->stop();
    if (tabs->count() < 2)
        return;
    // deleteLater only deletes the page once control is back in the event loop, so removeTab can
    // still use the widget.
    page->deleteLater();
    tabs->removeTab(iIndex);
}

// "Add to Favourite", "Browser options", then one entry per favourite, by title.
void WebBrowserTab::createWebFavouritesMenu()
{
    QMenu *menu = ui.menuWebFavourites;
    // Cleared first, so each rebuild after a change does not duplicate entries.
    menu->clear();
    QAction *add = menu->addAction(QIcon(QStringLiteral(":/images/Add_Favourites.png")),
                                   QCoreApplication::translate("MainWindow", "Add to Favourite"));
    connect(add, SIGNAL(triggered()), this, SLOT(webBrowserAddFavourite()));
    QAction *options = menu->addAction(QIcon(QStringLiteral(":/images/settings.png")),
                                       QCoreApplication::translate("MainWindow", "Browser options"));
    connect(options, SIGNAL(triggered()), this, SLOT(webBrowserBrowserOptions()));
    menu->addSeparator();

    const QHash<QString, QString> &favourites = webConfiguration().favourites;
    QStringList titles = favourites.keys();
    // QHash keys come in no set order; sorting them case-folded and locale-aware gives a stable
    // menu where "apple" comes before "Banana".
    std::sort(titles.begin(), titles.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
    });
    for (const QString &title : qAsConst(titles)) {
        QAction *favourite = menu->addAction(title);
        favourite->setData(QVariant(favourites.value(title)));
        connect(favourite, SIGNAL(triggered()), this, SLOT(webBrowserLoadFavourite()));
    }
    ui.pushButtonWebFavourite->setMenu(menu);
}

void WebBrowserTab::webBrowserAddFavourite()
{
    DialogWebFavourite dialog(ui.window);
    dialog.setWindowFlags(Qt::Sheet);
    const MyWebView *view = currentWebView();
    // The page's title is proposed, or "New favourite" when there is no view.
    dialog.setTitle(view ? view->title().trimmed() : QCoreApplication::translate("MainWindow", "New favourite"));
    dialog.setUrl(ui.lineEditWebUrl->text().trimmed());
    if (dialog.exec() != QDialog::Accepted)
        return;

    const QString title = dialog.getTitle();
    const QString url = dialog.getUrl();
    if (title.isEmpty()) {
        QMessageBox::critical(ui.window, AppVersion::displayName(),
                              QCoreApplication::translate("MainWindow", "Title must not be empty"), QMessageBox::Ok);
        return;
    }
    if (url.isEmpty()) {
        QMessageBox::critical(ui.window, AppVersion::displayName(),
                              QCoreApplication::translate("MainWindow", "URL must not be empty"), QMessageBox::Ok);
        return;
    }
    // A title that already exists keeps the new URL, since QHash::insert replaces the old value.
    webConfiguration().favourites.insert(title, url);
    // If saving fails the user is told, and the favourite still appears in the menu for this run.
    saveConfiguration();
    createWebFavouritesMenu();
}

void WebBrowserTab::webBrowserBrowserOptions()
{
    DialogWebOptions dialog(ui.window);
    dialog.setWindowFlags(Qt::Sheet);
    if (dialog.exec() != QDialog::Accepted)
        return;

    WebConfiguration &web = webConfiguration();
    web.homePage = dialog.homePage;
    web.homePageLaunch = dialog.homePageLaunch;
    // The dialog's favourites replace the whole list, so favourites it removed are gone.
    web.favourites = dialog.favourites;
    web.pluginsEnabled = dialog.pluginsEnabled;
    web.javaEnabled = dialog.javaEnabled;
    web.javascriptEnabled = dialog.javascriptEnabled;
    // The scripts' windows and clipboard keep their start-up state until the next start.
    applyWebSettings(false);
    saveConfiguration();
    createWebFavouritesMenu();
}

void WebBrowserTab::saveConfiguration()
{
    // Its result is not used: a failed save has already been reported to the user.
    ConfigurationSave::saveOrReport(ui.window, AppVersion::displayName());
}
