/*
 * Small POSIX helpers: a descriptor closed by its destructor, an open that checks the descriptor
 * it got, and read and write loops that retry when interrupted.
 */
#include "app/SafeFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor OpenRegularFile(const char* path, bool followLink, std::uint64_t maxBytes, std::uint64_t& size,
                               OpenRefusal* refusal)
{
    const auto refuse = [refusal](OpenRefusal::Kind kind, int error = 0) {
        if (refusal)
            *refusal = {kind, error};
        return FileDescriptor();
    };
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. O_NOCTTY keeps a terminal
    // from becoming the controlling terminal.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (!followLink)
        flags |= O_NOFOLLOW;
    FileDescriptor fd(::open(path, flags));
    struct stat info {};
    // errno comes from whichever call failed. A descriptor that did open is closed when fd goes
    // out of scope.
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        return refuse(OpenRefusal::System, errno);
    if (S_ISDIR(info.st_mode))
        return refuse(OpenRefusal::Folder);
    // A negative size is refused before the cast to unsigned.
    if (!S_ISREG(info.st_mode) || info.st_size < 0)
        return refuse(OpenRefusal::NotRegularFile);
    if (std::uint64_t(info.st_size) > maxBytes)
        return refuse(OpenRefusal::TooLarge);
    size = std::uint64_t(info.st_size);
    return fd;
}

std::size_t ReadFromStart(int fd, std::uint8_t* buffer, std::size_t size, bool* failed)
{
    std::size_t done = 0;
    if (failed)
        *failed = false;
    while (done < size) {
        // pread reads at explicit offsets, so the descriptor's current position neither matters
        // nor moves.
        const ssize_t n = ::pread(fd, buffer + done, size - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && failed)
            *failed = true;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure; otherwise the loop could spin forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace quillon
