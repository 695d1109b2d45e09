// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::stopAtWrite): once the
// process has written TQ_WRITE_STOP_AFTER bytes into files whose path begins with
// TQ_WRITE_STOP_PREFIX, it stops itself (SIGSTOP) in the middle of that write, once. A test can
// then end it there (SIGKILL, or SIGTERM and SIGCONT) knowing exactly where the step stands,
// whatever the machine's load. With TQ_WRITE_STOP_HOLD (a file's path) only the writing thread
// waits there, while that file exists, and the rest of the program goes on: it makes the file
// "<path>.held" when it begins to wait. With TQ_WRITE_STOP_TEXT instead of TQ_WRITE_STOP_AFTER,
// it stops itself (or, with TQ_WRITE_STOP_HOLD, holds the writing thread) just before the first
// write under the prefix that holds that text: none of that write is done. Without these variables
// every write goes through untouched.
//
// Removals likewise (see ProgramRunner::stopAtRemoval): with TQ_REMOVE_STOP_FOLDER,
// TQ_REMOVE_STOP_NAME and TQ_REMOVE_STOP_AT (a count n), the process stops itself just before it
// removes (unlink, unlinkat) the n-th existing file whose path begins with the folder and whose
// name begins with the name, once: the n - 1 before are gone, that one is still there. With
// TQ_REMOVE_STOP_HOLD (a file's path) only the removing thread waits there, while that file exists,
// as for a write (and it makes "<path>.held" when it begins to wait).
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

using WriteFunction = ssize_t (*)(int, const void *, size_t);

struct Settings
{
    std::string prefix;
    long long after = -1;
    std::string text;
    std::string hold;
    std::string removeFolder;
    std::string removeName;
    long long removeAt = -1;
    std::string removeHold;
};

const Settings &settings()
{
    static const Settings read = [] {
        Settings s;
        const char *prefix = std::getenv("TQ_WRITE_STOP_PREFIX");
        const char *after = std::getenv("TQ_WRITE_STOP_AFTER");
        const char *text = std::getenv("TQ_WRITE_STOP_TEXT");
        if (prefix && after && *prefix) {
            s.prefix = prefix;
            s.after = std::atoll(after);
        } else if (prefix && text && *prefix && *text) {
            s.prefix = prefix;
            s.text = text;
        }
        if (const char *hold = std::getenv("TQ_WRITE_STOP_HOLD"))
            s.hold = hold;
        const char *removeFolder = std::getenv("TQ_REMOVE_STOP_FOLDER");
        const char *removeName = std::getenv("TQ_REMOVE_STOP_NAME");
        const char *removeAt = std::getenv("TQ_REMOVE_STOP_AT");
        if (removeFolder && removeName && removeAt && *removeFolder) {
            s.removeFolder = removeFolder;
            s.removeName = removeName;
            s.removeAt = std::atoll(removeAt);
        }
        if (const char *removeHold = std::getenv("TQ_REMOVE_STOP_HOLD"))
            s.removeHold = removeHold;
        return s;
    }();
    return read;
}

std::atomic<long long> written{0};
std::atomic<bool> stopped{false};
std::atomic<long long> removals{0};
std::atomic<bool> stoppedAtRemoval{false};

bool underPrefix(int fd, const std::string &prefix)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    return size_t(length) >= prefix.size() && std::memcmp(path, prefix.data(), prefix.size()) == 0;
}

// The calling thread waits while the hold file exists; the test removes it to let the write go on.
void holdThisThread(const std::string &hold)
{
    const int held = ::open((hold + ".held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (held >= 0)
        ::close(held);
    const struct timespec pause {0, 10 * 1000 * 1000};
    while (::access(hold.c_str(), F_OK) == 0)
        ::nanosleep(&pause, nullptr);
}

} // namespace

extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    static const WriteFunction next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "write"));
    const Settings &s = settings();
    if ((s.after < 0 && s.text.empty()) || stopped.load() || count == 0)
        return next(fd, buffer, count);
    const int savedErrno = errno;
    if (!underPrefix(fd, s.prefix)) {
        errno = savedErrno;
        return next(fd, buffer, count);
    }
    errno = savedErrno;
    if (!s.text.empty()) {
        if (::memmem(buffer, count, s.text.data(), s.text.size()) && !stopped.exchange(true)) {
            if (!s.hold.empty())
                holdThisThread(s.hold);
            else
                ::raise(SIGSTOP);
        }
        return next(fd, buffer, count);
    }
    // Half of this write goes first, so that the file is cut inside, not at a write's edge.
    if (written.fetch_add(static_cast<long long>(count)) + static_cast<long long>(count) >= s.after && !stopped.exchange(true)) {
        const size_t half = count / 2;
        const ssize_t first = half > 0 ? next(fd, buffer, half) : 0;
        if (!s.hold.empty())
            holdThisThread(s.hold);
        else
            ::raise(SIGSTOP); // to this very thread: it stops on its way back, before another write
        return first > 0 ? first : next(fd, buffer, count);
    }
    return next(fd, buffer, count);
}

namespace {

// The path that `path` names from the folder `folderFd` (unlinkat's way); empty when unknown.
std::string pathFrom(int folderFd, const char *path)
{
    if (!path)
        return std::string();
    if (path[0] == '/')
        return path;
    char folder[4096];
    if (folderFd == AT_FDCWD) {
        if (!::getcwd(folder, sizeof folder))
            return std::string();
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", folderFd);
        const ssize_t length = ::readlink(link, folder, sizeof folder - 1);
        if (length <= 0)
            return std::string();
        folder[length] = '\0';
    }
    return std::string(folder) + '/' + path;
}

// Stops the process before the chosen removal; every other removal goes through untouched.
void beforeRemoval(const std::string &path)
{
    const Settings &s = settings();
    if (s.removeAt < 0 || stoppedAtRemoval.load() || path.compare(0, s.removeFolder.size(), s.removeFolder) != 0)
        return;
    const std::string::size_type slash = path.rfind('/');
    if (path.compare(slash + 1, s.removeName.size(), s.removeName) != 0)
        return;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return;
    if (removals.fetch_add(1) + 1 != s.removeAt || stoppedAtRemoval.exchange(true))
        return;
    if (!s.removeHold.empty())
        holdThisThread(s.removeHold);
    else
        ::raise(SIGSTOP);
}

} // namespace

extern "C" int unlink(const char *path)
{
    using UnlinkFunction = int (*)(const char *);
    static const UnlinkFunction next = reinterpret_cast<UnlinkFunction>(::dlsym(RTLD_NEXT, "unlink"));
    const int savedErrno = errno;
    beforeRemoval(pathFrom(AT_FDCWD, path));
    errno = savedErrno;
    return next(path);
}

extern "C" int unlinkat(int folderFd, const char *path, int flags)
{
    using UnlinkatFunction = int (*)(int, const char *, int);
    static const UnlinkatFunction next = reinterpret_cast<UnlinkatFunction>(::dlsym(RTLD_NEXT, "unlinkat"));
    const int savedErrno = errno;
    beforeRemoval(pathFrom(folderFd, path));
    errno = savedErrno;
    return next(folderFd, path, flags);
}
