// The placement in a section in the host program: the tests' bar plug-in runs UmistVPrurezu from its
// command as the cut-insertion command does, and the angle pick asks the base plug-in's angle input, which
// the host script answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "SectionPlacementParams.h"
#include "LayerStandardCopy.h"
#include "host_run.h"

using namespace bar_host;

namespace {

SectionPlacementParams placementOf(const std::string& line)
{
    SectionPlacementParams record;
    const std::string hex = line.substr(line.rfind(' ') + 1);
    EXPECT_EQ(hex.size(), 2 * sizeof record) << line;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof record && 2 * i + 1 < hex.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return record;
}

// The answer of each call of the export, and its record.
std::vector<std::pair<int, SectionPlacementParams>> answers(const std::string& output)
{
    std::vector<std::pair<int, SectionPlacementParams>> out;
    for (const std::string& line : linesStarting(output, "INSERTTOCUT "))
        out.emplace_back(std::stoi(line.substr(12)), placementOf(line));
    return out;
}

double degrees(double radians) { return radians * 180 / M_PI; }

}  // namespace

// 400 degrees is refused and asked again, 30 taken; Insert places, OK ends. Then the bar of marks 5 and 1
// selected in the drawing, an angle of -10 typed and its pick cancelled with Escape: the pick ends and the
// angle stays.
TEST(SectionPlacementHost, AnglePickedAndCancelledInTheDrawing)
{
    const fs::path dir = fs::temp_directory_path() / ("placement_host_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "run.scr") << "!dialog\nexpect 134 { click 1294 }\n!end\n"
                                      "!dialog\nexpect 134 { click 1099 }\n!end\n"
                                      "!dialog\nexpect 134 { ok }\n!end\n"
                                      "!msgbox OK\nYlRcInsertToCut\n400\n30\n"
                                      "!dialog\nexpect 134 { click 1079 }\n!end\n"
                                      "!dialog\nexpect 134 { type 1090 \"-10\"; key 1090 enter; click 1294 }\n!end\n"
                                      "!dialog\nexpect 134 { click 1099 }\n!end\n"
                                      "!dialog\nexpect 134 { cancel }\n!end\n"
                                      "YlRcInsertToCut\n5,1\n<ESC>\nQUIT\n";
    const std::string modules = fs::path(BAR_UI_HOST_PLUGIN).parent_path().string();
    const std::string tests = fs::path(modules).parent_path().parent_path().string();
    std::string output;
    const int status = runOrva("PATH='" + modules + "':'" + tests + "/placement_mods':\"$PATH\" TZRCBIN='" +
                                   LayerStandardCopy(dir) + "'",
                               "/ld '" + std::string(ORVA_BIN_DIR) + "/PvReoBase.orx' /ld PvReoLayerManager.orx /ld '" +
                                   std::string(BAR_UI_HOST_PLUGIN) + "'",
                               dir, output);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;

    const auto calls = answers(output);
    ASSERT_EQ(calls.size(), 4u) << output;
    EXPECT_EQ(calls[0].first, 2);
    EXPECT_NEAR(degrees(calls[0].second.angle), 30.0, 1e-6);
    EXPECT_EQ(calls[0].second.marks[0], 3);
    EXPECT_EQ(calls[1].first, 1);
    EXPECT_NEAR(degrees(calls[1].second.angle), 30.0, 1e-6);
    EXPECT_EQ(calls[2].first, 2);
    EXPECT_NEAR(degrees(calls[2].second.angle), -10.0, 1e-6);
    EXPECT_EQ(calls[2].second.markCount, 2);
    EXPECT_EQ(calls[2].second.marks[0], 5);
    EXPECT_EQ(calls[2].second.marks[1], 1);
    EXPECT_EQ(calls[3].first, 0);
}
