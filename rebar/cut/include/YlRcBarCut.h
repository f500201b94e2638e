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
  // From the model into the cut view's drawing (identity until the view lays the cut out).
  OdGeMatrix3d getCutMatrix() const;
  void setCutMatrix(const OdGeMatrix3d& matrix);
  // The view's scale: X of length one becomes the drawing length of one model unit.
  OdGeMatrix3d getScaleMatrix() const;
  void setScaleMatrix(const OdGeMatrix3d& matrix);
  // The row dimensions hung at the cut: null when there are none. Kept while the drawing is open.
  const OdArray<OdDbObjectId>* getDimIdArr() const;
  void setDimIdArray(const OdArray<OdDbObjectId>& ids);
  // The cut's bar in the drawing: the cut matrix after the bar's placement.
  virtual OdGeMatrix3d getTransMatrix() const;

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
  friend class YlRcBarRowCut;  // its explode hands its own state on to the cuts of the pieces
  OdDbObjectId m_refId;
  mutable OdDbObjectId m_defId;
  OdDbObjectId m_formCutId;
  OdGeMatrix3d m_barMatTransForm;
  OdGeMatrix3d m_cutMatrix;
  OdGeMatrix3d m_scaleMatrix;
  OdArray<OdDbObjectId> m_dimIds;
};
typedef OdSmartPtr<YlRcBarCut> YlRcBarCutPtr;

// The cut of a row: one placement per bar of the row, none for a bar the cut does not meet.
class PVREOCUTVIEW_API YlRcBarRowCut : public YlRcBarCut {
  ODRX_DECLARE_MEMBERS(YlRcBarRowCut);

public:
  YlRcBarRowCut();
  ~YlRcBarRowCut() override;

  // The list becomes one entry per bar: the bar's placement (owned by the cut, valid while it stays open
  // and unchanged), or null for a bar not in the cut.
  void getTransMatrixArray(OdArray<const OdGeMatrix3d*>& matrices) const;
  // The placements of the bars; a bar whose flag is false is not in the cut.
  void setTransMatrixArray(const OdArray<OdGeMatrix3d>& matrices, const OdArray<bool>& inCut);
  // The marker of the bar of the cut nearest the world point: its index in the row plus one. 5 (marker
  // unchanged) when no bar is in the cut.
  OdResult getGSMarkerByPoint(const OdGePoint3d& point, OdInt32& marker) const;
  // Splits the cut for the pieces a row was exploded into: one entry of newIds per piece, in order, a new
  // cut in this cut's block, or null for a piece none of whose bars is in the cut. counts holds the bars of
  // each piece; empty, every bar is a piece of its own and gets a single bar cut. The pieces' references
  // are named by the pieces themselves; this cut stays as it is.
  OdResult explode(OdArray<OdDbObjectId>& newIds, const OdArray<int>& counts) const;

private:
  OdArray<OdGeMatrix3d> m_matrices;
  OdArray<bool> m_inCut;
};
typedef OdSmartPtr<YlRcBarRowCut> YlRcBarRowCutPtr;
