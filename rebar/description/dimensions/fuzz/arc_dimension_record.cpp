// The arc row dimension's record over the tagged field stream of the kit's memory filer. Nothing read may
// crash; a record read whole files itself again as the same bytes, and one refused leaves the arc level
// (centre, radius, sense) as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "YlShBarArcDimension.h"

namespace {

struct Arc : YlShBarArcDimension {
  bool sameArcLevel(const Arc& other) const {
    return rowCenter == other.rowCenter && radius == other.radius && clockwise == other.clockwise;
  }
};

OdDbMemoryFilerPtr filerOf(const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);  // an id is a handle, never a pointer taken on trust
  if (data) f->setData(data, size);
  return f;
}

std::vector<OdUInt8> recordOf(const YlShBarArcDimension& d) {
  OdDbMemoryFilerPtr out = filerOf(nullptr, 0);
  d.dwgOutFields(out.get());
  return out->data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    OdSmartPtr<Arc> d(new Arc(), kOdRxObjAttach);
    OdSmartPtr<Arc> fresh(new Arc(), kOdRxObjAttach);
    if (d->dwgInFields(filerOf(data, size).get()) != eOk) {
      if (!d->sameArcLevel(*fresh)) __builtin_trap();
      return 0;
    }
    const std::vector<OdUInt8> first = recordOf(*d);
    OdSmartPtr<Arc> again(new Arc(), kOdRxObjAttach);
    if (again->dwgInFields(filerOf(first.data(), first.size()).get()) != eOk || recordOf(*again) != first)
      __builtin_trap();
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}
