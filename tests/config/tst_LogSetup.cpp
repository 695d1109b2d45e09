/*
 * Checks how AppConfiguration sets up logging: when a log file counts as expired, which files
 * initLogs prunes, and how it names the run's file from an injectable clock. It also checks how
 * the log level decides whether a file destination exists, and what happens when the logs folder
 * cannot be made. Every test shares the process-wide QsLogging logger, so each one detaches and
 * deletes the destination that initLogs attached. init fails the next test if a destination is
 * left behind.
 */
#include "config/AppConfiguration.h"
#include "QsLog/Destination.h"
#include "QsLog/QsLog.h"

#include "TempHome.h"

#include <QtTest>

namespace {

// Returns names only, of files only, sorted by name, so a comparison with one expected name fails
// if any second file is there.
QStringList logFiles()
{
    return QDir(AppConfiguration::getLogsFolder()).entryList(QDir::Files, QDir::Name);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the checks on its content fail instead of
    // stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool touch(const QString &path)
{
    // Makes the parent folder first; opening write-only then creates the file, or empties one that
    // is already there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

QDateTime creationTimeOf(const QString &path)
{
    const QFileInfo info(path);
    // Falls back to the metadata change time where the file system keeps no birth time; for a file
    // just made, both lie at its creation.
    return info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
}

} // namespace

class tst_LogSetup : public QObject
{
    Q_OBJECT

private:
    // Every test starts with a logger without destinations at the default level.
    void detachAll(AppConfiguration &configuration)
    {
        // The destination is detached before it is deleted, so the logger never keeps a pointer to
        // a freed destination.
        QsLogging::Logger::getInstance()->detachDestination(configuration.fileDestination);
        delete configuration.fileDestination;
        configuration.fileDestination = nullptr;
    }

private slots:
    void init()
    {
        QCOMPARE(QsLogging::Logger::getInstance()->destinationCount(), 0);
        // Tests change the level, so each one starts again from Info.
        QsLogging::Logger::getInstance()->setLevel(QsLogging::InfoLevel);
    }

    void expiry_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QDateTime>("now");
        // The rows use 1 for a week, 2 for a month and 0 for never.
        QTest::addColumn<int>("autoDelete");
        QTest::addColumn<bool>("expired");
        const QDateTime created(QDate(2023, 3, 1), QTime(10, 0, 0));
        QTest::newRow("week: 7 days and 1 s") << created << created.addDays(7).addSecs(1) << 1 << true;
        // Exactly seven days already counts as expired: the boundary is inclusive.
        QTest::newRow("week: exactly 7 days") << created << created.addDays(7) << 1 << true;
        QTest::newRow("week: 6 days 23 h") << created << created.addDays(6).addSecs(23 * 3600) << 1 << false;
        const QDateTime endOfJanuary(QDate(2023, 1, 31), QTime(15, 30, 0));
        // 31 January has no match in February, so in 2023 a month from it is expected to end on 28
        // February at the same time.
        QTest::newRow("month: 31 Jan at 28 Feb same time")
            << endOfJanuary << QDateTime(QDate(2023, 2, 28), QTime(15, 30, 0)) << 2 << true;
        QTest::newRow("month: 31 Jan at 28 Feb a second early")
            << endOfJanuary << QDateTime(QDate(2023, 2, 28), QTime(15, 29, 59)) << 2 << false;
        const QDateTime leapJanuary(QDate(2024, 1, 31), QTime(15, 30, 0));
        // In 2024 the month runs to 29 February, so 23:00 on the 28th is still inside it.
        QTest::newRow("month: leap year 28 Feb")
            << leapJanuary << QDateTime(QDate(2024, 2, 28), QTime(23, 0, 0)) << 2 << false;
        QTest::newRow("month: leap year 29 Feb")
            << leapJanuary << QDateTime(QDate(2024, 2, 29), QTime(15, 30, 0)) << 2 << true;
        QTest::newRow("never") << created << created.addYears(10) << 0 << false;
    }

    void expiry()
    {
        QFETCH(QDateTime, created);
        QFETCH(QDateTime, now);
        QFETCH(int, autoDelete);
        QFETCH(bool, expired);
        QCOMPARE(AppConfiguration::isLogFileExpired(created, now, autoDelete), expired);
    }

    // The clock is set relative to the real creation times of the files on disk.
    void pruningUsesTheClock_data()
    {
        QTest::addColumn<int>("autoDelete");
        QTest::addColumn<qint64>("secondsAfterOldCreated");
        QTest::addColumn<bool>("oldRemoved");
        QTest::newRow("week, 7 days 1 s") << 1 << qint64(7 * 86400 + 1) << true;
        QTest::newRow("week, 6 days 23 h") << 1 << qint64(6 * 86400 + 23 * 3600) << false;
        QTest::newRow("never") << 0 << qint64(400 * 86400) << false;
        QTest::newRow("month, 40 days") << 2 << qint64(40 * 86400) << true;
        QTest::newRow("month, 20 days") << 2 << qint64(20 * 86400) << false;
    }

    void pruningUsesTheClock()
    {
        QFETCH(int, autoDelete);
        QFETCH(qint64, secondsAfterOldCreated);
        QFETCH(bool, oldRemoved);
        TempHome home;
        const QString old = AppConfiguration::getLogsFolder() + "/2020.01.01-00.00.00.log";
        const QString notALog = AppConfiguration::getLogsFolder() + "/notes.txt";
        QVERIFY(touch(old));
        QVERIFY(touch(notALog));
        // For the row "7 days and 1 s", this puts the clock 604801 s after the old file was made.
        const QDateTime now = creationTimeOf(old).addSecs(secondsAfterOldCreated);

        AppConfiguration configuration;
        configuration.logAutoDelete = autoDelete;
        // initLogs reads the time from this clock, so both the pruning and the new file's name use
        // now.
        configuration.clock = [now] { return now; };
        QVERIFY(configuration.initLogs());
        // Every file counts, whatever its name; the new file is made after pruning.
        QCOMPARE(QFileInfo::exists(old), !oldRemoved);
        QCOMPARE(QFileInfo::exists(notALog), !oldRemoved);
        QCOMPARE(configuration.currentLogFile, now.toString("yyyy.MM.dd-hh.mm.ss") + ".log");
        QVERIFY(QFileInfo::exists(AppConfiguration::getLogsFolder() + "/" + configuration.currentLogFile));
        detachAll(configuration);
    }

    void logFileOfTheRun()
    {
        TempHome home;
        AppConfiguration configuration;
        // Level 3 stops Info and lets Warn through, as the lines written below show.
        configuration.logLevel = 3;
        configuration.clock = [] { return QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5)); };
        QVERIFY(configuration.initLogs());
        QCOMPARE(configuration.currentLogFile, QString("2013.01.02-03.04.05.log"));
        QCOMPARE(QsLogging::Logger::getInstance()->level(), 3);
        QCOMPARE(QsLogging::Logger::getInstance()->destinationCount(), 1);
        QVERIFY(configuration.fileDestination != nullptr);
        QLOG_INFO() << QString("not written");
        QLOG_WARN() << QString("written");
        const QByteArray content = readFile(AppConfiguration::getLogsFolder() + "/2013.01.02-03.04.05.log");
        QVERIFY(content.startsWith(" WARN "));
        // The message appears quoted, followed by a space and a line break.
        QVERIFY(content.endsWith(" \"written\" \n"));
        QVERIFY(!content.contains("not written"));
        detachAll(configuration);
    }

    void loggingOffAtStartThenOn()
    {
        TempHome home;
        AppConfiguration configuration;
        // At level 6 nothing is logged: initLogs still picks a name, but it makes no file and
        // attaches no destination.
        configuration.logLevel = 6;
        QVERIFY(configuration.initLogs());
        QVERIFY(!configuration.currentLogFile.isEmpty());
        QVERIFY(logFiles().isEmpty());
        QCOMPARE(QsLogging::Logger::getInstance()->destinationCount(), 0);
        QLOG_FATAL() << QString("nothing passes level 6");

        // Lowering the level makes the file under the name picked at start.
        configuration.setLogLevel(3);
        QCOMPARE(logFiles(), QStringList{configuration.currentLogFile});
        QLOG_INFO() << QString("info");
        QLOG_ERROR() << QString("error");
        const QByteArray content = readFile(AppConfiguration::getLogsFolder() + "/" + configuration.currentLogFile);
        QVERIFY(content.startsWith("ERROR "));
        // Only the error passed level 3, so the file holds one line.
        QCOMPARE(content.count('\n'), 1);

        // Off and on again: the same file, no second one.
        configuration.setLogLevel(6);
        QLOG_ERROR() << QString("hidden");
        // Level 2 lets Info through; the destination attached at level 3 is used again, and no
        // second one is added.
        configuration.setLogLevel(2);
        QLOG_INFO() << QString("again");
        QCOMPARE(logFiles(), QStringList{configuration.currentLogFile});
        QCOMPARE(QsLogging::Logger::getInstance()->destinationCount(), 1);
        const QByteArray after = readFile(AppConfiguration::getLogsFolder() + "/" + configuration.currentLogFile);
        QVERIFY(!after.contains("hidden"));
        QVERIFY(after.contains("\"again\""));
        detachAll(configuration);
    }

    // A restart in the same second (after a crash) writes into the same file, after the lines of
    // the run before it: what that run said is kept.
    void secondStartInTheSameSecondKeepsTheFirstRunsLines()
    {
        TempHome home;
        // Both runs read the same fixed time, so both pick the same file name.
        const auto fixed = [] { return QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)); };
        AppConfiguration first;
        first.clock = fixed;
        QVERIFY(first.initLogs());
        QLOG_INFO() << QString("first run");
        // The first run's destination is removed before the second run attaches its own.
        detachAll(first);

        AppConfiguration second;
        second.clock = fixed;
        QVERIFY(second.initLogs());
        QLOG_INFO() << QString("second run");
        const QByteArray content = readFile(AppConfiguration::getLogsFolder() + "/" + second.currentLogFile);
        QCOMPARE(second.currentLogFile, first.currentLogFile);
        QVERIFY(content.contains("\"first run\""));
        QVERIFY(content.indexOf("\"second run\"") > content.indexOf("\"first run\""));
        detachAll(second);
    }

    void logsFolderThatCannotBeMade()
    {
        TempHome home;
        // A plain file at the logs folder's path keeps the folder from being made.
        QVERIFY(touch(AppConfiguration::getLogsFolder()));
        AppConfiguration configuration;
        configuration.logLevel = 4;
        QVERIFY(!configuration.initLogs());
        QCOMPARE(configuration.lastError, "Failed to create directory " + AppConfiguration::getLogsFolder());
        // The level is applied even when the folder cannot be made, and no file name is picked.
        QCOMPARE(QsLogging::Logger::getInstance()->level(), 4);
        QVERIFY(configuration.currentLogFile.isEmpty());
        QCOMPARE(QsLogging::Logger::getInstance()->destinationCount(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_LogSetup)
#include "tst_LogSetup.moc"
