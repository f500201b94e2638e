/*
 * Forwards a selection request to a function exported by another module, which is loaded for the
 * call and let go afterwards. A missing module and a missing export both give 12; otherwise the
 * export's own result is returned.
 */
#include "BarSelection.h"

#include "win/module.h"

int32_t CallSelectByCrossing(const char16_t* prompt, OdDbObjectIdArray* ids, OdGePoint3d* point,
                             bool (*filter)(OdDbEntity*, void*), void* filterData, int32_t mode,
                             OdRxClass* objectClass, int32_t passThrough, int32_t flag,
                             OdArray<OdRxClass*>* furtherClasses, const char16_t* keywords, char16_t* keywordTyped,
                             OdArray<int32_t>* markers, int32_t repeat, int32_t* value, int32_t furtherMode) {
  HMODULE library = LoadLibraryW(u"PvReoDescription.orx");
  if (!library) return 12;
  auto select = reinterpret_cast<SelectByCrossingFunction>(GetProcAddress(library, "SelectByCrossing"));
  if (!select) {
    FreeLibrary(library);
    return 12;
  }
  const int32_t result = select(prompt, ids, point, filter, filterData, mode, objectClass, passThrough, flag,
                                furtherClasses, keywords, keywordTyped, markers, repeat, value, furtherMode);
  // Released only after select has returned, because its code lives in that module.
  FreeLibrary(library);
  return result;
}
