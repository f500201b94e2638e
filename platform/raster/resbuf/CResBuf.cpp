/*
 * Walks a linked list of typed host entries with one moving position. The copying search looks
 * ahead for a code and loses its place on a miss, while the cursor readers look only at the
 * current entry and stay put when it is of another kind, so a caller can try one reader after
 * another. Find and the type test start at the head and leave the position alone. Unless borrowed,
 * the list is released with its holder, which also ends the life of any entry or text pointer
 * taken from it.
 */
#include "CResBuf.h"

#include <algorithm>
#include <cstring>

#include "DbResBuf.h"
#include "win/text.h"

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
    // Codes from 5000 up are result types, not group codes, so those the switch above leaves out
    // hold nothing to copy. Lower codes are sized by their group: 70 gives 2 bytes, 91 gives 4.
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
        // A null `value` makes this a plain skip past the match. `value` must have room for the
        // entry's own type, since the size comes from the list and not from the caller.
        if (value) std::memcpy(value, &rb->resval, valueBytes(rb->restype));
        m_position = rb->rbnext;
        return RTNORM;
    }
    // After a miss, only a search from the head can succeed again.
    m_position = nullptr;
    return RTERROR;
}

namespace {

bool isStringEntry(int type)
{
    return type == 0 || type == 1 || type == 3 || (type >= 1000 && type <= 1003) || type == 1005 || type == RTSTR;
}

}  // namespace

int32_t CResBuf::GetUnsigned(uint32_t& value)
{
    const sds_resbuf* rb = m_position;
    if (!rb) return RTERROR;
    const int type = rb->restype;
    if (type == 70 || type == 71 || (type >= 280 && type <= 283) || type == 1004 || type == 1070 || type == RTSHORT)
        value = static_cast<uint16_t>(rb->resval.rint);
    else if (type == 1071 || type == RTLONG)
        value = static_cast<uint32_t>(rb->resval.rlong);
    else if (type == RTREAL) {
        // Pinned first: a real beyond the range (or none) has no integer to be.
        const double r = rb->resval.rreal;
        // A NaN is unequal to itself and becomes 0. The next cast goes through a signed 64-bit
        // integer because a negative double has no defined direct conversion to unsigned: -3.5
        // becomes -3, then 4294967293.
        const double pinned = r == r ? std::clamp(r, -2147483648.0, 4294967295.0) : 0.0;
        value = static_cast<uint32_t>(static_cast<int64_t>(pinned));
    } else
        return RTERROR;
    m_position = rb->rbnext;
    return RTNORM;
}

int32_t CResBuf::GetString(char16_t* buffer, int32_t length)
{
    const sds_resbuf* rb = m_position;
    if (!rb || !buffer || length < 1 || !isStringEntry(rb->restype)) return RTERROR;
    const char16_t* text = rb->resval.rstring ? rb->resval.rstring : u"";
    int32_t n = 0;
    // With `length` 6, "C:\a.png" gives the five characters "C:\a." and the terminator.
    for (; n < length - 1 && text[n]; ++n) buffer[n] = text[n];
    buffer[n] = 0;
    m_position = rb->rbnext;
    return RTNORM;
}

int32_t CResBuf::GetString(std::u16string& text)
{
    const sds_resbuf* rb = m_position;
    if (!rb || !isStringEntry(rb->restype)) return RTERROR;
    text = rb->resval.rstring ? rb->resval.rstring : u"";
    m_position = rb->rbnext;
    return RTNORM;
}

CResBuf::EntityType CResBuf::GetEntityType() const
{
    // The name may be stored under either code, so both are tried.
    const sds_resbuf* rb = Find(0);
    if (!rb) rb = Find(RTDXF0);
    if (!rb || !rb->resval.rstring) return kNoType;
    return win::compareNoCase(rb->resval.rstring, u"IMAGE") == 0 ? kImageType : kOtherType;
}

sds_resbuf* CResBuf::Find(int32_t groupCode) const
{
    for (sds_resbuf* rb = m_head; rb; rb = rb->rbnext)
        if (rb->restype == groupCode) return rb;
    return nullptr;
}

int32_t CResBuf::WriteBack(int32_t update) const { return m_head ? sds_entmod_ex(m_head, update) : RTERROR; }
