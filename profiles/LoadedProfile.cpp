/*
 * Opens profiles from a file or from memory, reads their header and tag list, and keeps up to
 * fifty of them for one operation. Load and LoadFromMemory differ only in how the handle is
 * opened; both hand the new profile to Finish. Finish checks the handle, copies the header and
 * reads the tags, and stores the profile only when all of that worked. A failing profile is
 * released and freed when Finish returns, and the reason goes to the optional problem pointer.
 * ReleaseAll, also run by the destructor, closes every stored profile.
 */
#include "profiles/LoadedProfile.h"

#include <cstring>
#include <new>
#include <utility>

namespace quillon {
namespace {

// Null when there is no memory: reported as -17, never thrown.
std::unique_ptr<LoadedProfile> NewProfile()
{
    try {
        return std::make_unique<LoadedProfile>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Tell(ProfileProblem* problem, ProfileProblem what)
{
    if (problem)
        *problem = what;
}

} // namespace

std::uint32_t LoadedProfile::ProfileClass() const { return fields.profileClass; }
std::uint32_t LoadedProfile::ColourSpace() const { return fields.colourSpace; }

void LoadedProfile::Release()
{
    CloseColorProfile(handle);
    tags.fill(0);
    tagCount = 0;
}

LoadedProfileSet::LoadedProfileSet(ColourServices services) : m_services(std::move(services)) {}

LoadedProfileSet::~LoadedProfileSet() { ReleaseAll(); }

LoadedProfile* LoadedProfileSet::At(std::int16_t index) const
{
    // Negative and out-of-range indices give null rather than reaching an empty slot.
    return index >= 0 && index < m_count ? m_profiles[static_cast<std::size_t>(index)].get() : nullptr;
}

LoadResult LoadedProfileSet::Load(const std::string& fileName, LoadedProfile** loaded, ProfileProblem* problem)
{
    // This is checked before allocating, so a full set costs no allocation and leaves problem
    // untouched.
    if (m_count >= kMaxProfiles)
        return LoadResult::SetFull;
    auto profile = NewProfile();
    if (!profile) {
        Tell(problem, ProfileProblem::OutOfMemory);
        return LoadResult::NoMemory;
    }
    // A longer name would be cut and could open another file.
    if (fileName.size() >= LoadedProfile::kNameSize) {
        Tell(problem, ProfileProblem::PathTooLong);
        return LoadResult::CannotOpen;
    }
    // The name buffer starts zeroed, and a size below 263 leaves at least its last byte untouched,
    // so the copy stays terminated; 262 characters fit, 263 do not.
    std::memcpy(profile->fileName, fileName.data(), fileName.size());
    ProfileProblem opening = ProfileProblem::None;
    profile->handle = m_services.OpenProfile(fileName, &opening);
    return Finish(std::move(profile), loaded, opening, problem);
}

LoadResult LoadedProfileSet::LoadFromMemory(const void* data, std::size_t size, LoadedProfile** loaded,
                                            ProfileProblem* problem)
{
    if (m_count >= kMaxProfiles)
        return LoadResult::SetFull;
    auto profile = NewProfile();
    if (!profile) {
        Tell(problem, ProfileProblem::OutOfMemory);
        return LoadResult::NoMemory;
    }
    static constexpr char kName[] = "(memory)";
    std::memcpy(profile->fileName, kName, sizeof kName);
    ProfileProblem opening = ProfileProblem::None;
    profile->handle = OpenProfileFromMemory(data, size, &opening);
    return Finish(std::move(profile), loaded, opening, problem);
}

LoadResult LoadedProfileSet::Finish(std::unique_ptr<LoadedProfile> profile, LoadedProfile** loaded,
                                    ProfileProblem opening, ProfileProblem* problem)
{
    if (!profile->handle) {
        profile->Release();
        // An opener that gave no reason is reported as NotProfile; only OutOfMemory turns into the
        // NoMemory result.
        Tell(problem, opening == ProfileProblem::None ? ProfileProblem::NotProfile : opening);
        return opening == ProfileProblem::OutOfMemory ? LoadResult::NoMemory : LoadResult::CannotOpen;
    }
    if (!GetColorProfileHeader(profile->handle, profile->header)) {
        profile->Release();
        Tell(problem, ProfileProblem::NotProfile);
        return LoadResult::CannotOpen;
    }
    profile->fields = IccHeader::Parse(profile->header, sizeof profile->header);
    std::uint32_t count = GetCountColorProfileElements(profile->handle);
    if (count > LoadedProfile::kMaxTags)
        count = LoadedProfile::kMaxTags;
    std::uint32_t read = 0;
    // Tag indices start at 1. Reading stops at the first failure, and reading fewer tags than the
    // count (clamped to 200) is treated as a damaged table.
    while (read < count && GetColorProfileElementTag(profile->handle, read + 1, profile->tags[read]))
        ++read;
    profile->tagCount = read;
    if (read < count) {
        profile->Release();
        Tell(problem, ProfileProblem::DamagedTagTable);
        return LoadResult::CannotOpen;
    }
    profile->valid = true;
    // The pointer is taken before the move; moving the unique_ptr leaves the profile at the same
    // address.
    if (loaded)
        *loaded = profile.get();
    m_profiles[static_cast<std::size_t>(m_count++)] = std::move(profile);
    return LoadResult::Ok;
}

void LoadedProfileSet::ReleaseAll()
{
    for (std::int16_t i = 0; i < m_count; ++i) {
        m_profiles[static_cast<std::size_t>(i)]->Release();
        m_profiles[static_cast<std::size_t>(i)].reset();
    }
    m_count = 0;
}

} // namespace quillon
