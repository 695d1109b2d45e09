/*
 * Turns the bytes of one accepted socket into requests and writes back the server's responses, one
 * request at a time. Incoming bytes pile up in `buffer`; takeRequest cuts one whole request off
 * its front, respond() on the server picks the response, and sendHead writes the status line and
 * headers. The body then goes out in one of three ways: all at once, in timed chunks
 * (sendBodyFrom), or as a generated body paced by bytesWritten (sendGenerated). endBody then
 * closes, stalls or finishes, and finishResponse moves on to the next buffered request. The
 * `answering` flag keeps a second response from starting before the first has ended.
 */
#include "HttpTestConnection.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray HeaderEnd("\r\n\r\n");

// A made body goes out in pieces of this size, and only while less than HighWater bytes wait
// in the socket: as fast as the client reads, never faster.
const qint64 PieceSize = 256 * 1024;
// Starting from an empty socket buffer, four pieces go out (0, 256, 512, 768 KiB waiting), and the
// next waits for bytesWritten.
const qint64 HighWater = 1024 * 1024;

// A line counts only with a colon after at least one character; names and values are trimmed, and
// order and repeats are kept.
QList<HttpTestServer::Header> parseHeaders(const QList<QByteArray> &lines)
{
    QList<HttpTestServer::Header> headers;
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            headers.append(HttpTestServer::Header(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    return headers;
}

} // namespace

// The connection is a child of its socket, so the deleteLater on disconnect deletes it too; `id`
// comes from the server's counter.
HttpTestConnection::HttpTestConnection(QTcpSocket *socket, HttpTestServer *server)
    : QObject(socket), socket(socket), server(server), id(server->newConnectionId())
{
    // A partial request stays in `buffer` until a later readyRead completes it.
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        buffer += this->socket->readAll();
        readRequests();
    });
    // Connected before the deleteLater, so the server records the close while the connection still
    // exists.
    connect(socket, &QTcpSocket::disconnected, this, [this] { this->server->connectionClosed(id); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Each drain of the socket asks for more of a generated body, which keeps it paced to the
    // client.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (generating)
            sendGenerated();
    });
}

void HttpTestConnection::readRequests()
{
    // Requests that arrive during a response wait in `buffer`; finishResponse calls back here when
    // that response ends.
    if (answering)
        return;
    HttpTestServer::Request request;
    if (!takeRequest(request))
        return;
    answering = true;
    headOnly = request.method == "HEAD";
    closeWhenDone = request.header("Connection").toLower() == "close"
                    || request.header("Proxy-Connection").toLower() == "close";
    response = server->respond(request);
    // With no Content-Length, only the close tells the client where the body ends.
    if (response.noContentLength)
        closeWhenDone = true;
    // `answering` is already set, so a delayed head still blocks later requests on this
    // connection.
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, [this] { sendHead(); });
    else
        sendHead();
}

// Needs the whole header block and as many body bytes as Content-Length says; a missing or
// unparsable length reads as 0, so the body is empty.
bool HttpTestConnection::takeRequest(HttpTestServer::Request &request)
{
    const int end = buffer.indexOf(HeaderEnd);
    if (end < 0)
        return false;
    // Lines are split on LF and a trailing CR is stripped, but the block itself must still end in
    // CRLF CRLF.
    QList<QByteArray> lines = buffer.left(end).split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // The request line is split on single spaces; a missing method, target or version stays empty.
    const QList<QByteArray> parts = lines.value(0).split(' ');
    request.line = lines.value(0);
    request.method = parts.value(0);
    request.target = parts.value(1);
    request.version = parts.value(2);
    request.headers = parseHeaders(lines.mid(1));
    const qint64 length = request.header("Content-Length").toLongLong();
    const qint64 bodyStart = end + HeaderEnd.size();
    // Nothing is consumed yet, so the next readyRead retries with the same bytes.
    if (buffer.size() - bodyStart < length)
        return false;
    request.body = buffer.mid(bodyStart, length);
    request.connection = id;
    // Only this request is removed, so a pipelined one behind it stays for the next call.
    buffer.remove(0, bodyStart + length);
    return true;
}

void HttpTestConnection::sendHead()
{
    // An empty `reason` falls back to reasonPhrase.
    QByteArray reason = response.reason.isEmpty() ? reasonPhrase(response.status) : response.reason;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason + "\r\n";
    for (const HttpTestServer::Header &header : qAsConst(response.headers))
        head += header.first + ": " + header.second + "\r\n";
    // Chunked takes precedence, and Content-Length is written only when the response neither goes
    // without one nor is endless.
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!response.noContentLength && !response.isEndless())
        head += "Content-Length: " + QByteArray::number(response.bodySize()) + "\r\n";
    if (closeWhenDone)
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    // HEAD gets the same headers but no body.
    if (headOnly) {
        finishResponse();
        return;
    }
    if (response.generatedBytes != 0) {
        const QByteArray pattern = response.generatedPattern.isEmpty() ? QByteArray("x") : response.generatedPattern;
        // There are enough repeats for a piece of PieceSize from any start within the pattern. For
        // "abc": (262144 + 3) / 3 + 1 = 87383 repeats, 262149 bytes, and start 2 + 262144 fits.
        patternBlock = pattern.repeated(int((PieceSize + pattern.size()) / pattern.size() + 1));
        // The defaulted pattern is stored back so generatedPiece never takes a modulo by zero.
        response.generatedPattern = pattern;
        generatedOffset = 0;
        generating = true;
        sendGenerated();
        return;
    }
    sendBodyFrom(0);
}

// How much of the body is sent: all of it, or up to the close or the stall; -1 without end.
qint64 HttpTestConnection::bodyLimit() const
{
    // Example: a 1000-byte body with closeAfterBodyBytes 300 gives 300. An endless body with
    // stallAfterBodyBytes 500 gives 500. With no fault set, the limit is the whole body.
    qint64 limit = response.isEndless() ? -1 : response.bodySize();
    for (const qint64 fault : {response.closeAfterBodyBytes, response.stallAfterBodyBytes}) {
        if (fault >= 0)
            limit = limit < 0 ? fault : qMin(limit, fault);
    }
    return limit;
}

void HttpTestConnection::sendGenerated()
{
    // This is called first from sendHead, then from each bytesWritten while `generating` is set.
    const qint64 limit = bodyLimit();
    while (socket->bytesToWrite() < HighWater && (limit < 0 || generatedOffset < limit)) {
        // The last piece is clipped so the offset lands exactly on the limit.
        const QByteArray piece = generatedPiece(generatedOffset, limit < 0 ? PieceSize : qMin(PieceSize, limit - generatedOffset));
        // In chunked form each piece is framed with its size in hex.
        socket->write(response.chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece);
        generatedOffset += piece.size();
    }
    // An endless body with no fault never gets here; it stops only when the client goes.
    if (limit >= 0 && generatedOffset >= limit) {
        generating = false;
        endBody(generatedOffset);
    }
}

// Bytes [offset, offset + size) of the body followed by the pattern repeated (fewer at the end
// of the body).
QByteArray HttpTestConnection::generatedPiece(qint64 offset, qint64 size) const
{
    // A piece never crosses from the fixed body into the pattern. With a 10-byte body at offset 8,
    // only 2 bytes come back, and the next piece starts the pattern.
    if (offset < response.body.size())
        return response.body.mid(int(offset), int(qMin<qint64>(size, response.body.size() - offset)));
    // The start is the position past the body modulo the pattern length, so the pattern runs on
    // unbroken across pieces: with "abc", body size + 4 starts at index 1.
    const int start = int((offset - response.body.size()) % response.generatedPattern.size());
    return patternBlock.mid(start, int(size));
}

void HttpTestConnection::sendBodyFrom(qint64 offset)
{
    const qint64 limit = bodyLimit();
    if (!response.chunked) {
        // Without chunking, everything up to the limit goes out in one write.
        socket->write(response.body.mid(offset, limit - offset));
        offset = limit;
    } else if (offset < limit) {
        const QByteArray chunk = response.body.mid(offset, qMin<qint64>(response.chunkSize, limit - offset));
        socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
        offset += chunk.size();
        if (offset < limit) {
            // The timer has this object as context, so it is dropped if the connection is deleted
            // first; `offset` is captured by value.
            QTimer::singleShot(response.chunkPauseMs, this, [this, offset] { sendBodyFrom(offset); });
            return;
        }
    }
    endBody(offset);
}

// After the last byte sent: the drop, the stall or the end of the response that it asks for.
void HttpTestConnection::endBody(qint64 offset)
{
    const qint64 size = response.isEndless() ? -1 : response.bodySize();
    // A fault only cuts the body when it falls before the full size. With a 100-byte body,
    // closeAfterBodyBytes 100 ends the response normally.
    const auto cutsTheBody = [size](qint64 fault) { return fault >= 0 && (size < 0 || fault < size); };
    if (cutsTheBody(response.closeAfterBodyBytes) && offset >= response.closeAfterBodyBytes) {
        socket->disconnectFromHost();
        return;
    }
    // `answering` stays set, so later requests on this connection are never answered.
    if (cutsTheBody(response.stallAfterBodyBytes))
        return;  // the connection stays open and silent until the client gives up
    // This is the zero-length chunk that ends a chunked body.
    if (response.chunked)
        socket->write("0\r\n\r\n");
    finishResponse();
}

void HttpTestConnection::finishResponse()
{
    // This clears `answering` first, so the readRequests call below can start the next pipelined
    // request already in `buffer`.
    answering = false;
    if (closeWhenDone) {
        socket->disconnectFromHost();
        return;
    }
    readRequests();
}

QByteArray HttpTestConnection::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Codes not listed get this generic phrase.
    default: return "Status";
    }
}
