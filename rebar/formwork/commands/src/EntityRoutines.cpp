// Routines of the formwork commands on lists of drawing objects: the selection filter, hiding, extents
// and thickness, temporary points and lines, copying, erasing, sectioning solids and the points where a
// section line meets the element's cuts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbRegion.h"
#include "Db3dSolid.h"
#include "DrawingHelpers.h"
#include "FormworkCommands.h"
#include "FormworkServices.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcFormwork.h"
#include "YlShCut.h"
#include "YlShLine.h"
#include "YlShPoint.h"

namespace Formwork {

namespace {

char16_t* heapText(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  auto* out = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (out) std::memcpy(out, text, (n + 1) * sizeof(char16_t));
  return out;
}

sds_resbuf* textBuffer(int type, const char16_t* text) {
  sds_resbuf* rb = sds_newrb(type);
  if (rb) rb->resval.rstring = heapText(text);
  return rb;
}

// The union of the entities' extents; false when one does not open.
bool unionExtents(const IdList& ids, OdGeExtents3d& extents) {
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) return false;
    OdDbEntityPtr entity = OdDbEntity::cast(object);
    OdGeExtents3d e;
    if (!entity.isNull() && entity->getGeomExtents(e) == eOk) extents.addExt(e);
  }
  return true;
}

UnitsAndInputs& units() {
  static UnitsAndInputs u;
  return u;
}

}  // namespace

double DrawingFromStored(double value) {
  double v = value;
  units().rozmerProNacteni(&v, nullptr, -1, 0);
  return v;
}

double StoredFromDrawing(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.12g", value);
  char16_t wide[64] = {};
  for (size_t i = 0; text[i] && i < 63; ++i) wide[i] = static_cast<char16_t>(text[i]);
  double v = value;
  units().rozmerProUlozeni(wide, &v);
  return v;
}

IdLookup::IdLookup(const IdList& ids) {
  m_sorted.reserve(ids.size());
  for (const OdDbObjectId& id : ids) m_sorted.push_back(id.stub());
  std::sort(m_sorted.begin(), m_sorted.end());
}

bool IdLookup::contains(const OdDbObjectId& id) const {
  return std::binary_search(m_sorted.begin(), m_sorted.end(), id.stub());
}

sds_resbuf* BuildOutlineSelectionFilter(bool curvesOnly) {
  static const char16_t* const kCurves[] = {u"LINE", u"ARC", u"CIRCLE", u"ELLIPSE", u"LWPOLYLINE", u"POLYLINE",
                                            u"SPLINE", u"REGION"};
  static const char16_t* const kSolids[] = {u"3DSOLID", u"AEC_WALL", u"AEC_MASS_ELEM", u"AEC_MASS_GROUP",
                                            u"AEC_SLAB", u"AEC_STAIR", u"AECS_MEMBER"};
  sds_resbuf* head = textBuffer(-4, u"<OR");
  sds_resbuf* tail = head;
  auto add = [&](int type, const char16_t* text) {
    if (!tail) return;
    tail->rbnext = textBuffer(type, text);
    tail = tail->rbnext;
  };
  for (const char16_t* name : kCurves) add(0, name);
  if (!curvesOnly)
    for (const char16_t* name : kSolids) add(0, name);
  add(-4, u"OR>");
  return head;
}

bool HideOtherEntities(const IdList& keep) {
  GlobalStruct& g = Global();
  OwnedList(g.hiddenEntities).clear();
  OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
  OdDbObjectPtr object;
  if (!db || db->getModelSpaceId().openObject(object, OdDb::kForRead) != eOk) {
    ReportError(u"Cannot get a table");
    return false;
  }
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(object);
  OdDbObjectIteratorPtr it = space.isNull() ? OdDbObjectIteratorPtr() : space->newIterator(true, true);
  if (it.isNull()) {
    ReportError(u"Cannot get iterator");
    return false;
  }
  const OdDbObjectId element = CurrentElement();
  const IdLookup kept(keep);
  for (; !it->done(); it->step()) {
    const OdDbObjectId id = it->objectId();
    OdDbObjectPtr o;
    if (id.openObject(o, OdDb::kForRead) != eOk) continue;
    OdDbEntityPtr entity = OdDbEntity::cast(o);
    if (entity.isNull()) continue;
    if (YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(entity.get()); !cut.isNull()) {
      OdDbObjectId owner;
      cut->getFormworkId(owner);
      if (owner != element) continue;
    }
    if (kept.contains(id) || entity->isKindOf(OdDb3dSolid::desc()) ||
        entity->visibility() != OdDb::kVisible)
      continue;
    entity.release();
    o.release();
    if (id.openObject(o, OdDb::kForWrite) != eOk) continue;
    OdDbEntity::cast(o)->setVisibility(OdDb::kInvisible, true);
    g.hiddenEntities->append(id);
  }
  return true;
}

bool GetEntitiesExtents(const IdList& ids, OdGeExtents3d& extents) {
  extents.set(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20));
  if (ids.isEmpty()) return false;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    OdDbEntityPtr entity = OdDbEntity::cast(object);
    OdGeExtents3d e;
    if (!entity.isNull() && entity->getGeomExtents(e) == eOk) extents.addExt(e);
  }
  return true;
}

bool AreEntitiesFlat(const IdList& ids) {
  OdGeExtents3d extents;
  if (!unionExtents(ids, extents)) return false;
  if (!extents.isValidExtents()) return true;
  const double height = std::fabs(extents.maxPoint().z - extents.minPoint().z);
  return StoredFromDrawing(height) < 0.001;
}

bool GetEntitiesThickness(const IdList& ids, const OdGeVector3d& direction, double& thickness) {
  OdGeExtents3d extents;
  if (!unionExtents(ids, extents)) return false;
  const OdGeVector3d diagonal =
      extents.isValidExtents() ? extents.maxPoint() - extents.minPoint() : OdGeVector3d::kIdentity;
  const OdGeVector3d unit = direction.isZeroLength() ? direction : direction.normal();
  thickness = std::fabs(diagonal.dotProduct(unit));
  if (!(thickness > 1e-5)) thickness = DrawingFromStored(0.002);
  return true;
}

bool AppendTempPoint(const OdGePoint3d& position, OdDbObjectId& id) {
  OdSmartPtr<YlShPoint> point = YlShPoint::createObject();
  point->setPosition(position);
  return AppendEntityToSpace(point.get(), id, u"*Model_Space", 1) == 0 && !id.isNull();
}

bool AppendTempPoints(const OdGePoint3dArray& points, IdList& ids) {
  for (const OdGePoint3d& p : points) {
    OdDbObjectId id;
    if (AppendTempPoint(p, id)) ids.append(id);
  }
  return true;
}

bool AppendTempLine(const OdGePoint3d& p1, const OdGePoint3d& p2, OdDbObjectId& id) {
  OdSmartPtr<YlShLine> line(new YlShLine(p1, p2), kOdRxObjAttach);
  return AppendEntityToSpace(line.get(), id, u"*Model_Space", 1) == 0 && !id.isNull();
}

bool RemovePickedEntity(const sds_name picked, IdList& ids, unsigned lowest) {
  OdDbObjectId id;
  if (ovdbGetObjectId(id, picked) != eOk) return false;
  unsigned index = 0;
  if (!ids.find(id, index) || index < lowest) return true;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForWrite) != eOk) return false;
  ids.removeAt(index);
  object->erase(true);
  return true;
}

void EraseEntities(IdList& ids) {
  while (!ids.isEmpty()) {
    OdDbObjectPtr object;
    const OdResult res = ids.first().openObject(object, OdDb::kForWrite);
    if (res == eWasErased) {
      ids.removeAt(0);
      continue;
    }
    if (res != eOk) return;
    ids.removeAt(0);
    object->erase(true);
  }
}

bool CopyEntity(const OdDbObjectId& id, IdList& out) {
  out.clear();
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return false;
  OdDbEntityPtr copy = OdDbEntity::cast(object->clone());
  if (copy.isNull()) return false;
  OdDbObjectId copyId;
  if (AppendEntityToSpace(copy.get(), copyId, u"*Model_Space", 1) != 0) return false;
  out.append(copyId);
  return true;
}

void CopySelection(bool drawnOnly) {
  GlobalStruct& g = Global();
  if (!drawnOnly) OwnedList(g.tempEntities).clear();
  auto copyAll = [&](const IdList* from) {
    if (!from) return;
    for (const OdDbObjectId& id : IdList(*from)) {
      IdList copy;
      if (CopyEntity(id, copy)) OwnedList(g.tempEntities).append(copy);
    }
  };
  copyAll(g.drawnEntities);
  if (!drawnOnly) copyAll(g.selection);
}

int SectionSelection(const OdGePlane& plane, IdList& out) {
  YlShCut cutter;
  for (const OdDbObjectId& id : Global().solids) cutter.appendId(id);
  cutter.sectionToModelSpace(out, plane);
  return 1;
}

bool IntersectLineWithCut(const OdDbObjectId& cutId, const OdGePoint3d& start, const OdGePoint3d& end, IdList& out) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut.object()->getCoordSystem(origin, x, y, z);
  const OdGePlane plane(origin, x, y);
  OdSmartPtr<YlShLine> line(new YlShLine(start.orthoProject(plane), end.orthoProject(plane)), kOdRxObjAttach);
  line->setNormal(z);
  try {
    for (uint32_t i = 0; i < cut.object()->length(); ++i) {
      const YlShEntity* shape = (*cut.object())[i];
      if (!shape) continue;
      OdGePoint3dArray points;
      OdResult res;
      if (shape->isKindOf(YlShLine::desc()))
        res = line->intersectWith(shape, OdDb::kOnBothOperands, points);
      else
        res = line->intersectWith(shape, OdDb::kOnBothOperands, plane, points);
      if (res == eOk) AppendTempPoints(points, out);
    }
  } catch (const OdError&) {
    return false;
  }
  return true;
}

bool IntersectLineWithCuts(const OdDbObjectId& lineId, IdList& out, int& count, const IdList& cuts) {
  OdDbObjectPtr object;
  if (lineId.openObject(object, OdDb::kForWrite) != eOk) return false;
  OdSmartPtr<YlShLine> line = YlShLine::cast(object);
  if (line.isNull()) return false;
  count = 0;
  for (unsigned i = 1; i < cuts.size(); ++i) IntersectLineWithCut(cuts[i], line->startPoint(), line->endPoint(), out);
  Global().lineDirection = line->endPoint() - line->startPoint();
  line->erase(true);
  count = static_cast<int>(out.size());
  return count >= 2;
}

void GetSectionEndPoints(const OdGePoint3d& p1, const OdGePoint3d& p2, IdList& out) {
  OdGeVector3d u = p2 - p1;
  OdGeVector3d v = OdGeVector3d::kZAxis;
  sds_point zu = {0, 0, 1}, zw = {0, 0, 1};
  if (ovdbUcs2Wcs(zu, zw, true)) v.set(zw[0], zw[1], zw[2]);
  if (u.isZeroLength() || u.isParallelTo(v)) return;
  const OdGePlane plane(p1, u, v);
  PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
  if (element.openStatus() != eOk) return;
  YlShCut cutter;
  for (OdUInt32 i = 0; i < element.object()->lengthEntityForCut(); ++i) cutter.appendId((*element.object())(i));
  OdRxObjectPtrArray curves;
  cutter.sectionToCurves(curves, plane);
  u.normalize();
  v.normalize();
  OdGeVector3d w = u.crossProduct(v).normal();
  OdGeMatrix3d m;
  m.setToAlignCoordSys(p1, u, v, w, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                       OdGeVector3d::kZAxis);
  OdGeExtents3d extents;
  for (OdRxObjectPtr& object : curves) {
    OdDbEntityPtr curve = OdDbEntity::cast(object);
    if (curve.isNull() || curve->transformBy(m) != eOk) break;
    OdGeExtents3d e;
    if (curve->getGeomExtents(e) != eOk) break;
    extents.addExt(e);
  }
  if (!extents.isValidExtents()) return;
  OdGeMatrix3d back = std::fabs(m.det()) < 1e-10 ? m : m.inverse();
  const OdGePlane through(p1, w);
  OdGePoint3dArray corners;
  corners.append((back * extents.minPoint()).orthoProject(through));
  corners.append((back * extents.maxPoint()).orthoProject(through));
  AppendTempPoints(corners, out);
}

bool FormworkHasCutEntities(const OdDbObjectId& formworkId) {
  PvReoDbObjectPointer<YlRcFormwork> element(formworkId, OdDb::kForRead);
  return element.openStatus() == eOk && element.object()->lengthEntityForCut() != 0;
}

OdDbObjectId GetTempCutId() {
  OdDbObjectId id;
  if (!Global().tempCutMade) return id;
  PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
  if (element.openStatus() == eOk) element.object()->getTempCut(id);
  return id;
}

YlRcFormworkCutPtr OpenTempCut() {
  PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
  if (element.openStatus() != eOk) return YlRcFormworkCutPtr();
  return element.object()->getTempCut();
}

bool AppendCutToFormwork(const OdDbObjectId& formworkId, const OdDbObjectId& cutId) {
  PvReoDbObjectPointer<YlRcFormwork> element(formworkId, OdDb::kForWrite, true);
  if (element.openStatus() != eOk) {
    ReportError(u"Cannot open object");
    return false;
  }
  OdDbObjectId id = cutId;
  element.object()->appendFormworkCut(id, false);
  return true;
}

void ExplodeRegionsInList(IdList& ids) {
  IdList result;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk || !object->isKindOf(OdDbRegion::desc())) {
      result.append(id);
      continue;
    }
    OdRxObjectPtrArray curves;
    if (OdDbEntity::cast(object)->explode(curves) != eOk) {
      result.append(id);
      continue;
    }
    object->erase(true);
    for (OdRxObjectPtr& piece : curves) {
      OdDbEntityPtr curve = OdDbEntity::cast(piece);
      OdDbObjectId curveId;
      if (!curve.isNull() && AppendEntityToSpace(curve.get(), curveId, u"*Model_Space", 1) == 0) result.append(curveId);
    }
  }
  ids = result;
}

void DropList(IdList*& list) {
  delete list;
  list = nullptr;
}

void EraseAndDropList(IdList*& list) {
  if (!list) return;
  EraseEntities(*list);
  DropList(list);
}

bool LowestCornerTurned(const IdList& ids, double angle, OdGePoint3d& corner, const OdGeMatrix3d& frame,
                        const OdGeMatrix3d& laying) {
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);
  const OdGeMatrix3d r = turn * frame.inverse() * laying;
  OdGeExtents3d extents;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) return false;
    OdDbEntityPtr copy = OdDbEntity::cast(object->clone());
    if (copy.isNull() || copy->transformBy(r) != eOk) return false;
    OdGeExtents3d e;
    if (copy->getGeomExtents(e) == eOk) extents.addExt(e);
  }
  if (!extents.isValidExtents()) return false;
  corner = turn.inverse() * extents.minPoint();
  corner.z = 0.0;
  corner = frame * corner;
  return true;
}

}  // namespace Formwork
