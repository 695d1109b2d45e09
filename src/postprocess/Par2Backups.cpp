#include "postprocess/Par2Backups.h"

#include "platform/writeaside/WriteAside.h"
#include "postprocess/JobFileLedger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 kHeaderSize = 64;
constexpr qint64 kLengthOffset = 8;
constexpr qint64 kTypeOffset = 48;
// In a file description's body: the file's id, the MD5 of the whole file, the MD5 of its first
// 16 KiB and its length come before its name.
constexpr qint64 kMd5Offset = 16;
constexpr qint64 kMd5Size = 16;
constexpr qint64 kFileLengthOffset = 48;
constexpr qint64 kNameOffset = 56;
// A file description is a few hundred bytes; anything larger is not read.
constexpr qint64 kMaxDescriptionSize = 64 * 1024;
// Packets looked at before giving up on a damaged or hostile file.
constexpr int kMaxPackets = 100000;

const char kMagic[8] = {'P', 'A', 'R', '2', '\0', 'P', 'K', 'T'};
const char kFileDescription[16] = {'P', 'A', 'R', ' ', '2', '.', '0', '\0', 'F', 'i', 'l', 'e', 'D', 'e', 's', 'c'};

quint64 littleEndian64(const char *bytes)
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

// A note holds one name a line; no posted name holds a line break that this would cut (the
// decoder never writes one), and a longer note than this is no note of ours.
constexpr qint64 kMaxNoteSize = 64 * 1024 * 1024;
const char kNoteName[] = "par2-originals";

const QRegularExpression &numberedName()
{
    static const QRegularExpression numbered(QStringLiteral("^(.+)\\.\\d+$"));
    return numbered;
}

QStringList plainFileNames(const QString &folder)
{
    if (folder.isEmpty()) // QDir("") is the current folder
        return {};
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

QString lastComponent(const QByteArray &name)
{
    QString text = QFile::decodeName(name);
    const int separator = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return text.mid(separator + 1);
}

Par2Backups::SetFile setFile(const QByteArray &body)
{
    Par2Backups::SetFile file;
    if (body.size() <= kNameOffset)
        return file;
    QByteArray name = body.mid(int(kNameOffset));
    const int end = name.indexOf('\0');
    if (end >= 0)
        name.truncate(end);
    file.name = lastComponent(name);
    file.md5 = body.mid(int(kMd5Offset), int(kMd5Size));
    file.length = qint64(littleEndian64(body.constData() + kFileLengthOffset));
    return file;
}

// Puts `from` at `to`, replacing what stands there, in one step.
bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QList<Par2Backups::SetFile> Par2Backups::filesInSet(const QString &par2Path)
{
    QFile file(par2Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> seen;
    QList<SetFile> files;
    const qint64 size = file.size();
    qint64 position = 0;
    for (int packet = 0; packet < kMaxPackets && position + kHeaderSize <= size; ++packet) {
        if (!file.seek(position))
            break;
        const QByteArray header = file.read(kHeaderSize);
        if (header.size() != kHeaderSize || std::memcmp(header.constData(), kMagic, sizeof kMagic) != 0)
            break;
        const quint64 length = littleEndian64(header.constData() + kLengthOffset);
        if (length < quint64(kHeaderSize) || length % 4 != 0 || length > quint64(size - position))
            break;
        const bool description = std::memcmp(header.constData() + kTypeOffset, kFileDescription,
                                             sizeof kFileDescription) == 0;
        if (description && length - kHeaderSize > quint64(kNameOffset)
            && length - kHeaderSize <= quint64(kMaxDescriptionSize)) {
            const SetFile described = setFile(file.read(qint64(length) - kHeaderSize));
            if (!described.name.isEmpty() && !seen.contains(described.name)) {
                seen.insert(described.name);
                files.append(described);
            }
        }
        position += qint64(length);
    }
    return files;
}

QStringList Par2Backups::namesInSet(const QString &par2Path)
{
    QStringList names;
    for (const SetFile &file : filesInSet(par2Path))
        names.append(file.name);
    return names;
}

QStringList Par2Backups::backups(const QStringList &namesBefore, const QStringList &namesAfter,
                                 const QStringList &namesInSet)
{
    const QRegularExpression &numbered = numberedName();
    const QSet<QString> before(namesBefore.begin(), namesBefore.end());
    const QSet<QString> after(namesAfter.begin(), namesAfter.end());
    const QSet<QString> listed(namesInSet.begin(), namesInSet.end());
    QStringList found;
    for (const QString &name : namesAfter) {
        if (before.contains(name) || listed.contains(name))
            continue;
        const QRegularExpressionMatch match = numbered.match(name);
        if (!match.hasMatch())
            continue;
        const QString original = match.captured(1);
        if (before.contains(original) && after.contains(original))
            found.append(name);
    }
    return found;
}

// In the folder's own hidden folder (WriteAside, its key is the folder), where no posted file can
// stand: a posted file of any name is never taken for the note.
QString Par2Backups::notePath(const QString &folder)
{
    const QString aside = WriteAside::find(folder, folder);
    return aside.isEmpty() ? QString() : aside + QLatin1Char('/') + QLatin1String(kNoteName);
}

bool Par2Backups::noteOriginals(const QString &folder)
{
    if (folder.isEmpty() || QFileInfo::exists(notePath(folder)))
        return !folder.isEmpty();
    const QString aside = WriteAside::make(folder, folder);
    if (aside.isEmpty())
        return false;
    QSaveFile note(aside + QLatin1Char('/') + QLatin1String(kNoteName));
    if (!note.open(QIODevice::WriteOnly))
        return false;
    for (const QString &name : plainFileNames(folder))
        note.write(QFile::encodeName(name) + '\n');
    return note.commit();
}

void Par2Backups::forgetOriginals(const QString &folder)
{
    if (!folder.isEmpty() && !notePath(folder).isEmpty())
        QFile::remove(notePath(folder));
}

bool Par2Backups::adoptEarlierNote(const QString &folder, const QString &earlierFolder)
{
    const QString earlier = earlierFolder + QLatin1Char('/') + QLatin1String(kNoteName);
    if (folder.isEmpty() || !QFileInfo(earlier).isFile() || QFileInfo::exists(notePath(folder)))
        return false;
    const QString aside = WriteAside::make(folder, folder);
    return !aside.isEmpty() && QFile::rename(earlier, aside + QLatin1Char('/') + QLatin1String(kNoteName));
}

QStringList Par2Backups::leftovers(const QString &folder, const QStringList &namesInSet)
{
    bool noted = false;
    const QSet<QString> originals = notedOriginals(folder, noted);
    if (!noted)
        return {};
    const QStringList names = plainFileNames(folder);
    const QSet<QString> present(names.begin(), names.end());
    const QSet<QString> listed(namesInSet.begin(), namesInSet.end());
    QStringList found;
    for (const QString &name : names) {
        if (originals.contains(name) || listed.contains(name))
            continue;
        const QRegularExpressionMatch match = numberedName().match(name);
        if (match.hasMatch() && present.contains(match.captured(1)))
            found.append(name);
    }
    return found;
}

QStringList Par2Backups::setAsideOfJobFiles(const QString &folder, const QStringList &namesInSet, const JobFileLedger &ledger)
{
    const QSet<QString> listed(namesInSet.begin(), namesInSet.end());
    QStringList found;
    for (const QString &name : plainFileNames(folder)) {
        const QRegularExpressionMatch match = numberedName().match(name);
        if (!match.hasMatch() || listed.contains(name) || !listed.contains(match.captured(1)))
            continue;
        JobFileLedger::Entry noted;
        const QString original = match.captured(1);
        if (ledger.find(folder + QLatin1Char('/') + name, noted) && (noted.name == original || noted.given == original))
            found.append(name);
    }
    return found;
}

QStringList Par2Backups::namesIn(const QString &folder)
{
    return plainFileNames(folder);
}

bool Par2Backups::isWhole(const QString &path, const SetFile &file)
{
    QFile data(path);
    if (file.md5.size() != kMd5Size || data.size() != file.length || !data.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash md5(QCryptographicHash::Md5);
    return md5.addData(&data) && md5.result() == file.md5;
}

// A failed run leaves the set's files as they were before it: renamed away, par2 never wrote them.
QStringList Par2Backups::giveNamesBack(const QString &folder, const QStringList &namesBefore,
                                       const QList<SetFile> &set)
{
    QHash<QString, SetFile> listed;
    for (const SetFile &file : set)
        listed.insert(file.name, file);
    QStringList given;
    const QMap<QString, QStringList> backupsByFile = backupsOfFiles(folder, namesBefore, listed);
    for (auto it = backupsByFile.cbegin(); it != backupsByFile.cend(); ++it) {
        const QString path = folder + QLatin1Char('/') + it.key();
        QStringList backups = it.value();
        const bool present = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
        if (present && !listed.contains(it.key()))
            continue; // whether par2 finished it, nothing tells: all stays as it is
        const bool finished = present && isWhole(path, listed.value(it.key()));
        if (!finished) {
            if (!renameOver(folder + QLatin1Char('/') + backups.takeFirst(), path))
                continue;
            given.append(it.key());
        }
        // par2's copies of a file that has its name: of no use beside it.
        for (const QString &backup : qAsConst(backups))
            QFile::remove(folder + QLatin1Char('/') + backup);
    }
    return given;
}

// par2's backups in `folder` of each file of the set, the oldest (the lowest number: the file as
// posted) first: those this run made (new since `namesBefore`, of a file that was there) and
// those runs cut off before left (not in the note, of a file that is in it). A set that cannot be
// read lists nothing: any file then counts.
QMap<QString, QStringList> Par2Backups::backupsOfFiles(const QString &folder, const QStringList &namesBefore,
                                                       const QHash<QString, SetFile> &listed)
{
    const QSet<QString> before(namesBefore.begin(), namesBefore.end());
    bool noted = false;
    const QSet<QString> originals = notedOriginals(folder, noted);
    QMap<QString, QMap<quint64, QString>> numbered;
    for (const QString &name : plainFileNames(folder)) {
        const QRegularExpressionMatch match = numberedName().match(name);
        if (!match.hasMatch())
            continue;
        const QString file = match.captured(1);
        if (!listed.isEmpty() && (!listed.contains(file) || listed.contains(name)))
            continue;
        bool ok = false;
        const quint64 number = name.mid(file.size() + 1).toULongLong(&ok);
        const bool madeNow = !before.contains(name) && before.contains(file);
        const bool leftBefore = noted && !originals.contains(name) && originals.contains(file);
        if (ok && (madeNow || leftBefore))
            numbered[file].insert(number, name);
    }
    QMap<QString, QStringList> backups;
    for (auto it = numbered.cbegin(); it != numbered.cend(); ++it)
        backups.insert(it.key(), it.value().values());
    return backups;
}

// The names the note holds; `noted` false when there is no note (nothing is then known of the
// folder before par2 first ran).
QSet<QString> Par2Backups::notedOriginals(const QString &folder, bool &noted)
{
    noted = false;
    QFile note(notePath(folder));
    if (folder.isEmpty() || !note.open(QIODevice::ReadOnly) || note.size() > kMaxNoteSize)
        return {};
    noted = true;
    QSet<QString> originals;
    for (const QByteArray &line : note.readAll().split('\n')) {
        if (!line.isEmpty())
            originals.insert(QFile::decodeName(line));
    }
    return originals;
}
