#ifndef WINDOWSTACK_H
#define WINDOWSTACK_H

#include <QList>
#include <QWidget>

// How a window manager keeps the windows of an X server stacked, as xprop reads it from the
// root window.
class WindowStack
{
public:
    // The client windows from the bottom of the stack to its top; empty elsewhere than on an X
    // server (or without a window manager).
    static QList<WId> order();
    // Whether `upper` lies above `lower` in the stack, both in it; waits up to `timeoutMs` for it.
    static bool waitUntilAbove(const QWidget *upper, const QWidget *lower, int timeoutMs = 10000);

private:
    WindowStack() = delete;
};

#endif // WINDOWSTACK_H
