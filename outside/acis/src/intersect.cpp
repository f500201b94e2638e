// Curve services: intersections of edge curves, projections onto surfaces, entity boxes, planar faces
// of a size and the planes of wires.
#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_ExtCC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Pln.hxx>

#include "acis_intersect.h"
#include "internal.h"

using namespace acis_internal;

namespace {

// An edge's curve as its body places it, with the edge's range on it and the factor that turns the
// placed curve's parameters back into the kernel's (a scaled line's parameters scale).
struct PlacedCurve {
  Handle(Geom_Curve) c;
  // The bounds are in the placed curve's own parameters, already multiplied by factor; dividing a
  // parameter by factor gives the kernel's value again.
  double low = 0, high = 0, factor = 1;
  bool line = false;
};

// Fails through sys_error on an edge without a curve, so the callers run it inside api_block.
PlacedCurve placedCurve(EDGE* e) {
  if (!e->geometry()) sys_error(ACIS_BAD_TOPOLOGY);
  PlacedCurve p;
  p.c = geomCurve(e->geometry());
  const SPAinterval& r = e->curve_range();
  gp_Trsf t = trsf(get_owner_transf(e));
  if (t.Form() != gp_Identity) {
    // The factor has to be asked of the curve before the transform replaces it. A line under a
    // scale of 2 gives factor 2, so an edge range of 0 to 5 becomes 0 to 10 on the placed line.
    p.factor = p.c->ParametricTransformation(t);
    p.c = Handle(Geom_Curve)::DownCast(p.c->Transformed(t));
  }
  p.low = r.start_pt() * p.factor;
  p.high = r.end_pt() * p.factor;
  p.line = !Handle(Geom_Line)::DownCast(p.c).IsNull();
  return p;
}

// The parameters of a line that cover a box (widened by its size), for a line met by a bounded curve.
void lineRangeOverBox(const PlacedCurve& line, const Bnd_Box& box, double& low, double& high) {
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const gp_Lin l = Handle(Geom_Line)::DownCast(line.c)->Lin();
  // The bounds start inverted so that the first corner sets both.
  low = 1e300, high = -1e300;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the corner: i = 5 takes x1, y0, z1.
    gp_Pnt q(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
    // A gp_Lin has a unit direction, so this dot product is the corner's parameter on the line.
    double t = gp_Vec(l.Location(), q).Dot(gp_Vec(l.Direction()));
    low = std::min(low, t);
    high = std::max(high, t);
  }
  // Widens by the whole extent at each end: corners falling on 2 to 6 give a margin of 5 and a
  // range of -3 to 11. The added 1 keeps the range from collapsing when the box projects to a
  // single point.
  double margin = (high - low) + 1.0;
  low -= margin;
  high += margin;
}

// The box covers the edge's range only, not the whole curve; the last argument keeps any
// triangulation out of it.
Bnd_Box boxOf(const PlacedCurve& p) {
  Bnd_Box b;
  BRepBndLib::Add(BRepBuilderAPI_MakeEdge(p.c, p.low, p.high).Edge(), b, Standard_False);
  return b;
}

}  // namespace

// Takes the head by reference and leaves it null, so a second call on the same variable does
// nothing.
void delete_curve_curve_ints(curve_curve_int*& inters) {
  while (inters) {
    curve_curve_int* n = inters->next;
    delete inters;
    inters = n;
  }
}

// On success inters holds a new list in rising order of param1, to be freed with
// delete_curve_curve_ints; it is null when nothing meets. The parameters are the kernel's, before
// the body's transform.
outcome api_intersect_curves(EDGE* e1, EDGE* e2, bool bounded, curve_curve_int*& inters) {
  inters = nullptr;
  if (!e1 || !e2) return outcome(ACIS_NULL_ENTITY);
  if (!is_EDGE(e1) || !is_EDGE(e2)) return outcome(ACIS_WRONG_TYPE);
  // Hits are gathered by value, and list nodes are allocated only once the block has succeeded, so
  // a failure leaves nothing to free.
  std::vector<curve_curve_int> found;
  outcome r = api_block([&] {
    PlacedCurve a = placedCurve(e1), b = placedCurve(e2);
    GeomAdaptor_Curve ca, cb;
    if (bounded) {
      ca.Load(a.c, a.low, a.high);
      cb.Load(b.c, b.low, b.high);
    } else {
      // Whole curves: lines unbounded where the solver is exact (against lines and conics), else over
      // the other curve's box; ellipses over a period; splines over their own range.
      const bool exact = a.c->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) == Standard_False &&
                         b.c->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) == Standard_False;
      auto load = [&](GeomAdaptor_Curve& ad, const PlacedCurve& p, const PlacedCurve& other) {
        if (p.line && !exact) {
          double lo, hi;
          lineRangeOverBox(p, boxOf(other), lo, hi);
          ad.Load(p.c, lo, hi);
        } else if (p.line) {
          ad.Load(p.c);
        } else if (p.c->IsPeriodic()) {
          ad.Load(p.c, p.c->FirstParameter(), p.c->FirstParameter() + p.c->Period());
        } else {
          ad.Load(p.c);
        }
      };
      load(ca, a, b);
      load(cb, b, a);
    }
    Extrema_ExtCC ext(ca, cb);
    // Parallel curves, overlapping ones included, have no separate points to report: the call
    // succeeds with an empty list.
    if (!ext.IsDone() || ext.IsParallel()) return outcome();
    for (int i = 1; i <= ext.NbExt(); ++i) {
      // The solver gives the places of extreme distance, not just crossings: two skew lines have
      // one as well. Only those where the curves touch within SPAresabs count.
      if (std::sqrt(ext.SquareDistance(i)) > SPAresabs) continue;
      Extrema_POnCurv pa, pb;
      ext.Points(i, pa, pb);
      SPAposition at = pos(pa.Value());
      bool twice = false;
      // One point can come up twice, as at the seam of a closed curve; the first hit stays, with
      // its parameters.
      for (const curve_curve_int& f : found) twice = twice || f.int_point == at;
      if (!twice) found.emplace_back(nullptr, at, pa.Parameter() / a.factor, pb.Parameter() / b.factor);
    }
    return outcome();
  });
  if (!r.ok()) return r;
  std::sort(found.begin(), found.end(),
            [](const curve_curve_int& x, const curve_curve_int& y) { return x.param1 < y.param1; });
  // Each new node goes in front of the list, so walking the sorted hits backwards leaves the
  // smallest param1 at the head.
  for (auto it = found.rbegin(); it != found.rend(); ++it)
    inters = new curve_curve_int(inters, it->int_point, it->param1, it->param2);
  return r;
}

// A projection that does not exist or shrinks to a point is no error: the outcome is ok, projected
// is null and projected_range stays as it was. Otherwise the caller owns the curve.
outcome api_project_curve_to_surface(const curve& c, const SPAinterval& range, const surface& s, curve*& projected,
                                     SPAinterval& projected_range) {
  projected = nullptr;
  // Written as a negation so that a NaN length is refused along with zero and negative ones.
  if (!(range.length() > 0)) return outcome(ACIS_BAD_ARGUMENT);
  curve* made = nullptr;
  SPAinterval madeRange;
  outcome r = api_block([&] {
    Handle(Geom_Curve) piece = new Geom_TrimmedCurve(geomCurve(c), range.start_pt(), range.end_pt());
    Handle(Geom_Surface) onto = geomSurface(s);
    Handle(Geom_Curve) p;
    // A plane is projected onto along its normal, keeping the piece's parametrization; other
    // surfaces go through the general projection.
    if (auto pl = Handle(Geom_Plane)::DownCast(onto))
      p = GeomProjLib::ProjectOnPlane(piece, pl, pl->Position().Direction(), Standard_True);
    else
      p = GeomProjLib::Project(piece, onto);
    if (p.IsNull()) return outcome();
    double f = p->FirstParameter(), l = p->LastParameter();
    GeomAdaptor_Curve ad(p, f, l);
    // A line standing square to the plane ends here, its projection having no length.
    if (GCPnts_AbscissaPoint::Length(ad) < SPAresabs) return outcome();
    // A temporary edge turns the Open CASCADE curve into a kernel equation and range. The equation
    // is copied because the edge is deleted just below.
    EDGE* e = edgeFromShape(BRepBuilderAPI_MakeEdge(p, f, l).Edge());
    made = e->geometry()->equation().make_copy();
    madeRange = e->curve_range();
    check_outcome(api_del_entity(e));
    return outcome();
  });
  if (r.ok() && made) {
    projected = made;
    projected_range = madeRange;
  } else {
    // Reached with a copy in hand when the block failed after making it, for instance on deleting
    // the edge.
    delete made;
  }
  return r;
}

// One box around all the entities in world coordinates. Null entries and empty bodies are skipped;
// if nothing is left the call fails, and low and high keep their values.
outcome api_get_entity_box(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high) {
  Bnd_Box box;
  outcome r = api_block([&] {
    for (int i = 0; i < entities.count(); ++i) {
      ENTITY* e = entities[i];
      if (!e) continue;
      if (is_EDGE(e)) {
        box.Add(boxOf(placedCurve(static_cast<EDGE*>(e))));
      } else if (is_BODY(e)) {
        SPAbox b = get_body_box(static_cast<BODY*>(e));
        if (!b.empty()) box.Update(b.low().x(), b.low().y(), b.low().z(), b.high().x(), b.high().y(), b.high().z());
      } else {
        TopoDS_Shape s = shapeOf(e);
        gp_Trsf t = trsf(get_owner_transf(e));
        // The shape is moved before it is boxed, since turning a finished box would give a looser
        // one.
        if (t.Form() != gp_Identity) s = BRepBuilderAPI_Transform(s, t, Standard_True).Shape();
        BRepBndLib::Add(s, box, Standard_False);
      }
    }
    if (box.IsVoid()) sys_error(ACIS_BAD_ARGUMENT);
    return outcome();
  });
  if (r.ok()) {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    low = SPAposition(x0, y0, z0);
    high = SPAposition(x1, y1, z1);
  }
  return r;
}

// Width and height are centred on the given point: a width of 4 spans -2 to 2. A null normal means
// +Z, and Open CASCADE derives the in-plane axes from the normal.
outcome api_face_plane(const SPAposition& centre, double width, double height, const SPAvector* normal, FACE*& face) {
  face = nullptr;
  if (!(width > 0) || !(height > 0) || (normal && normal->len() < SPAresabs)) return outcome(ACIS_BAD_ARGUMENT);
  FACE* f = nullptr;
  outcome r = api_block([&] {
    gp_Pln pln(gp_Ax3(pnt(centre), normal ? dir(*normal) : gp_Dir(0, 0, 1)));
    BRepBuilderAPI_MakeFace mk(pln, -width / 2, width / 2, -height / 2, height / 2);
    if (!mk.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    BODY* b = bodyFromShape(mk.Face());
    f = b->lump()->shell()->face();
    // Until the block ends, taking the wrapper body apart does not bump the change counter.
    Building building;
    // The links are cut in both directions before loseTree, which loses everything the body owns
    // and would otherwise take the face too.
    f->set_shell(nullptr);
    b->lump()->shell()->set_face(nullptr);
    loseTree(b);
    return outcome();
  });
  if (r.ok()) face = f;
  return r;
}

// A null wire gives false and leaves root and normal alone.
bool get_wire_plane(BODY* wire, SPAposition& root, SPAunit_vector& normal, bool apply_transf) {
  if (!wire) return false;
  return get_plane_from_entity(wire, apply_transf, false, root, normal);
}
