#ifndef WRITEASIDENOTES_H
#define WRITEASIDENOTES_H

#include <QString>

// Notes, in the program's data folder, about what the program writes aside (WriteAside) in the
// user's folders, where no NZB tells of it. A job of the manual repair window is never done again
// once the program has ended: while it runs, a note names the folder it writes aside in and its
// key, so that a start after a run that ended before the job did (a crash, the machine off)
// removes what the job left there. A note that what earlier versions of the program wrote aside
// for the saved NZBs has been looked for, once. And the key that makes the program's hidden
// folders its own.
class WriteAsideNotes
{
public:
    // Notes that the job `jobKey` writes aside in `folder`: the note's path, empty when it could
    // not be written (the job runs all the same).
    static QString noteJob(const QString &folder, const QString &jobKey);
    // The job of the note has ended: what it left written aside goes, then the note.
    static void jobEnded(const QString &notePath);
    // At start, before any job runs: ends the jobs of the notes an earlier run left (unless the key
    // cannot be read: the notes then stay for a later start).
    static void endJobsOfEarlierRuns();

    static bool earlierVersionsCleared();
    static void noteEarlierVersionsCleared();

    // At start, before anything is written aside: the marks of the program's hidden folders are
    // made with the key kept in the data folder (made there once), so that the program knows its
    // folders for as long as it knows its queue, whatever becomes of the computer's identity. The
    // programs it runs (unrar) are told where the key is. False when the key can be neither read
    // nor made: the marks are made with the computer's identity for this run. A key that is there
    // but cannot be read is kept as it is, for a later start: `whyUnreadable` then says why
    // (empty otherwise), and isProgramKeyUnreadable() holds for this run.
    static bool useProgramKey(QString *whyUnreadable = nullptr);
    static QString keyFile();
    // The key is there but could not be read: the hidden folders marked with it are not known as
    // the program's in this run. What is to be removed of them waits for a start that reads it.
    static bool isProgramKeyUnreadable();
    // Removes what the job `jobKey` left written aside in `folder` (WriteAside::removeAll); while
    // the key cannot be read, notes the job instead, and a later start that reads it removes it.
    static void removeWrittenAside(const QString &folder, const QString &jobKey);

private:
    WriteAsideNotes() = delete;
    static QString folder();
};

#endif // WRITEASIDENOTES_H
