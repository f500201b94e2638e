// Extended data from client arrays built from random bytes (codes and values of any variant type,
// nested arrays, mismatched bounds): XDataVariantsToResBuf and SetXData answer, never crash or leak.
#include <cstdint>
#include <vector>

#include "AutoEntities.h"
#include "variants.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "OdaKit.h"

namespace {

// Codes: mostly the extended-data range, as 16-bit arrays or variant arrays.
void codes(Reader& r, VARIANT& v, ULONG n) {
  VariantInit(&v);
  const bool asVariants = r.byte() & 1;
  v.vt = VT_ARRAY | (asVariants ? VT_VARIANT : VT_I2);
  v.parray = SafeArrayCreateVector(asVariants ? VT_VARIANT : VT_I2, 0, n);
  static const int16_t common[] = {1001, 1000, 1002, 1003, 1004, 1005, 1010, 1040, 1070, 1071, 290, 280, 330};
  for (int32_t i = 0; i < int32_t(n); ++i) {
    uint8_t b = r.byte();
    // A byte below 200 picks from the table by its remainder, a higher one is multiplied by seven:
    // 14 picks index 1, which is 1000, while 200 gives 1400 and 255 gives 1785.
    int16_t code = b < 200 ? common[b % 13] : int16_t(b * 7);
    // An odd byte forces the opening code to 1001: 15 would have picked 1002, while 14 keeps its
    // 1000.
    if (i == 0 && (b & 1)) code = 1001;
    if (asVariants) {
      VARIANT e;
      if (b % 5 == 0) build(r, e, 1);
      else VariantInit(&e), e.vt = VT_I2, e.iVal = code;
      // The array stores its own copy, so the local variant still has to be cleared.
      SafeArrayPutElement(v.parray, &i, &e);
      VariantClear(&e);
    } else {
      SafeArrayPutElement(v.parray, &i, &code);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser starts the kit once per process, ahead of the first database.
  static bool started = (odInitialize(nullptr), true);
  (void)started;
  OdDbDatabasePtr db = OdDbDatabase::create();
  COrvaDoc doc(db.get());
  Reader r{data, size};
  ATL::CComObject<CAutoMSpace>* space = nullptr;
  if (FAILED(CAutoMSpace::create(&space))) return 0;
  space->AddRef();
  space->setDocument(&doc);
  ORVA_AUTOMATION::IOrvaLine* line = nullptr;
  space->AddLine(nullptr, nullptr, &line);  // refused: null points
  OdDbObjectPtr kitLine = OdDbLine::createObject();
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
  ms->appendOdDbEntity(OdDbEntity::cast(kitLine).get());
  IDispatch* wrapper = nullptr;
  space->WrapEntity(kitLine, &wrapper);
  ORVA_AUTOMATION::IOrvaEntity* entity = nullptr;
  if (wrapper) wrapper->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaEntity), reinterpret_cast<void**>(&entity));
  // Past the end the reader yields zeros, so a round already begun completes and the loop then
  // stops.
  while (r.more()) {
    const ULONG n = r.byte() % 6;
    VARIANT types, values;
    if (r.byte() & 1) {
      // A drawn byte divisible by three makes the codes one longer than the values: n of 3 gives
      // four codes against three values.
      codes(r, types, n + (r.byte() % 3 == 0 ? 1 : 0));
      VariantInit(&values);
      values.vt = VT_ARRAY | VT_VARIANT;
      values.parray = SafeArrayCreateVector(VT_VARIANT, 0, n);
      for (int32_t i = 0; i < int32_t(n); ++i) {
        VARIANT e;
        build(r, e, 0);
        SafeArrayPutElement(values.parray, &i, &e);
        VariantClear(&e);
      }
    } else {
      build(r, types, 0);
      build(r, values, 0);
    }
    OdResBufPtr chain;
    XDataVariantsToResBuf(types, values, db.get(), chain);
    if (entity) {
      entity->SetXData(types, values);
      VARIANT t, v;
      VariantInit(&t);
      VariantInit(&v);
      entity->GetXData(nullptr, &t, &v);
      VariantClear(&t);
      VariantClear(&v);
    }
    VariantClear(&types);
    VariantClear(&values);
  }
  // QueryInterface gave entity its own reference, so it and wrapper are released separately.
  if (entity) entity->Release();
  if (wrapper) wrapper->Release();
  space->Release();
  return 0;
}
