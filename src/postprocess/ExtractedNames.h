#ifndef EXTRACTEDNAMES_H
#define EXTRACTEDNAMES_H

#include <QSet>
#include <QString>
#include <QStringList>

// Which files a run of the extractor put under a free name, "name (n).ext", because a different
// file had their own name in the extraction folder (the extractor is told to keep such files and
// extract beside them). The bundled unrar names each such file in its output, also one that a run
// cut off after the file had put there before (it then adds no copy). Another extractor is not
// known to say it: the files that appeared during its run under such a name, beside an entry that
// the folder held before under the name without the number, are taken for them.
class ExtractedNames
{
public:
    // Whether `output` is the bundled unrar's.
    static bool isBundledOutput(const QString& output);
    // The paths of the files the bundled unrar's run that printed `output` placed under a free
    // name in `folder`.
    static QStringList namedInOutput(const QString& folder, const QString& output);

    // What the extraction folder holds before a run: every entry below it (the program's hidden
    // folders apart), as a path relative to it.
    static QSet<QString> entriesBelow(const QString& folder);
    // The paths of the files that appeared in `folder`, which held `before`, under a free name of
    // an entry it held.
    static QStringList appearedBeside(const QString& folder, const QSet<QString>& before);

private:
    ExtractedNames() = delete;
};

#endif // EXTRACTEDNAMES_H
