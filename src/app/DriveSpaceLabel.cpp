#include "app/DriveSpaceLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QChar kEllipsis(0x2026);

} // namespace

DriveSpaceLabel::DriveSpaceLabel(const QString &folder, const QString &freeSpace, const QColor &colour, QWidget *parent)
    : QLabel(parent)
    , strFolder(folder)
    , strFreeSpace(freeSpace)
    , colour(colour)
{
    setToolTip(folder + QLatin1Char(' ') + freeSpace);
}

// No least width: with many drives on a narrow window a label may shrink to nothing, so that the
// status bar never needs more than the window has.
QSize DriveSpaceLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QString DriveSpaceLabel::shownText() const
{
    const QString whole = strFolder + QLatin1Char(' ') + strFreeSpace;
    const QFontMetrics metrics(boldFont());
    const int room = contentsRect().width();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    const QString afterFolder = QLatin1Char(' ') + strFreeSpace;
    const int folderRoom = room - metrics.horizontalAdvance(afterFolder);
    if (folderRoom >= metrics.horizontalAdvance(QString(3, kEllipsis)))
        return metrics.elidedText(strFolder, Qt::ElideMiddle, folderRoom) + afterFolder;
    return metrics.elidedText(whole, Qt::ElideRight, room);
}

// Drawn as the label's own text would be, from the plain text, so that it can be shortened.
void DriveSpaceLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setFont(boldFont());
    painter.setPen(colour);
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

QFont DriveSpaceLabel::boldFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}
