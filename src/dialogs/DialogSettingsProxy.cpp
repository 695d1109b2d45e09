// The settings dialog's proxy page: the system's proxies listed by host name, the chosen one
// stored with a login and a password.
#include "dialogs/DialogSettings.h"

#include "ui_DialogSettings.h"

#include "widgets/AppVersion.h"
#include "config/AppConfiguration.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WebAddresses.h"

#include <QCoreApplication>
#include <QNetworkProxyFactory>
#include <QUrl>

void DialogSettings::initProxyPage()
{
    // Connected before the stored state is applied below, so checking the enabled button lists the
    // proxies (the stored ones, or the system's) and selects the stored one.
    connect(ui->radioButtonProxyEnabled, &QRadioButton::toggled, this, &DialogSettings::slotProxyEnabled);
    connect(ui->pushButtonRefreshProxies, &QPushButton::clicked, this, &DialogSettings::slotButtonProxyRefresh);
    connect(ui->tableWidgetListProxies, &QTableWidget::currentItemChanged, this,
            &DialogSettings::slotProxyCurrentItemChanged);
    // The waiting label shows only during a system query.
    ui->labelInfoSearchProxies->hide();

    const AppConfiguration *config = AppConfiguration::getInstance();
    if (!config->proxyEnabled)
        return;
    ui->radioButtonProxyEnabled->setChecked(true);
    // The login and password are filled in only when a proxy is enabled. Otherwise the fields stay
    // empty.
    ui->lineEditProxyLogin->setText(config->proxyLogin);
    ui->lineEditProxyPassword->setText(config->proxyPassword);
}

void DialogSettings::setProxyWidgetsEnabled(bool enabled)
{
    ui->tableWidgetListProxies->setEnabled(enabled);
    ui->labelProxyLogin->setEnabled(enabled);
    ui->labelProxyPassword->setEnabled(enabled);
    ui->lineEditProxyLogin->setEnabled(enabled);
    ui->lineEditProxyPassword->setEnabled(enabled);
    ui->pushButtonRefreshProxies->setEnabled(enabled);
}

void DialogSettings::fillProxyRows(const QList<QNetworkProxy> &proxies)
{
    QTableWidget *table = ui->tableWidgetListProxies;
    // Rows are removed from the last to the first. Each removal can clear the current item, and
    // slotProxyCurrentItemChanged() ignores a null item.
    for (int row = table->rowCount() - 1; row >= 0; --row)
        table->removeRow(row);
    for (int row = 0; row < proxies.size(); ++row) {
        table->insertRow(row);
        // Only the host name is shown, and the other slots find the proxy again by matching this
        // text.
        table->setItem(row, 0, new QTableWidgetItem(proxies.at(row).hostName()));
    }
}

// Blocks behind the wait label until the system answers. Returns whether it named a proxy;
// when it did not, "No proxy" is checked again.
bool DialogSettings::askSystemForProxies()
{
    ui->labelInfoSearchProxies->show();
    // Lets the label paint before the system query blocks the event loop.
    QCoreApplication::processEvents();

    // The same address network access asks for, so that both find the same proxies.
    const QNetworkProxyQuery query(QUrl(WebAddresses::proxyQueryUrl()), QNetworkProxyQuery::UrlRequest);
    QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(query);
    // Entries meaning "no proxy" are dropped, going backward so the indices of the entries still
    // to check stay valid.
    for (int i = proxies.size() - 1; i >= 0; --i) {
        if (proxies.at(i).type() == QNetworkProxy::NoProxy)
            proxies.removeAt(i);
    }
    fillProxyRows(proxies);
    // Stored even when empty, so a later enabling asks the system again instead of reusing an
    // empty list.
    AppConfiguration::getInstance()->systemProxies = proxies;

    if (proxies.isEmpty()) {
        FrontMessageBox::critical(this, AppVersion::displayName(), tr("No proxy found !"));
        ui->radioButtonNoProxy->setChecked(true);
        return false;
    }
    // Selecting the first row fires currentItemChanged, which shows that proxy's details.
    ui->tableWidgetListProxies->setCurrentCell(0, 0);
    return true;
}

void DialogSettings::slotProxyEnabled(bool checked)
{
    if (!checked) {
        setProxyWidgetsEnabled(false);
        return;
    }

    const AppConfiguration *config = AppConfiguration::getInstance();
    // A list already obtained is reused without asking the system again. The stored proxy's row is
    // made current; if several rows share its host name, the last one wins.
    if (!config->systemProxies.isEmpty()) {
        fillProxyRows(config->systemProxies);
        QTableWidget *table = ui->tableWidgetListProxies;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == config->proxyName)
                table->setCurrentItem(table->item(row, 0));
        }
        setProxyWidgetsEnabled(true);
        return;
    }

    const bool found = askSystemForProxies();
    // askSystemForProxies() leaves the waiting label shown, so the caller hides it. The widgets
    // are enabled only when a proxy was found.
    ui->labelInfoSearchProxies->hide();
    if (found)
        setProxyWidgetsEnabled(true);
}

void DialogSettings::slotButtonProxyRefresh()
{
    // Disabled during the blocking query, then enabled again whether or not a proxy was found.
    ui->pushButtonRefreshProxies->setEnabled(false);
    askSystemForProxies();
    ui->pushButtonRefreshProxies->setEnabled(true);
    ui->labelInfoSearchProxies->hide();
}

void DialogSettings::slotProxyCurrentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous)
{
    Q_UNUSED(previous)
    if (!current)
        return;
    // The row is matched to a listed proxy by host name. If several share it, the last match's
    // details stay shown.
    for (const QNetworkProxy &proxy : qAsConst(AppConfiguration::getInstance()->systemProxies)) {
        if (proxy.hostName() == current->text())
            ui->textEditProxyInfo->setHtml(proxyCapabilitiesText(proxy));
    }
}

QString DialogSettings::proxyCapabilitiesText(const QNetworkProxy &proxy)
{
    // The host name is escaped because the text is set as HTML.
    QString text = QLatin1String("<b>") + proxy.hostName().toHtmlEscaped() + tr("</b>, port:")
        + QString::number(proxy.port()) + QLatin1String("<br/>");
    const QNetworkProxy::Capabilities capabilities = proxy.capabilities();
    // One line is added for each capability flag the proxy has.
    if (capabilities & QNetworkProxy::TunnelingCapability)
        text += tr("Tunneling Capability<br/>");
    if (capabilities & QNetworkProxy::ListeningCapability)
        text += tr("Listening Capability<br/>");
    if (capabilities & QNetworkProxy::UdpTunnelingCapability)
        text += tr("UDP Tunneling Capability<br/>");
    if (capabilities & QNetworkProxy::CachingCapability)
        text += tr("Caching Capability<br/>");
    if (capabilities & QNetworkProxy::HostNameLookupCapability)
        text += tr("Host Name Lookup Capability<br/>");
    return text;
}

// The selected row's proxy. With rows listed but none selected, the stored proxy stays chosen
// while it is still listed; otherwise there is no choice.
bool DialogSettings::chosenProxyName(QString &name) const
{
    const QTableWidget *table = ui->tableWidgetListProxies;
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    if (!selected.isEmpty()) {
        // Only one column exists, so the first selected item is the selected row's host name.
        name = selected.first()->text();
        return true;
    }
    const QString stored = AppConfiguration::getInstance()->proxyName;
    if (stored.isEmpty())
        return false;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == stored) {
            name = stored;
            return true;
        }
    }
    return false;
}

void DialogSettings::storeNoProxy()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    config->proxyEnabled = false;
    config->proxyName = QString();
    config->proxyLogin = QString();
    config->proxyPassword = QString();
    // The application-wide proxy is reset at once, as well as the stored fields.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    config->proxy = QNetworkProxy(QNetworkProxy::NoProxy);
}

void DialogSettings::storeProxyChoice()
{
    QString name;
    // No proxy is stored when the enabled button is unchecked, when the table is empty, or when
    // chosenProxyName() finds no choice.
    if (!ui->radioButtonProxyEnabled->isChecked() || ui->tableWidgetListProxies->rowCount() == 0
        || !chosenProxyName(name)) {
        storeNoProxy();
        return;
    }

    AppConfiguration *config = AppConfiguration::getInstance();
    config->proxyName = name;
    config->proxyEnabled = true;
    config->proxyLogin = ui->lineEditProxyLogin->text();
    config->proxyPassword = ui->lineEditProxyPassword->text();
    for (const QNetworkProxy &candidate : qAsConst(config->systemProxies)) {
        if (candidate.hostName() == name) {
            // The first listed proxy with that host name is used. The login and password are set
            // on a copy, which becomes the application proxy and is kept in the configuration.
            QNetworkProxy chosen(candidate);
            chosen.setUser(config->proxyLogin);
            chosen.setPassword(config->proxyPassword);
            QNetworkProxy::setApplicationProxy(chosen);
            config->proxy = chosen;
            break;
        }
    }
}
