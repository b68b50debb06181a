/*
 * Tests the quillon-gamut command through its Main entry point with in-memory streams: argument
 * parsing, number formatting, its English messages against the string table, and the lines printed
 * for volumes, coverages, inside checks, named colours, slices, rings and installed profiles.
 * Fixture profiles and scratch folders supply the inputs. Each run's exit status, standard output
 * and standard error are compared as whole lines, or as line prefixes where the figures vary.
 * Failure cases check the message text and that output for the usable inputs is still printed.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "gamut/ProfileShape.h"
#include "profiles/ColourServices.h"
#include "tests/support/ScratchFolder.h"
#include "tools/gamut_cli/GamutCommand.h"

using namespace quillon;
using namespace quillon::cli;

namespace {

// QUILLON_FIXTURE_DIR is a string literal, so it joins the "/" at compile time.
std::string Fixture(const char* name) { return std::string(QUILLON_FIXTURE_DIR "/") + name; }

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Captures Main's two streams so a test can compare stdout and stderr separately from the exit
// status.
Outcome RunTool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    Outcome outcome;
    outcome.status = Main(args, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// Splits on newlines; getline yields no empty last element for the trailing newline.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(GamutCommandArguments, Table)
{
    const struct {
        std::vector<std::string> args;
        ParseStatus status;
        std::size_t profiles;
        std::size_t colours;
        const char* named;
    } cases[] = {
        {{"a.icc"}, ParseStatus::Run, 1, 0, ""},
        {{"a.icc", "b.icc", "--lab", "50,0,0", "--lab=+60,-1.5e1,3"}, ParseStatus::Run, 2, 2, ""},
        {{"--named", "n.icc", "a.icc"}, ParseStatus::Run, 1, 0, "n.icc"},
        {{"--named=n.icc", "--", "-odd.icc"}, ParseStatus::Run, 1, 0, "n.icc"},
        {{"a.icc", "--help"}, ParseStatus::Help, 0, 0, ""},
        {{"-h"}, ParseStatus::Help, 0, 0, ""},
        {{"a.icc", "--version", "--help"}, ParseStatus::Version, 0, 0, ""},
        {{}, ParseStatus::Usage, 0, 0, ""},
        {{"--lab", "50,0,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50,0,0,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50,x,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50, 0,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "nan,0,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50,inf,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50,1e999,0"}, ParseStatus::Usage, 0, 0, ""},
        // Too small for a double is 0, not an overflow; past 1e300 no verdict could be given.
        {{"a.icc", "--lab", "1e-400,0,0"}, ParseStatus::Run, 1, 1, ""},
        {{"a.icc", "--lab", "50,-0.00001e-99999999999999999999,+1e-320"}, ParseStatus::Run, 1, 1, ""},
        {{"a.icc", "--lab", "50,1e300,-1e300"}, ParseStatus::Run, 1, 1, ""},
        {{"a.icc", "--lab", "50,1e301,0"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50,0,-1.8e308"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--lab", "50,0,10000e400"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--named", "n.icc", "--named", "m.icc"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--named="}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--volume"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--slice", "50", "--slice=7.5", "--rings"}, ParseStatus::Run, 1, 0, ""},
        {{"a.icc", "--slice"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--slice", "fifty"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--slice", "nan"}, ParseStatus::Usage, 0, 0, ""},
        {{"a.icc", "--rings=1"}, ParseStatus::Usage, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const ParseResult result = ParseArguments(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(result.status, c.status) << joined;
        // A Usage result must always carry an error text to print.
        if (c.status == ParseStatus::Usage) {
            EXPECT_FALSE(result.error.empty()) << joined;
        }
        // Only Run results carry options worth checking.
        if (c.status != ParseStatus::Run)
            continue;
        EXPECT_EQ(result.options.profiles.size(), c.profiles) << joined;
        EXPECT_EQ(result.options.colours.size(), c.colours) << joined;
        EXPECT_EQ(result.options.namedFile, c.named) << joined;
    }
    // Numbers keep their text for the output and their value for the test.
    LabArgument colour;
    // "+60" keeps its sign as typed while its value is 60.0.
    ASSERT_TRUE(ParseLab("+60,-1.5e1,3", colour));
    EXPECT_EQ(colour.text[0], "+60");
    EXPECT_EQ(colour.text[1], "-1.5e1");
    EXPECT_EQ(colour.value.L, 60.0);
    EXPECT_EQ(colour.value.a, -15.0);
    EXPECT_EQ(colour.value.b, 3.0);
}

TEST(GamutCommandFormat, Figures)
{
    // Volumes round to whole numbers: 832434.5 prints as 832435.
    EXPECT_EQ(FormatVolume(832434.5), "832435");
    EXPECT_EQ(FormatVolume(0.0), "0");
    EXPECT_EQ(FormatTwoDecimals(100.0), "100.00");
    // 56.149 rounds to two decimals as 56.15.
    EXPECT_EQ(FormatTwoDecimals(56.149), "56.15");
    EXPECT_EQ(FormatTwoDecimals(0.0), "0.00");
    EXPECT_EQ(FormatOneDecimal(1234.56), "1234.6");
    EXPECT_EQ(FormatOneDecimal(0.0), "0.0");
}

// The messages are the window's own: the English column of the string table.
TEST(GamutCommandMessages, MatchTheStringTable)
{
    std::ifstream table(QUILLON_SOURCE_DIR "/resources/strings.tsv");
    ASSERT_TRUE(table);
    int checked = 0;
    for (std::string line; std::getline(table, line);) {
        // Rows are id, tab, English text, then possibly more columns; empty lines, '#' comments
        // and lines without a tab are skipped.
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        const int id = std::stoi(line.substr(0, tab));
        const std::size_t second = line.find('\t', tab + 1);
        // When there is no second tab, second is npos and the length is still huge, so substr
        // takes the rest of the line.
        const std::string english = line.substr(tab + 1, second - tab - 1);
        for (int wanted : {1004, 1014, 1016, 1024, 1026, 1027, 1031, 1032})
            if (id == wanted) {
                EXPECT_EQ(english, EnglishMessage(id)) << id;
                ++checked;
            }
        // Problems run from 1 to OutOfMemory; 0 is None, whose reason text is empty.
        for (int p = 1; p <= int(ProfileProblem::OutOfMemory); ++p)
            if (ReasonFor(ProfileProblem(p)) == id) {
                EXPECT_EQ(english, EnglishReason(ProfileProblem(p))) << id;
                ++checked;
            }
    }
    // The total expects one row for each of the eight ids and one for each problem's reason; a row
    // missing from the table lowers it.
    EXPECT_EQ(checked, 8 + int(ProfileProblem::OutOfMemory));
}

// Every message the builder can lead to has its words: a line never ends after the path.
TEST(GamutCommandMessages, EveryBuildResultHasItsTexts)
{
    for (const ProfileShapeResult result :
         {ProfileShapeResult::CannotLoadProfile, ProfileShapeResult::CannotLoadLabProfile,
          ProfileShapeResult::UnsupportedColourSpace, ProfileShapeResult::CannotUseProfile,
          ProfileShapeResult::OutOfMemory}) {
        const ShapeMessages messages = MessagesFor(result);
        // Every failing result has a reason id, and any id it leads to, reason or follow-up, must
        // have English words.
        EXPECT_NE(messages.reason, 0) << int(result);
        for (int id : {messages.reason, messages.then}) {
            if (id != 0) {
                EXPECT_STRNE(EnglishMessage(id), "") << id;
            }
        }
    }
    EXPECT_EQ(MessagesFor(ProfileShapeResult::Ok).reason, 0);
    EXPECT_EQ(MessagesFor(ProfileShapeResult::Ok).then, 0);
    EXPECT_EQ(MessagesFor(ProfileShapeResult::OutOfMemory).reason, 1004);
    EXPECT_STREQ(EnglishReason(ProfileProblem::None), "");
    for (int p = 1; p <= int(ProfileProblem::OutOfMemory); ++p)
        EXPECT_STRNE(EnglishReason(ProfileProblem(p)), "") << p;
}

TEST(GamutCommand, HelpAndUsage)
{
    const Outcome help = RunTool({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_NE(help.out.find("Usage: quillon-gamut"), std::string::npos);
    EXPECT_NE(help.out.find("coverage <i> <j> <percent>"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    const Outcome version = RunTool({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    // QUILLON_VERSION is a string literal joined at compile time, so the version line is exactly
    // the tool name, a space, the version and a newline.
    EXPECT_EQ(version.out, "quillon-gamut " QUILLON_VERSION "\n");
    EXPECT_TRUE(version.err.empty());
    const Outcome usage = RunTool({"--lab", "1,2"});
    EXPECT_EQ(usage.status, kExitUsage);
    EXPECT_TRUE(usage.out.empty());
    // A usage error writes nothing to stdout and points to --help on stderr.
    EXPECT_NE(usage.err.find("--help"), std::string::npos);
}

TEST(GamutCommand, FiguresVerdictsAndCounts)
{
    const std::string display = Fixture("rgb_display.icc"), printer = Fixture("cmyk_output.icc");
    const Outcome run = RunTool({display, printer, "--lab", "50,0,0", "--lab", "50,200,0", "--named",
                                 Fixture("named_lab_probe.icc")});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // 2 volume lines, coverage each way between the 2 profiles, 2 colours checked in each of 2
    // profiles, and 1 named line per profile.
    ASSERT_EQ(lines.size(), 2u + 2u + 4u + 2u) << run.out;
    // volume <i> <integer> <path>
    for (std::size_t i = 0; i < 2; ++i) {
        std::istringstream line(lines[i]);
        std::string word, path;
        long long volume = 0;
        int index = 0;
        line >> word >> index >> volume >> path;
        EXPECT_EQ(word, "volume");
        EXPECT_EQ(index, int(i) + 1);
        EXPECT_GT(volume, 100000);
        EXPECT_EQ(path, i == 0 ? display : printer);
    }
    // Coverage lines come in both orders, 1 against 2 and then 2 against 1.
    EXPECT_EQ(lines[2].rfind("coverage 1 2 ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("coverage 2 1 ", 0), 0u);
    // The ink model's light comes through the display's primaries: the printer lies inside.
    EXPECT_EQ(lines[3], "coverage 2 1 100.00");
    // The colour 50,0,0 lies inside both gamuts at distance 0.00, while 50,200,0 lies outside
    // both.
    EXPECT_EQ(lines[4], "inside 1 50 0 0 yes 0.00");
    EXPECT_EQ(lines[5].rfind("inside 1 50 200 0 no ", 0), 0u);
    EXPECT_EQ(lines[6], "inside 2 50 0 0 yes 0.00");
    EXPECT_EQ(lines[7].rfind("inside 2 50 200 0 no ", 0), 0u);
    EXPECT_EQ(lines[8], "named 1 6 10");
    EXPECT_EQ(lines[9].rfind("named 2 ", 0), 0u);
    // Both named lines end in the same last figure, 10.
    EXPECT_EQ(lines[9].substr(lines[9].size() - 3), " 10");
}

TEST(GamutCommand, SlicesAndRings)
{
    const std::string display = Fixture("srgb_like.icc"), printer = Fixture("cmyk_output.icc");
    // The --slice and --rings options apply to every profile, wherever they stand among the
    // arguments.
    const Outcome run = RunTool({display, "--slice", "50", "--rings", printer, "--slice=+0", "--slice", "120"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // 2 volume lines, 2 coverage lines, 3 slices for each of 2 profiles, then 10 rings for each.
    ASSERT_EQ(lines.size(), 2u + 2u + 2u * 3u + 2u * 10u) << run.out;
    std::vector<long long> volume(2);
    for (std::size_t i = 0; i < 2; ++i) {
        std::istringstream line(lines[i]);
        std::string word;
        int index;
        line >> word >> index >> volume[i];
    }
    // slice <i> <L as typed> <area, one decimal>: nothing at black or above white.
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string prefix = "slice " + std::to_string(k + 1) + " ";
        // Slice lines start at index 4, three per profile, so profile 2's are 7, 8 and 9.
        EXPECT_EQ(lines[4 + 3 * k].rfind(prefix + "50 ", 0), 0u) << lines[4 + 3 * k];
        // Skipping the prefix and "50 " leaves just the area.
        const double area = std::stod(lines[4 + 3 * k].substr(prefix.size() + 3));
        EXPECT_GT(area, 3000.0);
        // Counting from the decimal point, ".x" has length 2, which is exactly one digit after it.
        EXPECT_EQ(lines[4 + 3 * k].substr(lines[4 + 3 * k].find('.')).size(), 2u); // one decimal
        EXPECT_EQ(lines[5 + 3 * k], prefix + "+0 0.0");
        EXPECT_EQ(lines[6 + 3 * k], prefix + "120 0.0");
    }
    // ring <i> <L> <volume below it>: growing with L, at 100 the whole volume.
    for (std::size_t k = 0; k < 2; ++k) {
        long long last = -1;
        for (int level = 0; level < 10; ++level) {
            // Ring lines start at index 10, ten per profile, at L = 10, 20, ..., 100.
            std::istringstream line(lines[10 + 10 * k + std::size_t(level)]);
            std::string word;
            int index = 0, L = 0;
            long long below = -1;
            line >> word >> index >> L >> below;
            EXPECT_EQ(word, "ring");
            EXPECT_EQ(index, int(k) + 1);
            EXPECT_EQ(L, 10 * (level + 1));
            EXPECT_GE(below, last);
            last = below;
        }
        // The ray integral against the divergence volume: the same solid.
        EXPECT_NEAR(double(last) / double(volume[k]), 1.0, 0.005);
    }
}

TEST(GamutCommand, UnusableFilesAreReportedAndTheRestStillPrinted)
{
    const std::string missing = Fixture("no_such_profile.icc"), grey = Fixture("grey_monitor.icc");
    const Outcome run = RunTool({missing, Fixture("rgb_display.icc"), grey, "--lab", "60,0,0", "--named",
                                 Fixture("named_lab_empty.icc")});
    EXPECT_EQ(run.status, kExitUnusableFile);
    // A missing file gives one line; the grey profile gives two, the unsupported space and then
    // the failed shape.
    EXPECT_EQ(run.err, "quillon-gamut: " + missing + ": Unable to load selected profile. (no such file)\n" +
                           "quillon-gamut: " + grey + ": Unsupported color space.\n" + "quillon-gamut: " + grey +
                           ": Unable to build gamut shape.\n");
    const std::vector<std::string> lines = Lines(run.out);
    // With one usable profile there is no coverage line: only volume, one inside check and the
    // named line.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0].rfind("volume 2 ", 0), 0u); // numbered by argument position
    EXPECT_EQ(lines[1], "inside 2 60 0 0 yes 0.00");
    EXPECT_EQ(lines[2], "named 2 0 0"); // a library without colours
}

TEST(GamutCommand, UnusableNamedColourFiles)
{
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"no_such_library.icc", "Unable to load NCP profile. (no such file)"},
        {"rgb_display.icc", "Unable to read the NCP profile's colors."},
        {"named_no_element.icc", "Unable to read the NCP profile's colors."},
    };
    for (const auto& c : cases) {
        const Outcome run = RunTool({Fixture("rgb_display.icc"), "--named", Fixture(c.file)});
        EXPECT_EQ(run.status, kExitUnusableFile) << c.file;
        EXPECT_EQ(run.err, "quillon-gamut: " + Fixture(c.file) + ": " + c.message + "\n") << c.file;
        // A named-colour failure still lets the profile's volume line through.
        EXPECT_EQ(Lines(run.out).size(), 1u) << c.file; // the volume line still comes
    }
}

// The reason the system knows follows the window's message, in parentheses.
TEST(GamutCommand, LoadFailuresSayWhy)
{
    const quillon::testing::ScratchFolder folder("quillon_tool_reasons_");
    const std::string huge = (folder / "huge.icc").string(), fifo = (folder / "pipe.icc").string();
    std::filesystem::copy_file(Fixture("rgb_display.icc"), huge);
    // One byte past the limit is enough to be judged too large.
    std::filesystem::resize_file(huge, ColourServices::kMaxProfileBytes + 1); // sparse
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {huge, "larger than 64 MB"},
        {fifo, "not a regular file"},
        {Fixture("no_such_profile.icc"), "no such file"},
        {QUILLON_FIXTURE_DIR, "a folder, not a file"},
        {"/dev/null", "not a regular file"},
        {Fixture("not_a_profile.txt"), "not an ICC profile"},
        {Fixture("broken_zero_length.icc"), "not an ICC profile"},
        {Fixture("broken_tag_past_end.icc"), "damaged tag table"},
        {Fixture("rgb_display.icc") + "/inside.icc", "no such file"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunTool({c.path});
        EXPECT_EQ(run.status, kExitUnusableFile) << c.path;
        EXPECT_EQ(run.err, "quillon-gamut: " + c.path + ": Unable to load selected profile. (" + c.reason + ")\n");
        // A profile that fails to load prints nothing on stdout.
        EXPECT_TRUE(run.out.empty()) << c.path;
    }
}

// Distances of far and tiny colours come out as numbers, whole: no "inf", no cut digits.
TEST(GamutCommand, ColoursAtTheEndsOfTheRange)
{
    const Outcome run = RunTool({Fixture("rgb_display.icc"), "--lab", "50,1e-300,0", "--lab", "1e-400,0,0",
                                 "--lab", "50,1e160,0", "--lab", "50,-1e300,1e300"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    // A tiny a of 1e-300 keeps its typed text in the output.
    EXPECT_EQ(lines[1], "inside 1 50 1e-300 0 yes 0.00"); // the centre
    EXPECT_EQ(lines[2].rfind("inside 1 1e-400 0 0 ", 0), 0u);
    for (std::size_t i : {std::size_t(3), std::size_t(4)}) {
        std::istringstream line(lines[i]);
        std::string word, index, L, a, b, verdict, distance;
        line >> word >> index >> L >> a >> b >> verdict >> distance;
        EXPECT_EQ(verdict, "no") << lines[i];
        const double value = std::stod(distance);
        // Squaring 1e300 alone would overflow a double, so a finite distance near sqrt(2) * 1e300
        // shows the computation survives that range.
        const double expected = i == 3 ? 1e160 : std::sqrt(2.0) * 1e300;
        EXPECT_NEAR(value / expected, 1.0, 1e-12) << lines[i];
        // The distance is printed in full with two decimals, never in exponent form.
        EXPECT_EQ(distance.substr(distance.size() - 3), ".00") << lines[i];
    }
}

// A stream whose writes fail, as standard output does on a full disk or once closed.
class FailingBuffer : public std::streambuf {
protected:
    // Returning eof from overflow and 0 from xsputn makes every write fail, which sets the
    // stream's badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(GamutCommand, OutputThatCannotBeWrittenIsAnError)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 std::vector<std::string>{Fixture("rgb_display.icc")}}) {
        FailingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        // Both the help text and a normal run must notice the failed write and end with
        // kExitUnusableFile.
        EXPECT_EQ(Main(args, out, err), kExitUnusableFile) << args[0];
        EXPECT_EQ(err.str().rfind("quillon-gamut: cannot write the output", 0), 0u) << err.str();
    }
}

} // namespace

namespace {

TEST(GamutCommand, InstalledProfilesOneALineWithoutTheFilesThatAreNone)
{
    const quillon::testing::ScratchFolder folder("quillon_tool_installed_");
    namespace fs = std::filesystem;
    fs::create_directories(folder / "sub");
    fs::copy_file(Fixture("srgb_like.icc"), folder / "srgb_like.icc");
    // The sub folder checks that the listing looks into folders inside the given one.
    fs::copy_file(Fixture("cmyk_output.icc"), folder / "sub" / "cmyk_output.icc");
    fs::copy_file(Fixture("broken_truncated_header.icc"), folder / "broken.icc");
    fs::copy_file(Fixture("not_a_profile.txt"), folder / "text.icc");
    std::ostringstream out, err;
    // The broken header and the text file named .icc are left out without any message on stderr.
    EXPECT_EQ(ListInstalled(ColourServices({folder.path()}), out, err), kExitOk);
    EXPECT_TRUE(err.str().empty()) << err.str();
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u) << out.str();
    // Each line is the class signature, the colour space, the full path and then the profile's
    // description.
    const std::string first = "installed mntr RGB " + (folder / "srgb_like.icc").string() + ' ';
    const std::string second = "installed prtr CMYK " + (folder / "sub" / "cmyk_output.icc").string() + ' ';
    EXPECT_EQ(lines[0], first + "Quillon test sRGB-like");
    EXPECT_EQ(lines[1], second + "Quillon test CMYK output");

    EXPECT_EQ(ParseArguments(std::vector<std::string>{"--installed"}).status, ParseStatus::Installed);
    std::ostringstream none, noneErr;
    // A folder that does not exist lists nothing and still ends with kExitOk.
    EXPECT_EQ(ListInstalled(ColourServices({folder / "missing"}), none, noneErr), kExitOk);
    EXPECT_TRUE(none.str().empty());
}

} // namespace
