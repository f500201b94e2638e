// State records of any items (the state's codes and others, values of any size, ids of layers,
// linetypes, erased and foreign records and objects of other classes) read, compared with the drawing,
// restored globally and into a layout's viewport, written back and read again. Each input starts in a
// fresh drawing of the host, so runs do not build on one another.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLayerState.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "LayerStateStore.h"
#include "OdError.h"
#include "fuzz_layer_state_items.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "win/registry.h"

namespace {

bool start() {
  win::registrySetPath("/tmp/orva-fuzz-layer-states-" + std::to_string(::getpid()) + ".db");
  ovhost::Options options;
  options.nologo = true;
  return ovhost::start(options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = start();
  if (!started || size > 4096) return 0;
  if (ovDocManagerPtr()->appContextNewDocument(nullptr) != eOk) return 0;
  OdDbDatabase* db = curDoc()->database();
  FuzzInput in{data, size};
  OdDbDatabasePtr other = OdDbDatabase::create();
  const OdDbObjectId walls = fuzzAddLayer(db, u"WALLS");
  const OdDbObjectId gone = fuzzAddLayer(db, u"GONE");
  OdDbLayerTableRecordPtr(gone.safeOpenObject(OdDb::kForWrite))->erase();
  OdDbObjectId viewport;
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr port = OdDbViewport::createObject();
    viewport = paper->appendOdDbEntity(port);
  }
  if (in.byte() & 1) {
    db->setSysVar(u"PSTYLEMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(0)).get());
  }
  const std::vector<OdDbObjectId> ids = {walls, gone, db->getLayerZeroId(), db->getLinetypeContinuousId(),
                                         other->getLayerZeroId(), db->getModelSpaceId(), db->getLayerTableId(),
                                         viewport, db->getPlotStyleNameDictionaryId(), OdDbObjectId()};
  const int mask = (in.byte() << 8 | in.byte()) & 0xFFFF;

  OdResBufPtr head = fuzzLayerStateItems(in, ids);

  {
    OdDbDictionaryPtr states = OdDbLayerState::dictionaryId(db, true).safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    states->setAt(u"Fuzz", record);
    record->setFromRbChain(head, db);
  }

  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Fuzz", entries);
  bool same = false;
  IsLayerStateSameAsDrawing(db, u"Fuzz", same);
  RestoreLayerState(db, entries, mask, OdDbObjectId::kNull);
  RestoreLayerState(db, entries, mask, viewport);
  OdString last;
  MarkLastRestoredLayerState(db, u"Fuzz");
  GetLastRestoredLayerState(db, last);
  bool inLayout = false;
  IsLayerStateInLayout(db, u"Fuzz", inLayout);
  OdDbObjectIdArray layers;
  GetLayerStateLayerIds(db, u"Fuzz", layers);
  ConvertPlotStyleNamesToIds(db, u"Fuzz");
  WriteLayerStateEntries(db, u"Fuzz", entries, fuzzName(in));
  entries.clear();
  ReadLayerStateEntries(db, u"Fuzz", entries);
  IsLayerStateSameAsDrawing(db, u"Fuzz", same);
  RestoreLayerState(db, entries, kLsAll, OdDbObjectId::kNull);
  SaveLayerState(db, u"Fuzz", OdDbObjectId::kNull);
  ovDocManagerPtr()->closeDocument(curDoc());
  return 0;
}
