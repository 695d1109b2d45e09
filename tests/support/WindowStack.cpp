#include "WindowStack.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

QList<WId> WindowStack::order()
{
    QList<WId> stack;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return stack;
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(10000))
        return stack;
    const QString line = QString::fromLatin1(xprop.readAllStandardOutput());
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
            return below >= 0 && stack.indexOf(upper->winId()) > below;
        },
        timeoutMs);
}
