#ifndef DECODEDFILENAMES_H
#define DECODEDFILENAMES_H

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

class NzbFile;
class NzbFiles;

// Which posted file writes which file of a download folder, so that two posted files that end
// with the same name (obfuscated posts with equal subjects, an entry listed twice) never write
// into one file, and a raw copy of an undecodable article never lands on an assembled file.
// Shared by the decoder threads; every call takes the object's own mutex.
class DecodedFileNames
{
public:
    // What a name is claimed for: a decoded output, or the raw copy of one article that held
    // nothing to decode. A posted file keeps the two apart, so neither ever writes over the other.
    enum class Use { Output, RawCopy };

    // The name under which `file` writes `wanted` in `folder` (for a raw copy, that of article
    // `article`), and claims it: the name it took for the same before, else `wanted` itself when
    // no posted file claimed it in this run (cut short, extension kept, when it is too long for
    // the folder's file system), else the first free of "wanted (2)", "wanted (3)"... (a raw
    // copy: "wanted (segment <article>)", then with " (2)"...). The number goes after the whole
    // name, so that a second copy never looks like a volume of an archive or split set. Empty
    // when no name is free. The file is written aside under the name (WriteAside) and
    // takes the name once whole; a new claim removes what a decoding stopped before left there.
    // A file that stands at the name is never written into: see rename().
    QString claim(const QString &folder, const QString &wanted, const NzbFile *file, Use use, int article = 0);

    // The claim of `file` that took `taken` in `folder` moves to the next name of its series that
    // no posted file claimed, for a whole file that could not take `taken` (another file stands
    // there: written before a restart, or put there by someone else). A file may stand at that
    // name too: the caller compares its bytes as at the first. Empty when no name is free.
    QString rename(const QString &folder, const QString &taken, const NzbFile *file);

    // For the file of `file` claimed as `taken` in `folder`, which cannot take that name (another
    // file stands there): another name of the same series that no posted file claimed in this run,
    // where a file `isOwnCopy` tells is this posted file's stands (given that name before a stop,
    // while a file of the user's or another posted file held the one it claims now). The claim moves
    // there and `taken` is free for others. Empty when there is none.
    QString takeOwnCopy(const QString &folder, const QString &taken, const NzbFile *file,
                        const std::function<bool(const QString &path)> &isOwnCopy);

    // The paths `file` claimed so far, outputs and raw copies; with `folder`, those in that folder
    // alone (a folder the NZB was to be decoded into before it moved to another holds nothing of
    // what it writes now).
    QStringList claimedBy(const NzbFile *file, const QString &folder = QString());

    // The file at `path` was written whole for `file` and has its name.
    void noteWritten(const NzbFile *file, const QString &path);
    // The paths written whole for `file` in this run.
    QStringList writtenBy(const NzbFile *file);

    // The name a posted file of this subject asks for before its articles tell theirs: the text
    // between the first and the last double quote of the subject (all of it without quotes),
    // without the characters no file name takes. Its raw copies take it, and the articles of
    // nearly every post name their file so. Empty when it could name no file.
    static QString nameInSubject(const QString &subject);
    // The names the posted files of `nzb` ask for (nameInSubject), each once, in file order.
    static QStringList namesAskedFor(const NzbFiles &nzb);
    // Those of `names` (of files in a folder whose names have at most maxBytes bytes) that a
    // claim for one of `asked` gives: the asked name itself or one of its series, numbered or a
    // raw copy's, cut short as claim() cuts it.
    static QStringList namesClaimedFor(const QStringList &names, const QStringList &asked, int maxBytes);

    // The n-th name tried for `wanted` (n from 1).
    static QString candidate(const QString &wanted, Use use, int article, int n);
    // The same, cut to at most maxBytes bytes (the number kept whole).
    static QString fittedCandidate(const QString &wanted, Use use, int article, int n, int maxBytes);

private:
    struct Key
    {
        const NzbFile *file = nullptr;
        Use use = Use::Output;
        int article = 0;
        QString wantedPath;
        bool operator==(const Key &other) const
        {
            return file == other.file && use == other.use && article == other.article
                   && wantedPath == other.wantedPath;
        }
    };
    friend uint qHash(const Key &key, uint seed)
    {
        return qHash(key.wantedPath, seed) ^ qHash(key.file, seed) ^ qHash(key.article, seed);
    }

    bool isFree(const QString &path) const;
    bool findClaim(const QString &folder, const QString &taken, const NzbFile *file, Key &key) const;
    void take(const Key &key, const QString &folder, const QString &name);

    QMutex mutex;
    QHash<Key, QString> hashClaims;             // what each posted file took for a wanted name
    QHash<QString, const NzbFile *> hashOwners; // every claimed path and its posted file
    QMultiHash<const NzbFile *, QString> hashWritten;
};

#endif // DECODEDFILENAMES_H
