// Restoring a layer state whose record holds items of any kind: codes of the state's items and others,
// values of any size, ids of layers, linetypes, erased records, another drawing's layer and objects of
// other classes. The restore applies what names something usable and passes over the rest; the state is
// then described, saved over and restored again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DbDictionary.h"
#include "DbLayerState.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "OdError.h"
#include "fuzz_layer_state_items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  FuzzInput in{data, size};
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDatabasePtr other = OdDbDatabase::create();
  const OdDbObjectId walls = fuzzAddLayer(db, u"WALLS");
  const OdDbObjectId gone = fuzzAddLayer(db, u"GONE");
  OdDbLayerTableRecordPtr(gone.safeOpenObject(OdDb::kForWrite))->erase();
  const std::vector<OdDbObjectId> ids = {walls, gone, db->getLayerZeroId(), db->getLinetypeContinuousId(),
                                         other->getLayerZeroId(), db->getModelSpaceId(), db->getLayerTableId(),
                                         OdDbObjectId()};
  const int mask = (in.byte() << 8 | in.byte()) & 0xFFFF;
  const int flags = in.byte() & 7;

  OdResBufPtr head = fuzzLayerStateItems(in, ids);

  OdDbDictionaryPtr states = OdDbLayerState::dictionaryId(db, true).safeOpenObject(OdDb::kForWrite);
  OdDbXrecordPtr record = OdDbXrecord::createObject();
  states->setAt(u"Fuzz", record);
  record->setFromRbChain(head, db);
  record.release();
  states.release();

  OdDbLayerState::restore(db, u"Fuzz", flags, mask);
  OdDbLayerState::description(db, u"Fuzz");
  OdDbLayerState::setDescription(db, u"Fuzz", u"checked");
  OdDbLayerState::save(db, u"Fuzz", mask);
  OdDbLayerState::restore(db, u"Fuzz", flags, mask);
  return 0;
}
