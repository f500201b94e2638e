// The variable row: its class, the two lists of free polylines, the record in both forms, breaking the
// edges, building them from the bars and the bars rebuilt from them.
#include <vector>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormworkCut.h"
#include "YlRcBarRowVarReference.h"
#include "YlShPolyline.h"
#include "row_env.h"
#include "var_row_env.h"

namespace {

OdDb3dPolylinePtr poly3d(const Points& points) {
  OdGePoint3dArray a;
  for (const OdGePoint3d& p : points) a.append(p);
  return Create3dPolyline(OdDb::k3dSimplePoly, a);
}

OdDbPolylinePtr poly2d(const Points& points) {
  OdGePoint3dArray a;
  for (const OdGePoint3d& p : points) a.append(p);
  OdDbPolylinePtr out;
  MakePolylineFromPoints(a, nullptr, OdGeVector3d::kZAxis, out);
  return out;
}

bool is3d(const OdDbEntity* e) { return e && e->isKindOf(OdDb3dPolyline::desc()); }
bool is2d(const OdDbEntity* e) { return e && e->isKindOf(OdDbPolyline::desc()); }

// A variable row of five bars across a path along X: bar j's axis runs along Y, centred on the path at
// x = 100 + 200 j, from y = -500 to y = 500.
YlRcBarRowVarReferencePtr fiveBars(OdDbObjectId definition) {
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
  row->xAxis = OdGeVector3d::kYAxis;
  row->yAxis = OdGeVector3d::kZAxis;
  row->normal = OdGeVector3d::kXAxis;
  return YlRcBarRowVarReferencePtr(new YlRcBarRowVarReference(*row), kOdRxObjAttach);
}

OdResult readRecord(YlRcBarRowVarReference* r, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes);
  return r->dwgInFields(f.get());
}

std::vector<OdUInt8> writeRecord(const YlRcBarRowVarReference* r) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  r->dwgOutFields(f.get());
  return f->data();
}

TEST(BarRowVar, ClassAndItsMembers) {
  OdRxClass* cls = YlRcBarRowVarReference::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), OdString(u"YlRcBarRowVarReference"));
  EXPECT_EQ(cls->dxfName(), OdString(u"YlRcBarRowVarReference"));
  EXPECT_EQ(cls->appName(), OdString(u"YlRcBarRowVarReference | Description: MOBREL+ RC"));
  int maint = -1;
  EXPECT_EQ(cls->getClassVersion(&maint), 31);
  EXPECT_EQ(maint, 1);
  EXPECT_EQ(cls->proxyFlags(), 125);
  EXPECT_EQ(cls->myParent(), YlRcBarRowReference::desc());
  YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::createObject();
  EXPECT_EQ(row->getVarRefVersion(), 0u);
  EXPECT_TRUE(row->firstPolyArray.isEmpty() && row->secondKindArray.isEmpty());
  // The kit heap's placement form hands back the given memory.
  alignas(YlRcBarRowVarReference) unsigned char place[1];
  EXPECT_EQ(YlRcBarRowVarReference::operator new(sizeof(place), place), place);
}

TEST(BarRowVar, ListsHandOutTheRowsOwnEntitiesWithFillersAsNull) {
  YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::createObject();
  for (int i = 0; i < 3; ++i) row->firstPolyArray.append(poly3d({{0, 0, 0}, {1, 0, 0}}).detach());
  row->firstKindArray = OdArray<int32_t>({0, 2, 2});
  OdArray<int32_t> kinds;
  const OdArray<OdDbEntity*> list = row->getPolyArray(kinds, true);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], row->firstPolyArray[0]);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_EQ(list[2], nullptr);
  EXPECT_EQ(kinds, OdArray<int32_t>({0, 0, 0}));
  EXPECT_TRUE(row->getPolyArray(kinds, false).isEmpty());
  EXPECT_TRUE(kinds.isEmpty());
}

TEST(BarRowVar, StoringEdgesInBothForms) {
  ScratchDrawing drawing;
  const Points a = {{0, -500, 0}, {1000, -500, 0}}, b = {{0, 500, 0}, {1000, 700, 0}};
  const Points path = {{0, 0, 0}, {1000, 0, 0}};
  struct Case {
    const char* what;
    bool threeD;  // the polylines handed in, and the flag
    OdArray<int32_t> kinds;
    uint32_t form;
    // Where each edge lands: list (0 first, 1 second) and the kinds of both lists after.
    OdArray<int32_t> firstKinds, secondKinds;
    int aList, bList;
  };
  const Case cases[] = {
      {"3D edges (0, 1)", true, {0, 1}, 1, {0, 2}, {2, 1}, 0, 1},
      // In the 3D form the position decides, whatever kind was handed in.
      {"3D edges (1, 1)", true, {1, 1}, 1, {0, 2}, {2, 1}, 0, 1},
      {"2D edges (1, 0)", false, {1, 0}, 0, {2, 0}, {1, 2}, 1, 0},
      {"2D edges (0, 1)", false, {0, 1}, 0, {0, 2}, {2, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    YlRcBarRowVarReferencePtr row = fiveBars(addStraightBar(drawing.get()));
    OdDbEntityPtr ea = c.threeD ? OdDbEntityPtr(poly3d(a)) : OdDbEntityPtr(poly2d(a));
    OdDbEntityPtr eb = c.threeD ? OdDbEntityPtr(poly3d(b)) : OdDbEntityPtr(poly2d(b));
    ASSERT_EQ(row->appendFreePoly(OdArray<OdDbEntity*>({ea.get(), eb.get()}), c.kinds, c.threeD), 0) << c.what;
    EXPECT_EQ(row->getVarRefVersion(), c.form) << c.what;
    EXPECT_EQ(row->firstKindArray, c.firstKinds) << c.what;
    EXPECT_EQ(row->secondKindArray, c.secondKinds) << c.what;
    OdArray<OdDbEntity*>* lists[] = {&row->firstPolyArray, &row->secondPolyArray};
    // The edges are copies at their index; the other list holds a filler copy of the same polyline.
    expectPoints((*lists[c.aList])[0], a, c.what);
    expectPoints((*lists[1 - c.aList])[0], a, c.what);
    expectPoints((*lists[c.bList])[1], b, c.what);
    expectPoints((*lists[1 - c.bList])[1], b, c.what);
    for (OdArray<OdDbEntity*>* l : lists)
      for (OdDbEntity* e : *l) {
        EXPECT_TRUE(c.threeD ? is3d(e) : is2d(e)) << c.what;
        EXPECT_NE(e, ea.get());
        EXPECT_NE(e, eb.get());
      }
  }

  // Null entries fill with the path: a copy in the 2D form, a 3D polyline through its vertices in the 3D form.
  for (bool threeD : {false, true}) {
    YlRcBarRowVarReferencePtr row = fiveBars(addStraightBar(drawing.get()));
    OdDbEntityPtr ea = threeD ? OdDbEntityPtr(poly3d(a)) : OdDbEntityPtr(poly2d(a));
    ASSERT_EQ(row->appendFreePoly(OdArray<OdDbEntity*>({ea.get(), nullptr}), OdArray<int32_t>({0, 1}), threeD), 0);
    EXPECT_EQ(row->firstKindArray, OdArray<int32_t>({0, 2}));
    EXPECT_EQ(row->secondKindArray, OdArray<int32_t>({2, 2}));
    expectPoints(row->firstPolyArray[1], path, "path filler");
    expectPoints(row->secondPolyArray[1], path, "path filler");
    EXPECT_TRUE(threeD ? is3d(row->secondPolyArray[1]) : is2d(row->secondPolyArray[1]));
  }
}

TEST(BarRowVar, ALightweightEdgeInThe3dFormIsKeptAsA3dPolyline) {
  // A 3D polyline at index 0 switches the call to the 3D form; the lightweight edge that follows is
  // stored as a simple 3D polyline through its vertices, as the form-1 record and the filling read it.
  YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::createObject();
  OdDb3dPolylinePtr a = poly3d({{0, 0, 0}, {1000, 0, 0}});
  OdDbPolylinePtr b = poly2d({{0, 800, 0}, {500, 900, 0}, {1000, 800, 0}});
  ASSERT_EQ(row->appendFreePoly(OdArray<OdDbEntity*>({a.get(), b.get()}), OdArray<int32_t>({0, 1}), false), 0);
  EXPECT_EQ(row->getVarRefVersion(), 1u);
  ASSERT_TRUE(is3d(row->secondPolyArray[1]));
  ASSERT_TRUE(is3d(row->firstPolyArray[1]));
  expectPoints(row->secondPolyArray[1], {{0, 800, 0}, {500, 900, 0}, {1000, 800, 0}}, "edge");
  expectPoints(row->firstPolyArray[1], {{0, 800, 0}, {500, 900, 0}, {1000, 800, 0}}, "filler");
  // It survives the form-1 record as it is.
  YlRcBarRowVarReferencePtr back = YlRcBarRowVarReference::createObject();
  ASSERT_EQ(readRecord(back.get(), writeRecord(row.get())), eOk);
  expectPoints(back->secondPolyArray[1], {{0, 800, 0}, {500, 900, 0}, {1000, 800, 0}}, "read back");
}

TEST(BarRowVar, TheRowsOwnEdgesHandedBackAreCopiedBeforeTheyGo) {
  for (bool threeD : {false, true}) {
    YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::createObject();
    const Points a = {{0, -500, 0}, {1000, -500, 0}}, b = {{0, 500, 0}, {1000, 500, 0}};
    OdDbEntityPtr ea = threeD ? OdDbEntityPtr(poly3d(a)) : OdDbEntityPtr(poly2d(a));
    OdDbEntityPtr eb = threeD ? OdDbEntityPtr(poly3d(b)) : OdDbEntityPtr(poly2d(b));
    ASSERT_EQ(row->appendFreePoly(OdArray<OdDbEntity*>({ea.get(), eb.get()}), OdArray<int32_t>({0, 1}), threeD), 0);
    // The second list handed back whole, its filler included: every entry it replaces is also read.
    OdArray<int32_t> kinds;
    OdArray<OdDbEntity*> own = row->secondPolyArray;
    ASSERT_EQ(row->appendFreePoly(own, OdArray<int32_t>({threeD ? 0 : 1, 1}), threeD), 0);
    expectPoints(row->firstPolyArray[0], a, "first edge");
    expectPoints(row->secondPolyArray[1], b, "second edge");
    expectPoints(threeD ? row->secondPolyArray[0] : row->secondPolyArray[0], a, "entry 0 of the second list");
  }
}

TEST(BarRowVar, RowQuestionsMovesAndTransformations) {
  ScratchDrawing drawing;
  YlRcBarRowVarReferencePtr row = fiveBars(addStraightBar(drawing.get()));
  YlRcBarRowReferencePtr plain = makeRow(row->barDefinitionId, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
  EXPECT_EQ(row->getRowType(TZBarRow::eRowDefinition), TZBarRow::eRowDefFreeLength);
  row->varRefVersion = 1;
  EXPECT_EQ(row->getRowType(TZBarRow::eRowDefinition), TZBarRow::eRowDefFreeLength3d);
  for (TZBarRow::TZTypeRow q : {TZBarRow::eRowPath, TZBarRow::eRowSpacing, TZBarRow::eRowKind, TZBarRow::eRowAngle})
    EXPECT_EQ(row->getRowType(q), plain->getRowType(q)) << q;

  OdDb3dPolylinePtr a = poly3d({{0, -500, 0}, {1000, -500, 0}}), b = poly3d({{0, 500, 0}, {1000, 500, 0}});
  ASSERT_EQ(row->appendFreePoly(OdArray<OdDbEntity*>({a.get(), b.get()}), OdArray<int32_t>({0, 1}), true), 0);
  // A zero move changes nothing; a move takes the edges only when asked.
  const std::vector<OdUInt8> before = writeRecord(row.get());
  EXPECT_EQ(row->movePoly(OdGeVector3d::kIdentity, false, true), 0);
  EXPECT_EQ(writeRecord(row.get()), before);
  EXPECT_EQ(row->movePoly(OdGeVector3d(0, 10, 0), false, false), 0);
  expectPoints(row->firstPolyArray[0], {{0, -500, 0}, {1000, -500, 0}}, "edges stay");
  EXPECT_EQ(pathOf(row.get())[0].y, 10.0);
  EXPECT_EQ(row->movePoly(OdGeVector3d(0, 10, 0), false, true), 0);
  expectPoints(row->firstPolyArray[0], {{0, -490, 0}, {1000, -490, 0}}, "edges move");
  expectPoints(row->secondPolyArray[0], {{0, -490, 0}, {1000, -490, 0}}, "fillers move");
  EXPECT_EQ(pathOf(row.get())[0].y, 20.0);
  // Entries by index: index 1 of both lists only.
  row->transformByPolyArray(OdGeMatrix3d::translation({0, 0, 5}), OdArray<int32_t>({1, 7, -1}));
  expectPoints(row->secondPolyArray[1], {{0, 510, 5}, {1000, 510, 5}}, "index 1");
  expectPoints(row->firstPolyArray[0], {{0, -490, 0}, {1000, -490, 0}}, "index 0 stays");
  // The row's transformation carries the edges; the one-time skip of the bar-cut update is spent.
  row->skipBarCutUpdate = 1;
  ASSERT_EQ(row->transformBy(OdGeMatrix3d::translation({100, 0, 0})), eOk);
  EXPECT_EQ(row->skipBarCutUpdate, 0);
  expectPoints(row->firstPolyArray[0], {{100, -490, 0}, {1100, -490, 0}}, "transformed");
}

TEST(BarRowVar, EdgesOfFiveBarsReachThePlanesAtThePathEnds) {
  ScratchDrawing drawing;
  YlRcBarRowVarReferencePtr row = fiveBars(addStraightBar(drawing.get()));
  // One entry in the first list: edges for vertices 0 and 1.
  OdDbPolylinePtr old = poly2d({{0, 0, 0}, {1, 1, 0}});
  ASSERT_EQ(row->appendFreePoly(OdArray<OdDbEntity*>({old.get()}), OdArray<int32_t>({0}), false), 0);
  ASSERT_EQ(row->makeEdgePolys(), 0);
  EXPECT_EQ(row->getVarRefVersion(), 1u);
  EXPECT_EQ(row->firstKindArray, OdArray<int32_t>({0, 2}));
  EXPECT_EQ(row->secondKindArray, OdArray<int32_t>({2, 1}));
  Points low, high;
  for (double x : {0, 100, 300, 500, 700, 900, 1000}) {
    low.push_back({x, -500, 0});
    high.push_back({x, 500, 0});
  }
  expectPoints(row->firstPolyArray[0], low, "edge through vertex 0");
  expectPoints(row->secondPolyArray[1], high, "edge through vertex 1");
}

// A variable row whose fourth bar cannot be read.
struct UnreadableBar : YlRcBarRowVarReference {
  explicit UnreadableBar(const YlRcBarRowReference& row) : YlRcBarRowVarReference(row) {}
  Orva::ErrorStatus getVertices(int bar, OdArray<OdGePoint3d>& points, YlRcBarDefinition* d) const override {
    return bar == 3 ? 5 : YlRcBarRowVarReference::getVertices(bar, points, d);
  }
};

TEST(BarRowVar, EdgesStayWhenTheBarsCannotBeRead) {
  // The status comes back and the old edges are still there.
  ScratchDrawing drawing;
  OdSmartPtr<UnreadableBar> row(new UnreadableBar(*fiveBars(addStraightBar(drawing.get()))), kOdRxObjAttach);
  OdDb3dPolylinePtr a = poly3d({{0, -500, 0}, {1000, -500, 0}}), b = poly3d({{0, 500, 0}, {1000, 500, 0}});
  ASSERT_EQ(row->appendFreePoly(OdArray<OdDbEntity*>({a.get(), b.get()}), OdArray<int32_t>({0, 1}), true), 0);
  const OdArray<OdDbEntity*> first = row->firstPolyArray, second = row->secondPolyArray;
  EXPECT_EQ(row->makeEdgePolys(), 5);
  EXPECT_EQ(row->firstPolyArray, first);
  EXPECT_EQ(row->secondPolyArray, second);
  expectPoints(row->firstPolyArray[0], {{0, -500, 0}, {1000, -500, 0}}, "kept");
}

// ---- record

// A variable row with every kind of entry: real edges, fillers, an empty polyline and a null entry.
YlRcBarRowVarReferencePtr recordRow(OdDbObjectId definition, uint32_t form) {
  YlRcBarRowVarReferencePtr row = fiveBars(definition);
  row->varRefVersion = form;
  auto make = [form](const Points& p) -> OdDbEntity* {
    return form ? OdDbEntityPtr(poly3d(p)).detach() : OdDbEntityPtr(poly2d(p)).detach();
  };
  row->firstPolyArray = OdArray<OdDbEntity*>({make({{0, -500, 0}, {1000, -500, 0}}), nullptr, make({})});
  row->firstKindArray = OdArray<int32_t>({0, 2, 2});
  row->secondPolyArray = OdArray<OdDbEntity*>({make({{0, 500, 0}, {500, 600, 0}, {1000, 500, 0}}), nullptr, nullptr});
  row->secondKindArray = OdArray<int32_t>({1, 2, 2});
  return row;
}

TEST(BarRowVar, GoldenStreamOfTheVariableLevel) {
  ScratchDrawing drawing;
  YlRcBarRowVarReferencePtr row = recordRow(addStraightBar(drawing.get()), 1);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  row->YlRcBarRowReference::dwgOutFields(f.get());
  f->wrInt32(1);
  f->wrInt32(3);
  for (int k : {0, 2, 2}) f->wrInt32(k);
  f->wrInt32(2);
  f->wrPoint3d({0, -500, 0});
  f->wrPoint3d({1000, -500, 0});
  f->wrInt32(0);  // null
  f->wrInt32(0);  // no vertices
  f->wrInt32(3);
  for (int k : {1, 2, 2}) f->wrInt32(k);
  f->wrInt32(3);
  f->wrPoint3d({0, 500, 0});
  f->wrPoint3d({500, 600, 0});
  f->wrPoint3d({1000, 500, 0});
  f->wrInt32(0);
  f->wrInt32(0);
  EXPECT_EQ(writeRecord(row.get()), f->data());
}

TEST(BarRowVar, BothFormsRoundTripInStrictMode) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  for (uint32_t form : {0u, 1u}) {
    YlRcBarRowVarReferencePtr row = recordRow(definition, form);
    YlRcBarRowVarReferencePtr back = YlRcBarRowVarReference::createObject();
    // It held three polylines; the record replaces them.
    back->firstPolyArray = OdArray<OdDbEntity*>({poly3d({{1, 1, 1}}).detach()});
    back->firstKindArray = OdArray<int32_t>({0});
    ASSERT_EQ(readRecord(back.get(), writeRecord(row.get())), eOk) << form;
    EXPECT_EQ(back->getVarRefVersion(), form);
    EXPECT_EQ(back->firstKindArray, row->firstKindArray);
    EXPECT_EQ(back->secondKindArray, row->secondKindArray);
    ASSERT_EQ(back->firstPolyArray.size(), 3u);
    ASSERT_EQ(back->secondPolyArray.size(), 3u);
    expectPoints(back->firstPolyArray[0], {{0, -500, 0}, {1000, -500, 0}}, "edge");
    expectPoints(back->secondPolyArray[0], {{0, 500, 0}, {500, 600, 0}, {1000, 500, 0}}, "edge");
    if (form == 1) {
      // Null and empty entries both come back as 3D polylines without vertices.
      for (OdDbEntity* e : {back->firstPolyArray[1], back->firstPolyArray[2], back->secondPolyArray[2]}) {
        EXPECT_TRUE(is3d(e));
        EXPECT_TRUE(pointsOf(e).empty());
      }
    } else {
      // A null entry is filed as the path and comes back as a copy of it.
      expectPoints(back->firstPolyArray[1], {{0, 0, 0}, {1000, 0, 0}}, "null as path");
      expectPoints(back->secondPolyArray[2], {{0, 0, 0}, {1000, 0, 0}}, "null as path");
      EXPECT_TRUE(is2d(back->secondPolyArray[2]));
    }
    // Filed again, the same record.
    EXPECT_EQ(writeRecord(back.get()), writeRecord(row.get())) << form;
  }
  // A closed 3D edge comes back open with its first vertex repeated.
  YlRcBarRowVarReferencePtr row = recordRow(definition, 1);
  OdDb3dPolyline::cast(row->firstPolyArray[0])->setClosed(true);
  YlRcBarRowVarReferencePtr back = YlRcBarRowVarReference::createObject();
  ASSERT_EQ(readRecord(back.get(), writeRecord(row.get())), eOk);
  EXPECT_FALSE(OdDb3dPolyline::cast(back->firstPolyArray[0])->isClosed());
  expectPoints(back->firstPolyArray[0], {{0, -500, 0}, {1000, -500, 0}, {0, -500, 0}}, "closed");
}

// Turned out of the XY plane and far off, the path and the lightweight edges file the bytes they were read
// from, trip after trip.
TEST(BarRowVar, TiltedEdgesFileTheBytesTheyWereReadFrom) {
  ScratchDrawing drawing;
  YlRcBarRowVarReferencePtr row = recordRow(addStraightBar(drawing.get()), 0);
  const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(2.5e5, -4e4, 9e3)) *
                         OdGeMatrix3d::rotation(1.1, OdGeVector3d(1, 2, 3).normal(), OdGePoint3d(17.3, -4.1, 2.9));
  row->poly->transformBy(m);
  for (auto* list : {&row->firstPolyArray, &row->secondPolyArray})
    for (OdDbEntity* e : *list)
      if (e) e->transformBy(m);
  const std::vector<OdUInt8> first = writeRecord(row.get());
  YlRcBarRowVarReferencePtr current = row;
  for (int trip = 1; trip <= 3; ++trip) {
    YlRcBarRowVarReferencePtr back = YlRcBarRowVarReference::createObject();
    ASSERT_EQ(readRecord(back.get(), writeRecord(current.get())), eOk);
    EXPECT_TRUE(writeRecord(back.get()) == first) << "trip " << trip;
    current = back;
  }
}

// The record with the variable level rebuilt: the version and, at one place, a spoiled count.
std::vector<OdUInt8> spoiled(const YlRcBarRowVarReference* row, OdInt32 version, int which, OdInt32 value) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  row->YlRcBarRowReference::dwgOutFields(f.get());
  f->wrInt32(version);
  int count = 0;  // the counts in stream order: kinds, the vertices of each entry, kinds, vertices...
  for (const auto* list : {&row->firstPolyArray, &row->secondPolyArray}) {
    const OdArray<int32_t>& kinds = list == &row->firstPolyArray ? row->firstKindArray : row->secondKindArray;
    f->wrInt32(count++ == which ? value : static_cast<OdInt32>(kinds.size()));
    for (int32_t k : kinds) f->wrInt32(k);
    for (OdDbEntity* e : *list) {
      const Points p = pointsOf(e);
      f->wrInt32(count++ == which ? value : static_cast<OdInt32>(p.size()));
      for (const OdGePoint3d& q : p) f->wrPoint3d(q);
    }
  }
  return f->data();
}

TEST(BarRowVar, HostileCountsAndNewerFormsLeaveTheRowAsItWas) {
  ScratchDrawing drawing;
  YlRcBarRowVarReferencePtr source = recordRow(addStraightBar(drawing.get()), 1);
  const std::vector<OdUInt8> good = writeRecord(source.get());
  ASSERT_EQ(spoiled(source.get(), 1, -1, 0), good);
  struct Case {
    const char* what;
    OdInt32 version;
    int which;  // 0 first kinds, 1..3 vertices of the first list, 4 second kinds, 5..7 vertices
    OdInt32 value;
    OdResult expected;
  };
  const Case cases[] = {
      {"form 2", 2, -1, 0, eMakeMeProxy},
      {"negative form", -1, -1, 0, eMakeMeProxy},
      {"negative kind count", 1, 0, -1, eInvalidInput},
      {"kind count beyond the data", 1, 0, 1 << 28, eInvalidInput},
      {"negative second kind count", 1, 4, -7, eInvalidInput},
      {"negative vertex count", 1, 1, -2, eInvalidInput},
      {"vertex count beyond the data", 1, 5, 1 << 26, eInvalidInput},
      {"vertex count a little beyond", 1, 7, 40, eInvalidInput},
  };
  for (const Case& c : cases) {
    YlRcBarRowVarReferencePtr target = YlRcBarRowVarReference::createObject();
    ASSERT_EQ(readRecord(target.get(), good), eOk);
    const OdArray<OdDbEntity*> first = target->firstPolyArray;
    EXPECT_EQ(readRecord(target.get(), spoiled(source.get(), c.version, c.which, c.value)), c.expected) << c.what;
    EXPECT_EQ(target->firstPolyArray, first) << c.what;
    EXPECT_EQ(writeRecord(target.get()), good) << c.what;
  }
}

TEST(BarRowVar, DrawingFilesRoundTripInStrictMode) {
  for (uint32_t form : {0u, 1u}) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbObjectId definition;
    {
      YlRcBarItems items(db.get());
      YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
      d->setNrItemSimple(u"4");
      ASSERT_EQ(items.mergeDef(d.get(), definition), 0);
    }
    YlRcBarRowVarReferencePtr row = recordRow(definition, form);
    OdDbObjectId rowId;
    {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      rowId = space->appendOdDbEntity(row.get());
    }
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = saveAndReadStrictly(db.get(), warnings);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(warnings.empty()) << form;
    YlRcBarRowVarReferencePtr r =
        YlRcBarRowVarReference::cast(back->getOdDbObjectId(rowId.getHandle()).safeOpenObject().get());
    ASSERT_FALSE(r.isNull()) << form;
    EXPECT_EQ(r->getVarRefVersion(), form);
    expectPoints(r->secondPolyArray[0], {{0, 500, 0}, {500, 600, 0}, {1000, 500, 0}}, "drawing");
    const std::vector<OdUInt8> again = odDbSaveDrawing(back.get());
    OdDbFileReadOptions strict;
    strict.strict = true;
    OdDbDatabasePtr third = odDbLoadDrawing(again.data(), again.size(), strict);
    ASSERT_FALSE(third.isNull());
    EXPECT_EQ(odDbSaveDrawing(third.get()), again) << form;
  }
}

}  // namespace

namespace {

// A five-bar row with its edges: the first along y = -500, the second rising from y = 300 to y = 700.
YlRcBarRowVarReferencePtr edgedRow(OdDbObjectId definition, bool threeD) {
  YlRcBarRowVarReferencePtr row = fiveBars(definition);
  const Points a = {{0, -500, 0}, {1000, -500, 0}}, b = {{0, 300, 0}, {1000, 700, 0}};
  OdDbEntityPtr ea = threeD ? OdDbEntityPtr(poly3d(a)) : OdDbEntityPtr(poly2d(a));
  OdDbEntityPtr eb = threeD ? OdDbEntityPtr(poly3d(b)) : OdDbEntityPtr(poly2d(b));
  if (threeD) {
    row->appendFreePoly(OdArray<OdDbEntity*>({ea.get(), eb.get()}), OdArray<int32_t>({0, 1}), true);
  } else {
    row->appendFreePoly(OdArray<OdDbEntity*>({ea.get()}), OdArray<int32_t>({0}), false);
    row->appendFreePoly(OdArray<OdDbEntity*>({eb.get()}), OdArray<int32_t>({1}), false);
  }
  return row;
}

TEST(BarRowVar, BreakingCutsEveryEdgeAcrossTheRow) {
  ScratchDrawing drawing;
  for (bool threeD : {false, true}) {
    YlRcBarRowVarReferencePtr row = edgedRow(addStraightBar(drawing.get()), threeD);
    OdArray<OdDbEntity*> firstRests, secondRests;
    OdArray<int32_t> firstKinds, secondKinds;
    ASSERT_EQ(row->breakPolyline({400, 0, 0}, row->poly, firstRests, secondRests, firstKinds, secondKinds), 0);
    const unsigned n = threeD ? 2 : 1;
    ASSERT_EQ(firstRests.size(), n);
    ASSERT_EQ(secondRests.size(), n);
    EXPECT_EQ(row->getVarRefVersion(), threeD ? 1u : 0u);
    // The row keeps the parts before the point, the caller gets the parts after it.
    expectPoints(row->firstPolyArray[0], {{0, -500, 0}, {400, -500, 0}}, "kept");
    expectPoints(firstRests[0], {{400, -500, 0}, {1000, -500, 0}}, "rest");
    OdDbEntity* second = row->secondPolyArray[n - 1];
    expectPoints(second, {{0, 300, 0}, {400, 460, 0}}, "kept");
    expectPoints(secondRests[n - 1], {{400, 460, 0}, {1000, 700, 0}}, "rest");
    // Fillers come out as null with kind 0, and are not cut.
    if (threeD) {
      EXPECT_EQ(firstRests[1], nullptr);
      EXPECT_EQ(secondRests[0], nullptr);
      EXPECT_EQ(firstKinds, OdArray<int32_t>({0, 0}));
      EXPECT_EQ(secondKinds, OdArray<int32_t>({0, 1}));
    }
    for (OdArray<OdDbEntity*>* rests : {&firstRests, &secondRests})
      for (OdDbEntity* e : *rests)
        if (e) e->release();

    // A point off the path: its status, nothing cut.
    const std::vector<OdUInt8> before = writeRecord(row.get());
    OdArray<OdDbEntity*> none1, none2;
    OdArray<int32_t> kinds1, kinds2;
    EXPECT_NE(row->breakPolyline({400, 50, 0}, row->poly, none1, none2, kinds1, kinds2), 0);
    EXPECT_TRUE(none1.isEmpty() && none2.isEmpty() && kinds1.isEmpty() && kinds2.isEmpty());
    EXPECT_EQ(writeRecord(row.get()), before);
  }
}

TEST(BarRowVar, BarsRebuiltBetweenTheEdgesAndEdgesBuiltBackFromThem) {
  ScratchDrawing drawing;
  for (bool threeD : {false, true}) {
    YlRcBarRowVarReferencePtr row = edgedRow(addStraightBar(drawing.get()), threeD);
    row->remakeFreeBar(nullptr);
    PvReoDbObjectPointer<YlRcBarDefinition> def(row->barDefinitionId, OdDb::kForRead);
    ASSERT_EQ(def.openStatus(), eOk);
    EXPECT_TRUE(def.object()->isFreeLengthItem());
    ASSERT_EQ(row->indDefArray.size(), 5u);
    const auto axes = barAxes(row.get());
    ASSERT_EQ(axes.size(), 5u) << threeD;
    for (size_t j = 0; j < axes.size(); ++j) {
      const double x = 100.0 + 200.0 * static_cast<double>(j);
      EXPECT_TRUE(axes[j].first.isEqualTo({x, -500, 0}, OdGeTol(1e-6))) << threeD << " bar " << j;
      EXPECT_TRUE(axes[j].second.isEqualTo({x, 300 + 0.4 * x, 0}, OdGeTol(1e-6))) << threeD << " bar " << j;
    }
  }
  // The bars of a row give its edges back.
  YlRcBarRowVarReferencePtr row = edgedRow(addStraightBar(drawing.get()), true);
  row->remakeFreeBar(nullptr);
  ASSERT_EQ(row->makeEdgePolys(), 0);
  Points low, high;
  for (double x : {0, 100, 300, 500, 700, 900, 1000}) {
    low.push_back({x, -500, 0});
    high.push_back({x, 300 + 0.4 * x, 0});
  }
  expectPoints(row->firstPolyArray[0], low, "first edge from the bars");
  expectPoints(row->secondPolyArray[1], high, "second edge from the bars");
}

}  // namespace

namespace {

TEST(BarRowVar, ASharedDefinitionIsNotRebuiltUnderItsOtherBars) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId shared = addStraightBar(db);
  OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
  OdDbObjectId cutId, singleId;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    cutId = space->appendOdDbEntity(cut.get());
  }
  YlRcBarReferencePtr single = YlRcBarReference::createObject();
  single->barDefinitionId = shared;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> open(cutId, OdDb::kForWrite);
    ASSERT_EQ(open.object()->appendBarReference(single.get(), singleId), 0);
  }
  // GetReferencesInCuts lists a reference held by two cuts once.
  OdDbObjectIdArray found;
  GetReferencesInCuts(shared, OdDbObjectIdArray({cutId, cutId, OdDbObjectId()}), found);
  EXPECT_EQ(found, OdDbObjectIdArray({singleId}));

  YlRcBarRowVarReferencePtr row = edgedRow(shared, false);
  row->formworkCutId = cutId;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(shared, OdDb::kForWrite);
    OdDbObjectIdArray cuts;
    def.object()->getFormworkCut(&cuts);
    if (!cuts.contains(cutId)) def.object()->appendFormworkCut(cutId);
  }
  row->remakeFreeBar(nullptr);
  EXPECT_NE(row->barDefinitionId, shared);
  EXPECT_EQ(barAxes(row.get()).size(), 5u);
  // The other bar keeps the old definition, untouched.
  PvReoDbObjectPointer<YlRcBarDefinition> old(shared, OdDb::kForRead);
  ASSERT_EQ(old.openStatus(), eOk);
  EXPECT_FALSE(old.object()->isFreeLengthItem());
  PvReoDbObjectPointer<YlRcBarReference> other(singleId, OdDb::kForRead);
  EXPECT_EQ(other.object()->barDefinitionId, shared);
}

TEST(BarRowVar, CopiesAndRedividedSpacings) {
  ScratchDrawing drawing;
  YlRcBarRowVarReferencePtr row = edgedRow(addStraightBar(drawing.get()), true);
  row->rowRefId = row->barDefinitionId;  // any id: the copies take it
  // From a plain row: its state and no free polylines; from a variable row: its free polylines too.
  YlRcBarRowReferencePtr plain = makeRow(row->barDefinitionId, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
  YlRcBarRowVarReferencePtr fromPlain(new YlRcBarRowVarReference(*plain), kOdRxObjAttach);
  EXPECT_EQ(groupsOf(fromPlain.get()), groupsOf(plain.get()));
  EXPECT_TRUE(fromPlain->firstPolyArray.isEmpty());
  YlRcBarRowVarReferencePtr fromVar(new YlRcBarRowVarReference(*static_cast<YlRcBarRowReference*>(row.get())),
                                    kOdRxObjAttach);
  EXPECT_EQ(fromVar->rowRefId, row->rowRefId);
  EXPECT_EQ(writeRecord(fromVar.get()), writeRecord(row.get()));
  EXPECT_NE(fromVar->firstPolyArray[0], row->firstPolyArray[0]);
  // The copy with a scale: the insertion point about the first path vertex and the spacings scale.
  row->insPoint = OdGePoint3d(10, 20, 0);
  YlRcBarRowVarReferencePtr scaled(new YlRcBarRowVarReference(*row, true, 2.0), kOdRxObjAttach);
  EXPECT_EQ(scaled->getVarRefVersion(), 1u);
  EXPECT_TRUE(scaled->insPoint.isEqualTo({20, 40, 0}));
  EXPECT_EQ(groupsOf(scaled.get()), (std::vector<std::pair<double, double>>{{4, 400}}));
  expectPoints(scaled->secondPolyArray[1], {{0, 300, 0}, {1000, 700, 0}}, "edges as they were");
  // Re-dividing the spaces rebuilds the bars: nine now, each between the edges.
  row->remakeFreeBar(nullptr);
  row->chgDistByDim(0.5);
  EXPECT_EQ(row->indDefArray.size(), 9u);
  const auto axes = barAxes(row.get());
  ASSERT_EQ(axes.size(), 9u);
  EXPECT_TRUE(axes[1].second.isEqualTo({200, 380, 0}, OdGeTol(1e-6)));
}

TEST(BarRowVar, RealEdgesShownInModelSpace) {
  ScratchDrawing drawing;
  YlRcBarRowVarReferencePtr row = edgedRow(addStraightBar(drawing.get()), true);
  row->appendPolyToDb();
  std::vector<std::pair<int, Points>> shown;
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    shown.emplace_back(e->colorIndex(), pointsOf(e.get()));
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, 2);
  EXPECT_EQ(shown[1].first, 3);
  EXPECT_EQ(shown[1].second.size(), 2u);
  EXPECT_TRUE(shown[1].second[1].isEqualTo({1000, 700, 0}));
}

}  // namespace
