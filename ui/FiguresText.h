#pragma once
#include <QLocale>
#include <QString>

#include "app/Strings.h"

namespace quillon {

// A volume in cubic CIELAB units, rounded to a whole number the way quillon-gamut rounds it,
// thousands grouped: "832,061" / "832 061". Empty for a value that is not finite.
QString VolumeText(double volume, const QLocale& locale);

// A coverage in percent with one decimal: "97.3" / "97,3". Empty for a value that is not finite.
QString CoverageText(double percent, const QLocale& locale);

} // namespace quillon
