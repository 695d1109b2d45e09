// Lines that must reach the log once across a stop: what a later start finds of them in a real
// log file, written by the logger's own file destination.
#include "QsLog/Destination.h"
#include "QsLog/QsLog.h"
#include "QsLog/TrackedLogLines.h"

#include "TestThread.h"

#include <QDataStream>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

using QsLogging::TrackedLogLines;
using Lines = QList<TrackedLogLines::Line>;

Q_DECLARE_METATYPE(Lines)

namespace {

// The lines an NZB's end tells: a warning, a text with a line break of its own (a name may hold
// one), and the end itself.
Lines endLines()
{
    return {{QsLogging::WarnLevel, QStringLiteral("NZB set: a file of that name was already in the destination, kept as /d/a (1).bin")},
            {QsLogging::ErrorLevel, QStringLiteral("set: 1 file(s) could not be moved to /d (a\nb.bin: no room)")},
            {QsLogging::InfoLevel, QStringLiteral("NZB set has been successfully downloaded")}};
}

} // namespace

class tst_TrackedLogLines : public QObject
{
    Q_OBJECT

private:
    QsLogging::Logger *logger = QsLogging::Logger::getInstance();
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QsLogging::Destination> file;
    QString logFile;

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        logFile = folder->filePath(QStringLiteral("run.log"));
        file.reset(QsLogging::newFileDestination(logFile));
        logger->attachDestination(file.get());
        logger->setLevel(QsLogging::InfoLevel);
    }

    void cleanup()
    {
        logger->detachDestination(file.get());
        file.reset();
    }

    // Lines that arrived are found after the place noted, in their order, whatever else the log
    // holds around them: the same lines before that place, other lines between them, a very long
    // line, the same text at another level.
    void findsWhatArrived_data()
    {
        QTest::addColumn<int>("arrived");
        QTest::newRow("none") << 0;
        QTest::newRow("the first") << 1;
        QTest::newRow("the first two") << 2;
        QTest::newRow("all") << 3;
    }

    void findsWhatArrived()
    {
        QFETCH(int, arrived);
        const Lines lines = endLines();
        TrackedLogLines::log(lines);
        const TrackedLogLines tracked = TrackedLogLines::aimedAt(logFile, lines);
        QCOMPARE(tracked.logFile(), logFile);
        QVERIFY(tracked.loggedFrom() > 0);
        QLOG_ERROR() << lines.last().text;
        QLOG_INFO() << QString(300 * 1024, QLatin1Char('x'));
        for (int i = 0; i < arrived; ++i) {
            TrackedLogLines::log({lines.at(i)});
            QLOG_INFO() << QStringLiteral("another line") << 42;
        }
        QCOMPARE(tracked.notYetLogged(), lines.mid(arrived));
    }

    // Two ends of the same name tell the same lines. Noted at one place (two ends told together,
    // or both told again by one start), each entry of the log counts for one of them only: the
    // note noted first takes the first lines that arrived, the other those after them, in
    // whichever order a start hands them over (its queue's, not the order they ended in). Entries
    // before a note's place never count for it. Notes kept by a version that did not count them
    // go by the order given.
    void sameLinesOfTwoNotes_data()
    {
        QTest::addColumn<int>("beforeSecondNoted");
        QTest::addColumn<int>("afterSecondNoted");
        QTest::addColumn<bool>("givenTheOtherWay");
        QTest::addColumn<bool>("orderKept");
        const struct
        {
            const char *name;
            int before;
            int after;
        } arrivals[] = {{"none arrived", 0, 0},
                        {"part of the first", 0, 2},
                        {"the first", 0, 3},
                        {"the first and part of the second", 0, 4},
                        {"both", 0, 6},
                        {"the first before the second was noted", 3, 0},
                        {"part of the first before, the rest after", 2, 3}};
        for (const auto &arrival : arrivals) {
            QTest::addRow("%s, given as noted", arrival.name) << arrival.before << arrival.after << false << true;
            QTest::addRow("%s, given the other way", arrival.name) << arrival.before << arrival.after << true << true;
        }
        QTest::newRow("part of the first, noted by an earlier version") << 0 << 2 << false << false;
    }

    void sameLinesOfTwoNotes()
    {
        QFETCH(int, beforeSecondNoted);
        QFETCH(int, afterSecondNoted);
        QFETCH(bool, givenTheOtherWay);
        QFETCH(bool, orderKept);
        const Lines lines = endLines();
        const Lines both = lines + lines;
        auto logNext = [&, next = 0](int count) mutable {
            for (const int end = next + count; next < end; ++next) {
                TrackedLogLines::log({both.at(next)});
                QLOG_INFO() << QStringLiteral("another line") << 42;
            }
        };
        TrackedLogLines first = TrackedLogLines::aimedAt(logFile, lines);
        logNext(beforeSecondNoted);
        TrackedLogLines second = TrackedLogLines::aimedAt(logFile, lines);
        logNext(afterSecondNoted);
        const int arrived = beforeSecondNoted + afterSecondNoted;
        if (!orderKept) {
            first.setNotedOrder(0);
            second.setNotedOrder(0);
        }

        const QList<Lines> untold = TrackedLogLines::notYetLoggedOfEach(givenTheOtherWay ? QList<TrackedLogLines>{second, first}
                                                                                        : QList<TrackedLogLines>{first, second});
        QCOMPARE(untold.size(), 2);
        const Lines untoldOfFirst = lines.mid(qMin(arrived, int(lines.size())));
        const Lines untoldOfSecond = lines.mid(qMax(arrived - int(lines.size()), 0));
        QCOMPARE(untold.at(givenTheOtherWay ? 1 : 0), untoldOfFirst);
        QCOMPARE(untold.at(givenTheOtherWay ? 0 : 1), untoldOfSecond);
    }

    // Notes of the same lines in the log files of two runs: each is read in its own file.
    void sameLinesInTwoLogFiles()
    {
        const Lines lines = endLines();
        const TrackedLogLines earlierRun = TrackedLogLines::aimedAt(logFile, lines);
        TrackedLogLines::log(lines);
        logger->detachDestination(file.get());
        const QString laterLogFile = folder->filePath(QStringLiteral("later.log"));
        std::unique_ptr<QsLogging::Destination> later(QsLogging::newFileDestination(laterLogFile));
        logger->attachDestination(later.get());
        const TrackedLogLines laterRun = TrackedLogLines::aimedAt(laterLogFile, lines);
        TrackedLogLines::log(lines.mid(0, 1));
        logger->detachDestination(later.get());
        logger->attachDestination(file.get());

        QCOMPARE(TrackedLogLines::notYetLoggedOfEach({laterRun, earlierRun}), (QList<Lines>{lines.mid(1), Lines()}));
    }

    // Where the log cannot tell, every line counts as not logged: told twice rather than never.
    void unknownCountsAsNotLogged_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("the logger lets the end through to no file") << QStringLiteral("level");
        QTest::newRow("no log file") << QStringLiteral("none");
        QTest::newRow("the log file gone") << QStringLiteral("gone");
    }

    void unknownCountsAsNotLogged()
    {
        QFETCH(QString, where);
        const Lines lines = endLines();
        if (where == QLatin1String("level"))
            logger->setLevel(QsLogging::WarnLevel);
        const TrackedLogLines tracked = TrackedLogLines::aimedAt(where == QLatin1String("none") ? QString() : logFile, lines);
        TrackedLogLines::log(lines);
        if (where == QLatin1String("gone"))
            QVERIFY(QFile::remove(logFile));
        QCOMPARE(tracked.notYetLogged(), lines);
    }

    // In the program the end's lines are logged by the record writer's thread while the window's
    // thread notes where the log stands and reads it: each round here lets another thread log a
    // hundred lines of its own, and notes, logs some of the lines and reads once that thread's
    // first line of the round is in the file, while it goes on. That line is seen in the file
    // only, which orders nothing between the threads: whatever the logger keeps of that line and
    // the tracker reads without the logger's lock is a data race under ThreadSanitizer (waiting on
    // a count the other thread keeps would order its writes before the read, and hide it).
    void notedAndReadWhileAnotherThreadLogs()
    {
        constexpr int kRounds = 200;
        constexpr int kOtherLinesPerRound = 100;
        std::atomic<bool> stop{false};
        std::atomic<int> allowed{0};
        TestThread other(
            [&] {
                int logged = 0;
                while (!stop.load()) {
                    if (logged == allowed.load()) {
                        QThread::yieldCurrentThread();
                        continue;
                    }
                    QLOG_INFO() << QStringLiteral("a line of another thread") << logged;
                    ++logged;
                }
            },
            [&] { stop = true; });
        other.start();
        const Lines lines = endLines();
        for (int round = 0; round < kRounds; ++round) {
            const qint64 sizeBefore = QFileInfo(logFile).size();
            allowed = (round + 1) * kOtherLinesPerRound;
            while (QFileInfo(logFile).size() == sizeBefore)
                QThread::yieldCurrentThread();
            const TrackedLogLines tracked = TrackedLogLines::aimedAt(logFile, lines);
            const int arrived = round % (lines.size() + 1);
            TrackedLogLines::log(lines.mid(0, arrived));
            QCOMPARE(tracked.notYetLogged(), lines.mid(arrived));
        }
        stop = true;
        other.end();
    }

    // The note is kept in a record and read back by a later start.
    void readBackFromARecord()
    {
        const Lines lines = endLines();
        const TrackedLogLines tracked = TrackedLogLines::aimedAt(logFile, lines);
        TrackedLogLines::log(lines.mid(0, 1));
        QByteArray record;
        {
            QDataStream out(&record, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_8);
            out << tracked;
        }
        TrackedLogLines read;
        QDataStream in(record);
        in.setVersion(QDataStream::Qt_4_8);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(read.lines(), lines);
        QCOMPARE(read.logFile(), logFile);
        QCOMPARE(read.loggedFrom(), tracked.loggedFrom());
        QCOMPARE(read.notYetLogged(), lines.mid(1));

        // A record cut inside the note leaves it empty.
        TrackedLogLines cut;
        QDataStream short_(record.left(record.size() - 3));
        short_.setVersion(QDataStream::Qt_4_8);
        short_ >> cut;
        QVERIFY(cut.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_TrackedLogLines)
#include "tst_TrackedLogLines.moc"
