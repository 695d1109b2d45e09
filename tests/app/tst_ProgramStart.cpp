#include "app/ProgramStart.h"
#include "model/NntpServer.h"
#include "platform/SingleInstance.h"

#include "../support/ProgramRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// A later start as main makes it, in this process, beside the program itself run as a process of
// its own in a temporary home.
class tst_ProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void handOverKeepsWhatTheStartSawOfTheEndingProgram();
};

// The start finds the program ending (held in its exit, at its first write of the servers' byte
// counts); the program then ends, its mark and its lock gone, before the start hands over. The
// start goes by what it saw when it decided: it says it waits and runs in the program's place,
// instead of ending as beside a program that runs on while nothing runs.
void tst_ProgramStart::handOverKeepsWhatTheStartSawOfTheEndingProgram()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    ProgramRunner program(home.path());
    NntpServer *server = ProgramRunner::newsServer(1);
    server->bStarted = false;
    QVERIFY(program.configure({server}));
    const QString hold = home.filePath(QStringLiteral("exit-hold"));
    QFile holdFile(hold);
    QVERIFY(holdFile.open(QIODevice::WriteOnly));
    holdFile.close();
    program.holdAtWrite(program.dataFolder() + QStringLiteral("/Servers/Histo/"), 1, hold);
    SingleInstance start(ProgramRunner::identityKeyOf(home.path()), home.path() + QStringLiteral("/runtime"));
    QVERIFY(program.start());
    // It holds its identity first, or the start that sees whether it is ready would take it.
    QVERIFY(program.waitFor([&] { return ProgramRunner::lockHolderOf(start.lockFilePath()) == program.processId(); }));
    QVERIFY(program.waitFor([&] { return program.runLaterStart({QStringLiteral("ready.txt")}) == 0; }));
    QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
    QVERIFY(program.waitFor([&] { return program.isHeldAtWrite(); }));

    QVERIFY(start.isRunning());
    QVERIFY(start.isHolderEnding());
    QVERIFY(QFile::remove(hold));
    QCOMPARE(program.waitForEnd(), 0);

    QString errorText;
    QTextStream errors(&errorText);
    const ProgramStart::HandOver handOver = ProgramStart::handOver(start, {}, QDir(home.path()), errors);
    errors.flush();
    QVERIFY2(handOver.bRunItself,
             qPrintable(QStringLiteral("the start ended with %1 while nothing runs, saying \"%2\"")
                            .arg(handOver.exitCode)
                            .arg(errorText)));
    QCOMPARE(handOver.exitCode, 0);
    QVERIFY(handOver.listNotTaken.isEmpty());
    QVERIFY(start.isListening());
    QCOMPARE(errorText, QStringLiteral("Tessaquill+: the running program is ending; this start runs in its place once "
                                       "it has ended\n"));
}

QTEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_ProgramStart.moc"
