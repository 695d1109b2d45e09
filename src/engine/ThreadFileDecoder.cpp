#include "engine/ThreadFileDecoder.h"

#include "config/FileErrorText.h"
#include "config/FolderCheck.h"
#include "config/UtilsFilesFolders.h"
#include "engine/DownloadNzbManager.h"
#include "engine/FileDecodeJob.h"
#include "engine/NntpConnection.h"
#include "engine/NntpSegmentDecoder.h"
#include "engine/RunDeadline.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"
#include "platform/UtilsProcess.h"
#include "platform/writeaside/WriteAside.h"
#include "postprocess/InputView.h"
#include "postprocess/JobFileLedger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>


namespace {

constexpr unsigned long kIdleSleepMs = 10;
constexpr int kProbeOutputReserve = 150000;
// Decoder result of a failure other than those with a number of their own (Failed to create
// output directory among them).
constexpr int kOtherFailure = 5;

// The first bytes of a RAR archive, any case.
bool startsAsRar(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLatin1(file.read(4)).toUpper() == QLatin1String("RAR!");
}

} // namespace

ThreadFileDecoder::ThreadFileDecoder(QObject *parent)
    : QThread(parent)
{
}

void ThreadFileDecoder::setManager(DownloadNzbManager *newManager)
{
    manager = newManager;
}

void ThreadFileDecoder::setProgramFolder(const QString &folder)
{
    programFolder = folder;
}

void ThreadFileDecoder::setProbeTimeLimit(int milliseconds)
{
    probeTimeLimitMs = milliseconds;
}

void ThreadFileDecoder::run()
{
    if (!manager)
        manager = DownloadNzbManager::getInstance();
    while (!bStop) {
        if (NzbFile *file = manager->takeNextFileToDecode()) {
            decodeFile(file);
            manager->endFileDecoding(file);
            continue;
        }
        // Nothing queued: help with the articles of a file another decoder is on.
        if (const std::shared_ptr<FileDecodeJob> job = manager->decodeBoard.takeOpen()) {
            while (!bStop && job->decodeNext()) {
            }
            job->leave();
            continue;
        }
        msleep(kIdleSleepMs);
    }
}

void ThreadFileDecoder::decodeFile(NzbFile *file)
{
    const QList<NzbSegment *> segments = file->getSegments();
    if (segments.isEmpty()) {
        emit signalDecoded(file);
        return;
    }
    NzbFiles *nzb = file->getNzbFiles();
    QString folder;
    {
        QMutexLocker locker(&nzb->mutex);
        folder = nzb->strDownloadFolder;
    }
    DownloadNzbManager::makeDownloadFolder(nzb, folder);

    // Each posted file writes under names of its own: a name another posted file of the folder
    // took gets a number. And no part is written beyond what the posted file can hold.
    DecodedFileNames &names = manager->decodedFileNames;
    SegmentDecodeOptions options;
    options.outputLimit = outputLimit(segments);
    options.writeAside = true;
    options.asideAvoid = namesLikeAsideFolders(nzb);
    options.outputName = [&names, folder, file](const QString &wanted) {
        return names.claim(folder, wanted, file, DecodedFileNames::Use::Output);
    };
    const auto job = std::make_shared<FileDecodeJob>(segments, folder, file->getSubject(), options);
    const quint32 pause = uiPause;
    job->decodeNext();
    // yEnc parts can be decoded in any order: decoders with nothing else to do take some. At low
    // decoding priority the file is decoded by this thread alone, pausing after each article.
    const bool shared = pause == 0 && job->isSharable() && job->hasArticlesLeft();
    if (shared)
        manager->decodeBoard.post(job);
    do {
        if (pause != 0)
            msleep(pause);
    } while (job->decodeNext());
    job->waitUntilDone();
    if (shared)
        manager->decodeBoard.withdraw(job);

    // A file that could not be written is decoded again later: what its articles were like is
    // said then, not for an attempt that does not count.
    const QVector<int> results = job->results();
    QString failedName;
    QString reason;
    int errorNumber = 0;
    if (job->outputFailed(&failedName, &reason, &errorNumber)) {
        giveUpUnwritten(file, folder + QLatin1Char('/') + failedName,
                        reason.isEmpty() ? tr("the file cannot be created") : reason, errorNumber);
        return;
    }
    if (results.contains(kOtherFailure) && !QFileInfo(folder).isDir()) {
        // Making it again tells the system's reason.
        FolderCheck::whyNotWritable(folder, &errorNumber);
        giveUpUnwritten(file, folder,
                        errorNumber != 0 ? FileErrorText::reason(errorNumber) : tr("the folder cannot be created"),
                        errorNumber);
        return;
    }
    // Raw copies come last, so that they can never take the name of what this posted file decoded.
    for (int article = 0; article < segments.size(); ++article) {
        QString failedPath;
        if (results.at(article) == 2 && !copyRaw(file, segments.at(article), article + 1, folder, failedPath)) {
            giveUpUnwritten(file, failedPath, tr("the copy cannot be written"));
            return;
        }
    }

    // Whole: the files take their names.
    QHash<QString, QString> renamed;
    const int gaps = gapsOf(results, job->shortfalls().size());
    int gapsLeft = gaps;
    if (!publish(file, folder, gaps, renamed, gapsLeft, failedName, reason)) {
        giveUpUnwritten(file, folder + QLatin1Char('/') + failedName, reason);
        return;
    }
    QString lastOutput = renamed.value(job->lastOutputName(), job->lastOutputName());
    if (lastOutput.isEmpty() && gaps > 0)
        lastOutput = takeEarlierCopy(file, folder, gapsLeft);
    if (gapsLeft == 0 && gaps > 0)
        markWholeByItsEarlierCopy(file, lastOutput);
    else
        warnOfArticles(file, *job, results, renamed);

    file->setDecoded(true);
    noteFilesGone(nzb);
    QStringList tempFolders;
    for (const NzbSegment *segment : segments) {
        if (!segment->strTempFolder.isEmpty() && !tempFolders.contains(segment->strTempFolder))
            tempFolders.append(segment->strTempFolder);
    }
    for (const QString &tempFolder : qAsConst(tempFolders))
        UtilsFilesFolders::removeFolder(QDir(tempFolder));

    bool checkDone = false;
    {
        QMutexLocker locker(&nzb->mutex);
        checkDone = nzb->bPasswordCheckDone;
    }
    if (!checkDone && !lastOutput.isEmpty())
        probePassword(nzb, folder + QLatin1Char('/') + lastOutput);
    emit signalDecoded(file);
}

// No article of the file decoded this time: their files went from the Cache folder when the
// decoder had written it before, and a stop came before the queue record said so (or the servers
// lack them all now). The copy this posted file wrote then, at the name its subject gives it or
// elsewhere in that name's series, is the file, and gapsLeft becomes what it lacks. Its name in the
// folder; empty when the ledger knows none.
QString ThreadFileDecoder::takeEarlierCopy(NzbFile *file, const QString &folder, int &gapsLeft)
{
    const QString wanted = DecodedFileNames::nameInSubject(file->getSubject());
    DecodedFileNames &names = manager->decodedFileNames;
    const QString claimed = wanted.isEmpty() ? QString() : names.claim(folder, wanted, file, DecodedFileNames::Use::Output);
    if (claimed.isEmpty())
        return QString();
    const JobFileLedger ledger(folder, folder);
    const QString owner = ownerOf(file);
    JobFileLedger::Entry earlier;
    const auto isOwnCopy = [&](const QString &path) {
        return ledger.find(path, earlier) && ledger.isWrittenBy(earlier, path, owner);
    };
    QString name = claimed;
    if (!isOwnCopy(folder + QLatin1Char('/') + claimed))
        name = names.takeOwnCopy(folder, claimed, file, isOwnCopy);
    if (name.isEmpty())
        return QString();
    names.noteWritten(file, folder + QLatin1Char('/') + name);
    const bool givenKnown = !earlier.given.isEmpty() && !earlier.owner.isEmpty();
    file->getNzbFiles()->noteFileWritten(name, givenKnown ? earlier.given : claimed);
    gapsLeft = earlier.gaps;
    return name;
}

// Each article that did not decode cleanly; where all did, the bytes of the file no article wrote
// (a part the NZB does not list, or one that two of its entries both claimed to be).
void ThreadFileDecoder::warnOfArticles(NzbFile *file, const FileDecodeJob &job, const QVector<int> &results,
                                       const QHash<QString, QString> &renamed)
{
    const QList<NzbSegment *> segments = file->getSegments();
    bool warned = false;
    for (int article = 0; article < segments.size(); ++article) {
        if (results.at(article) == 0)
            continue;
        const NzbSegment *segment = segments.at(article);
        emit signalFileWarning(file, warningFor(results.at(article), segment->getNumber(), segment->bDownloaded));
        warned = true;
    }
    if (warned)
        return;
    for (const FileDecodeJob::Shortfall &shortfall : job.shortfalls())
        emit signalFileWarning(file, shortfallWarning(renamed.value(shortfall.outputName, shortfall.outputName),
                                                      shortfall.missingBytes, shortfall.fileSize));
}

// A whole copy this posted file wrote earlier stays over a decode that lacks articles: the file is
// that copy, whole. No article of it counts as missing (the queue record keeps it so), nothing is
// warned of, and the note says why.
void ThreadFileDecoder::markWholeByItsEarlierCopy(NzbFile *file, const QString &outputName)
{
    for (NzbSegment *segment : file->getSegments()) {
        if (segment->isMissing())
            segment->setDownloaded();
    }
    emit signalEarlierCopyKept(file, wholeCopyNote(outputName));
}

QString ThreadFileDecoder::wholeCopyNote(const QString &outputName)
{
    return tr("%1: its copy decoded earlier is whole and stays; the articles this download of it lacked are not needed")
        .arg(outputName);
}

// A file is reported decoded only when all its bytes are on disk: what was written of it goes
// (it is of no use, and takes room), its articles stay for the next try. It was written under
// partial names: what stands under the real names is not this file's.
void ThreadFileDecoder::giveUpUnwritten(NzbFile *file, const QString &path, const QString &reason, int errorNumber)
{
    for (const QString &claimed : manager->decodedFileNames.claimedBy(file)) {
        const QFileInfo info(claimed);
        WriteAside::removeLeftover(info.path(), info.path(), info.fileName());
    }
    emit signalNotWritten(file, path, reason, errorNumber);
}

// Gives each file that `file` wrote its real name, on the disk and noted in the NZB's ledger before
// it takes it.
// A file this posted file wrote before the program was stopped (before the queue record could say
// so) may stand at that name, or at another name of its series where something else held this one:
// the ledger knows it. Of the two, the one that lacks fewer articles stays (the earlier one when
// both are whole), and the file keeps that name. Anything else at the name (a file of the user's,
// whatever its bytes) keeps it, and this file takes the next free one (renamed holds the claimed
// name and the one taken). Each file is noted in the NZB, with the name the NZB gives it, and
// gapsLeft becomes the most articles a file that stays lacks (an earlier copy's count where it
// stays). False, with the name and the reason, when a name could not be given.
bool ThreadFileDecoder::publish(NzbFile *file, const QString &folder, int gaps, QHash<QString, QString> &renamed,
                                int &gapsLeft, QString &failedName, QString &reason)
{
    int mostLeft = -1;
    DecodedFileNames &names = manager->decodedFileNames;
    // The NZB's files that a stop left standing in the view of its stages (no link could be made
    // there) come back first: a copy of this file there, written before the stop, is found below as
    // any copy at its name, and never comes back beside this one later.
    if (InputView::standsAside(folder, folder))
        InputView::removeFrom(folder, folder);
    const QString aside = WriteAside::find(folder, folder);
    const QString owner = ownerOf(file);
    NzbFiles *nzb = file->getNzbFiles();
    JobFileLedger ledger(folder, folder);
    takeOverEarlierVersionFiles(nzb, ledger);
    bool named = false;
    for (const QString &claimed : names.claimedBy(file, folder)) {
        const QString claimedName = QFileInfo(claimed).fileName();
        const QString partial = WriteAside::partialIn(aside, claimedName);
        if (aside.isEmpty() || !QFileInfo(partial).isFile())
            continue; // never opened (a part that failed), or given its name before
        const DecodedFile decoded{partial, owner, gaps};
        QString name = claimedName;
        QString given = claimedName;
        int left = gaps;
        // A copy of its own elsewhere in the series is looked for only where it does not stand at
        // the name it claims.
        Placement placement = Placement::NameTaken;
        if (QFileInfo::exists(claimed) && ledger.isOwn(claimed, owner))
            placement = place(ledger, decoded, folder, name, given, left);
        if (placement == Placement::NameTaken) {
            const QString copy = names.takeOwnCopy(folder, claimedName, file,
                                                   [&ledger, &owner](const QString &path) { return ledger.isOwn(path, owner); });
            if (!copy.isEmpty()) {
                name = copy;
                placement = place(ledger, decoded, folder, name, given, left);
            } else if (!QFileInfo::exists(claimed)) {
                placement = place(ledger, decoded, folder, name, given, left);
            }
        }
        while (placement == Placement::NameTaken) {
            failedName = name;
            name = names.rename(folder, name, file);
            if (name.isEmpty()) {
                reason = tr("every name it could take is taken");
                return false;
            }
            placement = place(ledger, decoded, folder, name, given, left);
        }
        if (placement == Placement::Failed) {
            reason = FileErrorText::reason(errno);
            failedName = name;
            return false;
        }
        if (name != claimedName)
            renamed.insert(claimedName, name);
        names.noteWritten(file, folder + QLatin1Char('/') + name);
        nzb->noteFileWritten(name, given);
        mostLeft = qMax(mostLeft, left);
        named = true;
        QMutexLocker locker(&nzb->mutex);
        nzb->bFilesNotedInLedger = true;
    }
    if (mostLeft >= 0)
        gapsLeft = mostLeft;
    // The names on the disk too, before the queue record says the file is decoded.
    if (named)
        WriteAside::syncFolder(folder);
    return true;
}

// The files an earlier version wrote for the NZB, which it knew by name alone, are noted in the
// ledger before a file of this version's joins them there; from then on the ledger alone tells.
void ThreadFileDecoder::takeOverEarlierVersionFiles(NzbFiles *nzb, JobFileLedger &ledger)
{
    QMap<QString, QString> written;
    {
        QMutexLocker locker(&nzb->mutex);
        if (nzb->bFilesNotedInLedger)
            return;
        written = nzb->mapFilesWritten;
    }
    ledger.takeOverEarlierVersionFiles(written);
}

// Of this posted file's earlier copy and its new decode, the one with more of the file stays; of
// two whole ones the earlier, which is the same.
bool ThreadFileDecoder::keepsEarlierCopy(int earlierGaps, int gaps)
{
    return earlierGaps < gaps || (earlierGaps == 0 && gaps == 0);
}

// The decoded file and its note on the disk, before it takes its name: a power cut never leaves
// the name over bytes that were not written, nor without its note (the NZB's file would then be
// taken for the user's). False, with errno, when either cannot be (a write error some file
// systems report only now): the file must not take its name.
bool ThreadFileDecoder::noteOnTheDisk(JobFileLedger &ledger, const DecodedFile &decoded, const QString &name,
                                      const QString &given)
{
    const int error = WriteAside::syncFile(decoded.partial);
    if (error != 0) {
        errno = error;
        return false;
    }
    return ledger.note(decoded.partial, name, given, decoded.owner, decoded.gaps);
}

// Gives the decoded file the name `name` in `folder`, noted in the ledger first. What this posted
// file wrote before stands there: it gives way, or stays (the decoded file then goes), and the file
// keeps the name the NZB gave it then (`given`): a name another posted file of the NZB held took
// the next of its series, a name the user's file held did not.
ThreadFileDecoder::Placement ThreadFileDecoder::place(JobFileLedger &ledger, const DecodedFile &decoded,
                                                      const QString &folder, const QString &name, QString &given,
                                                      int &gapsLeft)
{
    const QString target = folder + QLatin1Char('/') + name;
    const QByteArray from = QFile::encodeName(decoded.partial);
    const QByteArray to = QFile::encodeName(target);
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        JobFileLedger::Entry earlier;
        if (!ledger.find(target, earlier) || !ledger.isWrittenBy(earlier, target, decoded.owner))
            return Placement::NameTaken;
        if (!earlier.given.isEmpty() && !earlier.owner.isEmpty())
            given = earlier.given;
        if (keepsEarlierCopy(earlier.gaps, decoded.gaps)) {
            ::unlink(from.constData());
            gapsLeft = earlier.gaps;
            return Placement::Kept;
        }
        if (!noteOnTheDisk(ledger, decoded, name, given))
            return Placement::Failed;
        return ::rename(from.constData(), to.constData()) == 0 ? Placement::Done : Placement::Failed;
    }
    if (!noteOnTheDisk(ledger, decoded, name, given))
        return Placement::Failed;
    const int error = WriteAside::renameNoReplace(from.constData(), to.constData());
    if (error == EEXIST)
        return Placement::NameTaken;
    errno = error;
    return error == 0 ? Placement::Done : Placement::Failed;
}

// What tells a posted file apart from the others of its NZB, in the mark of what it decoded: its
// subject and the message id of its first article.
QString ThreadFileDecoder::ownerOf(const NzbFile *file)
{
    const QList<NzbSegment *> segments = file->getSegments();
    return file->getSubject() + QLatin1Char('\n') + (segments.isEmpty() ? QString() : segments.first()->getMessageId());
}

// Once the NZB's last file is decoded: the names of the files decoded in this run that are no
// longer in the download folder (removed by hand, the folder deleted, a drive gone). The NZB
// cannot end as downloaded without them, unless its repair brings them back.
void ThreadFileDecoder::noteFilesGone(NzbFiles *nzb)
{
    if (!nzb->isAllFilesDecoded())
        return;
    QStringList gone;
    int written = 0;
    for (const NzbFile *decoded : nzb->getFiles()) {
        for (const QString &path : manager->decodedFileNames.writtenBy(decoded)) {
            ++written;
            if (!QFileInfo(path).isFile())
                gone << QFileInfo(path).fileName();
        }
    }
    QMutexLocker locker(&nzb->mutex);
    nzb->iFilesDecodedHere = written;
    nzb->listFilesGone = gone;
}

// The article is kept as it came (length field included) for the user to look at; never over a
// file that something else wrote. `article` counts the file's articles in number order, from 1
// (two articles may carry one number). False, with the path, when the copy could not be written.
bool ThreadFileDecoder::copyRaw(NzbFile *file, const NzbSegment *segment, int article, const QString &folder,
                                QString &failedPath)
{
    const QString tempFile = segment->getTempFilePath();
    const QString wanted = rawCopyName(file->getSubject(), tempFile);
    const QString name = manager->decodedFileNames.claim(folder, wanted, file, DecodedFileNames::Use::RawCopy, article);
    if (name.isEmpty())
        return true;
    failedPath = folder + QLatin1Char('/') + name;
    if (!QDir().mkpath(folder))
        return false;
    const QString partial = WriteAside::partialFor(folder, folder, name, namesLikeAsideFolders(file->getNzbFiles()));
    return !partial.isEmpty() && UtilsFilesFolders::copyFile(tempFile, partial);
}

// The names the NZB's files take (between the double quotes of their subjects) that could be
// taken for its hidden folder's: that folder keeps off them. Looked for once per NZB.
QStringList ThreadFileDecoder::namesLikeAsideFolders(const NzbFiles *nzb)
{
    const auto known = asideAvoid.constFind(nzb);
    if (known != asideAvoid.constEnd())
        return *known;
    const QString prefix = QString::fromLatin1(WriteAside::kFolderPrefix);
    QStringList names;
    for (const NzbFile *file : nzb->getFiles()) {
        const QString subject = file->getSubject();
        if (!subject.contains(prefix, Qt::CaseInsensitive))
            continue;
        const QString name = rawCopyName(subject, QString());
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            names.append(name);
    }
    asideAvoid.insert(nzb, names);
    return names;
}

void ThreadFileDecoder::probePassword(NzbFiles *nzb, const QString &path)
{
    if (!startsAsRar(path))
        return;
    const RunDeadline deadline(probeTimeLimitMs, &bStop);
    ProcessRunOptions options;
    options.outputReserve = kProbeOutputReserve;
    options.pauseAfterPoll = true;
    options.stopFlag = deadline.flag();
    options.programFolder = programFolder;
    const ProcessRun run = UtilsProcess::runHidden(
        QStringLiteral("unrar"),
        {QStringLiteral("lt"), QStringLiteral("-c-"), QStringLiteral("-p-"), QDir::toNativeSeparators(path)}, options);
    if (!run.started) {
        qDebug() << "Process Unrar -lt didn't start in ThreadFileDecoder";
        msleep(kIdleSleepMs);
        return;
    }
    if (deadline.expired())
        qDebug() << "The password probe of" << path << "was stopped after" << probeTimeLimitMs << "ms";
    if (!needsPassword(run.output))
        return;
    QMutexLocker locker(&nzb->mutex);
    nzb->bPasswordProtected = true;
    nzb->bPasswordCheckDone = true;
}

// The articles of a file that did not decode cleanly (but those that held nothing to decode, kept as
// raw copies), and the stretches of it no article wrote.
int ThreadFileDecoder::gapsOf(const QVector<int> &results, int shortfalls)
{
    int gaps = shortfalls;
    for (const int result : results) {
        if (result != 0 && result != 2)
            ++gaps;
    }
    return gaps;
}

QString ThreadFileDecoder::rawCopyName(const QString &subject, const QString &tempFilePath)
{
    const QString name = DecodedFileNames::nameInSubject(subject);
    // A name that cannot name a plain file of the folder falls back to the temporary file's.
    return name.isEmpty() ? QFileInfo(tempFilePath).fileName() : name;
}

bool ThreadFileDecoder::needsPassword(const QString &listing)
{
    const QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.toLower().contains(QLatin1String("wrong password")) || line.startsWith(QLatin1Char('*')))
            return true;
    }
    return false;
}

qint64 ThreadFileDecoder::outputLimit(const QList<NzbSegment *> &segments)
{
    qint64 announced = 0;
    for (const NzbSegment *segment : segments) {
        const quint64 bytes = segment->getBytesValue();
        const qint64 article = bytes == 0 ? NntpConnection::MinimumBodyCap
                                          : qint64(qMin<quint64>(bytes, quint64(NntpConnection::MaximumBodyCap)));
        announced += article;
    }
    // An article's size counts its encoded form, larger than what it decodes to; the margin is
    // for NZBs that count the decoded bytes, and for a rounded size.
    constexpr qint64 kSlackBytes = 64 * 1024;
    return announced + announced / 16 + kSlackBytes;
}

QString ThreadFileDecoder::warningFor(int result, const QString &segmentNumber, bool arrived)
{
    switch (result) {
    case 0:
        return QString();
    case 1:
        return tr("Segment %1 has a CRC error").arg(segmentNumber);
    case 2:
        return tr("Segment %1 has nothing to decode").arg(segmentNumber);
    case 3:
        return arrived ? tr("Segment %1: its downloaded article file is gone from the Cache folder").arg(segmentNumber)
                       : tr("Segment %1 was not found").arg(segmentNumber);
    case 4:
        return tr("Segment %1: failed to create output file for assembly").arg(segmentNumber);
    case 6:
        return tr("Segment %1: the decoded file could not be written").arg(segmentNumber);
    case 7:
        return tr("Segment %1 is damaged: it does not hold what its yEnc header announces").arg(segmentNumber);
    case 8:
        return tr("Segment %1 is damaged: its uuencoded or base64 data is cut short").arg(segmentNumber);
    default:
        return tr("Segment %1: an unknown error has occured").arg(segmentNumber);
    }
}

QString ThreadFileDecoder::shortfallWarning(const QString &outputName, qint64 missingBytes, qint64 fileSize)
{
    return tr("%1 is incomplete: no article holds %2 of its %3 bytes").arg(outputName).arg(missingBytes).arg(fileSize);
}
