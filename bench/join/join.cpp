// Joining a split file as the post-processing does (GenericSplit, the plain ".001" sets): the
// volumes are in the page cache, as downloaded files are when they are joined, and the joined
// file goes into a destination folder beside them; the join syncs it to the disk before it
// ends. Each run writes the volumes anew, times the join, then removes the joined file.
//
//   join <folder> [volumes (4)] [MiB per volume (256)] [runs (5)]
//
// Prints last (median of the runs): join: MiB/s of joined file written.
#include "postprocess/GenericSplit.h"

#include "BenchFigures.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: join <folder> [volumes] [MiB per volume] [runs]\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral("join_bench"));
    const QString source = root + QStringLiteral("/download");
    const QString destination = root + QStringLiteral("/destination");
    const int volumes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const int mib = argc > 3 ? std::max(1, std::atoi(argv[3])) : 256;
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    QByteArray content(mib * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 2654435761u) >> 24);

    std::vector<double> rates;
    for (int run = 0; run < runs; ++run) {
        QDir(root).removeRecursively();
        QDir().mkpath(source);
        QDir().mkpath(destination);
        for (int n = 1; n <= volumes; ++n) {
            if (!BenchFigures::writeFile(source + QStringLiteral("/joined.bin.%1").arg(n, 3, 10, QLatin1Char('0')), content))
                return 1;
        }
        GenericSplit joiner(source + QStringLiteral("/joined.bin.001"));
        QElapsedTimer timer;
        timer.start();
        if (joiner.unsplit(destination) != 0) {
            std::fprintf(stderr, "join failed: %s\n", qPrintable(joiner.getErrorText()));
            return 1;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (QFile(destination + QStringLiteral("/joined.bin")).size() != qint64(volumes) * content.size()) {
            std::fprintf(stderr, "the joined file is not whole\n");
            return 1;
        }
        rates.push_back(double(volumes) * mib / seconds);
    }
    QDir(root).removeRecursively();
    std::printf("join: %.1f MiB/s\n", BenchFigures::median(rates));
    return 0;
}
