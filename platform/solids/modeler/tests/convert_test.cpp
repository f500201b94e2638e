// Kit curves and matrices to kernel geometry and back; edge curves, snap points, palettes.
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCone.h"
#include "Ge/GeCylinder.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeNurbSurface.h"
#include "Ge/GeSphere.h"
#include "Ge/GeTorus.h"
#include "md_fixture.h"

namespace {
struct Locked {
  std::lock_guard<std::recursive_mutex> g{md::getModelerLock()};
};
}  // namespace

TEST_F(ModelerTest, MatrixFlags) {
  Locked l;
  OdGeMatrix3d mirror;
  mirror.entry[0][0] = -1;
  OdGeMatrix3d stretch = OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1));
  struct Case {
    const char* name;
    OdGeMatrix3d m;
    double scale;
    bool rotate, reflect;
  } cases[] = {
      {"identity", OdGeMatrix3d(), 1, false, false},
      {"uniform 2", OdGeMatrix3d::scaling(2.0), 2, false, false},
      {"mirror x = 0", mirror, 1, false, true},
      {"quarter turn", OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d(0, 0, 1)), 1, true, false},
      {"stretch (2, 1, 1)", stretch, std::cbrt(2.0), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SPAtransf t = md::transfFromMatrix(c.m);
    EXPECT_NEAR(c.scale, t.scaling(), 1e-12);
    EXPECT_EQ(c.rotate, t.rotate());
    EXPECT_EQ(c.reflect, t.reflect());
    EXPECT_FALSE(t.shear());
    // Back again: the same matrix; any point goes where the kit's matrix takes it.
    OdGeMatrix3d back = md::matrixFromTransf(t);
    OdGePoint3d p(1.5, -2, 3), want = c.m * p, got = back * p;
    EXPECT_NEAR(want.distanceTo(got), 0, 1e-12);
    SPAposition k = SPAposition(p.x, p.y, p.z) * t;
    EXPECT_NEAR(want.distanceTo(OdGePoint3d(k.x(), k.y(), k.z())), 0, 1e-12);
  }
  OdGeMatrix3d zero;
  for (int i = 0; i < 3; ++i) zero.entry[i][i] = 0;
  EXPECT_THROW(md::transfFromMatrix(zero), std::exception);
  OdGeMatrix3d flat;
  flat.entry[2][2] = 0;
  EXPECT_THROW(md::transfFromMatrix(flat), std::exception);
  // Scale 2 maps (1, 0, 0) to twice its length before the translation.
  SPAtransf two = restore_transf(SPAmatrix(), SPAvector(0, 0, 5), 2.0, false, false, false);
  OdGePoint3d q = md::matrixFromTransf(two) * OdGePoint3d(1, 0, 0);
  EXPECT_NEAR(2, q.x, 1e-12);
  EXPECT_NEAR(5, q.z, 1e-12);
}

TEST_F(ModelerTest, EllipseParameters) {
  Locked l;
  EXPECT_EQ(0.0, md::ellipseParamFromAngle(5e-11, 0.5));
  EXPECT_EQ(2 * M_PI, md::ellipseParamFromAngle(2 * M_PI - 1e-11, 0.5));
  EXPECT_NEAR(M_PI / 2, md::ellipseParamFromAngle(M_PI / 2, 0.5), 1e-15);
  EXPECT_NEAR(std::atan2(0.5 * std::sin(M_PI / 4), std::cos(M_PI / 4)), md::ellipseParamFromAngle(M_PI / 4, 0.5), 1e-15);
  EXPECT_NEAR(0.4636, md::ellipseParamFromAngle(M_PI / 4, 0.5), 1e-4);
  // Past half a turn: the parameter follows the angle's turn.
  EXPECT_NEAR(3 * M_PI / 2, md::ellipseParamFromAngle(3 * M_PI / 2, 0.5), 1e-12);
  EXPECT_NEAR(1.0, md::nearestEquivalentAngle(1.0 + 4 * M_PI, 1.0), 1e-12);
  EXPECT_NEAR(1.0, md::nearestEquivalentAngle(1.0 - 4 * M_PI, 1.0), 1e-12);

  // A full circle: an ellipse of ratio 1 from 0 to 2 pi exactly, and back as a full circle.
  OdGeCircArc3d circle(OdGePoint3d(3, 4, 5), OdGeVector3d(0, 1, 0), 2);
  EDGE* e = md::makeEdgeFromCurve(circle);
  ASSERT_NE(nullptr, e);
  const ellipse& el = static_cast<const ELLIPSE*>(e->geometry())->def();
  EXPECT_EQ(1.0, el.radius_ratio);
  EXPECT_EQ(0.0, e->curve_range().start_pt());
  EXPECT_EQ(2 * M_PI, e->curve_range().end_pt());
  OdGeCurve3d* back = md::edgeToCurve(e);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(OdGe::kCircArc3d, back->type());
  EXPECT_NEAR(2, static_cast<OdGeCircArc3d*>(back)->radius(), 1e-12);
  delete back;
  api_del_entity(e);
  // An elliptic arc whose minor radius is the larger: ratio 1, axes as they were; start above end lowered.
  OdGeEllipArc3d wide(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 1, 3, 0, M_PI);
  e = md::makeEdgeFromCurve(wide);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(1.0, static_cast<const ELLIPSE*>(e->geometry())->def().radius_ratio);
  EXPECT_NEAR(1, static_cast<const ELLIPSE*>(e->geometry())->def().major_axis.len(), 1e-12);
  api_del_entity(e);
  OdGeEllipArc3d turned(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2, 1, 0, M_PI / 2);
  turned.setAngles(3 * M_PI / 2, 2 * M_PI + M_PI / 4);
  e = md::makeEdgeFromCurve(turned);
  ASSERT_NE(nullptr, e);
  EXPECT_LE(e->curve_range().start_pt(), e->curve_range().end_pt());
  api_del_entity(e);
}

TEST_F(ModelerTest, WiresFromKitCurves) {
  Locked l;
  OdGePoint3dArray one, two;
  one.append(OdGePoint3d(0, 0, 0));
  two.append(OdGePoint3d(0, 0, 0));
  two.append(OdGePoint3d(1, 2, 3));
  EXPECT_THROW(md::makeWireFromCurve(OdGePolyline3d(one)), std::exception);
  BODY* w = md::makeWireFromCurve(OdGePolyline3d(two));
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(1, count(w, api_get_edges));
  api_del_entity(w);
  // A composite of a line and an arc: two edges in member order.
  OdArray<OdGeCurve3d*> members;
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0)));
  members.append(new OdGeCircArc3d(OdGePoint3d(2, 1, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(0, -1, 0), 1, 0, M_PI));
  OdGeCompositeCurve3d comp(members);
  w = md::makeWireFromCurve(comp);
  ASSERT_NE(nullptr, w);
  ENTITY_LIST edges;
  api_get_edges(w, edges);
  ASSERT_EQ(2, edges.count());
  EXPECT_TRUE(is_STRAIGHT(static_cast<EDGE*>(edges[0])->geometry()));
  EXPECT_TRUE(is_ELLIPSE(static_cast<EDGE*>(edges[1])->geometry()));
  api_del_entity(w);
  // A composite with a polyline member, an infinite line: not accepted.
  OdArray<OdGeCurve3d*> withPolyline;
  withPolyline.append(new OdGePolyline3d(two));
  OdGeCompositeCurve3d bad(withPolyline);
  EXPECT_THROW(md::makeWireFromCurve(bad), std::exception);
  EXPECT_THROW(md::makeEdgeFromCurve(OdGeLine3d(OdGePoint3d(), OdGeVector3d(1, 0, 0))), std::exception);
  // A rational spline without weights reaches the kernel as such: an error number, no edge.
  OdGePoint3dArray cps;
  for (int i = 0; i < 4; ++i) cps.append(OdGePoint3d(i, i % 2, 0));
  double k[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  OdGeNurbCurve3d spline(3, OdGeKnotVector(8, k), cps, false);
  EDGE* se = md::makeSplineEdge(spline);
  ASSERT_NE(nullptr, se);
  OdGeCurve3d* round = md::edgeToCurve(se);
  ASSERT_NE(nullptr, round);
  EXPECT_EQ(OdGe::kNurbCurve3d, round->type());
  EXPECT_NEAR(0, round->evalPoint(0.5).distanceTo(spline.evalPoint(0.5)), 1e-9);
  delete round;
  OdGeNurbCurve3d* viaIntcurve = md::nurbCurveFromEdge(se);
  ASSERT_NE(nullptr, viaIntcurve);
  EXPECT_FALSE(viaIntcurve->isRational());
  md::freeKit(viaIntcurve);
  api_del_entity(se);
  EXPECT_EQ(nullptr, md::makeSplineEdge(OdGeNurbCurve3d()));
}

TEST_F(ModelerTest, KernelSurfacesToKit) {
  Locked l;
  OdGeInterval finite = md::intervalFromAcis(SPAinterval(1, 2));
  EXPECT_TRUE(finite.isBounded());
  EXPECT_EQ(1, finite.lowerBound());
  OdGeInterval below = md::intervalFromAcis(SPAinterval(interval_finite_below, 3, 0));
  EXPECT_TRUE(below.isBoundedBelow());
  EXPECT_FALSE(below.isBoundedAbove());
  EXPECT_TRUE(md::intervalFromAcis(SPAinterval()).isUnBounded());
  // The faces of a cylinder, a sphere and a torus: kit surfaces with the ranges given unchanged.
  ENTITY* cyl = nullptr;
  m->createCylinder(OdGePoint3d(0, 0, 0), 2, OdGePoint3d(0, 0, 5), nullptr, 256, cyl);
  ENTITY_LIST faces;
  api_get_faces(cyl, faces);
  for (int i = 0; i < faces.count(); ++i) {
    FACE* f = static_cast<FACE*>(faces[i]);
    if (!is_CONE(f->geometry())) continue;
    const cone& c = static_cast<CONE*>(f->geometry())->def();
    OdGeCylinder* k = md::makeGeCylinder(c, OdGeInterval(0.0, 5.0), OdGeInterval(-1.0, 7.0));
    EXPECT_NEAR(2, k->radius(), 1e-12);
    double a0, a1;
    k->getAngles(a0, a1);
    EXPECT_EQ(-1, a0);
    EXPECT_EQ(7, a1);
    EXPECT_NEAR(2, k->evalPoint(OdGePoint2d(1, 0.3)).distanceTo(OdGePoint3d(0, 0, 1)), 1e-12);
    md::freeKit(static_cast<OdGeSurface*>(k));
    OdGeCone* kc = md::makeGeCone(c, OdGeInterval(0.0, 5.0), OdGeInterval(0.0, 1.0));
    EXPECT_EQ(OdGe::kCone, kc->type());
    md::freeKit(static_cast<OdGeSurface*>(kc));
  }
  sphere s;
  s.radius = 3;
  OdGeSphere* ks = md::makeGeSphere(s, OdGeInterval(-1.0, 1.0), OdGeInterval(0.0, 2.0));
  double u0, u1;
  ks->getAnglesInU(u0, u1);
  EXPECT_EQ(-1, u0);
  EXPECT_TRUE(ks->isKindOf(OdGe::kSurface));
  EXPECT_NEAR(3, ks->closestPointTo(OdGePoint3d(10, 0, 0)).distanceTo(OdGePoint3d()), 1e-12);
  md::freeKit(static_cast<OdGeSurface*>(ks));
  torus t;
  t.major_radius = 5;
  t.minor_radius = 1;
  OdGeTorus* kt = md::makeGeTorus(t, OdGeInterval(0.0, 1.0), OdGeInterval(0.0, 2.0));
  EXPECT_NEAR(6, kt->evalPoint(OdGePoint2d(0, 0)).distanceTo(OdGePoint3d()), 1e-12);
  md::freeKit(static_cast<OdGeSurface*>(kt));
  // A NURBS form of the cylinder's side over its box: rational in one direction only, so the kit
  // surface gets all weights 1.0; its corners stay on the surface's ends.
  for (int i = 0; i < faces.count(); ++i) {
    FACE* f = static_cast<FACE*>(faces[i]);
    if (!is_CONE(f->geometry())) continue;
    OdGeNurbSurface* n = md::faceNurbSurface(f);
    ASSERT_NE(nullptr, n);
    EXPECT_GT(n->numControlPointsInU() * n->numControlPointsInV(), 3);
    for (double w : n->weights()) EXPECT_EQ(1.0, w);
    OdGeKnotVector ku, kv;
    n->getUKnots(ku);
    n->getVKnots(kv);
    OdGePoint3d p = n->evalPoint(OdGePoint2d(ku.startParam(), kv.endParam()));
    EXPECT_NEAR(2, std::hypot(p.x, p.y), 1e-9);
    md::freeKit(static_cast<OdGeSurface*>(n));
  }
  m->deleteEntity(cyl);
}

TEST_F(ModelerTest, EdgeCurvesSnapsAndPalettes) {
  Locked l;
  // A reversed elliptical edge gives the same arc as the unreversed one.
  EDGE* e = nullptr;
  ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0), 0.5, 0, M_PI / 2, e).ok());
  OdGeCurve3d* a = md::edgeToCurve(e);
  e->set_sense(REVERSED);
  OdGeCurve3d* b = md::edgeToCurve(e);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(OdGe::kEllipArc3d, a->type());
  OdGePoint3d sa, ea, sb, eb;
  a->hasStartPoint(sa);
  a->hasEndPoint(ea);
  b->hasStartPoint(sb);
  b->hasEndPoint(eb);
  EXPECT_NEAR(0, sa.distanceTo(sb) + ea.distanceTo(eb), 1e-12);
  delete a;
  delete b;
  // Tangent points from outside: two on a circle whose range holds both (no shift by whole turns); from
  // the centre: none and 0.
  e->set_sense(FORWARD);
  OdArray<MdSnapPoint> snaps;
  EDGE* full = nullptr;
  api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0), 1.0, -M_PI, M_PI, full);
  EXPECT_EQ(1, md::addEllipseTangentPoints(full, SPAposition(4, 0, 0), snaps));
  ASSERT_EQ(2u, snaps.size());
  for (const MdSnapPoint& p : snaps) {
    EXPECT_EQ(256, p.type);
    EXPECT_NEAR(1, p.x, 1e-9);  // tangents from (4, 0) touch a circle of radius 2 at x = 1
  }
  snaps.clear();
  EXPECT_EQ(0, md::addEllipseTangentPoints(full, SPAposition(0, 0, 0), snaps));
  EXPECT_TRUE(snaps.isEmpty());
  EXPECT_EQ(1, md::addVertexSnapPoints(full, snaps));
  EXPECT_EQ(1u, snaps.size());
  EXPECT_EQ(1, snaps[0].type);
  api_del_entity(e);
  api_del_entity(full);
  // Nearest palette entry: ties keep the earlier one.
  std::vector<int32_t> palette(256, 0);
  palette[4] = 0x808080;
  palette[9] = 0x7F7F7F;
  EXPECT_EQ(5, md::nearestPaletteIndex(palette.data(), 0.5, 0.5, 0.5));
  palette[4] = 0x7F7F7F;
  palette[9] = 0x808080;
  EXPECT_EQ(5, md::nearestPaletteIndex(palette.data(), 0.5, 0.5, 0.5));  // equal means 127.5 from both
  palette[0] = 0xFF0000;
  EXPECT_EQ(1, md::nearestPaletteIndex(palette.data(), 1, 0, 0));
  double knots[5] = {3, 1, 2, 0, 1};
  md::sortKnots(5, knots);
  EXPECT_TRUE(std::is_sorted(knots, knots + 5));
}
