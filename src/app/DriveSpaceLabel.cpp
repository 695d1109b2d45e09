#include "app/DriveSpaceLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QChar kEllipsis(0x2026);

} // namespace

DriveSpaceLabel::DriveSpaceLabel(const QString &folder, const QString &freeSpace, const QColor &colour, QWidget *parent)
    : QLabel(parent)
    , strFolder(folder)
    , strTellingPart(folder)
    , strFreeSpace(freeSpace)
    , colour(colour)
{
    setToolTip(folder + QLatin1Char(' ') + freeSpace);
}

void DriveSpaceLabel::setTellingPart(const QString &part)
{
    strTellingPart = strFolder.endsWith(part) ? part : strFolder;
    updateGeometry();
    update();
}

// No least width: with many drives on a narrow window a label may shrink below its telling part,
// so that the status bar never needs more than the window has.
QSize DriveSpaceLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

int DriveSpaceLabel::wholeWidth() const
{
    return textWidth(strFolder + QLatin1Char(' ') + strFreeSpace);
}

int DriveSpaceLabel::leastWidth() const
{
    return textWidth(leastText());
}

// The telling part and the size; an ellipsis before them stands for the rest of the folder.
QString DriveSpaceLabel::leastText() const
{
    const QString shortened = strTellingPart.size() < strFolder.size() ? QString(kEllipsis) : QString();
    return shortened + strTellingPart + QLatin1Char(' ') + strFreeSpace;
}

// The width the label needs for `text`, its margins included.
int DriveSpaceLabel::textWidth(const QString &text) const
{
    const QMargins margins = contentsMargins();
    return QFontMetrics(boldFont()).horizontalAdvance(text) + margins.left() + margins.right() + 2 * margin();
}

QString DriveSpaceLabel::shownText() const
{
    const QFontMetrics metrics(boldFont());
    const int room = contentsRect().width() - 2 * margin();
    const QString whole = strFolder + QLatin1Char(' ') + strFreeSpace;
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    const QString afterFolder = QLatin1Char(' ') + strFreeSpace;
    const QString before = strFolder.left(strFolder.size() - strTellingPart.size());
    if (metrics.horizontalAdvance(leastText()) <= room) {
        // As much of the folder's start as there is room for, shortened in its middle.
        const int beforeRoom = room - metrics.horizontalAdvance(strTellingPart + afterFolder);
        QString shortened = metrics.elidedText(before, Qt::ElideMiddle, beforeRoom);
        if (shortened.isEmpty())
            shortened = QString(kEllipsis);
        return shortened + strTellingPart + afterFolder;
    }
    const int partRoom = room - metrics.horizontalAdvance(afterFolder);
    const QString part = metrics.elidedText(strTellingPart, Qt::ElideMiddle, partRoom);
    if (part.size() > 1)
        return part + afterFolder;
    return metrics.elidedText(strFreeSpace, Qt::ElideRight, room);
}

// Drawn as the label's own text would be, from the plain text, so that it can be shortened.
void DriveSpaceLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setFont(boldFont());
    painter.setPen(colour);
    painter.drawText(contentsRect().adjusted(margin(), 0, -margin(), 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

QFont DriveSpaceLabel::boldFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}
