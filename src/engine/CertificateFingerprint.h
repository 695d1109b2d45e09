#ifndef CERTIFICATEFINGERPRINT_H
#define CERTIFICATEFINGERPRINT_H

#include <QByteArray>
#include <QString>

class QSslCertificate;

// The SHA-256 fingerprint by which a user trusts one TLS certificate: the digest of the
// certificate's DER form, shown as 32 pairs of hexadecimal digits separated by colons (as
// browsers and `openssl x509 -fingerprint -sha256` show it).
class CertificateFingerprint
{
public:
    static QByteArray of(const QSslCertificate &certificate);
    // "AB:CD:…" (95 characters); `pairsPerLine` above 0 breaks it into lines of that many pairs.
    static QString text(const QByteArray &sha256, int pairsPerLine = 0);
    // The fingerprint a text gives: 64 hexadecimal digits, in either case, pairs separated by
    // colons or not, blanks around; empty when the text is anything else.
    static QByteArray fromText(const QString &text);

private:
    CertificateFingerprint() = delete;
};

#endif // CERTIFICATEFINGERPRINT_H
