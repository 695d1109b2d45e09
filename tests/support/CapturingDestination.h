#ifndef CAPTURINGDESTINATION_H
#define CAPTURINGDESTINATION_H

#include "QsLog/Destination.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// The lines the program logs, kept for the test: attached to the logger, written by whichever
// thread logs (the queue record writer's too), read by the test.
class CapturingDestination : public QsLogging::Destination
{
public:
    void write(const QString &message) override
    {
        QMutexLocker locker(&mutex);
        captured.append(message);
    }
    QStringList lines() const
    {
        QMutexLocker locker(&mutex);
        return captured;
    }
    void clear()
    {
        QMutexLocker locker(&mutex);
        captured.clear();
    }

private:
    mutable QMutex mutex;
    QStringList captured;
};

#endif // CAPTURINGDESTINATION_H
