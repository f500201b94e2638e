// Layout mapping (rotations, plot types, fit, centring, inches) and a picture drawn onto a printer's
// page, read back from the PNG the print job wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "OvPlPageRender.h"
#include "OvPlPlotConfigManager.h"
#include "page_readback.h"
#include "print/winspool.h"
#include "ui/hooks.h"
#include "win/path.h"

namespace {

namespace fs = std::filesystem;

// Settings whose fields a test sets directly.
class Settings : public OdDbPlotSettings {
public:
  Fields& f() { return m_ps; }
};
std::unique_ptr<Settings> settings() { return std::make_unique<Settings>(); }

// A4 turned at 100 dots per inch, no offsets.
OvPlPageDevice a4Landscape(int turn = 90) {
  OvPlPageDevice d;
  d.physicalWidth = 1169, d.physicalHeight = 827, d.dpiX = d.dpiY = 100, d.landscapeTurn = turn;
  return d;
}

OvPlPlotArea extents(double x0, double y0, double x1, double y1) {
  OvPlPlotArea a;
  a.hasExtents = true;
  a.minX = x0, a.minY = y0, a.maxX = x1, a.maxY = y1;
  return a;
}

TEST(LayoutMapping, MarginsAndOriginTurnWithThePaper) {
  struct Case {
    int rotation;
    bool preview;
    int turn;
    int effective;
    double l, r, t, b;  // margins after the turn
    double ox, oy;      // origin after the turn
  };
  // The layout's margins: left 1, bottom 2, right 3, top 4; its origin (5, 6), kept as the sheet is read
  // (printed half turned it is measured from the device's upper right, not negated).
  const Case cases[] = {
      {0, true, 90, 0, 1, 3, 4, 2, 5, 6},   {0, false, 90, 0, 1, 3, 4, 2, 5, 6},
      {1, true, 90, 1, 4, 2, 3, 1, 6, 5},   {1, false, 90, 1, 4, 2, 3, 1, 6, 5},
      {2, true, 90, 2, 3, 1, 2, 4, 5, 6},   {2, false, 90, 2, 3, 1, 4, 2, 5, 6},
      {3, true, 90, 3, 2, 4, 1, 3, 6, 5},   {3, false, 90, 3, 2, 4, 3, 1, 6, 5},
      // A printer turning landscape by 270 swaps quarter turns when printing, not in preview.
      {1, false, 270, 3, 2, 4, 3, 1, 6, 5}, {3, false, 270, 1, 4, 2, 3, 1, 6, 5},
      {1, true, 270, 1, 4, 2, 3, 1, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << (c.preview ? " preview" : " print") << " turn " << c.turn);
    auto ps = settings();
    ps->f().left = 1, ps->f().bottom = 2, ps->f().right = 3, ps->f().top = 4;
    ps->f().origin = OdGePoint2d(5, 6);
    ps->f().rotation = static_cast<OdInt16>(c.rotation);
    ps->f().type = OdDbPlotSettings::kExtents;
    OvPlPageMapping m;
    ASSERT_TRUE(ovplMapLayout(*ps, a4Landscape(c.turn), extents(0, 0, 100, 50), c.preview, 25, m));
    EXPECT_EQ(m.rotation, c.effective);
    EXPECT_DOUBLE_EQ(m.left, c.l);
    EXPECT_DOUBLE_EQ(m.right, c.r);
    EXPECT_DOUBLE_EQ(m.top, c.t);
    EXPECT_DOUBLE_EQ(m.bottom, c.b);
    EXPECT_DOUBLE_EQ(m.originX, c.ox);
    EXPECT_DOUBLE_EQ(m.originY, c.oy);
    // A half turn puts the field's lower left corner at the rectangle's upper right (the corners exact,
    // the rectangle in whole dots).
    if (m.rotation < 2) {
      EXPECT_NEAR(m.minCornerX, m.rectLeft, 1);
      EXPECT_NEAR(m.minCornerY, m.rectBottom, 1);
    } else {
      EXPECT_NEAR(m.minCornerX, m.rectRight, 1);
      EXPECT_NEAR(m.minCornerY, m.rectTop, 1);
    }
  }
}

TEST(LayoutMapping, PlotTypesFitCentringAndUnits) {
  const double dots = 100 / 25.4;
  // Extents fitted and centred: the field with a quarter millimetre of paper around it fills the width.
  auto ps = settings();
  ps->f().type = OdDbPlotSettings::kExtents;
  ps->f().scaleType = OdDbPlotSettings::kScaleToFit;
  ps->f().flags |= OdDbPlotSettings::kPlotCentered;
  OvPlPageMapping fit;
  ASSERT_TRUE(ovplMapLayout(*ps, a4Landscape(), extents(0, 0, 100, 50), false, 25, fit));
  EXPECT_NEAR(fit.scale, (1169 / dots - 0.5) / 100, 1e-9);
  EXPECT_NEAR(fit.fieldWidth, 100 + 0.5 / fit.scale, 1e-9);
  EXPECT_NEAR(fit.fieldHeight, 50 + 0.5 / fit.scale, 1e-9);
  EXPECT_NEAR(fit.rectLeft, 0, 1);
  EXPECT_NEAR(fit.rectRight, 1169, 1);
  EXPECT_NEAR((fit.rectTop + fit.rectBottom) / 2, 827 / 2.0, 1);
  EXPECT_NEAR(fit.deviceX(50), 1169 / 2.0, 1);
  EXPECT_NEAR(fit.deviceY(50), fit.rectTop + 0.25 * dots, 1);  // the top edge, y pointing down

  // Inches: the allowance is still a quarter millimetre of paper; the field still fills the width.
  ps->f().units = OdDbPlotSettings::kInches;
  OvPlPageMapping inches;
  ASSERT_TRUE(ovplMapLayout(*ps, a4Landscape(), extents(0, 0, 100, 50), false, 25, inches));
  EXPECT_NEAR(inches.scale, (1169 / dots - 0.5) / 2540, 1e-9);
  EXPECT_NEAR(inches.fieldWidth * 25.4 * inches.scale, 1169 / dots, 1e-9);
  EXPECT_NEAR(inches.rectRight - inches.rectLeft, fit.rectRight - fit.rectLeft, 1);
  // The default lineweight 0 allows half a millimetre.
  ps->f().units = OdDbPlotSettings::kMillimeters;
  OvPlPageMapping thick;
  ASSERT_TRUE(ovplMapLayout(*ps, a4Landscape(), extents(0, 0, 100, 50), false, 0, thick));
  EXPECT_NEAR(thick.scale, (1169 / dots - 1.0) / 100, 1e-9);
  EXPECT_NEAR(thick.fieldWidth * thick.scale, 1169 / dots, 1e-9);

  // Not centred: the plotted rectangle starts at the origin from the printable area's lower left, 1:1
  // keeps its size in millimetres.
  ps->f().flags &= ~OdDbPlotSettings::kPlotCentered;
  ps->f().scaleType = OdDbPlotSettings::k1_1;
  ps->f().origin = OdGePoint2d(10, 20);
  OvPlPageMapping one;
  ASSERT_TRUE(ovplMapLayout(*ps, a4Landscape(), extents(0, 0, 100, 50), false, 25, one));
  EXPECT_EQ(one.rectLeft, std::trunc(10 * dots));
  EXPECT_EQ(one.rectBottom, std::trunc(827 - 20 * dots));
  EXPECT_EQ(one.rectTop, std::trunc(827 - 70.5 * dots));
  EXPECT_EQ(one.rectRight, std::trunc(110.5 * dots));

  // The layout itself ignores fit and centring: the paper's printable area at its scale, the drawing's
  // origin at the plot origin.
  ps->f().type = OdDbPlotSettings::kLayout;
  ps->f().scaleType = OdDbPlotSettings::kScaleToFit;
  ps->f().flags |= OdDbPlotSettings::kPlotCentered;
  OvPlPageMapping layout;
  ASSERT_TRUE(ovplMapLayout(*ps, a4Landscape(), extents(0, 0, 100, 50), false, 25, layout));
  EXPECT_EQ(layout.rectLeft, 0);
  EXPECT_EQ(layout.rectTop, 0);
  EXPECT_NEAR(layout.fieldWidth, 1169 / dots, 1e-9);
  EXPECT_NEAR(layout.deviceX(0), 10 * dots, 1);
  EXPECT_NEAR(layout.deviceY(0), layout.rectBottom - 20 * dots, 1);

  // Limits are a window of their own.
  ps->f().type = OdDbPlotSettings::kLimits;
  OvPlPlotArea limits;
  limits.limitsMaxX = 420, limits.limitsMaxY = 297;
  OvPlPageMapping lim;
  ASSERT_TRUE(ovplMapLayout(*ps, a4Landscape(), limits, false, 25, lim));
  EXPECT_NEAR(lim.fieldWidth, 420 + 0.5 / lim.scale, 1e-9);  // fitted: a quarter millimetre of paper around
  EXPECT_DOUBLE_EQ(lim.centreX, 210);
}

// A page whose device cannot print a strip along each edge: extents fitted and centred stay inside the
// printable area, the far strips as much as the near ones, whether the field is bound by the paper's height
// or by its width (device pixels count from the printable area's corner).
TEST(LayoutMapping, FitKeepsTheDevicesUnprintableStrips) {
  struct Case {
    const char* name;
    double width, height;  // of the extents
  } cases[] = {{"bound by the height", 100, 80}, {"bound by the width", 300, 50}};
  OvPlPageDevice d = a4Landscape();
  d.offsetX = 40, d.offsetY = 30;
  d.printableWidth = d.physicalWidth - 2 * d.offsetX, d.printableHeight = d.physicalHeight - 2 * d.offsetY;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ps = settings();
    ps->f().type = OdDbPlotSettings::kExtents;
    ps->f().scaleType = OdDbPlotSettings::kScaleToFit;
    ps->f().flags |= OdDbPlotSettings::kPlotCentered;
    OvPlPageMapping m;
    ASSERT_TRUE(ovplMapLayout(*ps, d, extents(0, 0, c.width, c.height), false, 25, m));
    EXPECT_GE(m.rectLeft, 0);
    EXPECT_GE(m.rectTop, 0);
    EXPECT_LE(m.rectRight, d.printableWidth);
    EXPECT_LE(m.rectBottom, d.printableHeight);
    // Centred between the strips: as much room left as right, above as below.
    EXPECT_NEAR(m.rectLeft, d.printableWidth - m.rectRight, 1);
    EXPECT_NEAR(m.rectTop, d.printableHeight - m.rectBottom, 1);
    // The extents' lowest and highest lines are on the printable area.
    EXPECT_LE(m.deviceY(0), d.printableHeight);
    EXPECT_GE(m.deviceY(c.height), 0);
  }
}

TEST(LayoutMapping, ImpossibleMappingsAreRefused) {
  auto ps = settings();
  ps->f().type = OdDbPlotSettings::kExtents;
  OvPlPageMapping m;
  OvPlPageDevice none = a4Landscape();
  none.dpiX = 0;
  EXPECT_FALSE(ovplMapLayout(*ps, none, extents(0, 0, 1, 1), false, 25, m));
  // Margins that leave no printable area.
  ps->f().left = 200, ps->f().right = 200;
  EXPECT_FALSE(ovplMapLayout(*ps, a4Landscape(), extents(0, 0, 1, 1), false, 25, m));
  ps->f().left = ps->f().right = 0;
  // A custom scale of nothing.
  ps->f().flags &= ~OdDbPlotSettings::kUseStandardScale;
  ps->f().numerator = 0;
  EXPECT_FALSE(ovplMapLayout(*ps, a4Landscape(), extents(0, 0, 1, 1), false, 25, m));
  // A display of no size (no extents fall back to it).
  ps->f().flags |= OdDbPlotSettings::kUseStandardScale;
  EXPECT_FALSE(ovplMapLayout(*ps, a4Landscape(), OvPlPlotArea{}, false, 25, m));
}


// A context of the spooler's PNG printer "Png" (A4 turned, 100 dots per inch, no offsets).
HDC landscapePngPrinter() {
  winspool::Printer png;
  png.name = u"Png", png.port = u"FILE:", png.output = u"png", png.dpi = 100;
  png.papers.push_back(winspool::Paper{9, u"A4", 2100, 2970});
  png.defaultOrientation = DMORIENT_LANDSCAPE;
  winspool::setPrinters({png});
  return CreateDCW(u"WINSPOOL", u"Png", nullptr, nullptr);
}

// Extents 0..100 by 0..height fitted to the context's page and centred.
bool fitCentred(HDC dc, OvPlPageMapping& m, double height = 50) {
  auto ps = settings();
  ps->f().type = OdDbPlotSettings::kExtents;
  ps->f().scaleType = OdDbPlotSettings::kScaleToFit;
  ps->f().flags |= OdDbPlotSettings::kPlotCentered;
  return ovplMapLayout(*ps, OvPlPageDevice::of(dc), extents(0, 0, 100, height), false, 25, m);
}

// A folder of the test's own, removed with it.
struct Folder {
  explicit Folder(const std::string& name) : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

// The scene drawn as the one page of a job written to the file; the context is deleted.
void printPage(HDC dc, const ovhost::PictureScene& scene, const OvPlPageMapping& m, const OvPlStyleColours* styles,
               const fs::path& file, size_t& drawn) {
  DOCINFOW doc{sizeof(DOCINFOW), u"Page", nullptr, nullptr, 0};
  const std::u16string output = win::windowsPath(file.string());
  doc.lpszOutput = output.c_str();
  ASSERT_GT(StartDocW(dc, &doc), 0);
  ASSERT_EQ(StartPage(dc), 1);
  drawn = ovplDrawPicture(dc, scene, m, 100, styles);
  ASSERT_EQ(EndPage(dc), 1);
  ASSERT_EQ(EndDoc(dc), 1);
  DeleteDC(dc);
}

// The scene printed without a table as the one page of a job, read back (not ok() when the job failed).
printtest::Page printed(HDC dc, const ovhost::PictureScene& scene, const OvPlPageMapping& m, const fs::path& file) {
  fs::remove(file);
  size_t drawn = 0;
  printPage(dc, scene, m, nullptr, file, drawn);
  return printtest::Page(file);
}

ovhost::PicturePrimitive line(uint8_t aci, uint32_t rgb, double x0, double y0, double x1, double y1) {
  ovhost::PicturePrimitive p;
  p.kind = ovhost::PicturePrimitive::kPath;
  p.aci = aci, p.rgb = rgb, p.width = 2;
  p.points = {OdGePoint2d(x0, y0), OdGePoint2d(x1, y1)};
  return p;
}

TEST(PagePainting, APictureLandsOnThePageWhereTheMappingPutsIt) {
  const Folder scratch("page_render");
  const fs::path& dir = scratch.path;
  HDC dc = landscapePngPrinter();
  ASSERT_NE(dc, nullptr);

  ovhost::PictureScene scene;
  scene.primitives = {line(1, 0xFF0000, 0, 10, 100, 10), line(3, 0x00FF00, 0, 25, 100, 25), line(5, 0x0000FF, 0, 40, 100, 40)};
  ovhost::PicturePrimitive hatch;
  hatch.kind = ovhost::PicturePrimitive::kHatch;
  hatch.aci = 3, hatch.rgb = 0x00FF00;
  hatch.hatchLines = {{OdGePoint2d(70, 4), M_PI / 4, 2}};  // a line of the pattern runs through the point
  hatch.points = {OdGePoint2d(60, 0), OdGePoint2d(80, 0), OdGePoint2d(80, 8), OdGePoint2d(60, 8)};
  hatch.ringSizes = {4};
  scene.primitives.push_back(hatch);
  ovhost::PicturePrimitive edgeOn = hatch;  // no lines: a hatch seen edge on
  edgeOn.hatchLines.clear();
  for (OdGePoint2d& p : edgeOn.points) p.y += 12;
  scene.primitives.push_back(edgeOn);
  ovhost::PicturePrimitive fill = hatch;
  fill.kind = ovhost::PicturePrimitive::kFill;
  fill.aci = 5, fill.rgb = 0x0000FF;
  for (OdGePoint2d& p : fill.points) p.y += 42;
  // With an island: x 66..74, y 44..48 stays open.
  for (auto [x, y] : {std::pair{66.0, 44.0}, {74.0, 44.0}, {74.0, 48.0}, {66.0, 48.0}}) fill.points.push_back(OdGePoint2d(x, y));
  fill.ringSizes = {4, 4};
  scene.primitives.push_back(fill);
  // A text turned a quarter: it rises from its base point instead of running right.
  ovhost::PicturePrimitive text;
  text.kind = ovhost::PicturePrimitive::kText;
  text.rgb = 0x000000, text.height = 3, text.angle = M_PI / 2, text.text = u"HHHH";
  text.points = {OdGePoint2d(45, 12)};
  scene.primitives.push_back(text);

  OvPlPageMapping m;
  ASSERT_TRUE(fitCentred(dc, m));
  // Colour 1 plots black through the table; 3 and 5 keep theirs.
  OvPlStyleColours styles;
  styles.rgb[1] = 0x000000;
  size_t drawn = 0;
  printPage(dc, scene, m, &styles, dir / "page.png", drawn);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(drawn, 7u);

  printtest::Page s(dir / "page.png");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.width(), 1169);
  auto at = [&](double x, double y) { return s.pixel(static_cast<int>(std::lround(m.deviceX(x))), static_cast<int>(std::lround(m.deviceY(y)))); };
  EXPECT_EQ(at(30, 10), 0x000000);
  EXPECT_EQ(at(30, 25), 0x00FF00);
  EXPECT_EQ(at(30, 40), 0x0000FF);
  EXPECT_EQ(at(30, 17), 0xFFFFFF);
  EXPECT_EQ(at(62, 45), 0x0000FF);  // inside the fill
  EXPECT_EQ(at(78, 49), 0x0000FF);
  EXPECT_EQ(at(70, 46), 0xFFFFFF);  // its island
  // The hatch: outlined, and lines inside it, none outside.
  EXPECT_EQ(at(60, 4), 0x00FF00);
  int inside = 0, across = 0;
  for (int x = static_cast<int>(m.deviceX(61)); x < m.deviceX(79); ++x, ++across)
    inside += s.pixel(x, static_cast<int>(std::lround(m.deviceY(4)))) == 0x00FF00;
  EXPECT_GT(inside, 4);
  EXPECT_LT(inside, across / 2);
  EXPECT_EQ(at(85, 4), 0xFFFFFF);
  // Its lines: one through the pattern's point, none halfway to the next; none in the hatch seen edge on.
  const auto green = [&](double x, double y) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        n += s.pixel(static_cast<int>(std::lround(m.deviceX(x))) + dx, static_cast<int>(std::lround(m.deviceY(y))) + dy) ==
             0x00FF00;
    return n;
  };
  EXPECT_GT(green(70, 4), 0);
  EXPECT_EQ(green(70 - M_SQRT1_2, 4 + M_SQRT1_2), 0);
  int edgeOnInside = 0;
  for (double x = 61; x < 79; x += 0.25) edgeOnInside += green(x, 16);
  EXPECT_EQ(edgeOnInside, 0);
  auto ink = [&](double x0, double y0, double x1, double y1) {
    int n = 0;
    for (double y = y0; y <= y1; y += 0.1)
      for (double x = x0; x <= x1; x += 0.1) n += at(x, y) != 0xFFFFFF;
    return n;
  };
  EXPECT_GT(ink(42, 13, 45, 22), 20);
  EXPECT_EQ(ink(46, 12, 56, 15), 0);
  // The extents fill the page's width.
  EXPECT_NE(s.pixel(3, static_cast<int>(std::lround(m.deviceY(10)))), 0xFFFFFF);
  EXPECT_NE(s.pixel(1165, static_cast<int>(std::lround(m.deviceY(10)))), 0xFFFFFF);
}

// A clip rectangle (a floating viewport's) cuts what follows it until the next clip: strokes and a hatch's
// outline end at its sides, a fill keeps only its part inside, a text inside shows and one beside does not.
TEST(PagePainting, AClipCutsWhatFollowsItUntilTheNext) {
  const Folder scratch("page_clip");
  const fs::path& dir = scratch.path;
  HDC dc = landscapePngPrinter();
  ASSERT_NE(dc, nullptr);

  using P = ovhost::PicturePrimitive;
  auto ring = [](P::Kind kind, uint32_t rgb, double x0, double y0, double x1, double y1) {
    P p;
    p.kind = kind, p.rgb = rgb;  // a hatch of its outline alone
    p.points = {OdGePoint2d(x0, y0), OdGePoint2d(x1, y0), OdGePoint2d(x1, y1), OdGePoint2d(x0, y1)};
    p.ringSizes = {4};
    return p;
  };
  auto text = [](double x, double y) {
    P p;
    p.kind = P::kText, p.rgb = 0x000000, p.height = 3, p.text = u"HH";
    p.points = {OdGePoint2d(x, y)};
    return p;
  };
  P clip;
  clip.kind = P::kClip;
  clip.points = {OdGePoint2d(20, 0), OdGePoint2d(60, 50)};
  ovhost::PictureScene scene;
  scene.primitives = {clip,
                      line(1, 0xFF0000, 0, 10, 100, 10),
                      ring(P::kFill, 0x0000FF, 40, 20, 80, 30),
                      ring(P::kHatch, 0x00FF00, 10, 35, 30, 45),
                      text(25, 15),
                      text(70, 40),
                      P{},  // a clip of no rectangle: uncut from here
                      line(6, 0xFF00FF, 0, 48, 100, 48)};
  scene.primitives[6].kind = P::kClip;
  // Viewports wholly beside the field or with a corner at no place, each with a line of its own colour
  // through it across the field: nothing of them is plotted, not even a dot on the field's side.
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Beside {
    const char* name;
    double x0, y0, x1, y1;  // the viewport
    bool upright;           // the line through it: upright at x, else level at y
    double at;
  };
  const Beside besides[] = {
      {"left", -40, 10, -10, 40, false, 30}, {"right", 110, 10, 140, 40, false, 20},
      {"above", 20, 60, 60, 80, true, 45},   {"below", 20, -40, 60, -10, true, 55},
      {"a corner not a number", nan, 10, 60, 40, false, 5},
      {"a corner at infinity", 20, 10, inf, 40, false, 2},
  };
  auto besideColour = [](size_t i) { return 0xFF8000u + static_cast<uint32_t>(i); };
  for (size_t i = 0; i < std::size(besides); ++i) {
    const Beside& b = besides[i];
    P c;
    c.kind = P::kClip;
    c.points = {OdGePoint2d(b.x0, b.y0), OdGePoint2d(b.x1, b.y1)};
    scene.primitives.push_back(c);
    scene.primitives.push_back(b.upright ? line(30, besideColour(i), b.at, -100, b.at, 200)
                                         : line(30, besideColour(i), -100, b.at, 200, b.at));
  }
  // After the last of them the field comes back: what follows plots as before.
  scene.primitives.push_back(P{});
  scene.primitives.back().kind = P::kClip;
  scene.primitives.push_back(line(6, 0x00A0A0, 0, 46, 100, 46));

  OvPlPageMapping m;
  ASSERT_TRUE(fitCentred(dc, m));
  const printtest::Page s = printed(dc, scene, m, dir / "clip.png");
  ASSERT_TRUE(s.ok());
  auto at = [&](double x, double y) { return s.pixel(static_cast<int>(std::lround(m.deviceX(x))), static_cast<int>(std::lround(m.deviceY(y)))); };
  auto ink = [&](double x0, double y0, double x1, double y1) {
    int n = 0;
    for (double y = y0; y <= y1; y += 0.1)
      for (double x = x0; x <= x1; x += 0.1) n += at(x, y) != 0xFFFFFF;
    return n;
  };
  struct Case {
    double x, y;
    long colour;
  };
  const Case cases[] = {
      {10, 10, 0xFFFFFF}, {30, 10, 0xFF0000}, {59, 10, 0xFF0000}, {61, 10, 0xFFFFFF}, {90, 10, 0xFFFFFF},  // the line
      {50, 25, 0x0000FF}, {59, 25, 0x0000FF}, {61, 25, 0xFFFFFF}, {70, 25, 0xFFFFFF},                      // the fill
      {10, 40, 0xFFFFFF}, {30, 40, 0x00FF00}, {25, 35, 0x00FF00}, {15, 35, 0xFFFFFF},                      // the hatch
      {20, 40, 0xFFFFFF},  // no outline along the clip's side
      {10, 48, 0xFF00FF}, {90, 48, 0xFF00FF},  // after the clip: uncut
      {10, 46, 0x00A0A0}, {90, 46, 0x00A0A0},  // after the viewports beside the field: uncut
  };
  for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.colour) << c.x << "," << c.y;
  EXPECT_GT(ink(25, 15.5, 30, 18), 10) << "the text inside";
  EXPECT_EQ(ink(70, 40.5, 80, 43), 0) << "the text outside";
  std::vector<int> plotted(std::size(besides), 0);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const long colour = s.pixel(x, y);
      if (colour >= besideColour(0) && colour < besideColour(std::size(besides))) ++plotted[colour - besideColour(0)];
    }
  for (size_t i = 0; i < std::size(besides); ++i) EXPECT_EQ(plotted[i], 0) << "plotted from the viewport " << besides[i].name;
}

// A text is kept when its box meets the clip (a viewport's or the plotted field's), whatever side its base
// point lies on, and cut by characters: those wholly outside are left out, so at most the one across the
// clip's side reaches past it; the advance past the glyphs only keeps the text, it draws nothing. A viewport
// wholly beside the field plots nothing of it. An "H" of height 3 is about 2.5 units wide.
TEST(PagePainting, ATextIsKeptByItsBoxAndCutByCharacters) {
  const Folder dir("page_text");
  using P = ovhost::PicturePrimitive;
  struct Box {
    double x0, y0, x1, y1;
  };
  const Box viewport{20, 10, 60, 40}, field{0, 0, 0, 0};  // of no size: the field of the extents alone
  const char16_t* const longText = u"HHHHHHHHHHHHHHHHHHHHHH";
  struct Case {
    const char* name;
    Box clip;
    double height;  // of the extents 0..100 x 0..height
    double x, y, angle;
    const char16_t* text;
    double advance;  // the kit's length of the text; 0: none
    Box inside;      // some ink here
    Box beyond;      // none here
  };
  const Box none{0, 0, 0, 0}, page{-50, -50, 150, 150};
  const Case cases[] = {
      {"starts just left, mostly inside", viewport, 50, 19, 20, 0, u"HHHHHHHH", 0, {20, 19, 38, 24}, {5, 19, 18.9, 24}},
      {"starts inside, runs past the right side", viewport, 50, 55, 20, 0, u"HHHHHHHH", 0, {55, 19, 60, 24}, {63.5, 19, 90, 24}},
      {"runs across both sides: the left", viewport, 50, 14, 20, 0, longText, 0, {20, 19, 60, 24}, {0, 19, 17, 24}},
      {"runs across both sides: the right", viewport, 50, 14, 20, 0, longText, 0, {20, 19, 60, 24}, {63.5, 19, 80, 24}},
      {"turned a quarter, rises into it from below", viewport, 50, 40, 6, M_PI / 2, u"HHHHHHHH", 0, {35.5, 10, 40, 24}, {35.5, 0, 40, 7.9}},
      {"turned a quarter, rises past its top", viewport, 50, 40, 35, M_PI / 2, u"HHHHHHHH", 0, {35.5, 35, 40, 40}, {35.5, 43.5, 40, 60}},
      {"wholly beside it", viewport, 50, 65, 20, 0, u"HHHH", 0, none, {60.5, 19, 90, 24}},
      {"starts left of the field", field, 100, -4, 50, 0, u"HHHHHHHH", 0, {0, 49, 14, 54}, {-20, 45, -1.7, 60}},
      {"runs past the field's right side", field, 100, 95, 50, 0, u"HHHHHHHH", 0, {95, 49, 100, 54}, {103, 45, 120, 60}},
      // Widened: the advance runs on into the clip, the glyphs stay outside.
      {"glyphs left of it, the advance reaching in", viewport, 50, 0, 20, 0, u"HHHH", 40, none, {0, 19, 19.5, 24}},
      {"glyphs left of the field, the advance reaching in", field, 100, -15, 50, 0, u"HHHH", 30, none, {-20, 45, -1.7, 60}},
      // Viewports beside the field, the text running from them across it.
      {"a viewport left of the field", {-40, 10, -10, 40}, 100, -30, 20, 0, longText, 0, none, page},
      {"a viewport right of the field", {110, 10, 140, 40}, 100, 80, 20, 0, longText, 0, none, page},
      {"a viewport above the field", {20, 110, 60, 140}, 100, 40, 80, M_PI / 2, longText, 0, none, page},
      {"a viewport below the field", {20, -40, 60, -10}, 100, 40, -30, M_PI / 2, longText, 0, none, page},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HDC dc = landscapePngPrinter();
    ASSERT_NE(dc, nullptr);
    OvPlPageMapping m;
    ASSERT_TRUE(fitCentred(dc, m, c.height));
    ovhost::PictureScene scene;
    if (c.clip.x1 > c.clip.x0) {
      P clip;
      clip.kind = P::kClip;
      clip.points = {OdGePoint2d(c.clip.x0, c.clip.y0), OdGePoint2d(c.clip.x1, c.clip.y1)};
      scene.primitives.push_back(clip);
    }
    P text;
    text.kind = P::kText, text.rgb = 0x000000, text.height = 3, text.angle = c.angle, text.text = c.text;
    text.advance = c.advance;
    text.points = {OdGePoint2d(c.x, c.y)};
    scene.primitives.push_back(text);
    const printtest::Page s = printed(dc, scene, m, dir.path / "text.png");
    ASSERT_TRUE(s.ok());
    auto ink = [&](const Box& b) {
      int n = 0;
      const int x0 = static_cast<int>(std::ceil(m.deviceX(b.x0))), x1 = static_cast<int>(std::floor(m.deviceX(b.x1)));
      const int y0 = static_cast<int>(std::ceil(m.deviceY(b.y1))), y1 = static_cast<int>(std::floor(m.deviceY(b.y0)));
      for (int y = std::max(0, y0); y <= std::min(s.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(s.width() - 1, x1); ++x) n += s.pixel(x, y) != 0xFFFFFF;
      return n;
    };
    if (c.inside.x1 > c.inside.x0) {
      EXPECT_GT(ink(c.inside), 20) << "the part inside is lost";
    }
    EXPECT_EQ(ink(c.beyond), 0) << "printed past the clip";
  }
}

// Far points are cut to the field before they become pixels: an xline or a ray (the picture draws them
// 1e7 long) or a huge fill through a 5 x 2.5 window at 60:1 (236 pixels a unit) plots across it as an
// ordinary line does.
TEST(PagePainting, FarPointsAreCutBeforeTheyBecomePixels) {
  const Folder dir("page_far");
  HDC dc = landscapePngPrinter();
  ASSERT_NE(dc, nullptr);
  auto ps = settings();
  ps->f().type = OdDbPlotSettings::kWindow;
  ps->f().windowMin = OdGePoint2d(0, 0), ps->f().windowMax = OdGePoint2d(5, 2.5);
  ps->f().flags &= ~OdDbPlotSettings::kUseStandardScale;
  ps->f().flags |= OdDbPlotSettings::kPlotCentered;
  ps->f().numerator = 60, ps->f().denominator = 1;
  OvPlPageMapping m;
  ASSERT_TRUE(ovplMapLayout(*ps, OvPlPageDevice::of(dc), OvPlPlotArea{}, false, 25, m));
  ASSERT_GT(m.pixelsPerUnit(), 200);

  using P = ovhost::PicturePrimitive;
  ovhost::PictureScene scene;
  scene.primitives = {line(1, 0xFF0000, -1e7, 1.25, 1e7, 1.25),                // an xline across
                      line(5, 0x0000FF, 2.5, -1e7, 2.5, 1e7),                  // one upright
                      line(3, 0x00FF00, 2.5, 1.25, 2.5 + 1e7, 1.25 + 0.5e7),  // a ray from the centre
                      line(6, 0xFF00FF, 0.5, 2.2, 1.5, 2.2)};                  // an ordinary line
  P fill;
  fill.kind = P::kFill, fill.rgb = 0x00FFFF;
  fill.points = {OdGePoint2d(-1e7, 0.5), OdGePoint2d(1e7, 0.5), OdGePoint2d(1e7, 0.9), OdGePoint2d(-1e7, 0.9)};
  fill.ringSizes = {4};
  scene.primitives.push_back(fill);
  const printtest::Page s = printed(dc, scene, m, dir.path / "far.png");
  ASSERT_TRUE(s.ok());
  struct Case {
    double x, y;
    long colour;
  };
  const Case cases[] = {
      {0.2, 1.25, 0xFF0000}, {4.8, 1.25, 0xFF0000},  // the xline to both sides of the window
      {2.5, 0.2, 0x0000FF},  {2.5, 2.3, 0x0000FF},   // the upright one
      {4.0, 2.0, 0x00FF00},                          // the ray
      {1.0, 2.2, 0xFF00FF},                          // the ordinary line
      {1.0, 0.7, 0x00FFFF},  {4.0, 0.7, 0x00FFFF},   // the fill
      {1.0, 1.6, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.pixel(static_cast<int>(std::lround(m.deviceX(c.x))), static_cast<int>(std::lround(m.deviceY(c.y)))), c.colour)
        << c.x << "," << c.y;
  }
}

TEST(PlotStamp, HeaderAndFooterPartsLandAtTheirPlacesAsRecordedTexts) {
  winspool::Printer pdf;
  pdf.name = u"Stamp", pdf.dpi = 100;
  pdf.papers.push_back(winspool::Paper{9, u"A4", 2100, 2970});
  winspool::setPrinters({pdf});
  HDC dc = CreateDCW(u"WINSPOOL", u"Stamp", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  const int pw = GetDeviceCaps(dc, HORZRES), ph = GetDeviceCaps(dc, VERTRES);
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  OvPlPlotStampData data;
  struct Case {
    const char16_t *header, *footer;
    // Per text drawn: the part, its box's left, right, top, bottom as the placement puts them.
    std::vector<std::u16string> parts;
    std::vector<char> across;  // l left at 0, c centred at pw / 2, r right at pw
    std::vector<char> edge;    // t top at 0, b bottom at ph
  };
  const Case cases[] = {
      {u"Title", u"", {u"Title"}, {'c'}, {'t'}},
      {u"", u"Sheet,3", {u"Sheet", u"3"}, {'c', 'r'}, {'b', 'b'}},
      {u"A,,B,C,D", u"X", {u"A", u"B", u"C", u"X"}, {'l', 'c', 'r', 'c'}, {'t', 't', 't', 'b'}},
  };
  manager->setPlotStampOn(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header, c.header + std::char_traits<char16_t>::length(c.header)));
    data.setHeader(OvString(c.header));
    data.setFooter(OvString(c.footer));
    manager->setPlotStampData(data);
    ui::takeOps(dc);
    ASSERT_TRUE(ovplDrawPlotStamp(dc));
    std::vector<ui::DrawOp> ops = ui::takeOps(dc);
    ASSERT_EQ(ops.size(), c.parts.size());
    for (size_t i = 0; i < ops.size(); ++i) {
      EXPECT_EQ(ops[i].text, c.parts[i]);
      const RECT& r = ops[i].rect;
      const double x = c.across[i] == 'l' ? r.left : c.across[i] == 'r' ? r.right : (r.left + r.right) / 2.0;
      EXPECT_NEAR(x, c.across[i] == 'l' ? 0 : c.across[i] == 'r' ? pw : pw / 2, 1);
      EXPECT_EQ(c.edge[i] == 't' ? r.top : r.bottom, c.edge[i] == 't' ? 0 : ph);
    }
    EXPECT_EQ(GetTextAlign(dc), TA_LEFT | TA_TOP);  // the context's alignment as it was
  }
  // Off, or with nothing to stamp, nothing is drawn.
  data.setHeader(OvString(u",,"));
  data.setFooter(OvString(u""));
  manager->setPlotStampData(data);
  EXPECT_FALSE(ovplDrawPlotStamp(dc));
  manager->setPlotStampOn(false);
  data.setHeader(OvString(u"Title"));
  manager->setPlotStampData(data);
  EXPECT_FALSE(ovplDrawPlotStamp(dc));
  EXPECT_TRUE(ui::takeOps(dc).empty());
  DeleteDC(dc);
}

}  // namespace

// Fitted extents stay on the page with their strokes' lineweight, for drawings of any size and both
// orientations; a fixed scale keeps lengths to a hundredth of a millimetre (the corners are not cut to
// whole dots).
TEST(LayoutMapping, FittedStrokesStayOnThePageAndScalesKeepLengths) {
  struct Paper {
    const char* name;
    double width, height;  // dots at 300 per inch
  } papers[] = {{"A3 landscape", 4961, 3508}, {"A3 portrait", 3508, 4961}, {"A1 landscape", 9933, 7016},
                {"A1 portrait", 7016, 9933}};
  struct Field {
    double width, height;
  } fields[] = {{42000, 29700}, {420, 297}, {6000, 100}, {100, 6000}};
  for (const Paper& paper : papers)
    for (const Field& field : fields) {
      SCOPED_TRACE(testing::Message() << paper.name << " " << field.width << " x " << field.height);
      OvPlPageDevice d;
      d.physicalWidth = int(paper.width), d.physicalHeight = int(paper.height), d.dpiX = d.dpiY = 300;
      d.offsetX = d.offsetY = 50;  // a printable area inside the paper
      auto ps = settings();
      ps->f().type = OdDbPlotSettings::kExtents;
      ps->f().scaleType = OdDbPlotSettings::kScaleToFit;
      ps->f().flags |= OdDbPlotSettings::kPlotCentered;
      OvPlPageMapping m;
      ASSERT_TRUE(ovplMapLayout(*ps, d, extents(0, 0, field.width, field.height), false, 50, m));
      const double half = 0.25 * 300 / 25.4;  // half of a 0.5 mm stroke, in dots
      // Device coordinates are the printable area's: 0 up to the page less its offset (no margins set).
      EXPECT_GE(std::min(m.deviceX(0), m.deviceX(field.width)) - half, -1e-6);
      EXPECT_LE(std::max(m.deviceX(0), m.deviceX(field.width)) + half, paper.width - 50 + 1e-6);
      EXPECT_GE(std::min(m.deviceY(0), m.deviceY(field.height)) - half, -1e-6);
      EXPECT_LE(std::max(m.deviceY(0), m.deviceY(field.height)) + half, paper.height - 50 + 1e-6);
    }
  const double dots = 300 / 25.4;
  for (auto [scale, length] : {std::pair{100.0, 60.0}, {50.0, 120.0}}) {
    OvPlPageDevice d;
    d.physicalWidth = 4961, d.physicalHeight = 3508, d.dpiX = d.dpiY = 300;
    auto ps = settings();
    ps->f().type = OdDbPlotSettings::kExtents;
    ps->f().flags = OdInt16((ps->f().flags & ~OdDbPlotSettings::kUseStandardScale) | OdDbPlotSettings::kPlotCentered);
    ps->f().numerator = 1, ps->f().denominator = scale;
    OvPlPageMapping m;
    ASSERT_TRUE(ovplMapLayout(*ps, d, extents(0, 0, 6000, 3000), false, 25, m));
    EXPECT_NEAR((m.deviceX(6000) - m.deviceX(0)) / dots, length, 0.01) << scale;
    EXPECT_NEAR((m.deviceY(0) - m.deviceY(3000)) / dots, length / 2, 0.01) << scale;
  }
}
