/*
 * Gives a file written aside its real name: Replace renames it straight over the path, while the
 * other policies publish it through WriteAside, first at the path and then, for KeepExisting, at
 * numbered names beside it. Skip gives up after the first taken name.
 */
#include "EntryPlacement.h"

#include "platform/writeaside/WriteAside.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried beside a taken one before giving up.
constexpr int kMaxNumbers = 100000;

// Index where the last path component begins: "dir/a.txt" gives 4, a path without a slash gives 0.
size_t nameStart(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

bool EntryPlacement::clearUnfinished(const std::string &unfinished)
{
    struct stat st {};
    // lstat judges a link itself, not what it leads to; nothing there counts as cleared.
    if (::lstat(unfinished.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return false;
    return ::unlink(unfinished.c_str()) == 0 || errno == ENOENT;
}

std::string EntryPlacement::numberedPath(const std::string &path, int number)
{
    const size_t start = nameStart(path);
    size_t dot = path.find_last_of('.');
    // The number goes before the extension; a name without one, or a hidden name, gets it last.
    if (dot == std::string::npos || dot <= start || dot == path.size() - 1)
        dot = path.size();
    // "dir/a.tar" with 2 gives "dir/a (2).tar"; "dir/.hidden" gives "dir/.hidden (2)".
    return path.substr(0, dot) + " (" + std::to_string(number) + ")" + path.substr(dot);
}

EntryPlacement::Placed EntryPlacement::place(const std::string &unfinished, const std::string &path, Policy policy)
{
    Placed placed;
    if (policy == Policy::Replace) {
        placed.ok = ::rename(unfinished.c_str(), path.c_str()) == 0;
        placed.error = placed.ok ? 0 : errno;
        placed.path = path;
        return placed;
    }
    for (int number = 0; number < kMaxNumbers; ++number) {
        const std::string candidate = number == 0 ? path : numberedPath(path, number);
        const WriteAside::Published published = WriteAside::publish(unfinished, candidate);
        // Any other result of publish is taken to mean the name is taken, so the next number is
        // tried.
        if (published == WriteAside::Published::Done || published == WriteAside::Published::AlreadyThere) {
            placed.ok = true;
            placed.already = published == WriteAside::Published::AlreadyThere;
            placed.path = candidate;
            return placed;
        }
        if (published == WriteAside::Published::Failed) {
            placed.error = errno;
            return placed;
        }
        if (policy == Policy::Skip) {
            placed.taken = true;
            return placed;
        }
    }
    // Reached only by KeepExisting once all 100000 names are taken.
    placed.error = EEXIST;
    return placed;
}
