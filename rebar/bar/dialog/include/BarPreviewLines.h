// The bar of the open dialog as a preview polyline (world coordinates, drawing units) with the angles of
// its two end arrows, per kind of shape; and the viewer bridge's frame of a saved view.
#pragma once

#include <cstdint>

#include "BarDialogParams.h"
#include "DbObjectId.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

// The frame a builder draws in: local point p goes to origin + p.x x + p.y y + p.z z.
struct PreviewFrame {
  OdGePoint3d origin;
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
  OdGeMatrix3d matrix() const;
};

// The arc through the three points; false (arc untouched) for points that make none: on one line,
// coinciding or not finite.
// The most zig-zag steps a spring zone's preview draws; a zone of more (a huge length against its pitch,
// as a damaged drawing can hold) is drawn as one pair at its end.
constexpr double kMaxSpringSteps = 100000.0;

PVREOBAR_API bool ArcThroughPoints(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2,
                                   OdGeCircArc3d& arc);
// The arc through the three points in 30 steps per started turn plus 2, both ends included, each point
// transformed. Points that make no arc are appended as they are (transformed).
PVREOBAR_API bool SampleArcTransformed(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2,
                                      OdGePoint3dArray& list, const OdGeMatrix3d& matrix);
// The arrow angle at the first (last) point; 0 for fewer than two points. With useViewFrame the angle is
// measured in the saved view's frame from the viewer bridge (unchanged when the bridge is missing).
PVREOBAR_API void BarStartAngle(const OdGePoint3dArray& points, const OdGeVector3dArray& directions,
                                const OdArray<int32_t>& arcs, double& angle, bool useViewFrame, bool ignoreArcs,
                                const OdGeMatrix3d& matrix);
PVREOBAR_API void BarEndAngle(const OdGePoint3dArray& points, const OdGeVector3dArray& directions,
                              const OdArray<int32_t>& arcs, double& angle, bool useViewFrame, bool ignoreArcs,
                              const OdGeMatrix3d& matrix);

PVREOBAR_API bool PreviewEnteredBar(const PreviewFrame& frame, BarDialogParams* record, double& startAngle,
                                    double& endAngle, OdGePoint3dArray& list, bool recalculate,
                                    OdDbObjectId formworkCut2dId, bool ignoreArcs);
PVREOBAR_API bool PreviewCatalogueShape(const PreviewFrame& frame, BarDialogParams* record, double& startAngle,
                                        double& endAngle, OdGePoint3dArray& list, bool cutSet, bool alignToCutView);
PVREOBAR_API bool PreviewRing(const PreviewFrame& frame, BarDialogParams* record, double& startAngle,
                              double& endAngle, OdGePoint3dArray& list);
PVREOBAR_API bool PreviewSpringPlan(const PreviewFrame& frame, BarDialogParams* record, double& startAngle,
                                    double& endAngle, OdGePoint3dArray& list);
// Writes the spring's total length into sideLengths[7].
PVREOBAR_API bool PreviewSpringSide(const PreviewFrame& frame, BarDialogParams* record, double& startAngle,
                                    double& endAngle, OdGePoint3dArray& list);
// False, with nothing drawn, under four shape points.
PVREOBAR_API bool PreviewStirrupPair(const PreviewFrame& frame, BarDialogParams* record, double& startAngle,
                                     double& endAngle, OdGePoint3dArray& list, bool cutSet, bool alignToCutView);
PVREOBAR_API bool PreviewDoubleStirrup(const PreviewFrame& frame, BarDialogParams* record, double& startAngle,
                                       double& endAngle, OdGePoint3dArray& list, bool cutSet, bool alignToCutView);

// The viewer bridge's axes for the saved view's direction; false (axes untouched) without the bridge or
// its export. A missing bridge is named in a message when showMissing is set.
PVREOBAR_API bool SavedViewAxes(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, bool showMissing);

// Tells the user which module did not load (text 5102 with the file name).
PVREOBAR_API void ShowModuleMissing(const char16_t* file);
