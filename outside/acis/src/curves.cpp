// Bounded curves of edges: positions, the point nearest to a pick ray, perpendicular feet.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "internal.h"

using namespace acis_internal;

namespace {

// The parameter in [low, high] where f is least: the best of a sampling, then narrowed by golden
// section between its neighbours.
double leastOn(double low, double high, const std::function<double(double)>& f) {
  // Golden section alone would settle in whichever valley it started in, so the sampling first
  // picks the lowest one it sees.
  const int samples = 128;
  double step = (high - low) / samples;
  int best = 0;
  double bestValue = f(low);
  for (int i = 1; i <= samples; ++i) {
    double v = f(low + i * step);
    if (v < bestValue) bestValue = v, best = i;
  }
  // The clamps keep the bracket inside the interval: best 0 gives low to low + step, best 128
  // gives high - step to high.
  double a = low + std::max(0, best - 1) * step, b = low + std::min(samples, best + 1) * step;
  // Since g * g equals 1 - g, one inner point of each bracket is also an inner point of the next,
  // so a pass costs one new evaluation.
  const double g = 0.6180339887498949;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = f(c), fd = f(d);
  for (int i = 0; i < 80 && b - a > 1e-14 * (1 + std::fabs(a)); ++i) {
    if (fc < fd) {
      b = d, d = c, fd = fc;
      c = b - g * (b - a), fc = f(c);
    } else {
      a = c, c = d, fc = fd;
      d = a + g * (b - a), fd = f(d);
    }
  }
  return 0.5 * (a + b);
}

}  // namespace

SPAposition edge_mid_pos(EDGE* edge) {
  if (!edge || !edge->geometry()) return SPAposition();
  const SPAinterval& r = edge->curve_range();
  // This is the middle in parameter, not necessarily in length; the curve is evaluated in its own
  // coordinates and the point then moved by the owner's transform.
  SPAposition p = edge->geometry()->equation().eval_position(0.5 * (r.start_pt() + r.end_pt()));
  return p * get_owner_transf(edge);
}

bounded_curve::bounded_curve(const curve& c, const SPAinterval& range) : m_curve(c.make_copy()), m_range(range) {}
bounded_curve::~bounded_curve() { delete m_curve; }

bool bounded_curve::periodic() const {
  return m_curve->periodic() && m_range.end_pt() - m_range.start_pt() >= m_curve->param_period() - SPAresnor;
}

SPAposition bounded_curve::eval_position(double t) const { return m_curve->eval_position(t); }

bool bounded_curve::param_nearest_to_ray(const pick_ray& ray, double& t) const {
  const SPAvector d = ray.direction();
  if (auto* s = dynamic_cast<const straight*>(m_curve)) {
    // Closest points of two lines.
    SPAvector u = s->direction, w = s->root_point - ray.root_point();
    double b = u % d, den = 1.0 - b * b;
    if (std::fabs(den) < SPAresnor) return false;
    // With b the cosine between the unit directions: a line along x through the origin and a ray
    // along y from (3, -5, 2) give b = 0, u % w = -3 and t = 3. Near parallel lines have no single
    // answer and leave t untouched.
    t = (b * (d % w) - (u % w)) / den;
    return true;
  }
  auto distance = [&](double p) {
    SPAvector w = m_curve->eval_position(p) - ray.root_point();
    // For a unit d the cross product's length is the distance to the ray's whole line, so points
    // behind its root count too.
    return (w * d).len();
  };
  bool whole = m_curve->periodic();
  // A periodic curve is searched over one full period, so t may lie past the end of m_range.
  double low = m_range.start_pt(), high = whole ? low + m_curve->param_period() : m_range.end_pt();
  t = leastOn(low, high, distance);
  return true;
}

bool bounded_curve::perpendicular_foot(const SPAposition& from, SPAposition& foot, double& t) const {
  if (auto* s = dynamic_cast<const straight*>(m_curve)) {
    t = (from - s->root_point) % s->direction;
    foot = s->eval_position(t);
    return true;
  }
  bool whole = m_curve->periodic();
  double low = m_range.start_pt(), high = whole ? low + m_curve->param_period() : m_range.end_pt();
  t = leastOn(low, high, [&](double p) { return (m_curve->eval_position(p) - from).len(); });
  foot = m_curve->eval_position(t);
  return true;
}

// The caller owns the returned object; an edge without geometry gives null.
bounded_curve* get_bounded_curve(EDGE* edge, bool apply_transf) {
  if (!edge || !edge->geometry()) return nullptr;
  SPAinterval range = edge->curve_range();
  const SPAinterval& limit = edge->geometry()->equation().limit;
  if (limit.finite())
    range = SPAinterval(std::max(range.start_pt(), limit.start_pt()), std::min(range.end_pt(), limit.end_pt()));
  bounded_curve* b = new bounded_curve(edge->geometry()->equation(), range);
  if (apply_transf) {
    SPAtransf t = get_owner_transf(edge);
    if (!t.identity()) {
      delete b;
      std::unique_ptr<curve> moved(edge->geometry()->equation().make_copy());
      moved->apply(t);
      SPAinterval r = range;
      // A straight's parameter grows with the scaling: at scaling 2 the range 1 to 5 becomes 2 to
      // 10. Other curves keep their range.
      if (is_STRAIGHT(edge->geometry())) r = SPAinterval(r.start_pt() * t.scaling(), r.end_pt() * t.scaling());
      b = new bounded_curve(*moved, r);
    }
  }
  return b;
}
