// The whole program stopped in the middle of a post-processing stage (the repair, the join, the
// extraction), then started again while the thread of that stage's worker is held before its run()
// begins, as a busy machine may hold it: the NZB ends all the same, as it does without the hold.
//
// The stop lands in its stage: the stage's tool (par2, unrar) is a script beside the program that
// stops itself while a hold file exists, and the program is killed while it waits there; the join,
// which runs no tool, is held in the middle of its writes into the destination (WriteStop), and
// the test sees the output there and not whole. Before the kill, the queue record says every file
// is decoded: the start that follows resumes with that very stage.
//
// The hold lands in its moment: a library loaded into the program (ThreadStartHold) holds the
// worker's thread as Qt names it, just before its run(), until the GUI thread has handled every
// event posted before the main window showed, among them, as a rule, the start's hand-over of the
// stage's job (it can come later: the NZB's files are looked at first, in a thread of their own);
// the test sees the thread held, then let go. A worker whose job was lost waits for a job in
// vain: the library notes it (its first wait timed out, and nothing the GUI thread still had to
// hand over woke it); where the NZB does not end, such a wait while the stage never ran (its tool
// never started, nothing was joined) tells why.
#include "config/AppConfiguration.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "RarTestArchive.h"
#include "StandInProgram.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <functional>

namespace {

constexpr qint64 kPartSize = 1024 * 1024;

using NewsPostingFixture::blockData;
using NewsPostingFixture::filesBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

using HeldToolFixture::bundledUnrar;

} // namespace

class tst_ProgramWorkerStartsLate : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stageEndsWithItsWorkerHeldAtStart_data();
    void stageEndsWithItsWorkerHeldAtStart();

private:
    void configure(bool extract, bool join);
};

void tst_ProgramWorkerStartsLate::init()
{
    setUpWorkplace();
}

void tst_ProgramWorkerStartsLate::cleanup()
{
    clearWorkplace();
}

void tst_ProgramWorkerStartsLate::configure(bool extract, bool join)
{
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = extract;
        config.autoUnsplit = join;
        config.autoSmartDownload = false;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    QVERIFY(!destinationRoot.isEmpty());
}

void tst_ProgramWorkerStartsLate::stageEndsWithItsWorkerHeldAtStart_data()
{
    QTest::addColumn<QString>("worker");
    QTest::newRow("repair") << QStringLiteral("ThreadParity");
    QTest::newRow("join") << QStringLiteral("ThreadUnsplit");
    QTest::newRow("extraction") << QStringLiteral("ThreadUnrar");
}

void tst_ProgramWorkerStartsLate::stageEndsWithItsWorkerHeldAtStart()
{
    QFETCH(QString, worker);
    const QString started = work->filePath(QStringLiteral("tool started"));
    QList<Posted> posted;
    QString tool;
    QString command;
    QString real;
    Posted expected;
    if (worker == QLatin1String("ThreadParity")) {
        expected = {QStringLiteral("data.bin"), blockData(6 * kPartSize, 3)};
        posted = NewsPostingFixture::withPar2Files({expected}, QStringLiteral("data"), 262144, 6);
        tool = QStringLiteral("par2");
        command = QStringLiteral("r");
        real = QStandardPaths::findExecutable(QStringLiteral("par2"));
        configure(false, false);
    } else if (worker == QLatin1String("ThreadUnrar")) {
        expected = {QStringLiteral("inner.bin"), blockData(6 * kPartSize, 5)};
        posted = {{QStringLiteral("set.rar"),
                   RarTestArchive(RarTestArchive::Format::Rar5).file("inner.bin", expected.data).bytes()}};
        tool = QStringLiteral("unrar");
        command = QStringLiteral("x");
        real = bundledUnrar();
        configure(true, false);
    } else {
        expected = {QStringLiteral("data.bin"), blockData(8 * kPartSize, 7)};
        for (int piece = 0; piece < 4; ++piece)
            posted.append({QStringLiteral("data.bin.00%1").arg(piece + 1), expected.data.mid(piece * 2 * kPartSize, 2 * kPartSize)});
        configure(false, true);
    }
    QVERIFY(!posted.isEmpty());
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, int(kPartSize));
    const QString output = destinationRoot + QStringLiteral("/set/") + expected.name;

    // The first run, stopped in the middle of the stage.
    if (!tool.isEmpty()) {
        QVERIFY(QFileInfo(real).isExecutable());
        QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, tool, holdFile, command, real).isEmpty());
        QVERIFY(program->start({nzb}));
        const qint64 held = HeldToolFixture::heldTool(*program, tool);
        QVERIFY(held > 0);
        QVERIFY(program->waitFor([&] { return program->recordSaysAllDecoded(); }));
        QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
        QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(held), 30000);
    } else {
        // Only the joining thread waits, in the middle of its writes: the record can say so.
        program->holdAtWrite(destinationRoot, 3 * kPartSize, holdFile);
        QVERIFY(program->start({nzb}));
        QVERIFY(program->waitFor([&] { return program->isHeldAtWrite(); }));
        QVERIFY(program->waitFor([&] { return program->recordSaysAllDecoded(); }));
        QVERIFY2(!filesBelow(destinationRoot).isEmpty(), "the join has not begun");
        QVERIFY2(!QFileInfo::exists(output), "the join has ended");
        QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    }
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("has been")));

    // The second run, the stage's worker held before it begins. Whether the stage ran: its tool
    // started, or the join wrote its file.
    std::function<bool()> stageRan = [&] { return QFileInfo::exists(output); };
    if (!tool.isEmpty()) {
        const QByteArray script = "if [ \"$1\" = '" + command.toUtf8() + "' ]; then : > '" + QFile::encodeName(started)
                                  + "'; fi\nexec '" + QFile::encodeName(real) + "' \"$@\"";
        QVERIFY(!StandInProgram::write(programFolder, tool, script).isEmpty());
        stageRan = [&] { return QFileInfo::exists(started); };
    }
    program->holdThreadAtStart(worker);
    QVERIFY(program->start());
    QVERIFY(program->waitFor([&] { return program->isThreadHeldAtStart(); }));
    QVERIFY(program->waitFor([&] { return program->isHeldThreadReleased(); }));
    // The end decides: the stage's job may reach the worker well after its first wait timed out
    // (the NZB's files are looked at first, off the window's thread), so a wait in vain only
    // tells why an end did not come.
    const QString success = QStringLiteral("NZB set has been successfully downloaded");
    const QString end = HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set"));
    const bool stalled = end != success && program->hasHeldThreadWaited() && !stageRan();
    QVERIFY2(!stalled, qPrintable(QStringLiteral("%1 waits for a job while its stage never ran: the NZB cannot end\n%2")
                                      .arg(worker, program->logText().mid(firstRun.size()).right(3000))));
    QCOMPARE(end, success);
    QCOMPARE(filesBelow(destinationRoot), QStringList{QStringLiteral("set/") + expected.name});
    QCOMPARE(sha256(readFile(output)), sha256(expected.data));
    QCOMPARE(program->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramWorkerStartsLate)
#include "tst_ProgramWorkerStartsLate.moc"
