#ifndef NNTPSERVER_H
#define NNTPSERVER_H

#include "model/NntpServerHistoNbBytes.h"

#include <QByteArray>
#include <QDataStream>
#include <QObject>
#include <QString>

// One configured news server. Never copied as a whole: whoever needs a copy of its own builds a
// new NntpServer and takes the record fields one by one (copyRecordFieldsFrom does that); the
// byte counters stay with the configured instance.
class NntpServer : public QObject
{
    Q_OBJECT

public:
    // Bytes of a SHA-256 fingerprint.
    static constexpr int TrustedCertificateSha256Size = 32;

    explicit NntpServer(QObject *parent = nullptr);
    ~NntpServer() override;

    // Copies the record fields (id to SSL, and the trusted certificate) of another server;
    // counters are left alone.
    void copyRecordFieldsFrom(const NntpServer &other);

    qint32 iId = 0;
    QString strHost;
    QString strLogin;
    QString strPassword;
    QString strNickname;
    qint32 iPort = 119;
    qint32 iConnectionCount = 1;
    quint64 uiBytesDownloaded = 0; // kept equal to histoNbBytes.iCount
    NntpServerHistoNbBytes histoNbBytes;
    bool bStarted = false;
    bool bReserved = false; // kept in the record, decides nothing
    bool bSsl = false;
    // How long the program has waited, while another server could download, for this server to
    // be started since the user stopped it (or since it was added), summed over its runs; kept in
    // its byte-count file, not in its record. 0 while it runs.
    qint64 iWaitedWhileStoppedMs = 0;
    // The SHA-256 fingerprint of the one TLS certificate the user trusts for this server although
    // the usual checks refuse it (self-signed, say); empty while none is.
    QByteArray baTrustedCertificateSha256;
};

// Record of the record fields, in this order: id, host, login, password, nickname, port,
// connection count, started, reserved, SSL, then the trusted certificate's fingerprint as a byte
// array, written only when there is one. Earlier versions wrote the first ten fields alone and
// read no further: they read a record with the fingerprint as the same server without it. A
// record that ends after the SSL flag (or whose fingerprint cannot be read) is read as a server
// that trusts no certificate. Reading leaves the byte counters alone.
QDataStream &operator<<(QDataStream &stream, const NntpServer &server);
QDataStream &operator>>(QDataStream &stream, NntpServer &server);

#endif // NNTPSERVER_H
