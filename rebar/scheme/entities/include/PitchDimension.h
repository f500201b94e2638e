// One aligned dimension of a spring scheme (diameter, length, section length or pitch): its two extension
// points, a point on its dimension line and the offset of its text from the dimension's own text position
// (zero in the spring scheme, which keeps text offsets in its text matrices; the table sketches use it).
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdResult.h"
#include "PvReoBarSummaryApi.h"

class OdDbDwgFiler;
class OdGeMatrix3d;

struct PVREOBARSUMMARY_API PitchDimension {
  OdGePoint3d firstPoint;      // extension line 1
  OdGePoint3d secondPoint;     // extension line 2
  OdGePoint3d dimLinePoint;    // on the dimension line
  OdGeVector3d textOffset;

  PitchDimension() = default;
  PitchDimension(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& line)
      : firstPoint(first), secondPoint(second), dimLinePoint(line) {}

  // Points as points, the text offset as a vector.
  void transformBy(const OdGeMatrix3d& matrix);
  // The unit direction from the first extension point to the dimension line (zero when they coincide).
  OdGeVector3d offsetDirection() const;
  // Moves the dimension line by the part of the vector along its offset direction only.
  void moveDimLine(const OdGeVector3d& offset);
  // Puts the dimension line through the foot of the point on its offset direction.
  void setDimLineAt(const OdGePoint3d& point);

  // Three points and the text offset; read whole, the record unchanged on a short read.
  void writeDwg(OdDbDwgFiler* filer) const;
  OdResult readDwg(OdDbDwgFiler* filer);
};
