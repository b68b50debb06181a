#pragma once
#include <cstdint>

namespace quillon {

// Why a profile file could not be used, as far as the system can tell: the data side names
// it, the window and the tool put it into words. None when it was used, or no reason is
// known.
enum class ProfileProblem : std::uint8_t {
    None = 0,
    NoSuchFile,             // missing, a dangling link, a folder on the way that is a file
    Folder,                 // a folder, not a file
    NotRegularFile,         // a FIFO, a device or a socket
    TooLarge,               // over ColourServices::kMaxProfileBytes
    PermissionDenied,
    ReadError,              // the system failed to read it, or it shrank while read
    NotProfile,             // too short, or without the profile signature
    DamagedTagTable,        // the tag table cannot be read to its end
    PathTooLong,            // a path no file of the system can have, or too long to keep
    UnsupportedClass,       // a profile without a device gamut (link, abstract, named colours)
    UnsupportedColourSpace, // not RGB, CMYK or six colours
    OutOfMemory,
};

} // namespace quillon
