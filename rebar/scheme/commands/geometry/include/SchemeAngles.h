// Angle, tolerance and arc routines the scheme texts and arcs are placed with. The full turn of these
// routines is 6.28318530718, a little above two pi.
#pragma once

#include <memory>

#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeTol.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarSummaryApi.h"
#include "ReadsBackward.h"

struct arcDiamData;

// v over its length, as the kit's normal() gives it, for a caller that has the length already (one root
// where the kit's test and normal() take two); the kit's refusal below its tolerance is kept.
inline OdGeVector3d UnitOfLength(const OdGeVector3d& v, double length) {
  if (!(length > OdGeContext::gTol.equalVector())) return v.normal();
  return OdGeVector3d(v.x / length, v.y / length, v.z / length);
}

// The unit vector, or the zero vector as it stands: the kit refuses to normalise that.
inline OdGeVector3d UnitOrZero(const OdGeVector3d& v) {
  const double length = v.length();
  return length <= OdGeContext::gTol.equalVector() ? v : UnitOfLength(v, length);
}

// ReadsBackward(reference.angleTo(v, +Z)), without the angle where the turn is clearly on one side.
PVREOBARSUMMARY_API bool ReadsBackwardFrom(const OdGeVector3d& reference, const OdGeVector3d& v);
// Reverses v when it turns from the reference by more than 95 and less than 275 degrees about +Z.
PVREOBARSUMMARY_API void ReverseIfBackward(const OdGeVector3d& reference, OdGeVector3d& v);
// A text angle kept upright: into (0, 6.28318530718], nearly a full turn as 0, and from pi on less pi
// less 0.000001.
PVREOBARSUMMARY_API void NormalizeTextAngle(double& angle);
// Both values of the tolerance: size x 1e-6.
PVREOBARSUMMARY_API void SetScaledTolerance(OdGeTol& tol, double size);
// Into [0, 6.28318530718].
PVREOBARSUMMARY_API void NormalizeAngle(double& angle);
// The ellipse parameter of a geometric angle from the major axis, for minor over major radius ratio; the
// quarter turns stay exact, and a flat ellipse keeps the angle.
PVREOBARSUMMARY_API double EllipseParameterOfAngle(double angle, double ratio);
// From start to end counter-clockwise: a full turn when they are equal.
PVREOBARSUMMARY_API double AngleSpan(double start, double end);
// The diameter description of the arc of that radius from p1 to p2 (a positive radius has its centre on
// the left of p1 to p2), its drawn radius less half the bar width, and where its text of that size goes.
// Null for a radius of 0, a drawn radius not above 1e-5, coincident points or a radius shorter than half
// the chord.
PVREOBARSUMMARY_API std::unique_ptr<arcDiamData> MakeArcDiameterData(OdGePoint3d p1, OdGePoint3d p2, double radius,
                                                                     double barWidth, OdGePoint2d textSize,
                                                                     double textGap, OdGePoint3d* position,
                                                                     OdGeVector3d* direction);
