// The table's stream over the tagged field stream of the kit's memory filer: the entity levels, the rows
// and every version's fields. Nothing read may crash; a table that was read is laid out, drawn, gripped
// and exploded without harm, and files itself again into a stream that reads back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "TableCellScheme.h"
#include "YlShTable.h"

namespace {
OdDbDatabase* g_db = nullptr;
TableCellSchemeByBar* g_sketch = nullptr;

// Ids stand as handles of the one drawing: a stream's ids are never taken as addresses.
OdDbMemoryFilerPtr filer() {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlShTable::rxInit();
  g_db = OdDbDatabase::create().detach();
  oddbHostAppServices()->setWorkingDatabase(g_db);
  // One bar sketch lives for the whole run, so the scheme plug-in is bound once.
  g_sketch = new TableCellSchemeByBar();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  OdDbMemoryFilerPtr f = filer();
  f->setData(data, size);
  YlShTablePtr table = YlShTable::createObject();
  try {
    if (table->dwgInFields(f.get()) != eOk) return 0;
  } catch (const OdError&) {
    return 0;  // the filer's own failures
  }
  OdGiRecorder recorder;
  recorder.setDatabase(g_db);
  recorder.draw(table.get());
  OdGePoint3dArray grips;
  table->getGripPoints(grips);
  OdRxObjectPtrArray pieces;
  table->explode(pieces);
  OdDbMemoryFilerPtr out = filer();
  out->setStrict(true);
  table->dwgOutFields(out.get());
  out->rewind();
  YlShTablePtr again = YlShTable::createObject();
  if (again->dwgInFields(out.get()) != eOk || !out->atEnd()) __builtin_trap();
  OdDbMemoryFilerPtr second = filer();
  second->setStrict(true);
  again->dwgOutFields(second.get());
  if (second->data() != out->data()) __builtin_trap();
  return 0;
}
