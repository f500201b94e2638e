// The vertex objects a polyline or mesh owns (OdDb2dPolyline::Vertices): ids in a database, held objects
// outside one, added to the database the first time the owner is used there.
#pragma once

#include <vector>

#include "Db2dPolyline.h"
#include "DbFiler.h"

namespace kitent {
typedef OdDb2dPolyline::Vertices Vertices;

// Held vertices go into the database, owned by the owner, once the owner is there.
void settle(const OdDbObject* owner, Vertices& v);
OdDbObjectId append(OdDbObject* owner, Vertices& v, OdDbEntity* vertex);
// The vertex objects for reading (or writing), in order.
std::vector<OdDbEntityPtr> open(const OdDbObject* owner, Vertices& v, OdDb::OpenMode mode = OdDb::kForRead);
OdResult eraseAll(const OdDbObject* owner, Vertices& v, bool erasing);
OdDbObjectIteratorPtr iterate(const OdDbObject* owner, Vertices& v);
// The vertices in the typed stream: each either inline (held) or by its owned id.
void writeVertices(OdDbDwgFiler* filer, const OdDbObject* owner, Vertices& v);

// Reads what writeVertices wrote; inline vertices are made as V.
template <class V>
OdResult readVertices(OdDbDwgFiler* filer, Vertices& out) {
  OdInt32 n = filer->rdInt32();
  if (n < 0) return eInvalidInput;
  Vertices v;
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    if (filer->rdBool()) {
      OdSmartPtr<V> e = V::createObject();
      OdResult r = e->dwgInFields(filer);
      if (r != eOk) return r;
      v.held.append(OdDbEntityPtr(e));
    } else {
      v.ids.append(filer->rdHardOwnershipId());
    }
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  out = v;
  return eOk;
}
}  // namespace kitent
