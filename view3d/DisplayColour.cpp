#include "view3d/DisplayColour.h"

#include <algorithm>

#include "profiles/Lab.h"
#include "view3d/MatrixWorkspace.h"

namespace quillon {
namespace {

// White-relative XYZ -> display RGB; rows give R, G, B.
constexpr double kXyzToRgb[9] = {
    1.75526,   -0.544134, 0.00634681,
    -0.483679, 1.50688,   -0.0175762,
    -0.253,    0.0215528, 1.2257,
};

constexpr double kMinChannel = 0.2;
constexpr double kChannelSpan = 0.8;

// Written so that a NaN channel (from a NaN point) lands on 0 rather than passing through.
double Lift(double channel)
{
    const double clamped = channel > 0.0 ? std::min(channel, 1.0) : 0.0;
    return kMinChannel + kChannelSpan * clamped;
}

} // namespace

DisplayColour LabToDisplayColour(float lightness, float a, float b)
{
    MatrixWorkspace workspace;
    return LabToDisplayColour(lightness, a, b, workspace);
}

DisplayColour LabToDisplayColour(float lightness, float a, float b, MatrixWorkspace& workspace)
{
    DisplayColour result; // white unless the workspace can be set up
    Matrix* conversion = nullptr;
    Matrix* xyz = nullptr;
    Matrix* rgb = nullptr;
    if (workspace.CreateMatrix(3, 3, kXyzToRgb, &conversion) != MatrixResult::Ok ||
        workspace.CreateMatrix(1, 3, nullptr, &xyz) != MatrixResult::Ok ||
        workspace.CreateMatrix(1, 3, nullptr, &rgb) != MatrixResult::Ok) {
        workspace.ReleaseAll();
        return result;
    }

    const std::array<double, 3> relative = LabToRelativeXyz(lightness, a, b);
    for (int i = 0; i < 3; ++i)
        xyz->At(i, 0) = relative[i];
    // The shapes above always fit; only a failed scratch allocation can refuse it.
    if (MatrixWorkspace::Multiply(*conversion, *xyz, *rgb) != MatrixResult::Ok) {
        workspace.ReleaseAll();
        return result;
    }

    result.red = Lift(rgb->At(0, 0));
    result.green = Lift(rgb->At(1, 0));
    result.blue = Lift(rgb->At(2, 0));
    workspace.ReleaseAll();
    return result;
}

} // namespace quillon
