#ifndef TESTTHREAD_H
#define TESTTHREAD_H

#include <QThread>

#include <functional>
#include <utility>

// A thread of a test's own, which runs `body` once started. The body runs straight from run(),
// where ThreadSanitizer watches it: QThread::create runs its function through std::call_once
// inside Qt, and the sanitizer, told to ignore what code without its instrumentation calls,
// sees nothing of what the function does. Its end is sure: destroyed while it runs, it calls
// `stop` (when given) until the body has returned, so that a test that fails midway never
// destroys a running thread (which aborts the test) nor leaves it working on what its fixture's
// clean-up deletes.
class TestThread : public QThread
{
public:
    explicit TestThread(std::function<void()> body, std::function<void()> stop = {})
        : body(std::move(body)), stop(std::move(stop))
    {
    }
    ~TestThread() override { end(); }

    // Waits until the body has returned, telling it to stop meanwhile (when a stop was given),
    // again and again: a stop may be a job or a byte that one wake-up of the body takes.
    void end()
    {
        if (!stop) {
            wait();
            return;
        }
        while (!wait(kStopRepeatMs))
            stop();
    }

    // Whether `thread` (any QThread, told to stop if it must be) ends within `boundMs`. It has
    // ended when this returns, however long that took: a thread destroyed while it runs aborts
    // the test, and one left running works on what the test's clean-up deletes.
    static bool endsWithin(QThread &thread, unsigned long boundMs)
    {
        if (thread.wait(boundMs))
            return true;
        qWarning("A thread did not end within %lu ms: waiting until it does", boundMs);
        thread.wait();
        return false;
    }

protected:
    void run() override { body(); }

private:
    static constexpr unsigned long kStopRepeatMs = 10;

    std::function<void()> body;
    std::function<void()> stop;
};

#endif // TESTTHREAD_H
