// Intersection points of an entity's edges and a curve: the kinds of extension, the edge markers, the
// projection onto a plane.
#include "Ge/GeCircArc3d.h"
#include "Ge/GePlane.h"
#include "md_fixture.h"

namespace {

MdCurvePtr line(const OdGePoint3d& a, const OdGePoint3d& b) { return MdCurvePtr(new OdGeLineSeg3d(a, b)); }

struct IntersectTest : ModelerTest {
  md::CMdModeler* full() { return static_cast<md::CMdModeler*>(m); }
  // The unit square in z = 0 as a region.
  BODY* square() {
    OdArray<MdCurvePtr> c;
    const OdGePoint3d p[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) c.append(line(p[i], p[(i + 1) % 4]));
    MdBodyArray bodies;
    std::list<MdCurvePtr> used;
    EXPECT_EQ(1, m->createRegions(c, 256, bodies, used, OdRxObjectPtrArray()));
    EXPECT_EQ(1u, bodies.size());
    return bodies.isEmpty() ? nullptr : bodies[0];
  }
  static bool hasPoint(const OdGePoint3dArray& pts, const OdGePoint3d& p) {
    for (const OdGePoint3d& q : pts)
      if (q.distanceTo(p) < 1e-6) return true;
    return false;
  }
};

}  // namespace

TEST_F(IntersectTest, KindsExtendTheCurveTheEntityOrBoth) {
  BODY* sq = square();
  ASSERT_NE(nullptr, sq);
  struct Case {
    OdGePoint3d from, to;
    int32_t kind;
    unsigned points;
  } cases[] = {
      {{-1, 0.5, 0}, {2, 0.5, 0}, 0, 2},     // through the middle: both sides
      {{-3, 0.5, 0}, {-1, 0.5, 0}, 0, 0},    // ending short
      {{-3, 0.5, 0}, {-1, 0.5, 0}, 1, 0},    // the entity extended: nothing on the curve
      {{-3, 0.5, 0}, {-1, 0.5, 0}, 2, 2},    // the curve extended: the points on the entity
      {{-3, 0.5, 0}, {-1, 0.5, 0}, 3, 2},    // both extended; the parallel sides give none
      {{-1, 2, 0}, {2, 2, 0}, 2, 0},         // the curve extended misses the square (parallel to two)
      {{0.5, 0.5, -1}, {0.5, 0.5, 1}, 0, 0}, // through the face, not its edges
  };
  for (const Case& c : cases) {
    OdGePoint3dArray pts;
    EXPECT_EQ(1, full()->intersectWith(sq, line(c.from, c.to), c.kind, pts, 0, 0)) << c.kind;
    EXPECT_EQ(c.points, pts.size()) << c.kind << " from x " << c.from.x;
    if (c.points == 2) {
      EXPECT_TRUE(hasPoint(pts, OdGePoint3d(0, 0.5, 0)));
      EXPECT_TRUE(hasPoint(pts, OdGePoint3d(1, 0.5, 0)));
    }
  }
  // Points are appended to what the array holds.
  OdGePoint3dArray pts;
  pts.append(OdGePoint3d(7, 7, 7));
  EXPECT_EQ(1, full()->intersectWith(sq, line({-1, 0.5, 0}, {2, 0.5, 0}), 0, pts, 0, 0));
  ASSERT_EQ(3u, pts.size());
  EXPECT_EQ(OdGePoint3d(7, 7, 7), pts[0]);
  // A placed entity meets the curve where it is placed.
  OdGeMatrix3d up = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 4));
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), 256, &up);
  pts.clear();
  EXPECT_EQ(1, full()->intersectWith(b, line({-1, 0.5, 4}, {2, 0.5, 4}), 0, pts, 0, 0));
  EXPECT_EQ(2u, pts.size());
  EXPECT_TRUE(hasPoint(pts, OdGePoint3d(0, 0.5, 4)));
  api_del_entity(sq);
  api_del_entity(b);
}

TEST_F(IntersectTest, MarkersSelectOneEdgeOnEitherSide) {
  BODY* sq = square();
  ASSERT_NE(nullptr, sq);
  ENTITY_LIST edges;
  api_get_edges(sq, edges);
  ASSERT_EQ(4, edges.count());
  // A slanted line whose extension meets every side's line once.
  MdCurvePtr slant = line({-1, -0.1, 0}, {2, 0.8, 0});
  struct Case {
    int32_t entityMarker, curveMarker;
    unsigned points;
    int edge;  // the entity's edge the point lies on (0-based), or -1
  } cases[] = {
      {0, 0, 4, -1}, {5, 0, 4, -1}, {-2, 0, 4, -1},  // not of the form 4n + 2: all edges
      {6, 0, 1, 0},  {10, 0, 1, 1}, {18, 0, 1, 3},   // edge 1, 2 and 4
      {22, 0, 0, -1}, {2, 0, 0, -1},                 // beyond the list, and edge 0: none
      {0, 6, 4, -1}, {0, 10, 0, -1},                 // the curve's one edge, and a second it lacks
  };
  for (const Case& c : cases) {
    OdGePoint3dArray pts;
    EXPECT_EQ(1, full()->intersectWith(sq, slant, 3, pts, c.entityMarker, c.curveMarker)) << c.entityMarker;
    ASSERT_EQ(c.points, pts.size()) << c.entityMarker << " " << c.curveMarker;
    if (c.edge >= 0) {
      EDGE* e = static_cast<EDGE*>(edges[c.edge]);
      SPAposition root;
      SPAunit_vector dir;
      ASSERT_TRUE(is_curve_linear(e, root, dir));
      EXPECT_TRUE(is_on_line(md::spa(pts[0]), root, dir, 1e-6)) << c.entityMarker;
    }
  }
  api_del_entity(sq);
}

TEST_F(IntersectTest, ProjectedOntoAPlane) {
  ENTITY* disc = nullptr;
  ASSERT_EQ(1, m->createRegionFromCurve(MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 1)), 256,
                                        disc));
  const OdGePlane ground(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
  // A line high above that crosses the circle in plan: the points lie in the circle's plane. The
  // caller's earlier point is left where it was.
  OdGePoint3dArray pts;
  pts.append(OdGePoint3d(5, 5, 5));
  EXPECT_EQ(1, full()->intersectWithProjected(disc, line({-2, 0, 10}, {2, 0, 10}), 0, ground, pts, 0, 0));
  ASSERT_EQ(3u, pts.size());
  EXPECT_EQ(OdGePoint3d(5, 5, 5), pts[0]);
  EXPECT_TRUE(hasPoint(pts, OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE(hasPoint(pts, OdGePoint3d(-1, 0, 0)));
  // Short of the circle in plan: none, bounded; extended, the two again.
  pts.clear();
  EXPECT_EQ(1, full()->intersectWithProjected(disc, line({-4, 0, 10}, {-2, 0, 10}), 0, ground, pts, 0, 0));
  EXPECT_EQ(0u, pts.size());
  EXPECT_EQ(1, full()->intersectWithProjected(disc, line({-4, 0, 10}, {-2, 0, 10}), 3, ground, pts, 0, 0));
  EXPECT_EQ(2u, pts.size());
  // Everything in the plane y = 0 projected onto it: the box of the wires has no y extent, the crossing
  // is still found (an upright line against a level one).
  BODY* upright = md::makeWireFromCurve(OdGeLineSeg3d(OdGePoint3d(0, 0, -1), OdGePoint3d(0, 0, 1)));
  ASSERT_NE(nullptr, upright);
  pts.clear();
  EXPECT_EQ(1, full()->intersectWithProjected(upright, line({-1, 0, 0}, {1, 0, 0}), 0,
                                              OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis), pts, 0, 0));
  ASSERT_EQ(1u, pts.size());
  EXPECT_TRUE(hasPoint(pts, OdGePoint3d(0, 0, 0)));
  // No entity, or a curve that makes no wire: 0, the points untouched.
  pts.clear();
  EXPECT_EQ(0, full()->intersectWithProjected(nullptr, line({-1, 0, 0}, {1, 0, 0}), 0, ground, pts, 0, 0));
  EXPECT_EQ(0, full()->intersectWith(disc, MdCurvePtr(), 0, pts, 0, 0));
  EXPECT_EQ(0u, pts.size());
  api_del_entity(disc);
  api_del_entity(upright);
}
