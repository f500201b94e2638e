// Mark and element queries, the temporary definition and a definition made from points.
#include "BarDefinitionQueries.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DefinitionFactory.h"
#include "MarkTransforms.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"
#include "definition_env.h"
#include "win/module.h"

namespace {

// A plain bar of the shape number stored under the mark (0: the temporary definition); its mark.
int32_t storeBar(int32_t mark, int32_t typeShape, bool freeLength = false, double length = 1.0) {
  YlRcBarVertexArray v = vertexArray({{0, 0, 0}, {length, 0, 0}, {length, 0.5, 0}});
  int32_t settled = 0;
  EXPECT_GE(CreateBarDefinition(mark, &settled, &v, nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B",
                                0.01, 0.01, 0.01, typeShape, -1, true, false, u"21", -1.0, -1.0, 0, nullptr, nullptr,
                                nullptr, nullptr, true, freeLength, false),
            1);
  return settled;
}

OdDbObjectId definitionOf(int32_t mark) {
  OdDbObjectId id;
  GetBarDefinitionIdByNumber(mark, id);
  return id;
}

}  // namespace

TEST(DefinitionQueries, TemporaryDefinitionGoesOnce) {
  ScratchDrawing drawing;
  EXPECT_FALSE(DeleteTempDefinition());
  EXPECT_EQ(IsItemDef(0), 0);
  storeBar(0, 0);
  EXPECT_EQ(IsItemDef(0), 1);
  EXPECT_TRUE(DeleteTempDefinition());
  EXPECT_EQ(IsItemDef(0), 0);
  EXPECT_FALSE(DeleteTempDefinition());
}

TEST(DefinitionQueries, MarksShapesAndFreeLengths) {
  ScratchDrawing drawing;
  struct Case {
    int32_t shape;
    bool spatial;
  } cases[] = {{36, false}, {37, true}, {58, true}, {59, false}};
  int32_t mark = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(storeBar(mark, c.shape, mark == 2, 1.0 + mark), mark);
    EXPECT_EQ(IsItemDef(mark), 1);
    EXPECT_EQ(MarkHasShapeType37To58(mark), c.spatial) << c.shape;
    EXPECT_EQ(IsSpatialShapeDefinition(definitionOf(mark)), c.spatial) << c.shape;
    EXPECT_EQ(MarkIsFreeLengthItem(mark), mark == 2);
    ++mark;
  }
  EXPECT_EQ(IsItemDef(mark), 0);
  EXPECT_FALSE(MarkHasShapeType37To58(mark));
  EXPECT_FALSE(MarkIsFreeLengthItem(mark));
  EXPECT_FALSE(IsSpatialShapeDefinition(OdDbObjectId()));
}

TEST(DefinitionQueries, CountElementCuts) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId element = space->appendOdDbEntity(YlRcFormwork::createObject().get());
  space.release();
  EXPECT_EQ(CountElementCuts(element), 0);
  EXPECT_EQ(CountElementCuts(hostDatabase()->getLayerZeroId()), 1);  // not an element
  OdDbObjectId gone = element;
  OdDbEntityPtr(element.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_EQ(CountElementCuts(gone), 1);
}

// A bar under the first free mark, with the coordinate system recorded for that mark.
TEST(DefinitionQueries, DefinitionFromPoints) {
  ScratchDrawing drawing;
  const OdGePoint3dArray points = {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(2, 1, 0)};
  const OdArray<OdGeVector3d> directions = {OdGeVector3d::kYAxis, OdGeVector3d::kYAxis, OdGeVector3d::kXAxis};
  int32_t free = 0;
  ASSERT_TRUE(FirstFreeItem(&free));
  OdDbObjectId id;
  OdGeMatrix3d transform = OdGeMatrix3d::scaling(7.0);
  EXPECT_EQ(CreateDefinitionFromPoints(&id, points, directions, 0.05, 0.01, u"B500B", u"x", transform), &id);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(id, definitionOf(free));
  EXPECT_EQ(IsItemDef(free), 1);
  OdGeMatrix3d stored;
  ASSERT_TRUE(GetStoredMarkTransform(free, stored));
  EXPECT_EQ(transform, stored);
  EXPECT_FALSE(GetStoredMarkTransform(free + 100, stored));
}
