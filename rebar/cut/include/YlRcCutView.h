// The cut view: a 2D view of the cuts of one formwork element, holding the bar cuts drawn in it.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoCutViewApi.h"
#include "TzDrawCut.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"

class YlRcFormworkCut;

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
  // Takes the first entry of the id out of the list, opening the view for write for the time of the
  // change; a null id does nothing.
  virtual void removeBarCutId(OdDbObjectId id);
  // The mark of the cut line this view was made from.
  OdDbObjectId getCutOwnerMark() const;
  // Names that mark, or (remove) none; the caller has the view open for write.
  void appendOwnerLine(const OdDbObjectId& markId);
  void removeOwnerLine();
  // The marks of the cut lines drawn in this view for the views made from them: a copy into ids, a mark
  // appended (no test for one listed already), the first entry of an id or the entry at a valid index
  // taken out. The changes need the view open for write.
  void getCutLineIds(OdArray<OdDbObjectId>& ids) const;
  void appendCutLine(const OdDbObjectId& markId);
  void removeCutLine(const OdDbObjectId& markId);
  void removeCutLine(int index);
  // The formwork the view is cut from.
  void getFormworkId(OdDbObjectId& id) const override;
  OdDbObjectId getFormworkCutId() const;
  // The 2D formwork cuts placed in the view, in the drawing's order.
  void getFormworkCuts2d(OdArray<OdDbObjectId>& ids) const;
  // Lists a 2D formwork cut in the view's own list, which erasing, moving and copying the view follow.
  void appendCutCuts2d(OdDbObjectId id);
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
  // How the view draws its bar cuts: the true-width flag, the drawing type, the marks and the two choices.
  void getProjectStyle(bool& trueWidth, Mobrel::TzDrawCutType& type, Mobrel::TzDrawCutDiameter& diameter,
                       Mobrel::TzDrawCutChoice& choice, Mobrel::TzDrawCutChoice& choice2) const;
  // True when the view draws only the bar cuts perpendicular or parallel to it.
  bool getBarDrawPerPar() const;
  // The formwork cut the view holds open while it passes a change on to its bar cuts; null at other times.
  const YlRcFormworkCut* getChangedFormworkCut() const { return m_changedFormworkCut; }

  YLRC_CUT_ENTITY_BASE_DEFAULTS_NO_TRANSFORM
  void subClose() override { OdDbEntity::subClose(); }
  // Erased or brought back, the view tells its 2D formwork cuts, the last first, which follow it; erased
  // by EXPLODE it leaves their outlines in model space as plain entities instead. An undo restores each
  // object by itself.
  OdResult subErase(bool erasing) override;
  // A 2D formwork cut of the view erased leaves its list; brought back, it joins it again.
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  // The view moves in its plane (a z translation does not move it) with its 2D formwork cuts, except
  // those the command moves itself and the one moving the view; a fresh copy leaves them at its first move.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // The copy takes copies of the bar cuts (not under YlRcCopyAll) and of the 2D formwork cuts; the
  // formwork lists it unless it is copied too.
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // From a definition, with the formwork cut and a pointer to a reference's id: the view's bar cuts of
  // that reference re-read it, taking the formwork cut along. From a formwork cut: its 2D formwork cuts
  // are told (not while the view's ids are in flux, nor under YlRcCopyAll).
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // Record: the entity's part, Int32 31, Int32 the view's version (6 for a new view; an older one is
  // written back in its own layout), then the project style, names, corners, ids, planes, id lists,
  // translations, coordinate system, scale and insert vector.
private:
  OdResult readView(OdDbDwgFiler* filer);
  // A change of a formwork cut goes on to the 2D formwork cuts; false for any other object.
  bool passOnCutChange(const OdDbObject* changed);

  OdInt32 m_version = 6;
  // Filed, kept for the views' own subsystem: the project style, the names, the frame and the links.
  bool m_projection = false;
  OdInt16 m_drawStyle[4] = {0, 0, 0, 0};
  OdString m_cutName;
  OdInt16 m_descFormat = 0;
  OdString m_cutDescription;
  OdString m_cutDescriptionName;
  bool m_barDrawPerPar = false;
  OdString m_cutDescriptionLayer;
  OdGePoint3d m_corners[4];
  OdDbObjectId m_titleTextId;
  OdDbObjectId m_scaleLabelId;
  OdDbObjectId m_ownerMarkId;
  OdGePoint3d m_cutPlanePoint;
  OdGeVector3d m_cutPlaneNormal = OdGeVector3d::kZAxis;
  OdGePoint3d m_depthPlanePoint;
  OdGeVector3d m_depthPlaneNormal = OdGeVector3d::kZAxis;
  OdGeVector3d m_depthView;
  OdArray<OdDbObjectId> m_formworkCutIds;
  OdArray<OdDbObjectId> m_formworkCut2dIds;
  OdArray<OdDbObjectId> m_cutLineIds;
  OdArray<OdGeVector3d> m_translations;
  OdGeVector3d m_insertVec;
  OdDbObjectId m_formworkId;
  OdDbObjectId m_formworkCutId;
  OdArray<OdDbObjectId>* m_barCutIds = nullptr;  // soft pointers; null when the view has none
  double m_scaleFactor = 1.0;
  OdGePoint3d m_origin;
  OdGeVector3d m_axes[3];
  const YlRcFormworkCut* m_changedFormworkCut = nullptr;  // borrowed, not filed
  bool m_cloned = false;                                  // a copy until its first move; not filed
};
typedef OdSmartPtr<YlRcCutView> YlRcCutViewPtr;
