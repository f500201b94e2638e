// End to end in Orva.exe: INSERTTEST of the host module InsertTest.orx calls the exports of the library
// from bin with the host's main window; the script's dialog blocks drive the modal dialogs and its window
// blocks the open adjust panel, whose messages go through the host's pump and message filters. The placing
// dialogs and the laying sheets (their rows solved by the host plug-in's laying callbacks) bind the bar
// dialog tests' host plug-in and view settings beside the real base plug-in, layer manager (over a copy of
// its standard) and PvReoCommon.dll, over a steel table of two classes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LayerStandardCopy.h"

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
    std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\nB600 | D | 600 | 25,32\n";
    // The anchorage values of a straight end of B500B in the settings' default concrete class.
    std::ofstream(dir / "CSNBSA.DAT", std::ios::binary) << "B500B | B30 | B | 40\n";
    const std::string command = "PATH='" + fs::path(BAR_UI_HOST_PLUGIN).parent_path().string() +
                                "':\"$PATH\" TZRCUDAT='" + dir.string() + "' TZRCDAT='" + dir.string() +
                                "' TZRCBIN='" + LayerStandardCopy(dir) + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld PvReoBase.orx /ld PvReoLayerManager.orx /ld '" +
                                BAR_UI_HOST_PLUGIN + "' /ld '" +
                                INSERT_TEST_PLUGIN + "' /b '" + (dir / "run.scr").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "out.txt");
    Lines lines;
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (line.rfind("INSERTTEST", 0) == 0 || line.rfind("INSERTKEYS", 0) == 0 ||
            line.find("window block") != std::string::npos ||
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

// Arrays are set and printed entry by entry (a cancelled dialog leaves them, as a cancelled row sheet leaves
// both running-metre records); a record without its window answers -1; what the command does not know is said.
TEST(InsertInHost, RecordsFieldsAndFaults)
{
    const Lines lines = insertLines(
        "INSERTTEST\nKladeniTVyztuze\nvariableDistances=1\nspacing=2\ndistances[0]=100\ndistances[1]=150\n"
        "distanceCounts[1]=3\nsteelClass=B500B\n\n"
        "INSERTTEST\nKladeniBmRada\nsecond.mainWindow=null\ncountBars=7\n\n"
        "INSERTTEST\nKladeni\nmainWindow=null\nnoSuchField=1\nscale=x\n\n"
        "INSERTTEST\nNoSuchExport\n\n");
    for (const char* line : {"INSERTTEST KladeniTVyztuze 2", "distances[0]=100", "distances[1]=150",
                             "distanceCounts[0]=0", "distanceCounts[1]=3", "steelClass=B500B",
                             "INSERTTEST KladeniBmRada 2", "countBars=7", "second.mainWindow=null",
                             "second.countBars=1", "INSERTTEST bad line noSuchField=1", "INSERTTEST bad line scale=x",
                             "INSERTTEST Kladeni -1", "mainWindow=null", "INSERTTEST NoSuchExport unknown"})
        EXPECT_TRUE(has(lines, line)) << line;
}

// The placing dialogs from the host's command: what the dialog block set comes back in every field of the
// record (lengths in the base plug-in's millimetres, the angle in radians).
TEST(InsertInHost, PlacingDialogsWriteTheRecord)
{
    const struct {
        const char* name;
        std::string actions;
        std::string fields;
        Lines expected;
    } cases[] = {
        // By count, the second class and its thicker diameter: the axis distance holds, the cover follows.
        {"running metre",
         "click 1126\ntype 1118 \"5\"\nselect 1163 1\nselect 1161 1\ntype 1023 \"30\"\n", "KladeniBm\nmarkNumber=7\n",
         {"INSERTTEST KladeniBm 1", "mainWindow=main", "markNumber=7", "layingMode=1", "distributionRule=0",
          "spacingConfirmed=0", "cut2dGiven=0", "angle=0.523599", "spacing=150", "edgeDistance=24", "extraLength=8",
          "endCover=20", "countBars=5", "barsPerMetre=1", "viewScale=1", "endSpacing=0", "laidWidth=0",
          "wallThickness=0", "diameter=32", "steelGrade=B600", "steelGrade2=D", "layerName=MAIN", "dialogFlag=0",
          "extraValue=0", "value=0"}},
        // The command's style is left alone.
        {"radial", "type 1189 \"120\"\ncheck 1196 1\ntype 1198 \"250\"\n", "KladeniVyztuze\nstyle=7\n",
         {"INSERTTEST KladeniVyztuze 1", "mainWindow=main", "style=7", "cutGiven=0", "orto=1", "minDistance=120",
          "standardDistance=250", "maxDistance=150", "middleCover=20", "edgeCover=20", "diameter=8",
          "minOverlap=320", "scale=0", "layerName=MAIN", "steelClass=B500B", "secondSteelClass=B", "value=0"}},
        // Two distances added in the list, both selected and their count edited in place at once, the closing
        // distance typed: the record's list ends with it, count 0. The longest bar is the settings library's
        // 12 m of an 8 mm bar.
        {"tangential",
         "click 1212\nexpect 154 { click 1235; click 1235; cell 1232 0 0; cell 1232 1 0 ctrl; cell 1232 1 1; "
         "type focus \"4\"; key focus enter; type 1097 \"300\"; click 1109; ok }\nclick 1214\ncheck 1228 1\n",
         "KladeniTVyztuze\nlayingType=11\n",
         {"INSERTTEST KladeniTVyztuze 1", "mainWindow=main", "layingType=11", "style=0", "cutGiven=0", "create=0",
          "firstGiven=1", "firstAxis=24", "firstCover=20", "lastGiven=1", "lastAxis=24", "lastCover=20",
          "variableDistances=1", "distanceSide=1", "spacing=3", "distances[0]=200", "distances[1]=200",
          "distances[2]=300", "distanceCounts[0]=4", "distanceCounts[1]=4", "distanceCounts[2]=0", "unlimited=1",
          "maxLength=12000", "minCount=0", "countBars=2", "countBarsM=1", "diameter=8", "minOverlap=320", "scale=0",
          "layerName=MAIN", "steelClass=B500B", "secondSteelClass=B", "value=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(insertLines("!dialog\n" + c.actions + "ok\n!end\nINSERTTEST\n" + c.fields + "\n"), c.expected);
    }
}

// The radial dialog's lap button opens the anchorage dialog of the real PvReoEdit.dll in the host's folder,
// driven by the script's dialog block: Kj 2.0 x 40 x 8 mm comes back as the minimum overlap.
TEST(InsertInHost, AnchorageButtonReachesTheEditDialogs)
{
    const Lines lines = insertLines("!dialog\nclick 1195\nexpect 139 { select 1087 2; ok }\nok\n!end\n"
                                    "INSERTTEST\nKladeniVyztuze\n\n");
    EXPECT_TRUE(has(lines, "INSERTTEST KladeniVyztuze 1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "minOverlap=640")) << ::testing::PrintToString(lines);
}

// Keys posted to the open panel while no window block runs reach it before the host takes its next line:
// Enter in the value box, through the host's filters, commits the typed value.
TEST(InsertInHost, PanelTakesPostedKeysBetweenLines)
{
    EXPECT_EQ(insertLines("INSERTTEST\nAdjustDlg\nvalue=4\n\n"
                          "INSERTKEYS\n150 1178 12\n"
                          "INSERTKEYS\n\n"
                          "INSERTTEST\nAdjustDlg\nclose=1\n\n"),
              (Lines{"INSERTTEST AdjustDlg 1", "parent=main", "close=0", "mode=0", "nullValue=0", "value=4",
                     "INSERTKEYS value=4", "INSERTKEYS value=12", "INSERTTEST AdjustDlg 1", "parent=main", "close=1",
                     "mode=0", "nullValue=0", "value=12"}));
}

// The row laying sheet over the two running-metre records, solved by the host plug-in's GetRowSetting3
// (the laid width 1000): OK writes what the page changed into both records, the solved count into the
// second; Cancel leaves both as they came.
TEST(InsertInHost, RunningMetreRowSheetWritesBothRecordsOrNone)
{
    const struct {
        const char* name;
        std::string actions;
        std::string fields;
        Lines expected;
    } cases[] = {
        // By spacing the modification tab comes first.
        {"spacing", "tab 1\ntype 1136 \"250\"\nkey 1136 enter\nok\n", "spacing=200\nedgeDistance=40\ncountBars=5\n",
         {"INSERTTEST KladeniBmRada 1", "layingMode=0", "spacing=250", "edgeDistance=40", "countBars=5", "laidWidth=0",
          "second.layingMode=0", "second.spacing=250", "second.edgeDistance=40", "second.countBars=4",
          "second.laidWidth=1000"}},
        {"count and first end",
         "type 1067 \"55\"\nkey 1067 enter\ntype 1118 \"4\"\nkey 1118 enter\nok\n",
         "layingMode=1\nspacing=200\nedgeDistance=40\ncountBars=5\n",
         {"INSERTTEST KladeniBmRada 1", "layingMode=1", "spacing=200", "edgeDistance=55", "countBars=4",
          "second.layingMode=1", "second.spacing=200", "second.edgeDistance=55", "second.countBars=4",
          "second.laidWidth=1000"}},
        {"cancelled", "type 1067 \"55\"\nkey 1067 enter\ntype 1118 \"4\"\nkey 1118 enter\ncancel\n",
         "layingMode=1\nspacing=200\nedgeDistance=40\ncountBars=5\n",
         {"INSERTTEST KladeniBmRada 2", "layingMode=1", "distributionRule=0", "spacing=200", "edgeDistance=40",
          "countBars=5", "second.layingMode=0", "second.distributionRule=0", "second.spacing=0",
          "second.edgeDistance=0", "second.countBars=1", "second.laidWidth=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines lines =
            insertLines("!dialog\n" + c.actions + "!end\nINSERTTEST\nKladeniBmRada\n" + c.fields + "\n");
        for (const std::string& line : c.expected) EXPECT_TRUE(has(lines, line)) << line;
    }
}

// The laying sheet placing a row and the straight row sheet from the host's command: the page's spacing
// comes back in the record, the diameter in storage units.
TEST(InsertInHost, LayingSheetsWriteTheRecord)
{
    const struct {
        const char* name;
        std::string script;
        Lines expected;
    } cases[] = {
        // Place in kind 1: the ends at the minimum cover, the axes half a diameter further.
        {"laying sheet",
         "!dialog\nexpect 132 { tab 1; type 1136 \"180\"; key 1136 enter; click 1122 }\n!end\n"
         "INSERTTEST\nKladeni\ndiameter=0.012\n\n",
         {"INSERTTEST Kladeni 14", "layingKind=1", "distanceKind=1", "cenDistance=180", "firstDistance=26",
          "firstCover=20", "lastDistance=26", "lastCover=20", "countBars=2", "diameter=0.012", "layerName=MAIN"}},
        // By count: the typed spacing sets the length the solver lays the four bars over.
        {"row sheet",
         "!dialog\ntype 1136 \"175\"\nkey 1136 enter\nok\n!end\n"
         "INSERTTEST\nKladeniRada\nstyle=1\ncenDistance=150\ncountBars=4\ndiameter=0.012\n\n",
         {"INSERTTEST KladeniRada 1", "style=1", "cenDistance=175", "countBars=4", "length=700", "diameter=0.012",
          "result.cenDistance=175", "result.countBars=4", "result.length=700", "result.firstSpacing=87.5",
          "result.lastSpacing=87.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines lines = insertLines(c.script);
        for (const std::string& line : c.expected) EXPECT_TRUE(has(lines, line)) << line;
    }
}

// The rows relative to existing bars in the host: marks 3 and 5 of the drawing in the previews, the
// numbering from the drawing's first free range, the picks done between two showings.
TEST(InsertInHost, RowsRelativeToBarsWriteTheRecord)
{
    const struct {
        const char* name;
        std::string script;
        Lines expected;
    } cases[] = {
        {"row between bars",
         "!dialog\nexpect 144 { click 1087 }\nexpect 144 { ok }\n!end\n"
         "INSERTTEST\nRowBetweenBars\nsourceMark=3\nsecondMark=5\nmarkNumber=40\nrowLength=1000\n"
         "diameter=0.012\n\n220\n",
         {"INSERTTEST RowBetweenBars 1", "markNaming=3", "markNumber=40", "spacing=220", "diameter=0.012",
          "layerMode=1"}},
        {"indirect row",
         "!dialog\nselect 1153 1\nclick 1096\ntype 1097 \"41\"\nok\n!end\n"
         "INSERTTEST\nIndirectRow\nsourceMark=3\nmarkNumber=40\ndiameter=0.012\n\n",
         {"INSERTTEST IndirectRow 1", "markNumber=41", "maxBars=-1", "cut=1", "spacing=150", "diameter=0.012",
          "layerName=MAIN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines lines = insertLines(c.script);
        for (const std::string& line : c.expected) EXPECT_TRUE(has(lines, line)) << line << "\n" << ::testing::PrintToString(lines);
    }
}

}  // namespace
