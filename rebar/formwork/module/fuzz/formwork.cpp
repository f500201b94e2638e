// The readers of the formwork's record and of the 2D formwork cut's record (a copy's, with its picture)
// over the tagged field stream of the kit's memory filer, and the formwork's DXF reader over the input taken
// as DXF text. Nothing read may crash; whatever was read files itself again.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbDxfFiler.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"

namespace {
OdDbDatabase* g_db = nullptr;

OdDbMemoryFilerPtr filerOver(const uint8_t* data, size_t size, OdDb::FilerType type) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(type);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setData(data, size);
  return f;
}

template <class T>
void readAndFile(const uint8_t* data, size_t size, OdDb::FilerType type) {
  try {
    OdSmartPtr<T> object = T::createObject();
    OdDbMemoryFilerPtr in = filerOver(data, size, type);
    object->dwgInFields(in.get());
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    out->setFilerType(type);
    object->dwgOutFields(out.get());
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
}
// The input as the groups of a DXF object record.
void readDxf(const uint8_t* data, size_t size) {
  try {
    const std::vector<OdDbDxfGroup> groups = odDbDxfGroups(reinterpret_cast<const char*>(data), size);
    OdDbDxfReaderPtr reader = OdDbDxfReader::create(g_db, groups.data(), groups.size());
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    formwork->dxfInFields(reader.get());
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    formwork->dwgOutFields(out.get());
    out->seek(0, OdDb::kSeekFromStart);
    YlRcFormwork::createObject()->dwgInFields(out.get());
  } catch (const OdError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (g_db) return 0;
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoFormwork.orx"), false).detach();
  g_db = OdDbDatabase::create().detach();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
  readAndFile<YlRcFormwork>(data, size, OdDb::kFileFiler);
  readAndFile<YlRcFormworkCut2d>(data, size, OdDb::kCopyFiler);
  readDxf(data, size);
  return 0;
}
