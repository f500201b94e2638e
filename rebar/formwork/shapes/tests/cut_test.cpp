// The solid section cutter on a drawing of boxes: curves into model space or memory, the statuses that
// stop a cut, extents, and erasing.
#include <gtest/gtest.h>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbRegion.h"
#include "YlShCut.h"
#include "shapes_env.h"

namespace {

OdDbObjectIdArray one(const OdDbObjectId& id) {
  OdDbObjectIdArray a;
  a.append(id);
  return a;
}

class CutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(db);
  }
  void TearDown() override { oddbHostAppServices()->setWorkingDatabase(nullptr); }

  OdDbObjectId add(const OdDbEntityPtr& e) {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return ms->appendOdDbEntity(e);
  }
  // A box of the given size with its lowest corner at the point.
  OdDbObjectId box(const OdGeVector3d& corner, double x = 2, double y = 3, double z = 4) {
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    EXPECT_EQ(s->createBox(x, y, z), eOk);
    s->transformBy(OdGeMatrix3d::translation(corner + OdGeVector3d(x, y, z) / 2));
    return add(s);
  }
  OdDbObjectId line() {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(1, 1, 0));
    return add(l);
  }
  int modelSpaceCount() {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    int n = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }

  OdDbDatabasePtr db;
  const OdGePlane z1{OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, 1)};
};

TEST_F(CutTest, SolidThenLineAddsTheSolidsCurvesThenAnswers4) {
  YlShCut cut;
  EXPECT_EQ(cut.appendId(box(OdGeVector3d())), eOk);
  cut.appendId(line());
  cut.appendId(box(OdGeVector3d(10, 0, 0)));  // not reached
  OdDbObjectIdArray ids;
  EXPECT_EQ(cut.sectionToModelSpace(ids, z1), eNotApplicable);
  ASSERT_EQ(ids.size(), 4u);
  OdGeExtents3d all;
  for (const OdDbObjectId& id : ids) {
    OdDbLinePtr l = OdDbLine::cast(id.openObject());
    ASSERT_FALSE(l.isNull());
    EXPECT_EQ(l->ownerId(), db->getModelSpaceId());
    all.addPoint(l->startPoint()).addPoint(l->endPoint());
  }
  EXPECT_TRUE(all.minPoint().isEqualTo(OdGePoint3d(0, 0, 1), OdGeTol(1e-9)));
  EXPECT_TRUE(all.maxPoint().isEqualTo(OdGePoint3d(2, 3, 1), OdGeTol(1e-9)));
  EXPECT_EQ(modelSpaceCount(), 3 + 4);
}

TEST_F(CutTest, AMissedSolidAddsNothingAndTheCutGoesOn) {
  YlShCut cut;
  cut.appendId(box(OdGeVector3d(0, 0, 5)));
  cut.appendId(box(OdGeVector3d()));
  OdDbObjectIdArray ids;
  EXPECT_EQ(cut.sectionToModelSpace(ids, z1), eOk);
  EXPECT_EQ(ids.size(), 4u);

  // In memory: nothing goes into the drawing; a solid of two parts gives the curves of both.
  OdDb3dSolidPtr twoParts = OdDb3dSolid::createObject(), other = OdDb3dSolid::createObject();
  twoParts->createBox(1, 1, 4);
  other->createBox(1, 1, 4);
  other->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  ASSERT_EQ(twoParts->booleanOper(OdDb::kBoolUnite, other), eOk);
  YlShCut memory;
  memory.appendId(add(twoParts));
  memory.appendId(box(OdGeVector3d(0, 0, 5)));
  int before = modelSpaceCount();
  OdRxObjectPtrArray curves;
  EXPECT_EQ(memory.sectionToCurves(curves, z1), eOk);
  EXPECT_EQ(curves.size(), 8u);
  EXPECT_EQ(modelSpaceCount(), before);

  // A line stops the cut in memory too, with what came before kept.
  memory.appendId(line());
  curves.clear();
  EXPECT_EQ(memory.sectionToCurves(curves, z1), eNotApplicable);
  EXPECT_EQ(curves.size(), 8u);
}

TEST_F(CutTest, AFailedAppendStopsWithItsStatusAndNoId) {
  YlShCut cut;
  cut.appendId(box(OdGeVector3d()));
  // Without a working database the curves have nowhere to go: the append's status (20).
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  OdDbObjectIdArray ids;
  EXPECT_EQ(cut.sectionToModelSpace(ids, z1), eNullObjectPointer);
  EXPECT_TRUE(ids.isEmpty());
}

TEST_F(CutTest, ExtentsAndOpenFailures) {
  OdGeExtents3d ext(OdGePoint3d(-1, -1, -1), OdGePoint3d(0, 0, 0));
  YlShCut empty;
  EXPECT_EQ(empty.getExtents(ext), eOk);
  EXPECT_EQ(ext.minPoint(), OdGePoint3d(-1, -1, -1));
  EXPECT_EQ(ext.maxPoint(), OdGePoint3d(0, 0, 0));

  YlShCut cut;
  cut.appendId(box(OdGeVector3d(1, 1, 1)));
  cut.appendId(add(OdDb3dSolid::createObject()));  // an empty solid has no extents
  OdDbObjectId gone = box(OdGeVector3d(20, 0, 0));
  cut.appendId(gone);
  cut.appendId(box(OdGeVector3d(40, 0, 0)));
  EraseEntities(one(gone));
  EXPECT_EQ(cut.getExtents(ext), eWasErased);
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(3, 4, 5), OdGeTol(1e-9)));
  OdDbObjectIdArray ids;
  EXPECT_EQ(cut.sectionToModelSpace(ids, z1), eWasErased);
}

TEST_F(CutTest, EraseSkipsWhatDoesNotOpen) {
  OdDbObjectIdArray ids;
  ids.append(box(OdGeVector3d()));
  ids.append(line());
  ids.append(OdDbObjectId());
  EraseEntities(one(ids[1]));
  EraseEntities(ids);
  EXPECT_EQ(modelSpaceCount(), 0);
  EXPECT_TRUE(ids[0].isErased());
}

TEST_F(CutTest, RegionsInsideExplodedPiecesAreExplodedToo) {
  OdDb3dSolidPtr b = OdDb3dSolid::createObject();
  b->createBox(1, 2, 3);
  OdRxObjectPtrArray curves;
  // The box explodes into six regions, each into four lines.
  EXPECT_EQ(ExplodeRegionCurves(b, curves), eOk);
  EXPECT_EQ(curves.size(), 24u);
  for (const OdRxObjectPtr& c : curves) EXPECT_FALSE(OdDbLine::cast(c).isNull());
  EXPECT_EQ(ExplodeRegionCurves(OdDb3dSolid::createObject(), curves), eNotApplicable);
}
}  // namespace
