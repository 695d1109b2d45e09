/*
 * Holds one posted file of an NZB: its header fields, groups and segments, kept in a map it owns
 * and ordered by SegmentPlace. Download counters are guarded by the file's own mutex. The decoded,
 * paused, excluded and damaged flags are guarded by the parent NzbFiles's mutex whenever a parent
 * is set. Downloaded bytes are credited both here and to the parent. Writing first snapshots the
 * state under those locks; reading rebuilds the segments and then recounts the counters from the
 * segment statuses.
 */
#include "model/NzbFile.h"

#include "model/NzbFiles.h"
#include "model/NzbSegment.h"

#include <QDataStream>
#include <QDateTime>
#include <QLocale>
#include <QMutexLocker>

#include <algorithm>
#include <limits>

NzbFile::NzbFile(QObject *parent)
    : QObject(parent)
{
}

NzbFile::~NzbFile()
{
    // The file owns its segments; addSegment also deletes a segment that a new one with the same
    // id replaces.
    qDeleteAll(mapSegments);
}

void NzbFile::setNzbFiles(NzbFiles *nzbFiles) { pNzbFiles = nzbFiles; }
NzbFiles *NzbFile::getNzbFiles() const { return pNzbFiles; }

void NzbFile::setPoster(const QString &poster) { strPoster = poster; }
QString NzbFile::getPoster() const { return strPoster; }
void NzbFile::setSubject(const QString &subject) { strSubject = subject; }
QString NzbFile::getSubject() const { return strSubject; }
void NzbFile::setDate(const QString &date) { strDate = date; }
QString NzbFile::getDate() const { return strDate; }

QString NzbFile::getDateString() const
{
    bool ok = false;
    const uint seconds = strDate.toUInt(&ok, 10);
    // A date that is not an unsigned decimal count of seconds is shown as the epoch.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(ok ? seconds : 0).toLocalTime();
    return QLocale().toString(when.date(), QLocale::ShortFormat);
}

void NzbFile::addGroup(const QString &group) { listGroups.append(group); }
int NzbFile::getGroupCount() const { return listGroups.size(); }

QString NzbFile::getGroup(int index) const
{
    if (index < 0 || index >= listGroups.size())
        return QStringLiteral("");
    return listGroups.at(index);
}

quint64 NzbFile::saturatingAdd(quint64 a, quint64 b)
{
    // Clamps instead of wrapping: with a = max - 5 and b = 10, b exceeds 5, so the result is max.
    return b > std::numeric_limits<quint64>::max() - a ? std::numeric_limits<quint64>::max() : a + b;
}

void NzbFile::addSegment(NzbSegment *segment)
{
    if (!segment)
        return;
    SegmentPlace place;
    // A segment whose number cannot be placed is keyed apart from the numbered ones, with the
    // unplaced flag set.
    place.unplaced = !segment->hasPlaceableNumber();
    place.number = segment->getNumberValue();
    // Two entries of one number may be two articles (the poster numbered one wrongly): both are
    // kept, the later behind the earlier. The same article listed twice is taken once.
    const QString messageId = segment->getMessageId().trimmed();
    // Example: number 3 already holds occurrences 0 and 1 with other ids, so the new segment gets
    // occurrence 2. If occurrence 1 has the same id, the new segment takes occurrence 1 instead
    // and replaces it.
    for (auto entry = mapSegments.lowerBound(place);
         entry != mapSegments.end() && entry.key().unplaced == place.unplaced && entry.key().number == place.number;
         ++entry) {
        NzbSegment *old = entry.value();
        if (old == segment)
            return;
        if (old->getMessageId().trimmed() == messageId) {
            place.occurrence = entry.key().occurrence;
            const quint64 oldBytes = old->getBytesValue();
            // The old segment's bytes leave the size before the new one's are added; the result
            // floors at 0.
            uiSize = uiSize > oldBytes ? uiSize - oldBytes : 0;
            // The insert below, at the same key, overwrites the map entry that still points to
            // this deleted segment.
            delete old;
            break;
        }
        place.occurrence = entry.key().occurrence + 1;
    }
    segment->setNumberOccurrence(place.occurrence);
    segment->setNzbFile(this);
    uiSize = saturatingAdd(uiSize, segment->getBytesValue());
    mapSegments.insert(place, segment);
}

int NzbFile::getSegmentCount() const { return mapSegments.size(); }

QList<NzbSegment *> NzbFile::getSegments() const
{
    return mapSegments.values();
}

bool NzbFile::isAllSegmentsProcessed() const { return bAllSegmentsProcessed; }

void NzbFile::addDownloadedBytes(quint64 bytes)
{
    QMutexLocker locker(&mutex);
    addDownloadedBytesLocked(bytes);
}

void NzbFile::addDownloadedBytesLocked(quint64 bytes)
{
    // Each call counts one segment whatever its bytes, so the file is all processed after as many
    // calls as it has segments.
    ++iProcessed;
    if (pNzbFiles)
        pNzbFiles->addDownloadedBytes(bytes);
    // The parent gets every byte, but this file's own count never exceeds its size.
    uiDownloaded = std::min(saturatingAdd(uiDownloaded, bytes), uiSize);
    if (iProcessed >= mapSegments.size())
        bAllSegmentsProcessed = true;
}

void NzbFile::setDecoded(bool decoded)
{
    {
        // QMutexLocker on nullptr locks nothing, so a file without a parent sets its flags
        // unlocked.
        QMutexLocker locker(pNzbFiles ? &pNzbFiles->mutex : nullptr);
        bDecoded = decoded;
        // The parent's decoded scan resumes from a position; an undecoded file may lie before it,
        // so the scan restarts.
        if (pNzbFiles && !decoded)
            pNzbFiles->iDecodedScanStart = 0;
    }
    // Called after the lock is released, since checkAllFilesDecoded takes the parent's mutex
    // itself.
    if (pNzbFiles)
        pNzbFiles->checkAllFilesDecoded();
}

bool NzbFile::isDecoded() const
{
    QMutexLocker locker(pNzbFiles ? &pNzbFiles->mutex : nullptr);
    return bDecoded;
}

void NzbFile::setPaused(bool paused)
{
    QMutexLocker locker(pNzbFiles ? &pNzbFiles->mutex : nullptr);
    bPaused = paused;
    // Pausing changes whether the scan skips a PAR2 file, so the scan restarts.
    if (pNzbFiles)
        pNzbFiles->iDecodedScanStart = 0;
}

void NzbFile::setExcluded(bool excluded)
{
    QMutexLocker locker(pNzbFiles ? &pNzbFiles->mutex : nullptr);
    bExcluded = excluded;
    if (pNzbFiles)
        pNzbFiles->iDecodedScanStart = 0;
}

void NzbFile::setDamaged(bool damaged)
{
    QMutexLocker locker(pNzbFiles ? &pNzbFiles->mutex : nullptr);
    bDamaged = damaged;
}

bool NzbFile::isDamaged() const
{
    QMutexLocker locker(pNzbFiles ? &pNzbFiles->mutex : nullptr);
    return bDamaged;
}

void NzbFile::reset()
{
    const QList<NzbSegment *> segments = getSegments();
    {
        QMutexLocker locker(&mutex);
        // Statuses and counters are cleared together under the file's mutex, so no credit lands
        // between them.
        for (NzbSegment *segment : segments)
            segment->clearStatusLocked();
        iProcessed = 0;
        uiDownloaded = 0;
        bAllSegmentsProcessed = false;
        if (pNzbFiles)
            pNzbFiles->removeDownloadedBytes(uiSize);
    }
    // These setters take the parent's mutex. setDecoded comes last, so the parent re-checks once
    // every flag is cleared.
    setPaused(false);
    setDamaged(false);
    setDecoded(false);
}

NzbFile::RecordState NzbFile::recordState() const
{
    RecordState state;
    state.segments.reserve(mapSegments.size());
    {
        // Counters and statuses are copied under the file's mutex and the flags under the
        // parent's, so writing holds no lock.
        QMutexLocker locker(&mutex);
        state.processed = iProcessed;
        state.allSegmentsProcessed = bAllSegmentsProcessed;
        state.downloaded = uiDownloaded;
        for (const NzbSegment *segment : mapSegments) {
            state.segments.append(
                {segment, {segment->bDownloaded, segment->bDownloading, segment->bFailed, segment->bMissing}});
        }
    }
    QMutexLocker locker(pNzbFiles ? &pNzbFiles->mutex : nullptr);
    state.decoded = bDecoded;
    state.paused = bPaused;
    state.damaged = bDamaged;
    return state;
}

// A record holds the counters of the moment its segments' statuses were taken: the statuses
// are what the next start goes by, so the counters are made of them again when it is read.
void NzbFile::recountCreditedSegments()
{
    QMutexLocker locker(&mutex);
    iProcessed = 0;
    quint64 credited = 0;
    for (NzbSegment *segment : qAsConst(mapSegments)) {
        // Downloaded and missing segments both count as credited. With segments of 100, 200 and
        // 300 bytes where the first is downloaded and the third missing, this gives 2 processed
        // and 400 bytes, below the 600 size.
        segment->bBytesCredited = segment->bDownloaded || segment->bMissing;
        if (segment->bBytesCredited) {
            ++iProcessed;
            credited = saturatingAdd(credited, segment->getBytesValue());
        }
    }
    uiDownloaded = std::min(credited, uiSize);
    // A file without segments is never all processed.
    bAllSegmentsProcessed = !mapSegments.isEmpty() && iProcessed >= mapSegments.size();
}

void NzbFile::setSegmentPaths(const QString &tempRoot, int nzbIndex, int filePosition)
{
    // nzbIndex 2 and position 5 give tempRoot/2-5.
    const QString folder = tempRoot + QLatin1Char('/') + QString::number(nzbIndex)
                           + QLatin1Char('-') + QString::number(filePosition);
    for (NzbSegment *segment : qAsConst(mapSegments))
        segment->setTempFolder(folder);
}

void NzbFile::writeRecord(QDataStream &out, const RecordState &state) const
{
    // This order must match operator>>; downloaded is widened to qint64 to match the read.
    out << strPoster << strSubject << strDate << state.processed << state.allSegmentsProcessed << state.decoded
        << state.paused << listGroups << static_cast<qint64>(state.downloaded);
    out << static_cast<qint32>(state.segments.size());
    for (const SegmentState &segment : state.segments)
        segment.segment->writeRecord(out, segment.status);
}

QDataStream &operator<<(QDataStream &out, const NzbFile &file)
{
    file.writeRecord(out, file.recordState());
    return out;
}

QDataStream &operator>>(QDataStream &in, NzbFile &file)
{
    in >> file.strPoster >> file.strSubject >> file.strDate >> file.iProcessed
        >> file.bAllSegmentsProcessed >> file.bDecoded >> file.bPaused;
    file.listGroups.clear();
    // The groups were written as a QStringList, which QDataStream stores as a quint32 count and
    // then the strings; each string is read alone so reading stops at the first failure.
    quint32 groupCount = 0;
    in >> groupCount;
    for (quint32 i = 0; i < groupCount && in.status() == QDataStream::Ok; ++i) {
        QString group;
        in >> group;
        if (in.status() == QDataStream::Ok)
            file.listGroups.append(group);
    }
    qint64 downloaded = 0;
    qint32 count = 0;
    in >> downloaded >> count;
    // Replaced by recountCreditedSegments below.
    file.uiDownloaded = static_cast<quint64>(downloaded);
    // A damaged count must not make us build millions of empty segments: stop at the end
    // of the data.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        auto *segment = new NzbSegment;
        in >> *segment;
        // addSegment drops a repeated article and recomputes the size.
        file.addSegment(segment);
    }
    // The processed count, the all-processed flag and the downloaded bytes read above are made
    // again from the statuses.
    file.recountCreditedSegments();
    return in;
}

bool compareNzbFileSize(NzbFile *a, NzbFile *b)
{
    // Used by NzbFiles to order PAR2 volumes smallest first.
    return a->uiSize < b->uiSize;
}
