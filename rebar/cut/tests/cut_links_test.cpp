// What descriptions ask of a bar cut: its description list, the projected pieces of its bar one at a
// time, where the straight first bar of a row pierces the cut plane; and the cut's record with them.
#include <cmath>
#include <vector>

#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "old_cut_record.h"
#include "RxDynamicLinker.h"
#include "DbFile.h"
#include "YlRcBarCut.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "cut_probe.h"
#include "row_env.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

class CutLinks : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A row of four straight bars in the drawing, closed, with its first bar's frame and ends.
  struct StraightRow {
    OdDbObjectId id, definition;
    OdGeMatrix3d first;
    OdGePoint3d start, end;
  };
  StraightRow straightRow() {
    StraightRow made;
    made.definition = addStraightBar(drawing.get());
    YlRcBarRowReferencePtr row = makeRow(made.definition, {{0, 0}, {0, 2000}}, 0, {{3, 500}}, 0);
    made.id = append(row.get());
    OdGePoint3dArray shape;
    EXPECT_EQ(row->getMatrix(0, made.first), 0);
    EXPECT_EQ(row->getVertices(0, shape, nullptr), 0);
    EXPECT_EQ(shape.length(), 2u);
    if (shape.length() != 2) return made;
    ScalePointsByUnits(shape, true);
    made.start = made.first * shape[0];
    made.end = made.first * shape[1];
    return made;
  }
  ScratchDrawing drawing;
};

struct Piece {
  Orva::ErrorStatus status;
  OdGePoint3d a, b;
};

std::vector<Piece> allPieces(const YlRcBarCut* cut, bool wholeBar) {
  std::vector<Piece> pieces;
  int cursor = 0;
  for (int guard = 0; guard < 20; ++guard) {
    OdGePoint3d points[2];
    OdGeVector3d direction;
    const Orva::ErrorStatus status = cut->getProjectExtrems(points, direction, cursor, wholeBar);
    pieces.push_back({status, points[0], points[1]});
    if (status != 0 && status != 366) break;
    if (status == 0) {
      EXPECT_NEAR(direction.length(), 0.5, 1e-12);  // half the drawn diameter
      EXPECT_TRUE(direction.isCodirectionalTo(points[1] - points[0]));
    }
  }
  return pieces;
}

TEST_F(CutLinks, DescriptionList) {
  const OdDbObjectId a = append(YlRcBarCut::createObject().get());
  const OdDbObjectId b = append(YlRcBarCut::createObject().get());
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  const OdDbObjectId id = append(cut.get());
  cut.release();
  // Opened for read: the change upgrades the open and leaves it as it was.
  YlRcBarCutPtr read = id.safeOpenObject(OdDb::kForRead);
  EXPECT_EQ(read->appendBarDescId(a), 0);
  EXPECT_FALSE(read->isWriteEnabled());
  EXPECT_EQ(read->appendBarDescId(a), 369);
  EXPECT_EQ(read->appendBarDescId(b), 0);
  EXPECT_EQ(read->removeBarDescId(a), 0);
  EXPECT_EQ(read->removeBarDescId(a), 370);
  EXPECT_EQ(*read->getDescIdArr(), OdArray<OdDbObjectId>({b}));
  EXPECT_FALSE(read->isWriteEnabled());
}

TEST_F(CutLinks, ProjectedPiecesOneAtATime) {
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  const OdGePoint3dArray cutPoints = {OdGePoint3d(1, 1, 5), OdGePoint3d(2, 2, 5)};
  // Vertices 1..3 and 5..6 lie inside the depth. Each run gives its two vertices farthest apart, flat.
  const OdGePoint3dArray projected = {{0, 0, 0}, {1, 0, 3}, {2, 0, 0}, {6, 0, 0}, {9, 9, 0}, {7, 7, 0}, {7, 7, 0}};
  const OdArray<bool> inside = {false, true, true, true, false, true, true};
  cut->setCutGeometry(cutPoints, projected, OdArray<bool>(), inside, 1.0);

  cut->setDrawingParams(0, 0, 0, 0);  // the cut points, each as a single point
  std::vector<Piece> p = allPieces(cut.get(), false);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].status, 366);
  EXPECT_TRUE(p[0].a.isEqualTo(OdGePoint3d(1, 1, 0)) && p[0].b.isEqualTo(p[0].a));
  EXPECT_TRUE(p[1].a.isEqualTo(OdGePoint3d(2, 2, 0)));
  EXPECT_EQ(p[2].status, 353);

  cut->setDrawingParams(1, 0, 0, 0);
  p = allPieces(cut.get(), false);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].status, 0);
  EXPECT_TRUE(p[0].a.isEqualTo(OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE(p[0].b.isEqualTo(OdGePoint3d(6, 0, 0)));
  EXPECT_EQ(p[1].status, 366);  // the run 5..6 is one point
  EXPECT_TRUE(p[1].a.isEqualTo(OdGePoint3d(7, 7, 0)));
  EXPECT_EQ(p[2].status, 353);

  // The whole bar at once: the two vertices farthest apart.
  p = allPieces(cut.get(), true);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].status, 0);
  EXPECT_TRUE(p[0].a.isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(p[0].b.isEqualTo(OdGePoint3d(9, 9, 0)));
  EXPECT_EQ(p[1].status, 353);
}

// A single cut of a bar laid by its definition: the view turns it a quarter about Z and moves it.
TEST_F(CutLinks, TheFootOnTheBarsFirstSegment) {
  const OdGeMatrix3d view =
      OdGeMatrix3d::translation(OdGeVector3d(100, 200, 0)) * OdGeMatrix3d::rotation(kHalfPi, OdGeVector3d::kZAxis);
  // A cut laid out in the view: in drawing units, as its drawing's preparation leaves it.
  auto cutOf = [&](YlRcBarDefinitionPtr definition) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = drawing.get()->addOdDbObject(definition.get());
    CutProbePtr cut = newProbe();
    cut->setRefId(drawing.get()->addOdDbObject(bar.get()));
    cut->setCutMatrix(view);
    cut->unitFactor = UnitScaleFactor(true);
    return YlRcBarCutPtr(cut.get());
  };
  const double h = std::sqrt(0.5);
  // The half circle (0,0)-(1,1)-(2,0) m, then straight on to (3,0).
  YlRcBarCutPtr arc = cutOf(makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}));
  OdGePoint3d foot;
  OdGeVector3d direction;
  ASSERT_EQ(arc->intersectPerpWith(view * OdGePoint3d(3000, 2000, 0), foot, direction), 0);
  EXPECT_TRUE(foot.isEqualTo(view * OdGePoint3d(1000 + 1000 * h, 1000 * h, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(direction.isEqualTo(view * OdGeVector3d(h, -h, 0), OdGeTol(1e-9)));  // towards the nearer end

  YlRcBarCutPtr straight = cutOf(makeBar({{0, 0, 0}, {1, 0, 0}}));
  ASSERT_EQ(straight->intersectPerpWith(view * OdGePoint3d(300, 500, 0), foot, direction), 0);
  EXPECT_TRUE(foot.isEqualTo(view * OdGePoint3d(300, 0, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(direction.isEqualTo(view * OdGeVector3d(-1, 0, 0), OdGeTol(1e-9)));
  // Not computed yet: no vertices, yet a list.
  ASSERT_NE(straight->getVertices(), nullptr);
  EXPECT_EQ(straight->getVertices()->length(), 0);

  EXPECT_EQ(cutOf(makeBar({{1, 1, 0}}))->intersectPerpWith(OdGePoint3d::kOrigin, foot, direction), 145);
  // A cut of no bar has no foot.
  YlRcBarCutPtr none = YlRcBarCut::createObject();
  EXPECT_NE(none->intersectPerpWith(OdGePoint3d::kOrigin, foot, direction), 0);
}

TEST_F(CutLinks, RowBarsAndTheCutPlane) {
  const StraightRow row = straightRow();
  const OdGeMatrix3d& first = row.first;
  const OdGePoint3d &start = row.start, &end = row.end;
  const OdDbObjectId rowId = row.id;
  const OdGePoint3d middle = start + (end - start) * 0.5;

  const OdGeMatrix3d view = OdGeMatrix3d::translation(OdGeVector3d(100, 200, 300));
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(rowId);
  cut->setCutMatrix(view);
  cut->setTransMatrixArray({first, first * OdGeMatrix3d::translation(OdGeVector3d(0, 0, 0))}, {true, false});
  cut->setBarMatTransForm(first);  // as the view places a row cut
  struct Case {
    const char* what;
    OdGePlane plane;
    bool meets;
  };
  const Case cases[] = {
      {"through the bar's middle", OdGePlane(middle, end - start), true},
      {"beyond its end", OdGePlane(end + (end - start), end - start), false},
      {"along the bar", OdGePlane(start, (end - start).perpVector()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cut->setCutPlane(c.plane);
    OdGePoint3d at(-1, -1, -1);
    EXPECT_EQ(cut->intersWithCutPlane(&at), c.meets);
    const OdGeVector3d toCut = cut->getTransVecToCutPnt();
    if (!c.meets) {
      EXPECT_TRUE(toCut.isZeroLength());
      continue;
    }
    OdGePoint3d expected = view * middle;
    expected.z = 0;
    EXPECT_TRUE(at.isEqualTo(expected));
    OdGePoint3d origin = view * first * OdGePoint3d::kOrigin;
    origin.z = 0;
    EXPECT_TRUE(toCut.isEqualTo(expected - origin));
  }

  // A bar's pieces are the cut's carried to that bar; a bar not in the cut has none.
  YlRcBarRowCutPtr shifted = YlRcBarRowCut::createObject();
  shifted->setTransMatrixArray({OdGeMatrix3d(), OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)), OdGeMatrix3d()},
                               {true, true, false});
  shifted->setDrawingParams(1, 0, 0, 0);
  shifted->setCutGeometry(OdGePoint3dArray(), OdGePoint3dArray({{0, 0, 0}, {0, 4, 0}}), OdArray<bool>(), OdArray<bool>({true, true}), 1.0);
  for (unsigned bar : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(bar);
    OdGePoint3d points[2];
    OdGeVector3d direction;
    int cursor = 0;
    const Orva::ErrorStatus status = shifted->getProjectExtrems(points, direction, cursor, bar);
    EXPECT_EQ(status, bar < 2 ? 0 : 353);
    if (bar >= 2) continue;
    EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(10.0 * bar, 0, 0)));
    EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(10.0 * bar, 4, 0)));
    EXPECT_TRUE(direction.isEqualTo(OdGeVector3d(0, 0.5, 0)));
  }
}

// The cut point is kept between calls; a move of the row, an edit of its bar, an undo and a change still
// open for write each give what a new cut over the same row gives.
TEST_F(CutLinks, TheCutPointFollowsEveryChangeOfTheRow) {
  const StraightRow row = straightRow();
  const OdGeMatrix3d& first = row.first;
  const OdGePoint3d &start = row.start, &end = row.end;
  const OdDbObjectId rowId = row.id, definition = row.definition;
  const OdGePlane plane(start + (end - start) * 0.25, end - start);
  auto cutOver = [&] {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(rowId);
    cut->setTransMatrixArray({first}, {true});
    cut->setBarMatTransForm(first);
    cut->setCutPlane(plane);
    return cut;
  };
  const OdGeVector3d across = (end - start).perpVector().normal() * 50.0;
  auto moveRow = [&](const OdGeVector3d& by) {
    OdDbEntity::cast(rowId.openObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(by));
  };
  YlRcBarRowCutPtr kept = cutOver();
  const OdGeVector3d initial = kept->getTransVecToCutPnt();
  ASSERT_FALSE(initial.isZeroLength());
  auto expectFresh = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(kept->getTransVecToCutPnt().isEqualTo(cutOver()->getTransVecToCutPnt()));
  };

  drawing.get()->startUndoRecord();
  moveRow(across);
  expectFresh("row moved");
  EXPECT_FALSE(kept->getTransVecToCutPnt().isEqualTo(initial));
  drawing.get()->undo();
  expectFresh("move undone");
  EXPECT_TRUE(kept->getTransVecToCutPnt().isEqualTo(initial));
  {
    OdDbEntityPtr open = OdDbEntity::cast(rowId.openObject(OdDb::kForWrite));
    open->transformBy(OdGeMatrix3d::translation(across));
    expectFresh("moved, still open");
    open->transformBy(OdGeMatrix3d::translation(-across));
    EXPECT_TRUE(kept->getTransVecToCutPnt().isEqualTo(initial));
  }
  // A bar too short to reach the plane.
  YlRcBarDefinitionPtr shorter = makeBar({{0, 0, 0}, {0.2, 0, 0}});
  definition.openObject(OdDb::kForWrite)->copyFrom(shorter.get());
  expectFresh("bar shortened");
  EXPECT_TRUE(kept->getTransVecToCutPnt().isZeroLength());
}

// A row whose first bar meets the cut plane out of the view: the cut keeps no placement of that bar
// (identity, as the view makes it and as its record gives it back), and the cut point runs from the first
// bar as the cut placed it all the same, made, read back, and for a row off the origin.
TEST_F(CutLinks, TheCutPointOfARowWhoseFirstBarIsOutOfTheView) {
  const StraightRow row = straightRow();
  const OdGeVector3d along = row.end - row.start;
  for (const OdGeVector3d& off : {OdGeVector3d(), OdGeVector3d(25000, -14000, 0)}) {
    SCOPED_TRACE(off.x);
    OdGeMatrix3d first;
    {
      YlRcBarRowReferencePtr moved = YlRcBarRowReference::cast(row.id.openObject(OdDb::kForWrite));
      ASSERT_EQ(moved->transformBy(OdGeMatrix3d::translation(off)), eOk);
      ASSERT_EQ(moved->getMatrix(0, first), 0);
    }
    const OdGePoint3d middle = first * (row.first.inverse() * (row.start + along * 0.5));
    const OdGeMatrix3d view = OdGeMatrix3d::translation(OdGeVector3d(100, 200, 300));
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(row.id);
    cut->setCutMatrix(view);
    cut->setTransMatrixArray({OdGeMatrix3d(), OdGeMatrix3d::translation(along.perpVector()) * first}, {false, true});
    cut->setBarMatTransForm(first);
    cut->setCutPlane(OdGePlane(middle, along));
    OdGePoint3d at = view * middle, origin = view * first * OdGePoint3d::kOrigin;
    at.z = origin.z = 0.0;
    if (!off.isZeroLength()) ASSERT_FALSE(origin.isEqualTo(OdGePoint3d(100, 200, 0)));  // off the world's origin
    EXPECT_TRUE(cut->getTransVecToCutPnt().isEqualTo(at - origin)) << "made";
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    cut->dwgOutFields(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);
    YlRcBarRowCutPtr read = YlRcBarRowCut::createObject();
    ASSERT_EQ(read->dwgInFields(filer.get()), eOk);
    OdArray<const OdGeMatrix3d*> placements;
    read->getTransMatrixArray(placements);
    ASSERT_EQ(placements.length(), 2u);
    ASSERT_EQ(placements[0], nullptr);  // not filed
    EXPECT_TRUE(read->getTransVecToCutPnt().isEqualTo(at - origin)) << "read";
  }
}

OdResult readCut(YlRcBarCut* cut, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  filer->setData(bytes);
  return cut->dwgInFields(filer.get());
}

TEST_F(CutLinks, RecordKeepsTheCutAndReadsOlderOnes) {
  const OdDbObjectId described = append(YlRcBarCut::createObject().get());
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->appendBarDescId(described);
  cut->setCutViewId(described);
  cut->setCutPlane(OdGePlane(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0)));
  cut->setDrawingParams(1, 2, 3, -4);
  cut->setCutGeometry({OdGePoint3d(5, 5, 5)}, {{0, 0, 0}, {1, 1, 0}}, {true}, {false, true}, 0.25);
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  cut->dwgOutFields(out.get());

  YlRcBarCutPtr back = YlRcBarCut::createObject();
  ASSERT_EQ(readCut(back.get(), out->data()), eOk);
  EXPECT_EQ(*back->getDescIdArr(), OdArray<OdDbObjectId>({described}));
  EXPECT_EQ(back->getCutViewId(), described);
  EXPECT_TRUE(back->getCutPlane().pointOnPlane().isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_TRUE(back->getCutPlane().normal().isEqualTo(OdGeVector3d(0, 1, 0)));
  OdInt32 params[4];
  back->getDrawingParams(params[0], params[1], params[2], params[3]);
  EXPECT_EQ(std::vector<OdInt32>(params, params + 4), (std::vector<OdInt32>{1, 2, 3, -4}));
  EXPECT_EQ(back->getCutPoints(), OdGePoint3dArray({OdGePoint3d(5, 5, 5)}));
  EXPECT_EQ(back->getProjectedPoints().length(), 2u);
  OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
  back->dwgOutFields(again.get());
  EXPECT_EQ(again->data(), out->data());

  // A negative or oversized description count is refused and the cut stays as it was; so is a record cut
  // short.
  for (OdInt32 count : {-1, 0x7fffffff}) {
    YlRcBarCutPtr damaged = YlRcBarCut::createObject();
    damaged->appendBarDescId(described);
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    YlRcBarCut::createObject()->YlRcEntity::dwgOutFields(f.get());
    WriteBarCutHead(f.get(), 6, OdDbObjectId(), OdDbObjectId(), 7);
    f->wrInt32(count);  // the descriptions, with nothing of what the count promises
    EXPECT_NE(readCut(damaged.get(), f->data()), eOk);
    EXPECT_EQ(*damaged->getDescIdArr(), OdArray<OdDbObjectId>({described}));
    OdInt32 params[4];
    damaged->getDrawingParams(params[0], params[1], params[2], params[3]);
    EXPECT_EQ(params[0], 0);  // read before the count, yet not taken
  }
  OdDbMemoryFilerPtr whole = OdDbMemoryFiler::createObject();
  cut->dwgOutFields(whole.get());
  std::vector<OdUInt8> truncated = whole->data();
  truncated.resize(truncated.size() - 3);
  YlRcBarCutPtr shortened = YlRcBarCut::createObject();
  EXPECT_NE(readCut(shortened.get(), truncated), eOk);
  EXPECT_TRUE(shortened->getCutPoints().isEmpty());

  // A version-0 record: no working vertices, no computed cut, no dimension list; the rest keeps its
  // defaults.
  OdDbMemoryFilerPtr old = OdDbMemoryFiler::createObject();
  cut->YlRcEntity::dwgOutFields(old.get());
  WriteOldestBarCutRecord(old.get(), OdDbObjectId(), described);
  YlRcBarCutPtr older = YlRcBarCut::createObject();
  ASSERT_EQ(readCut(older.get(), old->data()), eOk);
  EXPECT_EQ(older->getRefId(), described);
  EXPECT_TRUE(older->getDescIdArr()->isEmpty());
  EXPECT_TRUE(older->getCutPoints().isEmpty());
}

}  // namespace

namespace {

OdResult readView(YlRcCutView* view, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  filer->setData(bytes);
  return view->dwgInFields(filer.get());
}

// The view's record up to its bar cut ids, for the given version; the lists after it follow from the caller.
void writeViewHead(OdDbDwgFiler* f, OdInt32 version, const OdDbObjectId& formwork) {
  YlRcCutView::createObject()->YlRcEntity::dwgOutFields(f);
  f->wrInt32(31);
  f->wrInt32(version);
  if (version > 0) {
    f->wrBool(true);
    for (OdInt16 v : {1, 2, 3, 4}) f->wrInt16(v);
  }
  if (version > 1) {
    f->wrString(OdString(u"A-A"));
    f->wrInt16(1);
  }
  if (version > 2) {
    f->wrString(OdString(u"Cut"));
    f->wrString(OdString(u"A"));
  }
  if (version > 3) f->wrBool(false);
  if (version > 4) f->wrString(OdString(u"TEXTS"));
  for (int i = 0; i < 4; ++i) f->wrPoint3d(OdGePoint3d(i, 0, 0));
  f->wrSoftPointerId(formwork);
  f->wrSoftPointerId(OdDbObjectId());
  if (version > 0) f->wrSoftPointerId(OdDbObjectId());
  f->wrSoftPointerId(OdDbObjectId());
  f->wrSoftPointerId(OdDbObjectId());
  for (int i = 0; i < 2; ++i) {
    f->wrPoint3d(OdGePoint3d());
    f->wrVector3d(OdGeVector3d::kZAxis);
  }
  f->wrVector3d(OdGeVector3d());
}

void writeViewTail(OdDbDwgFiler* f, double scale) {
  for (int list = 0; list < 3; ++list) f->wrInt32(0);
  f->wrInt32(0);  // translations
  f->wrPoint3d(OdGePoint3d(1, 2, 0));
  for (const OdGeVector3d& axis : {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis}) f->wrVector3d(axis);
  f->wrDouble(scale);
  f->wrVector3d(OdGeVector3d());
}

TEST_F(CutLinks, CutViewRecordByVersion) {
  const OdDbObjectId a = append(YlRcBarCut::createObject().get()), b = append(YlRcBarCut::createObject().get());
  // Version 0 with a bar cut twice: read back once, written back in the layout it was read in.
  OdDbMemoryFilerPtr old = OdDbMemoryFiler::createObject();
  writeViewHead(old.get(), 0, a);
  old->wrInt32(3);
  for (const OdDbObjectId& id : {a, b, a}) old->wrSoftPointerId(id);
  writeViewTail(old.get(), 50.0);
  YlRcCutViewPtr view = YlRcCutView::createObject();
  ASSERT_EQ(readView(view.get(), old->data()), eOk);
  OdArray<OdDbObjectId> cuts;
  view->getBarCutsId(cuts);
  EXPECT_EQ(cuts, OdArray<OdDbObjectId>({a, b}));
  EXPECT_EQ(view->getScaleFactor(), 50.0);
  OdDbObjectId formwork;
  view->getFormworkId(formwork);
  EXPECT_EQ(formwork, a);
  OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
  view->dwgOutFields(again.get());
  YlRcCutViewPtr back = YlRcCutView::createObject();
  ASSERT_EQ(readView(back.get(), again->data()), eOk);  // strict: the same layout

  // A new view files version 6 and reads itself back byte for byte.
  YlRcCutViewPtr fresh = YlRcCutView::createObject();
  fresh->appendBarCutId(b);
  fresh->setScaleFactor(20.0);
  OdDbMemoryFilerPtr six = OdDbMemoryFiler::createObject();
  fresh->dwgOutFields(six.get());
  YlRcCutViewPtr sixBack = YlRcCutView::createObject();
  ASSERT_EQ(readView(sixBack.get(), six->data()), eOk);
  OdDbMemoryFilerPtr sixAgain = OdDbMemoryFiler::createObject();
  sixBack->dwgOutFields(sixAgain.get());
  EXPECT_EQ(sixAgain->data(), six->data());

  // A damaged bar cut count is refused and leaves the view as it was.
  for (OdInt32 count : {-1, 0x7fffffff}) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    writeViewHead(f.get(), 6, OdDbObjectId());
    f->wrInt32(count);
    EXPECT_EQ(readView(sixBack.get(), f->data()), eDwgObjectImproperlyRead);
    EXPECT_EQ(sixBack->getScaleFactor(), 20.0);
  }

  // A cut leaves the list by id; the view opened for read takes write access for the change itself.
  fresh->removeBarCutId(OdDbObjectId());
  const OdDbObjectId viewId = append(fresh.get());
  fresh.release();
  YlRcCutView::cast(viewId.openObject())->removeBarCutId(b);
  YlRcCutView::cast(viewId.openObject())->getBarCutsId(cuts);
  EXPECT_TRUE(cuts.isEmpty());
}

}  // namespace

namespace {

// A view is filed before the bar cuts made after it: they are not loaded yet when its list is read.
TEST_F(CutLinks, AViewListsInADrawingReadBackTheBarCutsFiledAfterItButNoErasedOne) {
  YlRcCutViewPtr fresh = YlRcCutView::createObject();
  const OdDbObjectId viewId = append(fresh.get());
  fresh.release();
  const OdDbObjectId a = append(YlRcBarCut::createObject().get()), b = append(YlRcBarCut::createObject().get()),
                     gone = append(YlRcBarCut::createObject().get());
  {
    YlRcCutViewPtr view = viewId.safeOpenObject(OdDb::kForWrite);
    for (const OdDbObjectId& id : {a, b, gone}) view->appendBarCutId(id);
  }
  OdDbEntityPtr(gone.safeOpenObject(OdDb::kForWrite))->erase();
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  YlRcCutViewPtr view = YlRcCutView::cast(back->getOdDbObjectId(viewId.getHandle()).openObject());
  ASSERT_FALSE(view.isNull());
  OdArray<OdDbObjectId> cuts;
  view->getBarCutsId(cuts);
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_EQ(cuts[0].getHandle(), a.getHandle());
  EXPECT_EQ(cuts[1].getHandle(), b.getHandle());
}

// The copy of a row cut that a drag moves outside a drawing keeps the last motion while a bar of it is
// shown; in a drawing, a transform leaves nothing pending.
TEST_F(CutLinks, ADraggedRowCutKeepsItsMotionPending) {
  const OdGeMatrix3d first = OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0));
  const OdGeMatrix3d second = OdGeMatrix3d::translation(OdGeVector3d(0, 2, 0));
  struct Case {
    OdArray<OdInt32> visibility;
    bool pending;
  } cases[] = {{{}, true}, {{0, 1}, true}, {{0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visibility.length());
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setTransMatrixArray({OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity}, {true, true});
    cut->setBarVisibility(&c.visibility);
    EXPECT_EQ(cut->getPendingTransform(), nullptr);
    EXPECT_EQ(cut->transformBy(first), eOk);
    EXPECT_EQ(cut->transformBy(second), eOk);
    ASSERT_EQ(cut->getPendingTransform() != nullptr, c.pending);
    if (c.pending) EXPECT_EQ(*cut->getPendingTransform(), second);
  }
  YlRcBarRowCutPtr resident = YlRcBarRowCut::createObject();
  resident->setTransMatrixArray({OdGeMatrix3d::kIdentity}, {true});
  append(resident.get());
  EXPECT_EQ(resident->transformBy(first), eOk);
  EXPECT_EQ(resident->getPendingTransform(), nullptr);
}

}  // namespace
