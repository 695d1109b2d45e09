#ifndef PROGRAMSTART_H
#define PROGRAMSTART_H

#include <QString>
#include <QStringList>

class QDir;
class QTextStream;
class SingleInstance;

// What main does before the main window exists: the application's identity, and the hand-over
// of a later start's arguments to the program that already runs.
class ProgramStart
{
public:
    // Organisation domain and name, application name and version (the settings store keeps the
    // window layout and the version check under these), and the desktop entry's name.
    static void setIdentity();

    // What became of a later start's arguments.
    struct HandOver
    {
        // The exit code of this start, when it ends here: 0 when every argument was taken, 1
        // when one was not (the reason written to the errors).
        int exitCode = 0;
        // The running program ended or is ending without taking every argument: this start has
        // taken its place (the identity is now its own) and runs with the arguments not taken.
        bool bRunItself = false;
        QStringList listNotTaken;
    };

    // How long a later start waits beside another program before it gives up.
    struct Waits
    {
        // For each answer of a start that took the place of the program that ended.
        int successorAnswerMs;
        // For a program that is ending to let its identity go.
        int endingProgramMs;
    };

    // Sends every argument to the running program, one message each, a relative path made
    // absolute from `currentFolder` (the running program has a folder of its own), until one is
    // not taken. An argument refused by a program that is ending is not lost: this start waits
    // for that program to end and takes its place; so it does when the program ended before it
    // answered. Without arguments nothing is sent: this start ends, unless the program was ending
    // when the start looked (SingleInstance::isHolderEnding()), which it then waits for and
    // replaces as well; beside a program that does not tell whether it is ending (neither mark) it
    // says so and ends with 1. When another start takes the place first, this one goes on beside
    // it as beside any running program: it hands it what is left, or ends. Every wait is bounded
    // (`waits`, kHandOverTimeoutMs): past its bound the start ends with 1, the reason and each
    // argument it did not hand over written to `errors`.
    static HandOver handOver(SingleInstance &instance, const QStringList &listArguments, const QDir &currentFolder,
                             QTextStream &errors);
    static HandOver handOver(SingleInstance &instance, const QStringList &listArguments, const QDir &currentFolder,
                             QTextStream &errors, const Waits &waits);

    static QString absoluteArgument(const QString &strArgument, const QDir &currentFolder);

    // How long the running program has to take one message.
    static constexpr int kHandOverTimeoutMs = 5000;
    // How long a program that did not answer is given to let its identity go, when it was ending.
    static constexpr int kEndingProgramWaitMs = 2000;
    // How long a start that took the place of an ending program has to take one message: it
    // answers once its window is built, which a busy machine and a large saved queue make slow.
    static constexpr int kSuccessorAnswerMs = 60000;
    // How long a program that is ending is waited for: its exit waits for the files it is still
    // moving to their destination.
    static constexpr int kEndingProgramEndMs = 10 * 60 * 1000;

private:
    ProgramStart() = delete;
};

#endif // PROGRAMSTART_H
