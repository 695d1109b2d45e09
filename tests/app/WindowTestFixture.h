#ifndef WINDOWTESTFIXTURE_H
#define WINDOWTESTFIXTURE_H

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "config/AppConfiguration.h"
#include "engine/DownloadNzbManager.h"
#include "model/NzbFiles.h"

#include "CapturingDestination.h"
#include "GuiTestHome.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTreeWidgetItem>

#include <algorithm>
#include <memory>
#include <vector>

// What the window tests of the toolbar, the commands and the end of the queue share: the
// application set up once, a configuration that points into the test's home and adds NZB files
// without a question, small NZB documents, and a log destination that keeps the lines.
namespace WindowTestFixture {

// The download manager outlives every window. The program ends its threads in its exit sequence,
// while the application object exists; a test that never runs that sequence ends them with the
// application object, not in the manager's static destructor, which runs them beside the
// teardown of everything else after it (by then they have outlived the application object and
// every static built after the manager).
inline void endEngineWithTheApplication()
{
    qAddPostRoutine([] { DownloadNzbManager::getInstance()->shutdown(); });
}

// Once per test program: images, style, identity; the version check goes nowhere; the engine ends
// with the application object.
inline void setUpApplication()
{
    endEngineWithTheApplication();
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
    ProgramStart::setIdentity();
    QApplication::setQuitOnLastWindowClosed(false);
    qputenv("TESSAQUILL_VERSION_URL", "http://127.0.0.1:1/version.txt");
    MainWindow::systemTrayAvailable = [] { return false; };
}

// Before each window: no server, no saved queue, no drive, the folders in `home`, no end-of-queue
// action, NZB files added to the default destination without a question.
inline void resetConfiguration(const GuiTestHome &home)
{
    AppConfiguration *config = AppConfiguration::getInstance();
    qDeleteAll(config->serversConfiguration.listServers);
    config->serversConfiguration.listServers.clear();
    config->nzbConfiguration.listNzbFiles.clear();
    config->destinationConfiguration.destinations.clear();
    config->shutdownSaved = false;
    config->shutdownType = 0;
    config->autoDownloadNzb = true;
    config->autoSaveHistoNzb = false;
    config->autoSmartDownload = false;
    config->autoCreateSubFolderInDestination = true;
    config->cacheFolder = home.dataFolder() + QStringLiteral("/Cache");
    config->downloadFolder = home.dataFolder() + QStringLiteral("/Download");
    config->destinationFolder = home.dataFolder() + QStringLiteral("/Destination");
    config->drives.clear();
    MainWindow::systemTrayAvailable = [] { return false; };
}

// An NZB with one file per name, two segments each, the message ids made unique by `prefix`.
inline QByteArray nzbDocument(const QString &prefix, const QStringList &files)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n";
    for (const QString &name : files) {
        xml += "<file poster=\"p@x\" date=\"1300000000\" subject=\"&quot;" + name.toUtf8()
               + "&quot; yEnc (1/2)\">\n<groups><group>alt.binaries.test</group></groups>\n<segments>\n";
        for (int i = 1; i <= 2; ++i)
            xml += "<segment bytes=\"1000\" number=\"" + QByteArray::number(i) + "\">" + prefix.toUtf8() + "."
                   + name.toUtf8() + "." + QByteArray::number(i) + "@test</segment>\n";
        xml += "</segments>\n</file>\n";
    }
    return xml + "</nzb>\n";
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The names of the NZBs of the queue record files, in queue order, as the next start reads them
// once the background writes have ended.
inline QStringList recordedNames()
{
    AppConfiguration::getInstance()->nzbConfiguration.flushWrites();
    NzbConfiguration reader;
    reader.loadNzbs();
    QStringList names;
    for (const NzbFiles *nzb : qAsConst(reader.listNzbFiles))
        names << nzb->strName;
    qDeleteAll(reader.listNzbFiles);
    return names;
}

// Whether a note names an addition of the NZB: from the moment it is handed over (an argument) or
// read (any other road) until its first record is on disk, or the addition is given up.
inline bool additionNoted(const QString &nzbName)
{
    const QList<NzbConfiguration::AdditionNote> notes = NzbConfiguration::notedAdditions();
    return std::any_of(notes.cbegin(), notes.cend(),
                       [&nzbName](const NzbConfiguration::AdditionNote &note) { return note.name == nzbName; });
}

// Takes the NZBs out of the queue as the window's remove command does, and out of the saved
// queue; nothing without a window (a test that failed before it made one). An NZB a test took off
// its row is given a row of the test's own for the command. Taken by value: the manager's own
// list, when that is what is passed, loses the NZBs as the removal goes, and each must still
// leave the saved queue.
inline void removeNzbs(MainWindow *window, const QList<NzbFiles *> nzbs)
{
    if (!window || nzbs.isEmpty())
        return;
    std::vector<std::unique_ptr<QTreeWidgetItem>> standIns;
    QList<QTreeWidgetItem *> rows;
    for (NzbFiles *nzb : nzbs) {
        if (!nzb->pTreeItem) {
            standIns.push_back(std::make_unique<QTreeWidgetItem>());
            nzb->pTreeItem = standIns.back().get();
        }
        rows.append(nzb->pTreeItem);
    }
    emit window->signalDeleteNzbList(rows);
    for (NzbFiles *nzb : nzbs)
        AppConfiguration::getInstance()->nzbConfiguration.deleteNzb(nzb);
}

// The manager outlives every window: what a test left queued leaves with the test's window, or
// the connections of a later test would fetch it and report on rows that are gone.
inline void removeQueuedNzbs(MainWindow *window)
{
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    manager->stopAllThreads();
    removeNzbs(window, manager->listNzbFiles);
}

using ::CapturingDestination;

// Whether the addition of the NZB has gone past its reading: its "Adding new NZB" line is in the
// log; its rows are built next.
inline bool additionSaid(const CapturingDestination &log, const QString &nzbName)
{
    return !log.lines().filter(QStringLiteral("Adding new NZB: %1...").arg(nzbName)).isEmpty();
}

} // namespace WindowTestFixture

#endif // WINDOWTESTFIXTURE_H
