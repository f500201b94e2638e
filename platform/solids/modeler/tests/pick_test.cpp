// Ray picking of vertices, edges, loops and faces, with hints and without, and the ray test of a face.
#include <algorithm>

#include "MdPick.h"
#include "md_fixture.h"

namespace {

struct PickTest : ModelerTest {
  MdSubentRefArray out;
  void TearDown() override {
    clear();
    ModelerTest::TearDown();
  }
  void clear() {
    for (MdSubentRef* r : out) delete r;
    out.clear();
  }
  std::vector<ENTITY*> entities() const {
    std::vector<ENTITY*> es;
    for (const MdSubentRef* r : out) es.push_back(r->entity);
    return es;
  }
  // A plate 4 x 4 x 1 with a round hole of radius 1 at (2, 2).
  BODY* holedPlate() {
    BODY* plate = box(SPAposition(0, 0, 0), OdGePoint3d(4, 4, 1));
    ENTITY* tool = nullptr;
    EXPECT_EQ(1, m->createCylinder(OdGePoint3d(2, 2, -1), 1, OdGePoint3d(2, 2, 2), nullptr, 256, tool));
    BODY* holed = nullptr;
    EXPECT_EQ(1, m->subtract(static_cast<BODY*>(tool), plate, holed));
    return holed;
  }
  static FACE* faceWithLoops(BODY* b, double z) {
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    for (int i = 0; i < faces.count(); ++i) {
      FACE* f = static_cast<FACE*>(faces[i]);
      if (is_PLANE(f->geometry()) && f->loop() && f->loop()->next() &&
          std::fabs(static_cast<PLANE*>(f->geometry())->def().root_point.z() - z) < 1e-9)
        return f;
    }
    return nullptr;
  }
};

double height(ENTITY* face) {
  return static_cast<PLANE*>(static_cast<FACE*>(face)->geometry())->def().root_point.z();
}

}  // namespace

TEST_F(PickTest, VertexPicks) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ENTITY_LIST edges;
  api_get_edges(b, edges);
  EDGE* e = static_cast<EDGE*>(edges[0]);
  ASSERT_EQ(1, m->pickVertices(b, e, OdGePoint3d(), SPAvector(0, 0, -1), 0.01, out));
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(e->start(), out[0]->entity);
  EXPECT_EQ(3, out[0]->type);
  EXPECT_EQ(e->end(), out[1]->entity);
  // Down the edge at x = y = 0: both its vertices, the top one first.
  ASSERT_EQ(1, m->pickVertices(b, nullptr, OdGePoint3d(0, 0, 5), SPAvector(0, 0, -2), 0.01, out));
  ASSERT_EQ(2u, out.size());
  EXPECT_NEAR(1, static_cast<VERTEX*>(out[0]->entity)->geometry()->coords().z(), 1e-9);
  clear();
  // Through two faces only: nothing, and no second try.
  ASSERT_EQ(1, m->pickVertices(b, nullptr, OdGePoint3d(0.5, 0.5, 5), SPAvector(0, 0, -1), 0.01, out));
  EXPECT_TRUE(out.empty());
  api_del_entity(b);
}

TEST_F(PickTest, EdgePicksTryTheReverseAndFollowSmoothChains) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  // Forward the ray meets the face y = 1 only; backwards it runs into the edge x = y = 0.
  ASSERT_EQ(1, m->pickEdges(b, nullptr, OdGePoint3d(0.25, 0.5, 0.5), OdGeVector3d(1, 2, 0), 0.01, false, out));
  ASSERT_EQ(1u, out.size());
  EDGE* hitEdge = static_cast<EDGE*>(out[0]->entity);
  SPAposition s, e;
  api_get_curve_ends(hitEdge, s, e);
  EXPECT_NEAR(0, s.x(), 1e-9);
  EXPECT_NEAR(0, s.y(), 1e-9);
  EXPECT_NEAR(0, e.x(), 1e-9);
  clear();
  // Two straight edges in line and one at a corner: the chain of the first is the two in line.
  EDGE* parts[3] = {};
  ASSERT_TRUE(api_mk_ed_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), parts[0]).ok());
  ASSERT_TRUE(api_mk_ed_line(SPAposition(1, 0, 0), SPAposition(2, 0, 0), parts[1]).ok());
  ASSERT_TRUE(api_mk_ed_line(SPAposition(2, 0, 0), SPAposition(2, 1, 0), parts[2]).ok());
  BODY* wire = nullptr;
  ASSERT_TRUE(api_make_ewire(3, parts, wire).ok());
  ENTITY_LIST wireEdges;
  api_get_edges(wire, wireEdges);
  ASSERT_EQ(3, wireEdges.count());
  EDGE* first = static_cast<EDGE*>(wireEdges[0]);
  ASSERT_EQ(1, m->pickEdges(wire, first, OdGePoint3d(), OdGeVector3d(0, 0, -1), 0.01, true, out));
  EXPECT_EQ(2u, out.size());
  EXPECT_EQ(first, out[0]->entity);
  clear();
  ASSERT_EQ(1, m->pickEdges(wire, first, OdGePoint3d(), OdGeVector3d(0, 0, -1), 0.01, false, out));
  EXPECT_EQ(1u, out.size());
  clear();
  // Picked on the middle edge with the chain: each edge of the chain once.
  ASSERT_EQ(1, m->pickEdges(wire, nullptr, OdGePoint3d(1.5, 0, 3), OdGeVector3d(0, 0, -1), 0.01, true, out));
  EXPECT_EQ(2u, out.size());
  EXPECT_NE(out[0]->entity, out[1]->entity);
  api_del_entity(b);
  api_del_entity(wire);
}

TEST_F(PickTest, LoopPicksAnswerTheLoopOfTheGivenFace) {
  BODY* b = holedPlate();
  FACE* top = faceWithLoops(b, 1);
  ASSERT_NE(nullptr, top);
  MdSubentRef face{1, top};
  ASSERT_EQ(1, m->pickLoops(b, nullptr, OdGePoint3d(2 + M_SQRT1_2, 2 + M_SQRT1_2, 5), OdGeVector3d(0, 0, -1), 0.01, face, out));
  ASSERT_EQ(1u, out.size());  // the hole's one circle, not the four sides of the outside
  EXPECT_TRUE(is_ELLIPSE(static_cast<EDGE*>(out[0]->entity)->geometry()));
  clear();
  // An edge hint: the ring of its first coedge.
  COEDGE* outer = top->loop()->start();
  ASSERT_EQ(1, m->pickLoops(b, outer->edge(), OdGePoint3d(), OdGeVector3d(0, 0, -1), 0.01, face, out));
  EXPECT_EQ(4u, out.size());
  clear();
  // Missing the face's loops: an empty answer.
  ASSERT_EQ(1, m->pickLoops(b, nullptr, OdGePoint3d(9, 9, 5), OdGeVector3d(0, 0, -1), 0.01, face, out));
  EXPECT_TRUE(out.empty());
  api_del_entity(b);
}

TEST_F(PickTest, FacePicksInTheOrderTheRayMeetsThem) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  // The ray starts below the box (the side the direction points to) and runs up.
  ASSERT_EQ(1, m->pickFaces(b, nullptr, OdGePoint3d(0.5, 0.5, 5), OdGeVector3d(0, 0, -1), 0.01, out));
  ASSERT_EQ(2u, out.size());
  EXPECT_NEAR(0, height(out[0]->entity), 1e-9);
  EXPECT_NEAR(1, height(out[1]->entity), 1e-9);
  clear();
  // Through two edges: the two faces of each, each once.
  ASSERT_EQ(1, m->pickFaces(b, nullptr, OdGePoint3d(0, 0.5, 0), OdGeVector3d(-1, 0, -1), 0.01, out));
  std::vector<ENTITY*> es = entities();
  EXPECT_EQ(4u, es.size());
  std::sort(es.begin(), es.end());
  EXPECT_EQ(es.end(), std::adjacent_find(es.begin(), es.end()));
  clear();
  EXPECT_EQ(0, m->pickFaces(b, nullptr, OdGePoint3d(9, 9, 5), OdGeVector3d(0, 0, -1), 0.01, out));
  EXPECT_TRUE(out.empty());
  api_del_entity(b);
  // A coedge of the first loop of a face with two loops: the face twice.
  BODY* holed = holedPlate();
  FACE* top = faceWithLoops(holed, 1);
  ASSERT_NE(nullptr, top);
  ASSERT_EQ(1, m->pickFaces(holed, top->loop()->start(), OdGePoint3d(), OdGeVector3d(0, 0, -1), 0.01, out));
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(top, out[0]->entity);
  EXPECT_EQ(top, out[1]->entity);
  api_del_entity(holed);
}

TEST_F(PickTest, TheFacePicksPiecesAndTheRayTestOfOneFace) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ray r = md::makePickRay(b, SPAposition(0.5, 0.5, 5), SPAunit_vector(0, 0, 1), 0.01);
  EXPECT_LT(r.root_point().z(), 0);  // outside the box, below
  EXPECT_NEAR(0.5, r.root_point().x(), 1e-12);
  std::vector<hit*> hits;
  md::collectFaceHits(b, r, hits);
  ASSERT_EQ(2u, hits.size());
  hit a(nullptr, hit_entity, 2.0), c(nullptr, hit_entity, 1.0);
  EXPECT_TRUE(md::compareHitParameter(&c, &a));
  EXPECT_FALSE(md::compareHitParameter(&a, &c));
  for (hit* h : hits) delete h;
  hits.clear();
  md::collectFaceHits(b, md::makePickRay(b, SPAposition(7, 7, 5), SPAunit_vector(0, 0, 1), 0.01), hits);
  EXPECT_TRUE(hits.empty());
  // The face's hit along the ray from below: the last of the face's hits.
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  for (int i = 0; i < faces.count(); ++i) {
    FACE* f = static_cast<FACE*>(faces[i]);
    if (!is_PLANE(f->geometry()) || std::fabs(static_cast<PLANE*>(f->geometry())->def().normal.z()) < 0.5) continue;
    MdSubentRef face{1, f};
    OdGePoint3d h(-1, -1, -1);
    ASSERT_EQ(1, m->rayTestFaces(b, OdGePoint3d(0.5, 0.5, 5), OdGeVector3d(0, 0, -1), 0.01, face, h));
    EXPECT_TRUE(h.isEqualTo(OdGePoint3d(0.5, 0.5, height(f)))) << h.z;
  }
  api_del_entity(b);
}
