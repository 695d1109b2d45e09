#include "engine/NzbInputViews.h"

#include "postprocess/JobFileLedger.h"

#include <QMetaObject>
#include <QRunnable>

#include <cerrno>
#include <utility>

namespace {

struct MadeView {
    std::optional<InputView> view;
    int error = 0; // where a needed view could not be made
};

MadeView makeView(const QString &folder, const std::optional<QMap<QString, QString>> &written, bool notedInLedger)
{
    MadeView made;
    // A view a stop left (the NZB's files moved into it among them) goes first.
    InputView::removeFrom(folder, folder);
    if (!written)
        return made;
    JobFileLedger ledger(folder, folder);
    if (!notedInLedger)
        ledger.takeOverEarlierVersionFiles(*written);
    ledger.adoptRepairsStoppedMidway(*written);
    InputView view(folder, folder, *written, !notedInLedger);
    if (!view.isNeeded())
        return made;
    if (!view.make()) {
        made.error = errno != 0 ? errno : EIO;
        return made;
    }
    made.view = std::move(view);
    return made;
}

using PlacedView = std::pair<InputView, QMap<QString, QString>>;

} // namespace

NzbInputViews::NzbInputViews(QObject *answerReceiver)
    : receiver(answerReceiver)
{
    // One thread: the pieces of work run one after the other, in the order asked.
    worker.setMaxThreadCount(1);
}

NzbInputViews::~NzbInputViews()
{
    close();
}

template <typename Result>
void NzbInputViews::run(std::function<Result()> work, std::function<void(const Result &)> answer)
{
    QObject *target = receiver;
    worker.start(QRunnable::create([work = std::move(work), answer = std::move(answer), target] {
        const Result result = work();
        // An answer to a receiver gone meanwhile is never delivered; this object goes with it.
        QMetaObject::invokeMethod(target, [answer, result] { answer(result); }, Qt::QueuedConnection);
    }));
}

void NzbInputViews::prepare(NzbFiles *nzb, const QString &folder, const std::optional<QMap<QString, QString>> &written,
                            PreparedThen then, bool notedInLedger)
{
    const quint64 request = ++requests[nzb];
    ++preparing[nzb];
    run<MadeView>([folder, written, notedInLedger] { return makeView(folder, written, notedInLedger); },
                  [this, nzb, folder, request, then](const MadeView &made) {
                      if (--preparing[nzb] == 0)
                          preparing.remove(nzb);
                      if (closed || requests.value(nzb) != request)
                          return;
                      Prepared prepared;
                      prepared.folder = folder;
                      prepared.error = made.error;
                      if (made.view) {
                          views.insert(nzb, *made.view);
                          prepared.folder = made.view->folder();
                      }
                      then(prepared);
                  });
}

void NzbInputViews::place(NzbFiles *nzb, const QStringList &names, PlacedThen then)
{
    const auto view = views.constFind(nzb);
    if (view == views.constEnd()) {
        then({});
        return;
    }
    const quint64 request = requests.value(nzb);
    InputView copy = *view;
    run<PlacedView>(
        [copy, names]() mutable {
            const QMap<QString, QString> placed = copy.placeWhatStepsWrote(names);
            return PlacedView(copy, placed);
        },
        [this, nzb, request, then](const PlacedView &placed) {
            if (closed)
                return;
            if (requests.value(nzb) == request && views.contains(nzb))
                views.insert(nzb, placed.first);
            then(placed.second);
        });
}

void NzbInputViews::drop(NzbFiles *nzb, const QString &folder, std::function<void()> then)
{
    ++requests[nzb];
    // A view asked for and not yet answered is made before this runs, and goes with it.
    const bool mayHaveView = views.remove(nzb) > 0 || preparing.contains(nzb);
    run<bool>(
        [folder, mayHaveView] {
            if (mayHaveView)
                InputView::removeFrom(folder, folder);
            return true;
        },
        [then](const bool &) {
            if (then)
                then();
        });
}

QString NzbInputViews::folder(NzbFiles *nzb, const QString &downloadFolder) const
{
    const auto view = views.constFind(nzb);
    return view == views.constEnd() ? downloadFolder : view->folder();
}

QStringList NzbInputViews::realPaths(NzbFiles *nzb, const QStringList &paths) const
{
    const auto view = views.constFind(nzb);
    return view == views.constEnd() ? paths : view->realPaths(paths);
}

QString NzbInputViews::realText(NzbFiles *nzb, const QString &text) const
{
    const auto view = views.constFind(nzb);
    return view == views.constEnd() ? text : view->realText(text);
}

void NzbInputViews::waitForDone()
{
    worker.waitForDone();
}

void NzbInputViews::close()
{
    closed = true;
    worker.waitForDone();
}
