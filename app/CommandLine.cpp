/*
 * Turns the program's arguments into an action and a list of files, supplies the help and version
 * texts, and makes file names absolute. ParseCommandLine reads the arguments once, in order.
 * LaunchDirectory finds a folder from the environment or the working directory. AbsolutePathFrom
 * joins a relative path to a base and tidies it without touching the file system.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace quillon {

CommandLine ParseCommandLine(std::span<const std::string> args)
{
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // Counted as files, in order: a lone "-", an empty argument, anything not starting with
        // '-', and every argument after "--". For example, ["-", "a.icc"] gives two files.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            line.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            line.action = arg == "--version" ? CommandLineAction::Version : CommandLineAction::Help;
            // Drops the error an earlier unknown option left, so "-x --help" gives Help with an
            // empty error.
            line.error.clear();
            return line;
        }
        // Kept looking, so that a --help after it still answers without a display.
        if (line.action != CommandLineAction::Usage) {
            // Only the first unknown option is recorded: "-x -y" reports "unknown option -x".
            line.action = CommandLineAction::Usage;
            line.error = "unknown option " + arg;
        }
    }
    return line;
}

std::string CommandLineHelp()
{
    return "Usage: quillon [FILE]...\n"
           "\n"
           "Shows the color gamuts of ICC profiles together in one rotatable CIELAB view.\n"
           "Each FILE, a display, input or output profile (RGB, CMYK or six colors), is added\n"
           "to the view list after the start-up screen, as a file dropped on the window is:\n"
           "at most four profiles, each once; a file that cannot be used is reported.\n"
           "\n"
           "Options:\n"
           "  --help       this text\n"
           "  --version    the version\n"
           "  --           end of options (for a file whose name starts with -)\n"
           "Qt's own options (-platform, -style, ...) are accepted too.\n"
           "\n"
           "The preferences (prefs.dat) and the Lab profile GLP.icc are kept in the data\n"
           "folder $XDG_DATA_HOME/quillon (~/.local/share/quillon).\n"
           "Exit status: 0, or 2 for bad arguments.\n";
}

std::string VersionLine()
{
    return std::string("quillon ") + QUILLON_VERSION + "\n";
}

std::string LaunchDirectory()
{
    // Used only when it starts with '/'. A relative or empty value falls through to the working
    // directory.
    if (const char* given = std::getenv("QUILLON_LAUNCH_DIR"); given != nullptr && given[0] == '/')
        return given;
    std::string buffer(256, '\0');
    for (;;) {
        // c_str() stops at the terminator that getcwd writes, so the unused zero bytes of the
        // buffer are not returned.
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return buffer.c_str();
        // ERANGE means the buffer was too small, so it doubles from 256 bytes. Any other error, or
        // a buffer already past 1 MiB, gives an empty result.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string AbsolutePathFrom(const std::string& base, const std::string& path)
{
    const std::string joined = !path.empty() && path[0] == '/' ? path : base + "/" + path;
    std::string result;
    std::size_t start = 0;
    // The `<=` also visits the piece after the last slash. Example: base "/home/u" and path
    // "./a//b.icc" give pieces "", "home", "u", ".", "a", "", "b.icc", which become
    // "/home/u/a/b.icc".
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        const std::string_view segment(joined.data() + start, end - start);
        if (!segment.empty() && segment != ".") {
            result += '/';
            result += segment;
        }
        start = end + 1;
    }
    // Nothing is left when every piece was dropped, as for "/" or "/./", so the root is returned.
    // A trailing slash is dropped: "/a/" gives "/a".
    return result.empty() ? "/" : result;
}

} // namespace quillon
