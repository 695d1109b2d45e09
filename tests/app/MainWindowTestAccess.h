/*
 * Static accessors through which the main window's tests read members of a MainWindow and call
 * some of its methods, each taking the window by reference and doing nothing beyond that one step.
 * Accessors returning a non-const reference let a test change the window's state or drive its
 * timers; const references stay tied to the window and are valid only while it lives; plain values
 * are copies taken at the call.
 */
#ifndef MAINWINDOWTESTACCESS_H
#define MAINWINDOWTESTACCESS_H

#include "app/DownloadListTreeWidget.h"
#include "app/MainWindow.h"
#include "platform/SleepInhibitor.h"
#include "platform/TaskbarProgress.h"
#include "web/NetworkAccessManager.h"
#include "web/SearchTab.h"

#include "ui_MainWindow.h"

#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>

// What the main window's tests read and drive inside the window.
struct MainWindowTestAccess {
    // Dereferences the window's ui pointer, so the window must already hold its built form when
    // this is called.
    static Ui::MainWindow &ui(MainWindow &w) { return *w.ui; }
    static void closeAuxiliaryWindows(MainWindow &w) { w.closeAuxiliaryWindows(); }
    static QSplitter *splitterLeft(MainWindow &w) { return w.splitterLeft; }
    static QSplitter *splitterRight(MainWindow &w) { return w.splitterRight; }
    static QSplitter *splitterMiddle(MainWindow &w) { return w.splitterMiddle; }
    static QStandardItemModel *modelSpeedChart(MainWindow &w) { return w.modelSpeedChart; }
    // A const reference into the window: the list seen changes as the window records more speeds,
    // and must not be used after the window is gone.
    static const QList<quint64> &listSpeedHistory(MainWindow &w) { return w.listSpeedHistory; }
    static quint64 uiMaxSpeed(MainWindow &w) { return w.uiMaxSpeed; }
    // Servers, connections and pause.
    static const QHash<quint32, int> &hashThreadRows(MainWindow &w) { return w.hashThreadRows; }
    // The hash maps to pointers to lists, so a test can read through them what the window holds at
    // that moment.
    static const QHash<qint32, QList<quint32> *> &hashServerThreads(MainWindow &w) { return w.hashServerThreads; }
    static qint32 iThreadRowCount(MainWindow &w) { return w.iThreadRowCount; }
    // Returned by value: a test that wants to see a later change must call this again.
    static bool bPaused(MainWindow &w) { return w.bPaused; }
    static QString strPausedCountdown(MainWindow &w) { return w.strPausedCountdown; }
    static QMenu &menuDelayedPause(MainWindow &w) { return w.menuDelayedPause; }
    static DialogWizard *dialogWizard(MainWindow &w) { return w.dialogWizard; }
    static QTimer &timerSpeed(MainWindow &w) { return w.timerSpeed; }
    static QTimer &timerBlink(MainWindow &w) { return w.timerBlink; }
    static QTimer &timerRefreshDrivesFreeSpace(MainWindow &w) { return w.timerRefreshDrivesFreeSpace; }
    // Returned by reference, so a test can start, stop or fire the timer itself.
    static QTimer &timerShutdown(MainWindow &w) { return w.timerShutdown; }
    static QTimer &timerDelayedPause(MainWindow &w) { return w.timerDelayedPause; }
    static QTimer &timerPreventSuspend(MainWindow &w) { return w.timerPreventSuspend; }
    static QTimer &timerReorderPause(MainWindow &w) { return w.timerReorderPause; }
    static QSystemTrayIcon *trayIcon(MainWindow &w) { return w.trayIcon; }
    static QMenu *trayMenu(MainWindow &w) { return w.trayMenu; }
    static QAction *actionTrayMinimize(MainWindow &w) { return w.actionTrayMinimize; }
    static QAction *actionTrayMaximize(MainWindow &w) { return w.actionTrayMaximize; }
    static QAction *actionTrayRestore(MainWindow &w) { return w.actionTrayRestore; }
    static QAction *actionTrayQuit(MainWindow &w) { return w.actionTrayQuit; }
    // A non-const reference: a test can set this string before driving the window, and the window
    // then sees that value.
    static QString &strLastFinishedDestination(MainWindow &w) { return w.strLastFinishedDestination; }
    static QList<ThreadClean *> &listThreadClean(MainWindow &w) { return w.listThreadClean; }
    static SleepInhibitor *sleepInhibitor(MainWindow &w) { return w.sleepInhibitor; }
    static bool bSuspendPrevented(MainWindow &w) { return w.bSuspendPrevented; }
    static bool bFirstShowDone(MainWindow &w) { return w.bFirstShowDone; }
    static NetworkAccessManager *networkManagerVersion(MainWindow &w) { return w.networkManagerVersion; }
    static NetworkAccessManager *networkManagerBrowser(MainWindow &w) { return w.networkManagerBrowser; }
    static SearchTab *searchTab(MainWindow &w) { return w.searchTab; }
    static QMenu *menuOpenDestination(MainWindow &w) { return w.menuOpenDestination; }
    static QMenu *menuDownloadToDestination(MainWindow &w) { return w.menuDownloadToDestination; }
    static void saveWindowSettings(MainWindow &w) { w.saveWindowSettings(); }
    // True exactly when the window holds a taskbar object; a test can check this before it uses
    // taskbarList's pointer.
    static bool hasTaskbar(MainWindow &w) { return w.taskbarList != nullptr; }
    static TaskbarProgress *taskbarList(MainWindow &w) { return w.taskbarList; }
    static DownloadListTreeWidget *treeWidgetDownloadList(MainWindow &w) { return w.treeWidgetDownloadList; }
    // The download list's context-menu actions, in menu order (the separator fifth).
    static QList<QAction *> downloadListActions(MainWindow &w)
    {
        // Built fresh on each call from the window's action pointers, so index 4 is the separator
        // and the actions after it follow it in menu order.
        return {w.actionRedownloadFiles, w.actionUnpauseFiles, w.actionPauseFiles,   w.actionDeleteFiles,
                w.actionSeparatorDownloadList, w.actionUnrarToDo, w.actionUnrarNotToDo, w.actionUnrarPassword,
                w.actionModifyDestination, w.actionModifyNzbTitle, w.actionDeleteNzb, w.actionKeepPar2Files};
    }
    // A reference to the window's own list, so it reflects the menus the window last built, for
    // example after createDestinationMenus.
    static QList<QAction *> &listActionsOpenDestination(MainWindow &w) { return w.listActionsOpenDestination; }
    static QList<QAction *> &listActionsDownloadToDestination(MainWindow &w) { return w.listActionsDownloadToDestination; }
    static void createDestinationMenus(MainWindow &w) { w.createDestinationMenus(); }
    static const QList<QLabel *> &listLabelsFreeSpace(MainWindow &w) { return w.listLabelsFreeSpace; }
    static QString &strLastNzbFolder(MainWindow &w) { return w.strLastNzbFolder; }
    // A copy of the flag as it stands when called.
    static bool bSkipExitQuestion(MainWindow &w) { return w.bSkipExitQuestion; }
};

#endif // MAINWINDOWTESTACCESS_H
