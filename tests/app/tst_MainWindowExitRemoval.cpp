// The exit clears the download folders of the NZBs removed during the run. On an external disk
// that stalls, the window goes on answering meanwhile and says what it waits for, and the exit
// ends in its time: what it had no time to remove stays, and the log says where.
#include "app/MainWindow.h"
#include "config/AppConfiguration.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbFiles.h"
#include "QsLog/Logger.h"

#include "DiskStall.h"
#include "ExfatFileSystem.h"
#include "GuiTestHome.h"
#include "MainWindowTestAccess.h"
#include "ModalAnswerer.h"
#include "WidgetPicture.h"
#include "WindowTestFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace WindowTestFixture;

namespace {

// Runs `check` from the event loop, a turn at a time, until it returns true.
void repeatFromTheEventLoop(QObject *context, const std::function<bool()> &check)
{
    QTimer::singleShot(0, context, [context, check] {
        if (!check())
            repeatFromTheEventLoop(context, check);
    });
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_MainWindowExitRemoval : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void removalOnAStalledDiskLeavesTheExitFree();
};

void tst_MainWindowExitRemoval::initTestCase()
{
    setUpApplication();
}

// The NZB's download folder, on an exFAT disk, holds its three files and a file of the user's. The
// disk holds still from the start of the exit until the exit has returned, past the exit's wait.
void tst_MainWindowExitRemoval::removalOnAStalledDiskLeavesTheExitFree()
{
    GuiTestHome home;
    QVERIFY(home.isValid());
    resetConfiguration(home);
    ExfatFileSystem disk(home.path() + QStringLiteral("/exfat.img"), home.path() + QStringLiteral("/disk"));
    if (!disk.isValid() || disk.daemonPid() == 0)
        QSKIP("no exFAT disk here: it needs root, exfatprogs, exfat-fuse and a loop device");
    AppConfiguration *config = AppConfiguration::getInstance();
    config->downloadFolder = home.path() + QStringLiteral("/disk/Download");
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QStringList names{QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin")};
    const QString path = home.path() + QStringLiteral("/removed.nzb");
    QVERIFY(writeFile(path, nzbDocument(QStringLiteral("removed"), names)));
    window.addNzbFile(path, QStringLiteral("removed"), QString());
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    NzbFiles *nzb = manager->listNzbFiles.last();
    QCOMPARE(nzb->strName, QStringLiteral("removed"));
    const QString folder = nzb->strDownloadFolder;
    QVERIFY2(folder.startsWith(config->downloadFolder), qPrintable(folder));
    for (const QString &name : names) {
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, "the NZB's " + name.toUtf8()));
        nzb->noteFileWritten(name, name);
    }
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's own file"));
    ModalAnswerer answerer;
    answerer.pressNext(QMessageBox::Ok); // "Do you want to remove the selected NZB(s)?"
    MainWindowTestAccess::treeWidgetDownloadList(window)->clearSelection();
    nzb->pTreeItem->setSelected(true);
    window.slotDownloadListNzbItemDelete();
    QCOMPARE(answerer.answeredCount(), 1);
    QVERIFY(nzb->bDeleted);

    CapturingDestination log;
    QsLogging::Logger::getInstance()->attachDestination(&log);
    const auto detach = qScopeGuard([&log] { QsLogging::Logger::getInstance()->detachDestination(&log); });
    bool bExitReturned = false;
    QString message;
    QString picture;
    repeatFromTheEventLoop(&window, [&] {
        const QString shown = window.statusBar()->currentMessage();
        if (!bExitReturned && message.isEmpty() && shown.contains(QStringLiteral("removed NZBs"))) {
            message = shown;
            picture = WidgetPicture::save(&window, QStringLiteral("MainWindow_exit_removing"));
        }
        return bExitReturned || !message.isEmpty();
    });
    // The exit's wait for the clearing, shortened: the disk holds still for longer.
    EngineWaits waits = manager->engineWaits();
    waits.exitFolderRemovalMs = 2000;
    manager->setEngineWaits(waits);
    DiskStall stall(disk.daemonPid());
    stall.hold();
    window.slotExitWithoutQuestion();
    bExitReturned = true;
    const bool bWindowWaited = stall.windowWaited();
    stall.release();
    // What the exit left to the thread that clears download folders ends before the disk goes.
    manager->inputViews.waitForDone();

    QVERIFY2(!bWindowWaited, "the window's thread waited on the stalled disk while the exit cleared the removed NZB's folder");
    QVERIFY2(message.contains(QStringLiteral("Exiting")), qPrintable(message));
    QVERIFY(!picture.isEmpty());
    const QString stays = QStringLiteral("NZB removed was removed: the program ended before it had cleared its download "
                                         "folder %1: what it downloaded there and had not removed yet stays")
                              .arg(folder);
    QVERIFY2(!log.lines().filter(stays).isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    QCOMPARE(entriesOf(folder), QStringList({QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin"),
                                             QStringLiteral("mine.txt")}));
    QFile users(folder + QStringLiteral("/mine.txt"));
    QVERIFY(users.open(QIODevice::ReadOnly));
    QCOMPARE(users.readAll(), QByteArray("the user's own file"));
}

QTEST_MAIN(tst_MainWindowExitRemoval)
#include "tst_MainWindowExitRemoval.moc"
