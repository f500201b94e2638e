// The frames between an element cut, its image in a cut view and the world axes; the cut and the mark
// the placement works with; the mark list.
#include <string>

#include "BarSheetRecords.h"
#include "OvEd.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "SectionPlacementParams.h"
#include "TZBarInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "formwork_element.h"
#include "input_env.h"
#include "placing_fixture.h"

namespace {

// Checks the matrices, axes and ids that TZBarInsert derives from an element cut and its 2D image,
// and the mark text and mark counts it keeps. Each Frames test gets a fresh element in a scratch
// drawing, made the actual formwork so that the active cut can be found through it. Where a frame
// is computed, the flags and scales are set on the command first, then the set-up method runs, and
// the filled fields are compared. The actual formwork and the current UCS outlive a test, so both
// are put back after each one. The MarkList tests need no drawing.
class Frames : public ::testing::Test {
protected:
  void SetUp() override {
    element.reset(new FormworkElement(drawing.get()));
    SetActualFormwork(element->id);
  }
  // The laying frames set the cut image's UCS, as the command does before it gives the user's back.
  void TearDown() override {
    SetActualFormwork(nullptr);
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
  }
  // The image of cut 0 placed at the origin with turned axes.
  void placeImage(const OdGePoint3d& origin) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(element->cut2d, OdDb::kForWrite);
    // A quarter turn about Z: the image's X axis is world Y and its Y axis is minus world X. A
    // matrix that only moved the origin would therefore fail the axis checks.
    image.object()->setCoordSys(origin, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  }
  // Reads the active cut back from the element itself, since the frame methods may change it there
  // as well as fill their own fields.
  OdDbObjectId actualCut() const {
    PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForRead);
    return e.object()->getActualCut();
  }

  // Must stay declared before the element: members are destroyed in reverse order, so the element
  // goes while its drawing still exists.
  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
};

// isEqualTo compares within the library's tolerance, so a matrix multiplied by its inverse passes
// despite rounding.
bool IsIdentity(const OdGeMatrix3d& m) { return m.isEqualTo(OdGeMatrix3d::kIdentity); }

}  // namespace

TEST_F(Frames, CutViewAtScaleTwo) {
  const OdGePoint3d viewOrigin(1000, 500, 0);
  placeImage(viewOrigin);
  TZBarInsert insert;
  insert.inCutView = true;
  // Two view units per unit of the cut. The flag and the scale must be set before
  // setUpCutMatrices, which builds the scale into the matrices.
  insert.cutViewScale = 2.0;
  ASSERT_TRUE(insert.setUpCutMatrices(element->cuts[0], element->cut2d));
  EXPECT_TRUE(insert.cutOrigin.isEqualTo(element->origins[0]));
  EXPECT_TRUE(insert.viewOrigin.isEqualTo(viewOrigin));
  EXPECT_TRUE((insert.cutToView * insert.cutOrigin).isEqualTo(viewOrigin));
  const OdGeVector3d unitX = OdGeVector3d(insert.cutXAxis).transformBy(insert.cutToView);
  // The scale sits in cutToView and not in the axis: a cut vector of length 1 comes out with
  // length 2 along viewXAxis.
  EXPECT_TRUE(unitX.isEqualTo(insert.viewXAxis * 2.0));
  EXPECT_TRUE(IsIdentity(insert.viewToCut * insert.cutToView));
  EXPECT_TRUE(IsIdentity(insert.axesToView * insert.viewToAxes));
  EXPECT_TRUE((insert.viewToAxes * viewOrigin).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_TRUE((insert.cutToAxes * insert.cutOrigin).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_TRUE(IsIdentity(insert.axesToCut * insert.cutToAxes));
  // The view frame is the user's frame while placing.
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  EXPECT_TRUE((ucs * OdGePoint3d::kOrigin).isEqualTo(viewOrigin));
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

TEST_F(Frames, WithoutACutViewThePlacementIsStraightIntoTheCut) {
  placeImage(OdGePoint3d(1000, 500, 0));
  // inCutView is left unset, so neither the scale of 2 nor the moved and turned image may show in
  // the four view matrices.
  TZBarInsert insert;
  insert.cutViewScale = 2.0;
  ASSERT_TRUE(insert.setUpCutMatrices(element->cuts[1], element->cut2d));
  for (const OdGeMatrix3d* m : {&insert.viewToAxes, &insert.axesToView, &insert.cutToView, &insert.viewToCut})
    EXPECT_TRUE(IsIdentity(*m));
  EXPECT_TRUE(insert.cutOrigin.isEqualTo(element->origins[1]));
  // A null cut is refused even when the image is valid.
  EXPECT_FALSE(insert.setUpCutMatrices(OdDbObjectId(), element->cut2d));
}

TEST_F(Frames, LayingCutByIndexOrTheActiveOne) {
  element->remember(-1, -1, -1, 2);
  // An index counts only when it points into the listed cuts. With no index, with nothing listed,
  // or with 7 or -4, the active cut 2 is taken instead.
  struct Case {
    int32_t index;  // -1: no index
    bool listed;    // the dialog listed the cuts
    int expectedCut;
  } cases[] = {{-1, true, 2}, {1, true, 1}, {1, false, 2}, {7, true, 2}, {-4, true, 2}};
  for (const Case& c : cases) {
    // Repeated for every case because an accepted index also becomes the element's active cut:
    // after {1, true} cut 1 is active, and {1, false} would otherwise find 1 instead of 2.
    element->remember(-1, -1, -1, 2);
    TZBarInsert insert;
    if (c.listed)
      for (const OdDbObjectId& cut : element->cuts) insert.elementCutIds.append(cut);
    EXPECT_EQ(insert.computeViewMatrices(OdDbObjectId(), c.index == -1 ? nullptr : &c.index), 0);
    EXPECT_TRUE(insert.layingCutOrigin.isEqualTo(element->origins[c.expectedCut])) << c.index;
    EXPECT_EQ(actualCut(), element->cuts[c.expectedCut]) << c.index;
    // No image was handed over, so there is no picked view to map into and the matrix stays
    // identity.
    EXPECT_TRUE(IsIdentity(insert.cutToPickedView));
    EXPECT_TRUE(IsIdentity(insert.axesToLayingCut * insert.layingCutToAxes));
  }
}

TEST_F(Frames, LayingInThePickedView) {
  placeImage(OdGePoint3d(0, 0, 50));
  TZBarInsert insert;
  insert.barPicked = true;
  insert.pickScale = 0.5;
  // The image decides the laying cut here: it shows cut 0, so that cut's origin is expected
  // although no index is given and no cut was made active.
  ASSERT_EQ(insert.computeViewMatrices(element->cut2d, nullptr), 0);
  EXPECT_EQ(insert.pickedCut2dId, element->cut2d);
  EXPECT_TRUE(insert.layingCutOrigin.isEqualTo(element->origins[0]));
  EXPECT_TRUE(IsIdentity(insert.pickedViewToCut * insert.cutToPickedView));
  OdGeVector3d normal;
  // computeViewMatrices fills the laying fields, while getCutNormalInView starts from cutNormal,
  // so the normal is carried over by hand. At pickScale 0.5 the unit normal comes out half as
  // long.
  insert.cutNormal = insert.layingCutNormal;
  EXPECT_TRUE(insert.getCutNormalInView(normal).isEqualTo(insert.pickedViewZAxis * 0.5));
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

TEST_F(Frames, SelectorsFollowTheirFlag) {
  // Every source field gets a different value, so the result tells which one was chosen. The odd
  // lengths also show that the getters hand vectors on without normalizing them.
  TZBarInsert insert;
  insert.viewXAxis = OdGeVector3d(0, 0, 7);
  insert.viewZAxis = OdGeVector3d(0, 7, 0);
  insert.cutXAxis = OdGeVector3d::kXAxis;
  insert.cutNormal = OdGeVector3d::kZAxis;
  insert.cutPlane = OdGePlane(OdGePoint3d(1, 2, 3), OdGeVector3d::kZAxis);
  insert.viewPlane = OdGePlane(OdGePoint3d(9, 9, 9), OdGeVector3d::kXAxis);
  insert.pickedViewXAxis = OdGeVector3d(0, 3, 0);
  insert.layingCutXAxis = OdGeVector3d(0, 0, 4);
  insert.layingCutNormal = OdGeVector3d(5, 0, 0);
  insert.pickedViewZAxis = OdGeVector3d(0, 0, 6);
  OdGeVector3d v;
  OdGePlane plane;
  EXPECT_EQ(insert.getPlacementXAxis(v), OdGeVector3d::kXAxis);
  EXPECT_EQ(insert.getPlacementNormal(v), OdGeVector3d::kZAxis);
  EXPECT_TRUE(insert.getPlacementPlane(plane).pointOnPlane().isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_EQ(insert.getLayingXAxis(v), OdGeVector3d(0, 0, 4));
  EXPECT_EQ(insert.getLayingNormal(v), OdGeVector3d(5, 0, 0));
  // With both flags set, the placement getters turn from the cut to the view fields and the laying
  // getters from the laying cut to the picked view.
  insert.inCutView = insert.barPicked = true;
  EXPECT_EQ(insert.getPlacementXAxis(v), OdGeVector3d(0, 0, 7));
  EXPECT_EQ(insert.getPlacementNormal(v), OdGeVector3d(0, 7, 0));
  EXPECT_TRUE(insert.getPlacementPlane(plane).pointOnPlane().isEqualTo(OdGePoint3d(9, 9, 9)));
  EXPECT_EQ(insert.getLayingXAxis(v), OdGeVector3d(0, 3, 0));
  EXPECT_EQ(insert.getLayingNormal(v), OdGeVector3d(0, 0, 6));
}

TEST_F(Frames, DefinitionFrameGivesACoverPerSegmentEnd) {
  TZBarInsert insert;
  const OdDbObjectId two = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
  const OdDbObjectId three = Store(Bar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, u"2", 0.01));
  OdArray<double> covers;
  OdGeMatrix3d matrix;
  ASSERT_EQ(insert.getDefinitionFrame(two, covers, matrix), 0);
  // One cover more than the bar has points: two points give 3, three points give 4.
  EXPECT_EQ(covers.size(), 3u);
  EXPECT_TRUE(IsIdentity(matrix));
  covers.clear();
  ASSERT_EQ(insert.getDefinitionFrame(three, covers, matrix), 0);
  EXPECT_EQ(covers.size(), 4u);
  // An element is no bar definition, and the call answers a nonzero status.
  EXPECT_NE(insert.getDefinitionFrame(element->id, covers, matrix), 0);
}

TEST_F(Frames, ElementCutOfThePlacement) {
  TZBarInsert insert;
  // No active cut and no image: nothing receives the bars.
  EXPECT_EQ(insert.resolveElementCut(OdDbObjectId(), insert.elementId, insert.cutId, insert.cut2dId), 21);
  // The image's cut becomes the element's active cut when it has none.
  EXPECT_EQ(insert.resolveElementCut(element->cut2d, insert.elementId, insert.cutId, insert.cut2dId), 0);
  EXPECT_EQ(insert.elementId, element->id);
  EXPECT_EQ(insert.cutId, element->cuts[0]);
  EXPECT_EQ(insert.cut2dId, element->cut2d);
  EXPECT_EQ(actualCut(), element->cuts[0]);
  // An active cut stays; without an image it is the one.
  element->remember(-1, -1, -1, 1);
  // The image wins for this placement, so cutId is cut 0, yet the element's own active cut remains
  // 1. Only an element without an active cut has it set from the image.
  EXPECT_EQ(insert.resolveElementCut(element->cut2d, insert.elementId, insert.cutId, insert.cut2dId), 0);
  EXPECT_EQ(insert.cutId, element->cuts[0]);
  EXPECT_EQ(actualCut(), element->cuts[1]);
  EXPECT_EQ(insert.resolveElementCut(OdDbObjectId(), insert.elementId, insert.cutId, insert.cut2dId), 0);
  EXPECT_EQ(insert.cutId, element->cuts[1]);
  // A cut id passed where the 2D image belongs is an error; it is not taken as the cut.
  EXPECT_NE(insert.resolveElementCut(element->cuts[2], insert.elementId, insert.cutId, insert.cut2dId), 0);
}

TEST_F(Frames, MarkDiameter) {
  const OdDbObjectId id = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"12", 0.016));
  TZBarInsert insert;
  PvReoDbObjectPointer<YlRcBarDefinition> d(id, OdDb::kForRead);
  const double diameter = d.object()->getBarDiameter();
  EXPECT_GT(diameter, 0.0);
  // The number 12 is matched with the definition marked "12". Finding it also leaves its id in
  // definitionId; an unknown mark such as 13 answers 0.
  EXPECT_EQ(insert.getMarkDiameter(12), diameter);
  EXPECT_EQ(insert.definitionId, id);
  EXPECT_EQ(insert.getMarkDiameter(13), 0.0);
}

// Entries are stored with their comma, so the text needs closing once after the last append. An
// entry that does not fit is refused whole and leaves the list unchanged.
TEST(MarkList, TakesOnlyWhatFitsAndDropsTheTrailingComma) {
  TZBarInsert insert;
  EXPECT_TRUE(insert.appendToMarkList(3));
  EXPECT_TRUE(insert.appendToMarkList(12));
  EXPECT_EQ(std::u16string(insert.markList), u"3,12,");
  insert.closeMarkList();
  EXPECT_EQ(std::u16string(insert.markList), u"3,12");
  // A terminator in front empties the list for the capacity check. A fortieth "1234," would bring
  // 195 units to 200 and leave no room for the terminator.
  insert.markList[0] = 0;
  int appended = 0;
  while (insert.appendToMarkList(1234)) ++appended;
  // 39 entries of five units fill 195 of the 200; two of two units fit with the terminator, a third not.
  EXPECT_EQ(appended, 39);
  EXPECT_EQ(std::u16string(insert.markList).size(), 195u);
  EXPECT_TRUE(insert.appendToMarkList(7));
  EXPECT_TRUE(insert.appendToMarkList(7));
  EXPECT_FALSE(insert.appendToMarkList(7));
  EXPECT_EQ(std::u16string(insert.markList).size(), 199u);
}

TEST(MarkList, CountsFromADialogRecord) {
  // Counts from outside are held to 0 through 5: a negative one becomes 0, and 6 or INT32_MAX
  // becomes 5.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}, {INT32_MAX, 5}};
  for (const auto& c : cases) EXPECT_EQ(TZBarInsert::clampMarkCount(c.first), c.second) << c.first;
}
