// OdGiFastExtCalc: a world geometry that draws nothing and only collects the extents of what is drawn
// into it (points of lines and shells, boxes of circles, arcs and texts). Texts are measured in their
// style with the context's textExtentsBox.
#pragma once

#include <memory>

#include "Ge/GeExtents3d.h"
#include "GiCommonDraw.h"

class ORVA_KIT_API OdGiFastExtCalc : public OdGiWorldGeometry {
public:
  OdGiFastExtCalc();
  ~OdGiFastExtCalc() override;

  // The context that measures texts and that nested drawables see (may be null).
  void setContext(OdGiContext* context);
  OdGiContext* context() const;
  // The extents collected so far (invalid when nothing was drawn), and a new start.
  void getExtents(OdGeExtents3d& extents) const;
  void resetExtents();

  OdGeMatrix3d getModelToWorldTransform() const override;
  OdGeMatrix3d getWorldToModelTransform() const override;
  void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circle(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, const OdGePoint3d& thirdPoint) override;
  void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                   const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType = kOdGiArcSimple) override;
  void circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, const OdGePoint3d& thirdPoint,
                   OdGiArcType arcType = kOdGiArcSimple) override;
  void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal = nullptr,
                OdGsMarker baseSubEntMarker = -1) override;
  void polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
  void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex = 0, OdUInt32 numSegs = 0) override;
  void shape(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, int shapeNumber,
             const OdGiTextStyle* pTextStyle) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
            double width, double oblique, const OdString& msg) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) override;
  void xline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) override;
  void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  void nurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void ellipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointsOverrides = nullptr,
                OdGiArcType arcType = kOdGiArcSimple) override;
  void mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData* pEdgeData = nullptr,
            const OdGiFaceData* pFaceData = nullptr, const OdGiVertexData* pVertexData = nullptr) override;
  void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize, const OdInt32* faceList,
             const OdGiEdgeData* pEdgeData = nullptr, const OdGiFaceData* pFaceData = nullptr,
             const OdGiVertexData* pVertexData = nullptr) override;
  void worldLine(const OdGePoint3d points[2]) override;
  void pushModelTransform(const OdGeMatrix3d& xfm) override;
  void pushModelTransform(const OdGeVector3d& normal) override;
  void popModelTransform() override;
  bool pushClipBoundary(OdGiClipBoundary* pBoundary) override;
  void popClipBoundary() override;
  void draw(const OdGiDrawable* pDrawable) override;

  struct Impl;

private:
  std::unique_ptr<Impl> m_impl;
};
