// Rows in the edit record and in the reading of the edited bar: the row-distance choice for a row seen in
// its plane, for a row cut that shows its bars edge-on, and the row as it was read for restoring it.
#include <cmath>

#include "YlRcBarCut.h"
#include "edit_scene.h"
#include "row_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using EditRows = EditScene;

TEST_F(EditRows, RowChoiceAndRowData) {
  const OdDbObjectId def = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId formwork = formworkCut();
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {0, 2000}}, 50.0, {{4, 200}}, 70.0);
  row->formworkCutId = formwork;
  const OdDbObjectId rowId = append(row.get());
  row.release();

  // Seen in its plane in plan: no row-distance edit; without the row option never.
  EXPECT_EQ(fill({rowId}, true).canEditRowDistances, 0);
  EXPECT_EQ(fill({rowId}, false).canEditRowDistances, 0);

  // A row cut whose bars stand edge-on in the view: the row-distance edit, no length edit.
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(rowId);
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> inCut;
  for (int i = 0; i < 5; ++i) {
    matrices.append(OdGeMatrix3d::translation(OdGeVector3d(0, 200.0 * i, 0)) *
                    OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis));
    inCut.append(i != 2);
  }
  cut->setTransMatrixArray(matrices, inCut);
  const OdDbObjectId cutId = append(cut.get());
  cut.release();
  EXPECT_TRUE(IsRowCutEdgeOn(cutId));
  EXPECT_FALSE(IsCutInBarPlane(cutId));
  OdGeMatrix3d view;
  ASSERT_TRUE(CutViewMatrix(cutId, view));
  EXPECT_TRUE((view * OdGeVector3d::kZAxis).isParallelTo(OdGeVector3d::kYAxis));
  BarEditParams p = fill({cutId}, true);
  EXPECT_EQ(p.cutKind, 2);
  EXPECT_EQ(p.canEditRowDistances, 1);
  EXPECT_EQ(p.canEditLengths, 0);
  EXPECT_EQ(fill({cutId}, false).canEditRowDistances, 0);

  // The row as it was, for putting it back when the sheet is left.
  YlRcBarVertexArray vertices;
  BarEditWork read;
  ASSERT_TRUE(ReadBarGeometry(vertices, read, cutId, true));
  EXPECT_EQ(read.rowStartOffset, 50.0);
  EXPECT_EQ(read.rowEndOffset, 70.0);
  EXPECT_FALSE(read.rowDistances.isEmpty());
  EXPECT_EQ(read.definitionId, def);
  EXPECT_EQ(vertices.length(), 2);
}

}  // namespace
