#include "GeCurveParts.h"

#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePolyline3d.h"

namespace odge {

bool hasParts(const OdGeCurve3d& curve) {
  return curve.type() == OdGe::kPolyline3d || curve.type() == OdGe::kCompositeCurve3d;
}

void getParts(const OdGeCurve3d& curve, std::vector<CurvePart>& parts) {
  parts.clear();
  if (curve.type() == OdGe::kPolyline3d) {
    const auto& pl = static_cast<const OdGePolyline3d&>(curve);
    for (int i = 0; i + 1 < pl.numFitPoints(); ++i)
      parts.push_back({std::make_shared<OdGeLineSeg3d>(pl.fitPointAt(i), pl.fitPointAt(i + 1))});
  } else if (curve.type() == OdGe::kCompositeCurve3d) {
    // The members stay owned by the composite.
    const auto& cc = static_cast<const OdGeCompositeCurve3d&>(curve);
    for (int i = 0; i < cc.numCurves(); ++i)
      parts.push_back({std::shared_ptr<const OdGeCurve3d>(&cc.curveAt(i), [](const OdGeCurve3d*) {})});
  }
}

}  // namespace odge
