// Where a row cut's bars stand: the reference corner of the bar shape placed at a bar.
#include <cmath>
#include <string>

#include "DbBlockTableRecord.h"
#include "RowCutBarPoint.h"
#include "RowCutCache.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "row_fixture.h"

namespace {

class RowCutBarPoint : public ::testing::Test {
protected:
  // The corner is kept for the cut asked last, until a dimension closes: each case starts empty.
  void SetUp() override {
    loadDimensionModules();
    RowCutCache::instance().reset();
  }

  // A row cut moved by (1000, 0) of bars shaped (100, 300), (300, 100), (200, 100) in drawing units;
  // `turned` turns each placement by 90 degrees; a missing bar is not in the cut. The reference's id
  // into `reference`.
  OdDbObjectId rowCut(std::initializer_list<double> xs, bool turned, int missing, OdDbObjectId& reference) {
    YlRcBarDefinitionPtr bar = makeBar({{0.1, 0.3, 0}, {0.3, 0.1, 0}, {0.2, 0.1, 0}});
    OdDbObjectId definition;
    EXPECT_EQ(YlRcBarItems(drawing.get()).mergeDef(bar.get(), definition), 0);
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = definition;
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    reference = space->appendOdDbEntity(row.get());
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(reference);
    cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(1000, 0, 0)));
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (double x : xs) {
      OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0));
      if (turned) m = m * OdGeMatrix3d::rotation(M_PI / 2.0, OdGeVector3d::kZAxis);
      placements.append(m);
      inCut.append(static_cast<int>(inCut.length()) != missing);
    }
    cut->setTransMatrixArray(placements, inCut);
    return space->appendOdDbEntity(cut.get());
  }

  ScratchDrawing drawing;
};

}  // namespace

TEST_F(RowCutBarPoint, CornerPlacedAtTheBar) {
  struct Case {
    const char* name;
    bool turned;
    int missing;
    OdInt32 bar;
    OdGePoint3d point;
  } cases[] = {
      // Placed along X: the lowest vertex, the first of two equally low.
      {"a placed bar", false, 2, 1, {1800, 100, 0}},
      // A bar that is not placed leaves the corner in the shape's own coordinates.
      {"a bar not in the cut", false, 2, 2, {300, 100, 0}},
      {"beyond the bars", false, 2, 7, {300, 100, 0}},
      {"a negative index", false, 2, -1, {300, 100, 0}},
      // Turned: the leftmost vertex; the first placed bar decides even when bar 0 is not in the cut.
      {"turned bars", true, -1, 0, {700, 100, 0}},
      {"turned bars, bar 0 not in the cut", true, 0, 0, {100, 300, 0}},
      {"turned bars, bar 1 after bar 0 not in the cut", true, 0, 1, {1200, 100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbObjectId reference;
    const OdDbObjectId id = rowCut({0, 500, 1000}, c.turned, c.missing, reference);
    OdDbObjectPtr holder = id.safeOpenObject();
    const OdGePoint3d p = GetRowCutBarPoint(YlRcBarRowCut::cast(holder).get(), c.bar);
    EXPECT_TRUE(p.isEqualTo(c.point, OdGeTol(1e-9))) << p.x << " " << p.y;
    holder.release();
    EXPECT_TRUE(GetRowCutBarPointById(id, c.bar).isEqualTo(c.point, OdGeTol(1e-9)));
  }
}

// A second cut asked while the first is kept (no dimension closed between) gives its own corner.
TEST_F(RowCutBarPoint, SecondCutWithoutAReset) {
  OdDbObjectId reference;
  const OdDbObjectId first = rowCut({0, 500}, false, -1, reference), second = rowCut({0, 200}, false, -1, reference);
  EXPECT_TRUE(GetRowCutBarPointById(first, 1).isEqualTo(OdGePoint3d(1800, 100, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(GetRowCutBarPointById(second, 1).isEqualTo(OdGePoint3d(1500, 100, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(GetRowCutBarPointById(first, 0).isEqualTo(OdGePoint3d(1300, 100, 0), OdGeTol(1e-9)));
}

TEST_F(RowCutBarPoint, NoRowCutGivesTheOrigin) {
  OdDbObjectId reference;
  rowCut({0, 500}, false, -1, reference);
  EXPECT_TRUE(GetRowCutBarPoint(nullptr, 0).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_TRUE(GetRowCutBarPointById(OdDbObjectId(), 0).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_TRUE(GetRowCutBarPointById(reference, 0).isEqualTo(OdGePoint3d::kOrigin));  // not a row cut
}
