// How long the window's thread cannot answer while an NZB whose download folder holds `files`
// files and one file of the user's completes: the view of its files is made before its stages (a
// join, which finds nothing to join) and removed after them; one of its files is a RAR archive, which
// the extraction (off here) would read: without such a file no view is made. Then while an NZB of
// `files` files and a PAR2 file is removed as par2 runs on its folder: par2 ends with it, and its
// download folder goes. The manager runs in this program's main thread, as in the program's
// window; a timer of no interval measures each turn of its loop.
//
//   input_view_window <folder> [files (20000)] [runs (5)]
//
// Prints last (medians of the runs): window-longest-block-<files>: the longest time the loop did
// not turn, from the last file's decode to the NZB's end; completion-to-end-<files>: that time;
// removal-longest-block-<files>: the longest time the loop did not turn, from the removal to the
// folder gone; removal-to-folder-gone-<files>: that time.
#include "engine/DownloadNzbManager.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"

#include "BenchFigures.h"
#include "LoopWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

class BenchManager : public DownloadNzbManager
{
public:
    BenchManager() { iFileDecodersToStart = 0; }
};

NzbFile *postedFile(const QString &subject)
{
    auto *file = new NzbFile;
    file->setSubject(subject);
    file->setPoster(QStringLiteral("poster@bench"));
    file->setDate(QStringLiteral("1700000000"));
    file->addGroup(QStringLiteral("alt.binaries.bench"));
    auto *segment = new NzbSegment;
    segment->setNumber(QStringLiteral("1"));
    segment->setBytes(QStringLiteral("100"));
    segment->setMessageId(subject + QStringLiteral("@bench"));
    file->addSegment(segment);
    return file;
}

// An NZB named N, downloaded into `folder` with `files` files of its own beside the files given,
// whose first file is decoded and whose last is not yet.
NzbFiles *downloadedNzb(const QString &root, const QString &folder, int files, const QStringList &others)
{
    QDir().mkpath(folder);
    auto *nzb = new NzbFiles;
    nzb->strName = QStringLiteral("N");
    nzb->strDownloadFolder = folder;
    nzb->strDestination = root + QStringLiteral("/Destination");
    QStringList names = others;
    for (int n = 0; n < files; ++n)
        names << QStringLiteral("posted file %1.bin").arg(n);
    for (const QString &name : qAsConst(names)) {
        if (!BenchFigures::writeFile(folder + QLatin1Char('/') + name, QByteArray()))
            return nullptr;
        nzb->noteFileWritten(name, name);
    }
    // Its files known by name alone, as an earlier version knew them: the look before its stages
    // notes every one of them in its ledger.
    nzb->bFilesNotedInLedger = false;
    NzbFile *first = postedFile(QStringLiteral("first"));
    NzbFile *last = postedFile(QStringLiteral("last"));
    nzb->addFile(first);
    nzb->addFile(last);
    nzb->updateSizes();
    nzb->setSegmentPaths(root + QStringLiteral("/Cache"), 0);
    for (NzbFile *file : {first, last})
        file->getSegments().first()->setDownloaded();
    first->setDecoded(true);
    return nzb;
}

// Turns the event loop until `done` holds, looking every millisecond.
void waitUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&loop, &done] {
        if (done())
            loop.quit();
    });
    look.start(1);
    if (!done())
        loop.exec();
}

// The removal's figures, one run: the NZB's par2 run (a stand-in that runs until it is ended) is
// under way when the NZB is removed.
bool timeRemoval(const QString &root, int files, double &longest, double &elapsed)
{
    QDir(root).removeRecursively();
    const QString bin = root + QStringLiteral("/bin");
    const QString started = root + QStringLiteral("/par2 started");
    QDir().mkpath(bin);
    if (!BenchFigures::writeFile(bin + QStringLiteral("/par2"), "#!/bin/sh\ntouch '" + QFile::encodeName(started)
                                                                   + "'\nwhile :; do sleep 0.05; done\n")
        || !QFile::setPermissions(bin + QStringLiteral("/par2"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QString folder = root + QStringLiteral("/N");
    BenchManager manager;
    manager.start();
    manager.threadParity.setProgramFolder(bin);
    manager.bAutoUnrar = false;
    manager.bAutoUnsplit = false;
    NzbFiles *nzb = downloadedNzb(root, folder, files, {QStringLiteral("set.par2")});
    if (!nzb)
        return false;
    // The manager only compares row pointers.
    static char row;
    nzb->pTreeItem = reinterpret_cast<QTreeWidgetItem *>(&row);
    QString error;
    manager.queueNzbFiles(nzb, error);
    NzbFile *last = nzb->getFiles().last();
    last->setDecoded(true);
    manager.processDecodedFile(last);
    waitUntil([&started] { return QFileInfo::exists(started); });

    LoopWatcher watcher;
    QElapsedTimer clock;
    clock.start();
    watcher.reset();
    manager.deleteNzbList({nzb->pTreeItem});
    waitUntil([&folder] { return !QFileInfo::exists(folder); });
    elapsed = clock.nsecsElapsed() / 1e6;
    longest = watcher.longestMs();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: input_view_window <folder> [files] [runs]\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral("input_view_window"));
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<double> longest, elapsed, removalLongest, removalElapsed;
    // The manager's one-second timers and workers run in threads of their own; this thread runs
    // what runs in the window's.
    for (int run = 0; run < runs; ++run) {
        QDir(root).removeRecursively();
        const QString folder = root + QStringLiteral("/N");
        BenchManager manager;
        manager.start(); // its thread starts the post-processing workers
        manager.bAutoUnrar = false;
        manager.bAutoUnsplit = true;
        NzbFiles *nzb = downloadedNzb(root, folder, files, {QStringLiteral("posted archive.rar")});
        if (!nzb)
            return 1;
        BenchFigures::writeFile(folder + QStringLiteral("/the user's.txt"), "mine");
        NzbFile *last = nzb->getFiles().last();
        QString error;
        manager.queueNzbFiles(nzb, error);

        QEventLoop loop;
        QObject::connect(&manager, &DownloadNzbManager::signalNzbFinished, &loop, &QEventLoop::quit);
        LoopWatcher watcher;
        QElapsedTimer clock;
        clock.start();
        watcher.reset();
        last->setDecoded(true);
        manager.processDecodedFile(last);
        loop.exec();
        elapsed.push_back(clock.nsecsElapsed() / 1e6);
        longest.push_back(watcher.longestMs());
    }
    for (int run = 0; run < runs; ++run) {
        double runLongest = 0;
        double runElapsed = 0;
        if (!timeRemoval(root, files, runLongest, runElapsed))
            return 1;
        removalLongest.push_back(runLongest);
        removalElapsed.push_back(runElapsed);
    }
    QDir(root).removeRecursively();
    std::printf("window-longest-block-%d: %.1f ms\n", files, BenchFigures::median(longest));
    std::printf("completion-to-end-%d: %.1f ms\n", files, BenchFigures::median(elapsed));
    std::printf("removal-longest-block-%d: %.1f ms\n", files, BenchFigures::median(removalLongest));
    std::printf("removal-to-folder-gone-%d: %.1f ms\n", files, BenchFigures::median(removalElapsed));
    return 0;
}
