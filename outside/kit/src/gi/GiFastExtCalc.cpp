// The extents calculator. Curves are bounded exactly (a circle under an affine transform is an
// ellipse c + cos(a) U + sin(a) V whose coordinate extremes are at a = atan2(V_i, U_i)); texts by the
// box of their measured extents; everything else by its points.
#include "GiFastExtCalc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "GiInternal.h"

namespace {

// The world draw a nested drawable draws into: its primitives go to the calculator.
class ExtWorldDraw : public kitgi::Owned<OdGiWorldDraw> {
public:
  // The pointer is borrowed. The calculator owns its Impl and the Impl owns this draw, so the
  // calculator outlives it.
  explicit ExtWorldDraw(OdGiFastExtCalc* calc) : m_calc(calc) {}
  OdGiRegenType regenType() const override { return kOdGiForExtents; }
  bool regenAbort() const override { return false; }
  OdGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
  // Raw and world geometry are both the calculator itself, so what a nested drawable draws passes
  // through the same transform stack and grows the same box.
  OdGiGeometry& rawGeometry() const override { return *m_calc; }
  bool isDragging() const override { return false; }
  double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  OdUInt32 numberOfIsolines() const override { return 0; }
  OdGiContext* context() const override { return m_calc->context(); }
  OdGiWorldGeometry& geometry() const override { return *m_calc; }

private:
  OdGiFastExtCalc* m_calc;
  // Mutable because subEntityTraits() is const but has to hand out a reference that can be written
  // to.
  mutable kitgi::Traits m_traits;
};

}  // namespace

struct OdGiFastExtCalc::Impl {
  explicit Impl(OdGiFastExtCalc* calc) : draw(calc) {}

  OdGiContext* context = nullptr;
  OdGeExtents3d extents;
  // Product of the transforms pushed so far, from model to world; the vector below keeps the
  // earlier products for popping.
  OdGeMatrix3d transform;
  std::vector<OdGeMatrix3d> transforms;
  ExtWorldDraw draw;

  void addModel(const OdGePoint3d& p) {
    // transformBy changes the point it is called on, hence the copy.
    OdGePoint3d w(p);
    extents.addPoint(w.transformBy(transform));
  }
  void addPoints(OdInt32 count, const OdGePoint3d* points) {
    for (OdInt32 i = 0; points && i < count; ++i) addModel(points[i]);
  }
  // The arc c + r (cos(a) u + sin(a) v), a from 0 to sweep, with u the start direction.
  void addArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, const OdGeVector3d& startVector,
              double sweep) {
    // Without a normal the arc has no plane, so nothing is added.
    if (normal.isZeroLength()) return;
    const OdGeVector3d n = normal.normal();
    // Takes out the part of the start vector along the normal, so that u lies in the arc's plane.
    // A start vector parallel to the normal leaves nothing, and a perpendicular direction is used
    // instead.
    OdGeVector3d u = startVector - n * startVector.dotProduct(n);
    if (u.isZeroLength()) u = n.perpVector();
    u.normalize();
    const OdGeVector3d v = n.crossProduct(u);
    OdGePoint3d c(center);
    c.transformBy(transform);
    // An affine map sends the centre as a point and the two radius vectors as vectors, so
    // non-uniform scale and shear are covered as well.
    const OdGeVector3d U = transform * (u * radius);
    const OdGeVector3d V = transform * (v * radius);
    auto at = [&](double a) { extents.addPoint(c + U * std::cos(a) + V * std::sin(a)); };
    const double lo = sweep < 0.0 ? sweep : 0.0;
    const double hi = sweep < 0.0 ? 0.0 : sweep;
    // The ends are always added, because an arc that stops short of an extreme is bounded by its
    // ends.
    at(lo);
    at(hi);
    for (int i = 0; i < 3; ++i) {
      // Angle at which coordinate i peaks. With radius 2, u along X and v along Y, x gives
      // atan2(0, 2) = 0 and y gives atan2(2, 0) = pi/2; half a turn further on are the minima.
      const double base = std::atan2(V[i], U[i]);
      // The base lies between -pi and pi, so four half turns each way reach at least from -3 pi to
      // 3 pi. That covers sweeps of up to a full turn in either direction.
      for (int k = -4; k <= 4; ++k) {
        const double a = base + k * OdaPI;
        if (a > lo && a < hi) at(a);
      }
    }
  }
};

// The Impl receives this while the calculator is still being built, and only stores it.
OdGiFastExtCalc::OdGiFastExtCalc() : m_impl(std::make_unique<Impl>(this)) {}
OdGiFastExtCalc::~OdGiFastExtCalc() = default;

void OdGiFastExtCalc::setContext(OdGiContext* context) { m_impl->context = context; }
OdGiContext* OdGiFastExtCalc::context() const { return m_impl->context; }
// Replaces the caller's box; it does not merge with what was in it.
void OdGiFastExtCalc::getExtents(OdGeExtents3d& extents) const { extents = m_impl->extents; }
// Clears the box alone: the context and the pushed transforms stay in force.
void OdGiFastExtCalc::resetExtents() { m_impl->extents = OdGeExtents3d(); }

OdGeMatrix3d OdGiFastExtCalc::getModelToWorldTransform() const { return m_impl->transform; }
OdGeMatrix3d OdGiFastExtCalc::getWorldToModelTransform() const { return m_impl->transform.inverse(); }

void OdGiFastExtCalc::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
  m_impl->addArc(center, radius, normal, normal.perpVector(), Oda2PI);
}

void OdGiFastExtCalc::circle(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint,
                             const OdGePoint3d& thirdPoint) {
  try {
    const OdGeCircArc3d arc(firstPoint, secondPoint, thirdPoint);
    circle(arc.center(), arc.radius(), arc.normal());
  } catch (...) {
    // When no circle can be built through the points, the points themselves are counted.
    const OdGePoint3d points[3] = {firstPoint, secondPoint, thirdPoint};
    m_impl->addPoints(3, points);
  }
}

void OdGiFastExtCalc::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                  const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) {
  m_impl->addArc(center, radius, normal, startVector, sweepAngle);
  // A sector also has the two radii, which meet at the centre. A chord needs nothing more, since a
  // box holding both ends holds the line between them.
  if (arcType == kOdGiArcSector) m_impl->addModel(center);
}

void OdGiFastExtCalc::circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint,
                                  const OdGePoint3d& thirdPoint, OdGiArcType arcType) {
  try {
    const OdGeCircArc3d arc(firstPoint, secondPoint, thirdPoint);
    circularArc(arc.center(), arc.radius(), arc.normal(), firstPoint - arc.center(), arc.endAng() - arc.startAng(),
                arcType);
  } catch (...) {
    const OdGePoint3d points[3] = {firstPoint, secondPoint, thirdPoint};
    m_impl->addPoints(3, points);
  }
}

void OdGiFastExtCalc::polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d*, OdGsMarker) {
  m_impl->addPoints(numVertices, vertexList);
}

void OdGiFastExtCalc::polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) {
  m_impl->addPoints(numVertices, vertexList);
}

void OdGiFastExtCalc::pline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) {
  const unsigned int verts = polyline.numVerts();
  // Four vertices make four segments when closed and three when open; none make none, which the
  // test keeps from wrapping below zero.
  const unsigned int segs = polyline.isClosed() ? verts : (verts ? verts - 1 : 0);
  // A numSegs of 0 means up to the last segment.
  const unsigned int last = numSegs ? std::min<unsigned int>(segs, fromIndex + numSegs) : segs;
  // One vertex of an open polyline has no segment, so its point is taken from the plane, raised by
  // the elevation and turned into model space.
  if (verts == 1) {
    OdGePoint2d p;
    polyline.getPointAt(0, p);
    m_impl->addModel(OdGePoint3d(p.x, p.y, polyline.elevation()).transformBy(OdGeMatrix3d::planeToWorld(polyline.normal())));
    return;
  }
  for (unsigned int i = fromIndex; i < last; ++i) {
    if (polyline.segType(i) == OdGiPolyline::kArc) {
      OdGeCircArc3d arc;
      polyline.getArcSegAt(i, arc);
      // The arc's angles are measured from refVec, so turning refVec by the start angle gives the
      // direction addArc starts from.
      m_impl->addArc(arc.center(), arc.radius(), arc.normal(), arc.refVec().rotateBy(arc.startAng(), arc.normal()),
                     arc.endAng() - arc.startAng());
    } else {
      OdGeLineSeg3d line;
      polyline.getLineSegAt(i, line);
      m_impl->addModel(line.startPoint());
      m_impl->addModel(line.endPoint());
    }
  }
}

void OdGiFastExtCalc::shape(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d&, int,
                            const OdGiTextStyle*) {
  // Only the insertion point counts; the glyph is not measured.
  m_impl->addModel(position);
}

void OdGiFastExtCalc::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                           double height, double width, double oblique, const OdString& msg) {
  OdGiTextStyle style;
  style.setTextSize(height);
  style.setXScale(width);
  style.setObliquingAngle(oblique);
  text(position, normal, direction, msg.c_str(), -1, false, &style);
}

void OdGiFastExtCalc::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                           const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) {
  const OdGiTextStyle style = pTextStyle ? *pTextStyle : OdGiTextStyle();
  const OdUInt32 flags = raw ? kOdGiRawText : 0;
  OdGePoint3d lo, hi;
  // The context measures first if there is one, so a context with its own textExtentsBox decides
  // the size.
  if (m_impl->context) {
    m_impl->context->textExtentsBox(style, msg, length, flags, lo, hi);
  } else {
    odgiTextExtents(style, msg, length, flags, lo, hi);
  }
  OdGeVector3d x = direction.isZeroLength() ? OdGeVector3d::kXAxis : direction.normal();
  const OdGeVector3d n = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
  const OdGeVector3d y = n.crossProduct(x).normal();
  // All four corners are needed once the text is turned. A box from (0,0) to (4,1) turned by 45
  // degrees has its lowest x at corner (0,1) and its highest at (4,0), neither of them lo or hi.
  for (double cx : {lo.x, hi.x}) {
    for (double cy : {lo.y, hi.y}) m_impl->addModel(position + x * cx + y * cy);
  }
}

void OdGiFastExtCalc::xline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) {
  // The line has no end, so the two defining points stand for it and keep the box finite.
  m_impl->addModel(firstPoint);
  m_impl->addModel(secondPoint);
}

void OdGiFastExtCalc::ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) {
  m_impl->addModel(basePoint);
  m_impl->addModel(throughPoint);
}

// An affine transform keeps that property, so transforming the control points is enough; the box
// may be larger than the curve.
void OdGiFastExtCalc::nurbs(const OdGeNurbCurve3d& nurbsCurve) {
  // The curve lies in the hull of its control points.
  for (int i = 0; i < nurbsCurve.numControlPoints(); ++i) m_impl->addModel(nurbsCurve.controlPointAt(i));
}

void OdGiFastExtCalc::ellipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointsOverrides,
                               OdGiArcType arcType) {
  OdGeInterval interval;
  ellipArc.getInterval(interval);
  const int steps = 64;
  // Both ends are included, which makes 65 samples for 64 steps.
  for (int i = 0; i <= steps; ++i) {
    const double t = interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * i / steps;
    m_impl->addModel(ellipArc.evalPoint(t));
  }
  // Must point to two points. They are added to the sampled ends and do not replace them.
  if (endPointsOverrides) {
    m_impl->addModel(endPointsOverrides[0]);
    m_impl->addModel(endPointsOverrides[1]);
  }
  if (arcType == kOdGiArcSector) m_impl->addModel(ellipArc.center());
}

void OdGiFastExtCalc::mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData*,
                           const OdGiFaceData*, const OdGiVertexData*) {
  m_impl->addPoints(numRows * numColumns, vertexList);
}

void OdGiFastExtCalc::shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32, const OdInt32*,
                            const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) {
  // Counts every vertex, whether or not a face refers to it.
  m_impl->addPoints(numVertices, vertexList);
}

void OdGiFastExtCalc::worldLine(const OdGePoint3d points[2]) {
  // These points are already in world space, so the model transform is bypassed.
  m_impl->extents.addPoint(points[0]);
  m_impl->extents.addPoint(points[1]);
}

void OdGiFastExtCalc::pushModelTransform(const OdGeMatrix3d& xfm) {
  m_impl->transforms.push_back(m_impl->transform);
  // Multiplying on the right makes the newest transform act first. After pushing a move by 10 in x
  // and then a scale by 2, the point x = 1 goes to 2 and then to 12.
  m_impl->transform = m_impl->transform * xfm;
}

void OdGiFastExtCalc::pushModelTransform(const OdGeVector3d& normal) {
  pushModelTransform(OdGeMatrix3d::planeToWorld(normal));
}

void OdGiFastExtCalc::popModelTransform() {
  // A pop without a push is ignored and leaves the current transform alone.
  if (m_impl->transforms.empty()) return;
  m_impl->transform = m_impl->transforms.back();
  m_impl->transforms.pop_back();
}

// Clipping is not applied: clipped-away geometry still counts towards the box.
bool OdGiFastExtCalc::pushClipBoundary(OdGiClipBoundary*) { return false; }
void OdGiFastExtCalc::popClipBoundary() {}

void OdGiFastExtCalc::draw(const OdGiDrawable* pDrawable) {
  if (!pDrawable) return;
  // Attributes come first, as the drawable may rely on them in worldDraw. The result of worldDraw
  // is not used, so no viewport-dependent drawing follows.
  pDrawable->setAttributes(&m_impl->draw.subEntityTraits());
  pDrawable->worldDraw(&m_impl->draw);
}
