// The layer standard of the layer manager as the description commands meet it. A key word is made active
// unless the test refused it; the layer of a name under a key word is "K<key word>-<name>" in the working
// drawing (under the active key word when none is given), made when missing with the key word's number as
// its colour; the colour asked for is that layer's, 0 when the drawing lacks it, 7 while the test says the
// drawing has no layer manager object. The test may also have the next call throw. The other exports come
// from the binding tests' stand-in.
#include <cstdint>
#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

class YlRcLayerManager;

namespace {

uint16_t g_active = 0;
uint16_t g_refused = 0;
bool g_throw = false;
bool g_manager = true;
std::u16string g_log;

void throwWhenAsked() {
  if (!g_throw) return;
  g_throw = false;
  throw OdError(eInvalidInput);
}

OdString layerName(const char16_t* name, uint16_t keyWord) {
  return OdString((u"K" + win::intToText(keyWord) + u"-" + std::u16string(name ? name : u"")).c_str());
}

}  // namespace

// ---- what the tests set and read
EXPORT void LayerStandard_Refuse(uint16_t keyWord) { g_refused = keyWord; }
EXPORT void LayerStandard_ThrowNext() { g_throw = true; }
EXPORT void LayerStandard_HasManager(uint8_t has) { g_manager = has != 0; }
EXPORT const char16_t* LayerStandard_Log() { return g_log.c_str(); }
EXPORT void LayerStandard_Reset() {
  g_active = g_refused = 0;
  g_throw = false;
  g_manager = true;
  g_log.clear();
}

// ---- the layer manager's exports
EXPORT uint8_t SetActKeyWord(uint16_t keyWord) {
  throwWhenAsked();
  g_log += u"key " + win::intToText(keyWord) + u";";
  if (keyWord == g_refused) return 0;
  g_active = keyWord;
  return 1;
}

EXPORT OdDbStub* MakeConcreteLayer(const char16_t* name, uint16_t keyWord, uint16_t, const char16_t*) {
  throwWhenAsked();
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return nullptr;
  const OdString wanted = layerName(name, keyWord ? keyWord : g_active);
  g_log += u"layer " + std::u16string(wanted.c_str()) + u";";
  try {
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId id = table->getAt(wanted);
    if (id.isNull()) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(wanted);
      layer->setColorIndex(static_cast<OdInt16>(keyWord ? keyWord : g_active));
      id = table->add(layer.get());
    }
    return id;
  } catch (const OdError&) {
    return nullptr;
  }
}

EXPORT uint16_t FindColorUser(YlRcLayerManager*, const char16_t* name, uint16_t keyWord) {
  if (!g_manager) return 7;
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return 7;
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(table->getAt(layerName(name, keyWord)).openObject());
  return layer.isNull() ? 0 : static_cast<uint16_t>(layer->colorIndex());
}
