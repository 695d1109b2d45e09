// Log set-up: level, pruning of old log files, the log file of this run.
#include "config/AppConfiguration.h"

#include "QsLog/Destination.h"
#include "QsLog/Logger.h"

#include <QDir>
#include <QFile>

namespace {

// The creation time of a file where the file system records it, else its last status change.
QDateTime creationTime(const QFileInfo &file)
{
    // A file system that records no moment of birth gives an invalid time here, so the age is then
    // counted from the file's last status change.
    const QDateTime birth = file.birthTime();
    return birth.isValid() ? birth : file.metadataChangeTime();
}

} // namespace

// Setting 1 keeps a file seven days, 2 one calendar month, and any other value forever. Reaching
// the limit already counts: with setting 1, a file made at noon is expired from noon seven days
// later.
bool AppConfiguration::isLogFileExpired(const QDateTime &created, const QDateTime &now, int autoDelete)
{
    QDateTime limit;
    if (autoDelete == 1)
        limit = created.addDays(7);
    else if (autoDelete == 2)
        limit = created.addMonths(1);
    else
        return false;
    return now >= limit;
}

bool AppConfiguration::initLogs()
{
    QsLogging::Logger::getInstance()->setLevel(logLevel);

    const QString logsFolder = getLogsFolder();
    if (!makeDataSubFolder(logsFolder)) {
        lastError = tr("Failed to create directory %1").arg(logsFolder);
        return false;
    }

    const QDateTime now = clock();
    // Pruning runs before this run's file is named and attached, so the new file is never among
    // those removed.
    pruneLogFiles(now);
    currentLogFile = now.toString(QStringLiteral("yyyy.MM.dd-hh.mm.ss")) + QLatin1String(".log");
    // With logging off no file is made; setLogLevel attaches one if logging is turned on later.
    if (logLevel != QsLogging::OffLevel)
        attachLogFile();
    return true;
}

void AppConfiguration::pruneLogFiles(const QDateTime &now) const
{
    if (logAutoDelete != 1 && logAutoDelete != 2)
        return;
    const QFileInfoList files =
        QDir(getLogsFolder()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &file : files) {
        if (isLogFileExpired(creationTime(file), now, logAutoDelete))
            QFile::remove(file.absoluteFilePath());
    }
}

void AppConfiguration::setLogLevel(int level)
{
    logLevel = level;
    QsLogging::Logger *logger = QsLogging::Logger::getInstance();
    // A file destination is added only while the logger has none, so turning logging on again does
    // not add a second one.
    if (logger->destinationCount() == 0 && level != QsLogging::OffLevel)
        attachLogFile();
    logger->setLevel(level);
}

QString AppConfiguration::logFilePath() const
{
    // Empty while no file has been attached, as when logging has stayed off for the whole run.
    return fileDestination ? runLogFile() : QString();
}

QString AppConfiguration::runLogFile() const
{
    return getLogsFolder() + QDir::separator() + currentLogFile;
}

void AppConfiguration::attachLogFile()
{
    fileDestination = QsLogging::newFileDestination(runLogFile());
    QsLogging::Logger::getInstance()->attachDestination(fileDestination);
}
