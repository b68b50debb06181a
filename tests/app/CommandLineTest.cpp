/*
 * Tests command-line parsing, the help and version texts, the joining of relative paths to a
 * launch folder, and the choice of that folder from QUILLON_LAUNCH_DIR or the working directory.
 */
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/CommandLine.h"

namespace quillon {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, FilesOptionsAndErrors)
{
    // One expected parse: the action chosen, the file arguments kept in order, and the error text,
    // which is empty when there is none.
    struct Case {
        Args args;
        CommandLineAction action;
        Args files;
        std::string error;
    };
    // Worked cases: an unknown option gives Usage yet still collects later files, so --bogus with
    // a.icc keeps {a.icc}. With two unknown options only the first is named. A lone - is a file,
    // and after -- every argument is a file even when it starts with a dash. -h after a file still
    // gives Help and keeps the file, and --version before --help gives Version.
    const Case cases[] = {
        {{}, CommandLineAction::Run, {}, ""},
        {{"a.icc", "/b/c.icm"}, CommandLineAction::Run, {"a.icc", "/b/c.icm"}, ""},
        // Bytes stay as given: a Latin-1 name is not valid UTF-8.
        {{"caf\xe9.icc"}, CommandLineAction::Run, {"caf\xe9.icc"}, ""},
        {{"-", "x.icc"}, CommandLineAction::Run, {"-", "x.icc"}, ""},
        {{"--", "-dash.icc", "--help"}, CommandLineAction::Run, {"-dash.icc", "--help"}, ""},
        {{"--help"}, CommandLineAction::Help, {}, ""},
        {{"a.icc", "-h"}, CommandLineAction::Help, {"a.icc"}, ""},
        {{"--version", "--help"}, CommandLineAction::Version, {}, ""},
        {{"--bogus", "a.icc"}, CommandLineAction::Usage, {"a.icc"}, "unknown option --bogus"},
        // Qt's options are still in the list on the first reading: --help must win over them.
        {{"-platform", "xcb", "--help"}, CommandLineAction::Help, {"xcb"}, ""},
        {{"-x", "-y"}, CommandLineAction::Usage, {}, "unknown option -x"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        // The first argument labels each case, so a failure message points at its row.
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

TEST(CommandLineTest, HelpAndVersionTexts)
{
    // rfind with start position 0 is a starts-with test.
    EXPECT_EQ(VersionLine().rfind("quillon ", 0), 0u);
    EXPECT_EQ(VersionLine().back(), '\n');
    const std::string help = CommandLineHelp();
    EXPECT_EQ(help.rfind("Usage: quillon [FILE]...\n", 0), 0u);
    // Each option must appear indented by two spaces and followed by a space, as in an option
    // table.
    for (const char* option : {"--help", "--version", "--"})
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
}

TEST(CommandLineTest, RelativePathsJoinTheLaunchFolder)
{
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u", "a.icc", "/home/u/a.icc"},
        {"/home/u/", "./sub//b.icc", "/home/u/sub/b.icc"},
        {"/home/u", "/abs/c.icc", "/abs/c.icc"},
        {"/home/u", "/abs/./c.icc", "/abs/c.icc"},
        // Kept: /home/u/link/.. is not /home/u when link is a symbolic link to elsewhere.
        {"/home/u/link", "../d.icc", "/home/u/link/../d.icc"},
        {"/", "e.icc", "/e.icc"},
        {"/home/caf\xe9", "f.icc", "/home/caf\xe9/f.icc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbsolutePathFrom(c.base, c.path), c.expected) << c.base << " + " << c.path;
}

TEST(CommandLineTest, LaunchDirectoryPrefersTheLaunchersFolder)
{
    // The variable is process-wide, so its value is copied before setenv can replace it and is put
    // back at the end, leaving later tests to see it unchanged.
    const char* saved = std::getenv("QUILLON_LAUNCH_DIR");
    const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);

    ::setenv("QUILLON_LAUNCH_DIR", "/where/the/user/was", 1);
    EXPECT_EQ(LaunchDirectory(), "/where/the/user/was");
    // A relative value cannot be what the launcher set: the working directory is used.
    ::setenv("QUILLON_LAUNCH_DIR", "relative", 1);
    EXPECT_EQ(LaunchDirectory(), cwd);
    ::unsetenv("QUILLON_LAUNCH_DIR");
    EXPECT_EQ(LaunchDirectory(), cwd);

    keep ? ::setenv("QUILLON_LAUNCH_DIR", keep->c_str(), 1) : ::unsetenv("QUILLON_LAUNCH_DIR");
}

} // namespace
} // namespace quillon
