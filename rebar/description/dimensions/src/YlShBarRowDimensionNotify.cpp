// How a row dimension follows the objects it is bound to: changed and erased bars, descriptions and
// schemes, its own transformation, erasure, opening and closing.
#include <algorithm>
#include <vector>

#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DescTextHelpers.h"
#include "DimensionSupport.h"
#include "DrawingHelpers.h"
#include "Ge/GePlane.h"
#include "RowCutCache.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"

namespace {

bool startsWith(const std::u16string& name, const std::u16string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; }

// The descriptions keep their text sizes for as long as it lives, whatever ends the recalculation.
class KeepTextSize {
public:
  KeepTextSize(double inner, double outer) { YlShBarRowDimension::setRescaling(true, inner, outer); }
  ~KeepTextSize() { release(); }
  void release() {
    if (m_on) YlShBarRowDimension::setRescaling(false);
    m_on = false;
  }

private:
  bool m_on = true;
};

// Opened for write, erased ones too when asked; null when it does not open.
OdDbObjectPtr openForWrite(const OdDbObjectId& id, bool erasedToo = false) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForWrite, erasedToo) != eOk) return OdDbObjectPtr();
  return object;
}

}  // namespace

void YlShBarRowDimension::checkIdArray(const OdDbObject* changed) {
  for (unsigned i = schemeIds.length(); i-- > 0;)
    if (schemeIds[i].isNull()) schemeIds.removeAt(i);
  const std::u16string command = runningCommand();
  if (command.empty() || command == u"YLRCMAKECUTVIEW") return;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(changed).get();
  if (!row) return;
  const OdDbObjectId changedId = row->objectId();
  // A row the dimension does not measure must not take its rows away.
  if (!barIds.contains(changedId)) return;
  OdArray<OdDbObjectId> descs, dims;
  OdDbObjectIdArray others;
  if (schemeIds.isEmpty()) {
    // The changed row stays alone; the rows still identical come back with the next drawing.
    OdDbObjectIdArray kept;
    for (const OdDbObjectId& id : barIds) {
      if (id == changedId) {
        kept.append(id);
        if (const OdArray<OdDbObjectId>* list = row->getDescIdArr()) descs = *list;
        if (const OdArray<OdDbObjectId>* list = row->getDimIdArr()) dims = *list;
      } else {
        others.append(id);
      }
    }
    barIds = kept;
  } else {
    others = barIds;
  }
  for (const OdDbObjectId& id : others) {
    OdDbObjectPtr object = openForWrite(id);
    YlRcBarRowCut* other = YlRcBarRowCut::cast(object).get();
    if (!other) continue;
    OdArray<OdDbObjectId> ownDescs, ownDims;
    if (const OdArray<OdDbObjectId>* list = other->getDescIdArr())
      for (const OdDbObjectId& d : *list)
        if (!descs.contains(d)) ownDescs.append(d);
    if (const OdArray<OdDbObjectId>* list = other->getDimIdArr())
      for (const OdDbObjectId& d : *list)
        if (!dims.contains(d)) ownDims.append(d);
    other->setDescIdArray(ownDescs);
    other->setDimIdArray(ownDims);
  }
}

void YlShBarRowDimension::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (!changed || changed->objectId().isNull() || hidingBars) return;
  // A copy that still names the source's objects, or a change from one: the copy's ids come first.
  if (isOdDbObjectIdsInFlux() || changed->isOdDbObjectIdsInFlux()) return;
  assertWriteEnabled();
  checkIdArray(changed);
  bool moved = false;
  const std::u16string command = runningCommand();
  PickfirstOrPreviousSelection selected = selectionNow(command);
  if (startsWith(command, u"YLRCBARSUMMARYEDIT")) return;
  if (startsWith(command, u"GRIP")) selected.clear();
  const OdGeMatrix3d* matrix =
      data && !data->isEmpty() && (*data)[0] ? static_cast<const OdGeMatrix3d*>((*data)[0]) : nullptr;
  const OdDbObjectId changedId = changed->objectId();
  if (barIds.length() > 1) {
    const bool laterInSelection = selected.containsAfterFirst(changedId);
    const bool isRowReference = changed->isKindOf(YlRcBarRowReference::desc());
    if (YlRcBarRowCut::cast(changed).get() && laterInSelection) moved = true;
    if (isRowReference && !schemeIds.isEmpty() && laterInSelection) moved = true;
    if (isRowReference && !schemeIds.isEmpty() && matrix) {
      // The other rows follow the moved one by its motion in the model: the matrix is the motion as the
      // moved row's cut shows it. Each bar moves once, and its cuts follow it as the moved row's do; a row
      // selected itself, or through this cut, is the command's to move; under STRETCH only a cut with all
      // its points in the window moves its row, so a row no cut has moved yet follows.
      std::vector<OdDbObjectId> others;
      const bool stretching = command == u"STRETCH";
      OdGeMatrix3d inModel;
      bool found = false;
      for (const OdDbObjectId& id : barIds) {
        OdDbObjectPtr object;
        if (openForRead(id, object) != eOk) continue;
        const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
        if (!cut) continue;
        const OdDbObjectId reference = cut->getRefId();
        if (reference == changedId && !found) {
          const OdGeMatrix3d c = cut->getCutMatrix();
          inModel = InverseOrCopy(c, OdGeTol(1e-10)) * *matrix * c;
          found = true;
        } else if (reference != changedId && !selected.contains(reference) &&
                   (!selected.contains(id) || (stretching && YlRcBarRowCut::claimStretchFollow(reference))) &&
                   std::find(others.begin(), others.end(), reference) == others.end()) {
          others.push_back(reference);
        }
      }
      // The moved row hands on the rows other dimensions moved with it already.
      OdDbObjectIdArray* followed =
          data->length() > 1 && (*data)[1] ? static_cast<OdDbObjectIdArray*>((*data)[1]) : nullptr;
      for (const OdDbObjectId& reference : found ? others : std::vector<OdDbObjectId>()) {
        if (followed && followed->contains(reference)) continue;
        if (followed) followed->append(reference);
        OdDbObjectPtr referenceObject = openForWrite(reference);
        if (OdDbEntity* entity = OdDbEntity::cast(referenceObject).get()) entity->transformBy(inModel);
      }
    }
  }
  const unsigned old = dimPoints.length();
  const OdGePoint3d oldFirst = old ? dimPoints[0] : OdGePoint3d::kOrigin;
  const OdGePoint3d oldLast = old ? dimPoints[old - 1] : OdGePoint3d::kOrigin;
  const OdGeVector3d oldBounce = firstBounceVec;
  double inner = 0.0, outer = 0.0;
  for (const OdDbObjectId& id : descIds) {
    OdDbObjectPtr object = openForWrite(id);
    if (const YlShBarDescription* description = YlShBarDescription::cast(object).get()) {
      outer = description->getTextSize().length();
      inner = description->innerTextSize().length();
    }
  }
  KeepTextSize keep(inner, outer);
  if (command == u"ROTATE" && matrix) {
    extLineVec.transformBy(*matrix);
    realDirVec.transformBy(*matrix);
    for (OdGeVector3d& v : barExtentVecs) v.transformBy(*matrix);
    for (OdGePoint3d& p : insertPoints) p.transformBy(*matrix);
    for (OdGeVector3d& v : textOffsets) v.transformBy(*matrix);
  }
  const PickfirstOrPreviousSelection selectedNow = selectionNow(command);
  const OdInt32 prevFirst = firstDescribedBar, prevLast = lastDescribedBar;
  const OdArray<OdInt32> prevVis = visibilityArray;
  recalcBounds();
  reorganize(false);
  const bool prevWhole = descWholeDimension;
  setDescWholeDimension(descWholeDim());
  bool descMoved = false;
  OdArray<void*> noData;
  for (const OdDbObjectId& id : OdDbObjectIdArray(descIds)) {
    if (selectedNow.contains(id)) {
      descMoved = true;
      continue;
    }
    OdDbObjectPtr object = openForWrite(id);
    if (YlTzEntity* entity = YlTzEntity::cast(object).get()) entity->notifyChange(this, &noData);
  }
  if ((!descMoved && (!descWholeDimension || !prevWhole)) || (descType >= 4 && descType <= 7)) {
    if (!isWriteEnabled()) upgradeOpen();
    rearrangeDescriptions();
  }
  // The motion the chain and its descriptions were carried by.
  OdGeMatrix3d carried;
  if (matrix && !selectedNow.contains(objectId())) {
    if (!isWriteEnabled()) upgradeOpen();
    if (!moved && transform(*matrix, true, false) == 0) carried = *matrix;
  }
  visibilityArray = prevVis;
  rearrangeVisibility(prevFirst, prevLast);
  keep.release();
  // The descriptions beyond an end of the chain that moved on its own follow that end. Measured from the
  // ends as the motion carried them, or a turned chain would move its descriptions a second time.
  const OdGePoint3d carriedFirst = carried * oldFirst, carriedLast = carried * oldLast;
  if (descType == 4 || descType == 5 || descType == 6) {
    if (dimPoints.length() != old) return;
    const OdGeVector3d d = old ? dimPoints[0] - carriedFirst : OdGeVector3d();
    if (d.length() <= 1e-4 || (firstBounceVec - carried * oldBounce).length() <= 1e-4) return;
    for (const OdDbObjectId& id : OdDbObjectIdArray(descIds)) {
      OdDbObjectPtr object = openForWrite(id);
      if (YlShBarDescription* description = YlShBarDescription::cast(object).get())
        description->transformBy(OdGeMatrix3d::translation(d));
    }
    return;
  }
  if (dimPoints.isEmpty() || old == 0) return;
  const OdGeVector3d d1 = dimPoints[0] - carriedFirst, d2 = dimPoints[dimPoints.length() - 1] - carriedLast;
  if ((d1.isZeroLength() && d2.isZeroLength()) || d1.isEqualTo(d2)) return;
  const OdGeVector3d across = carriedFirst - carriedLast;
  if (across.isZeroLength()) return;
  const OdGePlane beforeFirst(carriedFirst, across.normal()), beyondLast(carriedLast, -across.normal());
  for (const OdDbObjectId& id : OdDbObjectIdArray(descIds)) {
    OdDbObjectPtr object = openForWrite(id);
    YlShBarDescription* description = YlShBarDescription::cast(object).get();
    if (!description) continue;
    const OdGePoint3d p = description->insertPoint();
    if (beforeFirst.signedDistanceTo(p) > 0.0)
      description->transformBy(OdGeMatrix3d::translation(d1));
    else if (beyondLast.signedDistanceTo(p) > 0.0)
      description->transformBy(OdGeMatrix3d::translation(d2));
  }
}

void YlShBarRowDimension::notifyErase(const OdDbObject* erased, bool erasing) {
  assertWriteEnabled();
  if (!erased) return;
  const OdDbObjectId id = erased->objectId();
  const OdDbObjectIdArray schemesBefore = schemeIds;
  unsigned k = 0;
  if (barIds.contains(id)) {
    if (isARow && barIds.length() > 1 && erasing) {
      barIds.remove(id);
      // Redrawn with the count of rows they show.
      for (const OdDbObjectId& d : descIds) {
        OdDbObjectPtr object = openForWrite(d);
        if (YlShBarDescription* description = YlShBarDescription::cast(object).get()) description->assertWriteEnabled();
      }
    } else if (!IsExplodeCommandActive(true, true)) {
      erase(erasing);
    }
  } else if (schemeIds.contains(id)) {
    if (!IsExplodeCommandActive(true, true)) {
      for (const OdDbObjectId& s : schemesBefore) {
        if (s == id) continue;
        OdDbObjectPtr object = openForWrite(s);
        if (YlRcEntity* scheme = YlRcEntity::cast(object).get()) scheme->notifyErase(this, erasing);
      }
      erase(erasing);
    }
  } else if (descIds.find(id, k) && erasing && !erasingDescriptions) {
    descIds.removeAt(k);
    // The order list may be shorter than the ids of a damaged record.
    if (k < descOrder.length()) descOrder.removeAt(k);
  }
  // A scheme erases its bar cut, which tells this dimension again before the scheme counts as erased: the
  // schemes are erased once, not again from inside that loop.
  static std::vector<const YlShBarRowDimension*> erasingSchemes;
  if (isErased() && !schemesBefore.isEmpty() &&
      std::find(erasingSchemes.begin(), erasingSchemes.end(), this) == erasingSchemes.end()) {
    erasingSchemes.push_back(this);
    for (const OdDbObjectId& s : schemesBefore) {
      OdDbObjectPtr object = openForWrite(s);
      if (YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) scheme->erase(erasing);
    }
    erasingSchemes.pop_back();
  }
}

OdResult YlShBarRowDimension::subErase(bool erasing) {
  const OdResult status = YlShDimension::subErase(erasing);
  if (status != eOk) return status;
  if (objectId().isNull()) return eOk;
  // An undo or redo brings back every object the step changed as the step left it, whoever runs it (U, an
  // UNDO a running command sends, a plug-in, a transaction's abort): shown bars or erased schemes here
  // would be states the step never left, and out of reach of the next undo.
  if (IsUndoing(this)) return eOk;
  const bool show = !IsExplodeCommandActive(true, true);
  // Asked about the bars and the dimensions of their first cut only: no copy of a large selection.
  const PickfirstOrPreviousSelection selected = selectionNow();
  {
    // Cleared however the erases end: left set, every description erased by itself would stay listed.
    struct Flag {
      bool& on;
      explicit Flag(bool& f) : on(f) { on = true; }
      ~Flag() { on = false; }
    } flag(erasingDescriptions);
    for (const OdDbObjectId& id : OdDbObjectIdArray(descIds)) {
      OdDbObjectPtr object = openForWrite(id, true);
      if (OdDbEntity* entity = OdDbEntity::cast(object).get()) entity->erase(erasing);
    }
  }
  if (!schemeIds.isEmpty() && (!erasing || show)) {
    // Schemes that another dimension of the first cut still holds are left to it.
    OdDbObjectIdArray others;
    OdDbObjectPtr first;
    if (!barIds.isEmpty() && barIds[0].openObject(first, OdDb::kForRead, true) == eOk) {
      if (const YlRcBarCut* cut = YlRcBarCut::cast(first).get())
        if (const OdArray<OdDbObjectId>* dimensions = cut->getDimIdArr())
          for (const OdDbObjectId& d : *dimensions) {
            if (d == objectId() || selected.contains(d)) continue;
            OdDbObjectPtr object;
            if (openForRead(d, object) != eOk) continue;
            if (const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object).get())
              dimension->getSchemeIdArray(others);
          }
    }
    for (const OdDbObjectId& s : OdDbObjectIdArray(schemeIds)) {
      if (others.contains(s)) continue;
      OdDbObjectPtr object = openForWrite(s, true);
      if (YlRcEntity* scheme = YlRcEntity::cast(object).get()) scheme->notifyErase(this, erasing);
    }
  }
  if (erasing) {
    for (const OdDbObjectId& id : OdDbObjectIdArray(barIds)) {
      if (selected.contains(id)) continue;
      OdDbObjectPtr object = openForWrite(id, true);
      YlRcEntity* cut = YlRcEntity::cast(object).get();
      if (!cut) continue;
      if (show) cut->setVisibility(OdDb::kVisible, true);
      cut->notifyErase(this, false);
    }
    if (show) showBarsOnErase();
  }
  return eOk;
}

void YlShBarRowDimension::subClose() {
  // The row cut's geometry is cached for one open-close cycle only.
  RowCutCache::instance().reset();
  YlShDimension::subClose();
}

Orva::ErrorStatus YlShBarRowDimension::notifyTransformBy(const OdGeMatrix3d& matrix) {
  if (objectId().isNull() || insertPoints.isEmpty()) return eOk;
  const PickfirstOrPreviousSelection selected = selectionNow();
  // Alone, the dimension stays on its bars and its descriptions only turn with it; carried with one of
  // its cuts, or with a view that carries one, the chain goes with the motion, and so do they.
  const bool withItsBars = std::any_of(barIds.begin(), barIds.end(), [&](const OdDbObjectId& id) {
    if (id.isNull()) return false;
    if (selected.contains(id)) return true;
    OdDbObjectPtr object;
    const YlRcBarCut* cut = openForRead(id, object) == eOk ? YlRcBarCut::cast(object).get() : nullptr;
    return cut && !cut->getCutViewId().isNull() && selected.contains(cut->getCutViewId());
  });
  const OdGePoint3d from = insertPoints[0];
  const OdGePoint3d to = withItsBars ? flatPoint(matrix * from) : from;
  if (!descIds.isEmpty()) followWithDescriptions(chainFollow(matrix, from, to), selected, false);
  for (const OdDbObjectId& id : schemeIds) {
    if (id.isNull() || selected.contains(id)) continue;
    OdDbObjectPtr object = openForWrite(id);
    if (YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) scheme->setInvalidFlag(2);
  }
  return eOk;
}

OdGeMatrix3d YlShBarRowDimension::chainFollow(const OdGeMatrix3d& matrix, const OdGePoint3d& from, const OdGePoint3d& to) {
  OdGeVector3d x = getDirVecSum();
  if (x.isZeroLength()) x = OdGeVector3d::kXAxis;
  OdGeVector3d y = TurnLeftAboutZ(x);
  if (!x.crossProduct(y).isCodirectionalTo(OdGeVector3d::kZAxis)) y = -y;
  const OdGeVector3d x2 = flatVector(matrix * x), y2 = flatVector(matrix * y);
  return OdGeMatrix3d::alignCoordSys(from, x, y, OdGeVector3d::kZAxis, to, x2, y2, OdGeVector3d::kZAxis);
}

OdResult YlShBarRowDimension::followWithDescriptions(const OdGeMatrix3d& follow, const PickfirstOrPreviousSelection& selected,
                                                     bool stopAtFailure) {
  for (const OdDbObjectId& id : OdDbObjectIdArray(descIds)) {
    if (id.isNull() || selected.contains(id)) continue;
    OdDbObjectPtr object;
    const OdResult status = id.openObject(object, OdDb::kForWrite);
    if (status != eOk) {
      if (stopAtFailure) return status;
      continue;
    }
    if (YlShDescription* description = YlShDescription::cast(object).get())
      if (description->isCloned()) {
        description->setIsCloned(false);
        continue;
      }
    if (OdDbEntity* entity = OdDbEntity::cast(object).get()) entity->transformBy(follow);
  }
  return eOk;
}

void YlShBarRowDimension::getFormworkId(OdDbObjectId& id) const {
  assertReadEnabled();
  id = OdDbObjectId();
  if (barIds.isEmpty()) return;
  OdDbObjectPtr object;
  if (barIds[0].openObject(object, OdDb::kForWrite) != eOk && openForRead(barIds[0], object) != eOk) return;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) cut->getFormworkId(id);
}

void YlShBarRowDimension::getCutViewId(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids.clear();
  OdDbObjectPtr object;
  const YlRcBarCut* cut = nullptr;
  if (!barIds.isEmpty() && (barIds[0].openObject(object, OdDb::kForWrite) == eOk || openForRead(barIds[0], object) == eOk))
    cut = YlRcBarCut::cast(object).get();
  if (cut)
    cut->getCutViewId(ids);
  else
    ids.append(OdDbObjectId());
}
