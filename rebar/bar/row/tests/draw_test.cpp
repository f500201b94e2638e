// What a row draws, writes as proxy graphics and lists, and the extents of the row and of one bar.
#include "DbBlockTableRecord.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "row_env.h"

namespace {

struct Drawn {
  std::vector<OdGePoint3d> points;
  std::vector<OdGsMarker> markers;
};

Drawn recorded(const OdGiRecorder& recorder) {
  Drawn out;
  for (const OdGiRecord& r : recorder.records()) {
    out.markers.push_back(r.traits.selectionMarker);
    for (const OdGePoint3d& p : r.points) out.points.push_back(p);
  }
  return out;
}

// The definition drawn at the frames of the given bars with one marker counter, as a row should.
Drawn expectedBars(const YlRcBarRowReference* row, std::initializer_list<int> bars, bool world) {
  OdGiRecorder recorder;
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(row->barDefinitionId.safeOpenObject().get());
  int counter = 1;
  for (int k : bars) {
    OdGeMatrix3d frame;
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    EXPECT_EQ(row->getMatrix(k, frame, &origin, &x, &y, &z), 0);
    if (world) d->barDraw(recorder.worldDraw(), origin, x, y, z, &counter, -1, 1.0);
    else d->barDraw(recorder.viewportDraw(), origin, x, y, z, &counter, -1, 1.0);
  }
  return recorded(recorder);
}

bool same(const Drawn& a, const Drawn& b) {
  if (a.points.size() != b.points.size() || a.markers != b.markers) return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    if (!a.points[i].isEqualTo(b.points[i], OdGeTol(1e-9))) return false;
  return true;
}

TEST(BarRowDraw, EveryBarAtItsFrameWithOneMarkerCounter) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 150}}, 0);
  OdGiRecorder world;
  EXPECT_FALSE(row->subWorldDraw(world.worldDraw()));
  EXPECT_TRUE(world.records().empty());

  OdGiRecorder viewport;
  row->subViewportDraw(viewport.viewportDraw());
  const Drawn drawn = recorded(viewport);
  ASSERT_FALSE(drawn.points.empty());
  EXPECT_TRUE(same(drawn, expectedBars(row.get(), {0, 1, 2, 3, 4}, false)));
  // Each bar's graphics carry their own markers: the counter runs on over the whole row.
  EXPECT_GT(drawn.markers.back(), drawn.markers.front());

  // Proxy graphics: the same bars at scale 1, whether or not the row is linked to a formwork cut (a row in
  // no cut is shown on screen all the same).
  for (bool linked : {false, true}) {
    if (linked) row->formworkCutId = def;  // any linked cut
    OdGiRecorder proxy;
    row->saveAs(proxy.worldDraw(), 0);
    EXPECT_TRUE(same(recorded(proxy), expectedBars(row.get(), {0, 1, 2, 3, 4}, true))) << linked;
  }

  // A fan row and a row of fixed orientation draw each bar at its own frame as well.
  for (uint8_t kind : {1, 3}) {
    YlRcBarRowReferencePtr other = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{2, 400}}, 0);
    if (kind == 3) other->createFanRow(OdGePoint3d(100, -1000, 0), 3);
    else other->rowKind = kind;
    OdGiRecorder turned;
    other->subViewportDraw(turned.viewportDraw());
    EXPECT_TRUE(same(recorded(turned), expectedBars(other.get(), {0, 1, 2}, false))) << int(kind);
  }

  // A definition that does not open draws nothing.
  row->barDefinitionId = OdDbObjectId();
  OdGiRecorder none;
  row->subViewportDraw(none.viewportDraw());
  EXPECT_TRUE(none.records().empty());
}

// Bars standing across the row, their normal along it: outlines 150 wide for bars 100 apart.
YlRcBarRowReferencePtr skippingRow(OdDbDatabase* db) {
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(db), {{0, 0}, {1000, 0}}, 100, {{4, 100}}, 0);
  row->rowKind = 1;
  row->xAxis = OdGeVector3d::kYAxis;
  row->yAxis = OdGeVector3d::kZAxis;
  row->normal = OdGeVector3d::kXAxis;
  row->setSkipBars(true, 150);
  return row;
}

TEST(BarRowDraw, SkippedBarsAreLeftOutAndTheFirstIsAlwaysDrawn) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = skippingRow(drawing.get());
  EXPECT_EQ(row->getNrBar(false), 3);
  EXPECT_EQ(row->getNrBar(true), 5);
  OdGiRecorder viewport;
  row->subViewportDraw(viewport.viewportDraw());
  EXPECT_TRUE(same(recorded(viewport), expectedBars(row.get(), {0, 2, 4}, false)));
}

// The count is kept between calls; a change of the row, its undo and a change still open for write are
// each counted afresh.
TEST(BarRowDraw, TheCountFollowsEveryChangeOfTheRow) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr made = skippingRow(drawing.get());
  const OdDbObjectId id = OdDbBlockTableRecord::cast(drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
                              ->appendOdDbEntity(made.get());
  made.release();
  auto count = [&] { return YlRcBarRowReference::cast(id.safeOpenObject())->getNrBar(false); };
  ASSERT_EQ(count(), 3);
  EXPECT_EQ(count(), 3);
  drawing.get()->startUndoRecord();
  YlRcBarRowReference::cast(id.safeOpenObject(OdDb::kForWrite))->setSkipBars(true, 50);
  EXPECT_EQ(count(), 5);
  drawing.get()->undo();
  EXPECT_EQ(count(), 3);
  YlRcBarRowReferencePtr open = YlRcBarRowReference::cast(id.safeOpenObject(OdDb::kForWrite));
  EXPECT_EQ(open->getNrBar(true), 5);
  open->appendDist(2, 100);
  EXPECT_EQ(open->getNrBar(true), 7);
  EXPECT_EQ(open->getNrBar(false), 4);
}

TEST(BarRowDraw, ListingGivesOffsetsGroupsAndLength) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0}, {1200, 0}}, 50, {{4, 150}, {2, 200}}, 150);
  ovhost::clearOutput();
  row->subList();
  const std::u16string text = ovhost::output();
  EXPECT_NE(text.find(u"!!!Row :  50.0000 - 4 x 150.0000 + 2 x 200.0000  - 150.0000"), std::u16string::npos);
  EXPECT_NE(text.find(u"!!!Length : 1200.0000\n"), std::u16string::npos);
}

TEST(BarRowDraw, ExtentsOfTheRowAndOfOneBar) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 100, {{4, 150}}, 0);
  // The given extents are extended, never reset.
  OdGeExtents3d all;
  all.addPoint(OdGePoint3d(0, 50, 0));
  ASSERT_EQ(row->subGetGeomExtents(all), eOk);
  EXPECT_TRUE(all.minPoint().isEqualTo(OdGePoint3d(-400, 0, 0)));
  EXPECT_TRUE(all.maxPoint().isEqualTo(OdGePoint3d(1200, 50, 0)));

  OdGeExtents3d one;
  ASSERT_EQ(row->getItemGeomExtents(one, nullptr, 1), 0);
  EXPECT_TRUE(one.minPoint().isEqualTo(OdGePoint3d(-250, 0, 0)));
  EXPECT_TRUE(one.maxPoint().isEqualTo(OdGePoint3d(750, 0, 0)));

  OdGePoint3d lo(7, 7, 7), hi(8, 8, 8);
  ASSERT_EQ(row->getItemMinMax(lo, hi, 2), 0);
  EXPECT_TRUE(lo.isEqualTo(OdGePoint3d(-100, 0, 0)));
  EXPECT_TRUE(hi.isEqualTo(OdGePoint3d(900, 0, 0)));
  // A bar index at or past the bar count changes nothing.
  for (int bar : {5, 9}) {
    OdGePoint3d a(7, 7, 7), b(8, 8, 8);
    EXPECT_EQ(row->getItemMinMax(a, b, bar), 0);
    EXPECT_EQ(a, OdGePoint3d(7, 7, 7));
    EXPECT_EQ(b, OdGePoint3d(8, 8, 8));
  }
  // A row whose definition does not open reports it and leaves the extents.
  row->barDefinitionId = OdDbObjectId();
  OdGeExtents3d kept = all;
  EXPECT_NE(row->subGetGeomExtents(kept), eOk);
  EXPECT_EQ(kept.maxPoint(), all.maxPoint());
}

}  // namespace
