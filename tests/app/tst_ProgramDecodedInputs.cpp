// What an NZB decoded, and that alone, is what its repair, joins and extraction read and what its
// clean-up moves: the whole program downloads from the project's test news server a split set,
// a PAR2 set and a RAR set.
//
// A file decoded with an article missing just before the program was stopped (killed before its
// queue record said the file was decoded) gives way to its whole decode after the restart, once
// the article has come: the outputs are whole, nothing else reaches the destination, the end is
// told once and truly. The stop lands in its moment however loaded the machine is: a stand-in
// unrar freezes the program, then itself, when the decoder probes the file for a password, which
// it does once the file stands under its name, before it is reported decoded; the last article of
// every other file is held back by the server, so that no other file is decoded (and no record
// written) before.
//
// The other way round: a file decoded whole just before the program was stopped is fetched again
// after the restart, and an article of it is missing by then. The whole copy stays, and so does the
// file's state: it is whole, the NZB ends as downloaded, and the log says why the missing article
// cost nothing.
//
// A file of the user's named like a posted file not yet decoded, put into the NZB's download
// folder while it downloads, is never read, changed, moved or removed: the NZB's own file is
// decoded beside it, its outputs are whole, and the end says the user's file stayed. So too when
// the program is killed just after its own file took the numbered name beside the user's, before
// the queue record said so: after the restart that file is still the one the NZB names so.
//
// Each also with the download folder on an exFAT disk (no hard links, no extended attributes), as
// many users download to, where the test may mount one.
//
// On exFAT the NZB's files stand in the program's hidden folder while its stages read them (no link
// can be made there), and the log says where. The user puts a file at the name of one of them in the
// download folder meanwhile: the NZB's own comes back beside it under another name, and is still the
// file the NZB names so, for the stages, after a stop (SIGKILL, SIGTERM) and at its end. A normal
// close (SIGTERM) puts the NZB's files back into the download folder before the program ends.
#include "config/AppConfiguration.h"

#include "HeldToolFixture.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "StandInProgram.h"
#include "../engine/SegmentBodyWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 2048;
// A few articles a second on each connection: a file takes a moment to arrive.
constexpr quint64 kServerBytesPerSecond = 16384;
const QString kTag = QStringLiteral("set");

// What an NZB of a row posts, and the bytes of each output that must reach the destination.
struct Post
{
    QList<Posted> files;
    QHash<QString, QByteArray> outputs;
    bool extract = false;
};

QByteArray rarStart(qint64 size, quint32 seed)
{
    return "Rar!" + SegmentBodyWriter::randomBytes(int(size - 4), seed);
}

// What the bundled unrar extracts of `volumes`, by name.
QHash<QString, QByteArray> extracted(const QList<Posted> &volumes, const QString &folder)
{
    QHash<QString, QByteArray> files;
    const QString archives = folder + QStringLiteral("/archives");
    const QString out = folder + QStringLiteral("/extracted");
    if (!QDir().mkpath(archives) || !QDir().mkpath(out))
        return files;
    for (const Posted &volume : volumes)
        HeldToolFixture::writeAll(archives + QLatin1Char('/') + volume.name, volume.data);
    QProcess unrar;
    unrar.start(HeldToolFixture::bundledUnrar(),
                {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-p-"),
                 archives + QLatin1Char('/') + volumes.first().name, out + QLatin1Char('/')});
    if (!unrar.waitForFinished(60000) || unrar.exitCode() != 0)
        return files;
    for (const QString &name : filesBelow(out))
        files.insert(name, readFile(out + QLatin1Char('/') + name));
    return files;
}

Post postOf(const QString &kind, const QString &folder)
{
    Post post;
    if (kind == QLatin1String("split")) {
        // The second piece begins like a RAR archive, so that it is probed (the first does not: the
        // set would be taken for an archive cut into pieces).
        const QByteArray whole = SegmentBodyWriter::randomBytes(5 * kPartSize, 1) + rarStart(2 * 5 * kPartSize, 4);
        post.files = NewsPostingFixture::splitSet(QStringLiteral("s.bin"), whole, 3);
        post.outputs.insert(QStringLiteral("s.bin"), whole);
    } else if (kind == QLatin1String("par2")) {
        const QList<Posted> data{{QStringLiteral("a.bin"), rarStart(5 * kPartSize, 2)},
                                 {QStringLiteral("b.bin"), SegmentBodyWriter::randomBytes(4 * kPartSize + 100, 3)}};
        post.files = NewsPostingFixture::withPar2Files(data, QStringLiteral("a"), kPartSize, 4);
        for (const Posted &file : data)
            post.outputs.insert(file.name, file.data);
    } else {
        post.files = NewsPostingFixture::rar5Volumes(QStringLiteral("r"));
        post.outputs = extracted(post.files, folder);
        post.extract = true;
    }
    return post;
}

int partsOf(const Posted &file)
{
    return qMax(1, int((file.data.size() + kPartSize - 1) / kPartSize));
}

QString articleId(int file, int part)
{
    return QStringLiteral("%1.%2.%3@test").arg(kTag).arg(file).arg(part);
}

int indexOf(const Post &post, const QString &name)
{
    for (int n = 0; n < post.files.size(); ++n) {
        if (post.files.at(n).name == name)
            return n;
    }
    return -1;
}

} // namespace

class tst_ProgramDecodedInputs : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gappedDecodeGivesWayToTheWholeOne_data();
    void gappedDecodeGivesWayToTheWholeOne();
    void wholeCopyStaysAgainstAGappedRedecode_data();
    void wholeCopyStaysAgainstAGappedRedecode();
    void usersFileNamedLikeAPostedOne_data();
    void usersFileNamedLikeAPostedOne();
    void ownNumberedCopyBesideTheUsersAfterAStop_data();
    void ownNumberedCopyBesideTheUsersAfterAStop();
    void nameTakenWhileTheFilesStandAside_data();
    void nameTakenWhileTheFilesStandAside();

private:
    // Configures the program (two connections to the news server, its download folder on `disk`)
    // and posts the NZB. Empty when it could not; `skipped` when no exFAT disk can be had here.
    QString postAndConfigure(const Post &post, const QString &disk, bool &skipped);
    // Once the decoders have made the NZB's download folder: its path.
    QString waitForTheDownloadFolder();
    // Holds back the last article of every file of `post` but `probed`, and starts the program on
    // `nzb`, frozen the moment the decoder probes `probed` for a password: it stands under its name
    // then, before the queue record says it is decoded. Where it stands (below the downloads), or
    // empty when the moment did not come; `probe` is the frozen tool.
    QString startFrozenAtTheProbeOf(const Post &post, const QString &nzb, const QString &probed, qint64 &probe);
    // Kills the program frozen at `probe`, lets the articles held back go, and starts it again.
    void killAndRestart(qint64 probe);
    // What reached the destination is the outputs, whole, and nothing else; the end was told once.
    void checkTheEnd(const Post &post);

    QString destinationRoot;
    QString downloadRoot;
    QStringList held;
};

void tst_ProgramDecodedInputs::init()
{
    setUpWorkplace();
    held.clear();
}

void tst_ProgramDecodedInputs::cleanup()
{
    QFile::remove(holdFile);
    program.reset();
    clearWorkplace();
}

QString tst_ProgramDecodedInputs::postAndConfigure(const Post &post, const QString &disk, bool &skipped)
{
    skipped = false;
    QString downloads;
    skipped = !downloadsOn(disk, downloads);
    if (skipped)
        return QString();
    const QString nzb = NewsPostingFixture::post(*news, work->path(), kTag, post.files, kPartSize);
    NntpTestServer::ConnectionFaults slow;
    slow.throttleBytesPerSecond = kServerBytesPerSecond;
    news->setDefaultConnectionFaults(slow);
    const bool configured = program->configure({ProgramRunner::newsServer(news->port(), 2)}, [&](AppConfiguration &config) {
        config.autoUnrar = post.extract;
        config.autoUnsplit = true;
        config.autoKeepPar2Files = false;
        if (!downloads.isEmpty())
            config.downloadFolder = downloads;
        destinationRoot = config.destinationFolder;
        downloadRoot = config.downloadFolder;
    });
    return configured ? nzb : QString();
}

QString tst_ProgramDecodedInputs::waitForTheDownloadFolder()
{
    QString folder;
    program->waitFor([&] {
        const QStringList made = QDir(downloadRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        folder = made.isEmpty() ? QString() : downloadRoot + QLatin1Char('/') + made.first();
        return !folder.isEmpty();
    });
    return folder;
}

QString tst_ProgramDecodedInputs::startFrozenAtTheProbeOf(const Post &post, const QString &nzb, const QString &probed,
                                                          qint64 &probe)
{
    const int probedIndex = indexOf(post, probed);
    for (int n = 0; n < post.files.size(); ++n) {
        if (n != probedIndex)
            held << articleId(n, partsOf(post.files.at(n)));
    }
    for (const QString &id : qAsConst(held))
        news->holdBody(id);
    if (!HeldToolFixture::writeAll(holdFile, probed.toUtf8() + '\n')
        || HeldToolFixture::placeFreezingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("lt"),
                                              HeldToolFixture::bundledUnrar())
               .isEmpty()
        || !program->start({nzb}))
        return QString();
    probe = HeldToolFixture::heldToolOn(*program, QStringLiteral("unrar"), probed);
    if (probe <= 0 || !program->waitUntilFrozen())
        return QString();
    const QStringList decoded = filesBelow(downloadRoot).filter(
        QRegularExpression(QStringLiteral("(^|/)") + QRegularExpression::escape(probed) + QLatin1Char('$')));
    return decoded.size() == 1 ? decoded.first() : QString();
}

void tst_ProgramDecodedInputs::killAndRestart(qint64 probe)
{
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(probe), 30000);
    QVERIFY(!program->logText().contains(QStringLiteral("has been")));
    for (const QString &id : qAsConst(held))
        news->releaseBody(id);
    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
}

#define POST_AND_CONFIGURE(nzb, post, disk)                                                                    \
    SET_UP_ON_DISK(nzb, postAndConfigure(post, disk, skipped));                                                \
    QVERIFY(!nzb.isEmpty())

void tst_ProgramDecodedInputs::checkTheEnd(const Post &post)
{
    const QString end = HeldToolFixture::waitForTheEnd(*program, kTag);
    // The end's own line first: the log's tail may be cut in the message.
    const QString log = program->logText();
    const int told = log.lastIndexOf(QStringLiteral("NZB set has been"));
    const QString endLine = told < 0 ? end : log.mid(told, log.indexOf(QLatin1Char('\n'), told) - told);
    QVERIFY2(end == QStringLiteral("NZB set has been successfully downloaded"),
             qPrintable(endLine + QLatin1Char('\n') + log.right(3000)));
    QCOMPARE(program->stop(SIGTERM), 0);
    QStringList expected;
    for (auto it = post.outputs.cbegin(); it != post.outputs.cend(); ++it)
        expected << QStringLiteral("set/") + it.key();
    expected.sort();
    QVERIFY(!expected.isEmpty());
    QCOMPARE(filesBelow(destinationRoot).join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    for (auto it = post.outputs.cbegin(); it != post.outputs.cend(); ++it)
        QVERIFY2(sha256(readFile(destinationRoot + QStringLiteral("/set/") + it.key())) == sha256(it.value()),
                 qPrintable(it.key()));
    QCOMPARE(program->logText().count(QStringLiteral("NZB set has been")), 1);
}

void tst_ProgramDecodedInputs::gappedDecodeGivesWayToTheWholeOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("gapped");
    QTest::addColumn<QString>("disk");
    for (const QString &disk : {QStringLiteral("disk"), QStringLiteral("exFAT")}) {
        const QString on = disk == QLatin1String("disk") ? QString() : QStringLiteral(" on exFAT");
        QTest::newRow(qPrintable("split set" + on)) << QStringLiteral("split") << QStringLiteral("s.bin.002") << disk;
        QTest::newRow(qPrintable("PAR2 set" + on)) << QStringLiteral("par2") << QStringLiteral("a.bin") << disk;
        QTest::newRow(qPrintable("RAR set" + on)) << QStringLiteral("rar") << QStringLiteral("r.part01.rar") << disk;
    }
}

void tst_ProgramDecodedInputs::gappedDecodeGivesWayToTheWholeOne()
{
    QFETCH(QString, kind);
    QFETCH(QString, gapped);
    QFETCH(QString, disk);
    Post post = postOf(kind, work->path());
    QVERIFY(!post.outputs.isEmpty());
    POST_AND_CONFIGURE(nzb, post, disk);
    // The server lacks the gapped file's second article at first.
    const int gappedIndex = indexOf(post, gapped);
    QVERIFY(gappedIndex >= 0 && partsOf(post.files.at(gappedIndex)) > 2);
    NntpTestArticle missing;
    QVERIFY(news->findArticle(articleId(gappedIndex, 2), missing));
    news->addArticle(articleId(gappedIndex, 2), missing.body, -1, NntpTestArticle::Fault::Missing);

    qint64 probe = 0;
    const QString decoded = startFrozenAtTheProbeOf(post, nzb, gapped, probe);
    QVERIFY2(!decoded.isEmpty(), qPrintable(program->logText().right(3000)));
    // The gapped decode stands under the posted name.
    const QByteArray atTheStop = readFile(downloadRoot + QLatin1Char('/') + decoded);
    QCOMPARE(atTheStop.size(), post.files.at(gappedIndex).data.size());
    QVERIFY(atTheStop != post.files.at(gappedIndex).data);
    // The article has come meanwhile.
    news->addArticle(articleId(gappedIndex, 2), missing.body);
    killAndRestart(probe);
    if (QTest::currentTestFailed())
        return;
    checkTheEnd(post);
    // Nothing of the gapped copy stays behind.
    QVERIFY2(!QFileInfo::exists(downloadRoot + QLatin1Char('/') + decoded), qPrintable(decoded));
}

void tst_ProgramDecodedInputs::wholeCopyStaysAgainstAGappedRedecode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("whole"); // the file decoded whole before the stop
    QTest::addColumn<QString>("disk");
    for (const QString &disk : {QStringLiteral("disk"), QStringLiteral("exFAT")}) {
        const QString on = disk == QLatin1String("disk") ? QString() : QStringLiteral(" on exFAT");
        QTest::newRow(qPrintable("split set" + on)) << QStringLiteral("split") << QStringLiteral("s.bin.002") << disk;
        QTest::newRow(qPrintable("RAR set" + on)) << QStringLiteral("rar") << QStringLiteral("r.part01.rar") << disk;
    }
}

void tst_ProgramDecodedInputs::wholeCopyStaysAgainstAGappedRedecode()
{
    QFETCH(QString, kind);
    QFETCH(QString, whole);
    QFETCH(QString, disk);
    Post post = postOf(kind, work->path());
    QVERIFY(!post.outputs.isEmpty());
    POST_AND_CONFIGURE(nzb, post, disk);
    const int wholeIndex = indexOf(post, whole);
    QVERIFY(wholeIndex >= 0 && partsOf(post.files.at(wholeIndex)) > 2);

    qint64 probe = 0;
    const QString decoded = startFrozenAtTheProbeOf(post, nzb, whole, probe);
    QVERIFY2(!decoded.isEmpty(), qPrintable(program->logText().right(3000)));
    QVERIFY(readFile(downloadRoot + QLatin1Char('/') + decoded) == post.files.at(wholeIndex).data);
    // The server has lost the file's second article meanwhile: what the restart decodes of the
    // file again lacks it.
    NntpTestArticle lost;
    QVERIFY(news->findArticle(articleId(wholeIndex, 2), lost));
    news->addArticle(articleId(wholeIndex, 2), lost.body, -1, NntpTestArticle::Fault::Missing);
    killAndRestart(probe);
    if (QTest::currentTestFailed())
        return;
    checkTheEnd(post);
    QCOMPARE(program->logText().count(whole + QStringLiteral(": its copy decoded earlier is whole and stays")), 1);
}

void tst_ProgramDecodedInputs::usersFileNamedLikeAPostedOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named"); // the posted file the user's is named like
    QTest::addColumn<QString>("disk");
    for (const QString &disk : {QStringLiteral("disk"), QStringLiteral("exFAT")}) {
        const QString on = disk == QLatin1String("disk") ? QString() : QStringLiteral(" on exFAT");
        QTest::newRow(qPrintable("split set" + on)) << QStringLiteral("split") << QStringLiteral("s.bin.003") << disk;
        QTest::newRow(qPrintable("PAR2 set" + on)) << QStringLiteral("par2") << QStringLiteral("b.bin") << disk;
        QTest::newRow(qPrintable("RAR set" + on)) << QStringLiteral("rar") << QStringLiteral("r.part03.rar") << disk;
    }
}

void tst_ProgramDecodedInputs::usersFileNamedLikeAPostedOne()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QFETCH(QString, disk);
    Post post = postOf(kind, work->path());
    QVERIFY(!post.outputs.isEmpty());
    POST_AND_CONFIGURE(nzb, post, disk);
    const int namedIndex = indexOf(post, named);
    QVERIFY(namedIndex >= 0);
    const QString last = articleId(namedIndex, partsOf(post.files.at(namedIndex)));
    news->holdBody(last);
    QVERIFY(QFile::remove(holdFile));
    QVERIFY(!HeldToolFixture::placeFreezingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("lt"),
                                                HeldToolFixture::bundledUnrar())
                 .isEmpty());

    QVERIFY(program->start({nzb}));
    // Once the decoders have made the NZB's download folder, the user puts a file there.
    const QString folder = waitForTheDownloadFolder();
    QVERIFY2(!folder.isEmpty(), qPrintable(program->logText().right(3000)));
    const QByteArray users = "the user's own file, named like a posted one";
    const QString usersFile = folder + QLatin1Char('/') + named;
    QVERIFY(HeldToolFixture::writeAll(usersFile, users));
    news->releaseBody(last);
    checkTheEnd(post);
    QCOMPARE(readFile(usersFile), users);
    QCOMPARE(program->logText().count(QStringLiteral("stays in its download folder: the program did not download it")), 1);
}

void tst_ProgramDecodedInputs::ownNumberedCopyBesideTheUsersAfterAStop_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named"); // the posted file the user's is named like (it begins as RAR)
    QTest::addColumn<QString>("disk");
    QTest::newRow("split set") << QStringLiteral("split") << QStringLiteral("s.bin.002") << QStringLiteral("disk");
    QTest::newRow("PAR2 set") << QStringLiteral("par2") << QStringLiteral("a.bin") << QStringLiteral("disk");
    QTest::newRow("RAR set") << QStringLiteral("rar") << QStringLiteral("r.part01.rar") << QStringLiteral("disk");
    QTest::newRow("split set on exFAT") << QStringLiteral("split") << QStringLiteral("s.bin.002") << QStringLiteral("exFAT");
}

// The user's file at a posted name: the NZB's own file is decoded as "NAME (2)", and the program is
// killed the moment it stands there (the decoder probes it for a password), before the queue record
// says so. After the restart it is decoded again and finds its own copy: that copy is the file the
// NZB names NAME, whole, and nothing of the user's is read, moved or removed.
void tst_ProgramDecodedInputs::ownNumberedCopyBesideTheUsersAfterAStop()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QFETCH(QString, disk);
    Post post = postOf(kind, work->path());
    QVERIFY(!post.outputs.isEmpty());
    POST_AND_CONFIGURE(nzb, post, disk);
    const int namedIndex = indexOf(post, named);
    QVERIFY(namedIndex >= 0);
    // The named file's last article waits until the user's file is there.
    const QString last = articleId(namedIndex, partsOf(post.files.at(namedIndex)));
    news->holdBody(last);
    const QString numbered = named + QStringLiteral(" (2)");
    QVERIFY(HeldToolFixture::writeAll(holdFile, numbered.toUtf8() + '\n'));
    QVERIFY(!HeldToolFixture::placeFreezingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("lt"),
                                                HeldToolFixture::bundledUnrar())
                 .isEmpty());

    QVERIFY(program->start({nzb}));
    const QString folder = waitForTheDownloadFolder();
    QVERIFY2(!folder.isEmpty(), qPrintable(program->logText().right(3000)));
    const QByteArray users = "the user's own file, named like a posted one";
    const QString usersFile = folder + QLatin1Char('/') + named;
    QVERIFY(HeldToolFixture::writeAll(usersFile, users));
    news->releaseBody(last);
    const qint64 probe = HeldToolFixture::heldToolOn(*program, QStringLiteral("unrar"), numbered);
    QVERIFY2(probe > 0, qPrintable(program->logText().right(3000)));
    QVERIFY(program->waitUntilFrozen());
    // Where the probed copy is not whole, what the download folder holds tells why.
    QVERIFY2(readFile(folder + QLatin1Char('/') + numbered) == post.files.at(namedIndex).data,
             qPrintable(QStringLiteral("probed on %1 (%2); the folder holds %3")
                            .arg(HeldToolFixture::lastArgument(probe), numbered, filesBelow(downloadRoot).join(QStringLiteral(", ")))));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(probe), 30000);

    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    checkTheEnd(post);
    QCOMPARE(readFile(usersFile), users);
    QCOMPARE(program->logText().count(QStringLiteral("stays in its download folder: the program did not download it")), 1);
}

void tst_ProgramDecodedInputs::nameTakenWhileTheFilesStandAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named"); // the NZB's file whose name the user takes
    QTest::addColumn<int>("stop");      // the signal that stops the program then; 0: none
    QTest::newRow("split set") << QStringLiteral("split") << QStringLiteral("s.bin.001") << 0;
    QTest::newRow("split set, killed") << QStringLiteral("split") << QStringLiteral("s.bin.001") << int(SIGKILL);
    QTest::newRow("split set, closed") << QStringLiteral("split") << QStringLiteral("s.bin.001") << int(SIGTERM);
    QTest::newRow("RAR set") << QStringLiteral("rar") << QStringLiteral("r.part01.rar") << 0;
    QTest::newRow("RAR set, killed") << QStringLiteral("rar") << QStringLiteral("r.part01.rar") << int(SIGKILL);
    QTest::newRow("damaged PAR2 set") << QStringLiteral("par2") << QStringLiteral("a.bin") << 0;
    QTest::newRow("damaged PAR2 set, killed") << QStringLiteral("par2") << QStringLiteral("a.bin") << int(SIGKILL);
}

// Every set comes with PAR2 files, so that par2 runs first; it holds itself as it starts, while the
// NZB's files stand in the hidden folder beside the user's "mine.txt" (put there as the NZB
// downloads, so that its stages read a view). The user then puts a file at the name of one of the
// NZB's. The PAR2 set's "a.bin" lacks an article, which par2 makes whole again.
void tst_ProgramDecodedInputs::nameTakenWhileTheFilesStandAside()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QFETCH(int, stop);
    Post post = postOf(kind, work->path());
    if (kind != QLatin1String("par2"))
        post.files = NewsPostingFixture::withPar2Files(post.files, QStringLiteral("p"), kPartSize, 2);
    QVERIFY(!post.outputs.isEmpty() && !post.files.isEmpty());
    POST_AND_CONFIGURE(nzb, post, QStringLiteral("exFAT"));
    if (kind == QLatin1String("par2")) {
        NntpTestArticle missing;
        const int damaged = indexOf(post, QStringLiteral("a.bin"));
        QVERIFY(news->findArticle(articleId(damaged, 2), missing));
        news->addArticle(articleId(damaged, 2), missing.body, -1, NntpTestArticle::Fault::Missing);
    }
    const int namedIndex = indexOf(post, named);
    QVERIFY(namedIndex >= 0);
    const QString last = articleId(namedIndex, partsOf(post.files.at(namedIndex)));
    news->holdBody(last);
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("par2"), holdFile, QStringLiteral("r"),
                                               QStandardPaths::findExecutable(QStringLiteral("par2")))
                 .isEmpty());
    // The bundled unrar, never held (no file the hold file names).
    QVERIFY(!HeldToolFixture::placeFreezingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("lt"),
                                                HeldToolFixture::bundledUnrar())
                 .isEmpty());

    QVERIFY(program->start({nzb}));
    const QString folder = waitForTheDownloadFolder();
    QVERIFY2(!folder.isEmpty(), qPrintable(program->logText().right(3000)));
    const QString mine = folder + QStringLiteral("/mine.txt");
    QVERIFY(HeldToolFixture::writeAll(mine, "the user's own file"));
    news->releaseBody(last);
    const qint64 par2 = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
    QVERIFY2(par2 > 0, qPrintable(program->logText().right(3000)));
    // The download folder shows the user's file alone; the log says where the NZB's stand.
    QCOMPARE(NewsPostingFixture::entries(folder).filter(QRegularExpression(QStringLiteral("^[^.]"))), QStringList{"mine.txt"});
    const QString standAside = QStringLiteral("NZB set: its files stand in the program's hidden folder %1/.tq-aside-").arg(folder);
    QVERIFY2(program->logText().contains(standAside), qPrintable(program->logText().right(3000)));
    const QString usersFile = folder + QLatin1Char('/') + named;
    const QByteArray users = "the user's own file, at the name of one of the NZB's";
    QVERIFY(HeldToolFixture::writeAll(usersFile, users));

    if (stop == 0) {
        // par2 runs again once the recovery volumes it asks for are in: it is not held then.
        QVERIFY(QFile::remove(holdFile));
        QCOMPARE(::kill(pid_t(par2), SIGCONT), 0);
    } else {
        const QString firstRun = program->logText();
        QCOMPARE(program->stop(stop), stop == SIGKILL ? ProgramRunner::kKilled : 0);
        if (!StandInProgram::isGone(par2))
            ::kill(pid_t(par2), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2), 30000);
        QVERIFY(!program->logText().contains(QStringLiteral("has been")));
        if (stop == SIGTERM) {
            // A normal close puts the NZB's files back first, beside the user's.
            const QStringList shown = NewsPostingFixture::entries(folder).filter(QRegularExpression(QStringLiteral("^[^.]")));
            const int dot = named.lastIndexOf(QLatin1Char('.'));
            const QString numbered = named.left(dot) + QStringLiteral(" (1)") + named.mid(dot);
            QVERIFY2(shown.contains(numbered) && shown.contains(named) && shown.contains(QStringLiteral("mine.txt"))
                         && shown.size() > 3,
                     qPrintable(shown.join(QLatin1String(", "))));
            QVERIFY2(program->logText().mid(firstRun.size()).contains(QStringLiteral("NZB set: its files are back in %1").arg(folder)),
                     qPrintable(program->logText().mid(firstRun.size())));
        }
        QVERIFY(QFile::remove(holdFile));
        QVERIFY(program->start());
    }
    checkTheEnd(post);
    QCOMPARE(readFile(usersFile), users);
    QCOMPARE(readFile(mine), QByteArray("the user's own file"));
    QStringList expected{QStringLiteral("mine.txt"), named};
    expected.sort();
    QCOMPARE(filesBelow(folder).join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    QCOMPARE(program->logText().count(QStringLiteral("stays in its download folder: the program did not download it")), 2);
}

QTEST_GUILESS_MAIN(tst_ProgramDecodedInputs)
#include "tst_ProgramDecodedInputs.moc"
