// The manager's thread and workers, its shutdown, and the exit of a program that uses it.
#include "ManagerTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

// Each slot is one test, and each builds its own local TestDownloadManager, so no manager state
// passes from one test to the next.
class tst_DownloadNzbManagerLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void shutdownWithoutStart();
    void shutdownStopsEveryThread();
    void workersToldToStopFirst();
    void workersDisconnectedAtShutdown();
    void programExits_data();
    void programExits();
};

void tst_DownloadNzbManagerLifecycle::shutdownWithoutStart()
{
    // This manager is never started, and shutdown is called on it twice: the second call must do
    // no harm, and neither the manager's thread nor the parity worker may be left running.
    TestDownloadManager manager;
    manager.shutdown();
    manager.shutdown();
    QVERIFY(!manager.isRunning());
    QVERIFY(!manager.threadParity.isRunning());
}

void tst_DownloadNzbManagerLifecycle::shutdownStopsEveryThread()
{
    TestDownloadManager manager;
    manager.start();
    // Waits up to 30 s for all four workers to run, so shutdown is tested against threads that
    // have really started.
    QTRY_VERIFY_WITH_TIMEOUT(manager.threadUnrar.isRunning() && manager.threadUnsplit.isRunning()
                                 && manager.threadParity.isRunning() && manager.threadComputeServerNewBytes.isRunning(),
                             30000);
    manager.shutdown();
    QVERIFY(!manager.isRunning());
    QVERIFY(!manager.threadParity.isRunning());
    QVERIFY(!manager.threadUnrar.isRunning());
    QVERIFY(!manager.threadUnsplit.isRunning());
    QVERIFY(!manager.threadComputeServerNewBytes.isRunning());
    // Shutdown must also leave the average-speed timer pointer null, not only stop the threads.
    QCOMPARE(manager.timerAverageSpeed, nullptr);
}

// The exit tells the post-processing workers to stop before it waits for anything: a join or an
// extraction under way at a SIGTERM stops at its next chunk, instead of writing on while the exit
// waits for the manager's thread and the connections. Here the manager's thread is held busy.
void tst_DownloadNzbManagerLifecycle::workersToldToStopFirst()
{
    TestDownloadManager manager;
    // The manager is itself a QThread; an object moved to it lets the test queue a call that runs
    // in the manager's own thread.
    QObject inManagersThread;
    inManagersThread.moveToThread(&manager);
    manager.start();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // The queued lambda spins until release is set, which holds the manager's thread busy, so
    // shutdown cannot get past waiting for that thread.
    QMetaObject::invokeMethod(
        &inManagersThread,
        [&] {
            held = true;
            while (!release)
                QThread::msleep(5);
        },
        Qt::QueuedConnection);
    // The watcher starts only once the manager's thread is held and the unsplit worker runs, so
    // the stop flags it sees cannot have been set before shutdown began.
    QTRY_VERIFY_WITH_TIMEOUT(held && manager.threadUnsplit.isRunning(), 30000);
    std::atomic<bool> stoppedWhileHeld{false};
    // The watcher polls bStop from another thread for up to 20 s while shutdown blocks this one.
    // It then sets release either way, so the held thread ends, shutdown returns and the join
    // cannot hang.
    std::thread watcher([&] {
        QElapsedTimer waited;
        waited.start();
        while (!manager.threadUnsplit.bStop && waited.elapsed() < 20000)
            QThread::msleep(5);
        // All three post-processing workers must be told to stop while the manager's thread is
        // still held.
        stoppedWhileHeld = manager.threadUnsplit.bStop && manager.threadUnrar.bStop && manager.threadParity.bStop;
        release = true;
    });
    manager.shutdown();
    watcher.join();
    QVERIFY2(stoppedWhileHeld, "the workers were told to stop only after the manager's thread had ended");
    QVERIFY(!manager.threadUnsplit.isRunning());
}

// After shutdown no result of a post-processing worker reaches the manager.
void tst_DownloadNzbManagerLifecycle::workersDisconnectedAtShutdown()
{
    // QObject::disconnect returns true only when a matching connection existed, so the sum counts
    // how many of the eight connections are still in place.
    const auto disconnectAll = [](DownloadNzbManager &manager) {
        int found = 0;
        found += QObject::disconnect(&manager.threadParity, SIGNAL(parityDoneSignal(ParityJob,int,quint32)), &manager,
                                     SLOT(par2DoneSlot(ParityJob,int,quint32)));
        found += QObject::disconnect(&manager.threadParity, SIGNAL(UpdateProgressSignal(quint32,QString)), &manager,
                                     SLOT(par2ProgressSignal(quint32,QString)));
        found += QObject::disconnect(&manager.threadUnrar, SIGNAL(unrarDoneSignal(UnrarJob,int,quint32)), &manager,
                                     SLOT(unrarDoneSlot(UnrarJob,int,quint32)));
        found += QObject::disconnect(&manager.threadUnrar, SIGNAL(UpdateProgressSignal(QString,quint32)), &manager,
                                     SLOT(unrarProgressSignal(QString,quint32)));
        found += QObject::disconnect(&manager.threadUnsplit, SIGNAL(unsplitDoneSignal(UnsplitJob,int,QString)), &manager,
                                     SLOT(unsplitDoneSlot(UnsplitJob,int,QString)));
        found += QObject::disconnect(&manager.threadUnsplit, SIGNAL(UpdateProgressSignal(quint32,quint32,quint32)),
                                     &manager, SLOT(unsplitProgress(quint32,quint32,quint32)));
        found += QObject::disconnect(&manager, SIGNAL(signalStartUnrar(NzbFiles*)), &manager, SLOT(unrarStartSlot(NzbFiles*)));
        found += QObject::disconnect(&manager, SIGNAL(signalStartUnsplit(NzbFiles*)), &manager,
                                     SLOT(unsplitStartSlot(NzbFiles*)));
        return found;
    };
    TestDownloadManager running;
    // The manager named running is never started: construction alone makes all eight connections.
    // After shutdown none is left to disconnect.
    QCOMPARE(disconnectAll(running), 8);
    TestDownloadManager stopped;
    stopped.shutdown();
    QCOMPARE(disconnectAll(stopped), 0);
}

void tst_DownloadNzbManagerLifecycle::programExits_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("nothing in flight") << "idle";
    QTest::newRow("segments, par2 and unrar in flight") << "busy";
}

// A program that starts the manager, calls shutdown() and returns from main ends with exit code
// 0, with no thread of its own left and no outside program left running.
void tst_DownloadNzbManagerLifecycle::programExits()
{
    QFETCH(QString, mode);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QProcess program;
    // The helper program is taken from the folder named by TQ_BIN_DIR. It gets the mode and a
    // temporary work folder, which is removed when work goes out of scope.
    program.start(qEnvironmentVariable("TQ_BIN_DIR") + QStringLiteral("/tq_manager_exit"), {mode, work.path()});
    // waitForFinished returns false after 120 s, so a program that hangs at exit fails here.
    QVERIFY2(program.waitForFinished(120000), "the program did not end");
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QVERIFY2(program.exitCode() == 0, qPrintable(out + err));
    // Any message naming QThread on standard error fails the test, even when the exit code is 0.
    QVERIFY2(!err.contains(QLatin1String("QThread")), qPrintable(err));
    QVERIFY2(out.contains(QLatin1String("threads-left: 0 (")), qPrintable(out));
    if (mode == QLatin1String("busy"))
        QVERIFY2(out.contains(QLatin1String("stand-ins-gone: yes")), qPrintable(out));
    // The first line of output is logged, so a passing run still shows the helper's report.
    qInfo("%s", qPrintable(out.split(QLatin1Char('\n')).first()));
}

QTEST_GUILESS_MAIN(tst_DownloadNzbManagerLifecycle)
#include "tst_DownloadNzbManagerLifecycle.moc"
