// The v7 design-file reader on random files: read or refused with a reason, never read past the end.
#include <cstddef>
#include <cstdint>

#include "DgV7File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    OdDgV7File file = odDgReadV7(data, size);
    size_t points = 0;
    for (const OdDgV7Element& e : file.elements) points += e.points.size() + e.linkages.size();
    (void)points;
  } catch (const OdError&) {
  }
  return 0;
}
