// B-spline curves and surfaces and their arrays, over Open CASCADE's B-splines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax3.hxx>

#include "internal.h"

using namespace acis_internal;

// Releases storage that came from malloc or calloc, such as the arrays of bs3_curve_to_array.
// Arrays made with new[] elsewhere here, as in bs2_curve_to_array, need delete[] instead.
void acis_free(void* p) { std::free(p); }

namespace {

// Knots with repeats as Open CASCADE keeps them: distinct values and multiplicities.
bool splitKnots(int n, const double* knots, double tol, std::vector<double>& values, std::vector<int>& mults) {
  // Each knot is compared with the first value of the current group, so a slow drift of small
  // steps cannot stretch one group beyond tol. Knots 0 0 0 1 2 2 2 give values 0 1 2 and
  // multiplicities 3 1 3. A drop of no more than tol still counts as a repeat; a larger one fails
  // the whole list.
  for (int i = 0; i < n; ++i) {
    // A NaN makes both comparisons below false and would be stored as a new knot value, so it has
    // to be stopped first.
    if (!std::isfinite(knots[i])) return false;
    if (!values.empty() && knots[i] < values.back() - tol) return false;
    if (!values.empty() && knots[i] - values.back() <= tol) ++mults.back();
    else {
      values.push_back(knots[i]);
      mults.push_back(1);
    }
  }
  // One distinct value spans no parameter range, so at least two are needed.
  return values.size() >= 2;
}

// Zero-filled storage on which no constructor is run, so T has to be a type that can be assigned
// to from plain zero bytes. At least one element is requested, so n = 0 does not become a
// zero-size request.
template <class T>
T* allocArray(int n) {
  return static_cast<T*>(std::calloc(std::max(n, 1), sizeof(T)));
}

}  // namespace

// Builds a curve the caller owns and frees with bs3_curve_delete. Input is checked in stages, and
// what Open CASCADE itself rejects arrives as an exception, which also ends as null. Degree 3 with
// 4 points and knots 0 0 0 0 1 1 1 1 passes: the multiplicities sum to 8 = 4 + 3 + 1.
bs3_curve bs3_curve_from_ctrlpts(int degree, bool rational, bool, bool periodic, int n, const SPAposition* pts,
                                 const double* weights, double, int nk, const double* knots, double ktol) {
  // Data that cannot make a B-spline gives none (the caller reports it), never a crash.
  if (degree < 1 || degree > 25 || n < degree + 1 || !pts || nk < 2 || !knots) return nullptr;
  if (rational && !weights) return nullptr;  // rational data without its weights
  try {
    std::vector<double> values;
    std::vector<int> mults;
    if (!splitKnots(nk, knots, ktol > 0 ? ktol : 1e-9, values, mults)) return nullptr;
    int sum = 0;
    for (int m : mults) sum += m;
    TColgp_Array1OfPnt poles(1, n);
    for (int i = 0; i < n; ++i) {
      if (!std::isfinite(pts[i].x()) || !std::isfinite(pts[i].y()) || !std::isfinite(pts[i].z())) return nullptr;
      poles(i + 1) = pnt(pts[i]);
    }
    (void)periodic;  // periodic data comes in its open form: n + degree + 1 knots
    if (sum != n + degree + 1) return nullptr;
    TColStd_Array1OfReal kv(1, (int)values.size());
    TColStd_Array1OfInteger km(1, (int)mults.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      kv((int)i + 1) = values[i];
      // No knot may repeat more than degree + 1 times. As the sum already matched, any cut made
      // here lowers the total, and the second count below then refuses the data instead of
      // building a different curve.
      km((int)i + 1) = std::min(mults[i], degree + 1);
    }
    int total = 0;
    for (int i = 1; i <= km.Length(); ++i) total += km(i);
    if (total != n + degree + 1) return nullptr;
    Handle(Geom_BSplineCurve) c;
    if (rational) {
      TColStd_Array1OfReal w(1, n);
      for (int i = 0; i < n; ++i) {
        // Written as a negated test so that NaN fails along with zero and negative weights;
        // infinity needs the separate check.
        if (!(weights[i] > 0.0) || !std::isfinite(weights[i])) return nullptr;
        w(i + 1) = weights[i];
      }
      c = new Geom_BSplineCurve(poles, w, kv, km, degree, Standard_False);
    } else {
      c = new Geom_BSplineCurve(poles, kv, km, degree, Standard_False);
    }
    return new bs3_curve_def{c};
  } catch (...) {
    return nullptr;
  }
}

// Duplicates the geometry itself, so later changes to either curve leave the other alone. The copy
// constructor of intcurve differs: it shares the geometry handle.
bs3_curve bs3_curve_copy(bs3_curve c) {
  if (!c || c->c.IsNull()) return nullptr;
  return new bs3_curve_def{Handle(Geom_BSplineCurve)::DownCast(c->c->Copy())};
}
// Takes the pointer by reference and clears it, so a repeated call on the same variable deletes
// null and does nothing.
void bs3_curve_delete(bs3_curve& c) {
  delete c;
  c = nullptr;
}
SPAinterval bs3_curve_range(bs3_curve c) {
  if (!c) return SPAinterval();
  return SPAinterval(c->c->FirstParameter(), c->c->LastParameter());
}
// Compares the end points in space, so a curve can be closed here without being periodic.
bool bs3_curve_closed(bs3_curve c) {
  return c && c->c->StartPoint().Distance(c->c->EndPoint()) < SPAresabs;
}
bool bs3_curve_periodic(bs3_curve c) { return c && c->c->IsPeriodic(); }

// Works on the poles alone: with positive weights a B-spline stays within the convex hull of its
// poles, so poles within tol of a plane keep the curve there too. The normal is written only on
// success, and its sign follows the order of the poles.
bool bs3_curve_planar(bs3_curve c, SPAunit_vector& normal, double tol) {
  if (!c) return false;
  const int n = c->c->NbPoles();
  gp_Pnt p0 = c->c->Pole(1);
  gp_Vec nrm;
  // Looks for two poles that are not in line with the first. With (0,0,0), (1,0,0), (2,0,0),
  // (2,1,0) the pair 2 and 3 gives a zero product, and the pair 2 and 4 gives (0,0,1), which ends
  // both loops. If all poles are collinear no plane is defined and the result is false.
  for (int i = 2; i <= n && nrm.Magnitude() < 1e-12; ++i)
    for (int j = i + 1; j <= n && nrm.Magnitude() < 1e-12; ++j)
      nrm = gp_Vec(p0, c->c->Pole(i)).Crossed(gp_Vec(p0, c->c->Pole(j)));
  if (nrm.Magnitude() < 1e-12) return false;
  nrm.Normalize();
  for (int i = 1; i <= n; ++i)
    if (std::fabs(gp_Vec(p0, c->c->Pole(i)).Dot(nrm)) > tol) return false;
  normal = SPAunit_vector(nrm.X(), nrm.Y(), nrm.Z());
  return true;
}

// Returns a new curve owned by the caller and never changes c. An unbounded end of r takes the
// matching end of the curve, and an empty or reversed range gives null.
bs3_curve bs3_curve_subset(bs3_curve c, const SPAinterval& r, double, double& actual) {
  actual = 0.0;
  if (!c) return nullptr;
  try {
    double a = r.bounded_below() ? r.start_pt() : c->c->FirstParameter();
    double b = r.bounded_above() ? r.end_pt() : c->c->LastParameter();
    if (!(b > a)) return nullptr;
    Handle(Geom_BSplineCurve) s = Handle(Geom_BSplineCurve)::DownCast(c->c->Copy());
    // The cut is skipped when the range already covers the whole curve, up to 1e-12. A periodic
    // curve is always cut, since its range may start anywhere on the loop.
    if (a > s->FirstParameter() + 1e-12 || b < s->LastParameter() - 1e-12 || s->IsPeriodic()) s->Segment(a, b);
    return new bs3_curve_def{s};
  } catch (...) {
    return nullptr;
  }
}

// All outputs are set before the null test, so a null curve yields zero counts and null arrays.
// The arrays belong to the caller and come from calloc; w stays null for a curve that is not
// rational.
void bs3_curve_to_array(bs3_curve c, int& dim, int& degree, bool& rational, int& n, SPAposition*& pts, double*& w,
                        int& nk, double*& knots) {
  dim = 3;
  degree = 0;
  rational = false;
  n = nk = 0;
  pts = nullptr;
  w = nullptr;
  knots = nullptr;
  if (!c) return;
  // The arrays hold the open form: n + degree + 1 knots also for a periodic curve.
  Handle(Geom_BSplineCurve) b = c->c;
  if (b->IsPeriodic()) {
    // SetNotPeriodic changes the object in place, and the handle is shared with c, so the opening
    // is done on a copy.
    b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
    b->SetNotPeriodic();
  }
  degree = b->Degree();
  rational = b->IsRational();
  n = b->NbPoles();
  pts = allocArray<SPAposition>(n);
  for (int i = 1; i <= n; ++i) pts[i - 1] = pos(b->Pole(i));
  if (rational) {
    w = allocArray<double>(n);
    for (int i = 1; i <= n; ++i) w[i - 1] = b->Weight(i);
  }
  // Undoes splitKnots: each distinct knot is written out as often as its multiplicity, so values 0
  // 1 with multiplicities 4 4 become eight knots.
  std::vector<double> all;
  for (int i = 1; i <= b->NbKnots(); ++i)
    for (int k = 0; k < b->Multiplicity(i); ++k) all.push_back(b->Knot(i));
  nk = (int)all.size();
  knots = allocArray<double>(nk);
  std::copy(all.begin(), all.end(), knots);
}

// Finds points of the curve whose tangent line passes through p. False means the search was not
// made: no curve, no room for results, or no plane, as for a straight curve. True with found = 0
// means nothing was found; points is allocated with new[] even then.
bool bs3_curve_line_tan_pt_crv(bs3_curve c, const SPAposition& p, int max, int& found, SPAposition*& points) {
  found = 0;
  points = nullptr;
  if (!c || max <= 0) return false;
  // Points where (X - P) x X' vanishes: sampled, then refined by bisection on the sign of its
  // component along the curve's plane normal.
  SPAunit_vector n;
  if (!bs3_curve_planar(c, n)) return false;
  gp_Vec nn(n.x(), n.y(), n.z());
  gp_Pnt pp = pnt(p);
  // Signed measure of how far p lies off the tangent line at t; it is zero when X - P and the
  // derivative are parallel, and also where the derivative vanishes.
  auto f = [&](double t) {
    gp_Pnt x;
    gp_Vec d;
    c->c->D1(t, x, d);
    return gp_Vec(pp, x).Crossed(d).Dot(nn);
  };
  double a = c->c->FirstParameter(), b = c->c->LastParameter();
  const int steps = 400;
  std::vector<SPAposition> out;
  double prev = f(a);
  for (int i = 1; i <= steps && (int)out.size() < max; ++i) {
    double t0 = a + (b - a) * (i - 1) / steps, t1 = a + (b - a) * i / steps;
    double cur = f(t1);
    // The extra test for zero catches a fall from positive to exactly 0, which the sign test
    // misses because 0 counts as not negative. The bisection then keeps moving lo upwards and ends
    // at t1.
    if ((prev < 0) != (cur < 0) || cur == 0.0) {
      double lo = t0, hi = t1, flo = prev;
      // Over a range 0 to 1 a step is 0.0025 wide; 60 halvings take it below the resolution of a
      // double, so no tolerance is needed to stop.
      for (int k = 0; k < 60; ++k) {
        double m = 0.5 * (lo + hi), fm = f(m);
        if ((flo < 0) == (fm < 0)) {
          lo = m;
          flo = fm;
        } else hi = m;
      }
      out.push_back(pos(c->c->Value(0.5 * (lo + hi))));
    }
    prev = cur;
  }
  found = (int)out.size();
  points = new SPAposition[std::max(found, 1)];
  std::copy(out.begin(), out.end(), points);
  return true;
}

// Parameter curves ------------------------------------------------------------------------------------

bs2_curve bs2_curve_from_ctrlpts(int degree, bool rational, bool, bool, int n, const SPAposition* pts,
                                 const double* weights, double, int nk, const double* knots, double ktol) {
  // Only x and y of the points are used. Unlike the 3D builder, rational data without weights
  // gives a plain curve, and multiplicities go on unclamped: the constructor throws on those it
  // refuses, and the catch turns that into null.
  if (degree < 1 || degree > 25 || n < degree + 1 || !pts || nk < 2 || !knots) return nullptr;
  try {
    std::vector<double> values;
    std::vector<int> mults;
    if (!splitKnots(nk, knots, ktol > 0 ? ktol : 1e-9, values, mults)) return nullptr;
    int total = 0;
    for (int m : mults) total += m;
    if (total != n + degree + 1) return nullptr;
    TColgp_Array1OfPnt2d poles(1, n);
    for (int i = 0; i < n; ++i) poles(i + 1) = gp_Pnt2d(pts[i].x(), pts[i].y());
    TColStd_Array1OfReal kv(1, (int)values.size());
    TColStd_Array1OfInteger km(1, (int)mults.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      kv((int)i + 1) = values[i];
      km((int)i + 1) = mults[i];
    }
    Handle(Geom2d_BSplineCurve) c;
    if (rational && weights) {
      TColStd_Array1OfReal w(1, n);
      for (int i = 0; i < n; ++i) w(i + 1) = weights[i];
      c = new Geom2d_BSplineCurve(poles, w, kv, km, degree);
    } else c = new Geom2d_BSplineCurve(poles, kv, km, degree);
    return new bs2_curve_def{c};
  } catch (...) {
    return nullptr;
  }
}
void bs2_curve_delete(bs2_curve& c) {
  delete c;
  c = nullptr;
}
SPAinterval bs2_curve_range(bs2_curve c) {
  if (!c) return SPAinterval();
  return SPAinterval(c->c->FirstParameter(), c->c->LastParameter());
}
bool bs2_curve_closed(bs2_curve c) { return c && c->c->StartPoint().Distance(c->c->EndPoint()) < SPAresabs; }
// Points come back as positions with z = 0, matching what bs2_curve_from_ctrlpts reads. The arrays
// are made with new[] and belong to the caller; w is null unless the curve is rational.
void bs2_curve_to_array(bs2_curve c, int& dim, int& degree, bool& rational, int& n, SPAposition*& pts, double*& w,
                        int& nk, double*& knots) {
  dim = 2;
  degree = n = nk = 0;
  rational = false;
  pts = nullptr;
  w = nullptr;
  knots = nullptr;
  if (!c) return;
  const Handle(Geom2d_BSplineCurve)& b = c->c;
  degree = b->Degree();
  rational = b->IsRational();
  n = b->NbPoles();
  pts = new SPAposition[n];
  for (int i = 1; i <= n; ++i) pts[i - 1] = SPAposition(b->Pole(i).X(), b->Pole(i).Y(), 0.0);
  if (rational) {
    w = new double[n];
    for (int i = 1; i <= n; ++i) w[i - 1] = b->Weight(i);
  }
  std::vector<double> all;
  for (int i = 1; i <= b->NbKnots(); ++i)
    for (int k = 0; k < b->Multiplicity(i); ++k) all.push_back(b->Knot(i));
  nk = (int)all.size();
  knots = new double[std::max(nk, 1)];
  std::copy(all.begin(), all.end(), knots);
}

// Surfaces --------------------------------------------------------------------------------------------


bs3_surface bs3_surface_make_sur(const surface& s, const SPApar_box& box, double, double* actual) {
  if (actual) *actual = 0.0;
  try {
    Handle(Geom_Surface) g = geomSurface(s);
    if (g.IsNull() || !box.u_range().finite() || !box.v_range().finite()) return nullptr;
    // A B-spline already: made open where it is periodic and cut to the box (Open CASCADE does not
    // convert a trimmed periodic spline).
    if (Handle(Geom_BSplineSurface) own = Handle(Geom_BSplineSurface)::DownCast(g->Copy())) {
      if (own->IsUPeriodic()) own->SetUNotPeriodic();
      if (own->IsVPeriodic()) own->SetVNotPeriodic();
      double u0, u1, v0, v1;
      own->Bounds(u0, u1, v0, v1);
      // The box is clipped to the surface's own bounds: u bounds 0 to 10 with a box of 2 to 15
      // give 2 to 10. The bounds are read after the opening above, so they are those of the open
      // form.
      const double a = std::max(u0, box.u_range().start_pt()), b = std::min(u1, box.u_range().end_pt());
      const double c = std::max(v0, box.v_range().start_pt()), d = std::min(v1, box.v_range().end_pt());
      if (b - a > 1e-12 && d - c > 1e-12 && (a > u0 || b < u1 || c > v0 || d < v1)) own->Segment(a, b, c, d);
      return new bs3_surface_def{own};
    }
    Handle(Geom_RectangularTrimmedSurface) t =
        new Geom_RectangularTrimmedSurface(g, box.u_range().start_pt(), box.u_range().end_pt(), box.v_range().start_pt(),
                                           box.v_range().end_pt());
    Handle(Geom_BSplineSurface) b = GeomConvert::SurfaceToBSplineSurface(t);
    if (b.IsNull()) return nullptr;
    return new bs3_surface_def{b};
  } catch (...) {
    return nullptr;
  }
}

void bs3_surface_delete(bs3_surface& s) {
  delete s;
  s = nullptr;
}

// The caller owns the arrays, which come from new[]. A null surface leaves every count zero and
// every array null.
void bs3_surface_to_array(bs3_surface s, int& dim, bool& ru, bool& rv, int& fu, int& fv, int& pu, int& pv, int& nu,
                          int& nv, SPAposition*& pts, double*& w, int& du, int& nku, double*& ku, int& dv, int& nkv,
                          double*& kv) {
  dim = 3;
  ru = rv = false;
  fu = fv = pu = pv = nu = nv = du = dv = nku = nkv = 0;
  pts = nullptr;
  w = nullptr;
  ku = kv = nullptr;
  if (!s) return;
  Handle(Geom_BSplineSurface) b = s->s;
  // Forms as they are; the arrays in the open form (numbers of knots = poles + degree + 1).
  fu = b->IsUPeriodic() ? 2 : b->IsUClosed() ? 1 : 0;
  fv = b->IsVPeriodic() ? 2 : b->IsVClosed() ? 1 : 0;
  if (b->IsUPeriodic() || b->IsVPeriodic()) {
    b = Handle(Geom_BSplineSurface)::DownCast(b->Copy());
    if (b->IsUPeriodic()) b->SetUNotPeriodic();
    if (b->IsVPeriodic()) b->SetVNotPeriodic();
  }
  ru = b->IsURational();
  rv = b->IsVRational();
  nu = b->NbUPoles();
  nv = b->NbVPoles();
  du = b->UDegree();
  dv = b->VDegree();
  pts = new SPAposition[nu * nv];
  // Unlike the curve versions, weights are always given; for a surface that is not rational each
  // is 1.
  w = new double[nu * nv];
  for (int i = 1; i <= nu; ++i)
    for (int j = 1; j <= nv; ++j) {
      // The v index runs fastest. With nu = 3 and nv = 4, pole (2, 3) lands at index 1 * 4 + 2 =
      // 6; the weights use the same order.
      pts[(i - 1) * nv + (j - 1)] = pos(b->Pole(i, j));
      w[(i - 1) * nv + (j - 1)] = b->Weight(i, j);
    }
  std::vector<double> a;
  for (int i = 1; i <= b->NbUKnots(); ++i)
    for (int k = 0; k < b->UMultiplicity(i); ++k) a.push_back(b->UKnot(i));
  nku = (int)a.size();
  ku = new double[std::max(nku, 1)];
  std::copy(a.begin(), a.end(), ku);
  a.clear();
  for (int i = 1; i <= b->NbVKnots(); ++i)
    for (int k = 0; k < b->VMultiplicity(i); ++k) a.push_back(b->VKnot(i));
  nkv = (int)a.size();
  kv = new double[std::max(nkv, 1)];
  std::copy(a.begin(), a.end(), kv);
}

// Spline equations ---------------------------------------------------------------------------------------

spline::spline(const spline& o) : surface(o), sur(o.sur ? new bs3_surface_def{o.sur->s} : nullptr) {}
spline& spline::operator=(const spline& o) {
  if (this != &o) {
    delete sur;
    sur = o.sur ? new bs3_surface_def{o.sur->s} : nullptr;
  }
  return *this;
}
spline::~spline() { delete sur; }
// Transforms a duplicate and then swaps the handle, so other splines sharing the old geometry do
// not move.
void spline::apply(const SPAtransf& t) {
  if (!sur) return;
  Handle(Geom_BSplineSurface) c = Handle(Geom_BSplineSurface)::DownCast(sur->s->Copy());
  c->Transform(trsf(t));
  sur->s = c;
}
// Falls back to p itself when there is no surface or the projection finds no point, so a result
// equal to p does not prove that p lies on the surface.
SPAposition spline::closest(const SPAposition& p) const {
  if (!sur) return p;
  GeomAPI_ProjectPointOnSurf pr(pnt(p), sur->s);
  return pr.NbPoints() ? pos(pr.NearestPoint()) : p;
}

intcurve::intcurve(const intcurve& o) : curve(o), bs(o.bs ? new bs3_curve_def{o.bs->c} : nullptr), rev(o.rev) {}
// The self-assignment test matters: without it bs would be deleted before being read from the same
// object.
intcurve& intcurve::operator=(const intcurve& o) {
  if (this != &o) {
    curve::operator=(o);
    delete bs;
    bs = o.bs ? new bs3_curve_def{o.bs->c} : nullptr;
    rev = o.rev;
  }
  return *this;
}
intcurve::~intcurve() { delete bs; }
// Same scheme as spline::apply: a transformed duplicate replaces the shared handle, leaving copies
// of this curve in place.
void intcurve::apply(const SPAtransf& t) {
  if (!bs) return;
  Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(bs->c->Copy());
  c->Transform(trsf(t));
  bs->c = c;
}
SPAposition intcurve::eval_position(double t) const { return bs ? pos(bs->c->Value(t)) : SPAposition(); }
SPAvector intcurve::eval_deriv(double t) const {
  if (!bs) return SPAvector();
  gp_Pnt p;
  gp_Vec d;
  bs->c->D1(t, p, d);
  return spavec(d);
}
// Returns a parameter of the stored B-spline, the same one eval_position and eval_deriv take. Of
// several projections the nearest counts; if none is found the start of the curve is returned.
double intcurve::param(const SPAposition& p) const {
  if (!bs) return 0.0;
  GeomAPI_ProjectPointOnCurve pr(pnt(p), bs->c);
  return pr.NbPoints() ? pr.LowerDistanceParameter() : bs->c->FirstParameter();
}

// As with intcurve, each pcurve owns its bs2_curve_def while copies share the geometry inside it.
pcurve::pcurve(const pcurve& o) : bs(o.bs ? new bs2_curve_def{o.bs->c} : nullptr) {}
pcurve& pcurve::operator=(const pcurve& o) {
  if (this != &o) {
    delete bs;
    bs = o.bs ? new bs2_curve_def{o.bs->c} : nullptr;
  }
  return *this;
}
pcurve::~pcurve() { delete bs; }
