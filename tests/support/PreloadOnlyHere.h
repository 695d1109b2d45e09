#ifndef PRELOADONLYHERE_H
#define PRELOADONLYHERE_H

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <dlfcn.h>

// For a library of the tests loaded into the program with LD_PRELOAD that concerns the program
// alone: takes the library holding `anyFunctionOfIt` out of LD_PRELOAD, so that the programs it
// starts (par2, unrar, the stand-in scripts) start without it. Call it before main, while the
// program has one thread (a constructor function of the library).
inline void leavePreloadOutOfChildren(void *anyFunctionOfIt)
{
    Dl_info self;
    if (dladdr(anyFunctionOfIt, &self) == 0 || !self.dli_fname)
        return;
    const QString selfPath = QFileInfo(QFile::decodeName(self.dli_fname)).canonicalFilePath();
    QList<QByteArray> kept;
    for (const QByteArray &entry : qgetenv("LD_PRELOAD").split(':')) {
        if (!entry.isEmpty() && QFileInfo(QFile::decodeName(entry)).canonicalFilePath() != selfPath)
            kept.append(entry);
    }
    qputenv("LD_PRELOAD", kept.join(':'));
}

#endif // PRELOADONLYHERE_H
