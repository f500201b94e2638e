// Small exports the formwork dialog library and other modules call by name: lists of cuts and layers
// for its combo boxes, name checks, the layer-group button, a command sent to the host. No exception
// leaves them: a failure gives the export's failure answer.
#include <cstdint>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "FormworkServices.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "win/text.h"

namespace {

using NameCallback = void (*)(const char16_t* name);

bool startsWith(const char16_t* text, const char16_t* prefix) {
  while (*prefix)
    if (*text++ != *prefix++) return false;
  return true;
}

}  // namespace

extern "C" {

// The names of the current element's general cuts (type 3), in its cut order.
PVREOFORMWORK_API uint8_t GetUserCuts(NameCallback callback) {
  try {
    PvReoDbObjectPointer<YlRcFormwork> element(OdDbObjectId(GetActualFormwork()), OdDb::kForRead);
    if (element.openStatus() != eOk) return 0;
    OdArray<OdDbObjectId> cuts;
    element.object()->getFormworkCuts(cuts);
    for (const OdDbObjectId& id : cuts) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
      if (cut.openStatus() != eOk || cut.object()->getType() != CutType::kOther) continue;
      if (callback) callback(cut.object()->getName() ? cut.object()->getName() : u"");
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

// Every layer of the working drawing but the templates ("YlRcTemplate..."); the walk stops at a record
// that does not open.
PVREOFORMWORK_API uint8_t GetAcadLayers(NameCallback callback) {
  try {
    OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
    OdDbObjectPtr object;
    if (!db || db->getLayerTableId().openObject(object, OdDb::kForRead) != eOk) {
      ReportError(u"Cannot get a table");
      return 0;
    }
    OdDbLayerTablePtr table = OdDbLayerTable::cast(object);
    OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
    if (it.isNull()) {
      ReportError(u"Cannot get iterator");
      return 0;
    }
    for (; !it->done(); it->step()) {
      OdDbObjectPtr record;
      if (it->getRecordId().openObject(record, OdDb::kForRead) != eOk) break;
      OdDbSymbolTableRecordPtr layer = OdDbSymbolTableRecord::cast(record);
      if (layer.isNull()) break;
      const OdString name = layer->getName();
      if (startsWith(name.c_str(), u"YlRcTemplate")) continue;
      if (callback) callback(name.c_str());
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

PVREOFORMWORK_API uint8_t FormworkNameExists(const char16_t* name) {
  try {
    return YlRcFormwork::findName(name) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// 1 when no cut of the current element bears the name (compared without regard to case), 0 when one
// does, -1 when the element or one of its cuts does not open.
PVREOFORMWORK_API int32_t UniqueName(const char16_t* name) {
  try {
    PvReoDbObjectPointer<YlRcFormwork> element(OdDbObjectId(GetActualFormwork()), OdDb::kForRead);
    if (element.openStatus() != eOk) return -1;
    OdArray<OdDbObjectId> cuts;
    element.object()->getFormworkCuts(cuts);
    for (const OdDbObjectId& id : cuts) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
      if (cut.openStatus() != eOk) return -1;
      if (name && cut.object()->getName() && win::compareNoCase(cut.object()->getName(), name) == 0) return 0;
    }
    return 1;
  } catch (...) {
    return -1;
  }
}

// The layer manager's group parameters of a kind (the description dialogs' layer button).
PVREOFORMWORK_API int32_t LayerButtonUniversal(int32_t kind, int32_t flag) {
  try {
    TZConcreteLayer layers;
    if (layers.ParamsGroup) layers.ParamsGroup(static_cast<uint16_t>(kind), flag);
  } catch (...) {
  }
  return 1;
}

PVREOFORMWORK_API void ColumnCreate() {}

}  // extern "C"
