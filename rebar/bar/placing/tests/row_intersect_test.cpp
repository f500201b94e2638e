// Where a line meets a row path of lines and arcs: the first segment met in vertex order decides.
#include "DbLine.h"
#include "DbPolyline.h"
#include "FieldGeometry.h"
#include "RowLaying.h"
#include "input_env.h"

namespace {

// Bulges pair with vertices in order, and each shapes the segment that leaves its vertex. When the
// list runs out, the remaining vertices get 0.0, a straight segment.
OdDbPolylinePtr Path(std::initializer_list<OdGePoint2d> points, std::initializer_list<double> bulges = {},
                     bool closed = false) {
  OdDbPolylinePtr path = OdDbPolyline::createObject();
  unsigned int i = 0;
  auto bulge = bulges.begin();
  for (const OdGePoint2d& p : points) path->addVertexAt(i++, p, bulge != bulges.end() ? *bulge++ : 0.0);
  path->setClosed(closed);
  return path;
}

OdDbLinePtr Line(double x1, double y1, double x2, double y2) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(x1, y1, 0));
  line->setEndPoint(OdGePoint3d(x2, y2, 0));
  return line;
}

TEST(RowIntersect, FirstSegmentMetDecides) {
  const OdDbPolylinePtr square = Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
  const OdDbPolylinePtr halfCircle = Path({{0, 0}, {10, 0}}, {1.0});  // below the chord, through (5, -5)
  const OdDbPolylinePtr corner = Path({{0, 0}, {10, 0}, {10, 10}});
  struct Case {
    const char* name;
    // Borrowed from the smart pointers above, which must outlive the table; the line beside it is
    // owned by the case itself.
    const OdDbPolyline* path;
    OdDbLinePtr line;
    int result;
    OdGePoint3dArray points;
  };
  // In the first case the line comes down from y = 15 and reaches the top edge first, yet (5, 0)
  // is expected because the bottom edge is segment 0. The arc has centre (5, 0) and radius 5, so y
  // = -3 gives x = 5 ± 4, and both points count since they lie on one segment. At y = 3 only the
  // undrawn half of that circle would be met. The line ending at y = 2 shows that it is not
  // extended to the path.
  const Case cases[] = {
      {"closed path crossed twice", square.get(), Line(5, 15, 5, -5), 0, {OdGePoint3d(5, 0, 0)}},
      {"closing segment", square.get(), Line(-5, 5, 2, 5), 0, {OdGePoint3d(0, 5, 0)}},
      {"arc crossed twice", halfCircle.get(), Line(-20, -3, 20, -3), 0, {OdGePoint3d(1, -3, 0), OdGePoint3d(9, -3, 0)}},
      {"shared vertex", corner.get(), Line(5, -5, 15, 5), 0, {OdGePoint3d(10, 0, 0)}},
      {"short of the path", corner.get(), Line(5, 5, 5, 2), 5, {}},
      {"miss", halfCircle.get(), Line(-20, 3, 20, 3), 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdGePoint3dArray points;
    points.append(OdGePoint3d(-1, -1, -1));  // appended to, never cleared
    EXPECT_EQ(IntersectPolylineWithLineEntity(c.path, c.line.get(), 0, nullptr, points), c.result);
    // Stops the test before the indexing below can run past the end.
    ASSERT_EQ(points.size(), c.points.size() + 1);
    EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(-1, -1, -1)));
    for (unsigned int i = 0; i < c.points.size(); ++i)
      EXPECT_TRUE(points[i + 1].isEqualTo(c.points[i], OdGeTol(1e-9))) << points[i + 1].x << " " << points[i + 1].y;
  }
  OdGePoint3dArray none;
  // A single vertex forms no segment, so the result is 5 although the line passes through that
  // point.
  EXPECT_EQ(IntersectPolylineWithLineEntity(Path({{0, 0}}).get(), Line(0, -1, 0, 1).get(), 2, nullptr, none), 5);
  EXPECT_TRUE(none.isEmpty());
}

TEST(RowIntersect, CompositeOfThePath) {
  // A doubled vertex is skipped; the arc runs clockwise for a negative bulge; elevation lifts it all.
  OdDbPolylinePtr path = Path({{0, 0}, {10, 0}, {10, 0}, {20, 0}}, {0.0, -1.0, 0.0, 0.0});
  path->setElevation(2.0);
  // The caller owns the returned curve.
  std::unique_ptr<OdGeCompositeCurve3d> curve(PolylineToCompositeCurve(path.get()));
  ASSERT_TRUE(curve);
  // Four vertices give three segments, and the zero-length one between the doubled vertices drops
  // out.
  ASSERT_EQ(curve->numCurves(), 2);
  EXPECT_EQ(curve->curveAt(0).type(), OdGe::kLineSeg3d);
  EXPECT_EQ(curve->curveAt(1).type(), OdGe::kLineSeg3d);  // the bulge of the skipped vertex is not used
  EXPECT_TRUE(curve->evalPoint(0).isEqualTo(OdGePoint3d(0, 0, 2)));

  OdDbPolylinePtr arc = Path({{0, 0}, {10, 0}}, {-1.0});
  std::unique_ptr<OdGeCompositeCurve3d> arcCurve(PolylineToCompositeCurve(arc.get()));
  ASSERT_TRUE(arcCurve);
  ASSERT_EQ(arcCurve->numCurves(), 1);
  EXPECT_EQ(arcCurve->curveAt(0).type(), OdGe::kCircArc3d);
  OdGeInterval range;
  arcCurve->getInterval(range);
  // The middle is taken from the curve's own interval, so no parameter range is assumed. A
  // positive bulge would put this point at (5, -5).
  EXPECT_TRUE(arcCurve->evalPoint((range.lowerBound() + range.upperBound()) / 2).isEqualTo(OdGePoint3d(5, 5, 0),
                                                                                           OdGeTol(1e-9)));
  // With one vertex there is nothing to join, and the result is null, not an empty curve.
  EXPECT_EQ(PolylineToCompositeCurve(Path({{1, 1}}).get()), nullptr);
}

}  // namespace
