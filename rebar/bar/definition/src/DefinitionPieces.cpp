/*
 * Gives the geometry and copying helpers that the operations on a bar definition share. A vertex
 * array is first cut into segments by barSegments; each segment becomes a line or an arc in
 * segmentCurve, and nearestToLine measures that curve against an infinite line. The functions keep
 * no state, and the objects copyOfKind and segmentCurve create pass to the caller.
 */
#include "DefinitionPieces.h"

#include <cstdio>

#include "YlRcBarDefinitionBinder.h"

namespace bardef {

// Sixteen characters are enough: the longest value, -2147483648, takes eleven and the terminator.
OdString markNumberText(int32_t mark) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", mark);
  OdString text;
  for (int i = 0; buffer[i]; ++i) text += static_cast<OdChar>(buffer[i]);
  return text;
}

// The caller owns the returned object. For a plain definition a vertex array wins and the points
// are ignored.
YlRcBarDefinition* copyOfKind(const YlRcBarDefinition& source, const OdChar* mark, const OdGePoint3dArray* points,
                              const YlRcBarVertexArray* vertices) {
  YlRcBarDefinition* copy = nullptr;
  if (source.isKindOf(YlRcBarDefinitionSpatial::desc()))
    copy = new YlRcBarDefinitionSpatial(source, mark, points);
  else if (source.isKindOf(YlRcBarDefinitionBinder::desc()))
    copy = new YlRcBarDefinitionBinder(source, mark, points);
  else if (vertices)
    return new YlRcBarDefinition(source, mark, vertices);
  else
    return new YlRcBarDefinition(source, mark, points);
  // Reached by the spatial and binder kinds only: they are built from points, so the vertex array
  // has to be set afterwards.
  if (vertices) copy->setBarVertex(*vertices);
  return copy;
}

}  // namespace bardef

#include <cfloat>
#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"

namespace bardef {

// Neighbouring segments share a vertex. Five vertices with arcStart on vertex 1 give 0-1, the arc
// 1-2-3 and 3-4. Fewer than two vertices give no segment.
std::vector<BarSegment> barSegments(const YlRcBarVertexArray& v) {
  std::vector<BarSegment> out;
  const int n = v.length();
  for (int i = 0; i + 1 < n;) {
    BarSegment seg;
    seg.s = i;
    if (v.getAt(i)->arcStart && i + 2 < n) {
      seg.arc = true;
      seg.m = i + 1;
      seg.e = i + 2;
      i += 2;
    } else {
      seg.e = i + 1;
      i += 1;
    }
    out.push_back(seg);
  }
  return out;
}

std::unique_ptr<OdGeCurve3d> segmentCurve(const YlRcBarVertexArray& v, const BarSegment& seg, bool solved) {
  const auto at = [&](int i) { return solved ? v.getAt(i)->axisPoint : v.getAt(i)->point; };
  if (seg.arc) {
    try {
      return std::unique_ptr<OdGeCurve3d>(new OdGeCircArc3d(at(seg.s), at(seg.m), at(seg.e)));
    } catch (const OdError&) {
    }
  }
  return std::unique_ptr<OdGeCurve3d>(new OdGeLineSeg3d(at(seg.s), at(seg.e)));
}

namespace {
// The part of v perpendicular to unit, which must have length 1.
OdGeVector3d across(const OdGeVector3d& v, const OdGeVector3d& unit) { return v - unit * v.dotProduct(unit); }
}  // namespace

double nearestToLine(const OdGeCurve3d& curve, const OdGePoint3d& linePoint, const OdGeVector3d& lineDirection,
                     OdGePoint3d& nearest) {
  const OdGeVector3d unit = lineDirection.isZeroLength() ? OdGeVector3d::kZAxis : lineDirection.normal();
  const auto distance = [&](const OdGePoint3d& p) { return across(p - linePoint, unit).length(); };
  if (const auto* arc = dynamic_cast<const OdGeCircArc3d*>(&curve)) {
    // Sampled, then narrowed by golden sections around the nearest sample.
    const double a = arc->startAng(), b = arc->endAng();
    // The distance along an arc can have several minima, so the samples choose the one to refine.
    const int samples = 128;
    int best = 0;
    double bestDistance = DBL_MAX;
    for (int i = 0; i <= samples; ++i) {
      const double d = distance(arc->evalPoint(a + (b - a) * i / samples));
      if (d < bestDistance) bestDistance = d, best = i;
    }
    double lo = a + (b - a) * std::max(0, best - 1) / samples, hi = a + (b - a) * std::min(samples, best + 1) / samples;
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    // Eighty rounds shrink the bracket by 0.618 each, to about 2e-17 of its width.
    for (int k = 0; k < 80; ++k) {
      const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
      if (distance(arc->evalPoint(x1)) < distance(arc->evalPoint(x2)))
        hi = x2;
      else
        lo = x1;
    }
    const OdGePoint3d refined = arc->evalPoint((lo + hi) / 2.0);
    if (distance(refined) < bestDistance) {
      nearest = refined;
      return distance(refined);
    }
    nearest = arc->evalPoint(a + (b - a) * best / samples);
    return bestDistance;
  }
  const auto& line = static_cast<const OdGeLineSeg3d&>(curve);
  const OdGePoint3d start = line.startPoint();
  const OdGeVector3d w = across(start - linePoint, unit), u = across(line.endPoint() - start, unit);
  // Example: a segment from (0,0) to (10,0) and a vertical line through (4,3) give t = 0.4, the
  // point (4,0) and the distance 3. A segment parallel to the line is equally far everywhere, so
  // its start is taken.
  double t = u.isZeroLength() ? 0.0 : -w.dotProduct(u) / u.dotProduct(u);
  t = std::min(1.0, std::max(0.0, t));
  nearest = t == 1.0 ? line.endPoint() : start + (line.endPoint() - start) * t;
  return distance(nearest);
}

}  // namespace bardef
