// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::setMachineIdentity): the
// computer's identity as the program's own code reads it is the test's. With TQ_MACHINE_ID set,
// the files "/etc/machine-id" and "/var/lib/dbus/machine-id" read as holding that text (nothing
// when it is empty); with TQ_HOST_NAME set, gethostname() gives that name. The libraries it uses
// (Qt's lock files, which name the host) still see the computer's. The programs it starts (unrar)
// keep the library, and so the same identity. Without the variables everything goes through
// untouched.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using OpenFunction = int (*)(const char *, int, ...);
using OpenAtFunction = int (*)(int, const char *, int, ...);
using HostNameFunction = int (*)(char *, size_t);

// Whether the call comes from the executable itself, not from a shared library ("lib...").
bool fromTheProgram(const void *caller)
{
    Dl_info info;
    if (::dladdr(caller, &info) == 0 || !info.dli_fname)
        return true;
    const char *slash = std::strrchr(info.dli_fname, '/');
    return std::strncmp(slash ? slash + 1 : info.dli_fname, "lib", 3) != 0;
}

bool isMachineIdFile(const char *path)
{
    return path && (std::strcmp(path, "/etc/machine-id") == 0 || std::strcmp(path, "/var/lib/dbus/machine-id") == 0);
}

// A file of the test's machine id, open for reading at its start; -1 when there is none to give.
int machineIdFile()
{
    const char *id = std::getenv("TQ_MACHINE_ID");
    if (!id)
        return -1;
    const int fd = ::memfd_create("machine-id", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const size_t length = std::strlen(id);
    if (::write(fd, id, length) != ssize_t(length) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    static const auto next = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int given = isMachineIdFile(path) && fromTheProgram(__builtin_return_address(0)) ? machineIdFile() : -1;
    return given >= 0 ? given : next(path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    static const auto next = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open64"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int given = isMachineIdFile(path) && fromTheProgram(__builtin_return_address(0)) ? machineIdFile() : -1;
    return given >= 0 ? given : next(path, flags, mode);
}

extern "C" int openat(int folder, const char *path, int flags, ...)
{
    static const auto next = reinterpret_cast<OpenAtFunction>(::dlsym(RTLD_NEXT, "openat"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int given = isMachineIdFile(path) && fromTheProgram(__builtin_return_address(0)) ? machineIdFile() : -1;
    return given >= 0 ? given : next(folder, path, flags, mode);
}

extern "C" int gethostname(char *name, size_t length)
{
    static const auto next = reinterpret_cast<HostNameFunction>(::dlsym(RTLD_NEXT, "gethostname"));
    const char *given = std::getenv("TQ_HOST_NAME");
    if (!given || !fromTheProgram(__builtin_return_address(0)))
        return next(name, length);
    if (std::strlen(given) >= length) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::strcpy(name, given);
    return 0;
}
