/*
 * Checks how an NntpServer and its byte-count history write themselves to a QDataStream and read
 * themselves back. Each test writes at stream version 12, then compares the bytes with golden
 * files or reads them back into a fresh object. The server record has ten fields followed by an
 * optional trusted-certificate fingerprint. A reader that stops after the ten fields still gets
 * the same values, and a reader that finds no valid fingerprint after them gets an empty one. The
 * download counters are not part of the record, so neither reading nor copyRecordFieldsFrom
 * touches them.
 */
#include "model/NntpServer.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

namespace {

QByteArray recordOf(const NntpServer &server)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The version is fixed so the bytes do not depend on the Qt default and can be compared byte
    // for byte with the golden files.
    stream.setVersion(12);
    stream << server;
    return bytes;
}

QByteArray recordOf(const NntpServerHistoNbBytes &histo)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(12);
    stream << histo;
    return bytes;
}

// What an earlier version reads of a record: the ten first fields, and nothing after them.
struct EarlierFields {
    qint32 id = 0;
    QString host, login, password, nickname;
    qint32 port = 0, connections = 0;
    bool started = false, reserved = false, ssl = false;
};

// Reads the ten fields in the earlier order and ignores any trailing bytes, so an Ok status shows
// the fingerprint after them does not disturb the earlier layout.
QDataStream::Status readAsEarlierVersion(const QByteArray &record, EarlierFields &fields)
{
    QDataStream stream(record);
    stream.setVersion(12);
    stream >> fields.id >> fields.host >> fields.login >> fields.password >> fields.nickname >> fields.port
        >> fields.connections >> fields.started >> fields.reserved >> fields.ssl;
    return stream.status();
}

// The example server of the record's documentation (golden file server-record-example.bin).
void makeExample(NntpServer &server)
{
    // Login and password are set to empty, not null, because QDataStream writes a null QString and
    // an empty one differently and the golden bytes depend on that; the port keeps its default of
    // 119.
    server.iId = 3;
    server.strHost = QStringLiteral("h");
    server.strLogin = QLatin1String("");
    server.strPassword = QLatin1String("");
    server.strNickname = QStringLiteral("n");
    server.iConnectionCount = 4;
    server.bSsl = true;
}

// 64 hex digits give 32 bytes, the size of a SHA-256 digest.
const QByteArray Fingerprint = QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978");

QByteArray golden(const char *name)
{
    QFile file(QStringLiteral(TQ_TEST_DATA "/config/") + QLatin1String(name));
    // A missing file aborts the run, so a test can never pass by comparing against an empty array.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing golden file %s", name);
    return file.readAll();
}

} // namespace

class tst_NntpServer : public QObject
{
    Q_OBJECT

private slots:
    void newServerHasConstructionValues()
    {
        // Taking the time before and after construction brackets the start time the history takes
        // at that moment.
        const QDateTime before = QDateTime::currentDateTime();
        NntpServer server;
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(server.iId, 0);
        QCOMPARE(server.iPort, 119);
        QCOMPARE(server.iConnectionCount, 1);
        QVERIFY(server.strHost.isNull() && server.strLogin.isNull() && server.strPassword.isNull()
                && server.strNickname.isNull());
        QVERIFY(!server.bStarted && !server.bReserved && !server.bSsl);
        QVERIFY(server.baTrustedCertificateSha256.isEmpty());
        QCOMPARE(server.uiBytesDownloaded, quint64(0));
        QCOMPARE(server.histoNbBytes.iCount, qint64(0));
        QVERIFY(server.histoNbBytes.dtStart >= before && server.histoNbBytes.dtStart <= after);
    }

    void exampleRecordHasExactBytes()
    {
        NntpServer server;
        makeExample(server);
        QCOMPARE(recordOf(server), golden("server-record-example.bin"));
    }

    void recordRoundTrip_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nickname");
        // Null and empty strings are separate rows because QDataStream keeps the difference, and
        // the reader has to keep it too.
        QTest::newRow("null texts") << QString() << QString() << QString() << QString();
        QTest::newRow("empty texts") << QString("") << QString("") << QString("") << QString("");
        QTest::newRow("mixed") << QString("news.example.org") << QString() << QString("")
                               << QString::fromUtf8("Ünïcode ☃");
    }

    void recordRoundTrip()
    {
        QFETCH(QString, host);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, nickname);
        NntpServer written;
        written.iId = -5;
        written.strHost = host;
        written.strLogin = login;
        written.strPassword = password;
        written.strNickname = nickname;
        written.iPort = 563;
        written.iConnectionCount = 20;
        written.bStarted = true;
        written.bReserved = true;
        written.bSsl = false;
        written.uiBytesDownloaded = 99;

        NntpServer read;
        // Nonzero values are set before reading so the test can show that operator>> leaves the
        // counters alone.
        read.uiBytesDownloaded = 1234;
        read.histoNbBytes.iCount = 1234;
        const QDateTime start = read.histoNbBytes.dtStart;
        QDataStream stream(recordOf(written));
        stream.setVersion(12);
        stream >> read;
        QCOMPARE(stream.status(), QDataStream::Ok);
        // atEnd shows the reader takes exactly as many bytes as the writer produced.
        QVERIFY(stream.atEnd());

        QCOMPARE(read.iId, written.iId);
        QCOMPARE(read.strHost, host);
        QCOMPARE(read.strHost.isNull(), host.isNull());
        QCOMPARE(read.strLogin.isNull(), login.isNull());
        QCOMPARE(read.strPassword.isNull(), password.isNull());
        QCOMPARE(read.strNickname, nickname);
        QCOMPARE(read.iPort, 563);
        QCOMPARE(read.iConnectionCount, 20);
        QVERIFY(read.bStarted && read.bReserved && !read.bSsl);
        // The counters are not part of the record.
        QCOMPARE(read.uiBytesDownloaded, quint64(1234));
        QCOMPARE(read.histoNbBytes.iCount, qint64(1234));
        QCOMPARE(read.histoNbBytes.dtStart, start);
    }

    void copyTakesRecordFieldsOnly()
    {
        NntpServer configured;
        configured.iId = 9;
        configured.strHost = "host";
        configured.strNickname = "nick";
        configured.bSsl = true;
        configured.uiBytesDownloaded = 77;
        NntpServer copy;
        copy.copyRecordFieldsFrom(configured);
        // Comparing the serialised records covers every record field, including those this test
        // never sets.
        QCOMPARE(recordOf(copy), recordOf(configured));
        // The copy is freshly constructed, so a zero count shows the counter was not copied.
        QCOMPARE(copy.uiBytesDownloaded, quint64(0));
    }

    // A trusted certificate follows the ten fields of the earlier record, which an earlier
    // version reads as before (it reads no further).
    void trustedCertificateFollowsTheEarlierFields()
    {
        NntpServer written;
        makeExample(written);
        written.baTrustedCertificateSha256 = Fingerprint;
        const QByteArray record = recordOf(written);
        // The record is the example bytes followed by a QByteArray, which QDataStream writes as a
        // quint32 length (0x20, which is 32) and then the 32 fingerprint bytes.
        QCOMPARE(record, golden("server-record-example.bin") + QByteArray::fromHex("00000020") + Fingerprint);

        EarlierFields earlier;
        QCOMPARE(readAsEarlierVersion(record, earlier), QDataStream::Ok);
        QCOMPARE(earlier.id, 3);
        QCOMPARE(earlier.host, QStringLiteral("h"));
        QCOMPARE(earlier.nickname, QStringLiteral("n"));
        QCOMPARE(earlier.port, 119);
        QCOMPARE(earlier.connections, 4);
        QVERIFY(earlier.ssl && !earlier.started && !earlier.reserved);

        NntpServer read;
        QDataStream stream(record);
        stream.setVersion(12);
        stream >> read;
        QCOMPARE(stream.status(), QDataStream::Ok);
        QVERIFY(stream.atEnd());
        QCOMPARE(read.baTrustedCertificateSha256, Fingerprint);
        NntpServer copy;
        copy.copyRecordFieldsFrom(read);
        QCOMPARE(copy.baTrustedCertificateSha256, Fingerprint);
    }

    // A record of an earlier version, whatever follows it, is a server that trusts no certificate.
    void earlierRecordsTrustNoCertificate_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("nothing") << QByteArray();
        // 35 is the example record's size: id 4, "h" 4+2, empty login 4, empty password 4, "n"
        // 4+2, port 4, connections 4, three bools 3; the zeros pad it out to 4096.
        QTest::newRow("the zeros of a record file") << QByteArray(4096 - 35, '\0');
        // Only two of the four bytes of a length follow.
        QTest::newRow("a length cut short") << QByteArray::fromHex("0000");
        // The length says 32, but only 4 bytes follow.
        QTest::newRow("a length past the end") << QByteArray::fromHex("0000002001020304");
        // The length and bytes are complete, but 4 is not a fingerprint's size, so they are still
        // ignored.
        QTest::newRow("no fingerprint's length") << QByteArray::fromHex("0000000401020304");
    }

    void earlierRecordsTrustNoCertificate()
    {
        QFETCH(QByteArray, after);
        NntpServer read;
        // The fingerprint is preset so that an empty result proves the reader clears it.
        read.baTrustedCertificateSha256 = Fingerprint;
        QDataStream stream(golden("server-record-example.bin") + after);
        stream.setVersion(12);
        stream >> read;
        // The stream stays Ok whatever the tail holds, so a bad tail never makes the ten fields
        // unreadable.
        QCOMPARE(stream.status(), QDataStream::Ok);
        QVERIFY(read.baTrustedCertificateSha256.isEmpty());
        QCOMPARE(read.iId, 3);
        QCOMPARE(read.strNickname, QStringLiteral("n"));
        QVERIFY(read.bSsl);
    }

    void byteCountRecordHasExactBytes()
    {
        NntpServerHistoNbBytes histo;
        histo.iCount = 1000000;
        histo.dtStart = QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
        QCOMPARE(recordOf(histo), golden("byte-count-record.bin"));
    }

    void byteCountRoundTripKeepsMilliseconds()
    {
        NntpServerHistoNbBytes written;
        written.iCount = Q_INT64_C(0x0123456789AB);
        written.dtStart = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 999));
        const QByteArray bytes = recordOf(written);
        // 17 bytes: 8 for the qint64 count and 9 for the date, time and time spec that a
        // version-12 stream writes for a QDateTime.
        QCOMPARE(bytes.size(), 17);
        NntpServerHistoNbBytes read;
        QDataStream stream(bytes);
        stream.setVersion(12);
        stream >> read;
        QCOMPARE(read.iCount, written.iCount);
        QCOMPARE(read.dtStart, written.dtStart);
        QCOMPARE(read.dtStart.time().msec(), 999);
    }

    void resetRestartsCounting()
    {
        NntpServerHistoNbBytes histo;
        histo.iCount = 55;
        // An old start time makes the check after reset show that reset really moved the start to
        // now.
        histo.dtStart = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        const QDateTime before = QDateTime::currentDateTime();
        histo.reset();
        QCOMPARE(histo.iCount, qint64(0));
        QVERIFY(histo.dtStart >= before && histo.dtStart <= QDateTime::currentDateTime());
    }
};

QTEST_APPLESS_MAIN(tst_NntpServer)
#include "tst_NntpServer.moc"
