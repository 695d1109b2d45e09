#ifndef BROWSERWEBPAGE_H
#define BROWSERWEBPAGE_H

#include <QList>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <QWebPage>

class QWebFrame;

// The page of a browser tab, with what it shows when a load of one of its frames fails:
// - a file handed over as a download (an NZB caught from a link) leaves the frame as it was,
//   without WebKit's error page in its place;
// - a site whose certificate fails is not loaded: the frame says which site and why, in the
//   user's language, and the page itself (not a frame of another site's page) offers to go on
//   to that site past that certificate, which the network manager then lets through until it
//   ends.
// Any other failure shows WebKit's own error page.
class BrowserWebPage : public QWebPage
{
    Q_OBJECT

public:
    explicit BrowserWebPage(QObject *parent = nullptr);

    bool extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output) override;

    // The scheme of the address that the link to go on to a refused site leads to.
    static const char GoOnScheme[];

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;

private:
    // What going on to a refused site takes: the page's own link carries the key.
    struct GoOnOffer {
        QPointer<QWebFrame> frame;
        QUrl address;
        QList<QSslError> errors;
        QString key;
    };

    QString certificatePage(QWebFrame *frame, const QUrl &address, const QList<QSslError> &errors);
    void goOn(const GoOnOffer &offer);

    GoOnOffer offer;
};

#endif // BROWSERWEBPAGE_H
