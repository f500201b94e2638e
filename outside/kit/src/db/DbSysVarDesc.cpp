/*
 * Builds one descriptor per header variable, finds it by name in any letter case, and checks
 * whether a number is acceptable for a variable. The descriptors live in a dictionary kept in the
 * system registry, created by the first call that finds none there. The range check stands apart:
 * it works from its own table and never reads the descriptors.
 */
#include "DbSysVarDesc.h"

#include <cmath>
#include <cstring>

#include "RxObjectImpl.h"

void OdSysVarDesc::applyValueRoutine(OdDbDatabase* database, OdResBuf* value, int direction) const {
  // With no routine set, the call does nothing and value is left as it was.
  if (m_valueRoutine) m_valueRoutine(database, value, direction);
}

OdRxDictionaryPtr odDbSysVarDictionary() {
  OdRxDictionaryPtr registry = odrxSysRegistry();
  const OdString key(u"ODDB_SYSVARDICT");
  OdRxDictionaryPtr dict = OdRxDictionary::cast(registry->getAt(key));
  if (!dict.isNull()) return dict;
  dict = odrxCreateRxDictionary();
// The type argument goes unused; a descriptor gets only its name here.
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
  // The cast is unchecked, so the dictionary must hold nothing but OdSysVarDesc objects.
  return OdSysVarDescPtr(static_cast<OdSysVarDesc*>(found.get()));
}

bool odDbSysVarTakes(const OdString& name, double value) {
  if (!std::isfinite(value)) return false;
  struct Range {
    const char16_t* name;
    double low, high;
    bool lowOpen;  // the low end itself is refused
  };
  // HUGE_VAL means no upper limit, as infinities are refused earlier. With lowOpen, LTSCALE
  // refuses 0 while DIMSCALE takes it.
  static const Range ranges[] = {
      {u"LTSCALE", 0, HUGE_VAL, true},   {u"CELTSCALE", 0, HUGE_VAL, true}, {u"TEXTSIZE", 0, HUGE_VAL, true},
      {u"DIMTXT", 0, HUGE_VAL, true},    {u"DIMSCALE", 0, HUGE_VAL, false}, {u"DIMASZ", 0, HUGE_VAL, false},
      {u"DIMEXO", 0, HUGE_VAL, false},   {u"DIMEXE", 0, HUGE_VAL, false},   {u"PLINEWID", 0, HUGE_VAL, false},
      {u"LUNITS", 1, 5, false},          {u"LUPREC", 0, 8, false},          {u"AUNITS", 0, 4, false},
      {u"AUPREC", 0, 8, false},          {u"DIMDEC", 0, 8, false},          {u"ISOLINES", 0, 2047, false},
      {u"SURFTAB1", 1, 32766, false},    {u"SURFTAB2", 1, 32766, false},    {u"MEASUREMENT", 0, 1, false},
      {u"INSUNITS", 0, 24, false},
  };
  OdString upper(name);
  upper.makeUpper();
  // The point styles: a figure 0 to 4, with a circle (32), a square (64) or both (96) around it.
  if (upper == u"PDMODE") {
    // Stripping multiples of 32 leaves the figure: 66 gives 2 and passes, 37 gives 5 and fails.
    // The floor test refuses fractions such as 2.5.
    const double figure = std::fmod(value, 32.0);
    return value >= 0 && value <= 100 && figure <= 4 && value == std::floor(value);
  }
  for (const Range& r : ranges)
    if (upper == r.name) return (r.lowOpen ? value > r.low : value >= r.low) && value <= r.high;
  // A name outside the table, even an unknown one, takes any finite value.
  return true;
}
