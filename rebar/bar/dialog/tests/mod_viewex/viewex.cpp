// The viewer bridge for the preview tests: ReadObjects records what it is given (and throws on request,
// as the bridge does for a faceting module it cannot load); ReadViewDir builds its axes from the direction.
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "recorded.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
RecordedReadObjectsCall recorded;
}  // namespace

EXPORT void ReadObjects(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* names,
                        const OdArray<int32_t>* values, const OdArray<int32_t>* types, const OdGeVector3d* x,
                        const OdGeVector3d* y, const OdGeVector3d* z, int32_t target) {
  if (recorded.fail) throw std::runtime_error("1007");
  recorded = RecordedReadObjectsCall();
  recorded.calls = 1;
  for (unsigned i = 0; i < ids->length(); ++i) {
    recorded.ids.push_back((*ids)[i]);
    recorded.names.emplace_back((*names)[i]);
    recorded.values.push_back((*values)[i]);
    recorded.types.push_back((*types)[i]);
  }
  for (int i = 0; i < 3; ++i) {
    recorded.x[i] = (*x)[i];
    recorded.y[i] = (*y)[i];
    recorded.z[i] = (*z)[i];
  }
  recorded.target = target;
}

EXPORT void ReadViewDir(const double* d, const double*, double* x, double* y, double* z) {
  double ax[3] = {-d[1], d[0], 0};
  if (std::fabs(d[0]) < 1.0 / 64 && std::fabs(d[1]) < 1.0 / 64) ax[0] = d[2], ax[1] = 0, ax[2] = -d[0];
  const double n = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
  for (int i = 0; i < 3; ++i) x[i] = ax[i] / n, z[i] = d[i];
  y[0] = d[1] * x[2] - d[2] * x[1];
  y[1] = d[2] * x[0] - d[0] * x[2];
  y[2] = d[0] * x[1] - d[1] * x[0];
}

EXPORT const void* RecordedReadObjects() { return &recorded; }
EXPORT void FailReadObjects(bool fail) { recorded.fail = fail; }
