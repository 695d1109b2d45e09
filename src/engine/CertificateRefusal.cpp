/*
 * Turns the TLS errors of one handshake into a deduplicated list of reasons, sorted in enum order,
 * each with a detail drawn from the certificate, and builds the user's messages from them. The
 * constructor maps each QSslError through reasonOf, and adds NotTheTrustedOne when a pinned
 * fingerprint differs. isCoveredByTrust judges raw errors before any refusal exists. mayBeTrusted
 * and replacesTrusted judge a finished refusal.
 */
#include "engine/CertificateRefusal.h"

#include "engine/CertificateFingerprint.h"

#include <QSslCertificate>
#include <QStringList>

#include <algorithm>

namespace {

// Names of the certificate shown in a message, each cut to this many characters: they come from
// the server.
const int ShownNameLength = 64;
// At most three names are shown; a fourth is replaced by an ellipsis.
const int ShownNames = 3;

// The reasons a fingerprint the user trusts may stand in for: who signed the certificate and which
// name it carries. Dates, revocation and other failures stay refusals.
bool isCoverable(CertificateRefusal::Reason reason)
{
    using Reason = CertificateRefusal::Reason;
    return reason == Reason::SelfSigned || reason == Reason::UntrustedIssuer || reason == Reason::OtherName;
}

QString cut(const QString &name)
{
    // Example: a 70-character name keeps its first 64 characters followed by U+2026.
    return name.size() > ShownNameLength ? name.left(ShownNameLength) + QChar(0x2026) : name;
}

} // namespace

CertificateRefusal::CertificateRefusal(const QString &host, const QList<QSslError> &errors,
                                       const QSslCertificate &certificate, const QByteArray &trustedSha256)
    : strHost(host),
      baSha256(CertificateFingerprint::of(certificate))
{
    // Details come from the certificate passed in, not from each error's own certificate; dates
    // are given as UTC ISO dates.
    for (const QSslError &error : errors) {
        const Reason reason = reasonOf(error.error());
        switch (reason) {
        case Reason::Expired:
            add(reason, certificate.expiryDate().toUTC().date().toString(Qt::ISODate));
            break;
        case Reason::NotYetValid:
            add(reason, certificate.effectiveDate().toUTC().date().toString(Qt::ISODate));
            break;
        case Reason::OtherName:
            add(reason, namesOf(certificate));
            break;
        case Reason::Unverifiable:
            add(reason, error.errorString());
            break;
        default:
            add(reason);
            break;
        }
    }
    // Without a pinned fingerprint this reason never appears. A null certificate (empty
    // fingerprint) with a pin does differ and adds it.
    if (!trustedSha256.isEmpty() && baSha256 != trustedSha256)
        add(Reason::NotTheTrustedOne);
    // Said in one order, whichever order the check found them in.
    std::sort(reasons.begin(), reasons.end(),
              [](const Found &one, const Found &other) { return one.reason < other.reason; });
}

// Uses the first certificate found in the errors and no pinned fingerprint, so NotTheTrustedOne
// never appears here.
CertificateRefusal::CertificateRefusal(const QString &host, const QList<QSslError> &errors)
    : CertificateRefusal(host, errors, certificateIn(errors), QByteArray())
{
}

QSslCertificate CertificateRefusal::certificateIn(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors) {
        if (!error.certificate().isNull())
            return error.certificate();
    }
    return QSslCertificate();
}

// An empty list counts as covered; one uncoverable error is enough to refuse.
bool CertificateRefusal::isCoveredByTrust(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors) {
        if (!isCoverable(reasonOf(error.error())))
            return false;
    }
    return true;
}

CertificateRefusal::Reason CertificateRefusal::reasonOf(QSslError::SslError error)
{
    switch (error) {
    case QSslError::SelfSignedCertificate:
        return Reason::SelfSigned;
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return Reason::UntrustedIssuer;
    case QSslError::CertificateExpired:
        return Reason::Expired;
    case QSslError::CertificateNotYetValid:
        return Reason::NotYetValid;
    case QSslError::HostNameMismatch:
        return Reason::OtherName;
    case QSslError::CertificateRevoked:
        return Reason::Revoked;
    default:
        // Every unlisted error becomes Unverifiable, carrying the error's own text as detail.
        return Reason::Unverifiable;
    }
}

// The names the certificate is made out for: its alternative names (host names and addresses),
// else its common name.
QString CertificateRefusal::namesOf(const QSslCertificate &certificate)
{
    // DNS names come first, then IP addresses; the common name is used only when neither exists.
    // Duplicates are removed before counting.
    const auto alternatives = certificate.subjectAlternativeNames();
    QStringList names = alternatives.values(QSsl::DnsEntry) + alternatives.values(QSsl::IpAddressEntry);
    if (names.isEmpty())
        names = certificate.subjectInfo(QSslCertificate::CommonName);
    names.removeDuplicates();
    QStringList shown;
    for (const QString &name : qAsConst(names)) {
        // The check runs before each addition, so exactly three names show no ellipsis. Five names
        // show "a, b, c, …".
        if (shown.size() == ShownNames) {
            shown << QString(QChar(0x2026));
            break;
        }
        shown << cut(name);
    }
    return shown.join(QStringLiteral(", "));
}

void CertificateRefusal::add(Reason reason, const QString &detail)
{
    // The first error of a reason keeps its detail. For example, two issuer errors that both map
    // to UntrustedIssuer make one entry.
    for (const Found &found : qAsConst(reasons)) {
        if (found.reason == reason)
            return;
    }
    reasons.append(Found{reason, detail});
}

bool CertificateRefusal::mayBeTrusted() const
{
    if (isNull() || baSha256.isEmpty())
        return false;
    for (const Found &found : reasons) {
        // NotTheTrustedOne is allowed, so a changed certificate may be trusted in place of the
        // pinned one.
        if (!isCoverable(found.reason) && found.reason != Reason::NotTheTrustedOne)
            return false;
    }
    return true;
}

bool CertificateRefusal::replacesTrusted() const
{
    for (const Found &found : reasons) {
        if (found.reason == Reason::NotTheTrustedOne)
            return true;
    }
    return false;
}

QString CertificateRefusal::text(const Found &found) const
{
    switch (found.reason) {
    case Reason::SelfSigned:
        return tr("is self-signed");
    case Reason::UntrustedIssuer:
        return tr("is not signed by an authority this computer trusts");
    case Reason::Expired:
        return tr("has expired (on %1)").arg(found.detail);
    case Reason::NotYetValid:
        return tr("is not valid before %1").arg(found.detail);
    case Reason::OtherName:
        return found.detail.isEmpty() ? tr("is for another name") : tr("is for another name (%1)").arg(found.detail);
    case Reason::Revoked:
        return tr("has been revoked");
    case Reason::NotTheTrustedOne:
        return tr("is not the one trusted for this server");
    case Reason::Unverifiable:
        break;
    }
    // Unverifiable leaves the switch and lands here, carrying its detail.
    return tr("cannot be verified (%1)").arg(found.detail);
}

QString CertificateRefusal::reasonsText() const
{
    QString joined;
    // Example: reasons A, B and C give "A", then "A, B", then "A, B and C"; two give "A and B".
    for (int i = 0; i < reasons.size(); ++i) {
        const QString one = text(reasons.at(i));
        if (i == 0)
            joined = one;
        else if (i == reasons.size() - 1)
            joined = tr("%1 and %2").arg(joined, one);
        else
            joined = tr("%1, %2").arg(joined, one);
    }
    return joined;
}

QString CertificateRefusal::sentence() const
{
    return tr("The certificate of %1 %2.").arg(strHost, reasonsText());
}

QString CertificateRefusal::errorText() const
{
    // Starts with "Error: ", like other connection errors; the sentence form is sentence().
    return tr("Error: the certificate of %1 %2: nothing was sent to the server (no login, no password)")
        .arg(strHost, reasonsText());
}
