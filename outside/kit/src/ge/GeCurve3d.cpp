// Curves in space: the numerical defaults, shared with the other dimension.
#include "Ge/GeCurve3d.h"
#include "Ge/GeLine3d.h"
#include "GeDimTypes.h"

namespace {
using namespace odge::dim3;
using Curve = OdGeCurve3d;
using Line = OdGeLine3d;
}  // namespace

#include "GeCurveBody.inc"
