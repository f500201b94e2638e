// Topology builders: polyhedra from face records, bodies around loose topology, covered wires, regions.
#include "Ge/GeCircArc3d.h"
#include "md_fixture.h"

namespace {
OdGePoint3dArray points(std::initializer_list<OdGePoint3d> ps) {
  OdGePoint3dArray a;
  for (const OdGePoint3d& p : ps) a.append(p);
  return a;
}

// A polyhedron built under the lock as the operations build theirs.
BODY* mesh(const OdGePoint3dArray& v, const std::vector<AsMeshFace>& f) {
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  return md::makeBodyFromMesh(v, f);
}
}  // namespace

TEST_F(ModelerTest, PolyhedraFromFaceRecords) {
  // A tetrahedron away from the origin: 4 faces, 6 edges, 12 coedges, 4 vertices; every edge has two
  // partner coedges, one forward and one reversed.
  BODY* tet = mesh(points({{10, 10, 10}, {12, 10, 10}, {10, 12, 10}, {10, 10, 12}}),
                   {{{1, 3, 2, 0}}, {{1, 2, 4, 0}}, {{2, 3, 4, 0}}, {{3, 1, 4, 0}}});
  ASSERT_NE(nullptr, tet);
  EXPECT_EQ(4, count(tet, api_get_faces));
  EXPECT_EQ(6, count(tet, api_get_edges));
  EXPECT_EQ(12, count(tet, api_get_coedges));
  EXPECT_EQ(4, count(tet, api_get_vertices));
  ENTITY_LIST edges;
  api_get_edges(tet, edges);
  for (int i = 0; i < edges.count(); ++i) {
    COEDGE* c = static_cast<EDGE*>(edges[i])->coedge();
    ASSERT_NE(nullptr, c->partner());
    EXPECT_EQ(c->partner()->partner(), c);
    EXPECT_NE(c->sense(), c->partner()->sense());
  }
  EXPECT_NEAR(8.0 / 6, volume(tet), 1e-9);
  api_del_entity(tet);

  // A cube of six quadrilaterals: 12 edges, each face's normal following its corner order (outward).
  OdGePoint3dArray cube = points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
  std::vector<AsMeshFace> quads = {{{1, 4, 3, 2}}, {{5, 6, 7, 8}}, {{1, 2, 6, 5}},
                                   {{2, 3, 7, 6}}, {{3, 4, 8, 7}}, {{4, 1, 5, 8}}};
  BODY* c = mesh(cube, quads);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(12, count(c, api_get_edges));
  ENTITY_LIST faces;
  api_get_faces(c, faces);
  for (int i = 0; i < faces.count(); ++i) {
    const plane& p = static_cast<PLANE*>(static_cast<FACE*>(faces[i])->geometry())->def();
    SPAvector out = p.root_point - SPAposition(0.5, 0.5, 0.5);
    EXPECT_GT(p.normal % out, 0) << i;
  }
  EXPECT_NEAR(1, volume(c), 1e-9);
  api_del_entity(c);

  // Records that yield no face: (0,0,0,0), a zero before a used entry, a number outside 1..n.
  std::vector<AsMeshFace> bad = {{{0, 0, 0, 0}}, {{1, 0, 2, 3}}, {{1, 2, 9, 0}}, {{-1, 2, 3, 0}}, {{1, 2, 3, 0}}};
  BODY* odd = mesh(cube, bad);
  ASSERT_NE(nullptr, odd);
  EXPECT_EQ(1, count(odd, api_get_faces));
  api_del_entity(odd);
  // An empty vertex list: no face, a shell without faces.
  BODY* none = mesh(OdGePoint3dArray(), {{{1, 2, 3, 0}}});
  ASSERT_NE(nullptr, none);
  EXPECT_EQ(0, count(none, api_get_faces));
  EXPECT_NE(nullptr, none->lump()->shell());
  api_del_entity(none);
}

TEST_F(ModelerTest, BodiesAroundLooseTopology) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  EXPECT_EQ(b, md::makeBodyFromEntity(b));
  ENTITY* copy = nullptr;
  ASSERT_TRUE(api_copy_entity_contents(b->lump()->shell()->face(), copy).ok());
  BODY* around = md::makeBodyFromEntity(copy);
  ASSERT_NE(nullptr, around);
  EXPECT_EQ(around, around->lump()->body());
  EXPECT_EQ(around->lump(), around->lump()->shell()->lump());
  EXPECT_EQ(copy, around->lump()->shell()->face());
  EXPECT_EQ(around->lump()->shell(), static_cast<FACE*>(copy)->shell());
  // Other kinds: the kernel's API error, nothing made.
  long live = acis_test::liveEntities();
  EXPECT_EQ(nullptr, md::makeBodyFromEntity(static_cast<FACE*>(copy)->loop()));
  EXPECT_EQ(API_FAILED, md::lastError);
  EXPECT_EQ(live, acis_test::liveEntities());
  api_del_entity(around);
  api_del_entity(b);
}

TEST_F(ModelerTest, CoveringPlanarWires) {
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  auto wire = [](std::initializer_list<SPAposition> ps) {
    std::vector<SPAposition> v(ps);
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_wire(nullptr, (int)v.size(), v.data(), w).ok());
    return w;
  };
  // A square seen in the front view (the plane y = 5), covered without a direction: both sides outside.
  BODY* sq = wire({{0, 5, 0}, {2, 5, 0}, {2, 5, 2}, {0, 5, 2}, {0, 5, 0}});
  EXPECT_EQ(1, md::coverPlanarWire(sq, nullptr));
  FACE* f = md::firstFaceOfBody(sq);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(DOUBLE_SIDED, f->sides());
  EXPECT_EQ(BOTH_OUTSIDE, f->cont());
  double area = md::computeEntityArea(f);
  EXPECT_NEAR(4, area, 1e-9);
  api_del_entity(sq);
  // With a direction: the face's outside follows it, either way.
  for (double d : {1.0, -1.0}) {
    BODY* w = wire({{0, 5, 0}, {2, 5, 0}, {2, 5, 2}, {0, 5, 2}, {0, 5, 0}});
    double dir[3] = {0, d, 0};
    EXPECT_EQ(1, md::coverPlanarWire(w, dir));
    FACE* face = md::firstFaceOfBody(w);
    const plane& p = static_cast<PLANE*>(face->geometry())->def();
    double out = (p.normal % SPAvector(0, 1, 0)) * (face->sense() == REVERSED ? -1 : 1);
    EXPECT_GT(out * d, 0) << d;
    api_del_entity(w);
  }
  BODY* open = wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(-2, md::coverPlanarWire(open, nullptr));
  BODY* eight = wire({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}});
  EXPECT_EQ(-3, md::coverPlanarWire(eight, nullptr));
  BODY* bent = wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}});
  EXPECT_EQ(-1, md::coverPlanarWire(bent, nullptr));
  EXPECT_EQ(0, md::coverPlanarWire(nullptr, nullptr));
  for (BODY* b : {open, eight, bent}) api_del_entity(b);
}

TEST_F(ModelerTest, ExplodeToRegions) {
  // A box with a coloured face gives six regions in face order, the colour carried; a cylinder its two
  // caps; a sphere none (still 1).
  OdGeMatrix3d place = OdGeMatrix3d::translation(OdGeVector3d(-40, 7, 3));
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 2, 3), 256, &place);
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  MdSubentRef ref{1, faces[2]};
  MdSubentRefArray refs;
  refs.append(&ref);
  {
    std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
    ASSERT_TRUE(md::setEntityColor(faces[2], 3));
  }
  MdBodyArray regions;
  ASSERT_EQ(1, m->explodeToRegions(b, regions));
  ASSERT_EQ(6u, regions.size());
  double total = 0;
  for (unsigned i = 0; i < regions.size(); ++i) {
    FACE* f = md::firstFaceOfBody(regions[i]);
    EXPECT_EQ(DOUBLE_SIDED, f->sides());
    MdSubentRef r{1, f};
    int32_t c = 0;
    m->getSubentColor(r, c);
    EXPECT_EQ(i == 2 ? 3 : 256, c) << i;
    double a = 0;
    m->getArea(regions[i], a);
    total += a;
    // The copies are placed where the box stands.
    EXPECT_LT(get_body_box(regions[i]).high().x(), -38.9);
  }
  EXPECT_NEAR(2 * (2 + 3 + 6), total, 1e-6);
  for (BODY* r : regions) api_del_entity(r);
  ENTITY* cyl = nullptr;
  m->createCylinder(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, 1), nullptr, 256, cyl);
  EXPECT_EQ(1, m->explodeToRegions(cyl, regions));
  EXPECT_EQ(2u, regions.size());
  for (BODY* r : regions) api_del_entity(r);
  ENTITY* sph = nullptr;
  m->createSphere(SPAposition(0, 0, 0), 1, nullptr, 256, sph);
  EXPECT_EQ(1, m->explodeToRegions(sph, regions));
  EXPECT_TRUE(regions.isEmpty());
  for (ENTITY* e : {(ENTITY*)b, cyl, sph}) m->deleteEntity(e);
}
