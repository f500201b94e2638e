// System variables through the host's C interface.
#include "Sysvars.h"

#include <cstdlib>

#include "sds.h"

namespace autosys {
namespace {
// Reads and writes the host's system variables through sds_getvar and sds_setvar, one result
// buffer per call. The buffer's restype tells which member of its union holds the value, so it is
// tested before a read and set before a write. Any answer but kNormal becomes E_FAIL. Text the
// host returns is freed here.
constexpr int32_t kNormal = 5100;
constexpr int16_t kReal = 5001, kShort = 5003, kText = 5005, kPoint = 5009, kLong = 5010;
}  // namespace

HRESULT readText(const char16_t* name, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != kNormal) return E_FAIL;
  if (rb.restype != kText) return E_FAIL;
  *pVal = SysAllocString(rb.resval.rstring ? rb.resval.rstring : u"");
  std::free(rb.resval.rstring);
  return S_OK;
}

HRESULT writeText(const char16_t* name, const char16_t* value) {
  sds_resbuf rb{};
  rb.restype = kText;
  rb.resval.rstring = const_cast<char16_t*>(value ? value : u"");
  return sds_setvar(name, &rb) == kNormal ? S_OK : E_FAIL;
}

HRESULT readInt(const char16_t* name, int32_t& value) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != kNormal) return E_FAIL;
  if (rb.restype == kShort) value = rb.resval.rint;
  else if (rb.restype == kLong) value = rb.resval.rlong;
  else if (rb.restype == kReal) value = int32_t(rb.resval.rreal);
  else {
    if (rb.restype == kText) std::free(rb.resval.rstring);
    return E_FAIL;
  }
  return S_OK;
}

// Reads the variable first to learn its width. A value of 40000 for a 16-bit variable is refused,
// since it would wrap in the cast; a variable that cannot be read is written as a long.
HRESULT writeInt(const char16_t* name, int32_t value) {
  sds_resbuf now{};
  const bool isShort = sds_getvar(name, &now) == kNormal && now.restype == kShort;
  if (now.restype == kText) std::free(now.resval.rstring);
  sds_resbuf rb{};
  if (isShort) {
    if (value < INT16_MIN || value > INT16_MAX) return E_FAIL;
    rb.restype = kShort;
    rb.resval.rint = int16_t(value);
  } else {
    rb.restype = kLong;
    rb.resval.rlong = value;
  }
  return sds_setvar(name, &rb) == kNormal ? S_OK : E_FAIL;
}

HRESULT readPoint(const char16_t* name, double xyz[3]) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != kNormal || rb.restype != kPoint) return E_FAIL;
  for (int i = 0; i < 3; ++i) xyz[i] = rb.resval.rpoint[i];
  return S_OK;
}

HRESULT writePoint(const char16_t* name, const double xyz[3]) {
  sds_resbuf rb{};
  rb.restype = kPoint;
  for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = xyz[i];
  return sds_setvar(name, &rb) == kNormal ? S_OK : E_FAIL;
}

}  // namespace autosys
