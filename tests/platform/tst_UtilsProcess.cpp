/*
 * Qt Test cases for UtilsProcess, each writing a small shell script with StandInProgram into a
 * fresh temporary folder and running it hidden, mostly through runScript, which points
 * programFolder at that folder. Each case checks the returned ProcessRun (started, stopped,
 * timedOut, exitCode, output) against what the script did. The ProcessRunOptions fields
 * (environment, chunkHandler, stopFlag, timeLimitMs, outputReserve, systemPathFallback) steer each
 * run. A few cases change process-wide state around the run (SIGCHLD disposition, environment
 * variables, the standard error descriptor) and restore it right after, so later cases start from
 * the usual state.
 */
#include "platform/UtilsProcess.h"
#include "platform/SanitizerReports.h"

#include "StandInProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>


// Test object whose private slots QTest runs as test cases; each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class tst_UtilsProcess : public QObject
{
    Q_OBJECT

private slots:
    // Called by QTest before each test function, so pid files and scripts from one case never show
    // up in the next.
    void init();
    void outputAndExitCode_data();
    void outputAndExitCode();
    void environmentGoesToTheProgram_data();
    void environmentGoesToTheProgram();
    void readStopsAtZeroByte();
    void programGetsNoDescriptorButItsOwn();
    void outputLongerThanReserve();
    void delayedPiecesReachHandlerSeparately();
    void multiByteCharacterSplitOverReads();
    void failedWaitIsNeverSuccess();
    void stopKillsProgramAndItsChildren();
    void stopSetBeforeStart();
    void timeLimitKillsProgramAndItsChildren();
    void programWithinTimeLimitRunsToItsEnd();
    void missingOrUnusableProgram();
    void lookupFallsBackToPathOnlyWhenAsked();
    void startHiddenDoesNotWait();
    void programEndsWithTheProgramThatRunsIt_data();
    void programEndsWithTheProgramThatRunsIt();
    void sanitizerReportReachesStandardError_data();
    void sanitizerReportReachesStandardError();

private:
    // Writes body as the script "standin" in the temporary folder and runs it hidden; base
    // supplies every option except programFolder.
    ProcessRun runScript(const QByteArray& body, const QStringList& arguments = QStringList(),
                         const ProcessRunOptions& base = ProcessRunOptions());

    // Held by pointer so init can replace it; resetting destroys the previous QTemporaryDir, which
    // removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_UtilsProcess::init()
{
    m_dir.reset(new QTemporaryDir);
    // Every case depends on this folder, so a failure here fails the case before it runs.
    QVERIFY(m_dir->isValid());
}

ProcessRun tst_UtilsProcess::runScript(const QByteArray& body, const QStringList& arguments,
                                       const ProcessRunOptions& base)
{
    StandInProgram::write(m_dir->path(), QStringLiteral("standin"), body);
    // Copied so the caller's options stay untouched; only programFolder is overwritten, so a
    // folder set in base is ignored.
    ProcessRunOptions options = base;
    options.programFolder = m_dir->path();
    return UtilsProcess::runHidden(QStringLiteral("standin"), arguments, options);
}

void tst_UtilsProcess::outputAndExitCode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<quint32>("exitCode");

    // Prints each argument in brackets on a line of its own, so an empty argument shows as "[]"
    // and the boundaries between arguments stay visible.
    const QByteArray printArguments = "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done";
    QTest::newRow("silent") << QByteArray("exit 0") << QStringList() << QString() << 0u;
    QTest::newRow("exit 0") << QByteArray("echo done; exit 0") << QStringList()
                            << QStringLiteral("done\n") << 0u;
    QTest::newRow("exit 2") << QByteArray("echo need more; exit 2") << QStringList()
                            << QStringLiteral("need more\n") << 2u;
    QTest::newRow("exit 7") << QByteArray("exit 7") << QStringList() << QString() << 7u;
    // Standard error must land in the same output as standard output, in the order written: out,
    // err, out2.
    QTest::newRow("error output joins standard output")
        << QByteArray("echo out; echo err >&2; echo out2") << QStringList()
        << QStringLiteral("out\nerr\nout2\n") << 0u;
    // read returns 1 at end of file and cat ends at once; a standard input left open would block
    // the script instead.
    QTest::newRow("standard input gives end of file at once")
        << QByteArray("read line; echo \"read=$?\"; cat; echo end") << QStringList()
        << QStringLiteral("read=1\nend\n") << 0u;
    // Blanks, quotes, an empty string, $HOME, * and ; | must each arrive unexpanded as one
    // argument, as if no shell had parsed them.
    QTest::newRow("arguments arrive intact")
        << printArguments
        << QStringList{QStringLiteral("/dl/my set/movie.par2"), QStringLiteral("say \"hi\""),
                       QString(), QStringLiteral("$HOME"), QStringLiteral("*"),
                       QStringLiteral("a;b|c"), QStringLiteral("p\"w d")}
        << QStringLiteral("[/dl/my set/movie.par2]\n[say \"hi\"]\n[]\n[$HOME]\n[*]\n[a;b|c]\n"
                          "[p\"w d]\n")
        << 0u;
    QTest::newRow("non-ASCII names decode as UTF-8")
        << printArguments << QStringList{QStringLiteral("Fïlm – 日本.rar")}
        << QStringLiteral("[Fïlm – 日本.rar]\n") << 0u;
    // The script sends itself SIGTERM (15); the expected code follows the shell's 128 + signal
    // convention, 128 + 15 = 143.
    QTest::newRow("killed by a signal") << QByteArray("kill -TERM $$") << QStringList()
                                        << QString() << quint32(128 + 15);
}

void tst_UtilsProcess::outputAndExitCode()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(quint32, exitCode);

    ProcessRunOptions options;
    options.pauseAfterPoll = true;
    const ProcessRun run = runScript(body, arguments, options);
    QVERIFY(run.started);
    // No stopFlag is given, so the run must never read as stopped.
    QVERIFY(!run.stopped);
    QCOMPARE(run.output, output);
    QCOMPARE(run.exitCode, exitCode);
}

void tst_UtilsProcess::environmentGoesToTheProgram_data()
{
    QTest::addColumn<QStringList>("given"); // name, value, name, value...
    // What the program sees: the given variable, the inherited one, how often the inherited one
    // stands in its environment.
    QTest::addColumn<QString>("seen");
    QTest::newRow("nothing given") << QStringList() << QStringLiteral("unset|inherited|1");
    QTest::newRow("a variable added") << QStringList{"TQ_TEST_GIVEN", "a value"}
                                      << QStringLiteral("a value|inherited|1");
    // The given value wins and the name stands in the environment once; a duplicate entry would
    // make grep -c print 2.
    QTest::newRow("an inherited variable replaced") << QStringList{"TQ_TEST_INHERITED", "given"}
                                                    << QStringLiteral("unset|given|1");
    // An empty given value still counts as set: ${VAR-unset} substitutes only for an unset
    // variable, so the field prints empty and the count stays 1.
    QTest::newRow("a path with blanks and non-ASCII letters")
        << QStringList{"TQ_TEST_GIVEN", "/dl/my set/Fïlm", "TQ_TEST_INHERITED", ""}
        << QStringLiteral("/dl/my set/Fïlm||1");
}

// The variables given for a run reach the program over what it inherits, and the rest of this
// program's environment goes on as it is.
void tst_UtilsProcess::environmentGoesToTheProgram()
{
    QFETCH(QStringList, given);
    QFETCH(QString, seen);
    // Set in this process so the program inherits it; TQ_TEST_GIVEN is cleared so a value from an
    // earlier row cannot pass as given.
    qputenv("TQ_TEST_INHERITED", "inherited");
    qunsetenv("TQ_TEST_GIVEN");
    ProcessRunOptions options;
    // Walks name/value pairs; a trailing name without a value fails i + 1 < size and is dropped.
    for (int i = 0; i + 1 < given.size(); i += 2)
        options.environment.insert(given.at(i), given.at(i + 1));
    // Prints the three fields on one line; the last line adds "HOME lost" only if HOME is empty,
    // which would add a second line and break the compare, so it checks the rest of the
    // environment survived.
    const ProcessRun run = runScript("printf '%s|%s|%s\\n' \"${TQ_TEST_GIVEN-unset}\" \"${TQ_TEST_INHERITED-unset}\" "
                                     "\"$(env | grep -c '^TQ_TEST_INHERITED=')\"\n"
                                     "[ -n \"$HOME\" ] || echo 'HOME lost'",
                                     QStringList(), options);
    // Cleared before any check can fail, so later cases never inherit it.
    qunsetenv("TQ_TEST_INHERITED");
    QVERIFY(run.started);
    QCOMPARE(run.output, seen + QLatin1Char('\n'));
}

void tst_UtilsProcess::failedWaitIsNeverSuccess()
{
    // With SIGCHLD ignored the system reaps children itself: waitpid fails with ECHILD and
    // the program's status is lost. A program that exits 0 must not read as a success then.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    // The old disposition is kept so it can be restored straight after the run; left ignored,
    // waits in later cases would fail as well.
    QCOMPARE(sigaction(SIGCHLD, &ignore, &previous), 0);
    const ProcessRun run = runScript("echo finished; exit 0");
    sigaction(SIGCHLD, &previous, nullptr);

    QVERIFY(run.started);
    QVERIFY(!run.stopped);
    QCOMPARE(run.exitCode, ProcessRun::kExitCodeUnknown);
    // Also guards that kExitCodeUnknown itself is not 0.
    QVERIFY(run.exitCode != 0);
    // The output is still collected even though the exit status is lost.
    QCOMPARE(run.output, QStringLiteral("finished\n"));
}

// The program run has its standard input (/dev/null), its output pipe, and what the test itself
// inherited to pass on (descriptors without close-on-exec): nothing of the program that runs it,
// whose descriptors (a lock, a socket) would outlive it.
void tst_UtilsProcess::programGetsNoDescriptorButItsOwn()
{
    // Descriptors of this test process without close-on-exec; the program may inherit these, so
    // they do not count as leaks.
    QSet<QString> passedOn;
    const QDir own(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : own.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        // A descriptor closed since the listing, such as the one used to list the folder, has no
        // fdinfo left and is skipped.
        if (!info.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpression flagsLine(QStringLiteral("^flags:\\s*([0-7]+)$"), QRegularExpression::MultilineOption);
        // The flags field is octal, hence base 8; if no flags line matches, the capture is empty,
        // toUInt gives 0 and the descriptor counts as passed on.
        const quint32 flags = flagsLine.match(QString::fromLatin1(info.readAll())).captured(1).toUInt(nullptr, 8);
        if (!(flags & O_CLOEXEC))
            passedOn.insert(fd);
    }
    // exec makes ls the program itself, so it lists the descriptors the program started with, plus
    // its own.
    const ProcessRun run = runScript("exec ls -l /proc/self/fd/");
    QVERIFY(run.started);
    QCOMPARE(run.exitCode, quint32(0));
    QStringList leaked;
    // ls -l lines end in " N -> target": group 1 is the descriptor number, group 2 what it points
    // at.
    const QRegularExpression entry(QStringLiteral(" (\\d+) -> (.*)$"));
    for (const QString &line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entry.match(line);
        // Descriptors 0 to 2 are standard input, output and error and are allowed; standard input
        // is checked on its own below.
        const QString fd = match.captured(1);
        // ls's own descriptor, open on the folder it lists.
        if (!match.hasMatch() || fd.toInt() <= 2 || passedOn.contains(fd) || match.captured(2).startsWith(QStringLiteral("/proc/")))
            continue;
        leaked << fd + QStringLiteral(" -> ") + match.captured(2);
    }
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QStringLiteral(", "))));
    // Standard input must be /dev/null, matching the end-of-file row in outputAndExitCode.
    QVERIFY2(run.output.contains(QStringLiteral(" 0 -> /dev/null")), qPrintable(run.output));
}

void tst_UtilsProcess::readStopsAtZeroByte()
{
    // A read keeps what comes before its first zero byte; later reads are kept again.
    const ProcessRun run = runScript("printf 'before\\000after'; sleep 1; printf 'next'");
    QVERIFY(run.started);
    // First read "before\0after" keeps "before"; after the one-second sleep the read of "next" is
    // kept whole, giving "beforenext".
    QCOMPARE(run.output, QStringLiteral("beforenext"));
}

void tst_UtilsProcess::outputLongerThanReserve()
{
    QStringList chunks;
    ProcessRunOptions options;
    // A 16-byte reserve against 600006 bytes of output, so the collected output must grow well
    // past it.
    options.outputReserve = 16;
    options.chunkHandler = [&chunks](const QString& chunk) { chunks << chunk; };
    // 600000 'a', then echo adds "\n" and echo tail adds "tail\n": 600000 + 1 + 5 = 600006, the
    // size checked below.
    const ProcessRun run = runScript("head -c 600000 /dev/zero | tr '\\000' 'a'; echo; echo tail",
                                     QStringList(), options);
    QVERIFY(run.started);
    QCOMPARE(run.output.size(), 600000 + 6);
    QCOMPARE(run.output.left(600000), QString(600000, QLatin1Char('a')));
    QVERIFY(run.output.endsWith(QLatin1String("\ntail\n")));
    // The handler sees the reads made while the program ran, in order: a prefix of the output.
    QVERIFY(run.output.startsWith(chunks.join(QString())));
    // The output is expected to reach the handler in more than one piece.
    QVERIFY(chunks.size() > 1);
}

void tst_UtilsProcess::delayedPiecesReachHandlerSeparately()
{
    QStringList chunks;
    ProcessRunOptions options;
    options.pauseAfterPoll = true;
    options.chunkHandler = [&chunks](const QString& chunk) { chunks << chunk; };
    // The sleeps split the output into bursts, with "two" cut across the first two, so the handler
    // gets raw reads, not lines; only the first two pieces are checked.
    const ProcessRun run = runScript("printf 'one\\ntw'; sleep 1; printf 'o\\n'; sleep 1; "
                                     "printf 'three\\n'",
                                     QStringList(), options);
    QVERIFY(run.started);
    QCOMPARE(run.output, QStringLiteral("one\ntwo\nthree\n"));
    QVERIFY2(chunks.size() >= 2, qPrintable(chunks.join(QLatin1Char('|'))));
    QCOMPARE(chunks.first(), QStringLiteral("one\ntw"));
    QCOMPARE(chunks.at(1), QStringLiteral("o\n"));
}

void tst_UtilsProcess::multiByteCharacterSplitOverReads()
{
    // "é" is 0xC3 0xA9 in UTF-8; its two bytes arrive in two reads.
    const ProcessRun run = runScript("printf 'caf\\303'; sleep 0.4; printf '\\251!'");
    QVERIFY(run.started);
    // The lone 0xC3 must be held until the next read completes the character; decoding each read
    // on its own would give a replacement character instead of "é".
    QCOMPARE(run.output, QStringLiteral("café!"));
}

void tst_UtilsProcess::stopKillsProgramAndItsChildren()
{
    const QString pids = m_dir->path() + QStringLiteral("/pids");
    std::atomic<bool> stop{false};
    ProcessRunOptions options;
    options.pauseAfterPoll = true;
    // The handler raises the flag only when "running" arrives, which the script prints after both
    // pid files are written.
    options.stopFlag = &stop;
    options.chunkHandler = [&stop](const QString& chunk) {
        if (chunk.contains(QLatin1String("running")))
            stop = true;
    };
    // sleep 1000 & starts a child whose pid is $!, $$ is the shell's own pid, and the endless loop
    // means only a stop can end the run.
    const QByteArray body = "sleep 1000 & echo $! > '" + pids.toUtf8() + ".child'\n"
                            "echo $$ > '" + pids.toUtf8() + ".self'\n"
                            "echo running\n"
                            "while :; do sleep 1; done";
    QElapsedTimer clock;
    clock.start();
    const ProcessRun run = runScript(body, QStringList(), options);
    QVERIFY(run.started);
    QVERIFY(run.stopped);
    // A stopped run reports exit code 1, here and in stopSetBeforeStart.
    QCOMPARE(run.exitCode, 1u);
    QCOMPARE(run.output, QStringLiteral("running\n"));
    // Stopped, not waited out (the script never ends); generous for a busy machine.
    QVERIFY(clock.elapsed() < 30000);

    const qint64 self = StandInProgram::readPid(pids + QStringLiteral(".self"));
    const qint64 child = StandInProgram::readPid(pids + QStringLiteral(".child"));
    QVERIFY(self > 0 && child > 0);
    // The script itself must be gone on return; its child gets up to 3 s, polled by QTRY.
    QVERIFY(StandInProgram::isGone(self));
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(child), 3000);
}

void tst_UtilsProcess::stopSetBeforeStart()
{
    // Raised before the start: the run still reads as started, and as stopped with exit code 1.
    std::atomic<bool> stop{true};
    ProcessRunOptions options;
    options.stopFlag = &stop;
    const QString pidFile = m_dir->path() + QStringLiteral("/pid");
    const ProcessRun run = runScript("echo $$ > '" + pidFile.toUtf8() + "'; exec sleep 1000",
                                     QStringList(), options);
    QVERIFY(run.started);
    QVERIFY(run.stopped);
    QCOMPARE(run.exitCode, 1u);
    const qint64 pid = StandInProgram::readPid(pidFile);
    // A negative pid is accepted for when the script was stopped before it wrote the file;
    // otherwise that process must be gone.
    QVERIFY(pid < 0 || StandInProgram::isGone(pid));
}

void tst_UtilsProcess::timeLimitKillsProgramAndItsChildren()
{
    // A program that never ends, with a child of its own: both are gone once the limit passed,
    // what was printed before is kept, and the run does not read as a success.
    const QString pids = m_dir->path() + QStringLiteral("/pids");
    ProcessRunOptions options;
    // 300 ms against a script whose loop never ends on its own.
    options.timeLimitMs = 300;
    const QByteArray body = "sleep 1000 & echo $! > '" + pids.toUtf8() + ".child'\n"
                            "echo $$ > '" + pids.toUtf8() + ".self'\n"
                            "echo waiting\n"
                            "while :; do sleep 1; done";
    const ProcessRun run = runScript(body, QStringList(), options);
    QVERIFY(run.started);
    QVERIFY(run.timedOut);
    QVERIFY(!run.stopped);
    // Ended by SIGKILL, so 128 + SIGKILL (137 on Linux), and not reported as stopped since no stop
    // flag was set.
    QCOMPARE(run.exitCode, quint32(128 + SIGKILL));
    QCOMPARE(run.output, QStringLiteral("waiting\n"));

    const qint64 self = StandInProgram::readPid(pids + QStringLiteral(".self"));
    const qint64 child = StandInProgram::readPid(pids + QStringLiteral(".child"));
    QVERIFY(self > 0 && child > 0);
    QVERIFY(StandInProgram::isGone(self));
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(child), 3000);
}

void tst_UtilsProcess::programWithinTimeLimitRunsToItsEnd()
{
    // The limit is far beyond what the program needs: nothing is cut.
    ProcessRunOptions options;
    // 120000 ms is two minutes, against about 0.3 s of run time.
    options.timeLimitMs = 120000;
    const ProcessRun run = runScript("echo first; sleep 0.3; echo second; exit 3",
                                     QStringList(), options);
    QVERIFY(run.started);
    QVERIFY(!run.timedOut);
    QCOMPARE(run.exitCode, 3u);
    QCOMPARE(run.output, QStringLiteral("first\nsecond\n"));
}

void tst_UtilsProcess::missingOrUnusableProgram()
{
    ProcessRunOptions options;
    options.programFolder = m_dir->path();
    // A name with no file in the folder: not started, no output.
    ProcessRun run = UtilsProcess::runHidden(QStringLiteral("absent"), QStringList(), options);
    QVERIFY(!run.started);
    QVERIFY(run.output.isEmpty());

    // Present but not executable.
    QFile file(m_dir->path() + QStringLiteral("/plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hi\n");
    file.close();
    // The file exists but lacks execute permission, so it must not read as started.
    run = UtilsProcess::runHidden(QStringLiteral("plain"), QStringList(), options);
    QVERIFY(!run.started);

    // Executable, but its interpreter does not exist.
    QFile broken(m_dir->path() + QStringLiteral("/broken"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("#!/nonexistent/interpreter\n");
    broken.close();
    // Only the owner may read and run it; starting fails because the #! interpreter is missing,
    // and that must read as not started, not as a run with a failure code.
    broken.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    run = UtilsProcess::runHidden(QStringLiteral("broken"), QStringList(), options);
    QVERIFY(!run.started);
}

void tst_UtilsProcess::lookupFallsBackToPathOnlyWhenAsked()
{
    // "sh" is on the PATH but not in the (empty) program folder.
    QVERIFY(UtilsProcess::findProgram(QStringLiteral("sh"), m_dir->path()).isEmpty());
    // The third argument allows the PATH search; the path found must be absolute.
    const QString fromPath = UtilsProcess::findProgram(QStringLiteral("sh"), m_dir->path(), true);
    QVERIFY(!fromPath.isEmpty());
    QVERIFY(QFileInfo(fromPath).isAbsolute());

    // A program in the program folder wins over one of the same name on the PATH.
    const QString own = StandInProgram::write(m_dir->path(), QStringLiteral("sh"), "echo own");
    QCOMPARE(UtilsProcess::findProgram(QStringLiteral("sh"), m_dir->path(), true), own);

    ProcessRunOptions options;
    options.programFolder = m_dir->path();
    options.systemPathFallback = true;
    const ProcessRun run = UtilsProcess::runHidden(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                   QStringLiteral("echo system")}, options);
    QCOMPARE(run.output, QStringLiteral("own\n"));
}

void tst_UtilsProcess::startHiddenDoesNotWait()
{
    // The blank in the name checks that the path reaches the program as one argument.
    const QString marker = m_dir->path() + QStringLiteral("/marker file");
    StandInProgram::write(m_dir->path(), QStringLiteral("starter"),
                 "sleep 3; printf '%s' \"$1\" > \"$2\"");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(UtilsProcess::startHidden(QStringLiteral("starter"),
                                      {QStringLiteral("a \"b\""), marker}, m_dir->path()));
    // Back well before the program's three seconds are over.
    QVERIFY(clock.elapsed() < 3000);
    // The program sleeps 3 s before writing, so no marker yet shows that startHidden returned
    // without waiting.
    QVERIFY(!QFileInfo::exists(marker));
    // Polled for up to 20 s, well past the program's 3 s sleep.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 20000);
    QFile file(marker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // printf '%s' writes $1 as it came, so blanks and quotes must arrive intact.
    QCOMPARE(file.readAll(), QByteArray("a \"b\""));
    // A program missing from the folder makes startHidden return false.
    QVERIFY(!UtilsProcess::startHidden(QStringLiteral("absent"), QStringList(), m_dir->path()));
}

// The program that runs an outside program ends while that program works (a crash, a kill -9, a
// session that kills it): the outside program ends with it instead of going on alone with the
// files the next start works on. The outside program execs a long sleep, as par2 or unrar would
// run, after writing its process id.
void tst_UtilsProcess::programEndsWithTheProgramThatRunsIt_data()
{
    QTest::addColumn<int>("signalNumber");
    // SIGKILL cannot be caught and SIGTERM can; in both cases the worker must end with the probe.
    QTest::newRow("SIGKILL") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void tst_UtilsProcess::programEndsWithTheProgramThatRunsIt()
{
    QFETCH(int, signalNumber);
    const QString pidFile = m_dir->path() + QStringLiteral("/pid");
    // The pid goes into a .part file that is then renamed, so pidFile appears only with its
    // content complete; exec sleep keeps that pid for the sleeping process.
    StandInProgram::write(m_dir->path(), QStringLiteral("worker"),
                          "echo $$ > '" + pidFile.toUtf8() + ".part'; mv '" + pidFile.toUtf8() + ".part' '"
                              + pidFile.toUtf8() + "'; exec sleep 1000");
    QProcess probe;
    // A separate helper from the folder named by TQ_BIN_DIR runs the worker, so it can be killed
    // without killing this test.
    probe.start(QDir(qEnvironmentVariable("TQ_BIN_DIR")).filePath(QStringLiteral("tq_process_run_probe")),
                {m_dir->path(), QStringLiteral("worker")});
    QVERIFY(probe.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pidFile), 30000);
    const qint64 pid = StandInProgram::readPid(pidFile);
    QVERIFY(pid > 0);
    QVERIFY(!StandInProgram::isGone(pid));

    // The signal goes to the probe only, never to the worker.
    QVERIFY(::kill(pid_t(probe.processId()), signalNumber) == 0);
    QVERIFY(probe.waitForFinished(30000));
    // Ended by a signal, so QProcess reports a crash exit.
    QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    QVERIFY(!passOnSanitizerReports(QStringLiteral("process-run probe"), QString::fromUtf8(probe.readAllStandardError())));
    // The worker must disappear on its own once the probe is gone.
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(pid), 30000);
}

// In a sanitizer build the bundled unrar is built with the sanitizers too: what they report about
// it reaches this program's standard error (and so the test's output) besides the output its
// caller parses; any other output stays with the caller alone.
void tst_UtilsProcess::sanitizerReportReachesStandardError_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("passedOn");
    // Leak report on standard error with exit 23: expected to be passed on.
    QTest::newRow("leak report") << QByteArray("echo 'All OK'; echo '==77==ERROR: LeakSanitizer: detected memory "
                                               "leaks' >&2; exit 23")
                                 << true;
    QTest::newRow("undefined behaviour") << QByteArray("echo 'Reader.cpp:12:5: runtime error: signed integer "
                                                       "overflow' >&2; exit 1")
                                         << true;
    // An ordinary error line with no sanitizer report must not be passed on.
    QTest::newRow("plain failure") << QByteArray("echo 'ERROR: volume 2 is missing' >&2; exit 3") << false;
}

void tst_UtilsProcess::sanitizerReportReachesStandardError()
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    QSKIP("only a sanitizer build passes the reports of its outside programs on");
#else
    QFETCH(QByteArray, body);
    QFETCH(bool, passedOn);
    const QString errorsPath = m_dir->path() + QStringLiteral("/errors");
    // Standard error is pointed at this file for the run alone, so what reaches it can be read
    // back.
    const int errors = ::open(QFile::encodeName(errorsPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(errors >= 0);
    // Flushed first so text buffered before the run does not end up in the file.
    std::fflush(stderr);
    // A duplicate of the real standard error, used to restore it after the run.
    const int savedErrors = ::dup(STDERR_FILENO);
    QVERIFY(savedErrors >= 0);
    ::dup2(errors, STDERR_FILENO);
    const ProcessRun run = runScript(body);
    // Flushed before restoring, so anything written during the run lands in the file.
    std::fflush(stderr);
    ::dup2(savedErrors, STDERR_FILENO);
    ::close(savedErrors);
    ::close(errors);

    QFile written(errorsPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString passed = QString::fromUtf8(written.readAll());
    // A passed-on report is a header naming "standin" followed by the program's whole output; a
    // plain failure leaves the file empty.
    QCOMPARE(passed.contains(QStringLiteral("The standin reported:\n") + run.output), passedOn);
    QCOMPARE(passed.isEmpty(), !passedOn);
    // Every row writes something and standard error joins the output, so it is never empty.
    QVERIFY(!run.output.isEmpty());
#endif
}

// Starts the tests with a QCoreApplication and no GUI; the .moc include is needed because Q_OBJECT
// sits in this .cpp file.
QTEST_GUILESS_MAIN(tst_UtilsProcess)
#include "tst_UtilsProcess.moc"
