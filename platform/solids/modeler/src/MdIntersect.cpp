// Intersection points of an entity's edges and a curve, in space and projected onto a plane.
#include <cmath>
#include <memory>

#include "Ge/GePlanarEnt.h"
#include "MdIntersect.h"
#include "MdModeler.h"
#include "acis_render.h"

namespace md {

namespace {

// An edge marker selects one edge of a list, numbered from 1 (m = 4n + 2), or all of it. A number
// beyond the list selects none.
struct EdgeChoice {
  explicit EdgeChoice(int64_t marker) : one(marker != 0 && marker % 4 == 2), number(one ? (marker - 2) / 4 : 0) {}
  bool takes(int index) const { return !one || index + 1 == number; }
  bool one;
  int64_t number;
};

// Strictly inside the edge's range of its curve (a periodic curve's parameter brought into it first).
bool strictlyInside(EDGE* e, double t) {
  const SPAinterval& r = e->curve_range();
  const curve& c = e->geometry()->equation();
  if (c.periodic()) t = reduce_to_range(r, c.param_period(), t);
  return t > r.start_pt() + SPAresnor && t < r.end_pt() - SPAresnor;
}

CURVE* curveEntity(const curve& c) {
  switch (c.type()) {
    case STRAIGHT_TYPE:
      return new STRAIGHT(static_cast<const straight&>(c));
    case ELLIPSE_TYPE:
      return new ELLIPSE(static_cast<const ellipse&>(c));
    case INTCURVE_TYPE:
      return new INTCURVE(static_cast<const intcurve&>(c));
  }
  sys_error(ACIS_BAD_ARGUMENT);
}

// Free copies of the entity's edges as its body places them.
void placedEdgeCopies(ENTITY* e, ENTITY_LIST& copies) {
  ENTITY_LIST edges;
  md::getEdges(e, edges);
  for (int i = 0; i < edges.count(); ++i) {
    ENTITY* c = nullptr;
    setLastError(api_copy_entity_contents(edges[i], c, get_owner_transf(edges[i])));
    if (!c) fail();
    copies.add(c);
  }
}

void deleteAll(ENTITY_LIST& list) {
  for (int i = 0; i < list.count(); ++i)
    if (list[i]) api_del_entity(list[i]);
  list.clear();
}

}  // namespace

bool intersectEdgeLists(ENTITY_LIST& a, ENTITY_LIST& b, int32_t kind, OdGePoint3dArray* points, int64_t markerA,
                        int64_t markerB) {
  const EdgeChoice chooseA(markerA), chooseB(markerB);
  bool any = false;
  for (int i = 0; i < a.count(); ++i) {
    if (!chooseA.takes(i)) continue;
    EDGE* ea = static_cast<EDGE*>(a[i]);
    for (int j = 0; j < b.count(); ++j) {
      if (!chooseB.takes(j)) continue;
      EDGE* eb = static_cast<EDGE*>(b[j]);
      curve_curve_int* chain = nullptr;
      outcome r = api_intersect_curves(ea, eb, kind == 0, chain);
      if (r.ok()) {
        any = true;
        for (curve_curve_int* x = chain; points && x; x = x->next) {
          bool keep = kind == 1 ? strictlyInside(eb, x->param2) : kind == 2 ? strictlyInside(ea, x->param1) : true;
          if (keep) points->append(ge(x->int_point));
        }
      }
      delete_curve_curve_ints(chain);
    }
  }
  return any;
}

bool projectEdgesOntoFace(BODY* wire, FACE* face, ENTITY_LIST& out) {
  if (!wire || !face || !face->geometry()) return false;
  ENTITY_LIST edges;
  md::getEdges(wire, edges);
  const surface& onto = face->geometry()->equation();
  for (int i = 0; i < edges.count(); ++i) {
    EDGE* e = static_cast<EDGE*>(edges[i]);
    if (!e->geometry()) continue;
    // Along the curve over its own range: the projection's direction does not matter to the points.
    curve* made = nullptr;
    SPAinterval range;
    setLastError(api_project_curve_to_surface(e->geometry()->equation(), e->curve_range(), onto, made, range));
    if (!made) continue;
    std::unique_ptr<curve> projection(made);
    SPAposition start = projection->eval_position(range.start_pt()), end = projection->eval_position(range.end_pt());
    VERTEX* vs = new VERTEX(new APOINT(start));
    // A closed projection has one vertex.
    VERTEX* ve = (end - start).len() <= SPAresabs ? vs : new VERTEX(new APOINT(end));
    EDGE* made_edge = new EDGE(vs, ve, curveEntity(*projection), FORWARD, &range);
    vs->set_edge(made_edge);
    if (ve != vs) ve->set_edge(made_edge);
    out.add(made_edge);
  }
  return true;
}

int32_t CMdModeler::intersectWith(ENTITY* e, MdCurvePtr curve, int32_t kind, OdGePoint3dArray& points,
                                  int32_t marker1, int32_t marker2) {
  return locked([&] {
    lastError = 0;
    if (!e || !curve.get()) return 0;
    TAutoPtr<BODY> wire(makeWireFromCurve(*curve));
    if (!wire.get()) return 0;
    outcome r = api_block([&] {
      ENTITY_LIST a, b;
      md::getEdges(e, a);
      md::getEdges(wire.get(), b);
      if (a.count() && b.count()) intersectEdgeLists(a, b, kind, &points, marker1, marker2);
      return outcome();
    });
    return r.ok() ? 1 : 0;
  });
}

int32_t CMdModeler::intersectWithProjected(ENTITY* e, MdCurvePtr curve, int32_t kind, const OdGePlanarEnt& plane,
                                           OdGePoint3dArray& points, int32_t marker1, int32_t marker2) {
  return locked([&] {
    lastError = 0;
    if (!e || !curve.get()) return 0;
    OdGeVector3d n = plane.normal();
    if (n.length() < 1e-12) return 0;
    n.normalize();
    const SPAunit_vector normal(n.x, n.y, n.z);
    const unsigned before = points.size();
    // Every entity made here is released on every way out.
    struct Owned : ENTITY_LIST {
      ~Owned() { deleteAll(*this); }
    } copies, projectedA, projectedB;
    TAutoPtr<BODY> entityWire, curveWire;
    TAutoPtr<FACE> face;
    placedEdgeCopies(e, copies);
    if (copies.count()) entityWire.reset(makeWireFromEdges(copies));
    if (!entityWire.get()) return 0;
    copies.clear();  // the wire's now
    curveWire.reset(makeWireFromCurve(*curve));
    if (!curveWire.get()) return 0;
    ENTITY_LIST both;
    md::getEdges(entityWire.get(), both);
    md::getEdges(curveWire.get(), both);
    SPAposition low, high;
    setLastError(api_get_entity_box(both, low, high));
    // The face only carries the plane: a side the box gives no extent to (everything in a line across
    // the plane) takes the other's size, so that the face can be made.
    double w = 2 * std::fabs(high.x() - low.x()), h = 2 * std::fabs(high.y() - low.y());
    if (w < SPAresabs) w = h;
    if (h < SPAresabs) h = w;
    if (w < SPAresabs) w = h = 1.0;
    const SPAvector nv = normal;
    setLastError(api_face_plane(spa(plane.pointOnPlane()), w, h, &nv, face.out()));
    if (!face.get()) fail();
    const bool okA = projectEdgesOntoFace(curveWire.get(), face.get(), projectedA);
    const bool okB = projectEdgesOntoFace(entityWire.get(), face.get(), projectedB);
    if (okA && okB) intersectEdgeLists(projectedA, projectedB, kind, &points, marker1, marker2);
    // Back onto the entity's plane along the projection's normal: only the points found here (the
    // caller's earlier points are its own).
    SPAposition root;
    SPAunit_vector wireNormal;
    if (get_wire_plane(entityWire.get(), root, wireNormal))
      for (unsigned i = before; i < points.size(); ++i) points[i] = ge(proj_pt_to_plane(spa(points[i]), root, normal));
    return 1;
  });
}

}  // namespace md
