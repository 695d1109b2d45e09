/*
 * Qt Test suite that runs the two joiners, XtremSplit and GenericSplit, over volume sets written
 * into a fresh temporary folder. It checks the joined bytes by SHA-256, the chosen file name, the
 * volumes read, the progress signals and the exact error text. Before each test, init gives an
 * empty source folder and a target path that does not exist yet. Each test writes a set into the
 * source, builds a joiner on its first volume and calls unsplit, which returns 0 on success and 1
 * on failure. The helpers snapshot files and lower the file size limit, so tests can prove that
 * failed, refused or stopped joins leave the volumes and any existing entries unchanged.
 */
#include "config/FileErrorText.h"
#include "postprocess/GenericSplit.h"
#include "postprocess/XtremSplit.h"

#include "SplitSets.h"
#include "TestFiles.h"
#include "../support/FifoUnblocker.h"
#include "../support/SmallFileSystem.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace TestFiles;
using namespace SplitSets;

namespace {

using Progress = QList<QPair<quint32, quint32>>;

// Builds the progress a join of count volumes should report: one pair (n, count) for each n from 1
// to count. For example, 3 gives (1,3), (2,3), (3,3), and 0 gives an empty list.
Progress expectedProgress(quint32 count)
{
    Progress progress;
    for (quint32 n = 1; n <= count; ++n)
        progress.append(qMakePair(n, count));
    return progress;
}

// Both kinds are returned through the AbstractSplit base, so one test body can drive either joiner
// by the row's xtrem flag.
std::unique_ptr<AbstractSplit> makeJoiner(bool xtrem, const QString& firstVolume)
{
    if (xtrem)
        return std::make_unique<XtremSplit>(firstVolume);
    return std::make_unique<GenericSplit>(firstVolume);
}

// Lowers the size a file of this process may reach while it lives, so that writes beyond it
// fail with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit
{
public:
    // Saves the current limit and SIGXFSZ handler for the destructor, then lowers only the soft
    // limit. The saved hard limit stays, so an unprivileged process may raise the soft limit back
    // later.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Ignoring the signal comes before lowering the limit; otherwise the first write past the
        // limit would take the default action of SIGXFSZ, which ends the process, instead of
        // failing with EFBIG.
        m_previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is raised back before the old handler returns, so no write can cross the lowered
    // limit while the default action is in place again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        signal(SIGXFSZ, m_previousHandler);
    }
    // Copying is deleted so that only one object restores the saved limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    sighandler_t m_previousHandler = SIG_DFL;
};

// Snapshot of a directory entry, taken before and after a join to prove the join left it alone. A
// default-constructed state is the state of a path that does not exist.
struct FileState
{
    bool exists = false;
    bool isLink = false;
    QString linkTarget;
    // The hard-link count catches a join that added or removed a name for the same inode, even
    // when the bytes are unchanged.
    qint64 links = 0;
    QByteArray content;

    // Two states are equal only when all five fields match, so a change to the link, its target,
    // its link count or its bytes shows as a difference.
    bool operator==(const FileState& other) const
    {
        return exists == other.exists && isLink == other.isLink && linkTarget == other.linkTarget
               && links == other.links && content == other.content;
    }
};

// Uses lstat, so a symbolic link is described as the link itself, and a dangling link still counts
// as existing. Any path that lstat fails on returns the default state with exists false.
FileState stateOf(const QString& path)
{
    FileState state;
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.exists = true;
    state.isLink = S_ISLNK(st.st_mode);
    state.links = qint64(st.st_nlink);
    // Only regular files are read; folders and named pipes record existence and link count alone,
    // so taking a snapshot never opens a pipe, which could block.
    if (state.isLink)
        state.linkTarget = QFile::symLinkTarget(path);
    else if (S_ISREG(st.st_mode))
        state.content = readFile(path);
    return state;
}

} // namespace

// Each private slot is run by QtTest in declaration order, and a slot ending in _data supplies the
// rows for the slot of the same name without it.
class tst_SplitJoiners : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void xtremJoinsByteExact_data();
    void xtremJoinsByteExact();
    void plainJoinsByteExact_data();
    void plainJoinsByteExact();
    void plainSetOfMoreThanAThousandVolumes();
    void xtremUpperCaseSet_data();
    void xtremUpperCaseSet();
    void hostileNames_data();
    void hostileNames();
    void nameOfAVolumeOfTheSetIsRefused();
    void errorTexts_data();
    void errorTexts();
    void volumesThatCannotBeRead_data();
    void volumesThatCannotBeRead();
    void plainSetWithAGap_data();
    void plainSetWithAGap();
    void readFailures_data();
    void readFailures();
    void missingFurtherVolume();
    void diskThatFills_data();
    void diskThatFills();
    void stopMidJoinLeavesNoPartialFile_data();
    void stopMidJoinLeavesNoPartialFile();
    void earlierJoinOfTheSetIsTakenOverAndCut();
    void joinOfAnotherSetIsKept();
    void existingEntryIsNeverWritten_data();
    void existingEntryIsNeverWritten();
    void stoppedJoinRemovesOnlyItsOwnFile_data();
    void stoppedJoinRemovesOnlyItsOwnFile();
    void sameJoinerJoinsNextSet();

private:
    // Resolves a name relative to the temporary folder that init created for the current test.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    // Writes `data` into the source folder as a set that joins into a file named "set", in
    // volumes of 1000 bytes: set.001.xtm... or set.001...; returns the volume paths.
    QStringList writeSetNamedSet(bool xtrem, const QByteArray& data) const
    {
        // Both kinds join into "set": the xtrem set through the header's name field, the plain set
        // through its base name. Tests can therefore check m_target/set whichever kind the row
        // picks.
        XtremHeader header;
        header.nameField = "set";
        return xtrem ? writeXtremSet(m_source, QStringLiteral("set"), data, 1000, header)
                     : writePlainSet(m_source, QStringLiteral("set"), data, 1000);
    }

    // Replaced in each init, so each test function gets a new folder; resetting the pointer
    // destroys the previous QTemporaryDir, which by default removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    // Only a path: init never creates it, so each unsplit must create the target folder itself.
    QString m_target;
};

// QtTest calls this before each test function and before each data row, so no file from an earlier
// test or row is seen.
void tst_SplitJoiners::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_source = path(QStringLiteral("source"));
    m_target = path(QStringLiteral("target"));
    // Only the source is created; the absent target checks that unsplit creates its destination.
    QVERIFY(QDir().mkpath(m_source));
}

// Collects a joiner's progress, emitted in the joining thread (here the test's own).
class ProgressLog : public QObject
{
public:
    // The signal comes in this object's thread, so the automatic connection calls the lambda
    // directly and entries is complete when unsplit returns. Passing this as context drops the
    // connection when the log is destroyed.
    explicit ProgressLog(AbstractSplit& joiner)
    {
        connect(&joiner, &AbstractSplit::signalProgress, this,
                [this](quint32 position, quint32 total) { entries.append(qMakePair(position, total)); });
    }
    QList<QPair<quint32, quint32>> entries;
};

void tst_SplitJoiners::xtremJoinsByteExact_data()
{
    // dataSize is split into volumes of volumeSize bytes; nameLength is passed to the header;
    // extraTail counts bytes appended to the last volume after writing.
    QTest::addColumn<int>("dataSize");
    QTest::addColumn<int>("volumeSize");
    QTest::addColumn<QByteArray>("nameField");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("extraTail");
    QTest::addColumn<QString>("expectedName");

    // 3000 bytes in volumes of 1000 give three full volumes, and three progress entries.
    QTest::newRow("three volumes") << 3000 << 1000 << QByteArray("movie.mkv") << -1 << 0 << "movie.mkv";
    QTest::newRow("one volume") << 777 << 1000 << QByteArray("one.bin") << -1 << 0 << "one.bin";
    // 5,242,897 bytes in volumes of 2,200,000 give three volumes: two full ones and a last one of
    // 842,897 bytes.
    QTest::newRow("chunks larger than the buffer")
        << 5 * 1024 * 1024 + 17 << 2200000 << QByteArray("big.iso") << -1 << 0 << "big.iso";
    // 2500 bytes give volumes of 1000, 1000 and 500; the 300 bytes appended later must not reach
    // the output, whose hash must equal that of the data alone.
    QTest::newRow("last volume longer than needed")
        << 2500 << 1000 << QByteArray("tail.bin") << -1 << 300 << "tail.bin";
    QTest::newRow("one volume longer than needed")
        << 500 << 1000 << QByteArray("short.bin") << -1 << 64 << "short.bin";
    // The name length of 7 keeps "abc.txt" and drops the rest of the field.
    QTest::newRow("name length cuts the text")
        << 100 << 60 << QByteArray("abc.txtGARBAGE") << 7 << 0 << "abc.txt";
    QTest::newRow("negative length keeps the text")
        << 100 << 60 << QByteArray("whole.txt") << 200 << 0 << "whole.txt";
    // A field of 50 letters with no zero byte gives a name of all 50 letters.
    QTest::newRow("name field without a zero byte")
        << 100 << 60 << QByteArray(50, 'n') << 50 << 0 << QString(50, QLatin1Char('n'));
    // Only the last path component of the posted name is used, so nothing is written outside the
    // target.
    QTest::newRow("posted path keeps its last component")
        << 100 << 60 << QByteArray("../../escape.bin") << -1 << 0 << "escape.bin";
}

void tst_SplitJoiners::xtremJoinsByteExact()
{
    QFETCH(int, dataSize);
    QFETCH(int, volumeSize);
    QFETCH(QByteArray, nameField);
    QFETCH(int, nameLength);
    QFETCH(int, extraTail);
    QFETCH(QString, expectedName);

    const QByteArray data = patternBytes(dataSize, 7);
    XtremHeader header;
    header.nameField = nameField;
    header.nameLength = nameLength;
    const QStringList volumes = writeXtremSet(m_source, QStringLiteral("set"), data, volumeSize, header);
    QVERIFY(!volumes.isEmpty());
    // The tail of 0xee bytes is appended after the header was written, so the volume holds more
    // than the set needs.
    if (extraTail > 0) {
        QFile last(volumes.last());
        QVERIFY(last.open(QIODevice::Append));
        last.write(QByteArray(extraTail, '\xee'));
    }

    XtremSplit joiner(volumes.first());
    ProgressLog progress(joiner);
    QCOMPARE(joiner.unsplit(m_target), 0);
    QCOMPARE(joiner.getTargetName(), expectedName);
    QCOMPARE(fileSha256(m_target + QLatin1Char('/') + expectedName), sha256(data));
    // The target holds only the joined file, with no temporary or leftover entry beside it.
    QCOMPARE(entries(m_target), QStringList{expectedName});
    QCOMPARE(joiner.getVolumesRead(), volumes);
    QCOMPARE(joiner.getVolumeCount(), quint32(volumes.size()));
    // One progress entry for each volume, in order, each carrying the volume count as its total.
    QCOMPARE(progress.entries, expectedProgress(quint32(volumes.size())));
    QCOMPARE(entries(m_source).size(), volumes.size()); // the joiner never deletes
}

void tst_SplitJoiners::plainJoinsByteExact_data()
{
    QTest::addColumn<int>("dataSize");
    QTest::addColumn<int>("volumeSize");
    QTest::addColumn<QString>("base");

    QTest::newRow("three volumes") << 3000 << 1000 << "movie.avi";
    // 900 bytes in volumes of 1000 give a single volume, which the joiner must still copy to the
    // target.
    QTest::newRow("one volume is copied") << 900 << 1000 << "single.bin";
    // 4,194,309 bytes in volumes of 3,000,000 give two volumes: 3,000,000 and 1,194,309 bytes.
    QTest::newRow("volumes larger than the buffer") << 4 * 1024 * 1024 + 5 << 3000000 << "big.iso";
    QTest::newRow("name with blanks") << 200 << 64 << "my file.dat";
}

void tst_SplitJoiners::plainJoinsByteExact()
{
    QFETCH(int, dataSize);
    QFETCH(int, volumeSize);
    QFETCH(QString, base);

    const QByteArray data = patternBytes(dataSize, 3);
    const QStringList volumes = writePlainSet(m_source, base, data, volumeSize);
    GenericSplit joiner(volumes.first());
    ProgressLog progress(joiner);
    QCOMPARE(joiner.unsplit(m_target), 0);
    // A plain set takes its joined name from the volumes' base name, blanks included.
    QCOMPARE(joiner.getTargetName(), base);
    QCOMPARE(fileSha256(m_target + QLatin1Char('/') + base), sha256(data));
    QCOMPARE(joiner.getVolumesRead(), volumes);
    QCOMPARE(joiner.getVolumeCount(), quint32(volumes.size()));
    QCOMPARE(progress.entries, expectedProgress(quint32(volumes.size())));
}

void tst_SplitJoiners::plainSetOfMoreThanAThousandVolumes()
{
    // 3003 bytes in volumes of 3 give 1001 volumes, so the numbers widen from three digits to four
    // after 999.
    const QByteArray data = patternBytes(1001 * 3, 5);
    const QStringList volumes = writePlainSet(m_source, QStringLiteral("many"), data, 3);
    QCOMPARE(volumes.size(), 1001);
    // Index 999 is the thousandth volume: many.999 is followed by many.1000, not by a padded name.
    QVERIFY(volumes.at(999).endsWith(QLatin1String("/many.1000")));
    QVERIFY(volumes.at(1000).endsWith(QLatin1String("/many.1001")));
    GenericSplit joiner(volumes.first());
    QCOMPARE(joiner.unsplit(m_target), 0);
    QCOMPARE(joiner.getVolumeCount(), quint32(1001));
    QCOMPARE(joiner.getVolumesRead(), volumes);
    QCOMPARE(fileSha256(m_target + QStringLiteral("/many")), sha256(data));

    // A volume numbered after a gap is found among the numbers of four digits too.
    QVERIFY(writeFile(m_source + QStringLiteral("/many.1003"), "after a gap"));
    // The joiner that just succeeded is run again; its earlier success must not hide the new
    // volume. Volume 1002 is missing, so the join fails and names that first missing number.
    QCOMPARE(joiner.unsplit(m_target), 1);
    QCOMPARE(joiner.getErrorText(), QStringLiteral("Unsplit: volume many.1002 is missing"));
}

void tst_SplitJoiners::xtremUpperCaseSet_data()
{
    QTest::addColumn<QString>("firstSuffix");
    QTest::addColumn<QString>("furtherSuffix");

    QTest::newRow("all upper case") << ".XTM" << ".XTM";
    QTest::newRow("mixed case") << ".Xtm" << ".Xtm";
    // The first volume is lower case while the further ones are upper case, so the joiner must
    // look for further volumes in any case.
    QTest::newRow("further volumes in another case") << ".xtm" << ".XTM";
}

void tst_SplitJoiners::xtremUpperCaseSet()
{
    QFETCH(QString, firstSuffix);
    QFETCH(QString, furtherSuffix);

    const QByteArray data = patternBytes(2500, 11);
    XtremHeader header;
    header.nameField = "Upper.bin";
    // The set is written with furtherSuffix on all its volumes; the first one is renamed below
    // when its suffix differs.
    const QStringList written = writeXtremSet(m_source, QStringLiteral("MOVIE"), data, 1000, header, furtherSuffix);
    QStringList volumes = written;
    const QString first = m_source + QStringLiteral("/MOVIE.001") + firstSuffix;
    // The rename is needed only when the first suffix differs from the further suffix. volumes[0]
    // is updated so the expected list of volumes read matches the real paths.
    if (first != written.first()) {
        QVERIFY(QFile::rename(written.first(), first));
        volumes[0] = first;
    }

    XtremSplit joiner(first);
    QCOMPARE(joiner.unsplit(m_target), 0);
    QCOMPARE(fileSha256(m_target + QStringLiteral("/Upper.bin")), sha256(data));
    QCOMPARE(joiner.getVolumesRead(), volumes);
}

void tst_SplitJoiners::hostileNames_data()
{
    QTest::addColumn<QByteArray>("postedName");
    // An empty expectedName means the join must refuse the posted name.
    QTest::addColumn<QString>("expectedName"); // empty: refused

    QTest::newRow("parent path") << QByteArray("../evil.bin") << "evil.bin";
    QTest::newRow("absolute path") << QByteArray("/etc/cron.d/evil") << "evil";
    QTest::newRow("backslashes") << QByteArray("..\\..\\evil.exe") << "evil.exe";
    // The characters : * ? " < > | are removed, leaving "abcdefgh".
    QTest::newRow("forbidden characters dropped") << QByteArray("a:b*c?d\"e<f>g|h") << "abcdefgh";
    // Names that reduce to ".", "..", nothing, or that hold control characters are refused, not
    // repaired.
    QTest::newRow("dot dot") << QByteArray("..") << QString();
    QTest::newRow("dot") << QByteArray(".") << QString();
    QTest::newRow("ends in a separator") << QByteArray("folder/") << QString();
    QTest::newRow("parent folder after a separator") << QByteArray("a/..") << QString();
    QTest::newRow("control character") << QByteArray("bad\x01name") << QString();
    QTest::newRow("line feed") << QByteArray("bad\nname") << QString();
    QTest::newRow("Latin-1 control") << QByteArray("bad\x85name") << QString();
    QTest::newRow("only forbidden characters") << QByteArray("***") << QString();
    // A single leading dot is kept: ".hidden" is an ordinary name, not a path component to drop.
    QTest::newRow("leading dot is a plain hidden name") << QByteArray(".hidden") << ".hidden";
}

void tst_SplitJoiners::hostileNames()
{
    QFETCH(QByteArray, postedName);
    QFETCH(QString, expectedName);

    const QByteArray data = patternBytes(300, 2);
    XtremHeader header;
    header.nameField = postedName;
    // 300 bytes in volumes of 200 give two volumes, h.001.xtm and h.002.xtm.
    const QStringList volumes = writeXtremSet(m_source, QStringLiteral("h"), data, 200, header);
    // The top level of the temporary folder is listed before the join, to prove the join adds
    // nothing there except the target folder.
    const QStringList topBefore = entries(m_dir->path());

    XtremSplit joiner(volumes.first());
    const int result = joiner.unsplit(m_target);
    if (expectedName.isEmpty()) {
        // A refused name fails the join with the first volume's path in the text and leaves the
        // target empty.
        QCOMPARE(result, 1);
        QCOMPARE(joiner.getErrorText(), QStringLiteral("Unsplit: unusable file name in %1").arg(volumes.first()));
        QCOMPARE(entries(m_target), QStringList());
    } else {
        QCOMPARE(result, 0);
        QCOMPARE(entries(m_target), QStringList{expectedName});
        QCOMPARE(fileSha256(m_target + QLatin1Char('/') + expectedName), sha256(data));
    }
    // Nothing is written beside or above the destination.
    QCOMPARE(entries(m_dir->path()), topBefore + QStringList{"target"});
    // The source still holds only the two volumes, so no file with the posted name landed among
    // them.
    QCOMPARE(entries(m_source), (QStringList{"h.001.xtm", "h.002.xtm"}));
}

void tst_SplitJoiners::nameOfAVolumeOfTheSetIsRefused()
{
    XtremHeader header;
    // The posted name matches the second volume's name "set.002.xtm" in all but case, and the join
    // goes into the source folder itself.
    header.nameField = "SET.002.XTM";
    const QStringList volumes = writeXtremSet(m_source, QStringLiteral("set"), patternBytes(300), 200, header);
    const QByteArray before = fileSha256(volumes.at(1));
    XtremSplit joiner(volumes.first());
    // The join is refused rather than overwrite a volume of its own set; the hash of the second
    // volume proves that volume is unchanged.
    QCOMPARE(joiner.unsplit(m_source), 1);
    QCOMPARE(joiner.getErrorText(), QStringLiteral("Unsplit: unusable file name in %1").arg(volumes.first()));
    QCOMPARE(fileSha256(volumes.at(1)), before);
}

void tst_SplitJoiners::errorTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("setup");
    // The placeholders are replaced in the test body with the real paths and the system's reason
    // text.
    QTest::addColumn<QString>("expectedError"); // {first} volume, {target} folder, {last} volume

    QTest::newRow("xtrem: no extract path") << "xtrem" << "empty target" << "Unsplit: no extract path!";
    QTest::newRow("plain: no extract path") << "plain" << "empty target" << "Unsplit: no extract path!";
    QTest::newRow("xtrem: target under a regular file")
        << "xtrem" << "blocked target" << "Unsplit: failed to create extract path!";
    QTest::newRow("plain: target under a regular file")
        << "plain" << "blocked target" << "Unsplit: failed to create extract path!";
    QTest::newRow("xtrem: first volume missing")
        << "xtrem" << "missing first" << "Unsplit: failed to open source file {first}";
    QTest::newRow("plain: first volume missing")
        << "plain" << "missing first" << "Unsplit: failed to open source file {first}";
    QTest::newRow("xtrem: header too short")
        << "xtrem" << "short header" << "Unsplit: failed to parse source file HEADER {first}";
    // With an empty name field, the failed path is the target folder followed by a slash alone.
    QTest::newRow("xtrem: empty name") << "xtrem" << "empty name" << "Unsplit: failed to create file {target}/";
    QTest::newRow("xtrem: write fails")
        << "xtrem" << "file size limit" << "Unsplit: failed to write file {target}/set: {EFBIG}";
    QTest::newRow("plain: write fails")
        << "plain" << "file size limit" << "Unsplit: failed to write file {target}/set: {EFBIG}";
    QTest::newRow("xtrem: volume count 0") << "xtrem" << "count 0" << "Unsplit: no volume in {first}";
    // The header claims 3500 bytes while the volumes hold 3000, so the last volume ends before the
    // claimed size.
    QTest::newRow("xtrem: last volume too short")
        << "xtrem" << "short last" << "Unsplit: unexpected end of file {last}";
    // A total size of all ones cannot be met by any set, and fails the same way as a last volume
    // that is too short.
    QTest::newRow("xtrem: size beyond any file")
        << "xtrem" << "huge size" << "Unsplit: unexpected end of file {last}";
}

void tst_SplitJoiners::errorTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, setup);
    QFETCH(QString, expectedError);

    const bool xtrem = kind == QLatin1String("xtrem");
    const QByteArray data = patternBytes(3000, 9);
    XtremHeader header;
    // Only the "empty name" row clears the name; every other row joins into "set".
    header.nameField = setup == QLatin1String("empty name") ? QByteArray() : QByteArray("set");
    if (setup == QLatin1String("count 0"))
        header.volumeCount = 0;
    if (setup == QLatin1String("short last"))
        header.totalSize = 3500;
    if (setup == QLatin1String("huge size"))
        header.hugeTotalSize = ~quint64(0);
    QStringList volumes = xtrem ? writeXtremSet(m_source, QStringLiteral("set"), data, 1000, header)
                                : writePlainSet(m_source, QStringLiteral("set"), data, 1000);
    QString target = m_target;
    if (setup == QLatin1String("empty target"))
        target.clear();
    if (setup == QLatin1String("blocked target")) {
        // A regular file named "plain" is written where the target's parent folder would have to
        // be, so creating plain/target fails.
        QVERIFY(writeFile(path(QStringLiteral("plain")), "a regular file"));
        target = path(QStringLiteral("plain/target"));
    }
    if (setup == QLatin1String("missing first"))
        QVERIFY(QFile::remove(volumes.first()));
    // The first volume is overwritten with only the first 103 bytes of a header built for three
    // volumes and 3000 bytes, too little to parse.
    if (setup == QLatin1String("short header"))
        QVERIFY(writeFile(volumes.first(), xtremHeader(header, 3, 3000).left(103)));
    // The joiner is built after the setup, so it sees the volumes as they now are.
    const std::unique_ptr<AbstractSplit> joiner = makeJoiner(xtrem, volumes.first());
    if (setup == QLatin1String("file size limit")) {
        // Writes past the limit fail (EFBIG) instead of ending the process.
        const FileSizeLimit limit(500);
        QCOMPARE(joiner->unsplit(target), 1);
    } else {
        QCOMPARE(joiner->unsplit(target), 1);
    }
    // {target} is replaced by m_target, not by the local target, because only rows whose target is
    // m_target use it.
    expectedError.replace(QLatin1String("{first}"), volumes.first())
        .replace(QLatin1String("{target}"), m_target)
        .replace(QLatin1String("{last}"), volumes.last())
        .replace(QLatin1String("{EFBIG}"), FileErrorText::reason(EFBIG));
    QCOMPARE(joiner->getErrorText(), expectedError);
    // A failed join must not report itself as stopped; only a join cut by the stop flag does.
    QVERIFY(!joiner->wasStopped());
    // The volumes are never touched by a failed join.
    if (setup != QLatin1String("missing first"))
        QCOMPARE(entries(m_source).size(), volumes.size());
    // A write that failed leaves no partial joined file.
    if (setup == QLatin1String("file size limit"))
        QCOMPARE(entries(m_target), QStringList());
}

void tst_SplitJoiners::volumesThatCannotBeRead_data()
{
    QTest::addColumn<bool>("xtrem");
    QTest::addColumn<int>("volume"); // which volume, from 1
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expectedError"); // {path} of the volume, {name} its file name

    const QString notOpened = QStringLiteral("Unsplit: failed to open source file {path}");
    for (const bool xtrem : {false, true}) {
        const char* set = xtrem ? "xtrem" : "plain";
        // A further xtrem volume that cannot be opened gives a different text with only its file
        // name; a plain set uses the same text for every volume.
        const QString furtherNotOpened =
            xtrem ? QStringLiteral("Unsplit: Error while opening file: {name}") : notOpened;
        // Opening a named pipe would wait for a writer for ever (a window that cannot be closed).
        QTest::addRow("%s: a named pipe as the first volume", set) << xtrem << 1 << "pipe" << notOpened;
        // Volume 2 is the first further volume; volume 3 tests a later one.
        QTest::addRow("%s: a named pipe as a further volume", set) << xtrem << 2 << "pipe" << furtherNotOpened;
        QTest::addRow("%s: a folder as a further volume", set) << xtrem << 2 << "folder" << furtherNotOpened;
        QTest::addRow("%s: an unreadable further volume", set) << xtrem << 3 << "unreadable" << furtherNotOpened;
    }
}

// A volume that is there but is no file that can be read fails the join: nothing is written, no
// volume is touched, and a named pipe is never opened.
void tst_SplitJoiners::volumesThatCannotBeRead()
{
    QFETCH(bool, xtrem);
    QFETCH(int, volume);
    QFETCH(QString, kind);
    QFETCH(QString, expectedError);

    // Root reads a file whatever its mode, so the unreadable row is skipped for root.
    if (kind == QLatin1String("unreadable") && ::geteuid() == 0)
        QSKIP("root reads a file of any mode");
    // 4000 bytes in volumes of 1000 give four volumes, so any volume number from 1 to 4 is valid.
    const QStringList volumes = writeSetNamedSet(xtrem, patternBytes(4000, 4));
    QCOMPARE(volumes.size(), 4);
    const QString odd = volumes.at(volume - 1);
    std::unique_ptr<FifoUnblocker> pipe;
    if (kind == QLatin1String("pipe")) {
        QVERIFY(QFile::remove(odd));
        // The named pipe takes the volume's path; wasOpened later reports whether the join opened
        // it.
        pipe = std::make_unique<FifoUnblocker>(odd);
        QVERIFY(pipe->isMade());
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QFile::remove(odd));
        QVERIFY(QDir().mkdir(odd));
    } else {
        // The owner may write but not read, so opening the volume for reading fails for any user
        // other than root.
        QVERIFY(QFile::setPermissions(odd, QFileDevice::WriteOwner));
    }

    const std::unique_ptr<AbstractSplit> joiner = makeJoiner(xtrem, volumes.first());
    QCOMPARE(joiner->unsplit(m_target), 1);
    if (pipe)
        QVERIFY2(!pipe->wasOpened(), "the named pipe was opened");
    // {name} is the file name alone, not the full path, matching the further-volume text of an
    // xtrem set.
    expectedError.replace(QLatin1String("{path}"), odd).replace(QLatin1String("{name}"), QFileInfo(odd).fileName());
    QCOMPARE(joiner->getErrorText(), expectedError);
    QCOMPARE(entries(m_target), QStringList());
    // The count of source entries stays the same: a pipe, folder or unreadable file was not
    // removed or replaced by the join.
    QCOMPARE(entries(m_source).size(), volumes.size());
}

void tst_SplitJoiners::plainSetWithAGap_data()
{
    // Volumes whose number is not in present are removed before the join.
    QTest::addColumn<QList<int>>("present"); // the volumes of set.001 to set.005 that are there
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("the second missing") << QList<int>{1, 3} << "Unsplit: volume set.002 is missing";
    QTest::newRow("the third missing of five") << QList<int>{1, 2, 4, 5} << "Unsplit: volume set.003 is missing";
    QTest::newRow("only the last after a gap") << QList<int>{1, 2, 3, 5} << "Unsplit: volume set.004 is missing";
}

// A plain set with a volume numbered after a missing one is not the file that was split: it is
// not joined up to the gap, every volume stays, nothing is written.
void tst_SplitJoiners::plainSetWithAGap()
{
    QFETCH(QList<int>, present);
    QFETCH(QString, expectedError);

    // 5000 bytes in volumes of 1000 give set.001 to set.005.
    const QStringList volumes = writeSetNamedSet(false, patternBytes(5000, 6));
    QCOMPARE(volumes.size(), 5);
    for (int number = 1; number <= 5; ++number) {
        if (!present.contains(number))
            QVERIFY(QFile::remove(volumes.at(number - 1)));
    }
    // Names that only look like volumes of the set do not count.
    QVERIFY(writeFile(m_source + QStringLiteral("/set.0007"), "not a volume name of the set"));
    // Both decoys stay in the source, which therefore holds the present volumes plus two files.
    QVERIFY(writeFile(m_source + QStringLiteral("/set.7z"), "another file"));

    GenericSplit joiner(volumes.first());
    // A gap fails the join before anything is written, and the text names the first missing
    // number.
    QCOMPARE(joiner.unsplit(m_target), 1);
    QCOMPARE(joiner.getErrorText(), expectedError);
    QCOMPARE(entries(m_target), QStringList());
    QCOMPARE(entries(m_source).size(), present.size() + 2);
}

void tst_SplitJoiners::readFailures_data()
{
    QTest::addColumn<bool>("xtrem");
    QTest::addColumn<QString>("expectedPrefix");

    QTest::newRow("xtrem") << true << "Unsplit: error while parsing file - ";
    QTest::newRow("plain") << false << "Unsplit: failed to read source file - ";
}

void tst_SplitJoiners::readFailures()
{
    QFETCH(bool, xtrem);
    QFETCH(QString, expectedPrefix);

    // Reading this process's memory from address 0 fails with an I/O error: a volume that
    // opens but cannot be read.
    XtremHeader header;
    header.nameField = "bad.bin";
    // 300 bytes in volumes of 200 give two volumes.
    QStringList volumes = xtrem ? writeXtremSet(m_source, QStringLiteral("r"), patternBytes(300), 200, header)
                                : writePlainSet(m_source, QStringLiteral("r"), patternBytes(300), 200);
    // An xtrem set needs its first volume to read the header, so the second volume is the one
    // replaced; for a plain set the first volume is replaced.
    const QString unreadable = xtrem ? volumes.at(1) : volumes.at(0);
    QVERIFY(QFile::remove(unreadable));
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));

    const std::unique_ptr<AbstractSplit> joiner = makeJoiner(xtrem, volumes.first());
    QCOMPARE(joiner->unsplit(m_target), 1);
    // Only the prefix is fixed; the rest is the system's reason, which varies, so the test
    // requires only some text after the prefix.
    QVERIFY2(joiner->getErrorText().startsWith(expectedPrefix), qPrintable(joiner->getErrorText()));
    QVERIFY(joiner->getErrorText().size() > expectedPrefix.size());
}

void tst_SplitJoiners::missingFurtherVolume()
{
    XtremHeader header;
    header.nameField = "gap.bin";
    // The header claims five volumes, so the joiner expects base.001.xtm to base.005.xtm.
    header.volumeCount = 5;
    const QStringList volumes = writeXtremSet(m_source, QStringLiteral("base"), patternBytes(5000), 1000, header);
    // Index 2 is the third volume, base.003.xtm.
    QVERIFY(QFile::remove(volumes.at(2)));
    XtremSplit joiner(volumes.first());
    ProgressLog progress(joiner);
    QCOMPARE(joiner.unsplit(m_target), 1);
    QCOMPARE(joiner.getErrorText(), QStringLiteral("Unsplit: Error while opening file: base.003.xtm"));
    // The join stops at the missing volume: only the first two are listed as read, and progress
    // holds only their two entries.
    QCOMPARE(joiner.getVolumesRead(), volumes.mid(0, 2));
    QCOMPARE(progress.entries, (Progress{qMakePair(1u, 5u), qMakePair(2u, 5u)}));
}

void tst_SplitJoiners::diskThatFills_data()
{
    QTest::addColumn<bool>("xtrem");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("fits");

    // The joined file has 20,000 bytes.
    for (const bool xtrem : {true, false}) {
        const char* kind = xtrem ? "xtrem" : "plain";
        QTest::addRow("%s: 8 KiB", kind) << xtrem << qint64(8192) << false;
        QTest::addRow("%s: 16 KiB", kind) << xtrem << qint64(16384) << false;
        QTest::addRow("%s: 20 KiB", kind) << xtrem << qint64(20480) << true;
    }
}

// A destination that fills during the join: the partial joined file goes, the volumes stay and
// the error says why.
void tst_SplitJoiners::diskThatFills()
{
    QFETCH(bool, xtrem);
    QFETCH(qint64, room);
    QFETCH(bool, fits);
    const QByteArray data = patternBytes(20000, 12);
    // 20,000 bytes in volumes of 1000 give twenty volumes, whose hashes are taken so any change to
    // them would show.
    const QStringList volumes = writeSetNamedSet(xtrem, data);
    QStringList before;
    for (const QString& volume : volumes)
        before << fileSha256(volume);
    // The target is set up with only room bytes of space before the joiner runs; isValid confirms
    // that setup worked.
    SmallFileSystem disk(m_target, room);
    QVERIFY(disk.isValid());

    const std::unique_ptr<AbstractSplit> joiner = makeJoiner(xtrem, volumes.first());
    const int result = joiner->unsplit(m_target);

    QStringList after;
    for (const QString& volume : volumes)
        after << fileSha256(volume);
    QCOMPARE(after, before);
    if (fits) {
        QCOMPARE(result, 0);
        QCOMPARE(entries(m_target), QStringList{"set"});
        QCOMPARE(fileSha256(m_target + QStringLiteral("/set")), sha256(data));
        return;
    }
    QCOMPARE(result, 1);
    QCOMPARE(entries(m_target), QStringList());
    // The expected reason depends on the test disk: ENOSPC when isMounted is true, EFBIG
    // otherwise.
    const int error = disk.isMounted() ? ENOSPC : EFBIG;
    QCOMPARE(joiner->getErrorText(), QStringLiteral("Unsplit: failed to write file %1/set: %2")
                                         .arg(m_target, FileErrorText::reason(error)));
}

void tst_SplitJoiners::stopMidJoinLeavesNoPartialFile_data()
{
    QTest::addColumn<bool>("xtrem");
    QTest::newRow("xtrem") << true;
    QTest::newRow("plain") << false;
}

void tst_SplitJoiners::stopMidJoinLeavesNoPartialFile()
{
    QFETCH(bool, xtrem);
    const QByteArray data = patternBytes(4000, 4);
    const QStringList volumes = writeSetNamedSet(xtrem, data);
    const std::unique_ptr<AbstractSplit> joiner = makeJoiner(xtrem, volumes.first());
    // The joiner reads this flag through the pointer given to setStopFlag; the atomic lets it be
    // set from the progress handler.
    std::atomic<bool> stop{false};
    joiner->setStopFlag(&stop);
    // The stop comes while the join is under way, once the third volume is reached.
    connect(joiner.get(), &AbstractSplit::signalProgress, this, [&stop](quint32 position, quint32) {
        // Setting the flag when progress for the third of four volumes arrives cuts the join with
        // one volume still to go.
        if (position == 3)
            stop = true;
    });
    QCOMPARE(joiner->unsplit(m_target), 1);
    QVERIFY(joiner->wasStopped());
    QCOMPARE(joiner->getErrorText(), QStringLiteral("Unsplit: joining stopped"));
    // A stopped join leaves no partial file in the target, and the volumes all stay.
    QCOMPARE(entries(m_target), QStringList());
    QCOMPARE(entries(m_source).size(), volumes.size());

    // The same joiner joins in full once the flag is cleared.
    stop = false;
    // Clearing the pointer as well as the flag means the second run has no stop flag to read;
    // wasStopped must then read false again.
    joiner->setStopFlag(nullptr);
    QCOMPARE(joiner->unsplit(m_target), 0);
    QVERIFY(!joiner->wasStopped());
    QCOMPARE(fileSha256(m_target + QStringLiteral("/set")), sha256(data));
}

void tst_SplitJoiners::earlierJoinOfTheSetIsTakenOverAndCut()
{
    // A join of the same set again (after a join that was cut short, the program ended in its
    // midst) replaces what the earlier one wrote, and keeps none of its bytes beyond the set.
    const QByteArray data = patternBytes(2500, 8);
    const QStringList volumes = writePlainSet(m_source, QStringLiteral("file.bin"), data, 1000);
    // A separate joiner writes the complete file first, and then 3000 bytes are appended to stand
    // for bytes beyond the set.
    QCOMPARE(GenericSplit(volumes.first()).unsplit(m_target), 0);
    QFile earlier(m_target + QStringLiteral("/file.bin"));
    QVERIFY(earlier.open(QIODevice::Append));
    QVERIFY(earlier.write(QByteArray(3000, 'x')) == 3000);
    earlier.close();

    GenericSplit joiner(volumes.first());
    // The second join reuses the name file.bin rather than adding a numbered name. The content
    // must be exactly the 2500 bytes of the set, so the 5500-byte file was cut back.
    QCOMPARE(joiner.unsplit(m_target), 0);
    QCOMPARE(joiner.getWrittenName(), QStringLiteral("file.bin"));
    QCOMPARE(entries(m_target), QStringList{"file.bin"});
    QCOMPARE(readFile(m_target + QStringLiteral("/file.bin")), data);
}

void tst_SplitJoiners::joinOfAnotherSetIsKept()
{
    // The same names downloaded again (the first download's volumes long gone): the file the
    // first join wrote stays as it is, the second gets a name of its own.
    const QByteArray first = patternBytes(5000, 7);
    const QStringList firstSet = writePlainSet(m_source, QStringLiteral("file.bin"), first, 1000);
    QCOMPARE(GenericSplit(firstSet.first()).unsplit(m_target), 0);
    for (const QString& volume : firstSet)
        QVERIFY(QFile::remove(volume));

    const QByteArray second = patternBytes(1500, 8);
    const QStringList secondSet = writePlainSet(m_source, QStringLiteral("file.bin"), second, 1000);
    GenericSplit joiner(secondSet.first());
    QCOMPARE(joiner.unsplit(m_target), 0);
    // The counter is put before the extension: file.bin becomes "file (1).bin".
    QCOMPARE(joiner.getWrittenName(), QStringLiteral("file (1).bin"));
    QCOMPARE(readFile(m_target + QStringLiteral("/file.bin")), first);
    QCOMPARE(readFile(m_target + QStringLiteral("/file (1).bin")), second);
}

void tst_SplitJoiners::existingEntryIsNeverWritten_data()
{
    QTest::addColumn<bool>("xtrem");
    QTest::addColumn<QString>("entry");

    for (const bool xtrem : {true, false}) {
        const char* kind = xtrem ? "xtrem: " : "plain: ";
        // Six kinds of entry, for each of the two joiner kinds: twelve rows in all.
        for (const char* entry : {"link to a file outside", "dangling link to outside",
                                  "hard link to a file outside", "file of the user", "named pipe",
                                  "folder"})
            QTest::newRow(qPrintable(QString::fromLatin1(kind) + QLatin1String(entry)))
                << xtrem << QString::fromLatin1(entry);
    }
}

void tst_SplitJoiners::existingEntryIsNeverWritten()
{
    QFETCH(bool, xtrem);
    QFETCH(QString, entry);

    const QString outside = path(QStringLiteral("outside/victim.bin"));
    QVERIFY(writeFile(outside, "the user's file, not to be touched"));
    // The entry is placed under the very name the join would choose for its output.
    const QString target = m_target + QStringLiteral("/set");
    QVERIFY(QDir().mkpath(m_target));
    if (entry == QLatin1String("link to a file outside"))
        QVERIFY(QFile::link(outside, target));
    if (entry == QLatin1String("dangling link to outside"))
        QVERIFY(QFile::link(path(QStringLiteral("outside/new.bin")), target));
    if (entry == QLatin1String("hard link to a file outside"))
        QCOMPARE(::link(QFile::encodeName(outside).constData(), QFile::encodeName(target).constData()), 0);
    if (entry == QLatin1String("file of the user"))
        QVERIFY(writeFile(target, "kept as it is"));
    if (entry == QLatin1String("named pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    if (entry == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(target));
    // Both paths are captured after the setup and before the join, so any change by the join shows
    // when they are compared.
    const FileState outsideBefore = stateOf(outside);
    const FileState targetBefore = stateOf(target);

    const QByteArray data = patternBytes(2500, 5);
    const QStringList volumes = writeSetNamedSet(xtrem, data);
    const std::unique_ptr<AbstractSplit> joiner = makeJoiner(xtrem, volumes.first());
    QCOMPARE(joiner->unsplit(m_target), 0);
    // Whatever stands under "set", the join writes "set (1)" and leaves the entry alone.
    QCOMPARE(joiner->getWrittenName(), QStringLiteral("set (1)"));
    QVERIFY(stateOf(outside) == outsideBefore);
    QVERIFY(stateOf(target) == targetBefore);
    // The outside folder holds only victim.bin, so the dangling link's target new.bin was never
    // created through the link.
    QCOMPARE(entries(path(QStringLiteral("outside"))), QStringList{"victim.bin"});
    QCOMPARE(readFile(m_target + QStringLiteral("/set (1)")), data);
}

void tst_SplitJoiners::stoppedJoinRemovesOnlyItsOwnFile_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("stopped") << true;
    QTest::newRow("joined to its end") << false;
}

// While the join runs, nothing stands under the joined name (the join writes aside), and a file
// of the user's takes that name: the stop removes only what the join wrote, and a join that ends
// takes a name of its own beside the user's file.
void tst_SplitJoiners::stoppedJoinRemovesOnlyItsOwnFile()
{
    QFETCH(bool, stopped);
    const QByteArray data = patternBytes(4000, 6);
    const QStringList volumes = writePlainSet(m_source, QStringLiteral("set"), data, 1000);
    GenericSplit joiner(volumes.first());
    std::atomic<bool> stop{false};
    joiner.setStopFlag(&stop);
    const QString target = m_target + QStringLiteral("/set");
    // Runs when progress for volume 3 arrives. At that point nothing stands under the joined name
    // yet; the user's file is then written there, and the stop flag is set only in the stopped
    // row.
    connect(&joiner, &AbstractSplit::signalProgress, this, [&](quint32 position, quint32) {
        if (position != 3)
            return;
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(writeFile(target, "now the user's"));
        stop = stopped;
    });
    // A stopped join fails with 1; a join that ends returns 0.
    QCOMPARE(joiner.unsplit(m_target), stopped ? 1 : 0);
    QCOMPARE(joiner.wasStopped(), stopped);
    // In both rows the user's file keeps its own bytes.
    QCOMPARE(readFile(target), QByteArray("now the user's"));
    if (stopped) {
        // The stop removed only the join's own file, so the user's "set" is all that remains.
        QCOMPARE(entries(m_target), QStringList{"set"});
        return;
    }
    // A join that ends finds the name taken and uses "set (1)".
    QCOMPARE(joiner.getWrittenName(), QStringLiteral("set (1)"));
    QCOMPARE(entries(m_target), (QStringList{"set", "set (1)"}));
    QCOMPARE(readFile(m_target + QStringLiteral("/set (1)")), data);
}

void tst_SplitJoiners::sameJoinerJoinsNextSet()
{
    XtremHeader first;
    first.nameField = "first.bin";
    XtremHeader second;
    second.nameField = "second.bin";
    const QByteArray dataA = patternBytes(2100, 21);
    const QByteArray dataB = patternBytes(1200, 22);
    // 2100 bytes give three volumes for a.*; 1200 bytes give two for b.*.
    const QStringList setA = writeXtremSet(m_source, QStringLiteral("a"), dataA, 1000, first);
    const QStringList setB = writeXtremSet(m_source, QStringLiteral("b"), dataB, 1000, second);
    // Three folder levels that do not exist; the first unsplit must create them all.
    const QString deepTarget = path(QStringLiteral("new/deep/target"));

    XtremSplit joiner(setA.first());
    QCOMPARE(joiner.unsplit(deepTarget), 0);
    // The second join goes into a target that now exists and already holds first.bin.
    joiner.setSourceFile(setB.first());
    QCOMPARE(joiner.unsplit(deepTarget), 0);
    // Only set B's volumes are listed, so the list is replaced for each join, not appended to.
    QCOMPARE(joiner.getVolumesRead(), setB);
    QCOMPARE(fileSha256(deepTarget + QStringLiteral("/first.bin")), sha256(dataA));
    QCOMPARE(fileSha256(deepTarget + QStringLiteral("/second.bin")), sha256(dataB));
}

// Runs the suite with a QCoreApplication and no GUI; the moc output is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_SplitJoiners)
#include "tst_SplitJoiners.moc"
