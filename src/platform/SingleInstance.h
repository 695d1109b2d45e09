#ifndef SINGLEINSTANCE_H
#define SINGLEINSTANCE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running program per user and home folder. The first start holds a lock file and listens
// on a local socket, both in a folder that only its user can reach; a later start finds the lock
// held and sends its messages over that socket instead. A lock whose socket does not answer was
// left behind (by a program that was killed, or by anyone else) and is taken over; so is the lock
// of a program that is gone, whatever still holds its descriptors (a child it forked).
//
// The running program answers each message as it takes it, before it handles it: taken (once it
// has kept it, see messageArriving), or refused once the program is ending (stopAccepting()). A
// message it does not answer (it ended first, or is stuck) was not taken either, nor is one whose
// sender's time-out passed while the program kept it: the sender withdraws it, and the program,
// unless it answered first, drops it and says so (messageWithdrawn). So a sender
// always knows whether its message will be handled, and a message is never handled behind the
// back of a sender that gave up on it. An ending program also leaves a mark beside its lock, named
// after its process, from the moment it is asked to end (see ownEndingMarkPath()) until its lock
// is gone, so that a message it is too busy ending to answer counts as refused rather than failed,
// and a later start without messages knows that nothing will run once it has ended. A mark that
// names another process than the lock is none of the lock's. The ending mark is the running mark
// (ownRunningMarkPath()) renamed: the program makes that one as it begins to listen, so that its
// end is marked without a file to make then (a runtime folder out of room), and a later start
// tells a program that runs on (its running mark) from one it cannot tell about (no mark at all).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Delivery {
        Taken,   // the running program handles it
        Refused, // the running program is ending: it will not handle it
        Failed   // not delivered (errorString() says why); the running program does not handle it
    };

    // `key` names the lock file and the socket, both in `folder` (see runtimeFolder()).
    explicit SingleInstance(const QString &key = defaultKey(), const QString &folder = runtimeFolder(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class TakeOver {
        Taken,       // this object holds the identity now, and listens as a first start does
        HeldByOther, // another program took the identity meanwhile (a start beside this one)
        StillHeld,   // the program waited for still held the lock when the time-out passed
        NotTaken     // the lock could not be made (errorString() says why)
    };

    // True when another live program holds the identity. The first call decides: when the lock
    // is free, or held by nothing that answers and can be taken over, this object takes it and
    // starts listening, and the answer stays false.
    bool isRunning();
    // False when the program that holds the identity did not answer (isRunning() true): it
    // cannot be handed anything.
    bool isReachable() const { return bReachable; }
    // Whether the program that holds the identity had begun to end (it refuses messages from then
    // on, until it has let the identity go) when this start last looked: when it decided
    // (isRunning()), when it was refused a message, when another program took the identity
    // (takeOver()). What was seen then is kept, not looked at again: the program may have ended
    // since.
    bool isHolderEnding() const { return bHolderEnding; }
    // Whether the program that holds the identity showed, when this start last looked, that it
    // runs on (its running mark). When neither this nor isHolderEnding() is true, the start cannot
    // tell whether that program is ending: it could not make its mark, or is of an earlier version.
    bool isHolderRunningOn() const { return bHolderRunningOn; }

    // Sends one message to the running program and waits for its answer, trying to reach it
    // until the time-out has passed. With -1 the answer is waited for as long as the program keeps
    // the connection (one that has just taken the identity answers once it is built).
    Delivery sendMessage(const QString &message, int timeoutMs);

    // After the running program ended or refused a message: waits until its lock is free, at
    // most `timeoutMs` (-1: as long as it is held by a live program), and takes the identity
    // over. The wait ends too when another program holds the lock than the one waited for.
    TakeOver takeOver(int timeoutMs);

    // The mark that says this program is ending, beside the lock it holds; empty while it holds
    // none. It is made when the program stops accepting, or before, as the request to end arrives
    // (TerminationSignals), and removed with this object once the lock is gone.
    QString ownEndingMarkPath() const;
    // The mark that says this program runs on: made beside the lock as the program begins to
    // listen, and renamed to the ending mark as it begins to end. Empty when it could not be made
    // (errorString() says why) or the lock is not held.
    QString ownRunningMarkPath() const;

    // True while this object holds the lock and accepts messages.
    bool isListening() const;
    // Messages that arrived and wait for their answer: until startDelivering(), every one.
    int waitingMessages() const { return listUnanswered.size(); }
    QString errorString() const { return strError; }

    QString lockFilePath() const;
    // The socket's full path.
    QString serverName() const;

    // "tessaquill-<user id>-<digest of the home folder>": two homes of one user (as tests use)
    // are two identities.
    static QString defaultKey();
    // The user's runtime folder ($XDG_RUNTIME_DIR) when it is private to the user; else a folder
    // of mode 0700 that this user owns in the temporary folder, or in the user's cache folder when
    // someone else holds that name. Empty when there is none.
    static QString runtimeFolder();

    // The answers of the running program to each message.
    static constexpr char kAcknowledgement = '\x06';
    static constexpr char kRefusal = '\x15';
    // A later start whose time-out passed withdraws its message; a program that had not taken it
    // yet answers that it dropped it.
    static constexpr char kWithdrawal = '\x18';
    static constexpr char kWithdrawn = '\x1a';
    // How long a start waits for the answer to its withdrawal.
    static constexpr int kWithdrawalAnswerMs = 2000;
    // Longest message accepted, in bytes of UTF-8.
    static constexpr quint32 kMaxMessageBytes = 1 << 20;
    // How long a lock whose socket does not answer is given, for a program that took its lock a
    // moment ago and is about to listen.
    static constexpr int kListenGraceMs = 1000;

public slots:
    // Messages are answered and delivered only from now on, once their receivers are connected:
    // one that arrives before (while the program is still being built, in the event loop of a box
    // of its start) waits unanswered, so that a later start is never told "taken" of a message
    // that nothing would have handled.
    void startDelivering();
    // From now on every message is refused: the program is ending. What has arrived already and
    // is not answered yet is refused at once, since the program may end before its event loop
    // runs again.
    void stopAccepting();

signals:
    // A message from a later start that the program takes, emitted from the event loop just
    // before the later start is told so: a receiver keeps it there (quickly, without running an
    // event loop), so that a program stopped right after the answer still has it.
    void messageArriving(const QString &message);
    // The same message once the later start was told it was taken: a receiver handles it.
    void messageReceived(const QString &message);
    // A message kept (messageArriving) whose sender gave up before it could be told it was taken
    // (the keeping took longer than its time-out): it is not taken, and what was kept of it goes.
    void messageWithdrawn(const QString &message);

private slots:
    void acceptConnections();
    void readMessage();
    void answerNext();

private:
    struct Unanswered
    {
        QPointer<QLocalSocket> socket;
        QString message;
    };

    bool takeLock();
    bool removeLockOfGoneProgram();
    bool isLockHolderGone() const;
    bool findsHolder();
    qint64 lockHolder() const;
    void noteHolder(qint64 pid);
    bool answers(int timeoutMs);
    QString endingMarkPath(qint64 pid) const;
    QString runningMarkPath(qint64 pid) const;
    bool isMarkedEnding(qint64 pid) const;
    bool isMarkedRunning(qint64 pid) const;
    void noteHolderOnceMarked(int timeoutMs);
    void removeLeftMarks();
    void makeRunningMark();
    void markEnding();
    Delivery refusedAsEnding();
    bool listen();
    bool connectToRunning(QLocalSocket &socket, int timeoutMs);
    static bool waitForAnswer(QLocalSocket &socket, int timeoutMs);
    static bool withdraw(QLocalSocket &socket);
    bool isSenderWaiting(QLocalSocket *socket);
    static void sendAnswer(QLocalSocket *socket, char answer);
    void answer(const Unanswered &entry);

    QString strKey;
    QString strFolder;
    QLockFile lockFile;
    QLocalServer *server = nullptr;
    QHash<QLocalSocket *, QByteArray> hashPending;
    QList<Unanswered> listUnanswered; // in arrival order
    bool bDecided = false;
    bool bRunning = false;
    bool bReachable = true;
    // What this start saw of the program that holds the identity (see isHolderEnding()).
    qint64 iHolder = 0;
    bool bHolderEnding = false;
    bool bHolderRunningOn = false;
    bool bRunningMarked = false;
    bool bAccepting = true;
    bool bDelivering = false;
    QString strError;
};

#endif // SINGLEINSTANCE_H
