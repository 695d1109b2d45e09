/*
 * Paints the connections table's cells with word wrap only where an item's WrapsRole data is true.
 * It sizes a row to one default line unless one of its cells wraps, and then to the height the
 * view measures for that row.
 */
#include "app/ConnectionStatusDelegate.h"

#include <QHeaderView>
#include <QTableWidget>

ConnectionStatusDelegate::ConnectionStatusDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ConnectionStatusDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Cleared as well as set, so that a cell whose role is false or unset keeps to one line even
    // when the incoming option asks for wrapping.
    if (index.data(WrapsRole).toBool())
        option->features |= QStyleOptionViewItem::WrapText;
    else
        option->features &= ~QStyleOptionViewItem::WrapText;
}

void ConnectionStatusDelegate::fitRowHeight(QTableWidget *table, int row)
{
    const int oneLine = table->verticalHeader()->defaultSectionSize();
    bool wraps = false;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *cell = table->item(row, column);
        wraps = wraps || (cell && cell->data(WrapsRole).toBool());
    }
    // The table measures a wrapping text at its column's width.
    const int needed = wraps ? static_cast<const QAbstractItemView *>(table)->sizeHintForRow(row) : 0;
    // Never below one line: a missing cell counts as not wrapping, and a wrapping text that is
    // shorter than a line still gets the default height.
    table->setRowHeight(row, qMax(oneLine, needed));
}
