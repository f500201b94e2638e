// Services of the editing commands that the bar definitions share.
#include <cmath>

#include "BarGeometry.h"
#include "OvEd.h"

// A determinant smaller in size than the point tolerance returns the matrix itself, not inverted.
OdGeMatrix3d& SafeInverse(OdGeMatrix3d& out, const OdGeMatrix3d& m, const OdGeTol& tol) {
  if (std::fabs(m.det()) < tol.equalPoint())
    out = m;
  else
    out = m.inverse();
  return out;
}

// Null arguments fall back to the host's manager and its current document; mode 0 locks for
// writing, any other mode unlocks.
int32_t LockDocument(OvApDocManager* manager, OvApDocument* document, int32_t mode) {
  if (!manager) manager = ovDocManagerPtr();
  if (!document && manager) document = manager->curDocument();
  if (!manager || !document) return eInvalidInput;
  return mode == 0 ? manager->lockDocument(document, OvApDocument::kWrite) : manager->unlockDocument(document);
}
