/*
 * Computes what the download list's rows show and reads some of it back: percentages for NZBs and
 * files, a file's shortened subject, icons cached by resource path, and a warning mark kept in the
 * subject column's user data. Rows carry no pointer to the model, so nzbOfRow and fileOfRow find
 * the NZB or file by scanning the queue for the one whose pTreeItem is that row.
 */
#include "app/DownloadListRows.h"

#include "model/NzbFile.h"
#include "model/NzbFiles.h"

#include <QBrush>
#include <QHash>
#include <QIcon>
#include <QTreeWidgetItem>

quint64 DownloadListRows::nzbPercentage(const NzbFiles *nzb, quint64 arrivingBytes)
{
    const NzbFiles::ByteProgress progress = nzb->getByteProgress();
    const quint64 size = progress.sizeToDownload;
    const quint64 downloaded = progress.downloaded + qMin(arrivingBytes, size);
    // Arriving bytes are capped at the size before they are added, and any sum at or past the size
    // gives 100. For example, size 1000, downloaded 900 and arriving 300 make 1200, which gives
    // 100; downloaded 333 with nothing arriving gives 33.
    if (size == 0 || downloaded >= size)
        return 100;
    // Below the size, so below 100; a wide product cannot overflow.
    return quint64((unsigned __int128)downloaded * 100 / size);
}

quint64 DownloadListRows::filePercentage(const NzbFile *file, int arriving)
{
    const int count = file->getSegmentCount();
    if (count < 1)
        return 100;
    // Widened to 64 bits before multiplying by 100, so 7 of 20 segments gives 35. A result below 0
    // or above 100, such as processed plus arriving past the count, is shown as 100.
    const qint64 percentage = (qint64(file->iProcessed) + arriving) * 100 / count;
    if (percentage < 0 || percentage > 100)
        return 100;
    return quint64(percentage);
}

bool DownloadListRows::isShownFile(const NzbFile *file)
{
    // Excluded files, files without a row, and files whose NZB is missing or marked deleted are
    // all refused.
    if (!file || file->bExcluded || !file->pTreeItem)
        return false;
    const NzbFiles *nzb = file->getNzbFiles();
    return nzb && !nzb->bDeleted;
}

QString DownloadListRows::displaySubject(const QString &subject)
{
    const int first = subject.indexOf(QLatin1Char('"'));
    const int last = subject.lastIndexOf(QLatin1Char('"'));
    // For abc "file.rar" yEnc this gives file.rar. A subject with one quote or none is returned
    // whole, and two adjacent quotes give an empty string.
    if (first < 0 || last <= first)
        return subject;
    return subject.mid(first + 1, last - first - 1);
}

void DownloadListRows::setProgress(QTreeWidgetItem *row, quint64 percentage)
{
    row->setData(ColumnProgress, Qt::DisplayRole, QVariant::fromValue<quint64>(percentage));
}

void DownloadListRows::setMessage(QTreeWidgetItem *row, const QString &message)
{
    row->setText(ColumnMessages, message);
    // A long message is cut in its column: the whole of it shows over it.
    row->setToolTip(ColumnMessages, message);
}

void DownloadListRows::setIcon(QTreeWidgetItem *row, const QString &image)
{
    row->setIcon(ColumnSubject, icon(image));
}

QIcon DownloadListRows::icon(const QString &image)
{
    // Kept to the end of the process: icons must not outlive the application object.
    static auto *icons = new QHash<QString, QIcon>;
    // Each path's icon is built on its first request and returned from the cache afterwards; QIcon
    // copies share their data.
    auto it = icons->find(image);
    if (it == icons->end())
        it = icons->insert(image, QIcon(image));
    return *it;
}

bool DownloadListRows::hasWarningMark(const QTreeWidgetItem *row)
{
    // The mark is 1 or 0 in the subject column's Qt::UserRole, and an unset value reads as 0,
    // meaning no mark.
    return row->data(ColumnSubject, Qt::UserRole).toInt() != 0;
}

void DownloadListRows::setWarningMark(QTreeWidgetItem *row, bool warning)
{
    row->setData(ColumnSubject, Qt::UserRole, warning ? 1 : 0);
}

void DownloadListRows::setSubjectColour(QTreeWidgetItem *row, Qt::GlobalColor colour)
{
    // Starts from the column's current brush, so only its colour changes and the rest of the brush
    // is kept.
    QBrush brush = row->foreground(ColumnSubject);
    brush.setColor(colour);
    // A default brush has no style: give it one, or the colour would never be painted.
    if (brush.style() == Qt::NoBrush)
        brush.setStyle(Qt::SolidPattern);
    row->setForeground(ColumnSubject, brush);
}

QString DownloadListRows::fileStateImage(const NzbFile *file)
{
    // The order of checks matters: a decoded file shows done even when paused, and a file with all
    // segments processed shows downloading before its pause flag is looked at.
    if (file->isDecoded())
        return QStringLiteral(":/images/download_ok.png");
    if (file->isAllSegmentsProcessed())
        return QStringLiteral(":/images/download_downloading.png");
    if (file->bPaused)
        return QStringLiteral(":/images/download_pause.png");
    return QStringLiteral(":/images/download_wait.png");
}

QString DownloadListRows::nzbImage(const NzbFiles *nzb)
{
    return nzb->bPasswordProtected ? QStringLiteral(":/images/Key.png") : QStringLiteral(":/images/download_nzb.png");
}

QString DownloadListRows::extractionImage(const NzbFiles *nzb)
{
    return nzb->bSkipExtraction ? QStringLiteral(":/images/notwinrar.png") : QStringLiteral(":/images/winrar.png");
}

NzbFiles *DownloadListRows::nzbOfRow(const QList<NzbFiles *> &queue, const QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    for (NzbFiles *nzb : queue) {
        if (nzb->pTreeItem == row)
            return nzb;
    }
    return nullptr;
}

NzbFile *DownloadListRows::fileOfRow(const QList<NzbFiles *> &queue, const QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    for (const NzbFiles *nzb : queue) {
        // For a child row, only the NZB whose row is its parent is searched; a top-level row has
        // no parent, so every NZB's files are searched for it.
        if (row->parent() && nzb->pTreeItem != row->parent())
            continue;
        for (NzbFile *file : nzb->getFiles()) {
            if (file->pTreeItem == row)
                return file;
        }
    }
    return nullptr;
}
