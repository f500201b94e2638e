// The text items' records over the tagged field stream of the kit's memory filer. Nothing read may
// crash; what was read files itself again and reads back the same.
#include <cstddef>
#include <cstdint>

#include "DbMemoryFiler.h"
#include "DescString.h"
#include "OdError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setData(data, size);
  try {
    DescStringArray strings;
    strings.appendCopy(DescString(u"&N&P&D1", 0));
    const OdResult read = strings.dwgInFields(f.get());
    if (read != eOk && strings.length() != 1) __builtin_trap();  // a refused block changed the array
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    strings.dwgOutFields(out.get());
    out->rewind();
    DescStringArray again;
    if (again.dwgInFields(out.get()) != eOk || again.length() != strings.length()) __builtin_trap();
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}
