#ifndef CERTIFICATEREFUSAL_H
#define CERTIFICATEREFUSAL_H

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QSslError>
#include <QString>

class QSslCertificate;

// Why the TLS certificate a news server (or a web site) presented was not accepted, for the
// user: the server's
// certificate is checked against the system's trusted authorities and the server's name, and a
// connection that fails the check is closed before anything is sent over it. A user may trust
// one certificate for one server by its fingerprint (the server's record keeps it): that covers
// a certificate no trusted authority signed (self-signed) and one made out for another name
// (own servers are often reached by an address or a name their certificate does not carry),
// since the fingerprint stands for that very certificate and its key. Never a certificate out of
// its validity dates, revoked, or otherwise broken: the user cannot trust those.
class CertificateRefusal
{
    Q_DECLARE_TR_FUNCTIONS(CertificateRefusal)

public:
    // In the order they are told.
    enum class Reason {
        SelfSigned,
        UntrustedIssuer,
        Expired,
        NotYetValid,
        OtherName,
        Revoked,
        NotTheTrustedOne,  // the server's record trusts another certificate's fingerprint
        Unverifiable       // any other fault the check found (`detail` gives the TLS library's text)
    };

    // Nothing refused.
    CertificateRefusal() = default;
    // The check of `certificate`, presented by `host`, found `errors`; `trustedSha256` is the
    // fingerprint the server's record trusts (empty when none).
    CertificateRefusal(const QString &host, const QList<QSslError> &errors, const QSslCertificate &certificate,
                       const QByteArray &trustedSha256);
    // The check of the certificate the errors carry (the first that carries one), presented by
    // `host`, with no fingerprint trusted for it: a web site's.
    CertificateRefusal(const QString &host, const QList<QSslError> &errors);

    // Whether a fingerprint trusted for the server lets a certificate in despite these errors.
    static bool isCoveredByTrust(const QList<QSslError> &errors);

    bool isNull() const { return reasons.isEmpty(); }
    QString host() const { return strHost; }
    // The refused certificate's fingerprint; empty when the server presented none.
    QByteArray sha256() const { return baSha256; }
    // The user may trust this certificate for the server (by its fingerprint).
    bool mayBeTrusted() const;
    // The server's record trusted another certificate: this one has replaced it.
    bool replacesTrusted() const;

    // "is self-signed and is made out for another name (news.other.example)".
    QString reasonsText() const;
    // "The certificate of news.example is self-signed."
    QString sentence() const;
    // The connection's error, for its row and the log: which server, why, and that nothing was
    // sent over the connection.
    QString errorText() const;

private:
    struct Found {
        Reason reason;
        QString detail;
    };

    void add(Reason reason, const QString &detail = QString());
    static Reason reasonOf(QSslError::SslError error);
    static QString namesOf(const QSslCertificate &certificate);
    static QSslCertificate certificateIn(const QList<QSslError> &errors);
    QString text(const Found &found) const;

    QString strHost;
    QByteArray baSha256;
    QList<Found> reasons;
};

#endif // CERTIFICATEREFUSAL_H
