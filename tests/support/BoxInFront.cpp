/*
 * Records how a message box stands over the window that opened it while the box is showing, then
 * judges that record. record keeps the box's parent, whether it is the active modal widget and the
 * active window, its stacking above the opener on an X server and its width, and saves a picture.
 * fault checks these in a fixed order and returns the first failure as text, empty when all hold.
 */
#include "BoxInFront.h"

#include "WidgetPicture.h"
#include "WindowStack.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

void BoxInFront::record(QMessageBox *box, const QWidget *opener, const QList<QWidget *> &windows,
                        const QString &picture)
{
    parent = box->parentWidget();
    modal = QApplication::activeModalWidget() == box;
    // Activation can come after the box is shown, so this waits up to WindowStack::kWaitMs.
    active = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, WindowStack::kWaitMs);
    // An empty stacking order is taken to mean there is no X server.
    onXServer = !WindowStack::order().isEmpty();
    above = WindowStack::waitUntilAbove(box, opener);
    width = box->width();
    if (onXServer)
        WidgetPicture::saveXScreen(picture + QStringLiteral("_openbox"));
    else
        WidgetPicture::saveScreen(windows, picture);
}

QString BoxInFront::fault(const QWidget *opener, int widthForTitle) const
{
    if (parent.data() != opener)
        return QStringLiteral("the box is not parented to the window that opened it");
    if (!active)
        return QStringLiteral("the box is not the active window");
    // Stacking is judged only on an X server; elsewhere above is ignored.
    if (onXServer && !above)
        return QStringLiteral("the box is not above the window that opened it in the window manager's stack");
    if (width < widthForTitle)
        return QStringLiteral("the box is %1 pixels wide, its title needs %2").arg(width).arg(widthForTitle);
    return QString();
}
