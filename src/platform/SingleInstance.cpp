#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLengthBytes = 4;
constexpr int kConnectRetryMs = 50;
// A lock that nothing answers for is removed and taken at most this often: a second time only
// when another start took it in between.
constexpr int kTakeOverAttempts = 2;
constexpr int kTakeOverPollMs = 100;
constexpr int kMarkPollMs = 20;
// Connections picked up at once when the program stops accepting; more wait for the event loop.
constexpr int kMaxPickedUpConnections = 64;

int remainingOf(const QElapsedTimer &elapsed, int timeoutMs)
{
    return qMax(0, timeoutMs - int(elapsed.elapsed()));
}

QString lockPathIn(const QString &folder, const QString &key)
{
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + key + QStringLiteral(".lock");
}

// A folder of this user's alone: a real folder (not a link to one), owned by the user, that no
// one else may enter. With `make` it is created with mode 0700 when missing, and narrowed to that
// mode when it is the user's but open to others.
bool isPrivateFolder(const QString &path, bool make)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (make && ::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool bPrivate = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    if (bPrivate && (status.st_mode & 077) != 0)
        bPrivate = make && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return bPrivate;
}

// Gone, or a zombie that its parent has not reaped yet: it holds nothing any more.
bool isProcessGone(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the command's name, which is in brackets and may hold any character.
    const int end = line.lastIndexOf(')');
    const QByteArray fields = end < 0 ? QByteArray() : line.mid(end + 1).trimmed();
    return fields.startsWith('Z') || fields.startsWith('X');
}

} // namespace

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent)
    , strKey(key)
    , strFolder(folder)
    , lockFile(lockPathIn(folder, key))
{
    // A lock never goes stale by age: only when the program holding it is gone.
    lockFile.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    const QString ending = ownEndingMarkPath();
    const QString running = ownRunningMarkPath();
    markEnding();
    if (server)
        server->close();
    lockFile.unlock();
    // Only once the lock is gone: until then a later start that finds the lock held knows by the
    // mark that this program is ending, whatever step of its end it comes in.
    if (!ending.isEmpty())
        QFile::remove(ending);
    if (!running.isEmpty())
        QFile::remove(running);
}

QString SingleInstance::defaultKey()
{
    const QDir home(QDir::homePath());
    const QString homePath = home.canonicalPath().isEmpty() ? home.absolutePath() : home.canonicalPath();
    const QByteArray digest = QCryptographicHash::hash(homePath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("tessaquill-%1-%2").arg(uint(getuid())).arg(QString::fromLatin1(digest.left(16)));
}

// Never the shared temporary folder itself: there anyone can make the files first.
QString SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime, false))
        return QDir::cleanPath(runtime);
    const QString inTemp = QDir::tempPath() + QStringLiteral("/tessaquill-%1").arg(uint(::geteuid()));
    if (isPrivateFolder(inTemp, true))
        return inTemp;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString inCache = cache + QStringLiteral("/tessaquill-runtime");
    if (!cache.isEmpty() && QDir().mkpath(cache) && isPrivateFolder(inCache, true))
        return inCache;
    return QString();
}

QString SingleInstance::lockFilePath() const
{
    return lockPathIn(strFolder, strKey);
}

QString SingleInstance::serverName() const
{
    return strFolder + QLatin1Char('/') + strKey;
}

bool SingleInstance::isListening() const
{
    return server && server->isListening();
}

bool SingleInstance::isRunning()
{
    if (bDecided)
        return bRunning;
    bDecided = true;
    if (strFolder.isEmpty()) {
        // Run alone, without hand-over, rather than not at all.
        strError = tr("There is no folder of this user's own for the lock file");
        return false;
    }
    for (int attempt = 0; attempt < kTakeOverAttempts; ++attempt) {
        // tryLock takes over a lock whose program has died.
        if (takeLock())
            return false;
        if (lockFile.error() != QLockFile::LockFailedError) {
            strError = tr("Cannot create the lock file %1").arg(lockFilePath());
            return false;
        }
        if (findsHolder()) {
            bRunning = true;
            return true;
        }
        // Nothing answers for the lock: it was left behind, or is no program's at all. It is
        // removed unless a live program still holds it.
        lockFile.removeStaleLockFile();
    }
    strError = tr("Another program holds the lock file %1 and does not answer").arg(lockFilePath());
    bRunning = true;
    bReachable = false;
    return true;
}

bool SingleInstance::takeLock()
{
    // tryLock takes over the lock of a program that has died, but not while a process it left
    // behind still holds the lock file's descriptor.
    if (!lockFile.tryLock(0)
        && (lockFile.error() != QLockFile::LockFailedError || !removeLockOfGoneProgram() || !lockFile.tryLock(0)))
        return false;
    removeLeftMarks();
    bRunning = false;
    bReachable = true;
    noteHolder(0);
    // Made once the socket is there: the file system then has room for the files a start
    // needs, the lock and the socket, when the program it waited for has left it just those.
    if (listen())
        makeRunningMark();
    return true;
}

// The program that holds the lock is ending (its mark), or answers. The start decides on this
// one look, and keeps what it saw.
bool SingleInstance::findsHolder()
{
    noteHolder(lockHolder());
    if (bHolderEnding)
        return true;
    if (!answers(kListenGraceMs))
        return false;
    // Looked at again once it answered: it may have been asked to end while this start waited
    // for it to listen, and it makes its running mark a moment after it listens.
    noteHolderOnceMarked(kListenGraceMs);
    return true;
}

// A program with neither mark is looked at until the time-out has passed: it may be making its
// running mark.
void SingleInstance::noteHolderOnceMarked(int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        noteHolder(lockHolder());
        if (bHolderEnding || bHolderRunningOn || elapsed.elapsed() >= timeoutMs)
            return;
        QThread::msleep(kMarkPollMs);
    }
}

// The process the lock file names; 0 when there is none, or the file cannot be read (being
// written) or names another machine.
qint64 SingleInstance::lockHolder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lockFile.getLockInfo(&pid, &host, &application))
        return 0;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return 0;
    return pid;
}

void SingleInstance::noteHolder(qint64 pid)
{
    iHolder = pid;
    bHolderEnding = isMarkedEnding(pid);
    bHolderRunningOn = !bHolderEnding && isMarkedRunning(pid);
}

// A child of the program forked a moment before the program was killed (to run par2, unrar or the
// power tool) holds the descriptors of its lock and of its socket until it runs its program, or
// for good when it never gets there: the lock looks held then, and the socket takes connections
// that nobody answers. The program that wrote the lock is what counts: once it is gone, its lock
// file is removed, under the removal lock that QLockFile takes for a stale lock of its own, and
// looked at again there (another start may have taken the identity meanwhile).
bool SingleInstance::removeLockOfGoneProgram()
{
    if (!isLockHolderGone())
        return false;
    QLockFile removal(lockFilePath() + QStringLiteral(".rmlock"));
    if (!removal.tryLock(0))
        return false;
    return isLockHolderGone() && QFile::remove(lockFilePath());
}

// The lock names a program of this machine that is gone. A lock that cannot be read (being
// written) or names another machine is not.
bool SingleInstance::isLockHolderGone() const
{
    return isProcessGone(lockHolder());
}

bool SingleInstance::answers(int timeoutMs)
{
    QLocalSocket socket;
    if (!connectToRunning(socket, timeoutMs))
        return false;
    socket.abort();
    return true;
}

// Two starts may wait for one program to end: the first to find the lock free takes it, and the
// other sees the lock name another process than the one it waited for.
SingleInstance::TakeOver SingleInstance::takeOver(int timeoutMs)
{
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    bDecided = true;
    const qint64 waitedFor = iHolder;
    for (;;) {
        if (takeLock())
            return TakeOver::Taken;
        if (lockFile.error() != QLockFile::LockFailedError) {
            strError = tr("Cannot create the lock file %1").arg(lockFilePath());
            return TakeOver::NotTaken;
        }
        const qint64 holder = lockHolder();
        if (waitedFor > 0 && holder > 0 && holder != waitedFor) {
            noteHolder(holder);
            bReachable = true;
            return TakeOver::HeldByOther;
        }
        if (deadline.hasExpired()) {
            strError = tr("The running program did not end");
            return TakeOver::StillHeld;
        }
        QThread::msleep(kTakeOverPollMs);
    }
}

void SingleInstance::stopAccepting()
{
    if (!bAccepting)
        return;
    bAccepting = false;
    if (server) {
        // Connections and messages that arrived before the event loop saw them (each new
        // connection reaches acceptConnections() as it is picked up).
        for (int i = 0; i < kMaxPickedUpConnections && server->isListening(); ++i) {
            bool bTimedOut = false;
            server->waitForNewConnection(0, &bTimedOut);
            if (bTimedOut)
                break;
        }
        const QList<QLocalSocket *> sockets = hashPending.keys();
        for (QLocalSocket *socket : sockets)
            socket->waitForReadyRead(0);
        readMessage();
    }
    while (!listUnanswered.isEmpty())
        answer(listUnanswered.takeFirst());
    // Messages that come while the program is too busy ending to answer are known refused. (Made
    // already when a request to end arrived.)
    markEnding();
}

QString SingleInstance::ownEndingMarkPath() const
{
    return lockFile.isLocked() ? endingMarkPath(QCoreApplication::applicationPid()) : QString();
}

QString SingleInstance::ownRunningMarkPath() const
{
    return lockFile.isLocked() && bRunningMarked ? runningMarkPath(QCoreApplication::applicationPid()) : QString();
}

QString SingleInstance::endingMarkPath(qint64 pid) const
{
    return strFolder + QLatin1Char('/') + strKey + QStringLiteral(".ending.") + QString::number(pid);
}

QString SingleInstance::runningMarkPath(qint64 pid) const
{
    return strFolder + QLatin1Char('/') + strKey + QStringLiteral(".running.") + QString::number(pid);
}

void SingleInstance::makeRunningMark()
{
    const QString path = runningMarkPath(QCoreApplication::applicationPid());
    QFile mark(path);
    bRunningMarked = mark.open(QIODevice::WriteOnly);
    if (!bRunningMarked)
        strError = QStringLiteral("%1: %2").arg(path, mark.errorString());
}

// The running mark becomes the ending mark, so that the end is marked also where no file can be
// made any more (a runtime folder out of room); it is made only where there is no running mark
// (it could not be made, or the request to end renamed it already).
void SingleInstance::markEnding()
{
    const QString ending = ownEndingMarkPath();
    if (ending.isEmpty() || QFileInfo::exists(ending))
        return;
    const QString running = ownRunningMarkPath();
    if (!running.isEmpty()
        && ::rename(QFile::encodeName(running).constData(), QFile::encodeName(ending).constData()) == 0)
        return;
    QFile(ending).open(QIODevice::WriteOnly);
}

// The program `pid`, which holds the lock, has begun its exit: whatever it does not answer now is
// not taken. An earlier version marked it under one name, without the process, and removed the
// mark just before its lock.
bool SingleInstance::isMarkedEnding(qint64 pid) const
{
    if (strFolder.isEmpty())
        return false;
    return (pid > 0 && QFileInfo::exists(endingMarkPath(pid)))
           || QFileInfo::exists(strFolder + QLatin1Char('/') + strKey + QStringLiteral(".ending"));
}

bool SingleInstance::isMarkedRunning(qint64 pid) const
{
    return !strFolder.isEmpty() && pid > 0 && QFileInfo::exists(runningMarkPath(pid));
}

// Beside the lock this object has just taken, every mark is left by a program that ended, or was
// killed, before it removed it.
void SingleInstance::removeLeftMarks()
{
    const QString ending = strKey + QStringLiteral(".ending");
    const QString running = strKey + QStringLiteral(".running.");
    const QDir folder(strFolder);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(ending) || name.startsWith(running))
            QFile::remove(folder.filePath(name));
    }
}

// The program that refused is the one to wait for.
SingleInstance::Delivery SingleInstance::refusedAsEnding()
{
    strError = tr("The running program is ending and did not take the message");
    const qint64 holder = lockHolder();
    if (holder > 0)
        iHolder = holder;
    bHolderEnding = true;
    return Delivery::Refused;
}

bool SingleInstance::listen()
{
    // We hold the lock, so a socket file at our name was left by a program that is gone.
    QLocalServer::removeServer(serverName());
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName())) {
        strError = server->errorString();
        delete server;
        server = nullptr;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (server && server->hasPendingConnections()) {
        QLocalSocket *socket = server->nextPendingConnection();
        hashPending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, &SingleInstance::readMessage);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            hashPending.remove(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(this, "readMessage", Qt::QueuedConnection);
    }
}

void SingleInstance::readMessage()
{
    const QList<QLocalSocket *> sockets = hashPending.keys();
    for (QLocalSocket *socket : sockets) {
        QByteArray &buffer = hashPending[socket];
        buffer += socket->readAll();
        while (buffer.size() >= kLengthBytes) {
            const quint32 length = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(buffer.constData()));
            if (length > kMaxMessageBytes) {
                // Not one of ours: drop the connection without an answer.
                hashPending.remove(socket);
                socket->abort();
                socket->deleteLater();
                break;
            }
            if (quint32(buffer.size()) < kLengthBytes + length)
                break;
            listUnanswered.append({socket, QString::fromUtf8(buffer.mid(kLengthBytes, int(length)))});
            buffer.remove(0, kLengthBytes + int(length));
            // Answered and handled from the event loop, so that a slot that opens a dialog for one
            // message cannot hold back the answer to the next.
            QMetaObject::invokeMethod(this, "answerNext", Qt::QueuedConnection);
        }
    }
}

// The answer goes out as the message is taken, so it tells the truth: a message answered
// "taken" is handled, and one that comes once the program is ending is refused. A sender that
// has gone, or withdrew its message (its time-out passed while it was kept), gave up on it and
// said so: it is not handled.
void SingleInstance::answerNext()
{
    if (bDelivering && !listUnanswered.isEmpty())
        answer(listUnanswered.takeFirst());
}

void SingleInstance::startDelivering()
{
    if (bDelivering)
        return;
    bDelivering = true;
    for (int i = 0; i < listUnanswered.size(); ++i)
        QMetaObject::invokeMethod(this, "answerNext", Qt::QueuedConnection);
}

void SingleInstance::answer(const Unanswered &entry)
{
    QLocalSocket *socket = entry.socket.data();
    if (!isSenderWaiting(socket))
        return;
    if (!bAccepting) {
        sendAnswer(socket, kRefusal);
        return;
    }
    emit messageArriving(entry.message);
    // Keeping it may have taken long (a disk that stalls): the sender may have given up meanwhile.
    socket = entry.socket.data();
    if (!isSenderWaiting(socket)) {
        if (socket && socket->state() == QLocalSocket::ConnectedState)
            sendAnswer(socket, kWithdrawn);
        emit messageWithdrawn(entry.message);
        return;
    }
    sendAnswer(socket, kAcknowledgement);
    emit messageReceived(entry.message);
}

void SingleInstance::sendAnswer(QLocalSocket *socket, char answer)
{
    socket->putChar(answer);
    socket->flush();
}

// Whether the sender of a message still waits for its answer: it has neither closed its end nor
// withdrawn its message. What it sent or did since is read first (a close is read behind the
// message).
bool SingleInstance::isSenderWaiting(QLocalSocket *socket)
{
    if (socket && socket->state() == QLocalSocket::ConnectedState)
        socket->waitForReadyRead(0);
    if (!socket || socket->state() != QLocalSocket::ConnectedState)
        return false;
    if (socket->bytesAvailable() > 0)
        readMessage();
    // Reading may have dropped it (bytes that are not ours).
    return socket->state() == QLocalSocket::ConnectedState && hashPending.contains(socket)
           && !hashPending.value(socket).contains(kWithdrawal);
}

bool SingleInstance::connectToRunning(QLocalSocket &socket, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        socket.connectToServer(serverName());
        if (socket.waitForConnected(qMax(1, remainingOf(elapsed, timeoutMs))))
            return true;
        strError = socket.errorString();
        socket.abort();
        // The running program may hold the lock a moment before it listens: it is tried until
        // the bound has passed, so that a caller can tell a program that did not answer in time.
        const int remainingMs = remainingOf(elapsed, timeoutMs);
        if (remainingMs <= 0)
            return false;
        QThread::msleep(qMin(kConnectRetryMs, remainingMs));
    }
}

SingleInstance::Delivery SingleInstance::sendMessage(const QString &message, int timeoutMs)
{
    if (isMarkedEnding(lockHolder()))
        return refusedAsEnding();
    if (!bReachable)
        return Delivery::Failed;
    QElapsedTimer elapsed;
    elapsed.start();
    const bool bBounded = timeoutMs >= 0;
    // -1 for a wait without bound.
    const auto remaining = [&] { return bBounded ? remainingOf(elapsed, timeoutMs) : -1; };
    const QByteArray payload = message.toUtf8();
    if (quint32(payload.size()) > kMaxMessageBytes) {
        strError = tr("The message is too long");
        return Delivery::Failed;
    }
    QLocalSocket socket;
    // A program that holds the lock listens a moment after it took it.
    if (!connectToRunning(socket, bBounded ? timeoutMs : kListenGraceMs)) {
        if (isMarkedEnding(lockHolder()))
            return refusedAsEnding();
        strError = tr("Cannot reach the running program: %1").arg(strError);
        return Delivery::Failed;
    }
    QByteArray frame(kLengthBytes, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), reinterpret_cast<uchar *>(frame.data()));
    frame += payload;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(bBounded ? qMax(1, remaining()) : -1)) {
            strError = tr("Cannot send to the running program: %1").arg(socket.errorString());
            return Delivery::Failed;
        }
    }
    // At the time-out the answer is looked for once more: one that has come counts.
    const bool bAnswered = waitForAnswer(socket, remaining());
    if (!bAnswered && isMarkedEnding(lockHolder()))
        return refusedAsEnding();
    // Else the message is withdrawn: a program that is keeping it (a disk that stalls) drops it
    // then, unless it took it first, which its answer to the withdrawal tells.
    if (!bAnswered && !withdraw(socket)) {
        strError = tr("The running program did not acknowledge the message");
        return Delivery::Failed;
    }
    char reply = 0;
    socket.getChar(&reply);
    if (reply == kRefusal)
        return refusedAsEnding();
    if (reply == kWithdrawn) {
        strError = tr("The running program did not acknowledge the message");
        return Delivery::Failed;
    }
    if (reply != kAcknowledgement) {
        strError = tr("The running program gave an answer that is not one of ours");
        return Delivery::Failed;
    }
    socket.disconnectFromServer();
    return Delivery::Taken;
}

// Whether a byte of answer has come within the time (-1: as long as the connection lasts).
bool SingleInstance::waitForAnswer(QLocalSocket &socket, int timeoutMs)
{
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return socket.bytesAvailable() > 0;
    }
    return true;
}

// Tells the running program that this start gives up on its message, and waits a moment for its
// last word on it: true when one came (taken, refused or withdrawn).
bool SingleInstance::withdraw(QLocalSocket &socket)
{
    if (socket.state() == QLocalSocket::ConnectedState) {
        socket.putChar(kWithdrawal);
        socket.waitForBytesWritten(kWithdrawalAnswerMs);
    }
    return waitForAnswer(socket, kWithdrawalAnswerMs);
}
