// Cuts and elements made from what the formwork commands collected: a new formwork cut from the entities
// of tempEntities, a new element with its first cut, an outline laid into the plane of its cut type,
// solids sectioned into outlines, and a cut view asked of the cut-view plug-in.
#include <cmath>

#include "CCutViewData.h"
#include "DrawingHelpers.h"
#include "ElementQueries.h"
#include "FormworkCommands.h"
#include "DbHostAppServices.h"
#include "FormworkServices.h"
#include "OdError.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeTol.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcFormwork.h"
#include "YlShCut.h"
#include "win/module.h"
#include "win/text.h"

namespace Formwork {

namespace {

void transformAll(const IdList* ids, const OdGeMatrix3d& m) {
  if (!ids) return;
  for (const OdDbObjectId& id : *ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    if (OdDbEntityPtr entity = OdDbEntity::cast(object); !entity.isNull()) entity->transformBy(m);
  }
}

// The extents of the entities seen in the frame (origin; x, y, z): clones taken into it and measured.
OdGeExtents3d extentsInFrame(const IdList& ids, const OdGeMatrix3d& toFrame) {
  OdGeExtents3d extents;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    OdDbEntityPtr copy = OdDbEntity::cast(object->clone());
    if (copy.isNull() || copy->transformBy(toFrame) != eOk) continue;
    OdGeExtents3d e;
    if (copy->getGeomExtents(e) == eOk) extents.addExt(e);
  }
  return extents;
}

OdGeMatrix3d frameToWorld(const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
  OdGeMatrix3d m;
  m.setCoordSystem(o, x, y, z);
  return m;
}

OdGeMatrix3d inverseOf(const OdGeMatrix3d& m) { return std::fabs(m.det()) < 1e-10 ? m : m.inverse(); }

// The level frame nearest to a UCS (origin o, X axis x not upright): at its origin, its X seen from above,
// its Z the given world direction up or down.
OdGeMatrix3d levelFrame(const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& levelZ) {
  const OdGeVector3d levelX = OdGeVector3d(x.x, x.y, 0.0).normal();
  return frameToWorld(o, levelX, levelZ.crossProduct(levelX), levelZ);
}

// cutOrigin: the lowest corner of tempEntities in the cut's frame, back in world coordinates.
void lowestCutCorner() {
  GlobalStruct& g = Global();
  if (!g.tempEntities || g.tempEntities->isEmpty()) return;
  const OdGeMatrix3d toWorld = frameToWorld(g.cutOrigin, g.cutXAxis, g.cutYAxis, g.cutNormal);
  const OdGeExtents3d extents = extentsInFrame(*g.tempEntities, inverseOf(toWorld));
  if (extents.isValidExtents()) g.cutOrigin = toWorld * extents.minPoint();
}

int typeOfBit(uint32_t bit) { return CutTypeOfBit(bit); }

}  // namespace

uint32_t FirstCutTypeBit(int32_t cutTypes) {
  const uint32_t bits = static_cast<uint32_t>(cutTypes);
  return bits & 1 ? 1 : bits & 2 ? 2 : bits & 4 ? 4 : 8;
}

int CreateFormworkCut(OdDbObjectId& newCut, FormworkElementData& record, bool typeFromRecord, bool keepSources) {
  GlobalStruct& g = Global();
  EraseAndDropList(g.drawnEntities);
  g.selectionPointFound = g.selection && !g.selection->isEmpty() &&
                          LowestCornerTurned(*g.selection, g.rotationAngle, g.selectionPoint, g.selectionFrame,
                                             g.selectionLaying);
  if (!keepSources && g.selection) {
    if (record.sourceHandling == 1) {
      IdList sources(*g.selection);
      EraseEntities(sources);
    } else if (record.sourceHandling == 2) {
      const int answer = SetEntitiesLayer(*g.selection, record.sourceLayer);
      if (answer != 1) return answer;
    }
  }
  if (!g.selectionPointFound) DropList(g.selection);
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  if (OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr)
    cut->setDatabaseDefaults(db);
  cut->setName(record.cutName);
  const OdDbObjectId layer = PrepareConcreteLayer(record.cutLayer, 0, 0);
  if (!layer.isNull()) cut->setLayer(layer);
  newCut.setNull();
  if (AppendEntityToSpace(cut.get(), newCut, u"*Model_Space", 1) != 0 || newCut.isNull()) return 0;
  cut.release();
  PvReoDbObjectPointer<YlRcFormworkCut> open(newCut, OdDb::kForWrite);
  if (open.openStatus() != eOk) return 0;
  lowestCutCorner();
  open.object()->setCoordSystem(g.cutOrigin, g.cutXAxis, g.cutYAxis, g.cutNormal);
  open.object()->setCutDepth(g.cutDepth);
  if (g.tempEntities) {
    ExplodeRegionsInList(*g.tempEntities);
    open.object()->appendEntity(*g.tempEntities, false);
    EraseAndDropList(g.tempEntities);
  }
  if (typeFromRecord) {
    open.object()->setType(static_cast<CutType::Type>(typeOfBit(static_cast<uint32_t>(record.cutTypes))));
  } else {
    int type = 3;
    CutTypeRelativeToElement(type, OdGeVector3d(g.cutNormal));
    open.object()->setType(static_cast<CutType::Type>(type));
    if (!keepSources) {
      PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForWrite);
      if (element.openStatus() == eOk) element.object()->deleteTempCut();
    }
  }
  return 1;
}

void CreateElementEntity(FormworkElementData& record, const OdDbObjectId& firstCut) {
  GlobalStruct& g = Global();
  if (g.fromSolids) {
    record.depth = g.cutDepth;
    if (record.sourceHandling == 2) SetEntitiesLayer(g.solids, record.sourceLayer);
  }
  YlRcFormworkPtr element;
  OdDbObjectId elementId;
  int appended = 20;
  // A name the drawing holds already, or a drawing that takes no element, makes no element: the first cut
  // goes too, so that nothing is left without its element.
  try {
    element = YlRcFormworkPtr(new YlRcFormwork(record.depth, nullptr), kOdRxObjAttach);
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(firstCut, OdDb::kForWrite);
      if (cut.openStatus() == eOk) {
        const uint32_t bits = static_cast<uint32_t>(record.cutTypes);
        if (bits & 1) cut.object()->setType(CutType::kPlan);
        else if (bits & 2) cut.object()->setType(CutType::kFront);
        else if (bits & 4) cut.object()->setType(CutType::kSide);
      }
    }
    OdDbObjectId cutId = firstCut;
    element->appendFormworkCut(cutId, false);
    element->setName(record.elementName);
    element->setConcreteClass(record.concreteClass);
    element->setCount(record.count);
    // The drawing's defaults first (the current layer), for a layer manager that gives no layer.
    if (OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr)
      element->setDatabaseDefaults(db);
    appended = AppendEntityToSpace(element.get(), elementId, u"*Model_Space", 1);
  } catch (...) {
    elementId.setNull();
  }
  if (appended != 0 || elementId.isNull()) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(firstCut, OdDb::kForWrite);
    if (cut.openStatus() == eOk) cut.object()->erase(true);
    return;
  }
  element.release();
  PvReoDbObjectPointer<YlRcFormwork> open(elementId, OdDb::kForWrite);
  if (open.openStatus() == eOk) {
    if (g.fromSolids)
      for (const OdDbObjectId& id : g.solids) open.object()->appendEntityForCut(id);
    char16_t layerName[256] = {};
    DbText(5205, layerName, 256);
    const OdDbObjectId layer = PrepareConcreteLayer(layerName, 3, 0);
    if (!layer.isNull()) open.object()->setLayer(layer);
  }
  SetActualElementById(elementId);
}

bool CutTypeRelativeToElement(int& type, const OdGeVector3d& normal) {
  type = 3;
  PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForRead);
  if (element.openStatus() != eOk || element.object()->lengthCut() == 0) return false;
  PvReoDbObjectPointer<YlRcFormworkCut> first((*element.object())[0], OdDb::kForRead);
  if (first.openStatus() != eOk) return false;
  const int t = first.object()->getType();
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  first.object()->getCoordSystem(o, x, y, z);
  const OdGeVector3d* order[3] = {nullptr, nullptr, nullptr};
  if (t == 0) order[0] = &z, order[1] = &y, order[2] = &x;
  else if (t == 1) order[0] = &y, order[1] = &z, order[2] = &x;
  else if (t == 2) order[0] = &y, order[1] = &x, order[2] = &z;
  else return true;
  for (int i = 0; i < 3; ++i)
    if (!order[i]->isZeroLength() && normal.isParallelTo(*order[i], OdGeContext::gTol)) {
      type = i;
      break;
    }
  return true;
}

void SetCutAxesByType(int type) {
  GlobalStruct& g = Global();
  g.cutOrigin = OdGePoint3d::kOrigin;
  if (type == 0) {
    g.cutXAxis = OdGeVector3d::kXAxis, g.cutYAxis = OdGeVector3d::kYAxis, g.cutNormal = OdGeVector3d::kZAxis;
  } else if (type == 1) {
    g.cutXAxis = OdGeVector3d::kXAxis, g.cutYAxis = OdGeVector3d::kZAxis, g.cutNormal = -OdGeVector3d::kYAxis;
  } else {
    g.cutXAxis = OdGeVector3d::kYAxis, g.cutYAxis = OdGeVector3d::kZAxis, g.cutNormal = OdGeVector3d::kXAxis;
  }
  if (!g.tempEntities) return;
  const OdGeMatrix3d toWorld = frameToWorld(g.cutOrigin, g.cutXAxis, g.cutYAxis, g.cutNormal);
  const OdGeExtents3d extents = extentsInFrame(*g.tempEntities, inverseOf(toWorld));
  if (extents.isValidExtents()) g.cutOrigin = toWorld * extents.minPoint();
}

void LayOutlineIntoCutPlane(uint32_t bit) {
  GlobalStruct& g = Global();
  const double pi = OdaPI;
  double a = g.rotationAngle;
  if (bit == 2 || bit == 4) {
    if (a >= pi) a -= pi;
    a = a > pi / 2 ? pi - a : -a;
  }
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  const OdGeMatrix3d r = OdGeMatrix3d::rotation(a, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);
  IdList none;
  const IdList& temp = g.tempEntities ? *g.tempEntities : none;
  // A front or side outline is laid into a world plane: the UCS's own turn is taken out first, so an
  // outline drawn along a turned UCS lays as drawn, not standing up at the UCS's angle. A plan drawn in a
  // level UCS keeps the UCS's turn: it stays where it was drawn. One drawn in a tilted UCS would stand out
  // of the plan's level plane: only the tilt is taken out, about the UCS's origin, so it lies as drawn in
  // the level UCS nearest to it (its X seen from above, its Z up or down). A UCS standing upright has no
  // such neighbour: the plan is taken out of it whole.
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(o, x, y, z);
  const bool upright = bit == 2 || bit == 4;
  bool outOfUcs = upright;
  OdGeMatrix3d from = ucs;
  OdGeMatrix3d leveling;  // the tilt taken out
  const bool moved = !upright && !z.isParallelTo(OdGeVector3d::kZAxis);
  if (moved) {
    if (z.isPerpendicularTo(OdGeVector3d::kZAxis)) {
      outOfUcs = true;
    } else {
      from = levelFrame(o, x, z.z > 0 ? OdGeVector3d::kZAxis : -OdGeVector3d::kZAxis);
      leveling = from * inverseOf(ucs);
      transformAll(g.tempEntities, leveling);
    }
  }
  const OdGeMatrix3d u = inverseOf(from);  // the outline's frame onto the world system
  const OdGeMatrix3d out = outOfUcs ? u : OdGeMatrix3d::kIdentity;
  // The cut view takes the outline's place: it is placed and turned in the level UCS nearest to the one the
  // outline was drawn in (Z up, as the view is drawn), so one drawn in a tilted or upside-down UCS lies on
  // the outline seen from above, turned with it, as in the level UCS; a UCS whose X stands upright gives
  // no turn: the world's.
  const bool xUpright = OdGeVector3d(x.x, x.y, 0.0).isZeroLength();
  g.selectionFrame = upright && !xUpright ? levelFrame(o, x, OdGeVector3d::kZAxis) : OdGeMatrix3d::kIdentity;
  transformAll(g.tempEntities, outOfUcs ? r * u : u * r);
  OdGeExtents3d extents;
  GetEntitiesExtents(temp, extents);
  OdGePoint3d p = extents.isValidExtents() ? extents.minPoint() : OdGePoint3d::kOrigin;
  p.z = 0.0;
  p = inverseOf(u) * inverseOf(r) * p;
  if (!outOfUcs) transformAll(g.tempEntities, inverseOf(u));
  OdGeMatrix3d v;
  if (bit == 2)
    v.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  else if (bit == 4)
    v.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  transformAll(g.tempEntities, v);
  g.cutXAxis = v * OdGeVector3d::kXAxis;
  g.cutYAxis = v * OdGeVector3d::kYAxis;
  g.cutNormal = v * OdGeVector3d::kZAxis;
  g.cutOrigin = p;
  const OdGePoint3d q = v * r * out * p;
  transformAll(g.tempEntities, OdGeMatrix3d::translation(p - q));
  // A plan that does not lie as drawn has its selection measured for the cut view where it was laid: the
  // selection's own corner, as it stands tilted, lies off the plan seen from above. (A plan comes with no
  // angle: r is the identity for it.)
  g.selectionLaying =
      moved ? OdGeMatrix3d::translation(p - q) * (outOfUcs ? r * u : r) * leveling : OdGeMatrix3d::kIdentity;
}

void SectionSolidsByType(IdList& out, uint32_t bit) {
  GlobalStruct& g = Global();
  YlShCut cutter;
  for (const OdDbObjectId& id : g.solids) cutter.appendId(id);
  OdGeExtents3d extents;
  cutter.getExtents(extents);
  if (!extents.isValidExtents()) return;
  const OdGeVector3d d = extents.maxPoint() - extents.minPoint();
  const double step = DrawingFromStored(0.001);
  const OdGeVector3d axis = bit == 1 ? OdGeVector3d::kZAxis : bit == 2 ? OdGeVector3d::kYAxis : OdGeVector3d::kXAxis;
  OdGeVector3d v = axis * d.dotProduct(axis);
  if (v.isZeroLength(OdGeTol(1e-5))) v = axis * step;
  cutter.sectionToModelSpace(out, OdGePlane(extents.minPoint() + v / 2, axis));
  g.cutDepth = 0.4 * v.length();
}

bool CreateFirstSolidCut(FormworkElementData& record, OdDbObjectId& cutId) {
  GlobalStruct& g = Global();
  OwnedList(g.tempEntities).clear();
  const uint32_t bit = FirstCutTypeBit(record.cutTypes);
  SectionSolidsByType(*g.tempEntities, bit);
  SetCutAxesByType(CutTypeOfBit(bit));
  if (CreateFormworkCut(cutId, record, true, true) != 1) return false;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
  if (cut.openStatus() == eOk) {
    cut.object()->setUcs();
    cut.object()->setView(false);
  }
  return true;
}

void GenerateCutView(const FormworkElementData& record, const OdDbObjectId& cutId) {
  GlobalStruct& g = Global();
  if (record.sourceHandling != 0) return;
  bool loaded = false;
  if (sds_resbuf* apps = sds_arxloaded()) {
    for (sds_resbuf* rb = apps; rb; rb = rb->rbnext)
      if (rb->restype == RTSTR && rb->resval.rstring && win::compareNoCase(rb->resval.rstring, u"PvReoCutView.orx") == 0)
        loaded = true;
    sds_relrb(apps);
  }
  if (!loaded) {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker || linker->loadModule(OdString(u"PvReoCutView.orx"), false).isNull()) return;
  }
  if (HMODULE library = LoadLibraryW(u"PvReoCutView.orx")) {
    CCutViewData data;
    data.insertPoints = 6;
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    g.selectionFrame.getCoordSystem(o, x, y, z);
    data.dragStart = -g.rotationAngle + std::atan2(x.y, x.x);
    data.barDrawDiameter = 1;
    data.barDrawChoice1 = 0;
    data.barDrawChoice2 = 0;
    data.barDrawType = 1;
    using GenCutViewFn = void (*)(OdArray<OdDbObjectId>*, CCutViewData*, OdGePoint3d*);
    if (auto gen = GetProcAs<GenCutViewFn>(library, "GenCutView")) {
      OdArray<OdDbObjectId> cuts;
      cuts.append(cutId);
      OdGePoint3d at = g.selectionPoint;
      gen(&cuts, &data, &at);
    }
    FreeLibrary(library);
  }
  if (g.selection) {
    IdList sources(*g.selection);
    EraseEntities(sources);
  }
  if (g.drawnEntities) {
    IdList drawn(*g.drawnEntities);
    EraseEntities(drawn);
  }
}

}  // namespace Formwork
