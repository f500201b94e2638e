// Multiple inserts: one block reference drawn at every place of a grid.
#include "DbMInsertBlock.h"

#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "EntCommon.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"

using namespace kitent;

OdDbMInsertBlock::OdDbMInsertBlock() = default;
OdDbMInsertBlock::~OdDbMInsertBlock() = default;

OdUInt16 OdDbMInsertBlock::columns() const { assertReadEnabled(); return m_columns; }
OdUInt16 OdDbMInsertBlock::rows() const { assertReadEnabled(); return m_rows; }
void OdDbMInsertBlock::setColumns(OdUInt16 n) {
  if (!n) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_columns = n;
}
void OdDbMInsertBlock::setRows(OdUInt16 n) {
  if (!n) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_rows = n;
}
double OdDbMInsertBlock::columnSpacing() const { assertReadEnabled(); return m_columnSpacing; }
void OdDbMInsertBlock::setColumnSpacing(double d) {
  if (!isFiniteVal(d)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_columnSpacing = d;
}
double OdDbMInsertBlock::rowSpacing() const { assertReadEnabled(); return m_rowSpacing; }
void OdDbMInsertBlock::setRowSpacing(double d) {
  if (!isFiniteVal(d)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_rowSpacing = d;
}

bool OdDbMInsertBlock::subWorldDraw(OdGiWorldDraw* wd) const {
  const OdGeVector3d n = normal();
  const OdGeVector3d x = ocsXAxis(n).rotateBy(rotation(), n), y = n.crossProduct(x);
  for (OdUInt16 r = 0; r < m_rows; ++r)
    for (OdUInt16 c = 0; c < m_columns; ++c) {
      const OdGeVector3d shift = x * (c * m_columnSpacing) + y * (r * m_rowSpacing);
      wd->geometry().pushModelTransform(OdGeMatrix3d::translation(shift));
      OdDbBlockReference::subWorldDraw(wd);
      wd->geometry().popModelTransform();
    }
  return true;
}

// Fields: the reference's, then version 1; columns, rows, column and row spacing.
OdResult OdDbMInsertBlock::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbBlockReference::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  const OdUInt16 columns = static_cast<OdUInt16>(filer->rdInt16()), rows = static_cast<OdUInt16>(filer->rdInt16());
  const double cs = filer->rdDouble(), rs = filer->rdDouble();
  if (!columns || !rows || !isFiniteVal(cs) || !isFiniteVal(rs)) return eInvalidInput;
  m_columns = columns;
  m_rows = rows;
  m_columnSpacing = cs;
  m_rowSpacing = rs;
  return eOk;
}
void OdDbMInsertBlock::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbBlockReference::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrInt16(static_cast<OdInt16>(m_columns));
  filer->wrInt16(static_cast<OdInt16>(m_rows));
  filer->wrDouble(m_columnSpacing);
  filer->wrDouble(m_rowSpacing);
}

// The grid's groups follow the reference's in its subclass.
void OdDbMInsertBlock::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbBlockReference::dxfOutFields(filer);
  filer->wrInt16(70, static_cast<OdInt16>(m_columns));
  filer->wrInt16(71, static_cast<OdInt16>(m_rows));
  filer->wrDouble(44, m_columnSpacing);
  filer->wrDouble(45, m_rowSpacing);
}
OdResult OdDbMInsertBlock::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbBlockReference::dxfInFields(filer);
  if (r != eOk) return r;
  OdUInt16 columns = 1, rows = 1;
  double cs = 0.0, rs = 0.0;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 70: columns = static_cast<OdUInt16>(filer->rdInt16()); break;
      case 71: rows = static_cast<OdUInt16>(filer->rdInt16()); break;
      case 44: cs = filer->rdDouble(); break;
      case 45: rs = filer->rdDouble(); break;
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  if (!columns || !rows || !isFiniteVal(cs) || !isFiniteVal(rs)) return eInvalidInput;
  m_columns = columns;
  m_rows = rows;
  m_columnSpacing = cs;
  m_rowSpacing = rs;
  return eOk;
}
