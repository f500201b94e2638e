// OdDbMInsertBlock: a block reference repeated in a grid of rows and columns (INSERT with the subclass
// "AcDbMInsertBlock"); the spacings run along the reference's rotated x and y axes.
#pragma once

#include "DbBlockReference.h"

class ORVA_KIT_API OdDbMInsertBlock : public OdDbBlockReference {
  ODRX_DECLARE_MEMBERS(OdDbMInsertBlock);

public:
  OdDbMInsertBlock();
  ~OdDbMInsertBlock() override;

  OdUInt16 columns() const;
  OdUInt16 rows() const;
  // A count of 0 throws OdError(eInvalidInput).
  void setColumns(OdUInt16 columns);
  void setRows(OdUInt16 rows);
  double columnSpacing() const;
  void setColumnSpacing(double spacing);
  double rowSpacing() const;
  void setRowSpacing(double spacing);

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  // The spacings follow the matrix as the reference's scale factors do, so that every cell lands where the
  // matrix takes it.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // Every cell's pieces, all or nothing; the extents bound every cell.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  // The reference's rotated x and y axes, unit vectors in its plane.
  void axes(OdGeVector3d& x, OdGeVector3d& y) const;
  // The shifts from one column and one row to the next.
  void steps(OdGeVector3d& column, OdGeVector3d& row) const;

  OdUInt16 m_columns = 1, m_rows = 1;
  double m_columnSpacing = 0.0, m_rowSpacing = 0.0;
};
typedef OdSmartPtr<OdDbMInsertBlock> OdDbMInsertBlockPtr;
