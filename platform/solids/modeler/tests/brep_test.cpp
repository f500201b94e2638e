// The B-rep traversal over kernel bodies: whole-body walks, the topology of boxes, cylinders and lofts
// with their kit geometry, colours and materials, markers and subentity paths; the external geometry
// wrappers.
#include <algorithm>
#include <memory>
#include <set>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCylinder.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbSurface.h"
#include "Ge/GePlane.h"
#include "MdBrep.h"
#include "MdExternal.h"
#include "md_fixture.h"

using namespace md;

namespace {

// Each test hands its bodies to keep(), and TearDown deletes them one by one. Bodies must
// therefore not be deleted by the test itself, nor kept twice, or the same entity would be deleted
// twice.
struct BrepTest : ModelerTest {
  std::vector<ENTITY*> bodies;
  void TearDown() override {
    // The bodies go before the base fixture is torn down, since deleting them still calls the
    // kernel.
    for (ENTITY* e : bodies) api_del_entity(e);
    ModelerTest::TearDown();
  }
  // The cast is unchecked: the entity must be a BODY, although the parameter takes any ENTITY.
  BODY* keep(ENTITY* e) {
    bodies.push_back(e);
    return static_cast<BODY*>(e);
  }
  // The caller owns the root. EXPECT does not stop the test, so a createBrep that fails without
  // setting f comes back as an empty pointer, which some tests assert against before use.
  std::unique_ptr<OdIBrFile> root(ENTITY* e) {
    OdIBrFile* f = nullptr;
    EXPECT_EQ(1, m->createBrep(e, f));
    return std::unique_ptr<OdIBrFile>(f);
  }
  // Radius 2 about the z axis, from z = 0 to z = 5. The tests below rely on these numbers for
  // their radii and sample points.
  BODY* cylinder() {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createCylinder(OdGePoint3d(0, 0, 0), 2, OdGePoint3d(0, 0, 5), nullptr, 256, e));
    return keep(e);
  }
};

// Every element of a circular sequence, from its first until it comes round again.
template <class I, class Step>
std::vector<I*> walk(Step step, I* first = nullptr) {
  // Step takes the element the walk began at and a reference that holds the current element on
  // entry and the next one on return. The same shape fits every next... method of the traversal,
  // so one template serves them all.
  std::vector<I*> out;
  I* start = first;
  // A null first argument asks for the first element. When there is none, the step leaves start
  // null and the walk answers an empty vector.
  if (!start) step(nullptr, start);
  if (!start) return out;
  I* c = nullptr;
  // The guard ends a sequence that never returns to its start, so a broken ring gives a wrong
  // count instead of a test that hangs.
  for (int guard = 0; guard < 100000; ++guard) {
    // c is null only in the first round, where start is taken. For a ring A, B, C the rounds push
    // A, B and C, and the step that answers A again ends the loop before A is pushed twice.
    out.push_back(c ? c : start);
    // start stays the first argument throughout; only c moves on.
    step(start, c);
    if (!c || c == start) break;
  }
  return out;
}

std::vector<OdIBrFace*> faces(OdIBrFile* f) {
  return walk<OdIBrFace>([&](OdIBrFace* a, OdIBrFace*& c) { f->nextFace(a, c); });
}
std::vector<OdIBrEdge*> edges(OdIBrFile* f) {
  return walk<OdIBrEdge>([&](OdIBrEdge* a, OdIBrEdge*& c) { f->nextEdge(a, c); });
}
std::vector<OdIBrVertex*> vertices(OdIBrFile* f) {
  return walk<OdIBrVertex>([&](OdIBrVertex* a, OdIBrVertex*& c) { f->nextVertex(a, c); });
}
std::vector<OdIBrLoop*> loops(OdIBrFace* face) {
  return walk<OdIBrLoop>([&](OdIBrLoop* a, OdIBrLoop*& c) { face->nextLoop(a, c); });
}
std::vector<OdIBrCoedge*> coedges(OdIBrLoop* loop) {
  return walk<OdIBrCoedge>([&](OdIBrCoedge* a, OdIBrCoedge*& c) { loop->nextCoedge(a, c); });
}
std::vector<OdIBrCoedge*> coedges(OdIBrEdge* edge) {
  return walk<OdIBrCoedge>([&](OdIBrCoedge* a, OdIBrCoedge*& c) { edge->nextCoedge(a, c); });
}

// The cast result is not checked, so e must be non-null and one of the modeler's own elements, all
// of which are expected to derive from MdBrEntity.
ENTITY* kernelOf(OdIBrEntity* e) { return dynamic_cast<MdBrEntity*>(e)->getEntity(); }

}  // namespace

TEST_F(BrepTest, ABoxsTopologyAndGeometry) {
  BODY* b = keep(box(SPAposition(0, 0, 0), OdGePoint3d(10, 10, 10)));
  auto f = root(b);
  ASSERT_TRUE(f);
  std::vector<OdIBrFace*> fs = faces(f.get());
  std::vector<OdIBrEdge*> es = edges(f.get());
  std::vector<OdIBrVertex*> vs = vertices(f.get());
  EXPECT_EQ(6u, fs.size());
  EXPECT_EQ(12u, es.size());
  EXPECT_EQ(8u, vs.size());
  // A second walk answers the very same objects.
  EXPECT_EQ(fs, faces(f.get()));
  EXPECT_EQ(es, edges(f.get()));
  EXPECT_TRUE(fs[0]->isEqual(faces(f.get())[0]));
  // Counted over all six faces: 6 loops of 4 coedges make 24, two for each of the 12 edges, of
  // which one runs forward and one reversed. That leaves 12.
  int reversed = 0;
  for (OdIBrFace* face : fs) {
    int type = 0;
    ASSERT_TRUE(face->getSurfaceType(type));
    EXPECT_EQ(OdGe::kPlane, type);
    // getSurface hands over a new object that the caller must delete.
    std::unique_ptr<OdGeSurface> s(face->getSurface());
    ASSERT_TRUE(s);
    EXPECT_EQ(OdGe::kPlane, s->type());
    std::vector<OdIBrLoop*> ls = loops(face);
    ASSERT_EQ(1u, ls.size());
    EXPECT_EQ(face, ls[0]->getFace());
    // The single loop of a box face answers 1; the two loops of a cylinder's side answer 3 in
    // ACylinderAndALoft.
    EXPECT_EQ(1, ls[0]->getLoopType());
    std::vector<OdIBrCoedge*> cs = coedges(ls[0]);
    EXPECT_EQ(4u, cs.size());
    for (OdIBrCoedge* c : cs) {
      EXPECT_EQ(ls[0], c->getLoop());
      // The traversal must report the sense the kernel coedge holds, not one worked out from the
      // geometry.
      EXPECT_EQ(static_cast<COEDGE*>(kernelOf(c))->sense() == FORWARD, ls[0]->isCoedgeForward(c));
    }
    reversed += std::count_if(cs.begin(), cs.end(), [&](OdIBrCoedge* c) { return !ls[0]->isCoedgeForward(c); });
    // The vertices of the loop in loop order: each coedge's start.
    std::vector<OdIBrVertex*> lv = walk<OdIBrVertex>([&](OdIBrVertex* a, OdIBrVertex*& c) { ls[0]->nextVertex(a, c); });
    // Asserted, not just expected, because the lines below index lv up to 3.
    ASSERT_EQ(4u, lv.size());
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(static_cast<COEDGE*>(kernelOf(cs[i]))->start(), kernelOf(lv[i]));
    // Its parameters on the face evaluate back to the vertex.
    OdGePoint2d uv;
    ASSERT_TRUE(lv[1]->getParamOnLoopFace(uv, ls[0]));
    EXPECT_TRUE(s->evalPoint(uv).isEqualTo(lv[1]->getPoint(), OdGeTol(1e-9)));
    // A coedge passed off as a loop. The cast goes through the common base OdIBrEntity so that the
    // address is that of a real element, and the call must find out that it is no loop and answer
    // false.
    EXPECT_FALSE(lv[1]->getParamOnLoopFace(uv, reinterpret_cast<OdIBrLoop*>(static_cast<OdIBrEntity*>(cs[0]))));
    EXPECT_EQ(f.get(), face->getBrepFile());
  }
  EXPECT_EQ(12, reversed);  // every edge used once each way
  for (OdIBrEdge* e : es) {
    EXPECT_EQ(OdGe::kLineSeg3d, e->getCurveType());
    EXPECT_EQ(static_cast<EDGE*>(kernelOf(e))->sense() == FORWARD, e->isSameSenseAsCurve());
    std::vector<OdIBrCoedge*> cs = coedges(e);
    // cs[1] is read below, so the test stops here if an edge has fewer than two coedges.
    ASSERT_EQ(2u, cs.size());
    // Partners: the other coedge, then this one again.
    OdIBrCoedge* c = nullptr;
    // c is null on the first call, which answers the other coedge. The second call finds that
    // coedge in c and moves on from it, back to cs[0]; resetting c between the calls would answer
    // cs[1] twice.
    cs[0]->nextPartner(cs[0], c);
    EXPECT_EQ(cs[1], c);
    cs[0]->nextPartner(cs[0], c);
    EXPECT_EQ(cs[0], c);
    OdGeEntity3d* curve = nullptr;
    ASSERT_EQ(eOk, e->getCurve(curve));
    // Takes ownership at once, so the curve is freed even if the assertion on the next line leaves
    // the test.
    std::unique_ptr<OdGeEntity3d> own(curve);
    ASSERT_EQ(OdGe::kLineSeg3d, curve->type());
    auto* seg = static_cast<OdGeLineSeg3d*>(curve);
    // The segment must run from the edge's start vertex to its end vertex, so the direction is
    // that of the edge and does not depend on the sense of the curve under it.
    EXPECT_TRUE(seg->startPoint().isEqualTo(e->getStartVertex()->getPoint()));
    EXPECT_TRUE(seg->endPoint().isEqualTo(e->getEndVertex()->getPoint()));
    OdGeNurbCurve3d nurb;
    EXPECT_FALSE(e->getCurveAsNurb(nurb));  // a line is no spline
  }
  // A corner meets three edges, then the first again.
  std::vector<OdIBrEdge*> at = walk<OdIBrEdge>([&](OdIBrEdge* a, OdIBrEdge*& c) { vs[0]->nextEdge(a, c); });
  EXPECT_EQ(3u, at.size());
  std::vector<OdIBrLoop*> around = walk<OdIBrLoop>([&](OdIBrLoop* a, OdIBrLoop*& c) { vs[0]->nextLoop(a, c); });
  // Three faces meet at a corner of a box, each with one loop through it.
  EXPECT_EQ(3u, around.size());
  // Lumps, shells, bodies.
  OdIBrComplex* lump = nullptr;
  f->nextComplex(nullptr, lump);
  ASSERT_TRUE(lump);
  OdIBrComplex* again = nullptr;
  // With a single lump the ring has one element, so the step from it answers the lump itself and
  // not null.
  f->nextComplex(lump, again);
  EXPECT_EQ(lump, again);
  OdIBrShell* shell = nullptr;
  lump->nextShell(nullptr, shell);
  ASSERT_TRUE(shell);
  EXPECT_EQ(lump, shell->getComplex());
  // Going up from a face must give the same shell object as going down from the lump.
  EXPECT_EQ(shell, fs[0]->getShell());
  EXPECT_EQ(6u, walk<OdIBrFace>([&](OdIBrFace* a, OdIBrFace*& c) { shell->nextFace(a, c); }).size());
  OdIBrBrep* body = nullptr;
  f->nextBrep(nullptr, body);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->isOfExpectedKind());
  EXPECT_TRUE(body->isValid());
  // The root answers false although the body below it answers true, so validity has to be asked of
  // the body.
  EXPECT_FALSE(f->isValid());
  OdGeMatrix3d mx;
  // Nothing in this test transforms the box, and the call answers false instead of handing out an
  // identity matrix as a success.
  EXPECT_FALSE(body->getTransformation(mx));
  OdGeBoundBlock3d block;
  ASSERT_TRUE(dynamic_cast<MdBrEntity*>(fs[0])->getBoundBlock(block));
}

// A closed hollow: one lump of two shells, which its complex steps between.
TEST_F(BrepTest, ALumpOfTwoShells) {
  BODY* b = keep(box(SPAposition(0, 0, 0), OdGePoint3d(10, 10, 10)));
  // No face is named to be left open (a count of 0 and a null list), so the void has no way out
  // and its walls form a second shell.
  ASSERT_TRUE(api_hollow_body(b, 0, nullptr, 1, SPAposition(), SPAposition()).ok());
  auto f = root(b);
  std::vector<OdIBrComplex*> lumps = walk<OdIBrComplex>([&](OdIBrComplex* a, OdIBrComplex*& c) { f->nextComplex(a, c); });
  ASSERT_EQ(1u, lumps.size());
  std::vector<OdIBrShell*> shells = walk<OdIBrShell>([&](OdIBrShell* a, OdIBrShell*& c) { lumps[0]->nextShell(a, c); });
  ASSERT_EQ(2u, shells.size());
  OdIBrShell* c = nullptr;
  // The same in-and-out use of c as with partners: from null to the second shell, then from the
  // second back round to the first.
  lumps[0]->nextShell(shells[0], c);
  EXPECT_EQ(shells[1], c);
  lumps[0]->nextShell(shells[0], c);
  EXPECT_EQ(shells[0], c);
  // Six outer faces and six around the void. The walk over the file must cross from one shell to
  // the other to find them all.
  EXPECT_EQ(12u, faces(f.get()).size());
  for (OdIBrShell* s : shells) EXPECT_EQ(6u, walk<OdIBrFace>([&](OdIBrFace* a, OdIBrFace*& x) { s->nextFace(a, x); }).size());
}

TEST_F(BrepTest, MarkersAndSubentityPaths) {
  BODY* b = keep(box(SPAposition(0, 0, 0), OdGePoint3d(1, 2, 3)));
  auto f = root(b);
  OdArray<int64_t> markers;
  auto* file = dynamic_cast<MdBrFile*>(f.get());
  // The root adds the first marker, 0. Six faces and twelve edges then append theirs to the same
  // array, which gives 1 + 6 + 12 = 19.
  ASSERT_EQ(eOk, file->appendSelectionMarker(markers));
  std::set<int64_t> seen;
  for (OdIBrFace* face : faces(f.get())) ASSERT_EQ(eOk, dynamic_cast<MdBrFace*>(face)->appendSelectionMarker(markers));
  for (OdIBrEdge* e : edges(f.get())) ASSERT_EQ(eOk, dynamic_cast<MdBrEdge*>(e)->appendSelectionMarker(markers));
  ASSERT_EQ(19u, markers.size());
  EXPECT_EQ(0, markers[0]);
  // Starts at 1 to leave out the root's 0, so 18 distinct values are left if no face shares a
  // marker with an edge.
  for (unsigned i = 1; i < markers.size(); ++i) seen.insert(markers[i]);
  EXPECT_EQ(18u, seen.size());  // every face and edge its own marker
  // The upper 32 bits hold the index, counted from 1, and the lower 32 bits the kind, 1 for a face
  // and 2 for an edge. The first face gives 4294967297 and the twelfth edge 51539607554. Without
  // the kind, face 1 and edge 1 would have the same marker.
  EXPECT_EQ((int64_t(1) << 32) | 1, markers[1]);
  EXPECT_EQ((int64_t(12) << 32) | 2, markers[18]);
  // Paths: the kind first, then a null id, then the index.
  OdIBrBrep* body = nullptr;
  f->nextBrep(nullptr, body);
  auto* brep = dynamic_cast<MdBrBrep*>(body);
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // The solid gets its object id only by being appended to the database, and the paths below need
  // a real id. It is never given any geometry.
  const OdDbObjectId entity = ms->appendOdDbEntity(solid);
  const OdDbObjectId space = db->getModelSpaceId();
  // Walks afresh on each call and takes the first vertex, so every vertex case starts from the
  // same element.
  auto vertex = [&] { return dynamic_cast<MdBrVertex*>(vertices(f.get())[0]); };
  // ofVertex chooses whether the vertex or the body checks the path, and answer is the expected
  // error. The rows differ in what is wrong: a vertex path to the solid fails on its index when
  // that is 0, but with index 2 it gets as far as the kind of the object.
  struct Case {
    const char* what;
    OdDbObjectId id;
    OdDb::SubentType kind;
    int index;
    bool ofVertex;
    int answer;
  } cases[] = {
      {"a null id", OdDbObjectId(), OdDb::kNullSubentType, 0, false, eNullObjectId},
      {"an edge path of a body", entity, OdDb::kEdgeSubentType, 1, false, eWrongSubentityType},
      {"an entity", entity, OdDb::kNullSubentType, 0, false, eWrongObjectType},
      {"a vertex of an entity", entity, OdDb::kVertexSubentType, 2, true, eWrongObjectType},
      {"a vertex without an index", entity, OdDb::kVertexSubentType, 0, true, eDegenerateGeometry},
      {"a face path of a vertex", entity, OdDb::kFaceSubentType, 1, true, eWrongSubentityType},
  };
  for (const Case& c : cases) {
    OdDbFullSubentPath path(c.id, OdDbSubentId(c.kind, c.index));
    EXPECT_EQ(c.answer, c.ofVertex ? vertex()->checkSubentPath(path) : brep->checkSubentPath(path)) << c.what;
  }
  // No ids at all, and an object that is no entity, are errors.
  auto thrown = [&](const OdDbFullSubentPath& path) {
    // Turns the outcome into a number: the code of the error thrown, or 0 when the call returns
    // normally, which matches neither of the codes expected below.
    try {
      brep->checkSubentPath(path);
    } catch (const OdError& e) {
      return int(e.code());
    }
    return 0;
  };
  EXPECT_EQ(eInvalidIndex, thrown(OdDbFullSubentPath()));
  // Model space is a block table record: a database object with a valid id, but no entity.
  EXPECT_EQ(eNotThatKindOfClass, thrown(OdDbFullSubentPath(space, OdDbSubentId())));
}

TEST_F(BrepTest, ARootOverNothing) {
  // createBrep accepts a null entity, and root() still expects 1 from it. The errors come only
  // when the empty root is used.
  auto f = root(nullptr);
  ASSERT_TRUE(f);
  auto* file = dynamic_cast<MdBrFile*>(f.get());
  EXPECT_TRUE(file->isNull());
  OdArray<int64_t> markers;
  EXPECT_EQ(eInvalidDictionary, file->appendSelectionMarker(markers));
  // The failed call must not leave a half-filled array: nothing was appended.
  EXPECT_EQ(0u, markers.size());
  OdIBrFace* c = nullptr;
  try {
    f->nextFace(nullptr, c);
    // Without this line a nextFace that returned quietly would pass, since the only check of the
    // error sits in the catch block.
    ADD_FAILURE() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(eGeneralModelingFailure, e.code());
  }
  // A body without faces leaves the current element alone.
  BODY* empty = nullptr;
  ASSERT_TRUE(api_body(empty).ok());
  keep(empty);
  auto g = root(empty);
  BODY* b = keep(box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1)));
  auto h = root(b);
  // A face of another body serves as a marker value that the walk over the empty body could not
  // produce by itself.
  OdIBrFace* mark = faces(h.get())[0];
  OdIBrFace* held = mark;
  g->nextFace(nullptr, mark);
  // walk() builds on this: its start is null before the first step, and for an empty sequence it
  // has to be null afterwards as well.
  EXPECT_EQ(held, mark);
}

TEST_F(BrepTest, ACylinderAndALoft) {
  BODY* cyl = cylinder();
  auto f = root(cyl);
  int sides = 0, ends = 0;
  for (OdIBrFace* face : faces(f.get())) {
    int type = 0;
    ASSERT_TRUE(face->getSurfaceType(type));
    std::unique_ptr<OdGeSurface> s(face->getSurface());
    ASSERT_TRUE(s);
    if (type == OdGe::kCylinder) {
      ++sides;
      EXPECT_EQ(OdGe::kCylinder, s->type());
      EXPECT_NEAR(2.0, static_cast<OdGeCylinder*>(s.get())->radius(), 1e-12);
      // Two circles cut the side in two.
      for (OdIBrLoop* l : loops(face)) EXPECT_EQ(3, l->getLoopType());
    } else {
      ++ends;
      EXPECT_EQ(OdGe::kPlane, type);
    }
  }
  EXPECT_EQ(1, sides);
  EXPECT_EQ(2, ends);
  std::vector<OdIBrEdge*> es = edges(f.get());
  // Only the two rims. The side has no seam edge joining them, which is why its rims lie in two
  // separate loops.
  ASSERT_EQ(2u, es.size());
  for (OdIBrEdge* e : es) {
    EXPECT_EQ(OdGe::kEllipArc3d, e->getCurveType());
    // makeEdgeCurve returns a new curve that the caller owns, here typed as the general entity and
    // cast only after its type is asserted.
    std::unique_ptr<OdGeEntity3d> c(e->makeEdgeCurve());
    ASSERT_TRUE(c);
    ASSERT_EQ(OdGe::kEllipArc3d, c->type());
    auto* arc = static_cast<OdGeEllipArc3d*>(c.get());
    // A circular edge arrives as an elliptical arc with both radii equal, so code that looks only
    // for a circular arc type would miss it.
    EXPECT_NEAR(2.0, arc->majorRadius(), 1e-12);
    EXPECT_NEAR(2.0, arc->minorRadius(), 1e-12);
  }

  // A loft between circles off each other's axis has a free-form side.
  OdArray<MdCurvePtr> sections;
  sections.append(MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 2)));
  sections.append(MdCurvePtr(new OdGeCircArc3d(OdGePoint3d(1, 0, 3), OdGeVector3d::kZAxis, 1)));
  ENTITY* loft = nullptr;
  ASSERT_EQ(1, m->loftSolid(sections, 0, MdCurvePtr(), nullptr, 256, loft));
  keep(loft);
  auto g = root(loft);
  int splines = 0;
  for (OdIBrFace* face : faces(g.get())) {
    int type = 0;
    ASSERT_TRUE(face->getSurfaceType(type));
    // The flat ends are skipped; only the face between the two circles is of interest.
    if (type != OdGe::kNurbSurface) continue;
    ++splines;
    std::unique_ptr<OdGeSurface> s(face->getSurface());
    OdGeNurbSurface nurb;
    EXPECT_TRUE(face->getSurfaceAsNurb(nurb)) << md::lastError;
    ASSERT_TRUE(s);
    EXPECT_EQ(OdGe::kNurbSurface, s->type());
  }
  EXPECT_EQ(1, splines);
}

TEST_F(BrepTest, ColoursAndMaterialsOfFaces) {
  // The last argument is the colour of the box: the faces not recoloured below answer 3.
  BODY* b = keep(box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), 3));
  ENTITY_LIST fl;
  api_get_faces(b, fl);
  // refs keeps a pointer to first, so first has to outlive the calls that read refs.
  MdSubentRef first{1, fl[0]}, second{1, fl[1]};
  MdSubentRefArray refs;
  refs.append(&first);
  // Colours and materials are attributes, no change of what a walk collected; moving the body is one.
  BODY* moved = keep(box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1)));
  // Taken after both boxes exist, so that only the calls below can move the count.
  const std::uint64_t stamp = kernel_change_count();
  ASSERT_EQ(1, m->setFaceColor(nullptr, refs, 5));
  ASSERT_EQ(1, m->setSubentMaterial(second, 42));
  EXPECT_EQ(stamp, kernel_change_count());
  ASSERT_EQ(1, m->transformBody(moved, OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))));
  EXPECT_NE(stamp, kernel_change_count());
  auto f = root(b);
  for (OdIBrFace* face : faces(f.get())) {
    ENTITY* k = kernelOf(face);
    uint16_t colour = 0;
    EXPECT_TRUE(face->getColor(colour));
    // Faces are told apart by their kernel entity and not by position, so the check does not
    // depend on the walk having the order of api_get_faces. One face answers 5, the other five the
    // box's 3.
    EXPECT_EQ(k == fl[0] ? 5 : 3, colour);
    uint32_t material = 0;
    // Only the face given a material answers true; a face without one answers false.
    EXPECT_EQ(k == fl[1], dynamic_cast<MdBrFace*>(face)->getMaterial(material));
    if (k == fl[1]) EXPECT_EQ(42u, material);
    // No true colour and no mapper: false, the outputs left.
    uint32_t rgb = 7;
    EXPECT_FALSE(face->getTrueColor(rgb));
    EXPECT_EQ(7u, rgb);
    OdGeMatrix3d t = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    // The nines are marker values: a call that answers false must not overwrite them.
    uint8_t a = 9, bb = 9, c = 9;
    EXPECT_FALSE(face->getMaterialMapper(t, a, bb, c));
    EXPECT_EQ(9, a);
  }
  // A kernel colour attribute alone: its colour, and the modeler's attribute of it left on the face.
  BODY* kernelColoured = keep(box(SPAposition(8, 0, 0), OdGePoint3d(9, 1, 1)));
  ENTITY_LIST kf;
  api_get_faces(kernelColoured, kf);
  // Constructing the attribute attaches it to the face, which owns it from then on, so there is no
  // matching delete.
  new ATTRIB_COL(kf[0], 7);
  auto k = root(kernelColoured);
  for (OdIBrFace* face : faces(k.get()))
    if (kernelOf(face) == kf[0]) {
      uint16_t c = 0;
      EXPECT_TRUE(face->getColor(c));
      EXPECT_EQ(7, c);
      // Checked after getColor on purpose: it is that call that puts the modeler's attribute on
      // the face, so reading a colour can change the entity.
      ASSERT_NE(nullptr, md::colourOf(kf[0]));
      EXPECT_EQ(7, md::colourOf(kf[0])->colour());
    }
  // The layer's colour: 256 written, false.
  BODY* plain = keep(box(SPAposition(5, 0, 0), OdGePoint3d(6, 1, 1)));
  auto g = root(plain);
  uint16_t colour = 0;
  EXPECT_FALSE(faces(g.get())[0]->getColor(colour));
  // Unlike getTrueColor, which leaves its output alone, getColor writes 256 along with the answer
  // false. A caller must not take an unchanged output as the sign of failure.
  EXPECT_EQ(256, colour);
}

TEST_F(BrepTest, ParameterCurvesAndSplinePatches) {
  BODY* cyl = cylinder();
  auto f = root(cyl);
  for (OdIBrFace* face : faces(f.get())) {
    std::unique_ptr<OdGeSurface> s(face->getSurface());
    for (OdIBrLoop* l : loops(face))
      for (OdIBrCoedge* c : coedges(l)) {
        OdIBrEdge* e = c->getEdge();
        // The caller owns the returned curve. It must stay usable although the coedge no longer
        // holds a parameter curve after the call.
        std::unique_ptr<OdGeExternalCurve2d> pc(l->getEdgeParamCurve(e));
        ASSERT_TRUE(pc);
        // Taken off the coedge again after the call.
        EXPECT_EQ(nullptr, static_cast<COEDGE*>(kernelOf(c))->geometry());
        // On the face's surface the parameter curve runs along the edge.
        OdGeInterval range;
        pc->getInterval(range);
        ASSERT_TRUE(range.isBounded());
        std::unique_ptr<OdGeEntity3d> edgeCurve(l->getEdgeCurve(e));
        // Every edge of this cylinder is a circle, so the cast to an elliptical arc holds for the
        // end faces as well as for the side.
        auto* arc = static_cast<OdGeEllipArc3d*>(edgeCurve.get());
        for (double t : {range.lowerBound(), range.upperBound(), 0.5 * (range.lowerBound() + range.upperBound())}) {
          OdGePoint2d uv = pc->evalPoint(t);
          // The last argument false wraps the face itself; ExternalWrappers passes true, which
          // makes the wrapper hold its own copy.
          MdGeExternalSurface on(kernelOf(face), 0, false);
          OdGePoint3d p = on.evalPoint(uv);
          // The rims are shared, so whether the parameters belong to the side or to an end, the
          // point must lie 2 from the z axis.
          EXPECT_NEAR(2.0, std::hypot(p.x, p.y), 1e-7);
          EXPECT_TRUE(arc->isOn(p, OdGeTol(1e-6)));
        }
        OdGeNurbCurve2d nurb;
        // The spline form must clean up after itself in the same way, which the next line checks
        // on the coedge.
        EXPECT_TRUE(l->getEdgeParamCurveAsNurb(e, nurb));
        EXPECT_EQ(nullptr, static_cast<COEDGE*>(kernelOf(c))->geometry());
      }
    // One spline patch of the face, evaluated through the kernel.
    uint32_t n = 0;
    OdGeExternalBoundedSurface** patches = nullptr;
    ASSERT_TRUE(face->getSplinePatches(n, patches));
    ASSERT_EQ(1u, n);
    EXPECT_TRUE(patches[0]->isOwnerOfSurface());
    EXPECT_TRUE(is_SPLINE(static_cast<FACE*>(patches[0]->getExternalSurface())->geometry()));
    // (2, 0, 2.5) lies on the side at half its height. It is not on the flat ends, so the next
    // line replaces it there with a point of the end's own plane.
    OdGePoint3d q = face->getShell() ? OdGePoint3d(2, 0, 2.5) : OdGePoint3d();
    if (s->type() == OdGe::kPlane) q = static_cast<OdGePlane*>(s.get())->pointOnPlane();
    // From point to parameters and back through the spline patch; the result is held to 1e-3.
    OdGePoint3d back = patches[0]->evalPoint(patches[0]->paramOf(q));
    EXPECT_LT(back.distanceTo(q), 1e-3);
    // Two separate releases: the patch is an object and goes with delete, the array that held it
    // was allocated by odrxAlloc's family and goes with odrxFree.
    delete patches[0];
    odrxFree(patches);
  }
}

TEST_F(BrepTest, ExternalWrappers) {
  BODY* b = keep(box(SPAposition(0, 0, 0), OdGePoint3d(4, 4, 4)));
  ENTITY_LIST el, fl;
  api_get_edges(b, el);
  api_get_faces(b, fl);
  // The baseline for the count after the blocks below. The wrappers live in inner scopes so that
  // all of them are destroyed before the count is compared.
  const long live = acis_test::liveEntities();
  {
    MdGeExternalCurve3d edge(el[0], 0, true);
    EXPECT_GT(acis_test::liveEntities(), live);  // its own copy
    OdGeInterval i;
    edge.getInterval(i);
    ASSERT_TRUE(i.isBounded());
    OdGePoint3dArray pts;
    OdArray<double> params;
    edge.getSamplePoints(0, 1, 0, pts, &params);
    // Samples include both ends: steps of 0.05 from 0 to 1 make 20 intervals and 21 points, the
    // last at 0.05 * 20 = 1.
    ASSERT_EQ(21u, pts.size());
    for (unsigned k = 0; k < params.size(); ++k) EXPECT_NEAR(0.05 * k, params[k], 1e-12);
    OdGePoint3dArray none;
    // A range whose end lies before its start gives no points, and a null parameter array is
    // accepted.
    edge.getSamplePoints(1, 0, 0, none, nullptr);
    EXPECT_EQ(0u, none.size());
    EXPECT_FALSE(edge.isRayEdge());
    OdGePoint3d s, e;
    ASSERT_TRUE(edge.getCurveStart(s));
    ASSERT_TRUE(edge.getCurveEnd(e));
    EXPECT_NEAR(edge.paramOf(e), i.upperBound(), 1e-9);
    // Reversed: the same ends, the parameters turned.
    edge.reverseParam();
    OdGeInterval r;
    edge.getInterval(r);
    // Reversing turns a range [a, b] into [-b, -a], so the new lower bound is -b and the point
    // there is the old end.
    EXPECT_NEAR(-i.upperBound(), r.lowerBound(), 1e-12);
    EXPECT_TRUE(edge.evalPoint(r.lowerBound()).isEqualTo(e, OdGeTol(1e-9)));
    // Limited to its first half.
    EXPECT_TRUE(edge.setInterval(OdGeInterval(r.lowerBound(), r.lowerBound() + 0.5 * r.length())));
    OdGeInterval half;
    edge.getInterval(half);
    // r still holds the full range from before the limit, so the new length must be half of it.
    EXPECT_NEAR(0.5 * r.length(), half.length(), 1e-12);
  }
  {
    // A copy is a copy of its own: the first may go.
    auto first = std::make_unique<MdGeExternalCurve3d>(el[1], 0, true);
    std::unique_ptr<MdGeExternalCurve3d> copy(first->copy());
    // Three different edges are wanted: the body's, the first wrapper's and the copy's.
    ASSERT_TRUE(copy && copy->edge() != first->edge() && copy->edge() != el[1]);
    // Destroyed before the copy is read, so a copy that shared the first one's edge would now be
    // reading a deleted entity.
    first.reset();
    OdGePoint3d s;
    ASSERT_TRUE(copy->getCurveStart(s));
    EXPECT_TRUE(s.isEqualTo(md::ge(static_cast<EDGE*>(el[1])->start_pos())) ||
                s.isEqualTo(md::ge(static_cast<EDGE*>(el[1])->end_pos())));
  }
  {
    MdGeExternalSurface face(fl[0], 0, true);
    std::unique_ptr<MdGeExternalSurface> copy(face.copy());
    OdGeInterval u, v;
    face.getEnvelope(u, v);
    ASSERT_TRUE(u.isBounded() && v.isBounded());
    // The middle in u and three quarters of the way in v: a v range of 0 to 4 would give 0.25 * 0
    // + 0.75 * 4 = 3.
    OdGePoint2d mid(0.5 * (u.lowerBound() + u.upperBound()), 0.25 * v.lowerBound() + 0.75 * v.upperBound());
    OdGePoint3d p = face.evalPoint(mid);
    EXPECT_TRUE(face.paramOf(p).isEqualTo(mid, OdGeTol(1e-9)));
    // A flat face closes in neither direction; the cylinder further down is the opposite case for
    // u.
    EXPECT_FALSE(face.getFirstFlag());
    EXPECT_FALSE(face.getSecondFlag());
    // A second argument of 1 is refused by both constructors with an OdError. The entity count
    // after this block also shows that the failed constructions leave no copy behind.
    EXPECT_THROW(MdGeExternalSurface(fl[0], 1, true), OdError);
    EXPECT_THROW(MdGeExternalCurve3d(el[0], 1, true), OdError);
  }
  EXPECT_EQ(live, acis_test::liveEntities());  // every copy gone with its wrapper
  // The cylinder's side closes in u.
  BODY* cyl = cylinder();
  ENTITY_LIST cf;
  api_get_faces(cyl, cf);
  bool closed = false;
  // A single closed face is enough, since the two flat ends answer false.
  for (int i = 0; i < cf.count(); ++i) closed |= MdGeExternalSurface(cf[i], 0, false).getFirstFlag();
  EXPECT_TRUE(closed);
  // A parameter curve: its 2D wrapper refuses a new interval and keeps its range.
  ENTITY_LIST cl;
  api_get_coedges(cyl, cl);
  auto* c = static_cast<COEDGE*>(cl[0]);
  // The cylinder's coedges carry no parameter curve of their own, so one is added before
  // geometry() is wrapped, and the last line of the test takes it off again.
  ASSERT_TRUE(sg_add_pcurve_to_coedge(c).ok());
  MdGeExternalCurve2d pc(c->geometry(), 0, true);
  OdGeInterval before, after;
  pc.getInterval(before);
  EXPECT_FALSE(pc.setInterval(OdGeInterval(0.0, 0.1)));
  pc.getInterval(after);
  EXPECT_EQ(before, after);
  OdGePoint2d start;
  EXPECT_TRUE(pc.getCurveStart(start));
  OdGeVector2dArray d;
  pc.evalPoint(before.lowerBound(), 2, d);
  // Asking for two derivatives fills the array with exactly two vectors; the point itself is the
  // return value and not among them.
  EXPECT_EQ(2u, d.size());
  EXPECT_NEAR(before.lowerBound(), pc.paramOf(start), 1e-9);
  ASSERT_TRUE(sg_rm_pcurves_from_entity(c).ok());
}
