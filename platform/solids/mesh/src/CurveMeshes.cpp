// What the meshes made from curves share.
#include "CurveMeshes.h"

#include <cmath>

#include "EdExceptions.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "win/text.h"

namespace curvemesh {

// Reads settings and picks, samples a curve into points at equal parameter steps, asks for angles,
// and turns a row of points about an axis into mesh vertices. The vector that sampleCurve fills
// has the form appendTurnedRows takes as its first row. Vertices are appended row after row, so
// the mesh has to be sized for m rows of points.size() columns. Nothing is kept between calls. A
// cancelled angle prompt comes back as a status, while an error there is thrown as OdEdCancel.
int32_t setting(const OdChar* name, OdDbDatabase* database) {
  int32_t value = 0;
  ovedGetVar(name, value, database);
  return value;
}

OdDbObjectId firstOf(const OvEdSelectionSet* set) {
  if (set == nullptr) return OdDbObjectId();
  OvEdSelectionSetIteratorPtr it = set->newIterator();
  return it->done() ? OdDbObjectId() : it->objectId();
}

bool sampleCurve(const OdDbCurve* curve, int32_t divisions, int32_t count, bool forward,
                 std::vector<OdGePoint3d>& points) {
  points.clear();
  double t0 = 0.0, t1 = 0.0;
  if (curve == nullptr || curve->getStartParam(t0) != eOk || curve->getEndParam(t1) != eOk) return false;
  // For parameters 0 to 1 and 4 divisions, a count of 5 samples 0, 0.25, 0.5, 0.75 and 1; a count
  // of 4 stops at 0.75 and leaves the far end out. The divisions must not be zero.
  const double step = (t1 - t0) / divisions;
  double a = t0, b = t1;
  for (int32_t i = 0; i < count; ++i) {
    OdGePoint3d p;
    // A failure part way leaves the points read so far in the vector, so the caller has to go by
    // the return value.
    if (curve->getPointAtParam(forward ? a : b, p) != eOk) return false;
    points.push_back(p);
    // Never past the far end: the sum of the steps may overshoot it.
    if (forward) {
      a += step;
      if (a > t1) a = t1;
    } else {
      b -= step;
      if (b < t0) b = t0;
    }
  }
  return true;
}

OvString angleText(double angle, OdDbDatabase* database) {
  int32_t units = 0, precision = 0;
  ovedGetVar(u"AUNITS", units, database);
  ovedGetVar(u"AUPREC", precision, database);
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaServicesManager* services = interfaces ? interfaces->getServicesManagerInterface() : nullptr;
  return services ? OvString(services->angleToString(angle, units, precision).c_str()) : OvString(u"0");
}

int32_t askAngle(const OvString& prompt, double& angle) {
  const int32_t rc = ovedGetAngle(nullptr, prompt.c_str(), angle);
  if (rc == meshio::kError) throw OdEdCancel();
  return rc;
}

void appendTurnedRows(OdDbPolygonMesh* mesh, OdDbDatabase* database, const std::vector<OdGePoint3d>& points,
                      int32_t m, double start, double sweep, int32_t divisions, const OdGeVector3d& axis,
                      const OdGePoint3d& axisPoint, bool meter) {
  // Kept in 64 bits because the percentage below multiplies a vertex number by 100.
  const int64_t n = static_cast<int64_t>(points.size()), total = n * m;
  int64_t shown = 0;
  // OdGePoint3d::rotateBy's own turn (Rodrigues' formula, the same operations), with the axis and each
  // row's sine and cosine worked out once instead of at every point.
  const OdGeVector3d k = axis.normal(OdGeTol(0.0));
  for (int32_t i = 0; i < m; ++i) {
    // Worked out from the row number rather than added up, so rounding does not grow from row to
    // row. A sweep of 180 degrees in 4 divisions puts row 4 at start + 180.
    const double angle = start + i * (sweep / divisions);
    const double c = std::cos(angle), s = std::sin(angle);
    for (int64_t j = 0; j < n; ++j) {
      if (meter) {
        const int64_t percent = (j + n * i) * 100 / total;
        if (percent - shown >= 5) {
          shown = percent;
          ovedSetStatusBarProgressMeterPos(static_cast<int32_t>(percent));
        }
      }
      const OdGeVector3d v = points[j] - axisPoint;
      const OdGeVector3d r = v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1.0 - c));
      appendMeshVertex(mesh, database, axisPoint + r);
    }
  }
}

}  // namespace curvemesh
