// The kernel's services for walking a body's topology: collecting by kind (downwards, and upwards from
// vertices and edges), edge kinds and boxes, curve reversal and limits, surface evaluation in the
// parameters of face boxes, parameter curves on coedges, loop classes and spline conversion.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include <BRep_Tool.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopoDS.hxx>

#include "internal.h"

using namespace acis_internal;

std::uint64_t kernel_change_count() { return g_changes; }

// Collecting ---------------------------------------------------------------------------------------------

namespace {

struct KindFilter {
  unsigned bit;
  bool (*is)(const ENTITY*);
};
// The order kinds are listed in when several are asked for.
const KindFilter kKinds[] = {
    {BODY_FILTER, is_BODY},   {LUMP_FILTER, is_LUMP}, {SHELL_FILTER, is_SHELL}, {FACE_FILTER, is_FACE},
    {LOOP_FILTER, is_LOOP},   {COEDGE_FILTER, is_COEDGE}, {EDGE_FILTER, is_EDGE}, {VERTEX_FILTER, is_VERTEX},
};

// The coedges of an edge, its first coedge first, around the partner ring.
void edgeCoedges(EDGE* e, std::vector<ENTITY*>& out) {
  COEDGE* first = e->coedge();
  std::size_t guard = 0;
  for (COEDGE* c = first; c; c = c->partner()) {
    out.push_back(c);
    if (c->partner() == first || ++guard > 1000000) break;
  }
}

// What uses an edge or a vertex, with the edge or vertex itself: edges, coedges, loops, faces.
void usesOf(ENTITY* from, std::vector<ENTITY*>& out) {
  std::vector<ENTITY*> edges;
  if (is_VERTEX(from)) {
    auto* v = static_cast<VERTEX*>(from);
    out.push_back(v);
    for (int i = 0; i < v->count_edges(); ++i) edges.push_back(v->edge(i));
  } else {
    edges.push_back(from);
  }
  std::vector<ENTITY*> coedges;
  for (ENTITY* e : edges) {
    out.push_back(e);
    auto* ed = static_cast<EDGE*>(e);
    if (is_EDGE(from)) {
      if (ed->start()) out.push_back(ed->start());
      if (ed->end() && ed->end() != ed->start()) out.push_back(ed->end());
    }
    edgeCoedges(ed, coedges);
  }
  for (ENTITY* c : coedges) out.push_back(c);
  for (ENTITY* c : coedges)
    if (LOOP* l = static_cast<COEDGE*>(c)->loop()) out.push_back(l);
  for (ENTITY* c : coedges)
    if (LOOP* l = static_cast<COEDGE*>(c)->loop())
      if (l->face()) out.push_back(l->face());
}

}  // namespace

namespace {

// Topology only, as deep as the kinds asked for need and in the order collectTree visits it: a walk for
// faces does not go into their loops, none reads geometry (the entities it would touch for nothing are
// most of a body's memory).
//
// Edges and vertices are taken in a second pass over the coedges met, in the order met: a large body's
// edges and vertices lie out of the caches, and from a list their addresses are known ahead, so they are
// fetched a few entries early instead of one miss after the other.
class DownWalk {
public:
  DownWalk(unsigned filter)
      : m_filter(filter), m_intoLoops(filter & (LOOP_FILTER | COEDGE_FILTER | EDGE_FILTER | VERTEX_FILTER)),
        m_intoEdges(filter & (EDGE_FILTER | VERTEX_FILTER)) {}
  std::vector<ENTITY*> kinds[8];  // in the order of kKinds

  void entity(ENTITY* e) {
    if (!e) return;
    switch (e->identity(0)) {
      case BODY_TYPE: {
        auto* b = static_cast<BODY*>(e);
        put(0, b);
        for (LUMP* l = b->lump(); l; l = l->next()) entity(l);
        for (WIRE* w = b->wire(); w; w = w->next()) ring(w->coedge());
        break;
      }
      case LUMP_TYPE:
        put(1, e);
        for (SHELL* sh = static_cast<LUMP*>(e)->shell(); sh; sh = sh->next()) entity(sh);
        break;
      case SHELL_TYPE: {
        auto* sh = static_cast<SHELL*>(e);
        put(2, sh);
        subshell(sh->subshell());
        faces(sh->face());
        for (WIRE* w = sh->wire(); w; w = w->next()) ring(w->coedge());
        break;
      }
      case SUBSHELL_TYPE:
        subshell(static_cast<SUBSHELL*>(e));
        break;
      case FACE_TYPE: {
        put(3, e);
        if (!m_intoLoops) break;
        for (LOOP* l = static_cast<FACE*>(e)->loop(); l; l = l->next()) entity(l);
        break;
      }
      case LOOP_TYPE:
        put(4, e);
        ring(static_cast<LOOP*>(e)->start());
        break;
      case WIRE_TYPE:
        ring(static_cast<WIRE*>(e)->coedge());
        break;
      case COEDGE_TYPE:
        coedge(static_cast<COEDGE*>(e));
        break;
      case EDGE_TYPE:
        if (m_intoEdges) m_edgesMet.push_back(static_cast<EDGE*>(e));
        break;
      case VERTEX_TYPE:
        m_verticesMet.push_back(e);
        break;
      default:
        break;
    }
  }

  // The edges and vertices of what entity() met, each once, in the order met.
  void finish() {
    if (!m_intoEdges && m_verticesMet.empty()) return;
    const bool wantVertices = m_filter & VERTEX_FILTER;
    const std::size_t n = m_edgesMet.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) fetchEdge(m_edgesMet[i + kAhead]);
      EDGE* e = m_edgesMet[i];
      if (!firstTime(e)) continue;
      put(6, e);
      if (!wantVertices) continue;
      if (e->start()) m_verticesMet.push_back(e->start());
      if (e->end()) m_verticesMet.push_back(e->end());
    }
    if (!wantVertices) return;
    const std::size_t m = m_verticesMet.size();
    for (std::size_t i = 0; i < m; ++i) {
      if (i + kAhead < m) __builtin_prefetch(&Access::visit(m_verticesMet[i + kAhead]));
      ENTITY* v = m_verticesMet[i];
      if (firstTime(v)) put(7, v);
    }
  }

private:
  static constexpr std::size_t kAhead = 24;     // entries fetched ahead in a list
  static constexpr std::size_t kRingLines = 7;  // cache lines of a ring of four coedges and more
  // What the second pass reads of an edge: its mark, whether it is lost, and its ends.
  static void fetchEdge(EDGE* e) {
    __builtin_prefetch(&Access::visit(e));
    __builtin_prefetch(Access::startField(e));
    __builtin_prefetch(Access::endField(e));
  }

  // Lost entities are left out here, while the entity is at hand, not in a second pass over the list.
  void put(int kind, ENTITY* e) {
    if ((m_filter & kKinds[kind].bit) && !e->is_lost()) kinds[kind].push_back(e);
  }
  // A shell's faces in order. A walk into the loops of a large shell would wait on each face, loop and
  // coedge in turn: the faces ahead are kept in a window, the one furthest ahead being read while this
  // one is walked, and nearer ones have their first loop and then that loop's coedges fetched. The kernel
  // makes a loop's coedges one after the other, so they mostly lie together from the first one on; a
  // guess that fails costs a few lines, never an answer.
  void faces(FACE* first) {
    if (!m_intoLoops) {
      for (FACE* f = first; f; f = f->next()) entity(f);
      return;
    }
    constexpr std::size_t kWindow = 2 * kAhead;
    FACE* window[kWindow];
    FACE* runner = first;  // the next face to enter the window
    std::size_t ahead = 0;  // faces in the window
    for (; ahead < kWindow && runner; runner = runner->next()) window[ahead++] = runner;
    for (std::size_t i = 0; ahead > 0; ++i, --ahead) {
      FACE* f = window[i % kWindow];
      if (runner) {
        window[i % kWindow] = runner;
        runner = runner->next();
        ++ahead;
      }
      if (ahead > kAhead)
        if (LOOP* l = window[(i + kAhead) % kWindow]->loop()) __builtin_prefetch(l);
      if (ahead > kAhead / 2)
        if (LOOP* l = window[(i + kAhead / 2) % kWindow]->loop())
          if (const char* c = reinterpret_cast<const char*>(l->start()))
            for (std::size_t k = 0; k < kRingLines; ++k) __builtin_prefetch(c + 64 * k);
      entity(f);
    }
  }
  void subshell(SUBSHELL* s) {
    for (; s; s = s->sibling()) {
      faces(s->face());
      for (WIRE* w = s->wire(); w; w = w->next()) ring(w->coedge());
      subshell(s->child());
    }
  }
  void ring(COEDGE* first) {
    std::size_t guard = 0;
    for (COEDGE* c = first; c; c = c->next()) {
      coedge(c);
      if (c->next() == first || ++guard > 100000000) break;
    }
  }
  void coedge(COEDGE* c) {
    put(5, c);
    if (m_intoEdges)
      if (EDGE* e = c->edge()) m_edgesMet.push_back(e);
  }
  bool firstTime(ENTITY* e) {
    if (Access::visit(e) == m_stamp) return false;
    Access::visit(e) = m_stamp;
    return true;
  }
  unsigned m_filter;
  bool m_intoLoops, m_intoEdges;
  std::vector<EDGE*> m_edgesMet;       // each coedge's edge, in the order the coedges were met
  std::vector<ENTITY*> m_verticesMet;  // each new edge's ends (or the vertex walked from)
  std::uint32_t m_stamp = newVisitStamp();  // marks the edges and vertices met (once per use)
};

}  // namespace

outcome api_get_entities(ENTITY* from, ENTITY_LIST& list, unsigned topology, unsigned, int) {
  if (!from) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    if (is_VERTEX(from) || is_EDGE(from)) {
      std::vector<ENTITY*> all;
      usesOf(from, all);
      for (const KindFilter& k : kKinds) {
        if (!(topology & k.bit)) continue;
        for (ENTITY* e : all)
          if (k.is(e) && !e->is_lost()) list.add(e);
      }
      return outcome();
    }
    // A body's collection is kept with its form while nothing changes.
    Form::Collected::List* kept = nullptr;
    if (is_BODY(from)) {
      BODY* b = static_cast<BODY*>(from);
      b->lump();  // a graph not made yet is made first
      if (auto* f = static_cast<Form*>(Access::cache(b)); f && !f->pending) {
        auto it = f->collected.lists.find(topology);
        if (it != f->collected.lists.end() && it->second.changes == g_changes) {
          for (ENTITY* e : it->second.entities) list.add(e, false);
          return outcome();
        }
        kept = &f->collected.lists[topology];
      }
    }
    DownWalk walk(topology);
    walk.entity(from);
    walk.finish();
    if (kept) {
      kept->changes = g_changes;
      kept->entities.clear();
    }
    // Each entity once already: added unchecked.
    for (const std::vector<ENTITY*>& kind : walk.kinds)
      for (ENTITY* e : kind) {
        list.add(e, false);
        if (kept) kept->entities.push_back(e);
      }
    return outcome();
  });
}

// Edges ---------------------------------------------------------------------------------------------------

bool is_linear_edge(const EDGE* e) { return e && is_STRAIGHT(e->geometry()); }
bool is_elliptical_edge(const EDGE* e) { return e && is_ELLIPSE(e->geometry()); }
bool is_intcurve_edge(const EDGE* e) { return e && is_INTCURVE(e->geometry()); }

SPAbox get_edge_box(EDGE* e, const SPAtransf* t, bool, SPAinterval* range) {
  if (!e) return SPAbox();
  if (range) *range = e->curve_range();
  std::unique_ptr<bounded_curve> b(get_bounded_curve(e, false));
  const SPAtransf place = t ? *t : get_owner_transf(e);
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  auto take = [&](const SPAposition& p0) {
    SPAposition p = p0 * place;
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p.coordinate(i));
      hi[i] = std::max(hi[i], p.coordinate(i));
    }
  };
  if (b) {
    const SPAinterval& r = b->range();
    for (int i = 0; i <= 64; ++i) take(b->eval_position(r.start_pt() + r.length() * i / 64.0));
  } else if (e->start() && e->start()->geometry()) {
    take(e->start()->geometry()->coords());
  } else {
    return SPAbox();
  }
  return SPAbox(SPAposition(lo[0], lo[1], lo[2]), SPAposition(hi[0], hi[1], hi[2]));
}

// Curves ----------------------------------------------------------------------------------------------------

void curve_reverse(curve& c) {
  switch (c.type()) {
    case STRAIGHT_TYPE: {
      auto& s = static_cast<straight&>(c);
      s.direction = SPAunit_vector(-s.direction.x(), -s.direction.y(), -s.direction.z());
      break;
    }
    case ELLIPSE_TYPE: {
      // Mirroring the normal turns the sine side over: the point at t is the old one at -t.
      auto& el = static_cast<ellipse&>(c);
      el.normal = SPAunit_vector(-el.normal.x(), -el.normal.y(), -el.normal.z());
      break;
    }
    case INTCURVE_TYPE:
      static_cast<intcurve&>(c).rev = !static_cast<intcurve&>(c).rev;
      break;
    default:
      break;
  }
  if (c.limit.finite()) c.limit = -c.limit;
}

void curve_limit(curve& c, const SPAinterval& range) { c.limit = range; }
SPAinterval curve_limits(const curve& c) { return c.limit; }

SPAvector curve_eval_curvature_deriv(const curve& c, double t) {
  if (c.type() == STRAIGHT_TYPE) return SPAvector();
  Handle(Geom_Curve) g = geomCurve(c);
  gp_Pnt p;
  gp_Vec d1, d2;
  g->D2(t, p, d1, d2);
  return spavec(d2);
}

// Surfaces --------------------------------------------------------------------------------------------------

SPAposition surface_eval_position(const surface& s, const SPApar_pos& uv) {
  return pos(geomSurface(s)->Value(uv.u, uv.v));
}

SPApar_pos surface_param(const surface& s, const SPAposition& p) {
  Handle(Geom_Surface) g = geomSurface(s);
  GeomAPI_ProjectPointOnSurf proj(pnt(p), g);
  if (proj.NbPoints() == 0) sys_error(ACIS_GEOMETRY_FAILED);
  double u, v;
  proj.LowerDistanceParameters(u, v);
  return SPApar_pos(u, v);
}

bool surface_closed_u(const surface& s) { return geomSurface(s)->IsUClosed(); }
bool surface_closed_v(const surface& s) { return geomSurface(s)->IsVClosed(); }

// Parameter curves ---------------------------------------------------------------------------------------------

SPApar_pos bs2_curve_eval(bs2_curve c, double t, SPApar_pos* first, SPApar_pos* second) {
  if (!c || c->c.IsNull()) sys_error(ACIS_NULL_ENTITY);
  gp_Pnt2d p;
  gp_Vec2d d1, d2;
  c->c->D2(t, p, d1, d2);
  if (first) *first = SPApar_pos(d1.X(), d1.Y());
  if (second) *second = SPApar_pos(d2.X(), d2.Y());
  return SPApar_pos(p.X(), p.Y());
}

double bs2_curve_param(bs2_curve c, const SPApar_pos& p) {
  if (!c || c->c.IsNull()) sys_error(ACIS_NULL_ENTITY);
  Geom2dAPI_ProjectPointOnCurve proj(gp_Pnt2d(p.u, p.v), c->c);
  if (proj.NbPoints() == 0) sys_error(ACIS_GEOMETRY_FAILED);
  return proj.LowerDistanceParameter();
}

outcome sg_add_pcurve_to_coedge(COEDGE* c, bool, int, bool, bool) {
  if (!c) return outcome(ACIS_NULL_ENTITY);
  if (c->geometry()) return outcome();
  LOOP* loop = c->loop();
  if (!loop || !loop->face() || !c->edge() || !c->edge()->geometry()) return outcome(ACIS_WRONG_TYPE);
  return api_block([&] {
    // The face alone, as a shape with Open CASCADE's curves of its edges on its surface.
    Form form;
    TopoDS_Shape faceShape = shapeWithMap(loop->face(), form);
    TopoDS_Shape edgeShape;
    for (auto& [s, e] : form.edges)
      if (e == c->edge()) edgeShape = s;
    if (faceShape.IsNull() || form.faces.empty() || edgeShape.IsNull()) sys_error(ACIS_GEOMETRY_FAILED);
    double f = 0.0, l = 0.0;
    Handle(Geom2d_Curve) on = BRep_Tool::CurveOnSurface(TopoDS::Edge(edgeShape), TopoDS::Face(form.faces[0].first), f, l);
    if (on.IsNull()) sys_error(ACIS_GEOMETRY_FAILED);
    Handle(Geom2d_BSplineCurve) bs = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(on, f, l));
    c->set_geometry(new PCURVE(pcurve(new bs2_curve_def{bs})));
    return outcome();
  });
}

outcome sg_rm_pcurves_from_entity(ENTITY* e, bool, bool, bool) {
  if (!e) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    std::vector<ENTITY*> all;
    if (is_COEDGE(e)) all.push_back(e);
    else collectTree(e, all);
    for (ENTITY* x : all)
      if (is_COEDGE(x))
        if (PCURVE* p = static_cast<COEDGE*>(x)->geometry()) {
          static_cast<COEDGE*>(x)->set_geometry(nullptr);
          p->lose();
        }
    return outcome();
  });
}

// Loops -------------------------------------------------------------------------------------------------------

void classify_loop_box(LOOP* loop) {
  if (!loop) return;
  loop->m_classification = loop_unknown;
  FACE* face = loop->face();
  if (!face || !face->geometry() || !loop->start()) return;
  const surface& s = face->geometry()->equation();
  // A closed edge alone round a cylinder or cone cuts its side in two.
  COEDGE* first = loop->start();
  if (s.type() == CONE_TYPE && first->next() == first && first->edge() && first->edge()->closed()) {
    loop->m_classification = loop_u_separation;
    return;
  }
  if (s.type() != PLANE_TYPE) {
    loop->m_classification = face->loop() == loop ? loop_periphery : loop_hole;
    return;
  }
  // On a plane: counter-clockwise seen from the face's outside is the outer loop.
  SPAvector n = static_cast<const plane&>(s).normal;
  if (face->sense() == REVERSED) n = -n;
  SPAvector area;
  SPAposition origin = first->start_pos();
  SPAposition last = origin;
  std::size_t guard = 0;
  COEDGE* c = first;
  do {
    std::unique_ptr<bounded_curve> b(c->edge() ? get_bounded_curve(c->edge(), false) : nullptr);
    const int steps = b && !is_STRAIGHT(c->edge()->geometry()) ? 16 : 1;
    for (int i = 1; i <= steps; ++i) {
      SPAposition p;
      if (steps == 1) p = c->end_pos();
      else {
        const SPAinterval& r = b->range();
        double t = (c->sense() == c->edge()->sense()) ? r.start_pt() + r.length() * i / steps
                                                      : r.end_pt() - r.length() * i / steps;
        p = b->eval_position(t);
      }
      area = area + (last - origin) * (p - origin);
      last = p;
    }
    c = c->next();
  } while (c && c != first && ++guard < 1000000);
  loop->m_classification = area % n >= 0.0 ? loop_periphery : loop_hole;
}

// Spline conversion ---------------------------------------------------------------------------------------------

outcome api_convert_to_spline(ENTITY* e, ENTITY*& converted) {
  converted = nullptr;
  if (!e) return outcome(ACIS_NULL_ENTITY);
  ENTITY* made = nullptr;
  outcome r = api_block([&] {
    // The boxes of the faces where they stand (a closed face alone may have no form), in the order the
    // copy's faces come in.
    std::vector<ENTITY*> before;
    collectTree(e, before);
    std::vector<SPApar_box> boxes;
    for (ENTITY* x : before)
      if (is_FACE(x)) boxes.push_back(get_face_box(static_cast<FACE*>(x)));
    made = copyTree(e);
    std::vector<ENTITY*> all;
    collectTree(made, all);
    std::size_t i = 0;
    for (ENTITY* x : all) {
      if (!is_FACE(x)) continue;
      auto* f = static_cast<FACE*>(x);
      const SPApar_box& box = boxes.at(i++);
      if (!f->geometry() || is_SPLINE(f->geometry())) continue;
      bs3_surface bs = bs3_surface_make_sur(f->geometry()->equation(), box);
      if (!bs) sys_error(ACIS_GEOMETRY_FAILED);
      SURFACE* old = f->geometry();
      f->set_geometry(new SPLINE(spline(bs)));
      old->lose();
    }
    return outcome();
  });
  if (r.ok()) converted = made;
  return r;
}
