// The bar reference: one bar of a definition placed in the drawing with its own frame, covers, phase and
// level, linked with the formwork cut it was placed in and the bar cuts that show it in cut views.
#pragma once

#include <cstdint>
#include <memory>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "ObjectRevision.h"
#include "PvReoBarApi.h"
#include "DbPolyline.h"
#include "Ge/GeExtents3d.h"
#include "YlRcBarVertex.h"
#include "YlRcKitHeap.h"
#include "YlRcEntity.h"

class YlRcBarDefinition;
class YlRcBarDefinitionRing;
class YlRcBarDefinitionSpring;
class YlRcBarDefinitionSpatial;
class YlRcFormworkCut;
class CutPlacesGone;
class OdDbFullSubentPath;
typedef OdArray<double> YlRcCoverArray;
typedef int32_t TypeShapeId;

// The vertex-list indices the last grip edit of a bar reference moved, each once; emptied when the next
// grip edit starts (module-wide, all drawings). The row's grip edit reads it after calling the bar's.
PVREOBAR_API extern OdArray<int32_t> MovedGripVertices;

class PVREOBAR_API YlRcBarReference : public YlRcEntity {
  ODRX_DECLARE_MEMBERS(YlRcBarReference);

public:
  YLRC_KIT_HEAP_OPERATORS
  YlRcBarReference();
  YlRcBarReference(const OdGePoint3d& insPoint, const OdGeVector3d& xDirection, const OdGeVector3d& yDirection,
                   const OdGeVector3d& normalHint, OdDbObjectId formworkCutId, OdDbObjectId barDefinitionId,
                   const YlRcCoverArray& covering, double tempScale);
  YlRcBarReference(const YlRcBarReference& source, double tempScale);
  // The single bar a row reference gives out for one of its bars.
  YlRcBarReference(const YlRcBarReference* rowReference, const OdGePoint3d& insPoint,
                   const OdGeVector3d& xDirection, const OdGeVector3d& yDirection, const OdGeVector3d& normalHint);
  YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& insPoint);
  YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& insPoint, OdDbObjectId barDefinitionId);
  YlRcBarReference(const YlRcBarReference& source, const OdGePoint3d& insPoint, const YlRcCoverArray& covering);
  ~YlRcBarReference() override;

  // ---- entity operations
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  OdResult subOpen(OdDb::OpenMode mode) override;
  void subClose() override;
  // The stamp of the reference's state (ObjectRevision.h).
  uint64_t revision() const { return m_revision.value(); }
  OdResult subErase(bool erasing) override;
  OdResult audit(OdDbAuditInfo* auditInfo) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  // A plain copy (the kit's clone and transformed copy) is shown in no cut, as every other copy.
  void copyFrom(const OdRxObject* source) override;
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  void setColor(const OdCmColor& color, bool doSubents = true) override;
  void setColorIndex(OdUInt16 colorIndex, bool doSubents = true) override;
  void setLinetype(const OdDbObjectId& linetypeId, bool doSubents = true) override;
  void setLinetypeScale(double scale, bool doSubents = true) override;
  void subList() const override;
  void saveAs(OdGiWorldDraw* worldDraw, int saveType) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                             OdIntArray& geomIds) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subSetVisibility(OdDb::Visibility visibility, bool doSubents) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool erasing) override;
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override;
  // The formwork of the bar, asked of its formwork cut; left as it was when the cut does not open.
  void getFormworkId(OdDbObjectId& id) const override;

  // ---- the reference's own virtual operations, in slot order
  virtual OdGePlane getRefPlane() const;
  virtual void setPhase(const OdChar* text);
  virtual void setLevel(const OdChar* text);
  virtual const OdChar* getPhase() const;
  virtual const OdChar* getLevel() const;
  virtual void setInsPoint(const OdGePoint3d& point);
  virtual OdGePoint3d getInsPoint(int32_t index) const;
  virtual OdGeVector3d getDirectionTo(const OdGeVector3d& vector, int32_t index) const;
  virtual int32_t getIndexSubDef(int32_t index) const;
  virtual void setInsAngle(double angle, bool apply);
  virtual void chgXmirror();
  virtual void chgYmirror();
  virtual OdGeVector3d getAxis(const OdGeVector3d& vector) const;
  virtual void getCoordSystem(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, int32_t index) const;
  virtual void getCoordSystemCut(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, bool& fromCut,
                                 int32_t index) const;
  virtual void setCoordSystem(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z, bool reset);
  virtual OdDbObjectId getBarDefinitionId() const;
  virtual void setBarDefinitionId(OdDbObjectId id, bool notify);
  virtual void removeOldBarDefinitionId();
  virtual Orva::ErrorStatus appendFwCut(OdDbObjectId definitionId, OdDbObjectId formworkCutId);
  virtual OdDbObjectId getFormworkCutId() const;
  virtual void setFormworkCutId(OdDbObjectId id);
  virtual Orva::ErrorStatus removeBarCutId(OdDbObjectId id);
  virtual Orva::ErrorStatus appendBarCutId(const OdArray<OdDbObjectId>& ids, int32_t index);
  virtual Orva::ErrorStatus appendBarCutId(OdDbObjectId id);
  virtual bool appendBarCutIdSimple(OdDbObjectId id);
  virtual const OdArray<OdDbObjectId>& getBarCutArray() const;
  // Hand the given reference to this reference's formwork cut.
  virtual Orva::ErrorStatus appendBarReference(OdDbObject* reference);
  virtual Orva::ErrorStatus appendBarReference(OdDbObject* reference, OdDbObjectId& id);
  // A placing rotation that may stay pending (see setInsAngle); the point is turned about the centre.
  virtual void rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& point, const OdGePoint3d& centre,
                        bool apply);
  virtual void rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& centre);
  virtual YlRcCoverArray& getCovering();
  virtual void setCovering(const YlRcCoverArray& covering);
  virtual void insertAtCovering(uint32_t index, double value);
  virtual void appendCovering(double value);
  virtual void appendCovering(const YlRcCoverArray& values);
  virtual void removeCovering(bool atEnd);
  virtual void releaseCovering();
  virtual int32_t lengthCovering() const;
  // Entry i; an index outside the covering, or no covering, reads 0 (the write form then a scratch 0).
  virtual double operator[](int32_t i) const;
  virtual double& operator[](int32_t i);
  virtual int32_t getNrBar(bool flag) const;
  virtual double getCoverInPoint(const OdGePoint3d& point) const;
  virtual void setTempScale(double scale);
  // Pairs of ids (the first of each a reference) with one offset per pair in the definition's frame.
  virtual Orva::ErrorStatus moveReference(const OdArray<OdDbObjectId>& ids, const OdGeVector3dArray& offsets,
                                          const OdGeVector3d& move, OdDbObjectId definitionId);
  virtual void setUcs(int32_t index);
  // Appends the polyline's points and bulges (a closed one its first point again, bulge 0).
  virtual void iterateVertexPoly(OdDbPolylinePtr polyline, OdGePoint3dArray& points, OdArray<double>& bulges) const;
  // Tells the bar's sections (cuts true) or its cut views (false) that the reference changed.
  virtual Orva::ErrorStatus barCutChange(const OdDbObject* changed, bool cuts);
  virtual Orva::ErrorStatus fwCutChange(const OdDbObject* changed);

  // ---- non-virtual members
  void emptyBarCutIdArr();
  int32_t getModifyFlag() const { return modifyFlag; }
  OdDbObjectId getOldBarDefinitionId() const;
  void setBarDefinitionIdNoNotify(OdDbObjectId id);

  // ---- geometry: the definition's vertices in drawing units, placed by the reference
  virtual bool isArcSegment(int32_t vertexIndex) const;
  // ---- bindings of the covers to the edges of the formwork cut
  virtual Orva::ErrorStatus createBinding(double maxDistance);
  virtual Orva::ErrorStatus modifyEdgeCut(const YlRcFormworkCut* cut, OdDbPolylinePtr newPolyline,
                                          OdDbPolylinePtr oldPolyline);
  virtual Orva::ErrorStatus modifyEdgeCut(const YlRcFormworkCut* cut, const OdGePoint3d& newStart,
                                          const OdGePoint3d& newEnd, const OdGePoint3d& oldStart,
                                          const OdGePoint3d& oldEnd);
  virtual Orva::ErrorStatus testEndBindings(const OdGePoint3d& point, const OdGeVector3d& direction,
                                            OdGeMatrix3d matrix, double& distance) const;
  virtual Orva::ErrorStatus testSegBindings(const OdGePoint3d& start, const OdGePoint3d& end,
                                            const OdGeVector3d& direction, OdGeMatrix3d matrix,
                                            double& distance) const;
  virtual Orva::ErrorStatus findEndBindings(const OdGePoint3d& point, const OdGeVector3d& direction,
                                            OdGeMatrix3d matrix, double& distance) const;
  virtual Orva::ErrorStatus findSegBindings(const OdGePoint3d& start, const OdGePoint3d& end,
                                            const OdGeVector3d& direction, OdGeMatrix3d matrix,
                                            double& distance) const;
  // Polygon points, axis points, cover values and directions (start cover, one per vertex but the last,
  // end cover) in drawing units and the definition's frame; the first rounding step when asked.
  virtual Orva::ErrorStatus getBarVertices(OdGePoint3dArray& points, OdGePoint3dArray& axisPoints,
                                           OdArray<double>& covers, OdGeVector3dArray& coverVectors,
                                           double* rounding = nullptr) const;
  // The points of a segment (1-based over the bars of a row), in drawing units, and the bar's placement.
  virtual Orva::ErrorStatus getSegPoints(int32_t number, OdGeMatrix3d& matrix, OdGePoint3dArray& points) const;
  // The end points of all segments, placed (axis or polygon points; arc middles left out).
  virtual Orva::ErrorStatus getEndPoints(OdGePoint3dArray& points, bool axisPoints, int32_t index) const;
  virtual Orva::ErrorStatus getMidPoints(OdGePoint3dArray& points, int32_t index) const;
  virtual Orva::ErrorStatus getArcArray(OdArray<int32_t>& flags) const;
  virtual Orva::ErrorStatus getMidPoint(OdGePoint3d& point, int32_t index) const;
  // The world frame onto (insPoint, xAxis, yAxis, normal), scaled about insPoint by tempScale when it is
  // not 1; the optional outputs get the point and the axes.
  virtual Orva::ErrorStatus getMatrix(const YlRcBarDefinition* definition, int32_t index, OdGeMatrix3d& matrix,
                                      OdGePoint3d* point = nullptr, OdGeVector3d* x = nullptr,
                                      OdGeVector3d* y = nullptr, OdGeVector3d* z = nullptr) const;
  virtual Orva::ErrorStatus getMatrix(int32_t index, OdGeMatrix3d& matrix, OdGePoint3d* point = nullptr,
                                      OdGeVector3d* x = nullptr, OdGeVector3d* y = nullptr,
                                      OdGeVector3d* z = nullptr) const;
  virtual Orva::ErrorStatus getGeomExtentsDef(OdGeExtents3d& extents) const;
  // Shift a bound end (a = 0 or n - 1) or segment a of the vertex list with the moved edge.
  virtual Orva::ErrorStatus testEndCover(int32_t a, OdGePoint3dArray& vertices, const YlRcCoverArray& covering,
                                         const OdGeVector3d& direction, const OdGePoint3d& newStart,
                                         const OdGePoint3d& newEnd, const OdGePoint3d& oldStart,
                                         const OdGePoint3d& oldEnd, bool& changed) const;
  virtual Orva::ErrorStatus testSecCover(int32_t a, OdGePoint3dArray& vertices, const YlRcCoverArray& covering,
                                         const OdGeVector3d& direction, const OdGePoint3d& newStart,
                                         const OdGePoint3d& newEnd, const OdGePoint3d& oldStart,
                                         const OdGePoint3d& oldEnd, bool& changed) const;
  // Axes made unit vectors and the point moved; a non-zero scale becomes tempScale.
  virtual Orva::ErrorStatus transformByMatrix(const OdGeMatrix3d& matrix, double scale);
  virtual OdResult set3D2DVisibility(OdDb::Visibility visibility, bool doSubents);
  virtual Orva::ErrorStatus getCenterDefBar(OdGePoint3d& point) const;
  virtual Orva::ErrorStatus getVectToCenter(const YlRcBarDefinition* definition, OdGeVector3d& vector,
                                            bool fromOrigin, int32_t index) const;
  virtual Orva::ErrorStatus getVectToCenter(OdGeVector3d& vector, int32_t index) const;
  virtual Orva::ErrorStatus getTraceRef(const OdGeVector3d& planeNormal, OdGeVector3d& trace, int32_t index) const;
  virtual Orva::ErrorStatus getCenterPoint(const YlRcBarDefinition* definition, OdGePoint3d& point,
                                           int32_t index) const;
  // Re-aligns the bar after its definition's base frame changed; baseChange is read only.
  virtual Orva::ErrorStatus alignRefByMatrix(const OdGeMatrix3d& matrix, const YlRcBarDefinition* definition,
                                             const OdGeMatrix3d* baseChange);
  virtual Orva::ErrorStatus drawCover(const OdGeMatrix3d& matrix);
  virtual Orva::ErrorStatus movePoly(const OdGeVector3d& vector, bool flag);
  virtual Orva::ErrorStatus transformPoly(const OdGeMatrix3d& matrix, bool flag);
  // Properties reach the bar cuts first (from a bar cut: the reference's other cuts), then the bar.
  virtual void setPropertiesFrom(const OdDbEntity* source, bool doSubents = true);
  void setLayer(const OdDbObjectId& layerId, bool doSubents = true) override;
  void setLayer(const OdString& layerName, bool doSubents = true) override;
  void setLinetype(const OdString& linetypeName, bool doSubents = true) override;
  virtual void setRowRefId(OdDbObjectId id);
  virtual OdDbObjectId getRowRefId() const;
  virtual bool insidePoint(OdGePoint3d& point, const OdGeExtents3d* extents = nullptr) const;
  virtual Orva::ErrorStatus getLimitPoints(const OdGeVector3d& planeNormal, OdGePoint3d& first,
                                           OdGePoint3d& second, int32_t index) const;
  virtual OdGeVector3d viewDirection() const;
  // Refreshes the cut views showing the bar: the given one, or all of its formwork's.
  virtual Orva::ErrorStatus adaptBarCutFromRef(OdDbObjectId cutViewId);

  // ---- grips, laid out per kind of definition and view (docs/rebar-bar.md); rows reuse them
  // Maps a grip index of the current view to another index; see the documentation for the tables.
  virtual bool getIndice(int32_t gripIndex, int32_t selector, int32_t& index) const;
  // ---- object snaps on the segment of a graphics marker; the points carried by the segment's matrix
  virtual Orva::ErrorStatus osnapEnd(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                     OdGePoint3dArray& snaps) const;
  virtual Orva::ErrorStatus osnapMid(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                     OdGePoint3dArray& snaps) const;
  virtual Orva::ErrorStatus osnapCen(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                     OdGePoint3dArray& snaps) const;
  virtual Orva::ErrorStatus osnapQuad(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                      const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                      const OdGeMatrix3d& viewXform, OdGsMarker marker, OdGePoint3dArray& snaps) const;
  virtual Orva::ErrorStatus osnapPerp(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                      const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                      const OdGeMatrix3d& viewXform, OdGsMarker marker, OdGePoint3dArray& snaps) const;
  virtual Orva::ErrorStatus osnapNear(const OdGeMatrix3d& matrix, const OdGePoint3dArray& points,
                                      const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform, OdGsMarker marker,
                                      OdGePoint3dArray& snaps) const;
  // The stretch move itself (no modify flag): the definition's vertices, committed as a grip edit.
  virtual Orva::ErrorStatus moveStretchPoints(const OdIntArray& indices, const OdGeVector3d& offset);
  // The plane normal a stretch keeps its move in (the move is taken across it first); zero: the move is
  // flattened onto the bar plane only. Set right before a stretch and back to zero right after it.
  void setStretchNormal(const OdGeVector3d& normal) { stretchNormal = normal; }
  const OdGeVector3d& getStretchNormal() const { return stretchNormal; }

  OdResult subGetSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker gsMark, const OdGePoint3d& pickPoint,
                                       const OdGeMatrix3d& viewXform, int& numPaths, OdDbFullSubentPath*& subentPaths,
                                       int numInserts, OdDbObjectId* entAndInsertStack) const override;
  OdResult subGetGsMarkersAtSubentPath(const OdDbFullSubentPath& subPath, OdArray<OdGsMarker>& gsMarkers) const override;

  // The stored view vector, or the current view direction; a unit vector (zero stays zero).
  OdGeVector3d viewVector() const;
  // A segment's direction, or the normal of two segments, when the view looks along it; else zero.
  OdGeVector3d getViewDir(const YlRcBarDefinition* spatial, const OdGeMatrix3d& matrix, int32_t segment) const;
  OdGeVector3d getViewDir(const YlRcBarDefinition* spatial, const OdGeMatrix3d& matrix, int32_t segmentA,
                          int32_t segmentB) const;
  // Appends the centre of the points' bounding box (nothing for an empty list).
  void appendMidPoint(OdGePoint3dArray& points) const;
  // Grip points of a ring (2 grip vertices) and a spring (3), placed by the matrix; 5 for another count.
  // Face-on (normal along the view) and edge-on (normal across it) only; other views give none.
  Orva::ErrorStatus getGripPointsRing(const YlRcBarDefinitionRing* definition, const OdGeMatrix3d& matrix,
                                      const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                      OdGePoint3dArray& points, bool withSecond) const;
  Orva::ErrorStatus getGripPointsSpring(const YlRcBarDefinitionSpring* definition, const OdGeMatrix3d& matrix,
                                        const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                        OdGePoint3dArray& points, bool withSecond) const;
  // The spatial shapes' grips of the view, without the centre grip; 5 for a wrong vertex count.
  Orva::ErrorStatus getGripPointsD2(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                                    const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                    OdGePoint3dArray& points) const;
  Orva::ErrorStatus getGripPointsTP1(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                                     const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                     OdGePoint3dArray& points) const;
  Orva::ErrorStatus getGripPointsTP2(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                                     const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                     OdGePoint3dArray& points) const;
  Orva::ErrorStatus getGripPointsTP3(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                                     const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                     OdGePoint3dArray& points, TypeShapeId type) const;
  Orva::ErrorStatus getGripPointsTP5(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                                     const YlRcBarVertexArray& grips, const OdGeVector3d& view,
                                     OdGePoint3dArray& points, TypeShapeId type) const;
  // How many grips the view shows, the centre grip included; 0 when the view is none of the shape's.
  uint16_t getNrGripPointsD2(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                             const OdGeVector3d& view) const;
  uint16_t getNrGripPointsTP1(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                              const OdGeVector3d& view) const;
  uint16_t getNrGripPointsTP2(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                              const OdGeVector3d& view) const;
  uint16_t getNrGripPointsTP3(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                              const OdGeVector3d& view, TypeShapeId type) const;
  uint16_t getNrGripPointsTP5(const YlRcBarDefinitionSpatial* definition, const OdGeMatrix3d& matrix,
                              const OdGeVector3d& view, TypeShapeId type) const;
  uint16_t getNrGripPointsRing(const YlRcBarDefinition* definition, const OdGeMatrix3d& matrix,
                               const OdGeVector3d& view) const;
  uint16_t getNrGripPointsSpring(const YlRcBarDefinition* definition, const OdGeMatrix3d& matrix,
                                 const OdGeVector3d& view) const;
  bool getIndiceD2(const YlRcBarDefinitionSpatial* definition, const YlRcBarVertexArray& grips,
                   const OdGeVector3d& view, int32_t gripIndex, int32_t selector, int32_t& index) const;
  bool getIndiceTP1(const YlRcBarDefinitionSpatial* definition, const YlRcBarVertexArray& grips,
                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector, int32_t& index) const;
  bool getIndiceTP2(const YlRcBarDefinitionSpatial* definition, const YlRcBarVertexArray& grips,
                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector, int32_t& index) const;
  bool getIndiceTP3(const YlRcBarDefinitionSpatial* definition, const YlRcBarVertexArray& grips,
                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector, int32_t& index,
                    TypeShapeId type) const;
  bool getIndiceTP5(const YlRcBarDefinitionSpatial* definition, const YlRcBarVertexArray& grips,
                    const OdGeVector3d& view, int32_t gripIndex, int32_t selector, int32_t& index,
                    TypeShapeId type) const;
  bool getIndiceRing(const YlRcBarVertexArray& grips, const OdGeVector3d& view, int32_t gripIndex, int32_t selector,
                     int32_t& index) const;
  bool getIndiceSpring(const YlRcBarVertexArray& grips, const OdGeVector3d& view, int32_t gripIndex,
                       int32_t selector, int32_t& index) const;
  // The definition's grip vertices in drawing units (erased definitions too); 5 when there are none.
  Orva::ErrorStatus getBarGripVerts(YlRcBarVertexArray& grips) const;
  // The definition's vertices in storage units (the given definition, else the own one opened for the
  // call) and, when asked, its segment count; 5 when there are none.
  Orva::ErrorStatus getBarVertices(const YlRcBarDefinition* definition, YlRcBarVertexArray& vertices,
                                   int32_t* segments) const;
  // The number of arcs starting at corners below i.
  static int32_t shiftArcIndex(const OdArray<bool>& arcs, int32_t i);
  // Another corner equal to corner i: its index in the vertex list (arc middles counted); else false, -1.
  static bool isInVertex(const OdGePoint3dArray& corners, const OdArray<bool>& arcs, int32_t i, int32_t& index);
  // p and q both on the line through a and b.
  static bool isOnSegment(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& a, const OdGePoint3d& b);

protected:
  // The definition's vertices (storage units) and its segment count; the given definition or the own.
  Orva::ErrorStatus getBarVertices(const YlRcBarDefinition* definition, YlRcBarVertexArray& vertices,
                                   int32_t& segments) const;
  OdGePoint3d getCenterDefBar(const YlRcBarDefinition* definition) const;
  OdGePoint3d getCenterDefBar(const YlRcBarVertexArray& vertices) const;
  // i where old and new points differ, -1 where they are equal.
  void getModifyVertex(const OdGePoint3dArray& oldPoints, const OdGePoint3dArray& newPoints,
                       OdArray<int32_t>& indexes) const;
  // ---- grip edits of the standard and spatial shapes. Vertex lists are in drawing units and the
  // definition's frame; `local` is the drag in that frame, `drawing` as dragged.
  Orva::ErrorStatus moveGripPointsAtB4(YlRcBarDefinition* definition, int32_t corners, const OdGeMatrix3d& matrix,
                                       OdGePoint3dArray& vertices, const OdGePoint3dArray& cornerPoints,
                                       const OdIntArray& grips, const OdGeVector3d& local,
                                       const OdGeVector3d& drawing, bool shared);
  Orva::ErrorStatus moveGripPointsAtT9(YlRcBarDefinition* definition, int32_t corners, const OdGeMatrix3d& matrix,
                                       OdGePoint3dArray& vertices, const OdGePoint3dArray& cornerPoints,
                                       const OdIntArray& grips, const OdGeVector3d& local,
                                       const OdGeVector3d& drawing, bool shared);
  Orva::ErrorStatus moveGripPointsAtRing(YlRcBarDefinitionRing* definition, const OdIntArray& grips,
                                         const OdGeVector3d& offset, const OdGeMatrix3d& inverse,
                                         const OdGeMatrix3d& matrix, bool shared);
  Orva::ErrorStatus moveGripPointsAtSpring(YlRcBarDefinitionSpring* definition, const OdIntArray& grips,
                                           const OdGeVector3d& offset, const OdGeMatrix3d& inverse,
                                           const OdGeMatrix3d& matrix, bool shared);
  Orva::ErrorStatus moveGripPointsAtSpatial(YlRcBarDefinitionSpatial* definition, const OdIntArray& grips,
                                            const OdGeVector3d& offset, const OdGeMatrix3d& inverse,
                                            const OdGeMatrix3d& matrix, bool shared);
  Orva::ErrorStatus moveGripPointsAtD2(YlRcBarDefinitionSpatial* definition, const OdIntArray& grips,
                                       const OdGeVector3d& offset, const OdGeVector3d& view,
                                       const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                       OdGePoint3dArray& vertices, bool shared);
  Orva::ErrorStatus moveGripPointsAtTP1(YlRcBarDefinitionSpatial* definition, const OdIntArray& grips,
                                        const OdGeVector3d& offset, const OdGeVector3d& view,
                                        const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                        OdGePoint3dArray& vertices, bool shared);
  Orva::ErrorStatus moveGripPointsAtTP2(YlRcBarDefinitionSpatial* definition, const OdIntArray& grips,
                                        const OdGeVector3d& offset, const OdGeVector3d& view,
                                        const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                        OdGePoint3dArray& vertices, bool shared);
  Orva::ErrorStatus moveGripPointsAtTP3(YlRcBarDefinitionSpatial* definition, const OdIntArray& grips,
                                        const OdGeVector3d& offset, const OdGeVector3d& view,
                                        const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                        OdGePoint3dArray& vertices, bool shared, TypeShapeId type);
  Orva::ErrorStatus moveGripPointsAtTP5(YlRcBarDefinitionSpatial* definition, const OdIntArray& grips,
                                        const OdGeVector3d& offset, const OdGeVector3d& view,
                                        const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                        OdGePoint3dArray& vertices, bool shared, TypeShapeId type);
  // The common end of the shape edits: re-based on the first vertex, handed to editVertices, the
  // insertion point written back, the bar pointed to the mark that came back and re-aligned.
  Orva::ErrorStatus commitShapeVertices(YlRcBarDefinition* definition, OdGePoint3dArray& vertices,
                                        const OdGePoint3d& insertion, bool shared);
  // The edit of a placed bar's own vertices (grips and stretch): the definition open for write in
  // tempDefinition, its id and mark, the shared flag, the references of its cuts and the insertion point.
  struct VertexEdit;
  Orva::ErrorStatus beginVertexEdit(VertexEdit& edit);
  Orva::ErrorStatus commitVertexEdit(VertexEdit& edit, OdGePoint3dArray& vertices, bool stretch);
  Orva::ErrorStatus moveShapeGrips(VertexEdit& edit, const OdIntArray& indices, const OdGeVector3d& offset,
                                   bool& handled);
  // The edge test of one cut edge: end form (point along direction) and segment form.
  Orva::ErrorStatus testLineBindings(const OdGePoint3d& point, const OdGeVector3d& direction,
                                     const OdGePoint3d& edgeStart, const OdGePoint3d& edgeEnd, double& distance,
                                     bool check) const;
  Orva::ErrorStatus testLineBindings(const OdGePoint3d& start, const OdGePoint3d& end, const OdGeVector3d& direction,
                                     const OdGePoint3d& edgeStart, const OdGePoint3d& edgeEnd, double& distance,
                                     bool check) const;

public:
  // ---- stored fields
  int32_t version = 1;
  OdGePoint3d insPoint;
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  int16_t extraFlag1 = 1;
  int16_t extraFlag2 = 1;
  OdDbObjectId barDefinitionId;
  OdDbObjectId formworkCutId;
  OdArray<OdDbObjectId>* barCutArray = nullptr;
  YlRcCoverArray* covering = nullptr;
  char16_t* phase = nullptr;
  char16_t* level = nullptr;
  // ---- transient fields
  OdGeVector3d stretchNormal;
  OdGeVector3d baseNormal;
  double insAngle = 0.0;
  mutable bool anglePending = false;
  OdDbObjectId oldBarDefinitionId;
  OdDbObjectId rowRefId;
  double tempScale = 1.0;
  int32_t modifyFlag = 0;
  OdGeVector3d viewVectorStored;  // zero: the current view direction
  YlRcBarDefinition* tempDefinition = nullptr;
  // Set by rows and jigs: skip the next bar-cut update; the jigs' drag mark. Never filed.
  uint8_t skipBarCutUpdate = 0;
  uint8_t dragMark = 0;

private:
  ObjectRevision m_revision;
  // Where each cut taken off the list stood, so that one brought back (OOPS) takes its place again; made at
  // the first erase, never filed.
  std::unique_ptr<CutPlacesGone> m_cutsGoneAt;

  void setFrame(const OdGeVector3d& xDirection, const OdGeVector3d& yDirection, const OdGeVector3d& normalHint);
  void freeFields();
  void copyStoredFields(const YlRcBarReference& source);
  void registerFormworkCut();
  // Walks the straight edges of the formwork cut, projected onto the bar plane through planePoint.
  template <class EdgeTest>
  Orva::ErrorStatus forEachCutEdge(const OdGePoint3d& planePoint, const OdGeMatrix3d& matrix, EdgeTest test) const;
};
typedef OdSmartPtr<YlRcBarReference> YlRcBarReferencePtr;
