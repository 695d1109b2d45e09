#include "postprocess/JobFileLedger.h"

#include "platform/writeaside/WriteAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVector>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

const char kLedgerFile[] = "ledger";
// A note of a version that knew no birth of a file, and no check of its line.
const QByteArray kEarlierLineTag = QByteArrayLiteral("tq1");
const QByteArray kLineTag = QByteArrayLiteral("tq2");
constexpr int kEarlierFields = 8;
constexpr int kFields = 10;
constexpr int kCheckDigits = 16;
// What an earlier version wrote lacked: unknown, so a new decode of it takes its place.
constexpr int kUnknownGaps = 1 << 30;
// The longest line read as a note: an owner holds a subject and a message id (64 KiB each at most,
// as NZBs are read), each byte percent-encoded as three. A longer line is skipped unread.
constexpr int kLongestLine = 2 * 1024 * 1024;
constexpr qint64 kReadChunk = 1024 * 1024;
// A birth that is the inode's generation, not a time.
constexpr quint64 kGenerationTag = quint64(1) << 63;

QString ledgerKey(const QString &jobKey)
{
    return jobKey + QStringLiteral("\n files");
}

// 64-bit FNV-1a, continued from `digest`.
quint64 fnv1a(const char *bytes, qint64 count, quint64 digest = 14695981039346656037ull)
{
    for (qint64 i = 0; i < count; ++i) {
        digest ^= quint8(bytes[i]);
        digest *= 1099511628211ull;
    }
    return digest;
}

// What tells a file, the name it stands at aside.
struct Identity
{
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 born = 0;
};

// What the notes of a file are found by: its identity but its birth, which a note of an earlier
// version lacks.
struct Key
{
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;

    bool operator==(const Key &other) const
    {
        return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
};

uint qHash(const Key &key, uint seed = 0)
{
    return ::qHash(key.inode, seed) ^ ::qHash(key.size, seed + 1) ^ ::qHash(key.modifiedNs, seed + 2);
}

Key keyOf(const Identity &identity)
{
    return Key{identity.inode, identity.size, identity.modifiedNs};
}

// Where inode numbers are the file system's own, what stands in for the inode: a digest of the
// file's first and last bytes (FNV-1a), so that two files of one size written in the same tick of
// a coarse clock (exFAT keeps 10 ms, FUSE often whole seconds) are still told apart.
constexpr qint64 kSampleBytes = 4096;

quint64 contentSample(const QByteArray &path, qint64 size)
{
    quint64 digest = 14695981039346656037ull;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[kSampleBytes];
    for (const qint64 offset : {qint64(0), qMax<qint64>(0, size - kSampleBytes)}) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got > 0)
            digest = fnv1a(buffer, got, digest);
    }
    ::close(fd);
    return digest;
}

qint64 nanoseconds(const struct statx_timestamp &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The moment the file was made, where the look gave it; 0 otherwise.
quint64 birthTimeOf(const struct statx &st)
{
    const qint64 born = (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : 0;
    return born > 0 ? quint64(born) : 0;
}

// The generation of the file's inode, which the file system draws anew each time it takes an
// inode; 0 where it keeps none.
quint64 generationOf(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int generation = 0;
    const bool read = ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
    ::close(fd);
    return read ? kGenerationTag | quint32(generation) : 0;
}

bool identityOf(const QByteArray &path, bool inodesKept, JobFileLedger::Birth birth, Identity &identity)
{
    struct statx st {};
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0
        || !S_ISREG(st.stx_mode))
        return false;
    identity.size = qint64(st.stx_size);
    identity.modifiedNs = nanoseconds(st.stx_mtime);
    identity.inode = inodesKept ? quint64(st.stx_ino) : contentSample(path, identity.size);
    if (birth == JobFileLedger::Birth::Time)
        identity.born = birthTimeOf(st);
    else if (birth == JobFileLedger::Birth::Generation)
        identity.born = generationOf(path);
    return true;
}

QByteArray encodedField(const QByteArray &bytes)
{
    return bytes.toPercentEncoding();
}

// One name of a file right in the folder, as the queue record's names are: it is joined to the
// folder, the stages' view of it and the destination as it stands.
bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

QByteArray bornField(quint64 born)
{
    if (born == 0)
        return QByteArray();
    if (born & kGenerationTag)
        return 'g' + QByteArray::number(born & ~kGenerationTag);
    return 'b' + QByteArray::number(born);
}

bool readBorn(const QByteArray &field, quint64 &born)
{
    bool ok = true;
    if (field.isEmpty())
        born = 0;
    else if (field.startsWith('b'))
        born = field.mid(1).toULongLong(&ok);
    else if (field.startsWith('g'))
        born = kGenerationTag | field.mid(1).toUInt(&ok);
    else
        ok = false;
    return ok && (born & kGenerationTag) == (field.startsWith('g') ? kGenerationTag : 0);
}

// The check that ends a line: a line cut short anywhere, or written over by anything else, is no note.
QByteArray checkOf(const QByteArray &body)
{
    return QByteArray::number(fnv1a(body.constData(), body.size()), 16).rightJustified(kCheckDigits, '0');
}

bool parseLine(const QByteArray &line, JobFileLedger::Entry &entry)
{
    const QList<QByteArray> fields = line.split('\t');
    const bool earlier = fields.size() == kEarlierFields && fields.at(0) == kEarlierLineTag;
    if (!earlier) {
        if (fields.size() != kFields || fields.at(0) != kLineTag)
            return false;
        const QByteArray check = fields.at(kFields - 1);
        if (check.size() != kCheckDigits || checkOf(line.left(line.size() - check.size() - 1)) != check
            || !readBorn(fields.at(8), entry.born))
            return false;
    }
    const QByteArray name = QByteArray::fromPercentEncoding(fields.at(1));
    const QByteArray given = QByteArray::fromPercentEncoding(fields.at(2));
    if (!isPlainName(name) || !isPlainName(given))
        return false;
    bool ok[4] = {};
    entry.name = QFile::decodeName(name);
    entry.given = QFile::decodeName(given);
    entry.owner = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(3)));
    entry.gaps = fields.at(4).toInt(&ok[0]);
    entry.inode = fields.at(5).toULongLong(&ok[1]);
    entry.size = fields.at(6).toLongLong(&ok[2]);
    entry.modifiedNs = fields.at(7).toLongLong(&ok[3]);
    return ok[0] && ok[1] && ok[2] && ok[3] && entry.gaps >= 0 && entry.size >= 0;
}

QByteArray lineOf(const JobFileLedger::Entry &entry)
{
    const QByteArray body = kLineTag + '\t' + encodedField(QFile::encodeName(entry.name)) + '\t'
                            + encodedField(QFile::encodeName(entry.given)) + '\t' + encodedField(entry.owner.toUtf8())
                            + '\t' + QByteArray::number(entry.gaps) + '\t' + QByteArray::number(entry.inode) + '\t'
                            + QByteArray::number(entry.size) + '\t' + QByteArray::number(entry.modifiedNs) + '\t'
                            + bornField(entry.born);
    return body + '\t' + checkOf(body) + '\n';
}

// What is known of one ledger file, read up to where it was read: every note, for a file noted
// once is the job's under any name it takes later (par2 renames the file it repairs). Its own
// mutex keeps its reads and writes in turn: a job's calls wait for its own disk alone.
struct LedgerState
{
    QMutex mutex;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 readUpTo = 0;
    QByteArray partialLine; // the line being read, not ended yet
    bool skippingLine = false; // the line being read is no note: too long, or holed
    QVector<JobFileLedger::Entry> entries;
    // The last note of each file, and for each note the one made before it of the same file (-1
    // for none).
    QHash<Key, int> lastNoteOf;
    QVector<int> noteBefore;

    void reset(dev_t newDevice, ino_t newInode)
    {
        device = newDevice;
        inode = newInode;
        readUpTo = 0;
        partialLine.clear();
        skippingLine = false;
        entries.clear();
        lastNoteOf.clear();
        noteBefore.clear();
    }
    void take(const JobFileLedger::Entry &entry)
    {
        const Key key{entry.inode, entry.size, entry.modifiedNs};
        noteBefore.append(lastNoteOf.value(key, -1));
        lastNoteOf.insert(key, entries.size());
        entries.append(entry);
    }
    void readLine(const QByteArray &line)
    {
        JobFileLedger::Entry entry;
        if (parseLine(line, entry))
            take(entry);
    }
};

// The last note of the file of this identity standing at `name` (a file noted again, once
// repaired, say): of those made at that name, else of all. Two files of the same bytes written in
// one tick look alike where inode numbers are not kept: each keeps the note of its name. A note
// that knows the file's birth is no other file's. -1 for none.
int noteOf(const LedgerState &state, const Identity &identity, const QString &name)
{
    int last = -1;
    for (int note = state.lastNoteOf.value(keyOf(identity), -1); note >= 0; note = state.noteBefore.at(note)) {
        const JobFileLedger::Entry &entry = state.entries.at(note);
        if (entry.born != 0 && entry.born != identity.born)
            continue;
        if (entry.name == name)
            return note;
        if (last < 0)
            last = note;
    }
    return last;
}

// Guards the maps below alone, never a look at a disk.
QMutex &ledgersMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, std::shared_ptr<LedgerState>> &ledgers()
{
    static QHash<QString, std::shared_ptr<LedgerState>> states;
    return states;
}

std::shared_ptr<LedgerState> stateOf(const QString &path)
{
    QMutexLocker locker(&ledgersMutex());
    std::shared_ptr<LedgerState> &state = ledgers()[path];
    if (!state)
        state = std::make_shared<LedgerState>();
    return state;
}

// The ledger files found or made in this run, by folder and job: looking for the job's hidden
// folder costs more than a decoded file's note. Under ledgersMutex().
QHash<QString, QString> &knownLedgers()
{
    static QHash<QString, QString> known;
    return known;
}

// What the file system of each folder looked at keeps of a file's birth (JobFileLedger::Birth).
// Under ledgersMutex().
QHash<QString, int> &birthsKept()
{
    static QHash<QString, int> kept;
    return kept;
}

QString knownKey(const QString &folder, const QString &jobKey)
{
    return folder + QLatin1Char('\0') + jobKey;
}

QString knownLedger(const QString &folder, const QString &jobKey)
{
    QMutexLocker locker(&ledgersMutex());
    return knownLedgers().value(knownKey(folder, jobKey));
}

void rememberLedger(const QString &folder, const QString &jobKey, const QString &path)
{
    QMutexLocker locker(&ledgersMutex());
    knownLedgers().insert(knownKey(folder, jobKey), path);
}

QString ledgerPath(const QString &folder, const QString &jobKey)
{
    const QString known = knownLedger(folder, jobKey);
    if (!known.isEmpty() && QFileInfo::exists(known))
        return known;
    const QString aside = WriteAside::find(folder, ledgerKey(jobKey));
    const QString path = aside.isEmpty() ? QString() : aside + QLatin1Char('/') + QLatin1String(kLedgerFile);
    if (!path.isEmpty() && QFileInfo::exists(path))
        rememberLedger(folder, jobKey, path);
    return path;
}

// Reads the ledger open at `fd`, of `size` bytes, on from where `state` was read: line by line, a
// piece at a time, whatever its size. A hole in it (zeros, of a damaged disk or made so on purpose)
// holds no note, and is not read.
void readOn(LedgerState &state, int fd, qint64 size)
{
    std::vector<char> chunk(size_t(qBound<qint64>(0, size - state.readUpTo, kReadChunk)));
    qint64 at = state.readUpTo;
    while (at < size) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        const bool holeToTheEnd = data < 0 && errno == ENXIO;
        if (holeToTheEnd || data > at) {
            state.partialLine.clear();
            state.skippingLine = true;
            at = holeToTheEnd ? size : qMin<qint64>(data, size);
            continue;
        }
        const ssize_t got = ::pread(fd, chunk.data(), size_t(qMin<qint64>(qint64(chunk.size()), size - at)), at);
        if (got <= 0)
            break;
        const char *from = chunk.data();
        const char *end = chunk.data() + got;
        while (from < end) {
            const char *lineEnd = static_cast<const char *>(std::memchr(from, '\n', size_t(end - from)));
            const char *to = lineEnd ? lineEnd : end;
            if (!state.skippingLine)
                state.partialLine.append(from, int(to - from));
            if (state.partialLine.size() > kLongestLine) {
                state.partialLine.clear();
                state.skippingLine = true;
            }
            if (lineEnd) {
                if (!state.skippingLine)
                    state.readLine(state.partialLine);
                state.partialLine.clear();
                state.skippingLine = false;
            }
            from = lineEnd ? lineEnd + 1 : end;
        }
        at += got;
    }
    state.readUpTo = at;
}

// Brings `state` up to date with what was appended to the ledger at `path` since it was read (a
// ledger made anew, another run's, is read again whole). A line not ended yet is no note until
// its end is written (a stop cut it short: the next note ends it). Under the state's mutex.
void readLedger(LedgerState &state, const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(encoded.constData(), &st) != 0) {
        state.reset(0, 0);
        return;
    }
    if (state.device == st.st_dev && state.inode == st.st_ino && state.readUpTo == st.st_size)
        return;
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fstat(fd, &st) == 0) {
        if (state.device != st.st_dev || state.inode != st.st_ino || state.readUpTo > st.st_size)
            state.reset(st.st_dev, st.st_ino);
        readOn(state, fd, qint64(st.st_size));
    }
    ::close(fd);
}

// Appends `lines` to the ledger open at `fd`, whole and on the disk: a line a stop or a full disk
// cut short before is ended first (it stays no note), and what a failed write left of these is
// taken back. 0, or the errno.
int appendWhole(int fd, QByteArray lines)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
        return errno != 0 ? errno : EIO;
    if (last != '\n')
        lines.prepend('\n');
    int error = 0;
    for (qint64 done = 0; done < lines.size() && error == 0;) {
        const ssize_t count = ::write(fd, lines.constData() + done, size_t(lines.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            error = count < 0 ? errno : ENOSPC;
        else
            done += count;
    }
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (error != 0 && ::ftruncate(fd, st.st_size) == 0)
        ::fdatasync(fd);
    return error;
}

} // namespace

JobFileLedger::JobFileLedger(const QString &folder, const QString &jobKey)
    : m_folder(folder)
    , m_jobKey(jobKey)
{
}

QString JobFileLedger::ledgerFile() const
{
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        m_path = ledgerPath(m_folder, m_jobKey);
    return m_path;
}

bool JobFileLedger::inodesKept() const
{
    if (m_keepsInodes < 0)
        m_keepsInodes = keepsInodes(m_folder) ? 1 : 0;
    return m_keepsInodes == 1;
}

// What a folder's file system keeps of a file's birth, looked at once per folder and run: every
// file of an NZB's folder is told by a ledger of its own (the clean-up, a removal), and on a disk
// through FUSE each look costs a round trip to its daemon.
JobFileLedger::Birth JobFileLedger::birth() const
{
    if (m_birth >= 0)
        return Birth(m_birth);
    {
        QMutexLocker locker(&ledgersMutex());
        const auto known = birthsKept().constFind(m_folder);
        if (known != birthsKept().constEnd())
            m_birth = *known;
    }
    if (m_birth < 0) {
        m_birth = int(birthKept(m_folder));
        QMutexLocker locker(&ledgersMutex());
        birthsKept().insert(m_folder, m_birth);
    }
    return Birth(m_birth);
}

bool JobFileLedger::exists() const
{
    const QString ledger = ledgerFile();
    return !ledger.isEmpty() && QFileInfo::exists(ledger);
}

bool JobFileLedger::note(const QString &path, const QString &name, const QString &given, const QString &owner, int gaps)
{
    Entry entry;
    if (!entryOf(path, name, given, owner, gaps, entry)) {
        if (errno == 0)
            errno = EINVAL;
        return false;
    }
    return append({entry});
}

bool JobFileLedger::entryOf(const QString &path, const QString &name, const QString &given, const QString &owner,
                            int gaps, Entry &entry) const
{
    if (!isPlainName(QFile::encodeName(name)) || !isPlainName(QFile::encodeName(given))) {
        errno = EINVAL;
        return false;
    }
    Identity identity;
    errno = 0;
    if (!identityOf(QFile::encodeName(path), inodesKept(), birth(), identity))
        return false;
    entry.name = name;
    entry.given = given;
    entry.owner = owner;
    entry.gaps = gaps;
    entry.inode = identity.inode;
    entry.size = identity.size;
    entry.modifiedNs = identity.modifiedNs;
    entry.born = identity.born;
    return true;
}

// The notes go on the disk before this returns: the file they note may take its name then, and a
// power cut after that must find the note with it. A ledger made here is on the disk with its
// folder's name.
bool JobFileLedger::append(const QVector<Entry> &entries)
{
    QString ledger = ledgerFile();
    int fd = ledger.isEmpty() ? -1 : ::open(QFile::encodeName(ledger).constData(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    bool made = false;
    if (fd < 0) {
        const QString aside = WriteAside::make(m_folder, ledgerKey(m_jobKey));
        if (aside.isEmpty())
            return false;
        ledger = aside + QLatin1Char('/') + QLatin1String(kLedgerFile);
        fd = ::open(QFile::encodeName(ledger).constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        made = true;
    }
    QByteArray lines;
    for (const Entry &entry : entries)
        lines += lineOf(entry);
    const std::shared_ptr<LedgerState> state = stateOf(ledger);
    QMutexLocker locker(&state->mutex);
    const int error = appendWhole(fd, lines);
    ::close(fd);
    if (error != 0) {
        errno = error;
        return false;
    }
    if (made) {
        WriteAside::syncFolder(QFileInfo(ledger).path());
        WriteAside::syncFolder(m_folder);
        rememberLedger(m_folder, m_jobKey, ledger);
    }
    readLedger(*state, ledger);
    m_path = ledger;
    return true;
}

bool JobFileLedger::noteInPlace(const QString &name, const QString &given, const QString &owner)
{
    return note(m_folder + QLatin1Char('/') + name, name, given, owner, owner.isEmpty() ? kUnknownGaps : 0);
}

bool JobFileLedger::find(const QString &path, Entry &found) const
{
    Identity identity;
    if (!identityOf(QFile::encodeName(path), inodesKept(), birth(), identity))
        return false;
    const QString ledger = ledgerFile();
    if (ledger.isEmpty())
        return false;
    const std::shared_ptr<LedgerState> state = stateOf(ledger);
    QMutexLocker locker(&state->mutex);
    readLedger(*state, ledger);
    const int note = noteOf(*state, identity, QFileInfo(path).fileName());
    if (note < 0)
        return false;
    found = state->entries.at(note);
    return true;
}

QList<JobFileLedger::Seen> JobFileLedger::entriesOf(const QString &folder)
{
    QList<Seen> entries;
    DIR *dir = folder.isEmpty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    while (const struct dirent *entry = ::readdir(dir)) {
        if (::strcmp(entry->d_name, ".") == 0 || ::strcmp(entry->d_name, "..") == 0)
            continue;
        struct statx st {};
        if (::statx(fd, entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
            continue;
        Seen seen;
        seen.name = QFile::decodeName(QByteArray(entry->d_name));
        seen.isFolder = S_ISDIR(st.stx_mode);
        seen.isPlainFile = S_ISREG(st.stx_mode);
        seen.inode = quint64(st.stx_ino);
        seen.size = qint64(st.stx_size);
        seen.modifiedNs = nanoseconds(st.stx_mtime);
        seen.born = birthTimeOf(st);
        entries.append(seen);
    }
    ::closedir(dir);
    return entries;
}

QVector<bool> JobFileLedger::ownAmong(const QList<Seen> &entries) const
{
    QVector<bool> own(entries.size(), false);
    const QString ledger = ledgerFile();
    if (ledger.isEmpty())
        return own;
    const bool inodes = inodesKept();
    const Birth kept = birth();
    QVector<Identity> identities(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const Seen &entry = entries.at(i);
        if (!entry.isPlainFile)
            continue;
        Identity &identity = identities[i];
        identity = Identity{entry.inode, entry.size, entry.modifiedNs, kept == Birth::Time ? entry.born : 0};
        if (!inodes || kept == Birth::Generation) {
            const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + entry.name);
            if (!inodes)
                identity.inode = contentSample(path, entry.size);
            if (kept == Birth::Generation)
                identity.born = generationOf(path);
        }
    }
    const std::shared_ptr<LedgerState> state = stateOf(ledger);
    QMutexLocker locker(&state->mutex);
    readLedger(*state, ledger);
    for (int i = 0; i < entries.size(); ++i)
        own[i] = entries.at(i).isPlainFile && noteOf(*state, identities.at(i), entries.at(i).name) >= 0;
    return own;
}

bool JobFileLedger::isOwn(const QString &path, const QString &owner) const
{
    Entry entry;
    return find(path, entry) && isWrittenBy(entry, path, owner);
}

bool JobFileLedger::isWrittenBy(const Entry &entry, const QString &path, const QString &owner) const
{
    if (owner.isEmpty() || entry.owner == owner)
        return true;
    // Noted from an earlier version's files: its mark tells which posted file wrote it.
    return entry.owner.isEmpty() && WriteAside::isMarkedWritten(path, m_jobKey, owner);
}

void JobFileLedger::adoptEarlierVersionFiles(const QMap<QString, QString> &written)
{
    if (written.isEmpty() || exists())
        return;
    QVector<Entry> entries;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        Entry entry;
        if (entryOf(m_folder + QLatin1Char('/') + it.key(), it.key(), it.value(), QString(), kUnknownGaps, entry))
            entries.append(entry);
    }
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        Entry entry;
        if (!written.contains(file.fileName()) && WriteAside::isMarkedWrittenByJob(file.filePath(), m_jobKey)
            && entryOf(file.filePath(), file.fileName(), file.fileName(), QString(), kUnknownGaps, entry))
            entries.append(entry);
    }
    append(entries);
}

void JobFileLedger::takeOverEarlierVersionFiles(const QMap<QString, QString> &written)
{
    if (written.isEmpty())
        return;
    if (!exists()) {
        adoptEarlierVersionFiles(written);
        return;
    }
    QSet<QString> noted;
    const QString ledger = ledgerFile();
    if (!ledger.isEmpty()) {
        const std::shared_ptr<LedgerState> state = stateOf(ledger);
        QMutexLocker locker(&state->mutex);
        readLedger(*state, ledger);
        for (const Entry &entry : qAsConst(state->entries))
            noted.insert(entry.name);
    }
    QVector<Entry> entries;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        Entry entry;
        if (!noted.contains(it.key())
            && entryOf(m_folder + QLatin1Char('/') + it.key(), it.key(), it.value(), QString(), kUnknownGaps, entry))
            entries.append(entry);
    }
    if (!entries.isEmpty())
        append(entries);
}

void JobFileLedger::adoptRepairsStoppedMidway(const QMap<QString, QString> &written)
{
    constexpr int kMostBackups = 99;
    if (!exists())
        return;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const QString path = m_folder + QLatin1Char('/') + it.key();
        if (!QFileInfo(path).isFile() || isOwn(path))
            continue;
        for (int number = 1; number <= kMostBackups; ++number) {
            Entry setAside;
            const QString backup = path + QLatin1Char('.') + QString::number(number);
            if (!QFileInfo::exists(backup))
                break;
            if (find(backup, setAside) && setAside.name == it.key()) {
                noteInPlace(it.key(), it.value(), setAside.owner);
                break;
            }
        }
    }
}

void JobFileLedger::removeFrom(const QString &folder, const QString &jobKey)
{
    const QString path = ledgerPath(folder, jobKey);
    {
        QMutexLocker locker(&ledgersMutex());
        knownLedgers().remove(knownKey(folder, jobKey));
        if (!path.isEmpty())
            ledgers().remove(path);
    }
    WriteAside::removeAll(folder, ledgerKey(jobKey));
}

bool JobFileLedger::keepsInodes(const QString &folder)
{
    // File systems whose inode numbers are made up at each mount (or for each look-up).
    static const long kNumbersOfTheirOwn[] = {
        0x65735546,          // FUSE (exFAT, NTFS through ntfs-3g, sshfs...)
        0x4d44,              // FAT
        0x2011BAB0,          // exFAT
        0xff534d42,          // CIFS
        0xfe534d42,          // SMB2
        0x01021997,          // 9p
    };
    struct statfs fs {};
    if (folder.isEmpty() || ::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return true;
    for (const long type : kNumbersOfTheirOwn) {
        if (static_cast<long>(fs.f_type) == type)
            return false;
    }
    return true;
}

// Told by the folder itself, which its file system keeps as it keeps its files.
JobFileLedger::Birth JobFileLedger::birthKept(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct statx st {};
    if (folder.isEmpty() || ::statx(AT_FDCWD, path.constData(), 0, STATX_BTIME, &st) != 0)
        return Birth::None;
    if (birthTimeOf(st) != 0)
        return Birth::Time;
    if (!keepsInodes(folder))
        return Birth::None;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int generation = 0;
    const bool kept = fd >= 0 && ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
    if (fd >= 0)
        ::close(fd);
    return kept ? Birth::Generation : Birth::None;
}
