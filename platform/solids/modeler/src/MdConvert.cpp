// Kit curves and matrices to kernel edges, wires and transforms, and kernel curves and surfaces back to
// kit geometry.
#include <cmath>
#include <new>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeCone.h"
#include "Ge/GeCylinder.h"
#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbSurface.h"
#include "Ge/GeSphere.h"
#include "Ge/GeTorus.h"
#include "MdInternal.h"
#include "OdAlloc.h"

namespace md {

namespace {
const double kTurn = 6.283185307179586;
const double kHalfTurn = 3.141592653589793;


}  // namespace


// Kit to kernel --------------------------------------------------------------------------------------------

EDGE* makeLineEdge(const OdGeLineSeg3d& l) {
  EDGE* e = nullptr;
  setLastError(api_mk_ed_line(spa(l.startPoint()), spa(l.endPoint()), e));
  return e;
}

// Moves p by whole turns until it lies as close to q as it can. With p = 0.5 and q = 12 the gap is
// 1.83 turns, which rounds to 2, and the answer is 0.5 + 12.566 = 13.066.
double nearestEquivalentAngle(double p, double q) {
  if (p < q) {
    // Less than half a turn apart already: p goes back bit for bit, with no rounding from the
    // division.
    if (q - p < kHalfTurn) return p;
    double k = (q - p) / kTurn;
    double n = std::floor(k);
    if (k - n >= 0.5) n += 1.0;
    return p + n * kTurn;
  }
  if (p - q < kHalfTurn) return p;
  double k = (p - q) / kTurn;
  double n = std::floor(k);
  if (k - n >= 0.5) n += 1.0;
  return p - n * kTurn;
}

double ellipseParamFromAngle(double a, double r) {
  // Angles within 1e-10 of zero or of a full turn become exactly that, so the ends of a full
  // ellipse carry no rounding from the trigonometry.
  if (a >= -1e-10 && a <= 1e-10) return 0.0;
  if (std::fabs(a - kTurn) <= 1e-10) return kTurn;
  double p = std::atan2(r * std::sin(a), std::cos(a));
  // atan2 answers between minus and plus half a turn and so forgets the turn a was in; this puts
  // it back. For a = 4.712 and r = 0.5 atan2 gives -1.571, which becomes 4.712 again. Without it
  // an end could fall before its start.
  return nearestEquivalentAngle(p, a);
}

EDGE* makeEllipseEdge(const OdGeEllipArc3d& arc) {
  SPAposition centre = spa(arc.center());
  // The kernel takes the major radius as the length of this vector, and the minor one only as the
  // ratio r.
  SPAvector major = spav(arc.majorAxis() * arc.majorRadius());
  SPAunit_vector normal = normalise(spav(arc.normal()));
  double r = arc.minorRadius() / arc.majorRadius();
  // Rounding on a nearly circular arc can lift the ratio just over 1; it is held at 1.
  if (r > 1.0) r = 1.0;
  // The start is brought down by whole turns until it is not past the end: from 5.5 to 1.0 becomes
  // from -0.783 to 1.0, the same arc with rising parameters.
  double s = arc.startAng();
  while (s > arc.endAng()) s -= kTurn;
  double ps = ellipseParamFromAngle(s, r), pe = ellipseParamFromAngle(arc.endAng(), r);
  EDGE* e = nullptr;
  setLastError(api_mk_ed_ellipse(centre, normal, major, r, ps, pe, e));
  return e;
}

EDGE* makeSplineEdge(const OdGeNurbCurve3d& c) {
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector knots(1e-9);
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  c.getDefinitionData(degree, rational, periodic, knots, points, weights);
  // With no control points or no knots there is nothing to build: the answer is null, and the last
  // error is not touched.
  if (points.isEmpty() || !knots.getPtr()) return nullptr;
  std::vector<SPAposition> pts;
  for (const OdGePoint3d& p : points) pts.push_back(spa(p));
  // The weights go along only for a rational curve; otherwise the kernel gets a null pointer.
  const double* w = rational && !weights.isEmpty() ? weights.getPtr() : nullptr;
  EDGE* e = nullptr;
  setLastError(api_mk_ed_int_ctrlpts(degree, rational, c.isClosed(OdGeContext::gTol), periodic, c.numControlPoints(),
                                     pts.data(), w, 1e-10, knots.length(), knots.getPtr(), knots.tolerance(), e));
  return e;
}

// One edge for one simple curve, owned by the caller, or null when the kernel refuses. Other kinds
// throw, among them polylines and composites, which makeEdgesFromCurve takes apart first.
EDGE* makeEdgeFromCurve(const OdGeEntity3d& curve) {
  switch (curve.type()) {
    case OdGe::kLineSeg3d: return makeLineEdge(static_cast<const OdGeLineSeg3d&>(curve));
    case OdGe::kEllipArc3d: return makeEllipseEdge(static_cast<const OdGeEllipArc3d&>(curve));
    case OdGe::kNurbCurve3d: return makeSplineEdge(static_cast<const OdGeNurbCurve3d&>(curve));
    case OdGe::kCircArc3d: {
      const OdGeCircArc3d& a = static_cast<const OdGeCircArc3d&>(curve);
      // The normal crossed with the reference vector gives the second axis, so the circle can pass
      // as an ellipse with two equal radii, ratio 1, and the same angles.
      OdGeVector3d minor = a.normal().crossProduct(a.refVec()).normalize(OdGeContext::gTol);
      OdGeEllipArc3d e(a.center(), a.refVec(), minor, a.radius(), a.radius(), a.startAng(), a.endAng());
      return makeEllipseEdge(e);
    }
    default: throw std::exception();
  }
}

// The caller owns the array and must free it with delete[]; null when the polyline has no fit
// points.
SPAposition* fitPointPositions(const OdGePolyline3d& p) {
  int n = p.numFitPoints();
  if (n == 0) return nullptr;
  SPAposition* out = new SPAposition[n];
  for (int i = 0; i < n; ++i) out[i] = spa(p.fitPointAt(i));
  return out;
}

BODY* makeFitPointWire(const OdGePolyline3d& p) {
  // A wire needs at least two points; fewer throw before anything is allocated.
  if (p.numFitPoints() < 2) throw std::exception();
  TAutoPtr<SPAposition, TDeleteArray<SPAposition>> pts(fitPointPositions(p));
  TAutoPtr<BODY> body;
  setLastError(api_make_wire(nullptr, p.numFitPoints(), pts.get(), body.out()));
  checkEntityOrThrow(body.get());
  if (!body.get()) throw std::exception();
  return body.release();
}

// Appends to list a free copy of each edge under e, cut off from its neighbours. The source edges
// get their links back, and the copies belong to the caller.
void copyEdgesSingly(ENTITY* e, std::vector<EDGE*>& list) {
  ENTITY_LIST edges;
  setLastError(api_get_edges(e, edges));
  std::size_t mark = list.size();
  outcome r = api_block([&] {
    for (int i = 0; i < edges.count(); ++i) {
      EDGE* ed = static_cast<EDGE*>(edges[i]);
      COEDGE* co = ed->coedge();
      // A kernel copy follows pointers. With the coedge cleared and both vertices pointing at this
      // edge, it reaches only the edge, its curve and its vertices; otherwise it would drag the
      // rest of the wire along.
      ed->set_coedge(nullptr);
      VERTEX* vs = ed->start();
      VERTEX* ve = ed->end();
      EDGE* oldS = vs ? vs->edge() : nullptr;
      EDGE* oldE = ve ? ve->edge() : nullptr;
      if (vs) vs->set_edge(ed);
      if (ve) ve->set_edge(ed);
      ENTITY* copy = nullptr;
      check_outcome(api_copy_entity(ed, copy));
      list.push_back(static_cast<EDGE*>(copy));
      // Both old edges were read before either vertex was changed, so an edge that starts and ends
      // at one vertex also gets the right one back.
      if (ve) ve->set_edge(oldE);
      if (vs) vs->set_edge(oldS);
      ed->set_coedge(co);
    }
    return outcome();
  });
  setLastError(r);
  // After a failed block the list returns to its length on entry: entries the caller already had
  // stay, and copies from the failed block are not handed out.
  if (!r.ok()) list.resize(mark);
}

// Appends the edges of any supported curve, and the caller owns them. When a later member of a
// composite throws, the edges made before it are still in list, for the caller to delete.
void makeEdgesFromCurve(const OdGeEntity3d& curve, std::vector<EDGE*>& list) {
  if (curve.type() == OdGe::kPolyline3d) {
    TAutoPtr<BODY> wire(makeFitPointWire(static_cast<const OdGePolyline3d&>(curve)));
    // The wire is deleted when this scope ends, so the list must get copies and not the wire's own
    // edges.
    copyEdgesSingly(wire.get(), list);
    return;
  }
  if (curve.type() == OdGe::kCompositeCurve3d) {
    OdArray<const OdGeCurve3d*> members;
    static_cast<const OdGeCompositeCurve3d&>(curve).getCurveList(members);
    for (const OdGeCurve3d* m : members) {
      // Members go straight to the single-curve conversion, so a polyline or another composite
      // inside a composite throws.
      EDGE* e = makeEdgeFromCurve(*m);
      if (e) list.push_back(e);
    }
    return;
  }
  EDGE* e = makeEdgeFromCurve(curve);
  if (e) list.push_back(e);
}

// On success the edges belong to the new wire; on failure the answer is null and they are still
// the caller's to delete.
BODY* makeWireFromEdges(ENTITY_LIST& edges) {
  BODY* wire = nullptr;
  outcome r = api_block([&] {
    std::vector<EDGE*> array;
    for (int i = 0; i < edges.count(); ++i) array.push_back(static_cast<EDGE*>(edges[i]));
    return api_make_ewire((int)array.size(), array.data(), wire);
  });
  setLastError(r);
  return r.ok() ? wire : nullptr;
}

// The caller owns the body. Failure has two forms, and callers must expect both: a composite whose
// edges do not join gives null, while a polyline or single curve throws.
BODY* makeWireFromCurve(const OdGeEntity3d& curve) {
  if (curve.type() == OdGe::kPolyline3d) return makeFitPointWire(static_cast<const OdGePolyline3d&>(curve));
  if (curve.type() == OdGe::kCompositeCurve3d) {
    std::vector<EDGE*> edges;
    try {
      makeEdgesFromCurve(curve, edges);
    } catch (...) {
      // No wire owns these edges yet, so the ones made before the throw are deleted here before it
      // goes on.
      for (EDGE* e : edges) api_del_entity(e);
      throw;
    }
    ENTITY_LIST list;
    for (EDGE* e : edges) list.add(e);
    BODY* w = makeWireFromEdges(list);
    if (!w)
      for (EDGE* e : edges) api_del_entity(e);
    return w;
  }
  // The holder deletes the edge on each way out until a wire has taken it over.
  THolder<ENTITY> edge(makeEdgeFromCurve(curve));
  TAutoPtr<BODY> body;
  EDGE* e = static_cast<EDGE*>(edge.get());
  if (e) setLastError(api_make_ewire(1, &e, body.out()));
  // The body now owns the edge; were the holder not told to let go, the edge would be deleted
  // twice.
  if (body.get()) edge.release();
  if (!body.get()) throw std::exception();
  checkEntityOrThrow(body.get());
  return body.release();
}

SPAtransf transfFromMatrix(const OdGeMatrix3d& m) {
  // The kit keeps its axes in columns and the kernel multiplies row vectors, so each kit column
  // becomes a kernel row.
  SPAmatrix a(SPAvector(m.entry[0][0], m.entry[1][0], m.entry[2][0]),
              SPAvector(m.entry[0][1], m.entry[1][1], m.entry[2][1]),
              SPAvector(m.entry[0][2], m.entry[1][2], m.entry[2][2]));
  SPAvector t = spav(m.translation());
  double d = a.determinant();
  // A matrix that flattens space has no scale to divide out, so it throws.
  if (std::fabs(d) <= 1e-18) throw std::exception();
  // The kernel keeps one uniform scale apart from the matrix, and the cube root of the determinant
  // gives it. A diagonal of -2, 2, 2 has determinant -8, so s = 2 and the scaled diagonal is -1,
  // 1, 1, passed on as a reflection.
  double s = std::cbrt(std::fabs(d));
  if (is_zero(s)) throw std::exception();
  SPAmatrix scaled = (1.0 / s) * a;
  double d2 = scaled.determinant();
  // Absolute values are compared, so a mirrored axis does not count as a rotation: the diagonal
  // -1, 1, 1 leaves this false.
  bool rotate = false;
  for (int i = 0; i < 3; ++i)
    if (!is_zero(1.0 - std::fabs(scaled.element(i, i)))) rotate = true;
  return restore_transf(scaled, t, s, rotate, d2 < 0.0, false);
}

OdGeMatrix3d matrixFromTransf(const SPAtransf& t) {
  OdGeMatrix3d m;
  const SPAmatrix& a = t.affine();
  // The indices are swapped to turn kernel rows back into kit columns, the reverse of
  // transfFromMatrix.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.entry[i][j] = a.element(j, i);
  m.setTranslation(gev(t.translation()));
  // The affine part carries no scale, so it is put back here. Multiplying on the right scales the
  // axes and leaves the translation as it is.
  if (t.scaling() != 1.0) m = m * OdGeMatrix3d::scaling(t.scaling(), OdGePoint3d::kOrigin);
  return m;
}

// Kernel to kit ------------------------------------------------------------------------------------------

OdGeNurbCurve3d* nurbCurveFromIntcurve(const intcurve& c, double a, double b) {
  try {
    bs3_curve spline = c.cur();
    if (!spline) return nullptr;
    double fit = 0.0;
    // Only the stretch from a to b is converted. The cut piece is this function's own and is
    // deleted below.
    bs3_curve cut = bs3_curve_subset(spline, SPAinterval(a, b), SPAresabs, fit);
    if (!cut) return nullptr;
    int dim = 0, degree = 0, n = 0, nk = 0;
    bool rational = false;
    SPAposition* pts = nullptr;
    double* w = nullptr;
    double* knots = nullptr;
    bs3_curve_to_array(cut, dim, degree, rational, n, pts, w, nk, knots);
    OdGePoint3dArray points;
    for (int i = 0; i < n; ++i) points.append(ge(pts[i]));
    // The ends of a closed curve may differ by rounding; copying the first point over the last
    // makes them meet exactly.
    if (bs3_curve_closed(cut) && n > 0) points[n - 1] = points[0];
    OdGeKnotVector kv(nk, knots, 1e-9);
    bool periodic = bs3_curve_periodic(cut);
    OdGeNurbCurve3d* out = nullptr;
    try {
      if (rational) {
        OdGeDoubleArray weights;
        for (int i = 0; i < n; ++i) weights.append(w[i]);
        out = kitNew<OdGeNurbCurve3d>(degree, kv, points, weights, periodic);
      } else {
        out = kitNew<OdGeNurbCurve3d>(degree, kv, points, periodic);
      }
    } catch (...) {
      // A kit constructor that throws is turned into null here, so that the kernel arrays and the
      // cut curve below are still released.
      out = nullptr;
    }
    acis_free(pts);
    acis_free(w);
    acis_free(knots);
    bs3_curve_delete(cut);
    return out;
  } catch (...) {
    return nullptr;
  }
}

OdGeNurbCurve3d* nurbCurveFromEdge(EDGE* e) {
  OdGeNurbCurve3d* out = nullptr;
  outcome r = api_block([&] {
    // Only edges on an intcurve are converted; others, and a null edge, fail the block and give
    // null.
    if (!e || !is_INTCURVE(e->geometry())) return outcome(ACIS_WRONG_TYPE);
    const intcurve& ic = static_cast<const INTCURVE*>(e->geometry())->def();
    if (bs3_curve s = ic.cur()) {
      // The range is that of the whole spline, not of the edge, so the result can run past the
      // edge's ends.
      SPAinterval range = bs3_curve_range(s);
      out = nurbCurveFromIntcurve(ic, range.start_pt(), range.end_pt());
    }
    return outcome();
  });
  setLastError(r);
  if (!r.ok()) {
    // The curve may exist already when the block ends badly, so it is freed and not handed out.
    freeKit(out);
    return nullptr;
  }
  return out;
}

OdGeCurve2d* nurbCurve2dFromPcurve(const pcurve& p) {
  int dim = 0, degree = 0, n = 0, nk = 0;
  bool rational = false;
  SPAposition* pts = nullptr;
  double* w = nullptr;
  double* knots = nullptr;
  bs2_curve spline = nullptr;
  outcome r = api_block([&] {
    spline = p.cur();
    if (spline) bs2_curve_to_array(spline, dim, degree, rational, n, pts, w, nk, knots);
    return outcome();
  });
  // The arrays are filled inside the block but needed after it, so each way out from here on calls
  // this once.
  auto release = [&] {
    delete[] pts;
    delete[] w;
    delete[] knots;
  };
  if (!spline || !r.ok()) {
    release();
    return nullptr;
  }
  OdGeKnotVector kv(nk, knots, 1e-9);
  OdGePoint2dArray points;
  OdGeDoubleArray weights;
  for (int i = 0; i < n; ++i) {
    // Control points of a parameter curve come as positions; x and y hold the surface parameters,
    // and z is not used.
    points.append(OdGePoint2d(pts[i].x(), pts[i].y()));
    // A plain spline gets weights of 1, which leave its shape unchanged, so one constructor serves
    // both cases.
    weights.append(rational ? w[i] : 1.0);
  }
  double period = kv.endParam() - kv.startParam();
  OdGeNurbCurve2d* c = nullptr;
  try {
    c = kitNew<OdGeNurbCurve2d>(degree, kv, points, weights, false);
  } catch (...) {
    release();
    return nullptr;
  }
  release();
  outcome r2 = api_block([&] {
    SPAinterval range = bs2_curve_range(spline);
    double s = range.start_pt(), e = range.end_pt();
    // On a closed curve an end that lies before the start is carried on by whole periods: from 0.8
    // to 0.2 with period 1 becomes from 0.8 to 1.2. The test of the period keeps the loop from
    // running forever.
    if (bs2_curve_closed(spline) && period > 0)
      while (e < s - 1e-8) e += period;
    // An empty or reversed range is not applied; the curve then keeps the full interval of its
    // knots.
    if (s < e) c->setInterval(OdGeInterval(s, e, 1e-12));
    return outcome();
  });
  if (!r2.ok()) {
    // The curve lives in kit memory, so it is destroyed by hand and returned to the kit's
    // allocator.
    c->~OdGeNurbCurve2d();
    odrxFree(c);
    return nullptr;
  }
  return c;
}

// Only the sides that the kernel interval bounds are set. The others stay unbounded, as both do
// for an infinite interval.
OdGeInterval intervalFromAcis(const SPAinterval& i) {
  OdGeInterval out(1e-12);
  switch (i.type()) {
    case interval_finite:
      out.setUpper(i.end_pt());
      out.setLower(i.start_pt());
      break;
    case interval_finite_below: out.setLower(i.start_pt()); break;
    case interval_finite_above: out.setUpper(i.end_pt()); break;
    default: break;
  }
  return out;
}

OdGeCone* makeGeCone(const cone& c, const OdGeInterval& u, const OdGeInterval& v) {
  ellipse_def base = c.base;
  // The base radius is the length of the major axis. The cone's angle goes over as cosine and
  // sine, u is the sweep and v gives the two ends.
  return kitNew<OdGeCone>(c.cosine_angle, c.sine_angle, ge(base.centre), base.major_axis.len(), gev(base.normal),
                          gev(base.major_axis), u, v.lowerBound(), v.upperBound());
}

// The kernel has no cylinder class and uses a cone with parallel sides. The angles are dropped
// here, so the caller must pass only such a cone.
OdGeCylinder* makeGeCylinder(const cone& c, const OdGeInterval& u, const OdGeInterval& v) {
  ellipse_def base = c.base;
  return kitNew<OdGeCylinder>(base.major_axis.len(), ge(base.centre), gev(base.normal), gev(base.major_axis), u,
                              v.lowerBound(), v.upperBound());
}

OdGeSphere* makeGeSphere(const sphere& s, const OdGeInterval& u, const OdGeInterval& v) {
  return kitNew<OdGeSphere>(s.radius, ge(s.centre), gev(s.pole_dir), gev(s.uv_oridir), u.lowerBound(), u.upperBound(),
                            v.lowerBound(), v.upperBound());
}

OdGeTorus* makeGeTorus(const torus& t, const OdGeInterval& u, const OdGeInterval& v) {
  return kitNew<OdGeTorus>(t.major_radius, t.minor_radius, ge(t.centre), gev(t.normal), gev(t.uv_oridir),
                           u.lowerBound(), u.upperBound(), v.lowerBound(), v.upperBound());
}

OdGeNurbSurface* faceNurbSurface(FACE* f) {
  int dim = 0, fu = 0, fv = 0, pu = 0, pv = 0, nu = 0, nv = 0, du = 0, nku = 0, dv = 0, nkv = 0;
  bool ru = false, rv = false;
  SPAposition* pts = nullptr;
  double* w = nullptr;
  double* ku = nullptr;
  double* kv = nullptr;
  outcome r = api_block([&] {
    if (!f || !f->geometry()) return outcome(ACIS_NULL_ENTITY);
    const surface& s = f->geometry()->equation();
    // Surfaces such as planes have no end of their own, so the spline is made only over the
    // parameter box of the face.
    SPApar_box box = get_face_box(f);
    bs3_surface b = bs3_surface_make_sur(s, box, 0.0, nullptr);
    if (!b) return outcome(ACIS_NO_RESULT);
    bs3_surface_to_array(b, dim, ru, rv, fu, fv, pu, pv, nu, nv, pts, w, du, nku, ku, dv, nkv, kv);
    // The arrays hold their own copy of the data by now, so the spline can go before they are
    // read.
    bs3_surface_delete(b);
    return outcome();
  });
  auto release = [&] {
    delete[] pts;
    delete[] w;
    delete[] ku;
    delete[] kv;
  };
  setLastError(r);
  if (!r.ok()) {
    release();
    return nullptr;
  }
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  for (int i = 0; i < nu * nv; ++i) {
    points.append(ge(pts[i]));
    weights.append(ru && rv ? w[i] : 1.0);
  }
  OdGeNurbSurface* out = nullptr;
  try {
    out = kitNew<OdGeNurbSurface>(du, dv, fu, fv, nu, nv, points, weights, OdGeKnotVector(nku, ku, 1e-9),
                                  OdGeKnotVector(nkv, kv, 1e-9), OdGeContext::gTol);
  } catch (const std::bad_alloc&) {
    // Running out of memory is passed on to the caller once the arrays are freed; any other
    // refusal by the kit constructor gives null.
    release();
    throw;
  } catch (...) {
    out = nullptr;
  }
  release();
  return out;
}

}  // namespace md
