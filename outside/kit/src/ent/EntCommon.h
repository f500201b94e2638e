// Inner helpers shared by the entity sources.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "DbCurve.h"
#include "DbFiler.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeScale3d.h"

namespace kitent {
constexpr double kPi = 3.14159265358979323846;
constexpr double k2Pi = 6.28318530717958647692;

// Registers the entity classes once (on first use of any of them, or when the library loads).
void ensureClasses();

struct GeDeleter {
  void operator()(OdGeEntity3d* e) const { delete e; }
};
typedef std::unique_ptr<OdGeCurve3d, GeDeleter> GeCurvePtr;

// A piece of a curve for intersections: reversed pieces run against the entity's direction.
struct Piece {
  GeCurvePtr curve;
  bool reversed = false;
};
typedef std::vector<Piece> Pieces;

// The pieces of an entity's curve (extended when asked); false when it has none.
bool piecesOf(const OdDbEntity* entity, bool extend, Pieces& pieces);
// Intersections of a's pieces with b's, in a's order, equal neighbours merged.
void intersectPieces(const Pieces& a, const Pieces& b, OdGePoint3dArray& points);
// Points keyed by a parameter: appended in increasing key (stable), those equal to a point already in out
// dropped.
void appendKeyed(std::vector<std::pair<double, OdGePoint3d>>& keyed, OdGePoint3dArray& out);
// Intersections of two geometry curves, in increasing parameter of a.
void intersectCurves(const OdGeCurve3d& a, const OdGeCurve3d& b, OdGePoint3dArray& points);

inline bool isFiniteVal(double v) { return std::isfinite(v); }
inline bool isFiniteVal(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool isFiniteVal(const OdGeVector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool isFiniteVal(const OdGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool isFiniteVal(const OdGeScale3d& s) { return std::isfinite(s.sx) && std::isfinite(s.sy) && std::isfinite(s.sz); }

// Distance below which a point counts as on the curve: scaled with the coordinates, as computed points
// carry rounding in proportion to them.
double onTol(const OdGePoint3d& p);
// Angle in [0, 2 pi).
double normAngle(double a);
// A unit normal; a zero or non-finite vector throws OdError(eInvalidInput).
OdGeVector3d unitNormal(const OdGeVector3d& v);
// The entity frame of a normal: the arbitrary-axis X and Y axes.
OdGeVector3d ocsXAxis(const OdGeVector3d& normal);
OdGeMatrix3d ocsToWorld(const OdGeVector3d& normal, double elevation = 0.0);
OdGeMatrix3d worldToOcs(const OdGeVector3d& normal, double elevation = 0.0);
// A placement by position, normal, rotation about it from the normal's arbitrary X axis, and scale
// (an insert's, an underlay's): the matrix from the placed thing's own coordinates to world.
struct Placement {
  OdGePoint3d position;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double rotation = 0.0;
  OdGeScale3d scale = OdGeScale3d(1.0, 1.0, 1.0);
};
OdGeMatrix3d placementMatrix(const Placement& p);
// The placement of a matrix whose axes are perpendicular and not zero (false otherwise): a mirror turns
// the normal over and gives a negative z scale.
bool placementOf(const OdGeMatrix3d& m, Placement& p);
// Whether the matrix scales every direction alike (a rigid motion, mirroring or uniform scaling).
bool isUniform(const OdGeMatrix3d& m);
// Transforms a unit normal as the direction normal to a transformed plane.
OdGeVector3d transformNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal);
// The same, answering false instead of throwing where the matrix flattens the plane.
bool tryTransformNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal, OdGeVector3d& result);
// The principal semi-axes (major first) of the ellipse with the conjugate semi-diameters u and v;
// answers the parameter t of the major axis: major = u cos t + v sin t.
double principalAxes(const OdGeVector3d& u, const OdGeVector3d& v, OdGeVector3d& major, OdGeVector3d& minor);
// The thickness after a transformation: the thickness vector transformed, measured along the new normal.
inline double transformThickness(const OdGeMatrix3d& m, const OdGeVector3d& normal, double thickness,
                                 const OdGeVector3d& newNormal) {
  return (m * (normal * thickness)).dotProduct(newNormal);
}

// Class-local format versions of the DWG fields; a newer one cannot be read.
OdResult readVersion(OdDbDwgFiler* filer, OdInt16 known);
void writeVersion(OdDbDwgFiler* filer, OdInt16 version);

// A count, then that many values (read or written by the given filer call). A negative count is
// eInvalidInput, a read that fails the filer's error. The values grow as they are read, never by the
// count: a damaged count stops at the filer's first error and takes no more room than the data holds.
template <class Array, class Value>
OdResult readCounted(OdDbDwgFiler* filer, Array& out, Value (OdDbDwgFiler::*read)()) {
  const OdInt32 n = filer->rdInt32();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (n < 0) return eInvalidInput;
  for (OdInt32 i = 0; i < n; ++i) {
    Value v = (filer->*read)();
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    out.append(v);
  }
  return eOk;
}
template <class Array, class Value>
void writeCounted(OdDbDwgFiler* filer, const Array& values, void (OdDbDwgFiler::*write)(Value)) {
  filer->wrInt32(static_cast<OdInt32>(values.size()));
  for (const auto& v : values) (filer->*write)(v);
}

// DXF angles are in degrees.
inline double toDegrees(double rad) { return rad * 180.0 / kPi; }
inline double toRadians(double deg) { return deg * kPi / 180.0; }
void wrNormal(OdDbDxfFiler* filer, const OdGeVector3d& normal);
// Reads a normal (group 210 and the like); a zero vector keeps the current one.
OdGeVector3d rdNormal(OdDbDxfFiler* filer, const OdGeVector3d& current);
// Notes that the group just read held a value the entity refuses (it keeps its default): a file reader
// warns of it.
void refuseDxfValue(OdDbDxfFiler* filer);
// The same for the group of that code: a coordinate read with its point, or a value checked after the reading.
void refuseDxfValue(OdDbDxfFiler* filer, int code);
// The same from a drawing file's reader: the value of that DXF group was stored, refused and replaced.
void refuseFileValue(OdDbDwgFiler* filer, int code);
// The current group's number where the entity's setter would take it (finite, and not negative or above
// zero as asked); otherwise fallback, the value noted as refused.
enum class DxfRange { kFinite, kNotNegative, kPositive };
double rdDxfNumber(OdDbDxfFiler* filer, double fallback, DxfRange range = DxfRange::kFinite);
// The same for a number a drawing file's stream held: the value itself where the setter would take it,
// otherwise fallback, the value noted as refused under the DXF group code that carries it.
double takeFileNumber(OdDbDwgFiler* filer, double value, double fallback, int code, DxfRange range = DxfRange::kFinite);

// A new entity of the class with the source's properties.
template <class T>
OdSmartPtr<T> newLike(const OdDbEntity* source) {
  OdSmartPtr<T> e = T::createObject();
  if (source) e->setPropertiesFrom(source);
  return e;
}
}  // namespace kitent

class OdGeCircArc3d;
class OdGeExtents3d;
namespace kitent {
// Adds the arc's end points and its extreme points along the world axes.
void addArcExtents(const OdGeCircArc3d& arc, OdGeExtents3d& ext);
// Adds the extents moved along the normal by the thickness (the top of an extruded entity).
void addThicknessExtents(const OdGeVector3d& normal, double thickness, OdGeExtents3d& ext);
}  // namespace kitent

namespace kitent {
// A stored unit vector as it is (normalising again could change its last bits), others normalised.
inline OdGeVector3d keepUnit(const OdGeVector3d& v) { return std::fabs(v.length() - 1.0) <= 1e-12 ? v : v.normal(); }
}  // namespace kitent

class OdDbObjectId;
namespace kitent {
// Runs walk inside the block as the walks through nested references enter theirs (drawing, extents,
// explode): not for a block being walked already further out (a cycle), nor deeper than those walks go,
// nor past the references one walk enters. Whether walk ran.
bool withinBlock(const OdDbObjectId& block, const std::function<void()>& walk);
}  // namespace kitent
