#ifndef TESTCERTIFICATEAUTHORITY_H
#define TESTCERTIFICATEAUTHORITY_H

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A certificate authority made at test time (the `openssl` program), which signs server
// certificates for a name: an IP address ("127.0.0.1") or a host name. A test trusts it in its
// own process while a Trust lives (Qt's default CA list then holds it); a program the test
// starts can be told of it through SSL_CERT_FILE=certificatePath().
class TestCertificateAuthority
{
public:
    // A server certificate and its key, as PEM files.
    struct Issued {
        QString certificatePath;
        QString keyPath;
    };

    // While it lives, the authority is the only one this process's TLS connections trust (the
    // default configuration holds it); the configuration before it is restored after.
    class Trust
    {
    public:
        explicit Trust(const TestCertificateAuthority &authority);
        ~Trust();
        Trust(const Trust &) = delete;
        Trust &operator=(const Trust &) = delete;

    private:
        QSslConfiguration before;
    };

    // Makes the authority's key and certificate; false with errorString() when impossible.
    bool create();
    QString errorString() const { return lastError; }
    QString certificatePath() const;
    QSslCertificate certificate() const;

    // A certificate for `name`, signed by the authority; false with errorString().
    bool issue(const QString &name, Issued &issued);
    // create(), then issue() for `name`: an authority with the one certificate a test serves.
    bool createWithCertificateFor(const QString &name, Issued &issued);

private:
    bool runOpenssl(const QStringList &arguments);
    QString keyPath() const;

    std::unique_ptr<QTemporaryDir> folder;
    int issuedCount = 0;
    QString lastError;
};

#endif // TESTCERTIFICATEAUTHORITY_H
