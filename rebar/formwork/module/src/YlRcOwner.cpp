#include "YlRcOwner.h"

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbSymbolTable.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "DllArray.h"
#include "FormworkClone.h"
#include "FormworkCommand.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "RxDictionary.h"
#include "ShapeList.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPolyline.h"
#include "sds.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcOwner, YlRcEntity, DBOBJECT_CONSTR, 31, 1001, 125, u"YLRCOWNER",
                        u"YlRcOwner | Description: MOBREL+ RC")

namespace {

constexpr OdInt32 kOwnerLevel = 31;
constexpr OdInt32 kOwnerVersion = 1001;

// Commands during which an id-translation read keeps the shapes the owner already has.
bool keepShapesOnRead(const OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kIdXlateFiler) return false;
  const OdString command = ActiveCommandNames();
  for (const char16_t* name : {u"PASTECLIP", u"COPYCLIP", u"COPY", u"COPYBASE", u"ROTATE", u"MIRROR", u"YLRCCOPYALL"})
    if (command.iCompare(OdString(name)) == 0) return true;
  return false;
}

// The old-format notice of the project settings library, shown once while the plug-in is loaded. The
// notice ends by raising the library's exception: it stops here, so the drawing goes on opening.
bool g_oldFormatNoticeShown = false;

void showOldFormatNotice() {
  if (g_oldFormatNoticeShown) return;
  if (HINSTANCE library = GetDllHandle(u"PvReoBase.dll"))
    if (auto notice = GetProcAs<void (*)()>(library, "DialogRCD")) {
      try {
        notice();
      } catch (...) {
      }
    }
  g_oldFormatNoticeShown = true;
}

}  // namespace

YlRcOwner::YlRcOwner() = default;

YlRcOwner::~YlRcOwner() { destroyObjArray(); }

void YlRcOwner::destroyObjArray() {
  for (YlShEntityPtr& shape : m_shapes)
    if (!shape.isNull()) {
      try {
        shape->erase(true);
      } catch (const OdError&) {
      }
    }
  m_shapes.clear();
}

void YlRcOwner::copyObjectsToVoidArray(OdArray<void*>& copies) const {
  for (const YlShEntityPtr& shape : m_shapes) {
    if (shape.isNull()) continue;
    YlShEntityPtr copy = CopyShape(shape.get(), database());
    if (copy.isNull()) continue;
    copy->addRef();
    copies.append(copy.get());
  }
}

void YlRcOwner::removeXData(OdDbObject* object) {
  if (!object) return;
  OdResBufPtr all = object->xData();
  if (all.isNull()) return;
  // Each application named alone: the kit drops its data.
  OdResBufPtr names, last;
  for (OdResBufPtr rb = all; !rb.isNull(); rb = rb->next()) {
    if (rb->restype() != 1001) continue;
    OdResBufPtr name = OdResBuf::newRb(1001, rb->getString());
    if (last.isNull()) names = name;
    else last->setNext(name.get());
    last = name;
  }
  if (!names.isNull()) object->setXData(names.get());
}

OdResult YlRcOwner::appendEntity(OdDbEntity* entity) {
  assertWriteEnabled();
  if (!entity) return eOk;
  YlShEntityPtr shape;
  // The curves give up their extended data to the shape they become; a polyline is left as it is.
  auto forWrite = [](OdDbEntity* source) {
    if (!source->isWriteEnabled()) source->upgradeOpen();
    removeXData(source);
  };
  if (OdDbLine* line = OdDbLine::cast(entity).get()) {
    forWrite(line);
    shape = YlShEntityPtr(new YlShLine(line), kOdRxObjAttach);
  } else if (OdDbArc* arc = OdDbArc::cast(entity).get()) {
    forWrite(arc);
    shape = YlShEntityPtr(new YlShArc(arc), kOdRxObjAttach);
  } else if (OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
    forWrite(circle);
    shape = YlShEntityPtr(new YlShCircle(circle), kOdRxObjAttach);
  } else if (OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
    forWrite(ellipse);
    shape = YlShEntityPtr(new YlShEllipse(ellipse), kOdRxObjAttach);
  } else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
    shape = YlShEntityPtr(new YlShPolyline(*polyline), kOdRxObjAttach);
  }
  if (shape.isNull()) return eOk;
  shape->setPropertiesFrom(entity, true);
  shape->setParamsFrom(entity);
  removeXData(shape.get());
  for (const OdDbObjectId& reactor : shape->getPersistentReactors()) shape->removePersistentReactor(reactor);
  m_shapes.append(shape);
  return eOk;
}

OdResult YlRcOwner::appendEntity(const OdArray<OdDbObjectId>& ids, bool eraseSource) {
  if (objectId().isNull()) return eNotApplicable;
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity;
    try {
      entity = OdDbEntity::cast(id.safeOpenObject(OdDb::kForRead));
    } catch (const OdError&) {
      continue;
    }
    if (entity.isNull()) continue;
    appendEntity(entity.get());
    if (eraseSource) {
      if (!entity->isWriteEnabled()) entity->upgradeOpen();
      entity->erase(true);
    }
  }
  return eOk;
}

// ---- record

void YlRcOwner::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kOwnerLevel);
  filer->wrInt32(m_classVersion);
  filer->wrInt32(static_cast<OdInt32>(m_gripOffsets.size()));
  for (OdInt32 offset : m_gripOffsets) filer->wrInt32(offset);
  OdInt32 count = 0;
  for (const YlShEntityPtr& shape : m_shapes) count += shape.isNull() ? 0 : 1;
  filer->wrInt32(count);
  for (const YlShEntityPtr& shape : m_shapes) {
    if (shape.isNull()) continue;
    filer->wrString(shape->isA()->name());
    shape->grDwgOutFields(filer);
  }
}

OdResult YlRcOwner::dwgInFields(OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kIdXlateFiler) assertWriteEnabled();
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  try {
    filer->rdInt32();
    m_classVersion = filer->rdInt32();
    // 0 and anything newer are unknown: they stay proxies.
    if (m_classVersion == 0 || static_cast<OdUInt32>(m_classVersion) >= 1002u) return eMakeMeProxy;
    m_gripOffsets.clear();
    const OdInt32 offsets = filer->rdInt32();
    if (offsets < 0) return eInvalidInput;
    for (OdInt32 i = 0; i < offsets; ++i) m_gripOffsets.append(filer->rdInt32());
    // Version 1 is the old format: the user hears of it once, the object stays a proxy.
    if (m_classVersion == 1) {
      showOldFormatNotice();
      return eMakeMeProxy;
    }
    const bool keep = keepShapesOnRead(filer);
    if (!keep) destroyObjArray();
    const OdInt32 count = filer->rdInt32();
    if (count < 0) return eInvalidInput;
    for (OdInt32 i = 0; i < count; ++i) {
      const OdString name = filer->rdString();
      OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(name)).get();
      YlShEntityPtr shape = cls ? YlShEntity::cast(cls->create()) : YlShEntityPtr();
      // A shape block carries no length: an unknown class cannot be skipped, so the read stops.
      if (shape.isNull()) return eInvalidInput;
      if ((res = shape->grDwgInFields(filer)) != eOk) return res;
      if (!keep) m_shapes.append(shape);
    }
    return eOk;
  } catch (const OdError& e) {
    return e.code() != eOk ? e.code() : eInvalidInput;
  }
}

// Only the entity's part goes through DXF: the shapes stay behind.
OdResult YlRcOwner::dxfInFields(OdDbDxfFiler* filer) { return YlRcEntity::dxfInFields(filer); }
void YlRcOwner::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
OdResult YlRcOwner::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlRcOwner::ifcInFields(IFCFiler*) { return eNotImplementedYet; }
void YlRcOwner::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlRcOwner::notifyErase(const OdDbObject*, bool) {}

// ---- drawing and editing

bool YlRcOwner::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlRcOwner::subViewportDraw(OdGiViewportDraw* viewportDraw) const { DrawShapes(viewportDraw, m_shapes, &m_drawContext); }

void YlRcOwner::subClose() { OdDbEntity::subClose(); }

OdResult YlRcOwner::subErase(bool erasing) {
  const OdResult res = OdDbEntity::subErase(erasing);
  for (YlShEntityPtr& shape : m_shapes)
    if (!shape.isNull()) {
      try {
        shape->erase(erasing);
      } catch (const OdError&) {
      }
    }
  return res;
}

OdResult YlRcOwner::audit(OdDbAuditInfo* auditInfo) {
  for (YlShEntityPtr& shape : m_shapes)
    if (!shape.isNull()) shape->audit(auditInfo);
  return eOk;
}

void YlRcOwner::subList() const {
  ovPrintf(u"\n----------------------------- YlRcOwner -----------------------------");
  ovPrintf(u"\n\t\tNumber of entities %d\n", static_cast<int>(m_shapes.size()));
  for (const YlShEntityPtr& shape : m_shapes)
    if (!shape.isNull()) ovPrintf(u"\n\t\t%s\n", shape->isA()->name().c_str());
  ovPrintf(u"\n");
}

void YlRcOwner::saveAs(OdGiWorldDraw* worldDraw, int saveType) const {
  for (const YlShEntityPtr& shape : m_shapes)
    if (!shape.isNull() && !shape->worldDraw(worldDraw)) shape->saveAs(worldDraw, saveType);
}

OdResult YlRcOwner::subTransformBy(const OdGeMatrix3d& xform) {
  for (YlShEntityPtr& shape : m_shapes)
    if (!shape.isNull()) shape->transformBy(xform);
  return eOk;
}

OdResult YlRcOwner::subGetGeomExtents(OdGeExtents3d& extents) const {
  bool any = false;
  for (const YlShEntityPtr& shape : m_shapes) {
    OdGeExtents3d own;
    if (!shape.isNull() && shape->getGeomExtents(own) == eOk) {
      extents.addExt(own);
      any = true;
    }
  }
  if (!any) extents.addPoint(OdGePoint3d::kOrigin);
  return eOk;
}

OdResult YlRcOwner::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  for (const YlShEntityPtr& shape : m_shapes) {
    if (shape.isNull()) continue;
    YlShEntityPtr copy = CopyShape(shape.get(), database());
    if (copy.isNull()) continue;
    copy->setVisibility(OdDb::kVisible, true);
    copy->explode(entitySet);
  }
  return eOk;
}

OdResult YlRcOwner::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                      const OdGePoint3d& last, const OdGeMatrix3d& view, OdGePoint3dArray& points,
                                      OdIntArray& geomIds) const {
  assertReadEnabled();
  int32_t index = 0, own = 0;
  shapeOfMarker(marker, index, own);
  if (marker > 0 && shapeAt(index)) shapeAt(index)->getOsnapPoints(mode, own, pick, last, view, points, geomIds);
  return eOk;
}

OdResult YlRcOwner::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  m_gripOffsets.clear();
  const unsigned start = points.size();
  for (const YlShEntityPtr& shape : m_shapes) {
    m_gripOffsets.append(static_cast<OdInt32>(points.size() - start));
    if (!shape.isNull()) shape->getGripPoints(points);
  }
  return eOk;
}

OdResult YlRcOwner::subGetStretchPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  m_gripOffsets.clear();
  const unsigned start = points.size();
  for (const YlShEntityPtr& shape : m_shapes) {
    m_gripOffsets.append(static_cast<OdInt32>(points.size() - start));
    if (!shape.isNull()) shape->getStretchPoints(points);
  }
  return eOk;
}

OdResult YlRcOwner::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  for (unsigned i = 0; i < m_shapes.size() && i < m_gripOffsets.size(); ++i) {
    if (m_shapes[i].isNull()) continue;
    OdIntArray own(indices);
    for (int& k : own) k -= m_gripOffsets[i];
    m_shapes[i]->moveGripPointsAt(own, offset);
  }
  return eOk;
}

OdResult YlRcOwner::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  for (unsigned i = 0; i < m_shapes.size() && i < m_gripOffsets.size(); ++i) {
    if (m_shapes[i].isNull()) continue;
    const int from = m_gripOffsets[i];
    const int to = i + 1 < m_gripOffsets.size() ? m_gripOffsets[i + 1]
                                                : (indices.isEmpty() ? from : indices[indices.size() - 1] + 1);
    OdIntArray own;
    for (int k : indices)
      if (k >= from && k < to) own.append(k - from);
    if (!own.isEmpty()) m_shapes[i]->moveStretchPointsAt(own, offset);
  }
  return eOk;
}

// ---- properties

template <class Change>
void YlRcOwner::changeShapes(bool doSubents, Change change) {
  assertWriteEnabled();
  if (!doSubents) return;
  for (YlShEntityPtr& shape : m_shapes)
    if (!shape.isNull()) change(shape.get());
}

void YlRcOwner::setColor(const OdCmColor& color, bool doSubents) {
  changeShapes(doSubents, [&](OdDbEntity* e) { e->setColor(color, true); });
  OdDbEntity::setColor(color, doSubents);
}

void YlRcOwner::setColorIndex(OdUInt16 colorIndex, bool doSubents) {
  changeShapes(doSubents, [&](OdDbEntity* e) { e->setColorIndex(colorIndex, true); });
  OdDbEntity::setColorIndex(colorIndex, doSubents);
}

void YlRcOwner::setLayer(const OdDbObjectId& layerId, bool doSubents) {
  changeShapes(doSubents, [&](OdDbEntity* e) { e->setLayer(layerId, true); });
  OdDbEntity::setLayer(layerId, doSubents);
}

void YlRcOwner::setLayer(const OdString& layerName, bool doSubents) {
  changeShapes(doSubents, [&](OdDbEntity* e) { e->setLayer(layerName, true); });
  OdDbEntity::setLayer(layerName, doSubents);
}

void YlRcOwner::setLinetype(const OdDbObjectId& linetypeId, bool doSubents) {
  changeShapes(doSubents, [&](OdDbEntity* e) { e->setLinetype(linetypeId, true); });
  OdDbEntity::setLinetype(linetypeId, doSubents);
}

void YlRcOwner::setLinetype(const OdString& linetypeName, bool doSubents) {
  changeShapes(doSubents, [&](OdDbEntity* e) { e->setLinetype(linetypeName, true); });
  OdDbEntity::setLinetype(linetypeName, doSubents);
}

void YlRcOwner::setLinetypeScale(double scale, bool doSubents) {
  changeShapes(doSubents, [&](OdDbEntity* e) { e->setLinetypeScale(scale, true); });
  OdDbEntity::setLinetypeScale(scale, doSubents);
}

// ---- picks, intersections and sub-entities

const YlShEntity* YlRcOwner::shapeAt(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(m_shapes.size()) ? m_shapes[index].get() : nullptr;
}

void YlRcOwner::shapeOfMarker(OdGsMarker marker, int32_t& index, int32_t& own) const {
  index = m_drawContext.traits().subEntityIndexAt(marker);
  own = m_drawContext.traits().shapeMarkerAt(marker);
}

OdResult YlRcOwner::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                                     OdGePoint3dArray& points, OdGsMarker thisGsMarker,
                                     OdGsMarker otherGsMarker) const {
  int32_t mine = 0, mineOwn = 0, theirs = 0, theirsOwn = 0;
  shapeOfMarker(thisGsMarker, mine, mineOwn);
  if (other == this) {
    shapeOfMarker(otherGsMarker, theirs, theirsOwn);
    if (thisGsMarker > 0 && otherGsMarker > 0 && shapeAt(mine) && shapeAt(theirs))
      shapeAt(mine)->intersectWith(shapeAt(theirs), intType, projPlane, points, mineOwn, theirsOwn);
    return eOk;
  }
  if (thisGsMarker > 0 && shapeAt(mine))
    shapeAt(mine)->intersectWith(other, intType, projPlane, points, mineOwn, otherGsMarker);
  return eOk;
}

OdResult YlRcOwner::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                     OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const {
  int32_t mine = 0, mineOwn = 0, theirs = 0, theirsOwn = 0;
  shapeOfMarker(thisGsMarker, mine, mineOwn);
  if (other == this) {
    shapeOfMarker(otherGsMarker, theirs, theirsOwn);
    if (thisGsMarker > 0 && otherGsMarker > 0 && shapeAt(mine) && shapeAt(theirs))
      IntersectShapes(shapeAt(mine), shapeAt(theirs), intType, points, mineOwn, theirsOwn);
    return eOk;
  }
  if (thisGsMarker > 0 && shapeAt(mine)) shapeAt(mine)->intersectWith(other, intType, points, mineOwn, otherGsMarker);
  return eOk;
}

OdResult YlRcOwner::subGetSubentPathsAtGsMarker(OdDb::SubentType, OdGsMarker, const OdGePoint3d&, const OdGeMatrix3d&,
                                                int& numPaths, OdDbFullSubentPath*& subentPaths, int,
                                                OdDbObjectId*) const {
  numPaths = 0;
  subentPaths = nullptr;
  return eNotApplicable;
}

OdDbEntityPtr YlRcOwner::subSubentPtr(const OdDbFullSubentPath& path) const {
  if (path.objectIds().isEmpty()) return OdDbEntityPtr();
  YlShEntityPtr source;
  try {
    source = YlShEntity::cast(path.objectIds()[0].openObject(OdDb::kForRead));
  } catch (const OdError&) {
    return OdDbEntityPtr();
  }
  if (source.isNull()) return OdDbEntityPtr();
  return OdDbEntityPtr(CopyShape(source.get(), source->database()).get());
}

// ---- deep clone

OdDbObjectPtr YlRcOwner::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  if (HasValidClone(idMap, objectId())) return OdDbObjectPtr();
  OdDbObjectPtr clone = OdDbObject::cast(isA()->create());
  if (clone.isNull()) return OdDbObjectPtr();
  const OdDbObjectId cloneId = PlaceClone(clone.get(), owner, false);
  if (cloneId.isNull()) return OdDbObjectPtr();
  FillClone(this, clone.get(), idMap);
  clone->setOdDbObjectIdsInFlux();
  idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
  return clone;
}
