#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quillon::testing_app {

using Bytes = std::vector<unsigned char>;

// A fresh, empty folder named after the running test, of its own (mkdtemp): another run of
// the same test at the same time never shares it.
inline std::filesystem::path MakeTestFolder(const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() /
                           (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_XXXXXX"))
                              .string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a test folder from " + pattern);
    return fs::path(pattern);
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace quillon::testing_app
