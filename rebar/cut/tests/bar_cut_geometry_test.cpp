// The bar cut's computation: the fillets of its bends, the hooks of its anchors, the splits of its
// polyline at the cut and depth planes, the scheme line search, and the whole computation from a bar
// placed in a formwork cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "Ge/GeLine3d.h"
#include "OdError.h"
#include "OvGe.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "cut_probe.h"
#include "row_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A working point; arc marks an arc start, radius the bend radius.
struct W {
  double x, y, z;
  bool arc = false;
  double radius = 0.0;
};
// Records at the working points (their definition points too), appended to the list.
void appendRecords(YlRcBarVertexArray& list, const std::vector<W>& points) {
  for (const W& w : points) {
    auto* v = new YlRcBarVertex(OdGePoint3d(w.x, w.y, w.z), OdGeVector3d(), 0.0, w.arc);
    v->axisPoint = v->point;
    v->fillet = w.radius;
    list.append(v);
  }
}
std::unique_ptr<YlRcBarVertexArray> listOf(const std::vector<W>& points) {
  auto list = std::make_unique<YlRcBarVertexArray>();
  appendRecords(*list, points);
  return list;
}

std::vector<bool> insideMarks(const YlRcBarVertexArray& list) {
  std::vector<bool> marks;
  for (int i = 0; i < list.length(); ++i) marks.push_back(list.getAt(i)->freeSegment);
  return marks;
}
std::vector<bool> arcMarks(const YlRcBarVertexArray& list) {
  std::vector<bool> marks;
  for (int i = 0; i < list.length(); ++i) marks.push_back(list.getAt(i)->arcStart);
  return marks;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The slab of the view: the cut plane z 0 in front, the depth plane z -10 behind, looking along -Z.
CutProbePtr slabProbe() {
  CutProbePtr cut = newProbe();
  cut->cutPlane.set(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  cut->depthPlane.set(OdGePoint3d(0, 0, -10), OdGeVector3d::kZAxis);
  cut->projectDir = OdGeVector3d::kZAxis;
  return cut;
}

class CutGeometry : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A formwork cut in the world's XY plane.
  OdDbObjectId formworkCut() { return append(YlRcFormworkCut::createObject().get()); }
  // A bar of the definition placed by the matrix in the formwork cut (none: no formwork cut).
  OdDbObjectId placed(YlRcBarDefinition* definition, const OdGeMatrix3d& matrix, const OdDbObjectId& cut) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = drawing.get()->addOdDbObject(definition);
    bar->formworkCutId = cut;
    bar->transformBy(matrix);
    return append(bar.get());
  }
  // A zigzag of 14 vertices, every third an arc's start, with a hook at each end, placed by the matrix.
  OdDbObjectId hookedZigzag(const OdGeMatrix3d& matrix, const OdDbObjectId& cut) {
    std::vector<W> zigzag;
    for (int i = 0; i < 14; ++i)
      zigzag.push_back({0.1 * i, (i % 2) * 0.05, 0.004 - 0.001 * i, i % 3 == 0 && i + 2 < 14});
    YlRcBarDefinitionPtr made = makeBar({{0, 0, 0}, {1, 0, 0}});
    made->vertices->clear();
    appendRecords(*made->vertices, zigzag);
    made->anchors[0] = made->anchors[1] = YlRcBarAnchor(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.08, 8.0);
    const OdDbObjectId reference = placed(made.get(), matrix, cut);
    made.release();
    return reference;
  }
  // A cut of the placed bar in the slab of the view, with the bar's placement.
  CutProbePtr cutOf(const OdDbObjectId& reference, const OdDbObjectId& cut, const OdGeMatrix3d& matrix) {
    YlRcBarReferencePtr bar = reference.safeOpenObject();
    CutProbePtr probe(new CutProbe(bar->getBarDefinitionId(), reference, cut, &matrix,
                                   OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis),
                                   OdGePlane(OdGePoint3d(0, 0, -10), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                                   OdDbObjectId()),
                      kOdRxObjAttach);
    return probe;
  }
  ScratchDrawing drawing;
};

// ---- fillets

TEST_F(CutGeometry, TheFilletOfACornerAtTheOrigin) {
  CutProbePtr cut = newProbe();
  auto list = listOf({{100, 0, 0}, {0, 0, 0, false, 10}, {0, 100, 0}});
  int i = 1, n = 3;
  OdGePoint3d p[3];
  ASSERT_EQ(cut->solvePointsInFillet(list.get(), i, n, p), 0);
  const OdGeTol tol(1e-4);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint3d(10, 0, 0), tol));
  EXPECT_TRUE(p[1].isEqualTo(OdGePoint3d(2.9289, 2.9289, 0), tol)) << p[1].x;
  EXPECT_TRUE(p[2].isEqualTo(OdGePoint3d(0, 10, 0), tol));
  EXPECT_EQ(list->length(), 3);  // the list stays as it is
}

TEST_F(CutGeometry, CornersWithoutAFillet) {
  struct Case {
    const char* what;
    std::vector<W> points;
    int index;
    Orva::ErrorStatus status;
  };
  const Case cases[] = {
      {"the first vertex", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 0, 5},
      {"an arc before", {{0, 0, 0, true}, {50, 10, 0}, {100, 0, 0, false, 10}, {100, 100, 0}}, 2, 353},
      {"an arc's end two before", {{0, 0, 0}, {50, 0, 0, true}, {75, 10, 0}, {100, 0, 0, false, 10}, {100, 100, 0}},
       3, 353},
      {"an arc starting at the corner", {{0, 0, 0}, {100, 0, 0, true, 10}, {150, 50, 0}, {100, 100, 0}}, 1, 353},
      {"a straight run", {{-100, 0, 0}, {0, 0, 0, false, 10}, {100, 0, 0}}, 1, 353},
      {"a leg of no length", {{0, 0, 0}, {0, 0, 0, false, 10}, {100, 0, 0}}, 1, 353},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = newProbe();
    auto list = listOf(c.points);
    int i = c.index, n = list->length();
    OdGePoint3d p[3];
    EXPECT_EQ(cut->solvePointsInFillet(list.get(), i, n, p), c.status);
  }
}

// Legs almost folded onto each other: the arc's middle stays within five radii of the corner, the tangent
// points stop 1e-5 short of the neighbours.
TEST_F(CutGeometry, AFoldedCorner) {
  CutProbePtr cut = newProbe();
  auto list = listOf({{100, 0, 0}, {0, 0, 0, false, 10}, {80, 0.001, 0}});
  int i = 1, n = 3;
  OdGePoint3d p[3];
  ASSERT_EQ(cut->solvePointsInFillet(list.get(), i, n, p), 0);
  EXPECT_LE(p[1].distanceTo(OdGePoint3d::kOrigin), 50.0 + 1e-9);
  EXPECT_NEAR(p[0].distanceTo(OdGePoint3d(100, 0, 0)), 1e-5, 1e-9);
  EXPECT_NEAR(p[2].distanceTo(OdGePoint3d(80, 0.001, 0)), 1e-5, 1e-9);
}

// ---- hooks

TEST_F(CutGeometry, HooksAtBothEnds) {
  // A straight bar of 1 m along X, diameter 0.01; hooks bent by 4 diameters back along Y.
  YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}});
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.1, 10.0);
  definition->setAnchorsSimple(std::vector<YlRcBarAnchor>{hook, hook}.data());
  CutProbePtr cut = newProbe();
  cut->defId = drawing.get()->addOdDbObject(definition.get());
  const YlRcBarVertexArray* own = nullptr;
  definition->getVertices(&own, nullptr, nullptr, nullptr, nullptr, nullptr);
  delete cut->workVertices;
  cut->workVertices = new YlRcBarVertexArray(*own);
  definition->getAnchors(cut->anchors);
  ASSERT_EQ(cut->makeAnchors(cut->workVertices), 0);
  const YlRcBarVertexArray& v = *cut->workVertices;
  ASSERT_EQ(v.length(), 8);
  // Tail end, hook end (arc start), middle, hook start moved in by R + d/2 = 0.03; the same at the end.
  const double R = 0.025;
  const OdGeTol tol(1e-9);
  EXPECT_EQ(arcMarks(v), (std::vector<bool>{false, true, false, false, true, false, false, false}));
  EXPECT_TRUE(v.getAt(3)->axisPoint.isEqualTo(OdGePoint3d(0.03, 0, 0), tol));
  EXPECT_TRUE(v.getAt(1)->axisPoint.isEqualTo(OdGePoint3d(0.03, 2 * R, 0), tol));
  EXPECT_TRUE(v.getAt(2)->axisPoint.isEqualTo(OdGePoint3d(0.03 - R, R, 0), tol));
  // The tail goes on from the hook's end the way the hook runs there: back along the bar.
  EXPECT_TRUE(v.getAt(0)->axisPoint.isEqualTo(OdGePoint3d(0.13, 2 * R, 0), tol)) << v.getAt(0)->axisPoint.x;
  EXPECT_TRUE(v.getAt(4)->axisPoint.isEqualTo(OdGePoint3d(0.97, 0, 0), tol));
  EXPECT_TRUE(v.getAt(6)->axisPoint.isEqualTo(OdGePoint3d(0.97, 2 * R, 0), tol));
  EXPECT_TRUE(v.getAt(7)->axisPoint.isEqualTo(OdGePoint3d(0.87, 2 * R, 0), tol));
  // The new records keep the hook's end as their definition point.
  EXPECT_TRUE(v.getAt(0)->point.isEqualTo(v.getAt(1)->axisPoint, tol));

  // Anchors of kind 0 add nothing.
  cut->anchors[0] = cut->anchors[1] = YlRcBarAnchor();
  auto plain = listOf({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(cut->makeAnchors(plain.get()), 0);
  EXPECT_EQ(plain->length(), 2);
  YlRcBarVertexArray empty;
  EXPECT_EQ(cut->makeAnchors(&empty), 353);
}

// An end that coincides with its neighbour is hooked one vertex further in, and the end vertex goes: the
// hook's tail is the bar's end, with no piece from the old end to the tail.
TEST_F(CutGeometry, AHookAtAnEndThatCoincidesWithItsNeighbour) {
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.1, 10.0);
  const OdGeTol tol(1e-9);
  struct Case {
    std::vector<W> points;
    int grown;  // vertices the start hook adds
  } cases[] = {{{{0, 0, 0}, {0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}, 2}, {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points.size());
    YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}});
    CutProbePtr cut = newProbe();
    cut->defId = drawing.get()->addOdDbObject(definition.get());
    cut->workVertices->clear();
    appendRecords(*cut->workVertices, c.points);
    const int before = cut->workVertices->length();
    cut->makeOneAnchor(hook, 0, 1, cut->workVertices);
    const YlRcBarVertexArray& v = *cut->workVertices;
    EXPECT_EQ(v.length(), before + c.grown);
    if (c.grown == 0) continue;
    // Tail end, hook end (an arc start), its middle, then the second vertex as the hook's start.
    EXPECT_EQ(arcMarks(v), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_TRUE(v.getAt(0)->axisPoint.isEqualTo(OdGePoint3d(0.13, 0.05, 0), tol)) << v.getAt(0)->axisPoint.x;
    EXPECT_TRUE(v.getAt(3)->axisPoint.isEqualTo(OdGePoint3d(0.03, 0, 0), tol));
    for (int i = 0; i < v.length(); ++i) EXPECT_FALSE(v.getAt(i)->axisPoint.isEqualTo(OdGePoint3d::kOrigin, tol)) << i;
  }
  // The same at the end: the hook's records follow its start and the tail is the last.
  YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}});
  CutProbePtr cut = newProbe();
  cut->defId = drawing.get()->addOdDbObject(definition.get());
  cut->workVertices->clear();
  appendRecords(*cut->workVertices, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  cut->makeOneAnchor(hook, 3, 2, cut->workVertices);
  const YlRcBarVertexArray& v = *cut->workVertices;
  ASSERT_EQ(v.length(), 6);
  EXPECT_EQ(arcMarks(v), (std::vector<bool>{false, false, true, false, false, false}));
  EXPECT_TRUE(v.getAt(2)->axisPoint.isEqualTo(OdGePoint3d(0.97, 0, 0), tol));
  EXPECT_TRUE(v.getAt(3)->axisPoint.isEqualTo(OdGePoint3d(0.995, 0.025, 0), tol));
  EXPECT_TRUE(v.getAt(4)->axisPoint.isEqualTo(OdGePoint3d(0.97, 0.05, 0), tol));
  EXPECT_TRUE(v.getAt(5)->axisPoint.isEqualTo(OdGePoint3d(0.87, 0.05, 0), tol));
}

// ---- splits at the planes

// A polyline split in the slab z from -10 to 0: its vertices afterwards, their inside marks and the cut
// points.
TEST_F(CutGeometry, StraightRunsAgainstThePlanes) {
  struct Case {
    const char* what;
    std::vector<W> points;
    std::vector<double> zs;  // of the vertices afterwards
    std::vector<bool> inside;
    std::vector<OdGePoint3d> cutPoints;
  };
  const Case cases[] = {
      {"wholly between", {{0, 0, -2}, {5, 0, -3}, {9, 0, -8}}, {-2, -3, -8}, {true, true, true}, {}},
      {"from in front into the slab", {{0, 0, 5}, {0, 10, -5}}, {5, 0, -5}, {false, true, true}, {{0, 5, 0}}},
      {"through the slab", {{0, 0, 5}, {0, 0, -15}}, {5, 0, -10, -15}, {false, true, true, false}, {{0, 0, 0}}},
      // The crossing falls on a vertex: a cut point once.
      {"a vertex on the cut plane", {{0, 0, 5}, {0, 5, 0}, {0, 10, -5}}, {5, 0, 0, -5}, {false, true, true, true},
       {{0, 5, 0}}},
      {"a segment shorter than 0.001", {{0, 0, 0.0004}, {0, 0, -0.0004}}, {0.0004, -0.0004}, {false, false}, {}},
      {"parallel, in front", {{0, 0, 5}, {9, 0, 5}}, {5, 5}, {false, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = slabProbe();
    auto list = listOf(c.points);
    cut->solveSegmentCuts(list.get());
    std::vector<double> zs;
    for (int i = 0; i < list->length(); ++i) zs.push_back(list->getAt(i)->axisPoint.z);
    EXPECT_EQ(zs, c.zs);
    EXPECT_EQ(insideMarks(*list), c.inside);
    EXPECT_EQ(std::vector<OdGePoint3d>(cut->cutPoints.begin(), cut->cutPoints.end()), c.cutPoints);
  }
}

TEST_F(CutGeometry, ArcsAgainstThePlanes) {
  // Half circles of radius 5 about (0, 0, -2): standing in the XZ plane they cross the cut plane z 0 twice.
  struct Case {
    const char* what;
    std::vector<W> points;
    int vertices;
    std::vector<bool> arcs;
    int cutPoints;
  };
  const Case cases[] = {
      {"standing, crossing twice",
       {{-5, 0, -2, true}, {0, 0, 3}, {5, 0, -2}},
       7,
       {true, false, true, false, true, false, false},
       2},
      {"standing, crossing once", {{-5, 0, -2, true}, {-3.5355, 0, 1.5355}, {0, 0, 3}}, 5, {true, false, true, false, false}, 1},
      {"lying in front", {{-5, 0, 5, true}, {0, 5, 5}, {5, 0, 5}}, 3, {true, false, false}, 0},
      {"lying in the slab", {{-5, 0, -5, true}, {0, 5, -5}, {5, 0, -5}}, 3, {true, false, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = slabProbe();
    auto list = listOf(c.points);
    // Split at the cut plane only.
    cut->solveInterPlane(cut->cutPlane, 0, list.get(), true);
    EXPECT_EQ(list->length(), c.vertices);
    EXPECT_EQ(arcMarks(*list), c.arcs);
    EXPECT_EQ(static_cast<int>(cut->cutPoints.length()), c.cutPoints);
    for (const OdGePoint3d& p : cut->cutPoints) EXPECT_NEAR(p.z, 0.0, 1e-9);
  }
}

// The split of one piece at a plane answers as the kit's intersections do, bit for bit, for arcs and
// segments from clearly apart to just touching, tilted from lying flat to standing, small and large, near
// the origin and far from it. The kit's answer is asked without any quick test: the arc through the three
// points, its plane, and the split of that arc or of the segment.
TEST_F(CutGeometry, APieceNearAPlaneSplitsAsTheKitFindsIt) {
  const OdGeTol parallel(1e-5, 1e-5);
  auto same = [](const YlRcBarVertexArray& a, const YlRcBarVertexArray& b) {
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i) {
      const YlRcBarVertex &u = *a.getAt(i), &v = *b.getAt(i);
      if (std::memcmp(&u.axisPoint, &v.axisPoint, sizeof(OdGePoint3d)) != 0 || u.arcStart != v.arcStart) return false;
    }
    return true;
  };
  auto samePoints = [](const OdGePoint3dArray& a, const OdGePoint3dArray& b) {
    return a.length() == b.length() && (a.isEmpty() || std::memcmp(a.asArrayPtr(), b.asArrayPtr(), a.length() * sizeof(OdGePoint3d)) == 0);
  };
  int pieces = 0, split = 0;
  auto check = [&](const std::vector<W>& points, const OdGePlane& plane) {
    CutProbePtr quick = slabProbe(), kit = slabProbe();
    auto a = listOf(points), b = listOf(points);
    const bool done = quick->solveInterPlane(plane, 0, a.get(), true);
    bool expected = false;
    YlRcBarVertex* first = b->getAt(0);
    const OdGePoint3d p0 = first->axisPoint, p1 = b->getAt(1)->axisPoint;
    if (points.size() >= 3 && first->arcStart) {
      const OdGePoint3d p2 = b->getAt(2)->axisPoint;
      if (OdGeLine3d(p0, p1).isOn(p2)) first->arcStart = false;
    }
    if (points.size() >= 3 && first->arcStart) {
      try {
        const OdGeCircArc3d arc(p0, p1, b->getAt(2)->axisPoint);
        const OdGePlane arcPlane(arc.center(), arc.normal());
        if (!arcPlane.isParallelTo(plane, parallel))
          expected = kit->solveInterArcPlane(plane, 0, arc, arcPlane, b.get(), true);
      } catch (const OdError&) {
      }
    } else {
      const OdGeLineSeg3d segment(p0, p1);
      if (segment.length() >= 0.001 && !segment.isParallelTo(plane, parallel))
        expected = kit->solveInterLinePlane(plane, 0, segment, b.get(), true);
    }
    ++pieces;
    split += expected;
    EXPECT_EQ(done, expected);
    EXPECT_TRUE(same(*a, *b));
    EXPECT_TRUE(samePoints(quick->cutPoints, kit->cutPoints));
  };
  const double reachOffsets[] = {-2.0, -0.0011, -1e-4, -1e-6, 0.0, 1e-6, 1e-4, 0.0011, 2.0};
  for (const OdGePoint3d& far : {OdGePoint3d(0, 0, 0), OdGePoint3d(1e6, -2e6, 0)})
    for (double radius : {1.0, 125.0, 1e5})
      for (double tilt : {0.0, 1e-6, 1e-3, 0.5, kPi / 2})
        for (double span : {kPi / 2, kPi, 1.5 * kPi})
          for (double offset : reachOffsets)
            for (double side : {1.0, -1.0}) {
              SCOPED_TRACE(testing::Message() << "arc r " << radius << " tilt " << tilt << " span " << span
                                              << " offset " << offset * side << " at " << far.x);
              // A circle in a plane turned by the tilt about X, its centre as far from z 0 as it reaches.
              const OdGeVector3d u(1, 0, 0), v(0, std::cos(tilt), std::sin(tilt));
              const double reach = radius * std::sin(tilt);
              const OdGePoint3d centre = far + OdGeVector3d(0, 0, side * (reach + offset));
              auto at = [&](double a) { return centre + u * (radius * std::cos(a)) + v * (radius * std::sin(a)); };
              // The arc about the circle's point nearest the plane, so that a touching circle touches on the arc.
              const double from = (side > 0 ? -kPi / 2 : kPi / 2) - span / 2;
              const OdGePoint3d s = at(from), m = at(from + span / 2), e = at(from + span);
              check({{s.x, s.y, s.z, true}, {m.x, m.y, m.z}, {e.x, e.y, e.z}}, OdGePlane(OdGePoint3d(far.x, far.y, 0), OdGeVector3d::kZAxis));
            }
  for (const OdGePoint3d& far : {OdGePoint3d(0, 0, 0), OdGePoint3d(1e6, -2e6, 0)})
    for (double length : {0.01, 10.0, 1e5})
      for (double dip : {0.0, 1e-4, 0.3, 1.0})
        for (double offset : reachOffsets) {
          SCOPED_TRACE(testing::Message() << "segment " << length << " dip " << dip << " offset " << offset << " at " << far.x);
          // The segment's lower end lies the offset above z 0; it runs down by the dip along its length.
          const OdGePoint3d a = far + OdGeVector3d(0, 0, offset + dip * length);
          const OdGePoint3d b = far + OdGeVector3d(length, 0, offset);
          check({{a.x, a.y, a.z}, {b.x, b.y, b.z}}, OdGePlane(OdGePoint3d(far.x, far.y, 0), OdGeVector3d::kZAxis));
        }
  // The table is worth its name only if it splits and leaves alone.
  EXPECT_GT(split, 50);
  EXPECT_GT(pieces - split, 50);
}

// After an arc is split at two points, the arc's new end record starts an arc only when the vertex it
// replaces did: a straight segment after the arc stays straight.
TEST_F(CutGeometry, TheEndOfAnArcSplitTwiceKeepsItsOwnMark) {
  for (bool endStartsArc : {false, true}) {
    SCOPED_TRACE(endStartsArc);
    CutProbePtr cut = slabProbe();
    auto list = listOf({{-5, 0, -2, true}, {0, 0, 3}, {5, 0, -2, endStartsArc}, {8, 0, -4}, {10, 0, -3}});
    ASSERT_TRUE(cut->solveInterPlane(cut->cutPlane, 0, list.get(), true));
    ASSERT_EQ(list->length(), 9);
    EXPECT_TRUE(list->getAt(6)->axisPoint.isEqualTo(OdGePoint3d(5, 0, -2), OdGeTol(1e-9)));
    EXPECT_EQ(list->getAt(6)->arcStart, endStartsArc);
  }
}

// Each part of a split arc has for its middle record the middle the kit samples on that part of the
// arc, bit for bit: once and twice split, small and large, near the origin and far from it.
TEST_F(CutGeometry, APartOfASplitArcHasTheKitsOwnMiddle) {
  int parts = 0, splits[2] = {0, 0};
  for (const OdGePoint3d& far : {OdGePoint3d(0, 0, 0), OdGePoint3d(1e6, -2e6, 0)})
    for (double radius : {1.0, 125.0, 1e5})
      for (double span : {kPi / 3, kPi, 1.7 * kPi})
        for (double height : {-0.5, 0.3, 0.9}) {
          SCOPED_TRACE(testing::Message() << "r " << radius << " span " << span << " height " << height
                                          << " at " << far.x);
          // A standing arc, a third of it before its lowest point, its centre the height times the radius
          // above z 0: split once or twice, or not at all.
          const OdGePoint3d centre = far + OdGeVector3d(0, 0, height * radius);
          auto at = [&](double a) {
            return centre + OdGeVector3d(radius * std::cos(a), 0.0, radius * std::sin(a));
          };
          const double from = -kPi / 2 - span / 3;
          const OdGePoint3d s = at(from), m = at(from + span / 2), e = at(from + span);
          CutProbePtr cut = slabProbe();
          auto list = listOf({{s.x, s.y, s.z, true}, {m.x, m.y, m.z}, {e.x, e.y, e.z}});
          const OdGePlane plane(OdGePoint3d(far.x, far.y, 0), OdGeVector3d::kZAxis);
          if (!cut->solveInterPlane(plane, 0, list.get(), true)) continue;
          ASSERT_TRUE(cut->cutPoints.length() == 1 || cut->cutPoints.length() == 2);
          ++splits[cut->cutPoints.length() - 1];
          const OdGeCircArc3d arc(s, m, e);
          // The parts' angles: the arc's own at its ends, each crossing's between.
          std::vector<double> angles{arc.startAng()};
          for (const OdGePoint3d& x : cut->cutPoints)
            angles.push_back(arc.refVec().angleTo(x - arc.center(), arc.normal()));
          angles.push_back(arc.endAng());
          ASSERT_EQ(list->length(), 2 * static_cast<int>(angles.size()) - 1);
          for (size_t k = 0; k + 1 < angles.size(); ++k) {
            const OdGeCircArc3d part(arc.center(), arc.normal(), arc.refVec(), arc.radius(), angles[k],
                                     angles[k + 1]);
            OdGePoint3dArray samples;
            part.getSamplePoints(3, samples);
            ASSERT_EQ(samples.length(), 3u);
            const OdGePoint3d middle = list->getAt(static_cast<int>(2 * k + 1))->axisPoint;
            EXPECT_EQ(std::memcmp(&middle, &samples[1], sizeof middle), 0) << "part " << k;
            ++parts;
          }
        }
  EXPECT_GT(splits[0], 5);
  EXPECT_GT(splits[1], 5);
  EXPECT_GT(parts, 40);
}

// The crossings of an arc with a plane come in the arc's order where the angle from its reference vector
// wraps between them: a spatial bar's arc that starts just inside the slab (the kit lets in the crossing
// just before its start) and leaves it, and an arc whose angles run past a whole turn, crossing the plane
// on both sides of it. Planes tilted, near the origin and far from it. What is checked is worked out
// apart: the circle's own angles of the records, and the points where the plane meets the circle.
TEST_F(CutGeometry, TheCrossingsOfAnArcComeInItsOrderWhereItsAngleWraps) {
  const OdGeVector3d n = OdGeVector3d(0.3, -0.2, 1.0).normal();  // the cut plane's normal
  const OdGeVector3d y = n.perpVector().normal();
  // The circle's angle 0 along r, tilted out of the cut plane by the tilt; a quarter turn along y, in it.
  const double R = 0.5, tilt = 1.0;
  const OdGeVector3d r = n.crossProduct(y).normal() * std::cos(tilt) + n * std::sin(tilt);
  const double slack = 1e-5 / R;  // the kit's tolerance of a point on the arc, as an angle
  for (const OdGePoint3d& o : {OdGePoint3d(1500, -900, 40), OdGePoint3d(1e6, -2e6, 300)}) {
    const double tol = 1e-9 + 1e-15 * o.asVector().length();
    // The records in turn: each on the circle, its angle from the first's (measured from the angle given)
    // never back by more than the kit lets in, the split's crossings where they are expected.
    auto check = [&](const YlRcBarVertexArray& list, const OdGePoint3d& c, double from, double to,
                     const OdGePoint3d (&crossings)[2]) {
      ASSERT_EQ(list.length(), 7);
      double last = from - slack;
      for (int i = 0; i < list.length(); ++i) {
        const OdGePoint3d p = list.getAt(i)->axisPoint;
        EXPECT_NEAR(p.distanceTo(c), R, tol) << i;
        double a = std::atan2((p - c).dotProduct(y), (p - c).dotProduct(r));
        while (a < from - slack) a += 2 * kPi;
        EXPECT_GE(a, last - slack) << i;
        EXPECT_LE(a, to + slack) << i;
        last = a;
      }
      for (int k = 0; k < 2; ++k) {
        const OdGePoint3d x = list.getAt(2 + 2 * k)->axisPoint;
        EXPECT_TRUE(list.getAt(2 + 2 * k)->arcStart) << k;
        EXPECT_LT(x.distanceTo(crossings[k]), tol) << "crossing " << k;
      }
    };
    for (double inside : {1e-9, 1e-7}) {
      SCOPED_TRACE(testing::Message() << "a spatial bar's arc starting " << inside << " inside, at " << o.x);
      // The circle's points lie -inside + R sin(tilt) cos(a) from the cut plane: the arc from a quarter
      // turn onwards by 4 starts that far inside and leaves where cos(a) = inside / (R sin(tilt)) again.
      const OdGePoint3d c = o - n * inside;
      auto at = [&](double a) { return c + r * (R * std::cos(a)) + y * (R * std::sin(a)); };
      const double q = std::acos(inside / (R * std::sin(tilt)));
      const OdGePoint3d crossings[2] = {at(q), at(2 * kPi - q)};
      const OdGePoint3d s = at(kPi / 2), m = at(kPi / 2 + 2), e = at(kPi / 2 + 4);
      CutProbePtr cut = newProbe();
      cut->cutPlane.set(o, n);
      cut->depthPlane.set(o - n * 10, n);
      cut->projectDir = n;
      auto list = listOf({{s.x, s.y, s.z, true}, {m.x, m.y, m.z}, {e.x, e.y, e.z}});
      cut->solveSegmentCutsSpatial(list.get());
      check(*list, c, kPi / 2, kPi / 2 + 4, crossings);
    }
    {
      SCOPED_TRACE(testing::Message() << "an arc over the whole turn, at " << o.x);
      // The arc's angles run from 5 to 7.5; the plane meets it at 2 pi - 0.7 and 2 pi + 0.7.
      const OdGePoint3d c = o - n * (R * std::sin(tilt) * std::cos(0.7));
      auto at = [&](double a) { return c + r * (R * std::cos(a)) + y * (R * std::sin(a)); };
      const OdGeVector3d normal = r.crossProduct(y);
      const OdGeCircArc3d arc(c, normal, r, R, 5.0, 7.5);
      const OdGePoint3d crossings[2] = {at(2 * kPi - 0.7), at(2 * kPi + 0.7)};
      const OdGePoint3d s = arc.startPoint(), m = arc.evalPoint(6.25), e = arc.endPoint();
      CutProbePtr cut = slabProbe();
      auto list = listOf({{s.x, s.y, s.z, true}, {m.x, m.y, m.z}, {e.x, e.y, e.z}});
      ASSERT_TRUE(cut->solveInterArcPlane(OdGePlane(o, n), 0, arc, OdGePlane(c, normal), list.get(), true));
      check(*list, c, 5.0, 7.5, crossings);
      ASSERT_EQ(cut->cutPoints.length(), 2u);
      for (int k = 0; k < 2; ++k) EXPECT_LT(cut->cutPoints[k].distanceTo(crossings[k]), tol) << "cut point " << k;
    }
  }
}

// An arc that leaves the slab through the cut plane and comes back: the walk is inside again after it,
// and the rest of the bar keeps its inside marks.
TEST_F(CutGeometry, AnArcThatLeavesTheSlabAndComesBack) {
  for (bool fromOutside : {false, true}) {
    SCOPED_TRACE(fromOutside);
    CutProbePtr cut = slabProbe();
    // Inside: the arc bulges out in front of the cut plane. Outside: it dips into the slab from in front.
    auto list = fromOutside ? listOf({{-10, 0, 2}, {-5, 0, 2, true}, {0, 0, -3}, {5, 0, 2}, {10, 0, 2}, {15, 0, 2}})
                            : listOf({{-10, 0, -2}, {-5, 0, -2, true}, {0, 0, 3}, {5, 0, -2}, {10, 0, -2}, {15, 0, -2}});
    cut->solveSegmentCuts(list.get());
    ASSERT_EQ(list->length(), 10);
    EXPECT_EQ(cut->cutPoints.length(), 2u);
    // The last three: the arc's end and the two vertices after it, on the side the bar started on.
    for (int i = 7; i < 10; ++i) EXPECT_EQ(list->getAt(i)->freeSegment, !fromOutside) << i;
  }
}

TEST_F(CutGeometry, TheDepthPlaneTakesTheCutPlanesNormal) {
  CutProbePtr cut = slabProbe();
  cut->depthPlane.set(OdGePoint3d(0, 0, -10), -OdGeVector3d::kZAxis);
  auto list = listOf({{0, 0, -2}, {0, 0, -5}});
  cut->solveSegmentCuts(list.get());
  EXPECT_TRUE(cut->depthPlane.normal().isEqualTo(OdGeVector3d::kZAxis));
  EXPECT_TRUE(cut->getDepthPlane().pointOnPlane().isEqualTo(OdGePoint3d(0, 0, -10)));
  EXPECT_EQ(insideMarks(*list), (std::vector<bool>{true, true}));
}

// A single arc is split where it passes its centre's level, then every vertex is marked by its place.
TEST_F(CutGeometry, ASingleArc) {
  CutProbePtr cut = slabProbe();
  auto list = listOf({{0, 0, -10, true}, {5, 0, -5}, {0, 0, 0}});
  cut->solveSegmentCuts(list.get());
  ASSERT_EQ(list->length(), 5);
  EXPECT_TRUE(list->getAt(2)->axisPoint.isEqualTo(OdGePoint3d(5, 0, -5), OdGeTol(1e-9)));
  EXPECT_EQ(insideMarks(*list), (std::vector<bool>(5, true)));
  // Its end touches the cut plane.
  EXPECT_EQ(cut->cutPoints, OdGePoint3dArray({OdGePoint3d::kOrigin}));
}

// A scheme line of a bar seen edge-on has no gap between its first and its last vertex in the slab.
TEST_F(CutGeometry, ASchemeLineFillsItsGaps) {
  for (bool scheme : {false, true}) {
    SCOPED_TRACE(scheme);
    CutProbePtr cut = slabProbe();
    cut->drawCutType = scheme ? Mobrel::kDrawCutScheme : Mobrel::kDrawCutProjection;
    cut->perpendicular = true;
    auto list = listOf({{0, 0, 5}, {1, 0, -5}, {2, 0, 5}, {3, 0, -5}, {4, 0, 5}});
    cut->solveSegmentCuts(list.get());
    const std::vector<bool> marks = insideMarks(*list);
    const auto first = std::find(marks.begin(), marks.end(), true) - marks.begin();
    const auto last = marks.rend() - std::find(marks.rbegin(), marks.rend(), true) - 1;
    EXPECT_EQ(marks.front(), false);
    EXPECT_EQ(marks.back(), false);
    for (auto i = first; i <= last; ++i)
      if (scheme) EXPECT_TRUE(marks[static_cast<size_t>(i)]) << i;
    if (!scheme) EXPECT_NE(std::count(marks.begin(), marks.end(), true), last - first + 1);
  }
}

TEST_F(CutGeometry, ASpatialBarIsSplitWithoutCutPoints) {
  CutProbePtr cut = slabProbe();
  // Down through the cut plane, back up through it; an arc standing across the depth plane.
  auto list = listOf({{0, 0, 5}, {1, 0, -5}, {2, 0, 5}, {3, 0, 2, true}, {4, 0, -12}, {5, 0, 2}});
  cut->solveSegmentCutsSpatial(list.get());
  EXPECT_TRUE(cut->cutPoints.isEmpty());
  std::vector<double> zs;
  for (int i = 0; i < list->length(); ++i) zs.push_back(std::round(list->getAt(i)->axisPoint.z * 1e6) / 1e6);
  // Both crossings of the two segments, and the arc's crossings with both planes.
  EXPECT_EQ(std::count(zs.begin(), zs.end(), 0.0), 4) << list->length();
  EXPECT_EQ(std::count(zs.begin(), zs.end(), -10.0), 2);
  for (int i = 0; i < list->length(); ++i) {
    const double z = list->getAt(i)->axisPoint.z;
    EXPECT_EQ(list->getAt(i)->freeSegment, z <= 1e-10 && z >= -10 - 1e-10) << i;
  }
}

// A spatial bar's pass over both planes leaves nothing for a second pass to split: its crossings are
// vertices, which a second pass skips, so the bar is split once. Bars of random legs and arcs through the
// slab, some grazing the planes: every record after a second pass is, bit for bit, as after the first.
TEST_F(CutGeometry, ASpatialBarIsWhollySplitInOnePass) {
  uint64_t seed = 0x9e3779b97f4a7c15ull;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
  };
  auto records = [](const YlRcBarVertexArray& list) {
    std::vector<double> out;
    for (int i = 0; i < list.length(); ++i) {
      const YlRcBarVertex* v = list.getAt(i);
      out.insert(out.end(), {v->axisPoint.x, v->axisPoint.y, v->axisPoint.z, double(v->arcStart), double(v->freeSegment)});
    }
    return out;
  };
  int split = 0;
  for (int bar = 0; bar < 400; ++bar) {
    const double grazing = bar % 5 == 0 ? 1e-4 : 1.0;  // how steeply the legs cross the planes
    std::vector<W> points;
    OdGePoint3d at(next() * 10, -next() * 10, 5 - next() * 20);
    for (int k = 0; k < 12; ++k) {
      points.push_back({at.x, at.y, at.z, k % 3 == 1 && k + 2 < 12});
      at += OdGeVector3d(1 + next() * 30, next() * 20 - 10, (next() * 24 - 12) * grazing);
    }
    CutProbePtr cut = slabProbe();
    auto list = listOf(points);
    cut->solveSegmentCutsSpatial(list.get());
    const std::vector<double> once = records(*list);
    split += list->length() > 12;
    cut->solveSegmentCutsSpatial(list.get());
    EXPECT_TRUE(sameBits(records(*list), once)) << "bar " << bar;
    EXPECT_TRUE(cut->cutPoints.isEmpty());
  }
  EXPECT_GT(split, 200);  // most bars did cross a plane
}

// Site coordinates sit kilometres from the origin: a spatial bar there is cut as the same bar at the
// origin, its pieces and arcs the same, its points within the rounding of the offset. Bars of random legs
// and arcs through the slab, some grazing the planes, moved along several directions.
TEST_F(CutGeometry, ASpatialBarFarFromTheOriginIsCutAsAtTheOrigin) {
  uint64_t seed = 0x2545f4914f6cdd1dull;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
  };
  const OdGeVector3d offsets[] = {{2000, 0, 0}, {0, -2000, 0}, {1500, 1300, 0}, {-1200, 900, 1500}, {20000, 0, 0},
                                  {-14000, 14000, 0}, {11000, -12000, 9000}};
  int differ = 0, split = 0;
  for (int bar = 0; bar < 300; ++bar) {
    const double grazing = bar % 5 == 0 ? 1e-4 : 1.0;
    std::vector<W> points;
    OdGePoint3d at(next() * 10, -next() * 10, 5 - next() * 20);
    for (int k = 0; k < 12; ++k) {
      points.push_back({at.x, at.y, at.z, k % 3 == 1 && k + 2 < 12});
      at += OdGeVector3d(1 + next() * 30, next() * 20 - 10, (next() * 24 - 12) * grazing);
    }
    // The slab turned every way: site drawings have their planes in any direction.
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(next() * 6.283, OdGeVector3d(next() - 0.5, next() - 0.5, next() - 0.5));
    for (W& w : points) {
      const OdGePoint3d p = OdGePoint3d(w.x, w.y, w.z).transformBy(turn);
      w.x = p.x;
      w.y = p.y;
      w.z = p.z;
    }
    auto turned = [&turn](CutProbePtr cut) {
      cut->cutPlane.transformBy(turn);
      cut->depthPlane.transformBy(turn);
      return cut;
    };
    CutProbePtr home = turned(slabProbe());
    auto here = listOf(points);
    home->solveSegmentCutsSpatial(here.get());
    split += here->length() > 12;
    for (const OdGeVector3d& offset : offsets) {
      SCOPED_TRACE(testing::Message() << "bar " << bar << " moved by " << offset.x << ", " << offset.y << ", " << offset.z);
      std::vector<W> moved = points;
      for (W& w : moved) {
        w.x += offset.x;
        w.y += offset.y;
        w.z += offset.z;
      }
      CutProbePtr far = turned(slabProbe());
      far->cutPlane.set(far->cutPlane.pointOnPlane() + offset, far->cutPlane.normal());
      far->depthPlane.set(far->depthPlane.pointOnPlane() + offset, far->depthPlane.normal());
      auto there = listOf(moved);
      far->solveSegmentCutsSpatial(there.get());
      const double tol = 1e-9 * offset.length();
      // The first record that differs, and how: its place, its arc mark or its inside mark.
      const char* what = there->length() == here->length() ? nullptr : "the number of pieces";
      int record = 0;
      for (; !what && record < here->length(); ++record) {
        const YlRcBarVertex* a = here->getAt(record);
        const YlRcBarVertex* b = there->getAt(record);
        if ((b->axisPoint - offset).distanceTo(a->axisPoint) > tol) what = "a place";
        else if (a->arcStart != b->arcStart) what = "an arc mark";
        else if (a->freeSegment != b->freeSegment) what = "an inside mark";
      }
      differ += what != nullptr;
      EXPECT_EQ(what, nullptr) << what << " (record " << record - 1 << " of " << here->length() << " and "
                               << there->length() << ")";
    }
  }
  EXPECT_EQ(differ, 0);  // of 2,100 moved bars
  EXPECT_GT(split, 150);
}

// Flat bars of every kind, cut as the whole computation cuts them, kilometres from the origin: each cut
// equals its twin at the origin, its pieces, arcs, inside marks, exits and flags the same and its points
// within the rounding of the offset. The scene is turned (in plan, and every way) so that no plane is
// square to the drawing's axes and the offset reaches every coordinate.
TEST_F(CutGeometry, AFlatBarFarFromTheOriginIsCutAsAtTheOrigin) {
  const OdDbObjectId formwork = formworkCut();
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.08, 8.0);
  // Points in metres in the view's frame: the cut plane z 0 in front, the depth plane z -0.3 behind.
  struct Case {
    const char* what;
    std::vector<W> points;
    bool hooks;
  };
  std::vector<W> zigzag;
  for (int i = 0; i < 10; ++i) zigzag.push_back({0.1 * i, (i % 2) * 0.05, 0.1 - 0.05 * i, i % 3 == 0 && i + 2 < 10});
  const Case cases[] = {
      {"a straight bar through both planes", {{0, 0, 0.1}, {0.4, 0.1, -0.5}}, false},
      {"a straight bar in the cut plane", {{0, 0, 0}, {1, 0.2, 0}}, false},
      {"a straight bar in the depth plane", {{0, 0, -0.3}, {1, 0, -0.3}}, false},
      {"a straight bar along the normal", {{0.1, 0.1, 0.2}, {0.1, 0.1, -0.6}}, false},
      {"a bar bent on the cut plane", {{0, 0, 0.2}, {0.2, 0, 0}, {0.4, 0, -0.2}}, false},
      {"a stirrup with fillets in the cut plane",
       {{0, 0, 0}, {0.6, 0, 0, false, 0.05}, {0.6, 0.4, 0, false, 0.05}, {0, 0.4, 0}}, true},
      {"a stirrup with fillets in the depth plane",
       {{0, 0, -0.3}, {0.6, 0, -0.3, false, 0.05}, {0.6, 0.4, -0.3, false, 0.05}, {0, 0.4, -0.3}}, true},
      {"a bent bar with fillets standing across the slab",
       {{0, 0, 0.2}, {0, 0, -0.1, false, 0.05}, {0.5, 0, -0.1, false, 0.05}, {0.5, 0, -0.5}}, true},
      {"a zigzag with arcs tilted through the slab", zigzag, true},
      {"an arc standing across the cut plane", {{-0.2, 0, -0.1, true}, {0, 0, 0.1}, {0.2, 0, -0.1}, {0.5, 0, -0.1}}, false},
      {"an arc in the cut plane", {{-0.2, 0, 0, true}, {0, 0.2, 0}, {0.2, 0, 0}, {0.2, -0.3, 0}}, false},
      {"a single arc from the depth plane to the cut plane", {{0, 0, -0.3, true}, {0.15, 0, -0.15}, {0, 0, 0}}, false},
      {"a straight bar with hooks across the cut plane", {{0, 0, 0.15}, {0.8, 0, -0.15}}, true},
      {"a straight bar with hooks in the cut plane", {{0, 0, 0}, {0.8, 0.1, 0}}, true},
  };
  const OdGeMatrix3d turns[] = {OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis),
                                OdGeMatrix3d::rotation(2.1, OdGeVector3d(0.3, -0.5, 0.8))};
  const double km = 1000.0 * UnitScaleFactor(true);
  const OdGeVector3d directions[] = {OdGeVector3d(0.8, 0.6, 0), OdGeVector3d(-0.48, 0.64, 0.6)};
  const double distances[] = {1, 2, 10};
  auto tolerable = [](const OdGePoint3d& a, const OdGePoint3d& b, double tol) { return a.distanceTo(b) <= tol; };
  int compared = 0;
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr made = makeBar({{0, 0, 0}, {1, 0, 0}});
    made->vertices->clear();
    appendRecords(*made->vertices, c.points);
    if (c.hooks) made->anchors[0] = made->anchors[1] = hook;
    const OdDbObjectId definition = drawing.get()->addOdDbObject(made.get());
    made.release();
    for (const OdGeMatrix3d& turn : turns) {
      // The cut of the bar with the scene turned, then moved by the offset.
      auto computed = [&](const OdGeVector3d& offset) {
        const OdGeMatrix3d world = OdGeMatrix3d::translation(offset) * turn;
        YlRcBarReferencePtr bar = YlRcBarReference::createObject();
        bar->barDefinitionId = definition;
        bar->formworkCutId = formwork;
        bar->transformBy(world);
        const OdDbObjectId reference = append(bar.get());
        bar.release();
        auto plane = [&world](double z) {
          OdGePlane p(OdGePoint3d(0, 0, z), OdGeVector3d::kZAxis);
          p.transformBy(world);
          return p;
        };
        CutProbePtr cut(new CutProbe(definition, reference, formwork, &world, plane(0), plane(-300),
                                     OdGeVector3d(OdGeVector3d::kZAxis).transformBy(world), OdDbObjectId()),
                        kOdRxObjAttach);
        cut->drawCutType = Mobrel::kDrawCutProjection;
        EXPECT_EQ(cut->setCutPointArray(-1, nullptr), 0);
        return cut;
      };
      const CutProbePtr home = computed(OdGeVector3d());
      for (const OdGeVector3d& direction : directions)
        for (double distance : distances) {
          const OdGeVector3d offset = direction * (distance * km);
          SCOPED_TRACE(testing::Message() << c.what << ", turned " << (&turn - turns) << ", moved by " << offset.x
                                          << ", " << offset.y << ", " << offset.z);
          const CutProbePtr far = computed(offset);
          [&] {
          // The rounding of coordinates of the offset's size, grown by the splits' arithmetic.
          const double tol = 1e-12 * offset.length();
          auto back = [&offset](OdGePoint3d p) { return p - offset; };
          const YlRcBarVertexArray &a = *home->vertices, &b = *far->vertices;
          ASSERT_EQ(b.length(), a.length());
          for (int i = 0; i < a.length(); ++i) {
            EXPECT_PRED3(tolerable, back(b.getAt(i)->axisPoint), a.getAt(i)->axisPoint, tol) << "vertex " << i;
            EXPECT_EQ(b.getAt(i)->arcStart, a.getAt(i)->arcStart) << "vertex " << i;
            EXPECT_EQ(b.getAt(i)->freeSegment, a.getAt(i)->freeSegment) << "vertex " << i;
          }
          ASSERT_EQ(far->cutPoints.length(), home->cutPoints.length());
          for (unsigned i = 0; i < home->cutPoints.length(); ++i)
            EXPECT_PRED3(tolerable, back(far->cutPoints[i]), home->cutPoints[i], tol) << "cut point " << i;
          EXPECT_EQ(far->exitVertices, home->exitVertices);
          ASSERT_EQ(far->exitPoints.length(), home->exitPoints.length());
          for (unsigned i = 0; i < home->exitPoints.length(); ++i)
            EXPECT_PRED3(tolerable, back(far->exitPoints[i]), home->exitPoints[i], tol) << "exit " << i;
          EXPECT_EQ(far->perpendicular, home->perpendicular);
          EXPECT_EQ(far->oblique, home->oblique);
          EXPECT_EQ(far->schemeFlag, home->schemeFlag);
          if (home->schemeFlag)
            for (int i = 0; i < 2; ++i)
              EXPECT_PRED3(tolerable, back(far->schemePoints[i]), home->schemePoints[i], tol) << "scheme point " << i;
          EXPECT_EQ(far->endFlags[0], home->endFlags[0]);
          EXPECT_EQ(far->endFlags[1], home->endFlags[1]);
          }();
          ++compared;
        }
    }
  }
  EXPECT_EQ(compared, 14 * 2 * 2 * 3);
}

TEST_F(CutGeometry, ComputedPointsIntoTheView) {
  CutProbePtr cut = slabProbe();
  cut->setCutGeometry({OdGePoint3d(1, 0, 0)}, {OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0)}, {}, {}, 1.0);
  cut->schemePoints[0] = OdGePoint3d(4, 0, 0);
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0));
  for (bool scheme : {false, true}) {
    cut->drawCutType = scheme ? Mobrel::kDrawCutScheme : Mobrel::kDrawCutPoints;
    cut->schemeFlag = true;
    EXPECT_EQ(cut->pointTransformBy(move), 0);
    EXPECT_EQ(cut->schemePoints[0].y, scheme ? 10 : 0);
  }
  EXPECT_EQ(cut->cutPoints[0].y, 20);
  EXPECT_EQ(cut->getVertices()->getAt(1)->axisPoint.y, 20);
}

TEST_F(CutGeometry, PointsOnALine) {
  struct Case {
    std::vector<OdGePoint3d> points;
    bool onLine;
  } cases[] = {{{}, false}, {{{1, 1, 0}}, true}, {{{0, 0, 0}, {1, 0, 0}, {5, 0, 0}}, true},
               {{{0, 0, 0}, {1, 0, 0}, {5, 0.1, 0}}, false}};
  for (const Case& c : cases) {
    CutProbePtr cut = slabProbe();
    OdGePoint3dArray points;
    for (const OdGePoint3d& p : c.points) points.append(p);
    cut->setCutGeometry({}, points, {}, {}, 1.0);
    EXPECT_EQ(cut->isPointsOnLine(), c.onLine) << c.points.size();
  }
  // Two vertices: whether the formwork cut's plane stands square to the cut plane.
  CutProbePtr two = slabProbe();
  two->setCutGeometry({}, {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)}, {}, {}, 1.0);
  EXPECT_FALSE(two->isPointsOnLine());  // no formwork cut
  two->formCutId = formworkCut();
  EXPECT_FALSE(two->isPointsOnLine());  // both in the XY plane
  two->cutPlane.set(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis);
  EXPECT_TRUE(two->isPointsOnLine());
}

// ---- the scheme line search

TEST_F(CutGeometry, TheSchemeLineSearch) {
  auto marked = [](const std::vector<W>& points, std::initializer_list<bool> inside) {
    auto list = listOf(points);
    int i = 0;
    for (bool in : inside) list->getAt(i++)->freeSegment = in;
    return list;
  };
  const OdGePoint3d unset(-1, -1, -1);
  struct Case {
    const char* what;
    std::unique_ptr<YlRcBarVertexArray> list;
    int last, first;
    bool result, flag;
    OdGePoint3d p0, p1;
  };
  Case cases[] = {
      // The first vertex in the slab lies beyond the last index but two: nothing changes.
      {"nothing in the slab in time", marked({{0, 0, 5}, {0, 0, 4}, {0, 0, 3}, {0, 0, -5}}, {false, false, false, true}),
       3, 0, false, false, unset, unset},
      // Coincident points where the run ends: the search stops before it chooses.
      {"coincident at the end", marked({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, -10}}, {true, true, true, true}), 3, 1,
       true, false, unset, unset},
      // A run starting on the depth plane straight on from the segment before: the line reaches up to the
      // cut plane.
      {"a straight run from the depth plane",
       marked({{0, -0.4, -12}, {0, 0, -10}, {0, 1, -5}, {0, 2, 0}, {0, 2.6, 3}}, {true, true, true, true, true}), 4, 1,
       false, true, OdGePoint3d(0, 2, 0), OdGePoint3d(0, 0, -10)},
      // Pieces square to the cut plane pass the crossing test: the run up from the depth plane, across and up
      // again is chosen by the distances of its points to the cut plane.
      {"a run square to the cut plane",
       marked({{1, 0, -12}, {0, 0, -10}, {0, 0, -5}, {4, 0, -3}, {4, 0, 0}, {4, 0, 2}}, {false, true, true, true, true, false}),
       5, 0, false, true, OdGePoint3d(0, 0, -5), OdGePoint3d(4, 0, -3)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = slabProbe();
    cut->schemePoints[0] = cut->schemePoints[1] = unset;
    EXPECT_EQ(cut->SchemeLineLen(c.list.get(), c.last, c.first), c.result);
    EXPECT_EQ(cut->schemeFlag, c.flag);
    EXPECT_TRUE(cut->schemePoints[0].isEqualTo(c.p0));
    EXPECT_TRUE(cut->schemePoints[1].isEqualTo(c.p1));
  }
  // Vertices on a plane: within 1e-4 of it.
  CutProbePtr cut = slabProbe();
  auto list = listOf({{0, 0, 0.00009}, {0, 0, -0.00011}, {0, 0, -10}, {0, 0, -5}});
  EXPECT_EQ(cut->NumbOfInters(list.get(), cut->cutPlane), 1);
  EXPECT_EQ(cut->NumbOfInters(list.get(), cut->depthPlane), 1);
}

// Over both planes: a run lying in the slab, crossing neither plane, gives its two ends as the scheme.
TEST_F(CutGeometry, TheSchemeOverBothPlanes) {
  CutProbePtr cut = slabProbe();
  auto list = listOf({{0, 0, -5}, {3, 0, -5}, {7, 0, -5}});
  cut->setSchemeFlagDP(list.get());
  EXPECT_TRUE(cut->schemeFlag);
  EXPECT_TRUE(cut->schemePoints[0].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(cut->schemePoints[1].isEqualTo(OdGePoint3d(7, 0, 0)));
  EXPECT_EQ(cut->schemePointKinds[0], 256);  // parallel to the cut plane
  YlRcBarVertexArray none;
  cut->setSchemeFlagDP(&none);
  EXPECT_FALSE(cut->schemeFlag);
}

// ---- the whole computation

TEST_F(CutGeometry, WhatStopsTheComputation) {
  const OdDbObjectId formwork = formworkCut();
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId reference = placed(bar.get(), OdGeMatrix3d::kIdentity, formwork);
  const OdDbObjectId unplaced = placed(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), OdGeMatrix3d::kIdentity, OdDbObjectId());

  CutProbePtr none = cutOf(unplaced, OdDbObjectId(), OdGeMatrix3d::kIdentity);
  EXPECT_EQ(none->setCutPointArray(-1, nullptr), 21);

  // A row index on a bar that is no row: the kit's wrong-class status, nothing thrown.
  CutProbePtr single = cutOf(reference, formwork, OdGeMatrix3d::kIdentity);
  single->setCutGeometry({}, {OdGePoint3d(7, 7, 7)}, {}, {}, 1.0);
  EXPECT_EQ(single->setCutPointArray(3, nullptr), 63);
  EXPECT_EQ(single->getVertices()->length(), 1);

  // A reference that does not open.
  CutProbePtr lost = cutOf(reference, formwork, OdGeMatrix3d::kIdentity);
  lost->refId = formwork;
  EXPECT_NE(lost->setCutPointArray(-1, nullptr), 0);

  // A definition without vertices: 5, the vertices as they were.
  YlRcBarDefinitionPtr empty = makeBar({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId emptyReference = placed(empty.get(), OdGeMatrix3d::kIdentity, formwork);
  empty->vertices->clear();
  CutProbePtr hollow = cutOf(emptyReference, formwork, OdGeMatrix3d::kIdentity);
  hollow->setCutGeometry({}, {OdGePoint3d(7, 7, 7)}, {}, {}, 1.0);
  EXPECT_EQ(hollow->setCutPointArray(-1, nullptr), 5);
  EXPECT_EQ(hollow->getVertices()->length(), 1);

  // An erased definition is taken afresh from the reference.
  CutProbePtr stale = cutOf(reference, formwork, OdGeMatrix3d::kIdentity);
  YlRcBarDefinitionPtr gone = makeBar({{0, 0, 0}, {1, 0, 0}});
  stale->defId = drawing.get()->addOdDbObject(gone.get());
  gone->erase();
  gone.release();
  EXPECT_EQ(stale->setCutPointArray(-1, nullptr), 0);
  EXPECT_EQ(stale->defId, bar->objectId());
}

// A straight bar lying in the cut plane: drawing units, projected, its ends free.
TEST_F(CutGeometry, AStraightBarInTheCutPlane) {
  const OdDbObjectId formwork = formworkCut();
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0));
  const OdDbObjectId reference = placed(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), move, formwork);
  CutProbePtr cut = cutOf(reference, formwork, move);
  cut->drawCutType = Mobrel::kDrawCutProjection;
  ASSERT_EQ(cut->setCutPointArray(-1, nullptr), 0);
  const YlRcBarVertexArray& v = *cut->getVertices();
  ASSERT_EQ(v.length(), 2);
  EXPECT_TRUE(v.getAt(0)->axisPoint.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(v.getAt(1)->axisPoint.isEqualTo(OdGePoint3d(1100, 0, 0)));
  EXPECT_EQ(insideMarks(v), (std::vector<bool>{true, true}));
  EXPECT_FALSE(cut->isPerpendicular());
  EXPECT_FALSE(cut->oblique);
  EXPECT_EQ(cut->barDiameter, 0.01);
  EXPECT_EQ(cut->unitFactor, UnitScaleFactor(true));
  EXPECT_FALSE(cut->endFlags[0]);
  EXPECT_FALSE(cut->endFlags[1]);
  EXPECT_FALSE(spatialBarFlag);
}

// The ends of the projected bar are told apart where the bar is, also with the cut plane away from the
// drawing's z 0.
TEST_F(CutGeometry, EndFlagsOfACutPlaneAwayFromZero) {
  const OdDbObjectId formwork = formworkCut();
  const OdGeMatrix3d down = OdGeMatrix3d::translation(OdGeVector3d(0, 0, -500));
  const OdDbObjectId reference = placed(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), down, formwork);
  YlRcBarReferencePtr bar = reference.safeOpenObject();
  CutProbePtr cut(new CutProbe(bar->getBarDefinitionId(), reference, formwork, &down,
                               OdGePlane(OdGePoint3d(0, 0, -400), OdGeVector3d::kZAxis),
                               OdGePlane(OdGePoint3d(0, 0, -600), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                               OdDbObjectId()),
                  kOdRxObjAttach);
  cut->drawCutType = Mobrel::kDrawCutProjection;
  ASSERT_EQ(cut->setCutPointArray(-1, nullptr), 0);
  EXPECT_FALSE(cut->endFlags[0]);
  EXPECT_FALSE(cut->endFlags[1]);
}

// How the bar stands against the cut plane: a bar along the cut plane's normal is cut square, also a
// spatial one; a bar whose plane is within two degrees of square or of parallel is not oblique.
TEST_F(CutGeometry, PerpendicularAndOblique) {
  const OdDbObjectId formwork = formworkCut();
  struct Case {
    const char* what;
    bool spatial;
    std::vector<W> points;
    double tilt;  // about X, degrees
    bool perpendicular, oblique;
  };
  const Case cases[] = {
      {"along the normal", false, {{0, 0, 0}, {0, 0, -1}}, 0, true, false},
      {"along the normal, spatial", true, {{0, 0, 0}, {0, 0, -1}}, 0, true, false},
      {"a plane bar lying flat", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, false, false},
      {"tilted by 1.5 degrees", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1.5, false, false},
      {"tilted by 3 degrees", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 3, false, true},
      {"standing square", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 90, true, false},
      {"1.5 degrees off square", false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 88.5, false, false},
      {"a spatial bar standing square", true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 90, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
    YlRcBarDefinitionPtr plain(new YlRcBarDefinition(*bar, u"2", static_cast<const YlRcBarVertexArray*>(nullptr)),
                               kOdRxObjAttach);
    plain->vertices->clear();
    appendRecords(*plain->vertices, c.points);
    YlRcBarDefinitionPtr definition =
        c.spatial ? YlRcBarDefinitionPtr(new YlRcBarDefinitionSpatial(*plain, u"3"), kOdRxObjAttach) : plain;
    for (int i = 0; i < definition->vertices->length(); ++i)
      definition->vertices->getAt(i)->axisPoint = definition->vertices->getAt(i)->point;
    const OdGeMatrix3d tilt = OdGeMatrix3d::rotation(c.tilt * kPi / 180.0, OdGeVector3d::kXAxis);
    const OdDbObjectId reference = placed(definition.get(), tilt, formwork);
    CutProbePtr cut = cutOf(reference, formwork, tilt);
    ASSERT_EQ(cut->setCutPointArray(-1, nullptr), 0);
    EXPECT_EQ(cut->isPerpendicular(), c.perpendicular);
    EXPECT_EQ(cut->oblique, c.oblique);
    EXPECT_EQ(spatialBarFlag, c.spatial);
  }
}

// An arc seen nearly edge-on keeps its arc mark exactly when the kit finds its two legs in the view not
// collinear: arcs tilted out of the line of sight from none to clearly, the legs' sine from 1e-16 to 0.05.
TEST_F(CutGeometry, AnArcNearlyEdgeOnIsStraightAsTheKitFindsIt) {
  const OdDbObjectId formwork = formworkCut();
  int straight = 0, bent = 0;
  for (const double off : {0.0, 1e-18, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-6, 1e-4}) {
    SCOPED_TRACE(off);
    YlRcBarDefinitionPtr arc = makeBar({{0, 0, 0}, {1, 0, 0}});
    arc->vertices->clear();
    appendRecords(*arc->vertices, {{0, 0, -0.001, true}, {0.004, off, -0.005}, {0.008, 0, -0.001}, {0.012, 0, -0.001}});
    CutProbePtr cut = cutOf(placed(arc.get(), OdGeMatrix3d::kIdentity, formwork), formwork, OdGeMatrix3d::kIdentity);
    ASSERT_EQ(cut->setCutPointArray(-1, nullptr), 0);
    const YlRcBarVertexArray& v = *cut->getVertices();
    ASSERT_EQ(v.length(), 4);
    const OdGePoint3d a = v.getAt(0)->axisPoint, b = v.getAt(1)->axisPoint, c = v.getAt(2)->axisPoint;
    const bool collinear = OvGeLineSeg3d(a, b).isColinearTo(OvGeLineSeg3d(b, c));
    EXPECT_EQ(v.getAt(0)->arcStart, !collinear);
    (collinear ? straight : bent) += 1;
  }
  EXPECT_GT(straight, 3);
  EXPECT_GT(bent, 3);
}

// A ring whose vertices are the ones given: its solving leaves them alone.
class FixedRing : public YlRcBarDefinitionRing {
public:
  ODRX_DECLARE_MEMBERS(FixedRing);
  FixedRing() = default;
  Orva::ErrorStatus solveBar(bool, bool) override { return 0; }
};
ODRX_DXF_DEFINE_MEMBERS(FixedRing, YlRcBarDefinitionRing, DBOBJECT_CONSTR, 31, 1, 0, u"TESTFIXEDRING", u"Tests")

// A bent bar keeps its corners as fillet arcs; a ring keeps its corners; an arc seen edge-on is straight.
TEST_F(CutGeometry, FilletsRingsAndArcsSeenEdgeOn) {
  const OdDbObjectId formwork = formworkCut();
  auto bent = [](YlRcBarDefinition* d) {
    d->vertices->clear();
    appendRecords(*d->vertices, {{0, 0, 0}, {1, 0, 0, false, 0.05}, {1, 1, 0}});
  };
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {1, 0, 0}});
  bent(plain.get());
  CutProbePtr filleted = cutOf(placed(plain.get(), OdGeMatrix3d::kIdentity, formwork), formwork, OdGeMatrix3d::kIdentity);
  ASSERT_EQ(filleted->setCutPointArray(-1, nullptr), 0);
  // The corner's records: the arc's start (marked), its middle, its end.
  ASSERT_EQ(filleted->getVertices()->length(), 5);
  EXPECT_EQ(arcMarks(*filleted->getVertices()), (std::vector<bool>{false, true, false, false, false}));
  EXPECT_TRUE(filleted->getVertices()->getAt(1)->axisPoint.isEqualTo(OdGePoint3d(950, 0, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(filleted->getVertices()->getAt(3)->axisPoint.isEqualTo(OdGePoint3d(1000, 50, 0), OdGeTol(1e-6)));
  // Its cut points come from the bar with sharp corners; here it lies in the cut plane: none.
  EXPECT_TRUE(filleted->getCutPoints().isEmpty());

  if (!FixedRing::desc()) FixedRing::rxInit();
  OdSmartPtr<FixedRing> ring(new FixedRing, kOdRxObjAttach);
  ring->barDiameter = 0.01;
  bent(ring.get());
  CutProbePtr ringCut = cutOf(placed(ring.get(), OdGeMatrix3d::kIdentity, formwork), formwork, OdGeMatrix3d::kIdentity);
  ASSERT_EQ(ringCut->setCutPointArray(-1, nullptr), 0);
  EXPECT_EQ(arcMarks(*ringCut->getVertices()), (std::vector<bool>{false, false, false}));

  // An arc standing in the XZ plane, seen along Z: its points on one line in the view.
  YlRcBarDefinitionPtr arc = makeBar({{0, 0, 0}, {1, 0, 0}});
  arc->vertices->clear();
  appendRecords(*arc->vertices, {{0, 0, 0, true}, {0.5, 0, -0.5}, {1, 0, 0}});
  CutProbePtr edgeOn = cutOf(placed(arc.get(), OdGeMatrix3d::kIdentity, formwork), formwork, OdGeMatrix3d::kIdentity);
  ASSERT_EQ(edgeOn->setCutPointArray(-1, nullptr), 0);
  for (int i = 0; i < edgeOn->getVertices()->length(); ++i) {
    EXPECT_FALSE(edgeOn->getVertices()->getAt(i)->arcStart) << i;
    EXPECT_NEAR(edgeOn->getVertices()->getAt(i)->axisPoint.z, 0.0, 1e-9) << i;
  }
}

// A definition whose row gives one point more than its vertices.
class ExtraPointDefinition : public YlRcBarDefinition {
public:
  ODRX_DECLARE_MEMBERS(ExtraPointDefinition);
  ExtraPointDefinition() = default;
  bool getVertexArray(OdGePoint3dArray& points, int32_t subItem, bool solved) const override {
    YlRcBarDefinition::getVertexArray(points, subItem, solved);
    points.append(OdGePoint3d(9, 9, 9));
    return true;
  }
  void takeFrom(const YlRcBarDefinition& source) { copyFromSource(source); }
};
ODRX_DXF_DEFINE_MEMBERS(ExtraPointDefinition, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 1, 0, u"TESTEXTRAPOINT", u"Tests")

// A bar of a row takes its own points; a row whose bar has another count of points is refused.
TEST_F(CutGeometry, ABarOfARow) {
  const OdDbObjectId formwork = formworkCut();
  const OdDbObjectId definition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{5, 400}}, 0);
  row->formworkCutId = formwork;
  const OdDbObjectId rowId = append(row.get());
  OdGeMatrix3d first;
  ASSERT_EQ(row->getMatrix(0, first), 0);
  OdGePoint3dArray third;
  ASSERT_EQ(row->getVertices(3, third, nullptr), 0);
  row.release();
  CutProbePtr cut = cutOf(rowId, formwork, first);
  ASSERT_EQ(cut->setCutPointArray(3, nullptr), 0);
  ASSERT_EQ(cut->getVertices()->length(), 2);
  OdGePoint3d expected = third[0];
  ScalePointByUnits(expected, true);
  EXPECT_TRUE(cut->getVertices()->getAt(0)->axisPoint.isEqualTo(first * expected, OdGeTol(1e-6)));

  if (!ExtraPointDefinition::desc()) ExtraPointDefinition::rxInit();
  OdSmartPtr<ExtraPointDefinition> odd(new ExtraPointDefinition, kOdRxObjAttach);
  YlRcBarDefinitionPtr straight = makeBar({{0, 0, 0}, {1, 0, 0}});
  odd->takeFrom(*straight);
  YlRcBarRowReferencePtr oddRow = makeRow(drawing.get()->addOdDbObject(odd.get()), {{0, 0}, {0, 2000}}, 0, {{5, 400}}, 0);
  oddRow->formworkCutId = formwork;
  const OdDbObjectId oddId = append(oddRow.get());
  oddRow.release();
  CutProbePtr refused = cutOf(oddId, formwork, first);
  EXPECT_EQ(refused->setCutPointArray(3, nullptr), 353);
}

// A definition like the plain one in all but its class, so that it rounds at every hand-out of its
// vertices, as every definition did before a plain one kept its rounding.
class RoundedEveryTime : public YlRcBarDefinition {
public:
  ODRX_DECLARE_MEMBERS(RoundedEveryTime);
  RoundedEveryTime() = default;
  void takeFrom(const YlRcBarDefinition& source) {
    copyFromSource(source);
    if (!vertices) vertices = new YlRcBarVertexArray;
    vertices->clear();
    vertices->copyFrom(*source.vertices);
  }
};
ODRX_DXF_DEFINE_MEMBERS(RoundedEveryTime, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 1, 0, u"TESTROUNDEDEVERYTIME",
                        u"Tests")

// Everything the computation and the layout leave in the cut, as bits.
std::vector<double> cutState(const CutProbe& cut) {
  std::vector<double> out;
  auto point = [&out](const OdGePoint3d& p) { out.insert(out.end(), {p.x, p.y, p.z}); };
  auto list = [&](const YlRcBarVertexArray* l) {
    out.push_back(l ? l->length() : -1);
    for (int i = 0; l && i < l->length(); ++i) {
      const YlRcBarVertex* v = l->getAt(i);
      point(v->point);
      point(v->axisPoint);
      out.insert(out.end(), {v->cover, v->coverVector.x, v->coverVector.y, v->coverVector.z, double(v->arcStart),
                             double(v->freeSegment), v->fillet, v->openAngle});
    }
  };
  list(cut.vertices);
  list(cut.workVertices);
  for (const OdGePoint3d& p : cut.getCutPoints()) point(p);
  for (const OdGePoint3d& p : cut.schemePoints) point(p);
  out.insert(out.end(), {double(cut.endFlags[0]), double(cut.endFlags[1]), double(cut.perpendicular),
                         double(cut.oblique), double(cut.schemeFlag), cut.barDiameter, cut.drawDiameter, cut.unitFactor});
  return out;
}

// The cut of a bar whose definition keeps its rounding is, bit for bit, the cut of the same bar rounded
// afresh: first, again, and after a full solve of the definition in between; for bars with arcs, fillets
// and hooks, in the plane of the cut, across it, tilted and standing square, and for cuts whose slab lies
// elsewhere.
TEST_F(CutGeometry, CutsOfAKeptRoundingAreTheCutsOfARoundingAfresh) {
  if (!RoundedEveryTime::desc()) RoundedEveryTime::rxInit();
  const OdDbObjectId formwork = formworkCut();
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.08, 8.0);
  std::vector<W> zigzag;
  for (int i = 0; i < 14; ++i) zigzag.push_back({0.1 * i, (i % 2) * 0.05, 0.004 - 0.001 * i, i % 3 == 0 && i + 2 < 14});
  struct Case {
    const char* what;
    std::vector<W> points;
    bool hooks;
    OdGeMatrix3d placement;
    double cutZ, depthZ;  // the slab's planes, drawing units
  };
  const Case cases[] = {
      {"a zigzag with arcs and hooks through the slab", zigzag, true, OdGeMatrix3d::kIdentity, 0, -10},
      {"the zigzag tilted", zigzag, true, OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis), -20, -400},
      {"a bent bar with fillets lying in the cut plane", {{0, 0, 0}, {1, 0, 0, false, 0.05}, {1, 1, 0, false, 0.08},
       {0, 1, 0}}, false, OdGeMatrix3d::kIdentity, 0, -10},
      {"the bent bar standing across the slab", {{0, 0, 0}, {1, 0, 0, false, 0.05}, {1, 1, 0, false, 0.08},
       {0, 1, 0}}, true, OdGeMatrix3d::rotation(1.2, OdGeVector3d::kXAxis), 0, -300},
      {"a bar along the cut's normal", {{0, 0, 0.2}, {0, 0, -0.2}}, false, OdGeMatrix3d::kIdentity, 0, -10},
      {"an arc standing square", {{0, 0, 0.1, true}, {0.1, 0, 0}, {0, 0, -0.1}, {-0.3, 0, -0.1}}, true,
       OdGeMatrix3d::translation(OdGeVector3d(5, 5, 0)), -50, -120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarDefinitionPtr kept = makeBar({{0, 0, 0}, {1, 0, 0}});
    kept->vertices->clear();
    appendRecords(*kept->vertices, c.points);
    if (c.hooks) kept->anchors[0] = kept->anchors[1] = hook;
    OdSmartPtr<RoundedEveryTime> afresh(new RoundedEveryTime, kOdRxObjAttach);
    afresh->takeFrom(*kept);
    const OdDbObjectId keptBar = placed(kept.get(), c.placement, formwork);
    const OdDbObjectId afreshBar = placed(afresh.get(), c.placement, formwork);
    const OdDbObjectId keptDefinition = kept->objectId(), afreshDefinition = afresh->objectId();
    kept.release();
    afresh.release();
    auto computed = [&](const OdDbObjectId& reference) {
      YlRcBarReferencePtr bar = reference.safeOpenObject();
      CutProbePtr cut(new CutProbe(bar->getBarDefinitionId(), reference, formwork, &c.placement,
                                   OdGePlane(OdGePoint3d(0, 0, c.cutZ), OdGeVector3d::kZAxis),
                                   OdGePlane(OdGePoint3d(0, 0, c.depthZ), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                                   OdDbObjectId()),
                      kOdRxObjAttach);
      bar.release();
      EXPECT_EQ(cut->setCutPointArray(-1, nullptr), 0);
      cut->setDraw();
      return cutState(*cut);
    };
    const std::vector<double> rounded = computed(afreshBar);
    EXPECT_TRUE(sameBits(computed(keptBar), rounded));
    EXPECT_TRUE(sameBits(computed(keptBar), rounded));
    // A full solve during a read open (a drawing's) settles the hooks' lengths: both the same way.
    YlRcBarDefinitionPtr(keptDefinition.safeOpenObject())->solveBar(true, false);
    YlRcBarDefinitionPtr(afreshDefinition.safeOpenObject())->solveBar(true, false);
    const std::vector<double> solved = computed(afreshBar);
    EXPECT_TRUE(sameBits(computed(keptBar), solved));
    EXPECT_TRUE(sameBits(computed(keptBar), solved));
  }
}

// Every field of every record, as bits.
std::vector<double> recordBits(const YlRcBarVertexArray& list) {
  std::vector<double> out;
  auto three = [&out](double x, double y, double z) { out.insert(out.end(), {x, y, z}); };
  for (int i = 0; i < list.length(); ++i) {
    const YlRcBarVertex* v = list.getAt(i);
    three(v->point.x, v->point.y, v->point.z);
    three(v->axisPoint.x, v->axisPoint.y, v->axisPoint.z);
    three(v->coverVector.x, v->coverVector.y, v->coverVector.z);
    three(v->tangentAxis.x, v->tangentAxis.y, v->tangentAxis.z);
    three(v->sectionAxis.x, v->sectionAxis.y, v->sectionAxis.z);
    three(v->thirdAxis.x, v->thirdAxis.y, v->thirdAxis.z);
    out.insert(out.end(), {double(v->arcStart), double(v->freeSegment), v->fillet, v->openAngle, v->cover,
                           double(v->sectionPoints != nullptr)});
  }
  return out;
}

// A cut computed again, as its slab moves and its lists grow and shrink, holds in both its lists exactly
// what a new cut computes there, and its working list exactly its computed one, record for record.
TEST_F(CutGeometry, ACutComputedAgainHoldsItsResultInBothLists) {
  const OdDbObjectId formwork = formworkCut();
  const OdGeMatrix3d placement = OdGeMatrix3d::kIdentity;
  const OdDbObjectId bar = hookedZigzag(placement, formwork);
  struct Slab {
    const char* what;
    double cutZ, depthZ;  // drawing units
  };
  const Slab slabs[] = {
      {"the whole bar in the slab", 0, -10},  {"both planes across the bar", 2, -3},
      {"one plane across the bar", -6, -10},  {"the bar in front of the slab", -50, -60},
      {"both planes across it again", 1, -7}, {"the whole bar again", 0, -10},
  };
  auto inSlab = [](CutProbe& cut, const Slab& slab) {
    cut.cutPlane.set(OdGePoint3d(0, 0, slab.cutZ), OdGeVector3d::kZAxis);
    cut.depthPlane.set(OdGePoint3d(0, 0, slab.depthZ), OdGeVector3d::kZAxis);
    EXPECT_EQ(cut.setCutPointArray(-1, nullptr), 0);
  };
  CutProbePtr again = cutOf(bar, formwork, placement);
  std::vector<int> lengths;
  for (const Slab& slab : slabs) {
    SCOPED_TRACE(slab.what);
    inSlab(*again, slab);
    CutProbePtr fresh = cutOf(bar, formwork, placement);
    inSlab(*fresh, slab);
    EXPECT_TRUE(sameBits(cutState(*again), cutState(*fresh)));
    EXPECT_TRUE(sameBits(recordBits(*again->workVertices), recordBits(*again->vertices)));
    EXPECT_TRUE(sameBits(recordBits(*again->vertices), recordBits(*fresh->vertices)));
    lengths.push_back(again->vertices->length());
  }
  // The slabs grow and shrink the lists.
  EXPECT_LT(*std::min_element(lengths.begin(), lengths.end()), *std::max_element(lengths.begin(), lengths.end()));
}

// Lists of another length whose every field holds a value of its own before the cut is computed again: a
// field either list leaves uncopied shows (the zigzag's own records hold zeros in most fields).
TEST_F(CutGeometry, StaleRecordsOfEitherListGiveWayToTheResultInEveryField) {
  const OdDbObjectId formwork = formworkCut();
  const OdGeMatrix3d placement = OdGeMatrix3d::kIdentity;
  const OdDbObjectId bar = hookedZigzag(placement, formwork);
  auto stale = [](YlRcBarVertexArray& list, int count) {
    list.clear();
    for (int i = 0; i < count; ++i) {
      const double s = 1.0 + i;
      auto* v = new YlRcBarVertex(OdGePoint3d(s, 2 * s, 3 * s), OdGeVector3d(s, -s, 0.5), 7 * s, true, true, 0.0,
                                  0.3 * s);
      v->axisPoint.set(-s, s, 9);
      v->fillet = 0.25 * s;
      v->tangentAxis.set(1, s, 0);
      v->sectionAxis.set(0, 1, s);
      v->thirdAxis.set(s, 0, 1);
      v->sectionPoints = new OdGePoint3dArray;
      v->sectionPoints->append(OdGePoint3d(s, s, s));
      list.append(v);
    }
  };
  for (int count : {0, 3, 21, 80}) {
    SCOPED_TRACE(count);
    CutProbePtr again = cutOf(bar, formwork, placement);
    stale(*again->vertices, count);
    stale(*again->workVertices, count + 5);
    ASSERT_EQ(again->setCutPointArray(-1, nullptr), 0);
    CutProbePtr fresh = cutOf(bar, formwork, placement);
    ASSERT_EQ(fresh->setCutPointArray(-1, nullptr), 0);
    EXPECT_TRUE(sameBits(recordBits(*again->workVertices), recordBits(*again->vertices)));
    EXPECT_TRUE(sameBits(recordBits(*again->vertices), recordBits(*fresh->vertices)));
  }
}

// Cuts of one definition take the hooks the cut before worked out only while nothing the hooks read has
// changed: every cut equals, bit for bit, the cut of a twin definition made just then, after a hook changed
// between two cuts, after U of that change, and after a change made without a write open.
TEST_F(CutGeometry, CutsOfOneDefinitionFollowItsHooks) {
  if (!RoundedEveryTime::desc()) RoundedEveryTime::rxInit();
  const OdDbObjectId formwork = formworkCut();
  const OdGeMatrix3d placement = OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis);
  const OdDbObjectId bar = hookedZigzag(placement, formwork);
  const OdDbObjectId definition = YlRcBarReferencePtr(bar.safeOpenObject())->getBarDefinitionId();
  auto stateOf = [&](const OdDbObjectId& reference) {
    CutProbePtr cut = cutOf(reference, formwork, placement);
    EXPECT_EQ(cut->setCutPointArray(-1, nullptr), 0);
    cut->setDraw();
    return cutState(*cut);
  };
  // The cut of a twin made now: a new definition, which nothing was kept for.
  auto afresh = [&] {
    OdSmartPtr<RoundedEveryTime> twin(new RoundedEveryTime, kOdRxObjAttach);
    twin->takeFrom(*YlRcBarDefinitionPtr(definition.safeOpenObject()));
    const OdDbObjectId twinBar = placed(twin.get(), placement, formwork);
    twin.release();
    return stateOf(twinBar);
  };
  auto changeHook = [&](YlRcBarDefinition& d) {
    d.anchors[0].straightLength = 0.15;
    d.anchors[1].bendAngle = 0.5;
  };

  // The definition's record as U brings it back. Every read of it solves the bar, hooks included: the
  // fixture, set by hand, is read once first, as a definition from a file or a command is solved.
  auto filed = [&] {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kUndoFiler);
    YlRcBarDefinitionPtr(definition.safeOpenObject())->dwgOutFields(filer.get());
    return filer->data();
  };
  {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kUndoFiler);
    filer->setData(filed());
    ASSERT_EQ(YlRcBarDefinitionPtr(definition.safeOpenObject(OdDb::kForWrite))->dwgInFields(filer.get()), eOk);
  }
  const std::vector<OdUInt8> before = filed();
  const std::vector<double> first = afresh();
  EXPECT_TRUE(sameBits(stateOf(bar), first));
  EXPECT_TRUE(sameBits(stateOf(bar), first));  // the second cut takes the kept hooks

  drawing.get()->startUndoRecord();
  changeHook(*YlRcBarDefinitionPtr(definition.safeOpenObject(OdDb::kForWrite)));
  const std::vector<double> changed = afresh();
  EXPECT_FALSE(sameBits(changed, first));
  EXPECT_TRUE(sameBits(stateOf(bar), changed)) << "hooks changed between two cuts";
  EXPECT_TRUE(sameBits(stateOf(bar), changed));

  drawing.get()->undo();
  EXPECT_TRUE(filed() == before) << "U brings the definition's record back";
  const std::vector<double> undone = afresh();
  EXPECT_TRUE(sameBits(undone, first));
  EXPECT_FALSE(sameBits(undone, changed));
  EXPECT_TRUE(sameBits(stateOf(bar), undone)) << "the change undone";
  EXPECT_TRUE(sameBits(stateOf(bar), undone));

  // Public members changed under a read open move no stamp: the hooks' inputs themselves are compared.
  changeHook(*YlRcBarDefinitionPtr(definition.safeOpenObject()));
  EXPECT_TRUE(sameBits(stateOf(bar), afresh())) << "changed under a read open";
  YlRcBarDefinitionPtr(definition.safeOpenObject())->vertices->getAt(0)->point.y += 0.01;
  EXPECT_TRUE(sameBits(stateOf(bar), afresh())) << "a vertex moved under a read open";
}


// A digest of doubles bit for bit (FNV-1a over their bytes).
uint64_t digestOf(const std::vector<double>& values) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (double d : values) {
    unsigned char bytes[sizeof d];
    std::memcpy(bytes, &d, sizeof d);
    for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
  }
  return h;
}

// The whole computation and the splits of spatial bars keep the bits they had before their arithmetic was
// made cheaper: every computed vertex, bulge, exit, cut point and flag of a table of bars against a frozen
// digest. Zigzags with arcs and hooks through the slab, tilted, turned every way and kilometres from the
// origin; arcs split once and twice; bars far off the slab; random spatial bars against tilted planes.
TEST_F(CutGeometry, TheCutsOfATableOfBarsKeepTheirFrozenBits) {
  const OdDbObjectId formwork = formworkCut();
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.08, 8.0);
  std::vector<W> zigzag;
  for (int i = 0; i < 20; ++i) zigzag.push_back({0.1 * i, (i % 2) * 0.05, 0.004 - 0.001 * i, i % 3 == 0 && i + 2 < 20});
  std::vector<W> steep;  // arcs standing across both planes, each split once or twice
  for (int i = 0; i < 13; ++i) steep.push_back({0.3 * i, 0, (i % 2 ? -0.15 : 0.1) * (1 + i % 3), i % 4 == 0 && i + 2 < 13});
  const OdGeMatrix3d turned = OdGeMatrix3d::rotation(0.7, OdGeVector3d(0.3, -0.5, 0.8)) *
                              OdGeMatrix3d::rotation(0.2, OdGeVector3d::kXAxis);
  const OdGeMatrix3d far = OdGeMatrix3d::translation(OdGeVector3d(2e6, -1.3e6, 0));
  struct Case {
    const char* what;
    std::vector<W> points;
    bool hooks;
    OdGeMatrix3d placement;
    OdGePlane cut, depth;
    uint64_t digest;
  };
  auto slab = [](double cutZ, double depthZ, const OdGeMatrix3d& m = OdGeMatrix3d::kIdentity) {
    OdGePlane c(OdGePoint3d(0, 0, cutZ), OdGeVector3d::kZAxis), d(OdGePoint3d(0, 0, depthZ), OdGeVector3d::kZAxis);
    c.transformBy(m);
    d.transformBy(m);
    return std::make_pair(c, d);
  };
  const auto flat = slab(0, -10), tilted = slab(-2, -300, turned), moved = slab(0, -10, far);
  const auto thin = slab(0.001, -0.002), away = slab(-50, -60);
  const Case cases[] = {
      {"a zigzag with arcs and hooks through the slab", zigzag, true, OdGeMatrix3d::kIdentity, flat.first,
       flat.second, 0xf9808a6d3c0c9d17ull},
      {"the zigzag in a thin slab", zigzag, true, OdGeMatrix3d::kIdentity, thin.first, thin.second, 0x94693f9f21a4fd10ull},
      {"the zigzag turned every way, the slab tilted", zigzag, true, turned, tilted.first, tilted.second, 0x9079b63237614962ull},
      {"the zigzag kilometres away", zigzag, true, far, moved.first, moved.second, 0x8ccb7444c483d2eaull},
      {"the zigzag far off the slab", zigzag, true, OdGeMatrix3d::kIdentity, away.first, away.second, 0xf1d5c0d395e5d081ull},
      {"arcs standing across the slab", steep, true, OdGeMatrix3d::rotation(1.2, OdGeVector3d::kXAxis), thin.first,
       thin.second, 0xa1ce89e3cc6ee14cull},
      {"the standing arcs tilted", steep, false, turned, tilted.first, tilted.second, 0xa0566fea3148b77full},
      {"the standing arcs kilometres away", steep, true, far * OdGeMatrix3d::rotation(1.4, OdGeVector3d::kXAxis),
       moved.first, moved.second, 0x2de5aa8319770147ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarDefinitionPtr made = makeBar({{0, 0, 0}, {1, 0, 0}});
    made->vertices->clear();
    appendRecords(*made->vertices, c.points);
    // Covers and open angles of their own, which the records split off an arc must not take.
    for (int i = 0; i < made->vertices->length(); ++i) {
      YlRcBarVertex* v = made->vertices->getAt(i);
      v->cover = 0.01 * (i + 1);
      v->coverVector = OdGeVector3d(0, 0.02, 0.001 * i);
      v->openAngle = 0.1 * i;
    }
    if (c.hooks) made->anchors[0] = made->anchors[1] = hook;
    const OdDbObjectId bar = placed(made.get(), c.placement, formwork);
    made.release();
    YlRcBarReferencePtr reference = bar.safeOpenObject();
    CutProbePtr cut(new CutProbe(reference->getBarDefinitionId(), bar, formwork, &c.placement, c.cut, c.depth,
                                 c.cut.normal(), OdDbObjectId()),
                    kOdRxObjAttach);
    reference.release();
    ASSERT_EQ(cut->setCutPointArray(-1, nullptr), 0);
    std::vector<double> bits = cutState(*cut);
    for (OdInt32 k : cut->exitVertices) bits.push_back(k);
    for (const OdGePoint3d& p : cut->exitPoints) bits.insert(bits.end(), {p.x, p.y, p.z});
    cut->setDraw();  // the bulges
    const std::vector<double> drawn = cutState(*cut);
    bits.insert(bits.end(), drawn.begin(), drawn.end());
    EXPECT_EQ(digestOf(bits), c.digest) << std::hex << "0x" << digestOf(bits) << std::dec << " of " << bits.size();
  }

  uint64_t seed = 0x51ed270b27a1c3d5ull;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
  };
  std::vector<double> spatial;
  for (int bar = 0; bar < 200; ++bar) {
    std::vector<W> points;
    OdGePoint3d at(next() * 10, -next() * 10, 5 - next() * 20);
    for (int k = 0; k < 12; ++k) {
      points.push_back({at.x, at.y, at.z, k % 3 == 1 && k + 2 < 12});
      at += OdGeVector3d(1 + next() * 30, next() * 20 - 10, (next() * 24 - 12) * (bar % 5 == 0 ? 1e-4 : 1.0));
    }
    CutProbePtr cut = slabProbe();
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(next() * 0.5, OdGeVector3d(next() - 0.5, next() - 0.5, 1));
    const OdGeVector3d offset = bar % 4 == 0 ? OdGeVector3d(1.5e6, 0.7e6, 40) : OdGeVector3d();
    for (W& w : points) {
      const OdGePoint3d p = OdGePoint3d(w.x, w.y, w.z) + offset;
      w = {p.x, p.y, p.z, w.arc};
    }
    cut->cutPlane.transformBy(turn);
    cut->depthPlane.transformBy(turn);
    cut->cutPlane.set(cut->cutPlane.pointOnPlane() + offset, cut->cutPlane.normal());
    cut->depthPlane.set(cut->depthPlane.pointOnPlane() + offset, cut->depthPlane.normal());
    auto list = listOf(points);
    cut->solveSegmentCutsSpatial(list.get());
    spatial.push_back(list->length());
    for (int i = 0; i < list->length(); ++i) {
      const YlRcBarVertex* v = list->getAt(i);
      spatial.insert(spatial.end(), {v->axisPoint.x, v->axisPoint.y, v->axisPoint.z, double(v->arcStart),
                                     double(v->freeSegment)});
    }
  }
  EXPECT_EQ(digestOf(spatial), 0xe80c316e88684f22ull) << std::hex << "0x" << digestOf(spatial) << std::dec << " of " << spatial.size();
}

}  // namespace

