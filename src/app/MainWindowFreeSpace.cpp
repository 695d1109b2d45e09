// The status bar: what the window waits for, and the free disk space of every volume.
#include "app/MainWindow.h"

#include "app/DriveSpaceBar.h"
#include "app/DriveSpaceLabel.h"
#include "app/DriveSpaceQueries.h"
#include "config/AppConfiguration.h"

#include "ui_MainWindow.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr double kKiBPerGiB = 1048576.0;

QString colourForFreeSpace(double freeKiB)
{
    const double freeGiB = freeKiB / kKiBPerGiB;
    if (freeGiB >= 10)
        return QStringLiteral("green");
    if (freeGiB >= 2)
        return QStringLiteral("orange");
    return QStringLiteral("red");
}

// The folders of the drive list, as the labels name them.
QStringList driveFolders()
{
    QStringList folders;
    const QList<QFileInfo> drives = AppConfiguration::getInstance()->drives;
    for (const QFileInfo &drive : drives)
        folders.append(drive.dir().absolutePath());
    return folders;
}

} // namespace

// The status bar's message (what the window waits for) on lines of its own, as many as it needs,
// over the drives' labels: the status bar's own way would hide the labels and cut the message
// at the window's width. The panel is the status bar's permanent part, which its messages leave
// in place, and takes its whole width; the status bar draws its message in what is left, nothing.
void MainWindow::initStatusBar()
{
    auto *panel = new QWidget;
    auto *lines = new QVBoxLayout(panel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    labelStatusMessage = new QLabel;
    labelStatusMessage->setTextFormat(Qt::PlainText);
    labelStatusMessage->setWordWrap(true);
    labelStatusMessage->hide();
    driveSpaceBar = new DriveSpaceBar;
    lines->addWidget(labelStatusMessage);
    lines->addWidget(driveSpaceBar);
    ui->statusBar->addPermanentWidget(panel, 1);
    connect(ui->statusBar, &QStatusBar::messageChanged, this, [this](const QString &message) {
        labelStatusMessage->setText(message);
        labelStatusMessage->setVisible(!message.isEmpty());
    });
}

// Each tick asks every drive again, except one whose last query has not returned: that drive
// shows no label until it answers. The labels follow the answers as they arrive.
void MainWindow::slotRefreshDrivesFreeSpaceTick()
{
    if (!driveSpaceQueries) {
        driveSpaceQueries = new DriveSpaceQueries(this);
        connect(driveSpaceQueries, &DriveSpaceQueries::answered, this, [this] { showDrivesFreeSpace(); });
    }
    const QStringList folders = driveFolders();
    for (const QString &folder : folders) {
        if (driveSpaceQueries->isPending(folder))
            driveSpaceQueries->forget(folder);
    }
    driveSpaceQueries->refresh(folders);
    showDrivesFreeSpace();
}

// One label per readable drive with free space, in drive-list order, coloured by what is left.
// A folder name is text, never markup. The labels share the width the window has: they never
// widen it, and shorten their folders where they must, each keeping what tells it from the
// others (DriveSpaceBar).
void MainWindow::showDrivesFreeSpace()
{
    listLabelsFreeSpace.clear();
    QList<DriveSpaceLabel *> labels;
    QStringList shownFolders;
    const QStringList folders = driveFolders();
    for (const QString &folder : folders) {
        const DriveSpaceQueries::Answer answer = driveSpaceQueries->lastAnswer(folder);
        if (!answer.bReadable || answer.dFreeKiB <= 0)
            continue;
        const QString freeSpace = formatSize(answer.dFreeKiB);
        const QString colour = colourForFreeSpace(answer.dFreeKiB);
        auto *label = new DriveSpaceLabel(folder, freeSpace, QColor(colour));
        const QString text = folder + QLatin1Char(' ') + freeSpace;
        label->setText(tr("<b><font color='%1'>%2</font></b>").arg(colour, text.toHtmlEscaped()));
        label->setTextFormat(Qt::RichText);
        labels.append(label);
        shownFolders.append(folder);
        listLabelsFreeSpace.append(label);
    }
    const QStringList parts = DriveSpaceBar::tellingParts(shownFolders);
    for (int i = 0; i < labels.size(); ++i)
        labels.at(i)->setTellingPart(parts.at(i));
    // The labels of the last refresh go with this.
    driveSpaceBar->setLabels(labels);
}
