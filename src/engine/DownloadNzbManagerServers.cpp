// Connection threads: starting a server's connections, stopping them on request and at exit,
// pausing them, and sharing the bandwidth limit among them.
#include "engine/DownloadNzbManager.h"

#include "config/AppConfiguration.h"
#include "engine/ThreadNntp.h"
#include "model/NntpServer.h"
#include "model/NzbSegment.h"

#include <QMutexLocker>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const int DefaultSocketTimeoutMs = 30000;

} // namespace

QList<quint32> DownloadNzbManager::startServer(NntpServer *pServer, bool bPaused)
{
    QList<quint32> ids;
    // A retry queue without a connection to empty it would hold missing segments for ever.
    if (!pServer || pServer->iConnectionCount <= 0 || bShutDown)
        return ids;
    addServerQueue(static_cast<quint32>(pServer->iId));
    // The articles that waited for it while it was stopped are its connections' first work; a
    // later stop's wait begins anew.
    hashStoppedServers.remove(static_cast<quint32>(pServer->iId));
    keepWaitedTime(static_cast<quint32>(pServer->iId), 0);
    const int timeout = iSocketTimeout <= 1000 ? DefaultSocketTimeoutMs : iSocketTimeout;
    {
        QMutexLocker locker(&mutexThreads);
        for (int i = 0; i < pServer->iConnectionCount; ++i) {
            auto *thread = new ThreadNntp(this);
            thread->setServer(pServer);
            thread->setManager(this);
            thread->setWaits(waits);
            ids.append(uiNextThreadId);
            thread->uiThreadId = uiNextThreadId++;
            thread->setPaused(bPaused);
            thread->connection.setTimeout(timeout);
            connectThreadSignals(thread);
            thread->start(QThread::TimeCriticalPriority);
            listThreads.append(thread);
        }
    }
    splitBandwidthLimit();
    // Its new connections have not been refused.
    updateServerLoginRefusal(static_cast<quint32>(pServer->iId), QString(), false);
    followDownloadableTime();
    return ids;
}

// A configured server that is stopped as the program starts (the user left it so): its wait goes
// on from what the runs before counted of it (NntpServer::iWaitedWhileStoppedMs), and the articles
// the started servers have not got wait for it meanwhile. A server whose wait they counted to its
// end is not waited for, nor is one that is started or already waited for.
void DownloadNzbManager::waitForStoppedServer(const NntpServer *pServer)
{
    if (!pServer || pServer->iConnectionCount <= 0 || bShutDown
        || pServer->iWaitedWhileStoppedMs >= waits.stoppedServerWaitMs)
        return;
    const auto server = static_cast<quint32>(pServer->iId);
    {
        QMutexLocker locker(&mutexServerSegments);
        if (hashServerSegments.contains(server))
            return;
        hashServerSegments.insert(server, QList<NzbSegment *>());
    }
    StoppedServerWait wait;
    wait.iCountedFrom = downloadableMs() - qMax<qint64>(0, pServer->iWaitedWhileStoppedMs);
    hashStoppedServers.insert(server, wait);
    armStoppedServerWaits();
}

void DownloadNzbManager::pauseAllThreads(bool bPause)
{
    // The user's own pause or resume: a pause for want of room no longer ends by itself, nor does
    // one that comes while the user's pause lasts.
    bUserPaused = bPause;
    bWaitingForRoom = false;
    // Resuming ends a pause made after a write error, so that the next such error pauses and
    // reports again, and tries the files that could not be written again.
    if (!bPause) {
        bPausedAfterFileError = false;
        requeueFilesNotWritten();
        retryNzbsWaitingForFolder();
    }
    setAllThreadsPaused(bPause);
}

void DownloadNzbManager::setAllThreadsPaused(bool bPause)
{
    {
        QMutexLocker locker(&mutexThreads);
        for (ThreadNntp *thread : qAsConst(listThreads))
            thread->setPaused(bPause);
    }
    followDownloadableTime();
}

void DownloadNzbManager::pauseThreads(const QList<quint32> &listThreadIds, bool bPause)
{
    {
        QMutexLocker locker(&mutexThreads);
        for (ThreadNntp *thread : qAsConst(listThreads)) {
            if (listThreadIds.contains(thread->uiThreadId))
                thread->setPaused(bPause);
        }
    }
    followDownloadableTime();
}

// Whether a connection can download now: one that is neither paused nor stopping.
bool DownloadNzbManager::anyConnectionCanDownload()
{
    QMutexLocker locker(&mutexThreads);
    return std::any_of(listThreads.cbegin(), listThreads.cend(),
                       [](const ThreadNntp *thread) { return !thread->bStop && !thread->bPaused; });
}

// At exit: every connection is told to stop (a transfer in progress is cut short, its segment
// goes back), waited for and deleted; every retry queue goes back to the global queue. What the
// stopped servers' waits counted is kept for the next start. Open stop requests stay unanswered.
void DownloadNzbManager::stopAllThreads()
{
    QList<ThreadNntp *> threads;
    {
        QMutexLocker locker(&mutexThreads);
        for (ThreadNntp *thread : qAsConst(listThreads))
            thread->requestStop();
        threads.swap(listThreads);
        uiNextThreadId = 0;
        hashThreadLoginRefusals.clear();
        hashServerLoginRefusals.clear();
        rebuildServerQueues(QList<quint32>(), true);
    }
    followDownloadableTime();
    keepStoppedServerWaits();
    hashStoppedServers.clear();
    // The threads never take mutexThreads; each leaves within about 100 ms of its stop.
    for (ThreadNntp *thread : qAsConst(threads)) {
        thread->wait();
        disconnectThreadSignals(thread);
        delete thread;
    }
}

void DownloadNzbManager::slotStopThreads(QList<quint32> listThreadIds, int iTag)
{
    listStopRequests.append(new QList<quint32>(listThreadIds));
    listStopRequestTags.append(iTag);
    requestStopThreads(listThreadIds);
    // A request that names no running connection is answered at once.
    answerStopRequests();
}

void DownloadNzbManager::requestStopThreads(const QList<quint32> &listThreadIds)
{
    QList<NzbSegment *> waiting;
    {
        QMutexLocker locker(&mutexThreads);
        auto *pending = new QList<quint32>;
        for (quint32 id : listThreadIds) {
            ThreadNntp *thread = findThreadLocked(id);
            if (!thread || pending->contains(id))
                continue;
            pending->append(id);
            // One connection per thread: its end answers every request that waits for it.
            connect(thread, &ThreadNntp::signalEndOfThread, this, &DownloadNzbManager::slotThreadStopped,
                    Qt::UniqueConnection);
            thread->requestStop();
        }
        listStopRequestsPending.append(pending);
        waiting = rebuildServerQueues(listThreadIds, false);
    }
    // Without mutexThreads: an article given up here is reported to the window at once.
    keepWaitingForStoppedServers(waiting);
    followDownloadableTime();
}

void DownloadNzbManager::slotThreadStopped(quint32 uiThreadId)
{
    ThreadNntp *ended = nullptr;
    bool requestsOpen = false;
    {
        QMutexLocker locker(&mutexThreads);
        bool awaited = false;
        for (const QList<quint32> *pending : qAsConst(listStopRequestsPending))
            awaited = awaited || pending->contains(uiThreadId);
        if (!awaited)
            return;
        ended = findThreadLocked(uiThreadId);
        listThreads.removeOne(ended);
        for (QList<quint32> *pending : qAsConst(listStopRequestsPending))
            pending->removeAll(uiThreadId);
    }
    hashThreadLoginRefusals.remove(uiThreadId);
    if (ended) {
        const auto serverId = static_cast<quint32>(ended->server.iId);
        disconnectThreadSignals(ended);
        delete ended; // its run() has returned: the wait is short
        updateServerLoginRefusal(serverId, QString(), false);
    }
    answerStopRequests();
    {
        QMutexLocker locker(&mutexThreads);
        requestsOpen = !listStopRequestsPending.isEmpty();
    }
    if (!requestsOpen)
        splitBandwidthLimit();
}

// Sends signalThreadsStopped for every open request whose connections have all ended, in the
// order of the requests, and closes them. The signal goes out without any lock held, so that
// its receivers may call back into the manager.
void DownloadNzbManager::answerStopRequests()
{
    QList<QPair<QList<quint32>, int>> answered;
    {
        QMutexLocker locker(&mutexThreads);
        for (int i = 0; i < listStopRequestsPending.size();) {
            if (!listStopRequestsPending.at(i)->isEmpty()) {
                ++i;
                continue;
            }
            answered.append(qMakePair(*listStopRequests.at(i), listStopRequestTags.at(i)));
            delete listStopRequestsPending.takeAt(i);
            delete listStopRequests.takeAt(i);
            listStopRequestTags.removeAt(i);
        }
    }
    for (const auto &request : qAsConst(answered))
        emit signalThreadsStopped(request.first, request.second);
}

ThreadNntp *DownloadNzbManager::findThreadLocked(quint32 uiThreadId) const
{
    for (ThreadNntp *thread : listThreads) {
        if (thread->uiThreadId == uiThreadId)
            return thread;
    }
    return nullptr;
}

void DownloadNzbManager::connectThreadSignals(ThreadNntp *pThread)
{
    connect(pThread, &ThreadNntp::signalDownloadOK, this, &DownloadNzbManager::processDownload_OK);
    connect(pThread, &ThreadNntp::signalDownloadErrorMissingSegment, this,
            &DownloadNzbManager::processDownload_ErrorMissingSegment);
    connect(pThread, &ThreadNntp::signalDownloadErrorFailedCreateFile, this,
            &DownloadNzbManager::processDownload_ErrorFailedCreateFile);
    connect(pThread, &ThreadNntp::signalDownloadErrorException, this,
            &DownloadNzbManager::processDownload_ErrorException);
    connect(pThread, &ThreadNntp::signalDownloadErrorFailedConnect, this,
            &DownloadNzbManager::processDownload_ErrorFailedConnect);
    connect(pThread, &ThreadNntp::signalDownloadReturned, this, &DownloadNzbManager::processDownload_Returned);
    connect(pThread, &ThreadNntp::signalConnectRetry, this, &DownloadNzbManager::signalConnectRetry);
    connect(pThread, &ThreadNntp::signalLoginRefused, this, &DownloadNzbManager::noteLoginRefused);
    connect(pThread, &ThreadNntp::signalIdle, this, &DownloadNzbManager::signalIdle);
    connect(pThread, &ThreadNntp::signalPaused, this, &DownloadNzbManager::signalPaused);
    connect(pThread, &ThreadNntp::signalWorking, this, &DownloadNzbManager::signalWorking);
    connect(pThread, &ThreadNntp::signalBody, this, &DownloadNzbManager::signalBody);
    connect(pThread, &ThreadNntp::signalConnect, this, &DownloadNzbManager::signalConnect);
    connect(pThread, &ThreadNntp::signalDisconnect, this, &DownloadNzbManager::signalDisconnect);
    connect(pThread, &ThreadNntp::signalGetGroups, this, &DownloadNzbManager::signalGetGroups);
    connect(pThread, &ThreadNntp::signalSelectGroup, this, &DownloadNzbManager::signalSelectGroup);
    connect(pThread, &ThreadNntp::signalStat, this, &DownloadNzbManager::signalStat);
    connect(pThread, &ThreadNntp::signalHelp, this, &DownloadNzbManager::signalHelp);
    connect(pThread, &ThreadNntp::signalCapabilities, this, &DownloadNzbManager::signalCapabilities);
    connect(pThread, &ThreadNntp::signalDate, this, &DownloadNzbManager::signalDate);
    // Stored in the thread that samples the speed.
    connect(pThread, &ThreadNntp::signalAverageSpeed, this, &DownloadNzbManager::setThreadSpeed,
            Qt::DirectConnection);
}

// The server of a running connection; none when the connection is gone.
std::optional<quint32> DownloadNzbManager::serverOfThread(quint32 uiThreadId)
{
    QMutexLocker locker(&mutexThreads);
    if (const ThreadNntp *thread = findThreadLocked(uiThreadId))
        return static_cast<quint32>(thread->server.iId);
    return std::nullopt;
}

// A connection's log-in was refused (once more), or no longer is (ThreadNntp::signalLoginRefused).
void DownloadNzbManager::noteLoginRefused(quint32 uiThreadId, int iRefusal, QString strError, bool bCertificate)
{
    const LoginRefusalState before = hashThreadLoginRefusals.value(uiThreadId);
    const bool refused = iRefusal != ThreadNntp::NotRefused;
    if (refused)
        hashThreadLoginRefusals.insert(uiThreadId, LoginRefusalState{iRefusal, strError, bCertificate});
    else
        hashThreadLoginRefusals.remove(uiThreadId);
    if (refused != (before.iRefusal != ThreadNntp::NotRefused) || (refused && bCertificate != before.bCertificate))
        emit signalLoginRefused(uiThreadId, refused, refused && bCertificate);
    const std::optional<quint32> server = serverOfThread(uiThreadId);
    if (!server)
        return;
    updateServerLoginRefusal(*server, strError, bCertificate);
    if (refused && serverLoginRefusal(*server) == ThreadNntp::RefusedForGood)
        giveUpArticlesWaitingFor(*server);
}

// What the server answers to log-ins: refused when every connection it has (not stopping) had
// its last log-in refused, for good when each was refused for good; else not refused (one got
// in, or tried nothing yet). A server whose connections all stop leaves the state without a
// word: the window shows it stopped. strError, bCertificate: the refusal just reported, if any.
void DownloadNzbManager::updateServerLoginRefusal(quint32 uiServerId, const QString &strError, bool bCertificate)
{
    int live = 0;
    int refused = 0;
    int forGood = 0;
    {
        QMutexLocker locker(&mutexThreads);
        for (const ThreadNntp *thread : qAsConst(listThreads)) {
            if (static_cast<quint32>(thread->server.iId) != uiServerId || thread->bStop)
                continue;
            ++live;
            const auto state = hashThreadLoginRefusals.constFind(thread->uiThreadId);
            if (state == hashThreadLoginRefusals.constEnd())
                continue;
            ++refused;
            forGood += state->iRefusal == ThreadNntp::RefusedForGood ? 1 : 0;
        }
    }
    if (live == 0) {
        hashServerLoginRefusals.remove(uiServerId);
        return;
    }
    LoginRefusalState now;
    if (refused == live) {
        now.iRefusal = forGood == live ? ThreadNntp::RefusedForGood : ThreadNntp::Refused;
        const LoginRefusalState last = hashServerLoginRefusals.value(uiServerId);
        now.strError = strError.isEmpty() ? last.strError : strError;
        now.bCertificate = strError.isEmpty() ? last.bCertificate : bCertificate;
    }
    const LoginRefusalState before = hashServerLoginRefusals.value(uiServerId);
    if (now.iRefusal == ThreadNntp::NotRefused)
        hashServerLoginRefusals.remove(uiServerId);
    else
        hashServerLoginRefusals.insert(uiServerId, now);
    if (now.iRefusal != before.iRefusal || now.strError != before.strError || now.bCertificate != before.bCertificate)
        emit signalServerLoginRefusal(uiServerId, now.iRefusal, now.strError, now.bCertificate);
}

int DownloadNzbManager::serverLoginRefusal(quint32 uiServerId) const
{
    return hashServerLoginRefusals.value(uiServerId).iRefusal;
}

// Every connection from the thread to the manager, the end-of-thread one included: the thread
// is about to be deleted.
void DownloadNzbManager::disconnectThreadSignals(ThreadNntp *pThread)
{
    disconnect(pThread, nullptr, this, nullptr);
}

// The retry queue of every server that keeps no running connection (none outside the given
// ids, none that is already stopping) is emptied. At exit its segments go to the front of the
// global queue and the server leaves the retry table. Else the server stays in the table,
// stopped: the segments that other servers have not got are returned, to wait for it or for
// another server that has not answered for them; the others go to the front of the global queue.
// mutexThreads is held.
QList<NzbSegment *> DownloadNzbManager::rebuildServerQueues(const QList<quint32> &listThreadIds, bool bAtExit)
{
    QSet<quint32> serversKept;
    for (const ThreadNntp *thread : qAsConst(listThreads)) {
        if (!listThreadIds.contains(thread->uiThreadId) && !thread->bStop)
            serversKept.insert(static_cast<quint32>(thread->server.iId));
    }
    QList<NzbSegment *> waiting;
    QMutexLocker segments(&mutexSegments);
    QMutexLocker retryQueues(&mutexServerSegments);
    for (auto queue = hashServerSegments.begin(); queue != hashServerSegments.end();) {
        const quint32 server = queue.key();
        if (serversKept.contains(server) || (!bAtExit && hashStoppedServers.contains(server))) {
            ++queue;
            continue;
        }
        // Each in front of the one before: they end up in reverse order, ahead of the rest.
        for (NzbSegment *segment : qAsConst(queue.value())) {
            const auto tries = hashSegmentTries.constFind(segment);
            if (bAtExit || tries == hashSegmentTries.constEnd() || tries->listMissingOn.isEmpty())
                putBackAtFront(segment);
            else
                waiting.append(segment);
        }
        if (bAtExit) {
            queue = hashServerSegments.erase(queue);
            continue;
        }
        queue->clear();
        StoppedServerWait wait;
        wait.iCountedFrom = downloadableMs();
        hashStoppedServers.insert(server, wait);
        ++queue;
    }
    return waiting;
}

// After a stop: each article that waited for a server just stopped goes to another started
// server that has not answered for it, else waits for a stopped one (the lowest rank); the log
// is told of the articles that wait for a stopped server.
void DownloadNzbManager::keepWaitingForStoppedServers(const QList<NzbSegment *> &listWaiting)
{
    {
        QMutexLocker locker(&mutexSegments);
        // From the back, each in front of those handed on before it: they keep their order.
        for (auto segment = listWaiting.crbegin(); segment != listWaiting.crend(); ++segment) {
            if (!isStaleEntry(*segment))
                handOnOrGiveUp(*segment);
        }
    }
    tellArticlesWaitingForStoppedServers();
}

int DownloadNzbManager::articlesWaitingFor(quint32 uiServerId)
{
    QMutexLocker locker(&mutexServerSegments);
    return hashServerSegments.value(uiServerId).size();
}

bool DownloadNzbManager::hasArticlesWaitingForStoppedServers()
{
    QMutexLocker locker(&mutexServerSegments);
    return std::any_of(hashStoppedServers.keyBegin(), hashStoppedServers.keyEnd(),
                       [this](quint32 server) { return !hashServerSegments.value(server).isEmpty(); });
}

// Articles have come to wait for a stopped server since the log was last told: it is told once
// the handing on in progress is done, without the manager's locks.
void DownloadNzbManager::tellArticlesWaitingSoon()
{
    if (bTellWaitingSoon)
        return;
    bTellWaitingSoon = true;
    QTimer::singleShot(0, this, [this] {
        bTellWaitingSoon = false;
        tellArticlesWaitingForStoppedServers();
    });
}

// Each stopped server for which articles wait, and for which the log was not told so since its
// stop (or since the start), is told once, with how much longer they wait.
void DownloadNzbManager::tellArticlesWaitingForStoppedServers()
{
    struct Tell {
        quint32 server;
        int articles;
        qint64 leftMs;
    };
    QList<Tell> tells;
    for (auto wait = hashStoppedServers.begin(); wait != hashStoppedServers.end(); ++wait) {
        if (wait->bToldWaiting)
            continue;
        const int articles = articlesWaitingFor(wait.key());
        if (articles == 0)
            continue;
        wait->bToldWaiting = true;
        tells.append(Tell{wait.key(), articles, stoppedWaitLeftMs(*wait)});
    }
    for (const Tell &tell : qAsConst(tells))
        emit signalArticlesWaitForStoppedServer(tell.server, tell.articles, static_cast<int>(tell.leftMs));
}

// The clock of the stopped servers' waits: the time in which a connection could download (one
// started, neither paused nor stopping), summed over the run. With none, nothing else is tried
// either: a stopped server's wait stands still.
qint64 DownloadNzbManager::downloadableMs() const
{
    return iDownloadableMs + (downloadableSince.isValid() ? downloadableSince.elapsed() : 0);
}

// After connections start, stop, pause or resume: the clock runs while one can download. When
// it stops, what the waits counted is kept at once, so that a stop of the program loses none of
// it.
void DownloadNzbManager::followDownloadableTime()
{
    const bool downloadable = anyConnectionCanDownload();
    if (downloadable && !downloadableSince.isValid()) {
        downloadableSince.start();
    } else if (!downloadable && downloadableSince.isValid()) {
        iDownloadableMs += downloadableSince.elapsed();
        downloadableSince.invalidate();
        keepStoppedServerWaits();
    }
    armStoppedServerWaits();
}

qint64 DownloadNzbManager::stoppedWaitLeftMs(const StoppedServerWait &wait) const
{
    return qMax<qint64>(0, waits.stoppedServerWaitMs - (downloadableMs() - wait.iCountedFrom));
}

std::optional<qint64> DownloadNzbManager::stoppedServerWaitLeftMs(quint32 uiServerId) const
{
    const auto wait = hashStoppedServers.constFind(uiServerId);
    if (wait == hashStoppedServers.constEnd())
        return std::nullopt;
    return stoppedWaitLeftMs(*wait);
}

// The next look at the stopped servers' waits: when the first of them runs out, and at least
// every EngineWaits::stoppedServerWaitSaveMs, so that what they counted is kept; none while the
// clock stands still. A later arming makes the earlier one void.
void DownloadNzbManager::armStoppedServerWaits()
{
    const quint64 arming = ++uiStoppedWaitsArming;
    if (!downloadableSince.isValid() || hashStoppedServers.isEmpty() || bShutDown)
        return;
    qint64 dueMs = waits.stoppedServerWaitSaveMs;
    for (const StoppedServerWait &wait : qAsConst(hashStoppedServers))
        dueMs = qMin(dueMs, stoppedWaitLeftMs(wait));
    QTimer::singleShot(static_cast<int>(dueMs), this, [this, arming] {
        if (arming == uiStoppedWaitsArming)
            lookAtStoppedServerWaits();
    });
}

// A stopped server whose wait ran out stayed stopped through it: the articles that waited for it
// count as its answer, and its wait is kept as over, so that the next start does not wait for it
// again before it is started. The others' waits so far are kept.
void DownloadNzbManager::lookAtStoppedServerWaits()
{
    QList<quint32> runOut;
    for (auto wait = hashStoppedServers.cbegin(); wait != hashStoppedServers.cend(); ++wait) {
        if (stoppedWaitLeftMs(*wait) == 0)
            runOut.append(wait.key());
    }
    for (quint32 server : qAsConst(runOut)) {
        keepWaitedTime(server, waits.stoppedServerWaitMs);
        releaseStoppedServer(server);
    }
    keepStoppedServerWaits();
    armStoppedServerWaits();
}

void DownloadNzbManager::keepStoppedServerWaits()
{
    for (auto wait = hashStoppedServers.cbegin(); wait != hashStoppedServers.cend(); ++wait)
        keepWaitedTime(wait.key(), waits.stoppedServerWaitMs - stoppedWaitLeftMs(*wait));
}

// How long the program waited for the stopped server goes to the configured server and to its
// byte-count file, whence the next start takes it; a change only.
void DownloadNzbManager::keepWaitedTime(quint32 uiServerId, qint64 iWaitedMs)
{
    ServersConfiguration &servers = AppConfiguration::getInstance()->serversConfiguration;
    NntpServer *server = servers.findServer(static_cast<qint32>(uiServerId));
    if (!server || server->iWaitedWhileStoppedMs == iWaitedMs)
        return;
    server->iWaitedWhileStoppedMs = iWaitedMs;
    servers.saveServerHisto(server->iId);
}

// A stopped server that stayed stopped through its wait, or was removed: the articles that
// waited for it count as its answer.
void DownloadNzbManager::releaseStoppedServer(quint32 uiServerId)
{
    if (!hashStoppedServers.remove(uiServerId))
        return;
    const int articles = giveUpArticlesWaitingFor(uiServerId, true);
    if (articles > 0)
        emit signalArticlesOfStoppedServerGivenUp(uiServerId, articles);
}

void DownloadNzbManager::serverRemoved(quint32 uiServerId)
{
    releaseStoppedServer(uiServerId);
}

// Where a retry queue stands when an article is handed on (lower first): a server that lets its
// connections in, then one that refuses them for now, then one that refuses them for good, each
// with `lastResort` after the others; a stopped server last.
int DownloadNzbManager::retryQueueRank(quint32 uiServerId, std::optional<quint32> lastResort) const
{
    if (hashStoppedServers.contains(uiServerId))
        return 2 * (ThreadNntp::RefusedForGood + 1);
    return 2 * serverLoginRefusal(uiServerId) + (uiServerId == lastResort ? 1 : 0);
}

void DownloadNzbManager::setBandwidthLimit(quint64 uiLimit)
{
    QMutexLocker locker(&mutexThreads);
    uiBandwidthLimit = uiLimit;
    shareBandwidthLimitLocked(true);
}

// After connections start or stop: a limit in force is shared again among the live ones.
void DownloadNzbManager::splitBandwidthLimit()
{
    QMutexLocker locker(&mutexThreads);
    if (uiBandwidthLimit != 0)
        shareBandwidthLimitLocked(false);
}

// Gives each connection that is not stopping an equal share of the limit, at least the floor
// (so that many connections together may exceed a low limit); without a limit, the share 0
// (no limit) when asked to, else nothing changes. mutexThreads is held.
void DownloadNzbManager::shareBandwidthLimitLocked(bool bEvenWithoutLimit)
{
    if (uiBandwidthLimit == 0 && !bEvenWithoutLimit)
        return;
    quint64 live = 0;
    for (const ThreadNntp *thread : qAsConst(listThreads))
        live += thread->bStop ? 0 : 1;
    if (live == 0)
        return;
    const quint64 share = uiBandwidthLimit == 0 ? 0 : qMax(uiBandwidthLimit / live, kMinimumBandwidthShare);
    for (ThreadNntp *thread : qAsConst(listThreads)) {
        if (!thread->bStop)
            thread->connection.setSpeedLimit(share);
    }
}

void DownloadNzbManager::setEngineWaits(const EngineWaits &newWaits)
{
    waits = newWaits;
    threadComputeServerNewBytes.iSaveIntervalMs = newWaits.serverBytesSaveMs;
}
