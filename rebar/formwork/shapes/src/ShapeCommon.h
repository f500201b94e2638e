// What the shape classes share: the safe vector and matrix helpers, the owner-block frame, the
// intersection dispatch of the arc and the circle, the projected intersection and audit reporting.
#pragma once

#include <cmath>
#include <functional>

#include "DbAuditInfo.h"
#include "DbDxfFiler.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeTol.h"
#include "OdError.h"
#include "YlShShapeApi.h"

namespace ylsh {

constexpr double kTwoPi = 6.283185307179586;

// The largest angle a drawing holds: a million turns. Past it a double keeps less than a nanoradian of
// the angle within its turn, so such a value is damage, not geometry.
constexpr double kMaxAngle = 1e6 * kTwoPi;

// A finite angle within a million turns either way.
inline bool isSaneAngle(double a) { return std::fabs(a) <= kMaxAngle; }

// Reads (and, with the kit's filers, throws) inside; a throw becomes its result code.
template <class F>
OdResult guarded(F&& f) {
  try {
    return f();
  } catch (const OdError& e) {
    return e.code() == eOk ? eInvalidInput : e.code();
  }
}

// Bytes left between the filer's position and its end (the position kept); the largest value when the
// filer cannot tell.
OdUInt64 remainingBytes(OdDbDwgFiler* filer);

// Frame of an owner block after the graphic block: Int32 31 (not checked) and the class version; a version
// above the newest (compared unsigned) answers 1.
void writeFrame(OdDbDwgFiler* filer, OdInt32 version);
OdResult readFrame(OdDbDwgFiler* filer, OdInt32& version);

bool hasNaN(const OdGePoint3d& p);

// The other entity's line end points when it is a line shape or a kit line.
bool lineEnds(const OdDbEntity* other, OdGePoint3d& start, OdGePoint3d& end);

// Intersection of an arc or circle shape (as its curve) with another entity; makeTemp gives the kit
// entity of the shape's kind for kinds the curve cannot meet directly (null: 5).
OdResult intersectCircular(const OdGeCircArc3d& self, const OdDbEntity* other, OdDb::Intersect intType,
                           OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker,
                           const std::function<OdDbEntity*()>& makeTemp);

// Projected intersection of the arc, circle and ellipse: both sides exploded into kit entities.
OdResult intersectProjected(const OdDbEntity* self, const OdDbEntity* other, OdDb::Intersect intType,
                            const OdGePlane& plane, OdGePoint3dArray& points, OdGsMarker thisMarker,
                            OdGsMarker otherMarker);

// The owner block of a curve shape (arc, circle, ellipse), inside guarded: the entity's block, the frame,
// the centre and the normal; `rest` reads the shape's own fields after them and keeps them all only when
// they are sound.
OdResult readCurveBlock(YlShEntity* self, OdDbDwgFiler* filer, OdInt32& version,
                        const std::function<OdResult(const OdGePoint3d& center, const OdGeVector3d& normal)>& rest);
void writeCurveBlock(const YlShEntity* self, OdDbDwgFiler* filer, OdInt32 version, const OdGePoint3d& center,
                     const OdGeVector3d& normal);

// The DXF subclass of a curve shape: the entity's data, the marker, the centre (10) and the normal (11).
void writeDxfCurve(const OdDbEntity* self, OdDbDxfFiler* filer, const char16_t* name, const OdGePoint3d& center,
                   const OdGeVector3d& normal);
// The entity's data, then, when the subclass comes next, its items up to the end marker (inside guarded):
// the centre and normal in place, every other code to `item`; `done` answers at the end (none: eOk).
OdResult readDxfCurve(OdDbEntity* self, OdDbDxfFiler* filer, const char16_t* name, OdGePoint3d& center,
                      OdGeVector3d& normal, const std::function<void(int code)>& item,
                      const std::function<OdResult()>& done = {});

// A copy of a shape's geometry through its own block (a clone filer, rewound), for the transformed copy.
OdResult copyShape(const YlShEntity* source, YlShEntity* target);

// The transformed copy of a shape: a clone of its class given the geometry through its own block, then
// transformed; the caller owns the reference handed out.
template <class Shape>
OdResult transformedCopy(const Shape* self, const OdGeMatrix3d& xform, OdDbEntity*& copy) {
  OdRxObjectPtr c = self->clone();
  OdSmartPtr<Shape> shape = Shape::cast(c);
  if (shape.isNull()) return eNotImplementedYet;
  copyShape(self, shape.get());
  shape->transformBy(xform);
  copy = shape.get();
  copy->addRef();
  return eOk;
}

// One audit report with the texts of a shape class.
void reportAudit(OdDbAuditInfo* info, const char16_t* name, const char16_t* value, const char16_t* validation,
                 const OdString& defaultValue);

OdString fmt3(const char16_t* format, const OdGeVector3d& v);

}  // namespace ylsh

// Normalises v in place unless it is of zero length; out receives a copy.
OdGeVector3d& SafeUnitVector(OdGeVector3d& out, OdGeVector3d& v);
// The inverse of m, or m itself when |det| is below the tolerance.
OdGeMatrix3d& SafeInverse(OdGeMatrix3d& out, const OdGeMatrix3d& m, double tol);
