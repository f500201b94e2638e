// Regions from curves and faces: the loop finder, its orientation by the source entities' normals, the
// covering codes, faces of transformed bodies.
#include <algorithm>
#include <random>

#include "DbLine.h"
#include "Ge/GeCircArc3d.h"
#include "md_fixture.h"

namespace {

MdCurvePtr line(double x0, double y0, double x1, double y1, double z = 0) {
  return MdCurvePtr(new OdGeLineSeg3d(OdGePoint3d(x0, y0, z), OdGePoint3d(x1, y1, z)));
}
MdCurvePtr circle(double x, double y, double r, double z = 0) {
  return MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(x, y, z), OdGeVector3d::kZAxis, r));
}
// A closed chain of lines as one curve.
MdCurvePtr closedPolyline(std::initializer_list<OdGePoint3d> points) {
  OdArray<OdGeCurve3d*> members;
  std::vector<OdGePoint3d> p(points);
  for (std::size_t i = 0; i < p.size(); ++i) members.append(new OdGeLineSeg3d(p[i], p[(i + 1) % p.size()]));
  return MdCurvePtr(new OdGeCompositeCurve3d(members));
}
OdArray<MdCurvePtr> curvesOf(std::initializer_list<MdCurvePtr> l) {
  OdArray<MdCurvePtr> a;
  for (const MdCurvePtr& c : l) a.append(c);
  return a;
}
// The outward normal of a region's one face.
SPAvector faceNormal(BODY* b) {
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  auto* f = static_cast<FACE*>(faces[0]);
  SPAvector n = static_cast<PLANE*>(f->geometry())->def().normal;
  return f->sense() == REVERSED ? -n : n;
}

}  // namespace

// The edge list of createRegions: separate closed curves, rectangles in any order and direction, open
// chains, ends that miss, and the source entities' normal.
TEST_F(ModelerTest, RegionsFromCurves) {
  const OdRxObjectPtrArray none;
  {
    MdBodyArray bodies;
    std::list<MdCurvePtr> used;
    OdArray<MdCurvePtr> c = curvesOf({circle(10, 10, 2), closedPolyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}})});
    ASSERT_EQ(1, m->createRegions(c, 5, bodies, used, none));
    ASSERT_EQ(2u, bodies.size());
    EXPECT_EQ(2u, used.size());
    double a = 0;
    m->getArea(bodies[0], a);
    EXPECT_NEAR(4 * M_PI, a, 1e-6);
    m->getArea(bodies[1], a);
    EXPECT_NEAR(12, a, 1e-9);
    for (BODY* b : bodies) api_del_entity(b);
  }
  // The four sides of a rectangle away from the origin, in every order, each reversed or not.
  const double x = 1000, y = -500;
  std::vector<MdCurvePtr> sides = {line(x, y, x + 4, y), line(x + 4, y, x + 4, y + 3), line(x + 4, y + 3, x, y + 3),
                                   line(x, y + 3, x, y)};
  std::vector<int> order = {0, 1, 2, 3};
  int runs = 0;
  do {
    for (int flip = 0; flip < 16; flip += 5) {
      OdArray<MdCurvePtr> c;
      for (int i : order) {
        const MdCurvePtr& s = sides[i];
        OdGePoint3d a, b;
        s->hasStartPoint(a);
        s->hasEndPoint(b);
        c.append((flip >> i) & 1 ? line(b.x, b.y, a.x, a.y) : line(a.x, a.y, b.x, b.y));
      }
      MdBodyArray bodies;
      std::list<MdCurvePtr> used;
      ASSERT_EQ(1, m->createRegions(c, 256, bodies, used, none));
      ASSERT_EQ(1u, bodies.size());
      EXPECT_EQ(4u, used.size());
      double a = 0;
      m->getArea(bodies[0], a);
      EXPECT_NEAR(12, a, 1e-9);
      api_del_entity(bodies[0]);
      ++runs;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(24 * 4, runs);
  // An open U gives nothing; ends that miss by less than 1e-6 chain, by more they do not.
  struct Row {
    const char* name;
    double gap;
    bool closes;
  } rows[] = {{"an open U", 1.0, false}, {"a miss of 5e-7", 5e-7, true}, {"a miss of 1e-5", 1e-5, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    OdArray<MdCurvePtr> c = curvesOf({line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3)});
    if (r.gap < 1) c.append(line(0, 3, 0, r.gap));
    MdBodyArray bodies;
    std::list<MdCurvePtr> used;
    EXPECT_EQ(r.closes ? 1 : 0, m->createRegions(c, 256, bodies, used, none));
    EXPECT_EQ(r.closes ? 1u : 0u, bodies.size());
    for (BODY* b : bodies) api_del_entity(b);
  }
  // With source entities whose normal is -Z the region faces -Z; without, the loop's own turn decides.
  OdDbLinePtr down = OdDbLine::createObject();
  down->setNormal(OdGeVector3d(0, 0, -1));
  for (bool withSources : {true, false}) {
    OdArray<MdCurvePtr> c = curvesOf({line(0, 0, 4, 0, 7), line(4, 0, 4, 3, 7), line(4, 3, 0, 3, 7), line(0, 3, 0, 0, 7)});
    OdRxObjectPtrArray sources;
    if (withSources)
      for (int i = 0; i < 4; ++i) sources.append(OdRxObjectPtr(down));
    MdBodyArray bodies;
    std::list<MdCurvePtr> used;
    ASSERT_EQ(1, m->createRegions(c, 256, bodies, used, sources)) << withSources << " " << m->getLastError();
    ASSERT_EQ(1u, bodies.size());
    if (withSources) EXPECT_LT(faceNormal(bodies[0]).z(), -0.99);
    api_del_entity(bodies[0]);
  }
}

// The loop finder's order, and a boundary of 100,000 open curves shuffled and half of them reversed:
// one loop of all of them, found without a call per curve.
TEST_F(ModelerTest, LoopFinder) {
  // Bottom, top, left, right: found from the bottom's end, listed against the travel, then reversed.
  MdCurvePtr bottom = line(0, 0, 1, 0), top = line(1, 1, 0, 1), left = line(0, 1, 0, 0), right = line(1, 0, 1, 1);
  std::vector<std::unique_ptr<md::AsLoop>> loops;
  md::buildCurveLoops(curvesOf({bottom, top, left, right}), OdRxObjectPtrArray(), loops);
  ASSERT_EQ(1u, loops.size());
  std::vector<const OdGeCurve3d*> got;
  for (const MdCurvePtr& c : *loops[0]) got.push_back(c.get());
  EXPECT_EQ((std::vector<const OdGeCurve3d*>{bottom.get(), right.get(), top.get(), left.get()}), got);
  EXPECT_EQ(nullptr, loops[0]->normal);

  const int n = 100000;
  std::vector<MdCurvePtr> ring;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
    OdGePoint3d p(500 + 100 * std::cos(a), 200 + 100 * std::sin(a), 3), q(500 + 100 * std::cos(b), 200 + 100 * std::sin(b), 3);
    if (i % 2) std::swap(p, q);
    ring.push_back(MdCurvePtr(new OdGeLineSeg3d(p, q)));
  }
  std::mt19937 random(7);
  std::shuffle(ring.begin(), ring.end(), random);
  OdArray<MdCurvePtr> all;
  for (const MdCurvePtr& c : ring) all.append(c);
  loops.clear();
  md::buildCurveLoops(all, OdRxObjectPtrArray(), loops);
  ASSERT_EQ(1u, loops.size());
  EXPECT_EQ((std::size_t)n, loops[0]->size());
}

// One closed curve: its covering code; faces of bodies into regions.
TEST_F(ModelerTest, RegionsFromOneCurveAndFromFaces) {
  ENTITY* e = nullptr;
  EXPECT_EQ(1, m->createRegionFromCurve(circle(3, 4, 2, 5), 2, e));
  ASSERT_NE(nullptr, e);
  m->deleteEntity(e);
  MdCurvePtr arc(new OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2, 0, M_PI));
  EXPECT_EQ(0, m->createRegionFromCurve(arc, 2, e));
  EXPECT_EQ(nullptr, e);
  EXPECT_EQ(0, m->createRegionFromCurve(MdCurvePtr(), 2, e));
  // A bow tie crosses itself: the covering's code for that.
  EXPECT_EQ(-3, m->createRegionFromCurve(closedPolyline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), 2, e));
  EXPECT_EQ(nullptr, e);
  // A planar face of a box turned into the front view and moved: a one-face double-sided body there.
  const OdGeMatrix3d place = OdGeMatrix3d::translation(OdGeVector3d(100, 50, -20)) *
                             OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kXAxis);
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(2, 3, 4), 256, &place);
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  BODY* region = nullptr;
  int planar = 0;
  for (int i = 0; i < faces.count(); ++i) {
    MdSubentRef ref{1, faces[i]};
    ASSERT_EQ(1, m->faceToRegion(b, ref, 4, region));
    ++planar;
    EXPECT_EQ(1, count(region, api_get_faces));
    ENTITY_LIST rf;
    api_get_faces(region, rf);
    EXPECT_EQ(DOUBLE_SIDED, static_cast<FACE*>(rf[0])->sides());
    SPAbox inWorld = get_body_box(region);
    EXPECT_GE(inWorld.low().x(), 100 - 1e-9);
    EXPECT_LE(inWorld.high().z(), -20 + 3 + 1e-9);
    api_del_entity(region);
  }
  EXPECT_EQ(6, planar);
  ENTITY* cyl = nullptr;
  ASSERT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, 3), nullptr, 256, cyl));
  ENTITY_LIST cf;
  api_get_faces(cyl, cf);
  int refused = 0;
  for (int i = 0; i < cf.count(); ++i)
    if (!is_PLANE(static_cast<FACE*>(cf[i])->geometry())) {
      MdSubentRef ref{1, cf[i]};
      EXPECT_EQ(0, m->faceToRegion(static_cast<BODY*>(cyl), ref, 4, region));
      EXPECT_EQ(nullptr, region);
      ++refused;
    }
  EXPECT_EQ(1, refused);
  m->deleteEntity(cyl);
  ENTITY* x = b;
  m->deleteEntity(x);
}
