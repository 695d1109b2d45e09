// What the clock-moved runs of the tests (tq_add_clock_variants, under libfaketime) must leave
// as it is: every bounded wait lasts its time, whichever clock it is counted on. A wait that
// returns at once lets a program's end go on beside threads it meant to wait for (Qt's network
// threads, the download manager's workers), which crashed a test after its last function.
#include "TestThread.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace {

constexpr int kWaitMs = 200;

using Wait = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Wait)

class tst_ClockVariants : public QObject
{
    Q_OBJECT

private slots:
    void boundedWaitsLastTheirTime_data();
    void boundedWaitsLastTheirTime();
    void boundedWaitForAThreadLastsUntilItEnds();
};

// Nothing wakes these waits: each ends at its bound, not before.
void tst_ClockVariants::boundedWaitsLastTheirTime_data()
{
    QTest::addColumn<Wait>("wait");
    QTest::newRow("QWaitCondition") << Wait([] {
        QMutex mutex;
        QWaitCondition condition;
        QMutexLocker locker(&mutex);
        condition.wait(&mutex, QDeadlineTimer(kWaitMs));
    });
    QTest::newRow("QSemaphore") << Wait([] { QSemaphore().tryAcquire(1, kWaitMs); });
    QTest::newRow("QThread::wait") << Wait([] {
        QSemaphore release;
        TestThread thread([&release] { release.acquire(); });
        thread.start();
        thread.wait(QDeadlineTimer(kWaitMs));
        release.release();
        thread.wait();
    });
    QTest::newRow("condition_variable, steady clock") << Wait([] {
        std::mutex mutex;
        std::condition_variable condition;
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs));
    });
    QTest::newRow("condition_variable, wall clock") << Wait([] {
        std::mutex mutex;
        std::condition_variable condition;
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait_until(lock, std::chrono::system_clock::now() + std::chrono::milliseconds(kWaitMs));
    });
}

void tst_ClockVariants::boundedWaitsLastTheirTime()
{
    QFETCH(Wait, wait);
    QElapsedTimer elapsed;
    elapsed.start();
    wait();
    QVERIFY2(elapsed.elapsed() >= kWaitMs,
             qPrintable(QStringLiteral("a wait of %1 ms returned after %2 ms").arg(kWaitMs).arg(elapsed.elapsed())));
}

// A program's end waits so for its threads, with a bound far beyond their time.
void tst_ClockVariants::boundedWaitForAThreadLastsUntilItEnds()
{
    TestThread thread([] { QThread::msleep(kWaitMs); });
    thread.start();
    const bool ended = thread.wait(QDeadlineTimer(60000));
    thread.end();
    QVERIFY2(ended, "the wait gave up before the thread ended");
}

QTEST_GUILESS_MAIN(tst_ClockVariants)
#include "tst_ClockVariants.moc"
