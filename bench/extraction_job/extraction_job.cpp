// One extraction job of the post-processing's worker (ThreadUnrar, with the bundled unrar beside
// this program) of a small RAR 5 set of eight volumes, into a destination folder that holds many
// files of the user's in sub-folders (a shared destination with no folder per NZB), as the first
// job of a worker and as a later one, then into a destination that holds nothing: the time a job
// takes from its start to its end, the worker's own work on the destination included. What a job
// extracted is removed after it.
//
//   extraction_job <folder> [files in the destination (100000)] [runs (7)]
//
// Prints last (medians of the runs): extraction-job-empty-destination-ms,
// extraction-job-full-destination-first-ms and extraction-job-full-destination-ms.
#include "postprocess/ThreadUnrar.h"

#include "BenchFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFilesPerFolder = 1000;
const char kUserFolderPrefix[] = "user ";

bool fillDestination(const QString &destination, int files)
{
    for (int n = 0; n < files; ++n) {
        const QString folder = destination + QLatin1Char('/') + QLatin1String(kUserFolderPrefix) + QString::number(n / kFilesPerFolder);
        if (n % kFilesPerFolder == 0 && !QDir().mkpath(folder))
            return false;
        if (!BenchFigures::writeFile(folder + QStringLiteral("/file %1.txt").arg(n), QByteArray::number(n)))
            return false;
    }
    return true;
}

// Milliseconds of one job that extracts `source`'s archives into `destination`; negative when
// it failed.
double timeJob(ThreadUnrar &worker, const QString &source, const QString &destination)
{
    UnrarJob job;
    job.sourceFolder = source;
    job.extractionFolder = destination;
    int result = -100;
    QEventLoop loop;
    const auto done = QObject::connect(&worker, &ThreadUnrar::unrarDoneSignal, &loop,
                                       [&](UnrarJob, int code, quint32) {
                                           result = code;
                                           loop.quit();
                                       });
    QElapsedTimer timer;
    timer.start();
    worker.addJob(job);
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(done);
    return result == 0 ? ms : -1;
}

// Removes what a run extracted into `destination`: every entry but the user's folders.
void removeExtracted(const QString &destination)
{
    for (const QFileInfo &entry : QDir(destination).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.fileName().startsWith(QLatin1String(kUserFolderPrefix)))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: extraction_job <folder> [files in the destination] [runs]\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral("extraction_job_bench"));
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    QDir(root).removeRecursively();
    const QString source = root + QStringLiteral("/download");
    const QString empty = root + QStringLiteral("/empty");
    const QString full = root + QStringLiteral("/full");
    QDir().mkpath(source);
    QDir().mkpath(empty);
    const QString data = QStringLiteral(TQ_RAR_DATA "/libarchive/");
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("test_read_format_rar5_multiarchive.part0%1.rar").arg(n);
        if (!QFile::copy(data + name, source + QLatin1Char('/') + name))
            return 1;
    }
    if (!fillDestination(full, files)) {
        std::fprintf(stderr, "the destination could not be filled\n");
        return 1;
    }

    // A worker of its own for each run: its first job is the first of a program's run.
    std::vector<double> emptyTimes;
    std::vector<double> fullFirstTimes;
    std::vector<double> fullTimes;
    for (int run = 0; run < runs; ++run) {
        ThreadUnrar worker;
        worker.bDeleteVolumes = false;
        worker.setProgramFolder(QCoreApplication::applicationDirPath());
        worker.start();
        const double inFullFirst = timeJob(worker, source, full);
        removeExtracted(full);
        const double inFull = timeJob(worker, source, full);
        removeExtracted(full);
        const double inEmpty = timeJob(worker, source, empty);
        removeExtracted(empty);
        worker.bStop = true;
        worker.wait();
        if (inEmpty < 0 || inFull < 0 || inFullFirst < 0) {
            std::fprintf(stderr, "an extraction failed\n");
            return 1;
        }
        std::printf("run %d: beside %d files %.1f ms (first job), %.1f ms (next job); into an empty destination %.1f ms\n",
                    run, files, inFullFirst, inFull, inEmpty);
        emptyTimes.push_back(inEmpty);
        fullFirstTimes.push_back(inFullFirst);
        fullTimes.push_back(inFull);
    }
    QDir(root).removeRecursively();
    std::printf("extraction-job-empty-destination-ms: %.1f ms\n", BenchFigures::median(emptyTimes));
    std::printf("extraction-job-full-destination-first-ms: %.1f ms\n", BenchFigures::median(fullFirstTimes));
    std::printf("extraction-job-full-destination-ms: %.1f ms\n", BenchFigures::median(fullTimes));
    return 0;
}
