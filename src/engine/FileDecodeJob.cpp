/*
 * Decoder threads share one posted file's articles through this job. decodeNext hands out article
 * numbers from an atomic counter and decodes each without the lock. It then merges the result,
 * name, parts and first output failure under the mutex. The first article alone decides whether
 * others may join, and join caps how many. waitUntilDone sleeps on the condition until every
 * article is counted; the getters then read the merged state under the same mutex.
 */
#include "engine/FileDecodeJob.h"

#include "engine/NntpSegmentDecoder.h"
#include "model/NzbSegment.h"

#include <QFile>
#include <QHash>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Enough of an article's start to hold its "=ybegin" and "=ypart" lines.
constexpr qint64 kHeadBytes = 4096;
constexpr int kMaxHelpers = 1;
// Decoder results of an output that could not be created or written.
constexpr int kNotOpened = 4;
constexpr int kNotWritten = 6;
// Decoder results of an article that does not hold what its yEnc headers announce, and of a
// uuencoded or base64 one cut short: decoded, but damaged.
constexpr int kLengthDiffers = 7;
constexpr int kCutShort = 8;

} // namespace

FileDecodeJob::FileDecodeJob(const QList<NzbSegment *> &segments, const QString &folder, const QString &subject,
                             const SegmentDecodeOptions &options)
    : segments(segments)
    , folder(folder)
    , subject(subject)
    , options(options)
    , count(segments.size())
    , resultByArticle(segments.size(), -1)
    , nameByArticle(segments.size())
{
}

bool FileDecodeJob::decodeNext()
{
    // Each caller gets its own number, even when calls race; past the end the counter keeps
    // growing but nothing more is decoded.
    const int article = next++;
    if (article >= count)
        return false;
    const NzbSegment *segment = segments.at(article);
    QString firstName;
    QString outName;
    QString error;
    QVector<DecodedPart> parts;
    SegmentDecodeOptions::OutputError outputError;
    // A per-call copy, so the parts and output error written by the decoder belong to this article
    // alone until they are merged below.
    SegmentDecodeOptions articleOptions = options;
    articleOptions.decodedParts = &parts;
    articleOptions.outputError = &outputError;
    const int result = NntpSegmentDecoder::decodeSegmentFile(segment->getTempFilePath(), folder, subject, firstName,
                                                             outName, error, articleOptions);
    // Only article 0 decides, and only when it decoded; a first article that failed leaves the job
    // unsharable.
    if (article == 0 && hasDecoded(result))
        sharable = isYencPart(segment->getTempFilePath());
    // Taken only after decoding, so several articles decode at once and only the merging waits.
    QMutexLocker locker(&mutex);
    resultByArticle[article] = result;
    decodedParts += parts;
    if (hasDecoded(result))
        nameByArticle[article] = firstName;
    // Only the first failure is kept; its name prefers the output name, and its reason prefers the
    // decoder's own error text.
    if ((result == kNotOpened || result == kNotWritten) && failedName.isEmpty()) {
        failedName = outName.isEmpty() ? firstName : outName;
        failedReason = error.isEmpty() ? outputError.text : error;
        failedErrorNumber = outputError.number;
    }
    // The thread that finishes the last article wakes every waiter, whichever article that was.
    if (++decodedCount == count)
        allDecoded.wakeAll();
    return true;
}

bool FileDecodeJob::join()
{
    int current = helpers.load();
    // A failed exchange reloads `current`; the loop stops once the cap is reached, so with a cap
    // of 1 the first join goes from 0 to 1 and any later join returns false.
    while (current < kMaxHelpers) {
        if (helpers.compare_exchange_weak(current, current + 1))
            return true;
    }
    return false;
}

void FileDecodeJob::leave()
{
    --helpers;
}

void FileDecodeJob::waitUntilDone()
{
    QMutexLocker locker(&mutex);
    while (decodedCount < count)
        allDecoded.wait(&mutex);
}

QVector<int> FileDecodeJob::results() const
{
    QMutexLocker locker(&mutex);
    return resultByArticle;
}

QString FileDecodeJob::lastOutputName() const
{
    QMutexLocker locker(&mutex);
    // Searches backwards: with articles 0 to 3 where only 3 failed, the name of article 2 is
    // returned.
    for (int article = count - 1; article >= 0; --article) {
        if (!nameByArticle.at(article).isEmpty())
            return nameByArticle.at(article);
    }
    return QString();
}

bool FileDecodeJob::outputFailed(QString *name, QString *reason, int *errorNumber) const
{
    QMutexLocker locker(&mutex);
    if (name)
        *name = failedName;
    if (reason)
        *reason = failedReason;
    if (errorNumber)
        *errorNumber = failedErrorNumber;
    return resultByArticle.contains(kNotOpened) || resultByArticle.contains(kNotWritten);
}

QVector<FileDecodeJob::Shortfall> FileDecodeJob::shortfalls() const
{
    QHash<QString, QVector<DecodedPart>> partsByOutput;
    {
        QMutexLocker locker(&mutex);
        for (const DecodedPart &part : decodedParts)
            partsByOutput[part.outputName].append(part);
    }
    QVector<Shortfall> found;
    for (auto output = partsByOutput.begin(); output != partsByOutput.end(); ++output) {
        QVector<DecodedPart> &parts = output.value();
        std::sort(parts.begin(), parts.end(),
                  [](const DecodedPart &a, const DecodedPart &b) { return a.begin < b.begin; });
        // The largest size any part announces stands for the whole output.
        qint64 size = 0;
        for (const DecodedPart &part : qAsConst(parts))
            size = std::max(size, part.fileSize);
        // The parts in order of their offsets: what lies between them, or beyond the last, is a gap.
        qint64 covered = 0;
        qint64 reached = 0;
        for (const DecodedPart &part : qAsConst(parts)) {
            // Overlaps count once. With size 100 and parts [0,40), [30,70) and [80,100), the
            // coverage adds 40, then 30, then 20. That makes 90, so 10 bytes are missing.
            const qint64 from = std::max(part.begin, reached);
            const qint64 to = std::min(part.begin + part.length, size);
            if (to > from) {
                covered += to - from;
                reached = to;
            }
        }
        if (covered < size)
            found.append({output.key(), size, size - covered});
    }
    // Hash order varies, so names are sorted for a steady result.
    std::sort(found.begin(), found.end(),
              [](const Shortfall &a, const Shortfall &b) { return a.outputName < b.outputName; });
    return found;
}

// The article was decoded, cleanly or not.
bool FileDecodeJob::hasDecoded(int result)
{
    return result == 0 || result == 1 || result == kLengthDiffers || result == kCutShort;
}

bool FileDecodeJob::isYencPart(const QString &segmentFile)
{
    QFile file(segmentFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the head is read; a file that cannot be opened counts as no yEnc part, and "=ypart
    // begin=" must start a line.
    const QByteArray head = file.read(kHeadBytes);
    return head.contains("=ybegin ") && head.contains("\n=ypart begin=");
}
