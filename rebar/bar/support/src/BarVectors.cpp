#include "BarVectors.h"

OdGeVector3d& SafeUnitVector(OdGeVector3d& out, OdGeVector3d& v) {
  if (!v.isZeroLength()) v.normalize();
  out = v;
  return out;
}
