#ifndef BROWSERWEBPAGE_H
#define BROWSERWEBPAGE_H

#include <QWebPage>

// The page of a browser tab, with what it shows when a load of one of its frames fails: a file
// handed over as a download (an NZB caught from a link) leaves the frame as it was, without
// WebKit's error page in its place. Any other failure shows WebKit's own error page.
class BrowserWebPage : public QWebPage
{
    Q_OBJECT

public:
    explicit BrowserWebPage(QObject *parent = nullptr);

    bool extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output) override;
};

#endif // BROWSERWEBPAGE_H
