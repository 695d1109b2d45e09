#include "platform/TerminationSignals.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe, read by the handler; -1 while no object holds the handlers.
std::atomic<int> writeEnd{-1};
int readEnd = -1;
// The paths of the mark the handler makes and of the file it renames to it, in the file system's
// encoding, prepared before the handlers are installed; null for none.
char arrivalMarkPath[PATH_MAX] = {};
char preparedMarkPath[PATH_MAX] = {};
std::atomic<const char *> handlerMark{nullptr};
std::atomic<const char *> handlerPreparedMark{nullptr};

// Copies a path into `target` for the handler; false for a path too long for the system (no path).
bool keepPath(const QString &path, char (&target)[PATH_MAX])
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || size_t(encoded.size()) >= sizeof target)
        return false;
    qstrncpy(target, encoded.constData(), sizeof target);
    return true;
}

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    // Before the request is passed on: the mark stands by the time anything answers for it.
    if (const char *path = handlerMark.load()) {
        const char *prepared = handlerPreparedMark.load();
        if (!prepared || ::rename(prepared, path) != 0) {
            const int mark = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (mark >= 0)
                ::close(mark);
        }
    }
    const int fd = writeEnd.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request; losing this one changes nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    for (int signalNumber : kHandledSignals) {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace

TerminationSignals::TerminationSignals(const QString &arrivalMark, const QString &preparedMark, QObject *parent)
    : QObject(parent)
{
    if (writeEnd.load() >= 0)
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // A path too long for the system is no path: no mark then, or one made anew.
    if (keepPath(arrivalMark, arrivalMarkPath)) {
        if (keepPath(preparedMark, preparedMarkPath))
            handlerPreparedMark.store(preparedMarkPath);
        handlerMark.store(arrivalMarkPath);
    }
    readEnd = fds[0];
    writeEnd.store(fds[1]);
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    setHandler(onTerminationSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier)
        return;
    setHandler(SIG_DFL);
    handlerMark.store(nullptr);
    handlerPreparedMark.store(nullptr);
    const int fd = writeEnd.exchange(-1);
    delete notifier;
    ::close(fd);
    ::close(readEnd);
    readEnd = -1;
}

void TerminationSignals::readSignals()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t count = ::read(readEnd, numbers, sizeof numbers);
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i)
            emit terminationRequested(numbers[i]);
    }
}
