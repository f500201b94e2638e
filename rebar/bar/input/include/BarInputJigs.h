// Rubber-band jigs of the bar input: a circular arc and a straight line of fixed direction, dragged
// under the cursor while a bar's outline is drawn, and the arc solvers they (and the row jig) share.
// Callers give and get points in the current UCS; the jigs and the solvers work in world coordinates.
// Every arc lies in the UCS XY plane with the UCS X axis as reference vector and the UCS Z axis as
// normal, or -Z with both angles negated for an arc that runs clockwise seen from +Z.
#pragma once

#include <cstdint>

#include "Ge/GeLine3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OvEd.h"
#include "PvReoBarApi.h"

class YlShArc;
class YlShLine;

// Modes: 0 about a given centre (the end angle follows the cursor); 1 through start, second and the
// cursor; 2 tangent at the start to the direction previous -> start; 3 with a given radius; 4 with
// its centre on a line through the start point.
class PVREOBAR_API YlShArcJig : public OvEdJig {
public:
  YlShArcJig();
  ~YlShArcJig() override;
  YlShArcJig(const YlShArcJig&) = delete;
  YlShArcJig& operator=(const YlShArcJig&) = delete;

  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  OdGePoint3d startPoint;     // WCS
  OdGePoint3d draggedPoint;   // WCS, the last sample taken
  OdGePoint3d secondPoint;    // WCS, mode 1
  OdGePoint3d centre;         // WCS
  OdGePoint3d previousPoint;  // WCS, mode 2
  OdGeLine3d centreLine;      // UCS coordinates
  double startAngle = 0.0;
  double endAngle = 0.0;
  double radius = 0.0;
  const char16_t* prompt = nullptr;  // borrowed
  int32_t mode = 0;
  YlShArc* previewArc = nullptr;  // owned; made by RunArcJig
};

class PVREOBAR_API YlShLineJig : public OvEdJig {
public:
  // Start and direction in WCS; the line starts one unit long along the direction.
  YlShLineJig(const OdGePoint3d& start, const OdGeVector3d& direction);
  ~YlShLineJig() override;
  YlShLineJig(const YlShLineJig&) = delete;
  YlShLineJig& operator=(const YlShLineJig&) = delete;

  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  OdGePoint3d startPoint;  // WCS
  OdGePoint3d endPoint;    // WCS
  OdGeVector3d direction;  // WCS, unit
  YlShLine* previewLine = nullptr;  // owned
};

// Drags the jig in the mode. Points are UCS; every pointer but the jig may be null (null outputs are not
// written). second: in, the second point of mode 1; out, the arc's middle. centre: in for mode 0.
// radius: in for mode 3. previous: mode 2. centreLineDir (UCS): modes 2 and 4. fixedEnd: where the
// first keyword of modes 2 and 4 ends the arc; keywordUsed tells that it did. False when a required
// input is missing or the drag was cancelled or ended by other input; the outputs are then untouched.
PVREOBAR_API bool RunArcJig(YlShArcJig* jig, OdGePoint3d* start, OdGePoint3d* end, OdGePoint3d* second,
                            OdGePoint3d* centre, double* startAngle, double* endAngle, double* radius, int32_t mode,
                            const char16_t* prompt, const OdGePoint3d* previous, const OdGeVector3d* centreLineDir,
                            const OdGePoint3d* fixedEnd, bool* keywordUsed);
// Drags the line; true with the end point (UCS) when a point was given.
PVREOBAR_API bool RunLineJig(YlShLineJig* jig, const char16_t* prompt, OdGePoint3d* end);

// Solvers: points in WCS, angles from the UCS X axis about the arc's normal; clockwise arcs come with
// negated angles. Each returns false and writes nothing when no arc exists.
// The arc through three points (collinear points have none).
PVREOBAR_API bool GetThreePointAngles(OdGePoint3d p1, OdGePoint3d p2, OdGePoint3d p3, OdGePoint3d& centre,
                                      double& radius, double& startAngle, double& endAngle, bool& clockwise);
// The arc from start to end leaving start along previous -> start.
PVREOBAR_API bool ArcTangentAtStart(const OdGePoint3d& previous, const OdGePoint3d& start, const OdGePoint3d& end,
                                    OdGePoint3d& centre, double& radius, double& startAngle, double& endAngle,
                                    bool& clockwise);
// The arc from start to end whose centre lies on the line (UCS coordinates).
PVREOBAR_API bool ArcCentreOnLine(const OdGeLine3d& centreLine, const OdGePoint3d& start, const OdGePoint3d& end,
                                  OdGePoint3d& centre, double& radius, double& startAngle, double& endAngle,
                                  bool& clockwise);
// The counter-clockwise arc of the radius from start to end (none when they lie more than 2r apart).
PVREOBAR_API bool ArcThroughPointWithRadius(const OdGePoint3d& start, const OdGePoint3d& end, double radius,
                                            OdGePoint3d& centre, double& startAngle, double& endAngle);
// Solves the jig's arc as mode 4 from start to the fixed end and shows it.
PVREOBAR_API void CompleteArcToFixedEnd(YlShArcJig* jig, const OdGePoint3d& start, const OdGePoint3d& fixedEnd,
                                        const OdGeLine3d& centreLine);
// Takes the other part of the circle when the preview arc bulges along the backward direction.
PVREOBAR_API void TakeComplementIfBackward(YlShArcJig* jig, const OdGeVector3d& backward);

// Lays the preview arc in the UCS plane, about -Z when clockwise.
PVREOBAR_API void ShowArcPreview(YlShArc* arc, const OdGePoint3d& centre, double radius, double startAngle,
                                 double endAngle, bool clockwise);

// The UCS of the current document as axes in WCS, and point conversions.
PVREOBAR_API OdGeVector3d UcsXAxis();
PVREOBAR_API OdGeVector3d UcsZAxis();
PVREOBAR_API OdGePoint3d UcsToWcs(const OdGePoint3d& point);
PVREOBAR_API OdGePoint3d WcsToUcs(const OdGePoint3d& point);
PVREOBAR_API OdGeVector3d UcsToWcs(const OdGeVector3d& vector);
PVREOBAR_API OdGeVector3d WcsToUcs(const OdGeVector3d& vector);
// The point moved onto the UCS XY plane, in WCS.
PVREOBAR_API OdGePoint3d PlanarWcs(const OdGePoint3d& point);
