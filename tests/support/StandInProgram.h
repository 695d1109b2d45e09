#ifndef STANDINPROGRAM_H
#define STANDINPROGRAM_H

#include <QByteArray>
#include <QString>

// Small shell scripts that stand in for outside programs (par2, unrar) in tests, and probes
// that tell whether a process they started is still there.
class StandInProgram
{
public:
    // Writes "#!/bin/sh", then `body`, to folder/name and makes it executable; returns its
    // path, empty when it could not be written.
    static QString write(const QString& folder, const QString& name, const QByteArray& body);
    // Writes folder/unrar: a console extractor of another make that takes exactly the command
    // lines the post-processing is documented to give its unrar, and nothing else:
    //     x -p- -or -kb <archive> <folder>
    //     x -kb -p<password> -or <archive> <folder>
    //     lt -c- -p- <archive>
    // with <archive> an existing file. It does the work with `real` (a working unrar), and prints
    // what that prints but the lines by which the bundled unrar makes itself known and names the
    // files it extracted under a free name: what another make prints besides the volumes it reads
    // and its percentages is its own. Any other command line is refused as that kind of extractor
    // refuses an unknown switch (exit code 7).
    // Each command line, its arguments separated by blanks, is appended to calls.log beside it, or
    // to refused.log when refused. Its path; empty when it could not be written.
    static QString writeStrictExtractor(const QString& folder, const QString& real);
    // True when the process no longer exists or is only a zombie waiting for its parent.
    static bool isGone(qint64 pid);
    // The process id a script wrote into a file (echo $$ > file); -1 when there is none.
    static qint64 readPid(const QString& path);
};

#endif // STANDINPROGRAM_H
