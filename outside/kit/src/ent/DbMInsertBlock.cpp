// Multiple inserts: one block reference drawn at every place of a grid.
#include "DbMInsertBlock.h"

#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"

using namespace kitent;

OdDbMInsertBlock::OdDbMInsertBlock() = default;
OdDbMInsertBlock::~OdDbMInsertBlock() = default;

OdUInt16 OdDbMInsertBlock::columns() const { assertReadEnabled(); return m_columns; }
OdUInt16 OdDbMInsertBlock::rows() const { assertReadEnabled(); return m_rows; }
// A grid has at least one column; zero is refused here and by both readers.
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

// Gives the grid's directions in the plane of the reference: the normal's X axis turned by the
// rotation, and the axis at right angles to it. If ocsXAxis gives (1,0,0) for the normal (0,0,1),
// a rotation of 90 degrees yields x = (0,1,0) and y = (-1,0,0).
void OdDbMInsertBlock::axes(OdGeVector3d& x, OdGeVector3d& y) const {
  const OdGeVector3d n = normal();
  x = ocsXAxis(n).rotateBy(rotation(), n);
  y = n.crossProduct(x);
}

// Turns the axes into the shift from one cell to the next. A negative spacing runs the grid
// against its axis.
void OdDbMInsertBlock::steps(OdGeVector3d& column, OdGeVector3d& row) const {
  axes(column, row);
  column *= m_columnSpacing;
  row *= m_rowSpacing;
}

bool OdDbMInsertBlock::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGeVector3d column, row;
  steps(column, row);
  drawGrid(wd, m_rows, m_columns, column, row);
  return true;
}

OdResult OdDbMInsertBlock::subTransformBy(const OdGeMatrix3d& m) {
  OdGeVector3d column, row;
  // The steps must be taken before the base class transforms the reference, because axes() reads
  // the rotation and normal which that call may change.
  steps(column, row);
  column.transformBy(m);
  row.transformBy(m);
  // Tested before the reference is touched, so this failure leaves both it and the spacings alone.
  if (!isFiniteVal(column) || !isFiniteVal(row)) return eNotApplicable;
  if (OdResult r = OdDbBlockReference::subTransformBy(m); r != eOk) return r;
  // The reference's axes now run along the steps' images (its placement holds no shear), so each spacing is
  // the image's length along its axis, negative where the axis turned against it.
  OdGeVector3d x, y;
  axes(x, y);
  // Under a uniform scale of 2, a column spacing of 5 has an image of length 10. The product with
  // the new axis gives 10, or -10 if that axis points the other way.
  m_columnSpacing = column.dotProduct(x);
  m_rowSpacing = row.dotProduct(y);
  return eOk;
}

OdResult OdDbMInsertBlock::subExplode(OdRxObjectPtrArray& set) const {
  OdGeVector3d column, row;
  steps(column, row);
  // The same steps as in drawing are used, so the exploded parts lie where the cells are drawn.
  return explodeGrid(m_rows, m_columns, column, row, set);
}

// The cells are the first one shifted, so the first cell's box shifted to the grid's four corners bounds
// them all.
OdResult OdDbMInsertBlock::subGetGeomExtents(OdGeExtents3d& ext) const {
  OdGeExtents3d first;
  if (OdResult r = OdDbBlockReference::subGetGeomExtents(first); r != eOk) return r;
  OdGeVector3d column, row;
  steps(column, row);
  // There is one gap fewer than there are cells: 4 columns at spacing 5 put the last cell 15 from
  // the first, and a single column gives no shift.
  column *= double(m_columns - 1);
  row *= double(m_rows - 1);
  OdGeExtents3d all;
  for (const OdGeVector3d& s : {OdGeVector3d::kIdentity, column, row, column + row})
    all.addExt(OdGeExtents3d(first.minPoint() + s, first.maxPoint() + s));
  ext = all;
  return eOk;
}

// Fields: the reference's, then version 1; columns, rows, column and row spacing.
OdResult OdDbMInsertBlock::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbBlockReference::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  // The counts travel as signed 16-bit numbers, and the cast restores the large ones: 40000 is
  // written as -25536 and comes back as 40000.
  const OdUInt16 columns = static_cast<OdUInt16>(filer->rdInt16()), rows = static_cast<OdUInt16>(filer->rdInt16());
  const double cs = filer->rdDouble(), rs = filer->rdDouble();
  // The grid is checked as a whole before its members are set, but the base class has already
  // taken its own fields by then.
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
  // Columns come before rows, and the spacings follow in the same order; dwgInFields depends on
  // this order, as no codes are written.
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
  // An absent group means a single column or row and no spacing, whatever the object held before.
  OdUInt16 columns = 1, rows = 1;
  double cs = 0.0, rs = 0.0;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 70: columns = static_cast<OdUInt16>(filer->rdInt16()); break;
      case 71: rows = static_cast<OdUInt16>(filer->rdInt16()); break;
      case 44: cs = filer->rdDouble(); break;
      case 45: rs = filer->rdDouble(); break;
      // The group belongs to someone else and is put back. The jump is needed because break would
      // leave only the switch and go on reading.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // Reached by the jump and also at the end of the file, so both ways out pass the same check.
  if (!columns || !rows || !isFiniteVal(cs) || !isFiniteVal(rs)) return eInvalidInput;
  m_columns = columns;
  m_rows = rows;
  m_columnSpacing = cs;
  m_rowSpacing = rs;
  return eOk;
}
