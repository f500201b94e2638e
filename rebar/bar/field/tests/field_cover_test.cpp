// The field's bar placed into the cover without a pick, the bar's angles turned into its own frame, and
// the cover and face-distance picks behind the placing and level dialogs.
#include <cmath>

#include <memory>

#include "BarCommandState.h"
#include "BarSheetRecords.h"
#include "FieldCallbacks.h"
#include "TZBarLinearM.h"
#include "TZBarRadial.h"
#include "TZBarTangential.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "ProcAddress.h"
#include "sds.h"
#include "win/module.h"
#include "formwork_element.h"
#include "gtest/gtest.h"
#include "input_env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<std::u16string> BoxTexts() {
  std::vector<std::u16string> texts;
  for (const win::MsgBoxRecord& r : win::msgBoxLog()) texts.push_back(r.text);
  return texts;
}

std::u16string Text(int id) {
  OdString text;
  GetTextById(text, id);
  return text.c_str();
}

// The running command's slots, cleared again whatever the test does.
struct Running {
  ~Running() {
    g_barGlobal.radial = nullptr;
    g_barGlobal.tangential = nullptr;
    activeLevelCommand = nullptr;
  }
};

// A cut in the world XY plane, seen from above; the depth runs along Z from 0 to 300.
void SetUpField(TZBarField& field) {
  field.shownCutFrame = FieldFrame();
  field.cutFrame = FieldFrame();
  field.cutFrame.z = OdGeVector3d::kZAxis;
  field.cutPlane = OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis);
  field.nearPlane = OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis);
  field.farPlane = OdGePlane(OdGePoint3d(0, 0, 300), OdGeVector3d::kZAxis);
  field.elementDepth = 300;
  field.firstBarStartInset = OdGePoint3d(10, 0, 40);
  field.firstBarEndInset = OdGePoint3d(110, 0, 40);
  field.barLineStartSaved = field.firstBarStartInset;
  field.extents.append(OdGePoint3d(0, 0, 0));
  field.extents.append(OdGePoint3d(500, 500, 300));
  field.barAngle = kPi / 2;  // the reference direction points along -Y
  field.deltaY = 7;
}

struct Placed {
  int32_t result;
  OdGePoint3d start, end;
  OdGeVector3d axis;
  double angle;
  uint8_t side;
};

Placed Apply(double cover, uint8_t side, uint8_t depthMode) {
  double start[3] = {-1, -1, -1}, end[3] = {-1, -1, -1}, axis[3] = {0, 0, 1}, angle = 99;
  BarSheetCall call;
  const int32_t result = InsertInCover(cover, 0, start, end, axis, &angle, &side, depthMode, &call);
  EXPECT_TRUE(call.cutViewId.isNull());
  return {result, {start[0], start[1], start[2]}, {end[0], end[1], end[2]}, {axis[0], axis[1], axis[2]}, angle, side};
}

}  // namespace

TEST(FieldCover, NothingRunsNothingPlaced) {
  double start[3] = {1, 2, 3}, end[3] = {4, 5, 6}, axis[3] = {0, 0, 1}, angle = 0.5;
  uint8_t side = 1, face = 1;
  double first = 0.1, second = 0.2, third = 0.3, distance = -1;
  EXPECT_EQ(InsertInCover(25, 0, start, end, axis, &angle, &side, 0, nullptr), 0);
  EXPECT_EQ(start[0], 1);
  EXPECT_EQ(angle, 0.5);
  GetBarNewAngles(&first, &second, &third);
  EXPECT_EQ(first, 0.1);
  EXPECT_EQ(GetDistFromRefPnt(&face, &distance), 0);
  EXPECT_EQ(distance, -1);
}

TEST(FieldCover, AppliedWithoutAPickTheSameTwice) {
  // The reference direction is -Y; side 1 turns the line direction to +Y.
  struct Case {
    uint8_t side, depthMode;
    OdGePoint3d start;
    double angle;
  } cases[] = {
      {0, 0, {10, -32, 40}, 1.5 * kPi},  // 25 into the cover plus deltaY 7
      {1, 0, {10, 18, 40}, 0.5 * kPi},   // 25 back, 7 on
      {0, 1, {10, -25, 0}, 1.5 * kPi},   // on the near face; neither deltaY nor the depth added
      {1, 1, {10, -275, 0}, 0.5 * kPi},  // from the far face: the depth less the cover
  };
  Running running;
  for (const Case& c : cases) {
    TZBarRadial field;
    SetUpField(field);
    g_barGlobal.radial = &field;
    const Placed first = Apply(25, c.side, c.depthMode);
    const OdGeVector3d moved = field.moveVector;
    const Placed second = Apply(25, c.side, c.depthMode);
    SCOPED_TRACE(testing::Message() << int(c.side) << "/" << int(c.depthMode));
    EXPECT_EQ(first.result, 1);
    EXPECT_TRUE(Near(first.start, c.start));
    EXPECT_TRUE(Near(first.end, c.start + OdGeVector3d(100, 0, 0)));
    EXPECT_NEAR(first.angle, c.angle, 1e-9);
    EXPECT_EQ(first.side, c.side);
    EXPECT_TRUE(first.axis.isEqualTo(OdGeVector3d::kZAxis));  // no bar to take the axis from
    EXPECT_TRUE(moved.isEqualTo(c.start - field.firstBarStartInset, OdGeTol(1e-9)));
    EXPECT_TRUE(Near(second.start, first.start));
    EXPECT_TRUE(Near(second.end, first.end));
    EXPECT_TRUE(field.moveVector.isEqualTo(moved, OdGeTol(1e-12)));
  }
}

TEST(FieldCover, AMovedBarLineStartComesOffTheMove) {
  Running running;
  TZBarTangential field(0);
  SetUpField(field);
  field.barLineStartSaved = field.firstBarStartInset + OdGeVector3d(0, -5, 0);
  g_barGlobal.tangential = &field;
  const Placed placed = Apply(25, 0, 0);
  EXPECT_TRUE(Near(placed.start, OdGePoint3d(10, -32, 40)));
  EXPECT_TRUE(field.moveVector.isEqualTo(OdGeVector3d(0, -27, 0), OdGeTol(1e-9)));
}

class FieldCoverDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    element.reset(new FormworkElement(drawing.get()));
  }
  OdDbObjectId addBar(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
    return appendToModel(drawing.get(), new YlRcBarReference(OdGePoint3d(5, 5, 0), x, y, z, OdDbObjectId(),
                                                             OdDbObjectId(), YlRcCoverArray(), 1.0));
  }
  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
  Running running;
};

// The bar dragged into the cover after the pick: no cut of the element lies in the pick plane, so the
// element's own cut is used. A flip in the drag turns the bar to the other side: side inverted and the
// cover offset reversed, whether the drag then ends at a point or with Enter. The row dialogs' library
// gets the focus back to the drawing's view once the pick is done.
TEST_F(FieldCoverDrawing, DraggedAcrossTheSideInverts) {
  struct Case {
    const char16_t* script;
    uint8_t side;
    OdGePoint3d start;
    OdGeVector3d move;
    double deltaY;
  } cases[] = {
      // The reference direction is -X (the cut normal X is read off the plan); the cover offset -25 along
      // X, the bar line 7 (deltaY) on from it; the drag runs from the bar start moved by deltaY, (3,0,40).
      {u"\n", 0, {-15, 0, 40}, {0, 0, 0}, 7},           // Enter: the cover offset alone, the move kept
      {u"Flip\n\n", 1, {28, 0, 40}, {18, 0, 0}, 7},      // turned: the offset reversed, deltaY on
      // Turned and dropped at x 50: 47 dragged, the reversed offset 25, deltaY 7 back; the new deltaY is
      // the 40 between the bar line and the cover line, negative above the cut plane.
      {u"Flip\n50,30\n", 1, {75, 0, 40}, {65, 0, 0}, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    TZBarRadial field;
    SetUpField(field);
    field.cutFrame.z = OdGeVector3d::kXAxis;
    field.elementId = element->id;
    field.pickPlane = OdGePlane(OdGePoint3d(), OdGeVector3d(1, 1, 1).normal());
    field.newRowId = addBar(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    if (field.barEditDll) FreeLibrary(field.barEditDll);
    field.barEditDll = LoadLibraryW(win::utf8ToUtf16(std::string(FIELD_MODS) + "/BarEdit/PvReoBarEdit.dll").c_str());
    ASSERT_NE(field.barEditDll, nullptr);
    GetProcAs<void (*)(const char*, const int32_t*, int32_t)>(field.barEditDll, "Mods_Answers")("SetActiveFocus",
                                                                                               nullptr, 0);
    g_barGlobal.radial = &field;
    double start[3] = {}, end[3] = {}, axis[3] = {0, 0, 1}, angle = 0;
    uint8_t side = 0;
    BarSheetCall call;
    Script(c.script);
    EXPECT_EQ(InsertInCover(25, 1, start, end, axis, &angle, &side, 0, &call), 1);
    EXPECT_EQ(side, c.side);
    EXPECT_NEAR(angle, c.side ? 0.0 : kPi, 1e-9);
    EXPECT_TRUE(Near(OdGePoint3d(start[0], start[1], start[2]), c.start));
    EXPECT_TRUE(Near(OdGePoint3d(end[0], end[1], end[2]), c.start + OdGeVector3d(100, 0, 0)));
    EXPECT_TRUE(field.moveVector.isEqualTo(c.move, OdGeTol(1e-9)));
    EXPECT_NEAR(field.deltaY, c.deltaY, 1e-9);
    EXPECT_EQ(GetProcAs<int32_t (*)(const char*)>(field.barEditDll, "Mods_Calls")("SetActiveFocus"), 1);
    ASSERT_NE(sds_getviewhwnd(), nullptr);
    EXPECT_EQ(GetProcAs<void* (*)()>(field.barEditDll, "Mods_Focus")(), sds_getviewhwnd());
    g_barGlobal.radial = nullptr;
  }
}

TEST_F(FieldCoverDrawing, AnglesTurnIntoTheBarsFrame) {
  TZBarRadial field;
  g_barGlobal.radial = &field;
  // A bar turned a quarter about Z: the inverse turns the angles back by a quarter.
  field.newRowId = addBar(OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  double first = 0.0, second = kPi / 2, third = 1.0;
  GetBarNewAngles(&first, &second, &third);
  EXPECT_NEAR(first, 1.5 * kPi, 1e-9);
  EXPECT_NEAR(second, 0.0, 1e-9);
  EXPECT_NEAR(third, 1.0 - kPi / 2 + 2 * kPi, 1e-9);
  // A bar that does not open leaves the angles alone.
  field.newRowId = OdDbObjectId();
  GetBarNewAngles(&first, &second, &third);
  EXPECT_NEAR(first, 1.5 * kPi, 1e-9);
}

TEST_F(FieldCoverDrawing, ASingularFrameIsUsedAsItIs) {
  TZBarTangential field(0);
  g_barGlobal.tangential = &field;
  field.newRowId = addBar(OdGeVector3d::kYAxis, OdGeVector3d(), OdGeVector3d::kZAxis);
  OdGeMatrix3d matrix;
  {
    OdDbObjectPtr object = field.newRowId.openObject(OdDb::kForRead);
    YlRcBarReference::cast(object)->getMatrix(0, matrix);
  }
  ASSERT_LT(std::fabs(matrix.det()), 1e-10);
  double first = 0.3, second = 2.0, third = 0.0;
  GetBarNewAngles(&first, &second, &third);
  OdGeVector3d a = OdGeVector3d(std::cos(0.3), std::sin(0.3), 0).transformBy(matrix);
  OdGeVector3d b = OdGeVector3d(std::cos(2.0), std::sin(2.0), 0).transformBy(matrix);
  EXPECT_NEAR(first, OdGeVector3d::kXAxis.angleTo(a, OdGeVector3d::kZAxis), 1e-9);
  EXPECT_NEAR(second, OdGeVector3d::kXAxis.angleTo(b, OdGeVector3d::kZAxis), 1e-9);
}

TEST_F(FieldCoverDrawing, CoverOrDropOfAnEdge) {
  FieldPlaceData place;
  place.diameter = 10;
  struct Case {
    int32_t edge;
    uint8_t drop;
    const char16_t* script;
    int32_t result;
    double value, stored;
  } cases[] = {
      {0, 0, u"25\n", 1, 20, 20},   // to the bar axis: half the diameter off
      {2, 1, u"25\n", 1, 25, 25},   // a drop as typed
      {0, 0, u"^C\n", 0, -1, 40},   // cancelled: the cover kept
      {4, 0, u"25\n", 0, -1, 40},   // no such edge: nothing asked
      {-1, 1, u"25\n", 0, -1, 40},
  };
  ASSERT_FALSE(Text(5378).empty());
  ASSERT_NE(Text(5378), Text(5397));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    TZBarTangential field(0);
    field.placeRecord = &place;
    for (int i = 0; i < 4; ++i) {
      field.outlineIds.append(element->id);
      field.edgeMidpoints.append(OdGePoint3d(i, 0, 0));
      field.edgeInwardDirs.append(OdGeVector3d::kYAxis);
      field.edgeCovers.append(40);
    }
    double value = -1;
    int32_t edge = c.edge;
    uint8_t drop = c.drop;
    Script(c.script);
    g_barGlobal.tangential = &field;
    EXPECT_EQ(GetCoverOrDrop(&edge, &drop, &value), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(field.edgeCovers[c.edge < 0 || c.edge > 3 ? 0 : c.edge], c.stored);
    if (c.edge > 3 || c.edge < 0) EXPECT_EQ(Output(), u"");
    else EXPECT_NE(Output().find(Text(c.drop ? 5378 : 5397)), std::u16string::npos);  // cover, or axis distance
    field.placeRecord = nullptr;
    g_barGlobal.tangential = nullptr;
  }
  // Only the radial command: no edges to pick.
  TZBarRadial radial;
  radial.outlineIds.append(element->id);
  g_barGlobal.radial = &radial;
  int32_t edge = 0;
  uint8_t drop = 0;
  double value = -1;
  Script(u"25\n");
  EXPECT_EQ(GetCoverOrDrop(&edge, &drop, &value), 0);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(Output(), u"");
}

TEST(FieldCover, DistanceFromAFace) {
  UseTexts();
  struct Case {
    std::u16string script;
    uint8_t face, faceAfter;
    int32_t result;
    double distance;
    std::vector<std::u16string> boxes;
  } cases[] = {
      // The picked point lies at depth 0 in the shown cut: 300 from the far face.
      {u"10,100\n25\n", 0, 0, 1, 325, {}},
      {u"10,100\n25\n", 1, 1, 1, 25, {}},
      // The keyword flips the face without a new point.
      {u"10,100\nOther\n25\n", 0, 1, 1, 25, {}},
      {u"10,100\n^C\n", 0, 0, 0, -1, {}},
      {u"^C\n", 0, 0, 0, -1, {}},
  };
  Running running;
  for (const Case& c : cases) {
    win::msgBoxClear();
    TZBarRadial field;
    SetUpField(field);
    field.deltaY = 0;
    g_barGlobal.radial = &field;
    uint8_t face = c.face;
    double distance = -1;
    Script(c.script);
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    EXPECT_EQ(GetDistFromRefPnt(&face, &distance), c.result);
    EXPECT_EQ(face, c.faceAfter);
    EXPECT_NEAR(distance, c.distance, 1e-9);
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(field.deltaY, c.result && c.faceAfter == 1 ? 300.0 : 0.0);
  }
}

TEST(FieldCover, APointOutsideTheDepthIsAskedAgain) {
  UseTexts();
  win::msgBoxClear();
  Running running;
  TZBarRadial field;
  SetUpField(field);
  // The near face lies below the shown cut: a point of the cut is 350 in, beyond the depth.
  field.nearPlane = OdGePlane(OdGePoint3d(0, 0, -350), OdGeVector3d::kZAxis);
  g_barGlobal.radial = &field;
  uint8_t face = 0;
  double distance = -1;
  Script(u"10,100\n^C\n");
  EXPECT_EQ(GetDistFromRefPnt(&face, &distance), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{Text(5556)});
}

TEST(FieldCover, TheRunningMetreCommandAnswersTheDistanceFirst) {
  UseTexts();
  Running running;
  TZBarRadial field;
  SetUpField(field);
  g_barGlobal.radial = &field;
  TZBarLinearM lm;
  lm.elementXAxis = OdGeVector3d::kXAxis;
  lm.elementYAxis = OdGeVector3d::kZAxis;
  lm.elementNormal = -OdGeVector3d::kYAxis;
  lm.elementDepth = 300;
  lm.depthStartPlane = OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
  lm.depthEndPlane = OdGePlane(OdGePoint3d(0, 0, 300), OdGeVector3d::kZAxis);
  activeLevelCommand = &lm;
  uint8_t face = 0;
  double distance = -1;
  Script(u"10,100\n25\n");
  EXPECT_EQ(GetDistFromRefPnt(&face, &distance), 1);
  EXPECT_NEAR(distance, 225, 1e-9);  // the running-metre command's depth axis, not the field's
}
