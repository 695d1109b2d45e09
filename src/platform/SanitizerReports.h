#ifndef SANITIZERREPORTS_H
#define SANITIZERREPORTS_H

#include <QRegularExpression>
#include <QString>

#include <cstdio>

// In the sanitizer builds: what the sanitizers reported about a program started by another one
// (the program under a test, a probe, the bundled unrar run by the program) goes into the
// starter's own standard error, and from there into the test's output, where
// scripts/sanitize.sh finds it; kept only in the captured output of the program, it would go
// unseen whether or not the starter checks the exit status. True when `output` (the program's
// standard error, or its output) holds a report.
inline bool passOnSanitizerReports(const QString &program, const QString &output)
{
    static const QRegularExpression report(QStringLiteral("(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:"));
    if (!output.contains(report))
        return false;
    std::fprintf(stderr, "The %s reported:\n%s\n", qPrintable(program), qPrintable(output));
    return true;
}

#endif // SANITIZERREPORTS_H
