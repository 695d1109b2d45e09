#include "engine/NzbInputViews.h"

#include "platform/HandedOver.h"
#include "postprocess/JobFileLedger.h"

#include <QMetaObject>
#include <QRunnable>

#include <cerrno>
#include <utility>

namespace {

struct MadeView {
    std::optional<InputView> view;
    int error = 0; // where a needed view could not be made
    bool nothingToRead = false;
    InputView::MovedBack back; // of a view a stop left
};

// Whether a stage finds a file of this name to read: par2 reads the PAR2 files ("*.par2", and the
// files they name), the extraction RAR archives ("*.rar", or numbered "*.001"), the join split files
// ("*.001", "*.001.xtm"), each looking for them by these names.
bool isReadByAStage(const QString &name)
{
    for (const QLatin1String ending : {QLatin1String(".par2"), QLatin1String(".rar"), QLatin1String(".001"),
                                       QLatin1String(".001.xtm")}) {
        if (name.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isAnyReadByAStage(const QMap<QString, QString> &written)
{
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (isReadByAStage(it.key()) || isReadByAStage(it.value()))
            return true;
    }
    return false;
}

MadeView makeView(const QString &folder, const std::optional<QMap<QString, QString>> &written, bool notedInLedger)
{
    MadeView made;
    // A view a stop left (the NZB's files moved into it among them) goes first.
    made.back = InputView::removeFrom(folder, folder);
    if (!written || !made.back.stranded.isEmpty())
        return made;
    QMap<QString, QString> standing = *written;
    InputView::followRenames(standing, made.back);
    JobFileLedger ledger(folder, folder);
    if (!notedInLedger)
        ledger.takeOverEarlierVersionFiles(standing);
    ledger.adoptRepairsStoppedMidway(standing);
    InputView view(folder, folder, standing, !notedInLedger);
    if (!view.isNeeded())
        return made;
    if (!isAnyReadByAStage(standing)) {
        made.nothingToRead = true;
        return made;
    }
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
    worker.start(QRunnable::create(handedOver([work = std::move(work), answer = std::move(answer), target] {
        const Result result = work();
        // An answer to a receiver gone meanwhile is never delivered; this object goes with it.
        QMetaObject::invokeMethod(target, handedOver([answer, result] { answer(result); }), Qt::QueuedConnection);
    })));
}

void NzbInputViews::prepare(NzbFiles *nzb, const QString &folder, const std::optional<QMap<QString, QString>> &written,
                            PreparedThen then, bool notedInLedger)
{
    const quint64 request = ++requests[nzb];
    ++preparing[nzb];
    folders.insert(nzb, folder);
    run<MadeView>([folder, written, notedInLedger] { return makeView(folder, written, notedInLedger); },
                  [this, nzb, folder, request, then](const MadeView &made) {
                      if (--preparing[nzb] == 0)
                          preparing.remove(nzb);
                      if (closed)
                          return;
                      if (movedBack)
                          movedBack(nzb, made.back);
                      if (requests.value(nzb) != request)
                          return;
                      Prepared prepared;
                      prepared.folder = folder;
                      prepared.error = made.error;
                      prepared.nothingToRead = made.nothingToRead;
                      prepared.stranded = made.back.stranded;
                      if (made.view) {
                          views.insert(nzb, *made.view);
                          prepared.folder = made.view->folder();
                          prepared.standAside = made.view->isMoved();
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
    if (!preparing.contains(nzb))
        folders.remove(nzb);
    run<InputView::MovedBack>(
        [folder, mayHaveView] { return mayHaveView ? InputView::removeFrom(folder, folder) : InputView::MovedBack(); },
        [this, nzb, then](const InputView::MovedBack &back) {
            if (!closed && movedBack)
                movedBack(nzb, back);
            if (then)
                then();
        });
}

void NzbInputViews::runAfter(std::function<void()> work, std::function<void()> then)
{
    run<bool>(
        [work = std::move(work)] {
            work();
            return true;
        },
        [then = std::move(then)](const bool &) {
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

bool NzbInputViews::waitForDone(int msecs)
{
    return worker.waitForDone(msecs);
}

void NzbInputViews::close()
{
    if (closed)
        return;
    closed = true;
    worker.waitForDone();
    // Views whose answer is not given any more are there whole now; where the NZB's files stand
    // in one, they come back before the program ends, not at its next start. A view of links stays
    // for the next start to remove.
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        const auto view = views.constFind(it.key());
        const bool mayHaveView = view != views.constEnd() || preparing.contains(it.key());
        if (!mayHaveView || !InputView::standsAside(it.value(), it.value()))
            continue;
        const InputView::MovedBack back = InputView::removeFrom(it.value(), it.value());
        if (movedBack)
            movedBack(it.key(), back);
    }
    views.clear();
}
