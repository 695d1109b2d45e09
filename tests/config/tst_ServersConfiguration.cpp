/*
 * Tests how ServersConfiguration keeps each server in a file of its own: a 4096-byte plain block
 * holding the server's QDataStream record (stream version 12), enciphered with AES-256 in CBC mode
 * and followed by 32 zero bytes, 4128 bytes in all. The anonymous-namespace helpers build a
 * reference server, its stream record and an enciphered file made the same way, so tests can hand
 * the loader files it must accept or refuse. Each test first makes a TempHome, so its folders
 * start empty; some decrypt saved files with the external openssl program and compare them with
 * stored plain blocks. Other tests cover the byte-count files under Histo, deletion, the largest
 * record that fits, failed saves and records that cannot be read.
 */
#include "config/AppConfiguration.h"
#include "config/ServersConfiguration.h"
#include "model/NntpServer.h"
#include "platform/Aes.h"

#include "TempHome.h"

#include <QProcess>
#include "TestFiles.h"

#include <QtTest>

namespace {

// The same hex strings go to openssl as -K and -iv and to encipheredFile, so files written by
// saveServers must decrypt under them, and files built here must be read by loadServers.
const char keyHex[] = "3b7e19a4c2d85f06e1a94b27d0c3f58a6e2b91d47c05a3e8f16d29b4a7c0e53d";
const char ivHex[] = "9d4f2a6c81e07b35c6a19e58f20d4b73";



// Each call returns a new heap object with the same settings, so two calls give equal but distinct
// servers; the caller owns it, either through a server list or a QScopedPointer.
NntpServer *serverSeven()
{
    auto *server = new NntpServer;
    server->iId = 7;
    server->strHost = "news";
    server->strLogin = "u";
    server->strPassword = "p";
    server->strNickname = "N7";
    server->iPort = 563;
    server->iConnectionCount = 8;
    server->bStarted = true;
    server->bReserved = false;
    server->bSsl = true;
    return server;
}

// Tests compare these bytes rather than single fields, so every field the stream operator writes
// is checked at once; the size of this record also gives the offset where the data that follows it
// in the plain block begins.
QByteArray recordOf(const NntpServer &server)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(12);
    stream << server;
    return bytes;
}

// A server record file built from any plain block, enciphered as the program does.
QByteArray encipheredFile(QByteArray plain)
{
    // Cuts or extends the input to exactly the 4096 bytes that are enciphered; a record longer
    // than that loses its end.
    plain.resize(4096);
    QByteArray key = QByteArray::fromHex(keyHex);
    QByteArray iv = QByteArray::fromHex(ivHex);
    // Only the first 4096 bytes are overwritten by the cipher, so the last 32 stay zero, the same
    // trailer that the saved file is checked to carry.
    QByteArray out(4128, '\0');
    Aes aes;
    aes_ctx context;
    aes.aes_init_enc(&context, 256, reinterpret_cast<unsigned char *>(key.data()));
    aes.aes_init_iv(&context, reinterpret_cast<unsigned char *>(iv.data()));
    // 4096 is a multiple of the 16-byte AES block, so no padding is added, which is also why
    // openssl is run with -nopad.
    aes.aes_enc_cbc(reinterpret_cast<unsigned char *>(out.data()), reinterpret_cast<unsigned char *>(plain.data()),
                    4096, &context);
    return out;
}

// Looked up anew on every call, and tests call it only after making their TempHome, so it names
// the servers folder of the running test.
QString serversFolder()
{
    return AppConfiguration::getServersFolder();
}

} // namespace

// Qt Test runs each private slot as one test; the _data slot fills the rows for the slot of the
// same name without it.
class tst_ServersConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // Server 7 is saved, then its file is checked in three parts: the total length, the zero
    // trailer, and the first 4096 bytes decrypted and compared with a stored plain block.
    void recordFileHasTheDocumentedBytes()
    {
        TempHome home;
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        QVERIFY(servers.saveServers());

        const QString path = home.dataFolder() + "/Servers/Server_7";
        const QByteArray file = readFile(path);
        QCOMPARE(file.size(), 4128);
        QCOMPARE(file.mid(4096), QByteArray(32, '\0'));

        QProcess openssl;
        // Without -nopad openssl would look for padding in the last block and fail, since the
        // file's block carries none.
        openssl.start("openssl", {"enc", "-d", "-aes-256-cbc", "-nopad", "-K", keyHex, "-iv", ivHex});
        QVERIFY2(openssl.waitForStarted(), "the openssl program is needed");
        openssl.write(file.left(4096));
        openssl.closeWriteChannel();
        // The test fails if openssl has not finished within 30 seconds.
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        const QByteArray plain = openssl.readAllStandardOutput();
        QCOMPARE(plain, readFile(TQ_TEST_DATA "/config/server-7-plain-block.bin"));
    }

    void savedServersLoadBack()
    {
        TempHome home;
        {
            // The writer lives in its own scope, so it is gone before a new instance loads from
            // the files alone.
            ServersConfiguration servers;
            servers.listServers.append(serverSeven());
            auto *other = new NntpServer;
            other->iId = 12;
            other->strHost = "other.example";
            other->strNickname = QString::fromUtf8("Ötherß");
            servers.listServers.append(other);
            QVERIFY(servers.saveServers());
        }
        ServersConfiguration loaded;
        loaded.loadServers();
        QCOMPARE(loaded.listServers.size(), 2);
        // The load order is not assumed: each server is picked out by its id.
        NntpServer *seven = loaded.listServers.at(0)->iId == 7 ? loaded.listServers.at(0) : loaded.listServers.at(1);
        NntpServer *twelve = loaded.listServers.at(0)->iId == 12 ? loaded.listServers.at(0) : loaded.listServers.at(1);
        QScopedPointer<NntpServer> expected(serverSeven());
        QCOMPARE(recordOf(*seven), recordOf(*expected));
        QCOMPARE(twelve->strNickname, QString::fromUtf8("Ötherß"));
        // A login that was never set comes back null, not merely empty, so the round trip keeps a
        // null text apart from an empty one.
        QVERIFY(twelve->strLogin.isNull());
        // The downloaded byte count is not part of the record; with no Histo file written it loads
        // as zero.
        QCOMPARE(seven->uiBytesDownloaded, quint64(0));
    }

    // A record file of an earlier version is read as before, as a server that trusts no
    // certificate.
    void earlierRecordFileTrustsNoCertificate()
    {
        TempHome home;
        QVERIFY(QDir().mkpath(serversFolder()));
        // The stored plain block holds only the earlier record, so the file is what an earlier
        // version would have saved.
        QVERIFY(writeFile(serversFolder() + "/Server_7",
                          encipheredFile(readFile(TQ_TEST_DATA "/config/server-7-plain-block.bin"))));
        ServersConfiguration loaded;
        loaded.loadServers();
        QCOMPARE(loaded.listServers.size(), 1);
        QScopedPointer<NntpServer> expected(serverSeven());
        QCOMPARE(recordOf(*loaded.listServers.first()), recordOf(*expected));
        QVERIFY(loaded.listServers.first()->baTrustedCertificateSha256.isEmpty());
    }

    // The fingerprint of a trusted certificate follows the earlier record in the plain block: an
    // earlier version, which reads the earlier record and no further, reads the same server.
    void trustedCertificateFollowsTheEarlierRecord()
    {
        TempHome home;
        // Thirty-two bytes, the length of a SHA-256 digest.
        const QByteArray fingerprint(32, '\xab');
        {
            ServersConfiguration servers;
            servers.listServers.append(serverSeven());
            servers.listServers.first()->baTrustedCertificateSha256 = fingerprint;
            QVERIFY(servers.saveServers());
        }
        QProcess openssl;
        openssl.start("openssl", {"enc", "-d", "-aes-256-cbc", "-nopad", "-K", keyHex, "-iv", ivHex});
        QVERIFY2(openssl.waitForStarted(), "the openssl program is needed");
        openssl.write(readFile(serversFolder() + "/Server_7").left(4096));
        openssl.closeWriteChannel();
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        const QByteArray earlierBlock = readFile(TQ_TEST_DATA "/config/server-7-plain-block.bin");
        QScopedPointer<NntpServer> seven(serverSeven());
        const int earlierRecord = recordOf(*seven).size();
        // The expected block is the earlier record unchanged, then the QByteArray length prefix
        // 0x00000020 (32, as a big-endian quint32), then the 32 fingerprint bytes, then zeros up
        // to 4096; for a record of N bytes the fingerprint takes bytes N+4 to N+35.
        QByteArray expected = earlierBlock.left(earlierRecord) + QByteArray::fromHex("00000020") + fingerprint;
        expected.append(4096 - expected.size(), '\0');
        QCOMPARE(openssl.readAllStandardOutput(), expected);

        ServersConfiguration loaded;
        loaded.loadServers();
        QCOMPARE(loaded.listServers.size(), 1);
        QCOMPARE(loaded.listServers.first()->baTrustedCertificateSha256, fingerprint);
    }

    // Two saves of the same server must give the same bytes, and the Hidden filter shows that no
    // temporary file is left beside the record.
    void sameServerTwiceGivesIdenticalFiles()
    {
        TempHome home;
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        QVERIFY(servers.saveServers());
        const QByteArray first = readFile(serversFolder() + "/Server_7");
        QVERIFY(servers.saveServers());
        QCOMPARE(readFile(serversFolder() + "/Server_7"), first);
        QCOMPARE(QDir(serversFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Server_7"});
    }

    // An id of -1 is written into the file name as the unsigned 32-bit value 4294967295 (2^32 -
    // 1).
    void negativeIdNamesTheFileUnsigned()
    {
        TempHome home;
        ServersConfiguration servers;
        auto *server = new NntpServer;
        server->iId = -1;
        servers.listServers.append(server);
        QVERIFY(servers.saveServers());
        QVERIFY(QFileInfo::exists(serversFolder() + "/Server_4294967295"));
    }

    void onlyValidRecordFilesLoad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");

        QScopedPointer<NntpServer> server(serverSeven());
        // The full 4128-byte file content; the rows around it change one thing at a time.
        const QByteArray good = ServersConfiguration::recordFileContent(*server);
        QTest::newRow("valid") << good << true;
        // A file one byte shorter or longer than 4128 is refused even when its first bytes are
        // valid.
        QTest::newRow("one byte short") << good.left(4127) << false;
        QTest::newRow("one byte long") << good + '\0' << false;

        // The rows bound the settings: port 0 and 65536 are refused and 65535 is accepted; 0, 101
        // and 5000 connections are refused and 100 is accepted.
        const auto withSettings = [](qint32 port, qint32 connections) {
            QScopedPointer<NntpServer> s(serverSeven());
            s->iPort = port;
            s->iConnectionCount = connections;
            return encipheredFile(recordOf(*s));
        };
        QTest::newRow("port 0") << withSettings(0, 4) << false;
        QTest::newRow("port 65536") << withSettings(65536, 4) << false;
        QTest::newRow("port 65535") << withSettings(65535, 4) << true;
        QTest::newRow("no connection") << withSettings(119, 0) << false;
        QTest::newRow("100 connections") << withSettings(119, 100) << true;
        QTest::newRow("101 connections") << withSettings(119, 101) << false;
        QTest::newRow("thousands of connections") << withSettings(119, 5000) << false;

        // Each damaged record changes a single byte of an otherwise valid record, so only the
        // text-length check can refuse it.
        QByteArray cutShort = recordOf(*server);
        cutShort[7] = char(0x7f); // the host claims far more bytes than the block holds
        QTest::newRow("text longer than the block") << encipheredFile(cutShort) << false;
        QByteArray odd = recordOf(*server);
        odd[7] = char(0x07); // odd byte length of a UTF-16 text
        QTest::newRow("damaged text length") << encipheredFile(odd) << false;

        QByteArray noise(4128, '\0');
        quint32 seed = 12345;
        for (char &byte : noise) {
            // A fixed seed and a linear congruential step give the same noise on every run; each
            // byte is the top 8 bits of the 32-bit state.
            seed = seed * 1103515245u + 12345u;
            byte = char(seed >> 24);
        }
        QTest::newRow("random bytes") << noise << false;
        QTest::newRow("all zeros") << QByteArray(4128, '\0') << false;
    }

    void onlyValidRecordFilesLoad()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        TempHome home;
        // The file is written under a name not of the Server_ form; the valid row still loads a
        // server, so the loader tries each file of the folder.
        QVERIFY(writeFile(serversFolder() + "/any-name.bin", content));
        ServersConfiguration servers;
        servers.loadServers();
        QCOMPARE(servers.listServers.size(), loads ? 1 : 0);
    }

    // What an interrupted save can leave beside a record: a complete copy under another name.
    void twoFilesOfOneIdLoadOneServer()
    {
        TempHome home;
        QScopedPointer<NntpServer> server(serverSeven());
        const QByteArray content = ServersConfiguration::recordFileContent(*server);
        QVERIFY(writeFile(serversFolder() + "/Server_7", content));
        QVERIFY(writeFile(serversFolder() + "/Server_7.xYz123", content));
        ServersConfiguration servers;
        servers.loadServers();
        // Both files carry id 7 and are complete, yet only one server is loaded from them.
        QCOMPARE(servers.listServers.size(), 1);
    }

    void missingFolderLoadsNothingAndCreatesNothing()
    {
        TempHome home;
        ServersConfiguration servers;
        servers.loadServers();
        QVERIFY(servers.listServers.isEmpty());
        // Loading with no servers folder must not create even the data folder.
        QVERIFY(!QFileInfo::exists(home.dataFolder()));
    }

    void byteCountFileSetsTheCounters()
    {
        TempHome home;
        ServersConfiguration written;
        written.listServers.append(serverSeven());
        written.listServers.first()->histoNbBytes.iCount = 1000000;
        written.listServers.first()->histoNbBytes.dtStart = QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5, 6));
        QVERIFY(written.saveServers());
        // saveServerHisto writes the count of the server with the given id to
        // Servers/Histo/Server_<id>, checked byte for byte against a stored record.
        written.saveServerHisto(7);
        QCOMPARE(readFile(home.dataFolder() + "/Servers/Histo/Server_7"),
                 readFile(TQ_TEST_DATA "/config/byte-count-record.bin"));

        ServersConfiguration loaded;
        loaded.loadServers();
        QCOMPARE(loaded.listServers.size(), 1);
        // Loading the server also reads its Histo file, which sets the downloaded byte count as
        // well as the histogram's count.
        QCOMPARE(loaded.listServers.first()->uiBytesDownloaded, quint64(1000000));
        QCOMPARE(loaded.listServers.first()->histoNbBytes.iCount, qint64(1000000));
        QCOMPARE(loaded.listServers.first()->histoNbBytes.dtStart, QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5, 6)));
    }

    // How long the program has waited for the server stopped follows its byte count, and goes
    // with it into the next start; a server with none keeps the file of 17 bytes that earlier
    // versions write and read (they read no further than the count).
    void byteCountFileKeepsTheWaitForTheStoppedServer()
    {
        TempHome home;
        ServersConfiguration written;
        written.listServers.append(serverSeven());
        written.listServers.first()->histoNbBytes.iCount = 1000000;
        written.listServers.first()->histoNbBytes.dtStart = QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5, 6));
        written.listServers.first()->iWaitedWhileStoppedMs = 599000;
        QVERIFY(written.saveServers());
        written.saveServerHisto(7);
        const QByteArray file = readFile(home.dataFolder() + "/Servers/Histo/Server_7");
        // The extra 8 bytes are 599000 as a big-endian 64-bit value (0x923d8).
        QCOMPARE(file, readFile(TQ_TEST_DATA "/config/byte-count-record.bin") + QByteArray::fromHex("00000000000923d8"));

        ServersConfiguration loaded;
        loaded.loadServers();
        QCOMPARE(loaded.listServers.size(), 1);
        QCOMPARE(loaded.listServers.first()->iWaitedWhileStoppedMs, qint64(599000));
        QCOMPARE(loaded.listServers.first()->histoNbBytes.iCount, qint64(1000000));

        // With the wait back to zero, the file returns to the stored 17-byte record, so the 8
        // extra bytes appear only when the wait is not zero.
        loaded.listServers.first()->iWaitedWhileStoppedMs = 0;
        loaded.saveAllServersHisto();
        QCOMPARE(readFile(home.dataFolder() + "/Servers/Histo/Server_7"),
                 readFile(TQ_TEST_DATA "/config/byte-count-record.bin"));
        ServersConfiguration again;
        again.loadServers();
        QCOMPARE(again.listServers.first()->iWaitedWhileStoppedMs, qint64(0));
    }

    void shortByteCountFileIsIgnored()
    {
        TempHome home;
        ServersConfiguration written;
        written.listServers.append(serverSeven());
        QVERIFY(written.saveServers());
        // A 5-byte Histo file is too short for a count: the server still loads, with both counters
        // at zero.
        QVERIFY(writeFile(home.dataFolder() + "/Servers/Histo/Server_7", QByteArray(5, '\x01')));
        ServersConfiguration loaded;
        loaded.loadServers();
        QCOMPARE(loaded.listServers.size(), 1);
        QCOMPARE(loaded.listServers.first()->uiBytesDownloaded, quint64(0));
        QCOMPARE(loaded.listServers.first()->histoNbBytes.iCount, qint64(0));
    }

    void byteCountOfUnknownIdWritesNothing()
    {
        TempHome home;
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        // No server has id 8, so not even a file for it may appear.
        servers.saveServerHisto(8);
        QVERIFY(QDir(home.dataFolder() + "/Servers/Histo").entryList(QDir::Files).isEmpty());
    }

    void byteCountOfDuplicateIdTakesTheLastServer()
    {
        TempHome home;
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        servers.listServers.append(serverSeven());
        servers.listServers.at(0)->histoNbBytes.iCount = 1;
        servers.listServers.at(1)->histoNbBytes.iCount = 2;
        servers.saveServerHisto(7);
        // Both servers carry id 7; the first 8 bytes are the big-endian count 2, that of the later
        // server in the list.
        QCOMPARE(readFile(home.dataFolder() + "/Servers/Histo/Server_7").left(8), QByteArray::fromHex("0000000000000002"));
    }

    void allByteCountsAreWritten()
    {
        TempHome home;
        ServersConfiguration servers;
        for (int id = 1; id <= 3; ++id) {
            servers.listServers.append(new NntpServer);
            servers.listServers.last()->iId = id;
            servers.listServers.last()->histoNbBytes.iCount = id * 10;
        }
        servers.saveAllServersHisto();
        QCOMPARE(QDir(home.dataFolder() + "/Servers/Histo").entryList(QDir::Files, QDir::Name),
                 QStringList({"Server_1", "Server_2", "Server_3"}));
        // A server whose wait is zero gets the 17-byte file that earlier versions read.
        QCOMPARE(readFile(home.dataFolder() + "/Servers/Histo/Server_3").size(), 17);
    }

    void deleteServerRemovesItsFiles()
    {
        TempHome home;
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        auto *other = new NntpServer;
        other->iId = 8;
        servers.listServers.append(other);
        QVERIFY(servers.saveServers());
        servers.saveAllServersHisto();

        // An unknown id leaves the list and both record files untouched.
        servers.deleteServer(99);
        QCOMPARE(servers.listServers.size(), 2);
        QCOMPARE(QDir(serversFolder()).entryList(QDir::Files).size(), 2);

        // Deleting id 7 drops it from the list and removes both its record and its Histo file,
        // while the files of server 8 stay.
        servers.deleteServer(7);
        QCOMPARE(servers.listServers.size(), 1);
        QCOMPARE(servers.listServers.first()->iId, 8);
        QVERIFY(!QFileInfo::exists(serversFolder() + "/Server_7"));
        QVERIFY(!QFileInfo::exists(serversFolder() + "/Histo/Server_7"));
        QVERIFY(QFileInfo::exists(serversFolder() + "/Server_8"));

        // A second delete of the same id finds nothing and removes nothing.
        servers.deleteServer(7);
        QCOMPARE(servers.listServers.size(), 1);
        QVERIFY(QFileInfo::exists(serversFolder() + "/Histo/Server_8"));
    }

    // The four texts may hold 2032 UTF-16 code units together: a 4095-byte record.
    void longestRecordIsKeptWhole()
    {
        TempHome home;
        ServersConfiguration servers;
        auto *server = new NntpServer;
        server->iId = 1;
        server->strHost = QString(1000, 'h');
        server->strLogin = QString(500, 'l');
        server->strPassword = QString(500, 'p');
        server->strNickname = QString(32, 'n');
        servers.listServers.append(server);
        // The 4095 bytes fit in the 4096-byte block; each further UTF-16 code unit adds 2 bytes,
        // so one more would give 4097.
        QCOMPARE(recordOf(*server).size(), 4095);
        QVERIFY(servers.saveServers());
        ServersConfiguration loaded;
        loaded.loadServers();
        QCOMPARE(loaded.listServers.size(), 1);
        QCOMPARE(recordOf(*loaded.listServers.first()), recordOf(*server));
    }

    void tooLongRecordIsRefusedAndTheOthersWritten()
    {
        TempHome home;
        ServersConfiguration servers;
        auto *tooLong = new NntpServer;
        tooLong->iId = 1;
        tooLong->strHost = QString(2033, 'h');
        servers.listServers.append(tooLong);
        servers.listServers.append(serverSeven());
        // The nickname is set after the append; the error text below names the server by it.
        tooLong->strNickname = "long";
        // The too-long server makes saveServers return false, yet the server after it in the list
        // is still written.
        QVERIFY(!servers.saveServers());
        QVERIFY(!QFileInfo::exists(serversFolder() + "/Server_1"));
        QVERIFY(QFileInfo::exists(serversFolder() + "/Server_7"));
        // What was not saved is said, for the window to tell the user.
        QCOMPARE(servers.lastError, QString("The settings of server long are too long to be stored"));
        QVERIFY(!ServersConfiguration::fitsInRecord(*tooLong));
        QVERIFY(ServersConfiguration::fitsInRecord(*servers.listServers.last()));
        // takeFirst hands the pointer back, so it is deleted here; with only server 7 left, the
        // save succeeds and lastError is empty again.
        servers.listServers.takeFirst();
        delete tooLong;
        QVERIFY(servers.saveServers());
        QVERIFY(servers.lastError.isEmpty());
    }

    // A failed save leaves the previous file whole (the write goes through a temporary file).
    void failedSaveKeepsThePreviousFile()
    {
        TempHome home;
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        QVERIFY(servers.saveServers());
        const QByteArray before = readFile(serversFolder() + "/Server_7");
        // A host of 3000 code units cannot fit in the record, so this save fails, and the file
        // from the first save must still hold its earlier bytes.
        servers.listServers.first()->strHost = QString(3000, 'x');
        QVERIFY(!servers.saveServers());
        QCOMPARE(readFile(serversFolder() + "/Server_7"), before);
        QCOMPARE(QDir(serversFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Server_7"});
    }

    void saveWithoutAFolderFails()
    {
        TempHome home;
        // A plain file where the data folder should be makes creating the servers folder fail, and
        // lastError names that folder.
        QVERIFY(writeFile(home.dataFolder(), "blocking file"));
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        QVERIFY(!servers.saveServers());
        QCOMPARE(servers.lastError, "Failed to create directory " + serversFolder());
    }

    // A record the program wrote that cannot be read now is named for the user and stays as
    // it is; other files of the folder are passed over as before.
    void unreadableRecordsAreNamedAndKept()
    {
        TempHome home;
        QScopedPointer<NntpServer> seven(serverSeven());
        const QByteArray good = ServersConfiguration::recordFileContent(*seven);
        QByteArray zeros(4128, '\0');
        QVERIFY(writeFile(serversFolder() + "/Server_7", good));
        // Only files named exactly Server_<id> are reported when unreadable: the short copy with a
        // suffix and notes.txt are skipped without being named.
        QVERIFY(writeFile(serversFolder() + "/Server_3", good.left(2000)));
        QVERIFY(writeFile(serversFolder() + "/Server_4", zeros));
        QVERIFY(writeFile(serversFolder() + "/Server_5", QByteArray()));
        QVERIFY(writeFile(serversFolder() + "/Server_7.aB3dEf", good.left(100)));
        QVERIFY(writeFile(serversFolder() + "/notes.txt", "x"));
        ServersConfiguration servers;
        servers.loadServers();
        QCOMPARE(servers.listServers.size(), 1);
        QStringList named = servers.listUnreadableFiles;
        named.sort();
        QCOMPARE(named, QStringList({"Server_3", "Server_4", "Server_5"}));
        QCOMPARE(readFile(serversFolder() + "/Server_3"), good.left(2000));
        QCOMPARE(readFile(serversFolder() + "/Server_4"), zeros);
        QVERIFY(QFileInfo::exists(serversFolder() + "/Server_5"));
        // Their ids stay taken.
        QCOMPARE(servers.nextServerId(), 8);
        // No server in the list has id 4, so saving leaves the zero-filled file of that id as it
        // was.
        QVERIFY(servers.saveServers());
        QCOMPARE(readFile(serversFolder() + "/Server_4"), zeros);
    }

    void unwritableRecordIsNamed()
    {
        TempHome home;
        // A non-empty folder at the record's path keeps the file from being written, and lastError
        // names the record file.
        QVERIFY(QDir().mkpath(serversFolder() + "/Server_7/in-the-way"));
        ServersConfiguration servers;
        servers.listServers.append(serverSeven());
        QVERIFY(!servers.saveServers());
        QCOMPARE(servers.lastError, "Failed to write file " + serversFolder() + "/Server_7");
    }
};

// Runs the tests with a core application only, with no GUI.
QTEST_GUILESS_MAIN(tst_ServersConfiguration)
#include "tst_ServersConfiguration.moc"
