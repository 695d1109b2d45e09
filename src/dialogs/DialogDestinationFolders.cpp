/*
 * Edits the named destination folders. The table is filled from the configuration's label-to-path
 * map, and rows are added, changed or removed through a child entry dialog. OK writes the whole
 * table back as the new map and saves it. Each change turns sorting off before touching rows and
 * back on through sortByLabel afterwards, so a row keeps its index while both of its cells are
 * set.
 */
#include "dialogs/DialogDestinationFolders.h"

#include "ui_DialogDestinationFolders.h"

#include "config/AppConfiguration.h"
#include "widgets/ConfigurationSave.h"
#include "dialogs/DialogDestinationFoldersAddModify.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WindowTextFit.h"

#include <QHash>

DialogDestinationFolders::DialogDestinationFolders(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DialogDestinationFolders)
{
    ui->setupUi(this);
    WindowTextFit::install(this);
    fillTable();
}

DialogDestinationFolders::~DialogDestinationFolders()
{
    delete ui;
}

void DialogDestinationFolders::fillTable()
{
    QTableWidget *table = ui->tableWidgetDestinations;
    // With sorting on, setting the label cell could move the row before its path cell is set,
    // leaving the path on another row.
    table->setSortingEnabled(false);
    const QHash<QString, QString> &destinations = AppConfiguration::getInstance()->destinationConfiguration.destinations;
    for (auto it = destinations.constBegin(); it != destinations.constEnd(); ++it) {
        const int row = table->rowCount();
        table->insertRow(row);
        setRow(row, it.key(), it.value());
    }
    // Keys come out of the hash in no fixed order, so sorting here puts the rows in label order.
    sortByLabel();
}

void DialogDestinationFolders::setRow(int row, const QString &label, const QString &path)
{
    ui->tableWidgetDestinations->setItem(row, 0, new QTableWidgetItem(label));
    ui->tableWidgetDestinations->setItem(row, 1, new QTableWidgetItem(path));
}

void DialogDestinationFolders::sortByLabel()
{
    ui->tableWidgetDestinations->setSortingEnabled(true);
    ui->tableWidgetDestinations->sortItems(0, Qt::AscendingOrder);
}

int DialogDestinationFolders::selectedRow() const
{
    const QList<QTableWidgetItem *> selected = ui->tableWidgetDestinations->selectedItems();
    // The row of the first selected cell is taken. The result is -1 when nothing is selected,
    // which the delete and modify slots refuse with a message.
    return selected.isEmpty() ? -1 : selected.first()->row();
}

// Collects the labels of every row except exceptRow for the entry dialog, so a new or changed
// label cannot repeat another one; -1 excludes no row.
QStringList DialogDestinationFolders::labels(int exceptRow) const
{
    QStringList result;
    const QTableWidget *table = ui->tableWidgetDestinations;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (row != exceptRow)
            result << table->item(row, 0)->text();
    }
    return result;
}

void DialogDestinationFolders::slotAddDestination()
{
    QTableWidget *table = ui->tableWidgetDestinations;
    table->setSortingEnabled(false);
    DialogDestinationFoldersAddModify entry(this);
    entry.setWindowFlags(Qt::Sheet);
    entry.setLabelsInUse(labels(-1));
    if (entry.exec() == QDialog::Accepted) {
        const int row = table->rowCount();
        table->insertRow(row);
        setRow(row, entry.getLabel(), entry.getPath());
    }
    table->resizeColumnToContents(0);
    sortByLabel();
}

void DialogDestinationFolders::slotDeleteDestination()
{
    QTableWidget *table = ui->tableWidgetDestinations;
    // An empty table returns without any message.
    if (table->rowCount() == 0)
        return;
    const int row = selectedRow();
    if (row < 0) {
        FrontMessageBox::critical(this, tr("Error"), tr("Please select a Destination item to delete."));
        return;
    }
    table->setSortingEnabled(false);
    table->removeRow(row);
    sortByLabel();
}

void DialogDestinationFolders::slotModifyDestination()
{
    QTableWidget *table = ui->tableWidgetDestinations;
    if (table->rowCount() == 0)
        return;
    const int row = selectedRow();
    if (row < 0) {
        FrontMessageBox::critical(this, tr("Error"), tr("Please select a Destination item to modify."));
        return;
    }
    table->setSortingEnabled(false);
    DialogDestinationFoldersAddModify entry(this);
    entry.setWindowFlags(Qt::Sheet);
    entry.setValues(table->item(row, 0)->text(), table->item(row, 1)->text());
    // The row being changed is left out, so it may keep its own label: keeping "Movies" as
    // "Movies" passes, while taking another row's label is refused.
    entry.setLabelsInUse(labels(row));
    if (entry.exec() == QDialog::Accepted) {
        table->item(row, 0)->setText(entry.getLabel());
        table->item(row, 1)->setText(entry.getPath());
    }
    sortByLabel();
}

void DialogDestinationFolders::slotButtonOk()
{
    // The map is rebuilt from the table rather than edited, so deleted and renamed rows leave no
    // old key behind. Labels are unique because the entry dialog refuses repeats.
    QHash<QString, QString> destinations;
    const QTableWidget *table = ui->tableWidgetDestinations;
    for (int row = 0; row < table->rowCount(); ++row)
        destinations.insert(table->item(row, 0)->text(), table->item(row, 1)->text());
    AppConfiguration::getInstance()->destinationConfiguration.destinations = destinations;
    ConfigurationSave::saveOrReport(this, tr("Error"));
    accept();
}
