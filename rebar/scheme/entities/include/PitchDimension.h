// One aligned dimension of a spring scheme (diameter, length, section length or pitch): its two extension
// points, a point on its dimension line and the offset of its text from the dimension's own text position
// (zero in the spring scheme, which keeps text offsets in its text matrices; the table sketches use it).
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdResult.h"
#include "PvReoBarSummaryApi.h"

#include "DbAlignedDimension.h"

class OdDbDatabase;
class OdDbDwgFiler;
class OdGeMatrix3d;
class OdGiTextStyle;
class OdGiWorldDraw;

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

  // The template dimension: its three points set from the record, its text at the default position.
  void setInto(OdDbAlignedDimension* dimension) const;
  // Where the text goes: the dimension's default text position plus the record's text offset.
  OdGePoint3d textPoint(OdDbAlignedDimension* dimension) const;
  // The text offset that puts the text at the point.
  void setTextOffsetAt(OdDbAlignedDimension* dimension, const OdGePoint3d& point);
  // The record drawn through the template: its pieces, each with the template's properties.
  void draw(OdGiWorldDraw* worldDraw, OdDbAlignedDimension* dimension) const;
  // The start and direction of the text centred on the dimension's text position, read along the line
  // between the extension points unless that turns it upside down against the reading direction; a
  // record whose extension points coincide keeps a zero direction.
  void placeText(OdDbAlignedDimension* dimension, const OdChar* text, const OdGeVector3d& readingDirection,
                 const OdGiTextStyle& style, OdGePoint3d& position, OdGeVector3d& direction) const;
  // A dimension of its own for explode: the template's properties, the text as its dimension text, placed
  // where the text starting at the position along the direction has its middle.
  OdDbAlignedDimensionPtr explodeForm(const OdDbAlignedDimension* dimension, const OdChar* text,
                                      const OdGiTextStyle& style, const OdGePoint3d& position,
                                      const OdGeVector3d& direction) const;

  // Three points and the text offset; read whole, the record unchanged on a short read.
  void writeDwg(OdDbDwgFiler* filer) const;
  OdResult readDwg(OdDbDwgFiler* filer);
};

// The block of that name in the database (the working one when none is given); null when it has none.
PVREOBARSUMMARY_API OdDbObjectId FindBlockByName(const OdChar* name, OdDbDatabase* database = nullptr);
