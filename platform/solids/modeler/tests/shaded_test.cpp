// Shaded drawing into the kit's recorder: one shell per face with its normals, the diagonals of planar
// faces hidden, colours, materials and mappers on the traits, the placement kept.
#include "GiContext.h"
#include "GiRecorder.h"
#include "MdDraw.h"
#include "RxObjectImpl.h"
#include "acis_render.h"
#include "md_fixture.h"

namespace {

// A context whose objects of persistent ids are made-up stubs.
class StubContext : public OdGiContext {
public:
  OdDbDatabase* database() const override { return nullptr; }
  // The pointer is an opaque token: the material test only compares it with the same sum, as for
  // id 42 with 0x1000 + 42. The offset gives even id 0 a pointer that is not null. It must not be
  // dereferenced, as no stub lives there.
  OdDbStub* getStubByID(OdUInt64 id) const override { return reinterpret_cast<OdDbStub*>(0x1000 + id); }
};

// Each test draws through world() and reads the outcome back from rec. The recorder is given the
// address of context, so both live in the fixture for the length of a test.
struct ShadedTest : ModelerTest {
  OdGiRecorder rec;
  OdStaticRxObject<StubContext> context;
  void SetUp() override {
    ModelerTest::SetUp();
    rec.setContext(&context);
  }
  OdGiCommonDraw* world() { return rec.worldDraw(); }
  // Collects addresses of the recorder's own records, so call it again after rec.clear() or
  // another drawing instead of keeping the list.
  std::vector<const OdGiRecord*> shells() const {
    std::vector<const OdGiRecord*> out;
    for (const OdGiRecord& r : rec.records())
      if (r.kind == OdGiRecord::kShell) out.push_back(&r);
    return out;
  }
  // Returns the faces in the order of api_get_faces. The tests pair faces(b)[i] with shells()[i],
  // which holds only while the drawing visits the faces in this same order.
  std::vector<FACE*> faces(BODY* b) {
    ENTITY_LIST l;
    api_get_faces(b, l);
    std::vector<FACE*> out;
    for (int i = 0; i < l.count(); ++i) out.push_back(static_cast<FACE*>(l[i]));
    return out;
  }
};

// Calls f(from, to, visible) for every side of a shell record.
template <class F>
void eachSide(const OdGiRecord& r, F&& f) {
  // Runs on through the whole shell and is not reset per polygon, because edgeVisibility has one
  // entry per side in the order of faceList.
  std::size_t side = 0;
  for (std::size_t at = 0; at < r.faceList.size();) {
    // Each polygon is its corner count followed by that many point indices. In {3, 0, 1, 2, 3, 0,
    // 2, 3} the polygons start at 0 and 4, and the modulo closes the first one with the side 2 to
    // 0.
    int k = r.faceList[at];
    for (int j = 0; j < k; ++j)
      f(r.points[r.faceList[at + 1 + j]], r.points[r.faceList[at + 1 + (j + 1) % k]], r.edgeVisibility[side++]);
    at += 1 + k;
  }
}

// Tests the middle of the side, since both ends of a face's diagonal are corners and would pass.
// In a box of 2 x 3 x 4 the diagonal (0,0,0)-(2,3,0) has its middle at (1,1.5,0), one coordinate
// at a bound; the edge (0,0,0)-(2,0,0) has (1,0,0), two at bounds.
bool onBoxBoundary(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& lo, const OdGePoint3d& hi) {
  // A side on the boundary of a box face lies on one of the box's edges: two coordinates at bounds.
  OdGePoint3d mid = p + (q - p) * 0.5;
  int atBound = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(mid[i] - lo[i]) < 1e-9 || std::fabs(mid[i] - hi[i]) < 1e-9) ++atBound;
  return atBound >= 2;
}

}  // namespace

// A side is hidden together with a later one that joins the same two points in the opposite
// direction. With {3, 0, 1, 2, 3, 0, 2, 3} the third side runs 2 to 0 and the fourth 0 to 2, so
// entries 2 and 3 become 0.
TEST_F(ShadedTest, FacetEdgeVisibilityHidesSidesRunTheOtherWay) {
  struct Case {
    const char* what;
    std::vector<OdInt32> faceList;
    int polygons;
    std::vector<OdUInt8> expected;
  } cases[] = {
      {"one triangle", {3, 0, 1, 2}, 1, {1, 1, 1}},
      {"two triangles, a diagonal", {3, 0, 1, 2, 3, 0, 2, 3}, 2, {1, 1, 0, 0, 1, 1}},
      {"a quad", {4, 0, 1, 2, 3}, 1, {1, 1, 1, 1}},
      // Sides the same way do not hide each other.
      {"two triangles, one way", {3, 0, 1, 2, 3, 0, 1, 3}, 2, {1, 1, 1, 1, 1, 1}},
      // The first later side the other way pairs; a third runs alone.
      {"three on one side", {3, 0, 1, 2, 3, 1, 0, 3, 3, 1, 0, 4}, 3, {0, 1, 1, 0, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    int sides = (int)c.expected.size();
    std::vector<OdUInt8> got = md::facetEdgeVisibility(c.faceList.data(), c.polygons, sides);
    EXPECT_EQ(c.expected, got) << c.what;
    // Filled with 9, which is neither visibility value, so an entry the copy fails to write shows
    // up in the comparison.
    std::vector<OdUInt8> copy(sides, 9);
    md::copyFacetEdgeVisibility(got, copy.data());
    EXPECT_EQ(got, copy) << c.what;
  }
}

TEST_F(ShadedTest, ABoxIsSixShellsWithTheirBoundariesVisible) {
  OdGePoint3d lo(0, 0, 0), hi(2, 3, 4);
  BODY* b = box(SPAposition(0, 0, 0), hi);
  ASSERT_EQ(1, m->drawShaded(b, 1.0, world(), false));
  std::vector<FACE*> fs = faces(b);
  ASSERT_EQ(6u, shells().size());
  for (std::size_t i = 0; i < 6; ++i) {
    const OdGiRecord& r = *shells()[i];
    // The marker is the face's address; it proves that shell i belongs to face i.
    EXPECT_EQ((OdGsMarker)(intptr_t)fs[i], r.traits.selectionMarker);
    ASSERT_EQ(r.points.size(), r.vertexNormals.size());
    // The face's outward normal at every node: away from the box's centre.
    OdGePoint3d centre(1, 1.5, 2);
    for (std::size_t k = 0; k < r.points.size(); ++k) {
      EXPECT_NEAR(1, r.vertexNormals[k].length(), 1e-9);
      EXPECT_GT(r.vertexNormals[k].dotProduct(r.points[k] - centre), 0);
    }
    int visible = 0, sides = 0;
    eachSide(r, [&](const OdGePoint3d& p, const OdGePoint3d& q, OdUInt8 v) {
      ++sides;
      visible += v;
      // Checks both directions: a side on a box edge must be visible and one inside the face
      // hidden.
      EXPECT_EQ(onBoxBoundary(p, q, lo, hi), v == 1);
    });
    EXPECT_GE(visible, 4);
    EXPECT_LT(visible, sides);  // some diagonals
  }
  // Without this the second drawing would add to the first and shells() would count 12. With the
  // last argument true, the box's own edges are hidden as well.
  rec.clear();
  ASSERT_EQ(1, m->drawShaded(b, 1.0, world(), true));
  ASSERT_EQ(6u, shells().size());
  for (const OdGiRecord* r : shells())
    for (OdUInt8 v : r->edgeVisibility) EXPECT_EQ(0, v);
  api_del_entity(b);
  EXPECT_EQ(0, m->drawShaded(nullptr, 1.0, world(), false));
}

TEST_F(ShadedTest, ACylinderSideShowsEveryFacetSide) {
  ENTITY* e = nullptr;
  ASSERT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 2, OdGePoint3d(0, 0, 5), nullptr, 256, e));
  BODY* b = static_cast<BODY*>(e);
  ASSERT_EQ(1, m->drawShaded(b, 1.0, world(), false));
  std::vector<FACE*> fs = faces(b);
  ASSERT_EQ(3u, shells().size());
  for (std::size_t i = 0; i < fs.size(); ++i) {
    const OdGiRecord& r = *shells()[i];
    // Only planar faces hide the sides their facets share; on the curved side the shared ones stay
    // visible too.
    if (is_cylindrical_face(fs[i])) {
      for (OdUInt8 v : r.edgeVisibility) EXPECT_EQ(1, v);
      // The cross product with the radius vector vanishes when the normal is parallel to it,
      // pointing either in or out.
      for (std::size_t k = 0; k < r.points.size(); ++k)  // radial normals
        EXPECT_NEAR(0, r.vertexNormals[k].crossProduct(OdGeVector3d(r.points[k].x, r.points[k].y, 0)).length(), 1e-6);
    } else {
      // A cap: the sides on the circle are shown, the chords across it hidden.
      eachSide(r, [&](const OdGePoint3d& p, const OdGePoint3d& q, OdUInt8 v) {
        // Both ends on the circle of radius 2 are not enough, because a chord across the cap has
        // them there too and can be up to 4 long. A side of 1.5 or more therefore counts as
        // crossing the cap.
        bool rim = std::fabs(OdGeVector3d(p.x, p.y, 0).length() - 2) < 1e-6 &&
                   std::fabs(OdGeVector3d(q.x, q.y, 0).length() - 2) < 1e-6 && p.distanceTo(q) < 1.5;
        if (!rim) {
          EXPECT_EQ(0, v);
        }
      });
    }
  }
  api_del_entity(b);
}

TEST_F(ShadedTest, ResolutionBelowOneFacetsCoarsely) {
  ENTITY* e = nullptr;
  ASSERT_EQ(1, m->createSphere(SPAposition(0, 0, 0), 5, nullptr, 256, e));
  BODY* s = static_cast<BODY*>(e);
  std::size_t nodes[3];
  double resolutions[3] = {0.5, 1.0, 10};
  for (int i = 0; i < 3; ++i) {
    // Empties the recorder so that shells()[0] is the sphere at this resolution and not the first
    // one drawn.
    rec.clear();
    ASSERT_EQ(1, m->drawShaded(s, resolutions[i], world(), false));
    ASSERT_EQ(1u, shells().size());
    nodes[i] = shells()[0]->points.size();
  }
  EXPECT_LT(nodes[0], nodes[1]);
  // Resolutions above 1 refine nothing: 10 gives the same node count as 1.0, while 0.5 gives
  // fewer.
  EXPECT_EQ(nodes[1], nodes[2]);
  api_del_entity(s);
}

TEST_F(ShadedTest, ColoursMaterialsAndMappersGoOnTheTraitsOfTheirFace) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  std::vector<FACE*> fs = faces(b);
  // The attributes are attached to the face passed in, so no pointer to them is kept. Different
  // faces carry the colour, the material and the mapper, which lets the checks below show that
  // nothing spills over to a neighbour.
  new md::CMdAcadColorAttrib(fs[0], 3);
  new md::CMdAcadColorAttrib(fs[1], 257);
  OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  new md::CMdAcadMaterialAttrib(fs[4], 42);
  new md::CMdAcadMaterialMapperAttrib(fs[5], 2, 0, 4, shift);
  OdCmEntityColor red;
  red.setColorIndex(1);
  // Set before drawing, so colour index 1 is what a face without a usable colour of its own must
  // show.
  rec.traits().setTrueColor(red);
  ASSERT_EQ(1, m->drawShaded(b, 1.0, world(), false));
  ASSERT_EQ(6u, shells().size());
  EXPECT_EQ(3, shells()[0]->traits.color);
  EXPECT_EQ(1, shells()[1]->traits.color);  // 257 leaves the traits as they are
  EXPECT_EQ(1, shells()[2]->traits.color);
  EXPECT_EQ(1, rec.currentTraits().color);  // the true colour back after the coloured face
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(nullptr, shells()[i]->traits.material) << i;
    EXPECT_FALSE(shells()[i]->traits.hasMapper) << i;
  }
  EXPECT_EQ(reinterpret_cast<OdDbStub*>(0x1000 + 42), shells()[4]->traits.material);
  EXPECT_FALSE(shells()[4]->traits.hasMapper);
  const OdGiRecordedTraits& t = shells()[5]->traits;
  ASSERT_TRUE(t.hasMapper);
  EXPECT_EQ(OdGiMapper::kCylinder, t.mapper.projection());
  EXPECT_EQ(OdGiMapper::kTile, t.mapper.uTiling());
  EXPECT_EQ(OdGiMapper::kTile, t.mapper.vTiling());
  EXPECT_EQ(OdGiMapper::kModel, t.mapper.autoTransform());
  EXPECT_TRUE(t.mapper.transform() == shift);
  api_del_entity(b);
}

TEST_F(ShadedTest, APlacedBodyDrawsInItsPlacementAndKeepsItsTransformAndTheMeshManager) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ASSERT_TRUE(api_transform_entity(b, translate_transf(SPAvector(5, 0, 0))).ok());
  // Kept to compare addresses later: drawing must leave the same TRANSFORM object on the body, not
  // an equal replacement.
  TRANSFORM* before = b->transform();
  MESH_MANAGER mine;
  api_set_mesh_manager(&mine);
  ASSERT_EQ(1, m->drawShaded(b, 1.0, world(), false));
  MESH_MANAGER* now = nullptr;
  api_get_mesh_manager(now);
  EXPECT_EQ(&mine, now);
  // The manager is a local of this test, so it has to be unregistered before it goes out of scope
  // or the modeler would keep a dangling pointer.
  api_set_mesh_manager(nullptr);
  EXPECT_EQ(before, b->transform());
  // Every model transform pushed while drawing has been popped again.
  EXPECT_EQ(0, rec.transformDepth());
  ASSERT_EQ(6u, shells().size());
  for (const OdGiRecord* r : shells())
    for (const OdGePoint3d& p : r->points) {
      // The unit box is moved by 5 along x: its recorded points stay within 0..1, and the record's
      // modelTransform takes them to 5..6.
      EXPECT_LE(p.x, 1 + 1e-9);  // the body's own coordinates ...
      EXPECT_GE((r->modelTransform * p).x, 5 - 1e-9);  // ... under its placement
    }
  api_del_entity(b);
}
