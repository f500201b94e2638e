// Orva.exe end to end through the graphics system: a drawing of lines in ACI colours, a wide polyline,
// arcs, circles and a solid hatch (drawing.dxf) pictured by VIEWPNGOUT on each device against PNGOUT's
// picture; a moved circle shows in both, U brings the first pictures back; the drawing saved after it was
// drawn reads back strictly with its entities unchanged; changes made in one transaction are painted once
// (GraphicsProbe.orx counts the OpenGL device's frames); a program folder without Graphics.dll runs as
// before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "OdaKit.h"
#include "device_pictures.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pictures stay beside the other tests' output.
fs::path pictureDir() {
  const fs::path dir = fs::path(GRAPHICS_PICTURE_DIR) / "orva";
  fs::create_directories(dir);
  return dir;
}

class OrvaGraphics : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orva-graphics-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program (Orva.exe of the build unless another is given) on the script in the folder.
  std::string run(const std::string& script, const std::string& program = ORVA_BIN_DIR "/Orva.exe",
                  const std::string& options = "") {
    std::ofstream(dir / "run.scr") << script;
    const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' timeout 120 '" + program + "' /nologo " + options + " /b run.scr > out.txt 2>&1";
    status = std::system(command.c_str());
    return readFile(dir / "out.txt");
  }
  // The script's lines that open the drawing, choose the device and hide the UCS icon (PNGOUT has none).
  static std::string opening(const std::string& device) {
    return "DXFIN\n" GRAPHICS_HOST_TEST_DIR "/drawing.dxf\nSETVAR\nGSPRIMARY\n" + device + "\nSETVAR\nUCSICON\n0\n";
  }
  static std::string pictures(const std::string& suffix) {
    return "PNGOUT\npngout" + suffix + ".png\n\n\nVIEWPNGOUT\nview" + suffix + ".png\n\n\n";
  }
  // The devices' tolerance against PNGOUT: 64 a channel, a pixel matched by one within a pixel of its
  // place, at most 1 % of the pixels beyond.
  double unmatched(const std::string& a, const std::string& b) {
    return unmatchedShare(readPixelsPng((dir / a).string()), readPixelsPng((dir / b).string()), 64,
                          PixelBox{-1, -1, -1, -1});
  }
  void expectHatchDrawnAsPngoutPaintsIt(const std::string& each, const std::string& attributes,
                                        const std::string& fill, const std::string& shown, const std::string& other,
                                        double apart);
  void keep(const std::string& file, const std::string& as) {
    fs::copy_file(dir / file, pictureDir() / as, fs::copy_options::overwrite_existing);
  }

  fs::path dir;
  int status = 0;
};

// Entity handles and classes of a drawing's model space, read strictly.
std::map<std::string, std::string> modelSpace(const fs::path& file) {
  odInitialize(nullptr);
  std::map<std::string, std::string> found;
  {
    OdDbFileReadOptions strict;
    strict.strict = true;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
    if (!db.isNull()) {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr e = it->entity();
        found[win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())] =
            win::utf16ToUtf8(e->isA()->name().c_str()) + " " + std::to_string(e->colorIndex());
      }
    }
  }
  odUninitialize();
  return found;
}

TEST_F(OrvaGraphics, EachDeviceDrawsWhatPngoutPaintsAlsoAfterAMoveAndItsUndo) {
  for (const std::string device : {"WinOpenGL", "WinGDI", "WinBitmap"}) {
    SCOPED_TRACE(device);
    const std::string out = run(opening(device) + "SAVE\nbefore.dwg\n" + pictures("1") +
                                // the small circle moves down and left, then back
                                "MOVE\nW 280,210 320,250\n\n0,0\n-200,-150\n" + pictures("2") + "UNDO\n3\n" +
                                pictures("3") + "SAVE\nafter.dwg\n");
    ASSERT_EQ(status, 0) << out;
    for (const char* n : {"1", "2", "3"})
      EXPECT_NE(out.find(std::string("view") + n + ".png written (1600 x 1000)"), std::string::npos) << out;
    for (const char* n : {"1", "2", "3"})
      EXPECT_LE(unmatched(std::string("view") + n + ".png", std::string("pngout") + n + ".png"), 0.01) << n;
    // The move shows, and undoing it (the two picture commands and MOVE) takes it back.
    EXPECT_GT(unmatched("view2.png", "view1.png"), 0.001);
    EXPECT_LE(unmatched("view3.png", "view1.png"), 0.001);
    keep("view1.png", "view-" + device + ".png");
    keep("view2.png", "view-" + device + "-moved.png");
    if (device == "WinBitmap") keep("pngout1.png", "pngout.png");
    // Drawing the drawing changed none of its entities.
    const auto before = modelSpace(dir / "before.dwg"), after = modelSpace(dir / "after.dwg");
    EXPECT_EQ(before.size(), 13u);
    EXPECT_EQ(after, before);
  }
}

// Fifty lines moved in one database transaction are painted once, after the command that moved them:
// no frame while the transaction is open or as it ends, then one frame with each line in it once, as a
// REDRAW paints them (and the circle beside them), showing the lines moved.
TEST_F(OrvaGraphics, FiftyEntitiesChangedInOneTransactionArePaintedOnce) {
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "GraphicsProbe.orx";
  std::string script;
  for (int i = 0; i < 50; ++i)
    script += "LINE\n0," + std::to_string(i * 25) + "\n400," + std::to_string(i * 25) + "\n\n";
  // the circle stays where it is
  script += "CIRCLE\n200,1300\n20\nSETVAR\nGSPRIMARY\nWinOpenGL\nSETVAR\nUCSICON\n0\nVIEWPNGOUT\nbefore.png\n\n\n"
            "GSPROBESTART\nREDRAW\nGSPROBECOUNT\n"
            "GSPROBESTART\nGSPROBEMOVE\nGSPROBECOUNT\nGSPROBEPICTURE\nmoved.png\n"
            "REDRAW\nGSPROBEPICTURE\nredrawn.png\n";
  const std::string out = run(script, ORVA_BIN_DIR "/Orva.exe", "/ld '" + probe.string() + "'");
  ASSERT_EQ(status, 0) << out;
  const size_t redraw = out.find("GSPROBE 1 frames, 51 line strips");
  ASSERT_NE(redraw, std::string::npos) << out;
  EXPECT_NE(out.find("GSPROBE moved 50 in one transaction: 0 frames while it was open, 0 by its end"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("GSPROBE 1 frames, 51 line strips", redraw + 1), std::string::npos) << out;
  // That one frame shows the lines moved, as a whole frame painted anew does.
  EXPECT_GT(unmatched("moved.png", "before.png"), 0.001);
  EXPECT_EQ(readPixelsPng((dir / "moved.png").string()).data, readPixelsPng((dir / "redrawn.png").string()).data);
}

// A modeless window's change at the command prompt (a handler outside any command, under a write lock of
// its own) is painted once as it gives the lock back, not at the next command's end: within its own step.
TEST_F(OrvaGraphics, AModelessChangeIsPaintedAsItsLockIsGivenBack) {
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "GraphicsProbe.orx";
  const std::string script = "LINE\n0,0\n400,0\n\nSETVAR\nGSPRIMARY\nWinOpenGL\nSETVAR\nUCSICON\n0\n"
                             "VIEWPNGOUT\nbefore.png\n\n\nGSPROBESTART\nGSPROBEMODELESS\nGSPROBECOUNT\n";
  const std::string out = run(script, ORVA_BIN_DIR "/Orva.exe", "/ld '" + probe.string() + "'");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("GSPROBE modeless move: 0 frames under the lock, 1 once it was given back"), std::string::npos)
      << out;
}

// UCSICON 1 (shown, not at the origin) puts the icon into the lower left corner and changes nothing else.
TEST_F(OrvaGraphics, UcsIconOnePutsTheIconInTheCorner) {
  const std::string out =
      run(opening("WinBitmap") + "VIEWPNGOUT\nplain.png\n\n\nSETVAR\nUCSICON\n1\nVIEWPNGOUT\nicon.png\n\n\n");
  ASSERT_EQ(status, 0) << out;
  const Pixels plain = readPixelsPng((dir / "plain.png").string()), icon = readPixelsPng((dir / "icon.png").string());
  ASSERT_EQ(icon.width, 1600);
  const PixelBox corner{0, 1000 - 220, 220, 999};
  EXPECT_EQ(unmatchedShare(icon, plain, 64, corner), 0.0);
  int coloured = 0;  // the axes in COLORX (red) and COLORY (green)
  for (int y = corner.y0; y <= corner.y1; ++y)
    for (int x = corner.x0; x <= corner.x1; ++x)
      coloured += icon.at(x, y) != plain.at(x, y) &&
                  (nearColour(icon.at(x, y), 0xFF0000, 64) || nearColour(icon.at(x, y), 0x00FF00, 64));
  EXPECT_GT(coloured, 50);
  keep("icon.png", "view-ucsicon.png");
}

// ezdxf writes a hatch over 20..60 x 10..40 to `shown`.dxf and `other`.dxf, `each` running over the pair
// (loop variables `v`, `name`) and `fill` giving the hatch its pattern. The devices draw `shown` where
// PNGOUT paints it, and at least `apart` of the pixels off the picture PNGOUT paints of `other`.
void OrvaGraphics::expectHatchDrawnAsPngoutPaintsIt(const std::string& each, const std::string& attributes,
                                                    const std::string& fill, const std::string& shown,
                                                    const std::string& other, double apart) {
  std::ofstream(dir / "make.py")
      << "import ezdxf\n"
         "for v,name in " + each + ":\n"
         "  d=ezdxf.new('R2010')\n"
         "  h=d.modelspace().add_hatch(color=7" + attributes + ")\n"
         "  " + fill + "\n"
         "  h.paths.add_polyline_path([(20,10),(60,10),(60,40),(20,40)],is_closed=True)\n"
         "  d.saveas(name+'.dxf')\n";
  if (std::system(("cd '" + dir.string() + "' && /usr/bin/python3 make.py 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no ezdxf";
  const std::string out =
      run("DXFIN\n" + shown + ".dxf\nSETVAR\nGSPRIMARY\nWinBitmap\nSETVAR\nUCSICON\n0\n" + pictures("1"));
  ASSERT_EQ(status, 0) << out;
  ASSERT_NE(out.find("pngout1.png written (1600 x 1000): 1 entities drawn"), std::string::npos) << out;
  const std::string second = run("DXFIN\n" + other + ".dxf\nPNGOUT\n" + other + ".png\n\n\n");
  ASSERT_NE(second.find("1 entities drawn"), std::string::npos) << second;
  EXPECT_LE(unmatched("view1.png", "pngout1.png"), 0.01);
  EXPECT_GT(unmatched("view1.png", other + ".png"), apart);
}

// A pattern hatch facing -Z, as ezdxf writes one: the devices draw its lines where PNGOUT paints them (laid
// out in its plane), and not where the same hatch facing +Z has them.
TEST_F(OrvaGraphics, PatternLinesOfAHatchFacingDownAreDrawnAsPngoutPaintsThem) {
  expectHatchDrawnAsPngoutPaintsIt("((-1,'down'),(1,'up'))", ",dxfattribs={'extrusion':(0,0,v)}",
                                   "h.set_pattern_fill('ANSI31',scale=0.25,angle=30)", "down", "up", 0.02);
}

// A user-defined pattern, doubled, as ezdxf writes one (lines at 20 degrees and square to them, 1.5 apart):
// the devices draw both families where PNGOUT paints them, and not as the same pattern single shows.
TEST_F(OrvaGraphics, AUserDefinedPatternIsDrawnWithItsOwnLines) {
  expectHatchDrawnAsPngoutPaintsIt(
      "((1,'double'),(0,'single'))", "",
      "h.set_pattern_fill('_USER',angle=20,double=v,pattern_type=0,"
      "definition=[[0,(0,0),(0,1.5),[]]]+([[90,(0,0),(-1.5,0),[]]] if v else []))",
      "double", "single", 0.005);  // the square family
}

// The picture's answers: Enter takes the drawing's name and 1600 x 1000; a side above 16384 is refused.
TEST_F(OrvaGraphics, ViewPngOutAnswersAsPngout) {
  const std::string out = run(opening("WinBitmap") + "VIEWPNGOUT\n\n320\n200\nVIEWPNGOUT\nbig.png\n16385\n");
  EXPECT_NE(out.find("drawing.png written (320 x 200)"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir / "drawing.png"));
  EXPECT_NE(out.find("at most 16384"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "big.png"));
}

// Without Graphics.dll beside it the program loads no graphics module: PNGOUT as before, no VIEWPNGOUT.
TEST_F(OrvaGraphics, AProgramFolderWithoutTheGraphicsLibraryRunsAsBefore) {
  const fs::path folder = dir / "bin";
  fs::create_directories(folder);
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "Orva.exe", folder / "Orva.exe");
  const std::string out = run(opening("WinBitmap") + pictures("1"), (folder / "Orva.exe").string());
  EXPECT_NE(out.find("pngout1.png written (1600 x 1000): 13 entities drawn"), std::string::npos) << out;
  EXPECT_NE(out.find("Unknown command \"VIEWPNGOUT\""), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "view1.png"));
}

// Pixels of exactly one colour.
int countOf(const Pixels& p, uint32_t rgb) {
  int n = 0;
  for (uint32_t c : p.data) n += (c & 0xFFFFFF) == rgb;
  return n;
}

// A file of entities alone (no tables, so no viewport record to show model space through) is shown as
// PNGOUT paints it, also once it has been written and read again; not as an empty frame.
TEST_F(OrvaGraphics, AFileOfEntitiesAloneIsShown) {
  std::ofstream(dir / "bare.dxf") << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n"
                                     "0\nCIRCLE\n8\n0\n62\n1\n10\n50\n20\n25\n40\n20\n0\nENDSEC\n0\nEOF\n";
  const std::string out = run("DXFIN\nbare.dxf\nSETVAR\nGSPRIMARY\nWinBitmap\nSETVAR\nUCSICON\n0\n" + pictures("1") +
                              "DXFOUT\nagain.dxf\n\nDXFIN\nagain.dxf\n" + pictures("2"));
  ASSERT_EQ(status, 0) << out;
  ASSERT_NE(out.find("pngout1.png written (1600 x 1000): 2 entities drawn"), std::string::npos) << out;
  ASSERT_NE(out.find("pngout2.png written (1600 x 1000): 2 entities drawn"), std::string::npos) << out;
  for (const char* n : {"1", "2"}) {
    SCOPED_TRACE(n);
    const Pixels view = readPixelsPng((dir / ("view" + std::string(n) + ".png")).string());
    EXPECT_GT(int(view.data.size()) - countOf(view, 0x000000), 2000);  // the circle and the line
    EXPECT_LE(unmatched("view" + std::string(n) + ".png", "pngout" + std::string(n) + ".png"), 0.01);
  }
}

// Sheets by a script: TILEMODE 0 shows "Layout1" with the viewports it gets on the way (its own and one
// on the paper), the paper white on the grey background and the model in the viewport; MVIEW adds a
// viewport and CVPORT 3 gives it the thick border; GRIDMODE 1 shows the grid in that viewport only and
// GRIDMODE 0 leaves the sheet as it was; a new sheet is built and shown, then deleted; PLOT still plots
// "Layout1" (its viewports' frames); model space again, then on white. Saved and read strictly: the
// sheet's three viewports and its active one as left.
TEST_F(OrvaGraphics, SheetsAreShownSwitchedAndKeptWithTheirViewports) {
  auto picture = [](const std::string& name) { return "VIEWPNGOUT\n" + name + ".png\n400\n250\n"; };
  const int32_t white = int32_t(OdCmEntityColor(255, 255, 255).color());
  // The plot goes to a picture printer of the spooler's.
  std::ofstream(dir / "printers.txt") << "printer=Png Printer\nport=FILE:\noutput=png\ndpi=50\npaper=9,2100,2970,A4\n";
  setenv("ORVA_PRINTERS", (dir / "printers.txt").c_str(), 1);
  const std::string out =
      run(opening("WinBitmap") + "SETVAR\nTILEMODE\n0\n" + picture("sheet") + "MVIEW\n10,10\n100,80\nSETVAR\nCVPORT\n3\n" +
              picture("second") + "SETVAR\nGRIDMODE\n1\n" + picture("grid") + "SETVAR\nGRIDMODE\n0\n" +
              picture("nogrid") + "LAYOUT\nNew\nSheet2\nLAYOUT\nSet\nSheet2\n" + picture("sheet2") +
              "LAYOUT\nDelete\nSheet2\n" + picture("back") +
              "PLOT\nLayout1\nPng Printer\nA4\nL\nN\nLayout\n1=1\nN\n\n.\n1\nY\nplot.png\nN\n" +
              "SETVAR\nTILEMODE\n1\n" + picture("model") + "SETVAR\nBKGCOLOR\n" + std::to_string(white) + "\n" +
              picture("white") + "SAVE\nsheets.dwg\n",
          ORVA_BIN_DIR "/Orva.exe", "/ld OrvaHostPlot.orx");
  unsetenv("ORVA_PRINTERS");
  ASSERT_EQ(status, 0) << out;
  auto read = [this](const char* name) { return readPixelsPng((dir / (std::string(name) + ".png")).string()); };
  const Pixels sheet = read("sheet"), second = read("second"), grid = read("grid"), nogrid = read("nogrid"),
               sheet2 = read("sheet2"), back = read("back"), model = read("model"), onWhite = read("white");
  ASSERT_EQ(sheet.width, 400);
  const uint32_t grey = 0xADAEAD;
  EXPECT_GT(countOf(sheet, grey), 2000);                 // round the paper
  EXPECT_GT(countOf(sheet, 0xFFFFFF), 400 * 250 / 2);    // the paper
  EXPECT_GT(countOf(sheet, 0xFF00FF), 100);              // the model's magenta hatch in the viewport
  EXPECT_EQ(countOf(model, grey), 0);
  // The new viewport's border of width 5 against the sheet's thin frames.
  EXPECT_GT(countOf(second, 0x000000), countOf(sheet, 0x000000) + 4 * 5 * 40);
  // The grid's dots lie inside the thick border (the box of the pixels it made black), and go again.
  {
    PixelBox border{second.width, second.height, -1, -1}, dots{second.width, second.height, -1, -1};
    int changed = 0;
    for (int y = 0; y < second.height; ++y)
      for (int x = 0; x < second.width; ++x) {
        if ((second.at(x, y) & 0xFFFFFF) == 0 && (sheet.at(x, y) & 0xFFFFFF) != 0)
          border = {std::min(border.x0, x), std::min(border.y0, y), std::max(border.x1, x), std::max(border.y1, y)};
        if (grid.at(x, y) != second.at(x, y))
          ++changed, dots = {std::min(dots.x0, x), std::min(dots.y0, y), std::max(dots.x1, x), std::max(dots.y1, y)};
      }
    // The border's outer pixels may have been dark before (the frame under it): two pixels to spare.
    EXPECT_GT(changed, 50);
    EXPECT_GE(dots.x0, border.x0 - 2);
    EXPECT_GE(dots.y0, border.y0 - 2);
    EXPECT_LE(dots.x1, border.x1 + 2);
    EXPECT_LE(dots.y1, border.y1 + 2);
    EXPECT_LT((dots.x1 - dots.x0) * (dots.y1 - dots.y0), second.width * second.height / 10);
  }
  EXPECT_LE(unmatchedShare(nogrid, second, 16, PixelBox{-1, -1, -1, -1}), 0.0005);
  // The plot of Layout1 at 1:1 on A4 turned: its viewports' frames in ink.
  EXPECT_NE(out.find("Plotted layout Layout1 to Png Printer"), std::string::npos) << out;
  const Pixels plot = readPixelsPng((dir / "plot.png").string());
  EXPECT_GT(plot.width, plot.height);
  EXPECT_GT(plot.width * plot.height - countOf(plot, 0xFFFFFF), 200);
  // The new sheet is its own (its first viewport and no second one); deleting it shows Layout1 again.
  EXPECT_GT(countOf(sheet2, grey), 2000);
  EXPECT_GT(unmatchedShare(sheet2, second, 16, PixelBox{-1, -1, -1, -1}), 0.001);
  EXPECT_LE(unmatchedShare(back, second, 16, PixelBox{-1, -1, -1, -1}), 0.0005);
  EXPECT_EQ(model.at(200, 2) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(onWhite.at(200, 2) & 0xFFFFFF, 0xFFFFFFu);
  for (const char* n : {"sheet", "second", "grid", "sheet2", "model", "white", "plot"}) keep(std::string(n) + ".png", std::string("sheet-") + n + ".png");

  odInitialize(nullptr);
  {
    OdDbFileReadOptions strict;
    strict.strict = true;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "sheets.dwg").string())), strict);
    ASSERT_FALSE(db.isNull());
    OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
    EXPECT_EQ(layouts->countLayouts(db), 2);
    EXPECT_TRUE(layouts->findLayoutNamed(db, u"Sheet2").isNull());
    OdDbLayoutPtr layout1 = layouts->findLayoutNamed(db, u"Layout1").safeOpenObject();
    std::vector<int> numbers;
    OdDbBlockTableRecordPtr paper = layout1->getBlockTableRecordId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step())
      if (OdDbViewportPtr vp = OdDbViewport::cast(it->entity()); !vp.isNull()) numbers.push_back(vp->number());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    OdDbViewportPtr active = layout1->activeViewportId().safeOpenObject();
    EXPECT_EQ(active->number(), 3);
  }
  odUninitialize();
}

}  // namespace
