// The pieces of a scheme's outline: the hook at a bar end, arrowheads, the middle of a bulged segment, the
// outline drawn as lines and arcs (with the projected bends of a spatial scheme) and a placed bar of a
// definition. An outline is points, one bulge per segment (the tangent of a quarter of its included angle,
// positive counter-clockwise) and one Int32 code per vertex.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "RxObject.h"
#include "YlRcBarDefinition.h"

class OdDbEntity;
class OdDbPolyline;
class OdGiWorldDraw;
struct SpatialArcData;

// The hook of a bar end, from the end's anchor: bend factor (bendDiameter: the bend diameter at the axis is
// d x (factor + 1)), hook angle (bendAngle: 0 lays the leg back along the bar, pi is no bend), direction
// (its Y component picks the side) and the straight leg (straightLength).
class PVREOBARSUMMARY_API HookShape : public YlRcBarAnchor {
public:
  HookShape() = default;
  HookShape(const YlRcBarAnchor& anchor) : YlRcBarAnchor(anchor) {}

  // The hook at end point E whose neighbour is N over a segment of that bulge, for bar diameter d at scale
  // q (mirrored: on the other side): appends H0 (on the bar, the bend's outer radius back from E), H1 (the
  // bend's other end) and H2 (the leg's end), and gives the bulge of the bend walked from H1 to H0.
  void buildPoints(const OdGePoint3d& end, const OdGePoint3d& neighbour, double bulge, double diameter,
                   double scale, bool mirror, OdGePoint3dArray& points, double& bendBulge) const;
};

// The three points of an arrowhead of that size whose tip points along the direction (its planar part);
// a direction without planar part puts all three on the tip.
PVREOBARSUMMARY_API void BuildArrowHead(OdGePoint3d points[3], const OdGePoint3d& tip, const OdGeVector3d& direction,
                                        double size);
// Open, as one polyline.
PVREOBARSUMMARY_API void DrawArrowHead(OdGiWorldDraw* worldDraw, const OdGePoint3d& tip, const OdGeVector3d& direction,
                                       double size);
// Filled, as a polygon; the fill type is set back afterwards.
PVREOBARSUMMARY_API void DrawFilledArrowHead(OdGiWorldDraw* worldDraw, const OdGePoint3d& tip,
                                             const OdGeVector3d& direction, double size);
PVREOBARSUMMARY_API void AppendArrowHeadVertices(OdDbPolyline* polyline, const OdGePoint3d& tip,
                                                 const OdGeVector3d& direction, double size);
// As a solid with the template's properties and the colour, appended to the entities.
PVREOBARSUMMARY_API void AppendArrowHeadSolid(OdRxObjectPtrArray& entities, const OdDbEntity* templateEntity,
                                              OdUInt16 colorIndex, const OdGePoint3d& tip,
                                              const OdGeVector3d& direction, double size);

// The point halfway along the arc from start to end with that bulge, the arc turning about the normal.
PVREOBARSUMMARY_API OdGePoint3d ArcMidPoint(const OdGePoint3d& start, const OdGePoint3d& end, double bulge,
                                            const OdGeVector3d& normal);
// Every segment: a line when its bulge is not above 1e-6, else a three-point arc.
PVREOBARSUMMARY_API void DrawSchemeSegments(OdGiWorldDraw* worldDraw, const OdGePoint3dArray& points,
                                            const OdArray<double>& bulges);
// The outline with the vertices of the bend code followed by the points of their projected arcs (the next
// record of the list for each such vertex, 32 segments; a null record adds none); a segment is a line when
// its bulge is below 1e-6.
PVREOBARSUMMARY_API void DrawSchemePolyline(OdGiWorldDraw* worldDraw, const OdGePoint3dArray& points,
                                            const OdArray<double>& bulges, const OdArray<int32_t>& codes,
                                            int32_t bendCode, const OdArray<SpatialArcData*>& arcs);
// The first bar reference in the model space of the definition's own drawing that places the definition;
// null when none. 0, or 20 when model space cannot be walked (a null definition has no drawing).
PVREOBARSUMMARY_API int FindDefinitionReference(const OdDbObjectId& definition, OdDbObjectId& reference);
