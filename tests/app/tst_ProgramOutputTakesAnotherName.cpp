// What the post-processing writes into the destination (a file extracted from an archive, a file
// joined from its pieces) meets a different file of the user's of that name there: it goes whole
// to a free name, "name (1).ext", the user's file stays as it was, and the NZB's end says so, as
// it says it of a file its clean-up moved under another name: on its row (which its record keeps
// for the starts that follow) and in the log, once. The whole program, offscreen in a home of the
// test's, downloads the NZB from the project's test news server and runs the bundled unrar.
//
// Also when the program is killed (SIGKILL, as in a crash) at each moment from the output under
// its other name to the end told, and started again:
// - just after the step: the output stands under its other name and the step has not reported it.
//   The step removes the mark of the hidden folder it wrote aside in, in the destination, as its
//   last act (the join in the program, the extraction in the bundled unrar); a library loaded into
//   the program (WriteStop) holds the thread that removes it right there, while the rest of the
//   program goes on, until its queue record says every file decoded (else the next start would
//   download a file again). The test sees the output whole and the record saying nothing of the end.
// - the clean-up under way: the record says so, and the clean-up is about to remove the step's
//   first input (the program frozen just before that removal, which the test sees still there);
// - the end being told: the record keeps the end's lines, and they are about to be written to the
//   log (the program frozen just before that write; the test sees none of them in the log).
// The start that follows tells the other name once, as if nothing had stopped the program.
//
// The same NZB added again into the same destination, once the first has ended: each of its files
// finds its twin there, the same bytes. The twin stays as it was, no second copy is made, and the
// log says once of each file that it was already there, whole, and is kept once.
#include "config/AppConfiguration.h"
#include "model/NzbFiles.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "RarTestArchive.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kPartSize = 64 * 1024;
const QByteArray kUsersBytes = "a different file of the user's";

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

QByteArray innerData()
{
    return NewsPostingFixture::blockData(5 * kPartSize + 123, 31);
}

QByteArray archiveOfInner()
{
    return RarTestArchive(RarTestArchive::Format::Rar5).file("inner.bin", innerData()).bytes();
}

QByteArray splitData()
{
    return NewsPostingFixture::blockData(7 * kPartSize + 45, 32);
}

// An NZB's download and how it ends: the user's file in the destination, the name the output takes
// instead of its own (none: nothing is told), and what the destination holds besides the user's
// file.
struct Case
{
    QList<Posted> posted;
    QString usersFile;
    QString keptAs;
    QList<Posted> expected;
};

enum class Moment { AfterTheStep, CleanUpUnderWay, EndBeingTold };

Case extractionCase()
{
    return {{{QStringLiteral("set.rar"), archiveOfInner()}},
            QStringLiteral("inner.bin"),
            QStringLiteral("inner (1).bin"),
            {{QStringLiteral("inner (1).bin"), innerData()}}};
}

Case joinCase()
{
    return {NewsPostingFixture::splitSet(QStringLiteral("s.bin"), splitData(), 3),
            QStringLiteral("s.bin"),
            QStringLiteral("s (1).bin"),
            {{QStringLiteral("s (1).bin"), splitData()}}};
}

} // namespace

Q_DECLARE_METATYPE(QList<Posted>)
Q_DECLARE_METATYPE(Moment)

class tst_ProgramOutputTakesAnotherName : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toldAtTheEnd_data();
    void toldAtTheEnd();
    void toldAfterAStop_data();
    void toldAfterAStop();
    void sameNzbAgainKeepsEachFileOnce();

private:
    QString destination() const { return destinationRoot + QStringLiteral("/set"); }
    void configure();
    void placeUsersFile(const QString &name);
    // The NZB has ended: the destination holds the user's file as it was and the expected files,
    // and the end told the other name once, on its row and in the log. Stops the program.
    void checkToldOnce(const Case &told);
};

void tst_ProgramOutputTakesAnotherName::init()
{
    setUpWorkplace();
    // The program runs from a folder of its own, with the bundled unrar beside it.
    QVERIFY(!StandInProgram::write(programFolder, QStringLiteral("unrar"),
                                   "exec '" + QFile::encodeName(HeldToolFixture::bundledUnrar()) + "' \"$@\"")
                 .isEmpty());
}

void tst_ProgramOutputTakesAnotherName::cleanup()
{
    clearWorkplace();
}

void tst_ProgramOutputTakesAnotherName::configure()
{
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = true;
        config.autoUnsplit = true;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    QVERIFY(!destinationRoot.isEmpty());
}

void tst_ProgramOutputTakesAnotherName::placeUsersFile(const QString &name)
{
    QVERIFY(QDir().mkpath(destination()));
    QVERIFY(HeldToolFixture::writeAll(destination() + QLatin1Char('/') + name, kUsersBytes));
}

void tst_ProgramOutputTakesAnotherName::toldAtTheEnd_data()
{
    QTest::addColumn<QList<Posted>>("posted");
    QTest::addColumn<QString>("usersFile");
    QTest::addColumn<QString>("keptAs");
    QTest::addColumn<QList<Posted>>("expected");

    const Case extracted = extractionCase();
    QTest::newRow("file extracted") << extracted.posted << extracted.usersFile << extracted.keptAs << extracted.expected;
    const Case joined = joinCase();
    QTest::newRow("file joined") << joined.posted << joined.usersFile << joined.keptAs << joined.expected;
    const QList<Posted> pieces = NewsPostingFixture::splitSet(QStringLiteral("cut.rar"), archiveOfInner(), 3);
    QTest::newRow("file of an archive joined from pieces")
        << pieces << QStringLiteral("inner.bin") << QStringLiteral("inner (1).bin")
        << QList<Posted>{{QStringLiteral("inner (1).bin"), innerData()}};
    // The joined archive takes another name, and goes once extracted: nothing stays under it.
    QTest::newRow("archive joined beside the user's of its name")
        << pieces << QStringLiteral("cut.rar") << QString() << QList<Posted>{{QStringLiteral("inner.bin"), innerData()}};
}

void tst_ProgramOutputTakesAnotherName::toldAtTheEnd()
{
    QFETCH(QList<Posted>, posted);
    QFETCH(QString, usersFile);
    QFETCH(QString, keptAs);
    QFETCH(QList<Posted>, expected);
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    QVERIFY(!nzb.isEmpty());
    configure();
    placeUsersFile(usersFile);

    QVERIFY(program->start({nzb}));
    checkToldOnce({posted, usersFile, keptAs, expected});
}

void tst_ProgramOutputTakesAnotherName::toldAfterAStop_data()
{
    QTest::addColumn<QList<Posted>>("posted");
    QTest::addColumn<QString>("usersFile");
    QTest::addColumn<QString>("keptAs");
    QTest::addColumn<QList<Posted>>("expected");
    // The first input the clean-up removes (a name it begins with).
    QTest::addColumn<QString>("input");
    QTest::addColumn<Moment>("moment");

    const struct
    {
        const char *name;
        Case told;
        QString input;
    } kinds[] = {{"extraction", extractionCase(), QStringLiteral("set.rar")},
                 {"join", joinCase(), QStringLiteral("s.bin.0")}};
    const struct
    {
        const char *name;
        Moment moment;
    } moments[] = {{"just after the step", Moment::AfterTheStep},
                   {"clean-up under way", Moment::CleanUpUnderWay},
                   {"end being told", Moment::EndBeingTold}};
    for (const auto &kind : kinds) {
        for (const auto &moment : moments) {
            QTest::addRow("%s, %s", kind.name, moment.name) << kind.told.posted << kind.told.usersFile << kind.told.keptAs
                                                             << kind.told.expected << kind.input << moment.moment;
        }
    }
}

void tst_ProgramOutputTakesAnotherName::toldAfterAStop()
{
    QFETCH(QList<Posted>, posted);
    QFETCH(QString, usersFile);
    QFETCH(QString, keptAs);
    QFETCH(QList<Posted>, expected);
    QFETCH(QString, input);
    QFETCH(Moment, moment);
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    QVERIFY(!nzb.isEmpty());
    configure();
    placeUsersFile(usersFile);
    const QString download = program->dataFolder() + QStringLiteral("/Download");
    const QString toldLine = QStringLiteral("a file of that name was already in the destination");
    switch (moment) {
    case Moment::AfterTheStep:
        program->holdAtRemoval(destination() + QStringLiteral("/.tq-aside-"), QStringLiteral("mark-"), 1, holdFile);
        break;
    case Moment::CleanUpUnderWay:
        program->stopAtRemoval(download + QLatin1Char('/'), input, 1);
        break;
    case Moment::EndBeingTold:
        program->stopAtWriteOf(program->dataFolder() + QStringLiteral("/Logs/"), toldLine);
        break;
    }
    QVERIFY(program->start({nzb}));

    // The moment, as the disk and the record have it.
    QList<qint64> heldTools;
    if (moment == Moment::AfterTheStep) {
        QVERIFY(program->waitFor([&] { return program->isHeldAtRemoval(); }));
        QVERIFY(program->waitFor([&] { return program->recordSaysAllDecoded(); }));
        heldTools = SteppedProcess::children(program->processId(), QStringLiteral("unrar"));
        for (const Posted &file : qAsConst(expected))
            QCOMPARE(sha256(readFile(destination() + QLatin1Char('/') + file.name)), sha256(file.data));
    } else {
        QVERIFY(program->waitUntilFrozen());
    }
    {
        const auto saved = program->savedQueue();
        QCOMPARE(int(saved.size()), 1);
        const NzbFiles::EndRecord stage = moment == Moment::AfterTheStep      ? NzbFiles::EndRecord::None
                                          : moment == Moment::CleanUpUnderWay ? NzbFiles::EndRecord::CleaningUnderWay
                                                                              : NzbFiles::EndRecord::OutcomeKept;
        QCOMPARE(int(saved.front()->endRecord), int(stage));
        QCOMPARE(saved.front()->endLines.isEmpty(), moment != Moment::EndBeingTold);
    }
    if (moment == Moment::CleanUpUnderWay)
        QVERIFY(!filesBelow(download).filter(QRegularExpression(QStringLiteral("(^|/)") + QRegularExpression::escape(input))).isEmpty());
    QVERIFY(!program->logText().contains(toldLine));
    QVERIFY(!program->logText().contains(QStringLiteral("has been")));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    for (const qint64 tool : qAsConst(heldTools))
        QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(tool), 30000);

    QVERIFY(program->start());
    checkToldOnce({posted, usersFile, keptAs, expected});
}

void tst_ProgramOutputTakesAnotherName::sameNzbAgainKeepsEachFileOnce()
{
    const QList<Posted> posted{{QStringLiteral("a.bin"), NewsPostingFixture::blockData(2 * kPartSize + 7, 41)},
                               {QStringLiteral("b.txt"), "a short text"}};
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    QVERIFY(!nzb.isEmpty());
    configure();
    const QString success = QStringLiteral("NZB set has been successfully downloaded");
    QVERIFY(program->start({nzb}));
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")), success);
    QCOMPARE(program->stop(SIGTERM), 0);
    const QString firstRun = program->logText();
    QStringList names;
    for (const Posted &file : posted)
        names << file.name;
    names.sort();
    QCOMPARE(filesBelow(destination()), names);

    QVERIFY(program->start({nzb}));
    QVERIFY2(program->waitFor([&] { return program->logText().count(QStringLiteral("NZB set has been")) == 2; }),
             qPrintable(program->logText().mid(firstRun.size()).right(3000)));
    QCOMPARE(program->stop(SIGTERM), 0);
    const QString secondRun = program->logText().mid(firstRun.size());
    QVERIFY2(secondRun.contains(success), qPrintable(secondRun.right(3000)));
    const QString canonical = QFileInfo(destination()).canonicalFilePath();
    for (const Posted &file : posted) {
        const QString told = QStringLiteral("NZB set: %1/%2 was already there, whole and the same: it is kept once")
                                 .arg(canonical, file.name);
        QVERIFY2(secondRun.count(told) == 1, qPrintable(told + QStringLiteral(" is not told once in:\n") + secondRun.right(3000)));
    }
    QCOMPARE(filesBelow(destination()), names);
    for (const Posted &file : posted)
        QCOMPARE(sha256(readFile(destination() + QLatin1Char('/') + file.name)), sha256(file.data));
    QCOMPARE(filesBelow(program->dataFolder() + QStringLiteral("/Download")), QStringList());
}

void tst_ProgramOutputTakesAnotherName::checkToldOnce(const Case &told)
{
    const QString success = QStringLiteral("NZB set has been successfully downloaded");
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")), success);
    QCOMPARE(program->stop(SIGTERM), 0);

    const QString log = program->logText();
    QCOMPARE(log.count(success), 1);
    const QString canonical = QFileInfo(destination()).canonicalFilePath();
    const QString toldLine = QStringLiteral("NZB set: a file of that name was already in the destination, kept as ");
    QCOMPARE(log.count(toldLine), told.keptAs.isEmpty() ? 0 : 1);
    if (!told.keptAs.isEmpty())
        QVERIFY2(log.contains(toldLine + canonical + QLatin1Char('/') + told.keptAs), qPrintable(log.right(3000)));

    // The row: what the record keeps of it for the starts that follow (none when nothing is told).
    const auto saved = program->savedQueue();
    if (told.keptAs.isEmpty()) {
        QCOMPARE(int(saved.size()), 0);
    } else {
        QCOMPARE(int(saved.size()), 1);
        QCOMPARE(int(saved.front()->endRecord), int(NzbFiles::EndRecord::OutcomeKept));
        QCOMPARE(saved.front()->strOutcome,
                 QStringLiteral("set has been successfully downloaded; 1 file(s) saved under another name, as a different "
                                "file had theirs in %1: %2")
                     .arg(QDir::toNativeSeparators(canonical), told.keptAs));
    }

    QStringList names{told.usersFile};
    for (const Posted &file : told.expected)
        names << file.name;
    names.sort();
    QCOMPARE(filesBelow(destination()), names);
    QCOMPARE(readFile(destination() + QLatin1Char('/') + told.usersFile), kUsersBytes);
    for (const Posted &file : told.expected)
        QCOMPARE(sha256(readFile(destination() + QLatin1Char('/') + file.name)), sha256(file.data));
    QCOMPARE(filesBelow(program->dataFolder() + QStringLiteral("/Download")), QStringList());
}

QTEST_GUILESS_MAIN(tst_ProgramOutputTakesAnotherName)
#include "tst_ProgramOutputTakesAnotherName.moc"
