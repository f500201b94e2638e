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
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "win/registry.h"

namespace {

class Input {
public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool done() const { return m_at >= m_size; }
  std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  std::int32_t int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return static_cast<std::int32_t>(v);
  }
  OdString text() {
    std::u16string s;
    for (std::uint8_t n = byte() % 24; n > 0 && !done(); --n) s += char16_t(byte() % 3 ? u'A' + byte() % 26 : byte());
    return OdString(s.c_str());
  }

private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

constexpr int kCodes[] = {91, 301, 290, 302, 330, 90, 62, 370, 331, 1, 390, 440, 5, 10, 40, 70, 1071, 1004};

OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  return layers->add(layer);
}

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
  Input in(data, size);
  OdDbDatabasePtr other = OdDbDatabase::create();
  const OdDbObjectId walls = addLayer(db, u"WALLS");
  const OdDbObjectId gone = addLayer(db, u"GONE");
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

  OdResBufPtr head, tail;
  for (int count = 0; !in.done() && count < 256; ++count) {
    const int code = kCodes[in.byte() % (sizeof kCodes / sizeof kCodes[0])];
    OdResBufPtr item = OdResBuf::newRb(code);
    try {
      switch (OdDxfCode::_getType(code)) {
        case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName: item->setString(in.text()); break;
        case OdDxfCode::Bool: item->setBool(in.byte() & 1); break;
        case OdDxfCode::Integer8: item->setInt8(OdInt8(in.byte())); break;
        case OdDxfCode::Integer16: item->setInt16(OdInt16(in.int32())); break;
        case OdDxfCode::Integer32: item->setInt32(in.int32()); break;
        case OdDxfCode::Integer64: item->setInt64(in.int32()); break;
        case OdDxfCode::Double: case OdDxfCode::Angle: item->setDouble(in.int32() / 7.0); break;
        case OdDxfCode::Point: item->setPoint3d(OdGePoint3d(in.byte(), in.byte(), in.byte())); break;
        case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId: case OdDxfCode::HardPointerId:
        case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId:
          item->setObjectId(ids[in.byte() % ids.size()]);
          break;
        default: break;
      }
    } catch (const OdError&) {
      continue;  // a value this code cannot hold
    }
    if (head.isNull()) head = item;
    else tail->setNext(item);
    tail = item;
  }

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
  WriteLayerStateEntries(db, u"Fuzz", entries, in.text());
  entries.clear();
  ReadLayerStateEntries(db, u"Fuzz", entries);
  IsLayerStateSameAsDrawing(db, u"Fuzz", same);
  RestoreLayerState(db, entries, kLsAll, OdDbObjectId::kNull);
  SaveLayerState(db, u"Fuzz", OdDbObjectId::kNull);
  ovDocManagerPtr()->closeDocument(curDoc());
  return 0;
}
