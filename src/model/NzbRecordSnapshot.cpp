#include "model/NzbRecordSnapshot.h"

#include "model/NzbFile.h"
#include "model/NzbFiles.h"

#include <QDataStream>
#include <QMutexLocker>

// The texts and the other fields without a lock are the window's own (the thread that takes
// snapshots); the flags below change in the decoders and the post-processing too, under the
// NZB's mutex.
NzbRecordSnapshot::NzbRecordSnapshot(const NzbFiles &nzb)
    : pNzb(&nzb),
      bFinished(nzb.bFinished),
      strDestination(nzb.strDestination),
      strDownloadFolder(nzb.strDownloadFolder),
      strName(nzb.strName),
      iQueueId(nzb.iQueueId),
      bKeepPar2Files(nzb.bKeepPar2Files),
      bSkipExtraction(nzb.bSkipExtraction),
      strArchivePassword(nzb.strArchivePassword),
      strBaseDestination(nzb.strBaseDestination),
      endRecord(nzb.endRecord),
      strOutcome(nzb.strOutcome),
      bOutcomeIsWarning(nzb.bOutcomeIsWarning),
      endLines(nzb.endLines),
      strHistoryFile(nzb.strHistoryFile),
      strAdditionId(nzb.strAdditionId)
{
    nzb.iRecordSnapshots.ref();
    {
        QMutexLocker locker(&nzb.mutex);
        strPostProcessingProblem = nzb.strPostProcessingProblem;
        bKeepFilesForRepair = nzb.bKeepFilesForRepair;
        listInputsConsumed = nzb.listInputsConsumed;
        listOutputsRenamed = nzb.listOutputsRenamed;
        bFilesWrittenUnknown = nzb.bFilesWrittenUnknown;
        mapFilesWritten = nzb.mapFilesWritten;
        bFilesNotedInLedger = nzb.bFilesNotedInLedger;
        bAllFilesDecoded = nzb.bAllFilesDecoded;
        bPostProcessingSucceeded = nzb.bPostProcessingSucceeded;
        bPasswordCheckDone = nzb.bPasswordCheckDone;
        bPasswordProtected = nzb.bPasswordProtected;
        for (const NzbFile *file : nzb.listFiles) {
            if (!file->bExcluded)
                listFiles.append(file);
        }
    }
    fileStates.reserve(listFiles.size());
    for (const NzbFile *file : qAsConst(listFiles))
        fileStates.append(file->recordState());
}

NzbRecordSnapshot::NzbRecordSnapshot(const NzbRecordSnapshot &other)
    : pNzb(other.pNzb),
      bFinished(other.bFinished),
      strDestination(other.strDestination),
      strDownloadFolder(other.strDownloadFolder),
      strName(other.strName),
      bAllFilesDecoded(other.bAllFilesDecoded),
      bPostProcessingSucceeded(other.bPostProcessingSucceeded),
      iQueueId(other.iQueueId),
      listFiles(other.listFiles),
      fileStates(other.fileStates),
      bKeepPar2Files(other.bKeepPar2Files),
      bSkipExtraction(other.bSkipExtraction),
      strArchivePassword(other.strArchivePassword),
      strBaseDestination(other.strBaseDestination),
      bPasswordCheckDone(other.bPasswordCheckDone),
      bPasswordProtected(other.bPasswordProtected),
      endRecord(other.endRecord),
      strPostProcessingProblem(other.strPostProcessingProblem),
      bKeepFilesForRepair(other.bKeepFilesForRepair),
      strOutcome(other.strOutcome),
      bOutcomeIsWarning(other.bOutcomeIsWarning),
      endLines(other.endLines),
      strHistoryFile(other.strHistoryFile),
      strAdditionId(other.strAdditionId),
      listInputsConsumed(other.listInputsConsumed),
      listOutputsRenamed(other.listOutputsRenamed),
      bFilesWrittenUnknown(other.bFilesWrittenUnknown),
      mapFilesWritten(other.mapFilesWritten),
      bFilesNotedInLedger(other.bFilesNotedInLedger)
{
    pNzb->iRecordSnapshots.ref();
}

NzbRecordSnapshot::~NzbRecordSnapshot()
{
    pNzb->iRecordSnapshots.deref();
}

void NzbRecordSnapshot::write(QDataStream &out) const
{
    out << bFinished << strDestination << strDownloadFolder << strName << bAllFilesDecoded
        << bPostProcessingSucceeded << iQueueId;
    out << static_cast<qint32>(listFiles.size());
    for (int i = 0; i < listFiles.size(); ++i)
        listFiles.at(i)->writeRecord(out, fileStates.at(i));
    out << bKeepPar2Files << bSkipExtraction << strArchivePassword << strBaseDestination
        << bPasswordCheckDone << bPasswordProtected;
    // A group of its own after the others: the positions, in the record's list of files, of
    // the files found damaged. A reader that stops before it (an older one) misses only them.
    QVector<qint32> damaged;
    for (int i = 0; i < fileStates.size(); ++i) {
        if (fileStates.at(i).damaged)
            damaged.append(qint32(i));
    }
    out << qint32(damaged.size());
    for (const qint32 position : qAsConst(damaged))
        out << position;
    // Another group after that one: how far the NZB's end has come, and its entry in the history.
    out << static_cast<qint32>(endRecord) << strPostProcessingProblem << bKeepFilesForRepair << strOutcome
        << bOutcomeIsWarning << strHistoryFile;
    // And after that: the identity of the note of its addition.
    out << strAdditionId;
    // And one more: the files the post-processing used up, which the clean-up deletes.
    out << listInputsConsumed;
    // And one more: the lines of the end being told, and where in the log they go.
    out << endLines;
    // And one more: the files the post-processing wrote under a free name, which the clean-up tells.
    out << listOutputsRenamed;
    // And one more: the order in which the end's lines were noted among those of its run, which a
    // start needs where two ends of one name were noted at one place in the log.
    out << endLines.notedOrder();
    // And one more: whether some files the program wrote into the download folder are not known
    // (an earlier version's), the names of those known, and the names the NZB gives those that
    // have another.
    QMap<QString, QString> postedNames;
    for (auto it = mapFilesWritten.cbegin(); it != mapFilesWritten.cend(); ++it) {
        if (it.key() != it.value())
            postedNames.insert(it.key(), it.value());
    }
    out << bFilesWrittenUnknown << QStringList(mapFilesWritten.keys()) << postedNames;
    // And one more: whether the ledger alone tells those files. A version that reads no further
    // writes its record without it, and tells a later start so that it may have written files it
    // knew by name alone.
    out << bFilesNotedInLedger;
}
