// The laying solver over any record a dialog library could hand back, with or without force: it must end
// promptly, and a solved record holds finite spacings and count.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CKladeniData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(CKladeniData) + 1) return 0;
  CKladeniData in;
  std::memcpy(static_cast<void*>(&in), data, sizeof in);
  const bool force = data[sizeof in] & 1;
  CKladeniData out;
  if (in.solveLaying(out, force) == 1) {
    const double values[] = {out.countBars, out.cenDistance, out.firstSpacing, out.lastSpacing, out.minDistance,
                             out.maxDistance};
    for (double value : values)
      if (!std::isfinite(value)) std::abort();
  }
  return 0;
}
