/*
 * Forwards the signals of one web view and its page as the tab's own, adding itself where a
 * listener must know which tab spoke. setNetworkManager() gives the page its manager and loads a
 * blank page. For the program's own manager it also listens for answers stopped at the page limit,
 * which showAnswerStopped() replaces with a short explanation page. Each load that succeeds is
 * handed to rewriteListingPage().
 */
#include "web/FrameWebBrowser.h"

#include "web/ListingPageRewriter.h"
#include "web/MyWebView.h"
#include "web/NetworkAccessManager.h"
#include "web/WebAnswerLimits.h"

#include "ui_FrameWebBrowser.h"

#include <QNetworkReply>
#include <QPainter>
#include <QWebFrame>
#include <QWebPage>

FrameWebBrowser::FrameWebBrowser(QWidget *parent)
    : QFrame(parent)
    , ui(new Ui::FrameWebBrowser)
{
    ui->setupUi(this);
    MyWebView *view = ui->webView;
    QWebPage *page = view->page();
    // The handles are kept so the destructor can cut exactly these connections; UniqueConnection
    // on the page's two signals refuses a repeated identical connection.
    connections = {
        connect(view, SIGNAL(titleChanged(QString)), this, SLOT(webBrowserTitleChanged(QString))),
        connect(view, SIGNAL(loadStarted()), this, SIGNAL(webBrowserLoadStarted())),
        connect(view, SIGNAL(loadFinished(bool)), this, SLOT(slotWebBrowserLoadFinished(bool))),
        connect(view, SIGNAL(urlChanged(QUrl)), this, SLOT(slotWebBrowserUrlChanged(QUrl))),
        connect(view, SIGNAL(signalNzbInternalSearch(QString)), this, SIGNAL(webBrowserNzbInternalSearch(QString))),
        connect(page, SIGNAL(unsupportedContent(QNetworkReply*)), this,
                SIGNAL(webBrowserUnsupportedContent(QNetworkReply*)), Qt::UniqueConnection),
        connect(page, SIGNAL(downloadRequested(QNetworkRequest)), this,
                SIGNAL(webBrowserDownloadRequested(QNetworkRequest)), Qt::UniqueConnection),
        connect(page, SIGNAL(linkHovered(QString,QString,QString)), this,
                SLOT(webBrowserLinkHovered(QString,QString,QString))),
        connect(view, SIGNAL(signalCreateNewTab(QUrl)), this, SIGNAL(webBrowserCreateNewTab(QUrl))),
        connect(view, SIGNAL(iconChanged()), this, SLOT(slotWebBrowserIconChanged())),
    };
}

FrameWebBrowser::~FrameWebBrowser()
{
    // The connections are cut here because the view is destroyed later, in the base class
    // destructor, when this object's own slots are already gone.
    for (const QMetaObject::Connection &connection : qAsConst(connections))
        disconnect(connection);
    delete ui;
}

void FrameWebBrowser::setNetworkManager(QNetworkAccessManager *networkManager)
{
    manager = networkManager;
    QWebPage *page = ui->webView->page();
    page->setNetworkAccessManager(manager);
    ui->webView->setUrl(QUrl(QStringLiteral("about:blank")));
    ui->webView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    page->setForwardUnsupportedContent(true);
    // Any other manager gets no stopped-answer page. UniqueConnection keeps a second call with the
    // same manager from connecting twice.
    if (auto *ours = qobject_cast<NetworkAccessManager *>(manager))
        connect(ours, &NetworkAccessManager::pageAnswerStopped, this, &FrameWebBrowser::showAnswerStopped,
                Qt::UniqueConnection);
}

// The reason replaces at once the document whose answer was stopped, before the view goes on
// with that answer: what the view had built of it is dropped, not finished. When it is the
// page's own, whatever else of the page was still loading ends; a frame's leaves the page
// around it as it is.
void FrameWebBrowser::showAnswerStopped(QNetworkReply *reply)
{
    auto *frame = qobject_cast<QWebFrame *>(reply->request().originatingObject());
    MyWebView *view = ui->webView;
    // The manager's signal comes for every reply it stopped, so only replies whose frame belongs
    // to this view's page are taken.
    if (!frame || frame->page() != view->page())
        return;
    const QString reason = answerStoppedPage(reply->url());
    if (frame != view->page()->mainFrame()) {
        frame->setHtml(reason, reply->url());
        return;
    }
    // For the main frame, stop() first ends the page's other loads. The stopped answer's address
    // is kept as the base of the new document.
    view->stop();
    view->setHtml(reason, reply->url());
}

QString FrameWebBrowser::answerStoppedPage(const QUrl &answerUrl) const
{
    // Both texts are escaped for HTML after their arguments are filled, so an "&" or "<" in the
    // address or a translation shows as written.
    const QString title = tr("Page stopped").toHtmlEscaped();
    const QString reason =
        tr("The answer of %1 was stopped at %2 MiB: no real web page is that large, so the rest was not loaded.")
            .arg(answerUrl.toString(), QString::number(WebAnswerLimits::mebibytes(WebAnswerLimits::MaxPageBytes)))
            .toHtmlEscaped();
    // Multi-argument arg() fills %1 twice, for the title and the heading, in one pass, so a "%2"
    // inside the translated title is not replaced again.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body><h3>%1</h3><p>%2</p></body></html>")
        .arg(title, reason);
}

MyWebView *FrameWebBrowser::webView() const
{
    return ui->webView;
}

void FrameWebBrowser::webBrowserTitleChanged(QString title)
{
    emit webBrowserTitleChanged(title, this);
}

void FrameWebBrowser::webBrowserLinkHovered(QString link, QString title, QString textContent)
{
    Q_UNUSED(title);
    Q_UNUSED(textContent);
    // Leaving a link reports an empty one, which clears the stored link so createWindow() sees
    // none.
    ui->webView->setHoveredLink(QUrl(link));
}

void FrameWebBrowser::slotWebBrowserLoadFinished(bool ok)
{
    emit webBrowserLoadFinished(ok);
    if (ok)
        rewriteListingPage(ui->webView);
}

void FrameWebBrowser::slotWebBrowserUrlChanged(QUrl url)
{
    emit webBrowserUrlChanged(url, this);
}

void FrameWebBrowser::slotWebBrowserIconChanged()
{
    emit webBrowserIconChanged(this);
}
