// Curves made of parts (polylines, composite curves) seen as their parts.
#pragma once

#include <memory>
#include <vector>

#include "Ge/GeCurve3d.h"

namespace odge {

struct CurvePart {
  std::shared_ptr<const OdGeCurve3d> curve;
};

bool hasParts(const OdGeCurve3d& curve);
void getParts(const OdGeCurve3d& curve, std::vector<CurvePart>& parts);

}  // namespace odge
