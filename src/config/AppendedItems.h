#ifndef APPENDEDITEMS_H
#define APPENDEDITEMS_H

#include <QList>

#include <algorithm>

// What came into a list since it was last looked at, without going over what was seen before:
// a copy of the list is kept that shares its data, so that any change to the list detaches the
// list from the copy. Meant for lists that mostly grow at their end (queues), owned by others.
template <typename T>
class AppendedItems
{
public:
    // The items of `list` since the last call: the ones appended, or every item (and `*bWhole`
    // true) when the list changed otherwise. Nothing when the list did not change.
    // `*bRewritten`: the list holds the same items as before but was written to meanwhile, so
    // items may have gone and come back (an object freed, another made at its address).
    QList<T> since(const QList<T> &list, bool *bWhole = nullptr, bool *bRewritten = nullptr)
    {
        if (bWhole)
            *bWhole = false;
        if (bRewritten)
            *bRewritten = false;
        if (listSeen.isSharedWith(list))
            return QList<T>();
        const bool bGrown =
            list.size() >= listSeen.size() && std::equal(listSeen.cbegin(), listSeen.cend(), list.cbegin());
        const QList<T> items = bGrown ? list.mid(listSeen.size()) : list;
        if (bWhole)
            *bWhole = !bGrown;
        if (bRewritten)
            *bRewritten = bGrown && items.isEmpty();
        listSeen = list;
        return items;
    }

private:
    QList<T> listSeen;
};

#endif // APPENDEDITEMS_H
