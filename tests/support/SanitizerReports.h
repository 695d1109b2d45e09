#ifndef SANITIZERREPORTS_H
#define SANITIZERREPORTS_H

#include <QRegularExpression>
#include <QString>

#include <cstdio>

// In the sanitizer builds: what the sanitizers reported about a program a test started goes into
// the test's own output, where scripts/sanitize.sh finds it; kept only in the program's captured
// standard error, it would go unseen whether or not the test checks the exit status. True when
// `errors` (the program's standard error) holds a report.
inline bool passOnSanitizerReports(const QString &program, const QString &errors)
{
    static const QRegularExpression report(QStringLiteral("(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:"));
    if (!errors.contains(report))
        return false;
    std::fprintf(stderr, "The %s reported:\n%s\n", qPrintable(program), qPrintable(errors));
    return true;
}

#endif // SANITIZERREPORTS_H
