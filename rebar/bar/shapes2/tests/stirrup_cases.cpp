/*
 * Turns a table row of inputs and expected results into one solver run and its checks. ExpectCase
 * writes the picks into the global work area, builds a dialog record and passes both to
 * SolveTypeShape. The geometry, code and number are then read back from the global, the end covers
 * from the record. Since the global outlives a case, picks must be set before each solve.
 */
#include "stirrup_cases.h"

#include "DbBlockTableRecord.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "RxDynamicLinker.h"
#include "ShapeHub.h"
#include "YlRcCutView.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

OdDbObjectId CutViewOfScale(double scale) {
  // The static runs the load once per process; a failed load is remembered and reported again on
  // every later call.
  static const bool loaded = !odrxDynamicLinker()
                                  ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str()),
                                               false)
                                  .isNull();
  EXPECT_TRUE(loaded);
  YlRcCutViewPtr view = YlRcCutView::createObject();
  view->setScaleFactor(scale);
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(view.get());
}

}  // namespace

BarDialogParams RecordOf(const Case& c) {
  BarDialogParams r;
  r.shapeType = c.type;
  r.shapeRow = c.row;
  r.diameter = c.diameter;
  r.outerDimensions = c.outer;
  r.marks[0] = c.mark;
  // Sizes {300, 200} fill slots 0 and 1; later slots keep the record's defaults.
  for (size_t i = 0; i < c.sizes.size(); ++i) r.sideLengths[i] = c.sizes[i];
  for (size_t i = 0; i < c.covers.size(); ++i) r.shapeDims[i] = c.covers[i];
  if (c.scale != 1) r.cutViewId = CutViewOfScale(c.scale);
  return r;
}

void PickPoints(const std::vector<Pt>& picks) {
  GlobalStruct& g = TheGlobalStruct();
  // Clears what an earlier case picked, which would otherwise reach this solve.
  for (OdGePoint3d& p : g.refPoints) p = OdGePoint3d();
  for (size_t i = 0; i < picks.size(); ++i) g.refPoints[i] = OdGePoint3d(picks[i].x, picks[i].y, picks[i].z);
}

void ExpectCase(const Case& c) {
  SCOPED_TRACE(testing::Message() << c.what << ": type " << c.type << " row " << c.row);
  PickPoints(c.picks);
  BarDialogParams r = RecordOf(c);
  ASSERT_TRUE(SolveTypeShape(&r));
  const GlobalStruct& g = TheGlobalStruct();
  // Fatal, because the loop below indexes both lists by the expected count.
  ASSERT_EQ(g.vertices.length(), c.vertices.size());
  for (size_t i = 0; i < c.vertices.size(); ++i) {
    EXPECT_NEAR(g.vertices[i].x, c.vertices[i].x, c.tol) << "vertex " << i;
    EXPECT_NEAR(g.vertices[i].y, c.vertices[i].y, c.tol) << "vertex " << i;
    EXPECT_NEAR(g.vertices[i].z, c.vertices[i].z, c.tol) << "vertex " << i;
  }
  if (!c.entries.empty()) {
    ASSERT_EQ(g.coverDirs.length(), c.entries.size());
    ASSERT_EQ(g.coverDists.length(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_NEAR(g.coverDirs[i].x, c.entries[i].x, c.tol) << "entry " << i;
      EXPECT_NEAR(g.coverDirs[i].y, c.entries[i].y, c.tol) << "entry " << i;
      EXPECT_NEAR(g.coverDirs[i].z, c.entries[i].z, c.tol) << "entry " << i;
      // Distances keep this fixed tolerance even when the case loosens tol for coordinates.
      EXPECT_NEAR(g.coverDists[i], c.entries[i].offset, 1e-9) << "entry " << i;
    }
  }
  // Unlike entries, an empty arcs list is checked: the solve must then yield no arc indexes.
  ASSERT_EQ(g.arcIndices.length(), c.arcs.size());
  for (size_t i = 0; i < c.arcs.size(); ++i) EXPECT_EQ(g.arcIndices[i], c.arcs[i]);
  EXPECT_EQ(std::u16string(g.shapeCode), c.code);
  EXPECT_EQ(g.shapeNumber, c.number);
  EXPECT_NEAR(r.startCover, c.start, 1e-12);
  EXPECT_NEAR(r.endCover, c.end, 1e-12);
}
