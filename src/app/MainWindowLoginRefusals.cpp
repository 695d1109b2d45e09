// Log-ins the servers refuse, as the window tells them beyond the connections table: the NZB and
// file rows whose articles wait for such a server (or for one the user stopped), the status bar,
// and the log. (The server's own row is the server table's: MainWindowServers.cpp.)
#include "app/MainWindow.h"

#include "QsLog/QsLog.h"
#include "app/DownloadListRows.h"
#include "engine/DownloadNzbManager.h"
#include "engine/NntpConnection.h"
#include "engine/ThreadNntp.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "model/NzbSegment.h"

#include "ui_MainWindow.h"

#include <QStatusBar>
#include <QTreeWidgetItem>

namespace {

using Rows = DownloadListRows;

QString everyLoginRefusedText()
{
    return MainWindow::tr("Waiting: no server let the program in. The connections' rows say why (a login "
                          "refused, or a certificate not accepted).");
}

// Puts `text` in the row as the message, unless it is there already; an empty text takes away
// the message `shown` put there before, unless another took its place.
void showRowMessage(QTreeWidgetItem *row, const QString &text, const QString &shown)
{
    const QString current = row->text(Rows::ColumnMessages);
    if (!text.isEmpty() && current != text)
        Rows::setMessage(row, text);
    else if (text.isEmpty() && !shown.isEmpty() && current == shown)
        Rows::setMessage(row, QString());
}

} // namespace

void MainWindow::slotThreadLoginRefused(quint32 uiThreadId, bool bRefused, bool bCertificate)
{
    if (bRefused && hashThreadRows.contains(uiThreadId))
        setThreadsRefusingLogin.insert(uiThreadId);
    else
        setThreadsRefusingLogin.remove(uiThreadId);
    showConnectionCertificateRefused(uiThreadId, bRefused && bCertificate);
    showLoginRefusal();
}

void MainWindow::slotServerLoginRefusal(quint32 uiServerId, int iRefusal, QString strError, bool bCertificate)
{
    const auto serverId = static_cast<qint32>(uiServerId);
    const ServerRefusal before = hashServerRefusals.value(serverId);
    const bool wasRefused = before.iRefusal != ThreadNntp::NotRefused;
    if (iRefusal == ThreadNntp::NotRefused) {
        hashServerRefusals.remove(serverId);
        if (wasRefused)
            QLOG_INFO() << (before.bCertificate ? tr("The certificate of server %1 is accepted now")
                                                : tr("Server %1 no longer refuses the log-in"))
                               .arg(before.strNickname);
    } else {
        ServerRefusal &refusal = hashServerRefusals[serverId];
        refusal.iRefusal = iRefusal;
        refusal.strError = strError;
        refusal.strNickname = configuredServerNickname(serverId);
        refusal.bCertificate = bCertificate;
        if (bCertificate && !(wasRefused && before.bCertificate))
            QLOG_WARN() << tr("Server %1 is not used: %2. %3")
                               .arg(refusal.strNickname, NntpConnection::withoutErrorWord(strError),
                                    whereToTrustCertificateText());
        if (iRefusal == ThreadNntp::RefusedForGood && before.iRefusal != iRefusal)
            QLOG_WARN() << (bCertificate ? tr("The certificate of server %1 was not accepted at any attempt of its "
                                              "connections through their waits (%2): an article the other servers have "
                                              "not got is given up at its next attempt")
                                         : tr("Server %1 has refused the log-in of each of its connections through their "
                                              "waits (%2): an article the other servers have not got is given up at its "
                                              "next refusal"))
                               .arg(refusal.strNickname, strError);
    }
    showServerRefusal(serverId);
    showLoginRefusal();
}

// Where a certificate the program does not accept can be seen and trusted: the server editor's
// connection test asks about it. The button is named as the server's row names it.
QString MainWindow::whereToTrustCertificateText()
{
    return tr("To see the certificate and trust it: click \"%1\" in the server's row, open the server with \"Modify "
              "selected server\" and click \"Test the connection\".")
        .arg(stopButtonText());
}

// The connections' rows say which server refuses and why. Besides: while every connection is
// refused, the row of each NZB that has articles to fetch says that it waits for that (and the
// status bar, since the rows' messages may lie out of sight on a small screen); while an article
// that the other servers have not got waits for a server that refuses the log-in of its
// connections, or for one the user stopped, the rows of its file and its NZB name that server
// and its refusal, or that starting it goes on (and the status bar). Each message goes when what
// it says is over, unless another took its place meanwhile.
void MainWindow::showLoginRefusal()
{
    showEveryLoginRefused();
    const ArticleWaits waits = articlesWaitingForServers();
    showArticleWaitsInFileRows(waits);
    showArticleWaitsInNzbRows(waits);
    showArticleWaitsInStatusBar(waits);
}

// Whether a refusal is shown anywhere, or may soon be: the statistics tick looks again then.
bool MainWindow::showsLoginRefusal() const
{
    return bNoServerAcceptsLogin || !hashServerRefusals.isEmpty() || !hashFileRefusalTexts.isEmpty()
           || !hashNzbRefusalTexts.isEmpty() || !strRefusalStatus.isEmpty()
           || DownloadNzbManager::getInstance()->hasArticlesWaitingForStoppedServers();
}

void MainWindow::showEveryLoginRefused()
{
    const bool bRefused = !setThreadsRefusingLogin.isEmpty() && setThreadsRefusingLogin.size() == hashThreadRows.size();
    if (bRefused == bNoServerAcceptsLogin)
        return;
    bNoServerAcceptsLogin = bRefused;
    if (bRefused)
        QLOG_ERROR() << everyLoginRefusedText();
    else
        QLOG_INFO() << tr("A server accepted the login");
}

MainWindow::ArticleWaits MainWindow::articlesWaitingForServers() const
{
    ArticleWaits waits;
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    QList<QPair<NzbSegment *, quint32>> waiting = manager->segmentsWaitingForStoppedServers();
    if (!hashServerRefusals.isEmpty())
        waiting += manager->segmentsWaitingForRefusingServers();
    for (const QPair<NzbSegment *, quint32> &wait : qAsConst(waiting)) {
        NzbFile *file = wait.first->getNzbFile();
        if (!Rows::isShownFile(file)
            || (!hashServerRefusals.contains(static_cast<qint32>(wait.second))
                && !manager->stoppedServerWaitLeftMs(wait.second)))
            continue;
        const auto first = waits.constFind(file);
        if (first == waits.constEnd() || wait.first->getNumberValue() < first->first->getNumberValue())
            waits.insert(file, wait);
    }
    return waits;
}

QString MainWindow::articleWaitText(const NzbSegment *pSegment, quint32 uiServerId) const
{
    if (const std::optional<qint64> left = DownloadNzbManager::getInstance()->stoppedServerWaitLeftMs(uiServerId))
        return tr("Segment %1 waits for server %2, which is stopped: start it to have the segment fetched (else it "
                  "counts as missing once the other servers could download for %n more minute(s))",
                  nullptr, minutesLeft(*left))
            .arg(pSegment->getNumber(), configuredServerNickname(static_cast<qint32>(uiServerId)));
    const ServerRefusal refusal = hashServerRefusals.value(static_cast<qint32>(uiServerId));
    const QString text = refusal.bCertificate ? tr("Segment %1 waits for server %2, whose certificate is not accepted: %3")
                                              : tr("Segment %1 waits for server %2, which refuses the log-in: %3");
    return text.arg(pSegment->getNumber(), refusal.strNickname, refusal.strError);
}

void MainWindow::showArticleWaitsInFileRows(const ArticleWaits &waits)
{
    for (auto wait = waits.cbegin(); wait != waits.cend(); ++wait) {
        const QString text = articleWaitText(wait->first, wait->second);
        showRowMessage(wait.key()->pTreeItem, text, QString());
        hashFileRefusalTexts.insert(wait.key(), text);
    }
    for (auto shown = hashFileRefusalTexts.begin(); shown != hashFileRefusalTexts.end();) {
        if (waits.contains(shown.key())) {
            ++shown;
            continue;
        }
        if (Rows::isShownFile(shown.key()))
            showRowMessage(shown.key()->pTreeItem, QString(), shown.value());
        shown = hashFileRefusalTexts.erase(shown);
    }
}

// Every NZB while no server accepts the login; else those with articles waiting, and those whose
// row says so still.
void MainWindow::showArticleWaitsInNzbRows(const ArticleWaits &waits)
{
    QHash<NzbFiles *, NzbFile *> waitingNzbs;
    for (auto wait = waits.cbegin(); wait != waits.cend(); ++wait)
        waitingNzbs.insert(wait.key()->getNzbFiles(), nullptr);
    QList<NzbFiles *> nzbs = bNoServerAcceptsLogin ? DownloadNzbManager::getInstance()->listNzbFiles : waitingNzbs.keys();
    for (auto shown = hashNzbRefusalTexts.cbegin(); shown != hashNzbRefusalTexts.cend(); ++shown) {
        if (!bNoServerAcceptsLogin && !waitingNzbs.contains(shown.key()))
            nzbs.append(shown.key());
    }
    for (NzbFiles *nzb : qAsConst(nzbs)) {
        QTreeWidgetItem *row = nzb->pTreeItem;
        const QString shown = hashNzbRefusalTexts.value(nzb);
        if (!row || nzb->bDeleted || nzb->bCleaned) {
            hashNzbRefusalTexts.remove(nzb);
            continue;
        }
        QString text;
        const NzbFiles::ByteProgress progress = nzb->getByteProgress();
        if (bNoServerAcceptsLogin && progress.downloaded < progress.sizeToDownload) {
            text = everyLoginRefusedText();
        } else if (waitingNzbs.contains(nzb)) {
            // The first of its files whose articles wait, in the NZB's order.
            for (NzbFile *file : nzb->getFiles()) {
                const auto wait = waits.constFind(file);
                if (wait == waits.constEnd())
                    continue;
                text = nzbArticleWaitText(file, wait->first, wait->second);
                break;
            }
        }
        if (text == shown && (text.isEmpty() || row->text(Rows::ColumnMessages) == text))
            continue;
        showRowMessage(row, text, shown);
        if (!text.isEmpty()) {
            Rows::setIcon(row, QStringLiteral(":/images/download_warning.png"));
            hashNzbRefusalTexts.insert(nzb, text);
            continue;
        }
        // Its post-processing shows its own icon.
        if (row->text(Rows::ColumnMessages).isEmpty() && !DownloadNzbManager::getInstance()->hasCompleted(nzb))
            Rows::setIcon(row, Rows::nzbImage(nzb));
        hashNzbRefusalTexts.remove(nzb);
    }
}

// The NZB row's message: the file, its first article that waits, and for which server and why.
QString MainWindow::nzbArticleWaitText(const NzbFile *pNzbFile, const NzbSegment *pSegment, quint32 uiServerId) const
{
    const QString subject = pNzbFile->pTreeItem->text(Rows::ColumnSubject);
    if (const std::optional<qint64> left = DownloadNzbManager::getInstance()->stoppedServerWaitLeftMs(uiServerId))
        return tr("%1: segment %2 waits for server %3, which is stopped: start it to have the segment fetched (else "
                  "it counts as missing once the other servers could download for %n more minute(s))",
                  nullptr, minutesLeft(*left))
            .arg(subject, pSegment->getNumber(), configuredServerNickname(static_cast<qint32>(uiServerId)));
    const ServerRefusal refusal = hashServerRefusals.value(static_cast<qint32>(uiServerId));
    return (refusal.bCertificate ? tr("%1: segment %2 waits for server %3, whose certificate is not accepted: %4")
                                 : tr("%1: segment %2 waits for server %3, which refuses the log-in: %4"))
        .arg(subject, pSegment->getNumber(), refusal.strNickname, refusal.strError);
}

void MainWindow::showArticleWaitsInStatusBar(const ArticleWaits &waits)
{
    QString text;
    if (bNoServerAcceptsLogin) {
        text = everyLoginRefusedText();
    } else if (!waits.isEmpty()) {
        const auto server = static_cast<qint32>(waits.cbegin()->second);
        const auto refusal = hashServerRefusals.constFind(server);
        if (refusal == hashServerRefusals.constEnd())
            text = tr("Waiting for server %1, which is stopped: start it to have the articles that the other servers "
                      "have not got fetched")
                       .arg(configuredServerNickname(server));
        else
            text = (refusal->bCertificate ? tr("Waiting for server %1, whose certificate is not accepted: %2")
                                          : tr("Waiting for server %1, which refuses the log-in: %2"))
                       .arg(refusal->strNickname, refusal->strError);
    }
    if (text == strRefusalStatus)
        return;
    if (!text.isEmpty())
        ui->statusBar->showMessage(text);
    else if (ui->statusBar->currentMessage() == strRefusalStatus)
        ui->statusBar->clearMessage();
    strRefusalStatus = text;
}
