/*
 * Adds helper entities and markers to model space, erases objects and answers questions about
 * layers, and keeps the temporary polyline that shows a path during input. The append functions
 * build or copy an entity, set its colour and layer while it is still outside the database, then
 * pass it through one shared append that answers with a null id on failure. Host errors thrown as
 * OdError are mostly turned into a return value here, so a caller has to test ids, codes and
 * flags. EntityToDraw reuses one polyline and one layer from draw to draw, and its destructor
 * erases both.
 */
#include "BarModelSpace.h"
#include "YlRcFormwork.h"

#include <cmath>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "LayerLocks.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "YlRcFormworkCut.h"
#include "YlTzMarkers.h"
#include "sds.h"
#include "win/text.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
const char16_t* const kModelSpace = u"*Model_Space";

// Appends to model space; the entity is dropped (the caller's reference released) on failure.
OdDbObjectId appendToModel(OdDbEntity* entity) {
  OdDbObjectId id;
  if (!entity || AppendEntityToSpace(entity, id, kModelSpace, 1) != kAppendOk) return OdDbObjectId();
  return id;
}

// The layer is set before the append, so an entity whose layer is refused never reaches the
// drawing. A null layer id is no error: the entity then keeps the layer it already has.
OdDbObjectId appendOnLayer(OdDbEntity* entity, const OdDbObjectId& layerId) {
  if (!entity) return OdDbObjectId();
  try {
    if (!layerId.isNull()) entity->setLayer(layerId);
  } catch (const OdError&) {
    return OdDbObjectId();
  }
  return appendToModel(entity);
}

// With isVector set the point is converted as a direction, so the UCS origin does not shift it. If
// the host refuses the conversion, the input comes back unchanged, as if the UCS were the world
// system.
OdGePoint3d ucsToWcs(const OdGePoint3d& p, bool isVector) {
  sds_point in = {p.x, p.y, p.z}, out;
  if (!ovdbUcs2Wcs(in, out, isVector)) return p;
  return OdGePoint3d(out[0], out[1], out[2]);
}

// The type is tested as well as the status, since rint is the valid union member for RTSHORT
// alone.
int16_t getShort(const char16_t* name, int16_t fallback) {
  sds_resbuf rb;
  return sds_getvar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : fallback;
}

void setShort(const char16_t* name, int16_t value) {
  sds_resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  sds_setvar(name, &rb);
}

}  // namespace

// ---- layers

bool LayerExists(OdDbDatabase* database, const char16_t* name) {
  // An error while the table is opened also answers false, so false does not prove that the name
  // is free.
  if (!database || !name) return false;
  try {
    OdDbLayerTablePtr table = database->getLayerTableId().openObject(OdDb::kForRead);
    return !table.isNull() && table->has(OdString(name));
  } catch (const OdError&) {
    return false;
  }
}

// Takes the lowest free number: with YlRcTemplate1 and YlRcTemplate2 present the new layer is
// YlRcTemplate3. layerId is written just when the add succeeds. If the table cannot be opened, the
// name search still ends, because LayerExists then answers false, and the error is reported by the
// second step.
int CreateTemporaryLayer(OdDbDatabase* database, OdDbObjectId& layerId) {
  if (!database) return eInvalidInput;
  OdString name;
  for (int n = 1;; ++n) {
    name.format(u"YlRcTemplate%d", n);
    if (!LayerExists(database, name.c_str())) break;
  }
  try {
    OdDbLayerTablePtr table = database->getLayerTableId().openObject(OdDb::kForWrite);
    if (table.isNull()) return eInvalidInput;
    OdDbLayerTableRecordPtr record = NewLayerRecord(database, name);
    layerId = table->add(record.get());
  } catch (const OdError&) {
    return eInvalidInput;
  }
  return eOk;
}

// Whatever cannot be determined counts as locked: null arguments, a table or record that does not
// open, or a thrown error all give true. A caller that edits on false therefore holds back when in
// doubt.
bool IsEntityOnLockedLayer(OdDbDatabase* database, const OdDbEntity* entity) {
  if (!database || !entity) return true;
  try {
    OdDbLayerTablePtr table = database->getLayerTableId().openObject(OdDb::kForRead);
    if (table.isNull()) return true;
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(table->getAt(entity->layer(), OdDb::kForRead));
    return record.isNull() || record->isLocked();
  } catch (const OdError&) {
    return true;
  }
}

void CallCheckLockLayer(OdDbDatabase* database, OdDbObjectId layerId, int16_t flag, int32_t& wasLocked) {
  TZConcreteLayer layers;
  // The function pointer may be absent; wasLocked then keeps the value the caller gave it, so it
  // needs a value before the call.
  if (layers.CheckLockLayer) layers.CheckLockLayer(database, &layerId, flag, &wasLocked);
}

// ---- erasing

int EraseObjectById(const OdDbObjectId& id, bool erase) {
  if (id.isNull()) return eNullObjectId;
  try {
    // Erased objects are opened too; without that flag a call with erase false could not bring an
    // erased object back.
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    if (object.isNull()) return eInvalidInput;
    object->erase(erase);
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

int EraseObjects(const OdDbObjectIdArray& ids, bool erase) {
  // A failure on one id does not stop the others and is not reported: the result is eOk even if
  // nothing was erased.
  for (const OdDbObjectId& id : ids) EraseObjectById(id, erase);
  return eOk;
}

// Takes the cut out of its formwork's list before erasing it, so the formwork does not keep the id
// of an erased cut. If the cut does not open, elementId stays null, the formwork step is skipped
// and the erase supplies the error code.
int EraseFormworkCut(const OdDbObjectId& cut) {
  OdDbObjectId elementId;
  {
    // The block closes the cut again before it is opened for write by the erase below; the
    // formwork has its own block for the same reason.
    PvReoDbObjectPointer<YlRcFormworkCut> opened(cut, OdDb::kForRead);
    if (opened.openStatus() == eOk) opened.object()->getFormworkId(elementId);
  }
  {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
    if (element.openStatus() == eOk) element.object()->removeFormworkCut(cut);
  }
  return EraseObjectById(cut, true);
}

// ---- appending

OdDbObjectId AppendPolylineCopyColoured(const OdDbPolyline* polyline, int16_t colour) {
  if (!polyline) return OdDbObjectId();
  OdDbPolylinePtr copy;
  if (CopyPolyline(polyline, copy) != eOk || copy.isNull()) return OdDbObjectId();
  copy->setColorIndex(colour, true);
  return appendToModel(copy.get());
}

// Handles lightweight and 3D polylines; another kind of curve, or null, gives a null id. A 3D
// polyline goes through the moving copy with equal from and to points, which is a move by zero.
OdDbObjectId AppendCurveCopyColoured(const OdDbEntity* curve, int16_t colour) {
  if (const OdDbPolyline* polyline = OdDbPolyline::cast(curve).get())
    return AppendPolylineCopyColoured(polyline, colour);
  const OdDb3dPolyline* poly3d = OdDb3dPolyline::cast(curve).get();
  OdDbEntityPtr copy;
  if (!poly3d || CopyMoved3dPolyline(poly3d, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin, copy) != eOk)
    return OdDbObjectId();
  copy->setColorIndex(colour, true);
  return appendToModel(copy.get());
}

OdDbObjectId AppendArrowMarker(const OdGePoint3d& position, const OdGeVector3d& normal, double angle, int16_t colour,
                               int32_t style, const OdDbObjectId& layerId) {
  YlTzArrowPtr arrow = YlTzArrow::create(position, normal, angle, colour, style);
  return appendOnLayer(arrow.get(), layerId);
}

OdDbObjectId AppendArrowMarkerAlong(const OdGePoint3d& position, const OdGeVector3d& normal,
                                    const OdGeVector3d& direction, int16_t colour, int32_t style,
                                    const OdDbObjectId& layerId) {
  YlTzArrowPtr arrow = YlTzArrow::createAlong(position, normal, direction, colour, style);
  return appendOnLayer(arrow.get(), layerId);
}

OdDbObjectId AppendArrowMarkerBetween(const OdGePoint3d& position, const OdGePoint3d& secondPoint,
                                      const OdGeVector3d& normal, double angle, int16_t colour, int32_t style,
                                      const OdDbObjectId& layerId) {
  YlTzArrowPtr arrow = YlTzArrow::createBetween(position, secondPoint, normal, angle, colour, style);
  return appendOnLayer(arrow.get(), layerId);
}

OdDbObjectId AppendCrossMarker(const OdGePoint3d& position, const OdGeVector3d& normal, int16_t colour, bool turned,
                               const OdDbObjectId& layerId) {
  YlTzCrossPtr cross = YlTzCross::create(position, normal, colour, turned);
  cross->setPosition(position);
  cross->setVisibility(OdDb::kVisible);
  return appendOnLayer(cross.get(), layerId);
}

void GetReferencesInCuts(const OdDbObjectId& definition, const OdArray<OdDbObjectId>& cuts,
                         OdArray<OdDbObjectId>& refs) {
  for (const OdDbObjectId& cutId : cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> found;
    cut.object()->getReferences(definition, found);
    for (const OdDbObjectId& id : found) {
      // Removing before appending keeps an id that occurs in several cuts from being listed twice,
      // and moves it to the end: with refs A, B and A found again the result is B, A. Entries the
      // caller had in refs beforehand stay.
      refs.remove(id);
      refs.append(id);
    }
  }
}

// ---- other plug-ins and the host

bool CallChangeIdFreeLenTbl(OdDbObjectId oldId, OdDbObjectId newId) {
  using ChangeIdFreeLenTbl = bool (*)(OdDbObjectId* oldId, OdDbObjectId* newId);
  HMODULE module = GetModuleHandleW(u"PvReoBarTable.orx");  // never loaded from here
  if (!module) return false;
  ChangeIdFreeLenTbl change = GetProcAs<ChangeIdFreeLenTbl>(module, "changeIdFreeLenTbl");
  // The addresses are those of the by-value parameters, so anything the plug-in writes through
  // them does not reach the caller.
  return change && change(&oldId, &newId);
}

bool CallUpdateTablesContents() {
  HMODULE module = GetModuleHandleW(u"PvReoBarTable.orx");  // never loaded from here
  if (!module) return false;
  using UpdateTables = bool (*)();
  UpdateTables update = GetProcAs<UpdateTables>(module, "UpdateTablesContents");
  return update && update();
}

// Asks for an entity with object snap switched off, then selects at the picked point to learn the
// subentity marker, which the entity pick does not deliver. OSMODE is put back before every
// return, so a new exit must not be placed ahead of that line. With RTNORM and an empty selection,
// id and marker keep the caller's values.
int PickEntityNoSnap(const char16_t* prompt, OdDbObjectId& id, OdGsMarker& marker) {
  const int16_t osmode = getShort(u"OSMODE", 0);
  setShort(u"OSMODE", 0);
  sds_name entity;
  sds_point point;
  int status;
  for (;;) {
    status = sds_entsel(prompt, entity, point);
    if (status == RTERROR) {
      // ERRNO tells the errors apart: 52 is passed on as RTNONE and ends the loop, while another
      // value asks the user again.
      if (getShort(u"ERRNO", 0) == 52) status = RTNONE;
      else continue;
    }
    if (status == RTNORM || status == RTNONE || status == RTCAN || status == RTREJ || status == RTKWORD) break;
  }
  sds_name set = {0, 0};
  if (status == RTNORM) status = sds_ssget(nullptr, point, nullptr, nullptr, set);
  setShort(u"OSMODE", osmode);
  if (status != RTNORM) return status;
  OvEdSelectionSetPtr selection;
  if (ovNameToSSet(set, selection) == eOk && !selection.isNull() && !selection->entries().empty()) {
    const OvEdSelectionEntry& first = selection->entries().front();
    id = first.objectId;
    // Zero stands for an entry without markers.
    marker = first.markers.empty() ? 0 : first.markers.front();
  }
  // The host's selection set is released by name; the list of open sets is limited, so a set left
  // behind on each pick would use it up.
  sds_ssfree(set);
  return RTNORM;
}

// ---- the temporary polyline

OdGePoint2d& ArrayToPoint2d(OdGePoint2d& result, const OdGePoint3d& point) {
  // Drops z and hands back the caller's own variable, so the call can stand inside an argument
  // list.
  result.set(point.x, point.y);
  return result;
}

// The polyline goes first because the layer must not be erased while an entity still lies on it.
// Errors are caught here since an exception that leaves a destructor ends the program.
EntityToDraw::~EntityToDraw() {
  if (!m_polylineId.isNull()) {
    try {
      OdDbObjectPtr polyline = m_polylineId.openObject(OdDb::kForWrite);
      if (polyline.isNull()) return;
      polyline->erase();
    } catch (const OdError&) {
      return;  // the layer stays with a polyline that could not go
    }
  }
  if (!m_layerId.isNull()) {
    try {
      OdDbObjectPtr layer = m_layerId.openObject(OdDb::kForWrite);
      if (!layer.isNull()) layer->erase();
    } catch (const OdError&) {
    }
  }
}

bool EntityToDraw::drawPolylineStraight(const OdGePoint3dArray& points, bool close) {
  return drawPolyline(points, OdArray<int32_t>(), close);
}

// Redraws the same entity on later calls: the polyline and layer are created when their ids are
// null, and the old vertices are removed before the new ones go in. arcStarts holds indexes into
// points; the point at such an index, the next and the one after define an arc. Without a usable
// layer the polyline is still drawn, on the layer it has.
bool EntityToDraw::drawPolyline(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts, bool close) {
  OdDbDatabase* database = curDoc() ? curDoc()->database() : nullptr;
  if (m_polylineId.isNull()) {
    OdDbPolylinePtr created = OdDbPolyline::createObject();
    if (AppendEntityToSpace(created.get(), m_polylineId, kModelSpace, 1) != kAppendOk) {
      m_polylineId = OdDbObjectId();
      return false;
    }
  }
  OdDbPolylinePtr polyline;
  try {
    polyline = OdDbPolyline::cast(m_polylineId.openObject(OdDb::kForWrite));
  } catch (const OdError&) {
  }
  if (polyline.isNull()) return false;
  if (m_layerId.isNull()) CreateTemporaryLayer(database, m_layerId);
  try {
    if (!m_layerId.isNull()) polyline->setLayer(m_layerId, true);
  } catch (const OdError&) {
  }
  while (polyline->numVerts() > 0) polyline->removeVertexAt(polyline->numVerts() - 1);
  const OdGeVector3d normal = ucsToWcs(OdGePoint3d(0, 0, 1), true).asVector();
  polyline->setNormal(normal);
  // Taken after setNormal, because vertices are stored in the plane coordinates that belong to the
  // polyline's normal.
  const OdGeMatrix3d toPolyline = OdGeMatrix3d::worldToPlane(polyline->normal());

  auto world = [&](unsigned int i) {
    return ucsToWcs(OdGePoint3d(points[i].x, points[i].y, 0.0), false);
  };
  const unsigned int n = points.length();
  for (unsigned int i = 0; i < n; ++i) {
    const OdGePoint3d p = world(i);
    double bulge = 0.0;
    // An arc needs its middle and end point; one asked for at the last two points is drawn straight.
    if (arcStarts.contains(static_cast<int32_t>(i)) && i + 2 < n) {
      const OdGePoint3d q = world(i + 1), r = world(i + 2);
      // The middle point shapes the arc but gets no vertex. With an arc start at 0 and four
      // points, the vertices are points 0, 2 and 3.
      ++i;
      try {
        const OdGePoint3d c = OdGeCircArc3d(p, q, r).center();
        // A bulge is the tangent of a quarter of the swept angle, and the sweep is summed over
        // both halves of the arc, measured counterclockwise about the normal. From (1,0) over
        // (0,1) to (-1,0) each half is 90 degrees, so quarter is 45 degrees and the bulge 1. Over
        // (0,-1) each half measures 270 degrees, quarter is 135 degrees and the bulge -1, which is
        // the clockwise half circle.
        double quarter = (p - c).angleTo(q - c, normal) / 4 + (q - c).angleTo(r - c, normal) / 4;
        while (quarter > kTwoPi) quarter -= kTwoPi;
        while (quarter < -kTwoPi) quarter += kTwoPi;
        bulge = std::tan(quarter);
      } catch (const OdError&) {
        bulge = 0.0;  // points on one line: a straight segment
      }
    }
    OdGePoint2d vertex;
    polyline->addVertexAt(polyline->numVerts(), ArrayToPoint2d(vertex, OdGePoint3d(p).transformBy(toPolyline)), bulge,
                          m_width, m_width);
  }
  if (close && n > 0) {
    OdGePoint2d vertex;
    // Closing repeats the first point as an extra vertex instead of setting the closed flag. The
    // closing segment is straight, as the last point can never start an arc.
    polyline->addVertexAt(polyline->numVerts(), ArrayToPoint2d(vertex, world(0).transformBy(toPolyline)), 0.0, -1.0,
                          -1.0);
  }
  polyline->highlight();
  return true;
}


void TellViewsOfNewBar(const OdDbObjectId& id) {
  PvReoDbObjectPointer<OdDbEntity> appended(id, OdDb::kForWrite);
  // Marks the entity as modified without changing its data, so that closing it sends out the
  // change notification.
  if (appended.openStatus() == eOk) appended.object()->assertWriteEnabled();
}
