#include "engine/NzbFolderIndex.h"

#include "config/FolderCheck.h"
#include "model/NzbFiles.h"

#include <QDir>

namespace {

// The folder above a clean full path ("/" above "/a"); "/" has none (empty).
QString parentOf(const QString &cleanPath)
{
    if (cleanPath == QDir::rootPath())
        return QString();
    const int slash = cleanPath.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QDir::rootPath() : cleanPath.left(slash);
}

} // namespace

void NzbFolderIndex::take(const NzbFiles *nzb)
{
    drop(nzb);
    Entry entry;
    entry.downloadFolder = nzb->strDownloadFolder;
    entry.destination = nzb->getDestination();
    const QString download = FolderCheck::cleanFullPath(entry.downloadFolder);
    if (!download.isEmpty()) {
        entry.downloadForms[Written] = download;
        entry.downloadForms[Resolved] = resolvedOnce(download);
        for (int form = 0; form < FormCount; ++form)
            downloadFolders[form].insert(entry.downloadForms[form], nzb);
    }
    const QString destination = FolderCheck::cleanFullPath(entry.destination);
    if (!destination.isEmpty()) {
        entry.destinationForms[Written] = destination;
        entry.destinationForms[Resolved] = resolvedOnce(destination);
        for (int form = 0; form < FormCount; ++form)
            ++destinations[form][entry.destinationForms[form]];
    }
    entries.insert(nzb, entry);
}

void NzbFolderIndex::retake(const NzbFiles *nzb)
{
    if (entries.contains(nzb))
        take(nzb);
}

void NzbFolderIndex::clear()
{
    entries.clear();
    for (int form = 0; form < FormCount; ++form) {
        downloadFolders[form].clear();
        destinations[form].clear();
    }
}

void NzbFolderIndex::drop(const NzbFiles *nzb)
{
    const auto found = entries.constFind(nzb);
    if (found == entries.cend())
        return;
    const Entry &entry = found.value();
    for (int form = 0; form < FormCount; ++form) {
        if (!entry.downloadForms[form].isEmpty())
            downloadFolders[form].remove(entry.downloadForms[form], nzb);
        const QString &destination = entry.destinationForms[form];
        if (!destination.isEmpty() && --destinations[form][destination] <= 0)
            destinations[form].remove(destination);
    }
    entries.erase(found);
}

QString NzbFolderIndex::resolvedOnce(const QString &cleanPath)
{
    const auto found = resolvedPaths.constFind(cleanPath);
    if (found != resolvedPaths.cend())
        return found.value();
    const QString resolved = FolderCheck::resolved(cleanPath);
    resolvedPaths.insert(cleanPath, resolved);
    return resolved;
}

bool NzbFolderIndex::isCurrent(const NzbFiles *nzb) const
{
    const Entry &entry = entries.value(nzb);
    return nzb->strDownloadFolder == entry.downloadFolder && nzb->getDestination() == entry.destination;
}

QList<const NzbFiles *> NzbFolderIndex::downloadFoldersHolding(const QString &path)
{
    const QString clean = FolderCheck::cleanFullPath(path);
    if (clean.isEmpty() || entries.isEmpty())
        return {};
    const QString forms[FormCount] = {clean, FolderCheck::resolved(clean)};
    QList<const NzbFiles *> found;
    for (int form = 0; form < FormCount; ++form) {
        for (QString folder = forms[form]; !folder.isEmpty(); folder = parentOf(folder)) {
            for (const NzbFiles *nzb : downloadFolders[form].values(folder)) {
                if (!found.contains(nzb))
                    found.append(nzb);
            }
        }
    }
    return stillThere(found, forms, [](const QString &downloadFolder, const QString &asked) {
        return FolderCheck::within(downloadFolder, asked);
    });
}

QList<const NzbFiles *> NzbFolderIndex::downloadFoldersWithin(const QString &folder)
{
    const QString clean = FolderCheck::cleanFullPath(folder);
    if (clean.isEmpty() || entries.isEmpty())
        return {};
    const QString forms[FormCount] = {clean, FolderCheck::resolved(clean)};
    QList<const NzbFiles *> found;
    const auto add = [&found](const NzbFiles *nzb) {
        if (!found.contains(nzb))
            found.append(nzb);
    };
    for (int form = 0; form < FormCount; ++form) {
        const QMultiMap<QString, const NzbFiles *> &folders = downloadFolders[form];
        const QString &outer = forms[form];
        if (outer == QDir::rootPath()) {
            for (const NzbFiles *nzb : folders)
                add(nzb);
            continue;
        }
        for (const NzbFiles *nzb : folders.values(outer))
            add(nzb);
        // The folders inside all begin with it and a separator: they follow one another in the
        // map's order, from the first key not below that beginning.
        const QString inside = outer + QLatin1Char('/');
        for (auto it = folders.lowerBound(inside); it != folders.cend() && it.key().startsWith(inside); ++it)
            add(it.value());
    }
    return stillThere(found, forms, [](const QString &downloadFolder, const QString &asked) {
        return FolderCheck::within(asked, downloadFolder);
    });
}

QList<const NzbFiles *> NzbFolderIndex::stillThere(const QList<const NzbFiles *> &found, const QString (&forms)[FormCount],
                                                   bool (*meet)(const QString &, const QString &))
{
    QList<const NzbFiles *> there;
    for (const NzbFiles *nzb : found) {
        if (!isCurrent(nzb)) {
            take(nzb);
            const Entry &entry = entries.value(nzb);
            if (!meet(entry.downloadForms[Written], forms[Written]) && !meet(entry.downloadForms[Resolved], forms[Resolved]))
                continue;
        }
        there.append(nzb);
    }
    return there;
}

bool NzbFolderIndex::holdsAnyDestination(const QString &folder) const
{
    const QString clean = FolderCheck::cleanFullPath(folder);
    if (clean.isEmpty() || destinations[Written].isEmpty())
        return false;
    return holdsAnyIn(destinations[Written], clean) || holdsAnyIn(destinations[Resolved], FolderCheck::resolved(clean));
}

// `paths` are clean full paths in one form, `folder` a clean full path in the same form.
bool NzbFolderIndex::holdsAnyIn(const QMap<QString, int> &paths, const QString &folder)
{
    if (paths.isEmpty())
        return false;
    if (folder == QDir::rootPath() || paths.contains(folder))
        return true;
    // The paths inside the folder all begin with it and a separator: they follow one another in
    // the map's order, from the first key not below that beginning.
    const QString inside = folder + QLatin1Char('/');
    const auto first = paths.lowerBound(inside);
    return first != paths.cend() && first.key().startsWith(inside);
}
