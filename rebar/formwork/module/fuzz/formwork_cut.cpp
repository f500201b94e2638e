// The formwork cut's record reader (with its owner part and shape blocks) over the tagged field stream of
// the kit's memory filer, and its DXF reader over the input taken as DXF text. Nothing read may crash;
// whatever was read files itself again.
#include <cstddef>
#include <cstdint>

#include "DbDatabase.h"
#include "DbDxfFiler.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcFormworkCut.h"

namespace {
OdDbDatabase* g_db = nullptr;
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
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(g_db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setData(data, size);
  try {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->dwgInFields(f.get());
    for (uint32_t i = 0; i < cut->length(); ++i) (*cut)[i];
    (*cut)(cut->lengthReference());
    cut->isTempCut();
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    cut->dwgOutFields(out.get());
  } catch (const OdError&) {
    // A kit error thrown by the stream is an answer, not a crash.
  }
  try {
    const std::vector<OdDbDxfGroup> groups = odDbDxfGroups(reinterpret_cast<const char*>(data), size);
    OdDbDxfReaderPtr reader = OdDbDxfReader::create(g_db, groups.data(), groups.size());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->dxfInFields(reader.get());
    OdGeVector3d depth;
    cut->getCutDepth(depth);
    cut->getDefaultPlanAngle();
    OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
    cut->dwgOutFields(out.get());
  } catch (const OdError&) {
  }
  return 0;
}
