// The bar scheme: the bent shape of one mark drawn flat in the drawing, standing for a set of placed bar
// references (single bars and rows) of its definition. So far it keeps that set, its definition, the bar cut
// it was made from and its placing, and follows the explode of a row; it draws nothing yet.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class PVREOBARSUMMARY_API YlRcBarSummary : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcBarSummary);

public:
  YlRcBarSummary();
  ~YlRcBarSummary() override;

  // A row the scheme stands for was exploded into bars: the row leaves the set and those of bars that place
  // the scheme's definition join it. True when the row was in the set.
  virtual bool rowExploded(const OdDbObjectId& row, const OdArray<OdDbObjectId>& bars);

  // The kind in the low four bits: every scheme made so far stands for the references of a mark (1).
  virtual int32_t getSchemeType() const;
  // After references of the definition changed: the set keeps only the references that still place it.
  virtual void referenceModify();
  // True when the definition is missing or erased, or no bar is left in the set; count is cleared first
  // and then tells whether bars are left.
  virtual bool shouldBeErased(bool& count) const;

  OdDbObjectId getBarDefId() const;
  // The bar cut the scheme was made from; null for a scheme of a mark as a whole.
  OdDbObjectId getBarCutId() const;
  // The matrix from definition coordinates into the drawing.
  void getDef2Scheme(OdGeMatrix3d& matrix) const;
  void setBarCutId(const OdDbObjectId& id);
  // The text style of the segment texts.
  void setTStyle(const OdDbObjectId& id);
  OdDbObjectId getTStyle() const;
  // ORs the bits into what must be rebuilt (2 the geometry, after the scheme's cut moved).
  void setInvalidFlag(OdUInt32 flags);
  OdUInt32 getInvalidFlags() const;

  YLRC_CUT_ENTITY_BASE_DEFAULTS
  void subClose() override { OdDbEntity::subClose(); }
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }
  // A bar description naming the scheme tells it when it is erased or brought back: the scheme keeps no
  // list of its descriptions, and its definition and references reach it by their own ways.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  OdInt32 versionMinor;
  OdUInt32 invalidFlags = 0;  // not filed
  OdArray<OdDbObjectId> references;
  OdDbObjectId definitionId;
  OdDbObjectId barCutId;
  OdGeMatrix3d def2Scheme;
  OdDbObjectId textStyleId;  // not filed yet
};
typedef OdSmartPtr<YlRcBarSummary> YlRcBarSummaryPtr;
