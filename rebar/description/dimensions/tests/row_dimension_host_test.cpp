// A drawing with row dimensions through the host program: it opens with the plug-in and saves back
// equal, writes a DXF of the dimension's own class that an outside reader audits clean and that reads
// back as that class, and stays a proxy that saves back unchanged without the plug-in.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShRefLine.h"
#include "YlShBarRowDimension.h"
#include "drawing_read.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

TEST(RowDimensionHost, OpensSavesAndWritesDxf) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoDescription.orx")), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> written;
  {
    OdDbDatabasePtr db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(db.get());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 2; ++i) {
      YlShBarRowDimensionPtr d = YlShBarRowDimension::createObject();
      d->setTextColor(1 + i);
      d->setMarkSize(2.5);
      d->setIsStraightArc(i == 1);
      d->setExtLineVec(OdGeVector3d(0, 1, 0), 4.0);
      space->appendOdDbEntity(d.get());
    }
    space.release();
    written = contents(db.get());
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
    oddbHostAppServices()->setWorkingDatabase(nullptr);
  }
  ASSERT_EQ(written.size(), 2u);

  const std::string output = runHost(dir,
                                     "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" +
                                         (dir / "saved.dwg").string() + "\nDXFOUT\n" + (dir / "out.dxf").string() +
                                         "\n",
                                     "/ld PvReoDescription.orx ");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  OdDbDatabasePtr back = readStrict(dir / "saved.dwg");
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_EQ(contents(back.get()), written);
  back.release();
  std::string dxf = text(dir / "out.dxf");
  for (char& c : dxf) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(dxf.find("YLSHBARROWDIMENSION"), std::string::npos);
  EXPECT_EQ(dxf.find("ACAD_PROXY_ENTITY"), std::string::npos);
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "out.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0) << text(dir / "audit.txt");
    EXPECT_NE(text(dir / "audit.txt").find("No errors found"), std::string::npos) << text(dir / "audit.txt");
  }
  // The DXF reads back as the dimension's class (its own data is not in DXF).
  const std::string reread = runHost(
      dir, "DXFIN\n" + (dir / "out.dxf").string() + "\nSAVEAS\n" + (dir / "fromdxf.dwg").string() + "\n",
      "/ld PvReoDescription.orx ");
  OdDbDatabasePtr fromDxf = readStrict(dir / "fromdxf.dwg");
  ASSERT_FALSE(fromDxf.isNull()) << reread;
  int dimensions = 0;
  for (const auto& [handle, entry] : contents(fromDxf.get())) dimensions += entry.first == u"YlShBarRowDimension";
  EXPECT_EQ(dimensions, 2) << reread;
  fromDxf.release();

  // Without the plug-in the dimensions are proxies that save back unchanged.
  const std::string bare = runHost(
      dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "proxy.dwg").string() + "\n", "");
  OdDbDatabasePtr proxied = readStrict(dir / "proxy.dwg");
  ASSERT_FALSE(proxied.isNull()) << bare;
  std::map<OdUInt64, std::vector<OdUInt8>> records, kept;
  for (const auto& [handle, entry] : contents(proxied.get())) records[handle] = entry.second;
  for (const auto& [handle, entry] : written) kept[handle] = entry.second;
  EXPECT_EQ(records, kept) << bare;
  proxied.release();
  fs::remove_all(dir);
}

// A dimension placed by the command (the probe's jig, registering it with its cuts as the row description
// does) goes with the row cut it measures: ERASE of the cut takes the dimension along; U brings both back,
// and so does OOPS, outside any undo; each state saved and reopened strictly.
TEST(RowDimensionHost, APlacedDimensionGoesWithItsCutAndComesBackWithIt) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  for (const char* module : {"PvReoBar.orx", "PvReoCutView.orx", "PvReoDescription.orx"})
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/" + module)), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-erase-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path probe = fs::path(bin).parent_path() / "tests" / "DimJigProbe.orx";
  const std::string modules = "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                              probe.string() + "' ";
  const std::string placing = "NEW\n\nDMJROWS\nDMJROW\n200,500\n";
  // The handles of a fresh drawing are the same from run to run: the first run names them.
  const std::string named = runHost(dir, placing + "QUIT\n", modules);
  const size_t cutAt = named.find("CUTS straight="), dimensionAt = named.find("DIMENSION ");
  ASSERT_NE(cutAt, std::string::npos) << named;
  ASSERT_NE(dimensionAt, std::string::npos) << named;
  const std::string cut = named.substr(cutAt + 14, named.find(' ', cutAt + 14) - cutAt - 14);
  const std::string dimension = named.substr(dimensionAt + 10, named.find('\n', dimensionAt) - dimensionAt - 10);
  const auto saved = [&](const char* name) { return (dir / name).string(); };
  const struct {
    const char* what;
    std::string back;
  } ways[] = {{"undone", "UNDO\n1\n"}, {"oops", "OOPS\n"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    const std::string output =
        runHost(dir,
                placing + "SAVEAS\n" + saved("placed.dwg") + "\nERASE\n#" + cut + "\n\nSAVEAS\n" + saved("erased.dwg") +
                    "\n" + way.back + "SAVEAS\n" + saved("back.dwg") + "\nQUIT\n",
                modules);
    EXPECT_NE(output.find("DIMENSION " + dimension + "\n"), std::string::npos) << output;
    const auto present = [&](const char* file, const std::string& handle) {
      OdDbDatabasePtr db = readStrict(dir / file);
      EXPECT_FALSE(db.isNull()) << file << output;
      if (db.isNull()) return false;
      return !db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle).c_str())).openObject().isNull();
    };
    EXPECT_TRUE(present("placed.dwg", cut)) << output;
    EXPECT_TRUE(present("placed.dwg", dimension)) << output;
    EXPECT_FALSE(present("erased.dwg", cut)) << output;
    EXPECT_FALSE(present("erased.dwg", dimension)) << "the dimension stayed without its cut\n" << output;
    EXPECT_TRUE(present("back.dwg", cut)) << output;
    EXPECT_TRUE(present("back.dwg", dimension)) << "the cut came back without its dimension\n" << output;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The example drawing of row dimensions (examples/row-dimensions.md) copied into a folder of the test's
// own, and the modules that open it with the probe's commands.
struct ExampleRun {
  fs::path dir, drawing;
  std::string modules;
};
ExampleRun exampleRun(const char* name) {
  odInitialize(nullptr);
  ExampleRun run;
  run.dir = fs::temp_directory_path() / ("orva-row-dimension-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(run.dir);
  fs::create_directories(run.dir);
  run.drawing = run.dir / "row-dimensions.dwg";
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg", run.drawing);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "DimJigProbe.orx";
  run.modules = "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                probe.string() + "' ";
  return run;
}

// The example drawing's dimension of its row cut, its first text dragged off its place, moved 2e6 away and
// turned by ROTATE with whatever the draughtsman picked of it: the view alone, with its row cut or with
// the dimension, the row cut alone, or everything. The chain, its extension lines and the dragged text turn
// as one, the texts say the same, and U gives back where they stood.
TEST(RowDimensionHost, ADraggedTextTurnsWithItsChainWhateverIsPicked) {
  const ExampleRun run = exampleRun("turn");
  const fs::path &dir = run.dir, &drawing = run.drawing;
  const std::string& modules = run.modules;
  // What the probe prints of the dimension: the extension vector, the line's first grip, the dragged text.
  struct Shown {
    double values[6];
    std::string says;
  };
  const auto read = [](const std::string& line, Shown& shown) {
    char says[128] = {};
    const int got = std::sscanf(line.c_str(), "SHOWN ext=%lf,%lf line=%lf,%lf text=%lf,%lf says=%127[^\n]", &shown.values[0],
                                &shown.values[1], &shown.values[2], &shown.values[3], &shown.values[4], &shown.values[5],
                                says);
    shown.says = says;
    return got == 7;
  };
  // Handles of the example (examples/row-dimensions.md): 23 the view, 22 the row cut, 25 the dimension.
  const struct {
    const char* picked;
    std::string selection;
  } picks[] = {{"everything", "ALL\n"},
               {"the view", "#23\n"},
               {"the view and its row cut", "#23\n#22\n"},
               {"the view and the dimension", "#23\n#25\n"},
               {"the row cut", "#22\n"}};
  const double angle = 30.0 * M_PI / 180.0, base = 2e6;
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.picked);
    const std::string output =
        runHost(dir,
                "OPEN\n" + drawing.string() + "\nREGEN\nDMJPICK\n25\nDMJTEXT\nMOVE\nALL\n\n0,0\n2000000,2000000\nDMJSHOW\n" +
                    "ROTATE\n" + pick.selection + "\n2000000,2000000\n30\nDMJSHOW\nU\nDMJSHOW\nQUIT\nY\n",
                modules);
    EXPECT_NE(output.find("TEXTMOVED 1"), std::string::npos) << output;
    const std::vector<std::string> lines = LinesStarting(output, {"SHOWN"});
    ASSERT_EQ(lines.size(), 3u) << output;
    Shown before{}, turned{}, undone{};
    ASSERT_TRUE(read(lines[0], before)) << lines[0];
    ASSERT_TRUE(read(lines[1], turned)) << lines[1];
    ASSERT_TRUE(read(lines[2], undone)) << lines[2];
    const auto turn = [&](double x, double y, double about, double* to) {
      to[0] = about + (x - about) * std::cos(angle) - (y - about) * std::sin(angle);
      to[1] = about + (x - about) * std::sin(angle) + (y - about) * std::cos(angle);
    };
    double expected[6];
    turn(before.values[0], before.values[1], 0.0, expected);
    turn(before.values[2], before.values[3], base, expected + 2);
    turn(before.values[4], before.values[5], base, expected + 4);
    for (int k = 0; k < 6; ++k) {
      EXPECT_NEAR(turned.values[k], expected[k], 0.11) << k << "\n" << lines[0] << "\n" << lines[1];
      EXPECT_NEAR(undone.values[k], before.values[k], 0.11) << k << "\n" << lines[2];
    }
    EXPECT_EQ(before.says, "475 825");
    EXPECT_EQ(turned.says, before.says);
    EXPECT_EQ(undone.says, before.says);
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// MIRROR of the example's view alone, the source kept: the view copies its row cut and the cut its
// dimensions. Each copy measures the mirrored row with its extension lines mirrored too (they stayed along
// the row, the dimension line over the bars), says what its source says, and U takes the copies away.
TEST(RowDimensionHost, AViewMirroredAloneMirrorsTheDimensionsItsCutTakesAlong) {
  const ExampleRun run = exampleRun("mirror");
  const fs::path &dir = run.dir, &drawing = run.drawing;
  const std::string& modules = run.modules;
  // Every handle the copies can take (the example ends at 38), shown after the mirror and after U.
  std::string shows;
  for (int handle = 0x39; handle < 0x63; ++handle) {
    char line[64];
    std::snprintf(line, sizeof line, "DMJPICK\n%X\nDMJSHOW\n", handle);
    shows += line;
  }
  // The dimensions of the example's row cut 22: 24 to 2E, each with its extension vector up the Y axis.
  const std::string output = runHost(dir,
                                     "OPEN\n" + drawing.string() + "\nREGEN\nDMJPICK\n25\nDMJSHOW\nMIRROR\n#23\n\n0,0\n100,100\nN\n" +
                                         shows + "U\n" + shows + "QUIT\nY\n",
                                     modules);
  const std::vector<std::string> lines = LinesStarting(output, {"SHOWN"});
  ASSERT_FALSE(lines.empty()) << output;
  EXPECT_EQ(lines[0], "SHOWN ext=0.0,1200.0 line=0.0,1200.0 text=237.5,1312.5 says=475 825") << output;
  int copies = 0, copyOf25 = 0, left = 0;
  for (size_t k = 1; k < lines.size(); ++k) {
    if (lines[k] == "SHOWN none") continue;
    const bool afterUndo = k > 1 + (0x63 - 0x39);
    if (afterUndo) {
      ++left;
      continue;
    }
    ++copies;
    double x = 0.0, y = 0.0;
    ASSERT_EQ(std::sscanf(lines[k].c_str(), "SHOWN ext=%lf,%lf", &x, &y), 2) << lines[k];
    // Mirrored in the line y = x: up the Y axis becomes along the X axis, as the row now runs along Y.
    EXPECT_GT(x, 0.0) << lines[k];
    EXPECT_NEAR(y, 0.0, 0.05) << lines[k];
    if (lines[k].find("says=475 825") != std::string::npos) {
      ++copyOf25;
      EXPECT_NEAR(x, 1200.0, 0.05) << lines[k];
    }
  }
  EXPECT_EQ(copies, 11) << output;
  EXPECT_EQ(copyOf25, 1) << output;
  EXPECT_EQ(left, 0) << "U left copies\n" << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// SCALE of the example's dimension about a point away from the origin, with and without the row's bar
// reference (which refuses to scale) and whatever else is picked: the dimension line stands its old
// distance times the factor off the bars, told once (not by the view and itself both), and U gives back
// where it stood. Picked with the reference the view takes its cut anew from it, whose bars stand 100
// below the example's own: the line follows them (line minus extension is the lowest point of the bars).
TEST(RowDimensionHost, AScaledDimensionStandsItsScaledDistanceOffTheBars) {
  const ExampleRun run = exampleRun("scale");
  const struct {
    const char* picked;
    std::string selection;
    double below;  // how far the bars stand below the example's own, before the factor
  } picks[] = {{"everything", "ALL\n", 100.0},
               {"the view, its row cut and the dimension", "#23\n#22\n#25\n", 0.0},
               {"those and the bar reference", "#23\n#22\n#25\n#21\n", 100.0},
               {"the dimension", "#25\n", 0.0}};
  for (const auto& pick : picks)
    for (const double factor : {2.0, 0.5}) {
      SCOPED_TRACE(std::string(pick.picked) + " x" + std::to_string(factor));
      char scale[64];
      std::snprintf(scale, sizeof scale, "5000,5000\n%g\n", factor);
      const std::string output = runHost(run.dir,
                                         "OPEN\n" + run.drawing.string() + "\nREGEN\nDMJPICK\n25\nDMJSHOW\nSCALE\n" +
                                             pick.selection + "\n" + scale + "DMJSHOW\nU\nDMJSHOW\nQUIT\nY\n",
                                         run.modules);
      const std::vector<std::string> lines = LinesStarting(output, {"SHOWN"});
      ASSERT_EQ(lines.size(), 3u) << output;
      double v[3][4] = {};
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(std::sscanf(lines[k].c_str(), "SHOWN ext=%lf,%lf line=%lf,%lf", &v[k][0], &v[k][1], &v[k][2], &v[k][3]),
                  4)
            << lines[k];
      EXPECT_NEAR(v[1][0], 0.0, 0.05) << lines[1];
      EXPECT_NEAR(v[1][1], v[0][1] * factor, 0.05) << lines[1];
      // Where the bars stand: moved with the view when it is picked with its cut, else left.
      const bool moved = pick.selection != "#25\n";
      const double bars = (moved ? 5000.0 + (v[0][3] - v[0][1] - 5000.0) * factor : v[0][3] - v[0][1]) - pick.below * factor;
      EXPECT_NEAR(v[1][3] - v[1][1], bars, 0.05) << lines[0] << "\n" << lines[1];
      EXPECT_EQ(lines[2], lines[0]);
    }
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// The example's grips asked straight after OPEN, before anything is drawn, stand where they stand once it
// is drawn: the texts are measured in their own style (they stood 62 too low, measured at size 1). One
// dimension of each text layout: above the line, all bars, the straight-arc form.
TEST(RowDimensionHost, TextGripsBeforeAnyDrawStandWhereTheDrawPutsThem) {
  const ExampleRun run = exampleRun("grips");
  const char* const handles[] = {"25", "28", "36"};
  std::string shows;
  for (const char* handle : handles) shows += std::string("DMJPICK\n") + handle + "\nDMJSHOW\n";
  const std::string output =
      runHost(run.dir, "OPEN\n" + run.drawing.string() + "\n" + shows + "REGEN\n" + shows + "QUIT\nY\n", run.modules);
  const std::vector<std::string> lines = LinesStarting(output, {"SHOWN"});
  const size_t n = std::size(handles);
  ASSERT_EQ(lines.size(), 2 * n) << output;
  for (size_t k = 0; k < n; ++k) {
    EXPECT_NE(lines[k], "SHOWN none") << handles[k];
    EXPECT_EQ(lines[k], lines[k + n]) << handles[k];
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// The example's modules in the test itself, to read what the host program saved.
bool loadExampleModules() {
  for (const char* module : {"PvReoFormwork.orx", "PvReoBar.orx", "PvReoCutView.orx", "PvReoDescription.orx"}) {
    const std::string path = std::string(ORVA_BIN_DIR) + "/" + module;
    if (odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(path)), false).isNull()) {
      ADD_FAILURE() << module;
      return false;
    }
  }
  return true;
}

}  // namespace

// The example's view (23) frames its row cut (22); it is filed without a frame, and a draw files none: OPEN,
// PNGOUT, SAVEAS files what OPEN, SAVEAS does. Framed by a MOVE of its own, a command that moves the cut
// frames the view again in its own step: the next draw changes nothing, and U gives the frame back with the
// cut. The frame was set by the draw alone, outside any step, and stayed where the moved cut had stood.
TEST(RowDimensionHost, AViewIsFramedAgainInTheStepThatMovesWhatItShows) {
  const ExampleRun run = exampleRun("frame");
  ASSERT_TRUE(loadExampleModules());
  const auto file = [&](const char* name) { return (run.dir / name).string(); };
  const auto picture = [&](const char* name) { return "PNGOUT\n" + file(name) + "\n\n\n"; };
  const std::string output =
      runHost(run.dir,
              "OPEN\n" + run.drawing.string() + "\nSAVEAS\n" + file("opened.dwg") + "\n" + picture("opened.png") +
                  "SAVEAS\n" + file("pictured.dwg") + "\nMOVE\n#23\n\n0,0\n0,0\n" + picture("start.png") +
                  "SAVEAS\n" + file("start.dwg") + "\nMOVE\n#22\n\n0,0\n300,0\nSAVEAS\n" + file("moved.dwg") + "\n" + picture("moved.png") + "SAVEAS\n" +
                  file("drawn.dwg") + "\nU\nSAVEAS\n" + file("undone.dwg") + "\nQUIT\nY\n",
              run.modules);
  std::map<std::string, std::vector<OdUInt8>> view;
  std::map<std::string, std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>>> saved;
  for (const char* name : {"opened.dwg", "pictured.dwg", "start.dwg", "moved.dwg", "drawn.dwg", "undone.dwg"}) {
    OdDbDatabasePtr db = readStrict(run.dir / name);
    ASSERT_FALSE(db.isNull()) << name << output;
    const auto all = saved[name] = contents(db.get());
    const auto found = all.find(0x23);
    ASSERT_NE(found, all.end()) << name << output;
    EXPECT_EQ(found->second.first, u"YlRcCutView");
    view[name] = found->second.second;
  }
  for (const auto& [handle, entry] : saved["opened.dwg"]) {
    const auto drawn = saved["pictured.dwg"].find(handle);
    EXPECT_TRUE(drawn != saved["pictured.dwg"].end() && drawn->second == entry)
        << "the draw changed " << std::hex << handle << " " << win::utf16ToUtf8(entry.first.c_str());
  }
  EXPECT_EQ(saved["pictured.dwg"].size(), saved["opened.dwg"].size());
  EXPECT_NE(view["start.dwg"], view["opened.dwg"]) << "the view's MOVE did not frame it\n" << output;
  EXPECT_NE(view["moved.dwg"], view["start.dwg"]) << "the move left the frame where it was\n" << output;
  EXPECT_EQ(view["drawn.dwg"], view["moved.dwg"]) << "the draw after the move framed the view\n" << output;
  EXPECT_EQ(view["undone.dwg"], view["start.dwg"]) << "U left the frame of the moved cut\n" << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// SCALE, ROTATE and MIRROR of the example's dimension (25) with its row cut (22), and with its view (23):
// the command's step files the chain rebuilt on the moved bars. A draw after it changes nothing, and U gives
// back the drawing as it was. The chain was left to the next draw, outside any step.
TEST(RowDimensionHost, ADimensionTransformedWithItsCutIsRebuiltInTheStep) {
  const ExampleRun run = exampleRun("renew");
  ASSERT_TRUE(loadExampleModules());
  const auto file = [&](const std::string& name) { return (run.dir / name).string(); };
  const struct {
    const char* what;
    std::string command;
  } cases[] = {{"scale", "SCALE\n#22\n#25\n\n5000,5000\n2\n"},
               {"scale with the view", "SCALE\n#23\n#22\n#25\n\n5000,5000\n0.5\n"},
               {"rotate", "ROTATE\n#22\n#25\n\n2000,0\n30\n"},
               {"mirror, source erased", "MIRROR\n#22\n#25\n\n0,0\n100,100\nY\n"},
               {"mirror with the view, source kept", "MIRROR\n#23\n#22\n#25\n\n0,0\n100,100\nN\n"}};
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string n = std::to_string(k++);
    const auto picture = [&](const char* name) { return "PNGOUT\n" + file(n + name) + "\n\n\n"; };
    const std::string output =
        runHost(run.dir,
                "OPEN\n" + run.drawing.string() + "\n" + picture("start.png") + "SAVEAS\n" + file(n + "start.dwg") +
                    "\n" + c.command + "SAVEAS\n" + file(n + "done.dwg") + "\nREGEN\n" + picture("done.png") +
                    "SAVEAS\n" + file(n + "drawn.dwg") + "\nU\nSAVEAS\n" + file(n + "undone.dwg") + "\nQUIT\nY\n",
                run.modules);
    std::map<std::string, std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>>> saved;
    for (const char* name : {"start.dwg", "done.dwg", "drawn.dwg", "undone.dwg"}) {
      OdDbDatabasePtr db = readStrict(run.dir / (n + name));
      ASSERT_FALSE(db.isNull()) << name << output;
      saved[name] = contents(db.get());
    }
    {
      // Each dimension as the command filed it stands where its bars put it: its chain's first point and
      // its extents are those of a rebuild (its texts are the host's to measure).
      OdDbDatabasePtr db = readStrict(run.dir / (n + "done.dwg"));
      ASSERT_FALSE(db.isNull());
      oddbHostAppServices()->setWorkingDatabase(db.get());
      for (const auto& [handle, entry] : saved["done.dwg"]) {
        YlShBarRowDimensionPtr dimension =
            YlShBarRowDimension::cast(db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForWrite));
        if (dimension.isNull()) continue;
        const OdGePoint3d filedAt = dimension->getInsertPoint();
        OdGeExtents3d filed, renewed;
        dimension->getGeomExtents(filed);
        dimension->renewChain();
        dimension->getGeomExtents(renewed);
        const OdGeTol tolerance(1e-6);
        EXPECT_TRUE(dimension->getInsertPoint().isEqualTo(filedAt, tolerance) &&
                    renewed.minPoint().isEqualTo(filed.minPoint(), tolerance) &&
                    renewed.maxPoint().isEqualTo(filed.maxPoint(), tolerance))
            << "the step left " << std::hex << handle << " to the draw: " << filedAt.x << "," << filedAt.y << " "
            << dimension->getInsertPoint().x << "," << dimension->getInsertPoint().y << " " << filed.minPoint().x << ","
            << filed.minPoint().y << " " << renewed.minPoint().x << "," << renewed.minPoint().y;
      }
      oddbHostAppServices()->setWorkingDatabase(nullptr);
    }
    const auto& start = saved["start.dwg"];
    int dimensions = 0;
    for (const auto& [handle, entry] : saved["done.dwg"]) {
      const auto before = start.find(handle);
      dimensions += entry.first == u"YlShBarRowDimension" && (before == start.end() || before->second != entry);
    }
    EXPECT_GT(dimensions, 0) << "no dimension changed\n" << output;
    for (const auto& [handle, entry] : saved["drawn.dwg"]) {
      const auto done = saved["done.dwg"].find(handle);
      ASSERT_NE(done, saved["done.dwg"].end()) << std::hex << handle;
      EXPECT_EQ(entry, done->second) << "the draw changed " << std::hex << handle << " "
                                     << win::utf16ToUtf8(entry.first.c_str());
    }
    for (const auto& [handle, entry] : saved["done.dwg"])
      EXPECT_EQ(saved["drawn.dwg"].count(handle), 1u)
          << "the draw took " << std::hex << handle << " " << win::utf16ToUtf8(entry.first.c_str());
    EXPECT_EQ(saved["undone.dwg"], saved["start.dwg"]) << output;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// The example with dimension 32 standing on a cut that is gone. A draw of it open for read changes nothing,
// nor does a draw of dimension 24 while view 23 lists a cut erased in the session: dimension 32 went, and the
// view's list lost the cut, in the draw, outside any step. The end of the command that draws sets them right
// in its step, which U takes back.
TEST(RowDimensionHost, WhatADrawFindsGoneIsSetRightAtTheCommandsEndInItsStep) {
  const ExampleRun run = exampleRun("gone");
  ASSERT_TRUE(loadExampleModules());
  const fs::path broken = run.dir / "broken.dwg";
  // A row cut appended to the drawing and erased, then listed by the view when asked.
  const auto goneCut = [](OdDbDatabase* db, bool listed) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId gone = space->appendOdDbEntity(YlRcBarRowCut::createObject().get());
    space.release();
    gone.openObject(OdDb::kForWrite)->erase();
    if (listed) YlRcCutView::cast(db->getOdDbObjectId(OdDbHandle(0x23)).openObject(OdDb::kForWrite))->appendBarCutId(gone);
    return gone;
  };
  {
    OdDbDatabasePtr db = readStrict(run.drawing);
    ASSERT_FALSE(db.isNull());
    oddbHostAppServices()->setWorkingDatabase(db.get());
    const OdDbObjectId gone = goneCut(db.get(), false);
    YlShBarRowDimensionPtr dimension =
        YlShBarRowDimension::cast(db->getOdDbObjectId(OdDbHandle(0x32)).openObject(OdDb::kForWrite));
    ASSERT_FALSE(dimension.isNull());
    dimension->setDimBars(true, true, OdDbObjectIdArray({gone}), 0, 10, 0);
    dimension.release();
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16(broken.string()).c_str()));
    oddbHostAppServices()->setWorkingDatabase(nullptr);
  }
  const auto record = [](const OdDbObject* object) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kFileFiler);
    object->dwgOutFields(filer.get());
    return filer->data();
  };
  {
    OdDbDatabasePtr db = readStrict(broken);
    ASSERT_FALSE(db.isNull());
    oddbHostAppServices()->setWorkingDatabase(db.get());
    goneCut(db.get(), true);
    const OdDbObjectId view = db->getOdDbObjectId(OdDbHandle(0x23));
    // The record leaves out what is erased: the list is asked.
    const auto listed = [&] {
      OdArray<OdDbObjectId> cuts;
      YlRcCutView::cast(view.openObject())->getBarCutsId(cuts);
      return cuts;
    };
    const OdArray<OdDbObjectId> viewWas = listed();
    ASSERT_EQ(viewWas.length(), 2u);
    for (const OdUInt64 handle : {0x24u, 0x32u}) {
      SCOPED_TRACE(handle);
      YlShBarRowDimensionPtr dimension = YlShBarRowDimension::cast(db->getOdDbObjectId(OdDbHandle(handle)).openObject());
      ASSERT_FALSE(dimension.isNull());
      const auto filed = record(dimension.get());
      OdGiRecorder recorder;
      recorder.setDatabase(db.get());
      recorder.draw(dimension.get());
      EXPECT_FALSE(dimension->isErased()) << "the draw erased the dimension";
      EXPECT_EQ(record(dimension.get()), filed);
      EXPECT_EQ(listed(), viewWas) << "the draw wrote the view";
    }
    oddbHostAppServices()->setWorkingDatabase(nullptr);
  }
  const auto file = [&](const char* name) { return (run.dir / name).string(); };
  const std::string output =
      runHost(run.dir,
              "OPEN\n" + broken.string() + "\nSAVEAS\n" + file("start.dwg") + "\nPNGOUT\n" + file("drawn.png") +
                  "\n\n\nSAVEAS\n" + file("drawn.dwg") + "\nU\nSAVEAS\n" + file("undone.dwg") + "\nQUIT\nY\n",
              run.modules);
  std::map<std::string, std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>>> saved;
  for (const char* name : {"start.dwg", "drawn.dwg", "undone.dwg"}) {
    OdDbDatabasePtr db = readStrict(run.dir / name);
    ASSERT_FALSE(db.isNull()) << name << output;
    saved[name] = contents(db.get());
  }
  EXPECT_EQ(saved["start.dwg"].count(0x32), 1u) << output;
  EXPECT_EQ(saved["drawn.dwg"].count(0x32), 0u) << "the dimension on the cut that is gone stayed\n" << output;
  // View 23 too, filed without a frame: a draw gives it none.
  for (const auto& [handle, entry] : saved["start.dwg"]) {
    const auto back = saved["undone.dwg"].find(handle);
    EXPECT_TRUE(back != saved["undone.dwg"].end() && back->second == entry)
        << "U did not give back " << std::hex << handle << " " << win::utf16ToUtf8(entry.first.c_str());
  }
  EXPECT_EQ(saved["undone.dwg"].size(), saved["start.dwg"].size());
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// The example drawing brought in by INSERT away from the origin: its element's cut and each of its bars stand
// where they stood, moved by the insert once. The bars went twice as far, moved by the insert and told of
// their cut's move as well.
TEST(RowDimensionHost, AnInsertedDrawingsBarsStandOnItsCutMovedOnce) {
  const ExampleRun run = exampleRun("insert-far");
  ASSERT_TRUE(loadExampleModules());
  // The first bar's place of each bar reference and the cut's origin, in the order of model space.
  const auto places = [](OdDbDatabase* db, std::vector<OdGePoint3d>& bars, std::vector<OdGePoint3d>& cuts) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
        OdGeMatrix3d placement;
        ASSERT_EQ(bar->getMatrix(0, placement), 0);
        bars.push_back(OdGePoint3d(OdGePoint3d::kOrigin).transformBy(placement));
      } else if (YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get()) {
        OdGePoint3d origin;
        OdGeVector3d x, y, z;
        cut->getCoordSystem(origin, x, y, z);
        cuts.push_back(origin);
      }
    }
  };
  std::vector<OdGePoint3d> sourceBars, sourceCuts, bars, cuts;
  {
    OdDbDatabasePtr db = readStrict(run.drawing);
    ASSERT_FALSE(db.isNull());
    places(db.get(), sourceBars, sourceCuts);
  }
  ASSERT_FALSE(sourceBars.empty());
  ASSERT_FALSE(sourceCuts.empty());
  const fs::path saved = run.dir / "inserted.dwg";
  const std::string output = runHost(
      run.dir, "INSERT\n" + run.drawing.string() + "\n5000,3000\nSAVEAS\n" + saved.string() + "\nQUIT\nY\n", run.modules);
  OdDbDatabasePtr db = readStrict(saved);
  ASSERT_FALSE(db.isNull()) << output;
  places(db.get(), bars, cuts);
  ASSERT_EQ(bars.size(), sourceBars.size()) << output;
  ASSERT_EQ(cuts.size(), sourceCuts.size()) << output;
  const OdGeVector3d offset(5000, 3000, 0);
  for (size_t i = 0; i < bars.size(); ++i)
    EXPECT_TRUE(bars[i].isEqualTo(sourceBars[i] + offset, OdGeTol(1e-6)))
        << "bar " << i << " at " << bars[i].x << "," << bars[i].y << ", not " << sourceBars[i].x + 5000 << ","
        << sourceBars[i].y + 3000;
  for (size_t i = 0; i < cuts.size(); ++i) EXPECT_TRUE(cuts[i].isEqualTo(sourceCuts[i] + offset, OdGeTol(1e-6)));
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

namespace {

// The example with two descriptions of its own, laid out: one of row cut 22, one of nothing; empty when it
// cannot be read.
fs::path describedExample(const ExampleRun& run) {
  const fs::path described = run.dir / "described.dwg";
  OdDbDatabasePtr db = readStrict(run.drawing);
  if (db.isNull()) return fs::path();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  for (const bool ofTheCut : {true, false}) {
    YlShBarDescriptionPtr description = YlShBarDescription::createObject();
    description->setInsertPoint(OdGePoint3d(ofTheCut ? 200 : 900, -800, 0));
    if (ofTheCut) {
      YlShRefLine* line = new YlShRefLine(OdGePoint3d(300, 0, 0), OdGePoint3d(200, -800, 0), 1);
      line->setObjectId(db->getOdDbObjectId(OdDbHandle(0x22)));
      description->appendRefLine(line);
    }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(description.get());
    space.release();
    if (ofTheCut) EXPECT_EQ(description->notifyBarCut(), 0);
    description->followBars();
  }
  odDbWriteFile(db.get(), OdString(win::utf8ToUtf16(described.string()).c_str()));
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  return described;
}

// The module of the probe's MKSNAP and MKCOMPARE.
std::string monkeyProbe() {
  return "/ld '" + (fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "MonkeyProbe.orx").string() + "' ";
}

// The row dimensions and the descriptions in every block of a saved drawing.
struct Counted {
  int dimensions = 0, descriptions = 0, references = 0;
};
Counted countedIn(OdDbDatabase* db) {
  OdRxClass* barReference = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlRcBarReference"))).get();
  Counted counted;
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
    OdDbBlockTableRecordPtr block = b->getRecordId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      counted.references += barReference && object->isKindOf(barReference);
      counted.dimensions += object->isKindOf(YlShBarRowDimension::desc());
      counted.descriptions += object->isKindOf(YlShBarDescription::desc());
    }
  }
  return counted;
}

}  // namespace

// The example with two descriptions of its own: one of row cut 22, one of nothing. Brought into another
// drawing (INSERT, InsertBlock, XREF Bind) or written out into one (WBLOCK, then OPEN of the file), it comes
// without its cuts: its row dimensions and the description of the cut go in that step, the description of
// nothing comes as it was, and a REGEN after it writes nothing. Left in, the dimensions drew nothing and
// the next command that drew erased them; the description showed its masks unfilled ("&I") and its first
// draw laid it out anew, outside any step.
TEST(RowDimensionHost, AnInsertedDrawingsDimensionsWithoutTheirCutsGoWithTheInsertNotWithARegen) {
  const ExampleRun run = exampleRun("insert");
  ASSERT_TRUE(loadExampleModules());
  const fs::path described = describedExample(run);
  ASSERT_FALSE(described.empty());
  const std::string monkey = monkeyProbe();
  const fs::path written = run.dir / "written.dwg";
  const struct {
    const char* way;
    std::string insert;
    std::string modules;  // beyond the example's
  } cells[] = {
      {"INSERT", "INSERT\n" + described.string() + "\n0,0\n", ""},
      {"InsertBlock",
       "!auto\nb = App.ActiveDocument.ModelSpace.InsertBlock([0, 0, 0], \"" + described.string() +
           "\", 1, 1, 1, 0)\n!end\n",
       ""},
      {"XREF BIND",
       "SETVAR\nRFILEDIA\n0\n-XREF\nATTACH\n" + described.string() + "\n0,0\n\n\n0\n-XREF\nBIND\n*\n",
       "/ld Tolvane.orx "},
      {"WBLOCK",
       "OPEN\n" + described.string() +
           "\n!auto\nd = App.ActiveDocument\ns = d.SelectionSets.Add(\"W\")\ns.Select(vovSelectionSetAll)\nd.WBlock(\"" +
           written.string() + "\", s, [0, 0, 0])\n!end\nOPEN\n" + written.string() + "\n",
       ""},
  };
  for (const auto& cell : cells) {
    SCOPED_TRACE(cell.way);
    const fs::path saved = run.dir / (std::string(cell.way) + ".dwg");
    const std::string output = runHost(
        run.dir, cell.insert + "SAVEAS\n" + saved.string() + "\nMKSNAP\nREGEN\nREGEN\nMKCOMPARE\nQUIT\nY\n",
        run.modules + monkey + cell.modules);
    EXPECT_NE(output.find("MK-EQUAL"), std::string::npos) << "the REGEN wrote\n" << output;
    OdDbDatabasePtr db = readStrict(saved);
    ASSERT_FALSE(db.isNull()) << output;
    const Counted counted = countedIn(db.get());
    EXPECT_GT(counted.references, 0) << "nothing came in\n" << output;
    EXPECT_EQ(counted.dimensions, 0) << "dimensions came in without their cuts\n" << output;
    EXPECT_EQ(counted.descriptions, 1) << "the description of the cut came without it, or the other one stayed behind\n"
                                       << output;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// The example written as DXF and read back by DXFIN: DXF files no reinforcement data, so its row dimensions
// come without bars and go as the drawing opens, and its descriptions come describing nothing and are laid
// out then, as the drawing it reads: U right after it finds no step to take back, and a REGEN writes nothing.
TEST(RowDimensionHost, ADrawingReadFromDxfOpensWithoutItsRowDimensions) {
  const ExampleRun run = exampleRun("dxf");
  ASSERT_TRUE(loadExampleModules());
  const fs::path described = describedExample(run);
  ASSERT_FALSE(described.empty());
  const std::string monkey = monkeyProbe();
  const fs::path dxf = run.dir / "described.dxf", read = run.dir / "read.dwg", named = run.dir / "named.dwg";
  const std::string written =
      runHost(run.dir, "OPEN\n" + described.string() + "\nDXFOUT\n" + dxf.string() + "\nQUIT\nY\n", run.modules);
  ASSERT_TRUE(fs::exists(dxf)) << written;
  fs::copy_file(dxf, named, fs::copy_options::overwrite_existing);
  // DXFIN of the DXF into the open drawing; OPEN of the same DXF under a drawing's name: what was read tells,
  // not the name.
  for (const bool underADrawingsName : {false, true}) {
    SCOPED_TRACE(underADrawingsName ? "OPEN of a DXF named .dwg" : "DXFIN");
    fs::remove(read);
    const std::string reading = underADrawingsName ? "OPEN\n" + named.string() + "\n"
                                                   : "OPEN\n" + described.string() + "\nDXFIN\n" + dxf.string() + "\nU\n";
    const std::string output = runHost(
        run.dir, reading + "SAVEAS\n" + read.string() + "\nMKSNAP\nREGEN\nREGEN\nMKCOMPARE\nQUIT\nY\n", run.modules + monkey);
    if (!underADrawingsName)
      EXPECT_NE(output.find("Everything has been undone"), std::string::npos) << "the read left a step\n" << output;
    EXPECT_NE(output.find("MK-EQUAL"), std::string::npos) << "the REGEN wrote\n" << output;
    OdDbDatabasePtr db = readStrict(read);
    ASSERT_FALSE(db.isNull()) << output;
    const Counted counted = countedIn(db.get());
    EXPECT_EQ(counted.dimensions, 0) << "dimensions came without bars\n" << output;
    EXPECT_EQ(counted.descriptions, 2) << output;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// Descriptions whose bars come along, one of the row reference alone and one of its row cut and the
// reference, laid out by the host and brought in by INSERT away from the origin: each leader stands where it
// stood, moved by the insert with its bars, and neither a picture nor a REGEN after it writes anything. The
// leaders stayed where the source's bars were, and drew across the drawing to the moved bubble. The leader
// to the row cut, which no insert brings, goes: it was kept leading to no object, through the draws, the
// LIST and the save.
TEST(RowDimensionHost, AnInsertedDescriptionsLeadersMoveWithItsBars) {
  const ExampleRun run = exampleRun("insert-leaders");
  ASSERT_TRUE(loadExampleModules());
  const fs::path described = run.dir / "described.dwg", laid = run.dir / "laid.dwg", saved = run.dir / "inserted.dwg";
  const OdDbHandle rowCut(0x22);
  {
    OdDbDatabasePtr db = readStrict(run.drawing);
    ASSERT_FALSE(db.isNull());
    oddbHostAppServices()->setWorkingDatabase(db.get());
    for (const bool withTheCut : {false, true}) {
      YlShBarDescriptionPtr description = YlShBarDescription::createObject();
      const OdGePoint3d bubble(withTheCut ? 1100 : 600, -800, 0);
      description->setInsertPoint(bubble);
      YlShRefLine* line = new YlShRefLine(OdGePoint3d(300, 0, 0), bubble, 1);
      line->setObjectId(db->getOdDbObjectId(OdDbHandle(0x21)));
      description->appendRefLine(line);
      if (withTheCut) {
        YlShRefLine* cut = new YlShRefLine(OdGePoint3d(700, 0, 0), bubble, 2);
        cut->setObjectId(db->getOdDbObjectId(rowCut));
        description->appendRefLine(cut);
      }
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      space->appendOdDbEntity(description.get());
    }
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16(described.string()).c_str()));
    oddbHostAppServices()->setWorkingDatabase(nullptr);
  }
  const std::string laying = runHost(
      run.dir, "OPEN\n" + described.string() + "\nREGEN\nSAVEAS\n" + laid.string() + "\nQUIT\nY\n", run.modules);
  // Every leader point of the model space's descriptions, in order, with whether its line leads anywhere;
  // in the source the lines to the row cut left out.
  struct Leaders {
    std::vector<OdGePoint3d> points;
    size_t toNothing = 0, descriptions = 0;
  };
  const auto leaders = [&](const fs::path& file, bool leaveOutTheCut) {
    Leaders found;
    OdDbDatabasePtr db = readStrict(file);
    if (db.isNull()) return found;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlShBarDescriptionPtr description = YlShBarDescription::cast(it->objectId().openObject());
      if (description.isNull()) continue;
      ++found.descriptions;
      for (OdInt32 node = 0; node < description->lengthRefLineNode(); ++node)
        for (OdInt32 i = 0; YlShRefLine* line = description->refLineAt(node, i); ++i) {
          if (leaveOutTheCut && line->objectId().getHandle() == rowCut) continue;
          if (line->objectId().isNull() || line->objectId().openObject().isNull()) ++found.toNothing;
          for (OdInt32 p = 0; p < line->numPoints(); ++p) found.points.push_back(line->pointAt(p));
        }
    }
    return found;
  };
  const Leaders source = leaders(laid, true);
  ASSERT_EQ(source.points.size(), 4u) << laying;
  const std::string output =
      runHost(run.dir,
              "INSERT\n" + laid.string() + "\n5000,3000\nLIST\nALL\n\nSAVEAS\n" + saved.string() + "\nMKSNAP\nPNGOUT\n" +
                  (run.dir / "inserted.png").string() + "\n\n\nREGEN\nMKCOMPARE\nQUIT\nY\n",
              run.modules + monkeyProbe());
  EXPECT_NE(output.find("MK-EQUAL"), std::string::npos) << "the picture or the REGEN wrote\n" << output;
  EXPECT_EQ(output.find("(exit status"), std::string::npos) << output;
  const Leaders inserted = leaders(saved, false);
  EXPECT_EQ(inserted.descriptions, 2u) << output;
  EXPECT_EQ(inserted.toNothing, 0u) << "a leader leads to no object\n" << output;
  ASSERT_EQ(inserted.points.size(), source.points.size()) << "a description did not come\n" << output;
  const OdGeVector3d offset(5000, 3000, 0);
  for (size_t i = 0; i < inserted.points.size(); ++i)
    EXPECT_TRUE(inserted.points[i].isEqualTo(source.points[i] + offset, OdGeTol(1e-6)))
        << "leader point " << i << " at " << inserted.points[i].x << "," << inserted.points[i].y << ", not "
        << source.points[i].x + 5000 << "," << source.points[i].y + 3000;
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

namespace {

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entities of a block by class name, erased ones left out.
std::map<std::string, int> typesIn(const OdDbObjectId& blockId) {
  std::map<std::string, int> counted;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
  if (block.isNull()) return counted;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ++counted[win::utf16ToUtf8(it->objectId().openObject()->isA()->name().c_str())];
  return counted;
}

// The lines of the output that end in `tail`, and those a copy of `source` that brought `came` ought to
// print: one per class with the number missing, in the order of class names.
struct LeftOutLines {
  std::vector<std::string> told, expected;
};
LeftOutLines leftOutLines(const std::string& output, const std::string& tail, const std::map<std::string, int>& source,
                          std::map<std::string, int> came) {
  LeftOutLines lines;
  for (const std::string& line : LinesStarting(output, {""}))
    if (line.find(tail) != std::string::npos) lines.told.push_back(line);
  for (const auto& [type, count] : source)
    if (came[type] < count) lines.expected.push_back(std::to_string(count - came[type]) + " " + type + tail);
  return lines;
}

}  // namespace

// The example with its descriptions attached as a reference and bound: its bar cuts, row cut and view do
// not go into another drawing, and its dimensions and the description of the cut go with them. The bind
// names each type it left out, with the count the bound block lacks, and none that came whole; the
// reference's file stays as it was. The bind printed its success alone.
TEST(RowDimensionHost, ABoundReferenceNamesWhatItLeftOutAndLeavesItsFileAlone) {
  const ExampleRun run = exampleRun("bind");
  ASSERT_TRUE(loadExampleModules());
  const fs::path described = describedExample(run);
  ASSERT_FALSE(described.empty());
  const std::string before = fileBytes(described);
  std::map<std::string, int> source;
  {
    OdDbDatabasePtr db = readStrict(described);
    ASSERT_FALSE(db.isNull());
    source = typesIn(db->getModelSpaceId());
  }
  const fs::path saved = run.dir / "bound.dwg";
  const std::string output = runHost(run.dir,
                                     "SETVAR\nRFILEDIA\n0\n-XREF\nATTACH\n" + described.string() +
                                         "\n0,0\n\n\n0\n-XREF\nBIND\n*\nSAVEAS\n" + saved.string() + "\nQUIT\nY\n",
                                     run.modules + "/ld Tolvane.orx ");
  EXPECT_EQ(fileBytes(described), before) << "the reference's file changed";
  OdDbDatabasePtr db = readStrict(saved);
  ASSERT_FALSE(db.isNull()) << output;
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
  const OdDbObjectId boundId = blocks->getAt(OdString(u"described"));
  ASSERT_FALSE(boundId.isNull()) << output;
  std::map<std::string, int> bound = typesIn(boundId);
  EXPECT_GT(bound["YlRcBarReference"] + bound["YlRcBarRowReference"], 0) << "nothing came\n" << output;
  const LeftOutLines lines = leftOutLines(output, " left out of the bound block.", source, bound);
  EXPECT_EQ(lines.told, lines.expected) << output;
  const auto leftOut = [&](const char* type) { return bound[type] < source[type]; };
  EXPECT_TRUE(leftOut("YlRcCutView") && leftOut("YlRcBarRowCut") && leftOut("YlShBarRowDimension"))
      << "the example's view, row cut and dimensions came into the block\n"
      << output;
  EXPECT_NE(output.find("1 xref reference bound."), std::string::npos) << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

// The same example brought into a new drawing by INSERT: the insert names, as the bind does, each type it
// left out with the count the drawing lacks, and none that came whole; the inserted file stays as it was,
// and one U takes the whole insert back. The insert told nothing of what it left.
TEST(RowDimensionHost, AnInsertNamesWhatItLeftOutAndOneUTakesItBack) {
  const ExampleRun run = exampleRun("insert-told");
  ASSERT_TRUE(loadExampleModules());
  const fs::path described = describedExample(run);
  ASSERT_FALSE(described.empty());
  const std::string before = fileBytes(described);
  std::map<std::string, int> source;
  {
    OdDbDatabasePtr db = readStrict(described);
    ASSERT_FALSE(db.isNull());
    source = typesIn(db->getModelSpaceId());
  }
  const fs::path saved = run.dir / "inserted.dwg", undone = run.dir / "undone.dwg";
  const std::string output = runHost(run.dir,
                                     "INSERT\n" + described.string() + "\n5000,3000\nSAVEAS\n" + saved.string() +
                                         "\nU\nSAVEAS\n" + undone.string() + "\nQUIT\nY\n",
                                     run.modules);
  EXPECT_EQ(fileBytes(described), before) << "the inserted file changed";
  OdDbDatabasePtr db = readStrict(saved);
  ASSERT_FALSE(db.isNull()) << output;
  std::map<std::string, int> came = typesIn(db->getModelSpaceId());
  EXPECT_GT(came["YlRcBarReference"] + came["YlRcBarRowReference"], 0) << "nothing came\n" << output;
  const LeftOutLines lines = leftOutLines(output, " left out of the insert.", source, came);
  EXPECT_FALSE(lines.expected.empty()) << "the insert left nothing out\n" << output;
  EXPECT_EQ(lines.told, lines.expected) << output;
  db = readStrict(undone);
  ASSERT_FALSE(db.isNull()) << output;
  EXPECT_TRUE(typesIn(db->getModelSpaceId()).empty()) << "U left some of the insert\n" << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}
