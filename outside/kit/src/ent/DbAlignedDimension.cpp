#include "DbAlignedDimension.h"

#include <algorithm>
#include <cmath>

#include "../db/DbInternal.h"
#include "DbBlockReference.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "EntCommon.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeScale3d.h"
#include "GiWorldDraw.h"

using kitent::readVersion;
using kitent::writeVersion;

namespace {
OdGeVector3d unitOrZero(const OdGeVector3d& v) { return v.isZeroLength() ? OdGeVector3d() : v.normal(); }
}  // namespace

OdDbAlignedDimension::OdDbAlignedDimension() = default;
OdDbAlignedDimension::~OdDbAlignedDimension() = default;

OdGePoint3d OdDbAlignedDimension::xLine1Point() const { assertReadEnabled(); return m_xLine1; }
void OdDbAlignedDimension::setXLine1Point(const OdGePoint3d& p) { assertWriteEnabled(); m_xLine1 = p; }
OdGePoint3d OdDbAlignedDimension::xLine2Point() const { assertReadEnabled(); return m_xLine2; }
void OdDbAlignedDimension::setXLine2Point(const OdGePoint3d& p) { assertWriteEnabled(); m_xLine2 = p; }
OdGePoint3d OdDbAlignedDimension::dimLinePoint() const { assertReadEnabled(); return m_dimLine; }
void OdDbAlignedDimension::setDimLinePoint(const OdGePoint3d& p) { assertWriteEnabled(); m_dimLine = p; }
OdString OdDbAlignedDimension::dimensionText() const { assertReadEnabled(); return m_text; }
void OdDbAlignedDimension::setDimensionText(const OdString& t) { assertWriteEnabled(); m_text = t; }
OdGePoint3d OdDbAlignedDimension::textPosition() const { assertReadEnabled(); return m_textPosition; }
void OdDbAlignedDimension::setTextPosition(const OdGePoint3d& p) {
  assertWriteEnabled();
  m_textPosition = p;
  m_defaultTextPosition = false;
}
void OdDbAlignedDimension::useDefaultTextPosition() { assertWriteEnabled(); m_defaultTextPosition = true; }
bool OdDbAlignedDimension::isUsingDefaultTextPosition() const { assertReadEnabled(); return m_defaultTextPosition; }
double OdDbAlignedDimension::measurement() const { assertReadEnabled(); return m_xLine1.distanceTo(m_xLine2); }

void OdDbAlignedDimension::setDimstyleData(const OdDbDimStyleTableRecord* record) {
  assertWriteEnabled();
  if (!record) return;
  m_vars.scale = record->dimscale();
  m_vars.asz = record->dimasz();
  m_vars.txt = record->dimtxt();
  m_vars.exo = record->dimexo();
  m_vars.exe = record->dimexe();
  m_vars.gap = record->dimgap();
  m_vars.dec = record->dimdec();
  m_vars.txsty = record->dimtxsty();
}

OdString OdDbAlignedDimension::shownText() const {
  OdString value;
  value.format(u"%.*f", static_cast<int>(std::clamp<OdInt16>(m_vars.dec, 0, 8)), measurement());
  if (m_text.isEmpty()) return value;
  OdString text = m_text;
  text.replace(u"<>", value.c_str());
  return text;
}

// The dimension line runs through the dimension-line point parallel to the extension points' line; the
// extension lines leave their points by DIMEXO and pass the dimension line by DIMEXE; the arrows point
// outward at its ends; the text sits at its middle (or where it was put).
void OdDbAlignedDimension::buildPieces(OdRxObjectPtrArray& pieces, OdGePoint3d& textAt) const {
  const double s = m_vars.scale > 0.0 ? m_vars.scale : 1.0;
  const OdGeVector3d d = unitOrZero(m_xLine2 - m_xLine1);
  const OdGeVector3d toLine = m_dimLine - m_xLine1;
  const OdGeVector3d offset = toLine - d * toLine.dotProduct(d);
  const OdGeVector3d n = unitOrZero(offset);
  const OdGePoint3d a = m_xLine1 + offset, b = m_xLine2 + offset;
  auto line = [&](const OdGePoint3d& p, const OdGePoint3d& q, OdUInt16 colour) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(p);
    l->setEndPoint(q);
    l->setColorIndex(colour);
    pieces.append(l);
  };
  if (!offset.isZeroLength()) {
    line(m_xLine1 + n * (m_vars.exo * s), a + n * (m_vars.exe * s), m_vars.clre);
    line(m_xLine2 + n * (m_vars.exo * s), b + n * (m_vars.exe * s), m_vars.clre);
  }
  line(a, b, m_vars.clrd);
  const double asz = m_vars.asz * s;
  if (asz > 0.0 && !d.isZeroLength()) {
    for (const auto& [tip, out] : {std::pair{a, -d}, std::pair{b, d}}) {
      if (!m_vars.blk.isNull()) {
        OdDbBlockReferencePtr arrow = OdDbBlockReference::createObject();
        arrow->setBlockTableRecord(m_vars.blk);
        arrow->setPosition(tip);
        arrow->setScaleFactors(OdGeScale3d(asz, asz, asz));
        arrow->setRotation(std::atan2(out.y, out.x));
        arrow->setColorIndex(m_vars.clrd);
        pieces.append(arrow);
        continue;
      }
      const OdGeVector3d side = OdGeVector3d::kZAxis.crossProduct(out) * (asz / 6.0);
      const OdGePoint3d back = tip - out * asz;
      OdDbSolidPtr head = OdDbSolid::createObject();
      head->setPointAt(0, tip);
      head->setPointAt(1, back + side);
      head->setPointAt(2, back - side);
      head->setPointAt(3, back - side);
      head->setColorIndex(m_vars.clrd);
      pieces.append(head);
    }
  }
  textAt = m_defaultTextPosition ? a + (b - a) / 2.0 : m_textPosition;
  const OdString text = shownText();
  // A text of no height is not shown (its position still counts).
  if (text.isEmpty() || !(m_vars.txt * s > 0.0)) return;
  OdDbMTextPtr t = OdDbMText::createObject();
  t->setLocation(textAt);
  t->setAttachment(OdDbMText::kMiddleCenter);
  t->setTextHeight(m_vars.txt * s);
  if (!d.isZeroLength() && !m_vars.tih) t->setDirection(d);
  if (!m_vars.txsty.isNull()) t->setTextStyle(m_vars.txsty);
  t->setContents(text);
  t->setColorIndex(m_vars.clrt);
  pieces.append(t);
}

void OdDbAlignedDimension::recomputeDimBlock(bool) {
  assertWriteEnabled();
  OdRxObjectPtrArray pieces;
  OdGePoint3d at;
  buildPieces(pieces, at);
  m_textPosition = at;
}

bool OdDbAlignedDimension::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  OdRxObjectPtrArray pieces;
  OdGePoint3d at;
  buildPieces(pieces, at);
  for (const OdRxObjectPtr& p : pieces)
    if (const OdDbEntity* e = OdDbEntity::cast(p).get()) worldDraw->geometry().draw(e);
  return true;
}

OdResult OdDbAlignedDimension::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  OdRxObjectPtrArray pieces;
  OdGePoint3d at;
  buildPieces(pieces, at);
  for (const OdRxObjectPtr& p : pieces) {
    OdDbEntityPtr copy = OdDbEntity::cast(p->clone());
    if (copy.isNull()) continue;
    const OdUInt16 colour = copy->colorIndex();
    copy->setPropertiesFrom(this);
    // By block: the dimension's own colour.
    if (colour != 0) copy->setColorIndex(colour);
    entitySet.append(copy);
  }
  return eOk;
}

OdResult OdDbAlignedDimension::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  m_xLine1.transformBy(xform);
  m_xLine2.transformBy(xform);
  m_dimLine.transformBy(xform);
  m_textPosition.transformBy(xform);
  return eOk;
}

// Fields: version 1; the three points, the text position and whether it is the default one, the text,
// then the variables.
OdResult OdDbAlignedDimension::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  if ((r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d p1 = filer->rdPoint3d(), p2 = filer->rdPoint3d(), line = filer->rdPoint3d(), at = filer->rdPoint3d();
  const bool useDefault = filer->rdBool();
  const OdString text = filer->rdString();
  Vars v;
  v.scale = filer->rdDouble();
  v.asz = filer->rdDouble();
  v.txt = filer->rdDouble();
  v.exo = filer->rdDouble();
  v.exe = filer->rdDouble();
  v.gap = filer->rdDouble();
  v.dec = filer->rdInt16();
  v.tmove = filer->rdInt16();
  v.txsty = filer->rdSoftPointerId();
  v.blk = filer->rdSoftPointerId();
  v.clrd = static_cast<OdUInt16>(filer->rdInt16());
  v.clre = static_cast<OdUInt16>(filer->rdInt16());
  v.clrt = static_cast<OdUInt16>(filer->rdInt16());
  v.alt = filer->rdBool();
  v.sah = filer->rdBool();
  v.tix = filer->rdBool();
  v.tih = filer->rdBool();
  v.toh = filer->rdBool();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_xLine1 = p1;
  m_xLine2 = p2;
  m_dimLine = line;
  m_textPosition = at;
  m_defaultTextPosition = useDefault;
  m_text = text;
  m_vars = v;
  return eOk;
}

void OdDbAlignedDimension::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_xLine1);
  filer->wrPoint3d(m_xLine2);
  filer->wrPoint3d(m_dimLine);
  filer->wrPoint3d(m_textPosition);
  filer->wrBool(m_defaultTextPosition);
  filer->wrString(m_text);
  for (double v : {m_vars.scale, m_vars.asz, m_vars.txt, m_vars.exo, m_vars.exe, m_vars.gap}) filer->wrDouble(v);
  filer->wrInt16(m_vars.dec);
  filer->wrInt16(m_vars.tmove);
  filer->wrSoftPointerId(m_vars.txsty);
  filer->wrSoftPointerId(m_vars.blk);
  for (OdUInt16 c : {m_vars.clrd, m_vars.clre, m_vars.clrt}) filer->wrInt16(static_cast<OdInt16>(c));
  for (bool b : {m_vars.alt, m_vars.sah, m_vars.tix, m_vars.tih, m_vars.toh}) filer->wrBool(b);
}

// What dxfOutFields writes (other groups passed over); the variables keep their defaults.
OdResult OdDbAlignedDimension::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  OdGePoint3d p1 = m_xLine1, p2 = m_xLine2, line = m_dimLine, at = m_textPosition;
  OdString text = m_text;
  OdInt16 type = 1;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 10: filer->rdPoint3d(line); break;
      case 11: filer->rdPoint3d(at); break;
      case 13: filer->rdPoint3d(p1); break;
      case 14: filer->rdPoint3d(p2); break;
      case 70: type = filer->rdInt16(); break;
      case 1: text = filer->rdString(); break;
      default: break;
    }
  }
  m_xLine1 = p1;
  m_xLine2 = p2;
  m_dimLine = line;
  m_textPosition = at;
  m_defaultTextPosition = (type & 128) == 0;
  m_text = text;
  return eOk;
}

OdString kitdb::dimensionBlockName(const OdDbObject* dimension) {
  return OdString(u"*D") + dimension->objectId().getHandle().ascii();
}

// A DIMENSION of type 1 (aligned) with its text and points; the variables stay on the entity. Its pieces
// are the block the writer makes for it (other programs draw a dimension from its block).
void OdDbAlignedDimension::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbDimension"));
  if (!objectId().isNull()) filer->wrString(2, kitdb::dimensionBlockName(this));
  filer->wrPoint3d(10, m_dimLine);
  filer->wrPoint3d(11, m_textPosition);
  filer->wrInt16(70, static_cast<OdInt16>(m_defaultTextPosition ? 1 : 1 | 128));
  filer->wrString(1, m_text);
  filer->wrSubclassMarker(OdString(u"AcDbAlignedDimension"));
  filer->wrPoint3d(13, m_xLine1);
  filer->wrPoint3d(14, m_xLine2);
}
