/*
 * Checks that AppTranslations installs the program's and Qt's catalogs for a chosen language,
 * falls back to English when a language or its files are missing, takes the system language for an
 * empty request, and undoes its catalogs and locale when destroyed. Each test holds its own
 * AppTranslations in a local scope, so one test's catalogs are gone before the next test starts.
 * The last test builds the generated main window form in French, checks its texts and saves a
 * picture of it.
 */
#include "ui_MainWindow.h"

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "widgets/AppTranslations.h"
#include "widgets/SizeSpeedText.h"

#include "WidgetPicture.h"

#include <QtTest>

namespace {

// QCoreApplication::translate returns the source unchanged when no installed catalog has it in
// this context, which the fallback tests rely on.
QString mainWindowText(const char *source)
{
    return QCoreApplication::translate("MainWindow", source);
}

// Qt keeps its standard button labels such as "&Yes" in this context, so the result shows whether
// the framework catalog is installed.
QString qtText(const char *source)
{
    return QCoreApplication::translate("QPlatformTheme", source);
}

} // namespace

class tst_AppTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before all tests, so every test and the saved picture use the program's
        // resources and style.
        AppResources::initialize();
        QApplication::setStyle(AppStyle::create());
    }

    void everyShippedLanguageIsBesideTheExecutable()
    {
        const QDir folder(QCoreApplication::applicationDirPath());
        // Each shipped language needs a tessaquill_<language>.qm file in the executable's folder;
        // the failing language is printed.
        for (const QString &language : AppTranslations::shippedLanguages())
            QVERIFY2(folder.exists(QStringLiteral("tessaquill_%1.qm").arg(language)),
                     qPrintable(language));
    }

    void configuredLanguageTranslatesTheProgramAndQt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("yes");
        // Sizes are written as the language writes numbers: a decimal comma in all three.
        QTest::newRow("French") << "fr" << "Paramètres" << "1,5 Mio" << "&Oui";
        // The expected sizes treat the argument as KiB: 1536 / 1024 = 1.5 MiB, and French writes
        // the unit as Mio.
        QTest::newRow("German") << "de" << "Einstellungen" << "1,5 MiB" << "&Ja";
        QTest::newRow("Spanish") << "es" << "Configuración" << "1,5 MiB" << "&Sí";
    }

    void configuredLanguageTranslatesTheProgramAndQt()
    {
        QFETCH(QString, language);
        QFETCH(QString, settings);
        QFETCH(QString, size);
        QFETCH(QString, yes);
        AppTranslations translations;
        // install returns the language it actually applied, which here must be the requested one.
        QCOMPARE(translations.install(language), language);
        QVERIFY(translations.isProgramLoaded());
        QVERIFY(translations.isFrameworkLoaded());
        QCOMPARE(mainWindowText("Settings"), settings);
        QCOMPARE(SizeSpeedText::formatSize(1536), size);
        QCOMPARE(qtText("&Yes"), yes);
        // Search-site names are keys as well as labels: they stay as they are.
        QCOMPARE(mainWindowText("BinSearch"), QStringLiteral("BinSearch"));
        QCOMPARE(mainWindowText("nzbking.com"), QStringLiteral("nzbking.com"));
    }

    void translationsLeaveWithTheirObject()
    {
        {
            AppTranslations translations;
            translations.install(QStringLiteral("fr"));
            QCOMPARE(mainWindowText("Exit"), QStringLiteral("Quitter"));
        }
        // Once the object is destroyed, both program and Qt lookups return the source text again.
        QCOMPARE(mainWindowText("Exit"), QStringLiteral("Exit"));
        QCOMPARE(qtText("&Yes"), QStringLiteral("&Yes"));
        // Numbers and dates are written as the system writes them again.
        QCOMPARE(QLocale(), QLocale::system());
    }

    void missingLanguageFallsBackToEnglish()
    {
        AppTranslations translations;
        QCOMPARE(translations.install(QStringLiteral("xx")), QStringLiteral("en"));
        // A program catalog counts as loaded for the English fallback too, although its texts
        // equal the sources.
        QVERIFY(translations.isProgramLoaded());
        QCOMPARE(mainWindowText("Settings"), QStringLiteral("Settings"));
        // English numbers beside English words, on a German system too.
        QCOMPARE(SizeSpeedText::formatSize(1536), QStringLiteral("1.5 MiB"));
    }

    void emptyLanguageIsTheSystemOne()
    {
        QCOMPARE(AppTranslations::systemLanguage(), QStringLiteral("de")); // LC_ALL of the test
        AppTranslations translations;
        // An empty request resolves to the system language, so German words and numbers follow:
        // 12345678.9 KiB / 1024² ≈ 11.77 GiB, written with a comma.
        QCOMPARE(translations.install(QString()), QStringLiteral("de"));
        QCOMPARE(mainWindowText("Exit"), QStringLiteral("Beenden"));
        QCOMPARE(qtText("&No"), QStringLiteral("&Nein"));
        QCOMPARE(SizeSpeedText::formatSize(12345678.9), QStringLiteral("11,77 GiB"));
    }

    // The hint over the server list names the button the user clicks, as that button says it.
    void startHintNamesTheStartButton_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "fr";
        QTest::newRow("German") << "de";
        QTest::newRow("Spanish") << "es";
    }

    void startHintNamesTheStartButton()
    {
        QFETCH(QString, language);
        AppTranslations translations;
        QCOMPARE(translations.install(language), language);
        QMainWindow window;
        Ui::MainWindow ui;
        ui.setupUi(&window);
        const QString button = mainWindowText("Start");
        // The button text is escaped because it may hold regex characters, and Unicode properties
        // let accented letters count as word characters for the \W bounds.
        const QRegularExpression word(QStringLiteral("(^|\\W)%1(\\W|$)").arg(QRegularExpression::escape(button)),
                                      QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY2(ui.labelClickOnStartBtnToBegin->text().contains(word),
                 qPrintable(button + QStringLiteral(": ") + ui.labelClickOnStartBtnToBegin->text()));
    }

    void programFolderWithoutFilesLeavesTextsUntranslated()
    {
        QTemporaryDir empty;
        AppTranslations translations;
        // The second argument is the folder searched for program catalogs; with none there,
        // install falls back to "en" and loads no program catalog.
        QCOMPARE(translations.install(QStringLiteral("fr"), empty.path()), QStringLiteral("en"));
        QVERIFY(!translations.isProgramLoaded());
        QCOMPARE(mainWindowText("Settings"), QStringLiteral("Settings"));
    }

    void formInFrench()
    {
        AppTranslations translations;
        translations.install(QStringLiteral("fr"));
        QMainWindow window;
        Ui::MainWindow ui;
        ui.setupUi(&window);
        QCOMPARE(ui.actionSettings->text(), QStringLiteral("Paramètres"));
        // "&&" is a literal ampersand in the tab text rather than a mnemonic marker.
        QCOMPARE(ui.tabWidget->tabText(0), QStringLiteral("Serveurs && Téléchargements"));
        QCOMPARE(ui.menu_File->title(), QStringLiteral("&Fichier"));
        // The shortcut stays Ctrl+N in French.
        QCOMPARE(ui.actionSettings->shortcut().toString(), QStringLiteral("Ctrl+N"));
        QCOMPARE(ui.comboBoxWebNzbSearch->itemText(0), QStringLiteral("BinSearch"));
        QCOMPARE(ui.lineEditManualLimitBandwidth->inputMask(), QStringLiteral("00000"));
        QVERIFY(ui.labelClickOnStartBtnToBegin->text().contains(QStringLiteral("Démarrer")));
        QVERIFY(!WidgetPicture::save(&window, QStringLiteral("MainWindow_fr")).isEmpty());
    }
};

// Creates the application object that the widgets need and runs each private slot in turn.
QTEST_MAIN(tst_AppTranslations)
#include "tst_AppTranslations.moc"
