/*
 * Lays the drive labels out left to right, kSpacing apart, at the bar's full height. Each label
 * gets the width that shares computes from its whole width, its least width and the bar's width,
 * and placeLabels reruns after every new set of labels and every resize. fill is the even-sharing
 * step used by both shortage cases of shares. tellingParts finds the shortest folder endings that
 * tell the folders apart.
 */
#include "app/DriveSpaceBar.h"

#include "app/DriveSpaceLabel.h"

#include <QResizeEvent>

#include <algorithm>
#include <numeric>

namespace {

int sum(const QList<int> &values)
{
    return std::accumulate(values.cbegin(), values.cend(), 0);
}

// `total` shared among places that take at most `caps` each: the smaller caps are filled, and the
// others get even shares of what is left (the first ones a pixel more where it does not divide).
QList<int> fill(const QList<int> &caps, int total)
{
    QList<int> given;
    given.reserve(caps.size());
    for (int i = 0; i < caps.size(); ++i)
        given.append(0);
    QList<int> order;
    for (int i = 0; i < caps.size(); ++i)
        order.append(i);
    // Caps are visited from the smallest up; a cap is given whole while it is no more than an even
    // share of what is left.
    std::stable_sort(order.begin(), order.end(), [&caps](int a, int b) { return caps.at(a) < caps.at(b); });
    int left = qMax(0, total);
    int unfilled = caps.size();
    int next = 0;
    for (; next < order.size(); ++next) {
        const int cap = qMax(0, caps.at(order.at(next)));
        // With caps {10, 50, 50} and a total of 90: 10 * 3 fits, so index 0 gets 10 and 80 is left
        // for 2 places; 50 * 2 exceeds 80, so the loop stops and indices 1 and 2 get 40 each.
        // Negative caps count as 0.
        if (cap * unfilled > left)
            break;
        given[order.at(next)] = cap;
        left -= cap;
        --unfilled;
    }
    if (unfilled == 0)
        return given;
    QList<int> rest = order.mid(next);
    // Sorted back into index order, so a remainder pixel goes to the leftmost unfilled places:
    // with 81 left, index 1 gets 41 and index 2 gets 40.
    std::sort(rest.begin(), rest.end());
    for (int k = 0; k < rest.size(); ++k)
        given[rest.at(k)] = left / unfilled + (k < left % unfilled ? 1 : 0);
    return given;
}

// The folder's names from the root, without empty ones.
QStringList namesOf(const QString &folder)
{
    return folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

DriveSpaceBar::DriveSpaceBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DriveSpaceBar::setLabels(const QList<DriveSpaceLabel *> &labels)
{
    // The bar owns its labels: the old ones are deleted, and the new ones are reparented and
    // shown.
    qDeleteAll(listLabels);
    listLabels = labels;
    for (DriveSpaceLabel *label : labels) {
        label->setParent(this);
        label->show();
    }
    // The new size hint is announced, and the labels are placed now because no resize event
    // follows if the bar's size stays the same.
    updateGeometry();
    placeLabels();
}

QSize DriveSpaceBar::sizeHint() const
{
    QList<int> whole;
    int height = 0;
    for (const DriveSpaceLabel *label : listLabels) {
        whole.append(label->wholeWidth());
        height = qMax(height, label->sizeHint().height());
    }
    // Only the gaps between labels count, so n labels add n - 1 spacings.
    const int spacing = listLabels.isEmpty() ? 0 : kSpacing * (listLabels.size() - 1);
    return QSize(sum(whole) + spacing, height);
}

// No least width: the bar never makes its window wider, however many drives there are.
QSize DriveSpaceBar::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

QStringList DriveSpaceBar::tellingParts(const QStringList &folders)
{
    QList<QStringList> names;
    for (const QString &folder : folders)
        names.append(namesOf(folder));
    QStringList parts;
    for (int i = 0; i < folders.size(); ++i) {
        const QStringList &own = names.at(i);
        int count = 1;
        // Grows the ending one name at a time until no other folder ends with the same names. For
        // /a/x/data beside /b/y/data, data is shared but x/data is not, so the result is /x/data.
        for (; count < own.size(); ++count) {
            const QStringList end = own.mid(own.size() - count);
            bool shared = false;
            for (int j = 0; j < names.size() && !shared; ++j) {
                const QStringList &other = names.at(j);
                shared = j != i && other.size() >= count && other.mid(other.size() - count) == end;
            }
            if (!shared)
                break;
        }
        // When every name is needed, the folder itself is kept; this covers / (no names), one
        // folder ending another whole, and two identical folders.
        parts.append(count >= own.size() ? folders.at(i)
                                         : QLatin1Char('/') + own.mid(own.size() - count).join(QLatin1Char('/')));
    }
    return parts;
}

QList<int> DriveSpaceBar::shares(const QList<int> &least, const QList<int> &whole, int room)
{
    // With least {30, 30}, whole {100, 60} and room 100: the whole widths take 160 and do not fit,
    // the least widths take 60 and do. The extras {70, 30} share the 40 left, 20 each, giving {50,
    // 50}. With room 50, even the least widths do not fit, so each label gets 25.
    if (sum(whole) <= room)
        return whole;
    if (sum(least) > room)
        return fill(least, room);
    QList<int> more;
    for (int i = 0; i < least.size(); ++i)
        more.append(qMax(0, whole.at(i) - least.at(i)));
    QList<int> given = fill(more, room - sum(least));
    for (int i = 0; i < given.size(); ++i)
        given[i] += least.at(i);
    return given;
}

void DriveSpaceBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabels();
}

void DriveSpaceBar::placeLabels()
{
    QList<int> least;
    QList<int> whole;
    for (const DriveSpaceLabel *label : qAsConst(listLabels)) {
        whole.append(label->wholeWidth());
        // Capped at the whole width, so a label whose shortened text is wider than its whole text
        // never asks for more than the whole.
        least.append(qMin(label->leastWidth(), whole.last()));
    }
    const int spacing = listLabels.isEmpty() ? 0 : kSpacing * (listLabels.size() - 1);
    const QList<int> widths = shares(least, whole, width() - spacing);
    int x = 0;
    for (int i = 0; i < listLabels.size(); ++i) {
        listLabels.at(i)->setGeometry(x, 0, widths.at(i), height());
        x += widths.at(i) + kSpacing;
    }
}
