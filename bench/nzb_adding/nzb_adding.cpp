// Small NZBs (one article each) added to a main window (offscreen) that already holds a queue of
// them, the way a later start of the program hands them over (through the program's single
// instance socket, one message per NZB, each answered before the next), while the window runs. Each step in a process of its own:
//
// - the existing queue: 2,000 NZBs named on the command line at start (its time is printed, and
//   the processor time of the window's thread meanwhile, which a busy machine changes less),
//   then the exit, which writes their records;
// - a second start in the same home puts that queue back, shows the window, and once it has
//   painted, 2,000 (then, in a home of its own, 20,000) more NZBs are handed over at once: the
//   time until the last is in the queue, the rate of the first and of the last tenth of them
//   (NZBs per second: the same for a cost per addition that does not grow with the queue), and
//   the longest time the window's event loop did not turn from the hand-over to a moment after
//   the last addition.
//
// The homes are made in the current folder (on the disk, as a user's is). One news server is
// configured, stopped: nothing is downloaded. The standard error says which event handling held
// the window longest at a stretch, in time and in processor time (on a busy machine the first
// holds the time the machine gave to others).
// Options: --sizes 2000,20000  --existing 2000  --time-limit 600 (seconds of one adding run;
// a run stopped there prints how many it added by then).
// Prints its figures last, one a line: add-2000, add-20000 and longest-window-block.
#include "BenchProgram.h"
#include "LoopWatcher.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "config/AppConfiguration.h"
#include "engine/DownloadNzbManager.h"
#include "model/NntpServer.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

QByteArray smallNzb(const QByteArray &name, int number)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n"
           "<file poster=\"Bench Poster &lt;bench@test.invalid&gt;\" date=\"1700000000\" subject=\"[1/1] - &quot;"
           + name + ".bin&quot; yEnc (1/1)\">\n<groups><group>alt.binaries.test</group></groups>\n<segments>\n"
           + "<segment bytes=\"739674\" number=\"1\">part1of1."
           + QByteArray::number(quint64(number) * 1000003 + 7919, 36).rightJustified(16, 'x')
           + "@bench.test.invalid</segment>\n</segments>\n</file>\n</nzb>\n";
}

// `count` NZB files in `folder`, named `prefix` and a number from 1: their paths.
QStringList writeNzbs(const QString &folder, const QString &prefix, int count)
{
    QStringList paths;
    if (!QDir().mkpath(folder))
        return paths;
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("%1-%2").arg(prefix).arg(i, 5, 10, QLatin1Char('0'));
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".nzb");
        QFile file(path);
        const QByteArray content = smallNzb(name.toUtf8(), i);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QStringList();
        paths << path;
    }
    return paths;
}

int queuedCount()
{
    return DownloadNzbManager::getInstance()->listNzbFiles.size();
}

void processEventsFor(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// This thread's processor time, in ns: what it did itself, without the time the machine gave
// to others meanwhile.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Step 1: the existing queue, named on the command line at start; the exit writes its records.
int makeQueue(int count, const QString &home)
{
    const QStringList paths = writeNzbs(home + QStringLiteral("/existing"), QStringLiteral("existing"), count);
    if (paths.size() != count)
        return 1;
    setUpBenchProgram();
    auto *window = new MainWindow;
    QElapsedTimer adding;
    adding.start();
    const qint64 cpuAtStartNs = threadCpuNs();
    window->loadNzbFromArguments(QStringList{QStringLiteral("tessaquill")} + paths);
    const double addSeconds = adding.nsecsElapsed() / 1e9;
    const double cpuSeconds = (threadCpuNs() - cpuAtStartNs) / 1e9;
    if (queuedCount() != count) {
        std::fprintf(stderr, "%d NZBs queued at start of %d\n", queuedCount(), count);
        return 1;
    }
    std::printf("queue-%d-at-start-window-thread-processor-time: %.2f s\n", count, cpuSeconds);
    std::printf("queue-%d-at-start: %.2f s\n", count, addSeconds);
    std::fflush(stdout);
    QTimer::singleShot(0, window, [window] { window->slotExitWithoutQuestion(); });
    const int code = QApplication::exec();
    delete window;
    return code;
}

// Says on the standard error which event handling held the thread longest at a stretch (a
// handling that runs a nested event loop counts in stretches between the nested handlings), in
// time and in this thread's processor time, to tell what a long block of the window was.
class TimedApplication : public QApplication
{
public:
    TimedApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
        clock.start();
    }
    bool notify(QObject *receiver, QEvent *event) override
    {
        // Other threads' events come here too.
        if (!watching || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const QByteArray label = receiver->metaObject()->className() + QByteArray(" event ")
                                 + QByteArray::number(int(event->type()));
        if (!labels.isEmpty())
            endStretch();
        labels.append(label);
        startStretch();
        const bool result = QApplication::notify(receiver, event);
        endStretch();
        labels.removeLast();
        startStretch();
        return result;
    }
    void report() const
    {
        std::fprintf(stderr, "longest stretch: %.0f ms, %s\n", longest[0].ns / 1e6, longest[0].what.constData());
        std::fprintf(stderr, "longest stretch in processor time: %.0f ms, %s\n", longest[1].ns / 1e6,
                     longest[1].what.constData());
    }
    bool watching = false;

private:
    struct Stretch
    {
        qint64 ns = 0;
        QByteArray what;
    };
    void startStretch()
    {
        startNs[0] = clock.nsecsElapsed();
        startNs[1] = threadCpuNs();
    }
    void endStretch()
    {
        const qint64 ns[2] = {clock.nsecsElapsed() - startNs[0], threadCpuNs() - startNs[1]};
        for (int i = 0; i < 2; ++i) {
            if (ns[i] > longest[i].ns)
                longest[i] = {ns[i], labels.join(" > ")};
        }
    }
    QElapsedTimer clock;
    QByteArrayList labels;
    qint64 startNs[2] = {0, 0};
    Stretch longest[2];
};

// Stamps the first paint of the window.
class PaintSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

// NZBs per second over the additions from `from` to `to` (counts past the existing queue).
double rate(const std::vector<qint64> &addedAtNs, int from, int to)
{
    const qint64 ns = addedAtNs.at(size_t(to)) - addedAtNs.at(size_t(from));
    return ns > 0 ? (to - from) / (ns / 1e9) : 0;
}

// Step 2: a later start puts the queue back, then `count` NZBs are handed over at once.
int addWhileRunning(int count, int existing, int limitSeconds, const QString &home)
{
    const QStringList paths = writeNzbs(home + QStringLiteral("/added"), QStringLiteral("added"), count);
    if (paths.size() != count)
        return 1;
    setUpBenchProgram();
    // A news server, stopped, as a user who queues NZBs has: no first-run wizard asks for one.
    auto *server = new NntpServer;
    server->iId = 1;
    server->strHost = QStringLiteral("127.0.0.1");
    server->iPort = 1;
    AppConfiguration::getInstance()->serversConfiguration.listServers.append(server);
    auto *window = new MainWindow;
    // The program's own single instance, wired as at a start.
    auto *instance = new SingleInstance(QStringLiteral("nzb-adding-bench"), home);
    if (instance->isRunning() || !instance->isListening()) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(instance->errorString()));
        return 1;
    }
    QObject::connect(instance, &SingleInstance::messageArriving, window, &MainWindow::keepMessage);
    QObject::connect(instance, &SingleInstance::messageReceived, window, &MainWindow::handleMessage);
    instance->startDelivering();
    if (queuedCount() != existing) {
        std::fprintf(stderr, "the queue came back with %d NZBs of %d\n", queuedCount(), existing);
        return 1;
    }
    PaintSeen paint;
    window->installEventFilter(&paint);
    window->resize(1280, 800);
    window->setVisible(true);
    while (!paint.seen)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    processEventsFor(300);
    static_cast<TimedApplication *>(QCoreApplication::instance())->watching = true;

    // Each turn of the event loop (nested ones included) notes when the queue grew.
    std::vector<qint64> addedAtNs(size_t(count) + 1, -1);
    QElapsedTimer clock;
    QTimer progress;
    LoopWatcher watcher;
    // A run past the time limit is stopped where it is (the additions run in the window's own
    // loops, from which this one gets control back only at their end).
    QObject::connect(&progress, &QTimer::timeout, [&] {
        const int added = qBound(0, queuedCount() - existing, count);
        for (int i = added; i >= 0 && addedAtNs.at(size_t(i)) < 0; --i)
            addedAtNs.at(size_t(i)) = clock.nsecsElapsed();
        if (added == count || clock.elapsed() < qint64(limitSeconds) * 1000)
            return;
        const int tenth = qMax(1, added / 10);
        if (added > tenth)
            std::printf("add-%d-first-tenth-of-those-added: %.0f NZBs/s\n", count, rate(addedAtNs, 0, tenth));
        std::printf("add-%d-added-in-limit: %d NZBs\n", count, added);
        std::printf("add-%d-longest-block: %.0f ms\n", count, watcher.longestMs());
        std::printf("add-%d: >%.0f s\n", count, clock.nsecsElapsed() / 1e9);
        std::fflush(stdout);
        std::_Exit(0);
    });
    const qint64 cpuAtStartNs = threadCpuNs();
    clock.start();
    addedAtNs.at(0) = 0;
    progress.start(0);
    watcher.reset();
    // A later start hands its arguments over one message at a time, each answered before the
    // next goes: the same here, from a thread of the bench.
    std::thread laterStart([&paths, &home] {
        SingleInstance sender(QStringLiteral("nzb-adding-bench"), home);
        if (!sender.isRunning()) {
            std::fprintf(stderr, "the window's program does not listen\n");
            std::_Exit(1);
        }
        for (const QString &path : paths) {
            if (sender.sendMessage(path, 60000) != SingleInstance::Delivery::Taken) {
                std::fprintf(stderr, "%s was not taken: %s\n", qPrintable(path), qPrintable(sender.errorString()));
                std::_Exit(1);
            }
        }
    });
    while (queuedCount() < existing + count)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    laterStart.join();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpuSeconds = (threadCpuNs() - cpuAtStartNs) / 1e9;
    // What the additions left for the loop (the list's layout, the column fitted) counts too.
    processEventsFor(300);
    static_cast<TimedApplication *>(QCoreApplication::instance())->report();
    const int tenth = qMax(1, count / 10);
    std::printf("add-%d-first-tenth: %.0f NZBs/s\n", count, rate(addedAtNs, 0, tenth));
    std::printf("add-%d-last-tenth: %.0f NZBs/s\n", count, rate(addedAtNs, count - tenth, count));
    std::printf("add-%d-longest-block: %.0f ms\n", count, watcher.longestMs());
    std::printf("add-%d-window-thread-processor-time: %.2f s\n", count, cpuSeconds);
    std::printf("add-%d: %.2f s\n", count, seconds);
    std::fflush(stdout);
    // The exit (writing every record) is measured elsewhere: the home goes with the step.
    std::_Exit(0);
}

// Runs one step in a process of its own; its figures (lines "name: value unit") are kept.
bool runStep(const QStringList &arguments, QStringList &figures)
{
    QProcess step;
    step.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    step.start(QCoreApplication::applicationFilePath(), arguments);
    if (!step.waitForFinished(-1) || step.exitStatus() != QProcess::NormalExit || step.exitCode() != 0) {
        std::fprintf(stderr, "step %s failed\n", qPrintable(arguments.join(QLatin1Char(' '))));
        return false;
    }
    for (const QByteArray &line : step.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        figures << QString::fromUtf8(line.trimmed());
        std::fprintf(stderr, "%s\n", line.trimmed().constData());
    }
    return true;
}

QString figureValue(const QStringList &figures, const QString &name)
{
    for (const QString &figure : figures) {
        if (figure.startsWith(name + QStringLiteral(": ")))
            return figure.mid(name.size() + 2).section(QLatin1Char(' '), 0, 0);
    }
    return QString();
}

int drive(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes{2000, 20000};
    int existing = 2000;
    int limitSeconds = 600;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &size : arguments.at(++i).split(QLatin1Char(',')))
                sizes << size.toInt();
        } else if (arguments.at(i) == QLatin1String("--existing")) {
            existing = arguments.at(++i).toInt();
        } else if (arguments.at(i) == QLatin1String("--time-limit")) {
            limitSeconds = arguments.at(++i).toInt();
        }
    }
    QStringList figures;
    QStringList last;
    double longestBlock = 0;
    bool ok = true;
    for (int size : qAsConst(sizes)) {
        QTemporaryDir home(QDir::current().filePath(QStringLiteral("nzb_adding-XXXXXX")));
        QStringList stepFigures;
        ok = home.isValid()
             && runStep({QStringLiteral("--step-queue"), QString::number(existing), home.path()}, stepFigures)
             && runStep({QStringLiteral("--step-add"), QString::number(size), home.path(), QString::number(existing),
                         QString::number(limitSeconds)},
                        stepFigures)
             && ok;
        const QString name = QStringLiteral("add-%1").arg(size);
        longestBlock = qMax(longestBlock, figureValue(stepFigures, name + QStringLiteral("-longest-block")).toDouble());
        for (const QString &figure : qAsConst(stepFigures)) {
            if (figure.startsWith(name + QStringLiteral(": ")))
                last << figure;
            else
                figures << figure;
        }
    }
    for (const QString &figure : qAsConst(figures))
        std::printf("%s\n", qPrintable(figure));
    for (const QString &figure : qAsConst(last))
        std::printf("%s\n", qPrintable(figure));
    std::printf("longest-window-block: %.0f ms\n", longestBlock);
    return ok ? 0 : 1;
}

// The offscreen platform says so at every addition (the window is brought forward): the
// steps keep only what is worse than a warning.
void dropWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray step = argc >= 4 ? QByteArray(argv[1]) : QByteArray();
    if (!step.startsWith("--step-"))
        return drive(argc, argv);
    const int count = QByteArray(argv[2]).toInt();
    const QString home = QFile::decodeName(argv[3]);
    setUpBenchHome(home);
    qInstallMessageHandler(dropWarnings);
    TimedApplication app(argc, argv);
    if (step == "--step-queue")
        return makeQueue(count, home);
    if (step == "--step-add" && argc >= 6)
        return addWhileRunning(count, QByteArray(argv[4]).toInt(), QByteArray(argv[5]).toInt(), home);
    return 2;
}
