// The rows of a laying along a line: built from the preview references into the element cut, extended
// when continued, taken back; a row the cut refuses is not kept.
#include "CKladeniData.h"
#include "DbHostAppServices.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarReference.h"
#include "formwork_element.h"
#include "input_env.h"
#include "laying_env.h"
#include "row_env.h"

namespace {

class RowBuild : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    element.reset(new FormworkElement(drawing.get()));
    preview = PrepareLaying(command, drawing.get(), *element);
    command.secondPoint = OdGePoint3d(0, 0, 0);
    command.rowEndPoint = OdGePoint3d(1000, 0, 0);
  }
  CKladeniData solved(double length, double spacing, double first = 0.0) {
    CKladeniData in, out;
    in.layingKind = 1;
    in.length = length;
    in.distanceKind = 1;
    in.cenDistance = spacing;
    in.firstDistance = first;
    EXPECT_EQ(in.solveLaying(out, true), 1);
    return out;
  }
  std::vector<std::pair<double, double>> groups(OdDbObjectId id) {
    PvReoDbObjectPointer<YlRcBarRowReference> row(id, OdDb::kForRead);
    EXPECT_EQ(row.openStatus(), eOk);
    return row.openStatus() == eOk ? groupsOf(row.object()) : std::vector<std::pair<double, double>>();
  }

  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
  OdDbObjectId preview;
  TZBarInsert command;
};

TEST_F(RowBuild, OneRowPerPreviewAlongTheLine) {
  EXPECT_EQ(command.createRows(solved(1000, 200), 0, 1, false, command.placedReferenceIds), 5100);
  EXPECT_EQ(command.layingMode, 1);
  ASSERT_EQ(command.placedReferenceIds.size(), 1u);
  const OdDbObjectId row = command.placedReferenceIds[0];
  EXPECT_EQ(groups(row), (std::vector<std::pair<double, double>>{{5, 200}}));
  {
    PvReoDbObjectPointer<YlRcBarRowReference> laid(row, OdDb::kForRead);
    EXPECT_NEAR(laid.object()->getLength(), 1000.0, 1e-9);
  }

  // Continued: the next laying's distances join the same row, the gap from its last bar first.
  command.secondPoint = OdGePoint3d(1000, 0, 0);
  command.rowEndPoint = OdGePoint3d(1600, 0, 0);
  const CKladeniData next = solved(600, 200, 200);
  EXPECT_EQ(command.createRows(next, 0, 1, true, command.placedReferenceIds), 5100);
  ASSERT_EQ(command.placedReferenceIds.size(), 1u);
  EXPECT_EQ(groups(row), (std::vector<std::pair<double, double>>{{8, 200}}));
  {
    PvReoDbObjectPointer<YlRcBarRowReference> extended(row, OdDb::kForRead);
    EXPECT_NEAR(extended.object()->getLength(), 1600.0, 1e-9);
  }

  command.takeBackRows();
  EXPECT_TRUE(command.placedReferenceIds.isEmpty());
  PvReoDbObjectPointer<YlRcBarRowReference> gone(row, OdDb::kForRead, true);
  ASSERT_EQ(gone.openStatus(), eOk);
  EXPECT_TRUE(gone.object()->isErased());
}

TEST_F(RowBuild, RowsThatCannotBeMadeAreNotKept) {
  // The cut refuses the row (nowhere to append it): nothing is kept of it.
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  EXPECT_EQ(command.createRows(solved(1000, 200), 0, 1, false, command.placedReferenceIds), -5001);
  oddbHostAppServices()->setWorkingDatabase(drawing.get());
  EXPECT_TRUE(command.placedReferenceIds.isEmpty());

  // No element cut to take it, a preview that does not open, a curve laying: no row either.
  command.cutId = OdDbObjectId();
  EXPECT_EQ(command.createRows(solved(1000, 200), 0, 1, false, command.placedReferenceIds), -5001);
  command.cutId = element->cuts[2];
  command.previewReferenceIds[0] = element->cuts[0];
  EXPECT_EQ(command.createRows(solved(1000, 200), 0, 1, false, command.placedReferenceIds), -5001);
  command.previewReferenceIds[0] = preview;
  EXPECT_EQ(command.createRows(solved(1000, 200), 0, 2, false, command.placedReferenceIds), -5001);
  EXPECT_TRUE(command.placedReferenceIds.isEmpty());
  // Continuing with no rows of a previous laying.
  EXPECT_EQ(command.createRows(solved(1000, 200), 0, 1, true, command.placedReferenceIds), -5001);
}

}  // namespace
