// The bar cut: the section of a placed bar shown in a cut view. It keeps the bar reference it cuts and
// the definition of that bar as last known.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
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
  // The formwork cut whose plane cuts the bar.
  OdDbObjectId getFormCutId() const;
  // The bar reference's placement at the cut's last update.
  OdGeMatrix3d getBarMatTransForm() const;

  YLRC_CUT_ENTITY_DEFAULTS
  // A definition's change, with the formwork cut first in data: the cut takes that formwork cut when it
  // has none. A reference's change: the cut takes the bar's definition and placement, and, from a list of
  // two whose first entry is a formwork cut, that formwork cut when it has none.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdDbObjectId m_refId;
  mutable OdDbObjectId m_defId;
  OdDbObjectId m_formCutId;
  OdGeMatrix3d m_barMatTransForm;
};
typedef OdSmartPtr<YlRcBarCut> YlRcBarCutPtr;
