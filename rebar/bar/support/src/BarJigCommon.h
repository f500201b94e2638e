// What the jig drivers share: texts by id, opening a reference by id, and its visibility.
#pragma once

#include "BarJigs.h"
#include "YlRcKeywordArray.h"

namespace barjigs {

inline OdString text(int32_t id, bool lineFeed) {
  OdString s;
  GetTextById(s, id);
  return lineFeed ? OdString(u"\n") + s : s;
}

// Null when the id is null, does not open or is no reference.
inline YlRcBarReferencePtr openReference(OdDbObjectId id, OdDb::OpenMode mode) {
  if (id.isNull()) return YlRcBarReferencePtr();
  OdDbObjectPtr object;
  if (id.openObject(object, mode) != eOk) return YlRcBarReferencePtr();
  return YlRcBarReference::cast(object);
}

inline void setVisible(YlRcBarReference* reference, bool visible) {
  reference->set3D2DVisibility(visible ? OdDb::kVisible : OdDb::kInvisible, true);
}

}  // namespace barjigs
