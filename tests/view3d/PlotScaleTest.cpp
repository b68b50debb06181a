/*
 * Checks the plot-scale helpers. NiceStep picks a step from a span and a wanted tick count,
 * falling back to 1 for spans of zero or below. TicksOf lists the step's multiples inside a range,
 * and RoundOut widens a range outwards to whole steps.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "view3d/PlotScale.h"

using namespace quillon;

TEST(PlotScale, StepsTicksAndRanges)
{
    const struct {
        double span;
        int ticks;
        double step;
    } steps[] = {{300, 6, 50}, {100, 10, 10}, {0.9, 9, 0.1}, {0.65, 6, 0.2}, {7, 7, 1}, {360, 8, 50}, {1e-3, 4, 5e-4}};
    for (const auto& c : steps)
        EXPECT_DOUBLE_EQ(NiceStep(c.span, c.ticks), c.step) << c.span << " " << c.ticks;
    EXPECT_EQ(NiceStep(0, 5), 1.0);
    EXPECT_EQ(NiceStep(-3, 5), 1.0);

    // From −130 to 130 by 50, only the multiples −100 to 100 lie inside the range.
    const std::vector<double> ticks = TicksOf(-130, 130, 50);
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_EQ(ticks.front(), -100);
    EXPECT_EQ(ticks[2], 0.0);
    EXPECT_FALSE(std::signbit(ticks[2])); // never "-0"
    EXPECT_EQ(TicksOf(0, 0.9, 0.1).size(), 10u); // 0.9 itself despite rounding
    EXPECT_TRUE(TicksOf(1, 0, 1).empty());
    EXPECT_TRUE(TicksOf(0, 1e9, 1).empty()); // too many to draw

    double lo = -123, hi = 87;
    RoundOut(lo, hi, 25);
    EXPECT_EQ(lo, -125);
    EXPECT_EQ(hi, 100);
}
