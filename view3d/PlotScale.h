#pragma once
#include <vector>

namespace quillon {

// Axes of the flat views: tick steps of 1, 2 or 5 times a power of ten, and a range rounded
// out to them. No Qt: the views draw what this gives.

// The smallest such step that puts at most maxTicks intervals in span (span > 0).
double NiceStep(double span, int maxTicks);

// The multiples of step within lo ... hi (inclusive, to a millionth of a step).
std::vector<double> TicksOf(double lo, double hi, double step);

// lo and hi moved out to multiples of step.
void RoundOut(double& lo, double& hi, double step);

} // namespace quillon
