#include "widgets/FileChooserColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

void FileChooserColumns::fitToTexts(QFileDialog &chooser)
{
    auto *view = chooser.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *listing = chooser.findChild<QFileSystemModel *>();
    if (!view || !listing)
        return;
    QObject::connect(listing, &QFileSystemModel::directoryLoaded, view, [&chooser, view] { fit(chooser, *view); });
}

// Every column but the name's as wide as its texts; the chooser wider when they and the names do
// not fit (within its screen); the name column takes what is left, at least its texts' width
// where the screen has room for that.
void FileChooserColumns::fit(QFileDialog &chooser, QTreeView &view)
{
    const QHeaderView *header = view.header();
    const auto textWidth = [&view, header](int column) {
        return qMax(static_cast<const QAbstractItemView &>(view).sizeHintForColumn(column),
                    header->sectionSizeHint(column));
    };
    int others = 0;
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        view.setColumnWidth(column, textWidth(column));
        others += header->sectionSize(column);
    }
    const int names = textWidth(0);
    int room = view.viewport()->width();
    const int missing = names + others - room;
    if (missing > 0) {
        const QScreen *screen = chooser.screen();
        const int widest = qMax(chooser.width(), screen ? screen->availableGeometry().width() : chooser.width() + missing);
        const int wider = qMin(chooser.width() + missing, widest);
        room += wider - chooser.width();
        chooser.resize(wider, chooser.height());
    }
    view.setColumnWidth(0, qMax(room - others, qMin(names, header->sectionSizeHint(0) * 2)));
}
