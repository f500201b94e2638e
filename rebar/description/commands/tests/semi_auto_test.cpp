// The steps of the semi-automatic description that the host runs do not show: the masks a run keeps by
// group of cut kinds, and the bars Enter takes at the spot of the picked bar.
#include <gtest/gtest.h>

#include <string>

#include "CBubbleCreator.h"
#include "SemiAutoDesc.h"
#include "TZDataBarDraw.h"
#include "PvReoBaseExports.h"
#include "YlRcBarCut.h"
#include "cut_modules.h"
#include "cut_scene.h"
#include "definition_env.h"

namespace {

// Each kind starts from its own mask of the settings until a pass kept one; from then every kind starts
// from the mask kept, whatever the settings say, and a mask longer than the buffer is cut, not overrun.
TEST(SemiAutoRun, MasksByGroupThenTheLastKept) {
  TZDataBarDraw* settings = getDataBarDraw();
  ASSERT_NE(settings, nullptr);
  TZDataBarDraw saved;
  saved.copyFrom(*settings);
  settings->setBarPerpenDescMask(u"perpen");
  settings->setBarParallelDescMask(u"&I\\&N");
  settings->setBarInSpaceDescMask(u"space");
  SemiAutoRun run;
  char16_t mask[300];
  const struct {
    int32_t kind;
    const char16_t* mask;
  } fresh[] = {{1, u"perpen"}, {4, u"perpen"}, {2, u"&I\\&N"}, {5, u"&I\\&N"}, {3, u"space"}};
  for (const auto& c : fresh) {
    run.maskFor(c.kind, mask);
    EXPECT_EQ(std::u16string(mask), c.mask) << c.kind;
  }
  // Until a pass keeps one, each pass reads the settings anew.
  settings->setBarPerpenDescMask(u"changed");
  run.maskFor(1, mask);
  EXPECT_EQ(std::u16string(mask), u"changed");
  run.keep(u"&N edited");
  settings->setBarParallelDescMask(u"later");
  for (int32_t kind : {1, 2, 3, 4, 5}) {
    run.maskFor(kind, mask);
    EXPECT_EQ(std::u16string(mask), u"&N edited") << kind;
  }
  const std::u16string tooLong(400, u'x');
  run.keep(tooLong.c_str());
  run.maskFor(2, mask);
  EXPECT_EQ(std::u16string(mask), std::u16string(299, u'x'));
  settings->copyFrom(saved);
}

class SemiAutoSpot : public CutModulesTest {};

// Enter after a pick of the third bar of a row of five takes every present bar at the same spot of each
// (the picked one once); the whole single cut takes nothing more; a builder without a bar takes every bar
// at its middle.
TEST_F(SemiAutoSpot, BarsAtThePickedSpot) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId mark = MarkedBar(db, u"1", 0.012);
  YlRcBarRowCutPtr row = YlRcBarRowCut::createObject();
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (int i = 0; i < 5; ++i) {
    placements.append(OdGeMatrix3d::translation(OdGeVector3d(0, 300.0 * i, 0)));
    inCut.append(i != 3);  // the fourth bar is not in the cut
  }
  row->setTransMatrixArray(placements, inCut);
  const OdDbObjectId rowId = AppendCut(db, row.get(), mark);
  YlRcBarCutPtr single = YlRcBarCut::createObject();
  single->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(0, 3000, 0)));
  const OdDbObjectId singleId = AppendCut(db, single.get(), mark);

  CBubbleCreator picked;
  picked.add(rowId, OdGePoint3d(250, 600, 0), 2);
  ASSERT_TRUE(TakeBarsAtPickedSpot(picked, rowId));
  ASSERT_EQ(picked.barIndexes, (OdArray<int32_t>{2, 0, 1, 4}));
  for (unsigned i = 0; i < picked.objectIds.size(); ++i) {
    EXPECT_EQ(picked.objectIds[i], rowId);
    EXPECT_NEAR(picked.attachPoints[i].x, 250, 1e-9) << i;
    EXPECT_NEAR(picked.attachPoints[i].y, 300.0 * picked.barIndexes[i], 1e-9) << i;
  }

  CBubbleCreator whole;
  whole.add(singleId, OdGePoint3d(100, 3000, 0), -1);
  ASSERT_TRUE(TakeBarsAtPickedSpot(whole, singleId));
  EXPECT_EQ(whole.objectIds.size(), 1u);

  CBubbleCreator empty;
  ASSERT_TRUE(TakeBarsAtPickedSpot(empty, rowId));
  EXPECT_EQ(empty.barIndexes, (OdArray<int32_t>{0, 1, 2, 4}));
  EXPECT_FALSE(TakeBarsAtPickedSpot(empty, OdDbObjectId()));

  for (const OdDbObjectId& id : {rowId, singleId}) id.safeOpenObject(OdDb::kForWrite)->erase();
}

}  // namespace
