// The settings dialog: construction, folders, checks and storing at acceptance.
#include "dialogs/DialogSettings.h"

#include "ui_DialogSettings.h"

#include "widgets/AppTranslations.h"
#include "widgets/AppVersion.h"
#include "config/AppConfiguration.h"
#include "widgets/ConfigurationSave.h"
#include "dialogs/DialogDestinationFolders.h"
#include "config/FolderCheck.h"
#include "engine/DownloadNzbManager.h"
#include "widgets/FrontMessageBox.h"
#include "widgets/WindowTextFit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Rounded field with a white background, shown while the manual limit can be typed in. The other
// style below is applied whenever the automatic detection is chosen.
const char *const usableSpeedStyle =
    "QLineEdit{border: 1px solid gray; border-radius: 10px; padding: 0 8px; background: white; "
    "selection-background-color: darkgray;}";
// White on a gray dark enough for the value to stay readable (4.5:1 and more).
const char *const unusableSpeedStyle =
    "QLineEdit{border: 1px solid gray; border-radius: 10px; padding: 0 8px; color: white; "
    "background: dimgray; selection-background-color: darkgray;}";

// Logger levels stored for the entries of the log combo box, by index.
const int logLevelOfEntry[] = {6, 2, 3, 4};
// Number of entries in the table above, used both for the reverse lookup and to bound the combo
// index when storing.
const int logEntryCount = int(sizeof(logLevelOfEntry) / sizeof(logLevelOfEntry[0]));

// Maps a stored logger level back to its combo entry. The search starts at 1, so entry 0 is the
// answer both for level 6 and for any level the table does not list. For example, level 3 gives
// entry 2 and level 5 gives entry 0.
int logEntryOfLevel(int level)
{
    for (int index = 1; index < logEntryCount; ++index) {
        if (logLevelOfEntry[index] == level)
            return index;
    }
    return 0;
}

} // namespace

// The order of the calls matters: the fields are filled from the configuration first, then the
// proxy page connects its radio button before checking it, so that checking it runs
// slotProxyEnabled() and fills the proxy table. The log and language boxes are set last.
DialogSettings::DialogSettings(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DialogSettings)
{
    ui->setupUi(this);
    WindowTextFit::install(this);
    loadFromConfiguration();
    initProxyPage();
    connect(ui->PushButtonImportServers, &QPushButton::clicked, this, &DialogSettings::slotButtonImportServers);
    connect(ui->PushButtonExportServers, &QPushButton::clicked, this, &DialogSettings::slotButtonExportServers);
    initLogComboBoxes();
    initLanguageComboBox();
    ui->toolBox->setCurrentIndex(0);
}

DialogSettings::~DialogSettings()
{
    delete ui;
}

void DialogSettings::loadFromConfiguration()
{
    const AppConfiguration *config = AppConfiguration::getInstance();
    ui->lineEditCacheFolder->setText(config->cacheFolder);
    ui->lineEditDownloadFolder->setText(config->downloadFolder);
    ui->lineEditDestinationFolder->setText(config->destinationFolder);
    ui->lineEditFilesExtToRemove->setText(config->autoDeleteFilesExtension);

    ui->checkBoxAutoUnrar->setChecked(config->autoUnrar);
    ui->checkBoxAutoUnsplit->setChecked(config->autoUnsplit);
    ui->checkBoxAutoSaveHistoNzb->setChecked(config->autoSaveHistoNzb);
    ui->checkBoxAutoDownload->setChecked(config->autoDownloadNzb);
    ui->checkBoxSmartDownload->setChecked(config->autoSmartDownload);
    ui->checkBoxAlwaysKeepPar2Files->setChecked(config->autoKeepPar2Files);
    ui->checkBoxAutoCreateSubFolderInDest->setChecked(config->autoCreateSubFolderInDestination);

    // Connected before either radio button is checked, so checking the manual button below runs
    // the slot and sets the style and the enabled state. The automatic branch applies the gray
    // style itself.
    connect(ui->radioButtonManualBandwidth, &QRadioButton::toggled, this, &DialogSettings::slotManualSpeedLimit);
    if (!config->autoDetectBandwidthLimit) {
        ui->radioButtonManualBandwidth->setChecked(true);
    } else {
        ui->radioButtonAutoDetectBandwidth->setChecked(true);
        ui->lineEditMaximumSpeed->setStyleSheet(QLatin1String(unusableSpeedStyle));
    }
    // A stored limit of 0 means none, and it leaves the field empty instead of showing "0".
    if (config->autoSpeedLimit != 0)
        ui->lineEditMaximumSpeed->setText(QString::number(config->autoSpeedLimit));
    ui->lineEditSocketTimeout->setText(QString::number(config->socketTimeout));
}

void DialogSettings::initLogComboBoxes()
{
    const AppConfiguration *config = AppConfiguration::getInstance();
    ui->comboBoxLogMode->setCurrentIndex(logEntryOfLevel(config->logLevel));
    const int deletion = config->logAutoDelete;
    // A stored deletion choice outside the box's three entries (0 to 2) falls back to entry 0.
    ui->comboBoxDeleteLogs->setCurrentIndex(deletion >= 0 && deletion <= 2 ? deletion : 0);
}

// The entries of the language box are the shipped languages, in the same order.
void DialogSettings::initLanguageComboBox()
{
    // The stored name is lowercased before the lookup, so "EN" and "en" find the same entry. A
    // name that is not shipped selects entry 1.
    const QString language = AppConfiguration::getInstance()->languageName.toLower();
    const int index = AppTranslations::shippedLanguages().indexOf(language);
    ui->comboBoxSelectLanguage->setCurrentIndex(index >= 0 ? index : 1);
}

// ---- Slots of the pages

void DialogSettings::slotRestoreDefaultFolders()
{
    ui->lineEditCacheFolder->setText(AppConfiguration::defaultCacheFolder());
    ui->lineEditDownloadFolder->setText(AppConfiguration::defaultDownloadFolder());
    ui->lineEditDestinationFolder->setText(AppConfiguration::defaultDestinationFolder());
}

void DialogSettings::slotButtonSelectCacheFolder()
{
    chooseFolder(ui->lineEditCacheFolder, tr("Choose cache directory"));
}

void DialogSettings::slotButtonSelectDownloadFolder()
{
    chooseFolder(ui->lineEditDownloadFolder, tr("Choose download directory"));
}

void DialogSettings::slotButtonSelectDestinationFolder()
{
    chooseFolder(ui->lineEditDestinationFolder, tr("Choose destination directory"));
}

void DialogSettings::chooseFolder(QLineEdit *field, const QString &caption)
{
    // The picker opens at the folder currently typed in the field.
    const QString folder =
        QFileDialog::getExistingDirectory(this, caption, field->text(), QFileDialog::ShowDirsOnly);
    // Cancelling the picker returns an empty text, so the field keeps what it had.
    if (!folder.trimmed().isEmpty())
        field->setText(folder);
}

void DialogSettings::slotButtonConfigureDestinations()
{
    // Modal: the settings dialog waits here until the destination editor closes. Nothing is read
    // back from the editor.
    DialogDestinationFolders editor(this);
    editor.setWindowFlags(Qt::Sheet);
    editor.exec();
}

void DialogSettings::slotManualSpeedLimit(bool checked)
{
    // The style and the enabled state change together, so a disabled field is always the gray one.
    ui->lineEditMaximumSpeed->setStyleSheet(QLatin1String(checked ? usableSpeedStyle : unusableSpeedStyle));
    ui->lineEditMaximumSpeed->setEnabled(checked);
}

void DialogSettings::slotComboBoxLogsMode(int index)
{
    // An index of -1 (no entry selected) is treated like entry 0, as logging disabled.
    if (index <= 0)
        ui->labelInfoLog->setText(tr("Logs are disabled"));
    else if (index == 1)
        ui->labelInfoLog->setText(tr("Logs are enabled with INFOS, WARNINGS and ERRORS"));
    else if (index == 2)
        ui->labelInfoLog->setText(tr("Logs are enabled with WARNINGS and ERRORS"));
    else
        ui->labelInfoLog->setText(tr("Logs are enabled with ERRORS"));
    // Log deletion can only be set while some level of logging is on.
    ui->labelLogDelete->setEnabled(index >= 1);
    ui->comboBoxDeleteLogs->setEnabled(index >= 1);
}

// ---- Acceptance

QString DialogSettings::cleanRemovalPattern(const QString &pattern)
{
    // Example: " *.nzb; *.par2; " is trimmed to "*.nzb; *.par2;", loses its inner spaces to become
    // "*.nzb;*.par2;", then loses its last ";" to give "*.nzb;*.par2". Only one final ";" is
    // removed.
    QString cleaned = pattern.trimmed();
    cleaned.remove(QLatin1Char(' '));
    if (cleaned.endsWith(QLatin1Char(';')))
        cleaned.chop(1);
    return cleaned;
}

bool DialogSettings::isRemovalPatternValid(const QString &pattern)
{
    // "\w" as a letter, digit or underscore of any script.
    static const QRegularExpression format(QStringLiteral("^(\\*\\.\\w+(;){0,1})*$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::UseUnicodePropertiesOption);
    // An empty filter is accepted and means no extensions to remove.
    return pattern.isEmpty() || format.match(pattern).hasMatch();
}

bool DialogSettings::isSameFolder(const QString &first, const QString &second)
{
    const QFileInfo firstInfo(first);
    const QFileInfo secondInfo(second);
    // The cleaned absolute paths are compared first, which works even for folders that do not
    // exist yet. For example, "/data/cache/" and "/data/./cache" are equal here.
    if (QDir::cleanPath(firstInfo.absoluteFilePath()) == QDir::cleanPath(secondInfo.absoluteFilePath()))
        return true;
    const QString firstCanonical = firstInfo.canonicalFilePath();
    // A canonical path is empty for a folder that does not exist. The emptiness test keeps two
    // missing folders from comparing equal through two empty strings.
    return !firstCanonical.isEmpty() && firstCanonical == secondInfo.canonicalFilePath();
}

void DialogSettings::refuse(const QString &message, QWidget *page, QLineEdit *field)
{
    // Shows the error, then brings the page that holds the field to the front and selects the
    // field's whole text, so the user can type over it.
    FrontMessageBox::critical(this, AppVersion::displayName(), message);
    ui->toolBox->setCurrentWidget(page);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

// An empty or relative folder would resolve against the program's working folder, and two
// fields naming one folder would let the clean-up of one remove the other's files. A folder that
// is a file, that cannot be made or written, or that lies in an NZB's download folder (removed
// with it) would fail the downloads only once they come to it. A leading "~" is the home folder.
// A folder the user did not change is only warned about: a drive not mounted at the moment must
// not hold back a speed limit or a check box.
bool DialogSettings::checkFolders(QStringList &warnings)
{
    const AppConfiguration *config = AppConfiguration::getInstance();
    const struct
    {
        QLineEdit *field;
        QString stored;
        QString message;
        QString unusable;
    } folders[] = {
        {ui->lineEditCacheFolder, config->cacheFolder, tr("Please enter the full path of the Cache folder."),
         tr("The Cache folder cannot be used: %1.")},
        {ui->lineEditDownloadFolder, config->downloadFolder, tr("Please enter the full path of the Download folder."),
         tr("The Download folder cannot be used: %1.")},
        {ui->lineEditDestinationFolder, config->destinationFolder,
         tr("Please enter the full path of the Destination folder."), tr("The Destination folder cannot be used: %1.")},
    };
    for (const auto &folder : folders) {
        // The expanded path is written back into the field, so that the later checks and the value
        // stored at acceptance both use it.
        const QString expanded = FolderCheck::expandHome(folder.field->text());
        if (expanded != folder.field->text())
            folder.field->setText(expanded);
        // The first pass refuses at the first empty folder, before any folder is tested for use.
        if (expanded.trimmed().isEmpty()) {
            refuse(folder.message, ui->pageGeneralSettings, folder.field);
            return false;
        }
    }
    DownloadNzbManager *manager = DownloadNzbManager::getInstance();
    for (const auto &folder : folders) {
        // An empty reason means the folder can be used.
        const QString why = manager->whyFolderNotUsable(folder.field->text());
        if (why.isEmpty())
            continue;
        // A folder whose text differs from the stored value was edited by the user in this dialog,
        // so it is refused. A folder left as it was only adds a warning, and the remaining folders
        // are still checked.
        if (folder.field->text() != folder.stored) {
            refuse(folder.unusable.arg(why), ui->pageGeneralSettings, folder.field);
            return false;
        }
        warnings << folder.unusable.arg(why);
    }

    const QString cache = ui->lineEditCacheFolder->text();
    const QString download = ui->lineEditDownloadFolder->text();
    const QString destination = ui->lineEditDestinationFolder->text();
    // The three pairs are compared whichever field is at fault, and the focus always goes to the
    // Cache field.
    if (isSameFolder(cache, download) || isSameFolder(cache, destination) || isSameFolder(download, destination)) {
        refuse(tr("Cache, Download and Destination folders must be defined in different paths."),
               ui->pageGeneralSettings, ui->lineEditCacheFolder);
        return false;
    }
    return true;
}

// The settings are saved all the same; the user is told which folder is out of reach and that
// what needs it waits.
void DialogSettings::warnAboutFolders(const QStringList &warnings)
{
    for (const QString &warning : warnings) {
        FrontMessageBox::warning(this, AppVersion::displayName(),
                                 warning + QLatin1Char('\n')
                                     + tr("Your other settings are saved. Downloads that need this folder wait until "
                                          "it can be used, or until you choose another one here."));
    }
}

bool DialogSettings::checkRemovalPattern()
{
    // The cleaned filter is written back, so the user sees, and the configuration receives,
    // exactly the text that was checked.
    const QString pattern = cleanRemovalPattern(ui->lineEditFilesExtToRemove->text());
    ui->lineEditFilesExtToRemove->setText(pattern);
    if (isRemovalPatternValid(pattern))
        return true;
    refuse(tr("Please check your files filter removal pattern. It must match the following format: "
              "*.nzb;*.par2;*.001"),
           ui->pageDownload, ui->lineEditFilesExtToRemove);
    return false;
}

bool DialogSettings::checkSpeedLimit(quint32 &limit)
{
    // Cleared first, so that a chosen automatic detection stores a limit of 0.
    limit = 0;
    if (!ui->radioButtonManualBandwidth->isChecked())
        return true;
    const QString text = ui->lineEditMaximumSpeed->text().trimmed();
    ui->lineEditMaximumSpeed->setText(text);
    // toUInt() gives 0 for text that is not a number, so "abc" or an empty field fails the 50
    // minimum. For example, "  120 " becomes "120" in the field and is accepted.
    const uint value = text.toUInt();
    if (value < 50 || value > 99999) {
        refuse(tr("The maximum speed limit is invald. It must be between 50 KiB/s and 99999 KiB/s"),
               ui->pageDownload, ui->lineEditMaximumSpeed);
        return false;
    }
    limit = value;
    return true;
}

bool DialogSettings::checkSocketTimeout(quint32 &timeout)
{
    const QString text = ui->lineEditSocketTimeout->text().trimmed();
    ui->lineEditSocketTimeout->setText(text);
    // As with the speed limit, text that is not a number reads as 0 and is refused.
    const uint value = text.toUInt();
    if (value < 2 || value > 30) {
        refuse(tr("The socket timeout must be between 2 and 30 seconds"), ui->pageDownload,
               ui->lineEditSocketTimeout);
        return false;
    }
    timeout = value;
    return true;
}

void DialogSettings::slotButtonAccept()
{
    quint32 speedLimit = 0;
    quint32 socketTimeout = 0;
    QStringList folderWarnings;
    // The checks run in page order, and the first failure stops the rest, so only one refusal
    // shows at a time. The configuration is left untouched unless every check passes.
    if (!checkFolders(folderWarnings) || !checkRemovalPattern() || !checkSpeedLimit(speedLimit)
        || !checkSocketTimeout(socketTimeout))
        return;
    // The warnings come only after every check has passed, so they never show for a dialog that
    // stays open.
    warnAboutFolders(folderWarnings);

    AppConfiguration *config = AppConfiguration::getInstance();
    config->cacheFolder = ui->lineEditCacheFolder->text();
    config->downloadFolder = ui->lineEditDownloadFolder->text();
    config->destinationFolder = ui->lineEditDestinationFolder->text();
    config->autoUnrar = ui->checkBoxAutoUnrar->isChecked();
    config->autoUnsplit = ui->checkBoxAutoUnsplit->isChecked();
    config->autoSaveHistoNzb = ui->checkBoxAutoSaveHistoNzb->isChecked();
    config->autoDownloadNzb = ui->checkBoxAutoDownload->isChecked();
    config->autoSmartDownload = ui->checkBoxSmartDownload->isChecked();
    config->autoKeepPar2Files = ui->checkBoxAlwaysKeepPar2Files->isChecked();
    config->autoCreateSubFolderInDestination = ui->checkBoxAutoCreateSubFolderInDest->isChecked();
    config->autoDeleteFilesExtension = ui->lineEditFilesExtToRemove->text();
    config->autoDetectBandwidthLimit = ui->radioButtonAutoDetectBandwidth->isChecked();
    // This is 0 when automatic detection is chosen, because checkSpeedLimit() cleared it.
    config->autoSpeedLimit = speedLimit;
    config->socketTimeout = socketTimeout;

    // These write the proxy, log and language choices into the configuration. The save that
    // follows then covers them together with the fields above.
    storeProxyChoice();
    storeLogSettings();
    storeLanguage();
    ConfigurationSave::saveOrReport(this, AppVersion::displayName());
    accept();
}

void DialogSettings::storeLogSettings()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    const int entry = ui->comboBoxLogMode->currentIndex();
    // An out-of-range index, such as -1 when nothing is selected, stores level 6, the level of
    // entry 0.
    config->setLogLevel(entry >= 0 && entry < logEntryCount ? logLevelOfEntry[entry] : 6);
    // The deletion choice is clamped into 0 to 2, the range initLogComboBoxes() accepts when
    // reading it back.
    config->logAutoDelete = qBound(0, ui->comboBoxDeleteLogs->currentIndex(), 2);
}

// The language takes effect at the next start, when the program installs its translation.
void DialogSettings::storeLanguage()
{
    AppConfiguration *config = AppConfiguration::getInstance();
    const QStringList languages = AppTranslations::shippedLanguages();
    const int index = ui->comboBoxSelectLanguage->currentIndex();
    // With no valid entry selected, "en" is stored.
    const QString language = index >= 0 && index < languages.size() ? languages.at(index) : QStringLiteral("en");
    // The restart notice shows only when the stored language actually changes.
    if (language != config->languageName)
        FrontMessageBox::information(this, AppVersion::displayName(),
                                     tr("You will have to restart the application in order to apply the new "
                                        "selected language."));
    config->languageName = language;
}
