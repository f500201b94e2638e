// A document's variables and the selection filter from variants built from random bytes: SetVariable
// and GetVariable, SetLispVariable with names of any characters, and the filter conversion with codes of
// any kind, never crash or leak; a value that does not convert writes nothing.
#include <cstdint>
#include <string>

#include "AutoDoc.h"
#include "AutoSelection.h"
#include "AutoValues.h"
#include "DbDatabase.h"
#include "OdaKit.h"
#include "sds.h"
#include "variants.h"

namespace {

// A value: mostly the variants of the other targets, sometimes a point object.
void value(Reader& r, VARIANT& v) {
  if (r.byte() % 5 == 0) {
    VariantInit(&v);
    ATL::CComObject<CAutoPoint>* p = nullptr;
    if (FAILED(ATL::CComObject<CAutoPoint>::CreateInstance(&p))) return;
    p->Init(nullptr, nullptr, r.byte(), r.byte(), r.byte());
    v.vt = VT_DISPATCH;
    p->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&v.pdispVal));
    return;
  }
  build(r, v, 0);
}

std::u16string name(Reader& r) {
  static const char16_t* known[] = {u"ELEVATION", u"limmax", u"CLAYER", u"TILEMODE", u"INSBASE", u"LTSCALE",
                                    u"TEXTSIZE", u"NOSUCH", u""};
  if (r.byte() & 1) return known[r.byte() % 9];
  std::u16string n;
  for (int i = r.byte() % 6; i > 0; --i) n += char16_t(r.byte() % 96 + 10);  // blanks, quotes, brackets...
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = (odInitialize(nullptr), true);
  (void)started;
  OdDbDatabasePtr db = OdDbDatabase::create();
  COrvaDoc doc(db.get());
  IDispatch* object = autoDocumentAutomation().create(&doc);
  if (!object) return 0;
  ORVA_AUTOMATION::IOrvaDocument* document = nullptr;
  object->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaDocument), reinterpret_cast<void**>(&document));
  Reader r{data, size};
  while (r.more() && document) {
    const uint8_t what = r.byte() % 3;
    VARIANT a, b;
    value(r, a);
    VariantInit(&b);
    const std::u16string n = name(r);
    BSTR bn = SysAllocStringLen(n.data(), UINT(n.size()));
    if (what == 0) {
      document->SetVariable(bn, a);
      VARIANT back;
      document->GetVariable(bn, &back);
      VariantClear(&back);
    } else if (what == 1) {
      document->SetLispVariable(bn, a);
      VARIANT back;
      document->GetLispVariable(bn, &back);
      VariantClear(&back);
    } else {
      // Codes as 16-bit or variant arrays (or anything), values of any kind.
      VARIANT codes;
      if (r.byte() & 1) {
        const ULONG count = r.byte() % 5;
        VariantInit(&codes);
        codes.vt = VT_ARRAY | VT_I2;
        codes.parray = SafeArrayCreateVector(VT_I2, int32_t(r.byte() % 2), count);
        int32_t lo = 0;
        SafeArrayGetLBound(codes.parray, 1, &lo);
        for (ULONG i = 0; i < count; ++i) {
          int16_t code = int16_t(int8_t(r.byte())) * (r.byte() % 9);
          int32_t at = lo + int32_t(i);
          SafeArrayPutElement(codes.parray, &at, &code);
        }
        VariantClear(&a);
        VariantInit(&a);
        a.vt = VT_ARRAY | VT_VARIANT;
        a.parray = SafeArrayCreateVector(VT_VARIANT, lo, count + (r.byte() % 7 == 0 ? 1 : 0));
        for (int32_t i = 0; i < int32_t(count); ++i) {
          VARIANT e;
          value(r, e);
          int32_t at = lo + i;
          SafeArrayPutElement(a.parray, &at, &e);
          VariantClear(&e);
        }
      } else {
        build(r, codes, 0);
      }
      sds_resbuf* list = nullptr;
      autoFilterToResbuf(codes, a, &list);
      sds_relrb(list);
      VariantClear(&codes);
    }
    SysFreeString(bn);
    VariantClear(&a);
    VariantClear(&b);
  }
  if (document) document->Release();
  object->Release();
  return 0;
}
