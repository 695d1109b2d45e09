// The three file decoder threads.
#include "engine/DownloadNzbManager.h"

#include "engine/ThreadFileDecoder.h"

#include "model/NzbFile.h"
#include "model/NzbFiles.h"

#include <QMutexLocker>

#include <cerrno>

void DownloadNzbManager::setDecodersPriority(int iPause)
{
    QMutexLocker locker(&mutexDecoders);
    iDecodersPause = iPause;
    for (ThreadFileDecoder *decoder : qAsConst(listDecoders))
        decoder->uiPause = quint32(qMax(0, iPause));
}

// Starts the decoders unless they run; their reports reach the manager queued, in its thread.
void DownloadNzbManager::startFileDecoders()
{
    QMutexLocker locker(&mutexDecoders);
    if (!listDecoders.isEmpty() || bShutDown)
        return;
    for (int n = 0; n < iFileDecodersToStart; ++n) {
        auto *decoder = new ThreadFileDecoder;
        decoder->setManager(this);
        decoder->uiPause = quint32(qMax(0, iDecodersPause));
        connect(decoder, SIGNAL(signalDecoded(NzbFile*)), this, SLOT(processDecodedFile(NzbFile*)));
        connect(decoder, SIGNAL(signalFileWarning(NzbFile*,QString)), this,
                SLOT(processFileWarning(NzbFile*,QString)));
        connect(decoder, SIGNAL(signalEarlierCopyKept(NzbFile*,QString)), this, SLOT(processEarlierCopyKept(NzbFile*,QString)));
        connect(decoder, SIGNAL(signalNotWritten(NzbFile*,QString,QString,int)), this,
                SLOT(processFileNotWritten(NzbFile*,QString,QString,int)));
        listDecoders.append(decoder);
        decoder->start(QThread::HighPriority);
    }
}

// Each decoder finishes the file in hand (a password probe is stopped), then ends.
void DownloadNzbManager::stopFileDecoders()
{
    QMutexLocker locker(&mutexDecoders);
    for (ThreadFileDecoder *decoder : qAsConst(listDecoders))
        decoder->bStop = true;
    for (ThreadFileDecoder *decoder : qAsConst(listDecoders)) {
        decoder->wait();
        disconnect(decoder, nullptr, this, nullptr);
        delete decoder;
    }
    listDecoders.clear();
}

void DownloadNzbManager::processFileNotWritten(NzbFile *pNzbFile, QString strPath, QString strReason,
                                               int iErrorNumber)
{
    if (!pNzbFile || pNzbFile->bExcluded || pNzbFile->getNzbFiles()->bDeleted)
        return;
    // Its next decoding says whether its articles are sound.
    pNzbFile->setDamaged(false);
    // A full disk fails every file alike; any other refusal (a folder that cannot be made or
    // written, a file system that refuses what its checks allow, a name it does not take)
    // concerns this NZB's folder alone.
    if (iErrorNumber != ENOSPC && iErrorNumber != EDQUOT) {
        holdForUnwritableFolder(pNzbFile, strPath, strReason);
        return;
    }
    pauseForRoom(pNzbFile, strPath, strReason);
}

// On resume: the files that could not be written are decoded again from their kept articles, and
// their NZBs wait no more.
void DownloadNzbManager::requeueFilesNotWritten()
{
    hashRoomNeeded.clear();
    if (listFilesNotWritten.isEmpty())
        return;
    QList<NzbFiles *> nzbs;
    {
        QMutexLocker locker(&mutexFilesToDecode);
        for (NzbFile *file : qAsConst(listFilesNotWritten)) {
            NzbFiles *nzb = file->getNzbFiles();
            if (file->bExcluded || nzb->bDeleted)
                continue;
            if (!nzbs.contains(nzb))
                nzbs.append(nzb);
            if (!file->isDecoded() && !listFilesToDecode.contains(file))
                listFilesToDecode.append(file);
        }
        listFilesNotWritten.clear();
    }
    for (NzbFiles *nzb : qAsConst(nzbs))
        emit signalNzbWaitsForRoom(nzb, nzb->strDownloadFolder, QString(), false);
}
