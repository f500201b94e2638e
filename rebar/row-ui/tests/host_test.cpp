// End to end in Orva.exe with the base plug-in (numbers in the drawing's format): commands of a test
// module keep the row dialogs open while they prompt; the script's window blocks work in them, their OK and
// Cancel end the prompt ("^C", or Enter or Escape to the view), and the command then closes them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> rowLines(const std::string& script)
{
    const fs::path dir = fs::temp_directory_path() / ("row_ui_host_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "run.scr") << script;
    // The anchorage table of the edit dialogs: 25 d for a straight end of B500B in C25/30.
    std::ofstream(dir / "CSNBSA.DAT", std::ios::binary) << "B500B | C25/30 | B | 25\n";
    const std::string modules = fs::path(ROW_UI_HOST_PLUGIN).parent_path().string();
    const std::string command = "PATH='" + modules + "':\"$PATH\" ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' TZRCDAT='" + dir.string() + "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld PvReoBase.orx /ld '" + ROW_UI_HOST_PLUGIN +
                                "' /b '" + (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() +
                                "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "out.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ROW", 0) == 0 || line.rfind("MULTIROW", 0) == 0 || line.rfind("BIND", 0) == 0 ||
            line.rfind("EDITCB", 0) == 0 || line.find("window block") != std::string::npos) lines.push_back(line);
    }
    fs::remove_all(dir);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(RowEditorInHost, ApplyThenOkEndsThePrompt)
{
    EXPECT_EQ(rowLines("ROWDISTTEST\n!window 129\ntype 1003 \"40\"\nkey 1003 enter\nclick 1004\nok\n!end\n"),
              (Lines{"ROWCB get 0", "ROWDIST opened 1", "ROWCB modify 0 0 300 40 lead 50 trail 0",
                     "ROWDIST closed 5100"}));
}

TEST(RowEditorInHost, CancelPutsTheRowBack)
{
    EXPECT_EQ(rowLines("ROWDISTTEST\n!window 129\nclick 1004\nclick 1012\ncancel\n!end\n"),
              (Lines{"ROWCB get 0", "ROWDIST opened 1", "ROWCB modify 0 0 300 lead 50 trail 40", "ROWCB undo 0",
                     "ROWCB get 0", "ROWCB modify 1 0", "ROWDIST closed 5100"}));
}

TEST(RowEditorInHost, AnotherPairKeepsTheWindowAndEscapeLeavesItOpen)
{
    EXPECT_EQ(rowLines("ROWDISTTEST\n!window 129\nkey 1002 esc\n!end\n60\n!window 129\nok\n!end\n"),
              (Lines{"ROWCB get 0", "ROWDIST opened 1", "ROWCB get 0", "ROWDIST replaced 1", "ROWDIST closed 5100"}));
}

TEST(RowEditorInHost, MultipleRowsEndTheirPromptWithEnterOrEscape)
{
    EXPECT_EQ(rowLines("MULTIROWTEST\n!window 142\ntype 1022 \"250\"\nkey 1022 enter\ntype 1025 \"600\"\nok\n!end\n"),
              (Lines{"MULTIROW opened 1", "ROWCB multirow 250 500 100", "MULTIROW values 250 600 100",
                     "MULTIROW closed 5100"}));
    EXPECT_EQ(rowLines("MULTIROWTEST\n!window 142\ncancel\n!end\n"),
              (Lines{"MULTIROW opened 1", "MULTIROW cancelled", "MULTIROW closed 5100"}));
}

TEST(RowEditorInHost, AnchorageButtonsAskTheBarEditDialogs)
{
    // The real anchorage dialog of the host's folder, driven by the window block: the anchorage length 25 x 6
    // mm is taken as the minimum offset; the lap length (its Kj list on) is cancelled and keeps it.
    EXPECT_EQ(rowLines("MULTIROWTEST\n!window 142\nclick 1024\nexpect 139 { ok }\nclick 1023\n"
                       "expect 139 { select 1087 1; cancel }\n!end\n!window 142\nok\n!end\n"),
              (Lines{"MULTIROW opened 1", "ROWCB multirow 200 500 150", "ROWCB multirow 200 500 150",
                     "MULTIROW values 200 500 150", "MULTIROW closed 5100"}));
}

TEST(RowEditorInHost, BindingProgressFollowsALongRun)
{
    // 7 items send every percent; 200 items send every second one; the window stays open for the block.
    EXPECT_EQ(rowLines("BINDWARNTEST\n7\n!window 141\nwait 100\n!end\n\n"),
              (Lines{"BINDWARN opened 1", "BINDWARN moved 7 off 0 bar 100 windows 1", "BINDWARN closed 5100 window 0"}));
    EXPECT_EQ(rowLines("BINDWARNTEST\n200\n\n"),
              (Lines{"BINDWARN opened 1", "BINDWARN moved 50 off 0 bar 100 windows 1", "BINDWARN closed 5100 window 0"}));
}

TEST(RowEditorInHost, BindingCoverAsksForSettingsThenEscapes)
{
    // The cover is taken as the focus leaves it for the settings button.
    EXPECT_EQ(rowLines("BINDTEST\n!window 140\nclick 1014\n!end\n!window 140\ntype 1015 \"30\"\nok\n!end\n"),
              (Lines{"BIND opened 1", "ROWCB cover 25", "BIND settings 1", "ROWCB cover 30", "BIND closed 5100"}));
}

}  // namespace
