#include "postprocess/JobFileLedger.h"

#include "platform/writeaside/WriteAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVector>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const char kLedgerFile[] = "ledger";
const QByteArray kLineTag = QByteArrayLiteral("tq1");
// What an earlier version wrote lacked: unknown, so a new decode of it takes its place.
constexpr int kUnknownGaps = 1 << 30;

QString ledgerKey(const QString &jobKey)
{
    return jobKey + QStringLiteral("\n files");
}

struct Identity
{
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;

    bool operator==(const Identity &other) const
    {
        return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
};

uint qHash(const Identity &identity, uint seed = 0)
{
    return ::qHash(identity.inode, seed) ^ ::qHash(identity.size, seed + 1) ^ ::qHash(identity.modifiedNs, seed + 2);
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
        for (ssize_t i = 0; i < got; ++i) {
            digest ^= quint8(buffer[i]);
            digest *= 1099511628211ull;
        }
    }
    ::close(fd);
    return digest;
}

bool identityOf(const QByteArray &path, bool inodesKept, Identity &identity)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    identity.size = qint64(st.st_size);
    identity.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    identity.inode = inodesKept ? quint64(st.st_ino) : contentSample(path, identity.size);
    return true;
}

QByteArray encodedField(const QByteArray &bytes)
{
    return bytes.toPercentEncoding();
}

// What is known of one ledger file, read up to its last whole line: every note, for a file noted
// once is the job's under any name it takes later (par2 renames the file it repairs).
struct LedgerState
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 readUpTo = 0;
    QVector<JobFileLedger::Entry> entries;
    // The last note of each file, by its identity.
    QHash<Identity, int> lastByIdentity;

    void take(const JobFileLedger::Entry &entry)
    {
        lastByIdentity.insert(Identity{entry.inode, entry.size, entry.modifiedNs}, entries.size());
        entries.append(entry);
    }
};

// The last note of the file of this identity (a file noted again, once repaired, say); -1 for none.
int lastNoteOf(const LedgerState &state, const Identity &identity)
{
    return state.lastByIdentity.value(identity, -1);
}

QMutex &ledgersMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, LedgerState> &ledgers()
{
    static QHash<QString, LedgerState> states;
    return states;
}

bool parseLine(const QByteArray &line, JobFileLedger::Entry &entry)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 8 || fields.at(0) != kLineTag)
        return false;
    bool ok[4] = {};
    entry.name = QFile::decodeName(QByteArray::fromPercentEncoding(fields.at(1)));
    entry.given = QFile::decodeName(QByteArray::fromPercentEncoding(fields.at(2)));
    entry.owner = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(3)));
    entry.gaps = fields.at(4).toInt(&ok[0]);
    entry.inode = fields.at(5).toULongLong(&ok[1]);
    entry.size = fields.at(6).toLongLong(&ok[2]);
    entry.modifiedNs = fields.at(7).toLongLong(&ok[3]);
    return ok[0] && ok[1] && ok[2] && ok[3] && !entry.name.isEmpty();
}

QByteArray lineOf(const JobFileLedger::Entry &entry)
{
    return kLineTag + '\t' + encodedField(QFile::encodeName(entry.name)) + '\t'
           + encodedField(QFile::encodeName(entry.given)) + '\t' + encodedField(entry.owner.toUtf8()) + '\t'
           + QByteArray::number(entry.gaps) + '\t' + QByteArray::number(entry.inode) + '\t'
           + QByteArray::number(entry.size) + '\t' + QByteArray::number(entry.modifiedNs) + '\n';
}

// The ledger files found or made in this run, by folder and job: looking for the job's hidden
// folder costs more than a decoded file's note. Under ledgersMutex().
QHash<QString, QString> &knownLedgers()
{
    static QHash<QString, QString> known;
    return known;
}

QString knownKey(const QString &folder, const QString &jobKey)
{
    return folder + QLatin1Char('\0') + jobKey;
}

QString ledgerPath(const QString &folder, const QString &jobKey)
{
    {
        QMutexLocker locker(&ledgersMutex());
        const QString known = knownLedgers().value(knownKey(folder, jobKey));
        if (!known.isEmpty() && QFileInfo::exists(known))
            return known;
    }
    const QString aside = WriteAside::find(folder, ledgerKey(jobKey));
    const QString path = aside.isEmpty() ? QString() : aside + QLatin1Char('/') + QLatin1String(kLedgerFile);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QMutexLocker locker(&ledgersMutex());
        knownLedgers().insert(knownKey(folder, jobKey), path);
    }
    return path;
}

// The state of the ledger at `path`, brought up to date with what was appended since it was read
// (a ledger made anew, another run's, is read again whole). Under ledgersMutex().
const LedgerState *readLedger(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::stat(encoded.constData(), &st) != 0) {
        ledgers().remove(path);
        return nullptr;
    }
    LedgerState &state = ledgers()[path];
    if (state.device != st.st_dev || state.inode != st.st_ino || state.readUpTo > st.st_size) {
        state = LedgerState();
        state.device = st.st_dev;
        state.inode = st.st_ino;
    }
    if (state.readUpTo == st.st_size)
        return &state;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(state.readUpTo))
        return &state;
    const QByteArray added = file.readAll();
    // A line cut short by a stop as it was written ends nowhere: it is no note.
    const int lastEnd = added.lastIndexOf('\n');
    if (lastEnd < 0)
        return &state;
    for (const QByteArray &line : added.left(lastEnd).split('\n')) {
        JobFileLedger::Entry entry;
        if (parseLine(line, entry))
            state.take(entry);
    }
    state.readUpTo += lastEnd + 1;
    return &state;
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
    Identity identity;
    if (!identityOf(QFile::encodeName(path), inodesKept(), identity))
        return false;
    entry.name = name;
    entry.given = given;
    entry.owner = owner;
    entry.gaps = gaps;
    entry.inode = identity.inode;
    entry.size = identity.size;
    entry.modifiedNs = identity.modifiedNs;
    return true;
}

// The notes go in one write: a stop leaves them whole, or the last cut short (no note).
bool JobFileLedger::append(const QVector<Entry> &entries)
{
    QString ledger = ledgerFile();
    QMutexLocker locker(&ledgersMutex());
    int fd = ledger.isEmpty() ? -1 : ::open(QFile::encodeName(ledger).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        const QString aside = WriteAside::make(m_folder, ledgerKey(m_jobKey));
        if (aside.isEmpty())
            return false;
        ledger = aside + QLatin1Char('/') + QLatin1String(kLedgerFile);
        fd = ::open(QFile::encodeName(ledger).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        knownLedgers().insert(knownKey(m_folder, m_jobKey), ledger);
    }
    QByteArray lines;
    for (const Entry &entry : entries)
        lines += lineOf(entry);
    const ssize_t written = ::write(fd, lines.constData(), size_t(lines.size()));
    const int writeError = errno;
    ::close(fd);
    if (written != lines.size()) {
        errno = written < 0 ? writeError : ENOSPC;
        return false;
    }
    readLedger(ledger);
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
    if (!identityOf(QFile::encodeName(path), inodesKept(), identity))
        return false;
    const QString ledger = ledgerFile();
    QMutexLocker locker(&ledgersMutex());
    const LedgerState *state = readLedger(ledger);
    const int last = state ? lastNoteOf(*state, identity) : -1;
    if (last < 0)
        return false;
    found = state->entries.at(last);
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
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        Seen seen;
        seen.name = QFile::decodeName(QByteArray(entry->d_name));
        seen.isFolder = S_ISDIR(st.st_mode);
        seen.isPlainFile = S_ISREG(st.st_mode);
        seen.inode = quint64(st.st_ino);
        seen.size = qint64(st.st_size);
        seen.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        entries.append(seen);
    }
    ::closedir(dir);
    return entries;
}

QVector<bool> JobFileLedger::ownAmong(const QList<Seen> &entries) const
{
    QVector<bool> own(entries.size(), false);
    const bool inodes = inodesKept();
    const QString ledger = ledgerFile();
    QMutexLocker locker(&ledgersMutex());
    const LedgerState *state = readLedger(ledger);
    if (!state)
        return own;
    for (int i = 0; i < entries.size(); ++i) {
        const Seen &entry = entries.at(i);
        if (!entry.isPlainFile)
            continue;
        Identity identity{entry.inode, entry.size, entry.modifiedNs};
        if (!inodes)
            identity.inode = contentSample(QFile::encodeName(m_folder + QLatin1Char('/') + entry.name), entry.size);
        own[i] = lastNoteOf(*state, identity) >= 0;
    }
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
    {
        const QString ledger = ledgerFile();
        QMutexLocker locker(&ledgersMutex());
        if (const LedgerState *state = readLedger(ledger)) {
            for (const Entry &entry : state->entries)
                noted.insert(entry.name);
        }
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
    QMutexLocker locker(&ledgersMutex());
    knownLedgers().remove(knownKey(folder, jobKey));
    if (!path.isEmpty())
        ledgers().remove(path);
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
