/*
 * Builds the sentence shown for a refused certificate. of() sorts the errors by kind and turns
 * each into words through reason(), which maps it with kindOf() and reads a date or the names from
 * that error's own certificate. Each distinct text is kept once. fingerprint() stands apart and
 * only formats the certificate's digest.
 */
#include "web/CertificateErrorText.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QMap>
#include <QSslCertificate>
#include <QStringList>

#include <algorithm>

QString CertificateErrorText::of(const QString &host, const QList<QSslError> &errors)
{
    QList<QSslError> ordered = errors;
    // The sort is stable, so errors of one kind keep their given order; [HostNameMismatch,
    // SelfSignedCertificate] gives "it is self-signed" first, then "it is for another name".
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QSslError &a, const QSslError &b) { return kindOf(a.error()) < kindOf(b.error()); });
    QStringList reasons;
    for (const QSslError &error : qAsConst(ordered)) {
        const QString text = reason(error);
        // Duplicates are found by their words, not by error: CertificateUntrusted and
        // UnableToGetIssuerCertificate read as the untrusted authority once, while two expired
        // certificates with different dates give two reasons.
        if (!reasons.contains(text))
            reasons.append(text);
    }
    return tr("The certificate of %1 cannot be trusted: %2.").arg(host, reasons.join(QStringLiteral("; ")));
}

QString CertificateErrorText::fingerprint(const QSslCertificate &certificate)
{
    // toHex(':') puts a colon between every byte, so the 32 bytes of SHA-256 give 32 upper-case
    // pairs, 95 characters in all.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

CertificateErrorText::Kind CertificateErrorText::kindOf(QSslError::SslError error)
{
    switch (error) {
    case QSslError::SelfSignedCertificate:
        return Kind::SelfSigned;
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return Kind::UntrustedAuthority;
    case QSslError::CertificateRevoked:
        return Kind::Revoked;
    case QSslError::CertificateExpired:
        return Kind::Expired;
    case QSslError::CertificateNotYetValid:
        return Kind::NotYetValid;
    case QSslError::HostNameMismatch:
        return Kind::OtherName;
    // Any error not listed falls to Other, which reason() answers with the library's own text.
    default:
        return Kind::Other;
    }
}

QString CertificateErrorText::reason(const QSslError &error)
{
    const QSslCertificate certificate = error.certificate();
    switch (kindOf(error.error())) {
    case Kind::SelfSigned:
        return tr("it is self-signed");
    case Kind::UntrustedAuthority:
        return tr("it is not signed by an authority this computer trusts");
    case Kind::Revoked:
        return tr("it has been revoked");
    case Kind::Expired:
        // Only the date is shown, in the user's short locale format; the time of day is dropped.
        return tr("it expired on %1").arg(QLocale().toString(certificate.expiryDate().date(), QLocale::ShortFormat));
    case Kind::NotYetValid:
        return tr("it is not valid before %1")
            .arg(QLocale().toString(certificate.effectiveDate().date(), QLocale::ShortFormat));
    case Kind::OtherName:
        return tr("it is for another name (%1)").arg(namesOf(certificate));
    case Kind::Other:
        break;
    }
    return error.errorString();
}

// The names a certificate is for: its alternative names (host names and addresses), else its
// common name.
QString CertificateErrorText::namesOf(const QSslCertificate &certificate)
{
    QStringList names;
    // The map is ordered by entry type, so names come grouped by type, and a value listed under
    // two types is kept once.
    const QMultiMap<QSsl::AlternativeNameEntryType, QString> alternatives = certificate.subjectAlternativeNames();
    for (auto it = alternatives.cbegin(); it != alternatives.cend(); ++it) {
        if (!names.contains(it.value()))
            names.append(it.value());
    }
    if (names.isEmpty())
        names = certificate.subjectInfo(QSslCertificate::CommonName);
    return names.join(QStringLiteral(", "));
}
