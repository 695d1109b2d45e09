// The whole program stopped in the middle of a post-processing step, by a crash (SIGKILL) or the
// end of the session (SIGTERM), and started again: the step is done again, every file ends under
// its real name identical to the posted one, nothing unfinished, numbered or left by par2 reaches
// the destination, the outside program the step ran ended with the program, and "successfully
// downloaded" is said only then.
//
// The program runs from a folder of the test's, with its tools beside it as in an installation:
// the bundled unrar and the system's par2, each behind a small script that, while a hold file
// exists, stops itself (SIGSTOP) before it becomes the real tool. The test then lets the real tool
// run a few milliseconds at a time until its output is there and not whole yet, and stops the
// program right there: the stop lands in the middle of the step however loaded the machine is.
#include "config/AppConfiguration.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "RarTestArchive.h"
#include "SmallFileSystem.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr qint64 kPartSize = 1024 * 1024;

using NewsPostingFixture::blockData;
using NewsPostingFixture::filesBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;

// The room a file takes on its disk (par2 may make its output at full length at once, with holes).
qint64 bytesOnDisk(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) * 512 : -1;
}

} // namespace

class tst_ProgramStoppedMidStep : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void extractionStoppedMidFile_data();
    void extractionStoppedMidFile();
    void repairStoppedMidFile();
    void repairStoppedMidFileWithRoomForOneRepair();

private:
    // Posts the files in parts of kPartSize on the news server; the path of their NZB "<tag>.nzb".
    QString post(const QString &tag, const QList<Posted> &files);
    // Posts "data.bin" (24 MiB) damaged, with PAR2 files made of it whole, as the NZB "repair":
    // par2 rewrites the file. The file as it should be; the NZB's path in `nzb` (empty when the
    // PAR2 files could not be made).
    QByteArray postDamagedFile(quint32 seed, QString &nzb);
    // The tool `name` in the program's folder: a script that stops itself while the hold file
    // exists and the first argument is `command`, then becomes `real`.
    void placeTool(const QString &name, const QString &command, const QString &real);
    void configure(bool smartDownload);
};

void tst_ProgramStoppedMidStep::init()
{
    setUpWorkplace();
}

void tst_ProgramStoppedMidStep::cleanup()
{
    clearWorkplace();
}

QString tst_ProgramStoppedMidStep::post(const QString &tag, const QList<Posted> &files)
{
    return NewsPostingFixture::post(*news, work->path(), tag, files, int(kPartSize));
}

QByteArray tst_ProgramStoppedMidStep::postDamagedFile(quint32 seed, QString &nzb)
{
    // Posted damaged: one part's bytes differ from those the PAR2 files were made of.
    const QByteArray data = blockData(24 * kPartSize, seed);
    QByteArray damaged = data;
    damaged.replace(int(4 * kPartSize), 1000, QByteArray(1000, 'x'));
    const QList<Posted> recovery = NewsPostingFixture::par2Files({{QStringLiteral("data.bin"), data}},
                                                              {"-s262144", "-c12", "-n2", "data.par2"});
    if (!recovery.isEmpty())
        nzb = post(QStringLiteral("repair"), QList<Posted>{{QStringLiteral("data.bin"), damaged}} + recovery);
    return data;
}

void tst_ProgramStoppedMidStep::placeTool(const QString &name, const QString &command, const QString &real)
{
    QVERIFY(QFileInfo(real).isExecutable());
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, name, holdFile, command, real).isEmpty());
}

void tst_ProgramStoppedMidStep::configure(bool smartDownload)
{
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = true;
        config.autoSmartDownload = smartDownload;
        config.autoKeepPar2Files = false;
        destinationRoot = config.destinationFolder;
    }));
    QVERIFY(!destinationRoot.isEmpty());
}

void tst_ProgramStoppedMidStep::extractionStoppedMidFile_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGKILL") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// A set of one RAR archive holding one large stored file: the program is stopped while unrar
// writes that file.
void tst_ProgramStoppedMidStep::extractionStoppedMidFile()
{
    QFETCH(int, signalNumber);
    const QByteArray inner = blockData(32 * kPartSize, 7);
    const QString nzb = post(QStringLiteral("set"),
                             {{QStringLiteral("set.rar"),
                               RarTestArchive(RarTestArchive::Format::Rar5).file("inner.bin", inner).bytes()}});
    placeTool(QStringLiteral("unrar"), QStringLiteral("x"), HeldToolFixture::bundledUnrar());
    configure(true);
    QVERIFY(program->start({nzb}));

    const qint64 unrar = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
    QVERIFY(unrar > 0);
    // Whatever unrar writes the file under, it is there and not whole when the program stops (the
    // only file with bytes in the destination).
    QString written;
    QVERIFY(SteppedProcess::stepUntil(unrar, [&] {
        for (const QString &file : filesBelow(destinationRoot)) {
            if (QFileInfo(destinationRoot + QLatin1Char('/') + file).size() > 0)
                written = destinationRoot + QLatin1Char('/') + file;
        }
        return !written.isEmpty();
    }));
    QVERIFY2(QFileInfo(written).size() < inner.size(), "the file was whole before the stop");
    const QString real = destinationRoot + QStringLiteral("/set/inner.bin");
    QVERIFY(written != real);
    QVERIFY2(!QFileInfo::exists(real), "an unfinished file stands under its real name");

    const int ended = program->stop(signalNumber);
    QCOMPARE(ended, signalNumber == SIGKILL ? ProgramRunner::kKilled : 0);
    // unrar ends with the program, also when the program could not end it itself.
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(unrar), 30000);
    QVERIFY(!QFileInfo::exists(real));
    QVERIFY(!program->logText().contains(QStringLiteral("successfully downloaded")));

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")), QStringLiteral("NZB set has been successfully downloaded"));
    QCOMPARE(filesBelow(QFileInfo(real).absolutePath()), QStringList{QStringLiteral("inner.bin")});
    QVERIFY(readFile(real) == inner);
    QCOMPARE(program->stop(SIGTERM), 0);
}

// A damaged file with recovery volumes: the program is killed while par2 repairs
// it, once par2 has moved the damaged file aside ("data.bin.1") for the repaired one.
void tst_ProgramStoppedMidStep::repairStoppedMidFile()
{
    QString nzb;
    const QByteArray data = postDamagedFile(11, nzb);
    QVERIFY(!nzb.isEmpty());
    placeTool(QStringLiteral("par2"), QStringLiteral("r"), QStandardPaths::findExecutable(QStringLiteral("par2")));
    // Every volume is fetched at once: par2 runs once, verifying and repairing.
    configure(false);
    QVERIFY(program->start({nzb}));

    const qint64 par2 = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
    QVERIFY(par2 > 0);
    QString backup;
    QVERIFY(SteppedProcess::stepUntil(par2, [&] {
        for (const QString &file : filesBelow(program->dataFolder())) {
            if (file.endsWith(QLatin1String("/data.bin.1")))
                backup = program->dataFolder() + QLatin1Char('/') + file;
        }
        return !backup.isEmpty();
    }));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2), 30000);
    QVERIFY(!program->logText().contains(QStringLiteral("successfully downloaded")));

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("repair")), QStringLiteral("NZB repair has been successfully downloaded"));
    const QStringList moved = filesBelow(destinationRoot);
    QCOMPARE(moved, QStringList{QStringLiteral("repair/data.bin")});
    QVERIFY(readFile(destinationRoot + QStringLiteral("/repair/data.bin")) == data);
    QCOMPARE(program->stop(SIGTERM), 0);
}

// The same repair in a download folder with room for the set and one repaired copy, not more:
// the program is killed once par2 has written half of the repaired file. The next start's repair
// has room only when what the stopped par2 left unfinished is gone first.
void tst_ProgramStoppedMidStep::repairStoppedMidFileWithRoomForOneRepair()
{
    QString nzb;
    const QByteArray data = postDamagedFile(12, nzb);
    QVERIFY(!nzb.isEmpty());
    placeTool(QStringLiteral("par2"), QStringLiteral("r"), QStandardPaths::findExecutable(QStringLiteral("par2")));
    configure(false);
    // The set (27 MiB), one repaired copy (24 MiB) and 7 MiB to spare: less than the half-written
    // copy of the stopped run.
    const SmallFileSystem small(program->dataFolder() + QStringLiteral("/Download"), 58 * kPartSize);
    if (!small.isMounted())
        QSKIP("a file system of a few megabytes can be mounted only by root");
    QVERIFY(program->start({nzb}));

    const qint64 par2 = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
    QVERIFY(par2 > 0);
    QString folder;
    QVERIFY(SteppedProcess::stepUntil(par2, [&] {
        for (const QString &file : filesBelow(program->dataFolder())) {
            if (file.endsWith(QLatin1String("/data.bin.1")))
                folder = QFileInfo(program->dataFolder() + QLatin1Char('/') + file).absolutePath();
        }
        return !folder.isEmpty() && bytesOnDisk(folder + QStringLiteral("/data.bin")) >= 12 * kPartSize;
    }));
    // par2 is in the middle of the repaired file: half of it written, the damaged one aside.
    const qint64 written = bytesOnDisk(folder + QStringLiteral("/data.bin"));
    QVERIFY2(written < data.size(), qPrintable(QString::number(written)));
    QCOMPARE(QFileInfo(folder + QStringLiteral("/data.bin.1")).size(), qint64(data.size()));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2), 30000);
    QVERIFY(!program->logText().contains(QStringLiteral("successfully downloaded")));

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    const QString success = QStringLiteral("NZB repair has been successfully downloaded");
    QVERIFY2(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("repair")) == success,
             qPrintable(program->logText().right(2000)));
    QCOMPARE(filesBelow(destinationRoot), QStringList{QStringLiteral("repair/data.bin")});
    QVERIFY(readFile(destinationRoot + QStringLiteral("/repair/data.bin")) == data);
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(program->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramStoppedMidStep)
#include "tst_ProgramStoppedMidStep.moc"
