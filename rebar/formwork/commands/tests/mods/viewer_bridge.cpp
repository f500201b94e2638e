// Stand-in for the viewer bridge PvReoViewEx.orx: ReadViewDir and ReadObjects say on the command line what
// they are given (objects by handle, labels null or not, the selector); ReadViewDir fills the three
// vectors with the axes.
#include <cstdint>
#include <string>

#include "DbObjectId.h"
#include "OdArray.h"
#include "OvHost.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void ReadViewDir(const double* direction, const double* twist, double* x, double* y, double* z) {
  ovPrintf(u"ReadViewDir %g,%g,%g %g\n", direction[0], direction[1], direction[2], *twist);
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    x[i] = axes[0][i];
    y[i] = axes[1][i];
    z[i] = axes[2][i];
  }
}

EXPORT void ReadObjects(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* labels,
                        const OdArray<int32_t>* first, const OdArray<int32_t>* second, const double*, const double*,
                        const double* z, int32_t selector) {
  std::u16string line = u"ReadObjects";
  for (unsigned i = 0; i < ids->size(); ++i) line += u" " + std::u16string((*ids)[i].getHandle().ascii().c_str());
  bool anyLabel = false;
  for (unsigned i = 0; i < labels->size(); ++i) anyLabel = anyLabel || (*labels)[i];
  ovPrintf(u"%s labels %u%s%s z %g selector %d\n", line.c_str(), static_cast<unsigned>(labels->size()),
           anyLabel ? u" set" : u"", first || second ? u" arrays" : u"", z[2], static_cast<int>(selector));
}
