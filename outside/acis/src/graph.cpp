// The graph and Open CASCADE: a body's shape from its graph (seams and degenerate edges added), a graph
// from a shape (seams and degenerate edges dropped), the shape kept with the body while the graph
// stands, attributes carried along an operation's history; walking, copying and deleting trees.
#include <algorithm>
#include <memory>
#include <unordered_set>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include "internal.h"

namespace acis_internal {

// Translates both ways between entity trees and Open CASCADE shapes, and keeps a Form beside a
// body that pairs sub-shapes with entities. formOf gives the current Form, building it through
// ShapeBuilder or moving it when the body's transform has changed; GraphBuilder makes entities
// from a shape and fills the same pairs. A body may also hold just a pending shape, whose entities
// make_graph creates on demand. Collecting, losing and copying trees share one visit counter.
// carryAttributes relies on the pairs to find which result entity takes over from an input entity.
gp_Dir dir(const SPAvector& v) {
  if (v.len() < 1e-300) sys_error(ACIS_DEGENERATE);
  return gp_Dir(v.x(), v.y(), v.z());
}

// The kernel multiplies rows and gp_Trsf columns, so the matrix goes in transposed: element(1, 0)
// lands in the first row, second column. The scaling is multiplied in, while the translation
// stands as it is.
gp_Trsf trsf(const SPAtransf& t) {
  // Column-vector form of p * affine * s + translation.
  gp_Trsf r;
  const SPAmatrix& a = t.affine();
  double s = t.scaling();
  r.SetValues(a.element(0, 0) * s, a.element(1, 0) * s, a.element(2, 0) * s, t.translation().x(),
              a.element(0, 1) * s, a.element(1, 1) * s, a.element(2, 1) * s, t.translation().y(),
              a.element(0, 2) * s, a.element(1, 2) * s, a.element(2, 2) * s, t.translation().z());
  return r;
}

namespace {

const TopoDS_Shape& key(const TopoDS_Shape& s) { return s; }

// DownCast's answer through Open CASCADE's own type records: dynamic_cast compares type names along the
// hierarchy for geometry made in another library, at every edge and face of a graph.
template <class T, class B>
Handle(T) asKind(const Handle(B)& h) {
  return !h.IsNull() && h->IsKind(STANDARD_TYPE(T)) ? Handle(T)(static_cast<T*>(h.get())) : Handle(T)();
}

// A null body and a body without a transform both count as placed by the identity.
SPAtransf bodyTransf(const BODY* b) { return b && b->transform() ? b->transform()->transform() : SPAtransf(); }

// Compares exactly and without a tolerance: the least change of a transform must move the kept
// shape, or it would lag behind the body. The flags are left out, since they do not enter the
// placing.
bool sameTransf(const SPAtransf& a, const SPAtransf& b) {
  if (a.scaling() != b.scaling()) return false;
  for (int i = 0; i < 3; ++i) {
    if (a.translation().component(i) != b.translation().component(i)) return false;
    for (int j = 0; j < 3; ++j)
      if (a.affine().element(i, j) != b.affine().element(i, j)) return false;
  }
  return true;
}

// Graph -> shape ------------------------------------------------------------------------------------

Handle(Geom_Curve) curveOfEquation(const curve& e) {
  switch (e.type()) {
    case STRAIGHT_TYPE: {
      const straight& s = static_cast<const straight&>(e);
      return new Geom_Line(pnt(s.root_point), dir(s.direction));
    }
    case ELLIPSE_TYPE: {
      const ellipse& el = static_cast<const ellipse&>(e);
      // The length of the major axis is the radius, and its direction becomes the x axis, so
      // parameter 0 falls on the same point in both systems.
      double r = el.major_axis.len();
      gp_Ax2 ax(pnt(el.centre), dir(el.normal), dir(el.major_axis));
      // Ratios within 1e-12 of one become a true circle, which later code can recognise as such.
      if (std::fabs(el.radius_ratio - 1.0) < 1e-12) return new Geom_Circle(ax, r);
      // Geom_Ellipse wants its major radius to be the larger one, so a ratio above one is refused.
      if (el.radius_ratio > 1.0) sys_error(ACIS_BAD_ARGUMENT);
      return new Geom_Ellipse(ax, r, r * el.radius_ratio);
    }
    case INTCURVE_TYPE: {
      const intcurve& ic = static_cast<const intcurve&>(e);
      // A spline equation may exist without its curve data, and nothing can be built from it then.
      if (!ic.bs || ic.bs->c.IsNull()) sys_error(ACIS_BAD_SPLINE);
      // Hands out the spline's own curve, not a copy, so a change made through the result would
      // show in the equation.
      return ic.bs->c;
    }
  }
  sys_error(ACIS_BAD_TOPOLOGY);
}

Handle(Geom_Curve) curveOf(const CURVE* c) {
  if (!c) sys_error(ACIS_BAD_TOPOLOGY);
  return curveOfEquation(c->equation());
}

}  // namespace

Handle(Geom_Curve) geomCurve(const CURVE* c) { return curveOf(c); }
Handle(Geom_Curve) geomCurve(const curve& c) { return curveOfEquation(c); }

// Gives the Open CASCADE surface of an equation, in the equation's own coordinates and without any
// trimming by loops. An equation of an unlisted type ends in ACIS_BAD_TOPOLOGY.
Handle(Geom_Surface) geomSurface(const surface& e) {
  switch (e.type()) {
    case PLANE_TYPE: {
      const plane& p = static_cast<const plane&>(e);
      gp_Dir n = dir(p.normal);
      if (p.u_deriv.len() > 0) {
        // The u direction may lean out of the plane; its part along the normal is taken away
        // first. If hardly anything remains, the frame's x axis is left to Open CASCADE.
        SPAvector u = p.u_deriv - (p.u_deriv % p.normal) * p.normal;
        if (u.len() > 1e-12) return new Geom_Plane(gp_Ax3(pnt(p.root_point), n, dir(u)));
      }
      return new Geom_Plane(gp_Ax3(pnt(p.root_point), n));
    }
    case CONE_TYPE: {
      const cone& c = static_cast<const cone&>(e);
      double r = c.base.major_axis.len();
      gp_Ax3 ax(pnt(c.base.centre), dir(c.base.normal), dir(c.base.major_axis));
      if (std::fabs(c.base.radius_ratio - 1.0) > 1e-12) {
        // An elliptic cylinder is an ellipse swept along its normal. An elliptic cone has no such
        // simple form here and is refused.
        if (!c.cylinder()) sys_error(ACIS_NOT_IMPLEMENTED);
        Handle(Geom_Ellipse) el = new Geom_Ellipse(ax.Ax2(), r, r * c.base.radius_ratio);
        return new Geom_SurfaceOfLinearExtrusion(el, dir(c.base.normal));
      }
      if (c.cylinder()) return new Geom_CylindricalSurface(ax, r);
      // The half angle keeps the sign of the sine: sine 0.5 with cosine 0.866 gives about 30
      // degrees and a radius that grows along the axis, while -0.5 makes it shrink.
      return new Geom_ConicalSurface(ax, std::atan2(c.sine_angle, c.cosine_angle), r);
    }
    case SPHERE_TYPE: {
      const sphere& sp = static_cast<const sphere&>(e);
      return new Geom_SphericalSurface(gp_Ax3(pnt(sp.centre), dir(sp.pole_dir), dir(sp.uv_oridir)), sp.radius);
    }
    case TORUS_TYPE: {
      const torus& t = static_cast<const torus&>(e);
      return new Geom_ToroidalSurface(gp_Ax3(pnt(t.centre), dir(t.normal), dir(t.uv_oridir)), t.major_radius,
                                      t.minor_radius);
    }
    case SPLINE_TYPE: {
      const spline& sp = static_cast<const spline&>(e);
      if (!sp.sur || sp.sur->s.IsNull()) sys_error(ACIS_BAD_SPLINE);
      return sp.sur->s;
    }
  }
  sys_error(ACIS_BAD_TOPOLOGY);
}

namespace {

Handle(Geom_Surface) surfaceOf(const SURFACE* s) {
  if (!s) sys_error(ACIS_BAD_TOPOLOGY);
  return geomSurface(s->equation());
}

// Makes vertices, edges, wires and faces from entities. The two maps give an entity shared by
// several owners one shape, and that sharing is what lets Open CASCADE see neighbouring faces as
// joined. One builder must therefore serve a whole tree.
struct ShapeBuilder {
  BRep_Builder b;
  std::unordered_map<const VERTEX*, TopoDS_Vertex> vertices;
  std::unordered_map<const EDGE*, TopoDS_Edge> edges;  // along the curve (FORWARD)
  // Where the pairs of shape and entity are recorded; null when the caller wants just the shape.
  Form* form = nullptr;
  bool needsFix = false;  // a face on a closed surface: seams, poles and pcurves to add

  TopoDS_Vertex vertex(const VERTEX* v) {
    auto it = vertices.find(v);
    if (it != vertices.end()) return it->second;
    // A null vertex fails here and is never stored, so the search before this finds nothing for
    // it.
    if (!v || !v->geometry()) sys_error(ACIS_BAD_TOPOLOGY);
    TopoDS_Vertex tv;
    b.MakeVertex(tv, pnt(v->geometry()->coords()), Precision::Confusion());
    vertices.emplace(v, tv);
    if (form) form->vertices.emplace_back(tv, const_cast<VERTEX*>(v));
    return tv;
  }

  // The edge's shape always runs along its curve, whatever the edge's own sense; ring() puts the
  // direction back when it uses the edge.
  TopoDS_Edge edge(const EDGE* e) {
    auto it = edges.find(e);
    if (it != edges.end()) return it->second;
    Handle(Geom_Curve) c = curveOf(e->geometry());
    const SPAinterval& r = e->curve_range();
    TopoDS_Vertex vs = vertex(e->start()), ve = vertex(e->end());
    // The curve's low parameter belongs to the start vertex of a forward edge and to the end
    // vertex of a reversed one. A reversed edge from A to B therefore has B at the low end.
    TopoDS_Vertex lo = e->sense() == FORWARD ? vs : ve, hi = e->sense() == FORWARD ? ve : vs;
    BRepBuilderAPI_MakeEdge mk(c, lo, hi, r.start_pt(), r.end_pt());
    if (!mk.IsDone()) {
      // Vertices a little off the curve: take the tolerance they need.
      TopoDS_Edge te;
      // Assembled by hand, since MakeEdge has refused the vertices. The low vertex must go in as
      // FORWARD and the high one as REVERSED, which is how an edge tells its first end from its
      // last.
      b.MakeEdge(te, c, 1e-7);
      b.Add(te, lo.Oriented(TopAbs_FORWARD));
      b.Add(te, hi.Oriented(TopAbs_REVERSED));
      b.Range(te, r.start_pt(), r.end_pt());
      // Widens the tolerances so that the vertices cover the gap to the ends of the curve.
      BRepLib::UpdateTolerances(te);
      edges.emplace(e, te);
      if (form) form->edges.emplace_back(te, const_cast<EDGE*>(e));
      return te;
    }
    TopoDS_Edge te = mk.Edge();
    edges.emplace(e, te);
    if (form) form->edges.emplace_back(te, const_cast<EDGE*>(e));
    return te;
  }

  // The coedges of a ring as a wire, each edge oriented as the coedge runs (flipped as asked).
  TopoDS_Wire ring(const COEDGE* first, bool flip) {
    TopoDS_Wire w;
    b.MakeWire(w);
    const COEDGE* c = first;
    std::size_t guard = 0;
    // The body runs before the test, so first must not be null. A chain ending in null stops as
    // well as a closed ring does.
    do {
      if (!c->edge()) sys_error(ACIS_BAD_TOPOLOGY);
      // The edge's shape follows the curve, so a coedge is against it when its sense differs from
      // the edge's. A REVERSED coedge on a FORWARD edge gives a reversed edge, and with flip a
      // forward one.
      bool reversed = (c->sense() != c->edge()->sense()) != flip;
      TopoDS_Edge te = edge(c->edge());
      b.Add(w, reversed ? te.Reversed() : te);
      c = c->next();
      // Stops on links that run into a cycle without coming back to first, which would otherwise
      // never end.
      if (++guard > 10000000) sys_error(ACIS_BAD_TOPOLOGY);
    } while (c && c != first);
    return w;
  }

  // Makes a face on the surface's own normal and then turns it as a whole when the entity is
  // reversed. The wires are flipped beforehand because Reverse() turns them too, and after both
  // they run as the coedges do.
  TopoDS_Face face(const FACE* f) {
    Handle(Geom_Surface) s = surfaceOf(f->geometry());
    bool flip = f->sense() == REVERSED;
    TopoDS_Face tf;
    if (!f->loop()) {
      // A face without loops covers its whole surface, as a full sphere or torus does. A plane has
      // no natural bounds and is refused.
      BRepBuilderAPI_MakeFace mk(s, Precision::Confusion());
      if (!mk.IsDone() || is_PLANE(f->geometry())) sys_error(ACIS_BAD_TOPOLOGY);
      tf = mk.Face();
    } else {
      b.MakeFace(tf, s, Precision::Confusion());
      for (const LOOP* l = f->loop(); l; l = l->next())
        if (l->start()) b.Add(tf, ring(l->start(), flip));
      // Edges on a curved surface still lack their curves in its parameters; buildShape adds them
      // later for the whole shape at once.
      if (!is_PLANE(f->geometry())) needsFix = true;
      else {
        TopTools_ListOfShape es;
        for (TopExp_Explorer ex(tf, TopAbs_EDGE); ex.More(); ex.Next()) es.Append(ex.Current());
        // On a plane those curves are mere projections and can be made right away, so a body of
        // planar faces needs no fixing pass.
        BRepLib::BuildPCurveForEdgesOnPlane(es, tf);
      }
    }
    if (flip) tf.Reverse();
    if (form) form->faces.emplace_back(tf, const_cast<FACE*>(f));
    return tf;
  }

  // Turns a shell into an Open CASCADE shell, with its wires put into free. The list named closed
  // takes any shell that has faces, open ones too. The solid flag is just ever cleared, so the
  // caller sets it to true once and asks after the last shell.
  void addShell(const SHELL* sh, TopoDS_Compound& free, std::vector<TopoDS_Shell>& closed, bool& solid) {
    TopoDS_Shell ts;
    b.MakeShell(ts);
    bool any = false;
    std::vector<const FACE*> fs;
    for (const FACE* f = sh->face(); f; f = f->next()) fs.push_back(f);
    std::vector<const SUBSHELL*> subs;
    if (sh->subshell()) subs.push_back(sh->subshell());
    // Walks the tree of subshells with a list of its own instead of recursion, so depth costs no
    // call stack.
    while (!subs.empty()) {
      const SUBSHELL* s = subs.back();
      subs.pop_back();
      for (const FACE* f = s->face(); f; f = f->next()) fs.push_back(f);
      if (s->sibling()) subs.push_back(s->sibling());
      if (s->child()) subs.push_back(s->child());
    }
    for (const FACE* f : fs) {
      b.Add(ts, face(f));
      any = true;
      // A double-sided face bounds no volume, so one of them keeps the lump from becoming a solid.
      if (f->sides() == DOUBLE_SIDED) solid = false;
    }
    for (const WIRE* w = sh->wire(); w; w = w->next())
      if (w->coedge()) b.Add(free, ring(w->coedge(), false));
    if (!any) return;
    // The flag is worked out from the edges once the faces are in; an open shell also rules out a
    // solid.
    ts.Closed(BRep_Tool::IsClosed(ts));
    if (!ts.Closed()) solid = false;
    closed.push_back(ts);
  }
};

TopoDS_Shape assemble(ShapeBuilder& sb, ENTITY* e);

// Pcurves, and the seams and pole edges of closed surfaces, as Open CASCADE wants them: fixed on the
// whole shape so that faces keep sharing their edges; the map follows the fix.
TopoDS_Shape buildShape(ENTITY* e, Form* form) {
  ShapeBuilder sb;
  sb.form = form;
  TopoDS_Shape s = assemble(sb, e);
  // With planar faces and edges alone the shape is complete as assembled.
  if (!sb.needsFix) return s;
  Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(s);
  // The context records what the fix replaces. Without it the pairs in the form would go on naming
  // shapes that are no longer part of the result.
  fix->SetContext(new ShapeBuild_ReShape);
  fix->Perform();
  Handle(ShapeBuild_ReShape) ctx = fix->Context();
  if (form && !ctx.IsNull())
    for (auto* list : {&form->faces, &form->edges, &form->vertices})
      for (auto& p : *list) {
        TopoDS_Shape n = ctx->Apply(p.first);
        // A sub-shape that was removed, or replaced by one of another kind, keeps its old entry,
        // so an edge's entry never turns into a wire.
        if (!n.IsNull() && n.ShapeType() == p.first.ShapeType()) p.first = n;
      }
  return fix->Shape();
}

// Chooses what to build by the entity's type. Single faces, edges and wires come back bare; larger
// entities are gathered in a compound, which is dropped again if it would hold one part. A body
// without contents gives an empty compound.
TopoDS_Shape assemble(ShapeBuilder& sb, ENTITY* e) {
  if (is_FACE(e)) return sb.face(static_cast<FACE*>(e));
  if (is_EDGE(e)) return sb.edge(static_cast<EDGE*>(e));
  if (is_WIRE(e)) return sb.ring(static_cast<WIRE*>(e)->coedge(), false);
  TopoDS_Compound all;
  sb.b.MakeCompound(all);
  int parts = 0;
  TopoDS_Shape only;
  auto put = [&](const TopoDS_Shape& s) {
    sb.b.Add(all, s);
    only = s;
    ++parts;
  };
  // The shells of a lump become one solid together, outer shell and voids alike, if all of them
  // are closed and single-sided. One open shell is enough to put them out separately instead.
  auto lump = [&](const LUMP* l) {
    TopoDS_Compound free;
    sb.b.MakeCompound(free);
    std::vector<TopoDS_Shell> shells;
    bool solid = true;
    for (const SHELL* s = l->shell(); s; s = s->next()) sb.addShell(s, free, shells, solid);
    if (!shells.empty() && solid) {
      TopoDS_Solid ts;
      sb.b.MakeSolid(ts);
      for (auto& s : shells) sb.b.Add(ts, s);
      put(ts);
    } else {
      for (auto& s : shells) {
        // A sheet of one face is that face.
        TopoDS_Iterator it(s);
        TopoDS_Shape first = it.More() ? it.Value() : TopoDS_Shape();
        if (it.More()) it.Next();
        // The iterator has already stepped past the first face, so More() now tells whether there
        // is a second. A shell of one face gives the face, a shell of two stays a shell.
        put(it.More() || first.IsNull() ? TopoDS_Shape(s) : first);
      }
    }
    // Free wires follow after the faces, as parts of their own.
    for (TopoDS_Iterator it(free); it.More(); it.Next()) put(it.Value());
  };
  if (is_BODY(e)) {
    BODY* b = static_cast<BODY*>(e);
    for (const LUMP* l = b->lump(); l; l = l->next()) lump(l);
    for (const WIRE* w = b->wire(); w; w = w->next())
      if (w->coedge()) put(sb.ring(w->coedge(), false));
  } else if (is_LUMP(e)) {
    lump(static_cast<LUMP*>(e));
  } else if (is_SHELL(e)) {
    TopoDS_Compound free;
    sb.b.MakeCompound(free);
    std::vector<TopoDS_Shell> shells;
    bool solid = false;
    sb.addShell(static_cast<SHELL*>(e), free, shells, solid);
    for (auto& s : shells) put(s);
  } else {
    sys_error(ACIS_WRONG_TYPE);
  }
  // Something alone goes out without the compound, so a body of one solid gives a TopoDS_Solid.
  if (parts == 1) return only;
  return all;
}

// Shape -> graph ------------------------------------------------------------------------------------

struct GraphBuilder {
  // Must be set before any other call, since the methods record their pairs through it unchecked.
  Form* form;
  ShapeMap<VERTEX*> vertices;
  ShapeMap<std::size_t> edges;  // the edge's place in edgeOrder
  std::vector<EDGE*> edgeOrder;
  // Every coedge made, with its edge's place: partners() takes each edge's coedges in the order made.
  std::vector<std::pair<std::size_t, COEDGE*>> coedges;
  // A face's coedges and rings, kept from face to face so that a face allocates nothing of its own.
  struct Co {
    EDGE* e;
    std::size_t at;
    REVBIT sense;
    VERTEX* a;
    VERTEX* b;
  };
  std::vector<Co> cos;
  std::vector<char> used;
  std::vector<std::size_t> ringIdx;
  std::vector<std::pair<VERTEX*, std::size_t>> starting;

  // Room for the shape's faces, edges and vertices as counted from its faces' edges (closed shells: two
  // faces to an edge, Euler's count of vertices); a hint only, the lists grow past it.
  void reserveFor(const TopoDS_Shape& shape) {
    std::size_t faces = 0, uses = 0;
    forEachSubshape(shape, TopAbs_FACE, TopAbs_SHAPE, [&](const TopoDS_Shape& f) {
      ++faces;
      forEachSubshape(f, TopAbs_EDGE, TopAbs_SHAPE, [&](const TopoDS_Shape&) { ++uses; });
    });
    // A box has 6 faces and 24 uses of edges, which gives room for 13 edges and 13 - 6 + 2 = 9
    // vertices where 12 and 8 are needed. The comparison keeps the unsigned difference from
    // wrapping when faces outnumber edges.
    const std::size_t nEdges = uses / 2 + 1, nVertices = nEdges > faces ? nEdges - faces + 2 : 2;
    form->faces.reserve(faces);
    form->edges.reserve(nEdges);
    form->vertices.reserve(nVertices);
    edges.reserve(nEdges);
    edgeOrder.reserve(nEdges);
    vertices.reserve(nVertices);
    coedges.reserve(uses);
  }

  VERTEX* vertex(const TopoDS_Vertex& v) {
    auto it = vertices.find(key(v));
    if (it != vertices.end()) return it->second;
    VERTEX* gv = new VERTEX(new APOINT(pos(BRep_Tool::Pnt(v))));
    Access::edges(gv).reserve(4);  // a solid's vertex mostly has three edges: one allocation, not three
    vertices.emplace(key(v), gv);
    form->vertices.emplace_back(v, gv);
    return gv;
  }

  EDGE* edge(const TopoDS_Edge& e0) { return edgeOrder[edgeAt(e0)]; }

  // Gives the edge's place in edgeOrder, making the edge at first sight. The place, and not a
  // pointer, goes into the coedge list because partners() counts by it.
  std::size_t edgeAt(const TopoDS_Edge& e0) {
    auto it = edges.find(key(e0));
    if (it != edges.end()) return it->second;
    // Read as FORWARD, so that the first vertex and the low parameter belong together. The
    // direction of use is kept by the coedge's sense, and the edge itself is always made FORWARD.
    TopoDS_Edge e = TopoDS::Edge(e0.Oriented(TopAbs_FORWARD));
    double f = 0, l = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);  // location applied
    // Degenerate edges have no curve in space; face() and wire() leave them out before they get
    // here.
    if (c.IsNull()) sys_error(ACIS_BAD_TOPOLOGY);
    Handle(Geom_Curve) basis = c;
    while (auto t = asKind<Geom_TrimmedCurve>(basis)) basis = t->BasisCurve();
    CURVE* gc = nullptr;
    // The bounds stay valid after the trimming is taken off, as a trimmed curve keeps the
    // parameters of its basis.
    SPAinterval range(f, l);
    if (auto ln = asKind<Geom_Line>(basis)) {
      gc = new STRAIGHT(straight(pos(ln->Position().Location()), unit(ln->Position().Direction())));
    } else if (auto ci = asKind<Geom_Circle>(basis)) {
      const gp_Ax2& ax = ci->Position();
      // The major axis carries the radius in its length, which is what curveOfEquation reads back.
      gc = new ELLIPSE(ellipse(pos(ax.Location()), unit(ax.Direction()), spavec(gp_Vec(ax.XDirection()) * ci->Radius()), 1.0));
    } else if (auto el = asKind<Geom_Ellipse>(basis)) {
      const gp_Ax2& ax = el->Position();
      gc = new ELLIPSE(ellipse(pos(ax.Location()), unit(ax.Direction()),
                               spavec(gp_Vec(ax.XDirection()) * el->MajorRadius()), el->MinorRadius() / el->MajorRadius()));
    } else {
      Handle(Geom_BSplineCurve) bs = asKind<Geom_BSplineCurve>(basis);
      if (bs.IsNull()) {
        // Other kinds of curve are cut to the edge's part and converted. The range is then read
        // from the spline, whose parameters need not be those of the original.
        bs = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
        range = SPAinterval(bs->FirstParameter(), bs->LastParameter());
      }
      bs3_curve b = new bs3_curve_def{bs};
      gc = new INTCURVE(intcurve(b));
    }
    TopoDS_Vertex v1, v2;
    TopExp::Vertices(e, v1, v2);
    // An edge without both end vertices, such as an infinite line, cannot be stated in the graph.
    // A closed edge passes, having the same vertex twice.
    if (v1.IsNull() || v2.IsNull()) sys_error(ACIS_BAD_TOPOLOGY);
    EDGE* ge = new EDGE(vertex(v1), vertex(v2), gc, FORWARD, &range);
    const std::size_t at = edgeOrder.size();
    edges.emplace(key(e0), at);
    edgeOrder.push_back(ge);
    // Paired under the shape as first met, with its orientation, and not under the copy turned
    // FORWARD.
    form->edges.emplace_back(e0, ge);
    return at;
  }

  // The face's surface in the graph; flipped is true when the shape's surface normal points against
  // the kernel surface's (an indirect frame).
  SURFACE* surfaceOf(const TopoDS_Face& f, bool& flipped) {
    flipped = false;
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    while (auto t = asKind<Geom_RectangularTrimmedSurface>(s)) s = t->BasisSurface();
    if (auto p = asKind<Geom_Plane>(s)) {
      const gp_Ax3& ax = p->Position();
      // Computed from x and y instead of taken from the axis: in an indirect frame the axis points
      // the other way, while the plane's own normal is x cross y. That is why flipped stays false
      // for planes.
      gp_Dir n = ax.XDirection().Crossed(ax.YDirection());
      plane pl(pos(ax.Location()), unit(n));
      pl.u_deriv = spavec(gp_Vec(ax.XDirection()));
      return new PLANE(pl);
    }
    if (auto c = asKind<Geom_CylindricalSurface>(s)) {
      const gp_Ax3& ax = c->Position();
      // In a left-handed frame the shape's surface normal points opposite to the kernel's, and
      // face() turns the sense to make up for it.
      flipped = !ax.Direct();
      cone co;
      co.base.centre = pos(ax.Location());
      co.base.normal = unit(ax.Direction());
      co.base.major_axis = spavec(gp_Vec(ax.XDirection()) * c->Radius());
      return new CONE(co);
    }
    if (auto c = asKind<Geom_ConicalSurface>(s)) {
      const gp_Ax3& ax = c->Position();
      flipped = !ax.Direct();
      cone co;
      co.base.centre = pos(ax.Location());
      co.base.normal = unit(ax.Direction());
      double r = c->RefRadius();
      // A cone's reference radius may be zero, and a zero major axis would have no direction.
      co.base.major_axis = spavec(gp_Vec(ax.XDirection()) * (r > 0 ? r : 1.0));
      co.sine_angle = std::sin(c->SemiAngle());
      co.cosine_angle = std::cos(c->SemiAngle());
      return new CONE(co);
    }
    if (auto sp = asKind<Geom_SphericalSurface>(s)) {
      const gp_Ax3& ax = sp->Position();
      flipped = !ax.Direct();
      sphere e;
      e.centre = pos(ax.Location());
      e.radius = sp->Radius();
      e.uv_oridir = unit(ax.XDirection());
      e.pole_dir = unit(ax.Direction());
      return new SPHERE(e);
    }
    if (auto t = asKind<Geom_ToroidalSurface>(s)) {
      const gp_Ax3& ax = t->Position();
      flipped = !ax.Direct();
      torus e;
      e.centre = pos(ax.Location());
      e.normal = unit(ax.Direction());
      e.major_radius = t->MajorRadius();
      e.minor_radius = t->MinorRadius();
      e.uv_oridir = unit(ax.XDirection());
      return new TORUS(e);
    }
    if (auto x = asKind<Geom_SurfaceOfLinearExtrusion>(s)) {
      // An elliptic cylinder: the kernel's cone with a ratio.
      if (auto el = asKind<Geom_Ellipse>(x->BasisCurve())) {
        const gp_Ax2& ax = el->Position();
        gp_Dir d = x->Direction();
        // An extruded ellipse fits the kernel's cone just when it is swept along its own normal; a
        // slanted sweep falls through to the spline conversion below.
        if (d.IsParallel(ax.Direction(), 1e-12)) {
          // Sweeping against the ellipse's normal turns the surface normal inwards, whereas the
          // cone made here has it outwards.
          flipped = d.IsOpposite(ax.Direction(), 1e-12);
          // The extrusion's normal is D1u x D1v = tangent x direction: outward for a direction along the
          // ellipse's normal.
          cone co;
          co.base.centre = pos(ax.Location());
          co.base.normal = unit(ax.Direction());
          co.base.major_axis = spavec(gp_Vec(ax.XDirection()) * el->MajorRadius());
          co.base.radius_ratio = el->MinorRadius() / el->MajorRadius();
          return new CONE(co);
        }
      }
    }
    Handle(Geom_BSplineSurface) bs = asKind<Geom_BSplineSurface>(s);
    if (bs.IsNull()) {
      double u1, u2, v1, v2;
      s->Bounds(u1, u2, v1, v2);
      // Rare infinite surfaces (a curve extruded along a line, as a pipe along a slanted line makes):
      // cut to the face's own bounds in the infinite direction, which the conversion needs.
      const bool openU = Precision::IsInfinite(u1) || Precision::IsInfinite(u2);
      const bool openV = Precision::IsInfinite(v1) || Precision::IsInfinite(v2);
      if (openU || openV) {
        double fu1, fu2, fv1, fv2;
        BRepTools::UVBounds(f, fu1, fu2, fv1, fv2);
        if (openU) s = new Geom_RectangularTrimmedSurface(s, fu1, fu2, Standard_True);
        if (openV) s = new Geom_RectangularTrimmedSurface(s, fv1, fv2, Standard_False);
      }
      bs = GeomConvert::SurfaceToBSplineSurface(s);
    }
    return new SPLINE(spline(new bs3_surface_def{bs}));
  }

  // Makes a face with its loops. Seams and degenerate edges are passed over first, so a cylinder's
  // side is left with two circles and gets two loops, and a full sphere gets none, the form that
  // ShapeBuilder::face reads as a whole surface.
  FACE* face(const TopoDS_Face& f, bool doubleSided) {
    bool flipped = false;
    SURFACE* s = surfaceOf(f, flipped);
    // Open CASCADE takes no edge as closed on a plane (nor on a plane trimmed once), whatever its pcurves:
    // the question is left out there.
    TopLoc_Location at;
    Handle(Geom_Surface) raw = BRep_Tool::Surface(f, at);
    if (auto t = asKind<Geom_RectangularTrimmedSurface>(raw)) raw = t->BasisSurface();
    const bool onPlane = !asKind<Geom_Plane>(raw).IsNull();
    cos.clear();
    forEachSubshape(f, TopAbs_EDGE, TopAbs_SHAPE, [&](const TopoDS_Shape& sub) {
      const TopoDS_Edge& te = TopoDS::Edge(sub);
      if (BRep_Tool::Degenerated(te) || (!onPlane && BRep_Tool::IsClosed(te, f))) return;
      // Internal and external edges bound nothing and take no part in a loop.
      if (te.Orientation() != TopAbs_FORWARD && te.Orientation() != TopAbs_REVERSED) return;
      const std::size_t at = edgeAt(te);
      EDGE* ge = edgeOrder[at];
      REVBIT sense = te.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD;
      cos.push_back({ge, at, sense, sense == FORWARD ? ge->start() : ge->end(), sense == FORWARD ? ge->end() : ge->start()});
    });
    // Loops by connection: each ring of coedges meeting end to start (a closed edge is a ring alone).
    used.assign(cos.size(), 0);
    // Coedges mostly come in ring order; the index by start vertex (sorted, each vertex's coedges in face
    // order) is made only when they do not.
    starting.clear();
    // Gives the lowest unused use that starts at v, or cos.size() when there is none. The index is
    // sorted by vertex and then by place, so the search starts at (v, 0) and stays within that
    // vertex.
    auto firstUnusedFrom = [&](VERTEX* v) {
      if (starting.empty()) {
        for (std::size_t i = 0; i < cos.size(); ++i) starting.emplace_back(cos[i].a, i);
        std::sort(starting.begin(), starting.end());
      }
      for (auto it = std::lower_bound(starting.begin(), starting.end(), std::make_pair(v, std::size_t(0)));
           it != starting.end() && it->first == v; ++it)
        if (!used[it->second]) return it->second;
      return cos.size();
    };
    LOOP* firstLoop = nullptr;
    LOOP* lastLoop = nullptr;
    for (std::size_t i = 0; i < cos.size(); ++i) {
      if (used[i]) continue;
      ringIdx.assign(1, i);
      used[i] = 1;
      std::size_t cur = i;
      // A closed edge starts and ends at one vertex, so its ring is complete before the first
      // step.
      while (cos[cur].b != cos[i].a) {
        std::size_t next = cos.size();
        // Tries the next use in the face's order first, since that avoids both the sort and the
        // search. For a square face with uses 0 to 3 in order, the index is never made.
        if (cur + 1 < cos.size() && !used[cur + 1] && cos[cur + 1].a == cos[cur].b) next = cur + 1;
        else next = firstUnusedFrom(cos[cur].b);
        if (next == cos.size()) break;  // an open chain: closed as it stands
        used[next] = 1;
        ringIdx.push_back(next);
        cur = next;
      }
      COEDGE* first = nullptr;
      COEDGE* prev = nullptr;
      for (std::size_t k : ringIdx) {
        COEDGE* c = new COEDGE(cos[k].e, cos[k].sense, prev, nullptr);
        coedges.emplace_back(cos[k].at, c);
        if (!first) first = c;
        prev = c;
      }
      // Closes the links both ways; for a single coedge first and prev are the same, and it
      // becomes its own neighbour.
      prev->set_next(first);
      first->set_previous(prev);
      LOOP* l = new LOOP(first, nullptr);
      if (lastLoop) lastLoop->set_next(l);
      else firstLoop = l;
      lastLoop = l;
    }
    // Two reversals cancel: a reversed face on a surface with a flipped normal becomes FORWARD.
    REVBIT sense = (f.Orientation() == TopAbs_REVERSED) != flipped ? REVERSED : FORWARD;
    FACE* gf = new FACE(firstLoop, nullptr, s, sense);
    if (doubleSided) {
      gf->set_sides(DOUBLE_SIDED);
      gf->set_cont(BOTH_OUTSIDE);
    }
    form->faces.emplace_back(f, gf);
    return gf;
  }

  // Takes a shell or a single face, which gets a shell to itself. Faces are linked in the order
  // the shape gives them.
  SHELL* shell(const TopoDS_Shape& sh, bool doubleSided) {
    SHELL* gs = new SHELL;
    FACE* last = nullptr;
    auto addFace = [&](const TopoDS_Face& f) {
      FACE* gf = face(f, doubleSided);
      gf->set_shell(gs);
      if (last) last->set_next(gf);
      else gs->set_face(gf);
      last = gf;
    };
    if (sh.ShapeType() == TopAbs_FACE) addFace(TopoDS::Face(sh));
    else
      for (TopoDS_Iterator it(sh); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_FACE) addFace(TopoDS::Face(it.Value()));
    return gs;
  }

  // Takes a wire, or a lone edge from fillBody. The coedges follow the order in which the shape
  // gives its edges, without a search for connections, and the last is linked to the first even if
  // the chain is open. With no usable edge the answer is null, which addWire passes over.
  WIRE* wire(const TopoDS_Shape& w) {
    COEDGE* first = nullptr;
    COEDGE* prev = nullptr;
    forEachSubshape(w, TopAbs_EDGE, TopAbs_SHAPE, [&](const TopoDS_Shape& sub) {
      const TopoDS_Edge& te = TopoDS::Edge(sub);
      if (BRep_Tool::Degenerated(te)) return;
      const std::size_t at = edgeAt(te);
      COEDGE* c = new COEDGE(edgeOrder[at], te.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD, prev, nullptr);
      coedges.emplace_back(at, c);
      if (!first) first = c;
      prev = c;
    });
    if (!first) return nullptr;
    prev->set_next(first);
    first->set_previous(prev);
    return new WIRE(first, nullptr);
  }

  // Each edge's first coedge, and its coedges partnered in a ring, in the order they were made (a stable
  // counting sort by edge).
  void partners() {
    const std::size_t n = edgeOrder.size();
    std::vector<std::size_t> start(n + 1, 0);
    for (const auto& c : coedges) ++start[c.first + 1];
    // Turns counts into first places. Uses of edges 0, 1, 0 give counts 0, 2, 1 and then places 0,
    // 2, 3: edge 0 has slots 0 and 1, edge 1 has slot 2.
    for (std::size_t i = 0; i < n; ++i) start[i + 1] += start[i];
    std::vector<COEDGE*> byEdge(coedges.size());
    {
      // A working copy moves forward as the slots fill, because start is still needed afterwards
      // to find where a group begins and ends.
      std::vector<std::size_t> at(start.begin(), start.end() - 1);
      for (const auto& c : coedges) byEdge[at[c.first]++] = c.second;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t first = start[i], count = start[i + 1] - first;
      if (!count) continue;
      edgeOrder[i]->set_coedge(byEdge[first]);
      // A coedge alone on its edge, at the border of a sheet, gets no partner.
      if (count < 2) continue;
      // The modulus leads from the last back to the first; two coedges point at each other, and
      // three or more at an edge form a longer ring.
      for (std::size_t k = 0; k < count; ++k) byEdge[first + k]->set_partner(byEdge[first + (k + 1) % count]);
    }
  }
};

}  // namespace

// The body holds the form as an untyped pointer, which must be cast back to Form for its
// destructor to run. Deleting null does nothing, so a body without a form may come here.
void Access::freeCache(BODY* b) {
  delete static_cast<Form*>(b->m_cache);
  b->m_cache = nullptr;
}

// A body answers with its kept shape, placed by its transform. Other entities are built anew at
// each call, in their own coordinates, so two calls give shapes that do not share anything.
TopoDS_Shape shapeOf(ENTITY* e) {
  if (!e) sys_error(ACIS_NULL_ENTITY);
  if (is_BODY(e)) return formOf(static_cast<BODY*>(e)).shape;
  return buildShape(e, nullptr);
}

namespace {
// Places a form's shape by a transform, its map following: a rigid move keeps the sub-shapes (moved
// alike), a copy maps them through its history.
void placeForm(Form& f, const SPAtransf& delta) {
  if (delta.identity()) return;
  if (std::fabs(delta.scaling() - 1.0) < 1e-15 && !delta.shear()) {
    // One location for the shape and its map: locations are told apart by their datum, not their matrix.
    TopLoc_Location loc(trsf(delta));
    f.shape = f.shape.Moved(loc);
    for (auto* list : {&f.faces, &f.edges, &f.vertices})
      for (auto& p : *list) p.first = p.first.Moved(loc);
    return;
  }
  BRepBuilderAPI_Transform copier(f.shape, trsf(delta), Standard_True);
  if (!copier.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
  // A real scaling or shear changes the geometry itself, so the sub-shapes are new ones and the
  // pairs must be led to them through the copier.
  for (auto* list : {&f.faces, &f.edges, &f.vertices})
    for (auto& p : *list) p.first = copier.ModifiedShape(p.first);
  f.shape = copier.Shape();
}
}  // namespace

// Returns the body's form, brought up to date first. There are three ways: a pending shape is
// wrapped or turned into a graph, a form of the current epoch is kept and at most moved, and
// otherwise the shape is built again from the entities. The reference holds until the form is next
// replaced. With shapeOnly the lists of pairs may be empty.
const Form& formOf(BODY* body, bool shapeOnly) {
  // A reference to the body's own slot, so after lump() has installed a new form the slot shows
  // it, while f would still be the old pointer.
  void*& slot = Access::cache(body);
  Form* f = static_cast<Form*>(slot);
  if (const auto& pending = Access::pending(body)) {
    if (!shapeOnly) {
      body->lump();  // makes the graph and its form
      return *static_cast<Form*>(slot);
    }
    // A body whose graph is still to come has no transform (setting one makes the graph).
    if (f && f->pending == pending.get()) return *f;
    // Kept by the unique_ptr until it is complete, so a failure on the way leaves the old form in
    // its place.
    std::unique_ptr<Form> nf(new Form);
    nf->shape = *static_cast<const TopoDS_Shape*>(pending.get());
    // Marks a form that holds a shape without pairs, and tells which pending shape it came from.
    nf->pending = pending.get();
    nf->epoch = g_epoch;
    delete f;
    slot = nf.release();
    return *static_cast<Form*>(slot);
  }
  SPAtransf t = bodyTransf(body);
  // A form made from a pending shape has no pairs, so it does not serve once the body has its
  // entities.
  if (f && !f->pending && f->epoch == g_epoch) {
    if (!sameTransf(f->placed, t)) {
      // The shape already stands at the old transform, so that is undone before the new one is
      // applied. From a shift of 2 to a shift of 5 the step is a shift of 3.
      placeForm(*f, f->placed.inverse() * t);
      f->placed = t;
    }
    return *f;
  }
  std::unique_ptr<Form> nf(new Form);
  nf->shape = buildShape(body, nf.get());
  // The entities are stated in the body's own coordinates, so the shape is built there first and
  // then placed, pairs included.
  placeForm(*nf, t);
  nf->placed = t;
  nf->epoch = g_epoch;
  delete f;
  slot = nf.release();
  return *static_cast<Form*>(slot);
}

namespace {
// Builds the graph of the shape into a body without contents, the form's maps with it.
void fillBody(BODY* body, const TopoDS_Shape& shape, Form* form) {
  GraphBuilder gb;
  gb.form = form;
  LUMP* lastLump = nullptr;
  auto addLump = [&](LUMP* l) {
    l->set_body(body);
    if (lastLump) lastLump->set_next(l);
    else body->set_lump(l);
    lastLump = l;
  };
  auto shellsInto = [&](LUMP* l, SHELL* s) {
    s->set_lump(l);
    // Appends at the end, so the shells of a lump keep the order they have in the solid.
    if (!l->shell()) l->set_shell(s);
    else {
      SHELL* last = l->shell();
      while (last->next()) last = last->next();
      last->set_next(s);
    }
  };
  gb.reserveFor(shape);
  forEachSubshape(shape, TopAbs_SOLID, TopAbs_SHAPE, [&](const TopoDS_Shape& solid) {
    LUMP* l = new LUMP;
    for (TopoDS_Iterator it(solid); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_SHELL) shellsInto(l, gb.shell(it.Value(), false));
    // A solid without shells leaves no empty lump behind in the body.
    if (l->shell()) addLump(l);
    else l->lose();
  });
  forEachSubshape(shape, TopAbs_SHELL, TopAbs_SOLID, [&](const TopoDS_Shape& sh) {
    LUMP* l = new LUMP;
    shellsInto(l, gb.shell(sh, true));
    addLump(l);
  });
  forEachSubshape(shape, TopAbs_FACE, TopAbs_SHELL, [&](const TopoDS_Shape& f) {
    LUMP* l = new LUMP;
    shellsInto(l, gb.shell(f, true));
    addLump(l);
  });
  auto addWire = [&](WIRE* w) {
    if (!w) return;
    LUMP* l = new LUMP;
    SHELL* s = new SHELL;
    s->set_wire(w);
    w->set_owner(s);
    shellsInto(l, s);
    addLump(l);
  };
  // The last argument names what is not entered: a face's wires are already its loops and must not
  // appear a second time as free wires.
  forEachSubshape(shape, TopAbs_WIRE, TopAbs_FACE, [&](const TopoDS_Shape& w) { addWire(gb.wire(w)); });
  forEachSubshape(shape, TopAbs_EDGE, TopAbs_WIRE, [&](const TopoDS_Shape& e) { addWire(gb.wire(e)); });
  // Waits until here because faces of different shells may use one edge.
  gb.partners();
  // The shape is kept as given, seams and all, so asking for it later costs no rebuilding and
  // loses nothing that the graph leaves out.
  form->shape = shape;
  form->epoch = g_epoch;
}
}  // namespace

// Makes the graph at once. The form is given to the body last, so if the filling throws, the
// unique_ptr still frees it.
BODY* bodyFromShape(const TopoDS_Shape& shape) {
  if (shape.IsNull()) sys_error(ACIS_NO_RESULT);
  Building building;
  std::unique_ptr<Form> form(new Form);
  BODY* body = new BODY;
  fillBody(body, shape, form.get());
  Access::cache(body) = form.release();
  return body;
}

// Keeps just the shape; the entities are made by make_graph when they are first asked for. This
// spares the work for a result that is used as a shape alone.
BODY* pendingBodyFromShape(const TopoDS_Shape& shape) {
  if (shape.IsNull()) sys_error(ACIS_NO_RESULT);
  BODY* body = new BODY;
  Access::setPending(body, std::make_shared<const TopoDS_Shape>(shape));
  return body;
}

}  // namespace acis_internal

// In a block of its own: a graph that cannot be made leaves the body as it was (still to be made), and
// one made inside a block that fails goes with the block.
void BODY::make_graph() const {
  using namespace acis_internal;
  // The graph is made on demand from const accessors, so the body must be written to here.
  BODY* self = const_cast<BODY*>(this);
  // Clearing the body's pending shape below would otherwise release what may be its last owner
  // while fillBody is still reading it.
  const std::shared_ptr<const void> pending = m_pending;  // the shape, while the graph is made of it
  // Making the graph changes nothing the body stands for: the count of changes stays.
  const std::uint64_t changes = g_changes;
  api_bb_begin();
  try {
    Building building;
    std::unique_ptr<Form> form(new Form);
    // Cleared before the filling, so that the body no longer counts as waiting for its graph while
    // its lumps are being set.
    Access::setPending(self, nullptr);
    fillBody(self, *static_cast<const TopoDS_Shape*>(pending.get()), form.get());
    // Drops the form that held the shape alone, once its successor is complete.
    Access::freeCache(self);
    Access::cache(self) = form.release();
  } catch (...) {
    // The block must be closed on the way out as well, with a failing outcome; the exception then
    // goes on to the caller.
    api_bb_end(outcome(ACIS_EXCEPTION));
    throw;
  }
  api_bb_end(outcome());
  g_changes = changes;
}

namespace acis_internal {

// Makes one edge with its vertices and curve but no coedges or partners. The pairs go to a scratch
// form and are dropped on return.
EDGE* edgeFromShape(const TopoDS_Edge& edge) {
  Building building;
  Form scratch;
  GraphBuilder gb;
  gb.form = &scratch;
  return gb.edge(edge);
}

namespace {
// Everything an entity owns, each once, in the kernel's order.
std::uint32_t g_visit = 0;

// Appends the root and what hangs below it, owners before the things they own. Siblings of the
// root are not followed, save for those of a subshell. A null root adds nothing.
void collect(ENTITY* root, std::vector<ENTITY*>& out) {
  // Each entity once: marked with this walk's number (walks do not nest).
  const std::uint32_t stamp = ++g_visit;
  auto seenIn = [&](ENTITY* e) { return Access::visit(e) == stamp; };
  auto put = [&](ENTITY* e) {
    if (e && !seenIn(e)) {
      Access::visit(e) = stamp;
      out.push_back(e);
    }
  };
  std::vector<ENTITY*> stack{root};
  std::vector<ENTITY*> kids;  // one buffer for the walk: trees run to hundreds of thousands of entities
  // Depth-first in owner order: push children in reverse so the first comes out first.
  while (!stack.empty()) {
    ENTITY* e = stack.back();
    stack.pop_back();
    // An edge may be waiting here twice, pushed by two coedges before either copy was taken off;
    // the second one is dropped.
    if (!e || seenIn(e)) continue;
    put(e);
    kids.clear();
    // One type question per entity: the walk visits every entity of the tree.
    switch (e->identity(0)) {
      case BODY_TYPE: {
        auto* b = static_cast<BODY*>(e);
        // For a body whose graph is still pending this call makes it, which is why loseTree and
        // copyTree look for that case before they walk.
        for (LUMP* l = b->lump(); l; l = l->next()) kids.push_back(l);
        for (WIRE* w = b->wire(); w; w = w->next()) kids.push_back(w);
        kids.push_back(b->transform());
        break;
      }
      case LUMP_TYPE:
        for (SHELL* s = static_cast<LUMP*>(e)->shell(); s; s = s->next()) kids.push_back(s);
        break;
      case SHELL_TYPE: {
        auto* s = static_cast<SHELL*>(e);
        kids.push_back(s->subshell());
        for (FACE* f = s->face(); f; f = f->next()) kids.push_back(f);
        for (WIRE* w = s->wire(); w; w = w->next()) kids.push_back(w);
        break;
      }
      case SUBSHELL_TYPE: {
        auto* s = static_cast<SUBSHELL*>(e);
        for (FACE* f = s->face(); f; f = f->next()) kids.push_back(f);
        for (WIRE* w = s->wire(); w; w = w->next()) kids.push_back(w);
        kids.push_back(s->child());
        kids.push_back(s->sibling());
        break;
      }
      case FACE_TYPE: {
        auto* f = static_cast<FACE*>(e);
        for (LOOP* l = f->loop(); l; l = l->next()) kids.push_back(l);
        kids.push_back(f->geometry());
        break;
      }
      case LOOP_TYPE:
      case WIRE_TYPE: {
        COEDGE* first = e->identity(0) == LOOP_TYPE ? static_cast<LOOP*>(e)->start() : static_cast<WIRE*>(e)->coedge();
        COEDGE* c = first;
        std::size_t guard = 0;
        while (c) {
          kids.push_back(c);
          c = c->next();
          // A ring ends where it meets its first coedge again, an open chain at null. The count
          // ends links that circle without ever reaching the first.
          if (c == first || ++guard > 100000000) break;
        }
        break;
      }
      case COEDGE_TYPE: {
        auto* c = static_cast<COEDGE*>(e);
        kids.push_back(c->edge());
        kids.push_back(c->geometry());
        break;
      }
      case EDGE_TYPE: {
        auto* ed = static_cast<EDGE*>(e);
        kids.push_back(ed->start());
        kids.push_back(ed->end());
        kids.push_back(ed->geometry());
        break;
      }
      case VERTEX_TYPE:
        kids.push_back(static_cast<VERTEX*>(e)->geometry());
        break;
      default:
        break;
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (*it && !seenIn(*it)) stack.push_back(*it);
  }
}
}  // namespace

void collectTree(ENTITY* root, std::vector<ENTITY*>& out) { collect(root, out); }
// Walks elsewhere take their number from the same counter, so marks left by one walk are not taken
// for those of another.
std::uint32_t newVisitStamp() { return ++g_visit; }

// Loses a whole tree with its attributes; null is allowed. The entities are gathered in full
// before the first is lost, because the walk needs their links.
void loseTree(ENTITY* e) {
  if (!e) return;
  std::vector<ENTITY*> all;
  // A body whose graph was never made loses only itself and its attributes.
  if (is_BODY(e) && Access::pending(static_cast<BODY*>(e)) && !static_cast<BODY*>(e)->transform()) all.push_back(e);
  else collect(e, all);
  std::vector<ATTRIB*> attrs;
  for (ENTITY* x : all) {
    attrs.clear();
    // The attributes are listed before any is lost, so the walk does not step on from a lost one.
    // An attribute that names itself as next ends the chain.
    for (ATTRIB* a = x->attrib(); a; a = a->next() == a ? nullptr : a->next()) attrs.push_back(a);
    for (ATTRIB* a : attrs) a->lose();
  }
  for (ENTITY* x : all) x->lose();
}

// Copies in passes: clone each entity, turn the links to the clones, rebuild the vertices' edge
// lists, apply t to the geometry, and let the attributes follow. The links need the clones to
// exist, and attributes come last so that they meet a finished copy. With t null the copy keeps
// the original's coordinates.
ENTITY* copyTree(ENTITY* root, const SPAtransf* t) {
  std::vector<ENTITY*> all;
  // A body whose graph was never made: the copy shares the shape its graph is to come from.
  if (!t && is_BODY(root) && Access::pending(static_cast<BODY*>(root)) && !static_cast<BODY*>(root)->transform()) {
    Building building;
    ENTITY* c = root->clone_state();
    adopt(c);
    // Cuts the copy off from the original's attribute chain; copy_owner below gives it attributes
    // of its own.
    c->set_attrib(nullptr);
    // A form belongs to one body. If both held the same pointer, it would be deleted twice.
    Access::cache(static_cast<BODY*>(c)) = nullptr;
    std::vector<ATTRIB*> attrs;
    for (ATTRIB* a = root->attrib(); a; a = a->next() == a ? nullptr : a->next())
      if (!a->is_lost()) attrs.push_back(a);
    for (ATTRIB* a : attrs) a->copy_owner(c);
    return c;
  }
  // From here the tree's entities bear the walk's number, which is how m tells them from
  // outsiders.
  collect(root, all);
  // Each entity of the tree knows its copy for the length of the copy (others have none).
  const std::uint32_t stamp = g_visit;
  for (ENTITY* e : all) {
    ENTITY* c = e->clone_state();
    adopt(c);
    Access::copyOf(e) = c;
  }
  // Gives the copy of an entity in the tree, and null for one outside it, so a link that leaves
  // the tree is cut instead of leading back into the original. It goes by the visit marks, so no
  // other walk may start until its last use.
  auto m = [&](auto* p) -> decltype(p) {
    if (!p || Access::visit(p) != stamp) return nullptr;
    return static_cast<decltype(p)>(Access::copyOf(p));
  };
  struct Clear {
    std::vector<ENTITY*>& all;
    ~Clear() {
      // Runs on exceptions too, so no entity goes on naming a copy after this call.
      for (ENTITY* e : all) Access::copyOf(e) = nullptr;
    }
  } clear{all};
  auto mapOf = [&](ENTITY* e) { return Access::copyOf(e); };
  Building building;
  for (ENTITY* e : all) {
    ENTITY* c = mapOf(e);
    c->set_attrib(nullptr);
    if (is_BODY(e)) {
      auto* s = static_cast<BODY*>(e);
      auto* d = static_cast<BODY*>(c);
      // Cleared first, since the clone must not hold the original's form; a copy of that form may
      // take its place below.
      Access::cache(d) = nullptr;
      d->set_lump(m(s->lump()));
      d->set_wire(m(s->wire()));
      d->set_transform(m(s->transform()));
      // The copy shares the shape: the map goes over to the copy's entities.
      if (auto* f = static_cast<Form*>(Access::cache(s)); f && f->epoch == g_epoch && !t) {
        // The shapes are the same for both bodies and just the entities differ. With a transform
        // this is left out, as the copy's geometry changes and its shape must be built anew.
        auto* nf = new Form(*f);
        for (auto* list : {&nf->faces, &nf->edges, &nf->vertices})
          for (auto& p : *list) p.second = m(p.second);
        Access::cache(d) = nf;
      }
    } else if (is_LUMP(e)) {
      auto* s = static_cast<LUMP*>(e);
      auto* d = static_cast<LUMP*>(c);
      d->set_next(m(s->next()));
      d->set_shell(m(s->shell()));
      d->set_body(m(s->body()));
    } else if (is_SHELL(e)) {
      auto* s = static_cast<SHELL*>(e);
      auto* d = static_cast<SHELL*>(c);
      d->set_next(m(s->next()));
      d->set_face(m(s->face()));
      d->set_wire(m(s->wire()));
      d->set_subshell(m(s->subshell()));
      d->set_lump(m(s->lump()));
    } else if (is_SUBSHELL(e)) {
      auto* s = static_cast<SUBSHELL*>(e);
      auto* d = static_cast<SUBSHELL*>(c);
      d->set_sibling(m(s->sibling()));
      d->set_child(m(s->child()));
      d->set_parent(m(s->parent()));
      d->set_face(m(s->face()));
      d->set_wire(m(s->wire()));
    } else if (is_FACE(e)) {
      auto* s = static_cast<FACE*>(e);
      auto* d = static_cast<FACE*>(c);
      d->set_next(m(s->next()));
      d->set_loop(m(s->loop()));
      d->set_shell(m(s->shell()));
      d->set_subshell(m(s->subshell()));
      d->set_geometry(m(s->geometry()));
    } else if (is_LOOP(e)) {
      auto* s = static_cast<LOOP*>(e);
      auto* d = static_cast<LOOP*>(c);
      d->set_next(m(s->next()));
      d->set_start(m(s->start()));
      d->set_face(m(s->face()));
    } else if (is_COEDGE(e)) {
      auto* s = static_cast<COEDGE*>(e);
      auto* d = static_cast<COEDGE*>(c);
      d->set_next(m(s->next()));
      d->set_previous(m(s->previous()));
      d->set_partner(m(s->partner()));
      d->set_edge(m(s->edge()));
      d->set_owner(m(s->owner()));
      d->set_geometry(m(s->geometry()));
    } else if (is_EDGE(e)) {
      auto* s = static_cast<EDGE*>(e);
      auto* d = static_cast<EDGE*>(c);
      d->set_coedge(m(s->coedge()));
      d->set_geometry(m(s->geometry()));
    } else if (is_VERTEX(e)) {
      auto* s = static_cast<VERTEX*>(e);
      auto* d = static_cast<VERTEX*>(c);
      // The list would name the original's edges. It is filled again after this loop: an edge
      // comes before its vertices in the walk, so entries made here would be cleared again.
      Access::edges(d).clear();
      Access::primaryEdge(d) = m(s->edge());
      d->set_geometry(m(s->geometry()));
    } else if (is_WIRE(e)) {
      auto* s = static_cast<WIRE*>(e);
      auto* d = static_cast<WIRE*>(c);
      d->set_next(m(s->next()));
      d->set_coedge(m(s->coedge()));
      d->set_owner(m(s->owner()));
    }
  }
  // Each copied vertex knows the copied edges that end at it.
  for (ENTITY* e : all)
    if (is_EDGE(e)) {
      auto* s = static_cast<EDGE*>(e);
      Access::edgeEnds(static_cast<EDGE*>(mapOf(e)), m(s->start()), m(s->end()));
    }
  // Outer owners that were not copied are cut.
  if (auto* c = mapOf(root)) {
    if (is_FACE(root)) {
      static_cast<FACE*>(c)->set_shell(nullptr);
      static_cast<FACE*>(c)->set_subshell(nullptr);
      static_cast<FACE*>(c)->set_next(nullptr);
    } else if (is_LUMP(root)) {
      static_cast<LUMP*>(c)->set_body(nullptr);
      static_cast<LUMP*>(c)->set_next(nullptr);
    } else if (is_SHELL(root)) {
      static_cast<SHELL*>(c)->set_lump(nullptr);
      static_cast<SHELL*>(c)->set_next(nullptr);
    } else if (is_EDGE(root)) {
      static_cast<EDGE*>(c)->set_coedge(nullptr);
    } else if (is_WIRE(root)) {
      static_cast<WIRE*>(c)->set_owner(nullptr);
      static_cast<WIRE*>(c)->set_next(nullptr);
    }
  }
  if (t) {
    for (ENTITY* e : all) {
      ENTITY* c = mapOf(e);
      // The list holds each entity once, so a curve or surface used by several owners is
      // transformed a single time.
      if (auto* p = dynamic_cast<APOINT*>(c)) p->set_coords(p->coords() * *t);
      else if (auto* s = dynamic_cast<SURFACE*>(c)) s->equation_for_update().apply(*t);
      else if (auto* cv = dynamic_cast<CURVE*>(c)) {
        cv->equation_for_update().apply(*t);
      }
    }
    // Straight edges are parametrised by length.
    for (ENTITY* e : all)
      if (is_EDGE(e)) {
        auto* d = static_cast<EDGE*>(mapOf(e));
        if (d->geometry() && is_STRAIGHT(d->geometry())) {
          const SPAinterval& r = d->curve_range();
          // A line's direction stays a unit vector, so its parameters grow with the scaling: with
          // scaling 2, a range of 0 to 5 becomes 0 to 10. Parameters of an ellipse are angles and
          // stay.
          d->set_param_range(SPAinterval(r.start_pt() * t->scaling(), r.end_pt() * t->scaling()));
        }
      }
  }
  // Attributes follow through their copy events.
  for (ENTITY* e : all) {
    std::vector<ATTRIB*> attrs;
    for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next())
      if (!a->is_lost()) attrs.push_back(a);
    // Goes by mapOf and not by m, so it still holds if a copy event starts a walk and changes the
    // marks.
    for (ATTRIB* a : attrs) a->copy_owner(mapOf(e));
  }
  return mapOf(root);
}

// A quick question before an operation: stops at the first attribute on a face, edge or vertex.
// Attributes on bodies, lumps or loops do not count here.
bool carriesAttributes(const std::vector<const Form*>& forms) {
  for (const Form* f : forms)
    for (auto* list : {&f->faces, &f->edges, &f->vertices})
      for (auto& p : *list)
        if (p.second->attrib()) return true;
  return false;
}

// For a result stated in world coordinates. If the target kept its transform, replaceContents
// would record the shape as already placed by it, and the contents would be read as moved once
// more.
void takeWorldResult(BODY* target, BODY* result) {
  // The transform goes first, so that the result's shape (in world coordinates) stays its form.
  if (TRANSFORM* tr = target->transform()) {
    target->set_transform(nullptr);
    tr->lose();
  }
  replaceContents(target, result);
}

// Empties the target, moves the source's contents and form into it, and loses the source, so
// callers that hold the target keep a valid body. The two must be different bodies, and the source
// must not be used afterwards.
void replaceContents(BODY* target, BODY* source) {
  Building building;
  // Contents never made have nothing to lose; the source's, never made, go over as they are.
  if (Access::pending(target)) {
    Access::setPending(target, nullptr);
  } else {
    // Listed before any is lost, since losing a lump or wire would break the chain being followed.
    std::vector<ENTITY*> oldLumps;
    for (LUMP* l = target->lump(); l; l = l->next()) oldLumps.push_back(l);
    for (WIRE* w = target->wire(); w; w = w->next()) oldLumps.push_back(w);
    for (ENTITY* l : oldLumps) loseTree(l);
    target->set_lump(nullptr);
    target->set_wire(nullptr);
  }
  if (std::shared_ptr<const void> pending = Access::pending(source)) {
    // Taken from the source before anything asks for its lumps, which would make the graph this
    // step means to leave unmade.
    Access::setPending(source, nullptr);
    Access::setPending(target, std::move(pending));
  } else {
    target->set_lump(source->lump());
    target->set_wire(source->wire());
    // The lumps and wires still name the source as their owner until this is done.
    for (LUMP* l = target->lump(); l; l = l->next()) l->set_body(target);
    for (WIRE* w = target->wire(); w; w = w->next()) w->set_owner(target);
  }
  // The shape goes over with the contents; it is in the target's own coordinates.
  Access::freeCache(target);
  Form* f = static_cast<Form*>(Access::cache(source));
  // The source gives up the form before it is lost, so just the target owns it.
  Access::cache(source) = nullptr;
  if (f) {
    // Labels the form with the target's transform and the present epoch, so that formOf takes it
    // as current and does not move or rebuild it. A source without a form leaves the slot null,
    // and the shape is built when asked for.
    f->placed = bodyTransf(target);
    f->epoch = g_epoch;
  }
  Access::cache(target) = f;
  // The source must not lead to contents that now belong to the target.
  source->set_lump(nullptr);
  source->set_wire(nullptr);
  source->lose();
}

// Turns the pairs round for lookup by shape, faces, edges and vertices in one map, with room made
// beforehand.
ShapeMap<ENTITY*> entitiesByShape(const Form& f) {
  ShapeMap<ENTITY*> m;
  m.reserve(f.faces.size() + f.edges.size() + f.vertices.size());
  for (auto* list : {&f.faces, &f.edges, &f.vertices})
    for (auto& p : *list) m.emplace(key(p.first), p.second);
  return m;
}

void carryAttributes(const std::vector<const Form*>& inputs, BODY* result, const History& history,
                     const ShapeMap<ENTITY*>* given) {
  // The result's map is made at the first input entity that carries attributes (most carry none).
  ShapeMap<ENTITY*> made;
  // The caller's own map, if given, spares building one; otherwise the result must already have
  // its form, from which the map is made.
  const ShapeMap<ENTITY*>* outMap = given;
  // Result entities that have received attributes from an earlier input. The order of inputs thus
  // decides whose attributes arrive first and whose are merged.
  std::unordered_set<ENTITY*> claimed;
  for (const Form* in : inputs)
    for (auto* list : {&in->faces, &in->edges, &in->vertices})
      for (auto& [shape, entity] : *list) {
        if (!entity->attrib()) continue;
        if (!outMap) {
          made = entitiesByShape(*static_cast<Form*>(Access::cache(result)));
          outMap = &made;
        }
        std::vector<TopoDS_Shape> mods;
        history.modified(shape, mods);
        // A history says nothing of a shape it left alone, so one that is neither modified nor
        // deleted stands for itself in the result.
        if (mods.empty() && !history.deleted(shape)) mods.push_back(shape);
        std::vector<ENTITY*> targets;
        for (auto& m : mods) {
          auto it = outMap->find(key(m));
          // Several modified shapes may lead to one entity; it is listed once, so that its
          // attributes are not split onto their own owner.
          if (it != outMap->end() && std::find(targets.begin(), targets.end(), it->second) == targets.end())
            targets.push_back(it->second);
        }
        if (targets.empty()) continue;
        std::vector<ATTRIB*> attrs;
        for (ATTRIB* a = entity->attrib(); a; a = a->next() == a ? nullptr : a->next())
          if (!a->is_lost()) attrs.push_back(a);
        bool firstFree = !claimed.count(targets[0]);
        // The first target takes the attributes themselves if it is still free. When two faces
        // fuse into one, the first face's attributes move there and the second face's are asked to
        // merge.
        for (ATTRIB* a : attrs) {
          if (firstFree) a->move(targets[0]);
          else a->merge_owner(targets[0], true);
        }
        for (std::size_t j = 1; j < targets.size(); ++j) {
          if (claimed.count(targets[j])) continue;
          // When a face is cut into F1 and F2, its attributes have moved to F1 and are now asked
          // to extend to F2. Targets already claimed by an earlier input are passed over.
          for (ATTRIB* a : attrs) a->split_owner(targets[j]);
        }
        // Entered after both steps, so the targets of one entity do not count as taken for that
        // same entity.
        for (ENTITY* t : targets) claimed.insert(t);
      }
}

// Fills the caller's form with pairs for any entity. For a body it is a copy of the kept form, in
// the place its transform gives, so it outlasts later changes to the body's own form.
TopoDS_Shape shapeWithMap(ENTITY* e, Form& form) {
  if (!e) sys_error(ACIS_NULL_ENTITY);
  if (!is_BODY(e)) return buildShape(e, &form);
  form = formOf(static_cast<BODY*>(e));
  return form.shape;
}

// Appends the faces and edges as the kernel counts them, each once however many owners share it. A
// plain cylinder has three edges in Open CASCADE but gives two here, its seam being left out. The
// lists are not cleared first.
void countedFacesAndEdges(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& faces, std::vector<TopoDS_Shape>& edges) {
  TopTools_IndexedMapOfShape fm;
  TopExp::MapShapes(s, TopAbs_FACE, fm);
  for (int i = 1; i <= fm.Extent(); ++i) faces.push_back(fm(i));
  TopTools_IndexedDataMapOfShapeListOfShape ef;
  TopExp::MapShapesAndAncestors(s, TopAbs_EDGE, TopAbs_FACE, ef);
  TopTools_IndexedMapOfShape em;
  TopExp::MapShapes(s, TopAbs_EDGE, em);
  for (int i = 1; i <= em.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(em(i));
    if (BRep_Tool::Degenerated(e)) continue;
    int idx = ef.FindIndex(e);
    // An edge that lies in no face is no seam and is counted; one with faces stays a seam just as
    // long as it is closed on each of them.
    bool seam = idx > 0 && !ef(idx).IsEmpty();
    if (idx > 0)
      for (const TopoDS_Shape& f : ef(idx))
        if (!BRep_Tool::IsClosed(e, TopoDS::Face(f))) seam = false;
    if (!seam) edges.push_back(e);
  }
}

}  // namespace acis_internal
