// The end of the session while the rows of an NZB of 40,000 files are being built, that NZB and
// another one behind it handed over by later starts: the exit runs at once, without building
// rows, and both NZBs are saved whole in the queue (the later starts were told they were taken),
// to be downloaded from the next start on, each in the NZB history once. The log says so once
// their records are on disk, and no note of their additions is left.
#include "app/DownloadListTreeWidget.h"
#include "app/MainWindow.h"
#include "config/AppConfiguration.h"
#include "config/NzbConfiguration.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbFiles.h"
#include "QsLog/Destination.h"
#include "QsLog/Logger.h"

#include "GuiTestHome.h"
#include "WindowTestFixture.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace WindowTestFixture;

namespace {

// For each line logged that holds the text: how many queue records the Nzb folder held then.
class RecordsWhenLogged : public QsLogging::Destination
{
public:
    explicit RecordsWhenLogged(const QString &text)
        : text(text)
    {
    }
    void write(const QString &message) override
    {
        if (!message.contains(text))
            return;
        static const QRegularExpression record(QStringLiteral("^Nzb_\\d+$"));
        const int records = QDir(AppConfiguration::getNzbFolder()).entryList(QDir::Files).filter(record).size();
        QMutexLocker locker(&mutex);
        counts.append(records);
    }
    QList<int> seen() const
    {
        QMutexLocker locker(&mutex);
        return counts;
    }

private:
    QString text;
    mutable QMutex mutex;
    QList<int> counts;
};

} // namespace

class tst_MainWindowExitWhileAdding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }
    void exitWhileTheRowsAreBuilt();
};

void tst_MainWindowExitWhileAdding::exitWhileTheRowsAreBuilt()
{
    GuiTestHome home;
    QVERIFY(home.isValid());
    resetConfiguration(home);
    AppConfiguration::getInstance()->autoSaveHistoNzb = true;
    QByteArray files;
    QStringList names;
    for (int i = 0; i < 40000; ++i)
        names << QStringLiteral("huge.%1.bin").arg(i, 6, 10, QLatin1Char('0'));
    const QString huge = home.path() + QStringLiteral("/huge.nzb");
    QVERIFY(writeFile(huge, nzbDocument(QStringLiteral("h"), names)));
    const QString behind = home.path() + QStringLiteral("/behind.nzb");
    QVERIFY(writeFile(behind, nzbDocument(QStringLiteral("b"), {QStringLiteral("behind.bin")})));
    auto window = std::make_unique<MainWindow>();
    window->show();

    // Both NZBs are said to be saved in the queue only once their records are on disk.
    RecordsWhenLogged saidSaved(QStringLiteral("was handed over but not added yet when the program ended"));
    QsLogging::Logger::getInstance()->attachDestination(&saidSaved);
    // The exit comes in the first turn of events once the NZB is read: while its rows are built.
    bool exited = false;
    CapturingDestination log;
    QsLogging::Logger::getInstance()->attachDestination(&log);
    QTimer turn;
    connect(&turn, &QTimer::timeout, this, [&] {
        if (!WindowTestFixture::additionSaid(log, QStringLiteral("huge")) || exited)
            return;
        exited = true;
        window->handleMessage(behind);
        window->slotExitWithoutQuestion();
    });
    turn.start(0);
    window->handleMessage(huge);
    turn.stop();
    QsLogging::Logger::getInstance()->detachDestination(&log);

    QVERIFY2(exited, "the exit did not run while the rows were built");
    QVERIFY(window->isClosing());
    const DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    for (const NzbFiles *nzb : manager->listNzbFiles)
        QVERIFY(nzb->strName != QStringLiteral("huge"));
    QCOMPARE(window->findChild<DownloadListTreeWidget *>()->topLevelItemCount(), 0);
    window.reset();
    QsLogging::Logger::getInstance()->detachDestination(&saidSaved);
    QCOMPARE(saidSaved.seen(), (QList<int>{2, 2}));
    QCOMPARE(NzbConfiguration::notedAdditions().size(), 0);

    NzbConfiguration saved;
    saved.loadNzbs();
    QStringList savedNames;
    for (const NzbFiles *nzb : qAsConst(saved.listNzbFiles))
        savedNames << nzb->strName + QLatin1Char(':') + QString::number(nzb->getFileCount());
    QCOMPARE(savedNames, (QStringList{QStringLiteral("huge:40000"), QStringLiteral("behind:1")}));
    qDeleteAll(saved.listNzbFiles);
    // Each NZB once in the history, whether the addition had put it there or the exit did.
    QCOMPARE(QDir(AppConfiguration::getHistoNzbFolder()).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(tst_MainWindowExitWhileAdding)
#include "tst_MainWindowExitWhileAdding.moc"
