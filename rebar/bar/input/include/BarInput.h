// The drawing input of the bar dialogs, bound by name by the dialog libraries while a bar dialog is
// open: a path of points and arcs with its side (Points), a cover per segment (GetCovering) and the
// points of a catalogue shape or the bars it is built on (GetShapePoints). The results are left in the
// work area (GlobalStruct); the helpers below are also the inputs of the curve and bar picks.
#pragma once

#include <cstdint>

#include "BarDialogParams.h"
#include "DbEntity.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdString.h"
#include "PvReoBarApi.h"

class YlRcBarReference;

extern "C" {
// True when a path was entered and its side chosen; the record's bentFlag then tells a bent path.
PVREOBAR_API bool Points(BarDialogParams* params);
// True when every segment of the entered path got a side and a cover; the offsets then replace
// segmentOffsets and the record's perSegmentOffsets is set. On false nothing of the path changes.
PVREOBAR_API bool GetCovering(BarDialogParams* params);
// Asks the points of the shape type and row (or, for types 54 and 67, the bars seen end-on) into the
// work area's refPoints; with a 2D formwork cut (a cut view) they are stored in WCS. item and value are
// not used. True when every point was given.
PVREOBAR_API bool GetShapePoints(int32_t shapeType, int32_t row, int32_t item, int64_t value,
                                 OdDbObjectId formworkCut2d);
}

// The text with the number in its one integer placeholder ("%d", "%i", with flags and width); a text
// with another placeholder, several or none is given back as it is ("%%" then stays too).
PVREOBAR_API OdString FormatTextNumber(const OdString& text, int32_t number);

// ---- the path input
// One side for the whole path: fills pointDirections; false when the path is too short or the question
// was cancelled.
PVREOBAR_API bool PickPathSide();
// A point asked with object snap off (OSMODE restored afterwards); the host's input result.
PVREOBAR_API int32_t GetPointNoSnap(const OdGePoint3d& base, const char16_t* prompt, OdGePoint3d& point);
// The same along the direction (UCS) through the line jig, or as a plain point without one.
PVREOBAR_API int32_t GetSidePointNoSnap(const OdGePoint3d& base, const char16_t* prompt, OdGePoint3d& point,
                                        const OdGeVector3d* direction);
// The other arc over the same chord: M moves to the far crossing of the circles about S and E through M.
PVREOBAR_API void FlipArcMiddle(const OdGePoint3d& start, OdGePoint3d& middle, const OdGePoint3d& end);

// ---- shape points
// The pairs (base point, new point) asked for the shape type and row; none for a shape without a table entry.
class TZPointList;
PVREOBAR_API void FillShapePickPairs(int32_t shapeType, int32_t row, TZPointList& pairs);
PVREOBAR_API bool PickBarPointsType54(int32_t row, bool inCut);
PVREOBAR_API bool PickBarPointsType67(int32_t row, bool inCut);
// 0 picked, 5 no bar seen end-on, 23 keyword, 24 nothing selected, 372 cancelled or failed.
PVREOBAR_API int32_t PickBarPoint(const char16_t* prompt, OdGePoint3d& point, double& diameter, bool inCut,
                                  const char16_t* keywords, char16_t* keywordTyped);
// The end-on step of the picked bar reference or bar cut nearest to the pick (UCS).
PVREOBAR_API bool PointOnPickedBar(const OdGePoint3d& pick, OdDbObjectId id, const OdGeVector3d& viewDirection,
                                   OdGePoint3d& point, double& diameter, int32_t marker);
PVREOBAR_API bool FindEndOnSegment(const OdGePoint3d& pick, const YlRcBarReference* reference,
                                   const OdGeMatrix3d& matrix, const OdGeVector3d& viewDirection, OdGePoint3d& point,
                                   double& diameter);
// Selection filter: a bar reference or bar cut with a straight step along the view direction.
PVREOBAR_API bool IsBarSeenEndOn(OdDbEntity* entity, void* data);
