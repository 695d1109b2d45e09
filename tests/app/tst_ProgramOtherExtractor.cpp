// The whole program with a console extractor of another make in its folder, in place of the bundled
// unrar, as a user puts one there for the archives the bundled one refuses: that extractor takes
// exactly the command lines the program is documented to give its unrar, and stops at anything
// else. The program, offscreen in a home of the test's, downloads from the project's test news
// server an archive posted whole, or cut into ".001" pieces (joined into the destination, then
// extracted there); the extractor is given nothing it does not know, extracts the archive, and
// the NZB ends successfully with the archive's file alone in its destination. Beside a different
// file of the user's of that name in the destination, the extractor puts the archive's file under a
// free name, as its command line asks, and the end says which, though the extractor does not.
#include "config/AppConfiguration.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "RarTestArchive.h"
#include "StandInProgram.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kPartSize = 64 * 1024;
const QString kInner = QStringLiteral("inner.bin");

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

using HeldToolFixture::bundledUnrar;

QByteArray innerData()
{
    return NewsPostingFixture::blockData(6 * kPartSize, 23);
}

QByteArray archiveBytes()
{
    return RarTestArchive(RarTestArchive::Format::Rar5).file(kInner.toUtf8(), innerData()).bytes();
}

} // namespace

Q_DECLARE_METATYPE(QList<Posted>)

class tst_ProgramOtherExtractor : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void archiveExtractedByIt_data();
    void archiveExtractedByIt();
    void fileBesideTheUsersOfItsName();

private:
    QString extractorLog(const QString &name) const;
};

void tst_ProgramOtherExtractor::init()
{
    setUpWorkplace();
    QVERIFY(!StandInProgram::writeStrictExtractor(programFolder, bundledUnrar()).isEmpty());
}

void tst_ProgramOtherExtractor::cleanup()
{
    clearWorkplace();
}

QString tst_ProgramOtherExtractor::extractorLog(const QString &name) const
{
    return QString::fromUtf8(readFile(programFolder + QLatin1Char('/') + name));
}

void tst_ProgramOtherExtractor::archiveExtractedByIt_data()
{
    QTest::addColumn<QList<Posted>>("posted");
    // Where the extractor finds the archive: the NZB's download folder, or its destination,
    // where the join put it.
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("archiveName");
    QTest::newRow("archive posted whole") << QList<Posted>{{QStringLiteral("whole.rar"), archiveBytes()}} << false
                                          << QStringLiteral("whole.rar");
    QTest::newRow("archive cut into .001 pieces") << NewsPostingFixture::splitSet(QStringLiteral("cut.rar"), archiveBytes(), 3)
                                                  << true << QStringLiteral("cut.rar");
}

void tst_ProgramOtherExtractor::archiveExtractedByIt()
{
    QFETCH(QList<Posted>, posted);
    QFETCH(bool, joined);
    QFETCH(QString, archiveName);
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"), posted, kPartSize);
    QVERIFY(!nzb.isEmpty());
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = true;
        config.autoUnsplit = true;
        destinationRoot = config.destinationFolder;
    }));
    const QString destination = destinationRoot + QStringLiteral("/set");

    QVERIFY(program->start({nzb}));
    const QString end = HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set"));
    QCOMPARE(extractorLog(QStringLiteral("refused.log")), QString());
    QCOMPARE(end, QStringLiteral("NZB set has been successfully downloaded"));

    // It extracted the archive where it stood into the destination, once.
    const QString archiveFolder = joined ? destination : program->dataFolder() + QStringLiteral("/Download/");
    const QStringList extractions =
        extractorLog(QStringLiteral("calls.log")).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^x ")));
    QCOMPARE(extractions.size(), 1);
    QVERIFY2(extractions.first().contains(QLatin1Char(' ') + archiveFolder)
                 && extractions.first().endsWith(QLatin1Char('/') + archiveName + QLatin1Char(' ') + destination),
             qPrintable(extractions.first()));
    QCOMPARE(filesBelow(destination), QStringList{kInner});
    QCOMPARE(sha256(readFile(destination + QLatin1Char('/') + kInner)), sha256(innerData()));
    QCOMPARE(program->stop(SIGTERM), 0);
}

void tst_ProgramOtherExtractor::fileBesideTheUsersOfItsName()
{
    const QString nzb = NewsPostingFixture::post(*news, work->path(), QStringLiteral("set"),
                                                 {{QStringLiteral("set.rar"), archiveBytes()}}, kPartSize);
    QVERIFY(!nzb.isEmpty());
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = true;
        destinationRoot = config.destinationFolder;
    }));
    const QString destination = destinationRoot + QStringLiteral("/set");
    QVERIFY(QDir().mkpath(destination));
    const QByteArray users = "a different file of the user's";
    QVERIFY(HeldToolFixture::writeAll(destination + QLatin1Char('/') + kInner, users));

    QVERIFY(program->start({nzb}));
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")),
             QStringLiteral("NZB set has been successfully downloaded"));
    QCOMPARE(program->stop(SIGTERM), 0);
    QCOMPARE(extractorLog(QStringLiteral("refused.log")), QString());
    const QString told = QStringLiteral("NZB set: a file of that name was already in the destination, kept as %1/inner (1).bin")
                             .arg(QFileInfo(destination).canonicalFilePath());
    const QString log = program->logText();
    QVERIFY2(log.count(told) == 1, qPrintable(log.right(3000)));
    QCOMPARE(log.count(QStringLiteral("a file of that name was already in the destination")), 1);
    QCOMPARE(filesBelow(destination), (QStringList{QStringLiteral("inner (1).bin"), kInner}));
    QCOMPARE(readFile(destination + QLatin1Char('/') + kInner), users);
    QCOMPARE(sha256(readFile(destination + QStringLiteral("/inner (1).bin"))), sha256(innerData()));
}

QTEST_GUILESS_MAIN(tst_ProgramOtherExtractor)
#include "tst_ProgramOtherExtractor.moc"
