/*
 * Computes the SHA-256 fingerprint of a certificate, formats it as colon-separated uppercase
 * pairs, and parses such a text back. For a 32-byte digest, fromText(text(x)) gives x back only
 * when text() is called without line breaks, because fromText's patterns do not allow the ":\n"
 * breaks inside the text.
 */
#include "engine/CertificateFingerprint.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QStringList>

QByteArray CertificateFingerprint::of(const QSslCertificate &certificate)
{
    // A null certificate yields an empty fingerprint, which CertificateRefusal::mayBeTrusted
    // treats as untrustable.
    if (certificate.isNull())
        return QByteArray();
    return certificate.digest(QCryptographicHash::Sha256);
}

QString CertificateFingerprint::text(const QByteArray &sha256, int pairsPerLine)
{
    QStringList lines;
    QStringList pairs;
    // Each byte becomes two uppercase hex digits. With pairsPerLine 16, the 32 bytes give two
    // lines of 16 pairs, joined by ":\n" so the first line ends with a colon.
    for (int i = 0; i < sha256.size(); ++i) {
        pairs << QString::fromLatin1(sha256.mid(i, 1).toHex().toUpper());
        if (pairsPerLine > 0 && pairs.size() == pairsPerLine) {
            lines << pairs.join(QLatin1Char(':'));
            pairs.clear();
        }
    }
    if (!pairs.isEmpty())
        lines << pairs.join(QLatin1Char(':'));
    return lines.join(QStringLiteral(":\n"));
}

QByteArray CertificateFingerprint::fromText(const QString &text)
{
    static const QRegularExpression colonPairs(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){31}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    const QString trimmed = text.trimmed();
    // The text must be wholly one form or the other, so a text with only some colons is rejected;
    // either accepted form decodes to exactly 32 bytes.
    if (!colonPairs.match(trimmed).hasMatch() && !digits.match(trimmed).hasMatch())
        return QByteArray();
    return QByteArray::fromHex(trimmed.toLatin1());
}
