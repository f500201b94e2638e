// Curve queries of the standard entities: polylines with bulges first (parameters, distances, split,
// offset, extend, intersections in order), then lines, arcs, circles and ellipses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbXline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "ge_test_util.h"

namespace {
const double kPi = 3.14159265358979323846;

// An open U: (0,0) -> (10,0), a half circle bulging to x = 15 up to (10,10), then back to (0,10).
OdDbPolylinePtr makeU(bool closed = false) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  // A bulge belongs to the segment that leaves its vertex and is the tangent of a quarter of the
  // arc's angle: tan(pi/4) = 1 for a half circle. Positive turns counterclockwise, which gives
  // centre (10,5) and radius 5.
  p->addVertexAt(1, OdGePoint2d(10, 0), 1.0);
  p->addVertexAt(2, OdGePoint2d(10, 10));
  p->addVertexAt(3, OdGePoint2d(0, 10));
  // Open, four vertices make three segments. Closing adds a fourth from (0,10) back to (0,0).
  p->setClosed(closed);
  return p;
}

// The corners run counterclockwise from the origin. The signs in the offset test depend on this
// direction.
OdDbPolylinePtr makeSquare(double size) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(size, 0));
  p->addVertexAt(2, OdGePoint2d(size, size));
  p->addVertexAt(3, OdGePoint2d(0, size));
  p->setClosed(true);
  return p;
}

OdDbLinePtr makeLine(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  return l;
}

std::vector<OdGePoint3d> pointsOf(const OdGePoint3dArray& a) { return std::vector<OdGePoint3d>(a.begin(), a.end()); }
}  // namespace

// A polyline parameter is the index of the segment's first vertex plus the fraction along that
// segment. Parameter 1.5 is halfway round the arc, at (15,5), after 10 units of line and a quarter
// circle of 2.5 * pi. Every row is read from parameter to point and distance, and back again.
TEST(EntPolyline, ParametersPointsAndDistances) {
  OdDbPolylinePtr p = makeU();
  struct Case {
    double param;
    OdGePoint3d point;
    double dist;
  } cases[] = {
      {0.0, {0, 0, 0}, 0.0},
      {0.5, {5, 0, 0}, 5.0},
      {1.0, {10, 0, 0}, 10.0},
      {1.5, {15, 5, 0}, 10 + 2.5 * kPi},
      {2.0, {10, 10, 0}, 10 + 5 * kPi},
      {2.5, {5, 10, 0}, 15 + 5 * kPi},
      {3.0, {0, 10, 0}, 20 + 5 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    OdGePoint3d pt;
    ASSERT_EQ(eOk, p->getPointAtParam(c.param, pt));
    EXPECT_TRUE(near3(pt, c.point));
    // Both start at -1, which no row expects, so a call that returns eOk without writing its
    // result fails the check.
    double t = -1, d = -1;
    ASSERT_EQ(eOk, p->getParamAtPoint(c.point, t));
    EXPECT_NEAR(c.param, t, 1e-9);
    ASSERT_EQ(eOk, p->getDistAtParam(c.param, d));
    EXPECT_NEAR(c.dist, d, 1e-9);
    ASSERT_EQ(eOk, p->getParamAtDist(c.dist, t));
    EXPECT_NEAR(c.param, t, 1e-9);
  }
  double s, e;
  ASSERT_EQ(eOk, p->getStartParam(s));
  ASSERT_EQ(eOk, p->getEndParam(e));
  EXPECT_EQ(0.0, s);
  EXPECT_EQ(3.0, e);
  OdGePoint3d pt;
  double t;
  EXPECT_EQ(eInvalidInput, p->getPointAtParam(3.5, pt));
  // NaN compares false with any bound, so a plain range check on both sides would let it through.
  // It needs refusing in its own right.
  EXPECT_EQ(eInvalidInput, p->getPointAtParam(std::nan(""), pt));
  // The first point lies in the plane but off the curve, the second directly above a point of the
  // curve. Neither is quietly moved onto it.
  EXPECT_EQ(eInvalidInput, p->getParamAtPoint(OdGePoint3d(5, 5, 0), t));
  EXPECT_EQ(eInvalidInput, p->getParamAtPoint(OdGePoint3d(5, 0, 1), t));
  // The whole length is 20 + 5 * pi, about 35.7, so there is no point at distance 100.
  EXPECT_EQ(eInvalidInput, p->getParamAtDist(100.0, t));
  EXPECT_NEAR(20 + 5 * kPi, p->length(), 1e-9);
}

TEST(EntPolyline, SegmentsDerivativesAndClosestPoints) {
  OdDbPolylinePtr p = makeU();
  EXPECT_EQ(OdDbPolyline::kLine, p->segType(0));
  EXPECT_EQ(OdDbPolyline::kArc, p->segType(1));
  // The last vertex of an open polyline starts no segment, so its type is kEmpty.
  EXPECT_EQ(OdDbPolyline::kEmpty, p->segType(3));
  OdGeCircArc3d arc;
  p->getArcSegAt(1, arc);
  EXPECT_TRUE(near3(arc.center(), OdGePoint3d(10, 5, 0)));
  EXPECT_NEAR(5.0, arc.radius(), 1e-12);
  EXPECT_TRUE(near3(arc.startPoint(), OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(near3(arc.endPoint(), OdGePoint3d(10, 10, 0)));
  OdGeLineSeg3d seg;
  // These getters throw instead of returning a code, and odErrorCode turns the throw into the
  // code. Segment 1 is an arc, so it is refused as a line. Index 4 is one past the last vertex.
  EXPECT_EQ(eInvalidInput, odErrorCode([&] { p->getLineSegAt(1, seg); }));
  EXPECT_EQ(eInvalidIndex, odErrorCode([&] { p->getBulgeAt(4); }));

  OdGeVector3d d1;
  // The derivative is taken by parameter, and one unit of parameter spans a whole segment. Its
  // length is therefore the length of the segment: 10 on the line and 5 * pi on the half circle,
  // where the tangent at the middle points along +Y.
  ASSERT_EQ(eOk, p->getFirstDeriv(0.5, d1));
  EXPECT_TRUE(near3(d1, OdGeVector3d(10, 0, 0)));
  ASSERT_EQ(eOk, p->getFirstDeriv(1.5, d1));
  EXPECT_TRUE(near3(d1, OdGeVector3d(0, 5 * kPi, 0)));

  OdGePoint3d c;
  // The point lies 3 above the plane, and the answer is still on the curve, at z 0.
  ASSERT_EQ(eOk, p->getClosestPointTo(OdGePoint3d(20, 5, 3), c));
  EXPECT_TRUE(near3(c, OdGePoint3d(15, 5, 0)));
  ASSERT_EQ(eOk, p->getClosestPointTo(OdGePoint3d(-4, -1, 0), c));
  EXPECT_TRUE(near3(c, OdGePoint3d(0, 0, 0)));
  // Extended, the first segment runs on past its start, so the foot moves from the corner (0,0,0)
  // to (-4,0,0).
  ASSERT_EQ(eOk, p->getClosestPointTo(OdGePoint3d(-4, -1, 0), c, true));
  EXPECT_TRUE(near3(c, OdGePoint3d(-4, 0, 0)));

  double area;
  // Closed, the outline is a 10 by 10 square plus a half disc of radius 5: 100 + 12.5 * pi.
  ASSERT_EQ(eOk, makeU(true)->getArea(area));
  EXPECT_NEAR(100 + 12.5 * kPi, area, 1e-9);
}

// Cutting an arc shares its angle out. The half circle cut at 1.5 becomes two quarter circles,
// each with bulge tan(pi/8), about 0.414, in place of 1. The last vertex of a piece starts no
// segment, so its expected bulge is 0.
TEST(EntPolyline, SplitCurvesTable) {
  struct Case {
    std::vector<double> params;
    std::vector<std::vector<OdGePoint2d>> pieces;
    std::vector<std::vector<double>> bulges;
  } cases[] = {
      {{0.5, 2.5},
       {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}, {10, 10}, {5, 10}}, {{5, 10}, {0, 10}}},
       {{0, 0}, {0, 1, 0, 0}, {0, 0}}},
      {{1.5},
       {{{0, 0}, {10, 0}, {15, 5}}, {{15, 5}, {10, 10}, {0, 10}}},
       {{0, std::tan(kPi / 8), 0}, {std::tan(kPi / 8), 0, 0}}},
      // Ends and repeats are dropped.
      {{0.0, 2.0, 2.0, 3.0}, {{{0, 0}, {10, 0}, {10, 10}}, {{10, 10}, {0, 10}}}, {{0, 1, 0}, {0, 0}}},
  };
  // The one U serves all rows, so splitting must leave the source curve unchanged.
  OdDbPolylinePtr p = makeU();
  for (const Case& c : cases) {
    OdGeDoubleArray params;
    for (double t : c.params) params.append(t);
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(eOk, p->getSplitCurves(params, pieces));
    ASSERT_EQ(c.pieces.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      OdDbPolylinePtr q = OdDbPolyline::cast(pieces[i]);
      ASSERT_FALSE(q.isNull());
      // A wrong number of vertices has to stop the test here, because the loop uses the same index
      // in the expected lists.
      ASSERT_EQ(c.pieces[i].size(), q->numVerts());
      for (unsigned int k = 0; k < q->numVerts(); ++k) {
        OdGePoint2d v;
        q->getPointAt(k, v);
        EXPECT_TRUE(near2(v, c.pieces[i][k])) << "piece " << i << " vertex " << k;
        EXPECT_NEAR(c.bulges[i][k], q->getBulgeAt(k), 1e-12) << "piece " << i << " vertex " << k;
      }
    }
  }
  OdRxObjectPtrArray none;
  // The parameters of the U end at 3, so a cut at 4 is refused rather than dropped like a cut at
  // an end.
  EXPECT_EQ(eInvalidInput, p->getSplitCurves(OdGeDoubleArray{4.0}, none));
  // By points: the same as by their parameters.
  OdGePoint3dArray at;
  // This is the point at parameter 1.5, so the result is the two pieces of the second row above.
  at.append(OdGePoint3d(15, 5, 0));
  OdRxObjectPtrArray byPoint;
  ASSERT_EQ(eOk, p->getSplitCurves(at, byPoint));
  EXPECT_EQ(2u, byPoint.size());
}

// A positive distance offsets to the right of the direction of travel, which is outwards for a
// counterclockwise square. A distance of 1 makes the side 10 + 2 = 12 and the area 144; -1 gives 8
// and 64, and -2.5 gives 5 and 25.
TEST(EntPolyline, OffsetCurves) {
  struct Case {
    double dist;
    double area;
    OdGePoint2d first;
  } cases[] = {{1.0, 144.0, {-1, -1}}, {-1.0, 64.0, {1, 1}}, {-2.5, 25.0, {2.5, 2.5}}};
  for (const Case& c : cases) {
    OdRxObjectPtrArray out;
    ASSERT_EQ(eOk, makeSquare(10)->getOffsetCurves(c.dist, out));
    ASSERT_EQ(1u, out.size());
    OdDbPolylinePtr q = OdDbPolyline::cast(out[0]);
    double area;
    q->getArea(area);
    EXPECT_NEAR(c.area, area, 1e-9) << c.dist;
    OdGePoint2d v;
    q->getPointAt(0, v);
    EXPECT_TRUE(near2(v, c.first));
    EXPECT_TRUE(q->isClosed());
  }
  // The U offset inwards: the half circle shrinks to radius 4.
  OdRxObjectPtrArray out;
  ASSERT_EQ(eOk, makeU()->getOffsetCurves(-1.0, out));
  OdDbPolylinePtr q = OdDbPolyline::cast(out[0]);
  ASSERT_EQ(4u, q->numVerts());
  const OdGePoint2d expect[] = {{0, 1}, {10, 1}, {10, 9}, {0, 9}};
  for (unsigned int k = 0; k < 4; ++k) {
    OdGePoint2d v;
    q->getPointAt(k, v);
    EXPECT_TRUE(near2(v, expect[k]));
  }
  // The radius changes but the angle of the arc stays pi, so the bulge remains 1.
  EXPECT_NEAR(1.0, q->getBulgeAt(1), 1e-12);
  // An arc that would vanish cannot be offset.
  OdRxObjectPtrArray bad;
  // Moving inwards by 6 would take the radius of 5 below zero.
  EXPECT_EQ(eInvalidInput, makeU()->getOffsetCurves(-6.0, bad));
}

TEST(EntPolyline, Extend) {
  OdDbPolylinePtr p = makeU();
  // A parameter below the start carries the first segment backwards by that many of its own
  // lengths: one length of 10 puts vertex 0 at (-10,0).
  ASSERT_EQ(eOk, p->extend(-1.0));
  OdGePoint2d v;
  p->getPointAt(0, v);
  EXPECT_TRUE(near2(v, OdGePoint2d(-10, 0)));
  // The flag picks the end: true for the start, false for the end. The last segment lies on y =
  // 10, so it can reach (-3,10).
  ASSERT_EQ(eOk, p->extend(false, OdGePoint3d(-3, 10, 0)));
  p->getPointAt(3, v);
  EXPECT_TRUE(near2(v, OdGePoint2d(-3, 10)));
  // Three refusals: the point is not on the line of the first segment, parameter 1.5 is already
  // inside the curve, and a closed polyline has no end to extend.
  EXPECT_EQ(eInvalidInput, p->extend(true, OdGePoint3d(0, 5, 0)));
  EXPECT_EQ(eInvalidInput, p->extend(1.5));
  EXPECT_EQ(eInvalidInput, makeSquare(1)->extend(-1.0));
  // An arc at the end grows along its circle.
  OdDbPolylinePtr a = OdDbPolyline::createObject();
  a->addVertexAt(0, OdGePoint2d(0, 0));
  a->addVertexAt(1, OdGePoint2d(10, 0), 1.0);
  a->addVertexAt(2, OdGePoint2d(10, 10));
  // The arc covers one unit of parameter with an angle of pi, so half a unit more makes 1.5 * pi.
  // From (10,0) counterclockwise about (10,5), that ends at (5,5). The end vertex moves and the
  // bulge becomes tan(1.5 * pi / 4), about 2.414.
  ASSERT_EQ(eOk, a->extend(2.5));
  a->getPointAt(2, v);
  EXPECT_TRUE(near2(v, OdGePoint2d(5, 5)));
  EXPECT_NEAR(std::tan(1.5 * kPi / 4), a->getBulgeAt(1), 1e-12);
}

// Points come in the order in which this curve reaches them, so reversing the line in the second
// row changes nothing. At x = 12 the half circle gives (y - 5) squared = 25 - 4, hence 5 plus or
// minus sqrt(21). Extending this curve lengthens its first and last segments, which then meet x =
// -5 at y = 0 and y = 10.
TEST(EntPolyline, IntersectionsInOrderOfThisCurve) {
  struct Case {
    OdGePoint3d a, b;
    OdDb::Intersect type;
    std::vector<OdGePoint3d> expect;
  } cases[] = {
      {{5, -5, 0}, {5, 15, 0}, OdDb::kOnBothOperands, {{5, 0, 0}, {5, 10, 0}}},
      {{5, 15, 0}, {5, -5, 0}, OdDb::kOnBothOperands, {{5, 0, 0}, {5, 10, 0}}},
      {{12, -5, 0}, {12, 20, 0}, OdDb::kOnBothOperands, {{12, 5 - std::sqrt(21.0), 0}, {12, 5 + std::sqrt(21.0), 0}}},
      {{12, -5, 0}, {12, -3, 0}, OdDb::kOnBothOperands, {}},
      {{12, -5, 0}, {12, -3, 0}, OdDb::kExtendArg, {{12, 5 - std::sqrt(21.0), 0}, {12, 5 + std::sqrt(21.0), 0}}},
      {{-5, -5, 0}, {-5, 15, 0}, OdDb::kOnBothOperands, {}},
      {{-5, -5, 0}, {-5, 15, 0}, OdDb::kExtendThis, {{-5, 0, 0}, {-5, 10, 0}}},
      // Extended both ways, y = 5 still meets only the half circle.
      {{-5, 5, 0}, {-6, 5, 0}, OdDb::kExtendBoth, {{15, 5, 0}}},
  };
  OdDbPolylinePtr p = makeU();
  for (const Case& c : cases) {
    OdGePoint3dArray pts;
    // The temporary smart pointer lives until the end of the full statement, so the raw pointer
    // from get() stays valid during the call.
    ASSERT_EQ(eOk, p->intersectWith(makeLine(c.a, c.b).get(), c.type, pts));
    ASSERT_EQ(c.expect.size(), pts.size()) << c.a.x << " " << int(c.type);
    for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_TRUE(near3(pts[i], c.expect[i]));
  }
  // Polyline with polyline, and a line asked first: its own order.
  OdGePoint3dArray pts;
  // The line starts at the top, so when it is the one asked, the point at y = 10 comes first.
  OdDbLinePtr down = makeLine(OdGePoint3d(5, 15, 0), OdGePoint3d(5, -5, 0));
  ASSERT_EQ(eOk, down->intersectWith(p.get(), OdDb::kOnBothOperands, pts));
  ASSERT_EQ(2u, pts.size());
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(5, 10, 0)));
  EXPECT_TRUE(near3(pts[1], OdGePoint3d(5, 0, 0)));
  OdDbPolylinePtr sq = makeSquare(4);
  pts.clear();
  // The bottom side lies along the U's first segment, and an overlap adds no points of its own.
  // The two upright sides touch that segment at (0,0) and (4,0), which makes two.
  ASSERT_EQ(eOk, sq->intersectWith(p.get(), OdDb::kOnBothOperands, pts));
  EXPECT_EQ(2u, pts.size());
  // Projected onto the XY plane: a line above the polyline still meets it.
  pts.clear();
  ASSERT_EQ(eOk, p->intersectWith(makeLine(OdGePoint3d(5, -5, 7), OdGePoint3d(5, 15, 7)).get(), OdDb::kOnBothOperands,
                                  OdGePlane::kXYPlane, pts));
  ASSERT_EQ(2u, pts.size());
  // The answer lies on the polyline at z 0, not on the line at z 7.
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(5, 0, 0)));
}

// Lines and polylines without arcs take a shorter path than other curves; it must answer what the general
// one does. A closed polyline is never extended, so kExtendThis on it (kExtendArg when it is the argument)
// asks the same question by the general path.
TEST(EntPolyline, StraightIntersectionsAnswerAsTheGeneralPath) {
  // Coordinates are compared for exact equality, with no tolerance, so both paths must arrive at
  // the same bits. The ASSERT leaves this lambda alone, not the whole test, and it needs the
  // lambda to return nothing.
  const auto same = [](const OdGePoint3dArray& fast, const OdGePoint3dArray& general, const char* what, int row) {
    ASSERT_EQ(general.size(), fast.size()) << what << " row " << row;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(general[i].x, fast[i].x) << what << " row " << row;
      EXPECT_EQ(general[i].y, fast[i].y) << what << " row " << row;
      EXPECT_EQ(general[i].z, fast[i].z) << what << " row " << row;
    }
  };
  // The plane lies between the square at z 1 and the highest line at z 3, so it holds neither of
  // them. What matters for the projection is its normal.
  const OdGePlane lifted(OdGePoint3d(0, 0, 2), OdGeVector3d::kZAxis);
  // Lines against a 10 x 10 square at elevation 1 (a line at z 3 meets it only when projected) and
  // against its bottom edge.
  struct Row {
    OdGePoint3d a, b;
    std::size_t square, edge;  // points on the square and on its edge, in the plane at z 1
  } rows[] = {
      {{5, -5, 1}, {5, 15, 1}, 2, 1},          // crosses
      {{5, 15, 1}, {5, -5, 1}, 2, 1},          // the other way
      {{-5, -1, 1}, {15, -1, 1}, 0, 0},        // parallel, apart
      {{-5, 0, 1}, {15, 0, 1}, 2, 0},          // along the bottom: the sides' ends only; no point on the edge
      {{5, 0, 1}, {15, 0, 1}, 1, 0},           // collinear overlap from the middle
      {{5, -5, 1}, {5, 0, 1}, 1, 1},           // ends on the edge
      {{10, -5, 1}, {10, 5, 1}, 1, 1},         // through a corner, then along a side
      {{-5, 5, 1}, {5, 15, 1}, 1, 0},          // touches a corner only
      {{-1, -1, 1}, {11, 11, 1}, 2, 1},        // corner to corner
      {{20, -5, 1}, {20, 5, 1}, 0, 0},         // misses
      {{10.001, -5, 1}, {10.001, 5, 1}, 0, 0}, // just past the edge's end
      {{3, -4, 3}, {3, 4, 3}, 1, 1},           // above: met when projected only
  };
  OdDbPolylinePtr square = makeSquare(10);
  square->setElevation(1);
  OdDbPolylinePtr edge = OdDbPolyline::createObject();  // closed on two vertices: there and back
  edge->addVertexAt(0, OdGePoint2d(0, 0));
  edge->addVertexAt(1, OdGePoint2d(10, 0));
  // Being closed, the edge is left unextended by kExtendArg and still goes the general way. An
  // open one would be lengthened and answer a different question.
  edge->setClosed(true);
  edge->setElevation(1);
  // The same stretch as the edge, but as a line entity, so that line against line takes the short
  // path.
  OdDbLinePtr bottom = makeLine(OdGePoint3d(0, 0, 1), OdGePoint3d(10, 0, 1));
  int r = 0;
  for (const Row& row : rows) {
    ++r;
    OdDbLinePtr line = makeLine(row.a, row.b);
    // A null plane asks for plain intersection in space, the other for the projected one. The cast
    // gives both items of the braced list the same type, without which the loop would not compile.
    for (const OdGePlane* plane : {static_cast<const OdGePlane*>(nullptr), &lifted}) {
      // One helper picks the overload by the plane and hands the points back. It uses EXPECT
      // because an ASSERT cannot return from a function that has a result.
      const auto ask = [&](const OdDbEntity* self, const OdDbEntity* other, OdDb::Intersect type) {
        OdGePoint3dArray pts;
        EXPECT_EQ(eOk, plane ? self->intersectWith(other, type, *plane, pts) : self->intersectWith(other, type, pts));
        return pts;
      };
      // The order of the two operands decides the order of the points, so the square is asked
      // about the line and the line about the square, each by both paths.
      const OdGePoint3dArray fast = ask(square.get(), line.get(), OdDb::kOnBothOperands);
      same(fast, ask(square.get(), line.get(), OdDb::kExtendThis), "square-line", r);
      same(ask(line.get(), square.get(), OdDb::kOnBothOperands), ask(line.get(), square.get(), OdDb::kExtendArg),
           "line-square", r);
      // One segment each: the general path meets the edge there and back and keeps the first.
      const OdGePoint3dArray segment = ask(line.get(), bottom.get(), OdDb::kOnBothOperands);
      same(segment, ask(line.get(), edge.get(), OdDb::kExtendArg), "line-line", r);
      // The counts in the table hold when all lies at z 1 or is projected. The line at z 3 without
      // a projection is left out here, but its two paths have been compared above.
      if (plane || row.a.z == 1) {
        EXPECT_EQ(row.square, fast.size()) << "row " << r;
        EXPECT_EQ(row.edge, segment.size()) << "row " << r;
      }
    }
  }
}

TEST(EntPolyline, TransformExplodeAndExtents) {
  OdDbPolylinePtr p = makeU();
  OdGeExtents3d ext;
  ASSERT_EQ(eOk, p->getGeomExtents(ext));
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(0, 0, 0)));
  // The vertices reach x = 10 at most. The 15 comes from the bulge of the arc, so a box built from
  // vertices alone would fail.
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(15, 10, 0)));

  OdRxObjectPtrArray parts;
  ASSERT_EQ(eOk, p->explode(parts));
  // One entity for each segment, in order: line, arc, line. The arc still starts at (10,0) and
  // ends at (10,10).
  ASSERT_EQ(3u, parts.size());
  EXPECT_FALSE(OdDbLine::cast(parts[0]).isNull());
  OdDbArcPtr arc = OdDbArc::cast(parts[1]);
  ASSERT_FALSE(arc.isNull());
  EXPECT_TRUE(near3(arc->center(), OdGePoint3d(10, 5, 0)));
  OdGePoint3d s, e;
  arc->getStartPoint(s);
  arc->getEndPoint(e);
  EXPECT_TRUE(near3(s, OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(near3(e, OdGePoint3d(10, 10, 0)));

  // The middle of the arc shows whether the bulge followed the transformation. After the mirroring
  // the arc joins (-10,0) to (-10,10): its middle is (-15,5), but with the bulge on the wrong side
  // it would be (-5,5). The last row turns the polyline out of the XY plane, so y = 5 becomes z =
  // 5.
  struct Case {
    OdGeMatrix3d m;
    OdGePoint3d mid;  // the arc's middle afterwards
  } cases[] = {
      {OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis), {-5, 15, 0}},
      {OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), {-15, 5, 0}},
      {OdGeMatrix3d::scaling(2.0), {30, 10, 0}},
      {OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis), {15, 0, 5}},
  };
  for (const Case& c : cases) {
    OdDbPolylinePtr q = makeU();
    ASSERT_EQ(eOk, q->transformBy(c.m));
    OdGePoint3d mid;
    ASSERT_EQ(eOk, q->getPointAtParam(1.5, mid));
    EXPECT_TRUE(near3(mid, c.mid));
  }
  OdDbPolylinePtr q = makeU();
  // Stretched in one direction, the half circle would become part of an ellipse, which a bulge
  // cannot describe. The call is refused and the polyline keeps its shape.
  EXPECT_EQ(eNotApplicable, q->transformBy(OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1))));
  OdGePoint3d mid;
  q->getPointAtParam(1.5, mid);
  EXPECT_TRUE(near3(mid, OdGePoint3d(15, 5, 0)));
}

TEST(EntPolyline, EditingVerticesAndReverse) {
  OdDbPolylinePtr p = makeU();
  p->setConstantWidth(0.5);
  double w;
  EXPECT_TRUE(p->getConstantWidth(w));
  EXPECT_EQ(0.5, w);
  // Segment 0 now tapers from 0.5 to 1.0, so there is no longer one width for the whole polyline.
  p->setWidthsAt(0, 0.5, 1.0);
  EXPECT_FALSE(p->getConstantWidth(w));
  // Reversal turns segment k into segment 2 - k. The arc keeps index 1, but its bulge changes
  // sign, because it is now run clockwise through the same points. The tapered segment moves from
  // 0 to 2 and its widths swap, 1.0 at the start and 0.5 at the end.
  p->reverseCurve();
  OdGePoint2d v;
  p->getPointAt(0, v);
  EXPECT_TRUE(near2(v, OdGePoint2d(0, 10)));
  EXPECT_NEAR(-1.0, p->getBulgeAt(1), 1e-12);
  OdGePoint3d mid;
  p->getPointAtParam(1.5, mid);
  EXPECT_TRUE(near3(mid, OdGePoint3d(15, 5, 0)));
  double s, e;
  p->getWidthsAt(2, s, e);
  EXPECT_EQ(1.0, s);
  EXPECT_EQ(0.5, e);
  p->removeVertexAt(0);
  EXPECT_EQ(3u, p->numVerts());
  // Three vertices are left, so 3 is the last index at which one can be added, and 5 is refused.
  EXPECT_EQ(eInvalidIndex, odErrorCode([&] { p->addVertexAt(5, OdGePoint2d(0, 0)); }));
  // Reset keeps as many vertices as asked for. A single vertex makes a point.
  p->reset(true, 1);
  EXPECT_EQ(1u, p->numVerts());
  EXPECT_EQ(OdDbPolyline::kPoint, p->segType(0));
  // With no vertices at all, segType(0) answers kEmpty without throwing, while asking for the
  // start point reports degenerate geometry.
  p->reset(false, 0);
  EXPECT_EQ(OdDbPolyline::kEmpty, p->segType(0));
  OdGePoint3d pt;
  EXPECT_EQ(eDegenerateGeometry, p->getStartPoint(pt));
}

// Curve queries keep the segments between calls: each edit must answer as a polyline made afresh.
TEST(EntPolyline, QueriesAfterAnEditAnswerAsAFreshPolyline) {
  struct Edit {
    const char* name;
    std::function<void(OdDbPolyline&)> apply;
  };
  // The table covers edits of single vertices, of the whole shape and of the plane the polyline
  // lies in. An edit that forgets to drop the kept segments fails under its own name, which the
  // trace prints.
  const Edit edits[] = {
      {"setPointAt", [](OdDbPolyline& p) { p.setPointAt(2, OdGePoint2d(12, 14)); }},
      {"setBulgeAt", [](OdDbPolyline& p) { p.setBulgeAt(1, -0.5); }},
      {"addVertexAt", [](OdDbPolyline& p) { p.addVertexAt(4, OdGePoint2d(-5, 5), 0.3); }},
      {"removeVertexAt", [](OdDbPolyline& p) { p.removeVertexAt(0); }},
      {"setClosed", [](OdDbPolyline& p) { p.setClosed(true); }},
      {"reverseCurve", [](OdDbPolyline& p) { p.reverseCurve(); }},
      {"transformBy", [](OdDbPolyline& p) { p.transformBy(OdGeMatrix3d::translation(OdGeVector3d(3, -2, 0))); }},
      {"extend", [](OdDbPolyline& p) { p.extend(3.5); }},
      {"reset", [](OdDbPolyline& p) { p.reset(true, 2); }},
      {"copyFrom", [](OdDbPolyline& p) { p.copyFrom(makeSquare(4).get()); }},
      {"setNormal", [](OdDbPolyline& p) { p.setNormal(OdGeVector3d(0, -1, 0)); }},
      {"setElevation", [](OdDbPolyline& p) { p.setElevation(2.5); }},
      {"rotated", [](OdDbPolyline& p) { p.transformBy(OdGeMatrix3d::rotation(0.7, OdGeVector3d::kXAxis)); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    OdDbPolylinePtr p = makeU();
    double before = 0.0;
    OdGePoint3d warm;
    // These two queries fill the kept segments before the edit. Without them nothing could be out
    // of date and the test would pass whatever the edit did.
    ASSERT_EQ(eOk, p->getDistAtParam(2.0, before));
    ASSERT_EQ(eOk, p->getPointAtParam(1.5, warm));
    edit.apply(*p);
    // The comparison object takes the edited data but was not asked anything before, so its
    // segments are worked out from the data as it now stands.
    OdDbPolylinePtr fresh = OdDbPolyline::createObject();
    fresh->copyFrom(p.get());
    // Same data and same arithmetic, so the results must be equal exactly. A tolerance could hide
    // a small leftover from before the edit.
    EXPECT_EQ(fresh->length(), p->length());
    double end = 0.0, endFresh = 0.0;
    ASSERT_EQ(eOk, p->getEndParam(end));
    ASSERT_EQ(eOk, fresh->getEndParam(endFresh));
    EXPECT_EQ(endFresh, end);
    // Some edits change the number of segments, so the sample is a share of the new range. With
    // the range still ending at 3 it falls at 1.8, on the second segment.
    const double t = end * 0.6;
    OdGePoint3d at, atFresh, near, nearFresh;
    OdGeVector3d d1, d1Fresh;
    double dist = 0.0, distFresh = 0.0, back = 0.0, backFresh = 0.0;
    EXPECT_EQ(eOk, p->getPointAtParam(t, at));
    EXPECT_EQ(eOk, fresh->getPointAtParam(t, atFresh));
    EXPECT_EQ(eOk, p->getFirstDeriv(t, d1));
    EXPECT_EQ(eOk, fresh->getFirstDeriv(t, d1Fresh));
    EXPECT_EQ(eOk, p->getDistAtParam(t, dist));
    EXPECT_EQ(eOk, fresh->getDistAtParam(t, distFresh));
    EXPECT_EQ(eOk, p->getParamAtDist(dist * 0.5, back));
    EXPECT_EQ(eOk, fresh->getParamAtDist(dist * 0.5, backFresh));
    EXPECT_EQ(eOk, p->getClosestPointTo(OdGePoint3d(20, 3, 0), near, false));
    EXPECT_EQ(eOk, fresh->getClosestPointTo(OdGePoint3d(20, 3, 0), nearFresh, false));
    EXPECT_EQ(atFresh.x, at.x);
    EXPECT_EQ(atFresh.y, at.y);
    EXPECT_EQ(atFresh.z, at.z);
    EXPECT_EQ(d1Fresh.x, d1.x);
    EXPECT_EQ(d1Fresh.y, d1.y);
    EXPECT_EQ(d1Fresh.z, d1.z);
    EXPECT_EQ(distFresh, dist);
    EXPECT_EQ(backFresh, back);
    EXPECT_EQ(nearFresh.x, near.x);
    EXPECT_EQ(nearFresh.y, near.y);
    EXPECT_EQ(nearFresh.z, near.z);
    // The two start values differ, so if neither call wrote its result the final comparison would
    // fail instead of matching by chance.
    double onIt = -1.0, onItFresh = -2.0;
    // The return codes are compared with each other rather than with eOk: the point must be found,
    // or not found, in the same way on both.
    EXPECT_EQ(fresh->getParamAtPoint(atFresh, onItFresh), p->getParamAtPoint(at, onIt));
    EXPECT_EQ(onItFresh, onIt);
  }
}

// The pick point (7,-1) decides the near snap and the last point (3,1) the perpendicular ones. On
// the arc that foot lies on the ray from (3,1) through the centre (10,5): the direction is (7,4)
// with length sqrt(65), and 5 times its unit vector is added to the centre. The opposite foot
// falls outside the half circle.
TEST(EntPolyline, OsnapAndGrips) {
  OdDbPolylinePtr p = makeU();
  struct Case {
    OdDb::OsnapMode mode;
    std::vector<OdGePoint3d> expect;
  } cases[] = {
      {OdDb::kOsModeEnd, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
      {OdDb::kOsModeMid, {{5, 0, 0}, {15, 5, 0}, {5, 10, 0}}},
      {OdDb::kOsModeCen, {{10, 5, 0}}},
      {OdDb::kOsModeNear, {{7, 0, 0}}},
      {OdDb::kOsModePerp, {{3, 0, 0}, {10 + 35 / std::sqrt(65.0), 5 + 20 / std::sqrt(65.0), 0}, {3, 10, 0}}},
  };
  for (const Case& c : cases) {
    OdGePoint3dArray pts;
    OdIntArray ids;
    ASSERT_EQ(eOk, p->getOsnapPoints(c.mode, 0, OdGePoint3d(7, -1, 0), OdGePoint3d(3, 1, 0), OdGeMatrix3d(), pts, ids));
    ASSERT_EQ(c.expect.size(), pts.size()) << int(c.mode);
    for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_TRUE(near3(pts[i], c.expect[i])) << int(c.mode) << " " << i;
  }
  OdGePoint3dArray grips;
  ASSERT_EQ(eOk, p->getGripPoints(grips));
  // One grip for each vertex and none for the middle of the arc, so a grip index is a vertex
  // index.
  EXPECT_EQ(4u, grips.size());
  OdIntArray which;
  which.append(3);
  // The vertex is a 2D point, so it takes the part of the move within the plane: (0,10) moves by 2
  // to (0,12).
  ASSERT_EQ(eOk, p->moveGripPointsAt(which, OdGeVector3d(0, 2, 5)));
  OdGePoint2d v;
  p->getPointAt(3, v);
  EXPECT_TRUE(near2(v, OdGePoint2d(0, 12)));
}

// The parameter of a line is the distance from its start. This one is 5 long, 3 across and 4 up,
// so 2.5 is its middle, (2.5,3), and 6 lies outside.
TEST(EntLineArcCircle, LineQueries) {
  OdDbLinePtr l = makeLine(OdGePoint3d(1, 1, 0), OdGePoint3d(4, 5, 0));
  double e, t;
  ASSERT_EQ(eOk, l->getEndParam(e));
  EXPECT_NEAR(5.0, e, 1e-12);
  OdGePoint3d p;
  ASSERT_EQ(eOk, l->getPointAtParam(2.5, p));
  EXPECT_TRUE(near3(p, OdGePoint3d(2.5, 3, 0)));
  ASSERT_EQ(eOk, l->getParamAtPoint(OdGePoint3d(4, 5, 0), t));
  EXPECT_NEAR(5.0, t, 1e-12);
  EXPECT_EQ(eInvalidInput, l->getPointAtParam(6.0, p));
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(eOk, l->getSplitCurves(OdGeDoubleArray{2.5}, pieces));
  ASSERT_EQ(2u, pieces.size());
  EXPECT_TRUE(near3(OdDbLine::cast(pieces[1])->startPoint(), OdGePoint3d(2.5, 3, 0)));
  OdRxObjectPtrArray off;
  ASSERT_EQ(eOk, l->getOffsetCurves(5.0, off));
  // The offset goes to the right of the direction (0.6,0.8), that is along (0.8,-0.6). Five times
  // that is (4,-3), which moves the start from (1,1) to (5,-2).
  EXPECT_TRUE(near3(OdDbLine::cast(off[0])->startPoint(), OdGePoint3d(5, -2, 0)));
  // Five units before the start along the same direction: (1 - 3, 1 - 4) = (-2,-3).
  ASSERT_EQ(eOk, l->extend(-5.0));
  EXPECT_TRUE(near3(l->startPoint(), OdGePoint3d(-2, -3, 0)));
  // At x = 0 the line passes through y = -1/3, so the origin is not on it and cannot become its
  // start.
  EXPECT_EQ(eInvalidInput, l->extend(true, OdGePoint3d(0, 0, 0)));
}

// The parameter of an arc is its angle, and the distance is angle times radius: at pi/4 on radius
// 5 it is 5 * pi / 4.
TEST(EntLineArcCircle, ArcQueriesAndTransforms) {
  OdDbArcPtr a = OdDbArc::createObject();
  a->setRadius(5);
  a->setStartAngle(0);
  a->setEndAngle(kPi / 2);
  double s, e, d;
  a->getStartParam(s);
  a->getEndParam(e);
  EXPECT_EQ(0.0, s);
  EXPECT_NEAR(kPi / 2, e, 1e-15);
  ASSERT_EQ(eOk, a->getDistAtParam(kPi / 4, d));
  EXPECT_NEAR(5 * kPi / 4, d, 1e-9);
  OdGePoint3d p;
  ASSERT_EQ(eOk, a->getPointAtDist(5 * kPi / 4, p));
  EXPECT_TRUE(near3(p, OdGePoint3d(5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0)));
  // An end angle below the start wraps through zero.
  OdDbArcPtr w = OdDbArc::createObject();
  w->setRadius(1);
  w->setStartAngle(3 * kPi / 2);
  w->setEndAngle(kPi / 2);
  w->getEndParam(e);
  // The arc goes from 270 degrees through 0 to 90. Its end parameter is raised by a full turn to 5
  // * pi / 2, so that it stays above the start and the range is pi.
  EXPECT_NEAR(5 * kPi / 2, e, 1e-12);
  EXPECT_NEAR(kPi, w->totalAngle(), 1e-12);

  // The reversal and the mirroring work on clones, because the original quarter arc is needed
  // again further down.
  OdDbArcPtr r = OdDbArc::cast(a->clone());
  ASSERT_EQ(eOk, r->reverseCurve());
  OdGePoint3d rs, re;
  r->getStartPoint(rs);
  r->getEndPoint(re);
  EXPECT_TRUE(near3(rs, OdGePoint3d(0, 5, 0)));
  EXPECT_TRUE(near3(re, OdGePoint3d(5, 0, 0)));

  OdDbArcPtr m = OdDbArc::cast(a->clone());
  ASSERT_EQ(eOk, m->transformBy(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis))));
  m->getStartPoint(rs);
  m->getEndPoint(re);
  OdGePoint3dArray ends;
  ends.append(rs);
  ends.append(re);
  // Mirroring turns the sense of rotation, and which end then counts as the start is left open:
  // both orders pass.
  EXPECT_TRUE((near3(rs, OdGePoint3d(-5, 0, 0)) && near3(re, OdGePoint3d(0, 5, 0))) ||
              (near3(rs, OdGePoint3d(0, 5, 0)) && near3(re, OdGePoint3d(-5, 0, 0))));
  // An arc cannot become an ellipse in place, so the unequal scaling is refused. The transformed
  // copy below may be of another class and returns an ellipse with radii 10 and 5, hence the ratio
  // 0.5.
  EXPECT_EQ(eNotApplicable, a->transformBy(OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1))));

  OdDbEntityPtr copy;
  ASSERT_EQ(eOk, a->getTransformedCopy(OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1)), copy));
  OdDbEllipsePtr el = OdDbEllipse::cast(copy);
  ASSERT_FALSE(el.isNull());
  el->getStartPoint(rs);
  el->getEndPoint(re);
  EXPECT_TRUE(near3(rs, OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(near3(re, OdGePoint3d(0, 5, 0)));
  EXPECT_NEAR(0.5, el->radiusRatio(), 1e-12);

  OdGeExtents3d ext;
  // This is the right half of the unit circle. Its ends both have x = 0, so the maximum x of 1
  // comes from the point at angle 0 between them.
  ASSERT_EQ(eOk, w->getGeomExtents(ext));
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(0, -1, 0)));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(1, 1, 0)));
  EXPECT_EQ(eInvalidInput, odErrorCode([&] { a->setRadius(-1); }));
}

TEST(EntLineArcCircle, CircleSplitOffsetAndIntersections) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setRadius(5);
  OdRxObjectPtrArray pieces;
  // The cuts are given out of order on purpose. The pieces still come in the order of the circle,
  // from 0 to pi and then onwards from pi.
  ASSERT_EQ(eOk, c->getSplitCurves(OdGeDoubleArray{kPi, 0.0}, pieces));
  ASSERT_EQ(2u, pieces.size());
  OdDbArcPtr a0 = OdDbArc::cast(pieces[0]), a1 = OdDbArc::cast(pieces[1]);
  EXPECT_NEAR(0.0, a0->startAngle(), 1e-12);
  EXPECT_NEAR(kPi, a0->endAngle(), 1e-12);
  EXPECT_NEAR(kPi, a1->startAngle(), 1e-12);

  OdRxObjectPtrArray off;
  // On a circle the distance is added to the radius: 5 - 2 = 3. With -5 nothing would be left, and
  // the call is refused.
  ASSERT_EQ(eOk, c->getOffsetCurves(-2, off));
  EXPECT_EQ(3.0, OdDbCircle::cast(off[0])->radius());
  EXPECT_EQ(eInvalidInput, c->getOffsetCurves(-5, off));

  // The order follows the angle on the circle, not the direction of the line: (4,3) lies at about
  // 37 degrees and (-4,3) at about 143. With the normal turned over the circle runs the other way,
  // and so does the order. At y = 5 the line touches and gives one point, not two equal ones.
  struct Case {
    OdGeVector3d normal;
    OdGePoint3d a, b;
    std::vector<OdGePoint3d> expect;
  } cases[] = {
      {OdGeVector3d::kZAxis, {-10, 3, 0}, {10, 3, 0}, {{4, 3, 0}, {-4, 3, 0}}},
      {OdGeVector3d::kZAxis, {10, 3, 0}, {-10, 3, 0}, {{4, 3, 0}, {-4, 3, 0}}},
      {-OdGeVector3d::kZAxis, {-10, 3, 0}, {10, 3, 0}, {{-4, 3, 0}, {4, 3, 0}}},
      {OdGeVector3d::kZAxis, {-10, 5, 0}, {10, 5, 0}, {{0, 5, 0}}},
      {OdGeVector3d::kZAxis, {-10, 6, 0}, {10, 6, 0}, {}},
  };
  for (const Case& k : cases) {
    // The same circle serves all rows, so each sets the normal anew and inherits nothing from the
    // row before.
    c->setNormal(k.normal);
    OdGePoint3dArray pts;
    ASSERT_EQ(eOk, c->intersectWith(makeLine(k.a, k.b).get(), OdDb::kOnBothOperands, pts));
    ASSERT_EQ(k.expect.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_TRUE(near3(pts[i], k.expect[i]));
  }
  double area;
  c->getArea(area);
  EXPECT_NEAR(25 * kPi, area, 1e-12);
}

TEST(EntLineArcCircle, EllipseParamsAndRayXline) {
  OdDbEllipsePtr e = OdDbEllipse::createObject();
  ASSERT_EQ(eOk, e->set(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5, 0.0, kPi / 2));
  // On an ellipse the parameter differs from the angle seen from the centre: its tangent is the
  // tangent of the angle divided by the radius ratio. At 45 degrees that is 1 / 0.5 = 2, so the
  // parameter is atan(2), about 1.107.
  EXPECT_NEAR(std::atan(2.0), e->paramAtAngle(kPi / 4), 1e-12);
  EXPECT_NEAR(kPi / 4, e->angleAtParam(std::atan(2.0)), 1e-12);
  OdGePoint3d p;
  ASSERT_EQ(eOk, e->getEndPoint(p));
  EXPECT_TRUE(near3(p, OdGePoint3d(1, 4, 0)));
  EXPECT_FALSE(e->isClosed());
  // The major axis must not run along the normal. The refused call leaves the quarter ellipse in
  // place, and the intersection below relies on it.
  EXPECT_EQ(eInvalidInput, e->set(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(0, 0, 1), 0.5));
  OdGePoint3dArray pts;
  // The line x = 1 passes through the centre and would meet the full ellipse at y = 4 and y = 0.
  // The quarter from 0 to pi/2 contains the upper point alone.
  ASSERT_EQ(eOk, e->intersectWith(makeLine(OdGePoint3d(1, -10, 0), OdGePoint3d(1, 10, 0)).get(), OdDb::kOnBothOperands,
                                  pts));
  ASSERT_EQ(1u, pts.size());
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(1, 4, 0)));

  OdDbRayPtr ray = OdDbRay::createObject();
  ray->setBasePoint(OdGePoint3d(0, 0, 0));
  ray->setUnitDir(OdGeVector3d(2, 0, 0));
  // The direction is brought to length 1 when it is set.
  EXPECT_TRUE(near3(ray->unitDir(), OdGeVector3d(1, 0, 0)));
  double t;
  // A ray runs on without end, so it has no end parameter to give.
  EXPECT_EQ(eNotApplicable, ray->getEndParam(t));
  OdDbXlinePtr x = OdDbXline::createObject();
  x->setBasePoint(OdGePoint3d(5, -1, 0));
  x->setUnitDir(OdGeVector3d(0, 1, 0));
  pts.clear();
  // The crossing is above the base point (5,-1,0). An xline runs both ways from its base point,
  // and the ray reaches x = 5 going forwards.
  ASSERT_EQ(eOk, ray->intersectWith(x.get(), OdDb::kOnBothOperands, pts));
  ASSERT_EQ(1u, pts.size());
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(5, 0, 0)));
  // A zero vector cannot be brought to length 1, so it is refused with a throw.
  EXPECT_EQ(eInvalidInput, odErrorCode([&] { x->setUnitDir(OdGeVector3d()); }));
  OdGeExtents3d ext;
  EXPECT_EQ(eInvalidExtents, x->getGeomExtents(ext));
}

// Arc angles and ellipse parameters come into [0, 2pi) by fmod, in constant time whatever their size; a
// value that is not finite is refused and the curve keeps what it had.
TEST(EntCurve, AnglesAndParametersNormalizeInConstantTime) {
  const double kTwoPi = 2 * 3.141592653589793;
  // The values probe the edges of the reduction. A tiny negative angle plus 2pi rounds to 2pi
  // itself, which is outside the half-open range. At 1e300 neighbouring doubles lie much further
  // apart than 2pi, so a loop that subtracts a turn at a time would change nothing and not end.
  const double values[] = {1e-300, -1e-300, 5e-324, -7.5, 1e6, -4.8e52, 1e300, -1e300, INFINITY, -INFINITY, NAN};
  for (double v : values) {
    const bool finite = std::isfinite(v);
    OdDbArcPtr arc = OdDbArc::createObject();
    // The angles 1 and 2 are known values already in range, so after a refused call it is easy to
    // see that they are still there.
    arc->setStartAngle(1.0);
    arc->setEndAngle(2.0);
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->set(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), 0.5, 1.0, 2.0);
    const int arcStart = odErrorCode([&] { arc->setStartAngle(v); });
    const int arcEnd = odErrorCode([&] { arc->setEndAngle(v); });
    EXPECT_EQ(arcStart, finite ? -1 : int(eInvalidInput)) << v;  // -1: nothing thrown
    EXPECT_EQ(arcEnd, finite ? -1 : int(eInvalidInput)) << v;
    for (double a : {arc->startAngle(), arc->endAngle()}) {
      EXPECT_GE(a, 0.0) << v;
      EXPECT_LT(a, kTwoPi) << v;
      if (!finite) EXPECT_TRUE(a == 1.0 || a == 2.0) << v;
    }
    // The result code is not looked at here. What counts is the state afterwards: the parameters
    // stay finite and span no more than one turn, whether the value was taken or refused.
    odErrorCode([&] { ellipse->setStartParam(v); });
    EXPECT_TRUE(std::isfinite(ellipse->startParam())) << v;
    EXPECT_LE(ellipse->endParam() - ellipse->startParam(), kTwoPi + 1e-12) << v;
  }
}

TEST(EntCurveProjection, LineProjectedAlongADirection) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 5));
  line->setEndPoint(OdGePoint3d(10, 0, 5));
  const OdGePlane ground(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  OdDbCurvePtr projected;
  // Down and along X by one for each unit of height.
  ASSERT_EQ(line->getProjectedCurve(ground, OdGeVector3d(1, 0, -1), projected), eOk);
  OdGePoint3d start, end;
  projected->getStartPoint(start);
  projected->getEndPoint(end);
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(end.isEqualTo(OdGePoint3d(15, 0, 0)));
  EXPECT_TRUE(OdDbLine::cast(projected).get() != nullptr);
  // A direction within the plane never leads to it, and a zero vector leads nowhere. Both are
  // invalid input.
  EXPECT_EQ(line->getProjectedCurve(ground, OdGeVector3d::kXAxis, projected), eInvalidInput);
  EXPECT_EQ(line->getProjectedCurve(ground, OdGeVector3d(), projected), eInvalidInput);
  OdDbArcPtr arc = OdDbArc::createObject();
  // The direction is fine here, straight along the normal of the plane. It is the arc that has no
  // such projection.
  EXPECT_EQ(arc->getProjectedCurve(ground, OdGeVector3d::kZAxis, projected), eNotApplicable);
}

TEST(EntCurve, PlanesOfConicsAreThoseOfTheirNormalThroughTheirFirstPoint) {
  const OdGeVector3d tilted = OdGeVector3d(1, -2, 3).normal();
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(1, 2, 3));
  circle->setRadius(2);
  circle->setNormal(tilted);
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(-4, 0, 1));
  arc->setRadius(1.5);
  arc->setNormal(tilted);
  arc->setStartAngle(0.5);
  arc->setEndAngle(2.5);
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  ASSERT_EQ(ellipse->set(OdGePoint3d(0, 0, 5), OdGeVector3d::kZAxis, OdGeVector3d(3, 0, 0), 0.5, 0.2, 4.0), eOk);
  const OdDbCurve* curves[] = {circle.get(), arc.get(), ellipse.get()};
  for (const OdDbCurve* c : curves) {
    OdGePlane plane;
    // It starts as kNonPlanar, so the check for kPlanar passes only if the call wrote its answer.
    OdDb::Planarity planarity = OdDb::kNonPlanar;
    ASSERT_EQ(c->getPlane(plane, planarity), eOk) << OdAnsiString(c->isA()->name()).c_str();
    EXPECT_EQ(planarity, OdDb::kPlanar);
    OdGePoint3d first, mid;
    double start = 0, end = 0;
    c->getStartPoint(first);
    c->getStartParam(start);
    c->getEndParam(end);
    c->getPointAtParam((start + end) / 2, mid);
    // A right normal alone could still belong to a parallel plane elsewhere. Two points of the
    // curve, its first and its middle one, tie the plane to the curve itself.
    EXPECT_NEAR(plane.signedDistanceTo(first), 0.0, 1e-9);
    EXPECT_NEAR(plane.signedDistanceTo(mid), 0.0, 1e-9);
    OdGeVector3d n = plane.normal();
    // The ellipse was set up with the Z axis as normal, the other two with the tilted one. The
    // sign is checked as well, so a plane facing the other way fails.
    const OdGeVector3d expected = c == ellipse.get() ? OdGeVector3d::kZAxis : tilted;
    EXPECT_TRUE(n.isEqualTo(expected, OdGeTol(1e-9))) << OdAnsiString(c->isA()->name()).c_str();
  }
  // A circle without radius has no plane.
  OdDbCirclePtr dot = OdDbCircle::createObject();
  OdGePlane plane;
  OdDb::Planarity planarity;
  // Any error will do: the test asks that the call fails, not for which reason.
  EXPECT_NE(dot->getPlane(plane, planarity), eOk);
}
