// The one way files are written aside (WriteAside): the job's hidden folder is found again under
// its name, whichever way the job's key is written; nothing that a post, an archive or anyone
// else put at its names is ever taken for it, written into or removed; it moves off the names the
// job is about to place; and its removal takes exactly what the job left.
#include "platform/writeaside/WriteAside.h"

#include "PermissionsHeeded.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_WriteAside : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void theJobsFolderIsFoundAgain();
    void namesTakenByOthers_data();
    void namesTakenByOthers();
    void keptOffTheNamesTheJobPlaces();
    void partialFilesNeverMeetTheMark();
    void leftovers();
    void removalTakesOnlyWhatTheJobLeft();
    void emptyFolderGoes();
    void folderBegunAndNeverMarkedGoes_data();
    void folderBegunAndNeverMarkedGoes();
    void jobsMakingTheirFolderAtOnce();
    void publish_data();
    void publish();
    void renameNeverReplaces_data();
    void renameNeverReplaces();
    void sameContent_data();
    void sameContent();
    void readFullyReadsPiecesToTheEnd();
    void namesStayTheSame();
    void earlierVersionsNames();
    void earlierVersionsFolders_data();
    void earlierVersionsFolders();
    void keyFile_data();
    void keyFile();
    void foldersMarkedTheComputersWay();
    void keyThatCannotBeRead();

private:
    QString folder() const { return work->filePath(QStringLiteral("folder")); }
    QString key() const { return work->filePath(QStringLiteral("download")); }
    QString firstName() const { return WriteAside::path(WriteAside::folderName(WriteAside::path(key()))); }

    std::unique_ptr<QTemporaryDir> work;
};

void tst_WriteAside::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    QVERIFY(QDir().mkpath(folder()));
    // Marks made with the computer's identity, until a test names a key file.
    QVERIFY(!WriteAside::useKeyFile(QString()));
}

void tst_WriteAside::theJobsFolderIsFoundAgain()
{
    const QString made = WriteAside::make(folder(), key());
    QCOMPARE(made, folder() + QLatin1Char('/') + firstName());
    QVERIFY(firstName().startsWith(QLatin1String(".tq-aside-")));
    QVERIFY(QFileInfo(made).isDir());
    // The same key however it is written, from another current folder too.
    QCOMPARE(WriteAside::make(folder(), key() + QStringLiteral("/./../download/")), made);
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work->path()));
    QCOMPARE(WriteAside::make(folder(), QStringLiteral("download")), made);
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(WriteAside::find(folder(), key()), made);
    // Another job: another folder.
    const QString other = WriteAside::make(folder(), work->filePath(QStringLiteral("other")));
    QVERIFY(!other.isEmpty() && other != made);
    QCOMPARE(namesIn(folder()).size(), 2);
}

void tst_WriteAside::namesTakenByOthers_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a posted file") << QStringLiteral("file");
    QTest::newRow("an archived folder with a file") << QStringLiteral("folder");
    QTest::newRow("an archived folder with a file named like the mark") << QStringLiteral("folder with mark");
    QTest::newRow("a folder with another job's mark") << QStringLiteral("other job's folder");
    QTest::newRow("a link to the job's own folder elsewhere") << QStringLiteral("link");
    QTest::newRow("an empty folder") << QStringLiteral("empty folder");
}

// What stands at the job's first name is not the job's: the job takes the next name, never
// writes there and never removes it, nor anything in it.
void tst_WriteAside::namesTakenByOthers()
{
    QFETCH(QString, what);
    const QString taken = folder() + QLatin1Char('/') + firstName();
    const QByteArray bytes = "the user's";
    if (what == QLatin1String("file")) {
        QVERIFY(writeFile(taken, bytes));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(writeFile(taken + QStringLiteral("/a.bin"), bytes));
    } else if (what == QLatin1String("folder with mark")) {
        QVERIFY(writeFile(taken + QStringLiteral("/mark-0123456789abcdef0123456789abcdef"), QByteArray()));
    } else if (what == QLatin1String("other job's folder")) {
        // Made by another job in another folder, then moved here under this job's name.
        const QString elsewhere = work->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString others = WriteAside::make(elsewhere, work->filePath(QStringLiteral("another key")));
        QVERIFY(writeFile(others + QStringLiteral("/a.bin"), bytes));
        QVERIFY(QDir().rename(others, taken));
    } else if (what == QLatin1String("link")) {
        const QString elsewhere = work->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString own = WriteAside::make(elsewhere, key());
        QVERIFY(writeFile(own + QStringLiteral("/a.bin"), bytes));
        QVERIFY(QFile::link(own, taken));
    } else {
        QVERIFY(QDir().mkpath(taken));
    }
    const QStringList before = namesIn(QFileInfo(taken).isDir() ? taken : folder());

    QVERIFY(WriteAside::find(folder(), key()) != taken);
    const QString made = WriteAside::make(folder(), key());
    QCOMPARE(made, taken + QStringLiteral("-1"));
    QCOMPARE(WriteAside::partialFor(folder(), key(), QStringLiteral("x.bin")).section(QLatin1Char('/'), 0, -2), made);
    QVERIFY(writeFile(WriteAside::partialFor(folder(), key(), QStringLiteral("x.bin")), "partial"));
    WriteAside::removeLeftover(folder(), key(), QStringLiteral("a.bin"));
    WriteAside::removeIfEmpty(folder(), key());
    WriteAside::removeAll(folder(), key());

    QVERIFY(!QFileInfo::exists(made));
    QVERIFY(QFileInfo::exists(taken) || QFileInfo(taken).isSymLink());
    QCOMPARE(namesIn(QFileInfo(taken).isDir() ? taken : folder()), before);
    if (what == QLatin1String("file"))
        QCOMPARE(readFile(taken), bytes);
    if (what == QLatin1String("folder") || what == QLatin1String("other job's folder") || what == QLatin1String("link"))
        QCOMPARE(readFile(taken + QStringLiteral("/a.bin")), bytes);
}

// Names the job is about to place in the folder (its posted files, an archive's entries) are
// never its folder's: it takes the next free name, or moves there with what it holds.
void tst_WriteAside::keptOffTheNamesTheJobPlaces()
{
    const QStringList avoid{firstName().toUpper(), firstName() + QStringLiteral("-1")};
    const QString made = WriteAside::make(folder(), key(), avoid);
    QCOMPARE(made, folder() + QLatin1Char('/') + firstName() + QStringLiteral("-2"));

    QVERIFY(QDir().rename(made, folder() + QLatin1Char('/') + firstName()));
    const QString partial = WriteAside::partialFor(folder(), key(), QStringLiteral("x.bin"));
    QVERIFY(writeFile(partial, "partial"));
    const QString moved = WriteAside::make(folder(), key(), {firstName()});
    QCOMPARE(moved, folder() + QLatin1Char('/') + firstName() + QStringLiteral("-1"));
    QVERIFY(!QFileInfo::exists(folder() + QLatin1Char('/') + firstName()));
    QCOMPARE(readFile(WriteAside::partialFor(folder(), key(), QStringLiteral("x.bin"))), QByteArray("partial"));
}

void tst_WriteAside::partialFilesNeverMeetTheMark()
{
    const QString aside = WriteAside::make(folder(), key());
    QStringList partials;
    for (const QString &name : {QStringLiteral("mark"), QStringLiteral("a.bin"), QStringLiteral("sub/a.bin"),
                                QString(250, QLatin1Char('n')) + QStringLiteral(".bin")}) {
        const QString partial = WriteAside::partialFor(folder(), key(), name);
        QCOMPARE(QFileInfo(partial).path(), aside);
        QVERIFY(!QFileInfo(partial).fileName().startsWith(QLatin1String("mark")));
        QVERIFY(!partials.contains(partial));
        partials << partial;
        QVERIFY(writeFile(partial, name.toUtf8()));
    }
    // The folder is still the job's, with every partial file where it was.
    QCOMPARE(WriteAside::make(folder(), key()), aside);
    for (const QString &partial : partials)
        QVERIFY(QFileInfo(partial).isFile());
}

void tst_WriteAside::leftovers()
{
    QVERIFY(!WriteAside::hasLeftover(folder(), key(), QStringLiteral("a.bin")));
    QVERIFY(writeFile(WriteAside::partialFor(folder(), key(), QStringLiteral("a.bin")), "cut short"));
    QVERIFY(WriteAside::hasLeftover(folder(), key(), QStringLiteral("a.bin")));
    QVERIFY(!WriteAside::hasLeftover(folder(), key(), QStringLiteral("b.bin")));
    QVERIFY(!WriteAside::hasLeftover(folder(), work->filePath(QStringLiteral("other")), QStringLiteral("a.bin")));
    WriteAside::removeLeftover(folder(), key(), QStringLiteral("a.bin"));
    QVERIFY(!WriteAside::hasLeftover(folder(), key(), QStringLiteral("a.bin")));
}

void tst_WriteAside::removalTakesOnlyWhatTheJobLeft()
{
    const QString own = WriteAside::make(folder(), key());
    QVERIFY(writeFile(WriteAside::partialFor(folder(), key(), QStringLiteral("a.bin")), "partial"));
    QVERIFY(QFile::link(work->filePath(QStringLiteral("target")), own + QStringLiteral("/p-link")));
    // A folder of the job being made when the job was stopped.
    const QString beingMade = folder() + QLatin1Char('/') + firstName() + QStringLiteral(".new-1-0");
    QVERIFY(QDir().rename(own, beingMade));
    const QString second = WriteAside::make(folder(), key());
    QVERIFY(writeFile(WriteAside::partialFor(folder(), key(), QStringLiteral("b.bin")), "partial"));
    // The user's, and another job's.
    QVERIFY(writeFile(folder() + QLatin1Char('/') + firstName() + QStringLiteral("-7/mine.bin"), "mine"));
    QVERIFY(writeFile(folder() + QLatin1Char('/') + firstName() + QStringLiteral(".new-9-9/mine.bin"), "mine"));
    const QString others = WriteAside::make(folder(), work->filePath(QStringLiteral("other")));
    QVERIFY(writeFile(WriteAside::partialFor(folder(), work->filePath(QStringLiteral("other")), QStringLiteral("a.bin")), "other"));

    WriteAside::removeAll(folder(), key());
    QVERIFY(!QFileInfo::exists(beingMade));
    QVERIFY(!QFileInfo::exists(second));
    QCOMPARE(readFile(folder() + QLatin1Char('/') + firstName() + QStringLiteral("-7/mine.bin")), QByteArray("mine"));
    QCOMPARE(readFile(folder() + QLatin1Char('/') + firstName() + QStringLiteral(".new-9-9/mine.bin")), QByteArray("mine"));
    QCOMPARE(namesIn(others).size(), 2);

    // A folder the job did not make inside its own (nothing of the job's does) keeps it there.
    const QString third = WriteAside::make(folder(), key());
    QVERIFY(writeFile(third + QStringLiteral("/sub/mine.bin"), "mine"));
    QVERIFY(writeFile(WriteAside::partialFor(folder(), key(), QStringLiteral("c.bin")), "partial"));
    WriteAside::removeAll(folder(), key());
    const QStringList left = namesIn(third);
    QCOMPARE(left.size(), 2);
    QVERIFY(left.first().startsWith(QLatin1String("mark-")));
    QCOMPARE(left.last(), QStringLiteral("sub"));
    QCOMPARE(WriteAside::make(folder(), key()), third);
    QVERIFY(QDir(third + QStringLiteral("/sub")).removeRecursively());

    // The folder of a job of its own inside it (a step's note in the view a step reads) that a stop
    // left empty, cut short as it was removed: it holds nothing, and keeps nothing there.
    QVERIFY(QDir().mkdir(third + QStringLiteral("/.tq-aside-0123456789abcdef")));
    WriteAside::removeAll(folder(), key());
    QVERIFY2(!QFileInfo::exists(third), qPrintable(namesIn(third).join(QLatin1Char(','))));

    // Its own removal cut short by a stop after the mark went, before the folder did (the folder
    // by then under the name its removal gives it): the empty folder goes, with or without the
    // mark; one of another job's name stays, and so does a folder at the job's name without it.
    for (const bool marked : {false, true}) {
        const QString own = WriteAside::make(folder(), key());
        const QString gone = folder() + QLatin1Char('/') + firstName() + QStringLiteral(".gone-1-0");
        QVERIFY(QDir().rename(own, gone));
        for (const QString &name : namesIn(gone)) {
            if (!marked)
                QVERIFY(QFile::remove(gone + QLatin1Char('/') + name));
        }
        const QString othersGone = folder() + QStringLiteral("/.tq-aside-0123456789abcdef.gone-1-0");
        QVERIFY(QDir().mkpath(othersGone));
        WriteAside::removeAll(folder(), key());
        QVERIFY(!QFileInfo::exists(gone));
        QVERIFY(QFileInfo(othersGone).isDir());
    }
}

void tst_WriteAside::emptyFolderGoes()
{
    const QString aside = WriteAside::make(folder(), key());
    const QString partial = WriteAside::partialFor(folder(), key(), QStringLiteral("a.bin"));
    QVERIFY(writeFile(partial, "partial"));
    WriteAside::removeIfEmpty(folder(), key());
    QVERIFY(QFileInfo(partial).isFile());
    QCOMPARE(WriteAside::make(folder(), key()), aside);
    QVERIFY(QFile::remove(partial));
    WriteAside::removeIfEmpty(folder(), key());
    QCOMPARE(namesIn(folder()), QStringList());
}

void tst_WriteAside::folderBegunAndNeverMarkedGoes_data()
{
    QTest::addColumn<QString>("maker"); // whose process began the folder
    QTest::addColumn<bool>("holdsAFile");
    QTest::addColumn<bool>("goes");
    QTest::newRow("a process gone since") << "gone" << false << true;
    QTest::newRow("this very process, before a restart that got its number") << "this" << false << true;
    QTest::newRow("a process gone since, holding a file") << "gone" << true << false;
}

// A job's folder is made under a name of its own (".new-<process>-<n>"), marked, then renamed. A
// stop between the making and the mark leaves an empty folder no mark tells: the next removal takes
// it, never one that holds something.
void tst_WriteAside::folderBegunAndNeverMarkedGoes()
{
    QFETCH(QString, maker);
    QFETCH(bool, holdsAFile);
    QFETCH(bool, goes);
    qint64 process = QCoreApplication::applicationPid();
    if (maker == QLatin1String("gone")) {
        QProcess ended;
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForFinished(60000));
        process = ended.processId() > 0 ? ended.processId() : process;
        QVERIFY(::kill(pid_t(process), 0) != 0 || process == QCoreApplication::applicationPid());
    }
    const QString begun = folder() + QLatin1Char('/') + firstName() + QStringLiteral(".new-%1-7").arg(process);
    QVERIFY(QDir().mkpath(begun));
    if (holdsAFile)
        QVERIFY(writeFile(begun + QStringLiteral("/mine.bin"), "mine"));
    // Another job's, begun the same way, stays.
    const QString others = folder() + QStringLiteral("/.tq-aside-0123456789abcdef.new-%1-7").arg(process);
    QVERIFY(QDir().mkpath(others));

    WriteAside::removeAll(folder(), key());
    QCOMPARE(QFileInfo::exists(begun), !goes);
    QVERIFY(QFileInfo(others).isDir());
    if (holdsAFile)
        QCOMPARE(readFile(begun + QStringLiteral("/mine.bin")), QByteArray("mine"));
    // The job makes its folder again as before.
    QCOMPARE(WriteAside::make(folder(), key()), folder() + QLatin1Char('/') + firstName());
}

// Decoders of one NZB make its folder at the same moment: they all write in one.
void tst_WriteAside::jobsMakingTheirFolderAtOnce()
{
    constexpr int kThreads = 8;
    const std::string target = WriteAside::path(folder());
    const std::string job = WriteAside::path(key());
    std::vector<std::string> made(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            made[size_t(i)] = WriteAside::make(target, job);
        });
    }
    go = true;
    for (std::thread &thread : threads)
        thread.join();
    for (const std::string &each : made)
        QCOMPARE(WriteAside::path(each), folder() + QLatin1Char('/') + firstName());
    QCOMPARE(namesIn(folder()), QStringList{firstName()});
}

void tst_WriteAside::publish_data()
{
    QTest::addColumn<QString>("atTarget");
    QTest::addColumn<int>("published");
    QTest::newRow("nothing") << QString() << int(WriteAside::Published::Done);
    QTest::newRow("the same bytes") << QStringLiteral("same") << int(WriteAside::Published::AlreadyThere);
    QTest::newRow("other bytes") << QStringLiteral("other") << int(WriteAside::Published::NameTaken);
    QTest::newRow("a folder") << QStringLiteral("folder") << int(WriteAside::Published::NameTaken);
}

void tst_WriteAside::publish()
{
    QFETCH(QString, atTarget);
    QFETCH(int, published);
    const QByteArray bytes = "the whole file";
    const QString partial = WriteAside::partialFor(folder(), key(), QStringLiteral("a.bin"));
    const QString target = folder() + QStringLiteral("/a.bin");
    QVERIFY(writeFile(partial, bytes));
    if (atTarget == QLatin1String("same"))
        QVERIFY(writeFile(target, bytes));
    else if (atTarget == QLatin1String("other"))
        QVERIFY(writeFile(target, "another file!"));
    else if (atTarget == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(target));
    QCOMPARE(int(WriteAside::publish(partial, target)), published);
    const bool taken = published == int(WriteAside::Published::NameTaken);
    QCOMPARE(QFileInfo(partial).isFile(), taken);
    if (!taken)
        QCOMPARE(readFile(target), bytes);
    else if (atTarget == QLatin1String("other"))
        QCOMPARE(readFile(target), QByteArray("another file!"));
}

void tst_WriteAside::renameNeverReplaces_data()
{
    QTest::addColumn<QString>("atTarget");
    QTest::newRow("nothing") << QString();
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("a dangling link") << QStringLiteral("link");
}

void tst_WriteAside::renameNeverReplaces()
{
    QFETCH(QString, atTarget);
    const QString from = folder() + QStringLiteral("/from");
    const QString to = folder() + QStringLiteral("/to");
    QVERIFY(writeFile(from, "moved"));
    if (atTarget == QLatin1String("file"))
        QVERIFY(writeFile(to, "there"));
    else if (atTarget == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(to));
    else if (atTarget == QLatin1String("link"))
        QVERIFY(QFile::link(folder() + QStringLiteral("/nowhere"), to));
    const int error = WriteAside::renameNoReplace(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    QCOMPARE(error, atTarget.isEmpty() ? 0 : EEXIST);
    QCOMPARE(QFileInfo::exists(from), !atTarget.isEmpty());
    if (atTarget.isEmpty())
        QCOMPARE(readFile(to), QByteArray("moved"));
    else if (atTarget == QLatin1String("file"))
        QCOMPARE(readFile(to), QByteArray("there"));
}

void tst_WriteAside::sameContent_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("secondKind");
    QTest::addColumn<bool>("same");
    const QByteArray large = QByteArray(3 * 1024 * 1024 + 5, 'x');
    QByteArray lastByte = large;
    lastByte[lastByte.size() - 1] = 'y';
    QTest::newRow("the same bytes") << large << large << QStringLiteral("file") << true;
    QTest::newRow("another last byte") << large << lastByte << QStringLiteral("file") << false;
    QTest::newRow("another size") << QByteArray("abc") << QByteArray("abcd") << QStringLiteral("file") << false;
    QTest::newRow("empty files") << QByteArray() << QByteArray() << QStringLiteral("file") << true;
    QTest::newRow("the same file") << QByteArray("abc") << QByteArray() << QStringLiteral("hard link") << true;
    QTest::newRow("a link to it") << QByteArray("abc") << QByteArray() << QStringLiteral("link") << false;
    QTest::newRow("a folder") << QByteArray() << QByteArray() << QStringLiteral("folder") << false;
}

void tst_WriteAside::sameContent()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, secondKind);
    QFETCH(bool, same);
    const QString a = folder() + QStringLiteral("/a");
    const QString b = folder() + QStringLiteral("/b");
    QVERIFY(writeFile(a, first));
    if (secondKind == QLatin1String("file"))
        QVERIFY(writeFile(b, second));
    else if (secondKind == QLatin1String("hard link"))
        QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    else if (secondKind == QLatin1String("link"))
        QVERIFY(QFile::link(a, b));
    else
        QVERIFY(QDir().mkpath(b));
    QCOMPARE(WriteAside::sameContent(a, b), same);
    QCOMPARE(WriteAside::sameContent(b, a), same);
}

void tst_WriteAside::readFullyReadsPiecesToTheEnd()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    std::thread writer([&] {
        for (int i = 0; i < 10; ++i) {
            const char piece[] = "0123456789";
            if (::write(fds[1], piece, 10) != 10)
                break;
            std::this_thread::yield();
        }
        ::close(fds[1]);
    });
    char buffer[64];
    QCOMPARE(WriteAside::readFully(fds[0], buffer, 64), ssize_t(64));
    QCOMPARE(WriteAside::readFully(fds[0], buffer, 64), ssize_t(36));
    QCOMPARE(WriteAside::readFully(fds[0], buffer, 64), ssize_t(0));
    writer.join();
    ::close(fds[0]);
    QCOMPARE(WriteAside::readFully(-1, buffer, 64), ssize_t(-1));
}

// What a version wrote aside is found by the next: its names never change.
void tst_WriteAside::namesStayTheSame()
{
    QCOMPARE(WriteAside::folderName("/downloads/Some NZB"), std::string(".tq-aside-31482c1a3bc1d08e"));
    QCOMPARE(WriteAside::folderName("/downloads/./Some NZB/"), std::string(".tq-aside-31482c1a3bc1d08e"));
    QCOMPARE(WriteAside::partialIn(QStringLiteral("/x"), QStringLiteral("sub/a.bin")), QStringLiteral("/x/p-8c8e504812e5cffccea7c9984514b04b"));
}

// The names earlier versions wrote aside under, for the same keys as then.
void tst_WriteAside::earlierVersionsNames()
{
    QCOMPARE(WriteAside::earlierPartialFolderName("/downloads/Some NZB"), std::string(".tq-partial-15c4d664ed216ab9"));
    QCOMPARE(WriteAside::earlierPartialFolderName("/downloads/./Some NZB/"), std::string(".tq-partial-15c4d664ed216ab9"));
    QCOMPARE(WriteAside::earlierExtractingFolderName("/downloads/Some NZB/set.part1.rar"),
             std::string(".tq-extracting-2751017b4482a7c4"));
}

void tst_WriteAside::earlierVersionsFolders_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("removed");
    QTest::newRow("partial files") << QStringLiteral("files") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("a folder inside") << QStringLiteral("folder") << false;
    QTest::newRow("a link") << QStringLiteral("link") << false;
}

// Only a folder holding nothing but plain files is taken for one of an earlier version's.
void tst_WriteAside::earlierVersionsFolders()
{
    QFETCH(QString, content);
    QFETCH(bool, removed);
    const QString earlier = folder() + QLatin1Char('/') + WriteAside::path(WriteAside::earlierPartialFolderName(WriteAside::path(key())));
    QVERIFY(QDir().mkpath(earlier));
    if (content == QLatin1String("files")) {
        QVERIFY(writeFile(earlier + QStringLiteral("/a.bin"), "partial"));
        QVERIFY(writeFile(earlier + QStringLiteral("/par2-originals"), "a.bin\n"));
    } else if (content == QLatin1String("folder")) {
        QVERIFY(writeFile(earlier + QStringLiteral("/sub/mine.bin"), "mine"));
    } else if (content == QLatin1String("link")) {
        QVERIFY(QDir().rmdir(earlier));
        QVERIFY(writeFile(work->filePath(QStringLiteral("linked/mine.bin")), "mine"));
        QVERIFY(QFile::link(work->filePath(QStringLiteral("linked")), earlier));
    }
    QCOMPARE(WriteAside::removeEarlierFolder(WriteAside::path(earlier)), removed);
    QCOMPARE(QFileInfo::exists(earlier), !removed);
    if (content == QLatin1String("folder"))
        QCOMPARE(readFile(earlier + QStringLiteral("/sub/mine.bin")), QByteArray("mine"));
    if (content == QLatin1String("link"))
        QCOMPARE(readFile(work->filePath(QStringLiteral("linked/mine.bin"))), QByteArray("mine"));
}

void tst_WriteAside::keyFile_data()
{
    QTest::addColumn<QString>("there");
    QTest::addColumn<bool>("taken");
    QTest::newRow("none yet") << "" << true;
    QTest::newRow("a key") << "00112233445566778899aabbccddeeff\n" << true;
    QTest::newRow("a damaged key") << "0011223344556677 not a key\n" << true;
    QTest::newRow("an empty file") << "empty" << true;
    QTest::newRow("a folder in its place") << "folder" << false;
}

// The program's key: read from its file, else made there (random, readable by the user alone,
// written whole under another name first); the programs started later are told where it is. Where
// it can be neither read nor made, the marks are the computer's, as without a key file.
void tst_WriteAside::keyFile()
{
    QFETCH(QString, there);
    QFETCH(bool, taken);
    const QString keys = work->filePath(QStringLiteral("keys"));
    QVERIFY(QDir().mkpath(keys));
    const QString path = keys + QStringLiteral("/program.key");
    if (there == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (!there.isEmpty())
        QVERIFY(writeFile(path, there == QLatin1String("empty") ? QByteArray() : there.toLatin1()));

    const QString made = WriteAside::make(folder(), key());
    int readError = -1;
    QCOMPARE(WriteAside::useKeyFile(path, &readError), taken);
    QCOMPARE(readError, taken ? 0 : EISDIR);
    QCOMPARE(qEnvironmentVariable(WriteAside::kKeyFileVariable), taken ? path : QString());
    // Made with the computer's identity, and taken over: found with the key too.
    QCOMPARE(WriteAside::find(folder(), key()), made);
    if (!taken) {
        QVERIFY(QFileInfo(path).isDir());
        return;
    }
    const QByteArray text = readFile(path);
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\n$")).match(QString::fromLatin1(text)).hasMatch(), text.constData());
    if (there.startsWith(QLatin1String("0011223344556677")))
        QCOMPARE(text == there.toLatin1(), there == QLatin1String("00112233445566778899aabbccddeeff\n"));
    QCOMPARE(QFileInfo(path).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                 | QFileDevice::WriteUser);
    QCOMPARE(namesIn(keys), QStringList{QStringLiteral("program.key")});
    // The same key read again by a later start.
    QVERIFY(WriteAside::useKeyFile(path));
    QCOMPARE(readFile(path), text);
    QCOMPARE(WriteAside::find(folder(), key()), made);
}

// A folder marked with the computer's identity (by an earlier version) is the job's once the
// program has a key: it takes the program's mark, so that it stays the job's when the identity
// changes. A folder marked with another key (a key lost) is a stranger: never used, never removed.
void tst_WriteAside::foldersMarkedTheComputersWay()
{
    const QString made = WriteAside::make(folder(), key());
    const QString partial = WriteAside::partialFor(folder(), key(), QStringLiteral("file.bin"));
    QVERIFY(writeFile(partial, "cut short"));
    const QStringList marksBefore = QDir(made).entryList({QStringLiteral("mark-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(marksBefore.size(), 1);

    QVERIFY(WriteAside::useKeyFile(work->filePath(QStringLiteral("first.key"))));
    QCOMPARE(WriteAside::find(folder(), key()), made);
    const QStringList marksAfter = QDir(made).entryList({QStringLiteral("mark-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(marksAfter.size(), 1);
    QVERIFY(marksAfter != marksBefore);
    QVERIFY(WriteAside::hasLeftover(folder(), key(), QStringLiteral("file.bin")));

    QVERIFY(WriteAside::useKeyFile(work->filePath(QStringLiteral("other.key"))));
    QVERIFY(WriteAside::find(folder(), key()).isEmpty());
    const QString beside = WriteAside::make(folder(), key());
    QVERIFY(!beside.isEmpty() && beside != made);
    WriteAside::removeAll(folder(), key());
    QVERIFY(!QFileInfo::exists(beside));
    QCOMPARE(readFile(partial), QByteArray("cut short"));

    QVERIFY(WriteAside::useKeyFile(work->filePath(QStringLiteral("first.key"))));
    WriteAside::removeAll(folder(), key());
    QCOMPARE(namesIn(folder()), QStringList());
}

// A key that stands there but cannot be read (a file of mode 000; the test's thread held to the
// files' permissions, also as root) is no key lost: it is never written over, the marks are the
// computer's meanwhile, and what was marked with it is the job's again once it can be read.
void tst_WriteAside::keyThatCannotBeRead()
{
    const QString keys = work->filePath(QStringLiteral("keys"));
    QVERIFY(QDir().mkpath(keys));
    const QString path = keys + QStringLiteral("/program.key");
    QVERIFY(WriteAside::useKeyFile(path));
    const QByteArray text = readFile(path);
    const QString made = WriteAside::make(folder(), key());
    QVERIFY(!made.isEmpty());
    QVERIFY(QFile::setPermissions(path, {}));

    bool taken = true;
    int readError = 0;
    {
        PermissionsHeeded heeded;
        QVERIFY(heeded.isValid());
        taken = WriteAside::useKeyFile(path, &readError);
    }
    QVERIFY(!taken);
    QCOMPARE(readError, EACCES);
    QVERIFY(qEnvironmentVariable(WriteAside::kKeyFileVariable).isEmpty());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0));
    QCOMPARE(namesIn(keys), QStringList{QStringLiteral("program.key")});
    QVERIFY(WriteAside::find(folder(), key()).isEmpty());

    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readFile(path), text);
    QVERIFY(WriteAside::useKeyFile(path));
    QCOMPARE(WriteAside::find(folder(), key()), made);
}

QTEST_GUILESS_MAIN(tst_WriteAside)
#include "tst_WriteAside.moc"
