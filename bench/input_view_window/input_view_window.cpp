// How long the window's thread cannot answer while an NZB whose download folder holds `files`
// files and one file of the user's completes: the view of its files is made before its stages (a
// join, which finds nothing to join) and removed after them. The manager runs in this program's
// main thread, as in the program's window; a timer of no interval measures each turn of its loop.
//
//   input_view_window <folder> [files (20000)] [runs (5)]
//
// Prints last (medians of the runs): window-longest-block-<files>: the longest time the loop did
// not turn, from the last file's decode to the NZB's end; completion-to-end-<files>: that time.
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

#include <cstdio>
#include <cstdlib>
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
    std::vector<double> longest, elapsed;
    // The manager's one-second timers and workers run in threads of their own; this thread runs
    // what runs in the window's.
    for (int run = 0; run < runs; ++run) {
        QDir(root).removeRecursively();
        const QString folder = root + QStringLiteral("/N");
        QDir().mkpath(folder);
        BenchManager manager;
        manager.start(); // its thread starts the post-processing workers
        manager.bAutoUnrar = false;
        manager.bAutoUnsplit = true;
        auto *nzb = new NzbFiles;
        nzb->strName = QStringLiteral("N");
        nzb->strDownloadFolder = folder;
        nzb->strDestination = root + QStringLiteral("/Destination");
        for (int n = 0; n < files; ++n) {
            const QString name = QStringLiteral("posted file %1.bin").arg(n);
            if (!BenchFigures::writeFile(folder + QLatin1Char('/') + name, QByteArray()))
                return 1;
            nzb->noteFileWritten(name, name);
        }
        // Its files known by name alone, as an earlier version knew them: the look before its
        // stages notes every one of them in its ledger.
        nzb->bFilesNotedInLedger = false;
        BenchFigures::writeFile(folder + QStringLiteral("/the user's.txt"), "mine");
        NzbFile *first = postedFile(QStringLiteral("first"));
        NzbFile *last = postedFile(QStringLiteral("last"));
        nzb->addFile(first);
        nzb->addFile(last);
        nzb->updateSizes();
        nzb->setSegmentPaths(root + QStringLiteral("/Cache"), 0);
        for (NzbFile *file : {first, last})
            file->getSegments().first()->setDownloaded();
        first->setDecoded(true);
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
    QDir(root).removeRecursively();
    std::printf("window-longest-block-%d: %.1f ms\n", files, BenchFigures::median(longest));
    std::printf("completion-to-end-%d: %.1f ms\n", files, BenchFigures::median(elapsed));
    return 0;
}
