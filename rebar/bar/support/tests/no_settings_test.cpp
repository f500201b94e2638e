// A definition made from points when the drawing's bar settings cannot be had: with the last document
// closed the base plug-in has no settings record to give.
#include "BarDefinitionQueries.h"
#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcBarItems.h"
#include "definition_env.h"

TEST(DefinitionFromPoints, SettingsRecordMissing) {
  ovhost::scriptClear();
  ovhost::scriptAppend(u"CLOSE\n");
  ASSERT_EQ(ovhost::runCommands(), 0);
  ScratchDrawing drawing;
  ASSERT_EQ(CallGetDataBar(), nullptr);
  const OdGePoint3dArray points = {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(2, 1, 0)};
  const OdArray<OdGeVector3d> directions = {OdGeVector3d::kYAxis, OdGeVector3d::kYAxis, OdGeVector3d::kXAxis};
  int32_t free = 0;
  ASSERT_TRUE(FirstFreeItem(&free));
  OdDbObjectId id;
  OdGeMatrix3d transform;
  CreateDefinitionFromPoints(&id, points, directions, 0.05, 0.01, u"B500B", u"x", transform);
  ASSERT_FALSE(id.isNull());
  OdDbObjectId stored;
  ASSERT_EQ(GetBarDefinitionIdByNumber(free, stored), 0);
  EXPECT_EQ(id, stored);
}
