#include "platform/writeaside/WriteAside.h"

#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const char *const kPrefix = WriteAside::kFolderPrefix;
const char kMarkPrefix[] = "mark-";
// Hex digits of the key's digest in the folder's name: two jobs never meet by chance.
constexpr size_t kDigits = 16;
// Names tried for the job's folder before giving up.
constexpr int kMaxCandidates = 1000;
// Free names in a row past which no folder of the job is looked for.
constexpr int kFreeNamesEnding = 8;
// Tries at making the folder when another maker takes its name in the meantime.
constexpr int kMakeTries = 8;
constexpr size_t kCompareChunk = 1024 * 1024;

std::string hex(const unsigned char *bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
    return text;
}

// SipHash-2-4 (Aumasson and Bernstein): a keyed 64-bit hash of short texts that nobody who lacks
// the key can forge or predict, at a few cycles a byte, with nothing to set up (a job makes and
// checks its folder for every file it writes).
struct SipKey
{
    uint64_t k0;
    uint64_t k1;
};

uint64_t rotated(uint64_t x, int bits)
{
    return (x << bits) | (x >> (64 - bits));
}

uint64_t littleEndian64(const unsigned char *bytes)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

uint64_t sipHash(const SipKey &key, const std::string &text)
{
    uint64_t v0 = 0x736f6d6570736575ull ^ key.k0;
    uint64_t v1 = 0x646f72616e646f6dull ^ key.k1;
    uint64_t v2 = 0x6c7967656e657261ull ^ key.k0;
    uint64_t v3 = 0x7465646279746573ull ^ key.k1;
    const auto round = [&] {
        v0 += v1; v1 = rotated(v1, 13); v1 ^= v0; v0 = rotated(v0, 32);
        v2 += v3; v3 = rotated(v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotated(v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotated(v1, 17); v1 ^= v2; v2 = rotated(v2, 32);
    };
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const size_t whole = text.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) {
        const uint64_t m = littleEndian64(bytes + i);
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    }
    uint64_t last = uint64_t(text.size() & 0xff) << 56;
    for (size_t i = whole; i < text.size(); ++i)
        last |= uint64_t(bytes[i]) << (8 * (i - whole));
    v3 ^= last;
    round();
    round();
    v0 ^= last;
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        round();
    return v0 ^ v1 ^ v2 ^ v3;
}

std::string hex64(uint64_t value)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// Names made from paths need no secret, only the same digits everywhere: a key of the program's.
const SipKey kNameKey{0x7465737361717569ull, 0x6c6c2d6173696465ull};

// The same key, whichever way its path is written: absolute, without "." or ".." parts, doubled
// or trailing slashes. Links are not resolved: the key is the path as the job names it.
std::string normalizedKey(const std::string &key)
{
    std::string path = key;
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            path = std::string(cwd) + "/" + path;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normalized;
    for (const std::string &part : parts)
        normalized += "/" + part;
    return normalized.empty() ? std::string("/") : normalized;
}

std::string keyDigits(const std::string &jobKey)
{
    return hex64(sipHash(kNameKey, normalizedKey(jobKey))).substr(0, kDigits);
}

// The first 256 bytes of a file; empty when it cannot be read, `error` (when given) then holding
// the errno of the failure (0 once it was read).
std::string readSmallFile(const char *path, int *error = nullptr, int openFlags = 0)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | openFlags);
    if (fd < 0) {
        if (error)
            *error = errno;
        return std::string();
    }
    char buffer[256];
    const ssize_t count = WriteAside::readFully(fd, buffer, sizeof buffer);
    if (error)
        *error = count < 0 ? errno : 0;
    ::close(fd);
    return count > 0 ? std::string(buffer, size_t(count)) : std::string();
}

SipKey keyFromSecret(const std::string &secret)
{
    return SipKey{sipHash(kNameKey, "first half " + secret), sipHash(kNameKey, "second half " + secret)};
}

// What only this user's program on this computer knows: the computer's machine id (readable by
// the computer's users alone, never part of anything downloaded) and the user's id, as a key.
// Marks made with it are still taken for the program's own (see programKey).
const SipKey &computerKey()
{
    static const SipKey key = [] {
        std::string id = readSmallFile("/etc/machine-id");
        if (id.empty())
            id = readSmallFile("/var/lib/dbus/machine-id");
        if (id.empty()) {
            char host[256] = {};
            ::gethostname(host, sizeof host - 1);
            id = host;
        }
        return keyFromSecret(id + ":" + std::to_string(::geteuid()));
    }();
    return key;
}

// The key file holds kKeyBytes random bytes as hex digits, and a line end.
constexpr size_t kKeyBytes = 16;

bool keyFromText(const std::string &text, SipKey &key)
{
    std::string digits = text;
    if (!digits.empty() && digits.back() == '\n')
        digits.pop_back();
    if (digits.size() != kKeyBytes * 2)
        return false;
    unsigned char bytes[kKeyBytes];
    for (size_t i = 0; i < kKeyBytes; ++i) {
        const std::string pair = digits.substr(i * 2, 2);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return false;
        bytes[i] = static_cast<unsigned char>(std::stoul(pair, nullptr, 16));
    }
    key = SipKey{littleEndian64(bytes), littleEndian64(bytes + 8)};
    return true;
}

// What stands at the key file's path.
enum class KeyFile {
    Read,       // a key, now in `key`
    Missing,    // nothing
    Damaged,    // a plain file that holds no key
    Unreadable  // something that cannot be read (errno tells why): no key is made over it
};

KeyFile readKeyFile(const std::string &path, SipKey &key, int &error)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = errno;
        return error == ENOENT ? KeyFile::Missing : KeyFile::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return KeyFile::Unreadable;
    }
    const std::string text = readSmallFile(path.c_str(), &error, O_NOFOLLOW);
    if (error != 0)
        return error == ENOENT ? KeyFile::Missing : KeyFile::Unreadable;
    return keyFromText(text, key) ? KeyFile::Read : KeyFile::Damaged;
}

bool readKeyFile(const std::string &path, SipKey &key)
{
    int error = 0;
    return readKeyFile(path, key, error) == KeyFile::Read;
}

bool randomBytes(unsigned char *bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::getrandom(bytes + done, count - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

bool writeAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += size_t(count);
    }
    return true;
}

// The folder that holds `path` keeps the names given in it across a power cut.
void syncFolderOf(const std::string &path)
{
    const std::string::size_type slash = path.rfind('/');
    WriteAside::syncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}

// A new key, written aside (readable by the user alone) and then given the file's name, over a
// damaged file there; a key another start wrote meanwhile is taken instead. Its name is synced
// with its folder: a key lost in a power cut would make the folders marked with it strangers.
bool makeKeyFile(const std::string &path, bool damagedThere, SipKey &key)
{
    unsigned char bytes[kKeyBytes];
    if (!randomBytes(bytes, sizeof bytes))
        return false;
    const std::string temporary = path + ".new-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, hex(bytes, sizeof bytes) + "\n") && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return false;
    }
    const int error = damagedThere ? (::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno)
                                   : WriteAside::renameNoReplace(temporary.c_str(), path.c_str());
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error == EEXIST && readKeyFile(path, key);
    }
    syncFolderOf(path);
    key = SipKey{littleEndian64(bytes), littleEndian64(bytes + 8)};
    return true;
}

// The key the program's marks are made with: its own key (see WriteAside::useKeyFile), else the
// computer's. Set before the program's threads begin, read by them all.
struct ProgramKey
{
    std::mutex mutex;
    bool read = false;
    bool own = false;
    SipKey key{};
};

ProgramKey &programKeyState()
{
    static ProgramKey state;
    return state;
}

// Its own key when a key file was named to it (the program, or the unrar it runs), else the
// computer's; whether it is its own.
SipKey programKey(bool *own = nullptr)
{
    ProgramKey &state = programKeyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.read) {
        state.read = true;
        const char *file = std::getenv(WriteAside::kKeyFileVariable);
        state.own = file && *file && readKeyFile(file, state.key);
    }
    if (own)
        *own = state.own;
    return state.own ? state.key : computerKey();
}

std::string markNameWith(const SipKey &key, const std::string &digits)
{
    const std::string message = "write-aside folder " + digits;
    return kMarkPrefix + hex64(sipHash(key, message)) + hex64(sipHash(key, message + " again"));
}

// The mark is an empty file (it takes no room) whose name only the program's key gives.
std::string markName(const std::string &digits)
{
    return markNameWith(programKey(), digits);
}

// The mark a folder made before the program had a key of its own holds: made from the
// computer's key. Empty when the program has none (it is then markName's).
std::string computerMarkName(const std::string &digits)
{
    bool own = false;
    programKey(&own);
    return own ? markNameWith(computerKey(), digits) : std::string();
}

std::string joined(const std::string &folder, const std::string &name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string candidateName(const std::string &digits, int number)
{
    std::string name = kPrefix + digits;
    if (number > 0)
        name += "-" + std::to_string(number);
    return name;
}

bool isAllDigits(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char kGoneInfix[] = ".gone-";
const char kNewInfix[] = ".new-";

// A name the job's folders take: a candidate, one being made (".new-..."), or one being removed
// (".gone-...").
bool isJobFolderName(const std::string &name, const std::string &digits)
{
    const std::string base = kPrefix + digits;
    if (name.compare(0, base.size(), base) != 0)
        return false;
    const std::string rest = name.substr(base.size());
    return rest.empty() || (rest[0] == '-' && isAllDigits(rest.substr(1))) || rest.compare(0, sizeof kNewInfix - 1, kNewInfix) == 0
           || rest.compare(0, sizeof kGoneInfix - 1, kGoneInfix) == 0;
}

std::string lowered(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

bool isAvoided(const std::string &name, const std::vector<std::string> &avoid)
{
    const std::string low = lowered(name);
    return std::any_of(avoid.begin(), avoid.end(), [&](const std::string &other) { return lowered(other) == low; });
}

bool holdsFile(int fd, const std::string &name)
{
    struct stat st {};
    return !name.empty() && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Whether the folder open at `fd` holds the job's mark. A folder marked the computer's way is
// the job's too: it takes the program's mark at once, in one rename (it is never without one),
// so that it stays the job's when the computer's identity changes.
bool holdsMark(int fd, const std::string &digits)
{
    const std::string mark = markName(digits);
    if (holdsFile(fd, mark))
        return true;
    const std::string earlier = computerMarkName(digits);
    if (!holdsFile(fd, earlier))
        return false;
    ::renameat(fd, earlier.c_str(), fd, mark.c_str());
    return true;
}

// Opens the folder at `path` when it is the job's (a folder, never through a link, with the
// mark): its descriptor, else -1.
int openJobFolder(int parent, const char *path, const std::string &digits)
{
    const int fd = ::openat(parent, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !holdsMark(fd, digits)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isJobFolder(const std::string &path, const std::string &digits)
{
    const int fd = openJobFolder(AT_FDCWD, path.c_str(), digits);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool exists(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool writeMark(int folder, const std::string &digits)
{
    const int fd = ::openat(folder, markName(digits).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The names of the folders this process is making (makeFolderAt) until they are marked: a removal
// in another thread leaves them to their maker.
std::mutex &namesBeingMadeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::string> &namesBeingMade()
{
    static std::set<std::string> names;
    return names;
}

class BeingMade
{
public:
    explicit BeingMade(const std::string &name)
        : m_name(name)
    {
        std::lock_guard<std::mutex> lock(namesBeingMadeMutex());
        namesBeingMade().insert(m_name);
    }
    ~BeingMade()
    {
        std::lock_guard<std::mutex> lock(namesBeingMadeMutex());
        namesBeingMade().erase(m_name);
    }
    BeingMade(const BeingMade &) = delete;
    BeingMade &operator=(const BeingMade &) = delete;

private:
    std::string m_name;
};

// Whether `name` is that of a folder of the job begun by makeFolderAt (".new-<process>-<n>") whose
// maker is gone: a process that ended (a stop between the folder and its mark), or this one, which
// is not making it now (the number of a process that ran before a restart).
bool isBegunByAMakerGone(const std::string &name, const std::string &digits)
{
    const std::string base = kPrefix + digits + kNewInfix;
    if (name.compare(0, base.size(), base) != 0)
        return false;
    const std::string rest = name.substr(base.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash > 9 || !isAllDigits(rest.substr(0, dash)) || !isAllDigits(rest.substr(dash + 1)))
        return false;
    const pid_t maker = pid_t(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
    if (maker == ::getpid()) {
        std::lock_guard<std::mutex> lock(namesBeingMadeMutex());
        return namesBeingMade().count(name) == 0;
    }
    return maker > 0 && ::kill(maker, 0) != 0 && errno == ESRCH;
}

// Makes the job's folder at `target`: made whole (with its mark) under a name of its own, then
// renamed, so that a folder of the job's name is always one with its mark. 0, or the errno
// (EEXIST when something took the name meanwhile).
int makeFolderAt(const std::string &folder, const std::string &target, const std::string &digits)
{
    static std::atomic<unsigned> counter{0};
    const std::string name = kPrefix + digits + kNewInfix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const BeingMade beingMade(name);
    const std::string temporary = joined(folder, name);
    if (::mkdir(temporary.c_str(), 0700) != 0)
        return errno;
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && !writeMark(fd, digits))
        error = errno;
    if (fd >= 0)
        ::close(fd);
    if (error == 0)
        error = WriteAside::renameNoReplace(temporary.c_str(), target.c_str());
    if (error != 0) {
        ::unlink(joined(temporary, markName(digits)).c_str());
        ::rmdir(temporary.c_str());
    }
    return error;
}

struct Search
{
    std::string found;     // the job's folder, at a name not avoided
    std::string misplaced; // the job's folder, at an avoided name
    std::string freeName;  // the first name free and not avoided
};

// Candidates are looked at in turn until the job's folder is found, or until a few names in a row
// are free: a name that was taken may be free again (a file moved away, the job's folder moved off
// it), with the job's folder past it.
Search search(const std::string &folder, const std::string &digits, const std::vector<std::string> &avoid)
{
    Search result;
    int freeInARow = 0;
    for (int number = 0; number < kMaxCandidates && freeInARow < kFreeNamesEnding; ++number) {
        const std::string name = candidateName(digits, number);
        const std::string path = joined(folder, name);
        const bool avoided = isAvoided(name, avoid);
        if (!exists(path)) {
            ++freeInARow;
            if (!avoided && result.freeName.empty())
                result.freeName = path;
            continue;
        }
        freeInARow = 0;
        if (!isJobFolder(path, digits))
            continue;
        if (!avoided) {
            result.found = path;
            return result;
        }
        if (result.misplaced.empty())
            result.misplaced = path;
    }
    return result;
}

// Calls `each` with the descriptor of `folder`, and the descriptor and name of every folder of
// the job in it; `unmarked` with the descriptor of `folder` and the name of every other entry of
// the job's names (no folder, or a folder without the job's mark).
template<typename Each, typename Unmarked>
void forEachJobFolder(const std::string &folder, const std::string &digits, Each each, Unmarked unmarked)
{
    DIR *entries = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!entries)
        return;
    const int parent = ::dirfd(entries);
    std::vector<std::string> names;
    while (const struct dirent *entry = ::readdir(entries)) {
        if (isJobFolderName(entry->d_name, digits))
            names.emplace_back(entry->d_name);
    }
    for (const std::string &name : names) {
        const int fd = openJobFolder(parent, name.c_str(), digits);
        if (fd < 0) {
            unmarked(parent, name);
            continue;
        }
        each(parent, fd, name);
        ::close(fd);
    }
    ::closedir(entries);
}

template<typename Each>
void forEachJobFolder(const std::string &folder, const std::string &digits, Each each)
{
    forEachJobFolder(folder, digits, each, [](int, const std::string &) {});
}

// The names in the folder open at `fd`, but the `marks`.
std::vector<std::string> namesIn(int fd, const std::vector<std::string> &marks)
{
    std::vector<std::string> names;
    // Close-on-exec like every descriptor of the program: a child forked meanwhile must not keep it.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *entries = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!entries) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(entries);
    while (const struct dirent *entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && std::find(marks.begin(), marks.end(), name) == marks.end())
            names.push_back(name);
    }
    ::closedir(entries);
    return names;
}

bool isGoneName(const std::string &name, const std::string &digits)
{
    const std::string base = kPrefix + digits + kGoneInfix;
    return name.compare(0, base.size(), base) == 0;
}

// Renames `from` to `to`, both relative to the folder open at `parent` (or absolute), never over
// anything; 0, else the errno of the failure.
int renameNoReplaceAt(int parent, const char *from, const char *to)
{
    if (::renameat2(parent, from, parent, to, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // A file system that cannot rename without replacing: a hard link never replaces either.
    if (::linkat(parent, from, parent, to, 0) == 0) {
        ::unlinkat(parent, from, 0);
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Nor links (FAT), or a folder: the check and the rename are then two steps.
    struct stat st {};
    if (::fstatat(parent, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(parent, from, parent, to) == 0 ? 0 : errno;
}

// Removes the folder `name` open at `fd` in `parent` once it holds nothing but the mark; the
// mark is put back when something came in meanwhile. The folder takes a name of its removal
// first, its mark still in it: a stop between the mark and the folder then leaves an empty
// folder known as the job's by that name (removeAll takes it), never one without a mark at
// one of the job's names, which nothing would take for the job's any more.
void removeWhenOnlyMarked(int parent, int fd, const std::string &name, const std::string &digits)
{
    static std::atomic<unsigned> counter{0};
    const std::string mark = markName(digits);
    const std::string earlier = computerMarkName(digits);
    if (!namesIn(fd, {mark, earlier}).empty())
        return;
    std::string current = name;
    if (!isGoneName(name, digits)) {
        const std::string gone = kPrefix + digits + kGoneInfix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (renameNoReplaceAt(parent, name.c_str(), gone.c_str()) == 0)
            current = gone;
    }
    ::unlinkat(fd, mark.c_str(), 0);
    if (!earlier.empty())
        ::unlinkat(fd, earlier.c_str(), 0);
    if (::unlinkat(parent, current.c_str(), AT_REMOVEDIR) == 0)
        return;
    writeMark(fd, digits);
    if (current != name)
        renameNoReplaceAt(parent, current.c_str(), name.c_str());
}

bool statPlainFile(const char *path, struct stat &st)
{
    return ::lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}

const char kWrittenAttribute[] = "user.tessaquill.written";

// The job's part first, then the owner's: a file of the job's is told without knowing its owner.
std::string writtenMark(const std::string &jobKey, const std::string &owner)
{
    const std::string job = "written " + keyDigits(jobKey);
    const std::string message = job + " for " + owner;
    const SipKey key = programKey();
    return hex64(sipHash(key, job)) + hex64(sipHash(key, message)) + hex64(sipHash(key, message + " again"));
}

constexpr size_t kJobMarkLength = 16;

// The mark the file at `path` carries; empty when none (or it is no plain file).
std::string writtenMarkOf(const std::string &path)
{
    struct stat st {};
    if (!statPlainFile(path.c_str(), st))
        return std::string();
    char value[128];
    const ssize_t length = ::lgetxattr(path.c_str(), kWrittenAttribute, value, sizeof value);
    return length > 0 ? std::string(value, size_t(length)) : std::string();
}

bool sameBytes(int first, int second)
{
    std::vector<char> a(kCompareChunk);
    std::vector<char> b(kCompareChunk);
    for (;;) {
        const ssize_t countA = WriteAside::readFully(first, a.data(), a.size());
        const ssize_t countB = WriteAside::readFully(second, b.data(), b.size());
        if (countA < 0 || countA != countB)
            return false;
        if (countA == 0)
            return true;
        if (std::memcmp(a.data(), b.data(), size_t(countA)) != 0)
            return false;
    }
}

} // namespace

std::string WriteAside::folderName(const std::string &jobKey)
{
    return candidateName(keyDigits(jobKey), 0);
}

std::string WriteAside::make(const std::string &folder, const std::string &jobKey, const std::vector<std::string> &avoid)
{
    if (folder.empty()) {
        errno = ENOENT;
        return std::string();
    }
    const std::string digits = keyDigits(jobKey);
    for (int attempt = 0; attempt < kMakeTries; ++attempt) {
        const Search found = search(folder, digits, avoid);
        if (!found.found.empty())
            return found.found;
        if (found.freeName.empty()) {
            errno = EEXIST;
            return std::string();
        }
        // Off a name about to be taken by one of the job's own files.
        if (!found.misplaced.empty()) {
            if (renameNoReplace(found.misplaced.c_str(), found.freeName.c_str()) == 0)
                return found.freeName;
            continue;
        }
        const int error = makeFolderAt(folder, found.freeName, digits);
        if (error == 0 || (error == EEXIST && isJobFolder(found.freeName, digits)))
            return found.freeName;
        if (error != EEXIST) {
            errno = error;
            return std::string();
        }
    }
    errno = EEXIST;
    return std::string();
}

std::string WriteAside::find(const std::string &folder, const std::string &jobKey)
{
    if (folder.empty())
        return std::string();
    const std::string digits = keyDigits(jobKey);
    const Search found = search(folder, digits, {});
    return found.found;
}

std::string WriteAside::partialIn(const std::string &asideFolder, const std::string &relativePath)
{
    return joined(asideFolder, "p-" + hex64(sipHash(kNameKey, relativePath)) + hex64(sipHash(kNameKey, "+" + relativePath)));
}

std::string WriteAside::partialFor(const std::string &folder, const std::string &jobKey,
                                   const std::string &relativePath, const std::vector<std::string> &avoid)
{
    const std::string aside = make(folder, jobKey, avoid);
    return aside.empty() ? aside : partialIn(aside, relativePath);
}

bool WriteAside::hasLeftover(const std::string &folder, const std::string &jobKey, const std::string &relativePath)
{
    const std::string aside = find(folder, jobKey);
    struct stat st {};
    return !aside.empty() && statPlainFile(partialIn(aside, relativePath).c_str(), st);
}

void WriteAside::removeLeftover(const std::string &folder, const std::string &jobKey, const std::string &relativePath)
{
    const std::string aside = find(folder, jobKey);
    if (aside.empty())
        return;
    const std::string partial = partialIn(aside, relativePath);
    struct stat st {};
    if (::lstat(partial.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(partial.c_str());
}

void WriteAside::removeIfEmpty(const std::string &folder, const std::string &jobKey)
{
    const std::string digits = keyDigits(jobKey);
    const std::string aside = folder.empty() ? std::string() : search(folder, digits, {}).found;
    if (aside.empty())
        return;
    const int parent = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string name = aside.substr(aside.find_last_of('/') + 1);
    const int fd = parent < 0 ? -1 : openJobFolder(parent, name.c_str(), digits);
    if (fd >= 0) {
        removeWhenOnlyMarked(parent, fd, name, digits);
        ::close(fd);
    }
    if (parent >= 0)
        ::close(parent);
}

void WriteAside::removeAll(const std::string &folder, const std::string &jobKey)
{
    const std::string digits = keyDigits(jobKey);
    forEachJobFolder(folder, digits, [&](int parent, int fd, const std::string &name) {
        // What the job wrote there: files and links. A folder only where it is empty: one of a
        // job of its own inside (a step's note in a view) that a stop cut short as it was removed;
        // a folder that holds anything keeps this one.
        for (const std::string &entry : namesIn(fd, {markName(digits), computerMarkName(digits)})) {
            if (::unlinkat(fd, entry.c_str(), 0) != 0 && (errno == EISDIR || errno == EPERM))
                ::unlinkat(fd, entry.c_str(), AT_REMOVEDIR);
        }
        removeWhenOnlyMarked(parent, fd, name, digits);
    }, [&](int parent, const std::string &name) {
        // A folder a removal stopped after its mark went, before it did, or one whose making was
        // stopped before its mark: under a name only the job gives, and empty, it holds nothing of
        // anybody's.
        if (isGoneName(name, digits) || isBegunByAMakerGone(name, digits))
            ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    });
}

bool WriteAside::isMark(const std::string &name, const std::string &jobKey)
{
    const std::string digits = keyDigits(jobKey);
    return !name.empty() && (name == markName(digits) || name == computerMarkName(digits));
}

WriteAside::Published WriteAside::publish(const std::string &partial, const std::string &target)
{
    const int error = renameNoReplace(partial.c_str(), target.c_str());
    if (error == 0)
        return Published::Done;
    if (error == EEXIST) {
        if (!sameContent(partial, target))
            return Published::NameTaken;
        ::unlink(partial.c_str());
        return Published::AlreadyThere;
    }
    errno = error;
    return Published::Failed;
}

bool WriteAside::markWritten(const std::string &path, const std::string &jobKey, const std::string &owner)
{
    const std::string mark = writtenMark(jobKey, owner);
    return ::lsetxattr(path.c_str(), kWrittenAttribute, mark.data(), mark.size(), 0) == 0;
}

bool WriteAside::isMarkedWritten(const std::string &path, const std::string &jobKey, const std::string &owner)
{
    return writtenMarkOf(path) == writtenMark(jobKey, owner);
}

bool WriteAside::isMarkedWrittenByJob(const std::string &path, const std::string &jobKey)
{
    const std::string mark = writtenMarkOf(path);
    const std::string jobs = writtenMark(jobKey, std::string());
    return mark.size() == jobs.size() && mark.compare(0, kJobMarkLength, jobs, 0, kJobMarkLength) == 0;
}

int WriteAside::syncFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // EINVAL: a file that cannot be synced (nothing of it waits to be written).
    const int error = ::fdatasync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

void WriteAside::syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int WriteAside::renameNoReplace(const char *from, const char *to)
{
    return renameNoReplaceAt(AT_FDCWD, from, to);
}

bool WriteAside::sameContent(const std::string &first, const std::string &second)
{
    struct stat a {};
    struct stat b {};
    if (!statPlainFile(first.c_str(), a) || !statPlainFile(second.c_str(), b) || a.st_size != b.st_size)
        return false;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    const int fdA = ::open(first.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const int fdB = fdA < 0 ? -1 : ::open(second.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool same = fdB >= 0 && sameBytes(fdA, fdB);
    if (fdA >= 0)
        ::close(fdA);
    if (fdB >= 0)
        ::close(fdB);
    return same;
}

ssize_t WriteAside::readFully(int fd, char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(fd, buffer + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += size_t(count);
    }
    return ssize_t(done);
}

std::string WriteAside::earlierPartialFolderName(const std::string &jobKey)
{
    const std::string key = normalizedKey(jobKey);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(key.data()), key.size(), digest);
    return ".tq-partial-" + hex(digest, sizeof digest).substr(0, kDigits);
}

// 64-bit FNV-1a of the archive's path as unrar was given it.
std::string WriteAside::earlierExtractingFolderName(const std::string &archivePath)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : archivePath) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(".tq-extracting-") + digits;
}

bool WriteAside::removeEarlierFolder(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const std::vector<std::string> all = namesIn(fd, {});
    const bool onlyFiles = std::all_of(all.begin(), all.end(), [&](const std::string &name) {
        struct stat entry {};
        return ::fstatat(fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode);
    });
    if (onlyFiles) {
        for (const std::string &name : all)
            ::unlinkat(fd, name.c_str(), 0);
    }
    ::close(fd);
    return onlyFiles && ::rmdir(path.c_str()) == 0;
}

bool WriteAside::useKeyFile(const std::string &path, int *readError)
{
    SipKey key{};
    int error = 0;
    const KeyFile there = path.empty() ? KeyFile::Missing : readKeyFile(path, key, error);
    if (readError)
        *readError = there == KeyFile::Unreadable ? error : 0;
    const bool read = there == KeyFile::Read;
    // A key others could read is the user's alone from now on.
    struct stat st {};
    if (read && ::lstat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), 0600);
    // A key that cannot be read now may be read again later: a new one in its place would make
    // every folder marked with it a stranger for good.
    const bool made = !path.empty() && (there == KeyFile::Missing || there == KeyFile::Damaged)
                      && makeKeyFile(path, there == KeyFile::Damaged, key);
    const bool taken = read || made;
    ProgramKey &state = programKeyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.read = true;
    state.own = taken;
    state.key = key;
    if (taken)
        ::setenv(kKeyFileVariable, path.c_str(), 1);
    else
        ::unsetenv(kKeyFileVariable);
    return taken;
}
