/*
 * Turns the host's selection sets and current UCS into object ids and a unit vector;
 * SinglePickFirst builds on SelectEntities, which frees the set it obtains.
 */
#include "CommandSupport.h"

#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "sds.h"

OdDbObjectId SinglePickFirst() {
  OdArray<OdDbObjectId> ids;
  if (!SelectEntities(u"_I", ids) || ids.size() != 1) return OdDbObjectId();
  return ids[0];
}

bool SelectEntities(const char16_t* mode, OdArray<OdDbObjectId>& ids) {
  sds_name set = {0, 0};
  if (sds_ssget(mode, nullptr, nullptr, nullptr, set) != RTNORM) return false;
  int64_t length = 0;
  if (sds_sslength(set, &length) == RTNORM) {
    for (int64_t i = 0; i < length; ++i) {
      sds_name entity = {0, 0};
      OdDbObjectId id;
      // An entity that yields no id is skipped, so true can come with nothing appended; ids
      // already in the array stay.
      if (sds_ssname(set, i, entity) == RTNORM && ovdbGetObjectId(id, entity) == eOk) ids.append(id);
    }
  }
  sds_ssfree(set);
  return true;
}

OdGeVector3d UcsZInWorld() {
  OdGeMatrix3d ucs;
  if (!ovedGetCurrentUCS(ucs)) return OdGeVector3d::kZAxis;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(origin, x, y, z);
  // A zero-length axis has no direction to normalise, so world z stands in.
  return z.isZeroLength() ? OdGeVector3d::kZAxis : z.normal();
}
