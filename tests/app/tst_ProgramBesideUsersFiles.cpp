// The whole program downloads a PAR2 set into a download folder that also holds a file of the
// user's, so that par2 reads the NZB's files through a view: on the machine's disk a hidden folder
// of hard links, on an exFAT disk (no hard links) the hidden folder the NZB's files are moved into
// for the step's time.
//
// A file posted under another name than its own (an obfuscated post) is renamed by par2 in the
// view: it reaches the destination once, under its own name, and the posted name leaves no second
// copy anywhere; the user's file stays as it was, and the end is told once, as a success.
//
// The program killed while par2 repairs in the view, started again and the NZB removed by the
// user: the user's file stays as it was, and nothing of the NZB's is left, neither in its download
// folder nor in a hidden folder of the program's there.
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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;

const QString kTag = QStringLiteral("set");
const QString kUsersName = QStringLiteral("mine.txt");
const QByteArray kUsersBytes = "the user's own file, beside the NZB's";

QString articleId(int file, int part)
{
    return QStringLiteral("%1.%2.%3@test").arg(kTag).arg(file).arg(part);
}

// Every entry below `folder`, files and folders, hidden ones included, as paths relative to it.
QStringList everythingBelow(const QString &folder)
{
    return NewsPostingFixture::pathsBelow(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString joined(const QStringList &paths)
{
    return paths.join(QLatin1String(", "));
}

} // namespace

class tst_ProgramBesideUsersFiles : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void obfuscatedFileRenamedByPar2_data();
    void obfuscatedFileRenamedByPar2();
    void removedAfterAStopInTheRepair_data();
    void removedAfterAStopInTheRepair();

private:
    // The program's download folder on `disk` ("disk": the machine's, "exFAT": an exFAT disk
    // mounted for the test); false, with `skipped`, when no exFAT disk can be had here.
    bool configure(const QString &disk, bool smartDownload, bool &skipped);
    // Starts the program on `nzb` with the article `held` held back until the user's file is in
    // the NZB's download folder: its path (empty when the folder did not come).
    QString startWithUsersFile(const QString &nzb, const QString &held);

    QString downloadRoot;
};

void tst_ProgramBesideUsersFiles::init()
{
    setUpWorkplace();
}

void tst_ProgramBesideUsersFiles::cleanup()
{
    QFile::remove(holdFile);
    program.reset();
    clearWorkplace();
}

bool tst_ProgramBesideUsersFiles::configure(const QString &disk, bool smartDownload, bool &skipped)
{
    skipped = false;
    QString downloads;
    skipped = !downloadsOn(disk, downloads);
    if (skipped)
        return false;
    return program->configure({ProgramRunner::newsServer(news->port(), 2)}, [&](AppConfiguration &config) {
        config.autoUnrar = false;
        config.autoUnsplit = false;
        config.autoSmartDownload = smartDownload;
        config.autoKeepPar2Files = false;
        if (!downloads.isEmpty())
            config.downloadFolder = downloads;
        destinationRoot = config.destinationFolder;
        downloadRoot = config.downloadFolder;
    });
}

#define CONFIGURE(disk, smartDownload)                                                                         \
    do {                                                                                                       \
        SET_UP_ON_DISK(configured, configure(disk, smartDownload, skipped));                                   \
        QVERIFY(configured);                                                                                   \
    } while (false)

QString tst_ProgramBesideUsersFiles::startWithUsersFile(const QString &nzb, const QString &held)
{
    news->holdBody(held);
    if (!program->start({nzb}))
        return QString();
    QString folder;
    program->waitFor([&] {
        const QStringList made = QDir(downloadRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        folder = made.isEmpty() ? QString() : downloadRoot + QLatin1Char('/') + made.first();
        return !folder.isEmpty();
    });
    if (folder.isEmpty() || !HeldToolFixture::writeAll(folder + QLatin1Char('/') + kUsersName, kUsersBytes))
        return QString();
    news->releaseBody(held);
    return folder;
}

void tst_ProgramBesideUsersFiles::obfuscatedFileRenamedByPar2_data()
{
    addDiskColumn();
}

// "second.bin" is posted as "x7f3a9.bin"; the PAR2 files name it by its own name.
void tst_ProgramBesideUsersFiles::obfuscatedFileRenamedByPar2()
{
    QFETCH(QString, disk);
    constexpr int partSize = 2048;
    const QList<Posted> data{{QStringLiteral("first.bin"), SegmentBodyWriter::randomBytes(5 * partSize, 21)},
                             {QStringLiteral("second.bin"), SegmentBodyWriter::randomBytes(4 * partSize + 100, 22)}};
    const QList<Posted> par2 = NewsPostingFixture::par2Files(
        data, {QStringLiteral("-s%1").arg(partSize), QStringLiteral("-c4"), QStringLiteral("-n1"), QStringLiteral("set.par2")});
    QVERIFY(!par2.isEmpty());
    const QList<Posted> posted = QList<Posted>{data.at(0), {QStringLiteral("x7f3a9.bin"), data.at(1).data}} + par2;
    const QString nzb = NewsPostingFixture::post(*news, work->path(), kTag, posted, partSize);
    QVERIFY(!nzb.isEmpty());
    CONFIGURE(disk, true);

    // The user's file is there before the last article of "first.bin" comes.
    const QString folder = startWithUsersFile(nzb, articleId(0, 5));
    QVERIFY2(!folder.isEmpty(), qPrintable(program->logText().right(3000)));
    const QString end = HeldToolFixture::waitForTheEnd(*program, kTag);
    QVERIFY2(end == QStringLiteral("NZB set has been successfully downloaded"), qPrintable(program->logText().right(4000)));
    QCOMPARE(program->stop(SIGTERM), 0);

    QCOMPARE(joined(filesBelow(destinationRoot)), QStringLiteral("set/first.bin, set/second.bin"));
    for (const Posted &file : data)
        QVERIFY2(readFile(destinationRoot + QStringLiteral("/set/") + file.name) == file.data, qPrintable(file.name));
    // Nothing of the NZB's stays beside the user's file, which stays as it was.
    const QString folderName = QFileInfo(folder).fileName();
    QCOMPARE(joined(everythingBelow(downloadRoot)), joined({folderName, folderName + QLatin1Char('/') + kUsersName}));
    QCOMPARE(readFile(folder + QLatin1Char('/') + kUsersName), kUsersBytes);
    QCOMPARE(program->logText().count(QStringLiteral("NZB set has been")), 1);
    QCOMPARE(program->logText().count(QStringLiteral("stays in its download folder: the program did not download it")), 1);
}

void tst_ProgramBesideUsersFiles::removedAfterAStopInTheRepair_data()
{
    addDiskColumn();
}

// "data.bin" is posted damaged, with PAR2 files made of it whole. par2 repairs it in the view: the
// program is killed once par2 has set the damaged file aside ("data.bin.1") for the repaired one.
// At the next start par2 is held as it starts again, and the user removes the NZB meanwhile.
void tst_ProgramBesideUsersFiles::removedAfterAStopInTheRepair()
{
    QFETCH(QString, disk);
    constexpr int partSize = 256 * 1024;
    const QByteArray whole = NewsPostingFixture::blockData(16 * partSize, 31);
    QByteArray damaged = whole;
    damaged.replace(5 * partSize, 1000, QByteArray(1000, 'x'));
    const QList<Posted> par2 = NewsPostingFixture::par2Files({{QStringLiteral("data.bin"), whole}},
                                                             {"-s65536", "-c8", "-n1", "data.par2"});
    QVERIFY(!par2.isEmpty());
    const QString nzb = NewsPostingFixture::post(*news, work->path(), kTag,
                                                 QList<Posted>{{QStringLiteral("data.bin"), damaged}} + par2, partSize);
    QVERIFY(!nzb.isEmpty());
    const QString realPar2 = QStandardPaths::findExecutable(QStringLiteral("par2"));
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("par2"), holdFile, QStringLiteral("r"), realPar2)
                 .isEmpty());
    // Every volume is fetched at once: par2 runs once, verifying and repairing.
    CONFIGURE(disk, false);

    const QString folder = startWithUsersFile(nzb, articleId(0, 16));
    QVERIFY2(!folder.isEmpty(), qPrintable(program->logText().right(3000)));
    const qint64 par2Run = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
    QVERIFY(par2Run > 0);
    QString backup;
    QVERIFY(SteppedProcess::stepUntil(par2Run, [&] {
        for (const QString &file : filesBelow(folder)) {
            if (file == QLatin1String("data.bin.1") || file.endsWith(QLatin1String("/data.bin.1")))
                backup = file;
        }
        return !backup.isEmpty();
    }));
    // par2 works in the view, a hidden folder of the program's; on exFAT the NZB's file itself
    // was moved there.
    QVERIFY2(backup.startsWith(QLatin1String(".tq-aside-")), qPrintable(backup));
    QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/data.bin")), disk == QLatin1String("disk"));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2Run), 30000);
    QVERIFY(!program->logText().contains(QStringLiteral("NZB set has been")));

    const QString trigger = work->filePath(QStringLiteral("remove"));
    program->removeNzbWhen(kTag, trigger);
    QVERIFY(program->start());
    const qint64 again = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
    QVERIFY2(again > 0, qPrintable(program->logText().right(3000)));
    QVERIFY(HeldToolFixture::writeAll(trigger, "remove"));
    const QString removed = QStringLiteral("NZB set removed from download list");
    QVERIFY(program->waitFor([&] { return program->logText().contains(removed); }));
    // par2 ends with the NZB, whatever signal the program sent it while it was held.
    QVERIFY(QFile::remove(holdFile));
    ::kill(pid_t(again), SIGCONT);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(again), 60000);
    // The user's file alone stays in the NZB's download folder.
    const QString folderName = QFileInfo(folder).fileName();
    const QString expected = joined({folderName, folderName + QLatin1Char('/') + kUsersName});
    program->waitFor([&] { return joined(everythingBelow(downloadRoot)) == expected; });
    QCOMPARE(joined(everythingBelow(downloadRoot)), expected);
    QCOMPARE(readFile(folder + QLatin1Char('/') + kUsersName), kUsersBytes);
    QCOMPARE(program->stop(SIGTERM), 0);
    QCOMPARE(joined(filesBelow(destinationRoot)), QString());
    // The removal is told once, and so is the user's file it left, also once the program ends.
    QCOMPARE(program->logText().count(removed), 1);
    const QString stays = QStringLiteral("NZB set was removed: its download folder %1 stays, with what the program did not "
                                         "download: %2/%3").arg(folder, folder, kUsersName);
    const int told = program->logText().count(stays);
    QVERIFY2(told == 1, qPrintable(QStringLiteral("the user's file left by the removal told %1 times: %2")
                                       .arg(told)
                                       .arg(program->logText().right(1500))));
    QVERIFY(!program->logText().contains(QStringLiteral("NZB set has been")));
}

QTEST_GUILESS_MAIN(tst_ProgramBesideUsersFiles)
#include "tst_ProgramBesideUsersFiles.moc"
