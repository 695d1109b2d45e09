// The download list commands while an NZB is decoded or post-processed, on the whole program:
// the main window on the real download manager, the test news server, real par2 and the
// bundled unrar, the commands pressed through the window's own slots as its buttons do. A
// command that cannot be carried out safely at that moment is refused with a message; the NZB
// then ends with one report that matches what is in its destination.
#include "MainWindowTestAccess.h"

#include "../engine/SegmentBodyWriter.h"
#include "app/DownloadListRows.h"
#include "config/AppConfiguration.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "QsLog/Logger.h"

#include "ExfatFileSystem.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "NewsPostingFixture.h"
#include "NntpTestServer.h"
#include "RarTestArchive.h"
#include "SmallFileSystem.h"
#include "StandInProgram.h"
#include "WidgetPicture.h"
#include "WindowTestFixture.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

using namespace NewsPostingFixture;
using Writer = SegmentBodyWriter;

namespace {

NzbFile *fileNamed(const NzbFiles *nzb, const QString &name)
{
    for (NzbFile *file : nzb->getFilesCopy()) {
        if (file->getSubject().contains(QLatin1Char('"') + name + QLatin1Char('"')))
            return file;
    }
    return nullptr;
}

// How many times the program reported the end of the NZB, well or not.
int endReports(const QString &name)
{
    return logText().count(QStringLiteral("NZB %1 has been ").arg(name));
}

bool inDecodeQueue(NzbFile *file)
{
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QMutexLocker locker(&manager->mutexFilesToDecode);
    return manager->listFilesToDecode.contains(file);
}

// NZB "b" (b1.bin, b2.bin) and NZB "a" (a.bin), posted with their articles held: "b" stays in
// the queue with its download folder in use, "a" waits, until the test lets their articles go.
// A held BODY is answered the moment it is let go, on the connection that asked for it.
struct TwoNzbs
{
    QByteArray a;
    QByteArray b1;
    QByteArray b2;
    QString nzbA;
    QString nzbB;

    bool post(NntpTestServer &news, const QString &folder, quint32 seed)
    {
        a = Writer::randomBytes(5000, seed);
        b1 = Writer::randomBytes(4000, seed + 1);
        b2 = Writer::randomBytes(4500, seed + 2);
        nzbB = NewsPostingFixture::post(news, folder, QStringLiteral("b"),
                                        {{QStringLiteral("b1.bin"), b1}, {QStringLiteral("b2.bin"), b2}}, 100000);
        nzbA = NewsPostingFixture::post(news, folder, QStringLiteral("a"), {{QStringLiteral("a.bin"), a}}, 100000);
        news.holdBody(QStringLiteral("b.1.1@test"));
        news.holdBody(QStringLiteral("a.0.1@test"));
        return !nzbA.isEmpty() && !nzbB.isEmpty();
    }
    void releaseA(NntpTestServer &news) const { news.releaseBody(QStringLiteral("a.0.1@test")); }
    void releaseB(NntpTestServer &news) const { news.releaseBody(QStringLiteral("b.1.1@test")); }
};

int queuedSegments()
{
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QMutexLocker locker(&manager->mutexSegments);
    return manager->listSegments.size();
}

// A step of some NZB's post-processing (par2, unrar, the joining) waits or runs.
bool postProcessingQueued()
{
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QMutexLocker locker(&manager->mutexNzbToProcess);
    return !manager->listNzbToProcess.isEmpty();
}

// How many times the program reported the end of the NZB, its move that failed included.
int endLines(const QString &name)
{
    return endReports(name) + logText().count(name + QStringLiteral(": 1 file(s) could not be moved"));
}

} // namespace

class tst_MainWindowCommandsDuringWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadAgainOnceComplete_data();
    void downloadAgainOnceComplete();
    void removalWhileDecoding();
    void destinationOrTitleDuringExtraction_data();
    void destinationOrTitleDuringExtraction();
    void commandsOnAnEndedNzb_data();
    void commandsOnAnEndedNzb();
    void destinationInAnotherDownloadFolder_data();
    void destinationInAnotherDownloadFolder();
    void removalDuringRepair();
    void rowAndLogSayWhereTheFilesStandAside();
    // Closes the program: the last of them.
    void exitKeepsADestinationInARemovedNzbFolder();

private:
    void startWindow();
    NzbFiles *add(const QString &nzbPath);
    // Adds NZB "b" and waits until its first file is decoded into its download folder.
    NzbFiles *addWithFolderInUse(const QString &nzbPath);
    void select(QTreeWidgetItem *row);
    // The program ends, its queue records written, and starts again: the NZB as the new start
    // restored it.
    NzbFiles *restart(NzbFiles *nzb);

    std::unique_ptr<GuiTestHome> home;
    std::unique_ptr<NntpTestServer> news;
    std::unique_ptr<MainWindow> window;
};

void tst_MainWindowCommandsDuringWork::initTestCase()
{
    WindowTestFixture::setUpApplication();
}

void tst_MainWindowCommandsDuringWork::init()
{
    home = std::make_unique<GuiTestHome>();
    QVERIFY(home->isValid());
    WindowTestFixture::resetConfiguration(*home);
    QVERIFY(NewsPostingFixture::logIntoFiles());
    news = std::make_unique<NntpTestServer>();
    QVERIFY2(news->start(), qPrintable(news->errorString()));
}

void tst_MainWindowCommandsDuringWork::cleanup()
{
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    manager->stopAllThreads();
    manager->setDecodersPriority(0);
    QList<QTreeWidgetItem *> rows;
    const QList<NzbFiles *> left = manager->listNzbFiles;
    for (NzbFiles *nzb : left) {
        if (nzb->pTreeItem)
            rows.append(nzb->pTreeItem);
    }
    if (window && !rows.isEmpty())
        emit window->signalDeleteNzbList(rows);
    for (NzbFiles *nzb : left)
        AppConfiguration::getInstance()->nzbConfiguration.deleteNzb(nzb);
    manager->setEngineWaits(EngineWaits());
    window.reset();
    news.reset();
    home.reset();
}

void tst_MainWindowCommandsDuringWork::startWindow()
{
    // A held article waits on its connection until the test lets it go: the connection's
    // time-out must never end a hold, however slow the build (a sanitizer's) or the machine.
    // Three time-outs would count the article as missing, and its NZB would end with errors.
    AppConfiguration::getInstance()->socketTimeout = 3600;
    // A connection waits a second after a failed transfer: far less will do here.
    DownloadNzbManager::getInstance()->setEngineWaits(EngineWaits().scaled(0.02));
    AppConfiguration::getInstance()->serversConfiguration.listServers.append(
        startedServer(1, QStringLiteral("test news"), news->port()));
    window = std::make_unique<MainWindow>();
    window->resize(1200, 760);
}

NzbFiles *tst_MainWindowCommandsDuringWork::add(const QString &nzbPath)
{
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    const int before = manager->listNzbFiles.size();
    window->loadNzbFromArguments({QStringLiteral("tessaquill"), nzbPath});
    return manager->listNzbFiles.size() == before + 1 ? manager->listNzbFiles.last() : nullptr;
}

NzbFiles *tst_MainWindowCommandsDuringWork::addWithFolderInUse(const QString &nzbPath)
{
    NzbFiles *nzb = add(nzbPath);
    if (!nzb || !QTest::qWaitFor([nzb] { return QFileInfo::exists(nzb->strDownloadFolder + QStringLiteral("/b1.bin")); }, 60000))
        return nullptr;
    return nzb;
}

void tst_MainWindowCommandsDuringWork::select(QTreeWidgetItem *row)
{
    QTreeWidget *list = MainWindowTestAccess::treeWidgetDownloadList(*window);
    list->clearSelection();
    row->setSelected(true);
}

NzbFiles *tst_MainWindowCommandsDuringWork::restart(NzbFiles *nzb)
{
    AppConfiguration *config = AppConfiguration::getInstance();
    DownloadNzbManager::getInstance()->stopAllThreads();
    config->nzbConfiguration.flushWrites();
    config->nzbConfiguration.listNzbFiles.clear();
    emit window->signalDeleteNzbList({nzb->pTreeItem});
    window.reset();
    config->nzbConfiguration.loadNzbs();
    if (config->nzbConfiguration.listNzbFiles.size() != 1)
        return nullptr;
    NzbFiles *restored = config->nzbConfiguration.listNzbFiles.first();
    window = std::make_unique<MainWindow>();
    window->resize(1200, 760);
    window->show();
    return restored;
}

void tst_MainWindowCommandsDuringWork::downloadAgainOnceComplete_data()
{
    QTest::addColumn<bool>("whileRepaired");
    QTest::newRow("while par2 repairs the file") << true;
    QTest::newRow("after the NZB has ended") << false;
}

// A file of a complete NZB belongs to its post-processing (par2 repairs it in place) and then to
// its destination: "download again" is refused with a message. The NZB ends once, successfully,
// with the repaired file whole in its destination and nothing downloaded again.
void tst_MainWindowCommandsDuringWork::downloadAgainOnceComplete()
{
    QFETCH(bool, whileRepaired);
    const QByteArray data = Writer::randomBytes(3000000, 21);
    const QList<Posted> files = withPar2Files({{QStringLiteral("data.bin"), data}}, QStringLiteral("data"), 20000, 30);
    QCOMPARE(files.size(), 3);
    const QString nzbPath = post(*news, home->path(), QStringLiteral("again"), files, 100000);
    QVERIFY(!nzbPath.isEmpty());
    // One article of 100,000 bytes never arrives: par2 repairs five blocks of the file.
    news->addArticle(QStringLiteral("again.0.5@test"), QByteArray(), -1, NntpTestArticle::Fault::Missing);

    startWindow();
    NzbFiles *nzb = add(nzbPath);
    QVERIFY(nzb);
    NzbFile *dataFile = fileNamed(nzb, QStringLiteral("data.bin"));
    QVERIFY(dataFile);

    ModalAnswerer answerer;
    answerer.handleNext([](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        WidgetPicture::save(box, QStringLiteral("MainWindowCommandsDuringWork_downloadAgainRefused"));
        box->button(QMessageBox::Ok)->click();
    });
    bool issued = false;
    const auto downloadAgain = [&] {
        issued = true;
        select(dataFile->pTreeItem);
        window->slotRedownloadSelectedFiles();
    };
    if (whileRepaired) {
        // par2 reports its progress as it reads and repairs: the first report comes while it runs.
        connect(DownloadNzbManager::getInstance(), &DownloadNzbManager::signalPar2Progress, window.get(),
                [&](const QString &, NzbFiles *of) {
                    if (of == nzb && !issued)
                        downloadAgain();
                });
    }
    QTRY_VERIFY_WITH_TIMEOUT(nzb->bCleaned, 60000);
    if (!whileRepaired)
        downloadAgain();
    QVERIFY(issued);
    QVERIFY(dataFile->isDecoded());
    QCOMPARE(queuedSegments(), 0);
    QVERIFY(nzb->bCleaned);
    QCOMPARE(nzb->pTreeItem->text(DownloadListRows::ColumnMessages), QStringLiteral("again has been successfully downloaded"));
    QCOMPARE(endReports(QStringLiteral("again")), 1);
    QCOMPARE(entries(nzb->getDestination()), QStringList{"data.bin"});
    QCOMPARE(sha256(readFile(nzb->getDestination() + QStringLiteral("/data.bin"))), sha256(data));
    QVERIFY(!QFileInfo::exists(nzb->strDownloadFolder));

    QTRY_COMPARE_WITH_TIMEOUT(answerer.answeredCount(), 1, 60000);
    const ModalAnswerer::Seen &refusal = answerer.seen().first();
    QCOMPARE(refusal.icon, QMessageBox::Warning);
    QCOMPARE(refusal.title, QStringLiteral("Tessaquill+"));
    QVERIFY2(refusal.text.contains(QStringLiteral("NZB again ")) && refusal.text.contains(QStringLiteral("downloaded again")),
             qPrintable(refusal.text));
}

// A file a decoder is writing cannot be removed: its NZB would end and be moved while the
// decoder still writes into the download folder. The removal is refused with a message, and
// the NZB ends once with both files whole in its destination.
void tst_MainWindowCommandsDuringWork::removalWhileDecoding()
{
    const QByteArray big = Writer::randomBytes(240000, 22);
    const QByteArray small = Writer::randomBytes(3000, 23);
    const QString nzbPath = post(*news, home->path(), QStringLiteral("decoding"),
                                 {{QStringLiteral("big.bin"), big}, {QStringLiteral("small.bin"), small}}, 2400);
    QVERIFY(!nzbPath.isEmpty());

    startWindow();
    // Low decoding priority: the decoder pauses 100 ms after each article, so that big.bin (100
    // articles) takes ten seconds or more to decode, time enough for the command on a loaded machine.
    DownloadNzbManager::getInstance()->setDecodersPriority(100);
    NzbFiles *nzb = add(nzbPath);
    QVERIFY(nzb);
    NzbFile *bigFile = fileNamed(nzb, QStringLiteral("big.bin"));
    QVERIFY(bigFile);
    // The removal must land while big.bin is decoded: every article of it has arrived and a
    // decoder has taken it off the decode queue, but has not finished it (nor reported it).
    QTRY_VERIFY_WITH_TIMEOUT(bigFile->isAllSegmentsProcessed() && !inDecodeQueue(bigFile) && !bigFile->isDecoded(), 60000);

    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok); // "Do you want to remove the selected file(s)?"
    answerer.handleNext([](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        WidgetPicture::save(box, QStringLiteral("MainWindowCommandsDuringWork_removalRefused"));
        box->button(QMessageBox::Ok)->click();
    });
    select(bigFile->pTreeItem);
    window->slotDownloadListFilesItemDelete();
    WidgetPicture::save(window.get(), QStringLiteral("MainWindowCommandsDuringWork_decoding"));

    QTRY_VERIFY_WITH_TIMEOUT(nzb->bCleaned, 60000);
    QCOMPARE(nzb->pTreeItem->text(DownloadListRows::ColumnMessages), QStringLiteral("decoding has been successfully downloaded"));
    QCOMPARE(endReports(QStringLiteral("decoding")), 1);
    QCOMPARE(entries(nzb->getDestination()), (QStringList{"big.bin", "small.bin"}));
    QCOMPARE(sha256(readFile(nzb->getDestination() + QStringLiteral("/big.bin"))), sha256(big));
    QCOMPARE(sha256(readFile(nzb->getDestination() + QStringLiteral("/small.bin"))), sha256(small));
    QVERIFY(!QFileInfo::exists(nzb->strDownloadFolder));

    QCOMPARE(answerer.answeredCount(), 2);
    const ModalAnswerer::Seen &refusal = answerer.seen().at(1);
    QCOMPARE(refusal.icon, QMessageBox::Warning);
    QVERIFY2(refusal.text.contains(QStringLiteral("big.bin")) && refusal.text.contains(QStringLiteral("decoded")),
             qPrintable(refusal.text));
    QVERIFY(!bigFile->bExcluded);
    QVERIFY(bigFile->pTreeItem && bigFile->pTreeItem->parent() == nzb->pTreeItem);
}

void tst_MainWindowCommandsDuringWork::destinationOrTitleDuringExtraction_data()
{
    QTest::addColumn<bool>("title");
    QTest::newRow("new destination") << false;
    QTest::newRow("new title") << true;
}

// unrar extracts into the destination the NZB had when it started: a new destination or title
// (which names the destination's sub-folder) is refused from then on. The extracted file is in
// the destination the row and the success line name.
void tst_MainWindowCommandsDuringWork::destinationOrTitleDuringExtraction()
{
    QFETCH(bool, title);
    const QByteArray inside = Writer::randomBytes(300000, 24);
    const QByteArray archive = RarTestArchive(RarTestArchive::Format::Rar5).file("inside.dat", inside).bytes();
    const QString nzbPath = post(*news, home->path(), QStringLiteral("extract"), {{QStringLiteral("set.rar"), archive}}, 50000);
    QVERIFY(!nzbPath.isEmpty());
    QVERIFY(AppConfiguration::getInstance()->autoUnrar);
    const QString elsewhere = home->path() + QStringLiteral("/Elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));

    startWindow();
    NzbFiles *nzb = add(nzbPath);
    QVERIFY(nzb);
    const QString destination = nzb->getDestination();

    // Answers the refusal; the folder chooser and the title question too, should they come. The
    // refusal stays open until the NZB has ended: the extraction's report and the clean-up reach
    // the window while the box waits for the user (they once froze it for good when the box came
    // from a slot the extraction's start reached directly).
    ModalAnswerer answerer;
    bool endedWhileRefusalOpen = false;
    answerer.handleNext([&](QWidget *widget) {
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            WidgetPicture::save(box, QStringLiteral("MainWindowCommandsDuringWork_changeRefused"));
            endedWhileRefusalOpen = QTest::qWaitFor([&] { return nzb->bCleaned; }, 60000);
            box->button(QMessageBox::Ok)->click();
        } else if (auto *chooser = qobject_cast<QFileDialog *>(widget)) {
            chooser->setDirectory(home->path());
            chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Elsewhere"));
            QTimer::singleShot(0, chooser, [chooser] { static_cast<QDialog *>(chooser)->accept(); });
        } else if (auto *input = qobject_cast<QInputDialog *>(widget)) {
            input->setTextValue(QStringLiteral("renamed"));
            input->accept();
        }
    });
    // The extraction's start reaches the window after the manager has handed unrar its job: the
    // command comes as unrar starts.
    bool issued = false;
    connect(DownloadNzbManager::getInstance(), &DownloadNzbManager::signalStartUnrar, window.get(), [&](NzbFiles *of) {
        if (of != nzb || issued)
            return;
        issued = true;
        select(nzb->pTreeItem);
        if (title)
            window->slotModifyNzbTitle();
        else
            window->slotModifyDestinationDirectory();
    });
    QTRY_VERIFY_WITH_TIMEOUT(nzb->bCleaned, 60000);
    QVERIFY(issued);
    QVERIFY(endedWhileRefusalOpen);
    WidgetPicture::save(window.get(), QStringLiteral("MainWindowCommandsDuringWork_extracted"));
    // Where the row and the success line say the files are, they are; nothing anywhere else.
    const QString named = nzb->pTreeItem->text(DownloadListRows::ColumnDestination);
    QCOMPARE(named, nzb->getDestination());
    QCOMPARE(nzb->pTreeItem->text(DownloadListRows::ColumnMessages),
             nzb->strName + QStringLiteral(" has been successfully downloaded"));
    QCOMPARE(endReports(nzb->strName), 1);
    QCOMPARE(entries(named), QStringList{"inside.dat"});
    QCOMPARE(sha256(readFile(named + QStringLiteral("/inside.dat"))), sha256(inside));

    QCOMPARE(named, destination);
    QCOMPARE(nzb->pTreeItem->text(DownloadListRows::ColumnSubject), QStringLiteral("extract"));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(answerer.answeredCount(), 1);
    const ModalAnswerer::Seen &refusal = answerer.seen().first();
    QCOMPARE(refusal.className, QStringLiteral("QMessageBox"));
    QCOMPARE(refusal.icon, QMessageBox::Warning);
    QVERIFY2(refusal.text.contains(QStringLiteral("NZB extract ")), qPrintable(refusal.text));
}

QTEST_MAIN(tst_MainWindowCommandsDuringWork)
#include "tst_MainWindowCommandsDuringWork.moc"

void tst_MainWindowCommandsDuringWork::commandsOnAnEndedNzb_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("end");
    const QList<QPair<QString, QString>> ends = {
        {QStringLiteral("moved"), QStringLiteral("moved")},
        {QStringLiteral("its move failed"), QStringLiteral("moveFailed")},
        {QStringLiteral("a file renamed, after a restart"), QStringLiteral("renamedAfterRestart")},
        {QStringLiteral("its move failed, after a restart"), QStringLiteral("moveFailedAfterRestart")},
    };
    for (const auto &end : ends) {
        QTest::addRow("resume the paused PAR2 volume, %s", qPrintable(end.first)) << QStringLiteral("resume") << end.second;
        QTest::addRow("new destination, title, password, PAR2 files, extraction, %s", qPrintable(end.first))
            << QStringLiteral("nzb") << end.second;
        QTest::addRow("remove files, %s", qPrintable(end.first)) << QStringLiteral("removeFiles") << end.second;
    }
}

// After its end the NZB is done with, whether its files reached the destination, one under
// another name, or stayed where the move left them, and also when a restart shows that end again
// from its record. Resuming the PAR2 volume Smart Download left paused (which would fetch it into
// a download folder left there for good) and removing file rows (which would run the
// post-processing and the move again) are refused with a message; a new destination, title,
// password, PAR2 choice or extraction choice, which would do nothing, is no longer offered.
void tst_MainWindowCommandsDuringWork::commandsOnAnEndedNzb()
{
    QFETCH(QString, command);
    QFETCH(QString, end);
    const bool moveFails = end.startsWith(QLatin1String("moveFailed"));
    const QByteArray data = Writer::randomBytes(200000, 25);
    const QList<Posted> files = withPar2Files({{QStringLiteral("data.bin"), data}}, QStringLiteral("data"), 10000, 4);
    QCOMPARE(files.size(), 3);
    const QString nzbPath = post(*news, home->path(), QStringLiteral("ended"), files, 50000);
    QVERIFY(!nzbPath.isEmpty());
    AppConfiguration *config = AppConfiguration::getInstance();
    config->autoSmartDownload = true;
    const QString destination = config->destinationFolder + QStringLiteral("/ended");
    std::unique_ptr<SmallFileSystem> disk;
    if (moveFails) {
        disk = std::make_unique<SmallFileSystem>(config->destinationFolder, 64 * 1024);
        if (!disk->isMounted())
            QSKIP("a destination too small for the file needs a file system the test can mount (root)");
    } else if (end == QLatin1String("renamedAfterRestart")) {
        QVERIFY(WindowTestFixture::writeFile(destination + QStringLiteral("/data.bin"), "another file"));
    }

    startWindow();
    NzbFiles *nzb = add(nzbPath);
    QVERIFY(nzb);
    QTRY_VERIFY_WITH_TIMEOUT(nzb->bCleaned, 60000);
    const QString outcome = nzb->pTreeItem->text(DownloadListRows::ColumnMessages);
    if (end == QLatin1String("moved"))
        QCOMPARE(outcome, QStringLiteral("ended has been successfully downloaded"));
    else if (moveFails)
        QVERIFY2(outcome.contains(QStringLiteral("could not be moved to ") + destination), qPrintable(outcome));
    else
        QVERIFY2(outcome.endsWith(QStringLiteral(": data (1).bin")), qPrintable(outcome));
    if (end.endsWith(QLatin1String("AfterRestart"))) {
        nzb = restart(nzb);
        QVERIFY(nzb);
        QVERIFY(nzb->bCleaned);
        QCOMPARE(nzb->pTreeItem->text(DownloadListRows::ColumnMessages), outcome);
    }
    NzbFile *volume = nullptr;
    for (NzbFile *file : nzb->getFilesCopy()) {
        if (file->getSubject().contains(QLatin1String(".vol")))
            volume = file;
    }
    QVERIFY(volume && volume->bPaused);
    NzbFile *dataFile = fileNamed(nzb, QStringLiteral("data.bin"));
    QVERIFY(dataFile && dataFile->pTreeItem);
    const QString downloadFolder = nzb->strDownloadFolder;
    QCOMPARE(QFileInfo::exists(downloadFolder), moveFails);
    const QStringList inDestination = filesBelow(destination);
    const QStringList inDownloadFolder = filesBelow(downloadFolder);
    config->nzbConfiguration.flushWrites();
    const QStringList records = filesBelow(AppConfiguration::getNzbFolder());
    const NzbFiles::EndRecord endRecord = nzb->endRecord;
    const bool skipExtraction = nzb->bSkipExtraction;
    const bool keepPar2Files = nzb->bKeepPar2Files;
    QCOMPARE(endLines(QStringLiteral("ended")), 1);

    ModalAnswerer answerer;
    if (command == QLatin1String("resume") || command == QLatin1String("removeFiles")) {
        const bool resume = command == QLatin1String("resume");
        answerer.handleNext([&](QWidget *widget) {
            WidgetPicture::save(widget, QStringLiteral("MainWindowCommandsDuringWork_endedRefused_%1_%2").arg(command, end));
            qobject_cast<QMessageBox *>(widget)->button(QMessageBox::Ok)->click();
        });
        select(resume ? volume->pTreeItem : dataFile->pTreeItem);
        if (resume)
            window->slotUnpauseSelectedFiles();
        else
            window->slotDownloadListFilesItemDelete();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answeredCount(), 1, 60000);
        const ModalAnswerer::Seen &refusal = answerer.seen().first();
        QCOMPARE(refusal.className, QStringLiteral("QMessageBox"));
        QCOMPARE(refusal.icon, QMessageBox::Warning);
        QCOMPARE(refusal.title, QStringLiteral("Tessaquill+"));
        QVERIFY2(refusal.text.contains(QStringLiteral("NZB ended ")), qPrintable(refusal.text));
        if (!resume)
            QVERIFY2(refusal.text.contains(QStringLiteral("removed")), qPrintable(refusal.text));
    } else {
        select(nzb->pTreeItem);
        const QList<QAction *> actions = MainWindowTestAccess::downloadListActions(*window);
        QMenu menu;
        menu.addActions(actions);
        WidgetPicture::save(&menu, QStringLiteral("MainWindowCommandsDuringWork_endedMenu_") + end);
        // Extraction, password, destination, title, PAR2 files: none offered; the removal is.
        for (int i : {5, 6, 7, 8, 9, 11})
            QVERIFY2(!actions.at(i)->isEnabled(), qPrintable(actions.at(i)->text()));
        QVERIFY(actions.at(10)->isEnabled());
        // Reached all the same (a shortcut, a menu kept open): nothing opens, nothing changes.
        window->slotUnrarToDoOnNzb();
        window->slotUnrarNotToDoOnNzb();
        window->slotUnrarPassword();
        window->slotKeepPar2Files();
        window->slotModifyDestinationDirectory();
        window->slotModifyNzbTitle();
        QCOMPARE(answerer.answeredCount(), 0);
        QCOMPARE(nzb->bSkipExtraction, skipExtraction);
        QCOMPARE(nzb->bKeepPar2Files, keepPar2Files);
        QCOMPARE(nzb->strArchivePassword, QString());
    }
    WidgetPicture::save(window.get(), QStringLiteral("MainWindowCommandsDuringWork_ended_%1_%2").arg(command, end));

    // Nothing is fetched, processed or moved again: the volume stays paused, no step or move
    // starts, the files and the queue records stay as they were.
    QVERIFY(volume->bPaused);
    QCOMPARE(queuedSegments(), 0);
    QVERIFY(!postProcessingQueued());
    QVERIFY(MainWindowTestAccess::listThreadClean(*window).isEmpty());
    QCOMPARE(nzb->endRecord, endRecord);
    QVERIFY(!dataFile->bExcluded);
    QVERIFY(dataFile->pTreeItem && dataFile->pTreeItem->parent() == nzb->pTreeItem);
    QCOMPARE(nzb->pTreeItem->text(DownloadListRows::ColumnMessages), outcome);
    QCOMPARE(nzb->getDestination(), destination);
    QCOMPARE(nzb->strName, QStringLiteral("ended"));
    config->nzbConfiguration.flushWrites();
    QCOMPARE(filesBelow(AppConfiguration::getNzbFolder()), records);
    QCOMPARE(filesBelow(destination), inDestination);
    QCOMPARE(filesBelow(downloadFolder), inDownloadFolder);
    QCOMPARE(endLines(QStringLiteral("ended")), 1);
}

void tst_MainWindowCommandsDuringWork::destinationInAnotherDownloadFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the destination command") << QStringLiteral("command");
    QTest::newRow("a destination menu") << QStringLiteral("menu");
    QTest::newRow("a title that names the folder") << QStringLiteral("title");
    QTest::newRow("an older record, the other NZB ends") << QStringLiteral("record");
}

// NZB "a" may not take a destination inside the download folder of NZB "b", which is removed
// once "b" has ended: wherever it is chosen, it is refused with a message naming the folder. A
// destination that lies there all the same (a queue record written before these checks) keeps
// that folder when "b" ends. Both NZBs end once, with every file whole where their rows say.
void tst_MainWindowCommandsDuringWork::destinationInAnotherDownloadFolder()
{
    QFETCH(QString, how);
    TwoNzbs posted;
    QVERIFY(posted.post(*news, home->path(), 26));
    const QString &nzbA = posted.nzbA;

    startWindow();
    NzbFiles *nzbOfB = addWithFolderInUse(posted.nzbB);
    QVERIFY(nzbOfB);
    const QString folderOfB = nzbOfB->strDownloadFolder;
    const QString inside = folderOfB + QStringLiteral("/mine");
    QVERIFY(QDir().mkpath(inside));

    ModalAnswerer answerer;
    const auto answerWindows = [&](QWidget *widget) {
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            WidgetPicture::save(box, QStringLiteral("MainWindowCommandsDuringWork_insideDownloadFolder_") + how);
            box->button(QMessageBox::Ok)->click();
        } else if (auto *chooser = qobject_cast<QFileDialog *>(widget)) {
            chooser->setDirectory(inside);
            chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->clear();
            QTimer::singleShot(0, chooser, [chooser] { static_cast<QDialog *>(chooser)->accept(); });
        } else if (auto *input = qobject_cast<QInputDialog *>(widget)) {
            input->setTextValue(QFileInfo(folderOfB).fileName());
            input->accept();
        }
    };
    NzbFiles *nzbOfA = nullptr;
    QString destinationOfA;
    if (how == QLatin1String("menu")) {
        answerer.handleNext(answerWindows);
        window->addNzbFile(nzbA, QString(), inside);
        QCOMPARE(DownloadNzbManager::getInstance()->listNzbFiles.size(), 1);
    } else {
        nzbOfA = add(nzbA);
        QVERIFY(nzbOfA);
        destinationOfA = nzbOfA->getDestination();
        select(nzbOfA->pTreeItem);
        if (how == QLatin1String("command")) {
            answerer.handleNext(answerWindows);
            answerer.handleNext(answerWindows);
            window->slotModifyDestinationDirectory();
        } else if (how == QLatin1String("title")) {
            // The Download folder as the destination's base is no download folder of an NZB.
            // With the sub-folder of a title named like "b"'s folder, it would be that folder.
            nzbOfA->setDestination(QFileInfo(folderOfB).path(), true);
            nzbOfA->pTreeItem->setText(DownloadListRows::ColumnDestination, nzbOfA->getDestination());
            destinationOfA = nzbOfA->getDestination();
            answerer.handleNext(answerWindows);
            answerer.handleNext(answerWindows);
            window->slotModifyNzbTitle();
        } else {
            // As a record written before these checks may hold it.
            nzbOfA->setDestination(inside, false);
            nzbOfA->pTreeItem->setText(DownloadListRows::ColumnDestination, inside);
            destinationOfA = inside;
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(answerer.pendingCount(), 0, 60000);
    WidgetPicture::save(window.get(), QStringLiteral("MainWindowCommandsDuringWork_insideDownloadFolder_window_") + how);
    if (how != QLatin1String("record")) {
        const ModalAnswerer::Seen &refusal = answerer.seen().last();
        QCOMPARE(refusal.className, QStringLiteral("QMessageBox"));
        QCOMPARE(refusal.icon, QMessageBox::Warning);
        QVERIFY2(refusal.text.contains(QDir::toNativeSeparators(folderOfB)), qPrintable(refusal.text));
        QVERIFY2(refusal.text.contains(QStringLiteral("NZB b,")), qPrintable(refusal.text));
    }
    if (nzbOfA) {
        QCOMPARE(nzbOfA->getDestination(), destinationOfA);
        QCOMPARE(nzbOfA->pTreeItem->text(DownloadListRows::ColumnDestination), destinationOfA);
    }

    // "a" ends first, then "b".
    posted.releaseA(*news);
    if (nzbOfA)
        QTRY_VERIFY_WITH_TIMEOUT(nzbOfA->bCleaned, 60000);
    posted.releaseB(*news);
    QTRY_VERIFY_WITH_TIMEOUT(nzbOfB->bCleaned, 60000);

    QCOMPARE(endReports(QStringLiteral("b")), 1);
    QCOMPARE(nzbOfB->pTreeItem->text(DownloadListRows::ColumnMessages), QStringLiteral("b has been successfully downloaded"));
    QCOMPARE(sha256(readFile(nzbOfB->getDestination() + QStringLiteral("/b1.bin"))), sha256(posted.b1));
    QCOMPARE(sha256(readFile(nzbOfB->getDestination() + QStringLiteral("/b2.bin"))), sha256(posted.b2));
    if (nzbOfA) {
        QCOMPARE(endReports(QStringLiteral("a")), 1);
        QCOMPARE(nzbOfA->pTreeItem->text(DownloadListRows::ColumnMessages), QStringLiteral("a has been successfully downloaded"));
        QCOMPARE(entries(destinationOfA), QStringList{"a.bin"});
        QCOMPARE(sha256(readFile(destinationOfA + QStringLiteral("/a.bin"))), sha256(posted.a));
    }
    // "b"'s folder goes with it unless it holds "a"'s destination.
    QCOMPARE(QFileInfo::exists(folderOfB), how == QLatin1String("record"));
    if (how == QLatin1String("record"))
        QCOMPARE(QDir(folderOfB).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"mine"});
}

// Removing an NZB while par2 repairs it ends par2 with it, and what the NZB left in its download
// folder (par2's writes included) goes at once, not at the exit.
void tst_MainWindowCommandsDuringWork::removalDuringRepair()
{
    // par2 holds still at its start until the test lets it go: the removal lands while it runs.
    const QString tools = home->path() + QStringLiteral("/tools");
    QVERIFY(QDir().mkpath(tools));
    const QString started = home->path() + QStringLiteral("/par2.started");
    const QString pid = home->path() + QStringLiteral("/par2.pid");
    QVERIFY(!StandInProgram::write(tools, QStringLiteral("par2"),
                                   QStringLiteral("echo $$ > '%1'\ntouch '%2'\nwhile :; do sleep 0.05; done\n")
                                       .arg(pid, started)
                                       .toUtf8())
                 .isEmpty());
    DownloadNzbManager::getInstance()->threadParity.setProgramFolder(tools);

    const QByteArray data = Writer::randomBytes(300000, 29);
    const QList<Posted> files = withPar2Files({{QStringLiteral("data.bin"), data}}, QStringLiteral("data"), 20000, 4);
    QCOMPARE(files.size(), 3);
    const QString nzbPath = post(*news, home->path(), QStringLiteral("repaired"), files, 100000);
    QVERIFY(!nzbPath.isEmpty());

    startWindow();
    NzbFiles *nzb = add(nzbPath);
    QVERIFY(nzb);
    const QString folder = nzb->strDownloadFolder;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 60000);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/data.bin")));
    const qint64 par2Pid = StandInProgram::readPid(pid);
    QVERIFY(par2Pid > 0);

    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok); // "Do you want to remove the selected NZB(s)?"
    select(nzb->pTreeItem);
    window->slotDownloadListNzbItemDelete();
    QCOMPARE(answerer.answeredCount(), 1);
    QVERIFY(nzb->bDeleted);

    // par2 ends with the NZB, and its folder goes.
    QTRY_VERIFY_WITH_TIMEOUT(StandInProgram::isGone(par2Pid), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 30000);
    QCOMPARE(endReports(QStringLiteral("repaired")), 0);
    DownloadNzbManager::getInstance()->threadParity.setProgramFolder(QString());
}

// On an exFAT download folder (no hard links) the NZB's files stand in the program's hidden folder
// while par2 reads them beside the user's file: each stage its row shows says so and where, as the
// log does; once they are back, the row tells the end alone.
void tst_MainWindowCommandsDuringWork::rowAndLogSayWhereTheFilesStandAside()
{
    ExfatFileSystem exfat(home->path() + QStringLiteral("/exfat.img"), home->path() + QStringLiteral("/disk"));
    if (!exfat.isValid())
        QSKIP("no exFAT file system can be mounted here (root, exfat-fuse, exfatprogs and a loop device)");
    AppConfiguration::getInstance()->downloadFolder = home->path() + QStringLiteral("/disk");
    const QList<Posted> files =
        withPar2Files({{QStringLiteral("data.bin"), Writer::randomBytes(2000000, 23)}}, QStringLiteral("data"), 20000, 4);
    QCOMPARE(files.size(), 3);
    const QString nzbPath = post(*news, home->path(), QStringLiteral("aside"), files, 100000);
    QVERIFY(!nzbPath.isEmpty());
    // The data's last article waits until the user's file is in the download folder.
    news->holdBody(QStringLiteral("aside.0.20@test"));

    startWindow();
    NzbFiles *nzb = add(nzbPath);
    QVERIFY(nzb);
    QVERIFY(QTest::qWaitFor([nzb] { return QFileInfo::exists(nzb->strDownloadFolder); }, 60000));
    QVERIFY(WindowTestFixture::writeFile(nzb->strDownloadFolder + QStringLiteral("/mine.txt"), "the user's"));
    QStringList shown;
    connect(DownloadNzbManager::getInstance(), &DownloadNzbManager::signalPar2Progress, window.get(),
            [&](const QString &, NzbFiles *of) {
                if (of == nzb)
                    shown.append(nzb->pTreeItem->text(DownloadListRows::ColumnMessages));
            });
    news->releaseBody(QStringLiteral("aside.0.20@test"));
    QTRY_VERIFY_WITH_TIMEOUT(nzb->bCleaned, 60000);
    QVERIFY(!shown.isEmpty());
    const QString where = QStringLiteral(" (its files stand in %1/.tq-aside-").arg(nzb->strDownloadFolder);
    for (const QString &message : qAsConst(shown)) {
        QVERIFY2(message.startsWith(QLatin1String("PAR2 parity test")) && message.contains(where)
                     && message.endsWith(QLatin1String(" until its end)")),
                 qPrintable(message));
    }
    WidgetPicture::save(window.get(), QStringLiteral("MainWindowCommandsDuringWork_rowAndLogSayWhereTheFilesStandAside"));
    QCOMPARE(nzb->pTreeItem->text(DownloadListRows::ColumnMessages), QStringLiteral("aside has been successfully downloaded"));
    const QString log = logText();
    QVERIFY2(log.contains(QStringLiteral("NZB aside: its files stand in the program's hidden folder %1/.tq-aside-").arg(nzb->strDownloadFolder))
                 && log.contains(QStringLiteral("NZB aside: its files are back in %1").arg(nzb->strDownloadFolder)),
             qPrintable(log.right(3000)));
    QCOMPARE(endReports(QStringLiteral("aside")), 1);
}

// A destination inside the download folder of an NZB removed from the list (a queue record
// written before these checks) keeps that folder at the exit.
void tst_MainWindowCommandsDuringWork::exitKeepsADestinationInARemovedNzbFolder()
{
    TwoNzbs posted;
    QVERIFY(posted.post(*news, home->path(), 30));

    startWindow();
    NzbFiles *nzbOfB = addWithFolderInUse(posted.nzbB);
    QVERIFY(nzbOfB);
    NzbFiles *nzbOfA = add(posted.nzbA);
    QVERIFY(nzbOfA);
    const QString inside = nzbOfB->strDownloadFolder + QStringLiteral("/mine");
    nzbOfA->setDestination(inside, false);
    posted.releaseA(*news);
    QTRY_VERIFY_WITH_TIMEOUT(nzbOfA->bCleaned, 60000);
    QCOMPARE(entries(inside), QStringList{"a.bin"});

    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok); // "Do you want to remove the selected NZB(s)?"
    select(nzbOfB->pTreeItem);
    window->slotDownloadListNzbItemDelete();
    QVERIFY(nzbOfB->bDeleted);
    answerer.pressNext(QMessageBox::Yes); // "Do you really want to exit Tessaquill+ ?"
    QVERIFY(window->close());
    QCOMPARE(endReports(QStringLiteral("a")), 1);
    QCOMPARE(endReports(QStringLiteral("b")), 0);
    QCOMPARE(entries(inside), QStringList{"a.bin"});
    QCOMPARE(sha256(readFile(inside + QStringLiteral("/a.bin"))), sha256(posted.a));
}
