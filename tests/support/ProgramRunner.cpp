/*
 * Starts the program under test in a home folder of its own and drives it from a test. The setup
 * calls only record settings; start() turns each recorded setting into a library in LD_PRELOAD
 * plus the environment variables that library reads. The write stop, removal stop, thread hold,
 * manual job and NZB removal are cleared by start() and so apply to one start only; box watching,
 * the window exit trigger and the machine identity apply to every later start. While the program
 * runs, waitFor, freeze, resume, stop and waitForEnd control it, and each read of its error output
 * goes through takeErrors, which fails the current test on sanitizer reports. The remaining
 * readers load what the program left in the home by pointing HOME at it, or at a copy of it, for
 * the length of the call.
 */
#include "ProgramRunner.h"

#include "ProgramHomeFiles.h"
#include "config/AppConfiguration.h"
#include "config/NzbConfiguration.h"
#include "model/NntpServer.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "platform/SanitizerReports.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/qtestcase.h>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The pause between checks in waitFor and runLaterStart; events are processed for up to this long
// and then the thread sleeps or waits for up to this long, so each round lasts about twice this.
constexpr int kPollMs = 50;

// With no folder given, the built program in TQ_BIN_DIR is used; with folder "/tmp/p" the path is
// "/tmp/p/tessaquill", which is where placeProgramIn puts a copy.
QString programPath(const QString &folder = QString())
{
    return QDir(folder.isEmpty() ? qEnvironmentVariable("TQ_BIN_DIR") : folder).filePath(QStringLiteral("tessaquill"));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// "<file>: <headline>" for each report that a process other than this one wrote into the report
// folder of the test's run (fail-on-sanitizer-reports.sh) since the last call: each report fails
// one test function.
QStringList newSanitizerReports()
{
    // Static, so it is shared by every runner in this test process: a report that has failed one
    // test function is skipped by every later call.
    static QSet<QString> reportsFailed;
    const QString folder = qEnvironmentVariable("TQ_SANITIZER_REPORTS");
    QStringList found;
    if (folder.isEmpty())
        return found;
    // Reports written by the test process itself end in its own pid (".4242" for pid 4242) and are
    // left out here.
    const QString ownSuffix = QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("report.*")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (file.fileName().endsWith(ownSuffix) || reportsFailed.contains(file.fileName()))
            continue;
        QFile report(file.filePath());
        if (!report.open(QIODevice::ReadOnly))
            continue;
        // A file whose headline comes out empty is not added to reportsFailed, so it is read again
        // at the next call.
        const QString headline = sanitizerReportHeadline(QString::fromUtf8(report.readAll()));
        if (headline.isEmpty())
            continue;
        reportsFailed.insert(file.fileName());
        found << file.fileName() + QStringLiteral(": ") + headline.trimmed();
    }
    return found;
}
#endif

// The configuration classes read the home from the environment.
class HomeSwap
{
public:
    // HOME is swapped for the life of the object and the previous value is put back by the
    // destructor, so the swap ends at the close of the enclosing scope.
    explicit HomeSwap(const QString &home) : previous(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home)); }
    ~HomeSwap() { qputenv("HOME", previous); }
    HomeSwap(const HomeSwap &) = delete;
    HomeSwap &operator=(const HomeSwap &) = delete;

private:
    QByteArray previous;
};

} // namespace

// Only the home is stored; nothing is created or started until environment() or start() is called.
ProgramRunner::ProgramRunner(const QString &home) : homeFolder(home)
{
}

ProgramRunner::~ProgramRunner()
{
    // A program still running is killed within 10 s; one that has ended still has its remaining
    // error output read, so its sanitizer reports fail the test even when no stop or wait
    // collected them.
    if (isRunning())
        stop(SIGKILL, 10000);
    else if (process)
        takeErrors();
}

QString ProgramRunner::dataFolder() const
{
    return homeFolder + QStringLiteral("/Tessaquill_Plus");
}

QProcessEnvironment ProgramRunner::environment() const
{
    const QString runtime = homeFolder + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The runtime folder gets owner-only access (mode 0700), as the XDG base directory
    // specification requires of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), homeFolder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), homeFolder + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), homeFolder + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), homeFolder + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The offscreen platform lets the window program run without a display; the version URL on the
    // loopback address keeps the version check on this machine, and the D-Bus addresses name paths
    // that do not exist, so no bus is reached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("TESSAQUILL_VERSION_URL"), QStringLiteral("http://127.0.0.1:1/version.txt"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/session-bus"));
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/system-bus"));
    return env;
}

bool ProgramRunner::configure(const QList<NntpServer *> &servers, const std::function<void(AppConfiguration &)> &adjust)
{
    // AppConfiguration reads and writes under HOME, so the swap makes it load and save the test
    // home's configuration until the function returns.
    const HomeSwap swap(homeFolder);
    AppConfiguration config;
    config.loadConfiguration();
    // These values are set before adjust runs, so a test's adjust can override any of them.
    config.autoDownloadNzb = true;
    config.cacheFolder = AppConfiguration::defaultCacheFolder();
    config.downloadFolder = AppConfiguration::defaultDownloadFolder();
    config.destinationFolder = AppConfiguration::defaultDestinationFolder();
    if (adjust)
        adjust(config);
    bool saved = config.saveConfiguration();
    config.serversConfiguration.listServers = servers;
    // saveServers is written on the left of the &&, so it runs even when saveConfiguration failed;
    // the result is true only if both saves succeed.
    saved = config.serversConfiguration.saveServers() && saved;
    return saved;
}

NntpServer *ProgramRunner::newsServer(quint16 port, int connections)
{
    auto *server = new NntpServer;
    server->iId = 1;
    server->strHost = QStringLiteral("127.0.0.1");
    server->iPort = port;
    server->strNickname = QStringLiteral("test");
    server->iConnectionCount = connections;
    server->bStarted = true;
    return server;
}

void ProgramRunner::stopAtWrite(const QString &pathPrefix, qint64 bytes)
{
    writeStopPrefix = pathPrefix;
    writeStopBytes = bytes;
    // Clearing the hold file makes this a plain stop, even after an earlier holdAtWrite; start()
    // uses the request once and then resets writeStopBytes to -1.
    writeHoldFile.clear();
}

void ProgramRunner::stopAtWriteOf(const QString &pathPrefix, const QString &text)
{
    writeStopPrefix = pathPrefix;
    writeStopText = text;
    writeHoldFile.clear();
}

void ProgramRunner::holdAtWrite(const QString &pathPrefix, qint64 bytes, const QString &holdFile)
{
    stopAtWrite(pathPrefix, bytes);
    writeHoldFile = holdFile;
    // A ".held" mark left over from an earlier run is removed, so isHeldAtWrite turns true only
    // when the new run creates it again.
    QFile::remove(holdFile + QStringLiteral(".held"));
}

void ProgramRunner::holdAtWriteOf(const QString &pathPrefix, const QString &text, const QString &holdFile)
{
    stopAtWriteOf(pathPrefix, text);
    writeHoldFile = holdFile;
    QFile::remove(holdFile + QStringLiteral(".held"));
}

bool ProgramRunner::isHeldAtWrite() const
{
    return !writeHoldFile.isEmpty() && QFileInfo::exists(writeHoldFile + QStringLiteral(".held"));
}

// removal is the number start() passes down as TQ_REMOVE_STOP_AT; any value of 0 or more arms the
// stop for the next start.
void ProgramRunner::stopAtRemoval(const QString &folderPrefix, const QString &namePrefix, int removal)
{
    removeStopFolder = folderPrefix;
    removeStopName = namePrefix;
    removeStopAt = removal;
    removeHoldFile.clear();
}

void ProgramRunner::holdAtRemoval(const QString &folderPrefix, const QString &namePrefix, int removal,
                                  const QString &holdFile)
{
    stopAtRemoval(folderPrefix, namePrefix, removal);
    removeHoldFile = holdFile;
    QFile::remove(holdFile + QStringLiteral(".held"));
}

bool ProgramRunner::isHeldAtRemoval() const
{
    return !removeHoldFile.isEmpty() && QFileInfo::exists(removeHoldFile + QStringLiteral(".held"));
}

void ProgramRunner::holdThreadAtStart(const QString &threadName)
{
    threadHoldName = threadName;
    threadHoldMarks = homeFolder + QStringLiteral("/thread-hold");
    // The three marks share the stem "thread-hold" in the home; all of them are removed first, so
    // the three queries below start out false for the new run.
    for (const char *suffix : {".held", ".released", ".idle"})
        QFile::remove(threadHoldMarks + QLatin1String(suffix));
}

bool ProgramRunner::isThreadHeldAtStart() const
{
    return !threadHoldMarks.isEmpty() && QFileInfo::exists(threadHoldMarks + QStringLiteral(".held"));
}

bool ProgramRunner::isHeldThreadReleased() const
{
    return !threadHoldMarks.isEmpty() && QFileInfo::exists(threadHoldMarks + QStringLiteral(".released"));
}

bool ProgramRunner::hasHeldThreadWaited() const
{
    return !threadHoldMarks.isEmpty() && QFileInfo::exists(threadHoldMarks + QStringLiteral(".idle"));
}

void ProgramRunner::watchBoxes()
{
    // Once set, these paths stay, and every later start() preloads the box witness library with
    // them.
    boxTextsFile = homeFolder + QStringLiteral("/message-boxes");
    dialogTitlesFile = homeFolder + QStringLiteral("/dialogs");
}

namespace {

// The texts of a witness file, each followed by a NUL byte.
QStringList witnessedTexts(const QString &path)
{
    QFile file(path);
    // An empty path means watchBoxes was never called; this and an unreadable file both give an
    // empty list.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    // For the content "a\0b\0c" the split gives "a", "b" and "c"; the loop keeps "a" and "b" only.
    const QList<QByteArray> entries = file.readAll().split('\0');
    // The last entry is what follows the last NUL: empty, or a text still being written.
    for (int i = 0; i + 1 < entries.size(); ++i)
        texts.append(QString::fromUtf8(entries.at(i)));
    return texts;
}

} // namespace

QStringList ProgramRunner::boxTexts() const
{
    return witnessedTexts(boxTextsFile);
}

QStringList ProgramRunner::dialogTitles() const
{
    return witnessedTexts(dialogTitlesFile);
}

std::vector<std::unique_ptr<NzbFiles>> ProgramRunner::savedQueue() const
{
    return savedQueueIn(dataFolder());
}

bool ProgramRunner::recordSaysAllDecoded() const
{
    const auto queue = savedQueue();
    // True only when the saved queue holds exactly one NZB, that NZB says all its files are
    // decoded, and each of its files says so too; an NZB with no files passes the last check.
    if (queue.size() != 1 || !queue.front()->isAllFilesDecoded())
        return false;
    const QList<NzbFile *> files = queue.front()->getFiles();
    return std::all_of(files.cbegin(), files.cend(), [](const NzbFile *file) { return file->isDecoded(); });
}

std::vector<std::unique_ptr<NzbFiles>> ProgramRunner::savedQueueIn(const QString &dataFolder)
{
    // Only the Nzb_* records are copied into a temporary home, so loading works on the copy and
    // the program's own folder is only read; the copy is removed on return, once the records are
    // already loaded.
    QTemporaryDir copy;
    const QString source = dataFolder + QStringLiteral("/Nzb");
    const QString target = copy.path() + QStringLiteral("/Tessaquill_Plus/Nzb");
    QDir().mkpath(target);
    for (const QString &name : QDir(source).entryList({QStringLiteral("Nzb_*")}, QDir::Files))
        QFile::copy(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name);
    const HomeSwap swap(copy.path());
    NzbConfiguration records;
    records.loadNzbs();
    std::vector<std::unique_ptr<NzbFiles>> nzbs;
    for (NzbFiles *nzb : qAsConst(records.listNzbFiles))
        nzbs.emplace_back(nzb);
    return nzbs;
}

QString ProgramRunner::identityKeyOf(const QString &home)
{
    // SingleInstance::defaultKey is called while HOME names the given home, and HOME is put back
    // before the key is returned.
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const QString key = SingleInstance::defaultKey();
    qputenv("HOME", previous);
    return key;
}

qint64 ProgramRunner::lockHolderOf(const QString &lockPath)
{
    QFile lock(lockPath);
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    // The first line of the file is read as a number; an unreadable file, or a line that is not a
    // number, gives 0.
    return lock.readLine().trimmed().toLongLong();
}

QStringList ProgramRunner::notedAdditions() const
{
    const HomeSwap swap(homeFolder);
    QStringList names;
    for (const NzbConfiguration::AdditionNote &note : NzbConfiguration::notedAdditions())
        names << note.name;
    return names;
}

void ProgramRunner::startManualJob(const QString &kind, const QString &source, const QString &destination)
{
    // The job is recorded for the next start() only, which passes kind, source and destination
    // down in this order and then clears it.
    manualJob = QStringList{kind, source, destination};
}

void ProgramRunner::removeNzbWhen(const QString &nzbName, const QString &trigger)
{
    // The removal is performed by the NZB remover library in the next started program only;
    // start() clears it after passing it down.
    nzbRemoval = QStringList{nzbName, trigger};
}

void ProgramRunner::exitFromWindowWhen(const QString &trigger)
{
    // Unlike the removal, this trigger is not cleared, so every later start preloads the window
    // exit library.
    exitTrigger = trigger;
}

void ProgramRunner::setMachineIdentity(const QString &id, const QString &host)
{
    machineId = id;
    hostName = host;
}

// Returns false without doing anything when the program is still running; otherwise it builds the
// environment, preloads the libraries that the recorded settings call for, and waits up to 30 s
// for the process to start.
bool ProgramRunner::start(const QStringList &arguments)
{
    if (isRunning())
        return false;
    QProcessEnvironment env = environment();
    QStringList preloads;
    // One library serves the write stop by size, the write stop by text and the removal stop, so
    // it is listed once even when several of them are set.
    if (writeStopBytes >= 0 || !writeStopText.isEmpty() || removeStopAt >= 0)
        preloads << QStringLiteral(TQ_WRITESTOP_LIBRARY);
    // Both kinds of write stop use the same prefix variable; both setters write writeStopPrefix,
    // so the value is the same whichever block sets it.
    if (!writeStopText.isEmpty()) {
        env.insert(QStringLiteral("TQ_WRITE_STOP_PREFIX"), writeStopPrefix);
        env.insert(QStringLiteral("TQ_WRITE_STOP_TEXT"), writeStopText);
        if (!writeHoldFile.isEmpty())
            env.insert(QStringLiteral("TQ_WRITE_STOP_HOLD"), writeHoldFile);
        writeStopText.clear();
    }
    if (writeStopBytes >= 0) {
        env.insert(QStringLiteral("TQ_WRITE_STOP_PREFIX"), writeStopPrefix);
        env.insert(QStringLiteral("TQ_WRITE_STOP_AFTER"), QString::number(writeStopBytes));
        if (!writeHoldFile.isEmpty())
            env.insert(QStringLiteral("TQ_WRITE_STOP_HOLD"), writeHoldFile);
        writeStopBytes = -1;
    }
    if (removeStopAt >= 0) {
        env.insert(QStringLiteral("TQ_REMOVE_STOP_FOLDER"), removeStopFolder);
        env.insert(QStringLiteral("TQ_REMOVE_STOP_NAME"), removeStopName);
        env.insert(QStringLiteral("TQ_REMOVE_STOP_AT"), QString::number(removeStopAt));
        if (!removeHoldFile.isEmpty())
            env.insert(QStringLiteral("TQ_REMOVE_STOP_HOLD"), removeHoldFile);
        removeStopAt = -1;
    }
    if (!threadHoldName.isEmpty()) {
        preloads << QStringLiteral(TQ_THREADSTARTHOLD_LIBRARY);
        env.insert(QStringLiteral("TQ_THREAD_HOLD_NAME"), threadHoldName);
        env.insert(QStringLiteral("TQ_THREAD_HOLD_FILE"), threadHoldMarks);
        threadHoldName.clear();
    }
    if (!boxTextsFile.isEmpty()) {
        preloads << QStringLiteral(TQ_BOXWITNESS_LIBRARY);
        env.insert(QStringLiteral("TQ_BOX_TEXTS"), boxTextsFile);
        env.insert(QStringLiteral("TQ_DIALOG_TITLES"), dialogTitlesFile);
    }
    if (!manualJob.isEmpty()) {
        preloads << QStringLiteral(TQ_MANUALJOBSTARTER_LIBRARY);
        env.insert(QStringLiteral("TQ_MANUAL_JOB"), manualJob.value(0));
        env.insert(QStringLiteral("TQ_MANUAL_SOURCE"), manualJob.value(1));
        env.insert(QStringLiteral("TQ_MANUAL_DESTINATION"), manualJob.value(2));
        manualJob.clear();
    }
    if (!nzbRemoval.isEmpty()) {
        preloads << QStringLiteral(TQ_NZBREMOVER_LIBRARY);
        env.insert(QStringLiteral("TQ_REMOVE_NZB"), nzbRemoval.value(0));
        env.insert(QStringLiteral("TQ_REMOVE_NZB_WHEN"), nzbRemoval.value(1));
        nzbRemoval.clear();
    }
    if (!exitTrigger.isEmpty()) {
        preloads << QStringLiteral(TQ_WINDOWEXIT_LIBRARY);
        env.insert(QStringLiteral("TQ_EXIT_WHEN"), exitTrigger);
    }
    // isNull, not isEmpty: an empty string passed to setMachineIdentity is still handed down as an
    // empty value, while a null string leaves that variable out.
    if (!machineId.isNull() || !hostName.isNull()) {
        preloads << QStringLiteral(TQ_MACHINEIDENTITY_LIBRARY);
        if (!machineId.isNull())
            env.insert(QStringLiteral("TQ_MACHINE_ID"), machineId);
        if (!hostName.isNull())
            env.insert(QStringLiteral("TQ_HOST_NAME"), hostName);
    }
#ifdef TQ_SANITIZERREPORTMAKER_LIBRARY
    if (!sanitizerReportIn.isEmpty()) {
        preloads << QStringLiteral(TQ_SANITIZERREPORTMAKER_LIBRARY);
        env.insert(QStringLiteral("TQ_SANITIZER_REPORT_IN"), sanitizerReportIn);
    }
#endif
    // Cleared even in builds without the report maker library, so the request never carries over
    // to a later start.
    sanitizerReportIn.clear();
    if (!preloads.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), preloads.join(QLatin1Char(':')));
        // A sanitizer build wants its runtime first among the loaded libraries.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        // Existing options are kept: "detect_leaks=1" becomes
        // "detect_leaks=1:verify_asan_link_order=0".
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    }
    // A new QProcess for each start; lastErrors is cleared, so it holds the error output of this
    // run only.
    process = std::make_unique<QProcess>();
    lastErrors.clear();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(homeFolder);
    process->start(programPath(programFolder), arguments);
    return process->waitForStarted(30000);
}

// A second start of the program with the same environment but without any preload library; it
// returns the exit code, or kKilled when it did not start, did not end normally, or had to be
// killed after timeoutMs.
int ProgramRunner::runLaterStart(const QStringList &arguments, int timeoutMs)
{
    QProcess later;
    later.setProcessEnvironment(environment());
    later.setWorkingDirectory(homeFolder);
    later.start(programPath(programFolder), arguments);
    if (!later.waitForStarted(30000))
        return kKilled;
    // The test's own servers answer meanwhile.
    QElapsedTimer elapsed;
    elapsed.start();
    while (later.state() != QProcess::NotRunning && elapsed.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        // processEvents lets this process's own objects, such as the test's servers, answer while
        // the later start waits for them.
        later.waitForFinished(kPollMs);
    }
    if (later.state() != QProcess::NotRunning) {
        qWarning() << "The later start did not end within" << timeoutMs << "ms";
        later.kill();
        later.waitForFinished(10000);
    }
    // Kept in lastLaterStartErrors apart from lastErrors, and checked for sanitizer reports under
    // its own name.
    lastLaterStartErrors = QString::fromUtf8(later.readAllStandardError());
    failOnSanitizerReports(QStringLiteral("later start of the program"), lastLaterStartErrors);
    return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : kKilled;
}

bool ProgramRunner::placeProgramIn(const QString &folder)
{
    const QByteArray built = QFile::encodeName(programPath());
    const QByteArray placed = QFile::encodeName(programPath(folder));
    // The folder is made first; a hard link is tried before a copy, and link fails for example
    // when the folder lies on another file system.
    return QDir().mkpath(folder)
           && (::link(built.constData(), placed.constData()) == 0 || QFile::copy(programPath(), programPath(folder)));
}

bool ProgramRunner::isRunning() const
{
    return process && process->state() != QProcess::NotRunning;
}

qint64 ProgramRunner::processId() const
{
    return process ? process->processId() : 0;
}

// Call this after start(): the condition is checked before the program's state, so a state reached
// just before the program ended still counts as reached.
bool ProgramRunner::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (condition())
            return true;
        if (!isRunning()) {
            takeErrors();
            qWarning() << "The program ended before the awaited state, with" << process->exitCode() << lastErrors;
            return false;
        }
        if (elapsed.elapsed() > timeoutMs) {
            qWarning() << "The awaited state did not come within" << timeoutMs << "ms";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        QThread::msleep(kPollMs);
    }
}

bool ProgramRunner::isFrozen() const
{
    if (!isRunning())
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process->processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the name may hold blanks and parentheses, the state follows the last ')'.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // For "123 (my (x)) T 1", the last ')' closes the name and the character two places after it
    // is 'T'; 'T' is a stopped process and 't' one stopped by tracing.
    return close >= 0 && line.size() > close + 2 && (line.at(close + 2) == 'T' || line.at(close + 2) == 't');
}

bool ProgramRunner::waitUntilFrozen(int timeoutMs)
{
    return waitFor([this] { return isFrozen(); }, timeoutMs);
}

void ProgramRunner::freeze()
{
    // SIGSTOP cannot be caught, so the whole process halts until resume() sends SIGCONT.
    if (isRunning())
        ::kill(pid_t(process->processId()), SIGSTOP);
}

void ProgramRunner::resume()
{
    if (isRunning())
        ::kill(pid_t(process->processId()), SIGCONT);
}

int ProgramRunner::stop(int signalNumber, int timeoutMs)
{
    if (!process)
        return kKilled;
    if (isRunning()) {
        ::kill(pid_t(process->processId()), signalNumber);
        // A frozen program takes its signal once it runs again (SIGKILL at once).
        ::kill(pid_t(process->processId()), SIGCONT);
    }
    // After timeoutMs the process is killed and kKilled is returned; a program that handles the
    // signal and exits by itself gives its own exit code, one ended by the signal gives kKilled.
    if (!process->waitForFinished(timeoutMs)) {
        qWarning() << "The program did not end within" << timeoutMs << "ms of signal" << signalNumber;
        process->kill();
        process->waitForFinished(10000);
        takeErrors();
        return kKilled;
    }
    takeErrors();
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : kKilled;
}

int ProgramRunner::waitForEnd(int timeoutMs)
{
    if (!process)
        return kKilled;
    if (isRunning() && !process->waitForFinished(timeoutMs)) {
        qWarning() << "The program did not end within" << timeoutMs << "ms";
        process->kill();
        process->waitForFinished(10000);
    }
    takeErrors();
    // The !isRunning check also gives kKilled when even the kill did not end the process within 10
    // s.
    return process->exitStatus() == QProcess::NormalExit && !isRunning() ? process->exitCode() : kKilled;
}

QString ProgramRunner::errorsSoFar()
{
    // The output read here is added to lastErrors, so each call returns everything the current run
    // has written to its error output so far.
    if (process)
        takeErrors();
    return lastErrors;
}

void ProgramRunner::takeErrors()
{
    // readAllStandardError returns only what came since the last read, so each part of the output
    // is checked for sanitizer reports once.
    const QString more = QString::fromUtf8(process->readAllStandardError());
    lastErrors += more;
    failOnSanitizerReports(QStringLiteral("program under test"), more);
}

void ProgramRunner::failOnSanitizerReports(const QString &whose, const QString &errors)
{
    QStringList reports;
    // The error output counts as a report when passOnSanitizerReports says so; only sanitizer
    // builds also look in the report folder and fail the test, other builds never fail here.
    if (passOnSanitizerReports(whose, errors))
        reports << QStringLiteral("the error output of the %1 (above)").arg(whose);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    reports << newSanitizerReports();
    if (!reports.isEmpty()) {
        const QByteArray message = "A sanitizer reported in " + reports.join(QStringLiteral("; ")).toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
#endif
}

QString ProgramRunner::logText() const
{
    // The log is read from the runner's home with logTextIn, the same reader a test can call on
    // any home.
    return logTextIn(homeFolder);
}
