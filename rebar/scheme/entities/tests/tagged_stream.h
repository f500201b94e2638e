// The kit memory filer's tagged image written by hand, field by field, for golden streams.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "DbMemoryFiler.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class TaggedStream {
public:
  using F = OdDbMemoryFiler;
  TaggedStream& i32(int32_t v) { return field(F::kInt32, &v, 4); }
  TaggedStream& dbl(double v) { return field(F::kDouble, &v, 8); }
  TaggedStream& point(double x, double y, double z) { return triple(F::kPoint3d, x, y, z); }
  TaggedStream& vector(double x, double y, double z) { return triple(F::kVector3d, x, y, z); }
  TaggedStream& bytes(const void* data, uint32_t n) {
    field(F::kBytes, &n, 4);
    const auto* b = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
  }
  const std::vector<uint8_t>& data() const { return m_bytes; }

  // A filer in strict mode over the image, at its start.
  OdDbMemoryFilerPtr reader() const {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setData(m_bytes);
    f->setStrict(true);
    return f;
  }

private:
  TaggedStream& triple(F::FieldType type, double x, double y, double z) {
    const double v[3] = {x, y, z};
    return field(type, v, 24);
  }
  TaggedStream& field(F::FieldType type, const void* value, size_t n) {
    m_bytes.push_back(static_cast<uint8_t>(type));
    const auto* b = static_cast<const uint8_t*>(value);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
  }
  std::vector<uint8_t> m_bytes;
};

// What a record's writer puts into a fresh memory filer.
template <class Record>
std::vector<uint8_t> Written(const Record& record) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  record.writeDwg(f.get());
  return f->data();
}
