// Face bodies, edge curves, isoline curves and hidden lines of bodies.
#include "Ge/GeCircArc3d.h"
#include "MdExplode.h"
#include "acis_render.h"
#include "md_fixture.h"

namespace {

struct ExplodeTest : ModelerTest {
  BODY* cylinder(const OdGeMatrix3d* place = nullptr) {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, 2), place, 256, e));
    return static_cast<BODY*>(e);
  }
  BODY* sphere() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createSphere(SPAposition(0, 0, 0), 1, nullptr, 256, e));
    return static_cast<BODY*>(e);
  }
  static void freeCurves(MdCurveArray& curves) {
    for (OdGeCurve3d* c : curves) md::freeKit(c);
    curves.clear();
  }
  // The total length of line segments, and whether one of them passes through p.
  static double length(const MdCurveArray& curves) {
    double l = 0;
    for (OdGeCurve3d* c : curves) l += static_cast<OdGeLineSeg3d*>(c)->length();
    return l;
  }
  static bool covers(const MdCurveArray& curves, const OdGePoint3d& p) {
    for (OdGeCurve3d* c : curves)
      if (static_cast<OdGeLineSeg3d*>(c)->isOn(p, OdGeTol(1e-6))) return true;
    return false;
  }
};

}  // namespace

TEST_F(ExplodeTest, FaceBodiesWithTheirPlanarFlags) {
  OdGeMatrix3d moved = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0));
  struct Case {
    BODY* body;
    unsigned bodies, planar;
  } cases[] = {{box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), 256, &moved), 6, 6}, {cylinder(), 3, 2}};
  for (const Case& c : cases) {
    MdBodyArray out;
    OdArray<uint8_t> flags;
    ASSERT_EQ(1, m->explode(c.body, out, &flags));
    ASSERT_EQ(c.bodies, out.size());
    ASSERT_EQ(c.bodies, flags.size());
    unsigned planar = 0;
    for (uint8_t f : flags) planar += f;
    EXPECT_EQ(c.planar, planar);
    for (unsigned i = 0; i < out.size(); ++i) {
      ASSERT_NE(nullptr, out[i]);
      EXPECT_EQ(1, count(out[i], api_get_faces));
      ENTITY_LIST faces;
      api_get_faces(out[i], faces);
      EXPECT_EQ(flags[i] != 0, is_planar_face(static_cast<FACE*>(faces[0]))) << i;
      EXPECT_EQ(DOUBLE_SIDED, static_cast<FACE*>(faces[0])->sides());
      // Where the body was placed.
      SPAbox b = get_body_box(out[i]);
      if (c.planar == 6) {
        EXPECT_GT(b.low().x(), 4.9);
      }
      api_del_entity(out[i]);
    }
    // The body itself is left whole.
    EXPECT_EQ((int)c.bodies, count(c.body, api_get_faces));
    api_del_entity(c.body);
  }
  // A region (all its faces in one plane) is not exploded; without flags the bodies still come.
  ENTITY* disc = nullptr;
  ASSERT_EQ(1, m->createRegionFromCurve(MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 1)), 256, disc));
  MdBodyArray out;
  EXPECT_EQ(0, m->explode(static_cast<BODY*>(disc), out, nullptr));
  EXPECT_TRUE(out.isEmpty());
  EXPECT_EQ(1, count(disc, api_get_faces));
  BODY* s = sphere();
  EXPECT_EQ(1, m->explode(s, out, nullptr));
  ASSERT_EQ(1u, out.size());
  api_del_entity(out[0]);
  api_del_entity(s);
  api_del_entity(disc);
}

TEST_F(ExplodeTest, EdgeCurvesOncePerFace) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 2, 3));
  MdCurveArray curves;
  ASSERT_EQ(1, m->explodeToCurves(b, curves));
  EXPECT_EQ(24u, curves.size());  // every edge by both its faces
  for (OdGeCurve3d* c : curves) EXPECT_NE(nullptr, c);
  freeCurves(curves);
  // A face without edges (a whole sphere): 0 and nothing in the array.
  BODY* s = sphere();
  EXPECT_EQ(0, m->explodeToCurves(s, curves));
  EXPECT_TRUE(curves.isEmpty());
  api_del_entity(b);
  api_del_entity(s);
}

TEST_F(ExplodeTest, IsolinesKeepTheCallersCurves) {
  // A curved face: lines in both directions, only curves in the array.
  BODY* s = sphere();
  MdCurveArray curves;
  ASSERT_EQ(1, m->getIsolineCurves(s, curves, 4));
  EXPECT_EQ(8u, curves.size());
  for (OdGeCurve3d* c : curves) EXPECT_NE(nullptr, c);
  freeCurves(curves);
  // A cylinder's side: one direction only (its generators).
  BODY* c = cylinder();
  MdBodyArray faces;
  OdArray<uint8_t> flags;
  ASSERT_EQ(1, m->explode(c, faces, &flags));
  BODY* side = nullptr;
  for (unsigned i = 0; i < faces.size(); ++i)
    if (!flags[i]) side = faces[i];
  ASSERT_NE(nullptr, side);
  ASSERT_EQ(1, m->getIsolineCurves(side, curves, 4));
  EXPECT_EQ(4u, curves.size());
  for (OdGeCurve3d* k : curves) EXPECT_EQ(OdGe::kLineSeg3d, k->type());
  freeCurves(curves);
  // A first face that is planar fails the call; what the caller had in the array stays, and stays
  // alive; only this call's curves go.
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  OdGeLineSeg3d* mine = md::kitNew<OdGeLineSeg3d>(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  curves.append(mine);
  EXPECT_EQ(0, m->getIsolineCurves(b, curves, 4));
  ASSERT_EQ(1u, curves.size());
  EXPECT_EQ(mine, curves[0]);
  EXPECT_NEAR(1.0, mine->length(), 1e-12);
  // Appended after the caller's.
  ASSERT_EQ(1, m->getIsolineCurves(s, curves, 2));
  EXPECT_EQ(5u, curves.size());
  EXPECT_EQ(mine, curves[0]);
  freeCurves(curves);
  // Empty array, planar first face: 0 and empty.
  EXPECT_EQ(0, m->getIsolineCurves(b, curves, 4));
  EXPECT_TRUE(curves.isEmpty());
  for (BODY* x : faces) api_del_entity(x);
  for (BODY* x : {s, c, b}) api_del_entity(x);
}

TEST_F(ExplodeTest, HiddenLinesOfACubeSeenFromACorner) {
  MdBodyArray none;
  MdCurveArray curves;
  EXPECT_EQ(1, m->computeHiddenLines(none, curves, SPAposition(0, 0, 0), SPAposition(10, 10, 10)));
  EXPECT_TRUE(curves.isEmpty());
  // Nine of the twelve edges show from (10, 10, 10); the three at the origin are hidden. The second
  // position is the eye. The body's placement is not applied.
  OdGeMatrix3d moved = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0));
  BODY* cube = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), 256, &moved);
  MdBodyArray bodies;
  bodies.append(cube);
  ASSERT_EQ(1, m->computeHiddenLines(bodies, curves, SPAposition(0, 0, 0), SPAposition(10, 10, 10)));
  EXPECT_NEAR(9.0, length(curves), 0.05);
  EXPECT_TRUE(covers(curves, OdGePoint3d(0.5, 1, 1)));
  EXPECT_TRUE(covers(curves, OdGePoint3d(1, 0.5, 0)));
  EXPECT_FALSE(covers(curves, OdGePoint3d(0.5, 0, 0)));
  EXPECT_FALSE(covers(curves, OdGePoint3d(0, 0, 0.5)));
  for (OdGeCurve3d* c : curves) EXPECT_LT(static_cast<OdGeLineSeg3d*>(c)->startPoint().x, 1 + 1e-9);
  freeCurves(curves);
  // A second cube in front hides part of the first; a sphere's outline shows.
  BODY* front = box(SPAposition(0.5, 0.5, 2), OdGePoint3d(1.5, 1.5, 3));
  bodies.clear();
  bodies.append(cube);
  bodies.append(front);
  ASSERT_EQ(1, m->computeHiddenLines(bodies, curves, SPAposition(0, 0, 0), SPAposition(0, 0, 10)));
  // From above: the front cube's top square (4) and what of the back one's top square shows outside
  // it (two whole sides and two halves); upright edges seen end-on are hidden by their top corners.
  EXPECT_NEAR(4.0 + 3.0, length(curves), 0.05);
  EXPECT_TRUE(covers(curves, OdGePoint3d(1, 0.25, 1)));
  EXPECT_FALSE(covers(curves, OdGePoint3d(1, 0.75, 1)));
  freeCurves(curves);
  BODY* s = sphere();
  bodies.clear();
  bodies.append(s);
  ASSERT_EQ(1, m->computeHiddenLines(bodies, curves, SPAposition(0, 0, 0), SPAposition(0, 0, 10)));
  ASSERT_FALSE(curves.isEmpty());
  for (OdGeCurve3d* c : curves) {
    OdGePoint3d p = static_cast<OdGeLineSeg3d*>(c)->startPoint();
    EXPECT_NEAR(1.0, std::hypot(p.x, p.y), 0.05);
  }
  EXPECT_NEAR(2 * M_PI, length(curves), 0.2);
  freeCurves(curves);
  for (BODY* x : {cube, front, s}) api_del_entity(x);
}
