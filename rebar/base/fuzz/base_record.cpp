// The readers of drawing data of the base plug-in: the settings record (after a valid object part) and
// an id array. Inputs are the tagged field stream of the kit's memory filer; ids are handles resolved in
// a database. Whatever is read must not crash, and a refused record leaves the object readable.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "YlShDrawingSetting.h"

namespace {

OdDbDatabase* g_db = nullptr;
std::vector<OdUInt8> g_prefix;  // object part and the two levels of a settings object

OdDbMemoryFilerPtr filerOf(const std::vector<OdUInt8>& data) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setData(data);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  g_db = OdDbDatabase::create().detach();
  YlShDrawingSettingPtr setting(new YlShDrawingSetting(nullptr), kOdRxObjAttach);
  OdDbMemoryFilerPtr f = filerOf({});
  static_cast<OdDbObject*>(setting.get())->OdDbObject::dwgOutFields(f.get());
  for (OdInt32 v : {31, 1001, 31, 1}) f->wrInt32(v);
  g_prefix = f->data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  std::vector<OdUInt8> record = g_prefix;
  record.insert(record.end(), data, data + size);
  YlShDrawingSettingPtr setting(new YlShDrawingSetting(nullptr), kOdRxObjAttach);
  try {
    setting->dwgInFields(filerOf(record).get());
  } catch (const OdError&) {
  }
  // One store for every input: making one looks up its default texts, which costs more than the read.
  static TZDataStore* store = new TZDataStore;
  setting->getData(*store);

  auto* ids = new OdArray<OdDbObjectId>;
  OdDbMemoryFilerPtr f = filerOf(std::vector<OdUInt8>(data, data + size));
  YlTzEntity::readPtr(ids, f.get(), size ? data[0] % 5 : 0);
  delete ids;
  return 0;
}
