// Grip edits and stretching of ordinary placed bars: the new shape goes to the definition, which keeps its
// mark, finds an equal one or makes a new one, and the bar stays where it was in the drawing.
#include <cmath>

#include "DbBlockTableRecord.h"
#include "PvReoDbObjectPointer.h"
#include "Ge/GeCircArc3d.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "RxDynamicLinker.h"
#include "YlRcBarItems.h"
#include "YlRcFormworkCut.h"
#include "grip_env.h"
#include "win/text.h"

namespace {

const OdGePoint3d kAt(100, 200, 0);


std::vector<OdGePoint3d> shifted(std::vector<OdGePoint3d> points, const OdGeVector3d& by) {
  for (OdGePoint3d& p : points) p += by;
  return points;
}


OdString markOf(const YlRcBarReference* r) {
  PvReoDbObjectPointer<YlRcBarDefinition> d(r->getBarDefinitionId(), OdDb::kForRead);
  return d.openStatus() == eOk ? OdString(d.object()->getNrItem()) : OdString(u"?");
}

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A bar of the definition placed in the formwork cut (and listed by it).
YlRcBarReferencePtr placeInCut(OdDbDatabase* db, OdDbObjectId cut, OdDbObjectId definition) {
  YlRcBarReferencePtr r(new YlRcBarReference(kAt, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cut,
                                             definition, YlRcCoverArray(), 1.0),
                        kOdRxObjAttach);
  const OdDbObjectId id = appendToModelSpace(db, r.get());
  YlRcFormworkCut::cast(cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(id);
  return r;
}

OdDbObjectId newCut(OdDbDatabase* db) {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  odrxDynamicLinker()->loadModule(path, false);
  YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
  return appendToModelSpace(db, c.get());
}

// An L: (0,0) (1000,0) (1000,1000) placed at kAt. Grips 0-2 corners, 3-4 middles, 5 the centre.
const std::vector<OdGePoint3d> kL = {P(100, 200), P(1100, 200), P(1100, 1200)};

TEST(BarReferenceGripEdit, OrdinaryBarGrips) {
  struct Case {
    const char* what;
    std::initializer_list<int> grips;
    OdGeVector3d offset;
    std::vector<OdGePoint3d> placed;
    OdGePoint3d insertion;
  };
  const Case cases[] = {
      // The insertion point follows the first vertex; the other vertices stay in the drawing.
      {"first corner", {0}, {10, 20, 0}, {P(110, 220), P(1100, 200), P(1100, 1200)}, P(110, 220)},
      {"last corner", {2}, {0, 100, 0}, {P(100, 200), P(1100, 200), P(1100, 1300)}, kAt},
      // The centre grip moves the bar by the offset flattened into its plane.
      {"centre", {5}, {10, 20, 30}, shifted(kL, {10, 20, 0}), P(110, 220)},
      // A straight middle grip offsets its segment: the free end moves square to it, the other slides
      // along the next segment.
      {"first middle", {3}, {30, 50, 0}, {P(100, 250), P(1100, 250), P(1100, 1200)}, P(100, 250)},
      {"as many grips as vertices", {0, 1, 2}, {10, 0, 0}, shifted(kL, {10, 0, 0}), P(110, 200)},
      {"more grips than vertices", {0, 1, 2, 3}, {10, 0, 0}, kL, kAt},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2).get(), 1, kAt);
    ASSERT_EQ(b.ref->moveGripPointsAt(ints(c.grips), c.offset), eOk) << c.what;
    EXPECT_TRUE(samePlaced(placedPoints(b.ref.get()), c.placed)) << c.what;
    EXPECT_TRUE(b.ref->insPoint.isEqualTo(c.insertion)) << c.what;
    EXPECT_TRUE(definitionPoints(b.ref->getBarDefinitionId()).front().isEqualTo(OdGePoint3d::kOrigin)) << c.what;
    EXPECT_EQ(markOf(b.ref.get()), OdString(u"1")) << c.what;  // the only bar of its mark: changed in place
    EXPECT_EQ(b.ref->getModifyFlag(), 0) << c.what;
  }
}

// A grip dragged off past the doubles' range fails the edit (its geometry throws): the bar lets go of the
// definition the edit held open, else it went on drawing through that pointer and released it at its end,
// after the drawing had freed it.
TEST(BarReferenceGripEdit, AnEditThatThrowsLetsGoOfTheDefinition) {
  const OdGeVector3d offsets[] = {{1e300, 1e300, 0}, {-1e308, 1e308, 0}};
  for (const OdGeVector3d& offset : offsets) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2).get(), 1, kAt);
    bool failed = false;
    try {
      failed = b.ref->moveGripPointsAt(ints({0}), offset) != eOk;
    } catch (const OdError&) {
      failed = true;
    }
    EXPECT_TRUE(failed) << offset.x;
    EXPECT_EQ(b.ref->tempDefinition, nullptr) << offset.x;
  }
}

TEST(BarReferenceGripEdit, MiddleGripOfOneSegmentMovesTheBar) {
  ScratchDrawing drawing;
  PlacedBar b = placeBar(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}}, 0.01, 0.01, -2).get(), 1, kAt);
  ASSERT_EQ(b.ref->moveGripPointsAt(ints({2}), OdGeVector3d(5, 6, 7)), eOk);
  EXPECT_TRUE(b.ref->insPoint.isEqualTo(P(105, 206, 7)));
  EXPECT_EQ(definitionPoints(b.definitionId).back(), P(1000, 0));

}

TEST(BarReferenceGripEdit, BendsKeepTheirShape) {
  const double s = std::sqrt(0.5);
  // A 90 degree fillet (centre (1,0.5), radius 0.5) between a leg along X and a leg along Y; grip 5 is
  // the arc's middle.
  {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(drawing.get(),
                           makeBar({{0, 0, 0}, {1, 0, 0, true}, {1 + 0.5 * s, 0.5 - 0.5 * s, 0}, {1.5, 0.5, 0},
                                    {1.5, 1.5, 0}},
                                   0.01, 0.01, -2)
                               .get(),
                           1);
    ASSERT_EQ(b.ref->moveGripPointsAt(ints({5}), OdGeVector3d(40, -40, 0)), eOk);
    const std::vector<OdGePoint3d> p = placedPoints(b.ref.get());
    ASSERT_EQ(p.size(), 5u);
    const OdGeCircArc3d arc(p[1], p[2], p[3]);
    EXPECT_NEAR(p[1].y, 0.0, 1e-6);     // starts on the first leg
    EXPECT_NEAR(p[3].x, 1500.0, 1e-6);  // ends on the second leg
    EXPECT_NEAR(arc.center().x, p[1].x, 1e-6);  // tangent to both
    EXPECT_NEAR(arc.center().y, p[3].y, 1e-6);
    EXPECT_LT(arc.radius(), 500.0 - 1.0);  // dragged towards the corner: a tighter bend
    EXPECT_TRUE(p[0].isEqualTo(P(0, 0)));
    EXPECT_TRUE(p[4].isEqualTo(P(1500, 1500)));
  }
  // A half-circle bend between parallel legs moves along the legs only, and not past their ends.
  struct Case {
    const char* what;
    OdGeVector3d offset;
    double moved;
  };
  const Case cases[] = {{"along the legs", {100, 70, 0}, 100}, {"legs would turn back", {-1200, 0, 0}, 0}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(
        drawing.get(),
        makeBar({{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0}, {1, 1, 0}, {0, 1, 0}}, 0.01, 0.01, -2).get(), 1);
    ASSERT_EQ(b.ref->moveGripPointsAt(ints({5}), c.offset), eOk) << c.what;
    EXPECT_TRUE(samePlaced(placedPoints(b.ref.get()),
                           {P(0, 0), P(1000 + c.moved, 0), P(1500 + c.moved, 500), P(1000 + c.moved, 1000), P(0, 1000)}))
        << c.what;
  }
}

TEST(BarReferenceGripEdit, MarksOfSharedAndEqualDefinitions) {
  // Two bars of one mark in a cut: the dragged one gets a new mark, the other keeps the old shape.
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId cut = newCut(db);
    PlacedBar first = placeBar(db, makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2).get(), 1);
    first.ref->erase();
    YlRcBarReferencePtr a = placeInCut(db, cut, first.definitionId);
    YlRcBarReferencePtr b = placeInCut(db, cut, first.definitionId);
    ASSERT_EQ(a->moveGripPointsAt(ints({2}), OdGeVector3d(0, 100, 0)), eOk);
    EXPECT_EQ(markOf(a.get()), OdString(u"2"));
    EXPECT_EQ(markOf(b.get()), OdString(u"1"));
    EXPECT_TRUE(samePlaced(placedPoints(b.get()), kL));
    EXPECT_TRUE(samePlaced(placedPoints(a.get()), {P(100, 200), P(1100, 200), P(1100, 1300)}));
  }
  // The only bar of mark 2 edited into the shape of mark 3: it takes that definition, mark 2's goes,
  // and the definition keeps the lower mark 2.
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId cut = newCut(db);
    PlacedBar two = placeBar(db, makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2).get(), 2);
    PlacedBar three = placeBar(db, makeBar({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, 0.01, 0.01, -2).get(), 3);
    two.ref->erase();
    three.ref->erase();
    YlRcBarReferencePtr a = placeInCut(db, cut, two.definitionId);
    ASSERT_EQ(a->moveGripPointsAt(ints({2}), OdGeVector3d(0, 1000, 0)), eOk);
    EXPECT_EQ(a->getBarDefinitionId(), three.definitionId);
    EXPECT_EQ(markOf(a.get()), OdString(u"2"));
    EXPECT_TRUE(two.definitionId.isErased());
    EXPECT_TRUE(samePlaced(placedPoints(a.get()), {P(100, 200), P(1100, 200), P(1100, 2200)}));
  }
}

// Straight bars of one segment of mark 5, alone or among others (all selected or not), one of them turned by
// a grip of an end: the turned bar keeps mark 5 and lies in its new direction, the others stay as they were.
TEST(BarReferenceGripEdit, ATurnedStraightBarKeepsItsMarkAndItsNewDirection) {
  struct Case {
    const char* what;
    int bars;
    bool selected;  // the whole mark selected
    int grip;       // 0 the start, 1 the end
    OdGePoint3d at;
    OdGeVector3d offset;
    OdGeVector3d along;  // the turned bar, start to end
    OdGeVector3d start;  // where its start moved
  };
  const Case cases[] = {
      {"the only bar, a quarter turn", 1, false, 1, kAt, {-1000, 1000, 0}, {0, 1000, 0}, {}},
      {"two bars, the whole mark selected", 2, true, 1, kAt, {-1000, 1000, 0}, {0, 1000, 0}, {}},
      {"two bars, one of them", 2, false, 1, kAt, {-1000, 1000, 0}, {0, 1000, 0}, {}},
      {"three bars away from the origin, half a turn", 3, true, 1, P(-5000, 7000, 300), {-2000, 0, 0},
       {-1000, 0, 0}, {}},
      {"the start turned about the end", 2, false, 0, kAt, {1000, -1000, 0}, {0, 1000, 0}, {1000, -1000, 0}},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId cut = newCut(db);
    PlacedBar five = placeBar(db, makeBar({{0, 0, 0}, {1, 0, 0}}, 0.01, 0.01, -2).get(), 5);
    five.ref->erase();
    std::vector<YlRcBarReferencePtr> bars;
    std::vector<OdDbObjectId> ids;
    for (int i = 0; i < c.bars; ++i) {
      YlRcBarReferencePtr r(new YlRcBarReference(c.at + OdGeVector3d(0, 0, 100.0 * i), OdGeVector3d::kXAxis,
                                                 OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cut, five.definitionId,
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
      ids.push_back(appendToModelSpace(db, r.get()));
      YlRcFormworkCut::cast(cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(ids.back());
      bars.push_back(r);
    }
    if (c.selected && c.bars == 2) SelectPickfirst({ids[0], ids[1]});
    if (c.selected && c.bars == 3) SelectPickfirst({ids[0], ids[1], ids[2]});
    ASSERT_EQ(bars[0]->moveGripPointsAt(ints({c.grip}), c.offset), eOk) << c.what;
    SelectPickfirst({});
    const size_t marks = YlRcBarItems(db).items().size();
    EXPECT_EQ(marks, 1u) << c.what << ": no mark made";
    for (size_t i = 0; i < bars.size(); ++i) {
      const std::vector<OdGePoint3d> placed = placedPoints(bars[i].get());
      ASSERT_EQ(placed.size(), 2u) << c.what;
      const OdGePoint3d start = c.at + OdGeVector3d(0, 0, 100.0 * double(i)) + (i == 0 ? c.start : OdGeVector3d());
      EXPECT_TRUE(placed.front().isEqualTo(start, OdGeTol(1e-6))) << c.what << " bar " << i;
      const OdGeVector3d along = i == 0 ? c.along : OdGeVector3d(1000, 0, 0);
      EXPECT_TRUE((placed.back() - placed.front()).isEqualTo(along, OdGeTol(1e-6)))
          << c.what << " bar " << i << ": " << placed.back().x - placed.front().x << ", "
          << placed.back().y - placed.front().y;
      EXPECT_EQ(bars[i]->getBarDefinitionId(), five.definitionId) << c.what << " bar " << i;
      EXPECT_EQ(markOf(bars[i].get()), OdString(u"5")) << c.what;
    }
  }
}

// When the clean-up cannot open the old mark's definition, the bar has already moved to the equal mark:
// it is still re-aligned (it stays in place) and the open status comes back.
TEST(BarReferenceGripEdit, MarkCleanUpThatCannotOpenStillRealigns) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId cut = newCut(db);
  PlacedBar two = placeBar(db, makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01, -2).get(), 7);
  PlacedBar three = placeBar(db, makeBar({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, 0.01, 0.01, -2).get(), 3);
  two.ref->erase();
  three.ref->erase();
  {
    // Mark "2" is what the bar's definition calls itself; the dictionary holds something else under it.
    YlRcBarDefinitionPtr d = two.definitionId.safeOpenObject(OdDb::kForWrite);
    d->setNrItemSimple(u"2");
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForRead);
    OdDbDictionaryPtr dict = named->getAt(YlRcBarDefinition::m_barDefDictName).safeOpenObject(OdDb::kForWrite);
    dict->setAt(u"2", OdDbXrecord::createObject());
  }
  YlRcBarReferencePtr a = placeInCut(db, cut, two.definitionId);
  EXPECT_EQ(a->moveGripPointsAt(ints({2}), OdGeVector3d(0, 1000, 0)), eNotThatKindOfClass);
  EXPECT_EQ(a->getBarDefinitionId(), three.definitionId);
  EXPECT_TRUE(samePlaced(placedPoints(a.get()), {P(100, 200), P(1100, 200), P(1100, 2200)}));
}

// A bar with a half-circle arc: (0,0) (1000,0)-arc-(2000,1000)-(3000,0) (4000,0), placed at kAt.
const std::vector<OdGePoint3d> kArcBar = {P(100, 200), P(1100, 200), P(2100, 1200), P(3100, 200), P(4100, 200)};

TEST(BarReferenceStretch, WindowsOverABarWithAnArc) {
  struct Case {
    const char* what;
    std::initializer_list<int> indices;
    OdGeVector3d offset;
    std::vector<OdGePoint3d> placed;  // empty: checked below
    OdGePoint3d insertion;
  };
  const Case cases[] = {
      // The whole bar in the window: the full offset, out of the bar's plane too; the shape stays.
      {"whole bar", {0, 1, 2, 3, 4}, {10, 20, 30}, shifted(kArcBar, {10, 20, 30}), P(110, 220, 30)},
      {"first vertex", {0}, {0, 50, 0}, {P(100, 250), P(1100, 200), P(2100, 1200), P(3100, 200), P(4100, 200)},
       P(100, 250)},
      {"arc with both ends", {1, 3}, {0, 50, 0},
       {P(100, 200), P(1100, 250), P(2100, 1250), P(3100, 250), P(4100, 200)}, kAt},
      {"arc middle alone", {2}, {0, 50, 0}, kArcBar, kAt},
      {"arc start alone", {1}, {-100, 0, 0}, {}, kAt},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    PlacedBar b = placeBar(
        drawing.get(),
        makeBar({{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}}, 0.01, 0.01, -2).get(), 1, kAt);
    OdGePoint3dArray points;
    ASSERT_EQ(b.ref->getStretchPoints(points), eOk);
    ASSERT_TRUE(samePoints(points, kArcBar)) << c.what;
    ASSERT_EQ(b.ref->moveStretchPointsAt(ints(c.indices), c.offset), eOk) << c.what;
    EXPECT_EQ(b.ref->getModifyFlag(), 1) << c.what;
    const std::vector<OdGePoint3d> placed = placedPoints(b.ref.get());
    if (!c.placed.empty()) {
      EXPECT_TRUE(samePlaced(placed, c.placed)) << c.what;
    } else {
      // The start moves, the end keeps its place and its tangent (square to the chord), the middle
      // is re-placed on the new arc.
      ASSERT_EQ(placed.size(), 5u);
      EXPECT_TRUE(placed[1].isEqualTo(P(1000, 200)));
      EXPECT_TRUE(placed[3].isEqualTo(P(3100, 200)));
      const OdGeCircArc3d arc(placed[1], placed[2], placed[3]);
      EXPECT_NEAR(arc.center().y, 200.0, 1e-6);
      EXPECT_FALSE(placed[2].isEqualTo(P(2100, 1200)));
    }
    EXPECT_TRUE(b.ref->insPoint.isEqualTo(c.insertion)) << c.what;
    EXPECT_EQ(markOf(b.ref.get()), OdString(u"1")) << c.what;
  }
  // Outside a database the stretch does nothing, and the flag stays.
  ScratchDrawing drawing;
  PlacedBar b = placeBar(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}}, 0.01, 0.01, -2).get(), 1, kAt);
  YlRcBarReferencePtr loose = YlRcBarReference::createObject();
  loose->barDefinitionId = b.definitionId;
  EXPECT_EQ(loose->moveStretchPointsAt(ints({0}), OdGeVector3d(5, 0, 0)), eOk);
  EXPECT_EQ(loose->getModifyFlag(), 0);
  EXPECT_EQ(loose->moveGripPointsAt(ints({0}), OdGeVector3d(5, 0, 0)), eOk);
  EXPECT_EQ(definitionPoints(b.definitionId).back(), P(1000, 0));
}

// A stretch keeps every vertex it did not move where it was in the drawing, also when the moved first
// vertex turns the first segment (the frame is re-aligned, also onto an equal mark's frame) and when the
// definition's first vertex is not at its origin.
TEST(BarReferenceStretch, VerticesOutsideTheWindowStay) {
  struct Case {
    const char* what;
    std::initializer_list<V> vertices;  // metres
    OdGeVector3d turn;                  // the bar's x axis
    int index;
    OdGeVector3d offset;
    bool shared = false;  // another bar of the mark in the cut: the stretched one gets a new mark
    bool equal = false;   // mark 2 holds the stretched shape in its own frame: the bar takes it
  };
  const Case cases[] = {
      {"first vertex turns the first segment", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 0, 0}, 0, {0, 300, 0}},
      {"first vertex of a turned bar", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 0}, 0, {200, -100, 0}},
      {"first vertex along the first segment", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 0, 0}, 0, {-100, 0, 0}},
      {"last vertex, first vertex off the origin", {{0.5, 0.25, 0}, {1.5, 0.25, 0}, {1.5, 1.25, 0}}, {1, 0, 0}, 2,
       {0, 100, 0}},
      {"first vertex, first vertex off the origin", {{0.5, 0.25, 0}, {1.5, 0.25, 0}, {1.5, 1.25, 0}}, {1, 0, 0}, 0,
       {0, 300, 0}},
      {"first vertex of a shared mark", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 0, 0}, 0, {0, 300, 0}, true},
      {"first vertex of a shared turned mark", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 0}, 0, {200, -100, 0},
       true},
      {"last vertex of a shared mark off the origin", {{0.5, 0.25, 0}, {1.5, 0.25, 0}, {1.5, 1.25, 0}}, {1, 0, 0},
       2, {0, 100, 0}, true},
      {"first vertex into an equal mark", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 0, 0}, 0, {0, 1000, 0}, false,
       true},
      {"first vertex of a turned bar into an equal mark", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 0}, 0,
       {-1000, 0, 0}, false, true},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    PlacedBar b = placeBar(db, makeBar(c.vertices, 0.01, 0.01, -2).get(), 1, kAt);
    YlRcBarReferencePtr r = b.ref, other;
    if (c.equal) {
      // (0,1000) (1000,0) (1000,1000) laid along its first segment.
      const double h = std::sqrt(0.5);
      placeBar(db, makeBar({{0, 0, 0}, {2 * h, 0, 0}, {h, h, 0}}, 0.01, 0.01, -2).get(), 2).ref->erase();
    }
    if (c.shared) {
      const OdDbObjectId cut = newCut(db);
      b.ref->erase();
      r = placeInCut(db, cut, b.definitionId);
      other = placeInCut(db, cut, b.definitionId);
    }
    const OdGeVector3d y = OdGeVector3d::kZAxis.crossProduct(c.turn);
    r->setCoordSystem(c.turn, y, OdGeVector3d::kZAxis, true);
    const std::vector<OdGePoint3d> before = placedPoints(r.get());
    ASSERT_EQ(r->moveStretchPointsAt(ints({c.index}), c.offset), eOk) << c.what;
    if (c.shared || c.equal) EXPECT_EQ(markOf(r.get()), OdString(u"2")) << c.what;
    const std::vector<OdGePoint3d> after = placedPoints(r.get());
    ASSERT_EQ(after.size(), before.size()) << c.what;
    for (size_t i = 0; i < before.size(); ++i) {
      const OdGePoint3d want = static_cast<int>(i) == c.index ? before[i] + c.offset : before[i];
      EXPECT_TRUE(after[i].distanceTo(want) < 1e-6)
          << c.what << ": vertex " << i << " at " << after[i].x << "," << after[i].y << " wants " << want.x << ","
          << want.y;
    }
  }
}

}  // namespace
