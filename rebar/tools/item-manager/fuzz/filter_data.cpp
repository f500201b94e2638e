// The item manager's filter record after a valid object part: whatever the field stream holds, the read
// ends with a result and leaves an object that files out again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "YlRcIMFilterData.h"

namespace {

std::vector<OdUInt8> g_prefix;  // the object part and the two levels of a rebar object

OdDbMemoryFilerPtr filerOf(const std::vector<OdUInt8>& data) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setData(data);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!g_prefix.empty()) return 0;
  odInitialize(nullptr);
  YlRcIMFilterDataPtr filter(new YlRcIMFilterData, kOdRxObjAttach);
  OdDbMemoryFilerPtr f = filerOf({});
  static_cast<OdDbObject*>(filter.get())->OdDbObject::dwgOutFields(f.get());
  for (OdInt32 v : {31, 1001, 31, 1}) f->wrInt32(v);
  g_prefix = f->data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);
  std::vector<OdUInt8> record = g_prefix;
  record.insert(record.end(), data, data + size);
  YlRcIMFilterDataPtr filter(new YlRcIMFilterData, kOdRxObjAttach);
  try {
    filter->dwgInFields(filerOf(record).get());
  } catch (const OdError&) {
  }
  OdDbMemoryFilerPtr out = filerOf({});
  filter->dwgOutFields(out.get());
  return 0;
}
