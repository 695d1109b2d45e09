#ifndef WRITEASIDE_H
#define WRITEASIDE_H

#include <string>
#include <sys/types.h>
#include <vector>

#ifdef QT_CORE_LIB
#include <QFile>
#include <QString>
#include <QStringList>
#endif

// A file a job writes into a folder is written aside until it is whole, and only then takes its
// real name, in one rename: whenever the job is stopped (a crash, the machine off, a full disk),
// nothing unfinished stands under a real name, and the job done again replaces what it left.
// Decoding, the clean-up's moves, joins and the bundled unrar (a program of its own) all write
// aside this one way.
//
// A job (an NZB: its key is its download folder; a job of the manual repair window or an unrar
// run: the folder of its sources) writes aside in a hidden folder of its own in each folder it
// writes into: ".tq-aside-" and digits made from the key, with "-<n>" after them when that name is
// taken. The folder is the job's only when it holds the job's mark, an empty file (it takes no
// room) whose name is made from the key with a secret of the program's: the random key it keeps
// in its data folder (useKeyFile), or, while it has none, this computer's identity (its machine
// id) and this user's id. No posted file, no archive, nothing made elsewhere can carry it. A
// folder marked the computer's way is taken over by the program's key once it has one. So a posted or
// extracted file or folder of that very name is never taken for the job's folder: it is never
// written into and never removed, and the job takes the next name instead. A job that knows the
// names it is about to place in the folder (its posted files, an archive's entries) keeps its
// folder off them, moving it away when it stands there. An empty `folder` is none: nothing is
// made, found or removed there (it would be the current folder).
//
// Inside, a partial file is named after a digest of its path below the folder (never after the
// name itself: no posted name can meet the job's mark or another of its files, and no name is
// too long). Earlier versions wrote aside in ".tq-partial-<digits>" and ".tq-extracting-<digits>"
// folders without a mark; their names are kept here so that what they left can be found.
class WriteAside
{
public:
    enum class Published {
        Done,         // the file has its real name
        AlreadyThere, // a file of the same content stood at the real name: the partial file went
        NameTaken,    // something else stands at the real name: the partial file stays
        Failed        // errno tells why
    };

    // The job's hidden folder in `folder`, made when there is none; empty with errno set when it
    // cannot be made. It never takes a name of `avoid` (compared without regard to case, for the
    // file systems that ignore it), and is moved off such a name when it stands there: only the
    // job that writes there alone may give names to avoid.
    static std::string make(const std::string &folder, const std::string &jobKey,
                            const std::vector<std::string> &avoid = {});
    // The job's hidden folder in `folder` when there is one (the first found); empty otherwise.
    static std::string find(const std::string &folder, const std::string &jobKey);
    // Where the file at `relativePath` below the folder that holds `asideFolder` is written.
    static std::string partialIn(const std::string &asideFolder, const std::string &relativePath);
    // The same in the job's folder, made when there is none; empty with errno set when it cannot
    // be made.
    static std::string partialFor(const std::string &folder, const std::string &jobKey,
                                  const std::string &relativePath, const std::vector<std::string> &avoid = {});
    // Whether a stopped step of the job left a partial file for `relativePath` in `folder`.
    static bool hasLeftover(const std::string &folder, const std::string &jobKey, const std::string &relativePath);
    // Removes what a stopped step of the job left for `relativePath` in `folder` (never a folder).
    static void removeLeftover(const std::string &folder, const std::string &jobKey, const std::string &relativePath);
    // Removes the job's folders in `folder` that hold nothing but the mark.
    static void removeIfEmpty(const std::string &folder, const std::string &jobKey);
    // Removes every folder of the job in `folder` with what its stopped steps left in it (also
    // one being made when the job was stopped); a folder without the mark is never touched, but an
    // empty one at a name the job gives only while it makes or removes a folder, whose maker is
    // gone.
    static void removeAll(const std::string &folder, const std::string &jobKey);
    // Whether `name` is the mark a folder of the job holds: a file that must never leave it, or
    // the folder is no longer the job's (and is never removed).
    static bool isMark(const std::string &name, const std::string &jobKey);

    // Gives the file at `partial` the name `target`, never over anything else. A file that
    // stands at `target` with the same content is the one this job wrote before it was stopped
    // (after its rename, before it could note it): it is kept, and the partial file removed.
    static Published publish(const std::string &partial, const std::string &target);

    // Earlier versions marked a file the job wrote for `owner` (one of the things it writes: a
    // posted file of an NZB) in its extended attributes, with a mark made from the job's key, the
    // owner and the program's secret. The program now keeps a ledger of its files instead (a mark
    // travels with every copy of a file); the marks of a job an earlier version began are still
    // read, once, to take its files over. False where the file system keeps no extended attributes.
    static bool markWritten(const std::string &path, const std::string &jobKey, const std::string &owner);
    // Whether the plain file at `path` (a link is never followed) carries that mark.
    static bool isMarkedWritten(const std::string &path, const std::string &jobKey, const std::string &owner);
    // Whether it carries the mark of the job, for any owner.
    static bool isMarkedWrittenByJob(const std::string &path, const std::string &jobKey);

    // Puts the bytes of the file at `path` on the disk, before it takes a name that a power cut must
    // not find without them: 0, or the errno of the failure (a write error some file systems
    // report only then among them).
    static int syncFile(const std::string &path);
    // Puts the names given in `folder` on the disk.
    static void syncFolder(const std::string &folder);

    // Renames without ever replacing what stands at `to`: 0, or the errno (EEXIST when taken).
    static int renameNoReplace(const char *from, const char *to);
    // Whether two paths name plain files of the same size and bytes.
    static bool sameContent(const std::string &first, const std::string &second);
    // Reads up to `size` bytes (fewer only at the end of the file); -1 on an error.
    static ssize_t readFully(int fd, char *buffer, size_t size);

    // Makes the marks with the key kept in the file at `path`, made (random, readable by the user
    // alone, synced with its folder) when there is none or the file there holds no key; the
    // programs this process starts later (the bundled unrar) are told where it is, through the
    // variable kKeyFileVariable of their environment. To be called before any thread writes
    // aside. False when the key can be neither read nor made: the marks are then made with the
    // computer's identity, as when no key file was named. Something at `path` that cannot be read
    // (a file the user may not read, a folder, a read error) is never replaced: `readError` then
    // holds the errno of the read (0 otherwise), and the folders marked with the key are the
    // job's again once a later call can read it.
    static bool useKeyFile(const std::string &path, int *readError = nullptr);
    static constexpr const char *kKeyFileVariable = "TQ_WRITE_ASIDE_KEY_FILE";
    // The job a program this process starts (the bundled unrar) writes aside for, named in that
    // program's environment; without it, the job of the folder of its sources. Its command line
    // stays the one every extractor of its kind takes.
    static constexpr const char *kJobVariable = "TQ_WRITE_ASIDE_JOB";

    // The beginning of every name a job's folder takes.
    static constexpr const char *kFolderPrefix = ".tq-aside-";
    // The name the job's folder takes first, and the name of an earlier version's folder of
    // partial files for the same key, and of its unrar's folder for the archive at `archivePath`.
    static std::string folderName(const std::string &jobKey);
    static std::string earlierPartialFolderName(const std::string &jobKey);
    static std::string earlierExtractingFolderName(const std::string &archivePath);
    // Removes an earlier version's folder at `path`: only a folder (no link) that holds nothing
    // but plain files. False when something stays.
    static bool removeEarlierFolder(const std::string &path);

#ifdef QT_CORE_LIB
    static std::string path(const QString &path) { return QFile::encodeName(path).toStdString(); }
    static QString path(const std::string &path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
    static std::vector<std::string> paths(const QStringList &names)
    {
        std::vector<std::string> converted;
        converted.reserve(size_t(names.size()));
        for (const QString &name : names)
            converted.push_back(path(name));
        return converted;
    }
    static QString make(const QString &folder, const QString &jobKey, const QStringList &avoid = {})
    {
        return path(make(path(folder), path(jobKey), paths(avoid)));
    }
    static QString find(const QString &folder, const QString &jobKey) { return path(find(path(folder), path(jobKey))); }
    static bool useKeyFile(const QString &keyFile, int *readError = nullptr)
    {
        return useKeyFile(path(keyFile), readError);
    }
    static QString partialIn(const QString &asideFolder, const QString &relativePath)
    {
        return path(partialIn(path(asideFolder), path(relativePath)));
    }
    static QString partialFor(const QString &folder, const QString &jobKey, const QString &relativePath,
                              const QStringList &avoid = {})
    {
        return path(partialFor(path(folder), path(jobKey), path(relativePath), paths(avoid)));
    }
    static bool hasLeftover(const QString &folder, const QString &jobKey, const QString &relativePath)
    {
        return hasLeftover(path(folder), path(jobKey), path(relativePath));
    }
    static void removeLeftover(const QString &folder, const QString &jobKey, const QString &relativePath)
    {
        removeLeftover(path(folder), path(jobKey), path(relativePath));
    }
    static void removeIfEmpty(const QString &folder, const QString &jobKey) { removeIfEmpty(path(folder), path(jobKey)); }
    static void removeAll(const QString &folder, const QString &jobKey) { removeAll(path(folder), path(jobKey)); }
    static bool isMark(const QString &name, const QString &jobKey) { return isMark(path(name), path(jobKey)); }
    static Published publish(const QString &partial, const QString &target) { return publish(path(partial), path(target)); }
    static bool markWritten(const QString &file, const QString &jobKey, const QString &owner)
    {
        return markWritten(path(file), path(jobKey), owner.toStdString());
    }
    static bool isMarkedWritten(const QString &file, const QString &jobKey, const QString &owner)
    {
        return isMarkedWritten(path(file), path(jobKey), owner.toStdString());
    }
    static bool isMarkedWrittenByJob(const QString &file, const QString &jobKey)
    {
        return isMarkedWrittenByJob(path(file), path(jobKey));
    }
    static bool sameContent(const QString &first, const QString &second) { return sameContent(path(first), path(second)); }
    static int syncFile(const QString &file) { return syncFile(path(file)); }
    static void syncFolder(const QString &folder) { syncFolder(path(folder)); }
#endif

private:
    WriteAside() = delete;
};

#endif // WRITEASIDE_H
