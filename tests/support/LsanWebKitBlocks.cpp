// Built into every program of an AddressSanitizer build (-DTQ_SANITIZE=ON, see
// scripts/sanitize.sh). WebKit keeps blocks of its own until the process ends (one when a view
// gets its first address, others as it loads a page), none of them the program's to free. A
// suppression matched against whole allocation stacks would also hide the program's own leaks
// wherever WebKit calls the program (a slot connected to a page's signal). Here each block is
// judged as it is made by the code that asked for it: the first frame of its stack past the
// allocator and the libraries any code allocates through (QtCore, the C++ library). A block that
// WebKit's own code asked for is told to LeakSanitizer as one to ignore; any other, the
// program's in a slot that WebKit calls included, is checked as usual.
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <link.h>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, size_t),
                                                         void (*freeHook)(const volatile void *));

namespace {

enum class Code { Other, Passed, WebKit };

// The executable segments of the libraries that decide or are passed.
struct Segment
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    Code code = Code::Other;
};

constexpr std::size_t kMaxSegments = 16;
std::array<Segment, kMaxSegments> segments;
std::size_t segmentCount = 0;
bool webKitLoaded = false;

Code codeOfLibrary(const char *path)
{
    static const char *const passed[] = {"/libasan.so", "/libQt5Core.so", "/libstdc++.so"};
    static const char *const webKit[] = {"/libQt5WebKit.so", "/libQt5WebKitWidgets.so"};
    for (const char *name : passed) {
        if (std::strstr(path, name))
            return Code::Passed;
    }
    for (const char *name : webKit) {
        if (std::strstr(path, name))
            return Code::WebKit;
    }
    return Code::Other;
}

int noteSegments(dl_phdr_info *info, size_t, void *)
{
    const Code code = info->dlpi_name ? codeOfLibrary(info->dlpi_name) : Code::Other;
    if (code == Code::Other)
        return 0;
    webKitLoaded = webKitLoaded || code == Code::WebKit;
    for (int i = 0; i < info->dlpi_phnum && segmentCount < kMaxSegments; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X)) {
            const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
            segments[segmentCount++] = {start, start + header.p_memsz, code};
        }
    }
    return 0;
}

Code codeAt(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = 0; i < segmentCount; ++i) {
        if (at >= segments[i].start && at < segments[i].end)
            return segments[i].code;
    }
    return Code::Other;
}

void judgeBlock(const volatile void *block, size_t)
{
    constexpr std::size_t kFrames = 8;
    void *frames[kFrames];
    int thread = 0;
    void *address = const_cast<void *>(block);
    const std::size_t count = __asan_get_alloc_stack(address, frames, kFrames, &thread);
    for (std::size_t i = 0; i < count; ++i) {
        const Code code = codeAt(frames[i]);
        if (code == Code::Passed)
            continue;
        if (code == Code::WebKit)
            __lsan_ignore_object(address);
        return;
    }
}

void leaveFreed(const volatile void *) {}

// Before main(), once the libraries the program links are loaded; nothing to do without WebKit.
struct Installation
{
    Installation()
    {
        dl_iterate_phdr(noteSegments, nullptr);
        if (webKitLoaded)
            __sanitizer_install_malloc_and_free_hooks(judgeBlock, leaveFreed);
    }
} installation;

} // namespace
