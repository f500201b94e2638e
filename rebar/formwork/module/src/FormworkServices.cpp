#include "FormworkServices.h"

#include <cmath>

#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "FormworkState.h"
#include "LayerLocks.h"
#include "OdError.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"
#include "YlRcEdUIContext.h"
#include "YlRcFormwork.h"
#include "YlTzEntity.h"
#include "sds.h"
#include "ui/user.h"

namespace {

OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// The working drawing's layer table; null (the text reported) when it cannot be had.
OdDbLayerTablePtr openLayerTable(OdDb::OpenMode mode, const char16_t* failure) {
  OdDbDatabase* db = workingDatabase();
  OdDbObjectPtr object;
  OdDbLayerTablePtr table;
  if (db && db->getLayerTableId().openObject(object, mode) == eOk) table = OdDbLayerTable::cast(object);
  if (table.isNull()) ReportError(failure);
  return table;
}

OdDbLayerTableRecordPtr openLayer(const OdDbObjectId& id, OdDb::OpenMode mode) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return OdDbLayerTableRecordPtr();
  return OdDbLayerTableRecord::cast(object);
}

YlRcEdUIContext*& contextMenu() {
  static YlRcEdUIContext* menu = nullptr;
  return menu;
}

const char16_t kDoubleClickModule[] = u"PvReoDoubleClick.orx";

}  // namespace

// ---- layers

// The binding's last argument is the layer manager's linetype text: the flag has no place in it and goes
// nowhere.
OdDbObjectId PrepareConcreteLayer(const char16_t* name, int code, int) {
  TZConcreteLayer layers;
  const OdDbObjectId id = layers.makeConcreteLayer(name, 1, code, nullptr);
  OdDbLayerTableRecordPtr layer = openLayer(id, OdDb::kForWrite);
  if (!layer.isNull()) {
    layer->setIsFrozen(false);
    if (layer->isLocked()) {
      Formwork::Global().unlockedLayers.append(id);
      layer->setIsLocked(false);
    }
  }
  return id;
}

OdDbObjectId CreateLayer(const char16_t* name) {
  OdDbLayerTablePtr table = openLayerTable(OdDb::kForWrite, u"Cannot get layer table");
  if (table.isNull()) return OdDbObjectId();
  OdDbLayerTableRecordPtr layer;
  OdDbObjectId id;
  try {
    layer = NewLayerRecord(table->database(), OdString(name ? name : u""));
    id = table->add(layer.get());
  } catch (const OdError&) {
    id = OdDbObjectId();
  }
  if (!id.isValid()) {
    if (!layer.isNull() && layer->objectId().isValid()) layer->erase();
    ReportError(u"Cannot create layer");
    return OdDbObjectId();
  }
  return id;
}

int LayerExists(const char16_t* name) {
  OdDbLayerTablePtr table = openLayerTable(OdDb::kForRead, u"Cannot get a table");
  if (table.isNull()) return -1;
  // The table's own look-up compares names without regard to case and passes over erased records.
  return table->getAt(OdString(name ? name : u"")).isNull() ? 0 : 1;
}

int AskCreateLayer(const char16_t* name) {
  HMODULE library = LoadLibraryW(u"PvReoFormwork.dll");
  if (!library) return -1;
  using LayerNoExistsFn = int32_t (*)(HWND owner, const char16_t* name);
  LayerNoExistsFn ask = GetProcAs<LayerNoExistsFn>(library, "LayerNoExists");
  int answer = -1;
  if (ask) {
    void* main = nullptr;
    sds_getmainhwnd(&main);
    const int32_t box = ask(static_cast<HWND>(main), name);
    answer = box == 6 ? 1 : box == 7 ? 0 : -1;
  }
  FreeLibrary(library);
  return answer;
}

int SetEntitiesLayer(const OdArray<OdDbObjectId>& ids, const char16_t* name) {
  if (LayerExists(name) == 0) {
    const int agreed = AskCreateLayer(name);
    if (agreed != 1) return agreed;
    if (CreateLayer(name).isNull()) return -1;
  }
  const OdString layerName(name ? name : u"");
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    OdDbEntityPtr entity = OdDbEntity::cast(object);
    if (entity.isNull()) continue;
    try {
      entity->setLayer(layerName, true);
    } catch (const OdError&) {
      // A layer the kit refuses leaves the entity where it was.
    }
  }
  return 1;
}

// The kit's refusal to open an object on a locked layer for write.
constexpr int kOnLockedLayer = 95;

// The kit opens an entity on a locked layer for write all the same: the lock is asked for here too, so the
// layer is unlocked and handed back as after the kit's refusal.
int OpenFormworkForWrite(YlRcFormworkPtr& formwork, const OdDbObjectId& id, OdDbObjectId& layerId) {
  layerId = OdDbObjectId();
  formwork.release();
  OdDbObjectPtr object;
  int status = id.openObject(object, OdDb::kForWrite);
  if (status == eOk) {
    formwork = YlRcFormwork::cast(object);
    if (formwork.isNull()) return eNotThatKindOfClass;
    OdDbLayerTableRecordPtr layer = openLayer(formwork->layerId(), OdDb::kForWrite);
    if (!layer.isNull() && layer->isLocked()) {
      layer->setIsLocked(false);
      layerId = formwork->layerId();
    }
    return eOk;
  }
  if (status != kOnLockedLayer) return status;
  OdDbObjectId layer;
  {
    OdDbObjectPtr reading;
    status = id.openObject(reading, OdDb::kForRead);
    if (status != eOk) return status;
    OdDbEntityPtr entity = OdDbEntity::cast(reading);
    if (entity.isNull()) return eNotThatKindOfClass;
    layer = entity->layerId();
  }
  {
    OdDbObjectPtr layerObject;
    status = layer.openObject(layerObject, OdDb::kForWrite);
    if (status != eOk) return status;
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(layerObject);
    if (record.isNull()) return eNotThatKindOfClass;
    record->setIsLocked(false);
  }
  layerId = layer;
  status = id.openObject(object, OdDb::kForWrite);
  if (status == eOk) {
    formwork = YlRcFormwork::cast(object);
    if (formwork.isNull()) return eNotThatKindOfClass;
  }
  return status;
}

bool IsEntityLayerLocked(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return true;
  OdDbEntityPtr entity = OdDbEntity::cast(object);
  if (entity.isNull()) return true;
  // An entity appended without the drawing's defaults has no layer: it draws on "0".
  OdDbObjectId layerId = entity->layerId();
  if (layerId.isNull() && entity->database()) layerId = entity->database()->getLayerZeroId();
  OdDbLayerTableRecordPtr layer = openLayer(layerId, OdDb::kForRead);
  return layer.isNull() || layer->isLocked();
}

int RelockLayers() {
  const OdArray<OdDbObjectId>& layers = Formwork::Global().unlockedLayers;
  for (const OdDbObjectId& id : layers) LockLayer(id);
  return static_cast<int>(layers.size());
}

// ---- colours

uint32_t AciToRgb(int index) {
  // The kit's palette, the one the host draws with, as a COLORREF (red in the low byte); by block, by
  // layer and anything outside the indexes give 0.
  if (index <= 0 || index >= 256) return 0;
  const uint32_t rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(index)) & 0xFFFFFF;
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// ---- the start-up's services

void InstallContextMenu() {
  if (contextMenu()) return;
  contextMenu() = new YlRcEdUIContext();
  ovedAddObjectContextMenu(YlTzEntity::desc(), contextMenu(), nullptr);
}

void UninstallContextMenu() {
  YlRcEdUIContext* menu = contextMenu();
  if (!menu) return;
  ovedRemoveObjectContextMenu(YlTzEntity::desc(), menu);
  delete menu;
  contextMenu() = nullptr;
}

YlRcEdUIContext* ContextMenu() { return contextMenu(); }

bool LoadDoubleClickModule() {
  try {
    return !odrxDynamicLinker()->loadModule(OdString(kDoubleClickModule), true).isNull();
  } catch (const OdError&) {
    return false;
  }
}

void UnloadDoubleClickModule() {
  try {
    odrxDynamicLinker()->unloadModule(OdString(kDoubleClickModule));
  } catch (const OdError&) {
  }
}

void LoadLogModule() {
  bool logging = false;
  {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module) return;
    if (registry.openTzKey(u"PvReoLogApp", nullptr)) {
      uint32_t value = 1;
      logging = registry.GetTzDword(u"LogToFile_2018", &value) && value != 0;
      registry.CloseTzKey();
    }
  }
  if (!logging) return;
  try {
    odrxDynamicLinker()->loadModule(OdString(u"PvReoLog.orx"), true);
  } catch (const OdError&) {
  }
}

HMODULE& BitmapMenuLibrary() {
  static HMODULE library = nullptr;
  return library;
}

void RestoreCmdEcho() {
  int16_t& saved = Formwork::Global().savedCmdEcho;
  if (saved == -1) return;
  sds_resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = saved;
  sds_setvar(u"cmdecho", &value);
  saved = -1;
}

void ReportError(const char16_t*) {}

// ---- exports

extern "C" {

// The text goes to the host's command line, the main window taking the keyboard first.
PVREOFORMWORK_API void SendCommandFw(const char16_t* text) {
  try {
    void* main = nullptr;
    if (sds_getmainhwnd(&main) == RTNORM && main) SetFocus(static_cast<HWND>(main));
    SendStringToExecute(nullptr, text, 0, 0);
  } catch (...) {
  }
}

OdDbObjectId* MakeLayerUniversal(OdDbObjectId* out, int16_t code, const char16_t* name, uint8_t useKeyWord) {
  OdDbObjectId id;
  try {
    TZConcreteLayer layers;
    char16_t keyWord[256] = {};
    const char16_t* layerName = name;
    if (useKeyWord && layers.GetKeyWordUser && layers.GetKeyWordUser(name, static_cast<uint16_t>(code), keyWord)) {
      keyWord[255] = 0;
      layerName = keyWord;
    }
    id = layers.makeConcreteLayer(layerName, code, 0, nullptr);
  } catch (...) {
    id = OdDbObjectId();
  }
  if (out) *out = id;
  return out;
}

int32_t GetAcadBackColorsRGB_Arx(int32_t* colour) {
  try {
    sds_resbuf value{};
    if (!colour || sds_getvar(u"BKGCOLOR", &value) != RTNORM) return 1;
    int index = -1;
    if (value.restype == RTSHORT) {
      index = value.resval.rint;
    } else if (value.restype == RTLONG) {
      // The host keeps the background as a kit colour: an index colour, or a true colour taken as it is.
      OdCmEntityColor c;
      c.setColor(static_cast<OdUInt32>(value.resval.rlong));
      if (c.isByColor()) {
        *colour = static_cast<int32_t>(c.red() | c.green() << 8 | c.blue() << 16);
        return 1;
      }
      if (c.isByACI()) index = c.colorIndex();
    }
    if (index >= 0) *colour = static_cast<int32_t>(AciToRgb(index));
  } catch (...) {
  }
  return 1;
}

}  // extern "C"
