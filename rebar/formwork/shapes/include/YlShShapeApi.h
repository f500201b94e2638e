// Export marker of the shape classes: they are compiled into the formwork plug-in and reached by the
// other rebar modules through it.
#pragma once

#include "YlRcEntity.h"

// Keeps the marked symbols visible outside the plug-in even when the build hides symbols by
// default; for a class that covers its member functions, virtual table and type information. The
// marker stands between the class keyword and the name, or in front of a free function's return
// type. It expands to the same text in the plug-in and in the modules that use it, so no separate
// import form or build switch is needed.
#define PVREOFORMWORK_API __attribute__((visibility("default")))

// The protocol macro names this type only as a pointer, so a declaration is enough here. A source
// that calls into the audit object needs its full header.
class OdDbAuditInfo;
// Named only by reference in the intersection macro; code that builds or reads a plane includes
// Ge/GePlane.h itself.
class OdGePlane;

// The entity protocol every shape class implements (the kit's slots and the rebar base protocol).
#define YLSH_SHAPE_PROTOCOL                                                                                       \
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;                                                     \
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;                                            \
  void subClose() override;                                                                                       \
  OdResult subErase(bool erasing) override;                                                                       \
  OdResult audit(OdDbAuditInfo* auditInfo) override;                                                              \
  OdResult dwgInFields(OdDbDwgFiler* filer) override;                                                             \
  void dwgOutFields(OdDbDwgFiler* filer) const override;                                                          \
  OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                             \
  void dxfOutFields(OdDbDxfFiler* filer) const override;                                                          \
  void subList() const override;                                                                                  \
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;                                             \
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;                                                    \
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;                                              \
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint, \
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,                       \
                             OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override;                   \
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;                                         \
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;                   \
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;                                   \
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;                \
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;                                              \
  OdResult ifcOutFields(IFCFiler* filer) const override;                                                          \
  OdResult ifcInFields(IFCFiler* filer) override;                                                                 \
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;                              \
  void notifyErase(const OdDbObject* erased, bool flag) override;                                                 \
  OdResult grDwgInFields(OdDbDwgFiler* filer) override;                                                           \
  void grDwgOutFields(OdDbDwgFiler* filer) const override;

// Kept apart from the protocol macro because YlShPoint takes that one without this one and so
// keeps the base class's intersections. The using line matters: declaring any subIntersectWith in
// a class hides the inherited overloads of that name, and it brings them back into view. The first
// overload works in space, the second takes a projection plane. Both carry override, so a
// signature that drifts from the base fails to compile instead of becoming a new function. The
// last declaration brings its own semicolon, so the macro is used without one.
#define YLSH_SHAPE_INTERSECT                                                                              \
  using OdDbEntity::subIntersectWith;                                                                     \
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,   \
                            OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;            \
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane, \
                            OdGePoint3dArray& points, OdGsMarker thisGsMarker, OdGsMarker otherGsMarker)  \
      const override;

// The newest class version a shape block may carry.
constexpr OdInt32 kYlShClassVersion = 1;
