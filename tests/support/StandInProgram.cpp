/*
 * Writes small shell scripts that stand in for the tools the program runs, and checks on processes
 * by their process id: write() makes any script, writeStrictExtractor() builds an unrar on top of
 * it, while isGone() and readPid() read /proc and pid files.
 */
#include "StandInProgram.h"

#include <QFile>

// Gives the script's path, or an empty text when the file cannot be opened.
QString StandInProgram::write(const QString& folder, const QString& name, const QByteArray& body)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString StandInProgram::writeStrictExtractor(const QString& folder, const QString& real)
{
    // Only "x" with six arguments and an existing archive, in one of two option orders, or "lt -c-
    // -p-" on an existing file, is taken; anything else is logged to refused.log and exits with 7.
    const QByteArray body = R"sh(here=$(dirname "$0")
taken() {
    if [ "$1" = x ] && [ $# -eq 6 ] && [ -f "$5" ]; then
        [ "$2" = -p- ] && [ "$3" = -or ] && [ "$4" = -kb ] && return 0
        case "$3" in -p-|-p) return 1 ;; esac
        [ "$2" = -kb ] && [ "${3#-p}" != "$3" ] && [ "$4" = -or ] && return 0
        return 1
    fi
    [ "$1" = lt ] && [ $# -eq 4 ] && [ "$2" = -c- ] && [ "$3" = -p- ] && [ -f "$4" ]
}
if ! taken "$@"; then
    printf '%s\n' "$*" >> "$here/refused.log"
    printf 'ERROR: Unknown option or wrong command line: %s\n' "$*"
    exit 7
fi
printf '%s\n' "$*" >> "$here/calls.log"
exec 3>&1
code=$( { { ')sh" + QFile::encodeName(real) + R"sh(' "$@" 2>&1; echo $? >&4; } | grep -v -e '^UNRAR for ' -e ' exists: kept, ' >&3; } 4>&1 )
exit "$code")sh";
    return write(folder, QStringLiteral("unrar"), body);
}

bool StandInProgram::isGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the command name, which is in parentheses.
    const int closing = line.lastIndexOf(')');
    // For "42 (sh) Z 1", the letter two past ')' is Z: a zombie counts as gone, as does a missing
    // stat file.
    return closing < 0 || line.mid(closing + 2, 1) == "Z";
}

// -1 when the file is unreadable or holds no number.
qint64 StandInProgram::readPid(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 pid = file.readAll().trimmed().toLongLong(&ok);
    return ok ? pid : -1;
}
