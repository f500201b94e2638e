// 2D entities carried into the XY plane of space, so that the 2D intersections share the 3D code
// (and with it the order of their results).
#pragma once

#include <memory>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeRay2d.h"
#include "Ge/GeRay3d.h"

namespace odge {

inline OdGePoint3d lift(const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, 0.0); }
inline OdGeVector3d lift(const OdGeVector2d& v) { return OdGeVector3d(v.x, v.y, 0.0); }
inline OdGePoint2d drop(const OdGePoint3d& p) { return OdGePoint2d(p.x, p.y); }

// The same kind of straight entity with the same parametrisation.
inline std::unique_ptr<OdGeLinearEnt3d> lift(const OdGeLinearEnt2d& line) {
  const OdGePoint3d p = lift(line.evalPoint(0.0));
  const OdGeVector3d v = lift(line.evalPoint(1.0)) - p;
  switch (line.type()) {
    case OdGe::kLineSeg2d: return std::make_unique<OdGeLineSeg3d>(p, v);
    case OdGe::kRay2d: return std::make_unique<OdGeRay3d>(p, v);
    default: return std::make_unique<OdGeLine3d>(p, v);
  }
}

// The same, built in place (no allocation) for the hot intersection paths.
struct LiftedLinear {
  explicit LiftedLinear(const OdGeLinearEnt2d& line) {
    const OdGePoint3d p = lift(line.evalPoint(0.0));
    const OdGeVector3d v = lift(line.evalPoint(1.0)) - p;
    switch (line.type()) {
      case OdGe::kLineSeg2d: seg.set(p, v); ptr = &seg; break;
      case OdGe::kRay2d: ray.set(p, v); ptr = &ray; break;
      default: unbounded.set(p, v); ptr = &unbounded; break;
    }
  }
  const OdGeLinearEnt3d& get() const { return *ptr; }

  OdGeLine3d unbounded;
  OdGeRay3d ray;
  OdGeLineSeg3d seg;
  const OdGeLinearEnt3d* ptr = nullptr;
};

// A clockwise 2D arc is the 3D arc with normal -Z: the same angles reach the same points.
inline OdGeCircArc3d lift(const OdGeCircArc2d& arc) {
  return OdGeCircArc3d(lift(arc.center()), OdGeVector3d(0.0, 0.0, arc.isClockWise() ? -1.0 : 1.0),
                       lift(arc.refVec()), arc.radius(), arc.startAng(), arc.endAng());
}

inline OdGeEllipArc3d lift(const OdGeEllipArc2d& arc) {
  return OdGeEllipArc3d(lift(arc.center()), lift(arc.majorAxis()), lift(arc.minorAxis()), arc.majorRadius(),
                        arc.minorRadius(), arc.startAng(), arc.endAng());
}

}  // namespace odge

#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbCurve3d.h"
#include "GeInternal.h"

namespace odge {

// Any 2D curve of the kit's kinds as the matching curve of space, with the same parameters.
inline std::unique_ptr<OdGeCurve3d> liftCurve(const OdGeCurve2d& c) {
  if (c.isKindOf(OdGe::kLinearEnt2d)) return lift(static_cast<const OdGeLinearEnt2d&>(c));
  switch (c.type()) {
    case OdGe::kCircArc2d: return std::make_unique<OdGeCircArc3d>(lift(static_cast<const OdGeCircArc2d&>(c)));
    case OdGe::kEllipArc2d: return std::make_unique<OdGeEllipArc3d>(lift(static_cast<const OdGeEllipArc2d&>(c)));
    case OdGe::kNurbCurve2d: {
      const auto& n = static_cast<const OdGeNurbCurve2d&>(c);
      OdGePoint3dArray ctrl;
      OdGeDoubleArray w;
      for (int i = 0; i < n.numControlPoints(); ++i) {
        ctrl.append(lift(n.controlPointAt(i)));
        if (n.isRational()) w.append(n.weightAt(i));
      }
      return std::make_unique<OdGeNurbCurve3d>(n.degree(), n.knots(), ctrl, w, n.isPeriodic());
    }
    default: fail(eNotImplementedYet);
  }
}

}  // namespace odge
