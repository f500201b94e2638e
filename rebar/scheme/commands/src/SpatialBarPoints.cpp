#include "SpatialBarPoints.h"

#include <cmath>
#include <string>
#include <vector>

#include "Ge/GeCircArc2d.h"
#include "OvGe.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarVertex.h"

namespace {

constexpr double kFullAngle = 6.28318530718;
constexpr double kGeneralPosition = 1e-5;

// The points of the bar as the preview walks them: each vertex, and of an arc (a flagged vertex with two
// more after it) its start and end; the middle of each arc comes separately.
struct Walk {
  std::vector<OdGePoint3d> points;
  std::vector<int> arcMiddle;  // per point: index of the arc's middle vertex that follows, or -1
};

Walk walkVertices(const YlRcBarVertexArray& vertices, const OdGeMatrix3d& m) {
  Walk w;
  const int n = vertices.length();
  for (int i = 0; i < n;) {
    const YlRcBarVertex* v = vertices[i];
    if (!v) {
      ++i;
      continue;
    }
    w.points.push_back(m * v->point);
    const bool arc = v->arcStart && i + 2 < n && vertices[i + 1] && vertices[i + 2];
    w.arcMiddle.push_back(arc ? i + 1 : -1);
    i += arc ? 2 : 1;
  }
  return w;
}

// The definition of the mark in the working drawing; null when the mark names none.
OdDbObjectId definitionOf(const char16_t* mark) {
  OdDbObjectId id;
  if (!mark || GetBarDefinitionIdByName(mark, id) != 0) return OdDbObjectId();
  return id;
}

const YlRcBarVertexArray* verticesOf(const PvReoDbObjectPointer<YlRcBarDefinitionSpatial>& def) {
  const YlRcBarVertexArray* vertices = nullptr;
  if (def.openStatus() != eOk ||
      def.object()->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr) != 0)
    return nullptr;
  return vertices;
}

// The sign of the volume of the first four points in general position; 0 when there are fewer.
int handedness(const std::vector<OdGePoint3d>& points) {
  size_t i = 0;
  if (points.empty()) return 0;
  const OdGePoint3d p0 = points[0];
  OdGePoint3d p1, p2;
  int found = 1;
  for (i = 1; i < points.size(); ++i) {
    const OdGePoint3d& p = points[i];
    if (found == 1) {
      if (p.distanceTo(p0) > kGeneralPosition) p1 = p, found = 2;
    } else if (found == 2) {
      const OdGeVector3d axis = (p1 - p0).normal();
      if ((p - p0).crossProduct(axis).length() > kGeneralPosition) p2 = p, found = 3;
    } else {
      const OdGeVector3d normal = (p1 - p0).crossProduct(p2 - p0);
      const double d = normal.dotProduct(p - p0);
      if (std::fabs(d) / normal.length() > kGeneralPosition) return d < 0 ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

OdGeMatrix3d SpatialViewMatrix(int32_t viewCode, bool fromBehind) {
  // Where each view sends the X, Y and Z axes.
  static const double kAxes[2][3][3][3] = {
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // (x, y, z)
       {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},    // (x, z, -y)
       {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},   // (z, y, -x)
      {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   // (-x, y, -z)
       {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // (-x, z, y)
       {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}};  // (-z, y, x)
  const int view = viewCode == 2 ? 1 : viewCode == 3 ? 2 : 0;
  const auto& a = kAxes[fromBehind ? 1 : 0][view];
  OdGeMatrix3d m;
  m.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(a[0][0], a[0][1], a[0][2]),
                   OdGeVector3d(a[1][0], a[1][1], a[1][2]), OdGeVector3d(a[2][0], a[2][1], a[2][2]));
  return m;
}

int32_t CompareSpatialOrientation(const char16_t* referenceMark, const char16_t* markToDraw, const OdGeMatrix3d& view) {
  try {
    PvReoDbObjectPointer<YlRcBarDefinitionSpatial> reference(definitionOf(referenceMark), OdDb::kForRead);
    PvReoDbObjectPointer<YlRcBarDefinitionSpatial> drawn(definitionOf(markToDraw), OdDb::kForRead);
    const YlRcBarVertexArray* referenceVertices = verticesOf(reference);
    const YlRcBarVertexArray* drawnVertices = verticesOf(drawn);
    if (!referenceVertices || !drawnVertices) return 1;
    const int a = handedness(walkVertices(*referenceVertices, reference.object()->getBaseMatrix()).points);
    const int b = handedness(walkVertices(*drawnVertices, view * drawn.object()->getBaseMatrix()).points);
    return a * b < 0 ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

char GetBarPointsSpatial(int32_t markToDraw, int32_t referenceMark, int32_t* viewCode, SpatialBarPointSink sink) {
  if (!viewCode || !sink) return 0;
  // Called by name from the dialog library: nothing may be thrown across it.
  try {
    const std::u16string drawnMark = OdString().format(u"%d", markToDraw).c_str();
    const std::u16string referenceText = OdString().format(u"%d", referenceMark).c_str();
    const OdDbObjectId id = definitionOf(drawnMark.c_str());
    if (id.isNull()) return 0;
    OdGeMatrix3d view = SpatialViewMatrix(*viewCode, false);
    if (CompareSpatialOrientation(referenceText.c_str(), drawnMark.c_str(), view) == 0) {
      view = SpatialViewMatrix(*viewCode, true);
      *viewCode += 3;
    }
    PvReoDbObjectPointer<YlRcBarDefinitionSpatial> def(id, OdDb::kForRead);
    const YlRcBarVertexArray* vertices = verticesOf(def);
    if (!vertices) return 0;
    const OdGeMatrix3d m = view * def.object()->getBaseMatrix() * OdGeMatrix3d::scaling(UnitsAndInputs().getUnitFactor());
    const Walk walk = walkVertices(*vertices, m);
    auto flat = [](OdGePoint3d p) {
      p.z = 0.0;
      return p;
    };
    for (size_t k = 0; k < walk.points.size(); ++k) {
      const OdGePoint3d p = flat(walk.points[k]);
      sink(&p, 1);
      if (walk.arcMiddle[k] < 0 || k + 1 >= walk.points.size()) continue;
      const OdGePoint3d middle = flat(m * (*vertices)[walk.arcMiddle[k]]->point);
      const OdGePoint3d end = flat(walk.points[k + 1]);
      OdGePoint2dArray samples;
      try {
        const OvGeCircArc2d arc(OdGePoint2d(p.x, p.y), OdGePoint2d(middle.x, middle.y), OdGePoint2d(end.x, end.y));
        OdGe::EntityId kind;
        if (!arc.isDegenerate(kind)) {
          // The full angle is a hair above two pi: a whole fraction of the circle must not lose a sample.
          int n = static_cast<int>(std::fabs(arc.endAng() - arc.startAng()) / kFullAngle * 32.0 + 1e-9);
          n = n < 3 ? 3 : n > 32 ? 32 : n;
          arc.getSamplePoints(n, samples);
        }
      } catch (const OdError&) {
        // three points on a line: no arc to sample
      }
      for (unsigned s = 1; s + 1 < samples.size(); ++s) {
        const OdGePoint3d q(samples[s].x, samples[s].y, 0.0);
        sink(&q, 0);
      }
    }
    return 1;
  } catch (...) {
    return 0;
  }
}
