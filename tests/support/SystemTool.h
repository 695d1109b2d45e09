#ifndef SYSTEMTOOL_H
#define SYSTEMTOOL_H

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The system's administration tools a test's file system needs (mkfs, losetup, mount helpers),
// found on the PATH or in the folders of the system's own, and run to their end.
namespace SystemTool {

inline QString find(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

// Whether the tool ran and ended well (its output is not kept).
inline bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace SystemTool

#endif // SYSTEMTOOL_H
