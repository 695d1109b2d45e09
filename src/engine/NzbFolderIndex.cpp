/*
 * Indexes, for each NZB taken in, its download folder and destination as clean full paths in two
 * forms: as written, and read through the links of the folder above them. take() first drops any
 * old entry. It then splits each path into a group (the folder above it, or the path itself when
 * its last name is a link) and a last name, and resolves each group once through a cache. The
 * forms go into a multimap of download folders and a counted map of destinations. Look-ups walk
 * the parents of the asked path or scan a key range from lowerBound(), then stillThere() retakes
 * any NZB whose folders changed and keeps only those that still match.
 */
#include "engine/NzbFolderIndex.h"

#include "config/FolderCheck.h"
#include "model/NzbFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder above a clean full path ("/" above "/a"); "/" has none (empty).
QString parentOf(const QString &cleanPath)
{
    // The root has no parent; the empty result ends the upward walk in downloadFoldersHolding().
    if (cleanPath == QDir::rootPath())
        return QString();
    const int slash = cleanPath.lastIndexOf(QLatin1Char('/'));
    // A slash at 0 marks a top-level path: "/a" gives "/", while "/a/b" gives "/a".
    return slash <= 0 ? QDir::rootPath() : cleanPath.left(slash);
}

QString joined(const QString &folder, const QString &name)
{
    // An empty name means the place is its own group (a link, or the root), so the resolved group
    // is the whole path.
    if (name.isEmpty())
        return folder;
    // Avoids a doubled separator when the resolved folder is the root: "/" and "a" give "/a".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

// bGiven is set before the body runs, so the take() calls read each NZB's folders from
// givenFolders and not from the NZB.
NzbFolderIndex::NzbFolderIndex(const QHash<const NzbFiles *, Folders> &given)
    : bGiven(true)
    , givenFolders(given)
{
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        take(it.key());
}

NzbFolderIndex::Folders NzbFolderIndex::foldersOf(const NzbFiles *nzb) const
{
    if (bGiven)
        return givenFolders.value(nzb);
    return {nzb->strDownloadFolder, nzb->getDestination()};
}

void NzbFolderIndex::take(const NzbFiles *nzb)
{
    // Dropping first keeps destination counts and group members balanced when an NZB that is
    // already in is taken again.
    drop(nzb);
    const Folders folders = foldersOf(nzb);
    Entry entry;
    entry.downloadFolder = folders.downloadFolder;
    entry.destination = folders.destination;
    const QString download = FolderCheck::cleanFullPath(entry.downloadFolder);
    // An empty clean path is not indexed and its place stays empty, which drop() skips.
    if (!download.isEmpty()) {
        entry.places[Download] = placeOf(download, nzb);
        for (int form = 0; form < FormCount; ++form)
            downloadFolders[form].insert(entry.places[Download].forms[form], nzb);
    }
    const QString destination = FolderCheck::cleanFullPath(entry.destination);
    if (!destination.isEmpty()) {
        entry.places[Destination] = placeOf(destination, nzb);
        // Two NZBs with destination "/d" leave a count of 2; drop() removes the key only when the
        // count reaches 0.
        for (int form = 0; form < FormCount; ++form)
            ++destinations[form][entry.places[Destination].forms[form]];
    }
    entries.insert(nzb, entry);
}

NzbFolderIndex::Place NzbFolderIndex::placeOf(const QString &path, const NzbFiles *nzb)
{
    Place place;
    place.forms[Written] = path;
    const QString parent = parentOf(path);
    // Reading through the parent would not follow a link in the last name, so such a path is its
    // own group, and so is the root, which has no parent.
    if (!parent.isEmpty() && !isLink(path)) {
        place.group = parent;
        // Skips the separator: parent "/" with path "/a" gives "a", and parent "/x" with path
        // "/x/a" gives "a".
        place.name = path.mid(parent.size() + (parent.endsWith(QLatin1Char('/')) ? 0 : 1));
    } else {
        place.group = path;
    }
    const auto found = groups.find(place.group);
    // A group seen for the first time gets its resolved folder once, through the resolvedFolders
    // cache.
    Group &group = found != groups.end() ? found.value() : groups[place.group];
    if (found == groups.end())
        group.resolved = resolvedFolder(place.group);
    group.members.insert(nzb);
    place.forms[Resolved] = joined(group.resolved, place.name);
    return place;
}

void NzbFolderIndex::retake(const NzbFiles *nzb)
{
    if (entries.contains(nzb))
        take(nzb);
}

void NzbFolderIndex::clear()
{
    entries.clear();
    groups.clear();
    for (int form = 0; form < FormCount; ++form) {
        downloadFolders[form].clear();
        destinations[form].clear();
    }
}

void NzbFolderIndex::readFoldersAboveAgain()
{
    // Emptying the cache makes resolvedFolder() read each group's folder from disk again, once per
    // folder.
    resolvedFolders.clear();
    QSet<const NzbFiles *> moved;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const QString now = resolvedFolder(it.key());
        if (now != it->resolved) {
            it->resolved = now;
            moved.unite(it->members);
        }
    }
    // The retakes run after the loop because take() and drop() insert and erase groups.
    for (const NzbFiles *nzb : qAsConst(moved))
        take(nzb);
}

void NzbFolderIndex::drop(const NzbFiles *nzb)
{
    const auto found = entries.constFind(nzb);
    if (found == entries.cend())
        return;
    const Entry &entry = found.value();
    for (int form = 0; form < FormCount; ++form) {
        const QString &download = entry.places[Download].forms[form];
        if (!download.isEmpty())
            downloadFolders[form].remove(download, nzb);
        const QString &destination = entry.places[Destination].forms[form];
        // The count is lowered for this NZB, and the key goes once no NZB is left on it.
        if (!destination.isEmpty() && --destinations[form][destination] <= 0)
            destinations[form].remove(destination);
    }
    for (const Place &place : entry.places) {
        const auto group = groups.find(place.group);
        if (group == groups.end())
            continue;
        group->members.remove(nzb);
        // An empty group is erased, so readFoldersAboveAgain() does not read folders that no NZB
        // uses.
        if (group->members.isEmpty())
            groups.erase(group);
    }
    entries.erase(found);
}

QString NzbFolderIndex::resolvedFolder(const QString &cleanPath)
{
    const auto found = resolvedFolders.constFind(cleanPath);
    if (found != resolvedFolders.cend())
        return found.value();
    const QString resolved = FolderCheck::resolved(cleanPath);
    resolvedFolders.insert(cleanPath, resolved);
    return resolved;
}

bool NzbFolderIndex::isLink(const QString &cleanPath)
{
    const auto found = lastNameLinks.constFind(cleanPath);
    if (found != lastNameLinks.cend())
        return found.value();
    const bool link = QFileInfo(cleanPath).isSymLink();
    lastNameLinks.insert(cleanPath, link);
    return link;
}

bool NzbFolderIndex::isCurrent(const NzbFiles *nzb) const
{
    // For an NZB that is not in, value() yields an empty Entry; callers pass only NZBs they found
    // in the maps.
    const Entry &entry = entries.value(nzb);
    const Folders now = foldersOf(nzb);
    return now.downloadFolder == entry.downloadFolder && now.destination == entry.destination;
}

QList<const NzbFiles *> NzbFolderIndex::downloadFoldersHolding(const QString &path)
{
    const QString clean = FolderCheck::cleanFullPath(path);
    if (clean.isEmpty() || entries.isEmpty())
        return {};
    // The asked path in both forms; each form is searched only in the map of the same form.
    const QString forms[FormCount] = {clean, FolderCheck::resolved(clean)};
    QList<const NzbFiles *> found;
    for (int form = 0; form < FormCount; ++form) {
        // Walks upward, "/a/b" then "/a" then "/", so the innermost folders come first; duplicates
        // are skipped.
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
        // The root holds every path, so every indexed NZB counts.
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
        // A changed NZB is retaken, then kept only when its new download folder still meets the
        // asked path in either form.
        if (!isCurrent(nzb)) {
            take(nzb);
            // After take() the entry holds the new places.
            const Entry &entry = entries.value(nzb);
            if (!meet(entry.places[Download].forms[Written], forms[Written]) && !meet(entry.places[Download].forms[Resolved], forms[Resolved]))
                continue;
        }
        there.append(nzb);
    }
    return there;
}

bool NzbFolderIndex::holdsAnyDestination(const QString &folder) const
{
    const QString clean = FolderCheck::cleanFullPath(folder);
    // Both forms' maps are filled together, so an empty Written map means there are no
    // destinations at all.
    if (clean.isEmpty() || destinations[Written].isEmpty())
        return false;
    return holdsAnyIn(destinations[Written], clean) || holdsAnyIn(destinations[Resolved], FolderCheck::resolved(clean));
}

// `paths` are clean full paths in one form, `folder` a clean full path in the same form.
bool NzbFolderIndex::holdsAnyIn(const QMap<QString, int> &paths, const QString &folder)
{
    if (paths.isEmpty())
        return false;
    // The root holds every path.
    if (folder == QDir::rootPath() || paths.contains(folder))
        return true;
    // The paths inside the folder all begin with it and a separator: they follow one another in
    // the map's order, from the first key not below that beginning.
    const QString inside = folder + QLatin1Char('/');
    const auto first = paths.lowerBound(inside);
    // For folder "/a", the key "/a/b" matches; "/ab" sorts after "/a/" because '/' comes before
    // 'b', so when it is first the startsWith test fails.
    return first != paths.cend() && first.key().startsWith(inside);
}
