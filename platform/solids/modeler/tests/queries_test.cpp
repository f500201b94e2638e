// Body and subentity queries: extents in placements, the placement itself, the plane of a region, the
// first point, references of faces and edges, loops, body kinds, materials, mappers and colours.
#include "Ge/GeCircArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "md_fixture.h"

namespace {

// Builds small bodies, asks the modeler about them and compares the answers with figures known
// from the shapes. The makers check their own creation and hand over a raw body that the test
// deletes, while sheetOf uses up the body it is given. In the queries checked here 1 means an
// answer and 0 means none. References come back in arrays of heap objects, which free() deletes
// apart from the body they point into.
struct QueryTest : ModelerTest {
  BODY* cylinder() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, 2), nullptr, 256, e));
    return static_cast<BODY*>(e);
  }
  BODY* sphere() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createSphere(SPAposition(0, 0, 0), 1, nullptr, 256, e));
    return static_cast<BODY*>(e);
  }
  // A circle of radius 2 about (1, 2, 3) with its normal along Z, so the region lies in the plane
  // z = 3.
  BODY* disc() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createRegionFromCurve(MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(1, 2, 3), OdGeVector3d::kZAxis, 2)),
                                          256, e));
    return static_cast<BODY*>(e);
  }
  // Sheet bodies of copies of some faces of a body (the body deleted).
  BODY* sheetOf(BODY* b, std::initializer_list<int> which) {
    ENTITY_LIST faces, picked, sheets;
    api_get_faces(b, faces);
    // The indices count in the order api_get_faces lists the faces, and at least one is needed
    // because sheets[0] becomes the result.
    for (int i : which) picked.add(faces[i]);
    EXPECT_TRUE(api_unhook_faces(picked, false, sheets).ok());
    api_del_entity(b);
    BODY* out = static_cast<BODY*>(sheets[0]);
    // Each further sheet is merged into the first and is gone as a body of its own afterwards.
    // With one index the loop does not run.
    for (int i = 1; i < sheets.count(); ++i) EXPECT_TRUE(api_combine_body(static_cast<BODY*>(sheets[i]), out).ok());
    return out;
  }
  // Only for arrays a query filled with heap references. An array holding the address of a local
  // reference must not come here.
  static void free(MdSubentRefArray& refs) {
    for (MdSubentRef* r : refs) delete r;
    refs.clear();
  }
};

}  // namespace

TEST_F(QueryTest, BoxesFollowThePlacementAndTheMatrix) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  OdGeMatrix3d m0;
  ASSERT_EQ(1, m->getBodyTransform(b, m0));
  EXPECT_TRUE(m0 == OdGeMatrix3d());
  // The kernel notes the move as the body's transform and leaves the geometry where it was, which
  // is what getBodyTransform then reads.
  ASSERT_TRUE(api_transform_entity(b, translate_transf(SPAvector(5, 0, 0))).ok());
  ASSERT_EQ(1, m->getBodyTransform(b, m0));
  EXPECT_TRUE(m0 == OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  OdGeExtents3d ext;
  ASSERT_EQ(1, m->getBoundingBox(b, ext, nullptr));
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(5, 0, 0))) << ext.minPoint().x;
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(6, 1, 1)));
  OdGeMatrix3d up = OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0));
  // The matrix comes on top of the placement: the low corner (0, 0, 0) goes to (5, 0, 0) by the
  // body's own move and to (5, 5, 0) by this one.
  ASSERT_EQ(1, m->getBoundingBox(b, ext, &up));
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(5, 5, 0)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(6, 6, 1)));
  // Listing the faces folds the placement into the geometry.
  MdSubentRefArray faces;
  ASSERT_EQ(1, m->getFaces(b, faces));
  EXPECT_EQ(6u, faces.size());
  EXPECT_EQ(nullptr, b->transform());
  // With the transform gone, a box still running from 5 to 6 in x shows that the move went into
  // the geometry and was not dropped.
  SPAbox world = get_body_box(b);
  EXPECT_NEAR(5, world.low().x(), 1e-9);
  EXPECT_NEAR(6, world.high().x(), 1e-9);
  for (MdSubentRef* r : faces) EXPECT_EQ(1, r->type);
  free(faces);
  api_del_entity(b);
}

TEST_F(QueryTest, ARegionsPlaneHasItsNormalAndTheVAxisNormalCrossU) {
  BODY* d = disc();
  OdGePlane plane;
  ASSERT_EQ(1, m->getPlane(d, plane));
  // Parallel either way round passes, so the side the region faces is left open here.
  EXPECT_TRUE(plane.normal().isParallelTo(OdGeVector3d::kZAxis));
  OdGePoint3d origin;
  OdGeVector3d u, v;
  plane.get(origin, u, v);
  EXPECT_NEAR(3, origin.z, 1e-9);
  EXPECT_NEAR(1, u.length(), 1e-12);
  // Origin, u and v may be chosen freely in the plane, but u, v and the normal must form a
  // right-handed frame.
  EXPECT_TRUE(v.isEqualTo(plane.normal().crossProduct(u)));
  BODY* s = sphere();
  EXPECT_EQ(0, m->getPlane(s, plane));
  api_del_entity(d);
  api_del_entity(s);
}

TEST_F(QueryTest, BodyKinds) {
  BODY* cyl = cylinder();
  ENTITY_LIST cylFaces;
  api_get_faces(cyl, cylFaces);
  // The index of the curved side is found on one cylinder and used on others made with the same
  // arguments, so it relies on their faces being listed in the same order.
  int side = 0;
  for (int i = 0; i < cylFaces.count(); ++i)
    if (!is_PLANE(static_cast<FACE*>(cylFaces[i])->geometry())) side = i;
  BODY* wire = md::makeWireFromCurve(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)));
  BODY* twoCurved = sheetOf(sphere(), {0});
  BODY* other = sheetOf(cylinder(), {side});
  // From here twoCurved holds both sheets and other is no longer a body to delete.
  ASSERT_TRUE(api_combine_body(other, twoCurved).ok());
  struct Case {
    const char* what;
    ENTITY* body;
    // The codes as the rows show them: 2 for a solid, 3 for one planar face, 4 for one curved
    // face, 1 for a wire and also for an open body of several curved faces.
    int32_t code;
  } cases[] = {
      {"a box", box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1)), 2},
      {"a planar face", disc(), 3},
      {"a cylindrical face", sheetOf(cylinder(), {side}), 4},
      {"a wire", wire, 1},
      {"two curved faces, open", twoCurved, 1},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a call that returns 1 without writing the code fails.
    int32_t code = -1;
    EXPECT_EQ(1, m->getBodyType(c.body, code)) << c.what;
    EXPECT_EQ(c.code, code) << c.what;
    api_del_entity(c.body);
  }
  // A body without faces that is neither a wire nor mixed stays unclassified.
  BODY* empty = nullptr;
  ASSERT_TRUE(api_body(empty).ok());
  int32_t code = -1;
  EXPECT_EQ(1, m->getBodyType(empty, code));
  EXPECT_EQ(0, code);
  api_del_entity(empty);
  api_del_entity(cyl);
}

TEST_F(QueryTest, ReferencesOfFacesAndEdges) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  MdSubentRefArray edges, faceEdges, faces;
  ASSERT_EQ(1, m->getEdges(b, edges));
  EXPECT_EQ(12u, edges.size());
  ASSERT_EQ(1, m->getFaces(b, faces));
  ASSERT_EQ(1, m->getFaceEdges(*faces[0], faceEdges));
  EXPECT_EQ(4u, faceEdges.size());
  for (MdSubentRef* r : faceEdges) EXPECT_EQ(2, r->type);
  int32_t count = 0;
  ASSERT_EQ(1, m->getFaceCount(b, count));
  EXPECT_EQ(6, count);
  MdEntityArray ids;
  ids.append(b);
  // The array already holds the body, so the edge lands at index 1.
  ASSERT_EQ(1, m->getSubentIds(*edges[3], ids));
  ASSERT_EQ(2u, ids.size());  // appended to what was there: exactly the edge
  EXPECT_EQ(edges[3]->entity, ids[1]);
  ids.clear();
  ASSERT_EQ(1, m->getSubentIds(*faces[0], ids));
  ASSERT_EQ(5u, ids.size());  // its four edges, then the face
  EXPECT_EQ(faces[0]->entity, ids[4]);
  bool planar = false;
  ASSERT_EQ(1, m->isPlanarFace(*faces[0], planar));
  EXPECT_TRUE(planar);
  // One outer loop for each of the six faces. The curves belong to the caller and go back through
  // md::freeKit.
  OdArray<OdGeCompositeCurve3d*> loops;
  ASSERT_EQ(1, m->getLoopCurves(b, loops));
  EXPECT_EQ(6u, loops.size());
  for (OdGeCompositeCurve3d* c : loops) md::freeKit(c);
  SPAposition start;
  ASSERT_EQ(1, m->getStartPoint(b, start));
  SPAposition a, e;
  // The start point is tied to the first edge that getEdges lists, at that edge's start.
  api_get_curve_ends(static_cast<EDGE*>(edges[0]->entity), a, e);
  EXPECT_TRUE(start == a);
  BODY* s = sphere();
  EXPECT_EQ(0, m->getStartPoint(s, start));  // no edge, no start
  free(edges);
  free(faceEdges);
  free(faces);
  api_del_entity(b);
  api_del_entity(s);
}

TEST_F(QueryTest, MaterialsMappersAndColoursReadBack) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  FACE* f = b->lump()->shell()->face();
  MdSubentRef face{1, f};
  // Values that no query should produce, so the checks below can tell an untouched output from a
  // written one.
  int32_t material = -1, colour = -1;
  MdMaterialMapper mapper{{9, 9, 9, 9}, OdGeMatrix3d()};
  EXPECT_EQ(0, m->getSubentMaterial(face, material));
  EXPECT_EQ(-1, material);
  EXPECT_EQ(0, m->getSubentMaterialMapper(face, mapper));
  EXPECT_EQ(9, mapper.values[0]);
  EXPECT_EQ(0, m->hasSubentColor(face, colour));
  // Unlike material and mapper, the colour is written even when the answer is 0: it reads 256.
  EXPECT_EQ(256, colour);
  EXPECT_EQ(0, m->hasFaceColors(b));
  ASSERT_EQ(1, m->setSubentMaterial(face, 17));
  OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  ASSERT_EQ(1, m->setSubentMaterialMapper(face, MdMaterialMapper{{1, 2, 3, 4}, shift}));
  MdSubentRefArray one;
  // The array holds the address of a local, so it is not passed to free().
  one.append(&face);
  // No body is given; the face reference alone is enough to place the colour.
  ASSERT_EQ(1, m->setFaceColor(nullptr, one, 5));
  ASSERT_EQ(1, m->getSubentMaterial(face, material));
  EXPECT_EQ(17, material);
  ASSERT_EQ(1, m->getSubentMaterialMapper(face, mapper));
  EXPECT_EQ(1, mapper.values[0]);
  EXPECT_EQ(2, mapper.values[1]);
  EXPECT_EQ(2, mapper.values[2]);
  EXPECT_EQ(4, mapper.values[3]);
  EXPECT_TRUE(mapper.transform == shift);
  EXPECT_EQ(1, m->hasSubentColor(face, colour));
  EXPECT_EQ(5, colour);
  EXPECT_EQ(1, m->hasFaceColors(b));
  EXPECT_EQ(0, m->getSubentMaterial(MdSubentRef{1, nullptr}, material));
  api_del_entity(b);
}
