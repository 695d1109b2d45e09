// The names the program writes under for itself (a file until it is whole, the note of a folder's
// files before par2) never meet a posted name or another NZB's: the whole program, offscreen in a
// home of the test's, downloads from the project's test news server, and every posted file reaches
// the destination whole, where the log says, with one honest report per NZB.
#include "config/AppConfiguration.h"
#include "platform/writeaside/WriteAside.h"

#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "ProgramRunner.h"
#include "OtherFileSystem.h"
#include "RarTestArchive.h"
#include "StandInProgram.h"
#include "../engine/SegmentBodyWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

using Writer = SegmentBodyWriter;
using NewsPostingFixture::filesBelow;
using NewsPostingFixture::foldersBelow;
using NewsPostingFixture::Posted;
using NewsPostingFixture::readFile;
using NewsPostingFixture::sha256;

constexpr int kPartSize = 256 * 1024;
constexpr int kWaitMs = 240000;

// Files of the user's in an NZB's destination sub-folder before it is downloaded, one in a hidden
// folder of the user's: the download adds beside them and never touches them.
const QList<Posted> kUserFiles{{QStringLiteral("my notes.txt"), "notes of the user's"},
                               {QStringLiteral(".thumbnails/cover.png"), "a picture of the user's"}};
const QDateTime kUserFileTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

bool placeUserFiles(const QString &folder)
{
    for (const Posted &file : kUserFiles) {
        const QString path = folder + QLatin1Char('/') + file.name;
        QFile written(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !WindowTestFixture::writeFile(path, file.data)
            || !written.open(QIODevice::ReadWrite)
            || !written.setFileTime(kUserFileTime, QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

// The user's files below `folder` that are gone or changed (bytes or modification time).
QStringList userFilesNotAsPlaced(const QString &folder)
{
    QStringList changed;
    for (const Posted &file : kUserFiles) {
        const QString path = folder + QLatin1Char('/') + file.name;
        if (readFile(path) != file.data || QFileInfo(path).lastModified() != kUserFileTime)
            changed << file.name;
    }
    return changed;
}

// The user's files as paths below the destination, for a sub-folder `sub`.
QStringList userFilesIn(const QString &sub)
{
    QStringList paths;
    for (const Posted &file : kUserFiles)
        paths << sub + QLatin1Char('/') + file.name;
    return paths;
}

// The names of the hidden folders in which the program writes aside for the NZB whose download
// folder is `downloadFolder` (its key), in any folder: the first names it takes, one it makes a
// folder under before it takes the first, and those earlier versions took (the second for
// the bundled unrar's extraction of `archive`).
QStringList hiddenFolderNames(const QString &downloadFolder)
{
    const QString first = WriteAside::path(WriteAside::folderName(WriteAside::path(downloadFolder)));
    return {first, first + QStringLiteral("-1"), first + QStringLiteral(".new-1-0"),
            WriteAside::path(WriteAside::earlierPartialFolderName(WriteAside::path(downloadFolder)))};
}

QString earlierExtractingFolderName(const QString &archive)
{
    return WriteAside::path(WriteAside::earlierExtractingFolderName(WriteAside::path(archive)));
}

} // namespace

Q_DECLARE_METATYPE(RarTestArchive::Format)

class tst_ProgramOwnFileNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void postedNamesLikeTheProgramsOwn();
    void archivedNamesLikeTheProgramsOwn_data();
    void archivedNamesLikeTheProgramsOwn();
    void twoNzbsOfOneNameCleanedUpTogether();
    void postedNamesOfTheHiddenFolders();
    void archivedNamesOfTheHiddenFolders();

private:
    // The NZB file "<name>.nzb" in a folder of its own ("<folder>/<name>.nzb"), its articles
    // under message ids of `tag`.
    QString post(const QString &tag, const QString &folder, const QString &name, const QList<Posted> &files);
    // How often the log says `text`.
    int timesLogged(const QString &text) const { return runner->logText().count(text); }

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<ProgramRunner> runner;
};

void tst_ProgramOwnFileNames::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    news = std::make_unique<NntpTestServer>();
    QVERIFY2(news->start(), qPrintable(news->errorString()));
    runner = std::make_unique<ProgramRunner>(home->filePath(QStringLiteral("home")));
    QVERIFY(QDir().mkpath(runner->home()));
}

void tst_ProgramOwnFileNames::cleanup()
{
    runner.reset();
    news.reset();
    home.reset();
}

QString tst_ProgramOwnFileNames::post(const QString &tag, const QString &folder, const QString &name,
                                      const QList<Posted> &files)
{
    const QString posted = NewsPostingFixture::post(*news, home->path(), tag, files, kPartSize);
    const QString path = home->filePath(folder + QLatin1Char('/') + name + QStringLiteral(".nzb"));
    if (posted.isEmpty() || !QDir().mkpath(QFileInfo(path).path()) || !QFile::rename(posted, path))
        return QString();
    return path;
}

// Posted files named like what the decoder, the move, the extraction and par2's note write under:
// each is a posted file like any other, and reaches the destination whole beside the user's files.
// The PAR2 set of r.bin verifies, so that par2's backups are looked for, and r.bin.1 is a posted
// file all the same.
void tst_ProgramOwnFileNames::postedNamesLikeTheProgramsOwn()
{
    QList<Posted> files;
    int seed = 1;
    for (const char *name : {".notes.tqpart", ".cfg.tqpart.bak", "plain.bin", "x.tq-extracting",
                             ".tq-par2-originals", "r.bin.1"})
        files.append({QString::fromLatin1(name), Writer::randomBytes(3 * kPartSize + 77 * seed, quint32(seed++))});
    const QList<Posted> set = NewsPostingFixture::withPar2Files(
        {{QStringLiteral("r.bin"), Writer::randomBytes(2 * kPartSize + 5, 99)}}, QStringLiteral("r"), 65536, 4);
    QVERIFY(!set.isEmpty());
    const QString nzb = post(QStringLiteral("names"), QStringLiteral("nzb"), QStringLiteral("names"), files + set);
    QVERIFY(!nzb.isEmpty());
    QString destination;
    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        destination = config.destinationFolder;
        config.autoKeepPar2Files = false;
    }));
    QVERIFY(placeUserFiles(destination + QStringLiteral("/names")));

    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitFor([&] { return runner->logText().contains(QStringLiteral("NZB names has been")); }, kWaitMs));
    QCOMPARE(runner->stop(SIGTERM), 0);
    const QString log = runner->logText();
    QVERIFY2(log.contains(QStringLiteral("NZB names has been successfully downloaded")), qPrintable(log.right(3000)));
    QCOMPARE(timesLogged(QStringLiteral("NZB names has been")), 1);
    QStringList expected = userFilesIn(QStringLiteral("names"));
    for (const Posted &file : files + set.mid(0, 1))
        expected << QStringLiteral("names/") + file.name;
    expected.sort();
    QCOMPARE(filesBelow(destination), expected);
    for (const Posted &file : files + set.mid(0, 1))
        QCOMPARE(sha256(readFile(destination + QStringLiteral("/names/") + file.name)), sha256(file.data));
    QCOMPARE(userFilesNotAsPlaced(destination + QStringLiteral("/names")), QStringList());
    QCOMPARE(foldersBelow(destination).join(QLatin1Char(',')), QStringLiteral("names,names/.thumbnails"));
    QCOMPARE(filesBelow(runner->dataFolder() + QStringLiteral("/Download")), QStringList());
    QCOMPARE(foldersBelow(runner->dataFolder() + QStringLiteral("/Download")).join(QLatin1Char(',')), QString());
}

void tst_ProgramOwnFileNames::archivedNamesLikeTheProgramsOwn_data()
{
    QTest::addColumn<RarTestArchive::Format>("format");
    QTest::newRow("RAR 4") << RarTestArchive::Format::Rar4;
    QTest::newRow("RAR 5") << RarTestArchive::Format::Rar5;
}

// An archive holding names like what the extraction and par2's note write under, posted with its
// PAR2 files and extracted by the bundled unrar: every entry reaches the destination whole beside
// the user's files, and the archive and its PAR2 files go.
void tst_ProgramOwnFileNames::archivedNamesLikeTheProgramsOwn()
{
    QFETCH(RarTestArchive::Format, format);
    const QList<Posted> entries{{QStringLiteral("a.bin.tq-extracting"), Writer::randomBytes(kPartSize + 3, 41)},
                                {QStringLiteral("a.bin"), Writer::randomBytes(kPartSize + 5, 42)},
                                {QStringLiteral(".tq-par2-originals"), Writer::randomBytes(kPartSize + 7, 43)}};
    RarTestArchive archive(format);
    for (const Posted &entry : entries)
        archive.file(entry.name.toUtf8(), entry.data);
    const QList<Posted> set = NewsPostingFixture::withPar2Files({{QStringLiteral("names.rar"), archive.bytes()}},
                                                                QStringLiteral("names"), 65536, 4);
    QVERIFY(!set.isEmpty());
    const QString nzb = post(QStringLiteral("archived"), QStringLiteral("nzb"), QStringLiteral("archived"), set);
    QVERIFY(!nzb.isEmpty());
    QString destination;
    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        destination = config.destinationFolder;
        config.autoUnrar = true;
        config.autoKeepPar2Files = false;
    }));
    QVERIFY(placeUserFiles(destination + QStringLiteral("/archived")));

    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitFor([&] { return timesLogged(QStringLiteral("NZB archived has been")) > 0; }, kWaitMs));
    QCOMPARE(runner->stop(SIGTERM), 0);
    const QString log = runner->logText();
    QVERIFY2(log.contains(QStringLiteral("NZB archived has been successfully downloaded")), qPrintable(log.right(3000)));
    QCOMPARE(timesLogged(QStringLiteral("NZB archived has been")), 1);
    QStringList expected = userFilesIn(QStringLiteral("archived"));
    for (const Posted &entry : entries)
        expected << QStringLiteral("archived/") + entry.name;
    expected.sort();
    QCOMPARE(filesBelow(destination).join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    for (const Posted &entry : entries)
        QCOMPARE(sha256(readFile(destination + QStringLiteral("/archived/") + entry.name)), sha256(entry.data));
    QCOMPARE(userFilesNotAsPlaced(destination + QStringLiteral("/archived")), QStringList());
    QCOMPARE(foldersBelow(destination).join(QLatin1Char(',')), QStringLiteral("archived,archived/.thumbnails"));
    QCOMPARE(filesBelow(runner->dataFolder() + QStringLiteral("/Download")), QStringList());
    QCOMPARE(foldersBelow(runner->dataFolder() + QStringLiteral("/Download")).join(QLatin1Char(',')), QString());
}

// Two NZBs of one name (so one destination sub-folder), each with another "same.bin"; the
// download folder on another file system than the destination, so that each move copies. The
// first NZB is held in its par2 step (a stand-in for par2 waits for a file) while the second ends
// and its move starts; that move is held halfway through its copy (only its thread waits) while
// the first NZB's clean-up runs from start to end; then the second goes on. Both files end whole
// in the destination beside the user's files, the second under a name of its own that the log
// gives, and each NZB is reported once, as downloaded.
void tst_ProgramOwnFileNames::twoNzbsOfOneNameCleanedUpTogether()
{
    const OtherFileSystem other(home->path(), home->filePath(QStringLiteral("Destination")));
    if (!other.isValid())
        QSKIP("no other file system for the destination: /dev/shm is missing and a tmpfs cannot be mounted");
    const QString destination = other.path();

    const QByteArray first = Writer::randomBytes(24 * kPartSize + 11, 31);
    const QByteArray second = Writer::randomBytes(24 * kPartSize + 22, 32);
    const QList<Posted> firstFiles =
        NewsPostingFixture::withPar2Files({{QStringLiteral("same.bin"), first}}, QStringLiteral("same"), 262144, 2);
    QVERIFY(!firstFiles.isEmpty());
    const QString firstNzb = post(QStringLiteral("tw1"), QStringLiteral("one"), QStringLiteral("tw"), firstFiles);
    const QString secondNzb =
        post(QStringLiteral("tw2"), QStringLiteral("two"), QStringLiteral("tw"), {{QStringLiteral("same.bin"), second}});
    QVERIFY(!firstNzb.isEmpty() && !secondNzb.isEmpty());

    // par2 waits while its hold file exists, once it has said that it started.
    const QString programFolder = home->filePath(QStringLiteral("program"));
    QVERIFY(ProgramRunner::placeProgramIn(programFolder));
    runner->setProgramFolder(programFolder);
    const QString par2Hold = home->filePath(QStringLiteral("par2-hold"));
    const QString par2Started = home->filePath(QStringLiteral("par2-started"));
    const QString par2 = QStandardPaths::findExecutable(QStringLiteral("par2"));
    QVERIFY(!par2.isEmpty());
    QVERIFY(!StandInProgram::write(programFolder, QStringLiteral("par2"),
                                   "touch '" + QFile::encodeName(par2Started) + "'\nwhile [ -e '"
                                       + QFile::encodeName(par2Hold) + "' ]; do sleep 0.05; done\nexec '"
                                       + QFile::encodeName(par2) + "' \"$@\"")
                 .isEmpty());
    QVERIFY(WindowTestFixture::writeFile(par2Hold, "hold"));
    const QString moveHold = home->filePath(QStringLiteral("move-hold"));
    QVERIFY(WindowTestFixture::writeFile(moveHold, "hold"));

    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        config.destinationFolder = destination;
        config.autoKeepPar2Files = false;
        // The second NZB ends as soon as it is decoded, with no stage to wait for behind the first.
        config.autoUnrar = false;
        config.autoUnsplit = false;
    }));
    QVERIFY(placeUserFiles(destination + QStringLiteral("/tw")));
    runner->holdAtWrite(destination + QLatin1Char('/'), second.size() / 2, moveHold);
    QVERIFY(runner->start({firstNzb, secondNzb}));

    // The first NZB in par2, the second's copy into the destination halfway.
    QVERIFY(runner->waitFor([&] { return QFileInfo::exists(par2Started) && runner->isHeldAtWrite(); }, kWaitMs));
    QCOMPARE(timesLogged(QStringLiteral("NZB tw has been")), 0);
    // The first NZB's clean-up, from its start to its end, while the second's copy waits.
    QVERIFY(QFile::remove(par2Hold));
    QVERIFY(runner->waitFor([&] { return timesLogged(QStringLiteral("NZB tw has been")) == 1; }, kWaitMs));
    QVERIFY(runner->isHeldAtWrite());
    QVERIFY(QFile::remove(moveHold));
    QVERIFY(runner->waitFor(
        [&] {
            return timesLogged(QStringLiteral("NZB tw has been")) == 2
                   || runner->logText().contains(QStringLiteral("could not be moved"));
        },
        kWaitMs));
    QCOMPARE(runner->stop(SIGTERM), 0);

    const QString log = runner->logText();
    QVERIFY2(!log.contains(QStringLiteral("could not be moved")), qPrintable(log.right(3000)));
    QCOMPARE(timesLogged(QStringLiteral("NZB tw has been successfully downloaded")), 2);
    QCOMPARE(timesLogged(QStringLiteral("NZB tw has been")), 2);
    QStringList expected = userFilesIn(QStringLiteral("tw"));
    expected << QStringLiteral("tw/same (1).bin") << QStringLiteral("tw/same.bin");
    expected.sort();
    QCOMPARE(filesBelow(destination), expected);
    QCOMPARE(sha256(readFile(destination + QStringLiteral("/tw/same.bin"))), sha256(first));
    QCOMPARE(sha256(readFile(destination + QStringLiteral("/tw/same (1).bin"))), sha256(second));
    const QString kept = QStringLiteral("NZB tw: a file of that name was already in the destination, kept as %1")
                             .arg(QFileInfo(destination).canonicalFilePath() + QStringLiteral("/tw/same (1).bin"));
    QVERIFY2(log.contains(kept), qPrintable(log.right(3000)));
    QCOMPARE(userFilesNotAsPlaced(destination + QStringLiteral("/tw")), QStringList());
    QCOMPARE(foldersBelow(destination).join(QLatin1Char(',')), QStringLiteral("tw,tw/.thumbnails"));
    QCOMPARE(filesBelow(runner->dataFolder() + QStringLiteral("/Download")), QStringList());
    QCOMPARE(foldersBelow(runner->dataFolder() + QStringLiteral("/Download")).join(QLatin1Char(',')), QString());
}

// Posted files named exactly like the hidden folders the program writes in for this very NZB: each
// is a posted file like any other. None keeps the program from writing its other files, and each
// reaches the destination whole under its own name. The first file (which names the download
// folder) arrives only once the others stand in the download folder under their names.
void tst_ProgramOwnFileNames::postedNamesOfTheHiddenFolders()
{
    QString downloadRoot;
    QString destination;
    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        downloadRoot = config.downloadFolder;
        destination = config.destinationFolder;
        config.autoKeepPar2Files = false;
    }));
    // The NZB's download folder is named after its first file in name order.
    const QString downloadFolder = downloadRoot + QStringLiteral("/!hidden");
    QList<Posted> files{{QStringLiteral("!hidden.txt"), "the first file"}};
    int seed = 60;
    QStringList names = hiddenFolderNames(downloadFolder);
    names << QStringLiteral("after.bin");
    for (const QString &name : qAsConst(names))
        files.append({name, Writer::randomBytes(2 * kPartSize + 77 * seed, quint32(seed++))});
    const QString nzb = post(QStringLiteral("hidden"), QStringLiteral("nzb"), QStringLiteral("hidden"), files);
    QVERIFY(!nzb.isEmpty());
    QVERIFY(placeUserFiles(destination + QStringLiteral("/hidden")));
    news->holdBody(QStringLiteral("hidden.0.1@test"));

    QVERIFY(runner->start({nzb}));
    QVERIFY2(runner->waitFor([&] {
        for (const Posted &file : files.mid(1)) {
            if (QFileInfo(downloadFolder + QLatin1Char('/') + file.name).size() != file.data.size())
                return false;
        }
        return true;
    }, kWaitMs), qPrintable(filesBelow(downloadRoot).join(QLatin1Char(',')) + QLatin1Char('\n') + runner->logText().right(3000)));
    news->releaseBody(QStringLiteral("hidden.0.1@test"));
    QVERIFY2(runner->waitFor([&] { return runner->logText().contains(QStringLiteral("NZB hidden has been")); }, kWaitMs),
             qPrintable(runner->logText().right(3000)));
    QCOMPARE(runner->stop(SIGTERM), 0);
    const QString log = runner->logText();
    QVERIFY2(log.contains(QStringLiteral("NZB hidden has been successfully downloaded")), qPrintable(log.right(3000)));
    QStringList expected = userFilesIn(QStringLiteral("hidden"));
    for (const Posted &file : files)
        expected << QStringLiteral("hidden/") + file.name;
    expected.sort();
    QCOMPARE(filesBelow(destination), expected);
    for (const Posted &file : files)
        QCOMPARE(sha256(readFile(destination + QStringLiteral("/hidden/") + file.name)), sha256(file.data));
    QCOMPARE(userFilesNotAsPlaced(destination + QStringLiteral("/hidden")), QStringList());
    QCOMPARE(foldersBelow(destination).join(QLatin1Char(',')), QStringLiteral("hidden,hidden/.thumbnails"));
    QCOMPARE(filesBelow(downloadRoot), QStringList());
    QCOMPARE(foldersBelow(downloadRoot).join(QLatin1Char(',')), QString());
}

// An archive whose folders are named exactly like the hidden folders the program and its unrar
// write in for this very NZB and archive: the folders are the user's, extracted with their files,
// and nothing of them is deleted.
void tst_ProgramOwnFileNames::archivedNamesOfTheHiddenFolders()
{
    QString downloadRoot;
    QString destination;
    QVERIFY(runner->configure({ProgramRunner::newsServer(news->port())}, [&](AppConfiguration &config) {
        downloadRoot = config.downloadFolder;
        destination = config.destinationFolder;
        config.autoUnrar = true;
        config.autoKeepPar2Files = false;
    }));
    // The NZB's download folder is named after its first file, the archive.
    const QString downloadFolder = downloadRoot + QStringLiteral("/folders");
    // A file first, so that unrar has written aside before the folders come.
    QList<Posted> entries{{QStringLiteral("c.bin"), Writer::randomBytes(kPartSize + 7, 53)},
                          {earlierExtractingFolderName(downloadFolder + QStringLiteral("/folders.rar"))
                               + QStringLiteral("/b.bin"),
                           Writer::randomBytes(kPartSize + 5, 52)}};
    quint32 seed = 54;
    for (const QString &name : hiddenFolderNames(downloadFolder)) {
        entries.append({name + QStringLiteral("/a.bin"), Writer::randomBytes(kPartSize + 3, seed++)});
        entries.append({name + QStringLiteral("/mark-0123456789abcdef0123456789abcdef"), QByteArray()});
    }
    RarTestArchive archive(RarTestArchive::Format::Rar5);
    for (const Posted &entry : entries)
        archive.file(entry.name.toUtf8(), entry.data);
    const QString nzb = post(QStringLiteral("folders"), QStringLiteral("nzb"), QStringLiteral("folders"),
                             {{QStringLiteral("folders.rar"), archive.bytes()}});
    QVERIFY(!nzb.isEmpty());
    QVERIFY(placeUserFiles(destination + QStringLiteral("/folders")));

    QVERIFY(runner->start({nzb}));
    QVERIFY(runner->waitFor([&] { return timesLogged(QStringLiteral("NZB folders has been")) > 0; }, kWaitMs));
    QCOMPARE(runner->stop(SIGTERM), 0);
    const QString log = runner->logText();
    QVERIFY2(log.contains(QStringLiteral("NZB folders has been successfully downloaded")), qPrintable(log.right(3000)));
    QStringList expected = userFilesIn(QStringLiteral("folders"));
    QStringList folders{QStringLiteral("folders"), QStringLiteral("folders/.thumbnails")};
    for (const Posted &entry : entries) {
        expected << QStringLiteral("folders/") + entry.name;
        if (entry.name.contains(QLatin1Char('/')))
            folders << QStringLiteral("folders/") + QFileInfo(entry.name).path();
    }
    expected.sort();
    folders.removeDuplicates();
    folders.sort();
    QCOMPARE(filesBelow(destination).join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    for (const Posted &entry : entries)
        QCOMPARE(sha256(readFile(destination + QStringLiteral("/folders/") + entry.name)), sha256(entry.data));
    QCOMPARE(userFilesNotAsPlaced(destination + QStringLiteral("/folders")), QStringList());
    QCOMPARE(foldersBelow(destination).join(QLatin1Char(',')), folders.join(QLatin1Char(',')));
    QCOMPARE(filesBelow(downloadRoot), QStringList());
}

QTEST_GUILESS_MAIN(tst_ProgramOwnFileNames)
#include "tst_ProgramOwnFileNames.moc"
