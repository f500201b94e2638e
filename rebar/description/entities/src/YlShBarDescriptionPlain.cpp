/*
 * Keeps a bar description whose only grip is its insertion point and which holds what it describes
 * as a list, m_schemeIds, instead of lines or a single object. setDescObjects fills the list, and
 * notifyBarCut, which works from it, enters the description in the cuts it names. When a listed
 * object is erased, notifyErase takes it out, and the description goes with the last one.
 */
#include "YlShBarDescriptionPlain.h"

#include "DescMaskEval.h"
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"

ODRX_DXF_DEFINE_MEMBERS(YlShBarDescriptionPlain, YlShBarDescription, DBOBJECT_CONSTR, 31, 7, 1,
                        u"YlShBarDESCRIPTIONPLAIN", u"YlShBarDescriptionPlain | Description: MOBREL+ RC")

YlShBarDescriptionPlain::YlShBarDescriptionPlain() = default;
YlShBarDescriptionPlain::~YlShBarDescriptionPlain() = default;

OdResult YlShBarDescriptionPlain::subExplode(OdRxObjectPtrArray& entitySet) const {
  YlShBarDescription::subExplode(entitySet);
  return eOk;
}

OdResult YlShBarDescriptionPlain::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker,
                                                    const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                                    const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                                                    OdIntArray& geomIds) const {
  return YlShDescription::subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

void YlShBarDescriptionPlain::getPoints(OdGePoint3dArray& points) const { points.append(m_insertPoint); }

OdResult YlShBarDescriptionPlain::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  // getPoints offers one point, so 0 is the only index that moves anything; z is set to 0 to keep
  // the point in the drawing plane.
  if (indices.contains(0)) {
    m_insertPoint += offset;
    m_insertPoint.z = 0.0;
  }
  return eOk;
}

OdResult YlShBarDescriptionPlain::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return moveGripPointsAt(indices, offset);
}

void YlShBarDescriptionPlain::notifyErase(const OdDbObject* erased, bool erasing) {
  assertWriteEnabled();
  if (!erasing || !erased) return;
  const OdDbObjectId id = erased->objectId();
  unsigned at = 0;
  while (at < m_schemeIds.length() && m_schemeIds[at] != id) ++at;
  if (at == m_schemeIds.length()) return;
  // The id leaves the list before erase is called, because subErase of the base class notifies the
  // objects still in m_schemeIds. A call with erasing false does not put it back.
  m_schemeIds.removeAt(at);
  if (m_schemeIds.isEmpty()) erase(true);
}

void YlShBarDescriptionPlain::getDescObjects(OdDbObjectIdArray& ids, bool) const { ids = m_schemeIds; }

void YlShBarDescriptionPlain::setDescObjects(const OdDbObjectIdArray& ids) { m_schemeIds = ids; }

Orva::ErrorStatus YlShBarDescriptionPlain::notifyBarCut() {
  assertReadEnabled();
  for (unsigned i = 0; i < m_schemeIds.length(); ++i) {
    OdDbObjectPtr object;
    // A cut that cannot be opened for write is passed over, so that the others still get
    // registered.
    if (m_schemeIds[i].openObject(object, OdDb::kForWrite) != eOk) continue;
    if (YlRcBarCut* cut = YlRcBarCut::cast(object).get()) cut->appendBarDescId(objectId());
  }
  return eOk;
}

Orva::ErrorStatus YlShBarDescriptionPlain::getNumItem(OdInt32& item) const {
  item = -1;
  return eOk;
}

void YlShBarDescriptionPlain::makeListString(const char16_t* mask, char16_t*& text) {
  const OdDbObjectIdArray cuts = m_schemeIds;
  MakeCutListText(mask, text, cuts, this);
}

OdGePoint3d YlShBarDescriptionPlain::getStringInsertPoint(int index) const {
  if (m_attachLines.textCount() <= 1) return m_insertPoint;
  const OdGePoint3d p0 = YlShBarDescription::getStringInsertPoint(0);
  const OdGePoint3d p1 = YlShBarDescription::getStringInsertPoint(1);
  const OdGePoint3d pi = YlShBarDescription::getStringInsertPoint(index);
  // Strings are set on one line through m_insertPoint along p0 - p1: with the insertion point
  // (0,0), p0 (2,10) and p1 (2,4), string 1 lands at (0,4).
  return m_insertPoint + ProjectVectorOnDirection(pi - m_insertPoint, p0 - p1);
}
