// The running-metre placement dialog in the host program: the probe's command runs InsertToBm, the real base
// plug-in asks the distances in the drawing and the tests' bar plug-in the cover at a bar; the host script's
// lines answer them. The bar plug-in prints each placement as "BMCB 0 <axis> <interactive> <side> <level>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_run.h"

using namespace bar_host;

namespace {

struct BmRun {
    fs::path dir;
    int status = -1;
    std::string output;

    BmRun(const std::string& name, const std::string& script)
        : dir(fs::temp_directory_path() / ("bm_host_" + name + "_" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
        std::ofstream(dir / "run.scr") << script;
        const std::string plugin = BAR_UI_HOST_PLUGIN;
        status = runOrva("PATH='" + fs::path(plugin).parent_path().string() + "':\"$PATH\" TZRCUDAT='" + dir.string() +
                             "' TZRCDAT='" + dir.string() + "'",
                         "/ld '" + std::string(ORVA_BIN_DIR) + "/PvReoBase.orx' /ld '" + plugin + "' /ld '" + BM_PROBE +
                             "'",
                         dir, output);
    }
    ~BmRun() { fs::remove_all(dir); }
};

std::string dialogs(const std::vector<std::string>& blocks)
{
    std::string out;
    for (const std::string& block : blocks) out += "!dialog\nexpect 152 { " + block + " }\n!end\n";
    return out;
}

}  // namespace

// The axis picked (50 drawing units), the cover picked (30: the axis 35), the bars placed interactively and
// the cover picked at a bar (0.04 storage units, 40 drawing units: the axis 45); insert remembers the cover in
// storage units.
TEST(RunningMetreHost, PicksBetweenShowings)
{
    const BmRun run("picks", dialogs({"click 1229", "click 1234; click 1230", "click 1299", "click 1262", "click 1300"}) +
                                 "YlRcRunningMetreTest\n50\n30\n0.04\nQUIT\n");
    const std::string& output = run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << output;
    const std::vector<std::string> placed = linesStarting(output, "BMCB 0 ");
    ASSERT_EQ(placed.size(), 5u) << output;
    EXPECT_EQ(placed[1], "BMCB 0 50 0 0 0") << output;
    EXPECT_EQ(placed[2], "BMCB 0 35 0 0 0") << output;
    EXPECT_EQ(placed[3], "BMCB 0 35 1 0 0") << output;
    EXPECT_EQ(placed[4], "BMCB 0 45 0 0 0") << output;
    EXPECT_EQ(linesStarting(output, "BM "), std::vector<std::string>{"BM 14"}) << output;
    EXPECT_EQ(linesStarting(output, "BMREG"), std::vector<std::string>{"BMREG Cover 0.04 ChangeCover 0"}) << output;
}
