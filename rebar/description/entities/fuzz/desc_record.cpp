// The description's record and the row dimension's over the tagged field stream of the kit's memory
// filer. Nothing read may crash; what a description read whole files itself again and reads back the same.
#include <cstddef>
#include <cstdint>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "YlShBarRowDimension.h"
#include "../tests/test_description.h"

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
    OdSmartPtr<TestDescription> d(new TestDescription(), kOdRxObjAttach);
    if (d->dwgInFields(filerOf(data, size).get()) == eOk) {
      OdDbMemoryFilerPtr out = filerOf(nullptr, 0);
      d->dwgOutFields(out.get());
      out->rewind();
      OdSmartPtr<TestDescription> again(new TestDescription(), kOdRxObjAttach);
      if (again->dwgInFields(out.get()) != eOk || again->length() != d->length() ||
          again->refLineCount() != d->refLineCount() || again->attachSegmentCount() != d->attachSegmentCount())
        __builtin_trap();
    }
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  try {
    OdSmartPtr<YlShBarRowDimension> dim(new YlShBarRowDimension(), kOdRxObjAttach);
    dim->dwgInFields(filerOf(data, size).get());
  } catch (const OdError&) {
  }
  return 0;
}
