// The side view of a spring in its scheme: a sine wave along the spring's axis in up to three sections of
// their own pitch, the aligned dimensions of its diameter, total length, section lengths and pitches, and
// the extents of the view.
#pragma once

#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class OdDbPolyline;
class OdGiWorldDraw;
class UnitsAndInputs;
struct PitchDimension;

// The most points one side view gets: beyond it the points per turn are thinned evenly (not below 2), so
// that a damaged definition (a pitch of 1e-6 over metres) cannot ask for millions of points per draw.
constexpr unsigned kSpringViewMaxPoints = 300000;

// The wave of the sections (length and pitch both from 1e-6; others left out) from base along the axis
// direction, its amplitude half the diameter across it, appended to the polyline at that many points per
// turn.
PVREOBARSUMMARY_API void AppendSchemeVertices(OdDbPolyline* polyline, const OdArray<double>& lengths,
                                              const OdArray<double>& pitches, const OdGePoint3d& base,
                                              const OdGeVector3d& across, const OdGeVector3d& along, double diameter,
                                              int pointsPerTurn);
// The wave drawn as one polyline on the traits' layer, colour and line weight, as fine as the drawing's
// curve deviation asks (4 to 256 points per turn); nothing for lists of different counts or a diameter
// below 2e-6.
PVREOBARSUMMARY_API void DrawSpringSideView(OdGiWorldDraw* worldDraw, const OdArray<double>& lengths,
                                            const OdArray<double>& pitches, const OdGePoint3d& base,
                                            const OdGeVector3d& across, const OdGeVector3d& along, double diameter);
// The dimensions of the first three sections (stored units; display units on the drawing at the scale):
// diameter, total length, then per group of sections of one pitch its pitch and, with two groups or more,
// its length. Each record (new) goes to records and its text (new[]) to texts at the same index. 0.
PVREOBARSUMMARY_API int BuildSpringDimensions(OdArray<PitchDimension*>& records, OdArray<char16_t*>& texts,
                                              const OdArray<double>& lengths, const OdArray<double>& pitches,
                                              const OdGePoint3d& base, const OdGeVector3d& across,
                                              const OdGeVector3d& along, double diameter, double textHeight,
                                              double scale, UnitsAndInputs& units);
// Width and height of the view on the two axes and its lower-left corner (z 0).
PVREOBARSUMMARY_API void SpringSideViewExtents(const OdGeVector3d& axisX, const OdGeVector3d& axisY,
                                               const OdGePoint3d& base, const OdGeVector3d& across,
                                               const OdGeVector3d& along, double totalLength, double diameter,
                                               double& width, double& height, OdGePoint3d& corner);
