// The hole and unification entry points and the comparison of two marks in Orva.exe with the real bar
// plug-in: the probe plug-in files two marks, a second run calls the entry points and the level dialog
// through levels one and two, driven by the script's dialog blocks, and prints what came back; the drawing
// saved after it reads back strictly unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawing_read.h"
#include "host_run.h"

namespace fs = std::filesystem;

namespace {

TEST(LevelsHost, EntryPointsAndTwoMarksComparedLeaveTheDrawingAsItWas) {
  const fs::path dir = fs::temp_directory_path() / ("orva-levels-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string modules = "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld '" + std::string(LEVELS_PROBE) + "' ";
  const std::string made = runHost(dir, "UNIFYSCENE\nQSAVE\n" + (dir / "scene.dwg").string() + "\nQUIT\n", modules);
  ASSERT_NE(made.find("SCENE marks 1 2"), std::string::npos) << made;

  const std::string script = "!dialog\nok\n!end\n"                                            // the hole
                             "!dialog\ntype 1160 \"250\"\ntype 1161 \"12.5\"\nok\n!end\n"     // whole mm
                             "!dialog\nselect 1177 1\nok\n!end\n"                             // the comparison
                             "!dialog\nclick 1119\nclick 1128\nclick 1121\n!end\n"           // levels: level one
                             "!dialog\nok\n!end\n"                                           // no rows
                             "!dialog\nclick 1122\n!end\n"                                   // levels: level two
                             "!dialog\nok\n!end\n"                                           // the U-bar
                             "!dialog\nok\n!end\n"                                           // levels again
                             "!dialog\nok\n!end\n"                                           // level one alone
                             "OPEN\n" + (dir / "scene.dwg").string() + "\nUNIFYRUN\nLEVELRUN\nSAVEAS\n" +
                             (dir / "after.dwg").string() + "\nQUIT\n";
  const std::string output = runHost(dir, script, modules);
  const std::vector<std::string> hole = LinesStarting(output, {"HOLE "});
  ASSERT_EQ(hole.size(), 1u) << output;
  // OK keeps the proposed mark; the division count is the dialog's own (stored, else 6), not the caller's.
  EXPECT_EQ(hole[0].substr(0, 14), "HOLE 1 mark=7 ") << hole[0];
  EXPECT_NE(hole[0].find("Surftab=6"), std::string::npos) << hole[0];
  EXPECT_EQ(LinesStarting(output, {"OPTIONS "}),
            (std::vector<std::string>{"OPTIONS 1 scope=0 length1=250 length2=13 mode=0 off=0 diameter=0"}))
      << output;
  EXPECT_EQ(LinesStarting(output, {"COMPARE "}), (std::vector<std::string>{"COMPARE 1 kept=1"})) << output;

  // Both marks' summaries and their two segments each (the second differs); bars without end treatment
  // have no end rows.
  const std::vector<std::string> shown = LinesStarting(output, {"SHOWN 1169", "SHOWN 1170", "SHOWN 1175 ", "SHOWN 1176 "});
  ASSERT_GE(shown.size(), 2u) << output;
  EXPECT_NE(shown[0].find("Mark 1:"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("Mark 2:"), std::string::npos) << shown[1];
  std::vector<std::string> rows;
  for (const std::string& line : shown)
    if (line.find("widths") == std::string::npos && line.compare(0, 10, "SHOWN 1175") == 0) rows.push_back(line);
  ASSERT_EQ(rows.size(), 2u) << output;
  EXPECT_NE(rows[0].find("[0] 1|"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("[1] 2|500|90"), std::string::npos) << rows[1];
  EXPECT_TRUE(LinesStarting(output, {"SHOWN 1171 0", "SHOWN 1174 0"}).empty()) << output;
  // Levels one and two with the real bar plug-in: no rows, zero lengths, given back as they are; the record
  // as OK wrote it.
  EXPECT_EQ(LinesStarting(output, {"LEVELS "}),
            (std::vector<std::string>{"LEVELS 1 levelsOn=1 level1=1 level2=2 level3=0 diameter=0.012"}))
      << output;
  EXPECT_EQ(LinesStarting(output, {"LEVELONE "}), (std::vector<std::string>{"LEVELONE 1 rows=0"})) << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;

  OdDbDatabasePtr before = readStrict(dir / "scene.dwg");
  OdDbDatabasePtr after = readStrict(dir / "after.dwg");
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(contents(before.get()), contents(after.get()));
  fs::remove_all(dir);
}

}  // namespace
