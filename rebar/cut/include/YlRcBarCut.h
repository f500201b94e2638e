// The bar cut: the section of a placed bar shown in a cut view. It keeps the bar reference it cuts and
// the definition of that bar as last known.
#pragma once

#include "DbObjectId.h"
#include "PvReoCutViewApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class PVREOCUTVIEW_API YlRcBarCut : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcBarCut);

public:
  YlRcBarCut();
  ~YlRcBarCut() override;

  // The bar reference that the cut cuts.
  OdDbObjectId getRefId() const;
  // The definition of the bar the cut shows: read from the bar when it opens and kept in the cut.
  OdDbObjectId getDefId() const;
  // Names the bar reference the cut cuts.
  void setRefId(OdDbObjectId id);

  YLRC_CUT_ENTITY_DEFAULTS
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdDbObjectId m_refId;
  mutable OdDbObjectId m_defId;
};
typedef OdSmartPtr<YlRcBarCut> YlRcBarCutPtr;
