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
