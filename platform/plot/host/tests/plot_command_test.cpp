// The host's PLOT command end to end: a drawing plotted to a PDF and a PNG printer of the spooler, the
// files read back (page size, what is drawn where, colours through a plot-style table).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "DbBlockTableRecord.h"
#include "DbHatch.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbPlotSettingsValidator.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbViewport.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotEngine.h"
#include "OvPlPrinterInfo.h"
#include "OvPlUtils.h"
#include "OvPlotCfg3.h"
#include "RxDynamicLinker.h"
#include "host_test_util.h"
#include "page_readback.h"
#include "plot_fixture.h"
#include "print/winspool.h"
#include "sds.h"
#include "ui/script.h"
#include "win/path.h"

namespace {

namespace fs = std::filesystem;

using printtest::shell;

struct Picture : printtest::Page {
  using Page::Page;
  long at(int x, int y) const { return pixel(x, y); }
  // The columns of the leftmost and rightmost pixels that are not white.
  std::pair<int, int> inkColumns() const {
    int lo = width(), hi = -1;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (at(x, y) != 0xFFFFFF) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
  }
  // The leftmost and rightmost columns of pixels of exactly that colour, and the last row holding one
  // (-1: none).
  struct Ink {
    int left = -1, right = -1, row = -1;
  };
  Ink ink(long colour) const {
    Ink ink;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (at(x, y) == colour) {
          if (ink.left < 0 || x < ink.left) ink.left = x;
          ink.right = std::max(ink.right, x);
          ink.row = y;
        }
    return ink;
  }
  // Whether some pixel of the row near y has exactly that colour (searching y - 3 .. y + 3).
  bool rowHas(int y, long colour, int x0, int x1) const {
    for (int dy = -3; dy <= 3; ++dy)
      for (int x = x0; x < x1; ++x)
        if (at(x, y + dy) == colour) return true;
    return false;
  }
};

class PlotCommand : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    fs::create_directories(dir / "styles");
    std::ofstream(dir / "printers.txt") << "printer=Pdf Printer\nport=FILE:\noutput=pdf\ndpi=100\n"
                                           "paper=9,2100,2970,A4\npaper=8,2970,4200,A3\n\n"
                                           "printer=Png Printer\nport=FILE:\noutput=png\ndpi=100\n"
                                           "paper=9,2100,2970,A4\n";
    winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
    setenv("ORVA_PLOT_STYLES", win::utf16ToUtf8(win::windowsPath((dir / "styles").string())).c_str(), 1);
    // A PRINTSTYLEPATH an earlier test set stays the host's folders for the process: this test's own.
    ovhost::setPlotStyleFolders({win::windowsPath((dir / "styles").string())});
    startHost({win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/OrvaHostPlot.orx")});
    // A table plotting colour 1 black, the others in their own colours.
    OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
    ASSERT_FALSE(table.isNull());
    table->setAciTableAvailable(true);
    OdArray<OdString> names;
    for (int i = 1; i <= 255; ++i) {
      OdString name(win::utf8ToUtf16("Color_" + std::to_string(i)));
      OvPsPlotStylePtr style = table->addNewPlotStyle(name);
      if (i == 1) {
        OvPsPlotStyleData data;
        style->getData(data);
        data.color = 0xC2000000u;
        style->setData(data);
      }
      names.append(name);
    }
    table->setAciTable(names);
    ASSERT_TRUE(OvPlUtils::writeTable(OdString(win::windowsPath((dir / "styles" / "black1.ctb").string())), table));
  }
  void TearDown() override {
    unsetenv("ORVA_PLOT_STYLES");
    HostTest::TearDown();
  }

  OdDbDatabase* db() { return ovDocManagerPtr()->curDocument()->database(); }
  void add(OdDbEntity* e, OdUInt16 colour) {
    OdDbEntityPtr hold(e);
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    e->setDatabaseDefaults(db());
    e->setColorIndex(colour);
    space->appendOdDbEntity(e);
  }
  void line(double x0, double y0, double x1, double y1, OdUInt16 colour) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x0, y0, 0));
    l->setEndPoint(OdGePoint3d(x1, y1, 0));
    add(l.detach(), colour);
  }
  // Lines of colours 1, 3 and 5 across x 0..200 at y 0, 40 and 80; a text; a hatch of colour 3.
  void drawing() {
    line(0, 0, 200, 0, 1);
    line(0, 40, 200, 40, 3);
    line(0, 80, 200, 80, 5);
    ASSERT_EQ(run(u"TEXT\n10,50\n10\n0\nPLOT\n"), 0) << out();
    OdDbHatchPtr h = OdDbHatch::createObject();
    h->setPattern(OdDbHatch::kPreDefined, u"ANSI31");
    OdGePoint2dArray loop;
    for (auto [x, y] : {std::pair{120.0, 50.0}, {180.0, 50.0}, {180.0, 70.0}, {120.0, 70.0}}) loop.append(OdGePoint2d(x, y));
    h->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline, loop, OdGeDoubleArray(4, 0.0));
    add(h.detach(), 3);
  }
  // A line across x 50..150 mm at y 100 mm in the block (a paper layout's), blue unless told.
  void paperLineOn(const OdDbObjectId& block, OdUInt16 colour = 5) {
    OdDbBlockTableRecordPtr paper = block.safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setDatabaseDefaults(db());
    l->setStartPoint(OdGePoint3d(50, 100, 0));
    l->setEndPoint(OdGePoint3d(150, 100, 0));
    l->setColorIndex(colour);
    paper->appendOdDbEntity(l);
  }
  // PLOT's answers: layout, device, paper, orientation, upside down, area, scale, centring, table,
  // copies, to file and the file, the page setup not changed.
  // The plotters' folder with a configuration of the PDF printer under that name, and the configuration
  // editor that answers for it; the folder is the host's until unset.
  OdRxModulePtr plotterConfiguration(const char16_t* file) {
    fs::create_directories(dir / "plotters");
    setenv("ORVA_PLOTTERS", win::utf16ToUtf8(win::windowsPath((dir / "plotters").string())).c_str(), 1);
    OdSharedPtr<OvPlotCfg3> cfg = OvPlotCfg3::create(u"Pdf Printer");
    EXPECT_FALSE(cfg.isNull());
    EXPECT_TRUE(!cfg.isNull() && cfg->write(OdString(std::u16string_view(path(("plotters/" + win::utf16ToUtf8(file)).c_str())))));
    return odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/OrvaPC3Editor.orx")), false);
  }
  std::u16string plot(const std::string& device, const std::string& paper, const std::string& table, const fs::path& file) {
    return win::utf8ToUtf16("PLOT\n\n" + device + "\n" + paper + "\nLandscape\nNo\nExtents\nFit\nYes\n" + table +
                            "\n1\nYes\n" + file.string() + "\nNo\n");
  }
};

TEST_F(PlotCommand, ALayoutPlottedToPdfAndPngFillsThePaperInItsColours) {
  drawing();
  fs::path pdf = dir / "plot.pdf";
  ASSERT_EQ(run(plot("Pdf Printer", "A4", "black1.ctb", pdf)), 0) << out();
  EXPECT_NE(out().find("Plotted layout Model to Pdf Printer (5 entities drawn, 0 skipped)"), std::string::npos) << out();
  std::string info = shell("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       841.89 x 595.276 pts"), std::string::npos) << info;
  ASSERT_EQ(shell("pdftoppm -r 100 -png '" + pdf.string() + "' '" + (dir / "pdf").string() + "'"), "");

  fs::path png = dir / "plot.png";
  ASSERT_EQ(run(plot("Png Printer", "A4", "black1.ctb", png)), 0) << out();
  EXPECT_NE(shell("pngcheck '" + png.string() + "'").find("OK"), std::string::npos);

  for (const fs::path& page : {dir / "pdf-1.png", png}) {
    SCOPED_TRACE(page.string());
    Picture p(page);
    ASSERT_TRUE(p.ok());
    EXPECT_NEAR(p.width(), 1169, 1);
    EXPECT_NEAR(p.height(), 827, 1);
    // The extents (200 units wide and a quarter millimetre around) fill the width, centred in height:
    // 80 units of height at 5.8 pixels a unit.
    auto [left, right] = p.inkColumns();
    EXPECT_LE(left, 4);
    EXPECT_GE(right, p.width() - 5);
    const double ppu = (p.width() - 1.0) / 200.5;
    auto rowOf = [&](double y) { return static_cast<int>(std::lround(p.height() / 2.0 + (40 - y) * ppu)); };
    EXPECT_TRUE(p.rowHas(rowOf(0), 0x000000, 100, 1000));    // colour 1 through the table
    EXPECT_FALSE(p.rowHas(rowOf(0), 0xFF0000, 0, p.width()));
    EXPECT_TRUE(p.rowHas(rowOf(40), 0x00FF00, 100, 1000));   // colours 3 and 5 as they are
    EXPECT_TRUE(p.rowHas(rowOf(80), 0x0000FF, 100, 1000));
    EXPECT_FALSE(p.rowHas(rowOf(20), 0x00FF00, 0, p.width()));
    // The hatch's lines inside its loop (x 120..180, y 50..70), the text's ink near x 10..40, y 50..60.
    EXPECT_TRUE(p.rowHas(rowOf(60), 0x00FF00, static_cast<int>(130 * ppu), static_cast<int>(170 * ppu)));
    bool text = false;
    for (int y = rowOf(60); y <= rowOf(50); ++y)
      for (int x = static_cast<int>(10 * ppu); x < 40 * ppu; ++x) text = text || p.at(x, y) != 0xFFFFFF;
    EXPECT_TRUE(text);
  }
}

TEST_F(PlotCommand, ThePlotLeavesTheLayoutAsItWasAndRefusesWhatItCannotPlot) {
  drawing();
  OdDbLayoutPtr model = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject();
  const OdString device = model->getPlotCfgName();
  const int rotation = model->plotRotation();
  model.release();
  fs::path pdf = dir / "a3.pdf";
  ASSERT_EQ(run(plot("Pdf Printer", "A3", ".", pdf)), 0) << out();
  std::string info = shell("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Page size:       1190.55 x 841.89 pts"), std::string::npos) << info;
  model = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject();
  EXPECT_EQ(model->getPlotCfgName(), device);
  EXPECT_EQ(int(model->plotRotation()), rotation);
  model.release();

  // Every job a refusal stopped after it began is ended once for the plot reactors.
  struct Ends : OvPlPlotReactor {
    void endPlot(OvPlPlotProgress::PlotCancelStatus) override { ++ended; }
    int ended = 0;
  } ends;
  ovplPlotReactorMgrPtr()->addReactor(&ends);
  struct Case {
    std::string script, message;
  };
  const Case cases[] = {
      {"PLOT\nNowhere\n", "No layout Nowhere. Nothing was plotted."},
      {"PLOT\n\nNo Such Printer\n", "No output device No Such Printer. Nothing was plotted."},
      {"PLOT\n\nPdf Printer\nB0\n", "No paper B0 on Pdf Printer. Its papers: "},
      {"PLOT\n\nPdf Printer\nA4\nL\nN\nE\n1:0\n", "Bad plot scale 1:0. Nothing was plotted."},
      {"PLOT\n\nPdf Printer\nA4\nL\nN\nE\nF\nY\nmissing.ctb\n1\nY\n" + (dir / "x.pdf").string() + "\nN\n",
       "Cannot read the plot style table missing.ctb. Nothing was plotted."},
      {"PLOT\n\nPdf Printer\nA4\nL\nN\nE\nF\nY\n.\n1\nY\n" + (dir / "no" / "x.pdf").string() + "\nN\n",
       "The plot file " + (dir / "no" / "x.pdf").string() + " cannot be written: its folder " + (dir / "no").string() +
           " does not exist. Nothing was plotted."},
      {"PLOT\n\nPng Printer\nA4\nL\nN\nE\nF\nY\n.\n1\nY\n" + (dir / "gone" / "deeper" / "x.png").string() + "\nN\n",
       "The plot file " + (dir / "gone" / "deeper" / "x.png").string() + " cannot be written: its folder " +
           (dir / "gone" / "deeper").string() + " does not exist. Nothing was plotted."},
      // Named as typed, not as the folder the drive stands for.
      {"PLOT\n\nPdf Printer\nA4\nL\nN\nE\nF\nY\n.\n1\nY\nQ:\\no\\x.pdf\nN\n",
       "The plot file Q:\\no\\x.pdf cannot be written: its folder Q:\\no does not exist. Nothing was plotted."},
  };
  setenv("ORVA_DRIVE_Q", dir.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ovhost::clearOutput();
    EXPECT_EQ(run(win::utf8ToUtf16(c.script)), 1) << out();  // the command fails
    EXPECT_NE(out().find(c.message), std::string::npos) << out();
  }
  // A paper the printer lacks is refused with the papers it has, which the prompt takes.
  ovhost::clearOutput();
  run(u"PLOT\n\nPdf Printer\nB0\n");
  const std::string refusal = out();
  const size_t listed = refusal.find("Its papers: ");
  ASSERT_NE(listed, std::string::npos) << refusal;
  const std::string papers = refusal.substr(listed + 12, refusal.find(". Nothing was plotted.", listed) - listed - 12);
  EXPECT_NE(papers.find("A4"), std::string::npos) << papers;
  EXPECT_NE(papers.find("A3"), std::string::npos) << papers;
  EXPECT_EQ(papers.find("USER"), std::string::npos) << papers;
  unsetenv("ORVA_DRIVE_Q");
  ovplPlotReactorMgrPtr()->removeReactor(&ends);
  EXPECT_EQ(ends.ended, 3);  // only the three jobs whose file could not be begun had begun
  EXPECT_FALSE(fs::exists(dir / "x.pdf"));
  // Refused after its answers were taken, the plot still left the layout as it was.
  model = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject();
  EXPECT_EQ(model->getPlotCfgName(), device);
  EXPECT_EQ(int(model->plotRotation()), rotation);
  EXPECT_EQ(model->getCurrentStyleSheet(), OdString(u""));
}

// A paper layout plotted as a layout at 1:1: the paper's printable area from the plot origin, a line of
// 100 units 100 millimetres long on the page.
TEST_F(PlotCommand, APaperLayoutPlotsAtItsScaleFromItsOrigin) {
  ASSERT_EQ(run(u"SETVAR\nTILEMODE\n0\n"), 0) << out();
  paperLineOn(db()->getActiveLayoutBTRId());
  fs::path png = dir / "layout.png";
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\nLayout1\nPng Printer\nA4\nL\nN\nLayout\n1=1\nN\n\n.\n1\nY\n" + png.string() + "\nN\n")), 0)
      << out();
  EXPECT_NE(out().find("Plotted layout Layout1 to Png Printer"), std::string::npos) << out();
  Picture p(png);
  ASSERT_TRUE(p.ok());
  // 100 dots per inch: x 50..150 mm is 197..591 pixels; y 100 mm above the bottom edge.
  auto [left, right] = p.inkColumns();
  EXPECT_NEAR(left, 50 / 25.4 * 100, 3);
  EXPECT_NEAR(right, 150 / 25.4 * 100, 3);
  EXPECT_TRUE(p.rowHas(static_cast<int>(std::lround(p.height() - 1 - 100 / 25.4 * 100)), 0x0000FF, left, right));
}

// A layout with nothing on it plots a blank page, and the command says so and fails (a script's exit code
// tells), where it would pass as a plot of no entities.
TEST_F(PlotCommand, ALayoutWithNothingOnItWarnsThatThePlotIsBlank) {
  fs::path pdf = dir / "empty.pdf";
  EXPECT_NE(run(win::utf8ToUtf16("PLOT\nLayout1\nPdf Printer\nA4\nL\nN\nLayout\n1=1\nN\n\n.\n1\nY\n" + pdf.string() + "\nN\n")),
            0)
      << out();
  EXPECT_NE(out().find("(0 entities drawn, 0 skipped)"), std::string::npos) << out();
  EXPECT_NE(out().find("Warning: nothing was drawn on layout Layout1: the plot is blank."), std::string::npos) << out();
  EXPECT_TRUE(fs::exists(pdf));
}

// A layout other than the current one plots as it would current (model space stays current), and
// copies the printer does not make itself are pages of the file.
TEST_F(PlotCommand, AnotherLayoutPlotsWithItsCopies) {
  {
    OdDbLayoutPtr layout =
        db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Layout1").safeOpenObject();
    paperLineOn(layout->getBlockTableRecordId());
  }
  const OdDbObjectId current = db()->getActiveLayoutBTRId();
  struct Case {
    const char* copies;
    size_t pages;
  } cases[] = {{"1", 1}, {"2", 2}, {"3", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    fs::path pdf = dir / ("layout" + std::string(c.copies) + ".pdf");
    ASSERT_EQ(run(win::utf8ToUtf16("PLOT\nLayout1\nPdf Printer\nA4\nL\nN\nLayout\n1=1\nN\n\n.\n" + std::string(c.copies) +
                                   "\nY\n" + pdf.string() + "\nN\n")),
              0)
        << out();
    EXPECT_NE(out().find("Plotted layout Layout1 to Pdf Printer"), std::string::npos) << out();
    std::string info = shell("pdfinfo '" + pdf.string() + "'");
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(size_t(std::atoi(info.c_str() + at + 6)), c.pages) << info;
    EXPECT_EQ(db()->getActiveLayoutBTRId(), current);
  }
}

// A plotter configuration file made by the configuration editor: its printer and settings (through the
// editor's "_PC3GETDEVMODE") plot like the printer itself.
TEST_F(PlotCommand, APlotterConfigurationPlotsThroughItsPrinter) {
  OdRxModulePtr editor = plotterConfiguration(u"Office.pc3");
  ASSERT_FALSE(editor.isNull());
  drawing();
  fs::path pdf = dir / "pc3.pdf";
  ASSERT_EQ(run(plot("Office.pc3", "A3", ".", pdf)), 0) << out();
  editor.release();
  odrxDynamicLinker()->unloadModule(u"OrvaPC3Editor.orx");
  unsetenv("ORVA_PLOTTERS");
  EXPECT_NE(out().find("Plotted layout Model to Office.pc3"), std::string::npos) << out();
  EXPECT_NE(shell("pdfinfo '" + pdf.string() + "'").find("Page size:       1190.55 x 841.89 pts"), std::string::npos);
}

// A plotter configuration in the plotters' folder that cannot be used (not a configuration, empty, cut
// short) refuses the plot saying so, where it was "no output device"; nothing is written.
TEST_F(PlotCommand, ADamagedPlotterConfigurationRefusesThePlot) {
  OdRxModulePtr editor = plotterConfiguration(u"Good.pc3");
  ASSERT_FALSE(editor.isNull());
  std::string whole;
  {
    std::ifstream in(dir / "plotters" / "Good.pc3", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  drawing();
  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"Garbage.pc3", "not a plotter configuration at all"},
      {"Empty.pc3", ""},
      {"Half.pc3", whole.substr(0, whole.size() / 2)},
      {"Tail.pc3", whole.substr(0, whole.size() - 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir / "plotters" / c.file, std::ios::binary) << c.bytes;
    ovhost::clearOutput();
    const fs::path pdf = dir / "damaged.pdf";
    EXPECT_NE(run(plot(c.file, "A4", ".", pdf)), 0);
    EXPECT_NE(out().find("The output device " + std::string(c.file) +
                         " cannot be used: its plotter configuration cannot be read or names no printer. Nothing was plotted."),
              std::string::npos)
        << out();
    EXPECT_FALSE(fs::exists(pdf));
  }
  // The sound one beside them plots, and a name that is no device at all is still no device.
  EXPECT_EQ(run(plot("Good.pc3", "A4", ".", dir / "good.pdf")), 0) << out();
  EXPECT_NE(run(plot("Nowhere.pc3", "A4", ".", dir / "nowhere.pdf")), 0);
  EXPECT_NE(out().find("No output device Nowhere.pc3. Nothing was plotted."), std::string::npos) << out();
  editor.release();
  odrxDynamicLinker()->unloadModule(u"OrvaPC3Editor.orx");
  unsetenv("ORVA_PLOTTERS");
}

// A layout on no device is offered the default device: Enter plots to it.
TEST_F(PlotCommand, EnterTakesTheDefaultDevice) {
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  const OvString before = manager->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice);
  manager->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, OvString(u"Png Printer"));
  drawing();
  fs::path png = dir / "default.png";
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n\n\nA4\nL\nN\nE\nF\nY\n.\n1\nY\n" + png.string() + "\nN\n")), 0) << out();
  EXPECT_NE(out().find("Enter an output device name <Png Printer>"), std::string::npos) << out();
  EXPECT_TRUE(printtest::Page(png).ok());
  manager->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, before);
}

TEST_F(PlotCommand, APrinterOnFileAsksForTheFile) {
  drawing();
  fs::path pdf = dir / "asked.pdf";
  // Not to a file: the printer's port "FILE:" asks.
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n\nPdf Printer\nA4\nL\nN\nE\nF\nY\n.\n1\nN\nN\n" + pdf.string() + "\n")), 0) << out();
  EXPECT_NE(out().find("Enter the output file name <"), std::string::npos) << out();
  EXPECT_TRUE(fs::exists(pdf)) << out();
}

// Orva.exe with the module: the saved drawing opened and plotted from a script, saved again and opened
// here: its layout kept its own settings.
TEST_F(PlotCommand, OrvaPlotsASavedDrawingFromAScript) {
  drawing();
  const std::u16string dwg = path("road.dwg");
  ASSERT_EQ(run(u"SAVEAS\n" + dwg + u"\n"), 0) << out();
  fs::path pdf = dir / "road.pdf";
  std::ofstream(dir / "plot.scr") << "OPEN\n" << (dir / "road.dwg").string() << "\n"
                                  << win::utf16ToUtf8(plot("Pdf Printer", "A3", "black1.ctb", pdf)) << "QSAVE\n";
  const std::string command = "ORVA_PRINTERS='" + (dir / "printers.txt").string() + "' ORVA_PLOT_STYLES='" +
                              (dir / "styles").string() + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld OrvaHostPlot.orx /b '" +
                              (dir / "plot.scr").string() + "' > '" + (dir / "orva.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << shell("cat '" + (dir / "orva.txt").string() + "'");
  EXPECT_NE(shell("pdfinfo '" + pdf.string() + "'").find("Page size:       1190.55 x 841.89 pts"), std::string::npos)
      << shell("cat '" + (dir / "orva.txt").string() + "'");
  ASSERT_EQ(run(u"OPEN\n" + dwg + u"\n"), 0) << out();
  OdDbLayoutPtr model = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject();
  EXPECT_EQ(model->getPlotCfgName(), OdString(u"none_device"));
  EXPECT_EQ(model->getCurrentStyleSheet(), OdString(u""));
}

// A layout keeps a paper its printer no longer has (the drawing set up with another driver, or the printer's
// papers changed since the last plot): PLOT, with Enter at the paper, and PREVIEW say which paper is
// missing and which the printer has, not a code.
TEST_F(PlotCommand, APaperThePrinterDroppedIsNamedWithThePapersItHas) {
  drawing();
  {
    OdDbLayoutPtr model = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject(OdDb::kForWrite);
    OdDbPlotSettingsValidator* v = db()->appServices()->plotSettingsValidator();
    ASSERT_EQ(v->setPlotCfgName(model, u"Pdf Printer", u"USER8"), eOk);  // the A3 of the driver it had
    ASSERT_EQ(v->setPlotType(model, OdDbPlotSettings::kExtents), eOk);
  }
  // While the printer has the paper the layout previews on it; the paper dropped in the same session is
  // missed by the next PLOT, not taken from what the printer offered before.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"PREVIEW\n"), 0) << out();
  std::ofstream(dir / "printers.txt") << "printer=Pdf Printer\nport=FILE:\noutput=pdf\ndpi=100\npaper=9,2100,2970,A4\n";
  winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
  struct Case {
    std::string script;
  };
  const Case cases[] = {
      {"PLOT\n\n\n\n\n\n\n\n\n\n\n\nY\n" + (dir / "dropped.pdf").string() + "\nN\n"},
      {"PREVIEW\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ovhost::clearOutput();
    EXPECT_NE(run(win::utf8ToUtf16(c.script)), 0) << out();
    EXPECT_NE(out().find("The paper USER8 is not offered by Pdf Printer: choose one of its papers. Its papers: A4."),
              std::string::npos)
        << out();
    EXPECT_EQ(out().find("refused (348)"), std::string::npos) << out();
  }
  EXPECT_FALSE(fs::exists(dir / "dropped.pdf"));
}

// The answers PLOT is told to keep go into the layout: its next PLOT offers them, PREVIEW finds a device.
// Answers not kept leave the layout as it was.
TEST_F(PlotCommand, AnswersKeptInThePageSetupAreTheLayoutsNextOffer) {
  drawing();
  auto device = [&] {
    OdDbLayoutPtr layout = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject();
    return std::string(win::utf16ToUtf8(layout->getPlotCfgName().c_str())) + " " +
           win::utf16ToUtf8(layout->getCanonicalMediaName().c_str()) + " " + std::to_string(layout->plotRotation());
  };
  const std::string before = device();
  EXPECT_NE(run(u"PREVIEW\n"), 0) << "no device kept: nothing to preview";
  EXPECT_NE(out().find("keeps no output device: give it one with PLOT, answering Yes to \"Save changes to page setup?\""),
            std::string::npos)
      << out();
  const fs::path first = dir / "first.pdf", second = dir / "second.pdf";
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n\nPdf Printer\nA3\nL\nN\nE\nF\nY\n.\n1\nY\n" + first.string() + "\nN\n")), 0)
      << out();
  EXPECT_EQ(device(), before) << "answers not kept";
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n\nPdf Printer\nA3\nL\nN\nE\nF\nY\n.\n1\nY\n" + first.string() + "\nY\n")), 0)
      << out();
  const std::string kept = device();  // the device, A3's canonical name on it, landscape
  EXPECT_EQ(kept.rfind("Pdf Printer ", 0), 0u) << kept;
  EXPECT_TRUE(kept.ends_with(" 1")) << kept;
  // PREVIEW shows what was kept (closed at once by the scripted user).
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"click 1002\n"));
  EXPECT_EQ(run(u"PREVIEW\n"), 0) << out();
  EXPECT_NE(out().find("Previewed layout Model on Pdf Printer"), std::string::npos) << out();
  ui::script::clear();
  // The next PLOT offers what was kept: Enter takes it.
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n\n\n\n\n\n\n\n\n\n\nY\n" + second.string() + "\n\n")), 0) << out();
  EXPECT_NE(out().find("Enter an output device name <Pdf Printer>"), std::string::npos) << out();
  EXPECT_NE(shell("pdfinfo '" + second.string() + "'").find("Page size:       1190.55 x 841.89 pts"), std::string::npos);
  ASSERT_EQ(run(u"U\n"), 0) << out();
  EXPECT_EQ(device(), before) << "U takes the kept answers back";
}

// A Window plot shows the window and no more; not centred, the plot lands at the offset given, measured
// from the printable area's lower left.
TEST_F(PlotCommand, AWindowPlotsItsAreaAtTheOffsetGiven) {
  line(0, 0, 10, 0, 5);      // blue, far left of the window
  line(100, 0, 110, 0, 1);   // red, inside it
  auto inkOf = [](const Picture& p, long colour) { return p.ink(colour); };
  auto plotWindow = [&](const std::string& name, const std::string& scaleAndPlacing, const char* turn = "L",
                        const char* upsideDown = "N") {
    const fs::path png = dir / (name + ".png");
    EXPECT_EQ(run(win::utf8ToUtf16("PLOT\n\nPng Printer\nA4\n" + std::string(turn) + "\n" + upsideDown +
                                   "\nW\n95,-5\n115,5\n" + scaleAndPlacing + ".\n1\nY\n" + png.string() + "\nN\n")),
              0)
        << out();
    return Picture(png);
  };
  {
    Picture fitted = plotWindow("fitted", "F\nY\n");
    ASSERT_TRUE(fitted.ok());
    const Picture::Ink red = inkOf(fitted, 0xFF0000), blue = inkOf(fitted, 0x0000FF);
    EXPECT_LT(blue.left, 0) << "what lies outside the window is not on the page";
    ASSERT_GE(red.left, 0);
    // 10 of the window's 20 units: about half the printable width.
    EXPECT_NEAR(double(red.right - red.left) / fitted.width(), 0.5, 0.05);
  }
  // The offset is taken as the page is turned: the same on a landscape and on a portrait page. Upside down
  // the page is read turned half round, so on the sheet the offset goes left and down from its upper right.
  for (const char* turn : {"L", "P"}) {
    for (const char* upsideDown : {"N", "Y"}) {
      SCOPED_TRACE(std::string(turn) + " upside down " + upsideDown);
      const std::string name = std::string(turn) + upsideDown;
      const Picture at0 = plotWindow("at0" + name, "1=1\nN\n0,0\n", turn, upsideDown);
      const Picture at20 = plotWindow("at20" + name, "1=1\nN\n20,30\n", turn, upsideDown);
      ASSERT_TRUE(at0.ok() && at20.ok());
      const Picture::Ink a = inkOf(at0, 0xFF0000), b = inkOf(at20, 0xFF0000);
      ASSERT_GE(a.left, 0);
      ASSERT_GE(b.left, 0);
      const double sign = *upsideDown == 'Y' ? -1.0 : 1.0;
      EXPECT_NEAR(a.right - a.left, 10 / 25.4 * 100, 3) << "1:1 in millimetres";
      EXPECT_NEAR(sign * (b.left - a.left), 20 / 25.4 * 100, 2) << "20 mm to the right";
      EXPECT_NEAR(sign * (a.row - b.row), 30 / 25.4 * 100, 2) << "30 mm up";
      // At no offset the window's lower left corner lies at the printable area's lower left as the page is
      // read: the line 5 units above the window's bottom and 5 right of its left side.
      const double dots = 100 / 25.4;
      if (*upsideDown == 'N') {
        EXPECT_LT(a.left, 40 * dots) << "near the left";
        EXPECT_GT(a.row, at0.height() - 40 * dots) << "near the bottom";
      } else {
        EXPECT_GT(a.right, at0.width() - 40 * dots) << "near the right of the sheet";
        EXPECT_LT(a.row, 40 * dots) << "near the top of the sheet";
      }
    }
  }
  // A window without area and an offset that is no point are refused.
  EXPECT_NE(run(u"PLOT\n\nPng Printer\nA4\nL\nN\nW\n5,5\n5,9\n"), 0);
  EXPECT_NE(out().find("The window needs two corners apart in x and in y. Nothing was plotted."), std::string::npos) << out();
  EXPECT_NE(run(u"PLOT\n\nPng Printer\nA4\nL\nN\nE\n1=1\nN\nleft\n"), 0);
  EXPECT_NE(out().find("Bad point left. Nothing was plotted."), std::string::npos) << out();
}

// A paper layout plots model space through its floating viewports, each cut to its own rectangle and with
// the layers as it sees them: a line on a layer frozen in the second viewport shows only in the first; the
// second viewport, zoomed in, shows only what its rectangle holds.
TEST_F(PlotCommand, APaperLayoutShowsModelSpaceThroughItsViewportsEachCutToIt) {
  OdDbObjectId doors;
  {
    OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Doors");
    doors = layers->add(layer);
  }
  line(0, 0, 200, 0, 1);  // red
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(0, 50, 0));
    l->setEndPoint(OdGePoint3d(200, 50, 0));
    add(l.get(), 5);  // blue
    l->setLayer(doors);
  }
  // Two viewports, x 10..110 and 150..250 mm, y 10..60 mm on the sheet.
  ASSERT_EQ(run(u"SETVAR\nTILEMODE\n0\nMVIEW\n10,10\n110,60\nMVIEW\n150,10\n250,60\n"), 0) << out();
  std::vector<OdDbObjectId> floating;
  {
    OdDbBlockTableRecordPtr paper = db()->getPaperSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step())
      if (OdDbViewportPtr v = OdDbViewport::cast(it->entity()); !v.isNull() && v->number() > 1) floating.push_back(v->objectId());
  }
  ASSERT_EQ(floating.size(), 2u);
  {
    OdDbViewportPtr second = floating[1].safeOpenObject(OdDb::kForWrite);
    second->freezeLayersInViewport({doors});
    second->setViewCenter(OdGePoint2d(100, 25));
    second->setViewHeight(60);  // zoomed in: x 40..160 of the lines, which run on past its sides
  }
  const fs::path png = dir / "viewports.png";
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\nLayout1\nPng Printer\nA4\nL\nN\nLayout\n1=1\nN\n0,0\n.\n1\nY\n" + png.string() + "\nN\n")), 0)
      << out();
  Picture p(png);
  ASSERT_TRUE(p.ok());
  // Paper millimetres to pixels: 100 dots per inch from the printable area's lower left.
  const double dots = 100 / 25.4;
  struct Box {
    double x0, x1;
  };
  const Box boxes[] = {{10, 110}, {150, 250}};
  struct Case {
    long colour;
    bool inFirst, inSecond;
  };
  const Case cases[] = {{0xFF0000, true, true}, {0x0000FF, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    int inside[2] = {0, 0}, outside = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) {
        if (p.at(x, y) != c.colour) continue;
        const double mmX = x / dots, mmY = (p.height() - 1 - y) / dots;
        bool in = false;
        for (int b = 0; b < 2; ++b)
          if (mmX >= boxes[b].x0 - 1 && mmX <= boxes[b].x1 + 1 && mmY >= 9 && mmY <= 61) ++inside[b], in = true;
        if (!in) ++outside;
      }
    EXPECT_EQ(inside[0] > 0, c.inFirst);
    EXPECT_EQ(inside[1] > 0, c.inSecond);
    EXPECT_EQ(outside, 0) << "nothing of model space outside its viewports";
  }
  // The zoomed-in viewport's red line reaches both of its sides and no further.
  const Picture::Ink red = p.ink(0xFF0000);
  EXPECT_NEAR(red.right, 250 * dots, 3);
}

// Display plots what the screen's window shows: as wide as the window's aspect, no wider, and nothing
// beside it on a page of another aspect. Lines just beyond its sides are not on the page; the one across
// its middle is.
TEST_F(PlotCommand, DisplayPlotsTheWindowsViewAndNoMore) {
  sds_resbuf centre{}, size{}, screen{};
  ASSERT_EQ(sds_getvar(u"VIEWCTR", &centre), RTNORM);
  ASSERT_EQ(sds_getvar(u"VIEWSIZE", &size), RTNORM);
  ASSERT_EQ(sds_getvar(u"SCREENSIZE", &screen), RTNORM);
  const double cx = centre.resval.rpoint[0], cy = centre.resval.rpoint[1], h = size.resval.rreal;
  const double half = h * screen.resval.rpoint[0] / screen.resval.rpoint[1] / 2;
  line(cx - half * 0.5, cy, cx + half * 0.5, cy, 1);  // red, inside
  for (double side : {-1.0, 1.0}) line(cx + side * half * 1.05, cy - h / 4, cx + side * half * 1.05, cy + h / 4, 5);  // blue, beside
  const fs::path png = dir / "display.png";
  ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n\nPng Printer\nA4\nL\nN\nD\nF\nY\n.\n1\nY\n" + png.string() + "\nN\n")), 0) << out();
  Picture p(png);
  ASSERT_TRUE(p.ok());
  EXPECT_LT(p.ink(0x0000FF).left, 0) << "what lies beside the window is not plotted";
  const Picture::Ink red = p.ink(0xFF0000);
  ASSERT_GE(red.left, 0);
  // Fitted: the window's height or width fills the page's, the red line half its width.
  const double field = std::min(double(p.width()), p.height() * screen.resval.rpoint[0] / screen.resval.rpoint[1]);
  EXPECT_NEAR(red.right - red.left, field / 2, 4);
}

// A layout whose paper units are inches (a drawing begun in inches) is asked its scale and offset in
// inches and plots in them; in millimetres as before. Enter at the offset keeps the one the layout has.
TEST_F(PlotCommand, TheScaleAndOffsetAreInTheLayoutsPaperUnits) {
  line(100, 0, 110, 0, 1);  // red, 10 units
  struct Case {
    OdDbPlotSettings::PlotPaperUnits units;
    const char* word;   // in the scale's prompt
    const char* scale;  // 10 units to...
    const char* offset;
    const char* offered;    // the kept offset, offered again
    double length, dx, dy;  // millimetres on the paper
  };
  const Case cases[] = {
      {OdDbPlotSettings::kMillimeters, "Plotted Millimeters=Drawing Units", "1=1", "20,30", "<20.00,30.00>", 10, 20, 30},
      {OdDbPlotSettings::kInches, "Plotted Inches=Drawing Units", "1=10", "1,1.5", "<1.00,1.50>", 25.4, 25.4, 38.1},
      {OdDbPlotSettings::kInches, "Plotted Inches=Drawing Units", "0.5=1", "0.5,0.25", "<0.50,0.25>", 127, 12.7, 6.35},
  };
  const double dots = 100 / 25.4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.scale + " " + c.offset);
    {
      OdDbLayoutPtr model = db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject(OdDb::kForWrite);
      ASSERT_EQ(db()->appServices()->plotSettingsValidator()->setPlotPaperUnits(model, c.units), eOk);
    }
    auto plotAt = [&](const std::string& offset, const std::string& keep) {
      const fs::path png = dir / "units.png";
      ovhost::clearOutput();
      EXPECT_EQ(run(win::utf8ToUtf16("PLOT\n\nPng Printer\nA4\nL\nN\nW\n95,-5\n115,5\n" + std::string(c.scale) + "\nN\n" +
                                     offset + "\n.\n1\nY\n" + png.string() + "\n" + keep + "\n")),
                0)
          << out();
      EXPECT_NE(out().find(c.word), std::string::npos) << out();
      return Picture(png).ink(0xFF0000);
    };
    const Picture::Ink a = plotAt("0,0", "N"), b = plotAt(c.offset, "Y");
    ASSERT_GE(a.left, 0);
    ASSERT_GE(b.left, 0);
    EXPECT_NEAR(a.right - a.left, c.length * dots, 3);
    EXPECT_NEAR(b.left - a.left, c.dx * dots, 2);
    EXPECT_NEAR(a.row - b.row, c.dy * dots, 2);
    // The kept offset is offered again as typed, and Enter plots it where it was.
    const Picture::Ink again = plotAt("", "N");
    EXPECT_NE(out().find(std::string("Enter plot offset (x,y) ") + c.offered), std::string::npos) << out();
    EXPECT_EQ(again.left, b.left);
    EXPECT_EQ(again.row, b.row);
  }
}

// A paper of other units taken at PLOT's paper prompt brings its units, and the plot keeps its size: the
// scale the layout keeps (Enter) is taken over to the new units, the offset stays where it was.
TEST_F(PlotCommand, APaperOfOtherUnitsPlotsAtTheSameSize) {
  std::ofstream(dir / "printers.txt") << "printer=Png Printer\nport=FILE:\noutput=png\ndpi=100\n"
                                         "paper=9,2100,2970,A4\npaper=1,2159,2794,Letter\n";
  winspool::setPrinterFile(win::windowsPath((dir / "printers.txt").string()));
  OvPlPrinterInfo::resetCache();
  line(0, 200, 10000, 200, 5);  // blue, 100 mm at 1:100
  line(100, 0, 110, 0, 1);      // red, 10 units
  ASSERT_EQ(run(u"SETVAR\nTILEMODE\n0\n"), 0) << out();
  paperLineOn(db()->getActiveLayoutBTRId(), 3);  // green, 100 mm at 1:1
  ASSERT_EQ(run(u"SETVAR\nTILEMODE\n1\n"), 0) << out();
  struct Case {
    const char *what, *layout, *before, *taken;
    std::string areaBefore, areaAfter;  // the plot area's answers
    const char *scale, *offset;
    long colour;
    double mm;  // the line's length on the paper
  };
  const Case cases[] = {
      {"model at 1=100 onto Letter", "Model", "A4", "Letter", "E", "E", "1=100", "0,0", 0x0000FF, 100},
      {"paper layout at 1:1 onto Letter", "Layout1", "A4", "Letter", "Layout", "Layout", "1:1", "0,0", 0x00FF00, 100},
      {"window at an offset onto Letter", "Model", "A4", "Letter", "W\n95,-5\n115,5", "W\n\n", "1=1", "20,30",
       0xFF0000, 10},
      {"inch model at 1=10 onto A4", "Model", "Letter", "A4", "W\n95,-5\n115,5", "W\n\n", "1=10", "0,0", 0xFF0000, 25.4},
  };
  const double dots = 100 / 25.4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path before = dir / "before.png", after = dir / "after.png";
    // The layout set up on its first paper and kept; then the other paper, every other answer Enter.
    ovhost::clearOutput();
    ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n" + std::string(c.layout) + "\nPng Printer\n" + c.before + "\nL\nN\n" +
                                   c.areaBefore + "\n" + c.scale + "\nN\n" + c.offset + "\n.\n1\nY\n" +
                                   before.string() + "\nY\n")),
              0)
        << out();
    ovhost::clearOutput();
    ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n" + std::string(c.layout) + "\nPng Printer\n" + c.taken + "\nL\nN\n" +
                                   c.areaAfter + "\n\n\n\n.\n1\nY\n" + after.string() + "\nN\n")),
              0)
        << out();
    const Picture::Ink a = Picture(before).ink(c.colour), b = Picture(after).ink(c.colour);
    EXPECT_GE(a.left, 0);
    EXPECT_GE(b.left, 0) << "on the page";
    if (a.left < 0 || b.left < 0) continue;
    EXPECT_NEAR(a.right - a.left, c.mm * dots, 3);
    EXPECT_NEAR(b.right - b.left, a.right - a.left, 2) << "the same size on the other paper";
  }
}

// Enter at the scale, centring and offset prompts keeps what the layout holds, bit for bit, though the
// prompt shows it rounded or in inches: a fitted, a standard and a custom scale, centred or at an offset
// that two decimals do not show (12.345 mm; 3.3 mm, which is no whole number of inches).
TEST_F(PlotCommand, EnterKeepsTheLayoutsScaleCentringAndOffset) {
  line(100, 0, 110, 0, 1);
  struct Case {
    OdDbPlotSettings::PlotPaperUnits units;
    bool fit, standard;  // else the custom scale
    double num, den;
    bool centred;
    double ox, oy;  // millimetres
    const char *scale, *centring, *offset;  // as offered
  };
  const Case cases[] = {
      {OdDbPlotSettings::kMillimeters, true, true, 1, 1, true, 0, 0, "<Fit>", "<Y>", nullptr},
      {OdDbPlotSettings::kMillimeters, false, true, 1, 1, false, 0, 0, "<1=1>", "<N>", "<0.00,0.00>"},
      {OdDbPlotSettings::kMillimeters, false, false, 1, 10, false, 12.345, 3.3, "<1=10>", "<N>", "<3.30,12.35>"},
      {OdDbPlotSettings::kInches, false, false, 0.5, 1, false, 12.345, 3.3, "<0.5=1>", "<N>", "<0.13,0.49>"},
  };
  OdDbPlotSettingsValidator* v = db()->appServices()->plotSettingsValidator();
  auto model = [&](OdDb::OpenMode mode) {
    return OdDbLayoutPtr(db()->appServices()->layoutManager()->findLayoutNamed(db(), u"Model").safeOpenObject(mode));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scale) + " " + c.centring + " " + (c.offset ? c.offset : ""));
    {
      OdDbLayoutPtr layout = model(OdDb::kForWrite);
      ASSERT_EQ(v->setPlotPaperUnits(layout, c.units), eOk);
      ASSERT_EQ(v->setUseStandardScale(layout, c.standard), eOk);
      ASSERT_EQ(v->setStdScaleType(layout, c.fit ? OdDbPlotSettings::kScaleToFit : OdDbPlotSettings::k1_1), eOk);
      ASSERT_EQ(v->setCustomPrintScale(layout, c.num, c.den), eOk);
      ASSERT_EQ(v->setPlotCentered(layout, c.centred), eOk);
      ASSERT_EQ(v->setPlotOrigin(layout, c.ox, c.oy), eOk);
    }
    // Landscape: the offset is offered as the page is turned, x and y swapped.
    const fs::path png = dir / "kept.png";
    ovhost::clearOutput();
    ASSERT_EQ(run(win::utf8ToUtf16("PLOT\n\nPng Printer\nA4\nL\nN\nW\n95,-5\n115,5\n\n\n" + std::string(c.offset ? "\n" : "") +
                                   ".\n1\nY\n" + png.string() + "\nY\n")),
              0)
        << out();
    EXPECT_NE(out().find(std::string("or [Fit] ") + c.scale + ":"), std::string::npos) << out();
    EXPECT_NE(out().find(std::string("Center the plot? [Yes/No] ") + c.centring), std::string::npos) << out();
    if (c.offset) {
      EXPECT_NE(out().find(std::string("Enter plot offset (x,y) ") + c.offset), std::string::npos) << out();
    }
    OdDbLayoutPtr layout = model(OdDb::kForRead);
    double num = 0, den = 0, ox = 0, oy = 0;
    layout->getCustomPrintScale(num, den);
    layout->getPlotOrigin(ox, oy);
    EXPECT_EQ(layout->useStandardScale(), c.standard);
    EXPECT_EQ(layout->stdScaleType() == OdDbPlotSettings::kScaleToFit, c.fit);
    EXPECT_EQ(num, c.num);
    EXPECT_EQ(den, c.den);
    EXPECT_EQ(layout->plotCentered(), c.centred);
    EXPECT_EQ(ox, c.ox);
    EXPECT_EQ(oy, c.oy);
  }
}

}  // namespace
