// The insert-to-plane dialog in the host program: the placement tests' probe runs InsertToPlane from its
// command, the real base plug-in asks the picks in the drawing and the host script's lines answer them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host_run.h"
#include "LayerStandardCopy.h"

using namespace bar_host;

namespace {

// Orva.exe over the script with the layer manager, the tests' bar plug-in and the probe; the sibling libraries
// of the shell tests on PATH; the steel table and the layer standard in the run's folder.
struct PlaneRun {
    fs::path dir;
    int status = -1;
    std::string output;

    PlaneRun(const std::string& name, const std::string& script)
        : dir(fs::temp_directory_path() / ("plane_host_" + name + "_" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
        std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
        std::ofstream(dir / "run.scr") << script;
        const std::string plugin = BAR_UI_HOST_PLUGIN;
        status = runOrva("PATH='" + fs::path(plugin).parent_path().string() + "':'" + PLANE_MODS + "':\"$PATH\" TZRCUDAT='" +
                             dir.string() + "' TZRCDAT='" + dir.string() + "' TZRCBIN='" + LayerStandardCopy(dir) + "'",
                         "/ld PvReoLayerManager.orx /ld '" + plugin + "' /ld '" + PLANE_PROBE + "'", dir, output);
    }
    ~PlaneRun() { fs::remove_all(dir); }
};

std::string dialogs(const std::vector<std::string>& blocks)
{
    std::string out;
    for (const std::string& block : blocks) out += "!dialog\nexpect 145 { " + block + " }\n!end\n";
    return out;
}

}  // namespace

// The layer manager brings the base plug-in: the record holds millimetres, the first set of the bars' layers.
// A pick and Cancel write nothing; then the picks between the showings, answered by the script: a distance,
// an edge-1 axis below half the diameter (the cover becomes 0, the axis half the diameter), an angle and an
// angle refused with Escape (the angle stays), then OK remembers the settings.
TEST(PlaneHost, PicksBetweenShowings)
{
    const PlaneRun run("picks", dialogs({"click 1219", "cancel"}) + "YlRcPlaneTest\n300\n" +
                                    dialogs({"click 1249; click 1219", "click 1101", "click 1242", "click 1242", "ok"}) +
                                    "YlRcPlaneTest\n250\n3\n30\n<ESC>\nQUIT\n");
    const std::string& output = run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << output;
    const std::vector<std::string> plane = linesStarting(output, "PLANE ");
    ASSERT_EQ(plane.size(), 2u) << output;
    EXPECT_EQ(plane[0].substr(0, 8), "PLANE 0 ") << output;
    EXPECT_EQ(plane[1],
              "PLANE 1 layout 5 choice 1 distances 150 250 150 axis1 4 cover1 0 axis2 4 cover2 0 length 1000 "
              "angle 0.523599 diameter 8 layer MAIN")
        << output;
    EXPECT_EQ(linesStarting(output, "PLANEREG"),
              (std::vector<std::string>{"PLANEREG Type none data none", "PLANEREG Type 0 data 208"}))
        << output;
}

// The edge-2 cover picked and the length refused (not above 0: the previous length stays).
TEST(PlaneHost, CoverAndLengthPicks)
{
    const PlaneRun run("cover", dialogs({"click 1187; click 1106", "click 1254", "ok"}) + "YlRcPlaneTest\n20\n0\nQUIT\n");
    const std::string& output = run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << output;
    const std::vector<std::string> plane = linesStarting(output, "PLANE ");
    ASSERT_EQ(plane.size(), 1u) << output;
    EXPECT_NE(plane[0].find("axis2 24 cover2 20 length 1000 "), std::string::npos) << output;
}
