#include "postprocess/ThreadParity.h"

#include "platform/DiskSpace.h"
#include "platform/UtilsProcess.h"
#include "postprocess/Par2Backups.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>

#include <limits>

namespace {

// How long an idle worker waits for a job before it looks at its stop flag again; a job
// added wakes it at once.
constexpr unsigned long kStopCheckMs = 100;
constexpr int kOutputReserve = 200000;

const QRegularExpression& lineBreaks()
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
    return breaks;
}

// The blocks count of a "You need N more recovery blocks to be able to repair." line.
QString neededBlocks(const QString& line)
{
    static const QString need = QStringLiteral("need ");
    const int at = line.indexOf(need);
    if (at < 0) {
        // Not the usual wording: the first number of the line is the best reading.
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        const QRegularExpressionMatch match = digits.match(line);
        return match.hasMatch() ? match.captured() : QStringLiteral("0");
    }
    const int start = at + need.size();
    const int blank = line.indexOf(QLatin1Char(' '), start);
    return blank < 0 ? line.mid(start) : line.mid(start, blank - start);
}

// The room the files take by the set's lengths; -1 when the set gives none of them.
qint64 bytesOf(const QStringList& names, const QList<Par2Backups::SetFile>& set)
{
    qint64 bytes = -1;
    for (const Par2Backups::SetFile& file : set) {
        if (names.contains(file.name) && file.length >= 0)
            bytes = qMax<qint64>(bytes, 0) + file.length;
    }
    return bytes;
}

} // namespace

ThreadParity::ThreadParity(QObject* parent)
    : QThread(parent)
{
    qRegisterMetaType<ParityJob>("ParityJob");
}

void ThreadParity::dropQueuedJobs()
{
    m_jobs.clear();
}

void ThreadParity::addJob(const ParityJob& job)
{
    m_jobs.add(job);
}

void ThreadParity::stopJob(quint32 jobId)
{
    QMutexLocker locker(&m_runMutex);
    if (m_running && m_runningJobId == jobId)
        m_stopRun = true;
    else
        m_withdrawnJobs.insert(jobId);
}

bool ThreadParity::beginJob(quint32 jobId)
{
    QMutexLocker locker(&m_runMutex);
    if (m_withdrawnJobs.remove(jobId))
        return false;
    m_running = true;
    m_runningJobId = jobId;
    m_stopRun = false;
    return true;
}

void ThreadParity::endJob()
{
    QMutexLocker locker(&m_runMutex);
    m_running = false;
    m_stopRun = false;
}

void ThreadParity::setProgramFolder(const QString& folder)
{
    m_programFolder = folder;
}

int ThreadParity::fileThreads(int cores)
{
    return qBound(1, cores, kMaxFileThreads);
}

QStringList ThreadParity::arguments(const ParityJob& job, int fileThreads)
{
    return {QStringLiteral("r"), QStringLiteral("-T%1").arg(fileThreads),
            QDir::toNativeSeparators(job.par2File),
            QDir::toNativeSeparators(job.folder + QStringLiteral("/*"))};
}

QString ThreadParity::parseResult(const QString& output)
{
    const QStringList lines = output.split(lineBreaks());
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines.at(i);
        if (line.contains(QLatin1String("repair is not required")))
            return QStringLiteral("0");
        if (line.contains(QLatin1String("more recovery blocks to be able to repair")))
            return neededBlocks(line);
        if (line.contains(QLatin1String("Repair complete.")))
            return QStringLiteral("0");
    }
    return QStringLiteral("0");
}

QString ThreadParity::lastProgressPiece(const QString& chunk)
{
    const QStringList pieces = chunk.split(lineBreaks());
    for (int i = pieces.size() - 1; i >= 0; --i) {
        if (!pieces.at(i).isEmpty())
            return pieces.at(i);
    }
    return QString();
}

QStringList ThreadParity::targetsToWrite(const QString& output)
{
    static const QRegularExpression target(
        QStringLiteral("Target: \"([^\r\n]+?)\" - (?:damaged|missing)\\."));
    static const QRegularExpression foundElsewhere(
        QStringLiteral("File: \"[^\r\n]+?\" - is a match for \"([^\r\n]+?)\"\\."));
    QStringList targets;
    for (auto it = target.globalMatch(output); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!targets.contains(name))
            targets.append(name);
    }
    for (auto it = foundElsewhere.globalMatch(output); it.hasNext();)
        targets.removeAll(it.next().captured(1));
    return targets;
}

bool ThreadParity::reportsNoRoom(const QString& output)
{
    // par2 words its write errors with the system's own texts, in English.
    return output.contains(QLatin1String("No space left on device"))
           || output.contains(QLatin1String("Disk quota exceeded"));
}

QString ThreadParity::blocksToRepair(const QString& output)
{
    static const QRegularExpression available(
        QStringLiteral("You have (\\d+) out of (\\d+) data blocks available"));
    QRegularExpressionMatch last;
    for (auto it = available.globalMatch(output); it.hasNext();)
        last = it.next();
    if (!last.hasMatch())
        return QString();
    const qlonglong missing = last.captured(2).toLongLong() - last.captured(1).toLongLong();
    return missing > 0 ? QString::number(missing) : QString();
}

void ThreadParity::run()
{
    while (!bStop) {
        ParityJob job;
        if (m_jobs.take(job, kStopCheckMs))
            runJob(job);
    }
}

void ThreadParity::runJob(ParityJob job)
{
    if (!beginJob(job.jobId)) {
        emit parityDoneSignal(job, int(ProcessRun::kStoppedExitCode), 0);
        return;
    }
    ProcessRunOptions options;
    options.outputReserve = kOutputReserve;
    options.pauseAfterPoll = true;
    options.stopFlag = &bStop;
    options.runStopFlag = &m_stopRun;
    options.programFolder = m_programFolder;
    options.systemPathFallback = true;
    const quint32 jobId = job.jobId;
    options.chunkHandler = [this, jobId](const QString& chunk) {
        const QString progress = lastProgressPiece(chunk);
        if (!progress.isEmpty())
            emit UpdateProgressSignal(jobId, progress);
    };

    const QList<Par2Backups::SetFile> set = Par2Backups::filesInSet(job.par2File);
    takeUpStoppedRun(job.folder, set);
    const QStringList namesBefore = Par2Backups::namesIn(job.folder);
    const qint64 freeBefore = freeRoom(job.folder);
    const ProcessRun run = UtilsProcess::runHidden(
        QStringLiteral("par2"), arguments(job, fileThreads(QThread::idealThreadCount())), options);
    endJob();
    if (!run.started) {
        qDebug() << "Process didn't start in QParityChecker::beginParitySlot";
        emit parityDoneSignal(job, kNotStartedExitCode, 1);
        return;
    }
    job.result = parseResult(run.output);
    // A stopped run is left as par2 left it, as after a crash: the next run of the set takes it up
    // (by the note of the folder's files), or the folder goes with its NZB.
    if (run.exitCode != 0 && !run.stopped) {
        job.bytesFree = freeBefore;
        recoverFromFailure(job, namesBefore, set, run.output);
    }
    emit parityDoneSignal(job, int(run.exitCode), 0);
}

// A run stopped midway (the program killed or ended) left the files it was writing unfinished under
// their names, the files as they were beside them as par2's backups, which the folder's note tells
// from posted files. Each such file gets its backup back (a file par2 had finished keeps its name),
// else the next par2 would keep the unfinished one too, and the repair could lack the room it takes.
void ThreadParity::takeUpStoppedRun(const QString& folder, const QList<Par2Backups::SetFile>& set)
{
    Par2Backups::giveNamesBack(folder, Par2Backups::namesIn(folder), set);
}

qint64 ThreadParity::freeRoom(const QString& folder)
{
    quint64 total = 0;
    quint64 available = 0;
    if (!DiskSpace::query(folder, total, available))
        return -1;
    return qint64(qMin<quint64>(available, quint64(std::numeric_limits<qint64>::max())));
}

void ThreadParity::recoverFromFailure(ParityJob& job, const QStringList& namesBefore,
                                      const QList<Par2Backups::SetFile>& set, const QString& output)
{
    const QStringList given = Par2Backups::giveNamesBack(job.folder, namesBefore, set);
    // What par2 had to write, by its output, else the files it had renamed away.
    const QStringList targets = targetsToWrite(output);
    job.bytesNeeded = bytesOf(targets.isEmpty() ? given : targets, set);
    // Files renamed away tell that par2 had begun to write the repaired ones.
    const bool tooLittle = job.bytesNeeded >= 0 && job.bytesFree >= 0 && job.bytesFree < job.bytesNeeded;
    job.outOfRoom = reportsNoRoom(output) || (tooLittle && !given.isEmpty());
    // Such a repair had every block it needed: "0 blocks needed" would read as nothing to repair.
    const QString blocks = job.outOfRoom ? blocksToRepair(output) : QString();
    if (!blocks.isEmpty())
        job.result = blocks;
}
