// The main road's bar-table.dwg (made as scripts/run.sh makes it) in Orva.exe: a cut view made of its
// element (examples/cut-view.scr) changes the counts of the element's bars. The command's step leaves the
// schemes built and the table's rows as they were; the drawing saved after it, opened again and drawn,
// changes nothing it files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "scheme_probe.h"
#include "definition_env.h"
#include "road_drawing.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The invalid parts of every scheme of model space.
std::vector<OdUInt32> InvalidParts(OdDbDatabase* db) {
  std::vector<OdUInt32> parts;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(it->objectId().openObject());
    if (!scheme.isNull()) parts.push_back(scheme->getInvalidFlags());
  }
  return parts;
}

// The rows TABLEROWS printed, one block per run of it.
std::vector<std::string> TableRows(const std::string& output) {
  std::vector<std::string> blocks;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("table #", 0) == 0) blocks.emplace_back();
    else if (line.rfind("table row:", 0) == 0 && !blocks.empty()) blocks.back() += line + "\n";
  }
  return blocks;
}

class SchemeRoad : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("orva-scheme-road-" + std::to_string(::getpid()));
    road::MakeRoadDrawing(dir);
    const std::string examples = std::string(ORVA_SOURCE_DIR) + "/examples/";
    for (const char* script : {"settings", "bar-table"}) {
      int status = 0;
      const std::string output =
          road::RunIn(dir, road::RoadEnvironment(dir) + road::Host(dir) + "/b '" + examples + script + ".scr'", &status);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    }
    ASSERT_TRUE(fs::exists(dir / "bar-table.dwg"));
  }
  static void TearDownTestSuite() {
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  }
  // The lines in Orva.exe on the road's data, with more variables and switches when given.
  static std::string run(const std::string& lines, const std::string& variables = std::string(),
                         const std::string& switches = std::string()) {
    const fs::path script = dir / "step.scr";
    std::ofstream(script) << lines << "QUIT\n";
    int status = 0;
    return road::RunIn(dir,
                       road::RoadEnvironment(dir) + variables + road::Host(dir) + switches + "/ld '" + TABLE_MARKS +
                           "' /ld '" + MONKEY_PROBE + "' /b '" + script.string() + "'",
                       &status);
  }
  static fs::path dir;
};
fs::path SchemeRoad::dir;

std::string Point(double x, double y, double dx, double dy) {
  std::ostringstream s;
  s.precision(17);
  s << x + dx << "," << y + dy << "\n";
  return s.str();
}

// The cut view of cut-view.scr, made where the road makes it and with the whole drawing moved far from the
// origin first; then SAVEAS, and OPEN of the file and PNGOUT.
TEST_F(SchemeRoad, ACutViewThatRecountsTheElementLeavesItsSchemesBuiltInItsStep) {
  const struct {
    const char* name;
    double dx, dy;
  } rows[] = {{"where the road makes it", 0, 0}, {"far from the origin", 2.5e6, -1.5e6}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string script = "OPEN\nbar-table.dwg\n";
    if (row.dx != 0 || row.dy != 0) script += "MOVE\nALL\n\n0,0\n" + Point(0, 0, row.dx, row.dy);
    script += "TABLEROWS\nYlRcMakeCutView\n" + Point(500, -700, row.dx, row.dy) + Point(500, 700, row.dx, row.dy) +
              Point(600, 0, row.dx, row.dy) +
              "!window 133\ntab 1 1043\ntype 1012 \"Section\"\nselect 1057 1\n!end\n" +
              Point(3200, 0, row.dx, row.dy) + "0\n" + Point(3200, -900, row.dx, row.dy) + "0\n" +
              "TABLEROWS\nSAVEAS\nmade.dwg\nOPEN\nmade.dwg\nMKSNAP\nPNGOUT\nmade.png\n\n\nMKCOMPARE\nTABLEROWS\n";
    const std::string output = run(script);
    const std::vector<std::string> tables = TableRows(output);
    ASSERT_EQ(tables.size(), 3u) << output;
    EXPECT_FALSE(tables[0].empty()) << output;
    EXPECT_EQ(tables[1], tables[0]) << "the command changed the table's rows";
    EXPECT_EQ(tables[2], tables[0]) << "the reopened drawing's table";

    // What PNGOUT after OPEN wrote (the probe's snapshot against the drawing after the picture).
    EXPECT_NE(output.find("MK-EQUAL"), std::string::npos) << output;
    EXPECT_EQ(output.find("MK-DIFF"), std::string::npos) << output;
    ASSERT_TRUE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBarTable.orx")).get());
    OdDbDatabasePtr made = road::ReadRoadStrict(dir / "made.dwg");
    ASSERT_FALSE(made.isNull()) << output;
    const std::vector<OdUInt32> parts = InvalidParts(made.get());
    EXPECT_FALSE(parts.empty());
    EXPECT_EQ(parts, std::vector<OdUInt32>(parts.size(), 0u)) << "schemes saved for the next draw to build";
  }
}


// The segment texts of every scheme of model space, each scheme's in its order.
std::vector<std::vector<std::string>> SchemeTexts(OdDbDatabase* db) {
  std::vector<std::vector<std::string>> all;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(it->objectId().openObject());
    if (scheme.isNull()) continue;
    all.emplace_back();
    for (const char16_t* text : static_cast<SchemeProbe*>(scheme.get())->texts)
      all.back().push_back(text ? win::utf16ToUtf8(text) : std::string());
  }
  return all;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// settings.scr switches the road's drawing to dimensions in centimetres after its schemes were made: they are
// built again in them, so the 1 m leg of mark 1 reads "100" in every drawing made from it (it read "1000",
// the millimetres it was built in, until an edit of its bars rebuilt it).
TEST_F(SchemeRoad, TheSchemesFollowTheDimensionUnitsTheSettingsChoose) {
  // bar-table.dwg holds a table: its classes come with the table module.
  ASSERT_TRUE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBarTable.orx")).get());
  for (const char* name : {"place-bar.dwg", "bar-table.dwg"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / name);
    ASSERT_FALSE(db.isNull());
    const std::vector<std::vector<std::string>> schemes = SchemeTexts(db.get());
    ASSERT_FALSE(schemes.empty());
    bool anyLength = false;
    for (const std::vector<std::string>& texts : schemes) {
      const bool metre = std::find(texts.begin(), texts.end(), "100") != texts.end();
      const bool millimetres = std::find(texts.begin(), texts.end(), "1000") != texts.end();
      // place-bar.dwg is made before the switch: millimetres.
      if (std::string(name) == "place-bar.dwg") {
        EXPECT_FALSE(metre);
        anyLength = anyLength || millimetres;
      } else {
        EXPECT_FALSE(millimetres) << "a scheme still in millimetres";
        anyLength = anyLength || metre;
      }
    }
    EXPECT_TRUE(anyLength);
  }
}

// The first bar reference of the drawing's model space, as "#handle" for HandleToObject.
std::string FirstBar(const fs::path& file) {
  if (!odrxDynamicLinker()->loadModule(OdString(u"PvReoBarTable.orx")).get()) return std::string();
  OdDbDatabasePtr db = road::ReadRoadStrict(file);
  if (db.isNull()) return std::string();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlRcBarReference::cast(it->objectId().openObject()).isNull())
      return win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str());
  return std::string();
}

// bar-table.dwg (dimensions in centimetres) switched to millimetres by the units command, then U: the table
// as before it, and a bar moved after it rebuilds its scheme in centimetres, as every other scheme reads
// (the settings stayed in millimetres under the texts U took back); after REDO, in millimetres.
TEST_F(SchemeRoad, UAfterTheUnitsCommandTakesTheUnitsBackWithItsTexts) {
  const std::string bar = FirstBar(dir / "bar-table.dwg");
  ASSERT_FALSE(bar.empty());
  for (const char* redo : {"", "REDO\n"}) {
    SCOPED_TRACE(*redo ? "REDO" : "U");
    fs::remove(dir / "units-back.dwg");
    const std::string output =
        run("OPEN\nbar-table.dwg\nTABLEROWS\n!dialog\nexpect 132 { select 1071 2; ok }\n!end\nYlRcUnitsDlg\nU\n" +
            std::string(redo) + "TABLEROWS\n!auto\nd = App.ActiveDocument\nd.HandleToObject(\"" + bar +
            "\").Move([0, 0, 0], [0, 10, 0])\n!end\nSAVEAS\nunits-back.dwg\n");
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "units-back.dwg");
    ASSERT_FALSE(db.isNull()) << output;
    const std::vector<std::vector<std::string>> schemes = SchemeTexts(db.get());
    ASSERT_FALSE(schemes.empty());
    const std::string wrong = *redo ? "100" : "1000", right = *redo ? "1000" : "100";
    bool anyLength = false;
    for (const std::vector<std::string>& texts : schemes) {
      EXPECT_TRUE(std::find(texts.begin(), texts.end(), wrong) == texts.end()) << "a scheme reads " << wrong;
      anyLength = anyLength || std::find(texts.begin(), texts.end(), right) != texts.end();
    }
    EXPECT_TRUE(anyLength);
    if (!*redo) {
      const std::vector<std::string> tables = TableRows(output);
      ASSERT_EQ(tables.size(), 2u) << output;
      EXPECT_EQ(tables[1], tables[0]) << "U left the table in the new units";
    }
  }
}

// A bar of bar-table.dwg erased by an automation block while another drawing is current, the block then
// handing it the focus: a typed PNGOUT pictures it as a save would file it, schemes and table, and changes
// nothing (the drawing after it as before it, a second picture as the first).
TEST_F(SchemeRoad, APictureOfADrawingABlockEditedInTheBackgroundShowsItAsASaveWouldFileIt) {
  const std::string bar = FirstBar(dir / "bar-table.dwg");
  ASSERT_FALSE(bar.empty());
  fs::remove(dir / "first.png");
  fs::remove(dir / "second.png");
  const std::string output =
      run("OPEN\nbar-table.dwg\nNEW\n!auto\nd = App.Documents.Item(\"bar-table.dwg\")\nd.HandleToObject(\"" + bar +
          "\").Delete()\nd.Activate()\n!end\nMKSNAP\nPNGOUT\nfirst.png\n\n\nMKCOMPARE\nPNGOUT\nsecond.png\n\n\n");
  EXPECT_NE(output.find("MK-EQUAL"), std::string::npos) << output;
  EXPECT_EQ(output.find("MK-DIFF"), std::string::npos) << output;
  const std::string first = ReadFile(dir / "first.png");
  ASSERT_FALSE(first.empty()) << output;
  EXPECT_TRUE(first == ReadFile(dir / "second.png")) << "the picture showed what its command's end changed";
}

// A typed command in another drawing whose input runs a block that erases a bar of bar-table.dwg: the
// command's end brings that drawing's schemes and table up to date too, so that switching to it shows
// them as a save would file them (its next command's end, MKSNAP's, changes nothing).
TEST_F(SchemeRoad, ACommandThatEditsAnotherDrawingBringsItUpToDateAsItEnds) {
  const std::string bar = FirstBar(dir / "bar-table.dwg");
  ASSERT_FALSE(bar.empty());
  const std::string output =
      run("OPEN\nbar-table.dwg\nNEW\nLINE\n!auto\nd = App.Documents.Item(\"bar-table.dwg\")\nd.HandleToObject(\"" +
          bar + "\").Delete()\n!end\n0,0\n10,10\n\nDOCSWITCH\nbar-table.dwg\nMKSNAP\nMKCOMPARE\nTABLEROWS\n");
  EXPECT_NE(output.find("MK-EQUAL"), std::string::npos) << output;
  EXPECT_EQ(output.find("MK-DIFF"), std::string::npos) << output;
}

// A block run while place-bar.dwg (millimetres) is current moves a bar of bar-table.dwg (centimetres): the
// schemes its lock release builds there read in centimetres, as those the drawing holds (they were built
// in the units of the drawing on screen).
TEST_F(SchemeRoad, ADrawingABlockEditedInTheBackgroundBuildsItsSchemesInItsOwnUnits) {
  const std::string bar = FirstBar(dir / "bar-table.dwg");
  ASSERT_FALSE(bar.empty());
  fs::remove(dir / "background.dwg");
  const std::string output =
      run("OPEN\nbar-table.dwg\nOPEN\nplace-bar.dwg\n!auto\nd = App.Documents.Item(\"bar-table.dwg\")\n"
          "d.HandleToObject(\"" + bar + "\").Move([0, 0, 0], [0, 10, 0])\n!end\n!auto\n"
          "d = App.Documents.Item(\"bar-table.dwg\")\nd.Activate()\n!end\nSAVEAS\nbackground.dwg\n");
  OdDbDatabasePtr db = road::ReadRoadStrict(dir / "background.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  const std::vector<std::vector<std::string>> schemes = SchemeTexts(db.get());
  ASSERT_FALSE(schemes.empty());
  bool anyLength = false;
  for (const std::vector<std::string>& texts : schemes) {
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "1000") == texts.end()) << "a scheme in millimetres";
    anyLength = anyLength || std::find(texts.begin(), texts.end(), "100") != texts.end();
  }
  EXPECT_TRUE(anyLength);
}

// The same edit inside the block, then a WBlock of everything and PNGOUT there: the written drawing's table
// counts without the erased bar and the picture shows the drawing as the block leaves it, as a save files
// them.
TEST_F(SchemeRoad, APictureOrCopyMadeInsideABlockShowsItsEdits) {
  const std::string bar = FirstBar(dir / "bar-table.dwg");
  ASSERT_FALSE(bar.empty());
  for (const char* f : {"inside.png", "settled.png", "written.dwg", "settled.dwg"}) fs::remove(dir / f);
  const std::string output =
      run("OPEN\nbar-table.dwg\nTABLEROWS\n!auto\nd = App.ActiveDocument\nd.HandleToObject(\"" + bar +
          "\").Delete()\ns = d.SelectionSets.Add(\"everything\")\ns.Select(vovSelectionSetAll)\nd.WBlock(\"" +
          (dir / "written.dwg").string() + "\", s, [0, 0, 0])\nApp.RunCommand(\"PNGOUT\")\n!end\ninside.png\n\n\nPNGOUT\nsettled.png\n\n\nSAVEAS\nsettled.dwg\n"
          "OPEN\nwritten.dwg\nTABLEROWS\nOPEN\nsettled.dwg\nTABLEROWS\n");
  const std::string inside = ReadFile(dir / "inside.png");
  ASSERT_FALSE(inside.empty()) << output;
  EXPECT_TRUE(inside == ReadFile(dir / "settled.png")) << "the picture inside the block showed the drawing before its update";
  const std::vector<std::string> tables = TableRows(output);
  ASSERT_EQ(tables.size(), 3u) << output;
  EXPECT_NE(tables[2], tables[0]) << "the erase changed no row";
  EXPECT_EQ(tables[1], tables[2]) << "the block's WBlock wrote the table before its update";
}


// The same erase inside the block, then VIEWPNGOUT there: the graphics system's picture shows the drawing
// as the block leaves it, as the same picture after the block.
TEST_F(SchemeRoad, AViewPictureInsideABlockShowsItsEdits) {
  const std::string bar = FirstBar(dir / "bar-table.dwg");
  ASSERT_FALSE(bar.empty());
  for (const char* f : {"inside-view.png", "settled-view.png"}) fs::remove(dir / f);
  const std::string output =
      run("OPEN\nbar-table.dwg\n!auto\nd = App.ActiveDocument\nd.HandleToObject(\"" + bar +
          "\").Delete()\nApp.RunCommand(\"VIEWPNGOUT\")\n!end\ninside-view.png\n\n\nVIEWPNGOUT\n"
          "settled-view.png\n\n\n");
  const std::string inside = ReadFile(dir / "inside-view.png");
  ASSERT_FALSE(inside.empty()) << output;
  EXPECT_TRUE(inside == ReadFile(dir / "settled-view.png"))
      << "the view picture inside the block showed the drawing before its update";
}

// A PLOT run inside the block that erased the bar plots the drawing as the block leaves it: as the same plot
// after the block.
TEST_F(SchemeRoad, APlotInsideABlockShowsItsEdits) {
  const std::string bar = FirstBar(dir / "bar-table.dwg");
  ASSERT_FALSE(bar.empty());
  std::ofstream(dir / "printers.txt") << "printer=Png Printer\nport=FILE:\noutput=png\ndpi=50\npaper=8,2970,4200,A3\n"
                                         "form=A3\n";
  for (const char* f : {"inside-plot.png", "settled-plot.png"}) fs::remove(dir / f);
  const auto plot = [](const char* file) {
    return std::string("\nPng Printer\nA3\nLandscape\nNo\nExtents\nFit\nYes\n.\n1\nYes\n") + file + "\nNo\n";
  };
  const std::string output =
      run("OPEN\nbar-table.dwg\n!auto\nd = App.ActiveDocument\nd.HandleToObject(\"" + bar +
              "\").Delete()\nApp.RunCommand(\"PLOT\")\n!end\n" + plot("inside-plot.png") + "PLOT\n" +
              plot("settled-plot.png"),
          "ORVA_PRINTERS='" + (dir / "printers.txt").string() + "' ", "/ld OrvaHostPlot.orx ");
  const std::string inside = ReadFile(dir / "inside-plot.png");
  ASSERT_FALSE(inside.empty()) << output;
  EXPECT_TRUE(inside == ReadFile(dir / "settled-plot.png")) << "the plot inside the block showed the drawing before its update";
}

}  // namespace
