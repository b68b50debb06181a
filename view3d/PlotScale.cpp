/*
 * Picks round tick steps and tick positions for the flat views' axes. NiceStep(0.37, 5): raw
 * 0.074, power 0.01; steps of 1, 2 and 5 hundredths fall short, so the result is 0.1.
 */
#include "view3d/PlotScale.h"

#include <cmath>

namespace quillon {

double NiceStep(double span, int maxTicks)
{
    if (!(span > 0.0) || !std::isfinite(span) || maxTicks < 1)
        return 1.0;
    const double raw = span / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1.0 - 1e-9))
            return m * power;
    return 10.0 * power;
}

std::vector<double> TicksOf(double lo, double hi, double step)
{
    std::vector<double> ticks;
    if (!(step > 0.0) || !(hi >= lo) || (hi - lo) / step > 10000.0)
        return ticks;
    // The small tolerances keep a value already on a multiple from dropping out through rounding;
    // -0.0 is stored as 0.
    for (double k = std::ceil(lo / step - 1e-6); k * step <= hi + step * 1e-6; ++k)
        ticks.push_back(k * step == 0.0 ? 0.0 : k * step);
    return ticks;
}

void RoundOut(double& lo, double& hi, double step)
{
    if (!(step > 0.0))
        return;
    lo = std::floor(lo / step + 1e-9) * step;
    hi = std::ceil(hi / step - 1e-9) * step;
}

} // namespace quillon
