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
    // How long a test waits for the window manager to activate or raise a window: long, since
    // on a loaded machine (the sanitizer builds beside other tests) it takes seconds.
    static constexpr int kWaitMs = 60000;

    // Shows the window the test works in and waits until it is active, asking the window manager
    // again every few seconds (and showing the window anew while the window manager does not hold
    // it): one busy beside other tests can let a first request go. What the window manager says
    // is active is told when it never comes.
    static bool showActive(QWidget *window, int timeoutMs = kWaitMs);

    // Whether `upper` lies above `lower` in the stack, both in it; waits up to `timeoutMs` for it.
    static bool waitUntilAbove(const QWidget *upper, const QWidget *lower, int timeoutMs = kWaitMs);

private:
    WindowStack() = delete;
};

#endif // WINDOWSTACK_H
