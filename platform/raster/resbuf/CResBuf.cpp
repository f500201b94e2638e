#include "CResBuf.h"

#include <cstring>

#include "DbResBuf.h"

namespace {

// Bytes of the value an entry of this type holds; 0 for types without a value.
size_t valueBytes(int type)
{
    switch (type) {
    case RTSTR: case RTDXF0: return sizeof(char16_t*);
    case RTREAL: case RTANG: case RTORINT: return sizeof(sds_real);
    case RTPOINT: case RT3DPOINT: return sizeof(sds_point);
    case RTSHORT: return sizeof(int16_t);
    case RTLONG: return sizeof(int32_t);
    case RTENAME: case RTPICKS: case -1: case -2: return sizeof(sds_name);
    case -4: return sizeof(char16_t*);
    }
    if (type < 0 || type >= 5000) return 0;
    switch (OdDxfCode::_getType(type)) {
    case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName: case OdDxfCode::Handle:
        return sizeof(char16_t*);
    case OdDxfCode::Bool: case OdDxfCode::Integer8: case OdDxfCode::Integer16: return sizeof(int16_t);
    case OdDxfCode::Integer32: return sizeof(int32_t);
    case OdDxfCode::Integer64: return sizeof(int64_t);
    case OdDxfCode::Double: case OdDxfCode::Angle: return sizeof(sds_real);
    case OdDxfCode::Point: return sizeof(sds_point);
    case OdDxfCode::BinaryChunk: return sizeof(sds_binary);
    case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId: case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId: return sizeof(sds_name);
    default: return 0;
    }
}

}  // namespace

CResBuf::CResBuf() : m_tag(-1), m_position(nullptr), m_borrowed(0), m_head(nullptr) {}

CResBuf::CResBuf(sds_resbuf* head, bool borrowed)
    : m_tag(-1), m_position(head), m_borrowed(borrowed ? 1 : 0), m_head(head)
{
}

CResBuf::~CResBuf()
{
    if (m_head && !m_borrowed) sds_relrb(m_head);
    m_head = nullptr;
    m_position = nullptr;
}

int32_t CResBuf::GetValue(int32_t groupCode, void* value, bool fromStart)
{
    sds_resbuf* rb = fromStart ? m_head : m_position;
    if (!rb) return RTERROR;
    for (; rb; rb = rb->rbnext) {
        if (rb->restype != groupCode) continue;
        if (value) std::memcpy(value, &rb->resval, valueBytes(rb->restype));
        m_position = rb->rbnext;
        return RTNORM;
    }
    m_position = nullptr;
    return RTERROR;
}
