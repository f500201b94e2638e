// The row dimension's record over the tagged field stream of the kit's memory filer. Nothing read may
// crash; a record read whole files itself again as the same bytes, and one refused leaves the
// dimension's own record as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "YlShBarRowDimension.h"

namespace {

OdDbMemoryFilerPtr filerOf(const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);  // an id is a handle, never a pointer taken on trust
  if (data) f->setData(data, size);
  return f;
}

std::vector<OdUInt8> recordOf(const YlShBarRowDimension& d) {
  OdDbMemoryFilerPtr out = filerOf(nullptr, 0);
  d.dwgOutFields(out.get());
  return out->data();
}

// The dimension's own level, without the entity part before it (which a refused level may have read).
std::vector<OdUInt8> ownLevelOf(const YlShBarRowDimension& d) {
  OdDbMemoryFilerPtr base = filerOf(nullptr, 0);
  d.YlShEntity::dwgOutFields(base.get());
  const std::vector<OdUInt8> whole = recordOf(d);
  return std::vector<OdUInt8>(whole.begin() + static_cast<long>(base->length()), whole.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    OdSmartPtr<YlShBarRowDimension> d(new YlShBarRowDimension(), kOdRxObjAttach);
    const std::vector<OdUInt8> before = ownLevelOf(*d);
    if (d->dwgInFields(filerOf(data, size).get()) != eOk) {
      if (ownLevelOf(*d) != before) __builtin_trap();
      return 0;
    }
    const std::vector<OdUInt8> first = recordOf(*d);
    OdSmartPtr<YlShBarRowDimension> again(new YlShBarRowDimension(), kOdRxObjAttach);
    if (again->dwgInFields(filerOf(first.data(), first.size()).get()) != eOk || recordOf(*again) != first)
      __builtin_trap();
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}
