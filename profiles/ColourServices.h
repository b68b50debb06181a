#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "profiles/IccHeader.h"
#include "profiles/ProfileFolders.h"
#include "profiles/ProfileHandle.h"
#include "profiles/ProfileProblem.h"

namespace quillon {

// The colour-management services every profile operation goes through: enumeration of the
// installed profiles (ProfileFolders), opening through the checked file reads
// (app/SafeFile.h), header and tag access, element reads. Header, tag table and elements are
// read from the profile's own bytes, bounds-checked (profiles/IccHeader.h); LittleCMS parses
// the same bytes for transforms.
class ColourServices {
public:
    static constexpr std::size_t kHeaderSize = IccHeader::kSize;
    // Larger files are not taken as profiles (real ones stay far below).
    static constexpr std::uintmax_t kMaxProfileBytes = 64u << 20;
    static constexpr int kMaxFolderDepth = ProfileFolders::kMaxFolderDepth;
    static constexpr std::size_t kMaxListedProfiles = ProfileFolders::kMaxListedProfiles;
    static constexpr std::size_t kMaxListedPerFolder = ProfileFolders::kMaxListedPerFolder;
    static constexpr std::size_t kMaxVisitedPerFolder = ProfileFolders::kMaxVisitedPerFolder;

    explicit ColourServices(std::vector<std::filesystem::path> folders = DefaultFolders());

    static std::vector<std::filesystem::path> DefaultFolders() { return ProfileFolders::DefaultFolders(); }

    const std::vector<std::filesystem::path>& Folders() const { return m_folders.Folders(); }

    // ProfileFolders::Enumerate; false only when the list could not be built (out of memory).
    bool EnumerateProfiles(std::vector<std::string>& names) const;

    // A listed name resolves through the folders in order; an absolute path opens directly.
    // An empty handle when the file is missing, unreadable or not a profile; `problem`
    // (when given) then says which.
    ProfileHandle OpenProfile(const std::string& nameOrPath, ProfileProblem* problem = nullptr) const;
    // The whole file OpenProfile would parse, read through the same checked descriptor;
    // false when it cannot be read (or memory runs out), and `problem` says why.
    bool ReadProfileFile(const std::string& nameOrPath, std::vector<std::uint8_t>& bytes,
                         ProfileProblem* problem = nullptr) const;

    // The 128 header bytes of the file the name would open, reading nothing else: false
    // unless OpenProfile would give a handle (a regular file within the size limit, with the
    // profile signature and room for its tag count), LittleCMS's parse aside.
    bool ReadProfileHeader(const std::string& nameOrPath, std::uint8_t header[kHeaderSize],
                           ProfileProblem* problem = nullptr) const;

    // The file the name would open, or an empty path.
    std::filesystem::path Resolve(const std::string& nameOrPath) const;

private:
    ProfileFolders m_folders;
};

// Same checks as a file open, on bytes already in memory (copied).
ProfileHandle OpenProfileFromMemory(const void* data, std::size_t size, ProfileProblem* problem = nullptr);

// The 128 header bytes as stored. False when the handle holds no stored bytes.
bool GetColorProfileHeader(const ProfileHandle& profile, std::uint8_t header[ColourServices::kHeaderSize]);

// The tag count as the tag table states it (not checked against the file: the walk is).
std::uint32_t GetCountColorProfileElements(const ProfileHandle& profile);

// Signature of tag `index` (from 1). False past the table, or when the entry or the element it
// points to lies outside the profile: that ends a tag walk.
bool GetColorProfileElementTag(const ProfileHandle& profile, std::uint32_t index, std::uint32_t& tag);

// Element of `tag` exactly as stored. Without a buffer, size becomes the element's size from
// `offset` on. With one, at most `size` bytes are copied and size becomes the number copied.
// False when there is no such tag or the offset lies past the element.
bool GetColorProfileElement(const ProfileHandle& profile, std::uint32_t tag, std::uint32_t offset,
                            std::uint32_t& size, void* buffer);

void CloseColorProfile(ProfileHandle& profile);

// The profile's description (its 'desc' tag, English where it has several) as one line of
// printable text: control characters become spaces, blanks at either end are dropped.
// Empty when it has none.
std::string ProfileDescription(const ProfileHandle& profile);

} // namespace quillon
