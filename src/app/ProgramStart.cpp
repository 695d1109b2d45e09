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

void reportNotHandedOver(QTextStream &errors, const QString &argument, const QString &reason)
{
    errors << AppVersion::displayName() << ": ";
    if (!argument.isEmpty())
        errors << argument << ": ";
    errors << reason << '\n';
    errors.flush();
}

} // namespace

ProgramStart::HandOver ProgramStart::handOver(SingleInstance &instance, const QStringList &listArguments,
                                              const QDir &currentFolder, QTextStream &errors)
{
    HandOver result;
    if (!instance.isReachable()) {
        const QString first = listArguments.isEmpty() ? QString() : absoluteArgument(listArguments.first(), currentFolder);
        reportNotHandedOver(errors, first, instance.errorString());
        result.exitCode = 1;
        return result;
    }
    // Nothing to hand over: the program that runs on is enough, but one that is ending leaves
    // nothing running (the user quit and started it again at once).
    if (listArguments.isEmpty())
        return instance.isHolderEnding() ? runInPlaceOfEndingProgram(instance, {}, errors) : result;
    for (int i = 0; i < listArguments.size(); ++i) {
        const QString message = absoluteArgument(listArguments.at(i), currentFolder);
        const SingleInstance::Delivery delivery = instance.sendMessage(message, kHandOverTimeoutMs);
        if (delivery == SingleInstance::Delivery::Taken)
            continue;
        QStringList listNotTaken;
        for (int j = i; j < listArguments.size(); ++j)
            listNotTaken << absoluteArgument(listArguments.at(j), currentFolder);
        if (delivery == SingleInstance::Delivery::Refused)
            return runInPlaceOfEndingProgram(instance, listNotTaken, errors);
        // One that did not answer is given only a moment, in case it was just ending.
        const QString reason = instance.errorString();
        if (instance.takeOver(kEndingProgramWaitMs)) {
            result.bRunItself = true;
            result.listNotTaken = listNotTaken;
            return result;
        }
        reportNotHandedOver(errors, message, reason);
        result.exitCode = 1;
        return result;
    }
    return result;
}

// A program that is ending is waited for as long as it takes.
ProgramStart::HandOver ProgramStart::runInPlaceOfEndingProgram(SingleInstance &instance,
                                                               const QStringList &listNotTaken, QTextStream &errors)
{
    HandOver result;
    reportNotHandedOver(
        errors, QString(),
        QStringLiteral("the running program is ending; this start runs in its place once it has ended"));
    if (instance.takeOver(-1)) {
        result.bRunItself = true;
        result.listNotTaken = listNotTaken;
        return result;
    }
    reportNotHandedOver(errors, listNotTaken.value(0), instance.errorString());
    result.exitCode = 1;
    return result;
}
