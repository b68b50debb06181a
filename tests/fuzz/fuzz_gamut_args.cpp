// libFuzzer entry point: quillon-gamut's command line. The input is split at newlines into
// arguments and parsed; help and usage errors run through Main to their output. A command
// line that would build shapes is only parsed (its builds are the shape fuzzer's). The
// parsed options must say back what was typed, and every --lab colour, whatever its size,
// must get a verdict and a finite distance from a solid (a sphere about the centre).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "gamut/GamutSolid.h"
#include "tests/gamut/SyntheticShapes.h"
#include "tools/gamut_cli/GamutCommand.h"

namespace {

// At most this many arguments: a longer line says nothing new to the parser.
constexpr std::size_t kMaxArguments = 64;

std::vector<std::string> Split(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    if (size == 0)
        return args;
    args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            args.back().push_back(static_cast<char>(data[i]));
        } else if (args.size() < kMaxArguments) {
            args.emplace_back();
        } else {
            break;
        }
    }
    return args;
}

const quillon::GamutSolid& Sphere()
{
    static const quillon::GamutSolid solid(quillon::synthetic::SphereShape(16, 40.0));
    return solid;
}

void CheckVerdict(const quillon::Lab<double>& colour)
{
    const quillon::InsideResult result = Sphere().Test(colour);
    if (result.verdict == quillon::Verdict::NoVerdict || !std::isfinite(result.distance) || result.distance < 0.0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quillon::cli;
    const std::vector<std::string> args = Split(data, size);
    const ParseResult parsed = ParseArguments(args);
    switch (parsed.status) {
    case ParseStatus::Run: {
        if (parsed.options.profiles.empty() || !parsed.error.empty())
            std::abort();
        // Every --lab value parses again to the same text and numbers.
        for (const LabArgument& colour : parsed.options.colours) {
            LabArgument again;
            if (!ParseLab(colour.text[0] + "," + colour.text[1] + "," + colour.text[2], again) ||
                again.value.L != colour.value.L || again.value.a != colour.value.a ||
                again.value.b != colour.value.b)
                std::abort();
            CheckVerdict(colour.value);
        }
        break;
    }
    case ParseStatus::Help:
    case ParseStatus::Version:
    case ParseStatus::Usage: {
        if ((parsed.status == ParseStatus::Usage) == parsed.error.empty())
            std::abort();
        std::ostringstream out, err;
        const int status = Main(args, out, err);
        const bool help = parsed.status != ParseStatus::Usage;
        if (status != (help ? kExitOk : kExitUsage) || (help ? out : err).str().empty() ||
            !(help ? err : out).str().empty())
            std::abort();
        break;
    }
    }
    // Each argument alone as a --lab value: never a crash, and a success holds finite numbers.
    for (const std::string& arg : args) {
        LabArgument colour;
        if (!ParseLab(arg, colour))
            continue;
        if (!(std::isfinite(colour.value.L) && std::isfinite(colour.value.a) && std::isfinite(colour.value.b)))
            std::abort();
        CheckVerdict(colour.value);
    }
    return 0;
}
