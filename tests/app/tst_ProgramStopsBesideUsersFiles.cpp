// The whole program beside files of the user's in an NZB's download folder, downloading a PAR2 set
// from the project's test news server.
//
// par2 restores a file the server lacks while a file of the user's stands at that file's name: the
// restored file takes another name in the download folder, and the program is killed (SIGKILL, as
// in a crash) the moment it stands there, before the queue record can say so. After the restart
// the restored file is still the NZB's: it reaches the destination under the name the NZB gives
// it, the user's file stays untouched in its folder, nothing of the program's stays beside it,
// and the end is told once and truly. The stop lands right there however loaded the machine is:
// par2 (a stand-in beside the program) stops itself as it starts, the test stops the program, lets
// par2 go and lets the program run a few milliseconds at a time until the file is there.
//
// par2 repairs two damaged files in the view and keeps each as its copy "<name>.1": the program is
// stopped the moment par2 has ended (a stand-in par2 freezes it then, before it can know that par2
// has ended), or as the first or the second of those copies is removed. par2 repairing in the
// download folder itself, or in the view, is stopped midway (par2 stepped until a copy is there),
// the user's file put in before the restart or there all along. After the restart the repaired
// files are the NZB's, reach the destination whole under their names, and no copy of par2's goes
// with them; the user's file stays as it was, nothing else stays beside it, and the end is told
// once, as a success.
//
// A copy of a finished file put back into its download folder by the user (cp -a: the same bytes,
// mode and times), and the same NZB added again, the copy made before the addition or once the
// addition has made that folder again: the copy is the user's, never replaced, removed or moved
// into the destination as the NZB's, and the NZB's outputs reach the destination whole.
//
// Each also with the download folder on an exFAT disk (no hard links, inode numbers made up at
// each mount), where the test may mount one. There a copy that kept its time and bytes is taken
// for the program's own, as documented: the user's copy is made by a plain cp, which gives it the
// time of the copy, in a second of its own (the disk keeps whole seconds).
#include "config/AppConfiguration.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"
#include "../engine/SegmentBodyWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::foldersBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 2048;
const QString kTag = QStringLiteral("set");
const QString kSuccess = QStringLiteral("NZB set has been successfully downloaded");
const QString kUsersFileStays = QStringLiteral("stays in its download folder: the program did not download it");

// What the NZB posts: "a.bin" and "b.bin", and PAR2 files with recovery enough to restore either.
QList<Posted> par2Set(QHash<QString, QByteArray> &outputs)
{
    const QList<Posted> data{{QStringLiteral("a.bin"), SegmentBodyWriter::randomBytes(5 * kPartSize, 21)},
                             {QStringLiteral("b.bin"), SegmentBodyWriter::randomBytes(3 * kPartSize + 100, 22)}};
    for (const Posted &file : data)
        outputs.insert(file.name, file.data);
    return NewsPostingFixture::withPar2Files(data, QStringLiteral("a"), kPartSize, 6);
}

int partsOf(const Posted &file)
{
    return qMax(1, int((file.data.size() + kPartSize - 1) / kPartSize));
}

QString articleId(int file, int part)
{
    return QStringLiteral("%1.%2.%3@test").arg(kTag).arg(file).arg(part);
}

int indexOf(const QList<Posted> &files, const QString &name)
{
    for (int n = 0; n < files.size(); ++n) {
        if (files.at(n).name == name)
            return n;
    }
    return -1;
}

// The plain files of `folder` itself (not below it), hidden ones too.
QStringList filesIn(const QString &folder)
{
    return NewsPostingFixture::entries(folder);
}

// The end of the program's log, without its lines on the articles the server lacks.
QString endOf(const QString &log)
{
    QStringList lines = log.split(QLatin1Char('\n'));
    const auto aboutArticles = [](const QString &line) { return line.contains(QLatin1String("Segment")); };
    lines.erase(std::remove_if(lines.begin(), lines.end(), aboutArticles), lines.end());
    return lines.join(QLatin1Char('\n')).right(3000);
}

// What a file is to its user: bytes, mode and time of last change.
struct Looks
{
    QByteArray bytes;
    mode_t mode = 0;
    qint64 modifiedNs = -1;

    bool operator==(const Looks &other) const
    {
        return bytes == other.bytes && mode == other.mode && modifiedNs == other.modifiedNs;
    }
};

Looks looksOf(const QString &path)
{
    Looks looks;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return looks;
    looks.bytes = readFile(path);
    looks.mode = st.st_mode;
    looks.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return looks;
}

// What the NZB posts for a repair: "d1.bin" and "d2.bin", each with a block that differs from what
// its PAR2 files were made of (it arrives whole, with wrong bytes), so that par2 repairs both and
// keeps each damaged file as "<name>.1". Posted in articles of kRepairPartSize bytes.
constexpr int kRepairPartSize = 64 * 1024;
const QString kUsersName = QStringLiteral("mine.txt");

QList<Posted> damagedPar2Set(QHash<QString, QByteArray> &outputs)
{
    const QList<Posted> whole{{QStringLiteral("d1.bin"), NewsPostingFixture::blockData(8 * kRepairPartSize, 41)},
                              {QStringLiteral("d2.bin"), NewsPostingFixture::blockData(6 * kRepairPartSize + 100, 42)}};
    QList<Posted> posted;
    for (const Posted &file : whole) {
        outputs.insert(file.name, file.data);
        QByteArray damaged = file.data;
        damaged.replace(3 * kRepairPartSize, 1000, QByteArray(1000, 'x'));
        posted.append({file.name, damaged});
    }
    const QList<Posted> par2 = NewsPostingFixture::par2Files(
        whole, {QStringLiteral("-s16384"), QStringLiteral("-c16"), QStringLiteral("-n1"), QStringLiteral("set.par2")});
    return par2.isEmpty() ? QList<Posted>() : posted + par2;
}

// par2's copies of the set's files below `folder`, as paths relative to it.
QStringList par2CopiesBelow(const QString &folder)
{
    return filesBelow(folder).filter(QRegularExpression(QStringLiteral("(^|/)d[12]\\.bin\\.\\d+$")));
}

char *toString(const Looks &looks)
{
    return QTest::toString(QStringLiteral("%1 bytes (sha256 %2), mode %3, modified %4 ns")
                               .arg(looks.bytes.size())
                               .arg(QString::fromLatin1(sha256(looks.bytes).left(12)))
                               .arg(looks.mode, 0, 8)
                               .arg(looks.modifiedNs));
}

} // namespace

class tst_ProgramStopsBesideUsersFiles : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restoredBesideTheUsersStoppedAtOnce_data();
    void restoredBesideTheUsersStoppedAtOnce();
    void finishedFileCopiedBackStaysTheUsers_data();
    void finishedFileCopiedBackStaysTheUsers();
    void stoppedRightAfterTheRepair_data();
    void stoppedRightAfterTheRepair();
    void stoppedRepairTakenUpBesideTheUsers_data();
    void stoppedRepairTakenUpBesideTheUsers();

private:
    // Configures the program (its download folder on `disk`, the NZB's PAR2 files fetched with the
    // rest, nothing joined or extracted) and posts `files` as the NZB "set", in articles of
    // `partSize` bytes. Empty when it could not; `skipped` when no exFAT disk can be had here.
    QString postAndConfigure(const QList<Posted> &files, const QString &disk, bool &skipped)
    {
        return postAndConfigure(files, disk, kPartSize, skipped);
    }
    QString postAndConfigure(const QList<Posted> &files, const QString &disk, int partSize, bool &skipped);
    // Once the decoders have made the NZB's download folder, one that is not among `known`: its
    // path.
    QString waitForAnotherDownloadFolder(const QStringList &known);
    // Waits until the program has ended the NZB `count` times in all its runs.
    bool waitForEnds(int count);
    // Starts the program on `nzb` (the damaged set); with `usersFileFirst` the user's file is put
    // into the NZB's download folder before its last article arrives. The folder's path (empty when
    // it did not come).
    QString startRepairBesideTheUsers(const QString &nzb, const QList<Posted> &files, bool usersFileFirst);
    // Started again after a stop in the repair: the NZB ends as if it had not been stopped.
    void checkRepairedAfterTheStop(const QString &folder, const QString &firstRun, const QHash<QString, QByteArray> &outputs);

    QString downloadRoot;
};

#define POST_AND_CONFIGURE(nzb, files, ...)                                                                    \
    SET_UP_ON_DISK(nzb, postAndConfigure(files, __VA_ARGS__, skipped));                                        \
    QVERIFY(!nzb.isEmpty())

void tst_ProgramStopsBesideUsersFiles::init()
{
    setUpWorkplace();
}

void tst_ProgramStopsBesideUsersFiles::cleanup()
{
    QFile::remove(holdFile);
    program.reset();
    clearWorkplace();
}

QString tst_ProgramStopsBesideUsersFiles::postAndConfigure(const QList<Posted> &files, const QString &disk, int partSize,
                                                          bool &skipped)
{
    skipped = false;
    QString downloads;
    skipped = !downloadsOn(disk, downloads);
    if (skipped)
        return QString();
    if (files.isEmpty())
        return QString();
    const QString nzb = NewsPostingFixture::post(*news, work->path(), kTag, files, partSize);
    const bool configured = program->configure({ProgramRunner::newsServer(news->port(), 2)}, [&](AppConfiguration &config) {
        config.autoUnrar = false;
        config.autoUnsplit = false;
        config.autoSmartDownload = false;
        config.autoKeepPar2Files = false;
        if (!downloads.isEmpty())
            config.downloadFolder = downloads;
        destinationRoot = config.destinationFolder;
        downloadRoot = config.downloadFolder;
    });
    return configured ? nzb : QString();
}

QString tst_ProgramStopsBesideUsersFiles::waitForAnotherDownloadFolder(const QStringList &known)
{
    QString folder;
    program->waitFor([&] {
        folder.clear();
        for (const QString &made : QDir(downloadRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!known.contains(downloadRoot + QLatin1Char('/') + made))
                folder = downloadRoot + QLatin1Char('/') + made;
        }
        return !folder.isEmpty();
    });
    return folder;
}

bool tst_ProgramStopsBesideUsersFiles::waitForEnds(int count)
{
    return program->waitFor([&] { return program->logText().count(QStringLiteral("NZB set has been")) >= count; });
}

void tst_ProgramStopsBesideUsersFiles::restoredBesideTheUsersStoppedAtOnce_data()
{
    addDiskColumn();
}

// "b.bin" is missing on the server; the user's file "b.bin" is put into the download folder while
// "a.bin" downloads.
void tst_ProgramStopsBesideUsersFiles::restoredBesideTheUsersStoppedAtOnce()
{
    QFETCH(QString, disk);
    QHash<QString, QByteArray> outputs;
    const QList<Posted> files = par2Set(outputs);
    POST_AND_CONFIGURE(nzb, files, disk);
    const int missingIndex = indexOf(files, QStringLiteral("b.bin"));
    QVERIFY(missingIndex >= 0);
    for (int part = 1; part <= partsOf(files.at(missingIndex)); ++part) {
        NntpTestArticle article;
        QVERIFY(news->findArticle(articleId(missingIndex, part), article));
        news->addArticle(articleId(missingIndex, part), article.body, -1, NntpTestArticle::Fault::Missing);
    }
    // "a.bin" waits until the user's file is there.
    const int aIndex = indexOf(files, QStringLiteral("a.bin"));
    const QString last = articleId(aIndex, partsOf(files.at(aIndex)));
    news->holdBody(last);
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("par2"), holdFile, QStringLiteral("r"),
                                               QStandardPaths::findExecutable(QStringLiteral("par2")))
                 .isEmpty());

    QVERIFY(program->start({nzb}));
    const QString folder = waitForAnotherDownloadFolder({});
    QVERIFY2(!folder.isEmpty(), qPrintable(endOf(program->logText())));
    const QString usersFile = folder + QStringLiteral("/b.bin");
    QVERIFY(HeldToolFixture::writeAll(usersFile, "the user's own file, named like a posted one"));
    const Looks users = looksOf(usersFile);
    news->releaseBody(last);

    const qint64 par2 = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
    QVERIFY2(par2 > 0, qPrintable(endOf(program->logText())));
    QVERIFY(SteppedProcess::stop(program->processId()));
    QCOMPARE(::kill(pid_t(par2), SIGCONT), 0);
    // The program runs a few milliseconds at a time until a file of the NZB's stands in the folder
    // beside the user's (in a view of hard links, once placed there; where the NZB's files were
    // moved into the view, once it comes back).
    const QStringList before = filesIn(folder);
    QString restored;
    const auto restoredStands = [&] {
        for (const QString &name : filesIn(folder)) {
            if (!before.contains(name) && readFile(folder + QLatin1Char('/') + name) == outputs.value(QStringLiteral("b.bin")))
                restored = name;
        }
        return !restored.isEmpty();
    };
    QVERIFY2(SteppedProcess::stepUntil(program->processId(), restoredStands), qPrintable(endOf(program->logText())));
    QVERIFY2(restored != QLatin1String("b.bin"), qPrintable(restored));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2), 30000);
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("has been")));

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    QVERIFY2(waitForEnds(1), qPrintable(endOf(program->logText())));
    const QString log = program->logText();
    QVERIFY2(log.contains(kSuccess), qPrintable(endOf(log.mid(firstRun.size()))));
    QCOMPARE(program->stop(SIGTERM), 0);
    QCOMPARE(looksOf(usersFile), users);
    QCOMPARE(filesBelow(folder).join(QLatin1Char(',')), QStringLiteral("b.bin"));
    QCOMPARE(foldersBelow(folder).join(QLatin1Char(',')), QString());
    const QString secondRun = log.mid(firstRun.size());
    QVERIFY2(filesBelow(destinationRoot).join(QLatin1Char(',')) == QLatin1String("set/a.bin,set/b.bin"),
             qPrintable(filesBelow(destinationRoot).join(QLatin1Char(',')) + QLatin1Char('\n') + endOf(secondRun)));
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it)
        QVERIFY2(readFile(destinationRoot + QStringLiteral("/set/") + it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(log.count(QStringLiteral("NZB set has been")), 1);
    QVERIFY2(secondRun.count(kUsersFileStays) == 1 && secondRun.contains(QStringLiteral("b.bin ") + kUsersFileStays),
             qPrintable(endOf(secondRun)));
}

void tst_ProgramStopsBesideUsersFiles::finishedFileCopiedBackStaysTheUsers_data()
{
    QTest::addColumn<QString>("disk");
    // Whether the user's copy is there before the NZB is added again (the addition then takes a
    // folder of its own: the program never gives an addition a folder that exists), or put into
    // the folder the addition took, once it is made, before the NZB's "a.bin" is decoded there.
    QTest::addColumn<bool>("beforeTheAddition");
    for (const QString &disk : {QStringLiteral("disk"), QStringLiteral("exFAT")}) {
        const QString on = disk == QLatin1String("disk") ? QString() : QStringLiteral(" on exFAT");
        QTest::newRow(qPrintable("copied before the addition" + on)) << disk << true;
        QTest::newRow(qPrintable("copied into the addition's folder" + on)) << disk << false;
    }
}

// The NZB finishes; the user copies "a.bin" from the destination back into the download folder
// the NZB had, and adds the NZB again.
void tst_ProgramStopsBesideUsersFiles::finishedFileCopiedBackStaysTheUsers()
{
    QFETCH(QString, disk);
    QFETCH(bool, beforeTheAddition);
    QHash<QString, QByteArray> outputs;
    const QList<Posted> files = par2Set(outputs);
    POST_AND_CONFIGURE(nzb, files, disk);
    QVERIFY(QFile::remove(holdFile));
    // "a.bin" waits until the test has seen the NZB's download folder.
    const int aIndex = indexOf(files, QStringLiteral("a.bin"));
    const QString last = articleId(aIndex, partsOf(files.at(aIndex)));
    news->holdBody(last);
    QVERIFY(program->start({nzb}));
    const QString folder = waitForAnotherDownloadFolder({});
    QVERIFY2(!folder.isEmpty(), qPrintable(endOf(program->logText())));
    news->releaseBody(last);
    QVERIFY2(waitForEnds(1), qPrintable(endOf(program->logText())));
    QVERIFY2(program->logText().contains(kSuccess), qPrintable(endOf(program->logText())));
    QCOMPARE(program->stop(SIGTERM), 0);
    QVERIFY(!QFileInfo::exists(folder));
    const QString finished = destinationRoot + QStringLiteral("/set/a.bin");
    QVERIFY(readFile(finished) == outputs.value(QStringLiteral("a.bin")));
    const Looks firstOutput = looksOf(finished);
    const QString firstRun = program->logText();

    // On the machine's disk the copy keeps the bytes, mode and times of the NZB's file; on exFAT it
    // takes the time of the copy.
    const QString copy = folder + QStringLiteral("/a.bin");
    QStringList copyArguments{finished, copy};
    if (disk == QLatin1String("disk"))
        copyArguments.prepend(QStringLiteral("-a"));
    Looks users;
    const auto copyBack = [&] {
        QVERIFY(QDir().mkpath(folder));
        // exFAT through FUSE gives times of whole seconds: the copy is made in a later one.
        if (disk == QLatin1String("exFAT"))
            QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() / 1000 > firstOutput.modifiedNs / 1000000000, 10000);
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), copyArguments), 0);
        users = looksOf(copy);
        QVERIFY(users.bytes == outputs.value(QStringLiteral("a.bin")));
        QCOMPARE(users.modifiedNs == firstOutput.modifiedNs, disk == QLatin1String("disk"));
    };
    if (beforeTheAddition)
        copyBack();
    news->holdBody(last);
    QVERIFY(QFileInfo::exists(nzb));
    QVERIFY(program->start({nzb}));
    const QString again = waitForAnotherDownloadFolder(beforeTheAddition ? QStringList{folder} : QStringList());
    QVERIFY2(!again.isEmpty(), qPrintable(endOf(program->logText())));
    QCOMPARE(again == folder, !beforeTheAddition);
    if (!beforeTheAddition) {
        copyBack();
        // A copy of the same bytes made in the second the NZB's file is written would be that file
        // to the program, as one that kept its time.
        if (disk == QLatin1String("exFAT"))
            QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() / 1000 > users.modifiedNs / 1000000000, 10000);
    }
    news->releaseBody(last);
    QVERIFY2(waitForEnds(2), qPrintable(endOf(program->logText())));
    const QString log = program->logText();
    const QString secondRun = log.mid(firstRun.size());
    QVERIFY2(secondRun.contains(kSuccess), qPrintable(endOf(secondRun)));
    QCOMPARE(program->stop(SIGTERM), 0);
    // The copy stays where the user put it, alone, as it was.
    QCOMPARE(looksOf(copy), users);
    QCOMPARE(filesBelow(folder).join(QLatin1Char(',')), QStringLiteral("a.bin"));
    QCOMPARE(foldersBelow(folder).join(QLatin1Char(',')), QString());
    QVERIFY(again == folder || !QFileInfo::exists(again));
    // The second run's outputs are the first's: each found its twin in the destination, which
    // stays as it was.
    QCOMPARE(looksOf(finished), firstOutput);
    QCOMPARE(filesBelow(destinationRoot).join(QLatin1Char(',')), QStringLiteral("set/a.bin,set/b.bin"));
    QVERIFY(readFile(destinationRoot + QStringLiteral("/set/b.bin")) == outputs.value(QStringLiteral("b.bin")));
    QCOMPARE(log.count(QStringLiteral("NZB set has been")), 2);
    QVERIFY2(secondRun.count(kUsersFileStays) == (beforeTheAddition ? 0 : 1)
                 && (beforeTheAddition || secondRun.contains(QStringLiteral("/a.bin ") + kUsersFileStays)),
             qPrintable(endOf(secondRun)));
}

QString tst_ProgramStopsBesideUsersFiles::startRepairBesideTheUsers(const QString &nzb, const QList<Posted> &files,
                                                                   bool usersFileFirst)
{
    const int last = indexOf(files, QStringLiteral("d2.bin"));
    const QString held = articleId(last, int((files.at(last).data.size() + kRepairPartSize - 1) / kRepairPartSize));
    if (usersFileFirst)
        news->holdBody(held);
    if (!program->start({nzb}))
        return QString();
    const QString folder = waitForAnotherDownloadFolder({});
    if (usersFileFirst) {
        if (folder.isEmpty() || !HeldToolFixture::writeAll(folder + QLatin1Char('/') + kUsersName, "the user's own file"))
            return QString();
        news->releaseBody(held);
    }
    return folder;
}

void tst_ProgramStopsBesideUsersFiles::checkRepairedAfterTheStop(const QString &folder, const QString &firstRun,
                                                                 const QHash<QString, QByteArray> &outputs)
{
    const QString usersFile = folder + QLatin1Char('/') + kUsersName;
    const Looks users = looksOf(usersFile);
    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    QVERIFY2(waitForEnds(1), qPrintable(endOf(program->logText())));
    const QString log = program->logText();
    const QString secondRun = log.mid(firstRun.size());
    QVERIFY2(log.contains(kSuccess), qPrintable(endOf(secondRun)));
    QCOMPARE(program->stop(SIGTERM), 0);
    QVERIFY2(filesBelow(destinationRoot).join(QLatin1Char(',')) == QLatin1String("set/d1.bin,set/d2.bin"),
             qPrintable(filesBelow(destinationRoot).join(QLatin1Char(',')) + QLatin1Char('\n') + endOf(secondRun)));
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it)
        QVERIFY2(readFile(destinationRoot + QStringLiteral("/set/") + it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(looksOf(usersFile), users);
    QCOMPARE(filesBelow(folder).join(QLatin1Char(',')), kUsersName);
    QCOMPARE(foldersBelow(folder).join(QLatin1Char(',')), QString());
    QCOMPARE(log.count(QStringLiteral("NZB set has been")), 1);
    QVERIFY2(secondRun.count(kUsersFileStays) == 1 && secondRun.contains(kUsersName + QLatin1Char(' ') + kUsersFileStays),
             qPrintable(endOf(secondRun)));
}

void tst_ProgramStopsBesideUsersFiles::stoppedRightAfterTheRepair_data()
{
    QTest::addColumn<QString>("disk");
    // 0: the moment par2 has ended; n: the moment the n-th of par2's copies is about to be removed.
    QTest::addColumn<int>("copyRemoved");
    for (const QString &disk : {QStringLiteral("disk"), QStringLiteral("exFAT")}) {
        const QString on = disk == QLatin1String("disk") ? QString() : QStringLiteral(" on exFAT");
        QTest::newRow(qPrintable("par2 ended" + on)) << disk << 0;
        QTest::newRow(qPrintable("its first copy removed" + on)) << disk << 1;
        QTest::newRow(qPrintable("its second copy removed" + on)) << disk << 2;
    }
}

// par2 repairs "d1.bin" and "d2.bin" in the view (the user's file is in the download folder): the
// program is killed right after, before or while it takes up what par2 did.
void tst_ProgramStopsBesideUsersFiles::stoppedRightAfterTheRepair()
{
    QFETCH(QString, disk);
    QFETCH(int, copyRemoved);
    QHash<QString, QByteArray> outputs;
    const QList<Posted> files = damagedPar2Set(outputs);
    QVERIFY(!files.isEmpty());
    POST_AND_CONFIGURE(nzb, files, disk, kRepairPartSize);
    if (copyRemoved == 0) {
        QVERIFY(!HeldToolFixture::placeToolFreezingAfter(programFolder, QStringLiteral("par2"), holdFile, QStringLiteral("r"),
                                                         QStandardPaths::findExecutable(QStringLiteral("par2")))
                     .isEmpty());
    } else {
        program->stopAtRemoval(downloadRoot, QStringLiteral("d"), copyRemoved);
    }

    const QString folder = startRepairBesideTheUsers(nzb, files, true);
    QVERIFY2(!folder.isEmpty(), qPrintable(endOf(program->logText())));
    const qint64 par2 = copyRemoved == 0 ? HeldToolFixture::heldTool(*program, QStringLiteral("par2")) : 0;
    QVERIFY2(program->waitUntilFrozen(), qPrintable(endOf(program->logText())));
    // par2 has repaired both files in the view, a hidden folder of the program's, and kept its
    // copies there; as the second copy is removed, the first is gone.
    const QStringList copies = par2CopiesBelow(folder);
    QVERIFY2(copies.size() == (copyRemoved == 2 ? 1 : 2), qPrintable(filesBelow(folder).join(QLatin1Char('\n'))));
    for (const QString &copy : copies)
        QVERIFY2(copy.startsWith(QLatin1String(".tq-aside-")) && copy.endsWith(QLatin1String(".bin.1")), qPrintable(copy));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    if (par2 > 0)
        QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2), 30000);
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("has been")));

    checkRepairedAfterTheStop(folder, firstRun, outputs);
}

void tst_ProgramStopsBesideUsersFiles::stoppedRepairTakenUpBesideTheUsers_data()
{
    QTest::addColumn<QString>("disk");
    // Whether the user's file is in the download folder from the start (par2 repairs in the view),
    // or put there once the program is stopped (par2 repaired in the folder itself).
    QTest::addColumn<bool>("usersFileFirst");
    for (const QString &disk : {QStringLiteral("disk"), QStringLiteral("exFAT")}) {
        const QString on = disk == QLatin1String("disk") ? QString() : QStringLiteral(" on exFAT");
        QTest::newRow(qPrintable("the user's file put in after the stop" + on)) << disk << false;
        QTest::newRow(qPrintable("the user's file there from the start" + on)) << disk << true;
    }
}

// par2 is stopped midway in its repair: it has set a damaged file aside as its copy "<name>.1" and
// writes the repaired one. The program is killed there, and started again.
void tst_ProgramStopsBesideUsersFiles::stoppedRepairTakenUpBesideTheUsers()
{
    QFETCH(QString, disk);
    QFETCH(bool, usersFileFirst);
    QHash<QString, QByteArray> outputs;
    const QList<Posted> files = damagedPar2Set(outputs);
    QVERIFY(!files.isEmpty());
    POST_AND_CONFIGURE(nzb, files, disk, kRepairPartSize);
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("par2"), holdFile, QStringLiteral("r"),
                                               QStandardPaths::findExecutable(QStringLiteral("par2")))
                 .isEmpty());

    const QString folder = startRepairBesideTheUsers(nzb, files, usersFileFirst);
    QVERIFY2(!folder.isEmpty(), qPrintable(endOf(program->logText())));
    const qint64 par2 = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
    QVERIFY2(par2 > 0, qPrintable(endOf(program->logText())));
    QVERIFY(SteppedProcess::stepUntil(par2, [&] { return !par2CopiesBelow(folder).isEmpty(); }));
    // In the view (a hidden folder of the program's), or in the download folder itself.
    const QString copy = par2CopiesBelow(folder).value(0);
    QVERIFY2(copy.startsWith(QLatin1String(".tq-aside-")) == usersFileFirst, qPrintable(copy));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2), 30000);
    const QString firstRun = program->logText();
    QVERIFY(!firstRun.contains(QStringLiteral("has been")));
    if (!usersFileFirst)
        QVERIFY(HeldToolFixture::writeAll(folder + QLatin1Char('/') + kUsersName, "the user's own file"));

    checkRepairedAfterTheStop(folder, firstRun, outputs);
}

QTEST_GUILESS_MAIN(tst_ProgramStopsBesideUsersFiles)
#include "tst_ProgramStopsBesideUsersFiles.moc"
