/*
 * Runs the test server's listening socket on a thread of its own. startListening starts the thread
 * and blocks on a semaphore until run() has either bound the port or failed, then hands back the
 * port or the error. In run(), AcceptingServer accepts plain or TLS sockets, and each one gets an
 * HttpTestConnection living in this thread. The thread's event loop serves them until it is told
 * to quit.
 */
#include "HttpTestListener.h"

#include "HttpTestConnection.h"
#include "HttpTestServer.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

namespace {

// Accepts plain connections, or TLS ones with the server's certificate.
class AcceptingServer : public QTcpServer
{
public:
    // The certificate and key are read once here; the key is taken as RSA in PEM form.
    explicit AcceptingServer(const HttpTestServer *owner) : owner(owner)
    {
        if (!owner->isTls())
            return;
        const TestCertificates::Identity identity = owner->certificate();
        certificate = identity.certificate();
        key = QSslKey(identity.keyPem, QSsl::Rsa, QSsl::Pem);
    }

protected:
    // For TLS the handshake starts before the socket is queued; the peer is not asked for a
    // certificate.
    void incomingConnection(qintptr descriptor) override
    {
        if (!owner->isTls()) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto *socket = new QSslSocket(this);
        // A descriptor that cannot be taken over is dropped, and that connection is lost.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->startServerEncryption();
        addPendingConnection(socket);
    }

private:
    const HttpTestServer *owner;
    QSslCertificate certificate;
    QSslKey key;
};

} // namespace

HttpTestListener::HttpTestListener(HttpTestServer *server, quint16 port)
    : server(server), requestedPort(port)
{
}

bool HttpTestListener::startListening(quint16 &port, QString &reason)
{
    start();
    // Both paths of run() release once, after writing `boundPort` or `error`, so these reads see
    // the result.
    listening.acquire();
    port = boundPort;
    reason = error;
    return error.isEmpty();
}

void HttpTestListener::run()
{
    AcceptingServer tcpServer(server);
    // Listens on loopback only; port 0 lets the system choose, and serverPort reads the choice
    // back.
    if (!tcpServer.listen(QHostAddress::LocalHost, requestedPort)) {
        error = tcpServer.errorString();
        listening.release();
        return;
    }
    boundPort = tcpServer.serverPort();
    // Every queued socket is drained in one signal, and each connection is created in this thread.
    QObject::connect(&tcpServer, &QTcpServer::newConnection, &tcpServer, [this, &tcpServer] {
        while (QTcpSocket *socket = tcpServer.nextPendingConnection())
            new HttpTestConnection(socket, server);
    });
    listening.release();
    // Runs until quit() from HttpTestServer::stop.
    exec();
    // The sockets are children of the listening server, the connections children of their
    // sockets: leaving this scope closes and deletes them all in this thread.
}
