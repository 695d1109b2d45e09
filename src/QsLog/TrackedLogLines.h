#ifndef TRACKEDLOGLINES_H
#define TRACKEDLOGLINES_H

#include <QList>
#include <QString>
#include <QVector>

class QDataStream;

namespace QsLogging {

// Lines that must reach the log exactly once, even across a stop of the program: before they are
// written, the caller keeps this note of them (in a record of its own, on disk), with the log file
// they go to and its length at that moment. A later start that finds the note reads that file from
// there and learns which of the lines did not arrive; they are written in order, so those that
// did are the first ones.
class TrackedLogLines
{
public:
    struct Line
    {
        qint32 level = 0;
        QString text;
        bool operator==(const Line &other) const { return level == other.level && text == other.text; }
    };

    TrackedLogLines() = default;
    // The note for `lines` about to be written to `logFile`, the file the logger writes to (empty
    // when there is none). When the logger lets the last line through to no file, nothing can tell
    // later whether they arrived: the note keeps no file, and every line counts as not logged.
    static TrackedLogLines aimedAt(const QString &logFile, const QList<Line> &lines);

    bool isEmpty() const { return listLines.isEmpty(); }
    const QList<Line> &lines() const { return listLines; }
    QString logFile() const { return strLogFile; }
    qint64 loggedFrom() const { return iFrom; }
    // Where the note stands among those the process took (1 for the first): their lines are
    // written in the order the notes were taken, so at one place in the log this is the order of
    // their lines. 0 when not known (a note that names no log file, or one kept by a version that
    // did not count them). The stream operators
    // leave it out, so that what follows a note in a record keeps its place for older readers: a
    // record that keeps the note keeps its order apart.
    qint64 notedOrder() const { return iNoted; }
    void setNotedOrder(qint64 order) { iNoted = order; }

    // The lines that are not in the log file after the place noted, in their order: none when all
    // arrived, all when the file is gone or was never known.
    QList<Line> notYetLogged() const;
    // The same for several notes at once, in their order, each entry of a log counting for one
    // note only: notes of the same lines (two ends of one name) noted at one place would each take
    // the other's. An entry goes to the note noted first among those that wait for it (the lines
    // were written in the order they were noted): by its place, and at one place by its order
    // (notedOrder), whatever the order given; of notes that do not know their order, the one
    // given first.
    static QList<QList<Line>> notYetLoggedOfEach(const QList<TrackedLogLines> &notes);

    // Writes the lines to the log, at their levels.
    static void log(const QList<Line> &lines);

    friend QDataStream &operator<<(QDataStream &out, const TrackedLogLines &tracked);
    friend QDataStream &operator>>(QDataStream &in, TrackedLogLines &tracked);

private:
    bool canBeLookedFor() const { return !strLogFile.isEmpty() && iFrom >= 0 && !listLines.isEmpty(); }
    static void countLoggedInOrder(const QString &logFile, const QList<TrackedLogLines> &notes,
                                   const QVector<int> &reading, QVector<int> &found);

    QList<Line> listLines;
    QString strLogFile;
    qint64 iFrom = -1;
    qint64 iNoted = 0;
};

} // namespace QsLogging

#endif // TRACKEDLOGLINES_H
