// The bar cut among the kit's entities: drawn per viewport and into saved graphics, copied with its
// dimensions and descriptions but never into another drawing, exploded into plain entities, listed, and
// measured.
#include <cfloat>

#include "BarCutEditing.h"
#include "ExplodeTraits.h"
#include "BarGeometry.h"
#include "DbSymbolTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "Ge/GeExtents3d.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarVertex.h"
#include "YlRcDraw.h"

namespace {

constexpr Orva::ErrorStatus kSinglePoint = 366;

}  // namespace

bool YlRcBarCut::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlRcBarCut::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  // Drawn as the bar is now; what the cut holds when it cannot be computed.
  YlRcBarCut* self = const_cast<YlRcBarCut*>(this);
  self->takeBarFromReference();
  self->m_followBar = false;
  if (self->setCutPointArray(-1, nullptr) == 0) self->setDraw();
  YlRcDraw draw(viewportDraw);
  self->makeDraw(&draw, 1);
}

void YlRcBarCut::saveAs(OdGiWorldDraw* worldDraw, int) const {
  YlRcDraw draw(worldDraw);
  const_cast<YlRcBarCut*>(this)->makeDraw(&draw, 1);
}

OdDbObjectPtr YlRcBarCut::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  const OdDb::DeepCloneType context = idMap.deepCloneContext();
  // The dimensions and descriptions selected with the cut are copied by the command itself.
  const PickfirstOrPreviousSelection selected;
  OdDbIdPair known(objectId());
  if (idMap.compute(known) && !known.value().isNull()) return OdDbObjectPtr();
  YlRcBarCutPtr clone = YlRcBarCut::cast(isA()->create());
  if (clone.isNull() || !owner || !owner->database()) return OdDbObjectPtr();
  clone->justCloned = true;
  // The command copies the selected bar, and the bar of a selected element goes with the element's copy.
  const auto isSelected = [&](const OdDbObjectId& id) { return selected.contains(id); };
  clone->barCopiedWithIt = selected.contains(refId) || BarCutEditing::ElementSelected(refId, isSelected);
  clone->clonedByInsert = context == OdDb::kDcExplode || context == OdDb::kDcInsert;
  OdDbObjectId cloneId;
  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner).get()) {
    if (!block->isWriteEnabled()) block->upgradeOpen();
    cloneId = block->appendOdDbEntity(clone.get());
  } else if (OdDbBlockTable::cast(owner).get()) {
    cloneId = owner->database()->addOdDbObject(clone.get());
  } else {
    if (isPrimary) return OdDbObjectPtr();
    cloneId = owner->database()->addOdDbObject(clone.get(), owner->objectId());
    clone->setOwnerId(owner->objectId());
  }
  // The data through the kit's copy filer: the writer brings the cut up to date first. A cut whose class
  // files nothing after the bar cut's record hands that record over in one round, as its copy would read
  // it back; only the entity's part, with what it owns, goes through the filer.
  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(database());
  const bool oneRound = isA() == YlRcBarCut::desc() || isA() == YlRcBarCutRing::desc();
  if (oneRound) {
    updateForFiling(filer->filerType());
    YlRcEntity::dwgOutFields(filer.get());
    filer->rewind();
    if (clone->YlRcEntity::dwgInFields(filer.get()) == eOk) clone->takeFiledCopyOf(*this);
  } else {
    dwgOutFields(filer.get());
    filer->rewind();
    clone->dwgInFields(filer.get());
  }
  clone->takeComputedState(*this);
  clone->setOdDbObjectIdsInFlux();
  idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
  OdDbObjectId ownedId;
  while (filer->getNextOwnedObject(ownedId)) {
    if (ownedId.isNull()) continue;
    OdDbObjectPtr owned;
    if (ownedId.openObject(owned, OdDb::kForRead) == eOk) owned->deepClone(idMap, clone.get(), isPrimary);
  }
  for (const OdDbObjectId& id : dimIdArr ? OdArray<OdDbObjectId>(*dimIdArr) : OdArray<OdDbObjectId>()) {
    OdDbObjectPtr dimension;
    if (id.isNull() || selected.contains(id) || id.openObject(dimension, OdDb::kForRead) != eOk) continue;
    dimension->deepClone(idMap, owner, true);
  }
  for (const OdDbObjectId& id : descIdArr ? OdArray<OdDbObjectId>(*descIdArr) : OdArray<OdDbObjectId>()) {
    if (id.isNull() || selected.contains(id)) continue;
    OdDbIdPair pair(id);
    if (idMap.compute(pair) && !pair.value().isNull()) continue;
    OdDbObjectPtr description;
    if (id.openObject(description, OdDb::kForRead) != eOk) continue;
    description->deepClone(idMap, owner, isPrimary);
  }
  return OdDbObjectPtr(clone.get());
}

OdDbObjectPtr YlRcBarCut::subWblockClone(OdDbIdMapping&, OdDbObject*, bool) const { return OdDbObjectPtr(); }

OdResult YlRcBarCut::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  YlRcDraw draw(&entitySet);
  TakeEntityTraits(draw.subEntityTraits(), *this);
  // A dimension of single bars that hides the cut, or does not measure it, leaves nothing of it.
  for (const OdDbObjectId& id : dimIdArr ? OdArray<OdDbObjectId>(*dimIdArr) : OdArray<OdDbObjectId>()) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead, true) != eOk) continue;
    const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object).get();
    if (!dimension || dimension->getIsARow()) continue;
    OdArray<OdInt32> shown;
    dimension->getVisibilyArray(shown);
    OdDbObjectIdArray bars;
    dimension->getDescribedBars(bars);
    unsigned at = 0;
    if (!bars.find(objectId(), at) || (at < shown.length() && shown[at] == 0)) return eOk;
  }
  spatialBarFlag = false;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionInForce(), OdDb::kForRead, true);
    if (definition.openStatus() == eOk)
      spatialBarFlag = definition.object()->isKindOf(YlRcBarDefinitionSpatial::desc());
  }
  const_cast<YlRcBarCut*>(this)->makeDraw(&draw, 1);
  return eOk;
}

void YlRcBarCut::subList() const {
  assertReadEnabled();
  OdDbEntity::subList();
  ovPrintf(u"\n----------------------------- YlRcBarCut -----------------------------");
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionInForce(), OdDb::kForRead, true);
  if (definition.openStatus() != eOk) return;
  const YlRcBarDefinition* bar = definition.object();
  const char16_t* kind = bar->isKindOf(YlRcBarDefinitionSpatial::desc())  ? u"Spatial Bar"
                         : bar->isKindOf(YlRcBarDefinitionBinder::desc()) ? u"Binder Bar"
                                                                          : u"Slant Bar";
  getList(bar, kind);
}

OdResult YlRcBarCut::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  // In the view's plane; a box that nothing widened is no box.
  OdGePoint3d low(DBL_MAX, DBL_MAX, 0.0), high(-DBL_MAX, -DBL_MAX, 0.0);
  auto widen = [&](const OdGePoint3d& p) {
    if (p.x < low.x) low.x = p.x;
    if (p.x > high.x) high.x = p.x;
    if (p.y < low.y) low.y = p.y;
    if (p.y > high.y) high.y = p.y;
  };
  if (!perpendicular) {
    for (int i = 0; vertices && i < vertices->length(); ++i) widen(vertices->getAt(i)->axisPoint);
  } else if (drawCutType == Mobrel::kDrawCutScheme && schemeFlag) {
    widen(schemePoints[0]);
    widen(schemePoints[1]);
  } else {
    // Every piece, single points among them.
    OdGePoint3d pair[2];
    OdGeVector3d direction;
    int cursor = 0;
    for (int guard = vertices ? vertices->length() + static_cast<int>(cutPoints.length()) + 3 : 3; guard > 0; --guard) {
      const Orva::ErrorStatus status = getProjectExtrems(pair, direction, cursor, false);
      if (status != 0 && status != kSinglePoint) break;
      widen(pair[0]);
      widen(pair[1]);
    }
  }
  if (low.x > high.x || low.y > high.y) return eInvalidExtents;
  extents.set(low, high);
  return eOk;
}

OdResult YlRcBarCut::audit(OdDbAuditInfo* info) { return OdDbEntity::audit(info); }
