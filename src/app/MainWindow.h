#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "config/AppendedItems.h"
#include "QsLog/TrackedLogLines.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkRequest>
#include <QSet>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

#include <functional>

class BrowserTabWidget;
class DialogHistoryNzb;
class DialogLogs;
class DialogWizard;
class DownloadListTreeWidget;
class DriveSpaceBar;
class DriveSpaceQueries;
class NetworkAccessManager;
class NntpServer;
class NzbFile;
class NzbFiles;
class NzbSegment;
class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QHBoxLayout;
class QLabel;
class QMessageBox;
class QNetworkReply;
class QSignalMapper;
class QSplitter;
class QStandardItemModel;
class QTreeWidgetItem;
class SearchTab;
class SleepInhibitor;
class TaskbarProgress;
class ThreadClean;
class WebBrowserTab;

namespace Ui {
class MainWindow;
}

// The program's one main window and the hub of the GUI thread: the queue, the servers and their
// connections, the statistics and speed chart, the search and browser tabs, the tray icon, and the
// program's orderly start and exit.
//
// Implementation by concern, one file each:
//   MainWindow.cpp                construction, destruction, custom events, size and speed texts
//   MainWindowLifecycle.cpp       first showing, hiding, the exit question and the exit sequence
//   MainWindowTray.cpp            tray icon and menu, taskbar progress, sleep prevention, drags
//   MainWindowDialogs.cpp         manual repair, about box, log viewer, NZB history window, wizard
//   MainWindowEngine.cpp          wiring of the download manager and its settings
//   MainWindowSearch.cpp          the search tab
//   MainWindowVersionCheck.cpp    the start-up version check
//   MainWindowQueue.cpp           adding NZB files, restoring the saved queue
//   MainWindowNzbRefusals.cpp     NZB files that could not be read, arguments that are no NZB file
//   MainWindowDownloadList.cpp    the download list, its rows and their events, removals
//   MainWindowNzbEnd.cpp          post-processing shown in the rows, the clean-up of a finished NZB
//   MainWindowServers.cpp         the server table, adding, changing and importing servers
//   MainWindowConnections.cpp     the connections table
//   MainWindowPause.cpp           pause, delayed pause and the bandwidth limit
//   MainWindowStatistics.cpp      the one-second statistics tick
//   MainWindowCommands.cpp        the download list commands
//   MainWindowDestinations.cpp    the destination menus
//   MainWindowToolbar.cpp         the toolbar actions
//   MainWindowFreeSpace.cpp       the free disk space of the status bar
//   MainWindowEndOfQueue.cpp      the action when the queue is finished
//   MainWindowBrowser.cpp         the web browser tab
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // A line of the log that tells how an NZB ended, at a level of QsLogging::LogLevel.
    using EndLogLine = QsLogging::TrackedLogLines::Line;

    // The one routine that queues an NZB file: its path, display name and destination folder
    // (empty: ask, or the default one with "AutoDownloadNzb"). The file has been read when it
    // returns; the window answers while it is read.
    void addNzbFile(const QString &strNzbPath, const QString &strNzbName, const QString &strDestination);
    // The program's arguments as QCoreApplication::arguments() gives them (the program's name
    // first): every NZB file among them is queued, anything else is logged and left.
    void loadNzbFromArguments(const QStringList &listArguments);
    // Shows the text of a configuration that could not be loaded, once the window is up.
    void reportConfigurationError(const QString &strError);
    // True once the exit sequence has begun; the program then only ends.
    bool isClosing() const { return bClosing; }
    // Tells, once the window is up, which NZBs of the saved queue and which server records the
    // start-up could not read (their files are kept); nothing when everything was read.
    void reportUnreadableSavedState();

    QString formatSize(double size);
    QString formatSpeed(double speed);
    // The text of a started server's Stop button, as texts that name the button say it.
    static QString stopButtonText();

    void setVisible(bool visible) override;
    QMenu *createPopupMenu() override;

    // Whether the desktop has a system tray; tests stand in for a desktop with or without one.
    static std::function<bool()> systemTrayAvailable;

public slots:
    // Program entry and life cycle. A later start's argument is kept as it is taken, before the
    // later start is told so (SingleInstance::messageArriving), then handled.
    void keepMessage(const QString &strMessage);
    void dropKeptMessage(const QString &strMessage);
    void handleMessage(const QString &strMessage);
    void slotExitWithoutQuestion();

    // Engine hook-up.
    void slotDecodersPriorityStateChanged(bool bChecked);
    void slotDownloadsPaused(QString strReason);
    void slotDownloadsResumed();
    void slotNzbWaitsForFolder(NzbFiles *pNzbFiles, QString strFolder, QString strReason, bool bCanMove);
    void slotNzbWaitsForRoom(NzbFiles *pNzbFiles, QString strFolder, QString strReason, bool bGoesOnByItself);

    // Queue records that cannot be written.
    void slotQueueRecordNotWritten(const QString &strFolder, const QString &strReason);

    // Tray, taskbar and sleep prevention.
    void slotSystrayActivated(QSystemTrayIcon::ActivationReason reason);
    void slotSystrayMessageClicked();
    void updateWin7ProgressBarValue(int iValue);
    void slotTimedElapsedPreventComputerSuspend();

    // Auxiliary windows.
    void slotManualRepairExtract();
    void slotAboutTessaquill();
    void slotActionLogs();
    void slotNzbHistory();
    void slotHistoryNzbFileToDownload(QString strNzbPath);

    // Version check.
    void checkVersionFinished(QNetworkReply *reply);
    void slotActionUpdate();

    // Connections table (their status, as the download manager relays it).
    void slotThreadIdle(quint32 uiThreadId);
    void slotThreadWorking(quint32 uiThreadId);
    void slotThreadPaused(quint32 uiThreadId);
    void slotThreadCurrentSpeedBytesPerSec(quint64 uiSpeed, quint32 uiThreadId);
    void slotThreadBody(QString strMessageId, quint32 uiThreadId);
    void slotThreadConnect(quint32 uiThreadId);
    void slotThreadDisconnect(quint32 uiThreadId);
    void slotThreadGetGroups(quint32 uiThreadId);
    void slotThreadSelectGroup(QString strGroup, quint32 uiThreadId);
    void slotThreadStat(QString strMessage, quint32 uiThreadId);
    void slotThreadHelp(quint32 uiThreadId);
    void slotThreadCapabilities(quint32 uiThreadId);
    void slotThreadDate(quint32 uiThreadId);
    void slotThreadErrorConnect(quint32 uiThreadId, NzbSegment *pSegment, QString strMessage);
    void slotThreadConnectRetry(quint32 uiThreadId, QString strError, int iFailures, int iRetryMs);
    void slotThreadLoginRefused(quint32 uiThreadId, bool bRefused, bool bCertificate);
    void slotServerLoginRefusal(quint32 uiServerId, int iRefusal, QString strError, bool bCertificate);
    void slotThreadSegmentIsMissing(quint32 uiThreadId, NzbSegment *pSegment);
    void slotThreadsStopped(QList<quint32> listThreadIds, int iTag);
    void slotArticlesWaitForStoppedServer(quint32 uiServerId, int iArticles, int iWaitMs);
    void slotArticlesOfStoppedServerGivenUp(quint32 uiServerId, int iArticles);

    // Server table, servers, pause and bandwidth.
    void pushButtonStartStopServer(int iRow);
    void slotAddNewServer();
    void slotModifyServer();
    void slotDeleteServer();
    void slotCellDoubleClicked(int iRow, int iColumn);
    void slotAddNewServerFromImport(QList<NntpServer *> listServers);
    void slotWizardAccepted();
    void slotWizardRejected();
    void slotLabelInfoStartServerBlink();
    void slotPausePlayThreads();
    void slotDifferedPausedClick();
    void slotPausedTick();
    void slotLimitBandwidthValueChanged(int iValue);
    void slotManualLimitBandwidthEditingFinished();

    // Statistics.
    void slotCurrentSpeedDownload();

    // Download list: progress, post-processing and the end of an NZB.
    void slotDownloadListSegmentDownloadOK(NzbSegment *pSegment);
    void slotDownloadListSegmentDownloadException(NzbSegment *pSegment, QString strMessage);
    void slotDownloadListSegmentIsMissing(NzbSegment *pSegment);
    void slotDownloadListSegmentFailedToCreateFile(NzbSegment *pSegment, QString strMessage);
    void slotDownloadListFileDecoded(NzbFile *pNzbFile);
    void slotDownloadListFileWarning(NzbFile *pNzbFile, QString strWarning);
    void slotDownloadListEarlierCopyKept(NzbFile *pNzbFile, QString strNote);
    void slotDownloadListFileResumed(NzbFile *pNzbFile);
    void slotDownloadListNzbFinished(NzbFiles *pNzbFiles);
    void slotDownloadListNzbFinishedAndCleaned(NzbFiles *pNzbFiles);
    void slotInputsStandAside(NzbFiles *pNzbFiles, QString strFolder);
    void slotDownloadListPar2Progress(QString strStatus, NzbFiles *pNzbFiles);
    void slotDownloadListPar2Finished(QString strMessage, QString strBlocksNeeded, NzbFiles *pNzbFiles);
    void slotUnrarProgress(QString strPercent, NzbFiles *pNzbFiles);
    void slotUnrarFinished(NzbFiles *pNzbFiles, bool bSuccess);
    void slotUnrarError(QString strMessage, NzbFiles *pNzbFiles);
    void slotUnrarNoFileFound(NzbFiles *pNzbFiles);
    void slotUnsplitStart(NzbFiles *pNzbFiles);
    void slotUnsplitProgress(NzbFiles *pNzbFiles, quint32 uiPosCrt, quint32 uiPosTotal);
    void slotUnsplitDone(NzbFiles *pNzbFiles, QString strError);
    void slotUnsplitNoFileFound(NzbFiles *pNzbFiles);

    // Download list: selection and removal.
    void slotDownloadListItemSelectionChanged();
    void slotDownloadListSupprEvent();
    void slotDownloadListFilesItemDelete();
    void slotDownloadListNzbItemDelete();
    void slotDeleteNzbFinished();

    // Download list commands.
    void slotUnpauseSelectedFiles();
    void slotPauseSelectedFiles();
    void slotRedownloadSelectedFiles();
    void slotMoveUpFiles();
    void slotMoveDownFiles();
    void slotMoveUpNzb();
    void slotMoveDownNzb();
    void slotDownloadListItemMoved();
    void slotReorderPauseEnded();
    void slotUnrarToDoOnNzb();
    void slotUnrarNotToDoOnNzb();
    void slotUnrarPassword();
    void slotKeepPar2Files();
    void slotModifyDestinationDirectory();
    void slotModifyNzbTitle();
    void slotOpenDownloadDestinationFolder();
    void slotDestinationToOpenTriggered();

    // Toolbar, free space and the end of the queue.
    void slotToolbarActionTriggered(QAction *pAction);
    void slotRefreshDrivesFreeSpaceTick();
    void slotShutdownTick();

    // Search tab.
    void slotSearchNzb();
    void slotSearchTabCloseRequested(int iIndex);
    void slotSearchCloseAllTabs();
    void slotSearchButtonDownloadNzb();
    void slotSearchClearButton();
    void slotDownloadNzbDestinationTriggered();
    void slotSearchNzbDownloaded(bool bError, QString strError, QString strNzbPath, QString strDestination);
    void webBrowserNzbInternalSearch(QString strSearch);

    // Web browser tab.
    void webBrowserGoUrl();
    void webBrowserGoNzbSearchEngine();
    void webBrowserGoHomePage();
    void webBrowserBack();
    void webBrowserForward();
    void webBrowserReload();
    void webBrowserSearchClicked();
    void webBrowserZoomCurrentIndexChanged(QString strZoom);
    void webBrowserLoadFavourite();
    void webBrowserAddFavourite();
    void webBrowserBrowserOptions();
    void webBrowserLoadStarted();
    void webBrowserLoadFinished(bool bOk);
    void webBrowserUrlChanged(QUrl url, QWidget *pWidget);
    void webBrowserTabCloseRequested(int iIndex);
    void webBrowserCurrentTabChanged(int iIndex);
    void webBrowserUnsupportedContent(QNetworkReply *pReply);
    void webBrowserDownloadRequested(QNetworkRequest request);
    void webBrowserUnsupportedContentDownloadReadyRead();
    void webBrowserDownloadReadyRead();
    void webBrowserDownloadProgress(qint64 iReceived, qint64 iTotal);
    void webBrowserUnsupportedContentDownloadFinished();
    void webBrowserDownloadFinished();

signals:
    void signalStopThreads(QList<quint32> listThreadIds, int iTag);
    void signalDeleteNzbList(QList<QTreeWidgetItem *> listItems);
    void signalDeleteFileList(QList<QTreeWidgetItem *> listItems);
    void signalReorderNzbList(QList<QTreeWidgetItem *> listItems);
    void signalPauseUnpauseFiles();
    // A tray balloon was shown (never without a system tray).
    void signalTrayMessageShown(QString strTitle, QString strText);
    // The exit sequence has begun: nothing more may be handed to the program.
    void signalExitBegun();

protected:
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // A test program may define this to reach the members it checks.
    friend struct MainWindowTestAccess;

    // Construction steps.
    void initSplitters();
    void initWrappingRows();
    static void wrapGroups(QHBoxLayout *line);
    void fitStartSizeToScreen();
    void initSpeedChart();
    void restoreWindowSettings();
    void initBandwidthReference();
    void initDestinationMenus();
    void connectFormSignals();
    void initSleepPrevention();

    // Life cycle.
    void startSavedServers();
    void openFirstRunWizard();
    void showConfigurationWizard();
    void bringWindowForward();
    void keepWizardInFront();
    void runExitSequence();
    void collectLastResults();
    void waitForCleanThreads();
    void waitForCleanThreadsInSight();
    QString exitWaitText(const NzbFiles *pNzbFiles) const;
    void waitForConnectionTests();
    void removeDeletedNzbFolders();
    void waitForFolderRemovalsInSight();
    void saveWindowSettings();
    void showTrayMessage(const QString &strTitle, const QString &strText,
                         QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::Information);
    void updateTrayActions(bool bVisible);
    void closeAuxiliaryWindows();

    // Engine hook-up.
    void initDownloadManager();
    void copySettingsToDownloadManager();

    // Tray and taskbar.
    void createSystrayMenu();
    void createSystrayIcon();
    void createTaskbarList();

    // Search and version check.
    void initSearch();
    void initSearchComboBoxes();
    void startVersionCheck();

    // Download list and queue.
    void initDownloadList();
    void createNzbItems(NzbFiles *pNzbFiles);
    QTreeWidgetItem *buildNzbRow(NzbFiles *pNzbFiles, QElapsedTimer *slice);
    bool answerBetweenSteps(QElapsedTimer &slice);
    // How long an addition may hold the window before it handles its events again.
    static constexpr qint64 kAnswerSliceMs = 20;
    // NZB files up to this size are read in the window's thread: a few milliseconds.
    static constexpr qint64 kReadInPlaceBytes = 256 * 1024;
    void dropNzbRows(NzbFiles *pNzbFiles, QTreeWidgetItem *nzbRow);
    void showNzbRow(QTreeWidgetItem *nzbRow);
    void restoreDownloadList();
    void removeWhatLostAdditionsDownloaded();
    void cleanLeftoversOfEmptyQueue();
    // What can be done about an NZB lost while being added, as things stand now.
    static QString howToAddAgain(const QString &strNzbFile, const QString &strHistoryFile);
    QStringList nameLostAdditions();
    void removeNzbRows(const QList<QTreeWidgetItem *> &rows);
    void reportCleanDone(NzbFiles *pNzbFiles, const ThreadClean *thread);
    void tellEnd(NzbFiles *pNzbFiles, const QList<EndLogLine> &log);
    void showCleanDone(NzbFiles *pNzbFiles, bool bRecorded);
    void endTold(NzbFiles *pNzbFiles);
    void saveEndThen(NzbFiles *pNzbFiles, void (MainWindow::*next)(NzbFiles *, bool), const QList<EndLogLine> &log = {},
                     const std::function<void(bool)> &recorded = {});
    void startCleanUp(NzbFiles *pNzbFiles);
    void showCleaning(NzbFiles *pNzbFiles);
    void recordCleanUpThenStart(NzbFiles *pNzbFiles);
    void startCleanUpOnceRecorded(NzbFiles *pNzbFiles, bool bRecorded);
    void waitForCleanUpRecord(NzbFiles *pNzbFiles);
    void retryCleanUpRecords();
    QString filesRenamedText(const QStringList &paths) const;
    static void showEnd(QTreeWidgetItem *row, const QString &text, bool bWarning);
    void resumeEnd(NzbFiles *pNzbFiles, const QList<EndLogLine> &untold);
    static QHash<NzbFiles *, QList<EndLogLine>> endLinesNotYetLogged(const QList<NzbFiles *> &listNzbs);
    QString filesLeftBehindText(const NzbFiles *pNzbFiles, const ThreadClean &thread, QList<EndLogLine> &log) const;
    void noteFilesGone(NzbFiles *pNzbFiles, const ThreadClean &thread) const;
    void addFilesFromDrop(const QStringList &listPaths);
    // An argument of the command line or of a later start, and the note that names its NZB from
    // the moment it was taken until the NZB is queued or given up (empty for no NZB file, or a
    // note that could not be written).
    struct HandedOver
    {
        QString strPath;
        QString strNote;
        // Once the addition has saved the NZB in the NZB history: that copy.
        QString strHistoryFile;
    };
    static HandedOver keptArgument(const QString &strArgument);
    HandedOver takeKeptMessage(const QString &strMessage);
    int keptMessageIndex(const QString &strMessage) const;
    void takePendingArguments();
    void takeArgument(const HandedOver &argument);
    void addNzbFileNoted(const QString &strNzbPath, const QString &strNzbName, const QString &strDestination,
                         const QString &strArgumentNote);
    QString noteNzbBeingAdded(NzbFiles *nzb, const QString &strNzbPath, const QString &strArgumentNote,
                              const QStringList &fileNames);
    void giveUpAddition(const QString &strNote);
    qint32 nextQueueId();
    void queueArgumentsLeftAtExit();
    void queueArgumentAtExit(const HandedOver &argument, bool bSaveToHistory);
    void reportQueuedAtExit();
    void deleteNzbsQueuedAtExit();
    bool placeSegments(NzbFiles *pNzbFiles, const QString &strRoot, int iNzbIndex, QElapsedTimer &slice);
    QStringList namesAskedFor(NzbFiles *pNzbFiles);
    void workOnNzb(NzbFiles *pNzbFiles, const std::function<void(NzbFiles *)> &work);
    NzbFiles *readNzbFile(const QString &strNzbPath, QString &strError);
    bool askWhatBecomesOfNzb(NzbFiles *nzb, const QString &strNzbPath, QString &strDestination);
    bool saveNzbFileTo(const QString &strNzbPath, const QString &strNzbName, const QString &strSavePath);
    void reportQueueNotSavedAtExit();
    QMessageBox *showBoxAside(QMessageBox::Icon icon, const QString &text, Qt::WindowModality modality);
    void showStartBoxLater(QMessageBox::Icon icon, const QString &text);
    void showStartBoxesDue();
    bool waitForStartBoxes();
    void reportUnreadableNzb(const QString &strNzbPath, const QString &strNzbName, const QString &strError);
    void refuseArgument(const QString &strArgument);
    void showRefusedArguments();

    // Servers, pause, destinations, browser.
    void initServersTables();
    void rebuildServerButtonMapper();
    // What the start hint does while no server is configured: the start and the deletion of the
    // last server leave nothing to start and hide it; an addition, even one cancelled (in the
    // server editor or the wizard), and an import show it, as the user is on the way to a server.
    enum class HintWithoutServers { Hidden, Shown };
    void updateStartHint(HintWithoutServers withoutServers);
    void keepServerTableWhole();
    void markServerStopped(NntpServer *pServer);
    bool addConfiguredServer(const NntpServer &source);
    bool saveServersOrReport();
    void reportServersNotSaved(const QString &strDetails);
    void addServerThreadsRows(QList<quint32> listThreadIds, NntpServer *pServer);
    void openFolders(const QStringList &folders);
    void removeThreadRows(const QList<quint32> &listThreadIds);
    // bWraps: the text says what went wrong, and is shown whole over several lines if need be.
    bool setThreadStatus(quint32 uiThreadId, const QString &strStatus, bool bWraps = false);
    void showConnectionCertificateRefused(quint32 uiThreadId, bool bRefused);
    // While every connection is refused its log-in, the rows of the NZBs waiting for articles
    // say so; while an article waits for a server that refuses the log-in of its connections, or
    // for one the user stopped, the rows of its file and NZB say which server and why (and how to
    // go on); once that is over, it goes.
    void showLoginRefusal();
    // Per file whose articles wait for a server that refuses the log-in or is stopped: the first
    // of them, and that server's id.
    using ArticleWaits = QHash<NzbFile *, QPair<NzbSegment *, quint32>>;
    ArticleWaits articlesWaitingForServers() const;
    void showEveryLoginRefused();
    void showArticleWaitsInFileRows(const ArticleWaits &waits);
    void showArticleWaitsInNzbRows(const ArticleWaits &waits);
    void showArticleWaitsInStatusBar(const ArticleWaits &waits);
    QString articleWaitText(const NzbSegment *pSegment, quint32 uiServerId) const;
    QString nzbArticleWaitText(const NzbFile *pNzbFile, const NzbSegment *pSegment, quint32 uiServerId) const;
    static int minutesLeft(qint64 iWaitMs);
    bool showsLoginRefusal() const;
    // A server that refuses the log-in of every connection it has.
    struct ServerRefusal {
        int iRefusal = 0; // ThreadNntp::LoginRefusal
        QString strError;
        QString strNickname;
        bool bCertificate = false; // its certificate was not accepted: it was sent no log-in
    };
    // The server's row says whether it refuses the log-in of its connections, and why.
    void showServerRefusal(qint32 iServerId);
    static QString serverRefusalToolTip(const ServerRefusal &refusal, const QString &strNickname, bool bOnlyServer);
    static QString whereToTrustCertificateText();
    static QString configuredServerNickname(qint32 iServerId);
    QString threadLogLine(quint32 uiThreadId, const QString &strText) const;
    void showPauseButtonPaused(bool bShowPaused);
    void refreshServerCounters();
    static QString remainingTimeText(quint64 bytes, quint64 averageSpeed);
    void createDelayedPauseMenu();
    void resetDelayedPauseFonts();
    void createDestinationMenus();
    bool refuseWhileCleaning(const NzbFiles *pNzbFiles);
    bool refuseWhilePostProcessing(NzbFiles *pNzbFiles);
    bool refuseRemovalWhileDecoding(const QList<QTreeWidgetItem *> &listRows);
    bool refuseRemovalOnceEnded(const QList<QTreeWidgetItem *> &listRows);
    void refuseDownloadAgain(const QString &strNzbName);
    void refuseResumeOnceComplete(const QString &strNzbName);
    bool refuseDestinationInDownloadFolder(const QString &strDestination, const NzbFiles *pAlso = nullptr);
    void showRefusal(const QString &strText);
    void initStatusBar();
    void showDrivesFreeSpace();
    void runPowerTool(const QString &strArgument);
    void reportEndOfQueueFailure(const QString &strReason);
    void runSettingsDialog();
    void openNzbFiles();
    void runShutdownDialog();
    void initWebBrowser();
    void createWebFavouritesMenu();

    // Members, in the order the window builds them.
    Ui::MainWindow *ui;
    QSplitter *splitterLeft = nullptr;   // server table over statistics
    QSplitter *splitterRight = nullptr;  // download list over connection table
    QSplitter *splitterMiddle = nullptr; // the two columns
    QSignalMapper *signalMapperServers = nullptr;
    // The progress on the program's taskbar entry; null without a session bus.
    TaskbarProgress *taskbarList = nullptr;
    bool bFirstShowDone = false;
    QString strLastNzbFolder;
    // Arguments of later starts kept and not handed to handleMessage yet; arguments of the command
    // line and of later starts not taken yet, and whether one is being taken (see
    // takePendingArguments).
    QList<HandedOver> listKeptMessages;
    QList<HandedOver> listPendingArguments;
    bool bTakingArguments = false;
    // The argument whose NZB is being added, until it is in the saved queue or given up, and
    // whether its NZB is in the history already.
    HandedOver argumentBeingAdded;
    bool bArgumentInHistory = false;
    // NZBs the exit put in the saved queue: no engine holds them, the window deletes them. Notes
    // name them until their records are on disk.
    QList<NzbFiles *> listQueuedAtExit;
    QStringList listNotesQueuedAtExit;
    // The boxes of the start (what it could not read), to be shown once the event loop runs, and
    // those shown and not answered yet: the questions and boxes of additions wait for them.
    QList<QPair<QMessageBox::Icon, QString>> listStartBoxesDue;
    QList<QPointer<QMessageBox>> listStartBoxes;
    // Arguments refused as no NZB file, said in one box (kept up to date while it is open).
    QStringList listRefusedArguments;
    QPointer<QMessageBox> boxRefusedArguments;
    bool bRefusedArgumentsDue = false;
    // Since the window last handled its events in a run of NZB files added one after the other;
    // invalid between runs.
    QElapsedTimer elapsedSinceAnswered;
    bool bEndOfRunPending = false;
    // The highest queue id of the saved queue (nextQueueId), for the NZBs seen so far, and how
    // many times the manager had given the ids anew when it was worked out.
    AppendedItems<NzbFiles *> savedQueueSeen;
    quint32 uiHighestSavedQueueId = 0;
    int iQueueRenumberingsSeen = -1;
    QStandardItemModel *modelSpeedChart = nullptr;
    quint64 uiMaxSpeed = 0;
    QMenu *menuOpenDestination = nullptr;
    QMenu *menuDownloadToDestination = nullptr;
    QList<QAction *> listActionsOpenDestination;
    QList<QAction *> listActionsDownloadToDestination;
    QTimer timerBlink;
    QTimer timerRefreshDrivesFreeSpace;
    QList<QLabel *> listLabelsFreeSpace;
    DriveSpaceQueries *driveSpaceQueries = nullptr;
    DriveSpaceBar *driveSpaceBar = nullptr;
    QLabel *labelStatusMessage = nullptr;
    DialogLogs *dialogLogs = nullptr;
    DialogHistoryNzb *dialogHistoryNzb = nullptr;
    DialogWizard *dialogWizard = nullptr;
    QTimer timerShutdown;
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayMenu = nullptr;
    QAction *actionTrayMinimize = nullptr;
    QAction *actionTrayMaximize = nullptr;
    QAction *actionTrayRestore = nullptr;
    QAction *actionTrayQuit = nullptr;
    QString strLastFinishedDestination;
    DownloadListTreeWidget *treeWidgetDownloadList = nullptr;
    QList<QTreeWidgetItem *> listRemovedRows; // out of the list, still named by the model; freed with the window
    bool bSubjectColumnFitPending = false;
    QAction *actionRedownloadFiles = nullptr;
    QAction *actionUnpauseFiles = nullptr;
    QAction *actionPauseFiles = nullptr;
    QAction *actionDeleteFiles = nullptr;
    QAction *actionSeparatorDownloadList = nullptr;
    QAction *actionUnrarToDo = nullptr;
    QAction *actionUnrarNotToDo = nullptr;
    QAction *actionUnrarPassword = nullptr;
    QAction *actionModifyDestination = nullptr;
    QAction *actionModifyNzbTitle = nullptr;
    QAction *actionDeleteNzb = nullptr;
    QAction *actionKeepPar2Files = nullptr;
    QList<quint64> listSpeedHistory; // total speeds in bytes per second, newest first
    BrowserTabWidget *browserTabWidget = nullptr;
    NetworkAccessManager *networkManagerBrowser = nullptr;
    WebBrowserTab *webBrowserTab = nullptr; // the controls, favourites and caught downloads
    QMenu menuWebFavourites;
    NetworkAccessManager *networkManagerVersion = nullptr;
    QHash<quint32, int> hashThreadRows;
    QSet<quint32> setThreadsRefusingLogin; // connections (with a row) whose server refuses their log-in
    bool bNoServerAcceptsLogin = false;
    // The servers that refuse the log-in of every connection they have, by id.
    QHash<qint32, ServerRefusal> hashServerRefusals;
    // The messages showLoginRefusal put in rows and in the status bar, as long as they are shown:
    // they go when what they say is over, unless another message took their place meanwhile.
    QHash<NzbFile *, QString> hashFileRefusalTexts;
    QHash<NzbFiles *, QString> hashNzbRefusalTexts;
    QString strRefusalStatus;
    QHash<qint32, QList<quint32> *> hashServerThreads;
    qint32 iThreadRowCount = 0;
    bool bPaused = false;
    // The box that says why the downloads were paused after a write error, while it is open.
    QPointer<QMessageBox> boxDownloadsPaused;
    QMenu menuDelayedPause;
    QAction *actionPauseNow = nullptr;
    QTimer timerDelayedPause;
    QElapsedTimer elapsedPausedStart; // monotonic: a clock change cannot shorten a pause
    quint64 uiPauseDelay = 0;
    QString strPausedCountdown;
    bool bClosing = false;
    bool bExitRunning = false; // the exit sequence is between its first and its last step
    QList<ThreadClean *> listThreadClean;
    // The NZBs whose clean-up waits for its record, each with whether a try to write it is under way.
    QHash<NzbFiles *, bool> hashCleanUpsWaitingForRecord;
    // The hidden folder where the NZB's files stand while its stages read them (a download folder
    // whose file system takes no second name for a file), until they are back.
    QHash<NzbFiles *, QString> hashInputsStandAside;
    // Ends reported whose record is not yet on disk: they are logged and shown once it is.
    int iEndsBeingTold = 0;
    QTimer timerSpeed;
    // The pause after NZBs were moved, before their records are written: one pause after the
    // last of several moves in a row.
    QTimer timerReorderPause;
    SearchTab *searchTab = nullptr;
    QTimer timerPreventSuspend;
    bool bSuspendPrevented = false;
    SleepInhibitor *sleepInhibitor = nullptr;
    bool bSkipExitQuestion = false;
    bool bServersNotSavedShown = false;
    // Why the queue records could not be written: the causes (folder and reason) already shown,
    // and the last one met.
    QSet<QString> setQueueNotSavedCausesShown;
    QString strQueueNotSavedFolder;
    QString strQueueNotSavedReason;
};

#endif // MAINWINDOW_H
