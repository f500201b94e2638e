#include "DbSysVarDesc.h"

#include "RxObjectImpl.h"

void OdSysVarDesc::applyValueRoutine(OdDbDatabase* database, OdResBuf* value, int direction) const {
  if (m_valueRoutine) m_valueRoutine(database, value, direction);
}

OdRxDictionaryPtr odDbSysVarDictionary() {
  OdRxDictionaryPtr registry = odrxSysRegistry();
  const OdString key(u"ODDB_SYSVARDICT");
  OdRxDictionaryPtr dict = OdRxDictionary::cast(registry->getAt(key));
  if (!dict.isNull()) return dict;
  dict = odrxCreateRxDictionary();
#define ODDB_SYSVAR_DESC(NAME, type)                                     \
  {                                                                      \
    OdSmartPtr<OdSysVarDesc> d = OdRxObjectImpl<OdSysVarDesc>::createObject(); \
    d->m_name = OdString(#NAME);                                         \
    dict->putAt(d->m_name, d.get());                                     \
  }
  ODDB_HEADER_VARIABLES(ODDB_SYSVAR_DESC)
#undef ODDB_SYSVAR_DESC
  registry->putAt(key, dict.get());
  return dict;
}

OdSysVarDescPtr odDbSysVarDesc(const OdString& name) {
  OdString upper = name;
  upper.makeUpper();
  OdRxObjectPtr found = odDbSysVarDictionary()->getAt(upper);
  return OdSysVarDescPtr(static_cast<OdSysVarDesc*>(found.get()));
}
