/*
 * Checks LoadedProfileSet, which opens ICC profiles from a file or from memory into a capped list
 * of LoadedProfile records, along with the ColourServices readers behind it. Each load returns a
 * LoadResult and, on failure, a ProfileProblem that names the reason. The tests check that failed
 * or refused loads leave the set and the count of open ProfileHandles unchanged. They also cover
 * the stored header bytes, the limits of fifty profiles and two hundred tags, and that ReleaseAll
 * and destruction close every handle. Sets built with FixtureServices() take bare fixture names; a
 * default set takes the full paths used in the last test.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "profiles/LoadedProfile.h"
#include "profiles/ProfileRecord.h"
#include "tests/profiles/Fixtures.h"
#include "tests/support/ScratchFolder.h"

using namespace quillon;
using namespace quillon::testing;

TEST(LoadedProfileSet, ResultCodesPerFile)
{
    struct Case {
        std::string name;
        LoadResult result;
        std::uint32_t profileClass;
        // Defaults to None, since only the failing rows name a problem.
        ProfileProblem problem = ProfileProblem::None;
    };
    // Each device class reaches Ok. Damaged headers, tag tables reaching past the end, empty or
    // random files, a missing file and a name too long for the record each give CannotOpen with
    // their own reason.
    const Case cases[] = {
        {"rgb_printer.icc", LoadResult::Ok, sig::Output},
        {"cmyk_scanner.icc", LoadResult::Ok, sig::Input},
        {"grey_monitor.icc", LoadResult::Ok, sig::Display},
        {"named_rgb_n3.icc", LoadResult::Ok, sig::NamedColourClass},
        {Fixture("device_link.icc"), LoadResult::Ok, sig::Link},
        {"broken_truncated_header.icc", LoadResult::CannotOpen, 0, ProfileProblem::NotProfile},
        {"broken_tag_past_end.icc", LoadResult::CannotOpen, 0, ProfileProblem::DamagedTagTable},
        {"broken_table_past_end.icc", LoadResult::CannotOpen, 0, ProfileProblem::DamagedTagTable},
        {"broken_zero_length.icc", LoadResult::CannotOpen, 0, ProfileProblem::NotProfile},
        {"broken_random.icc", LoadResult::CannotOpen, 0, ProfileProblem::NotProfile},
        {"missing.icc", LoadResult::CannotOpen, 0, ProfileProblem::NoSuchFile},
        // Longer than a name holds.
        {std::string(300, 'a') + ".icc", LoadResult::CannotOpen, 0, ProfileProblem::PathTooLong},
    };
    for (const auto& c : cases) {
        // Snapshot per case, so a failed load is shown to close whatever it opened.
        const long open = ProfileHandle::OpenCount();
        LoadedProfileSet set(FixtureServices());
        LoadedProfile* profile = nullptr;
        ProfileProblem problem = ProfileProblem::None;
        EXPECT_EQ(set.Load(c.name, &profile, &problem), c.result) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        if (c.result == LoadResult::Ok) {
            ASSERT_NE(profile, nullptr);
            EXPECT_TRUE(profile->valid);
            // The record keeps the name exactly as passed, whether bare or a full path, as the
            // device_link row shows.
            EXPECT_EQ(profile->fileName, c.name);
            EXPECT_EQ(profile->ProfileClass(), c.profileClass) << c.name;
            EXPECT_GT(profile->tagCount, 0u);
            EXPECT_EQ(set.Count(), 1);
            EXPECT_EQ(set.At(0), profile);
        } else {
            EXPECT_EQ(profile, nullptr);
            EXPECT_EQ(set.Count(), 0) << "a failed load leaves the set as it was";
            EXPECT_EQ(ProfileHandle::OpenCount(), open) << c.name;
        }
    }
}

TEST(LoadedProfileSet, HeaderFieldsComeFromTheStoredHeader)
{
    LoadedProfileSet set(FixtureServices());
    LoadedProfile* profile = nullptr;
    ASSERT_EQ(set.Load("cmyk_scanner.icc", &profile), LoadResult::Ok);
    EXPECT_EQ(profile->ColourSpace(), sig::Cmyk);
    const auto bytes = ReadFile(Fixture("cmyk_scanner.icc"));
    // The record holds the 128-byte ICC header byte for byte as stored in the file.
    EXPECT_TRUE(std::equal(profile->header, profile->header + 128, bytes.begin()));
    EXPECT_NE(profile->handle.get(), nullptr);
}

TEST(LoadedProfileSet, FiftyFirstProfileIsRefusedAndChangesNothing)
{
    LoadedProfileSet set(FixtureServices());
    // kMaxProfiles loads of the same file all succeed; the same file may be loaded many times.
    for (int i = 0; i < LoadedProfileSet::kMaxProfiles; ++i)
        ASSERT_EQ(set.Load("rgb_printer.icc"), LoadResult::Ok) << i;
    const long open = ProfileHandle::OpenCount();
    LoadedProfile* profile = nullptr;
    EXPECT_EQ(set.Load("grey_monitor.icc", &profile), LoadResult::SetFull);
    // The full set is refused before the bytes are looked at, so even one invalid byte gives
    // SetFull rather than CannotOpen.
    EXPECT_EQ(set.LoadFromMemory("x", 1, &profile), LoadResult::SetFull);
    EXPECT_EQ(profile, nullptr);
    EXPECT_EQ(set.Count(), 50);
    EXPECT_EQ(ProfileHandle::OpenCount(), open);
    // An index past the last record gives null.
    EXPECT_EQ(set.At(50), nullptr);
}

TEST(LoadedProfileSet, MoreThanTwoHundredTagsLoadsTheFirstTwoHundred)
{
    LoadedProfileSet set(FixtureServices());
    LoadedProfile* profile = nullptr;
    ASSERT_EQ(set.Load("many_tags.icc", &profile), LoadResult::Ok);
    // The file has 250 tags, but the record keeps only the first 200, in file order.
    EXPECT_EQ(GetCountColorProfileElements(profile->handle), 250u);
    ASSERT_EQ(profile->tagCount, 200u);
    EXPECT_EQ(profile->tags[0], MakeSignature('T', '0', '0', '0'));
    EXPECT_EQ(profile->tags[199], MakeSignature('T', '1', '9', '9'));
}

TEST(LoadedProfileSet, ReleaseAllAndDestructionCloseEveryHandle)
{
    // The inner block ends the set's life, so the last check shows the destructor closes the two
    // handles still held.
    const long open = ProfileHandle::OpenCount();
    {
        LoadedProfileSet set(FixtureServices());
        ASSERT_EQ(set.Load("rgb_printer.icc"), LoadResult::Ok);
        ASSERT_EQ(set.Load(QUILLON_RUN_DIR "/GLP.icc"), LoadResult::Ok); // loaded by a later step of the same operation
        EXPECT_EQ(ProfileHandle::OpenCount(), open + 2);
        // ReleaseAll empties the set and closes its handles, and the set can be loaded again
        // afterwards.
        set.ReleaseAll();
        EXPECT_EQ(set.Count(), 0);
        EXPECT_EQ(ProfileHandle::OpenCount(), open);
        ASSERT_EQ(set.Load("cmyk_scanner.icc"), LoadResult::Ok);
        ASSERT_EQ(set.Load("grey_monitor.icc"), LoadResult::Ok);
        EXPECT_EQ(ProfileHandle::OpenCount(), open + 2);
    }
    EXPECT_EQ(ProfileHandle::OpenCount(), open);
}

TEST(LoadedProfileSet, LoadsFromMemoryWithTheSameChecks)
{
    const auto good = ReadFile(Fixture("rgb_printer.icc"));
    const auto broken = ReadFile(Fixture("broken_tag_past_end.icc"));
    LoadedProfileSet set(FixtureServices());
    EXPECT_EQ(set.LoadFromMemory(good.data(), good.size()), LoadResult::Ok);
    EXPECT_EQ(set.LoadFromMemory(broken.data(), broken.size()), LoadResult::CannotOpen);
    // A null pointer with a non-zero size is rejected as CannotOpen, and only the good load is
    // counted.
    EXPECT_EQ(set.LoadFromMemory(nullptr, 10), LoadResult::CannotOpen);
    EXPECT_EQ(set.Count(), 1);
}

// What kind of file it is, said where the system can tell: each failed load names it, by
// a listed name's folder, by a full path and (for what the header shows) by the header read.
TEST(LoadedProfileSet, FailedLoadsSayWhy)
{
    namespace fs = std::filesystem;
    // Each kind of bad file is built in a scratch folder so that its failure can be produced on
    // demand.
    const ScratchFolder folder("quillon_problems_");
    const auto path = [&folder](const char* name) { return (folder / name).string(); };
    fs::copy_file(Fixture("rgb_display.icc"), folder / "good.icc");
    fs::create_directory(folder / "folder.icc");
    // A named pipe exists but is not a regular file.
    ASSERT_EQ(::mkfifo(path("pipe.icc").c_str(), 0600), 0);
    fs::copy_file(Fixture("rgb_display.icc"), folder / "huge.icc");
    // Only the size matters, so the file is grown past kMaxProfileBytes without writing the bytes.
    fs::resize_file(folder / "huge.icc", ColourServices::kMaxProfileBytes + 1); // sparse
    // The link points to a file that does not exist, so it is reported as NoSuchFile, not as a
    // link.
    fs::create_symlink(folder / "gone.icc", folder / "dangling.icc");
    fs::create_symlink(folder / "folder.icc", folder / "folder_link.icc");
    std::ofstream(folder / "text.icc") << "Only some text, no profile.\n";
    fs::copy_file(Fixture("rgb_display.icc"), folder / "locked.icc");
    fs::permissions(folder / "locked.icc", fs::perms::none);
    // root ignores file permissions, so the locked file loads when the tests run as root.
    const bool permissionsBind = ::geteuid() != 0;

    const struct {
        std::string path;
        ProfileProblem problem;
    } cases[] = {
        {path("good.icc"), ProfileProblem::None},
        {path("missing.icc"), ProfileProblem::NoSuchFile},
        {path("dangling.icc"), ProfileProblem::NoSuchFile},
        {path("good.icc") + "/inside.icc", ProfileProblem::NoSuchFile},
        {path("folder.icc"), ProfileProblem::Folder},
        {path("folder_link.icc"), ProfileProblem::Folder},
        {path("pipe.icc"), ProfileProblem::NotRegularFile},
        {"/dev/null", ProfileProblem::NotRegularFile},
        {path("huge.icc"), ProfileProblem::TooLarge},
        {path("text.icc"), ProfileProblem::NotProfile},
        {path("locked.icc"), permissionsBind ? ProfileProblem::PermissionDenied : ProfileProblem::None},
        {"/" + std::string(5000, 'n') + ".icc", ProfileProblem::PathTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const bool loads = c.problem == ProfileProblem::None;
        // Default services, because every path here is full.
        LoadedProfileSet set;
        ProfileProblem problem = ProfileProblem::None;
        // Load is tried only for paths that fit in the record's name field; the 5000-character
        // path is checked only through the ColourServices readers.
        if (c.path.size() < LoadedProfile::kNameSize) {
            EXPECT_EQ(set.Load(c.path, nullptr, &problem), loads ? LoadResult::Ok : LoadResult::CannotOpen);
            EXPECT_EQ(problem, c.problem);
        }
        std::uint8_t header[ColourServices::kHeaderSize];
        problem = ProfileProblem::None;
        // The header reader also judges the bytes, so the text file fails here as NotProfile.
        EXPECT_EQ(ColourServices().ReadProfileHeader(c.path, header, &problem), loads);
        EXPECT_EQ(problem, c.problem);
        std::vector<std::uint8_t> bytes;
        problem = ProfileProblem::None;
        // The whole file is read before its bytes are judged: a text file reads well.
        EXPECT_EQ(ColourServices().ReadProfileFile(c.path, bytes, &problem),
                  loads || c.problem == ProfileProblem::NotProfile);
        // The whole-file reader reads the text file without complaint, so it reports None where
        // the others report NotProfile.
        EXPECT_EQ(problem, c.problem == ProfileProblem::NotProfile ? ProfileProblem::None : c.problem);
    }
    // In memory: the same words for the same faults.
    const auto text = ReadFile(folder / "text.icc");
    LoadedProfileSet set;
    ProfileProblem problem = ProfileProblem::None;
    // Memory loads report through the same ProfileProblem out-parameter as file loads.
    EXPECT_EQ(set.LoadFromMemory(text.data(), text.size(), nullptr, &problem), LoadResult::CannotOpen);
    EXPECT_EQ(problem, ProfileProblem::NotProfile);
}
