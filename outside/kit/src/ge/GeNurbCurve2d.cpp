// Non-uniform rational B-splines in the plane: evaluation after de Boor and Cox, interpolation of fit
// points by a global linear solve.
#include "Ge/GeNurbCurve2d.h"
#include "GeDimTypes.h"

namespace {
using namespace odge::dim2;
}  // namespace

#define GE_NURB_CURVE OdGeNurbCurve2d
#include "GeNurbCurveBody.inc"
#undef GE_NURB_CURVE

OdGeNurbCurve2d& OdGeNurbCurve2d::keepFitData(const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent,
                                              const OdGeVector2d& endTangent, const OdGeTol& fitTolerance) {
  auto finite = [](double x, double y) { return std::isfinite(x) && std::isfinite(y); };
  bool ok = fitPoints.size() >= 2 && finite(startTangent.x, startTangent.y) && finite(endTangent.x, endTangent.y);
  for (const OdGePoint2d& p : fitPoints) ok = ok && finite(p.x, p.y);
  if (!ok) fail(eInvalidInput);
  m_fitPoints = fitPoints;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
  m_fitTol = fitTolerance;
  return *this;
}
