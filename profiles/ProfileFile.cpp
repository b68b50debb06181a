#include "profiles/ProfileFile.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "profiles/ColourServices.h"
#include "profiles/IccHeader.h"

namespace quillon {
namespace {

void ReadHeaderSignatures(const std::string& path, ProfileRecord& record)
{
    // The catalogue's header read: opened without blocking and checked on the descriptor, so
    // a folder, a FIFO or a file swapped for one costs nothing and never hangs.
    std::array<std::uint8_t, IccHeader::kSize> header{};
    if (!ColourServices().ReadProfileHeader(path, header.data()))
        return;
    const IccHeader fields = IccHeader::Parse(header.data(), header.size());
    record.profileClass = fields.profileClass;
    record.colourSpace = fields.colourSpace;
}

} // namespace

FileRecordResult RecordForProfileFile(const std::string& path, ProfileRecord& out)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return FileRecordResult::BadPath;
    if (path.size() >= std::size_t(ProfileRecord::kNameSize))
        return FileRecordResult::PathTooLong;
    ProfileRecord record;
    std::memcpy(record.fileName, path.data(), path.size());
    try {
        ReadHeaderSignatures(path, record);
    } catch (const std::exception&) {
        record.profileClass = 0;
        record.colourSpace = 0;
    }
    out = record;
    return FileRecordResult::Ok;
}

LoadResult LoadProfileFile(LoadedProfileSet& set, const std::string& path, LoadedProfile** loaded,
                           ProfileProblem* problem)
{
    ProfileProblem ignored = ProfileProblem::None;
    ProfileProblem& why = problem ? *problem : ignored;
    if (path.empty()) {
        why = ProfileProblem::NoSuchFile;
        return LoadResult::CannotOpen;
    }
    try {
        // Only an absolute path opens directly; a bare name would be looked up among the
        // installed profiles instead of the file the user named.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error) {
            why = ProfileProblem::NoSuchFile;
            return LoadResult::CannotOpen;
        }
        const std::string name = absolute.string();
        if (name.size() < LoadedProfile::kNameSize)
            return set.Load(name, loaded, problem);

        // Deep folders: the bytes through the loader's own checked open (a regular file within
        // the size limit, never blocking), then the same checks on them.
        std::vector<std::uint8_t> bytes;
        if (!ColourServices().ReadProfileFile(name, bytes, &why))
            return why == ProfileProblem::OutOfMemory ? LoadResult::NoMemory : LoadResult::CannotOpen;
        if (bytes.empty()) {
            why = ProfileProblem::NotProfile;
            return LoadResult::CannotOpen;
        }
        return set.LoadFromMemory(bytes.data(), bytes.size(), loaded, problem);
    } catch (const std::bad_alloc&) {
        // The path's own copies: a good profile under memory pressure is not a bad file.
        why = ProfileProblem::OutOfMemory;
        return LoadResult::NoMemory;
    }
}

} // namespace quillon
