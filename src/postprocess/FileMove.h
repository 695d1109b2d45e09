#ifndef FILEMOVE_H
#define FILEMOVE_H

#include <QString>
#include <QStringList>

// Moves one file to a new path without ever losing it: within one file system it is a rename;
// across file systems (a destination on another disk, a network mount) the file is copied aside
// (WriteAside) in the hidden folder of the job that moves it, and takes the new path, then the
// source is removed, only once the copy is known whole: every write, the sync to the disk and the
// close succeeded and the copy has the source's size. A copy that fails is removed again, so the
// file is whole in one place whatever happens, and never cut under its name. Nothing that stands
// at the new path is ever replaced, and two jobs that move files of one name into one folder at
// once never meet: each copies into its own hidden folder and renames only its own copy. That
// folder stays for the job's next moves: the job removes it when it is done (WriteAside::removeAll).
class FileMove
{
public:
    enum class Result {
        Moved,
        NameTaken, // something stands at the new path: nothing was done
        Failed     // nothing was done; the reason says why
    };

    // `jobKey` names the job (for an NZB: its download folder), the same after a restart: a copy
    // it left, stopped midway, is replaced. `placed`: the names the job places in the target's
    // folder, which its hidden folder there keeps off.
    static Result move(const QString& source, const QString& target, const QString& jobKey,
                       QString* reason = nullptr, const QStringList& placed = {});

private:
    FileMove() = delete;
    static Result copyAcross(const QString& source, const QString& target, const QString& jobKey,
                             QString* reason, const QStringList& placed);
    static Result copyIntoPartial(const QByteArray& source, const QByteArray& partial, const QByteArray& target,
                                  QString* reason);
};

#endif // FILEMOVE_H
