// OdDbAlignedDimension: a linear dimension measured along the line between its two extension points, its
// dimension line through a third point. Its text, variables and pieces are those of every dimension
// (DbDimension.h); recomputeDimBlock places the default text position.
#pragma once

#include "DbDimension.h"

class ORVA_KIT_API OdDbAlignedDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(OdDbAlignedDimension);

public:
  OdDbAlignedDimension();
  ~OdDbAlignedDimension() override;

  OdGePoint3d xLine1Point() const;
  void setXLine1Point(const OdGePoint3d& point);
  OdGePoint3d xLine2Point() const;
  void setXLine2Point(const OdGePoint3d& point);
  OdGePoint3d dimLinePoint() const;
  void setDimLinePoint(const OdGePoint3d& point);
  int dxfKind() const override { return 1; }

protected:
  ODDB_DIMENSION_KIND_OVERRIDES
  OdResult dwgInLegacy(OdDbDwgFiler* filer) override;

private:
  OdGePoint3d m_xLine1, m_xLine2, m_dimLine;
};
typedef OdSmartPtr<OdDbAlignedDimension> OdDbAlignedDimensionPtr;
