// Classes of other plug-ins recognised by their registered names, derived classes included: a class whose
// plug-in is not loaded is simply not that kind, and no plug-in links another's type information for it.
#pragma once

#include "DbObject.h"
#include "RxDictionary.h"

inline OdRxClass* ClassNamed(const char16_t* name) {
  if (odrxClassDictionary().isNull()) return nullptr;
  return OdRxClass::cast(odrxClassDictionary()->getAt(OdString(name))).get();
}

inline bool IsKindOfNamed(const OdDbObject* object, const char16_t* name) {
  OdRxClass* cls = object ? ClassNamed(name) : nullptr;
  return cls && object->isKindOf(cls);
}
