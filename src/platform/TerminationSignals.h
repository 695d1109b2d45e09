#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>
#include <QString>

class QSocketNotifier;

// Turns the signals that ask a program to end (SIGTERM from the session or the system, SIGHUP
// when its terminal goes away, SIGINT from Ctrl+C) into a Qt signal delivered by the event loop,
// so that the program can end in order instead of being cut off. The handler only makes the file
// `arrivalMark` (when given), so that other processes see at once that this one is ending, however
// long its event loop takes to come to the request, and writes the signal's number into a pipe;
// the rest runs in the thread of this object. The mark is made by renaming the file
// `preparedMark` when given (nothing new is made, so it is made also in a folder out of room),
// else, or when that file is not there, by creating it. One object at a time; the default
// handling comes back when it is destroyed.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(const QString &arrivalMark = QString(), const QString &preparedMark = QString(),
                                QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (another object holds them, or no pipe).
    bool isInstalled() const { return notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private slots:
    void readSignals();

private:
    QSocketNotifier *notifier = nullptr;
};

#endif // TERMINATIONSIGNALS_H
