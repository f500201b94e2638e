// A new bar's shape taken from the drawing while the bar dialog is hidden: from a placed bar or a bar
// cut, from a polyline (as the axis, or offset by covers), or from placed bars that the new bar encloses
// or passes. The selection exports leave the axis in the work area (GlobalStruct); the definition
// exports turn it into a bar definition through CreateDef.
#pragma once

#include <cstdint>
#include <vector>

#include "BarDialogParams.h"
#include "DbObjectId.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

class OdDbPolyline;
class OdDb2dPolyline;

extern "C" {
// True when a bar reference or bar cut was picked and its axis read; sets bentFlag in every case.
PVREOBAR_API bool SelectBarForDef(BarDialogParams* params);
// True when a polyline was picked and read by curveMode (0 axis, 1 offset by side, 2 covers per
// segment); remembers it for DefineFromCurve; sets bentFlag in every case.
PVREOBAR_API bool SelectCurve(BarDialogParams* params);
// CreateDef's result; with eraseCurve and a definition made, the remembered polyline is erased.
PVREOBAR_API int32_t DefineFromCurve(BarDialogParams* params);
// True when the axis of a bar enclosing or passing the picked bars was built.
PVREOBAR_API bool SelectBars(BarDialogParams* params);
PVREOBAR_API int32_t DefineFromSelected(BarDialogParams* params);
}

// The polyline SelectCurve last accepted; a bar taken by SelectBarForDef forgets it, so DefineFromCurve
// never erases a polyline the geometry did not come from.
PVREOBAR_API extern OdDbObjectId pickedCurveId;

// ---- picked objects
// One zero offset and one zero direction per axis point.
PVREOBAR_API void ResetPointData();
// The axis of a picked bar reference or bar cut (UCS), its arcs and the reset offsets.
PVREOBAR_API bool ReadPickedBar(const BarDialogParams* params, OdDbObjectId id);
// A picked polyline read, checked and turned into the axis by the record's curve mode.
PVREOBAR_API bool ReadPickedCurve(BarDialogParams* params, OdDbObjectId id);
PVREOBAR_API void CopyPolyline2dVertices(const OdDb2dPolyline* source, OdDbPolyline* target);
// 5100 when every two arcs in a row continue smoothly; -5001 after message 5507 otherwise.
PVREOBAR_API int32_t ValidatePolylineArcs(const OdDbPolyline* polyline);
PVREOBAR_API void ReadPolylinePoints(const OdDbPolyline* polyline);
PVREOBAR_API bool ApplyCurveMode(BarDialogParams* params);
// The arc of a bulge segment from P to Q about the normal (counter-clockwise for a positive bulge).
PVREOBAR_API OdGeCircArc3d ArcFromBulgeAndNormal(const OdGePoint3d& start, const OdGePoint3d& end, double bulge,
                                                 const OdGeVector3d& normal);

// ---- covers of a picked polyline
PVREOBAR_API bool OffsetCurveBySide(BarDialogParams* params);
PVREOBAR_API bool OffsetCurveBySegmentCovers(BarDialogParams* params);
// The minimum cover of the design standard for the diameter, both in display units.
PVREOBAR_API double MinCoverInDisplayUnits(double diameter);
// The text with the value in its one floating-point placeholder ("%f", "%g", "%e" with flags, width
// and precision); a text with another placeholder, several or none is given back as it is.
PVREOBAR_API OdString FormatTextReal(const OdString& text, double value);

// ---- bars enclosing picked bars
struct BarTangentLine {
  OdGePoint3d point;
  OdGeVector3d direction;
};
// The tangent through H to the circle (C, R) on the side S; false without a real tangent.
PVREOBAR_API bool TangentFromPoint(const OdGePoint3d& from, const OdGePoint3d& centre, double radius,
                                   const OdGeVector3d& side, BarTangentLine& line);
// The circles about the picked bars, their tangent lines and the axis; false when a tangent does not
// exist or two lines in a row are parallel.
PVREOBAR_API bool BuildEnclosingBar(const BarDialogParams* params);
