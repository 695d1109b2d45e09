/*
 * Marks a folder for one addition through WriteAside, under a key built from the folder and the
 * addition's id. Make, isIn and remove all pass that same key, and each gives false or does
 * nothing when either text is empty.
 */
#include "config/AdditionFolderMark.h"

#include "platform/writeaside/WriteAside.h"

QString AdditionFolderMark::jobKey(const QString &folder, const QString &additionId)
{
    // A line break sits between two slashes in the key: folder "/d" and id "7" give "/d/", a line
    // break, then "/made for the addition 7".
    return folder + QStringLiteral("/\n/made for the addition ") + additionId;
}

bool AdditionFolderMark::make(const QString &folder, const QString &additionId)
{
    // True only when WriteAside::make returns a non-empty text.
    return !folder.isEmpty() && !additionId.isEmpty() && !WriteAside::make(folder, jobKey(folder, additionId)).isEmpty();
}

bool AdditionFolderMark::isIn(const QString &folder, const QString &additionId)
{
    return !folder.isEmpty() && !additionId.isEmpty() && !WriteAside::find(folder, jobKey(folder, additionId)).isEmpty();
}

void AdditionFolderMark::remove(const QString &folder, const QString &additionId)
{
    if (!folder.isEmpty() && !additionId.isEmpty())
        WriteAside::removeAll(folder, jobKey(folder, additionId));
}
