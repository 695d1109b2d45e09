#ifndef UNRARJOB_H
#define UNRARJOB_H

#include <QMetaType>
#include <QString>
#include <QStringList>

// One extraction of every RAR set of a folder, handed to ThreadUnrar and returned by its done
// signal with the volumes it used up.
struct UnrarJob
{
    quint32 jobId = 0;
    QString sourceFolder;       // folder holding the archives
    QString extractionFolder;   // folder the archives are extracted into
    QString applicationFolder;  // informational: the worker looks for unrar itself
    QString password;           // empty: no password
    QStringList strings;        // always empty; kept for the record's layout
    bool keepVolumes = false;   // the volumes stay whatever the worker's setting (a set that
                                // could not be repaired: a repair by hand needs them)
    QStringList archives;       // when not empty, these archives (those still there) are
                                // extracted instead of the ones found in the source folder
    QString jobFolder;          // the job whose hidden folders unrar writes aside in, when it
                                // is not the source folder (an NZB's: its download folder)
    QStringList volumesConsumed; // the volumes of each set extracted cleanly (the paths in the
                                 // source folder), whether or not the worker deleted them
    QStringList outputsRenamed;  // the files extracted under a free name "name (n).ext", as a
                                 // different file had their name in the extraction folder (paths)
};

Q_DECLARE_METATYPE(UnrarJob)

#endif // UNRARJOB_H
