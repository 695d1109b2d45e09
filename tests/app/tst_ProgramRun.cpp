#include "app/ProgramStart.h"
#include "config/AppConfiguration.h"
#include "config/NzbConfiguration.h"
#include "model/NntpServer.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"
#include "platform/SanitizerReports.h"

#include "NntpTestArticle.h"
#include "NntpTestServer.h"
#include "../support/DescriptorHolder.h"
#include "../support/LeftIdentity.h"
#include "../support/ProgramHomeFiles.h"
#include "../support/ProgramRunner.h"
#include "../support/SmallFileSystem.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

QByteArray nzbDocument(const QString &subject)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n"
           "<file poster=\"p@x\" date=\"1300000000\" subject=\"&quot;" + subject.toUtf8() + ".bin&quot; yEnc (1/1)\">\n"
           "<groups><group>alt.binaries.test</group></groups>\n<segments>\n"
           "<segment bytes=\"1000\" number=\"1\">" + subject.toUtf8() + ".1@test</segment>\n"
           "</segments>\n</file>\n</nzb>\n";
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString programPath()
{
    return QDir(qEnvironmentVariable("TQ_BIN_DIR")).filePath(QStringLiteral("tessaquill"));
}

} // namespace

// The program itself, started as a user starts it: offscreen, in a temporary home of its own.
class tst_ProgramRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void laterStartHandsItsFilesOver();
    void terminationEndsInOrderAndTheNextStartResumes();
    void everyEndRequestEndsInOrder_data();
    void everyEndRequestEndsInOrder();
    void killedProgramLeavesItsPlaceToTheNext_data();
    void killedProgramLeavesItsPlaceToTheNext();
    void leftOrPlantedLocksDoNotStopTheStart_data();
    void leftOrPlantedLocksDoNotStopTheStart();
    void refusedHandOverIsReported();
    void terminationWithAStartUpBoxOpenEndsInOrder();
    void missingNzbWithItsBoxOpenAtTheExitIsLoggedOnceInGerman_data();
    void missingNzbWithItsBoxOpenAtTheExitIsLoggedOnceInGerman();
    void handOverDuringTheExitIsNotLost();
    void startWithoutArgumentsWhileTheProgramEndsRunsInItsPlace_data();
    void startWithoutArgumentsWhileTheProgramEndsRunsInItsPlace();
    void twoStartsWhileTheProgramEndsLeaveOneProgram_data();
    void twoStartsWhileTheProgramEndsLeaveOneProgram();
    void startWhoseSuccessorDoesNotAnswerGivesUpWithinItsBound();
    void startWhileTheEndingMarkFindsNoRoomWaitsAndRuns_data();
    void startWhileTheEndingMarkFindsNoRoomWaitsAndRuns();
    void startWithoutArgumentsBesideARunningProgramEndsAtOnce();
    void brokenConfigurationIsReportedAndDeletesNothing();
    void terminationDuringADownloadKeepsItsProgress();

private:
    struct Result {
        int exitCode = -1;
        QString errors;
    };

    QProcessEnvironment environment() const;
    QProcess *startProgram(const QStringList &arguments = {}, const QMap<QString, QString> &extra = {});
    Result runLaterStart(const QStringList &arguments, const QString &folder);
    bool waitUntilReady(QProcess *program);
    qint64 identityHolder() const;
    Result terminate(QProcess *program, int signalNumber = SIGTERM);
    static QString errorsOf(QProcess *program);
    QStringList recordFiles() const;
    QList<QString> savedQueueNames() const;
    QString logText() const;
    QString identityKey() const;
    QString runtimeFolder() const { return home->path() + QStringLiteral("/runtime"); }
    QString lockPath() const { return runtimeFolder() + QLatin1Char('/') + identityKey() + QStringLiteral(".lock"); }
    QString socketPath() const { return runtimeFolder() + QLatin1Char('/') + identityKey(); }
    // The names of the marks an ending program leaves beside its lock begin so.
    QString endingMarkName() const { return identityKey() + QStringLiteral(".ending"); }
    bool isEndingMarked() const;
    void holdInItsEnd(ProgramRunner &program, const QString &moment, const QString &holdFile);
    void startToHoldInItsEnd(ProgramRunner &program, const QString &moment, const QString &holdFile);
    void askToEnd(ProgramRunner &program, const QString &moment);
    // The argument handed over whose log line holds the program at the moment "signal".
    QString heldArgument() const { return home->path() + QStringLiteral("/held.txt"); }
    void letGo(ProgramRunner &program, const QString &moment, const QString &holdFile);
    void holdInItsExitBesideAnNzb(ProgramRunner &first, const QString &holdFile);
    QString lateNzb() const { return home->filePath(QStringLiteral("late.nzb")); }
    void letGoWithOneStartFrozen(ProgramRunner &program, const QString &holdFile, ProgramRunner &first,
                                 ProgramRunner &frozen);
    void configure(bool autoDownloadNzb, const QList<NntpServer *> &servers = {}, const QString &language = QString());
    int segmentFileCount() const;

    std::unique_ptr<QTemporaryDir> home;
    QList<QProcess *> programs;
};

void tst_ProgramRun::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    QVERIFY(QDir().mkdir(runtimeFolder()));
    QVERIFY(QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFileInfo::exists(programPath()));
}

void tst_ProgramRun::cleanup()
{
    for (QProcess *program : qAsConst(programs)) {
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(10000);
        }
        errorsOf(program);
        delete program;
    }
    programs.clear();
    home.reset();
}

QProcessEnvironment tst_ProgramRun::environment() const
{
    return ProgramRunner(home->path()).environment();
}

QProcess *tst_ProgramRun::startProgram(const QStringList &arguments, const QMap<QString, QString> &extra)
{
    auto *program = new QProcess;
    programs.append(program);
    QProcessEnvironment env = environment();
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(home->path());
    program->start(programPath(), arguments);
    return program->waitForStarted(10000) ? program : nullptr;
}

tst_ProgramRun::Result tst_ProgramRun::runLaterStart(const QStringList &arguments, const QString &folder)
{
    QProcess start;
    start.setProcessEnvironment(environment());
    start.setWorkingDirectory(folder);
    start.start(programPath(), arguments);
    Result result;
    if (!start.waitForStarted(10000))
        return result;
    if (!start.waitForFinished(60000)) {
        start.kill();
        start.waitForFinished();
        errorsOf(&start);
        return result;
    }
    result.exitCode = start.exitStatus() == QProcess::NormalExit ? start.exitCode() : -1;
    result.errors = errorsOf(&start);
    return result;
}

// Ready once a later start's message has been acknowledged: the event loop runs.
bool tst_ProgramRun::waitUntilReady(QProcess *program)
{
    // First the program must hold its identity, or the later start would take it.
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (identityHolder() == program->processId())
            break;
        if (program->state() != QProcess::Running || elapsed.elapsed() > 30000)
            return false;
        QTest::qWait(20);
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (program->state() != QProcess::Running || program->waitForFinished(0)) {
            qWarning() << "The program ended before it was ready, exit code" << program->exitCode()
                       << errorsOf(program);
            return false;
        }
        if (runLaterStart({QStringLiteral("ready.txt")}, home->path()).exitCode == 0)
            return true;
    }
    return false;
}

// The process the lock names; 0 when there is no lock.
qint64 tst_ProgramRun::identityHolder() const
{
    return ProgramRunner::lockHolderOf(lockPath());
}

tst_ProgramRun::Result tst_ProgramRun::terminate(QProcess *program, int signalNumber)
{
    Result result;
    ::kill(pid_t(program->processId()), signalNumber);
    if (!program->waitForFinished(60000))
        return result;
    result.exitCode = program->exitStatus() == QProcess::NormalExit ? program->exitCode() : -1;
    result.errors = errorsOf(program);
    return result;
}

// What a program started here wrote on its error output so far; what the sanitizers reported in
// it goes into the test's output too (a sanitizer build), wherever the test reads it.
QString tst_ProgramRun::errorsOf(QProcess *program)
{
    const QString errors = QString::fromUtf8(program->readAllStandardError());
    passOnSanitizerReports(QStringLiteral("program under test"), errors);
    return errors;
}

// The records and their backups in place, without the files a record is being written to.
QStringList tst_ProgramRun::recordFiles() const
{
    QStringList names = QDir(home->path() + QStringLiteral("/Tessaquill_Plus/Nzb")).entryList(QDir::Files, QDir::Name);
    const QRegularExpression recordOrBackup(QStringLiteral("^Nzb_\\d+(%1)?$")
                                                .arg(QRegularExpression::escape(NzbConfiguration::backupSuffix())));
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&recordOrBackup](const QString &name) { return !recordOrBackup.match(name).hasMatch(); }),
                names.end());
    return names;
}

// The saved queue as the next start would read it now. The reading tidies the folder it reads
// (it removes what is no record, such as the file a record is being written to before it takes
// its place), so a copy is read: the running program's folder is left alone.
QList<QString> tst_ProgramRun::savedQueueNames() const
{
    QTemporaryDir copy;
    const QString source = home->path() + QStringLiteral("/Tessaquill_Plus/Nzb");
    const QString target = copy.path() + QStringLiteral("/Tessaquill_Plus/Nzb");
    QDir().mkpath(target);
    for (const QString &name : recordFiles())
        QFile::copy(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name);
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(copy.path()));
    NzbConfiguration queue;
    queue.loadNzbs();
    QList<QString> names;
    for (NzbFiles *nzb : qAsConst(queue.listNzbFiles))
        names.append(nzb->strName);
    qDeleteAll(queue.listNzbFiles);
    qputenv("HOME", previous);
    return names;
}

QString tst_ProgramRun::identityKey() const
{
    return ProgramRunner::identityKeyOf(home->path());
}

QString tst_ProgramRun::logText() const
{
    return logTextIn(home->path());
}

// A configuration file that queues NZB files without asking where to, and the server records.
// An empty language is the desktop's.
void tst_ProgramRun::configure(bool autoDownloadNzb, const QList<NntpServer *> &servers, const QString &language)
{
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home->path()));
    AppConfiguration config;
    config.loadConfiguration();
    config.autoDownloadNzb = autoDownloadNzb;
    if (!language.isEmpty())
        config.languageName = language;
    config.cacheFolder = AppConfiguration::defaultCacheFolder();
    config.downloadFolder = AppConfiguration::defaultDownloadFolder();
    config.destinationFolder = AppConfiguration::defaultDestinationFolder();
    QVERIFY(config.saveConfiguration());
    config.serversConfiguration.listServers = servers;
    QVERIFY(config.serversConfiguration.saveServers());
    qputenv("HOME", previous);
}

int tst_ProgramRun::segmentFileCount() const
{
    return wholeSegmentFileCount(home->path());
}

// A later start in another folder hands over its files, relative paths and non-ASCII names
// included, and ends with 0; the running program queues the NZB files and logs the rest under
// the path the later start meant.
void tst_ProgramRun::laterStartHandsItsFilesOver()
{
    configure(true);
    QProcess *program = startProgram();
    QVERIFY(program);
    QVERIFY2(waitUntilReady(program), qPrintable(errorsOf(program)));
    QVERIFY2(logText().contains(QStringLiteral("Cannot load %1/ready.txt: bad suffix").arg(home->path())),
             qPrintable(logText()));

    const QString elsewhere = home->path() + QStringLiteral("/elsewhere");
    QVERIFY(writeFile(elsewhere + QStringLiteral("/sub/Été à l'eau.nzb"), nzbDocument(QStringLiteral("ete"))));
    QVERIFY(writeFile(home->path() + QStringLiteral("/absolute/日本.NZB"), nzbDocument(QStringLiteral("nihon"))));
    const Result later = runLaterStart({QStringLiteral("sub/Été à l'eau.nzb"),
                                        home->path() + QStringLiteral("/absolute/日本.NZB"),
                                        QStringLiteral("notes.txt")},
                                       elsewhere);
    QCOMPARE(later.exitCode, 0);
    QVERIFY2(!later.errors.contains(QStringLiteral("Tessaquill+:")), qPrintable(later.errors));
    QTRY_COMPARE_WITH_TIMEOUT(recordFiles().size(), 4, 20000);
    QCOMPARE(savedQueueNames(), (QList<QString>{QStringLiteral("Été à l'eau"), QStringLiteral("日本")}));
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("Cannot load %1/notes.txt: bad suffix").arg(elsewhere)),
                             20000);
    QCOMPARE(terminate(program).exitCode, 0);
}

// SIGTERM runs the orderly exit without the question: the queue records, the window layout are
// saved and every thread is ended; the next start takes the queue back.
void tst_ProgramRun::terminationEndsInOrderAndTheNextStartResumes()
{
    configure(true);
    QVERIFY(writeFile(home->path() + QStringLiteral("/one.nzb"), nzbDocument(QStringLiteral("one"))));
    QVERIFY(writeFile(home->path() + QStringLiteral("/two.nzb"), nzbDocument(QStringLiteral("two"))));
    QProcess *first = startProgram({QStringLiteral("one.nzb"), home->path() + QStringLiteral("/two.nzb")});
    QVERIFY(first);
    QVERIFY(waitUntilReady(first));
    // Written in the background.
    QTRY_COMPARE_WITH_TIMEOUT(recordFiles().size(), 4, 60000);
    const Result ended = terminate(first);
    QCOMPARE(ended.exitCode, 0);
    QVERIFY2(!ended.errors.contains(QStringLiteral("QThread")), qPrintable(ended.errors));
    QCOMPARE(savedQueueNames(), (QList<QString>{QStringLiteral("one"), QStringLiteral("two")}));
    const QSettings settings(home->path() + QStringLiteral("/.config/Ostrel/Tessaquill_Plus.conf"), QSettings::IniFormat);
    for (const char *key : {"mainWindowGeometry", "mainWindowState", "splitterLeftServers", "splitterRightDownload",
                            "splitterMiddleDownload"})
        QVERIFY2(settings.contains(QLatin1String(key)), key);

    // The next start restores the queue and writes it back at its own exit.
    const QDateTime before = QFileInfo(home->path() + QStringLiteral("/Tessaquill_Plus/Nzb/Nzb_0")).lastModified();
    QTest::qWait(1100);
    QProcess *second = startProgram();
    QVERIFY(second);
    QVERIFY(waitUntilReady(second));
    QCOMPARE(terminate(second).exitCode, 0);
    QCOMPARE(savedQueueNames(), (QList<QString>{QStringLiteral("one"), QStringLiteral("two")}));
    QVERIFY(QFileInfo(home->path() + QStringLiteral("/Tessaquill_Plus/Nzb/Nzb_0")).lastModified() > before);
}

// The session's end (SIGTERM), a closed terminal (SIGHUP) and Ctrl+C (SIGINT) all end in order.
void tst_ProgramRun::everyEndRequestEndsInOrder_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_ProgramRun::everyEndRequestEndsInOrder()
{
    QFETCH(int, signalNumber);
    configure(true);
    QProcess *program = startProgram();
    QVERIFY(program);
    QVERIFY(waitUntilReady(program));
    const Result ended = terminate(program, signalNumber);
    QCOMPARE(ended.exitCode, 0);
    const QSettings settings(home->path() + QStringLiteral("/.config/Ostrel/Tessaquill_Plus.conf"), QSettings::IniFormat);
    QVERIFY(settings.contains(QStringLiteral("mainWindowGeometry")));
}

// Killed with nothing of it left, or while a child of it (forked to run par2, unrar or the power
// tool, not running it yet) holds its descriptors: its lock looks held and its socket takes
// connections that nobody answers. The next start, without arguments, takes its place all the same.
void tst_ProgramRun::killedProgramLeavesItsPlaceToTheNext_data()
{
    QTest::addColumn<bool>("childHolds");
    QTest::newRow("nothing of it left") << false;
    QTest::newRow("a child of it holds its lock and socket") << true;
}

void tst_ProgramRun::killedProgramLeavesItsPlaceToTheNext()
{
    QFETCH(bool, childHolds);
    configure(true);
    DescriptorHolder holder(home->filePath(QStringLiteral("holder.pid")));
    QProcess *first = startProgram({}, childHolds ? holder.variablesOver(environment()) : QMap<QString, QString>());
    QVERIFY(first);
    QVERIFY(waitUntilReady(first));
    if (childHolds)
        QTRY_VERIFY_WITH_TIMEOUT(holder.isHolding(), 30000);
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(10000));
    // The moment: the program is gone, its child still holds the lock and the socket.
    if (childHolds)
        QVERIFY(holder.holdsIdentity(lockPath(), socketPath()));

    QProcess *second = startProgram();
    QVERIFY(second);
    QVERIFY2(waitUntilReady(second), "the start after a killed program did not take its place");
    QVERIFY(writeFile(home->path() + QStringLiteral("/late.nzb"), nzbDocument(QStringLiteral("late"))));
    QCOMPARE(runLaterStart({QStringLiteral("late.nzb")}, home->path()).exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(savedQueueNames(), QList<QString>{QStringLiteral("late")}, 20000);
    QCOMPARE(terminate(second).exitCode, 0);
}

// A live program holds the identity but takes nothing: the later start says so and fails.
void tst_ProgramRun::refusedHandOverIsReported()
{
    QLockFile lock(lockPath());
    QVERIFY(lock.tryLock(0));
    const Result later = runLaterStart({QStringLiteral("lost.nzb")}, home->path());
    QCOMPARE(later.exitCode, 1);
    QVERIFY2(later.errors.contains(home->path() + QStringLiteral("/lost.nzb")), qPrintable(later.errors));
    QVERIFY2(later.errors.contains(QStringLiteral("does not answer")), qPrintable(later.errors));
    // Nothing of the data folder was touched.
    QVERIFY(!QFileInfo::exists(home->path() + QStringLiteral("/Tessaquill_Plus")));
}

// A configuration that cannot be read is said on the error output (and in a message box), and
// nothing that an empty queue would let go is removed: not the Cache's segment folders.
void tst_ProgramRun::brokenConfigurationIsReportedAndDeletesNothing()
{
    const QString data = home->path() + QStringLiteral("/Tessaquill_Plus");
    QVERIFY(writeFile(data + QStringLiteral("/Tessaquill_Plus.cfg"), "<Configuration><Auto>"));
    QVERIFY(writeFile(data + QStringLiteral("/Cache/0-1/1.tmp"), "segment"));
    QProcess *program = startProgram();
    QVERIFY(program);
    QVERIFY(waitUntilReady(program));
    const Result ended = terminate(program);
    QCOMPARE(ended.exitCode, 0);
    QVERIFY2(ended.errors.contains(QStringLiteral("Failed to open configuration file Tessaquill_Plus.cfg")),
             qPrintable(ended.errors));
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/Cache/0-1/1.tmp")));
}

namespace {

// How many sockets the kernel lists as bound in a folder: the program's listening one, and one per
// connection to it that the program has not taken yet. (The kernel keeps the path a socket was
// bound to, in a folder of its own beside the final name.)
int socketsBoundIn(const QString &folder)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    const QByteArray prefix = ' ' + QFile::encodeName(folder) + '/';
    for (const QByteArray &line : table.readAll().split('\n')) {
        if (line.contains(prefix))
            ++count;
    }
    return count;
}

// The message ids of the BODY commands a news server received, in order.
QStringList bodyRequests(const NntpTestServer &news)
{
    QStringList ids;
    for (const QString &command : news.commands()) {
        if (command.startsWith(QLatin1String("BODY <")))
            ids.append(command.mid(6).chopped(1));
    }
    return ids;
}

} // namespace

// SIGTERM in the middle of a download: the queue record holds every segment that had arrived,
// the server's byte count is on disk, and the next start (the server saved as started) fetches
// only what was missing.
void tst_ProgramRun::terminationDuringADownloadKeepsItsProgress()
{
    NntpTestServer news;
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = 200000;
    news.setDefaultConnectionFaults(slow);
    QVERIFY2(news.start(), qPrintable(news.errorString()));
    auto *server = new NntpServer;
    server->iId = 1;
    server->strHost = QStringLiteral("127.0.0.1");
    server->iPort = news.port();
    server->strNickname = QStringLiteral("test");
    server->iConnectionCount = 2;
    server->bStarted = true;
    configure(true, {server});

    const int segments = 24;
    QStringList ids;
    QByteArray xml = "<?xml version=\"1.0\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n"
                     "<file poster=\"p@x\" date=\"1300000000\" subject=\"&quot;big.bin&quot; yEnc (1/24)\">\n"
                     "<groups><group>alt.binaries.test</group></groups>\n<segments>\n";
    for (int i = 1; i <= segments; ++i) {
        ids.append(NntpTestArticle::generatedId(60000, quint32(i)));
        xml += "<segment bytes=\"60000\" number=\"" + QByteArray::number(i) + "\">" + ids.last().toUtf8()
               + "</segment>\n";
    }
    xml += "</segments>\n</file>\n</nzb>\n";
    QVERIFY(writeFile(home->path() + QStringLiteral("/big.nzb"), xml));

    QProcess *first = startProgram({QStringLiteral("big.nzb")});
    QVERIFY(first);
    QVERIFY(waitUntilReady(first));
    // A segment file has content once its article has arrived whole (it is made empty before).
    QTRY_VERIFY_WITH_TIMEOUT(segmentFileCount() >= 5, 60000);
    const int arrived = segmentFileCount();
    const Result ended = terminate(first);
    QCOMPARE(ended.exitCode, 0);
    QVERIFY2(!ended.errors.contains(QStringLiteral("QThread")), qPrintable(ended.errors));

    // The record: every segment whose file is there is marked downloaded.
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home->path()));
    NzbConfiguration queue;
    queue.loadNzbs();
    qputenv("HOME", previous);
    QCOMPARE(queue.listNzbFiles.size(), 1);
    QSet<QString> downloaded;
    for (NzbFile *file : queue.listNzbFiles.first()->getFiles()) {
        for (NzbSegment *segment : file->getSegments()) {
            if (segment->bDownloaded)
                downloaded.insert(segment->getMessageId());
            else
                QVERIFY2(QFileInfo(segment->getTempFilePath()).size() <= 0, qPrintable(segment->getTempFilePath()));
        }
    }
    qDeleteAll(queue.listNzbFiles);
    QVERIFY2(downloaded.size() >= arrived && downloaded.size() < segments, qPrintable(QString::number(downloaded.size())));
    QFile histo(home->path() + QStringLiteral("/Tessaquill_Plus/Servers/Histo/Server_1"));
    QVERIFY(histo.open(QIODevice::ReadOnly));
    QDataStream stream(&histo);
    stream.setVersion(12);
    quint64 bytes = 0;
    stream >> bytes;
    QVERIFY2(bytes >= quint64(downloaded.size()) * 60000, qPrintable(QString::number(bytes)));

    // The next start takes the rest, and nothing twice.
    news.clearEvents();
    QProcess *second = startProgram();
    QVERIFY(second);
    QVERIFY(waitUntilReady(second));
    QTRY_VERIFY_WITH_TIMEOUT(bodyRequests(news).size() >= segments - downloaded.size(), 60000);
    const QStringList again = bodyRequests(news);
    for (const QString &id : again)
        QVERIFY2(!downloaded.contains(id), qPrintable(id));
    QCOMPARE(terminate(second).exitCode, 0);
}

// A lock in the shared temporary folder where the identity used to live (made there first by
// another user), and a lock of a live process behind which only a socket file left behind lies:
// the program starts all the same, and a later start hands its files over as before.
void tst_ProgramRun::leftOrPlantedLocksDoNotStopTheStart_data()
{
    QTest::addColumn<bool>("planted");
    QTest::newRow("planted in the shared temporary folder by another user") << true;
    QTest::newRow("of a live process, with a stale socket") << false;
}

void tst_ProgramRun::leftOrPlantedLocksDoNotStopTheStart()
{
    QFETCH(bool, planted);
    configure(true);
    // A live process whose name matches the lock, so that the lock file alone looks held.
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("300")});
    QVERIFY(sleeper.waitForStarted(10000));
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    const QString shared = QDir::temp().filePath(identityKey() + QStringLiteral(".lock"));
    const auto cleanUp = qScopeGuard([&] {
        if (planted)
            QFile::remove(shared);
        sleeper.kill();
        sleeper.waitForFinished(5000);
    });
    if (planted) {
        QVERIFY(LeftIdentity::writeLock(shared, sleeper.processId(), sleep));
        QVERIFY(::chown(QFile::encodeName(shared).constData(), 65534, 65534) == 0);
    } else {
        QVERIFY(LeftIdentity::writeLock(lockPath(), sleeper.processId(), sleep));
        QVERIFY(LeftIdentity::leaveStaleSocket(socketPath()));
    }
    QProcess *program = startProgram();
    QVERIFY(program);
    QVERIFY2(waitUntilReady(program), qPrintable(errorsOf(program)));
    QVERIFY(writeFile(home->path() + QStringLiteral("/after.nzb"), nzbDocument(QStringLiteral("after"))));
    QCOMPARE(runLaterStart({QStringLiteral("after.nzb")}, home->path()).exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(savedQueueNames(), QList<QString>{QStringLiteral("after")}, 20000);
    QCOMPARE(terminate(program).exitCode, 0);
    if (planted)
        QVERIFY(QFileInfo::exists(shared));
}

// SIGTERM while a message box of the start is open (an NZB of the command line that cannot be
// read) ends the program in order: the queue and the layout are saved, the exit code is 0. The
// next start, with an NZB, runs itself and queues it.
void tst_ProgramRun::terminationWithAStartUpBoxOpenEndsInOrder()
{
    configure(true);
    QVERIFY(writeFile(home->path() + QStringLiteral("/good.nzb"), nzbDocument(QStringLiteral("good"))));
    QVERIFY(writeFile(home->path() + QStringLiteral("/bad.nzb"), "this is no NZB file"));
    QProcess *first = startProgram({QStringLiteral("good.nzb"), QStringLiteral("bad.nzb")});
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("Error while importing NZB file")), 30000);
    const Result ended = terminate(first);
    QCOMPARE(ended.exitCode, 0);
    QVERIFY2(!ended.errors.contains(QStringLiteral("QThread")), qPrintable(ended.errors));
    QCOMPARE(savedQueueNames(), QList<QString>{QStringLiteral("good")});
    const QSettings settings(home->path() + QStringLiteral("/.config/Ostrel/Tessaquill_Plus.conf"), QSettings::IniFormat);
    QVERIFY(settings.contains(QStringLiteral("mainWindowGeometry")));

    QVERIFY(writeFile(home->path() + QStringLiteral("/late.nzb"), nzbDocument(QStringLiteral("late"))));
    QProcess *second = startProgram({QStringLiteral("late.nzb")});
    QVERIFY(second);
    QVERIFY(waitUntilReady(second));
    // The new NZB's record is written in the background.
    QTRY_COMPARE_WITH_TIMEOUT(savedQueueNames(), (QList<QString>{QStringLiteral("good"), QStringLiteral("late")}),
                              20000);
    QCOMPARE(terminate(second).exitCode, 0);
}

void tst_ProgramRun::missingNzbWithItsBoxOpenAtTheExitIsLoggedOnceInGerman_data()
{
    QTest::addColumn<bool>("byLaterStart");
    QTest::newRow("on the command line") << false;
    QTest::newRow("handed over by a later start") << true;
}

// An NZB file handed over that does not exist (German desktop): its error is logged, and its box
// is still open when the program is told to end. The exit logs nothing more of it and queues
// nothing: one error per file.
void tst_ProgramRun::missingNzbWithItsBoxOpenAtTheExitIsLoggedOnceInGerman()
{
    QFETCH(bool, byLaterStart);
    configure(true, {}, QStringLiteral("de"));
    const QString missing = home->path() + QStringLiteral("/fehlt.nzb");
    QProcess *program = startProgram(byLaterStart ? QStringList() : QStringList{missing});
    QVERIFY(program);
    if (byLaterStart) {
        QVERIFY2(waitUntilReady(program), qPrintable(errorsOf(program)));
        QCOMPARE(runLaterStart({missing}, home->path()).exitCode, 0);
    }
    const QString error = QStringLiteral("Fehler beim Importieren der NZB-Datei: Die Datei existiert nicht (%1)").arg(missing);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(error), 30000);
    QCOMPARE(terminate(program).exitCode, 0);
    QCOMPARE(logText().count(error), 1);
    QCOMPARE(savedQueueNames(), QList<QString>());
}

// A later start's NZB reaches the program just as it is told to end (frozen, the program has
// the NZB waiting and the end request together): either the program takes it before it ends and
// saves it, or the later start runs in its place once it has ended and queues it. It is never
// lost.
void tst_ProgramRun::handOverDuringTheExitIsNotLost()
{
    configure(true);
    QProcess *first = startProgram();
    QVERIFY(first);
    QVERIFY(waitUntilReady(first));
    const pid_t firstPid = pid_t(first->processId());
    QVERIFY(::kill(firstPid, SIGSTOP) == 0);
    QVERIFY(writeFile(home->path() + QStringLiteral("/late.nzb"), nzbDocument(QStringLiteral("late"))));
    const int listening = socketsBoundIn(runtimeFolder());
    QVERIFY(listening >= 1);
    QProcess *later = startProgram({QStringLiteral("late.nzb")});
    QVERIFY(later);
    // The later start has connected twice: once to see that the program answers, once with the NZB.
    QTRY_VERIFY_WITH_TIMEOUT(socketsBoundIn(runtimeFolder()) >= listening + 2 || later->state() == QProcess::NotRunning,
                             30000);
    QVERIFY(later->state() != QProcess::NotRunning);
    ::kill(firstPid, SIGTERM);
    QVERIFY(::kill(firstPid, SIGCONT) == 0);
    QCOMPARE(terminate(first).exitCode, 0);

    if (later->state() == QProcess::NotRunning || later->waitForFinished(3000)) {
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QVERIFY2(later->exitCode() == 0, qPrintable(errorsOf(later)));
    } else {
        QVERIFY2(waitUntilReady(later), qPrintable(errorsOf(later)));
        QCOMPARE(terminate(later).exitCode, 0);
    }
    QCOMPARE(savedQueueNames(), QList<QString>{QStringLiteral("late")});
}

bool tst_ProgramRun::isEndingMarked() const
{
    return !QDir(runtimeFolder()).entryList({endingMarkName() + QLatin1Char('*')}, QDir::Files).isEmpty();
}

namespace {

// A signal sent to a process waits as pending for the process as a whole until one of its threads
// takes it, and runs its handler then.
bool isSignalPending(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("ShdPnd:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

const QString kWaitLine =
    QStringLiteral("Tessaquill+: the running program is ending; this start runs in its place once it has ended\n");

} // namespace

// Starts the program (its one server not started: no byte arrives, so that only its exit writes
// the servers' byte counts), waits until it is ready, asks it to end with SIGTERM and holds it at
// `moment` of its end:
// - "signal": the signal has arrived (taken by a thread of the program) while the window's thread
//   is held in a write of its log (the line of an argument handed over just before), so that the
//   exit has not begun;
// - "exit": in the exit, at its first write of the servers' byte counts;
// - "socket", "lock", "mark": frozen just before it removes its socket file, its lock file, its
//   mark of the exit.
void tst_ProgramRun::holdInItsEnd(ProgramRunner &program, const QString &moment, const QString &holdFile)
{
    startToHoldInItsEnd(program, moment, holdFile);
    if (!QTest::currentTestFailed())
        askToEnd(program, moment);
}

// The first half of holdInItsEnd(): the program is ready, with its hold for `moment` in place.
void tst_ProgramRun::startToHoldInItsEnd(ProgramRunner &program, const QString &moment, const QString &holdFile)
{
    NntpServer *server = ProgramRunner::newsServer(1);
    server->bStarted = false;
    configure(true, {server});
    QVERIFY(writeFile(holdFile, QByteArray()));
    if (moment == QLatin1String("signal"))
        program.holdAtWriteOf(program.dataFolder() + QStringLiteral("/Logs/"),
                              QStringLiteral("Cannot load %1: bad suffix").arg(heldArgument()), holdFile);
    else if (moment == QLatin1String("exit"))
        program.holdAtWrite(program.dataFolder() + QStringLiteral("/Servers/Histo/"), 1, holdFile);
    else if (moment == QLatin1String("socket"))
        program.stopAtRemoval(runtimeFolder() + QLatin1Char('/'), identityKey(), 1);
    else if (moment == QLatin1String("lock"))
        program.stopAtRemoval(runtimeFolder() + QLatin1Char('/'), identityKey() + QStringLiteral(".lock"), 1);
    else
        program.stopAtRemoval(runtimeFolder() + QLatin1Char('/'), endingMarkName(), 1);
    QVERIFY(program.start());
    QVERIFY(program.waitFor([&] { return identityHolder() == program.processId(); }));
    // Its event loop runs once it has taken a message (a busy start may answer the first too late).
    QVERIFY(program.waitFor([&] { return program.runLaterStart({QStringLiteral("ready.txt")}) == 0; }));
}

// The second half of holdInItsEnd(): SIGTERM, and the program held at `moment`.
void tst_ProgramRun::askToEnd(ProgramRunner &program, const QString &moment)
{
    if (moment == QLatin1String("signal")) {
        QCOMPARE(program.runLaterStart({heldArgument()}), 0);
        QVERIFY(program.waitFor([&] { return program.isHeldAtWrite(); }));
    }
    const pid_t pid = pid_t(program.processId());
    QVERIFY(::kill(pid, SIGTERM) == 0);
    if (moment == QLatin1String("signal"))
        QVERIFY(program.waitFor([&] { return !isSignalPending(pid, SIGTERM); }));
    else if (moment == QLatin1String("exit"))
        QVERIFY(program.waitFor([&] { return program.isHeldAtWrite(); }));
    else
        QVERIFY(program.waitUntilFrozen());
}

void tst_ProgramRun::letGo(ProgramRunner &program, const QString &moment, const QString &holdFile)
{
    if (moment == QLatin1String("signal") || moment == QLatin1String("exit"))
        QVERIFY(QFile::remove(holdFile));
    else
        program.resume();
}

// The program held in its exit (holdInItsEnd(), "exit"), and the NZB file "late" (lateNzb()) to
// hand over.
void tst_ProgramRun::holdInItsExitBesideAnNzb(ProgramRunner &first, const QString &holdFile)
{
    QVERIFY(writeFile(lateNzb(), nzbDocument(QStringLiteral("late"))));
    holdInItsEnd(first, QStringLiteral("exit"), holdFile);
}

// Two starts wait for the program held in its exit; `frozen` is frozen while it is let go and
// ends, so that `first` takes its place.
void tst_ProgramRun::letGoWithOneStartFrozen(ProgramRunner &program, const QString &holdFile, ProgramRunner &first,
                                             ProgramRunner &frozen)
{
    for (ProgramRunner *start : {&first, &frozen})
        QVERIFY(start->waitFor([start] { return start->errorsSoFar().contains(kWaitLine); }));
    frozen.freeze();
    QVERIFY(frozen.waitUntilFrozen());
    letGo(program, QStringLiteral("exit"), holdFile);
    QCOMPARE(program.waitForEnd(), 0);
}

// The user quits and starts the program again at once, without arguments. From the moment the
// request to end arrives until the program has let its identity go, the start never ends without
// a word while nothing will run: while the ending program holds its lock, the start says that it
// waits, waits, and runs in its place once that has ended; once the lock is gone it runs at once.
// The program is held at each moment of its end.
void tst_ProgramRun::startWithoutArgumentsWhileTheProgramEndsRunsInItsPlace_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("lockHeld");
    QTest::newRow("the signal arrived, the window's thread not yet in the exit") << "signal" << true;
    QTest::newRow("in the exit, writing the servers' byte counts") << "exit" << true;
    QTest::newRow("the exit done, its socket being removed") << "socket" << true;
    QTest::newRow("its lock let go, the lock file being removed") << "lock" << true;
    QTest::newRow("its lock gone, its mark being removed") << "mark" << false;
}

void tst_ProgramRun::startWithoutArgumentsWhileTheProgramEndsRunsInItsPlace()
{
    QFETCH(QString, moment);
    QFETCH(bool, lockHeld);
    ProgramRunner first(home->path());
    const QString hold = home->filePath(QStringLiteral("end-hold"));
    holdInItsEnd(first, moment, hold);
    if (QTest::currentTestFailed())
        return;

    QProcess *later = startProgram();
    QVERIFY(later);
    QString laterErrors;
    const auto decided = [&] {
        laterErrors += errorsOf(later);
        return laterErrors.contains(kWaitLine) || identityHolder() == later->processId()
               || later->state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(decided(), 60000);
    QVERIFY2(later->state() != QProcess::NotRunning,
             qPrintable(QStringLiteral("the start ended with %1, saying \"%2\"")
                            .arg(later->exitCode())
                            .arg(laterErrors)));
    if (lockHeld) {
        // It waits: the program is still held in its end, with its identity and the mark of its exit.
        QVERIFY2(laterErrors.contains(kWaitLine), "the start took the identity of the program that holds it");
        QCOMPARE(identityHolder(), first.processId());
        QVERIFY(isEndingMarked());
    }

    letGo(first, moment, hold);
    QCOMPARE(first.waitForEnd(), 0);
    QVERIFY2(waitUntilReady(later), qPrintable(errorsOf(later)));
    QCOMPARE(identityHolder(), later->processId());
    QVERIFY(!isEndingMarked());
    QCOMPARE(terminate(later).exitCode, 0);
    QVERIFY(!QFileInfo::exists(lockPath()));
}

// The user quits and starts the program twice at once (a launcher clicked again while nothing
// shows), once without arguments and once with an NZB, while the program is held in its exit. Once
// it has ended one start runs in its place, with the NZB, and the other does not wait on beside it:
// it hands the NZB over to that one, or ends; once the user quits it, nothing runs. Which start
// takes the place is the row's: the other is frozen until it has.
void tst_ProgramRun::twoStartsWhileTheProgramEndsLeaveOneProgram_data()
{
    QTest::addColumn<bool>("bareFirst");
    QTest::addColumn<bool>("fromWindow");
    QTest::newRow("the start without arguments runs, then quit by SIGTERM") << true << false;
    QTest::newRow("the start without arguments runs, then quit from the window") << true << true;
    QTest::newRow("the start with the NZB runs, then quit by SIGTERM") << false << false;
    QTest::newRow("the start with the NZB runs, then quit from the window") << false << true;
}

void tst_ProgramRun::twoStartsWhileTheProgramEndsLeaveOneProgram()
{
    QFETCH(bool, bareFirst);
    QFETCH(bool, fromWindow);
    ProgramRunner first(home->path());
    const QString hold = home->filePath(QStringLiteral("end-hold"));
    holdInItsExitBesideAnNzb(first, hold);
    if (QTest::currentTestFailed())
        return;
    const QString nzb = lateNzb();
    const QString quit = home->filePath(QStringLiteral("quit"));
    ProgramRunner bare(home->path());
    ProgramRunner withNzb(home->path());
    if (fromWindow) {
        bare.exitFromWindowWhen(quit);
        withNzb.exitFromWindowWhen(quit);
    }
    QVERIFY(bare.start());
    QVERIFY(withNzb.start({nzb}));
    ProgramRunner &running = bareFirst ? bare : withNzb;
    ProgramRunner &other = bareFirst ? withNzb : bare;
    letGoWithOneStartFrozen(first, hold, running, other);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(running.waitFor([&] { return identityHolder() == running.processId(); }));
    other.resume();
    QVERIFY2(other.waitForEnd() == 0,
             qPrintable(QStringLiteral("the start %1 did not end beside the one that runs; it said \"%2\"")
                            .arg(bareFirst ? QStringLiteral("with the NZB") : QStringLiteral("without arguments"))
                            .arg(other.errors())));
    const QString successorLine = bareFirst ? QStringLiteral("this start hands its files over to it")
                                            : QStringLiteral("this start ends");
    QVERIFY2(other.errors().contains(QStringLiteral("Tessaquill+: another start has taken its place; ") + successorLine),
             qPrintable(other.errors()));
    QCOMPARE(identityHolder(), running.processId());
    QTRY_COMPARE_WITH_TIMEOUT(savedQueueNames(), QList<QString>{QStringLiteral("late")}, 60000);
    QCOMPARE(logText().count(QStringLiteral("NZB late added to download list")), 1);
    QVERIFY(running.isRunning());

    if (fromWindow) {
        QVERIFY(writeFile(quit, QByteArray()));
        QCOMPARE(running.waitForEnd(), 0);
    } else {
        QCOMPARE(running.stop(SIGTERM), 0);
    }
    QVERIFY(!bare.isRunning() && !withNzb.isRunning());
    QVERIFY(!QFileInfo::exists(lockPath()));
    QVERIFY(!isEndingMarked());
}

// Two starts while the program ends, as above; the one that takes its place hangs before it
// answers anything (held in the write of its log that its own argument makes, before its event
// loop runs). The other hands its NZB over to it, is not answered, and ends within its bound with 1,
// saying that the NZB was not handed over and naming it; the NZB file stays where it was, and the
// program that runs once let go has not queued it.
void tst_ProgramRun::startWhoseSuccessorDoesNotAnswerGivesUpWithinItsBound()
{
    ProgramRunner first(home->path());
    const QString hold = home->filePath(QStringLiteral("end-hold"));
    holdInItsExitBesideAnNzb(first, hold);
    if (QTest::currentTestFailed())
        return;
    const QString nzb = lateNzb();
    const QString stuck = home->filePath(QStringLiteral("stuck.txt"));
    const QString successorHold = home->filePath(QStringLiteral("successor-hold"));
    QVERIFY(writeFile(successorHold, QByteArray()));
    ProgramRunner successor(home->path());
    successor.holdAtWriteOf(successor.dataFolder() + QStringLiteral("/Logs/"),
                            QStringLiteral("Cannot load %1: bad suffix").arg(stuck), successorHold);
    ProgramRunner later(home->path());
    QVERIFY(successor.start({stuck}));
    QVERIFY(later.start({nzb}));
    letGoWithOneStartFrozen(first, hold, successor, later);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(successor.waitFor([&] { return successor.isHeldAtWrite(); }));
    QCOMPARE(identityHolder(), successor.processId());

    later.resume();
    QVERIFY(later.waitFor([&] {
        return later.errorsSoFar().contains(
            QStringLiteral("Tessaquill+: another start has taken its place; this start hands its files over to it"));
    }));
    // Its bound, and what a loaded machine adds to it.
    QCOMPARE(later.waitForEnd(ProgramStart::kSuccessorAnswerMs + 60000), 1);
    QVERIFY2(later.errors().contains(QStringLiteral("Tessaquill+: %1: not handed over: the start that took this one's "
                                                    "place did not answer within %2 s\n")
                                         .arg(nzb)
                                         .arg(ProgramStart::kSuccessorAnswerMs / 1000)),
             qPrintable(later.errors()));
    QVERIFY(QFileInfo::exists(nzb));

    QVERIFY(QFile::remove(successorHold));
    QVERIFY(successor.waitFor([&] { return successor.runLaterStart({QStringLiteral("ready.txt")}) == 0; }));
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("Cannot load %1/ready.txt: bad suffix").arg(home->path())),
                             60000);
    QCOMPARE(savedQueueNames(), QList<QString>());
    QCOMPARE(logText().count(QStringLiteral("NZB late added to download list")), 0);
    QCOMPARE(successor.stop(SIGTERM), 0);
}

// The runtime folder has run out of inodes since the program started: no new file can be made in
// it, so neither can a mark of the program's end. A start while the program ends (held in its
// exit), without arguments or with an NZB, never takes it for a program that runs on: it says that
// it waits, and runs in its place once it has ended, with the NZB.
void tst_ProgramRun::startWhileTheEndingMarkFindsNoRoomWaitsAndRuns_data()
{
    QTest::addColumn<bool>("withNzb");
    QTest::newRow("without arguments") << false;
    QTest::newRow("with an NZB") << true;
}

void tst_ProgramRun::startWhileTheEndingMarkFindsNoRoomWaitsAndRuns()
{
    QFETCH(bool, withNzb);
    const SmallFileSystem runtime(runtimeFolder(), 1024 * 1024, 64);
    if (!runtime.isMounted())
        QSKIP("a runtime folder out of inodes needs a file system the test can mount (root)");
    QVERIFY(QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ProgramRunner first(home->path());
    const QString hold = home->filePath(QStringLiteral("end-hold"));
    startToHoldInItsEnd(first, QStringLiteral("exit"), hold);
    if (QTest::currentTestFailed())
        return;
    int fillers = 0;
    for (;; ++fillers) {
        QFile filler(runtimeFolder() + QStringLiteral("/filler-%1").arg(fillers));
        if (!filler.open(QIODevice::WriteOnly))
            break;
    }
    QVERIFY(fillers > 0);
    askToEnd(first, QStringLiteral("exit"));
    if (QTest::currentTestFailed())
        return;

    const QString nzb = home->filePath(QStringLiteral("late.nzb"));
    QVERIFY(writeFile(nzb, nzbDocument(QStringLiteral("late"))));
    QProcess *later = startProgram(withNzb ? QStringList{nzb} : QStringList());
    QVERIFY(later);
    QString laterErrors;
    const auto decided = [&] {
        laterErrors += errorsOf(later);
        return laterErrors.contains(kWaitLine) || later->state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(decided(), 60000);
    QVERIFY2(later->state() != QProcess::NotRunning,
             qPrintable(QStringLiteral("the start ended with %1, saying \"%2\"").arg(later->exitCode()).arg(laterErrors)));
    QVERIFY(isEndingMarked());

    letGo(first, QStringLiteral("exit"), hold);
    QCOMPARE(first.waitForEnd(), 0);
    QVERIFY2(waitUntilReady(later), qPrintable(errorsOf(later)));
    QCOMPARE(identityHolder(), later->processId());
    if (withNzb)
        QTRY_COMPARE_WITH_TIMEOUT(savedQueueNames(), QList<QString>{QStringLiteral("late")}, 60000);
    QCOMPARE(terminate(later).exitCode, 0);
    QVERIFY(!QFileInfo::exists(lockPath()));
    QVERIFY(!isEndingMarked());
}

// A start without arguments beside a program that runs on (ready, and not ending: no mark of an
// exit beside its lock, and no request to end sent) ends at once with 0, without a word; it hands
// the program nothing and leaves it its identity.
void tst_ProgramRun::startWithoutArgumentsBesideARunningProgramEndsAtOnce()
{
    configure(true);
    QProcess *program = startProgram();
    QVERIFY(program);
    QVERIFY(waitUntilReady(program));
    const QString readyLine = QStringLiteral("Cannot load %1/ready.txt: bad suffix").arg(home->path());
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(readyLine), 20000);
    QVERIFY(!isEndingMarked());

    const Result later = runLaterStart({}, home->path());
    QCOMPARE(later.exitCode, 0);
    QVERIFY2(!later.errors.contains(QStringLiteral("Tessaquill+")), qPrintable(later.errors));
    QCOMPARE(identityHolder(), program->processId());

    // Messages are handled in the order they come: once one sent after the start is handled, one
    // that the start had sent would have been too.
    QCOMPARE(runLaterStart({QStringLiteral("after.txt")}, home->path()).exitCode, 0);
    const QString afterLine = QStringLiteral("Cannot load %1/after.txt: bad suffix").arg(home->path());
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(afterLine), 20000);
    const QString log = logText();
    const int from = log.lastIndexOf(readyLine) + readyLine.size();
    const QString between = log.mid(from, log.indexOf(afterLine) - from);
    QVERIFY2(!between.contains(QStringLiteral("Cannot load")) && !between.contains(QStringLiteral("Adding new NZB")),
             qPrintable(between));
    QCOMPARE(terminate(program).exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_ProgramRun)
#include "tst_ProgramRun.moc"
