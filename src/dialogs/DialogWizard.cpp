/*
 * A three-page wizard describing one news server: a server page, a credentials page shown only
 * when authentication is ticked, and an end page. Next checks each page before moving on and Back
 * goes back; neither loses what was typed. The end page runs a connection test on its own
 * ThreadTestConnection, tracked through testThread, and remembers its result in testOutcome.
 * Editing a field sets the result back to not tested, and editing the address or SSL also drops
 * the trusted certificate. Once accepted, callers read the getters or fillServer.
 */
#include "dialogs/DialogWizard.h"

#include "ui_DialogWizard.h"

#include "dialogs/CertificateTrustQuestion.h"
#include "dialogs/ServerFieldRules.h"
#include "dialogs/ThreadTestConnection.h"
#include "model/NntpServer.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WindowTextFit.h"


namespace {

// The combo box gets one entry per count from 1 to this bound, so index 0 stands for one
// connection.
const int MaximumConnections = ServerFieldRules::MaxConnections;

} // namespace

DialogWizard::DialogWizard(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DialogWizard)
{
    ui->setupUi(this);
    WindowTextFit::install(this);
    // Kept because showTestOutcome overwrites both labels for an untested or failed server, and
    // only puts these texts back when a test passes.
    strCongratulation = ui->labelCongratulations->text();
    strServerConfigured = ui->labelServerConfigured->text();
    ui->stackedWidgetWizard->setCurrentIndex(ServerPage);
    ui->lineEditServerName->setFocus(Qt::OtherFocusReason);
    // The address also becomes the server's nickname: it keeps to the nickname's bound, so that
    // the server always fits in its record.
    ui->lineEditServerName->setMaxLength(ServerFieldRules::MaxNicknameLength);
    ui->lineEditLogin->setMaxLength(ServerFieldRules::MaxLoginLength);
    ui->lineEditPassword->setMaxLength(ServerFieldRules::MaxPasswordLength);
    // The entries are the texts "1" to "100"; getNbConnections parses the chosen text back into a
    // number.
    for (int count = 1; count <= MaximumConnections; ++count)
        ui->comboBoxNbConnections->addItem(QString::number(count));
    ui->comboBoxNbConnections->setCurrentIndex(0);

    connect(ui->pushButtonTestConnection, &QPushButton::clicked, this, &DialogWizard::slotTestConnection);
    // A test speaks of the fields as they were then, and a certificate trusted in it of that
    // server.
    connect(ui->lineEditServerName, &QLineEdit::textChanged, this, &DialogWizard::slotServerChanged);
    // SSL changes the default port and the connection, so it counts as a change of server.
    connect(ui->checkBoxServerSsl, &QCheckBox::toggled, this, &DialogWizard::slotServerChanged);
    for (QLineEdit *field : {ui->lineEditLogin, ui->lineEditPassword})
        connect(field, &QLineEdit::textChanged, this, &DialogWizard::slotCredentialsChanged);
    // Credentials only make an earlier result stale; the trusted certificate still belongs to the
    // same server.
    connect(ui->checkBoxNeedUserNamePwd, &QCheckBox::toggled, this, &DialogWizard::slotCredentialsChanged);
    // Closed while a test runs: its result reaches nobody.
    connect(this, &QDialog::finished, this, &DialogWizard::forgetTest);
}

// A test still running is left to end on its own: its thread deletes itself.
DialogWizard::~DialogWizard()
{
    // Runs before ui is deleted because forgetTest ends in slotCredentialsChanged, which writes to
    // the labels.
    forgetTest();
    delete ui;
}

void DialogWizard::reset()
{
    ui->lineEditServerName->clear();
    ui->lineEditLogin->clear();
    ui->lineEditPassword->clear();
    ui->checkBoxNeedUserNamePwd->setChecked(false);
    ui->checkBoxServerSsl->setChecked(false);
    ui->stackedWidgetWizard->setCurrentIndex(ServerPage);
    ui->comboBoxNbConnections->setCurrentIndex(0);
    ui->pushButtonBack->setEnabled(false);
    ui->pushButtonNext->setText(tr("Next >"));
    ui->pushButtonNext->setEnabled(true);
    ui->pushButtonCancel->show();
    // forgetTest drops a running test first, so slotServerChanged finds no test running, clears
    // the trusted certificate and shows the untested texts.
    forgetTest();
    slotServerChanged();
}

QString DialogWizard::getServerName() const
{
    // For example, "news.example.net:563" gives "news.example.net", and "[2001:db8::1]:119" gives
    // "2001:db8::1".
    return ServerFieldRules::splitAddress(ui->lineEditServerName->text()).host;
}

int DialogWizard::getServerPort() const
{
    // A bad port leaves the port at 0, just as no port does, because splitAddress only sets it for
    // a valid one.
    return ServerFieldRules::splitAddress(ui->lineEditServerName->text()).port;
}

bool DialogWizard::isServerSsl() const
{
    return ui->checkBoxServerSsl->isChecked();
}

bool DialogWizard::isAuthenticationNeeded() const
{
    return ui->checkBoxNeedUserNamePwd->isChecked();
}

QString DialogWizard::getLogin() const
{
    return ui->lineEditLogin->text().trimmed();
}

QString DialogWizard::getPassword() const
{
    return ui->lineEditPassword->text();
}

uint DialogWizard::getNbConnections() const
{
    return ui->comboBoxNbConnections->currentText().toUInt();
}

void DialogWizard::fillServer(NntpServer &server) const
{
    server.strHost = getServerName().trimmed();
    server.strNickname = server.strHost;
    server.bSsl = isServerSsl();
    server.bStarted = false;
    server.iConnectionCount = qint32(getNbConnections());
    // With no port typed the port is 0, so the default for the SSL choice is used: "563" with SSL,
    // "119" without.
    server.iPort = getServerPort() > 0 ? getServerPort() : ServerFieldRules::defaultPort(server.bSsl).toInt();
    // When authentication is unticked, the login and password already in the record are left as
    // they were.
    if (isAuthenticationNeeded()) {
        server.strLogin = getLogin().trimmed();
        server.strPassword = getPassword();
    }
    // Empty unless the user trusted a certificate during a test since the address or SSL last
    // changed.
    server.baTrustedCertificateSha256 = baTrustedCertificate;
}

void DialogWizard::refuse(const QString &message)
{
    FrontMessageBox::information(this, tr("Information"), message);
}

void DialogWizard::showEndPage()
{
    ui->pushButtonNext->setEnabled(true);
    ui->pushButtonNext->setText(tr("Finished"));
    ui->pushButtonBack->setEnabled(true);
    ui->pushButtonCancel->hide();
    ui->stackedWidgetWizard->setCurrentIndex(EndPage);
    // Shows the last result again, so coming back from Next keeps the verdict for fields that have
    // not changed since.
    showTestOutcome(testOutcome);
}

// The end page says what is known of the server: set up and not tested yet, or that its
// connection test failed; only a test that passed is congratulated on.
void DialogWizard::showTestOutcome(TestOutcome outcome)
{
    // Stored so that showEndPage can show the same result again after Back and Next.
    testOutcome = outcome;
    switch (outcome) {
    case Passed:
        ui->labelCongratulations->setText(strCongratulation);
        ui->labelServerConfigured->setText(strServerConfigured);
        break;
    case Failed:
        ui->labelCongratulations->setText(tr("The connection test failed"));
        ui->labelServerConfigured->setText(tr("The server is added to the servers list as it is when you click on "
                                              "Finished: go back to mend its settings, or mend them later in the "
                                              "server editor."));
        break;
    case NotTested:
        ui->labelCongratulations->setText(tr("Your news (NNTP) server is set up"));
        ui->labelServerConfigured->setText(tr("It will be added to the servers list when you click on Finished. Its "
                                              "connection is not tested yet: click on the button below to test it."));
        break;
    }
}

void DialogWizard::slotNextButton()
{
    switch (ui->stackedWidgetWizard->currentIndex()) {
    case ServerPage: {
        const ServerFieldRules::SplitAddress address = ServerFieldRules::splitAddress(ui->lineEditServerName->text());
        // An empty host is checked before the port, so ":563" and "[]" are refused as a missing
        // address. "news:abc" gets to the second check with "abc" quoted.
        if (address.host.isEmpty()) {
            refuse(tr("Please enter the name of your news (NNTP) server."));
        } else if (address.kind == ServerFieldRules::BadPort) {
            refuse(tr("The text after the server's address is not a port number from 1 to 65535: \"%1\"\n"
                      "Type the address alone: the usual port is then used, and it can be changed in the server "
                      "editor (double-click the server in the servers list).")
                       .arg(address.portText));
        } else if (isAuthenticationNeeded()) {
            // A refusal above leaves the page as it is; only a valid address moves on.
            ui->stackedWidgetWizard->setCurrentIndex(CredentialsPage);
            ui->pushButtonBack->setEnabled(true);
        } else {
            showEndPage();
        }
        break;
    }
    case CredentialsPage:
        // The login is trimmed, so a login of blanks only is refused; the password is checked
        // untrimmed, so blanks count as characters.
        if (getLogin().isEmpty()) {
            refuse(tr("Please enter the user name."));
            return;
        }
        if (ui->lineEditPassword->text().isEmpty()) {
            refuse(tr("Please enter the password."));
            return;
        }
        // The question is asked only when the first or last character is a space; answering No
        // keeps the password as typed.
        if (ServerFieldRules::hasOuterBlank(ui->lineEditPassword->text())
            && ServerFieldRules::askToRemoveBlanks(this, tr("Warning"),
                                                   tr("Your password contains extra spaces. Do you want to remove them?")))
            ui->lineEditPassword->setText(ui->lineEditPassword->text().trimmed());
        showEndPage();
        break;
    case EndPage:
        accept();
        break;
    default:
        break;
    }
}

void DialogWizard::slotBackButton()
{
    ui->pushButtonNext->setText(tr("Next >"));
    ui->pushButtonNext->setEnabled(true);
    ui->pushButtonCancel->show();

    // From the end page, Back goes to the credentials page when authentication is ticked; from any
    // other page it goes to the server page, where Back is disabled because no page comes before
    // it.
    const bool toCredentials = ui->stackedWidgetWizard->currentIndex() == EndPage && isAuthenticationNeeded();
    const int target = toCredentials ? CredentialsPage : ServerPage;
    ui->stackedWidgetWizard->setCurrentIndex(target);
    if (target == ServerPage)
        ui->pushButtonBack->setEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Connection test on the end page

void DialogWizard::slotServerChanged()
{
    // The fingerprint only vouches for the server it was trusted for, so any change of address or
    // SSL forgets it.
    baTrustedCertificate.clear();
    slotCredentialsChanged();
}

void DialogWizard::slotCredentialsChanged()
{
    // While a test runs, the label keeps its "Testing" text until slotEndTestConnection writes the
    // result.
    if (isTesting())
        return;
    ui->labelInfoTestConnection->setText(tr("Click on this button to test the connection"));
    showTestOutcome(NotTested);
}

// While a test runs the user neither leaves the end page (where alone the test runs) nor starts
// another test.
void DialogWizard::showTesting(bool testing)
{
    ui->pushButtonTestConnection->setEnabled(!testing);
    ui->pushButtonBack->setEnabled(!testing);
    ui->pushButtonNext->setEnabled(!testing);
    if (testing)
        ui->labelInfoTestConnection->setText(tr("Testing the connection..."));
}

// The running test's result reaches nobody; the test button is free again.
void DialogWizard::forgetTest()
{
    if (!testThread)
        return;
    // Disconnected so that the old thread's late end signal never reaches slotEndTestConnection;
    // the thread still runs and frees itself through deleteLater.
    disconnect(testThread, &ThreadTestConnection::signalEndOfThread, this, &DialogWizard::slotEndTestConnection);
    testThread = nullptr;
    ui->pushButtonTestConnection->setEnabled(true);
    slotCredentialsChanged();
}

void DialogWizard::slotTestConnection()
{
    // Only one test runs at a time.
    if (isTesting())
        return;
    NntpServer server;
    // The server is built from the fields as they are now, trusted certificate included, so a
    // retest after trusting sends it along.
    fillServer(server);
    showTesting(true);
    // No parent: closing the wizard neither waits for the test nor destroys a running thread.
    auto *thread = new ThreadTestConnection();
    testThread = thread;
    thread->setServer(&server);
    if (testTimeoutMs > 0)
        thread->setTimeout(testTimeoutMs);
    connect(thread, &ThreadTestConnection::signalEndOfThread, this, &DialogWizard::slotEndTestConnection);
    // Once the thread finishes it deletes itself, and the QPointer testThread then reads as null.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

void DialogWizard::slotEndTestConnection(bool ok, QString error)
{
    // Only the result of the thread now tracked is shown; signals from any other thread are
    // ignored.
    if (!testThread || sender() != testThread)
        return;
    // Read before forgetTest clears testThread, since the thread is no longer reachable after
    // that.
    const CertificateRefusal refusal = testThread->certificateRefusal();
    // forgetTest sets the result back to NotTested, so the real result is written after it.
    forgetTest();
    showTesting(false);

    const QString message = tr("You are successfully connected to the server!");
    ui->labelInfoTestConnection->setText(ok ? message : ThreadTestConnection::failureText(error.trimmed()));
    showTestOutcome(ok ? Passed : Failed);
    // A refused certificate brings up the trust question instead of the result box. Yes stores the
    // fingerprint and starts a new test, which is allowed because testThread is already null.
    if (!refusal.isNull()) {
        if (CertificateTrustQuestion::ask(this, refusal)) {
            baTrustedCertificate = refusal.sha256();
            slotTestConnection();
        }
        return;
    }
    // The error comes from the server: shown as it is, never read as markup.
    FrontMessageBox::show(ok ? QMessageBox::Information : QMessageBox::Critical, this, tr("Tessaquill+"),
                          ok ? message : ThreadTestConnection::failureText(error));
}
