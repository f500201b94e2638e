/*
 * Holds the geometry of one aligned dimension as three points and a text offset, and lends it to a
 * dimension object that the caller supplies. Before that object is asked for a text position or
 * for its pieces, the points are put into it and its block is recomputed, because the answers come
 * from the recomputed block. The supplied dimension is therefore changed even by the const
 * methods. The text offset is kept relative to the default text position, so it follows the
 * dimension when the points move.
 */
#include "PitchDimension.h"

#include <cmath>

#include "DbSymbolTable.h"
#include "DbDatabase.h"
#include "DbFiler.h"
#include "DbHostAppServices.h"
#include "GiWorldDraw.h"
#include "MeasureTextSize.h"
#include "ReadsBackward.h"
#include "Ge/GeMatrix3d.h"
#include "SchemeRecordFiling.h"

void PitchDimension::transformBy(const OdGeMatrix3d& matrix) {
  firstPoint.transformBy(matrix);
  secondPoint.transformBy(matrix);
  dimLinePoint.transformBy(matrix);
  textOffset.transformBy(matrix);
}

// The direction runs from the first point to the dimension line point. It is a zero vector when
// the two coincide, and the moves below then leave the dimension line where it is.
OdGeVector3d PitchDimension::offsetDirection() const {
  const OdGeVector3d u = dimLinePoint - firstPoint;
  return u.isZeroLength() ? OdGeVector3d() : u.normal();
}

// Just the part of the offset along offsetDirection counts. With the first point at (0,0), the
// line point at (0,10) and an offset of (3,4), the line point goes to (0,14).
void PitchDimension::moveDimLine(const OdGeVector3d& offset) {
  const OdGeVector3d u = offsetDirection();
  dimLinePoint += u * u.dotProduct(offset);
}

void PitchDimension::setDimLineAt(const OdGePoint3d& point) {
  const OdGeVector3d u = offsetDirection();
  dimLinePoint = firstPoint + u * (point - firstPoint).dotProduct(u);
}

namespace {
constexpr double kFullTurn = 6.283185307179586;

OdGeVector3d UnitOrZero(const OdGeVector3d& v) { return v.isZeroLength() ? OdGeVector3d() : v.normal(); }

OdGePoint2d TextSize(const OdChar* text, const OdGiTextStyle& style) {
  OdGePoint2d size;
  if (text) MeasureTextSize(size, style, text, true, -1, false);
  return size;
}
}  // namespace

void PitchDimension::setInto(OdDbAlignedDimension* dimension) const {
  dimension->setXLine1Point(firstPoint);
  dimension->setXLine2Point(secondPoint);
  dimension->setDimLinePoint(dimLinePoint);
  // Drops any text position left from earlier use, so that textPosition() after a recompute is the
  // default one from which textOffset is measured.
  dimension->useDefaultTextPosition();
}

OdGePoint3d PitchDimension::textPoint(OdDbAlignedDimension* dimension) const {
  setInto(dimension);
  dimension->recomputeDimBlock(true);
  return dimension->textPosition() + textOffset;
}

// The inverse of textPoint: after this call textPoint gives back the same point as long as the
// geometry and the dimension's settings stay the same.
void PitchDimension::setTextOffsetAt(OdDbAlignedDimension* dimension, const OdGePoint3d& point) {
  setInto(dimension);
  dimension->recomputeDimBlock(true);
  textOffset = point - dimension->textPosition();
}

void PitchDimension::draw(OdGiWorldDraw* worldDraw, OdDbAlignedDimension* dimension) const {
  setInto(dimension);
  dimension->recomputeDimBlock(true);
  OdRxObjectPtrArray pieces;
  if (dimension->explode(pieces) != eOk) return;
  // The pieces are not in a drawing: they go with the array.
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbEntity* entity = OdDbEntity::cast(piece).get();
    if (!entity) continue;
    entity->setPropertiesFrom(dimension, true);
    worldDraw->geometry().draw(entity);
  }
}

void PitchDimension::placeText(OdDbAlignedDimension* dimension, const OdChar* text,
                               const OdGeVector3d& readingDirection, const OdGiTextStyle& style,
                               OdGePoint3d& position, OdGeVector3d& direction) const {
  dimension->setDimensionText(text ? OdString(text) : OdString());
  setInto(dimension);
  dimension->recomputeDimBlock(true);
  const OdGePoint3d middle = dimension->textPosition();
  OdGeVector3d d = UnitOrZero(secondPoint - firstPoint);
  if (!d.isZeroLength() && !readingDirection.isZeroLength()) {
    // Both angles come from atan2, so their difference lies within one turn either way, and the
    // loops bring it into the range from 0 up to a full turn.
    double angle = std::atan2(d.y, d.x) - std::atan2(readingDirection.y, readingDirection.x);
    while (angle < 0.0) angle += kFullTurn;
    while (angle >= kFullTurn) angle -= kFullTurn;
    if (ReadsBackward(angle)) d = -d;
  }
  const OdGeVector3d n = OdGeVector3d(-d.y, d.x, d.z);  // d turned a right angle about Z
  const OdGePoint2d size = TextSize(text, style);
  // Steps back from the middle of the text to its starting corner. For a text 40 wide and 10 high
  // with its middle at (100,50) and direction +X, the position is (80,45).
  position = middle - d * (size.x / 2.0) - n * (size.y / 2.0);
  direction = d;
}

OdDbAlignedDimensionPtr PitchDimension::explodeForm(const OdDbAlignedDimension* dimension, const OdChar* text,
                                                    const OdGiTextStyle& style, const OdGePoint3d& position,
                                                    const OdGeVector3d& direction) const {
  OdDbAlignedDimensionPtr made = OdDbAlignedDimension::createObject();
  made->copyFrom(dimension);
  const OdGeVector3d n = OdGeVector3d(-direction.y, direction.x, direction.z);
  const OdGePoint2d size = TextSize(text, style);
  made->setDimensionText(text ? OdString(text) : OdString());
  made->setXLine1Point(firstPoint);
  made->setXLine2Point(secondPoint);
  made->setDimLinePoint(dimLinePoint);
  // Undoes the corner step of placeText: half the width along the text and half the height across
  // it lead back to the middle, which is what the dimension takes as its text position.
  made->setTextPosition(position + direction * (size.x / 2.0) + n * (size.y / 2.0));
  return made;
}

// Falls back to the working database when none is given. A null name, no database or a block table
// that does not open all give a null id, so callers test the id alone.
OdDbObjectId FindBlockByName(const OdChar* name, OdDbDatabase* database) {
  if (!name) return OdDbObjectId();
  if (!database && oddbHostAppServices()) database = oddbHostAppServices()->workingDatabase();
  if (!database) return OdDbObjectId();
  OdDbObjectPtr held;
  if (database->getBlockTableId().openObject(held, OdDb::kForRead) != eOk) return OdDbObjectId();
  const OdDbBlockTable* table = OdDbBlockTable::cast(held).get();
  return table ? table->getAt(OdString(name)) : OdDbObjectId();
}

void PitchDimension::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(firstPoint);
  filer->wrPoint3d(secondPoint);
  filer->wrPoint3d(dimLinePoint);
  filer->wrVector3d(textOffset);
}

OdResult PitchDimension::readDwg(OdDbDwgFiler* filer) {
  // Fields are read in the order writeDwg writes them, into a local record, so a failed or
  // non-finite read leaves this object as it was.
  PitchDimension read;
  read.firstPoint = filer->rdPoint3d();
  read.secondPoint = filer->rdPoint3d();
  read.dimLinePoint = filer->rdPoint3d();
  read.textOffset = filer->rdVector3d();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (!AllFinite({read.firstPoint, read.secondPoint, read.dimLinePoint}) || !AllFinite(read.textOffset))
    return eInvalidInput;
  *this = read;
  return eOk;
}
