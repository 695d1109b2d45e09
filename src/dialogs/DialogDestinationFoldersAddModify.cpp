/*
 * Entry dialog for one destination. The caller may preset a label and path and pass the labels
 * already taken. OK checks the typed values in order: label, path, full path, usable folder, then
 * unique label. The first failure is shown and the dialog stays open; only when all checks pass
 * are the values stored in strLabel and strPath and the dialog accepted.
 */
#include "dialogs/DialogDestinationFoldersAddModify.h"

#include "config/FolderCheck.h"
#include "engine/DownloadNzbManager.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WindowTextFit.h"
#include "ui_DialogDestinationFoldersAddModify.h"

#include <QDir>
#include <QFileDialog>

DialogDestinationFoldersAddModify::DialogDestinationFoldersAddModify(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DialogDestinationFoldersAddModify)
{
    ui->setupUi(this);
    WindowTextFit::install(this);
}

DialogDestinationFoldersAddModify::~DialogDestinationFoldersAddModify()
{
    delete ui;
}

void DialogDestinationFoldersAddModify::setValues(const QString &label, const QString &path)
{
    // setValues also fills strLabel and strPath, so they hold the preset values until OK succeeds.
    strLabel = label;
    strPath = path;
    ui->lineEditLabel->setText(label);
    ui->lineEditPath->setText(path);
}

void DialogDestinationFoldersAddModify::setLabelsInUse(const QStringList &labels)
{
    labelsInUse = labels;
}

void DialogDestinationFoldersAddModify::refuse(const QString &message)
{
    FrontMessageBox::critical(this, tr("Error"), message);
}

void DialogDestinationFoldersAddModify::slotButtonOk()
{
    const QString label = ui->lineEditLabel->text().trimmed();
    const QString path = FolderCheck::expandHome(ui->lineEditPath->text().trimmed());
    // The trimmed, home-expanded text is written back, so the fields show exactly what is checked
    // and stored.
    ui->lineEditLabel->setText(label);
    ui->lineEditPath->setText(path);

    if (label.isEmpty()) {
        refuse(tr("Please enter a Label."));
        return;
    }
    if (path.isEmpty()) {
        refuse(tr("Please enter a Path associated with the label."));
        return;
    }
    // The download menus take the path as it stands: a relative one would land under whatever
    // folder the program was started from.
    if (QDir::isRelativePath(path)) {
        refuse(tr("Please enter the full path of the folder associated with the label."));
        return;
    }
    const QString why = DownloadNzbManager::getInstance()->whyFolderNotUsable(path);
    if (!why.isEmpty()) {
        refuse(tr("The folder cannot be used: %1.").arg(why));
        return;
    }
    // The comparison is exact and case-sensitive: "Movies" is refused when "Movies" is in use, but
    // "movies" is not.
    if (labelsInUse.contains(label)) {
        refuse(tr("Another Destination already has the label \"%1\". Please enter another Label.").arg(label));
        ui->lineEditLabel->setFocus(Qt::OtherFocusReason);
        ui->lineEditLabel->selectAll();
        return;
    }
    strLabel = label;
    strPath = path;
    accept();
}

void DialogDestinationFoldersAddModify::slotButtonSearchPath()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose directory"), ui->lineEditPath->text(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled chooser returns an empty string, which leaves the field as it was.
    if (!folder.trimmed().isEmpty())
        ui->lineEditPath->setText(folder);
}
