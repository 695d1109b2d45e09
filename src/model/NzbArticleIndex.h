#ifndef NZBARTICLEINDEX_H
#define NZBARTICLEINDEX_H

#include <QMultiHash>
#include <QString>

class NzbFile;
class NzbFiles;

// The posted files of an NZB by their articles, to tell a copy of it: another NZB whose files are
// all files of this one (the same articles, message id for message id in the order of their
// numbers), as an NZB read from the same NZB file is, whole or with files left out at its
// addition. It keeps pointers into the NZB it indexes, which must outlive it.
class NzbArticleIndex
{
public:
    explicit NzbArticleIndex(const NzbFiles &nzb);

    // False for an NZB without files.
    bool isCopy(const NzbFiles &other) const;

private:
    static bool sameArticles(const NzbFile &first, const NzbFile &second);

    // The files by the message id of their first article.
    QMultiHash<QString, const NzbFile *> filesByFirstArticle;
};

#endif // NZBARTICLEINDEX_H
