#include "model/NntpServer.h"

NntpServer::NntpServer(QObject *parent)
    : QObject(parent)
{
}

NntpServer::~NntpServer() = default;

void NntpServer::copyRecordFieldsFrom(const NntpServer &other)
{
    iId = other.iId;
    strHost = other.strHost;
    strLogin = other.strLogin;
    strPassword = other.strPassword;
    strNickname = other.strNickname;
    iPort = other.iPort;
    iConnectionCount = other.iConnectionCount;
    bStarted = other.bStarted;
    bReserved = other.bReserved;
    bSsl = other.bSsl;
    baTrustedCertificateSha256 = other.baTrustedCertificateSha256;
}

QDataStream &operator<<(QDataStream &stream, const NntpServer &server)
{
    stream << server.iId << server.strHost << server.strLogin << server.strPassword << server.strNickname
           << server.iPort << server.iConnectionCount << server.bStarted << server.bReserved << server.bSsl;
    // Without a fingerprint the record is byte for byte the earlier one.
    if (!server.baTrustedCertificateSha256.isEmpty())
        stream << server.baTrustedCertificateSha256;
    return stream;
}

namespace {

// The fingerprint after the ten fields of the earlier record, when there is one: the zeros that
// fill the rest of a record file read as an empty array, the end of the data as none. Anything
// that is not a SHA-256 fingerprint trusts nothing; the stream stays good either way.
QByteArray readTrustedCertificate(QDataStream &stream)
{
    if (stream.status() != QDataStream::Ok || stream.atEnd())
        return QByteArray();
    QByteArray fingerprint;
    stream >> fingerprint;
    if (stream.status() != QDataStream::Ok) {
        stream.resetStatus();
        return QByteArray();
    }
    return fingerprint.size() == NntpServer::TrustedCertificateSha256Size ? fingerprint : QByteArray();
}

} // namespace

QDataStream &operator>>(QDataStream &stream, NntpServer &server)
{
    stream >> server.iId >> server.strHost >> server.strLogin >> server.strPassword >> server.strNickname
        >> server.iPort >> server.iConnectionCount >> server.bStarted >> server.bReserved >> server.bSsl;
    server.baTrustedCertificateSha256 = readTrustedCertificate(stream);
    return stream;
}
