// OdDbBlockReference: an insert of a block table record at a position, with scale factors, a rotation
// about the normal and the normal's plane. blockTransform maps block coordinates (relative to the
// record's origin) to world coordinates.
#pragma once

#include "Db2dPolyline.h"
#include "DbEntity.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeScale3d.h"

class ORVA_KIT_API OdDbBlockReference : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbBlockReference);

public:
  OdDbBlockReference();
  ~OdDbBlockReference() override;
  OdDbBlockReference(const OdGePoint3d& position, const OdDbObjectId& blockTableRecord);

  OdDbObjectId blockTableRecord() const;
  void setBlockTableRecord(const OdDbObjectId& blockId);
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGeScale3d scaleFactors() const;
  // A zero factor throws OdError(eInvalidInput).
  void setScaleFactors(const OdGeScale3d& scale);
  double rotation() const;
  void setRotation(double angle);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  // translation(position) * planeToWorld(normal) * rotation * scaling * translation(-record origin).
  OdGeMatrix3d blockTransform() const;
  // Takes position, normal, rotation and scale from a matrix whose axes are perpendicular (eInvalidInput
  // otherwise).
  OdResult setBlockTransform(const OdGeMatrix3d& xform);

  // The attributes the reference owns (ATTRIB), in the order appended; they move, draw and are erased
  // with it. appendAttribute takes the attribute into the reference's database when it is in one.
  OdDbObjectId appendAttribute(class OdDbAttribute* attribute);
  OdDbObjectIteratorPtr attributeIterator() const;
  // One of the reference's attributes by its id; null for an id it does not own (or an erased one
  // unless openErasedOne).
  OdSmartPtr<class OdDbAttribute> openAttribute(const OdDbObjectId& id, OdDb::OpenMode mode,
                                                 bool openErasedOne = false);

  OdResult subErase(bool erasing) override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // The record's entities, transformed copies (not in a database). Entities that cannot follow the
  // transform are exploded further when they can be.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                             const OdGeMatrix3d& view, OdGePoint3dArray& points, OdIntArray& geomIds) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
  // The explode of a grid of rows x columns placements, each the reference's shifted by its column and
  // row steps, in row then column order; all or nothing as the explode of one. A grid whose cells would
  // draw more than one walk bounds (however few the cells) gives eNotApplicable.
  OdResult explodeGrid(OdUInt16 rows, OdUInt16 columns, const OdGeVector3d& columnStep, const OdGeVector3d& rowStep,
                       OdRxObjectPtrArray& entitySet) const;
  // The draw of such a grid. A grid whose explode is so refused draws its first cell only.
  void drawGrid(OdGiWorldDraw* worldDraw, OdUInt16 rows, OdUInt16 columns, const OdGeVector3d& columnStep,
                const OdGeVector3d& rowStep) const;

private:
  OdDbObjectId m_block;
  OdGePoint3d m_position;
  OdGeScale3d m_scale = OdGeScale3d(1.0, 1.0, 1.0);
  double m_rotation = 0.0;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  mutable OdDb2dPolyline::Vertices m_attributes;
};
typedef OdSmartPtr<OdDbBlockReference> OdDbBlockReferencePtr;
