// The whole program killed (SIGKILL, as in a crash) in the moment just after a step, before its
// queue record says so, and started again: a file decoded whose article files are gone. The next
// start fetches what it needs again and ends the download as it would have ended without the stop:
// every posted file whole in the destination under its own name, no numbered copy, "successfully
// downloaded".
//
// The stop lands in its moment however loaded the machine is: the program runs from a folder of
// the test's with a stand-in unrar beside it, which stops itself when the program probes one of
// the chosen files for a password. The decoder does that after the file stands whole under its
// name and its article folder is gone, and before the file is reported decoded (so before the
// record can say so). The news server sends slowly; the file before the chosen one is held the
// same way until some articles of the chosen file have arrived, and once it is let go the test
// waits for the record that follows, which holds those articles as arrived: the record the
// killed program leaves behind says they arrived, though their files went with the decoding.
#include "config/AppConfiguration.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using HeldToolFixture::writeAll;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 2048;
// About one article a second on each connection: a file takes seconds to arrive, and the record
// written once the file before it is decoded holds some of its articles.
constexpr quint64 kServerBytesPerSecond = 2048;

// The eight volumes of a stored RAR 5 set.
QList<Posted> rarVolumes()
{
    QList<Posted> volumes;
    for (int n = 1; n <= 8; ++n) {
        volumes.append({QStringLiteral("rset.part0%1.rar").arg(n),
                        readFile(QStringLiteral(TQ_TEST_DATA "/rar/libarchive/test_read_format_rar5_multiarchive.part0%1.rar")
                                     .arg(n))});
    }
    return volumes;
}

// A file cut into six pieces ".001" to ".006"; each piece but the first (which would make the set
// a numbered archive) begins like a RAR archive, so that the decoder probes it for a password.
QList<Posted> splitPieces(QByteArray &whole)
{
    constexpr int kPieceSize = 8 * kPartSize;
    whole = QByteArray();
    for (int piece = 0; piece < 6; ++piece) {
        QByteArray bytes = (piece == 0 ? "Data" : "Rar!") + QByteArray::number(piece) + QByteArray(kPieceSize, char('a' + piece));
        bytes.truncate(kPieceSize);
        whole += bytes;
    }
    QList<Posted> pieces;
    for (int piece = 0; piece < 6; ++piece)
        pieces.append({QStringLiteral("data.bin.00%1").arg(piece + 1), whole.mid(piece * kPieceSize, kPieceSize)});
    return pieces;
}

// Articles that have arrived whole in their segment files (an empty one is still being fetched).
int arrivedArticles(const QString &cache)
{
    int arrived = 0;
    for (const QString &file : HeldToolFixture::filesBelow(cache)) {
        if (file.endsWith(QLatin1String(".tmp")) && QFileInfo(cache + QLatin1Char('/') + file).size() > 0)
            ++arrived;
    }
    return arrived;
}

} // namespace

Q_DECLARE_METATYPE(QList<Posted>)

class tst_ProgramStoppedAfterStep : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedBetweenDecodedAndRecorded_data();
    void killedBetweenDecodedAndRecorded();
    void killedWhileNzbsAreAdded();

private:
    void configure();
};

void tst_ProgramStoppedAfterStep::init()
{
    setUpWorkplace();
}

void tst_ProgramStoppedAfterStep::cleanup()
{
    clearWorkplace();
}

void tst_ProgramStoppedAfterStep::configure()
{
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = false;
        config.autoUnsplit = true;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    QVERIFY(!destinationRoot.isEmpty());
}

void tst_ProgramStoppedAfterStep::killedBetweenDecodedAndRecorded_data()
{
    QTest::addColumn<QList<Posted>>("posted");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("stoppedAt");
    // What the destination holds in the end, with its bytes.
    QTest::addColumn<QList<Posted>>("expected");

    const QList<Posted> volumes = rarVolumes();
    QTest::newRow("RAR volumes") << volumes << QStringLiteral("rset.part03.rar") << QStringLiteral("rset.part04.rar")
                                 << volumes;
    QByteArray whole;
    const QList<Posted> pieces = splitPieces(whole);
    QTest::newRow("split pieces") << pieces << QStringLiteral("data.bin.003") << QStringLiteral("data.bin.004")
                                  << QList<Posted>{{QStringLiteral("data.bin"), whole}};
}

void tst_ProgramStoppedAfterStep::killedBetweenDecodedAndRecorded()
{
    QFETCH(QList<Posted>, posted);
    QFETCH(QString, before);
    QFETCH(QString, stoppedAt);
    QFETCH(QList<Posted>, expected);
    for (const Posted &file : posted)
        QVERIFY2(!file.data.isEmpty(), qPrintable(file.name));
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = kServerBytesPerSecond;
    news->setDefaultConnectionFaults(slow);
    QVERIFY(writeAll(holdFile, (before + QLatin1Char('\n') + stoppedAt + QLatin1Char('\n')).toUtf8()));
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("lt"),
                                               QDir(qEnvironmentVariable("TQ_BIN_DIR")).filePath("unrar"), true)
                 .isEmpty());
    configure();
    QVERIFY(program->start({nzb}));

    // The file before: held until articles of the chosen file have arrived, then let go; the
    // record written after it holds them.
    const qint64 first = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
    QVERIFY(first > 0);
    const QString cache = program->dataFolder() + QStringLiteral("/Cache");
    QVERIFY(program->waitFor([&] { return arrivedArticles(cache) >= 2; }));
    const QString record = program->dataFolder() + QStringLiteral("/Nzb/Nzb_0");
    const QByteArray recordBefore = readFile(record);
    QCOMPARE(::kill(pid_t(first), SIGCONT), 0);
    QVERIFY(program->waitFor([&] { return readFile(record) != recordBefore; }));

    const qint64 probe = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
    QVERIFY(probe > 0);
    // The file stands whole under its name in the download folder; the program is killed there.
    QString decoded;
    for (const QString &file : HeldToolFixture::filesBelow(program->dataFolder() + QStringLiteral("/Download"))) {
        if (QFileInfo(file).fileName() == stoppedAt)
            decoded = program->dataFolder() + QStringLiteral("/Download/") + file;
    }
    QVERIFY2(!decoded.isEmpty(), qPrintable(stoppedAt));
    for (const Posted &file : posted) {
        if (file.name == stoppedAt)
            QCOMPARE(sha256(readFile(decoded)), sha256(file.data));
    }
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(probe), 30000);
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("has been")));

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")),
             QStringLiteral("NZB set has been successfully downloaded"));
    QStringList names;
    for (const Posted &file : expected)
        names << QStringLiteral("set/") + file.name;
    names.sort();
    QCOMPARE(HeldToolFixture::filesBelow(destinationRoot).join(QLatin1Char(',')), names.join(QLatin1Char(',')));
    for (const Posted &file : expected)
        QCOMPARE(sha256(readFile(destinationRoot + QStringLiteral("/set/") + file.name)), sha256(file.data));
    // An article whose file went with the decoding is fetched again, never taken for one the
    // server lacks.
    const QString secondRun = program->logText().mid(firstRun.size());
    QVERIFY2(!secondRun.contains(QStringLiteral("was not found")), qPrintable(secondRun.right(3000)));
    QCOMPARE(program->stop(SIGTERM), 0);
}

// Forty NZBs handed over at start; the program is killed once the log says the first was added,
// while the others are still being added. After the restart every NZB the log said was added is
// downloaded, or named as lost (with the box and the log); none goes without a word.
void tst_ProgramStoppedAfterStep::killedWhileNzbsAreAdded()
{
    constexpr int kNzbs = 40;
    constexpr int kFilesEach = 20;
    QStringList nzbs;
    for (int n = 0; n < kNzbs; ++n) {
        QList<Posted> files;
        for (int f = 0; f < kFilesEach; ++f)
            files.append({QStringLiteral("f%1.bin").arg(f), QByteArray(600 + f, char('a' + n % 26))});
        nzbs << NewsPostingFixture::post(*news, work->path(), QStringLiteral("n%1").arg(n), files, kPartSize);
    }
    configure();
    QVERIFY(program->start(nzbs));
    const QRegularExpression added(QStringLiteral("NZB (n\\d+) added to download list"));
    QVERIFY(program->waitFor([&] { return program->logText().contains(added); }));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    const QString firstRun = program->logText();
    QStringList reported;
    for (auto match = added.globalMatch(firstRun); match.hasNext();)
        reported << match.next().captured(1);
    QVERIFY(!reported.isEmpty());
    qInfo("%d of %d NZBs were reported added before the kill", int(reported.size()), kNzbs);

    QVERIFY(program->start());
    const auto fate = [&](const QString &name) {
        const QString log = program->logText().mid(firstRun.size());
        if (log.contains(QStringLiteral("NZB %1 has been successfully downloaded").arg(name)))
            return QStringLiteral("downloaded");
        if (log.contains(QStringLiteral("NZB %1 was being added when the program stopped").arg(name)))
            return QStringLiteral("named as lost");
        return QString();
    };
    const bool everyFateKnown = program->waitFor([&] {
        return std::all_of(reported.cbegin(), reported.cend(), [&](const QString &name) { return !fate(name).isEmpty(); });
    });
    QStringList unknown;
    for (const QString &name : qAsConst(reported)) {
        if (fate(name).isEmpty())
            unknown << name;
    }
    QVERIFY2(everyFateKnown, qPrintable(QStringLiteral("no word of %1 after the restart:\n%2")
                                            .arg(unknown.join(QStringLiteral(", ")), program->logText().mid(firstRun.size()).right(6000))));
    int lost = 0;
    for (const QString &name : qAsConst(reported))
        lost += fate(name) == QLatin1String("named as lost") ? 1 : 0;
    qInfo("%d of them were named as lost", lost);
    QCOMPARE(program->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramStoppedAfterStep)
#include "tst_ProgramStoppedAfterStep.moc"
