/*
 * Provides a normalise that tolerates zero-length vectors and a quarter turn counter-clockwise
 * about world Z.
 */
#include "BarVectors.h"
#include <cmath>

OdGeVector3d& SafeUnitVector(OdGeVector3d& out, OdGeVector3d& v) {
  // The argument itself is normalised too, so out and v may be the same object.
  if (!v.isZeroLength()) v.normalize();
  out = v;
  return out;
}

OdGeVector3d& PerpendicularVector(OdGeVector3d& out, const OdGeVector3d& v) {
  OdGeVector3d turned = v;
  out = turned.rotateBy(M_PI / 2.0, OdGeVector3d::kZAxis);
  return out;
}
