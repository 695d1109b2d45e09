#ifndef CERTIFICATETRUSTQUESTION_H
#define CERTIFICATETRUSTQUESTION_H

#include <QCoreApplication>

class CertificateRefusal;
class QWidget;

// The box of a connection test that ended on the server's TLS certificate (the server editor's
// and the wizard's): it says why the certificate was refused and shows its SHA-256 fingerprint,
// and, when the user may trust it (CertificateRefusal::mayBeTrusted), asks whether to trust that
// one certificate for this server. Not trusting it is the default answer.
class CertificateTrustQuestion
{
    Q_DECLARE_TR_FUNCTIONS(CertificateTrustQuestion)

public:
    // True when the user chose to trust the certificate.
    static bool ask(QWidget *dialog, const CertificateRefusal &refusal);
    // The fingerprint in the four lines the boxes and the editor show it in.
    static QString fingerprintLines(const QByteArray &sha256);

private:
    CertificateTrustQuestion() = delete;
};

#endif // CERTIFICATETRUSTQUESTION_H
