/*
 * Answers the definitions' questions about their surroundings: which command the host is running,
 * whether a formwork cut is still referred to, and whether an object belongs to a class known only
 * by its registered name.
 */
#include "VariantsInternal.h"

#include <cstdlib>

#include "BarsInNoCut.h"
#include "DbObject.h"
#include "OdString.h"
#include "RxDictionary.h"
#include "YlRcFormworkCut.h"
#include "sds.h"

namespace {
constexpr int kRtNorm = 5100;
}  // namespace

bool IsUndoLikeCommand() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != kRtNorm || value.restype != RTSTR || !value.resval.rstring) return false;
  // The text is copied before it is freed, because the string that sds_getvar hands back belongs
  // to the caller.
  const OdString name(value.resval.rstring);
  free(value.resval.rstring);
  for (const char16_t* undo : {u"UNDO", u"U", u"REDO", u"EXPLODE"})
    if (name.iCompare(OdString(undo)) == 0) return true;
  return false;
}

int32_t FormworkCutReferenceCount(const OdDbObject* cut) {
  const YlRcFormworkCut* formworkCut = dynamic_cast<const YlRcFormworkCut*>(cut);
  // The cast gives null for a null pointer as well as for another class, so both end in 0.
  return formworkCut ? static_cast<int32_t>(formworkCut->lengthReference()) : 0;
}

bool CutNamedByUnlistedBarOf(const OdDbObject* cut, const OdDbObjectId& definition) {
  const YlRcFormworkCut* formworkCut = dynamic_cast<const YlRcFormworkCut*>(cut);
  if (!formworkCut) return false;
  OdArray<OdDbObjectId> bars;
  BarsOfUnlistedByCut(formworkCut, definition, bars);
  return !bars.isEmpty();
}

OdRxClass* ClassNamed(const char16_t* name) { return OdRxClass::cast(odrxClassDictionary()->getAt(name)).get(); }

bool IsKindOfNamed(const OdDbObject* object, const char16_t* name) {
  OdRxClass* cls = ClassNamed(name);
  return object && cls && object->isKindOf(cls);
}
