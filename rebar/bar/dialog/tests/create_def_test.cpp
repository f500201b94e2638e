// A new definition from the dialog record and the entered points of the work area.
#include <string>

#include "BarDialogExports.h"
#include "BarDialogParams.h"
#include "GlobalStruct.h"
#include "definition_env.h"

namespace {

BarDialogParams EnteredBar(int32_t mark, int32_t flags) {
  GlobalStruct& g = TheGlobalStruct();
  ClearDialogWorkArrays();
  g.closed = false;
  g.pickedPoints = {OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 0, 0), OdGePoint3d(1000, 500, 0)};
  g.barPoints = g.pickedPoints;
  BarDialogParams r;
  r.marks[0] = mark;
  r.inputMethod = 1;
  r.diameter = 12;
  r.coverFlags = flags;
  r.startCover = 25;
  r.endCover = 35;
  r.defaultEndValue = 10;
  const char16_t grade[] = u"B500B";
  for (int i = 0; grade[i]; ++i) r.barMaterial[i] = grade[i];
  return r;
}

YlRcBarDefinitionPtr DefinitionOf(int32_t mark) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) return YlRcBarDefinitionPtr();
  return YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
}

}  // namespace

TEST(CreateDef, EndValuesAndDirectionsFromTheFlags) {
  struct Case {
    int32_t flags;
    double start, end;  // storage units
    double startX;      // the start direction's x: backwards along the first segment unless reversed
  } cases[] = {{3, 0.025, 0.035, 1}, {0, 0.010, 0.010, -1}, {1, 0.025, 0.010, 1}};
  int32_t mark = 1;
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    BarDialogParams r = EnteredBar(mark, c.flags);
    ASSERT_EQ(CreateDef(&r), 1) << c.flags;
    EXPECT_EQ(r.marks[0], mark);
    EXPECT_TRUE(TheGlobalStruct().barPoints.isEmpty());
    YlRcBarDefinitionPtr d = DefinitionOf(mark);
    ASSERT_FALSE(d.isNull());
    OdGeVector3d startVector, endVector;
    double start = -1, end = -1;
    d->getCover(&startVector, &endVector, &start, &end);
    EXPECT_NEAR(start, c.start, 1e-9) << c.flags;
    EXPECT_NEAR(end, c.end, 1e-9) << c.flags;
    EXPECT_NEAR(startVector.x, c.startX, 1e-9) << c.flags;
    ++mark;
  }
}

TEST(CreateDef, ClosedOutlinesAndTooFewPoints) {
  ScratchDrawing drawing;
  BarDialogParams r = EnteredBar(5, 3);
  TheGlobalStruct().closed = true;
  TheGlobalStruct().barPoints.append(OdGePoint3d(0, 0, 0));
  ASSERT_EQ(CreateDef(&r), 1);
  OdGeVector3d startVector(1, 1, 1), endVector(1, 1, 1);
  double start = -1, end = -1;
  DefinitionOf(5)->getCover(&startVector, &endVector, &start, &end);
  EXPECT_TRUE(startVector.isZeroLength());
  EXPECT_TRUE(endVector.isZeroLength());
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 0.0);
  TheGlobalStruct().closed = false;

  r = EnteredBar(6, 0);
  TheGlobalStruct().barPoints.setLogicalLength(1);
  r.insertPoint[0] = 42;
  EXPECT_EQ(CreateDef(&r), 0);
  EXPECT_EQ(r.insertPoint[0], 42);  // nothing changes before the point check passes
  EXPECT_TRUE(DefinitionOf(6).isNull());
  EXPECT_EQ(CreateDef(nullptr), -1);
}
