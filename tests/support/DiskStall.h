#ifndef DISKSTALL_H
#define DISKSTALL_H

#include <QFile>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// A disk served through FUSE that stops answering for a moment, as an external disk waking up or a
// stalled network share does: stop() halts its daemon, and the disk goes on as soon as the thread
// that made this object (the test's main thread, which stands for the window's) is back in its
// event loop; hold() halts it until the test lets it go. Should that thread itself wait on the
// halted disk instead, the disk goes on too and windowWaited() tells it: the window would have
// frozen for as long as the disk stalled.
class DiskStall
{
public:
    explicit DiskStall(pid_t daemon)
        : daemonPid(daemon)
        , windowThread(pid_t(::syscall(SYS_gettid)))
        , watcher([this] { watch(); })
    {
    }
    ~DiskStall()
    {
        quit = true;
        watcher.join();
        ::kill(daemonPid, SIGCONT);
    }
    DiskStall(const DiskStall &) = delete;
    DiskStall &operator=(const DiskStall &) = delete;

    // From the window's thread, anywhere in its work: the disk halts until that work has returned
    // to the event loop. Again in a later turn, it halts again.
    void stop()
    {
        std::lock_guard<std::mutex> lock(mutex);
        answered = false;
        ::kill(daemonPid, SIGSTOP);
        halted = true;
        QTimer::singleShot(0, [this] { answered = true; });
    }
    // From the test: the disk halts until release(), whatever the window's thread does meanwhile
    // but wait on it (it then goes on, and windowWaited() tells it).
    void hold()
    {
        std::lock_guard<std::mutex> lock(mutex);
        answered = false;
        ::kill(daemonPid, SIGSTOP);
        halted = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        answered = true;
        if (halted) {
            halted = false;
            ::kill(daemonPid, SIGCONT);
        }
    }
    bool windowWaited() const { return waited; }

private:
    // What the window's thread waits in within the kernel: a thread that waits for a FUSE daemon's
    // answer shows "request_wait_answer".
    bool windowWaitsOnTheDisk() const
    {
        QFile wchan(QStringLiteral("/proc/self/task/%1/wchan").arg(windowThread));
        return wchan.open(QIODevice::ReadOnly) && wchan.readAll().startsWith("request_wait_answer");
    }
    // A stop of the next turn never meets the end of the last one halfway: each goes on whole.
    void watch()
    {
        while (!quit) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                const bool backInTheLoop = answered;
                if (halted && (backInTheLoop || windowWaitsOnTheDisk())) {
                    if (!backInTheLoop)
                        waited = true;
                    halted = false;
                    ::kill(daemonPid, SIGCONT);
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    const pid_t daemonPid;
    const pid_t windowThread;
    std::mutex mutex;
    std::atomic<bool> quit{false};
    std::atomic<bool> halted{false};
    std::atomic<bool> answered{true};
    std::atomic<bool> waited{false};
    std::thread watcher;
};

#endif // DISKSTALL_H
