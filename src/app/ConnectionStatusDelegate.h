#ifndef CONNECTIONSTATUSDELEGATE_H
#define CONNECTIONSTATUSDELEGATE_H

#include <QStyledItemDelegate>

class QTableWidget;

// The connections table's cells: a status that says what went wrong (and what to do) wraps over
// as many lines as the column's width needs, its row made as high; any other text keeps to one
// line, so that rows do not change height at every article.
class ConnectionStatusDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Item data role: true for a text that wraps.
    static constexpr int WrapsRole = Qt::UserRole + 1;

    explicit ConnectionStatusDelegate(QObject *parent = nullptr);

    // Gives the row the height its texts need: one line, or as many as a wrapping text takes at
    // the width of its column.
    static void fitRowHeight(QTableWidget *table, int row);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

#endif // CONNECTIONSTATUSDELEGATE_H
