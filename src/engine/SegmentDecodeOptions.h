#ifndef SEGMENTDECODEOPTIONS_H
#define SEGMENTDECODEOPTIONS_H

#include "engine/DecodedPart.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What the caller of NntpSegmentDecoder::decodeSegmentFile() knows beyond the segment itself:
// how large the posted file can be, and under which name each output goes in the folder.
struct SegmentDecodeOptions
{
    // What the system said when an output could not be opened or written whole.
    struct OutputError
    {
        int number = 0; // errno
        QString text;
    };

    // Bytes the output file can hold: a yEnc part that begins or ends beyond fails (result 5)
    // before a byte of it is written. Negative: no bound.
    qint64 outputLimit = -1;
    // Turns the name an encoding header gives (after the subject rule) into the name the output
    // takes in the folder; an empty result refuses the output (result 5). Unset: the name as is.
    std::function<QString(const QString &)> outputName;
    // The output is written aside (WriteAside, the output folder being the job's key), and the
    // caller gives it its real name once the whole file is written. The job's folder for it
    // keeps off asideAvoid: names the job's own posted files take in the folder.
    bool writeAside = false;
    QStringList asideAvoid;
    // Where each yEnc section that wrote into an output is told, in the order they ended; none
    // when null. The caller's, for one call at a time.
    QVector<DecodedPart> *decodedParts = nullptr;
    // Filled when the call fails with result 4 or 6; none when null. The caller's, for one call
    // at a time.
    OutputError *outputError = nullptr;
};

#endif // SEGMENTDECODEOPTIONS_H
