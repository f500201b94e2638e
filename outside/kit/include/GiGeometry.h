// What a drawable draws with: the primitives of OdGiGeometry (and of its world and viewport forms), the
// light polyline a primitive can take whole (OdGiPolyline), and the optional per-edge, per-face and
// per-vertex data of meshes and shells.
#pragma once

#include "DbCmColor.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Gi.h"
#include "OdString.h"
#include "RxObject.h"

class OdGeNurbCurve3d;
class OdGeEllipArc3d;
class OdGeLineSeg2d;
class OdGeLineSeg3d;
class OdGeCircArc2d;
class OdGeCircArc3d;

// A light polyline as a primitive: 2D vertices with bulges in the plane of its normal at its elevation.
class ORVA_KIT_API OdGiPolyline : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiPolyline);

public:
  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  ~OdGiPolyline() override;

  virtual unsigned int numVerts() const = 0;
  virtual bool isClosed() const = 0;
  virtual OdGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
  virtual double elevation() const = 0;
  virtual double getConstantWidth() const = 0;
  virtual bool hasWidth() const = 0;
  virtual bool isOnlyLines() const = 0;
  virtual void getPointAt(unsigned int index, OdGePoint2d& point) const = 0;
  virtual double getBulgeAt(unsigned int index) const = 0;
  virtual void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const = 0;
  virtual SegType segType(unsigned int index) const = 0;
  // The segment from vertex index in world coordinates.
  virtual void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const = 0;
  virtual void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const = 0;
  // The database polyline this one shows, when it shows one (null otherwise).
  virtual OdRxObjectPtr getDbPolyline() const;

protected:
  OdGiPolyline();
};

// Optional data of mesh and shell edges: arrays the caller owns, one entry per edge (null: none).
class ORVA_KIT_API OdGiEdgeData {
public:
  void setColors(const OdUInt16* colors) { m_colors = colors; }
  void setTrueColors(const OdCmEntityColor* colors) { m_trueColors = colors; }
  void setLayers(OdDbStub** layerIds) { m_layerIds = layerIds; }
  void setLinetypes(OdDbStub** linetypeIds) { m_linetypeIds = linetypeIds; }
  void setSelectionMarkers(const OdGsMarker* markers) { m_selectionMarkers = markers; }
  void setVisibility(const OdUInt8* visibilities) { m_visibilities = visibilities; }
  const OdUInt16* colors() const { return m_colors; }
  const OdCmEntityColor* trueColors() const { return m_trueColors; }
  OdDbStub** layerIds() const { return m_layerIds; }
  OdDbStub** linetypeIds() const { return m_linetypeIds; }
  const OdGsMarker* selectionMarkers() const { return m_selectionMarkers; }
  const OdUInt8* visibility() const { return m_visibilities; }

private:
  const OdUInt16* m_colors = nullptr;
  const OdCmEntityColor* m_trueColors = nullptr;
  OdDbStub** m_layerIds = nullptr;
  OdDbStub** m_linetypeIds = nullptr;
  const OdGsMarker* m_selectionMarkers = nullptr;
  const OdUInt8* m_visibilities = nullptr;
};

// Optional data of mesh and shell faces, one entry per face.
class ORVA_KIT_API OdGiFaceData {
public:
  void setColors(const OdUInt16* colors) { m_colors = colors; }
  void setTrueColors(const OdCmEntityColor* colors) { m_trueColors = colors; }
  void setLayers(OdDbStub** layerIds) { m_layerIds = layerIds; }
  void setSelectionMarkers(const OdGsMarker* markers) { m_selectionMarkers = markers; }
  void setNormals(const OdGeVector3d* normals) { m_normals = normals; }
  void setVisibility(const OdUInt8* visibilities) { m_visibilities = visibilities; }
  const OdUInt16* colors() const { return m_colors; }
  const OdCmEntityColor* trueColors() const { return m_trueColors; }
  OdDbStub** layerIds() const { return m_layerIds; }
  const OdGsMarker* selectionMarkers() const { return m_selectionMarkers; }
  const OdGeVector3d* normals() const { return m_normals; }
  const OdUInt8* visibility() const { return m_visibilities; }

private:
  const OdUInt16* m_colors = nullptr;
  const OdCmEntityColor* m_trueColors = nullptr;
  OdDbStub** m_layerIds = nullptr;
  const OdGsMarker* m_selectionMarkers = nullptr;
  const OdGeVector3d* m_normals = nullptr;
  const OdUInt8* m_visibilities = nullptr;
};

// Optional data of mesh and shell vertices, one entry per vertex.
class ORVA_KIT_API OdGiVertexData {
public:
  void setNormals(const OdGeVector3d* normals) { m_normals = normals; }
  void setOrientationFlag(OdGiOrientationType orientation) { m_orientation = orientation; }
  void setTrueColors(const OdCmEntityColor* colors) { m_trueColors = colors; }
  const OdGeVector3d* normals() const { return m_normals; }
  OdGiOrientationType orientationFlag() const { return m_orientation; }
  const OdCmEntityColor* trueColors() const { return m_trueColors; }

private:
  const OdGeVector3d* m_normals = nullptr;
  OdGiOrientationType m_orientation = kOdGiNoOrientation;
  const OdCmEntityColor* m_trueColors = nullptr;
};

// A clipping boundary: a 2D outline in the plane of (point, normal) after xToClipSpace, with optional
// front and back planes.
struct ORVA_KIT_API OdGiClipBoundary {
  OdGeVector3d m_vNormal = OdGeVector3d::kZAxis;
  OdGePoint3d m_ptPoint;
  OdGePoint2dArray m_Points;
  OdGeMatrix3d m_xToClipSpace;
  OdGeMatrix3d m_xInverseBlockRefXForm;
  bool m_bClippingFront = false;
  bool m_bClippingBack = false;
  double m_dFrontClipZ = 0.0;
  double m_dBackClipZ = 0.0;
  bool m_bDrawBoundary = false;
};

// The primitives. Points are in model coordinates: the current model transform (pushModelTransform)
// takes them to the world.
class ORVA_KIT_API OdGiGeometry : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiGeometry);

public:
  ~OdGiGeometry() override;

  virtual OdGeMatrix3d getModelToWorldTransform() const = 0;
  virtual OdGeMatrix3d getWorldToModelTransform() const = 0;

  virtual void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) = 0;
  virtual void circle(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint,
                      const OdGePoint3d& thirdPoint) = 0;
  // From startVector (the direction from the centre to the start) counter-clockwise about normal.
  virtual void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                           const OdGeVector3d& startVector, double sweepAngle,
                           OdGiArcType arcType = kOdGiArcSimple) = 0;
  virtual void circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint,
                           const OdGePoint3d& thirdPoint, OdGiArcType arcType = kOdGiArcSimple) = 0;
  virtual void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal = nullptr,
                        OdGsMarker baseSubEntMarker = -1) = 0;
  virtual void polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) = 0;
  // numSegs 0: every segment from fromIndex on.
  virtual void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex = 0, OdUInt32 numSegs = 0) = 0;
  virtual void shape(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                     int shapeNumber, const OdGiTextStyle* pTextStyle) = 0;
  // A text in the standard font: height, width factor and oblique angle given.
  virtual void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                    double height, double width, double oblique, const OdString& msg) = 0;
  // A text in a style; length -1: up to the terminating 0; raw: "%%" sequences are not interpreted.
  virtual void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                    const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) = 0;
  virtual void xline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) = 0;
  virtual void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) = 0;
  virtual void nurbs(const OdGeNurbCurve3d& nurbsCurve) = 0;
  virtual void ellipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointsOverrides = nullptr,
                        OdGiArcType arcType = kOdGiArcSimple) = 0;
  // numRows x numColumns vertices, row by row.
  virtual void mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                    const OdGiEdgeData* pEdgeData = nullptr, const OdGiFaceData* pFaceData = nullptr,
                    const OdGiVertexData* pVertexData = nullptr) = 0;
  // faceList: loops of a count k and k vertex indices; a negative count is a hole of the face before.
  virtual void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                     const OdInt32* faceList, const OdGiEdgeData* pEdgeData = nullptr,
                     const OdGiFaceData* pFaceData = nullptr, const OdGiVertexData* pVertexData = nullptr) = 0;
  // A line in world coordinates, whatever model transform is in force.
  virtual void worldLine(const OdGePoint3d points[2]) = 0;

  // The model transform of what follows is the current one times xfm, until the matching pop.
  virtual void pushModelTransform(const OdGeMatrix3d& xfm) = 0;
  // The plane of normal (arbitrary axis) as the model's XY plane.
  virtual void pushModelTransform(const OdGeVector3d& normal) = 0;
  virtual void popModelTransform() = 0;
  virtual bool pushClipBoundary(OdGiClipBoundary* pBoundary) = 0;
  virtual void popClipBoundary() = 0;

  // Draws another drawable with the traits in force, as a part of this one.
  virtual void draw(const OdGiDrawable* pDrawable) = 0;

protected:
  OdGiGeometry();
};

class ORVA_KIT_API OdGiWorldGeometry : public OdGiGeometry {
  ODRX_DECLARE_MEMBERS(OdGiWorldGeometry);

public:
  ~OdGiWorldGeometry() override;
  // The extents of what the drawable draws, when it knows them better than its primitives.
  virtual void setExtents(const OdGePoint3d* newExtents);

protected:
  OdGiWorldGeometry();
};

class ORVA_KIT_API OdGiViewportGeometry : public OdGiGeometry {
  ODRX_DECLARE_MEMBERS(OdGiViewportGeometry);

public:
  ~OdGiViewportGeometry() override;
  // Primitives in eye and in device coordinates.
  virtual void polylineEye(OdUInt32 numVertices, const OdGePoint3d* vertexList);
  virtual void polygonEye(OdUInt32 numVertices, const OdGePoint3d* vertexList);
  virtual void polylineDc(OdUInt32 numVertices, const OdGePoint3d* vertexList);
  virtual void polygonDc(OdUInt32 numVertices, const OdGePoint3d* vertexList);

protected:
  OdGiViewportGeometry();
};
