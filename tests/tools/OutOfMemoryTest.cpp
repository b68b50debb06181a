// Memory running out at every point of a load and of the tool's whole run, by a budget on
// operator new that doubles from a few bytes until the work succeeds: each run either gives
// the full answer or says "Out of memory.", never a load failure for a good profile nor a
// figure of 0 for a solid that could not be made.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamut/ProfileShape.h"
#include "profiles/LoadedProfile.h"
#include "tests/support/AllocationBudget.h"
#include "tools/gamut_cli/GamutCommand.h"

using namespace quillon;
using quillon::testing::AllocationBudget;

namespace {

std::string Fixture(const char* name) { return std::string(QUILLON_FIXTURE_DIR "/") + name; }

// Budgets 0, 16, 32, ... bytes up to the first one under which nothing was refused.
template <typename Attempt>
int SweepBudgets(Attempt attempt)
{
    int refusedRuns = 0;
    for (std::size_t budget = 0;; budget = budget == 0 ? 16 : budget * 2) {
        bool refused = false;
        attempt(budget, refused);
        if (!refused)
            break;
        ++refusedRuns;
        if (budget > (std::size_t(1) << 32)) {
            ADD_FAILURE() << "still refused under a budget of " << budget;
            break;
        }
    }
    return refusedRuns;
}

TEST(OutOfMemory, AGoodProfileIsOutOfMemoryNeverUnloadable)
{
    for (const char* name : {"rgb_display.icc", "cmyk_output.icc"}) {
        const std::string path = Fixture(name);
        const int refusedRuns = SweepBudgets([&](std::size_t budget, bool& refused) {
            LoadedProfileSet set;
            LoadedProfile* loaded = nullptr;
            ProfileProblem problem = ProfileProblem::None;
            LoadResult result;
            {
                const AllocationBudget limit(budget);
                result = LoadProfileFile(set, path, &loaded, &problem);
                refused = AllocationBudget::Refused();
            }
            if (result == LoadResult::Ok) {
                EXPECT_NE(loaded, nullptr);
                return;
            }
            EXPECT_TRUE(refused) << budget;
            EXPECT_EQ(result, LoadResult::NoMemory) << name << " budget " << budget;
            EXPECT_EQ(problem, ProfileProblem::OutOfMemory) << name << " budget " << budget;
        });
        EXPECT_GT(refusedRuns, 2) << name;
    }
}

TEST(OutOfMemory, TheToolSaysSoOrPrintsEverything)
{
    const std::vector<std::string> args = {Fixture("rgb_display.icc"), Fixture("cmyk_output.icc"), "--lab", "50,0,0",
                                           "--lab", "50,200,0", "--named", Fixture("named_lab_probe.icc")};
    const cli::ParseResult parsed = cli::ParseArguments(args);
    ASSERT_EQ(parsed.status, cli::ParseStatus::Run);
    std::ostringstream referenceOut, referenceErr;
    ASSERT_EQ(cli::Run(parsed.options, referenceOut, referenceErr, 1), cli::kExitOk);
    int saidSo = 0;
    SweepBudgets([&](std::size_t budget, bool& refused) {
        // The streams' own buffers are reserved beforehand, so only the work meets the budget.
        std::ostringstream out(std::string(8192, ' ')), err(std::string(4096, ' '));
        out.str(std::string());
        err.str(std::string());
        int status;
        {
            const AllocationBudget limit(budget);
            status = cli::Run(parsed.options, out, err, 1);
            refused = AllocationBudget::Refused();
        }
        if (!refused) {
            EXPECT_EQ(status, cli::kExitOk);
            EXPECT_EQ(out.str(), referenceOut.str());
            return;
        }
        EXPECT_EQ(status, cli::kExitUnusableFile) << budget;
        EXPECT_NE(err.str().find("Out of memory."), std::string::npos) << budget << ": " << err.str();
        EXPECT_EQ(err.str().find("Unable to load selected profile."), std::string::npos) << budget << ": " << err.str();
        EXPECT_EQ(out.str().find(" none "), std::string::npos) << budget;
        EXPECT_EQ(out.str().find("volume 1 0 "), std::string::npos) << budget;
        EXPECT_EQ(out.str().find("volume 2 0 "), std::string::npos) << budget;
        ++saidSo;
    });
    EXPECT_GT(saidSo, 2);
}

} // namespace
