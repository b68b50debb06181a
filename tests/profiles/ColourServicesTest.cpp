/*
 * Tests ColourServices, which searches an ordered list of folders for ICC profiles. Folders are
 * walked recursively, and names are relative to their folder; a folder earlier in the list hides
 * the same name in a later one. Missing or locked folders, dangling links and directory links must
 * not stop or loop the walk. The default folders come from HOME, XDG_DATA_HOME and XDG_DATA_DIRS.
 * The tests also cover which names open, the byte-exact header, tag and element reads, and that
 * ReadProfileHeader agrees with a full OpenProfile. A FIFO swapped in must never block a read, and
 * a per-folder cap keeps one flooded folder from hiding the next.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include "profiles/ColourServices.h"
#include "tests/profiles/Fixtures.h"

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A scratch folder removed at the end of the test.
struct TempFolder {
    fs::path path;
    // The path includes the process id and the current test's name, so parallel runs and other
    // tests never share a folder. Removing it first clears anything a crashed earlier run left
    // behind.
    TempFolder()
    {
        path = fs::temp_directory_path() / ("quillon_profiles_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        // The error_code overloads keep the destructor from throwing.
        std::error_code ec;
        // The "locked" folder has no permissions, so they are restored first to let remove_all
        // enter it and delete its contents.
        fs::permissions(path / "locked", fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

} // namespace

TEST(ColourServicesEnumerate, ListsIccFilesRecursivelyByRelativeName)
{
    std::vector<std::string> names;
    // Names are relative to the folder, with '/' for nested files. Upper-case .ICM counts, while
    // .txt and .stamp files are not listed.
    ASSERT_TRUE(FixtureServices().EnumerateProfiles(names));
    for (const char* name : {"rgb_printer.icc", "cmyk_scanner.icc", "nested/Upper_Case.ICM",
                             "shadow/first/same.icc", "broken_zero_length.icc"})
        EXPECT_TRUE(Contains(names, name)) << name;
    EXPECT_FALSE(Contains(names, "not_a_profile.txt"));
    EXPECT_FALSE(Contains(names, "profile_fixtures.stamp"));
}

TEST(ColourServicesEnumerate, EarlierFolderHidesTheSameNameLater)
{
    const fs::path shadow = FixtureDir() / "shadow";
    // Both folders hold "same.icc", so the first one's file must win.
    ColourServices services({shadow / "first", shadow / "second"});
    std::vector<std::string> names;
    ASSERT_TRUE(services.EnumerateProfiles(names));
    std::sort(names.begin(), names.end());
    // The shared name appears once in the merged list.
    EXPECT_EQ(names, (std::vector<std::string>{"only_second.icc", "same.icc"}));
    // Opening the shared name finds the first folder's printer, not the second's grey monitor.
    EXPECT_EQ(services.Resolve("same.icc"), shadow / "first" / "same.icc");
    EXPECT_EQ(services.Resolve("only_second.icc"), shadow / "second" / "only_second.icc");
}

TEST(ColourServicesEnumerate, SkipsMissingAndUnreadableFoldersAndDanglingLinks)
{
    TempFolder temp;
    // The setup has one real profile, a link to a file that does not exist, and a folder made
    // unreadable with a profile inside. It also has a directory link back to the folder itself.
    fs::copy_file(FixtureDir() / "rgb_printer.icc", temp.path / "good.icc");
    fs::create_symlink(temp.path / "gone.icc", temp.path / "dangling.icc");
    fs::create_directory(temp.path / "locked");
    fs::copy_file(FixtureDir() / "rgb_printer.icc", temp.path / "locked" / "hidden.icc");
    fs::permissions(temp.path / "locked", fs::perms::none);
    // A link back up would loop if directory links were followed.
    fs::create_directory_symlink(temp.path, temp.path / "loop");

    // The missing and locked folders come first, so a failure there must not stop the listing from
    // reaching the readable folder. The call must still report success.
    ColourServices services({temp.path / "missing", temp.path / "locked", temp.path});
    std::vector<std::string> names;
    ASSERT_TRUE(services.EnumerateProfiles(names));
    EXPECT_TRUE(Contains(names, "good.icc"));
    EXPECT_FALSE(Contains(names, "dangling.icc"));
    // A name that was never listed can still be asked for, and the dangling link must not open.
    EXPECT_FALSE(services.OpenProfile("dangling.icc"));
}

namespace {

// Sets HOME and the two XDG variables for one scope (nullptr unsets) and puts them back after.
class ScopedDataEnvironment {
public:
    // Saves the three variables when the object is built. The destructor puts each one back, or
    // unsets it if it was absent before.
    ScopedDataEnvironment() : m_saved{Save("HOME"), Save("XDG_DATA_HOME"), Save("XDG_DATA_DIRS")} {}
    ~ScopedDataEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // A null value unsets the variable instead of setting it to an empty string.
    static void Set(const char* name, const char* value)
    {
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }

private:
    using Saved = std::pair<const char*, std::optional<std::string>>;
    // The value is copied out, because later setenv calls may invalidate the pointer getenv
    // returned. An absent variable is kept as nullopt so it can be unset on restore.
    static Saved Save(const char* name)
    {
        const char* value = std::getenv(name);
        return {name, value ? std::optional<std::string>(value) : std::nullopt};
    }
    // The names are string literals from the constructor, so storing the pointers is enough.
    std::vector<Saved> m_saved;
};

} // namespace

TEST(ColourServicesEnumerate, DefaultFoldersFollowTheFreedesktopVariables)
{
    struct Case {
        const char* home;
        const char* dataHome;
        const char* dataDirs;
        std::vector<std::string> expected;
    };
    // Expected folder orders. User folders ($XDG_DATA_HOME, or ~/.local/share, each giving /icc
    // and /color/icc, then ~/.color/icc) come first. Next come the data dirs, or /usr/local/share
    // and /usr/share when XDG_DATA_DIRS is unset, each with /color/icc. /var/lib/color/icc is
    // always last. A relative XDG_DATA_HOME, empty list entries and relative list entries are all
    // ignored.
    const Case cases[] = {
        {"/home/q", nullptr, nullptr,
         {"/home/q/.local/share/icc", "/home/q/.local/share/color/icc", "/home/q/.color/icc",
          "/usr/local/share/color/icc", "/usr/share/color/icc", "/var/lib/color/icc"}},
        {"/home/q", "/data", "/a:/b/",
         {"/data/icc", "/data/color/icc", "/home/q/.color/icc", "/a/color/icc", "/b/color/icc",
          "/var/lib/color/icc"}},
        {"/home/q", "relative", "::/x:rel",
         {"/home/q/.local/share/icc", "/home/q/.local/share/color/icc", "/home/q/.color/icc",
          "/x/color/icc", "/var/lib/color/icc"}},
        // Without HOME only an absolute XDG_DATA_HOME gives user folders; nothing relative.
        {nullptr, nullptr, "/usr/share", {"/usr/share/color/icc", "/var/lib/color/icc"}},
        {nullptr, "/data", "/usr/share",
         {"/data/icc", "/data/color/icc", "/usr/share/color/icc", "/var/lib/color/icc"}},
    };
    // One saver wraps the whole loop, so the variables are restored after the last case, and each
    // case overwrites all three.
    ScopedDataEnvironment environment;
    for (const auto& c : cases) {
        ScopedDataEnvironment::Set("HOME", c.home);
        ScopedDataEnvironment::Set("XDG_DATA_HOME", c.dataHome);
        ScopedDataEnvironment::Set("XDG_DATA_DIRS", c.dataDirs);
        std::vector<std::string> got;
        // Both sides are normalised, so a trailing slash such as "/b/" cannot make equal folders
        // differ.
        for (const auto& folder : ColourServices::DefaultFolders())
            got.push_back(folder.lexically_normal().string());
        std::vector<std::string> expected;
        for (const auto& e : c.expected)
            expected.push_back(fs::path(e).lexically_normal().string());
        EXPECT_EQ(got, expected) << (c.home ? c.home : "no HOME") << ' ' << (c.dataHome ? c.dataHome : "-");
    }
}

TEST(ColourServicesEnumerate, UserColourFolderIsListedAndHidesTheSystemCopy)
{
    // A profile in $XDG_DATA_HOME/color/icc is found by the default catalogue, and under a
    // name shared with a system folder it is the user's file that opens.
    TempFolder temp;
    const fs::path user = temp.path / "data" / "color" / "icc";
    const fs::path system = temp.path / "system" / "color" / "icc";
    fs::create_directories(user);
    fs::create_directories(system);
    fs::copy_file(FixtureDir() / "rgb_printer.icc", user / "mine.icc");
    fs::copy_file(FixtureDir() / "rgb_printer.icc", user / "shared.icc");
    // The same name exists in both places, but with different contents, so the test can tell which
    // file is resolved.
    fs::copy_file(FixtureDir() / "cmyk_scanner.icc", system / "shared.icc");
    ScopedDataEnvironment environment;
    ScopedDataEnvironment::Set("HOME", temp.path.c_str());
    ScopedDataEnvironment::Set("XDG_DATA_HOME", (temp.path / "data").c_str());
    ScopedDataEnvironment::Set("XDG_DATA_DIRS", (temp.path / "system").c_str());
    // The services are built after the variables are set, so the default folders are read from
    // this scope's environment.
    const ColourServices services;
    std::vector<std::string> names;
    ASSERT_TRUE(services.EnumerateProfiles(names));
    EXPECT_TRUE(Contains(names, "mine.icc"));
    // A name shared with the system folder is listed only once.
    EXPECT_EQ(std::count(names.begin(), names.end(), "shared.icc"), 1);
    EXPECT_EQ(services.Resolve("shared.icc"), user / "shared.icc");
}

TEST(ColourServicesOpen, OpensProfilesAndRefusesEverythingElse)
{
    struct Case {
        std::string name;
        bool opens;
    };
    // A full path opens directly. A relative name that climbs out with ".." is refused, as are an
    // empty name and a folder.
    const Case cases[] = {
        {"rgb_printer.icc", true},
        {"nested/Upper_Case.ICM", true},
        {Fixture("cmyk_scanner.icc"), true}, // full path
        {"many_tags.icc", true},             // LittleCMS refuses it, the tags stay readable
        {"broken_tag_past_end.icc", true},   // fails later, in the tag walk
        {"broken_truncated_header.icc", false},
        {"broken_zero_length.icc", false},
        {"broken_random.icc", false},
        {"not_a_profile.txt", false},
        {"missing.icc", false},
        {"", false},
        {"../fixtures/rgb_printer.icc", false}, // a listed name stays inside its folder
        {"nested", false},                      // a folder
    };
    const auto services = FixtureServices();
    for (const auto& c : cases)
        EXPECT_EQ(bool(services.OpenProfile(c.name)), c.opens) << c.name;
}

TEST(ColourServicesOpen, HeaderTagsAndElementsAreTheStoredBytes)
{
    const auto bytes = ReadFile(Fixture("rgb_printer.icc"));
    ASSERT_GT(bytes.size(), 200u);
    // The same checks run on a profile opened from a file and on one opened from the same bytes in
    // memory.
    for (bool fromMemory : {false, true}) {
        ProfileHandle profile = fromMemory ? OpenProfileFromMemory(bytes.data(), bytes.size())
                                           : FixtureServices().OpenProfile("rgb_printer.icc");
        ASSERT_TRUE(profile);
        EXPECT_NE(profile.get(), nullptr) << "LittleCMS opens the same bytes";
        std::uint8_t header[ColourServices::kHeaderSize];
        ASSERT_TRUE(GetColorProfileHeader(profile, header));
        // The copied header is the first kHeaderSize bytes of the file, unchanged.
        EXPECT_EQ(0, std::memcmp(header, bytes.data(), sizeof header));

        std::uint32_t count = GetCountColorProfileElements(profile);
        ASSERT_GT(count, 0u);
        // Element indices start at 1.
        for (std::uint32_t i = 1; i <= count; ++i) {
            std::uint32_t tag = 0, stated = 0, offset = 0, size = 0;
            ASSERT_TRUE(GetColorProfileElementTag(profile, i, tag));
            // In the ICC layout, the tag table starts at byte 132: a 128-byte header plus a 4-byte
            // tag count. Each entry is 12 bytes: the signature, then the offset, then the size.
            ReadBigEndian32(bytes.data(), bytes.size(), 132 + 12 * (i - 1), stated);
            ReadBigEndian32(bytes.data(), bytes.size(), 132 + 12 * (i - 1) + 4, offset);
            EXPECT_EQ(tag, stated);
            // A null buffer asks only for the element's size.
            ASSERT_TRUE(GetColorProfileElement(profile, tag, 0, size, nullptr));
            std::vector<std::uint8_t> element(size);
            std::uint32_t got = size;
            ASSERT_TRUE(GetColorProfileElement(profile, tag, 0, got, element.data()));
            EXPECT_EQ(got, size);
            // The element bytes must equal the file bytes at the offset given in the table.
            EXPECT_TRUE(std::equal(element.begin(), element.end(), bytes.begin() + offset));
        }
        std::uint32_t tag = 0, size = 0;
        // Index 0 and count + 1 are both out of range and must fail. A tag the profile lacks must
        // also fail.
        EXPECT_FALSE(GetColorProfileElementTag(profile, 0, tag));
        EXPECT_FALSE(GetColorProfileElementTag(profile, count + 1, tag));
        EXPECT_FALSE(GetColorProfileElement(profile, 0x6E636C32, 0, size, nullptr)); // no ncl2 here
        CloseColorProfile(profile);
        // Closing resets the handle, so it then tests false.
        EXPECT_FALSE(profile);
    }
}

TEST(ColourServicesOpen, ElementReadsHonourOffsetAndRoom)
{
    auto profile = FixtureServices().OpenProfile("rgb_printer.icc");
    ASSERT_TRUE(profile);
    std::uint32_t tag = 0, whole = 0;
    ASSERT_TRUE(GetColorProfileElementTag(profile, 1, tag));
    ASSERT_TRUE(GetColorProfileElement(profile, tag, 0, whole, nullptr));
    std::uint32_t size = 0;
    // Reading from offset 4 reports the size that remains, which is 4 less than the whole element.
    ASSERT_TRUE(GetColorProfileElement(profile, tag, 4, size, nullptr));
    EXPECT_EQ(size, whole - 4);
    std::uint8_t two[2];
    size = 2;
    // When the room is smaller than the element, exactly that many bytes are copied, and size
    // reports what was written.
    ASSERT_TRUE(GetColorProfileElement(profile, tag, 0, size, two));
    EXPECT_EQ(size, 2u);
    // An offset past the end of the element is refused.
    EXPECT_FALSE(GetColorProfileElement(profile, tag, whole + 1, size, nullptr));
}

TEST(ColourServicesOpen, TagWalkStopsAtEntriesOutsideTheFile)
{
    for (const char* name : {"broken_tag_past_end.icc", "broken_table_past_end.icc"}) {
        auto profile = FixtureServices().OpenProfile(name);
        ASSERT_TRUE(profile) << name;
        const std::uint32_t count = GetCountColorProfileElements(profile);
        std::uint32_t read = 0, tag = 0;
        // The walk stops at the first entry that cannot be read. A table pointing outside the file
        // must therefore yield fewer tags than the count claims.
        while (read < count && GetColorProfileElementTag(profile, read + 1, tag))
            ++read;
        EXPECT_LT(read, count) << name;
    }
    // The first entry of this one points past the end: nothing is readable through it.
    auto profile = FixtureServices().OpenProfile("broken_tag_past_end.icc");
    std::uint32_t tag = 0;
    EXPECT_FALSE(GetColorProfileElementTag(profile, 1, tag));
}

TEST(ColourServicesOpen, AdoptedLcmsProfilesStillAnswerTagQueries)
{
    const auto bytes = ReadFile(Fixture("rgb_printer.icc"));
    // Adopt wraps a handle made directly by LittleCMS, which keeps no stored copy of the file's
    // bytes.
    auto profile = ProfileHandle::Adopt(cmsOpenProfileFromMem(bytes.data(), bytes.size()));
    ASSERT_TRUE(profile);
    const std::uint32_t count = GetCountColorProfileElements(profile);
    EXPECT_GT(count, 0u);
    std::uint32_t tag = 0, size = 0;
    ASSERT_TRUE(GetColorProfileElementTag(profile, 1, tag));
    EXPECT_TRUE(GetColorProfileElement(profile, tag, 0, size, nullptr));
    EXPECT_GT(size, 0u);
    std::uint8_t header[ColourServices::kHeaderSize];
    // The header copy fails here even though tag queries work, because there are no stored bytes
    // to copy.
    EXPECT_FALSE(GetColorProfileHeader(profile, header)) << "no stored bytes to copy";
}

TEST(ColourServicesInstalled, RealFoldersListInstalledRgbProfiles)
{
    const std::string srgb = InstalledSrgb();
    const auto folders = ColourServices::DefaultFolders();
    // The test runs only when an sRGB profile is installed and /usr/share/color/icc is one of the
    // default folders.
    if (srgb.empty() || std::find(folders.begin(), folders.end(), fs::path("/usr/share/color/icc")) == folders.end())
        GTEST_SKIP() << "no installed sRGB profile in the default folders";
    std::vector<std::string> names;
    ASSERT_TRUE(ColourServices().EnumerateProfiles(names));
    const std::string listed = fs::path(srgb).lexically_relative("/usr/share/color/icc").generic_string();
    EXPECT_TRUE(Contains(names, listed)) << listed;
    // The profile opens both by its listed relative name and by its full path.
    EXPECT_TRUE(ColourServices().OpenProfile(listed));
    EXPECT_TRUE(ColourServices().OpenProfile(srgb));
}

namespace {

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line runs.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

// Listing reads headers only, and must keep exactly the files a whole open keeps.
TEST(ColourServicesHeader, ReadsTheHeaderExactlyWhenTheOpenWould)
{
    TempFolder temp;
    const auto printer = ReadFile(FixtureDir() / "rgb_printer.icc");
    ASSERT_GT(printer.size(), 132u);
    // Sparse files at the size limit and just past it, with a real header; a header cut
    // before the tag count; links to a profile and to a FIFO.
    WriteFile(temp.path / "at_limit.icc", {printer.begin(), printer.begin() + 132});
    // resize_file makes a sparse file of exactly the size limit, and a second one one byte over
    // it. Only the first must pass.
    fs::resize_file(temp.path / "at_limit.icc", ColourServices::kMaxProfileBytes);
    WriteFile(temp.path / "past_limit.icc", {printer.begin(), printer.begin() + 132});
    fs::resize_file(temp.path / "past_limit.icc", ColourServices::kMaxProfileBytes + 1);
    // 130 bytes stop before the tag count, which needs 132, so the header read must refuse it. A
    // file of exactly 132 bytes passes.
    WriteFile(temp.path / "no_tag_count.icc", {printer.begin(), printer.begin() + 130});
    WriteFile(temp.path / "header_only.icc", {printer.begin(), printer.begin() + 132});
    fs::create_symlink(FixtureDir() / "rgb_printer.icc", temp.path / "linked.icc");
    ASSERT_EQ(::mkfifo((temp.path / "fifo.icc").c_str(), 0600), 0);
    fs::create_symlink(temp.path / "fifo.icc", temp.path / "to_fifo.icc");

    struct Case {
        ColourServices services;
        std::vector<std::string> extra; // names not found by the walk
    };
    // Names the walk never produces are tried as well: a missing file, one that climbs out with
    // "..", a full path, and a FIFO reached by full path, by name and through a link.
    const Case cases[] = {
        {FixtureServices(), {"missing.icc", "../rgb_printer.icc", Fixture("cmyk_scanner.icc")}},
        {ColourServices({temp.path}), {(temp.path / "fifo.icc").string(), "fifo.icc", "to_fifo.icc"}},
    };
    std::size_t opened = 0;
    for (const auto& c : cases) {
        std::vector<std::string> names;
        ASSERT_TRUE(c.services.EnumerateProfiles(names));
        names.insert(names.end(), c.extra.begin(), c.extra.end());
        for (const auto& name : names) {
            std::uint8_t header[ColourServices::kHeaderSize] = {};
            const bool read = c.services.ReadProfileHeader(name, header);
            ProfileHandle handle = c.services.OpenProfile(name);
            // The header-only read must succeed for exactly the names that a full open accepts.
            ASSERT_EQ(read, bool(handle)) << name;
            if (!handle)
                continue;
            ++opened;
            std::uint8_t whole[ColourServices::kHeaderSize] = {};
            ASSERT_TRUE(GetColorProfileHeader(handle, whole));
            // On success, both routes must return the same header bytes.
            EXPECT_EQ(0, std::memcmp(header, whole, sizeof header)) << name;
        }
    }
    // The count of successful opens makes sure the comparison actually ran on many real profiles.
    EXPECT_GT(opened, 10u);
    const ColourServices temps({temp.path});
    std::uint8_t header[ColourServices::kHeaderSize] = {};
    for (const char* name : {"at_limit.icc", "header_only.icc", "linked.icc"})
        EXPECT_TRUE(temps.ReadProfileHeader(name, header)) << name;
    for (const char* name : {"past_limit.icc", "no_tag_count.icc", "fifo.icc", "to_fifo.icc"})
        EXPECT_FALSE(temps.ReadProfileHeader(name, header)) << name;
}

// A listed file exchanged with a FIFO over and over while it is opened: no read may block.
TEST(ColourServicesOpen, FileSwappedForAFifoNeverBlocks)
{
    TempFolder temp;
    fs::copy_file(FixtureDir() / "rgb_printer.icc", temp.path / "swap.icc");
    ASSERT_EQ(::mkfifo((temp.path / "other.icc").c_str(), 0600), 0);
    const ColourServices services({temp.path});

    std::atomic<bool> stop{false};
    // The reader loops over the header read and both opens until stopped. The number of rounds
    // shows it made progress.
    auto reader = std::async(std::launch::async, [&] {
        std::uint8_t header[ColourServices::kHeaderSize] = {};
        int rounds = 0;
        while (!stop) {
            services.ReadProfileHeader("swap.icc", header);
            services.OpenProfile("swap.icc");
            services.OpenProfile("other.icc");
            ++rounds;
        }
        return rounds;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    // RENAME_EXCHANGE swaps the two names atomically, so each one keeps changing between the
    // profile and the FIFO. The loop ends early if the reader has already finished.
    while (std::chrono::steady_clock::now() < until &&
           reader.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        ::renameat2(AT_FDCWD, (temp.path / "swap.icc").c_str(), AT_FDCWD, (temp.path / "other.icc").c_str(),
                    RENAME_EXCHANGE);
    stop = true;
    // A reader still running ten seconds after stop means an open blocked. Opening a FIFO for
    // reading waits until a writer appears.
    if (reader.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "an open blocked on the FIFO";
        // Release the blocked reader: a writer end lets its open return.
        while (reader.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            for (const char* name : {"swap.icc", "other.icc"}) {
                // A non-blocking write open succeeds only while a reader waits on the FIFO, and
                // that wakes the reader. Both names are tried because either may be the FIFO at
                // this moment.
                const int fd = ::open((temp.path / name).c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
    }
    // get() also rethrows anything the reader threw.
    EXPECT_GT(reader.get(), 0);
}

// 100,000 files in the first folder used to spend the whole cap on the names: each folder
// now has its share, so a later folder's profiles are still listed.
TEST(ColourServicesEnumerate, AFloodedFolderCannotHideTheNextOne)
{
    TempFolder temp;
    const fs::path flooded = temp.path / "flooded", later = temp.path / "later";
    fs::create_directories(flooded);
    fs::create_directories(later);
    // The first folder gets 50 more files than the per-folder cap. The empty files still count,
    // because listing goes by name.
    for (std::size_t i = 0; i < ColourServices::kMaxListedPerFolder + 50; ++i)
        std::ofstream{flooded / ("empty_" + std::to_string(i) + ".icc")};
    fs::copy_file(FixtureDir() / "named_rgb_n3.icc", later / "named.icc");

    std::vector<std::string> names;
    ASSERT_TRUE(ColourServices({flooded, later}).EnumerateProfiles(names));
    // Exactly the cap is taken from the flooded folder, plus the one profile in the later folder.
    EXPECT_EQ(names.size(), ColourServices::kMaxListedPerFolder + 1);
    EXPECT_TRUE(Contains(names, "named.icc"));
}
