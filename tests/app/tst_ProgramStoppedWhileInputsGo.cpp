// The whole program killed (SIGKILL, as in a crash) while the inputs of a post-processing stage
// that has ended are being deleted: the pieces of a split file once the joined file stands under
// its name, the volumes of a RAR set once its files are extracted. The start that follows neither
// runs the stage again on what is left nor takes what is left for files of the download: the
// destination holds the stage's output alone, "successfully downloaded" is said once, and no
// stage that ran is said to have found nothing.
//
// The stop lands in its moment however loaded the machine is: a library loaded into the program
// (WriteStop) freezes it just before it removes the third input, and the test sees, before the
// kill, the output whole under its real name, two inputs gone and the others still there.
//
// Nor are the inputs deleted while the record that says the clean-up is under way cannot be
// written (the program's folder full): the NZB waits, says why, and goes on once the record is
// written. The folder fills while the program waits on the held unrar (a script that stops
// itself), before the clean-up can begin.
#include "config/AppConfiguration.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "SmallFileSystem.h"
#include "StandInProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

constexpr int kPartSize = 256 * 1024;
constexpr int kStoppedAtRemoval = 3;

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

using HeldToolFixture::bundledUnrar;

// The files below `folder`, each with the SHA-256 of its bytes.
QStringList filesWithContent(const QString &folder)
{
    QStringList files;
    for (const QString &file : filesBelow(folder))
        files << file + QLatin1Char(' ') + QString::fromLatin1(sha256(readFile(folder + QLatin1Char('/') + file)));
    return files;
}

// The files, each with its content, as filesWithContent() lists them from the folder above `folder`.
QStringList inFolder(const QString &folder, const QStringList &files)
{
    QStringList listed;
    for (const QString &file : files)
        listed << folder + QLatin1Char('/') + file;
    return listed;
}

// What the bundled unrar extracts from the volumes: the files each with their SHA-256.
QStringList extracted(const QList<Posted> &volumes)
{
    QTemporaryDir work;
    for (const Posted &volume : volumes)
        HeldToolFixture::writeAll(work.filePath(volume.name), volume.data);
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    QProcess unrar;
    unrar.start(bundledUnrar(),
                {QStringLiteral("x"), QStringLiteral("-p-"), work.filePath(volumes.first().name), out});
    if (!unrar.waitForFinished(60000) || unrar.exitCode() != 0)
        return {};
    return filesWithContent(out);
}

} // namespace

Q_DECLARE_METATYPE(QList<Posted>)

class tst_ProgramStoppedWhileInputsGo : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedWhileInputsAreDeleted_data();
    void killedWhileInputsAreDeleted();
    void inputsStayWhileTheCleanUpCannotBeRecorded();
};

void tst_ProgramStoppedWhileInputsGo::init()
{
    setUpWorkplace();
    // The program runs from a folder of its own, with the bundled unrar beside it.
    QVERIFY(!StandInProgram::write(programFolder, QStringLiteral("unrar"),
                                   "exec '" + QFile::encodeName(bundledUnrar()) + "' \"$@\"")
                 .isEmpty());
}

void tst_ProgramStoppedWhileInputsGo::cleanup()
{
    clearWorkplace();
}

void tst_ProgramStoppedWhileInputsGo::killedWhileInputsAreDeleted_data()
{
    QTest::addColumn<QList<Posted>>("posted");
    QTest::addColumn<QString>("inputName");
    // What the destination holds in the end: each file with its SHA-256.
    QTest::addColumn<QStringList>("output");

    QByteArray whole;
    QList<Posted> pieces;
    for (int piece = 0; piece < 6; ++piece) {
        const QByteArray bytes = NewsPostingFixture::blockData(3 * kPartSize, quint32(piece));
        pieces.append({QStringLiteral("data.bin.00%1").arg(piece + 1), bytes});
        whole += bytes;
    }
    QTest::newRow("split pieces") << pieces << QStringLiteral("data.bin.0")
                                  << QStringList{QStringLiteral("data.bin ") + QString::fromLatin1(sha256(whole))};
    const QList<Posted> volumes = NewsPostingFixture::rar5Volumes(QStringLiteral("rset"));
    QTest::newRow("RAR volumes") << volumes << QStringLiteral("rset.part") << extracted(volumes);
}

void tst_ProgramStoppedWhileInputsGo::killedWhileInputsAreDeleted()
{
    QFETCH(QList<Posted>, posted);
    QFETCH(QString, inputName);
    QFETCH(QStringList, output);
    QVERIFY(!output.isEmpty());
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = true;
        config.autoUnsplit = true;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    const QString destination = destinationRoot + QStringLiteral("/set");
    const QString download = program->dataFolder() + QStringLiteral("/Download");
    const auto inputsLeft = [&] {
        int left = 0;
        for (const QString &file : filesBelow(download))
            left += QFileInfo(file).fileName().startsWith(inputName) ? 1 : 0;
        return left;
    };

    program->stopAtRemoval(download + QLatin1Char('/'), inputName, kStoppedAtRemoval);
    QVERIFY(program->start({nzb}));
    QVERIFY(program->waitUntilFrozen());
    // The moment: the stage's output whole under its real name, some inputs gone, others there.
    QCOMPARE(filesWithContent(destination), output);
    QCOMPARE(inputsLeft(), posted.size() - (kStoppedAtRemoval - 1));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("has been")));

    QVERIFY(program->start());
    const QString success = QStringLiteral("NZB set has been successfully downloaded");
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")), success);
    QCOMPARE(filesWithContent(destinationRoot), inFolder(QStringLiteral("set"), output));
    const QString secondRun = program->logText().mid(firstRun.size());
    QVERIFY2(!secondRun.contains(QStringLiteral("no split file found")), qPrintable(secondRun.right(3000)));
    QVERIFY2(!secondRun.contains(QStringLiteral("no file found")), qPrintable(secondRun.right(3000)));
    QCOMPARE(filesBelow(download), QStringList());
    QCOMPARE(program->stop(SIGTERM), 0);
    QCOMPARE(program->logText().count(success), 1);
}

void tst_ProgramStoppedWhileInputsGo::inputsStayWhileTheCleanUpCannotBeRecorded()
{
    const QList<Posted> volumes = NewsPostingFixture::rar5Volumes(QStringLiteral("rset"));
    const QStringList output = extracted(volumes);
    QVERIFY(!output.isEmpty());
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), volumes, kPartSize);
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("x"),
                                               bundledUnrar())
                 .isEmpty());
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = true;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    const QString download = program->dataFolder() + QStringLiteral("/Download");
    QVERIFY(program->start({nzb}));
    const qint64 unrar = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
    QVERIFY(unrar > 0);

    // The queue records' folder fills up while unrar waits; then unrar goes on.
    auto full = std::make_unique<SmallFileSystem>(program->dataFolder() + QStringLiteral("/Nzb"), 64 * 1024);
    if (!full->isMounted())
        QSKIP("a small file system can be mounted only by root");
    QFile filler(program->dataFolder() + QStringLiteral("/Nzb/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(128 * 1024, 'x'));
    filler.close();
    QVERIFY(QFile::remove(holdFile));
    QVERIFY(::kill(pid_t(unrar), SIGCONT) == 0);

    const QString waits = QStringLiteral("NZB set: Paused: its clean-up waits");
    const QString ended = QStringLiteral("NZB set has been");
    QVERIFY2(program->waitFor([&] { return program->logText().contains(waits) || program->logText().contains(ended); }),
             qPrintable(program->logText().right(3000)));
    QVERIFY2(!program->logText().contains(ended), qPrintable(program->logText().right(3000)));
    // Every volume is still in the download folder, and the destination holds what unrar
    // extracted alone.
    int volumesLeft = 0;
    for (const QString &file : filesBelow(download))
        volumesLeft += QFileInfo(file).fileName().startsWith(QLatin1String("rset.part")) ? 1 : 0;
    QCOMPARE(volumesLeft, volumes.size());

    // Room again: the record is written, and the clean-up runs.
    full.reset();
    const QString success = QStringLiteral("NZB set has been successfully downloaded");
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")), success);
    QCOMPARE(filesWithContent(destinationRoot), inFolder(QStringLiteral("set"), output));
    QCOMPARE(filesBelow(download), QStringList());
    QCOMPARE(program->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramStoppedWhileInputsGo)
#include "tst_ProgramStoppedWhileInputsGo.moc"
