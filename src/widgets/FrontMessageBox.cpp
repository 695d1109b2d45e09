/*
 * Message boxes that are widened to show their whole title and raised in front of the window that
 * opened them. Every box here goes through exec, which adds a spacer as wide as the title and
 * queues two raises before running the box modally; the plain helpers show plain text with an OK
 * button, and ask returns the chosen button.
 */
#include "widgets/FrontMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>

int FrontMessageBox::widthForTitle(const QMessageBox &box)
{
    // Uses the font Qt gives MDI title bars, plus fixed room for the bar's icon and buttons.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(box.windowTitle()) + kTitleBarDecorationWidth;
}

int FrontMessageBox::exec(QMessageBox &box)
{
    // The box sizes itself from its layout: a row as wide as the title keeps it wide enough.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Once shown, and once more after the events of its showing: the window it speaks for comes
    // up first, the box above it.
    const auto bringForward = [shown = QPointer<QMessageBox>(&box)] {
        // The QPointer lets a timer that fires once the box is gone or already closed do nothing.
        if (!shown || !shown->isVisible())
            return;
        if (QWidget *opener = shown->parentWidget())
            opener->window()->raise();
        shown->raise();
        shown->activateWindow();
    };
    // The first raise runs at the first pass of exec's event loop; the second is queued from there
    // so it runs after the events that showing the box produced.
    QTimer::singleShot(0, &box, bringForward);
    QTimer::singleShot(0, &box, [&box, bringForward] { QTimer::singleShot(0, &box, bringForward); });
    return box.exec();
}

int FrontMessageBox::critical(QWidget *parent, const QString &title, const QString &text)
{
    return show(QMessageBox::Critical, parent, title, text);
}

int FrontMessageBox::information(QWidget *parent, const QString &title, const QString &text)
{
    return show(QMessageBox::Information, parent, title, text);
}

int FrontMessageBox::warning(QWidget *parent, const QString &title, const QString &text)
{
    return show(QMessageBox::Warning, parent, title, text);
}

QMessageBox::StandardButton FrontMessageBox::ask(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                                 const QString &text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Plain text, so markup in an error message is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(exec(box));
}

int FrontMessageBox::show(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    return exec(box);
}
