// PLOT over the road's own drawings (run by scripts/run.sh, which names its run folder in
// ORVA_PLOT_ROAD_RUN): extents fitted within the page on A3 and A1 in both orientations, lengths at 1:100
// and 1:50 through a window, PREVIEW after a plot told to keep its answers, and copies.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "page_readback.h"

namespace fs = std::filesystem;

namespace {

using printtest::shell;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlotRoad : public ::testing::Test {
protected:
  void SetUp() override {
    const char* run = std::getenv("ORVA_PLOT_ROAD_RUN");
    if (!run) GTEST_SKIP() << "ORVA_PLOT_ROAD_RUN names no road run";
    road = run;
    char pattern[] = "/tmp/orva-plot-road-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    for (const char* d : {"cut-view.dwg", "beam.dwg"})
      if (fs::exists(road / d)) fs::copy_file(road / d, dir / d), drawings.push_back(d);
    ASSERT_FALSE(drawings.empty());
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  // Orva.exe with the rebar modules and the plot module on the script; its exit code, the log in out.
  int host(const std::string& script, const fs::path& printers = {}) {
    std::ofstream(dir / "run.scr") << script;
    const std::string command = "cd '" + dir.string() + "' && ORVA_PRINTERS='" +
                                (printers.empty() ? road / "printers.txt" : printers).string() +
                                "' ORVA_PLOT_STYLES='" + (road / "plot-styles").string() + "' ORVA_REGISTRY='" +
                                (dir / "registry.db").string() + "' timeout 300 '" ORVA_BIN_DIR
                                "/Orva.exe' /nologo /ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx "
                                "/ld PvReoBar.orx /ld OrvaHostPlot.orx /b run.scr > orva.txt 2>&1";
    const int status = std::system(command.c_str());
    out = readText(dir / "orva.txt");
    return status;
  }
  // The answers of a plot of the model on the PDF printer, after the layout: paper, orientation, area
  // (with its own answers), scale, centring (with the offset), table, copies, file; the page setup kept
  // or not.
  static std::string plot(const std::string& paper, const std::string& orientation, const std::string& area,
                          const std::string& scale, const std::string& centring, int copies, const std::string& file,
                          bool keep = false, const std::string& printer = "Pdf Printer") {
    return "PLOT\n\n" + printer + "\n" + paper + "\n" + orientation + "\nNo\n" + area + "\n" + scale + "\n" + centring +
           "\nmonochrome.ctb\n" + std::to_string(copies) + "\nYes\n" + file + "\n" + (keep ? "Yes" : "No") + "\n";
  }
  std::string info(const std::string& pdf) { return shell("pdfinfo '" + (dir / pdf).string() + "'"); }

  fs::path road, dir;
  std::vector<std::string> drawings;
  std::string out;
};

struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;
};
// The box of the pixels darker than the threshold (the grey of a stroke's smoothed edge is paper below
// half its darkness).
Ink inkOf(const printtest::Page& p, int threshold = 255) {
  Ink ink;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (const long v = p.pixel(x, y); v != 0xFFFFFF && ((v >> 16) & 0xFF) < threshold) {
        if (ink.left < 0 || x < ink.left) ink.left = x;
        if (ink.top < 0) ink.top = y;
        ink.right = std::max(ink.right, x);
        ink.bottom = y;
      }
  return ink;
}

TEST_F(PlotRoad, ExtentsFittedStayOnThePageOnA3AndA1BothWays) {
  const struct {
    const char* paper;
    const char* orientation;
    const char* size;
  } pages[] = {{"A3", "Landscape", "1190.55 x 841.89"}, {"A3", "Portrait", "841.89 x 1190.55"},
               {"A1", "Landscape", "2383.94 x 1683.78"}, {"A1", "Portrait", "1683.78 x 2383.94"}};
  for (const std::string& drawing : drawings) {
    std::string script = "OPEN\n" + drawing + "\n";
    for (const auto& p : pages)
      script += plot(p.paper, p.orientation, "Extents", "Fit", "Yes", 1,
                     drawing + "-" + p.paper + "-" + p.orientation + ".pdf");
    ASSERT_EQ(host(script + "QUIT\n"), 0) << out;
    for (const auto& p : pages) {
      const std::string pdf = drawing + "-" + p.paper + "-" + p.orientation + ".pdf";
      SCOPED_TRACE(pdf);
      EXPECT_NE(info(pdf).find(std::string("Page size:       ") + p.size + " pts"), std::string::npos) << info(pdf);
      // At 150 dpi every stroke lies inside the page, off its edges, and the fit fills one of its sides.
      shell("pdftoppm -png -r 150 -singlefile '" + (dir / pdf).string() + "' '" + (dir / "page").string() + "'");
      printtest::Page page(dir / "page.png");
      ASSERT_TRUE(page.ok());
      const Ink ink = inkOf(page);
      ASSERT_GE(ink.left, 0) << "nothing drawn";
      EXPECT_GE(ink.left, 1);
      EXPECT_GE(ink.top, 1);
      EXPECT_LE(ink.right, page.width() - 2);
      EXPECT_LE(ink.bottom, page.height() - 2);
      const double filled = std::max(double(ink.right - ink.left + 1) / page.width(),
                                     double(ink.bottom - ink.top + 1) / page.height());
      EXPECT_GT(filled, 0.95);
    }
  }
}

// A line of known length far from the drawing, plotted through a window around it at 1:100 and 1:50, not
// centred: the stroke the PDF holds is 60 mm long within 0.01 mm. Device coordinates are whole dots (as
// the platform's drawing calls take them), so the printer here has 100 dots a millimetre: at the road's
// 300 dots an inch a length is a whole number of dots, within 0.04 mm.
TEST_F(PlotRoad, LengthsAtFixedScalesThroughAWindow) {
  std::ofstream(dir / "fine.txt") << "printer=Fine Pdf Printer\nport=FILE:\noutput=pdf\ndpi=2540\n"
                                     "paper=8,2970,4200,A3\nform=A3\n";
  const struct {
    double length;
    const char* scale;
  } cases[] = {{6000, "1=100"}, {3000, "1=50"}};
  std::string script = "OPEN\n" + drawings[0] + "\n";
  double y0 = 1e6;
  for (const auto& c : cases) {
    const double x0 = 1e6;
    y0 += 20000;  // each line away from the other's window
    char line[160], window[160];
    std::snprintf(line, sizeof line, "LINE\n%.0f,%.0f\n%.0f,%.0f\n\n", x0, y0, x0 + c.length, y0);
    std::snprintf(window, sizeof window, "Window\n%.0f,%.0f\n%.0f,%.0f", x0 - c.length / 60, y0 - c.length / 60,
                  x0 + c.length * 61 / 60, y0 + c.length / 60);
    script += line;
    script += plot("A3", "Landscape", window, c.scale, "No\n10,10", 1, std::string("length-") + c.scale + ".pdf", false,
                   "Fine Pdf Printer");
  }
  ASSERT_EQ(host(script + "QUIT\nN\n", dir / "fine.txt"), 0) << out;
  for (const auto& c : cases) {
    const std::string pdf = std::string("length-") + c.scale + ".pdf";
    SCOPED_TRACE(pdf);
    // The longest straight stroke of the page's content ("x y m x y l"), in millimetres.
    const std::string longest = shell(
        "/usr/bin/python3 -c \"import re,sys,zlib\n"
        "d=open(sys.argv[1],'rb').read()\nbest=0\n"
        "for m in re.finditer(rb'stream\\r?\\n(.*?)endstream',d,re.S):\n"
        "  b=m.group(1)\n  try: b=zlib.decompress(b)\n  except Exception: pass\n"
        "  for s in re.finditer(rb'([-0-9.]+) ([-0-9.]+) m ([-0-9.]+) ([-0-9.]+) l',b):\n"
        "    x0,y0,x1,y1=map(float,s.groups()); best=max(best,((x1-x0)**2+(y1-y0)**2)**0.5)\n"
        "print('%.4f'%(best*25.4/72))\" '" + (dir / pdf).string() + "'");
    EXPECT_NEAR(std::atof(longest.c_str()), 60.0, 0.01) << longest;
  }
}

TEST_F(PlotRoad, PreviewAfterAPlotThatKeptItsAnswersAndCopies) {
  const std::string drawing = drawings.back();
  ASSERT_EQ(host("OPEN\n" + drawing + "\n" + plot("A3", "Landscape", "Extents", "Fit", "Yes", 3, "copies.pdf", true) +
                 "!dialog\nclick 1005\n!end\nPREVIEW\nQUIT\nN\n"),
            0)
      << out;
  EXPECT_NE(out.find("Previewed layout Model on Pdf Printer"), std::string::npos) << out;
  EXPECT_NE(info("copies.pdf").find("Pages:           3"), std::string::npos) << info("copies.pdf");
}

}  // namespace
