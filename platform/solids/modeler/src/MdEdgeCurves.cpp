// Kernel edges and loops as kit curves, snap points on vertices and edges, palette matching.
#include <cmath>
#include <new>

#include "Ge/GeCircArc3d.h"
#include "MdInternal.h"
#include "OdAlloc.h"

namespace md {

namespace {
// Converts kernel geometry to kit geometry and finds snap points on it. edgeToCurve picks a
// converter by the kind of curve under the edge, and loopToCompositeCurve chains its results in
// coedge order. Converters report kernel errors through setLastError and answer null when there is
// no curve. The snap point functions append to the caller's array, with 1 for a vertex and 256 for
// a tangent point. The palette search and the knot sort stand apart and work on plain arrays.
const double kTurn = 6.283185307179586;


OdGeCurve3d* straightCurve(EDGE* e) {
  SPAposition a, b;
  outcome r = api_block([&] { return api_get_curve_ends(e, a, b); });
  setLastError(r);
  if (!r.ok()) return nullptr;
  return kitNew<OdGeLineSeg3d>(ge(a), ge(b));
}

OdGeCurve3d* ellipseCurve(EDGE* e) {
  SPAposition c;
  SPAunit_vector n;
  SPAvector major;
  double ratio = 1.0, s0 = 0.0, e0 = 0.0;
  outcome r = api_block([&] { return api_get_ellipse_parameters(e, c, n, major, ratio, s0, e0); });
  setLastError(r);
  if (!r.ok()) return nullptr;
  // The edge's own range in the curve's direction: the kernel keeps an edge's parameters in the curve's
  // terms, so a reversed edge gives the same arc.
  double s = e->start_param(), en = e->end_param();
  double t = OdGeContext::gTol.equalVector();
  OdGeVector3d normal = gev(n), majorAxis = gev(major);
  // The length of the major axis vector is the radius, so the vector carries both direction and
  // size.
  double radius = majorAxis.length();
  bool full = std::fabs(en - s - kTurn) < t;
  // A ratio of 1 within tolerance makes a circle. The major axis goes along for an arc because the
  // angles s and en are measured from it.
  if (std::fabs(ratio - 1.0) < t) {
    if (full) return kitNew<OdGeCircArc3d>(ge(c), normal, radius);
    return kitNew<OdGeCircArc3d>(ge(c), normal, majorAxis, radius, s, en);
  }
  // Normal (0,0,1), major axis (4,0,0) and ratio 0.5 give a minor axis of (0,2,0), hence radii 4
  // and 2.
  OdGeVector3d minor = normal.crossProduct(majorAxis) * ratio;
  OdGeVector3d majorDir = majorAxis.normal(), minorDir = minor.normal();
  if (full) return kitNew<OdGeEllipArc3d>(ge(c), majorDir, minorDir, radius, minor.length());
  return kitNew<OdGeEllipArc3d>(ge(c), majorDir, minorDir, radius, minor.length(), s, en);
}

OdGeCurve3d* splineCurve(EDGE* e) {
  OdGeCurve3d* out = nullptr;
  outcome r = api_block([&] {
    const intcurve& ic = static_cast<const INTCURVE*>(e->geometry())->def();
    bs3_curve b = ic.cur(-1, false);
    // No spline, a backward range or an empty cut ends the block without error and leaves out
    // null, which callers read as an edge without a curve.
    if (!b) return outcome();
    SPAinterval range = e->param_range();
    if (range.finite() && range.start_pt() > range.end_pt()) return outcome();
    // Two reversals cancel out, so the range is turned only when exactly one of the edge and its
    // intcurve is reversed: [1, 3] becomes [-3, -1].
    if ((e->sense() == REVERSED) != ic.reversed()) range = -range;
    double fit = 0.0;
    bs3_curve cut = bs3_curve_subset(b, range, 0.0, fit);
    if (!cut) return outcome();
    int dim = 0, degree = 0, n = 0, nk = 0;
    bool rational = false;
    SPAposition* pts = nullptr;
    double* w = nullptr;
    double* knots = nullptr;
    bs3_curve_to_array(cut, dim, degree, rational, n, pts, w, nk, knots);
    // The cut was made here and goes as soon as its data is in the arrays; b still belongs to the
    // intcurve and must not be deleted.
    bs3_curve_delete(cut);
    for (int i = 0; i + 1 < nk; ++i)
      if (knots[i] > knots[i + 1]) {
        sortKnots(nk, knots);
        break;
      }
    OdGeKnotVector kv(nk, knots, 1e-9);
    OdGePoint3dArray points;
    for (int i = 0; i < n; ++i) points.append(ge(pts[i]));
    bool periodic = e->closed();
    // Building the curve may throw, and the three kernel arrays have to be freed before the
    // exception travels on.
    try {
      if (rational) {
        OdGeDoubleArray weights;
        for (int i = 0; i < n; ++i) weights.append(w[i]);
        out = kitNew<OdGeNurbCurve3d>(degree, kv, points, weights, periodic);
      } else
        out = kitNew<OdGeNurbCurve3d>(degree, kv, points, periodic);
    } catch (...) {
      acis_free(pts);
      acis_free(w);
      acis_free(knots);
      throw;
    }
    acis_free(pts);
    acis_free(w);
    acis_free(knots);
    return outcome();
  });
  setLastError(r);
  return out;
}
}  // namespace

// The caller owns the result and frees it with freeKit. Null means no edge, no geometry, another
// kind of curve or a failed conversion.
OdGeCurve3d* edgeToCurve(EDGE* e) {
  if (!e || !e->geometry()) return nullptr;
  if (is_STRAIGHT(e->geometry())) return straightCurve(e);
  if (is_ELLIPSE(e->geometry())) return ellipseCurve(e);
  if (is_INTCURVE(e->geometry())) return splineCurve(e);
  return nullptr;
}

OdGeCompositeCurve3d* loopToCompositeCurve(LOOP* loop) {
  OdArray<OdGeCurve3d*> curves;
  try {
    COEDGE* first = loop ? loop->start() : nullptr;
    for (COEDGE* c = first; c;) {
      OdGeCurve3d* k = edgeToCurve(c->edge());
      if (k) {
        // A coedge that runs against its edge needs the curve turned round, so that consecutive
        // members meet end to start.
        if (c->sense() != FORWARD) k->reverseParam();
        curves.append(k);  // the composite owns its members
      }
      c = c->next();
      if (c == first) break;
    }
    if (curves.isEmpty()) return nullptr;
    return kitNew<OdGeCompositeCurve3d>(curves);
  } catch (...) {
    return nullptr;
  }
}

int addVertexSnapPoints(ENTITY* e, OdArray<MdSnapPoint>& points) {
  ENTITY_LIST vs;
  setLastError(api_get_vertices(e, vs));
  for (int i = 0; i < vs.count(); ++i) {
    const SPAposition& p = static_cast<VERTEX*>(vs[i])->geometry()->coords();
    points.append(MdSnapPoint{p.x(), p.y(), p.z(), 1});
  }
  return 1;
}

int addEllipseTangentPoints(EDGE* e, const SPAposition& P, OdArray<MdSnapPoint>& points) {
  if (!e || !is_ELLIPSE(e->geometry())) return 0;
  const ellipse& el = static_cast<const ELLIPSE*>(e->geometry())->def();
  SPAvector n = el.normal, M = el.major_axis;
  SPAvector N = (n * M) * el.radius_ratio;
  // Drops P onto the ellipse's plane, since a tangent line can only lie in that plane.
  SPAposition Pp = P - ((P - el.centre) % n) * n;
  SPAvector v = Pp - el.centre;
  // With X(t) = centre + M cos t + N sin t, tangency from Pp comes down to m cos(t ± B) = K, where
  // cos B = b / m. The length a has lost its sign, so both signs of B are tried. A unit circle and
  // P at (2,0,0) give K = 1, a = 0, b = 2, A = pi/3 and B = 0, hence the angles pi/3 and -pi/3.
  double K = n % (M * N);
  double a = (v * M).len();
  double b = n % (v * N);
  double m = std::sqrt(a * a + b * b);
  // P projects onto the centre, from where no tangent exists, and the division by m below would
  // break down.
  if (m * m < SPAresabs * SPAresabs) return 0;
  // For a point inside the ellipse K / m exceeds 1. The clamp keeps acos defined, and the parallel
  // test below then rejects the candidates.
  double A = std::acos(std::max(-1.0, std::min(1.0, K / m)));
  double B = std::acos(std::max(-1.0, std::min(1.0, b / m)));
  double cands[4] = {A + B, A - B, B - A, -A - B};
  SPAinterval range = e->curve_range();
  int added = 0;
  for (int i = 0; i < 4 && added < 2; ++i) {
    bool repeat = false;
    // In the unit circle example B is 0 and the four candidates are two pairs of equals; without
    // this check one point would be added twice.
    for (int j = 0; j < i; ++j)
      if (cands[j] == cands[i]) repeat = true;
    if (repeat || !range.contains(cands[i], SPAresabs)) continue;
    SPAposition X = el.eval_position(cands[i]);
    SPAvector D = el.eval_deriv(cands[i]);
    if (biparallel(D, Pp - X, SPAresnor)) {
      points.append(MdSnapPoint{X.x(), X.y(), X.z(), 256});
      ++added;
    }
  }
  return 1;
}

int addSplineTangentPoints(EDGE* e, const SPAposition& P, OdArray<MdSnapPoint>& points) {
  if (!e || !is_INTCURVE(e->geometry())) return 0;
  bs3_curve b = static_cast<const INTCURVE*>(e->geometry())->def().cur();
  SPAunit_vector normal;
  // A curve that is missing or not planar has no tangent points to offer, which is success with
  // nothing added; 0 is kept for a wrong edge or a failed kernel call.
  if (!b || !bs3_curve_planar(b, normal, SPAresabs)) return 1;
  int found = 0;
  SPAposition* pts = nullptr;
  if (!bs3_curve_line_tan_pt_crv(b, P, 10, found, pts)) return 0;
  for (int i = 0; i < found; ++i) points.append(MdSnapPoint{pts[i].x(), pts[i].y(), pts[i].z(), 256});
  delete[] pts;
  return 1;
}

int32_t nearestPaletteIndex(const int32_t* palette, double red, double green, double blue) {
  double r = red * 255.0, g = green * 255.0, b = blue * 255.0;
  // Larger than the mean difference of two colours within 0 to 255, so the first entry already
  // beats it for components from 0 to 1. On a tie the lower index wins, and results count from 1.
  double best = 256.0;
  int32_t index = 256;
  for (int k = 0; k < 256; ++k) {
    uint32_t v = (uint32_t)palette[k];
    double er = (v >> 16) & 0xFF, eg = (v >> 8) & 0xFF, eb = v & 0xFF;
    double mean = (std::fabs(er - r) + std::fabs(eg - g) + std::fabs(eb - b)) / 3.0;
    if (mean < best) {
      best = mean;
      index = k + 1;
    }
  }
  return index;
}

void sortKnots(int count, double* knots) {
  // After each pass the largest remaining knot sits at the end, so the next pass can stop one
  // earlier. Counts below 2 change nothing.
  for (int end = count; end > 1; --end)
    for (int i = 0; i + 1 < end; ++i)
      if (knots[i] > knots[i + 1]) std::swap(knots[i], knots[i + 1]);
}

}  // namespace md
