#include "platform/TerminationSignals.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe, read by the handler; -1 while no object holds the handlers.
std::atomic<int> writeEnd{-1};
int readEnd = -1;
// The path of the mark the handler makes, in the file system's encoding, prepared before the
// handlers are installed; null for none.
char arrivalMarkPath[PATH_MAX] = {};
std::atomic<const char *> handlerMark{nullptr};

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    // Before the request is passed on: the mark stands by the time anything answers for it.
    if (const char *path = handlerMark.load()) {
        const int mark = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (mark >= 0)
            ::close(mark);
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

TerminationSignals::TerminationSignals(const QString &arrivalMark, QObject *parent)
    : QObject(parent)
{
    if (writeEnd.load() >= 0)
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // A path too long for the system is no path: no mark then.
    const QByteArray markPath = QFile::encodeName(arrivalMark);
    if (!markPath.isEmpty() && size_t(markPath.size()) < sizeof arrivalMarkPath) {
        qstrncpy(arrivalMarkPath, markPath.constData(), sizeof arrivalMarkPath);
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
