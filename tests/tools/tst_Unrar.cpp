// The unrar helper program as the post-processing runs it: every test archive, damage, missing
// volumes and passwords, and the output lines that the extraction worker and the decoders' password
// probe read from it.

#include "platform/UtilsProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include "platform/writeaside/WriteAside.h"
#include "../dialogs/FileSizeLimit.h"
#include "../support/SmallFileSystem.h"
#include "RarTestArchive.h"
#include "SteppedProcess.h"

namespace {

// Expected unrar exit codes that the tests compare with ProcessRun::exitCode. The rows pair them
// with outcomes: kWrite goes with "Write error in ...", kMissing with absent volumes, kPassword
// with a wrong or missing password, and kUsage with bad command lines.
const int kSuccess = 0;
const int kWarning = 1;
const int kFatal = 2;
const int kChecksum = 3;
const int kWrite = 5;
const int kMissing = 6;
const int kUsage = 7;
const int kCreate = 9;
const int kPassword = 11;

QString dataDir()
{
    // TQ_TEST_DATA in the environment overrides the path compiled in. The archives sit in its rar
    // subfolder, and paths in the data rows are relative to it.
    return qEnvironmentVariable("TQ_TEST_DATA", TQ_TEST_DATA) + "/rar";
}

// Runs the bundled unrar from TQ_BIN_DIR the way the post-processing does. chunkHandler, when
// given, receives output while the run goes on, which workerReadsVolumesAndProgress uses for
// progress. environment adds variables such as the write-aside job folder.
ProcessRun runUnrar(const QStringList &arguments, std::function<void(const QString &)> chunkHandler = nullptr,
                    const QMap<QString, QString> &environment = {})
{
    ProcessRunOptions options;
    options.programFolder = qEnvironmentVariable("TQ_BIN_DIR");
    options.outputReserve = 200000;
    options.pauseAfterPoll = true;
    options.chunkHandler = std::move(chunkHandler);
    options.environment = environment;
    return UtilsProcess::runHidden("unrar", arguments, options);
}

// The two extraction command lines of the extraction worker.
QStringList extractArguments(const QString &archive, const QString &folder, const QString &password,
                             bool keepBroken = true)
{
    // Both paths are turned into native separators, as the worker passes them.
    const QString native = QDir::toNativeSeparators(archive);
    const QString target = QDir::toNativeSeparators(folder);
    // Without a password "-p-" is passed; with one, "-p<password>" is passed and -kb moves before
    // it. For example, ("/d/a.rar", "/d/out", "123") gives {"x", "-kb", "-p123", "-or",
    // "/d/a.rar", "/d/out"}.
    if (password.isEmpty())
        return keepBroken ? QStringList {"x", "-p-", "-or", "-kb", native, target}
                          : QStringList {"x", "-p-", "-or", native, target};
    return keepBroken ? QStringList {"x", "-kb", "-p" + password, "-or", native, target}
                      : QStringList {"x", "-p" + password, "-or", native, target};
}

// What a folder holds: "path size sha256-prefix" per file, "path -> target" per symbolic link,
// "path/" per empty folder, sorted.
QStringList tree(const QString &root)
{
    // Hidden and system entries are included, so anything the extraction leaves aside in hidden
    // folders shows up in the comparison.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = base.relativeFilePath(path);
        // The symlink test comes before isDir because isDir follows the link. Only the target's
        // last path component is kept, so absolute and relative targets to the same name compare
        // equal.
        if (info.isSymLink()) {
            entries << relative + " -> " + info.symLinkTarget().section('/', -1);
        } else if (info.isDir()) {
            if (QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                entries << relative + "/";
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            // Each file is read whole and only the first 16 hex digits of its SHA-256 are kept.
            // That is enough to tell the test files apart while keeping the expected strings
            // short.
            const QByteArray sha = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            entries << QString("%1 %2 %3").arg(relative).arg(info.size()).arg(QString::fromLatin1(sha.left(16)));
        }
    }
    // Sorted, so expected lists in the rows must be sorted too. For example, "testfile (1).txt"
    // comes before "testfile.txt" because a blank sorts before a dot.
    entries.sort();
    return entries;
}

// The extraction worker's reading of the volumes a run opened: every line holding
// "Extracting from", without its first 15 characters, trimmed.
QStringList volumesRead(const QString &output)
{
    QStringList volumes;
    // The match ignores case, but mid(15) always cuts 15 characters, the length of "Extracting
    // from". For example, "Extracting from /s/a.part01.rar" becomes "/s/a.part01.rar".
    for (const QString &line : output.split('\n')) {
        if (line.contains("Extracting from", Qt::CaseInsensitive))
            volumes << line.mid(15).trimmed();
    }
    return volumes;
}

// The extraction worker's reading of one output chunk: the newest percentage, or nothing.
QString progressText(const QString &chunk)
{
    const QStringList pieces = chunk.split('\n');
    // Pieces are scanned from the last one backwards, so the newest line with a '%' wins.
    for (int i = pieces.size() - 1; i >= 0; --i) {
        const QString &piece = pieces[i];
        if (piece.isEmpty() || !piece.contains('%'))
            continue;
        // The text runs from the blank before the last '%' through the '%'. For example,
        // "Extracting a.bin   37%" gives " 37%", trimmed to "37%". With no blank before it, the
        // text starts at the piece's beginning.
        const int percent = piece.lastIndexOf('%');
        const int blank = percent > 0 ? piece.lastIndexOf(' ', percent - 1) : -1;
        return piece.mid(blank < 0 ? 0 : blank, percent - (blank < 0 ? 0 : blank) + 1).trimmed();
    }
    return QString();
}

// The decoders' password probe: a line with "wrong password" or a line that begins with '*'.
bool probeSaysProtected(const QString &output)
{
    for (const QString &line : output.split('\n')) {
        // Either marker on any single line is enough. Lines are lowered before the text search, so
        // capitals in the message do not matter.
        if (line.toLower().contains("wrong password") || line.startsWith('*'))
            return true;
    }
    return false;
}

// Copies archives of the test data into `folder`, which is created.
void copyArchives(const QString &folder, const QStringList &names)
{
    // The folder and any missing parents are created first.
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : names)
        QVERIFY2(QFile::copy(dataDir() + "/" + name, folder + "/" + QFileInfo(name).fileName()), qPrintable(name));
}

void flipByte(const QString &path, qint64 offset)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    char byte = 0;
    QVERIFY(file.getChar(&byte));
    QVERIFY(file.seek(offset));
    // XOR with 0x55 changes every possible byte value, so the file is sure to differ at the
    // offset. The offset must lie inside the file, or getChar fails the test.
    QVERIFY(file.putChar(static_cast<char>(byte ^ 0x55)));
}

QStringList multiarchiveVolumes(const QList<int> &numbers)
{
    QStringList names;
    for (int n : numbers)
        names << QString("libarchive/test_read_format_rar5_multiarchive.part%1.rar").arg(n, 2, 10, QChar('0'));
    return names;
}

// Expected tree() entries: "path size hash-prefix". The two encrypted split sets share size and
// prefix because they hold the same content, which splitEncryptedFileIsWhole checks in full.
const QString kBsdcat = "home/antek/temp/build/unrar5/libarchive/bin/bsdcat_test 144608 b858933c12f1b907";
const QString kBsdtar = "home/antek/temp/build/unrar5/libarchive/bin/bsdtar_test 365672 30e80423a3ed56cf";
const QString kHtml = "LibarchiveAddingTest.html 20111 ee16390e87152d7d";
const QString kTestTxt = "test.txt 20 5a5f16e01faf8adf";
const QString kA = "a.txt 18 02dc86d8b326a1cd";
const QString kB = "b.txt 18 7ff61dd11ab812fc";
const QString kC = "c.txt 18 0b8a3f12dc4e493b";
const QString kD = "d.txt 18 7e57320eb71e3762";
const QString kFoo = "foo.txt 16 325d7b459b439684";
const QString kBar = "bar.txt 16 7113d093a90b4a5c";
const QString kEncData = "testfile5encdata.dat 68161 4e4dcf815e466fb4";
const QString kEncNam = "testfile5encnam.dat 68161 4e4dcf815e466fb4";

QStringList splitEncryptedVolumes(const QString &set, const QList<int> &numbers)
{
    QStringList names;
    // Names in the same two-digit scheme, for example ("testfile5encdata", {1, 3}) gives part01
    // and part03 of that set.
    for (int n : numbers)
        names << QString("nzbget-gpl2/%1.part%2.rar").arg(set).arg(n, 2, 10, QChar('0'));
    return names;
}

} // namespace

class tst_Unrar : public QObject
{
    Q_OBJECT

private slots:
    void extractsArchive_data();
    void extractsArchive();
    void splitEncryptedFileIsWhole();
    void failureLeavesNoBrokenFile_data();
    void failureLeavesNoBrokenFile();
    void destinationThatFills_data();
    void destinationThatFills();
    void workerReadsVolumesAndProgress_data();
    void workerReadsVolumesAndProgress();
    void passwordProbe_data();
    void passwordProbe();
    void existingFiles_data();
    void existingFiles();
    void interruptedExtractionLeavesNoFileUnderItsName_data();
    void interruptedExtractionLeavesNoFileUnderItsName();
    void entriesNamedLikeTheExtractionsOwnFiles_data();
    void entriesNamedLikeTheExtractionsOwnFiles();
    void commandLineErrors_data();
    void commandLineErrors();
};

void tst_Unrar::extractsArchive_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("RAR 4 stored, folders and a link")
        << "libarchive/test_read_format_rar.rar" << "" << kSuccess
        << QStringList {kTestTxt, "testdir/" + kTestTxt, "testemptydir/", "testlink -> test.txt"};
    QTest::newRow("RAR 4 compressed")
        << "libarchive/test_read_format_rar_compress_normal.rar" << "" << kSuccess
        << QStringList {kHtml, "testdir/" + kHtml, "testdir/" + kTestTxt, "testemptydir/",
                        "testlink -> LibarchiveAddingTest.html"};
    QTest::newRow("RAR 5 compressed")
        << "libarchive/test_read_format_rar5_multiple_files.rar" << "" << kSuccess
        << QStringList {"test1.bin 4096 7d89f86f9f69d744", "test2.bin 4096 f81e6fceeeab3663",
                        "test3.bin 4096 5e621f2b6ce8fed7", "test4.bin 4096 2627f40180217252"};
    QTest::newRow("RAR 5 stored") << "libarchive/test_read_format_rar5_stored.rar" << "" << kSuccess
                                  << QStringList {"helloworld.txt 29 fef9ad8cf601b43f"};
    QTest::newRow("RAR 4 tiny") << "cc0-ssokolow/testfile.rar3.rar" << "" << kSuccess
                                << QStringList {"testfile.txt 12 b2f51cd17b3cbe77"};
    QTest::newRow("RAR 5 tiny") << "cc0-ssokolow/testfile.rar5.rar" << "" << kSuccess
                                << QStringList {"testfile.txt 12 b2f51cd17b3cbe77"};
    QTest::newRow("RAR 4 volumes .part1.rar") << "libarchive/test_rar_multivolume_single_file.part1.rar" << ""
                                              << kSuccess << QStringList {kHtml};
    QTest::newRow("RAR 4 volumes .rar .r00 .r01") << "derived/oldstyle.rar" << "" << kSuccess << QStringList {kHtml};
    QTest::newRow("RAR 5 volumes .part01.rar") << "libarchive/test_read_format_rar5_multiarchive.part01.rar" << ""
                                               << kSuccess << QStringList {kBsdcat, kBsdtar};
    QTest::newRow("RAR 4 data encrypted") << "libarchive/test_read_format_rar_encryption_data.rar" << "12345678"
                                          << kSuccess << QStringList {kBar, kFoo};
    QTest::newRow("RAR 4 headers encrypted") << "libarchive/test_read_format_rar_encryption_header.rar" << "12345678"
                                             << kSuccess << QStringList {kBar, kFoo};
    QTest::newRow("RAR 5 headers encrypted") << "libarchive/test_read_format_rar5_encrypted_filenames.rar"
                                             << "password" << kSuccess << QStringList {kA, kB, kC, kD};
    QTest::newRow("RAR 5 solid encrypted") << "libarchive/test_read_format_rar5_solid_encrypted.rar" << "password"
                                           << kSuccess << QStringList {kA, kB, kC, kD};
    // One compressed file whose encrypted data runs on across three volumes; its checksum, a
    // MAC, sits in the last part only.
    QTest::newRow("RAR 5 encrypted data split across volumes")
        << "nzbget-gpl2/testfile5encdata.part01.rar" << "123" << kSuccess << QStringList {kEncData};
    QTest::newRow("RAR 5 encrypted headers and data split across volumes")
        << "nzbget-gpl2/testfile5encnam.part01.rar" << "123" << kSuccess << QStringList {kEncNam};
    // d.txt has another password. RAR 5 proves it wrong with its check value; RAR 4 has none,
    // and a checksum failure among well-decrypted files counts as damage.
    QTest::newRow("RAR 5 one file with another password")
        << "libarchive/test_read_format_rar5_encrypted.rar" << "password" << kPassword << QStringList {kA, kB, kC};
    QTest::newRow("RAR 4 one file with another password")
        << "libarchive/test_read_format_rar4_encrypted.rar" << "password" << kChecksum << QStringList {kA, kB, kC};
    QTest::newRow("RAR 4 other password") << "libarchive/test_read_format_rar4_encrypted.rar" << "password2"
                                          << kChecksum << QStringList {kA, kC, kD};
    // Solid RAR 4 beyond the first file is not supported: a clear failure, the first file kept.
    QTest::newRow("RAR 4 solid") << "cc0-ssokolow/testfile.rar3.solid.cbr" << "" << kFatal
                                 << QStringList {"testfile.png 87 fdda20984cc15914"};
    QTest::newRow("RAR 4 solid encrypted") << "libarchive/test_read_format_rar4_solid_encrypted.rar" << "password"
                                           << kFatal << QStringList {kA};
}

void tst_Unrar::extractsArchive()
{
    QFETCH(QString, archive);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(QStringList, expected);

    // Each row extracts into a fresh temporary folder, so tree() sees only what this run wrote.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("extracted/here"); // created with its parents
    // Without -kb: a file that fails its check must not stay behind.
    const ProcessRun run = runUnrar(extractArguments(dataDir() + "/" + archive, target, password, false));
    QVERIFY(run.started);
    // The tree comes before the exit code, so a failure first shows which files were left. "All
    // OK" must appear exactly when the run succeeds.
    QCOMPARE(tree(target), expected);
    QCOMPARE(int(run.exitCode), code);
    QCOMPARE(run.output.contains("All OK"), code == kSuccess);
}

void tst_Unrar::splitEncryptedFileIsWhole()
{
    // Full SHA-256 instead of tree()'s prefix, with -kb passed as the worker does, for both sets
    // split across three volumes with password "123".
    for (const QString& set : {QStringLiteral("testfile5encdata"), QStringLiteral("testfile5encnam")}) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString archive = dataDir() + "/nzbget-gpl2/" + set + ".part01.rar";
        const ProcessRun run = runUnrar(extractArguments(archive, dir.path(), "123"));
        QVERIFY(run.started);
        QCOMPARE(int(run.exitCode), kSuccess);
        QVERIFY(run.output.contains("All OK"));
        QFile file(dir.filePath(set + ".dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex(),
                 QByteArray("4e4dcf815e466fb4d8d7ec7eea04db30af081eac4f0733f782df62426d1b4ab7"));
    }
}

void tst_Unrar::failureLeavesNoBrokenFile_data()
{
    // The first archive's file name in the source folder is the one handed to unrar.
    QTest::addColumn<QStringList>("archives");   // copied into the source folder; the first is run
    QTest::addColumn<QString>("damaged");        // file of the source folder to flip a byte in
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("sound");      // files that come out right either way
    QTest::addColumn<QStringList>("broken");     // the files kept only with -kb

    // Volume 4 of 8 is left out. The file before the gap comes out whole; the one spanning it is
    // kept only with -kb.
    QTest::newRow("RAR 5 middle volume missing")
        << multiarchiveVolumes({1, 2, 3, 5, 6, 7, 8}) << "" << qint64(0) << "" << kMissing << QStringList {kBsdcat}
        << QStringList {"home/antek/temp/build/unrar5/libarchive/bin/bsdtar_test"};
    QTest::newRow("RAR 4 last volume missing")
        << QStringList {"libarchive/test_rar_multivolume_single_file.part1.rar",
                        "libarchive/test_rar_multivolume_single_file.part2.rar"}
        << "" << qint64(0) << "" << kMissing << QStringList() << QStringList {"LibarchiveAddingTest.html"};
    QTest::newRow("old-style .r00 missing")
        << QStringList {"derived/oldstyle.rar", "derived/oldstyle.r01"} << "" << qint64(0) << "" << kMissing
        << QStringList() << QStringList {"LibarchiveAddingTest.html"};
    // The damage is made once in the copies, before both runs.
    QTest::newRow("flipped byte in stored data of a volume")
        << QStringList {"libarchive/test_rar_multivolume_single_file.part1.rar",
                        "libarchive/test_rar_multivolume_single_file.part2.rar",
                        "libarchive/test_rar_multivolume_single_file.part3.rar"}
        << "test_rar_multivolume_single_file.part2.rar" << qint64(3000) << "" << kChecksum << QStringList()
        << QStringList {"LibarchiveAddingTest.html"};
    QTest::newRow("flipped byte in RAR 4 compressed data")
        << QStringList {"libarchive/test_read_format_rar_compress_normal.rar"}
        << "test_read_format_rar_compress_normal.rar" << qint64(5000) << "" << kChecksum
        << QStringList {"testdir/" + kHtml, "testdir/" + kTestTxt, "testemptydir/", "testlink -> LibarchiveAddingTest.html"}
        << QStringList {"LibarchiveAddingTest.html"};
    QTest::newRow("flipped byte in RAR 5 compressed data")
        << QStringList {"libarchive/test_read_format_rar5_multiple_files.rar"}
        << "test_read_format_rar5_multiple_files.rar" << qint64(200) << "" << kChecksum
        << QStringList {"test2.bin 4096 f81e6fceeeab3663", "test3.bin 4096 5e621f2b6ce8fed7",
                        "test4.bin 4096 2627f40180217252"}
        << QStringList {"test1.bin"};
    QTest::newRow("flipped byte in a RAR 5 header")
        << QStringList {"libarchive/test_read_format_rar5_stored.rar"} << "test_read_format_rar5_stored.rar"
        << qint64(30) << "" << kChecksum << QStringList() << QStringList();
    QTest::newRow("RAR 4 data, wrong password")
        << QStringList {"libarchive/test_read_format_rar_encryption_data.rar"} << "" << qint64(0) << "wrong"
        << kPassword << QStringList() << QStringList {"foo.txt", "bar.txt"};
    QTest::newRow("RAR 4 headers, wrong password")
        << QStringList {"libarchive/test_read_format_rar_encryption_header.rar"} << "" << qint64(0) << "wrong"
        << kPassword << QStringList() << QStringList();
    QTest::newRow("RAR 4 headers, no password")
        << QStringList {"libarchive/test_read_format_rar_encryption_header.rar"} << "" << qint64(0) << ""
        << kPassword << QStringList() << QStringList();
    QTest::newRow("RAR 5 files, wrong password")
        << QStringList {"libarchive/test_read_format_rar5_encrypted.rar"} << "" << qint64(0) << "wrong" << kPassword
        << QStringList {kA, kC} << QStringList();
    QTest::newRow("RAR 5 files, no password")
        << QStringList {"libarchive/test_read_format_rar5_encrypted.rar"} << "" << qint64(0) << "" << kPassword
        << QStringList {kA, kC} << QStringList();
    QTest::newRow("RAR 5 headers, wrong password")
        << QStringList {"libarchive/test_read_format_rar5_encrypted_filenames.rar"} << "" << qint64(0) << "wrong"
        << kPassword << QStringList() << QStringList();
    QTest::newRow("RAR 5 split encrypted data, wrong password")
        << splitEncryptedVolumes("testfile5encdata", {1, 2, 3}) << "" << qint64(0) << "wrong" << kPassword
        << QStringList() << QStringList();
    QTest::newRow("RAR 5 split encrypted headers, wrong password")
        << splitEncryptedVolumes("testfile5encnam", {1, 2, 3}) << "" << qint64(0) << "wrong" << kPassword
        << QStringList() << QStringList();
    QTest::newRow("RAR 5 split encrypted data, middle volume missing")
        << splitEncryptedVolumes("testfile5encdata", {1, 3}) << "" << qint64(0) << "123" << kMissing
        << QStringList() << QStringList {"testfile5encdata.dat"};
    QTest::newRow("RAR 5 split encrypted headers, middle volume missing")
        << splitEncryptedVolumes("testfile5encnam", {1, 3}) << "" << qint64(0) << "123" << kMissing
        << QStringList() << QStringList {"testfile5encnam.dat"};
    QTest::newRow("RAR 5 solid, wrong password")
        << QStringList {"libarchive/test_read_format_rar5_solid_encrypted.rar"} << "" << qint64(0) << "wrong"
        << kPassword << QStringList() << QStringList();
}

void tst_Unrar::failureLeavesNoBrokenFile()
{
    QFETCH(QStringList, archives);
    QFETCH(QString, damaged);
    QFETCH(qint64, offset);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(QStringList, sound);
    QFETCH(QStringList, broken);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("source");
    // Copies, so flipping a byte never touches the shared test data.
    copyArchives(source, archives);
    if (!damaged.isEmpty())
        flipByte(source + "/" + damaged, offset);
    const QString archive = source + "/" + QFileInfo(archives.first()).fileName();

    // The same damaged source is extracted twice, without -kb into "removed" and with -kb into
    // "kept". Both runs must give the row's exit code and no "All OK".
    for (bool keepBroken : {false, true}) {
        const QString target = dir.filePath(keepBroken ? "kept" : "removed");
        const ProcessRun run = runUnrar(extractArguments(archive, target, password, keepBroken));
        QVERIFY(run.started);
        QCOMPARE(int(run.exitCode), code);
        QVERIFY(!run.output.contains("All OK"));
        QStringList files = tree(target);
        for (const QString &name : keepBroken ? broken : QStringList()) {
            // QStringList::indexOf with a regular expression needs a whole-entry match. "name"
            // alone or "name " plus anything matches, so a broken file's unpredictable size and
            // hash are ignored. Each broken name must be found once and is removed before the rest
            // is compared with sound.
            const int at = files.indexOf(QRegularExpression(QRegularExpression::escape(name) + "( .*)?"));
            QVERIFY2(at >= 0, qPrintable(name + " missing in:\n" + files.join('\n')));
            files.removeAt(at);
        }
        QCOMPARE(files, sound);
    }
}

void tst_Unrar::destinationThatFills_data()
{
    // Bytes of room. The single file is 20,111 bytes, so 16 KiB is too small and 24 KiB is the
    // smallest disk row that fits it.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("sizeLimit"); // a file size limit to the byte rather than a small disk
    QTest::addColumn<int>("code");

    // The one file of the set has 20,111 bytes.
    QTest::newRow("disk of 4 KiB") << qint64(4096) << false << kWrite;
    QTest::newRow("disk of 8 KiB") << qint64(8192) << false << kWrite;
    QTest::newRow("disk of 16 KiB") << qint64(16384) << false << kWrite;
    QTest::newRow("disk of 24 KiB") << qint64(24576) << false << kSuccess;
    // With a file size limit the boundary is exact: 20,110 bytes fails and 20,111 bytes succeeds.
    QTest::newRow("one byte short") << qint64(20110) << true << kWrite;
    QTest::newRow("room to the byte") << qint64(20111) << true << kSuccess;
}

// An extraction folder that fills: a write that fails or falls short is a write error, and no
// truncated file stays, not even with -kb; the volumes are untouched.
void tst_Unrar::destinationThatFills()
{
    QFETCH(qint64, room);
    QFETCH(bool, sizeLimit);
    QFETCH(int, code);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("source");
    copyArchives(source, {"libarchive/test_rar_multivolume_single_file.part1.rar",
                          "libarchive/test_rar_multivolume_single_file.part2.rar",
                          "libarchive/test_rar_multivolume_single_file.part3.rar"});
    // Snapshot of the volumes, compared after each run to show unrar never writes to them.
    const QStringList before = tree(source);
    const QString archive = source + "/test_rar_multivolume_single_file.part1.rar";

    for (bool keepBroken : {false, true}) {
        const QString target = dir.filePath(keepBroken ? "kept" : "removed");
        // The target exists before the small disk is made on it, in both runs.
        QVERIFY(QDir().mkpath(target));
        std::unique_ptr<SmallFileSystem> disk;
        std::unique_ptr<FileSizeLimit> limit;
        if (sizeLimit)
            limit = std::make_unique<FileSizeLimit>(rlim_t(room));
        else
            disk = std::make_unique<SmallFileSystem>(target, room);
        // A limit that could not be set, or a disk that could not be made, stops the row here
        // instead of passing for the wrong reason.
        QVERIFY(sizeLimit ? limit->active : disk->isValid());
        const ProcessRun run = runUnrar(extractArguments(archive, target, QString(), keepBroken));
        // The size limit ends as soon as unrar has finished. The small disk stays until the
        // iteration ends, because tree(target) still reads from it.
        limit.reset();
        QVERIFY(run.started);
        QCOMPARE(int(run.exitCode), code);
        QCOMPARE(run.output.contains("All OK"), code == kSuccess);
        // On success exactly the one file is there; on any failure nothing is, with or without
        // -kb.
        QCOMPARE(tree(target), code == kSuccess ? QStringList {kHtml} : QStringList());
        if (code == kWrite)
            QVERIFY2(run.output.contains("Write error in LibarchiveAddingTest.html"), qPrintable(run.output));
        QCOMPARE(tree(source), before);
    }
}

void tst_Unrar::workerReadsVolumesAndProgress_data()
{
    QTest::addColumn<QStringList>("archives");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("volumes");

    // The last column is how many copied volumes the run must open: all 8, 3 or 1, in order.
    QTest::newRow("RAR 5 set of 8") << multiarchiveVolumes({1, 2, 3, 4, 5, 6, 7, 8}) << "" << 8;
    QTest::newRow("old-style set of 3")
        << QStringList {"derived/oldstyle.rar", "derived/oldstyle.r00", "derived/oldstyle.r01"} << "" << 3;
    QTest::newRow("RAR 5 split encrypted data")
        << splitEncryptedVolumes("testfile5encdata", {1, 2, 3}) << "123" << 3;
    QTest::newRow("single encrypted archive")
        << QStringList {"libarchive/test_read_format_rar5_encrypted_filenames.rar"} << "password" << 1;
}

void tst_Unrar::workerReadsVolumesAndProgress()
{
    QFETCH(QStringList, archives);
    QFETCH(QString, password);
    QFETCH(int, volumes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder name with blanks checks that volumesRead's fixed cut and trim keep paths with
    // spaces whole.
    const QString source = dir.filePath("Set with blanks");
    copyArchives(source, archives);
    QStringList expectedVolumes;
    for (int i = 0; i < volumes; ++i)
        expectedVolumes << source + "/" + QFileInfo(archives[i]).fileName();

    QStringList progress;
    const ProcessRun run = runUnrar(
        extractArguments(source + "/" + QFileInfo(archives.first()).fileName(), dir.filePath("out"), password),
        [&progress](const QString &chunk) {
            const QString text = progressText(chunk);
            if (!text.isEmpty())
                progress << text;
        });
    QVERIFY(run.started);
    QCOMPARE(int(run.exitCode), kSuccess);
    QCOMPARE(volumesRead(run.output), expectedVolumes);
    // Each run's output, read as a whole, also gives its newest percentage.
    QCOMPARE(progressText(run.output), QString("100%"));
    for (const QString &text : progress)
        QVERIFY2(QRegularExpression("^\\d{1,3}%$").match(text).hasMatch(), qPrintable(text));
}

void tst_Unrar::passwordProbe_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("protectedArchive");

    QTest::newRow("RAR 5 encrypted files") << "libarchive/test_read_format_rar5_encrypted.rar" << true;
    QTest::newRow("RAR 4 encrypted files") << "libarchive/test_read_format_rar4_encrypted.rar" << true;
    QTest::newRow("RAR 4 data encrypted") << "libarchive/test_read_format_rar_encryption_data.rar" << true;
    QTest::newRow("RAR 4 headers encrypted") << "libarchive/test_read_format_rar_encryption_header.rar" << true;
    QTest::newRow("RAR 5 headers encrypted") << "libarchive/test_read_format_rar5_encrypted_filenames.rar" << true;
    QTest::newRow("RAR 4 plain") << "libarchive/test_read_format_rar_compress_normal.rar" << false;
    // Volumes of unencrypted sets, including ones that are not the first, must not look protected.
    QTest::newRow("RAR 5 first volume") << "libarchive/test_read_format_rar5_multiarchive.part01.rar" << false;
    QTest::newRow("RAR 5 later volume") << "libarchive/test_read_format_rar5_multiarchive.part05.rar" << false;
    QTest::newRow("RAR 4 .r00 volume") << "derived/oldstyle.r00" << false;
}

void tst_Unrar::passwordProbe()
{
    QFETCH(QString, archive);
    QFETCH(bool, protectedArchive);

    // A technical listing with "-p-", so unrar asks for no password. probeSaysProtected then reads
    // its merged output as the decoders do.
    const ProcessRun run = runUnrar({"lt", "-c-", "-p-", QDir::toNativeSeparators(dataDir() + "/" + archive)});
    QVERIFY(run.started);
    QVERIFY2(probeSaysProtected(run.output) == protectedArchive, qPrintable(run.output));
}

void tst_Unrar::existingFiles_data()
{
    QTest::addColumn<QString>("overwriteSwitch");
    // Files in the destination before the run: "name", a tab, their content; the content
    // "<entry>" is the archive's own file.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("expected");
    // The lines by which the run names the files it extracted under a free name.
    QTest::addColumn<QStringList>("told");
    // Same 16-digit SHA-256 prefix as tree(), for contents written by the rows.
    const auto sha = [](const QByteArray &content) {
        return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().left(16));
    };
    const QString extracted = "testfile.txt 12 b2f51cd17b3cbe77";
    const QString mine = "testfile.txt 4 " + sha("mine");
    const QString mineToo = "testfile (1).txt 8 " + sha("mine too");
    const QStringList mineBoth {"testfile.txt\tmine", "testfile (1).txt\tmine too"};
    // %1 is the number of the free name. With testfile.txt and testfile (1).txt present, -or
    // extracts as testfile (2).txt and says so once.
    const QString keptBeside = "testfile.txt exists: kept, the file is extracted as testfile (%1).txt";
    QTest::newRow("-y replaces") << "-y" << mineBoth << kSuccess << QStringList {mineToo, extracted} << QStringList();
    QTest::newRow("-or keeps, and extracts beside")
        << "-or" << mineBoth << kSuccess << QStringList {mineToo, "testfile (2).txt 12 b2f51cd17b3cbe77", mine}
        << QStringList {keptBeside.arg(2)};
    // -o- skips the existing file and ends with kWarning, leaving both files as they were.
    QTest::newRow("-o- keeps, and skips") << "-o-" << mineBoth << kWarning << QStringList {mineToo, mine} << QStringList();
    // What an extraction cut off before left: the file it was writing, aside ("<unfinished>"),
    // and the files it had finished. Done again, the extraction replaces the first and adds no
    // copy beside the others.
    QTest::newRow("-or after a run cut off in the file")
        << "-or" << QStringList {"<unfinished>testfile.txt\thalf a fi"} << kSuccess << QStringList {extracted}
        << QStringList();
    QTest::newRow("-y after a run cut off in the file")
        << "-y" << QStringList {"<unfinished>testfile.txt\thalf a fi"} << kSuccess << QStringList {extracted}
        << QStringList();
    QTest::newRow("-or after a run cut off after the file")
        << "-or" << QStringList {"testfile.txt\t<entry>"} << kSuccess << QStringList {extracted} << QStringList();
    // testfile (1).txt already holds the archive's content, so no (2) appears and the run names
    // (1) as the file it extracted to.
    QTest::newRow("-or beside a copy a run cut off after the file")
        << "-or" << QStringList {"testfile.txt\tmine", "testfile (1).txt\t<entry>"} << kSuccess
        << QStringList {"testfile (1).txt 12 b2f51cd17b3cbe77", mine} << QStringList {keptBeside.arg(1)};
}

// Files of the destination that the archive names again.
void tst_Unrar::existingFiles()
{
    QFETCH(QString, overwriteSwitch);
    QFETCH(QStringList, present);
    QFETCH(int, code);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, told);
    const QString archive = dataDir() + "/cc0-ssokolow/testfile.rar5.rar";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString scratch = dir.filePath("scratch");
    // The archive's own content is taken from a first extraction, so "<entry>" rows need no copy
    // of it here.
    QCOMPARE(int(runUnrar({"x", "-p-", archive, scratch}).exitCode), kSuccess);
    QFile entry(scratch + "/testfile.txt");
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray entryContent = entry.readAll();
    const QString target = dir.filePath("target");
    QVERIFY(QDir().mkpath(target));
    for (const QString &line : present) {
        // The part before the tab is the name relative to the target; the part after it is the
        // content.
        QString path = target + "/" + line.section('\t', 0, 0);
        if (path.contains("<unfinished>")) {
            // Written aside by the extraction, a job of the archive's folder.
            path = WriteAside::partialFor(target, QFileInfo(archive).path(), line.section('\t', 0, 0).remove("<unfinished>"));
            QVERIFY(!path.isEmpty());
        }
        // "<entry>" becomes the archive's exact content; any other text is written as UTF-8.
        const QByteArray content = line.section('\t', 1) == "<entry>" ? entryContent : line.section('\t', 1).toUtf8();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(content) == content.size());
    }
    // Run without -kb and without extractArguments, so only the row's overwrite switch decides
    // what happens to existing files.
    const ProcessRun run = runUnrar({"x", "-p-", overwriteSwitch, archive, target});
    QVERIFY(run.started);
    QCOMPARE(int(run.exitCode), code);
    QCOMPARE(tree(target), expected);
    // Only lines naming a kept file and a free name are compared. For example, the -or row expects
    // exactly one such line, for (2).
    QCOMPARE(run.output.split('\n').filter(" exists: kept, "), told);
}

// unrar killed while it writes a large file (a crash, a kill -9 of the program, the end of the
// session): nothing stands under the file's name, only the file it was writing under a name of
// its own; the extraction done again replaces that one and leaves the file whole under its name,
// with no copy beside it.
void tst_Unrar::interruptedExtractionLeavesNoFileUnderItsName_data()
{
    QTest::addColumn<int>("format");
    // Whether unrar writes aside as the job of another folder than the archive's, named in its
    // environment.
    QTest::addColumn<bool>("otherJob");
    // The format is passed as an int and converted back to RarTestArchive::Format in the test.
    QTest::newRow("RAR 4") << int(RarTestArchive::Format::Rar4) << false;
    QTest::newRow("RAR 5") << int(RarTestArchive::Format::Rar5) << false;
    QTest::newRow("RAR 5, the job of another folder") << int(RarTestArchive::Format::Rar5) << true;
}

void tst_Unrar::interruptedExtractionLeavesNoFileUnderItsName()
{
    QFETCH(int, format);
    QFETCH(bool, otherJob);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Without otherJob the job is the archive's own folder, the temporary root, and no variable is
    // set.
    const QString job = otherJob ? dir.filePath("job") : dir.path();
    QMap<QString, QString> jobVariable;
    if (otherJob)
        jobVariable.insert(QString::fromLatin1(WriteAside::kJobVariable), job);
    // 64 MiB, so unrar is still writing when it is caught. Every 4096th byte holds its page number
    // (wrapping every 256 pages), so the content varies.
    QByteArray content(64 * 1024 * 1024, '\0');
    for (int i = 0; i < content.size(); i += 4096)
        content[i] = char(i / 4096);
    const QString archive = dir.filePath("big.rar");
    QVERIFY(RarTestArchive(RarTestArchive::Format(format)).file("inner.bin", content).write(archive));
    const QString target = dir.filePath("target");
    const QString real = target + "/inner.bin";
    // Where the extraction, a job of the archive's folder or the one it is told, writes the file
    // until whole.
    const auto unfinishedSize = [&] {
        const QString aside = WriteAside::find(target, job);
        // -1 while no aside folder exists for this target and job. After that it is the size of
        // the partial inner.bin there, which stays 0 until that file is written.
        return aside.isEmpty() ? qint64(-1) : QFileInfo(WriteAside::partialIn(aside, QStringLiteral("inner.bin"))).size();
    };

    // The shell stops itself before it becomes unrar, so that the test holds the extraction from
    // its first step; unrar then runs a couple of milliseconds at a time until the file it
    // writes is there and not whole, and is killed right there.
    QProcess unrar;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto variable = jobVariable.constBegin(); variable != jobVariable.constEnd(); ++variable)
        environment.insert(variable.key(), variable.value());
    unrar.setProcessEnvironment(environment);
    // With sh -c, "$0" is the unrar path and "$@" the switches and paths after it. exec keeps the
    // shell's process id, so pid and QProcess both end up meaning unrar.
    const QStringList held {"-c", "kill -STOP $$; exec \"$0\" \"$@\"",
                            QDir(qEnvironmentVariable("TQ_BIN_DIR")).filePath("unrar"), "x", "-p-", "-or", "-kb"};
    unrar.start("/bin/sh", held + QStringList {archive, target});
    QVERIFY(unrar.waitForStarted(10000));
    const qint64 pid = unrar.processId();
    // State 'T' means the shell has stopped itself and unrar has not run a single step yet.
    QTRY_VERIFY_WITH_TIMEOUT(SteppedProcess::state(pid) == 'T', 30000);
    QVERIFY(SteppedProcess::stepUntil(pid, [&] { return unfinishedSize() > 0; }));
    // The partial file must be shorter than the content, or the kill would not cut off a write in
    // progress.
    QVERIFY2(unfinishedSize() < content.size(), "the file was whole before the kill");
    // The real name must be absent both before and after the kill, so the file under its own name
    // never exists half written.
    QVERIFY(!QFileInfo::exists(real));
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(unrar.waitForFinished(30000));
    QVERIFY(!QFileInfo::exists(real));

    // The second run uses the worker's command line (-kb, -p-, -or) and the same job variable, so
    // it finds what the first run left aside.
    const ProcessRun again = runUnrar(extractArguments(archive, target, QString()), nullptr, jobVariable);
    QCOMPARE(int(again.exitCode), kSuccess);
    // Hidden entries are listed as well, so a leftover aside folder or partial file fails this
    // check.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {"inner.bin"});
    QFile file(real);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == content);
}

void tst_Unrar::entriesNamedLikeTheExtractionsOwnFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("overwriteSwitch");
    QTest::newRow("RAR 4, -or") << int(RarTestArchive::Format::Rar4) << "-or";
    QTest::newRow("RAR 5, -or") << int(RarTestArchive::Format::Rar5) << "-or";
    QTest::newRow("RAR 5, -y") << int(RarTestArchive::Format::Rar5) << "-y";
}

// An archive may hold any name, also one that looks like what the extraction writes a file under
// until it is whole, or the very names of the hidden folder it writes aside in: each entry is
// extracted whole under its own name, none is taken for what an earlier extraction left;
// extracted again (a restart), nothing is added beside them.
void tst_Unrar::entriesNamedLikeTheExtractionsOwnFiles()
{
    QFETCH(int, format);
    QFETCH(QString, overwriteSwitch);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString archive = dir.filePath("names.rar");
    // The extraction is a job of the archive's folder.
    const QString hidden = WriteAside::path(WriteAside::folderName(WriteAside::path(dir.path())));
    QVERIFY(RarTestArchive(RarTestArchive::Format(format))
                .file("a.bin.tq-extracting", "posted under the extraction's old name")
                .file("a.bin", "the file itself")
                .file(".tq-par2-originals", "posted under the name of par2's note")
                .file((hidden + "/inside.bin").toUtf8(), "in a folder named like the extraction's own")
                .file((hidden + "-1").toUtf8(), "named like the extraction's next folder")
                .write(archive));
    const QString target = dir.filePath("target");
    const auto entry = [](const QString &name, const QByteArray &content) {
        const QByteArray sha = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        return QString("%1 %2 %3").arg(name).arg(content.size()).arg(QString::fromLatin1(sha.left(16)));
    };
    // Every entry, with its exact content, must come out under its own name.
    QStringList expected {entry(".tq-par2-originals", "posted under the name of par2's note"),
                          entry("a.bin", "the file itself"),
                          entry("a.bin.tq-extracting", "posted under the extraction's old name"),
                          entry(hidden + "/inside.bin", "in a folder named like the extraction's own"),
                          entry(hidden + "-1", "named like the extraction's next folder")};
    expected.sort();
    // The second run over the first run's output mimics a restart, which must neither add nor
    // rename anything.
    for (int run = 1; run <= 2; ++run) {
        const ProcessRun extraction = runUnrar({"x", "-p-", overwriteSwitch, "-kb", archive, target});
        QVERIFY(extraction.started);
        QCOMPARE(int(extraction.exitCode), kSuccess);
        QVERIFY2(extraction.output.contains("All OK"), qPrintable(extraction.output));
        // Joined, so that a mismatch prints both complete listings instead of one differing index.
        QCOMPARE(tree(target).join(", "), expected.join(", "));
    }
}

void tst_Unrar::commandLineErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");

    const QString plain = dataDir() + "/libarchive/test_read_format_rar5_stored.rar";
    QTest::newRow("no arguments") << QStringList() << kUsage;
    QTest::newRow("unknown command") << QStringList {"q", plain} << kUsage;
    QTest::newRow("unknown switch") << QStringList {"x", "-zz", plain} << kUsage;
    // A command with switches but no archive path is a usage error, not a missing archive.
    QTest::newRow("no archive") << QStringList {"x", "-y"} << kUsage;
    QTest::newRow("missing archive") << QStringList {"t", dataDir() + "/no-such.rar"} << kMissing;
    QTest::newRow("not a RAR archive") << QStringList {"t", dataDir() + "/README.md"} << kFatal;
    // Starting a set at part02 is reported as missing volumes.
    QTest::newRow("later volume given first")
        << QStringList {"t", dataDir() + "/libarchive/test_read_format_rar5_multiarchive.part02.rar"} << kMissing;
    // The destination sits below README.md, a regular file, so its folder cannot be created.
    QTest::newRow("destination below a regular file")
        << QStringList {"x", "-p-", "-y", plain, dataDir() + "/README.md/out"} << kCreate;
    QTest::newRow("test a sound archive") << QStringList {"t", "-p-", plain} << kSuccess;
    // Testing split encrypted sets with the right password must succeed just like extracting them.
    QTest::newRow("test split encrypted data")
        << QStringList {"t", "-p123", dataDir() + "/nzbget-gpl2/testfile5encdata.part01.rar"} << kSuccess;
    QTest::newRow("test split encrypted headers")
        << QStringList {"t", "-p123", dataDir() + "/nzbget-gpl2/testfile5encnam.part01.rar"} << kSuccess;
}

void tst_Unrar::commandLineErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    // Only the exit code is checked; output and files are not.
    const ProcessRun run = runUnrar(arguments);
    QVERIFY(run.started);
    QCOMPARE(int(run.exitCode), code);
}

QTEST_GUILESS_MAIN(tst_Unrar)
#include "tst_Unrar.moc"
