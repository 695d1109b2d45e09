#include "QsLog/TrackedLogLines.h"

#include "QsLog/QsLog.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// The time an entry of the file tells; invalid when its beginning holds none.
QDateTime timeOf(const QByteArray &entry)
{
    return QDateTime::fromString(QString::fromLatin1(entry.mid(kTimeAt, kTimeLength)),
                                 QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
}

// Reads the file entry by entry from where it stands, handing each to `take` (its place in the
// file, the entry without its last line break) until `take` returns false or the file ends. An
// entry longer than `longest` cannot be one looked for: it is read on, never held whole, and
// not handed over.
template <typename Take>
void readEntries(QFile &file, int longest, const Take &take)
{
    QByteArray entry;
    qint64 begin = -1;
    bool tooLong = false;
    auto close = [&] {
        bool goOn = true;
        if (begin >= 0 && !tooLong) {
            if (entry.endsWith('\n'))
                entry.chop(1);
            goOn = take(begin, entry);
        }
        entry.clear();
        begin = -1;
        tooLong = false;
        return goOn;
    };
    auto append = [&](const QByteArray &piece) {
        tooLong = tooLong || entry.size() + piece.size() > longest + 1;
        if (begin >= 0 && !tooLong)
            entry += piece;
    };
    while (!file.atEnd()) {
        const qint64 at = file.pos();
        QByteArray piece = file.readLine(kPiece);
        if (beginsEntry(piece)) {
            if (!close())
                return;
            begin = at;
        }
        append(piece);
        while (!piece.endsWith('\n') && !file.atEnd()) {
            piece = file.readLine(kPiece);
            append(piece);
        }
    }
    close();
}

} // namespace

TrackedLogLines TrackedLogLines::aimedAt(const QString &logFile, const QList<Line> &lines)
{
    TrackedLogLines tracked;
    tracked.listLines = lines;
    const bool logged = !logFile.isEmpty() && !lines.isEmpty() && Logger::getInstance()->level() <= lines.last().level;
    if (!logged)
        return tracked;
    // Under the logger's lock: the length taken is where a whole line ends, and the notes are
    // counted in the order they took it.
    static qint64 lastNoted = 0;
    QMutexLocker locker(&Logger::getInstance()->mutex());
    const QFileInfo file(logFile);
    if (file.isFile()) {
        tracked.strLogFile = logFile;
        tracked.iFrom = file.size();
        tracked.iNoted = ++lastNoted;
    }
    return tracked;
}

QList<TrackedLogLines::Line> TrackedLogLines::notYetLogged() const
{
    return notYetLoggedOfEach({*this}).constFirst();
}

QList<QList<TrackedLogLines::Line>> TrackedLogLines::notYetLoggedOfEach(const QList<TrackedLogLines> &notes)
{
    QHash<QString, QVector<int>> readingOfFile;
    for (int i = 0; i < notes.size(); ++i) {
        if (notes.at(i).canBeLookedFor())
            readingOfFile[notes.at(i).strLogFile].append(i);
    }
    QVector<int> found(notes.size(), 0);
    for (auto it = readingOfFile.begin(); it != readingOfFile.end(); ++it) {
        QVector<int> &reading = it.value();
        std::stable_sort(reading.begin(), reading.end(), [&notes](int a, int b) {
            const TrackedLogLines &first = notes.at(a);
            const TrackedLogLines &second = notes.at(b);
            return first.iFrom != second.iFrom ? first.iFrom < second.iFrom : first.iNoted < second.iNoted;
        });
        countLoggedInOrder(it.key(), notes, reading, found);
    }
    QList<QList<Line>> untold;
    for (int i = 0; i < notes.size(); ++i)
        untold.append(notes.at(i).listLines.mid(found.at(i)));
    return untold;
}

// Reads the file from the first place noted, matching each entry with the next line of the first
// note of `reading` (in the order noted) that was noted before it and waits for that line. `found`
// counts the lines found of each note.
void TrackedLogLines::countLoggedInOrder(const QString &logFile, const QList<TrackedLogLines> &notes,
                                         const QVector<int> &reading, QVector<int> &found)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(notes.at(reading.first()).iFrom))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    int longest = 0;
    for (const int i : reading) {
        for (const Line &line : notes.at(i).listLines)
            longest = std::max(longest, entryOf(line, now).size());
    }
    int waiting = reading.size();
    readEntries(file, longest, [&](qint64 at, const QByteArray &entry) {
        const QDateTime time = timeOf(entry);
        if (!time.isValid())
            return true;
        for (const int i : reading) {
            const TrackedLogLines &note = notes.at(i);
            if (note.iFrom > at)
                break;
            if (found.at(i) < note.listLines.size() && entry == entryOf(note.listLines.at(found.at(i)), time)) {
                if (++found[i] == note.listLines.size())
                    --waiting;
                break;
            }
        }
        return waiting > 0;
    });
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
