/*
 * Owns Little CMS profile handles through a State whose constructor and destructor keep a
 * process-wide count of open profiles; the destructor closes the handle with cmsCloseProfile.
 * Adopt wraps a bare handle, and FromBytes also keeps the profile's bytes. OwnOrClose closes the
 * handle if making the State throws.
 */
#include "profiles/ProfileHandle.h"

#include <atomic>
#include <utility>

#include <lcms2.h>

namespace quillon {
namespace {
// The count is atomic, so States made and destroyed on different threads keep it exact.
std::atomic<long> g_openProfiles{0};
}

ProfileHandle::State::State(void* cmsProfile, std::vector<std::uint8_t> data, bool withBytes)
    : cms(cmsProfile), bytes(std::move(data)), hasBytes(withBytes)
{
    ++g_openProfiles;
}

ProfileHandle::State::~State()
{
    if (cms)
        cmsCloseProfile(static_cast<cmsHPROFILE>(cms));
    --g_openProfiles;
}

namespace {

// The owner's own allocation failing must not leave the profile open.
template <typename Make>
auto OwnOrClose(void* cmsProfile, Make make)
{
    try {
        return make();
    } catch (...) {
        if (cmsProfile)
            cmsCloseProfile(static_cast<cmsHPROFILE>(cmsProfile));
        // The exception is rethrown after closing, so the caller still sees the failure.
        throw;
    }
}

} // namespace

ProfileHandle ProfileHandle::Adopt(void* cmsProfile)
{
    ProfileHandle handle;
    if (cmsProfile)
        handle.m_state = OwnOrClose(cmsProfile, [&] {
            return std::make_unique<State>(cmsProfile, std::vector<std::uint8_t>{}, false);
        });
    return handle;
}

ProfileHandle ProfileHandle::FromBytes(std::vector<std::uint8_t> bytes, void* cmsProfile)
{
    ProfileHandle handle;
    handle.m_state = OwnOrClose(cmsProfile, [&] { return std::make_unique<State>(cmsProfile, std::move(bytes), true); });
    return handle;
}

long ProfileHandle::OpenCount() { return g_openProfiles.load(); }

} // namespace quillon
