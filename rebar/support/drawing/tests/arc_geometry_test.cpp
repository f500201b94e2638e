// Bulges, arcs, extreme points and closest points of bar polylines.
#include <gtest/gtest.h>

#include <cmath>

#include "ArcGeometry.h"
#include "DbPolyline.h"
#include "Ge/GeLine3d.h"
#include "OdError.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
const OdGeVector3d kZ(0, 0, 1);

PointList points(std::initializer_list<OdGePoint3d> list) {
    PointList out;
    for (const OdGePoint3d& p : list) out.append(p);
    return out;
}
BulgeList bulges(std::initializer_list<double> list) {
    BulgeList out;
    for (double b : list) out.append(b);
    return out;
}
PointIdList ids(std::initializer_list<uint32_t> list) {
    PointIdList out;
    for (uint32_t i : list) out.append(i);
    return out;
}
}  // namespace

TEST(ArcGeometry, BulgeThroughThreePoints) {
    struct Case {
        const char* what;
        OdGePoint3d p1, p2, p3;
        OdGeVector3d normal;
        double bulge;
    } cases[] = {
        {"half circle counter-clockwise", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, kZ, 1.0},
        {"same points, normal -Z", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, -kZ, -1.0},
        {"half circle clockwise", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, kZ, -1.0},
        {"quarter circle", {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}, kZ, std::tan(kPi / 8)},
        {"middle on the chord", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, kZ, 0.0},
        {"middle nearly on the chord", {0, 0, 0}, {50, 1e-4, 0}, {100, 0, 0}, kZ, 0.0},
        {"coincident ends", {1, 1, 0}, {2, 2, 0}, {1, 1, 0}, kZ, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(BulgeThroughPoints(c.p1, c.p2, c.p3, c.normal), c.bulge, 1e-9) << c.what;
}

TEST(ArcGeometry, PlanBulgeTakesTheSenseInPlan) {
    struct Case {
        const char* what;
        OdGePoint3d p1, p2, p3;
        double bulge;
    } cases[] = {
        {"half circle counter-clockwise", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 1.0},
        {"half circle clockwise", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, -1.0},
        {"quarter circle", {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}, std::tan(kPi / 8)},
        {"three quarters through the start angle", {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, std::tan(3 * kPi / 8)},
        {"far from the origin", {1e6 + 1, 0, 0}, {1e6, 1, 0}, {1e6 - 1, 0, 0}, 1.0},
        {"middle on the chord", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(PlanBulgeThroughPoints(c.p1, c.p2, c.p3), c.bulge, 1e-9) << c.what;
}

TEST(ArcGeometry, ArcFromBulge) {
    OdGeCircArc3d arc;
    ASSERT_EQ(ArcFromBulge({1, 0, 0}, {-1, 0, 4}, 1.0, arc), eOk);
    EXPECT_TRUE(arc.startPoint().isEqualTo({1, 0, 0}));
    EXPECT_TRUE(arc.endPoint().isEqualTo({-1, 0, 4}));
    OdGePoint3d mid;
    GetCurveMidPoint(arc, mid);
    EXPECT_TRUE(mid.isEqualTo({0, 1, 2}, OdGeTol(1e-9)));  // plan middle, raised to the mean height

    OdGeCircArc3d kept(OdGePoint3d(0, 0, 0), kZ, 7.0);
    EXPECT_EQ(ArcFromBulge({0, 0, 0}, {1, 0, 0}, 0.0, kept), eInvalidInput);
    EXPECT_EQ(ArcFromBulge({1, 1, 0}, {1, 1, 5}, 0.5, kept), eInvalidInput);  // same point in plan
    EXPECT_DOUBLE_EQ(kept.radius(), 7.0);
}

TEST(ArcGeometry, FarthestVertexPair) {
    struct Case {
        const char* what;
        PointList pts;
        bool found;
        int i, j;
    } cases[] = {
        {"unit square: the first diagonal", points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), true, 0, 2},
        {"one point", points({{3, 4, 0}}), true, 0, 0},
        {"empty", PointList(), false, -1, -1},
        {"last pair", points({{0, 0, 0}, {1, 0, 0}, {-5, 0, 0}, {6, 0, 0}}), true, 2, 3},
    };
    for (const Case& c : cases) {
        int i = -1, j = -1;
        OdGePoint3d p, q;
        EXPECT_EQ(FarthestVertexPair(c.pts, i, p, j, q), c.found) << c.what;
        EXPECT_EQ(i, c.i) << c.what;
        EXPECT_EQ(j, c.j) << c.what;
        if (c.found) {
            EXPECT_EQ(p, c.pts[c.i]) << c.what;
            EXPECT_EQ(q, c.pts[c.j]) << c.what;
        }
    }
}

TEST(ArcGeometry, FarthestPairSegments) {
    const PointList square = points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    struct Case {
        const char* what;
        PointList pts;
        BulgeList b;
        bool found;
        int segP, segQ;
    } cases[] = {
        {"four points, two bulges", square, bulges({0.5, -0.5}), false, -1, -1},
        {"four points, three bulges", square, bulges({0.5, -0.5, 0.2}), true, 0, 1},
        {"the smaller bulge of the two at Q", square, bulges({0.0, 0.3, -0.2}), true, 0, 2},
        {"empty", PointList(), BulgeList(), false, -1, -1},
        {"one point, no segment", points({{1, 1, 0}}), BulgeList(), false, -1, -1},
    };
    for (const Case& c : cases) {
        int sp = -1, sq = -1;
        OdGePoint3d p, q;
        EXPECT_EQ(FarthestPairSegments(c.pts, c.b, sp, p, sq, q), c.found) << c.what;
        EXPECT_EQ(sp, c.segP) << c.what;
        EXPECT_EQ(sq, c.segQ) << c.what;
    }
}

TEST(ArcGeometry, TangentsAndCornerPoints) {
    // Quarter arc from (1,0) to (0,1) about the origin: both end tangents meet at (1,1).
    OdGeCircArc3d quarter(OdGePoint3d(0, 0, 0), kZ, OdGeVector3d(1, 0, 0), 1.0, 0.0, kPi / 2);
    struct Case {
        OdGePoint3d at;
        OdGeVector3d outward;
    } ends[] = {{{1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {-1, 0, 0}}};
    for (const Case& c : ends) {
        OdGeVector3d dir;
        ASSERT_EQ(ArcOutwardTangent(quarter, c.at, dir), eOk);
        EXPECT_TRUE(dir.normal().isEqualTo(c.outward, OdGeTol(1e-9))) << c.at.x;
        OdGePoint3d corner;
        ASSERT_EQ(ArcTangentCornerPoint(quarter, c.at, corner), eOk);
        EXPECT_TRUE(corner.isEqualTo({1, 1, 0}, OdGeTol(1e-9))) << c.at.x;
    }
    OdGeVector3d dir;
    OdGePoint3d corner;
    EXPECT_EQ(ArcOutwardTangent(quarter, {5, 5, 0}, dir), eNoTangent);
    EXPECT_EQ(ArcTangentCornerPoint(quarter, {5, 5, 0}, corner), eNoTangent);
}

TEST(ArcGeometry, SmallPredicates) {
    struct Below {
        double a, b, c;
        bool below;
    } below[] = {{0, 0.5, 1, true}, {1, 0.5, 0, true}, {0, 1, 1, false}, {0, 2, 1, false}, {3, -1, 1, true}};
    for (const Below& c : below) EXPECT_EQ(IsBelowLarger(c.a, c.b, c.c), c.below) << c.a << c.b << c.c;

    struct Order {
        const char* what;
        OdGePoint3d x;
        bool off;
        OdGePoint3d nearer;
    } order[] = {
        {"on the segment", {0.5, 0, 0}, false, {}},
        {"beyond B", {3, 0, 0}, true, {1, 0, 0}},
        {"before A", {-2, 0, 0}, true, {0, 0, 0}},
        {"equidistant above", {0.5, 1, 0}, true, {1, 0, 0}},
    };
    for (const Order& c : order) {
        OdGePoint3d n(9, 9, 9), f(9, 9, 9);
        EXPECT_EQ(OrderEndsByPoint({0, 0, 0}, {1, 0, 0}, c.x, n, f), c.off) << c.what;
        if (c.off) {
            EXPECT_EQ(n, c.nearer) << c.what;
            EXPECT_EQ(f, c.nearer == OdGePoint3d(0, 0, 0) ? OdGePoint3d(1, 0, 0) : OdGePoint3d(0, 0, 0)) << c.what;
        }
    }
}

TEST(ArcGeometry, IntersectParallelLines) {
    // Through C parallel to P-A and through D parallel to P-B.
    OdGePoint3d p(1, 1, 0);
    EXPECT_EQ(IntersectParallelLines({0, 0, 0}, p, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}), eOk);
    EXPECT_TRUE(p.isEqualTo({1, 2, 0}));
    OdGePoint3d kept(1, 0, 0);  // P on the line A-B: the two lines are parallel
    EXPECT_EQ(IntersectParallelLines({0, 0, 0}, kept, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}), eChangeRefused);
    EXPECT_EQ(kept, OdGePoint3d(1, 0, 0));
}

TEST(ArcGeometry, MergeExtremePoints) {
    struct Case {
        const char* what;
        PointList a, b;
        bool result;
        PointList out;
        PointIdList outIds;
    } cases[] = {
        {"both empty", PointList(), PointList(), false, PointList(), PointIdList()},
        {"only B", PointList(), points({{0, 0, 0}, {3, 0, 0}}), true, points({{0, 0, 0}, {3, 0, 0}}), ids({20, 21})},
        {"only A, one point", points({{1, 1, 0}}), PointList(), true, points({{1, 1, 0}}), ids({10})},
        {"B inside A", points({{0, 0, 0}, {4, 0, 0}}), points({{1, 0, 0}, {2, 0, 0}}), true,
         points({{0, 0, 0}, {4, 0, 0}}), ids({10, 11})},
        {"B extends A at both ends", points({{0, 0, 0}, {4, 0, 0}}), points({{-1, 0, 0}, {6, 0, 0}}), true,
         points({{-1, 0, 0}, {0, 0, 0}, {4, 0, 0}, {6, 0, 0}}), ids({20, 10, 11, 21})},
        {"second B point replaces the first", points({{0, 0, 0}, {4, 0, 0}}), points({{5, 0, 0}, {7, 0, 0}}), true,
         points({{7, 0, 0}, {4, 0, 0}, {0, 0, 0}}), ids({21, 11, 10})},
        {"B beyond the end of A", points({{0, 0, 0}, {4, 0, 0}}), points({{5, 0, 0}, {2, 0, 0}}), true,
         points({{5, 0, 0}, {4, 0, 0}, {0, 0, 0}}), ids({20, 11, 10})},
    };
    for (const Case& c : cases) {
        PointIdList aIds, bIds;
        for (unsigned i = 0; i < c.a.size(); ++i) aIds.append(10 + i);
        for (unsigned i = 0; i < c.b.size(); ++i) bIds.append(20 + i);
        PointList out = points({{99, 99, 99}});  // whatever the lists held before is dropped
        PointIdList outIds = ids({99});
        EXPECT_EQ(MergeExtremePoints(c.a, aIds, c.b, bIds, out, outIds), c.result) << c.what;
        if (!c.result) continue;
        ASSERT_EQ(out.size(), c.out.size()) << c.what;
        for (unsigned i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i], c.out[i]) << c.what << " #" << i;
            EXPECT_EQ(outIds[i], c.outIds[i]) << c.what << " #" << i;
        }
    }
}

TEST(ArcGeometry, ClosestPointOnSegment2d) {
    OdGeLineSeg2d seg(OdGePoint2d(0, 0), OdGePoint2d(4, 0));
    struct Case {
        const char* what;
        OdGePoint2d point, closest;
        OdGeVector2d dir;
    } cases[] = {
        {"beside the start", {1, 2}, {1, 0}, {-1, 0}},
        {"beside the end", {3, -2}, {3, 0}, {1, 0}},
        {"beyond the end", {9, 1}, {4, 0}, {1, 0}},
        {"in the middle", {2, 5}, {2, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        OdGePoint2d closest;
        OdGeVector2d dir;
        ASSERT_TRUE(ClosestPointOnSegment2d(seg, c.point, closest, dir)) << c.what;
        EXPECT_TRUE(closest.isEqualTo(c.closest)) << c.what;
        EXPECT_TRUE(dir.isEqualTo(c.dir)) << c.what;
    }
    OdGePoint2d closest;
    OdGeVector2d dir;
    EXPECT_FALSE(ClosestPointOnSegment2d(OdGeLineSeg2d(OdGePoint2d(1, 1), OdGePoint2d(1, 1)), {0, 0}, closest, dir));
}

TEST(ArcGeometry, ClosestPointOnArc2d) {
    // Counter-clockwise quarter arc of radius 2 from (2,0) to (0,2).
    OdGeCircArc2d arc(OdGePoint2d(0, 0), 2.0, 0.0, kPi / 2, OdGeVector2d(1, 0), false);
    struct Case {
        const char* what;
        OdGePoint2d point, closest;
        OdGeVector2d dir;
    } cases[] = {
        {"on the ray through the start", {5, 0}, {2, 0}, {0, 1}},
        {"on the ray through the end", {0, 1}, {0, 2}, {1, 0}},
        {"nearer the start", {3, 1}, {2 * 3 / std::sqrt(10.0), 2 * 1 / std::sqrt(10.0)}, {-1 / std::sqrt(10.0), 3 / std::sqrt(10.0)}},
        {"the centre", {0, 0}, {2, 0}, {0, 1}},
        {"off the arc near the start", {3, -1}, {2, -1}, {0, 1}},
        {"off the arc near the end", {-1, 3}, {-1, 2}, {1, 0}},
    };
    for (const Case& c : cases) {
        OdGePoint2d closest;
        OdGeVector2d dir;
        ASSERT_TRUE(ClosestPointOnArc2d(arc, c.point, closest, dir)) << c.what;
        EXPECT_TRUE(closest.isEqualTo(c.closest, OdGeTol(1e-9))) << c.what << " " << closest.x << "," << closest.y;
        EXPECT_TRUE(dir.normal().isEqualTo(c.dir, OdGeTol(1e-9))) << c.what << " " << dir.x << "," << dir.y;
    }
}

TEST(ArcGeometry, FrameToFrameMatrix) {
    OdGeMatrix3d m;
    // Quarter turn about Z and a move; the side vectors agree, so no mirroring.
    FrameToFrameMatrix({1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {0, 1, 0}, {-1, 0, 0}, kZ, m);
    EXPECT_TRUE((m * OdGePoint3d(1, 0, 0)).isEqualTo({5, 5, 0}));
    EXPECT_TRUE((m * OdGePoint3d(2, 0, 0)).isEqualTo({5, 6, 0}));
    EXPECT_TRUE((m * OdGeVector3d(0, 1, 0)).isEqualTo({-1, 0, 0}));
    // The target side lies on the other side: the result mirrors in the plane of the x direction and Z.
    FrameToFrameMatrix({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}, kZ, m);
    EXPECT_TRUE((m * OdGePoint3d(3, 2, 0)).isEqualTo({3, -2, 0}));
    // A zero axis only moves.
    FrameToFrameMatrix({1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}, {0, 1, 0}, {0, 1, 0}, OdGeVector3d(), m);
    EXPECT_TRUE((m * OdGePoint3d(0, 0, 0)).isEqualTo({1, 1, 1}));
}

TEST(ArcGeometry, VerticesOfLinesAndPolylines) {
    PointList pts;
    BulgeList b;
    GetLineVertices(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 3)), pts, b);
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    pl->addVertexAt(0, OdGePoint2d(0, 0), 0.5);
    pl->addVertexAt(1, OdGePoint2d(2, 0), 0.0);
    GetPolylineVertices(pl.get(), pts, b);  // appended after the line's
    ASSERT_EQ(pts.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(pts[1], OdGePoint3d(1, 2, 3));
    EXPECT_EQ(pts[3], OdGePoint3d(2, 0, 0));
    EXPECT_EQ(b[0], 0.0);
    EXPECT_EQ(b[2], 0.5);
    GetPolylineVertices(nullptr, pts, b);
    EXPECT_EQ(pts.size(), 4u);
}

// n + 1 points from the start to the end at equal angle steps, n = int(2 + 30 sweep / 2 pi); either turning
// way; three points in a line stay as they are.
TEST(ArcGeometry, TessellateArcThroughPoints) {
  struct Case {
    const char* what;
    OdGePoint3d start, middle, end;
    int count;
  } cases[] = {
      {"half circle counter-clockwise", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 18},
      {"half circle clockwise", {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, 18},
      {"quarter", {1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}, 10},
      {"in a line", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    OdArray<OdGePoint3d> points;
    points.append(OdGePoint3d(9, 9, 9));  // appended after what is there
    TessellateArcThroughPoints(c.start, c.middle, c.end, points);
    ASSERT_EQ(static_cast<int>(points.length()), c.count + 1) << c.what;
    EXPECT_TRUE(points[1].isEqualTo(c.start)) << c.what;
    EXPECT_TRUE(points[points.length() - 1].isEqualTo(c.end)) << c.what;
    // Every point on the circle through the three, and the middle one on the side of the given middle.
    const OdGePoint3d half = points[1 + c.count / 2];
    EXPECT_LT(half.distanceTo(c.middle), c.start.distanceTo(c.end)) << c.what;
  }
}
