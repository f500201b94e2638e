// The marks at a bar cut's extreme points: circles (open or filled), half circles closing a projection
// line, crosses and the arrow of a scheme line. An end where the bar runs on into a hook or ends freely
// is not marked with a circle but with a tick, or not at all.
#include <cmath>

#include "BarCutDrawing.h"
#include "BarCutGeometry.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "YlRcDraw.h"

using namespace BarCutDrawing;

OdGePoint3dArray BarCutGeometry::FreeEndPoints(const YlRcBarVertexArray* list, const YlRcBarAnchor& start,
                                               const YlRcBarAnchor& end) {
  OdGePoint3dArray points;
  const int n = list ? list->length() : 0;
  if (n < 2) return points;
  auto at = [list](int i) { return list->getAt(i)->axisPoint; };
  // An end segment of 0.01 or less makes no free end.
  if (start.type == 0 && at(0).distanceTo(at(1)) > 0.01) points.append(at(0));
  if (end.type == 0 && at(n - 1).distanceTo(at(n - 2)) > 0.01) points.append(at(n - 1));
  return points;
}

OdGePoint3dArray BarCutGeometry::AnchoredEndPoints(const YlRcBarVertexArray* list, const OdGePoint3d* extremes,
                                                   const YlRcBarAnchor& start, const YlRcBarAnchor& end,
                                                   const OdGeMatrix3d& view) {
  OdGePoint3dArray points;
  const int n = list ? list->length() : 0;
  auto hooked = [](const YlRcBarAnchor& a) { return a.type == 1 || a.type == 6; };
  if (n < 2 || extremes[0].isEqualTo(extremes[1], OdGeTol(1e-5, 1e-10)) || (!hooked(start) && !hooked(end)))
    return points;
  OdGeVector3d a0 = start.type == 0 ? OdGeVector3d() : start.direction;
  OdGeVector3d a1 = end.type == 0 ? OdGeVector3d() : end.direction;
  a0.transformBy(view);
  a1.transformBy(view);
  // Hooks seen end-on hide nothing.
  if (a0.isParallelTo(OdGeVector3d::kZAxis) && a1.isParallelTo(OdGeVector3d::kZAxis)) return points;
  for (int e = 0; e < 2; ++e) {
    OdGePoint3d F = list->getAt(0)->axisPoint, L = list->getAt(n - 1)->axisPoint;
    F.z = L.z = extremes[e].z;
    const bool atFirst = extremes[e].isEqualTo(F), atLast = extremes[e].isEqualTo(L);
    if ((atFirst || atLast) && !(atFirst && a0.isZeroLength()) && !(atLast && a1.isZeroLength()))
      points.append(extremes[e]);
  }
  return points;
}

bool BarCutGeometry::TakeSkippedEndPoint(const OdGePoint3d& point, OdGePoint3dArray& skip) {
  for (unsigned i = 0; i < skip.length() && i < 2; ++i)
    if (point.isEqualTo(skip[i])) {
      skip.removeAt(i);
      return false;
    }
  return true;
}

namespace {

// The ends a mark leaves out. It starts as the free ends (none for the circles of a closed bar); when it
// starts empty it is made again for each result from the anchored ends among its extreme points, and
// after a single point it is made that way from then on.
class SkipList {
public:
  SkipList(const YlRcBarVertexArray* vertices, const YlRcBarAnchor* anchors, const OdGeMatrix3d& view, bool none)
      : m_vertices(vertices), m_anchors(anchors), m_view(view) {
    if (!none) m_points = BarCutGeometry::FreeEndPoints(vertices, anchors[0], anchors[1]);
    m_rebuild = m_points.isEmpty();
  }
  // After each result of the walk.
  void take(Orva::ErrorStatus status, const OdGePoint3d* extremes) {
    if (status == kSinglePoint) {
      m_points.clear();
      m_rebuild = true;
    } else if (m_rebuild) {
      m_points = BarCutGeometry::AnchoredEndPoints(m_vertices, extremes, m_anchors[0], m_anchors[1], m_view);
    }
  }
  // True when the point gets its mark; a point left out is taken off the list.
  bool marks(OdGePoint3d point) {
    point.z = 0.0;
    return BarCutGeometry::TakeSkippedEndPoint(point, m_points);
  }

private:
  const YlRcBarVertexArray* m_vertices;
  const YlRcBarAnchor* m_anchors;
  OdGeMatrix3d m_view;
  OdGePoint3dArray m_points;
  bool m_rebuild = false;
};

}  // namespace

OdGeVector3d YlRcBarCut::getCutXAxisDia() const {
  // Outside any view (or in one without an X axis) the drawing's own X: a zero vector would shrink the
  // marks of single points to nothing.
  OdGeVector3d x = OdGeVector3d::kXAxis;
  PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
  if (view.openStatus() == eOk) {
    OdGePoint3d origin;
    OdGeVector3d viewX, y, z;
    view.object()->getCoordSystem(origin, viewX, y, z);
    if (!viewX.isZeroLength()) x = viewX.normal();
  }
  return x * (drawDiameter / 2.0);
}

void YlRcBarCut::makeArrowMark(const OdGePoint3d& tip, const OdGeVector3d& D, YlRcDraw* draw) {
  const OdGeVector3d N = quarterTurn(D);
  const OdGePoint3d head[3] = {tip - D * 3.0 - N, tip, tip - D * 3.0 + N};
  const OdGePoint3d stem[3] = {tip - D, tip, tip - D * 3.0 + N};
  draw->polyline(3, head);
  draw->polyline(3, stem);
}

void YlRcBarCut::makeCircleMark(bool filled, YlRcDraw* draw, bool closedBar, bool noEndCircles) {
  draw->subEntityTraits().setFillType(filled ? kOdGiFillAlways : kOdGiFillNever);
  const double r = drawDiameter / 2.0;
  const bool scheme = drawCutType == Mobrel::kDrawCutScheme && schemeFlag;
  SkipList skip(vertices, anchors, cutMatrix * barMatTransForm, closedBar);
  ForEachExtreme(*this, scheme, [&](Orva::ErrorStatus status, const OdGePoint3d* extremes, const OdGeVector3d& d) {
    skip.take(status, extremes);
    const bool single = status == kSinglePoint;
    const OdGeVector3d n = quarterTurn(d);
    for (int i = 0; i < (single ? 1 : 2); ++i) {
      const OdGePoint3d& p = extremes[i];
      if (scheme && i == 1) {
        makeArrowMark(p, d, draw);
      } else if (single || trueWidth || drawCutType != Mobrel::kDrawCutProjection) {
        if (skip.marks(p)) {
          draw->circle(p, r, OdGeVector3d::kZAxis);
        } else if (drawCutType == Mobrel::kDrawCutScheme) {
          // A stub of half the drawn diameter pointing into the scheme line.
          const OdGePoint3d stub[2] = {p, i == 0 ? p + d : p - d};
          draw->polyline(2, stub);
        } else {
          const OdGePoint3d tick[2] = {p + n, p - n};
          draw->polyline(2, tick);
        }
      } else if (!noEndCircles && skip.marks(p)) {
        draw->circle(p, r, OdGeVector3d::kZAxis);
      }
      recordDrawn(p, 2);
    }
    return true;
  });
}

void YlRcBarCut::makeHalfCircleMark(YlRcDraw* draw) {
  const double r = drawDiameter / 2.0;
  const bool scheme = drawCutType == Mobrel::kDrawCutScheme && schemeFlag;
  SkipList skip(vertices, anchors, cutMatrix * barMatTransForm, false);
  ForEachExtreme(*this, scheme, [&](Orva::ErrorStatus status, const OdGePoint3d* extremes, const OdGeVector3d& along) {
    skip.take(status, extremes);
    const bool single = status == kSinglePoint;
    const OdGeVector3d d = single ? getCutXAxisDia() : along;
    const OdGeVector3d n = quarterTurn(d);
    // Two halves also at a single point, facing away from each other.
    for (int i = 0; i < 2; ++i) {
      const OdGePoint3d& p = extremes[i];
      if (scheme && i == 1) {
        makeArrowMark(p, d, draw);
        recordDrawn(p, 2);
      } else if (trueWidth) {
        if (skip.marks(p)) {
          draw->circularArc(p + n, p + d * (2.0 * i - 1.0), p - n, kOdGiArcSimple);
        } else {
          const OdGePoint3d tick[2] = {p + n, p - n};
          draw->polyline(2, tick);
        }
        recordDrawn(p, 2);
      } else if (drawCutType == Mobrel::kDrawCutProjection && single && i == 0 && skip.marks(p)) {
        // A single point's circle once: the second half would draw it again.
        draw->circle(p, r, OdGeVector3d::kZAxis);
        recordDrawn(p, 2);
      }
    }
    return true;
  });
}

void YlRcBarCut::makeCrossMark(YlRcDraw* draw) {
  const bool scheme = drawCutType == Mobrel::kDrawCutScheme && schemeFlag;
  SkipList skip(vertices, anchors, cutMatrix * barMatTransForm, false);
  ForEachExtreme(*this, scheme, [&](Orva::ErrorStatus status, const OdGePoint3d* extremes, const OdGeVector3d& along) {
    skip.take(status, extremes);
    const bool single = status == kSinglePoint;
    OdGeVector3d d = single ? quarterTurn(getCutXAxisDia()) : along;
    const OdGeVector3d arrow = d;
    for (int i = 0; i < (single ? 1 : 2); ++i) {
      const OdGePoint3d& p = extremes[i];
      if (scheme && i == 1) {
        makeArrowMark(p, arrow, draw);
        recordDrawn(p, 2);
      } else if (skip.marks(p)) {
        // Two lines of the drawn diameter across each other.
        const OdGePoint3d first[2] = {p + d, p - d};
        draw->polyline(2, first);
        d = quarterTurn(d);
        const OdGePoint3d second[2] = {p + d, p - d};
        draw->polyline(2, second);
        recordDrawn(p, 2);
      }
    }
    return true;
  });
}
