#include "dialogs/CertificateTrustQuestion.h"

#include "engine/CertificateFingerprint.h"
#include "engine/CertificateRefusal.h"
#include "widgets/AppVersion.h"
#include "widgets/FrontMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Short lines, which no box breaks further.
const int FingerprintPairsPerLine = 8;

} // namespace

QString CertificateTrustQuestion::fingerprintLines(const QByteArray &sha256)
{
    return CertificateFingerprint::text(sha256, FingerprintPairsPerLine);
}

bool CertificateTrustQuestion::ask(QWidget *dialog, const CertificateRefusal &refusal)
{
    QMessageBox box(dialog);
    box.setWindowTitle(AppVersion::displayName());
    // The certificate's names come from the server: shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(refusal.sentence());
    const QString fingerprint = fingerprintLines(refusal.sha256());
    const QString paragraph = QStringLiteral("\n\n");
    if (!refusal.mayBeTrusted()) {
        box.setIcon(QMessageBox::Critical);
        QString informative = tr("Nothing was sent to the server. This certificate cannot be trusted: the server's "
                                 "certificate must be put right.");
        if (!fingerprint.isEmpty())
            informative += paragraph + tr("Its SHA-256 fingerprint:") + QLatin1Char('\n') + fingerprint;
        box.setInformativeText(informative);
        box.setStandardButtons(QMessageBox::Ok);
        FrontMessageBox::exec(box);
        return false;
    }

    box.setIcon(QMessageBox::Warning);
    QString informative;
    if (refusal.replacesTrusted())
        informative = tr("This is not the certificate trusted for this server: its owner may have replaced it, or "
                         "someone between you and the server may be showing their own. Trust it only if you know why "
                         "it changed.")
                      + paragraph;
    informative += tr("Nothing was sent to the server. If it is your own server, or your provider gave you this "
                      "fingerprint, compare it with the certificate's SHA-256 fingerprint:")
                   + paragraph + fingerprint + paragraph
                   + tr("A certificate you trust is kept with this server; any other certificate is refused again.");
    box.setInformativeText(informative);
    QPushButton *trust = box.addButton(tr("Trust this certificate"), QMessageBox::AcceptRole);
    QPushButton *refuse = box.addButton(tr("Do not trust it"), QMessageBox::RejectRole);
    box.setDefaultButton(refuse);
    box.setEscapeButton(refuse);
    FrontMessageBox::exec(box);
    return box.clickedButton() == trust;
}
