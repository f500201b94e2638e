// The rules that make one constraint of a 2D constraint group hold after a change: each reads a
// leading geometry and changes a trailing one through the group's setters. A constraint with other
// geometries than its rule needs is left as it is.
#pragma once

class OdGeomConstraint;

namespace PvConstraintRules {

// The kinds with a rule, in the order a constraint is tested against them; kNone: no change.
enum class Kind { kEqualRadius, kEqualLength, kCoincidence, kDistance, kColinear, kTangent, kPerpendicular, kPointCurve, kNone };
Kind kindOf(const OdGeomConstraint* constraint);
// Runs the constraint's rule; referenceSize is the size (radius or length) of the modified curve
// whose change is being carried.
void apply(OdGeomConstraint* constraint, double referenceSize);

void equalRadius(OdGeomConstraint* constraint);
void equalLength(OdGeomConstraint* constraint, double referenceSize);
void coincidence(OdGeomConstraint* constraint);
void colinear(OdGeomConstraint* constraint);
void tangent(OdGeomConstraint* constraint);
void perpendicular(OdGeomConstraint* constraint);

}  // namespace PvConstraintRules
