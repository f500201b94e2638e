// OdDbPolyline: the lightweight polyline. Vertices are 2D points in the entity's plane (normal and
// elevation, the arbitrary-axis frame), each with the bulge of the segment that starts at it (tangent
// of a quarter of the included angle, positive counter-clockwise about the normal), start and end
// widths and an identifier. A closed polyline has a segment from the last vertex to the first.
//
// Parameter = vertex index + fraction: straight segments linear in length, arc segments linear in angle.
// Widths of -1 given to addVertexAt mean the constant width (0 when none is set).
#pragma once

#include "DbCurve.h"
#include "Ge/GePoint2d.h"

#include <memory>

class OdGeLineSeg2d;
class OdGeLineSeg3d;
class OdGeCircArc2d;
class OdGeCircArc3d;
class OdGeCompositeCurve3d;

class ORVA_KIT_API OdDbPolyline : public OdDbCurve {
  ODRX_DECLARE_MEMBERS(OdDbPolyline);

public:
  using OdDbCurve::getClosestPointTo;
  using OdDbCurve::getFirstDeriv;
  using OdDbCurve::getSecondDeriv;
  using OdDbCurve::getSplitCurves;
  using OdDbCurve::extend;

  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  OdDbPolyline();
  ~OdDbPolyline() override;

  unsigned int numVerts() const;
  // reuse: keep the first numVerts vertices (drop the rest); otherwise remove all of them.
  void reset(bool reuse, unsigned int numVerts);
  // index <= numVerts() (index == numVerts appends); beyond throws OdError(eInvalidIndex).
  void addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
                   double endWidth = -1.0, OdInt32 vertexIdentifier = 0);
  void removeVertexAt(unsigned int index);

  // Index checks: an index not below numVerts() throws OdError(eInvalidIndex).
  void getPointAt(unsigned int index, OdGePoint2d& point) const;
  // The world point of the vertex.
  void getPointAt(unsigned int index, OdGePoint3d& point) const;
  void setPointAt(unsigned int index, const OdGePoint2d& point);
  double getBulgeAt(unsigned int index) const;
  void setBulgeAt(unsigned int index, double bulge);
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  void setWidthsAt(unsigned int index, double startWidth, double endWidth);
  OdInt32 getVertexIdentifierAt(unsigned int index) const;
  void setVertexIdentifierAt(unsigned int index, OdInt32 id);

  // The segment starting at vertex index: kLine, kArc, kCoincident (ends equal), kPoint (a single
  // vertex), kEmpty (no vertices, or the last vertex of an open polyline).
  SegType segType(unsigned int index) const;
  SegType getSegType(unsigned int index) const { return segType(index); }
  // A segment of another type throws OdError(eInvalidInput) (eInvalidIndex for a bad index).
  void getLineSegAt(unsigned int index, OdGeLineSeg2d& seg) const;
  void getLineSegAt(unsigned int index, OdGeLineSeg3d& seg) const;
  void getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const;
  void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const;
  // True when the 2D point lies on the segment; param is the segment's own parameter there (0 .. 1 for a
  // straight segment, the arc angle for an arc).
  bool onSegAt(unsigned int index, const OdGePoint2d& point, double& param) const;

  void setClosed(bool closed);
  bool isClosed() const override;
  void setPlinegen(bool plinegen);
  bool hasPlinegen() const;
  bool isOnlyLines() const;
  bool hasBulges() const;
  bool hasWidth() const;
  bool hasVertexIdentifiers() const;
  // Every segment gets the width; false from getConstantWidth when the widths differ.
  void setConstantWidth(double width);
  bool getConstantWidth(double& width) const;
  double getConstantWidth() const;
  double elevation() const;
  void setElevation(double elevation);
  double thickness() const;
  void setThickness(double thickness);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double length() const;

  // Takes the vertices of an OdDb2dPolyline of the simple or fit kind (eIllegalEntityType-like
  // eNotApplicable for others, eInvalidInput for a null pointer). The id is not transferred here.
  OdResult convertFrom(OdDbEntity* polyline, bool transferId = true);

  // The polyline as a composite of segments and arcs (vertex-index parameters differ: see Ge).
  OdGeCompositeCurve3d* compositeCurve() const;

  bool isPlanar() const override { return true; }
  OdResult subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  OdResult getStartParam(double& param) const override;
  OdResult getEndParam(double& param) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult getPointAtParam(double param, OdGePoint3d& point) const override;
  OdResult getParamAtPoint(const OdGePoint3d& point, double& param) const override;
  OdResult getDistAtParam(double param, double& dist) const override;
  OdResult getParamAtDist(double dist, double& param) const override;
  OdResult getFirstDeriv(double param, OdGeVector3d& deriv) const override;
  OdResult getSecondDeriv(double param, OdGeVector3d& deriv) const override;
  OdResult getClosestPointTo(const OdGePoint3d& givenPoint, OdGePoint3d& pointOnCurve, bool extend = false) const override;
  OdResult getArea(double& area) const override;
  OdResult getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const override;
  OdResult getOffsetCurves(double offsetDist, OdRxObjectPtrArray& curves) const override;
  OdResult extend(double newParam) override;
  OdResult extend(bool extendStart, const OdGePoint3d& toPoint) override;
  OdResult reverseCurve() override;
  OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdResult setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal = nullptr,
                            const OdGeTol& tol = OdGeContext::gTol) override;
  OdGeCurve3d* intersectionCurve(bool extend) const override;
  OdResult subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                            OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const override;
  using OdDbCurve::subIntersectWith;

  // Rigid motions, mirrorings and uniform scalings; others answer eCannotScaleNonUniformly (explode
  // first). A mirroring keeps the shape (the normal turns over).
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // Lines and arcs, one per non-degenerate segment, with the polyline's properties.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // Vertices, then the middle of each arc segment.
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // The vertices.
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick, const OdGePoint3d& last,
                             const OdGeMatrix3d& view, OdGePoint3dArray& points, OdIntArray& geomIds) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  struct Vertex {
    OdGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    OdInt32 id = 0;
  };

private:
  unsigned int numSegs() const;
  void checkIndex(unsigned int index) const;
  // The segments in the entity plane, kept across curve queries. They hold the vertex buffer they were made
  // from: any change to the vertices detaches m_vertices from it, so a different buffer means stale segments.
  struct Segments;
  const Segments& segments() const;

  OdArray<Vertex> m_vertices;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  double m_constantWidth = 0.0;
  bool m_closed = false;
  bool m_plinegen = false;
  mutable std::shared_ptr<const Segments> m_segments;
};
typedef OdSmartPtr<OdDbPolyline> OdDbPolylinePtr;
