#ifndef PARTIALFILE_H
#define PARTIALFILE_H

#include <QString>

// A file a step writes is written under a name of its own until it is whole, and only then
// takes its real name, in one rename: whenever the step is stopped (a crash, the machine off),
// nothing unfinished stands under a real name.
//
// The partial files of one job (the steps of one NZB: its key is its download folder) lie in a
// hidden folder of that job's beside the real names, under their real names. No posted or
// extracted file is ever taken for one (a posted name holds no '/', so no posted file lands in
// the folder), two jobs that write one name into one folder write two files, and the folder's
// name is made from the key alone: the job done again after a restart writes to the same partial
// file and replaces what it left there, and nothing else ever writes or removes anything there.
class PartialFile
{
public:
    enum class Result {
        Published,    // the file has its real name
        AlreadyThere, // a file of the same content stood at the real name: the partial file went
        NameTaken,    // another file stands at the real name: the partial file stays
        Failed
    };

    // The job's hidden folder in `folder`.
    static QString folderFor(const QString &folder, const QString &jobKey);
    // The partial path of the file at `path`, for the job.
    static QString pathFor(const QString &path, const QString &jobKey);
    // Makes the job's folder that holds `partialPath`; false (errno set) when it cannot be made,
    // or something else than a folder (a link, a file) stands at its name.
    static bool makeFolderFor(const QString &partialPath);
    // Removes what a stopped step of the job left at the partial path of `path` (a plain file only).
    static void removeLeftover(const QString &path, const QString &jobKey);
    // Removes the job's folder in `folder` when nothing is left in it.
    static void removeFolderIfEmpty(const QString &folder, const QString &jobKey);
    // Removes the job's folder in `folder` with what stopped steps of the job left in it.
    static void removeFolder(const QString &folder, const QString &jobKey);

    // Gives the file at `partial` the name `target`, never over another file. A file that stands
    // at `target` with the same content is the one this step wrote before it was stopped (after
    // its rename, before it could note it): it is kept, and the partial file removed.
    static Result publish(const QString &partial, const QString &target, QString *reason = nullptr);

    // Renames without ever replacing what stands at `to`: 0, or the errno (EEXIST when taken).
    static int renameNoReplace(const QByteArray &from, const QByteArray &to);
    // Whether two paths name plain files of the same size and bytes.
    static bool sameContent(const QString &first, const QString &second);

private:
    PartialFile() = delete;
};

#endif // PARTIALFILE_H
