// Topology built directly: bodies around loose topology, polyhedra from vertices and face records,
// faces covering planar wires, and one region body per planar face.
#include <algorithm>

#include "MdInternal.h"

namespace md {

// Wraps loose topology in just the owners it lacks: a lump gets a body, a shell a lump and a body,
// a face or subshell all three. A body comes back as it is, without a new wrapper. On success the
// entity belongs to the returned body.
BODY* makeBodyFromEntity(ENTITY* e) {
  BODY* result = nullptr;
  outcome r = api_block([&] {
    if (is_BODY(e)) {
      result = static_cast<BODY*>(e);
      return outcome();
    }
    BODY* b = new BODY;
    if (is_LUMP(e)) {
      auto* l = static_cast<LUMP*>(e);
      b->set_lump(l);
      l->set_body(b);
      result = b;
      return outcome();
    }
    LUMP* l = new LUMP;
    // Each level is linked in both directions, since walking down from the body and up from a face
    // use different pointers.
    b->set_lump(l);
    l->set_body(b);
    if (is_SHELL(e)) {
      auto* s = static_cast<SHELL*>(e);
      l->set_shell(s);
      s->set_lump(l);
      result = b;
      return outcome();
    }
    SHELL* s = new SHELL;
    l->set_shell(s);
    s->set_lump(l);
    if (is_SUBSHELL(e)) {
      s->set_subshell(static_cast<SUBSHELL*>(e));
      static_cast<SUBSHELL*>(e)->set_parent(s);
    } else if (is_FACE(e)) {
      auto* f = static_cast<FACE*>(e);
      s->set_face(f);
      f->set_shell(s);
    } else {
      // No other kind of entity can hang under a shell here; the error leaves the block, and the
      // caller gets null.
      sys_error(API_FAILED);
    }
    result = b;
    return outcome();
  });
  setLastError(r);
  return r.ok() ? result : nullptr;
}

// The direction has unit length, so the parameter is the distance from a: from (0, 0, 0) to (3, 4,
// 0) it runs from 0 to 5 along (0.6, 0.8, 0). The vertices must lie apart, or there is no
// direction.
EDGE* makeStraightEdge(VERTEX* a, VERTEX* b) {
  const SPAposition& pa = a->geometry()->coords();
  const SPAposition& pb = b->geometry()->coords();
  STRAIGHT* line = new STRAIGHT(straight(pa, normalise(pb - pa)));
  SPAinterval range(0.0, (pb - pa).len());
  return new EDGE(a, b, line, FORWARD, &range);
}

// Takes the plane from the first three corners, so the loop must be linked already. Corners (0, 0,
// 0), (1, 0, 0), (1, 1, 0) give (0, 1, 0) x (-1, 0, 0) = (0, 0, 1): counter-clockwise corners face
// the viewer. A fourth corner has no say.
PLANE* makePlaneFromLoop(LOOP* loop) {
  COEDGE* c0 = loop->start();
  COEDGE* c1 = c0->next();
  SPAposition p0 = c0->start_pos(), p1 = c1->start_pos(), p2 = c1->end_pos();
  return new PLANE(plane(p1, normalise((p2 - p1) * (p0 - p1))));
}

FACE* makeMeshFace(const std::vector<VERTEX*>& vertices, const AsMeshFace& record) {
  const int* v = record.vertex;
  if (vertices.empty() || (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0)) return nullptr;
  // Numbers count from 1 and a zero ends the record: 1, 2, 3, 0 is a triangle with n = 3.
  int n = 0;
  while (n < 4 && v[n] != 0) ++n;
  // A zero before a used entry, or a number outside the vertex list, makes no face: the corners would
  // be read from outside the list.
  for (int i = n; i < 4; ++i)
    if (v[i] != 0) return nullptr;
  for (int i = 0; i < n; ++i)
    if (v[i] < 1 || v[i] > (int)vertices.size()) return nullptr;
  if (n < 3) return nullptr;
  COEDGE* first = nullptr;
  COEDGE* prev = nullptr;
  for (int i = 0; i < n; ++i) {
    VERTEX* a = vertices[v[i] - 1];
    VERTEX* b = vertices[v[(i + 1) % n] - 1];
    ENTITY_LIST around, other;
    sg_q_edges_around_vertex(a, &around);
    sg_q_edges_around_vertex(b, &other);
    // A side already made by a neighbour is found through its two vertices. After face 1, 2, 3 the
    // side 3-2 of face 3, 2, 4 meets the existing edge 2-3 and uses it reversed, so neighbours
    // have to run along a shared side in opposite directions.
    std::vector<EDGE*> common;
    for (int k = 0; k < around.count(); ++k)
      if (other.lookup(around[k]) >= 0) common.push_back(static_cast<EDGE*>(around[k]));
    // With two edges between the same vertices the choice would be ambiguous. The throw ends the
    // whole mesh, whereas a null return skips one face.
    if (common.size() > 1) throw std::exception();
    COEDGE* c;
    if (common.size() == 1) {
      EDGE* e = common[0];
      c = new COEDGE(e, REVERSED, nullptr, nullptr);
      COEDGE* existing = e->coedge();
      if (existing) {
        existing->set_partner(c);
        c->set_partner(existing);
      }
    } else {
      c = new COEDGE(makeStraightEdge(a, b), FORWARD, nullptr, nullptr);
    }
    if (prev) {
      prev->set_next(c);
      c->set_previous(prev);
    } else
      first = c;
    prev = c;
  }
  // Closes the ring; makePlaneFromLoop walks it through next().
  prev->set_next(first);
  first->set_previous(prev);
  LOOP* loop = new LOOP(first, nullptr);
  return new FACE(loop, nullptr, makePlaneFromLoop(loop), FORWARD);
}

BODY* makeBodyFromMesh(const OdGePoint3dArray& points, const std::vector<AsMeshFace>& faces) {
  BODY* body = nullptr;
  outcome r = api_block([&] {
    std::vector<VERTEX*> vertices;
    // One vertex per point, in the same order, so that number k in a record means points[k - 1].
    // Sharing these objects is what lets the faces find each other's edges.
    for (const OdGePoint3d& p : points) vertices.push_back(new VERTEX(new APOINT(p.x, p.y, p.z)));
    FACE* first = nullptr;
    FACE* last = nullptr;
    for (const AsMeshFace& rec : faces) {
      FACE* f = makeMeshFace(vertices, rec);
      if (!f) continue;
      if (last) last->set_next(f);
      else first = f;
      last = f;
    }
    SHELL* s = new SHELL(first, nullptr, nullptr);
    for (FACE* f = first; f; f = f->next()) f->set_shell(s);
    LUMP* l = new LUMP(s, nullptr);
    s->set_lump(l);
    body = new BODY(l);
    l->set_body(body);
    // Vertices no face uses go.
    for (VERTEX* v : vertices)
      if (v->count_edges() == 0) api_del_entity(v);
    return outcome();
  });
  setLastError(r);
  return r.ok() ? body : nullptr;
}

// Covers the first wire of the entity. Returns 1 when covered, 0 without a wire or when covering
// fails, -1 if not planar, -2 if not closed and -3 if it crosses itself; the first failing test
// decides.
int coverPlanarWire(ENTITY* e, const double* direction) {
  if (!e) return 0;
  ENTITY_LIST wires;
  setLastError(api_get_wires(e, wires));
  if (wires.count() == 0 || !wires[0]) return 0;
  WIRE* w = static_cast<WIRE*>(wires[0]);
  SPAposition centroid;
  SPAunit_vector normal;
  if (!is_planar_wire(w, centroid, normal, true, true)) return -1;
  BODY* body = w->body();
  outcome r = api_closed_wire(body);
  setLastError(r);
  if (!r.ok()) return -2;
  r = api_check_wire_self_inters(body);
  setLastError(r);
  if (!r.ok()) return -3;
  FACE* face = nullptr;
  r = api_cover_wire(w, nullptr, face);
  setLastError(r);
  if (!r.ok() || !face) return 0;
  if (direction) {
    const plane& p = static_cast<PLANE*>(face->geometry())->def();
    SPAvector n = p.normal;
    // A reversed face looks against its plane's normal. With normal (0, 0, 1) and direction (0, 0,
    // 1), a reversed face gives a product of -1 and is turned over.
    if (face->sense() == REVERSED) n = -n;
    double dot = n % SPAvector(direction[0], direction[1], direction[2]);
    // The face's outside points along the direction.
    if (dot <= 0.0) setLastError(api_reverse_face(face));
  } else {
    // With no direction to prefer, both sides count as outside.
    face->set_sides(DOUBLE_SIDED);
    face->set_cont(BOTH_OUTSIDE);
  }
  return 1;
}

int32_t explodeToRegions(ENTITY* e, MdBodyArray& out) {
  lastError = 0;
  out.clear();
  try {
    ENTITY_LIST faces;
    setLastError(api_get_faces(e, faces));
    // A copied face no longer hangs under the body, so the body's transform goes into the copy to
    // keep the region in place.
    SPAtransf t = is_BODY(e) && static_cast<BODY*>(e)->transform() ? static_cast<BODY*>(e)->transform()->transform()
                                                                      : SPAtransf();
    for (int i = 0; i < faces.count(); ++i) {
      FACE* f = static_cast<FACE*>(faces[i]);
      if (!f->geometry() || !is_PLANE(f->geometry())) continue;
      // Read from the original, because the copy gets new owners from which no colour could be
      // inherited.
      int32_t c = getEntityColor(f, true);
      ENTITY* copy = nullptr;
      setLastError(api_copy_entity_contents(f, copy, t));
      if (!is_FACE(copy)) continue;
      FACE* nf = static_cast<FACE*>(copy);
      nf->set_sides(DOUBLE_SIDED);
      nf->set_cont(BOTH_OUTSIDE);
      // Cuts the link to a following face, so that the region holds exactly one.
      nf->set_next(nullptr);
      SHELL* s = new SHELL(nf, nullptr, nullptr);
      nf->set_shell(s);
      LUMP* l = new LUMP(s, nullptr);
      s->set_lump(l);
      BODY* b = new BODY(l);
      l->set_body(b);
      // 256 stands for no colour and is not written. A region that cannot be coloured is dropped
      // and the others go on.
      if (c != 256 && !setEntityColor(b, c)) {
        api_del_entity(b);
        continue;
      }
      out.append(b);
    }
    return 1;
  } catch (const std::exception&) {
    // All or nothing: regions finished before the exception are deleted too.
    for (BODY* b : out) api_del_entity(b);
    out.clear();
    return 0;
  }
}

}  // namespace md
