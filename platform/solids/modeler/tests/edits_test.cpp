// Whole-body operations, plane and surface cuts, edge blends and chamfers: figures on a 10 x 10 x 10
// box that can be checked by hand, the colours of new faces, and the edited bodies through SAT, SAB and
// the drawing file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbRegion.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePlane.h"
#include "MdEdits.h"
#include "OdStreamBuf.h"
#include "md_fixture.h"

namespace {

using Refs = std::vector<MdSubentRef>;

struct Counts {
  int faces, edges, vertices;
  bool operator==(const Counts& o) const { return faces == o.faces && edges == o.edges && vertices == o.vertices; }
};
Counts countsOf(ENTITY* b) { return {ModelerTest::count(b, api_get_faces), ModelerTest::count(b, api_get_edges), ModelerTest::count(b, api_get_vertices)}; }

// The modeler colour of every face and edge (256: none of its own), faces first, sorted within each.
std::pair<std::vector<int32_t>, std::vector<int32_t>> coloursOf(ENTITY* b) {
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  std::pair<std::vector<int32_t>, std::vector<int32_t>> out;
  for (auto [get, into] : {std::make_pair(&api_get_faces, &out.first), std::make_pair(&api_get_edges, &out.second)}) {
    ENTITY_LIST l;
    get(b, l);
    for (int i = 0; i < l.count(); ++i) into->push_back(md::colourOf(l[i]) ? md::colourOf(l[i])->colour() : 256);
    std::sort(into->begin(), into->end());
  }
  return out;
}
int countOf(const std::vector<int32_t>& v, int32_t c) { return (int)std::count(v.begin(), v.end(), c); }

struct EditTest : ModelerTest {
  // Reference records the test owns; the arrays point into them.
  std::vector<std::unique_ptr<MdSubentRef>> held;
  MdSubentRefArray refs(std::initializer_list<std::pair<int32_t, ENTITY*>> list) {
    MdSubentRefArray a;
    for (auto& [type, e] : list) {
      held.push_back(std::make_unique<MdSubentRef>(MdSubentRef{type, e}));
      a.append(held.back().get());
    }
    return a;
  }
  BODY* cube(int32_t colour = 3) { return box(SPAposition(0, 0, 0), OdGePoint3d(10, 10, 10), colour); }

  // The face of a body whose plane holds the point with the outward normal given.
  static FACE* faceAt(BODY* b, const SPAposition& p, const SPAvector& n) {
    ENTITY_LIST fs;
    api_get_faces(b, fs);
    for (int i = 0; i < fs.count(); ++i) {
      auto* f = static_cast<FACE*>(fs[i]);
      if (!is_PLANE(f->geometry())) continue;
      const plane& pl = static_cast<PLANE*>(f->geometry())->def();
      SPAvector fn = f->sense() == REVERSED ? -pl.normal : SPAvector(pl.normal);
      if (pl.test_point(p) && (fn - n).len() < 1e-9) return f;
    }
    return nullptr;
  }
  // The edge whose middle is the point.
  static EDGE* edgeAt(BODY* b, const SPAposition& p) {
    ENTITY_LIST es;
    api_get_edges(b, es);
    for (int i = 0; i < es.count(); ++i)
      if ((edge_mid_pos(static_cast<EDGE*>(es[i])) - p).len() < 1e-9) return static_cast<EDGE*>(es[i]);
    return nullptr;
  }
  double area(ENTITY* e) {
    double a = 0;
    EXPECT_EQ(1, m->getArea(e, a));
    return a;
  }
  void remove(BODY* b) {
    ENTITY* e = b;
    m->deleteEntity(e);
  }
};

const double kPi = 3.14159265358979323846;

}  // namespace

TEST_F(EditTest, ShellOpensTheFacesNotNamed) {
  // Inward by 1: with the top open 1000 - 8 x 8 x 9; with no reference a closed hollow 1000 - 8^3. An
  // edge reference and a face of another body beside the five kept faces name nothing more.
  BODY* other = cube();
  auto allBut = [&](BODY* b, bool extra) {
    MdSubentRefArray a;
    ENTITY_LIST fs, es;
    api_get_faces(b, fs);
    api_get_edges(b, es);
    FACE* top = faceAt(b, SPAposition(5, 5, 10), SPAvector(0, 0, 1));
    for (int i = 0; i < fs.count(); ++i)
      if (fs[i] != top) a.append(refs({{1, fs[i]}})[0]);
    if (extra) {
      a.append(refs({{2, es[0]}})[0]);
      a.append(refs({{1, md::firstFaceOfBody(other)}})[0]);
      a.append(nullptr);
    }
    return a;
  };
  struct Case {
    const char* name;
    std::function<MdSubentRefArray(BODY*)> keep;  // the faces named (the rest open)
    double volume;
    int faces;
  } cases[] = {
      {"top open", [&](BODY* b) { return allBut(b, false); }, 424, 11},
      {"top open, other references", [&](BODY* b) { return allBut(b, true); }, 424, 11},
      {"closed", [&](BODY*) { return MdSubentRefArray(); }, 488, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BODY* b = cube();
    BODY* out = nullptr;
    ASSERT_EQ(1, m->shell(b, c.keep(b), 1, out));
    EXPECT_EQ(b, out);
    EXPECT_NEAR(c.volume, volume(out), 1e-9);
    EXPECT_EQ(c.faces, count(out, api_get_faces));
    // The outer walls that were there keep their colour.
    const std::pair<SPAposition, SPAvector> walls[] = {{{0, 5, 5}, {-1, 0, 0}}, {{10, 5, 5}, {1, 0, 0}}, {{5, 0, 5}, {0, -1, 0}},
                                                       {{5, 10, 5}, {0, 1, 0}}, {{5, 5, 0}, {0, 0, -1}}};
    for (auto& [p, n] : walls) {
      FACE* f = faceAt(out, p, n);
      ASSERT_NE(nullptr, f);
      EXPECT_EQ(3, md::getEntityColor(f, false));
    }
    remove(out);
  }
  remove(other);
}

TEST_F(EditTest, WholeBodyOperations) {
  // transformBody folds the body's own transform and the new one into the geometry.
  OdGeMatrix3d placed = OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0));
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(10, 10, 10), 3, &placed);
  ASSERT_EQ(1, m->transformBody(b, OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5))));
  EXPECT_EQ(nullptr, b->transform());
  EXPECT_NE(nullptr, faceAt(b, SPAposition(105, 5, 15), SPAvector(0, 0, 1)));
  EXPECT_NEAR(1000, volume(b), 1e-9);
  OdGeMatrix3d singular;
  singular.setToScaling(0.0);
  EXPECT_EQ(0, m->transformBody(b, singular));
  EXPECT_NE(nullptr, faceAt(b, SPAposition(105, 5, 15), SPAvector(0, 0, 1)));
  remove(b);

  // offsetBody: every face out by 1; a zero distance is refused before the kernel.
  b = cube();
  ASSERT_EQ(1, m->offsetBody(b, 1));
  EXPECT_NEAR(1728, volume(b), 1e-9);
  EXPECT_EQ(0, m->offsetBody(b, 1e-9));
  EXPECT_EQ(0, m->getLastError());
  EXPECT_NEAR(1728, volume(b), 1e-9);
  remove(b);

  // separate: two lumps give one further body (the input keeps the first); one lump leaves the
  // output array as it was.
  BODY* far = box(SPAposition(20, 0, 0), OdGePoint3d(22, 2, 2));
  b = cube();
  BODY* joined = nullptr;
  ASSERT_EQ(1, m->unite(far, b, joined));
  ASSERT_EQ(2, count(joined, api_get_lumps));
  MdBodyArray pieces;
  ASSERT_EQ(1, m->separate(joined, pieces));
  ASSERT_EQ(1u, pieces.size());
  EXPECT_EQ(1, count(joined, api_get_lumps));
  EXPECT_NEAR(1008, volume(joined) + volume(pieces[0]), 1e-9);
  EXPECT_NEAR(8, std::min(volume(joined), volume(pieces[0])), 1e-9);
  long live = acis_test::liveEntities();
  MdBodyArray untouched;
  untouched.append(reinterpret_cast<BODY*>(8));
  ASSERT_EQ(1, m->separate(joined, untouched));
  ASSERT_EQ(1u, untouched.size());
  EXPECT_EQ(reinterpret_cast<BODY*>(8), untouched[0]);
  EXPECT_EQ(live, acis_test::liveEntities());  // nothing left behind
  remove(pieces[0]);
  remove(joined);
}

TEST_F(EditTest, ImprintsSplitFacesAndCleanMergesThem) {
  // A line across the top face splits it; clean merges the halves again.
  BODY* b = cube();
  OdGeLineSeg3d line(OdGePoint3d(5, -1, 10), OdGePoint3d(5, 11, 10));
  OdArray<const OdGeEntity3d*> curves;
  curves.append(&line);
  ASSERT_EQ(1, m->imprintCurves(b, curves));
  EXPECT_EQ(7, count(b, api_get_faces));
  EXPECT_NEAR(1000, volume(b), 1e-9);
  // The halves keep the colour of the face they came from.
  EXPECT_EQ(7, countOf(coloursOf(b).first, 3));
  ASSERT_EQ(1, m->clean(b));
  EXPECT_EQ(6, count(b, api_get_faces));
  EXPECT_NEAR(1000, volume(b), 1e-9);
  remove(b);

  // A box standing half into the cube: the cube's top face takes the tool's outline; the tool itself
  // only when asked to take part.
  for (bool useTool : {false, true}) {
    SCOPED_TRACE(useTool);
    BODY* blank = cube();
    BODY* tool = box(SPAposition(2, 2, 8), OdGePoint3d(4, 4, 12));
    Counts toolBefore = countsOf(tool);
    ASSERT_EQ(1, m->imprintBody(blank, tool, useTool));
    EXPECT_GT(count(blank, api_get_faces), 6);
    EXPECT_NEAR(1000, volume(blank), 1e-9);
    EXPECT_EQ(!useTool, countsOf(tool) == toolBefore);
    EXPECT_NEAR(16, volume(tool), 1e-9);
    remove(tool);
    remove(blank);
  }
}

TEST_F(EditTest, SlicesByAPlane) {
  // The plane z = c, normal +Z. One part keeps the normal's side; both parts leave the body the other
  // side and hand back the normal's side. A body wholly on one side keeps all or gives all away.
  struct Case {
    double z;
    bool both;
    double kept;   // -1: the body has no lump left
    double other;  // -1: no other part
  } cases[] = {{4, false, 600, -1}, {4, true, 400, 600}, {20, true, 1000, -1}, {-5, true, -1, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << " " << c.both);
    const long live = acis_test::liveEntities();
    BODY* b = cube();
    BODY* other = reinterpret_cast<BODY*>(1);
    ASSERT_EQ(1, m->sliceByPlane(b, OdGePlane(OdGePoint3d(0, 0, c.z), OdGeVector3d::kZAxis), c.both, other));
    if (c.kept < 0) EXPECT_EQ(nullptr, b->lump());
    else EXPECT_NEAR(c.kept, volume(b), 1e-9);
    if (c.other < 0) EXPECT_EQ(nullptr, other);
    else {
      ASSERT_NE(nullptr, other);
      EXPECT_NEAR(c.other, volume(other), 1e-9);
      // The cut face is new; the walls keep their colour.
      EXPECT_EQ(count(other, api_get_faces) - (c.kept < 0 ? 0 : 1), countOf(coloursOf(other).first, 3));
      remove(other);
    }
    remove(b);
    // The tools, the copy and whatever the cuts made are gone with the parts.
    EXPECT_EQ(live, acis_test::liveEntities());
  }
}

TEST_F(EditTest, SectionsOfAPlane) {
  BODY* b = cube();
  BODY* region = nullptr;
  OdGePlane at4(OdGePoint3d(0, 0, 4), OdGeVector3d::kZAxis);
  ASSERT_EQ(1, m->sectionByPlane(b, at4, 5, region));
  ASSERT_NE(nullptr, region);
  EXPECT_NEAR(100, area(region), 1e-9);
  EXPECT_EQ(1, count(region, api_get_faces));
  EXPECT_EQ(std::vector<int32_t>{5}, coloursOf(region).first);
  EXPECT_NEAR(1000, volume(b), 1e-9);  // the body itself is not cut
  remove(region);
  // A plane that misses: an empty copy, and still the colouring's result.
  region = nullptr;
  ASSERT_EQ(1, m->sectionByPlane(b, OdGePlane(OdGePoint3d(0, 0, 40), OdGeVector3d::kZAxis), 5, region));
  ASSERT_NE(nullptr, region);
  EXPECT_EQ(0, count(region, api_get_faces));
  remove(region);

  // The section curves: four lines round the square at z = 4, none for a plane that misses; a
  // cylinder cut at a slant gives an elliptical arc.
  MdCurveArray curves;
  ASSERT_EQ(1, m->getSectionCurves(b, at4, 0, curves));
  ASSERT_EQ(4u, curves.size());
  double length = 0;
  for (OdGeCurve3d* c : curves) {
    ASSERT_TRUE(c->isKindOf(OdGe::kLineSeg3d));
    auto* l = static_cast<OdGeLineSeg3d*>(c);
    EXPECT_NEAR(4, l->startPoint().z, 1e-9);
    length += l->length();
    md::freeKit(c);
  }
  EXPECT_NEAR(40, length, 1e-9);
  curves.clear();
  ASSERT_EQ(1, m->getSectionCurves(b, OdGePlane(OdGePoint3d(0, 0, 40), OdGeVector3d::kZAxis), 0, curves));
  EXPECT_TRUE(curves.isEmpty());
  remove(b);
  ENTITY* cyl = nullptr;
  ASSERT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 1, OdGePoint3d(0, 0, 10), nullptr, 256, cyl));
  ASSERT_EQ(1, m->getSectionCurves(static_cast<BODY*>(cyl), OdGePlane(OdGePoint3d(0, 0, 5), OdGeVector3d(0, 1, 1)), 0, curves));
  ASSERT_EQ(1u, curves.size());
  ASSERT_TRUE(curves[0]->isKindOf(OdGe::kEllipArc3d));
  auto* e = static_cast<OdGeEllipArc3d*>(curves[0]);
  EXPECT_NEAR(std::sqrt(2.0), e->majorRadius(), 1e-9);
  EXPECT_NEAR(1, e->minorRadius(), 1e-9);
  md::freeKit(curves[0]);
  m->deleteEntity(cyl);
}

TEST_F(EditTest, SlicesByASurface) {
  // The tool: a sheet on the plane z = 4, normal +Z. Both parts: the body keeps the part behind the
  // surface, the other part is in front; one part keeps the part in front of the bounded face.
  auto tool = [&] {
    BODY* t = nullptr;
    MdCurveArray none;
    ENTITY* r = nullptr;
    EXPECT_EQ(1, m->createRegionFromCurve(MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(5, 5, 4), OdGeVector3d::kZAxis, 50)), 256, r));
    t = static_cast<BODY*>(r);
    return t;
  };
  BODY* t = tool();
  FACE* f = md::firstFaceOfBody(t);
  ASSERT_TRUE(is_PLANE(f->geometry()));
  const double up = (static_cast<PLANE*>(f->geometry())->def().normal % SPAvector(0, 0, 1)) * (f->sense() == REVERSED ? -1 : 1);
  ASSERT_NEAR(1, std::fabs(up), 1e-12);
  const double below = up > 0 ? 400 : 600, above = 1000 - below;
  for (bool both : {true, false}) {
    SCOPED_TRACE(both);
    BODY* b = cube();
    BODY* other = reinterpret_cast<BODY*>(1);
    ASSERT_EQ(1, m->sliceBySurface(b, t, both, other));
    if (both) {
      EXPECT_NEAR(below, volume(b), 1e-9);
      ASSERT_NE(nullptr, other);
      EXPECT_NEAR(above, volume(other), 1e-9);
      remove(other);
    } else {
      EXPECT_EQ(nullptr, other);
      EXPECT_NEAR(above, volume(b), 1e-9);
    }
    remove(b);
  }
  EXPECT_EQ(1, count(t, api_get_faces));  // the tool stays
  remove(t);
}

TEST_F(EditTest, HalfSpaceMakers) {
  std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
  // A test point on the plane tells no side: refused before anything is made.
  long live = acis_test::liveEntities();
  EXPECT_THROW(md::makeHalfSpace(SPAposition(0, 0, 4), SPAvector(0, 0, 2), SPAposition(3, 3, 4)), std::exception);
  EXPECT_EQ(live, acis_test::liveEntities());
  // The face is reversed exactly when the test point lies on the normal's side; single-sided; the
  // unit normal is made from the vector given.
  struct Case {
    double testZ;
    REVBIT sense;
  } cases[] = {{5, REVERSED}, {3, FORWARD}};
  for (const Case& c : cases) {
    BODY* h = md::makeHalfSpace(SPAposition(0, 0, 4), SPAvector(0, 0, 2), SPAposition(0, 0, c.testZ));
    ASSERT_NE(nullptr, h);
    FACE* f = md::firstFaceOfBody(h);
    EXPECT_EQ(c.sense, f->sense());
    EXPECT_EQ(SINGLE_SIDED, f->sides());
    EXPECT_EQ(nullptr, f->loop());
    EXPECT_NEAR(1, static_cast<PLANE*>(f->geometry())->def().normal.len(), 1e-15);
    api_del_entity(h);
  }
  BODY* first = nullptr;
  BODY* second = nullptr;
  md::makeHalfSpacePair(SPAposition(0, 0, 4), SPAvector(0, 0, 1), first, second);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(FORWARD, md::firstFaceOfBody(first)->sense());
  EXPECT_EQ(REVERSED, md::firstFaceOfBody(second)->sense());
  BODY* sheet = md::makePlaneSheet(SPAposition(0, 0, 4), SPAvector(0, 0, 1));
  ASSERT_NE(nullptr, sheet);
  EXPECT_EQ(DOUBLE_SIDED, md::firstFaceOfBody(sheet)->sides());
  EXPECT_EQ(BOTH_OUTSIDE, md::firstFaceOfBody(sheet)->cont());
  for (BODY* x : {first, second, sheet}) api_del_entity(x);
  // The face half spaces of a placed tool: the copies of its first face go, the new faces are placed
  // as the tool is.
  OdGeMatrix3d up = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 7));
  ENTITY* tool = nullptr;
  ASSERT_EQ(1, m->createBox(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), &up, 256, tool));
  live = acis_test::liveEntities();
  ASSERT_TRUE(md::makeFaceHalfSpacePair(static_cast<BODY*>(tool), first, second));
  for (BODY* x : {first, second}) {
    FACE* f = md::firstFaceOfBody(x);
    EXPECT_EQ(nullptr, f->loop());
    EXPECT_EQ(SINGLE_SIDED, f->sides());
    EXPECT_FALSE(get_owner_transf(f).identity());
  }
  BODY* bounded = md::makeFaceHalfSpace(static_cast<BODY*>(tool));
  ASSERT_NE(nullptr, bounded);
  EXPECT_NE(nullptr, md::firstFaceOfBody(bounded)->loop());
  EXPECT_EQ(REVERSED, md::firstFaceOfBody(bounded)->sense());
  for (BODY* x : {first, second, bounded}) api_del_entity(x);
  EXPECT_EQ(live, acis_test::liveEntities());
  api_del_entity(tool);
}

namespace {
// What one rounded edge of the cube takes away: length x r^2 (1 - pi/4).
double roundOff(double r) { return 10 * r * r * (1 - kPi / 4); }
const SPAposition kEdgeA(5, 0, 0), kEdgeB(5, 10, 10);  // two edges without a common vertex
}  // namespace

TEST_F(EditTest, FilletsAndChamfers) {
  // Box coloured 3, new faces and edges coloured 7: the figures, and which faces and edges took the
  // colour passed.
  struct Case {
    const char* name;
    std::function<int32_t(BODY*, EDGE*, EDGE*)> run;
    double volume;
    int newFaces;
  } cases[] = {
      {"uniform", [&](BODY* b, EDGE* a, EDGE*) { return m->filletEdgesUniform(b, refs({{2, a}}), 1, 7); },
       1000 - roundOff(1), 1},
      {"radius by edge",
       [&](BODY* b, EDGE* a, EDGE* e) {
         OdArray<double> radii;
         radii.append(1);
         radii.append(2);
         return m->filletEdges(b, refs({{2, a}, {2, e}}), radii, 0, 0, 7);
       },
       1000 - roundOff(1) - roundOff(2), 2},
      {"chamfer", [&](BODY* b, EDGE* a, EDGE*) {
         MdSubentRef base{1, md::firstFaceOfBody(b)};
         return m->chamferEdges(base, refs({{2, a}}), 1, 1, 7);
       },
       995, 1},
      {"chamfer 1 and 2", [&](BODY* b, EDGE* a, EDGE*) {
         MdSubentRef base{1, md::firstFaceOfBody(b)};
         return m->chamferEdges(base, refs({{2, a}}), 1, 2, 7);
       },
       990, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BODY* b = cube();
    EDGE* a = edgeAt(b, kEdgeA);
    EDGE* e = edgeAt(b, kEdgeB);
    ASSERT_TRUE(a && e);
    ASSERT_EQ(1, c.run(b, a, e));
    EXPECT_NEAR(c.volume, volume(b), 1e-9);
    auto [faces, edges] = coloursOf(b);
    EXPECT_EQ(6, countOf(faces, 3));
    EXPECT_EQ(c.newFaces, countOf(faces, 7));
    EXPECT_EQ(12 - c.newFaces, countOf(edges, 3));
    EXPECT_EQ((int)edges.size() - (12 - c.newFaces), countOf(edges, 7));
    EXPECT_EQ(0, countOf(faces, 256) + countOf(edges, 256));
    remove(b);
  }
}

TEST_F(EditTest, FilletsByRadiusGroups) {
  // Equal radii (within the squared tolerance) blend together, smallest first; a group naming an edge
  // an earlier blend replaced is skipped whole, and the operation still answers 1.
  struct Case {
    const char* name;
    std::vector<std::pair<char, double>> pairs;  // 'A', 'B' or 'F' (a face)
    int32_t result;
    double volume;
  } cases[] = {
      {"two groups", {{'B', 2}, {'A', 1}}, 1, 1000 - roundOff(1) - roundOff(2)},
      {"later group skipped", {{'A', 1}, {'A', 2}, {'B', 2}}, 1, 1000 - roundOff(1)},
      {"one group within tolerance", {{'A', 1}, {'B', 1 + 1e-13}, {'A', 2}}, 1, 1000 - 2 * roundOff(1)},
      {"a face", {{'A', 1}, {'F', 2}}, 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BODY* b = cube();
    OdArray<std::pair<EDGE*, double>> pairs;
    for (auto [which, r] : c.pairs) {
      ENTITY* e = which == 'A' ? (ENTITY*)edgeAt(b, kEdgeA) : which == 'B' ? (ENTITY*)edgeAt(b, kEdgeB) : md::firstFaceOfBody(b);
      pairs.append({static_cast<EDGE*>(e), r});
    }
    EXPECT_EQ(c.result, m->filletEdgesVariable(b, pairs, 7));
    EXPECT_NEAR(c.volume, volume(b), 1e-9);
    if (c.result == 0) EXPECT_TRUE(countsOf(b) == (Counts{6, 12, 8}));
    remove(b);
  }
}

TEST_F(EditTest, BlendArgumentsRefusedOrPassedThrough) {
  BODY* b = cube();
  EDGE* a = edgeAt(b, kEdgeA);
  EDGE* e = edgeAt(b, kEdgeB);
  // Fewer radii than edges: refused before any blend, the body as it was.
  OdArray<double> one;
  one.append(1);
  EXPECT_EQ(0, m->filletEdges(b, refs({{2, a}, {2, e}}), one, 0, 0, 7));
  EXPECT_EQ(0, m->getLastError());
  EXPECT_TRUE(countsOf(b) == (Counts{6, 12, 8}));
  EXPECT_NEAR(1000, volume(b), 1e-9);
  EXPECT_EQ(0, countOf(coloursOf(b).first, 7));
  // No base face: 0 before the kernel. Empty edge lists still run the call and the colour pass.
  EXPECT_EQ(0, m->chamferEdges(MdSubentRef{1, nullptr}, refs({{2, a}}), 1, 1, 7));
  EXPECT_EQ(1, m->filletEdgesUniform(b, MdSubentRefArray(), 1, 7));
  EXPECT_EQ(1, m->chamferEdges(MdSubentRef{1, md::firstFaceOfBody(b)}, MdSubentRefArray(), 1, 1, 7));
  EXPECT_TRUE(countsOf(b) == (Counts{6, 12, 8}));
  // A blend the kernel cannot make (a radius beyond the faces) leaves the body and is only reported.
  EXPECT_EQ(1, m->filletEdgesUniform(b, refs({{2, a}}), 20, 7));
  EXPECT_NEAR(1000, volume(b), 1e-9);
  EXPECT_TRUE(countsOf(b) == (Counts{6, 12, 8}));
  remove(b);
}

TEST_F(EditTest, FaceEdits) {
  // The top face of the cube (coloured 3, the top alone 5): moved, offset, turned and tapered. The face
  // is still the same entity afterwards, and every face keeps its colour.
  const double slope = std::atan(0.5);
  struct Case {
    const char* name;
    std::function<int32_t(BODY*, const MdSubentRefArray&)> run;
    double volume;
    SPAvector normal = SPAvector(0, 0, 1);  // the top face's afterwards
  } cases[] = {
      {"moved up", [&](BODY* b, const MdSubentRefArray& top) { return m->moveFaces(b, top, OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5)), true); }, 1500},
      {"moved along itself", [&](BODY* b, const MdSubentRefArray& top) { return m->moveFaces(b, top, OdGeMatrix3d::translation(OdGeVector3d(3, 0, 0)), false); }, 1000},
      {"not moved", [&](BODY* b, const MdSubentRefArray& top) { return m->moveFaces(b, top, OdGeMatrix3d(), false); }, 1000},
      {"offset", [&](BODY* b, const MdSubentRefArray& top) { return m->offsetFaces(b, top, 2, true); }, 1200},
      {"turned about its edge",
       [&](BODY* b, const MdSubentRefArray& top) {
         return m->rotateFaces(b, top, OdGeLine3d(OdGePoint3d(0, 0, 10), OdGeVector3d::kXAxis), slope, true);
       },
       1250, SPAvector(0, -std::sin(slope), std::cos(slope))},
      {"turned about its middle",
       [&](BODY* b, const MdSubentRefArray& top) {
         return m->rotateFaces(b, top, OdGeLine3d(OdGePoint3d(0, 5, 10), OdGeVector3d::kXAxis), -slope, false);
       },
       1000, SPAvector(0, std::sin(slope), std::cos(slope))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BODY* b = cube();
    FACE* top = faceAt(b, SPAposition(5, 5, 10), SPAvector(0, 0, 1));
    {
      std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
      md::setEntityColor(top, 5);
    }
    ASSERT_EQ(1, c.run(b, refs({{1, top}})));
    EXPECT_NEAR(c.volume, volume(b), 1e-9);
    EXPECT_EQ(6, count(b, api_get_faces));
    EXPECT_EQ(b, md::firstFaceOfBody(b)->shell()->lump()->body());
    ENTITY_LIST fs;
    api_get_faces(b, fs);
    ASSERT_GE(fs.lookup(top), 0);
    EXPECT_EQ(5, md::colourOf(top)->colour());
    const plane& pl = static_cast<PLANE*>(top->geometry())->def();
    SPAvector n = top->sense() == REVERSED ? -pl.normal : SPAvector(pl.normal);
    EXPECT_NEAR(0, (n - c.normal).len(), 1e-9);
    EXPECT_EQ(5, countOf(coloursOf(b).first, 3));
    remove(b);
  }
  // A taper of the side x = 10 against the plane z = 0 by the slope: half a 10 x 10 x 5 prism more or
  // less, as the kernel tilts it.
  BODY* b = cube();
  FACE* side = faceAt(b, SPAposition(10, 5, 5), SPAvector(1, 0, 0));
  ASSERT_EQ(1, m->taperFaces(b, refs({{1, side}}), OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis), slope, true));
  EXPECT_NEAR(250, std::fabs(volume(b) - 1000), 1e-9);
  remove(b);
  // A hole's face removed: the neighbours close over it.
  b = cube();
  ENTITY* cyl = nullptr;
  ASSERT_EQ(1, m->createCylinder(OdGePoint3d(5, 5, -1), 1, OdGePoint3d(5, 5, 11), nullptr, 256, cyl));
  BODY* holed = nullptr;
  ASSERT_EQ(1, m->subtract(static_cast<BODY*>(cyl), b, holed));
  ENTITY_LIST fs;
  api_get_faces(holed, fs);
  FACE* wall = nullptr;
  for (int i = 0; i < fs.count(); ++i)
    if (!is_PLANE(static_cast<FACE*>(fs[i])->geometry())) wall = static_cast<FACE*>(fs[i]);
  ASSERT_NE(nullptr, wall);
  ASSERT_EQ(1, m->deleteFaces(holed, refs({{1, wall}}), true));
  EXPECT_NEAR(1000, volume(holed), 1e-9);
  EXPECT_EQ(6, count(holed, api_get_faces));
  // Removing a face of the cube itself leaves a gap no neighbour closes: the kernel's failure is the result.
  FACE* top = faceAt(holed, SPAposition(5, 5, 10), SPAvector(0, 0, 1));
  EXPECT_EQ(0, m->deleteFaces(holed, refs({{1, top}}), false));
  EXPECT_NEAR(1000, volume(holed), 1e-9);
  remove(holed);
}

TEST_F(EditTest, FaceEditsRefusedBeforeTheKernel) {
  // An empty list, a zero angle or distance, an edge, or a face of another body: 0, nothing changed.
  BODY* b = cube();
  BODY* other = cube();
  FACE* top = faceAt(b, SPAposition(5, 5, 10), SPAvector(0, 0, 1));
  ENTITY_LIST es;
  api_get_edges(b, es);
  OdGeLine3d axis(OdGePoint3d(0, 0, 10), OdGeVector3d::kXAxis);
  OdGePlane ground(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
  const MdSubentRefArray lists[] = {MdSubentRefArray(), refs({{2, es[0]}}), refs({{1, md::firstFaceOfBody(other)}}),
                                    refs({{1, top}, {1, md::firstFaceOfBody(other)}})};
  for (const MdSubentRefArray& l : lists) {
    EXPECT_EQ(0, m->deleteFaces(b, l, false));
    EXPECT_EQ(0, m->moveFaces(b, l, OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5)), false));
    EXPECT_EQ(0, m->taperFaces(b, l, ground, 0.1, false));
    EXPECT_EQ(0, m->offsetFaces(b, l, 1, false));
    EXPECT_EQ(0, m->rotateFaces(b, l, axis, 0.1, false));
  }
  EXPECT_EQ(0, m->taperFaces(b, refs({{1, top}}), ground, 1e-9, false));
  EXPECT_EQ(0, m->offsetFaces(b, refs({{1, top}}), 0, false));
  EXPECT_EQ(0, m->rotateFaces(b, refs({{1, top}}), axis, 0, false));
  EXPECT_EQ(0, m->getLastError());
  EXPECT_TRUE(countsOf(b) == (Counts{6, 12, 8}));
  EXPECT_NEAR(1000, volume(b), 1e-9);
  remove(other);
  remove(b);
}

TEST_F(EditTest, ExtrudesFacesOfTheBody) {
  // The top face by 5: the cube grows to 1500. Top and bottom by 2, the last of the list first and the
  // other found again by its marker: 1400. A taper of 2 pi plus a little is that little; along a path
  // straight up by 3 (its nearer end moved onto the face's plane): 1300. An empty list changes nothing and answers 1; an edge or a face of another
  // body answers 0.
  struct Case {
    const char* name;
    std::function<int32_t(BODY*, FACE*, FACE*)> run;
    double volume;
  } cases[] = {
      {"top", [&](BODY* b, FACE* top, FACE*) { return m->extrudeFaces(b, refs({{1, top}}), 5, 0); }, 1500},
      {"top and bottom", [&](BODY* b, FACE* top, FACE* bottom) { return m->extrudeFaces(b, refs({{1, top}, {1, bottom}}), 2, 0); }, 1400},
      {"inward", [&](BODY* b, FACE* top, FACE*) { return m->extrudeFaces(b, refs({{1, top}}), -4, 0); }, 600},
      {"path",
       [&](BODY* b, FACE* top, FACE*) {
         OdGeLineSeg3d up(OdGePoint3d(5, 5, 20), OdGePoint3d(5, 5, 23));
         return m->extrudeFacesAlongPath(b, refs({{1, top}}), &up);
       },
       1300},
      {"empty", [&](BODY* b, FACE*, FACE*) { return m->extrudeFaces(b, MdSubentRefArray(), 5, 0); }, 1000},
      {"empty along a path",
       [&](BODY* b, FACE*, FACE*) {
         OdGeLineSeg3d up(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 3).asPoint());
         return m->extrudeFacesAlongPath(b, MdSubentRefArray(), &up);
       },
       1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BODY* b = cube();
    FACE* top = faceAt(b, SPAposition(5, 5, 10), SPAvector(0, 0, 1));
    FACE* bottom = faceAt(b, SPAposition(5, 5, 0), SPAvector(0, 0, -1));
    ASSERT_EQ(1, c.run(b, top, bottom));
    EXPECT_NEAR(c.volume, volume(b), 1e-9);
    // No marker is left behind.
    ENTITY_LIST fs;
    api_get_faces(b, fs);
    for (int i = 0; i < fs.count(); ++i) EXPECT_EQ(nullptr, find_attrib(fs[i], md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE));
    remove(b);
  }
  // The taper reduced into -pi..pi: 2 pi + 0.1 sweeps as 0.1 does.
  double v[2];
  for (int i = 0; i < 2; ++i) {
    BODY* b = cube();
    ASSERT_EQ(1, m->extrudeFaces(b, refs({{1, faceAt(b, SPAposition(5, 5, 10), SPAvector(0, 0, 1))}}), 2, 0.1 + i * 2 * kPi));
    v[i] = volume(b);
    remove(b);
  }
  EXPECT_NEAR(v[0], v[1], 1e-9);
  EXPECT_GT(std::fabs(v[0] - 1200), 1);
  BODY* b = cube();
  BODY* other = cube();
  ENTITY_LIST es;
  api_get_edges(b, es);
  EXPECT_EQ(0, m->extrudeFaces(b, refs({{2, es[0]}}), 5, 0));
  EXPECT_EQ(0, m->extrudeFaces(b, refs({{1, md::firstFaceOfBody(other)}}), 5, 0));
  EXPECT_NEAR(1000, volume(b), 1e-9);
  remove(other);
  remove(b);
}

TEST_F(EditTest, EditedBodiesThroughSatSabTheDrawingFileAndDxf) {
  // Each edited body of the figures above through SAT 7.0 and SAB, and as a kit entity through SAVE and
  // a strict reopen and through DXF: the same counts, volume (area for the section) and colours.
  struct Edited {
    const char* name;
    std::function<BODY*()> make;
    bool region;
  } edited[] = {
      {"shell",
       [&] {
         BODY* b = cube();
         MdSubentRefArray keep;
         ENTITY_LIST fs;
         api_get_faces(b, fs);
         FACE* top = faceAt(b, SPAposition(5, 5, 10), SPAvector(0, 0, 1));
         for (int i = 0; i < fs.count(); ++i)
           if (fs[i] != top) keep.append(refs({{1, fs[i]}})[0]);
         BODY* out = nullptr;
         EXPECT_EQ(1, m->shell(b, keep, 1, out));
         return out;
       },
       false},
      {"fillet",
       [&] {
         BODY* b = cube();
         EXPECT_EQ(1, m->filletEdgesUniform(b, refs({{2, edgeAt(b, kEdgeA)}}), 1, 7));
         return b;
       },
       false},
      {"chamfer",
       [&] {
         BODY* b = cube();
         EXPECT_EQ(1, m->chamferEdges(MdSubentRef{1, md::firstFaceOfBody(b)}, refs({{2, edgeAt(b, kEdgeA)}}), 1, 1, 7));
         return b;
       },
       false},
      {"slice",
       [&] {
         BODY* b = cube();
         BODY* other = nullptr;
         EXPECT_EQ(1, m->sliceByPlane(b, OdGePlane(OdGePoint3d(0, 0, 4), OdGeVector3d::kZAxis), false, other));
         return b;
       },
       false},
      {"moved face",
       [&] {
         BODY* b = cube();
         EXPECT_EQ(1, m->moveFaces(b, refs({{1, faceAt(b, SPAposition(5, 5, 10), SPAvector(0, 0, 1))}}),
                                   OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5)), false));
         return b;
       },
       false},
      {"section",
       [&] {
         BODY* b = cube();
         BODY* region = nullptr;
         EXPECT_EQ(1, m->sectionByPlane(b, OdGePlane(OdGePoint3d(0, 0, 4), OdGeVector3d::kZAxis), 5, region));
         remove(b);
         return region;
       },
       true},
  };
  auto measure = [&](BODY* b, bool region) { return region ? area(b) : volume(b); };
  OdDbDatabasePtr db = OdDbDatabase::create();
  std::vector<Counts> counts;
  std::vector<double> measures;
  std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> colours;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (const Edited& e : edited) {
      SCOPED_TRACE(e.name);
      BODY* b = e.make();
      ASSERT_NE(nullptr, b);
      counts.push_back(countsOf(b));
      measures.push_back(measure(b, e.region));
      colours.push_back(coloursOf(b));
      for (uint32_t flags : {700u, 0x2000000u | 700u}) {
        MdEntityArray list;
        list.append(b);
        OdStreamBufPtr s = OdMemoryStream::createNew();
        ASSERT_EQ(1, m->saveToStream(list, s.get(), flags));
        s->rewind();
        MdBodyArray back;
        ASSERT_EQ(1, m->restoreBodiesFromStream(s.get(), flags & 0x2000000u, back)) << flags;
        ASSERT_EQ(1u, back.size());
        EXPECT_TRUE(countsOf(back[0]) == counts.back()) << flags;
        EXPECT_NEAR(measures.back(), measure(back[0], e.region), 1e-9 * measures.back()) << flags;
        EXPECT_EQ(colours.back(), coloursOf(back[0])) << flags;
        remove(back[0]);
      }
      OdDbEntityPtr ent;
      if (e.region) {
        OdDbRegionPtr r = OdDbRegion::createObject();
        EXPECT_EQ(eOk, r->setBody(b));
        ent = r;
      } else {
        OdDb3dSolidPtr s = OdDb3dSolid::createObject();
        EXPECT_EQ(eOk, s->setBody(b));
        ent = s;
      }
      ms->appendOdDbEntity(ent);
      remove(b);
    }
  }
  // SAVE and a strict reopen, DXFOUT and DXFIN: every body as it went in.
  auto sameBodies = [&](OdDbDatabase* back, const char* how) {
    SCOPED_TRACE(how);
    ASSERT_NE(nullptr, back);
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    std::size_t i = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step(), ++i) {
      ASSERT_LT(i, counts.size());
      SCOPED_TRACE(edited[i].name);
      OdDbEntityPtr ent = it->entity();
      BODY* b = static_cast<BODY*>(edited[i].region ? OdDbRegion::cast(ent)->body() : OdDb3dSolid::cast(ent)->body());
      ASSERT_NE(nullptr, b);
      EXPECT_TRUE(countsOf(b) == counts[i]);
      EXPECT_NEAR(measures[i], measure(b, edited[i].region), 1e-9 * measures[i]);
      EXPECT_EQ(colours[i], coloursOf(b));
      remove(b);
    }
    EXPECT_EQ(counts.size(), i);
  };
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  sameBodies(odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr}).get(), "drawing file");
  const std::string dxf = odDbSaveDxf(db);
  sameBodies(odDbLoadDxf(dxf.data(), dxf.size()).get(), "DXF");

  // An outside reader takes each edited body of the DXF: its faces as counted here.
  if (std::system("/usr/bin/python3 -c 'import ezdxf.acis.api' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::string file = testing::TempDir() + "edited-" + std::to_string(::getpid()) + ".dxf";
  {
    std::ofstream out(file, std::ios::binary);
    out << dxf;
  }
  const std::string cmd = "/usr/bin/python3 -c \"import ezdxf,sys; from ezdxf.acis import api; "
                          "d = ezdxf.readfile(sys.argv[1]); "
                          "[print(sum(len(s.faces()) for b in api.load_dxf(e) for l in b.lumps() for s in l.shells())) "
                          "for e in d.modelspace() if e.dxftype() in ('3DSOLID', 'REGION')]\" '" + file + "' 2>&1";
  std::string got;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p)) got += line;
    pclose(p);
  }
  std::remove(file.c_str());
  std::string want;
  for (const Counts& c : counts) want += std::to_string(c.faces) + "\n";
  EXPECT_EQ(want, got);
}
