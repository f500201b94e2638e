// The row setting of a laying along a line: the record solved for the running insertion and the rows laid
// last made to follow it; the projection of a laying path for inclined bars.
#include <cmath>

#include "BarPlacingCallbacks.h"
#include "CKladeniData.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "TZBarRowInsert.h"
#include "input_env.h"
#include "row_env.h"
#include "win/msgbox.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

CKladeniData RowLaying(double length, double spacing) {
  CKladeniData record;
  record.layingKind = 1;
  record.length = length;
  record.distanceKind = 1;
  record.cenDistance = spacing;
  return record;
}

class RowSetting : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    win::msgBoxClear();
  }
  void TearDown() override {
    g_currentBarInsert = nullptr;
    win::msgBoxClear();
  }
  // A row in model space along a line long enough for every laying below, with one group of spacings.
  OdDbObjectId addRow(double count, double spacing) {
    YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {3000, 0}}, 0,
                                         {{count, spacing}}, 0);
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(row);
  }
  ScratchDrawing drawing;
};

TEST_F(RowSetting, LayingAlongALineIsOnlySolved) {
  TZBarInsert command;
  command.rowPreviewIds.append(OdDbObjectId());
  CKladeniData in = RowLaying(1000, 200), out;
  EXPECT_EQ(command.solveRowSetting(in, out), 1);
  EXPECT_EQ(out.countBars, 6.0);
  EXPECT_EQ(out.cenDistance, 200.0);
  EXPECT_TRUE(command.laidPositions.isEmpty());
  EXPECT_TRUE(command.axisPath.isNull());
  EXPECT_FALSE(command.offsetFlag == false);
}

TEST_F(RowSetting, GetRowSettingAnswers) {
  CKladeniData in = RowLaying(1000, 200), out;
  // Without a running insertion a row laying is solved all the same; nothing else is.
  EXPECT_EQ(GetRowSetting(&in, &out), 1);
  EXPECT_EQ(out.countBars, 6.0);
  CKladeniData arc = in;
  arc.layingKind = 2;
  EXPECT_EQ(GetRowSetting(&arc, &out), 0);
  EXPECT_EQ(GetRowSetting(nullptr, &out), 0);
  EXPECT_EQ(GetRowSetting(&in, nullptr), 0);
  // A solve that fails answers the solver's 0 after its warning.
  CKladeniData none = RowLaying(1000, 0);
  EXPECT_EQ(GetRowSetting(&none, &out), 0);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);

  // With a running insertion holding rows, the rows follow at once.
  TZBarInsert command;
  g_currentBarInsert = &command;
  command.layingMode = 1;
  const OdDbObjectId row = addRow(3, 100);
  command.placedReferenceIds.append(row);
  command.previewReferenceIds.append(OdDbObjectId());
  EXPECT_EQ(GetRowSetting(&in, &out), 1);
  PvReoDbObjectPointer<YlRcBarRowReference> followed(row, OdDb::kForRead);
  ASSERT_EQ(followed.openStatus(), eOk);
  EXPECT_EQ(groupsOf(followed.object()), (std::vector<std::pair<double, double>>{{5, 200}}));
}

TEST_F(RowSetting, RowsFollowTheSolvedRecord) {
  TZBarInsert command;
  command.layingMode = 1;
  const OdDbObjectId older = addRow(2, 50);
  const OdDbObjectId row = addRow(3, 100);
  command.placedReferenceIds.append(older);
  command.placedReferenceIds.append(OdDbObjectId());  // a row that does not open is passed over
  command.placedReferenceIds.append(row);
  command.previewReferenceIds.append(OdDbObjectId());
  command.previewReferenceIds.append(OdDbObjectId());

  struct Case {
    const char* name;
    CKladeniData solved;
    std::vector<std::pair<double, double>> groups;
  };
  CKladeniData plain = RowLaying(1000, 200), first, ends, inclined, continued, twoBars;
  plain.countBars = 6;
  plain.firstSpacing = plain.lastSpacing = 200;
  first = plain;
  first.countBars = 5;
  first.cenDistance = 300;
  first.firstSpacing = 100;
  first.lastSpacing = 300;
  ends = first;
  ends.firstSpacing = ends.lastSpacing = 200;
  inclined = plain;
  inclined.flags = CKladeniData::kAngleGiven;
  inclined.angle = kPi / 6;  // spacings square to the bars: twice as long along the line
  continued = plain;
  continued.continueRow = 1;
  continued.firstDistance = 150;
  // Two bars, no first or last spacing: one distance of the regular spacing.
  twoBars = RowLaying(0, 250);
  twoBars.countBars = 2;
  const Case cases[] = {
      // Equal neighbours are one run.
      {"equal", plain, {{5, 200}}},
      {"remainder first", first, {{1, 100}, {3, 300}}},
      {"remainder at both ends", ends, {{1, 200}, {2, 300}, {1, 200}}},
      {"inclined", inclined, {{5, 400}}},
      {"continued", continued, {{1, 150}, {5, 200}}},
      {"count 2", twoBars, {{1, 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(command.applyRowSetting(c.solved), 1);
    PvReoDbObjectPointer<YlRcBarRowReference> laid(row, OdDb::kForRead);
    ASSERT_EQ(laid.openStatus(), eOk);
    std::vector<std::pair<double, double>> groups = groupsOf(laid.object());
    ASSERT_EQ(groups.size(), c.groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
      EXPECT_NEAR(groups[i].first, c.groups[i].first, 1e-9);
      EXPECT_NEAR(groups[i].second, c.groups[i].second, 1e-9);
    }
  }
  // The older row is not one of the last laying's.
  PvReoDbObjectPointer<YlRcBarRowReference> kept(older, OdDb::kForRead);
  EXPECT_EQ(groupsOf(kept.object()), (std::vector<std::pair<double, double>>{{2, 50}}));

  // More previews than rows: nothing to change.
  TZBarInsert fewer;
  fewer.layingMode = 1;
  fewer.placedReferenceIds.append(row);
  fewer.previewReferenceIds.append(OdDbObjectId());
  fewer.previewReferenceIds.append(OdDbObjectId());
  EXPECT_EQ(fewer.applyRowSetting(plain), 1);
}

TEST_F(RowSetting, ProjectionOfAPathForInclinedBars) {
  // The angles are taken from the X axis of the current UCS.
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  ovedSetCurrentUCS(OdGeMatrix3d());
  auto path = [](std::initializer_list<OdGePoint2d> points) {
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    unsigned int i = 0;
    for (const OdGePoint2d& p : points) polyline->addVertexAt(i++, p);
    return polyline;
  };
  // Onto the plane y = 0 along Y: the path keeps its way along X.
  OdDbPolylinePtr straight = path({{0, 0}, {10, 5}, {20, 3}});
  OdDbPolylinePtr result;
  EXPECT_EQ(ProjectPolylineToPlane(straight, kPi / 2, kPi / 2, result, OdGeVector3d::kZAxis), 0);
  ASSERT_FALSE(result.isNull());
  ASSERT_EQ(result->numVerts(), 3u);
  OdGePoint3d p;
  result->getPointAt(2, p);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(20, 0, 0)));
  EXPECT_EQ(straight->numVerts(), 3u);

  // A path that turns back after its second vertex: two points, the source shortened as well.
  OdDbPolylinePtr turning = path({{0, 0}, {10, 5}, {5, 10}, {30, 0}});
  EXPECT_EQ(ProjectPolylineToPlane(turning, kPi / 2, kPi / 2, result, OdGeVector3d()), 0);
  ASSERT_EQ(result->numVerts(), 2u);
  result->getPointAt(1, p);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_EQ(turning->numVerts(), 2u);

  // A direction in the plane projects nowhere: the kit's error, the result as it was.
  OdDbPolylinePtr before = result;
  EXPECT_NE(ProjectPolylineToPlane(path({{0, 0}, {10, 0}}), kPi / 2, 0.0, result, OdGeVector3d()), 0);
  EXPECT_EQ(result.get(), before.get());
  EXPECT_EQ(ProjectPolylineToPlane(OdDbPolylinePtr(), 0, 0, result, OdGeVector3d()), 0);
  EXPECT_EQ(result.get(), before.get());

  // Turned a right angle: the same angles project onto x = 0 along X.
  ovedSetCurrentUCS(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis));
  EXPECT_EQ(ProjectPolylineToPlane(path({{0, 0}, {3, 10}, {1, 20}}), kPi / 2, kPi / 2, result, OdGeVector3d()), 0);
  ASSERT_EQ(result->numVerts(), 3u);
  result->getPointAt(2, p);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(0, 20, 0)));
  ovedSetCurrentUCS(ucs);
}

}  // namespace

namespace {

// The spacings of a laying against the design limits, each question asked once per record.
TEST_F(RowSetting, SpacingsConfirmedAgainstTheLimits) {
  TZBarRowInsert check;
  CKladeniData record;
  record.diameter = 0.012;
  struct Case {
    const char* name;
    double spacing;
    std::vector<int> answers;
    int32_t result;
    size_t boxes;
    int32_t confirmed;
  };
  const Case cases[] = {
      {"zero", 0.0, {}, 0, 0, 0},
      {"within", 150.0, {}, 0, 0, 0},
      {"below refused", 1.0, {IDNO}, 367, 1, 0},
      {"below accepted", 1.0, {IDYES}, 0, 1, 1},
      {"below again: not asked", 1.0, {}, 0, 0, 1},
      {"above refused", 1e6, {IDNO}, 368, 1, 1},
      {"above accepted", 1e6, {IDYES}, 0, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win::msgBoxClear();
    for (int answer : c.answers) win::msgBoxPushAnswer(answer);
    EXPECT_EQ(check.confirmBarSpacing(c.spacing, record, true), c.result);
    EXPECT_EQ(win::msgBoxLog().size(), c.boxes);
    EXPECT_EQ(record.spacingConfirmed, c.confirmed);
  }
  // Through the dialogs' callback, whose open dialog holds the diameter in drawing units (12 mm): a
  // spacing within the limits asks nothing (taken as stored units, 12 m would make it too dense); a
  // refused spacing answers 0 and the rows stay as they were. The dialog's diameter is kept.
  const struct {
    const char* name;
    double length, spacing;
    std::vector<int> answers;
    int32_t result;
    size_t boxes;
  } callbacks[] = {
      {"within the limits", 1000, 150, {}, 1, 0},
      {"below, refused", 10, 1, {IDNO}, 0, 1},
  };
  for (const auto& c : callbacks) {
    SCOPED_TRACE(c.name);
    win::msgBoxClear();
    for (int answer : c.answers) win::msgBoxPushAnswer(answer);
    CKladeniData in = RowLaying(c.length, c.spacing), out;
    in.diameter = 12;
    EXPECT_EQ(GetRowSetting(&in, &out), c.result);
    EXPECT_EQ(win::msgBoxLog().size(), c.boxes);
    EXPECT_EQ(in.diameter, 12);
  }
}

}  // namespace
