#ifndef DIALOGWIZARD_H
#define DIALOGWIZARD_H

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>

class NntpServer;
class ThreadTestConnection;

namespace Ui {
class DialogWizard;
}

// The three-page assistant in which a user without a news server describes the first one:
// address, credentials, SSL and number of connections. It only collects and checks the values;
// Finished accepts it, and whoever listens to accepted() reads the getters (or fillServer). The
// end page tests the connection, as the server editor does, and lets the user trust the server's
// certificate when only its certificate stands in the way. The same wizard can be shown again
// after reset().
class DialogWizard : public QDialog
{
    Q_OBJECT

public:
    explicit DialogWizard(QWidget *parent = nullptr);
    ~DialogWizard() override;

    void reset();

    // The address without a port typed after it ("news.example.net:563").
    QString getServerName() const;
    // The port typed after the address, 0 when none was (the usual port then applies).
    int getServerPort() const;
    bool isServerSsl() const;
    bool isAuthenticationNeeded() const;
    QString getLogin() const;
    QString getPassword() const;
    uint getNbConnections() const;
    // The fingerprint of the certificate the user chose to trust in a connection test; empty when
    // none.
    QByteArray getTrustedCertificate() const { return baTrustedCertificate; }
    // The server the wizard describes, as it is added: its address is also its nickname, the
    // usual port of its kind applies when none was typed.
    void fillServer(NntpServer &server) const;

    // Time allowed to each step of a connection test; 0 (the default) keeps the connection's
    // own 30 seconds. Tests shorten it.
    void setConnectionTestTimeout(int milliseconds) { testTimeoutMs = milliseconds; }

public slots:
    void slotNextButton();
    void slotBackButton();
    void slotTestConnection();

private slots:
    void slotEndTestConnection(bool ok, QString error);
    void slotServerChanged();
    void slotCredentialsChanged();
    void forgetTest();

private:
    enum Page { ServerPage = 0, CredentialsPage = 1, EndPage = 2 };
    // What the connection test found for the fields as they are.
    enum TestOutcome { NotTested, Passed, Failed };

    void refuse(const QString &message);
    void showEndPage();
    bool isTesting() const { return !testThread.isNull(); }
    void showTesting(bool testing);
    void showTestOutcome(TestOutcome outcome);

    Ui::DialogWizard *ui;
    QByteArray baTrustedCertificate;
    // The thread of the running test; not owned (it deletes itself when its run ends).
    QPointer<ThreadTestConnection> testThread;
    int testTimeoutMs = 0;
    TestOutcome testOutcome = NotTested;
    // The end page's texts as the form gives them, for a server whose test passed.
    QString strCongratulation;
    QString strServerConfigured;
};

#endif // DIALOGWIZARD_H
