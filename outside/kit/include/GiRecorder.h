// OdGiRecorder: a world and viewport drawing context that records every primitive a drawable draws,
// with the traits and the model transform in force, so that tests can read what an entity draws.
//
// One viewport: the world is the eye space (identity world-to-eye), looking down Z; pixels per drawing
// unit are settable. Nested drawables (geometry().draw) are drawn into the same recorder with the
// traits of the outer one and get them back afterwards.
#pragma once

#include <memory>
#include <vector>

#include "GiViewportDraw.h"
#include "GiWorldDraw.h"

// The traits in force when a primitive was drawn.
struct ORVA_KIT_API OdGiRecordedTraits {
  OdUInt16 color = 256;  // by layer
  OdCmEntityColor trueColor;
  OdDbStub* layer = nullptr;
  OdDbStub* lineType = nullptr;
  OdGiFillType fillType = kOdGiFillNever;
  OdDb::LineWeight lineWeight = OdDb::kLnWtByLayer;
  double lineTypeScale = 1.0;
  double thickness = 0.0;
  OdGsMarker selectionMarker = 0;
  OdDb::PlotStyleNameType plotStyleNameType = OdDb::kPlotStyleNameByLayer;
  OdDbStub* plotStyleNameId = nullptr;
  OdDbStub* material = nullptr;
  bool hasMapper = false;  // a mapper was set: mapper holds it
  OdGiMapper mapper;
};

// One primitive. Points are as the drawable gave them (model coordinates); modelTransform takes them to
// the world. Fields that do not belong to the kind keep their defaults.
struct ORVA_KIT_API OdGiRecord {
  enum Kind {
    kCircle,           // center, radius, normal; through three points: points as well
    kCircularArc,      // center, radius, normal, startVector, sweepAngle, arcType; through three points: points
    kPolyline,         // points, normal (when given), baseSubEntMarker
    kPolygon,          // points
    kPline,            // points (x, y, elevation), bulges, normal, closed, fromIndex, numSegs
    kShape,            // points[0] position, normal, startVector (direction), shapeNumber, style
    kText,             // points[0] position, normal, startVector (direction), text, height, widthFactor,
                       // oblique; with a style: hasStyle, style, raw
    kXline,            // points (two)
    kRay,              // points (base, through)
    kNurbs,            // points (control points)
    kEllipArc,         // center, normal, points (start and end), arcType
    kMesh,             // rows, columns, points
    kShell,            // points, faceList
    kWorldLine,        // points (two, world coordinates)
    kPushClipBoundary,
    kPopClipBoundary,
    kPolylineEye,      // points
    kPolygonEye,
    kPolylineDc,
    kPolygonDc,
  };

  Kind kind = kPolyline;
  std::vector<OdGePoint3d> points;
  OdGePoint3d center;
  double radius = 0.0;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  OdGeVector3d startVector;
  double sweepAngle = 0.0;
  OdGiArcType arcType = kOdGiArcSimple;
  OdGsMarker baseSubEntMarker = -1;
  std::vector<double> bulges;
  // Elliptical arcs: points along the arc from its start to its end, in model coordinates.
  std::vector<OdGePoint3d> curve;
  bool closed = false;
  OdUInt32 fromIndex = 0;
  OdUInt32 numSegs = 0;
  OdInt32 rows = 0;
  OdInt32 columns = 0;
  std::vector<OdInt32> faceList;
  std::vector<OdUInt16> faceColors;  // shells: the colour index of each face, when the face data gave them
  std::vector<OdGeVector3d> vertexNormals;  // meshes and shells: one normal per point, when the vertex data gave them
  std::vector<OdUInt8> edgeVisibility;      // shells: one value per side of each loop, when the edge data gave them
  OdString text;
  double height = 0.0;
  double widthFactor = 1.0;
  double oblique = 0.0;
  bool raw = false;
  bool hasStyle = false;
  OdGiTextStyle style;
  int shapeNumber = 0;

  OdGiRecordedTraits traits;
  OdGeMatrix3d modelTransform;
  bool viewportGeometry = false;  // drawn through the viewport draw
  int depth = 0;                  // 0 for the drawable drawn, 1 for one it draws, ...
};

class ORVA_KIT_API OdGiRecorder {
public:
  OdGiRecorder();
  ~OdGiRecorder();
  OdGiRecorder(const OdGiRecorder&) = delete;
  OdGiRecorder& operator=(const OdGiRecorder&) = delete;

  // The two contexts a drawable draws into (owned by the recorder).
  OdGiWorldDraw* worldDraw();
  OdGiViewportDraw* viewportDraw();

  // Draws a drawable as a display does: traits back to their defaults, setAttributes, worldDraw, and
  // viewportDraw when worldDraw answers false. Answers what worldDraw answered.
  bool draw(const OdGiDrawable* drawable);

  const std::vector<OdGiRecord>& records() const;
  void clear();

  // The traits primitives get now, and their values.
  OdGiSubEntityTraits& traits();
  OdGiRecordedTraits currentTraits() const;
  // The model transform in force and how many pushes it holds.
  OdGeMatrix3d modelTransform() const;
  int transformDepth() const;

  // What the contexts answer.
  void setRegenType(OdGiRegenType regenType);
  void setDragging(bool dragging);
  void setDeviation(double deviation);
  void setNumberOfIsolines(OdUInt32 isolines);
  void setRegenAbort(bool abort);
  void setPixelsPerUnit(double pixels);
  // The view the viewport draw reports: its world-to-eye transform (identity by default) and the
  // database object of its viewport (null by default).
  void setWorldToEye(const OdGeMatrix3d& worldToEye);
  void setViewportObjectId(OdDbStub* viewportId);
  // The viewport's corners in display coordinates (both at the origin by default).
  void setViewportDcCorners(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight);
  // The context of the drawing: a built-in one (database and plot flag below) unless one is given.
  void setContext(OdGiContext* context);
  void setDatabase(OdDbDatabase* database);
  void setPlotGeneration(bool plot);

  struct Impl;

private:
  std::unique_ptr<Impl> m_impl;
};
