// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::holdThreadAtStart): the
// thread that Qt names TQ_THREAD_HOLD_NAME as it starts (a QThread takes its class name just
// before its run() begins) waits right there, as a busy machine may keep a thread from running,
// until the GUI thread has handled every event posted before the main window was first shown:
// whatever the program's start hands that thread, it hands it before the thread's run() has begun.
// Files named TQ_THREAD_HOLD_FILE plus a suffix tell a test how far it came: ".held" once the
// thread waits, ".released" once it goes on, ".idle" once it then waits in vain (a worker waiting
// for a job that does not come): its first wait on a condition variable ends by its time-out, and
// the GUI thread has since handled everything posted until then (a job handed over on the way
// included) without the thread being woken. Without the variables it does nothing.
#include "PreloadOnlyHere.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

namespace {

struct Settings
{
    std::string threadName;
    std::string markerBase;
};

const Settings &settings()
{
    static const Settings read = [] {
        Settings s;
        const char *name = std::getenv("TQ_THREAD_HOLD_NAME");
        const char *file = std::getenv("TQ_THREAD_HOLD_FILE");
        if (name && file && *name && *file) {
            s.threadName = name;
            s.markerBase = file;
        }
        return s;
    }();
    return read;
}

std::atomic<bool> held{false};
// Set by the GUI thread once it has handled what was posted before the main window showed.
std::atomic<bool> windowSettled{false};
thread_local bool releasedHere = false;
thread_local bool firstTimeOutSeen = false;
// Whether a wait of the thread let go ended by a wake-up, not by its time-out.
std::atomic<bool> wokenAfterRelease{false};

void mark(const char *suffix)
{
    const std::string path = settings().markerBase + suffix;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

void holdThisThread()
{
    mark(".held");
    const struct timespec pause {0, 5 * 1000 * 1000};
    while (!windowSettled.load())
        ::nanosleep(&pause, nullptr);
    releasedHere = true;
    mark(".released");
}

// Sees the main window's first showing and posts, behind everything posted until then, the event
// that lets the held thread go.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(QObject *application) : QObject(application) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMainWindow *>(watched) && !posted) {
            posted = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { windowSettled = true; }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool posted = false;
};

void watchTheApplication()
{
    if (settings().threadName.empty())
        return;
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new ShowWatcher(application));
}

// Before main, while the program has one thread: the children it starts later inherit LD_PRELOAD
// without this library.
__attribute__((constructor)) void leaveOutOfChildren()
{
    leavePreloadOutOfChildren(reinterpret_cast<void *>(&leaveOutOfChildren));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchTheApplication)

extern "C" int prctl(int option, ...)
{
    using PrctlFunction = int (*)(int, ...);
    static const PrctlFunction next = reinterpret_cast<PrctlFunction>(::dlsym(RTLD_NEXT, "prctl"));
    va_list arguments;
    va_start(arguments, option);
    const unsigned long second = va_arg(arguments, unsigned long);
    const unsigned long third = va_arg(arguments, unsigned long);
    const unsigned long fourth = va_arg(arguments, unsigned long);
    const unsigned long fifth = va_arg(arguments, unsigned long);
    va_end(arguments);
    const int result = next(option, second, third, fourth, fifth);
    const Settings &s = settings();
    if (option == PR_SET_NAME && second != 0 && !s.threadName.empty()
        && std::strcmp(reinterpret_cast<const char *>(second), s.threadName.c_str()) == 0 && !held.exchange(true))
        holdThisThread();
    return result;
}

extern "C" int pthread_cond_timedwait(pthread_cond_t *condition, pthread_mutex_t *mutex, const struct timespec *until)
{
    using WaitFunction = int (*)(pthread_cond_t *, pthread_mutex_t *, const struct timespec *);
    static const WaitFunction next = reinterpret_cast<WaitFunction>(::dlsym(RTLD_NEXT, "pthread_cond_timedwait"));
    const int result = next(condition, mutex, until);
    if (!releasedHere)
        return result;
    if (result == 0) {
        wokenAfterRelease = true;
    } else if (result == ETIMEDOUT && !firstTimeOutSeen) {
        firstTimeOutSeen = true;
        // Behind whatever the GUI thread has still to hand over.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                if (!wokenAfterRelease.load())
                    mark(".idle");
            },
            Qt::QueuedConnection);
    }
    return result;
}
