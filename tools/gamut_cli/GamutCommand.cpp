/*
 * Implements the command-line gamut tool. Main parses the arguments, then prints help or the
 * version, lists installed profiles, reports a usage error, or hands off to Run. RunFigures builds
 * a shape and then a solid for each profile in argument order, keeping the argument position of
 * each one that works. It computes the figures over those solids and prints volume, coverage,
 * inside, named, slice and ring lines in that order, numbering profiles by argument position. A
 * file that fails is reported on err and sets exit status 1 while the rest still print. Out of
 * memory leaves by bad_alloc, caught in Run or Main, and every path that prints ends in
 * CheckOutput so a failed write also gives status 1.
 */
#include "tools/gamut_cli/GamutCommand.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>

#include "gamut/GamutFigures.h"
#include "gamut/GamutRings.h"
#include "gamut/GamutSection.h"
#include "gamut/GamutSolid.h"
#include "gamut/ProfileShape.h"
#include "profiles/ColourServices.h"
#include "profiles/LoadedProfile.h"
#include "profiles/ProfileCatalogue.h"
#include "profiles/ProfileHandle.h"
#include "profiles/NamedColours.h"
#include "profiles/ProfileFile.h"
#include "resources/EnglishStrings.h"
#include "resources/StringIds.h"

namespace quillon::cli {
namespace {

constexpr const char* kProgram = "quillon-gamut";

// Whether a decimal number that from_chars matched (optional '-', digits with at most one
// point, optional exponent) lies below 1 in size: out of range, it then underflowed.
bool BelowOne(const char* first, const char* last)
{
    // Only the size matters, so a leading minus is skipped; ParseNumber has already dropped any
    // '+'.
    if (first != last && *first == '-')
        ++first;
    long long order = 0; // decimal order of the first digit that is not 0
    bool seenPoint = false, seenDigit = false;
    long long integerDigits = 0, leadingFractionZeros = 0;
    // Walks the mantissa up to the exponent: zeros before the first other digit are skipped,
    // counted only after the point, and integer digits are counted to find the order.
    for (; first != last && *first != 'e' && *first != 'E'; ++first) {
        if (*first == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenDigit && *first == '0') {
            if (seenPoint)
                ++leadingFractionZeros;
            continue;
        }
        if (!seenDigit) {
            seenDigit = true;
            // A first digit after the point sits at minus one more than the zeros before it:
            // "0.0012" has two such zeros, so order -3.
            order = seenPoint ? -leadingFractionZeros - 1 : 0;
        }
        if (!seenPoint)
            ++integerDigits;
    }
    // No digit other than 0, as in "0.000", is zero, which is below one.
    if (!seenDigit)
        return true;
    // With integer digits the first lies that many places up: "000123.4" counts 3 digits, so order
    // 2.
    if (integerDigits > 0)
        order = integerDigits - 1;
    long long exponent = 0;
    bool negative = false;
    if (first != last) {
        ++first; // 'e'
        if (first != last && (*first == '-' || *first == '+'))
            negative = *first++ == '-';
        // Saturated: past a million the answer is the same.
        for (; first != last; ++first)
            exponent = std::min(exponent * 10 + (*first - '0'), 1000000LL);
    }
    // Order plus exponent below 0 means below 1. "1e-400" gives 0 - 400, so it underflowed and
    // becomes 0; "1e400" gives 400, so the out-of-range result was an overflow and is rejected.
    return order + (negative ? -exponent : exponent) < 0;
}

bool ParseNumber(const std::string& text, double& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts no '+', so one leading plus is skipped here.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // Trailing characters, as in "12abc" or "1,2", make the whole text invalid.
    if (end != last)
        return false;
    // A number too small for a double is that close to 0 (1e-400), not an error.
    if (error == std::errc::result_out_of_range && BelowOne(first, last)) {
        // On out of range, from_chars leaves value untouched, so the zero is written here, keeping
        // the sign: "-1e-400" gives -0.0.
        value = *first == '-' ? -0.0 : 0.0;
        return true;
    }
    // Beyond the range error, a result must be finite and no larger in size than kMaxLabComponent.
    return error == std::errc() && std::isfinite(value) && std::abs(value) <= kMaxLabComponent;
}

// The window's message, then the reason in parentheses where one is known.
void Report(std::ostream& err, const std::string& path, int id, ProfileProblem problem = ProfileProblem::None)
{
    // Gives lines such as "quillon-gamut: PATH: MESSAGE (REASON)", the parenthesis only when the
    // problem maps to a reason text.
    err << kProgram << ": " << path << ": " << EnglishMessage(id);
    if (const char* reason = EnglishReason(problem); *reason)
        err << " (" << reason << ')';
    err << '\n';
}

// CannotLoad is a file that did not load as a profile; CannotRead is a profile whose named colours
// could not be read.
enum class NamedLoad { Ok, CannotLoad, CannotRead };

// A load that ran out of memory leaves by bad_alloc, which Run reports.
NamedLoad LoadNamedColours(const std::string& path, std::vector<LabColor>& colours, ProfileProblem& problem)
{
    LoadedProfileSet set;
    LoadedProfile* profile = nullptr;
    // The profile pointer comes from set and is used only while set is in scope.
    const LoadResult loaded = LoadProfileFile(set, path, &profile, &problem);
    if (loaded == LoadResult::NoMemory)
        throw std::bad_alloc();
    if (loaded != LoadResult::Ok || profile == nullptr)
        return NamedLoad::CannotLoad;
    std::vector<NamedColour> named;
    if (ReadAllNamedColours(*profile, named) != NamedColourResult::Ok)
        return NamedLoad::CannotRead;
    // Only on success are the colours replaced; on failure the caller's vector is left as it was.
    colours = NamedColoursLab(named);
    return NamedLoad::Ok;
}

} // namespace

const char* EnglishMessage(int id) { return EnglishText(id); }

const char* EnglishReason(ProfileProblem problem)
{
    const int id = ReasonFor(problem);
    // A problem with no reason text (id 0) gives an empty string, which Report treats as no
    // reason.
    return id == 0 ? "" : EnglishText(id);
}

std::string FormatVolume(double volume)
{
    // Room for every finite double: up to 309 digits before the point.
    char text[330];
    // Rounding first makes halves go away from zero: 2.5 gives "3", where "%.0f" alone could give
    // "2" under round-to-even.
    std::snprintf(text, sizeof text, "%.0f", std::round(volume));
    return text;
}

std::string FormatTwoDecimals(double value)
{
    // Same size as FormatVolume, since a distance or coverage printed with "%.2f" can be as long
    // as any finite double.
    char text[330];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string FormatOneDecimal(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

bool ParseLab(const std::string& text, LabArgument& out)
{
    LabArgument parsed;
    std::size_t from = 0;
    // Each of the three fields ends at a comma except the last, which must have none: "50,-20,30"
    // splits into "50", "-20", "30".
    for (int k = 0; k < 3; ++k) {
        const std::size_t comma = text.find(',', from);
        const bool last = k == 2;
        // Rejects both too few commas ("1,2" ends early at k = 1) and too many ("1,2,3,4" still
        // finds one at k = 2).
        if (last != (comma == std::string::npos))
            return false;
        // The typed text is kept so the inside lines print the colour exactly as given.
        parsed.text[k] = text.substr(from, last ? std::string::npos : comma - from);
        from = comma + 1;
    }
    // All three numbers must parse before out is written, so a failed argument leaves out
    // unchanged.
    if (!ParseNumber(parsed.text[0], parsed.value.L) || !ParseNumber(parsed.text[1], parsed.value.a) ||
        !ParseNumber(parsed.text[2], parsed.value.b))
        return false;
    out = parsed;
    return true;
}

ParseResult ParseArguments(std::span<const std::string> args)
{
    ParseResult result;
    Options& options = result.options;
    bool optionsEnded = false;
    bool namedGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything that is empty, does not start with '-', is "-" alone, or follows "--" is a
        // profile path.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.profiles.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help, version and installed return as soon as they are met, so an earlier bad option is
        // reported instead and any later argument is never looked at.
        if (arg == "--help" || arg == "-h") {
            result.status = ParseStatus::Help;
            return result;
        }
        if (arg == "--version") {
            result.status = ParseStatus::Version;
            return result;
        }
        if (arg == "--installed") {
            result.status = ParseStatus::Installed;
            return result;
        }
        if (arg == "--rings") {
            options.rings = true;
            continue;
        }
        // Both "--lab=1,2,3" and "--lab 1,2,3" are accepted; a value given after '=' may be empty.
        std::string name = arg, value;
        bool hasValue = false;
        if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        // On every error only result.error is set; result.status keeps its initial value.
        if (name != "--lab" && name != "--named" && name != "--slice") {
            result.error = "unknown option " + arg;
            return result;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // The next argument is taken as the value as it stands, so "--slice -5" works even
            // though -5 starts with '-'.
            value = args[++i];
        }
        if (name == "--slice") {
            SliceArgument slice{value, 0.0};
            if (!ParseNumber(value, slice.lightness)) {
                result.error = "--slice wants L* as a finite number, not " + value;
                return result;
            }
            options.slices.push_back(slice);
        } else if (name == "--lab") {
            LabArgument colour;
            if (!ParseLab(value, colour)) {
                result.error = "--lab wants L,a,b as three numbers from -1e300 to 1e300, not " + value;
                return result;
            }
            options.colours.push_back(colour);
        } else {
            // A second --named is an error, even with the same file.
            if (namedGiven) {
                result.error = "--named may be given once";
                return result;
            }
            namedGiven = true;
            if (value.empty()) {
                result.error = "--named needs a file";
                return result;
            }
            options.namedFile = value;
        }
    }
    // Profiles are needed only for a run; --help, --version and --installed returned earlier.
    if (options.profiles.empty()) {
        result.error = "no profile given";
        return result;
    }
    result.status = ParseStatus::Run;
    return result;
}

std::string HelpText()
{
    return "Usage: quillon-gamut [--lab L,a,b]... [--named FILE] [--slice L]... [--rings] PROFILE...\n"
           "       quillon-gamut --installed\n"
           "\n"
           "Builds the gamut shape of each device profile (RGB, CMYK or six colours) as the\n"
           "Quillon window does (relative colorimetric, to CIELAB D50) and prints its figures.\n"
           "Profiles are numbered 1, 2, ... in the order given.\n"
           "\n"
           "Output, one figure a line, in this order:\n"
           "  volume <i> <volume> <path>        volume of profile i in cubic CIELAB units\n"
           "                                    (dE*ab^3), to the nearest integer\n"
           "  coverage <i> <j> <percent>        share of profile i's volume inside profile j,\n"
           "                                    for every i, then every j other than i\n"
           "  inside <i> <L> <a> <b> <yes|no> <distance>\n"
           "                                    for every profile i, then every --lab colour\n"
           "                                    in the order given: whether the colour lies\n"
           "                                    inside, and its distance in dE*ab to the\n"
           "                                    gamut's surface (0.00 when inside); L a b are\n"
           "                                    printed exactly as typed\n"
           "  named <i> <inside> <total>        for every profile i: how many colours of the\n"
           "                                    --named profile lie inside\n"
           "  slice <i> <L> <area>              for every profile i, then every --slice in the\n"
           "                                    order given: the area in dE*ab^2, one decimal,\n"
           "                                    of the gamut's a*b* section at lightness L\n"
           "                                    (printed exactly as typed)\n"
           "  ring <i> <L> <volume>             with --rings, for every profile i and L = 10,\n"
           "                                    20, ..., 100: the gamut's volume below L in\n"
           "                                    dE*ab^3, to the nearest integer (the gamut\n"
           "                                    rings' cumulative volumes; at 100 the whole\n"
           "                                    volume, as on the volume line)\n"
           "Percentages and distances have two decimals, with a point.\n"
           "\n"
           "Options:\n"
           "  --lab L,a,b    a CIELAB colour to test, three numbers from -1e300 to 1e300\n"
           "                 (repeatable)\n"
           "  --named FILE   a named-colour profile whose colours are counted\n"
           "  --slice L      a lightness for an a*b* section, a finite number (repeatable)\n"
           "  --rings        the gamut rings' volumes below L* 10, 20, ..., 100\n"
           "  --installed    list the installed profiles instead, one a line:\n"
           "                   installed <class> <colour space> <path> <description>\n"
           "                 class and colour space as ICC signatures (mntr, prtr, scnr,\n"
           "                 RGB, CMYK, 6CLR...), from the folders the window lists\n"
           "  --help         this text\n"
           "  --version      the version\n"
           "  --             end of options (for a profile whose name starts with -)\n"
           "\n"
           "A file that cannot be used is reported on standard error with the window's\n"
           "message and, where it is known, the reason in parentheses; the other profiles\n"
           "are still reported and the exit status is 1.\n"
           "Exit status: 0 all reported, 1 a file could not be used or the output could not\n"
           "be written, 2 bad arguments.\n";
}

std::string VersionText()
{
    return std::string(kProgram) + " " + QUILLON_VERSION + "\n";
}

namespace {

// Builds and prints; a failed allocation anywhere leaves by bad_alloc, which Run reports.
int RunFigures(const Options& options, std::ostream& out, std::ostream& err, unsigned threads)
{
    int status = kExitOk;
    const std::size_t count = options.profiles.size();
    // Indexed by argument position, so shapes[i] belongs to options.profiles[i] whether or not it
    // built.
    std::vector<GamutShape> shapes(count);
    std::vector<std::size_t> built; // argument positions of the shapes built
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& path = options.profiles[i];
        ProfileProblem problem = ProfileProblem::None;
        const ProfileShapeResult result = BuildShapeFromProfileFile(path, shapes[i], {}, threads, &problem);
        if (result == ProfileShapeResult::Ok) {
            built.push_back(i);
            continue;
        }
        const ShapeMessages messages = MessagesFor(result);
        // A failed build can give a reason message and a follow-up message; only the profile-load
        // message carries the load problem as its reason.
        for (int id : {messages.reason, messages.then})
            if (id != 0)
                Report(err, path, id, id == ids::kCannotLoadProfile ? problem : ProfileProblem::None);
        status = kExitUnusableFile;
    }

    std::vector<const GamutShape*> builtShapes;
    for (std::size_t i : built)
        builtShapes.push_back(&shapes[i]);
    // One solid per built shape, in the order of builtShapes, so madeSolids[k] belongs to argument
    // position built[k].
    const std::vector<GamutSolid> madeSolids = MakeSolids(builtShapes, threads);
    // A shape whose solid could not be made is reported like a shape that could not be
    // built: no figure of it is printed, never a volume of 0.
    std::vector<std::size_t> usable; // argument positions of the solids made
    std::vector<GamutSolid> solids;
    for (std::size_t k = 0; k < built.size(); ++k) {
        if (madeSolids[k].Valid()) {
            usable.push_back(built[k]);
            solids.push_back(madeSolids[k]);
            continue;
        }
        const std::string& path = options.profiles[built[k]];
        Report(err, path,
               madeSolids[k].Result() == SolidResult::OutOfMemory ? ids::kOutOfMemory : ids::kCannotBuildShape);
        status = kExitUnusableFile;
    }
    // Figures cover only the usable solids, so figures.volume[k] and Coverage(k, m) use the solid
    // index k, not the argument position.
    const GamutFigures figures = ComputeFigures(solids, threads);

    std::vector<LabColor> named;
    bool namedUsable = false;
    // A named-colour file that fails is reported and sets the status, but the profile figures
    // still print; only the named lines are left out.
    if (!options.namedFile.empty()) {
        ProfileProblem problem = ProfileProblem::None;
        switch (LoadNamedColours(options.namedFile, named, problem)) {
        case NamedLoad::Ok: namedUsable = true; break;
        case NamedLoad::CannotLoad:
            Report(err, options.namedFile, ids::kCannotLoadNcp, problem);
            status = kExitUnusableFile;
            break;
        case NamedLoad::CannotRead:
            Report(err, options.namedFile, ids::kCannotReadNcpColours);
            status = kExitUnusableFile;
            break;
        }
    }

    // Profiles keep their argument numbering when earlier ones fail: with a, b and c where b
    // fails, the lines are numbered 1 and 3.
    const auto number = [&usable](std::size_t k) { return usable[k] + 1; };
    for (std::size_t k = 0; k < usable.size(); ++k)
        out << "volume " << number(k) << ' ' << FormatVolume(figures.volume[k]) << ' '
            << options.profiles[usable[k]] << '\n';
    for (std::size_t k = 0; k < usable.size(); ++k)
        for (std::size_t m = 0; m < usable.size(); ++m)
            if (m != k)
                out << "coverage " << number(k) << ' ' << number(m) << ' '
                    << FormatTwoDecimals(figures.Coverage(k, m)) << '\n';
    for (std::size_t k = 0; k < usable.size(); ++k)
        for (const LabArgument& colour : options.colours) {
            const InsideResult verdict = solids[k].Test(colour.value);
            out << "inside " << number(k) << ' ' << colour.text[0] << ' ' << colour.text[1] << ' '
                << colour.text[2] << ' ';
            switch (verdict.verdict) {
            case Verdict::Inside: out << "yes 0.00\n"; break;
            case Verdict::Outside: out << "no " << FormatTwoDecimals(verdict.distance) << '\n'; break;
            // A colour the solid gives no verdict on prints "none -" instead of a distance.
            case Verdict::NoVerdict: out << "none -\n"; break;
            }
        }
    if (namedUsable)
        for (std::size_t k = 0; k < usable.size(); ++k) {
            const NamedCount counted = solids[k].CountInside(named);
            out << "named " << number(k) << ' ' << counted.inside << ' ' << counted.total << '\n';
        }
    // The loop stops at once without slices, so no SectionIndex is built when none is asked for.
    for (std::size_t k = 0; k < usable.size() && !options.slices.empty(); ++k) {
        // Built once per solid and reused for every requested lightness.
        const SectionIndex index(solids[k]);
        for (const SliceArgument& slice : options.slices)
            out << "slice " << number(k) << ' ' << slice.text << ' '
                << FormatOneDecimal(index.Lightness(slice.lightness).area) << '\n';
    }
    if (options.rings)
        for (std::size_t k = 0; k < usable.size(); ++k) {
            const GamutRings rings = ComputeRings(solids[k]);
            for (int level = 0; level < kRingLevels; ++level)
                out << "ring " << number(k) << ' ' << int(RingUpperLightness(level)) << ' '
                    << FormatVolume(rings.Empty() ? 0.0 : rings.total[std::size_t(level)]) << '\n';
        }
    return status;
}

// Everything printed must have reached the output: a full disk or a closed standard output
// is an error, not a run that reported its figures.
int CheckOutput(std::ostream& out, std::ostream& err, int status)
{
    // Cleared first so a nonzero errno after the flush can be taken as the flush's cause.
    errno = 0;
    out.flush();
    // The stream state also holds any failure from earlier writes, so one check covers all the
    // output.
    if (out)
        return status;
    const int error = errno;
    err << kProgram << ": cannot write the output";
    if (error != 0)
        err << ": " << std::strerror(error);
    err << '\n';
    // A failed write replaces the given status: figures that did not reach the output count as a
    // failure even after a clean run.
    return kExitUnusableFile;
}

} // namespace

int ListInstalled(const ColourServices& services, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> names;
    if (!services.EnumerateProfiles(names)) {
        // Listing failure is reported with the out-of-memory reason.
        err << kProgram << ": the installed profiles could not be listed (" << EnglishReason(ProfileProblem::OutOfMemory)
            << ")\n";
        return kExitUnusableFile;
    }
    // Sorted with CompareNames so the listing order follows that comparison instead of plain byte
    // order.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNames(a.c_str(), b.c_str()) < 0; });
    // ICC signatures are four bytes padded with spaces: "RGB " prints as "RGB". Spaces and NULs at
    // the end are dropped, other bytes outside printable ASCII become '?', and an empty result
    // prints as "?".
    const auto signature = [](const std::uint8_t* p) {
        std::string text(reinterpret_cast<const char*>(p), 4);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.pop_back();
        for (char& c : text)
            if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '?';
        return text.empty() ? std::string("?") : text;
    };
    for (const std::string& name : names) {
        const ProfileHandle profile = services.OpenProfile(name);
        std::uint8_t header[ColourServices::kHeaderSize];
        // A profile that cannot be opened or gives no header is left out without a message.
        if (!profile.get() || !GetColorProfileHeader(profile, header))
            continue;
        // In the ICC header the device class is at byte 12 and the colour space at byte 16.
        out << "installed " << signature(header + 12) << ' ' << signature(header + 16) << ' '
            << services.Resolve(name).string() << ' ' << ProfileDescription(profile) << '\n';
    }
    return CheckOutput(out, err, kExitOk);
}

int Run(const Options& options, std::ostream& out, std::ostream& err, unsigned threads)
{
    // Starts as the failure status so that a bad_alloc from RunFigures returns 1 after the
    // message.
    int status = kExitUnusableFile;
    try {
        status = RunFigures(options, out, err, threads);
    } catch (const std::bad_alloc&) {
        err << kProgram << ": " << EnglishMessage(ids::kOutOfMemory) << '\n';
    }
    // Runs after a bad_alloc too, since some lines may already have been written before it.
    return CheckOutput(out, err, status);
}

int Main(std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    try {
        const ParseResult parsed = ParseArguments(args);
        switch (parsed.status) {
        case ParseStatus::Help: out << HelpText(); return CheckOutput(out, err, kExitOk);
        case ParseStatus::Version: out << VersionText(); return CheckOutput(out, err, kExitOk);
        // A ColourServices is created only for the listing and lasts only for that call.
        case ParseStatus::Installed: return ListInstalled(ColourServices(), out, err);
        case ParseStatus::Usage:
            // Bad arguments go to err with a hint and give the usage status, without touching out.
            err << kProgram << ": " << parsed.error << "\nTry 'quillon-gamut --help'.\n";
            return kExitUsage;
        case ParseStatus::Run: break;
        }
        return Run(parsed.options, out, err);
    } catch (const std::bad_alloc&) {
        err << kProgram << ": " << EnglishMessage(ids::kOutOfMemory) << '\n';
        return kExitUnusableFile;
    }
}

} // namespace quillon::cli
