// Loaded into the program under test with LD_PRELOAD (see ProgramRunner::removeNzbWhen): once the
// file TQ_REMOVE_NZB_WHEN exists, it removes the NZB whose row says TQ_REMOVE_NZB from the
// download list as the user does: it selects the row, presses the remove button and answers the
// question with Ok, once. Without the variables it does nothing. The tools the program runs are
// no Qt programs: they start without it.
#include "MainWindowUser.h"
#include "PreloadOnlyHere.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

namespace {

using MainWindowUser::kPollMs;

QTreeWidgetItem *rowNamed(QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        for (int column = 0; column < list->columnCount(); ++column) {
            if (row->text(column) == name)
                return row;
        }
    }
    return nullptr;
}

// Selects the row and presses the button once the window allows it; false until then.
bool pressRemove(const QString &name)
{
    QWidget *window = MainWindowUser::shownMainWindow();
    auto *button = window ? window->findChild<QPushButton *>(QStringLiteral("pushButtonDeleteSelNzb")) : nullptr;
    if (!button)
        return false;
    for (QTreeWidget *list : window->findChildren<QTreeWidget *>()) {
        QTreeWidgetItem *row = rowNamed(list, name);
        if (!row)
            continue;
        if (!row->isSelected()) {
            list->clearSelection();
            list->setCurrentItem(row);
            row->setSelected(true);
        }
        if (!button->isEnabled())
            return false;
        QTimer::singleShot(kPollMs, qApp, [] { MainWindowUser::answerNextBox(QMessageBox::Ok); });
        QTimer::singleShot(0, button, &QPushButton::click);
        return true;
    }
    return false;
}

void pollForTrigger(const QString &name, const QString &trigger)
{
    if (!QFileInfo::exists(trigger) || !pressRemove(name))
        QTimer::singleShot(kPollMs, qApp, [name, trigger] { pollForTrigger(name, trigger); });
}

void watchForTrigger()
{
    const QString name = qEnvironmentVariable("TQ_REMOVE_NZB");
    const QString trigger = qEnvironmentVariable("TQ_REMOVE_NZB_WHEN");
    if (name.isEmpty() || trigger.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QTimer::singleShot(kPollMs, qApp, [name, trigger] { pollForTrigger(name, trigger); });
}

// Before main, while the program has one thread: the children it starts later inherit LD_PRELOAD
// without this library.
__attribute__((constructor)) void leaveOutOfChildren()
{
    leavePreloadOutOfChildren(reinterpret_cast<void *>(&leaveOutOfChildren));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTrigger)
