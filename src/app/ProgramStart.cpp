#include "app/ProgramStart.h"

#include "widgets/AppVersion.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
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

// A program that is ending is waited for as long as it takes.
SingleInstance::TakeOver waitForEndingProgram(SingleInstance &instance, QTextStream &errors)
{
    tell(errors, QString(),
         QStringLiteral("the running program is ending; this start runs in its place once it has ended"));
    return instance.takeOver(-1);
}

} // namespace

ProgramStart::HandOver ProgramStart::handOver(SingleInstance &instance, const QStringList &listArguments,
                                              const QDir &currentFolder, QTextStream &errors)
{
    HandOver result;
    if (!instance.isReachable()) {
        const QString first = listArguments.isEmpty() ? QString() : absoluteArgument(listArguments.first(), currentFolder);
        tell(errors, first, instance.errorString());
        result.exitCode = 1;
        return result;
    }
    QStringList listLeft;
    for (const QString &argument : listArguments)
        listLeft << absoluteArgument(argument, currentFolder);
    // A program that took the place of the one that ended has just started: it answers once its
    // window is built, however long that takes.
    bool bSuccessor = false;
    for (;;) {
        SingleInstance::TakeOver takeOver = SingleInstance::TakeOver::NotTaken;
        QString reason;
        const bool bWaited = instance.isHolderEnding();
        if (bWaited) {
            // Also without arguments: a program that runs on is enough, but one that is ending
            // leaves nothing running (the user quit and started it again at once).
            takeOver = waitForEndingProgram(instance, errors);
            reason = instance.errorString();
        } else if (listLeft.isEmpty()) {
            return result;
        } else {
            const SingleInstance::Delivery delivery =
                instance.sendMessage(listLeft.first(), bSuccessor ? -1 : kHandOverTimeoutMs);
            if (delivery == SingleInstance::Delivery::Taken)
                listLeft.removeFirst();
            // Refused: the program is ending, and is waited for.
            if (delivery != SingleInstance::Delivery::Failed)
                continue;
            // One that did not answer is given only a moment, in case it was just ending.
            reason = instance.errorString();
            takeOver = instance.takeOver(kEndingProgramWaitMs);
        }
        if (takeOver == SingleInstance::TakeOver::Taken) {
            result.bRunItself = true;
            result.listNotTaken = listLeft;
            return result;
        }
        if (takeOver == SingleInstance::TakeOver::NotTaken) {
            tell(errors, listLeft.value(0), reason);
            result.exitCode = 1;
            return result;
        }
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
