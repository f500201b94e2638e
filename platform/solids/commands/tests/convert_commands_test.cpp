// 3DCONVERT, driven by scripted answers and read back from the kit.
#include <cmath>

#include "DbBody.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbRegion.h"
#include "OvEdServices.h"
#include "SolidCommandsFixture.h"

namespace {

std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

OdDbObjectId addBox(double x, double y, double z, const OdGeVector3d& at) {
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  box->createBox(x, y, z);
  box->transformBy(OdGeMatrix3d::translation(at));
  return ovCommitToDB(box);
}

class ConvertCommandsTest : public SolidCommandsTest {
protected:
  template <class T>
  size_t countOf() {
    size_t n = 0;
    for (const OdDbEntityPtr& e : entities()) n += e->isKindOf(T::desc()) ? 1 : 0;
    return n;
  }
};

}  // namespace

// A box gives the 24 lines of its six faces and is erased; undone, the run goes back as one step.
TEST_F(ConvertCommandsTest, ThreeDConvertBoxIntoTwentyFourLines) {
  const OdDbObjectId box = addBox(2, 4, 6, OdGeVector3d(1, 2, 3));
  ASSERT_TRUE(run(u"3DCONVERT", pick(box) + u"\n\n")) << out();
  EXPECT_TRUE(box.isErased());
  EXPECT_EQ(countOf<OdDbLine>(), 24u);
  EXPECT_EQ(entities().size(), 24u);
  double length = 0;
  for (const OdDbEntityPtr& e : entities()) {
    OdDbLinePtr edge = OdDbLine::cast(e);
    length += edge->startPoint().distanceTo(edge->endPoint());
  }
  EXPECT_NEAR(length, 2 * 4 * (2 + 4 + 6), 1e-9);  // each edge twice, once for each of its faces
  ASSERT_TRUE(db()->hasUndo());
  db()->undo();
  EXPECT_FALSE(box.isErased());
  EXPECT_EQ(entities().size(), 1u);
}

// A region gives its curves; the planar faces of a cylinder give its two circles and the curved face
// nothing; a selection with no solid, region or body ends cancelled with the drawing unchanged.
TEST_F(ConvertCommandsTest, ThreeDConvertRegionsCurvedFacesAndNothingFound) {
  OdDb3dSolidPtr cylinder = OdDb3dSolid::createObject();
  ASSERT_EQ(cylinder->createFrustum(4, 1, 1, 1), eOk);
  const OdDbObjectId round = ovCommitToDB(cylinder);
  ASSERT_TRUE(run(u"3DCONVERT", pick(round) + u"\n\n")) << out();
  EXPECT_TRUE(round.isErased());
  EXPECT_EQ(entities().size(), 2u);
  for (const OdDbEntityPtr& e : entities()) EXPECT_TRUE(e->isKindOf(OdDbCircle::desc()));

  // A region of a square: its four lines take its place.
  OdRxObjectPtrArray sides, regions;
  const OdGePoint3d corners[] = {{10, 0, 0}, {12, 0, 0}, {12, 2, 0}, {10, 2, 0}};
  for (int i = 0; i < 4; ++i) {
    OdDbLinePtr side = OdDbLine::createObject();
    side->setStartPoint(corners[i]);
    side->setEndPoint(corners[(i + 1) % 4]);
    sides.push_back(side);
  }
  ASSERT_EQ(OdDbRegion::createFromCurves(sides, regions), eOk);
  const OdDbObjectId region = ovCommitToDB(OdDbEntity::cast(regions[0]));
  ASSERT_TRUE(run(u"3DCONVERT", pick(region) + u"\n\n")) << out();
  EXPECT_TRUE(region.isErased());
  EXPECT_EQ(countOf<OdDbLine>(), 4u);

  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(OdGePoint3d(1, 0, 0));
  const OdDbObjectId line = ovCommitToDB(l);
  const size_t before = entities().size();
  run(u"3DCONVERT", pick(line) + u"\n\n");
  EXPECT_EQ(entities().size(), before);
  EXPECT_FALSE(line.isErased());
}
