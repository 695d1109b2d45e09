#ifndef PROGRAMRUNNER_H
#define PROGRAMRUNNER_H

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AppConfiguration;
class NntpServer;
class NzbFiles;
class QProcess;

// The program itself, run as a user runs it: the built executable as a process of its own,
// offscreen, in a home folder of the test's (no desktop bus, no version check). For tests that
// start it, wait until it reaches some state, stop it there (SIGKILL as in a crash, SIGTERM as at
// the end of the session) and start it again in the same home:
//
//     ProgramRunner program(home.path());
//     program.configure({ProgramRunner::newsServer(news.port())});
//     program.start({nzbPath});
//     QVERIFY(program.waitFor([&] { return partialFileGrows(); }));
//     QCOMPARE(program.stop(SIGKILL), ProgramRunner::kKilled);
//     program.start();
//
// Where polling could miss a short step (a copy of a few megabytes), stopAtWrite() makes the
// program freeze itself in the middle of a write into a folder; the test then ends it there:
//
//     program.stopAtWrite(destination, 1024 * 1024);
//     program.start({nzbPath});
//     QVERIFY(program.waitUntilFrozen());
//     program.stop(SIGKILL);
//
// One program at a time; one still running when the runner goes is killed.
//
// In a sanitizer build, a report of the sanitizer in the program, or in a tool it ran, fails the
// test function in which the runner sees the program end (stop(), waitForEnd(), waitFor(), the
// runner's end), whatever the test makes of the program's end.
class ProgramRunner
{
public:
    // stop()'s result for a program that ended by a signal, or did not end.
    static constexpr int kKilled = -1;

    explicit ProgramRunner(const QString &home);
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner &) = delete;
    ProgramRunner &operator=(const ProgramRunner &) = delete;

    QString home() const { return homeFolder; }
    // The program's data folder in the home.
    QString dataFolder() const;
    QProcessEnvironment environment() const;

    // Writes the configuration file and the server records into the home: NZB files are queued
    // without a question into the default folders (under the data folder); adjust, when given,
    // changes the rest. The servers are taken over (deleted here). False when a file could not be
    // written.
    bool configure(const QList<NntpServer *> &servers,
                   const std::function<void(AppConfiguration &)> &adjust = {});
    // A started server record for a news server on 127.0.0.1.
    static NntpServer *newsServer(quint16 port, int connections = 2);

    // The next start only: once the program has written `bytes` bytes into files whose path
    // begins with pathPrefix (its own writes, and those of the programs it runs), it freezes
    // itself (SIGSTOP) in the middle of that write. No write of it is lost: resume() or a signal
    // and resume() let it go on.
    void stopAtWrite(const QString &pathPrefix, qint64 bytes);
    // The next start only: just before the program writes a text into a file whose path begins
    // with pathPrefix, it freezes itself (SIGSTOP); nothing of that write is done yet.
    void stopAtWriteOf(const QString &pathPrefix, const QString &text);
    // The same as stopAtWrite, except that only the thread that writes waits there, while the file `holdFile`
    // exists; the rest of the program goes on. isHeldAtWrite() tells once it waits; removing the
    // file lets it go on.
    void holdAtWrite(const QString &pathPrefix, qint64 bytes, const QString &holdFile);
    // The same, just before the thread writes a text into a file whose path begins with
    // pathPrefix (none of that write is done yet), as stopAtWriteOf.
    void holdAtWriteOf(const QString &pathPrefix, const QString &text, const QString &holdFile);
    bool isHeldAtWrite() const;

    // The next start only: just before the program removes the `removal`-th existing file whose
    // path begins with folderPrefix and whose name begins with namePrefix (1 for the first), it
    // freezes itself (SIGSTOP); the files removed before are gone, that one is still there.
    // waitUntilFrozen(), then stop() or resume().
    void stopAtRemoval(const QString &folderPrefix, const QString &namePrefix, int removal);
    // The same as stopAtRemoval, except that only the thread that removes waits there, while the
    // file `holdFile` exists, and the rest of the program goes on. It holds in the programs the
    // program runs too (the bundled unrar), each counting its own removals. isHeldAtRemoval()
    // tells once one waits; removing the file lets it go on.
    void holdAtRemoval(const QString &folderPrefix, const QString &namePrefix, int removal, const QString &holdFile);
    bool isHeldAtRemoval() const;

    // The next start only: the thread that Qt names `threadName` as it starts (a QThread's class
    // name, such as "ThreadParity") waits before its run() begins, until the program's GUI thread
    // has handled every event posted before the main window was first shown, as a busy machine may
    // keep a thread from running: whatever the program's start hands that thread, it hands it
    // while the thread has not begun. Whether the thread was held, let go, and then waited in vain
    // on a condition variable (a worker waiting for a job that does not come: its first wait timed
    // out, and nothing the GUI thread had to hand over woke it) is told by the three calls below.
    void holdThreadAtStart(const QString &threadName);
    bool isThreadHeldAtStart() const;
    bool isHeldThreadReleased() const;
    bool hasHeldThreadWaited() const;

    // From the next start on (and for the programs it runs), the computer's identity as the
    // program reads it: the text of its machine-id files (empty: files without an id) and its host
    // name, as after a new installation, a disk moved to another computer or a container made
    // anew. A null text leaves that part as it is.
    void setMachineIdentity(const QString &machineId, const QString &hostName);

    // From the next start on, the text of every message box the program shows is kept:
    // boxTexts() gives them in the order shown, those of every run since; dialogTitles() the
    // titles of the other dialogs it shows, the same way.
    void watchBoxes();
    QStringList boxTexts() const;
    QStringList dialogTitles() const;

    // The next start only, in a sanitizer build (for tst_SanitizerReports alone): the program, or a
    // program it runs, whose executable is named `executable` ("tessaquill", "unrar") has its
    // sanitizer report a fault made on purpose as it starts, and goes on (SanitizerReportMaker.cpp).
    void makeSanitizerReportIn(const QString &executable) { sanitizerReportIn = executable; }

    // The next start only: once the main window is shown, the program opens the manual repair
    // window (its menu action), puts `source` and `destination` in the folders of the area `kind`
    // names ("unsplit" or "unrar") and presses that area's start button.
    void startManualJob(const QString &kind, const QString &source, const QString &destination);
    // The next start only: once the file `trigger` exists, the program removes the NZB whose row
    // says `nzbName` from the download list, as the user does (the row selected, the remove
    // button pressed, the question answered with Ok), once.
    void removeNzbWhen(const QString &nzbName, const QString &trigger);
    // From the next start on: once the file `trigger` exists, the program's main window (once
    // shown) is closed as the user does it, by the Exit entry of its File menu, and its question is
    // answered with Yes.
    void exitFromWindowWhen(const QString &trigger);

    // The NZBs of the queue records in the data folder, as a start would read them then (from
    // copies: the folder is left as it is, also while the program runs).
    std::vector<std::unique_ptr<NzbFiles>> savedQueue() const;
    // The saved queue holds one NZB, and its record says that NZB and each of its files decoded:
    // a start resumes it with its post-processing.
    bool recordSaysAllDecoded() const;
    // The same for the data folder of any home, whoever runs the program there.
    static std::vector<std::unique_ptr<NzbFiles>> savedQueueIn(const QString &dataFolder);
    // The NZBs that the notes of additions in the data folder name: additions under way, or cut
    // short by a stop.
    QStringList notedAdditions() const;
    // The key of the program's single-instance identity in a home, and the process that the lock
    // file of such an identity names (0 when there is no lock file).
    static QString identityKeyOf(const QString &home);
    static qint64 lockHolderOf(const QString &lockPath);

    // Runs the program from `folder` (its executable and the tools beside it, as an installation
    // would have them) instead of the build's; empty: the build's.
    void setProgramFolder(const QString &folder) { programFolder = folder; }
    // Places the build's executable in `folder` (a hard link, else a copy), where the tools it runs
    // (par2, unrar) can be stand-ins of the test's; false when it could not.
    static bool placeProgramIn(const QString &folder);

    // Starts the program with these arguments (NZB files), in the home; false when it did not start.
    bool start(const QStringList &arguments = {});
    bool isRunning() const;
    qint64 processId() const;
    // A later start of the program in the same home, with these arguments: it hands them over to
    // the program that runs (or takes its place). Its exit code once it has ended (its error
    // output in laterStartErrors()), kKilled when it did not end within the time-out.
    int runLaterStart(const QStringList &arguments, int timeoutMs = 120000);
    QString laterStartErrors() const { return lastLaterStartErrors; }
    // Polls the condition until it holds (true), or until the time-out passes or the program
    // ends (false, with a warning that says which).
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 120000);
    // Whether the program is frozen (stopped by a signal), and waiting for it.
    bool isFrozen() const;
    bool waitUntilFrozen(int timeoutMs = 120000);
    // Freezes the program (SIGSTOP) wherever it is, as a busy machine may keep it from running;
    // resume() lets it go on.
    void freeze();
    void resume();
    // Sends the signal and waits for the end: the exit code, or kKilled.
    int stop(int signalNumber, int timeoutMs = 120000);
    // Waits for the program to end by itself (told to end before, then let go): the exit code, or
    // kKilled when it ended by a signal or had not ended within the time-out (it is killed then).
    int waitForEnd(int timeoutMs = 120000);
    // What the last program wrote on its error output, once it has ended.
    QString errors() const { return lastErrors; }
    // What the program has written on its error output so far, while it runs.
    QString errorsSoFar();
    // The text of every log file of the data folder, oldest first.
    QString logText() const;

private:
    // Adds what the program wrote on its error output since the last call to lastErrors, and fails
    // the test on what a sanitizer reported meanwhile (failOnSanitizerReports).
    void takeErrors();
    // Passes a sanitizer's report in `errors` (the error output of the program, or of a later
    // start) on to the test's output, and in a sanitizer build fails the running test function on
    // it, and on a report that any other process of the test's run wrote meanwhile (the tools
    // the program ran): also a test that ignores how the program ended fails on them.
    static void failOnSanitizerReports(const QString &whose, const QString &errors);

    QString homeFolder;
    QString programFolder;
    std::unique_ptr<QProcess> process;
    QString lastErrors;
    QString exitTrigger;
    QString writeStopPrefix;
    qint64 writeStopBytes = -1;
    QString writeStopText;
    QString writeHoldFile;
    QString removeStopFolder;
    QString removeStopName;
    int removeStopAt = -1;
    QString removeHoldFile;
    QString threadHoldName;
    QString threadHoldMarks;
    QString boxTextsFile;
    QString dialogTitlesFile;
    QString lastLaterStartErrors;
    QStringList manualJob;
    QStringList nzbRemoval;
    QString machineId;
    QString hostName;
    QString sanitizerReportIn;
};

#endif // PROGRAMRUNNER_H
