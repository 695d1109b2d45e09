// The ledger knows the files a job wrote by what they are: the very file, under any name it is
// given later, and nothing else at a name it noted: not a file put there since, not a copy of its
// file. On a file system whose inode numbers are its own (exFAT), the size and time tell.
#include "postprocess/JobFileLedger.h"

#include "TestFiles.h"
#include "../support/ExfatFileSystem.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestFiles;

class tst_JobFileLedger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void theVeryFileUnderAnyName_data();
    void theVeryFileUnderAnyName();
    void namesOfEveryKind();
    void lineCutShortByAStopIsNoNote();
    void ownerAndGapsOfTheLastNote();
    void earlierVersionFilesAreAdopted();
    void onExfat();

private:
    std::unique_ptr<QTemporaryDir> work;
    QString folder;
};

void tst_JobFileLedger::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    folder = work->filePath(QStringLiteral("Download/set"));
    QVERIFY(QDir().mkpath(folder));
}

void tst_JobFileLedger::theVeryFileUnderAnyName_data()
{
    QTest::addColumn<QString>("afterwards"); // what happens to the noted file
    QTest::addColumn<bool>("own");           // whether the file at its name is the job's then
    QTest::newRow("left as it is") << QStringLiteral("nothing") << true;
    QTest::newRow("renamed (par2's backup)") << QStringLiteral("renamed") << true;
    QTest::newRow("removed, the user's put at its name") << QStringLiteral("replaced") << false;
    QTest::newRow("copied, the copy put at its name") << QStringLiteral("copied") << false;
    QTest::newRow("written into since") << QStringLiteral("changed") << false;
}

void tst_JobFileLedger::theVeryFileUnderAnyName()
{
    QFETCH(QString, afterwards);
    QFETCH(bool, own);
    const QString aside = folder + QStringLiteral("/partial");
    const QByteArray bytes = patternBytes(5000, 3);
    QVERIFY(writeFile(aside, bytes));
    JobFileLedger ledger(folder, folder);
    QVERIFY(!ledger.exists());
    QVERIFY(ledger.note(aside, QStringLiteral("a.bin"), QStringLiteral("a.bin"), QStringLiteral("owner"), 0));
    QVERIFY(ledger.exists());
    const QString path = folder + QStringLiteral("/a.bin");
    QVERIFY(QFile::rename(aside, path));
    QString checked = path;
    if (afterwards == QLatin1String("renamed")) {
        checked = path + QStringLiteral(".1");
        QVERIFY(QFile::rename(path, checked));
    } else if (afterwards == QLatin1String("replaced")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(writeFile(path, bytes));
    } else if (afterwards == QLatin1String("copied")) {
        // cp -a: the same bytes and times, another file.
        const QString copy = work->filePath(QStringLiteral("copy"));
        QVERIFY(QFile::copy(path, copy));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0) == 0);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(copy, path));
    } else if (afterwards == QLatin1String("changed")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("more") == 4);
    }
    QCOMPARE(ledger.isOwn(checked), own);
    QCOMPARE(ledger.isOwn(checked, QStringLiteral("owner")), own);
    QVERIFY(!ledger.isOwn(checked, QStringLiteral("another posted file")));
    // Another job's ledger in the same folder knows none of it.
    QVERIFY(!JobFileLedger(folder, folder + QStringLiteral("/other")).isOwn(checked));
    JobFileLedger::removeFrom(folder, folder);
    QVERIFY(!ledger.exists());
    QVERIFY(!ledger.isOwn(checked));
}

// Names with the characters the ledger's lines are made of.
void tst_JobFileLedger::namesOfEveryKind()
{
    JobFileLedger ledger(folder, folder);
    const QStringList names{QStringLiteral("tab\there.bin"), QStringLiteral("line\nbreak.bin"),
                            QStringLiteral("per%25cent.bin"), QStringLiteral("ümlaut ünd space.bin")};
    for (const QString &name : names) {
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, name.toUtf8()));
        QVERIFY(ledger.noteInPlace(name, name + QStringLiteral(" given"), QStringLiteral("o\tw\nner")));
    }
    for (const QString &name : names) {
        JobFileLedger::Entry entry;
        QVERIFY2(JobFileLedger(folder, folder).find(folder + QLatin1Char('/') + name, entry), qPrintable(name));
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.given, name + QStringLiteral(" given"));
        QCOMPARE(entry.owner, QStringLiteral("o\tw\nner"));
    }
}

// A stop while a note was being written leaves a line without its end: it is no note, and the
// notes after it are read.
void tst_JobFileLedger::lineCutShortByAStopIsNoNote()
{
    JobFileLedger ledger(folder, folder);
    QVERIFY(writeFile(folder + QStringLiteral("/a.bin"), "a"));
    QVERIFY(writeFile(folder + QStringLiteral("/b.bin"), "bb"));
    QVERIFY(ledger.noteInPlace(QStringLiteral("a.bin"), QStringLiteral("a.bin")));
    QDir aside(folder);
    const QStringList hidden = aside.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(hidden.size(), 1);
    const QString file = folder + QLatin1Char('/') + hidden.first() + QStringLiteral("/ledger");
    QFile ledgerFile(file);
    QVERIFY(ledgerFile.open(QIODevice::Append));
    QVERIFY(ledgerFile.write("tq1\tb.bin\tb.bin\t\t0\t12") > 0);
    ledgerFile.close();
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/b.bin")));
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/a.bin")));
}

// The last note of a name tells it: a new decode noted at a name takes the place of the earlier.
void tst_JobFileLedger::ownerAndGapsOfTheLastNote()
{
    JobFileLedger ledger(folder, folder);
    const QString path = folder + QStringLiteral("/a.bin");
    QVERIFY(writeFile(folder + QStringLiteral("/first"), "gapped"));
    QVERIFY(ledger.note(folder + QStringLiteral("/first"), QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                        QStringLiteral("A"), 2));
    QVERIFY(QFile::rename(folder + QStringLiteral("/first"), path));
    JobFileLedger::Entry entry;
    QVERIFY(ledger.find(path, entry));
    QCOMPARE(entry.gaps, 2);
    QVERIFY(writeFile(folder + QStringLiteral("/second"), "whole!"));
    QVERIFY(ledger.note(folder + QStringLiteral("/second"), QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                        QStringLiteral("A"), 0));
    QVERIFY(::rename(QFile::encodeName(folder + QStringLiteral("/second")).constData(), QFile::encodeName(path).constData()) == 0);
    QVERIFY(ledger.find(path, entry));
    QCOMPARE(entry.gaps, 0);
}

// A job an earlier version began knew its files by name: they are noted as they are, once.
void tst_JobFileLedger::earlierVersionFilesAreAdopted()
{
    QVERIFY(writeFile(folder + QStringLiteral("/a.bin"), "a"));
    QVERIFY(writeFile(folder + QStringLiteral("/a (2).bin"), "a2"));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    JobFileLedger ledger(folder, folder);
    ledger.adoptEarlierVersionFiles({{QStringLiteral("a.bin"), QStringLiteral("a.bin")},
                                     {QStringLiteral("a (2).bin"), QStringLiteral("b.bin")}});
    QVERIFY(ledger.isOwn(folder + QStringLiteral("/a.bin")));
    JobFileLedger::Entry entry;
    QVERIFY(ledger.find(folder + QStringLiteral("/a (2).bin"), entry));
    QCOMPARE(entry.given, QStringLiteral("b.bin"));
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/mine.txt")));
    // Once there, the ledger is not written again from names.
    ledger.adoptEarlierVersionFiles({{QStringLiteral("mine.txt"), QStringLiteral("mine.txt")}});
    QVERIFY(!ledger.isOwn(folder + QStringLiteral("/mine.txt")));
}

void tst_JobFileLedger::onExfat()
{
    ExfatFileSystem disk(work->filePath(QStringLiteral("exfat.img")), work->filePath(QStringLiteral("disk")));
    if (!disk.isValid())
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    const QString onDisk = work->filePath(QStringLiteral("disk/set"));
    QVERIFY(QDir().mkpath(onDisk));
    QVERIFY(!JobFileLedger::keepsInodes(onDisk));
    QVERIFY(JobFileLedger::keepsInodes(folder));
    JobFileLedger ledger(onDisk, onDisk);
    QVERIFY(writeFile(onDisk + QStringLiteral("/partial"), patternBytes(3000, 1)));
    QVERIFY(ledger.note(onDisk + QStringLiteral("/partial"), QStringLiteral("a.bin"), QStringLiteral("a.bin"),
                        QStringLiteral("A")));
    QVERIFY(QFile::rename(onDisk + QStringLiteral("/partial"), onDisk + QStringLiteral("/a.bin")));
    QVERIFY(ledger.isOwn(onDisk + QStringLiteral("/a.bin"), QStringLiteral("A")));
    // A file of the user's at a name the job has not written yet.
    QVERIFY(writeFile(onDisk + QStringLiteral("/b.bin"), patternBytes(3000, 2)));
    QVERIFY(!ledger.isOwn(onDisk + QStringLiteral("/b.bin")));
}

QTEST_GUILESS_MAIN(tst_JobFileLedger)
#include "tst_JobFileLedger.moc"
