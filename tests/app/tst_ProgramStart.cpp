#include "app/ProgramStart.h"
#include "model/NntpServer.h"
#include "model/NzbFiles.h"
#include "platform/SingleInstance.h"

#include "../support/ProgramRunner.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

const QString kWaitLine =
    QStringLiteral("Tessaquill+: the running program is ending; this start runs in its place once it has ended\n");

} // namespace

// A later start as main makes it, in this process, beside the program itself run as a process of
// its own in a temporary home.
class tst_ProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void handOverKeepsWhatTheStartSawOfTheEndingProgram();
    void startGivesUpOnAnEndingProgramThatDoesNotEnd_data();
    void startGivesUpOnAnEndingProgramThatDoesNotEnd();
    void startWithoutArgumentsBesideAProgramWithoutMark_data();
    void startWithoutArgumentsBesideAProgramWithoutMark();
    void startThatGaveUpWhileItsFileWasKeptIsNotAdded();
    void startWhoseSuccessorNeverListensSaysItDidNotAnswer();
    void laterStartsWhileTheProgramReadsALargeNzbOfItsStart();
    void filesOfAStartAndOfLaterStartsAreQueuedWhileItsBoxIsOpen();

private:
    QString runtimeFolder() const { return home->path() + QStringLiteral("/runtime"); }
    void startHeldInItsExit();
    void waitUntilReady();
    QString writeNzb(const QString &name) const;

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<ProgramRunner> program;
    QString exitHold;
};

void tst_ProgramStart::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    program = std::make_unique<ProgramRunner>(home->path());
    exitHold = home->filePath(QStringLiteral("exit-hold"));
}

void tst_ProgramStart::cleanup()
{
    QFile::remove(exitHold);
    program.reset();
    home.reset();
}

// The program, its one server not started (only its exit writes the servers' byte counts), ready,
// then asked to end and held in its exit at its first write of the servers' byte counts until
// exitHold is removed.
void tst_ProgramStart::startHeldInItsExit()
{
    NntpServer *server = ProgramRunner::newsServer(1);
    server->bStarted = false;
    QVERIFY(program->configure({server}));
    QFile holdFile(exitHold);
    QVERIFY(holdFile.open(QIODevice::WriteOnly));
    holdFile.close();
    program->holdAtWrite(program->dataFolder() + QStringLiteral("/Servers/Histo/"), 1, exitHold);
    QVERIFY(program->start());
    waitUntilReady();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(::kill(pid_t(program->processId()), SIGTERM) == 0);
    QVERIFY(program->waitFor([&] { return program->isHeldAtWrite(); }));
}

// A small NZB file in the home, of one article; its path, empty when it could not be written.
QString tst_ProgramStart::writeNzb(const QString &name) const
{
    const QString path = home->filePath(name + QStringLiteral(".nzb"));
    QFile file(path);
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<nzb><file poster=\"p\" date=\"1\" subject=\"&quot;" + name.toUtf8()
                           + ".bin&quot; yEnc\"><groups><group>a.b</group></groups><segments>"
                             "<segment bytes=\"10\" number=\"1\">" + name.toUtf8() + "@test</segment>"
                             "</segments></file></nzb>\n";
    return file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size() ? path : QString();
}

// The program started holds its identity and takes what later starts hand over.
void tst_ProgramStart::waitUntilReady()
{
    const QString lockPath =
        runtimeFolder() + QLatin1Char('/') + ProgramRunner::identityKeyOf(home->path()) + QStringLiteral(".lock");
    // It holds its identity first, or the start that sees whether it is ready would take it.
    QVERIFY(program->waitFor([&] { return ProgramRunner::lockHolderOf(lockPath) == program->processId(); }));
    QVERIFY(program->waitFor([&] { return program->runLaterStart({QStringLiteral("ready.txt")}) == 0; }));
}

// The start finds the program ending (held in its exit); the program then ends, its mark and its
// lock gone, before the start hands over. The start goes by what it saw when it decided: it says
// it waits and runs in the program's place, instead of ending as beside a program that runs on
// while nothing runs.
void tst_ProgramStart::handOverKeepsWhatTheStartSawOfTheEndingProgram()
{
    startHeldInItsExit();
    if (QTest::currentTestFailed())
        return;
    SingleInstance start(ProgramRunner::identityKeyOf(home->path()), runtimeFolder());
    QVERIFY(start.isRunning());
    QVERIFY(start.isHolderEnding());
    QVERIFY(QFile::remove(exitHold));
    QCOMPARE(program->waitForEnd(), 0);

    QString errorText;
    QTextStream errors(&errorText);
    const ProgramStart::HandOver handOver = ProgramStart::handOver(start, {}, QDir(home->path()), errors);
    errors.flush();
    QVERIFY2(handOver.bRunItself,
             qPrintable(QStringLiteral("the start ended with %1 while nothing runs, saying \"%2\"")
                            .arg(handOver.exitCode)
                            .arg(errorText)));
    QCOMPARE(handOver.exitCode, 0);
    QVERIFY(handOver.listNotTaken.isEmpty());
    QVERIFY(start.isListening());
    QCOMPARE(errorText, kWaitLine);
}

// The program ends no more (held in its exit for good): a start waits for it only within its
// bound, then ends with 1 and names each file it did not hand over, the first with the reason;
// without files it says that it ends. The program keeps its identity.
void tst_ProgramStart::startGivesUpOnAnEndingProgramThatDoesNotEnd_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("with two files") << QStringList{QStringLiteral("a.nzb"), QStringLiteral("sub/b.nzb")}
                                    << QStringList{QStringLiteral("%1/a.nzb: not handed over: the running program did "
                                                                  "not end within 3 s"),
                                                   QStringLiteral("%1/sub/b.nzb: not handed over")};
    QTest::newRow("without arguments") << QStringList()
                                       << QStringList{QStringLiteral("the running program did not end within 3 s; this "
                                                                     "start ends")};
}

void tst_ProgramStart::startGivesUpOnAnEndingProgramThatDoesNotEnd()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, said);
    startHeldInItsExit();
    if (QTest::currentTestFailed())
        return;
    SingleInstance start(ProgramRunner::identityKeyOf(home->path()), runtimeFolder());
    QVERIFY(start.isRunning());

    QString errorText;
    QTextStream errors(&errorText);
    const ProgramStart::HandOver handOver = ProgramStart::handOver(
        start, arguments, QDir(home->path()), errors, ProgramStart::Waits{ProgramStart::kSuccessorAnswerMs, 3000});
    errors.flush();
    QCOMPARE(handOver.exitCode, 1);
    QVERIFY(!handOver.bRunItself);
    QString expected = kWaitLine;
    for (const QString &line : qAsConst(said))
        expected += QStringLiteral("Tessaquill+: ") + (arguments.isEmpty() ? line : line.arg(home->path())) + QLatin1Char('\n');
    QCOMPARE(errorText, expected);
    QVERIFY(!start.isListening());
    QVERIFY(program->isRunning());
    QVERIFY(QFile::remove(exitHold));
    QCOMPARE(program->waitForEnd(), 0);
}

// A start without arguments beside a program that runs on ends at once with 0, without a word. A
// program whose running mark is not there (one that could not make it, its runtime folder full, or
// a program of an earlier version; here the mark is removed) could be ending without a mark: the
// start says that it cannot tell and ends with 1.
void tst_ProgramStart::startWithoutArgumentsBesideAProgramWithoutMark_data()
{
    QTest::addColumn<bool>("marked");
    QTest::newRow("its running mark there") << true;
    QTest::newRow("no mark") << false;
}

void tst_ProgramStart::startWithoutArgumentsBesideAProgramWithoutMark()
{
    QFETCH(bool, marked);
    QVERIFY(program->configure({}));
    const QString key = ProgramRunner::identityKeyOf(home->path());
    const QString lockPath = runtimeFolder() + QLatin1Char('/') + key + QStringLiteral(".lock");
    QVERIFY(program->start());
    QVERIFY(program->waitFor([&] { return ProgramRunner::lockHolderOf(lockPath) == program->processId(); }));
    QVERIFY(program->waitFor([&] { return program->runLaterStart({QStringLiteral("ready.txt")}) == 0; }));
    const QStringList marks = QDir(runtimeFolder()).entryList({key + QStringLiteral(".*.*")}, QDir::Files);
    if (!marked) {
        for (const QString &mark : marks)
            QVERIFY(QFile::remove(runtimeFolder() + QLatin1Char('/') + mark));
    }

    SingleInstance start(key, runtimeFolder());
    QVERIFY(start.isRunning());
    QString errorText;
    QTextStream errors(&errorText);
    const ProgramStart::HandOver handOver = ProgramStart::handOver(start, {}, QDir(home->path()), errors);
    errors.flush();
    QVERIFY(!handOver.bRunItself);
    if (marked) {
        QCOMPARE(handOver.exitCode, 0);
        QCOMPARE(errorText, QString());
    } else {
        QVERIFY2(handOver.exitCode == 1,
                 qPrintable(QStringLiteral("the start ended with %1, saying \"%2\"").arg(handOver.exitCode).arg(errorText)));
        QCOMPARE(errorText, QStringLiteral("Tessaquill+: the running program does not tell whether it is ending; this "
                                           "start ends\n"));
    }
    QCOMPARE(program->stop(SIGTERM), 0);
}

// The program keeps a handed-over NZB slowly (its note's write held, as on a disk that stalls):
// the later start's time-out passes, and it ends with 1, its file not handed over. The program,
// once the write is done, finds that the start gave up: it drops the file, so that a user who does
// what the start said (hands it over again) does not get it twice. The next start's file is added.
void tst_ProgramStart::startThatGaveUpWhileItsFileWasKeptIsNotAdded()
{
    NntpServer *server = ProgramRunner::newsServer(1);
    server->bStarted = false;
    QVERIFY(program->configure({server}));
    const QString given = writeNzb(QStringLiteral("given up"));
    const QString next = writeNzb(QStringLiteral("next"));
    QVERIFY(!given.isEmpty() && !next.isEmpty());
    const QString hold = home->filePath(QStringLiteral("note-hold"));
    QFile holdFile(hold);
    QVERIFY(holdFile.open(QIODevice::WriteOnly));
    holdFile.close();
    const QString notes = program->dataFolder() + QStringLiteral("/Nzb/Adding/");
    program->holdAtWriteOf(notes, given, hold);
    QVERIFY(program->start());
    waitUntilReady();
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(program->runLaterStart({given}), 1);
    QVERIFY(program->isHeldAtWrite());
    QVERIFY(QFile::remove(hold));
    QCOMPARE(program->runLaterStart({next}), 0);
    QVERIFY(program->waitFor([&] { return program->logText().contains(QStringLiteral("NZB next added to download list")); }));
    QVERIFY(program->waitFor([&] { return QDir(notes).entryList(QDir::Files).isEmpty(); }));
    QCOMPARE(program->stop(SIGTERM), 0);
    const auto queued = program->savedQueue();
    QCOMPARE(queued.size(), size_t(1));
    QCOMPARE(queued.front()->strName, QStringLiteral("next"));
    QVERIFY2(!program->logText().contains(QStringLiteral("given up")), qPrintable(program->logText()));
}

// The program ends, and another start takes its place but does not listen yet (here a lock of this
// process's, with no socket). The start that waited hands its file to that one until its bound and
// says that it did not answer within it, not the socket's error for a name not there yet.
void tst_ProgramStart::startWhoseSuccessorNeverListensSaysItDidNotAnswer()
{
    startHeldInItsExit();
    if (QTest::currentTestFailed())
        return;
    const QString key = ProgramRunner::identityKeyOf(home->path());
    SingleInstance start(key, runtimeFolder());
    QVERIFY(start.isRunning());
    QVERIFY(start.isHolderEnding());
    QVERIFY(QFile::remove(exitHold));
    QCOMPARE(program->waitForEnd(), 0);
    QLockFile successor(runtimeFolder() + QLatin1Char('/') + key + QStringLiteral(".lock"));
    QVERIFY(successor.tryLock(0));

    QString errorText;
    QTextStream errors(&errorText);
    const ProgramStart::HandOver handOver = ProgramStart::handOver(
        start, {QStringLiteral("late.nzb")}, QDir(home->path()), errors, ProgramStart::Waits{1000, 3000});
    errors.flush();
    QCOMPARE(handOver.exitCode, 1);
    QVERIFY(!handOver.bRunItself);
    const QString expected = kWaitLine
                             + QStringLiteral("Tessaquill+: another start has taken its place; this start hands its "
                                              "files over to it\n"
                                              "Tessaquill+: %1/late.nzb: not handed over: the start that took this "
                                              "one's place did not answer within 1 s\n")
                                   .arg(home->path());
    QVERIFY2(errorText == expected, qPrintable(errorText));
}

// The program is started with a large NZB (200 MB: 2,000 files of 1,000 articles), which takes it
// a while to read. Starts with small NZBs meanwhile each hand theirs over and end with 0; the queue
// then holds every NZB once, in the order given.
void tst_ProgramStart::laterStartsWhileTheProgramReadsALargeNzbOfItsStart()
{
    NntpServer *server = ProgramRunner::newsServer(1);
    server->bStarted = false;
    QVERIFY(program->configure({server}));
    const QString large = home->filePath(QStringLiteral("large.nzb"));
    {
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<nzb>\n");
        const QByteArray padding(40, 'p');
        for (int f = 0; f < 2000; ++f) {
            QByteArray entry = "<file poster=\"p\" date=\"1\" subject=\"&quot;large." + QByteArray::number(f)
                               + ".bin&quot; yEnc\"><groups><group>a.b</group></groups><segments>\n";
            for (int segment = 1; segment <= 1000; ++segment)
                entry += "<segment bytes=\"768000\" number=\"" + QByteArray::number(segment) + "\">" + padding
                         + QByteArray::number(f) + '.' + QByteArray::number(segment) + "@test</segment>\n";
            entry += "</segments></file>\n";
            QVERIFY(file.write(entry) == entry.size());
        }
        file.write("</nzb>\n");
        QVERIFY(file.size() > 200 * 1000 * 1000);
    }
    const QStringList small = {writeNzb(QStringLiteral("first")), writeNzb(QStringLiteral("second")),
                               writeNzb(QStringLiteral("third"))};
    const QString lockPath = runtimeFolder() + QLatin1Char('/') + ProgramRunner::identityKeyOf(home->path())
                             + QStringLiteral(".lock");
    QVERIFY(program->start({large}));
    QVERIFY(program->waitFor([&] { return ProgramRunner::lockHolderOf(lockPath) == program->processId(); }));
    for (const QString &nzb : small)
        QCOMPARE(program->runLaterStart({nzb}), 0);
    QVERIFY(program->waitFor([&] { return program->logText().contains(QStringLiteral("NZB third added to download list")); },
                             600000));
    QCOMPARE(program->stop(SIGTERM, 600000), 0);
    QStringList names;
    for (const auto &nzb : program->savedQueue())
        names << nzb->strName;
    QCOMPARE(names, (QStringList{QStringLiteral("large"), QStringLiteral("first"), QStringLiteral("second"),
                                 QStringLiteral("third")}));
}

// The start names a lost addition (its note left by a stop) in a box, which nobody answers here.
// While that box is open, the NZB of the start's command line and the one a later start hands
// over are both queued, in that order; the log says that each was added, and not that it came
// while the program was ending.
void tst_ProgramStart::filesOfAStartAndOfLaterStartsAreQueuedWhileItsBoxIsOpen()
{
    NntpServer *server = ProgramRunner::newsServer(1);
    server->bStarted = false;
    QVERIFY(program->configure({server}));
    program->watchBoxes();
    const QString lost = writeNzb(QStringLiteral("lost"));
    const QString ofTheStart = writeNzb(QStringLiteral("of the start"));
    const QString later = writeNzb(QStringLiteral("later"));
    QVERIFY(!lost.isEmpty() && !ofTheStart.isEmpty() && !later.isEmpty());
    const QString notes = program->dataFolder() + QStringLiteral("/Nzb/Adding");
    QVERIFY(QDir().mkpath(notes));
    const QByteArray id = "0a1b2c3d-0000-4000-8000-000000000101";
    QFile note(notes + QStringLiteral("/Nzb_") + QString::fromLatin1(id));
    QVERIFY(note.open(QIODevice::WriteOnly));
    QVERIFY(note.write("lost\n" + QFile::encodeName(lost) + "\n\n" + id + "\n\n0\n") > 0);
    note.close();

    QVERIFY(program->start({ofTheStart}));
    QVERIFY(program->waitFor([&] {
        return !program->boxTexts().filter(QStringLiteral("- lost: add its NZB file %1 again").arg(lost)).isEmpty();
    }));
    QCOMPARE(program->runLaterStart({later}), 0);
    const auto added = [&](const QString &name) {
        return program->logText().contains(QStringLiteral("NZB %1 added to download list").arg(name));
    };
    QVERIFY2(program->waitFor([&] { return added(QStringLiteral("of the start")) && added(QStringLiteral("later")); }),
             qPrintable(program->logText().right(2000)));
    // Nothing else was shown: the box is still open.
    QCOMPARE(program->boxTexts().size(), 1);
    QCOMPARE(program->stop(SIGTERM), 0);
    QStringList names;
    for (const auto &nzb : program->savedQueue())
        names << nzb->strName;
    QCOMPARE(names, (QStringList{QStringLiteral("of the start"), QStringLiteral("later")}));
    QVERIFY2(!program->logText().contains(QStringLiteral("not added yet when the program ended")),
             qPrintable(program->logText().right(2000)));
}

QTEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_ProgramStart.moc"
