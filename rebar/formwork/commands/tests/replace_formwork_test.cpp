// The replace-formwork command: the new outline picked, laid onto the UCS plane and dragged into the cut,
// the cut's origin and its images following.
#include <string>

#include "DbBlockTableRecord.h"
#include "Db2dPolyline.h"
#include "DbCircle.h"
#include "DbRegion.h"
#include "HostScript.h"
#include "ReplaceFormwork.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"
#include "commands_env.h"
#include "factory_texts.h"

using namespace Formwork;

namespace {

// Each test feeds the command its answers as script text, then compares the cut's shapes and the
// number of entities in model space, which betrays copies that the command left behind.
class FormworkReplace : public WithCutViewPlugin {
protected:
  ScratchDocument doc;
  // Initialised from doc, so it must stay declared after it. The helpers read this pointer when
  // called, which lets a test aim them at another document.
  OdDbDatabase* db = doc.get();

  bool run(const std::string& lines) {
    // Answers left unread by an earlier run would otherwise be taken as input by this one.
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
  // The identity matrix leaves the shapes untransformed, so their corners compare directly with
  // the coordinates typed in the script.
  OdGeExtents3d shapesOf(const OdDbObjectId& cut) {
    return ShapeExtents(openAs<YlRcFormworkCut>(cut).get(), OdGeMatrix3d());
  }
};

}  // namespace

TEST_F(FormworkReplace, ATiltedCurveEndsTheCommandWithoutACopy) {
  PlanElement e(db, u"E");
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(100);
  // The normal leans 45 degrees from the Z axis, so the circle can't lie in the UCS plane.
  circle->setNormal(OdGeVector3d(1, 0, 1).normal());
  const OdDbObjectId tilted = appendToModelSpace(db, circle.get());
  const OdDbObjectId flat = addRectangle(db, 10000, 0, 10500, 200);
  const size_t before = entities();
  // The flat rectangle is picked together with the tilted circle, so the count also shows that no
  // copy of the acceptable curve remains. The empty line ends the selection.
  run("#" + handleOf(flat) + " #" + handleOf(tilted) + "\n\n10000,0\n");
  EXPECT_EQ(entities(), before);
  EXPECT_TRUE(shapesOf(e.cut).maxPoint().isEqualTo({1000, 400, 0}));
}

// The corners of the rectangle 10000..10500 x 0..200.
const OdGePoint3d kCorners[4] = {{10000, 0, 0}, {10500, 0, 0}, {10500, 200, 0}, {10000, 200, 0}};

// Four vertices are enough: the closed flag supplies the side from the last corner back to the
// first.
OdDbObjectId addOldStylePolyline(OdDbDatabase* db) {
  OdDb2dPolylinePtr old = OdDb2dPolyline::createObject();
  const OdDbObjectId id = appendToModelSpace(db, old.get());
  for (const OdGePoint3d& corner : kCorners) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(corner);
    old->appendVertex(vertex);
  }
  old->setClosed(true);
  return id;
}

OdDbObjectId addRegion(OdDbDatabase* db) {
  OdRxObjectPtrArray lines, regions;
  for (unsigned i = 0; i < 4; ++i) lines.append(OdDbLine::createObject());
  for (unsigned i = 0; i < 4; ++i) {
    OdDbLine* line = static_cast<OdDbLine*>(lines[i].get());
    line->setStartPoint(kCorners[i]);
    line->setEndPoint(kCorners[(i + 1) % 4]);
  }
  // The null id stops the calling test at its assertion before the command runs. The four boundary
  // lines are never appended, so the region alone enters model space.
  if (OdDbRegion::createFromCurves(lines, regions) != eOk || regions.size() != 1) return OdDbObjectId();
  return appendToModelSpace(db, OdDbEntity::cast(regions[0]).get());
}

// The cut takes only lines, arcs, circles, ellipses and lightweight polylines: an old-style polyline
// reaches it as a lightweight copy and a region as its curves, or the cut would be left empty.
TEST_F(FormworkReplace, AnOldStylePolylineAndARegionReachTheCutAsItsCurves) {
  for (auto make : {&addOldStylePolyline, &addRegion}) {
    ScratchDocument scratch;
    OdDbDatabase* d = scratch.get();
    // entities() counts through the member, so it has to follow the loop's own document; it is set
    // back after the loop, when that document no longer exists.
    db = d;
    PlanElement e(d, u"E");
    const OdDbObjectId outline = make(d);
    ASSERT_FALSE(outline.isNull());
    const size_t before = entities();
    // The lines are the selection, an empty line to end it, the base point, a point on the cut's
    // left edge and the target. From 10000 to 2000 is a shift of -8000, which takes x 10000..10500
    // to 2000..2500.
    EXPECT_TRUE(run("#" + handleOf(outline) + "\n\n10000,0\n0,200\n2000,0\n"));
    const OdGeExtents3d shapes = shapesOf(e.cut);
    EXPECT_TRUE(shapes.minPoint().isEqualTo({2000, 0, 0}) && shapes.maxPoint().isEqualTo({2500, 200, 0}))
        << (make == &addRegion ? "region " : "2D polyline ") << shapes.minPoint().x << " " << shapes.maxPoint().x;
    EXPECT_EQ(entities(), before) << "the copies are gone, the source stays";
    EXPECT_FALSE(openAs<OdDbEntity>(outline)->isErased());
  }
  db = doc.get();
}

TEST_F(FormworkReplace, TheCutDirectlyTakesTheDraggedOutlineAndItsImagesMove) {
  ImageInView v(db);
  const OdDbObjectId outline = addRectangle(db, 10000, 0, 10500, 200);
  const size_t before = entities();
  OdGePoint3d g0;
  OdGeVector3d x, y, z;
  // Read before the command runs, as the later comparison needs the position the image had at
  // first.
  openAs<YlRcFormworkCut2d>(v.image)->getCoordSys(g0, x, y, z);
  // Starting from 0 makes the 1 read at the end the doing of the command and not a value it merely
  // found.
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

TEST_F(FormworkReplace, TwoCutsAreOfferedInTurnAndAnotherElementsCutIsIgnored) {
  // Three cuts meet at (1000, 200): the element's plan cut, a cut of another element and a second cut of
  // the element; the first picked decides the element.
  ASSERT_TRUE(LoadTextDatabase());
  PlanElement e(db, u"E");
  // Its lower left corner is exactly the picked point, so this cut is a real candidate there and
  // must be left out because of its element.
  PlanElement other(db, u"F", OdGePoint2d(1000, 200), OdGePoint2d(2000, 600));
  PlanElement second(db, nullptr, OdGePoint2d(1000, 0), OdGePoint2d(2000, 400));
  openAs<YlRcFormwork>(e.id, OdDb::kForWrite)->appendFormworkCut(second.cut, false);
  const OdDbObjectId outline = addRectangle(db, 10000, 0, 10500, 200);
  // Next passes over the plan cut and Yes accepts the second one. The target lies 7000 to the left
  // of the base point, so x 10000..10500 becomes 3000..3500.
  EXPECT_TRUE(run("#" + handleOf(outline) + "\n\n10000,0\n1000,200\nNext\nYes\n3000,0\n"));
  EXPECT_TRUE(shapesOf(e.cut).maxPoint().isEqualTo({1000, 400, 0})) << "the first cut passed over";
  EXPECT_TRUE(shapesOf(other.cut).maxPoint().isEqualTo({2000, 600, 0}));
  const OdGeExtents3d shapes = shapesOf(second.cut);
  EXPECT_TRUE(shapes.minPoint().isEqualTo({3000, 0, 0}) && shapes.maxPoint().isEqualTo({3500, 200, 0}))
      << shapes.minPoint().x << " " << shapes.maxPoint().x;
}
