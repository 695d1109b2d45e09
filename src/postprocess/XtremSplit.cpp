/*
 * Joins an XtremSplit set, a first volume "name.001.xtm" and its numbered followers, into one
 * file. setSourceFile derives the set's base name and suffix from the first volume's name. unsplit
 * then reads the header at a fixed offset of the opened first volume, checks the file name it
 * gives, opens the target and hands over to copyVolumes, which streams the volumes in number order
 * into the target. Later volumes are looked up by exact name first, then case-insensitively in a
 * listing of the source folder that is cached until the next setSourceFile. A failure ends the
 * join through fail or one of the abandon helpers.
 */
#include "postprocess/XtremSplit.h"

#include "config/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

#include <limits>

namespace {

// Matched against the upper-cased file name, so "a.001.xtm" and "A.001.XTM" both mark a first
// volume.
const QLatin1String kFirstVolumeMark(".001.XTM");
// The header's name-length byte sits at this offset of the first volume; unsplit seeks here before
// readHeader.
constexpr qint64 kNameLengthOffset = 40;
constexpr int kNameFieldSize = 50;

bool readExactly(QFile& file, char* data, qint64 size)
{
    // A short read, end of file included, counts as a failure, so readHeader never parses a partly
    // filled field.
    return file.read(data, size) == size;
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

XtremSplit::XtremSplit(const QString& firstVolume)
{
    setSourceFile(firstVolume);
}

void XtremSplit::setSourceFile(const QString& path)
{
    const QFileInfo info(path);
    strSourcePath = path;
    strSourceFolder = info.absolutePath();
    const QString fileName = info.fileName();
    // Example: "Film.avi.001.xtm" gives mark 8, base "Film.avi" and suffix ".xtm" taken from the
    // name itself, so later volume names keep its letter case. Without the mark, the whole name is
    // the base and ".xtm" is the suffix.
    const int mark = fileName.toUpper().indexOf(kFirstVolumeMark);
    strBaseName = mark >= 0 ? fileName.left(mark) : fileName;
    m_suffix = mark >= 0 ? fileName.mid(mark + 4, 4) : QStringLiteral(".xtm");
    // The cached listing belongs to the previous source folder; clearing it makes volumePath list
    // the new one.
    m_folderNames.clear();
}

QString XtremSplit::cleanTargetName(const QString& postedName)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
    // Only the part after the last slash or backslash is kept, so a posted path cannot lead out of
    // the destination: "..\sub/a:b.txt" keeps "a:b.txt", then "ab.txt" once forbidden characters
    // go.
    const int lastSeparator =
        qMax(postedName.lastIndexOf(QLatin1Char('/')), postedName.lastIndexOf(QLatin1Char('\\')));
    QString name = postedName.mid(lastSeparator + 1);
    name.remove(forbidden);
    // A name reduced to nothing, a dot name or one holding control characters comes back empty,
    // which refuseHeader treats as unusable.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || hasControlCharacter(name))
        return QString();
    return name;
}

bool XtremSplit::readHeader(QFile& volume, Header& header)
{
    char nameLength = 0;
    char nameField[kNameFieldSize];
    char flag = 0;
    uchar count[4];
    uchar size[8];
    // Fields are read in file order with no gaps: 1 length byte, the 50-byte name field, 1 flag
    // byte, a 4-byte little-endian volume count and an 8-byte little-endian total size. Any short
    // read fails the whole header.
    if (!readExactly(volume, &nameLength, 1) || !readExactly(volume, nameField, kNameFieldSize)
        || !readExactly(volume, &flag, 1) || !readExactly(volume, reinterpret_cast<char*>(count), 4)
        || !readExactly(volume, reinterpret_cast<char*>(size), 8))
        return false;
    // The name ends at the first NUL within the field, or after its 50th byte. The length byte,
    // read as signed, can only shorten it, and a negative one (byte 128 or more) is ignored.
    const int textLength = int(qstrnlen(nameField, kNameFieldSize));
    header.name = QString::fromLatin1(nameField, textLength);
    const int length = static_cast<signed char>(nameLength);
    if (length >= 0 && length < header.name.length())
        header.name.truncate(length);
    // Only a positive signed byte sets the flag; 0 and bytes of 128 and up leave it false.
    header.flag = static_cast<signed char>(flag) > 0;
    header.volumeCount = qFromLittleEndian<quint32>(count);
    header.totalSize = qFromLittleEndian<quint64>(size);
    return true;
}

bool XtremSplit::isVolumeOfThisSet(const QString& destinationFolder, const QString& name) const
{
    // Only when the destination is the source folder itself can the target overwrite a volume.
    // Canonical paths make differently written paths of the same folder compare equal.
    if (QFileInfo(destinationFolder).canonicalFilePath() != QFileInfo(strSourceFolder).canonicalFilePath())
        return false;
    // The base is escaped so its dots and brackets match literally. Three or more digits also
    // cover volumes past 999, such as "Film.avi.1000.xtm".
    const QRegularExpression volume(QStringLiteral("^%1\\.\\d{3,}\\.xtm$")
                                        .arg(QRegularExpression::escape(strBaseName)),
                                    QRegularExpression::CaseInsensitiveOption);
    return volume.match(name).hasMatch();
}

// A header naming a file outside the destination, or one of the volumes being read, is
// refused before anything is written; 0 when the header can be used.
int XtremSplit::refuseHeader(const Header& header, const QString& destinationFolder)
{
    if (header.volumeCount == 0)
        return fail(AbstractSplit::tr("Unsplit: no volume in %1").arg(strSourcePath));
    if (header.name.isEmpty())
        return 0; // the empty name fails to open as a file, with its own message
    // strTargetName is empty here only when cleaning rejected a non-empty header name.
    if (strTargetName.isEmpty() || isVolumeOfThisSet(destinationFolder, strTargetName))
        return fail(AbstractSplit::tr("Unsplit: unusable file name in %1").arg(strSourcePath));
    return 0;
}

QString XtremSplit::volumeName(quint32 number) const
{
    // Example: number 7 gives "Film.avi.007.xtm"; numbers above 999 get no padding and simply have
    // more digits.
    return strBaseName + QLatin1Char('.') + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'))
           + m_suffix;
}

QString XtremSplit::volumePath(quint32 number)
{
    const QString name = volumeName(number);
    const QString exact = strSourceFolder + QLatin1Char('/') + name;
    // The exact name is tried first, so the folder is listed only when a volume's case differs.
    if (QFileInfo::exists(exact))
        return exact;
    if (m_folderNames.isEmpty()) {
        const QStringList names = QDir(strSourceFolder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& entry : names)
            m_folderNames.insert(entry.toLower(), entry);
    }
    const QString found = m_folderNames.value(name.toLower());
    // When no entry matches, the exact path is returned, so the open fails naming the expected
    // volume.
    return found.isEmpty() ? exact : strSourceFolder + QLatin1Char('/') + found;
}

int XtremSplit::unsplit(const QString& destinationFolder)
{
    QFile volume;
    if (!prepareJoin(destinationFolder, volume))
        return 1;
    if (!volume.seek(kNameLengthOffset))
        return fail(AbstractSplit::tr("Unsplit: failed to parse source file %1").arg(strSourcePath));
    Header header;
    if (!readHeader(volume, header))
        return fail(AbstractSplit::tr("Unsplit: failed to parse source file HEADER %1").arg(strSourcePath));
    // An empty header name stays empty rather than being cleaned, so refuseHeader lets it through
    // to fail when the target is opened.
    strTargetName = header.name.isEmpty() ? QString() : cleanTargetName(header.name);
    bHeader = header.flag;
    uiVolumeCount = header.volumeCount;
    uiTotalSize = header.totalSize;
    if (refuseHeader(header, destinationFolder) != 0)
        return 1;

    QFile target;
    if (!openTarget(destinationFolder, target))
        return 1;
    emitProgress(1);
    QThread::msleep(1);
    return copyVolumes(volume, target, destinationFolder);
}

int XtremSplit::copyVolumes(QFile& volume, QFile& target, const QString& destinationFolder)
{
    QByteArray buffer(int(kChunkSize), '\0');
    // A size beyond what a file can hold is never reached: the join fails on the last volume.
    const qint64 totalSize = qint64(qMin<quint64>(uiTotalSize, std::numeric_limits<qint64>::max()));
    qint64 written = 0;
    for (quint32 number = 1; number <= uiVolumeCount; ++number) {
        const bool last = number == uiVolumeCount;
        const qint64 missing = totalSize - written;
        // Earlier volumes get limit -1; the last gets only the bytes still missing. Example: a
        // total of 250 over 3 volumes, with 200 written after two, gives limit 50. If more than
        // the total is already written, the limit is 0.
        const qint64 limit = last ? qMax<qint64>(0, missing) : -1;
        const CopyResult result = copyChunks(volume, target, buffer, limit, written);
        if (result == CopyResult::Stopped)
            return abandonStopped(target);
        if (result == CopyResult::ReadFailed)
            return abandon(target,
                           AbstractSplit::tr("Unsplit: error while parsing file - %1").arg(FileErrorText::of(volume)));
        if (result == CopyResult::WriteFailed)
            return abandonFailedWrite(target, destinationFolder);
        // The last volume ran out before the header's total size was reached.
        if (last && written < totalSize)
            return abandon(target, AbstractSplit::tr("Unsplit: unexpected end of file %1").arg(volume.fileName()));
        target.flush();
        volume.close();
        // The next volume is opened only after the current one is closed. Its path is recorded as
        // read before its progress step, numbered from 1, is sent.
        if (!last) {
            if (!openVolume(volumePath(number + 1), volume))
                return abandon(target,
                               AbstractSplit::tr("Unsplit: Error while opening file: %1").arg(volumeName(number + 1)));
            listVolumesRead.append(volume.fileName());
            emitProgress(number + 1);
        }
        QThread::msleep(1);
    }
    return finishWrite(target, written, destinationFolder);
}
