// The rows of a field: the first bar turned into a row at the distances where the laid positions meet
// the row path, the new cut through the bars (locked element layers included), and the plane filter of
// the bar picks.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "BarCommandState.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarField.h"
#include "TzBarRowPoly.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "formwork_element.h"
#include "input_env.h"
#include "LayerStandardCopy.h"
#include "row_env.h"
#include "ucs_states.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

OdDbObjectId AddReference(OdDbDatabase* db) {
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, OdDbObjectId(), addStraightBar(db), YlRcCoverArray(),
                                       1.0),
                  kOdRxObjAttach);
  return appendToModel(db, OdDbEntity::cast(r).get());
}

OdDbPolylinePtr Path(std::initializer_list<PathVertex> vertices, bool closed) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  unsigned int i = 0;
  for (const PathVertex& v : vertices) p->addVertexAt(i++, OdGePoint2d(v.x, v.y), v.bulge);
  p->setClosed(closed);
  return p;
}

class FieldRows : public ::testing::Test {
protected:
  void SetUp() override { UseTexts(); }
  void TearDown() override {
    g_barGlobal.field = nullptr;
    SetActualFormwork(OdDbObjectId());
  }
  // A field along the path with the positions laid at the given increments.
  void layAlong(TZBarField& field, OdDbPolylinePtr path, const std::vector<OdGePoint3d>& points,
                const std::vector<double>& increments) {
    field.newReferenceId = AddReference(drawing.get());
    field.rowPath = path;
    field.layingPath = path;
    for (const OdGePoint3d& p : points) field.positions.append(p);
    for (double d : increments) field.positionParams.append(d);
  }
  const YlRcBarRowReference* row(const TZBarField& field) {
    opened.reset(new PvReoDbObjectPointer<YlRcBarRowReference>(field.newRowId, OdDb::kForRead));
    return opened->openStatus() == eOk ? opened->object() : nullptr;
  }
  double laidCount(const YlRcBarRowReference* r) {
    double n = 0;
    for (const auto& group : groupsOf(r)) n += group.first;
    return n;
  }
  ScratchDrawing drawing;
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarRowReference>> opened;
};

TEST_F(FieldRows, RowAtTheCrossingDistances) {
  struct Case {
    const char* name;
    double startCover;
    double start, count;
  };
  // Bars at 100, 300, 500 and 700 along a path of 1000.
  for (const Case& c : {Case{"no start cover", 0, 0, 4}, Case{"a start cover", 50, 100, 3}}) {
    SCOPED_TRACE(c.name);
    TZBarField field;
    layAlong(field, Path({{500, 0}, {500, 1000}}, false),
             {{500, 100, 0}, {500, 300, 0}, {500, 500, 0}, {500, 700, 0}}, {100, 200, 200, 200});
    CKladeniData record, laying;
    laying.firstDistance = c.startCover;
    ASSERT_EQ(field.createRowReference(&record, laying, true), 0);
    EXPECT_EQ(record.length, 1000.0);
    const YlRcBarRowReference* r = row(field);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->prvOds, c.start, 1e-9);
    EXPECT_NEAR(r->posOds, 300.0, 1e-9);
    EXPECT_EQ(laidCount(r), c.count);
  }
}

TEST_F(FieldRows, ClosedOutlineDropsItsLastPoint) {
  // A circle of radius 500 (its last vertex back on its first) with bars at every quarter from 45 degrees, the last one back at the first.
  const double q = kPi * 500 / 2, c = 500 / std::sqrt(2.0);
  TZBarField field;
  layAlong(field, Path({{500, 0, 1}, {-500, 0, 1}, {500, 0}}, false), {{c, c, 0}, {-c, c, 0}, {-c, -c, 0}, {c, -c, 0}, {c, c, 0}},
           {q / 2, q, q, q, q});
  CKladeniData record, laying;
  ASSERT_EQ(field.createRowReference(&record, laying, true), 0);
  const YlRcBarRowReference* r = row(field);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(laidCount(r), 4.0);
}

TEST_F(FieldRows, RowsRefusedWithoutPositionsOrBar) {
  TZBarField field;
  CKladeniData record, laying;
  EXPECT_NE(field.createRowReference(&record, laying, true), 0);  // no first bar
  layAlong(field, Path({{0, 0}, {0, 1000}}, false), {}, {});
  EXPECT_EQ(field.createRowReference(&record, laying, true), 5);
  EXPECT_TRUE(field.newRowId.isNull());
  // The range of an empty preview.
  const OdArray<double> none;
  EXPECT_EQ(TzBarRowPoly::minValue(none), std::numeric_limits<double>::max());
  EXPECT_EQ(TzBarRowPoly::maxValue(none), 0.0);
}

TEST_F(FieldRows, AngleAbovePiTurnedBeforeTheRow) {
  TZBarField field;
  layAlong(field, Path({{500, 0}, {500, 1000}}, false), {{500, 100, 0}, {500, 300, 0}}, {100, 200});
  CKladeniData record, laying;
  laying.flags = CKladeniData::kAngleGiven;
  laying.angle = 3.5;
  ASSERT_EQ(field.createRowReference(&record, laying, true), 0);
  const YlRcBarRowReference* r = row(field);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->angleInsert, 3.5 + kPi - 2 * kPi, 1e-12);
  EXPECT_NEAR(r->angleInsert, 0.3584, 1e-4);
}

TEST_F(FieldRows, CutThroughTheBars) {
  FormworkElement e(drawing.get());
  e.remember(-1, -1, -1, 2);
  e.outline(2, {{-200, -600, 300}, {1200, -600, 300}, {1200, 1200, 300}, {-200, 1200, 300}});
  TZBarField field;
  FieldPlaceData place;
  InitFieldPlaceData(place);
  field.elementId = e.id;
  field.layingCutId = e.cuts[2];
  field.firstBarStart = OdGePoint3d(0, 0, 300);
  field.firstBarEnd = OdGePoint3d(1000, 0, 300);
  // No row yet (a first pass): the cut is made and gets no reference.
  OdDbObjectId view, image;
  ASSERT_TRUE(field.makeCutThroughBars(view, image, true));
  EXPECT_NE(field.layingCutId, e.cuts[2]);
  EXPECT_FALSE(field.limitLineId1.isNull());
  EXPECT_FALSE(field.limitLineId2.isNull());
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(field.layingCutId, OdDb::kForRead);
    ASSERT_EQ(cut.openStatus(), eOk);
    EXPECT_EQ(cut.object()->lengthReference(), 0u);
    EXPECT_TRUE(field.pickPlane.isOn(OdGePoint3d(500, 0, 0)));
    EXPECT_TRUE(field.pickPlane.normal().isParallelTo(OdGeVector3d::kYAxis));
    PvReoDbObjectPointer<YlRcFormwork> element(e.id, OdDb::kForRead);
    EXPECT_EQ(element.object()->lengthCut(), 4u);
  }
  // An erased row is not handed to the cut either.
  field.newRowId = AddReference(drawing.get());
  {
    PvReoDbObjectPointer<YlRcBarReference> r(field.newRowId, OdDb::kForWrite);
    r.object()->erase(true);
  }
  ASSERT_TRUE(field.makeCutThroughBars(view, image, false));
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(field.layingCutId, OdDb::kForRead);
    EXPECT_EQ(cut.object()->lengthReference(), 0u);
  }
  // A live row goes into the cut and knows it.
  field.newRowId = AddReference(drawing.get());
  ASSERT_TRUE(field.makeCutThroughBars(view, image, false));
  PvReoDbObjectPointer<YlRcFormworkCut> cut(field.layingCutId, OdDb::kForRead);
  EXPECT_EQ(cut.object()->lengthReference(), 1u);
  PvReoDbObjectPointer<YlRcBarReference> r(field.newRowId, OdDb::kForRead);
  EXPECT_EQ(r.object()->getFormworkCutId(), field.layingCutId);
  // The limit lines go with the work data.
  const OdDbObjectId line = field.limitLineId1;
  field.releaseWorkData();
  OdDbObjectPtr gone;
  ASSERT_EQ(line.openObject(gone, OdDb::kForRead, true), eOk);
  EXPECT_TRUE(gone->isErased());
}

TEST_F(FieldRows, LockedElementLayerUnlockedForTheCut) {
  ASSERT_NE(StartLayerManager(), nullptr);
  FormworkElement e(drawing.get());
  e.remember(-1, -1, -1, 2);
  e.outline(2, {{-200, -600, 300}, {1200, -600, 300}, {1200, 1200, 300}, {-200, 1200, 300}});
  OdDbObjectId layer;
  {
    OdDbLayerTablePtr table = drawing.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(u"Concrete");
    record->setIsLocked(true);
    layer = table->add(record);
  }
  for (OdDbObjectId id : {e.id, e.cuts[2]}) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForWrite);
    entity.object()->setLayer(layer);
  }
  TZBarField field;
  field.elementId = e.id;
  field.layingCutId = e.cuts[2];
  field.firstBarStart = OdGePoint3d(0, 0, 300);
  field.firstBarEnd = OdGePoint3d(0, 1000, 300);
  OdDbObjectId view, image;
  ASSERT_TRUE(field.makeCutThroughBars(view, image, true));
  {
    PvReoDbObjectPointer<YlRcFormwork> element(e.id, OdDb::kForRead);
    EXPECT_EQ(element.object()->lengthCut(), 4u);
  }
  OdDbLayerTableRecordPtr record = layer.safeOpenObject(OdDb::kForRead);
  EXPECT_TRUE(record->isLocked());
}

TEST_F(FieldRows, BarPlanesOfACircularField) {
  const OdDbObjectId circle = appendToModel(
      drawing.get(), OdDbCirclePtr([] {
                       OdDbCirclePtr c = OdDbCircle::createObject();
                       c->setCenter(OdGePoint3d(0, 0, 0));
                       c->setRadius(1000);
                       return c;
                     }()).get());
  TZBarField field;
  FieldPlaceData* place = new FieldPlaceData;
  InitFieldPlaceData(*place);
  place->layout = 2;
  field.placeRecord = place;
  field.outlineIds.append(circle);
  EXPECT_FALSE(AcceptBarPlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis)));  // no field command runs
  g_barGlobal.field = &field;
  struct Case {
    const char* name;
    OdGePlane plane;
    bool accepted;
  };
  const Case cases[] = {
      {"through the centre", OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 1, 0).normal()), true},
      {"across the edge off the centre", OdGePlane(OdGePoint3d(500, 0, 0), OdGeVector3d::kXAxis), true},
      {"missing the circle", OdGePlane(OdGePoint3d(1500, 0, 0), OdGeVector3d::kXAxis), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AcceptBarPlane(c.plane), c.accepted);
  }
  // Other placing modes ask for planes parallel to the pick plane (square to it for 11 and 12).
  place->layout = 0;
  field.cutPlane.set(OdGePoint3d(), OdGeVector3d::kZAxis);
  EXPECT_TRUE(AcceptBarPlane(OdGePlane(OdGePoint3d(0, 0, 5), OdGeVector3d::kZAxis)));
  EXPECT_FALSE(AcceptBarPlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis)));
  place->layout = 11;
  EXPECT_TRUE(AcceptBarPlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis)));
}

TEST_F(FieldRows, PlanesRadialToAnOutline) {
  // A square with a rounded corner: a line piece and an arc piece.
  OdDbPolylinePtr outline = Path({{0, 0}, {1000, 0, std::tan(kPi / 8)}, {1500, 500}, {1500, 1000}}, false);
  OdGePoint3dArray onLine, onArc;
  onLine.append(OdGePoint3d(400, 0, 0));
  onArc.append(OdGePoint3d(1000 + 500 * std::sin(kPi / 4), 500 - 500 * std::cos(kPi / 4), 0));
  EXPECT_TRUE(IsPlaneRadialToPolyline(outline.get(), onLine, OdGePlane(OdGePoint3d(400, 0, 0), OdGeVector3d::kXAxis)));
  EXPECT_FALSE(IsPlaneRadialToPolyline(outline.get(), onLine, OdGePlane(OdGePoint3d(400, 0, 0), OdGeVector3d::kYAxis)));
  // Through the arc's centre (1000, 500) or not.
  EXPECT_TRUE(IsPlaneRadialToPolyline(outline.get(), onArc,
                                      OdGePlane(OdGePoint3d(1000, 500, 0), OdGeVector3d(1, 1, 0).normal())));
  EXPECT_FALSE(IsPlaneRadialToPolyline(outline.get(), onArc, OdGePlane(onArc[0], OdGeVector3d::kXAxis)));
  EXPECT_FALSE(IsPlaneRadialToPolyline(outline.get(), OdGePoint3dArray(), OdGePlane()));
}

}  // namespace

namespace {

// The variable rows of a field laid between the edges offset through the first bar's ends, measured and
// laid in one order: along a straight field, and round a closed one (the positions on its closing
// segment too, back to the first bar's side).
TEST_F(FieldRows, VariableRowsAlongAStraightAndAClosedField) {
  struct Case {
    const char* name;
    OdDbPolylinePtr path;
    std::vector<OdGePoint3d> first, last;  // the first and the last positions
    unsigned count;
  } cases[] = {
      {"straight", Path({{500, 0}, {1000, 0}}, false), {{600, 0, 0}}, {{900, 0, 0}}, 3},
      {"closed", Path({{500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, true), {{600, 0, 0}, {800, 0, 0}},
       {{200, 0, 0}, {400, 0, 0}}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZBarField field;
    field.newReferenceId = AddReference(drawing.get());
    field.layingPath = c.path;
    field.firstCorner = OdGePoint3d(500, 0, 0);
    field.firstBarStart = field.firstBarStartInset = OdGePoint3d(500, -50, 0);
    field.firstBarEnd = field.firstBarEndInset = OdGePoint3d(500, 50, 0);
    CKladeniData record, solved;
    record.cenDistance = record.minDistance = record.maxDistance = 200;
    record.firstDistance = record.lastDistance = 100;
    ASSERT_EQ(field.layBarsInRows(&record, &solved, false), 0);
    ASSERT_EQ(field.positions.size(), c.count);
    for (unsigned i = 0; i < c.first.size(); ++i) EXPECT_TRUE(field.positions[i].isEqualTo(c.first[i])) << i;
    for (unsigned i = 0; i < c.last.size(); ++i)
      EXPECT_TRUE(field.positions[c.count - c.last.size() + i].isEqualTo(c.last[i])) << i;
    EXPECT_FALSE(field.newRowId.isNull());
  }
}

}  // namespace

// A row cut picked in a plan view: before the bars are picked in a cut across the row the user's plan
// view and UCS come back, whole (name, orthographic kind, UCS P), and stay so when the pick is cancelled.
// The element's first cut, shown in a cut view, stands across the pick plane.
TEST_F(FieldRows, TheBarPickInAPlanViewGetsTheWholeUcsBack) {
  UseCutViews();
  FormworkElement e(drawing.get());
  YlRcCutViewPtr cutView(new YlRcCutView(e.id, e.cuts[0]), kOdRxObjAttach);
  const OdDbObjectId viewId = appendToModel(drawing.get(), cutView.get());
  {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(e.cut2d, OdDb::kForWrite);
    image.object()->setCutViewId(viewId);
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForWrite);
    view.object()->appendCutCuts2d(e.cut2d);
    PvReoDbObjectPointer<YlRcFormwork> element(e.id, OdDb::kForWrite);
    element.object()->appendCutView(viewId);
  }
  SetActualFormwork(e.id);
  for (const ucsstates::Case& c : ucsstates::kCases) {
    TZBarField field;
    field.elementId = e.id;
    field.pickPlane = OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis);
    field.planViewFlag = 1;
    field.cutMode = 0;
    const ucsstates::Found found = ucsstates::Enter(c.kind, OdGeMatrix3d::kIdentity);
    field.savedUcs = ovedSaveUCS();
    // The row's cut made current meanwhile.
    ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
    Script(u"^C\n");
    OdDbObjectId view, image;
    const bool picked = field.pickCutForBars(view, image);
    // A front UCS is no plan view: no pick is asked.
    if (c.kind != ucsstates::Kind::front) EXPECT_FALSE(picked) << c.name;
    ucsstates::ExpectGivenBack(found, c.name);
  }
}
