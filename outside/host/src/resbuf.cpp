// Result buffers of the C interface.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "ResbufKind.h"
#include "DbResBuf.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvResbuf.h"
#include "win/text.h"

namespace ovhost {

RbKind rbKind(int type) {
  switch (type) {
    case RTSTR: case RTDXF0: return RbKind::Text;  // RTDXF0: group 0 (the entity type) in a list
    case RTREAL: case RTANG: case RTORINT: return RbKind::Real;
    case RTPOINT: case RT3DPOINT: return RbKind::Point;
    case RTSHORT: return RbKind::Short;
    case RTLONG: return RbKind::Long;
    case RTENAME: case RTPICKS: return RbKind::Name;
    case RTNONE: case RTVOID: case RTLB: case RTLE: case RTDOTE: case RTNIL: case RTT: return RbKind::None;
    case -1: case -2: return RbKind::Name;
    case -3: case -4: return type == -4 ? RbKind::Text : RbKind::None;
  }
  if (type < 0 || type >= 5000) return RbKind::None;
  switch (OdDxfCode::_getType(type)) {
    case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName: case OdDxfCode::Handle:
      return RbKind::Text;
    case OdDxfCode::Bool: case OdDxfCode::Integer8: case OdDxfCode::Integer16: return RbKind::Short;
    case OdDxfCode::Integer32: return RbKind::Long;
    case OdDxfCode::Integer64: return RbKind::Int64;
    case OdDxfCode::Double: case OdDxfCode::Angle: return RbKind::Real;
    case OdDxfCode::Point: return RbKind::Point;
    case OdDxfCode::BinaryChunk: return RbKind::Binary;
    case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId: case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId:
      return RbKind::Name;
    default: return RbKind::None;
  }
}

void rbSetText(sds_resbuf* rb, std::u16string_view text) {
  auto* s = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (!s) return;
  std::memcpy(s, text.data(), text.size() * sizeof(char16_t));
  s[text.size()] = 0;
  rb->resval.rstring = s;
}

sds_resbuf* rbFromArgs(int32_t type, va_list& args) {
  sds_resbuf* head = nullptr;
  sds_resbuf** tail = &head;
  while (type != 0 && type != RTNONE) {
    // Group 0 is written RTDXF0 in a list, since 0 ends the arguments.
    sds_resbuf* rb = sds_newrb(type == RTDXF0 ? 0 : type);
    if (!rb) break;
    switch (rbKind(type == RTDXF0 ? 0 : type)) {
      case RbKind::Text: {
        const char16_t* t = va_arg(args, const char16_t*);
        rbSetText(rb, t ? std::u16string_view(t) : std::u16string_view());
        break;
      }
      case RbKind::Real: rb->resval.rreal = va_arg(args, double); break;
      case RbKind::Point: {
        const double* p = va_arg(args, const double*);
        if (p) {
          rb->resval.rpoint[0] = p[0];
          rb->resval.rpoint[1] = p[1];
          rb->resval.rpoint[2] = type == RTPOINT ? 0.0 : p[2];
        }
        break;
      }
      case RbKind::Short: rb->resval.rint = int16_t(va_arg(args, int)); break;
      case RbKind::Long: rb->resval.rlong = va_arg(args, int32_t); break;
      case RbKind::Int64: rb->resval.mnInt64 = va_arg(args, int64_t); break;
      case RbKind::Name: {
        const int64_t* n = va_arg(args, const int64_t*);
        if (n) {
          rb->resval.rlname[0] = n[0];
          rb->resval.rlname[1] = n[1];
        }
        break;
      }
      case RbKind::Binary: {
        const sds_binary* b = va_arg(args, const sds_binary*);
        if (b && b->clen > 0) {
          rb->resval.rbinary.buf = static_cast<char*>(std::malloc(size_t(b->clen)));
          if (rb->resval.rbinary.buf) {
            std::memcpy(rb->resval.rbinary.buf, b->buf, size_t(b->clen));
            rb->resval.rbinary.clen = b->clen;
          }
        }
        break;
      }
      case RbKind::None: break;
    }
    *tail = rb;
    tail = &rb->rbnext;
    type = va_arg(args, int32_t);
  }
  return head;
}

}  // namespace ovhost

using ovhost::RbKind;

extern "C" {

sds_resbuf* sds_newrb(int32_t type) {
  auto* rb = static_cast<sds_resbuf*>(std::calloc(1, sizeof(sds_resbuf)));
  if (rb) rb->restype = int16_t(type);
  return rb;
}

int32_t sds_relrb(sds_resbuf* rb) {
  while (rb) {
    sds_resbuf* next = rb->rbnext;
    RbKind kind = ovhost::rbKind(rb->restype);
    if (kind == RbKind::Text) std::free(rb->resval.rstring);
    if (kind == RbKind::Binary) std::free(rb->resval.rbinary.buf);
    std::free(rb);
    rb = next;
  }
  return RTNORM;
}

sds_resbuf* sds_buildlist(int32_t type, ...) {
  va_list args;
  va_start(args, type);
  sds_resbuf* head = ovhost::rbFromArgs(type, args);
  va_end(args);
  return head;
}

}  // extern "C"

// ---- the kit's chains

OdResBufPtr ConvertResbufSDSToOd(const sds_resbuf* chain, OdDbDatabase* database) {
  OdResBufPtr head, tail;
  for (const sds_resbuf* rb = chain; rb; rb = rb->rbnext) {
    OdResBufPtr out = OdResBuf::newRb(rb->restype);
    const OdDxfCode::Type kitType = OdDxfCode::_getType(rb->restype);
    switch (ovhost::rbKind(rb->restype)) {
      case RbKind::Text: {
        const OdString text(rb->resval.rstring ? rb->resval.rstring : u"");
        if (kitType == OdDxfCode::Handle) out->setHandle(OdDbHandle(text));
        else out->setString(text);
        break;
      }
      case RbKind::Real: out->setDouble(rb->resval.rreal); break;
      case RbKind::Point:
        out->setPoint3d(OdGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
        break;
      case RbKind::Short:
        if (kitType == OdDxfCode::Bool) out->setBool(rb->resval.rint != 0);
        else if (kitType == OdDxfCode::Integer8) out->setInt8(static_cast<OdInt8>(rb->resval.rint));
        else out->setInt16(rb->resval.rint);
        break;
      case RbKind::Long: out->setInt32(rb->resval.rlong); break;
      case RbKind::Int64: out->setInt64(rb->resval.mnInt64); break;
      case RbKind::Name: {
        OdDbObjectId id;
        ovdbGetObjectId(id, rb->resval.rlname);
        // An id of another drawing is not one of this database's.
        if (database && !id.isNull() && id.database() != database) id = OdDbObjectId();
        out->setObjectId(id);
        break;
      }
      case RbKind::Binary: {
        OdArray<OdUInt8> bytes;
        for (int i = 0; i < rb->resval.rbinary.clen && rb->resval.rbinary.buf; ++i)
          bytes.append(static_cast<OdUInt8>(rb->resval.rbinary.buf[i]));
        out->setBinaryChunk(bytes);
        break;
      }
      case RbKind::None: break;
    }
    if (tail.isNull()) head = out;
    else tail->setNext(out.get());
    tail = out;
  }
  return head;
}

sds_resbuf* ConvertResbufOdToSDS(const OdResBuf* chain) {
  sds_resbuf* head = nullptr;
  sds_resbuf** tail = &head;
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get()) {
    sds_resbuf* out = sds_newrb(rb->restype());
    if (!out) break;
    const OdDxfCode::Type kitType = OdDxfCode::_getType(rb->restype());
    try {
      switch (ovhost::rbKind(rb->restype())) {
        case RbKind::Text:
          ovhost::rbSetText(out, kitType == OdDxfCode::Handle ? std::u16string(rb->getHandle().ascii().c_str())
                                                              : std::u16string(rb->getString().c_str()));
          break;
        case RbKind::Real: out->resval.rreal = rb->getDouble(); break;
        case RbKind::Point: {
          const OdGePoint3d& p = rb->getPoint3d();
          out->resval.rpoint[0] = p.x;
          out->resval.rpoint[1] = p.y;
          out->resval.rpoint[2] = p.z;
          break;
        }
        case RbKind::Short:
          if (kitType == OdDxfCode::Bool) out->resval.rint = rb->getBool() ? 1 : 0;
          else if (kitType == OdDxfCode::Integer8) out->resval.rint = rb->getInt8();
          else out->resval.rint = rb->getInt16();
          break;
        case RbKind::Long: out->resval.rlong = rb->getInt32(); break;
        case RbKind::Int64: out->resval.mnInt64 = rb->getInt64(); break;
        case RbKind::Name: ovdbGetSdsName(out->resval.rlname, rb->getObjectId()); break;
        case RbKind::Binary: {
          const OdArray<OdUInt8>& bytes = rb->getBinaryChunk();
          // A host chunk counts its bytes in 16 bits.
          const size_t n = std::min<size_t>(bytes.size(), 32767);
          if (n > 0) {
            out->resval.rbinary.buf = static_cast<char*>(std::malloc(n));
            if (out->resval.rbinary.buf) {
              std::memcpy(out->resval.rbinary.buf, bytes.getPtr(), n);
              out->resval.rbinary.clen = static_cast<int16_t>(n);
            }
          }
          break;
        }
        case RbKind::None: break;
      }
    } catch (const OdError&) {
      // A buffer holding another kind of value than its code says: its value stays zero.
    }
    *tail = out;
    tail = &out->rbnext;
  }
  return head;
}

bool ovResbufHoldsText(int32_t type) { return ovhost::rbKind(type) == ovhost::RbKind::Text; }

void OrvaReleaseResbuf(sds_resbuf* chain) {
  if (chain) sds_relrb(chain);
}
