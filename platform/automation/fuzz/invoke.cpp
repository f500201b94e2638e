// Invoke on the library object and a point with random member ids, flags and arguments: an answer,
// never a crash or a leak.
#include <cstdint>
#include <cstring>
#include <vector>

#include "AutoValues.h"
#include "OrvaAuto.h"

using namespace ORVA_AUTOMATION;

// Decodes the input as a run of calls on one library object and one point that live through the
// whole run, so state left by one call meets the next. Each round takes a six-byte head choosing
// target, member, flags and argument count, then nine bytes per argument: a kind and its payload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IOrvaApplication* app = CreateOrvaAutoApplication();
  IOrvaLibrary* lib = nullptr;
  if (!app || FAILED(app->get_Library(&lib))) {
    if (app) app->Release();
    return 0;
  }
  IOrvaPoint* point = nullptr;
  lib->CreatePoint(1, 2, 3, &point);
  size_t at = 0;
  // Hands out whole chunks or null, so a tail shorter than a head ends the loop.
  auto take = [&](size_t n) -> const uint8_t* {
    if (size - at < n) return nullptr;
    const uint8_t* p = data + at;
    at += n;
    return p;
  };
  while (const uint8_t* head = take(6)) {
    IDispatch* target = (head[0] & 1) ? static_cast<IDispatch*>(point) : static_cast<IDispatch*>(lib);
    // Mostly real member ids (0x6002 and a small position), sometimes anything.
    DISPID id = (head[0] & 2) ? DISPID(0x60020000 | head[1]) : DISPID(int8_t(head[1]));
    const uint16_t flags = uint16_t(head[2] & 0x0f);
    const int count = head[3] % 5;
    std::vector<VARIANT> args(static_cast<size_t>(count));
    for (VARIANT& v : args) VariantInit(&v);
    std::vector<BSTR> texts;
    SAFEARRAY* arrays[5] = {};
    for (int i = 0; i < count; ++i) {
      VARIANT& v = args[size_t(i)];
      VariantInit(&v);
      const uint8_t* a = take(9);
      // With the input spent, the remaining arguments stay VT_EMPTY but still count in the call.
      if (!a) break;
      switch (a[0] % 7) {
        case 0: v.vt = VT_I4; std::memcpy(&v.lVal, a + 1, 4); break;
        case 1: v.vt = VT_R8; std::memcpy(&v.dblVal, a + 1, 8); break;
        case 2: v.vt = VT_BSTR; v.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(a + 1), 8); texts.push_back(v.bstrVal); break;
        // The point is lent without AddRef, so the arguments must not go through VariantClear;
        // texts and arrays are freed by their own lists.
        case 3: v.vt = VT_DISPATCH; v.pdispVal = (a[1] & 1) ? static_cast<IDispatch*>(point) : nullptr; break;
        case 4: v.vt = VT_ERROR; v.scode = DISP_E_PARAMNOTFOUND; break;
        case 5: v.vt = VT_ARRAY | VT_R8; v.parray = arrays[i] = SafeArrayCreateVector(VT_R8, 0, a[1] % 20); break;
        default: v.vt = VT_BOOL; v.boolVal = (a[1] & 1) ? VARIANT_TRUE : VARIANT_FALSE; break;
      }
    }
    DISPID named = DISPID_PROPERTYPUT;
    // A put must name its value, which comes first in args: flags 4 with two arguments gives the
    // value in args[0] and an index in args[1].
    const bool put = (flags & DISPATCH_PROPERTYPUT) && count > 0;
    DISPPARAMS params{args.data(), put ? &named : nullptr, UINT(args.size()), put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO ex{};
    UINT argErr = 0;
    target->Invoke(id, IID_NULL, 0, flags, &params, &result, &ex, &argErr);
    VariantClear(&result);
    for (BSTR b : texts) SysFreeString(b);
    // Unused slots are null, which SafeArrayDestroy accepts.
    for (SAFEARRAY* a : arrays) SafeArrayDestroy(a);
  }
  if (point) point->Release();
  lib->Release();
  app->Release();
  return 0;
}
