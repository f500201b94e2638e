// Curves in the plane: the numerical defaults, shared with the other dimension.
#include "Ge/GeCurve2d.h"
#include "Ge/GeLine2d.h"
#include "GeDimTypes.h"

namespace {
using namespace odge::dim2;
using Curve = OdGeCurve2d;
using Line = OdGeLine2d;
}  // namespace

#include "GeCurveBody.inc"
