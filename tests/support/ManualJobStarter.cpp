// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::startManualJob): once the
// main window is shown, it opens the manual repair window as the user does (its menu action),
// fills in the source and destination folders of the area TQ_MANUAL_JOB names ("unsplit" or
// "unrar") with TQ_MANUAL_SOURCE and TQ_MANUAL_DESTINATION, as the folder pickers would, and
// presses that area's start button, once. Without the variables it does nothing. The tools the
// program runs are no Qt programs: they start without it.
#include "PreloadOnlyHere.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>


namespace {

constexpr int kPollMs = 100;

struct Job
{
    QString area;        // "Unsplit" or "Unrar", as in the form's object names
    QString source;
    QString destination;
};

QWidget *shownTopLevel(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Fills in the area's folders and presses its start button; false while the window is not there.
bool startInDialog(const Job &job)
{
    QWidget *dialog = shownTopLevel(QStringLiteral("DialogManualRepairExtract"));
    if (!dialog)
        return false;
    auto *source = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit%1Path").arg(job.area));
    auto *destination = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit%1DestinationPath").arg(job.area));
    auto *start = dialog->findChild<QPushButton *>(QStringLiteral("pushButtonStart%1").arg(job.area));
    if (!source || !destination || !start)
        return false;
    source->setText(job.source);
    destination->setText(job.destination);
    start->setEnabled(true);
    start->click();
    return true;
}

void pollForDialog(const Job &job)
{
    if (!startInDialog(job))
        QTimer::singleShot(kPollMs, qApp, [job] { pollForDialog(job); });
}

// The action opens the window modally: the poll for the window runs inside its event loop.
void pollForMainWindow(const Job &job)
{
    QWidget *window = shownTopLevel(QStringLiteral("MainWindow"));
    auto *action = window ? window->findChild<QAction *>(QStringLiteral("actionManual_repair_extraction_unsplit")) : nullptr;
    if (!action) {
        QTimer::singleShot(kPollMs, qApp, [job] { pollForMainWindow(job); });
        return;
    }
    QTimer::singleShot(kPollMs, qApp, [job] { pollForDialog(job); });
    QTimer::singleShot(0, action, &QAction::trigger);
}

void startTheJob()
{
    const QString kind = qEnvironmentVariable("TQ_MANUAL_JOB");
    if (kind.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    Job job;
    job.area = kind == QLatin1String("unrar") ? QStringLiteral("Unrar") : QStringLiteral("Unsplit");
    job.source = qEnvironmentVariable("TQ_MANUAL_SOURCE");
    job.destination = qEnvironmentVariable("TQ_MANUAL_DESTINATION");
    QTimer::singleShot(kPollMs, qApp, [job] { pollForMainWindow(job); });
}

// Before main, while the program has one thread: the children it starts later inherit LD_PRELOAD
// without this library.
__attribute__((constructor)) void leaveOutOfChildren()
{
    leavePreloadOutOfChildren(reinterpret_cast<void *>(&leaveOutOfChildren));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startTheJob)
