/*
 * Installs the program's and Qt's translations for one language on the application and makes that
 * language's locale the default. removeInstalled takes both translators off and puts the earlier
 * default locale back; it runs before each install and in the destructor, so a second install
 * replaces the first instead of stacking on it.
 */
#include "widgets/AppTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// A German text writes "1,5 GiB" and "07.11.23": the system's locale where it speaks the language
// (it knows the country too), else the language's own.
QLocale localeOf(const QString &language)
{
    const QLocale system = QLocale::system();
    // With a system locale of de_DE and the language "de", the system locale is kept with its
    // country; for any other language, QLocale(language) is used.
    if (system.name().section(QLatin1Char('_'), 0, 0) == language)
        return system;
    return QLocale(language);
}

} // namespace

AppTranslations::~AppTranslations()
{
    removeInstalled();
}

QString AppTranslations::install(const QString &language)
{
    return install(language, QCoreApplication::applicationDirPath());
}

QString AppTranslations::install(const QString &language, const QString &folder)
{
    removeInstalled();
    // An empty language means the system's, for example "fr" from fr_FR.
    QString inEffect = language.isEmpty() ? systemLanguage() : language;
    bProgramLoaded = program.load(QLatin1String("tessaquill_") + inEffect, folder);
    if (!bProgramLoaded) {
        inEffect = QStringLiteral("en");
        // If "en" cannot be loaded either, bProgramLoaded stays false; the translator is still
        // installed and leaves texts untranslated.
        bProgramLoaded = program.load(QStringLiteral("tessaquill_en"), folder);
    }
    QCoreApplication::installTranslator(&program);

    const QString qtFile = QLatin1String("qt_") + inEffect;
    // Qt's translations folder is only tried when the file is not found in `folder`.
    bFrameworkLoaded = framework.load(qtFile, folder)
        || framework.load(qtFile, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(&framework);
    // A default-constructed QLocale is the current default, saved here so removeInstalled can
    // restore it.
    localeBefore = QLocale();
    QLocale::setDefault(localeOf(inEffect));
    bInstalled = true;
    return inEffect;
}

QString AppTranslations::systemLanguage()
{
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0);
}

QStringList AppTranslations::shippedLanguages()
{
    return {QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de"),
            QStringLiteral("es")};
}

void AppTranslations::removeInstalled()
{
    if (!bInstalled)
        return;
    QCoreApplication::removeTranslator(&framework);
    QCoreApplication::removeTranslator(&program);
    QLocale::setDefault(localeBefore);
    bInstalled = false;
}
