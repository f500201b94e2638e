// The shared operation helpers.
#include "md_fixture.h"

namespace {
// Holds the modeler's lock for the whole test body, because the md helpers below are called
// directly. The mutex is recursive, so a call on this thread that takes it again does not block.
struct Locked {
  std::lock_guard<std::recursive_mutex> g{md::getModelerLock()};
};
// The points are copied first because data() must hand out writable storage, which an initializer
// list does not give. A failed call is only recorded, so the caller can get null back.
BODY* wire(std::initializer_list<SPAposition> ps) {
  std::vector<SPAposition> v(ps);
  BODY* w = nullptr;
  EXPECT_TRUE(api_make_wire(nullptr, (int)v.size(), v.data(), w).ok());
  return w;
}
// Two triangles on one plane, facing opposite ways.
BODY* mesh2() {
  // Triangles name their corners from 1, so 1, 2, 3 are the points at positions 0, 1, 2. Swapping
  // the last two turns the normal from (0, 0, 1) to (0, 0, -1).
  OdGePoint3dArray v;
  v.append(OdGePoint3d(0, 0, 0));
  v.append(OdGePoint3d(1, 0, 0));
  v.append(OdGePoint3d(0, 1, 0));
  return md::makeBodyFromMesh(v, {{{1, 2, 3, 0}}, {{1, 3, 2, 0}}});
}
}  // namespace

TEST_F(ModelerTest, PlanesParametersAndTolerances) {
  Locked l;
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ENTITY_LIST faces;
  api_get_faces(b, faces);
  // The cube fails as a whole while one face of it passes, and a body without faces passes too, as
  // nothing in it disagrees.
  EXPECT_FALSE(md::allFacesCoplanar(b));
  EXPECT_TRUE(md::allFacesCoplanar(faces[0]));
  BODY* empty = nullptr;
  api_body(empty);
  EXPECT_TRUE(md::allFacesCoplanar(empty));
  // Two coplanar faces of opposite normals are not coplanar here.
  BODY* t = mesh2();
  EXPECT_FALSE(md::allFacesCoplanar(t));
  api_del_entity(t);
  // 2 pi + 1 less one period is 1, inside 0 to pi. With a period of 0 there is no such shift and
  // it stays outside. pi + 1 is outside whichever way it is shifted.
  EXPECT_TRUE(md::isParamInPeriodicRange(0, M_PI, 2 * M_PI + 1, 2 * M_PI));
  EXPECT_FALSE(md::isParamInPeriodicRange(0, M_PI, 2 * M_PI + 1, 0));
  EXPECT_FALSE(md::isParamInPeriodicRange(0, M_PI, M_PI + 1, 2 * M_PI));
  EXPECT_EQ(SPAresabs * SPAresabs, md::squaredResabs());
  double saved = SPAresnor;
  // SPAresnor is shared by the whole process, so it is put back before the measures below. The
  // 1000 is 1e-6 / 1e-9.
  SPAresnor = 1e-9;
  EXPECT_NEAR(1000, md::resabsOverResnor(), 1e-9);  // read at each call
  SPAresnor = saved;
  // Twelve edges of length 1, then six faces of area 1.
  EXPECT_NEAR(12, md::totalEdgeLength(b), 1e-9);
  EXPECT_NEAR(6, md::computeEntityArea(b), 1e-9);
  api_del_entity(empty);
  api_del_entity(b);
}

TEST_F(ModelerTest, WiresMarkersAndReferences) {
  Locked l;
  BODY* w = wire({{0, 0, 5}, {4, 0, 5}, {4, 3, 9}});
  SPAposition s, e;
  md::wireBodyStartPoint(s, w);
  md::wireBodyEndPoint(e, w);
  EXPECT_TRUE(s == SPAposition(0, 0, 5));
  EXPECT_TRUE(e == SPAposition(4, 3, 9));
  EXPECT_NE(nullptr, md::singleLumpWire(w));
  // Onto the plane z = 0: the end nearer the plane lands on it.
  BODY* copy = nullptr;
  // The start lies 5 above the plane and the end 9, so the copy is the wire lowered by 5 and not
  // flattened: its z runs from 0 to 4.
  EXPECT_EQ(1, md::copyWireOntoPlane(w, plane(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1)), copy));
  // This local hides the fixture's box(), which is why the call below goes through this.
  SPAbox box = get_body_box(copy);
  EXPECT_NEAR(0, box.low().z(), 1e-9);
  EXPECT_NEAR(4, box.high().z(), 1e-9);
  api_del_entity(copy);
  // Markers on all but the last, which comes out.
  BODY* b = this->box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  ENTITY_LIST faces, edges;
  api_get_faces(b, faces);
  api_get_edges(b, edges);
  std::vector<ENTITY*> some = {faces[0], faces[1], faces[2]};
  // The vector gives up its last entry and keeps the two that were marked.
  EXPECT_EQ(faces[2], md::takeLastMarkOthers(some));
  EXPECT_EQ(2u, some.size());
  EXPECT_NE(nullptr, find_attrib(faces[0], md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE));
  EXPECT_EQ(nullptr, find_attrib(faces[2], md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE));
  std::vector<ENTITY*> one = {faces[3]};
  // With a single entry nothing is left to mark, and the one taken out stays unmarked.
  EXPECT_EQ(faces[3], md::takeLastMarkOthers(one));
  EXPECT_TRUE(one.empty());
  EXPECT_EQ(nullptr, find_attrib(faces[3], md::CMdAttrib_TYPE, md::CMdAttribMarker_TYPE));
  std::vector<ENTITY*> none;
  EXPECT_EQ(nullptr, md::takeLastMarkOthers(none));
  // Faces of references: an edge among them refuses and leaves the output.
  MdSubentRef f{1, faces[1]}, ed{2, edges[0]};
  // The array holds addresses, so f and ed have to outlive it.
  MdSubentRefArray refs;
  refs.append(&f);
  refs.append(nullptr);
  // The odd start value tells an output left alone from one set to null. The check that follows is
  // an ASSERT because out[0] could not be read through it.
  FACE** out = reinterpret_cast<FACE**>(1);
  ASSERT_TRUE(md::facesFromSubentRefs(b, refs, out));
  EXPECT_EQ(faces[1], out[0]);
  EXPECT_EQ(nullptr, out[1]);
  // The array belongs to the caller and came from new[].
  delete[] out;
  refs.append(&ed);
  out = reinterpret_cast<FACE**>(1);
  EXPECT_FALSE(md::facesFromSubentRefs(b, refs, out));
  EXPECT_EQ(reinterpret_cast<FACE**>(1), out);
  // Only true together with a non-null output fails here. As out still holds 1, a true answer must
  // also have cleared it.
  EXPECT_FALSE(md::facesFromSubentRefs(w, MdSubentRefArray(), out) && out != nullptr);
  OdArray<MdSubentRef> records;
  records.append(f);
  // Records match by value, on type and entity together: the same face under type 2 is not found.
  EXPECT_TRUE(md::containsSubentRef(records, MdSubentRef{1, faces[1]}));
  EXPECT_FALSE(md::containsSubentRef(records, MdSubentRef{2, faces[1]}));
  ENTITY_LIST dest;
  dest.add(faces[0]);
  // The list keeps an entity once, so faces[0], already in it, is not counted twice.
  md::appendEntityList(dest, faces);
  EXPECT_EQ(faces.count(), dest.count());
  api_del_entity(b);
  api_del_entity(w);
}

TEST_F(ModelerTest, TheCheckRefusesBrokenTopology) {
  Locked l;
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  EXPECT_NO_THROW(md::checkEntityOrThrow(b));
  // A coedge ring cut open.
  COEDGE* c = b->lump()->shell()->face()->loop()->start();
  COEDGE* next = c->next();
  c->set_next(nullptr);
  EXPECT_THROW(md::checkEntityOrThrow(b), std::exception);
  // A null entity is refused by an exception as well, not passed over.
  EXPECT_THROW(md::checkEntityOrThrow(nullptr), std::exception);
  // The ring is closed again before the delete, so that the body goes as a whole one.
  c->set_next(next);
  api_del_entity(b);
}
