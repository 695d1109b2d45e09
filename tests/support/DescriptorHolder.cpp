// Loaded into a program with LD_PRELOAD (see DescriptorHolder.h): once the program listens on a
// local socket (its single-instance socket), it forks a child that runs nothing and stays, holding
// every descriptor of the program (the lock file and that socket among them), as a child of the
// program does between its fork and the exec of par2, unrar or the power tool. The child writes
// its process id into the file TQ_DESCRIPTOR_HOLDER_PID (written aside, then renamed), and ends
// only when killed, or after ten minutes in any case. Without the variable it does nothing.
#include "PreloadOnlyHere.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr unsigned kLongestLifeSeconds = 600;

std::atomic<bool> forked{false};

// Into `buffer` (at least 24 characters), without allocating: the digits' length.
size_t writeDecimal(long value, char *buffer)
{
    char reversed[24];
    size_t length = 0;
    do {
        reversed[length++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (size_t i = 0; i < length; ++i)
        buffer[i] = reversed[length - 1 - i];
    return length;
}

bool isLocalSocket(int fd)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    return ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0 && address.ss_family == AF_UNIX;
}

// In the child, which only makes calls that are safe after a fork of a program with threads.
[[noreturn]] void stayHolding(const std::string &pidFile, const std::string &partial)
{
    const int nothing = ::open("/dev/null", O_RDWR);
    // Not the test's pipes: their ends would stay open after the program was killed.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO && nothing >= 0; ++fd)
        ::dup2(nothing, fd);
    ::alarm(kLongestLifeSeconds);
    char pid[24];
    const size_t length = writeDecimal(long(::getpid()), pid);
    const int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
        (void)!::write(out, pid, length);
        ::close(out);
        ::rename(partial.c_str(), pidFile.c_str());
    }
    for (;;)
        ::pause();
}

} // namespace

extern "C" int listen(int fd, int backlog)
{
    using ListenFunction = int (*)(int, int);
    static const ListenFunction next = reinterpret_cast<ListenFunction>(::dlsym(RTLD_NEXT, "listen"));
    const int result = next(fd, backlog);
    const char *pidFile = std::getenv("TQ_DESCRIPTOR_HOLDER_PID");
    if (result != 0 || !pidFile || !*pidFile || !isLocalSocket(fd) || forked.exchange(true))
        return result;
    const int savedErrno = errno;
    const std::string path = pidFile;
    const std::string partial = path + ".new";
    if (::fork() == 0)
        stayHolding(path, partial);
    errno = savedErrno;
    return result;
}

__attribute__((constructor)) void leaveOutOfChildren()
{
    leavePreloadOutOfChildren(reinterpret_cast<void *>(&listen));
}
