/*
 * Indexes one NZB's files by the message id of their first article, then tells whether every file
 * of another NZB matches an indexed file article for article. The hash lookup narrows the
 * candidates; sameArticles then compares whole segment lists in order.
 */
#include "model/NzbArticleIndex.h"

#include "model/NzbFile.h"
#include "model/NzbFiles.h"

#include <algorithm>

namespace {

QString firstArticleOf(const NzbFile &file)
{
    const QList<NzbSegment *> segments = file.getSegments();
    // A file without segments gets a null key, and two such files compare as equal because both
    // lists are empty.
    return segments.isEmpty() ? QString() : segments.first()->getMessageId();
}

} // namespace

NzbArticleIndex::NzbArticleIndex(const NzbFiles &nzb)
{
    for (const NzbFile *file : nzb.getFiles())
        filesByFirstArticle.insert(firstArticleOf(*file), file);
}

bool NzbArticleIndex::sameArticles(const NzbFile &first, const NzbFile &second)
{
    const QList<NzbSegment *> ours = first.getSegments();
    const QList<NzbSegment *> theirs = second.getSegments();
    // Sizes are checked first because std::equal given three iterators reads as many of theirs as
    // ours holds.
    return ours.size() == theirs.size()
           && std::equal(ours.cbegin(), ours.cend(), theirs.cbegin(), [](const NzbSegment *a, const NzbSegment *b) {
                  return a->getMessageId() == b->getMessageId();
              });
}

bool NzbArticleIndex::isCopy(const NzbFiles &other) const
{
    const QList<NzbFile *> files = other.getFiles();
    // std::all_of is true on an empty list, so an NZB without files is turned away first.
    return !files.isEmpty() && std::all_of(files.cbegin(), files.cend(), [this](const NzbFile *file) {
        const auto candidates = filesByFirstArticle.equal_range(firstArticleOf(*file));
        return std::any_of(candidates.first, candidates.second,
                           [file](const NzbFile *candidate) { return sameArticles(*candidate, *file); });
    });
}
