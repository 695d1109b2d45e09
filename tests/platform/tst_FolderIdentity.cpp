// What tells a folder from another at the same path: made by the call or not, the same folder
// through a rename, another one made anew there, a link, a file, another file system, one that
// keeps no moment of birth, and the text that keeps it in a note.
#include "platform/FolderIdentity.h"

#include "../support/BirthlessFileSystem.h"
#include "../support/OtherFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

using Match = FolderIdentity::Match;

// What a folder the same as `made` compares as: itself only where a moment of birth tells it.
Match sameAs(const FolderIdentity &made)
{
    return made.tellsMomentOfBirth() ? Match::Same : Match::SameInode;
}

} // namespace

class tst_FolderIdentity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void madeOnlyWhenThisCallMakesIt_data();
    void madeOnlyWhenThisCallMakesIt();
    void theSameFolderOnly_data();
    void theSameFolderOnly();
    void anotherFileSystem();
    void madeAnewWhereNoMomentOfBirthIsKept();
    void whatTellsItApart_data();
    void whatTellsItApart();
    void textThatIsNoIdentity_data();
    void textThatIsNoIdentity();

private:
    QString path(const QString &name) const { return dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_FolderIdentity::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void tst_FolderIdentity::madeOnlyWhenThisCallMakesIt_data()
{
    QTest::addColumn<QString>("there"); // what stands at the path before: "", "folder", "file", "file above"
    QTest::addColumn<int>("error");
    QTest::newRow("nothing, its parents missing too") << "" << 0;
    QTest::newRow("a folder") << "folder" << EEXIST;
    QTest::newRow("a file") << "file" << EEXIST;
    QTest::newRow("a file where a parent goes") << "file above" << ENOTDIR;
}

// Made by this call: its identity, the same as what is there then. Anything there before, or a
// path that cannot be made: none, with why.
void tst_FolderIdentity::madeOnlyWhenThisCallMakesIt()
{
    QFETCH(QString, there);
    QFETCH(int, error);
    const QString folder = path(QStringLiteral("a/b/made"));
    if (there == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(folder));
    } else if (there == QLatin1String("file") || there == QLatin1String("file above")) {
        const QString file = there == QLatin1String("file") ? folder : path(QStringLiteral("a/b"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    int why = -1;
    const FolderIdentity made = FolderIdentity::make(folder, &why);
    QCOMPARE(why, error);
    QCOMPARE(made.isEmpty(), error != 0);
    if (error == 0) {
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(made.compare(FolderIdentity::of(folder)), sameAs(made));
        QCOMPARE(made.compare(FolderIdentity::of(folder + QStringLiteral("/"))), sameAs(made));
    }
}

void tst_FolderIdentity::theSameFolderOnly_data()
{
    QTest::addColumn<QString>("change"); // what becomes of the folder made, and what is at its path then
    QTest::addColumn<bool>("same");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("files put in it") << "filled" << true;
    QTest::newRow("moved away and back") << "moved back" << true;
    QTest::newRow("moved away, another made at its path") << "made anew" << false;
    QTest::newRow("moved away, a link to it at its path") << "link" << false;
    QTest::newRow("removed, a file at its path") << "file" << false;
    QTest::newRow("removed") << "removed" << false;
}

// The folder it was, whatever was put in it; never another folder at its path, nor a link to it.
void tst_FolderIdentity::theSameFolderOnly()
{
    QFETCH(QString, change);
    QFETCH(bool, same);
    const QString folder = path(QStringLiteral("made"));
    const QString away = path(QStringLiteral("away"));
    const FolderIdentity made = FolderIdentity::make(folder);
    QVERIFY(!made.isEmpty());
    if (change == QLatin1String("filled")) {
        QFile file(folder + QStringLiteral("/inside.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("inside") == 6);
    } else if (change == QLatin1String("moved back")) {
        QVERIFY(QDir().rename(folder, away) && QDir().rename(away, folder));
    } else if (change == QLatin1String("made anew")) {
        QVERIFY(QDir().rename(folder, away) && QDir().mkdir(folder));
    } else if (change == QLatin1String("link")) {
        QVERIFY(QDir().rename(folder, away) && QFile::link(away, folder));
    } else if (change == QLatin1String("file")) {
        QFile file(folder);
        QVERIFY(QDir().rmdir(folder) && file.open(QIODevice::WriteOnly));
    } else if (change == QLatin1String("removed")) {
        QVERIFY(QDir().rmdir(folder));
    }
    const FolderIdentity now = FolderIdentity::of(folder);
    QCOMPARE(made.compare(now), same ? sameAs(made) : Match::Another);
    QCOMPARE(now.isEmpty(), change == QLatin1String("link") || change == QLatin1String("file")
                                || change == QLatin1String("removed"));
    QVERIFY(!FolderIdentity().isSameFolder(now));
    QVERIFY(!now.isSameFolder(FolderIdentity()));
}

// A folder of another file system mounted where the first was, which may even have the same
// inode: not the same.
void tst_FolderIdentity::anotherFileSystem()
{
    OtherFileSystem other(dir->path(), path(QStringLiteral("mount")));
    if (!other.isValid())
        QSKIP("no other file system to make a folder in");
    const FolderIdentity here = FolderIdentity::make(path(QStringLiteral("made")));
    const FolderIdentity there = FolderIdentity::make(other.path() + QStringLiteral("/made"));
    QVERIFY(!here.isEmpty() && !there.isEmpty());
    QVERIFY(!here.isSameFolder(there));
    // The same inode number on the other file system.
    const QStringList parts = here.toText().split(QLatin1Char(':'));
    QStringList moved = there.toText().split(QLatin1Char(':'));
    moved[1] = parts.at(1);
    moved[3] = parts.at(3);
    QVERIFY(!here.isSameFolder(FolderIdentity::fromText(moved.join(QLatin1Char(':')))));
    QVERIFY(!here.isOnFileSystemOf(there));
    QVERIFY(here.isOnFileSystemOf(FolderIdentity::of(dir->path())));
}

// Where the file system keeps no moment of birth, a folder made where one was removed may take
// its inode: it is never taken for that folder, only for one that cannot be told from it.
void tst_FolderIdentity::madeAnewWhereNoMomentOfBirthIsKept()
{
    BirthlessFileSystem birthless(path(QStringLiteral("image")), path(QStringLiteral("mount")));
    if (!birthless.isValid())
        QSKIP("no file system without moments of birth can be mounted here (needs root, mkfs.ext4, a loop device)");
    const QString folder = path(QStringLiteral("mount/made"));
    const FolderIdentity made = FolderIdentity::make(folder);
    QVERIFY(!made.isEmpty());
    QVERIFY(!made.tellsMomentOfBirth());
    QCOMPARE(made.compare(FolderIdentity::of(folder)), Match::SameInode);
    QVERIFY(!made.isSameFolder(FolderIdentity::of(folder)));
    QVERIFY(QDir().rmdir(folder) && QDir().mkdir(folder));
    const FolderIdentity anew = FolderIdentity::of(folder);
    const bool inodeTakenAgain = anew.toText().section(QLatin1Char(':'), 1, 1) == made.toText().section(QLatin1Char(':'), 1, 1);
    QVERIFY2(inodeTakenAgain, qPrintable(made.toText() + QStringLiteral(" then ") + anew.toText()));
    QVERIFY(!made.isSameFolder(anew));
    QCOMPARE(made.compare(anew), Match::SameInode);
    QVERIFY(made.isOnFileSystemOf(anew));
}

void tst_FolderIdentity::whatTellsItApart_data()
{
    QTest::addColumn<QString>("noted"); // "<device>:<inode>:<file system id>:<moment of birth>" as noted
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("match"); // "same", "another", or "same inode" (nothing tells more)
    QTest::addColumn<bool>("sameFileSystem");
    QTest::newRow("all the same") << "5:77:ab:100.5" << "5:77:ab:100.5" << "same" << true;
    QTest::newRow("another inode") << "5:77:ab:100.5" << "5:78:ab:100.5" << "another" << true;
    // A folder made where one was removed may take the inode it freed.
    QTest::newRow("the same inode, made at another moment") << "5:77:ab:100.5" << "5:77:ab:100.6" << "another"
                                                            << true;
    QTest::newRow("a moment of birth noted, none told now") << "5:77:ab:100.5" << "5:77:ab:" << "another" << true;
    // Where the file system keeps none, a folder made anew there cannot be told from it.
    QTest::newRow("no moment of birth noted") << "5:77:ab:" << "5:77:ab:100.5" << "same inode" << true;
    QTest::newRow("no moment of birth noted nor told") << "5:77:ab:" << "5:77:ab:" << "same inode" << true;
    QTest::newRow("no moment of birth noted, another inode") << "5:77:ab:" << "5:78:ab:" << "another" << true;
    // A disk's device number may change from one boot to the next: where both tell a file system
    // id, it decides.
    QTest::newRow("another device number, the same file system") << "5:77:ab:100.5" << "9:77:ab:100.5" << "same"
                                                                 << true;
    QTest::newRow("the same device number, another file system") << "5:77:ab:100.5" << "5:77:cd:100.5" << "another"
                                                                 << false;
    QTest::newRow("no file system id noted: the device decides") << "5:77:0:100.5" << "5:77:ab:100.5" << "same"
                                                                 << true;
    QTest::newRow("no file system id noted, another device") << "5:77:0:100.5" << "9:77:ab:100.5" << "another"
                                                             << false;
}

void tst_FolderIdentity::whatTellsItApart()
{
    QFETCH(QString, noted);
    QFETCH(QString, now);
    QFETCH(QString, match);
    QFETCH(bool, sameFileSystem);
    const FolderIdentity before = FolderIdentity::fromText(noted);
    const FolderIdentity after = FolderIdentity::fromText(now);
    QVERIFY(!before.isEmpty() && !after.isEmpty());
    const Match expected = match == QLatin1String("same")      ? Match::Same
                           : match == QLatin1String("another") ? Match::Another
                                                               : Match::SameInode;
    QCOMPARE(before.compare(after), expected);
    QCOMPARE(before.isSameFolder(after), expected == Match::Same);
    QCOMPARE(before.isOnFileSystemOf(after), sameFileSystem);
    QVERIFY(!before.isOnFileSystemOf(FolderIdentity()));
}

void tst_FolderIdentity::textThatIsNoIdentity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::newRow("whole") << "2049:131:30edf42032b26d5f:1797182112.391309529" << true;
    QTest::newRow("without a moment of birth") << "2049:131:0:" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a part missing") << "2049:131:30edf42032b26d5f" << false;
    QTest::newRow("a part too many") << "2049:131:0::" << false;
    QTest::newRow("a device that is no number") << "x:131:0:" << false;
    QTest::newRow("a negative inode") << "2049:-131:0:" << false;
    QTest::newRow("nanoseconds past a second") << "2049:131:0:5.1000000000" << false;
    QTest::newRow("a moment without nanoseconds") << "2049:131:0:5" << false;
}

// Written and read back the same; a text that is not one reads as no identity.
void tst_FolderIdentity::textThatIsNoIdentity()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    const FolderIdentity identity = FolderIdentity::fromText(text);
    QCOMPARE(!identity.isEmpty(), read);
    if (read) {
        QCOMPARE(identity.toText(), text);
        QCOMPARE(identity.compare(FolderIdentity::fromText(identity.toText())), sameAs(identity));
    }
    const FolderIdentity made = FolderIdentity::make(path(QStringLiteral("made")));
    QCOMPARE(made.compare(FolderIdentity::fromText(made.toText())), sameAs(made));
    QVERIFY(!made.toText().contains(QLatin1Char(' ')) && !made.toText().contains(QLatin1Char('\n')));
}

QTEST_GUILESS_MAIN(tst_FolderIdentity)
#include "tst_FolderIdentity.moc"
