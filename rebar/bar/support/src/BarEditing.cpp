// Services of the editing commands that the bar definitions share.
#include <cmath>

#include "BarGeometry.h"

OdGeMatrix3d& SafeInverse(OdGeMatrix3d& out, const OdGeMatrix3d& m, const OdGeTol& tol) {
  if (std::fabs(m.det()) < tol.equalPoint())
    out = m;
  else
    out = m.inverse();
  return out;
}

int32_t LockDocument(OvApDocManager*, OvApDocument*, int32_t) { return 0; }
