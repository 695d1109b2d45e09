// Loaded with LD_PRELOAD into a program of a sanitizer build, and through its environment into the
// programs it starts (tst_SanitizerReports turns it on, nothing else): in the one whose executable
// is named as TQ_SANITIZER_REPORT_IN says ("tessaquill", "unrar"), the build's sanitizer reports a
// fault made here on purpose as the process starts, as it would report a fault of that program's
// own, and the process goes on: a leaked block (AddressSanitizer's leak checker reports it at
// once, and again at the exit) or a data race (ThreadSanitizer).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#elif defined(__SANITIZE_THREAD__)
#include <thread>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
void *volatile leakedBlock;

// Out of line, so that no copy of the block's address stays in a register of the caller.
__attribute__((noinline)) void leakBlock()
{
    leakedBlock = std::malloc(48);
    leakedBlock = nullptr;
}

void makeReport()
{
    leakBlock();
    __lsan_do_recoverable_leak_check();
}
#elif defined(__SANITIZE_THREAD__)
// Volatile, so that the compiler keeps both writes of a value nobody reads.
volatile int racedValue;

void makeReport()
{
    std::thread writer([] { racedValue = 1; });
    racedValue = 2;
    writer.join();
}
#else
void makeReport()
{
}
#endif

__attribute__((constructor)) void reportInTheNamedProgram()
{
    const char *named = std::getenv("TQ_SANITIZER_REPORT_IN");
    if (named && std::strcmp(named, program_invocation_short_name) == 0)
        makeReport();
}

} // namespace
