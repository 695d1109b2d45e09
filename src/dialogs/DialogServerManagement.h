#ifndef DIALOGSERVERMANAGEMENT_H
#define DIALOGSERVERMANAGEMENT_H

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class NntpServer;
class QCloseEvent;
class QKeyEvent;
class QLineEdit;
class ThreadTestConnection;

namespace Ui {
class DialogServerManagement;
}

// Creates or edits one news server: the caller fills the fields through the setters, runs the
// dialog with exec() and, once it is accepted, copies the fields of `server` and reads
// isCounterReset(). The dialog only builds and checks the record; it stores nothing. A live
// connection test runs in a ThreadTestConnection while the dialog stays responsive.
class DialogServerManagement : public QDialog
{
    Q_OBJECT

public:
    explicit DialogServerManagement(QWidget *parent = nullptr);
    ~DialogServerManagement() override;

    void setTitle(const QString &title);
    void setServerName(const QString &name);
    void setServerNickname(const QString &nickname);
    void setServerPort(uint port);
    void setNbConnections(uint count);
    // Puts the flag's default port in place of the other flag's, or into an empty port field; a
    // port of the server's own stays.
    void setSecuredConnection(bool ssl);
    void setAuthentication(const QString &login, const QString &password);
    // The nicknames of the other configured servers: a nickname filled in from the address is
    // none of them.
    void setNicknamesTaken(const QStringList &nicknames) { listNicknamesTaken = nicknames; }
    void setCounter(quint64 bytes, const QDateTime &since);
    // The fingerprint of the certificate the server's record trusts (empty: none). A connection
    // test whose certificate the user chooses to trust sets it too; `server` keeps it.
    void setTrustedCertificate(const QByteArray &sha256);
    QByteArray trustedCertificate() const { return baTrustedCertificate; }

    bool isCounterReset() const { return counterReset; }

    // Time allowed to each step of a connection test; 0 (the default) keeps the connection's
    // own 30 seconds. Tests shorten it.
    void setConnectionTestTimeout(int milliseconds) { testTimeoutMs = milliseconds; }

    // The record built from the fields; a child of the dialog, valid after an accepted exec().
    NntpServer *server;

public slots:
    void lineEditPortFinished();
    void lineEditServerNameFinished();
    void slotDialogOk();
    void slotAuthenticationCheckChanged(int state);
    void slotSslCheckChanged(int state);
    void slotTestConnection();
    void slotInterruptTestConnection();
    void slotEndTestConnection(bool ok, QString error);
    void slotResetCounter();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void slotConnectionFieldChanged();
    void slotForgetTrustedCertificate();
    void slotServerPlaceChanged();

private:
    void showTrustedCertificate(const QByteArray &sha256);
    void showTrustNotCarried(const QString &place);
    void growToShowEveryField();
    QString serverPlace() const;
    void createServerFromFields();
    bool checkServerFields();
    static QString formatSize(double kib);

    void deleteServer();
    bool refuse(const QString &message, QLineEdit *field);
    void showTestRunning();
    void showTestIdle();
    void forgetTestThread();
    bool isTesting() const;
    QString restingTestText() const;

    Ui::DialogServerManagement *ui;
    // The thread of the latest test; not owned (it deletes itself when its run ends).
    QPointer<ThreadTestConnection> testThread;
    QByteArray baTrustedCertificate;
    // The address and port the trusted certificate was trusted at (serverPlace()).
    QString strTrustedPlace;
    // A trust the fields moved away from (to another address or port), kept with its place: it
    // comes back when the fields come back there (SSL unticked and ticked again).
    QByteArray baTrustNotCarried;
    QString strTrustNotCarriedPlace;
    QStringList listNicknamesTaken;
    bool counterReset;
    bool fieldsChangedDuringTest;
    int testTimeoutMs;
};

#endif // DIALOGSERVERMANAGEMENT_H
