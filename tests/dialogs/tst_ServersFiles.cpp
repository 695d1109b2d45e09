/*
 * Tests the servers-file import and export of DialogImportExportServers. saveServersFile writes a
 * list of NntpServer objects as XML and reports Saved, NotCreated or NotWritten. readServersFile
 * parses a file into newly allocated servers and, when it reads none, can put a reason into an
 * optional string; readOldServersFile reads the older format and passes each stored password
 * through a converter program found in a given folder. Each test gets a fresh QTemporaryDir from
 * init, where it writes its files, converter scripts and call logs. Servers from makeServer are
 * held by unique_ptr, lists returned by the readers are held by ReadServers, and results are
 * compared through describe strings that join id, host, port, connections, login, password,
 * nickname and ssl or plain with bars.
 */
#include "dialogs/DialogImportExportServers.h"
#include "model/NntpServer.h"

#include "FileSizeLimit.h"
#include "ServersTestSupport.h"
#include "StandInProgram.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// Owns what a reader returned.
struct ReadServers
{
    // Takes the list as the reader returned it; the destructor deletes every pointer in it, so a
    // test must neither delete these servers itself nor hand them to another owner.
    explicit ReadServers(const QList<NntpServer *> &list) : servers(list) {}
    ~ReadServers() { qDeleteAll(servers); }
    QList<NntpServer *> servers;
};

// Puts the server newServer builds into a unique_ptr, so it is deleted when the test returns,
// while raw pointers from get() go into the lists given to saveServersFile.
std::unique_ptr<NntpServer> makeServer(qint32 id, const QString &host, qint32 port,
                                       qint32 connections, const QString &login,
                                       const QString &password, const QString &nickname, bool ssl)
{
    return std::unique_ptr<NntpServer>(
        newServer(id, host, port, connections, login, password, nickname, ssl));
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare alike.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens for writing, every byte is written and the flush succeeds; the
// tests wrap it in QVERIFY so that a failed setup stops the test.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A servers file of `count` servers, each with a password, then `after` (the root's end when
// empty).
QByteArray serversXml(int count, const QByteArray &after = QByteArray())
{
    // Each server has only an address, a password and a nickname, so on reading its id is 0 and
    // port and connections take the defaults 119 and 1, as the last check of
    // readingStopsPastTheMostServersTaken expects.
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Servers>\n";
    // An estimate of about 110 bytes a server; QByteArray still grows when the lines run longer,
    // as they do once the numbers have several digits.
    xml.reserve(count * 110 + after.size() + 100);
    for (int i = 1; i <= count; ++i) {
        const QByteArray number = QByteArray::number(i);
        xml += "<Server><ServerAddress>news" + number + ".example</ServerAddress><Password>p" + number
               + "</Password><Nickname>n" + number + "</Nickname></Server>\n";
    }
    // A non-empty after takes the place of the closing tag, so a test can leave the root open and
    // follow the servers with anything, even text that is not XML.
    return xml + (after.isEmpty() ? QByteArray("</Servers>\n") : after);
}

} // namespace

// Qt Test runs init before each test function, and each _data slot supplies the rows for the slot
// of the same name without the suffix.
class tst_ServersFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void exportedServersReadBackTheSame_data();
    void exportedServersReadBackTheSame();
    void writtenDocument();
    void trustedCertificateFollowsTheEarlierElements();
    void trustedCertificateReadingRules_data();
    void trustedCertificateReadingRules();
    void readingRules_data();
    void readingRules();
    void readingStopsPastTheMostServersTaken_data();
    void readingStopsPastTheMostServersTaken();
    void olderFileOfTooManyServersStartsNoConverter();
    void textsAreReadUpToTheirBounds();
    void fileLargerThanAnyServersFileIsRefused_data();
    void fileLargerThanAnyServersFileIsRefused();
    void theMostServersAtTheirBoundsAreReadBack();

    void olderFilePasswordsGoThroughTheConverter();
    void converterOutputEnding_data();
    void converterOutputEnding();
    void failedConversionsDropTheirRecord_data();
    void failedConversionsDropTheirRecord();
    void converterPastItsTimeLimitIsKilled();
    void missingConverterKeepsRecordsWithoutPassword();

    void exportThatCannotBeCreatedFails_data();
    void exportThatCannotBeCreatedFails();
    void exportThatCannotBeWrittenKeepsTheEarlierFile();
    void exportReplacesAnEarlierFile();

private:
    QString writeConverter(const QByteArray &body);

    // Replaced in init before every test, so each test starts in an empty folder, and the previous
    // folder is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_ServersFiles::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

QString tst_ServersFiles::writeConverter(const QByteArray &body)
{
    // Writes body, which the tests give as shell script text, under the name the dialog uses for
    // its converter, inside this test's folder; readOldServersFile is then pointed at dir->path()
    // so that it finds the script.
    return StandInProgram::write(dir->path(),
                                 QLatin1String(DialogImportExportServers::ConverterProgram), body);
}

void tst_ServersFiles::exportedServersReadBackTheSame_data()
{
    // Each row tries characters that XML must escape or that are easily trimmed or lost, in the
    // three free texts of a server.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("nickname");

    QTest::newRow("plain") << "secret" << "reader" << "Main server";
    QTest::newRow("ampersand and less-than") << "a&b<c>d" << "me&you" << "<fast> & cheap";
    QTest::newRow("blanks inside and around") << " pass word " << " login" << "nick ";
    QTest::newRow("blanks only") << "   " << " " << "  ";
    // Text that looks like entities must come back exactly as written, so the writer has to escape
    // its ampersands instead of passing them through.
    QTest::newRow("quotes and entities as text") << "\"q\" 'a' &amp; &#65;" << "x" << "y";
    QTest::newRow("tab and line break") << "tab\there" << "line\nbreak" << "z";
    QTest::newRow("non-ASCII") << QString::fromUtf8("pässwörd–日本") << "användare" << "Серв";
    // Null strings, which must read back as empty texts.
    QTest::newRow("empty texts") << QString() << QString() << QString();
}

void tst_ServersFiles::exportedServersReadBackTheSame()
{
    QFETCH(QString, password);
    QFETCH(QString, login);
    QFETCH(QString, nickname);

    // The first server takes the row's texts; the second has a negative id and differs in every
    // field; the third is zero and empty apart from the row's password, so default values cannot
    // hide a field lost in writing.
    const auto first = makeServer(3, QStringLiteral("news.example.com"), 563, 20, login, password,
                                  nickname, true);
    const auto second = makeServer(-2, QStringLiteral("10.0.0.1"), 119, 1, QStringLiteral("b"),
                                   QStringLiteral("c"), QStringLiteral("second"), false);
    const auto third = makeServer(0, QString(), 0, 0, QString(), password, QString(), false);
    const QList<NntpServer *> servers{first.get(), second.get(), third.get()};
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));

    QCOMPARE(DialogImportExportServers::saveServersFile(path, servers),
             DialogImportExportServers::Saved);
    ReadServers read(DialogImportExportServers::readServersFile(path));
    QCOMPARE(describe(read.servers), describe(servers));
    // Runtime state is not carried by the file: every server read has no QObject parent, is
    // neither started nor reserved, and has downloaded nothing.
    for (const NntpServer *server : read.servers) {
        QVERIFY(!server->parent());
        QVERIFY(!server->bStarted && !server->bReserved);
        QCOMPARE(server->uiBytesDownloaded, quint64(0));
    }
}

void tst_ServersFiles::writtenDocument()
{
    const auto server = makeServer(7, QStringLiteral("news.example.com"), 563, 8,
                                   QStringLiteral("me"), QStringLiteral("a&b"),
                                   QStringLiteral("Home"), true);
    const auto other = makeServer(-1, QStringLiteral("h"), 119, 1, QString(), QString(),
                                  QStringLiteral("n"), false);
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    QCOMPARE(DialogImportExportServers::saveServersFile(path, {server.get(), other.get()}),
             DialogImportExportServers::Saved);
    // The exact bytes are checked: a declaration naming UTF-8, four spaces of indent for each
    // level, the eight elements in this order, & written as &amp;, empty texts as an open and
    // close tag pair, SSL as True or False, and the id -1 as 4294967295, that is 2^32 - 1, the
    // same 32 bits read as unsigned.
    QCOMPARE(QString::fromUtf8(fileBytes(path)),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Servers>\n"
                            "    <Server>\n"
                            "        <Id>7</Id>\n"
                            "        <ServerAddress>news.example.com</ServerAddress>\n"
                            "        <ServerPort>563</ServerPort>\n"
                            "        <ServerNbConnections>8</ServerNbConnections>\n"
                            "        <Login>me</Login>\n"
                            "        <Password>a&amp;b</Password>\n"
                            "        <Nickname>Home</Nickname>\n"
                            "        <IsSsl>True</IsSsl>\n"
                            "    </Server>\n"
                            "    <Server>\n"
                            "        <Id>4294967295</Id>\n"
                            "        <ServerAddress>h</ServerAddress>\n"
                            "        <ServerPort>119</ServerPort>\n"
                            "        <ServerNbConnections>1</ServerNbConnections>\n"
                            "        <Login></Login>\n"
                            "        <Password></Password>\n"
                            "        <Nickname>n</Nickname>\n"
                            "        <IsSsl>False</IsSsl>\n"
                            "    </Server>\n"
                            "</Servers>\n"));
}

// A server that trusts a certificate has one element more, after the eight of the earlier file,
// which an earlier version passes over; the others are written as before.
void tst_ServersFiles::trustedCertificateFollowsTheEarlierElements()
{
    const auto server = makeServer(7, QStringLiteral("own.example"), 563, 2, QString(), QString(),
                                   QStringLiteral("Own"), true);
    // 64 hexadecimal digits give 32 bytes, which the file is expected to show as 32 uppercase
    // pairs joined by colons.
    server->baTrustedCertificateSha256 =
        QByteArray::fromHex("00112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978");
    const auto other = makeServer(8, QStringLiteral("h"), 119, 1, QString(), QString(), QStringLiteral("n"), false);
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    QCOMPARE(DialogImportExportServers::saveServersFile(path, {server.get(), other.get()}),
             DialogImportExportServers::Saved);
    // TrustedCertificateSha256 comes ninth, after IsSsl, and only in the record of the server that
    // has a fingerprint; the second record holds the same eight elements as in writtenDocument.
    QCOMPARE(QString::fromUtf8(fileBytes(path)),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Servers>\n"
                            "    <Server>\n"
                            "        <Id>7</Id>\n"
                            "        <ServerAddress>own.example</ServerAddress>\n"
                            "        <ServerPort>563</ServerPort>\n"
                            "        <ServerNbConnections>2</ServerNbConnections>\n"
                            "        <Login></Login>\n"
                            "        <Password></Password>\n"
                            "        <Nickname>Own</Nickname>\n"
                            "        <IsSsl>True</IsSsl>\n"
                            "        <TrustedCertificateSha256>00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:01:23:"
                            "45:67:89:AB:CD:EF:0F:1E:2D:3C:4B:5A:69:78</TrustedCertificateSha256>\n"
                            "    </Server>\n"
                            "    <Server>\n"
                            "        <Id>8</Id>\n"
                            "        <ServerAddress>h</ServerAddress>\n"
                            "        <ServerPort>119</ServerPort>\n"
                            "        <ServerNbConnections>1</ServerNbConnections>\n"
                            "        <Login></Login>\n"
                            "        <Password></Password>\n"
                            "        <Nickname>n</Nickname>\n"
                            "        <IsSsl>False</IsSsl>\n"
                            "    </Server>\n"
                            "</Servers>\n"));
    ReadServers read(DialogImportExportServers::readServersFile(path));
    // Reading the file back must give both servers, the fingerprint included, as describe shows
    // them.
    QCOMPARE(describe(read.servers), describe({server.get(), other.get()}));
}

// The fingerprint is read in either case, with colons or without; anything else trusts nothing,
// and the server is read all the same.
void tst_ServersFiles::trustedCertificateReadingRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectTrusted");  // hexadecimal digits; empty: none
    // The same 32 bytes as in the export test, written as lowercase digits, which is also the form
    // toHex produces for the comparison.
    const QString digits = QStringLiteral("00112233445566778899aabbccddeeff0123456789abcdef0f1e2d3c4b5a6978");
    QTest::newRow("pairs and colons") << "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:01:23:45:67:89:AB:CD:EF:"
                                         "0F:1E:2D:3C:4B:5A:69:78"
                                      << digits;
    // A leading blank and a trailing line break around lowercase digits without colons are still
    // accepted.
    QTest::newRow("digits alone, small letters, blanks around") << QStringLiteral(" ") + digits + QStringLiteral("\n")
                                                                 << digits;
    QTest::newRow("empty") << QString() << QString();
    // 62 digits make 31 bytes and 66 make 33; only exactly 32 bytes are taken.
    QTest::newRow("one pair short") << digits.left(62) << QString();
    QTest::newRow("one pair more") << digits + QStringLiteral("00") << QString();
    QTest::newRow("not hexadecimal") << QString(64, QLatin1Char('g')) << QString();
    // "0:01" followed by the last 61 digits still holds 64 hexadecimal digits, but its first colon
    // splits off a single digit instead of a pair, so the text is refused.
    QTest::newRow("colons misplaced") << QStringLiteral("0:01") + digits.mid(3) << QString();
}

void tst_ServersFiles::trustedCertificateReadingRules()
{
    QFETCH(QString, text);
    QFETCH(QString, expectTrusted);
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    QVERIFY(writeBytes(path, "<Servers><Server><ServerAddress>own.example</ServerAddress><Nickname>Own</Nickname>"
                             "<IsSsl>True</IsSsl><TrustedCertificateSha256>"
                                 + text.toUtf8() + "</TrustedCertificateSha256></Server></Servers>"));
    ReadServers read(DialogImportExportServers::readServersFile(path));
    QCOMPARE(read.servers.size(), 1);
    // An empty array gives an empty hex string, which is how the rows say that no fingerprint is
    // trusted.
    QCOMPARE(QString::fromLatin1(read.servers.first()->baTrustedCertificateSha256.toHex()), expectTrusted);
    // The host shows that the rest of the record is read even when the fingerprint is refused.
    QCOMPARE(read.servers.first()->strHost, QStringLiteral("own.example"));
}

void tst_ServersFiles::readingRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<QString>("why"); // the start of what the user is told when none is read

    // As the expected strings show, a record lacking port and count gets 119 and 1 while empty
    // ones give 0 and 0, a port of 80000 is kept as read, and blanks around a nickname are kept.
    QTest::newRow("missing, empty, misspelt and non-numeric elements")
        << "reading-rules.tvp"
        << QStringList{"4|news.one.example|119|1|reader|secret|no port, no count|ssl",
                       "5|news.two.example|0|0|||empty port and count|ssl",
                       "6||119|0|||port in other letter case|ssl",
                       "-1||0|12|||elements in another order|plain",
                       "0||80000|1|||ssl one|plain",
                       "0||119|1|first||  blanks kept  |plain"}
        << QString();
    QTest::newRow("any root; server, SERVER; other children passed over")
        << "record-names.tvp"
        << QStringList{"1||119|1|||capital|plain", "2||119|1|||lower|plain",
                       "3||119|1|||upper|plain"}
        << QString();
    QTest::newRow("no ids: every server gets 0")
        << "no-ids.tvp"
        << QStringList{"0|a.example|119|1|||a|plain", "0|b.example|119|1|||b|plain",
                       "0|c.example|119|1|||c|plain"}
        << QString();
    // The reason is compared as a prefix, so a row gives only its start; the parser's message and
    // position follow notXml, and the "not XML" row spells them out.
    const QString noServer = QStringLiteral("The file holds no server: it is not a servers file, or an empty one.");
    const QString notXml = QStringLiteral("It is not a servers file: ");
    QTest::newRow("root without servers") << "no-servers.tvp" << QStringList() << noServer;
    QTest::newRow("empty file") << "empty.tvp" << QStringList() << notXml;
    QTest::newRow("not XML") << "not-xml.tvp" << QStringList() << notXml + QStringLiteral("Start tag expected. (line 1, column 1).");
    QTest::newRow("cut short: nothing of it") << "truncated.tvp" << QStringList() << notXml;
    QTest::newRow("missing file") << "absent.tvp" << QStringList()
                                  << QStringLiteral("The file cannot be read: no such file or folder.");
    QTest::newRow("a folder") << "." << QStringList() << QStringLiteral("It is a folder, not a servers file.");
}

void tst_ServersFiles::readingRules()
{
    QFETCH(QString, file);
    QFETCH(QStringList, servers);
    QFETCH(QString, why);

    // Set beforehand so that a file that gives servers can be shown to leave the string untouched;
    // a reason is written only when no server is read.
    QString whyNone = QStringLiteral("left from before");
    ReadServers read(DialogImportExportServers::readServersFile(serversFixture(file), &whyNone));
    QCOMPARE(describe(read.servers), servers);
    if (why.isEmpty())
        QCOMPARE(whyNone, QStringLiteral("left from before"));
    else
        QVERIFY2(whyNone.startsWith(why), qPrintable(whyNone));
}

// The reason expected whenever a file holds more servers than one import takes.
const char *const tooManyServers = "The file holds more than 1000 servers; the program imports at most 1000 from one file.";

void tst_ServersFiles::readingStopsPastTheMostServersTaken_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("why");

    // All 1000 are read, and the last must be news1000 with id 0, port 119 and one connection, as
    // checked at the end of the test.
    QTest::newRow("as many as are taken") << 1000 << QByteArray() << 1000 << QString();
    // What follows the server past the most is never read: had it been, the file would be
    // refused as no XML.
    QTest::newRow("one more, then no XML") << 1001 << QByteArray("<<< not XML") << 0 << QString::fromLatin1(tooManyServers);
    // 100,000 servers are refused the same way as 1001: past the most, the whole file gives
    // nothing rather than its first 1000.
    QTest::newRow("a hostile file of 100,000") << 100000 << QByteArray() << 0 << QString::fromLatin1(tooManyServers);
}

void tst_ServersFiles::readingStopsPastTheMostServersTaken()
{
    QFETCH(int, count);
    QFETCH(QByteArray, after);
    QFETCH(int, read);
    QFETCH(QString, why);

    const QString path = dir->filePath(QStringLiteral("many.tvp"));
    QVERIFY(writeBytes(path, serversXml(count, after)));
    QString whyNone;
    ReadServers servers(DialogImportExportServers::readServersFile(path, &whyNone));
    QCOMPARE(servers.servers.size(), read);
    QCOMPARE(whyNone, why);
    // Checked only when servers were read, since last() needs a non-empty list.
    if (read > 0)
        QCOMPARE(describe(servers.servers.last()), QStringLiteral("0|news1000.example|119|1||p1000|n1000|plain"));
}

void tst_ServersFiles::olderFileOfTooManyServersStartsNoConverter()
{
    // Each password would start the converter once: none is started for a file refused.
    const QString calls = dir->filePath(QStringLiteral("calls"));
    // The script appends its first argument to calls and prints ok, so the calls file exists only
    // if the converter ran at least once.
    writeConverter("echo \"$1\" >> '" + calls.toUtf8() + "'\nprintf ok");
    const QString path = dir->filePath(QStringLiteral("many.tvs"));
    QVERIFY(writeBytes(path, serversXml(1001)));
    QString whyNone;
    // The arguments are the file, the folder that holds the converter, the converter's time limit
    // and the reason string.
    ReadServers read(DialogImportExportServers::readOldServersFile(path, dir->path(), 60000, &whyNone));
    QVERIFY(read.servers.isEmpty());
    QCOMPARE(whyNone, QString::fromLatin1(tooManyServers));
    QVERIFY(!QFileInfo::exists(calls));
}

// A text past its bound is kept one character longer than the bound, so that the import still
// sees it break the bound, and no more of it is held.
void tst_ServersFiles::textsAreReadUpToTheirBounds()
{
    // 1 MiB of x in each text, far past every bound.
    const QByteArray huge(1024 * 1024, 'x');
    const QByteArray digits(64, '1');
    // The id is 64 ones and the port has 100 zeros before 119, both more digits than any 32-bit
    // number has; IsSsl starts with TRUE but goes on for 1 MiB.
    const QByteArray xml = "<Servers><Server><Id>" + digits + "</Id><ServerAddress>" + huge + "</ServerAddress><ServerPort>"
                     + QByteArray(100, '0') + "119</ServerPort><Login>" + huge + "</Login><Password>" + huge
                     + "</Password><Nickname>" + huge + "</Nickname><IsSsl>TRUE" + huge + "</IsSsl></Server></Servers>";
    const QString path = dir->filePath(QStringLiteral("long.tvp"));
    QVERIFY(writeBytes(path, xml));

    ReadServers read(DialogImportExportServers::readServersFile(path));
    QCOMPARE(read.servers.size(), 1);
    const NntpServer &server = *read.servers.first();
    // 513 characters are the bound 512 plus one for host, login and password; the nickname's 257
    // are its bound 256 plus one.
    QCOMPARE(server.strHost, QString(513, QLatin1Char('x')));
    QCOMPARE(server.strLogin, QString(513, QLatin1Char('x')));
    QCOMPARE(server.strPassword, QString(513, QLatin1Char('x')));
    QCOMPARE(server.strNickname, QString(257, QLatin1Char('x')));
    // Numbers too long for 32 bits stay no number, whatever their length; a long text is no "TRUE".
    QCOMPARE(server.iId, 0);
    QCOMPARE(server.iPort, 0);
    QVERIFY(!server.bSsl);

    // An older file's stored password past the bound is never handed to the converter: its
    // server is left out, as one whose password cannot be converted.
    const QString calls = dir->filePath(QStringLiteral("calls"));
    writeConverter("echo \"$1\" >> '" + calls.toUtf8() + "'\nprintf ok");
    const QString older = dir->filePath(QStringLiteral("long.tvs"));
    // The first stored password has 513 characters, one past the bound of 512, and the second
    // exactly 512.
    QVERIFY(writeBytes(older, "<Servers><Server><Nickname>long</Nickname><Password>" + QByteArray(513, 'p')
                                  + "</Password></Server><Server><Nickname>longest</Nickname><Password>"
                                  + QByteArray(512, 'p') + "</Password></Server></Servers>"));
    ReadServers converted(DialogImportExportServers::readOldServersFile(older, dir->path(), 60000));
    // Only the record with the 512-character password is kept, its password replaced by the
    // script's ok.
    QCOMPARE(describe(converted.servers), QStringList{"0||119|1||ok|longest|plain"});
    // The calls file holds a single line, the 512-character password and echo's line break, so the
    // 513-character password never started the script.
    QCOMPARE(fileBytes(calls), QByteArray(512, 'p') + '\n');
}

void tst_ServersFiles::fileLargerThanAnyServersFileIsRefused_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("a server and a comment past the bound") << "commented.tvp";
    // /dev/zero gives zeros without end, so the reader has to stop on the byte bound instead of
    // waiting for the end of the file.
    QTest::newRow("a device without end") << "/dev/zero";
}

void tst_ServersFiles::fileLargerThanAnyServersFileIsRefused()
{
    QFETCH(QString, file);

    const QByteArray server = "<Servers><Server><ServerAddress>a.example</ServerAddress><Nickname>a</Nickname></Server>";
    // Written for every row, though only the first row reads it: one valid server, then a comment
    // of MaxServersFileBytes bytes, so only the comment takes the file past the bound and the file
    // must be refused for its size despite the server it holds.
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("commented.tvp")),
                       server + "<!--" + QByteArray(DialogImportExportServers::MaxServersFileBytes, 'c')
                           + "--></Servers>"));
    // Absolute rows such as /dev/zero are used as given; the others name a file inside the test
    // folder.
    const QString path = file.startsWith(QLatin1Char('/')) ? file : dir->filePath(file);
    QString whyNone;
    ReadServers read(DialogImportExportServers::readServersFile(path, &whyNone));
    QVERIFY(read.servers.isEmpty());
    // Both rows must give no server and the same size reason.
    QCOMPARE(whyNone, QStringLiteral("The file is larger than 16 MiB, more than any servers file takes."));
}

// The bounds refuse nothing the program writes: the most servers it takes, every text at the
// editor's bound and each character written escaped, are read back whole.
void tst_ServersFiles::theMostServersAtTheirBoundsAreReadBack()
{
    std::vector<std::unique_ptr<NntpServer>> owned;
    QList<NntpServer *> servers;
    // A quote is a character the writer escapes, so each text at its bound grows on disk.
    const QString longest(512, QLatin1Char('"'));
    for (int i = 0; i < DialogImportExportServers::MaxServersInFile; ++i) {
        // Every field is at its upper end: the longest texts, port 65535, 100 connections and SSL
        // on.
        owned.push_back(makeServer(-1, longest, 65535, 100, longest, longest, QString(256, QLatin1Char('"')), true));
        servers << owned.back().get();
    }
    const QString path = dir->filePath(QStringLiteral("most.tvp"));
    QCOMPARE(DialogImportExportServers::saveServersFile(path, servers), DialogImportExportServers::Saved);
    // If each quote is written as &quot;, a server takes (3 × 512 + 256) × 6 = 10,752 bytes of
    // text, and the 1000 servers the refusal message names as the most take 10,752,000, past
    // 10,485,760 (10 MiB) yet under the 16 MiB the size refusal names.
    QVERIFY(QFileInfo(path).size() > 10 * 1024 * 1024);
    ReadServers read(DialogImportExportServers::readServersFile(path));
    QCOMPARE(read.servers.size(), servers.size());
    // Comparing the last server checks that nothing was cut off near the end of the largest file.
    QCOMPARE(describe(read.servers.last()), describe(servers.last()));
}

void tst_ServersFiles::olderFilePasswordsGoThroughTheConverter()
{
    // Each stored password reaches the converter as its one argument, whatever it holds; the
    // record with an empty password starts no converter.
    const QString calls = dir->filePath(QStringLiteral("calls"));
    // Logs each call as its argument count and first argument, then prints clear- before the
    // argument followed by CR LF, which the reader is expected to strip.
    writeConverter("printf '%s:%s\\n' \"$#\" \"$1\" >> '" + calls.toUtf8() + "'\n"
                   "printf 'clear-%s\\r\\n' \"$1\"");

    ReadServers read(
        DialogImportExportServers::readOldServersFile(serversFixture(QStringLiteral("older.tvs")),
                                                      dir->path(), 60000));
    // Record 2 has no stored password, so it keeps an empty one and starts no converter.
    QCOMPARE(describe(read.servers),
             (QStringList{"1|news.first.example|119|4|first|clear-stored one|first|plain",
                          "2|news.second.example|563|8|||no password|ssl",
                          "3|news.third.example|119|1|third|clear-\"quoted\" & $HOME|third|plain",
                          "4|news.fourth.example|119|1|fourth|clear-two;words|fourth|plain"}));
    // Three lines with a count of 1 show that passwords holding blanks, quotes, &, $HOME and ;
    // each arrive as one argument, with nothing expanded.
    QCOMPARE(QString::fromUtf8(fileBytes(calls)),
             QStringLiteral("1:stored one\n1:\"quoted\" & $HOME\n1:two;words\n"));
}

void tst_ServersFiles::converterOutputEnding_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("password");

    // printf in the script turns the backslash escapes into bytes, so "pw\\r\\n" prints p, w, CR
    // and LF.
    QTest::newRow("CR LF removed") << QByteArray("pw\\r\\n") << "pw";
    QTest::newRow("lone LF kept") << QByteArray("pw\\n") << "pw\n";
    // Only one CR LF at the very end is removed; a second pair before it stays in the password.
    QTest::newRow("two CR LF pairs keep one") << QByteArray("pw\\r\\n\\r\\n") << "pw\r\n";
    QTest::newRow("CR LF inside kept") << QByteArray("a\\r\\nb") << "a\r\nb";
    QTest::newRow("nothing printed") << QByteArray("") << "";
    // The octal escapes \303\244 print the two UTF-8 bytes of ä, and the output must be decoded as
    // UTF-8.
    QTest::newRow("UTF-8") << QByteArray("p\\303\\244ss\\r\\n") << QString::fromUtf8("päss");
}

void tst_ServersFiles::converterOutputEnding()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, password);

    writeConverter("printf '" + output + "'");
    ReadServers read(
        DialogImportExportServers::readOldServersFile(serversFixture(QStringLiteral("older.tvs")),
                                                      dir->path(), 60000));
    // The first record is the one checked for the ending; the second has no stored password and
    // stays empty whatever the converter prints.
    QCOMPARE(read.servers.size(), 4);
    QCOMPARE(read.servers.at(0)->strPassword, password);
    QCOMPARE(read.servers.at(1)->strPassword, QString());
}

void tst_ServersFiles::failedConversionsDropTheirRecord_data()
{
    QTest::addColumn<QByteArray>("failure");

    // What the converter does for the password of the third record.
    QTest::newRow("non-zero exit after an error text")
        << QByteArray("echo 'cannot convert this password'; exit 3");
    QTest::newRow("error text on standard error")
        << QByteArray("echo 'cannot convert' >&2; exit 1");
    // kill -9 $$ kills the script's own shell right after it printed partial, so a record must be
    // dropped even when the converter gave some output before dying by a signal.
    QTest::newRow("killed by a signal") << QByteArray("printf partial; kill -9 $$");
}

void tst_ServersFiles::failedConversionsDropTheirRecord()
{
    QFETCH(QByteArray, failure);

    // The case matches only the password of the third record, the one holding quoted, so the first
    // and fourth records still print ok.
    writeConverter("case \"$1\" in *quoted*) " + failure + " ;; esac\nprintf 'ok'");
    ReadServers read(
        DialogImportExportServers::readOldServersFile(serversFixture(QStringLiteral("older.tvs")),
                                                      dir->path(), 60000));
    // Only the third record is dropped; record 2 is kept with no password.
    QCOMPARE(describe(read.servers),
             (QStringList{"1|news.first.example|119|4|first|ok|first|plain",
                          "2|news.second.example|563|8|||no password|ssl",
                          "4|news.fourth.example|119|1|fourth|ok|fourth|plain"}));
}

void tst_ServersFiles::converterPastItsTimeLimitIsKilled()
{
    // A converter that hangs on the first password: that record is dropped, the converter is
    // gone, and the following records are still converted.
    const QString pidFile = dir->filePath(QStringLiteral("pid"));
    // exec replaces the shell with sleep under the same process id, so the id written to pidFile
    // is the process that hangs.
    writeConverter("if [ \"$1\" = 'stored one' ]; then echo $$ > '" + pidFile.toUtf8()
                   + "'; exec sleep 600; fi\nprintf 'ok'");

    ReadServers read(
        DialogImportExportServers::readOldServersFile(serversFixture(QStringLiteral("older.tvs")),
                                                      dir->path(), 500));
    QCOMPARE(describe(read.servers),
             (QStringList{"2|news.second.example|563|8|||no password|ssl",
                          "3|news.third.example|119|1|third|ok|third|plain",
                          "4|news.fourth.example|119|1|fourth|ok|fourth|plain"}));
    // The recorded process must be gone, so a converter the reader gives up on is not left
    // running.
    const qint64 pid = StandInProgram::readPid(pidFile);
    QVERIFY(pid > 0);
    QVERIFY(StandInProgram::isGone(pid));
}

void tst_ServersFiles::missingConverterKeepsRecordsWithoutPassword()
{
    // The converter is looked for in the given folder only, never on the PATH.
    QTemporaryDir empty;
    // The empty folder holds no converter, so only record 2, which has no password to convert, is
    // kept.
    ReadServers read(DialogImportExportServers::readOldServersFile(
        serversFixture(QStringLiteral("older.tvs")), empty.path(), 60000));
    QCOMPARE(describe(read.servers),
             QStringList{"2|news.second.example|563|8|||no password|ssl"});

    // The program's own folder holds no converter: the same result without a folder given.
    ReadServers fromProgramFolder(
        DialogImportExportServers::readOldServersFile(serversFixture(QStringLiteral("older.tvs"))));
    // Called with the file alone, the reader must give the same single record as with the empty
    // folder.
    QCOMPARE(describe(fromProgramFolder.servers), describe(read.servers));

    // When every server of the file is left out so, the user is told why.
    const QString onlyPasswords = dir->filePath(QStringLiteral("passwords.tvs"));
    // A file whose one server has a stored password, so that the missing converter leaves nothing
    // to import.
    QVERIFY(writeBytes(onlyPasswords, "<Servers><Server><ServerAddress>a.example</ServerAddress>"
                                      "<Password>stored</Password><Nickname>a</Nickname></Server></Servers>"));
    QString whyNone;
    ReadServers none(DialogImportExportServers::readOldServersFile(onlyPasswords, empty.path(), 60000, &whyNone));
    QVERIFY(none.servers.isEmpty());
    // With every server left out, the reason points the user to the log.
    QCOMPARE(whyNone, QStringLiteral("The passwords of its servers could not be converted; the log names the servers."));
}

void tst_ServersFiles::exportThatCannotBeCreatedFails_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("device /dev/full") << "/dev/full";
    QTest::newRow("below a regular file") << "file/servers.tvp";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("missing folder") << "missing/servers.tvp";
}

void tst_ServersFiles::exportThatCannotBeCreatedFails()
{
    QFETCH(QString, target);

    // Made again for each row, since init gives each row a new folder.
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("file")), "a regular file"));
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
    const QString path = target.startsWith(QLatin1Char('/')) ? target : dir->filePath(target);
    // Only a character device, here /dev/full, gets the before-and-after comparison; for the other
    // targets stat fails or finds no such device.
    struct stat before {};
    const bool isDevice = stat(path.toLocal8Bit().constData(), &before) == 0
                          && S_ISCHR(before.st_mode);

    const auto server = makeServer(1, QStringLiteral("h"), 119, 1, QString(), QStringLiteral("p"),
                                   QStringLiteral("n"), false);
    // Each target must fail before any writing: a device, a path below a regular file, an existing
    // folder, and a folder that does not exist.
    QCOMPARE(DialogImportExportServers::saveServersFile(path, {server.get()}),
             DialogImportExportServers::NotCreated);

    // The refused save must leave the neighbouring file and folder as they were.
    QCOMPARE(fileBytes(dir->filePath(QStringLiteral("file"))), QByteArray("a regular file"));
    QVERIFY(QFileInfo(dir->filePath(QStringLiteral("folder"))).isDir());
    if (isDevice) {
        // Still the device, not a file put in its place.
        struct stat after {};
        QCOMPARE(stat(path.toLocal8Bit().constData(), &after), 0);
        QVERIFY(S_ISCHR(after.st_mode));
        // The same st_rdev shows that the device node was not replaced by a regular file or by
        // another device.
        QCOMPARE(after.st_rdev, before.st_rdev);
    }
}

void tst_ServersFiles::exportThatCannotBeWrittenKeepsTheEarlierFile()
{
    // The disk fills up half-way through: the export fails and the file already there is whole.
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    QVERIFY(writeBytes(path, "earlier export"));
    std::vector<std::unique_ptr<NntpServer>> owned;
    QList<NntpServer *> servers;
    // The 20 servers make far more than 200 bytes of XML, so writing them must fail partway.
    for (int id = 1; id <= 20; ++id) {
        owned.push_back(makeServer(id, QStringLiteral("news%1.example.com").arg(id), 119, 4,
                                   QStringLiteral("login"), QStringLiteral("password"),
                                   QStringLiteral("server %1").arg(id), false));
        servers << owned.back().get();
    }

    DialogImportExportServers::SaveResult result;
    {
        // Held only inside these braces, so the retry below runs without it; active is checked
        // because without the limit the save could succeed and the test would prove nothing.
        FileSizeLimit limit(200);
        QVERIFY(limit.active);
        result = DialogImportExportServers::saveServersFile(path, servers);
    }
    QCOMPARE(int(result), int(DialogImportExportServers::NotWritten));
    QCOMPARE(fileBytes(path), QByteArray("earlier export"));
    // The folder holds no file other than the earlier export, so nothing the failed save wrote is
    // left behind.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"servers.tvp"});

    // With room again the same export goes through.
    QCOMPARE(DialogImportExportServers::saveServersFile(path, servers),
             DialogImportExportServers::Saved);
    ReadServers read(DialogImportExportServers::readServersFile(path));
    QCOMPARE(read.servers.size(), 20);
}

void tst_ServersFiles::exportReplacesAnEarlierFile()
{
    const QString path = dir->filePath(QStringLiteral("servers.tvp"));
    // 5000 bytes, far longer than the one-server export that replaces them.
    QVERIFY(writeBytes(path, QByteArray(5000, 'x')));
    const auto server = makeServer(9, QStringLiteral("h"), 119, 1, QString(), QString(),
                                   QStringLiteral("only"), false);
    QCOMPARE(DialogImportExportServers::saveServersFile(path, {server.get()}),
             DialogImportExportServers::Saved);
    ReadServers read(DialogImportExportServers::readServersFile(path));
    QCOMPARE(describe(read.servers), QStringList{"9|h|119|1|||only|plain"});
    // No x may remain, so the earlier content was replaced whole rather than overwritten at the
    // front with its tail left behind.
    QVERIFY(!fileBytes(path).contains("xxx"));
}

QTEST_MAIN(tst_ServersFiles)
#include "tst_ServersFiles.moc"
