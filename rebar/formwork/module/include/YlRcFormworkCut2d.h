// The 2D formwork cut: the picture of one formwork cut placed in a cut view, with its own coordinate
// system and scale. It files which cut it shows, where, at what scale and in which cut view.
//
// So far it carries its fields, its record and its links; building and drawing the picture, the edits
// and the coupling with the cut view come with the rest of the formwork subsystem.
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "YlRcCutEntity.h"
#include "YlRcEntity.h"
#include "YlShShapeApi.h"

class PVREOFORMWORK_API YlRcFormworkCut2d : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcFormworkCut2d);

public:
  YlRcFormworkCut2d();
  YlRcFormworkCut2d(OdDbObjectId cut3d, double scale);
  ~YlRcFormworkCut2d() override;

  // ---- entity operations
  YLRC_ENTITY_SHAPE_DEFAULTS
  void subClose() override { OdDbEntity::subClose(); }
  OdResult subErase(bool erasing) override { return OdDbEntity::subErase(erasing); }
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult ifcOutFields(IFCFiler*) const override { return eOk; }
  OdResult ifcInFields(IFCFiler*) override { return eOk; }
  // Marks the 2D cut changed, so that it is drawn again.
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject*, bool) override {}
  // The formwork of the 3D cut; null when the 3D cut does not open.
  void getFormworkId(OdDbObjectId& id) const override;
  // Appends the cut view to ids.
  void getCutViewId(OdArray<OdDbObjectId>& ids) const override;

  // ---- the 2D cut's own virtual operations, in slot order
  virtual OdDbObjectId getCutViewId() const;
  virtual void set3dCut(OdDbObjectId id);
  virtual OdDbObjectId get3dCut() const;
  // The scale vector made unit length (a zero one stays) and multiplied by scale.
  virtual void setScale(const double& scale);
  virtual void setCoordSys(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                           const OdGeVector3d& z);
  virtual void getCoordSys(OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) const;
  virtual void setCutViewId(OdDbObjectId id);

  // ---- non-virtual members
  // Makes the image's coordinate system the current UCS.
  void setUcs() const;
  OdDbObjectId formworkId() const;
  double getScale() const;
  unsigned imageLength() const { return m_shapes.size(); }

private:
  void destroyObjArray();

  OdDbObjectId m_formworkCutId;
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d m_zAxis = OdGeVector3d::kZAxis;
  OdGeVector3d m_scaleVector = OdGeVector3d(1, 0, 0);
  OdDbObjectId m_cutViewId;
  OdArray<YlShEntityPtr> m_shapes;
  OdArray<OdInt32> m_gripCounts;
  OdInt32 m_classVersion = 1;
  bool m_freshClone = false;
};
typedef OdSmartPtr<YlRcFormworkCut2d> YlRcFormworkCut2dPtr;
