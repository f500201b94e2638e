// The external geometry wrappers over kernel parameter curves, edges and faces.
#include "MdExternal.h"

#include <memory>

#include "Ge/GeCone.h"
#include "Ge/GeCylinder.h"
#include "Ge/GeNurbSurface.h"
#include "Ge/GePlane.h"
#include "Ge/GeSphere.h"
#include "Ge/GeTorus.h"
#include "OdError.h"

namespace md {

// Lets kit code evaluate kernel parameter curves, edges and faces through wrapper objects. Each
// constructor gets its entity from here: a borrowed one is kept as the bare pointer and must
// outlive the wrapper, an owned one is a fresh copy that the destructor deletes. Owning is
// possible only for kind 0, and other kinds throw the error code the constructor chose. The
// evaluators fetch the underlying spline, curve or surface on each call and convert points,
// vectors and intervals between the two libraries.
ENTITY* externalEntity(ENTITY* e, int32_t kind, bool owns, OdResult refused) {
  if (!owns) return e;
  if (kind != 0) throw OdError(refused);
  ENTITY* copy = nullptr;
  outcome r = api_block([&] { return api_copy_entity_contents(e, copy); });
  if (!r.ok() || !copy) throw OdError(eGeneralModelingFailure);
  return copy;
}

namespace {
void release(ENTITY*& e, bool owns) {
  // Only an owned entity is deleted; a borrowed one is left to whoever handed it in.
  if (owns && e) api_del_entity(e);
  e = nullptr;
}
}  // namespace

// Parameter curves ---------------------------------------------------------------------------------------

MdGeExternalCurve2d::MdGeExternalCurve2d(ENTITY* pcurve, int32_t kind, bool owns) : m_kind(kind), m_owns(owns) {
  // When this throws, the destructor does not run, and the wrapper has no entity yet that it would
  // have to release.
  m_entity = externalEntity(pcurve, kind, owns, eNotImplementedYet);
}

MdGeExternalCurve2d::~MdGeExternalCurve2d() { release(m_entity, m_owns); }

bs2_curve MdGeExternalCurve2d::spline() const {
  // Null for an entity that is missing or is not a parameter curve, which the interval and end
  // point queries test for.
  return m_entity && m_entity->identity(0) == PCURVE_TYPE ? static_cast<PCURVE*>(m_entity)->equation().cur() : nullptr;
}

void MdGeExternalCurve2d::getInterval(OdGeInterval& interval) const {
  // Without a spline the caller's interval stays as it was.
  if (bs2_curve s = spline()) interval = intervalFromAcis(bs2_curve_range(s));
}

bool MdGeExternalCurve2d::getCurveStart(OdGePoint2d& point) const {
  bs2_curve s = spline();
  if (!s) return false;
  SPAinterval r = bs2_curve_range(s);
  // A start exists when the range is bounded on both sides or just below. Otherwise the answer is
  // false and point is left untouched.
  if (r.type() != interval_finite && r.type() != interval_finite_below) return false;
  point = evalPoint(r.start_pt());
  return true;
}

bool MdGeExternalCurve2d::getCurveEnd(OdGePoint2d& point) const {
  bs2_curve s = spline();
  if (!s) return false;
  SPAinterval r = bs2_curve_range(s);
  // The mirror case of getCurveStart: bounded on both sides or just above.
  if (r.type() != interval_finite && r.type() != interval_finite_above) return false;
  point = evalPoint(r.end_pt());
  return true;
}

OdGePoint2d MdGeExternalCurve2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  SPApar_pos d1, d2;
  SPApar_pos p;
  try {
    p = bs2_curve_eval(spline(), param, &d1, &d2);
  } catch (const acis_exception&) {
    throw OdError(eGeneralModelingFailure);
  }
  // Derivatives are appended behind what the array already holds, the first before the second.
  // Asking for more than two still gives two.
  if (numDeriv > 0) derivatives.append(OdGeVector2d(d1.u, d1.v));
  if (numDeriv > 1) derivatives.append(OdGeVector2d(d2.u, d2.v));
  return OdGePoint2d(p.u, p.v);
}

OdGePoint2d MdGeExternalCurve2d::evalPoint(double param) const {
  OdGeVector2dArray none;
  return evalPoint(param, 0, none);
}

double MdGeExternalCurve2d::paramOf(const OdGePoint2d& point) const {
  try {
    return bs2_curve_param(spline(), SPApar_pos(point.x, point.y));
  } catch (const acis_exception&) {
    throw OdError(eGeneralModelingFailure);
  }
}

MdGeExternalCurve2d* MdGeExternalCurve2d::copy() const {
  // Copies keep the ownership mode: an owning wrapper duplicates its entity again, a borrowing one
  // shares the pointer. Failed allocation gives null, but a failed entity copy still throws from
  // the constructor.
  return new (std::nothrow) MdGeExternalCurve2d(m_entity, m_kind, m_owns);
}

// Edges ------------------------------------------------------------------------------------------------------

MdGeExternalCurve3d::MdGeExternalCurve3d(ENTITY* edge, int32_t kind, bool owns) : m_kind(kind), m_owns(owns) {
  m_entity = externalEntity(edge, kind, owns, eNotImplementedYet);
}

MdGeExternalCurve3d::~MdGeExternalCurve3d() { release(m_entity, m_owns); }

const curve& MdGeExternalCurve3d::equation() const {
  // Evaluation goes through this check, so a wrapper around something other than an edge, or
  // around an edge without geometry, throws instead of following a null pointer.
  if (!is_EDGE(m_entity) || !edge()->geometry()) throw OdError(eGeneralModelingFailure);
  return edge()->geometry()->equation();
}

void MdGeExternalCurve3d::getInterval(OdGeInterval& interval) const {
  // The bounded curve is made for this call and freed by the unique_ptr, also on the early return,
  // which leaves the interval unchanged.
  std::unique_ptr<bounded_curve> b(is_EDGE(m_entity) ? get_bounded_curve(edge(), false) : nullptr);
  if (!b) return;
  interval.set(b->range().start_pt(), b->range().end_pt());
}

bool MdGeExternalCurve3d::getCurveStart(OdGePoint3d& point) const {
  // Starts out unbounded. If getInterval finds no edge it stays that way, and the bound test below
  // answers false before anything is evaluated.
  OdGeInterval i(1e-12);
  getInterval(i);
  if (!i.isBoundedBelow()) return false;
  point = evalPoint(i.lowerBound());
  return true;
}

bool MdGeExternalCurve3d::getCurveEnd(OdGePoint3d& point) const {
  OdGeInterval i(1e-12);
  getInterval(i);
  if (!i.isBoundedAbove()) return false;
  point = evalPoint(i.upperBound());
  return true;
}

OdGePoint3d MdGeExternalCurve3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const {
  const curve& c = equation();
  if (numDeriv > 0) derivatives.append(gev(c.eval_deriv(param)));
  if (numDeriv > 1) derivatives.append(gev(curve_eval_curvature_deriv(c, param)));
  return ge(c.eval_position(param));
}

OdGePoint3d MdGeExternalCurve3d::evalPoint(double param) const { return ge(equation().eval_position(param)); }

void MdGeExternalCurve3d::getSamplePoints(double a, double b, double, OdGePoint3dArray& points,
                                          OdArray<double>* params) const {
  // A backward range adds nothing. With a equal to b the step is 0 and the same point is added
  // twice, once for each end.
  if (a > b) return;
  points.reserve(points.size() + 20);
  // From 0 to 10 the step is 0.5 and inner points stop below 9.75, so 9.5 is the last of them and
  // b follows: 21 points in total. Half a step of margin keeps rounding from adding a point right
  // next to b.
  const double s = (b - a) / 20;
  auto put = [&](double t) {
    points.append(evalPoint(t));
    if (params) params->append(t);
  };
  put(a);
  // Steps counted, not summed: 19 inner points whatever the rounding of s.
  for (int i = 1; s > 0 && a + i * s < b - 0.5 * s; ++i) put(a + i * s);
  put(b);
}

double MdGeExternalCurve3d::paramOf(const OdGePoint3d& point) const { return equation().param(spa(point)); }

bool MdGeExternalCurve3d::setInterval(const OdGeInterval& interval) {
  if (!is_EDGE(m_entity) || !edge()->geometry()) return false;
  // The fully bounded case has to be asked first, because such an interval is bounded below and
  // above as well and would lose one of its ends.
  SPAinterval range = interval.isBounded() ? SPAinterval(interval.lowerBound(), interval.upperBound())
                      : interval.isBoundedBelow() ? SPAinterval(interval_finite_below, interval.lowerBound(), 0.0)
                      : interval.isBoundedAbove() ? SPAinterval(interval_finite_above, 0.0, interval.upperBound())
                                                  : SPAinterval();
  // Limits the curve under the edge, not the edge's own parameter range. On a borrowed edge this
  // changes the caller's geometry.
  curve_limit(edge()->geometry()->equation_for_update(), range);
  return true;
}

MdGeExternalCurve3d* MdGeExternalCurve3d::reverseParam() {
  if (is_EDGE(m_entity) && edge()->geometry()) {
    // The edge keeps its ends: its range and sense turn with the curve.
    EDGE* e = edge();
    curve_reverse(e->geometry()->equation_for_update());
    // The three steps belong together: turning the curve alone would leave the edge on the wrong
    // stretch of it. A range of [0, 2] is set back as [-2, 0], and the flipped sense keeps the
    // edge's direction.
    e->set_param_range(-e->curve_range());
    e->set_sense(e->sense() == FORWARD ? REVERSED : FORWARD);
  }
  // The same object, changed in place, not a new one the caller would have to free.
  return this;
}

MdGeExternalCurve3d* MdGeExternalCurve3d::copy() const {
  return new (std::nothrow) MdGeExternalCurve3d(m_entity, m_kind, m_owns);
}

bool MdGeExternalCurve3d::isRayEdge() const {
  if (!is_EDGE(m_entity) || !is_linear_edge(edge())) return false;
  SPAinterval range;
  get_edge_box(edge(), nullptr, false, &range);
  // A ray is bounded at exactly one end, so a finite segment and a line without ends both answer
  // false.
  return range.type() == interval_finite_below || range.type() == interval_finite_above;
}

// Faces ------------------------------------------------------------------------------------------------------

MdGeExternalSurface::MdGeExternalSurface(ENTITY* face, int32_t kind, bool owns) : m_kind(kind), m_owns(owns) {
  // Same ownership rule as for the curves, but a refused kind reports eInvalidInput here.
  m_entity = externalEntity(face, kind, owns, eInvalidInput);
}

MdGeExternalSurface::~MdGeExternalSurface() { release(m_entity, m_owns); }

const surface& MdGeExternalSurface::equation() const {
  if (!is_FACE(m_entity) || !face()->geometry()) throw OdError(eGeneralModelingFailure);
  return face()->geometry()->equation();
}

void MdGeExternalSurface::getEnvelope(OdGeInterval& u, OdGeInterval& v) const {
  // Leaves u and v as passed in when the entity is not a face.
  if (!is_FACE(m_entity)) return;
  SPAtransf placed = get_owner_transf(m_entity);
  SPApar_box box = get_face_box(face(), &placed);
  u = intervalFromAcis(box.u_range());
  v = intervalFromAcis(box.v_range());
}

// Tells whether the surface closes on itself in u; the second flag does the same for v. Both throw
// when there is no surface.
bool MdGeExternalSurface::getFirstFlag() const { return surface_closed_u(equation()); }
bool MdGeExternalSurface::getSecondFlag() const { return surface_closed_v(equation()); }

OdGePoint3d MdGeExternalSurface::evalPoint(const OdGePoint2d& uv) const {
  return ge(surface_eval_position(equation(), SPApar_pos(uv.x, uv.y)));
}

OdGePoint2d MdGeExternalSurface::paramOf(const OdGePoint3d& point) const {
  try {
    // Kernel exceptions are turned into OdError, so callers have one kind of error to handle.
    SPApar_pos uv = surface_param(equation(), spa(point));
    return OdGePoint2d(uv.u, uv.v);
  } catch (const acis_exception&) {
    throw OdError(eGeneralModelingFailure);
  }
}

MdGeExternalSurface* MdGeExternalSurface::copy() const {
  return new (std::nothrow) MdGeExternalSurface(m_entity, m_kind, m_owns);
}

OdGeSurface* MdGeExternalSurface::convertToKitSurface() const {
  if (!is_FACE(m_entity) || !face()->geometry()) return nullptr;
  // A private copy, freed on return. The casts below refer to it, so nothing may keep a reference
  // to it afterwards.
  std::unique_ptr<surface> s(face()->geometry()->equation().make_copy());
  OdGeInterval u(1e-12), v(1e-12);
  getEnvelope(u, v);
  // A plane is built from its point and normal alone; the u and v ranges bound the cylinder, cone,
  // sphere and torus.
  if (is_plane(*s)) {
    const plane& p = static_cast<const plane&>(*s);
    return kitNew<OdGePlane>(ge(p.root_point), gev(p.normal));
  }
  // Has to come before the cone test: the kernel holds a cylinder as a cone, as the shared cast
  // shows.
  if (is_cylinder(*s)) return makeGeCylinder(static_cast<const cone&>(*s), u, v);
  if (is_cone(*s)) return makeGeCone(static_cast<const cone&>(*s), u, v);
  if (is_sphere(*s)) return makeGeSphere(static_cast<const sphere&>(*s), u, v);
  if (is_torus(*s)) return makeGeTorus(static_cast<const torus&>(*s), u, v);
  // Built from the face itself rather than from the copied surface. Surface kinds beyond these
  // give null.
  if (is_spline(*s)) return faceNurbSurface(face());
  return nullptr;
}

OdGeExternalBoundedSurface* makeExternalBoundedSurface(ENTITY* face, int32_t kind, bool owns) {
  // The same rule as in externalEntity, checked before the kit object is allocated.
  if (owns && kind != 0) throw OdError(eInvalidInput);
  return kitNew<OdGeExternalBoundedSurface>(face, static_cast<OdGe::ExternalEntityKind>(kind), owns);
}

}  // namespace md
