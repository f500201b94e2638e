// The bar description and the objects it describes: which they are, registering with the bar cuts, and
// following them when they change or go. The link is kept on both sides (the cuts list their descriptions),
// so erasing either side tells the other.
#include "ClassByName.h"
#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DrawingHelpers.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "YlRcBarCut.h"
#include "YlRcEntity.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"

namespace {

constexpr Orva::ErrorStatus kNotApplicable = 4;

YlRcBarCut* asBarCut(OdDbObject* object) {
  return IsKindOfNamed(object, u"YlRcBarCut") ? static_cast<YlRcBarCut*>(object) : nullptr;
}

const YlShBarRowDimension* asRowDimension(const OdDbObject* object) {
  return IsKindOfNamed(object, u"YlShBarRowDimension") ? static_cast<const YlShBarRowDimension*>(object) : nullptr;
}

// Only these exact classes keep lists of their descriptions.
bool keepsDescriptionList(const OdDbObject* object) {
  const OdString name = object->isA()->name();
  return name == OdString(u"YlRcBarCut") || name == OdString(u"YlRcBarRowCut") ||
         name == OdString(u"YlShBarRowDimension");
}

// Opens for read, or for notify when the object is being written or undone.
OdResult openToRead(const OdDbObjectId& id, OdDbObjectPtr& object) {
  OdResult status = id.openObject(object, OdDb::kForRead);
  if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
  return status;
}

}  // namespace

bool YlShBarDescription::hasNodes() const { return m_refLineNodes.lengthRefLineNode() > 0; }

void YlShBarDescription::getDescObjects(OdDbObjectIdArray& ids, bool flag) const {
  assertReadEnabled();
  ids.clear();
  if (!hasNodes()) {
    if (!flag) {
      ids.append(m_descObjectId);
      return;
    }
    OdDbObjectPtr object;
    if (openToRead(m_descObjectId, object) != eOk) return;
    if (const YlShBarRowDimension* dimension = asRowDimension(object))
      dimension->getDescObjects(ids);
    else
      ids.append(m_descObjectId);
    return;
  }
  m_refLineNodes.getDescObjects(ids);
  if (!flag || ids.length() != 1 || ids[0].isNull()) return;
  OdDbObjectPtr object;
  const OdResult status = openToRead(ids[0], object);
  if (status == eWasErased || status == eWasPermanentlyErased) {
    // The only object went: so does the description that describes nothing any more.
    YlShBarDescription* self = const_cast<YlShBarDescription*>(this);
    const bool upgraded = !isWriteEnabled();
    if (upgraded) self->upgradeOpen();
    self->erase(true);
    if (upgraded) self->downgradeOpen();
    return;
  }
  if (status != eOk) return;
  if (const YlShBarRowDimension* dimension = asRowDimension(object)) {
    ids.clear();
    dimension->getDescObjects(ids);
  }
}

Orva::ErrorStatus YlShBarDescription::notifyBarCut() {
  if (hasNodes()) return m_refLineNodes.notifyBarCut(objectId());
  OdDbObjectPtr object;
  const OdResult status = m_descObjectId.openObject(object, OdDb::kForWrite);
  if (status != eOk) return status;
  YlRcBarCut* cut = asBarCut(object);
  if (!cut) return kNotApplicable;
  cut->appendBarDescId(objectId());  // already listed is fine
  return 0;
}

OdResult YlShBarDescription::subErase(bool erasing) {
  const OdResult status = YlShDescription::subErase(erasing);
  if (status != eOk) return status;
  // An undo or redo restores the schemes and the described object from their own records: told now, they
  // would change unrecorded, and the step that takes this one back would keep what they were told.
  if (IsUndoing(this)) return eOk;
  for (unsigned i = 0; i < m_schemeIds.length(); ++i) {
    OdDbObjectPtr object;
    if (m_schemeIds[i].openObject(object, OdDb::kForWrite, true) != eOk) continue;
    if (YlTzEntity* scheme = YlTzEntity::cast(object).get()) scheme->notifyErase(this, erasing);
  }
  if (hasNodes()) return m_refLineNodes.notifyErasedDescription(this, erasing);
  OdDbObjectPtr object;
  if (m_descObjectId.openObject(object, OdDb::kForRead) != eOk || !keepsDescriptionList(object)) return eOk;
  if (YlTzEntity* told = YlTzEntity::cast(object).get()) {
    object->upgradeOpen();
    told->notifyErase(this, erasing);
  }
  return eOk;
}

void YlShBarDescription::notifyErase(const OdDbObject* erased, bool erasing) {
  assertWriteEnabled();
  if (!erased) return;
  if (hasNodes()) {
    m_refLineNodes.notifyErase(erased->objectId(), erasing, this);
    tameLines(erased->objectId());
    return;
  }
  if (!m_descObjectId.isNull() && erased->objectId() == m_descObjectId) erase(erasing);
}

void YlShBarDescription::followDimension(const YlShBarRowDimension* dimension) {
  if (!hasNodes()) return;
  tameLines(dimension->objectId());
  OdInt32 first = 0, last = 0;
  getFirstLastBar(first, last);
  m_refLineNodes.notifyChangedDimension(dimension, first, last);
}

void YlShBarDescription::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  assertWriteEnabled();
  if (!changed) return;
  const bool linked = !objectId().isNull() && !changed->objectId().isNull();
  const OdGeMatrix3d* matrix =
      data && !data->isEmpty() ? static_cast<const OdGeMatrix3d*>((*data)[0]) : nullptr;
  if (IsKindOfNamed(changed, u"YlRcBarCut")) {
    if (!linked || !hasNodes()) return;
    // A cut tells its motion only to the descriptions that stay as it moves: the text stays, the leaders
    // go with the bars to the same points of them.
    m_refLineNodes.notifyChangedCut(static_cast<const YlRcBarCut*>(changed), true, matrix);
    if (m_refLineNodes.allNodesEmpty()) erase(true);
    return;
  }
  const YlShBarRowDimension* dimension = asRowDimension(changed);
  if (dimension) {
    if (!linked) return;
    followDimension(dimension);
  }
  const bool ofScheme = !dimension && IsKindOfNamed(changed, u"YlRcBarSummary");
  if (objectId().isNull()) {
    // A scheme's bubble is never in the drawing and follows its scheme; any other description outside it
    // is being edited and is moved by its own command.
    if (ofScheme && matrix) transformBy(*matrix);
    return;
  }
  if (PickfirstOrPreviousSelection().contains(objectId())) return;
  if (!dimension && !ofScheme) return;
  if (!matrix) return;
  transformBy(*matrix);
}

void YlShBarDescription::postActualize(const OdDbObject* object) {
  if (!object || objectId().isNull() || object->objectId().isNull()) return;
  if (IsKindOfNamed(object, u"YlRcBarCut")) {
    if (!hasNodes()) return;
    tameLines(object->objectId());
    if (m_refLineNodes.allNodesEmpty()) {
      assertWriteEnabled();
      erase(true);
    }
  } else if (const YlShBarRowDimension* dimension = asRowDimension(object)) {
    followDimension(dimension);
  }
}

bool YlShBarDescription::importDescription(const YlShBarDescription& other) {
  assertWriteEnabled();
  if (!other.hasNodes()) return false;
  const YlShRefLineNode* from = other.refLineNode(0);
  if (!from) from = other.refLineNode(1);
  if (!from) return true;
  const OdInt32 target = refLineNode(0) ? 0 : 1;
  for (OdInt32 j = 0; j < from->length(); ++j) appendRefLine(target, new YlShRefLine(*from->lineAt(j)));
  OdDbObjectIdArray theirs, mine;
  other.getDescObjects(theirs, true);
  getDescObjects(mine, true);
  for (unsigned i = 0; i < theirs.length(); ++i) {
    if (mine.contains(theirs[i])) continue;
    OdDbObjectPtr object;
    if (theirs[i].openObject(object, OdDb::kForWrite) != eOk) return false;
    if (YlRcBarCut* cut = asBarCut(object)) cut->appendBarDescId(objectId());
    mine.append(theirs[i]);
  }
  return true;
}

void YlShBarDescription::removeLinesOnClone(const OdDbObjectIdArray& ids) {
  m_refLineNodes.removeStrangeLines(ids, objectId());
}

void YlShBarDescription::xlateCopyAll(OdDbIdMapping& idMap) {
  YlShDescription::xlateCopyAll(idMap);
  OdDbIdPair pair(m_descObjectId);
  if (idMap.compute(pair) && pair.isCloned()) m_descObjectId = pair.value();
  for (unsigned i = 0; i < m_schemeIds.length(); ++i) {
    OdDbIdPair scheme(m_schemeIds[i]);
    if (idMap.compute(scheme) && scheme.isCloned()) m_schemeIds[i] = scheme.value();
  }
}

void YlShBarDescription::getFormworkId(OdDbObjectId& id) const {
  id = OdDbObjectId();
  const OdDbObjectId first = hasNodes() ? m_refLineNodes.getFirstObjectId() : m_descObjectId;
  OdDbObjectPtr object;
  if (first.openObject(object, OdDb::kForRead) != eOk) return;
  if (const YlRcEntity* entity = YlRcEntity::cast(object).get()) entity->getFormworkId(id);
}
