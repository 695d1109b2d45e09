/*
 * Turns sizes in KiB and speeds in KiB/s into text in the largest fitting binary unit, with
 * translated unit words and the current locale's decimal sign.
 */
#include "widgets/SizeSpeedText.h"

#include <QLocale>

#include <cmath>

QString SizeSpeedText::formatSize(double kib)
{
    return format(kib, {tr("KiB"), tr("MiB"), tr("GiB"), tr("TiB")});
}

QString SizeSpeedText::formatSpeed(double kibps)
{
    return format(kibps, {tr("KiB/s"), tr("MiB/s"), tr("GiB/s")});
}

QString SizeSpeedText::format(double value, const QStringList &units)
{
    int unit = 0;
    double scale = 1.0;
    // 1536 KiB passes 1024 once, so it is 1.5 MiB; 1023.999 stays in KiB and rounds to "1024 KiB",
    // because the unit is chosen before rounding.
    while (unit + 1 < units.size() && value >= scale * 1024.0) {
        scale *= 1024.0;
        ++unit;
    }
    const double rounded = std::round(value / scale * 100.0) / 100.0;
    // The decimal sign of the window's language, and no thousands separator ("1024 KiB").
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(rounded, 'g', 6) + QLatin1Char(' ') + units.value(unit);
}
