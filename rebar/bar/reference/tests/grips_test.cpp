// Grip points, grip index maps, object snaps and sub-entity paths of placed bars.
#include "DbSubentId.h"
#include "grip_env.h"
#include "sds.h"
#include "variants_env.h"

namespace {

// Checks which grips placed bars show, how a grip maps to a vertex index, which points bars offer
// to object snaps, and how graphics markers turn into sub-entity paths and back. Each test places
// bars in a scratch drawing of its own and compares the reference's answers with expected ones,
// mostly from a table of cases. Definition lengths are a thousand times larger units than the
// drawing's, so vertex (1, 0, 0) is expected at P(1000, 0). Grips of rings, springs and spatial
// shapes depend on the view, so those tests set viewVectorStored before they ask.
const 
OdGePoint3dArray gripsOf(YlRcBarReference* r, OdResult* status = nullptr) {
  OdGePoint3dArray g;
  const OdResult s = r->getGripPoints(g);
  if (status) *status = s;
  return g;
}

// On stores a result buffer of type RTT under the symbol, off passes a null pointer in its place.
// The grips are computed from the symbol's state at that moment, so it has to be set before
// gripsOf is called.
void setPointsOnCut(bool on) {
  sds_resbuf rb{};
  rb.restype = RTT;
  sds_putsym(u"POINTSONCUT", on ? &rb : nullptr);
}

// The order of the grips matters, as the index maps count on it. For the arc case the corners are
// x = 0, 2000 and 3000; the arc's middle vertex is no corner and comes with the middles. The box
// of these grips runs from (0, 0) to (3000, 1000), which puts the centre at (1500, 500).
TEST(BarReferenceGrips, OrdinaryBarsCornersThenMiddlesThenCentre) {
  ScratchDrawing drawing;
  struct Case {
    const char* what;
    YlRcBarDefinitionPtr def;
    std::vector<OdGePoint3d> grips;
  };
  const Case cases[] = {
      // One segment: both ends and the middle, no centre.
      {"two vertices", makeBar({{0, 0, 0}, {1, 0, 0}}, 0.01, 0.01, -2), {P(0, 0), P(1000, 0), P(500, 0)}},
      // The first middle grip is the arc's own middle vertex; the centre is the grips' box centre.
      {"arc first", makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}, 0.01, 0.01, -2),
       {P(0, 0), P(2000, 0), P(3000, 0), P(1000, 1000), P(2500, 0), P(1500, 500)}},
  };
  int mark = 1;
  for (const Case& c : cases) {
    PlacedBar b = placeBar(drawing.get(), c.def.get(), mark++);
    OdResult status = eNotApplicable;
    const OdGePoint3dArray g = gripsOf(b.ref.get(), &status);
    EXPECT_EQ(status, eOk) << c.what;
    EXPECT_TRUE(samePoints(g, c.grips)) << c.what;
  }
}

// Three vertices give three corners, two middles and the centre, six grips in all, so g[3] is the
// middle of the first segment. It moves along that segment's cover vector by covering entry 1: {0,
// 25, 30, 0} gives 25, while {0} has no such entry and falls back to a shift of 1.
TEST(BarReferenceGrips, PointsOnCutShiftsStraightMiddlesByTheCover) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2);
  PlacedBar b = placeBar(drawing.get(), d.get(), 1);
  {
    // The inner block closes the definition again before the grips are read. The vector goes on
    // the start vertex of the first segment, the one whose middle is compared below.
    YlRcBarDefinitionPtr w = b.definitionId.safeOpenObject(OdDb::kForWrite);
    w->vertices->getAt(0)->coverVector = OdGeVector3d(0, 0.002, 0);  // any length: made a unit vector
  }
  struct Case {
    const char* what;
    bool onCut;
    std::vector<double> covering;
    // Expected y of the first middle grip, which lies at y = 0 without the shift.
    double shift;
  };
  const Case cases[] = {
      {"not set", false, {}, 0},
      {"set, no covering", true, {}, 1},
      {"set, covering too short", true, {0}, 1},
      {"set, covering", true, {0, 25, 30, 0}, 25},
  };
  for (const Case& c : cases) {
    setPointsOnCut(c.onCut);
    // Drops the covering of the case before, because a case with an empty list sets none and would
    // otherwise inherit it.
    b.ref->releaseCovering();
    YlRcCoverArray covering;
    for (double v : c.covering) covering.append(v);
    if (!c.covering.empty()) b.ref->setCovering(covering);
    const OdGePoint3dArray g = gripsOf(b.ref.get());
    ASSERT_EQ(g.size(), 6u) << c.what;
    EXPECT_TRUE(g[3].isEqualTo(P(500, c.shift))) << c.what << " " << g[3].y;
  }
  setPointsOnCut(false);
}

// A ring shows a point of its circle and the centre in plan, and the two ends of its outline
// edge-on. A spring picks two of its three grip vertices, the first two in plan and the last two
// from the side. A view between these gives no grips at all.
TEST(BarReferenceGrips, RingsAndSpringsFaceOnEdgeOnAndOblique) {
  ScratchDrawing drawing;
  NoMinimumLength noMinimum;
  PlacedBar ring = placeBar(drawing.get(), makeRing(0.4, 2 * OdaPI).get(), 1);
  PlacedBar spring = placeBar(drawing.get(), makeSpring(0.3, {0.1}, {0.3}).get(), 2);
  YlRcBarVertexArray rg, sg;
  ASSERT_EQ(ring.ref->getBarGripVerts(rg), 0);
  ASSERT_EQ(spring.ref->getBarGripVerts(sg), 0);
  // The lengths are asserted, not just expected, because the vertices are fetched by index right
  // after.
  ASSERT_EQ(rg.length(), 2);
  ASSERT_EQ(sg.length(), 3);
  // The two vertices of a ring lie opposite each other on the circle, so their midpoint is the
  // centre and half their distance the radius. They come without the bar's placement, which makes
  // no difference here but has to be added for a ring placed elsewhere, as in
  // RingsSnapOnTheirCircle.
  const OdGePoint3d r0 = rg.getAt(0)->axisPoint, r1 = rg.getAt(1)->axisPoint;
  const OdGePoint3d c = r0 + (r1 - r0) / 2.0;
  const double half = r0.distanceTo(r1) / 2.0;
  struct Case {
    const char* what;
    OdGeVector3d view;
    std::vector<OdGePoint3d> ring, spring;
    uint16_t count;
  };
  const Case cases[] = {
      {"plan", OdGeVector3d(0, 0, 1), {r0, c}, {sg.getAt(0)->axisPoint, sg.getAt(1)->axisPoint}, 2},
      // Edge-on: the outline ends across the view, n x view = Z x X = Y.
      {"side", OdGeVector3d(1, 0, 0), {c + OdGeVector3d(0, half, 0), c - OdGeVector3d(0, half, 0)},
       {sg.getAt(1)->axisPoint, sg.getAt(2)->axisPoint}, 2},
      {"oblique", OdGeVector3d(1, 0, 1), {}, {}, 0},
  };
  for (const Case& k : cases) {
    ring.ref->viewVectorStored = k.view;
    spring.ref->viewVectorStored = k.view;
    EXPECT_TRUE(samePoints(gripsOf(ring.ref.get()), k.ring)) << k.what;
    EXPECT_TRUE(samePoints(gripsOf(spring.ref.get()), k.spring)) << k.what;
    OdGeMatrix3d m;
    // The grip count comes from a separate method, so it is checked against the same view as the
    // points; the two must change together.
    EXPECT_EQ(ring.ref->getNrGripPointsRing(nullptr, m, ring.ref->viewVector()), k.count) << k.what;
    EXPECT_EQ(spring.ref->getNrGripPointsSpring(nullptr, m, spring.ref->viewVector()), k.count) << k.what;
  }
  // A ring's grip list of another length is refused.
  YlRcBarVertexArray three = vertexArray({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  OdGePoint3dArray none;
  EXPECT_EQ(ring.ref->getGripPointsRing(nullptr, OdGeMatrix3d::kIdentity, three, OdGeVector3d::kZAxis, none, true), 5);
  EXPECT_TRUE(none.isEmpty());
}

// The spatial shapes: one geometry per shape whose segments run along the axes, seen along each axis.
struct SpatialCase {
  const char* what;
  // Chooses the counting method in nrGrips and sets how many vertices the shape must have: seven
  // for 51 and 54, five for 45, six for the others used here.
  TypeShapeId type;
  std::vector<V> vertices;
  std::vector<std::pair<OdGeVector3d, uint16_t>> views;  // view and grip count with the centre
};

// These serve as view directions. Oblique runs along none of the axes, so no segment of the shapes
// below is seen end-on or square to the view.
const OdGeVector3d X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1), Oblique(1, 1, 1);

// The type decides the grips, not the geometry alone: the same u6 seen along Y gives 6 grips as D2
// but 8 as TP1, TP3 or TP6. In u7 the bend from (1, 0) over (1.5, 0.5) to (1, 1) is a half circle
// of radius 0.5 about (1, 0.5).
std::vector<SpatialCase> spatialCases() {
  // Legs up, a U in the XY plane (S0 along Z, S1 along X, S2 along Y).
  const std::vector<V> u6 = {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}};
  // The same with a half-circle bend V2-V3-V4 whose chord runs along Y.
  const std::vector<V> u7 = {{0, 0, 1}, {0, 0, 0},   {1, 0, 0, true}, {1.5, 0.5, 0},
                                       {1, 1, 0}, {0, 1, 0},   {0, 1, 1}};
  const std::vector<V> tp2 = {{0, 0, 1}, {0, 0, 0, true}, {0.5, 0.5, 0}, {1, 0, 0}, {1, 0, 1}};
  return {
      {"D2", 37, u6, {{Z, 6}, {Y, 6}, {X, 6}, {Oblique, 0}}},
      {"TP1", 42, u6, {{X, 6}, {Y, 8}, {Z, 6}, {Oblique, 0}}},
      {"TP2", 45, tp2, {{Z, 4}, {X, 3}, {OdGeVector3d(1, 0, 1), 0}}},
      {"TP3", 48, u6, {{X, 6}, {Y, 8}, {Z, 6}, {Oblique, 0}}},
      {"TP4", 51, u7, {{X, 6}, {Y, 8}, {Z, 5}, {Oblique, 0}}},
      {"TP5", 54, u7, {{Y, 8}, {Z, 5}, {X, 5}, {Oblique, 0}}},
      {"TP6", 57, u6, {{Y, 8}, {Z, 5}, {X, 5}, {Oblique, 0}}},
  };
}

// Types 48 and 51 share one method, and so do 54 and 57, which is why these two methods also take
// the type. The default branch takes whatever is not listed, so a new type with a method of its
// own needs its own case here.
uint16_t nrGrips(const YlRcBarReference* r, const YlRcBarDefinitionSpatial* d, TypeShapeId type) {
  OdGeMatrix3d m;
  r->getMatrix(0, m);
  const OdGeVector3d v = r->viewVector();
  switch (type) {
    case 37: return r->getNrGripPointsD2(d, m, v);
    case 42: return r->getNrGripPointsTP1(d, m, v);
    case 45: return r->getNrGripPointsTP2(d, m, v);
    case 48: case 51: return r->getNrGripPointsTP3(d, m, v, type);
    default: return r->getNrGripPointsTP5(d, m, v, type);
  }
}

// For each view the points from getGripPoints and the number from the counting method must agree.
// A view that suits no case of the shape is no error: the status stays eOk with zero grips, unlike
// a wrong vertex count, which is refused.
TEST(BarReferenceGrips, SpatialShapesPerView) {
  ScratchDrawing drawing;
  int mark = 1;
  for (const SpatialCase& c : spatialCases()) {
    YlRcBarDefinitionSpatialPtr d = makeSpatial(c.vertices, c.type);
    PlacedBar b = placeBar(drawing.get(), d.get(), mark++);
    for (const auto& [view, count] : c.views) {
      b.ref->viewVectorStored = view;
      OdResult status = eNotApplicable;
      const OdGePoint3dArray g = gripsOf(b.ref.get(), &status);
      EXPECT_EQ(status, eOk) << c.what;
      EXPECT_EQ(g.size(), count) << c.what << " view " << view.x << view.y << view.z;
      EXPECT_EQ(nrGrips(b.ref.get(), d.get(), c.type), count) << c.what;
    }
  }
}

TEST(BarReferenceGrips, SpatialGripPositionsAndWrongVertexCounts) {
  ScratchDrawing drawing;
  YlRcBarDefinitionSpatialPtr d2 =
      makeSpatial({{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}}, 37);
  PlacedBar b = placeBar(drawing.get(), d2.get(), 1);
  // Seen along Z the two legs shrink to points, so G1 and G4 stand for them. Between them come the
  // middles of the three sides of the U, for instance (1000, 500) between (1000, 0) and (1000,
  // 1000).
  b.ref->viewVectorStored = Z;  // along S0: G1, mid(1,2), mid(2,3), mid(3,4), G4, centre
  EXPECT_TRUE(samePoints(gripsOf(b.ref.get()), {P(0, 0), P(500, 0), P(1000, 500), P(500, 1000), P(0, 1000),
                                                P(500, 500)}));
  // TP2 seen along its leg: the arc's middle between the leg middles.
  YlRcBarDefinitionSpatialPtr tp2 = makeSpatial({{0, 0, 1}, {0, 0, 0, true}, {0.5, 0.5, 0}, {1, 0, 0}, {1, 0, 1}}, 45);
  PlacedBar t = placeBar(drawing.get(), tp2.get(), 2);
  t.ref->viewVectorStored = Z;
  const OdGePoint3dArray g = gripsOf(t.ref.get());
  ASSERT_EQ(g.size(), 4u);
  EXPECT_TRUE(g[1].isEqualTo(P(500, 500)));
  // A shape with another vertex count than its type's shows nothing and answers 5.
  YlRcBarDefinitionSpatialPtr wrong = makeSpatial({{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 37);
  PlacedBar w = placeBar(drawing.get(), wrong.get(), 3);
  w.ref->viewVectorStored = Z;
  // Starts as eOk so that the expected eInvalidInput can have come from the call alone.
  OdResult status = eOk;
  EXPECT_TRUE(gripsOf(w.ref.get(), &status).isEmpty());
  EXPECT_EQ(status, eInvalidInput);

  // The centre of a single point is that point, so the list ends up holding it twice, with z = 5
  // kept.
  OdGePoint3dArray one;
  one.append(P(3, 4, 5));
  b.ref->appendMidPoint(one);
  EXPECT_TRUE(samePoints(one, {P(3, 4, 5), P(3, 4, 5)}));
}

// The return value and the written index are separate answers, and a caller has to look at both.
// For the plain bar the index is grip plus selector: 1 + 1 = 2 is a vertex, while 2 + 1 = 3 is
// past the last one and is still written along with false. A ring answers true and writes nothing.
TEST(BarReferenceGrips, IndexMaps) {
  ScratchDrawing drawing;
  NoMinimumLength noMinimum;
  PlacedBar plain = placeBar(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2).get(), 1);
  PlacedBar ring = placeBar(drawing.get(), makeRing(0.4, 2 * OdaPI).get(), 2);
  PlacedBar d2 = placeBar(drawing.get(),
                          makeSpatial({{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}}, 37).get(), 3);
  PlacedBar tp6 = placeBar(drawing.get(),
                           makeSpatial({{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}}, 57).get(), 4);
  // The map of a spatial shape depends on the view, so the views are set before the table is run.
  d2.ref->viewVectorStored = Y;   // D2 along S2
  tp6.ref->viewVectorStored = Y;  // TP6 normal to S0, S1
  ring.ref->viewVectorStored = Z;
  struct Case {
    const char* what;
    YlRcBarReference* ref;
    int grip, selector;
    bool result;
    int index;  // -7: not written
  };
  const Case cases[] = {
      {"plain", plain.ref.get(), 1, 1, true, 2},
      {"plain past the end", plain.ref.get(), 2, 1, false, 3},
      {"grip beyond the vertices", plain.ref.get(), 3, 0, false, -7},
      {"ring", ring.ref.get(), 1, 0, true, -7},
      {"D2 along S2, grip 4", d2.ref.get(), 4, 0, true, 1},
      {"D2 along S2, grip 4 selector 1", d2.ref.get(), 4, 1, true, 3},
      {"D2 along S2, grip 1", d2.ref.get(), 1, 0, false, -7},
      {"D2 along S2, grip 1 selector 1", d2.ref.get(), 1, 1, true, 2},
      {"D2 along S2, grip 2 not listed", d2.ref.get(), 2, 0, false, -7},
      {"TP6 normal to S0 S1, grip 4 selector 1", tp6.ref.get(), 4, 1, true, 6},
      {"TP6 normal to S0 S1, grip 4 selector 0", tp6.ref.get(), 4, 0, false, -7},
      {"TP6 normal to S0 S1, grip 0 selector 2", tp6.ref.get(), 0, 2, false, -7},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so that an index left from the case before cannot pass for one
    // written now.
    int32_t index = -7;
    EXPECT_EQ(c.ref->getIndice(c.grip, c.selector, index), c.result) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
  }
  // A view that is none of the shape's: true, nothing written.
  d2.ref->viewVectorStored = Oblique;
  int32_t index = -7;
  EXPECT_TRUE(d2.ref->getIndice(1, 0, index));
  EXPECT_EQ(index, -7);
}

// Markers count segments from 1. A mode that finds nothing on a segment, such as the centre of a
// line, answers eOk with an empty list; a negative marker or a mode that is not handled answers
// eInvalidInput. The perpendicular foot is taken on the endless line, so from (-300, 50) it lands
// at (-300, 0), outside the segment.
TEST(BarReferenceSnaps, SegmentSnapsPerMode) {
  ScratchDrawing drawing;
  // Segments: 1 straight (0,0)-(1,0), 2 the arc (1,0)-(2,1)-(3,0) about (2,0), 3 straight to (4,0).
  PlacedBar b = placeBar(drawing.get(),
                         makeBar({{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}}, 0.01, 0.01, -2).get(), 1);
  struct Case {
    const char* what;
    OdDb::OsnapMode mode;
    OdGsMarker marker;
    // The point the perpendicular is dropped from. At 0.0005 from the start of the segment it
    // counts as lying on it, and no snap is given.
    OdGePoint3d last;
    OdResult result;
    std::vector<OdGePoint3d> snaps;
  };
  const Case cases[] = {
      {"end on the arc", OdDb::kOsModeEnd, 2, P(0, 0), eOk, {P(1000, 0), P(3000, 0)}},
      {"end on a line", OdDb::kOsModeEnd, 1, P(0, 0), eOk, {P(0, 0), P(1000, 0)}},
      {"middle of the arc", OdDb::kOsModeMid, 2, P(0, 0), eOk, {P(2000, 1000)}},
      {"middle of a line", OdDb::kOsModeMid, 3, P(0, 0), eOk, {P(3500, 0)}},
      {"centre of the arc", OdDb::kOsModeCen, 2, P(0, 0), eOk, {P(2000, 0)}},
      {"centre of a line", OdDb::kOsModeCen, 1, P(0, 0), eOk, {}},
      {"quadrant of an ordinary bar", OdDb::kOsModeQuad, 1, P(0, 0), eOk, {}},
      {"perpendicular", OdDb::kOsModePerp, 1, P(500, 700), eOk, {P(500, 0)}},
      {"perpendicular beyond the segment", OdDb::kOsModePerp, 1, P(-300, 50), eOk, {P(-300, 0)}},
      {"perpendicular from the start", OdDb::kOsModePerp, 1, P(0.0005, 0), eOk, {}},
      {"perpendicular on the arc", OdDb::kOsModePerp, 2, P(500, 700), eOk, {}},
      {"negative marker", OdDb::kOsModeEnd, -1, P(0, 0), eInvalidInput, {}},
      {"intersection mode", OdDb::kOsModeIntersec, 1, P(0, 0), eInvalidInput, {}},
      {"tangent mode", OdDb::kOsModeTan, 1, P(0, 0), eInvalidInput, {}},
  };
  for (const Case& c : cases) {
    OdGePoint3dArray snaps;
    OdIntArray ids;
    // The pick is the same for all cases, so the snaps differ by mode, marker and last point
    // alone.
    EXPECT_EQ(b.ref->getOsnapPoints(c.mode, c.marker, P(500, 10), c.last, OdGeMatrix3d::kIdentity, snaps, ids),
              c.result)
        << c.what;
    EXPECT_TRUE(samePoints(snaps, c.snaps)) << c.what << " " << snaps.size();
  }
  // Nearest: the pick seen along the view lands on the segment.
  OdGePoint3dArray near;
  OdIntArray ids;
  // With the identity as view, the pick's height of 9 drops out and its 40 in y is projected away,
  // leaving (3600, 0) on the third segment.
  ASSERT_EQ(b.ref->getOsnapPoints(OdDb::kOsModeNear, 3, P(3600, 40, 9), P(0, 0), OdGeMatrix3d::kIdentity, near, ids),
            eOk);
  EXPECT_TRUE(samePoints(near, {P(3600, 0)}));
}

TEST(BarReferenceSnaps, InsertionSnapAndBarsWithoutSegments) {
  ScratchDrawing drawing;
  PlacedBar b = placeBar(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2).get(), 1);
  // n = 2 segments: markers 1 and 2 are bar 0, the bar's centre point.
  OdGePoint3d centre;
  // The expected point is asked of the bar itself, so the test holds the snap to getCenterPoint
  // and not to a fixed position.
  ASSERT_EQ(b.ref->getCenterPoint(nullptr, centre, 0), 0);
  for (OdGsMarker m : {1, 2}) {
    OdGePoint3dArray snaps;
    OdIntArray ids;
    ASSERT_EQ(b.ref->getOsnapPoints(OdDb::kOsModeIns, m, P(0, 0), P(0, 0), OdGeMatrix3d::kIdentity, snaps, ids), eOk);
    EXPECT_TRUE(samePoints(snaps, {centre})) << m;
  }
  // A definition that lost its segments answers 5 instead of dividing by zero.
  PlacedBar lone = placeBar(drawing.get(), makeBar({{0, 0, 0}}, 0.01, 0.01, -2).get(), 2);
  OdGePoint3dArray snaps;
  OdIntArray ids;
  EXPECT_EQ(lone.ref->getOsnapPoints(OdDb::kOsModeIns, 1, P(0, 0), P(0, 0), OdGeMatrix3d::kIdentity, snaps, ids),
            eInvalidInput);
  EXPECT_TRUE(snaps.isEmpty());
}

// The ring is placed away from the origin, so a snap that left out the placement would miss by
// (100, 200).
TEST(BarReferenceSnaps, RingsSnapOnTheirCircle) {
  ScratchDrawing drawing;
  NoMinimumLength noMinimum;
  PlacedBar b = placeBar(drawing.get(), makeRing(0.4, 2 * OdaPI).get(), 1, P(100, 200));
  YlRcBarVertexArray g;
  ASSERT_EQ(b.ref->getBarGripVerts(g), 0);
  const OdGePoint3d c = P(100, 200) + (g.getAt(0)->axisPoint + (g.getAt(1)->axisPoint - g.getAt(0)->axisPoint) / 2.0).asVector();
  const double r = g.getAt(0)->axisPoint.distanceTo(g.getAt(1)->axisPoint) / 2.0;
  OdIntArray ids;
  OdGePoint3dArray centre, quads, near;
  ASSERT_EQ(b.ref->getOsnapPoints(OdDb::kOsModeCen, 1, P(0, 0), P(0, 0), OdGeMatrix3d::kIdentity, centre, ids), eOk);
  EXPECT_TRUE(samePoints(centre, {c}));
  ASSERT_EQ(b.ref->getOsnapPoints(OdDb::kOsModeQuad, 1, P(0, 0), P(0, 0), OdGeMatrix3d::kIdentity, quads, ids), eOk);
  ASSERT_EQ(quads.size(), 4u);
  // Checks that the four quadrants lie on the circle; their directions are left open.
  for (const OdGePoint3d& q : quads) EXPECT_NEAR(q.distanceTo(c), r, 1e-6);
  // The pick lies 2r from the centre along X, and the nearest point of the circle is on the same
  // ray at r.
  ASSERT_EQ(b.ref->getOsnapPoints(OdDb::kOsModeNear, 1, c + OdGeVector3d(2 * r, 0, 0), P(0, 0),
                                  OdGeMatrix3d::kIdentity, near, ids),
            eOk);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_TRUE(near[0].isEqualTo(c + OdGeVector3d(r, 0, 0)));
}

// A marker gives one face or edge of the same index, but two vertices, the marker and the next: 4
// gives 4 and 5. Of the negative markers -1 is refused as an edge, while -3 as a vertex succeeds
// with no paths.
TEST(BarReferenceSnaps, SubentityPathsAndMarkers) {
  ScratchDrawing drawing;
  PlacedBar b = placeBar(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}}, 0.01, 0.01, -2).get(), 1);
  struct Case {
    const char* what;
    int type;
    OdGsMarker marker;
    OdResult result;
    std::vector<OdGsMarkerIndex> indices;
  };
  const Case cases[] = {
      {"face", OdDb::kFaceSubentType, 4, eOk, {4}},
      {"edge", OdDb::kEdgeSubentType, 4, eOk, {4}},
      {"vertex", OdDb::kVertexSubentType, 4, eOk, {4, 5}},
      {"marker -1", OdDb::kEdgeSubentType, -1, eInvalidInput, {}},
      {"other negative marker", OdDb::kVertexSubentType, -3, eOk, {}},
      {"other type", 7, 4, eWrongSubentityType, {}},
  };
  for (const Case& c : cases) {
    // Count and pointer start with values no answer has, so the checks below show that the call
    // writes both, also when it fails: zero paths must come with a null pointer.
    int count = -1;
    OdDbFullSubentPath* paths = reinterpret_cast<OdDbFullSubentPath*>(1);
    EXPECT_EQ(b.ref->getSubentPathsAtGsMarker(static_cast<OdDb::SubentType>(c.type), c.marker, P(0, 0),
                                              OdGeMatrix3d::kIdentity, count, paths),
              c.result)
        << c.what;
    ASSERT_EQ(count, static_cast<int>(c.indices.size())) << c.what;
    if (c.indices.empty()) EXPECT_EQ(paths, nullptr) << c.what;
    for (int k = 0; k < count; ++k) {
      EXPECT_EQ(paths[k].subentId().index(), c.indices[k]) << c.what;
      EXPECT_EQ(paths[k].objectIds().first(), b.ref->objectId()) << c.what;
    }
    delete[] paths;  // the caller frees the array
  }
  struct Back {
    OdDb::SubentType type;
    OdGsMarkerIndex index;
    OdResult result;
    OdGsMarker marker;
  };
  // The way back does not mirror the way there: marker 4 gives edge 4, but edge 4 gives marker 5.
  // Vertex 0 gives marker 1 and vertex 6 gives 6. Faces have a path from a marker but no marker
  // from a path.
  const Back back[] = {{OdDb::kEdgeSubentType, 4, eOk, 5},
                       {OdDb::kVertexSubentType, 0, eOk, 1},
                       {OdDb::kVertexSubentType, 6, eOk, 6},
                       {OdDb::kFaceSubentType, 4, eWrongSubentityType, 0}};
  for (const Back& c : back) {
    OdArray<OdGsMarker> markers;
    EXPECT_EQ(b.ref->getGsMarkersAtSubentPath(OdDbFullSubentPath(b.ref->objectId(), c.type, c.index), markers),
              c.result);
    if (c.result == eOk) {
      ASSERT_EQ(markers.size(), 1u);
      EXPECT_EQ(markers[0], c.marker);
    } else {
      EXPECT_TRUE(markers.isEmpty());
    }
  }
}

}  // namespace
