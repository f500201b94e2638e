// The preview exports of the row dialogs: with no row command the current element alone; with one the
// row it edits, its bar handed to the dialog piece by piece.
#include <gtest/gtest.h>

#include <vector>

#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "PvReoBaseExports.h"
#include "RowPreviewCallbacks.h"
#include "TZBarRowInsert.h"
#include "YlRcFormwork.h"
#include "formwork_element.h"
#include "row_env.h"

namespace {

struct Piece {
  OdGePoint3d start, end;
  int32_t across, straight;
};
std::vector<Piece> g_pieces;
void recordPiece(const OdGePoint3d& s, const OdGePoint3d& e, int32_t across, int32_t straight) {
  g_pieces.push_back({s, e, across, straight});
}

int count(int32_t across, int32_t straight) {
  int n = 0;
  for (const Piece& p : g_pieces) n += p.across == across && p.straight == straight;
  return n;
}

void eraseElements(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
    if (OdDbEntityPtr e = it->entity(); YlRcFormwork::cast(e).get()) {
      e->upgradeOpen();
      e->erase();
    }
}

// Sets the running row command for the scope.
struct Running {
  explicit Running(TZBarRowInsert* command) { currentRowInsert = command; }
  ~Running() { currentRowInsert = nullptr; }
};

TEST(RowPreview, WithoutACommandOnlyTheElement) {
  g_pieces.clear();
  EXPECT_EQ(GetGlFormwork3(nullptr, recordPiece, 0), 1);
  EXPECT_TRUE(g_pieces.empty());
  GetGlFormwork2();  // without the viewer bridge the loader answers 0; nothing to crash on
}

TEST(RowPreview, TheEditedRowIsShownPieceByPiece) {
  OdDbDatabase* db = hostDatabase();
  FormworkElement element(db);
  element.remember(-1, -1, -1, 0);
  SetActualFormwork(element.id);

  const OdDbObjectId straight = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  const OdDbObjectId hooked =
      db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0}, {1, 1, 0}}).get());
  YlRcBarRowReferencePtr picked = makeRow(straight, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  YlRcBarRowReferencePtr edited = makeRow(hooked, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  const OdDbObjectId pickedId = appendToModel(db, picked.get()), editedId = appendToModel(db, edited.get());

  TZBarRowInsert command;
  command.rowId = pickedId;
  Running running(&command);
  g_pieces.clear();
  ASSERT_EQ(GetGlFormwork3(nullptr, recordPiece, 0), 1);
  ASSERT_EQ(g_pieces.size(), 1u);
  EXPECT_EQ(g_pieces[0].straight, 1);

  // After the first step the preview follows the edited row: a straight piece and an arc in 49 pieces.
  command.resultRowId = editedId;
  g_pieces.clear();
  ASSERT_EQ(GetGlFormwork3(nullptr, recordPiece, 1), 1);
  EXPECT_EQ(g_pieces.size(), 50u);
  EXPECT_EQ(count(0, 0), 49);
  EXPECT_TRUE(g_pieces[1].start.isEqualTo(g_pieces[0].end, OdGeTol(1e-6)) ||
              g_pieces.back().end.isEqualTo(g_pieces[0].end, OdGeTol(1e-6)));

  // Without a current element (or its current cut) nothing is shown. An element another test left in the
  // drawing would be found as the current one.
  element.erase();
  eraseElements(db);
  g_pieces.clear();
  EXPECT_EQ(GetGlFormwork3(nullptr, recordPiece, 0), 0);
  EXPECT_TRUE(g_pieces.empty());
}

TEST(RowPreview, PiecesAcrossTheCutNormal) {
  ScratchDrawing drawing;
  const OdDbObjectId bar = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get());
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  const OdDbObjectId rowId = appendToModel(drawing.get(), row.get());
  OdGePoint3dArray ends;
  row->getEndPoints(ends, true, -1);  // the row's reference bar, as while no bar is picked
  ASSERT_EQ(ends.size(), 3u);
  TZBarRowInsert command;
  g_pieces.clear();
  command.emitBarSegments(rowId, (ends[1] - ends[0]).normal(), recordPiece);
  ASSERT_EQ(g_pieces.size(), 2u);
  EXPECT_EQ(g_pieces[0].across, 0);  // along the normal
  EXPECT_EQ(g_pieces[1].across, 1);  // square to it

  // A picked bar of a plain row (no sub-item of its own) is the definition's shape placed at that bar.
  command.barIndex = 2;
  g_pieces.clear();
  command.emitBarSegments(rowId, (ends[1] - ends[0]).normal(), recordPiece);
  ASSERT_EQ(g_pieces.size(), 2u);
  EXPECT_EQ(g_pieces[1].across, 1);
  // The bars of the row differ by where they stand.
  const OdGeVector3d offset = row->getInsPoint(2) - row->getInsPoint(0);
  ASSERT_GT(offset.length(), 1.0);
  EXPECT_TRUE(g_pieces[0].start.isEqualTo(ends[0] + offset, OdGeTol(1e-6))) << g_pieces[0].start.y;
  EXPECT_TRUE(g_pieces[1].end.isEqualTo(ends[2] + offset, OdGeTol(1e-6))) << g_pieces[1].end.y;
  command.barIndex = -1;

  g_pieces.clear();
  command.emitBarSegments(OdDbObjectId(), OdGeVector3d::kZAxis, recordPiece);
  EXPECT_TRUE(g_pieces.empty());
}

// The length dialog counts a piece per straight line and one per bend; the command gives it one flag per
// segment of the shape. A bend between two legs: three of each, the arc through its middle vertex.
TEST(RowPreview, ABendIsOnePieceBetweenItsLegs) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr shape = makeBar({{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0}, {1, 1, 0}, {0, 1, 0}});
  const int32_t segments = shape->getSegNr();
  const OdDbObjectId bar = drawing.get()->addOdDbObject(shape.get());
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  const OdDbObjectId rowId = appendToModel(drawing.get(), row.get());
  // The end points of bar 1, every vertex, the arc's middle one too.
  OdGePoint3dArray ends;
  {
    OdGeMatrix3d frame;
    ASSERT_EQ(row->getMatrix(shape.get(), 1, frame), 0);
    ASSERT_TRUE(shape->getVertexArray(ends, -1, true));
    ScalePointsByUnits(ends, true);
    for (OdGePoint3d& p : ends) p.transformBy(frame);
  }
  ASSERT_EQ(ends.size(), 5u);
  TZBarRowInsert command;
  command.barIndex = 1;
  g_pieces.clear();
  command.emitBarSegments(rowId, OdGeVector3d::kZAxis, recordPiece);
  int pieces = 0;
  bool inBend = false;
  for (const Piece& p : g_pieces) {
    if (p.straight || !inBend) ++pieces;
    inBend = !p.straight;
  }
  EXPECT_EQ(segments, 3);
  EXPECT_EQ(pieces, segments);
  ASSERT_EQ(g_pieces.size(), 51u);
  EXPECT_TRUE(g_pieces[0].end.isEqualTo(ends[1], OdGeTol(1e-6)));
  EXPECT_TRUE(g_pieces[1].start.isEqualTo(ends[1], OdGeTol(1e-6)));
  EXPECT_TRUE(g_pieces[49].end.isEqualTo(ends[3], OdGeTol(1e-6)));
  const OdGeTol near(20.0);  // a sample step is about 32
  bool throughMiddle = false;
  for (int k = 1; k < 50; ++k) throughMiddle |= g_pieces[k].end.isEqualTo(ends[2], near);
  EXPECT_TRUE(throughMiddle);
  EXPECT_TRUE(g_pieces[50].start.isEqualTo(ends[3], OdGeTol(1e-6)));
  EXPECT_TRUE(g_pieces[50].end.isEqualTo(ends[4], OdGeTol(1e-6)));
}

}  // namespace
