// The surface commands: TABSURF, REVSURF, RULESURF and EDGESURF, driven by scripted answers and read back from the kit.
#include <cmath>

#include "DbArc.h"
#include "DbBody.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolygonMesh.h"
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

// A pick of the entity at a point of it (the point tells which end is meant).
std::u16string pickAt(const OdDbObjectId& id, const char16_t* at) { return pick(id) + u" " + at + u"\n"; }

OdDbObjectId addCircle(const OdGePoint3d& centre, double radius) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(centre);
  c->setRadius(radius);
  return ovCommitToDB(c);
}

class SurfaceCommandsTest : public SolidCommandsTest {
protected:
  std::vector<OdDbPolygonMeshPtr> meshes() {
    std::vector<OdDbPolygonMeshPtr> out;
    for (const OdDbEntityPtr& e : entities())
      if (OdDbPolygonMeshPtr m = OdDbPolygonMesh::cast(e); !m.isNull()) out.push_back(m);
    return out;
  }
};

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

// ---- RULESURF

// Each row walks its curve from the end nearer the pick, circles from their start and closed in N, a
// point repeats; SURFTAB1 6.
TEST_F(SurfaceCommandsTest, RulesurfRowsFromThePickedEnds) {
  setVar(u"SURFTAB1", 6);
  const OdDbObjectId a = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(6, 0, 0));
  const OdDbObjectId b = addLine(OdGePoint3d(0, 3, 0), OdGePoint3d(6, 3, 0));
  const OdDbObjectId c1 = addCircle(OdGePoint3d(0, 0, 5), 2), c2 = addCircle(OdGePoint3d(0, 0, 9), 3);
  OdDbPointPtr apex = OdDbPoint::createObject();
  apex->setPosition(OdGePoint3d(3, 1, 4));
  const OdDbObjectId point = ovCommitToDB(apex);
  struct Case {
    std::u16string answers;
    int n;
    bool nClosed;
    OdGePoint3d first0, firstLast, second0, secondLast;
    bool afterClosedPair = false;  // a closed pair is made right before, so that a kept flag would show
  } cases[] = {
      {pickAt(a, u"0.5,0") + pickAt(b, u"0.5,3"), 7, false, {0, 0, 0}, {6, 0, 0}, {0, 3, 0}, {6, 3, 0}},
      // The second picked near its far end: its row runs back, a twisted surface.
      {pickAt(a, u"0.5,0") + pickAt(b, u"5.5,3"), 7, false, {0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {0, 3, 0}},
      {pickAt(a, u"5.9,0") + pickAt(b, u"5.5,3"), 7, false, {6, 0, 0}, {0, 0, 0}, {6, 3, 0}, {0, 3, 0}},
      // The last step of a closed curve stops short of its end.
      {pickAt(c1, u"-2,0") + pickAt(c2, u"0,-3"), 6, true, {2, 0, 5}, {1, -std::sqrt(3.0), 5}, {3, 0, 9},
       {1.5, -1.5 * std::sqrt(3.0), 9}},
      {pickAt(a, u"0.5,0") + pick(point) + u"\n", 7, false, {0, 0, 0}, {6, 0, 0}, {3, 1, 4}, {3, 1, 4}},
      // A point first counts as open, also after the closed pair above.
      {pick(point) + u"\n" + pickAt(b, u"0.5,3"), 7, false, {3, 1, 4}, {3, 1, 4}, {0, 3, 0}, {6, 3, 0}, true},
  };
  size_t made = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(made);
    if (k.afterClosedPair) {
      ASSERT_TRUE(run(u"RULESURF", pickAt(c1, u"-2,0") + pickAt(c2, u"0,-3"))) << out();
      ++made;
    }
    ASSERT_TRUE(run(u"RULESURF", k.answers)) << out();
    auto all = meshes();
    ASSERT_EQ(all.size(), ++made);
    const OdDbPolygonMeshPtr& m = all.back();
    EXPECT_EQ(m->mSize(), 2);
    EXPECT_EQ(m->nSize(), k.n);
    EXPECT_EQ(m->isNClosed(), k.nClosed);
    EXPECT_FALSE(m->isMClosed());
    const OdGePoint3dArray p = m->positions();
    ASSERT_EQ(p.size(), unsigned(2 * k.n));
    EXPECT_TRUE(p[0].isEqualTo(k.first0, OdGeTol(1e-9))) << p[0].x << " " << p[0].y << " " << p[0].z;
    EXPECT_TRUE(p[k.n - 1].isEqualTo(k.firstLast, OdGeTol(1e-9))) << p[k.n - 1].x << " " << p[k.n - 1].y;
    EXPECT_TRUE(p[k.n].isEqualTo(k.second0, OdGeTol(1e-9))) << p[k.n].x << " " << p[k.n].y;
    EXPECT_TRUE(p[2 * k.n - 1].isEqualTo(k.secondLast, OdGeTol(1e-9))) << p[2 * k.n - 1].x << " " << p[2 * k.n - 1].y;
  }
}

// The same entity twice and a closed with an open curve are said and picked again; an entity that is
// neither curve nor point adds nothing; cancel ends quietly.
TEST_F(SurfaceCommandsTest, RulesurfRefusals) {
  setVar(u"SURFTAB1", 4);
  const OdDbObjectId a = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(6, 0, 0));
  const OdDbObjectId b = addLine(OdGePoint3d(0, 3, 0), OdGePoint3d(6, 3, 0));
  const OdDbObjectId round = addCircle(OdGePoint3d(20, 0, 0), 1);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"RULESURF", pickAt(a, u"0.5,0") + pickAt(a, u"1,0") + pick(round) + u"\n" + pickAt(b, u"0.5,3")))
      << out();
  EXPECT_EQ(count(out(), "This entity is already selected:"), 1u) << out();
  EXPECT_EQ(count(out(), "Cannot mix closed and open paths."), 1u) << out();
  ASSERT_EQ(meshes().size(), 1u);
  EXPECT_EQ(meshes()[0]->nSize(), 5);

  OdDbTextPtr t = OdDbText::createObject();
  t->setTextString(u"note");
  const OdDbObjectId text = ovCommitToDB(t);
  for (const std::u16string& answers : {pick(text) + u"\n" + pickAt(b, u"0.5,3"), pickAt(b, u"0.5,3") + pick(text) + u"\n"})
    run(u"RULESURF", answers);
  run(u"RULESURF", pickAt(a, u"0.5,0"));  // the script ends at the second pick
  EXPECT_EQ(meshes().size(), 1u);
}

// ---- REVSURF

// A line from x 2 to 3 about the Y axis: Enter gives a full turn (the annulus' area) every time; 90
// degrees go by the sign SURFTAB2 1 turns; the start angle is kept for the next run.
TEST_F(SurfaceCommandsTest, RevsurfAnglesAndTheirSense) {
  const OdDbObjectId profile = addLine(OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0));
  const OdDbObjectId axis = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  const std::u16string picks = pick(profile) + u"\n" + pick(axis) + u"\n";
  struct Case {
    int16_t surftab2;
    std::u16string angles;
    double revolve, start;
    const char* prompt;
  } cases[] = {
      {6, u"\n\n", 2 * M_PI, 0, "(+ for ccw, - for cw <360>: "},
      {6, u"\n90\n", M_PI / 2, 0, "(+ for ccw, - for cw <360>: "},
      {1, u"\n90\n", -M_PI / 2, 0, "(+ for cw, - for ccw <360>: "},
      {1, u"\n\n", -2 * M_PI, 0, "(+ for cw, - for ccw <360>: "},
      {6, u"30\n90\n", M_PI / 2, M_PI / 6, "<0>: "},
      // Enter at the start angle keeps the last run's; at the degrees a full turn again.
      {6, u"\n\n", 2 * M_PI, M_PI / 6, "<30>: "},
  };
  size_t made = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(made);
    setVar(u"SURFTAB2", k.surftab2);
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"REVSURF", picks + k.angles)) << out();
    EXPECT_NE(out().find(k.prompt), std::string::npos) << out();
    std::vector<OdDbRevolvedSurfacePtr> all;
    for (const OdDbEntityPtr& e : entities())
      if (OdDbRevolvedSurfacePtr r = OdDbRevolvedSurface::cast(e); !r.isNull()) all.push_back(r);
    ASSERT_EQ(all.size(), ++made);
    EXPECT_NEAR(all.back()->revolveAngle(), k.revolve, 1e-12);
    EXPECT_NEAR(all.back()->startAngle(), k.start, 1e-12);
    EXPECT_TRUE(all.back()->axisVec().isCodirectionalTo(OdGeVector3d::kYAxis));
    EXPECT_NEAR(areaOf(all.back()), std::fabs(k.revolve) / 2 * (9 - 4), 1e-6);
  }
  EXPECT_FALSE(profile.isErased());
  EXPECT_FALSE(axis.isErased());
}

// The profile again, a closed axis, a text and an axis of zero length are said and picked again.
TEST_F(SurfaceCommandsTest, RevsurfRefusedPicks) {
  const OdDbObjectId profile = addLine(OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0));
  const OdDbObjectId axis = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  const OdDbObjectId dot = addLine(OdGePoint3d(5, 5, 0), OdGePoint3d(5, 5, 0));
  const OdDbObjectId round = addCircle(OdGePoint3d(9, 9, 0), 1);
  OdDbTextPtr t = OdDbText::createObject();
  t->setTextString(u"note");
  const OdDbObjectId text = ovCommitToDB(t);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"REVSURF", pick(text) + u"\n" + pick(profile) + u"\n" + pick(profile) + u"\n" + pick(round) +
                                  u"\n" + pick(dot) + u"\n" + pick(axis) + u"\n\n\n"))
      << out();
  const std::string said = out();
  EXPECT_EQ(count(said, "You already picked that object. Please pick again."), 1u) << said;
  EXPECT_EQ(count(said, "Object not usable as rotation axis. Please pick again."), 1u) << said;
  EXPECT_EQ(count(said, "Unable to use the selected entity. Please pick again."), 2u) << said;
  size_t surfaces = 0;
  for (const OdDbEntityPtr& e : entities()) surfaces += OdDbRevolvedSurface::cast(e).isNull() ? 0 : 1;
  EXPECT_EQ(surfaces, 1u);
}

// ---- EDGESURF

// Four lines round a quadrilateral (one of them drawn the other way) make one body of its area; the same
// line twice and closed curves are said and picked again; SURFTAB1 and SURFTAB2 play no part.
TEST_F(SurfaceCommandsTest, EdgesurfFourConnectedCurves) {
  setVar(u"SURFTAB1", 2);
  setVar(u"SURFTAB2", 2);
  const OdDbObjectId ab = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  const OdDbObjectId bc = addLine(OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 1));
  const OdDbObjectId dc = addLine(OdGePoint3d(0, 3, 1), OdGePoint3d(4, 3, 1));
  const OdDbObjectId da = addLine(OdGePoint3d(0, 3, 1), OdGePoint3d(0, 0, 0));
  const OdDbObjectId round = addCircle(OdGePoint3d(9, 9, 0), 1);
  OdDbPolylinePtr square = OdDbPolyline::createObject();
  for (unsigned i = 0; i < 4; ++i) square->addVertexAt(i, OdGePoint2d(20 + (i == 1 || i == 2), i / 2));
  square->setClosed(true);
  const OdDbObjectId closed = ovCommitToDB(square);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"EDGESURF", pick(ab) + u"\n" + pick(ab) + u"\n" + pick(round) + u"\n" + pick(closed) + u"\n" +
                                   pick(bc) + u"\n" + pick(dc) + u"\n" + pick(da) + u"\n"))
      << out();
  const std::string said = out();
  EXPECT_EQ(count(said, "This entity is already selected:"), 1u) << said;
  EXPECT_EQ(count(said, "Unable to use the selected entity. Please pick again."), 2u) << said;
  EXPECT_EQ(count(said, "Select second edge: "), 4u) << said;
  std::vector<OdDbBodyPtr> bodies;
  for (const OdDbEntityPtr& e : entities())
    if (OdDbBodyPtr b = OdDbBody::cast(e); !b.isNull()) bodies.push_back(b);
  ASSERT_EQ(bodies.size(), 1u);
  double area = 0;
  ASSERT_EQ(bodies[0]->getArea(area), eOk);
  EXPECT_NEAR(area, 4 * std::sqrt(10.0), 1e-6);  // a plane rectangle 4 by the slope's length
  expectExtents(bodies[0], OdGePoint3d(0, 0, 0), OdGePoint3d(4, 3, 1));
}

// Four lines of which two do not meet: the message and nothing added; cancel at a
// later pick ends quietly.
TEST_F(SurfaceCommandsTest, EdgesurfEndsThatDoNotMeet) {
  const OdDbObjectId ab = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  const OdDbObjectId bc = addLine(OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 0));
  const OdDbObjectId cd = addLine(OdGePoint3d(4, 3, 0), OdGePoint3d(0, 3, 0));
  const OdDbObjectId gap = addLine(OdGePoint3d(0, 3.5, 0), OdGePoint3d(0, 0, 0));
  const size_t before = entities().size();
  ovhost::clearOutput();
  run(u"EDGESURF", pick(ab) + u"\n" + pick(bc) + u"\n" + pick(cd) + u"\n" + pick(gap) + u"\n");
  EXPECT_NE(out().find("Lines with coincident endpoints are needed."), std::string::npos) << out();
  EXPECT_EQ(entities().size(), before);
  run(u"EDGESURF", pick(ab) + u"\n" + pick(bc) + u"\n");
  EXPECT_EQ(entities().size(), before);
}
