#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace quillon::testing {

// A new folder of its own under the temporary folder, made by mkdtemp so that no other run
// of the same test (another build tree, another user of the machine) ever shares it;
// removed with everything in it when the object goes. The prefix may hold any bytes but '/'.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "quillon_test_")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        m_path = name.data();
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // Folders a test made unreadable are opened again first, so nothing is left behind.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace quillon::testing
