#ifndef HELDTOOLFIXTURE_H
#define HELDTOOLFIXTURE_H

#include "ProgramRunner.h"
#include "StandInProgram.h"
#include "SteppedProcess.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// What the tests share that stop the whole program at a moment of its own: a tool the program
// runs (par2, unrar) placed beside it as a script that stops itself (SIGSTOP) while a hold file
// of the test's exists, so that the program waits right there, however loaded the machine is.
namespace HeldToolFixture {

// The script of the tool `name`: while `holdFile` exists and the first argument is `command` (and,
// with `onlyListedFiles`, the last argument names a file whose name is a line of the hold file),
// it stops itself before it becomes `real`. Its path; empty when it could not be written.
inline QString placeHoldingTool(const QString &programFolder, const QString &name, const QString &holdFile,
                                const QString &command, const QString &real, bool onlyListedFiles = false)
{
    const QByteArray hold = "'" + QFile::encodeName(holdFile) + "'";
    QByteArray condition = "[ \"$1\" = '" + command.toUtf8() + "' ] && [ -e " + hold + " ]";
    if (onlyListedFiles)
        condition += " && eval \"last=\\${$#}\" && grep -qxF \"$(basename \"$last\")\" " + hold;
    const QByteArray script = "if " + condition + "; then kill -STOP $$; fi\nexec '" + QFile::encodeName(real) + "' \"$@\"";
    return StandInProgram::write(programFolder, name, script);
}

// The one process of the tool `name` that the program runs, once it has stopped itself; 0 when
// none came.
inline qint64 heldTool(ProgramRunner &program, const QString &name)
{
    qint64 pid = 0;
    const bool held = program.waitFor([&] {
        const QList<qint64> tools = SteppedProcess::children(program.processId(), name);
        pid = 0;
        for (const qint64 tool : tools) {
            if (SteppedProcess::state(tool) == 'T')
                pid = tool;
        }
        return pid != 0;
    });
    return held ? pid : 0;
}

// Waits until the program has ended the NZB, and says how.
inline QString waitForTheEnd(ProgramRunner &program, const QString &nzbName)
{
    const QString success = QStringLiteral("NZB %1 has been successfully downloaded").arg(nzbName);
    const QString failure = QStringLiteral("NZB %1 has been downloaded with error(s)").arg(nzbName);
    program.waitFor([&] {
        const QString log = program.logText();
        return log.contains(success) || log.contains(failure);
    });
    const QString log = program.logText();
    return log.contains(success) ? success : log.contains(failure) ? failure : QStringLiteral("no end");
}

// Every file below `folder`, as paths relative to it, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace HeldToolFixture

#endif // HELDTOOLFIXTURE_H
