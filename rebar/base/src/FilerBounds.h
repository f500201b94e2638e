// Plausibility bound for counts read from a stream: no count may promise more items than bytes are left.
#pragma once

#include "DbFiler.h"

// Bytes between the filer's position and its end; the position is kept. A filer that cannot seek
// answers the largest value (the reads themselves still stop at its end).
inline OdUInt64 remainingBytes(OdDbDwgFiler* filer) {
  try {
    const OdUInt64 here = filer->tell();
    filer->seek(0, OdDb::kSeekFromEnd);
    const OdUInt64 end = filer->tell();
    filer->seek(static_cast<OdInt64>(here), OdDb::kSeekFromStart);
    return end > here ? end - here : 0;
  } catch (...) {
    return ~OdUInt64(0);
  }
}
