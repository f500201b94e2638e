// The placement definition in the host program: the probe runs DefinePlace from its command, the host's bar
// plug-in asks the covers and the real base plug-in the width in the drawing, the script's lines answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_run.h"

using namespace bar_host;

// A cover picked below 0 at edge 1 (the cover becomes 0, the axis half the diameter), an extra cover kept
// negative, then a width given in the drawing; OK ends the exchange.
TEST(PlaceHost, PicksBetweenShowings)
{
    const fs::path dir = fs::temp_directory_path() / ("place_host_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string script;
    for (const char* block : {"click 1102", "click 1108", "click 1254", "ok"})
        script += std::string("!dialog\nexpect 146 { ") + block + " }\n!end\n";
    std::ofstream(dir / "run.scr") << script + "YlRcPlaceTest\n-0.002\n-0.005\n1.5\nQUIT\n";
    const std::string plugin = BAR_UI_HOST_PLUGIN;
    std::string output;
    const int status = runOrva("PATH='" + fs::path(plugin).parent_path().string() + "':\"$PATH\" TZRCUDAT='" +
                                   dir.string() + "' TZRCDAT='" + dir.string() + "'",
                               "/ld '" + plugin + "' /ld '" + PLACE_PROBE + "'", dir, output);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    const std::vector<std::string> calls = linesStarting(output, "PLACECB ");
    ASSERT_EQ(calls.size(), 3u) << output;
    // Kind and cover flag of each pick (the plug-in asks from its own current value), then the width.
    EXPECT_EQ(calls[0].substr(0, 12), "PLACECB 3 1 ") << output;
    EXPECT_EQ(calls[1].substr(0, 12), "PLACECB 2 1 ") << output;
    EXPECT_EQ(calls[2], "PLACECB -1 0 1.5") << output;
    const std::vector<std::string> place = linesStarting(output, "PLACE ");
    ASSERT_EQ(place.size(), 1u) << output;
    EXPECT_EQ(place[0].rfind("PLACE 1 cover1 0 axis1 0.005 cover2 0.04 axis2 0.045 extra1 -0.005 extra2 ", 0), 0u)
        << output;
    EXPECT_EQ(place[0].substr(place[0].size() - 11), " length 1.5") << output;
}
