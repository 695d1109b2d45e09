// Nothing of the program's own stays in a user's folder once the work that put it there has ended:
// the whole program, offscreen in a home of the test's, downloads from the project's test news
// server, is stopped in the middle of a step (killed, as in a crash), and started again; at the
// end the user's folders hold the user's files and what the program delivered, and nothing else
// (no hidden folder of partial files, no empty folder it made for nothing).
//
// Each stop is made sure to land in its moment: the tool that writes is held (a script that stops
// itself) and stepped a few milliseconds at a time until its unfinished output is there, or the
// program freezes itself in the middle of a write into the folder (stopAtWrite); the test checks
// that the unfinished output is there and the real name is not before it kills the program.
#include "config/AppConfiguration.h"
#include "model/NzbFiles.h"
#include "platform/writeaside/WriteAside.h"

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
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

constexpr qint64 kPartSize = 1024 * 1024;

using NewsPostingFixture::filesBelow;
using NewsPostingFixture::foldersBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::splitSet;

// Bytes that differ from one block to the next, so that a misplaced block shows.
QByteArray blockData(qint64 size, quint32 seed)
{
    QByteArray data(int(size), '\0');
    for (int i = 0; i < data.size(); i += 4096) {
        const QByteArray mark = QByteArray::number(seed) + ':' + QByteArray::number(i);
        data.replace(i, qMin(mark.size(), data.size() - i), mark.left(data.size() - i));
    }
    return data;
}

// The user's own file in a folder the program writes into: it stays as it is.
const QString kUserFile = QStringLiteral("mine.txt");
const QByteArray kUserBytes = "the user's own file";

bool placeUserFile(const QString &folder)
{
    return QDir().mkpath(folder) && HeldToolFixture::writeAll(folder + QLatin1Char('/') + kUserFile, kUserBytes);
}

// The files below `folder` that are not `expected`, and the folders below it that hold none of
// them (the program's leftovers), as one text for the failure message.
QString leftovers(const QString &folder, QStringList expected)
{
    QStringList found = filesBelow(folder);
    for (const QString &folderBelow : foldersBelow(folder)) {
        bool holdsExpected = false;
        for (const QString &file : expected)
            holdsExpected = holdsExpected || file.startsWith(folderBelow + QLatin1Char('/'));
        if (!holdsExpected)
            found << folderBelow + QLatin1Char('/');
    }
    expected.sort();
    found.sort();
    return found == expected ? QString() : QStringLiteral("%1 (expected %2)").arg(found.join(QLatin1String(", ")), expected.join(QLatin1String(", ")));
}

// The files below `folder` that have some bytes, but the user's.
QStringList writtenBelow(const QString &folder)
{
    QStringList written;
    for (const QString &file : filesBelow(folder)) {
        if (file != kUserFile && QFileInfo(folder + QLatin1Char('/') + file).size() > 0)
            written << file;
    }
    return written;
}

} // namespace

class tst_ProgramLeftovers : public HeldToolTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void extractionStoppedThenNotDoneAgain();
    void joinStoppedThenDownloadFolderGone();
    void joinedExtractionStoppedThenNotDoneAgain_data();
    void joinedExtractionStoppedThenNotDoneAgain();
    void moveWithoutRoom();
    void manualJobKilled_data();
    void manualJobKilled();
    void earlierVersionsLeftoversAtTheFirstStart();
    void identityChangedAfterAStop_data();
    void identityChangedAfterAStop();

private:
    // Posts the files in parts of kPartSize; the path of their NZB "<tag>.nzb".
    QString post(const QString &tag, const QList<Posted> &files);
    void configure(bool unrar, bool unsplit);
    void startFrozenWhileDecoding(const QString &nzb, const QString &tag, int parts, qint64 bytes);
    // A small NZB of its own, posted under `tag`: once the program has ended it, the start before
    // it is over.
    QString smallNzb(const QString &tag);
};

void tst_ProgramLeftovers::init()
{
    setUpWorkplace();
    destinationRoot.clear();
}

void tst_ProgramLeftovers::cleanup()
{
    clearWorkplace();
}

// Starts the program on `nzb` (the only file of the post `tag`, of `parts` articles), frozen once
// it has written `bytes` into the Download folder.
void tst_ProgramLeftovers::startFrozenWhileDecoding(const QString &nzb, const QString &tag, int parts, qint64 bytes)
{
    HeldToolFixture::startFrozenWhileDecoding(*program, *news, nzb, tag, QStringLiteral("%1.0.%2@test").arg(tag).arg(parts),
                                              program->dataFolder() + QStringLiteral("/Download/"), bytes);
}

QString tst_ProgramLeftovers::post(const QString &tag, const QList<Posted> &files)
{
    return NewsPostingFixture::post(*news, work->path(), tag, files, int(kPartSize));
}

void tst_ProgramLeftovers::configure(bool unrar, bool unsplit)
{
    QVERIFY(program->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.autoUnrar = unrar;
        config.autoUnsplit = unsplit;
        config.autoKeepPar2Files = false;
        if (destinationRoot.isEmpty())
            destinationRoot = config.destinationFolder;
        config.destinationFolder = destinationRoot;
    }));
    QVERIFY(!destinationRoot.isEmpty());
}

QString tst_ProgramLeftovers::smallNzb(const QString &tag)
{
    return post(tag, {{QStringLiteral("%1.txt").arg(tag), "a small file"}});
}

// The program is killed while the bundled unrar writes a file; the user then turns automatic
// extraction off, so that the next start does not extract again: the NZB ends with its archive
// moved to the destination, and what unrar was writing is gone.
void tst_ProgramLeftovers::extractionStoppedThenNotDoneAgain()
{
    const QByteArray inner = blockData(32 * kPartSize, 7);
    const QByteArray archive = RarTestArchive(RarTestArchive::Format::Rar5).file("inner.bin", inner).bytes();
    const QString nzb = post(QStringLiteral("set"), {{QStringLiteral("set.rar"), archive}});
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("x"),
                                               HeldToolFixture::bundledUnrar())
                 .isEmpty());
    configure(true, false);
    const QString destination = destinationRoot + QStringLiteral("/set");
    QVERIFY(placeUserFile(destination));
    QVERIFY(program->start({nzb}));

    const qint64 unrar = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
    QVERIFY(unrar > 0);
    QVERIFY(SteppedProcess::stepUntil(unrar, [&] { return !writtenBelow(destination).isEmpty(); }));
    const QStringList written = writtenBelow(destination);
    QCOMPARE(written.size(), 1);
    QVERIFY2(QFileInfo(destination + QLatin1Char('/') + written.first()).size() < inner.size(),
             "the file was whole before the stop");
    QVERIFY(!QFileInfo::exists(destination + QStringLiteral("/inner.bin")));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(unrar), 30000);

    configure(false, false);
    QVERIFY(QFile::remove(holdFile));
    QVERIFY(program->start());
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")),
             QStringLiteral("NZB set has been successfully downloaded"));
    QCOMPARE(program->stop(SIGTERM), 0);
    QCOMPARE(leftovers(destinationRoot, {QStringLiteral("set/set.rar"), QStringLiteral("set/") + kUserFile}), QString());
    QVERIFY(readFile(destination + QStringLiteral("/set.rar")) == archive);
    QVERIFY(readFile(destination + QLatin1Char('/') + kUserFile) == kUserBytes);
}

// The program is killed while it joins a split set into the destination; before the next start
// the download folder goes (deleted by the user, or its drive is gone). The NZB ends with errors,
// and what the join was writing is gone from the destination.
void tst_ProgramLeftovers::joinStoppedThenDownloadFolderGone()
{
    const QByteArray whole = blockData(24 * kPartSize, 5);
    const QString nzb = post(QStringLiteral("pieces"), splitSet(QStringLiteral("joined.bin"), whole, 4));
    configure(false, true);
    const QString destination = destinationRoot + QStringLiteral("/pieces");
    QVERIFY(placeUserFile(destination));
    // Only the joining thread waits in the middle of its writes: the queue record can say every
    // piece decoded (else the next start would download a piece again, into a new download folder).
    program->holdAtWrite(destination + QLatin1Char('/'), 4 * kPartSize, holdFile);
    QVERIFY(program->start({nzb}));
    QVERIFY(program->waitFor([&] { return program->isHeldAtWrite(); }));
    QVERIFY(program->waitFor([&] { return program->recordSaysAllDecoded(); }));
    // The join is there, unfinished, under a name of its own.
    const QStringList written = writtenBelow(destination);
    QCOMPARE(written.size(), 1);
    QVERIFY2(QFileInfo(destination + QLatin1Char('/') + written.first()).size() < whole.size(), "the join was whole");
    QVERIFY(!QFileInfo::exists(destination + QStringLiteral("/joined.bin")));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);

    const auto saved = program->savedQueue();
    QCOMPARE(int(saved.size()), 1);
    const QString downloadFolder = saved.front()->strDownloadFolder;
    QVERIFY(QFileInfo(downloadFolder).isDir());
    QVERIFY(QDir(downloadFolder).removeRecursively());
    QVERIFY(program->start());
    QVERIFY(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("pieces")) != QLatin1String("no end"));
    QCOMPARE(program->stop(SIGTERM), 0);
    QCOMPARE(leftovers(destinationRoot, {QStringLiteral("pieces/") + kUserFile}), QString());
}

void tst_ProgramLeftovers::joinedExtractionStoppedThenNotDoneAgain_data()
{
    QTest::addColumn<bool>("removed");
    // The next start joins the archive again, with automatic extraction off: the NZB ends.
    QTest::newRow("extraction turned off") << false;
    // The NZB is removed at the next start while par2 verifies it again.
    QTest::newRow("NZB removed") << true;
}

// An archive posted cut into ".001" pieces (with PAR2 files) is joined into the destination and
// extracted there; the program is killed while the bundled unrar writes the archive's file. Once
// the NZB has ended or was removed at the next start, nothing unfinished stays in the destination.
void tst_ProgramLeftovers::joinedExtractionStoppedThenNotDoneAgain()
{
    QFETCH(bool, removed);
    const QByteArray inner = blockData(32 * kPartSize, 9);
    const QByteArray archive = RarTestArchive(RarTestArchive::Format::Rar5).file("inner.bin", inner).bytes();
    const QList<Posted> pieces = splitSet(QStringLiteral("set.rar"), archive, 3);
    const QList<Posted> par2 = NewsPostingFixture::par2Files(pieces, {"-s262144", "-c4", "-n1", "set.par2"});
    QVERIFY(!par2.isEmpty());
    const QString nzb = post(QStringLiteral("set"), pieces + par2);
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("unrar"), holdFile, QStringLiteral("x"),
                                               HeldToolFixture::bundledUnrar())
                 .isEmpty());
    const QString par2Hold = work->filePath(QStringLiteral("hold-par2"));
    QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("par2"), par2Hold, QStringLiteral("r"),
                                               QStandardPaths::findExecutable(QStringLiteral("par2")))
                 .isEmpty());
    configure(true, true);
    const QString destination = destinationRoot + QStringLiteral("/set");
    QVERIFY(program->start({nzb}));

    // The one extraction is the joined archive's, in the destination.
    const qint64 unrar = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
    QVERIFY(unrar > 0);
    QVERIFY(QFileInfo(destination + QStringLiteral("/set.rar")).isFile());
    const auto extracting = [&] {
        QStringList written = writtenBelow(destination);
        written.removeAll(QStringLiteral("set.rar"));
        return written;
    };
    QVERIFY(SteppedProcess::stepUntil(unrar, [&] { return !extracting().isEmpty(); }));
    const QStringList written = extracting();
    QCOMPARE(written.size(), 1);
    QVERIFY2(written.first().contains(QLatin1String(".tq-aside-")), qPrintable(written.first()));
    QVERIFY2(QFileInfo(destination + QLatin1Char('/') + written.first()).size() < inner.size(),
             "the file was whole before the stop");
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(unrar), 30000);

    if (removed) {
        QVERIFY(HeldToolFixture::writeAll(par2Hold, "hold"));
        const QString trigger = work->filePath(QStringLiteral("remove"));
        program->removeNzbWhen(QStringLiteral("set"), trigger);
        QVERIFY(program->start());
        const qint64 par2 = HeldToolFixture::heldTool(*program, QStringLiteral("par2"));
        QVERIFY(par2 > 0);
        QVERIFY(HeldToolFixture::writeAll(trigger, "remove"));
        QVERIFY(program->waitFor([&] { return program->logText().contains(QStringLiteral("NZB set removed from download list")); }));
        // par2 ends with the NZB, and its download folder goes.
        QVERIFY(QFile::remove(par2Hold));
        ::kill(pid_t(par2), SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2), 60000);
        QVERIFY(program->waitFor([&] { return filesBelow(program->dataFolder() + QStringLiteral("/Download")).isEmpty(); }));
        QCOMPARE(program->stop(SIGTERM), 0);
        QVERIFY(!program->logText().contains(QStringLiteral("NZB set has been")));
    } else {
        configure(false, true);
        QVERIFY(QFile::remove(holdFile));
        QVERIFY(program->start());
        QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("set")),
                 QStringLiteral("NZB set has been successfully downloaded"));
        QCOMPARE(program->stop(SIGTERM), 0);
    }
    // The joined archive may stay (a file the NZB delivered); nothing the extraction left may.
    const QStringList expected = QFileInfo::exists(destination + QStringLiteral("/set.rar"))
                                     ? QStringList{QStringLiteral("set/set.rar")}
                                     : QStringList();
    QCOMPARE(leftovers(destinationRoot, expected), QString());
}

// The destination is on a file system with too little room for the download: the move fails,
// the file stays in the download folder (the log says where), and the destination holds nothing
// of the program's, not even the empty folder it made for the NZB.
void tst_ProgramLeftovers::moveWithoutRoom()
{
    destinationRoot = work->filePath(QStringLiteral("small"));
    const SmallFileSystem small(destinationRoot, 4 * kPartSize);
    if (!small.isMounted())
        QSKIP("a small file system cannot be mounted here (not root)");
    const QByteArray data = blockData(8 * kPartSize, 3);
    const QString nzb = post(QStringLiteral("large"), {{QStringLiteral("large.bin"), data}});
    configure(false, false);
    QVERIFY(placeUserFile(destinationRoot));
    QVERIFY(program->start({nzb}));
    QVERIFY2(program->waitFor([&] { return program->logText().contains(QStringLiteral("could not be moved to")); }),
             qPrintable(program->logText().right(3000)));
    QCOMPARE(program->stop(SIGTERM), 0);
    const QString log = program->logText();
    QVERIFY2(log.contains(QStringLiteral("no space left on the disk")), qPrintable(log.right(2000)));
    QCOMPARE(leftovers(destinationRoot, {kUserFile}), QString());
    const auto saved = program->savedQueue();
    QCOMPARE(int(saved.size()), 1);
    QVERIFY(readFile(saved.front()->strDownloadFolder + QStringLiteral("/large.bin")) == data);
}

void tst_ProgramLeftovers::manualJobKilled_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("join") << QStringLiteral("unsplit");
    QTest::newRow("extraction") << QStringLiteral("unrar");
}

// A join or an extraction run from the manual repair window, the program killed while it writes
// into the destination the user chose: the next start clears what it was writing there (the job is
// not done again), and leaves the user's files.
void tst_ProgramLeftovers::manualJobKilled()
{
    QFETCH(QString, kind);
    const QByteArray whole = blockData(24 * kPartSize, 9);
    const QString source = work->filePath(QStringLiteral("by hand"));
    const QString destination = work->filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(source));
    QVERIFY(placeUserFile(destination));
    const bool extraction = kind == QLatin1String("unrar");
    if (extraction) {
        QVERIFY(HeldToolFixture::writeAll(source + QStringLiteral("/manual.rar"),
                                          RarTestArchive(RarTestArchive::Format::Rar5).file("manual.bin", whole).bytes()));
        QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("unrar"), holdFile,
                                                   QStringLiteral("x"), HeldToolFixture::bundledUnrar())
                     .isEmpty());
    } else {
        for (const Posted &piece : splitSet(QStringLiteral("manual.bin"), whole, 4))
            QVERIFY(HeldToolFixture::writeAll(source + QLatin1Char('/') + piece.name, piece.data));
        program->stopAtWrite(destination + QLatin1Char('/'), 4 * kPartSize);
    }
    configure(false, false);
    program->startManualJob(kind, source, destination);
    QVERIFY(program->start());

    qint64 unrar = 0;
    if (extraction) {
        unrar = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
        QVERIFY(unrar > 0);
        QVERIFY(SteppedProcess::stepUntil(unrar, [&] { return !writtenBelow(destination).isEmpty(); }));
    } else {
        QVERIFY(program->waitUntilFrozen());
    }
    const QStringList written = writtenBelow(destination);
    QCOMPARE(written.size(), 1);
    QVERIFY2(QFileInfo(destination + QLatin1Char('/') + written.first()).size() < whole.size(), "the output was whole");
    QVERIFY(!QFileInfo::exists(destination + QStringLiteral("/manual.bin")));
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    if (extraction)
        QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(unrar), 30000);

    // Once a small NZB queued at the next start has ended, that start is over.
    const QString nzb = smallNzb(QStringLiteral("after"));
    QVERIFY(program->start({nzb}));
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("after")),
             QStringLiteral("NZB after has been successfully downloaded"));
    QCOMPARE(program->stop(SIGTERM), 0);
    QCOMPARE(leftovers(destination, {kUserFile}), QString());
    QVERIFY(readFile(destination + QLatin1Char('/') + kUserFile) == kUserBytes);
    QCOMPARE(filesBelow(source).size(), extraction ? 1 : 4);
}

// A user upgrading: the program of an earlier version was killed in the middle of an NZB, and
// had left, unfinished, a decoded file in its hidden folder of the download folder (beside its
// note of the folder's files for par2), a copy in the same folder's name in the destination and
// a file its unrar extracted into a hidden folder of the archive's beside the file's folder in the
// destination. The first start of this version clears them, and keeps the user's files. (The
// archive that named the earlier unrar's folder is put into the download folder by the test, not
// downloaded by the NZB of this run's record: it stays there.)
void tst_ProgramLeftovers::earlierVersionsLeftoversAtTheFirstStart()
{
    const QByteArray data = blockData(8 * kPartSize, 13);
    const QString nzb = post(QStringLiteral("upgrade"), {{QStringLiteral("upgrade.bin"), data}});
    configure(false, false);
    startFrozenWhileDecoding(nzb, QStringLiteral("upgrade"), 8, 2 * kPartSize);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    const auto saved = program->savedQueue();
    QCOMPARE(int(saved.size()), 1);
    const QString downloadFolder = saved.front()->strDownloadFolder;
    const QString destination = saved.front()->getDestination();
    QVERIFY(!QFileInfo::exists(downloadFolder + QStringLiteral("/upgrade.bin")));

    const auto earlier = [&](const QString &folder, const std::string &name) {
        return folder + QLatin1Char('/') + WriteAside::path(name);
    };
    const std::string partialName = WriteAside::earlierPartialFolderName(WriteAside::path(downloadFolder));
    // The earlier unrar's folder was named after its archive, a file of the download folder.
    QVERIFY(HeldToolFixture::writeAll(downloadFolder + QStringLiteral("/old.rar"), "Rar!"));
    const std::string extractingName =
        WriteAside::earlierExtractingFolderName(WriteAside::path(downloadFolder + QStringLiteral("/old.rar")));
    const QStringList planted{earlier(downloadFolder, partialName) + QStringLiteral("/upgrade.bin"),
                              earlier(downloadFolder, partialName) + QStringLiteral("/par2-originals"),
                              earlier(destination, partialName) + QStringLiteral("/upgrade.bin"),
                              earlier(destination + QStringLiteral("/sub"), extractingName) + QStringLiteral("/inner.bin")};
    for (const QString &path : planted)
        QVERIFY(QDir().mkpath(QFileInfo(path).path()) && HeldToolFixture::writeAll(path, "cut short"));
    QVERIFY(placeUserFile(destination + QStringLiteral("/sub")));
    // The folder of the notes about writing aside, as an earlier version never made it.
    QVERIFY(QDir(program->dataFolder() + QStringLiteral("/WriteAside")).removeRecursively());

    QVERIFY(program->start());
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, QStringLiteral("upgrade")),
             QStringLiteral("NZB upgrade has been successfully downloaded"));
    QCOMPARE(program->stop(SIGTERM), 0);
    const QString name = QFileInfo(destination).fileName();
    QCOMPARE(leftovers(destinationRoot, {name + QStringLiteral("/upgrade.bin"), name + QStringLiteral("/sub/") + kUserFile}),
             QString());
    QVERIFY(readFile(destination + QStringLiteral("/upgrade.bin")) == data);
    QCOMPARE(filesBelow(downloadFolder), QStringList{QStringLiteral("old.rar")});
}

void tst_ProgramLeftovers::identityChangedAfterAStop_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("idBefore");
    QTest::addColumn<QString>("hostBefore");
    QTest::addColumn<QString>("idAfter");
    QTest::addColumn<QString>("hostAfter");
    const QString before = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString after = QStringLiteral("fedcba9876543210fedcba9876543210");
    QTest::newRow("decoding, another machine id") << "decoding" << before << QString() << after << QString();
    QTest::newRow("decoding, no machine id, another host name")
        << "decoding" << "" << "before-the-change" << "" << "after-the-change";
    QTest::newRow("extraction, another machine id") << "extraction" << before << QString() << after << QString();
}

// The program is killed while it decodes a file into the download folder, or while its unrar
// extracts into the destination; before the next start the computer's identity changes (a new
// installation that keeps the home, a disk moved to another computer, a container made anew). The
// next start still knows the hidden folder as its own: the NZB ends with nothing of the program's
// left and its download folder gone. A folder of the user's named like the program's own in the
// destination stays as it is.
void tst_ProgramLeftovers::identityChangedAfterAStop()
{
    QFETCH(QString, step);
    QFETCH(QString, idBefore);
    QFETCH(QString, hostBefore);
    QFETCH(QString, idAfter);
    QFETCH(QString, hostAfter);
    const bool extraction = step == QLatin1String("extraction");
    const QString tag = QStringLiteral("moved");
    const QByteArray data = blockData((extraction ? 32 : 8) * kPartSize, 17);
    const QString kept = extraction ? QStringLiteral("moved.rar") : QStringLiteral("moved.bin");
    const QByteArray keptBytes =
        extraction ? RarTestArchive(RarTestArchive::Format::Rar5).file("inner.bin", data).bytes() : data;
    const QString nzb = post(tag, {{kept, keptBytes}});
    configure(extraction, false);
    const QString downloadFolder = program->dataFolder() + QStringLiteral("/Download/") + tag;
    const QString destination = destinationRoot + QLatin1Char('/') + tag;
    // As a post or an archive may bring it: the name the program's hidden folders in the
    // destination take first (the move's; unrar's job is the archive's folder, the same).
    const QString likeOwn = WriteAside::path(WriteAside::folderName(WriteAside::path(downloadFolder)));
    const QString likeOwnFolder = destination + QLatin1Char('/') + likeOwn;
    QVERIFY(placeUserFile(likeOwnFolder));
    // The step's hidden folder, once it holds some of what the step writes.
    const QString written = extraction ? destination : downloadFolder;
    const auto stepWrote = [&] {
        QStringList hidden = QDir(written).entryList({QStringLiteral(".tq-aside-*")}, QDir::Dirs | QDir::Hidden);
        if (extraction)
            hidden.removeAll(likeOwn);
        return hidden.size() == 1 && !writtenBelow(written + QLatin1Char('/') + hidden.first()).isEmpty();
    };
    program->setMachineIdentity(idBefore, hostBefore);
    qint64 unrar = 0;
    if (extraction) {
        QVERIFY(!HeldToolFixture::placeHoldingTool(programFolder, QStringLiteral("unrar"), holdFile,
                                                   QStringLiteral("x"), HeldToolFixture::bundledUnrar())
                     .isEmpty());
        QVERIFY(program->start({nzb}));
        unrar = HeldToolFixture::heldTool(*program, QStringLiteral("unrar"));
        QVERIFY(unrar > 0);
        QVERIFY(SteppedProcess::stepUntil(unrar, stepWrote));
        QVERIFY(!QFileInfo::exists(destination + QStringLiteral("/inner.bin")));
    } else {
        startFrozenWhileDecoding(nzb, tag, 8, 2 * kPartSize);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(program->stop(SIGKILL), ProgramRunner::kKilled);
    if (extraction)
        QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(unrar), 30000);
    const auto saved = program->savedQueue();
    QCOMPARE(int(saved.size()), 1);
    QCOMPARE(saved.front()->strDownloadFolder, downloadFolder);
    QCOMPARE(saved.front()->getDestination(), destination);
    QVERIFY(stepWrote());

    program->setMachineIdentity(idAfter, hostAfter);
    configure(false, false);
    QVERIFY(QFile::remove(holdFile) || !extraction);
    QVERIFY(program->start());
    QCOMPARE(HeldToolFixture::waitForTheEnd(*program, tag), QStringLiteral("NZB moved has been successfully downloaded"));
    QCOMPARE(program->stop(SIGTERM), 0);
    const QString name = QFileInfo(destination).fileName();
    QCOMPARE(leftovers(destinationRoot,
                       {name + QLatin1Char('/') + kept, name + QLatin1Char('/') + likeOwn + QLatin1Char('/') + kUserFile}),
             QString());
    QVERIFY(readFile(destination + QLatin1Char('/') + kept) == keptBytes);
    QVERIFY(readFile(likeOwnFolder + QLatin1Char('/') + kUserFile) == kUserBytes);
    QVERIFY2(!QFileInfo::exists(downloadFolder), qPrintable(filesBelow(downloadFolder).join(QLatin1String(", "))));
}

QTEST_GUILESS_MAIN(tst_ProgramLeftovers)
#include "tst_ProgramLeftovers.moc"
