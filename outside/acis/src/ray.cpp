// Ray tests: thick half-lines against bodies, faces and boxes; smooth edge sequences.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Lin.hxx>

#include "acis_render.h"
#include "internal.h"

using namespace acis_internal;

// Finds what a half-line with a radius meets on modelled shapes, and follows edges that run
// smoothly into each other. The ray queries turn an entity into a shape plus a map back to its
// entities; hitsOn gathers vertex, edge and face hits sorted along the ray, and the callers pass
// them on as a list with a parameter array or as a linked chain. Parameters are signed distances
// from the root, so a hit up to one radius behind it still counts. The plane projection and the
// box test work on plain coordinates, and the smooth sequence on curve tangents at shared
// vertices.
SPAposition proj_pt_to_plane(const SPAposition& p, const SPAposition& root, const SPAunit_vector& n) {
  return p - ((p - root) % n) * n;
}

// Each axis cuts the ray to the parameters between two planes, and the ray meets the box when the
// three intervals overlap. With the root at x = 0, direction +x, box 2 to 5 and radius 0.5, the x
// axis leaves 1.5 to 5.5. The widened box keeps sharp corners, so a ray passing a corner slightly
// farther off than the radius can still answer true.
bool rayxbox(const ray& r, const SPAbox& box) {
  // Slabs of the box widened by the radius; the half-line from the root.
  double lo = 0.0, hi = 1e300;
  for (int i = 0; i < 3; ++i) {
    const SPAunit_vector& u = r.direction();
    double o = r.root_point().coordinate(i), d = i == 0 ? u.x() : i == 1 ? u.y() : u.z();
    double a = box.low().coordinate(i) - r.radius(), b = box.high().coordinate(i) + r.radius();
    // A ray that does not move along this axis would divide by zero below; it is inside the slab
    // for its whole length or not at all.
    if (std::fabs(d) < 1e-300) {
      if (o < a || o > b) return false;
      continue;
    }
    double t0 = (a - o) / d, t1 = (b - o) / d;
    // A negative direction component meets the high plane first, so the two are put in order
    // before the interval is narrowed.
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

hit::~hit() = default;

namespace {

struct Hit {
  ENTITY* entity;
  double t;        // along the ray
  gp_Pnt where;    // the point of the entity hit
};

// The point of an edge nearest to the ray's line: its distance and ray parameter. Straight edges in
// closed form, others by 64 samples narrowed by golden section.
bool edgeNearRay(const TopoDS_Edge& e, const gp_Lin& line, double& distance, double& t, gp_Pnt& where) {
  if (BRep_Tool::Degenerated(e)) return false;
  BRepAdaptor_Curve c(e);
  double a = c.FirstParameter(), b = c.LastParameter();
  auto dist = [&](double u) { return line.Distance(c.Value(u)); };
  // The scan covers the whole parameter range first because the distance can have several minima;
  // the golden section below finds just the one it is bracketed around.
  double best = a, bestValue = dist(a);
  const int samples = 64;
  double step = (b - a) / samples;
  for (int i = 1; i <= samples; ++i) {
    double v = dist(a + i * step);
    if (v < bestValue) bestValue = v, best = a + i * step;
  }
  // The bracket is one sample step to each side of the best sample, cut off at the ends of the
  // edge so that the point stays on it.
  double lo = std::max(a, best - step), hi = std::min(b, best + step);
  const double g = 0.6180339887498949;
  // Each round keeps about 0.618 of the bracket, so 60 rounds shrink it by a factor of roughly
  // 3e-13.
  for (int i = 0; i < 60; ++i) {
    double x = hi - g * (hi - lo), y = lo + g * (hi - lo);
    (dist(x) < dist(y) ? hi : lo) = dist(x) < dist(y) ? y : x;
  }
  double u = 0.5 * (lo + hi);
  where = c.Value(u);
  distance = line.Distance(where);
  // The line's direction has unit length, so the dot product is the distance from the root,
  // negative for a point behind it.
  t = gp_Vec(line.Location(), where).Dot(gp_Vec(line.Direction()));
  return true;
}

// The hits of a thick ray on a shape whose faces, edges and vertices form maps to the graph.
void hitsOn(const TopoDS_Shape& shape, const Form& form, const gp_Lin& line, double radius, std::vector<Hit>& out) {
  ShapeMap<ENTITY*> graph;
  for (auto* list : {&form.faces, &form.edges, &form.vertices})
    for (const auto& p : *list) graph.emplace(p.first, p.second);
  auto entityOf = [&](const TopoDS_Shape& s) -> ENTITY* {
    auto it = graph.find(s);
    return it == graph.end() ? nullptr : it->second;
  };
  // Kept apart from the face hits, since a face hit close to one of these is dropped in its
  // favour.
  std::vector<Hit> near;  // vertices and edges
  TopTools_IndexedMapOfShape vertices, edges, faces;
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  // The indexed maps count from 1 and hold a shape shared by several parents once, so a vertex
  // common to three edges is tested once.
  for (int i = 1; i <= vertices.Extent(); ++i) {
    gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
    double t = gp_Vec(line.Location(), p).Dot(gp_Vec(line.Direction()));
    ENTITY* v = entityOf(vertices(i));
    if (v && t >= -radius && line.Distance(p) <= radius) near.push_back({v, t, p});
  }
  // Marks where the vertex hits end: near grows in the edge loop, and an edge must be compared
  // with vertices, not with edges added before it.
  std::size_t vertexHits = near.size();
  for (int i = 1; i <= edges.Extent(); ++i) {
    ENTITY* e = entityOf(edges(i));
    double d = 0, t = 0;
    gp_Pnt p;
    // An edge gives at most one hit, at its point nearest to the line. Shapes without an entity in
    // the map are passed over, as there would be nothing to report for them.
    if (!e || !edgeNearRay(TopoDS::Edge(edges(i)), line, d, t, p) || d > radius || t < -radius) continue;
    // An edge hit at one of its vertices that was hit is that vertex's.
    bool atVertex = false;
    for (std::size_t k = 0; k < vertexHits && !atVertex; ++k) atVertex = near[k].where.Distance(p) <= 2 * radius;
    if (!atVertex) near.push_back({e, t, p});
  }
  for (int i = 1; i <= faces.Extent(); ++i) {
    ENTITY* f = entityOf(faces(i));
    if (!f) continue;
    IntCurvesFace_Intersector x(TopoDS::Face(faces(i)), 1e-9);
    x.Perform(line, -radius, 1e300);
    if (!x.IsDone()) continue;
    // A curved face can be pierced more than once, and each piercing point becomes a hit of its
    // own unless a vertex or edge hit lies within twice the radius.
    for (int k = 1; k <= x.NbPnt(); ++k) {
      gp_Pnt p = x.Pnt(k);
      bool taken = false;
      for (const Hit& h : near) taken = taken || h.where.Distance(p) <= 2 * radius;
      if (!taken) out.push_back({f, x.WParameter(k), p});
    }
  }
  // out may already hold the hits of earlier targets; they are sorted together with the new ones,
  // and the stable sort keeps the order of insertion between equal parameters.
  out.insert(out.end(), near.begin(), near.end());
  std::stable_sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
}

outcome rayTest(const SPAposition& point, const SPAunit_vector& direction, double radius, int wanted,
                const std::vector<ENTITY*>& targets, ENTITY_LIST& hits, double*& parameters) {
  parameters = nullptr;
  // A unit vector has length 1; a shorter one than 0.5 is a null direction that gives no line.
  if (direction.len() < 0.5) return outcome(ACIS_BAD_ARGUMENT);
  std::vector<Hit> found;
  outcome r = api_block([&] {
    gp_Lin line(pnt(point), dir(direction));
    for (ENTITY* e : targets) {
      if (!e) sys_error(ACIS_NULL_ENTITY);
      Form form;
      TopoDS_Shape s = shapeWithMap(e, form);
      hitsOn(s, form, line, std::max(radius, 0.0), found);
    }
    // The cut to the wanted number must follow the sort over all targets, so that the nearest hits
    // remain. Zero or a negative number keeps them all.
    std::stable_sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
    if (wanted > 0 && (int)found.size() > wanted) found.resize(wanted);
    return outcome();
  });
  if (!r.ok() || found.empty()) return r;
  // The array comes from malloc and passes to the caller, to be released with the matching free.
  // It stays null on failure and when nothing was hit; hits is filled after it exists, so running
  // out of memory leaves the list unchanged.
  parameters = static_cast<double*>(std::malloc(found.size() * sizeof(double)));
  if (!parameters) return outcome(ACIS_NO_MEMORY);
  for (std::size_t i = 0; i < found.size(); ++i) {
    hits.add(found[i].entity, false);
    parameters[i] = found[i].t;
  }
  return r;
}

}  // namespace

outcome api_ray_test_body(const SPAposition& point, const SPAunit_vector& direction, double radius, int wanted,
                          BODY* body, ENTITY_LIST& hits, double*& parameters) {
  parameters = nullptr;
  if (!body) return outcome(ACIS_NULL_ENTITY);
  if (!is_BODY(body)) return outcome(ACIS_WRONG_TYPE);
  return rayTest(point, direction, radius, wanted, {body}, hits, parameters);
}

outcome api_ray_test_ents(const SPAposition& point, const SPAunit_vector& direction, double radius, int wanted,
                          int count, ENTITY* entities[], ENTITY_LIST& hits, double*& parameters) {
  parameters = nullptr;
  // A null array is accepted with a count of zero; a null entry within the array fails later in
  // rayTest.
  if (count < 0 || (count > 0 && !entities)) return outcome(ACIS_BAD_ARGUMENT);
  return rayTest(point, direction, radius, wanted, std::vector<ENTITY*>(entities, entities + count), hits, parameters);
}

// Answers the hits as a chain in order along the ray. Null stands for no hits, for an entity that
// is not a face and for a failed computation alike.
hit* raytest_face(const ray& r, FACE* face) {
  if (!is_FACE(face)) return nullptr;
  std::vector<Hit> found;
  outcome o = api_block([&] {
    Form form;
    TopoDS_Shape s = shapeWithMap(face, form);
    hitsOn(s, form, gp_Lin(pnt(r.root_point()), dir(r.direction())), std::max(r.radius(), 0.0), found);
    return outcome();
  });
  if (!o.ok()) return nullptr;
  hit* first = nullptr;
  // Points at the link to fill next, first the head and then the last node's next, so appending
  // needs no case for the empty chain.
  hit** at = &first;
  for (const Hit& h : found) {
    // The face's vertices count as its edges' ends: the edge through them.
    ENTITY* e = h.entity;
    if (is_VERTEX(e)) {
      VERTEX* v = static_cast<VERTEX*>(e);
      e = v->count_edges() > 0 ? static_cast<ENTITY*>(v->edge(0)) : static_cast<ENTITY*>(face);
    }
    *at = new hit(e, hit_entity, h.t);
    at = &(*at)->next;
  }
  return first;
}

// Smooth sequences ---------------------------------------------------------------------------------------

namespace {

// The edge's tangent leaving the vertex (along the edge, away from it).
SPAvector tangentAway(EDGE* e, VERTEX* v) {
  // The edge must have a curve, which continuation checks before calling. A reversed edge starts
  // at the curve's high parameter: there the curve arrives at the vertex, so its derivative is
  // negated to point away.
  const curve& c = e->geometry()->equation();
  bool atStart = e->start() == v;
  double t = (atStart == (e->sense() == FORWARD)) ? e->curve_range().start_pt() : e->curve_range().end_pt();
  SPAvector d = c.eval_deriv(t);
  bool forwardAway = atStart == (e->sense() == FORWARD);
  return forwardAway ? d : -d;
}

// The one edge that continues e smoothly through v, null when none or several do.
EDGE* continuation(EDGE* e, VERTEX* v) {
  if (!v || !e->geometry()) return nullptr;
  // The tangent is turned round to give the direction of travel arriving at v, to be compared with
  // the direction in which each other edge leaves.
  SPAvector in = -tangentAway(e, v);
  EDGE* found = nullptr;
  int count = 0;
  for (int i = 0; i < v->count_edges(); ++i) {
    EDGE* o = v->edge(i);
    if (o == e || o->is_lost() || !o->geometry()) continue;
    SPAvector out = tangentAway(o, v);
    // A vanishing derivative has no direction to compare, so such an edge never continues the
    // chain.
    if (in.len() < SPAresabs || out.len() < SPAresabs) continue;
    if (parallel(in, out, SPAresnor * 100)) {
      found = o;
      ++count;
    }
  }
  return count == 1 ? found : nullptr;
}

}  // namespace

outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& sequence) {
  if (!edge) return outcome(ACIS_NULL_ENTITY);
  if (!is_EDGE(edge)) return outcome(ACIS_WRONG_TYPE);
  return api_block([&] {
    sequence.add(edge);
    // The walk goes out from the end first and then from the start, so the list holds the given
    // edge, the edges beyond its end, and then those before its start. It is not in order along
    // the chain.
    for (VERTEX* from : {edge->end(), edge->start()}) {
      EDGE* at = edge;
      VERTEX* v = from;
      while (EDGE* next = continuation(at, v)) {
        // Entities in the list before the call also stop the walk, since the list is not cleared.
        if (sequence.lookup(next) >= 0) break;  // round a closed chain
        sequence.add(next);
        v = next->start() == v ? next->end() : next->start();
        at = next;
      }
    }
    return outcome();
  });
}
