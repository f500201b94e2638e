// MIRROR with MIRRTEXT 0: a text the mirror turned into its own mirror image is mirrored once more about
// its anchor, across its reading direction or across its height, whichever leaves it reading left to
// right; its justification is mirrored with it, so that it stays anchored where its anchor was mirrored to
// and fills the place the mirror gave it. Only the place of the text mirrors.
#include <cmath>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbMText.h"
#include "DbText.h"
#include "Ge/GePlane.h"
#include "HostImpl.h"
#include "OvGe.h"

bool OvGeTexts::readsLeftToRight(const OdGeVector3d& direction, const OdGeVector3d& normal) {
  const OdGeVector3d x = normal.perpVector().normal(), y = normal.crossProduct(x);
  const double along = direction.normal().dotProduct(x);
  constexpr double kAcross = 1e-9;
  return std::fabs(along) > kAcross ? along > 0.0 : direction.dotProduct(y) > 0.0;
}

namespace ovhost {

namespace {

using OvGeTexts::readsLeftToRight;

// The axis the second mirror goes across: the reading direction when the text, turned back, reads left to
// right; its height otherwise (a text mirrored about a line along it).
struct SecondMirror {
  bool acrossReading;
  OdGeVector3d axis;
};
SecondMirror secondMirror(const OdGeVector3d& reading, const OdGeVector3d& up, const OdGeVector3d& normal) {
  // The second mirror turns the normal back; the text then reads against its reading now, or along it.
  if (readsLeftToRight(-reading, -normal)) return {true, reading};
  return {false, up};
}

OdDb::TextHorzMode mirroredAcross(OdDb::TextHorzMode mode) {
  if (mode == OdDb::kTextLeft) return OdDb::kTextRight;
  if (mode == OdDb::kTextRight) return OdDb::kTextLeft;
  return mode;
}

// The base line's text stands above it: mirrored, it hangs below the mirrored line.
OdDb::TextVertMode mirroredUpDown(OdDb::TextVertMode mode) {
  if (mode == OdDb::kTextTop) return OdDb::kTextBottom;
  if (mode == OdDb::kTextVertMid) return mode;
  return OdDb::kTextTop;
}

void turnReadable(OdDbText* text) {
  const OdGeVector3d normal = text->normal().normal();
  const OdGeVector3d reading = normal.perpVector().normal().rotateBy(text->rotation(), normal);
  const OdGeVector3d up = normal.crossProduct(reading);
  const OdDb::TextHorzMode horz = text->horizontalMode();
  const OdDb::TextVertMode vert = text->verticalMode();
  const bool leftBase = horz == OdDb::kTextLeft && vert == OdDb::kTextBase;
  const bool twoPoints = horz == OdDb::kTextAlign || horz == OdDb::kTextFit;
  const OdGePoint3d position = text->position(), alignment = text->alignmentPoint();
  const OdGePoint3d anchor = leftBase ? position : alignment;
  const SecondMirror second = secondMirror(reading, up, normal);
  if (text->transformBy(OdGeMatrix3d::mirroring(OdGePlane(anchor, second.axis))) != eOk) return;
  if (twoPoints) {
    // The base line stays where the mirror put it, read from its other end; across the height the text
    // hangs below it.
    if (second.acrossReading) {
      text->setPosition(alignment);
      text->setAlignmentPoint(position);
    } else {
      const OdGeVector3d below = up * text->height();
      text->setPosition(position + below);
      text->setAlignmentPoint(alignment + below);
    }
    return;
  }
  if (second.acrossReading) text->setHorizontalMode(mirroredAcross(horz));
  else if (horz != OdDb::kTextMid) text->setVerticalMode(mirroredUpDown(vert));
  text->setAlignmentPoint(anchor);
  text->adjustAlignment(text->database());
}

OdDbMText::AttachmentPoint mirroredAttachment(OdDbMText::AttachmentPoint at, bool acrossReading) {
  const int row = (at - 1) / 3, column = (at - 1) % 3;
  return static_cast<OdDbMText::AttachmentPoint>(acrossReading ? row * 3 + (2 - column) + 1
                                                               : (2 - row) * 3 + column + 1);
}

void turnReadable(OdDbMText* text) {
  const OdGeVector3d normal = text->normal().normal(), reading = text->direction();
  const OdDbMText::AttachmentPoint at = text->attachment();
  if (at < OdDbMText::kTopLeft || at > OdDbMText::kBottomRight) return;
  const SecondMirror second = secondMirror(reading, normal.crossProduct(reading), normal);
  if (text->transformBy(OdGeMatrix3d::mirroring(OdGePlane(text->location(), second.axis))) != eOk) return;
  text->setAttachment(mirroredAttachment(at, second.acrossReading));
}

}  // namespace

// The kit's own texts only: a class built on them draws its text itself and keeps what its own transform does.
void keepTextReadable(OdDbEntity* entity) {
  const OdRxClass* kind = entity->isA();
  if (kind == OdDbText::desc() || kind == OdDbAttributeDefinition::desc()) {
    turnReadable(static_cast<OdDbText*>(entity));
  } else if (kind == OdDbMText::desc()) {
    turnReadable(static_cast<OdDbMText*>(entity));
  } else if (OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
    // The block's own texts mirror with it; its attributes are texts of their own.
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
      OdDbAttributePtr attribute = OdDbAttribute::cast(it->objectId().openObject(OdDb::kForWrite));
      if (!attribute.isNull() && attribute->isA() == OdDbAttribute::desc()) turnReadable(attribute.get());
    }
  }
}

}  // namespace ovhost
