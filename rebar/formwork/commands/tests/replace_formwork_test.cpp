// The replace-formwork command: the new outline picked, laid onto the UCS plane and dragged into the cut,
// the cut's origin and its images following.
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "HostScript.h"
#include "ReplaceFormwork.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"
#include "commands_env.h"

using namespace Formwork;

namespace {

class FormworkReplace : public WithCutViewPlugin {
protected:
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();

  bool run(const std::string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(win::utf8ToUtf16(lines), u"test");
    return runAs(u"YlRcReplaceFormwork", [] { ReplaceFormwork_cmd(); });
  }
  size_t entities() {
    size_t n = 0;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }
  OdGeExtents3d shapesOf(const OdDbObjectId& cut) {
    return ShapeExtents(openAs<YlRcFormworkCut>(cut).get(), OdGeMatrix3d());
  }
};

}  // namespace

TEST_F(FormworkReplace, ATiltedCurveEndsTheCommandWithoutACopy) {
  PlanElement e(db, u"E");
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(100);
  circle->setNormal(OdGeVector3d(1, 0, 1).normal());
  const OdDbObjectId tilted = appendToModelSpace(db, circle.get());
  const OdDbObjectId flat = addRectangle(db, 10000, 0, 10500, 200);
  const size_t before = entities();
  run("#" + handleOf(flat) + " #" + handleOf(tilted) + "\n\n10000,0\n");
  EXPECT_EQ(entities(), before);
  EXPECT_TRUE(shapesOf(e.cut).maxPoint().isEqualTo({1000, 400, 0}));
}

TEST_F(FormworkReplace, TheCutDirectlyTakesTheDraggedOutlineAndItsImagesMove) {
  ImageInView v(db);
  const OdDbObjectId outline = addRectangle(db, 10000, 0, 10500, 200);
  const size_t before = entities();
  OdGePoint3d g0;
  OdGeVector3d x, y, z;
  openAs<YlRcFormworkCut2d>(v.image)->getCoordSys(g0, x, y, z);
  setShort(u"ORTHOMODE", 0);
  EXPECT_TRUE(run("#" + handleOf(outline) + "\n\n10000,0\n0,200\n2000,0\n"));
  const OdGeExtents3d shapes = shapesOf(v.element.cut);
  EXPECT_TRUE(shapes.minPoint().isEqualTo({2000, 0, 0}) && shapes.maxPoint().isEqualTo({2500, 200, 0}))
      << shapes.minPoint().x << " " << shapes.maxPoint().x << " " << shapes.maxPoint().y;
  OdGePoint3d origin;
  openAs<YlRcFormworkCut>(v.element.cut)->getCoordSystem(origin, x, y, z);
  EXPECT_TRUE(origin.isEqualTo({2000, 0, 0})) << origin.x;
  OdGePoint3d g1;
  openAs<YlRcFormworkCut2d>(v.image)->getCoordSys(g1, x, y, z);
  EXPECT_FALSE(g1.isEqualTo(g0)) << "the image moved with the cut's origin";
  EXPECT_EQ(entities(), before) << "the copies are gone";
  EXPECT_EQ(getShort(u"ORTHOMODE"), 1);
}

TEST_F(FormworkReplace, ThroughAnImageOfScaleTwoHundredthsTheCurvesGrowFiftyTimes) {
  ImageInView v(db);
  const OdDbObjectId outline = addRectangle(db, 5000, 0, 5010, 4);
  // The image is picked in its view; the outline drawn there lands in the cut's plane at 1/scale.
  EXPECT_TRUE(run("#" + handleOf(outline) + "\n\n5000,0\n5020,4\n5000,0\n"));
  const OdGeExtents3d shapes = shapesOf(v.element.cut);
  EXPECT_TRUE(shapes.minPoint().isEqualTo({0, 0, 0}) && shapes.maxPoint().isEqualTo({500, 200, 0}))
      << shapes.minPoint().x << "," << shapes.minPoint().y << " " << shapes.maxPoint().x << ","
      << shapes.maxPoint().y;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  openAs<YlRcFormworkCut>(v.element.cut)->getCoordSystem(origin, x, y, z);
  EXPECT_TRUE(origin.isEqualTo(OdGePoint3d::kOrigin)) << "the origin stays";
}
