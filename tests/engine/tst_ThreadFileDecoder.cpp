// The file decoder threads: real segment files decoded into a download folder, the warnings of
// each result, raw copies, output names of their own for each posted file, the bound on a
// part's place, and the password probe with a stand-in and with the project's own unrar.
#include "DecodeTestSupport.h"
#include "ExfatFileSystem.h"
#include "Ext4FileSystem.h"
#include "FileSizeLimit.h"
#include "SmallFileSystem.h"
#include "StandInProgram.h"
#include "engine/FileDecodeJob.h"
#include "engine/SegmentFolders.h"
#include "platform/writeaside/WriteAside.h"
#include "postprocess/InputView.h"
#include "postprocess/JobFileLedger.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

#include <sys/vfs.h>

using Writer = SegmentBodyWriter;

namespace {

const QString kRarData = QStringLiteral(TQ_TEST_DATA "/rar/nzbget-gpl2/testfile5encdata.part01.rar");
const QString kRarNames = QStringLiteral(TQ_TEST_DATA "/rar/nzbget-gpl2/testfile5encnam.part01.rar");
const QString kRarPlain = QStringLiteral(TQ_TEST_DATA "/rar/libarchive/test_read_format_rar5_stored.rar");

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray plainText()
{
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "A line of an article that is no encoded file, number " + QByteArray::number(i) + ".\r\n";
    return text;
}

} // namespace

class tst_ThreadFileDecoder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingSegmentLeavesAHole_data();
    void missingSegmentLeavesAHole();
    void bytesNoArticleHolds_data();
    void bytesNoArticleHolds();
    void warningTexts_data();
    void warningTexts();
    void plainTextArticleIsCopied();
    void rawCopyNeverReplacesTheAssembledFile();
    void rawCopyName_data();
    void rawCopyName();
    void postedFilesWithOneName_data();
    void postedFilesWithOneName();
    void fileAlreadyAtTheName_data();
    void fileAlreadyAtTheName();
    void decodedAgainWhileTheEarlierCopyStandsAside();
    void postedFilesOfOneNameAfterAStop_data();
    void postedFilesOfOneNameAfterAStop();
    void copyWithMoreOfTheFileStays_data();
    void copyWithMoreOfTheFileStays();
    void partBeyondThePostedFile();
    void decodedFileThroughAPowerCut();
    void nameTooLongForTheFileSystem();
    void fileThatCannotBeWritten_data();
    void fileThatCannotBeWritten();
    void folderTakenByAFileThenAnotherFolder();
    void articlesSharedByThreads_data();
    void articlesSharedByThreads();
    void largeFileWithIdleDecoders();
    void probeReadsTheListing_data();
    void probeReadsTheListing();
    void probeStopsOnceProtected();
    void probeWithoutUnrar();
    void stuckProbeIsStopped();
    void probeWithTheProjectsUnrar_data();
    void probeWithTheProjectsUnrar();
    void decodersFollowThePriority();
    void segmentFoldersAreSpread();

private:
    NzbFiles *queue(const QList<PostedFile> &files);
    void decode(NzbFiles *nzb, int decoders = 1, int probeLimitMs = ThreadFileDecoder::kProbeTimeLimitMs);
    QString writeUnrar(const QByteArray &body);
    QStringList unrarCalls() const;

    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<TestDownloadManager> manager;
    std::unique_ptr<QSignalSpy> decoded;
    std::unique_ptr<QSignalSpy> warnings;
    QString cache;
    QString download;
    QString bin;
};

void tst_ThreadFileDecoder::init()
{
    work.reset(new QTemporaryDir);
    QVERIFY(work->isValid());
    cache = work->filePath(QStringLiteral("Cache"));
    download = work->filePath(QStringLiteral("Download/post"));
    bin = work->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    manager.reset(new TestDownloadManager);
    manager->bAutoUnrar = false;
    manager->bAutoUnsplit = false;
    decoded.reset(new QSignalSpy(manager.get(), &DownloadNzbManager::signalFileDecoded));
    warnings.reset(new QSignalSpy(manager.get(), &DownloadNzbManager::signalFileWarning));
}

void tst_ThreadFileDecoder::cleanup()
{
    decoded.reset();
    warnings.reset();
    manager.reset();
    work.reset();
}

NzbFiles *tst_ThreadFileDecoder::queue(const QList<PostedFile> &files)
{
    NzbFiles *nzb = downloadedNzb(QStringLiteral("N"), files, cache, download);
    QString error;
    manager->queueNzbFiles(nzb, error);
    return nzb;
}

// Runs decoders until every file of the NZB has been reported.
void tst_ThreadFileDecoder::decode(NzbFiles *nzb, int decoders, int probeLimitMs)
{
    std::vector<RunningDecoder> threads;
    for (int n = 0; n < decoders; ++n)
        threads.push_back(startDecoder(*manager, bin, probeLimitMs));
    QTRY_COMPARE_WITH_TIMEOUT(decoded->size(), int(nzb->getFileCount()), 60000);
    threads.clear();
    QCoreApplication::processEvents(); // the last warnings
}

QString tst_ThreadFileDecoder::writeUnrar(const QByteArray &body)
{
    const QByteArray record = "printf '%s|' \"$@\" >> '" + QFile::encodeName(work->filePath("calls")) + "'\necho >> '"
                              + QFile::encodeName(work->filePath("calls")) + "'\n";
    return StandInProgram::write(bin, QStringLiteral("unrar"), record + body);
}

QStringList tst_ThreadFileDecoder::unrarCalls() const
{
    return QString::fromUtf8(fileBytes(work->filePath("calls"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_ThreadFileDecoder::missingSegmentLeavesAHole_data()
{
    QTest::addColumn<bool>("arrived");
    QTest::addColumn<QString>("warning");
    QTest::newRow("the server lacks it") << false << QStringLiteral("Segment 2 was not found");
    // Never taken for an article the server lacks.
    QTest::newRow("its article file went from the Cache folder")
        << true << QStringLiteral("Segment 2: its downloaded article file is gone from the Cache folder");
}

// A file of three articles whose second is not on disk (it never came, or its file was removed
// after it arrived): warned about, the others in their places, the segment folder gone, the file
// decoded and reported once.
void tst_ThreadFileDecoder::missingSegmentLeavesAHole()
{
    QFETCH(bool, arrived);
    QFETCH(QString, warning);
    const QByteArray data = Writer::randomBytes(3000, 1);
    QList<QByteArray> bodies = yencArticles(QStringLiteral("data.bin"), data, 1000);
    if (!arrived)
        bodies[1] = QByteArray();
    NzbFiles *nzb = queue({{QStringLiteral("post \"data.bin\" yEnc (1/3)"), bodies}});
    NzbFile *file = nzb->getFileAt(0);
    const QString tempFolder = file->getSegments().first()->strTempFolder;
    QVERIFY(QDir(tempFolder).exists());
    const NzbSegment *second = file->getSegments().at(1);
    QCOMPARE(second->bDownloaded, arrived);
    if (arrived)
        QVERIFY(QFile::remove(second->getTempFilePath()));

    decode(nzb);
    QCOMPARE(decoded->size(), 1);
    QCOMPARE(decoded->at(0).at(0).value<NzbFile *>(), file);
    QCOMPARE(warnings->size(), 1);
    QCOMPARE(warnings->at(0).at(1).toString(), warning);
    QVERIFY(file->bDecoded);
    QVERIFY(!QDir(tempFolder).exists());
    QCOMPARE(entries(download), QStringList{"data.bin"});
    QCOMPARE(fileBytes(download + "/data.bin"), data.left(1000) + QByteArray(1000, '\0') + data.mid(2000));
}

void tst_ThreadFileDecoder::bytesNoArticleHolds_data()
{
    QTest::addColumn<QList<int>>("parts");        // the parts of a 12-part post, in the NZB's order
    QTest::addColumn<QStringList>("warningsSeen"); // what the decoder warns of
    const QString lacking = QStringLiteral("data.bin is incomplete: no article holds 1000 of its 12000 bytes");
    QTest::newRow("every part") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << QStringList();
    QTest::newRow("the last part not listed") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << QStringList{lacking};
    QTest::newRow("the first part not listed") << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << QStringList{lacking};
    QTest::newRow("part 5 listed where part 6 belongs")
        << QList<int>{1, 2, 3, 4, 5, 5, 7, 8, 9, 10, 11, 12} << QStringList{lacking};
    QTest::newRow("two parts not listed, one twice")
        << QList<int>{1, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}
        << QStringList{QStringLiteral("data.bin is incomplete: no article holds 2000 of its 12000 bytes")};
    // The missing article is warned of on its own.
    QTest::newRow("an article that never came") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}
                                                << QStringList{QStringLiteral("Segment 12 was not found")};
}

// Every article decodes cleanly, yet some bytes of the posted file are in none of them: the file
// is decoded as far as it goes, and warned of as incomplete.
void tst_ThreadFileDecoder::bytesNoArticleHolds()
{
    QFETCH(QList<int>, parts);
    QFETCH(QStringList, warningsSeen);
    const QByteArray data = Writer::randomBytes(12000, 7);
    const QList<QByteArray> posted = yencArticles(QStringLiteral("data.bin"), data, 1000);
    QList<QByteArray> bodies;
    for (int part : parts)
        bodies.append(part == 0 ? QByteArray() : posted.at(part - 1));
    NzbFiles *nzb = queue({{QStringLiteral("post \"data.bin\" yEnc (1/12)"), bodies}});

    decode(nzb);
    QStringList seen;
    for (const QList<QVariant> &warning : qAsConst(*warnings))
        seen << warning.at(1).toString();
    QCOMPARE(seen, warningsSeen);
    QVERIFY(nzb->getFileAt(0)->bDecoded);
    QByteArray expected(12000, '\0');
    for (int part : parts) {
        if (part != 0)
            expected.replace((part - 1) * 1000, 1000, data.mid((part - 1) * 1000, 1000));
    }
    const QByteArray written = fileBytes(download + "/data.bin");
    QCOMPARE(written, expected.left(written.size()));
}

void tst_ThreadFileDecoder::warningTexts_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("arrived");
    QTest::addColumn<QString>("warning");
    QTest::newRow("0") << 0 << true << QString();
    QTest::newRow("1") << 1 << true << "Segment 7 has a CRC error";
    QTest::newRow("2") << 2 << true << "Segment 7 has nothing to decode";
    QTest::newRow("3, missing on the servers") << 3 << false << "Segment 7 was not found";
    QTest::newRow("3, arrived") << 3 << true << "Segment 7: its downloaded article file is gone from the Cache folder";
    QTest::newRow("4") << 4 << true << "Segment 7: failed to create output file for assembly";
    QTest::newRow("5") << 5 << true << "Segment 7: an unknown error has occured";
    QTest::newRow("6") << 6 << true << "Segment 7: the decoded file could not be written";
    QTest::newRow("7") << 7 << true << "Segment 7 is damaged: it does not hold what its yEnc header announces";
    QTest::newRow("8") << 8 << true << "Segment 7 is damaged: its uuencoded or base64 data is cut short";
}

void tst_ThreadFileDecoder::warningTexts()
{
    QFETCH(int, result);
    QFETCH(bool, arrived);
    QFETCH(QString, warning);
    QCOMPARE(ThreadFileDecoder::warningFor(result, QStringLiteral("7"), arrived), warning);
}

// An article with nothing to decode is kept byte for byte, length field included, under the
// name between the subject's double quotes.
void tst_ThreadFileDecoder::plainTextArticleIsCopied()
{
    NzbFiles *nzb = queue({{QStringLiteral("Notes \"readme.txt\" (1/1)"), {plainText()}}});
    decode(nzb);
    QCOMPARE(warnings->size(), 1);
    QCOMPARE(warnings->at(0).at(1).toString(), QStringLiteral("Segment 1 has nothing to decode"));
    QCOMPARE(entries(download), QStringList{"readme.txt"});
    QCOMPARE(fileBytes(download + "/readme.txt"), Writer::segmentFile(plainText()));
}

// The first article of a posted file held nothing to decode, the others the file itself: the
// assembled file keeps every decoded byte, the raw copy gets a name of its own.
void tst_ThreadFileDecoder::rawCopyNeverReplacesTheAssembledFile()
{
    const QByteArray data = Writer::randomBytes(3000, 2);
    QList<QByteArray> bodies = yencArticles(QStringLiteral("movie.bin"), data, 1000);
    bodies[0] = plainText();
    NzbFiles *nzb = queue({{QStringLiteral("post \"movie.bin\" yEnc (1/3)"), bodies}});
    decode(nzb);
    QCOMPARE(entries(download), (QStringList{"movie.bin", "movie.bin (segment 1)"}));
    QCOMPARE(fileBytes(download + "/movie.bin"), QByteArray(1000, '\0') + data.mid(1000));
    QCOMPARE(fileBytes(download + "/movie.bin (segment 1)"), Writer::segmentFile(plainText()));
}

void tst_ThreadFileDecoder::rawCopyName_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("name");
    QTest::newRow("between quotes") << "Notes \"readme.txt\" yEnc (1/1)" << "readme.txt";
    QTest::newRow("first and last quote") << "a \"b\" c \"d.txt\"" << "b c d.txt";
    QTest::newRow("one quote") << "a \"b.txt" << "a b.txt";
    QTest::newRow("no quotes, cleaned") << "x: y/z?.nfo" << "x yz.nfo";
    QTest::newRow("empty") << "" << "7.tmp";
    QTest::newRow("nothing left") << "\"/:\"" << "7.tmp";
    QTest::newRow("parent folder") << "\"..\"" << "7.tmp";
}

void tst_ThreadFileDecoder::rawCopyName()
{
    QFETCH(QString, subject);
    QFETCH(QString, name);
    QCOMPARE(ThreadFileDecoder::rawCopyName(subject, QStringLiteral("/cache/0-1/7.tmp")), name);
}

void tst_ThreadFileDecoder::postedFilesWithOneName_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("secondSubject");
    QTest::addColumn<QString>("name");
    // Obfuscated posts: the headers' names are not in the subjects, which all read alike.
    QTest::newRow("equal subjects") << "a1b2c3d4 [1/2]" << "a1b2c3d4 [1/2]" << "a1b2c3d4 [12]";
    // One entry listed twice.
    QTest::newRow("an entry twice") << "post \"movie.bin\" yEnc" << "post \"movie.bin\" yEnc" << "movie.bin";
}

// Two posted files that end with one name, decoded at the same time by two decoders: each has a
// file of its own, holding its own bytes.
void tst_ThreadFileDecoder::postedFilesWithOneName()
{
    QFETCH(QString, subject);
    QFETCH(QString, secondSubject);
    QFETCH(QString, name);
    const QByteArray first = Writer::randomBytes(400000, 3);
    const QByteArray second = Writer::randomBytes(400000, 4);
    const QString header = name == QLatin1String("movie.bin") ? name : QStringLiteral("x.bin");
    NzbFiles *nzb = queue({{subject, yencArticles(header, first, 20000)},
                           {secondSubject, yencArticles(name == header ? name : QStringLiteral("y.bin"), second, 20000)}});
    decode(nzb, 2);
    QCOMPARE(warnings->size(), 0);
    QCOMPARE(entries(download), (QStringList{name, name + " (2)"}));
    const QByteArray a = fileBytes(download + "/" + name);
    const QByteArray b = fileBytes(download + "/" + name + " (2)");
    QVERIFY((a == first && b == second) || (a == second && b == first));
}

void tst_ThreadFileDecoder::fileAlreadyAtTheName_data()
{
    // What stands in the download folder before the decoding: "name=kind", the kind "same" (the
    // posted file's bytes), "other" (other bytes), "partial" (what a stopped decoding left of it),
    // or a file the ledger of what the program wrote notes: "noted" (the posted file's bytes, this
    // posted file's, whole), "mine" (other bytes, this posted file's, with an article missing),
    // "another file's" (for another posted file of the NZB), "another NZB's" (for this posted file,
    // by an NZB of another download folder).
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QStringList>("names"); // the folder's files afterwards, the decoded one last
    // What the NZB notes it wrote: "name there>name given".
    QTest::addColumn<QString>("written");
    // The same file, decoded before the program was stopped (before its record said so).
    QTest::newRow("this file, noted") << QStringList{"movie.bin=noted"} << QStringList{"movie.bin"}
                                      << QStringLiteral("movie.bin>movie.bin");
    // A copy of the user's with the same bytes, put there before the decoding: not the program's.
    QTest::newRow("the same bytes, not noted") << QStringList{"movie.bin=same"} << QStringList{"movie.bin", "movie.bin (2)"}
                                               << QStringLiteral("movie.bin (2)>movie.bin");
    // Another file of that name (the user's, or another posted file's before a restart).
    QTest::newRow("other bytes") << QStringList{"movie.bin=other"} << QStringList{"movie.bin", "movie.bin (2)"}
                                 << QStringLiteral("movie.bin (2)>movie.bin");
    // The same file, given a numbered name beside the user's before the program was stopped: no
    // third copy, and it is the file the NZB names "movie.bin".
    QTest::newRow("this file at the numbered name")
        << QStringList{"movie.bin=other", "movie.bin (2)=noted"} << QStringList{"movie.bin", "movie.bin (2)"}
        << QStringLiteral("movie.bin (2)>movie.bin");
    QTest::newRow("other bytes at the numbered name")
        << QStringList{"movie.bin=other", "movie.bin (2)=other"}
        << QStringList{"movie.bin", "movie.bin (2)", "movie.bin (3)"} << QStringLiteral("movie.bin (3)>movie.bin");
    // What a decoding stopped midway left under the partial name.
    QTest::newRow("a cut partial file") << QStringList{"movie.bin=partial"} << QStringList{"movie.bin"}
                                        << QStringLiteral("movie.bin>movie.bin");
    // This very file decoded by an earlier run with an article missing, stopped before its record
    // said so: the whole decode takes its place, at its name or at the numbered one it took.
    QTest::newRow("a gapped copy of this file") << QStringList{"movie.bin=mine"} << QStringList{"movie.bin"}
                                                << QStringLiteral("movie.bin>movie.bin");
    QTest::newRow("a gapped copy of this file at the numbered name")
        << QStringList{"movie.bin=other", "movie.bin (2)=mine"} << QStringList{"movie.bin", "movie.bin (2)"}
        << QStringLiteral("movie.bin (2)>movie.bin");
    QTest::newRow("other bytes of another posted file")
        << QStringList{"movie.bin=another file's"} << QStringList{"movie.bin", "movie.bin (2)"}
        << QStringLiteral("movie.bin (2)>movie.bin");
    QTest::newRow("other bytes of another NZB") << QStringList{"movie.bin=another NZB's"}
                                                << QStringList{"movie.bin", "movie.bin (2)"}
                                                << QStringLiteral("movie.bin (2)>movie.bin");
}

// The decoder writes aside and gives the file its name once whole: never over a file that
// stands at a name, but what an earlier run of the NZB wrote for this very file (its ledger tells),
// never beside the very same file, and over what a stopped decoding left. The NZB notes the file
// under the name it asked for.
void tst_ThreadFileDecoder::fileAlreadyAtTheName()
{
    QFETCH(QStringList, there);
    QFETCH(QStringList, names);
    QFETCH(QString, written);
    const QByteArray data = Writer::randomBytes(30000, 7);
    const QByteArray other = Writer::randomBytes(30000, 8);
    QVERIFY(QDir().mkpath(download));
    NzbFiles *nzb = downloadedNzb(QStringLiteral("N"), {{QStringLiteral("post \"movie.bin\" yEnc (1/3)"),
                                                         yencArticles(QStringLiteral("movie.bin"), data, 10000)}},
                                  cache, download);
    const QString owner = ThreadFileDecoder::ownerOf(nzb->getFiles().first());
    const QString otherNzb = work->filePath(QStringLiteral("Download/other"));
    QVERIFY(QDir().mkpath(otherNzb));
    struct Note
    {
        QString job;
        QString owner;
        int gaps;
    };
    const QHash<QString, Note> notes{{QStringLiteral("noted"), {download, owner, 0}},
                                     {QStringLiteral("mine"), {download, owner, 1}},
                                     {QStringLiteral("another file's"), {download, owner + QStringLiteral(" and more"), 0}},
                                     {QStringLiteral("another NZB's"), {otherNzb, owner, 1}}};
    QHash<QString, QByteArray> others; // what stays as it was, by path
    for (const QString &entry : there) {
        const QString path = download + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0);
        const QString kind = entry.section(QLatin1Char('='), 1);
        const QString partial = WriteAside::partialFor(download, download, QFileInfo(path).fileName());
        const QByteArray bytes = kind == QLatin1String("same") || kind == QLatin1String("noted") ? data : other;
        if (kind == QLatin1String("partial"))
            QVERIFY(!partial.isEmpty() && writeBytes(partial, Writer::randomBytes(45000, 9)));
        else
            QVERIFY(writeBytes(path, bytes));
        const auto note = notes.constFind(kind);
        if (note != notes.constEnd())
            QVERIFY(JobFileLedger(note->job, note->job).note(path, QFileInfo(path).fileName(), QStringLiteral("movie.bin"),
                                                             note->owner, note->gaps));
        if (kind != QLatin1String("noted") && kind != QLatin1String("partial") && kind != QLatin1String("mine"))
            others.insert(path, bytes);
    }
    QString error;
    manager->queueNzbFiles(nzb, error);
    decode(nzb);
    QCOMPARE(warnings->size(), 0);
    QCOMPARE(entries(download), names);
    QCOMPARE(fileBytes(download + QLatin1Char('/') + names.last()), data);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QCOMPARE(fileBytes(it.key()), it.value());
    QVERIFY(JobFileLedger(download, download).isOwn(download + QLatin1Char('/') + names.last(), owner));
    QMutexLocker locker(&nzb->mutex);
    QCOMPARE(nzb->mapFilesWritten.size(), 1);
    QCOMPARE(nzb->mapFilesWritten.firstKey() + QLatin1Char('>') + nzb->mapFilesWritten.first(), written);
}

// On exFAT the NZB's files stand in the program's hidden folder while its stages read them (no link
// can be made there). The program is stopped then, before its record said the file was decoded: the
// next run decodes it again from its articles. The copy that stood aside comes back first, and the
// decode finds it, as it finds a copy at the file's name: one copy, at the name, whatever the order.
void tst_ThreadFileDecoder::decodedAgainWhileTheEarlierCopyStandsAside()
{
    ExfatFileSystem exfat(work->filePath(QStringLiteral("exfat.img")), work->filePath(QStringLiteral("disk")));
    if (!exfat.isValid())
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    const QString folder = work->filePath(QStringLiteral("disk/post"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray data = Writer::randomBytes(30000, 7);
    NzbFiles *nzb = downloadedNzb(QStringLiteral("N"), {{QStringLiteral("post \"movie.bin\" yEnc (1/3)"),
                                                         yencArticles(QStringLiteral("movie.bin"), data, 10000)}},
                                  cache, folder);
    const QString owner = ThreadFileDecoder::ownerOf(nzb->getFiles().first());
    // The earlier run's copy, noted, beside the user's file; it stands in the view.
    QVERIFY(writeBytes(folder + QStringLiteral("/movie.bin"), data));
    QVERIFY(JobFileLedger(folder, folder).note(folder + QStringLiteral("/movie.bin"), QStringLiteral("movie.bin"),
                                               QStringLiteral("movie.bin"), owner, 0));
    QVERIFY(writeBytes(folder + QStringLiteral("/mine.txt"), "the user's"));
    InputView view(folder, folder, {{QStringLiteral("movie.bin"), QStringLiteral("movie.bin")}});
    QVERIFY(view.isNeeded());
    QVERIFY2(view.make(), strerror(errno));
    QVERIFY(view.isMoved());
    QCOMPARE(entries(folder).filter(QRegularExpression(QStringLiteral("^[^.]"))), QStringList{"mine.txt"});

    QString error;
    manager->queueNzbFiles(nzb, error);
    decode(nzb);
    InputView::removeFrom(folder, folder); // as the NZB's stages begin
    QCOMPARE(entries(folder).filter(QRegularExpression(QStringLiteral("^[^.]"))).join(QLatin1String(", ")),
             QStringLiteral("mine.txt, movie.bin"));
    QCOMPARE(fileBytes(folder + QStringLiteral("/movie.bin")), data);
    QVERIFY(JobFileLedger(folder, folder).isOwn(folder + QStringLiteral("/movie.bin"), owner));
    QMutexLocker locker(&nzb->mutex);
    QCOMPARE(nzb->mapFilesWritten, (QMap<QString, QString>{{QStringLiteral("movie.bin"), QStringLiteral("movie.bin")}}));
}

void tst_ThreadFileDecoder::postedFilesOfOneNameAfterAStop_data()
{
    // Two posted files A and B, both "same.bin", decoded again after the program was stopped.
    // What stands in the download folder before: "name=kind", the kind "A" or "B" (that file
    // whole), "A partial" (what a stopped decoding of A left under the partial name) or "other"
    // (other bytes of the same size).
    QTest::addColumn<QStringList>("order"); // the posted files, in the order they are decoded
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QStringList>("after"); // the folder's files afterwards, "name=kind"
    // Before the stop A had "same.bin" and B "same.bin (2)"; B stood whole when A was cut short.
    QTest::newRow("B whole at its numbered name, decoded first")
        << QStringList{"B", "A"} << QStringList{"same.bin (2)=B", "same.bin=A partial"}
        << QStringList{"same.bin=A", "same.bin (2)=B"};
    QTest::newRow("B whole at its numbered name, decoded last")
        << QStringList{"A", "B"} << QStringList{"same.bin (2)=B", "same.bin=A partial"}
        << QStringList{"same.bin=A", "same.bin (2)=B"};
    // The user's file had "same.bin": A got "(2)", cut short, and B "(3)".
    QTest::newRow("B whole past the name A was cut short at")
        << QStringList{"B", "A"} << QStringList{"same.bin=other", "same.bin (2)=A partial", "same.bin (3)=B"}
        << QStringList{"same.bin=other", "same.bin (2)=A", "same.bin (3)=B"};
    // Only B's own bytes make it take a numbered name: one of its size is someone else's file.
    QTest::newRow("other bytes of B's size at the numbered name")
        << QStringList{"B", "A"} << QStringList{"same.bin (2)=other"}
        << QStringList{"same.bin=B", "same.bin (2)=other", "same.bin (3)=A"};
}

// A posted file that finds its own bytes whole under another name of its series that no posted
// file took in this run takes that name back, whichever of the files of one name comes first:
// no file stands twice, none is lost.
void tst_ThreadFileDecoder::postedFilesOfOneNameAfterAStop()
{
    QFETCH(QStringList, order);
    QFETCH(QStringList, there);
    QFETCH(QStringList, after);
    const QHash<QString, QByteArray> bytes{{"A", Writer::randomBytes(30000, 21)},
                                           {"B", Writer::randomBytes(30000, 22)},
                                           {"other", Writer::randomBytes(30000, 23)},
                                           {"A partial", Writer::randomBytes(12000, 21)}};
    QVERIFY(QDir().mkpath(download));
    QList<PostedFile> posted;
    const QStringList ordinals{"first", "second"};
    for (int n = 0; n < order.size(); ++n)
        posted.append({ordinals.at(n) + QStringLiteral(" \"same.bin\" yEnc (1/3)"),
                       yencArticles(QStringLiteral("same.bin"), bytes.value(order.at(n)), 10000)});
    NzbFiles *nzb = queue(posted);
    // What the earlier run wrote whole of A or B, its ledger notes for that posted file.
    QHash<QString, QString> owners;
    for (int n = 0; n < order.size(); ++n)
        owners.insert(order.at(n), ThreadFileDecoder::ownerOf(nzb->getFiles().at(n)));
    JobFileLedger ledger(download, download);
    for (const QString &entry : there) {
        const QString path = download + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0);
        const QString kind = entry.section(QLatin1Char('='), 1);
        if (kind.endsWith(QLatin1String(" partial"))) {
            const QString partial = WriteAside::partialFor(download, download, QFileInfo(path).fileName());
            QVERIFY(!partial.isEmpty() && writeBytes(partial, bytes.value(kind)));
        } else {
            QVERIFY(writeBytes(path, bytes.value(kind)));
            if (owners.contains(kind))
                QVERIFY(ledger.note(path, QFileInfo(path).fileName(), QFileInfo(path).fileName(), owners.value(kind)));
        }
    }
    decode(nzb);
    QCOMPARE(warnings->size(), 0);
    QStringList names;
    for (const QString &entry : after)
        names << entry.section(QLatin1Char('='), 0, 0);
    QCOMPARE(entries(download), names);
    for (const QString &entry : after) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        QVERIFY2(fileBytes(download + QLatin1Char('/') + name) == bytes.value(entry.section(QLatin1Char('='), 1)),
                 qPrintable(entry));
    }
}

void tst_ThreadFileDecoder::copyWithMoreOfTheFileStays_data()
{
    QTest::addColumn<int>("earlierGaps"); // articles the copy decoded before the stop lacked
    QTest::addColumn<bool>("newGapped");  // whether the new decode lacks one
    QTest::addColumn<bool>("earlierStays");
    QTest::addColumn<bool>("whole"); // whether the copy that stays is whole
    // Whether the articles' files are gone from the Cache folder: the decoder removed them once the
    // earlier copy stood whole, and the record said they had come, not that the file was decoded.
    QTest::addColumn<bool>("cacheGone");
    QTest::newRow("whole copy, gapped decode") << 0 << true << true << true << false;
    QTest::newRow("gapped copy, whole decode") << 1 << false << false << true << false;
    QTest::newRow("copy lacking two, decode lacking one") << 2 << true << false << false << false;
    QTest::newRow("whole copy, its articles gone from the Cache folder") << 0 << false << true << true << true;
    QTest::newRow("gapped copy, its articles gone from the Cache folder") << 1 << false << true << false << true;
}

// The same posted file decoded before a stop (before its record said so) and again after it, an
// article taken down or come meanwhile: of the two, the one with more of the file stays, and the
// file's state is that copy's: a whole copy leaves no article missing and nothing to warn of.
void tst_ThreadFileDecoder::copyWithMoreOfTheFileStays()
{
    QFETCH(int, earlierGaps);
    QFETCH(bool, newGapped);
    QFETCH(bool, earlierStays);
    QFETCH(bool, whole);
    QFETCH(bool, cacheGone);
    const QByteArray data = Writer::randomBytes(3000, 31);
    QList<QByteArray> bodies = yencArticles(QStringLiteral("data.bin"), data, 1000);
    if (newGapped)
        bodies[1] = QByteArray();
    NzbFiles *nzb = queue({{QStringLiteral("post \"data.bin\" yEnc (1/3)"), bodies}});
    const QByteArray earlier = "what the earlier run decoded of it";
    const QString path = download + QStringLiteral("/data.bin");
    QVERIFY(QDir().mkpath(download));
    QVERIFY(writeBytes(path, earlier));
    QVERIFY(JobFileLedger(download, download)
                .note(path, QStringLiteral("data.bin"), QStringLiteral("data.bin"),
                      ThreadFileDecoder::ownerOf(nzb->getFiles().first()), earlierGaps));
    if (cacheGone)
        QVERIFY(QDir(nzb->getFiles().first()->getSegments().first()->strTempFolder).removeRecursively());
    decode(nzb);
    QCOMPARE(entries(download), QStringList{"data.bin"});
    if (earlierStays)
        QCOMPARE(fileBytes(path), earlier);
    else
        QCOMPARE(fileBytes(path).size(), data.size());
    const NzbFile *file = nzb->getFiles().first();
    QCOMPARE(warnings->size(), whole ? 0 : cacheGone ? file->getSegmentCount() : 1);
    QCOMPARE(file->isDamaged(), !whole);
    QCOMPARE(file->getSegments().at(1)->isMissing(), !whole && !cacheGone);
    QVERIFY(file->isDecoded());
}

// A header that claims a terabyte and a part at its end: the posted file holds 1000 bytes, so
// the part fails and nothing of it is written.
void tst_ThreadFileDecoder::partBeyondThePostedFile()
{
    const QByteArray data = Writer::randomBytes(100, 5);
    const QByteArray body = "=ybegin part=2 total=2 line=128 size=1000000000000 name=big.bin\r\n"
                            "=ypart begin=999999990001 end=999999990100\r\n"
                            + Writer::yencLines(data) + "=yend size=100 part=2 pcrc32="
                            + Writer::crcText(Writer::crcOf(data)) + "\r\n";
    PostedFile posted{QStringLiteral("\"big.bin\" yEnc (2/2)"), {body}, 1000};
    NzbFiles *nzb = queue({posted});
    decode(nzb);
    QCOMPARE(warnings->size(), 1);
    QCOMPARE(warnings->at(0).at(1).toString(), QStringLiteral("Segment 1: an unknown error has occured"));
    QVERIFY(QFileInfo(download + "/big.bin").size() < 1000);
}

// The power goes off just after a file is decoded: at its name stands the whole file, known as the
// NZB's, never a name without its bytes or without its note (taken for a file of the user's).
void tst_ThreadFileDecoder::decodedFileThroughAPowerCut()
{
    Ext4FileSystem disk(work->filePath(QStringLiteral("ext4.img")), work->filePath(QStringLiteral("Download")));
    if (!disk.isValid())
        QSKIP("no ext4 can be mounted here (root, mkfs.ext4 and a loop device)");
    const QByteArray data = Writer::randomBytes(300000, 21);
    NzbFiles *nzb = queue({{QStringLiteral("\"a.bin\" yEnc"), yencArticles(QStringLiteral("a.bin"), data, 100000)}});
    decode(nzb);
    QCOMPARE(warnings->size(), 0);
    QCOMPARE(fileBytes(download + "/a.bin"), data);
    // The journal takes in what was named since its last commit, as it does every few seconds; a
    // sync of another file makes it do now.
    QFile other(work->filePath(QStringLiteral("Download/other")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QVERIFY(other.write("other") == 5 && other.flush());
    QVERIFY(::fsync(other.handle()) == 0);
    other.close();
    if (!disk.powerCut())
        QSKIP("this kernel cannot shut an ext4 down (EXT4_IOC_SHUTDOWN)");
    QCOMPARE(entries(download), QStringList{QStringLiteral("a.bin")});
    QCOMPARE(fileBytes(download + "/a.bin"), data);
    QVERIFY2(JobFileLedger(download, download).isOwn(download + "/a.bin", ThreadFileDecoder::ownerOf(nzb->getFiles().first())),
             "the decoded file is not known as the NZB's");
}

// Posted names of 300 bytes that differ only past the file system's limit: each file is written
// whole, under a name cut to fit that keeps its extension, and the two names stay distinct.
void tst_ThreadFileDecoder::nameTooLongForTheFileSystem()
{
    const QString stem(296, QLatin1Char('n'));
    const QByteArray first = Writer::randomBytes(30000, 14);
    const QByteArray second = Writer::randomBytes(30000, 15);
    NzbFiles *nzb = queue({{"\"" + stem + "1.bin\" yEnc", yencArticles(stem + "1.bin", first, 10000)},
                           {"\"" + stem + "2.bin\" yEnc", yencArticles(stem + "2.bin", second, 10000)}});
    decode(nzb);
    QCOMPARE(warnings->size(), 0);
    // The number of the second comes after the name, as for any two posted files of one name.
    const QString cut = QString(251, QLatin1Char('n')) + QStringLiteral(".bin");
    const QString numbered = QString(247, QLatin1Char('n')) + QStringLiteral(".bin (2)");
    QCOMPARE(entries(download), (QStringList{numbered, cut}));
    QCOMPARE(fileBytes(download + "/" + cut), first);
    QCOMPARE(fileBytes(download + "/" + numbered), second);
}

void tst_ThreadFileDecoder::fileThatCannotBeWritten_data()
{
    QTest::addColumn<int>("decoders");
    QTest::addColumn<bool>("yenc");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("userPaused");
    QTest::newRow("yEnc parts, one decoder") << 1 << true << true << false;
    QTest::newRow("yEnc parts shared by three decoders") << 3 << true << true << false;
    QTest::newRow("uuencode") << 1 << false << true << false;
    // The user had paused the downloads before the disk filled: they stay paused.
    QTest::newRow("yEnc parts, paused by the user") << 1 << true << true << true;
    // "File too large": the folder refuses this file (a file system with a size limit), the
    // disk is not full.
    QTest::newRow("yEnc parts shared by three decoders, a file too large") << 3 << true << false << false;
    QTest::newRow("uuencode, a file too large") << 1 << false << false << false;
}

// The disk fills while a file is decoded (a Download folder of 60000 bytes): the file is not
// decoded, nothing short of it stays in the download folder, its articles stay in the Cache, and
// the downloads are paused with the reason. Once there is room again, the downloads go on by
// themselves (those the user had paused when the user resumes them) and it is decoded from its
// articles, whole. Any other refusal (no file may grow beyond 60000 bytes) pauses nothing: the
// NZB alone waits, with what the system said, and is decoded again once it can be.
void tst_ThreadFileDecoder::fileThatCannotBeWritten()
{
    QFETCH(int, decoders);
    QFETCH(bool, yenc);
    QFETCH(bool, fullDisk);
    QFETCH(bool, userPaused);
    const QByteArray data = Writer::randomBytes(200000, 13);
    const QList<QByteArray> bodies = yenc ? yencArticles(QStringLiteral("full.bin"), data, 10000)
                                          : QList<QByteArray>{Writer::uuencodeFile(QStringLiteral("full.bin"), data)};
    NzbFiles *nzb = queue({{QStringLiteral("\"full.bin\" yEnc"), bodies}});
    NzbFile *file = nzb->getFileAt(0);
    const QList<NzbSegment *> segments = file->getSegments();
    QSignalSpy paused(manager.get(), &DownloadNzbManager::signalDownloadsPaused);
    QSignalSpy waiting(manager.get(), &DownloadNzbManager::signalNzbWaitsForFolder);
    QSignalSpy waitingForRoom(manager.get(), &DownloadNzbManager::signalNzbWaitsForRoom);
    QSignalSpy resumed(manager.get(), &DownloadNzbManager::signalDownloadsResumed);
    manager->setEngineWaits(EngineWaits().scaled(0.01));

    std::unique_ptr<SmallFileSystem> disk;
    std::unique_ptr<FileSizeLimit> limit;
    if (fullDisk) {
        disk = std::make_unique<SmallFileSystem>(QFileInfo(download).path(), 60000);
        if (!disk->isMounted())
            QSKIP("a full disk needs a file system the test can mount (root): a file size limit is no full disk");
    } else {
        limit = std::make_unique<FileSizeLimit>(60000);
        QVERIFY(limit->active);
    }
    if (userPaused)
        manager->pauseAllThreads(true);
    std::vector<RunningDecoder> threads;
    for (int n = 0; n < decoders; ++n)
        threads.push_back(startDecoder(*manager, bin));
    QTRY_VERIFY_WITH_TIMEOUT(paused.size() + waiting.size() + decoded->size() > 0, 60000);
    threads.clear();
    limit.reset();
    QCoreApplication::processEvents();
    QCOMPARE(decoded->size(), 0);
    QVERIFY(!file->bDecoded);
    QCOMPARE(entries(download), QStringList());
    for (const NzbSegment *segment : segments)
        QVERIFY(QFileInfo::exists(segment->getTempFilePath()));
    QCOMPARE(decodeQueue(*manager), QString());

    if (fullDisk) {
        QCOMPARE(waiting.size(), 0);
        QCOMPARE(paused.size(), 1);
        QCOMPARE(paused.at(0).at(0).toString(),
                 userPaused ? QStringLiteral("Cannot write the decoded file %1/full.bin (no space left on the disk). Free "
                                             "some disk space or check the Download folder, then resume the downloads.")
                                  .arg(download)
                            : QStringLiteral("Cannot write the decoded file %1/full.bin (no space left on the disk). Free "
                                             "some disk space: the downloads go on by themselves once there is room in "
                                             "%1 again.")
                                  .arg(download));
        QCOMPARE(waitingForRoom.size(), 1);
        QCOMPARE(waitingForRoom.at(0).at(1).toString(), download);
        QCOMPARE(waitingForRoom.at(0).at(2).toString(), QStringLiteral("no space left on the disk"));
        QCOMPARE(waitingForRoom.at(0).at(3).toBool(), !userPaused);
        // No room yet: nothing goes on.
        manager->retryNzbsWaitingForFolder();
        QCOMPARE(resumed.size(), 0);
        QCOMPARE(decodeQueue(*manager), QString());
        // Space is back: the downloads go on by themselves (looked at every second in the
        // program), but for the user's pause, which the user ends; the NZB waits no more.
        disk->makeRoom();
        manager->retryNzbsWaitingForFolder();
        if (userPaused) {
            QCOMPARE(resumed.size(), 0);
            QCOMPARE(decodeQueue(*manager), QString());
            manager->pauseAllThreads(false);
        } else {
            QCOMPARE(resumed.size(), 1);
        }
        QCOMPARE(waitingForRoom.size(), 2);
        QCOMPARE(waitingForRoom.at(1).at(2).toString(), QString());
    } else {
        QCOMPARE(paused.size(), 0);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.at(0).at(1).toString(), download);
        QCOMPARE(waiting.at(0).at(2).toString(), download + QStringLiteral("/full.bin cannot be written (the file is too large for the file system)"));
        QVERIFY(manager->isWaitingForFolder(nzb));
        // The folder takes files again: it is tried again by itself (within a second in the program).
        QTRY_VERIFY_WITH_TIMEOUT((manager->retryNzbsWaitingForFolder(), !manager->isWaitingForFolder(nzb)), 60000);
    }
    QCOMPARE(decodeQueue(*manager), QStringLiteral("\"full.bin\" yEnc"));
    decode(nzb, decoders);
    QCOMPARE(decoded->size(), 1);
    QVERIFY(file->bDecoded);
    QCOMPARE(entries(download), QStringList{"full.bin"});
    QCOMPARE(fileBytes(download + "/full.bin"), data);
    QVERIFY(!QDir(segments.first()->strTempFolder).exists());
}

// A file of the user's stands where the NZB's download folder goes: nothing is decoded, the NZB
// waits. Once the Download folder is another, it goes on there: every posted file is decoded into
// the new folder under its own name (what a file claimed in the folder it could not use holds
// nothing of it), and the user's file stays as it was.
void tst_ThreadFileDecoder::folderTakenByAFileThenAnotherFolder()
{
    // Several posted files, each with a raw copy too: none may depend on the order its claims
    // are gone through.
    QList<PostedFile> posted;
    QList<QByteArray> contents;
    for (int f = 0; f < 6; ++f) {
        const QString name = QStringLiteral("file%1.bin").arg(f);
        contents.append(Writer::randomBytes(30000 + f, 40 + f));
        QList<QByteArray> bodies = yencArticles(name, contents.last(), 10000);
        if (f % 2 == 1)
            bodies.append(plainText());
        posted.append({QStringLiteral("\"%1\" yEnc").arg(name), bodies});
    }
    QVERIFY(QDir().mkpath(QFileInfo(download).path()));
    {
        QFile inTheWay(download);
        QVERIFY(inTheWay.open(QIODevice::WriteOnly) && inTheWay.write("the user's") == 10);
    }
    NzbFiles *nzb = queue(posted);
    QSignalSpy waiting(manager.get(), &DownloadNzbManager::signalNzbWaitsForFolder);
    manager->setEngineWaits(EngineWaits().scaled(0.01));
    RunningDecoder thread = startDecoder(*manager, bin);
    QTRY_VERIFY_WITH_TIMEOUT(manager->isWaitingForFolder(nzb) && decodeQueue(*manager).isEmpty(), 60000);
    thread.reset();
    QCOMPARE(decoded->size(), 0);
    QCOMPARE(waiting.size(), 1);

    const QString otherRoot = work->filePath(QStringLiteral("Elsewhere"));
    QVERIFY(QDir().mkpath(otherRoot));
    manager->strDownloadFolder = otherRoot;
    manager->retryNzbsWaitingForFolder();
    QVERIFY(!manager->isWaitingForFolder(nzb));
    const QString moved = nzb->strDownloadFolder;
    QVERIFY2(moved.startsWith(otherRoot + QLatin1Char('/')), qPrintable(moved));

    decode(nzb);
    QVERIFY2(!manager->isWaitingForFolder(nzb), qPrintable(waiting.last().at(2).toString()));
    for (int f = 0; f < posted.size(); ++f) {
        QVERIFY(nzb->getFileAt(f)->bDecoded);
        QCOMPARE(fileBytes(moved + QStringLiteral("/file%1.bin").arg(f)), contents.at(f));
    }
    QCOMPARE(entries(moved).filter(QStringLiteral("(segment ")).size(), 3);
    QCOMPARE(entries(moved).size(), posted.size() + 3);
    QCOMPARE(fileBytes(download), QByteArray("the user's"));
}

void tst_ThreadFileDecoder::articlesSharedByThreads_data()
{
    QTest::addColumn<bool>("yenc");
    QTest::newRow("yEnc parts: any order") << true;
    QTest::newRow("uuencode: one thread, in order") << false;
}

// Three threads take the articles of one file: every article is decoded once, each result is
// kept in number order, the file is whole. Only yEnc parts, which carry their place, are shared.
void tst_ThreadFileDecoder::articlesSharedByThreads()
{
    QFETCH(bool, yenc);
    const QByteArray data = Writer::randomBytes(300000, 11);
    QList<QByteArray> bodies;
    if (yenc) {
        bodies = yencArticles(QStringLiteral("shared.bin"), data, 5000);
        bodies[7] = QByteArray();
    } else {
        bodies = {Writer::uuencodeFile(QStringLiteral("shared.bin"), data)};
    }
    NzbFiles *nzb = downloadedNzb(QStringLiteral("N"), {{QStringLiteral("\"shared.bin\""), bodies}}, cache, download);
    const QList<NzbSegment *> segments = nzb->getFileAt(0)->getSegments();
    FileDecodeJob job(segments, download, QStringLiteral("\"shared.bin\""), SegmentDecodeOptions());
    QVERIFY(job.decodeNext());
    QCOMPARE(job.isSharable(), yenc);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&job] {
            while (job.decodeNext()) {
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    job.waitUntilDone();
    QVector<int> expected(segments.size(), 0);
    if (yenc)
        expected[7] = 3;
    QCOMPARE(job.results(), expected);
    QByteArray whole = data;
    if (yenc)
        whole.replace(7 * 5000, 5000, QByteArray(5000, '\0'));
    QCOMPARE(fileBytes(download + "/shared.bin"), whole);
    QCOMPARE(job.lastOutputName(), QStringLiteral("shared.bin"));
    delete nzb;
}

// Decoders with nothing queued help with a large file: it comes out whole, reported once.
void tst_ThreadFileDecoder::largeFileWithIdleDecoders()
{
    const QByteArray data = Writer::randomBytes(3000000, 12);
    NzbFiles *nzb = queue({{QStringLiteral("\"large.bin\" yEnc"), yencArticles(QStringLiteral("large.bin"), data, 20000)}});
    decode(nzb, DownloadNzbManager::kFileDecoderCount);
    QCOMPARE(decoded->size(), 1);
    QCOMPARE(warnings->size(), 0);
    QCOMPARE(fileBytes(download + "/large.bin"), data);
    QVERIFY(manager->decodeBoard.takeOpen() == nullptr);
}

void tst_ThreadFileDecoder::probeReadsTheListing_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("protectedArchive");
    QTest::newRow("encrypted entry") << QByteArray("Rar!\x1a\x07\x01\x00", 8) << QByteArray("Archive: x\\n*   Name: a.txt\\n") << 1 << true;
    QTest::newRow("wrong password, any case") << QByteArray("RAR!rest") << QByteArray("x: Wrong Password given\\n") << 1 << true;
    QTest::newRow("plain archive") << QByteArray("rar!rest") << QByteArray("Archive: x\\n    Name: a.txt\\n") << 1 << false;
    QTest::newRow("a star inside a line") << QByteArray("Rar!rest") << QByteArray("Name: a*b\\n") << 1 << false;
    QTest::newRow("no RAR mark") << QByteArray("RAR-rest") << QByteArray("*\\n") << 0 << false;
}

// unrar's technical listing decides: a line that begins with "*" or holds "wrong password".
void tst_ThreadFileDecoder::probeReadsTheListing()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, listing);
    QFETCH(int, calls);
    QFETCH(bool, protectedArchive);
    QVERIFY(!writeUnrar("printf '" + listing + "'\nexit 0").isEmpty());
    const QByteArray content = start + Writer::randomBytes(500, 6);
    NzbFiles *nzb = queue({{QStringLiteral("\"a.rar\" yEnc (1/1)"), {Writer::yencSinglePart(QStringLiteral("a.rar"), content)}}});
    decode(nzb);
    QCOMPARE(unrarCalls().size(), calls);
    if (calls)
        QCOMPARE(unrarCalls().first(), "lt|-c-|-p-|" + download + "/a.rar|");
    QCOMPARE(nzb->bPasswordProtected, protectedArchive);
    QCOMPARE(nzb->bPasswordCheckDone, protectedArchive);
}

// Once an archive of the NZB was found protected, no other file of it is probed.
void tst_ThreadFileDecoder::probeStopsOnceProtected()
{
    QVERIFY(!writeUnrar("echo '*   Name: a.txt'").isEmpty());
    QList<PostedFile> files;
    for (int n = 1; n <= 3; ++n) {
        const QString name = QStringLiteral("a.part%1.rar").arg(n);
        files.append({"\"" + name + "\" yEnc", {Writer::yencSinglePart(name, "Rar!" + Writer::randomBytes(300, quint32(n)))}});
    }
    NzbFiles *nzb = queue(files);
    decode(nzb);
    QCOMPARE(unrarCalls().size(), 1);
    QVERIFY(nzb->bPasswordProtected);
}

// Without unrar every file is still decoded and reported; nothing is known of a password.
void tst_ThreadFileDecoder::probeWithoutUnrar()
{
    NzbFiles *nzb = queue({{QStringLiteral("\"a.rar\" yEnc"), {Writer::yencSinglePart(QStringLiteral("a.rar"), "Rar!xyz")}},
                           {QStringLiteral("\"b.rar\" yEnc"), {Writer::yencSinglePart(QStringLiteral("b.rar"), "Rar!xyz")}}});
    decode(nzb);
    QCOMPARE(decoded->size(), 2);
    QVERIFY(nzb->getFileAt(0)->bDecoded && nzb->getFileAt(1)->bDecoded);
    QVERIFY(!nzb->bPasswordProtected);
    QVERIFY(!nzb->bPasswordCheckDone);
}

// An unrar that never ends is stopped at the probe's time limit; the file is reported.
void tst_ThreadFileDecoder::stuckProbeIsStopped()
{
    const QString pidFile = work->filePath(QStringLiteral("unrar.pid"));
    QVERIFY(!writeUnrar("echo $$ > '" + QFile::encodeName(pidFile) + "'\nsleep 600").isEmpty());
    NzbFiles *nzb = queue({{QStringLiteral("\"a.rar\" yEnc"), {Writer::yencSinglePart(QStringLiteral("a.rar"), "Rar!xyz")}}});
    decode(nzb, 1, 300);
    QCOMPARE(decoded->size(), 1);
    QVERIFY(StandInProgram::isGone(StandInProgram::readPid(pidFile)));
    QVERIFY(!nzb->bPasswordCheckDone);
}

void tst_ThreadFileDecoder::probeWithTheProjectsUnrar_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("protectedArchive");
    QTest::newRow("encrypted data") << kRarData << true;
    QTest::newRow("encrypted names") << kRarNames << true;
    QTest::newRow("stored, no password") << kRarPlain << false;
}

// The probe as the program runs it: the unrar built beside the program.
void tst_ThreadFileDecoder::probeWithTheProjectsUnrar()
{
    QFETCH(QString, archive);
    QFETCH(bool, protectedArchive);
    bin = qEnvironmentVariable("TQ_BIN_DIR");
    QVERIFY2(QFileInfo(bin + "/unrar").isExecutable(), "the project's unrar is not built");
    const QString name = QFileInfo(archive).fileName();
    const QByteArray content = fileBytes(archive);
    QVERIFY(!content.isEmpty());
    NzbFiles *nzb = queue({{"\"" + name + "\" yEnc", yencArticles(name, content, 4000)}});
    decode(nzb);
    QCOMPARE(fileBytes(download + "/" + name), content);
    QCOMPARE(nzb->bPasswordProtected, protectedArchive);
}

void tst_ThreadFileDecoder::decodersFollowThePriority()
{
    TestDownloadManager withDecoders(DownloadNzbManager::kFileDecoderCount);
    withDecoders.startFileDecoders();
    withDecoders.setDecodersPriority(100);
    withDecoders.startFileDecoders(); // running already: nothing more
    {
        QMutexLocker locker(&withDecoders.mutexDecoders);
        QCOMPARE(withDecoders.listDecoders.size(), DownloadNzbManager::kFileDecoderCount);
        for (ThreadFileDecoder *decoder : qAsConst(withDecoders.listDecoders)) {
            QCOMPARE(decoder->uiPause.load(), quint32(100));
            QVERIFY(decoder->isRunning());
        }
    }
    withDecoders.stopFileDecoders();
    QVERIFY(withDecoders.listDecoders.isEmpty());
}

// Queueing makes the folder of the NZB's segment folders; on ext4 it is marked so that its
// sub-folders are spread over the disk (see SegmentFolders).
void tst_ThreadFileDecoder::segmentFoldersAreSpread()
{
    const QString parent = work->filePath(QStringLiteral("Cache"));
    QVERIFY(!QFileInfo::exists(parent));
    NzbFiles *nzb = buildNzb(QStringLiteral("N"), {QStringLiteral("pp")});
    nzb->setSegmentPaths(parent, 0);
    QString error;
    manager->queueNzbFiles(nzb, error);
    QVERIFY(QFileInfo(parent).isDir());
    struct statfs info {};
    QCOMPARE(statfs(QFile::encodeName(parent).constData(), &info), 0);
    constexpr long kExtMagic = 0xEF53;
    if (long(info.f_type) == kExtMagic)
        QVERIFY(SegmentFolders::isMarked(parent));
    QVERIFY(!SegmentFolders::isMarked(work->path()));
}

QTEST_GUILESS_MAIN(tst_ThreadFileDecoder)
#include "tst_ThreadFileDecoder.moc"
