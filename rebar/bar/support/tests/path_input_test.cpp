// The temporary path polyline and the keyword options of the path input, answered by scripts.
#include <cmath>

#include "Db2dPolyline.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "jig_fixture.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Path {
  OdGePoint3dArray points;
  OdArray<double> bulges;
  OdArray<int> modes;
  int lines = 0, arcs = 0;
  double angle = -9;
  OdDbObjectId temp;
  OdGePoint3d buffer;

  Path(std::initializer_list<OdGePoint3d> pts, std::initializer_list<int> m) {
    for (const OdGePoint3d& p : pts) {
      points.append(p);
      bulges.append(0.0);
    }
    for (int v : m) modes.append(v);
    lines = int(points.size()) - 1;
  }
};

OdDbPolylinePtr polyline(OdDbObjectId id) { return OdDbPolyline::cast(id.safeOpenObject(OdDb::kForRead)); }

OdGePoint3d vertex(const OdDbPolyline* p, unsigned i) {
  OdGePoint3d v;
  p->getPointAt(i, v);
  return v;
}

TEST(PathInput, RedrawDropsNearDuplicatesWithTheirBulges) {
  JigDrawing drawing;
  const OdDbObjectId layer = addLayer(u"PathTemp", false);
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(0.0005, 0, 0), OdGePoint3d(10, 0, 0),
                               OdGePoint3d(10, 10, 0), OdGePoint3d(0, 0.0004, 0)})
    points.append(p);
  OdArray<double> bulges;
  for (double b : {0.0, 0.5, 0.3, 0.0, 0.0}) bulges.append(b);
  OdDbObjectId temp;
  ASSERT_EQ(RedrawInputPolyline(layer, points, bulges, temp, true, false), 0);
  OdDbPolylinePtr p = polyline(temp);
  // The duplicate of the first point and the last point on top of the first are gone; the segment that
  // started at the dropped point keeps its bulge, and the path stays open.
  ASSERT_EQ(p->numVerts(), 3u);
  EXPECT_TRUE(Near(vertex(p.get(), 1), OdGePoint3d(10, 0, 0)));
  EXPECT_DOUBLE_EQ(p->getBulgeAt(0), 0.5);
  EXPECT_DOUBLE_EQ(p->getBulgeAt(1), 0.3);
  EXPECT_FALSE(p->isClosed());
  EXPECT_EQ(p->layerId(), layer);
  p.release();

  // A path of one point erases the previous polyline and draws none.
  const OdDbObjectId previous = temp;
  points.setLogicalLength(1);
  EXPECT_EQ(RedrawInputPolyline(layer, points, bulges, temp, true, false), 0);
  EXPECT_TRUE(previous.isErased());
}

// The entity the path id names goes before the path is drawn anew when it is a polyline: the path drawn
// before or one taken over as the path, old-style 2D ones too; anything else stays.
TEST(PathInput, RedrawErasesThePolylineOfThePathIdOfEitherStyle) {
  JigDrawing drawing;
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  auto append = [&](OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  };
  OdDb2dPolylinePtr oldStyle = OdDb2dPolyline::createObject();
  const OdDbObjectId oldStyleId = append(oldStyle.get());
  oldStyle.release();
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = append(line.get());
  line.release();
  OdDbPolylinePtr light = OdDbPolyline::createObject();
  light->addVertexAt(0, OdGePoint2d(0, 0));
  light->addVertexAt(1, OdGePoint2d(5, 0));
  const OdDbObjectId lightId = append(light.get());
  light.release();
  struct Case {
    OdDbObjectId path;
    bool erased;
  } cases[] = {{oldStyleId, true}, {lightId, true}, {lineId, false}};
  OdGePoint3dArray points;
  points.append(OdGePoint3d(0, 0, 0));
  points.append(OdGePoint3d(10, 0, 0));
  OdArray<double> bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  for (const Case& c : cases) {
    OdDbObjectId temp = c.path;
    ASSERT_EQ(RedrawInputPolyline(OdDbObjectId(), points, bulges, temp, true, false), 0);
    EXPECT_EQ(c.path.isErased(), c.erased);
    EXPECT_NE(temp, c.path);
    ASSERT_FALSE(polyline(temp).isNull());
    OdDbEntityPtr(temp.safeOpenObject(OdDb::kForWrite))->erase();
  }
}

TEST(PathInput, LengthGoesOnInTheDirectionOfTheLastSegment) {
  JigDrawing drawing;
  struct Case {
    Path path;
    const char16_t* script;
    int result;
    unsigned points;
    OdGePoint3d last;
    unsigned modes;
  } cases[] = {
      // The first segment takes LASTANGLE (0 in a fresh host).
      {Path({{1, 1, 0}}, {1}), u"5\n", 5100, 2, {6, 1, 0}, 2},
      {Path({{0, 0, 0}, {3, 4, 0}}, {1, 1}), u"5\n", 5100, 3, {6, 8, 0}, 3},
      // Esc: the mode entry of the option goes, nothing else.
      {Path({{0, 0, 0}, {3, 4, 0}}, {1, 1}), u"^C\n", -5002, 2, {3, 4, 0}, 1},
  };
  for (Case& c : cases) {
    Script(c.script);
    EXPECT_EQ(PolylineInputLength(OdDbObjectId(), c.path.points, c.path.bulges, c.path.temp, c.path.lines,
                                  c.path.modes),
              c.result);
    ASSERT_EQ(c.path.points.size(), c.points);
    EXPECT_EQ(c.path.bulges.size(), c.points);
    EXPECT_TRUE(Near(c.path.points[c.points - 1], c.last, 1e-9));
    EXPECT_EQ(c.path.modes.size(), c.modes);
  }
}

TEST(PathInput, CloseInStraightAndArcMode) {
  JigDrawing drawing;
  // Too short: only the message.
  Path shortPath({{0, 0, 0}, {10, 0, 0}}, {1, 1});
  Script(u"");
  EXPECT_EQ(PolylineInputClose(OdDbObjectId(), 1, 0, shortPath.points, shortPath.bulges, shortPath.angle,
                               shortPath.temp, shortPath.modes),
            5100);
  EXPECT_EQ(shortPath.points.size(), 2u);
  EXPECT_NE(Output().find(u"too short"), std::u16string::npos);

  struct Case {
    Path path;
    double closingBulge;
  } cases[] = {
      {Path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {1, 1, 1}), 0.0},
      // Arc mode: tangent to the end (going up at (10,10)), about (0,10), three quarters round.
      {Path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {1, 1, 0}), std::tan(3 * kPi / 8)},
      // Arc mode where the tangent's normal runs along the chord's bisector: a straight closing.
      {Path({{0, 0, 0}, {10, 0, 0}}, {1, 0}), 0.0},
  };
  for (Case& c : cases) {
    Path& p = c.path;
    const unsigned n = p.points.size();
    EXPECT_EQ(PolylineInputClose(OdDbObjectId(), 2, 0, p.points, p.bulges, p.angle, p.temp, p.modes), -5005);
    ASSERT_EQ(p.points.size(), n + 1);
    EXPECT_TRUE(Near(p.points[n], OdGePoint3d()));
    EXPECT_NEAR(p.bulges[n - 1], c.closingBulge, 1e-9);
    EXPECT_EQ(p.bulges[n], 0.0);
    EXPECT_EQ(p.modes.size(), n);  // modes and counters untouched
    EXPECT_EQ(p.lines, int(n) - 1);
  }
}

TEST(PathInput, ArcOptionsAppendTheFarEndWithTheArcsBulge) {
  JigDrawing drawing;
  struct Case {
    const char16_t* name;
    const char16_t* script;
    int option;  // 0 second point, 1 radius, 2 centre
    OdGePoint3d start, end;
    double bulge, angle;
  } cases[] = {
      // Through (5,5) to (10,0): clockwise half circle.
      {u"second point", u"5,5\n10,0\n", 0, {0, 0, 0}, {10, 0, 0}, -1.0, kPi / 2},
      // Radius 5 from (0,0) to (10,0): counter-clockwise, leaving downwards.
      {u"radius", u"5\n10,0\n", 1, {0, 0, 0}, {10, 0, 0}, 1.0, -kPi / 2},
      // About (0,0) from (10,0) to 90 degrees: the far end (0,10) is appended.
      {u"centre", u"0,0\ndrag 45\n90\n", 2, {10, 0, 0}, {0, 10, 0}, std::tan(kPi / 8), kPi / 2},
  };
  for (const Case& c : cases) {
    Path p({c.start}, {1});
    p.lines = 0;
    Script(c.script);
    int result = 0;
    if (c.option == 0)
      result = PolylineInputArcSecondPoint(OdDbObjectId(), p.buffer, false, p.points, p.bulges, p.angle, p.temp,
                                           p.arcs, p.modes);
    else if (c.option == 1)
      result = PolylineInputArcRadius(OdDbObjectId(), false, p.points, p.bulges, p.angle, p.temp, p.arcs, p.modes);
    else
      result = PolylineInputArcCenter(OdDbObjectId(), p.buffer, 0, p.points, p.bulges, p.angle, p.temp, p.arcs,
                                      p.modes);
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    ASSERT_EQ(result, 5100);
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_TRUE(Near(p.points[1], c.end, 1e-6));
    EXPECT_NEAR(p.bulges[0], c.bulge, 1e-6);
    EXPECT_EQ(p.bulges[1], 0.0);
    EXPECT_NEAR(std::remainder(p.angle - c.angle, 2 * kPi), 0.0, 1e-6);
    EXPECT_EQ(p.arcs, 1);
    EXPECT_EQ(p.modes.size(), 2u);
    EXPECT_EQ(p.modes[1], 0);
    EXPECT_FALSE(p.temp.isNull());
  }
  // Esc in the jig leaves the path as it was.
  Path p({{0, 0, 0}}, {1});
  Script(u"5,5\n^C\n");
  EXPECT_NE(PolylineInputArcSecondPoint(OdDbObjectId(), p.buffer, false, p.points, p.bulges, p.angle, p.temp, p.arcs,
                                        p.modes),
            5100);
  EXPECT_EQ(p.points.size(), 1u);
  EXPECT_EQ(p.arcs, 0);
}

TEST(PathInput, EndAngleAndSweepBulges) {
  OdGePoint3dArray points;
  OdArray<double> bulges;
  points.append(OdGePoint3d(0, 0, 0));
  points.append(OdGePoint3d(10, 0, 0));
  bulges.append(1.0);  // counter-clockwise half circle: it ends going up
  bulges.append(0.0);
  OdGePoint3d centre;
  double angle = 0;
  PolylineInputEndAngle(points, bulges, centre, angle, false);
  EXPECT_NEAR(std::remainder(angle - kPi / 2, 2 * kPi), 0.0, 1e-9);
  EXPECT_TRUE(Near(centre, OdGePoint3d(5, 0, 0)));

  struct {
    double from, to, bulge;
  } sweeps[] = {{3 * kPi / 2, kPi / 2, 1.0}, {0, kPi / 2, std::tan(kPi / 8)}, {kPi / 2, 0, std::tan(3 * kPi / 8)}};
  for (const auto& s : sweeps) {
    double b = 0;
    BulgeFromSweepAngles(s.from, s.to, b);
    EXPECT_NEAR(b, s.bulge, 1e-12) << s.from << " -> " << s.to;
  }
}

}  // namespace
