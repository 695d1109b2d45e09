#ifndef SANITIZERREPORTS_H
#define SANITIZERREPORTS_H

#include <QRegularExpression>
#include <QString>

#include <cstdio>

// The first line of `output` that heads a sanitizer's report (an error or a warning of one of the
// sanitizers, or undefined behaviour); empty when there is none.
inline QString sanitizerReportHeadline(const QString &output)
{
    static const QRegularExpression headline(
        QStringLiteral("^.*((ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:).*$"),
        QRegularExpression::MultilineOption);
    return headline.match(output).captured(0);
}

// In the sanitizer builds: what the sanitizers reported about a program started by another one
// (the program under a test, a probe, the bundled unrar run by the program) goes into the
// starter's own standard error, and from there into the test's output, where
// scripts/sanitize.sh finds it; kept only in the captured output of the program, it would go
// unseen whether or not the starter checks the exit status. (The tests of scripts/sanitize.sh
// have every report written into files of their own instead, which fail them:
// tests/support/fail-on-sanitizer-reports.sh.) True when `output` (the program's standard error,
// or its output) holds a report.
inline bool passOnSanitizerReports(const QString &program, const QString &output)
{
    if (sanitizerReportHeadline(output).isEmpty())
        return false;
    std::fprintf(stderr, "The %s reported:\n%s\n", qPrintable(program), qPrintable(output));
    return true;
}

#endif // SANITIZERREPORTS_H
