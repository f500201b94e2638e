// OdDbEntity: the root of graphic objects. It carries the common properties (colour, layer, line type,
// line type scale, line weight, visibility) and the geometric protocol that entity classes implement
// through their sub* operations; the public operations check the open state and forward to them.
#pragma once

#include <memory>

#include "DbCmColor.h"
#include "DbObject.h"
#include "DbSubentId.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"

class OdGeMatrix3d;
class OdGeExtents3d;
class OdGePlane;
class OdDbBlockTableRecord;
class OdGiMapper;
typedef OdArray<OdRxObjectPtr> OdRxObjectPtrArray;

namespace OdDb {
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
enum OsnapMode {
  kOsModeEnd = 1, kOsModeMid = 2, kOsModeCen = 3, kOsModeNode = 4, kOsModeQuad = 5, kOsModeIntersec = 6,
  kOsModeIns = 7, kOsModePerp = 8, kOsModeTan = 9, kOsModeNear = 10, kOsModeApint = 11, kOsModePar = 12,
  kOsModeStart = 13,
};
}  // namespace OdDb

class ORVA_KIT_API OdDbEntity : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbEntity);

protected:
  OdDbEntity();

public:
  ~OdDbEntity() override;

  // The block table record that owns the entity.
  OdDbObjectId blockId() const { return ownerId(); }

  OdCmColor color() const;
  virtual void setColor(const OdCmColor& color, bool doSubents = true);
  OdCmEntityColor entityColor() const;
  OdUInt16 colorIndex() const;
  virtual void setColorIndex(OdUInt16 colorIndex, bool doSubents = true);

  // The layer's name; empty when the entity has no layer or the layer cannot be opened.
  OdString layer() const;
  OdDbObjectId layerId() const;
  // By name: the layer must exist in the entity's database (eKeyNotFound thrown otherwise; an entity
  // outside a database looks in the working database).
  virtual void setLayer(const OdString& layerName, bool doSubents = true);
  virtual void setLayer(const OdDbObjectId& layerId, bool doSubents = true);

  OdString linetype() const;
  OdDbObjectId linetypeId() const;
  virtual void setLinetype(const OdString& linetypeName, bool doSubents = true);
  virtual void setLinetype(const OdDbObjectId& linetypeId, bool doSubents = true);
  double linetypeScale() const;
  virtual void setLinetypeScale(double scale, bool doSubents = true);

  OdDb::LineWeight lineWeight() const;
  virtual void setLineWeight(OdDb::LineWeight lineWeight, bool doSubents = true);

  OdDb::Visibility visibility() const;
  virtual void setVisibility(OdDb::Visibility visibility, bool doSubents = true);

  OdString plotStyleName() const;
  virtual void setPlotStyleName(const OdString& name, bool doSubents = true);
  OdDbObjectId materialId() const;
  virtual void setMaterial(const OdDbObjectId& materialId, bool doSubents = true);
  // The entity's own placement of its material's textures; none (null) when the material's own holds.
  const OdGiMapper* materialMapper() const;
  // A copy of the mapper is kept; null removes the entity's own.
  virtual void setMaterialMapper(const OdGiMapper* mapper, bool doSubents = true);

  // Colour, layer, line type, line type scale, line weight and visibility of another entity.
  void setPropertiesFrom(const OdDbEntity* source, bool doSubents = true);
  // The current properties of the database (CECOLOR, CLAYER, CELTYPE, CELTSCALE, CELWEIGHT, CMATERIAL); the entity's
  // own database, else the given one, else the working database.
  void setDatabaseDefaults(OdDbDatabase* database = nullptr, bool doSubents = false);
  virtual void subSetDatabaseDefaults(OdDbDatabase* database);

  // ---- geometry
  OdResult transformBy(const OdGeMatrix3d& xform);
  OdResult getTransformedCopy(const OdGeMatrix3d& xform, OdSmartPtr<OdDbEntity>& copy) const;
  OdResult getGeomExtents(OdGeExtents3d& extents) const;
  OdResult explode(OdRxObjectPtrArray& entitySet) const;
  OdResult intersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                         OdGsMarker thisGsMarker = 0, OdGsMarker otherGsMarker = 0) const;
  OdResult intersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                         OdGePoint3dArray& points, OdGsMarker thisGsMarker = 0, OdGsMarker otherGsMarker = 0) const;
  OdResult getOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                          const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints,
                          OdIntArray& geomIds) const;
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const;
  // Explodes the entity and appends the pieces to the block record (open for write); their ids go to ids.
  OdResult explodeToBlock(OdDbBlockTableRecord* block, OdDbObjectIdArray* ids = nullptr);
  // Highlighting belongs to a display; without one only the state is kept, per database entity, for
  // whoever asks (an entity outside a database is never highlighted).
  void highlight() const;
  void unhighlight() const;
  bool isHighlighted() const;
  // The same for one sub-entity, kept per entity and path (highlightAll is the display's business).
  void highlight(const OdDbFullSubentPath& path, bool highlightAll = false) const;
  void unhighlight(const OdDbFullSubentPath& path, bool highlightAll = false) const;
  bool isHighlighted(const OdDbFullSubentPath& path) const;
  // Marks the entity's graphics to be made again at the next flush of its database's graphics
  // (OdDbFlushGraphics); without a display the mark is only kept until then.
  void recordGraphicsModified(bool setModified = true);
  bool isGraphicsModified() const;
  OdResult getGripPoints(OdGePoint3dArray& gripPoints) const;
  OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset);
  OdResult getStretchPoints(OdGePoint3dArray& stretchPoints) const;
  OdResult moveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset);
  void list() const;
  // Sub-entities: the paths that a graphics marker stands for (the array is new[]-allocated; the caller
  // frees it with delete[]) and the markers of a path.
  OdResult getSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker gsMark, const OdGePoint3d& pickPoint,
                                    const OdGeMatrix3d& viewXform, int& numPaths, OdDbFullSubentPath*& subentPaths,
                                    int numInserts = 0, OdDbObjectId* entAndInsertStack = nullptr) const;
  OdResult getGsMarkersAtSubentPath(const OdDbFullSubentPath& subPath, OdArray<OdGsMarker>& gsMarkers) const;

  // What entity classes implement. The defaults: eNotApplicable (transform, explode, grips, stretch,
  // osnap, intersect), eInvalidExtents (extents), a transformed copy made by clone and transformBy.
  virtual OdResult subTransformBy(const OdGeMatrix3d& xform);
  virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& xform, OdSmartPtr<OdDbEntity>& copy) const;
  virtual OdResult subGetGeomExtents(OdGeExtents3d& extents) const;
  virtual OdResult subExplode(OdRxObjectPtrArray& entitySet) const;
  virtual OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                    OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const;
  virtual OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                                    OdGePoint3dArray& points, OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const;
  virtual OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                                     const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                     const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints,
                                     OdIntArray& geomIds) const;
  virtual OdResult subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const;
  virtual OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const;
  virtual OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset);
  virtual OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const;
  virtual OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset);
  virtual OdResult subSetVisibility(OdDb::Visibility visibility, bool doSubents);
  virtual void subList() const;
  // Defaults: eNotApplicable, no paths and no markers.
  virtual OdResult subGetSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker gsMark,
                                               const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                               int& numPaths, OdDbFullSubentPath*& subentPaths, int numInserts,
                                               OdDbObjectId* entAndInsertStack) const;
  virtual OdResult subGetGsMarkersAtSubentPath(const OdDbFullSubentPath& subPath,
                                               OdArray<OdGsMarker>& gsMarkers) const;
  // The entity's traits for drawing: colour, layer, line type and scale, line weight; answers
  // kDrawableIsAnEntity (with kDrawableIsInvisible for an invisible entity).
  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override;
  // Proxy graphics of the entity (draws its worldDraw by default).
  virtual void saveAs(OdGiWorldDraw* worldDraw, int saveType) const;

  // Filing of the entity part: colour, layer, line type, scale, line weight, visibility.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  // Colour book names, a plot style name, a material and its mapper: few entities have them, so they live apart.
  struct EntityRare {
    OdString colorName, bookName, plotStyleName;
    OdDbObjectId materialId;
    std::unique_ptr<OdGiMapper> mapper;
  };
  EntityRare& entityRare();
  OdCmColor fullColor() const;
  void keepColor(const OdCmColor& color);

  OdCmEntityColor m_color;  // first: it fills the object part's last four bytes
  std::unique_ptr<EntityRare> m_entityRare;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
  OdDb::Visibility m_visibility = OdDb::kVisible;
  OdDbObjectId m_layerId;
  OdDbObjectId m_linetypeId;
  double m_linetypeScale = 1.0;
};
typedef OdSmartPtr<OdDbEntity> OdDbEntityPtr;

// Makes the graphics of the database's entities marked modified again: the marks are dropped and the
// flushes counted (OdDbGraphicsFlushes), which is all a headless kit can show of it.
ORVA_KIT_API void OdDbFlushGraphics(OdDbDatabase* database);
ORVA_KIT_API int32_t OdDbGraphicsFlushes();
