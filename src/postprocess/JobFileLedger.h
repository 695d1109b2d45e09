#ifndef JOBFILELEDGER_H
#define JOBFILELEDGER_H

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QString>
#include <QtGlobal>

// The files a job (an NZB: its key is its download folder) wrote into its folder, each known by
// what it is, not by its name: its inode, size, modification time and, where the file system keeps
// one, what no copy can carry (the moment the file was made, else its inode's generation), noted
// in a hidden folder of the job's (WriteAside) before the file takes its name there, and on the
// disk before it does. So a later run of the job, after any stop, knows its own file under
// whatever name it stands (par2 renames a file it repairs), and a file of the user's put at a name
// the job wrote or emptied is never taken for the job's, nor is a copy of the job's file (cp,
// rsync, a backup): it is another file. Where a file system keeps neither a birth nor a
// generation (NFS), a copy that kept the modification time and took the inode the job's file
// freed is taken for it. Where a file system's inode numbers do not stay with a file (FAT, exFAT,
// FUSE and network file systems give numbers of their own at each mount), its size, modification
// time and a digest of its first and last bytes tell the file: a copy that kept the time (cp -a)
// is taken for the job's there; of two files alike so, each is known by the name it was noted at.
//
// Each note says the name the file takes in the folder, the name the job gives it (they differ
// where something else held that name), which of the job's things wrote it (a posted file) and how
// many of its articles it lacked, so that of two copies of one posted file the one with more of
// it stays. The ledger is appended to, never rewritten; the last note of a file tells it. A note
// is whole or none: one cut short (a stop, a full disk) is no note, and those after it count. The
// ledger lies on the user's disk: a note whose names would lead out of the folder is none. Every
// call may come from any thread; one job's calls never wait for another job's disk.
class JobFileLedger
{
public:
    struct Entry
    {
        QString name;  // in the folder
        QString given; // the name the job gives it
        QString owner; // what wrote it; empty: unknown (a file an earlier version wrote)
        int gaps = 0;  // articles it lacked when written
        quint64 inode = 0; // where inode numbers are not kept: the digest of its first and last bytes
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 born = 0; // its birth time or its inode's generation (told apart); 0: not known
    };

    JobFileLedger(const QString &folder, const QString &jobKey);

    // Whether the job has a ledger in its folder (a job an earlier version began has none).
    bool exists() const;
    // Notes that the file at `path` (written aside, or a link in a view) takes the name `name` in
    // the folder, before it does; the note is on the disk when this returns. False, with errno,
    // when the note cannot be written (or a name is no plain name in a folder): the file must not
    // take the name then.
    bool note(const QString &path, const QString &name, const QString &given, const QString &owner, int gaps = 0);
    // Notes the file that stands at `name` in the folder now (one a step wrote in place).
    bool noteInPlace(const QString &name, const QString &given, const QString &owner = QString());

    // The note of the file that stands at `path` (in the folder; a link in a view is the same file),
    // found by what it is, whatever name it was noted under. False when it is none of the job's.
    bool find(const QString &path, Entry &found) const;
    // Whether the file at `path` is the job's; with `owner`, one that owner wrote (or of an unknown
    // owner).
    bool isOwn(const QString &path, const QString &owner = QString()) const;
    // Whether the file at `path`, noted by `entry`, is one `owner` wrote (see isOwn).
    bool isWrittenBy(const Entry &entry, const QString &path, const QString &owner) const;
    // An entry of the job's folder, as one look at it saw it.
    struct Seen
    {
        QString name;
        bool isFolder = false;    // not through a link
        bool isPlainFile = false; // not through a link
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 born = 0; // its birth time where the look gave it (see Entry)
    };
    // Every entry of `folder` (hidden ones too), each looked at once.
    static QList<Seen> entriesOf(const QString &folder);
    // Whether each of `entries` (of the job's folder) is one of the job's files, the ledger read
    // once for all of them. The files are read (where inode numbers are not kept) before the
    // ledger is, while no other call waits.
    QVector<bool> ownAmong(const QList<Seen> &entries) const;

    // An earlier version's job, which kept no ledger: its files, as it knew them by name (`written`,
    // by name in the folder with the name the job gives each) and by the mark of its extended
    // attributes, are noted as they are now. Nothing when the ledger exists or `written` is empty.
    void adoptEarlierVersionFiles(const QMap<QString, QString> &written);
    // The files of a job whose record a version that kept no ledger wrote last, as it knew them by
    // name (`written`): a job it began, which has no ledger, takes them all with their marks
    // (adoptEarlierVersionFiles); a job this version began and that version went on with (a
    // downgrade) takes those at names its ledger never noted, as they are now. A file at a name the
    // ledger noted is the file it noted there, or none of the job's.
    void takeOverEarlierVersionFiles(const QMap<QString, QString> &written);

    // A repair stopped midway in the folder itself (no view) leaves the file it was writing at the
    // name of one of the job's, which it had set aside as "name.1" (or the next number): that file
    // is noted as the job's, in the place of the one set aside, for the repair done again.
    void adoptRepairsStoppedMidway(const QMap<QString, QString> &written);

    // Removes the job's ledger from `folder`.
    static void removeFrom(const QString &folder, const QString &jobKey);
    // Whether the inode numbers of the file system of `folder` stay with their files.
    static bool keepsInodes(const QString &folder);

    // What the file system of a folder keeps of a file's birth, which no copy carries.
    enum class Birth { None, Time, Generation };
    static Birth birthKept(const QString &folder);

private:
    // The ledger file's path, looked for once found; empty while there is none.
    QString ledgerFile() const;
    bool inodesKept() const;
    Birth birth() const;
    bool entryOf(const QString &path, const QString &name, const QString &given, const QString &owner, int gaps,
                 Entry &entry) const;
    bool append(const QVector<Entry> &entries);

    QString m_folder;
    QString m_jobKey;
    mutable QString m_path;
    mutable int m_keepsInodes = -1;
    mutable int m_birth = -1;
};

#endif // JOBFILELEDGER_H
