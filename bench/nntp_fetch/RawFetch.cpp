/*
 * Runs a timed fetch in which each connection gets its own thread and its own NntpConnection, and
 * all threads wait until every connection has tried to open, so the timed part leaves out logins.
 * The threads share an atomic article counter, and their CPU times and errors are gathered under a
 * mutex and totalled once every thread has ended. threadCpuSeconds reads the calling thread's own
 * CPU clock.
 */
#include "RawFetch.h"

#include "engine/NntpConnection.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <ctime>

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

RawFetchResult rawFetch(quint16 port, int connections, const QString &folder, qint64 articleBytes, qint64 totalBytes,
                        const std::function<QString(int)> &messageIdOf, bool tls)
{
    // Rounds up: 1,000,000,000 bytes at 750,000 per article gives 1334 articles, so bytes can end
    // slightly above totalBytes.
    const int articles = static_cast<int>((totalBytes + articleBytes - 1) / articleBytes);
    std::atomic<int> nextArticle{0};
    std::atomic<qint64> bytes{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    QList<double> cpu;
    QStringList errors;
    QMutex resultMutex;

    QElapsedTimer opening;
    opening.start();
    QList<QThread *> threads;
    for (int c = 0; c < connections; ++c) {
        threads.append(QThread::create([&, c]() {
            NntpConnection connection;
            connection.setHost(QStringLiteral("127.0.0.1"));
            connection.setPort(port);
            connection.setSsl(tls);
            const bool opened = connection.connectToServer();
            // Counted even when opening failed, so the main thread's wait still ends; that failure
            // is reported through error instead.
            ++ready;
            while (!go.load())
                QThread::usleep(100);
            const double cpuStart = threadCpuSeconds();
            const QString path = QStringLiteral("%1/%2.tmp").arg(folder).arg(c);
            QString error = opened ? QString() : connection.lastError();
            // The atomic post-increment hands each index to one thread only; a failed body stops
            // this thread while the others go on.
            for (int i = nextArticle++; opened && i < articles; i = nextArticle++) {
                if (!connection.downloadBody(messageIdOf(i), path, articleBytes)) {
                    error = connection.lastError();
                    break;
                }
                bytes += articleBytes;
            }
            const double used = threadCpuSeconds() - cpuStart;
            connection.disconnectFromServer();
            QMutexLocker locker(&resultMutex);
            cpu.append(used);
            if (!error.isEmpty())
                errors.append(error);
        }));
        threads.last()->start();
    }
    while (ready.load() < connections)
        QThread::usleep(100);
    // Covers thread creation and every connection attempt, logins included.
    const double openSeconds = opening.nsecsElapsed() / 1e9;

    QElapsedTimer clock;
    clock.start();
    go.store(true);
    for (QThread *thread : threads) {
        // Waited for before deletion, since destroying a QThread that still runs is not allowed.
        thread->wait();
        delete thread;
    }
    RawFetchResult result;
    result.seconds = clock.nsecsElapsed() / 1e9;
    result.openSeconds = openSeconds;
    result.bytes = bytes.load();
    for (double used : qAsConst(cpu))
        result.cpuSeconds += used;
    result.error = errors.join(QStringLiteral("; "));
    return result;
}
