#pragma once
#include <QLocale>
#include <QString>

#include <vector>

#include "app/Strings.h"

namespace quillon {

// A volume in cubic CIELAB units, rounded to a whole number the way quillon-gamut rounds it,
// thousands grouped: "832,061" / "832 061". Empty for a value that is not finite.
QString VolumeText(double volume, const QLocale& locale);

// A coverage in percent with one decimal: "97.3" / "97,3". Empty for a value that is not finite.
QString CoverageText(double percent, const QLocale& locale);

// Rows of cells as tab-separated text, one line each ending in a newline, the way spreadsheets
// paste it. A tab or line break inside a cell (a file name may hold one) becomes a space, so
// that it cannot split the cell.
QString TabSeparated(const std::vector<std::vector<QString>>& rows);

// A row's name in the coverage table: its number and its profile's file name.
QString CoverageRowName(int row, const QString& profile);

} // namespace quillon
