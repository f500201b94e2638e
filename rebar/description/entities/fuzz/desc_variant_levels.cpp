// The levels of the arc, line and side descriptions over the tagged field stream of the kit's memory
// filer; the first byte picks the kind. Nothing read may crash; a description read whole files itself
// again and reads back to the same record.
#include <cstddef>
#include <cstdint>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "YlShBarDescription.h"

namespace {

bool g_started = false;
const char16_t* const kKinds[] = {u"YlShBarArcDescription", u"YlShBarLineDescription", u"YlShBarSideDescription"};

OdDbMemoryFilerPtr filerOf(const uint8_t* data, size_t size) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);  // an id is a handle, never a pointer taken on trust
  if (data) f->setData(data, size);
  return f;
}

// A new description of the kind, made as the drawing reader makes it; null when not registered.
OdSmartPtr<YlShBarDescription> made(const char16_t* kind) {
  OdRxClassPtr c = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(kind)));
  return c.isNull() ? OdSmartPtr<YlShBarDescription>() : YlShBarDescription::cast(c->create());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_started) return 0;
  g_started = true;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoDescription.orx"), false).detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  if (size < 1) return 0;
  const char16_t* kind = kKinds[data[0] % 3];
  try {
    OdSmartPtr<YlShBarDescription> d = made(kind);
    if (d.isNull() || d->dwgInFields(filerOf(data + 1, size - 1).get()) != eOk) return 0;
    OdDbMemoryFilerPtr out = filerOf(nullptr, 0);
    d->dwgOutFields(out.get());
    out->rewind();
    OdSmartPtr<YlShBarDescription> again = made(kind);
    if (again->dwgInFields(out.get()) != eOk) __builtin_trap();
    OdDbMemoryFilerPtr second = filerOf(nullptr, 0);
    again->dwgOutFields(second.get());
    if (second->data() != out->data()) __builtin_trap();
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  return 0;
}
