/*
 * Holds the state shared by every connection thread of the test news server (articles, groups,
 * credentials, fault settings, held bodies and the event log), all guarded by one mutex. start()
 * creates the listener, which passes each accepted descriptor to acceptConnection(), and that
 * starts a session thread with the next queued or default faults. Sessions call back here to look
 * up articles, build wire bodies through a small cache, check credentials and record events.
 * stop() raises stopRequested and wakes held bodies before waiting for the listener and then the
 * sessions, so no session stays blocked in waitWhileHeld().
 */
#include "NntpTestServer.h"

#include "NntpTestListener.h"
#include "NntpTestSession.h"

#include <QMutexLocker>

namespace {

// Generated bodies kept ready to send; benchmarks fetch the same few again and again.
const int WireCacheEntries = 32;

} // namespace

NntpTestServer::NntpTestServer() = default;

NntpTestServer::~NntpTestServer()
{
    stop();
}

bool NntpTestServer::start(bool useTls, quint16 requestedPort)
{
    // A running listener and its sessions are torn down first, so start() may be called again on
    // the same server; stopRequested is cleared only after that.
    stop();
    stopRequested.store(false);
    tls = useTls;
    // Only a TLS server that has no certificate from setCertificate() makes a self-signed one; if
    // that fails, lastError holds the reason and nothing listens.
    if (tls && certificate().isNull()) {
        const TestCertificates::Identity selfSigned = TestCertificates::selfSigned(lastError);
        if (selfSigned.isNull())
            return false;
        setCertificate(selfSigned);
    }
    // Event times count from here, so each start() begins atMs at zero again.
    clock.start();
    listener.reset(new NntpTestListener(this, requestedPort));
    if (!listener->startListening(listenPort, lastError)) {
        listener->wait();
        listener.reset();
        return false;
    }
    return true;
}

bool NntpTestServer::start(const TestCertificates::Identity &identity, quint16 port)
{
    setCertificate(identity);
    return start(true, port);
}

void NntpTestServer::stop()
{
    {
        // The flag is set and the condition woken under the mutex: a session in waitWhileHeld()
        // either sees the flag before it sleeps or is woken by this call.
        QMutexLocker locker(&mutex);
        stopRequested.store(true);
        bodyReleased.wakeAll();
    }
    // The listener goes first, so no new session is appended while the list is taken.
    if (listener) {
        listener->wait();
        listener.reset();
    }
    QList<NntpTestSession *> finished;
    {
        QMutexLocker locker(&mutex);
        // The list is swapped out under the lock but waited on outside it, because a finishing
        // session still calls record(), which locks the mutex.
        finished.swap(sessions);
    }
    for (NntpTestSession *session : finished) {
        session->wait();
        delete session;
    }
}

void NntpTestServer::setCertificate(const TestCertificates::Identity &newIdentity)
{
    QMutexLocker locker(&mutex);
    identity = newIdentity;
}

TestCertificates::Identity NntpTestServer::certificate() const
{
    QMutexLocker locker(&mutex);
    return identity;
}

void NntpTestServer::acceptConnection(qintptr descriptor)
{
    QMutexLocker locker(&mutex);
    // Queued faults go one per connection in arrival order; once the queue is empty every
    // connection gets defaultFaults.
    ConnectionFaults faults = queuedFaults.isEmpty() ? defaultFaults : queuedFaults.dequeue();
    NntpTestSession *session = new NntpTestSession(this, descriptor, nextConnection++, faults);
    sessions.append(session);
    // The session starts under the lock, so any call it makes back to a locking method waits until
    // this returns.
    session->start();
}

void NntpTestServer::setCredentials(const QString &newUser, const QString &newPassword)
{
    QMutexLocker locker(&mutex);
    user = newUser;
    password = newPassword;
}

void NntpTestServer::setDefaultConnectionFaults(const ConnectionFaults &faults)
{
    QMutexLocker locker(&mutex);
    defaultFaults = faults;
}

void NntpTestServer::queueConnectionFaults(const ConnectionFaults &faults)
{
    QMutexLocker locker(&mutex);
    queuedFaults.enqueue(faults);
}

void NntpTestServer::holdBody(const QString &messageId)
{
    QMutexLocker locker(&mutex);
    heldBodies.insert(messageId);
}

void NntpTestServer::releaseBody(const QString &messageId)
{
    QMutexLocker locker(&mutex);
    heldBodies.remove(messageId);
    bodyReleased.wakeAll();
}

void NntpTestServer::waitWhileHeld(const QString &messageId)
{
    QMutexLocker locker(&mutex);
    // A wake is shared by all held ids, so each waiter checks its own id again; stop() ends every
    // wait even while the id stays held.
    while (heldBodies.contains(messageId) && !stopRequested.load())
        bodyReleased.wait(&mutex);
}

void NntpTestServer::addArticle(const QString &messageId, const QByteArray &body, qint64 number,
                                NntpTestArticle::Fault fault)
{
    QMutexLocker locker(&mutex);
    NntpTestArticle article;
    article.body = body;
    article.number = number;
    article.fault = fault;
    articles.insert(messageId, article);
    // The cached wire form is dropped, so a replaced body is what goes out next.
    wireCache.remove(messageId);
    // A negative number means the article has none and can be found only by its message id.
    if (number >= 0)
        idsByNumber.insert(number, messageId);
}

void NntpTestServer::addGroup(const QString &group)
{
    QMutexLocker locker(&mutex);
    groupNames.append(group);
}

QStringList NntpTestServer::groups() const
{
    QMutexLocker locker(&mutex);
    return groupNames;
}

bool NntpTestServer::findArticle(const QString &messageId, NntpTestArticle &article)
{
    {
        QMutexLocker locker(&mutex);
        const auto found = articles.constFind(messageId);
        if (found != articles.constEnd()) {
            article = found.value();
            return true;
        }
    }
    qint64 size = 0;
    quint32 seed = 0;
    NntpTestArticle::Fault fault = NntpTestArticle::Fault::None;
    // Otherwise an id that parseGeneratedId() accepts is served as a generated article, with its
    // fault taken from the id.
    if (!NntpTestArticle::parseGeneratedId(messageId, size, seed, fault))
        return false;
    article.fault = fault;
    article.number = -1;
    article.body.clear();  // made on demand by wireBodyOf()
    return true;
}

bool NntpTestServer::findArticleByNumber(qint64 number, QString &messageId, NntpTestArticle &article)
{
    {
        QMutexLocker locker(&mutex);
        messageId = idsByNumber.value(number);
    }
    // An unknown number yields an empty id, which ends the lookup at once.
    return !messageId.isEmpty() && findArticle(messageId, article);
}

QByteArray NntpTestServer::wireBodyOf(const QString &messageId, const NntpTestArticle &article)
{
    qint64 size = 0;
    quint32 seed = 0;
    NntpTestArticle::Fault fault = NntpTestArticle::Fault::None;
    const bool generated = article.body.isEmpty() && NntpTestArticle::parseGeneratedId(messageId, size, seed, fault);
    // Generated bodies are keyed by size and seed, so ids that differ only in their fault share
    // one entry; size 750000 with seed 1 gives the key "750000.1".
    const QString key = generated ? QStringLiteral("%1.%2").arg(size).arg(seed) : messageId;
    {
        QMutexLocker locker(&mutex);
        const auto cached = wireCache.constFind(key);
        if (cached != wireCache.constEnd())
            return cached.value();
    }
    // The body is built outside the lock; two sessions may build the same one, and the later
    // insert replaces the earlier.
    const QByteArray wire = NntpTestArticle::wireBody(generated ? NntpTestArticle::generatedBody(size, seed) : article.body);
    QMutexLocker locker(&mutex);
    // At 32 entries the whole cache is emptied, not one entry evicted.
    if (wireCache.size() >= WireCacheEntries)
        wireCache.clear();
    wireCache.insert(key, wire);
    return wire;
}

bool NntpTestServer::checkCredentials(const QString &givenUser, const QString &givenPassword) const
{
    QMutexLocker locker(&mutex);
    return givenUser == user && givenPassword == password;
}

bool NntpTestServer::loginRequired() const
{
    QMutexLocker locker(&mutex);
    // Either field set makes log-in required.
    return !user.isEmpty() || !password.isEmpty();
}

void NntpTestServer::record(int connection, const QString &what)
{
    QMutexLocker locker(&mutex);
    // Connections numbered below firstRecordedConnection were accepted before the last
    // clearEvents(); their late events are dropped.
    if (connection >= firstRecordedConnection)
        eventLog.append({connection, clock.elapsed(), what});
}

QList<NntpTestServer::Event> NntpTestServer::events() const
{
    QMutexLocker locker(&mutex);
    return eventLog;
}

bool NntpTestServer::lastEventIsClose() const
{
    QMutexLocker locker(&mutex);
    return !eventLog.isEmpty() && eventLog.constLast().what == QLatin1String("close");
}

QStringList NntpTestServer::commands() const
{
    QMutexLocker locker(&mutex);
    QStringList lines;
    // Lifecycle entries are filtered by their exact text; every other entry is a command line as a
    // session recorded it.
    for (const Event &event : eventLog)
        if (event.what != QLatin1String("accept") && event.what != QLatin1String("greeting")
            && event.what != QLatin1String("handshake failed") && event.what != QLatin1String("close"))
            lines.append(event.what);
    return lines;
}

void NntpTestServer::clearEvents()
{
    QMutexLocker locker(&mutex);
    eventLog.clear();
    firstRecordedConnection = nextConnection;
}

int NntpTestServer::connectionCount() const
{
    QMutexLocker locker(&mutex);
    // Counts every connection since construction; neither stop() nor start() resets it.
    return nextConnection;
}
