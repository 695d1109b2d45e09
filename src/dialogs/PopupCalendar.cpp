/*
 * A frameless modal calendar for picking a date. getDate opens one at a screen position, runs it
 * and returns the date it shows when closed. shownDate is the only selection: the month buttons,
 * clicks and keys move it through moveTo, which repaints. Painting draws a title, a row of weekday
 * names and a grid of six weeks by seven days counted from firstOfMonth(). Space, Return, Enter
 * and a double-click accept shownDate; Escape first goes back to openingDate, so the caller gets
 * its own date back.
 */
#include "dialogs/PopupCalendar.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// 6 weeks by 7 days make a grid of 42 cells.
enum { ButtonSize = 20, WeekCount = 6, DayCount = 7 };

QPushButton *makeMonthButton(QWidget *parent, const QString &icon, const QString &toolTip)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(ButtonSize, ButtonSize);
    button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    // The keys belong to the calendar: a focused button would take Space for itself.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QDate PopupCalendar::getDate(QWidget *parent, QDate date, QPoint position)
{
    // The QPointer becomes null if the parent deletes the dialog during exec; the date passed in
    // is then returned unchanged.
    QPointer<PopupCalendar> calendar = new PopupCalendar(date, position, parent);
    calendar->exec();
    if (!calendar) // its parent went away while it ran
        return date;
    const QDate picked = calendar->date();
    // Deleted here, since as a child of parent it would otherwise live as long as the parent.
    delete calendar;
    return picked;
}

// An invalid date opens on today; openingDate keeps the first date shown so Escape can go back to
// it.
PopupCalendar::PopupCalendar(QDate date, QPoint position, QWidget *parent, const char *title)
    : QDialog(parent, Qt::FramelessWindowHint)
    , shownDate(date.isValid() ? date : QDate::currentDate())
    , openingDate(shownDate)
{
    setWindowTitle(QString::fromUtf8(title));
    calendarFont = font();
    // The font is set before setFixedSize because sizeHint measures with calendarFont.
    calendarFont.setPointSize(11);
    calendarFont.setWeight(QFont::Bold);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    previousButton = makeMonthButton(this, QStringLiteral(":/images/back.png"), tr("Previous month"));
    previousButton->move(1, 1);
    nextButton = makeMonthButton(this, QStringLiteral(":/images/forward.png"), tr("Next month"));
    // Placed from width(), so this must come after setFixedSize.
    nextButton->move(width() - ButtonSize - 1, 1);
    connect(previousButton, &QPushButton::clicked, this, &PopupCalendar::slotPrevMonth);
    connect(nextButton, &QPushButton::clicked, this, &PopupCalendar::slotNextMonth);

    // A null position leaves the placement to Qt.
    if (!position.isNull())
        placeOnScreen(position);
}

QSize PopupCalendar::sizeHint() const
{
    const QFontMetrics metrics(calendarFont);
    // The width fits seven "Wed" labels. The height holds 8 rows (title, weekdays, six weeks) at
    // 1.2 line heights each: a 17-pixel line gives int(163.2) = 163.
    return QSize(DayCount * metrics.horizontalAdvance(tr("Wed")), int(8 * metrics.height() * 1.2));
}

// A calendar opened under a field near the bottom or right edge would run off the screen, where
// nobody could see or close the modal window: it is pushed back inside the screen's free area.
void PopupCalendar::placeOnScreen(QPoint position)
{
    // Screens are tried in order: the one under the point, then the parent's, then the primary
    // one.
    QScreen *screen = QGuiApplication::screenAt(position);
    if (!screen && parentWidget())
        screen = parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        move(position);
        return;
    }
    const QRect area = screen->availableGeometry();
    // With an area from 0 to 1919 and a width of 200, x = 1850 becomes min(1850, 1720) = 1720. A
    // window wider than the area gets the left edge.
    const int x = qMax(area.left(), qMin(position.x(), area.right() + 1 - width()));
    const int y = qMax(area.top(), qMin(position.y(), area.bottom() + 1 - height()));
    move(x, y);
}

void PopupCalendar::setDate(QDate date)
{
    if (!date.isValid())
        return;
    shownDate = date;
    update();
}

void PopupCalendar::moveTo(QDate date)
{
    // Invalid dates are ignored, and so is the date already shown, which saves a repaint.
    if (!date.isValid() || date == shownDate)
        return;
    shownDate = date;
    update();
}

void PopupCalendar::slotPrevMonth()
{
    // addMonths clamps the day to the end of the month, so 31 March goes back to the last day of
    // February.
    moveTo(shownDate.addMonths(-1));
}

void PopupCalendar::slotNextMonth()
{
    moveTo(shownDate.addMonths(1));
}

// The day under the pointer, cell by cell as they are drawn; the pixels below the last week
// belong to it rather than to a seventh week that is not drawn.
void PopupCalendar::mousePressEvent(QMouseEvent *event)
{
    const int rows = rowHeight();
    const int y = event->pos().y();
    // The first two rows are the title and the weekday names, so clicks there select nothing.
    if (rows <= 0 || y < 2 * rows)
        return;
    // With 20-pixel rows, y = 55 gives (55 - 40) / 20 = 0, the first week; anything lower is held
    // to the sixth.
    const int week = qBound(0, (y - 2 * rows) / rows, WeekCount - 1);
    const int column = qBound(0, event->pos().x() / qMax(1, columnWidth()), DayCount - 1);
    moveTo(firstOfMonth().addDays(DayCount * week + column));
}

void PopupCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The pressed cell is selected first, then the dialog closes on it.
    mousePressEvent(event);
    accept();
}

void PopupCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        break;
    case Qt::Key_Escape:
        // Escape also accepts, but on the opening date, so getDate returns what it was given.
        moveTo(openingDate);
        accept();
        break;
    case Qt::Key_Left:
        moveTo(shownDate.addDays(-1));
        break;
    case Qt::Key_Right:
        moveTo(shownDate.addDays(1));
        break;
    case Qt::Key_Up:
        moveTo(shownDate.addDays(-DayCount));
        break;
    case Qt::Key_Down:
        moveTo(shownDate.addDays(DayCount));
        break;
    case Qt::Key_PageUp:
        moveTo(shownDate.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        moveTo(shownDate.addMonths(1));
        break;
    case Qt::Key_Home:
        // Home and End step a whole year back and forward.
        moveTo(shownDate.addYears(-1));
        break;
    case Qt::Key_End:
        moveTo(shownDate.addYears(1));
        break;
    default:
        // Any other key goes to QDialog.
        QDialog::keyPressEvent(event);
    }
}

void PopupCalendar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setFont(calendarFont);
    paintTitle(painter);
    paintWeekdays(painter);
    paintDays(painter);
    painter.drawRect(0, 0, width() - 2, height() - 2);
}

void PopupCalendar::paintTitle(QPainter &painter) const
{
    const QRect titleRect(QPoint(1, 1), QPoint(width() - 1, rowHeight() - 1));
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop,
                     QLocale().toString(shownDate, QStringLiteral("  yyyy MMMM  ")));
}

void PopupCalendar::paintWeekdays(QPainter &painter) const
{
    const int rows = rowHeight();
    const int columns = columnWidth();
    const QDate first = firstOfMonth();
    for (int i = 0; i < DayCount; ++i) {
        // Each header is the weekday of the date in the grid's first row, so the names line up
        // with the columns whatever weekday firstOfMonth() falls on.
        const QRect cell(QPoint(i * columns + 1, rows), QPoint((i + 1) * columns, 2 * rows - 2));
        painter.drawText(cell, Qt::AlignHCenter,
                         QLocale().toString(first.addDays(i), QStringLiteral("ddd")));
    }
}

void PopupCalendar::paintDays(QPainter &painter) const
{
    const int rows = rowHeight();
    const int columns = columnWidth();
    const QDate first = firstOfMonth();
    const QDate today = QDate::currentDate();
    for (int week = 0; week < WeekCount; ++week) {
        for (int i = 0; i < DayCount; ++i) {
            const QDate day = first.addDays(DayCount * week + i);
            const int x = 2 + i * columns;
            const int top = (week + 2) * rows + 2;
            const int bottom = (week + 3) * rows + 1;
            // Cells outside firstOfMonth()'s month are grey, whatever else they are; inside it the
            // shown date beats today.
            Qt::GlobalColor background = Qt::lightGray;
            if (day.month() != first.month())
                background = Qt::gray;
            else if (day == shownDate)
                background = Qt::green;
            else if (day == today)
                background = Qt::blue;
            painter.fillRect(QRect(QPoint(x - 1, top - 1), QPoint(x + columns - 3, bottom - 2)), background);
            painter.drawText(QRect(QPoint(x, top), QPoint(x + columns - 1, bottom)),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::number(day.day()));
        }
    }
}
