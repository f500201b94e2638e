// Polyhedral solids from corner points: orientation, planarity, the face index list, the size limit.
#include "OvHost.h"
#include "md_fixture.h"

namespace {
SPAbox boxOf(ENTITY* e) { return get_body_box(static_cast<BODY*>(e)); }
}  // namespace

// Either turn of a base gives the same outward solid; apexes, ridges and hexahedra as the edge list has
// them, also placed in a front view away from the origin.
TEST_F(ModelerTest, PolyhedraFromCorners) {
  const OdGeMatrix3d front = OdGeMatrix3d::translation(OdGeVector3d(500, -300, 40)) *
                             OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kXAxis);
  for (const OdGeMatrix3d* place : {(const OdGeMatrix3d*)nullptr, &front}) {
    SCOPED_TRACE(place ? "front view" : "top view");
    // Tetrahedra with the base counter-clockwise and clockwise seen from the apex.
    OdGePoint3d ccw[4] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {1, 1, 5}};
    OdGePoint3d cw[4] = {{0, 0, 0}, {0, 3, 0}, {4, 0, 0}, {1, 1, 5}};
    ENTITY* a = nullptr;
    ENTITY* b = nullptr;
    ASSERT_EQ(1, m->createTetrahedron(ccw, place, 256, a));
    ASSERT_EQ(1, m->createTetrahedron(cw, place, 256, b));
    EXPECT_NEAR(10.0, volume(static_cast<BODY*>(a)), 1e-9);  // 4 * 3 / 2 * 5 / 3
    EXPECT_NEAR(10.0, volume(static_cast<BODY*>(b)), 1e-9);
    EXPECT_EQ(4, count(a, api_get_faces));
    m->deleteEntity(a);
    m->deleteEntity(b);
    // A square pyramid with its apex over the centre; the ridge of length 0 gives the pyramid of its start.
    OdGePoint3d base[4] = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}};
    ASSERT_EQ(1, m->createPyramidFromPoints(base, OdGePoint3d(3, 3, 4), place, 256, a));
    EXPECT_EQ(5, count(a, api_get_faces));
    EXPECT_NEAR(48.0, volume(static_cast<BODY*>(a)), 1e-9);
    m->deleteEntity(a);
    ASSERT_EQ(1, m->createPyramidFromPoints(base, OdGePoint3d(1, 2, 4), place, 256, a));
    ASSERT_EQ(1, m->createRidgePyramidFromPoints(base, OdGePoint3d(1, 2, 4), 0.0, place, 256, b));
    EXPECT_EQ(5, count(b, api_get_faces));
    EXPECT_NEAR(volume(static_cast<BODY*>(a)), volume(static_cast<BODY*>(b)), 1e-9);
    m->deleteEntity(a);
    m->deleteEntity(b);
    // A ridge of length 2 from (1, 3, 4) towards the middle (3, 3): a roof of six corners.
    ASSERT_EQ(1, m->createRidgePyramidFromPoints(base, OdGePoint3d(1, 3, 4), 2.0, place, 256, a));
    EXPECT_EQ(5, count(a, api_get_faces));
    EXPECT_EQ(6, count(a, api_get_vertices));
    EXPECT_NEAR(48.0 + 0.5 * 2 * 6 * 4 - 2 * 6 * 4 / 3.0, volume(static_cast<BODY*>(a)), 1e-9);
    m->deleteEntity(a);
    // A start straight above that middle gives the ridge no direction.
    EXPECT_EQ(0, m->createRidgePyramidFromPoints(base, OdGePoint3d(3, 3, 4), 2.0, place, 256, a));
    // Hexahedra: a frustum of a square pyramid, and one whose upper face is twisted.
    OdGePoint3d hex[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 3}, {3, 1, 3}, {3, 3, 3}, {1, 3, 3}};
    ASSERT_EQ(1, m->createHexahedron(hex, place, 5, a));
    EXPECT_EQ(6, count(a, api_get_faces));
    EXPECT_NEAR(3.0 / 3.0 * (16 + 4 + 8), volume(static_cast<BODY*>(a)), 1e-9);
    m->deleteEntity(a);
    OdGePoint3d twisted[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 3}, {3, 1, 3.5}, {3, 3, 3}, {1, 3, 3}};
    a = nullptr;
    EXPECT_EQ(0, m->createHexahedron(twisted, place, 5, a));
    EXPECT_EQ(nullptr, a);
    // Wedges: a top triangle parallel and similar to the bottom one has planar sides; a skewed one not.
    OdGePoint3d wedge[6] = {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {1, 1, 4}, {4, 1, 4}, {1, 4, 4}};
    ASSERT_EQ(1, m->createWedgeFromPoints(wedge, place, 256, a));
    EXPECT_EQ(5, count(a, api_get_faces));
    EXPECT_NEAR(4.0 / 3.0 * (18 + 4.5 + 9), volume(static_cast<BODY*>(a)), 1e-9);
    m->deleteEntity(a);
    OdGePoint3d skew[6] = {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {1, 1, 4}, {5, 1, 4}, {1, 3, 4}};
    EXPECT_EQ(0, m->createWedgeFromPoints(skew, place, 256, a));
  }
}

// The face index list of a polyhedron: counts, bounds, zeros and negative entries.
TEST_F(ModelerTest, PolyhedronIndexLists) {
  OdGePoint3dArray v;
  for (auto p : {OdGePoint3d(10, 10, 10), OdGePoint3d(12, 10, 10), OdGePoint3d(10, 12, 10), OdGePoint3d(10, 10, 12)})
    v.append(p);
  auto indices = [](std::initializer_list<int32_t> l) {
    OdArray<int32_t> a;
    for (int32_t i : l) a.append(i);
    return a;
  };
  struct Row {
    const char* name;
    OdArray<int32_t> list;
    int32_t result;
  } rows[] = {
      {"a tetrahedron, an index equal to the vertex count", indices({1, 3, 2, 0, 1, 2, 4, 0, 2, 3, 4, 0, 3, 1, 4, 0}), 1},
      {"10 entries", indices({1, 3, 2, 0, 1, 2, 4, 0, 2, 3}), 0},
      {"an index past the vertices", indices({1, 3, 2, 0, 1, 2, 5, 0, 2, 3, 4, 0, 3, 1, 4, 0}), 0},
      {"a negative entry", indices({1, 3, 2, 0, 1, 2, -4, 0, 2, 3, 4, 0, 3, 1, 4, 0}), 0},
      {"a zero before a used entry", indices({1, 3, 2, 0, 1, 0, 2, 4, 2, 3, 4, 0, 3, 1, 4, 0}), 0},
      {"no entries", indices({}), 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ENTITY* e = nullptr;
    EXPECT_EQ(r.result, m->createPolyhedron(v, r.list, 3, e));
    EXPECT_EQ(r.result == 1, e != nullptr);
    if (e) {
      EXPECT_NEAR(8.0 / 6.0, volume(static_cast<BODY*>(e)), 1e-9);
      EXPECT_EQ(4, count(e, api_get_faces));
      m->deleteEntity(e);
    }
  }
}

// With L = 10000 eight corners spanning 50,000 along x are built at a tenth about the first corner; the
// message follows the build.
TEST_F(ModelerTest, PolyhedraReducedBySizeLimit) {
  OdGePoint3d hex[8] = {{100, 0, 0},  {50100, 0, 0},  {50100, 10, 0},  {100, 10, 0},
                        {100, 0, 10}, {50100, 0, 10}, {50100, 10, 10}, {100, 10, 10}};
  std::u16string before = ovhost::output();
  ENTITY* e = nullptr;
  ASSERT_EQ(1, m->createHexahedron(hex, nullptr, 256, e));
  SPAbox b = boxOf(e);
  EXPECT_NEAR(100, b.low().x(), 1e-9);
  EXPECT_NEAR(5100, b.high().x(), 1e-9);
  EXPECT_NEAR(1, b.high().z(), 1e-9);
  EXPECT_NE(std::u16string::npos, ovhost::output().substr(before.size()).find(u"scaled down"));
  m->deleteEntity(e);
  // A polyhedron of the same corners, and one that fails: no message for it.
  OdGePoint3dArray v;
  for (const OdGePoint3d& p : hex) v.append(p);
  OdArray<int32_t> faces;
  for (int32_t i : {1, 4, 3, 2, 5, 6, 7, 8, 1, 2, 6, 5, 2, 3, 7, 6, 3, 4, 8, 7, 4, 1, 5, 8}) faces.append(i);
  ASSERT_EQ(1, m->createPolyhedron(v, faces, 256, e));
  EXPECT_NEAR(5000.0 * 1 * 1, volume(static_cast<BODY*>(e)), 1e-6);
  m->deleteEntity(e);
  before = ovhost::output();
  faces.append(1);
  EXPECT_EQ(0, m->createPolyhedron(v, faces, 256, e));
  EXPECT_EQ(before, ovhost::output());
}
