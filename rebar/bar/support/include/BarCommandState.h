// What a bar command wraps around its work: the module's record of the running command objects, typed
// system variables, an undo group with command echo off, the removal of cross markers, construction
// lines and derived polylines appended to model space, polyline queries by id and the 3D/2D visibility
// of bar references.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class TZBarField;
class TZBarRadial;
class TZBarTangential;
class TZBarLinearM;

// The command objects that run now, so that the dialog callbacks can reach them. It owns nothing: a
// command fills its slot when it starts and clears it after deleting its object.
struct PVREOBAR_API TZBarGlobal {
  virtual ~TZBarGlobal();
  TZBarField* field = nullptr;  // the running field command (the tangential ones fill it)
  TZBarRadial* radial = nullptr;
  TZBarTangential* tangential = nullptr;
  TZBarLinearM* linearM = nullptr;
};
// One per loaded module.
PVREOBAR_API extern TZBarGlobal g_barGlobal;

// ---- system variables; type is RTREAL (double), RTSHORT (int) or RTSTR (text)
// value: a double, an int (the short sign-extended) or a text buffer of `capacity` characters, which
// gets at most capacity - 1 characters (a longer text is cut) and the terminator. 0, or -1 when the
// read fails, the type is another or a text buffer has no capacity.
PVREOBAR_API int GetSysVarValue(const char16_t* name, int type, void* value, size_t capacity = 0);
// value: a double, an int16_t or a text. 0 when the host took it, else -1.
PVREOBAR_API int SetSysVarValue(const char16_t* name, int type, const void* value);

// Starts one undo step for the whole command and turns command echo off. Both outputs are written
// before anything can fail (undoCtl -1 until UNDOCTL is read), so they can always be handed to
// EndUndoGroup; a failure after echo was turned off turns it back on.
PVREOBAR_API bool BeginUndoGroup(int& undoCtl, int& cmdEcho);
// Ends the step and restores CMDECHO; true when that succeeded.
PVREOBAR_API bool EndUndoGroup(int undoCtl, int16_t cmdEcho);

// Erases (or brings back) every cross marker in model space: 0, or 20 when model space or its
// iterator cannot be opened.
PVREOBAR_API int EraseCrossMarkers(bool erase);
// An xline through base along direction, coloured, on the layer unless it is null, in model space;
// result gets its id (null on failure) and is returned.
PVREOBAR_API OdDbObjectId* AppendXline(OdDbObjectId* result, const OdGePoint3d& base, const OdGeVector3d& direction,
                                       const uint16_t* colorIndex, OdDbObjectId layerId);
// A copy of the polyline moved by (to - from), appended to model space.
PVREOBAR_API int AppendMovedPolyline(OdDbObjectId sourceId, const OdGePoint3d& from, const OdGePoint3d& to,
                                     OdDbObjectId& newId, double* length);
// A copy of the polyline offset through the point, appended to model space.
PVREOBAR_API int AppendDerivedPolyline(OdDbObjectId sourceId, const OdGePoint3d& base, const OdGePoint3d& through,
                                       OdDbObjectId& newId, double* length);
PVREOBAR_API int GetPolylineVerticesById(OdDbObjectId id, OdGePoint3dArray& points, OdGeDoubleArray& bulges);
// 0 when the id is no polyline.
PVREOBAR_API void GetPolylineLengthById(OdDbObjectId id, double& length);
PVREOBAR_API void SetReferences3D2DVisibility(const OdDbObjectIdArray& ids, OdDb::Visibility state);
// Highlights (state 1) or unhighlights (state 0) every entity of the list that opens; others are skipped.
PVREOBAR_API void SetEntitiesState(const OdDbObjectIdArray& ids, int32_t state);
