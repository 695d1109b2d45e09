// Lines that must reach the log once across a stop: what a later start finds of them in a real
// log file, written by the logger's own file destination.
#include "QsLog/Destination.h"
#include "QsLog/QsLog.h"
#include "QsLog/TrackedLogLines.h"

#include <QDataStream>
#include <QTemporaryDir>
#include <QtTest>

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
