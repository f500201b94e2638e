// Non-uniform rational B-splines in space: evaluation after de Boor and Cox, interpolation of fit
// points by a global linear solve.
#include "Ge/GeNurbCurve3d.h"
#include "GeDimTypes.h"

namespace {
using namespace odge::dim3;
}  // namespace

#define GE_NURB_CURVE OdGeNurbCurve3d
#include "GeNurbCurveBody.inc"
#undef GE_NURB_CURVE
