/*
 * Collects the items of one log statement in a QString through a QDebug, with each text wrapped in
 * plain double quotes. The destructor stamps the level and the current time and hands the line to
 * the logger under its mutex. messageOf and formatLine rebuild the same line from outside, so a
 * text can be matched against what the file holds.
 */
#include "QsLog/LogEntry.h"

#include "QsLog/Logger.h"

#include <QDateTime>
#include <QMutexLocker>

namespace QsLogging {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

LogEntry::LogEntry(int level)
    : level(level), stream(&buffer)
{
    // Without noquote QDebug would add its own quotes and escapes around strings, so texts would
    // no longer appear as quoted() writes them.
    stream.noquote();
}

LogEntry::~LogEntry()
{
    try {
        writeToLog();
    } catch (...) {
        // A failing write must never end the statement that logged.
    }
}

LogEntry &LogEntry::operator<<(const QString &text)
{
    stream << quoted(text);
    return *this;
}

LogEntry &LogEntry::operator<<(const QByteArray &text)
{
    return *this << QString::fromUtf8(text);
}

LogEntry &LogEntry::operator<<(QLatin1String text)
{
    return *this << QString(text);
}

QString LogEntry::messageOf(const QString &text)
{
    QString message;
    {
        QDebug stream(&message);
        // Uses the same QDebug settings as an entry, so the result matches what an entry of that
        // one text holds, trailing blank included.
        stream.noquote() << quoted(text);
    }
    return message;
}

QString LogEntry::formatLine(int level, const QDateTime &time, const QString &message)
{
    // One substitution after another, so that a "%1" inside the message stays as it is.
    return QStringLiteral("%1 %2 %3")
        .arg(Logger::levelName(level), 5, QLatin1Char(' '))
        .arg(time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")))
        .arg(message);
}

void LogEntry::writeToLog()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString line = formatLine(level, now, buffer);
    Logger *logger = Logger::getInstance();
    // Lines from different threads never interleave, and TrackedLogLines::aimedAt reads the file
    // size under this same mutex, so that size falls where a whole line ends.
    QMutexLocker locker(&logger->mutex());
    logger->dispatch(line);
}

} // namespace QsLogging
