// The kernel's conventions, API blocks, attributes and the kit's two calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "acis.h"
#include "acis_kit.h"
#include "acis_test.h"

namespace {

struct Counts {
  int faces, loops, coedges, edges, vertices;
};
Counts countsOf(ENTITY* e) {
  ENTITY_LIST f, l, c, ed, v;
  api_get_faces(e, f);
  api_get_loops(e, l);
  api_get_coedges(e, c);
  api_get_edges(e, ed);
  api_get_vertices(e, v);
  return {f.count(), l.count(), c.count(), ed.count(), v.count()};
}
void expectCounts(const Counts& want, ENTITY* e) {
  const Counts n = countsOf(e);
  EXPECT_EQ(want.faces, n.faces);
  EXPECT_EQ(want.loops, n.loops);
  EXPECT_EQ(want.coedges, n.coedges);
  EXPECT_EQ(want.edges, n.edges);
  EXPECT_EQ(want.vertices, n.vertices);
}

double volumeOf(BODY* b) {
  double v = 0, accy = 0, pm[3];
  SPAposition c;
  tensor t;
  SPAunit_vector axes[3];
  EXPECT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(0, 0, 1), 0, 1e-6, v, c, t, pm, axes, accy).ok());
  return v;
}

// Bumps the graph's change counter from outside: every body's Open CASCADE form is made anew from its graph.
void forgetShapes() {
  APOINT* p = new APOINT(0, 0, 0);
  p->set_coords(SPAposition(1, 1, 1));
  api_del_entity(p);
}

// A test attribute that copies itself onto split pieces.
int TestAttrib_TYPE = -1;
class TestAttrib : public ATTRIB {
public:
  ACIS_STATE_MEMBERS(TestAttrib)
  int identity(int level = 0) const override {
    if (level == 0 || level == 2) return TestAttrib_TYPE;
    if (level > 2) return -1;
    return ATTRIB::identity(level);
  }
  const char* type_name() const override { return "probe-attrib"; }
  explicit TestAttrib(ENTITY* owner = nullptr, int value = 0) : ATTRIB(owner), value(value) {
    set_split_owner_action(SplitCopy);
  }
  ATTRIB* make_copy() const override { return new TestAttrib(nullptr, value); }
  void save() const override { write_int(value); }
  int value;
};
subclass_table g_none;
ENTITY* restoreTest() { return new TestAttrib(nullptr, read_int()); }
restore_def g_testDef(ATTRIB_subclasses, "probe", &TestAttrib_TYPE, restoreTest, g_none);

}  // namespace

TEST(AcisKernel, PrimitivesFollowTheKernelsTopology) {
  // A cylinder has two circular edges and no seam, a sphere's and a torus's face no loop.
  struct Case {
    const char* name;
    outcome (*make)(BODY*&);
    Counts want;
    double volume;
  } cases[] = {
      {"block", [](BODY*& b) { return api_solid_block(SPAposition(1, 2, 3), SPAposition(3, 5, 7), b); },
       {6, 6, 24, 12, 8}, 24.0},
      {"cylinder",
       [](BODY*& b) { return api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 2), 1, 1, 1, nullptr, b); },
       {3, 4, 4, 2, 2}, 2 * M_PI},
      {"cone", [](BODY*& b) { return api_solid_cylinder_cone(SPAposition(5, 0, 0), SPAposition(5, 0, 3), 1, 1, 0, nullptr, b); },
       {2, 2, 2, 1, 1}, M_PI},  // the apex is no vertex
      {"sphere", [](BODY*& b) { return api_solid_sphere(SPAposition(10, 10, 10), 2, b); }, {1, 0, 0, 0, 0},
       4.0 / 3 * M_PI * 8},
      {"torus", [](BODY*& b) { return api_solid_torus(SPAposition(0, 0, 0), 5, 1, b); }, {1, 0, 0, 0, 0},
       2 * M_PI * M_PI * 5},
      {"pyramid", [](BODY*& b) { return api_make_pyramid(10, 5, 5, 0, 4, b); }, {5, 5, 16, 8, 5}, 500.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BODY* b = nullptr;
    ASSERT_TRUE(c.make(b).ok());
    expectCounts(c.want, b);
    EXPECT_NEAR(c.volume, volumeOf(b), 1e-6 * c.volume);
    // Every edge between two faces has two partner coedges running opposite ways.
    ENTITY_LIST edges;
    api_get_edges(b, edges);
    for (int i = 0; i < edges.count(); ++i) {
      COEDGE* co = static_cast<EDGE*>(edges[i])->coedge();
      ASSERT_NE(nullptr, co);
      ASSERT_NE(nullptr, co->partner());
      EXPECT_EQ(co, co->partner()->partner());
      EXPECT_NE(co->sense(), co->partner()->sense());
    }
    // The same body through the shape made from its graph alone (seams and poles added again).
    forgetShapes();
    EXPECT_NEAR(c.volume, volumeOf(b), 1e-6 * c.volume);
    insanity_list* problems = nullptr;
    EXPECT_TRUE(api_check_entity(b, &problems).ok());
    EXPECT_EQ(0, problems ? problems->count() : -1);
    delete problems;
    api_del_entity(b);
  }
}

// Graphs made from the shapes operations give: faces of two loops, seams dropped, blend faces whose edges
// come out of ring order, an edge that four faces share. Every loop is a closed ring of coedges meeting end
// to start, and each edge's partner ring holds exactly the coedges on it.
TEST(AcisKernel, GraphsOfResultsHoldTheirRingsAndPartners) {
  auto block = [](SPAposition lo, SPAposition hi) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_block(lo, hi, b).ok());
    return b;
  };
  struct Case {
    const char* name;
    BODY* (*make)(BODY* (*)(SPAposition, SPAposition));
    Counts want;  // faces < 0: counts not checked
    double volume;
  } cases[] = {
      {"plate with a hole",
       [](BODY* (*block)(SPAposition, SPAposition)) {
         BODY* plate = block(SPAposition(0, 0, 0), SPAposition(10, 10, 2));
         BODY* pin = nullptr;
         EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(5, 5, -1), SPAposition(5, 5, 3), 1, 1, 1, nullptr, pin).ok());
         EXPECT_TRUE(api_subtract(pin, plate).ok());
         return plate;
       },
       {7, 10, 28, 14, 10}, 200 - 2 * M_PI},
      {"box blended on every edge",
       [](BODY* (*block)(SPAposition, SPAposition)) {
         BODY* box = block(SPAposition(0, 0, 0), SPAposition(10, 10, 10));
         ENTITY_LIST edges;
         api_get_edges(box, edges);
         EXPECT_TRUE(api_blend_edges(edges, 1).ok());
         return box;
       },
       {26, 26, 96, 48, 24}, 896 + 76 * M_PI / 3},
      {"blocks meeting along an edge",
       [](BODY* (*block)(SPAposition, SPAposition)) {
         BODY* a = block(SPAposition(0, 0, 0), SPAposition(1, 1, 1));
         EXPECT_TRUE(api_unite(block(SPAposition(1, 1, 0), SPAposition(2, 2, 1)), a).ok());
         return a;
       },
       {-1, 0, 0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BODY* b = c.make(block);
    ASSERT_NE(nullptr, b);
    if (c.want.faces >= 0) expectCounts(c.want, b);
    EXPECT_NEAR(c.volume, volumeOf(b), 1e-6 * c.volume);
    ENTITY_LIST loops, coedges, edges;
    api_get_loops(b, loops);
    api_get_coedges(b, coedges);
    api_get_edges(b, edges);
    for (int i = 0; i < loops.count(); ++i) {
      COEDGE* first = static_cast<LOOP*>(loops[i])->start();
      COEDGE* co = first;
      int steps = 0;
      do {
        ASSERT_EQ(co, co->next()->previous());
        EXPECT_EQ(co->end(), co->next()->start());
        co = co->next();
      } while (co != first && ++steps <= coedges.count());
      EXPECT_EQ(first, co);
    }
    std::size_t shared = 0;
    for (int i = 0; i < edges.count(); ++i) {
      EDGE* e = static_cast<EDGE*>(edges[i]);
      std::vector<COEDGE*> on, ring;
      for (int k = 0; k < coedges.count(); ++k)
        if (static_cast<COEDGE*>(coedges[k])->edge() == e) on.push_back(static_cast<COEDGE*>(coedges[k]));
      ASSERT_NE(nullptr, e->coedge());
      COEDGE* co = e->coedge();
      do {
        ring.push_back(co);
        co = co->partner();
      } while (co && co != e->coedge() && ring.size() <= on.size());
      EXPECT_EQ(e->coedge(), co);
      std::sort(on.begin(), on.end());
      std::sort(ring.begin(), ring.end());
      EXPECT_EQ(on, ring);
      shared = std::max(shared, on.size());
    }
    if (c.want.faces < 0) EXPECT_EQ(4u, shared);
    api_del_entity(b);
  }
}

TEST(AcisKernel, BadInputGivesAnErrorNumber) {
  BODY* b = nullptr;
  EXPECT_EQ(ACIS_FEW_SIDES, api_make_pyramid(10, 5, 5, 0, 2, b).error_number());
  EXPECT_EQ(nullptr, b);
  EDGE* e = nullptr;
  SPAposition pts[4] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ(ACIS_BAD_SPLINE, api_mk_ed_int_ctrlpts(3, true, false, false, 4, pts, nullptr, 1e-10, 8, knots, 1e-9, e)
                                 .error_number());
  double shortKnots[3] = {0, 0, 1};
  EXPECT_FALSE(api_mk_ed_int_ctrlpts(3, false, false, false, 4, pts, nullptr, 1e-10, 3, shortKnots, 1e-9, e).ok());
  double falling[8] = {0, 0, 0, 0, 1, 1, 0.5, 1};
  EXPECT_FALSE(api_mk_ed_int_ctrlpts(3, false, false, false, 4, pts, nullptr, 1e-10, 8, falling, 1e-9, e).ok());
  EXPECT_EQ(nullptr, e);
  EXPECT_EQ(ACIS_DEGENERATE, api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 0), b).error_number());
  EXPECT_EQ(ACIS_NULL_ENTITY, api_del_entity(nullptr).error_number());
  EXPECT_STREQ("a pyramid needs 3 sides or more", find_err_mess(ACIS_FEW_SIDES));
}

TEST(AcisKernel, FailedBlocksRollBack) {
  long before = acis_test::liveEntities();
  BODY* kept = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), kept).ok());
  long withBox = acis_test::liveEntities();
  VERTEX* v = static_cast<VERTEX*>([&] {
    ENTITY_LIST vs;
    api_get_vertices(kept, vs);
    return vs[0];
  }());
  SPAposition was = v->geometry()->coords();
  ATTRIB_COL* colour = new ATTRIB_COL(kept->lump()->shell()->face(), 3);
  long withColour = acis_test::liveEntities();

  // Made, changed and deleted inside a block that fails: all back as they were.
  api_bb_begin();
  BODY* made = nullptr;
  EXPECT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1, made).ok());
  v->geometry()->set_coords(SPAposition(9, 9, 9));
  colour->set_colour(7);
  colour->lose();
  api_bb_end(outcome(API_FAILED));
  EXPECT_EQ(withColour, acis_test::liveEntities());
  EXPECT_TRUE(v->geometry()->coords() == was);
  EXPECT_EQ(colour, find_attrib(kept->lump()->shell()->face(), ATTRIB_COL_TYPE));
  EXPECT_EQ(3, colour->colour());

  // An exception leaving a block is the block's failure.
  outcome r = api_block([&] {
    BODY* b = nullptr;
    api_solid_sphere(SPAposition(0, 0, 0), 1, b);
    throw std::runtime_error("thrown");
    return outcome();
  });
  EXPECT_EQ(ACIS_EXCEPTION, r.error_number());
  EXPECT_EQ(withColour, acis_test::liveEntities());
  EXPECT_EQ(0, api_bb_depth());
  (void)withBox;
  api_del_entity(kept);
  EXPECT_EQ(before, acis_test::liveEntities());
}

TEST(AcisKernel, AttributesFollowTheBooleansHistory) {
  // A probe on the top face of a slab, whose top a slot cuts in two: both pieces carry it.
  BODY* slab = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 4, 2), slab).ok());
  FACE* top = nullptr;
  ENTITY_LIST faces;
  api_get_faces(slab, faces);
  for (int i = 0; i < faces.count(); ++i) {
    FACE* f = static_cast<FACE*>(faces[i]);
    const plane& p = static_cast<PLANE*>(f->geometry())->def();
    if (p.root_point.z() > 1.5 && std::fabs(std::fabs(p.normal.z()) - 1) < 1e-9) top = f;
  }
  ASSERT_NE(nullptr, top);
  new TestAttrib(top, 42);
  new ATTRIB_COL(top, 5);  // the kernel's colour keeps to one piece
  BODY* slot = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(4, -1, 1), SPAposition(6, 5, 3), slot).ok());
  ASSERT_TRUE(api_subtract(slot, slab).ok());
  ENTITY_LIST after;
  api_get_faces(slab, after);
  int probes = 0, colours = 0;
  for (int i = 0; i < after.count(); ++i) {
    if (auto* a = static_cast<TestAttrib*>(find_attrib(after[i], TestAttrib_TYPE))) {
      ++probes;
      EXPECT_EQ(42, a->value);
    }
    if (find_attrib(after[i], ATTRIB_COL_TYPE)) ++colours;
  }
  EXPECT_EQ(2, probes);
  EXPECT_EQ(1, colours);
  EXPECT_NEAR(10 * 4 * 2 - 2 * 4 * 1, volumeOf(slab), 1e-6);
  // A copy carries them (copy action), and so does the shape the kit keeps.
  BODY* copy = nullptr;
  ASSERT_TRUE(api_copy_body(slab, copy).ok());
  TopoDS_Shape shape;
  acis_kit::EntityRecords records;
  ASSERT_TRUE(acis_kit::bodyToShape(copy, shape, records));
  int recorded = 0;
  for (const std::string& r : records.faces) recorded += r.find("probe-attrib 42") != std::string::npos;
  EXPECT_EQ(2, recorded);
  BODY* back = acis_kit::shapeToBody(shape, records);
  ASSERT_NE(nullptr, back);
  ENTITY_LIST backFaces;
  api_get_faces(back, backFaces);
  int restored = 0;
  for (int i = 0; i < backFaces.count(); ++i) restored += find_attrib(backFaces[i], TestAttrib_TYPE) != nullptr;
  EXPECT_EQ(2, restored);
  for (BODY* b : {slab, copy, back}) api_del_entity(b);
}

// A Boolean's result makes its graph at the first look at it. Copies, deletions, moves, failed blocks and
// further Booleans before or around that look give the same body, and leave nothing behind.
TEST(AcisKernel, BooleanResultsMakeTheirGraphWhenFirstLookedAt) {
  const long before = acis_test::liveEntities();
  auto box = [](double lo, double hi) {
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(lo, lo, lo), SPAposition(hi, hi, hi), b).ok());
    return b;
  };
  auto united = [&] {
    BODY* blank = box(0, 2);
    EXPECT_TRUE(api_unite(box(1, 3), blank).ok());
    return blank;
  };
  auto same = [](const Counts& a, const Counts& b) {
    return a.faces == b.faces && a.loops == b.loops && a.coedges == b.coedges && a.edges == b.edges &&
           a.vertices == b.vertices;
  };
  BODY* seen = united();
  const Counts want = countsOf(seen);
  EXPECT_EQ(12, want.faces);
  EXPECT_NEAR(15, volumeOf(seen), 1e-9);

  // Copied, and its blank deleted, before any look.
  BODY* blank = united();
  BODY* copy = nullptr;
  ASSERT_TRUE(api_copy_body(blank, copy).ok());
  ASSERT_TRUE(api_del_entity(blank).ok());
  const long unseen = acis_test::liveEntities();
  // A look inside a block that fails goes with the block, and so does a deletion.
  api_bb_begin();
  EXPECT_TRUE(same(want, countsOf(copy)));
  api_del_entity(copy);
  api_bb_end(outcome(API_FAILED));
  EXPECT_EQ(unseen, acis_test::liveEntities());
  EXPECT_TRUE(same(want, countsOf(copy)));
  EXPECT_NEAR(15, volumeOf(copy), 1e-9);

  // Moved before its first look: the graph comes moved.
  BODY* moved = united();
  ASSERT_TRUE(api_transform_entity(moved, translate_transf(SPAvector(10, 0, 0))).ok());
  EXPECT_NEAR(15, volumeOf(moved), 1e-9);
  ENTITY_LIST vertices;
  api_get_vertices(moved, vertices);
  for (int i = 0; i < vertices.count(); ++i) {
    SPAposition p = static_cast<VERTEX*>(vertices[i])->geometry()->coords();
    if (moved->transform()) p = p * moved->transform()->transform();
    EXPECT_GE(p.x(), 10 - 1e-9);
  }

  // Booleans on results never looked at.
  BODY* chain = united();
  ASSERT_TRUE(api_unite(box(2, 4), chain).ok());
  ASSERT_TRUE(api_subtract(box(-1, 1), chain).ok());
  EXPECT_NEAR(15 + 8 - 1 - 1, volumeOf(chain), 1e-9);

  for (BODY* b : {seen, copy, moved, chain}) api_del_entity(b);
  EXPECT_EQ(before, acis_test::liveEntities());
}

// A body's collection, kept while its graph stands, follows a change of it and a roll-back of that change.
TEST(AcisKernel, KeptCollectionsFollowChangesAndRollBacks) {
  BODY* box = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), box).ok());
  auto collected = [&](unsigned filter) {
    ENTITY_LIST l;
    EXPECT_TRUE(api_get_entities(box, l, filter).ok());
    std::vector<ENTITY*> v;
    for (int i = 0; i < l.count(); ++i) v.push_back(l[i]);
    return v;
  };
  const std::vector<ENTITY*> faces = collected(FACE_FILTER), all = collected(FACE_FILTER | EDGE_FILTER | VERTEX_FILTER);
  ASSERT_EQ(6u, faces.size());
  EXPECT_EQ(26u, all.size());
  EXPECT_EQ(faces, collected(FACE_FILTER));
  SHELL* shell = box->lump()->shell();
  FACE* first = shell->face();
  api_bb_begin();
  shell->set_face(first->next());
  std::vector<ENTITY*> rest(faces.begin() + 1, faces.end());
  EXPECT_EQ(rest, collected(FACE_FILTER));
  api_bb_end(outcome(API_FAILED));
  EXPECT_EQ(faces, collected(FACE_FILTER));
  EXPECT_EQ(all, collected(FACE_FILTER | EDGE_FILTER | VERTEX_FILTER));
  api_del_entity(box);
}

TEST(AcisKernel, TransformsKeepTheirMatrix) {
  // A transform's flags describe it; applying it uses the whole matrix whatever they say.
  SPAmatrix shear(SPAvector(1, 0, 0), SPAvector(0.5, 1, 0), SPAvector(0, 0, 1));
  SPAtransf t = restore_transf(shear, SPAvector(1, 2, 3), 2.0, false, false, false);
  SPAposition p = SPAposition(1, 1, 1) * t;
  EXPECT_NEAR(1 + (1 + 0.5) * 2, p.x(), 1e-12);
  EXPECT_NEAR(2 + 2, p.y(), 1e-12);
  EXPECT_NEAR(3 + 2, p.z(), 1e-12);
  SPAposition q = p * t.inverse();
  EXPECT_NEAR(1, q.x(), 1e-12);
  EXPECT_NEAR(1, q.y(), 1e-12);
  // A moved body: its box moves, its graph stays in its own coordinates.
  BODY* b = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), b).ok());
  ASSERT_TRUE(api_transform_entity(b, translate_transf(SPAvector(100, 0, 0))).ok());
  ASSERT_TRUE(api_transform_entity(b, rotate_transf(M_PI / 2, SPAvector(0, 0, 1))).ok());
  SPAbox box = get_body_box(b);
  EXPECT_NEAR(-1, box.low().x(), 1e-6);
  EXPECT_NEAR(100, box.low().y(), 1e-6);
  EXPECT_NEAR(101, box.high().y(), 1e-6);
  EXPECT_NEAR(1.0, volumeOf(b), 1e-9);
  api_del_entity(b);
}

TEST(AcisKernel, MassPropertiesAboutTheWorldAxes) {
  // A box 2 x 4 x 6 with its centre at (1, 2, 3): products are volume times the centre's coordinates.
  BODY* b = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(2, 4, 6), b).ok());
  double v = 0, accy = 0, pm[3];
  SPAposition c;
  tensor t;
  SPAunit_vector axes[3];
  ASSERT_TRUE(api_body_mass_pr(b, SPAposition(), SPAunit_vector(0, 0, 1), 0, 1e-6, v, c, t, pm, axes, accy).ok());
  EXPECT_NEAR(48, v, 1e-9);
  EXPECT_NEAR(1, c.x(), 1e-9);
  EXPECT_NEAR(48 * 1 * 2, t.element(0, 1), 1e-6);
  EXPECT_NEAR(48 * 2 * 3, t.element(1, 2), 1e-6);
  // Ixx about the world x axis: (b^2 + c^2)/12 m about the centre plus m (y^2 + z^2).
  EXPECT_NEAR(48 * (16 + 36) / 12.0 + 48 * (4 + 9), t.element(0, 0), 1e-6);
  api_del_entity(b);
}

TEST(AcisKernel, UnhookedFacesLeaveTheRestWhole) {
  BODY* b = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), b).ok());
  // Two neighbouring faces in one call: the edge between them goes with the second, its corners stay
  // with the edges of the faces left.
  ENTITY_LIST faces, made;
  api_get_faces(b, faces);
  ASSERT_EQ(6, faces.count());
  FACE* first = static_cast<FACE*>(faces[0]);
  FACE* neighbour = nullptr;
  ENTITY_LIST firstEdges;
  api_get_edges(first, firstEdges);
  for (int i = 1; i < faces.count() && !neighbour; ++i) {
    ENTITY_LIST edges;
    api_get_edges(faces[i], edges);
    for (int k = 0; k < edges.count() && !neighbour; ++k)
      if (firstEdges.lookup(edges[k]) >= 0) neighbour = static_cast<FACE*>(faces[i]);
  }
  ASSERT_NE(nullptr, neighbour);
  ENTITY_LIST two;
  two.add(first);
  two.add(neighbour);
  ASSERT_TRUE(api_unhook_faces(two, false, made).ok());
  ASSERT_EQ(2, made.count());
  EXPECT_EQ(4, countsOf(b).faces);
  EXPECT_EQ(8, countsOf(b).vertices);
  EXPECT_TRUE(api_check_entity(b).ok());
  // The rest one call (one block) at a time.
  ENTITY_LIST rest;
  api_get_faces(b, rest);
  for (int i = 0; i < rest.count(); ++i) {
    ENTITY_LIST one, body;
    one.add(rest[i]);
    ASSERT_TRUE(api_unhook_faces(one, false, body).ok()) << i;
    ASSERT_EQ(1, body.count());
    EXPECT_EQ(1, countsOf(body[0]).faces);
    EXPECT_TRUE(api_check_entity(body[0]).ok()) << i;
    made.add(body[0]);
    if (i + 1 < rest.count()) EXPECT_TRUE(api_check_entity(b).ok()) << i;
  }
  EXPECT_EQ(0, countsOf(b).faces);
  for (int i = 0; i < made.count(); ++i) api_del_entity(made[i]);
  api_del_entity(b);
}

// Collecting by kind gives each kind in the order of the whole tree's walk (api_get_edges and the like),
// whatever the body: two lumps, a shell of more faces than a walk looks ahead, a wire, one face.
TEST(AcisKernel, CollectingByKindFollowsTheTreesOrder) {
  auto same = [](ENTITY* from, unsigned filter, outcome (*get)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST byKind, inTree;
    EXPECT_TRUE(api_get_entities(from, byKind, filter).ok());
    get(from, inTree);
    if (byKind.count() != inTree.count()) return false;
    for (int i = 0; i < inTree.count(); ++i)
      if (byKind[i] != inTree[i]) return false;
    return true;
  };
  std::vector<BODY*> bodies;
  BODY* apart = nullptr;
  BODY* other = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), apart).ok());
  ASSERT_TRUE(api_solid_block(SPAposition(3, 0, 0), SPAposition(4, 2, 1), other).ok());
  ASSERT_TRUE(api_unite(other, apart).ok());
  bodies.push_back(apart);
  // A slab with 16 pockets in its top: 6 + 16 * 5 faces.
  BODY* slab = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(16, 4, 2), slab).ok());
  for (int i = 0; i < 16; ++i) {
    BODY* pocket = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(i + 0.25, 1, 1), SPAposition(i + 0.75, 3, 3), pocket).ok());
    ASSERT_TRUE(api_subtract(pocket, slab).ok()) << i;
  }
  ASSERT_EQ(86, countsOf(slab).faces);
  bodies.push_back(slab);
  const SPAposition corners[] = {SPAposition(0, 0, 0), SPAposition(1, 0, 0), SPAposition(1, 1, 0), SPAposition(0, 1, 1)};
  BODY* wire = nullptr;
  ASSERT_TRUE(api_make_wire(nullptr, 4, corners, wire).ok());
  bodies.push_back(wire);
  ENTITY_LIST slabFaces;
  api_get_faces(slab, slabFaces);
  for (ENTITY* from : {static_cast<ENTITY*>(apart), static_cast<ENTITY*>(slab), static_cast<ENTITY*>(wire), slabFaces[7]}) {
    EXPECT_TRUE(same(from, FACE_FILTER, api_get_faces));
    EXPECT_TRUE(same(from, LOOP_FILTER, api_get_loops));
    EXPECT_TRUE(same(from, COEDGE_FILTER, api_get_coedges));
    EXPECT_TRUE(same(from, EDGE_FILTER, api_get_edges));
    EXPECT_TRUE(same(from, VERTEX_FILTER, api_get_vertices));
    // Several kinds: each in that order, edges before vertices.
    ENTITY_LIST both, edges, vertices;
    ASSERT_TRUE(api_get_entities(from, both, EDGE_FILTER | VERTEX_FILTER).ok());
    api_get_edges(from, edges);
    api_get_vertices(from, vertices);
    ASSERT_EQ(edges.count() + vertices.count(), both.count());
    for (int i = 0; i < both.count(); ++i)
      EXPECT_EQ(i < edges.count() ? edges[i] : vertices[i - edges.count()], both[i]) << i;
  }
  for (BODY* b : bodies) api_del_entity(b);
}
