// A layer state's record of items of any kind for the fuzz targets that restore states: codes of the
// state's items and others, values of any size, ids chosen from those given (layers, linetypes, erased
// and foreign records, objects of other classes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbSymbolTable.h"
#include "OdError.h"
#include "DbResBuf.h"
#include "fuzz_input.h"

inline std::int32_t fuzzInt32(FuzzInput& in)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | in.byte();
    return static_cast<std::int32_t>(v);
}

// A short name, mostly letters, so that some texts name the drawing's layers and linetypes.
inline OdString fuzzName(FuzzInput& in)
{
    std::u16string s;
    for (std::uint8_t n = in.byte() % 24; n > 0 && !in.done(); --n)
        s += char16_t(in.byte() % 3 ? u'A' + in.byte() % 26 : in.byte());
    return OdString(s.c_str());
}

inline OdDbObjectId fuzzAddLayer(OdDbDatabase* db, const char16_t* name)
{
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return layers->add(layer);
}

// At most 256 items, until the input ends.
inline OdResBufPtr fuzzLayerStateItems(FuzzInput& in, const std::vector<OdDbObjectId>& ids)
{
    static constexpr int kCodes[] = {91, 301, 290, 302, 330, 90, 62, 370, 331, 1, 390, 440, 5, 10, 40, 70, 1071, 1004};
    OdResBufPtr head, tail;
    for (int count = 0; !in.done() && count < 256; ++count) {
        const int code = kCodes[in.byte() % (sizeof kCodes / sizeof kCodes[0])];
        OdResBufPtr item = OdResBuf::newRb(code);
        try {
            switch (OdDxfCode::_getType(code)) {
                case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName: item->setString(fuzzName(in)); break;
                case OdDxfCode::Bool: item->setBool(in.byte() & 1); break;
                case OdDxfCode::Integer8: item->setInt8(OdInt8(in.byte())); break;
                case OdDxfCode::Integer16: item->setInt16(OdInt16(fuzzInt32(in))); break;
                case OdDxfCode::Integer32: item->setInt32(fuzzInt32(in)); break;
                case OdDxfCode::Integer64: item->setInt64(fuzzInt32(in)); break;
                case OdDxfCode::Double: case OdDxfCode::Angle: item->setDouble(fuzzInt32(in) / 7.0); break;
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
    return head;
}
