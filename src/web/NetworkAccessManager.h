#ifndef NETWORKACCESSMANAGER_H
#define NETWORKACCESSMANAGER_H

#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSslError>
#include <QString>

#include <functional>

class QAuthenticator;
class QDialog;
class QNetworkReply;
class QWebFrame;
class QWidget;

// The program's network access for every web request (browser, version check, search): the
// proxy chosen in the settings among the system's proxies with its log-in, the site log-in
// asked of the user, a transfer time-out from the socket time-out setting, and, for the one
// manager that asks for it, a disk cache. Every answer has a bounded read buffer, and an answer
// that a page of the browser reads is fed to it in steps and stopped, alone, past the largest
// size of a page.
// A server whose certificate fails (self-signed, expired, for another name...) gets no request:
// the reply ends with SslHandshakeFailedError and certificateRefusal() says why. Only where
// the user has gone on to that host past those very errors (the same certificate), for the
// life of the manager, does a request go on: the browser's page that was refused offers it.
class NetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    // Only one manager at a time may use the disk cache folder (Qt does not share one between
    // managers); the browser's asks for it, the others go without.
    enum DiskCacheUse { NoDiskCache, WithDiskCache };

    // Runs a modal dialog (the site log-in, the proxy message) and returns its result.
    using DialogRunner = std::function<int(QDialog &)>;
    // Asks the system which proxies it would use for a query.
    using ProxyQuery = std::function<QList<QNetworkProxy>(const QNetworkProxyQuery &)>;

    explicit NetworkAccessManager(QObject *parent = nullptr, DiskCacheUse diskCache = NoDiskCache);
    ~NetworkAccessManager() override;

    bool hasDiskCache() const { return ownsDiskCacheFolder; }
    static QString diskCacheFolder();

    // Why the certificate of the reply's server was refused, in the user's language; empty
    // when it was not (any reply).
    static QString certificateRefusal(const QNetworkReply *reply);
    // The errors for which the certificate of the server of `url` was refused when `frame`
    // asked for its document there (each error names the certificate); empty when it was not.
    static QList<QSslError> refusedCertificateErrors(const QWebFrame *frame, const QUrl &url);
    // From now on requests to `host` go on past these errors (each naming its certificate):
    // the user went on to that site. Nothing is stored.
    void goOnPastCertificateErrors(const QString &host, const QList<QSslError> &errors);

    // Replace how dialogs are run and how the system is asked for proxies (tests); an empty
    // function restores the default (exec(), and Qt's system proxy query).
    static void setDialogRunner(const DialogRunner &runner);
    static void setSystemProxyQuery(const ProxyQuery &query);

signals:
    // The answer for the document of a page, or of one of its frames, grew past the largest
    // size of a page and is aborted right after this signal; the request's originating object
    // is that frame. (The parts of a page, its pictures, style sheets, scripts and their
    // requests, are stopped at that size too, alone and without a word: the page stays.)
    void pageAnswerStopped(QNetworkReply *reply);

public slots:
    void loadSettings();

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private slots:
    void authenticationRequired(QNetworkReply *reply, QAuthenticator *auth);
    void proxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *auth);
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &errors);

private:
    static bool asksForItsDocument(QWebFrame *frame, const QNetworkRequest &request);
    QNetworkRequest outsideTheCacheWhereGoneOnTo(const QNetworkRequest &request) const;
    bool userWentOnPast(const QString &host, const QList<QSslError> &errors) const;
    static void followRedirect(QWebFrame *frame, QNetworkReply *reply);
    void installDiskCache();
    void showProxyNotFound(const QString &name);
    QWidget *dialogParent() const;
    static int runDialog(QDialog &dialog);

    bool ownsDiskCacheFolder = false;
    // By host (lower case): the certificate errors the user went on past.
    QHash<QString, QList<QSslError>> errorsGoneOnPast;
};

#endif // NETWORKACCESSMANAGER_H
