/*
 * Writes PNG pictures of widgets for test review into folder(). save grabs one widget, showing it
 * first if needed; saveScreen draws several top-level windows onto one image; saveXScreen grabs
 * the whole primary screen, and only under xcb. Each of them processes pending events before
 * grabbing and passes the image to writePicture, which returns the written path or an empty
 * string.
 */
#include "WidgetPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

QString WidgetPicture::folder()
{
    const QString fromEnvironment = qEnvironmentVariable("TQ_SCREENSHOT_DIR");
    // An empty variable counts as unset, so the compiled-in folder is used.
    return fromEnvironment.isEmpty() ? QStringLiteral(TQ_SCREENSHOT_DIR) : fromEnvironment;
}

namespace {

QString writePicture(const QImage &image, const QString &name)
{
    const QString path = QDir(WidgetPicture::folder()).filePath(name + QLatin1String(".png"));
    // mkpath also succeeds when the folder already exists; a failure only warns and yields an
    // empty path.
    if (!QDir().mkpath(WidgetPicture::folder()) || !image.save(path, "PNG")) {
        qWarning("WidgetPicture: cannot write %s", qPrintable(path));
        return QString();
    }
    return path;
}

} // namespace

QString WidgetPicture::saveScreen(const QList<QWidget *> &windows, const QString &name)
{
    QRect area;
    // The image covers the union of all geometries: windows at (0,0,100x100) and (50,50,100x100)
    // give a 150x150 image, and each is drawn at its top-left minus the union's top-left.
    for (QWidget *window : windows)
        area |= window->geometry();
    QCoreApplication::processEvents();
    QImage image(area.size(), QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    QPainter painter(&image);
    for (QWidget *window : windows)
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    painter.end();
    return writePicture(image, name);
}

QString WidgetPicture::saveXScreen(const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !screen)
        return QString();
    QCoreApplication::processEvents();
    return writePicture(screen->grabWindow(0).toImage(), name);
}

QString WidgetPicture::save(QWidget *widget, const QString &name)
{
    if (!widget->isVisible()) {
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget))
            qWarning("WidgetPicture: %s was not exposed", qPrintable(name));
    }
    QCoreApplication::processEvents();
    return writePicture(widget->grab().toImage(), name);
}
