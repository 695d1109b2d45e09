// The whole program killed (SIGKILL, as in a crash) just after a file was decoded under a numbered
// name, before its queue record says so, and started again. The NZB posts files of one name: the
// decoder gives the first "same.bin", the next "same.bin (2)", and so on. After the restart the
// last file alone is decoded again: its name stands with another file's bytes, and a numbered name
// with its own from before the stop. It takes that name back: no third copy, every file whole in
// the destination, "successfully downloaded" said once.
//
// The stops land in their moments however loaded the machine is: a stand-in unrar beside the
// program freezes the program, then itself, when the decoder probes one of the chosen names for a
// password, which it does once the file stands whole under its name, before the file is reported
// decoded (the frozen program's time limit on the probe cannot run out). Each file before the
// last is held there until the test has read the record, then both are let go, and the record
// written after it (which says it was decoded) is waited for; the program is killed while the
// last is held.
#include "config/AppConfiguration.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"
#include "../engine/SegmentBodyWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::foldersBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 2048;
// About one article a second on each connection: a file takes seconds to arrive.
constexpr quint64 kServerBytesPerSecond = 2048;

// The stand-in unrar that stopped itself (and the program) probing the file `name`; 0 when none
// came.
qint64 heldProbeOf(ProgramRunner &program, const QString &name)
{
    return HeldToolFixture::heldToolOn(program, QStringLiteral("unrar"), name);
}

} // namespace

class tst_ProgramStoppedAfterNumberedName : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedBetweenDecodedAndRecorded_data();
    void killedBetweenDecodedAndRecorded();
};

void tst_ProgramStoppedAfterNumberedName::init()
{
    setUpWorkplace();
}

void tst_ProgramStoppedAfterNumberedName::cleanup()
{
    clearWorkplace();
}

void tst_ProgramStoppedAfterNumberedName::killedBetweenDecodedAndRecorded_data()
{
    // The names the posted files take in the download folder, in the order they are decoded.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("two files of one name") << QStringList{QStringLiteral("same.bin"), QStringLiteral("same.bin (2)")};
    QTest::newRow("three files of one name")
        << QStringList{QStringLiteral("same.bin"), QStringLiteral("same.bin (2)"), QStringLiteral("same.bin (3)")};
}

void tst_ProgramStoppedAfterNumberedName::killedBetweenDecodedAndRecorded()
{
    QFETCH(QStringList, names);
    // Each begins like a RAR archive, so that the decoder probes it for a password.
    QList<Posted> posted;
    QStringList postedHashes;
    for (int n = 0; n < names.size(); ++n) {
        const QByteArray data = "Rar!" + SegmentBodyWriter::randomBytes(6 * kPartSize + n, quint32(n + 1));
        posted.append({QStringLiteral("same.bin"), data});
        postedHashes << QString::fromLatin1(sha256(data));
    }
    postedHashes.sort();
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    QVERIFY(!nzb.isEmpty());
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = kServerBytesPerSecond;
    news->setDefaultConnectionFaults(slow);
    QVERIFY(HeldToolFixture::writeAll(holdFile, names.join(QLatin1Char('\n')).toUtf8() + '\n'));
    QVERIFY(!HeldToolFixture::placeFreezingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("lt"),
                                                HeldToolFixture::bundledUnrar())
                 .isEmpty());
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = false;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    QVERIFY(program->start({nzb}));

    // Each file before the last: let go once the record is read, then the record that says it was
    // decoded is waited for.
    const QString record = program->dataFolder() + QStringLiteral("/Nzb/Nzb_0");
    for (int n = 0; n + 1 < names.size(); ++n) {
        const qint64 held = heldProbeOf(*program, names.at(n));
        QVERIFY2(held > 0, qPrintable(names.at(n)));
        QVERIFY(program->waitUntilFrozen()); // the probe stops itself right after the program
        const QByteArray recordWhileHeld = readFile(record);
        QCOMPARE(::kill(pid_t(held), SIGCONT), 0);
        QCOMPARE(::kill(pid_t(program->processId()), SIGCONT), 0);
        QVERIFY(program->waitFor([&] { return readFile(record) != recordWhileHeld; }));
    }
    const qint64 last = heldProbeOf(*program, names.last());
    QVERIFY2(last > 0, qPrintable(names.last()));
    QVERIFY(program->waitUntilFrozen());
    // Every file stands whole under its name; which posted file took which name is the decoders'.
    // (The program's hidden folder, where the files were written aside, holds its mark.)
    const QString downloads = program->dataFolder() + QStringLiteral("/Download");
    QStringList decoded = filesBelow(downloads);
    decoded.erase(std::remove_if(decoded.begin(), decoded.end(),
                                 [](const QString &path) { return path.contains(QLatin1String("/.tq-aside-")); }),
                  decoded.end());
    QCOMPARE(decoded.size(), names.size());
    const QString download = downloads + QLatin1Char('/') + QFileInfo(decoded.first()).path() + QLatin1Char('/');
    QStringList hashesAtTheStop;
    for (const QString &name : qAsConst(names))
        hashesAtTheStop << QString::fromLatin1(sha256(readFile(download + name)));
    QStringList sortedHashes = hashesAtTheStop;
    sortedHashes.sort();
    QCOMPARE(sortedHashes, postedHashes);
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(last), 30000);
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("has been")));

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")),
             QStringLiteral("NZB set has been successfully downloaded"));
    QCOMPARE(program->stop(SIGTERM), 0);

    QStringList expected;
    for (const QString &name : qAsConst(names))
        expected << QStringLiteral("set/") + name;
    expected.sort();
    QCOMPARE(filesBelow(destinationRoot).join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    for (int n = 0; n < names.size(); ++n)
        QCOMPARE(QString::fromLatin1(sha256(readFile(destinationRoot + QStringLiteral("/set/") + names.at(n)))),
                 hashesAtTheStop.at(n));
    QCOMPARE(foldersBelow(destinationRoot).join(QLatin1Char(',')), QStringLiteral("set"));
    QCOMPARE(filesBelow(program->dataFolder() + QStringLiteral("/Download")), QStringList());
    QCOMPARE(foldersBelow(program->dataFolder() + QStringLiteral("/Download")).join(QLatin1Char(',')), QString());
    const QString log = program->logText();
    QCOMPARE(log.count(QStringLiteral("NZB set has been")), 1);
    const QString secondRun = log.mid(firstRun.size());
    QVERIFY2(!secondRun.contains(QStringLiteral("was not found")), qPrintable(secondRun.right(3000)));
}

QTEST_GUILESS_MAIN(tst_ProgramStoppedAfterNumberedName)
#include "tst_ProgramStoppedAfterNumberedName.moc"
