/*
 * Formats the coverage figures as text: volumes as grouped whole numbers, coverages with one
 * decimal in the given locale, and whole tables as tab-separated lines for the clipboard.
 */
#include "ui/FiguresText.h"

#include <cmath>

namespace quillon {

QString VolumeText(double volume, const QLocale& locale)
{
    // Far beyond any gamut (the Lab box holds about 2.6e7), but never an overflowing cast.
    constexpr double kLargest = 1e15;
    // For example 832061.4 rounds to 832061, while NaN, an infinity or a value beyond ±1e15 gives
    // an empty string.
    if (!std::isfinite(volume) || std::fabs(volume) > kLargest)
        return {};
    QLocale grouped = locale;
    // Grouping is turned on even when the caller's locale omits group separators.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(static_cast<qlonglong>(std::llround(volume)));
}

QString CoverageText(double percent, const QLocale& locale)
{
    if (!std::isfinite(percent))
        return {};
    // For example 97.26 gives "97.3", or "97,3" in a locale with a decimal comma.
    return locale.toString(percent, 'f', 1);
}

QString TabSeparated(const std::vector<std::vector<QString>>& rows)
{
    QString text;
    for (const std::vector<QString>& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            // The cell is copied, so that the caller's rows keep their text unchanged.
            QString cell = row[c];
            for (QChar& ch : cell)
                if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
                    ch = QLatin1Char(' ');
            text += cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString CoverageRowName(int row, const QString& profile)
{
    return QStringLiteral("%1  %2").arg(row + 1).arg(profile);
}

} // namespace quillon
