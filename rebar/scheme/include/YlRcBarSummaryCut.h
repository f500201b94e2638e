// The scheme of a bar cut: a bar scheme laid down beside the cut it belongs to, made for a row dimension or
// description at one bar of the cut, and going when they go (and taking the cut along when the user erases
// it). So far it keeps its links, its bar, the two points of the dimension line and the look it was made
// with; it draws nothing yet.
#pragma once

#include "Ge/GePoint3d.h"
#include "SchemeCutParam.h"
#include "YlRcBarSummary.h"

class PVREOBARSUMMARY_API YlRcBarSummaryCut : public YlRcBarSummary {
  ODRX_DECLARE_MEMBERS(YlRcBarSummaryCut);

public:
  YlRcBarSummaryCut();
  // Made with the look of `param`, for the definition, placed by `def2Scheme`.
  YlRcBarSummaryCut(const SchemeCutParam* param, const OdDbObjectId& definitionId, const OdGeMatrix3d& def2Scheme);
  ~YlRcBarSummaryCut() override;

  // The bar of the cut's row (-1 none).
  void setRowCt(OdInt32 index);
  OdInt32 getRowCt() const;
  // The dimension line's two points, flat.
  void setDimPoints(const OdGePoint3d& start, const OdGePoint3d& end);
  void getDimPoints(OdGePoint3d& start, OdGePoint3d& end) const;
  // Adds a reference unless it is there; always true.
  bool appendRfrId(const OdDbObjectId& id);
  // The description or row dimension the scheme belongs to.
  void setDescId(const OdDbObjectId& id) override;
  OdDbObjectId getDescId() const override;
  void getCutParam(SchemeCutParam* param) const;
  // While set, the scheme's erasure does not reach its description and cut.
  void setDontEraseOther(bool on) { dontEraseOther = on; }
  bool getDontEraseOther() const { return dontEraseOther; }

  // Erased by the user: tells its description and erases its cut too, except while told not to, while
  // undoing and during the drawing explode.
  OdResult subErase(bool erasing) override;
  // Its description or dimension erased: the scheme goes too, without telling them again.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // Record: the scheme's, then the bar, the texts flag, the two points and the owner; a record written
  // before this level was filed ends after the scheme's and keeps the defaults.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdInt32 rowIndex = -1;
  bool textsShown = true;
  OdGePoint3d dimensionStart;
  OdGePoint3d dimensionEnd;
  OdDbObjectId descriptionId;
  bool dontEraseOther = false;
  SchemeCutParam cutParam{true};  // the look made with; not filed yet
};
typedef OdSmartPtr<YlRcBarSummaryCut> YlRcBarSummaryCutPtr;
