// Grip edits of the standard shapes B4 and T9, rings, springs and the spatial shapes.
#include "DbBlockTableRecord.h"
#include "Ge/GeCircArc3d.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarRowReference.h"
#include "YlRcKeywordArray.h"
#include "factory_texts.h"
#include "grip_env.h"
#include "variants_env.h"

namespace {

// The shape edits pass the definition's answer on: 30 when no vertex changed.
const OdResult kNothingChanged = static_cast<OdResult>(30);



// Builds a definition from bare points and a shape type without checking that the count suits the
// type, so the tests can also pass bars with a vertex too few or too many. Each point's arc flag
// goes to its vertex; the bend radius is passed as zero.
YlRcBarDefinitionPtr shaped(std::vector<V> points, TypeShapeId type) {
  YlRcBarVertexArray a;
  for (const V& p : points) a.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, p.z), OdGeVector3d(), 0.0, p.arc));
  return YlRcBarDefinitionPtr(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                    OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01,
                                                    0.01, 0.01, u"1", type, -2, true, -1, 0, u"B4;x", -1.0, -1.0),
                              kOdRxObjAttach);
}

// B4: a stirrup whose last leg runs down through V1 and ends 500 below it.
const std::vector<V> kB4 = {{0, 0, 0}, {0.5, -1, 0}, {2.5, -1, 0}, {2.5, 1, 0}, {0.5, 1, 0}, {0.5, -1.5, 0}};
const std::vector<OdGePoint3d> kB4Placed = {P(0, 0),       P(500, -1000), P(2500, -1000),
                                            P(2500, 1000), P(500, 1000),  P(500, -1500)};

// Both ends of the stirrup are dragged along their legs, then its last corner. The two ends differ
// when dragged beyond V1: V0 refuses the move, V5 is stopped at V1.
TEST(BarReferenceShapeGrips, B4KeepsItsLegs) {
  struct Case {
    const char* what;
    std::vector<V> vertices;
    int grip;
    OdGeVector3d offset;
    OdResult result;
    std::vector<OdGePoint3d> placed;
  };
  // Half the first leg, (250, -500), takes V0 from (0, 0) to the middle of V0-V1. V5 raised by
  // 1000 would reach y = -500, above V1 at -1000, so it is expected at V1 itself.
  std::vector<OdGePoint3d> firstHalf = kB4Placed, endAtV1 = kB4Placed;
  firstHalf[0] = P(250, -500);
  endAtV1[5] = P(500, -1000);
  const std::vector<V> fiveVertices(kB4.begin(), kB4.end() - 1);
  const Case cases[] = {
      {"V0 along its leg", kB4, 0, {250, -500, 0}, eOk, firstHalf},
      {"V0 pushed past V1 stays", kB4, 0, {750, -1500, 0}, kNothingChanged, kB4Placed},
      {"V5 pushed past V1 stops there", kB4, 5, {0, 1000, 0}, eOk, endAtV1},
      {"the end leg too short", kB4, 4, {0, -2200, 0}, static_cast<OdResult>(353), kB4Placed},
      {"five vertices", fiveVertices, 0, {250, -500, 0}, eInvalidInput,
       std::vector<OdGePoint3d>(kB4Placed.begin(), kB4Placed.end() - 1)},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    // Each case gets its own drawing and definition, since a successful edit changes the
    // definition for good.
    PlacedBar b = placeBar(drawing.get(), shaped(c.vertices, 22).get(), 1);
    EXPECT_EQ(b.ref->moveGripPointsAt(ints({c.grip}), c.offset), c.result) << c.what;
    EXPECT_TRUE(samePlaced(placedPoints(b.ref.get()), c.placed)) << c.what;
    // The definition keeps its first vertex at the origin even when V0 is the one dragged. The
    // placement then has to take up the move: with V0 placed at (250, -500), V1 still shows at
    // (500, -1000).
    EXPECT_TRUE(definitionPoints(b.definitionId).front().isEqualTo(OdGePoint3d::kOrigin)) << c.what;
  }
}

// T9 without end legs: bends V0-V1-V2, V3-V4-V5, V6-V7-V8 joined by straights along X.
const std::vector<V> kT9 = {{0, 0, 0, true}, {-0.5, 0.5, 0}, {0, 1, 0},      {2, 1, 0, true}, {2.5, 0.5, 0},
                            {2, 0, 0},       {1, 0, 0, true}, {0.5, -0.5, 0}, {1, -1, 0}};

TEST(BarReferenceShapeGrips, T9BendMiddlesAndWholeMoves) {
  std::vector<OdGePoint3d> t9;
  for (const V& v : kT9) t9.push_back(P(v.x * 1000, v.y * 1000));
  // Gives the expected outline: a copy of the start with only the listed vertices shifted.
  // Vertices left out of the list are thereby checked to have stayed.
  const auto moved = [&](std::initializer_list<int> which, const OdGeVector3d& by) {
    std::vector<OdGePoint3d> out = t9;
    for (int i : which) out[i] += by;
    return out;
  };
  struct Case {
    const char* what;
    std::vector<V> vertices;
    bool stretch;
    std::initializer_list<int> grips;
    OdResult result;
    std::vector<OdGePoint3d> placed;
  };
  const OdGeVector3d by(100, 0, 0);
  // One more vertex makes an end leg out of the last bend, a count this edit answers with
  // eInvalidInput and no change.
  const std::vector<V> ten = [] {
    std::vector<V> v = kT9;
    v.push_back({5, 1, 0});
    return v;
  }();
  std::vector<OdGePoint3d> tenPlaced = t9;
  tenPlaced.push_back(P(5000, 1000));
  // The outer bends move together, so both straights change by the same length. They start 2000
  // and 1000 long: moving the second bend by 100 gives 2100 and 1100, moving the outer ones gives
  // 1900 and 900. With all nine vertices stretched the bar takes the full (100, 50), yet the
  // answer is kNothingChanged because the vertices keep their places relative to each other.
  const Case cases[] = {
      // The drag (100, 50) counts only along the straights.
      {"second bend's middle", kT9, false, {8}, eOk, moved({3, 4, 5}, by)},
      {"first bend's middle: the outer bends", kT9, false, {6}, eOk, moved({0, 1, 2, 6, 7, 8}, by)},
      {"third bend's middle", kT9, false, {10}, eOk, moved({0, 1, 2, 6, 7, 8}, by)},
      {"all nine vertices stretched", kT9, true, {0, 1, 2, 3, 4, 5, 6, 7, 8}, kNothingChanged, moved({0, 1, 2, 3, 4, 5, 6, 7, 8}, {100, 50, 0})},
      {"ten vertices", ten, false, {8}, eInvalidInput, tenPlaced},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), shaped(c.vertices, 17).get(), 1);
    const OdGeVector3d offset(100, 50, 0);
    const OdResult r =
        c.stretch ? b.ref->moveStretchPointsAt(ints(c.grips), offset) : b.ref->moveGripPointsAt(ints(c.grips), offset);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_TRUE(samePlaced(placedPoints(b.ref.get()), c.placed)) << c.what;
  }
}

// Gives -1 when the id does not open as a ring definition, a value no case expects, so the
// comparison fails without touching a null object.
double ringDiameterOf(OdDbObjectId id) {
  PvReoDbObjectPointer<YlRcBarDefinitionRing> ring(id, OdDb::kForRead);
  return ring.openStatus() == eOk ? ring.object()->getRingDiameter() : -1.0;
}

TEST(BarReferenceShapeGrips, RingsAndSprings) {
  NoMinimumLength noMinimum;
  struct Case {
    const char* what;
    OdGeVector3d view;
    std::initializer_list<int> grips;
    OdGeVector3d offset;
    double diameter;
    OdGePoint3d insertion;
  };
  // Seen face-on, the grip on the ring changes the size: a drag of 100 takes the radius from 200
  // to 100, so the diameter falls from 0.4 to 0.2. The centre grip alone moves the ring within its
  // plane and drops the 30 along the view; both grips together keep it.
  const Case cases[] = {
      {"face-on, the grip on the ring", {0, 0, 1}, {0}, {100, 0, 0}, 0.2, P(0, 0)},
      {"face-on, the centre", {0, 0, 1}, {1}, {10, 20, 30}, 0.4, P(10, 20)},
      {"face-on, both grips: a move", {0, 0, 1}, {0, 1}, {10, 20, 30}, 0.4, P(10, 20, 30)},
      {"edge-on, both grips: a move", {1, 0, 0}, {0, 1}, {10, 20, 30}, 0.4, P(10, 20, 30)},
      {"oblique: nothing", {1, 0, 1}, {0}, {100, 0, 0}, 0.4, P(0, 0)},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), makeRing(0.4, 2 * OdaPI).get(), 1);
    // The same grips act differently by view direction, so it has to be set before the edit.
    b.ref->viewVectorStored = c.view;
    EXPECT_EQ(b.ref->moveGripPointsAt(ints(c.grips), c.offset), eOk) << c.what;
    EXPECT_NEAR(ringDiameterOf(b.ref->getBarDefinitionId()), c.diameter, 1e-9) << c.what;
    EXPECT_TRUE(b.ref->insPoint.isEqualTo(c.insertion)) << c.what;
  }
  // A spring: both grips move it, its helix stays.
  {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), makeSpring(0.3, {0.1}, {0.3}).get(), 1);
    b.ref->viewVectorStored = OdGeVector3d::kZAxis;
    ASSERT_EQ(b.ref->moveGripPointsAt(ints({0, 1}), OdGeVector3d(5, 6, 7)), eOk);
    EXPECT_TRUE(b.ref->insPoint.isEqualTo(P(5, 6, 7)));
    EXPECT_NEAR(ringDiameterOf(b.definitionId), 0.3, 1e-9);
  }
  // A row's ring: its centre grip moves nothing here.
  {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), makeRing(0.4, 2 * OdaPI).get(), 1);
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = b.definitionId;
    row->viewVectorStored = OdGeVector3d::kZAxis;
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(row);
    // The qualified call runs the base class's edit and bypasses any override in the row class.
    // The same grip on a single bar moves the insertion point to (10, 20); here it answers eOk and
    // leaves it at the origin.
    EXPECT_EQ(row->YlRcBarReference::subMoveGripPointsAt(ints({1}), OdGeVector3d(10, 20, 0)), eOk);
    EXPECT_TRUE(row->insPoint.isEqualTo(OdGePoint3d::kOrigin));
    EXPECT_NEAR(ringDiameterOf(b.definitionId), 0.4, 1e-9);
  }
}

// The grip tests' shapes moved down so that their first vertex lies at the definition's origin.
const std::vector<V> kU6 = {{0, 0, 0}, {0, 0, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1}, {0, 1, 0}};
// The far side of kU6 swapped for a half circle from V2 over V3 to V4, with centre (1, 0.5, -1)
// and radius 0.5.
const std::vector<V> kU7 = {{0, 0, 0}, {0, 0, -1}, {1, 0, -1, true}, {1.5, 0.5, -1}, {1, 1, -1}, {0, 1, -1}, {0, 1, 0}};

TEST(BarReferenceShapeGrips, SpatialCentreViewsAndVertexCounts) {
  struct Case {
    const char* what;
    TypeShapeId type;
    std::vector<V> vertices;
    OdGeVector3d view;
    bool stretch;
    int grip;
    OdResult result;
    OdGePoint3d insertion;
    bool shapeKept;
    bool told;  // the command line says why nothing changed
  };
  const std::vector<V> five(kU6.begin(), kU6.end() - 1);
  // The view (1, 1, 1) is parallel to no segment, as they all run along the axes. The edit still
  // answers eOk, and only the grip move, not the stretch, prints the reason.
  const Case cases[] = {
      {"D2 centre grip", 37, kU6, {0, 0, 1}, false, 5, eOk, P(10, 20, 0), true, false},
      {"D2 centre grip in a stretch", 37, kU6, {0, 0, 1}, true, 5, kNothingChanged, P(0, 0), true, false},
      {"D2 seen along none of its segments", 37, kU6, {1, 1, 1}, false, 0, eOk, P(0, 0), true, true},
      {"D2 stretched, seen along none of its segments", 37, kU6, {1, 1, 1}, true, 0, eOk, P(0, 0), true, false},
      {"D2 with five vertices", 37, five, {0, 0, 1}, false, 0, eInvalidInput, P(0, 0), true, false},
      {"TP6 with seven vertices", 57, kU7, {0, 1, 0}, false, 0, eInvalidInput, P(0, 0), true, false},
      // Along S0 grip 0 moves V0 and V1 across S2: the insertion point follows, the rest stays.
      {"D2 first leg", 37, kU6, {0, 0, 1}, false, 0, eOk, P(10, 0, 0), false, false},
  };
  ASSERT_TRUE(LoadTextDatabase());
  OdString why;
  GetTextById(why, 6097);
  // An empty text would be found in any output, and the check for the message would then prove
  // nothing.
  ASSERT_FALSE(why.isEmpty());
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), makeSpatial(c.vertices, c.type).get(), 1);
    b.ref->viewVectorStored = c.view;
    const std::vector<OdGePoint3d> before = definitionPoints(b.definitionId);
    const OdGeVector3d offset(10, 20, 30);
    // Emptied right before the edit, so that a message from an earlier case or from placing the
    // bar is not counted.
    ovhost::clearOutput();
    const OdResult r = c.stretch ? b.ref->moveStretchPointsAt(ints({c.grip}), offset)
                                 : b.ref->moveGripPointsAt(ints({c.grip}), offset);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_TRUE(b.ref->insPoint.isEqualTo(c.insertion)) << c.what;
    // Compares the definition, not the placed points, so a bar that only moved counts as having
    // kept its shape.
    EXPECT_EQ(samePlaced(definitionPoints(b.definitionId), before), c.shapeKept) << c.what;
    EXPECT_EQ(ovhost::output().find(why.c_str()) != std::u16string::npos, c.told) << c.what;
  }
}

TEST(BarReferenceShapeGrips, TP4AndTP5BendsStayHalfCircles) {
  struct Case {
    const char* what;
    TypeShapeId type;
    OdGeVector3d view;
    int grip;
    OdGeVector3d offset;
  };
  // Each offset lies across its view and has a part along Y, the direction of the chord V2-V4.
  const Case cases[] = {
      {"TP4 along S1, the first legs", 51, {1, 0, 0}, 1, {0, 100, 50}},
      {"TP4 along S1, the last legs", 51, {1, 0, 0}, 3, {0, 150, 40}},
      {"TP5 along S0, the first legs", 54, {0, 0, 1}, 1, {50, 100, 0}},
      {"TP5 along S0, the last legs", 54, {0, 0, 1}, 2, {50, -80, 0}},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), makeSpatial(kU7, c.type).get(), 1);
    b.ref->viewVectorStored = c.view;
    const std::vector<OdGePoint3d> before = placedPoints(b.ref.get());
    ASSERT_EQ(b.ref->moveGripPointsAt(ints({c.grip}), c.offset), eOk) << c.what;
    const std::vector<OdGePoint3d> p = placedPoints(b.ref.get());
    ASSERT_EQ(p.size(), 7u) << c.what;
    // A bar left as it was would pass the half circle checks below, so the edit must first be seen
    // to have changed something.
    EXPECT_FALSE(samePlaced(p, before)) << c.what;
    const OdGePoint3d mc = p[2] + (p[4] - p[2]) / 2.0;
    // V3 must lie half a chord from the chord's middle. Before the edit the chord is 1000 long and
    // V3 is 500 away. A bend flipped to the other side would pass this too, hence the sign check
    // that follows.
    EXPECT_NEAR(mc.distanceTo(p[3]), p[2].distanceTo(p[4]) / 2.0, 1e-6) << c.what;
    EXPECT_GT((p[3] - mc).dotProduct(OdGeVector3d(1, 0, 0)), 0.0) << c.what;  // on the side it was
  }
}

}  // namespace
