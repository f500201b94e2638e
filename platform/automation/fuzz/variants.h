// Variants built from random bytes for the automation fuzz targets: numbers, texts, booleans, empty, and
// arrays of doubles or of variants (nesting bounded).
#pragma once

#include <cstddef>
#include <cstdint>

#include "com/com.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  bool more() const { return at < size; }
};

// One variant: a number, a text, an array of doubles or of variants (nesting bounded).
void build(Reader& r, VARIANT& v, int depth) {
  VariantInit(&v);
  switch (r.byte() % 8) {
    case 0: v.vt = VT_I2; v.iVal = int16_t(r.byte() | (r.byte() << 8)); break;
    case 1: v.vt = VT_I4; v.lVal = int32_t(r.byte()) * 997 - 1000; break;
    case 2: v.vt = VT_R8; v.dblVal = double(int8_t(r.byte())) / 3.0; break;
    case 3: {
      char16_t text[4] = {char16_t('0' + r.byte() % 40), char16_t('A' + r.byte() % 26), 0, 0};
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocString(text);
      break;
    }
    case 4: {
      const ULONG n = r.byte() % 5;
      v.vt = VT_ARRAY | VT_R8;
      v.parray = SafeArrayCreateVector(VT_R8, int32_t(r.byte() % 3), n);
      int32_t lo = 0;
      SafeArrayGetLBound(v.parray, 1, &lo);
      for (ULONG i = 0; i < n; ++i) {
        double d = r.byte();
        int32_t at = lo + int32_t(i);
        SafeArrayPutElement(v.parray, &at, &d);
      }
      break;
    }
    case 5: {
      if (depth > 1) break;
      const ULONG n = r.byte() % 4;
      v.vt = VT_ARRAY | VT_VARIANT;
      v.parray = SafeArrayCreateVector(VT_VARIANT, 0, n);
      for (int32_t i = 0; i < int32_t(n); ++i) {
        VARIANT e;
        build(r, e, depth + 1);
        SafeArrayPutElement(v.parray, &i, &e);
        VariantClear(&e);
      }
      break;
    }
    case 6: v.vt = VT_BOOL; v.boolVal = (r.byte() & 1) ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: break;  // empty
  }
}

}  // namespace
