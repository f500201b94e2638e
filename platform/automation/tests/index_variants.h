// The keys a collection's Item takes, as plain variants: a position, a real and a borrowed text.
#pragma once

#include "auto_test_support.h"

inline VARIANT i4(int32_t v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}
inline VARIANT r8(double v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_R8;
  x.dblVal = v;
  return x;
}
// The variant borrows the text: the callee copies what it keeps.
inline VARIANT text(const Bstr& s) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BSTR;
  x.bstrVal = s.b;
  return x;
}
