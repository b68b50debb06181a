#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quillon {

// Reading files that may be hostile or not files at all (a FIFO, a device, a folder, a
// link swapped in between a look and the open): the profile loader and prefs.dat share it.

// An open descriptor, closed once; release() hands it back for a checked close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Why OpenRegularFile gave no descriptor: the open or fstat failed (with the system's errno),
// or what it opened is a folder, some other file that is not regular (a FIFO, a device, a
// socket), or larger than allowed.
struct OpenRefusal {
    enum Kind : std::uint8_t { None, System, Folder, NotRegularFile, TooLarge };
    Kind kind = None;
    int error = 0; // errno, for System
};

// Opens first and checks what was opened, so a file swapped between a look and the open
// cannot make the read block or grow: non-blocking (a FIFO or device returns at once), then
// the descriptor must be a regular file of at most maxBytes. Without followLink a final
// link is refused (O_NOFOLLOW). An invalid descriptor when any of it fails, and `refusal`
// (when given) says why; size is the file's size otherwise.
FileDescriptor OpenRegularFile(const char* path, bool followLink, std::uint64_t maxBytes, std::uint64_t& size,
                               OpenRefusal* refusal = nullptr);

// Reads up to `size` bytes from the start; the number read, short only at the end of the
// file or on a read error (then `failed`, when given, is set).
std::size_t ReadFromStart(int fd, std::uint8_t* buffer, std::size_t size, bool* failed = nullptr);

// Writes all the bytes; false on an error or a short write.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);

} // namespace quillon
