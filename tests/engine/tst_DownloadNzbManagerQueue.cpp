// The NZB queue of the download manager, through its public calls: loading (naming, folders,
// segment paths, unique index and download folder), queueing, removal of NZBs and files,
// reordering, the rebuild after a pause change, queue ids and the queue records they give.
#include "CapturingDestination.h"
#include "ManagerTestSupport.h"
#include "SmallFileSystem.h"

#include "config/AdditionFolderMark.h"
#include "config/AppConfiguration.h"
#include "config/FileNameLimit.h"
#include "config/FolderCheck.h"
#include "config/NzbConfiguration.h"
#include "engine/DecodedFileNames.h"
#include "model/NzbParser.h"
#include "platform/FolderIdentity.h"
#include "platform/writeaside/WriteAside.h"
#include "QsLog/Logger.h"
#include "postprocess/InputView.h"
#include "postprocess/JobFileLedger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <new>

namespace {

QString removalText(DownloadNzbManager::LostAdditionFolder removal)
{
    switch (removal) {
    case DownloadNzbManager::LostAdditionFolder::Untouched:
        return QStringLiteral("untouched");
    case DownloadNzbManager::LostAdditionFolder::Cleared:
        return QStringLiteral("cleared");
    case DownloadNzbManager::LostAdditionFolder::NamesNotNoted:
        return QStringLiteral("names not noted");
    case DownloadNzbManager::LostAdditionFolder::NotItsFolder:
        return QStringLiteral("not its folder");
    case DownloadNzbManager::LostAdditionFolder::FilesStay:
        return QStringLiteral("files stay");
    case DownloadNzbManager::LostAdditionFolder::Unreachable:
        return QStringLiteral("unreachable");
    case DownloadNzbManager::LostAdditionFolder::Replaced:
        return QStringLiteral("replaced");
    }
    return QString();
}

} // namespace

class tst_DownloadNzbManagerQueue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneInstance();
    void loadNames_data();
    void loadNames();
    void loadFolders_data();
    void loadFolders();
    void loadErrors();
    void indexAndFolderStayUnique();
    void indexAndFolderUniqueAfterRestart_data();
    void indexAndFolderUniqueAfterRestart();
    void indexAndFolderOfLaterNzbsStayTaken();
    void destinationInADownloadFolder_data();
    void destinationInADownloadFolder();
    void destinationAfterADownloadFolderMoved();
    void anNzbMadeWhereAnotherWas();
    void newDownloadFolderHoldsNoDestination_data();
    void newDownloadFolderHoldsNoDestination();
    void foldersOfRemovedNzbs_data();
    void foldersOfRemovedNzbs();
    void removedNzbTakesItsOwnFilesAlone();
    void removedNzbsFolderLeftToTheUserIsToldOnce();
    void folderOfLostAddition_data();
    void folderOfLostAddition();
    void filesOfLostAddition_data();
    void filesOfLostAddition();
    void lostAdditionNotedByHand_data();
    void lostAdditionNotedByHand();
    void linksRepointedDuringTheRun_data();
    void linksRepointedDuringTheRun();

    void queue_data();
    void queue();
    void queueNullAndTwice();
    void allPausedNzbStaysReachable();

    void deleteNzbs();
    void excludeFiles();
    void fileBeingDecodedIsNotExcluded();
    void reorder_data();
    void reorder();
    void reorderKeepsRelativeOrder();
    void pauseRebuild();
    void queueIdsAndRecords();
    void nzbAtPosition_data();
    void nzbAtPosition();
    void decodeQueueSkipsRemoved();
    void fileWarnings();
    void undownloadableSegmentsAreGivenUp();
    void queueBytesRoundTrip();

private:
    NzbFiles *queueBesideUsersFile();
    QString loadFile(const QString &fileName, const QByteArray &document);
    NzbFiles *load(const QString &fileName, const QStringList &subjects, int segments = 2,
                   const QString &name = QString(), const QString &destination = QString());
    NzbFiles *queue(NzbFiles *nzb, int row);
    QString expand(QString text) const;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestDownloadManager> manager;
};

void tst_DownloadNzbManagerQueue::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    manager.reset(new TestDownloadManager);
    manager->strCacheFolder = dir->filePath(QStringLiteral("Cache"));
    manager->strDownloadFolder = dir->filePath(QStringLiteral("Download"));
    manager->strDestinationFolder = dir->filePath(QStringLiteral("Destination"));
    AppConfiguration *config = AppConfiguration::getInstance();
    config->autoSmartDownload = true;
    config->autoCreateSubFolderInDestination = true;
    config->nzbConfiguration.listNzbFiles.clear();
    QDir(AppConfiguration::getNzbFolder()).removeRecursively();
}

void tst_DownloadNzbManagerQueue::cleanup()
{
    AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles.clear();
    manager.reset();
    dir.reset();
}

QString tst_DownloadNzbManagerQueue::loadFile(const QString &fileName, const QByteArray &document)
{
    const QString path = dir->filePath(fileName);
    writeBytes(path, document);
    return path;
}

NzbFiles *tst_DownloadNzbManagerQueue::load(const QString &fileName, const QStringList &subjects, int segments,
                                            const QString &name, const QString &destination)
{
    QString error;
    NzbFiles *nzb = manager->loadNzbFile(loadFile(fileName, nzbDocument(subjects, segments, 100, fileName)), error,
                                         name, destination);
    if (!nzb)
        qWarning() << "load failed:" << error;
    return nzb;
}

NzbFiles *tst_DownloadNzbManagerQueue::queue(NzbFiles *nzb, int row)
{
    nzb->pTreeItem = fakeRow(row);
    QString error;
    manager->queueNzbFiles(nzb, error);
    return nzb;
}

void tst_DownloadNzbManagerQueue::oneInstance()
{
    DownloadNzbManager *first = DownloadNzbManager::getInstance();
    QVERIFY(first);
    QCOMPARE(DownloadNzbManager::getInstance(), first);
    QVERIFY(first != manager.get());
}

void tst_DownloadNzbManagerQueue::loadNames_data()
{
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty name: first subject in download order")
        << QStringList{"b.rar", "a.par2"} << QString() << "a.par2";
    QTest::newRow("blank name counts as empty") << QStringList{"x.bin"} << "   " << "x.bin";
    QTest::newRow("the nine characters go")
        << QStringList{"a\\b/c:d*e?f\"g<h>i|j.rar"} << QString() << "abcdefghij.rar";
    QTest::newRow("cut to 50, then trimmed")
        << QStringList{QString(49, QLatin1Char('x')) + " yyy.bin"} << QString() << QString(49, QLatin1Char('x'));
    QTest::newRow("a given name stays as it is") << QStringList{"x.bin"} << "  My NZB  " << "  My NZB  ";
    QTest::newRow("no file") << QStringList{} << QString() << "Unknown NZB Subject";
}

void tst_DownloadNzbManagerQueue::loadNames()
{
    QFETCH(QStringList, subjects);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    std::unique_ptr<NzbFiles> nzb(load(QStringLiteral("n.nzb"), subjects, 2, name));
    QVERIFY(nzb);
    QCOMPARE(nzb->strName, expected);
}

void tst_DownloadNzbManagerQueue::loadFolders_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("subFolder");
    QTest::addColumn<QString>("expectedDestination");

    const QString cwd = QDir::currentPath();
    QTest::newRow("empty: the configured destination, with a sub-folder")
        << QString() << true << "@dest/Show.S01E01";
    QTest::newRow("empty, no sub-folder") << QString() << false << "@dest";
    QTest::newRow("given folder") << "@tmp/Elsewhere" << true << "@tmp/Elsewhere/Show.S01E01";
    QTest::newRow("blanks are a folder of their own") << "   " << false << cwd + "/   ";
}

void tst_DownloadNzbManagerQueue::loadFolders()
{
    QFETCH(QString, destination);
    QFETCH(bool, subFolder);
    QFETCH(QString, expectedDestination);
    const auto expand = [this](QString text) {
        return text.replace(QStringLiteral("@dest"), manager->strDestinationFolder).replace(QStringLiteral("@tmp"), dir->path());
    };
    AppConfiguration::getInstance()->autoCreateSubFolderInDestination = subFolder;

    const QStringList subjects{"\"movie.part02.rar\" yEnc (1/2)", "\"movie.part01.rar\" yEnc (1/2)",
                               "\"movie.vol01+02.par2\" yEnc (1/1)", "\"movie.par2\" yEnc (1/1)"};
    std::unique_ptr<NzbFiles> nzb(load(QStringLiteral("f.nzb"), subjects, 2, QStringLiteral("Show.S01E01.720p"),
                                       expand(destination)));
    QVERIFY(nzb);
    QCOMPARE(nzb->strDestination, expand(expectedDestination));
    // Download order: the PAR2 index first, then RAR in subject order, the volumes last and paused.
    const QList<NzbFile *> files = nzb->getFiles();
    QCOMPARE(files.size(), 4);
    QCOMPARE(files.at(0)->getSubject(), subjects.at(3));
    QCOMPARE(files.at(1)->getSubject(), subjects.at(1));
    QVERIFY(files.at(3)->bPaused);
    QVERIFY(!files.at(0)->bPaused && !files.at(1)->bPaused && !files.at(2)->bPaused);
    QCOMPARE(nzb->strDownloadFolder, manager->strDownloadFolder + "/movie");
    QCOMPARE(files.at(2)->getSegments().at(1)->getTempFilePath(), manager->strCacheFolder + "/0-2/2.tmp");
}

void tst_DownloadNzbManagerQueue::loadErrors()
{
    QString error;
    QVERIFY(!manager->loadNzbFile(dir->filePath(QStringLiteral("absent.nzb")), error, QString(), QString()));
    QCOMPARE(error, QStringLiteral("File does not exist"));
    error.clear();
    QVERIFY(!manager->loadNzbFile(loadFile(QStringLiteral("bad.nzb"), "<nzb><file subject=\"x\">"), error, QString(), QString()));
    QCOMPARE(error, QStringLiteral("NZB contains error(s)"));
    QVERIFY(manager->listNzbFiles.isEmpty());
}

// The same NZB loaded three times, one copy removed, then a fourth: every copy writes its own
// segment folders and assembles in its own download folder; a stale segment folder of the
// Cache folder is never reused either.
void tst_DownloadNzbManagerQueue::indexAndFolderStayUnique()
{
    const QStringList subjects{"\"same.bin\" yEnc (1/2)"};
    NzbFiles *a = queue(load(QStringLiteral("a.nzb"), subjects), 1);
    NzbFiles *b = queue(load(QStringLiteral("b.nzb"), subjects), 2);
    NzbFiles *c = queue(load(QStringLiteral("c.nzb"), subjects), 3);
    QVERIFY(a && b && c);
    const QString root = manager->strDownloadFolder + "/same";
    QCOMPARE(a->strDownloadFolder, root);
    QCOMPARE(b->strDownloadFolder, root + " (2)");
    QCOMPARE(c->strDownloadFolder, root + " (3)");
    const auto tempFolder = [](NzbFiles *nzb) { return nzb->getFileAt(0)->getSegments().first()->strTempFolder; };
    QCOMPARE(tempFolder(a), manager->strCacheFolder + "/0-0");
    QCOMPARE(tempFolder(b), manager->strCacheFolder + "/1-0");
    QCOMPARE(tempFolder(c), manager->strCacheFolder + "/2-0");

    manager->deleteNzbList({fakeRow(1)});
    QVERIFY(QDir().mkpath(manager->strCacheFolder + "/3-5"));
    QVERIFY(QDir().mkpath(manager->strDownloadFolder + "/same (4)"));
    NzbFiles *d = queue(load(QStringLiteral("d.nzb"), subjects), 4);
    QVERIFY(d);
    QCOMPARE(tempFolder(d), manager->strCacheFolder + "/4-0");
    QCOMPARE(d->strDownloadFolder, root + " (5)");
}

void tst_DownloadNzbManagerQueue::indexAndFolderUniqueAfterRestart_data()
{
    QTest::addColumn<bool>("queuedFirst");
    QTest::newRow("restored NZBs queued before the new one") << true;
    QTest::newRow("restored NZBs only in the saved queue") << false;
}

// A restart: the queue records of two NZBs are written, read back by a fresh configuration
// and manager, and the same NZB is added once more.
void tst_DownloadNzbManagerQueue::indexAndFolderUniqueAfterRestart()
{
    QFETCH(bool, queuedFirst);
    AppConfiguration *config = AppConfiguration::getInstance();
    const QStringList subjects{"\"same.bin\" yEnc (1/2)"};
    NzbFiles *a = queue(load(QStringLiteral("a.nzb"), subjects), 1);
    NzbFiles *b = queue(load(QStringLiteral("b.nzb"), subjects), 2);
    a->iQueueId = 0;
    b->iQueueId = 1;
    QVERIFY(config->nzbConfiguration.saveNzb(a));
    QVERIFY(config->nzbConfiguration.saveNzb(b));
    const QString cache = manager->strCacheFolder;
    const QString download = manager->strDownloadFolder;

    manager.reset(new TestDownloadManager);
    manager->strCacheFolder = cache;
    manager->strDownloadFolder = download;
    manager->strDestinationFolder = dir->filePath(QStringLiteral("Destination"));
    config->nzbConfiguration.loadNzbs();
    const QList<NzbFiles *> restored = config->nzbConfiguration.listNzbFiles;
    QCOMPARE(restored.size(), 2);
    if (queuedFirst) {
        for (NzbFiles *nzb : restored)
            queue(nzb, 10 + nzb->iQueueId);
    }

    std::unique_ptr<NzbFiles> fresh(load(QStringLiteral("c.nzb"), subjects));
    QVERIFY(fresh);
    QCOMPARE(fresh->getFileAt(0)->getSegments().first()->strTempFolder, cache + "/2-0");
    QCOMPARE(fresh->strDownloadFolder, download + "/same (3)");
    if (!queuedFirst)
        qDeleteAll(restored);
}

// NZBs that come into the saved queue after the first additions (appended to it, or in a saved
// queue put in its place) keep their segment folders and download folder: no later NZB gets them.
void tst_DownloadNzbManagerQueue::indexAndFolderOfLaterNzbsStayTaken()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    const QStringList subjects{"\"same.bin\" yEnc (1/2)"};
    const QString root = manager->strDownloadFolder + "/same";
    const auto tempFolder = [](NzbFiles *nzb) { return nzb->getFileAt(0)->getSegments().first()->strTempFolder; };
    // Read as another run left it: segment folders of index `index`, its own download folder.
    const auto restored = [&](const QString &fileName, int index, const QString &folder) {
        QString error;
        NzbFiles *nzb = NzbParser::parseFile(loadFile(fileName, nzbDocument(subjects, 2, 100, fileName)), error);
        nzb->setSegmentPaths(manager->strCacheFolder, index);
        nzb->strDownloadFolder = folder;
        return nzb;
    };
    std::unique_ptr<NzbFiles> a(load(QStringLiteral("a.nzb"), subjects));
    QCOMPARE(tempFolder(a.get()), manager->strCacheFolder + "/0-0");
    std::unique_ptr<NzbFiles> appended(restored(QStringLiteral("r.nzb"), 1, root + " (2)"));
    config->nzbConfiguration.listNzbFiles.append(appended.get());
    std::unique_ptr<NzbFiles> b(load(QStringLiteral("b.nzb"), subjects));
    QCOMPARE(tempFolder(b.get()), manager->strCacheFolder + "/2-0");
    QCOMPARE(b->strDownloadFolder, root + " (3)");

    std::unique_ptr<NzbFiles> replacing(restored(QStringLiteral("s.nzb"), 3, root + " (4)"));
    config->nzbConfiguration.listNzbFiles = QList<NzbFiles *>{replacing.get()};
    std::unique_ptr<NzbFiles> c(load(QStringLiteral("c.nzb"), subjects));
    for (const NzbFiles *other : {a.get(), b.get(), replacing.get()}) {
        QVERIFY(tempFolder(c.get()) != tempFolder(const_cast<NzbFiles *>(other)));
        QVERIFY(c->strDownloadFolder != other->strDownloadFolder);
    }
    config->nzbConfiguration.listNzbFiles.clear();
}

// "@" is the test's folder.
QString tst_DownloadNzbManagerQueue::expand(QString text) const
{
    return text.replace(QLatin1Char('@'), dir->path());
}

void tst_DownloadNzbManagerQueue::destinationInADownloadFolder_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("refused");
    // The NZB "show" downloads into @/Download/movie; @/link leads there, @/dl-link to @/Download.
    QTest::newRow("the download folder itself") << "queued" << "@/Download/movie" << true;
    QTest::newRow("a trailing separator") << "queued" << "@/Download/movie/" << true;
    QTest::newRow("a folder inside, not made yet") << "queued" << "@/Download/movie/keep/deeper" << true;
    QTest::newRow("through ..") << "queued" << "@/Download/other/../movie/keep" << true;
    QTest::newRow("through a link to the download folder") << "queued" << "@/link/keep" << true;
    QTest::newRow("through a link to the Download folder") << "queued" << "@/dl-link/movie/keep" << true;
    QTest::newRow("a name that only begins alike") << "queued" << "@/Download/movie 2/keep" << false;
    QTest::newRow("the folder above") << "queued" << "@/Download" << false;
    QTest::newRow("elsewhere") << "queued" << "@/Destination/movie" << false;
    QTest::newRow("a relative path") << "queued" << "Download/movie/keep" << false;
    QTest::newRow("an NZB removed during the run") << "removed" << "@/link/keep" << true;
    QTest::newRow("an NZB of the saved queue only") << "saved" << "@/Download/movie/keep" << true;
    QTest::newRow("an ended NZB whose folder is gone") << "ended" << "@/Download/movie/keep" << false;
    QTest::newRow("an ended NZB whose folder is still there") << "ended, folder kept" << "@/link/keep" << true;
    // Its download folder read through the link it was given by.
    QTest::newRow("a Download folder given through a link") << "queued through a link" << "@/Download/movie/keep"
                                                            << true;
}

// A destination (or a folder of the settings) inside the download folder of a known NZB, which
// goes once that NZB has ended, is refused with the folder and the NZB named; through links too.
void tst_DownloadNzbManagerQueue::destinationInADownloadFolder()
{
    QFETCH(QString, where);
    QFETCH(QString, destination);
    QFETCH(bool, refused);
    QVERIFY(QDir().mkpath(expand("@/Download/other")));
    QVERIFY(QFile::link(expand("@/Download"), expand("@/dl-link")));
    // Others around it, so that the one that holds the folder is picked out among them.
    for (int i = 0; i < 5; ++i)
        queue(load(QStringLiteral("o%1.nzb").arg(i), {QStringLiteral("\"film %1.bin\" yEnc (1/2)").arg(i)}), 10 + i);
    if (where == QLatin1String("queued through a link"))
        manager->strDownloadFolder = expand("@/dl-link");
    std::unique_ptr<NzbFiles> saved;
    NzbFiles *show = load(QStringLiteral("show.nzb"), {"\"movie.bin\" yEnc (1/2)"}, 2, QStringLiteral("show"));
    QVERIFY(show);
    QCOMPARE(show->strDownloadFolder, manager->strDownloadFolder + QStringLiteral("/movie"));
    QVERIFY(QDir().mkpath(show->strDownloadFolder));
    QVERIFY(QFile::link(expand("@/Download/movie"), expand("@/link")));
    if (where == QLatin1String("saved")) {
        saved.reset(show);
        AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles.append(show);
    } else {
        queue(show, 1);
    }
    if (where == QLatin1String("removed")) {
        manager->deleteNzbList({fakeRow(1)});
        QVERIFY(show->bDeleted);
    }
    if (where.startsWith(QLatin1String("ended"))) {
        show->bCleaned = true;
        if (where == QLatin1String("ended"))
            QVERIFY(QDir(show->strDownloadFolder).removeRecursively());
    }

    const QString why = manager->whyInsideDownloadFolder(expand(destination));
    QCOMPARE(!why.isEmpty(), refused);
    if (refused)
        QCOMPARE(why, QStringLiteral("%1 is within %2, the download folder of NZB show, which is removed once that NZB "
                                     "has ended")
                          .arg(expand(destination), show->strDownloadFolder));
    const QString notUsable = manager->whyFolderNotUsable(expand(destination));
    if (refused)
        QCOMPARE(notUsable, why);
    else
        QVERIFY2(!notUsable.contains(QStringLiteral("download folder of NZB")), qPrintable(notUsable));
}

// Once an NZB has moved to another download folder, a destination is refused in its new folder,
// and no longer in its old one.
void tst_DownloadNzbManagerQueue::destinationAfterADownloadFolderMoved()
{
    NzbFiles *show = queue(load(QStringLiteral("show.nzb"), {"\"movie.bin\" yEnc (1/2)"}, 2, QStringLiteral("show")), 1);
    QVERIFY(show);
    const QString before = show->strDownloadFolder;
    QVERIFY(!manager->whyInsideDownloadFolder(before + "/keep").isEmpty());
    // As adoptUsableDownloadFolder does: in place, then said.
    show->strDownloadFolder = expand("@/Elsewhere/movie");
    manager->foldersOfNzbChanged(show);
    QVERIFY(manager->whyInsideDownloadFolder(before + "/keep").isEmpty());
    QVERIFY(!manager->whyInsideDownloadFolder(expand("@/Elsewhere/movie/keep")).isEmpty());
    // Changed in place without a word: what is found where it was is looked at where it is now.
    show->strDownloadFolder = expand("@/Third/movie");
    QVERIFY(manager->whyInsideDownloadFolder(expand("@/Elsewhere/movie/keep")).isEmpty());
    QVERIFY(!manager->whyInsideDownloadFolder(expand("@/Third/movie/keep")).isEmpty());
}

// An NZB of the saved queue freed, and another made at its address and put in its place before
// the next check: the check goes by the new one's folder.
void tst_DownloadNzbManagerQueue::anNzbMadeWhereAnotherWas()
{
    QList<NzbFiles *> &saved = AppConfiguration::getInstance()->nzbConfiguration.listNzbFiles;
    alignas(NzbFiles) unsigned char place[sizeof(NzbFiles)];
    const auto make = [&](const QString &name) {
        auto *nzb = new (place) NzbFiles;
        nzb->strName = name;
        nzb->strDownloadFolder = expand("@/Download/") + name;
        saved.append(nzb);
        return nzb;
    };
    NzbFiles *first = make(QStringLiteral("first"));
    QVERIFY(!manager->whyInsideDownloadFolder(expand("@/Download/first/keep")).isEmpty());
    saved.removeAll(first);
    first->~NzbFiles();
    NzbFiles *second = make(QStringLiteral("second"));
    QCOMPARE(static_cast<void *>(second), static_cast<void *>(place));
    QVERIFY(!manager->whyInsideDownloadFolder(expand("@/Download/second/keep")).isEmpty());
    QVERIFY(manager->whyInsideDownloadFolder(expand("@/Download/first/keep")).isEmpty());
    saved.removeAll(second);
    second->~NzbFiles();
}

void tst_DownloadNzbManagerQueue::newDownloadFolderHoldsNoDestination_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<QString>("folder");
    QTest::newRow("a destination inside") << "@/Download/movie/keep" << "" << "@/Download/movie (2)";
    QTest::newRow("the destination itself") << "@/Download/movie" << "" << "@/Download/movie (2)";
    QTest::newRow("a destination inside, through a link") << "@/dl-link/movie/keep" << "" << "@/Download/movie (2)";
    QTest::newRow("a destination that only begins alike") << "@/Download/movie 2" << "" << "@/Download/movie";
    QTest::newRow("a destination changed to one inside") << "@/Destination/kept" << "@/Download/movie/keep"
                                                         << "@/Download/movie (2)";
    QTest::newRow("a destination changed from one inside") << "@/Download/movie/keep" << "@/Destination/kept"
                                                           << "@/Download/movie";
}

// A new download folder never holds the destination of a known NZB (whose files its clean-up
// would move or remove with it): the next free name is taken instead.
void tst_DownloadNzbManagerQueue::newDownloadFolderHoldsNoDestination()
{
    QFETCH(QString, destination);
    QFETCH(QString, changedTo);
    QFETCH(QString, folder);
    QVERIFY(QDir().mkpath(expand("@/Download")));
    QVERIFY(QFile::link(expand("@/Download"), expand("@/dl-link")));
    AppConfiguration::getInstance()->autoCreateSubFolderInDestination = false;
    NzbFiles *other = queue(load(QStringLiteral("other.nzb"), {"\"other.bin\" yEnc (1/2)"}, 2, QStringLiteral("other"),
                                 expand(destination)),
                            1);
    QVERIFY(other);
    QCOMPARE(other->getDestination(), expand(destination));
    if (!changedTo.isEmpty()) {
        // Known before its destination changes, which the destination command does in place,
        // then says.
        QVERIFY(manager->whyInsideDownloadFolder(expand("@/Destination/x")).isEmpty());
        other->setDestination(expand(changedTo), false);
        manager->foldersOfNzbChanged(other);
    }
    std::unique_ptr<NzbFiles> fresh(load(QStringLiteral("fresh.nzb"), {"\"movie.bin\" yEnc (1/2)"}));
    QVERIFY(fresh);
    QCOMPARE(fresh->strDownloadFolder, expand(folder));
}

void tst_DownloadNzbManagerQueue::foldersOfRemovedNzbs_data()
{
    QTest::addColumn<QString>("goneDestination");
    QTest::addColumn<QString>("otherDestination");
    QTest::addColumn<QString>("otherFolder"); // empty: the download folder it was given
    QTest::addColumn<bool>("otherRemoved");
    QTest::addColumn<bool>("folderGoes");
    // The NZB "gone" downloads into @/Download/gone; @/gone-link leads there.
    QTest::newRow("nothing of another inside") << "@/Destination/gone" << "@/Destination/other" << "" << false << true;
    QTest::newRow("another's destination inside") << "@/Destination/gone" << "@/Download/gone/keep" << "" << false << false;
    QTest::newRow("another's destination inside, through a link")
        << "@/Destination/gone" << "@/gone-link/keep" << "" << false << false;
    QTest::newRow("a destination that only begins alike") << "@/Destination/gone" << "@/Download/gone 2" << "" << false << true;
    QTest::newRow("its own destination inside") << "@/Download/gone/mine" << "@/Destination/other" << "" << false << false;
    QTest::newRow("the destination of another removed NZB inside")
        << "@/Destination/gone" << "@/Download/gone/keep" << "" << true << false;
    QTest::newRow("both removed, nothing of the other inside")
        << "@/Destination/gone" << "@/Destination/other" << "" << true << true;
    QTest::newRow("another's download folder inside")
        << "@/Destination/gone" << "@/Destination/other" << "@/Download/gone/other" << false << false;
    QTest::newRow("another's download folder inside, through a link")
        << "@/Destination/gone" << "@/Destination/other" << "@/gone-link/other" << false << false;
    QTest::newRow("the download folder of another removed NZB inside")
        << "@/Destination/gone" << "@/Destination/other" << "@/Download/gone/other" << true << true;
}

// The download folder of a removed NZB goes (at the exit, for all removed at once) unless it holds
// a destination, or the download folder of another NZB that still holds its files, or its own
// destination; by their paths as written and as read through links.
void tst_DownloadNzbManagerQueue::foldersOfRemovedNzbs()
{
    QFETCH(QString, goneDestination);
    QFETCH(QString, otherDestination);
    QFETCH(QString, otherFolder);
    QFETCH(bool, otherRemoved);
    QFETCH(bool, folderGoes);
    AppConfiguration::getInstance()->autoCreateSubFolderInDestination = false;
    NzbFiles *gone = queue(load(QStringLiteral("gone.nzb"), {"\"gone.bin\" yEnc (1/2)"}, 2, QStringLiteral("gone"),
                                expand(goneDestination)),
                           1);
    QVERIFY(gone);
    QCOMPARE(gone->strDownloadFolder, expand("@/Download/gone"));
    QVERIFY(QDir().mkpath(gone->strDownloadFolder));
    QVERIFY(QFile::link(gone->strDownloadFolder, expand("@/gone-link")));
    NzbFiles *other = queue(load(QStringLiteral("other.nzb"), {"\"other.bin\" yEnc (1/2)"}, 2, QStringLiteral("other"),
                                 expand(otherDestination)),
                            2);
    QVERIFY(other);
    QVERIFY(!FolderCheck::holds(gone->strDownloadFolder, other->strDownloadFolder));
    if (!otherFolder.isEmpty()) {
        other->strDownloadFolder = expand(otherFolder);
        QVERIFY(QDir().mkpath(other->strDownloadFolder));
        manager->foldersOfNzbChanged(other);
    }
    for (const NzbFiles *nzb : {gone, other})
        QVERIFY(QDir().mkpath(nzb->getDestination()));
    QFile file(gone->strDownloadFolder + QStringLiteral("/gone.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();

    manager->deleteNzbList({fakeRow(1)});
    QList<const NzbFiles *> removed{gone};
    if (otherRemoved) {
        manager->deleteNzbList({fakeRow(2)});
        removed.append(other);
    }
    manager->removeFoldersOfRemovedNzbs(removed);
    QVERIFY(manager->waitForFolderRemovals(-1));
    QCOMPARE(!QFileInfo::exists(gone->strDownloadFolder), folderGoes);
    // A destination is never removed with it.
    for (const NzbFiles *nzb : {gone, other}) {
        if (!FolderCheck::holds(gone->strDownloadFolder, nzb->getDestination()))
            QVERIFY(QFileInfo(nzb->getDestination()).isDir());
    }
    if (!folderGoes)
        QVERIFY(QFileInfo::exists(gone->strDownloadFolder + QStringLiteral("/gone.bin")));
}

void tst_DownloadNzbManagerQueue::folderOfLostAddition_data()
{
    QTest::addColumn<bool>("namesNoted");
    QTest::addColumn<QString>("usersFile");    // a file of the user's in the folder; empty: none
    QTest::addColumn<QString>("queuedFolder"); // the download folder of an NZB of the queue; empty: its own
    QTest::addColumn<QString>("outcome");
    // The note names @/Download/lost, which the program made, and, when it tells them, the names
    // its files ask for.
    QTest::newRow("only what the program made") << true << "" << "" << "cleared";
    QTest::newRow("a file of the user's beside it") << true << "notes.txt" << "" << "files stay";
    QTest::newRow("a note that does not tell the names") << false << "" << "" << "names not noted";
    QTest::newRow("a queued NZB's download folder inside") << true << "" << "@/Download/lost/queued" << "untouched";
    QTest::newRow("a queued NZB's download folder") << true << "" << "@/Download/lost" << "untouched";
    QTest::newRow("inside a queued NZB's download folder") << true << "" << "@/Download" << "untouched";
}

// The download folder that an NZB lost while being added took: what the program made there goes
// (the files its posted files named, what it wrote aside), then the folder when nothing else is
// left in it; what it cannot tell from the user's stays, and is said to; and nothing of it goes
// when a queued NZB's folders are in play.
void tst_DownloadNzbManagerQueue::folderOfLostAddition()
{
    QFETCH(bool, namesNoted);
    QFETCH(QString, usersFile);
    QFETCH(QString, queuedFolder);
    QFETCH(QString, outcome);
    NzbFiles *queued = queue(load(QStringLiteral("queued.nzb"), {"\"queued.bin\" yEnc (1/2)"}, 2), 1);
    QVERIFY(queued);
    if (!queuedFolder.isEmpty()) {
        queued->strDownloadFolder = expand(queuedFolder);
        manager->foldersOfNzbChanged(queued);
    }
    NzbConfiguration::AdditionNote note{QStringLiteral("lost"), QStringLiteral("/nzbs/lost.nzb"), QString(), QString(),
                                        expand(QStringLiteral("@/Download/lost"))};
    const QString lost = note.downloadFolder;
    note.madeFolder = FolderIdentity::make(lost);
    QVERIFY(!note.madeFolder.isEmpty());
    if (namesNoted) {
        note.fileNames = QStringList{QStringLiteral("lost.bin"), QStringLiteral("lost part.bin")};
        note.fileNamesNoted = QDateTime::currentDateTime();
    }
    QVERIFY(writeBytes(lost + QStringLiteral("/lost.bin"), "decoded"));
    const QString aside = WriteAside::make(lost, lost);
    QVERIFY(!aside.isEmpty());
    QVERIFY(writeBytes(WriteAside::partialIn(aside, QStringLiteral("lost part.bin")), "partial"));
    if (!usersFile.isEmpty())
        QVERIFY(writeBytes(lost + QLatin1Char('/') + usersFile, "the user's"));

    QCOMPARE(removalText(manager->removeFolderOfLostAddition(note)), outcome);
    const bool programsGo = outcome == QLatin1String("cleared") || outcome == QLatin1String("files stay");
    QCOMPARE(!QFileInfo::exists(lost + QStringLiteral("/lost.bin")), programsGo);
    QCOMPARE(WriteAside::find(lost, lost).isEmpty(), outcome != QLatin1String("untouched"));
    QCOMPARE(QFileInfo::exists(lost), outcome != QLatin1String("cleared"));
    if (!usersFile.isEmpty())
        QVERIFY(QFileInfo::exists(lost + QLatin1Char('/') + usersFile));
}

void tst_DownloadNzbManagerQueue::filesOfLostAddition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // "file", "old file" (written before the note), "folder", "link"
    QTest::addColumn<bool>("goes");
    // The note names "lost.bin", "Ünïcode ä.mkv" and a name too long for the folder's file system.
    QTest::newRow("the asked name") << "lost.bin" << "file" << true;
    QTest::newRow("a numbered one") << "lost.bin (2)" << "file" << true;
    QTest::newRow("a raw copy") << "lost.bin (segment 3)" << "file" << true;
    QTest::newRow("a numbered raw copy") << "lost.bin (segment 3) (4)" << "file" << true;
    QTest::newRow("another asked name") << "Ünïcode ä.mkv" << "file" << true;
    QTest::newRow("the long name cut short") << "long" << "file" << true;
    QTest::newRow("the long name cut short, numbered") << "long (2)" << "file" << true;
    QTest::newRow("the asked name written before the note") << "lost.bin" << "old file" << false;
    QTest::newRow("the asked name in other letters") << "LOST.bin" << "file" << false;
    QTest::newRow("a name that begins with it") << "lost.bin.txt" << "file" << false;
    QTest::newRow("a part of it") << "lost" << "file" << false;
    QTest::newRow("a name numbered otherwise") << "lost.bin(2)" << "file" << false;
    QTest::newRow("the user's numbered file") << "notes (2).txt" << "file" << false;
    QTest::newRow("a folder of that name") << "lost.bin (5)" << "folder" << false;
    QTest::newRow("a link of that name") << "lost.bin (6)" << "link" << false;
}

// What of the lost addition's download folder (the one the program made) the program made, told
// by the names its posted files ask for: the name itself and its series (numbered, raw copies, cut short as its file
// system needs), written since the note named them; no other name, nothing older, and never a
// folder or a link.
void tst_DownloadNzbManagerQueue::filesOfLostAddition()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, goes);
    const QString lost = expand(QStringLiteral("@/Download/lost"));
    const FolderIdentity madeFolder = FolderIdentity::make(lost);
    QVERIFY(!madeFolder.isEmpty());
    const int maxBytes = FileNameLimit::maxBytes(lost);
    const QString longName = QString(maxBytes, QLatin1Char('x')) + QStringLiteral(".part01.rar");
    if (name.startsWith(QLatin1String("long"))) {
        const int n = name == QLatin1String("long") ? 1 : 2;
        name = DecodedFileNames::fittedCandidate(longName, DecodedFileNames::Use::Output, 0, n, maxBytes);
        QVERIFY(FileNameLimit::bytesOf(name) <= maxBytes);
    }
    const QString path = lost + QLatin1Char('/') + name;
    const QString usersFile = expand(QStringLiteral("@/users.bin"));
    QVERIFY(writeBytes(usersFile, "the user's"));
    const QDateTime noted = QDateTime::currentDateTime();
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(usersFile, path));
    } else {
        QVERIFY(writeBytes(path, "decoded"));
        QFile file(path);
        if (kind == QLatin1String("old file"))
            QVERIFY(file.open(QIODevice::ReadWrite)
                    && file.setFileTime(noted.addDays(-3), QFileDevice::FileModificationTime));
    }
    QVERIFY(writeBytes(lost + QStringLiteral("/notes.txt"), "the user's"));

    NzbConfiguration::AdditionNote note{QStringLiteral("lost"), QStringLiteral("/nzbs/lost.nzb"), QString(), QString(),
                                        lost};
    note.fileNames = QStringList{QStringLiteral("lost.bin"), QStringLiteral("Ünïcode ä.mkv"), longName};
    note.fileNamesNoted = noted;
    note.madeFolder = madeFolder;
    manager->removeFolderOfLostAddition(note);
    QCOMPARE(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink(), goes);
    QVERIFY(QFileInfo::exists(lost + QStringLiteral("/notes.txt")));
    QVERIFY(QFileInfo::exists(usersFile));
}

void tst_DownloadNzbManagerQueue::lostAdditionNotedByHand_data()
{
    QTest::addColumn<QString>("folder");   // the folder the note names
    QTest::addColumn<QString>("identity"); // what the note says of the folder the program made
    QTest::addColumn<qint64>("notedAgoS"); // when the note says the names were noted
    QTest::addColumn<qint64>("fileAgoS");  // when the file of a noted name in the folder was written; -1: none
    QTest::addColumn<QString>("outcome");
    const qint64 day = 24 * 3600;
    // A machine that sets its clock after boot: the addition was noted a day early; the user's
    // file of that name was written before the addition, after the time the note says.
    QTest::newRow("the clock behind at the addition, a folder the program did not make")
        << "@/Download/lost" << "none" << 2 * day << day << "not its folder";
    QTest::newRow("a folder outside the Download folder") << "@/Documents" << "none" << qint64(0) << qint64(0)
                                                          << "not its folder";
    QTest::newRow("its folder removed and made anew") << "@/Download/lost" << "made anew" << qint64(60) << qint64(0)
                                                      << "not its folder";
    QTest::newRow("a link to the folder it made") << "@/Download/lost" << "a link" << qint64(60) << qint64(0)
                                                  << "not its folder";
    QTest::newRow("an identity that cannot be read") << "@/Download/lost" << "garbled" << qint64(60) << qint64(0)
                                                     << "not its folder";
    // Stopped between the making of its folder and the note of it: the folder is empty.
    QTest::newRow("an empty folder it did not note") << "@/Download/lost" << "none" << qint64(60) << qint64(-1)
                                                     << "cleared";
    QTest::newRow("an empty folder it did not make") << "@/Download/lost" << "made anew" << qint64(60) << qint64(-1)
                                                     << "not its folder";
    QTest::newRow("an empty folder outside the Download folder") << "@/Documents" << "none" << qint64(60)
                                                                 << qint64(-1) << "not its folder";
    // In the folder the program made, a file of a noted name is the program's: the clock was
    // behind at the addition, the file written by it after.
    QTest::newRow("its folder, the clock behind at the addition")
        << "@/Download/lost" << "its own" << 2 * day << qint64(0) << "cleared";
    // The clock was ahead at the addition and set back since: the file is dated before the note.
    QTest::newRow("its folder, the clock set back since") << "@/Download/lost" << "its own" << -day << qint64(0)
                                                          << "files stay";
    // A file system that keeps no moment of birth (ext3, ext4 of small inodes, NFS v3): a folder
    // the user made anew where the program's was removed takes its inode. The note tells the inode
    // of the folder there now, and no moment of birth, as it would there; only the program's mark
    // tells its own folder.
    QTest::newRow("no moment of birth kept: its folder made anew by the user")
        << "@/Download/lost" << "birthless, unmarked" << qint64(60) << qint64(0) << "not its folder";
    QTest::newRow("no moment of birth kept: its folder, with its mark")
        << "@/Download/lost" << "birthless, marked" << qint64(60) << qint64(0) << "cleared";
    QTest::newRow("no moment of birth kept: its folder, with its mark, outside the Download folder")
        << "@/Documents/lost" << "birthless, marked" << qint64(60) << qint64(0) << "cleared";
    // Stopped once its mark was removed, before the folder was: the folder is empty.
    QTest::newRow("no moment of birth kept: an empty folder, its mark gone")
        << "@/Download/lost" << "birthless, unmarked" << qint64(60) << qint64(-1) << "cleared";
    QTest::newRow("no moment of birth kept: an empty folder outside the Download folder, no mark")
        << "@/Documents/lost" << "birthless, unmarked" << qint64(60) << qint64(-1) << "not its folder";
    // Its folder not there: gone for good while its file system is the one at its path; else that
    // file system is not mounted there now (a disk not mounted yet), and a later start may find it.
    QTest::newRow("its folder removed") << "@/Download/lost" << "removed" << qint64(60) << qint64(-1) << "untouched";
    QTest::newRow("its folder not there, nor its file system")
        << "@/Download/lost" << "not mounted" << qint64(60) << qint64(-1) << "unreachable";
    QTest::newRow("its folder not there, nor its file system, no moment of birth kept")
        << "@/Download/lost" << "not mounted, birthless" << qint64(60) << qint64(-1) << "unreachable";
    QTest::newRow("a folder it did not make not there") << "@/Download/lost" << "nothing" << qint64(60) << qint64(-1)
                                                        << "untouched";
    // The note tells where the file system was mounted (@/Disk): a folder there still (a disk's
    // mount point, its disk not mounted) may see it come back; another file system mounted there
    // cannot, nor the root.
    QTest::newRow("its folder not there, nor its file system, its mount point there")
        << "@/Disk/Download/lost" << "not mounted, @/Disk a folder" << qint64(60) << qint64(-1) << "unreachable";
    QTest::newRow("its folder not there, another file system mounted where its own was")
        << "@/Disk/Download/lost" << "not mounted, @/Disk another file system" << qint64(60) << qint64(-1)
        << "replaced";
    QTest::newRow("its folder not there, another file system mounted above where its own was")
        << "@/Disk/Download/lost" << "not mounted, @/Disk under another file system" << qint64(60) << qint64(-1)
        << "unreachable";
    QTest::newRow("its folder not there, its file system said to be mounted at the root")
        << "@/Disk/Download/lost" << "not mounted, / a folder" << qint64(60) << qint64(-1) << "unreachable";
}

// A note written by hand (read from its file, as a start reads it): files of the names it notes
// go only from the very folder the program made, whatever the time and the path the note says;
// from any other folder only the program's hidden folders go, and the folder itself only when it
// is empty, in the Download folder, and the note tells no folder the program made.
void tst_DownloadNzbManagerQueue::lostAdditionNotedByHand()
{
    QFETCH(QString, folder);
    QFETCH(QString, identity);
    QFETCH(qint64, notedAgoS);
    QFETCH(qint64, fileAgoS);
    QFETCH(QString, outcome);
    folder = expand(folder);
    const QByteArray id = "0a1b2c3d-0000-4000-8000-00000000000f";
    QByteArray state = "0";
    const auto withoutBirth = [](const FolderIdentity &identity) {
        return identity.toText().section(QLatin1Char(':'), 0, 2).toUtf8() + ':';
    };
    std::unique_ptr<SmallFileSystem> mounted;
    if (identity == QLatin1String("none")) {
        QVERIFY(QDir().mkpath(folder));
    } else if (identity.startsWith(QLatin1String("birthless"))) {
        QVERIFY(QDir().mkpath(folder));
        state += " folder=" + withoutBirth(FolderIdentity::of(folder));
        if (identity == QLatin1String("birthless, marked"))
            QVERIFY(AdditionFolderMark::make(folder, QString::fromLatin1(id)));
    } else if (identity == QLatin1String("removed")) {
        state += " folder=" + FolderIdentity::make(folder).toText().toUtf8();
        QVERIFY(QDir().rmdir(folder));
    } else if (identity.startsWith(QLatin1String("not mounted"))) {
        // Another file system's, as a disk's that is not mounted.
        state += identity.endsWith(QLatin1String("birthless")) ? " folder=2065:12:5a5a5a5a5a5a5a5a:"
                                                                 : " folder=2065:12:5a5a5a5a5a5a5a5a:1797000000.5";
        // "not mounted, <where its file system was mounted> a folder | [under] another file system"
        const QString mountRoot = identity.section(QLatin1Char(','), 1).trimmed().section(QLatin1Char(' '), 0, 0);
        if (!mountRoot.isEmpty()) {
            const QString path = mountRoot == QLatin1String("/") ? mountRoot : expand(mountRoot);
            state += " mount=" + QFile::encodeName(path).toBase64();
            if (identity.endsWith(QLatin1String("another file system"))) {
                const bool under = identity.contains(QLatin1String(" under "));
                mounted = std::make_unique<SmallFileSystem>(under ? QFileInfo(path).path() : path, 1024 * 1024);
                if (!mounted->isMounted())
                    QSKIP("no file system can be mounted here (needs root)");
            } else {
                QVERIFY(QDir().mkpath(path));
            }
        }
    } else if (identity == QLatin1String("nothing")) {
    } else if (identity == QLatin1String("a link")) {
        const QString made = expand(QStringLiteral("@/Elsewhere/lost"));
        state += " folder=" + FolderIdentity::make(made).toText().toUtf8();
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        QVERIFY(QFile::link(made, folder));
    } else {
        const FolderIdentity made = FolderIdentity::make(folder);
        QVERIFY(!made.isEmpty());
        state += " folder=" + (identity == QLatin1String("garbled") ? QByteArray("12:ab:cd") : made.toText().toUtf8());
        // Moved away (its inode still taken) while the new one is made, then removed.
        if (identity == QLatin1String("made anew")) {
            QVERIFY(QDir().rename(folder, folder + QStringLiteral(" old")));
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QDir().rmdir(folder + QStringLiteral(" old")));
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString namedFile = folder + QStringLiteral("/lost.bin");
    QFile file(namedFile);
    const bool folderThere = QFileInfo(folder).isDir();
    if (fileAgoS >= 0) {
        QVERIFY(writeBytes(namedFile, "lost.bin"));
        QVERIFY(file.open(QIODevice::ReadWrite)
                && file.setFileTime(now.addSecs(-fileAgoS), QFileDevice::FileModificationTime));
        file.close();
    }
    const QString notes = AppConfiguration::getNzbFolder() + QStringLiteral("/Adding");
    QVERIFY(QDir().mkpath(notes));
    QVERIFY(writeBytes(notes + QStringLiteral("/Nzb_") + QString::fromLatin1(id),
                       "lost\n/nzbs/lost.nzb\n\n" + id + '\n' + QFile::encodeName(folder) + '\n' + state + '\n'
                           + QByteArray::number(now.addSecs(-notedAgoS).toMSecsSinceEpoch()) + "\nlost.bin"));
    const QList<NzbConfiguration::AdditionNote> noted = NzbConfiguration::notedAdditions();
    QCOMPARE(noted.size(), 1);
    QCOMPARE(noted.first().downloadFolder, folder);
    QCOMPARE(noted.first().madeFolder.isEmpty(), identity == QLatin1String("none")
                                                     || identity == QLatin1String("garbled")
                                                     || identity == QLatin1String("nothing"));

    QCOMPARE(removalText(manager->removeFolderOfLostAddition(noted.first())), outcome);
    if (outcome == QLatin1String("cleared")) {
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    } else if (!folderThere) {
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder + QStringLiteral(" was made")));
    } else if (fileAgoS < 0) {
        QVERIFY(QFileInfo(folder).isDir());
    } else {
        QVERIFY2(QFileInfo::exists(namedFile), qPrintable(namedFile + QStringLiteral(" was removed")));
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), QByteArray("lost.bin"));
    }
}

void tst_DownloadNzbManagerQueue::linksRepointedDuringTheRun_data()
{
    QTest::addColumn<QString>("repointed"); // the link, and where it leads at first and then
    QTest::addColumn<QString>("asked");     // the destination asked about once it was re-pointed
    QTest::addColumn<bool>("refused");
    // The NZB "first" has its destination at @/dest-link/first, the NZB "other" downloads into
    // @/dl-link/other; the two links lead to @/Safe and @/DownloadA at first.
    QTest::newRow("a destination's link into the other's download folder")
        << "@/dest-link: @/Safe -> @/DownloadA/other" << "@/dest-link/elsewhere" << true;
    QTest::newRow("the Download folder's link, asked in its new place")
        << "@/dl-link: @/DownloadA -> @/DownloadB" << "@/DownloadB/other/keep" << true;
    QTest::newRow("the Download folder's link, asked in its old place")
        << "@/dl-link: @/DownloadA -> @/DownloadB" << "@/DownloadA/other/keep" << false;
    QTest::newRow("the Download folder's link onto the first's destination")
        << "@/dl-link: @/DownloadA -> @/Safe/first" << "@/Safe/first/other/keep" << true;
}

// Links on the folders' paths are read as they are when a destination is refused and when a
// removed NZB's download folder goes, not as they were when the NZBs came in: a destination that
// a re-pointed link put inside the removed NZB's download folder stays, with every file of it.
void tst_DownloadNzbManagerQueue::linksRepointedDuringTheRun()
{
    QFETCH(QString, repointed);
    QFETCH(QString, asked);
    QFETCH(bool, refused);
    for (const char *folder : {"@/Safe", "@/DownloadA", "@/DownloadB"})
        QVERIFY(QDir().mkpath(expand(folder)));
    QVERIFY(QFile::link(expand("@/Safe"), expand("@/dest-link")));
    QVERIFY(QFile::link(expand("@/DownloadA"), expand("@/dl-link")));
    AppConfiguration::getInstance()->autoCreateSubFolderInDestination = false;
    manager->strDownloadFolder = expand("@/dl-link");
    NzbFiles *first = queue(load(QStringLiteral("first.nzb"), {"\"first.bin\" yEnc (1/2)"}, 2, QStringLiteral("first"),
                                 expand("@/dest-link/first")),
                            1);
    NzbFiles *other = queue(load(QStringLiteral("other.nzb"), {"\"other.bin\" yEnc (1/2)"}, 2, QStringLiteral("other"),
                                 expand("@/Destination/other")),
                            2);
    QVERIFY(first && other);
    QCOMPARE(other->strDownloadFolder, expand("@/dl-link/other"));
    // Both known, their folders looked at, before any link changes.
    QVERIFY(manager->whyInsideDownloadFolder(expand("@/Safe/x")).isEmpty());

    const QStringList link = expand(repointed).split(QRegularExpression(QStringLiteral(": | -> ")));
    QCOMPARE(link.size(), 3);
    QVERIFY(QDir().mkpath(link.at(2)));
    QVERIFY(QFile::remove(link.at(0)) && QFile::link(link.at(2), link.at(0)));
    QVERIFY(QDir().mkpath(other->strDownloadFolder));
    QVERIFY(writeBytes(other->strDownloadFolder + QStringLiteral("/other.bin"), "x"));
    QVERIFY(QDir().mkpath(first->getDestination()));
    QVERIFY(writeBytes(first->getDestination() + QStringLiteral("/first.bin"), "the first's file"));

    const QString why = manager->whyInsideDownloadFolder(expand(asked));
    QVERIFY2(why.isEmpty() != refused, qPrintable(why));
    if (refused)
        QVERIFY(why.contains(QStringLiteral("the download folder of NZB other")));

    manager->deleteNzbList({fakeRow(2)});
    manager->removeFoldersOfRemovedNzbs({other});
    QVERIFY(manager->waitForFolderRemovals(-1));
    QCOMPARE(QFileInfo::exists(other->strDownloadFolder), FolderCheck::holds(other->strDownloadFolder, first->getDestination()));
    QFile kept(first->getDestination() + QStringLiteral("/first.bin"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the first's file"));
}

// Queues "gone" (its row the first), with a file of its own in its download folder, noted as the
// decoder notes it, and the user's "mine.txt" beside it. Null where that could not be made.
NzbFiles *tst_DownloadNzbManagerQueue::queueBesideUsersFile()
{
    NzbFiles *gone = queue(load(QStringLiteral("gone.nzb"), {"\"gone.bin\" yEnc (1/2)"}, 2, QStringLiteral("gone"),
                                expand("@/Destination/gone")),
                           1);
    const QString folder = gone ? gone->strDownloadFolder : QString();
    JobFileLedger ledger(folder, folder);
    if (!gone || !QDir().mkpath(folder) || !writeBytes(folder + QStringLiteral("/gone.bin"), "the NZB's")
        || !ledger.noteInPlace(QStringLiteral("gone.bin"), QStringLiteral("gone.bin"), QStringLiteral("posted"))
        || !writeBytes(folder + QStringLiteral("/mine.txt"), "the user's"))
        return nullptr;
    gone->noteFileWritten(QStringLiteral("gone.bin"), QStringLiteral("gone.bin"));
    return gone;
}

// An NZB removed while a view of its files was made (the program stopped during its post-processing)
// and with a file of the user's in its download folder: its own files go, and the program's hidden
// folders (the view, the ledger); the user's file stays, with the folder.
void tst_DownloadNzbManagerQueue::removedNzbTakesItsOwnFilesAlone()
{
    NzbFiles *gone = queueBesideUsersFile();
    QVERIFY(gone);
    const QString folder = gone->strDownloadFolder;
    {
        InputView view(folder, folder, {{QStringLiteral("gone.bin"), QStringLiteral("gone.bin")}});
        QVERIFY(view.isNeeded());
        QVERIFY(view.make()); // and left by the stop
    }

    manager->deleteNzbList({fakeRow(1)});
    manager->removeFoldersOfRemovedNzbs({gone});
    QVERIFY(manager->waitForFolderRemovals(-1));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"mine.txt"});
    QFile users(folder + QStringLiteral("/mine.txt"));
    QVERIFY(users.open(QIODevice::ReadOnly));
    QCOMPARE(users.readAll(), QByteArray("the user's"));
}

// An NZB removed while par2 ran has its folder removed at par2's end, and looked at again at the
// exit: what stays of the user's is told once.
void tst_DownloadNzbManagerQueue::removedNzbsFolderLeftToTheUserIsToldOnce()
{
    NzbFiles *gone = queueBesideUsersFile();
    QVERIFY(gone);
    const QString folder = gone->strDownloadFolder;
    CapturingDestination log;
    QsLogging::Logger::getInstance()->attachDestination(&log);
    const auto detach = qScopeGuard([&log] { QsLogging::Logger::getInstance()->detachDestination(&log); });

    manager->deleteNzbList({fakeRow(1)});
    manager->removeFolderOfRemovedNzb(gone);
    manager->removeFoldersOfRemovedNzbs({gone});
    QVERIFY(manager->waitForFolderRemovals(-1));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"mine.txt"});
    QCOMPARE(log.lines().filter(QStringLiteral("NZB gone was removed: its download folder")).size(), 1);
}

void tst_DownloadNzbManagerQueue::queue_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("global");
    QTest::addColumn<QString>("decode");
    QTest::addColumn<QString>("decodedSignals");

    QTest::newRow("pending segments in file and number order")
        << QStringList{"ppp", "pdp"} << false << "Nf0:1 Nf0:2 Nf0:3 Nf1:1 Nf1:3" << "" << "";
    QTest::newRow("downloaded and missing segments are never queued")
        << QStringList{"dmp"} << false << "Nf0:3" << "" << "";
    QTest::newRow("complete files go to the decode queue") << QStringList{"dd", "dm", "pp"} << false
                                                           << "Nf2:1 Nf2:2" << "Nf0 Nf1" << "";
    QTest::newRow("decoded files are skipped") << QStringList{"D:dd", "pp"} << false << "Nf1:1 Nf1:2" << "" << "";
    QTest::newRow("all decoded: completes at once") << QStringList{"D:dd", "D:dm"} << false << "" << "" << "Nf0";
    QTest::newRow("paused files are skipped") << QStringList{"P:pp", "pp"} << false << "Nf1:1 Nf1:2" << "" << "";
    QTest::newRow("decoded and paused files only") << QStringList{"P:pp", "D:dd"} << false << "" << "" << "Nf1";
    QTest::newRow("every file paused") << QStringList{"P:pp", "P:pp"} << false << "" << "" << "";
    QTest::newRow("no file") << QStringList{} << false << "" << "" << "";
    QTest::newRow("finished in an earlier run") << QStringList{"pp", "dd"} << true << "" << "" << "";
}

void tst_DownloadNzbManagerQueue::queue()
{
    QFETCH(QStringList, files);
    QFETCH(bool, finished);
    QFETCH(QString, global);
    QFETCH(QString, decode);
    QFETCH(QString, decodedSignals);

    NzbFiles *nzb = buildNzb(QStringLiteral("N"), files);
    nzb->bFinished = finished;
    QSignalSpy decoded(manager.get(), &DownloadNzbManager::signalFileDecoded);
    QString error;
    manager->queueNzbFiles(nzb, error);
    QVERIFY(error.isEmpty());
    // Whatever it holds, the NZB stays in the queue, where the list's commands reach it.
    QCOMPARE(manager->listNzbFiles, QList<NzbFiles *>{nzb});
    QCOMPARE(globalQueue(*manager), global);
    QCOMPARE(decodeQueue(*manager), decode);
    QStringList decodedNames;
    for (const QList<QVariant> &call : decoded)
        decodedNames << call.at(0).value<NzbFile *>()->getSubject();
    QCOMPARE(decodedNames.join(QLatin1Char(' ')), decodedSignals);
}

void tst_DownloadNzbManagerQueue::queueNullAndTwice()
{
    QString error;
    manager->queueNzbFiles(nullptr, error);
    QCOMPARE(error, QStringLiteral("Error: no NZB file object"));
    QVERIFY(manager->listNzbFiles.isEmpty());

    NzbFiles *nzb = buildNzb(QStringLiteral("N"), {"pp"});
    error.clear();
    manager->queueNzbFiles(nzb, error);
    QVERIFY(error.isEmpty());
    manager->queueNzbFiles(nzb, error);
    QCOMPARE(error, QStringLiteral("Error: NZB file already queued"));
    QCOMPARE(manager->listNzbFiles.size(), 1);
    QCOMPARE(globalQueue(*manager), QStringLiteral("Nf0:1 Nf0:2"));
}

// An NZB of PAR2 volumes alone, all paused (smart download holds back all but the smallest, which
// the user paused too): it stays in the queue, so that resuming a file queues its segments and
// removing the NZB reaches it.
void tst_DownloadNzbManagerQueue::allPausedNzbStaysReachable()
{
    NzbFiles *loaded = load(QStringLiteral("p.nzb"), {"x.vol00+01.par2", "x.vol01+02.par2"});
    QVERIFY(loaded);
    QVERIFY(!loaded->getFileAt(0)->bPaused && loaded->getFileAt(1)->bPaused);
    loaded->getFileAt(0)->bPaused = true;
    loaded->updateSizes();
    NzbFiles *nzb = queue(loaded, 1);
    QVERIFY(nzb->getFileAt(0)->bPaused && nzb->getFileAt(1)->bPaused);
    QCOMPARE(manager->listNzbFiles.size(), 1);
    QCOMPARE(globalQueue(*manager), QString());

    nzb->getFileAt(1)->bPaused = false;
    manager->pauseUnpauseFiles();
    QCOMPARE(globalQueue(*manager), QStringLiteral("x.vol01+02.par2:1 x.vol01+02.par2:2"));

    manager->deleteNzbList({fakeRow(1)});
    QVERIFY(nzb->bDeleted);
    QCOMPARE(manager->listDeletedNzbFiles, QList<NzbFiles *>{nzb});
    QCOMPARE(globalQueue(*manager), QString());
}

void tst_DownloadNzbManagerQueue::deleteNzbs()
{
    NzbFiles *a = queue(buildNzb(QStringLiteral("A"), {"pp"}), 1);
    NzbFiles *b = queue(buildNzb(QStringLiteral("B"), {"pp", "pp"}), 2);
    NzbFiles *c = queue(buildNzb(QStringLiteral("C"), {"pp"}), 3);
    for (int i = 0; i < 3; ++i)
        manager->listNzbFiles.at(i)->iQueueId = 10 + i;

    manager->deleteNzbList({fakeRow(99)});
    QCOMPARE(manager->listNzbFiles.size(), 3);
    QCOMPARE(a->iQueueId, 10);

    manager->deleteNzbList({fakeRow(2), fakeRow(99)});
    QCOMPARE(manager->listNzbFiles, (QList<NzbFiles *>{a, c}));
    QCOMPARE(a->iQueueId, 0);
    QCOMPARE(c->iQueueId, 1);
    QVERIFY(b->bDeleted);
    QVERIFY(!b->pTreeItem);
    QCOMPARE(manager->listDeletedNzbFiles, QList<NzbFiles *>{b});
    QCOMPARE(globalQueue(*manager), QStringLiteral("Af0:1 Af0:2 Cf0:1 Cf0:2"));
}

void tst_DownloadNzbManagerQueue::excludeFiles()
{
    NzbFiles *nzb = queue(buildNzb(QStringLiteral("N"), {"pp", "pp", "dd"}, 100), 1);
    NzbFile *middle = nzb->getFileAt(1);
    middle->pTreeItem = fakeRow(21);
    nzb->getFileAt(2)->pTreeItem = fakeRow(22);
    QCOMPARE(nzb->uiTotalSize, quint64(600));
    QCOMPARE(decodeQueue(*manager), QStringLiteral("Nf2"));
    QSignalSpy decoded(manager.get(), &DownloadNzbManager::signalFileDecoded);

    manager->deleteFilesList({fakeRow(21), fakeRow(22)});
    QVERIFY(middle->bExcluded && middle->bDecoded && !middle->pTreeItem);
    QCOMPARE(nzb->uiTotalSize, quint64(200));
    QCOMPARE(globalQueue(*manager), QStringLiteral("Nf0:1 Nf0:2"));
    QCOMPARE(decoded.size(), 2);
    QCOMPARE(decoded.at(0).at(0).value<NzbFile *>(), middle);
    // The excluded file that already waited for a decoder is not handed out any more.
    QCOMPARE(manager->takeNextFileToDecode(), nullptr);
}

// A file a decoder has taken stays until the decoder is done with it: excluded, it would let the
// NZB complete (and be moved) while the decoder still writes.
void tst_DownloadNzbManagerQueue::fileBeingDecodedIsNotExcluded()
{
    NzbFiles *nzb = queue(buildNzb(QStringLiteral("N"), {"dd", "pp"}), 1);
    NzbFile *taken = nzb->getFileAt(0);
    taken->pTreeItem = fakeRow(21);
    QCOMPARE(manager->takeNextFileToDecode(), taken);
    QVERIFY(manager->isFileBeingDecoded(taken));
    QSignalSpy decoded(manager.get(), &DownloadNzbManager::signalFileDecoded);

    manager->deleteFilesList({fakeRow(21)});
    QVERIFY(!taken->bExcluded && !taken->bDecoded && taken->pTreeItem);
    QCOMPARE(decoded.size(), 0);

    manager->endFileDecoding(taken);
    QVERIFY(!manager->isFileBeingDecoded(taken));
    manager->deleteFilesList({fakeRow(21)});
    QVERIFY(taken->bExcluded && taken->bDecoded && !taken->pTreeItem);
    QCOMPARE(decoded.size(), 1);
}

void tst_DownloadNzbManagerQueue::reorder_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("global");

    const QString unchanged = QStringLiteral("Af0:1 Af0:2 Bf0:1 Bf0:2 Cf0:1 Cf0:2");
    QTest::newRow("same order") << QList<int>{1, 2, 3} << false << "A0 B1 C2" << unchanged;
    QTest::newRow("one short") << QList<int>{3, 1} << false << "A0 B1 C2" << unchanged;
    QTest::newRow("unknown row") << QList<int>{3, 2, 9} << false << "A0 B1 C2" << unchanged;
    QTest::newRow("one NZB twice would drop another") << QList<int>{3, 3, 1} << false << "A0 B1 C2" << unchanged;
    QTest::newRow("reversed") << QList<int>{3, 2, 1} << true << "C0 B1 A2"
                              << "Cf0:1 Cf0:2 Bf0:1 Bf0:2 Af0:1 Af0:2";
    QTest::newRow("rotated") << QList<int>{2, 3, 1} << true << "B0 C1 A2"
                             << "Bf0:1 Bf0:2 Cf0:1 Cf0:2 Af0:1 Af0:2";
}

void tst_DownloadNzbManagerQueue::reorder()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, changed);
    QFETCH(QString, names);
    QFETCH(QString, global);
    queue(buildNzb(QStringLiteral("A"), {"pp"}), 1);
    queue(buildNzb(QStringLiteral("B"), {"pp"}), 2);
    queue(buildNzb(QStringLiteral("C"), {"pp"}), 3);
    for (int i = 0; i < 3; ++i)
        manager->listNzbFiles.at(i)->iQueueId = i;

    QList<QTreeWidgetItem *> items;
    for (int row : rows)
        items << fakeRow(row);
    QCOMPARE(manager->reorderNzbList(items), changed);
    QStringList order;
    for (const NzbFiles *nzb : qAsConst(manager->listNzbFiles))
        order << nzb->strName + QString::number(nzb->iQueueId);
    QCOMPARE(order.join(QLatin1Char(' ')), names);
    QCOMPARE(globalQueue(*manager), global);
}

// A segment put back at the front after a failure stays ahead of its NZB's others; one in a
// connection's hands is not queued again.
void tst_DownloadNzbManagerQueue::reorderKeepsRelativeOrder()
{
    queue(buildNzb(QStringLiteral("A"), {"ppp"}), 1);
    queue(buildNzb(QStringLiteral("B"), {"pp"}), 2);
    NzbSegment *first = manager->getNextSegment(1);
    NzbSegment *second = manager->getNextSegment(1);
    manager->processDownload_ErrorFailedConnect(0, second, QStringLiteral("no route"));
    QCOMPARE(globalQueue(*manager), QStringLiteral("Af0:2 Af0:3 Bf0:1 Bf0:2"));
    QVERIFY(manager->reorderNzbList({fakeRow(2), fakeRow(1)}));
    QCOMPARE(globalQueue(*manager), QStringLiteral("Bf0:1 Bf0:2 Af0:2 Af0:3"));
    QCOMPARE(segmentName(first), QStringLiteral("Af0:1"));
    QCOMPARE(inProgressCount(*manager), 1);
}

// Pausing rebuilds the global queue: never with a segment in a connection's hands, one that is
// downloaded or missing, or one that waits in a retry queue (it would be fetched twice).
void tst_DownloadNzbManagerQueue::pauseRebuild()
{
    manager->addServerQueue(1);
    manager->addServerQueue(2);
    NzbFiles *nzb = queue(buildNzb(QStringLiteral("N"), {"ppp", "ppp"}), 1);
    NzbSegment *inHand = manager->getNextSegment(1);
    manager->processDownload_OK(manager->getNextSegment(1), 1);
    NzbSegment *gone = manager->getNextSegment(1);
    manager->processDownload_ErrorMissingSegment(0, gone, QString(), QStringLiteral("a"), 1);
    manager->processDownload_ErrorMissingSegment(0, manager->getNextSegment(2), QString(), QStringLiteral("b"), 2);
    QVERIFY(gone->bMissing);
    NzbSegment *retry = manager->getNextSegment(1);
    manager->processDownload_ErrorMissingSegment(0, retry, QString(), QStringLiteral("a"), 1);
    QCOMPARE(segmentName(inHand), QStringLiteral("Nf0:1"));
    QCOMPARE(retryQueue(*manager, 2), QStringLiteral("Nf1:1"));
    QCOMPARE(globalQueue(*manager), QStringLiteral("Nf1:2 Nf1:3"));

    nzb->getFileAt(1)->bPaused = true;
    manager->pauseUnpauseFiles();
    QCOMPARE(globalQueue(*manager), QString());
    nzb->getFileAt(1)->bPaused = false;
    manager->pauseUnpauseFiles();
    QCOMPARE(globalQueue(*manager), QStringLiteral("Nf1:2 Nf1:3"));
    QCOMPARE(manager->getNextSegment(2), retry);
    QCOMPARE(manager->getNextSegment(2), nzb->getFileAt(1)->getSegments().at(1));
}

// Removing and reordering renumber the queue ids by position; the queue records written after
// that read back in the new order, and the removed NZB's record is gone.
void tst_DownloadNzbManagerQueue::queueIdsAndRecords()
{
    NzbConfiguration &saved = AppConfiguration::getInstance()->nzbConfiguration;
    const QStringList names{"A", "B", "C"};
    for (int i = 0; i < names.size(); ++i) {
        NzbFiles *nzb = queue(buildNzb(names.at(i), {"pp"}), i + 1);
        nzb->iQueueId = i;
        saved.listNzbFiles.append(nzb);
    }
    QVERIFY(saved.saveAllNzbs());
    manager->deleteNzbList({fakeRow(2)});
    QVERIFY(manager->reorderNzbList({fakeRow(3), fakeRow(1)}));
    QVERIFY(saved.saveAllNzbs());

    const QStringList records = QDir(AppConfiguration::getNzbFolder()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(records, (QStringList{"Nzb_0", "Nzb_0.rec", "Nzb_1", "Nzb_1.rec"}));
    NzbConfiguration reader;
    reader.loadNzbs();
    QStringList order;
    for (const NzbFiles *nzb : qAsConst(reader.listNzbFiles))
        order << nzb->strName + QString::number(nzb->iQueueId);
    QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("C0 A1"));
    qDeleteAll(reader.listNzbFiles);
}

void tst_DownloadNzbManagerQueue::nzbAtPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative") << -1 << QString();
    QTest::newRow("first") << 0 << "A";
    QTest::newRow("last") << 2 << "C";
    QTest::newRow("past the end") << 3 << QString();
}

void tst_DownloadNzbManagerQueue::nzbAtPosition()
{
    QFETCH(int, position);
    QFETCH(QString, expected);
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        queue(buildNzb(name, {"p"}), 1);
    NzbFiles *nzb = manager->getNzbFilesAt(position);
    QCOMPARE(nzb ? nzb->strName : QString(), expected);
}

void tst_DownloadNzbManagerQueue::decodeQueueSkipsRemoved()
{
    QCOMPARE(manager->takeNextFileToDecode(), nullptr);
    NzbFiles *a = queue(buildNzb(QStringLiteral("A"), {"dd", "dd"}), 1);
    queue(buildNzb(QStringLiteral("B"), {"d"}), 2);
    NzbFiles *c = queue(buildNzb(QStringLiteral("C"), {"d"}), 3);
    a->getFileAt(0)->pTreeItem = fakeRow(30);
    manager->deleteFilesList({fakeRow(30)});
    manager->deleteNzbList({fakeRow(2)});
    QCOMPARE(manager->takeNextFileToDecode(), a->getFileAt(1));
    QCOMPARE(manager->takeNextFileToDecode(), c->getFileAt(0));
    QCOMPARE(manager->takeNextFileToDecode(), nullptr);
}

void tst_DownloadNzbManagerQueue::fileWarnings()
{
    NzbFiles *a = queue(buildNzb(QStringLiteral("A"), {"p", "p"}), 1);
    NzbFiles *b = queue(buildNzb(QStringLiteral("B"), {"p"}), 2);
    a->getFileAt(1)->pTreeItem = fakeRow(40);
    manager->deleteFilesList({fakeRow(40)});
    manager->deleteNzbList({fakeRow(2)});
    QSignalSpy warnings(manager.get(), &DownloadNzbManager::signalFileWarning);
    manager->processFileWarning(a->getFileAt(0), QStringLiteral("Segment 1 has a CRC error"));
    manager->processFileWarning(a->getFileAt(1), QStringLiteral("excluded"));
    manager->processFileWarning(b->getFileAt(0), QStringLiteral("deleted"));
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.at(0).at(0).value<NzbFile *>(), a->getFileAt(0));
    QCOMPARE(warnings.at(0).at(1).toString(), QStringLiteral("Segment 1 has a CRC error"));
}

// A segment no server can be asked for, or whose number places it nowhere, is not downloaded: it is
// given up as missing when its NZB is queued (its file then counts as incomplete) and reported,
// and again when its file is downloaded anew.
void tst_DownloadNzbManagerQueue::undownloadableSegmentsAreGivenUp()
{
    const QByteArray document = "<nzb><file subject=\"a.bin\"><groups><group>g</group></groups><segments>"
                                "<segment bytes=\"10\" number=\"x\">ax@test</segment>"
                                "<segment bytes=\"10\" number=\"1\">a1@test</segment>"
                                "<segment bytes=\"10\" number=\"2\"> </segment>"
                                "</segments></file>"
                                "<file subject=\"b.bin\"><groups><group>g</group></groups><segments>"
                                "<segment bytes=\"10\" number=\"../y\">by@test</segment>"
                                "</segments></file></nzb>";
    QString error;
    NzbFiles *nzb = NzbParser::parse(document, error);
    QVERIFY(nzb);
    QCOMPARE(nzb->getFileCount(), quint64(2));
    nzb->updateSizes();
    nzb->setSegmentPaths(QDir::homePath() + QStringLiteral("/Cache"), 0);
    QSignalSpy warnings(manager.get(), &DownloadNzbManager::signalFileWarning);
    QSignalSpy missing(manager.get(), &DownloadNzbManager::signalSegmentIsMissing);
    queue(nzb, 1);

    QCOMPARE(globalQueue(*manager), QStringLiteral("a.bin:1"));
    QCOMPARE(decodeQueue(*manager), QStringLiteral("b.bin"));
    QCOMPARE(missing.size(), 3);
    QStringList texts;
    for (const QList<QVariant> &warning : qAsConst(warnings))
        texts << warning.at(0).value<NzbFile *>()->getSubject() + QLatin1Char('|') + warning.at(1).toString();
    QCOMPARE(texts, (QStringList{"a.bin|Segment 2 cannot be downloaded: its message id is blank or holds a line break",
                                 "a.bin|Segment x cannot be placed in its file: its number is not a whole number",
                                 "b.bin|Segment ../y cannot be placed in its file: its number is not a whole number"}));
    NzbFile *a = nzb->getFileAt(0);
    manager->processDownload_OK(manager->getNextSegment(1), 1);
    QVERIFY(a->isAllSegmentsProcessed());
    QCOMPARE(decodeQueue(*manager), QStringLiteral("b.bin a.bin"));
    QCOMPARE(a->uiDownloaded, quint64(30));

    // Downloaded anew: the same again.
    a->reset();
    manager->pauseUnpauseFiles();
    QCOMPARE(globalQueue(*manager), QStringLiteral("a.bin:1"));
    QCOMPARE(warnings.size(), 5);
    QCOMPARE(missing.size(), 5);
}

void tst_DownloadNzbManagerQueue::queueBytesRoundTrip()
{
    queue(buildNzb(QStringLiteral("A"), {"dp", "mm"}), 1)->iQueueId = 4;
    queue(buildNzb(QStringLiteral("B"), {"P:pp"}), 2)->iQueueId = 5;
    const QList<QByteArray *> records = manager->saveQueueToBytes();
    QCOMPARE(records.size(), 2);
    for (int i = 0; i < records.size(); ++i) {
        std::unique_ptr<NzbFiles> back(manager->restoreNzbFiles(records.at(i)));
        QVERIFY(back);
        const NzbFiles *original = manager->listNzbFiles.at(i);
        QCOMPARE(back->strName, original->strName);
        QCOMPARE(back->iQueueId, original->iQueueId);
        QCOMPARE(back->uiDownloaded, original->uiDownloaded);
        QCOMPARE(back->getFileAt(0)->bPaused, original->getFileAt(0)->bPaused);
        QCOMPARE(back->getFileAt(0)->getSegments().at(0)->bDownloaded,
                 original->getFileAt(0)->getSegments().at(0)->bDownloaded);
    }
    QByteArray damaged("\x01\x02");
    QCOMPARE(manager->restoreNzbFiles(&damaged), nullptr);
    qDeleteAll(records);
}

QTEST_GUILESS_MAIN(tst_DownloadNzbManagerQueue)
#include "tst_DownloadNzbManagerQueue.moc"
