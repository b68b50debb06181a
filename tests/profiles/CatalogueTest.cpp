/*
 * Tests the profile catalogue. CompareNames folds ASCII capitals to lower case, then compares
 * bytes as unsigned values. CompareByFileName applies the same rule to the bare name after the
 * last '/' or '\'. The device and named-colour filters work from the class and colour-space
 * signatures. Enumerate follows a count-then-fill protocol: a null buffer asks for the count, and
 * a too-small buffer is filled only up to its room. BuildList returns device or named-colour
 * records sorted on the bare name, for both the fixture folder and an installed system folder.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profiles/ProfileCatalogue.h"
#include "tests/profiles/Fixtures.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Builds a record that carries only a file name. strncpy copies at most one byte fewer than the
// field holds, so the last byte keeps the record's default value.
ProfileRecord Record(const char* name)
{
    ProfileRecord r;
    std::strncpy(r.fileName, name, sizeof r.fileName - 1);
    return r;
}

// Copies the names out so they can be found and compared as std::string.
std::vector<std::string> Names(const std::vector<ProfileRecord>& list)
{
    std::vector<std::string> names;
    for (const auto& r : list)
        names.emplace_back(r.fileName);
    return names;
}

bool Listed(const std::vector<ProfileRecord>& list, const std::string& name)
{
    const auto names = Names(list);
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Each pair is checked in both orders, so the comparison must also be antisymmetric. Worked
// example: in "_x" vs "Z", the 'Z' folds to 'z' (0x7A) before comparing, so '_' (0x5F) still sorts
// first. A byte above 0x7F sorts above 'z', so bytes are compared as unsigned.
TEST(CatalogueCompare, FoldsCapitalsThenComparesBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc.icc", "ABC.icc", 0},
        {"Apple.icc", "banana.icc", -1},
        {"apple.icc", "Banana.icc", -1},
        {"_x.icc", "a.icc", -1},     // '_' (0x5F) sorts below 'a' (0x61)
        {"_x.icc", "Z.icc", -1},     // 'Z' (0x5A) folds to 'z' (0x7A) first, so '_' stays below
        {"a_b.icc", "aB.icc", -1},   // '_' below 'b'
        {"sRGB.icc", "srgb.icc", 0},
        {"a.icc", "a.icc.bak", -1},  // a prefix sorts first
        {"9.icc", "A.icc", -1},      // digits below letters
        {"\xC9t\xE9.icc", "zz.icc", 1}, // bytes above 0x7F are not folded
        // Colour names of a named-colour profile sort the same way.
        {"Paper", "paper", 0},
        {"_Underline", "aqua", -1},
        {"aqua", "Brick", -1},
        {"ZINC", "\xc3\xa9", -1},
        {"mid", "mid grey", -1},
        {"night", "Mid grey", 1},
    };
    for (const auto& c : cases) {
        const int got = CompareNames(c.a, c.b);
        // Only the sign of the result is specified, and this expression reduces any int to -1, 0
        // or 1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
        const int back = CompareNames(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

// Only the part after the last separator takes part in the comparison. For example,
// "colord/sRGB.icc" compares as "sRGB.icc" against "AdobeRGB.icc" and sorts after it.
TEST(CatalogueCompare, FileNamesCompareOnThePartAfterTheLastSeparator)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"colord/sRGB.icc", "AdobeRGB.icc", 1},
        {"z/apple.icc", "a/Banana.icc", -1},
        {"x/y/Same.icc", "same.icc", 0},
        {"dir/", "a.icc", -1}, // empty part sorts first
    };
    for (const auto& c : cases) {
        const int got = CompareByFileName(Record(c.a), Record(c.b));
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
    // The bare name points into the given string, and a name without a separator comes back whole.
    EXPECT_STREQ(BareFileName("a/b/c.icc"), "c.icc");
    EXPECT_STREQ(BareFileName("c.icc"), "c.icc");
}

// One rule for the name a profile is shown, sorted and exported by: the part after the last
// '/' or '\'.
TEST(BareFileName, PartAfterTheLastSeparator)
{
    EXPECT_STREQ(BareFileName("sRGB.icc"), "sRGB.icc");
    // Backslash counts as a separator just as '/' does, so Windows-style paths give their last
    // part.
    EXPECT_STREQ(BareFileName("C:\\color\\x.icm"), "x.icm");
    EXPECT_STREQ(BareFileName("nested/Upper_Case.ICM"), "Upper_Case.ICM");
    EXPECT_STREQ(BareFileName("a\\b.icc"), "b.icc");
    EXPECT_STREQ(BareFileName("dir/a\\b.icc"), "b.icc");
    // A name that ends in a separator has an empty bare name.
    EXPECT_STREQ(BareFileName("trailing/"), "");
    EXPECT_STREQ(BareFileName(""), "");
    // The sort compares the same parts: "a\\b.icc" sorts as "b.icc".
    EXPECT_LT(CompareByFileName(Record("a\\b.icc"), Record("c.icc")), 0);
    EXPECT_GT(CompareByFileName(Record("z\\y.icc"), Record("x.icc")), 0);
}

// A device profile needs both a device class (display, output or input) and one of the listed
// colour spaces. Grey display profiles and an output profile in the five-colour space fail. The
// named-colour test looks only at the class, so any colour space passes.
TEST(CatalogueFilter, DeviceAndNamedColourFilters)
{
    struct Case {
        std::uint32_t profileClass, colourSpace;
        bool device, named;
    };
    const Case cases[] = {
        {sig::Display, sig::Rgb, true, false},     {sig::Output, sig::Cmyk, true, false},
        {sig::Input, sig::SixColour, true, false}, {sig::Display, sig::Gray, false, false},
        {sig::Link, sig::Rgb, false, false},       {sig::Abstract, sig::Lab, false, false},
        {sig::ColourSpaceClass, sig::Rgb, false, false},
        {sig::NamedColourClass, sig::Rgb, false, true}, {sig::NamedColourClass, sig::Lab, false, true},
        {sig::Output, MakeSignature('5', 'C', 'L', 'R'), false, false},
    };
    for (const auto& c : cases) {
        ProfileRecord r;
        r.profileClass = c.profileClass;
        r.colourSpace = c.colourSpace;
        EXPECT_EQ(IsDeviceProfile(r), c.device) << std::hex << c.profileClass << " " << c.colourSpace;
        EXPECT_EQ(IsNamedColourProfile(r), c.named) << std::hex << c.profileClass << " " << c.colourSpace;
    }
}

// The first call passes a null buffer, so it only counts. The 12345 placed in count beforehand
// must be ignored, and the call answers MoreThanRoom with the number of names listed.
TEST(CatalogueEnumerate, CountThenFillProtocol)
{
    ProfileCatalogue catalogue(FixtureServices());
    std::uint32_t count = 12345;
    ASSERT_EQ(catalogue.Enumerate(nullptr, count), EnumerationResult::MoreThanRoom);
    const std::uint32_t listed = count;
    ASSERT_GT(listed, 10u);

    std::vector<ProfileRecord> records(listed);
    count = listed;
    // The second call has room for every listed name and returns Ok. Its count is how many records
    // were actually filled.
    ASSERT_EQ(catalogue.Enumerate(records.data(), count), EnumerationResult::Ok);
    // Broken files are listed by name but cannot be opened: they are dropped.
    EXPECT_LT(count, listed);
    records.resize(count);
    for (const char* broken : {"broken_zero_length.icc", "broken_random.icc", "broken_truncated_header.icc"})
        EXPECT_FALSE(Listed(records, broken)) << broken;
    EXPECT_TRUE(Listed(records, "broken_tag_past_end.icc")) << "it opens; only its tag walk fails";
    // Enumerate sorts on the whole file name with CompareNames. BuildList sorts on the bare name.
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return CompareNames(a.fileName, b.fileName) < 0;
    }));

    // Less room than profiles: exactly the room is filled, the rest untouched.
    std::vector<ProfileRecord> few(5);
    std::strcpy(few[4].fileName, "untouched");
    // With room for 4 of the names, the call reports MoreThanRoom and sets count back to the full
    // listed total, not to 4. It writes the first four sorted records and leaves the fifth slot
    // alone.
    count = 4;
    EXPECT_EQ(catalogue.Enumerate(few.data(), count), EnumerationResult::MoreThanRoom);
    EXPECT_EQ(count, listed);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(few[i].fileName), std::string(records[i].fileName));
    EXPECT_STREQ(few[4].fileName, "untouched");
}

TEST(CatalogueEnumerate, NoInstalledProfilesGivesEmptyLists)
{
    // The only folder does not exist, so nothing is listed. The calls must still give their usual
    // results and must not fail.
    ProfileCatalogue none(ColourServices({FixtureDir() / "no_such_folder"}));
    std::uint32_t count = 7;
    // Even with zero profiles, a size query with a null buffer answers MoreThanRoom.
    EXPECT_EQ(none.Enumerate(nullptr, count), EnumerationResult::MoreThanRoom);
    EXPECT_EQ(count, 0u);
    ProfileRecord one;
    count = 1;
    // With room for one and nothing to list, the result is Ok and count is 0.
    EXPECT_EQ(none.Enumerate(&one, count), EnumerationResult::Ok);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(none.BuildList(ProfileListKind::Device).empty());
    EXPECT_TRUE(none.BuildList(ProfileListKind::NamedColour).empty());
}

TEST(CatalogueLists, DeviceListOverTheFixtures)
{
    // The list holds only device profiles. Grey, link, abstract, named-colour and broken files are
    // all left out.
    const auto list = ProfileCatalogue(FixtureServices()).BuildList(ProfileListKind::Device);
    struct Case {
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {"rgb_printer.icc", true},    {"cmyk_scanner.icc", true},      {"six_printer.icc", true},
        {"nested/Upper_Case.ICM", true}, {"grey_monitor.icc", false}, {"device_link.icc", false},
        {"lab_abstract.icc", false},  {"named_rgb_n3.icc", false},     {"broken_random.icc", false},
        {"broken_zero_length.icc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Listed(list, c.name), c.listed) << c.name;
    for (const auto& r : list)
        EXPECT_TRUE(IsDeviceProfile(r)) << r.fileName;
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const auto& a, const auto& b) { return CompareByFileName(a, b) < 0; }));
    // Sorted on the bare name: nested/Upper_Case.ICM comes after six_printer.icc.
    const auto names = Names(list);
    // The record keeps its folder prefix, but sorting uses the bare "Upper_Case.ICM". That folds
    // to 'u', which sorts after the 's' of "six_printer.icc".
    const auto upper = std::find(names.begin(), names.end(), "nested/Upper_Case.ICM");
    const auto six = std::find(names.begin(), names.end(), "six_printer.icc");
    EXPECT_LT(six, upper);
}

TEST(CatalogueLists, NamedColourListTakesAnyColourSpace)
{
    const auto list = ProfileCatalogue(FixtureServices()).BuildList(ProfileListKind::NamedColour);
    // Named-colour profiles are listed whatever their colour space, including ones with an empty
    // or missing colour element.
    for (const char* name : {"named_rgb_n3.icc", "named_cmyk_n0.icc", "named_lab_empty.icc", "named_no_element.icc"})
        EXPECT_TRUE(Listed(list, name)) << name;
    for (const auto& r : list)
        EXPECT_EQ(r.profileClass, sig::NamedColourClass) << r.fileName;
    EXPECT_FALSE(Listed(list, "rgb_printer.icc"));
}

TEST(CatalogueLists, RealInstalledRgbProfilesAreInTheDeviceList)
{
    // The test is skipped when InstalledSrgb finds nothing, so it runs only on machines with a
    // system sRGB profile.
    if (InstalledSrgb().empty())
        GTEST_SKIP() << "no installed sRGB profile";
    const auto list = ProfileCatalogue(ColourServices({"/usr/share/color/icc"})).BuildList(ProfileListKind::Device);
    // The listed name is the path relative to the searched folder, with '/' separators, so it is
    // built the same way here.
    const std::string listed = std::filesystem::path(InstalledSrgb()).lexically_relative("/usr/share/color/icc").generic_string();
    ASSERT_TRUE(Listed(list, listed)) << listed;
    for (const auto& r : list)
        EXPECT_TRUE(IsDeviceProfile(r));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const auto& a, const auto& b) { return CompareByFileName(a, b) < 0; }));
}
