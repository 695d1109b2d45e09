// What the post-processing of an NZB does before its first stage to read the files it decoded
// alone (InputView): at each completion it looks at its download folder (isNeeded), and where a
// file of the user's is there too it makes the view of hard links (make) and, after a repair,
// places what par2 wrote (placeWhatStepsWrote, here with nothing to place: every link looked at).
// The folder holds `files` empty files the NZB wrote, as a large NZB's download folder does.
//
//   input_view <folder> [files (20000)] [runs (5)]
//
// Prints last (medians of the runs): look-<files>: ms for the look at a folder of the NZB's files
// alone, look-with-user-file-<files>: the same with one file of the user's, make-<files>: ms to
// make the view, place-<files>: ms to look at every file of the view after a repair,
// remove-<files>: ms to remove the view.
#include "postprocess/InputView.h"

#include "BenchFigures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double timedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: input_view <folder> [files] [runs]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral("input_view_bench"));
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QMap<QString, QString> written;
    QStringList names;
    for (int n = 0; n < files; ++n) {
        const QString name = QStringLiteral("posted file %1.bin").arg(n);
        if (!BenchFigures::writeFile(folder + QLatin1Char('/') + name, QByteArray()))
            return 1;
        written.insert(name, name);
        names.append(name);
    }
    std::vector<double> look, lookWithUserFile, make, place, remove;
    for (int run = 0; run < runs; ++run) {
        InputView view(folder, folder, written);
        bool needed = true;
        look.push_back(timedMs([&] { needed = view.isNeeded(); }));
        if (needed)
            return 1;
        BenchFigures::writeFile(folder + QStringLiteral("/the user's.txt"), "mine");
        InputView beside(folder, folder, written);
        lookWithUserFile.push_back(timedMs([&] { needed = beside.isNeeded(); }));
        bool made = false;
        make.push_back(timedMs([&] { made = beside.make(); }));
        if (!needed || !made)
            return 1;
        place.push_back(timedMs([&] { beside.placeWhatStepsWrote(names); }));
        remove.push_back(timedMs([&] { beside.remove(); }));
        QFile::remove(folder + QStringLiteral("/the user's.txt"));
    }
    QDir(folder).removeRecursively();
    std::printf("look-%d: %.1f ms\n", files, BenchFigures::median(look));
    std::printf("look-with-user-file-%d: %.1f ms\n", files, BenchFigures::median(lookWithUserFile));
    std::printf("make-%d: %.1f ms\n", files, BenchFigures::median(make));
    std::printf("place-%d: %.1f ms\n", files, BenchFigures::median(place));
    std::printf("remove-%d: %.1f ms\n", files, BenchFigures::median(remove));
    return 0;
}
