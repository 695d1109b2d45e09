#ifndef BENCHPROGRAM_H
#define BENCHPROGRAM_H

#include "app/AppResources.h"
#include "app/AppStyle.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "config/AppConfiguration.h"

#include <QApplication>
#include <QFile>
#include <QString>

// The program's setting-up as main does it, for the benchmarks that run the main window in a home
// of their own.

// Before the application object: every file of the program goes below `home`; the version check
// asks an address that never answers; the window is offscreen unless asked otherwise.
inline void setUpBenchHome(const QString &home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("TESSAQUILL_VERSION_URL", "http://127.0.0.1:1/version.txt");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// After it, as main does, with NZB files queued without a question and nothing else written.
inline void setUpBenchProgram()
{
    AppResources::initialize();
    QApplication::setStyle(AppStyle::create());
    ProgramStart::setIdentity();
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow::systemTrayAvailable = [] { return false; };
    AppConfiguration *config = AppConfiguration::getInstance();
    config->initialize();
    config->autoDownloadNzb = true;
    config->autoSaveHistoNzb = false;
    config->autoSmartDownload = false;
    config->saveConfiguration();
}

#endif // BENCHPROGRAM_H
