// The bar description's record over the tagged field stream of the kit's memory filer. Nothing read may
// crash; a description read whole files itself again and reads back the same.
#include <cstddef>
#include <cstdint>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "YlShBarDescription.h"

namespace {

OdDbMemoryFilerPtr filerOf(const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);  // an id is a handle, never a pointer taken on trust
  if (data) f->setData(data, size);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    OdSmartPtr<YlShBarDescription> d(new YlShBarDescription(), kOdRxObjAttach);
    if (d->dwgInFields(filerOf(data, size).get()) != eOk) return 0;
    OdDbMemoryFilerPtr out = filerOf(nullptr, 0);
    d->dwgOutFields(out.get());
    out->rewind();
    OdSmartPtr<YlShBarDescription> again(new YlShBarDescription(), kOdRxObjAttach);
    if (again->dwgInFields(out.get()) != eOk || again->length() != d->length() ||
        again->innerCount() != d->innerCount() || again->schemeIds().length() != d->schemeIds().length() ||
        again->refLineCount() != d->refLineCount())
      __builtin_trap();
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}
