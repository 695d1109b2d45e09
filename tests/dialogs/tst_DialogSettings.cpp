/*
 * Drives the settings dialog the way a user would and checks what it shows, what it refuses and
 * what it writes to the configuration. Most tests follow one order: give each row its own home
 * with GuiTestHome, call resetConfiguration, set fields on the AppConfiguration singleton, build a
 * DialogSettings (which reads those fields when it is made), edit widgets through applyEdit, then
 * press OK or Cancel with clickButtonBox. A ModalAnswerer is given its answers before the click,
 * because the boxes the click raises are modal and would otherwise block the test. Results are
 * read back from the answerer's seen boxes, the dialog's result, the singleton and storedValue.
 */
#include "dialogs/DialogSettings.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "widgets/AppTranslations.h"
#include "widgets/FrontMessageBox.h"
#include "config/AppConfiguration.h"

#include "DialogTestSupport.h"
#include "GuiTestHome.h"
#include "ModalAnswerer.h"
#include "RefusingFolder.h"
#include "TextContrast.h"
#include "WidgetPicture.h"
#include "BoxInFront.h"
#include "WindowStack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QtTest>

namespace {

// These texts are compared letter for letter with the boxes the dialog raises, so each must match
// the dialog's wording exactly.
const char *const foldersMustDiffer = "Cache, Download and Destination folders must be defined in different paths.";
const char *const cacheFolderNeeded = "Please enter the full path of the Cache folder.";
const char *const downloadFolderNeeded = "Please enter the full path of the Download folder.";
const char *const patternRefused = "Please check your files filter removal pattern. It must match the following "
                                   "format: *.nzb;*.par2;*.001";
const char *const speedRefused = "The maximum speed limit is invald. It must be between 50 KiB/s and 99999 KiB/s";
const char *const timeoutRefused = "The socket timeout must be between 2 and 30 seconds";
const char *const restartForLanguage =
    "You will have to restart the application in order to apply the new selected language.";

// Every "@HOME@" is replaced with QDir::homePath(). The replacement happens only when a test
// function calls this, after its GuiTestHome exists, so it follows the home in force for that row.
// For example, "@HOME@/x" becomes the home path followed by "/x".
QString withHome(QString text)
{
    return text.replace(QLatin1String("@HOME@"), QDir::homePath());
}

// Applies "objectName=value" as the user would: typed into a line edit, a box ticked ("1") or
// not, a radio button clicked, a combo box entry chosen by index.
bool applyEdit(QDialog &dialog, const QString &edit)
{
    // The edit is split at the first '=', so the value may itself contain '='. For example,
    // "lineEditMaximumSpeed=500" gives the name lineEditMaximumSpeed and the value 500.
    const int equals = edit.indexOf(QLatin1Char('='));
    const QString name = edit.left(equals);
    const QString value = withHome(edit.mid(equals + 1));
    // A name with no matching widget gives null, which falls through to the warning branch and
    // returns false, so the caller's QVERIFY fails.
    QWidget *widget = dialog.findChild<QWidget *>(name);
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        // The field is focused and cleared first, so the typed keys replace the old text instead
        // of adding to it.
        line->setFocus();
        line->clear();
        // QTest types ASCII only; other text goes in as one insertion, through the mask too.
        bool ascii = true;
        // Checks every character below U+0080. One non-ASCII character, such as the Cyrillic
        // pattern row, sends the whole value through insert.
        for (const QChar c : value)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(line, value);
        else
            line->insert(value);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        // Any value other than "1", "0" included, unticks the box.
        check->setChecked(value == QLatin1String("1"));
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        // The value is ignored here: the radio button is always clicked, so this can select a
        // button but never clear one.
        radio->click();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A value that is not a number becomes 0, which selects the first entry.
        combo->setCurrentIndex(value.toInt());
    } else {
        qWarning("no editable widget %s", qPrintable(name));
        return false;
    }
    return true;
}

// Gathers the texts of all boxes the answerer saw, in order. Comparing the whole list makes an
// extra or a missing box fail the check too.
QStringList seenTexts(const ModalAnswerer &answerer)
{
    QStringList texts;
    for (const ModalAnswerer::Seen &seen : answerer.seen())
        texts << seen.text;
    return texts;
}

// Returns the first descendant of type T with that object name, searched recursively, or null if
// there is none.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

} // namespace

// QTest runs these slots in the order they are declared; each slot ending in _data supplies the
// rows for the slot of the same name without that ending.
class tst_DialogSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppResources::initialize();
        QApplication::setStyle(AppStyle::create());
    }

    // Runs after every row of every test function, including rows that fail part way through.
    void cleanup()
    {
        detachLogFile();
    }

    // One row per widget: object name, exact class name, expected text and tooltip, where the
    // tooltip defaults to empty. The text column is checked only for buttons, labels and line
    // edits, and "@HOME@" is expanded only for line edits.
    void formHasItsWidgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        // The object name also serves as the row's name.
        const auto row = [](const char *name, const char *kind, const char *text, const char *toolTip = "") {
            QTest::newRow(name) << name << kind << text << toolTip;
        };
        row("toolBox", "QToolBox", "");
        row("groupBoxFolders", "QGroupBox", "Program folders");
        row("lineEditCacheFolder", "QLineEdit", "@HOME@/Tessaquill_Plus/Cache");
        row("PushButtonCacheFolder", "QPushButton", "...", "Select cache folder");
        row("lineEditDownloadFolder", "QLineEdit", "@HOME@/Tessaquill_Plus/Download");
        row("PushButtonDownloadFolder", "QPushButton", "...", "Select download folder");
        row("lineEditDestinationFolder", "QLineEdit", "@HOME@/Tessaquill_Plus/Destination");
        row("PushButtonDestinationFolder", "QPushButton", "...", "Select destination folder");
        row("pushButtonRestoreDefaultFolders", "QPushButton", "Restore default folders",
            "Restore default Cache, Download and Destination folders");
        row("pushButtonDestinations", "QPushButton", "Configure Destination folders",
            "Open the Destination folders configuration");
        row("checkBoxAutoCreateSubFolderInDest", "QCheckBox", "Create a sub-folder for each download in Destination");
        row("checkBoxAutoUnrar", "QCheckBox", "Automatic Unrar", "Automatic Unrar at the end of the download");
        row("checkBoxAutoUnsplit", "QCheckBox", "Automatic Unsplit", "Automatic Unsplit at the end of the download");
        row("checkBoxAutoSaveHistoNzb", "QCheckBox", "Enable NZB download history", "Enable NZB download history");
        row("checkBoxAutoDownload", "QCheckBox", "Auto download NZB when added to Tessaquill+",
            "Automatically add NZB in the Download list");
        row("checkBoxSmartDownload", "QCheckBox", "Enable \"Smart Download\" (PAR2 files are downloaded if needed)",
            "Enable Tessaquill+ \"Smart Download\"");
        row("checkBoxAlwaysKeepPar2Files", "QCheckBox", "Always keep PAR2 files",
            "Always keep PAR2 files at the end of the download");
        row("lineEditFilesExtToRemove", "QLineEdit", "");
        row("radioButtonAutoDetectBandwidth", "QRadioButton",
            "Automatic detection of the maximum speed for the bandwidth limit");
        row("radioButtonManualBandwidth", "QRadioButton", "Manually set the limit");
        row("lineEditMaximumSpeed", "QLineEdit", "");
        row("lineEditSocketTimeout", "QLineEdit", "30");
        row("comboBoxLogMode", "QComboBox", "");
        row("labelInfoLog", "QLabel", "Logs are enabled with INFOS, WARNINGS and ERRORS");
        row("labelLogDelete", "QLabel", "Delete log files:");
        row("comboBoxDeleteLogs", "QComboBox", "");
        row("radioButtonNoProxy", "QRadioButton", "No proxy");
        row("radioButtonProxyEnabled", "QRadioButton", "Proxy enabled");
        row("labelInfoSearchProxies", "QLabel", "Please wait while detecting proxies...");
        row("tableWidgetListProxies", "QTableWidget", "");
        row("pushButtonRefreshProxies", "QPushButton", "", "Refresh list of proxies");
        row("textEditProxyInfo", "QTextEdit", "");
        row("labelProxyLogin", "QLabel", "Login:");
        row("lineEditProxyLogin", "QLineEdit", "");
        row("labelProxyPassword", "QLabel", "Password:");
        row("lineEditProxyPassword", "QLineEdit", "");
        row("PushButtonExportServers", "QPushButton", "Export Servers");
        row("PushButtonImportServers", "QPushButton", "Import Servers");
        row("comboBoxSelectLanguage", "QComboBox", "");
        row("buttonBox", "QDialogButtonBox", "");
    }

    // Each row builds a new dialog on a freshly reset configuration, so the line edits show the
    // default folders under the row's home.
    void formHasItsWidgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        GuiTestHome home;
        resetConfiguration();
        DialogSettings dialog;
        QWidget *widget = dialog.findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        // The class name must match exactly; a subclass of the expected class would fail.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        QCOMPARE(widget->toolTip(), toolTip);
        // Check boxes and radio buttons are QAbstractButtons, so their text is compared too. Tool
        // boxes, combo boxes, tables and text edits are checked only for their class and tooltip.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), text);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else if (auto *line = qobject_cast<QLineEdit *>(widget))
            QCOMPARE(line->text(), withHome(text));
    }

    void formLayout()
    {
        GuiTestHome home;
        resetConfiguration();
        DialogSettings dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
        // A minimum and maximum that are equal fix the dialog at 663 by 615.
        QCOMPARE(dialog.minimumSize(), QSize(663, 615));
        QCOMPARE(dialog.maximumSize(), QSize(663, 615));
        QCOMPARE(dialog.font().family(), QStringLiteral("Arial"));

        auto *toolBox = child<QToolBox>(dialog, "toolBox");
        const QStringList pages = {"pageGeneralSettings", "pageDownload", "pageLogs",
                                   "pageProxy", "pageImportExport", "pageLanguage"};
        const QStringList titles = {"General settings", "Download", "Logs",
                                    "Proxy configuration", "Import / Export", "Language"};
        // Pages are checked by index, so their order matters as well as their names, and each page
        // must have an icon.
        QCOMPARE(toolBox->count(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(toolBox->widget(i)->objectName(), pages.at(i));
            QCOMPARE(toolBox->itemText(i), titles.at(i));
            QVERIFY(!toolBox->itemIcon(i).isNull());
        }

        const auto entries = [](QComboBox *combo) {
            QStringList texts;
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            return texts;
        };
        QCOMPARE(entries(child<QComboBox>(dialog, "comboBoxLogMode")),
                 QStringList({"Log disabled", "Log with INFO level", "Log with WARNING level", "Log with ERROR level"}));
        QCOMPARE(entries(child<QComboBox>(dialog, "comboBoxDeleteLogs")),
                 QStringList({"Never", "Every week", "Every month"}));
        // The entry order French, English, German, Spanish gives the indices 0 to 3 that the
        // language rows below rely on.
        QCOMPARE(entries(child<QComboBox>(dialog, "comboBoxSelectLanguage")),
                 QStringList({"French", "English", "German", "Spanish"}));
        // Every language offered has its translation shipped, in the order of the entries.
        QCOMPARE(AppTranslations::shippedLanguages(), QStringList({"fr", "en", "de", "es"}));

        // The masks allow at most five digits for the speed (so 99999 is the highest) and two for
        // the timeout, so 31 can be typed and must be refused by OK instead of by the mask.
        QCOMPARE(child<QLineEdit>(dialog, "lineEditMaximumSpeed")->inputMask(), QStringLiteral("00000"));
        QCOMPARE(child<QLineEdit>(dialog, "lineEditSocketTimeout")->inputMask(), QStringLiteral("00"));
        QCOMPARE(child<QLineEdit>(dialog, "lineEditProxyPassword")->echoMode(), QLineEdit::PasswordEchoOnEdit);
        QVERIFY(child<QLabel>(dialog, "labelInfoSearchProxies")->isHidden());
        // The proxy table, its refresh button, the information field and the proxy login fields
        // all start disabled, with "No proxy" selected.
        for (const char *name : {"tableWidgetListProxies", "pushButtonRefreshProxies", "textEditProxyInfo",
                                 "lineEditProxyLogin", "lineEditProxyPassword"})
            QVERIFY2(!dialog.findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
        QVERIFY(child<QRadioButton>(dialog, "radioButtonNoProxy")->isChecked());
        QCOMPARE(child<QTableWidget>(dialog, "tableWidgetListProxies")->horizontalHeaderItem(0)->text(),
                 QStringLiteral("Host name"));
    }

    void openingShowsTheStoredValues()
    {
        GuiTestHome home;
        resetConfiguration();
        AppConfiguration *config = AppConfiguration::getInstance();
        // These values are set before the dialog is built, because the dialog reads the
        // configuration when it is made.
        config->cacheFolder = QStringLiteral("/srv/cache");
        config->downloadFolder = QStringLiteral("/srv/download");
        config->destinationFolder = QStringLiteral("/srv/done");
        config->autoDeleteFilesExtension = QStringLiteral("*.nfo;*.sfv");
        config->autoUnrar = false;
        config->autoKeepPar2Files = true;
        config->socketTimeout = 12;

        DialogSettings dialog;
        QCOMPARE(child<QLineEdit>(dialog, "lineEditCacheFolder")->text(), QStringLiteral("/srv/cache"));
        QCOMPARE(child<QLineEdit>(dialog, "lineEditDownloadFolder")->text(), QStringLiteral("/srv/download"));
        QCOMPARE(child<QLineEdit>(dialog, "lineEditDestinationFolder")->text(), QStringLiteral("/srv/done"));
        QCOMPARE(child<QLineEdit>(dialog, "lineEditFilesExtToRemove")->text(), QStringLiteral("*.nfo;*.sfv"));
        QVERIFY(!child<QCheckBox>(dialog, "checkBoxAutoUnrar")->isChecked());
        // Unsplit, smart download and auto download are not set here, so these checks see the
        // defaults left by resetConfiguration.
        QVERIFY(child<QCheckBox>(dialog, "checkBoxAutoUnsplit")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "checkBoxAlwaysKeepPar2Files")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "checkBoxSmartDownload")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "checkBoxAutoDownload")->isChecked());
        QCOMPARE(child<QLineEdit>(dialog, "lineEditSocketTimeout")->text(), QStringLiteral("12"));
        // Automatic bandwidth: the speed field is disabled, gray and empty for a limit of 0.
        QVERIFY(child<QRadioButton>(dialog, "radioButtonAutoDetectBandwidth")->isChecked());
        auto *speed = child<QLineEdit>(dialog, "lineEditMaximumSpeed");
        QVERIFY(!speed->isEnabled());
        QVERIFY(speed->styleSheet().contains(QLatin1String("background: dimgray")));
        QVERIFY(speed->text().isEmpty());
        QCOMPARE(child<QToolBox>(dialog, "toolBox")->currentIndex(), 0);

        // One picture per page. Page 0 gets the bare name "DialogSettings", and the others add
        // their suffix.
        const QStringList pageNames = {"", "_download", "_logs", "_proxy", "_import_export", "_language"};
        for (int page = 0; page < pageNames.size(); ++page) {
            if (page == 3)
                continue; // the proxy page's picture is taken with a proxy listed
            child<QToolBox>(dialog, "toolBox")->setCurrentIndex(page);
            WidgetPicture::save(&dialog, QLatin1String("DialogSettings") + pageNames.at(page));
        }
        // The first dialog is closed without saving, so the second one reads the same
        // configuration, now with the manual limit.
        dialog.reject();

        // A manual limit opens usable with its value; the next opening starts on page 0 again.
        config->autoDetectBandwidthLimit = false;
        config->autoSpeedLimit = 750;
        DialogSettings again;
        QVERIFY(child<QRadioButton>(again, "radioButtonManualBandwidth")->isChecked());
        QVERIFY(child<QLineEdit>(again, "lineEditMaximumSpeed")->isEnabled());
        QVERIFY(child<QLineEdit>(again, "lineEditMaximumSpeed")->styleSheet().contains(QLatin1String("background: white")));
        QCOMPARE(child<QLineEdit>(again, "lineEditMaximumSpeed")->text(), QStringLiteral("750"));
        // The first dialog was left on its last page, yet the new one opens on page 0.
        QCOMPARE(child<QToolBox>(again, "toolBox")->currentIndex(), 0);
    }

    // Switched to automatic detection, the limit field keeps its value, gray and disabled: the
    // value must still stand out from the gray.
    void disabledLimitFieldIsReadable()
    {
        // Only the two bandwidth values are set, on the configuration as it stands; this test
        // makes no GuiTestHome and no reset.
        AppConfiguration *config = AppConfiguration::getInstance();
        config->autoDetectBandwidthLimit = false;
        config->autoSpeedLimit = 750;
        DialogSettings dialog;
        child<QToolBox>(dialog, "toolBox")->setCurrentIndex(1);
        dialog.show();
        // The window must be exposed so the contrast is measured on the field as it is painted.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        child<QRadioButton>(dialog, "radioButtonAutoDetectBandwidth")->setChecked(true);
        auto *speed = child<QLineEdit>(dialog, "lineEditMaximumSpeed");
        QVERIFY(!speed->isEnabled());
        QCOMPARE(speed->text(), QStringLiteral("750"));
        const double contrast = TextContrast::ofWidget(speed);
        // The contrast must reach at least 4.5; the measured value is printed if it does not.
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        WidgetPicture::save(&dialog, QStringLiteral("DialogSettings_download_automatic_limit"));
        dialog.reject();
    }

    // Stored log levels 2, 3 and 4 show entries 1, 2 and 3; levels 0, 1, 5 and 6 all show entry 0,
    // "Logs are disabled". Deletion values 0 to 2 show the same index, and 3 shows 0. Language
    // codes match without regard to case ("FR" gives 0), and an unknown or empty code shows
    // English (1).
    void logAndLanguageEntriesFollowTheStoredValues_data()
    {
        QTest::addColumn<int>("logLevel");
        QTest::addColumn<int>("autoDelete");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("logEntry");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<int>("deleteEntry");
        QTest::addColumn<int>("languageEntry");
        const QString off = QStringLiteral("Logs are disabled");
        QTest::newRow("trace is shown off") << 0 << 2 << "en" << 0 << off << 2 << 1;
        QTest::newRow("debug is shown off") << 1 << 1 << "en" << 0 << off << 1 << 1;
        QTest::newRow("fatal is shown off") << 5 << 2 << "en" << 0 << off << 2 << 1;
        QTest::newRow("off") << 6 << 0 << "en" << 0 << off << 0 << 1;
        QTest::newRow("info") << 2 << 2 << "en" << 1 << "Logs are enabled with INFOS, WARNINGS and ERRORS" << 2 << 1;
        QTest::newRow("warnings") << 3 << 2 << "en" << 2 << "Logs are enabled with WARNINGS and ERRORS" << 2 << 1;
        QTest::newRow("errors") << 4 << 2 << "en" << 3 << "Logs are enabled with ERRORS" << 2 << 1;
        QTest::newRow("unknown deletion shows never") << 2 << 3 << "en" << 1
                                                      << "Logs are enabled with INFOS, WARNINGS and ERRORS" << 0 << 1;
        QTest::newRow("French in capitals") << 2 << 2 << "FR" << 1 << "Logs are enabled with INFOS, WARNINGS and ERRORS"
                                            << 2 << 0;
        QTest::newRow("German") << 2 << 2 << "de" << 1 << "Logs are enabled with INFOS, WARNINGS and ERRORS" << 2 << 2;
        QTest::newRow("Spanish") << 2 << 2 << "es" << 1 << "Logs are enabled with INFOS, WARNINGS and ERRORS" << 2 << 3;
        QTest::newRow("unknown language shows English")
            << 2 << 2 << "it" << 1 << "Logs are enabled with INFOS, WARNINGS and ERRORS" << 2 << 1;
        QTest::newRow("empty language shows English")
            << 2 << 2 << "" << 1 << "Logs are enabled with INFOS, WARNINGS and ERRORS" << 2 << 1;
    }

    void logAndLanguageEntriesFollowTheStoredValues()
    {
        QFETCH(int, logLevel);
        QFETCH(int, autoDelete);
        QFETCH(QString, language);
        QFETCH(int, logEntry);
        QFETCH(QString, explanation);
        QFETCH(int, deleteEntry);
        QFETCH(int, languageEntry);
        GuiTestHome home;
        resetConfiguration();
        AppConfiguration *config = AppConfiguration::getInstance();
        config->logLevel = logLevel;
        config->logAutoDelete = autoDelete;
        config->languageName = language;

        DialogSettings dialog;
        QCOMPARE(child<QComboBox>(dialog, "comboBoxLogMode")->currentIndex(), logEntry);
        QCOMPARE(child<QLabel>(dialog, "labelInfoLog")->text(), explanation);
        // The deletion combo and its label are enabled only when a logging entry other than
        // "disabled" is shown.
        QCOMPARE(child<QComboBox>(dialog, "comboBoxDeleteLogs")->isEnabled(), logEntry > 0);
        QCOMPARE(child<QLabel>(dialog, "labelLogDelete")->isEnabled(), logEntry > 0);
        QCOMPARE(child<QComboBox>(dialog, "comboBoxDeleteLogs")->currentIndex(), deleteEntry);
        QCOMPARE(child<QComboBox>(dialog, "comboBoxSelectLanguage")->currentIndex(), languageEntry);
    }

    // Each row's edits are applied in order, OK is pressed, and the value under group/key in the
    // saved file must equal stored. messages lists the boxes expected along the way, each of them
    // accepted.
    void editsAreWrittenToTheConfigurationFile_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("cache folder") << QStringList{"lineEditCacheFolder=@HOME@/elsewhere/cache"} << "Folders"
                                      << "Cache" << "@HOME@/elsewhere/cache" << none;
        QTest::newRow("download folder as typed") << QStringList{"lineEditDownloadFolder=@HOME@/x/dl/"} << "Folders"
                                                  << "Download" << "@HOME@/x/dl/" << none;
        QTest::newRow("destination folder") << QStringList{"lineEditDestinationFolder=/srv/done"} << "Folders"
                                            << "Destination" << "/srv/done" << none;
        // Cache "@HOME@/Store" and Download "@HOME@/store" are accepted together: folder names
        // that differ only in case count as two folders.
        QTest::newRow("folders differing in case are two")
            << QStringList{"lineEditCacheFolder=@HOME@/Store", "lineEditDownloadFolder=@HOME@/store"} << "Folders"
            << "Download" << "@HOME@/store" << none;
        QTest::newRow("unrar off") << QStringList{"checkBoxAutoUnrar=0"} << "Auto" << "AutoUnrar" << "0" << none;
        QTest::newRow("unsplit off") << QStringList{"checkBoxAutoUnsplit=0"} << "Auto" << "AutoUnsplit" << "0" << none;
        QTest::newRow("history on") << QStringList{"checkBoxAutoSaveHistoNzb=1"} << "Auto" << "AutoSaveHistoNzb" << "1"
                                    << none;
        QTest::newRow("auto download on") << QStringList{"checkBoxAutoDownload=1"} << "Auto" << "AutoDownloadNzb"
                                          << "1" << none;
        QTest::newRow("smart download off") << QStringList{"checkBoxSmartDownload=0"} << "Auto" << "AutoSmartDownload"
                                            << "0" << none;
        QTest::newRow("keep par2 on") << QStringList{"checkBoxAlwaysKeepPar2Files=1"} << "Auto" << "AutoKeepPar2Files"
                                      << "1" << none;
        QTest::newRow("no sub-folder") << QStringList{"checkBoxAutoCreateSubFolderInDest=0"} << "Auto"
                                       << "AutoCreateSubFolderInDestination" << "0" << none;
        // Spaces around entries are removed and one final ';' is dropped: " *.nzb ; *.par2;" is
        // stored as "*.nzb;*.par2". The next row shows that only one ';' goes: "*.nzb;;" becomes
        // "*.nzb;".
        QTest::newRow("pattern cleaned") << QStringList{"lineEditFilesExtToRemove= *.nzb ; *.par2;"} << "Auto"
                                         << "AutoDeleteFilesExtension" << "*.nzb;*.par2" << none;
        QTest::newRow("pattern loses one final ;") << QStringList{"lineEditFilesExtToRemove=*.nzb;;"} << "Auto"
                                                   << "AutoDeleteFilesExtension" << "*.nzb;" << none;
        // A pattern with no ';' is stored as one entry, even though it holds two stars.
        QTest::newRow("pattern without separator") << QStringList{"lineEditFilesExtToRemove=*.nzb*.par2"} << "Auto"
                                                   << "AutoDeleteFilesExtension" << "*.nzb*.par2" << none;
        QTest::newRow("pattern in capitals") << QStringList{"lineEditFilesExtToRemove=*.NZB"} << "Auto"
                                             << "AutoDeleteFilesExtension" << "*.NZB" << none;
        QTest::newRow("pattern of another script") << QStringList{"lineEditFilesExtToRemove=*.фото;*.001"} << "Auto"
                                                   << "AutoDeleteFilesExtension" << "*.фото;*.001" << none;
        QTest::newRow("pattern emptied") << QStringList{"lineEditFilesExtToRemove="} << "Auto"
                                         << "AutoDeleteFilesExtension" << "" << none;
        // 50 and 99999, the two ends of the range given in speedRefused, are both accepted.
        QTest::newRow("least manual limit") << QStringList{"lineEditMaximumSpeed=50"} << "Auto" << "AutoSpeedLimit"
                                            << "50" << none;
        QTest::newRow("highest manual limit") << QStringList{"lineEditMaximumSpeed=99999"} << "Auto"
                                              << "AutoSpeedLimit" << "99999" << none;
        QTest::newRow("manual is not automatic") << QStringList{"lineEditMaximumSpeed=800"} << "Auto"
                                                 << "AutoDetectBandwidthLimit" << "0" << none;
        // Choosing automatic stores a limit of 0, even though the configuration held 500.
        QTest::newRow("automatic stores no limit") << QStringList{"radioButtonAutoDetectBandwidth=1"} << "Auto"
                                                   << "AutoSpeedLimit" << "0" << none;
        QTest::newRow("automatic") << QStringList{"radioButtonAutoDetectBandwidth=1"} << "Auto"
                                   << "AutoDetectBandwidthLimit" << "1" << none;
        QTest::newRow("least timeout") << QStringList{"lineEditSocketTimeout=2"} << "Auto" << "SocketTimeout" << "2"
                                       << none;
        QTest::newRow("highest timeout") << QStringList{"lineEditSocketTimeout=30"} << "Auto" << "SocketTimeout"
                                         << "30" << none;
        // Combo entries are stored as levels: entry 0 as 6, 2 as 3 and 3 as 4, the reverse of the
        // mapping the log rows above show on opening.
        QTest::newRow("logs off") << QStringList{"comboBoxLogMode=0"} << "Logs" << "Log_Level" << "6" << none;
        QTest::newRow("logs of warnings") << QStringList{"comboBoxLogMode=2"} << "Logs" << "Log_Level" << "3" << none;
        QTest::newRow("logs of errors") << QStringList{"comboBoxLogMode=3"} << "Logs" << "Log_Level" << "4" << none;
        QTest::newRow("weekly log deletion") << QStringList{"comboBoxDeleteLogs=1"} << "Logs" << "AutoDelete" << "1"
                                             << none;
        QTest::newRow("no log deletion") << QStringList{"comboBoxDeleteLogs=0"} << "Logs" << "AutoDelete" << "0"
                                         << none;
        // Choosing German asks for a restart. Row "language unchanged" keeps English and raises no
        // box, so the question comes only when the language changes.
        QTest::newRow("German") << QStringList{"comboBoxSelectLanguage=2"} << "Language" << "Name" << "de"
                                << QStringList{restartForLanguage};
        QTest::newRow("language unchanged") << QStringList{"comboBoxSelectLanguage=1"} << "Language" << "Name" << "en"
                                            << none;
    }

    void editsAreWrittenToTheConfigurationFile()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        GuiTestHome home;
        resetConfiguration();
        AppConfiguration *config = AppConfiguration::getInstance();
        // Pattern, manual limit 500 and timeout 10 are set first, so the rows that edit or switch
        // these store a value different from what was there.
        config->autoDeleteFilesExtension = QStringLiteral("*.nfo");
        config->autoDetectBandwidthLimit = false;
        config->autoSpeedLimit = 500;
        config->socketTimeout = 10;

        ModalAnswerer answerer;
        // One acceptance is queued for each expected message, before the dialog exists, because
        // the boxes appear during the OK click.
        for (int i = 0; i < messages.size(); ++i)
            answerer.acceptNext();
        DialogSettings dialog;
        dialog.show();
        for (const QString &edit : qAsConst(edits))
            QVERIFY(applyEdit(dialog, edit));
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(seenTexts(answerer), messages);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(storedValue(group, key), withHome(stored));
    }

    // Each row gives the edits, the one box expected, the tool box page and the line edit that
    // must be shown and focused after the refusal, and "name=text" pairs for fields whose text is
    // checked afterwards.
    void refusalsKeepTheDialogOpen_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("textsAfter");
        const QStringList none;
        QTest::newRow("empty cache folder") << QStringList{"lineEditCacheFolder="} << cacheFolderNeeded << 0
                                            << "lineEditCacheFolder" << none;
        QTest::newRow("blank download folder") << QStringList{"lineEditDownloadFolder=   "} << downloadFolderNeeded
                                               << 0 << "lineEditDownloadFolder" << none;
        QTest::newRow("relative destination folder")
            << QStringList{"lineEditDestinationFolder=Downloads/done"}
            << "The Destination folder cannot be used: \"Downloads/done\" is not a full path: a full path starts "
               "with \"/\", or with \"~\" for your home folder @HOME@."
            << 0 << "lineEditDestinationFolder" << none;
        QTest::newRow("destination inside an NZB's download folder")
            << QStringList{"lineEditDestinationFolder=@HOME@/Tessaquill_Plus/Download/Show/keep"}
            << "The Destination folder cannot be used: @HOME@/Tessaquill_Plus/Download/Show/keep is within "
               "@HOME@/Tessaquill_Plus/Download/Show, the download folder of NZB Show, which is removed once that "
               "NZB has ended."
            << 0 << "lineEditDestinationFolder" << none;
        QTest::newRow("download folder inside an NZB's download folder")
            << QStringList{"lineEditDownloadFolder=@HOME@/Tessaquill_Plus/Download/Show/"}
            << "The Download folder cannot be used: @HOME@/Tessaquill_Plus/Download/Show/ is within "
               "@HOME@/Tessaquill_Plus/Download/Show, the download folder of NZB Show, which is removed once that "
               "NZB has ended."
            << 0 << "lineEditDownloadFolder" << none;
        // With two empty folders only one refusal comes, for Download, so the Download field is
        // checked before the Destination field.
        QTest::newRow("two empty folders") << QStringList{"lineEditDownloadFolder=", "lineEditDestinationFolder="}
                                           << downloadFolderNeeded << 0 << "lineEditDownloadFolder" << none;
        // Every refusal for folders that are not different focuses the Cache field, even when the
        // Cache field was not edited.
        QTest::newRow("equal texts") << QStringList{"lineEditDownloadFolder=/srv/x", "lineEditCacheFolder=/srv/x"}
                                     << foldersMustDiffer << 0 << "lineEditCacheFolder" << none;
        QTest::newRow("a trailing separator")
            << QStringList{"lineEditDownloadFolder=@HOME@/Tessaquill_Plus/Cache/"} << foldersMustDiffer << 0
            << "lineEditCacheFolder" << none;
        QTest::newRow("download and destination through ./")
            << QStringList{"lineEditDestinationFolder=@HOME@/Tessaquill_Plus/./Download"} << foldersMustDiffer << 0
            << "lineEditCacheFolder" << none;
        QTest::newRow("destination through ..")
            << QStringList{"lineEditDestinationFolder=@HOME@/Tessaquill_Plus/Cache/../Download//"}
            << foldersMustDiffer << 0 << "lineEditCacheFolder" << none;
        QTest::newRow("destination is a link to the download folder")
            << QStringList{"lineEditDownloadFolder=@HOME@/real", "lineEditDestinationFolder=@HOME@/link"}
            << foldersMustDiffer << 0 << "lineEditCacheFolder" << none;
        QTest::newRow("download folder is a file")
            << QStringList{"lineEditDownloadFolder=@HOME@/notes.txt"}
            << "The Download folder cannot be used: @HOME@/notes.txt is a file, not a folder." << 0
            << "lineEditDownloadFolder" << none;
        QTest::newRow("destination folder under a file")
            << QStringList{"lineEditDestinationFolder=@HOME@/notes.txt/done"}
            << "The Destination folder cannot be used: @HOME@/notes.txt is a file: no folder can be made in it." << 0
            << "lineEditDestinationFolder" << none;
        // The name has 256 'c's, and the message quotes only its first 40 followed by "...".
        QTest::newRow("cache folder of a name too long")
            << QStringList{"lineEditCacheFolder=@HOME@/" + QString(256, QLatin1Char('c'))}
            << "The Cache folder cannot be used: the name " + QString(40, QLatin1Char('c'))
                   + "... is longer than the system allows." << 0 << "lineEditCacheFolder" << none;
        // Each entry must be one star, a dot and one extension with no dot in it: "*.tar.gz",
        // "nzb", a leading ';' and ";;" inside are all refused.
        QTest::newRow("pattern of two extensions") << QStringList{"lineEditFilesExtToRemove=*.tar.gz"}
                                                   << patternRefused << 1 << "lineEditFilesExtToRemove" << none;
        QTest::newRow("pattern without star") << QStringList{"lineEditFilesExtToRemove=nzb"} << patternRefused << 1
                                              << "lineEditFilesExtToRemove" << none;
        QTest::newRow("pattern starting with ;") << QStringList{"lineEditFilesExtToRemove=;*.nzb"} << patternRefused
                                                 << 1 << "lineEditFilesExtToRemove" << none;
        QTest::newRow("pattern with ;; inside") << QStringList{"lineEditFilesExtToRemove=*.nzb;;*.par2"}
                                                << patternRefused << 1 << "lineEditFilesExtToRemove" << none;
        // The speed is checked only on manual, so these rows select manual first; 49 is one below
        // the lowest accepted value.
        QTest::newRow("speed below the least")
            << QStringList{"radioButtonManualBandwidth=1", "lineEditMaximumSpeed=49"} << speedRefused << 1
            << "lineEditMaximumSpeed" << none;
        QTest::newRow("speed left empty") << QStringList{"radioButtonManualBandwidth=1", "lineEditMaximumSpeed="}
                                          << speedRefused << 1 << "lineEditMaximumSpeed" << none;
        QTest::newRow("timeout of 1") << QStringList{"lineEditSocketTimeout=1"} << timeoutRefused << 1
                                      << "lineEditSocketTimeout" << none;
        QTest::newRow("timeout of 31") << QStringList{"lineEditSocketTimeout=31"} << timeoutRefused << 1
                                       << "lineEditSocketTimeout" << none;
        QTest::newRow("timeout left empty") << QStringList{"lineEditSocketTimeout="} << timeoutRefused << 1
                                            << "lineEditSocketTimeout" << none;
        // The refusal comes from the timeout, yet the pattern field already shows its cleaned text
        // "*.nzb", so the cleaning is written back to the field even when OK is refused.
        QTest::newRow("failing timeout keeps the cleaned pattern")
            << QStringList{"lineEditFilesExtToRemove= *.nzb ;", "lineEditSocketTimeout=1"} << timeoutRefused << 1
            << "lineEditSocketTimeout" << QStringList{"lineEditFilesExtToRemove=*.nzb"};
    }

    void refusalsKeepTheDialogOpen()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, message);
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QStringList, textsAfter);
        GuiTestHome home;
        resetConfiguration();
        // The link row needs "real" and "link", the file rows need notes.txt, and the rows inside
        // Download/Show need queued to name NZB Show with that download folder.
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("real")));
        QVERIFY(QFile::link(home.path() + QLatin1String("/real"), home.path() + QLatin1String("/link")));
        QVERIFY(writeSmallFile(home.path() + QLatin1String("/notes.txt"), "not a folder"));
        const QueuedNzbStandIn queued(QStringLiteral("Show"), withHome("@HOME@/Tessaquill_Plus/Download/Show"));

        ModalAnswerer answerer;
        // A single OK press is queued: each row expects exactly one box.
        answerer.pressNext(QMessageBox::Ok);
        DialogSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (const QString &edit : qAsConst(edits))
            QVERIFY(applyEdit(dialog, edit));
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(seenTexts(answerer), QStringList{withHome(message)});
        QCOMPARE(answerer.seen().first().title, QStringLiteral("Tessaquill+"));
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Critical);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        // The configuration file must not exist after a refusal: nothing was saved.
        QVERIFY(!QFile::exists(AppConfiguration::getConfigurationFile()));
        QCOMPARE(child<QToolBox>(dialog, "toolBox")->currentIndex(), page);
        auto *faulty = dialog.findChild<QLineEdit *>(field);
        // The faulty field gets the focus. When it is not empty its text is selected from the
        // start; the comparison trims both sides so a blank "   " field also passes.
        QCOMPARE(dialog.focusWidget(), faulty);
        if (!faulty->text().isEmpty()) {
            QVERIFY(faulty->hasSelectedText());
            QCOMPARE(faulty->selectionStart(), 0);
            QCOMPARE(faulty->selectedText().trimmed(), faulty->text().trimmed());
        }
        for (const QString &expected : qAsConst(textsAfter)) {
            const int equals = expected.indexOf(QLatin1Char('='));
            QCOMPARE(dialog.findChild<QLineEdit *>(expected.left(equals))->text(), expected.mid(equals + 1));
        }
        // Nothing reached the configuration either.
        QCOMPARE(AppConfiguration::getInstance()->cacheFolder, AppConfiguration::defaultCacheFolder());
        // 30 is the timeout left by resetConfiguration; no row's edit reached the singleton.
        QCOMPARE(AppConfiguration::getInstance()->socketTimeout, 30U);
    }

    void unreachableStoredFolderIsOnlyWarned_data()
    {
        // "file" places the folder under a regular file, and "proc" uses a folder under /proc that
        // refuses new folders.
        QTest::addColumn<QString>("stand");   // what stands for the drive not mounted
        QTest::addColumn<QString>("picture"); // the pictures' suffix
        QTest::newRow("a path under a file") << QStringLiteral("file") << QString();
        // A folder that cannot be made where the checks of its parent's mode bits pass (root
        // ignores them under /proc; a network or FUSE file system refuses the same way).
        QTest::newRow("a folder that cannot be made or written") << QStringLiteral("proc")
                                                                 << QStringLiteral("_cannotBeMade");
    }

    // A folder stored before and out of reach now (a drive not mounted) holds back no other
    // setting: it is warned about, over the dialog, and the rest is saved. A folder the user
    // changes is still checked in full.
    void unreachableStoredFolderIsOnlyWarned()
    {
        QFETCH(QString, stand);
        QFETCH(QString, picture);
        GuiTestHome home;
        resetConfiguration();
        QString outOfReach;
        QString why;
        if (stand == QLatin1String("file")) {
            QVERIFY(writeSmallFile(home.path() + QLatin1String("/notes.txt"), "not a folder"));
            outOfReach = home.path() + QLatin1String("/notes.txt/Videos");
            why = home.path() + QStringLiteral("/notes.txt is a file: no folder can be made in it.");
        } else {
            // An empty result means no suitable folder was found on this system, and the row is
            // skipped.
            const QString refusing = folderThatRefusesFiles();
            if (refusing.isEmpty())
                QSKIP("no folder under /proc passes the folder checks and refuses what is made in it here (root)");
            outOfReach = refusing + QLatin1String("/Videos");
            why = QStringLiteral("%1 cannot be made (the file system does not allow new folders in %2).")
                      .arg(outOfReach, refusing);
        }
        AppConfiguration *config = AppConfiguration::getInstance();
        config->destinationFolder = outOfReach;

        ModalAnswerer answerer;
        QPointer<QWidget> parentOfBox;
        // The callback records the box's parent, saves a picture of the box and clicks its Ok
        // button.
        answerer.handleNext([&](QWidget *widget) {
            parentOfBox = widget->parentWidget();
            WidgetPicture::save(widget, QStringLiteral("DialogSettings_unreachableFolderWarned") + picture);
            qobject_cast<QMessageBox *>(widget)->button(QMessageBox::Ok)->click();
        });
        DialogSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Three other settings are changed so the test can show they are saved even though the
        // stored Destination folder cannot be reached.
        QVERIFY(applyEdit(dialog, QStringLiteral("radioButtonManualBandwidth=1")));
        QVERIFY(applyEdit(dialog, QStringLiteral("lineEditMaximumSpeed=500")));
        QVERIFY(applyEdit(dialog, QStringLiteral("checkBoxAutoUnrar=0")));
        WidgetPicture::save(&dialog, QStringLiteral("DialogSettings_unreachableFolder") + picture);
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        // Exactly one box, parented to the dialog, with a Warning icon instead of Critical, giving
        // the reason and saying the settings were saved. The dialog is accepted, and the stored
        // Destination folder is kept unchanged.
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(parentOfBox.data(), &dialog);
        const ModalAnswerer::Seen &warning = answerer.seen().first();
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.title, QStringLiteral("Tessaquill+"));
        QVERIFY2(warning.text.startsWith(QStringLiteral("The Destination folder cannot be used: ") + why),
                 qPrintable(warning.text));
        QVERIFY2(warning.text.contains(QStringLiteral("saved")), qPrintable(warning.text));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(config->autoSpeedLimit, 500U);
        QVERIFY(!config->autoUnrar);
        QCOMPARE(config->destinationFolder, outOfReach);
        QVERIFY(QFile::exists(AppConfiguration::getConfigurationFile()));
    }

    // A refusal comes in a box over the settings dialog that refuses: parented to it, the active
    // window, above it in the window manager's stack (on an X server) and wide enough for its
    // title. The dialog is a sheet of the main window, as the program opens it.
    void refusalInFrontOfTheDialog()
    {
        GuiTestHome home;
        resetConfiguration();
        // The owner window is shown and made active first; the dialog then opens over it as a
        // Qt::Sheet.
        QMainWindow owner;
        owner.resize(900, 700);
        QVERIFY(WindowStack::showActive(&owner));
        DialogSettings dialog(&owner);
        dialog.setWindowFlags(Qt::Sheet);
        QVERIFY(WindowStack::showActive(&dialog));
        QVERIFY(applyEdit(dialog, QStringLiteral("lineEditDestinationFolder=relative/folder")));

        ModalAnswerer answerer;
        BoxInFront placement;
        int widthForTitle = 0;
        answerer.handleNext([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            // Records where the box stands relative to the dialog and the three windows, and saves
            // a picture; fault() reports any problem as text.
            placement.record(box, &dialog, {&owner, &dialog, box}, QStringLiteral("DialogSettings_refusalInFront"));
            widthForTitle = FrontMessageBox::widthForTitle(*box);
            box->button(QMessageBox::Ok)->click();
        });
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(answerer.seen().first().icon, QMessageBox::Critical);
        QVERIFY2(answerer.seen().first().text.contains(QStringLiteral("\"relative/folder\"")),
                 qPrintable(answerer.seen().first().text));
        // An empty fault text means the box met every placement check.
        const QString fault = placement.fault(&dialog, widthForTitle);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(dialog.isVisible());
    }

    // "~" is the home folder; the field shows the path it stands for, and that is stored.
    void aTildeIsTheHomeFolder()
    {
        GuiTestHome home;
        resetConfiguration();
        ModalAnswerer answerer;
        DialogSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(applyEdit(dialog, QStringLiteral("lineEditDestinationFolder=~/Videos")));
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        // "~/Videos" raises no box and is stored expanded to the home path.
        QCOMPARE(answerer.answeredCount(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(AppConfiguration::getInstance()->destinationFolder, QDir::homePath() + QStringLiteral("/Videos"));
    }

    // The refusal of a relative folder, as a German user reads it: it names what was typed and
    // how "~" is read.
    void relativeFolderRefusedInGerman()
    {
        GuiTestHome home;
        resetConfiguration();
        AppTranslations translations;
        // install returns the code it actually installed, which must be "de".
        QCOMPARE(translations.install(QStringLiteral("de")), QStringLiteral("de"));
        ModalAnswerer answerer;
        answerer.handleNext([](QWidget *widget) {
            WidgetPicture::save(widget, QStringLiteral("DialogSettings_relativeFolderRefused_de"));
            qobject_cast<QMessageBox *>(widget)->button(QMessageBox::Ok)->click();
        });
        DialogSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(applyEdit(dialog, QStringLiteral("lineEditDestinationFolder=relativ/ziel")));
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(answerer.answeredCount(), 1);
        const QString text = answerer.seen().first().text;
        // The typed text, "~" and the home path are each checked on their own, not the whole
        // German sentence.
        QVERIFY2(text.contains(QStringLiteral("\"relativ/ziel\"")) && text.contains(QStringLiteral("\"~\""))
                     && text.contains(QDir::homePath()),
                 qPrintable(text));
        QVERIFY(dialog.isVisible());
        WidgetPicture::save(&dialog, QStringLiteral("DialogSettings_relativeFolder_de"));
    }

    void storedValuesWithoutAnEntryAreStoredAsShown()
    {
        GuiTestHome home;
        resetConfiguration();
        AppConfiguration *config = AppConfiguration::getInstance();
        // Level 1 and deletion 3 have no combo entry: the dialog shows entry 0 for both, and OK
        // stores what is shown, 6 and 0.
        config->logLevel = 1;
        config->logAutoDelete = 3;
        DialogSettings dialog;
        dialog.show();
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(storedValue("Logs", "Log_Level"), QStringLiteral("6"));
        QCOMPARE(storedValue("Logs", "AutoDelete"), QStringLiteral("0"));
    }

    // "FR" is stored as "fr" and "it" as "en", each with a restart question, because the stored
    // code changes; "en" and "es" stay as they are and raise no box.
    void languageIsStoredAsTheCodeOfItsEntry_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("restartAsked");
        QTest::newRow("French in capitals") << "FR" << "fr" << true;
        QTest::newRow("unknown code") << "it" << "en" << true;
        QTest::newRow("English") << "en" << "en" << false;
        QTest::newRow("Spanish") << "es" << "es" << false;
    }

    void languageIsStoredAsTheCodeOfItsEntry()
    {
        QFETCH(QString, language);
        QFETCH(QString, stored);
        QFETCH(bool, restartAsked);
        GuiTestHome home;
        resetConfiguration();
        AppConfiguration::getInstance()->languageName = language;
        ModalAnswerer answerer;
        if (restartAsked)
            answerer.pressNext(QMessageBox::Ok);
        DialogSettings dialog;
        dialog.show();
        clickButtonBox(&dialog, QDialogButtonBox::Ok);
        QCOMPARE(seenTexts(answerer), restartAsked ? QStringList{restartForLanguage} : QStringList());
        if (restartAsked)
            QCOMPARE(answerer.seen().first().icon, QMessageBox::Information);
        QCOMPARE(AppConfiguration::getInstance()->languageName, stored);
        QCOMPARE(storedValue("Language", "Name"), stored);
    }

    void logLevelIsAppliedAtOnce()
    {
        GuiTestHome home;
        resetConfiguration();
        // The logs folder is made before the dialog, so the log file can be created there.
        QVERIFY(AppConfiguration::makeDataSubFolder(AppConfiguration::getLogsFolder()));
        QsLogging::Logger *logger = QsLogging::Logger::getInstance();
        const int destinations = logger->destinationCount();
        {
            DialogSettings dialog;
            dialog.show();
            child<QComboBox>(dialog, "comboBoxLogMode")->setCurrentIndex(3);
            clickButtonBox(&dialog, QDialogButtonBox::Ok);
        }
        // Entry 3 sets level 4 at once and adds one log destination, whose file is dialog-test.log
        // in the logs folder; entry 0 then sets level 6.
        QCOMPARE(logger->level(), 4);
        QCOMPARE(logger->destinationCount(), destinations + 1);
        QVERIFY(QFile::exists(AppConfiguration::getLogsFolder() + QLatin1String("/dialog-test.log")));

        DialogSettings off;
        off.show();
        child<QComboBox>(off, "comboBoxLogMode")->setCurrentIndex(0);
        clickButtonBox(&off, QDialogButtonBox::Ok);
        QCOMPARE(logger->level(), 6);
    }

    void cancelLeavesTheConfigurationAsItWas()
    {
        GuiTestHome home;
        resetConfiguration();
        DialogSettings dialog;
        dialog.show();
        QVERIFY(applyEdit(dialog, QStringLiteral("lineEditCacheFolder=/srv/other")));
        QVERIFY(applyEdit(dialog, QStringLiteral("checkBoxAutoUnrar=0")));
        QVERIFY(applyEdit(dialog, QStringLiteral("comboBoxLogMode=3")));
        clickButtonBox(&dialog, QDialogButtonBox::Cancel);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const AppConfiguration *config = AppConfiguration::getInstance();
        // After Cancel the defaults remain: the default cache folder, unrar on, log level 2, and
        // no configuration file.
        QCOMPARE(config->cacheFolder, AppConfiguration::defaultCacheFolder());
        QVERIFY(config->autoUnrar);
        QCOMPARE(config->logLevel, 2);
        QVERIFY(!QFile::exists(AppConfiguration::getConfigurationFile()));
    }

    void aConfigurationThatCannotBeSavedIsReported()
    {
        GuiTestHome home;
        resetConfiguration();
        // A folder where the file should be: the file cannot be replaced.
        QVERIFY(QDir().mkpath(AppConfiguration::getConfigurationFile()));
        ModalAnswerer answerer;
        answerer.pressNext(QMessageBox::Ok);
        DialogSettings dialog;
        dialog.show();
        QVERIFY(applyEdit(dialog, QStringLiteral("checkBoxAutoUnrar=0")));
        clickButtonBox(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(answerer.answeredCount(), 1);
        const ModalAnswerer::Seen &seen = answerer.seen().first();
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.title, QStringLiteral("Tessaquill+"));
        QVERIFY2(seen.text.contains(QLatin1String("Failed to write configuration file ")
                                    + AppConfiguration::getConfigurationFile()),
                 qPrintable(seen.text));
        // The values hold for the rest of the run.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!AppConfiguration::getInstance()->autoUnrar);
    }

    // The defaults are built from the home path, the platform separator and "Tessaquill_Plus".
    // Only the three fields change, and the singleton keeps "/srv/cache".
    void restoringDefaultFoldersChangesOnlyTheFields()
    {
        GuiTestHome home;
        resetConfiguration();
        AppConfiguration *config = AppConfiguration::getInstance();
        config->cacheFolder = QStringLiteral("/srv/cache");
        DialogSettings dialog;
        dialog.show();
        QVERIFY(applyEdit(dialog, QStringLiteral("lineEditDownloadFolder=/srv/dl")));
        child<QPushButton>(dialog, "pushButtonRestoreDefaultFolders")->click();
        const QString data = QDir::homePath() + QDir::separator() + QLatin1String("Tessaquill_Plus") + QDir::separator();
        QCOMPARE(child<QLineEdit>(dialog, "lineEditCacheFolder")->text(), data + QLatin1String("Cache"));
        QCOMPARE(child<QLineEdit>(dialog, "lineEditDownloadFolder")->text(), data + QLatin1String("Download"));
        QCOMPARE(child<QLineEdit>(dialog, "lineEditDestinationFolder")->text(), data + QLatin1String("Destination"));
        QCOMPARE(config->cacheFolder, QStringLiteral("/srv/cache"));
    }

    void folderButtonsAskForAFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("cache") << "PushButtonCacheFolder" << "lineEditCacheFolder" << "Choose cache directory";
        QTest::newRow("download") << "PushButtonDownloadFolder" << "lineEditDownloadFolder"
                                  << "Choose download directory";
        QTest::newRow("destination") << "PushButtonDestinationFolder" << "lineEditDestinationFolder"
                                     << "Choose destination directory";
    }

    void folderButtonsAskForAFolder()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        GuiTestHome home;
        resetConfiguration();
        const QString chosen = home.path() + QLatin1String("/chosen");
        QVERIFY(QDir().mkpath(chosen));
        DialogSettings dialog;
        dialog.show();
        auto *line = dialog.findChild<QLineEdit *>(field);
        const QString before = line->text();

        // The first click is answered with reject and leaves the field unchanged; the second
        // chooses the folder. seen().at(1) is the second box, a QFileDialog with the button's
        // caption.
        ModalAnswerer answerer;
        answerer.rejectNext();
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(line->text(), before);

        answerer.chooseFileNext(chosen);
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(line->text(), chosen);
        QCOMPARE(answerer.seen().at(1).className, QStringLiteral("QFileDialog"));
        QCOMPARE(answerer.seen().at(1).title, caption);
    }

    void destinationsButtonOpensTheEditor()
    {
        GuiTestHome home;
        resetConfiguration();
        DialogSettings dialog;
        dialog.show();
        // The answer is queued before the click, since the editor opens modally; one box named
        // DialogDestinationFolders is expected, and the settings dialog stays open.
        ModalAnswerer answerer;
        answerer.rejectNext();
        child<QPushButton>(dialog, "pushButtonDestinations")->click();
        QCOMPARE(answerer.answeredCount(), 1);
        QCOMPARE(answerer.seen().first().objectName, QStringLiteral("DialogDestinationFolders"));
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(tst_DialogSettings)
#include "tst_DialogSettings.moc"
