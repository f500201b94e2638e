// Hatches: loops in the entity plane (2D), filled solid or with a named pattern.
#include "DbHatch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "EntCommon.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeNurbCurve2d.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"

using namespace kitent;

namespace {
// Whether every value is a number.
template <class Values>
bool allFinite(const Values& values) {
  // Stops at the first value that fails; an empty list passes, so a spline without weights is not
  // refused for them.
  for (const auto& v : values)
    if (!isFiniteVal(v)) return false;
  return true;
}
// A braced list such as {r, s, e} gives a template nothing to deduce its type from, so this
// overload takes it and names the type for the template above.
bool allFinite(std::initializer_list<double> values) { return allFinite<std::initializer_list<double>>(values); }
}  // namespace

// One boundary in one of two forms, told apart by isPolyline: vertices with bulges, or a chain of
// curves in edges. The other form's arrays stay empty. Code that walks a loop has to test the flag
// first, and the flag has to agree with the kPolyline bit in type, because the DXF reader rebuilds
// the flag from that bit.
struct OdDbHatch::Loop {
  OdInt32 type = 0;
  bool isPolyline = false;
  OdGePoint2dArray vertices;
  OdGeDoubleArray bulges;  // one per vertex
  // The loop owns its curves. appendLoop() hands them over and getLoopAt() lends them out as plain
  // pointers.
  std::vector<std::unique_ptr<OdGeCurve2d>> edges;

  std::shared_ptr<Loop> clone() const {
    auto l = std::make_shared<Loop>();
    l->type = type;
    l->isPolyline = isPolyline;
    l->vertices = vertices;
    l->bulges = bulges;
    // The curves have a single owner each, so a second loop needs copies of its own; sharing the
    // pointers is not possible with unique_ptr.
    for (const auto& e : edges) l->edges.emplace_back(e->copy());
    return l;
  }
  // The outline as points (arcs and curves sampled).
  OdGePoint2dArray outline() const {
    // The closing point is not repeated: a square gives four points, and callers join the last to
    // the first themselves. getArea() does it with a modulo, subWorldDraw() by appending ring[0].
    OdGePoint2dArray pts;
    if (isPolyline) {
      unsigned int n = vertices.size();
      for (unsigned int i = 0; i < n; ++i) {
        pts.append(vertices[i]);
        double b = i < bulges.size() ? bulges[i] : 0.0;
        // The modulo makes the last vertex run back to the first: with four vertices, i = 3 has
        // vertex 0 as its next.
        const OdGePoint2d& next = vertices[(i + 1) % n];
        // Two equal vertices have no chord to bend, so no arc can be made between them whatever
        // the bulge.
        if (b != 0.0 && !vertices[i].isEqualTo(next)) {
          OdGeCircArc2d a(vertices[i], next, b);
          OdGePoint2dArray s;
          // The sampling tolerance grows with the radius: 0.0002 for a radius of 1, 0.01 for a
          // radius of 99. Large arcs are therefore not cut into ever more points.
          a.getSamplePoints(a.startAng(), a.endAng(), 1e-4 * (1 + a.radius()), s);
          // The first sample is the vertex already added and the last one is added by the next
          // turn, so both are left out. Written as k + 1 < size because size - 1 would wrap round
          // for an empty array.
          for (unsigned int k = 1; k + 1 < s.size(); ++k) pts.append(s[k]);
        }
      }
    } else {
      for (const auto& e : edges) {
        OdGeInterval iv;
        e->getInterval(iv);
        OdGePoint2dArray s;
        e->getSamplePoints(iv.lowerBound(), iv.upperBound(), 1e-4, s);
        // The last sample is dropped because the next edge starts there, and the last edge ends
        // where the first began. Five samples add points 0 to 3.
        for (unsigned int k = 0; k + 1 < s.size(); ++k) pts.append(s[k]);
      }
    }
    return pts;
  }

  // Every number that places the loop is one: a point, radius, angle, knot or weight that is none draws
  // garbage, and the file readers refuse such a loop.
  bool finite() const {
    // Only the vertices are tested here: both readers have by then turned a bulge that is no
    // number into 0.0.
    if (isPolyline) {
      for (const OdGePoint2d& v : vertices)
        if (!isFiniteVal(v)) return false;
      return true;
    }
    for (const auto& e : edges)
      if (!finiteEdge(*e)) return false;
    return true;
  }
  static bool finiteEdge(const OdGeCurve2d& e) {
    auto vector = [](const OdGeVector2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    // The type() of the curve decides the cast, so each case must match its class. A curve of a
    // type not listed passes untested; one that is added to the readers needs a case here as well.
    switch (e.type()) {
      case OdGe::kLineSeg2d: {
        const auto& s = static_cast<const OdGeLineSeg2d&>(e);
        return isFiniteVal(s.startPoint()) && isFiniteVal(s.endPoint());
      }
      case OdGe::kCircArc2d: {
        const auto& a = static_cast<const OdGeCircArc2d&>(e);
        return isFiniteVal(a.center()) && std::isfinite(a.radius()) && std::isfinite(a.startAng()) &&
               std::isfinite(a.endAng()) && vector(a.refVec());
      }
      case OdGe::kEllipArc2d: {
        const auto& a = static_cast<const OdGeEllipArc2d&>(e);
        return isFiniteVal(a.center()) && vector(a.majorAxis()) && vector(a.minorAxis()) &&
               std::isfinite(a.majorRadius()) && std::isfinite(a.minorRadius()) && std::isfinite(a.startAng()) &&
               std::isfinite(a.endAng());
      }
      case OdGe::kNurbCurve2d: {
        int degree = 0;
        bool rational = false, periodic = false;
        OdGeKnotVector knots;
        OdGePoint2dArray points;
        OdGeDoubleArray weights;
        // The definition is copied out into the locals, since knots, control points and weights
        // each have to be looked at one by one.
        static_cast<const OdGeNurbCurve2d&>(e).getDefinitionData(degree, rational, periodic, knots, points, weights);
        for (int i = 0; i < knots.length(); ++i)
          if (!std::isfinite(knots[i])) return false;
        for (const OdGePoint2d& p : points)
          if (!isFiniteVal(p)) return false;
        for (double w : weights)
          if (!std::isfinite(w)) return false;
        return true;
      }
      default: return true;
    }
  }
};

OdDbHatch::OdDbHatch() = default;
OdDbHatch::~OdDbHatch() = default;

double OdDbHatch::elevation() const { assertReadEnabled(); return m_elevation; }
void OdDbHatch::setElevation(double e) {
  // Refused before anything is changed, as in the other setters that test their value: after a
  // throw the hatch is as it was.
  if (!isFiniteVal(e)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_elevation = e;
}
OdGeVector3d OdDbHatch::normal() const { assertReadEnabled(); return m_normal; }
void OdDbHatch::setNormal(const OdGeVector3d& n) {
  // Worked out into a local first, so that m_normal keeps its old value should unitNormal() throw.
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}
bool OdDbHatch::associative() const { assertReadEnabled(); return m_associative; }
void OdDbHatch::setAssociative(bool a) { assertWriteEnabled(); m_associative = a; }
OdDbHatch::HatchStyle OdDbHatch::hatchStyle() const { assertReadEnabled(); return m_style; }
void OdDbHatch::setHatchStyle(HatchStyle s) { assertWriteEnabled(); m_style = s; }
OdString OdDbHatch::patternName() const { assertReadEnabled(); return m_patternName; }
OdDbHatch::HatchPatternType OdDbHatch::patternType() const { assertReadEnabled(); return m_patternType; }
// The names are compared without regard to case, so going from "ansi31" to "ANSI31" with the same
// type keeps the stored lines while a real change of pattern or type drops them. The comparison
// must stay ahead of the two assignments.
void OdDbHatch::setPattern(HatchPatternType type, const OdString& name) {
  assertWriteEnabled();
  // Lines read for one pattern are not another's.
  if (type != m_patternType || name.iCompare(m_patternName) != 0) m_patternLines.clear();
  m_patternType = type;
  m_patternName = name;
}
bool OdDbHatch::isSolidFill() const {
  assertReadEnabled();
  // The name alone decides, in any case of letters; the pattern type and the stored lines play no
  // part.
  return m_patternName.iCompare(OdString(u"SOLID")) == 0;
}
double OdDbHatch::patternAngle() const { assertReadEnabled(); return m_patternAngle; }
void OdDbHatch::setPatternAngle(double a) {
  const double v = normAngle(a);
  assertWriteEnabled();
  // The stored lines already include the old pattern angle, so they are turned by the difference
  // only: from 30 to 90 degrees each line turns by 60, its base point about the plane's origin.
  // m_patternAngle must be assigned after the loop, which still needs its old value.
  for (PatternLine& l : m_patternLines) {
    l.angle = normAngle(l.angle + v - m_patternAngle);
    l.base.rotateBy(v - m_patternAngle);
    l.offset.rotateBy(v - m_patternAngle);
  }
  m_patternAngle = v;
}
double OdDbHatch::patternScale() const { assertReadEnabled(); return m_patternScale; }
void OdDbHatch::setPatternScale(double s) {
  if (!isFiniteVal(s) || s <= 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  // The stored lines already include the old scale, so they grow by the ratio: from 2 to 3 the
  // factor is 1.5 and a dash of 4 becomes 6.
  const double by = s / m_patternScale;  // a file's scale may be no size: its lines cannot follow
  // An old scale of zero gives an infinite factor and a negative one a factor below zero. The
  // lines are then dropped and the loop that follows has nothing to do.
  if (!std::isfinite(by) || !(by > 0.0)) m_patternLines.clear();
  for (PatternLine& l : m_patternLines) {
    l.base.set(l.base.x * by, l.base.y * by);
    l.offset *= by;
    for (double& d : l.dashes) d *= by;
  }
  m_patternScale = s;
}
// Three sources: a solid fill has no lines, a predefined or custom pattern has those stored, and a
// user-defined one has one or, when doubled, two that getPatternDefinitionAt() computes on demand.
int OdDbHatch::numPatternDefinitions() const {
  assertReadEnabled();
  if (isSolidFill()) return 0;
  if (m_patternType != kUserDefined) return static_cast<int>(m_patternLines.size());
  return m_patternDouble ? 2 : 1;
}

void OdDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                                       double& offsetY, OdGeDoubleArray& dashes) const {
  // The range test goes through numPatternDefinitions(), which also asserts read access and leaves
  // no valid index for a solid fill.
  if (index < 0 || index >= numPatternDefinitions()) throw OdError(eInvalidIndex);
  if (m_patternType != kUserDefined) {
    const PatternLine& l = m_patternLines[index];
    angle = l.angle;
    baseX = l.base.x;
    baseY = l.base.y;
    offsetX = l.offset.x;
    offsetY = l.offset.y;
    dashes = l.dashes;
    return;
  }
  // The second family of a doubled pattern crosses the first at a right angle.
  angle = m_patternAngle + (index == 1 ? M_PI / 2 : 0.0);
  baseX = baseY = 0.0;
  // The step to the next line is square to the line and patternSpace long. At angle 0 and space 2
  // it is (0, 2); for the crossing family at 90 degrees it is (-2, 0). The DXF reader gets the
  // space back as the length of this vector.
  offsetX = -std::sin(angle) * m_patternSpace;
  offsetY = std::cos(angle) * m_patternSpace;
  dashes.clear();
}

double OdDbHatch::patternSpace() const { assertReadEnabled(); return m_patternSpace; }
void OdDbHatch::setPatternSpace(double s) {
  if (!isFiniteVal(s) || s <= 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_patternSpace = s;
}
bool OdDbHatch::patternDouble() const { assertReadEnabled(); return m_patternDouble; }
void OdDbHatch::setPatternDouble(bool d) { assertWriteEnabled(); m_patternDouble = d; }

OdDbHatch::HatchObjectType OdDbHatch::hatchObjectType() const { assertReadEnabled(); return m_objectType; }
void OdDbHatch::setHatchObjectType(HatchObjectType t) {
  if (t != kHatchObject && t != kGradientObject) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_objectType = t;
}
OdDbHatch::GradientPatternType OdDbHatch::gradientType() const { assertReadEnabled(); return m_gradientType; }
OdString OdDbHatch::gradientName() const { assertReadEnabled(); return m_gradientName; }
void OdDbHatch::setGradient(GradientPatternType t, const OdString& name) {
  assertWriteEnabled();
  m_gradientType = t;
  m_gradientName = name;
}
void OdDbHatch::setGradientColors(unsigned int count, const OdCmColor* colors, const double* values) {
  // Null arrays are accepted with a count of 0, which clears the gradient's colours.
  if (count && (!colors || !values)) throw OdError(eInvalidInput);
  for (unsigned int i = 0; i < count; ++i)
    if (!isFiniteVal(values[i])) throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Both arrays are refilled together and stay equally long. The DWG and DXF writers depend on
  // this, as they index the values by the number of colours.
  m_gradientColors.clear();
  m_gradientValues.clear();
  for (unsigned int i = 0; i < count; ++i) {
    m_gradientColors.append(colors[i]);
    m_gradientValues.append(values[i]);
  }
}
void OdDbHatch::setGradientColors(unsigned int count, const OdCmColor* colors, const float* values) {
  OdArray<double> v;
  // The guard on values keeps a null array from being read; the null is passed on so that the
  // overload for doubles judges it together with the count.
  for (unsigned int i = 0; values && i < count; ++i) v.append(values[i]);
  setGradientColors(count, colors, values ? v.getPtr() : nullptr);
}
void OdDbHatch::getGradientColors(OdArray<OdCmColor>& colors, OdArray<double>& values) const {
  assertReadEnabled();
  colors = m_gradientColors;
  values = m_gradientValues;
}
double OdDbHatch::gradientAngle() const { assertReadEnabled(); return m_gradientAngle; }
void OdDbHatch::setGradientAngle(double a) {
  if (!isFiniteVal(a)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_gradientAngle = normAngle(a);
}
double OdDbHatch::gradientShift() const { assertReadEnabled(); return m_gradientShift; }
void OdDbHatch::setGradientShift(double v) {
  if (!isFiniteVal(v)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_gradientShift = v;
}
double OdDbHatch::shadeTintValue() const { assertReadEnabled(); return m_gradientTint; }
void OdDbHatch::setShadeTintValue(double v) {
  if (!isFiniteVal(v)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_gradientTint = v;
}

int OdDbHatch::numSeedPoints() const { assertReadEnabled(); return static_cast<int>(m_seedPoints.size()); }
OdGePoint2d OdDbHatch::getSeedPointAt(int i) const {
  assertReadEnabled();
  if (i < 0 || i >= numSeedPoints()) throw OdError(eInvalidIndex);
  return m_seedPoints[i];
}
void OdDbHatch::setSeedPointAt(int i, const OdGePoint2d& p) {
  // An index equal to the count is allowed and appends: with two points, 2 adds a third and 3
  // throws.
  if (i < 0 || i > numSeedPoints()) throw OdError(eInvalidIndex);
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  if (i == numSeedPoints()) m_seedPoints.append(p);
  else m_seedPoints[i] = p;
}
void OdDbHatch::removeSeedPointAt(int i) {
  if (i < 0 || i >= numSeedPoints()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  m_seedPoints.removeAt(i);
}

int OdDbHatch::numLoops() const { assertReadEnabled(); return static_cast<int>(m_loops.size()); }
OdInt32 OdDbHatch::loopTypeAt(int i) const {
  assertReadEnabled();
  if (i < 0 || i >= numLoops()) throw OdError(eInvalidIndex);
  return m_loops[i]->type;
}

void OdDbHatch::appendLoop(OdInt32 type, const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges) {
  // Bulges are given for every vertex or not at all; a partial list is refused. Two vertices are
  // enough, as two arcs can enclose an area.
  if (vertices.size() < 2 || (!bulges.isEmpty() && bulges.size() != vertices.size())) throw OdError(eInvalidInput);
  for (const OdGePoint2d& p : vertices)
    if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  auto l = std::make_shared<Loop>();
  // The bit is set whatever the caller passed, so that type and isPolyline say the same.
  l->type = type | kPolyline;
  l->isPolyline = true;
  l->vertices = vertices;
  l->bulges = bulges.isEmpty() ? OdGeDoubleArray(vertices.size()) : bulges;
  // Gives one 0.0 per vertex, a straight segment each. getArea() and the writers read bulges[k]
  // for every vertex without testing the length.
  if (bulges.isEmpty()) l->bulges.resize(vertices.size(), 0.0);
  m_loops.push_back(l);
}

// Takes over the curves, which must have been made with new: the loop deletes them. The null test
// runs over the whole array before the first is taken, so after that throw they still belong to
// the caller.
void OdDbHatch::appendLoop(OdInt32 type, const EdgeArray& edges) {
  if (edges.isEmpty()) throw OdError(eInvalidInput);
  for (OdGeCurve2d* e : edges)
    if (!e) throw OdError(eInvalidInput);
  assertWriteEnabled();
  auto l = std::make_shared<Loop>();
  // The opposite of the polyline overload: a kPolyline bit left in would make the DXF reader look
  // for vertices instead of edges.
  l->type = type & ~kPolyline;
  for (OdGeCurve2d* e : edges) l->edges.emplace_back(e);
  m_loops.push_back(l);
}

void OdDbHatch::getLoopAt(int i, OdInt32& type, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const {
  assertReadEnabled();
  if (i < 0 || i >= numLoops()) throw OdError(eInvalidIndex);
  const Loop& l = *m_loops[i];
  // A loop is given only in the form it is held in; the caller picks the overload by the kPolyline
  // bit of loopTypeAt().
  if (!l.isPolyline) throw OdError(eInvalidInput);
  type = l.type;
  vertices = l.vertices;
  bulges = l.bulges;
}

void OdDbHatch::getLoopAt(int i, OdInt32& type, EdgeArray& edges) const {
  assertReadEnabled();
  if (i < 0 || i >= numLoops()) throw OdError(eInvalidIndex);
  const Loop& l = *m_loops[i];
  if (l.isPolyline) throw OdError(eInvalidInput);
  type = l.type;
  edges.clear();
  // The pointers are lent and stay the loop's: the caller must not delete them, nor use them after
  // the loop is gone.
  for (const auto& e : l.edges) edges.append(e.get());
}

void OdDbHatch::removeLoopAt(int i) {
  if (i < 0 || i >= numLoops()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  m_loops.erase(m_loops.begin() + i);
}

// Sums each loop's area by the shoelace formula, which gives twice the signed area: the unit
// square run counter-clockwise sums to 2. Loops of curves go by their sampled outline, so their
// area is close but not exact.
OdResult OdDbHatch::getArea(double& area) const {
  assertReadEnabled();
  double total = 0.0;
  for (const auto& l : m_loops) {
    OdGePoint2dArray pts = l->outline();
    double a = 0.0;
    for (unsigned int k = 0; k < pts.size(); ++k) {
      const OdGePoint2d& p = pts[k];
      const OdGePoint2d& q = pts[(k + 1) % pts.size()];
      a += p.x * q.y - q.x * p.y;
    }
    // Polyline loops: the exact area of each arc's segment instead of its samples.
    if (l->isPolyline) {
      a = 0.0;
      unsigned int n = l->vertices.size();
      for (unsigned int k = 0; k < n; ++k) {
        const OdGePoint2d& p = l->vertices[k];
        const OdGePoint2d& q = l->vertices[(k + 1) % n];
        a += p.x * q.y - q.x * p.y;
        double b = l->bulges[k];
        if (b != 0.0 && !p.isEqualTo(q)) {
          // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. With b
          // = 1 and a chord of 2, th is pi, r is 2 / (2 * 1) = 1 and seg is 0.5 * (pi - 0), half
          // the unit circle.
          double th = 4.0 * std::atan(b), c = p.distanceTo(q);
          double r = c / (2.0 * std::fabs(std::sin(th / 2.0)));
          double seg = 0.5 * r * r * (std::fabs(th) - std::sin(std::fabs(th)));
          // Doubled because the running sum is twice the area. The sign follows the bulge: an arc
          // turning the same way as the loop adds to the size of the sum, one turning the other
          // way takes from it.
          a += 2.0 * (th > 0 ? seg : -seg);
        }
      }
    }
    a = std::fabs(a) * 0.5;
    // The first loop and those flagged kExternal add, the others are holes: 10 outside and 3
    // inside give 7. The addresses can be compared because l is a reference into m_loops; with a
    // copy the test would never hold.
    total += (l->type & kExternal) || &l == &m_loops.front() ? a : -a;
  }
  area = std::fabs(total);
  return eOk;
}

// Moves the hatch by mapping its plane's 2D coordinates to those of the new plane. The refusals
// come before the first change, so a failing call leaves the hatch whole. An unequal scale is
// refused, since arcs would no longer be arcs.
OdResult OdDbHatch::subTransformBy(const OdGeMatrix3d& m) {
  if (!isUniform(m)) return eNotApplicable;
  OdGeVector3d n;
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;
  // The pattern's scale and a user-defined pattern's space are lengths in the drawing: they grow with it.
  const double scaled = m_patternScale * m.scale(), spaced = m_patternSpace * m.scale();
  // Written as "not greater than zero" so that a value that is no number is refused too.
  if (!(scaled > 0.0) || !(spaced > 0.0) || !std::isfinite(scaled) || !std::isfinite(spaced)) return eInvalidInput;
  // The map from the old plane's coordinates to the new plane's.
  OdGeMatrix3d plane = worldToOcs(n) * m * ocsToWorld(m_normal, m_elevation);
  // The 2D part of the map: the x and y rows, with the translation taken from column 3 of the 3D
  // matrix into column 2. The third column is not needed, as the loops have z = 0 in their plane.
  OdGeMatrix2d m2;
  m2(0, 0) = plane(0, 0);
  m2(0, 1) = plane(0, 1);
  m2(0, 2) = plane(0, 3);
  m2(1, 0) = plane(1, 0);
  m2(1, 1) = plane(1, 1);
  m2(1, 2) = plane(1, 3);
  for (OdGePoint2d& p : m_seedPoints) p.transformBy(m2);
  for (auto& l : m_loops) {
    for (OdGePoint2d& p : l->vertices) p.transformBy(m2);
    for (auto& e : l->edges) e->transformBy(m2);
  }
  // The height at which the old plane's origin lands in the new plane. With an elevation of 2, a
  // move by 5 along the normal gives 7. The old normal and elevation may be overwritten only now
  // that the map has been built from them.
  m_elevation = plane(2, 3);
  m_normal = n;
  m_patternScale = scaled;
  m_patternSpace = spaced;
  // The pattern lines and the gradient's direction turn (and mirror) with the loops.
  const auto turned = [&m2](double a) {
    // The angle is carried as a direction vector, which a translation does not touch, and read
    // back with atan2, for which its length does not matter. Under a quarter turn, angle 0 goes
    // from (1, 0) to (0, 1) and comes back as 90 degrees.
    OdGeVector2d d(std::cos(a), std::sin(a));
    d.transformBy(m2);
    return normAngle(std::atan2(d.y, d.x));
  };
  m_patternAngle = turned(m_patternAngle);
  m_gradientAngle = turned(m_gradientAngle);
  // A file's pattern lines, laid out from the plane's origin: turned, mirrored and scaled, not moved.
  OdGeMatrix2d linear = m2;
  // The translation has to be cleared because the base is a point and would otherwise be moved
  // along with the loops.
  linear(0, 2) = linear(1, 2) = 0.0;
  for (PatternLine& l : m_patternLines) {
    l.angle = turned(l.angle);
    l.base.transformBy(linear);
    l.offset.transformBy(linear);
    // Dashes are plain lengths along the line, so they take the scale but neither the turn nor the
    // mirroring.
    for (double& d : l.dashes) d *= m.scale();
  }
  return eOk;
}

// Bounds the sampled outlines, each point lifted from the plane into the world. Without an outline
// point the box stays invalid and eInvalidExtents is the answer.
OdResult OdDbHatch::subGetGeomExtents(OdGeExtents3d& ext) const {
  ext = OdGeExtents3d();
  OdGeMatrix3d o2w = ocsToWorld(m_normal, m_elevation);
  for (const auto& l : m_loops)
    for (const OdGePoint2d& p : l->outline()) ext.addPoint(o2w * OdGePoint3d(p.x, p.y, 0.0));
  return ext.isValidExtents() ? eOk : eInvalidExtents;
}

// A solid fill is gathered into one shell and drawn at the end; any other hatch draws the outline
// of each loop as it comes. Both use the same rings of world points.
bool OdDbHatch::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGeMatrix3d o2w = ocsToWorld(m_normal, m_elevation);
  OdGePoint3dArray all;
  OdArray<OdInt32> faces;
  for (std::size_t i = 0; i < m_loops.size(); ++i) {
    OdGePoint2dArray pts = m_loops[i]->outline();
    if (pts.size() < 2) continue;
    OdGePoint3dArray ring;
    for (const OdGePoint2d& p : pts) ring.append(o2w * OdGePoint3d(p.x, p.y, 0.0));
    // Each face starts with its number of points, and a negative number marks a hole in the face
    // before it. A square with a triangular hole gives 4, 0, 1, 2, 3, -3, 4, 5, 6. The first loop
    // is taken as the outside and the later ones as holes.
    faces.append(static_cast<OdInt32>(i == 0 ? ring.size() : -static_cast<OdInt32>(ring.size())));
    for (const OdGePoint3d& p : ring) {
      // The size before the append is the index the point is about to get, so this line must stay
      // ahead of it.
      faces.append(static_cast<OdInt32>(all.size()));
      all.append(p);
    }
    if (!isSolidFill()) {
      // The polyline is closed by repeating the first point, after the ring has been copied into
      // the shell's points; earlier, the face would count one point too many.
      ring.append(ring[0]);
      wd->geometry().polyline(ring.size(), ring.getPtr(), &m_normal);
    }
  }
  if (isSolidFill() && !all.isEmpty())
    wd->geometry().shell(all.size(), all.getPtr(), faces.size(), faces.getPtr());
  return true;
}

bool odDbHatchShownLines(const OdDbHatch* hatch, const OdGeMatrix3d& toOutput,
                         std::vector<OdDbHatchShownLines>& families) {
  families.clear();
  // Takes the pattern's plane, elevation included, straight to the output, where only x and y are
  // used.
  const OdGeMatrix3d m = toOutput * ocsToWorld(hatch->normal(), hatch->elevation());
  // One family from a definition line in the plane: its angle, a point on it and the step to the next.
  const auto add = [&](double angle, const OdGePoint2d& base, const OdGeVector2d& offset) {
    const OdGePoint3d o = m * OdGePoint3d(base.x, base.y, 0.0);
    // Carried as vectors, so the translation in the matrix moves the base point only.
    const OdGeVector3d along = m * OdGeVector3d(std::cos(angle), std::sin(angle), 0.0);
    const OdGeVector3d across = m * OdGeVector3d(offset.x, offset.y, 0.0);
    OdGeVector2d d(along.x, along.y);
    const double length = d.length();
    // The step between lines is the part of `across` square to them (an unequal scale leans the family).
    const double step = std::fabs(d.x * across.y - d.y * across.x) / length;
    // Leaves out a family that cannot be shown: a plane seen edge-on, where the direction shrinks
    // to nothing, or lines without a step between them. The division above may give infinity or no
    // number in these cases; the negated comparisons catch both before anything is stored.
    if (!(length > 1e-12 * along.length()) || !(step > 0.0) || !std::isfinite(step) || !std::isfinite(o.x) ||
        !std::isfinite(o.y))
      return;
    OdDbHatchShownLines& f = families.emplace_back();
    f.through = OdGePoint2d(o.x, o.y);
    f.direction = d / length;
    // The cross product divided by the length drops any slide along the line: for a line along x
    // and an offset of (1, 2) the step is 2.
    f.step = step;
  };
  const int count = hatch->numPatternDefinitions();
  for (int i = 0; i < count; ++i) {
    double angle, baseX, baseY, offsetX, offsetY;
    OdGeDoubleArray dashes;
    hatch->getPatternDefinitionAt(i, angle, baseX, baseY, offsetX, offsetY, dashes);
    add(angle, OdGePoint2d(baseX, baseY), OdGeVector2d(offsetX, offsetY));
  }
  // A solid fill, or a pattern without stored lines, has no definitions and gets one family turned
  // 45 degrees from the pattern angle. At scale 2 its lines are 6.35 apart; a scale that is not
  // above zero counts as 1.
  if (count == 0) {
    const double angle = hatch->patternAngle() + M_PI / 4;
    const double space = 3.175 * (hatch->patternScale() > 0 ? hatch->patternScale() : 1.0);
    add(angle, OdGePoint2d::kOrigin, OdGeVector2d(-std::sin(angle), std::cos(angle)) * space);
  }
  return !families.empty();
}

// Lists the pieces of a family's lines that lie in the box from lo to hi, "every" apart and
// counted from the family's own point, so that neighbouring boxes with the same spacing line up.
void odDbHatchLinesInBox(const OdDbHatchShownLines& family, const OdGePoint2d& lo, const OdGePoint2d& hi,
                         double every, int most, std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& lines) {
  lines.clear();
  // The comparisons are negated so that a bound or spacing that is no number gives no lines.
  if (!(hi.x >= lo.x) || !(hi.y >= lo.y) || !(every > 0.0) || most < 1) return;
  // Halved before adding, so that two very large bounds do not overflow in the sum.
  const OdGePoint2d centre(lo.x / 2 + hi.x / 2, lo.y / 2 + hi.y / 2);
  // Half the box's diagonal: a line further than this from the centre cannot touch the box.
  const double reach = std::hypot(hi.x / 2 - lo.x / 2, hi.y / 2 - lo.y / 2);
  const OdGeVector2d along = family.direction, across = family.across();
  if (!std::isfinite(reach)) return;
  // Widens the spacing so that the box takes no more than about "most" lines. With a reach of 50
  // and most = 11 the spacing is at least 100 / 10 = 10, which makes 11 lines at the utmost.
  every = std::max(every, 2 * reach / std::max(1, most - 1));
  // Each line is the phase plus a whole number of steps from the centre, the number never larger than the
  // lines that fit across the box: however far the family's point lies or however wide its step, the
  // offsets keep their phase (a step too wide to be a number leaves the one line through the point).
  const double offset = (family.through - centre).dotProduct(across);
  if (!std::isfinite(offset)) return;
  // With an offset of 23, a spacing of 5 and a reach of 10 the phase is 3, first is ceil(-13 / 5)
  // = -2 and last is floor(7 / 5) = 1, so the lines lie at -7, -2, 3 and 8 from the centre.
  const double phase = std::isfinite(every) ? std::fmod(offset, every) : offset;
  const double first = std::isfinite(every) ? std::ceil((-reach - phase) / every) : 0.0;
  const double last = std::isfinite(every) ? std::floor((reach - phase) / every) : 0.0;
  for (double k = first; k <= last; ++k) {
    // The case k == 0 is kept apart because 0 times an infinite spacing is no number and would
    // spoil the one line that is left.
    const OdGePoint2d o = centre + across * (phase + (k == 0.0 ? 0.0 : k * every));
    // The part of the line o + t along inside the box.
    double from = -HUGE_VAL, to = HUGE_VAL;
    bool inside = true;
    // Narrows the range from..to to the part between two parallel sides. A line parallel to them
    // is either within for its whole length or not at all. With at = 2, dir = 1 and sides 0 and 10
    // the range is -2 to 8; min and max put the ends in order when dir is negative.
    const auto cut = [&](double at, double dir, double low, double high) {
      if (dir == 0.0) {
        inside = inside && at >= low && at <= high;
        return;
      }
      const double a = (low - at) / dir, b = (high - at) / dir;
      from = std::max(from, std::min(a, b));
      to = std::min(to, std::max(a, b));
    };
    cut(o.x, along.x, lo.x, hi.x);
    cut(o.y, along.y, lo.y, hi.y);
    // The strict comparison drops a line that only touches a corner, which would be a piece of no
    // length.
    if (inside && from < to) lines.emplace_back(o + along * from, o + along * to);
  }
}

namespace {
// A spline edge's fit data as filed after its definition: the count, the fit points, the start and end
// tangents (zero where none is given). Read whole before the curve takes it.
struct SplineFit {
  OdGePoint2dArray points;
  OdGeVector2d start, end;

  void read(OdDbDwgFiler* f) {
    const OdInt32 n = f->rdInt32();
    if (n < 0) throw OdError(eInvalidInput);
    // Stopping at the filer's first error keeps a damaged count from running on over data that is
    // not there.
    for (OdInt32 i = 0; i < n && f->filerStatus() == eOk; ++i) points.append(f->rdPoint2d());
    start = f->rdVector2d();
    end = f->rdVector2d();
  }
  // The data the curve keeps; data it refuses (a value that is no number) is left out with a warning.
  void keepIn(OdGeNurbCurve2d& curve, OdDbDwgFiler* f) const {
    // A spline filed without fit points keeps none, so its tangents are passed over as well.
    if (points.isEmpty()) return;
    try {
      curve.keepFitData(points, start, end);
    } catch (const OdError&) {
      refuseFileValue(f, 11);
    }
  }
};
void writeSplineFit(OdDbDwgFiler* f, const OdGeNurbCurve2d& s) {
  OdGePoint2dArray points;
  OdGeVector2d start, end;
  OdGeTol tol;
  bool tangents = false;
  // The result is not tested, because the count and both tangents are filed in any case:
  // SplineFit::read() takes all of them for every spline, with a count of 0 where there are no
  // points.
  s.getFitData(points, tol, tangents, start, end);
  f->wrInt32(static_cast<OdInt32>(points.size()));
  for (const OdGePoint2d& p : points) f->wrPoint2d(p);
  f->wrVector2d(start);
  f->wrVector2d(end);
}

// Files the edge's kind and then its numbers in the order readEdge() takes them. The two functions
// must change together, and a new field also needs a new version number, as older data does not
// hold it.
void writeEdge(OdDbDwgFiler* f, const OdGeCurve2d& e) {
  switch (e.type()) {
    case OdGe::kLineSeg2d: {
      const auto& s = static_cast<const OdGeLineSeg2d&>(e);
      f->wrInt16(OdDbHatch::kLine);
      f->wrPoint2d(s.startPoint());
      f->wrPoint2d(s.endPoint());
      break;
    }
    case OdGe::kCircArc2d: {
      const auto& a = static_cast<const OdGeCircArc2d&>(e);
      f->wrInt16(OdDbHatch::kCirArc);
      f->wrPoint2d(a.center());
      f->wrDouble(a.radius());
      // The angles are counted from this reference direction, so the three values belong together
      // and are filed as the arc holds them, not turned to the X axis as in DXF.
      f->wrVector2d(a.refVec());
      f->wrDouble(a.startAng());
      f->wrDouble(a.endAng());
      f->wrBool(a.isClockWise());
      break;
    }
    case OdGe::kEllipArc2d: {
      const auto& a = static_cast<const OdGeEllipArc2d&>(e);
      f->wrInt16(OdDbHatch::kEllArc);
      f->wrPoint2d(a.center());
      f->wrVector2d(a.majorAxis());
      f->wrVector2d(a.minorAxis());
      f->wrDouble(a.majorRadius());
      f->wrDouble(a.minorRadius());
      f->wrDouble(a.startAng());
      f->wrDouble(a.endAng());
      break;
    }
    // An edge of any other type is cast to a NURBS curve, so a new kind of curve needs its own
    // case ahead of this one.
    default: {
      const auto& s = static_cast<const OdGeNurbCurve2d&>(e);
      int deg;
      bool rat, per;
      OdGeKnotVector kv;
      OdGePoint2dArray cps;
      OdGeDoubleArray w;
      s.getDefinitionData(deg, rat, per, kv, cps, w);
      f->wrInt16(OdDbHatch::kSpline);
      f->wrInt32(deg);
      f->wrBool(per);
      f->wrInt32(kv.length());
      for (int i = 0; i < kv.length(); ++i) f->wrDouble(kv[i]);
      f->wrInt32(cps.size());
      for (const OdGePoint2d& p : cps) f->wrPoint2d(p);
      // A count of 0 tells readEdge() that the spline is not rational; there is no separate flag
      // for it.
      f->wrInt32(rat ? w.size() : 0);
      if (rat)
        for (double x : w) f->wrDouble(x);
      writeSplineFit(f, s);
      break;
    }
  }
}

// Leaves out the loops that are not finite, and those a reader could not make an edge of; true when it left
// out any.
bool dropUnplacedLoops(std::vector<std::shared_ptr<OdDbHatch::Loop>>& loops,
                       const std::set<const OdDbHatch::Loop*>& unplaced) {
  const std::size_t read = loops.size();
  // Keeps the order of the loops that stay, by which getArea() and subWorldDraw() tell the outside
  // from the holes. The set holds plain pointers, which are good here because the loops themselves
  // are still alive.
  loops.erase(std::remove_if(loops.begin(), loops.end(),
                             [&](const auto& l) { return unplaced.count(l.get()) || !l->finite(); }),
              loops.end());
  return loops.size() < read;
}

// The edge. From a file, null for one with a number that is none (the geometry refuses a radius, an
// angle, an axis, a knot or a weight that is none): its loop is unplaced. Any other filer gives back what
// the hatch held, so it is made as filed.
OdGeCurve2d* readEdge(OdDbDwgFiler* f, OdInt16 version, bool fromFile) {
  // The kind tells which fields follow. The caller owns the curve that is returned.
  OdInt16 kind = f->rdInt16();
  if (kind == OdDbHatch::kLine) {
    // A line is made even from numbers that are none; Loop::finite() finds it later, when the
    // loops are sorted out.
    OdGePoint2d a = f->rdPoint2d(), b = f->rdPoint2d();
    return new OdGeLineSeg2d(a, b);
  }
  if (kind == OdDbHatch::kCirArc) {
    OdGePoint2d c = f->rdPoint2d();
    double r = f->rdDouble();
    OdGeVector2d ref = f->rdVector2d();
    // Read into named variables, whose initialisers run in order. As arguments of the constructor
    // call the reads could happen in any order.
    double s = f->rdDouble(), e = f->rdDouble();
    bool cw = f->rdBool();
    // Judged only after the last field is read, so that the filer stands at the next edge even
    // when this one gives null.
    if (fromFile && !(isFiniteVal(c) && isFiniteVal(ref.asPoint()) && allFinite({r, s, e}))) return nullptr;
    return new OdGeCircArc2d(c, r, s, e, ref, cw);
  }
  if (kind == OdDbHatch::kEllArc) {
    OdGePoint2d c = f->rdPoint2d();
    OdGeVector2d ma = f->rdVector2d(), mi = f->rdVector2d();
    double R = f->rdDouble(), r = f->rdDouble(), s = f->rdDouble(), e = f->rdDouble();
    if (fromFile &&
        !(isFiniteVal(c) && isFiniteVal(ma.asPoint()) && isFiniteVal(mi.asPoint()) && allFinite({R, r, s, e})))
      return nullptr;
    return new OdGeEllipArc2d(c, ma, mi, R, r, s, e);
  }
  if (kind == OdDbHatch::kSpline) {
    OdInt32 deg = f->rdInt32();
    bool per = f->rdBool();
    OdInt32 nk = f->rdInt32();
    if (nk < 0) throw OdError(eInvalidInput);
    OdGeDoubleArray k;
    for (OdInt32 i = 0; i < nk && f->filerStatus() == eOk; ++i) k.append(f->rdDouble());
    OdInt32 nc = f->rdInt32();
    if (nc < 0) throw OdError(eInvalidInput);
    OdGePoint2dArray cps;
    for (OdInt32 i = 0; i < nc && f->filerStatus() == eOk; ++i) cps.append(f->rdPoint2d());
    OdInt32 nw = f->rdInt32();
    if (nw < 0) throw OdError(eInvalidInput);
    OdGeDoubleArray w;
    for (OdInt32 i = 0; i < nw && f->filerStatus() == eOk; ++i) w.append(f->rdDouble());
    SplineFit fit;
    // Read before the spline is judged, again to leave the filer at the next edge.
    if (version >= 4) fit.read(f);
    if (fromFile && !(allFinite(k) && allFinite(cps) && allFinite(w))) return nullptr;
    // Held by a unique_ptr until keepIn() is through, so the curve is freed should that throw.
    std::unique_ptr<OdGeNurbCurve2d> s(nw ? new OdGeNurbCurve2d(deg, OdGeKnotVector(k), cps, w, per)
                                          : new OdGeNurbCurve2d(deg, OdGeKnotVector(k), cps, per));
    fit.keepIn(*s, f);
    return s.release();
  }
  // The length of an unknown kind's data cannot be known, so reading cannot go on; dwgInFields()
  // turns this into its result code.
  throw OdError(eInvalidInput);
}
}  // namespace

// Fields: version 3; elevation, normal, associative, style, pattern type, name, angle, scale, space,
// double, loop count, then per loop its type, kind and vertices or edges; the object type, the gradient's
// type, name and colours with their values, the seed points; then the gradient's angle, shift and tint;
// then the count of a predefined or custom pattern's lines and per line its angle, base point, offset,
// dash count and dashes. Version 4 as version 3 with each spline edge's fit data after its weights.
// Version 2 ends after the tint (no lines), version 1 after the seed points (angle, shift and tint 0).
OdResult OdDbHatch::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  if (version < 1 || version > 4) return eMakeMeProxy;
  double elev = filer->rdDouble();
  OdGeVector3d n = filer->rdVector3d();
  bool assoc = filer->rdBool();
  OdInt16 style = filer->rdInt16(), ptype = filer->rdInt16();
  OdString name = filer->rdString();
  double ang = filer->rdDouble(), scale = filer->rdDouble(), space = filer->rdDouble();
  bool dbl = filer->rdBool();
  OdInt32 nl = filer->rdInt32();
  // A style or pattern type with no enumerator is damage (it could not become one).
  if (nl < 0 || n.isZeroLength() || style < kNormal || style > kIgnore || ptype < kUserDefined ||
      ptype > kCustomDefined)
    return eInvalidInput;
  // Only a file's loops are judged: an undo or a copy gives back the hatch exactly as it was.
  const bool fromFile = filer->filerType() == OdDb::kFileFiler;
  // From here to the last status check the fields go into locals, and the hatch's own members are
  // assigned together at the end. A read that fails on the way leaves them alone.
  std::vector<std::shared_ptr<Loop>> loops;
  std::set<const Loop*> unplaced;
  try {
    for (OdInt32 i = 0; i < nl && filer->filerStatus() == eOk; ++i) {
      auto l = std::make_shared<Loop>();
      l->type = filer->rdInt32();
      l->isPolyline = filer->rdBool();
      OdInt32 cnt = filer->rdInt32();
      if (cnt < 0) return eInvalidInput;
      for (OdInt32 k = 0; k < cnt && filer->filerStatus() == eOk; ++k) {
        if (l->isPolyline) {
          l->vertices.append(filer->rdPoint2d());
          // A bulge that is no number is a straight segment, as in DXF.
          l->bulges.append(takeFileNumber(filer, filer->rdDouble(), 0.0, 42));
        } else if (OdGeCurve2d* edge = readEdge(filer, version, fromFile)) {
          l->edges.emplace_back(edge);
        } else {
          // The loop is marked but read on to its last edge, since the filer has to reach the
          // fields behind it.
          unplaced.insert(l.get());
        }
      }
      loops.push_back(l);
    }
  } catch (const OdError& e) {
    // Damage found by readEdge() becomes the result that other damage gives; any other error goes
    // on to the caller.
    if (e.code() == eInvalidInput) return eInvalidInput;
    throw;
  }
  // Tested before the loops are sorted out, because a filer that failed may have left the last
  // loop half read.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  const bool loopsRefused = fromFile && dropUnplacedLoops(loops, unplaced);
  // Only a hatch that lost all its loops here is refused: of three loops with one bad, two are
  // kept. A hatch filed without loops still reads.
  if (loopsRefused && loops.empty()) return eInvalidInput;
  OdInt16 objType = filer->rdInt16(), gradType = filer->rdInt16();
  OdString gradName = filer->rdString();
  OdInt32 nc = filer->rdInt32();
  if (nc < 0 || objType < 0 || objType > 1 || gradType < 0 || gradType > 1) return eInvalidInput;
  OdArray<OdCmColor> colors;
  OdArray<double> values;
  for (OdInt32 i = 0; i < nc && filer->filerStatus() == eOk; ++i) {
    OdCmColor c;
    c.dwgIn(filer);
    colors.append(c);
    values.append(filer->rdDouble());
  }
  OdGePoint2dArray seeds;
  if ((r = readCounted(filer, seeds, &OdDbDwgFiler::rdPoint2d)) != eOk) return r;
  double gradAngle = 0.0, gradShift = 0.0, gradTint = 0.0;
  if (version >= 2) {
    gradAngle = filer->rdDouble();
    gradShift = filer->rdDouble();
    gradTint = filer->rdDouble();
    if (!std::isfinite(gradAngle) || !std::isfinite(gradShift) || !std::isfinite(gradTint)) return eInvalidInput;
  }
  std::vector<PatternLine> patternLines;
  if (version >= 3) {
    const OdInt32 count = filer->rdInt32();
    if (count < 0) return eInvalidInput;
    for (OdInt32 i = 0; i < count && filer->filerStatus() == eOk; ++i) {
      // The line is filled in place. An early return on bad numbers costs nothing, as the list is
      // still a local one.
      PatternLine& l = patternLines.emplace_back();
      l.angle = filer->rdDouble();
      l.base = filer->rdPoint2d();
      l.offset = filer->rdVector2d();
      const OdInt32 dashes = filer->rdInt32();
      if (dashes < 0) return eInvalidInput;
      for (OdInt32 k = 0; k < dashes && filer->filerStatus() == eOk; ++k) l.dashes.append(filer->rdDouble());
      if (!std::isfinite(l.angle) || !isFiniteVal(l.base) || !isFiniteVal(l.offset.asPoint())) return eInvalidInput;
      for (double d : l.dashes)
        if (!std::isfinite(d)) return eInvalidInput;
    }
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // The warning waits until the whole record has been read without error, so a hatch that is
  // refused gives none for its loops.
  if (loopsRefused) refuseFileValue(filer, 92);
  // An elevation that is no number leaves the one the hatch had.
  m_elevation = takeFileNumber(filer, elev, m_elevation, 30);
  // A normal of zero length was turned away above, so there is a direction to make a unit vector
  // of.
  m_normal = keepUnit(n);
  m_associative = assoc;
  m_style = static_cast<HatchStyle>(style);
  m_patternType = static_cast<HatchPatternType>(ptype);
  m_patternName = name;
  m_patternAngle = ang;
  // Taken as filed, so it may be zero or negative. That is why setPatternScale() and
  // odDbHatchShownLines() test the scale before they use it.
  m_patternScale = scale;
  m_patternSpace = space;
  m_patternDouble = dbl;
  m_loops = loops;
  m_objectType = static_cast<HatchObjectType>(objType);
  m_gradientType = static_cast<GradientPatternType>(gradType);
  m_gradientName = gradName;
  m_gradientColors = colors;
  m_gradientValues = values;
  m_seedPoints = seeds;
  m_gradientAngle = gradAngle;
  m_gradientShift = gradShift;
  m_gradientTint = gradTint;
  m_patternLines = patternLines;
  return eOk;
}

void OdDbHatch::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  // The number tells dwgInFields() which fields to expect. A field added, dropped or moved below
  // needs a new number here and a branch on it there.
  writeVersion(filer, 4);
  filer->wrDouble(m_elevation);
  filer->wrVector3d(m_normal);
  filer->wrBool(m_associative);
  filer->wrInt16(static_cast<OdInt16>(m_style));
  filer->wrInt16(static_cast<OdInt16>(m_patternType));
  filer->wrString(m_patternName);
  filer->wrDouble(m_patternAngle);
  filer->wrDouble(m_patternScale);
  filer->wrDouble(m_patternSpace);
  filer->wrBool(m_patternDouble);
  filer->wrInt32(static_cast<OdInt32>(m_loops.size()));
  for (const auto& l : m_loops) {
    filer->wrInt32(l->type);
    filer->wrBool(l->isPolyline);
    if (l->isPolyline) {
      filer->wrInt32(l->vertices.size());
      for (unsigned int k = 0; k < l->vertices.size(); ++k) {
        filer->wrPoint2d(l->vertices[k]);
        // Relies on one bulge per vertex, which appendLoop() and both readers keep to.
        filer->wrDouble(l->bulges[k]);
      }
    } else {
      filer->wrInt32(static_cast<OdInt32>(l->edges.size()));
      for (const auto& e : l->edges) writeEdge(filer, *e);
    }
  }
  filer->wrInt16(static_cast<OdInt16>(m_objectType));
  filer->wrInt16(static_cast<OdInt16>(m_gradientType));
  filer->wrString(m_gradientName);
  filer->wrInt32(m_gradientColors.size());
  for (unsigned int i = 0; i < m_gradientColors.size(); ++i) {
    m_gradientColors[i].dwgOut(filer);
    filer->wrDouble(m_gradientValues[i]);
  }
  writeCounted(filer, m_seedPoints, &OdDbDwgFiler::wrPoint2d);
  filer->wrDouble(m_gradientAngle);
  filer->wrDouble(m_gradientShift);
  filer->wrDouble(m_gradientTint);
  filer->wrInt32(static_cast<OdInt32>(m_patternLines.size()));
  for (const PatternLine& l : m_patternLines) {
    filer->wrDouble(l.angle);
    filer->wrPoint2d(l.base);
    filer->wrVector2d(l.offset);
    writeCounted(filer, l.dashes, &OdDbDwgFiler::wrDouble);
  }
}

void OdDbHatch::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbHatch"));
  // The elevation travels as the z of a point at x = y = 0; the reader takes only the z back.
  filer->wrPoint3d(10, OdGePoint3d(0, 0, m_elevation));
  filer->wrVector3d(210, m_normal);
  filer->wrString(2, m_patternName);
  filer->wrInt16(70, isSolidFill() ? 1 : 0);
  filer->wrInt16(71, m_associative ? 1 : 0);
  filer->wrInt32(91, static_cast<OdInt32>(m_loops.size()));
  for (const auto& l : m_loops) {
    // The type goes out with its kPolyline bit, by which the reader chooses between vertices and
    // edges.
    filer->wrInt32(92, l->type);
    if (l->isPolyline) {
      bool bulges = false;
      // One curved segment is enough to have a bulge written for every vertex; with none, code 42
      // is left out and the reader fills in zeros.
      for (double b : l->bulges) bulges = bulges || b != 0.0;
      filer->wrInt16(72, bulges ? 1 : 0);
      filer->wrInt16(73, 1);
      filer->wrInt32(93, l->vertices.size());
      for (unsigned int k = 0; k < l->vertices.size(); ++k) {
        filer->wrPoint2d(10, l->vertices[k]);
        if (bulges) filer->wrDouble(42, l->bulges[k]);
      }
    } else {
      filer->wrInt32(93, static_cast<OdInt32>(l->edges.size()));
      for (const auto& e : l->edges) {
        if (e->type() == OdGe::kLineSeg2d) {
          const auto& s = static_cast<const OdGeLineSeg2d&>(*e);
          filer->wrInt16(72, 1);
          filer->wrPoint2d(10, s.startPoint());
          filer->wrPoint2d(11, s.endPoint());
        } else if (e->type() == OdGe::kCircArc2d) {
          const auto& a = static_cast<const OdGeCircArc2d&>(*e);
          // Angles from the X axis in the arc's sense of turning.
          double ref = a.refVec().angle() * (a.isClockWise() ? -1 : 1);
          filer->wrInt16(72, 2);
          filer->wrPoint2d(10, a.center());
          filer->wrDouble(40, a.radius());
          // The end as the start and the sweep: a whole circle is 0 to 360, never 0 to 0.
          const double start = normAngle(ref + a.startAng());
          filer->wrDouble(50, toDegrees(start));
          // An arc across the X axis ends above 360: a start of 270 with a sweep of 180 is written
          // as 270 and 450.
          filer->wrDouble(51, toDegrees(start + (a.endAng() - a.startAng())));
          filer->wrInt16(73, a.isClockWise() ? 0 : 1);
        } else if (e->type() == OdGe::kEllipArc2d) {
          const auto& a = static_cast<const OdGeEllipArc2d&>(*e);
          filer->wrInt16(72, 3);
          filer->wrPoint2d(10, a.center());
          filer->wrPoint2d(11, (a.majorAxis() * a.majorRadius()).asPoint());
          // The major axis carries its length and the minor radius goes as a ratio to it: radii of
          // 4 and 2 along x give the point (4, 0) and 0.5. The reader multiplies them out again.
          filer->wrDouble(40, a.minorRadius() / a.majorRadius());
          filer->wrDouble(50, toDegrees(a.startAng()));
          filer->wrDouble(51, toDegrees(a.endAng()));
          filer->wrInt16(73, a.isClockWise() ? 0 : 1);
        } else {
          const auto& s = static_cast<const OdGeNurbCurve2d&>(*e);
          int deg;
          bool rat, per;
          OdGeKnotVector kv;
          OdGePoint2dArray cps;
          OdGeDoubleArray w;
          s.getDefinitionData(deg, rat, per, kv, cps, w);
          filer->wrInt16(72, 4);
          filer->wrInt32(94, deg);
          filer->wrInt16(73, rat ? 1 : 0);
          filer->wrInt16(74, per ? 1 : 0);
          filer->wrInt32(95, kv.length());
          filer->wrInt32(96, cps.size());
          for (int i = 0; i < kv.length(); ++i) filer->wrDouble(40, kv[i]);
          for (unsigned int i = 0; i < cps.size(); ++i) {
            filer->wrPoint2d(10, cps[i]);
            if (rat) filer->wrDouble(42, w[i]);
          }
          // The fit data after the definition, its tangents where given, as other writers put it.
          OdGePoint2dArray fit;
          OdGeVector2d start, end;
          OdGeTol tol;
          bool tangents = false;
          if (s.getFitData(fit, tol, tangents, start, end)) {
            filer->wrInt32(97, static_cast<OdInt32>(fit.size()));
            for (const OdGePoint2d& p : fit) filer->wrPoint2d(11, p);
            // With a tolerance of 0.0 only an exactly zero tangent counts as not given, so a very
            // short one is still written.
            if (!start.isZeroLength(OdGeTol(0.0))) filer->wrPoint2d(12, start.asPoint());
            if (!end.isZeroLength(OdGeTol(0.0))) filer->wrPoint2d(13, end.asPoint());
          }
        }
      }
    }
    // The count of source boundary objects that closes each loop in DXF. None are listed here.
    filer->wrInt32(97, 0);
  }
  filer->wrInt16(75, static_cast<OdInt16>(m_style));
  filer->wrInt16(76, static_cast<OdInt16>(m_patternType));
  if (!isSolidFill()) {
    filer->wrDouble(52, toDegrees(m_patternAngle));
    filer->wrDouble(41, m_patternScale);
    filer->wrInt16(77, m_patternDouble ? 1 : 0);
    // Other readers draw a user-defined pattern from these lines alone.
    const int lines = numPatternDefinitions();
    filer->wrInt16(78, static_cast<OdInt16>(lines));
    for (int i = 0; i < lines; ++i) {
      double angle, baseX, baseY, offsetX, offsetY;
      OdGeDoubleArray dashes;
      // Serves stored lines and those computed for a user-defined pattern alike, so both kinds go
      // out in the same form.
      getPatternDefinitionAt(i, angle, baseX, baseY, offsetX, offsetY, dashes);
      filer->wrDouble(53, toDegrees(angle));
      filer->wrDouble(43, baseX);
      filer->wrDouble(44, baseY);
      filer->wrDouble(45, offsetX);
      filer->wrDouble(46, offsetY);
      filer->wrInt16(79, static_cast<OdInt16>(dashes.size()));
      for (double d : dashes) filer->wrDouble(49, d);
    }
  }
  // The reader takes code 98 as the sign that each later code 10 is a seed point, so it must come
  // before the points.
  filer->wrInt32(98, m_seedPoints.size());
  for (const OdGePoint2d& p : m_seedPoints) filer->wrPoint2d(10, p);
  if (m_objectType == kGradientObject) {
    filer->wrInt32(450, 1);
    filer->wrInt32(451, 0);
    // Set when the gradient has exactly one colour.
    filer->wrInt32(452, m_gradientColors.size() == 1 ? 1 : 0);
    filer->wrInt32(453, m_gradientColors.size());
    filer->wrDouble(460, m_gradientAngle);
    filer->wrDouble(461, m_gradientShift);
    filer->wrDouble(462, m_gradientTint);
    for (unsigned int i = 0; i < m_gradientColors.size(); ++i) {
      filer->wrDouble(463, m_gradientValues[i]);
      filer->wrInt16(63, m_gradientColors[i].colorIndex());
      // Only a true colour gets the extra item; the mask keeps its 24 bits of red, green and blue
      // and drops the byte above them.
      if (m_gradientColors[i].isByColor())
        filer->wrInt32(421, static_cast<OdInt32>(m_gradientColors[i].color() & 0xFFFFFF));
    }
    filer->wrString(470, m_gradientName);
  }
}

// Reads the polyline loops and their line, arc, ellipse and spline edges. A spline edge is taken by its
// control points, knots and weights, with its fit data (97, 11-13, from AC1024) kept beside them; by its
// fit data alone when it has no control points (other writers give such an edge so).
OdResult OdDbHatch::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbHatch"))) return eBadDxfSequence;
  std::vector<std::shared_ptr<Loop>> loops;
  std::shared_ptr<Loop> loop;
  // The kind of the edge whose numbers are being gathered, 0 for none. DXF does not mark the end
  // of an edge, so its numbers wait in these variables until the next edge, the next loop, code 75
  // or the end of the data calls finishEdge().
  int edgeKind = 0;
  OdGePoint2d p10, p11;
  double d40 = 0, d50 = 0, d51 = 0;
  // The pattern's definition lines: a user-defined pattern's spacing is its first line's offset.
  std::vector<PatternLine> patternLines;
  // The spline edge being read.
  int splineDegree = 0;
  bool splineRational = false, splinePeriodic = false;
  OdGeDoubleArray splineKnots, splineWeights;
  OdGePoint2dArray splinePoints, splineFit;
  OdGeVector2d splineStart, splineEnd;
  std::set<const Loop*> unplaced;  // loops with an edge that could not be made of its numbers
  // Makes the gathered numbers into an edge of the current loop. It sets edgeKind back to 0, so
  // calling it again, as happens at the end of most hatches, adds nothing twice.
  auto finishEdge = [&](int ccw) {
    if (!loop || loop->isPolyline) return;
    if (edgeKind == 1) loop->edges.emplace_back(new OdGeLineSeg2d(p10, p11));
    else if (edgeKind == 2) {
      double s = toRadians(d50), e = toRadians(d51);
      // A radius or angle that is no number makes no arc: its loop is unplaced.
      if (!allFinite({d40, s, e})) unplaced.insert(loop.get());
      else if (ccw) loop->edges.emplace_back(new OdGeCircArc2d(p10, d40, s, e));
      else loop->edges.emplace_back(new OdGeCircArc2d(p10, d40, -s, -e, OdGeVector2d::kXAxis, true));
    } else if (edgeKind == 3) {
      OdGeVector2d major = p11.asVector();
      // The major axis gives direction and radius in one. A point of (4, 0) with ratio 0.5 makes
      // radii of 4 and 2; an axis of no length has no direction, and that edge is passed over.
      double R = major.length();
      // An axis, ratio or angle that is no number leaves its loop unplaced.
      if (!isFiniteVal(p11) || !allFinite({d40, d50, d51})) unplaced.insert(loop.get());
      else if (R > 0) {
        // The minor axis is the major one turned by 90 degrees, to the other side for a clockwise
        // ellipse. This is how the sense of turning gets into the curve, which is given no flag
        // for it.
        OdGeVector2d u = major / R, v = ccw ? u.perpVector() : -u.perpVector();
        loop->edges.emplace_back(new OdGeEllipArc2d(p10, u, v, R, R * d40, toRadians(d50), toRadians(d51)));
      }
    } else if (edgeKind == 4) {
      // Fit points define the curve only when there are no control points, and it takes at least
      // two of them.
      const bool byFit = splinePoints.isEmpty() && splineFit.size() >= 2;
      // A spline whose defining numbers include one that is none leaves its loop unplaced; one its data does
      // not define otherwise is left out, as an edge of an unknown kind is.
      const bool numbers =
          byFit ? allFinite(splineFit) && isFiniteVal(splineStart.asPoint()) && isFiniteVal(splineEnd.asPoint())
                : allFinite(splineKnots) && allFinite(splinePoints) && (!splineRational || allFinite(splineWeights));
      if (!numbers) {
        unplaced.insert(loop.get());
      } else {
        // Numbers may be sound and still not make a spline, for instance when their counts do not
        // fit together. If the geometry refuses them, the catch below leaves out this edge and
        // keeps its loop.
        try {
          if (byFit) {
            loop->edges.emplace_back(new OdGeNurbCurve2d(splineFit, splineStart, splineEnd,
                                                         !splineStart.isZeroLength(), !splineEnd.isZeroLength()));
          } else {
            const OdGeKnotVector knots(splineKnots);
            std::unique_ptr<OdGeNurbCurve2d> s(
                splineRational ? new OdGeNurbCurve2d(splineDegree, knots, splinePoints, splineWeights, splinePeriodic)
                               : new OdGeNurbCurve2d(splineDegree, knots, splinePoints, splinePeriodic));
            if (!splineFit.isEmpty()) {
              // Fit data the curve refuses (a value that is no number) is left out, the curve kept.
              try {
                s->keepFitData(splineFit, splineStart, splineEnd);
              } catch (const OdError&) {
                refuseDxfValue(filer, 11);
              }
            }
            loop->edges.emplace_back(s.release());
          }
        } catch (const OdError&) {
        }
      }
    }
    edgeKind = 0;
  };
  int ccw = 1;
  // Set by code 98. Code 10 has several meanings in a hatch, and this flag, the current loop and
  // its form together tell which one holds.
  bool seeds = false;
  OdGePoint2dArray seedPts;
  OdArray<OdCmColor> gradColors;
  OdArray<double> gradValues;
  bool stopColour = false;  // the last stop's colour is the default one its value made
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    // An open spline edge gets its codes first, because 40, 42, 73 and 97 mean something else in
    // other places. Codes it does not take, such as 72, 92 and 75, go on to the general switch,
    // which ends the edge.
    if (edgeKind == 4 && loop && !loop->isPolyline) {
      bool taken = true;
      switch (code) {
        case 94: splineDegree = filer->rdInt32(); break;
        case 73: splineRational = filer->rdInt16() != 0; break;
        case 74: splinePeriodic = filer->rdInt16() != 0; break;
        case 95: case 96: case 97: filer->rdInt32(); break;  // the counts follow from the data
        case 40: splineKnots.append(filer->rdDouble()); break;
        case 42: splineWeights.append(filer->rdDouble()); break;
        case 10: {
          OdGePoint2d cp;
          filer->rdPoint2d(cp);
          splinePoints.append(cp);
          break;
        }
        case 11: case 12: case 13: {
          OdGePoint2d fit;
          filer->rdPoint2d(fit);
          if (code == 11) splineFit.append(fit);
          else (code == 12 ? splineStart : splineEnd) = fit.asVector();
          break;
        }
        default: taken = false;
      }
      if (taken) continue;
    }
    switch (code) {
      case 10:
        // The order of these tests follows the file: the first point, before any loop, is the
        // elevation; later ones are vertices or edge points; after code 98 they are seeds.
        if (seeds) {
          OdGePoint2d sp;
          filer->rdPoint2d(sp);
          seedPts.append(sp);
        } else if (!loop) {
          OdGePoint3d e;
          filer->rdPoint3d(e);
          if (isFiniteVal(e.z)) m_elevation = e.z;
          else refuseDxfValue(filer, 30);
        } else if (loop->isPolyline) {
          OdGePoint2d v;
          filer->rdPoint2d(v);
          loop->vertices.append(v);
          // Each vertex starts out straight. A code 42 behind it overwrites this last entry, so
          // vertices without one need no further care and the arrays stay equally long.
          loop->bulges.append(0.0);
        } else {
          filer->rdPoint2d(p10);
        }
        break;
      case 11: filer->rdPoint2d(p11); break;
      case 210: m_normal = rdNormal(filer, m_normal); break;
      case 2: m_patternName = filer->rdString(); break;
      case 70: filer->rdInt16(); break;
      case 71: m_associative = filer->rdInt16() != 0; break;
      case 91: filer->rdInt32(); break;
      case 92: {
        // The open edge belongs to the loop before, so it must be finished while loop still points
        // there.
        finishEdge(ccw);
        loop = std::make_shared<Loop>();
        loop->type = filer->rdInt32();
        loop->isPolyline = (loop->type & kPolyline) != 0;
        // Added to the list at once; the pointer is shared, so what is read into the loop later
        // shows up in the list.
        loops.push_back(loop);
        break;
      }
      case 72: {
        // The value is read in any case to move the filer on. In a polyline loop it only says
        // whether bulges follow, which the vertices show by themselves.
        int k = filer->rdInt16();
        if (loop && !loop->isPolyline) {
          // Must run before the resets below, which wipe the numbers it makes the previous edge
          // from.
          finishEdge(ccw);
          edgeKind = k;
          ccw = 1;
          splineDegree = 0;
          splineRational = splinePeriodic = false;
          splineKnots.clear();
          splineWeights.clear();
          splinePoints.clear();
          splineFit.clear();
          splineStart = splineEnd = OdGeVector2d();
        }
        break;
      }
      case 73: {
        int v = filer->rdInt16();
        // For an edge this is the sense of turning; in a polyline loop the same code is the closed
        // flag and is passed over.
        if (loop && !loop->isPolyline) ccw = v;
        break;
      }
      case 40: d40 = filer->rdDouble(); break;
      case 50: d50 = filer->rdDouble(); break;
      case 51: d51 = filer->rdDouble(); break;
      case 42: {
        double b = filer->rdDouble();
        if (loop && loop->isPolyline && !loop->bulges.isEmpty()) {
          // A bulge that is no number leaves the segment straight.
          if (!std::isfinite(b)) {
            refuseDxfValue(filer);
            b = 0.0;
          }
          loop->bulges.last() = b;
        }
        break;
      }
      // A style or pattern type with no enumerator is skipped: it could not become one.
      case 75: {
        // Ends the last loop's last edge. It cannot wait for the call at the end, because code 98
        // clears loop and finishEdge() would then find no loop to put the edge in.
        finishEdge(ccw);
        const OdInt16 v = filer->rdInt16();
        if (v >= kNormal && v <= kIgnore) m_style = static_cast<HatchStyle>(v);
        break;
      }
      case 76: {
        const OdInt16 v = filer->rdInt16();
        if (v >= kUserDefined && v <= kCustomDefined) m_patternType = static_cast<HatchPatternType>(v);
        break;
      }
      case 52: m_patternAngle = normAngle(toRadians(filer->rdDouble())); break;
      case 41: m_patternScale = rdDxfNumber(filer, m_patternScale, DxfRange::kPositive); break;
      case 77: m_patternDouble = filer->rdInt16() != 0; break;
      case 98: filer->rdInt32(); seeds = true; loop = nullptr; break;
      case 93: case 94: case 95: case 96: case 97: case 451: case 452: case 453: filer->rdInt32(); break;
      case 450: m_objectType = filer->rdInt32() ? kGradientObject : kHatchObject; break;
      // A stop is its value (463) and then its colour (63, 421; other writers give only 421); a colour
      // before its value is kept as well.
      case 463:
        gradValues.append(filer->rdDouble());
        // For the items 463, 63, 421 a default colour is added with the value, 63 replaces it and
        // 421 sets its true colour: one stop. For 63 and then 463 the counts are already equal,
        // and nothing is added.
        stopColour = gradColors.size() < gradValues.size();
        if (stopColour) gradColors.append(OdCmColor());
        break;
      case 63: {
        OdCmColor c;
        c.setColorIndex(filer->rdInt16());
        if (stopColour) gradColors.last() = c;
        else gradColors.append(c);
        // The place is now filled; a further code 63 starts a colour of its own instead of
        // overwriting this one.
        stopColour = false;
        break;
      }
      case 421: {
        // The colour is packed as red, green, blue from the high byte down, and each cast keeps
        // the low 8 bits: 0x102030 gives 0x10, 0x20 and 0x30. Without a colour to set, the item is
        // read and dropped.
        OdUInt32 rgb = static_cast<OdUInt32>(filer->rdInt32());
        if (!gradColors.isEmpty())
          gradColors.last().setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
        break;
      }
      case 470: m_gradientName = filer->rdString(); break;
      case 460: case 461: case 462: {
        const double v = filer->rdDouble();
        if (!isFiniteVal(v)) break;  // passed over, as a value out of range is elsewhere
        if (code == 460) m_gradientAngle = normAngle(v);
        else (code == 461 ? m_gradientShift : m_gradientTint) = v;
        break;
      }
      case 74: case 78: case 79: filer->rdInt16(); break;
      // Each code 53 opens a new definition line, and the codes 43 to 49 after it belong to that
      // line until the next 53.
      case 53: patternLines.emplace_back().angle = normAngle(toRadians(filer->rdDouble())); break;
      case 43: case 44: case 45: case 46: case 49: {
        const double v = filer->rdDouble();
        // The value has been read by now, so one that comes before any line is dropped without
        // upsetting the filer.
        if (patternLines.empty()) break;
        PatternLine& l = patternLines.back();
        if (code == 49) l.dashes.append(v);
        else (code == 43 ? l.base.x : code == 44 ? l.base.y : code == 45 ? l.offset.x : l.offset.y) = v;
        break;
      }
      // A code that is not the hatch's ends the reading and is put back for whoever reads next.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // Catches an edge still open when the data ends without a code 75; otherwise there is nothing
  // left to do.
  finishEdge(ccw);
  // A loop that is no numbers is left out; a hatch left with none is refused.
  if (dropUnplacedLoops(loops, unplaced)) {
    if (loops.empty()) return eInvalidInput;
    refuseDxfValue(filer, 92);
  }
  if (m_patternType == kUserDefined && !patternLines.empty()) {
    // The offset of a user-defined line is square to it, so its length is the space: (0, 2) gives
    // 2. This undoes what getPatternDefinitionAt() computes.
    const double space = patternLines.front().offset.length();
    if (isFiniteVal(space) && space > 0.0) m_patternSpace = space;
  }
  // Another pattern's lines as given; lines that are no numbers, or more than a file can count, leave the
  // pattern without lines.
  bool finite = patternLines.size() <= 0x7FFF;
  // One bad number in any line gives up the whole set, as a pattern with some of its lines missing
  // would be a different pattern.
  for (const PatternLine& l : patternLines) {
    finite = finite && std::isfinite(l.angle) && isFiniteVal(l.base) && isFiniteVal(l.offset.asPoint());
    for (double d : l.dashes) finite = finite && std::isfinite(d);
  }
  // A user-defined pattern stores no lines, since its own are computed from angle and space, so
  // any held from before must go.
  m_patternLines.clear();
  if (m_patternType != kUserDefined && finite) m_patternLines = patternLines;
  m_loops = loops;
  m_seedPoints = seedPts;
  // Taken only as complete pairs, because the writers read one value for each colour; with unequal
  // counts the hatch keeps the gradient colours it had.
  if (gradColors.size() == gradValues.size()) {
    m_gradientColors = gradColors;
    m_gradientValues = gradValues;
  }
  return eOk;
}
