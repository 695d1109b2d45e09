// The exit that comes right after an NZB's stages have ended, before the removal of the view they
// read has answered: the NZB's record says its clean-up is under way, so that the next start moves
// its files instead of running its stages again over them.
#include "app/MainWindow.h"
#include "config/AppConfiguration.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"
#include "postprocess/JobFileLedger.h"

#include "GuiTestHome.h"
#include "WindowTestFixture.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace WindowTestFixture;

class tst_MainWindowExitAfterStages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitRightAfterTheStagesEnd();
};

void tst_MainWindowExitAfterStages::initTestCase()
{
    setUpApplication();
}

// The NZB's one file, a RAR archive (the extraction is off), is decoded beside a file of the user's,
// so that its stages read a view; it has nothing to join, and the exit comes in the turn right
// after the join's report.
void tst_MainWindowExitAfterStages::exitRightAfterTheStagesEnd()
{
    GuiTestHome home;
    QVERIFY(home.isValid());
    resetConfiguration(home);
    AppConfiguration *config = AppConfiguration::getInstance();
    config->autoUnrar = false;
    config->autoUnsplit = true;
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    manager->bAutoUnrar = false;
    manager->bAutoUnsplit = true;

    const QString path = home.path() + QStringLiteral("/ended.nzb");
    QVERIFY(writeFile(path, nzbDocument(QStringLiteral("ended"), {QStringLiteral("part.rar")})));
    window.addNzbFile(path, QStringLiteral("ended"), QString());
    NzbFiles *nzb = manager->listNzbFiles.last();
    QCOMPARE(nzb->strName, QStringLiteral("ended"));
    const QString folder = nzb->strDownloadFolder;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + QStringLiteral("/part.rar"), "content"));
    QVERIFY(JobFileLedger(folder, folder).noteInPlace(QStringLiteral("part.rar"), QStringLiteral("part.rar"),
                                                      QStringLiteral("part.rar")));
    nzb->noteFileWritten(QStringLiteral("part.rar"), QStringLiteral("part.rar"));
    QVERIFY(writeFile(folder + QStringLiteral("/mine.txt"), "the user's"));
    config->nzbConfiguration.flushWrites();

    connect(manager, &DownloadNzbManager::signalUnsplitNoFileFound, &window, [&window] {
        QMetaObject::invokeMethod(&window, [&window] { window.slotExitWithoutQuestion(); }, Qt::QueuedConnection);
    });
    NzbFile *file = nzb->getFilesCopy().first();
    for (NzbSegment *segment : file->getSegments())
        segment->setDownloaded();
    file->bAllSegmentsProcessed = true;
    file->setDecoded(true);
    manager->processDecodedFile(file);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 120000);

    QVERIFY(nzb->isFinished());
    QCOMPARE(int(nzb->endRecord), int(NzbFiles::EndRecord::CleaningUnderWay));
    // As the next start reads the record.
    QFile record(AppConfiguration::getNzbFolder() + QStringLiteral("/Nzb_%1").arg(quint32(nzb->iQueueId)));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QByteArray content = record.readAll();
    content.chop(16); // its digest
    QDataStream in(content);
    in.setVersion(12);
    NzbFiles recorded;
    in >> recorded;
    QVERIFY(recorded.bFinished);
    QCOMPARE(int(recorded.endRecord), int(NzbFiles::EndRecord::CleaningUnderWay));
    // Nothing of the view is left: the NZB's file is where the clean-up finds it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("mine.txt"), QStringLiteral("part.rar")}));
}

QTEST_MAIN(tst_MainWindowExitAfterStages)
#include "tst_MainWindowExitAfterStages.moc"
