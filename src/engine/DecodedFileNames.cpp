#include "engine/DecodedFileNames.h"

#include "config/FileNameLimit.h"
#include "engine/NntpSegmentDecoder.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "platform/writeaside/WriteAside.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Names tried before giving up.
constexpr int kMaxNames = 1000;

QString joined(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// A place in the series of a wanted name that a name may hold: "wanted" itself, "wanted (n)", a
// raw copy's "wanted (segment a)" and "wanted (segment a) (n)".
struct SeriesPlace
{
    QString wanted;
    DecodedFileNames::Use use;
    int article;
    int n;
};

QList<SeriesPlace> placesOf(const QString &name)
{
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    static const QRegularExpression rawCopy(QStringLiteral("^(.*) \\(segment (\\d+)\\)$"));
    using Use = DecodedFileNames::Use;
    QList<SeriesPlace> places{{name, Use::Output, 0, 1}};
    QString rest = name;
    int rawNumber = 2;
    const QRegularExpressionMatch number = numbered.match(name);
    if (number.hasMatch()) {
        rest = number.captured(1);
        places.append({rest, Use::Output, 0, number.captured(2).toInt()});
        rawNumber = number.captured(2).toInt() + 1;
    }
    const QRegularExpressionMatch raw = rawCopy.match(rest);
    if (raw.hasMatch())
        places.append({raw.captured(1), Use::RawCopy, raw.captured(2).toInt(), rawNumber});
    return places;
}

} // namespace

QString DecodedFileNames::candidate(const QString &wanted, Use use, int article, int n)
{
    if (use == Use::Output)
        return n == 1 ? wanted : wanted + QStringLiteral(" (%1)").arg(n);
    if (n == 1)
        return wanted;
    const QString raw = wanted + QStringLiteral(" (segment %1)").arg(article);
    return n == 2 ? raw : raw + QStringLiteral(" (%1)").arg(n - 1);
}

QString DecodedFileNames::nameInSubject(const QString &subject)
{
    QString name = subject;
    const int firstQuote = name.indexOf(QLatin1Char('"'));
    const int lastQuote = name.lastIndexOf(QLatin1Char('"'));
    if (firstQuote >= 0 && lastQuote > firstQuote)
        name = name.mid(firstQuote + 1, lastQuote - firstQuote - 1);
    name = NntpSegmentDecoder::sanitizeFileName(name);
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QStringList DecodedFileNames::namesAskedFor(const NzbFiles &nzb)
{
    QStringList names;
    QSet<QString> seen;
    for (const NzbFile *file : nzb.getFiles()) {
        const QString name = nameInSubject(file->getSubject());
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

// A cut name is looked for among the asked names that are long enough to be cut: a cut name has
// all the bytes a name may have, but for the end of a character.
QStringList DecodedFileNames::namesClaimedFor(const QStringList &names, const QStringList &asked, int maxBytes)
{
    constexpr int kLongestTail = 48;
    constexpr int kLongestCharacter = 4;
    const QSet<QString> askedSet(asked.cbegin(), asked.cend());
    QStringList longAsked;
    for (const QString &wanted : asked) {
        if (FileNameLimit::bytesOf(wanted) > maxBytes - kLongestTail)
            longAsked.append(wanted);
    }
    QStringList claimed;
    for (const QString &name : names) {
        const bool mayBeCut = FileNameLimit::bytesOf(name) > maxBytes - kLongestCharacter;
        const QList<SeriesPlace> places = placesOf(name);
        const bool found = std::any_of(places.cbegin(), places.cend(), [&](const SeriesPlace &place) {
            const auto gives = [&](const QString &wanted) {
                return fittedCandidate(wanted, place.use, place.article, place.n, maxBytes) == name;
            };
            return (askedSet.contains(place.wanted) && gives(place.wanted))
                   || (mayBeCut && std::any_of(longAsked.cbegin(), longAsked.cend(), gives));
        });
        if (found)
            claimed.append(name);
    }
    return claimed;
}

// A name too long for the folder's file system is cut before its number, so that the number
// still tells two posted files of one cut name apart.
QString DecodedFileNames::fittedCandidate(const QString &wanted, Use use, int article, int n, int maxBytes)
{
    const QString name = candidate(wanted, use, article, n);
    const int overflow = FileNameLimit::bytesOf(name) - maxBytes;
    if (overflow <= 0)
        return name;
    return candidate(FileNameLimit::fit(wanted, FileNameLimit::bytesOf(wanted) - overflow), use, article, n);
}

QString DecodedFileNames::claim(const QString &folder, const QString &wanted, const NzbFile *file, Use use, int article)
{
    QMutexLocker locker(&mutex);
    const Key key{file, use, use == Use::RawCopy ? article : 0, joined(folder, wanted)};
    const auto earlier = hashClaims.constFind(key);
    if (earlier != hashClaims.constEnd())
        return *earlier;
    const int maxBytes = FileNameLimit::maxBytes(folder);
    for (int n = 1; n <= kMaxNames; ++n) {
        const QString name = fittedCandidate(wanted, use, article, n, maxBytes);
        if (!isFree(joined(folder, name)))
            continue;
        take(key, folder, name);
        WriteAside::removeLeftover(folder, folder, name);
        return name;
    }
    return QString();
}

QString DecodedFileNames::rename(const QString &folder, const QString &taken, const NzbFile *file)
{
    QMutexLocker locker(&mutex);
    Key key;
    if (!findClaim(folder, taken, file, key))
        return QString();
    const QString wanted = QFileInfo(key.wantedPath).fileName();
    const int maxBytes = FileNameLimit::maxBytes(folder);
    for (int n = 2; n <= kMaxNames; ++n) {
        const QString name = fittedCandidate(wanted, key.use, key.article, n, maxBytes);
        // A file that stands at the name may be this very one, written before a restart:
        // the caller compares the bytes, as at the first name.
        if (!isFree(joined(folder, name)))
            continue;
        hashOwners.remove(joined(folder, taken));
        take(key, folder, name);
        return name;
    }
    return QString();
}

// The copies are looked at without the lock: the other decoders go on claiming names meanwhile.
QString DecodedFileNames::takeOwnCopy(const QString &folder, const QString &taken, const NzbFile *file,
                                      const std::function<bool(const QString &path)> &isOwnCopy)
{
    Key key;
    {
        QMutexLocker locker(&mutex);
        if (!findClaim(folder, taken, file, key))
            return QString();
    }
    const QString wanted = QFileInfo(key.wantedPath).fileName();
    const int maxBytes = FileNameLimit::maxBytes(folder);
    for (int n = 1; n <= kMaxNames; ++n) {
        const QString name = fittedCandidate(wanted, key.use, key.article, n, maxBytes);
        const QString path = joined(folder, name);
        if (name == taken)
            continue;
        {
            QMutexLocker locker(&mutex);
            if (!isFree(path))
                continue; // another posted file's, even when nothing of it is written yet
        }
        if (!QFileInfo(path).isFile()) {
            // Numbers are given in turn, so a copy lies past a gap only where the file given that
            // name was cut short by the stop: past a name with nothing, whole or begun, there is none.
            if (n > 1 && !WriteAside::hasLeftover(folder, folder, name))
                break;
            continue;
        }
        if (!isOwnCopy(path))
            continue;
        QMutexLocker locker(&mutex);
        if (!isFree(path))
            continue;
        hashOwners.remove(joined(folder, taken));
        take(key, folder, name);
        return name;
    }
    return QString();
}

bool DecodedFileNames::findClaim(const QString &folder, const QString &taken, const NzbFile *file, Key &key) const
{
    for (auto claim = hashClaims.cbegin(); claim != hashClaims.cend(); ++claim) {
        if (claim.key().file == file && claim.value() == taken && QFileInfo(claim.key().wantedPath).path() == folder) {
            key = claim.key();
            return true;
        }
    }
    return false;
}

void DecodedFileNames::take(const Key &key, const QString &folder, const QString &name)
{
    hashOwners.insert(joined(folder, name), key.file);
    hashClaims.insert(key, name);
}

QStringList DecodedFileNames::claimedBy(const NzbFile *file, const QString &folder)
{
    QMutexLocker locker(&mutex);
    QStringList paths;
    for (auto owner = hashOwners.constBegin(); owner != hashOwners.constEnd(); ++owner) {
        if (owner.value() == file
            && (folder.isEmpty() || owner.key() == joined(folder, QFileInfo(owner.key()).fileName())))
            paths.append(owner.key());
    }
    return paths;
}

void DecodedFileNames::noteWritten(const NzbFile *file, const QString &path)
{
    QMutexLocker locker(&mutex);
    if (!hashWritten.contains(file, path))
        hashWritten.insert(file, path);
}

QStringList DecodedFileNames::writtenBy(const NzbFile *file)
{
    QMutexLocker locker(&mutex);
    return hashWritten.values(file);
}

// Free: no posted file claimed it in this run. A file that stands there is no reason to write
// elsewhere: the file is written aside, and only a whole file that is not the one already there
// takes another name (rename()).
bool DecodedFileNames::isFree(const QString &path) const
{
    return !hashOwners.contains(path);
}
