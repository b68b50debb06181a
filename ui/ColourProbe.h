#pragma once
#include <QString>

#include "profiles/Lab.h"
#include "ui/ColourProbeState.h"

namespace quillon {

// The probe's text fields; its Lab and LCh conversions are profiles/Lab.h's.

// Reads a value the way strtod does in the "C" locale, whatever the user's locale:
// leading blanks skipped, "." is the only decimal separator, reading stops at the first
// character that does not fit, no number gives 0. Never fails.
double ParseProbeNumber(const QString& text);

// Display form of a probe value: "%.2f".
QString FormatProbeValue(double value);

} // namespace quillon
