#include "QsLog/TrackedLogLines.h"

#include "QsLog/QsLog.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

namespace QsLogging {

namespace {

constexpr int kTimeAt = 6;
constexpr int kTimeLength = 23;
// A piece of a line of the file as it is read: large enough for the beginning of an entry.
constexpr qint64 kPiece = 64 * 1024;

// A line of the file begins an entry when it begins as LogEntry::formatLine begins one: the level
// name in five characters, a blank, the time, a blank. (A message may hold line breaks of its own:
// its entry goes on over the lines that follow.)
bool beginsEntry(const QByteArray &line)
{
    if (line.size() <= kTimeAt + kTimeLength || line.at(kTimeAt - 1) != ' ' || line.at(kTimeAt + kTimeLength) != ' ')
        return false;
    const char *time = line.constData() + kTimeAt;
    return time[4] == '-' && time[7] == '-' && time[10] == 'T' && time[13] == ':' && time[19] == '.';
}

QByteArray entryOf(const TrackedLogLines::Line &line, const QDateTime &time)
{
    return LogEntry::formatLine(line.level, time, LogEntry::messageOf(line.text)).toUtf8();
}

// Whether an entry of the file, without its last line break, is `line` as the logger wrote it.
bool isEntryOf(const QByteArray &entry, const TrackedLogLines::Line &line)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(entry.mid(kTimeAt, kTimeLength)),
                                                 QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
    return time.isValid() && entry == entryOf(line, time);
}

} // namespace

TrackedLogLines TrackedLogLines::aimedAt(const QString &logFile, const QList<Line> &lines)
{
    TrackedLogLines tracked;
    tracked.listLines = lines;
    const bool logged = !logFile.isEmpty() && !lines.isEmpty() && Logger::getInstance()->level() <= lines.last().level;
    if (!logged)
        return tracked;
    // Under the logger's lock: the length taken is where a whole line ends.
    QMutexLocker locker(&Logger::getInstance()->mutex());
    const QFileInfo file(logFile);
    if (file.isFile()) {
        tracked.strLogFile = logFile;
        tracked.iFrom = file.size();
    }
    return tracked;
}

QList<TrackedLogLines::Line> TrackedLogLines::notYetLogged() const
{
    return listLines.mid(countLoggedInOrder());
}

// Reads the file entry by entry from the place noted, matching the lines in their order. An entry
// longer than the longest line cannot be one of them: it is read on, never held whole.
int TrackedLogLines::countLoggedInOrder() const
{
    if (strLogFile.isEmpty() || iFrom < 0 || listLines.isEmpty())
        return 0;
    QFile file(strLogFile);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(iFrom))
        return 0;
    int longest = 0;
    for (const Line &line : listLines)
        longest = std::max(longest, entryOf(line, QDateTime::currentDateTime()).size());
    int found = 0;
    QByteArray entry;
    bool inEntry = false;
    bool tooLong = false;
    auto closeEntry = [&] {
        if (entry.endsWith('\n'))
            entry.chop(1);
        if (inEntry && !tooLong && isEntryOf(entry, listLines.at(found)))
            ++found;
        entry.clear();
        inEntry = tooLong = false;
    };
    auto append = [&](const QByteArray &piece) {
        tooLong = tooLong || entry.size() + piece.size() > longest + 1;
        if (!tooLong)
            entry += piece;
    };
    while (found < listLines.size() && !file.atEnd()) {
        QByteArray piece = file.readLine(kPiece);
        if (beginsEntry(piece)) {
            closeEntry();
            inEntry = true;
        }
        append(piece);
        while (!piece.endsWith('\n') && !file.atEnd()) {
            piece = file.readLine(kPiece);
            append(piece);
        }
    }
    if (found < listLines.size())
        closeEntry();
    return found;
}

void TrackedLogLines::log(const QList<Line> &lines)
{
    for (const Line &line : lines) {
        QLOG_AT_LEVEL(line.level) << line.text;
    }
}

QDataStream &operator<<(QDataStream &out, const TrackedLogLines &tracked)
{
    out << qint32(tracked.listLines.size());
    for (const TrackedLogLines::Line &line : tracked.listLines)
        out << line.level << line.text;
    out << tracked.strLogFile << tracked.iFrom;
    return out;
}

QDataStream &operator>>(QDataStream &in, TrackedLogLines &tracked)
{
    tracked = TrackedLogLines();
    qint32 count = 0;
    in >> count;
    QList<TrackedLogLines::Line> lines;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TrackedLogLines::Line line;
        in >> line.level >> line.text;
        lines.append(line);
    }
    QString logFile;
    qint64 from = -1;
    in >> logFile >> from;
    if (in.status() != QDataStream::Ok)
        return in;
    tracked.listLines = lines;
    tracked.strLogFile = logFile;
    tracked.iFrom = from;
    return in;
}

} // namespace QsLogging
