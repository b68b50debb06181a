/*
 * Maps build outcomes and load problems to string ids, and carries a loaded device profile to its
 * gamut shape. CheckDeviceProfile screens the profile class, Prepare loads the Lab profile into
 * the caller's set and makes the transform, and Run samples through BuildShape and folds its
 * result into a ProfileShapeResult. BuildProfileShape chains Prepare, the begin hook and Run in
 * that order. BuildShapeFromProfileFile first loads the device file into a set of its own and
 * releases it after the build. The Lab profile comes from a file path or, when the path is empty,
 * from bytes generated in memory.
 */
#include "gamut/ProfileShape.h"

#include <vector>

#include "profiles/LabProfile.h"
#include "profiles/ProfileRecord.h"
#include "resources/StringIds.h"

namespace quillon {

// Every result but Ok and CannotLoadProfile has the shape-build failure as its second message;
// CannotLoadProfile shows only its reason. A value outside the enum still gets the failure
// message, with no reason.
ShapeMessages MessagesFor(ProfileShapeResult result)
{
    switch (result) {
    case ProfileShapeResult::Ok: return {};
    case ProfileShapeResult::CannotLoadProfile: return {ids::kCannotLoadProfile, 0};
    case ProfileShapeResult::CannotLoadLabProfile: return {ids::kCannotLoadGlp, ids::kCannotBuildShape};
    case ProfileShapeResult::UnsupportedColourSpace: return {ids::kUnsupportedColourSpace, ids::kCannotBuildShape};
    case ProfileShapeResult::CannotUseProfile: return {ids::kCannotUseProfile, ids::kCannotBuildShape};
    case ProfileShapeResult::OutOfMemory: return {ids::kOutOfMemory, ids::kCannotBuildShape};
    }
    return {0, ids::kCannotBuildShape};
}

// Each problem maps to its own id, UnsupportedClass to the "not a device" reason; a value outside
// the enum falls through to 0, the same as None.
int ReasonFor(ProfileProblem problem)
{
    switch (problem) {
    case ProfileProblem::None: return 0;
    case ProfileProblem::NoSuchFile: return ids::kReasonNoSuchFile;
    case ProfileProblem::Folder: return ids::kReasonFolder;
    case ProfileProblem::NotRegularFile: return ids::kReasonNotRegularFile;
    case ProfileProblem::TooLarge: return ids::kReasonTooLarge;
    case ProfileProblem::PermissionDenied: return ids::kReasonPermissionDenied;
    case ProfileProblem::ReadError: return ids::kReasonReadError;
    case ProfileProblem::NotProfile: return ids::kReasonNotProfile;
    case ProfileProblem::DamagedTagTable: return ids::kReasonDamagedTagTable;
    case ProfileProblem::PathTooLong: return ids::kReasonPathTooLong;
    case ProfileProblem::UnsupportedClass: return ids::kReasonNotDevice;
    case ProfileProblem::UnsupportedColourSpace: return ids::kReasonColourSpace;
    case ProfileProblem::OutOfMemory: return ids::kReasonOutOfMemory;
    }
    return 0;
}

LabProfileSource LabProfileSource::File(std::string path)
{
    LabProfileSource source;
    source.m_path = std::move(path);
    return source;
}

LabProfileSource LabProfileSource::Generated() { return {}; }

// An empty path selects the generated profile, so a default-constructed source is the same as
// Generated().
LoadResult LabProfileSource::LoadInto(LoadedProfileSet& set, LoadedProfile** lab, ProfileProblem* problem) const
{
    if (!m_path.empty())
        return set.Load(m_path, lab, problem);
    const std::vector<std::uint8_t> bytes = MakeLabProfileBytes();
    // Empty generated bytes are reported as CannotOpen, and problem is not written on this path.
    if (bytes.empty())
        return LoadResult::CannotOpen;
    return set.LoadFromMemory(bytes.data(), bytes.size(), lab, problem);
}

ProfileShapeResult CheckDeviceProfile(const LoadedProfile& device)
{
    const std::uint32_t profileClass = device.ProfileClass();
    const bool viewable = profileClass == sig::Display || profileClass == sig::Input || profileClass == sig::Output;
    return viewable ? ProfileShapeResult::Ok : ProfileShapeResult::CannotUseProfile;
}

ProfileShapeResult PreparedShapeBuild::Prepare(LoadedProfileSet& set, const LoadedProfile& device,
                                               const LabProfileSource& lab, const ShapeBuildOptions& options,
                                               PreparedShapeBuild& out, ProfileProblem* labProblem)
{
    if (const ProfileShapeResult checked = CheckDeviceProfile(device); checked != ProfileShapeResult::Ok)
        return checked;
    LoadedProfile* labProfile = nullptr;
    // A load that reports Ok but yields no profile counts as a failure too; labProblem is filled
    // only by the load itself.
    if (lab.LoadInto(set, &labProfile, labProblem) != LoadResult::Ok || labProfile == nullptr)
        return ProfileShapeResult::CannotLoadLabProfile;
    // The colour space is stored before the unchecked transform, so Levels() is valid as soon as
    // Prepare returns Ok.
    out.m_colourSpace = device.ColourSpace();
    // Not tested here: a transform that could not be made fails the first translation.
    out.m_transform = CreateMultiProfileTransform(device.handle.get(), labProfile->handle.get(), options.intent);
    return ProfileShapeResult::Ok;
}

ProfileShapeResult PreparedShapeBuild::Run(GamutShape& shape, const BuildProgress& progress, unsigned threads) const
{
    // TranslateFailed, like any value outside the listed cases, ends as CannotUseProfile.
    switch (BuildShape(m_transform, m_colourSpace, shape, progress, threads)) {
    case BuildResult::Ok: return ProfileShapeResult::Ok;
    case BuildResult::UnsupportedColourSpace: return ProfileShapeResult::UnsupportedColourSpace;
    case BuildResult::OutOfMemory: return ProfileShapeResult::OutOfMemory;
    case BuildResult::TranslateFailed: break;
    }
    return ProfileShapeResult::CannotUseProfile;
}

ProfileShapeResult BuildProfileShape(LoadedProfileSet& set, const LoadedProfile& device, const LabProfileSource& lab,
                                     GamutShape& shape, const ShapeBuildOptions& options,
                                     const ShapeBuildHooks& hooks, unsigned threads, ProfileProblem* labProblem)
{
    PreparedShapeBuild build;
    if (const ProfileShapeResult prepared = PreparedShapeBuild::Prepare(set, device, lab, options, build, labProblem);
        prepared != ProfileShapeResult::Ok)
        return prepared;
    // The hook runs only after Prepare succeeds, so a Lab profile that failed to load is returned
    // before the caller is told the build has begun.
    if (hooks.begin)
        hooks.begin(build.Levels());
    return build.Run(shape, hooks.progress, threads);
}

ProfileShapeResult BuildShapeFromProfileFile(const std::string& path, GamutShape& shape,
                                             const ShapeBuildOptions& options, unsigned threads,
                                             ProfileProblem* problem)
{
    LoadedProfileSet set;
    LoadedProfile* device = nullptr;
    const LoadResult loaded = LoadProfileFile(set, path, &device, problem);
    // Tested before the general failure so that NoMemory is kept apart from CannotLoadProfile.
    if (loaded == LoadResult::NoMemory)
        return ProfileShapeResult::OutOfMemory;
    if (loaded != LoadResult::Ok || device == nullptr)
        return ProfileShapeResult::CannotLoadProfile;
    // No hooks and no labProblem are passed, so a generated Lab profile that fails gives
    // CannotLoadLabProfile with no reason.
    const ProfileShapeResult result =
        BuildProfileShape(set, *device, LabProfileSource::Generated(), shape, options, {}, threads);
    // Reached only after a successful load; the early returns above do not call ReleaseAll.
    set.ReleaseAll();
    return result;
}

} // namespace quillon
