// Whole-body and local operations: hollowing, offsets, separation, cleaning, imprints, slices and cuts
// by half spaces, blends and chamfers. Each runs Open CASCADE on the body's form and maps the result
// back through the algorithm's history, so that attributes follow their faces and edges.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <functional>
#include <unordered_map>

#include <BOPAlgo_Alerts.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntAna_QuadQuadGeo.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include "internal.h"

using namespace acis_internal;

namespace {

BODY* ownerBody(ENTITY* e) {
  while (e && !is_BODY(e)) e = e->owner();
  return static_cast<BODY*>(e);
}

// The shape of each graph face, edge and vertex of a form.
std::unordered_map<const ENTITY*, TopoDS_Shape> subshapesOf(const Form& f) {
  std::unordered_map<const ENTITY*, TopoDS_Shape> m;
  for (auto* list : {&f.faces, &f.edges, &f.vertices})
    for (auto& p : *list) m.emplace(p.second, p.first);
  return m;
}
const TopoDS_Shape& subshape(const std::unordered_map<const ENTITY*, TopoDS_Shape>& m, const ENTITY* e) {
  auto it = m.find(e);
  if (it == m.end()) sys_error(ACIS_BAD_ARGUMENT);  // not of this body
  return it->second;
}

// A history in which what comes out unchanged stays itself and edges and vertices rebuilt in place go to
// their twins (Open CASCADE rebuilds the faces next to a blend and lists their edges loosely).
class TrackedHistory : public History {
public:
  // present: the result's faces, edges and vertices.
  TrackedHistory(const Handle(BRepTools_History)& h, const Form& before, const Form& after, const ShapeMap<ENTITY*>& present)
      : m_base(h) {
    // What the result still holds is itself; for the rest a twin in the result (the same ends and
    // middle) is the successor, whatever the history lists for them.
    m_extra.reserve(before.faces.size() + before.edges.size() + before.vertices.size());
    bool rebuilt = false;
    for (auto* list : {&before.faces, &before.edges, &before.vertices})
      for (auto& p : *list) {
        if (present.count(p.first)) m_extra.emplace(p.first, p.first);
        else if (list != &before.faces) rebuilt = true;
      }
    if (!rebuilt) return;
    std::unordered_map<Place, TopoDS_Shape, PlaceHash> byPlace;
    byPlace.reserve(after.edges.size() + after.vertices.size());
    for (auto* list : {&after.edges, &after.vertices})
      for (auto& p : *list) byPlace.emplace(placeOf(p.first), p.first);
    for (auto* list : {&before.edges, &before.vertices})
      for (auto& p : *list) {
        if (present.count(p.first)) continue;
        auto it = byPlace.find(placeOf(p.first));
        if (it != byPlace.end()) m_extra.emplace(p.first, it->second);
      }
  }
  void modified(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out) const override {
    auto it = m_extra.find(s);
    if (it != m_extra.end()) {
      out.push_back(it->second);
      return;
    }
    for (const TopoDS_Shape& m : m_base->Modified(s)) out.push_back(m);
  }
  bool deleted(const TopoDS_Shape& s) const override { return !m_extra.count(s) && m_base->IsRemoved(s); }

private:
  // A vertex by its point, an edge by its ends and middle (ends in coordinate order), to a micrometre.
  struct Place {
    bool vertex = false;
    long long at[9] = {};
    bool operator==(const Place& o) const { return vertex == o.vertex && std::equal(at, at + 9, o.at); }
  };
  struct PlaceHash {
    std::size_t operator()(const Place& p) const {
      std::size_t h = p.vertex;
      for (long long x : p.at) h = h * 1000003u ^ std::hash<long long>()(x);
      return h;
    }
  };
  static Place placeOf(const TopoDS_Shape& s) {
    gp_Pnt pts[3];
    int n = 1;
    if (s.ShapeType() == TopAbs_VERTEX) pts[0] = BRep_Tool::Pnt(TopoDS::Vertex(s));
    else {
      edgePoints(TopoDS::Edge(s), pts);
      n = 3;
      if (pts[0].X() > pts[2].X() || (pts[0].X() == pts[2].X() && (pts[0].Y() > pts[2].Y() || (pts[0].Y() == pts[2].Y() && pts[0].Z() > pts[2].Z())))) std::swap(pts[0], pts[2]);
    }
    Place k;
    k.vertex = n == 1;
    for (int i = 0; i < n; ++i) {
      k.at[3 * i] = std::llround(pts[i].X() * 1e6);
      k.at[3 * i + 1] = std::llround(pts[i].Y() * 1e6);
      k.at[3 * i + 2] = std::llround(pts[i].Z() * 1e6);
    }
    return k;
  }
  // The edge's start, middle and end. Lines and conics are evaluated on the edge's own curve, as an
  // adaptor does (with no copy of the curve); other curves through the adaptor itself.
  static void edgePoints(const TopoDS_Edge& e, gp_Pnt pts[3]) {
    TopLoc_Location loc;
    double first = 0, last = 0;
    const Handle(Geom_Curve)& c = BRep_Tool::Curve(e, loc, first, last);
    Handle(Geom_Curve) basis = c;
    while (!basis.IsNull() && basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
      basis = static_cast<const Geom_TrimmedCurve*>(basis.get())->BasisCurve();
    if (!basis.IsNull() && (basis->IsKind(STANDARD_TYPE(Geom_Line)) || basis->IsKind(STANDARD_TYPE(Geom_Conic)))) {
      const gp_Trsf t = loc.Transformation();
      int i = 0;
      for (double u : {first, (first + last) / 2, last}) pts[i++] = basis->Value(u).Transformed(t);
      return;
    }
    BRepAdaptor_Curve a(e);
    int i = 0;
    for (double u : {a.FirstParameter(), (a.FirstParameter() + a.LastParameter()) / 2, a.LastParameter()}) pts[i++] = a.Value(u);
  }
  Handle(BRepTools_History) m_base;
  ShapeMap<TopoDS_Shape> m_extra;
};

// The faces, edges and vertices that became exactly one of the result's stay the same entities: each
// takes the place of its successor in the result's graph (the successor takes its old place and goes
// with the old graph), so references to faces and edges a local operation did not take stay good.
// successors: the result's faces, edges and vertices.
void keepIdentities(const Form& before, BODY* oldBody, BODY* result, const History& h, const ShapeMap<ENTITY*>& successors) {
  Form& after = *static_cast<Form*>(Access::cache(result));
  std::unordered_map<ENTITY*, ENTITY*> toOld, toNew;
  const std::size_t most = before.faces.size() + before.edges.size() + before.vertices.size();
  toOld.reserve(most);
  toNew.reserve(most);
  std::vector<TopoDS_Shape> pieces;
  for (auto* list : {&before.faces, &before.edges, &before.vertices})
    for (auto& p : *list) {
      pieces.clear();
      h.modified(p.first, pieces);
      if (pieces.empty() && !h.deleted(p.first)) pieces.push_back(p.first);
      if (pieces.size() != 1) continue;
      auto it = successors.find(pieces[0]);
      if (it == successors.end() || toOld.count(it->second) || it->second->identity() != p.second->identity()) continue;
      toOld.emplace(it->second, p.second);
      toNew.emplace(p.second, it->second);
    }
  if (toOld.empty()) return;
  Building building;
  // Every link to a swapped entity, in either graph, to its partner.
  auto relink = [](ENTITY* root, const std::unordered_map<ENTITY*, ENTITY*>& to) {
    auto m = [&](auto* e) -> decltype(e) {
      auto it = to.find(e);
      return it == to.end() ? e : static_cast<decltype(e)>(it->second);
    };
    std::vector<ENTITY*> all;
    collectTree(root, all);
    // Sets a link through its setter when it names a swapped entity.
    auto fix = [&](auto* x, auto* now, auto setter) {
      if (m(now) != now) (x->*setter)(m(now));
    };
    for (ENTITY* x : all) {
      if (is_SHELL(x)) {
        auto* s = static_cast<SHELL*>(x);
        fix(s, s->face(), &SHELL::set_face);
      } else if (is_SUBSHELL(x)) {
        auto* s = static_cast<SUBSHELL*>(x);
        fix(s, s->face(), &SUBSHELL::set_face);
      } else if (is_FACE(x)) {
        auto* f = static_cast<FACE*>(x);
        fix(f, f->next(), &FACE::set_next);
      } else if (is_LOOP(x)) {
        auto* l = static_cast<LOOP*>(x);
        fix(l, l->face(), &LOOP::set_face);
      } else if (is_COEDGE(x)) {
        auto* c = static_cast<COEDGE*>(x);
        fix(c, c->edge(), &COEDGE::set_edge);
      } else if (is_EDGE(x)) {
        auto* e = static_cast<EDGE*>(x);
        if (m(e->start()) != e->start() || m(e->end()) != e->end()) {
          e->backup();
          Access::edgeEnds(e, m(e->start()), m(e->end()));
        }
      } else if (is_VERTEX(x)) {
        auto* v = static_cast<VERTEX*>(x);
        v->backup();
        for (EDGE*& e : Access::edges(v)) e = m(e);
        Access::primaryEdge(v) = m(v->edge());
      }
    }
  };
  relink(result, toOld);
  // The old graph: the input body still holds it.
  relink(oldBody, toNew);
  for (auto& [n, o] : toOld) {
    o->backup();
    n->backup();
    std::unique_ptr<ENTITY> so(o->clone_state()), sn(n->clone_state());
    o->assign_state(*sn);
    n->assign_state(*so);
    for (ENTITY* e : {o, n})
      for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next()) a->set_owner(e);
    if (is_FACE(o)) forgetMesh(o);
  }
  for (auto* list : {&after.faces, &after.edges, &after.vertices})
    for (auto& p : *list) {
      auto it = toOld.find(p.second);
      if (it != toOld.end()) p.second = it->second;
    }
}

// Runs op on the body's form and puts its result into the body (in world coordinates); attributes
// follow the history op fills in, and what the operation left as it was keeps its identity.
template <class F>
outcome editBody(BODY* body, F&& op) {
  if (!body) return outcome(ACIS_NULL_ENTITY);
  return api_block([&] {
    const Form& f = formOf(body);
    Handle(BRepTools_History) hist = new BRepTools_History;
    TopoDS_Shape r = op(f, &hist);
    if (r.IsNull()) sys_error(ACIS_NO_RESULT);
    BODY* out = bodyFromShape(r);
    const Form& after = formOf(out);
    const ShapeMap<ENTITY*> afterMap = entitiesByShape(after);
    TrackedHistory tracked(hist, f, after, afterMap);
    carryAttributes({&f}, out, tracked, &afterMap);
    keepIdentities(f, body, out, tracked, afterMap);
    takeWorldResult(body, out);
    return outcome();
  });
}

// The algorithm's history as the result's owners read it: the pieces each face, edge and vertex became, and
// which went. What it generated from them is never asked, so it is not kept; only a piece listed as
// generated too is left out of the modified ones, as Open CASCADE's history does.
template <class A>
void record(Handle(BRepTools_History)* hist, const TopoDS_Shape& input, A& algo) {
  if (!hist) return;
  Handle(BRepTools_History) h = new BRepTools_History;
  TopTools_IndexedMapOfShape subs;
  TopExp::MapShapes(input, subs);
  std::vector<TopoDS_Shape> pieces;
  for (int i = 1; i <= subs.Extent(); ++i) {
    const TopoDS_Shape& s = subs(i);
    if (!BRepTools_History::IsSupportedType(s)) continue;
    if (algo.IsDeleted(s)) h->Remove(s);
    // The algorithm answers both questions in one list of its own: the pieces are copied first.
    const TopTools_ListOfShape& modified = algo.Modified(s);
    pieces.assign(modified.begin(), modified.end());
    if (pieces.empty()) continue;
    const TopTools_ListOfShape& generated = algo.Generated(s);
    for (const TopoDS_Shape& m : pieces)
      if (!generated.Contains(m)) h->AddModified(s, m);
  }
  // A history still empty takes this one as it is (a merge would copy it).
  if (!(*hist)->HasModified() && !(*hist)->HasGenerated() && !(*hist)->HasRemoved()) *hist = h;
  else (*hist)->Merge(h);
}

// The faces of another shape that share the same surface and edges merge after a local operation,
// as the kernel keeps them.
TopoDS_Shape unified(const TopoDS_Shape& s, Handle(BRepTools_History)* hist) {
  ShapeUpgrade_UnifySameDomain unify(s, Standard_True, Standard_True, Standard_False);
  unify.Build();
  if (hist) (*hist)->Merge(unify.History());
  return unify.Shape();
}

// Open CASCADE's offset keeps no usable history of faces: each planar face goes to the result's face on
// the plane moved by its offset (0 for the faces only trimmed or extended), with the same outward normal.
gp_Pln outwardPlane(const TopoDS_Face& f);
void recordOffsetFaces(Handle(BRepTools_History)* hist, const TopoDS_Shape& input, const TopoDS_Shape& result,
                       const std::function<double(const TopoDS_Face&)>& offsetOf) {
  if (!hist) return;
  std::vector<std::pair<gp_Pln, TopoDS_Shape>> planes;
  for (TopExp_Explorer ex(result, TopAbs_FACE); ex.More(); ex.Next())
    if (BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() == GeomAbs_Plane)
      planes.emplace_back(outwardPlane(TopoDS::Face(ex.Current())), ex.Current());
  for (TopExp_Explorer ex(input, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    if (BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane) continue;
    gp_Pln p = outwardPlane(face);
    gp_Pnt moved = p.Location().Translated(gp_Vec(p.Axis().Direction()) * offsetOf(face));
    for (auto& [q, s] : planes)
      if (q.Axis().Direction().IsEqual(p.Axis().Direction(), 1e-9) && q.Distance(moved) < 1e-7 && !s.IsSame(face)) {
        (*hist)->AddModified(face, s);
        break;
      }
  }
}

double sizeOf(const Bnd_Box& box) { return box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent()) + 1.0; }

// The loopless plane of a lone face as a plane through the blank's neighbourhood, in world terms.
gp_Pln worldPlane(const FACE* f, const SPAtransf& t, bool materialSide, gp_Dir& towardsMaterial) {
  const plane& p = static_cast<const PLANE*>(f->geometry())->def();
  SPAposition root = p.root_point * t;
  SPAvector n = p.normal * t;
  gp_Dir d = dir(n);
  // The face's normal is the surface's, or against it when reversed; the material lies behind it.
  if (f->sense() == REVERSED) d.Reverse();
  towardsMaterial = materialSide ? d.Reversed() : d;
  return gp_Pln(pnt(root), d);
}

}  // namespace

namespace acis_internal {

TopoDS_Shape cutterShape(BODY* tool, const TopoDS_Shape& blank) {
  LUMP* l = tool ? tool->lump() : nullptr;
  SHELL* sh = l ? l->shell() : nullptr;
  FACE* f = sh ? sh->face() : nullptr;
  if (!f || l->next() || sh->next() || sh->subshell() || f->next() || tool->wire() || !f->geometry()) return TopoDS_Shape();
  bool halfSpace = f->sides() == SINGLE_SIDED;
  // On a plane the half space is the whole side of the plane (a face's loops do not narrow it).
  bool plane = is_PLANE(f->geometry()) && (halfSpace || !f->loop());
  if (!halfSpace && !plane) return TopoDS_Shape();
  Bnd_Box box;
  BRepBndLib::Add(blank, box);
  double size = sizeOf(box);
  SPAtransf t = tool->transform() ? tool->transform()->transform() : SPAtransf();
  if (plane) {
    gp_Dir m;
    gp_Pln pl = worldPlane(f, t, true, m);
    gp_Pnt centre = box.IsVoid() ? pl.Location() : gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
    double reach = size + pl.Distance(centre);
    gp_Pnt foot = centre.Translated(-gp_Vec(pl.Axis().Direction()) * gp_Vec(pl.Location(), centre).Dot(gp_Vec(pl.Axis().Direction())));
    if (!halfSpace) {
      // The sheet as a square of the plane wide enough to cross the whole blank.
      gp_Pln at(foot, pl.Axis().Direction());
      return BRepBuilderAPI_MakeFace(at, -reach, reach, -reach, reach).Face();
    }
    // The half space as a block on the material side of the plane, wider and deeper than the blank.
    gp_Ax2 frame(foot, m);
    gp_Pnt corner = foot.Translated(-gp_Vec(frame.XDirection()) * reach - gp_Vec(frame.YDirection()) * reach);
    return BRepPrimAPI_MakeBox(gp_Ax2(corner, m, frame.XDirection()), 2 * reach, 2 * reach, reach).Solid();
  }
  // A half space on another surface: Open CASCADE's, with a reference point just behind the face.
  TopoDS_Shape fs = shapeOf(tool);
  TopExp_Explorer ex(fs, TopAbs_FACE);
  if (!ex.More()) sys_error(ACIS_BAD_TOPOLOGY);
  TopoDS_Face face = TopoDS::Face(ex.Current());
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  BRepGProp_Face props(face);
  gp_Pnt p;
  gp_Vec n;
  props.Normal((u0 + u1) / 2, (v0 + v1) / 2, p, n);
  if (n.Magnitude() < 1e-12) sys_error(ACIS_DEGENERATE);
  gp_Pnt ref = p.Translated(-n.Normalized() * (size * 1e-4));
  BRepPrimAPI_MakeHalfSpace hs(face, ref);
  if (!hs.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
  return hs.Solid();
}

}  // namespace acis_internal

double side_of_plane(const SPAposition& root, const SPAunit_vector& normal, const SPAposition& p) {
  return (p - root) % normal;
}

outcome api_hollow_body(BODY* body, int nopen, FACE* open[], double thickness, const SPAposition&, const SPAposition&) {
  if (!body) return outcome(ACIS_NULL_ENTITY);
  if (nopen < 0 || (nopen > 0 && !open) || !std::isfinite(thickness) || is_zero(thickness)) return outcome(ACIS_BAD_ARGUMENT);
  return editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
    auto subs = subshapesOf(f);
    if (nopen == 0) {
      // A closed hollow: the body's offset shell, turned inside out, as its inner wall.
      BRepOffsetAPI_MakeOffsetShape inner;
      inner.PerformByJoin(f.shape, -thickness, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection);
      if (!inner.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      TopExp_Explorer outer(f.shape, TopAbs_SHELL), in(inner.Shape(), TopAbs_SHELL);
      if (!outer.More() || !in.More()) sys_error(ACIS_GEOMETRY_FAILED);
      BRep_Builder b;
      TopoDS_Solid s;
      b.MakeSolid(s);
      b.Add(s, outer.Current());
      b.Add(s, in.Current().Reversed());
      return TopoDS_Shape(s);
    }
    TopTools_ListOfShape closing;
    for (int i = 0; i < nopen; ++i) closing.Append(subshape(subs, open[i]));
    BRepOffsetAPI_MakeThickSolid thick;
    // A positive thickness puts the wall inside the body.
    thick.MakeThickSolidByJoin(f.shape, closing, -thickness, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                               GeomAbs_Intersection);
    if (!thick.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    record(hist, f.shape, thick);
    return thick.Shape();
  });
}

outcome api_offset_faces(int n, FACE* faces[], double distance, const SPAposition&, const SPAposition&) {
  if (n <= 0 || !faces || !faces[0]) return outcome(ACIS_NULL_ENTITY);
  if (!std::isfinite(distance)) return outcome(ACIS_BAD_ARGUMENT);
  BODY* body = ownerBody(faces[0]);
  if (!body) return outcome(ACIS_WRONG_TYPE);
  for (int i = 1; i < n; ++i)
    if (!faces[i] || ownerBody(faces[i]) != body) return outcome(ACIS_BAD_ARGUMENT);
  return editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
    auto subs = subshapesOf(f);
    BRepOffset_MakeOffset off;
    bool all = n >= (int)f.faces.size();
    off.Initialize(f.shape, all ? distance : 0.0, 1e-7, BRepOffset_Skin, Standard_False, Standard_False,
                   GeomAbs_Intersection);
    if (!all)
      for (int i = 0; i < n; ++i) off.SetOffsetOnFace(TopoDS::Face(subshape(subs, faces[i])), distance);
    off.MakeOffsetShape();
    if (!off.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    TopoDS_Shape r = unified(off.Shape(), nullptr);
    ShapeMap<bool> chosen;
    for (int i = 0; i < n; ++i) chosen.emplace(subshape(subs, faces[i]), true);
    recordOffsetFaces(hist, f.shape, r, [&](const TopoDS_Face& face) { return all || chosen.count(face) ? distance : 0.0; });
    return r;
  });
}

outcome api_separate_body(BODY* body, int& n, BODY**& bodies) {
  n = 0;
  bodies = nullptr;
  if (!body) return outcome(ACIS_NULL_ENTITY);
  std::vector<LUMP*> lumps;
  for (LUMP* l = body->lump(); l; l = l->next()) lumps.push_back(l);
  if (lumps.empty()) return outcome(ACIS_NO_RESULT);
  BODY** out = new BODY*[lumps.size()];
  outcome r = api_block([&] {
    out[0] = body;
    SPAtransf t = body->transform() ? body->transform()->transform() : SPAtransf();
    for (std::size_t i = 1; i < lumps.size(); ++i) {
      LUMP* l = lumps[i];
      lumps[i - 1]->set_next(nullptr);
      l->set_next(nullptr);
      BODY* piece = new BODY(l);
      l->set_body(piece);
      if (body->transform()) piece->set_transform(new TRANSFORM(t));
      out[i] = piece;
    }
    return outcome();
  });
  if (!r.ok()) {
    delete[] out;
    return r;
  }
  n = (int)lumps.size();
  bodies = out;
  return r;
}

outcome api_clean_body(BODY* body) {
  return editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) { return unified(f.shape, hist); });
}

outcome api_imprint(BODY* tool, BODY* blank) {
  if (!tool || !blank) return outcome(ACIS_NULL_ENTITY);
  if (tool == blank) return outcome(ACIS_BAD_ARGUMENT);
  return api_block([&] {
    TopoDS_Shape ts = formOf(tool).shape, bs = formOf(blank).shape;
    // The curves where the two meet (a wire tool: its own edges) split the faces of each.
    auto lines = [](const TopoDS_Shape& a, const TopoDS_Shape& b) {
      TopTools_ListOfShape edges;
      if (!TopExp_Explorer(b, TopAbs_FACE).More()) {
        for (TopExp_Explorer ex(b, TopAbs_EDGE); ex.More(); ex.Next()) edges.Append(ex.Current());
        return edges;
      }
      BRepAlgoAPI_Section sec(a, b);
      if (!sec.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) edges.Append(ex.Current());
      return edges;
    };
    auto split = [](BODY* target, const TopTools_ListOfShape& edges) {
      if (edges.IsEmpty()) return;
      check_outcome(editBody(target, [&](const Form& f, Handle(BRepTools_History)* hist) {
        BRepAlgoAPI_Splitter sp;
        TopTools_ListOfShape args;
        args.Append(f.shape);
        sp.SetArguments(args);
        sp.SetTools(edges);
        sp.Build();
        if (!sp.IsDone() || sp.HasErrors()) sys_error(ACIS_GEOMETRY_FAILED);
        if (hist) (*hist)->Merge(sp.History());
        TopoDS_Shape r = sp.Shape();
        // The splitter answers a compound of one solid; the body keeps the solid itself.
        TopoDS_Iterator it(r);
        if (r.ShapeType() == TopAbs_COMPOUND && it.More()) {
          TopoDS_Shape only = it.Value();
          it.Next();
          if (!it.More()) r = only;
        }
        return r;
      }));
    };
    TopTools_ListOfShape onBlank = lines(bs, ts), onTool = TopExp_Explorer(ts, TopAbs_FACE).More() ? lines(ts, bs) : TopTools_ListOfShape();
    split(blank, onBlank);
    split(tool, onTool);
    return outcome();
  });
}

outcome api_slice(BODY* tool, BODY* blank, const SPAunit_vector*, BODY*& graph) {
  graph = nullptr;
  if (!tool || !blank) return outcome(ACIS_NULL_ENTITY);
  BODY* g = nullptr;
  outcome r = api_block([&] {
    const TopoDS_Shape& bs = formOf(blank).shape;
    TopoDS_Shape ts = cutterShape(tool, bs);
    if (ts.IsNull()) ts = formOf(tool).shape;
    BRepAlgoAPI_Section sec(bs, ts);
    if (!sec.IsDone() || sec.HasErrors()) sys_error(ACIS_GEOMETRY_FAILED);
    // The intersection graph: a wire body of the section's edges (none when they miss).
    g = bodyFromShape(sec.Shape());
    return outcome();
  });
  if (r.ok()) graph = g;
  return r;
}

namespace {
// The body that owns every entity of the list (edges of one body), else an error.
BODY* ownerOfEdges(const ENTITY_LIST& edges) {
  BODY* body = nullptr;
  for (int i = 0; i < edges.count(); ++i) {
    if (!is_EDGE(edges[i])) sys_error(ACIS_WRONG_TYPE);
    BODY* b = ownerBody(edges[i]);
    if (!b || (body && b != body)) sys_error(ACIS_BAD_ARGUMENT);
    body = b;
  }
  return body;
}
}  // namespace

outcome api_blend_edges(const ENTITY_LIST& edges, double radius) {
  if (!std::isfinite(radius) || radius < SPAresabs) return outcome(ACIS_BAD_ARGUMENT);
  if (edges.count() == 0) return outcome();
  BODY* body = nullptr;
  outcome found = api_block([&] {
    body = ownerOfEdges(edges);
    return outcome();
  });
  if (!found.ok()) return found;
  return editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
    auto subs = subshapesOf(f);
    BRepFilletAPI_MakeFillet fillet(f.shape);
    for (int i = 0; i < edges.count(); ++i) fillet.Add(radius, TopoDS::Edge(subshape(subs, edges[i])));
    fillet.Build();
    if (!fillet.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    record(hist, f.shape, fillet);
    return fillet.Shape();
  });
}

outcome api_chamfer_edges(const ENTITY_LIST& edges, double first, double second) {
  if (!std::isfinite(first) || !std::isfinite(second) || first < SPAresabs || second < SPAresabs)
    return outcome(ACIS_BAD_ARGUMENT);
  if (edges.count() == 0) return outcome();
  BODY* body = nullptr;
  outcome found = api_block([&] {
    body = ownerOfEdges(edges);
    return outcome();
  });
  if (!found.ok()) return found;
  return editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
    auto subs = subshapesOf(f);
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
    TopExp::MapShapesAndAncestors(f.shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    BRepFilletAPI_MakeChamfer chamfer(f.shape);
    for (int i = 0; i < edges.count(); ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(subshape(subs, edges[i]));
      const TopTools_ListOfShape* fs = facesOfEdge.Seek(e);
      if (!fs || fs->IsEmpty()) sys_error(ACIS_BAD_TOPOLOGY);
      // The first distance is measured on the edge's first face.
      chamfer.Add(first, second, e, TopoDS::Face(fs->First()));
    }
    chamfer.Build();
    if (!chamfer.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    record(hist, f.shape, chamfer);
    return chamfer.Shape();
  });
}

// Face edits --------------------------------------------------------------------------------------------

namespace {

// The faces of one body, else an error.
BODY* ownerOfFaces(int n, FACE* faces[]) {
  if (n <= 0 || !faces) sys_error(ACIS_NULL_ENTITY);
  BODY* body = nullptr;
  for (int i = 0; i < n; ++i) {
    BODY* b = faces[i] ? ownerBody(faces[i]) : nullptr;
    if (!b || (body && b != body)) sys_error(ACIS_BAD_ARGUMENT);
    body = b;
  }
  return body;
}

// The plane of a planar face of a form, its normal outward.
gp_Pln outwardPlane(const TopoDS_Face& f) {
  BRepAdaptor_Surface s(f);
  if (s.GetType() != GeomAbs_Plane) sys_error(ACIS_NOT_IMPLEMENTED);
  gp_Pln p = s.Plane();
  if (f.Orientation() == TopAbs_REVERSED) p = gp_Pln(p.Location(), p.Axis().Direction().Reversed());
  return p;
}

// The draft tells what became of each face and edge through ModifiedShape alone.
void recordDraft(Handle(BRepTools_History)* hist, const TopoDS_Shape& input, BRepOffsetAPI_DraftAngle& d) {
  if (!hist) return;
  for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
    for (TopExp_Explorer ex(input, kind); ex.More(); ex.Next()) {
      TopoDS_Shape m = d.ModifiedShape(ex.Current());
      if (!m.IsNull() && !m.IsSame(ex.Current())) (*hist)->AddModified(ex.Current(), m);
    }
}

// Tilts one planar face about the line where it meets the neutral plane so that it makes the angle with
// the direction; the sign of the angle is the one that turns the face's normal onto want (when given).
TopoDS_Shape draft(const Form& f, const TopoDS_Face& face, const gp_Dir& direction, double angle, const gp_Pln& neutral,
                   const gp_Dir* want, Handle(BRepTools_History)* hist) {
  for (double sign : {1.0, -1.0}) {
    BRepOffsetAPI_DraftAngle d(f.shape);
    d.Add(face, direction, sign * angle, neutral);
    if (!d.AddDone()) continue;
    d.Build();
    if (!d.IsDone()) continue;
    if (want) {
      TopoDS_Shape m = d.ModifiedShape(face);
      if (m.IsNull() || !outwardPlane(TopoDS::Face(m)).Axis().Direction().IsEqual(*want, 1e-9)) continue;
    }
    recordDraft(hist, f.shape, d);
    return d.Shape();
  }
  sys_error(ACIS_GEOMETRY_FAILED);
}

}  // namespace

outcome api_remove_faces(int n, FACE* faces[], const SPAposition&, const SPAposition&) {
  BODY* body = nullptr;
  outcome found = api_block([&] {
    body = ownerOfFaces(n, faces);
    return outcome();
  });
  if (!found.ok()) return found;
  return editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
    auto subs = subshapesOf(f);
    BRepAlgoAPI_Defeaturing d;
    d.SetShape(f.shape);
    for (int i = 0; i < n; ++i) d.AddFaceToRemove(subshape(subs, faces[i]));
    d.SetToFillHistory(Standard_True);
    d.Build();
    // A face the neighbours cannot close over stays, with a warning: the removal failed.
    if (!d.IsDone() || d.HasErrors() || d.HasWarning(STANDARD_TYPE(BOPAlgo_AlertUnableToRemoveTheFeature)))
      sys_error(ACIS_GEOMETRY_FAILED);
    if (hist) (*hist)->Merge(d.History());
    return d.Shape();
  });
}

outcome api_move_faces(int n, FACE* faces[], const SPAtransf& t, const SPAposition&, const SPAposition&) {
  if (t.identity()) return outcome();
  if (std::fabs(t.scaling() - 1.0) > 1e-12 || t.shear()) return outcome(ACIS_BAD_ARGUMENT);  // rigid moves only
  return api_block([&] {
    BODY* body = ownerOfFaces(n, faces);
    const gp_Trsf move = trsf(t);
    // One face at a time: the faces keep their identity through each step.
    for (int i = 0; i < n; ++i) {
      check_outcome(editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
        auto subs = subshapesOf(f);
        const TopoDS_Face& face = TopoDS::Face(subshape(subs, faces[i]));
        gp_Pln from = outwardPlane(face), to = from.Transformed(move);
        const gp_Dir n0 = from.Axis().Direction(), n1 = to.Axis().Direction();
        if (n0.IsParallel(n1, 1e-12)) {
          // A parallel plane: the face offset along its normal.
          double d = gp_Vec(from.Location(), to.Location()).Dot(gp_Vec(n0));
          if (!n0.IsEqual(n1, 1e-12)) sys_error(ACIS_NOT_IMPLEMENTED);  // turned over
          if (std::fabs(d) < SPAresabs) return f.shape;
          BRepOffset_MakeOffset off;
          off.Initialize(f.shape, 0.0, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection);
          off.SetOffsetOnFace(face, d);
          off.MakeOffsetShape();
          if (!off.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
          TopoDS_Shape r = unified(off.Shape(), nullptr);
          recordOffsetFaces(hist, f.shape, r, [&](const TopoDS_Face& x) { return x.IsSame(face) ? d : 0.0; });
          return r;
        }
        // Another plane: the face turned about the line where the two planes meet.
        gp_Dir axis = n0.Crossed(n1);
        gp_Dir along = axis.Crossed(n0);  // in the face, across the turning line
        IntAna_QuadQuadGeo meet(from, to, Precision::Angular(), Precision::Confusion());
        if (!meet.IsDone() || meet.NbSolutions() < 1) sys_error(ACIS_GEOMETRY_FAILED);
        gp_Pln neutral(meet.Line(1).Location(), along);
        return draft(f, face, along, n0.Angle(n1), neutral, &n1, hist);
      }));
    }
    return outcome();
  });
}

outcome api_taper_faces(int n, FACE* faces[], const SPAposition& point, const SPAunit_vector& direction, double angle,
                        const SPAposition&, const SPAposition&, int) {
  if (!std::isfinite(angle)) return outcome(ACIS_BAD_ARGUMENT);
  return api_block([&] {
    BODY* body = ownerOfFaces(n, faces);
    check_outcome(editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
      auto subs = subshapesOf(f);
      gp_Pln neutral(pnt(point), dir(direction));
      BRepOffsetAPI_DraftAngle d(f.shape);
      for (int i = 0; i < n; ++i) {
        d.Add(TopoDS::Face(subshape(subs, faces[i])), dir(direction), angle, neutral);
        if (!d.AddDone()) sys_error(ACIS_GEOMETRY_FAILED);
      }
      d.Build();
      if (!d.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
      recordDraft(hist, f.shape, d);
      return d.Shape();
    }));
    return outcome();
  });
}

// A face of a body swept: the body grows by the swept solid (or loses it, swept inward) in place.
namespace acis_internal {

void sweepIntoOwner(FACE* face, const TopoDS_Shape& swept, bool grow) {
  BODY* body = ownerBody(face);
  if (!body) sys_error(ACIS_WRONG_TYPE);
  // The swept shape is in the body's own coordinates; the body's form is placed.
  TopoDS_Shape placed = swept;
  if (body->transform()) placed = swept.Moved(TopLoc_Location(trsf(body->transform()->transform())));
  check_outcome(editBody(body, [&](const Form& f, Handle(BRepTools_History)* hist) {
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
    if (grow) algo.reset(new BRepAlgoAPI_Fuse(f.shape, placed));
    else algo.reset(new BRepAlgoAPI_Cut(f.shape, placed));
    if (!algo->IsDone() || algo->HasErrors()) sys_error(ACIS_BOOL_FAILED);
    if (hist) (*hist)->Merge(*algo->History());
    return unified(algo->Shape(), hist);
  }));
}

}  // namespace acis_internal
