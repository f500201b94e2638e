// OdDbViewport: a window of a layout onto model space (VIEWPORT). The centre, width and height are in
// paper-space units; the view (centre, target, direction, lens, twist) and the snap and grid settings are
// the view's. number is the viewport's id in its layout (1 the layout's own), -1 until a file gives one.
#pragma once

#include "DbEntity.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeVector2d.h"

class ORVA_KIT_API OdDbViewport : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbViewport);

public:
  OdDbViewport();
  ~OdDbViewport() override;

  OdGePoint3d centerPoint() const;
  void setCenterPoint(const OdGePoint3d& point);
  double width() const;
  void setWidth(double width);
  double height() const;
  void setHeight(double height);
  OdGePoint2d viewCenter() const;
  void setViewCenter(const OdGePoint2d& point);
  double viewHeight() const;
  void setViewHeight(double height);
  OdGePoint3d viewTarget() const;
  void setViewTarget(const OdGePoint3d& target);
  // A zero vector throws OdError(eInvalidInput).
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  double lensLength() const;
  void setLensLength(double length);
  double twistAngle() const;
  void setTwistAngle(double angle);
  OdInt16 number() const;
  // The viewport's id in its layout, given when it is placed on the sheet.
  void setNumber(OdInt16 number);

  bool isOn() const;
  void setOn();
  void setOff();
  bool isGridOn() const;
  void setGridOn();
  void setGridOff();
  bool isSnapOn() const;
  void setSnapOn();
  void setSnapOff();
  bool hiddenLinesRemoved() const;
  void removeHiddenLines();
  void showHiddenLines();
  bool isUcsIconVisible() const;
  void setUcsIconVisible();
  void setUcsIconInvisible();
  bool isUcsIconAtOrigin() const;
  void setUcsIconAtOrigin();
  void setUcsIconAtCorner();
  OdGePoint2d snapBasePoint() const;
  void setSnapBasePoint(const OdGePoint2d& point);
  double snapAngle() const;
  void setSnapAngle(double angle);
  // Zero and negative increments are kept as given.
  OdGeVector2d snapIncrement() const;
  void setSnapIncrement(const OdGeVector2d& increment);
  OdGeVector2d gridIncrement() const;
  void setGridIncrement(const OdGeVector2d& increment);

  // Layers frozen in this viewport only (their ids in the order frozen, each once).
  bool isLayerFrozenInViewport(const OdDbObjectId& layer) const;
  void getFrozenLayerList(OdDbObjectIdArray& layers) const;
  // Null ids and layers already frozen here are passed over.
  void freezeLayersInViewport(const OdDbObjectIdArray& layers);
  void thawLayersInViewport(const OdDbObjectIdArray& layers);
  void thawAllLayersInViewport();

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // The border (the view inside is drawn by the layout's display, not by the entity).
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The stored fields, read whole and assigned together.
  struct Data {
    OdGePoint3d center;
    double width = 0.0, height = 0.0;
    OdGePoint2d viewCenter;
    double viewHeight = 1.0;
    OdGePoint3d target;
    OdGeVector3d direction = OdGeVector3d(0.0, 0.0, 1.0);
    double lens = 50.0, twist = 0.0, snapAngle = 0.0;
    OdGePoint2d snapBase;
    OdGeVector2d snapIncrement = OdGeVector2d(10.0, 10.0), gridIncrement = OdGeVector2d(10.0, 10.0);
    OdInt16 number = -1;
    // DXF 68 as a file gave it (0: none given; it is written from on and number then) and the circle
    // zoom percentage (72).
    OdInt16 stack = 0;
    OdInt16 circleSides = 1000;
    bool on = true, grid = false, snap = false, hidden = false, iconVisible = true, iconAtOrigin = true;
    OdDbObjectIdArray frozenLayers;
  };

private:
  Data m_data;
};
typedef OdSmartPtr<OdDbViewport> OdDbViewportPtr;
