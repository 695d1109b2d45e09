#ifndef TESTCERTIFICATES_H
#define TESTCERTIFICATES_H

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

// TLS certificates for tests, made with the openssl program while the test runs: an authority of
// the test's own, and server certificates of each kind a client must tell apart. None is trusted
// by the system: a test trusts the authority for its own process (TrustedAuthority), or one
// certificate by its fingerprint.
class TestCertificates
{
public:
    enum class Kind {
        SignedByAuthority,  // by this authority, for 127.0.0.1 and localhost, valid now
        SelfSigned,         // for 127.0.0.1 and localhost, valid now
        Expired,            // by this authority, for 127.0.0.1 and localhost, valid in January 2020
        OtherName           // by this authority, for news.other.example alone, valid now
    };

    // A server's certificate and its private key (RSA), both PEM.
    struct Identity {
        QByteArray certificatePem;
        QByteArray keyPem;

        bool isNull() const { return certificatePem.isEmpty(); }
        QSslCertificate certificate() const;
        QByteArray sha256() const;
    };

    // Lets every TLS socket this process makes from now on trust `authority` beside the system's
    // authorities (through the default configuration, which a new socket takes), until the object
    // goes.
    class TrustedAuthority
    {
    public:
        explicit TrustedAuthority(const QSslCertificate &authority);
        ~TrustedAuthority();
        TrustedAuthority(const TrustedAuthority &) = delete;
        TrustedAuthority &operator=(const TrustedAuthority &) = delete;

    private:
        QSslConfiguration previous;
    };

    // Makes the authority; false with errorString() when openssl fails.
    bool make();
    QString errorString() const { return lastError; }
    QSslCertificate authority() const { return authorityCertificate; }
    // A new certificate, with a key of its own, of that kind; null (and errorString()) on failure.
    Identity issue(Kind kind);
    // The authority, then one new certificate of each kind, in order; empty (and errorString())
    // when any could not be made.
    QList<Identity> makeWith(const QList<Kind> &kinds);

    // A self-signed certificate without an authority around it (what the test servers take when
    // given none); null with `error` set on failure.
    static Identity selfSigned(QString &error);
    // The error of a connection to `host` that refused the certificate for `reasons` ("is
    // self-signed", as the refusal tells them).
    static QString refusalError(const QString &reasons, const QString &host = QStringLiteral("127.0.0.1"));
    // The SHA-256 fingerprint of the (first) certificate of a PEM file; empty when there is none.
    static QByteArray sha256OfFile(const QString &pemPath);

private:
    QString path(const QString &name) const;
    bool run(const QStringList &arguments);
    bool signRequest(const QString &name, const QString &alternativeNames, bool expired);
    Identity readIdentity(const QString &name);

    QTemporaryDir folder;
    QSslCertificate authorityCertificate;
    int issued = 0;
    QString lastError;
};

#endif // TESTCERTIFICATES_H
