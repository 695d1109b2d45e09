/*
 * Browses the stored NZB history. Entries on disk are listed by date added and name, filtered by a
 * date range and a case-insensitive name filter, and clicking one loads its NZB into a second
 * table of ticked files. The dialog owns the loaded NZB in currentNzb: it is replaced on each new
 * load and freed on refresh and in the destructor. Ticks are copied onto that NZB's files, and the
 * count and size shown decide whether export and download are enabled. Export writes the NZB to a
 * chosen file; download writes it into a fresh hand-over folder and emits its path.
 */
#include "dialogs/DialogHistoryNzb.h"

#include "config/NzbHandOverFolder.h"

#include "ui_DialogHistoryNzb.h"

#include "widgets/SizeSpeedText.h"
#include "config/AppConfiguration.h"
#include "config/UtilsFilesFolders.h"
#include "widgets/ConfigurationSave.h"
#include "dialogs/PopupCalendar.h"
#include "dialogs/UtilsNzbCompressUncompress.h"
#include "model/NzbFile.h"
#include "model/NzbFiles.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WindowTextFit.h"

#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QSignalBlocker>

namespace {

// UserRole of the date cell already holds the entry's path, so the sort time uses the next role.
const int DateAddedRole = Qt::UserRole + 1;
const int DownloadNameCutLength = 50;

// The "Date added" cell sorts by the time itself: its text begins with the day of the month.
class DateAddedItem : public QTableWidgetItem
{
public:
    DateAddedItem(const QDateTime &added, const QString &text)
        : QTableWidgetItem(text)
    {
        setData(DateAddedRole, added);
    }

    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant mine = data(DateAddedRole);
        const QVariant theirs = other.data(DateAddedRole);
        if (mine.isValid() && theirs.isValid())
            return mine.toDateTime() < theirs.toDateTime();
        // When either cell lacks a time, the plain text comparison is used.
        return QTableWidgetItem::operator<(other);
    }
};

} // namespace

DialogHistoryNzb::DialogHistoryNzb(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogHistoryNzb)
{
    ui->setupUi(this);
    WindowTextFit::install(this);

    // Only the English language setting shows the month first; every other language gets the day
    // first.
    const QString dateFormat = AppConfiguration::getInstance()->languageName == QLatin1String("en")
                                   ? QStringLiteral("MM/dd/yyyy")
                                   : QStringLiteral("dd/MM/yyyy");
    ui->dateEditFrom->setDisplayFormat(dateFormat);
    ui->dateEditTo->setDisplayFormat(dateFormat);
    const QDateTime now = QDateTime::currentDateTime();
    ui->dateEditTo->setDateTime(now);
    ui->dateEditFrom->setDateTime(now.addMonths(-1));
    // Each date bounds the other, so From can never pass To; the change slots keep these bounds in
    // step.
    ui->dateEditFrom->setMaximumDate(ui->dateEditTo->date());
    ui->dateEditTo->setMinimumDate(ui->dateEditFrom->date());

    // The list is filled once before the signals below are connected, so the date setup above
    // triggers no refresh of its own.
    slotRefreshNzbHisto();

    connect(ui->lineEditNameFilter, &QLineEdit::textChanged, this, &DialogHistoryNzb::slotFilterTextChanged);
    connect(ui->dateEditFrom, &QDateEdit::dateChanged, this, &DialogHistoryNzb::dateFromChanged);
    connect(ui->dateEditTo, &QDateEdit::dateChanged, this, &DialogHistoryNzb::dateToChanged);
    connect(ui->tableWidgetListNzb, &QTableWidget::itemClicked, this, &DialogHistoryNzb::historyNzbClicked);
    connect(ui->tableWidgetListNzbFiles, &QTableWidget::itemClicked, this, &DialogHistoryNzb::nzbFileClicked);
    connect(ui->checkBoxSelectAllFiles, &QCheckBox::clicked, this, &DialogHistoryNzb::checkBoxSelectAllFilesClicked);
    // A tick changed with the keyboard counts as much as one changed with the mouse.
    connect(ui->tableWidgetListNzbFiles, &QTableWidget::itemChanged, this, &DialogHistoryNzb::fileItemChanged);
}

DialogHistoryNzb::~DialogHistoryNzb()
{
    // The dialog owns the loaded NZB and deletes it along with itself.
    delete currentNzb;
    delete ui;
}

QString DialogHistoryNzb::formatSize(double kib)
{
    // Takes KiB, not bytes: the unit list starts at KiB, and callers divide by 1024 first.
    return SizeSpeedText::format(kib, {tr("KiB"), tr("MiB"), tr("GiB"), tr("TiB")});
}

void DialogHistoryNzb::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    AppConfiguration *configuration = AppConfiguration::getInstance();
    // The question is asked every time the dialog is shown while automatic saving is off.
    // Answering No leaves it off and saves nothing.
    if (configuration->autoSaveHistoNzb)
        return;
    const int answer = FrontMessageBox::ask(
        QMessageBox::Information, this, tr("Tessaquill+"),
        tr("Automatic save of your NZB history is not activated. Do you wish to activate it right now ?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    configuration->autoSaveHistoNzb = true;
    ConfigurationSave::saveOrReport(this, tr("Error"));
}

void DialogHistoryNzb::slotPopupFromCalendar()
{
    popupCalendar(ui->dateEditFrom);
}

void DialogHistoryNzb::slotPopupToCalendar()
{
    popupCalendar(ui->dateEditTo);
}

void DialogHistoryNzb::popupCalendar(QDateEdit *edit)
{
    // The calendar opens under the field's lower-left corner.
    const QPoint place = edit->mapToGlobal(QPoint(0, edit->height()));
    QDate date = PopupCalendar::getDate(this, edit->date(), place);
    // A date past the other bound is clamped to it: picking the 15th for From while To is the 10th
    // sets From to the 10th.
    if (edit == ui->dateEditFrom && date > ui->dateEditTo->date())
        date = ui->dateEditTo->date();
    else if (edit == ui->dateEditTo && date < ui->dateEditFrom->date())
        date = ui->dateEditFrom->date();
    edit->setDate(date);
    edit->setFocus();
}

void DialogHistoryNzb::slotRefreshNzbHisto()
{
    listHistoryFiles = UtilsNzbCompressUncompress::listHistoryFiles();
    refreshList(ui->dateEditFrom->date(), ui->dateEditTo->date(), ui->lineEditNameFilter->text());
}

void DialogHistoryNzb::slotFilterTextChanged(const QString &text)
{
    refreshList(ui->dateEditFrom->date(), ui->dateEditTo->date(), text);
}

void DialogHistoryNzb::dateFromChanged(const QDate &date)
{
    ui->dateEditTo->setMinimumDate(date);
    refreshList(ui->dateEditFrom->date(), ui->dateEditTo->date(), ui->lineEditNameFilter->text());
}

void DialogHistoryNzb::dateToChanged(const QDate &date)
{
    ui->dateEditFrom->setMaximumDate(date);
    refreshList(ui->dateEditFrom->date(), ui->dateEditTo->date(), ui->lineEditNameFilter->text());
}

void DialogHistoryNzb::refreshList(const QDate &from, const QDate &to, const QString &filter)
{
    // With an empty filter, focus moves to the From date. With text in the filter, focus is left
    // where it is, so typing continues.
    if (filter.isEmpty())
        ui->dateEditFrom->setFocus();
    // Cleared so that a click on any entry, even the one shown before, loads it again after the
    // list is rebuilt.
    currentPath.clear();

    QList<QFileInfo> kept;
    for (const QFileInfo &entry : qAsConst(listHistoryFiles)) {
        const QDate added = UtilsNzbCompressUncompress::dateAdded(entry).date();
        // Both ends of the range are inclusive and compared by date only, so the time of day is
        // ignored.
        if (added < from || added > to)
            continue;
        if (!filter.isEmpty() && !UtilsNzbCompressUncompress::entryName(entry).contains(filter, Qt::CaseInsensitive))
            continue;
        kept << entry;
    }

    ui->tableWidgetListNzb->setRowCount(0);
    ui->tableWidgetListNzb->clearContents();
    showOutcome(QString());
    clearFilesTable();
    ui->pushButtonDeleteSelNzb->setEnabled(false);
    // The NZB the files table showed is freed along with it. showSelection(0, 0) then disables
    // export and download until an entry is loaded.
    dropCurrentNzb();
    fillHistoryList(kept);
    showSelection(0, 0);
}

void DialogHistoryNzb::fillHistoryList(const QList<QFileInfo> &entries)
{
    QTableWidget *table = ui->tableWidgetListNzb;
    // Sorting is off while cells are set by row index, so a row cannot move between its date and
    // name cells.
    table->setSortingEnabled(false);
    table->setRowCount(entries.size());
    const QString timeFormat = tr("dd/MM/yyyy hh:mm:ss");
    for (int row = 0; row < entries.size(); ++row) {
        const QFileInfo &entry = entries.at(row);
        const QDateTime added = UtilsNzbCompressUncompress::dateAdded(entry);
        auto *dateCell = new DateAddedItem(added, added.toString(timeFormat));
        dateCell->setData(Qt::UserRole, entry.absoluteFilePath());
        table->setItem(row, 0, dateCell);
        auto *nameCell = new QTableWidgetItem(UtilsNzbCompressUncompress::entryName(entry));
        // What became of the download, when that is worth telling.
        const QString outcome = UtilsNzbCompressUncompress::outcomeOf(entry.absoluteFilePath());
        if (!outcome.isEmpty()) {
            nameCell->setIcon(QIcon(QStringLiteral(":/images/download_warning.png")));
            nameCell->setToolTip(outcome);
        }
        table->setItem(row, 1, nameCell);
    }
    table->resizeColumnToContents(0);
    table->setSortingEnabled(true);
}

void DialogHistoryNzb::clearFilesTable()
{
    // Signals are blocked so that emptying the table cannot reach fileItemChanged and copy ticks
    // onto the NZB.
    const QSignalBlocker blocker(ui->tableWidgetListNzbFiles);
    ui->tableWidgetListNzbFiles->setRowCount(0);
    ui->tableWidgetListNzbFiles->clearContents();
    ui->checkBoxSelectAllFiles->setEnabled(false);
}

void DialogHistoryNzb::dropCurrentNzb()
{
    delete currentNzb;
    currentNzb = nullptr;
}

QString DialogHistoryNzb::selectedEntryPath() const
{
    const QList<QTableWidgetItem *> selected = ui->tableWidgetListNzb->selectedItems();
    if (selected.isEmpty())
        return QString();
    // Column 0 of the selected row is read, whichever cell was clicked, because only it holds the
    // path.
    const QTableWidgetItem *cell = ui->tableWidgetListNzb->item(selected.first()->row(), 0);
    return cell ? cell->data(Qt::UserRole).toString() : QString();
}

void DialogHistoryNzb::historyNzbClicked(QTableWidgetItem *)
{
    if (ui->tableWidgetListNzb->selectedItems().isEmpty())
        return;
    const QString path = selectedEntryPath();
    // Clicking the entry already shown keeps its loaded NZB and its ticks.
    if (path == currentPath)
        return;

    setCursor(Qt::WaitCursor);
    currentPath = path;
    showOutcome(UtilsNzbCompressUncompress::outcomeOf(path));
    clearFilesTable();
    NzbFiles *loaded = nullptr;
    QString error;
    // On success the loaded NZB passes to showLoadedNzb, which makes the dialog its owner.
    if (UtilsNzbCompressUncompress::loadHistoryFile(path, loaded, error)) {
        showLoadedNzb(loaded);
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Nothing of an earlier entry may stay selectable once this one is shown as broken; the
    // broken entry itself can still be deleted.
    dropCurrentNzb();
    showSelection(0, 0);
    ui->pushButtonDeleteSelNzb->setEnabled(true);
    setCursor(Qt::ArrowCursor);
    FrontMessageBox::critical(this, tr("Error"), tr("Error : %1").arg(error));
}

void DialogHistoryNzb::showLoadedNzb(NzbFiles *nzb)
{
    dropCurrentNzb();
    currentNzb = nzb;
    // The files are sorted before listing, so row N matches file N of getFiles(); takeOverTicks
    // pairs rows and files by that index.
    currentNzb->sortFiles(AppConfiguration::getInstance()->autoSmartDownload);
    const QList<NzbFile *> files = currentNzb->getFiles();

    quint64 totalBytes = 0;
    QTableWidget *table = ui->tableWidgetListNzbFiles;
    {
        // Signals are blocked while filling, since setting each check state would otherwise call
        // fileItemChanged once per row.
        const QSignalBlocker blocker(table);
        table->setRowCount(files.size());
        for (int row = 0; row < files.size(); ++row) {
            const NzbFile *file = files.at(row);
            auto *nameCell = new QTableWidgetItem(fileDisplayName(file->getSubject()));
            nameCell->setCheckState(Qt::Checked);
            table->setItem(row, 0, nameCell);
            // Sizes are shown in whole KiB by integer division: 1023 bytes shows 0, and 2048 bytes
            // shows 2.
            auto *sizeCell = new QTableWidgetItem(QString::number(file->uiSize / 1024));
            sizeCell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, 1, sizeCell);
            // The total is summed with NzbFile::saturatingAdd, as takeOverTicks does, so both show
            // the same figure.
            totalBytes = NzbFile::saturatingAdd(totalBytes, file->uiSize);
        }
    }
    table->resizeColumnToContents(0);
    ui->checkBoxSelectAllFiles->setChecked(true);
    ui->checkBoxSelectAllFiles->setEnabled(true);
    ui->pushButtonDeleteSelNzb->setEnabled(true);
    showSelection(files.size(), totalBytes);
}

// Gives the same result as DialogDownloadNzb::displayName: the text between the first and last
// double quote, or the whole subject.
QString DialogHistoryNzb::fileDisplayName(const QString &subject)
{
    const int firstQuote = subject.indexOf(QLatin1Char('"'));
    const int lastQuote = subject.lastIndexOf(QLatin1Char('"'));
    if (firstQuote >= 0 && firstQuote < lastQuote)
        return subject.mid(firstQuote + 1, lastQuote - firstQuote - 1);
    return subject;
}

void DialogHistoryNzb::nzbFileClicked(QTableWidgetItem *)
{
    takeOverTicks();
}

void DialogHistoryNzb::fileItemChanged(QTableWidgetItem *item)
{
    // Only the name column holds ticks; changes to other cells are ignored.
    if (item && item->column() == 0)
        takeOverTicks();
}

void DialogHistoryNzb::takeOverTicks()
{
    if (!currentNzb)
        return;
    const QList<NzbFile *> files = currentNzb->getFiles();
    // qMin guards against the table and the NZB having different lengths.
    const int rows = qMin(ui->tableWidgetListNzbFiles->rowCount(), files.size());
    qint64 ticked = 0;
    quint64 totalBytes = 0;
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem *cell = ui->tableWidgetListNzbFiles->item(row, 0);
        NzbFile *file = files.at(row);
        // The tick is kept on the NZB file itself as bExcluded, and a missing cell counts as
        // unticked.
        file->bExcluded = !(cell && cell->checkState() == Qt::Checked);
        if (file->bExcluded)
            continue;
        ++ticked;
        totalBytes = NzbFile::saturatingAdd(totalBytes, file->uiSize);
    }
    showSelection(ticked, totalBytes);
}

void DialogHistoryNzb::showSelection(qint64 fileCount, quint64 totalBytes)
{
    ui->labelInfosNbFilesSelected->setText(tr("Selected files : ") + QString::number(fileCount));
    // Bytes become whole KiB before formatting: 3,145,728 bytes passes 3072.
    ui->labelInfosTotalSize->setText(tr("Size : ") + formatSize(double(totalBytes / 1024)));
    // Nothing ticked, or nothing loaded, disables both export and download.
    ui->pushButtonExportNzb->setEnabled(fileCount != 0);
    ui->pushButtonDownload->setEnabled(fileCount != 0);
}

void DialogHistoryNzb::checkBoxSelectAllFilesClicked()
{
    if (!currentNzb)
        return;
    const Qt::CheckState state = ui->checkBoxSelectAllFiles->isChecked() ? Qt::Checked : Qt::Unchecked;
    {
        // Signals are blocked so that setting each row emits nothing; takeOverTicks then runs once
        // for all rows.
        const QSignalBlocker blocker(ui->tableWidgetListNzbFiles);
        for (int row = 0; row < ui->tableWidgetListNzbFiles->rowCount(); ++row) {
            if (QTableWidgetItem *cell = ui->tableWidgetListNzbFiles->item(row, 0))
                cell->setCheckState(state);
        }
    }
    takeOverTicks();
}

bool DialogHistoryNzb::writeSelection(const QString &path)
{
    QByteArray document;
    currentNzb->writeNzb(document);
    if (UtilsFilesFolders::saveFile(path, document))
        return true;
    // The refusal shows the path with the platform's separators. Callers learn of the failure from
    // the return value.
    FrontMessageBox::critical(this, tr("Error"), tr("Failed to write NZB file %1").arg(QDir::toNativeSeparators(path)));
    return false;
}

void DialogHistoryNzb::slotExportToNzb()
{
    if (!currentNzb)
        return;
    // A name typed without an extension gets ".nzb", and the question about replacing a file
    // is asked for the name actually written.
    QFileDialog chooser(this, tr("Save NZB File"), QDir::homePath(), tr("Nzb files (*.nzb)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(QStringLiteral("nzb"));
    // A cancelled or empty choice writes nothing.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().constFirst();
    if (path.trimmed().isEmpty())
        return;
    writeSelection(path);
}

QString DialogHistoryNzb::nzbFolder()
{
    const QString cache = AppConfiguration::folderSettingOrDefault(AppConfiguration::getInstance()->cacheFolder,
                                                                   AppConfiguration::defaultCacheFolder());
    // The hand-over base is the folder returned by folderSettingOrDefault for the cache setting,
    // with "/NZB" appended.
    return cache + QLatin1String("/NZB");
}

void DialogHistoryNzb::slotDownloadSelection()
{
    if (!currentNzb)
        return;
    if (currentNzb->getFileCount() == 0) {
        FrontMessageBox::critical(this, tr("Error"),
                                  tr("The NZB you wish to download does not contain any file to download"));
        return;
    }
    // The file is named after the first file's subject, cut by fileNamePart with 50 as the length
    // and 4 set aside for the ".nzb" added next.
    const QString name = UtilsNzbCompressUncompress::fileNamePart(currentNzb->getFileAt(0)->getSubject(),
                                                                  DownloadNameCutLength, 4 /* ".nzb" */);
    const QString fileName = name + QLatin1String(".nzb");
    QString why;
    // An empty result means no folder was made. The message then names the intended file path
    // rather than the text in why.
    const QString folder = NzbHandOverFolder::make(nzbFolder(), &why);
    if (folder.isEmpty()) {
        FrontMessageBox::critical(this, tr("Error"),
                                  tr("Failed to write NZB file %1")
                                      .arg(QDir::toNativeSeparators(nzbFolder() + QLatin1Char('/') + fileName)));
        return;
    }
    const QString path = folder + QLatin1Char('/') + fileName;
    // Only a written file is announced through historyNzbToDownload. A failed write removes the
    // fresh folder, so no empty hand-over folder is left behind.
    if (writeSelection(path))
        emit historyNzbToDownload(path);
    else
        NzbHandOverFolder::removeFolder(folder);
}

void DialogHistoryNzb::slotDeleteNzbSelected()
{
    const QString path = selectedEntryPath();
    // With nothing selected there is nothing to delete, and no question is asked.
    if (ui->tableWidgetListNzb->selectedItems().isEmpty())
        return;
    const int answer = FrontMessageBox::ask(QMessageBox::Information, this, tr("Tessaquill+"),
                                            tr("Do you really want to delete the selected NZB?"),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (!path.isEmpty())
        UtilsNzbCompressUncompress::removeEntry(path);
    // The list is read from disk again, so the deleted entry disappears and the loaded NZB is
    // dropped.
    slotRefreshNzbHisto();
}

void DialogHistoryNzb::slotDeleteAllHistory()
{
    const int answer = FrontMessageBox::ask(QMessageBox::Information, this, tr("Tessaquill+"),
                                            tr("Do you really want to delete all your NZB history?"),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The list is read afresh from disk, so entries hidden by the current date range or filter are
    // deleted too.
    listHistoryFiles = UtilsNzbCompressUncompress::listHistoryFiles();
    for (const QFileInfo &entry : qAsConst(listHistoryFiles))
        UtilsNzbCompressUncompress::removeEntry(entry.absoluteFilePath());
    slotRefreshNzbHisto();
}

void DialogHistoryNzb::showOutcome(const QString &outcome)
{
    ui->labelOutcome->setText(outcome);
    // The label is hidden when there is no outcome, so it takes no space.
    ui->labelOutcome->setVisible(!outcome.isEmpty());
}
