// The whole program killed (SIGKILL, as in a crash) in the moment just after a step, before its
// queue record says so, and started again.
//
// A file decoded whose article files are gone: the next start fetches what it needs again and ends
// the download as it would have ended without the stop: every posted file whole in the destination
// under its own name, no numbered copy, "successfully downloaded" once. The stop lands in its
// moment however loaded the machine is, and no time limit of the program runs out meanwhile: the
// news server holds back the last article of the file before the chosen one until some articles of
// the chosen file have arrived, and the last article of the chosen file until the record written
// once the file before is decoded is on disk (it holds those articles as arrived). The program
// runs from a folder of the test's with a stand-in unrar beside it, which freezes the program as
// it probes the chosen file for a password: the decoder does that after the file stands whole
// under its name and its article folder is gone, and before the file is reported decoded. The
// test checks that moment before the kill.
//
// Two stops in a row: killed in that moment, then again the moment the next start has asked for
// every article of that file anew (the news server holds them all, so none arrives: the test
// checks the server has each request before the kill, and that no article file holds its article).
// The third start ends the download as it would have ended without the stops. The stopped file is
// the set's last, and the first run waits until the record says every other file is decoded, so
// that the second start has no other file to decode, and so no record to write.
//
// The end told: killed in the moment the NZB's record says its end is being told and the end's
// line is about to be written to the log (a library loaded into the program, WriteStop, freezes it
// just before that write), or in the moment the end is in the log and the record is about to be
// removed (frozen just before the removal); the test sees the record and the log as the moment
// has them before the kill. Also for an end whose outcome the record keeps (a file that took
// another name in the destination). The start that follows tells the end exactly once in all.
//
// NZBs being added: the record writer is held in the middle of a record while the window goes on
// adding NZBs; the program is killed once every NZB is either reported added or named by a note
// of its addition. After the restart every NZB reported added is downloaded, and every other one
// is named as lost, in the log and in the start's box, with what can be done about it.
#include "config/AppConfiguration.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using HeldToolFixture::writeAll;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 2048;
// About one article a second on each connection: a file takes seconds to arrive.
constexpr quint64 kServerBytesPerSecond = 2048;
// The first records of the NZBs being added are written one after the other, each with its backup
// (about 10 KiB each, here): the writer is held in the middle of the sixth NZB's.
constexpr qint64 kRecordBytesLetThrough = 110 * 1024;

// A file cut into six pieces ".001" to ".006"; each piece but the first (which would make the set
// a numbered archive) begins like a RAR archive, so that the decoder probes it for a password.
QList<Posted> splitPieces(QByteArray &whole)
{
    constexpr int kPieceSize = 8 * kPartSize;
    whole = QByteArray();
    for (int piece = 0; piece < 6; ++piece) {
        QByteArray bytes = (piece == 0 ? "Data" : "Rar!") + QByteArray::number(piece) + QByteArray(kPieceSize, char('a' + piece));
        bytes.truncate(kPieceSize);
        whole += bytes;
    }
    QList<Posted> pieces;
    for (int piece = 0; piece < 6; ++piece)
        pieces.append({QStringLiteral("data.bin.00%1").arg(piece + 1), whole.mid(piece * kPieceSize, kPieceSize)});
    return pieces;
}

// The message ids NewsPostingFixture::post gave the articles of the posted file `name`, in order.
QStringList articlesOf(const QString &tag, const QList<Posted> &posted, const QString &name)
{
    QStringList ids;
    for (int f = 0; f < posted.size(); ++f) {
        const int parts = qMax(1, (posted.at(f).data.size() + kPartSize - 1) / kPartSize);
        if (posted.at(f).name != name)
            continue;
        for (int part = 1; part <= parts; ++part)
            ids << QStringLiteral("%1.%2.%3@test").arg(tag).arg(f).arg(part);
    }
    return ids;
}

QString lastArticleOf(const QString &tag, const QList<Posted> &posted, const QString &name)
{
    return articlesOf(tag, posted, name).value(articlesOf(tag, posted, name).size() - 1);
}

// A posted file as the queue record of its NZB holds it (read as a start would read it then).
struct RecordedFile
{
    bool found = false;
    bool decoded = false;
    QStringList articleFiles;
};

RecordedFile recordedFile(const ProgramRunner &program, const QString &name)
{
    RecordedFile recorded;
    for (const auto &nzb : program.savedQueue()) {
        for (const NzbFile *file : nzb->getFiles()) {
            if (!file->getSubject().contains(QLatin1Char('"') + name + QLatin1Char('"')))
                continue;
            recorded.found = true;
            recorded.decoded = file->isDecoded();
            for (const NzbSegment *segment : file->getSegments())
                recorded.articleFiles << segment->getTempFilePath();
        }
    }
    return recorded;
}

// Whether the record says every posted file but `name` is decoded.
bool recordSaysDecodedAllBut(const ProgramRunner &program, const QList<Posted> &posted, const QString &name)
{
    return std::all_of(posted.cbegin(), posted.cend(), [&](const Posted &file) {
        return file.name == name || recordedFile(program, file.name).decoded;
    });
}

// Articles that have arrived whole in their segment files (an empty one is still being fetched).
int arrivedArticles(const QStringList &articleFiles)
{
    return int(std::count_if(articleFiles.cbegin(), articleFiles.cend(),
                             [](const QString &path) { return QFileInfo(path).size() > 0; }));
}

// The NZBs named in the program's log by a line that matches `pattern` (its first group).
QSet<QString> namesLogged(const QString &log, const QRegularExpression &pattern)
{
    QSet<QString> names;
    for (auto match = pattern.globalMatch(log); match.hasNext();)
        names.insert(match.next().captured(1));
    return names;
}

} // namespace

Q_DECLARE_METATYPE(QList<Posted>)

class tst_ProgramStoppedAfterStep : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedBetweenDecodedAndRecorded_data();
    void killedBetweenDecodedAndRecorded();
    void killedTwiceInARow_data();
    void killedTwiceInARow();
    void killedWhileTheEndIsTold_data();
    void killedWhileTheEndIsTold();
    void killedWhileNzbsAreAdded();

private:
    void configure(int connections = 2);
    void killWhenDecodedBeforeRecorded(const QList<Posted> &posted, const QString &before, const QString &stoppedAt,
                                       bool othersDecodedFirst);
    void checkEndedWhole(const QList<Posted> &expected, int logFrom);
};

void tst_ProgramStoppedAfterStep::init()
{
    setUpWorkplace();
}

void tst_ProgramStoppedAfterStep::cleanup()
{
    clearWorkplace();
}

void tst_ProgramStoppedAfterStep::configure(int connections)
{
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port(), connections)}, [&](AppConfiguration &config) {
        config.autoUnrar = false;
        config.autoUnsplit = true;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    QVERIFY(!destinationRoot.isEmpty());
}

void tst_ProgramStoppedAfterStep::killedBetweenDecodedAndRecorded_data()
{
    QTest::addColumn<QList<Posted>>("posted");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("stoppedAt");
    // What the destination holds in the end, with its bytes.
    QTest::addColumn<QList<Posted>>("expected");

    const QList<Posted> volumes = NewsPostingFixture::rar5Volumes(QStringLiteral("rset"));
    QTest::newRow("RAR volumes") << volumes << QStringLiteral("rset.part03.rar") << QStringLiteral("rset.part04.rar")
                                 << volumes;
    QByteArray whole;
    const QList<Posted> pieces = splitPieces(whole);
    QTest::newRow("split pieces") << pieces << QStringLiteral("data.bin.003") << QStringLiteral("data.bin.004")
                                  << QList<Posted>{{QStringLiteral("data.bin"), whole}};
}

void tst_ProgramStoppedAfterStep::killedBetweenDecodedAndRecorded()
{
    QFETCH(QList<Posted>, posted);
    QFETCH(QString, before);
    QFETCH(QString, stoppedAt);
    QFETCH(QList<Posted>, expected);
    configure();
    killWhenDecodedBeforeRecorded(posted, before, stoppedAt, false);
    if (QTest::currentTestFailed())
        return;
    const int firstRun = program->logText().size();

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    checkEndedWhole(expected, firstRun);
}

void tst_ProgramStoppedAfterStep::killedTwiceInARow_data()
{
    QTest::addColumn<QList<Posted>>("posted");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("stoppedAt");
    QTest::addColumn<QList<Posted>>("expected");

    const QList<Posted> volumes = NewsPostingFixture::rar5Volumes(QStringLiteral("rset"));
    QTest::newRow("RAR volume") << volumes << QStringLiteral("rset.part07.rar") << QStringLiteral("rset.part08.rar")
                                << volumes;
    QByteArray whole;
    const QList<Posted> pieces = splitPieces(whole);
    QTest::newRow("split piece") << pieces << QStringLiteral("data.bin.005") << QStringLiteral("data.bin.006")
                                 << QList<Posted>{{QStringLiteral("data.bin"), whole}};
}

void tst_ProgramStoppedAfterStep::killedTwiceInARow()
{
    QFETCH(QList<Posted>, posted);
    QFETCH(QString, before);
    QFETCH(QString, stoppedAt);
    QFETCH(QList<Posted>, expected);
    // Every article of the stopped file asked for at once.
    const QStringList chosenArticles = articlesOf(QStringLiteral("set"), posted, stoppedAt);
    QVERIFY(chosenArticles.size() > 2);
    configure(int(chosenArticles.size()) + 1);
    killWhenDecodedBeforeRecorded(posted, before, stoppedAt, true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::remove(holdFile));

    // The second start fetches the file again; none of its articles arrives.
    const RecordedFile recorded = recordedFile(*program, stoppedAt);
    for (const QString &id : chosenArticles)
        news->holdBody(id);
    news->clearEvents();
    QVERIFY(program->start());
    const auto askedFor = [&] {
        const QStringList commands = news->commands();
        return std::all_of(chosenArticles.cbegin(), chosenArticles.cend(), [&](const QString &id) {
            return commands.contains(QStringLiteral("BODY <%1>").arg(id));
        });
    };
    QVERIFY2(program->waitFor(askedFor), qPrintable(news->commands().join(QLatin1Char('\n'))));
    QCOMPARE(arrivedArticles(recorded.articleFiles), 0);
    QVERIFY(!recordedFile(*program, stoppedAt).decoded);
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    const int secondRun = program->logText().size();
    for (const QString &id : chosenArticles)
        news->releaseBody(id);

    QVERIFY(program->start());
    checkEndedWhole(expected, secondRun);
    if (QTest::currentTestFailed())
        return;
    const QString lastRun = program->logText().mid(secondRun);
    QVERIFY2(!lastRun.contains(QStringLiteral("has nothing to decode")), qPrintable(lastRun.right(3000)));
}

void tst_ProgramStoppedAfterStep::killedWhileTheEndIsTold_data()
{
    QTest::addColumn<bool>("inTheLog");
    QTest::addColumn<bool>("outcomeKept");
    QTest::newRow("the end recorded, not yet in the log") << false << false;
    QTest::newRow("the end in the log, its record not yet removed") << true << false;
    QTest::newRow("an outcome kept, not yet in the log") << false << true;
}

void tst_ProgramStoppedAfterStep::killedWhileTheEndIsTold()
{
    QFETCH(bool, inTheLog);
    QFETCH(bool, outcomeKept);
    const QList<Posted> posted{{QStringLiteral("a.bin"), QByteArray(3 * kPartSize, 'a')},
                               {QStringLiteral("b.bin"), QByteArray(kPartSize + 5, 'b')}};
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    configure();
    QStringList names{QStringLiteral("set/a.bin"), QStringLiteral("set/b.bin")};
    // A different file of the user's under a name of the set: the downloaded one takes another.
    if (outcomeKept) {
        QVERIFY(QDir().mkpath(destinationRoot + QStringLiteral("/set")));
        QVERIFY(writeAll(destinationRoot + QStringLiteral("/set/a.bin"), "the user's"));
        names.insert(0, QStringLiteral("set/a (1).bin"));
    }
    const QString success = QStringLiteral("NZB set has been successfully downloaded");
    const QString renamed = QStringLiteral("NZB set: a file of that name was already in the destination");
    if (inTheLog) {
        // The NZB's record, not a note of its addition (in a folder below).
        const QString record = program->dataFolder() + QStringLiteral("/Nzb/Nzb_0");
        program->stopAtRemoval(record, QStringLiteral("Nzb_0"), 1);
    } else {
        program->stopAtWriteOf(program->dataFolder() + QStringLiteral("/Logs/"), success);
    }
    QVERIFY(program->start({nzb}));
    QVERIFY(program->waitUntilFrozen());
    QCOMPARE(program->logText().count(success), inTheLog ? 1 : 0);
    QCOMPARE(program->logText().count(renamed), outcomeKept ? 1 : 0);
    {
        const auto saved = program->savedQueue();
        QCOMPARE(int(saved.size()), 1);
        const NzbFiles::EndRecord stage = outcomeKept ? NzbFiles::EndRecord::OutcomeKept : NzbFiles::EndRecord::EndReported;
        QCOMPARE(int(saved.front()->endRecord), int(stage));
        QVERIFY(!saved.front()->endLines.isEmpty());
    }
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    const int firstRun = program->logText().size();

    QVERIFY(program->start());
    // The start is done with the end once the record no longer holds its lines (or is gone).
    QVERIFY(program->waitFor([&] {
        const auto saved = program->savedQueue();
        return outcomeKept ? saved.size() == 1 && saved.front()->endLines.isEmpty() : saved.empty();
    }));
    QCOMPARE(program->stop(SIGTERM), 0);
    const QString laterRun = program->logText().mid(firstRun);
    if (inTheLog)
        QVERIFY2(!laterRun.contains(QStringLiteral("NZB set")), qPrintable(laterRun.right(3000)));
    QCOMPARE(program->logText().count(success), 1);
    QCOMPARE(program->logText().count(renamed), outcomeKept ? 1 : 0);
    names.sort();
    QCOMPARE(HeldToolFixture::filesBelow(destinationRoot), names);
    if (outcomeKept)
        QCOMPARE(readFile(destinationRoot + QStringLiteral("/set/a.bin")), QByteArray("the user's"));
}

// Starts the program with the NZB of `posted` and kills it in the moment `stoppedAt` stands whole
// in the download folder, its article folder gone, and its record does not say it is decoded.
// With othersDecodedFirst, the record says every other file is decoded by then.
void tst_ProgramStoppedAfterStep::killWhenDecodedBeforeRecorded(const QList<Posted> &posted, const QString &before,
                                                                const QString &stoppedAt, bool othersDecodedFirst)
{
    for (const Posted &file : posted)
        QVERIFY2(!file.data.isEmpty(), qPrintable(file.name));
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = kServerBytesPerSecond;
    news->setDefaultConnectionFaults(slow);
    const QString beforeLast = lastArticleOf(QStringLiteral("set"), posted, before);
    const QString chosenLast = lastArticleOf(QStringLiteral("set"), posted, stoppedAt);
    news->holdBody(beforeLast);
    news->holdBody(chosenLast);
    QVERIFY(writeAll(holdFile, (stoppedAt + QLatin1Char('\n')).toUtf8()));
    QVERIFY(!HeldToolFixture::placeFreezingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("lt"),
                                                HeldToolFixture::bundledUnrar())
                 .isEmpty());
    QVERIFY(program->start({nzb}));

    // The file before waits for its last article while articles of the chosen file arrive; the
    // record written once it is decoded holds them.
    RecordedFile chosen;
    QVERIFY(program->waitFor([&] { return (chosen = recordedFile(*program, stoppedAt)).found; }));
    QVERIFY(!chosen.articleFiles.isEmpty());
    QVERIFY(program->waitFor([&] { return arrivedArticles(chosen.articleFiles) >= 2; }));
    news->releaseBody(beforeLast);
    QVERIFY(program->waitFor([&] { return recordedFile(*program, before).decoded; }));
    if (othersDecodedFirst)
        QVERIFY(program->waitFor([&] { return recordSaysDecodedAllBut(*program, posted, stoppedAt); }));
    news->releaseBody(chosenLast);

    // The moment: the program frozen by the probe of the chosen file, which stands whole under its
    // name; its article folder is gone, and the record does not say it is decoded. The probe
    // stops itself right after the program, which may take longer to stand still (all its
    // threads): wait for that too.
    const qint64 probe = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
    QVERIFY(probe > 0);
    QVERIFY(program->waitUntilFrozen());
    const QString download = program->dataFolder() + QStringLiteral("/Download");
    const QStringList named = HeldToolFixture::filesBelow(download).filter(QRegularExpression(
        QStringLiteral("(^|/)%1$").arg(QRegularExpression::escape(stoppedAt))));
    QVERIFY2(named.size() == 1, qPrintable(HeldToolFixture::filesBelow(download).join(QLatin1Char('\n'))));
    QVERIFY2(!named.first().contains(QStringLiteral("/.")), qPrintable(named.first()));
    const auto chosenFile =
        std::find_if(posted.cbegin(), posted.cend(), [&](const Posted &file) { return file.name == stoppedAt; });
    QCOMPARE(sha256(readFile(download + QLatin1Char('/') + named.first())), sha256(chosenFile->data));
    for (const QString &article : qAsConst(chosen.articleFiles))
        QVERIFY2(!QFileInfo::exists(QFileInfo(article).path()), qPrintable(article));
    const RecordedFile recorded = recordedFile(*program, stoppedAt);
    QVERIFY(recorded.found);
    QVERIFY(!recorded.decoded);
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(probe), 30000);
    QVERIFY(!program->logText().contains(QStringLiteral("has been")));
}

// The last start ends the download as if it had never been stopped: the destination holds what
// is expected and nothing else, the download folder is left empty, and the end is told once.
void tst_ProgramStoppedAfterStep::checkEndedWhole(const QList<Posted> &expected, int logFrom)
{
    const QString success = QStringLiteral("NZB set has been successfully downloaded");
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")), success);
    QStringList names;
    for (const Posted &file : expected)
        names << QStringLiteral("set/") + file.name;
    names.sort();
    QCOMPARE(HeldToolFixture::filesBelow(destinationRoot).join(QLatin1Char(',')), names.join(QLatin1Char(',')));
    for (const Posted &file : expected)
        QCOMPARE(sha256(readFile(destinationRoot + QStringLiteral("/set/") + file.name)), sha256(file.data));
    QCOMPARE(program->stop(SIGTERM), 0);
    // An article whose file went with the decoding is fetched again, never taken for one the
    // server lacks, nor for one whose file went missing.
    const QString lastRun = program->logText().mid(logFrom);
    QVERIFY2(!lastRun.contains(QStringLiteral("was not found")), qPrintable(lastRun.right(3000)));
    QVERIFY2(!lastRun.contains(QStringLiteral("is gone from the Cache folder")), qPrintable(lastRun.right(3000)));
    QCOMPARE(program->logText().count(success), 1);
    QCOMPARE(HeldToolFixture::filesBelow(program->dataFolder() + QStringLiteral("/Download")), QStringList());
}

// Forty NZBs handed over at start, the record writer held in the middle of the sixth one's record.
void tst_ProgramStoppedAfterStep::killedWhileNzbsAreAdded()
{
    constexpr int kNzbs = 40;
    constexpr int kFilesEach = 20;
    QStringList nzbs;
    QStringList names;
    for (int n = 0; n < kNzbs; ++n) {
        QList<Posted> files;
        for (int f = 0; f < kFilesEach; ++f)
            files.append({QStringLiteral("f%1.bin").arg(f), QByteArray(600 + f, char('a' + n % 26))});
        names << QStringLiteral("n%1").arg(n);
        nzbs << NewsPostingFixture::post(*news, work->path(), names.last(), files, kPartSize);
    }
    configure();
    const QString recordHold = work->filePath(QStringLiteral("record hold"));
    QVERIFY(writeAll(recordHold, "hold"));
    program->holdAtWrite(program->dataFolder() + QStringLiteral("/Nzb/Nzb_"), kRecordBytesLetThrough, recordHold);
    program->watchBoxes();
    QVERIFY(program->start(nzbs));
    const QRegularExpression added(QStringLiteral("NZB (n\\d+) added to download list"));
    const bool everyAdditionNamed = program->waitFor([&] {
        if (!program->isHeldAtWrite())
            return false;
        const QSet<QString> reported = namesLogged(program->logText(), added);
        const QStringList noted = program->notedAdditions();
        return std::all_of(names.cbegin(), names.cend(),
                           [&](const QString &name) { return reported.contains(name) || noted.contains(name); });
    });
    QVERIFY2(everyAdditionNamed, qPrintable(program->logText().right(3000)));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    const QString firstRun = program->logText();
    const QSet<QString> reported = namesLogged(firstRun, added);
    qInfo("%d of %d NZBs were reported added before the kill", int(reported.size()), kNzbs);
    QVERIFY2(reported.size() < kNzbs, "every NZB was reported added, the one whose record was being written too");

    QVERIFY(program->start());
    const auto laterLog = [&] { return program->logText().mid(firstRun.size()); };
    const auto advice = [&](int n) { return QStringLiteral("add its NZB file %1 again").arg(nzbs.at(n)); };
    const auto fate = [&](int n, const QString &log, const QString &boxes) {
        const QString &name = names.at(n);
        if (log.contains(QStringLiteral("NZB %1 has been successfully downloaded").arg(name)))
            return QStringLiteral("downloaded");
        const bool logged = log.contains(
            QStringLiteral("NZB %1 was being added when the program stopped, and is not in the download queue: %2")
                .arg(name, advice(n)));
        if (logged && boxes.contains(QStringLiteral("- %1: %2\n").arg(name, advice(n))))
            return QStringLiteral("named as lost");
        return QString();
    };
    const auto boxText = [&] { return program->boxTexts().join(QLatin1Char('\n')) + QLatin1Char('\n'); };
    const bool everyFateKnown = program->waitFor([&] {
        const QString log = laterLog();
        const QString boxes = boxText();
        for (int n = 0; n < kNzbs; ++n) {
            if (fate(n, log, boxes).isEmpty())
                return false;
        }
        return true;
    });
    const QString log = laterLog();
    const QString boxes = boxText();
    QStringList wrong;
    for (int n = 0; n < kNzbs; ++n) {
        const QString &name = names.at(n);
        const QString expected =
            reported.contains(name) ? QStringLiteral("downloaded") : QStringLiteral("named as lost");
        const QString seen = fate(n, log, boxes);
        if (seen != expected || (reported.contains(name) && boxes.contains(QStringLiteral("- %1: ").arg(name))))
            wrong << QStringLiteral("%1: %2").arg(name, seen.isEmpty() ? QStringLiteral("no word") : seen);
        // What the start says can be done is true: the NZB file is there.
        if (!reported.contains(name))
            QVERIFY(QFileInfo::exists(nzbs.at(n)));
    }
    const QString failure =
        QStringLiteral("%1\n\nlog:\n%2\n\nboxes:\n%3").arg(wrong.join(QStringLiteral(", ")), log.right(6000), boxes);
    QVERIFY2(everyFateKnown && wrong.isEmpty(), qPrintable(failure));
    QCOMPARE(program->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramStoppedAfterStep)
#include "tst_ProgramStoppedAfterStep.moc"
