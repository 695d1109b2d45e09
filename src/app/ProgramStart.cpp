#include "app/ProgramStart.h"

#include "widgets/AppVersion.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

void ProgramStart::setIdentity()
{
    QCoreApplication::setOrganizationDomain(QStringLiteral("Ostrel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessaquill_Plus"));
    QCoreApplication::setApplicationVersion(AppVersion::version());
    QGuiApplication::setDesktopFileName(QStringLiteral("tessaquill"));
}

QString ProgramStart::absoluteArgument(const QString &strArgument, const QDir &currentFolder)
{
    if (strArgument.isEmpty() || QDir::isAbsolutePath(strArgument))
        return strArgument;
    return QDir::cleanPath(currentFolder.absoluteFilePath(strArgument));
}

namespace {

void tell(QTextStream &errors, const QString &argument, const QString &text)
{
    errors << AppVersion::displayName() << ": ";
    if (!argument.isEmpty())
        errors << argument << ": ";
    errors << text << '\n';
    errors.flush();
}

QString durationText(int ms)
{
    if (ms >= 120000 && ms % 60000 == 0)
        return QStringLiteral("%1 min").arg(ms / 60000);
    if (ms % 1000 == 0)
        return QStringLiteral("%1 s").arg(ms / 1000);
    return QStringLiteral("%1 ms").arg(ms);
}

// This start ends with what it was given left where it is: each argument it did not hand over is
// named on a line of its own, the first with the reason.
ProgramStart::HandOver endWithout(const QStringList &listLeft, const QString &reason, QTextStream &errors)
{
    if (listLeft.isEmpty())
        tell(errors, QString(), reason + QStringLiteral("; this start ends"));
    for (int i = 0; i < listLeft.size(); ++i)
        tell(errors, listLeft.at(i),
             i == 0 ? QStringLiteral("not handed over: ") + reason : QStringLiteral("not handed over"));
    ProgramStart::HandOver result;
    result.exitCode = 1;
    return result;
}

// A program that is ending is waited for until it has let its identity go, within the bound.
SingleInstance::TakeOver waitForEndingProgram(SingleInstance &instance, int timeoutMs, QTextStream &errors,
                                              QString &reason)
{
    tell(errors, QString(),
         QStringLiteral("the running program is ending; this start runs in its place once it has ended"));
    const SingleInstance::TakeOver takeOver = instance.takeOver(timeoutMs);
    reason = takeOver == SingleInstance::TakeOver::StillHeld
                 ? QStringLiteral("the running program did not end within %1").arg(durationText(timeoutMs))
                 : instance.errorString();
    return takeOver;
}

} // namespace

ProgramStart::HandOver ProgramStart::handOver(SingleInstance &instance, const QStringList &listArguments,
                                              const QDir &currentFolder, QTextStream &errors)
{
    return handOver(instance, listArguments, currentFolder, errors, Waits{kSuccessorAnswerMs, kEndingProgramEndMs});
}

ProgramStart::HandOver ProgramStart::handOver(SingleInstance &instance, const QStringList &listArguments,
                                              const QDir &currentFolder, QTextStream &errors, const Waits &waits)
{
    QStringList listLeft;
    for (const QString &argument : listArguments)
        listLeft << absoluteArgument(argument, currentFolder);
    if (!instance.isReachable())
        return endWithout(listLeft, instance.errorString(), errors);
    // Without arguments this start has nothing to do beside a program that runs on, but it cannot
    // tell one that runs on from one that is ending when that program has no mark.
    if (listLeft.isEmpty() && !instance.isHolderEnding() && !instance.isHolderRunningOn())
        return endWithout(listLeft, QStringLiteral("the running program does not tell whether it is ending"), errors);
    // A program that took the place of the one that ended has just started: it answers once its
    // window is built.
    bool bSuccessor = false;
    for (;;) {
        SingleInstance::TakeOver takeOver = SingleInstance::TakeOver::NotTaken;
        QString reason;
        const bool bWaited = instance.isHolderEnding();
        if (bWaited) {
            // Also without arguments: a program that runs on is enough, but one that is ending
            // leaves nothing running (the user quit and started it again at once).
            takeOver = waitForEndingProgram(instance, waits.endingProgramMs, errors, reason);
        } else if (listLeft.isEmpty()) {
            return HandOver();
        } else {
            const int timeoutMs = bSuccessor ? waits.successorAnswerMs : kHandOverTimeoutMs;
            QElapsedTimer elapsed;
            elapsed.start();
            const SingleInstance::Delivery delivery = instance.sendMessage(listLeft.first(), timeoutMs);
            if (delivery == SingleInstance::Delivery::Taken)
                listLeft.removeFirst();
            // Refused: the program is ending, and is waited for.
            if (delivery != SingleInstance::Delivery::Failed)
                continue;
            reason = bSuccessor && elapsed.elapsed() >= timeoutMs
                         ? QStringLiteral("the start that took this one's place did not answer within %1")
                               .arg(durationText(timeoutMs))
                         : instance.errorString();
            // One that did not answer is given only a moment, in case it was just ending.
            takeOver = instance.takeOver(kEndingProgramWaitMs);
        }
        if (takeOver == SingleInstance::TakeOver::Taken) {
            HandOver result;
            result.bRunItself = true;
            result.listNotTaken = listLeft;
            return result;
        }
        if (takeOver != SingleInstance::TakeOver::HeldByOther)
            return endWithout(listLeft, reason, errors);
        // Another start has taken the place: this one goes on beside it as beside any program
        // that runs (or waits again, when that one is ending in its turn).
        bSuccessor = true;
        if (bWaited && !instance.isHolderEnding())
            tell(errors, QString(),
                 listLeft.isEmpty()
                     ? QStringLiteral("another start has taken its place; this start ends")
                     : QStringLiteral("another start has taken its place; this start hands its files over to it"));
    }
}
