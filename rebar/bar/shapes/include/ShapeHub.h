// The shape catalogue's hub: the bar dialog's record becomes bar geometry in the work area by shape type.
// Each catalogue type has one generator slot; the generators of the other catalogue parts fill theirs
// with SetShapeGenerator. Also the small pieces of geometry that every generator shares.
#pragma once

#include <cstdint>

#include "BarDialogParams.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

// A generator gets the hub's working copy of the record (dimensions and diameter already scaled).
using ShapeGenerator = bool (*)(BarDialogParams& work);

// Scales a working copy of the record, empties the work lists and runs the generator of the shape type;
// on success copies the covers back and trims degenerate end segments. False for a null record, a type
// outside the catalogue, an empty slot, a generator's false or exception, and geometry that is not finite.
PVREOBAR_API bool SolveTypeShape(BarDialogParams* params);

// The generator in the slot of a catalogue type (56 shares 1002's), null for an empty slot or a type
// outside the catalogue.
PVREOBAR_API ShapeGenerator GetShapeGenerator(int32_t shapeType);
// Puts the generator into the type's slot and answers the one it held; false-y (null) and nothing set for
// a type outside the catalogue.
PVREOBAR_API ShapeGenerator SetShapeGenerator(int32_t shapeType, ShapeGenerator generator);

// ---- what the generators share
// The values every generator reads: s the scale, h the half diameter, d the scaled diameter, D the
// scaled shape dimensions and L the side lengths (which the generator adjusts in place).
struct ShapeValues {
  explicit ShapeValues(BarDialogParams& work);
  double s;
  double h;
  double d;
  const double* D;
  double* L;
};
// The frame of P1, P2, P3: x along P1P2, y perpendicular to it in the XY plane towards P3, w the distance
// of P3 from the line P1P2. P1 = P2 gives zero x and y.
struct ShapeFrame {
  OdGeVector3d x;
  OdGeVector3d y;
  double w = 0.0;
};
PVREOBAR_API ShapeFrame StandardShapeFrame(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);
// A cover measured to the bar face made the distance to the bar axis: v + sign(v) * diameter / 2.
PVREOBAR_API double AxisOffset(double value, double diameter);
// One cover entry for the segment just ended: the direction and the distance divided by the scale.
PVREOBAR_API void AppendCover(const OdGeVector3d& direction, double distance);
PVREOBAR_API void AppendNoCover();
// The crossing of the unbounded lines through p along u and through q along v; false when they do not meet.
PVREOBAR_API bool MeetLines(const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& q,
                            const OdGeVector3d& v, OdGePoint3d& result);
// Checks the row against 0..last; outside it traces "Invalid row" and answers false.
PVREOBAR_API bool ShapeRowInRange(const BarDialogParams& work, int32_t last);
// Writes the shape code and number into the work area.
PVREOBAR_API void SetShapeCode(const char16_t* code, int32_t number);

// ---- the generators of this part of the catalogue
PVREOBAR_API bool SolveType1(BarDialogParams& work);
PVREOBAR_API bool SolveType2(BarDialogParams& work);
PVREOBAR_API bool SolveType14(BarDialogParams& work);
PVREOBAR_API bool SolveType200(BarDialogParams& work);
