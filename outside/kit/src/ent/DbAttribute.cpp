// Attribute definitions (ATTDEF) and the attributes block references carry (ATTRIB).
#include "DbAttribute.h"

#include "DbBlockTableRecord.h"
#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "EntCommon.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"

using namespace kitent;

namespace {
// Two text entities get a tag, flags and a field length here, and a definition also a prompt. Both
// file their text part first, then their own fields through the shared helpers below, which hand
// back a record that is copied into the members only on success. A definition is turned into a
// reference's attribute by setAttributeFromBlock, which copies it and then places it. The mask 1 |
// 2 | 4 | 8 is 15: the DWG reader refuses any other bit, while the DXF reader drops it.
constexpr OdInt16 kKnownFlags = 1 | 2 | 4 | 8;

// The kit's text, drawn with another string (a definition shows its tag).
void drawAs(const OdDbText* t, OdGiWorldDraw* wd, const OdString& text) {
  const OdGeVector3d n = t->normal();
  // The baseline is the X axis derived from the normal, turned about that normal by the text's
  // rotation.
  const OdGeVector3d dir = ocsXAxis(n).rotateBy(t->rotation(), n);
  wd->geometry().text(t->position(), n, dir, t->height(), t->widthFactor(), t->oblique(), text);
}

// The attribute's own fields as one record: read whole, assigned on success.
struct AttributeFields {
  // Callers fill this record by position as {prompt, tag, flags, length}; swapping the two strings
  // would still compile and would file each as the other.
  OdString prompt, tag;
  OdInt16 flags = 0;
  OdUInt16 fieldLength = 0;
};

// Nothing in the stream tells whether a prompt was written, so withPrompt must match the reader's:
// true for definitions, false for attributes. A mismatch would take one string for another.
void writeFields(OdDbDwgFiler* filer, const AttributeFields& f, bool withPrompt) {
  writeVersion(filer, 1);
  if (withPrompt) filer->wrString(f.prompt);
  filer->wrString(f.tag);
  filer->wrInt16(f.flags);
  // The length passes through a signed 16-bit field and is cast back on reading: 40000 is stored
  // as -25536 and returns as 40000.
  filer->wrInt16(static_cast<OdInt16>(f.fieldLength));
}

OdResult readFields(OdDbDwgFiler* filer, AttributeFields& out, bool withPrompt) {
  OdResult r = readVersion(filer, 1);
  if (r != eOk) return r;
  AttributeFields f;
  if (withPrompt) f.prompt = filer->rdString();
  f.tag = filer->rdString();
  f.flags = filer->rdInt16();
  f.fieldLength = static_cast<OdUInt16>(filer->rdInt16());
  // Flags of 18 hold the unknown bit 16 and are refused; out has not been touched yet.
  if (f.flags & ~kKnownFlags) return eInvalidInput;
  out = f;
  return eOk;
}

// The attribute subclass of the format: prompt (definitions), tag, flags, field length, vertical mode.
void writeDxf(OdDbDxfFiler* filer, const OdChar* marker, const AttributeFields& f, bool withPrompt,
              OdDb::TextVertMode vert) {
  filer->wrSubclassMarker(OdString(marker));
  if (withPrompt) filer->wrString(3, f.prompt);
  filer->wrString(2, f.tag);
  filer->wrInt16(70, f.flags);
  // A zero length is left out unless the filer asks for defaults; readDxf then keeps the record's
  // initial 0.
  if (filer->includesDefaultValues() || f.fieldLength) filer->wrInt16(73, static_cast<OdInt16>(f.fieldLength));
  if (filer->includesDefaultValues() || vert != OdDb::kTextBase) filer->wrInt16(74, static_cast<OdInt16>(vert));
}

// Groups are taken in whatever order they come, till one that is not the subclass's own. The
// vertical mode belongs to the text, so it is set on the entity directly and not returned in out.
OdResult readDxf(OdDbDxfFiler* filer, const OdChar* marker, AttributeFields& out, OdDbText* text) {
  if (!filer->atSubclassData(OdString(marker))) return eBadDxfSequence;
  AttributeFields f;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      // The value is read only to move past it.
      case 280: filer->rdInt16(); break;  // the record's version and the position lock
      case 3: f.prompt = filer->rdString(); break;
      case 2: f.tag = filer->rdString(); break;
      // Unknown bits are dropped and not refused: 18 & 15 gives 2, where readFields would fail.
      case 70: f.flags = static_cast<OdInt16>(filer->rdInt16() & kKnownFlags); break;
      case 73: f.fieldLength = static_cast<OdUInt16>(filer->rdInt16()); break;
      case 74: {
        const OdInt16 v = filer->rdInt16();
        // A value outside the enumeration's range is ignored, leaving the mode the text already
        // has.
        if (v >= OdDb::kTextBase && v <= OdDb::kTextTop) text->setVerticalMode(static_cast<OdDb::TextVertMode>(v));
        break;
      }
      // The foreign group is put back for whoever reads next. The goto is needed because a break
      // would leave only the switch, not the loop.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  out = f;
  return eOk;
}
}  // namespace

// ---------------------------------------------------------------- definition

OdDbAttributeDefinition::OdDbAttributeDefinition() = default;
OdDbAttributeDefinition::~OdDbAttributeDefinition() = default;

OdString OdDbAttributeDefinition::prompt() const { assertReadEnabled(); return m_prompt; }
void OdDbAttributeDefinition::setPrompt(const OdString& p) { assertWriteEnabled(); m_prompt = p; }
OdString OdDbAttributeDefinition::tag() const { assertReadEnabled(); return m_tag; }
void OdDbAttributeDefinition::setTag(const OdString& t) { assertWriteEnabled(); m_tag = t; }
// The four flag setters all come through here, so the write check is made once and the other bits
// stay as they are.
void OdDbAttributeDefinition::setFlag(OdInt16 flag, bool on) {
  assertWriteEnabled();
  m_flags = static_cast<OdInt16>(on ? (m_flags | flag) : (m_flags & ~flag));
}
bool OdDbAttributeDefinition::isInvisible() const { assertReadEnabled(); return m_flags & kInvisible; }
void OdDbAttributeDefinition::setInvisible(bool v) { setFlag(kInvisible, v); }
bool OdDbAttributeDefinition::isConstant() const { assertReadEnabled(); return m_flags & kConstant; }
void OdDbAttributeDefinition::setConstant(bool v) { setFlag(kConstant, v); }
bool OdDbAttributeDefinition::isVerifiable() const { assertReadEnabled(); return m_flags & kVerifiable; }
void OdDbAttributeDefinition::setVerifiable(bool v) { setFlag(kVerifiable, v); }
bool OdDbAttributeDefinition::isPreset() const { assertReadEnabled(); return m_flags & kPreset; }
void OdDbAttributeDefinition::setPreset(bool v) { setFlag(kPreset, v); }
OdUInt16 OdDbAttributeDefinition::fieldLength() const { assertReadEnabled(); return m_fieldLength; }
void OdDbAttributeDefinition::setFieldLength(OdUInt16 n) { assertWriteEnabled(); m_fieldLength = n; }

// In a layout, or with no owner to be found, a definition shows its tag, even when it is flagged
// invisible, since the flags are looked at only afterwards. Inside an ordinary block only a
// constant, visible definition draws its text; the others show nothing, as the block reference
// draws its own attributes in their place.
bool OdDbAttributeDefinition::subWorldDraw(OdGiWorldDraw* wd) const {
  // Passing true lets an erased owner be opened too, so it is still told apart from a layout.
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForRead, true));
  if (owner.isNull() || owner->isLayout()) {
    drawAs(this, wd, m_tag);
    return true;
  }
  if (m_flags & kConstant && !(m_flags & kInvisible)) return OdDbText::subWorldDraw(wd);
  // True with nothing drawn means the drawing is complete, so no viewport draw is wanted.
  return true;
}

// Fields: the text's, then version 1; prompt, tag, flags, field length.
OdResult OdDbAttributeDefinition::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbText::dwgInFields(filer);
  AttributeFields f;
  // The attribute part is read only when the text part succeeded, and r carries the first failure
  // of the two.
  if (r != eOk || (r = readFields(filer, f, true)) != eOk) return r;
  m_prompt = f.prompt;
  m_tag = f.tag;
  m_flags = f.flags;
  m_fieldLength = f.fieldLength;
  return eOk;
}
void OdDbAttributeDefinition::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbText::dwgOutFields(filer);
  writeFields(filer, {m_prompt, m_tag, m_flags, m_fieldLength}, true);
}
void OdDbAttributeDefinition::dxfOutFields(OdDbDxfFiler* filer) const {
  // The entity and text parts are written separately, since the vertical mode goes out with the
  // attribute's subclass, in writeDxf, as group 74.
  OdDbEntity::dxfOutFields(filer);
  dxfOutTextFields(filer);
  writeDxf(filer, u"AcDbAttributeDefinition", {m_prompt, m_tag, m_flags, m_fieldLength}, true, verticalMode());
}
OdResult OdDbAttributeDefinition::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk || (r = dxfInTextFields(filer, false)) != eOk) return r;
  AttributeFields f;
  // The entity itself is passed so that group 74 can set its vertical mode.
  if ((r = readDxf(filer, u"AcDbAttributeDefinition", f, this)) != eOk) return r;
  m_prompt = f.prompt;
  m_tag = f.tag;
  m_flags = f.flags;
  m_fieldLength = f.fieldLength;
  return eOk;
}

// ---------------------------------------------------------------- attribute

OdDbAttribute::OdDbAttribute() = default;
OdDbAttribute::~OdDbAttribute() = default;

OdString OdDbAttribute::tag() const { assertReadEnabled(); return m_tag; }
void OdDbAttribute::setTag(const OdString& t) { assertWriteEnabled(); m_tag = t; }
bool OdDbAttribute::isInvisible() const { assertReadEnabled(); return m_flags & OdDbAttributeDefinition::kInvisible; }
void OdDbAttribute::setInvisible(bool v) {
  assertWriteEnabled();
  const OdInt16 f = OdDbAttributeDefinition::kInvisible;
  m_flags = static_cast<OdInt16>(v ? (m_flags | f) : (m_flags & ~f));
}
bool OdDbAttribute::isConstant() const { assertReadEnabled(); return m_flags & OdDbAttributeDefinition::kConstant; }
bool OdDbAttribute::isVerifiable() const { assertReadEnabled(); return m_flags & OdDbAttributeDefinition::kVerifiable; }
bool OdDbAttribute::isPreset() const { assertReadEnabled(); return m_flags & OdDbAttributeDefinition::kPreset; }
OdUInt16 OdDbAttribute::fieldLength() const { assertReadEnabled(); return m_fieldLength; }
void OdDbAttribute::setFieldLength(OdUInt16 n) { assertWriteEnabled(); m_fieldLength = n; }

// Makes this attribute a copy of the definition, placed by xform. A null definition throws before
// anything is changed. The prompt is not taken over, as an attribute has none.
void OdDbAttribute::setAttributeFromBlock(const OdDbAttributeDefinition* d, const OdGeMatrix3d& xform) {
  if (!d) throw OdError(eNullObjectPointer);
  assertWriteEnabled();
  setPropertiesFrom(d);
  setNormal(d->normal());
  setPosition(d->position());
  setAlignmentPoint(d->alignmentPoint());
  setThickness(d->thickness());
  setOblique(d->oblique());
  setRotation(d->rotation());
  setHeight(d->height());
  setWidthFactor(d->widthFactor());
  mirrorInX(d->isMirroredInX());
  mirrorInY(d->isMirroredInY());
  setTextString(d->textString());
  setTextStyle(d->textStyle());
  setHorizontalMode(d->horizontalMode());
  setVerticalMode(d->verticalMode());
  m_tag = d->tag();
  // Built afresh from the definition's four flags, so those the attribute had before are lost.
  m_flags = static_cast<OdInt16>((d->isInvisible() ? OdDbAttributeDefinition::kInvisible : 0) |
                                 (d->isConstant() ? OdDbAttributeDefinition::kConstant : 0) |
                                 (d->isVerifiable() ? OdDbAttributeDefinition::kVerifiable : 0) |
                                 (d->isPreset() ? OdDbAttributeDefinition::kPreset : 0));
  m_fieldLength = d->fieldLength();
  // Must come last: the values copied above are in the definition's coordinates, and setting the
  // position or rotation after this would undo the placement. A block reference draws its
  // attributes without its block transform, so they have to be in world coordinates by now.
  transformBy(xform);
}

bool OdDbAttribute::subWorldDraw(OdGiWorldDraw* wd) const {
  // A hidden attribute answers true without drawing, so it counts as fully drawn.
  return (m_flags & OdDbAttributeDefinition::kInvisible) ? true : OdDbText::subWorldDraw(wd);
}

// Fields: the text's, then version 1; tag, flags, field length.
OdResult OdDbAttribute::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbText::dwgInFields(filer);
  AttributeFields f;
  if (r != eOk || (r = readFields(filer, f, false)) != eOk) return r;
  m_tag = f.tag;
  m_flags = f.flags;
  m_fieldLength = f.fieldLength;
  return eOk;
}
void OdDbAttribute::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbText::dwgOutFields(filer);
  // The empty string only fills the record's first place; with false it is never written, matching
  // the false in dwgInFields.
  writeFields(filer, {OdString(), m_tag, m_flags, m_fieldLength}, false);
}
void OdDbAttribute::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  dxfOutTextFields(filer);
  writeDxf(filer, u"AcDbAttribute", {OdString(), m_tag, m_flags, m_fieldLength}, false, verticalMode());
}
OdResult OdDbAttribute::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk || (r = dxfInTextFields(filer, false)) != eOk) return r;
  AttributeFields f;
  // A prompt group met here is read into the record but not kept.
  if ((r = readDxf(filer, u"AcDbAttribute", f, this)) != eOk) return r;
  m_tag = f.tag;
  m_flags = f.flags;
  m_fieldLength = f.fieldLength;
  return eOk;
}
