/*
 * Tests the QsLog logger: how a line is laid out (padded level, millisecond timestamp, each item
 * quoted or not and followed by a blank), level filtering that skips building the message,
 * destinations in order, file output flushed line by line, and lines from several threads that
 * never mix. The logger is a process-wide singleton, so init attaches the capturing destination at
 * Trace level before every test and cleanup detaches it. initTestCase checks the defaults before
 * any test changes them.
 */
#include "QsLog/DebugOutputDestination.h"
#include "QsLog/Destination.h"
#include "QsLog/FileDestination.h"
#include "QsLog/QsLog.h"

#include "TestThread.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Keeps each line the logger writes, so a test can read exactly what was produced.
class CapturingDestination : public QsLogging::Destination
{
public:
    void write(const QString &message) override { lines << message; }
    QStringList lines;
};

// Group 1 is the level padded to five characters (" INFO"), group 2 the timestamp to the
// millisecond, and group 3 the message. DotMatchesEverything lets group 3 cover messages with line
// breaks.
const QRegularExpression linePattern(
    QStringLiteral("^(TRACE|DEBUG| INFO| WARN|ERROR|FATAL) (\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}) (.*)$"),
    QRegularExpression::DotMatchesEverythingOption);

// Counts calls to countedText, which shows whether a filtered statement still evaluated what it
// streams.
int sideEffects = 0;
QString countedText()
{
    ++sideEffects;
    return QStringLiteral("built");
}

} // namespace

class tst_Logger : public QObject
{
    Q_OBJECT

private:
    CapturingDestination capture;
    QsLogging::Logger *logger = QsLogging::Logger::getInstance();

private slots:
    void initTestCase()
    {
        // Runs before the first init, so this is the logger's own start state: Info level and no
        // destinations.
        QCOMPARE(logger->level(), int(QsLogging::InfoLevel));
        QCOMPARE(logger->destinationCount(), 0);
    }

    void init()
    {
        capture.lines.clear();
        // Set again for each test, because some tests lower what gets through.
        logger->setLevel(QsLogging::TraceLevel);
        logger->attachDestination(&capture);
    }

    // Also runs after concurrentLinesNeverInterleave, which has already detached the capture
    // itself.
    void cleanup() { logger->detachDestination(&capture); }

    void singleton() { QCOMPARE(QsLogging::Logger::getInstance(), logger); }


    void lineLayout_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("prefix");
        // Levels 0 to 5 are Trace to Fatal; each prefix is five characters plus a blank.
        QTest::newRow("trace") << 0 << "TRACE ";
        QTest::newRow("debug") << 1 << "DEBUG ";
        QTest::newRow("info") << 2 << " INFO ";
        QTest::newRow("warn") << 3 << " WARN ";
        QTest::newRow("error") << 4 << "ERROR ";
        QTest::newRow("fatal") << 5 << "FATAL ";
    }

    void lineLayout()
    {
        QFETCH(int, level);
        QFETCH(QString, prefix);
        const QDateTime before = QDateTime::currentDateTime();
        // The "%1" and "%2" are left as they are: the item is quoted and followed by a blank, with
        // nothing substituted.
        QsLogging::LogEntry(level) << QString("File %1 of NZB %2: done");
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(capture.lines.size(), 1);
        const QString line = capture.lines.first();
        QVERIFY(line.startsWith(prefix));
        const QRegularExpressionMatch match = linePattern.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const QDateTime stamp = QDateTime::fromString(match.captured(2), "yyyy-MM-ddThh:mm:ss.zzz");
        // The stamp must fall between the clock readings taken around the call, with one
        // millisecond of slack below.
        QVERIFY(stamp >= before.addMSecs(-1) && stamp <= after);
        QCOMPARE(match.captured(3), QString("\"File %1 of NZB %2: done\" "));
    }

    void fixedTimeFormat()
    {
        const QDateTime time(QDate(2013, 1, 2), QTime(3, 4, 5, 6));
        // formatLine puts the message after the level and time exactly as given.
        QCOMPARE(QsLogging::LogEntry::formatLine(4, time, "\"x\" "), QString("ERROR 2013-01-02T03:04:05.006 \"x\" "));
        QCOMPARE(QsLogging::LogEntry::formatLine(3, time, "%1 %2"), QString(" WARN 2013-01-02T03:04:05.006 %1 %2"));
    }

    void messageItems_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // Quotes and backslashes inside are not escaped, line breaks are kept, and an empty string
        // still gives its two quotes and the blank.
        QTest::newRow("quote inside") << QString("say \"hi\"") << QString("\"say \"hi\"\" ");
        QTest::newRow("backslash") << QString("C:\\dir") << QString("\"C:\\dir\" ");
        QTest::newRow("line breaks") << QString("error:\nline two\nline three") << QString("\"error:\nline two\nline three\" ");
        QTest::newRow("percent") << QString("100% of %1") << QString("\"100% of %1\" ");
        QTest::newRow("empty") << QString() << QString("\"\" ");
        QTest::newRow("unicode") << QString::fromUtf8("Ünïcode ☃") << QString::fromUtf8("\"Ünïcode ☃\" ");
    }

    void messageItems()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QLOG_INFO() << message;
        QCOMPARE(capture.lines.size(), 1);
        QCOMPARE(linePattern.match(capture.lines.first()).captured(3), expected);
    }

    void everyItemFollowedByABlank()
    {
        // Numbers are written bare, while QByteArray and QLatin1String are quoted like QString.
        QLOG_WARN() << QString("a") << 42 << QByteArray("b") << QLatin1String("c");
        QCOMPARE(linePattern.match(capture.lines.first()).captured(3), QString("\"a\" 42 \"b\" \"c\" "));
    }

    void levelFilterSkipsBuildingTheMessage()
    {
        // At Warn level, the Info and Debug statements must not even call countedText; the Warn
        // and Error ones call it once each.
        logger->setLevel(QsLogging::WarnLevel);
        sideEffects = 0;
        QLOG_INFO() << countedText();
        QLOG_DEBUG() << countedText();
        QCOMPARE(sideEffects, 0);
        QVERIFY(capture.lines.isEmpty());
        QLOG_WARN() << countedText();
        QLOG_ERROR() << countedText();
        QCOMPARE(sideEffects, 2);
        QCOMPARE(capture.lines.size(), 2);
    }

    void statementInsideUnbracedIfElse()
    {
        // Each macro must expand to one statement, so an unbraced if/else still pairs up and each
        // branch logs once.
        for (bool warn : {true, false}) {
            if (warn)
                QLOG_WARN() << QString("warned");
            else
                QLOG_ERROR() << QString("failed");
        }
        QCOMPARE(capture.lines.size(), 2);
        QVERIFY(capture.lines.at(0).startsWith(" WARN"));
        QVERIFY(capture.lines.at(1).startsWith("ERROR"));
    }

    void offLevelLetsNothingThrough()
    {
        // Off blocks even Fatal.
        logger->setLevel(QsLogging::OffLevel);
        QLOG_FATAL() << QString("x");
        QVERIFY(capture.lines.isEmpty());
    }

    void destinationsInAttachmentOrder()
    {
        CapturingDestination second;
        logger->attachDestination(&second);
        // A null destination is not counted, so the count of 2 is the capture and `second`.
        logger->attachDestination(nullptr);
        QCOMPARE(logger->destinationCount(), 2);
        QLOG_INFO() << QString("both");
        logger->detachDestination(&second);
        // Both destinations received the same single line.
        QCOMPARE(second.lines, capture.lines);
        QCOMPARE(logger->destinationCount(), 1);
    }

    void fileDestinationWritesWholeLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.log");
        {
            // A line already in the file must survive: the destination appends rather than
            // truncating.
            QFile existing(path);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("a line of the run before, started in the same second\n");
        }
        QScopedPointer<QsLogging::Destination> file(QsLogging::newFileDestination(path));
        logger->attachDestination(file.data());
        QLOG_ERROR() << QString("first");
        QLOG_WARN() << QString::fromUtf8("second \"é\"\nmore");
        // Flushed at each line: readable while the destination is still open.
        QFile log(path);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray content = log.readAll();
        logger->detachDestination(file.data());
        const QList<QByteArray> lines = content.split('\n');
        // Five pieces: the old line, the ERROR line, the WARN line split by its message's line
        // break, and the empty piece after the last newline.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QByteArray("a line of the run before, started in the same second"));
        QVERIFY(lines.at(1).startsWith("ERROR 20"));
        QVERIFY(lines.at(1).endsWith(" \"first\" "));
        QVERIFY(lines.at(2).startsWith(" WARN 20"));
        QVERIFY(lines.at(2).endsWith(QString::fromUtf8(" \"second \"é\"").toUtf8()));
        // The message's line break is written unescaped, so the rest of the WARN line, closing
        // quote and blank, starts a new line of the file.
        QCOMPARE(lines.at(3), QByteArray("more\" "));
        QCOMPARE(lines.at(4), QByteArray());
    }

    void concurrentLinesNeverInterleave()
    {
        QTemporaryDir dir;
        QScopedPointer<QsLogging::Destination> file(QsLogging::newFileDestination(dir.filePath("threads.log")));
        // Only the file receives the 2000 lines of this test.
        logger->detachDestination(&capture);
        logger->attachDestination(file.data());
        std::vector<std::unique_ptr<TestThread>> threads;
        for (int t = 0; t < 4; ++t) {
            threads.push_back(std::make_unique<TestThread>([t] {
                for (int i = 0; i < 500; ++i)
                    QLOG_INFO() << QString("thread %1 line %2 %3").arg(t).arg(i).arg(QString(40, QChar('a' + t)));
            }));
            threads.back()->start();
        }
        for (const std::unique_ptr<TestThread> &thread : threads)
            QVERIFY(thread->wait(30000));
        threads.clear();
        logger->detachDestination(file.data());
        QFile log(dir.filePath("threads.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // 4 threads × 500 lines, plus the empty piece after the last newline, is 2001; each line
        // must match the whole pattern.
        QCOMPARE(lines.size(), 2001);
        for (int i = 0; i < 2000; ++i)
            QVERIFY2(linePattern.match(QString::fromUtf8(lines.at(i))).hasMatch(), lines.at(i).constData());
    }

    void debugOutputDestinationExists()
    {
        QScopedPointer<QsLogging::Destination> debugger(QsLogging::newDebugOutputDestination());
        // Only the type is checked; the write just has to go through without a debugger attached.
        QVERIFY(dynamic_cast<QsLogging::DebugOutputDestination *>(debugger.data()) != nullptr);
        debugger->write(QStringLiteral("a line for an attached debugger"));
    }
};

// A test without a GUI application object.
QTEST_GUILESS_MAIN(tst_Logger)
#include "tst_Logger.moc"
