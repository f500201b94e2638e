// The cut view: a 2D view of the cuts of one formwork element, holding the bar cuts drawn in it.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoCutViewApi.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class PVREOCUTVIEW_API YlRcCutView : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcCutView);

public:
  YlRcCutView();
  // A view of the formwork, cut by the formwork cut.
  YlRcCutView(OdDbObjectId formworkId, OdDbObjectId formworkCutId);
  ~YlRcCutView() override;

  // Copies the ids of the view's bar cuts into ids (which is replaced).
  void getBarCutsId(OdArray<OdDbObjectId>& ids) const;
  // Lists a bar cut of the view; a null id or one listed already is not added.
  virtual void appendBarCutId(OdDbObjectId id);
  // The formwork the view is cut from.
  void getFormworkId(OdDbObjectId& id) const override;
  OdDbObjectId getFormworkCutId() const;
  // The 2D formwork cuts placed in the view, in the drawing's order.
  void getFormworkCuts2d(OdArray<OdDbObjectId>& ids) const;
  // The scale of the view against the model (1 until set).
  double getScaleFactor() const;
  void setScaleFactor(double factor);
  // The view's own coordinate system in the drawing (origin and zero axes until set).
  virtual void setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                              const OdGeVector3d& z);
  virtual void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const;
  // The plane that cuts the element (through the formwork cut's origin, square to its normal) and the
  // direction the view looks into its depth; the world XY plane and Z when the formwork cut does not open.
  OdGePlane getCutPlane() const;
  OdGeVector3d getCutDepthView() const;
  // The element cuts the view shows.
  void getFormCuts(OdArray<OdDbObjectId>& ids) const;
  // The matrix from the element cut's frame onto the view drawing: the frames aligned (the view's first
  // 2D image's when it has one, else the view's own) and the view's scale; with projectOrigin the cut's
  // origin is first moved onto the view's cut plane. False when the cut does not open.
  bool makeCutMatrix(OdDbObjectId cutId, OdGeMatrix3d& matrix, bool projectOrigin) const;

  YLRC_CUT_ENTITY_DEFAULTS
  // From a definition, with the formwork cut and a pointer to a reference's id: the view's bar cuts of
  // that reference re-read it, taking the formwork cut along.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdDbObjectId m_formworkId;
  OdDbObjectId m_formworkCutId;
  OdArray<OdDbObjectId>* m_barCutIds = nullptr;  // soft pointers; null when the view has none
  double m_scaleFactor = 1.0;
  OdGePoint3d m_origin;
  OdGeVector3d m_axes[3];
};
typedef OdSmartPtr<YlRcCutView> YlRcCutViewPtr;
