/*
 * Serves one accepted connection on its own thread: run() wraps the descriptor in a socket (with a
 * server-side TLS handshake on a TLS server), sends the greeting, then handles command lines until
 * QUIT, a fault that ends the connection, the client leaving or the server stopping. Replies go
 * through sendLine() and sendRaw(), which apply the throttle, and flush(), which blocks until the
 * socket has written them. The thread runs no event loop, so the socket moves only through its
 * blocking wait calls. Article lookup, held bodies, credentials and the event log all belong to
 * the server.
 */
#include "NntpTestSession.h"

#include <QDateTime>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>

#include <memory>

namespace {

// Blocking waits are cut into 20 ms steps so that stopping() and the connection state are checked
// between them.
const int PollMs = 20;
const int HandshakeTimeoutMs = 10000;
const int SplitPauseMs = 150;
// Above this much buffered output a writer waits for the socket to drain.
const qint64 WriteHighWater = 4 * 1024 * 1024;

// "AUTHINFO USER bob" gives "AUTHINFO"; a line without a blank is returned whole.
QByteArray firstWord(const QByteArray &text)
{
    const int blank = text.indexOf(' ');
    return blank < 0 ? text : text.left(blank);
}

QByteArray afterFirstWord(const QByteArray &text)
{
    const int blank = text.indexOf(' ');
    // "AUTHINFO USER bob" gives "USER bob"; a single word gives an empty array.
    return blank < 0 ? QByteArray() : text.mid(blank + 1).trimmed();
}

} // namespace

NntpTestSession::NntpTestSession(NntpTestServer *server, qintptr descriptor, int number,
                                 const NntpTestServer::ConnectionFaults &faults)
    : server(server), descriptor(descriptor), number(number), faults(faults)
{
    setObjectName(QStringLiteral("nntp-test-session"));
}

void NntpTestSession::run()
{
    // The socket is owned here and destroyed when run() returns; the member is a borrowed pointer,
    // reset just before that.
    std::unique_ptr<QTcpSocket> owned(server->isTls() ? new QSslSocket() : new QTcpSocket());
    socket = owned.get();
    // However the session ends, the socket is aborted and "close" recorded.
    if (openSocket()) {
        sendGreeting();
        if (faults.closeAfterGreeting)
            flush();
        else
            serveCommands();
    }
    socket->abort();
    server->record(number, QStringLiteral("close"));
    socket = nullptr;
}

bool NntpTestSession::openSocket()
{
    // A refused descriptor ends the session with no "accept" event, though run() still records
    // "close".
    if (!socket->setSocketDescriptor(descriptor))
        return false;
    server->record(number, QStringLiteral("accept"));
    if (!server->isTls())
        return true;
    QSslSocket *sslSocket = static_cast<QSslSocket *>(socket);
    // The certificate is read per connection, so setCertificate() takes effect from the next
    // accepted connection.
    const TestCertificates::Identity identity = server->certificate();
    sslSocket->setLocalCertificate(identity.certificate());
    sslSocket->setPrivateKey(QSslKey(identity.keyPem, QSsl::Rsa, QSsl::Pem));
    // Nothing is asked of the client's certificate.
    sslSocket->setPeerVerifyMode(QSslSocket::VerifyNone);
    sslSocket->startServerEncryption();
    // Blocks this thread for up to 10 s while the handshake runs.
    if (sslSocket->waitForEncrypted(HandshakeTimeoutMs))
        return true;
    // A client that refuses the certificate ends the handshake: nothing more comes from it.
    server->record(number, QStringLiteral("handshake failed"));
    return false;
}

void NntpTestSession::sendGreeting()
{
    // The delay comes before every greeting kind, Greeting::None included.
    pause(faults.greetingDelayMs);
    switch (faults.greeting) {
    case NntpTestServer::Greeting::Normal:
        sendLine("200 tessaquill test server ready (posting ok)");
        break;
    case NntpTestServer::Greeting::PostingDisabled:
        sendLine("201 tessaquill test server ready (no posting)");
        break;
    case NntpTestServer::Greeting::Wrong:
        sendLine("502 service permanently unavailable");
        break;
    case NntpTestServer::Greeting::None:
        // Nothing is sent and no "greeting" recorded; commands are still read afterwards.
        return;
    case NntpTestServer::Greeting::Split:
        // The "200" code is cut after two characters, flushed, and the rest follows after
        // SplitPauseMs.
        sendRaw("20");
        flush();
        pause(SplitPauseMs);
        sendLine("0 tessaquill test server ready (posting ok)");
        break;
    case NntpTestServer::Greeting::Endless:
        // Recorded before sending, because sendEndlessLine() returns only once the client has gone
        // or the server stops.
        server->record(number, QStringLiteral("greeting"));
        sendRaw("200 ");
        sendEndlessLine();
        return;
    }
    flush();
    server->record(number, QStringLiteral("greeting"));
}

void NntpTestSession::serveCommands()
{
    while (!server->stopping()) {
        // Complete buffered lines are handled before the connection state is checked, so commands
        // that arrived just before the client closed are still handled.
        if (socket->canReadLine()) {
            const QByteArray line = socket->readLine();
            // The line is logged before it is handled, so commands() also lists a command that
            // ends the connection.
            server->record(number, QString::fromLatin1(line.trimmed()));
            if (!handleCommand(line.trimmed()))
                return;
            continue;
        }
        if (!connected())
            return;
        // A partial line stays buffered; the wait returns within PollMs so stopping() is checked
        // again.
        socket->waitForReadyRead(PollMs);
    }
}

bool NntpTestSession::connected() const
{
    return socket->state() == QAbstractSocket::ConnectedState;
}

// Returns false when the connection must end.
bool NntpTestSession::handleCommand(const QByteArray &line)
{
    // After AUTHINFO SIMPLE the next line is taken as credentials, whatever it says.
    if (awaitingSimpleLogin) {
        handleSimpleLogin(line);
        return true;
    }
    // Only the command word is matched case-insensitively; arguments keep their case.
    const QByteArray command = firstWord(line).toUpper();
    const QByteArray argument = afterFirstWord(line);
    if (command == "QUIT") {
        sendLine("205 closing connection");
        flush();
        return false;
    }
    if (command == "AUTHINFO") {
        handleAuthinfo(argument);
    } else if (command == "MODE") {
        sendLine("200 reader mode");
    } else if (command == "HELP") {
        // A faulty help text never completes, so the connection ends after it.
        if (faults.helpText != NntpTestServer::HelpText::Normal) {
            sendEndlessHelp();
            return false;
        }
        if (!faults.helpReply.isEmpty())
            sendLine(faults.helpReply);
        else
            sendTextReply("100 help text follows", {"  authinfo user|pass|generic|simple", "  body [<message-id>|number]"});
    } else if (command == "CAPABILITIES") {
        sendTextReply("101 capability list follows", {"VERSION 2", "READER", "AUTHINFO USER"});
    } else if (command == "DATE") {
        // AUTHINFO, MODE, HELP, CAPABILITIES and DATE are answered before the log-in check; the
        // commands below need log-in when credentials are set.
        sendLine("111 " + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1());
    } else if (!loggedInOrRefuse()) {
        // refused with 480
    } else if (command == "BODY") {
        // The delay comes before the lookup and before any hold of the article.
        pause(faults.bodyDelayMs);
        handleBody(argument);
        if (faults.closeAfterBody) {
            flush();
            return false;
        }
    } else if (command == "STAT") {
        handleStat(argument);
    } else if (command == "GROUP") {
        handleGroup(argument);
    } else if (command == "LIST") {
        QList<QByteArray> lines;
        for (const QString &group : server->groups())
            lines.append(group.toLatin1() + " 0 1 y");
        sendTextReply("215 list of newsgroups follows", lines);
    } else {
        sendLine("500 unknown command");
    }
    return flush();
}

bool NntpTestSession::loggedInOrRefuse()
{
    if (loggedIn || !server->loginRequired())
        return true;
    sendLine("480 authentication required");
    return false;
}

void NntpTestSession::handleAuthinfo(const QByteArray &arguments)
{
    // The delay applies to every AUTHINFO subcommand, unknown ones too.
    pause(faults.loginDelayMs);
    const QByteArray kind = firstWord(arguments).toUpper();
    const QByteArray value = afterFirstWord(arguments);
    if (kind == "USER") {
        // Kept for the following PASS; a PASS with no USER before it checks an empty user name.
        pendingUser = value;
        sendLine(faults.userReply.isEmpty() ? QByteArray("381 password required") : faults.userReply);
    } else if (kind == "PASS") {
        if (!faults.passReply.isEmpty()) {
            sendLine(faults.passReply);
            // A scripted reply logs in only when it begins with "281": "281 ok" does, "481 no"
            // does not.
            loggedIn = faults.passReply.startsWith("281");
        } else if (!faults.refuseLogin && server->checkCredentials(QString::fromLatin1(pendingUser), QString::fromLatin1(value))) {
            loggedIn = true;
            sendLine("281 authentication accepted");
        } else {
            sendLine("481 authentication failed");
        }
    } else if (kind == "GENERIC") {
        if (!faults.genericReply.isEmpty()) {
            sendLine(faults.genericReply);
            loggedIn = faults.genericReply.startsWith("281");
            return;
        }
        // The value is split at its first blank: "GENERIC bob secret" checks user "bob" with
        // password "secret".
        const bool accepted = !faults.refuseLogin
            && server->checkCredentials(QString::fromLatin1(firstWord(value)), QString::fromLatin1(afterFirstWord(value)));
        loggedIn = accepted;
        sendLine(accepted ? "281 authentication accepted" : "502 authentication failed");
    } else if (kind == "SIMPLE") {
        awaitingSimpleLogin = true;
        sendLine("350 send user and password");
    } else {
        sendLine("501 unknown authinfo");
    }
}

void NntpTestSession::handleSimpleLogin(const QByteArray &line)
{
    // Cleared first, so exactly one line after the 350 reply is taken as credentials.
    awaitingSimpleLogin = false;
    const bool accepted = !faults.refuseLogin
        && server->checkCredentials(QString::fromLatin1(firstWord(line)), QString::fromLatin1(afterFirstWord(line)));
    loggedIn = accepted;
    sendLine(accepted ? "250 authorization accepted" : "452 authorization rejected");
    // Flushed here because handleCommand() returns before its own flush on this path.
    flush();
}

bool NntpTestSession::lookUp(const QByteArray &argument, QString &messageId, NntpTestArticle &article, QByteArray &refusal)
{
    // Angle brackets mark a message id and anything else is taken as a number; "<a@b>" looks up
    // "a@b".
    if (argument.startsWith('<') && argument.endsWith('>')) {
        messageId = QString::fromLatin1(argument.mid(1, argument.size() - 2));
        // A Missing-fault article is found but refused as if it were absent.
        if (server->findArticle(messageId, article) && article.fault != NntpTestArticle::Fault::Missing)
            return true;
        refusal = "430 no such article";
        return false;
    }
    bool isNumber = false;
    const qint64 articleNumber = argument.toLongLong(&isNumber);
    if (isNumber && server->findArticleByNumber(articleNumber, messageId, article)
        && article.fault != NntpTestArticle::Fault::Missing)
        return true;
    // A number with no article gives 423; an unparsable argument, an empty one too, gives 501.
    refusal = isNumber ? "423 no article with that number" : "501 syntax error";
    return false;
}

void NntpTestSession::handleBody(const QByteArray &argument)
{
    QString messageId;
    NntpTestArticle article;
    QByteArray refusal;
    const bool found = lookUp(argument, messageId, article, refusal);
    // A held answer is held whatever it is, a refusal of a missing article too.
    if (!messageId.isEmpty())
        server->waitWhileHeld(messageId);
    // Every id that lookUp() set is waited on, so a BODY of a held id blocks here until
    // releaseBody() or stop(); an unknown number leaves the id empty and is answered at once.
    if (!found) {
        sendLine(refusal);
        return;
    }
    if (article.fault == NntpTestArticle::Fault::WrongStatus) {
        sendLine("412 no newsgroup has been selected");
        return;
    }
    if (article.fault == NntpTestArticle::Fault::NoStatus) {
        waitForClientToLeave();
        return;
    }
    // The status line always gives article number 0.
    const QByteArray status = "222 0 <" + messageId.toLatin1() + "> body follows";
    if (article.fault == NntpTestArticle::Fault::EndlessStatus) {
        sendRaw(status);
        sendEndlessLine();
        return;
    }
    if (article.fault == NntpTestArticle::Fault::SplitStatus) {
        sendRaw(status.left(2));
        flush();
        pause(SplitPauseMs);
        sendLine(status.mid(2));
    } else {
        sendLine(status);
    }
    // Endless articles get the status line, then chunks with no terminating line.
    if (article.fault == NntpTestArticle::Fault::Endless) {
        sendEndless();
        return;
    }
    sendBody(messageId, article);
}

void NntpTestSession::sendBody(const QString &messageId, const NntpTestArticle &article)
{
    const QByteArray wire = server->wireBodyOf(messageId, article);
    // Half the wire bytes go out, so a 1001-byte wire form sends 500; Stall then stays silent
    // until the client leaves, while Drop closes at once.
    if (article.fault == NntpTestArticle::Fault::Stall || article.fault == NntpTestArticle::Fault::Drop) {
        sendRaw(wire.left(wire.size() / 2));
        flush();
        if (article.fault == NntpTestArticle::Fault::Stall)
            waitForClientToLeave();
        socket->disconnectFromHost();
        return;
    }
    sendRaw(wire);
}

// Lines without end until the client goes away or the server stops.
void NntpTestSession::sendEndless()
{
    const QByteArray chunk = NntpTestArticle::generatedBody(256 * 1024, 1);
    while (!server->stopping() && connected()) {
        sendRaw(chunk);
        if (!flush())
            break;
    }
}

// One line that never ends: bytes without a line feed until the client goes away.
void NntpTestSession::sendEndlessLine()
{
    const QByteArray chunk(256 * 1024, 'x');
    while (!server->stopping() && connected()) {
        sendRaw(chunk);
        if (!flush())
            break;
    }
}

// A HELP reply whose text does not end as it should; the connection ends with it.
void NntpTestSession::sendEndlessHelp()
{
    sendLine("100 help text follows");
    switch (faults.helpText) {
    case NntpTestServer::HelpText::Silence:
        sendLine("  body [<message-id>|number]");
        flush();
        waitForClientToLeave();
        break;
    case NntpTestServer::HelpText::EndlessLine:
        sendEndlessLine();
        break;
    case NntpTestServer::HelpText::EndlessLines:
        // Without a pause, many lines a write.
        for (qint64 line = 0; !server->stopping() && connected();) {
            QByteArray lines;
            do {
                lines += "  help line " + QByteArray::number(line++) + ' ' + QByteArray(64, 'h') + "\r\n";
            } while (faults.helpLinePauseMs == 0 && lines.size() < 256 * 1024);
            sendRaw(lines);
            if (!flush())
                break;
            pause(faults.helpLinePauseMs);
        }
        break;
    case NntpTestServer::HelpText::Normal:
        break;
    }
}

void NntpTestSession::waitForClientToLeave()
{
    // Incoming data is left unread; the wait only notices a disconnect or a stop within PollMs.
    while (!server->stopping() && connected())
        socket->waitForReadyRead(PollMs);
}

// A status line, lines of text and the terminating line; with the fault, the parts
// arrive apart.
void NntpTestSession::sendTextReply(const QByteArray &status, const QList<QByteArray> &lines)
{
    sendLine(status);
    for (const QByteArray &line : lines) {
        // With the fault, the status line, each text line and the terminator are each flushed and
        // followed by a pause.
        if (faults.textReplyPauseMs > 0) {
            flush();
            pause(faults.textReplyPauseMs);
        }
        // A leading dot is doubled so no text line can be taken for the terminator.
        sendLine(line.startsWith('.') ? '.' + line : line);
    }
    if (faults.textReplyPauseMs > 0) {
        flush();
        pause(faults.textReplyPauseMs);
    }
    sendLine(".");
}

void NntpTestSession::sendLine(const QByteArray &line)
{
    sendRaw(line + "\r\n");
}

// Writes at the connection's throttle, if any; large writes wait for the socket to drain.
void NntpTestSession::sendRaw(const QByteArray &data)
{
    const quint64 rate = faults.throttleBytesPerSecond;
    if (rate == 0) {
        socket->write(data);
        // Output builds up in the socket until it exceeds WriteHighWater; then this thread waits
        // for it to drain, so an endless sender does not grow the buffer without bound.
        if (socket->bytesToWrite() > WriteHighWater)
            flush();
        return;
    }
    // Slices are a fiftieth of the rate and at least one byte: at 100000 bytes per second each
    // slice is 2000 bytes, one per 20 ms.
    const int slice = static_cast<int>(qMax<quint64>(1, rate / 50));  // every 20 ms
    QElapsedTimer clock;
    clock.start();
    qint64 sent = 0;
    for (int pos = 0; pos < data.size() && connected() && !server->stopping(); pos += slice) {
        const QByteArray part = data.mid(pos, slice);
        socket->write(part);
        flush();
        sent += part.size();
        // The time by which the bytes sent so far are due; 6000 bytes at 100000 per second are due
        // at 60 ms, so at 45 ms elapsed the thread sleeps 15 ms.
        const qint64 due = static_cast<qint64>(static_cast<quint64>(sent) * 1000 / rate);
        if (due > clock.elapsed())
            QThread::msleep(static_cast<unsigned long>(due - clock.elapsed()));
    }
}

// Waits until everything written has left; false when the connection is gone.
bool NntpTestSession::flush()
{
    // Returns false as soon as the connection is gone or the server stops, even with bytes still
    // queued.
    while (socket->bytesToWrite() > 0) {
        if (!connected() || server->stopping())
            return false;
        socket->waitForBytesWritten(PollMs);
    }
    return connected();
}

void NntpTestSession::pause(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void NntpTestSession::handleGroup(const QByteArray &argument)
{
    // Only an exact name match is found; the reply always describes an empty group, as in "211 0 1
    // 0 alt.binaries.test".
    if (server->groups().contains(QString::fromLatin1(argument)))
        sendLine("211 0 1 0 " + argument);
    else
        sendLine("411 no such group");
}

void NntpTestSession::handleStat(const QByteArray &argument)
{
    QString messageId;
    NntpTestArticle article;
    QByteArray refusal;
    // No current group or article is kept, so STAT without an argument is always refused.
    if (argument.isEmpty()) {
        sendLine("412 no newsgroup selected");
        return;
    }
    if (!lookUp(argument, messageId, article, refusal)) {
        sendLine(refusal);
        return;
    }
    // Articles without a number (-1) are reported as number 0.
    sendLine("223 " + QByteArray::number(qMax<qint64>(article.number, 0)) + " <" + messageId.toLatin1() + ">");
}
