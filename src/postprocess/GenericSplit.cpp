/*
 * Joins a set of numbered volumes (name.001, name.002, …) into one file named after the first
 * volume without its last extension. The first volume's path fixes the folder and base name.
 * Volume paths are built from them with zero-padded numbers. The set is counted by the run of
 * consecutive volumes that exist, and it is checked for a gap or an unreadable volume before the
 * target is opened. unsplit then copies the volumes in order into one target, reporting progress
 * as each volume begins.
 */
#include "postprocess/GenericSplit.h"

#include "config/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

GenericSplit::GenericSplit(const QString& firstVolume)
{
    setSourceFile(firstVolume);
}

void GenericSplit::setSourceFile(const QString& path)
{
    const QFileInfo info(path);
    strSourcePath = path;
    strSourceFolder = info.absolutePath();
    const QString fileName = info.fileName();
    const int lastDot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot goes: "a.b.001" gives base "a.b", and a name with no dot is
    // its own base.
    strBaseName = lastDot >= 0 ? fileName.left(lastDot) : fileName;
}

QString GenericSplit::volumePath(quint32 number) const
{
    // The width of three is a minimum, not a cut: 7 gives ".007", 1234 gives ".1234".
    return strSourceFolder + QLatin1Char('/') + strBaseName + QLatin1Char('.')
           + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

quint32 GenericSplit::countVolumes() const
{
    // Counting stops at the first number with no entry: with .001, .002 and .004 present the count
    // is 2, and incompleteSet then finds .004 and reports .003 missing.
    quint32 count = 1;
    while (QFileInfo::exists(volumePath(count + 1)))
        ++count;
    return count;
}

// What a join of the counted volumes would miss, before anything is written: a volume numbered
// after the first missing one (the set was posted or downloaded with a gap), or one that is
// there but is no file that can be read (a folder, a named pipe). Empty when the set is whole.
QString GenericSplit::incompleteSet() const
{
    for (quint32 number = 2; number <= uiVolumeCount; ++number) {
        const QFileInfo volume(volumePath(number));
        if (!volume.isFile() || !volume.isReadable())
            return AbstractSplit::tr("Unsplit: failed to open source file %1").arg(volume.filePath());
    }
    const QString prefix = strBaseName + QLatin1Char('.');
    const QStringList names =
        QDir(strSourceFolder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool isNumber = false;
        const quint32 number = name.mid(prefix.size()).toUInt(&isNumber);
        // Comparing with volumePath's own name skips names that only parse as numbers: "base.0010"
        // reads as 10, but volume 10 is "base.010".
        if (isNumber && number > uiVolumeCount && name == QFileInfo(volumePath(number)).fileName())
            return AbstractSplit::tr("Unsplit: volume %1 is missing")
                .arg(QFileInfo(volumePath(uiVolumeCount + 1)).fileName());
    }
    return QString();
}

int GenericSplit::unsplit(const QString& destinationFolder)
{
    QFile volume;
    if (!prepareJoin(destinationFolder, volume))
        return 1;
    strTargetName = strBaseName;
    uiVolumeCount = 1;
    uiTotalSize = 0;
    bHeader = false;

    // incompleteSet reads uiVolumeCount, so the count must be set before it runs.
    uiVolumeCount = countVolumes();
    const QString missing = incompleteSet();
    if (!missing.isEmpty())
        return fail(missing);

    QFile target;
    if (!openTarget(destinationFolder, target))
        return 1;
    emitProgress(1);
    QThread::msleep(1);

    QByteArray buffer(int(kChunkSize), '\0');
    qint64 written = 0;
    for (quint32 number = 1;; ++number) {
        const CopyResult result = copyChunks(volume, target, buffer, -1, written);
        if (result == CopyResult::Stopped)
            return abandonStopped(target);
        if (result == CopyResult::ReadFailed)
            return abandon(target,
                           AbstractSplit::tr("Unsplit: failed to read source file - %1").arg(FileErrorText::of(volume)));
        if (result == CopyResult::WriteFailed)
            return abandonFailedWrite(target, destinationFolder);
        target.flush();
        // The one QFile is reused for every volume, so it is closed before openVolume opens the
        // next.
        volume.close();
        // The last counted volume ends the loop before any attempt to open number + 1.
        if (number == uiVolumeCount)
            break;
        // A volume that went away since it was counted leaves the join short: it fails.
        if (!openVolume(volumePath(number + 1), volume))
            return abandon(target,
                           AbstractSplit::tr("Unsplit: failed to open source file %1").arg(volumePath(number + 1)));
        listVolumesRead.append(volume.fileName());
        emitProgress(number + 1);
        QThread::msleep(1);
    }
    return finishWrite(target, written, destinationFolder);
}
