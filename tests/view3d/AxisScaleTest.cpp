/*
 * Checks the axis-scale helpers of the 3D view. ScaleReach turns the largest chroma into the
 * extent of the a and b axes. MakeAxisScale places ticks, numbers and segments for a given camera
 * and viewport size, and must report the same reach. It also stands the ruler at whichever
 * half-axis end the camera shows leftmost. ScaleNumberText turns a tick value into its label.
 */
#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "view3d/AxisScale.h"

using namespace quillon;

TEST(AxisScale, ReachIsAMultipleOfFiftyFromOneHundredAndFifty)
{
    struct Case {
        float chroma;
        int reach;
    };
    // The reach rounds up to a multiple of 50 with 150 as the floor: 150.01 gives 200 and 213
    // gives 250. Negative, NaN and infinite values fall back to 150, and 1e9 is capped at 1000.
    const Case cases[] = {{0, 150},   {130, 150},  {150, 150},  {150.01f, 200},
                          {213, 250}, {-5, 150},   {std::numeric_limits<float>::quiet_NaN(), 150},
                          {std::numeric_limits<float>::infinity(), 150}, {1e9f, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleReach(c.chroma), c.reach) << c.chroma;
}

TEST(AxisScale, TicksEveryTenLightnessAndEveryFiftyAB)
{
    // The default camera. These tick checks do not depend on the viewing angle.
    const ViewCamera camera;
    for (const float chroma : {100.0f, 213.0f}) {
        SCOPED_TRACE(chroma);
        const AxisScale scale = MakeAxisScale(chroma, camera, 400, 300);
        const int reach = ScaleReach(chroma);
        EXPECT_EQ(scale.reach, reach);
        std::set<int> lightness, a, b;
        for (const ScaleNumber& n : scale.numbers) {
            (n.axis == ScaleAxis::Lightness ? lightness : n.axis == ScaleAxis::A ? a : b).insert(n.value);
            // Every number stands at its tick, on its axis.
            if (n.axis == ScaleAxis::Lightness) {
                // A lightness number's tick lies at the scene height of that L value.
                EXPECT_FLOAT_EQ(n.tick.y, LabToScene(float(n.value), 0, 0).y);
            } else if (n.axis == ScaleAxis::A) {
                EXPECT_FLOAT_EQ(n.tick.x, LabToScene(0, float(n.value), 0).x);
                // The a and b ticks sit at a fixed scene height of -0.6.
                EXPECT_FLOAT_EQ(n.tick.y, -0.6f);
            } else {
                EXPECT_FLOAT_EQ(n.tick.z, LabToScene(0, 0, float(n.value)).z);
                EXPECT_FLOAT_EQ(n.tick.y, -0.6f);
            }
        }
        EXPECT_EQ(lightness, (std::set<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
        std::set<int> chromas;
        // Every 50 from -reach to reach, excluding 0. For example, chroma 100 gives reach 150 and
        // the set ±50, ±100, ±150.
        for (int v = -reach; v <= reach; v += 50)
            if (v != 0)
                chromas.insert(v);
        EXPECT_EQ(a, chromas);
        EXPECT_EQ(b, chromas);
        // The half-axes stop at 130: past it the scale carries them on.
        bool reachesOut = false;
        for (const ScaleSegment& s : scale.segments)
            reachesOut = reachesOut || std::abs(s.to.x - 0.012f * float(reach)) < 1e-6f;
        EXPECT_TRUE(reachesOut);
    }
}

TEST(AxisScale, TheRulerStandsAtTheLeftmostHalfAxisEnd)
{
    struct Case {
        std::int16_t rotY;
        float a, b; // where the ruler should stand, in units of the reach
    };
    // Turning the scene about the vertical brings each half-axis end to the left in turn.
    const Case cases[] = {{0, -1, 0}, {90, 0, 1}, {180, 1, 0}, {-90, 0, -1}};
    // A chroma of 0 gives reach 150, which is why the expected positions are scaled by 150.
    for (const Case& c : cases) {
        ViewCamera camera;
        camera.m_nRotX = 20;
        camera.m_nRotY = c.rotY;
        const AxisScale scale = MakeAxisScale(0, camera, 400, 300);
        EXPECT_FLOAT_EQ(scale.rulerA, c.a * 150) << c.rotY;
        EXPECT_FLOAT_EQ(scale.rulerB, c.b * 150) << c.rotY;
    }
}

TEST(AxisScale, NumbersReadAsTypeset)
{
    // Negative values are prefixed with the three bytes shown. Zero and positive values carry no
    // sign.
    EXPECT_EQ(ScaleNumberText({ScaleAxis::A, -150, {}, {}}), "\xE2\x88\x92" "150");
    EXPECT_EQ(ScaleNumberText({ScaleAxis::Lightness, 0, {}, {}}), "0");
    EXPECT_EQ(ScaleNumberText({ScaleAxis::B, 50, {}, {}}), "50");
}
