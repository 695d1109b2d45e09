#ifndef BENCHFIGURES_H
#define BENCHFIGURES_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

// What the benchmarks that time file work share: the median of their runs, and writing the files
// they time anew before each run.
namespace BenchFigures {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace BenchFigures

#endif // BENCHFIGURES_H
