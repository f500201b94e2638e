// The layer manager's layers in the working drawing: the layer of a name under a key word is "K<key
// word>-<name>", made when the drawing lacks it. The other exports come from the binding tests' double.
#include <cstdint>
#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT OdDbStub* MakeConcreteLayer(const char16_t* name, uint16_t keyWord, uint16_t, const char16_t*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return nullptr;
  const OdString layerName((u"K" + win::intToText(keyWord) + u"-" + std::u16string(name ? name : u"")).c_str());
  try {
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId id = table->getAt(layerName);
    if (id.isNull()) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(layerName);
      id = table->add(layer.get());
    }
    return id;
  } catch (const OdError&) {
    return nullptr;
  }
}
