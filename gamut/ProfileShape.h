#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "gamut/GamutBuilder.h"
#include "gamut/GamutShape.h"
#include "profiles/ColourTransform.h"
#include "profiles/LoadedProfile.h"
#include "profiles/ProfileFile.h"

// The one road from a device profile to its gamut shape, taken by the window, quillon-gamut
// and the benchmarks alike: check the profile, load the Lab profile into the same set, make
// the transform, sample, bin and repair.
namespace quillon {

// Why a shape could not be built; MessagesFor gives the messages the window shows for each.
enum class ProfileShapeResult : std::int16_t {
    Ok = 0,
    CannotLoadProfile,      // the file is missing, unreadable or not a profile (a ProfileProblem says which)
    CannotLoadLabProfile,   // the Lab profile could not be made or opened
    UnsupportedColourSpace, // not RGB, CMYK or six colours
    CannotUseProfile,       // not a device profile, no transform to Lab, or a translation failed
    OutOfMemory,            // the build could not allocate its grids
};

// The messages shown, in turn, for a result: the reason (0 for none), then, unless the
// device profile itself could not be loaded, "Unable to build gamut shape." Ok has none.
struct ShapeMessages {
    int reason = 0;
    int then = 0;
};
ShapeMessages MessagesFor(ProfileShapeResult result);

// The string id of the words for why a file could not be used ("no such file", "not an ICC
// profile" ...), which the window and quillon-gamut add to a load's message; 0 for None.
int ReasonFor(ProfileProblem problem);

// Where the Lab profile that ends every gamut transform comes from: GLP.icc in the
// application folder (the window), or the same profile made in memory by its generator
// (quillon-gamut and the benchmarks, which need no working folder).
class LabProfileSource {
public:
    // An absolute path: a bare name would be looked up among the installed profiles.
    static LabProfileSource File(std::string path);
    static LabProfileSource Generated();

    // `problem` (when given) says why a file could not be loaded.
    LoadResult LoadInto(LoadedProfileSet& set, LoadedProfile** lab, ProfileProblem* problem = nullptr) const;

private:
    std::string m_path; // empty: generated
};

// How a row's shape is built. Every build today is relative colorimetric.
struct ShapeBuildOptions {
    RenderingIntent intent = RenderingIntent::RelativeColorimetric;
};

// Ok for a display, input or output profile, whose device gamut can be built;
// CannotUseProfile for a link, abstract, colour-space or named-colour profile.
ProfileShapeResult CheckDeviceProfile(const LoadedProfile& device);

// A build made ready: the device checked, the Lab profile loaded, the transform made.
class PreparedShapeBuild {
public:
    // Loads the Lab profile into set (which the caller releases) and makes the transform.
    // When the Lab profile cannot be loaded, `labProblem` (when given) says why.
    static ProfileShapeResult Prepare(LoadedProfileSet& set, const LoadedProfile& device, const LabProfileSource& lab,
                                      const ShapeBuildOptions& options, PreparedShapeBuild& out,
                                      ProfileProblem* labProblem = nullptr);

    // Levels of the outermost channel (the progress range); 0 for an unsupported colour space.
    int Levels() const { return OutermostLevels(m_colourSpace); }

    // Samples, bins, repairs and fills shape (gridSize first, even when the build then fails).
    // threads 0 = hardware concurrency; any thread count gives the same shape bit for bit.
    ProfileShapeResult Run(GamutShape& shape, const BuildProgress& progress = {}, unsigned threads = 0) const;

private:
    ColourTransform m_transform;
    std::uint32_t m_colourSpace = 0;
};

// What a caller sees of a build under way.
struct ShapeBuildHooks {
    // Called once the build is ready to sample (the Lab profile loaded), with Levels(): the
    // window puts up its wait cursor and progress box here, so that a Lab profile that
    // cannot be loaded is reported before either.
    std::function<void(int levels)> begin;
    BuildProgress progress;
};

// The whole road for a device profile already loaded into set. When the Lab profile cannot
// be loaded (CannotLoadLabProfile), `labProblem` (when given) says why.
ProfileShapeResult BuildProfileShape(LoadedProfileSet& set, const LoadedProfile& device, const LabProfileSource& lab,
                                     GamutShape& shape, const ShapeBuildOptions& options = {},
                                     const ShapeBuildHooks& hooks = {}, unsigned threads = 0,
                                     ProfileProblem* labProblem = nullptr);

// The same for a profile file named by path (LoadProfileFile), with the generated Lab profile.
// When the file cannot be loaded, `problem` (when given) says why; a load that ran out of
// memory is OutOfMemory, not CannotLoadProfile.
ProfileShapeResult BuildShapeFromProfileFile(const std::string& path, GamutShape& shape,
                                             const ShapeBuildOptions& options = {}, unsigned threads = 0,
                                             ProfileProblem* problem = nullptr);

} // namespace quillon
