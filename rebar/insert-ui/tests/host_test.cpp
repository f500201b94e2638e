// End to end in Orva.exe: INSERTTEST of the host module InsertTest.orx calls the exports of the library
// from bin with the host's main window; the script's dialog blocks drive the modal dialogs and its window
// blocks the open adjust panel, whose messages go through the host's pump and message filters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The result lines of the script's INSERTTEST commands: the header, the fields and the kept value, and the
// message boxes shown.
Lines insertLines(const std::string& script)
{
    const fs::path dir = fs::temp_directory_path() / ("insert_ui_host_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "run.scr") << script;
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                                "/Orva.exe' /nologo /ld PvReoBase.orx /ld '" + INSERT_TEST_PLUGIN + "' /b '" +
                                (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "out.txt");
    Lines lines;
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (line.rfind("INSERTTEST", 0) == 0 || line.find("window block") != std::string::npos ||
            (equals != std::string::npos && equals > 0 && line.find(' ') > equals))
            lines.push_back(line);
    }
    fs::remove_all(dir);
    return lines;
}

bool has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(InsertInHost, ModifyRowWritesBackOrCancels)
{
    const struct {
        const char* name;
        std::string fields;
        std::string actions;
        Lines expected;
    } cases[] = {
        {"a new spacing applied", "", "type 1106 \"180\"\nkey 1106 enter\nclick 1107\n",
         {"INSERTTEST ModifyRow 24", "parent=main", "barCount=5", "spacing=180", "rowLength=1000", "mode=0",
          "countLimit=-1", "scale=1", "value=0"}},
        {"the second mode taken", "spacing=250\ncountLimit=4\n", "check 1109 1\nok\n",
         {"INSERTTEST ModifyRow 1", "parent=main", "barCount=5", "spacing=250", "rowLength=1000", "mode=1",
          "countLimit=4", "scale=1", "value=0"}},
        {"cancelled", "", "type 1106 \"180\"\ncancel\n",
         {"INSERTTEST ModifyRow 17", "parent=main", "barCount=5", "spacing=200", "rowLength=1000", "mode=0",
          "countLimit=-1", "scale=1", "value=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(insertLines("!dialog\n" + c.actions + "!end\nINSERTTEST\nModifyRow\n" + c.fields + "\n"), c.expected);
    }
}

TEST(InsertInHost, ContinueRunsItsDialogOnce)
{
    // No result: how the dialog ended is not told.
    EXPECT_EQ(insertLines("!dialog\nok\n!end\nINSERTTEST\nContinue\n\n"),
              (Lines{"INSERTTEST Continue done", "parent=main", "value=0"}));
}

TEST(InsertInHost, ObjectActionsTakeTheTextAndGiveTheFlag)
{
    EXPECT_EQ(insertLines("!dialog\ncheck 1078 1\nclick 1071\n!end\nINSERTTEST\nZmenaVKladeni\nobjectText=Row 3\n\n"),
              (Lines{"INSERTTEST ZmenaVKladeni 25", "parent=main", "objectText=Row 3", "followUp=1", "value=0"}));
}

// The panel stays open across commands; Enter in its box commits through the host's pump and filters.
TEST(InsertInHost, AdjustPanelCommitsThroughTheHostLoop)
{
    const Lines lines = insertLines(
        "INSERTTEST\nAdjustDlg\nvalue=4\n\n"
        "INSERTTEST\nAdjustDlg\nmode=1\n\n"
        "INSERTTEST\n!window 150\ntype 1178 \"12\"\nkey 1178 enter\n!end\nAdjustDlg\nclose=1\n\n"
        "INSERTTEST\nAdjustDlg\nclose=1\n\n"
        // The next panel starts from the value stored last; a commit, then the value before it comes back.
        "INSERTTEST\nAdjustDlg\nvalue=4\n\n"
        "INSERTTEST\n!window 150\ntype 1178 \"20\"\nkey 1178 enter\n!end\nUpdateAdjust\n\n"
        "INSERTTEST\nAdjustDlg\nclose=1\n\n");
    Lines results;
    for (const std::string& line : lines)
        if (line.rfind("INSERTTEST", 0) == 0 || line.rfind("value=", 0) == 0 || line.find("window") != std::string::npos)
            results.push_back(line);
    EXPECT_EQ(results, (Lines{"INSERTTEST AdjustDlg 1", "value=4", "INSERTTEST AdjustDlg -1", "value=4",
                              "INSERTTEST AdjustDlg 1", "value=12", "INSERTTEST AdjustDlg -1", "value=12",
                              "INSERTTEST AdjustDlg 1", "value=12", "INSERTTEST UpdateAdjust done", "value=12",
                              "INSERTTEST AdjustDlg 1", "value=12"}));
}

// The dialogs still to come answer -1 through the same table; arrays are set and printed entry by entry;
// what the command does not know is said.
TEST(InsertInHost, RecordsFieldsAndFaults)
{
    const Lines lines = insertLines(
        "INSERTTEST\nKladeniTVyztuze\nvariableDistances=1\nspacing=2\ndistances[0]=100\ndistances[1]=150\n"
        "distanceCounts[1]=3\nsteelClass=B500B\n\n"
        "INSERTTEST\nKladeniBmRada\nsecond.mainWindow=null\ncountBars=7\n\n"
        "INSERTTEST\nKladeni\nmainWindow=null\nnoSuchField=1\nscale=x\n\n"
        "INSERTTEST\nNoSuchExport\n\n");
    for (const char* line : {"INSERTTEST KladeniTVyztuze -1", "distances[0]=100", "distances[1]=150",
                             "distanceCounts[0]=0", "distanceCounts[1]=3", "steelClass=B500B",
                             "INSERTTEST KladeniBmRada -1", "countBars=7", "second.mainWindow=null",
                             "second.countBars=1", "INSERTTEST bad line noSuchField=1", "INSERTTEST bad line scale=x",
                             "INSERTTEST Kladeni -1", "mainWindow=null", "INSERTTEST NoSuchExport unknown"})
        EXPECT_TRUE(has(lines, line)) << line;
}

}  // namespace
