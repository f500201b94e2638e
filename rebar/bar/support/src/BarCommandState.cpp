/*
 * Helpers around the bar commands: system variables, undo grouping, and small edits of markers,
 * construction lines, polylines and display states. BeginUndoGroup and EndUndoGroup belong
 * together, as the first saves the settings that the second needs to restore them. Both polyline
 * copiers share appendPolylineCopy and differ only in the function that builds the copy. Functions
 * with an int result answer 0 for success.
 */
#include "BarCommandState.h"

#include <cstdlib>
#include <cstring>

#include "ArcGeometry.h"
#include "BarPolylines.h"
#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "DbXline.h"
#include "DrawingHelpers.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "OvEd.h"
#include "YlRcBarReference.h"
#include "YlTzMarkers.h"
#include "sds.h"

TZBarGlobal::~TZBarGlobal() = default;
TZBarGlobal g_barGlobal;

namespace {
constexpr const OdChar* kModelSpace = u"*Model_Space";
}

// The type decides what value must point to: a double for RTREAL, an int for RTSHORT, a buffer of
// capacity characters for RTSTR. Capacity is ignored for the first two.
int GetSysVarValue(const char16_t* name, int type, void* value, size_t capacity) {
  if (!value || (type != RTREAL && type != RTSHORT && type != RTSTR)) return -1;
  if (type == RTSTR && capacity == 0) return -1;
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM) return -1;
  switch (type) {
    case RTREAL:
      *static_cast<double*>(value) = rb.resval.rreal;
      return 0;
    case RTSHORT:
      *static_cast<int*>(value) = rb.resval.rint;
      return 0;
    default: {
      char16_t* out = static_cast<char16_t*>(value);
      size_t n = 0;
      if (rb.restype == RTSTR && rb.resval.rstring) {
        // Leaves room for the closing zero: with capacity 4, "ABCDE" is cut to "ABC". A null
        // string gives an empty text and still answers 0.
        for (; n + 1 < capacity && rb.resval.rstring[n]; ++n) out[n] = rb.resval.rstring[n];
        // sds_getvar allocates the string and leaves it to the caller, so it is released once
        // copied.
        free(rb.resval.rstring);
      }
      out[n] = 0;
      return 0;
    }
  }
}

// RTSHORT is read here through an int16_t pointer, whereas GetSysVarValue writes an int. A value
// read there has to be narrowed before it is passed back.
int SetSysVarValue(const char16_t* name, int type, const void* value) {
  if (!value) return -1;
  sds_resbuf rb{};
  rb.restype = static_cast<int16_t>(type);
  switch (type) {
    case RTREAL: rb.resval.rreal = *static_cast<const double*>(value); break;
    case RTSHORT: rb.resval.rint = *static_cast<const int16_t*>(value); break;
    case RTSTR: rb.resval.rstring = const_cast<char16_t*>(static_cast<const char16_t*>(value)); break;
    default: return -1;
  }
  return sds_setvar(name, &rb) == RTNORM ? 0 : -1;
}

bool BeginUndoGroup(int& undoCtl, int& cmdEcho) {
  // These defaults mark an unknown undo state: EndUndoGroup leaves the Auto setting alone when
  // undoCtl is negative.
  undoCtl = -1;
  cmdEcho = 1;
  if (GetSysVarValue(u"CMDECHO", RTSHORT, &cmdEcho) != 0) return false;
  const int16_t off = 0;
  if (SetSysVarValue(u"CMDECHO", RTSHORT, &off) != 0) return false;
  if (GetSysVarValue(u"UNDOCTL", RTSHORT, &undoCtl) != 0) {
    undoCtl = -1;
    // No group has been opened yet, so putting the echo back is all there is to undo.
    const int16_t echo = static_cast<int16_t>(cmdEcho);
    SetSysVarValue(u"CMDECHO", RTSHORT, &echo);
    return false;
  }
  // Bit 4 of UNDOCTL says that Auto is on. A value of 1 lacks it, so Auto is switched on here and
  // off again in EndUndoGroup; a value of 5 has it and both leave it as it is.
  if (!(undoCtl & 4)) sds_command(RTSTR, u"_.UNDO", RTSTR, u"_A", RTSTR, u"_ON", RTNONE);
  sds_command(RTSTR, u"_.UNDO", RTSTR, u"_G", RTNONE);
  return true;
}

// Takes the values BeginUndoGroup delivered. CMDECHO comes back last, so that the UNDO commands
// before it run under the silenced echo; the result reflects that last step alone.
bool EndUndoGroup(int undoCtl, int16_t cmdEcho) {
  sds_command(RTSTR, u"_.UNDO", RTSTR, u"_E", RTNONE);
  if (undoCtl >= 0 && !(undoCtl & 4)) sds_command(RTSTR, u"_.UNDO", RTSTR, u"_A", RTSTR, u"_OFF", RTNONE);
  return SetSysVarValue(u"CMDECHO", RTSHORT, &cmdEcho) == 0;
}

// Works on the model space of the working database; 20 means that there is no database, space or
// iterator.
int EraseCrossMarkers(bool erase) {
  OdDbDatabase* db = ovdbHostApplicationServices()->workingDatabase();
  OdDbBlockTableRecordPtr space;
  if (db) space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
  if (space.isNull()) {
    sds_printf(u"-> Failed: AcDbBlockTableRecord::getAt(%s).\n", orvaErrorStatusText(20));
    return 20;
  }
  OdDbObjectIteratorPtr it = space->newIterator(true, true);
  if (it.isNull()) return 20;
  for (; !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity(OdDb::kForRead);
    if (entity.isNull() || !entity->isKindOf(YlTzCross::desc())) continue;
    // Entities are opened for read and only crosses are upgraded, so the rest of the space is
    // never opened for writing.
    entity->upgradeOpen();
    entity->erase(erase);
  }
  return 0;
}

// A null colorIndex or layerId leaves the new line's own setting. The append status isn't
// returned: a null id in result is the sign of failure.
OdDbObjectId* AppendXline(OdDbObjectId* result, const OdGePoint3d& base, const OdGeVector3d& direction,
                          const uint16_t* colorIndex, OdDbObjectId layerId) {
  OdDbXlinePtr xline = OdDbXline::createObject();
  xline->setBasePoint(base);
  OdGeVector3d unit = direction;
  // A zero vector has no direction to normalise, so it is passed on as it is.
  if (!unit.isZeroLength()) unit.normalize();
  xline->setUnitDir(unit);
  if (colorIndex) xline->setColorIndex(*colorIndex, true);
  if (!layerId.isNull()) xline->setLayer(layerId);
  OdDbObjectId id;
  if (AppendEntityToSpace(xline.get(), id, kModelSpace, 1) != 0) id = OdDbObjectId();
  if (result) *result = id;
  return result;
}

namespace {

// Opens a polyline for read, erased ones too: 0, the open status, or 63 for another kind of object.
int openPolyline(OdDbObjectId id, OdDbPolylinePtr& polyline) {
  OdDbObjectPtr object;
  const OdResult res = id.openObject(object, OdDb::kForRead, true);
  if (res != eOk) return res;
  polyline = OdDbPolyline::cast(object);
  return polyline.isNull() ? eNotThatKindOfClass : 0;
}

// Opens the source polyline, makes the copy and appends it; the copy's status or the append's.
template <class MakeCopy>
int appendPolylineCopy(OdDbObjectId sourceId, OdDbObjectId& newId, MakeCopy makeCopy) {
  // newId keeps its old value if the source can't be opened; from the reset on, it is null until
  // the append fills it.
  OdDbPolylinePtr source;
  const int opened = openPolyline(sourceId, source);
  if (opened != 0) return opened;
  newId = OdDbObjectId();
  OdDbPolylinePtr copy;
  const int status = makeCopy(source.get(), copy);
  if (status != 0) return status;
  // Covers a copier that reports success without delivering a polyline.
  if (copy.isNull()) return 9;
  // Lets go of the source before the drawing is changed; the copy no longer needs it.
  source.release();
  return AppendEntityToSpace(copy.get(), newId, kModelSpace, 1);
}

}  // namespace

int AppendMovedPolyline(OdDbObjectId sourceId, const OdGePoint3d& from, const OdGePoint3d& to, OdDbObjectId& newId,
                        double* length) {
  return appendPolylineCopy(sourceId, newId, [&](const OdDbPolyline* source, OdDbPolylinePtr& copy) {
    return CopyPolylineMoved(source, from, to, copy, length);
  });
}

int AppendDerivedPolyline(OdDbObjectId sourceId, const OdGePoint3d& base, const OdGePoint3d& through,
                          OdDbObjectId& newId, double* length) {
  return appendPolylineCopy(sourceId, newId, [&](const OdDbPolyline* source, OdDbPolylinePtr& copy) {
    return OffsetPolylineThroughPoint(source, base, through, copy, length, 1);
  });
}

// On a failed open the status is returned and both arrays stay untouched. Erased polylines are
// read too.
int GetPolylineVerticesById(OdDbObjectId id, OdGePoint3dArray& points, OdGeDoubleArray& bulges) {
  OdDbPolylinePtr polyline;
  const int opened = openPolyline(id, polyline);
  if (opened != 0) return opened;
  GetPolylineVertices(polyline.get(), points, bulges);
  return 0;
}

void GetPolylineLengthById(OdDbObjectId id, double& length) {
  // Set first, so an id that doesn't open as a polyline gives 0. Unlike openPolyline, this open
  // doesn't ask for erased objects.
  length = 0.0;
  OdDbPolylinePtr polyline = OdDbPolyline::cast(id.openObject(OdDb::kForRead));
  if (!polyline.isNull()) PolylineLength(polyline.get(), length);
}

void SetReferences3D2DVisibility(const OdDbObjectIdArray& ids, OdDb::Visibility state) {
  for (const OdDbObjectId& id : ids) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject(OdDb::kForWrite));
    if (!reference.isNull()) reference->set3D2DVisibility(state, true);
  }
}

// State 1 highlights; every other value, not just 0, removes the highlight. Ids that aren't
// entities are skipped.
void SetEntitiesState(const OdDbObjectIdArray& ids, int32_t state) {
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
    if (entity.isNull()) continue;
    if (state == 1)
      entity->highlight();
    else
      entity->unhighlight();
  }
}
