/*
 * Supplies the profile services. A name resolves through ProfileFolders to a path, which
 * OpenRegularFile opens with the size cap; the file is then read whole into a byte vector and
 * checked by LooksLikeProfile. The bytes are handed to ProfileHandle together with LittleCMS's
 * parse of them. Failures are not thrown to callers: errno values, open refusals and allocation
 * failures become a ProfileProblem, written through an optional pointer, alongside an empty handle
 * or false. The free accessors read header, tag table and elements from the handle's stored bytes,
 * falling back to the LittleCMS parse when there are none.
 */
#include "profiles/ColourServices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <lcms2.h>

#include "app/SafeFile.h"

namespace quillon {
namespace fs = std::filesystem;
namespace {

// All reports go through here, so every caller may pass a null problem pointer.
inline void Tell(ProfileProblem* problem, ProfileProblem what)
{
    if (problem)
        *problem = what;
}

// Takes the vector by value, so callers can move their buffer into the handle.
ProfileHandle OpenBytes(std::vector<std::uint8_t> bytes, ProfileProblem* problem)
{
    if (!LooksLikeProfile(bytes.data(), bytes.size())) {
        Tell(problem, ProfileProblem::NotProfile);
        return {};
    }
    // LittleCMS copies the block; a refusal (e.g. over 100 tags) still leaves the tags readable.
    void* cms = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    // The bytes are passed on even when cms is null, which is why the tag accessors below look at
    // stored bytes before the LittleCMS handle.
    return ProfileHandle::FromBytes(std::move(bytes), cms);
}

ProfileProblem ProblemOfError(int error)
{
    switch (error) {
    case ENOENT:
    // A path component that is not a folder counts as a missing file.
    case ENOTDIR: return ProfileProblem::NoSuchFile;
    case EACCES:
    case EPERM: return ProfileProblem::PermissionDenied;
    case ENAMETOOLONG: return ProfileProblem::PathTooLong;
    case ENOMEM: return ProfileProblem::OutOfMemory;
    case ELOOP: return ProfileProblem::NotRegularFile; // a listed file swapped for a link
    // Any other error, such as EIO, is reported as a plain read error.
    default: return ProfileProblem::ReadError;
    }
}

ProfileProblem ProblemOf(const OpenRefusal& refusal)
{
    switch (refusal.kind) {
    // A refusal of kind None on a failed open still falls through to ReadError, so a failure never
    // goes unreported.
    case OpenRefusal::None: break;
    case OpenRefusal::System: return ProblemOfError(refusal.error);
    case OpenRefusal::Folder: return ProfileProblem::Folder;
    case OpenRefusal::NotRegularFile: return ProfileProblem::NotRegularFile;
    case OpenRefusal::TooLarge: return ProfileProblem::TooLarge;
    }
    return ProfileProblem::ReadError;
}

// The file a name or path stands for, opened through the checked open (a regular file within
// the size limit, never blocking); an invalid descriptor when there is none, and `problem`
// says why.
FileDescriptor OpenResolved(const ProfileFolders& folders, const std::string& nameOrPath, std::uint64_t& size,
                            ProfileProblem* problem)
{
    // The same variable goes to Resolve and then to OpenRegularFile, so whatever Resolve leaves in
    // it governs the open.
    bool followLink = true;
    const fs::path path = folders.Resolve(nameOrPath, followLink);
    // An empty path means no folder holds the name and it is not an openable path.
    if (path.empty()) {
        Tell(problem, ProfileProblem::NoSuchFile);
        return FileDescriptor();
    }
    OpenRefusal refusal;
    FileDescriptor fd = OpenRegularFile(path.c_str(), followLink, ColourServices::kMaxProfileBytes, size, &refusal);
    // The problem is written only on failure; a successful open leaves *problem untouched.
    if (fd.get() < 0)
        Tell(problem, ProblemOf(refusal));
    return fd;
}

} // namespace

ColourServices::ColourServices(std::vector<fs::path> folders) : m_folders(std::move(folders)) {}

bool ColourServices::EnumerateProfiles(std::vector<std::string>& names) const
{
    // Cleared both before and on failure, so a caller never sees a partial or stale list.
    names.clear();
    try {
        m_folders.Enumerate(names);
    } catch (const std::exception&) {
        names.clear();
        return false;
    }
    return true;
}

fs::path ColourServices::Resolve(const std::string& nameOrPath) const
{
    // Only the resolved path is returned; the link setting is discarded.
    bool followLink = true;
    return m_folders.Resolve(nameOrPath, followLink);
}

bool ColourServices::ReadProfileFile(const std::string& nameOrPath, std::vector<std::uint8_t>& bytes,
                                     ProfileProblem* problem) const
{
    try {
        std::uint64_t size = 0;
        const FileDescriptor fd = OpenResolved(m_folders, nameOrPath, size, problem);
        if (fd.get() < 0)
            return false;
        // The size comes from the checked open, so it is at most kMaxProfileBytes (64 MiB), and
        // the cast cannot truncate. The allocation may still throw bad_alloc, which is caught
        // below.
        bytes.assign(static_cast<std::size_t>(size), 0);
        // A short read, for instance from a file that shrank after the open, is a read error
        // rather than a truncated profile.
        if (ReadFromStart(fd.get(), bytes.data(), bytes.size()) != bytes.size()) {
            Tell(problem, ProfileProblem::ReadError);
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        // A fine profile under memory pressure is not "not a profile".
        Tell(problem, ProfileProblem::OutOfMemory);
        return false;
    } catch (const std::exception&) {
        Tell(problem, ProfileProblem::ReadError);
        return false;
    }
}

ProfileHandle ColourServices::OpenProfile(const std::string& nameOrPath, ProfileProblem* problem) const
{
    std::vector<std::uint8_t> bytes;
    if (!ReadProfileFile(nameOrPath, bytes, problem))
        return {};
    try {
        // OpenBytes may throw bad_alloc while building the handle. The file was readable, so this
        // reports OutOfMemory.
        return OpenBytes(std::move(bytes), problem);
    } catch (const std::bad_alloc&) {
        Tell(problem, ProfileProblem::OutOfMemory);
        return {};
    }
}

bool ColourServices::ReadProfileHeader(const std::string& nameOrPath, std::uint8_t header[kHeaderSize],
                                       ProfileProblem* problem) const
{
    try {
        std::uint64_t size = 0;
        const FileDescriptor fd = OpenResolved(m_folders, nameOrPath, size, problem);
        // The open comes first, so a missing file reports its problem even when header is null. A
        // null header returns false without setting a problem.
        if (fd.get() < 0 || !header)
            return false;
        // The header and the tag count: what the whole-file open checks before LittleCMS.
        std::uint8_t head[IccHeader::kTagTableOffset] = {};
        bool failed = false;
        const std::size_t read = ReadFromStart(fd.get(), head, sizeof head, &failed);
        // An I/O failure is told apart from a file too short to hold a header and tag count; the
        // short file is reported as NotProfile below.
        if (failed) {
            Tell(problem, ProfileProblem::ReadError);
            return false;
        }
        if (read != sizeof head || !LooksLikeProfile(head, sizeof head)) {
            Tell(problem, ProfileProblem::NotProfile);
            return false;
        }
        // Only the 128 header bytes are copied out; the tag count was needed just for the check.
        std::memcpy(header, head, kHeaderSize);
        return true;
    } catch (const std::bad_alloc&) {
        Tell(problem, ProfileProblem::OutOfMemory);
        return false;
    } catch (const std::exception&) {
        Tell(problem, ProfileProblem::ReadError);
        return false;
    }
}

ProfileHandle OpenProfileFromMemory(const void* data, std::size_t size, ProfileProblem* problem)
{
    // Null data is refused even with size 0.
    if (!data) {
        Tell(problem, ProfileProblem::NotProfile);
        return {};
    }
    // Checked before copying, so oversized input is never allocated. A size of exactly 64 << 20
    // passes, and one byte more gives TooLarge.
    if (size > ColourServices::kMaxProfileBytes) {
        Tell(problem, ProfileProblem::TooLarge);
        return {};
    }
    try {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        return OpenBytes(std::vector<std::uint8_t>(begin, begin + size), problem);
    } catch (const std::bad_alloc&) {
        Tell(problem, ProfileProblem::OutOfMemory);
        return {};
    }
}

std::string ProfileDescription(const ProfileHandle& profile)
{
    auto* cms = static_cast<cmsHPROFILE>(profile.get());
    if (!cms)
        return {};
    // Called with no buffer, it returns the size needed, including the terminator; 0 means there
    // is no description.
    const cmsUInt32Number size = cmsGetProfileInfoASCII(cms, cmsInfoDescription, "en", "US", nullptr, 0);
    if (size == 0)
        return {};
    std::string text(size, '\0');
    cmsGetProfileInfoASCII(cms, cmsInfoDescription, "en", "US", text.data(), size);
    // Cuts at the first NUL, since the reported size can exceed the text.
    text.resize(strnlen(text.c_str(), text.size()));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // For example, "\tsRGB\n" becomes " sRGB " and then "sRGB". The last non-space exists because
    // a first one was found.
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

bool GetColorProfileHeader(const ProfileHandle& profile, std::uint8_t header[ColourServices::kHeaderSize])
{
    const auto* stored = profile.bytes();
    // Only stored bytes are read; a handle with just a LittleCMS parse gives false.
    if (!header || !stored || stored->size() < ColourServices::kHeaderSize)
        return false;
    std::memcpy(header, stored->data(), ColourServices::kHeaderSize);
    return true;
}

std::uint32_t GetCountColorProfileElements(const ProfileHandle& profile)
{
    if (const auto* stored = profile.bytes()) {
        // The stored table takes precedence; the LittleCMS count is used only when there are no
        // stored bytes.
        return TagTable(stored->data(), stored->size()).Count();
    }
    if (profile.get()) {
        const cmsInt32Number count = cmsGetTagCount(static_cast<cmsHPROFILE>(profile.get()));
        // A negative count from LittleCMS is clamped to 0.
        return count > 0 ? static_cast<std::uint32_t>(count) : 0;
    }
    return 0;
}

bool GetColorProfileElementTag(const ProfileHandle& profile, std::uint32_t index, std::uint32_t& tag)
{
    if (const auto* stored = profile.bytes()) {
        TagEntry entry;
        // Checked against the stated count first; TagTable::Entry then refuses entries whose data
        // lies outside the bytes.
        if (index > GetCountColorProfileElements(profile) ||
            !TagTable(stored->data(), stored->size()).Entry(index, entry))
            return false;
        tag = entry.signature;
        return true;
    }
    // Refusing index 0 keeps index - 1 from wrapping around.
    if (!profile.get() || index < 1 || index > GetCountColorProfileElements(profile))
        return false;
    // LittleCMS counts tags from 0, so index 1 reads its tag 0.
    tag = cmsGetTagSignature(static_cast<cmsHPROFILE>(profile.get()), index - 1);
    return true;
}

bool GetColorProfileElement(const ProfileHandle& profile, std::uint32_t tag, std::uint32_t offset,
                            std::uint32_t& size, void* buffer)
{
    const std::uint8_t* element = nullptr;
    std::uint32_t elementSize = 0;
    std::vector<std::uint8_t> fromLcms;
    if (const auto* stored = profile.bytes()) {
        const TagTable table(stored->data(), stored->size());
        TagEntry entry;
        if (!table.Find(tag, entry))
            return false;
        // This points into the handle's own bytes and stays valid only while the handle holds
        // them; fromLcms owns the copy in the other branch.
        element = table.Data() + entry.offset;
        elementSize = entry.size;
    } else if (profile.get()) {
        auto* cms = static_cast<cmsHPROFILE>(profile.get());
        const auto signature = static_cast<cmsTagSignature>(tag);
        if (!cmsIsTag(cms, signature))
            return false;
        // A first call with no buffer gets the raw size; the second call below fills the vector.
        const cmsUInt32Number rawSize = cmsReadRawTag(cms, signature, nullptr, 0);
        try {
            fromLcms.resize(rawSize);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (rawSize && cmsReadRawTag(cms, signature, fromLcms.data(), rawSize) != rawSize)
            return false;
        element = fromLcms.data();
        elementSize = rawSize;
    } else {
        return false;
    }
    // An offset equal to the element's size is allowed and leaves 0 bytes available.
    if (offset > elementSize)
        return false;
    const std::uint32_t available = elementSize - offset;
    if (!buffer) {
        size = available;
        return true;
    }
    // For example, a 20-byte element read from offset 8 into a 100-byte buffer copies 12 bytes and
    // sets size to 12.
    const std::uint32_t copied = std::min(size, available);
    if (copied)
        std::memcpy(buffer, element + offset, copied);
    size = copied;
    return true;
}

void CloseColorProfile(ProfileHandle& profile) { profile.reset(); }

} // namespace quillon
