#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "profiles/Lab.h"
#include "profiles/ProfileProblem.h"

namespace quillon {
class ColourServices;
}

namespace quillon::cli {

// One --lab value: the three numbers as typed (printed back unchanged) and their values.
struct LabArgument {
    std::string text[3];
    Lab<double> value;
};

// One --slice value: the number as typed (printed back unchanged) and its value.
struct SliceArgument {
    std::string text;
    double lightness = 0.0;
};

struct Options {
    std::vector<std::string> profiles;
    std::vector<LabArgument> colours;
    std::string namedFile; // empty: no --named
    std::vector<SliceArgument> slices;
    bool rings = false;
};

enum class ParseStatus { Run, Help, Version, Installed, Usage };

struct ParseResult {
    ParseStatus status = ParseStatus::Usage;
    Options options;
    std::string error; // for Usage
};

// Arguments after the program name.
ParseResult ParseArguments(std::span<const std::string> args);

// "L,a,b": three decimal numbers within +-kMaxLabComponent (one too small for a double is
// 0). False for anything else.
bool ParseLab(const std::string& text, LabArgument& out);

std::string HelpText();
std::string VersionText(); // "quillon-gamut 1.0\n"

// Exit statuses.
constexpr int kExitOk = 0;
// A profile or the named-colour file could not be used, memory ran out, or the output could
// not be written.
constexpr int kExitUnusableFile = 1;
constexpr int kExitUsage = 2;

// Builds every profile, prints the figures to out and the window's messages to err.
// threads 0 = hardware concurrency (the figures do not depend on it).
int Run(const Options& options, std::ostream& out, std::ostream& err, unsigned threads = 0);

// --installed: one line per installed profile, in the catalogue's order,
// "installed <class> <colour space> <path> <description>" (class and space as their ICC
// signatures, trailing blanks dropped). A file that is no usable profile is left out, as the
// catalogue leaves it out.
int ListInstalled(const ColourServices& services, std::ostream& out, std::ostream& err);

// Whole command line: parse, then help, usage error, the installed list or Run.
int Main(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// English text of a message id of the string table, as the window shows it; empty for an
// id the table does not hold.
const char* EnglishMessage(int id);
// The reason printed after a load failure's message (ReasonFor's words); empty for None.
const char* EnglishReason(ProfileProblem problem);

// Formatting of the figures, independent of the locale.
std::string FormatVolume(double volume);   // nearest integer, no separators
std::string FormatTwoDecimals(double value); // "99.98"
std::string FormatOneDecimal(double value);  // "1234.5"

} // namespace quillon::cli
