// Booleans and copies, subentity references, measures.
#include "Ge/GeCircArc3d.h"
#include "md_fixture.h"

namespace {
OdGeMatrix3d moved(double x, double y, double z) { return OdGeMatrix3d::translation(OdGeVector3d(x, y, z)); }
}  // namespace

TEST_F(ModelerTest, BooleansOfTwoOverlappingCubes) {
  // (0,0,0)-(2,2,2) and (1,1,1)-(3,3,3): union 15, blank minus tool 7, common 1; also placed away
  // from the origin and turned (the same figures), and front and side views of the same boxes.
  const OdGeMatrix3d places[] = {OdGeMatrix3d(), moved(1000, -500, 250),
                                 OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d(1, 0, 0)),
                                 OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d(0, 1, 0)) * moved(-3e4, 0, 7)};
  for (const OdGeMatrix3d& place : places) {
    // The operations share one signature, so a pointer to member runs them all through the same
    // steps. The tool is the first argument and the blank the second.
    struct Op {
      const char* name;
      int32_t (IModeler::*op)(BODY*, BODY*, BODY*&);
      double volume;
    } ops[] = {{"unite", &IModeler::unite, 15}, {"subtract", &IModeler::subtract, 7}, {"intersect", &IModeler::intersect, 1}};
    for (const Op& op : ops) {
      SCOPED_TRACE(op.name);
      // Counted before the inputs are made. The operation consumes both and the result is deleted,
      // so the count has to return to this number.
      long live = acis_test::liveEntities();
      BODY* tool = box(SPAposition(1, 1, 1), OdGePoint3d(3, 3, 3), 256, &place);
      BODY* blank = box(SPAposition(0, 0, 0), OdGePoint3d(2, 2, 2), 256, &place);
      BODY* out = nullptr;
      ASSERT_EQ(1, (m->*op.op)(tool, blank, out));
      ASSERT_NE(nullptr, out);
      EXPECT_NEAR(op.volume, volume(out), 1e-9);
      // Both inputs are gone: only the result is left.
      ENTITY* e = out;
      // deleteEntity takes an ENTITY pointer by reference, so a variable of exactly that type is
      // needed.
      m->deleteEntity(e);
      EXPECT_EQ(live, acis_test::liveEntities());
    }
  }
}

TEST_F(ModelerTest, BooleanFailuresLeaveTheBodies) {
  BODY* a = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  BODY* b = box(SPAposition(5, 5, 5), OdGePoint3d(6, 6, 6));
  // Counted with both bodies in place: an equal count afterwards means that neither was consumed
  // and nothing was left over.
  long live = acis_test::liveEntities();
  BODY* out = reinterpret_cast<BODY*>(1);
  // The boxes lie apart, so there is no common volume. That counts as a failure: 0, an error
  // number, and an output that keeps its start value.
  EXPECT_EQ(0, m->intersect(a, b, out));
  EXPECT_EQ(1, m->getLastError());
  EXPECT_EQ(reinterpret_cast<BODY*>(1), out);
  EXPECT_EQ(live, acis_test::liveEntities());
  EXPECT_NEAR(1, volume(a), 1e-9);
  EXPECT_NEAR(1, volume(b), 1e-9);
  // A union with a copy of itself is the same shape.
  BODY* c = nullptr;
  // A union uses up both its inputs, so the second operand is a copy and not the same body.
  ASSERT_EQ(1, m->copyBody(a, c));
  out = nullptr;
  EXPECT_EQ(1, m->unite(c, a, out));
  EXPECT_NEAR(1, volume(out), 1e-9);
  // Both a and c went into the union. The casts give the list one element type.
  for (ENTITY* e : {(ENTITY*)out, (ENTITY*)b}) m->deleteEntity(e);
  ENTITY* none = nullptr;
  // Deleting a null pointer is accepted and changes nothing.
  m->deleteEntity(none);
  EXPECT_EQ(nullptr, none);
}

TEST_F(ModelerTest, CopyBodyAnswersZeroWithoutACopy) {
  // The kernel made no copy: 0, and the kernel's error number stands.
  BODY* copy = reinterpret_cast<BODY*>(1);
  // The output is set to null on failure, while the failed intersect above leaves its output
  // alone.
  EXPECT_EQ(0, m->copyBody(nullptr, copy));
  EXPECT_EQ(nullptr, copy);
  EXPECT_EQ(ACIS_NULL_ENTITY, m->getLastError());
  BODY* a = box(SPAposition(0, 0, 0), OdGePoint3d(1, 2, 3), 4);
  EXPECT_EQ(1, m->copyBody(a, copy));
  // A success resets the number the failed copy left.
  EXPECT_EQ(0, m->getLastError());
  EXPECT_NEAR(6, volume(copy), 1e-9);
  for (ENTITY* e : {(ENTITY*)a, (ENTITY*)copy}) m->deleteEntity(e);
}

TEST_F(ModelerTest, SubentityReferences) {
  ENTITY* cyl = nullptr;
  ASSERT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, 2), nullptr, 256, cyl));
  ENTITY_LIST faces, edges, loops, vertices;
  api_get_faces(cyl, faces);
  api_get_edges(cyl, edges);
  api_get_loops(cyl, loops);
  api_get_vertices(cyl, vertices);
  // The 7 is a start value that shows whether a refused call wrote to the record. A loop and a
  // whole body are both refused.
  MdSubentRef ref{7, nullptr};
  EXPECT_EQ(0, m->makeSubentRef(nullptr, loops[0], ref));
  EXPECT_EQ(0, m->makeSubentRef(nullptr, cyl, ref));
  EXPECT_EQ(7, ref.type);
  EXPECT_EQ(1, m->makeSubentRef(nullptr, edges[0], ref));
  EXPECT_EQ(2, ref.type);
  MdSubentRef empty{1, nullptr};
  ENTITY* e = cyl;
  // For a reference without an entity the two calls differ only in their result, 0 and 1. Both
  // clear the output, so e is filled again in between.
  EXPECT_EQ(0, m->getSubentEntity(nullptr, empty, e));
  EXPECT_EQ(nullptr, e);
  e = cyl;
  EXPECT_EQ(1, m->getSubentEntityAny(nullptr, empty, e));
  EXPECT_EQ(nullptr, e);
  // Surface and curve kinds: the side face a cone (1), the caps planes, the edges ellipses.
  int32_t kinds[3] = {-1, -1, -1};
  for (int i = 0; i < 3; ++i) {
    MdSubentRef f{1, faces[i]};
    EXPECT_EQ(1, m->getFaceSurfaceType(f, kinds[i]));
  }
  // Sorted because the order of the faces in the list is not relied on: the kinds become 0, 0, 1.
  // A kind left unwritten would show up as -1 in front.
  std::sort(kinds, kinds + 3);
  EXPECT_EQ(0, kinds[0]);
  EXPECT_EQ(1, kinds[2]);
  int32_t kind = -1;
  MdSubentRef edgeRef{2, edges[0]};
  // A reference to an edge is refused where a face is wanted.
  EXPECT_EQ(0, m->getFaceSurfaceType(edgeRef, kind));
  EXPECT_EQ(1, m->getEdgeCurveType(edgeRef, kind));
  EXPECT_EQ(1, kind);
  // Vertices of a moved body come back moved.
  OdGeMatrix3d place = moved(10, 20, 30);
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), 256, &place);
  ENTITY_LIST bv;
  api_get_vertices(b, bv);
  // Filled completely before any address is taken below, since a growing vector moves its elements
  // and would leave the references dangling.
  std::vector<MdSubentRef> recs;
  for (int i = 0; i < bv.count(); ++i) recs.push_back({3, bv[i]});
  MdSubentRefArray vrefs;
  for (auto& r : recs) vrefs.append(&r);
  OdGePoint3dArray points;
  EXPECT_EQ(1, m->getVertexPositions(b, vrefs, points));
  ASSERT_EQ(8u, points.size());
  // The cube was placed by (10, 20, 30), so x starts at 10 and z at 30. The bounds leave 0.001 for
  // rounding.
  for (const OdGePoint3d& p : points) EXPECT_GE(p.x, 9.999);
  for (const OdGePoint3d& p : points) EXPECT_GE(p.z, 29.999);
  // extractFaces: an edge among the faces refuses the lot.
  MdSubentRef f0{1, faces[0]}, e0{2, edges[0]};
  MdSubentRefArray mixed;
  mixed.append(&f0);
  mixed.append(&e0);
  MdBodyArray bodies;
  OdArray<uint8_t> planar;
  EXPECT_EQ(0, m->extractFaces(nullptr, mixed, bodies, planar));
  EXPECT_TRUE(bodies.isEmpty());
  MdSubentRefArray one;
  one.append(&f0);
  EXPECT_EQ(1, m->extractFaces(nullptr, one, bodies, planar));
  ASSERT_EQ(1u, bodies.size());
  FACE* sheetFace = md::firstFaceOfBody(bodies[0]);
  ASSERT_NE(nullptr, sheetFace);
  // The single face now stands as a sheet with both sides open.
  EXPECT_EQ(DOUBLE_SIDED, sheetFace->sides());
  // Extraction takes the face out of its body: the cylinder had three and keeps two.
  EXPECT_EQ(count(cyl, api_get_faces), 2);
  MdCurveArray curves;
  MdSubentRefArray noEdges;
  // A filler entry, there to show that the refused call does not clear the array.
  curves.append(nullptr);
  EXPECT_EQ(0, m->edgesToCurves(nullptr, noEdges, curves));
  EXPECT_EQ(1u, curves.size());  // untouched
  for (ENTITY* x : {(ENTITY*)cyl, (ENTITY*)b, (ENTITY*)bodies[0]}) m->deleteEntity(x);
}

TEST_F(ModelerTest, MeasuresByHand) {
  // A cylinder of radius 1 and height 2: volume 2 pi, area 6 pi; a pyramid of height 10, 4 sides,
  // radius 5: volume 500/3. Standing in the front and side views too.
  const OdGePoint3d tops[] = {OdGePoint3d(0, 0, 2), OdGePoint3d(0, -2, 0), OdGePoint3d(2, 0, 0)};
  // The same height of 2 along each axis, so neither measure may depend on the direction. The area
  // is the side, 4 pi, plus two caps of pi each.
  for (const OdGePoint3d& top : tops) {
    ENTITY* cyl = nullptr;
    OdGeMatrix3d place = moved(-5000, 300, 12);
    ASSERT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 1, top, &place, 256, cyl));
    EXPECT_NEAR(2 * M_PI, volume(static_cast<BODY*>(cyl)), 1e-9);
    double area = 0;
    EXPECT_EQ(1, m->getArea(cyl, area));
    EXPECT_NEAR(6 * M_PI, area, 1e-6);
    m->deleteEntity(cyl);
  }
  ENTITY* pyr = nullptr;
  // The radius reaches the corners of the base, so the square has an area of 2 * 5 * 5 = 50, and
  // the volume is 50 * 10 / 3.
  ASSERT_EQ(1, m->createPyramid(10, 4, 5, 0, 256, pyr));
  EXPECT_NEAR(500.0 / 3, volume(static_cast<BODY*>(pyr)), 1e-9);
  m->deleteEntity(pyr);
}

TEST_F(ModelerTest, MassProperties) {
  BODY* a = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  BODY* b = box(SPAposition(3, 0, 0), OdGePoint3d(4, 1, 1));
  MdBodyArray both;
  both.append(a);
  both.append(b);
  MdMassProperties rec{};
  // A value no radius of gyration can have, so a field left unwritten would be noticed.
  rec.gyration[0] = -7;
  EXPECT_EQ(1, m->getMassProperties(both, OdGeMatrix3d(), rec));
  EXPECT_NEAR(2, rec.volume, 1e-9);
  EXPECT_NEAR(0, rec.boxMin[0], 1e-9);
  EXPECT_NEAR(4, rec.boxMax[0], 1e-9);
  // The mean of the two cube centres, 0.5 and 3.5, as their volumes are equal.
  EXPECT_NEAR(2, rec.centroid[0], 1e-9);
  // The radius of gyration is the root of moment over mass, and the 2 is the volume of both cubes
  // together.
  EXPECT_NEAR(std::sqrt(rec.moments[0] / 2), rec.gyration[0], 1e-12);
  // Moved by (10, 0, 0): the centroid moves with it; the caller's bodies are untouched.
  MdMassProperties moved10{};
  EXPECT_EQ(1, m->getMassProperties(both, moved(10, 0, 0), moved10));
  EXPECT_NEAR(12, moved10.centroid[0], 1e-9);
  EXPECT_NEAR(1, volume(a), 1e-9);
  // No bodies: nothing to measure, 0, the record as it was.
  MdMassProperties untouched{};
  // Marks the record, so that a refused call which wrote to it would show.
  untouched.volume = 123;
  EXPECT_EQ(0, m->getMassProperties(MdBodyArray(), OdGeMatrix3d(), untouched));
  EXPECT_EQ(123, untouched.volume);
  MdBodyArray bad;
  // One null entry refuses the whole list.
  bad.append(nullptr);
  EXPECT_EQ(0, m->getMassProperties(bad, OdGeMatrix3d(), untouched));
  EXPECT_EQ(123, untouched.volume);
  for (ENTITY* e : {(ENTITY*)a, (ENTITY*)b}) m->deleteEntity(e);
}

TEST_F(ModelerTest, RegionPropertiesAndPerimeters) {
  // Regions from the planar faces of boxes: two in the plane z = 1, one in z = 5 (left out).
  BODY* lower = box(SPAposition(0, 0, 0), OdGePoint3d(2, 3, 1));
  BODY* other = box(SPAposition(10, 0, 0), OdGePoint3d(11, 1, 1));
  BODY* higher = box(SPAposition(0, 0, 4), OdGePoint3d(2, 2, 5));
  // Splits a body into regions and returns the one facing up. The others are deleted here, the
  // body itself stays, and null comes back when no region faces up.
  auto topRegion = [&](BODY* b) {
    MdBodyArray regions;
    EXPECT_EQ(1, m->explodeToRegions(b, regions));
    BODY* keep = nullptr;
    for (BODY* r : regions) {
      const plane& p = static_cast<PLANE*>(md::firstFaceOfBody(r)->geometry())->def();
      FACE* f = md::firstFaceOfBody(r);
      // The plane's normal belongs to the surface, and a reversed face points the other way, so
      // the sign is turned to get the normal of the face.
      double nz = p.normal.z() * (f->sense() == REVERSED ? -1 : 1);
      // The faces of a box have a normal z of 1, 0 or -1, so 0.5 picks out the top alone.
      if (!keep && nz > 0.5) keep = r;
      else api_del_entity(r);
    }
    return keep;
  };
  BODY* r1 = topRegion(lower);
  BODY* r2 = topRegion(other);
  BODY* r3 = topRegion(higher);
  ASSERT_TRUE(r1 && r2 && r3);
  double p = 0;
  EXPECT_EQ(1, m->getPerimeter(r1, p));
  EXPECT_NEAR(10, p, 1e-9);
  MdBodyArray regions;
  regions.append(r1);
  regions.append(r2);
  regions.append(r3);
  MdRegionProperties rec{};
  EXPECT_EQ(1, m->getRegionProperties(regions, OdGeMatrix3d(), rec));
  // The 2 x 3 and 1 x 1 tops give an area of 6 + 1 and a perimeter of 10 + 4. Had the region in z
  // = 5 been counted, it would have added 4 and 8.
  EXPECT_NEAR(6 + 1, rec.area, 1e-6);
  EXPECT_NEAR(10 + 4, rec.perimeter, 1e-6);
  EXPECT_NEAR(0, rec.boxMin[0], 1e-9);
  EXPECT_NEAR(11, rec.boxMax[0], 1e-9);
  for (ENTITY* e : {(ENTITY*)lower, (ENTITY*)other, (ENTITY*)higher, (ENTITY*)r1, (ENTITY*)r2, (ENTITY*)r3})
    m->deleteEntity(e);
}
