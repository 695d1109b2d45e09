/*
 * Fills a check list with one row per borrowed server, for an import or an export, and hands back
 * the servers of the checked rows. init must run first: it stores the servers and the mode, and
 * sizes the per-row vectors trustsKept and alreadyPresent to the server count, so row i,
 * servers[i] and index i of each vector always match. Selecting a row fills the detail fields and
 * sets the keep-trust box from that row's stored choice. Toggling the box writes the choice back
 * only while the box is enabled. In an import, checkedServers changes the borrowed servers
 * themselves by dropping any trust the user did not keep.
 */
#include "dialogs/DialogImportExportServers.h"

#include "ui_DialogImportExportServers.h"

#include "dialogs/CertificateTrustQuestion.h"
#include "model/NntpServer.h"
#include "widgets/WindowTextFit.h"

#include <QCheckBox>
#include <QIcon>
#include <QListWidgetItem>
#include <QStringList>

DialogImportExportServers::DialogImportExportServers(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DialogImportExportServers)
{
    ui->setupUi(this);
    WindowTextFit::install(this);
    connect(ui->listWidgetServers, &QListWidget::itemSelectionChanged, this,
            &DialogImportExportServers::itemSelectionChanged);
    connect(ui->checkBoxKeepTrust, &QCheckBox::toggled, this, &DialogImportExportServers::keepTrustToggled);
}

DialogImportExportServers::~DialogImportExportServers()
{
    delete ui;
}

void DialogImportExportServers::init(const QList<NntpServer *> &serverList, bool import,
                                     const QList<NntpServer *> &present)
{
    servers = serverList;
    bImport = import;
    // Both vectors start all false, so in an import no row keeps its trust until the user ticks
    // the box for it.
    trustsKept = QVector<bool>(servers.size(), false);
    alreadyPresent = QVector<bool>(servers.size(), false);
    if (import) {
        setWindowTitle(tr("Import Servers"));
        ui->labelSelectServers->setText(tr("Select Servers to import"));
    } else {
        setWindowTitle(tr("Export Servers"));
        ui->labelSelectServers->setText(tr("Select Servers to export"));
    }
    ui->listWidgetServers->clear();
    const QIcon icon(QStringLiteral(":/images/server.png"));
    const QIcon trusting(QStringLiteral(":/images/lock.png"));
    // Row i stands for servers[i]: several servers may share an id or a nickname.
    for (int row = 0; row < servers.size(); ++row) {
        const NntpServer *server = servers.at(row);
        const QByteArray &sha256 = server->baTrustedCertificateSha256;
        auto *item = new QListWidgetItem(sha256.isEmpty() ? icon : trusting, server->strNickname, ui->listWidgetServers);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only an import compares against present; in an export every row starts checked and shows
        // no warning.
        alreadyPresent[row] = import && isAmong(*server, present);
        item->setCheckState(alreadyPresent.at(row) ? Qt::Unchecked : Qt::Checked);
        QStringList tips;
        if (alreadyPresent.at(row))
            tips << alreadyPresentText();
        if (!sha256.isEmpty())
            tips << tr("Trusts the certificate of this SHA-256 fingerprint:\n%1")
                        .arg(CertificateTrustQuestion::fingerprintLines(sha256));
        item->setToolTip(tips.join(QStringLiteral("\n\n")));
    }
    ui->labelTrustedCertificateValue->clear();
    ui->labelAlreadyPresent->setText(alreadyPresentText());
    ui->labelAlreadyPresent->setVisible(false);
    ui->checkBoxKeepTrust->setVisible(import);
    ui->checkBoxKeepTrust->setEnabled(false);
}

QList<NntpServer *> DialogImportExportServers::checkedServers() const
{
    QList<NntpServer *> checked;
    // Both counts bound the loop, so it never indexes servers past its end, even if the widget
    // held more rows.
    for (int row = 0; row < ui->listWidgetServers->count() && row < servers.size(); ++row) {
        if (ui->listWidgetServers->item(row)->checkState() != Qt::Checked)
            continue;
        // The server is the caller's own object: clearing its fingerprint below shows on that
        // object, and a second call finds it already cleared.
        NntpServer *server = servers.at(row);
        // A trust comes only from the user: a file may come from anyone.
        if (bImport && !trustsKept.value(row))
            server->baTrustedCertificateSha256.clear();
        checked << server;
    }
    return checked;
}

// The same server as one configured: the same nickname and the same address (host names know no
// letter case), whatever its other settings.
bool DialogImportExportServers::isAmong(const NntpServer &server, const QList<NntpServer *> &present)
{
    for (const NntpServer *configured : present) {
        // Nicknames are compared with letter case after trimming: " Main " matches "Main", but
        // "main" does not.
        if (configured->strNickname.trimmed() == server.strNickname.trimmed()
            && configured->strHost.trimmed().compare(server.strHost.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString DialogImportExportServers::alreadyPresentText() const
{
    return tr("A server of this nickname and address is in the list of servers already: importing it adds a "
              "second one.");
}

void DialogImportExportServers::keepTrustToggled(bool bKept)
{
    const int row = ui->listWidgetServers->currentRow();
    // A row of -1, when there is no current row, is ignored. The enabled check makes the box's own
    // setChecked in itemSelectionChanged, done while disabled, leave the stored choice alone.
    if (row >= 0 && row < trustsKept.size() && ui->checkBoxKeepTrust->isEnabled())
        trustsKept[row] = bKept;
}

void DialogImportExportServers::itemSelectionChanged()
{
    const int row = ui->listWidgetServers->currentRow();
    // With no current row the detail fields keep what they showed last.
    if (row < 0 || row >= servers.size())
        return;
    const NntpServer *server = servers.at(row);
    ui->lineEditServerAddress->setText(server->strHost);
    ui->lineEditServerPort->setText(QString::number(server->iPort));
    ui->lineEditServerNbConnections->setText(QString::number(server->iConnectionCount));
    ui->lineEditServerLogin->setText(server->strLogin);
    const QByteArray &sha256 = server->baTrustedCertificateSha256;
    ui->labelTrustedCertificateValue->setText(
        sha256.isEmpty() ? tr("none") : CertificateTrustQuestion::fingerprintLines(sha256));
    // Disabled first, so that setting the box shows the row's choice without changing it.
    ui->checkBoxKeepTrust->setEnabled(false);
    ui->checkBoxKeepTrust->setChecked(trustsKept.value(row));
    // The box can be ticked only in an import and only for a server that trusts a certificate; for
    // any other row its choice stays false.
    ui->checkBoxKeepTrust->setEnabled(bImport && !sha256.isEmpty());
    // value() gives false for a row outside the vector.
    ui->labelAlreadyPresent->setVisible(alreadyPresent.value(row));
}
