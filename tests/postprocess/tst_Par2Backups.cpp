// Telling par2's backups from the files a repair restored: the names a PAR2 file lists (read from
// files the real par2 makes, and from damaged ones), the choice of backups, and the names given
// back after a repair that failed.
#include "postprocess/Par2Backups.h"

#include "platform/writeaside/WriteAside.h"
#include "postprocess/JobFileLedger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Par2Backups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesOfARealSet();
    void namesOfDamagedFiles_data();
    void namesOfDamagedFiles();
    void backups_data();
    void backups();
    void leftoversOfRunsCutOff_data();
    void leftoversOfRunsCutOff();
    void copiesTheLedgerKnows_data();
    void copiesTheLedgerKnows();
    void filesOfARealSet();
    void namesGivenBackAfterAFailedRepair_data();
    void namesGivenBackAfterAFailedRepair();
    void earlierVersionsNoteIsTakenOver();

private:
    QByteArray content(const QString &name, const QString &kind) const;
    void writeFolder(const QString &folder, const QStringList &files) const;
    QStringList folderAsWritten(const QString &folder) const;

    QTemporaryDir work;
    QString index;
    QTemporaryDir repairWork;
    QList<Par2Backups::SetFile> repairSet;
    QHash<QString, QByteArray> wholeFiles;
};

void tst_Par2Backups::initTestCase()
{
    QVERIFY(work.isValid());
    const QStringList names{"a.bin", "b c.rar", QString::fromUtf8("\xC3\xA9t\xC3\xA9.txt"), "d.bin.1"};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(writeBytes(work.filePath(names.at(i)), QByteArray(5000 + i * 1000, char('a' + i))));
    QProcess create;
    create.setWorkingDirectory(work.path());
    create.start(QStringLiteral("par2"), QStringList{"create", "-q", "-s1000", "-c5", "set.par2"} + names);
    QVERIFY(create.waitForFinished(60000));
    QCOMPARE(create.exitCode(), 0);
    index = work.filePath(QStringLiteral("set.par2"));

    // The set of the repairs below: three files, whole.
    QVERIFY(repairWork.isValid());
    QStringList repairNames{"a.bin", "b.bin", "c.bin"};
    for (int i = 0; i < repairNames.size(); ++i) {
        QByteArray data(6000, '\0');
        for (int j = 0; j < data.size(); ++j)
            data[j] = char((j * (i + 3)) % 251);
        wholeFiles.insert(repairNames.at(i), data);
        QVERIFY(writeBytes(repairWork.filePath(repairNames.at(i)), data));
    }
    QProcess createRepairSet;
    createRepairSet.setWorkingDirectory(repairWork.path());
    createRepairSet.start(QStringLiteral("par2"), QStringList{"create", "-q", "-s1000", "-c3", "repair.par2"} + repairNames);
    QVERIFY(createRepairSet.waitForFinished(60000));
    QCOMPARE(createRepairSet.exitCode(), 0);
    repairSet = Par2Backups::filesInSet(repairWork.filePath(QStringLiteral("repair.par2")));
    QCOMPARE(repairSet.size(), 3);
}

void tst_Par2Backups::namesOfARealSet()
{
    QStringList names = Par2Backups::namesInSet(index);
    names.sort();
    QCOMPARE(names, (QStringList{"a.bin", "b c.rar", "d.bin.1", QString::fromUtf8("\xC3\xA9t\xC3\xA9.txt")}));
    // A recovery volume lists them as well.
    const QStringList volumes = QDir(work.path()).entryList({"set.vol*.par2"}, QDir::Files, QDir::Name);
    QVERIFY(!volumes.isEmpty());
    QCOMPARE(Par2Backups::namesInSet(work.filePath(volumes.first())).size(), 4);
}

void tst_Par2Backups::namesOfDamagedFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("not a PAR2 file") << "text";
    QTest::newRow("cut in its first packet") << "cut";
    QTest::newRow("packet length past the end") << "length";
    QTest::newRow("packet length zero") << "zero";
}

// Whatever the file holds, reading it ends with what it could read, never hangs or crashes.
void tst_Par2Backups::namesOfDamagedFiles()
{
    QFETCH(QString, damage);
    const QByteArray real = readBytes(index);
    QByteArray bytes;
    if (damage == "empty")
        bytes = "";
    else if (damage == "text")
        bytes = "PAR2 is not what this is\n";
    else if (damage == "cut")
        bytes = real.left(100);
    else if (damage == "length" || damage == "zero") {
        bytes = real;
        const char huge[8] = {0, 0, 0, 0, 0, 0, 0, 0x7f};
        const char zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        bytes.replace(8, 8, QByteArray(damage == "length" ? huge : zero, 8));
    }
    const QString path = work.filePath(QStringLiteral("damaged.par2"));
    QFile::remove(path);
    if (damage != "missing")
        QVERIFY(writeBytes(path, bytes));
    QCOMPARE(Par2Backups::namesInSet(path), QStringList());
}

void tst_Par2Backups::backups_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("inSet");
    QTest::addColumn<QStringList>("expected");
    const QStringList set{"a.bin", "b.bin", "c.bin"};
    QTest::newRow("a repaired file's backup") << QStringList{"a.bin", "b.bin", "set.par2"}
                                              << QStringList{"a.bin", "a.bin.1", "b.bin", "set.par2"} << set
                                              << QStringList{"a.bin.1"};
    QTest::newRow("a restored file stays") << QStringList{"a.bin", "set.par2"}
                                           << QStringList{"a.bin", "b.bin", "c.bin", "set.par2"} << set << QStringList();
    QTest::newRow("a second backup") << QStringList{"a.bin", "a.bin.1"} << QStringList{"a.bin", "a.bin.1", "a.bin.2"}
                                     << set << QStringList{"a.bin.2"};
    QTest::newRow("a numbered file the set lists") << QStringList{"d.bin"} << QStringList{"d.bin", "d.bin.1"}
                                                   << QStringList{"d.bin", "d.bin.1"} << QStringList();
    QTest::newRow("no file of that name before") << QStringList{"x"} << QStringList{"x", "y.1"} << set << QStringList();
    QTest::newRow("its file gone") << QStringList{"a.bin"} << QStringList{"a.bin.1"} << set << QStringList();
    QTest::newRow("not numbered") << QStringList{"a.bin"} << QStringList{"a.bin", "a.bin.bak", "a.bin.1x"} << set
                                  << QStringList();
    QTest::newRow("there before the run") << QStringList{"a.bin", "a.bin.1"} << QStringList{"a.bin", "a.bin.1"} << set
                                          << QStringList();
    QTest::newRow("set unreadable") << QStringList{"a.bin"} << QStringList{"a.bin", "a.bin.1", "b.bin"} << QStringList()
                                    << QStringList{"a.bin.1"};
}

void tst_Par2Backups::backups()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, inSet);
    QFETCH(QStringList, expected);
    QCOMPARE(Par2Backups::backups(before, after, inSet), expected);
}

void tst_Par2Backups::leftoversOfRunsCutOff_data()
{
    QTest::addColumn<bool>("noted");          // the folder was noted before par2 first ran
    QTest::addColumn<QStringList>("posted");  // in the folder when it was noted
    QTest::addColumn<QStringList>("since");   // appeared since (runs cut off, volumes fetched)
    QTest::addColumn<QStringList>("gone");    // removed since
    QTest::addColumn<QStringList>("inSet");
    QTest::addColumn<QStringList>("expected");
    const QStringList set{"a.bin", "b.bin", "d.bin.1"};
    QTest::newRow("the backup of a run cut off") << true << QStringList{"a.bin", "set.par2"} << QStringList{"a.bin.1"}
                                                 << QStringList() << set << QStringList{"a.bin.1"};
    QTest::newRow("backups of two runs cut off") << true << QStringList{"a.bin"} << QStringList{"a.bin.1", "a.bin.2"}
                                                 << QStringList() << set << QStringList{"a.bin.1", "a.bin.2"};
    QTest::newRow("posted .1 files stay, beside a backup")
        << true << QStringList{"a.bin", "tool", "tool.1", "a.bin.7"} << QStringList{"a.bin.1"} << QStringList() << set
        << QStringList{"a.bin.1"};
    QTest::newRow("a numbered file the set lists stays") << true << QStringList{"d.bin"} << QStringList{"d.bin.1"}
                                                         << QStringList() << set << QStringList();
    QTest::newRow("recovery volumes fetched since") << true << QStringList{"a.bin", "set.par2"}
                                                    << QStringList{"set.vol00+01.par2", "set.vol01+02.par2"}
                                                    << QStringList() << set << QStringList();
    QTest::newRow("its file gone") << true << QStringList{"a.bin"} << QStringList{"a.bin.1"} << QStringList{"a.bin"}
                                   << set << QStringList();
    QTest::newRow("no note: nothing is taken for a backup")
        << false << QStringList{"a.bin"} << QStringList{"a.bin.1"} << QStringList() << set << QStringList();
}

// A run of par2 cut off (the program killed) leaves its backups, which the next run finds among
// the files it is given. The note made before the first run tells them from posted files; a later
// note never replaces it.
void tst_Par2Backups::leftoversOfRunsCutOff()
{
    QFETCH(bool, noted);
    QFETCH(QStringList, posted);
    QFETCH(QStringList, since);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, inSet);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &name : posted)
        QVERIFY(writeBytes(folder.filePath(name), name.toUtf8()));
    if (noted)
        QVERIFY(Par2Backups::noteOriginals(folder.path()));
    for (const QString &name : since)
        QVERIFY(writeBytes(folder.filePath(name), "par2's " + name.toUtf8()));
    for (const QString &name : gone)
        QVERIFY(QFile::remove(folder.filePath(name)));
    if (noted) // the next run notes again: the first note stays
        QVERIFY(Par2Backups::noteOriginals(folder.path()));
    QCOMPARE(Par2Backups::leftovers(folder.path(), inSet), expected);

    Par2Backups::forgetOriginals(folder.path());
    QVERIFY(!QFileInfo::exists(Par2Backups::notePath(folder.path())));
    QCOMPARE(Par2Backups::leftovers(folder.path(), inSet), QStringList());
}

// Each file of the set with its length and the MD5 of its content, as par2 made them.
void tst_Par2Backups::copiesTheLedgerKnows_data()
{
    // Each file of the folder: "<name there>" for one the job never noted, "<name there>:<name it
    // was noted under>" for one of the job's, and "<...>>:<name the job gives it>" where that differs.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a copy par2 set aside") << QStringList{"a.bin:a.bin", "a.bin.1:a.bin", "b.bin:b.bin"}
                                           << QStringList{"a.bin.1"};
    QTest::newRow("copies of two runs") << QStringList{"a.bin:a.bin", "a.bin.1:a.bin", "a.bin.2:a.bin"}
                                        << QStringList{"a.bin.1", "a.bin.2"};
    QTest::newRow("the copy of a file noted under another name")
        << QStringList{"a (1).bin:a (1).bin>a.bin", "a.bin.1:a (1).bin>a.bin", "a.bin"} << QStringList{"a.bin.1"};
    QTest::newRow("a file of the user's named like a copy") << QStringList{"a.bin:a.bin", "a.bin.1"} << QStringList();
    QTest::newRow("a posted file the set lists") << QStringList{"d.bin.1:d.bin.1", "d.bin"} << QStringList();
    QTest::newRow("a posted numbered file noted under its own name")
        << QStringList{"tool:tool", "tool.1:tool.1"} << QStringList();
    QTest::newRow("a copy of a file the set does not list") << QStringList{"x.bin.1:x.bin"} << QStringList();
}

// Which copies par2 kept of the job's files, known by the job's ledger alone: after any stop, in the
// job's folder or in a view of it, whatever note of the folder there was.
void tst_Par2Backups::copiesTheLedgerKnows()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    JobFileLedger ledger(folder.path(), folder.path());
    int n = 0;
    for (const QString &file : files) {
        const QString name = file.section(QLatin1Char(':'), 0, 0);
        const QString noted = file.section(QLatin1Char(':'), 1).section(QLatin1Char('>'), 0, 0);
        const QString given = file.contains(QLatin1Char('>')) ? file.section(QLatin1Char('>'), 1) : noted;
        // Bytes of their own, so that no two files are one to the ledger.
        QVERIFY(writeBytes(folder.filePath(name), QByteArray::number(++n) + ' ' + name.toUtf8()));
        if (!noted.isEmpty())
            QVERIFY(ledger.note(folder.filePath(name), noted, given, QStringLiteral("a posted file")));
    }
    const QStringList set{"a.bin", "b.bin", "d.bin.1", "tool"};
    QStringList found = Par2Backups::setAsideOfJobFiles(folder.path(), set, ledger);
    found.sort();
    QCOMPARE(found, expected);
}

void tst_Par2Backups::filesOfARealSet()
{
    for (const Par2Backups::SetFile &file : qAsConst(repairSet)) {
        const QByteArray data = wholeFiles.value(file.name);
        QVERIFY2(!data.isEmpty(), qPrintable(file.name));
        QCOMPARE(file.length, qint64(data.size()));
        QCOMPARE(file.md5, QCryptographicHash::hash(data, QCryptographicHash::Md5));
        QVERIFY(Par2Backups::isWhole(repairWork.filePath(file.name), file));
    }
    const Par2Backups::SetFile a = repairSet.first();
    QVERIFY(writeBytes(work.filePath(QStringLiteral("short.bin")), wholeFiles.value(a.name).left(5999)));
    QVERIFY(!Par2Backups::isWhole(work.filePath(QStringLiteral("short.bin")), a));
    QByteArray changed = wholeFiles.value(a.name);
    changed[3000] = char(changed.at(3000) + 1);
    QVERIFY(writeBytes(work.filePath(QStringLiteral("changed.bin")), changed));
    QVERIFY(!Par2Backups::isWhole(work.filePath(QStringLiteral("changed.bin")), a));
    QVERIFY(!Par2Backups::isWhole(work.filePath(QStringLiteral("absent.bin")), a));
}

// What a file holds, by kind: "whole" the set's file, "posted" the set's file as it was posted
// (damaged), "partial" a copy par2 did not finish, "user" a file of the user's own. A numbered
// name holds the content of the file it is numbered after.
QByteArray tst_Par2Backups::content(const QString &name, const QString &kind) const
{
    QString file = name;
    file.remove(QRegularExpression(QStringLiteral("(\\.\\d+)+$")));
    const QByteArray whole = wholeFiles.value(file);
    if (kind == "whole")
        return whole;
    if (kind == "posted")
        return QByteArray(whole).replace(100, 6, "DAMAGE");
    if (kind == "partial")
        return whole.left(2000) + QByteArray(whole.size() - 2000, '\0');
    return "the user's own " + name.toUtf8();
}

// Writes "name=kind" entries into an empty folder.
void tst_Par2Backups::writeFolder(const QString &folder, const QStringList &files) const
{
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QVERIFY(QFile::remove(folder + QLatin1Char('/') + name));
    for (const QString &file : files) {
        const QStringList parts = file.split(QLatin1Char('='));
        QVERIFY(writeBytes(folder + QLatin1Char('/') + parts.at(0), content(parts.at(0), parts.at(1))));
    }
}

// The folder's files as "name=kind" entries ("name=?" for a content of no known kind).
QStringList tst_Par2Backups::folderAsWritten(const QString &folder) const
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QByteArray data = readBytes(folder + QLatin1Char('/') + name);
        QString kind = QStringLiteral("?");
        for (const char *candidate : {"whole", "posted", "partial", "user"}) {
            if (data == content(name, QLatin1String(candidate)))
                kind = QLatin1String(candidate);
        }
        files << name + QLatin1Char('=') + kind;
    }
    return files;
}

void tst_Par2Backups::namesGivenBackAfterAFailedRepair_data()
{
    QTest::addColumn<bool>("setKnown");
    QTest::addColumn<QStringList>("noted");    // names the note holds (none: no note)
    QTest::addColumn<QStringList>("before");   // the folder when the run began
    QTest::addColumn<QStringList>("after");    // the folder as par2 left it
    QTest::addColumn<QStringList>("expected"); // the folder once the names are given back
    QTest::addColumn<QStringList>("given");
    QTest::newRow("par2 renamed one file")
        << true << QStringList() << QStringList{"a.bin=posted", "b.bin=whole"}
        << QStringList{"a.bin.1=posted", "b.bin=whole"} << QStringList{"a.bin=posted", "b.bin=whole"}
        << QStringList{"a.bin"};
    QTest::newRow("par2 renamed two files")
        << true << QStringList() << QStringList{"a.bin=posted", "b.bin=posted", "c.bin=whole"}
        << QStringList{"a.bin.1=posted", "b.bin.1=posted", "c.bin=whole"}
        << QStringList{"a.bin=posted", "b.bin=posted", "c.bin=whole"} << QStringList{"a.bin", "b.bin"};
    QTest::newRow("par2 finished one before the disk filled")
        << true << QStringList() << QStringList{"a.bin=posted", "b.bin=posted"}
        << QStringList{"a.bin=whole", "a.bin.1=posted", "b.bin.1=posted"}
        << QStringList{"a.bin=whole", "b.bin=posted"} << QStringList{"b.bin"};
    QTest::newRow("par2 left one unfinished")
        << true << QStringList() << QStringList{"a.bin=posted"} << QStringList{"a.bin=partial", "a.bin.1=posted"}
        << QStringList{"a.bin=posted"} << QStringList{"a.bin"};
    QTest::newRow("a posted file named x.1 is no backup")
        << true << QStringList() << QStringList{"a.bin=posted", "a.bin.1=user", "c.bin.1=user"}
        << QStringList{"a.bin.1=user", "a.bin.2=posted", "c.bin.1=user"}
        << QStringList{"a.bin=posted", "a.bin.1=user", "c.bin.1=user"} << QStringList{"a.bin"};
    QTest::newRow("a posted x.1 beside a file par2 did not touch")
        << true << QStringList() << QStringList{"b.bin=whole", "b.bin.1=user"}
        << QStringList{"b.bin=whole", "b.bin.1=user"} << QStringList{"b.bin=whole", "b.bin.1=user"} << QStringList();
    QTest::newRow("a posted x.1 that the note names")
        << true << QStringList{"a.bin", "a.bin.1"} << QStringList{"a.bin=posted", "a.bin.1=user"}
        << QStringList{"a.bin.1=user", "a.bin.2=posted"} << QStringList{"a.bin=posted", "a.bin.1=user"}
        << QStringList{"a.bin"};
    QTest::newRow("the backup of a run cut off before")
        << true << QStringList{"a.bin"} << QStringList{"a.bin=partial", "a.bin.1=posted"}
        << QStringList{"a.bin.1=posted", "a.bin.2=partial"} << QStringList{"a.bin=posted"} << QStringList{"a.bin"};
    QTest::newRow("set unreadable: a renamed file")
        << false << QStringList() << QStringList{"a.bin=posted"} << QStringList{"a.bin.1=posted"}
        << QStringList{"a.bin=posted"} << QStringList{"a.bin"};
    QTest::newRow("set unreadable: a file par2 wrote stays")
        << false << QStringList() << QStringList{"a.bin=posted"} << QStringList{"a.bin=partial", "a.bin.1=posted"}
        << QStringList{"a.bin=partial", "a.bin.1=posted"} << QStringList();
}

// After a repair that did not end well, every file of the set has its own name again: the backup
// par2 made of it is the file as it was posted. A file par2 finished keeps its name; posted files
// that look like backups are never taken for one: what par2 did in this run (and, by the note,
// in runs cut off before) decides.
void tst_Par2Backups::namesGivenBackAfterAFailedRepair()
{
    QFETCH(bool, setKnown);
    QFETCH(QStringList, noted);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, given);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!noted.isEmpty()) {
        QStringList notedFiles;
        for (const QString &name : noted)
            notedFiles << name + QStringLiteral("=user");
        writeFolder(folder.path(), notedFiles);
        QVERIFY(Par2Backups::noteOriginals(folder.path()));
    }
    writeFolder(folder.path(), before);
    const QStringList namesBefore = Par2Backups::namesIn(folder.path());
    writeFolder(folder.path(), after);

    const QList<Par2Backups::SetFile> set = setKnown ? repairSet : QList<Par2Backups::SetFile>();
    QCOMPARE(Par2Backups::giveNamesBack(folder.path(), namesBefore, set), given);
    QCOMPARE(folderAsWritten(folder.path()), expected);
}

// An earlier version kept its note in a hidden folder of another name: the first start of this
// version takes it over, so that a backup par2 left when that version was stopped is still told
// from a posted file. A note of this version's own is never replaced by it.
void tst_Par2Backups::earlierVersionsNoteIsTakenOver()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(writeBytes(folder.filePath(QStringLiteral("a.bin")), "repaired"));
    QVERIFY(writeBytes(folder.filePath(QStringLiteral("a.bin.1")), "par2's backup"));
    const QString earlier =
        folder.filePath(WriteAside::path(WriteAside::earlierPartialFolderName(WriteAside::path(folder.path()))));
    QVERIFY(QDir().mkpath(earlier));
    QVERIFY(writeBytes(earlier + QStringLiteral("/par2-originals"), "a.bin\n"));
    QCOMPARE(Par2Backups::leftovers(folder.path(), {}), QStringList());

    QVERIFY(Par2Backups::adoptEarlierNote(folder.path(), earlier));
    QVERIFY(!QFileInfo::exists(earlier + QStringLiteral("/par2-originals")));
    QCOMPARE(Par2Backups::leftovers(folder.path(), {}), QStringList{"a.bin.1"});

    QVERIFY(writeBytes(earlier + QStringLiteral("/par2-originals"), "a.bin\na.bin.1\n"));
    QVERIFY(!Par2Backups::adoptEarlierNote(folder.path(), earlier));
    QCOMPARE(Par2Backups::leftovers(folder.path(), {}), QStringList{"a.bin.1"});
}

QTEST_GUILESS_MAIN(tst_Par2Backups)
#include "tst_Par2Backups.moc"
