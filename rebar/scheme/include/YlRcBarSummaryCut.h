// The scheme of a bar cut: a bar scheme laid down beside the cut it belongs to, made for a row dimension or
// description at one bar of the cut, and going when they go (and taking the cut along when the user erases
// it). It takes its plane from the cut, lays an upright section down into the drawing, slides onto the
// row's dimension line and follows the cut. It has no bubble and no opening, its bends are never measured
// apart, and its segment texts can be switched off as a whole.
#pragma once

#include "Ge/GePoint3d.h"
#include "SchemeCutParam.h"
#include "YlRcBarSummary.h"

class YlRcBarCut;

class PVREOBARSUMMARY_API YlRcBarSummaryCut : public YlRcBarSummary {
  ODRX_DECLARE_MEMBERS(YlRcBarSummaryCut);

public:
  YlRcBarSummaryCut();
  // Made with the look of `param` (the defaults without one), for the definition, placed by `def2Scheme`;
  // built on its first draw.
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
  // The reference of the scheme's cut; null when the cut does not open.
  OdDbObjectId getRfrId() const;
  // The description or row dimension the scheme belongs to.
  void setDescId(const OdDbObjectId& id) override;
  OdDbObjectId getDescId() const override;
  // The look as the scheme dialogs take it; nothing for a null record.
  void getCutParam(SchemeCutParam* param) const;
  // The shift that brings the longest segment crossing the dimension line onto the point where the line
  // through p along dir crosses it; without a crossing, the definition's origin onto that line and the
  // scheme centred across it on p. Unchanged for equal dimension points.
  void shift2Intersection(const OdGePoint3d& p, const OdGeVector3d& dir, OdGeVector3d& shift) const;
  // While set, the scheme's erasure does not reach its description and cut.
  void setDontEraseOther(bool on) { dontEraseOther = on; }
  bool getDontEraseOther() const { return dontEraseOther; }

  // Erased by the user: tells its description and erases its cut too, except while told not to, while
  // undoing and during the drawing explode.
  OdResult subErase(bool erasing) override;
  // Record: the scheme's, then the bar, the texts flag, the two points and the owner; a record written
  // before this level was filed ends after the scheme's and keeps the defaults.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // DXF: the subclass "YlRcBarSummaryCut" with the bar (90), texts flag (290), points (10, 11) and owner (330).
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // The scheme ignores the modification notices of what it watches.
  void modified(const OdDbObject*) override {}
  // The copy takes its cut along, and a row cut the other cuts its row dimensions describe.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // Moves the scheme and its cut, unless a cut view moves along (it moves the cut itself).
  OdResult subTransformBy(const OdGeMatrix3d& matrix) override;
  // The scheme's grips without its centre, then the cut's (a row cut's own, else its reference's).
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // Its description or dimension erased: the scheme goes too, without telling them again.
  void notifyErase(const OdDbObject* erased, bool erasing) override;

  OdResult appendToDefinition(bool checkWrite) override;
  OdResult removeFromDefinition() const override;
  // Places itself at its cut and rebuilds when the geometry is invalid; the texts go when switched off.
  void upgradeInvalidParts() override;
  // Its rebuild follows no references.
  bool rebuildRelinks() const override { return false; }
  Orva::ErrorStatus transformByYlRcEdit(const OdGeMatrix3d&) override { return 0; }
  void xlateCopyAll(const OdDbIdMapping& idMap) override;
  // Takes its plane from the cut and, for an upright cut, lays it down onto the dimension line.
  void placeByCut() override;

protected:
  // The cut bar's own shape and lengths (its sub-item of a free-length mark) in place of the average.
  void averageFreeItem(YlRcBarDefinition* definition, YlRcBarVertexArray& vertices, OdArray<double>& lengths) override;
  // The free-length sub-item of the cut bar; -1 when it is not known.
  int cutIndex2DefIndex() const;

private:
  struct Fields;
  OdInt32 rowIndex = -1;
  bool textsShown = true;
  OdGePoint3d dimensionStart;
  OdGePoint3d dimensionEnd;
  OdDbObjectId descriptionId;
  bool dontEraseOther = false;
};
typedef OdSmartPtr<YlRcBarSummaryCut> YlRcBarSummaryCutPtr;

// The placement of a cut's bar in the drawing: a row cut's bar `bar` (or its first placed one) after the
// cut's matrix, else the cut's placement.
PVREOBARSUMMARY_API OdGeMatrix3d CutBarPlacement(const YlRcBarCut* cut, OdInt32 bar);
// An upright placement (its Z lying in the drawing plane) turned into plan about its horizontal trace r
// through its origin p (flat): by +90 degrees when r points between 95 and 275 degrees, else by -90. False,
// the matrix unchanged, for a placement that does not stand upright.
PVREOBARSUMMARY_API bool LayUprightDown(OdGeMatrix3d& m, OdGePoint3d& p, OdGeVector3d& r);
