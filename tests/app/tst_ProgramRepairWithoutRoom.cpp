// The whole program, run as a process of its own, repairing a set in a download folder that holds
// the set but not par2's repaired copies: par2 renames each damaged file to its backup name, runs
// out of room and gives up. The NZB ends with every file under its own name (none under par2's
// backup name), and its report says that room ran out, in which folder, and how much the repair
// needs, in room and in blocks.
#include "config/AppConfiguration.h"
#include "model/NzbFiles.h"

#include "../engine/SegmentBodyWriter.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "SmallFileSystem.h"

#include <QDir>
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
using NewsPostingFixture::sha256;

constexpr int kPartSize = 256 * 1024;
constexpr int kBlockSize = 64 * 1024;
constexpr int kFileSize = 3 * 1024 * 1024;
constexpr int kWaitMs = 300000;

// The posted file: the set's file with one of its blocks overwritten, so that par2 rewrites it
// whole.
Posted damaged(const Posted &file, int block)
{
    Posted posted = file;
    posted.data.replace(block * kBlockSize + 100, 4, "XXXX");
    return posted;
}

} // namespace

class tst_ProgramRepairWithoutRoom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filesKeepTheirNamesAndTheReportSaysWhy();

private:
    QString savedDownloadFolder(const QString &name) const;

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<ProgramRunner> runner;
    std::unique_ptr<SmallFileSystem> small;
};

void tst_ProgramRepairWithoutRoom::init()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("par2")).isEmpty(),
             "par2 must be installed (scripts/install-deps.sh)");
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    news = std::make_unique<NntpTestServer>();
    QVERIFY2(news->start(), qPrintable(news->errorString()));
    runner = std::make_unique<ProgramRunner>(home->path());
}

void tst_ProgramRepairWithoutRoom::cleanup()
{
    if (runner && runner->isRunning())
        runner->stop(SIGKILL);
    runner.reset();
    small.reset(); // unmounted before its folder goes
    news.reset();
    home.reset();
}

QString tst_ProgramRepairWithoutRoom::savedDownloadFolder(const QString &name) const
{
    for (const auto &nzb : runner->savedQueue()) {
        if (nzb->strName == name)
            return nzb->strDownloadFolder;
    }
    return QString();
}

// Two files of 3 MiB, each with one damaged block, and their PAR2 set (index and one recovery
// volume), in a download folder of 7.5 MiB: the set fits, the repaired copies (6 MiB) do not.
void tst_ProgramRepairWithoutRoom::filesKeepTheirNamesAndTheReportSaysWhy()
{
    const QList<Posted> originals = {{QStringLiteral("a.bin"), SegmentBodyWriter::randomBytes(kFileSize, 51)},
                                     {QStringLiteral("b.bin"), SegmentBodyWriter::randomBytes(kFileSize, 52)}};
    const QList<Posted> set = NewsPostingFixture::withPar2Files(originals, QStringLiteral("set"), kBlockSize, 8);
    QVERIFY(!set.isEmpty());
    QList<Posted> posted = set;
    posted[0] = damaged(originals.at(0), 3);
    posted[1] = damaged(originals.at(1), 20);
    const QString nzb = NewsPostingFixture::post(*news, home->path(), QStringLiteral("room"), posted, kPartSize);
    QVERIFY(!nzb.isEmpty());

    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())},
                              [](AppConfiguration &config) { config.autoSmartDownload = false; }));
    const QString downloads = runner->dataFolder() + QStringLiteral("/Download");
    small = std::make_unique<SmallFileSystem>(downloads, 7680 * 1024);
    if (!small->isMounted())
        QSKIP("a file system of a few megabytes can be mounted only by root");

    QVERIFY(runner->start({nzb}));
    QString downloadFolder;
    QVERIFY(runner->waitFor([&] { return !(downloadFolder = savedDownloadFolder(QStringLiteral("room"))).isEmpty(); }));
    QVERIFY2(downloadFolder.startsWith(downloads + QLatin1Char('/')), qPrintable(downloadFolder));
    QVERIFY2(runner->waitFor([&] { return runner->logText().contains(QStringLiteral("NZB room has been")); }, kWaitMs),
             qPrintable(runner->logText().right(3000)));
    const QString log = runner->logText();

    // Wherever the failed set's files are kept, each is there under its own name, as posted,
    // and no backup of par2 stands beside it.
    const QString destination = runner->dataFolder() + QStringLiteral("/Destination/room");
    QStringList kept = filesBelow(destination);
    if (QFileInfo::exists(downloadFolder))
        kept += filesBelow(downloadFolder);
    for (const Posted &file : posted) {
        QVERIFY2(kept.contains(file.name), qPrintable(kept.join(QLatin1Char(' '))));
        const QString path = QFileInfo::exists(destination + QLatin1Char('/') + file.name)
                                 ? destination + QLatin1Char('/') + file.name
                                 : downloadFolder + QLatin1Char('/') + file.name;
        QCOMPARE(sha256(readFile(path)), sha256(file.data));
    }
    QCOMPARE(kept.filter(QRegularExpression(QStringLiteral("\\.\\d+$"))), QStringList());

    // The report: the lack of room, the folder, what the repair needs (the two files) against the
    // room it had, and where the files for a repair by hand are kept.
    const QString room = QStringLiteral("the repair ran out of room in %1: it needs 6.0 MiB").arg(downloadFolder);
    QVERIFY2(log.contains(QStringLiteral("NZB room has been downloaded with error(s): ") + room),
             qPrintable(log.right(3000)));
    const QRegularExpressionMatch figures =
        QRegularExpression(QStringLiteral("it needs ([0-9.]+) MiB, only ([0-9.]+) MiB were free")).match(log);
    QVERIFY2(figures.hasMatch(), qPrintable(log.right(3000)));
    QVERIFY2(figures.captured(2).toDouble() < figures.captured(1).toDouble(), qPrintable(figures.captured()));
    QVERIFY2(log.contains(QStringLiteral("the volumes and PAR2 files are kept for a manual repair in ") + destination),
             qPrintable(log.right(3000)));
    // The PAR2 stage's line counts the blocks the repair needed: one in each file.
    const QRegularExpressionMatch par2Finished =
        QRegularExpression(QStringLiteral("PAR2 finished for room: set: %1, only [0-9.]+ MiB were free, (\\d+) block\\(s\\) "
                                          "needed\" ?$")
                               .arg(QRegularExpression::escape(room)),
                           QRegularExpression::MultilineOption)
            .match(log);
    QVERIFY2(par2Finished.hasMatch(), qPrintable(log.right(3000)));
    QCOMPARE(par2Finished.captured(1), QStringLiteral("2"));
    QCOMPARE(runner->stop(SIGTERM), 0);
}

QTEST_GUILESS_MAIN(tst_ProgramRepairWithoutRoom)
#include "tst_ProgramRepairWithoutRoom.moc"
