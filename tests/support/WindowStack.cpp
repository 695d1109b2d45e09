/*
 * Reads the window manager's stacking order of client windows from the X root window by running
 * xprop, and builds on it. order parses that list, waitUntilAbove polls it until one widget's
 * window lies above another's, and showActive keeps raising and activating a window until it
 * becomes active. Off xcb, order is always empty, so waitUntilAbove can only time out there.
 */
#include "WindowStack.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

QString rootProperty(const QString &name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), name});
    // A hung or missing xprop yields a text without '#', which order reads as an empty stack.
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("(xprop did not answer)");
    return QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
}

} // namespace

QList<WId> WindowStack::order()
{
    QList<WId> stack;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return stack;
    const QString line = rootProperty(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
    // Only the text after '#' holds the ids; they are split at commas and read as hexadecimal, and
    // an id that fails to parse becomes 0.
    const int hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return stack;
    for (const QString &id : line.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        stack.append(WId(id.trimmed().toULongLong(nullptr, 16)));
    return stack;
}

bool WindowStack::waitUntilAbove(const QWidget *upper, const QWidget *lower, int timeoutMs)
{
    return QTest::qWaitFor(
        [upper, lower] {
            const QList<WId> stack = order();
            const int below = stack.indexOf(lower->winId());
            // Both windows must be listed; a larger index is higher, since order runs from bottom
            // to top.
            return below >= 0 && stack.indexOf(upper->winId()) > below;
        },
        timeoutMs);
}

bool WindowStack::showActive(QWidget *window, int timeoutMs)
{
    constexpr int kAskAgainMs = 3000;
    window->show();
    QDeadlineTimer deadline(timeoutMs);
    for (bool first = true; !deadline.hasExpired(); first = false) {
        // A window the window manager does not hold among its clients is shown anew: mapping it
        // again asks the window manager to take it.
        if (!first && QGuiApplication::platformName() == QLatin1String("xcb")
            && !order().contains(window->winId())) {
            window->hide();
            window->show();
        }
        window->raise();
        window->activateWindow();
        // Each try waits at most kAskAgainMs, at least 1 ms, and never past the deadline: with
        // 7000 ms left, the tries last 3000, 3000, then 1000 ms.
        const int wait = int(qMin<qint64>(kAskAgainMs, qMax<qint64>(1, deadline.remainingTime())));
        if (QTest::qWaitForWindowActive(window, wait))
            return true;
    }
    // The diagnostic reads root properties through xprop, so it is printed only on xcb.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        std::fprintf(stderr, "Window 0x%llx never became active. %s; %s\n", qulonglong(window->winId()),
                     qPrintable(rootProperty(QStringLiteral("_NET_ACTIVE_WINDOW"))),
                     qPrintable(rootProperty(QStringLiteral("_NET_CLIENT_LIST_STACKING"))));
    return false;
}
