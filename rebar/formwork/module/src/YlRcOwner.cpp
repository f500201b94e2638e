#include "YlRcOwner.h"

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPolyline.h"
#include "sds.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcOwner, YlRcEntity, DBOBJECT_CONSTR, 31, 1001, 125, u"YLRCOWNER",
                        u"YlRcOwner | Description: MOBREL+ RC")

namespace {

constexpr int kRtNorm = 5100;
constexpr OdInt32 kOwnerLevel = 31;
constexpr OdInt32 kOwnerVersion = 1001;

// Commands during which an id-translation read keeps the shapes the owner already has.
bool keepShapesOnRead(const OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kIdXlateFiler) return false;
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != kRtNorm || value.restype != RTSTR || !value.resval.rstring) return false;
  const OdString command(value.resval.rstring);
  free(value.resval.rstring);
  for (const char16_t* name : {u"PASTECLIP", u"COPYCLIP", u"COPY", u"COPYBASE", u"ROTATE", u"MIRROR", u"YLRCCOPYALL"})
    if (command.iCompare(OdString(name)) == 0) return true;
  return false;
}

// A new instance of the shape's class filled from its graphic block.
YlShEntityPtr copyShape(const YlShEntity* shape, OdDbDatabase* db) {
  YlShEntityPtr copy = YlShEntity::cast(shape->isA()->create());
  if (copy.isNull()) return copy;
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(db);
  shape->grDwgOutFields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  if (copy->grDwgInFields(filer.get()) != eOk) copy.release();
  return copy;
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
    YlShEntityPtr copy = copyShape(shape.get(), database());
    if (copy.isNull()) continue;
    copy->addRef();
    copies.append(copy.get());
  }
}

OdResult YlRcOwner::appendEntity(OdDbEntity* entity) {
  assertWriteEnabled();
  if (!entity) return eOk;
  YlShEntityPtr shape;
  if (OdDbLine* line = OdDbLine::cast(entity).get()) shape = YlShEntityPtr(new YlShLine(line), kOdRxObjAttach);
  else if (OdDbArc* arc = OdDbArc::cast(entity).get()) shape = YlShEntityPtr(new YlShArc(arc), kOdRxObjAttach);
  else if (OdDbCircle* circle = OdDbCircle::cast(entity).get())
    shape = YlShEntityPtr(new YlShCircle(circle), kOdRxObjAttach);
  else if (OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get())
    shape = YlShEntityPtr(new YlShEllipse(ellipse), kOdRxObjAttach);
  else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity).get())
    shape = YlShEntityPtr(new YlShPolyline(*polyline), kOdRxObjAttach);
  if (shape.isNull()) return eOk;
  shape->setPropertiesFrom(entity, true);
  shape->setParamsFrom(entity);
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
      entity->upgradeOpen();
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
    // Version 1 is the old format, 0 and anything newer are unknown: all stay proxies.
    if (m_classVersion == 0 || m_classVersion == 1 || static_cast<OdUInt32>(m_classVersion) >= 1002u)
      return eMakeMeProxy;
    m_gripOffsets.clear();
    const OdInt32 offsets = filer->rdInt32();
    if (offsets < 0) return eInvalidInput;
    for (OdInt32 i = 0; i < offsets; ++i) m_gripOffsets.append(filer->rdInt32());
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

OdResult YlRcOwner::dxfInFields(OdDbDxfFiler*) { return eOk; }
void YlRcOwner::dxfOutFields(OdDbDxfFiler* filer) const { YlRcEntity::dxfOutFields(filer); }
OdResult YlRcOwner::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlRcOwner::ifcInFields(IFCFiler*) { return eNotImplementedYet; }
void YlRcOwner::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlRcOwner::notifyErase(const OdDbObject*, bool) {}

// ---- drawing and editing

bool YlRcOwner::subWorldDraw(OdGiWorldDraw*) const { return false; }

void YlRcOwner::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  m_drawContext.setDraw(viewportDraw);
  TZSubEntityTraits& traits = m_drawContext.traits();
  for (unsigned i = 0; i < m_shapes.size(); ++i) {
    const YlShEntity* shape = m_shapes[i].get();
    if (!shape) continue;
    traits.setCurrentIndex(static_cast<int32_t>(i));
    traits.setColor(shape->grColorIndex() == 0 ? 256 : shape->grColorIndex());
    traits.setLayer(shape->grLayer());
    traits.setLineType(shape->grLinetype());
    traits.setLineTypeScale(shape->grLinetypeScale());
    traits.setLineWeight(shape->grLineWeight());
    traits.setSelectionMarker(static_cast<OdGsMarker>(i) + 1);
    shape->viewportDraw(&m_drawContext);
  }
}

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
    YlShEntityPtr copy = copyShape(shape.get(), database());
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
  const int32_t index = m_drawContext.traits().subEntityIndexAt(marker);
  const int32_t own = m_drawContext.traits().shapeMarkerAt(marker);
  if (marker > 0 && index >= 0 && index < static_cast<int32_t>(m_shapes.size()) && !m_shapes[index].isNull())
    m_shapes[index]->getOsnapPoints(mode, own, pick, last, view, points, geomIds);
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
