// Polylines built, copied, reversed, measured, offset and split.
#include <cmath>
#include <vector>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "bar_env.h"

namespace {

// Small paths are built, passed to one helper and compared vertex by vertex with the expected
// points and bulges. make turns x, y, bulge triples into a polyline and expectVertices reads one
// back, which lets the tables state input and result in the same form. A status of 0 means
// success, while 5 and 353 come back for input that is refused. The 3D polylines have no bulges
// and are compared through their point lists.
constexpr double kPi = 3.14159265358979323846;

// The bulge describes the segment that starts at this vertex: the tangent of a quarter of the
// arc's angle, 0 for a straight line, 1 for a half circle, positive when it runs
// counter-clockwise. On the last vertex of an open path it shapes nothing.
struct Vertex {
  double x, y, bulge;
};

OdDbPolylinePtr make(const std::vector<Vertex>& vertices, bool closed = false) {
  OdGePoint3dArray points;
  OdGeDoubleArray bulges;
  for (const Vertex& v : vertices) {
    points.append(OdGePoint3d(v.x, v.y, 0));
    bulges.append(v.bulge);
  }
  OdDbPolylinePtr result;
  // A fatal assertion can't be used in a function that returns a value, so a failed build is
  // recorded here and the function goes on.
  EXPECT_EQ(MakePolylineFromPoints(points, &bulges, OdGeVector3d::kZAxis, result), 0);
  // Closing only sets the flag and adds no vertex, so a closed square still has four.
  result->setClosed(closed);
  return result;
}

// The vertices as world points with their bulges.
std::vector<Vertex> vertices(const OdDbPolyline* polyline) {
  std::vector<Vertex> result;
  // No polyline reads as no vertices, which lets a table expect {} for a part that was not made.
  if (!polyline) return result;
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    OdGePoint3d p;
    polyline->getPointAt(i, p);
    result.push_back({p.x, p.y, polyline->getBulgeAt(i)});
  }
  return result;
}

void expectVertices(const OdDbPolyline* polyline, const std::vector<Vertex>& expected, const char* what) {
  const std::vector<Vertex> actual = vertices(polyline);
  // Stops this helper before the loop can index past the shorter list. It returns from the helper
  // only, so the calling test carries on.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(actual[i].bulge, expected[i].bulge, 1e-4) << what << " vertex " << i;
  }
}

}  // namespace

TEST(BarPolylines, BuildDropsRepeatedPointsWithTheirBulges) {
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)}) points.append(p);
  OdGeDoubleArray bulges;
  // The 0.5 belongs to the second (0,0). It goes with that point, and the segment from the kept
  // first point stays straight.
  for (double b : {0.0, 0.5, 0.0}) bulges.append(b);
  OdDbPolylinePtr polyline;
  ASSERT_EQ(MakePolylineFromPoints(points, &bulges, OdGeVector3d::kZAxis, polyline), 0);
  expectVertices(polyline.get(), {{0, 0, 0}, {10, 0, 0}}, "duplicate");
  EXPECT_EQ(MakePolylineFromPoints(OdGePoint3dArray(), nullptr, OdGeVector3d::kZAxis, polyline), 5);

  // In a plane of normal -Z the vertices still lie at the given world points.
  OdGePoint3dArray below;
  for (const OdGePoint3d& p : {OdGePoint3d(1, 2, 5), OdGePoint3d(4, 6, 5), OdGePoint3d(-3, 1, 5)}) below.append(p);
  // A polyline stores 2D points in its own plane, whose x axis is mirrored for a normal of -Z. The
  // world points match only if they are converted on the way in, and z = 5 has to survive as the
  // elevation.
  ASSERT_EQ(MakePolylineFromPoints(below, nullptr, -OdGeVector3d::kZAxis, polyline), 0);
  EXPECT_EQ(polyline->normal(), -OdGeVector3d::kZAxis);
  for (unsigned int i = 0; i < below.length(); ++i) {
    OdGePoint3d p;
    polyline->getPointAt(i, p);
    EXPECT_TRUE(p.isEqualTo(below[i], OdGeTol(1e-9))) << i;
  }
}

TEST(BarPolylines, CopyMoveReverseAndMeasure) {
  OdDbPolylinePtr source = make({{0, 0, 1}, {10, 0, 0}, {20, 0, 0}});
  OdDbPolylinePtr copy;
  double length = 0;
  // The first segment is a half circle on a chord of 10, so its radius is 5 and its length 5 pi;
  // the straight one adds 10. Moving shifts the points and leaves the bulges as they are.
  ASSERT_EQ(CopyPolylineMoved(source.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 5, 0), copy, &length), 0);
  expectVertices(copy.get(), {{0, 5, 1}, {10, 5, 0}, {20, 5, 0}}, "moved copy");
  EXPECT_NEAR(length, 10 + 5 * kPi, 1e-9);
  OdDbPolylinePtr none;
  // A null source counts as success with a null result, unlike the 3D copy and the offset, which
  // give 353.
  EXPECT_EQ(CopyPolylineMoved(nullptr, OdGePoint3d(), OdGePoint3d(), none, nullptr), 0);
  EXPECT_TRUE(none.isNull());

  ASSERT_EQ(ReversePolylineWithNormal(source, OdGeVector3d::kZAxis), 0);
  // A bulge follows its segment, not its vertex. The arc ran from vertex 0 to 1 and now starts at
  // the middle vertex, and its sign flips because it is travelled the other way.
  expectVertices(source.get(), {{20, 0, 0}, {10, 0, -1}, {0, 0, 0}}, "reversed");
  EXPECT_NEAR(PolylineSegmentLength(source.get(), 1), 5 * kPi, 1e-9);
  // An index past the last segment gives 0 instead of an error.
  EXPECT_EQ(PolylineSegmentLength(source.get(), 7), 0.0);

  OdGePoint3dArray chain;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(3, 4, 0), OdGePoint3d(3, 4, 12)}) chain.append(p);
  OdDb3dPolylinePtr poly3d = Create3dPolyline(OdDb::k3dSimplePoly, chain);
  Polyline3dLength(poly3d.get(), length);
  // The segments are 5 (a 3-4-5 triangle) and 12 (straight up).
  EXPECT_DOUBLE_EQ(length, 17.0);
  poly3d->makeClosed();
  OdGePoint3dArray points;
  ASSERT_TRUE(Get3dPolylinePoints(poly3d.get(), points));
  EXPECT_EQ(points.length(), 4u);  // the first again at the end
  EXPECT_FALSE(Get3dPolylinePoints(nullptr, points));

  OdDbEntityPtr moved;
  ASSERT_EQ(CopyMoved3dPolyline(poly3d.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), moved), 0);
  points.clear();
  Get3dPolylinePoints(OdDb3dPolyline::cast(moved).get(), points);
  EXPECT_EQ(points[1], OdGePoint3d(4, 4, 0));
  OdDbEntityPtr flat;
  // The default plane is XY, so (3,4,12) comes down to (3,4,0).
  ASSERT_EQ(Project3dPolylineToPlane(poly3d.get(), OdGePlane(), flat), 0);
  points.clear();
  Get3dPolylinePoints(OdDb3dPolyline::cast(flat).get(), points);
  EXPECT_EQ(points[2], OdGePoint3d(3, 4, 0));
  EXPECT_EQ(CopyMoved3dPolyline(nullptr, OdGePoint3d(), OdGePoint3d(), moved), 353);
  EXPECT_EQ(MoveEntity(nullptr, OdGePoint3d(), OdGePoint3d(1, 1, 1)), 0);
}

TEST(BarPolylines, OffsetThroughAPointOnEitherSide) {
  OdDbPolylinePtr line = make({{0, 0, 0}, {10, 0, 0}});
  struct Case {
    OdGePoint3d base, target;
    // The signed y expected for the shifted line. In the last case the base lies beyond the line's
    // end, yet the result still spans x from 0 to 10.
    double y;
  } cases[] = {{{4, 0, 0}, {4, 3, 0}, 3}, {{4, 0, 0}, {4, -2, 0}, -2}, {{15, 0, 0}, {15, 3, 0}, 3}};
  for (const Case& c : cases) {
    for (double sign : {1.0, -1.0}) {
      // OffsetSegmentThroughPoint is given the distance with either sign, and only its status is
      // checked.
      double distance = sign * std::fabs(c.y);
      ASSERT_EQ(OffsetSegmentThroughPoint(line.get(), c.base, c.target, distance, 1), 0);
      OdDbPolylinePtr offset;
      double length = 0;
      ASSERT_EQ(OffsetPolylineThroughPoint(line.get(), c.base, c.target, offset, &length, 1), 0);
      expectVertices(offset.get(), {{0, c.y, 0}, {10, c.y, 0}}, "offset");
      EXPECT_NEAR(length, 10, 1e-9);
    }
  }
  // Lifted off the plane, the offset follows.
  OdDbPolylinePtr lifted;
  // The step from base to target splits into 3 within the plane and 2 along the normal, so the
  // start (0,0,0) goes to (0,3,2).
  ASSERT_EQ(OffsetPolylineThroughPoint(line.get(), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 2), lifted, nullptr, 1), 0);
  OdGePoint3d start;
  lifted->getStartPoint(start);
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(0, 3, 2), OdGeTol(1e-9)));

  // A target at the base gives a copy; a closed one is opened.
  OdDbPolylinePtr square = make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  OdDbPolylinePtr copy;
  // 0.005 away still counts as at the base. Opening the square adds a fifth vertex equal to the
  // first, or its closing side would be lost.
  ASSERT_EQ(OffsetPolylineThroughPoint(square.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0.005, 0, 0), copy, nullptr, 1),
            0);
  EXPECT_FALSE(copy->isClosed());
  expectVertices(copy.get(), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, "opened copy");
  EXPECT_EQ(OffsetPolylineThroughPoint(nullptr, OdGePoint3d(), OdGePoint3d(), copy, nullptr, 1), 353);

  // Shifting an open corner keeps its vertex count; the ends are put on the source's end normals.
  OdDbPolylinePtr corner = make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  OdDbPolylinePtr shifted;
  ASSERT_EQ(OffsetPolylineThroughPoint(corner.get(), OdGePoint3d(5, 0, 0), OdGePoint3d(5, 2, 0), shifted, nullptr, 1),
            0);
  // Both legs shift by 2 to the inside, to y = 2 and x = 8, and meet at (8,2).
  expectVertices(shifted.get(), {{0, 2, 0}, {8, 2, 0}, {8, 10, 0}}, "corner");
}

TEST(BarPolylines, SplitAtPoints) {
  struct Case {
    const char* name;
    std::vector<Vertex> path;
    OdGePoint3d at;
    // Turns round only the part before the point, so that both parts start at the split; the part
    // after keeps its direction.
    bool reverse;
    // The split point belongs to both parts. An arc cut in two needs new bulges: the half circle
    // has tan(180/4) = 1, and each quarter circle tan(90/4) = 0.41421356. With a positive bulge
    // from (0,0) to (10,0) the arc runs below the chord, so its middle is (5,-5). At a vertex
    // before an arc, the bulge goes to the part after only.
    std::vector<Vertex> before, after;
  } cases[] = {
      {"inside a line", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {5, 0, 0}, false,
       {{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
      {"reversed before", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {5, 0, 0}, true,
       {{5, 0, 0}, {0, 0, 0}}, {{5, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
      {"at a vertex", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {10, 0, 0}, false,
       {{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {20, 0, 0}}},
      {"at a vertex before an arc", {{0, 0, 0}, {10, 0, 0.5}, {20, 0, 0}}, {10, 0, 0}, false,
       {{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0.5}, {20, 0, 0}}},
      {"at the start", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0, 0, 0}, false,
       {}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
      {"at the end", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {20, 0, 0}, false,
       {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{20, 0, 0}}},
      {"half circle at its middle", {{0, 0, 1}, {10, 0, 0}}, {5, -5, 0}, false,
       {{0, 0, 0.41421356}, {5, -5, 0}}, {{5, -5, 0.41421356}, {10, 0, 0}}},
  };
  for (const Case& c : cases) {
    OdDbPolylinePtr path = make(c.path);
    OdDbPolylinePtr before, after;
    ASSERT_EQ(SplitPolylineAtPoint(c.at, path.get(), before, after, OdGeVector3d::kZAxis, c.reverse), 0) << c.name;
    expectVertices(before.get(), c.before, c.name);
    // The two ends differ: a split at the start gives no vertices before, while a split at the end
    // leaves a part after with one vertex.
    expectVertices(after.get(), c.after, c.name);
  }

  OdDbPolylinePtr path = make({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  // The flag picks the part to keep, true for the one before the point. The path is replaced only
  // on success, so the two refusals leave all three vertices in place.
  EXPECT_EQ(TrimPolylineAtPoint(OdGePoint3d(20, 0, 0), path, false), 353);  // the part after is one point
  EXPECT_EQ(TrimPolylineAtPoint(OdGePoint3d(0, 0, 0), path, true), 353);    // nothing before the start
  expectVertices(path.get(), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, "unchanged");
  ASSERT_EQ(TrimPolylineAtPoint(OdGePoint3d(15, 0, 0), path, true), 0);
  expectVertices(path.get(), {{0, 0, 0}, {10, 0, 0}, {15, 0, 0}}, "trimmed");
  // Closed, and the point on none of its segments.
  OdDbPolylinePtr square = make({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
  OdDbPolylinePtr before, after;
  EXPECT_EQ(SplitPolylineAtPoint(OdGePoint3d(30, 30, 0), square.get(), before, after, OdGeVector3d::kZAxis, false), 5);
}

TEST(BarPolylines, Split3dPolylines) {
  OdGePoint3dArray chain;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 10, 5)}) chain.append(p);
  OdDb3dPolylinePtr poly3d = Create3dPolyline(OdDb::k3dSimplePoly, chain);
  OdDbEntityPtr before, after;
  ASSERT_EQ(Split3dPolylineVertices(OdGePoint3d(4, 0, 0), poly3d.get(), before, after, true), 0);
  OdGePoint3dArray b, a;
  Get3dPolylinePoints(OdDb3dPolyline::cast(before).get(), b);
  Get3dPolylinePoints(OdDb3dPolyline::cast(after).get(), a);
  ASSERT_EQ(b.length(), 2u);
  EXPECT_EQ(b[0], OdGePoint3d(4, 0, 0));  // reversed: from the point back
  ASSERT_EQ(a.length(), 3u);
  EXPECT_EQ(a[0], OdGePoint3d(4, 0, 0));
  // Both pointers still hold the parts of the first split. They are let go so that the null check
  // below speaks of the second call.
  before.release();
  after.release();
  ASSERT_EQ(Split3dPolylineVertices(OdGePoint3d(0, 0, 0), poly3d.get(), before, after, false), 0);
  EXPECT_TRUE(before.isNull());  // a single point makes no polyline

  OdDb3dPolylinePtr kept = poly3d;
  // (10,5,2.5) is the middle of the second segment. The second point, (2,0,0), lies on the first,
  // and the part on that side is kept, so the result ends at the split point.
  ASSERT_EQ(Split3dPolylineAtPoint(OdGePoint3d(10, 5, 2.5), OdGePoint3d(2, 0, 0), kept), 0);
  ASSERT_FALSE(kept.isNull());
  OdGePoint3dArray k;
  Get3dPolylinePoints(kept.get(), k);
  EXPECT_EQ(k.last(), OdGePoint3d(10, 5, 2.5));
  OdDb3dPolylinePtr off = Create3dPolyline(OdDb::k3dSimplePoly, chain);
  // (50,5,0) is not on the path, which gives 5.
  EXPECT_EQ(Split3dPolylineAtPoint(OdGePoint3d(50, 5, 0), OdGePoint3d(), off), 5);
}
