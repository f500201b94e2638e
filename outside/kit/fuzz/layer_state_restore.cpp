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
    for (std::uint8_t n = byte() % 32; n > 0 && !done(); --n) s += char16_t(byte());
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  Input in(data, size);
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDatabasePtr other = OdDbDatabase::create();
  const OdDbObjectId walls = addLayer(db, u"WALLS");
  const OdDbObjectId gone = addLayer(db, u"GONE");
  OdDbLayerTableRecordPtr(gone.safeOpenObject(OdDb::kForWrite))->erase();
  const std::vector<OdDbObjectId> ids = {walls, gone, db->getLayerZeroId(), db->getLinetypeContinuousId(),
                                         other->getLayerZeroId(), db->getModelSpaceId(), db->getLayerTableId(),
                                         OdDbObjectId()};
  const int mask = (in.byte() << 8 | in.byte()) & 0xFFFF;
  const int flags = in.byte() & 7;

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
