#pragma once
#include <span>
#include <string>
#include <vector>

namespace quillon {

// The program's own arguments: profile files to add after the start-up screen, and --help
// and --version, which are answered without a display.
enum class CommandLineAction { Run, Help, Version, Usage };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::vector<std::string> files; // as given, in order; bytes, never re-encoded
    std::string error;              // for Usage: what was wrong, without the program's name
};

// Arguments after the program's name. Read once before Qt starts (Usage then may still be one
// of Qt's own options, such as -platform) and once after Qt has taken its options out.
CommandLine ParseCommandLine(std::span<const std::string> args);

std::string CommandLineHelp();
std::string VersionLine(); // "quillon 1.0\n"

// The folder the user started the program from: $QUILLON_LAUNCH_DIR, which the installed
// launcher sets before it changes into the data folder, when it is absolute; else the working
// directory. Empty when neither is known.
std::string LaunchDirectory();

// `path` as an absolute path: a relative one joined to `base` (absolute). "." segments and
// repeated slashes are dropped; ".." stays, since after a symbolic link a lexical removal
// would name another file than the one the system opens.
std::string AbsolutePathFrom(const std::string& base, const std::string& path);

} // namespace quillon
