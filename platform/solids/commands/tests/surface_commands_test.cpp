// The surface commands: TABSURF, driven by scripted answers and read back from the kit.
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSurface.h"
#include "DbText.h"
#include "OvEdServices.h"
#include "SolidCommandsFixture.h"

namespace {

OdDbObjectId addLine(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  return ovCommitToDB(l);
}

std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

std::vector<OdDbExtrudedSurfacePtr> extrudedSurfaces(const std::vector<OdDbEntityPtr>& all) {
  std::vector<OdDbExtrudedSurfacePtr> out;
  for (const OdDbEntityPtr& e : all)
    if (OdDbExtrudedSurfacePtr s = OdDbExtrudedSurface::cast(e); !s.isNull()) out.push_back(s);
  return out;
}

double areaOf(const OdDbSurface* s) {
  double a = -1;
  if (s) s->getArea(a);
  return a;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SurfaceCommandsTest : public SolidCommandsTest {};

}  // namespace

// ---- TABSURF

// A line along Z as path sweeps the profile by its length along Z; an arc as path counts by its chord
// alone; the curves stay.
TEST_F(SurfaceCommandsTest, TabsurfSweepsAlongThePathsChord) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setRadius(2);
  const OdDbObjectId circle = ovCommitToDB(c);
  const OdDbObjectId up = addLine(OdGePoint3d(7, 7, 0), OdGePoint3d(7, 7, 5));
  ASSERT_TRUE(run(u"TABSURF", pick(circle) + u"\n" + pick(up) + u"\n")) << out();
  auto surfaces = extrudedSurfaces(entities());
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_TRUE(surfaces[0]->getSweepVec().isEqualTo(OdGeVector3d(0, 0, 5)));
  EXPECT_NEAR(areaOf(surfaces[0]), 2 * M_PI * 2 * 5, 1e-6);
  expectExtents(surfaces[0], OdGePoint3d(-2, -2, 0), OdGePoint3d(2, 2, 5));
  EXPECT_FALSE(circle.isErased());
  EXPECT_FALSE(up.isErased());

  // A half circle from (6, 0) to (0, 0): the chord is 6 along -X.
  OdDbArcPtr a = OdDbArc::createObject();
  a->setCenter(OdGePoint3d(3, 0, 0));
  a->setRadius(3);
  a->setEndAngle(M_PI);
  const OdDbObjectId arc = ovCommitToDB(a);
  const OdDbObjectId profile = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 2));
  ASSERT_TRUE(run(u"TABSURF", pick(profile) + u"\n" + pick(arc) + u"\n")) << out();
  surfaces = extrudedSurfaces(entities());
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_TRUE(surfaces[1]->getSweepVec().isEqualTo(OdGeVector3d(-6, 0, 0)));
  EXPECT_NEAR(areaOf(surfaces[1]), 12, 1e-6);
}

// Unusable picks are said and picked again, any number of times; cancel at either pick ends quietly.
TEST_F(SurfaceCommandsTest, TabsurfRefusalsPickAgain) {
  const OdDbObjectId profile = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  const OdDbObjectId path = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 3));
  OdDbTextPtr t = OdDbText::createObject();
  t->setTextString(u"note");
  const OdDbObjectId text = ovCommitToDB(t);
  OdDbPolylinePtr square = OdDbPolyline::createObject();
  const double corners[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (unsigned i = 0; i < 5; ++i) square->addVertexAt(i, OdGePoint2d(corners[i][0], corners[i][1]));
  const OdDbObjectId closed = ovCommitToDB(square);

  // The text as profile; then as path the text, the closed polyline, the profile again; then the path.
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"TABSURF", pick(text) + u"\n" + pick(profile) + u"\n" + pick(text) + u"\n" + pick(closed) +
                                  u"\n" + pick(profile) + u"\n" + pick(path) + u"\n"))
      << out();
  const std::string said = out();
  EXPECT_EQ(count(said, "Unable to use the selected entity. Please pick again."), 2u) << said;
  EXPECT_EQ(count(said, "Object not usable as direction vector. Please pick again."), 1u) << said;
  EXPECT_EQ(count(said, "You already picked that object. Please pick again."), 1u) << said;
  auto surfaces = extrudedSurfaces(entities());
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_NEAR(areaOf(surfaces[0]), 12, 1e-6);

  // Cancelled at the profile, and at the path: nothing is added.
  for (const std::u16string& answers : {std::u16string(), pick(profile) + u"\n"}) {
    run(u"TABSURF", answers);
    EXPECT_EQ(extrudedSurfaces(entities()).size(), 1u);
  }
}
