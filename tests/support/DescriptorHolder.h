#ifndef DESCRIPTORHOLDER_H
#define DESCRIPTORHOLDER_H

#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>
#include <sys/types.h>

// A process that keeps every descriptor of a program after the program was killed, as a child of
// it forked to run par2, unrar or the power tool does until it runs its program (for good, when
// it never gets there). Its library (DescriptorHolder.cpp, built as tq_descriptorholder; a test
// that uses it defines TQ_DESCRIPTORHOLDER_LIBRARY as its path) is loaded into the next program
// started with addTo()'s variables: once that program listens on its single-instance socket, it
// forks the holder. The holder is killed when this object goes.
class DescriptorHolder
{
public:
    // `pidFile`: where the holder writes its process id, in a folder of the test's.
    explicit DescriptorHolder(const QString &pidFile)
        : strPidFile(pidFile)
    {
    }
    ~DescriptorHolder()
    {
        if (const qint64 pid = processId())
            ::kill(pid_t(pid), SIGKILL);
    }
    DescriptorHolder(const DescriptorHolder &) = delete;
    DescriptorHolder &operator=(const DescriptorHolder &) = delete;

    // The variables to add to (or replace in) `environment` for the program that forks the holder.
    QMap<QString, QString> variablesOver(const QProcessEnvironment &environment) const
    {
        const auto appended = [&environment](const QString &name, const QString &value, QChar separator) {
            const QString before = environment.value(name);
            return before.isEmpty() ? value : before + separator + value;
        };
        return {{QStringLiteral("LD_PRELOAD"),
                 appended(QStringLiteral("LD_PRELOAD"), QStringLiteral(TQ_DESCRIPTORHOLDER_LIBRARY), QLatin1Char(':'))},
                {QStringLiteral("TQ_DESCRIPTOR_HOLDER_PID"), strPidFile},
                // A sanitizer build wants its runtime first among the loaded libraries.
                {QStringLiteral("ASAN_OPTIONS"), appended(QStringLiteral("ASAN_OPTIONS"),
                                                          QStringLiteral("verify_asan_link_order=0"), QLatin1Char(':'))}};
    }
    void addTo(QProcessEnvironment &environment) const
    {
        const QMap<QString, QString> variables = variablesOver(environment);
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            environment.insert(it.key(), it.value());
    }

    // The holder's process id once it has written it, else 0.
    qint64 processId() const
    {
        QFile file(strPidFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }
    // Whether the holder is there: forked, and not ended.
    bool isHolding() const
    {
        const qint64 pid = processId();
        return pid > 0 && ::kill(pid_t(pid), 0) == 0;
    }

    // The holder keeps a single-instance identity whose program is gone: the lock looks held, and
    // the socket takes a connection (which nobody answers).
    bool holdsIdentity(const QString &lockPath, const QString &socketPath) const
    {
        QLockFile lock(lockPath);
        if (!isHolding() || lock.tryLock(0))
            return false;
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        return socket.waitForConnected(10000);
    }

private:
    QString strPidFile;
};

#endif // DESCRIPTORHOLDER_H
