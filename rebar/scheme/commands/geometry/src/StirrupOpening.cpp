/*
 * Chooses which end leg of a bar shape to swing open, and turns its points. DefaultOpenEnds and
 * OpenAtStart both read the definition and the bar's matrix and let OpenTheEnd pick the leg; one
 * answers with point counts, the other with a flag. ApplyOpening opens no drawing object: it takes
 * such counts with angles and moves the points in place through Swing.
 */
#include "StirrupOpening.h"

#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"

namespace {
constexpr double kPi = 3.141592653589793;
// Slopes, lengths and heights that differ by less count as equal.
constexpr double kEqual = 1e-9;

struct Definition {
  OdGePoint3dArray points;
  // Stays -2 when the definition does not open, and OpenAtStart passes that on to its caller.
  TZBar::TzOpenTypes openingType = -2;
  TypeShapeId shape = 0;
};

// 0 when the definition is read and can be drawn opened.
int ReadDefinition(const OdDbObjectId& id, Definition& out) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
  if (definition.openStatus() != 0) return 5;
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < vertices.length(); ++i) out.points.append(vertices[i]->axisPoint);
  out.openingType = definition.object()->getBarClosing();
  out.shape = definition.object()->getTypeShape();
  return out.points.size() < 3 || out.openingType != 0 ? 5 : 0;
}

// True when the end is to be opened rather than the start, for the bar's placement.
bool OpenTheEnd(const OdGePoint3dArray& p, const OdGeMatrix3d& m) {
  const unsigned n = p.size();
  // Both legs point outward from their inner vertex, so half a leg added to that vertex gives the
  // leg's middle.
  OdGeVector3d f = p[0] - p[1], g = p[n - 1] - p[n - 2];
  const OdGePoint3d p1 = m * p[1], pn2 = m * p[n - 2];
  f.transformBy(m);
  g.transformBy(m);
  const double l1 = f.length(), l2 = g.length();
  const OdGeVector3d z = m.getCsZAxis();
  const bool longerStart = l1 - l2 > kEqual;
  // Compares how far each leg tilts from the horizontal: a steeper start opens the end, and equal
  // tilts fall back on length.
  auto verticalRule = [&]() {
    const double t1 = std::fabs(f.angleTo(OdGeVector3d::kZAxis) - kPi / 2.0);
    const double t2 = std::fabs(g.angleTo(OdGeVector3d::kZAxis) - kPi / 2.0);
    return t1 - t2 > kEqual || (std::fabs(t1 - t2) <= kEqual && longerStart);
  };
  // Lying flat, the shorter leg opens: 0.3 at the start against 0.2 at the end gives true. Equal
  // legs open the start.
  if (z.isParallelTo(OdGeVector3d::kZAxis)) return longerStart;
  if (z.isPerpendicularTo(OdGeVector3d::kZAxis)) return verticalRule();
  const double h1 = (p1 + f / 2.0).z, h2 = (pn2 + g / 2.0).z;
  // On a sloping bar the leg with the higher middle opens.
  return h2 - h1 > kEqual || (std::fabs(h2 - h1) <= kEqual && verticalRule());
}

// The bar's placement; the identity, and the open status, when it does not open.
int BarMatrix(const OdDbObjectId& id, OdGeMatrix3d& matrix) {
  // DefaultOpenEnds goes on after a failed open, so the matrix must be usable by then.
  matrix.setToIdentity();
  PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForNotify);
  if (bar.openStatus() != 0) return bar.openStatus();
  bar.object()->getMatrix(0, matrix);
  return 0;
}

// Swings points [from, to) about the pivot, from the leg u and the next segment w.
void Swing(OdGePoint3dArray& points, unsigned from, unsigned to, const OdGePoint3d& pivot, const OdGeVector3d& u,
           const OdGeVector3d& w, bool& absolute, double& angle) {
  const OdGeVector3d normal = u.crossProduct(w);
  // Legs in line give no normal, so the world Z axis stands in.
  const OdGeVector3d axis = normal.length() <= 1e-6 ? OdGeVector3d::kZAxis : normal.normal();
  if (absolute) {
    // An absolute angle is a direction in the XY plane. It is replaced by the turn from u, and the
    // flag cleared, so the caller's next call repeats the same turn.
    angle = u.angleTo(OdGeVector3d(std::cos(angle), std::sin(angle), 0.0), axis);
    absolute = false;
  }
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(angle, axis, pivot);
  for (unsigned i = from; i < to; ++i) points[i].transformBy(turn);
}
}  // namespace

int DefaultOpenEnds(const OdDbObjectId& definition, const OdDbObjectId& bar, int32_t& startCount, int32_t& endCount) {
  startCount = endCount = 0;
  Definition d;
  if (ReadDefinition(definition, d) != 0) return 5;
  // This shape gets its count without the bar being opened.
  if (d.shape == 17) {
    startCount = 3;
    return 0;
  }
  OdGeMatrix3d m;
  const int status = BarMatrix(bar, m);
  if (OpenTheEnd(d.points, m))
    endCount = 1;
  else
    startCount = 1;
  return status;
}

int OpenAtStart(const OdDbObjectId& definition, const OdDbObjectId& bar, int32_t& atStart, int32_t& openingType) {
  atStart = 0;
  Definition d;
  const int read = ReadDefinition(definition, d);
  // Set before the refusal, so the caller learns the type even when 5 is returned.
  openingType = d.openingType;
  if (read != 0) return 5;
  OdGeMatrix3d m;
  if (const int status = BarMatrix(bar, m)) return status;
  atStart = OpenTheEnd(d.points, m) ? 0 : 1;
  return 0;
}

void ApplyOpening(OdGePoint3dArray& points, int32_t startCount, bool& startAbsolute, double& startAngle,
                  int32_t endCount, bool& endAbsolute, double& endAngle) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return;
  // The pivot needs a neighbour on its far side, hence n - 1. For (0,1), (0,0), (1,0) and a count
  // of 1, u is (0,1), w is (-1,0) and the axis +Z, so a quarter turn moves the tip to (-1,0),
  // straightening the corner.
  if (startCount > 0 && startCount < n - 1) {
    const int a = startCount;
    const OdGePoint3d pivot = points[a];
    Swing(points, 0, static_cast<unsigned>(a), pivot, points[a - 1] - pivot, pivot - points[a + 1], startAbsolute,
          startAngle);
  }
  if (endCount > 0 && endCount < n - 1) {
    const int b = endCount;
    const OdGePoint3d pivot = points[n - b - 1];
    Swing(points, static_cast<unsigned>(n - b), static_cast<unsigned>(n), pivot, points[n - b] - pivot,
          pivot - points[n - b - 2], endAbsolute, endAngle);
  }
}
