#ifndef JOINTARGET_H
#define JOINTARGET_H

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The file a join writes. It is written aside (WriteAside) in the hidden folder of the job that
// joins, never under the joined file's name, and takes that name only once whole and on the disk
// (publish): a join stopped midway (the program killed, the machine off) leaves nothing cut
// under a real name. The new file carries a mark in its extended attributes that names the set.
// It takes a name where nothing stands, or over an earlier join's output of the same set (a
// plain file of this user's that carries the mark and that no other name shares); symbolic
// links, hard links, folders, pipes, files of the user and the output of another set's join (an
// earlier download of the same names) are never replaced.
class JoinTarget
{
public:
    enum class Published { Done, NameTaken, Failed };

    JoinTarget() = default;
    JoinTarget(const JoinTarget&) = delete;
    JoinTarget& operator=(const JoinTarget&) = delete;
    ~JoinTarget();

    // Creates the file written aside for `path` by the job `jobKey` (what a stopped join of the
    // same job left there goes first) and opens it for writing; the file descriptor is in handle().
    // `setMark` names the set being joined. False when it cannot be made (errorText() says why).
    bool open(const QString& path, const QByteArray& setMark, const QString& jobKey);

    int handle() const { return m_fd; }
    QString errorText() const { return m_error; }

    // Gives the file descriptor to the caller, who closes it from then on.
    int release();

    // Gives the whole partial file the name `path` (see the class). NameTaken: something else
    // stands there, the partial file stays for another name; Failed: errorText() says why.
    Published publish(const QString& path);

    // Removes the partial file while its name still leads to the file this object created.
    void discard();

private:
    bool isEarlierJoinOfTheSet(const QByteArray& encodedPath) const;
    void removeFolderIfEmpty() const;

    QString m_partial;
    QString m_folder;
    QString m_jobKey;
    QByteArray m_setMark;
    QString m_error;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

#endif // JOINTARGET_H
