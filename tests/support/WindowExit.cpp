// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::exitFromWindowWhen): once
// the file TQ_EXIT_WHEN exists and the main window is shown, it chooses the Exit entry of the
// window's File menu and answers the question with Yes, as the user does, once. Without the
// variable it does nothing; in a start that hands its files over and ends, it never acts. The
// tools the program runs are no Qt programs: they start without it.
#include "MainWindowUser.h"
#include "PreloadOnlyHere.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {

using MainWindowUser::kPollMs;

bool chooseExit()
{
    QWidget *window = MainWindowUser::shownMainWindow();
    auto *exit = window ? window->findChild<QAction *>(QStringLiteral("actionExit")) : nullptr;
    if (!exit || !exit->isEnabled())
        return false;
    QTimer::singleShot(kPollMs, qApp, [] { MainWindowUser::answerNextBox(QMessageBox::Yes); });
    QTimer::singleShot(0, exit, &QAction::trigger);
    return true;
}

void pollForTrigger(const QString &trigger)
{
    if (!QFileInfo::exists(trigger) || !chooseExit())
        QTimer::singleShot(kPollMs, qApp, [trigger] { pollForTrigger(trigger); });
}

void watchForTrigger()
{
    const QString trigger = qEnvironmentVariable("TQ_EXIT_WHEN");
    if (trigger.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QTimer::singleShot(kPollMs, qApp, [trigger] { pollForTrigger(trigger); });
}

// Before main, while the program has one thread: the children it starts later inherit LD_PRELOAD
// without this library.
__attribute__((constructor)) void leaveOutOfChildren()
{
    leavePreloadOutOfChildren(reinterpret_cast<void *>(&leaveOutOfChildren));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTrigger)
