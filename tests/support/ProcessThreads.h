#ifndef PROCESSTHREADS_H
#define PROCESSTHREADS_H

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

// The threads of this process, from /proc/self/task. A snapshot is taken by id, not counted: a
// thread just joined may still be listed for a moment, and must not hide a new one later.
class ProcessThreads
{
public:
    ProcessThreads()
    {
        const QStringList now = currentIds();
        ids = QSet<QString>(now.cbegin(), now.cend());
    }

    // The names of the threads there now that were not there at the snapshot.
    QStringList namesOfNewOnes() const
    {
        QStringList names;
        for (const QString &id : currentIds()) {
            if (!ids.contains(id))
                names << nameOf(id);
        }
        return names;
    }

private:
    static QStringList currentIds()
    {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    static QString nameOf(const QString &id)
    {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(id));
        if (!comm.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    }

    QSet<QString> ids;
};

#endif // PROCESSTHREADS_H
