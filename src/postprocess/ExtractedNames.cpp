#include "postprocess/ExtractedNames.h"

#include "platform/writeaside/WriteAside.h"
#include "postprocess/ThreadClean.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fts.h>

namespace {

// The first line of every run of the bundled unrar, and the line by which it names a file it put
// under a free name: "<name> exists: kept, the file is extracted as <free name>", both paths
// relative to the extraction folder.
const QLatin1String kBundledBanner("UNRAR for Tessaquill+:");
const QLatin1String kKeptBeside(" exists: kept, the file is extracted as ");

// Whether `freeName` is a free name made from `name` in the same folder.
bool isFreeNameOf(const QString& freeName, const QString& name)
{
    const QFileInfo free(freeName);
    const QFileInfo taken(name);
    return free.path() == taken.path() && !taken.fileName().isEmpty()
           && ThreadClean::nameBeforeNumber(free.fileName()) == taken.fileName();
}

} // namespace

// Read from the folders' own lists, without looking at each entry (a destination may hold very
// many files); the links below are not followed.
QSet<QString> ExtractedNames::entriesBelow(const QString& folder)
{
    QSet<QString> entries;
    if (folder.isEmpty()) // an empty path would list the current folder
        return entries;
    QByteArray root = QFile::encodeName(QDir::cleanPath(folder));
    char* roots[] = {root.data(), nullptr};
    FTS* tree = ::fts_open(roots, FTS_PHYSICAL | FTS_NOSTAT | FTS_NOCHDIR, nullptr);
    if (!tree)
        return entries;
    const int prefix = root.size() + (root.endsWith('/') ? 0 : 1);
    while (FTSENT* entry = ::fts_read(tree)) {
        if (entry->fts_level == 0 || entry->fts_info == FTS_DP)
            continue;
        if (std::strncmp(entry->fts_name, WriteAside::kFolderPrefix, std::strlen(WriteAside::kFolderPrefix)) == 0) {
            ::fts_set(tree, entry, FTS_SKIP);
            continue;
        }
        entries.insert(QFile::decodeName(QByteArray(entry->fts_path + prefix, int(entry->fts_pathlen) - prefix)));
    }
    ::fts_close(tree);
    return entries;
}

bool ExtractedNames::isBundledOutput(const QString& output)
{
    int start = 0;
    while (start < output.size() && output.at(start).isSpace())
        ++start;
    return output.midRef(start, kBundledBanner.size()) == kBundledBanner;
}

// A name may hold the very words of the line: each place they stand is tried, and only a free
// name of the name before it, standing as a file below the folder, is taken.
QStringList ExtractedNames::namedInOutput(const QString& folder, const QString& output)
{
    const QDir base(folder);
    QStringList kept;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        for (int at = line.indexOf(kKeptBeside); at >= 0; at = line.indexOf(kKeptBeside, at + 1)) {
            const QString name = line.left(at);
            const QString freeName = line.mid(at + kKeptBeside.size());
            const QString path = QDir::cleanPath(base.filePath(freeName));
            const bool inFolder = path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
            if (inFolder && isFreeNameOf(freeName, name) && QFileInfo(path).isFile() && !kept.contains(path)) {
                kept.append(path);
                break;
            }
        }
    }
    return kept;
}

QStringList ExtractedNames::appearedBeside(const QString& folder, const QSet<QString>& before)
{
    const QDir base(folder);
    QStringList kept;
    for (const QString& relative : entriesBelow(folder)) {
        if (before.contains(relative))
            continue;
        const QFileInfo entry(base.filePath(relative));
        const QString name = ThreadClean::nameBeforeNumber(entry.fileName());
        if (name.isEmpty() || entry.isDir())
            continue;
        if (before.contains(QDir::cleanPath(QFileInfo(relative).path() + QLatin1Char('/') + name)))
            kept.append(QDir::cleanPath(base.filePath(relative)));
    }
    kept.sort();
    return kept;
}
