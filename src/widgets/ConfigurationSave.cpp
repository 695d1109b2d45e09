/*
 * Saves the application configuration; if that fails, it shows the error in a box brought to the
 * front and returns false, and the changes last until the program closes.
 */
#include "widgets/ConfigurationSave.h"

#include "config/AppConfiguration.h"

#include "widgets/FrontMessageBox.h"

bool ConfigurationSave::saveOrReport(QWidget *parent, const QString &title)
{
    AppConfiguration *config = AppConfiguration::getInstance();
    if (config->saveConfiguration())
        return true;
    FrontMessageBox::critical(parent, title,
                              tr("The configuration could not be saved: %1\n"
                                 "The changes apply until Tessaquill+ is closed.")
                                  .arg(config->lastError));
    return false;
}
