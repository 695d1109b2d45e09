#ifndef NZBINPUTVIEWS_H
#define NZBINPUTVIEWS_H

#include "postprocess/InputView.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <optional>

class NzbFiles;

// The views the post-processing stages of NZBs read (InputView). Making one, placing what a step
// wrote in it and removing it is file work on every file of a download folder, thousands of them
// on a disk that may stall: it runs in a thread of its own, one piece after the other in the order
// asked, never in the window's. Used from the thread of `receiver` (the window's) alone, where
// each answer comes back; an answer that a later request made stale (the NZB's completion called
// off, its view dropped) is not given.
class NzbInputViews
{
public:
    struct Prepared {
        QString folder;  // what the stages read: the view, or the download folder itself
        int error = 0;   // errno of the failure to make a needed view, else 0
        // The NZB's files stand in the view themselves (no link can be made there) until it goes.
        bool standAside = false;
        // The download folder holds other files than the NZB's, and none of the NZB's is one a
        // stage reads (no PAR2 file, archive or split file): no view is made, and no stage runs.
        bool nothingToRead = false;
        // What a stop left in a view (the NZB's files that could not come back) keeps it: no view
        // is made, and no stage runs.
        QStringList stranded;
    };
    using PreparedThen = std::function<void(const Prepared &)>;
    using PlacedThen = std::function<void(const QMap<QString, QString> &)>;
    using MovedBackThen = std::function<void(NzbFiles *, const InputView::MovedBack &)>;

    explicit NzbInputViews(QObject *receiver);
    // Told, in the receiver's thread, what became of the NZB's files each time a view they stood
    // in went (or was to go): those that came back under another name, those that could not.
    void setMovedBackHandler(MovedBackThen handler) { movedBack = std::move(handler); }
    ~NzbInputViews();
    NzbInputViews(const NzbInputViews &) = delete;
    NzbInputViews &operator=(const NzbInputViews &) = delete;

    // Before the stages of `nzb`: what a stop left (a view, the NZB's files moved into it) is put
    // back, the files an earlier version wrote are taken over, and a view is made where the
    // download folder `folder` holds more than the NZB's files `written` (by their names there,
    // with the names the NZB gives them). `written` unset: an NZB that does not know its files,
    // whose stages read the folder. `notedInLedger`: its ledger alone tells its files
    // (NzbFiles::bFilesNotedInLedger): nothing is taken over by name.
    void prepare(NzbFiles *nzb, const QString &folder, const std::optional<QMap<QString, QString>> &written,
                 PreparedThen then, bool notedInLedger = false);
    // After a step: what it wrote in the NZB's view under `names` takes its place in the download
    // folder (InputView::placeWhatStepsWrote); `then` gets the files placed. Without a view, `then`
    // gets nothing at once.
    void place(NzbFiles *nzb, const QStringList &names, PlacedThen then);
    // The stages of `nzb` are over: its view (made, or one a stop left in `folder`) goes, the
    // NZB's files moved into it back first. `then`, when given, follows once that is done, also
    // once the views are closed: the end of an NZB's stages reached before the exit is the exit's
    // to take in, not a next start's to reach again.
    void drop(NzbFiles *nzb, const QString &folder, std::function<void()> then = {});
    // Other file work on download folders, after the work asked before it (a removed NZB's folder
    // cleared once its view is gone). `then`, when given, follows in the receiver's thread, also
    // once closed: the exit asks for such work itself.
    void runAfter(std::function<void()> work, std::function<void()> then = {});

    bool hasView(NzbFiles *nzb) const { return views.contains(nzb); }
    // Whether a view asked for `nzb` is not answered yet.
    bool isPreparing(NzbFiles *nzb) const { return preparing.contains(nzb); }
    // What the stages of `nzb` read, and the paths and texts of its view in its download folder.
    QString folder(NzbFiles *nzb, const QString &downloadFolder) const;
    QStringList realPaths(NzbFiles *nzb, const QStringList &paths) const;
    QString realText(NzbFiles *nzb, const QString &text) const;

    // Waits for the work in hand, at most `msecs` (-1: as long as it takes); true when it is done.
    bool waitForDone(int msecs = -1);
    // Waits for the work in hand; no answer is given after it but a drop's and other work's. The
    // NZB's files that stand in a view come back first (the program is closing: its stages are
    // stopped), told to the handler.
    void close();

private:
    template <typename Result>
    void run(std::function<Result()> work, std::function<void(const Result &)> answer);

    QObject *receiver;
    QThreadPool worker;
    QHash<NzbFiles *, InputView> views;
    QHash<NzbFiles *, quint64> requests; // per NZB: the last request that makes earlier answers stale
    QHash<NzbFiles *, int> preparing;    // per NZB: views asked for and not yet answered
    QHash<NzbFiles *, QString> folders;  // per NZB asked for a view: its download folder
    MovedBackThen movedBack;
    bool closed = false;
};

#endif // NZBINPUTVIEWS_H
