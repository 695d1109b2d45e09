// The views of NZBs' files that their stages read, made, filled and removed in a thread of their
// own: each answer comes back in the asking thread, in the order asked, and one a later request
// made stale (a completion called off) is never given, its view gone all the same. On the
// machine's disk (a view of links) and on exFAT (the NZB's files moved into the view and back).
#include "engine/NzbInputViews.h"

#include "model/NzbFiles.h"
#include "postprocess/JobFileLedger.h"
#include "platform/writeaside/WriteAside.h"

#include "../postprocess/TestFiles.h"
#include "../support/ExfatFileSystem.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace TestFiles;

class tst_NzbInputViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void calledOffViewGoesUnanswered_data();
    void calledOffViewGoesUnanswered();
    void stepsWritePlacedInTheFolder_data();
    void stepsWritePlacedInTheFolder();
    void noViewWhereNoStageReads_data();
    void noViewWhereNoStageReads();
    void closedViewsAnswerNoMore_data();
    void closedViewsAnswerNoMore();
    void otherWorkFollowsTheViewsAndIsAnsweredOnceClosed();

private:
    // A download folder on the row's disk, with the NZB's files a.bin, a.par2 and b.bin (noted in its
    // ledger) and the user's mine.txt.
    QString downloadFolder(const QString &disk);
    QMap<QString, QString> written() const;
    bool hasView(const QString &folder) const { return !WriteAside::find(folder, InputView::viewKey(folder)).isEmpty(); }
    static QStringList plainFiles(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<ExfatFileSystem> exfat;
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<NzbInputViews> views;
    NzbFiles first;
    NzbFiles second;
};

void tst_NzbInputViews::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    receiver = std::make_unique<QObject>();
    views = std::make_unique<NzbInputViews>(receiver.get());
}

void tst_NzbInputViews::cleanup()
{
    views.reset();
    receiver.reset();
    exfat.reset();
    work.reset();
}

QString tst_NzbInputViews::downloadFolder(const QString &disk)
{
    QString root = work->filePath(QStringLiteral("disk"));
    if (disk == QLatin1String("exFAT")) {
        exfat = std::make_unique<ExfatFileSystem>(work->filePath(QStringLiteral("exfat.img")), root);
        if (!exfat->isValid())
            return QString();
    }
    const QString folder = root + QStringLiteral("/N");
    JobFileLedger ledger(folder, folder);
    if (!QDir().mkpath(folder) || !writeFile(folder + QStringLiteral("/mine.txt"), "the user's"))
        return QString();
    for (const QString &name : written().keys()) {
        if (!writeFile(folder + QLatin1Char('/') + name, name.toUtf8()) || !ledger.noteInPlace(name, name, name))
            return QString();
    }
    return folder;
}

QMap<QString, QString> tst_NzbInputViews::written() const
{
    // With its PAR2 file: a view is made only where a stage reads one of the NZB's files.
    return {{QStringLiteral("a.bin"), QStringLiteral("a.bin")}, {QStringLiteral("a.par2"), QStringLiteral("a.par2")},
            {QStringLiteral("b.bin"), QStringLiteral("b.bin")}};
}

void tst_NzbInputViews::calledOffViewGoesUnanswered_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("machine's disk") << QString();
    QTest::newRow("exFAT") << QStringLiteral("exFAT");
}

// Two NZBs complete; the first is called off (a file of it to download again) before its view is
// there: the second is answered, the first's drop follows in that order, the first's view was made
// and is gone, its files back where they were; nothing ran in the asking thread.
void tst_NzbInputViews::calledOffViewGoesUnanswered()
{
    QFETCH(QString, disk);
    const QString folder = downloadFolder(disk);
    if (folder.isEmpty() && !disk.isEmpty())
        QSKIP("no exFAT disk here: it needs root, exfatprogs, exfat-fuse and a loop device");
    QVERIFY(!folder.isEmpty());
    const QString otherFolder = work->filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(otherFolder));

    QStringList answers;
    QThread *asking = QThread::currentThread();
    bool answeredElsewhere = false;
    views->prepare(&first, folder, written(), [&](const NzbInputViews::Prepared &) { answers << "first prepared"; });
    views->prepare(&second, otherFolder, QMap<QString, QString>(), [&](const NzbInputViews::Prepared &prepared) {
        answeredElsewhere |= QThread::currentThread() != asking;
        answers << "second prepared in " + prepared.folder;
    });
    views->drop(&first, folder, [&] {
        answeredElsewhere |= QThread::currentThread() != asking;
        answers << "first dropped";
    });
    QTRY_COMPARE(answers, QStringList({"second prepared in " + otherFolder, "first dropped"}));
    QVERIFY(!answeredElsewhere);
    QVERIFY(!views->hasView(&first));
    QVERIFY(!views->isPreparing(&first));
    QVERIFY(!hasView(folder));
    QCOMPARE(plainFiles(folder), QStringList({"a.bin", "a.par2", "b.bin", "mine.txt"}));
    QCOMPARE(readFile(folder + QStringLiteral("/a.bin")), QByteArray("a.bin"));
}

void tst_NzbInputViews::stepsWritePlacedInTheFolder_data()
{
    calledOffViewGoesUnanswered_data();
}

// What a step wrote in the view (par2's restored file, named as the user's is) takes a free name
// in the download folder, off the asking thread; the user's file stays; the view then goes.
void tst_NzbInputViews::stepsWritePlacedInTheFolder()
{
    QFETCH(QString, disk);
    const QString folder = downloadFolder(disk);
    if (folder.isEmpty() && !disk.isEmpty())
        QSKIP("no exFAT disk here: it needs root, exfatprogs, exfat-fuse and a loop device");
    QVERIFY(!folder.isEmpty());
    QVERIFY(writeFile(folder + QStringLiteral("/c.bin"), "the user's c"));

    QString viewFolder;
    views->prepare(&first, folder, written(), [&](const NzbInputViews::Prepared &prepared) { viewFolder = prepared.folder; });
    QTRY_VERIFY(!viewFolder.isEmpty());
    QVERIFY(views->hasView(&first));
    QCOMPARE(views->folder(&first, folder), viewFolder);
    QCOMPARE(plainFiles(viewFolder).filter(QStringLiteral(".")), QStringList({"a.bin", "a.par2", "b.bin"})); // and the view's mark
    QVERIFY(writeFile(viewFolder + QStringLiteral("/c.bin"), "restored c"));

    QMap<QString, QString> placed;
    bool answered = false;
    views->place(&first, {QStringLiteral("a.bin"), QStringLiteral("c.bin")}, [&](const QMap<QString, QString> &files) {
        placed = files;
        answered = true;
    });
    QTRY_VERIFY(answered);
    QCOMPARE(placed, (QMap<QString, QString>{{QStringLiteral("c (1).bin"), QStringLiteral("c.bin")}}));
    QCOMPARE(views->realPaths(&first, {viewFolder + QStringLiteral("/c.bin")}), QStringList(folder + QStringLiteral("/c (1).bin")));
    bool dropped = false;
    views->drop(&first, folder, [&] { dropped = true; });
    QTRY_VERIFY(dropped);
    QVERIFY(!hasView(folder));
    QCOMPARE(readFile(folder + QStringLiteral("/c.bin")), QByteArray("the user's c"));
    QCOMPARE(readFile(folder + QStringLiteral("/c (1).bin")), QByteArray("restored c"));
    QCOMPARE(plainFiles(folder), QStringList({"a.bin", "a.par2", "b.bin", "c (1).bin", "c.bin", "mine.txt"}));
}

void tst_NzbInputViews::noViewWhereNoStageReads_data()
{
    stepsWritePlacedInTheFolder_data();
}

// The NZB's files beside the user's, none of them one a stage reads (no PAR2 file, archive or split
// file): no view is made, and nothing is moved out of the download folder.
void tst_NzbInputViews::noViewWhereNoStageReads()
{
    QFETCH(QString, disk);
    const QString folder = downloadFolder(disk);
    if (folder.isEmpty() && disk == QLatin1String("exFAT"))
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    QVERIFY(!folder.isEmpty());
    QMap<QString, QString> unread = written();
    unread.remove(QStringLiteral("a.par2"));
    QVERIFY(QFile::remove(folder + QStringLiteral("/a.par2")));
    QString read;
    views->prepare(&first, folder, unread, [&](const NzbInputViews::Prepared &prepared) {
        read = prepared.folder;
        QCOMPARE(plainFiles(folder), QStringList({"a.bin", "b.bin", "mine.txt"}));
    });
    QTRY_VERIFY_WITH_TIMEOUT(!read.isEmpty(), 60000);
    QCOMPARE(read, folder);
    QVERIFY(!hasView(folder));
    QVERIFY(!views->hasView(&first));
}

void tst_NzbInputViews::closedViewsAnswerNoMore_data()
{
    stepsWritePlacedInTheFolder_data();
}

// At the exit the work in hand is finished, and no answer comes after. A view of links stays whole,
// for the next start to remove; where the NZB's files stand in the view themselves (exFAT), they
// come back before the program ends, and the view goes.
void tst_NzbInputViews::closedViewsAnswerNoMore()
{
    QFETCH(QString, disk);
    const QString folder = downloadFolder(disk);
    if (folder.isEmpty() && disk == QLatin1String("exFAT"))
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    QVERIFY(!folder.isEmpty());
    bool answered = false;
    QStringList told;
    views->setMovedBackHandler([&](NzbFiles *nzb, const InputView::MovedBack &back) {
        if (nzb == &first && back.moved && back.stranded.isEmpty())
            told << QStringLiteral("back");
    });
    views->prepare(&first, folder, written(), [&](const NzbInputViews::Prepared &) { answered = true; });
    views->close();
    const bool moved = disk == QLatin1String("exFAT");
    QCOMPARE(hasView(folder), !moved);
    QCOMPARE(told, moved ? QStringList{"back"} : QStringList());
    QCOMPARE(plainFiles(folder), QStringList({"a.bin", "a.par2", "b.bin", "mine.txt"}));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!answered);
    InputView::removeFrom(folder, folder);
    QCOMPARE(plainFiles(folder), QStringList({"a.bin", "a.par2", "b.bin", "mine.txt"}));
}

// Other work on a download folder (a removed NZB's folder cleared) runs after the view asked
// before it is gone, and the exit, which asks for such work itself, gets its answer once closed.
void tst_NzbInputViews::otherWorkFollowsTheViewsAndIsAnsweredOnceClosed()
{
    const QString folder = downloadFolder(QString());
    QVERIFY(!folder.isEmpty());
    bool viewSeen = true;
    bool answered = false;
    views->prepare(&first, folder, written(), [](const NzbInputViews::Prepared &) {});
    views->drop(&first, folder);
    views->runAfter([&viewSeen, folder, this] { viewSeen = hasView(folder); }, [&answered] { answered = true; });
    views->close();
    QVERIFY(!viewSeen);
    QTRY_VERIFY(answered);
    QCOMPARE(plainFiles(folder), QStringList({"a.bin", "a.par2", "b.bin", "mine.txt"}));
}

QTEST_GUILESS_MAIN(tst_NzbInputViews)
#include "tst_NzbInputViews.moc"
