// End to end in Orva.exe: a command of a test module keeps the row distance editor open while it prompts;
// the script's window blocks work in the editor, whose OK and Cancel end the prompt, and the command then
// closes the editor.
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
    const std::string modules = fs::path(ROW_UI_HOST_PLUGIN).parent_path().string();
    const std::string command = "PATH='" + modules + "':\"$PATH\" ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + ROW_UI_HOST_PLUGIN +
                                "' /b '" + (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() +
                                "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "out.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ROW", 0) == 0 || line.find("window block") != std::string::npos) lines.push_back(line);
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

}  // namespace
