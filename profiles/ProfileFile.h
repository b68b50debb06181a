#pragma once
#include <cstdint>
#include <string>

#include "profiles/LoadedProfile.h"
#include "profiles/ProfileRecord.h"

namespace quillon {

// Results of RecordForProfileFile.
enum class FileRecordResult : std::int16_t {
    Ok = 0,
    // The path does not fit in a record's name field; a cut path could name another file.
    PathTooLong = -1,
    // Empty, relative (it would be looked up in the profile folders instead) or holding a NUL.
    BadPath = -2,
};

// A record for a profile file the user picked outside the catalogue: its full path as the
// name, class and colour space from the 128-byte header. Only the header is read, so a huge
// or special file costs nothing here; a file whose header cannot be read (missing,
// unreadable, a folder, too short) gets class and colour space 0 and is refused by the load
// that follows, like any listed profile that cannot be opened.
FileRecordResult RecordForProfileFile(const std::string& path, ProfileRecord& out);

// Loads a profile file named by path into set. A relative path is taken from the current
// folder, never looked up among the installed profiles; a path too long for a LoadedProfile's
// name is read into memory through the same checked open and loaded from there. `problem`
// as for LoadedProfileSet::Load (NoMemory, with OutOfMemory, also when the path's own copies
// could not be made).
LoadResult LoadProfileFile(LoadedProfileSet& set, const std::string& path, LoadedProfile** loaded,
                           ProfileProblem* problem = nullptr);

} // namespace quillon
