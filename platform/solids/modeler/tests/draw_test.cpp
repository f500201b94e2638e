// Line drawings of bodies into the kit's recorder: wireframes, isolines, edges in the body's placement,
// loops with their edge colours, silhouettes.
#include <map>

#include "GiRecorder.h"
#include "MdDraw.h"
#include "acis_render.h"
#include "md_fixture.h"

namespace {

using Kind = OdGiRecord::Kind;

// A kind that was not recorded has no entry; reading it with [] adds one with the value 0, so an
// absent kind still compares as a count.
std::map<Kind, int> kindsOf(const std::vector<OdGiRecord>& records) {
  std::map<Kind, int> out;
  for (const OdGiRecord& r : records) out[r.kind]++;
  return out;
}

// Takes the first match in the kernel's face order, or null if no face passes. The test is a plain
// function pointer, so the kernel's own predicates and isSplineFace below both fit.
FACE* faceOfKind(BODY* b, bool (*test)(const FACE*)) {
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  for (int i = 0; i < faces.count(); ++i)
    if (test(static_cast<FACE*>(faces[i]))) return static_cast<FACE*>(faces[i]);
  return nullptr;
}

bool isSplineFace(const FACE* f) { return f && is_SPLINE(f->geometry()); }

// Records pile up in the one recorder until clear(), so a test that draws twice must clear in
// between. The bodies made here belong to the test, which deletes them.
struct DrawTest : ModelerTest {
  OdGiRecorder rec;
  OdGiCommonDraw* world() { return rec.worldDraw(); }

  BODY* cylinder(double radius = 2, double height = 5) {
    ENTITY* e = nullptr;
    // EXPECT and not ASSERT, here and in the makers below: ASSERT returns without a value and
    // would not compile in a function that returns a body.
    EXPECT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), radius, OdGePoint3d(0, 0, height), nullptr, 256, e));
    return static_cast<BODY*>(e);
  }
  BODY* sphere(double radius = 3) {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createSphere(SPAposition(0, 0, 0), radius, nullptr, 256, e));
    return static_cast<BODY*>(e);
  }
  BODY* torus() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createTorus(SPAposition(0, 0, 0), 5, 1, nullptr, 256, e));
    return static_cast<BODY*>(e);
  }
  // An ellipse of ratio 0.5 at the base gives a side that the kernel holds as a spline, which is
  // how the tests get a face of that kind.
  BODY* ellipticCone() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createEllipticCone(SPAposition(0, 0, 0), SPAvector(4, 0, 0), 0.5, OdGePoint3d(0, 0, 6), nullptr,
                                       256, e));
    return static_cast<BODY*>(e);
  }
};

}  // namespace

TEST_F(DrawTest, ABoxWireframeIsTwelveTwoPointPolylinesMarkedByTheirEdges) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 2, 3));
  ASSERT_EQ(1, m->drawWireframe(b, 4, 4, world()));
  // A box has 12 edges, and its planar faces add no isolines although 4 by 4 are asked for.
  ASSERT_EQ(12u, rec.records().size());
  ENTITY_LIST edges;
  api_get_edges(b, edges);
  for (std::size_t i = 0; i < rec.records().size(); ++i) {
    const OdGiRecord& r = rec.records()[i];
    EXPECT_EQ(OdGiRecord::kPolyline, r.kind);
    EXPECT_EQ(2u, r.points.size());
    EXPECT_EQ(-1, r.baseSubEntMarker);
    // The marker is the edge's address. Matching by index also requires that edges are drawn in
    // the order api_get_edges lists them.
    EXPECT_EQ((OdGsMarker)(intptr_t)edges[(int)i], r.traits.selectionMarker);
  }
  m->deleteEntity(reinterpret_cast<ENTITY*&>(b));
  EXPECT_EQ(0, m->drawWireframe(nullptr, 4, 4, world()));
}

TEST_F(DrawTest, IsolineCountsFollowTheFaceKind) {
  BODY* cyl = cylinder();
  BODY* sph = sphere();
  BODY* tor = torus();
  BODY* con = ellipticCone();
  BODY* cube = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  // n and m are the counts asked for, nu and nv those expected, and curved is the expected return
  // value. In the sphere rows nv follows n and not m; only with n = 0 does m = 5 come through.
  struct Case {
    FACE* face;
    int n, m;
    bool curved;
    int nu, nv;
  } cases[] = {
      {faceOfKind(cube, is_planar_face), 4, 4, false, 0, 0},
      {faceOfKind(cyl, is_cylindrical_face), 4, 4, true, 4, 0},
      {faceOfKind(sph, is_spherical_face), 4, 5, true, 4, 3},  // 4 - 2 = 2, even: 3
      {faceOfKind(sph, is_spherical_face), 9, 5, true, 9, 7},  // 9 - 3 = 6, even: 7
      {faceOfKind(sph, is_spherical_face), 0, 5, true, 0, 5},
      {faceOfKind(tor, is_toroidal_face), 4, 4, true, 4, 4},
      {faceOfKind(con, isSplineFace), 6, 2, true, 3, 2},
      {faceOfKind(con, isSplineFace), 4, 2, true, 1, 2},
      {faceOfKind(con, isSplineFace), 1, 2, true, -1, 2},
  };
  for (const Case& c : cases) {
    ASSERT_NE(nullptr, c.face);
    int nu = 0, nv = 0;
    EXPECT_EQ(c.curved, md::isolineCounts(c.face, c.n, c.m, nu, nv)) << c.n;
    // For a planar face the return value is the whole answer; the two counts are not checked.
    if (!c.curved) continue;
    EXPECT_EQ(c.nu, nu) << c.n;
    EXPECT_EQ(c.nv, nv) << c.n;
  }
  for (BODY* b : {cyl, sph, tor, con, cube}) api_del_entity(b);
}

TEST_F(DrawTest, ACylinderDrawsFullCirclesAndItsSideIsolines) {
  BODY* b = cylinder(2, 5);
  ASSERT_EQ(1, m->drawWireframe(b, 4, 4, world()));
  std::map<Kind, int> kinds = kindsOf(rec.records());
  // The two rims, each a closed edge, come as whole circles and not as arcs.
  EXPECT_EQ(2, kinds[OdGiRecord::kCircle]);
  EXPECT_EQ(4, kinds[OdGiRecord::kPolyline]);  // u 4, v 0 on the side
  for (const OdGiRecord& r : rec.records()) {
    if (r.kind == OdGiRecord::kCircle) {
      EXPECT_NEAR(2, r.radius, 1e-9);
      EXPECT_NE(0, r.traits.selectionMarker);
    } else {
      EXPECT_EQ(0, r.traits.selectionMarker);  // isolines carry no marker in a wireframe
      ASSERT_EQ(2u, r.points.size());
      EXPECT_NEAR(5, r.points[0].distanceTo(r.points[1]), 1e-9);
      // With z dropped, the distance to the origin is the distance from the cylinder's axis, so
      // the line must lie on the side of radius 2.
      EXPECT_NEAR(2, OdGePoint3d(r.points[0].x, r.points[0].y, 0).distanceTo(OdGePoint3d::kOrigin), 1e-9);
    }
  }
  // The isolines alone, each marked by its own (deleted) edge.
  rec.clear();
  ASSERT_EQ(1, m->drawIsolines(b, 4, 4, world()));
  ASSERT_EQ(4u, rec.records().size());
  for (const OdGiRecord& r : rec.records()) EXPECT_NE(0, r.traits.selectionMarker);
  api_del_entity(b);
}

TEST_F(DrawTest, SphereTorusAndSplineIsolinesAreCutToTheirFaces) {
  BODY* s = sphere(3);
  // The 0 asked for v does not suppress the parallels: on a sphere 4 gives 4 - 2 = 2, made odd as
  // 3.
  ASSERT_EQ(1, m->drawIsolines(s, 4, 0, world()));
  std::map<Kind, int> kinds = kindsOf(rec.records());
  EXPECT_EQ(4, kinds[OdGiRecord::kCircularArc]);  // meridians, pole to pole
  EXPECT_EQ(3, kinds[OdGiRecord::kCircle]);      // parallels
  for (const OdGiRecord& r : rec.records())
    if (r.kind == OdGiRecord::kCircularArc) {
      EXPECT_NEAR(M_PI, r.sweepAngle, 1e-6);
    }
  rec.clear();
  BODY* t = torus();
  ASSERT_EQ(1, m->drawIsolines(t, 4, 4, world()));
  // Four circles each way; a whole torus has no boundary to cut them, so none becomes an arc.
  EXPECT_EQ(8u, rec.records().size());
  for (const OdGiRecord& r : rec.records()) EXPECT_EQ(OdGiRecord::kCircle, r.kind);
  rec.clear();
  BODY* c = ellipticCone();
  ASSERT_EQ(1, m->drawIsolines(c, 6, 0, world()));
  kinds = kindsOf(rec.records());
  // Asking for 6 gives 3 on the spline side, as in the counts above, and planar faces add nothing.
  EXPECT_EQ(3, kinds[OdGiRecord::kNurbs]) << rec.records().size() << " " << rec.records()[0].kind;
  rec.clear();
  ASSERT_EQ(1, m->drawIsolines(c, 1, 0, world()));  // -1 asked: none
  EXPECT_TRUE(rec.records().empty());
  for (BODY* b : {s, t, c}) api_del_entity(b);
}

TEST_F(DrawTest, AHalfCircleIsAnArcOfSweepPi) {
  EDGE* e = nullptr;
  ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(1, 1, 0), SPAunit_vector(0, 0, 1), SPAvector(2, 0, 0), 1.0, 0.0, M_PI, e).ok());
  // Draws straight into the raw geometry, without a body or the modeler. Ratio 1.0 makes the
  // ellipse a circle, so a circular arc is expected.
  ASSERT_TRUE(md::drawEdgeCurve(e, world()->rawGeometry()));
  ASSERT_EQ(1u, rec.records().size());
  const OdGiRecord& r = rec.records()[0];
  EXPECT_EQ(OdGiRecord::kCircularArc, r.kind);
  EXPECT_NEAR(M_PI, r.sweepAngle, 1e-12);
  EXPECT_NEAR(2, r.radius, 1e-12);
  // The major axis (2, 0, 0) must arrive as a unit vector, its length being carried by the radius.
  EXPECT_TRUE(r.startVector.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_EQ(kOdGiArcSimple, r.arcType);
  api_del_entity(e);
}

TEST_F(DrawTest, APlacedBodyDrawsItsEdgesMovedAndKeepsItsTransform) {
  BODY* b = cylinder(1, 2);
  ASSERT_TRUE(api_transform_entity(b, translate_transf(SPAvector(10, 0, 0))).ok());
  // Kept as a pointer, so the later comparisons ask for the very same TRANSFORM on the body, not
  // merely an equal one.
  TRANSFORM* before = b->transform();
  ASSERT_NE(nullptr, before);
  ASSERT_EQ(1, m->drawEdges(b, world()));
  // Every model transform pushed while drawing must have been popped again.
  EXPECT_EQ(0, rec.transformDepth());
  EXPECT_EQ(before, b->transform());
  ASSERT_EQ(2u, rec.records().size());
  for (const OdGiRecord& r : rec.records()) {
    EXPECT_NEAR(0, r.center.x, 1e-9);  // drawn in the body's own coordinates ...
    EXPECT_NEAR(10, (r.modelTransform * r.center).x, 1e-9);  // ... under its placement
  }
  // The wireframe draws the edges unmoved and the isolines moved.
  rec.clear();
  ASSERT_EQ(1, m->drawWireframe(b, 4, 0, world()));
  EXPECT_EQ(before, b->transform());
  for (const OdGiRecord& r : rec.records()) {
    // Unlike drawEdges, the wireframe pushes no model transform, so any placement has to be in the
    // coordinates themselves.
    EXPECT_TRUE(r.modelTransform == OdGeMatrix3d());
    if (r.kind == OdGiRecord::kCircle) {
      EXPECT_NEAR(0, r.center.x, 1e-9);
    } else {
      // The lines stand on a cylinder of radius 1 about x = 10, so their middles lie between 9 and
      // 11; hence the tolerance of 1.
      EXPECT_NEAR(10, 0.5 * (r.points[0].x + r.points[1].x), 1 + 1e-9);
    }
  }
  EXPECT_EQ(4, kindsOf(rec.records())[OdGiRecord::kPolyline]);
  api_del_entity(b);
}

TEST_F(DrawTest, LoopsTakeTheirEdgesColoursAndTheStartColourOtherwise) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  FACE* top = b->lump()->shell()->face();
  COEDGE* c = top->loop()->start();
  // The attribute attaches itself to the edge passed in, which is why the pointer is not kept.
  new md::CMdAcadColorAttrib(c->edge(), 1);
  new md::CMdAcadColorAttrib(c->next()->edge(), 5);
  rec.traits().setColor(3);
  ASSERT_EQ(1, m->drawLoops(top, world()));
  ASSERT_EQ(4u, rec.records().size());
  // Records follow the loop from its start coedge: the edges coloured 1 and 5, then two without a
  // colour. Those must show 3, so the 5 may not carry over.
  EXPECT_EQ(1, rec.records()[0].traits.color);
  EXPECT_EQ(5, rec.records()[1].traits.color);
  EXPECT_EQ(3, rec.records()[2].traits.color);
  EXPECT_EQ(3, rec.records()[3].traits.color);
  // The whole body: every face's loop, shared edges twice.
  rec.clear();
  ASSERT_EQ(1, m->drawLoops(b, world()));
  // 6 faces with 4 coedges each make 24, twice the box's 12 edges.
  EXPECT_EQ(24u, rec.records().size());
  api_del_entity(b);
}

TEST_F(DrawTest, EdgeColoursAreSetAroundEachEdgeAndTheTrueColourComesBack) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ENTITY_LIST edges;
  api_get_edges(b, edges);
  new md::CMdAcadColorAttrib(edges[0], 2);
  OdCmEntityColor green;
  green.setColorIndex(3);
  rec.traits().setTrueColor(green);
  ASSERT_EQ(1, m->drawEdges(b, world()));
  EXPECT_EQ(2, rec.records()[0].traits.color);
  // The second edge has no colour of its own, so the first edge's 2 must be gone again before it
  // is drawn.
  EXPECT_EQ(3, rec.records()[1].traits.color);
  EXPECT_EQ(3, rec.currentTraits().color);
  api_del_entity(b);
}

TEST_F(DrawTest, ASphereSilhouetteIsARingAroundItsEquatorSeenFromAbove) {
  BODY* s = sphere(3);
  ASSERT_EQ(1, m->drawSilhouette(s, rec.viewportDraw()));
  const auto& records = rec.records();
  ASSERT_GT(records.size(), 16u);
  std::map<std::pair<long, long>, int> ends;
  for (const OdGiRecord& r : records) {
    EXPECT_EQ(OdGiRecord::kPolyline, r.kind);
    EXPECT_EQ(256, r.traits.color);
    ASSERT_EQ(2u, r.points.size());
    for (const OdGePoint3d& p : r.points) {
      EXPECT_NEAR(3, p.distanceTo(OdGePoint3d::kOrigin), 0.05);
      // The ring is made of short chords and need not lie exactly on the equator, so z is only
      // held within 1 and the radius within 0.05.
      EXPECT_LT(std::fabs(p.z), 1.0);
      // Rounding to a millionth turns nearly equal ends into the same key. Two chords that meet
      // count 2 there, while a loose end would leave an odd count.
      ends[{std::lround(p.x * 1e6), std::lround(p.y * 1e6)}]++;
    }
  }
  for (const auto& e : ends) EXPECT_EQ(0, e.second % 2);  // closed: every end meets another
  api_del_entity(s);
}
TEST_F(DrawTest, IsolinesStopAtAHoleInTheirFace) {
  BODY* b = cylinder(2, 10);
  ENTITY* tool = nullptr;
  // The tool lies along x at z = 5 and is longer than the body is wide, so it pierces the side
  // twice, at 0 and 180 degrees.
  ASSERT_EQ(1, m->createCylinder(OdGePoint3d(-3, 0, 5), 1, OdGePoint3d(3, 0, 5), nullptr, 256, tool));
  BODY* holed = nullptr;
  ASSERT_EQ(1, m->subtract(static_cast<BODY*>(tool), b, holed));
  ASSERT_NE(nullptr, holed);
  ASSERT_EQ(1, m->drawIsolines(holed, 4, 0, world()));
  // The lines at 0 and 180 degrees cross the hole (z 4 to 6) and come in two pieces; 90 and 270 do not.
  // The side's lines at 0 and 180 degrees cross the hole (z 4 to 6) and come in two pieces each; the
  // hole's wall has its own four lines across.
  int along = 0, across = 0;
  double length = 0;
  for (const OdGiRecord& r : rec.records()) {
    ASSERT_EQ(OdGiRecord::kPolyline, r.kind);
    // The hole's axis is horizontal, so its wall's lines have equal z at both ends; the side's
    // lines are vertical.
    if (std::fabs(r.points[0].z - r.points[1].z) < 1e-9) {
      ++across;
      continue;
    }
    ++along;
    length += r.points[0].distanceTo(r.points[1]);
    for (const OdGePoint3d& p : r.points) {
      // At y = 0 the hole spans its full diameter, z 4 to 6, so no piece may end inside that
      // range.
      if (std::fabs(p.y) < 1e-6) {
        EXPECT_FALSE(p.z > 4 + 1e-4 && p.z < 6 - 1e-4) << p.z;
      }
    }
  }
  // Two whole lines and two lines in two pieces: 2 + 2 x 2 = 6.
  EXPECT_EQ(6, along);
  EXPECT_EQ(4, across);
  // Four lines of 10, less a gap of 2 in two of them, leave 36.
  EXPECT_NEAR(4 * 10 - 2 * 2, length, 1e-4);
  api_del_entity(holed);
}
