#ifndef CERTIFICATEERRORTEXT_H
#define CERTIFICATEERRORTEXT_H

#include <QCoreApplication>
#include <QList>
#include <QSslError>
#include <QString>

class QSslCertificate;

// Why a server's certificate cannot be trusted, in the user's language: "The certificate of
// host cannot be trusted: it is self-signed; it is for another name (localhost)." The program's
// own words for what a user meets (self-signed, an authority this computer does not trust,
// expired, not valid yet, for another name, revoked), the TLS library's text for the rare
// others; each reason once, in a fixed order.
class CertificateErrorText
{
    Q_DECLARE_TR_FUNCTIONS(CertificateErrorText)

public:
    static QString of(const QString &host, const QList<QSslError> &errors);
    // The certificate's SHA-256 fingerprint, as pairs of hexadecimal digits between colons.
    static QString fingerprint(const QSslCertificate &certificate);

private:
    // The kinds of reason, in the order they are given.
    enum class Kind { SelfSigned, UntrustedAuthority, Revoked, Expired, NotYetValid, OtherName, Other };

    CertificateErrorText() = delete;
    static Kind kindOf(QSslError::SslError error);
    static QString reason(const QSslError &error);
    static QString namesOf(const QSslCertificate &certificate);
};

#endif // CERTIFICATEERRORTEXT_H
