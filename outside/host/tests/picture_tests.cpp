// PNGOUT: a picture of the current space, zoomed to its extents, as PNG or PDF.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <tuple>
#include <fstream>
#include <limits>

#include "DbBlockTableRecord.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbHatch.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "DbLine.h"
#include "DbPolyFaceMesh.h"
#include "DbProxy.h"
#include "DbRay.h"
#include "DbXline.h"
#include "DbRasterImage.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "GiProxyGraphics.h"
#include "GiWorldDraw.h"
#include "GiTextStyle.h"
#include "OvPicture.h"
#include "host_test_util.h"
#include "png_reader.h"

namespace {

bool near(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return d < 48;
}

class Pictures : public HostTest {
protected:
  OdDbObjectId add(OdDbEntity* e, OdUInt16 color, OdDb::LineWeight weight = OdDb::kLnWtByLwDefault) {
    OdDbEntityPtr hold(e);
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    e->setDatabaseDefaults(db);
    e->setColorIndex(color);
    e->setLineWeight(weight);
    return space->appendOdDbEntity(e);
  }

  static OdDbEntity* line(double x1, double y1, double x2, double y2) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x1, y1, 0));
    l->setEndPoint(OdGePoint3d(x2, y2, 0));
    return l.detach();
  }

  // A line, a circle, a text and a solid hatch within x 0..200, y 0..90.
  void drawScene() {
    add(line(0, 0, 200, 0), 1, OdDb::kLnWt211);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(150, 60, 0));
    circle->setRadius(30);
    add(circle.detach(), 3, OdDb::kLnWt100);
    // The text as a user types it: its height holds over the drawing's default text size.
    ASSERT_EQ(run(u"TEXT\n10,60\n20\n0\nHHH\n"), 0) << out();
    OdDbTextPtr text;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(
        oddbHostAppServices()->workingDatabase()->getModelSpaceId().openObject(OdDb::kForRead));
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbText::cast(it->entity()).get()) text = OdDbText::cast(it->objectId().openObject(OdDb::kForWrite));
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->height(), 20.0);
    text->setColorIndex(2);
    add(hatch(u"SOLID", 60, 20, 100, 50), 4);
  }

  // A hatch of one rectangular loop.
  static OdDbEntity* hatch(const char16_t* pattern, double x0, double y0, double x1, double y1) {
    OdDbHatchPtr h = OdDbHatch::createObject();
    h->setPattern(OdDbHatch::kPreDefined, pattern);
    OdGePoint2dArray loop;
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) loop.append(OdGePoint2d(x, y));
    h->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline, loop, OdGeDoubleArray(4, 0.0));
    return h.detach();
  }

  // Where a drawing point lands: the extents (x 0..200, y 0..90) fill the picture less 3 % on each side,
  // centred.
  static std::pair<int, int> pixel(double x, double y, int width, int height) {
    double scale = std::min(width * 0.94 / 200, height * 0.94 / 90);
    return {int(std::floor(width / 2.0 + (x - 100) * scale)), int(std::floor(height / 2.0 - (y - 45) * scale))};
  }
  // Whether the picture is red at the drawing point or a pixel beside it.
  static bool redAround(const Picture& pic, double x, double y) {
    auto [px, py] = pixel(x, y, pic.width, pic.height);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (near(pic.at(px + dx, py + dy), 0xFF0000)) return true;
    return false;
  }
};

TEST_F(Pictures, PngoutPaintsEachEntityAtItsPlaceInItsColour) {
  startHost();
  drawScene();
  const std::string png = (dir / "scene.png").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
  EXPECT_NE(out().find("scene.png written (420 x 200): 4 entities drawn, 0 skipped"), std::string::npos) << out();
  EXPECT_EQ(std::system(("pngcheck -q '" + png + "' > /dev/null").c_str()), 0);
  Picture p = readPng(png);
  ASSERT_EQ(p.width, 420);
  ASSERT_EQ(p.height, 200);
  auto sample = [&](double x, double y) {
    auto [px, py] = pixel(x, y, 420, 200);
    return p.at(px, py);
  };
  EXPECT_TRUE(near(sample(100, 0), 0xFF0000)) << std::hex << sample(100, 0);   // the red line, 8 pixels wide
  EXPECT_TRUE(near(sample(180, 60), 0x00FF00)) << std::hex << sample(180, 60);  // the green circle's right side
  EXPECT_TRUE(near(sample(150, 60), 0x000000));                                  // inside it: the background
  EXPECT_TRUE(near(sample(80, 35), 0x00FFFF)) << std::hex << sample(80, 35);     // the cyan hatch, filled
  int yellow = 0;  // the text's glyphs in its box
  auto [x0, y0] = pixel(10, 80, 420, 200);
  auto [x1, y1] = pixel(46, 60, 420, 200);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) yellow += near(p.at(x, y), 0xFFFF00);
  EXPECT_GT(yellow, 40);

  // The same scene as a PDF, and the default size.
  const std::string pdf = (dir / "scene.pdf").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(pdf) + u"\n\n\n"), 0) << out();
  EXPECT_NE(out().find("scene.pdf written (1600 x 1000)"), std::string::npos);
  EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' > /dev/null").c_str()), 0);
}

// A construction line and a ray reach far beyond the picture: they are drawn where they lie, across it.
TEST_F(Pictures, AConstructionLineAndARayAreDrawnAcrossThePicture) {
  startHost();
  add(line(0, 0, 200, 90), 1);  // the extents
  OdDbXlinePtr xline = OdDbXline::createObject();
  xline->setBasePoint(OdGePoint3d(100, 0, 0));
  xline->setUnitDir(OdGeVector3d(1, 1, 0).normal());
  add(xline.detach(), 3, OdDb::kLnWt100);
  OdDbRayPtr ray = OdDbRay::createObject();
  ray->setBasePoint(OdGePoint3d(20, 80, 0));
  ray->setUnitDir(OdGeVector3d(1, -0.5, 0).normal());
  add(ray.detach(), 5, OdDb::kLnWt100);
  const std::string png = (dir / "far.png").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
  Picture p = readPng(png);
  ASSERT_EQ(p.width, 420);
  auto around = [&](double x, double y, uint32_t rgb) {
    auto [px, py] = pixel(x, y, 420, 200);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (near(p.at(px + dx, py + dy), rgb)) return true;
    return false;
  };
  for (auto [x, y] : {std::pair{120.0, 20.0}, {160.0, 60.0}, {101.0, 1.0}}) EXPECT_TRUE(around(x, y, 0x00FF00)) << x;
  for (auto [x, y] : {std::pair{60.0, 60.0}, {140.0, 20.0}}) EXPECT_TRUE(around(x, y, 0x0000FF)) << x;
  EXPECT_FALSE(around(10, 85, 0x0000FF)) << "a ray has no part behind its base point";
}

// An elliptical arc of a block (a washbasin's bowl, as drawing libraries draw them) is painted where the
// insert puts it: the block's entities are no curves the picture could sample itself.
TEST_F(Pictures, AnEllipticalArcInABlockIsPainted) {
  startHost();
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr bowl = OdDbBlockTableRecord::createObject();
    bowl->setName(u"BOWL");
    blocks->add(bowl);
    OdDbEllipsePtr half = OdDbEllipse::createObject();
    ASSERT_EQ(half->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(50, 0, 0), 0.5, 0, M_PI), eOk);
    half->setDatabaseDefaults(db);
    half->setColorIndex(1);
    bowl->appendOdDbEntity(half);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(bowl->objectId());
    insert->setPosition(OdGePoint3d(100, 0, 0));
    add(insert.detach(), 7);
  }
  add(line(0, 0, 0, 90), 3);
  add(line(200, 0, 200, 90), 3);
  const std::string png = (dir / "bowl.png").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
  EXPECT_NE(out().find("bowl.png written (420 x 200): 3 entities drawn, 0 skipped"), std::string::npos) << out();
  Picture p = readPng(png);
  // The arc's top and a point on its way down, red; below its top, inside the bowl, the background.
  for (auto [x, y] : {std::pair{100.0, 25.0}, {100 + 50 * std::cos(M_PI / 3), 25 * std::sin(M_PI / 3)}}) {
    auto [px, py] = pixel(x, y, 420, 200);
    bool red = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) red |= near(p.at(px + dx, py + dy), 0xFF0000);
    EXPECT_TRUE(red) << x << " " << y;
  }
  auto [ix, iy] = pixel(100, 12, 420, 200);
  EXPECT_TRUE(near(p.at(ix, iy), 0x000000));
}

TEST_F(Pictures, BackgroundFollowsBkgcolorPatternsAreLinesAndWhatCannotBeDrawnIsSkipped) {
  startHost();
  add(line(0, 0, 200, 90), 7, OdDb::kLnWt211);
  add(OdDbProxyEntity::createObject().detach(), 1);
  add(hatch(u"ANSI31", 120, 10, 180, 40), 1);  // lines inside its loop, not a fill
  sds_resbuf white{};
  white.restype = RTLONG;
  white.resval.rlong = static_cast<int32_t>(OdCmEntityColor(255, 255, 255).color());
  ASSERT_EQ(sds_setvar(u"BKGCOLOR", &white), RTNORM);
  const std::string png = (dir / "white.png").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
  EXPECT_NE(out().find("PNGOUT skipped OdDbProxyEntity"), std::string::npos) << out();
  EXPECT_NE(out().find("2 entities drawn, 1 skipped"), std::string::npos) << out();
  Picture p = readPng(png);
  ASSERT_EQ(p.width, 420);
  auto [cx, cy] = pixel(100, 45, 420, 200);
  EXPECT_TRUE(near(p.at(cx, cy), 0x000000)) << std::hex << p.at(cx, cy);  // colour 7 is black on white
  EXPECT_EQ(p.at(5, 195), 0xFFFFFFu);
  auto [hx0, hy0] = pixel(125, 35, 420, 200);
  auto [hx1, hy1] = pixel(175, 15, 420, 200);
  int red = 0, area = 0;
  for (int y = hy0; y < hy1; ++y)
    for (int x = hx0; x < hx1; ++x) red += near(p.at(x, y), 0xFF0000), ++area;
  EXPECT_GT(red, area / 20);
  EXPECT_LT(red, area / 2);

  // Sizes out of range and files that cannot be written fail the command.
  EXPECT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16((dir / "big.png").string()) + u"\n20000\n10\n"), 1);
  EXPECT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16((dir / "no" / "such.png").string()) + u"\n10\n10\n"), 1);
}

// A user-defined pattern whose space is wide on the page still paints the line through the plane's origin,
// and only that one, however wide: each line is cut to the page before it is painted, and its offset keeps
// its phase.
TEST_F(Pictures, AWidelySpacedPatternPaintsItsLineThroughTheOrigin) {
  startHost();
  add(line(0, 0, 0, 90), 7);  // the extents that pixel() expects, clear of the hatch
  add(line(200, 0, 200, 90), 7);
  OdDbHatchPtr h = OdDbHatch::cast(hatch(u"_USER", 0, 0, 40, 40));
  h->setPattern(OdDbHatch::kUserDefined, u"_USER");
  h->setPatternAngle(M_PI / 3);  // the line through the origin crosses the loop
  const OdDbObjectId id = add(h.detach(), 1);
  for (const double space : {10.0, 1e4, 1e7, 1e200}) {
    SCOPED_TRACE(space);
    OdDbHatchPtr(id.safeOpenObject(OdDb::kForWrite))->setPatternSpace(space);
    const std::string png = (dir / "wide.png").string();
    ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
    Picture pic = readPng(png);
    ASSERT_EQ(pic.width, 420);
    const auto redAt = [&](double x, double y) { return redAround(pic, x, y); };
    for (double t : {4.0, 8.0, 12.0, 16.0, 20.0}) EXPECT_TRUE(redAt(t, t * std::sqrt(3.0))) << t;
    // Off that line, between the lines of the narrow pattern: no line of the wide ones.
    EXPECT_FALSE(redAt(30, 22));
    EXPECT_FALSE(redAt(20, 5));
  }
}

// A pattern's lines lie in the hatch's plane: MIRROR turns that plane over, and the lines (at 45 degrees to
// the pattern angle of 30) are painted mirrored with the loop. One runs through the plane's origin
// (the kit keeps no pattern origin of its own; files say the same).
TEST_F(Pictures, PatternLinesAreMirroredWithTheHatch) {
  startHost();
  add(line(0, 0, 0, 90), 7);  // the extents that pixel() expects, clear of the hatch
  add(line(200, 0, 200, 90), 7);
  OdDbHatchPtr h = OdDbHatch::cast(hatch(u"ANSI31", 20, 10, 60, 40));
  h->setPatternAngle(30 * M_PI / 180);
  const std::u16string pick = u"#" + std::u16string(add(h.detach(), 1).getHandle().ascii().c_str());
  const struct {
    const char16_t* script;
    double degrees;
    OdGePoint2d through;  // a point one line passes through
    double x0, x1;        // the loop
  } cases[] = {
      {u"", 75, OdGePoint2d(0, 0), 20, 60},
      {u"MIRROR\n%\n\n100,0\n100,1\nYes\n", 105, OdGePoint2d(0, 0), 140, 180},
  };
  for (const auto& c : cases) {
    std::u16string script = c.script;
    if (const size_t at = script.find(u'%'); at != std::u16string::npos) script.replace(at, 1, pick);
    if (!script.empty()) ASSERT_EQ(run(script), 0) << out();
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    const ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
    const ovhost::PictureHatchLines* lines = nullptr;
    for (const auto& p : scene.primitives)
      if (p.kind == ovhost::PicturePrimitive::kHatch && p.hatchLines.size() == 1) lines = &p.hatchLines[0];
    ASSERT_NE(lines, nullptr);
    const double w = c.degrees * M_PI / 180;
    EXPECT_NEAR(std::sin(lines->angle - w), 0.0, 1e-9) << lines->angle * 180 / M_PI;
    EXPECT_NEAR(lines->spacing, 3.175, 1e-9);
    const OdGeVector2d across(-std::sin(w), std::cos(w));
    const double k = (c.through - lines->through).dotProduct(across) / lines->spacing;
    EXPECT_NEAR(k, std::round(k), 1e-6);

    // Painted: red along a line through that point, none halfway between two lines.
    const std::string png = (dir / "mirrored.png").string();
    ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n840\n400\n"), 0) << out();
    Picture pic = readPng(png);
    ASSERT_EQ(pic.width, 840);
    const OdGeVector2d along(std::cos(w), std::sin(w));
    const auto redAt = [&](const OdGePoint2d& q) { return redAround(pic, q.x, q.y); };
    // The line of the family nearest the loop's middle (x0 + 20, 25), then points along it inside.
    const OdGePoint2d middle(c.x0 + 20, 25);
    const double n = std::round((middle - c.through).dotProduct(across) / 3.175);
    const OdGePoint2d on = c.through + across * (n * 3.175) + along * (middle - c.through).dotProduct(along);
    int red = 0, between = 0;
    for (double t = -8; t <= 8; t += 2) {
      red += redAt(on + along * t);
      between += redAt(on + along * t + across * (3.175 / 2));
    }
    EXPECT_EQ(red, 9);
    EXPECT_EQ(between, 0);
  }
}

// A user-defined pattern is painted with its own lines: level ones 6 apart (its space, whatever its scale),
// and upright ones as well when it is doubled; none between them.
TEST_F(Pictures, AUserDefinedPatternIsPaintedWithItsOwnLines) {
  startHost();
  add(line(0, 0, 0, 90), 7);  // the extents that pixel() expects, clear of the hatch
  add(line(200, 0, 200, 90), 7);
  OdDbHatchPtr h = OdDbHatch::cast(hatch(u"_USER", 20, 10, 60, 40));
  h->setPattern(OdDbHatch::kUserDefined, u"_USER");
  h->setPatternSpace(6);
  h->setPatternScale(2);
  const OdDbObjectId id = add(h.detach(), 1);
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "doubled" : "single");
    OdDbHatch::cast(id.openObject(OdDb::kForWrite))->setPatternDouble(doubled);
    const std::string png = (dir / "user.png").string();
    ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n840\n400\n"), 0) << out();
    Picture pic = readPng(png);
    ASSERT_EQ(pic.width, 840);
    const auto redAt = [&](double x, double y) { return redAround(pic, x, y); };
    int level = 0, upright = 0, between = 0;
    for (double t : {27.0, 33.0, 39.0, 45.0, 51.0}) level += redAt(t, 18);
    for (double t : {15.0, 21.0, 27.0, 33.0}) upright += redAt(36, t), between += redAt(39, t);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(upright, doubled ? 4 : 0);
    EXPECT_EQ(between, 0);
  }
}

// Proxy graphics as a file holds them: little-endian words and doubles.
void putU32(std::vector<OdUInt8>& g, OdUInt32 v) {
  for (int i = 0; i < 4; ++i) g.push_back(OdUInt8(v >> (8 * i)));
}
void putF64(std::vector<OdUInt8>& g, double v) {
  OdUInt64 u;
  std::memcpy(&u, &v, 8);
  putU32(g, OdUInt32(u));
  putU32(g, OdUInt32(u >> 32));
}

// A proxy entity (its class not loaded) draws the graphics its drawing left for it, and PROXYGRAPHICS is
// the current drawing's setting.
TEST_F(Pictures, AProxyDrawsItsGraphics) {
  startHost();
  // Proxy graphics of a red diagonal: colour 1, then a polyline of two vertices.
  std::vector<OdUInt8> g;
  auto u32 = [&](OdUInt32 v) { putU32(g, v); };
  auto f64 = [&](double v) { putF64(g, v); };
  u32(8 + 12 + 60), u32(2);
  u32(12), u32(14), u32(1);
  u32(60), u32(6), u32(2);
  for (double c : {0.0, 0.0, 0.0, 200.0, 90.0, 0.0}) f64(c);
  OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
  proxy->setProxyGraphics(g);
  add(proxy.detach(), 7);
  const std::string png = (dir / "proxy.png").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
  EXPECT_NE(out().find("1 entities drawn, 0 skipped"), std::string::npos) << out();
  Picture p = readPng(png);
  ASSERT_EQ(p.width, 420);
  // The diagonal crosses the middle in red (a thin line: the reddest pixel nearby).
  auto [cx, cy] = pixel(100, 45, 420, 200);
  uint32_t reddest = 0;
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x) reddest = std::max(reddest, p.at(x, y) & 0xFF0000);
  EXPECT_GE(reddest, 0xC00000u) << std::hex << reddest;
  EXPECT_EQ(p.at(cx, cy) & 0x00FFFF, 0u) << std::hex << p.at(cx, cy);

  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"PROXYGRAPHICS", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 1);
  rb.resval.rint = 0;
  ASSERT_EQ(sds_setvar(u"PROXYGRAPHICS", &rb), RTNORM);
  EXPECT_EQ(odDbProxyGraphics(oddbHostAppServices()->workingDatabase()), 0);
  rb.resval.rint = 2;
  EXPECT_NE(sds_setvar(u"PROXYGRAPHICS", &rb), RTNORM);
}

TEST_F(Pictures, AProxyArcOfManyTurnsIsPaintedAsOneCircle) {
  startHost();
  // Proxy graphics of arcs whose sweeps a hostile file set: ten million radians flat and tilted, and no
  // number at all. Each full circle is drawn once; the one without a sweep draws nothing.
  std::vector<OdUInt8> g;
  auto u32 = [&](OdUInt32 v) { putU32(g, v); };
  auto f64 = [&](double v) { putF64(g, v); };
  const double sweeps[] = {1e7, 1e7, std::nan("")};
  const double normals[][3] = {{0, 0, 1}, {0.6, 0, 0.8}, {0, 0, 1}};
  u32(8 + 3 * 100), u32(3);
  for (int i = 0; i < 3; ++i) {
    u32(100), u32(4);
    for (double c : {100.0 + 100 * i, 45.0, 0.0, 40.0}) f64(c);
    for (double c : normals[i]) f64(c);
    for (double c : {1.0, 0.0, 0.0}) f64(c);
    f64(sweeps[i]), u32(0);
  }
  OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
  proxy->setProxyGraphics(g);
  add(proxy.detach(), 1);
  const std::string png = (dir / "turns.png").string();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_NE(out().find("1 entities drawn, 0 skipped"), std::string::npos) << out();
  Picture p = readPng(png);
  ASSERT_EQ(p.width, 420);
}

// An entity that draws a sound circle about 100,45 of radius 40, then circles and arcs whose size, place
// or start is no finite number, as a description's bubble does after its grip was dragged off to 1e300.
class NoNumberArcs : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(NoNumberArcs);

public:
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    wd->geometry().circle(OdGePoint3d(100, 45, 0), 40, OdGeVector3d::kZAxis);
    wd->geometry().circle(OdGePoint3d(100, 45, 0), nan, OdGeVector3d::kZAxis);
    wd->geometry().circle(OdGePoint3d(100, 45, 0), inf, OdGeVector3d::kZAxis);
    wd->geometry().circle(OdGePoint3d(nan, 45, 0), 40, OdGeVector3d::kZAxis);
    wd->geometry().circularArc(OdGePoint3d(100, 45, 0), 40, OdGeVector3d::kZAxis, OdGeVector3d(nan, 0, 0), 1.0);
    return true;
  }
};
ODRX_DXF_DEFINE_MEMBERS(NoNumberArcs, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_TEST_NO_NUMBER_ARCS", u"OrvaHostTests")

// cairo aborts on an arc of no number: the picture leaves such arcs out, names the entity and paints the rest.
TEST_F(Pictures, ArcsOfNoFiniteSizeOrPlaceAreLeftOutAndNamed) {
  startHost();
  NoNumberArcs::rxInit();
  const OdDbObjectId id = add(NoNumberArcs::createObject().detach(), 1);
  const std::string png = (dir / "no-number.png").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n420\n200\n"), 0) << out();
  EXPECT_NE(out().find("PNGOUT skipped NoNumberArcs " + win::utf16ToUtf8(id.getHandle().ascii().c_str()) +
                       ": partly drawn, without circles or arcs of no finite size"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("1 entities drawn, 1 skipped"), std::string::npos) << out();
  Picture p = readPng(png);
  ASSERT_EQ(p.width, 420);
  // The sound circle fills the picture's height: its top is red.
  bool red = false;
  for (int x = 0; x < p.width && !red; ++x)
    for (int y = 0; y < p.height / 4 && !red; ++y) red = near(p.at(x, y), 0xFF0000);
  EXPECT_TRUE(red);
  NoNumberArcs::rxUninit();
}

// A text is painted as long as the kit measures it, whatever the picture font's own advance: plug-ins
// fit texts into cells and frames by that length, so the ink ends within it and reaches close to it.
TEST_F(Pictures, TextsArePaintedToTheLengthTheKitMeasures) {
  startHost();
  add(line(0, 0, 200, 0), 1);
  add(line(200, 0, 200, 90), 1);
  struct Case {
    const char16_t* text;
    double y, widthFactor;
  } cases[] = {{u"30.720", 70, 1.0}, {u"Unit mass", 45, 1.0}, {u"Total length", 20, 0.7}};
  const double height = 12;
  for (const Case& c : cases) {
    OdDbTextPtr t = OdDbText::cast(add(OdDbText::createObject().detach(), 2).openObject(OdDb::kForWrite));
    t->setTextString(OdString(c.text));
    t->setHeight(height);  // after the drawing's defaults
    t->setWidthFactor(c.widthFactor);
    t->setPosition(OdGePoint3d(10, c.y, 0));
  }
  const std::string png = (dir / "lengths.png").string();
  ASSERT_EQ(run(u"PNGOUT\n" + win::utf8ToUtf16(png) + u"\n840\n400\n"), 0) << out();
  Picture p = readPng(png);
  ASSERT_EQ(p.width, 840);
  for (const Case& c : cases) {
    OdGiTextStyle style;
    style.setTextSize(height);
    style.setXScale(c.widthFactor);
    OdGePoint3d low, high, next;
    odgiTextExtents(style, c.text, -1, kOdGiIncludePenups, low, high, &next);
    auto [x0, y0] = pixel(10, c.y + height, 840, 400);
    auto [x1, y1] = pixel(10 + next.x, c.y, 840, 400);
    int rightmost = -1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x < 840; ++x)
        if (near(p.at(x, y), 0xFFFF00)) rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, x1 + 1) << win::utf16ToUtf8(c.text);
    EXPECT_GE(rightmost, x0 + (x1 - x0) * 8 / 10) << win::utf16ToUtf8(c.text);
  }
}

}  // namespace

// A text shows its "%%" sequences as the signs they stand for, as other programs draw them.
TEST_F(Pictures, TextsShowTheSignsTheirControlSequencesStandFor) {
  startHost();
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  struct Case {
    const char16_t* typed;
    const char16_t* shown;
  } cases[] = {{u"%%c12 a 150", u"\u230012 a 150"}, {u"90%%d", u"90\u00B0"}, {u"%%p5", u"\u00B15"},
               {u"50%%%", u"50%"},                  {u"%%uB%%u", u"B"},       {u"%%216", u"\u00D8"},
               {u"100%", u"100%"}};
  for (const Case& c : cases) {
    OdDbTextPtr t = OdDbText::createObject();
    t->setTextString(OdString(c.typed));
    t->setHeight(2);
    add(t.detach(), 7);
  }
  const ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
  std::vector<std::u16string> texts;
  for (const auto& p : scene.primitives)
    if (p.kind == ovhost::PicturePrimitive::kText) texts.push_back(p.text);
  ASSERT_EQ(texts.size(), std::size(cases));
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], cases[i].shown) << i;
}

// A polyface mesh is painted by its shown edges, none filled: a square of two triangles whose second hides
// the edge from its third corner gives five lines.
TEST_F(Pictures, APolyfaceMeshPaintsItsShownEdges) {
  startHost();
  OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
  for (int i = 0; i < 4; ++i) {
    OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
    v->setPosition(OdGePoint3d(10 * (i % 2), 10 * (i / 2), 0));
    mesh->appendVertex(v.get());
  }
  const OdInt16 faces[2][3] = {{1, 2, 4}, {1, 4, 3}};
  for (int f = 0; f < 2; ++f) {
    OdDbFaceRecordPtr r = OdDbFaceRecord::createObject();
    for (OdUInt16 c = 0; c < 3; ++c) r->setVertexAt(c, faces[f][c]);
    if (f == 1) r->makeEdgeInvisibleAt(2);
    mesh->appendFaceRecord(r.get());
  }
  add(mesh.detach(), 1);
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  const ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
  EXPECT_TRUE(scene.skipped.empty());
  size_t paths = 0;
  for (const ovhost::PicturePrimitive& p : scene.primitives) {
    EXPECT_EQ(p.kind, ovhost::PicturePrimitive::kPath);
    if (p.kind != ovhost::PicturePrimitive::kPath) continue;
    ++paths;
    ASSERT_EQ(p.points.size(), 2u);
    // The hidden edge runs from (0, 10) to (0, 0).
    EXPECT_FALSE(p.points[0].x == 0 && p.points[1].x == 0) << p.points[0].y << " " << p.points[1].y;
  }
  EXPECT_EQ(paths, 5u);
}

// Paints an IMAGE's rectangle blue into the picture's pixels where the mapping puts it.
struct BluePainter : ovhost::PictureImagePainter {
  bool give = true;
  int width = 0, height = 0;
  std::vector<uint32_t> pixelsHeld;
  std::vector<OdDbObjectId> painted;
  uint32_t* pixels(int w, int h) override {
    if (!give) return nullptr;
    width = w, height = h;
    pixelsHeld.assign(size_t(w) * size_t(h), 0);
    return pixelsHeld.data();
  }
  void paint(const OdDbObjectId& image, const ovhost::PictureMapping& m) override {
    painted.push_back(image);
    const int x0 = int((40 - m.offsetX) * m.scale), x1 = int((160 - m.offsetX) * m.scale);
    const int y0 = int(m.height - (70 - m.offsetY) * m.scale), y1 = int(m.height - (20 - m.offsetY) * m.scale);
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) pixelsHeld[size_t(y) * size_t(width) + size_t(x)] = 0xFF0000FF;
  }
};

// An IMAGE goes to the picture's image painter in its place among the entities: over what was painted
// before it, under its frame and what follows. A painter without pixels, or a PDF, leaves it to its frame.
TEST_F(Pictures, ImagesAreDrawnByTheImagePainterInTheirPlace) {
  startHost();
  add(line(0, 0, 200, 90), 1, OdDb::kLnWt211);
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  ASSERT_TRUE(image->setOrientation(OdGePoint3d(40, 20, 0), OdGeVector3d(120, 0, 0), OdGeVector3d(0, 50, 0)));
  const OdDbObjectId id = add(image.detach(), 7);
  add(line(0, 90, 200, 0), 3, OdDb::kLnWt211);
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  const ovhost::PictureScene scene = ovhost::collectPicture(db, db->getModelSpaceId(), 0);
  std::vector<ovhost::PicturePrimitive::Kind> kinds;
  for (const ovhost::PicturePrimitive& p : scene.primitives) kinds.push_back(p.kind);
  using K = ovhost::PicturePrimitive;
  EXPECT_EQ(kinds, (std::vector<K::Kind>{K::kPath, K::kImage, K::kPath, K::kPath}));
  EXPECT_EQ(scene.drawn, 3u);

  struct Case {
    const char* what;
    const char* file;
    bool give;
    size_t painted;
    uint32_t inside, underFirstLine;  // at (100, 30) and (60, 27), inside the image
  } cases[] = {
      {"painted", "painted.png", true, 1, 0x0000FF, 0x0000FF},
      {"no pixels: the frame only", "frame.png", false, 0, 0x000000, 0xFF0000},
      {"a PDF: the frame only", "frame.pdf", true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BluePainter painter;
    painter.give = c.give;
    const std::string file = (dir / c.file).string();
    std::string error;
    ASSERT_TRUE(ovhost::paintPicture(scene, file, 420, 200, error, &painter)) << error;
    ASSERT_EQ(painter.painted.size(), c.painted) << c.what;
    if (c.painted) {
      EXPECT_EQ(painter.painted[0], id);
    }
    if (std::string(c.file).find(".pdf") != std::string::npos) continue;
    Picture p = readPng(file);
    ASSERT_EQ(p.width, 420) << c.what;
    auto sample = [&](double x, double y) {
      auto [px, py] = pixel(x, y, 420, 200);
      return p.at(px, py);
    };
    EXPECT_TRUE(near(sample(100, 30), c.inside)) << c.what << std::hex << " " << sample(100, 30);
    EXPECT_TRUE(near(sample(60, 27), c.underFirstLine)) << c.what << std::hex << " " << sample(60, 27);
    EXPECT_TRUE(near(sample(60, 63), 0x00FF00)) << c.what << std::hex << " " << sample(60, 63);  // the later line
    EXPECT_TRUE(near(sample(20, 9), 0xFF0000)) << c.what << std::hex << " " << sample(20, 9);    // outside the image
  }
}

// A layout's picture through its floating viewport (x 10..90, y 15..75 of a sheet whose own viewport spans
// 0..200 by 0..90, model seen at scale 1): model space cut to the viewport, the layers as the viewport sees
// them (Walls overridden to blue, Doors frozen), the paper's entities as the layout's own viewport sees them.
TEST_F(Pictures, ALayoutShowsModelSpaceThroughItsViewportsWithTheirLayers) {
  startHost();
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  db->appServices()->layoutManager()->ensureLayouts(db);
  OdDbObjectId walls, doors;
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (auto [name, id, colour] : {std::tuple{u"Walls", &walls, 1}, {u"Doors", &doors, 3}}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      layer->setColorIndex(OdInt16(colour));
      *id = layers->add(layer);
    }
  }
  auto onLayer = [&](OdDbEntity* e, const OdDbObjectId& layer, const OdDbObjectId& space) {
    OdDbEntityPtr hold(e);
    e->setDatabaseDefaults(db);
    e->setLayer(layer);
    e->setLineWeight(OdDb::kLnWt211);  // 8 pixels: the samples meet it
    OdDbBlockTableRecordPtr(space.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(e);
  };
  onLayer(line(20, 40, 80, 40), walls, db->getModelSpaceId());
  onLayer(line(50, 60, 180, 60), walls, db->getModelSpaceId());  // leaves the viewport at x 90
  onLayer(line(20, 30, 80, 30), doors, db->getModelSpaceId());
  onLayer(line(20, 5, 180, 5), walls, db->getPaperSpaceId());
  OdDbObjectId floating;
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    for (auto [centre, width, height, number] : {std::tuple{OdGePoint3d(100, 45, 0), 200.0, 90.0, 1}, {OdGePoint3d(50, 45, 0), 80.0, 60.0, 2}}) {
      OdDbViewportPtr viewport = OdDbViewport::createObject();
      viewport->setDatabaseDefaults(db);
      viewport->setCenterPoint(centre);
      viewport->setWidth(width);
      viewport->setHeight(height);
      viewport->setViewCenter(OdGePoint2d(50, 45));
      viewport->setViewHeight(height);
      const OdDbObjectId id = paper->appendOdDbEntity(viewport);
      viewport->setNumber(OdInt16(number));
      if (number == 2) floating = id;
    }
  }
  {
    OdCmColor blue;
    blue.setColorIndex(5);
    OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setColor(blue, floating);
    OdDbViewportPtr(floating.safeOpenObject(OdDb::kForWrite))->freezeLayersInViewport({doors});
  }
  const ovhost::PictureScene sheet = ovhost::collectPicture(db, db->getPaperSpaceId(), 0x000000, true);
  EXPECT_DOUBLE_EQ(sheet.maxX, 200.0) << "what the viewport cuts away does not count";
  EXPECT_DOUBLE_EQ(sheet.maxY, 90.0);
  std::vector<uint32_t> pixels;
  std::string error;
  ASSERT_TRUE(ovhost::paintPicturePixels(sheet, 420, 200, pixels, error)) << error;
  auto sample = [&](double x, double y) {
    auto [px, py] = pixel(x, y, 420, 200);
    return pixels[size_t(py) * 420 + size_t(px)];
  };
  EXPECT_TRUE(near(sample(50, 40), 0x0000FF)) << std::hex << sample(50, 40);    // the viewport's colour
  EXPECT_TRUE(near(sample(70, 60), 0x0000FF)) << std::hex << sample(70, 60);
  EXPECT_TRUE(near(sample(150, 60), 0x000000)) << std::hex << sample(150, 60);  // cut off
  EXPECT_TRUE(near(sample(50, 30), 0x000000)) << std::hex << sample(50, 30);    // frozen in the viewport
  EXPECT_TRUE(near(sample(150, 5), 0xFF0000)) << std::hex << sample(150, 5);    // paper: the layer's own
  // Without viewports the sheet shows its own entities only, as before.
  const ovhost::PictureScene plain = ovhost::collectPicture(db, db->getPaperSpaceId(), 0x000000);
  EXPECT_EQ(std::count_if(plain.primitives.begin(), plain.primitives.end(),
                          [](const ovhost::PicturePrimitive& p) { return p.kind == ovhost::PicturePrimitive::kClip; }),
            0);
  EXPECT_EQ(plain.drawn, 3u);
}
