// The cut view: a 2D view of the cuts of one formwork element, holding the bar cuts drawn in it.
#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoCutViewApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class PVREOCUTVIEW_API YlRcCutView : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcCutView);

public:
  YlRcCutView();
  ~YlRcCutView() override;

  // Copies the ids of the view's bar cuts into ids (which is replaced).
  void getBarCutsId(OdArray<OdDbObjectId>& ids) const;

  YLRC_CUT_ENTITY_DEFAULTS
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdArray<OdDbObjectId>* m_barCutIds = nullptr;  // soft pointers; null when the view has none
};
typedef OdSmartPtr<YlRcCutView> YlRcCutViewPtr;
