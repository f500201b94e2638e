// Host geometry conversions.
#include "OvGe.h"

OdGeTol& OvGeContext::gTol = OdGeContext::gTol;

namespace {

// A host entity of the kind of a kit entity: a copy through the host class of that kind.
template <class Host, class Kit>
Host* as(const Kit* e) {
  return new Host(*static_cast<const Kit*>(e));
}

}  // namespace

namespace AsOvGe {

OvGePoint3d point3d(const OdGePoint3d& point) { return OvGePoint3d(point); }
OvGePoint2d point2d(const OdGePoint2d& point) { return OvGePoint2d(point); }
OvGeVector3d vector3d(const OdGeVector3d& vector) { return OvGeVector3d(vector); }
OvGePoint3dArray point3dArray(const OdGePoint3dArray& points) { return points; }
OvGeDoubleArray doubleArray(const OdGeDoubleArray& values) { return values; }
OvGeMatrix3d matrix3d(const OdGeMatrix3d& matrix) { return OvGeMatrix3d(matrix); }

OvGeEntity3d* entity3d(const OdGeEntity3d* e) {
  if (!e) return nullptr;
  switch (e->type()) {
    case OdGe::kLine3d: return as<OvGeLine3d>(static_cast<const OdGeLine3d*>(e));
    case OdGe::kLineSeg3d: return as<OvGeLineSeg3d>(static_cast<const OdGeLineSeg3d*>(e));
    case OdGe::kRay3d: return as<OvGeRay3d>(static_cast<const OdGeRay3d*>(e));
    case OdGe::kCircArc3d: return as<OvGeCircArc3d>(static_cast<const OdGeCircArc3d*>(e));
    case OdGe::kEllipArc3d: return as<OvGeEllipArc3d>(static_cast<const OdGeEllipArc3d*>(e));
    case OdGe::kNurbCurve3d: return as<OvGeNurbCurve3d>(static_cast<const OdGeNurbCurve3d*>(e));
    case OdGe::kPolyline3d: return as<OvGePolyline3d>(static_cast<const OdGePolyline3d*>(e));
    case OdGe::kCompositeCurve3d: return as<OvGeCompositeCurve3d>(static_cast<const OdGeCompositeCurve3d*>(e));
    case OdGe::kPlane: return as<OvGePlane>(static_cast<const OdGePlane*>(e));
    default: return e->copy();
  }
}

OvGeEntity2d* entity2d(const OdGeEntity2d* e) {
  if (!e) return nullptr;
  switch (e->type()) {
    case OdGe::kLine2d: return as<OvGeLine2d>(static_cast<const OdGeLine2d*>(e));
    case OdGe::kLineSeg2d: return as<OvGeLineSeg2d>(static_cast<const OdGeLineSeg2d*>(e));
    case OdGe::kCircArc2d: return as<OvGeCircArc2d>(static_cast<const OdGeCircArc2d*>(e));
    default: return e->copy();
  }
}

}  // namespace AsOvGe

namespace AsOdGe {

OdGePoint3d point3d(const OvGePoint3d& point) { return point; }
OdGePoint2d point2d(const OvGePoint2d& point) { return point; }
OdGeVector3d vector3d(const OvGeVector3d& vector) { return vector; }
OdGePoint3dArray point3dArray(const OvGePoint3dArray& points) { return points; }
OdGeMatrix3d matrix3d(const OvGeMatrix3d& matrix) { return matrix; }

OdGeEntity3d* entity3d(const OvGeEntity3d* e) {
  if (!e) return nullptr;
  switch (e->type()) {
    case OdGe::kLine3d: return new OdGeLine3d(*static_cast<const OdGeLine3d*>(e));
    case OdGe::kLineSeg3d: return new OdGeLineSeg3d(*static_cast<const OdGeLineSeg3d*>(e));
    case OdGe::kRay3d: return new OdGeRay3d(*static_cast<const OdGeRay3d*>(e));
    case OdGe::kCircArc3d: return new OdGeCircArc3d(*static_cast<const OdGeCircArc3d*>(e));
    case OdGe::kEllipArc3d: return new OdGeEllipArc3d(*static_cast<const OdGeEllipArc3d*>(e));
    case OdGe::kNurbCurve3d: return new OdGeNurbCurve3d(*static_cast<const OdGeNurbCurve3d*>(e));
    case OdGe::kPolyline3d: return new OdGePolyline3d(*static_cast<const OdGePolyline3d*>(e));
    case OdGe::kCompositeCurve3d: return new OdGeCompositeCurve3d(*static_cast<const OdGeCompositeCurve3d*>(e));
    case OdGe::kPlane: return new OdGePlane(*static_cast<const OdGePlane*>(e));
    default: return e->copy();
  }
}

}  // namespace AsOdGe
