// How a bar cut draws itself in its view: the projected bar, run by run, with its bends as the view
// shows them; the projection and scheme lines of a bar seen across; the marks; and the LIST line.
#include <cmath>

#include "ArcGeometry.h"
#include "BarCutDrawing.h"
#include "BarListing.h"
#include "Ge/GeLine3d.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcCutView.h"
#include "YlRcDraw.h"

using namespace BarCutDrawing;

namespace {

OdGeVector3d unitOf(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// The point of the polyline at the vertex, flat.
bool vertexPoint(const OdDbPolyline* polyline, int index, OdGePoint3d& point) {
  if (index < 0 || static_cast<unsigned>(index) >= polyline->numVerts()) return false;
  OdGePoint2d p;
  polyline->getPointAt(static_cast<unsigned>(index), p);
  point.set(p.x, p.y, 0.0);
  return true;
}

// The single offset polyline of the curve at the distance, with its points at the two vertices.
OdDbPolylinePtr offsetOf(const OdDbPolyline* curve, double distance, int first, int last, OdGePoint3d& a,
                         OdGePoint3d& b) {
  OdRxObjectPtrArray curves;
  if (curve->getOffsetCurves(distance, curves) != eOk || curves.length() != 1) return OdDbPolylinePtr();
  OdDbPolylinePtr offset = OdDbPolyline::cast(curves[0]);
  if (offset.isNull() || !vertexPoint(offset.get(), first, a) || !vertexPoint(offset.get(), last, b))
    return OdDbPolylinePtr();
  return offset;
}

}  // namespace

OdGeMatrix3d InverseOrCopy(const OdGeMatrix3d& matrix, const OdGeTol& tol) {
  return std::fabs(matrix.det()) < tol.equalPoint() ? matrix : matrix.inverse();
}

bool IsPointRun(const OdDbPolyline* polyline, int first, int count) {
  if (count <= 0) return true;
  OdGePoint3d at, other;
  if (!polyline || !vertexPoint(polyline, first, at)) return false;
  for (int i = first + 1; i <= first + count; ++i)
    if (!vertexPoint(polyline, i, other) || !other.isEqualTo(at)) return false;
  return true;
}

int ProjectedBendArc(const OdGePoint3d& B, OdGePoint3d& S, OdGePoint3d& E, const OdGePoint3d& F, double& bulge,
                     int& shape, OdGePoint3d& extra) {
  shape = 0;
  const OdGeVector3d u1 = unitOf(S - B), u2 = unitOf(E - F);
  if (u1.isZeroLength() || u2.isZeroLength()) return 0;
  const OdGeTol loose(0.001, 0.001);
  if (u1.isParallelTo(u2, loose)) {
    // A half turn: redrawn as a half circle of the width of the turn through its middle.
    const OdGeVector3d D = E - S;
    OdGeCircArc3d arc;
    if (ArcFromBulge(S, E, bulge, arc) != eOk) return 0;
    OdGePoint3d M;
    try {
      GetCurveMidPoint(arc, M);
    } catch (const OdError&) {
      return 0;
    }
    const OdGeVector3d w = unitOf(M - arc.center());
    if (w.isZeroLength()) return 0;
    // A turn that the view shows bulging back against the leg: its middle is taken two units back.
    if (!w.isCodirectionalTo(u1, loose)) M -= w * 2.0;
    const OdGePoint3d centre = M - w * (D.length() / 2.0);
    S = centre - D / 2.0;
    E = centre + D / 2.0;
    bulge = BulgeThroughPoints(S, M, E, OdGeVector3d::kZAxis);
    shape = 3;
    return 1;
  }
  OdGePoint3d X;
  if (!OdGeLine3d(B, S).intersectWith(OdGeLine3d(E, F), X)) return 0;
  const double dS = S.distanceTo(X), dE = E.distanceTo(X);
  OdGePoint3d S1 = S, E1 = E;
  if (std::fabs(dS - dE) > 1e-6) {
    // The arc ends at equal distances from the corner; the longer leg keeps a straight piece.
    if (dS > dE) {
      shape = 1;
      S1 = X + unitOf(S - X) * dE;
      extra = S1;
    } else {
      shape = 2;
      E1 = X + unitOf(E - X) * dS;
      extra = E1;
    }
  }
  OdGeVector3d N;
  try {
    N = OdGePlane(B, X, F).normal();
  } catch (const OdError&) {
    return 0;
  }
  OdGePoint3d G;
  const OdGeLine3d fromStart(S1, (S - B).crossProduct(N)), fromEnd(E1, (F - E).crossProduct(N));
  if (!fromStart.intersectWith(fromEnd, G)) {
    if (!fromStart.isParallelTo(fromEnd)) return 0;
    G = S1 + (E1 - S1) / 2.0;
  }
  const OdGePoint3d M = G + unitOf(X - G) * G.distanceTo(S1);
  bulge = BulgeThroughPoints(S1, M, E1, OdGeVector3d::kZAxis);
  return 1;
}

void YlRcBarCut::recordDrawn(const OdGePoint3d& point, OdInt32 kind) {
  drawnPoints.append(point);
  drawnKinds.append(kind);
}

void YlRcBarCut::makeDraw(YlRcDraw* draw, int marker) {
  drawnPoints.clear();
  drawnKinds.clear();
  if (!draw || !drawingVisibility) return;
  // A projection along the cut plane shows nothing.
  if (projectDir.isZeroLength() || cutPlane.isParallelTo(OdGeLine3d(OdGePoint3d::kOrigin, projectDir))) return;
  PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
  if (view.openStatus() == eOk && oblique && view.object()->getBarDrawPerPar()) return;
  if (!vertices || vertices->length() == 0) return;
  // The definition the vertices were computed with (the computation opened it just before).
  PvReoDbObjectPointer<YlRcBarDefinition> definition(m_computedWith.isNull() ? defId : m_computedWith,
                                                     OdDb::kForRead);
  const bool closed = definition.openStatus() == eOk && definition.object()->getCloseStatus() >= 0;
  bool longer = false;
  draw->setSelectionMarker(perpendicular ? marker : -1);
  const bool pointsOnly = drawCutType == Mobrel::kDrawCutPoints && !cutPoints.isEmpty();
  if (!pointsOnly) {
    if (!perpendicular) {
      drawProjectBar(draw);
      return;
    }
    if (drawCutType == Mobrel::kDrawCutProjection && drawCutDiameter == Mobrel::kDrawCutDiameterFilled)
      makeFillLine(draw, longer);
    else if (drawCutType == Mobrel::kDrawCutProjection)
      makeLines(draw);
    else if (drawCutType == Mobrel::kDrawCutScheme && drawCutChoice2 == 0)
      makeSchemeLineDash(draw);
    else if (drawCutType == Mobrel::kDrawCutScheme)
      makeSchemeLineCont(draw);
  }
  switch (drawCutDiameter) {
    case Mobrel::kDrawCutDiameterFilled:
      makeCircleMark(true, draw, closed, longer);
      break;
    case Mobrel::kDrawCutDiameterCross:
      makeCrossMark(draw);
      if (drawCutType == Mobrel::kDrawCutProjection) makeHalfCircleMark(draw);
      break;
    case Mobrel::kDrawCutDiameterCircleCross:
      makeCircleMark(false, draw, closed, true);
      makeCrossMark(draw);
      break;
    default:
      if (drawCutType == Mobrel::kDrawCutProjection && drawCutChoice == 0)
        makeHalfCircleMark(draw);
      else
        makeCircleMark(false, draw, closed, true);
      break;
  }
}

void YlRcBarCut::drawProjectBar(YlRcDraw* draw) {
  const int n = vertices->length();
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  OdDbPolylinePtr P = TracedPolyline(traits);
  const double r = drawDiameter / 2.0;
  int added = 0;
  OdArray<int> starts;
  starts.append(0);
  auto working = [this](int k) { return vertices->getAt(k)->axisPoint; };
  auto inside = [this](int k) { return vertices->getAt(k)->freeSegment; };
  auto bulgeAt = [this](int k) { return vertices->getAt(k)->fillet; };
  // While the host drags the cut, its points follow the insertion point.
  auto placed = [this](const OdGePoint3d& p) {
    OdGePoint2d q(p.x, p.y);
    if (ovedIsDragging()) q += OdGeVector2d(insPoint.x, insPoint.y);
    return q;
  };
  auto add = [&](const OdGePoint3d& p, double bulge) {
    P->addVertexAt(P->numVerts(), placed(p), bulge, -1.0, -1.0);
    ++added;
  };
  for (int k = 0; k < n; ++k) {
    // The first vertex after a run closes that run's last segment: up to where the bar leaves the slab,
    // when the computation found it.
    const bool closing = !spatialBarFlag && k > 0 && inside(k - 1) && !inside(k);
    const bool taken = inside(k) || closing;
    if (!taken) {
      if (!starts.contains(added)) starts.append(added);
      continue;
    }
    unsigned exit = 0;
    if (closing && exitVertices.find(k, exit) && exit < exitPoints.length()) {
      const OdGePoint3d at = exitPoints[exit];
      OdGePoint2d last;
      if (P->numVerts() > 0) P->getPointAt(P->numVerts() - 1, last);
      if (P->numVerts() > 0 && last.isEqualTo(placed(at)))
        P->setBulgeAt(P->numVerts() - 1, 0.0);  // the run ends at its last vertex
      else
        add(at, 0.0);
      continue;
    }
    double bulge = bulgeAt(k);
    int shape = -1, found = 0;
    OdGePoint3d extra;
    if (std::fabs(bulge) > 0.0 && k > 0 && k < n - 2) {
      OdGeVector3d Z = OdGeVector3d::kZAxis;
      if (spatialBarFlag) {
        const OdGeVector3d across = (working(k) - working(k - 1)).crossProduct(working(k) - working(k + 1));
        Z = across.isZeroLength() ? OdGeVector3d() : across.normal();
      }
      Z.transformBy(barMatTransForm);
      // A bend seen obliquely between straight legs is drawn as the view shows it; next to another arc
      // it keeps its bulge.
      const bool seenObliquely = !Z.isZeroLength() && !cutPlane.normal().isParallelTo(Z, OdGeTol(1e-5, 1e-5));
      if (seenObliquely && std::fabs(bulgeAt(k - 1)) < 0.001 && std::fabs(bulgeAt(k + 1)) < 0.001)
        found = ProjectedBendArc(working(k - 1), vertices->getAt(k)->axisPoint, vertices->getAt(k + 1)->axisPoint,
                                 working(k + 2), bulge, shape, extra);
    }
    if (!found) {
      add(working(k), bulgeAt(k));
    } else if (shape == 1) {
      add(working(k), 0.0);
      add(extra, bulge);
    } else if (shape == 2) {
      add(working(k), bulge);
      add(extra, 0.0);
    } else {
      add(working(k), bulge);  // shapes 0 and 3 (the latter at the moved start)
    }
  }
  // A start after which nothing was added draws nothing.
  if (starts.length() > 1 && starts.last() == added) starts.removeLast();
  traits.setFillType(kOdGiFillNever);
  if (drawCutDiameter == Mobrel::kDrawCutDiameterFilled && trueWidth) P->setConstantWidth(drawDiameter);
  for (unsigned l = 0; l < starts.length(); ++l) {
    const int s = starts[l];
    const int c = (l + 1 < starts.length() ? starts[l + 1] : added) - s - 1;
    if (c < 0) continue;
    const OdUInt32 first = static_cast<OdUInt32>(s), count = static_cast<OdUInt32>(c);
    if (c == 0 || (!trueWidth && IsPointRun(P.get(), s, c))) {
      // A run of one place: a filled dot of the drawn diameter (a run of no segment, drawn as a range,
      // would be the whole polyline).
      traits.setFillType(kOdGiFillAlways);
      OdGePoint3d at;
      vertexPoint(P.get(), s, at);
      draw->circle(at, r, OdGeVector3d::kZAxis);
    } else if (!trueWidth) {
      draw->plineSaveAs(P.get(), first, count);
    } else if (drawCutDiameter == Mobrel::kDrawCutDiameterFilled) {
      draw->plineSaveAs(P.get(), first, count);
    } else {
      // The outline: both offsets joined at the ends; a wide polyline where the kit cannot offset.
      bool outlined = false;
      OdGePoint3d a1, b1, a2, b2;
      if (OdDbPolylinePtr O1 = offsetOf(P.get(), r, s, s + c, a1, b1)) {
        draw->plineSaveAs(O1.get(), first, count);
        if (OdDbPolylinePtr O2 = offsetOf(P.get(), -r, s, s + c, a2, b2)) {
          draw->plineSaveAs(O2.get(), first, count);
          const OdGePoint3d startCap[2] = {a1, a2}, endCap[2] = {b1, b2};
          draw->polyline(2, startCap);
          draw->polyline(2, endCap);
          outlined = true;
        }
      }
      if (!outlined) {
        P->setConstantWidth(drawDiameter);
        draw->plineSaveAs(P.get(), first, count);
      }
    }
    // The run's pieces for the row cut's snaps.
    for (int m = s; m < s + c; ++m) {
      const OdDbPolyline::SegType type = P->segType(static_cast<unsigned>(m));
      if (type != OdDbPolyline::kLine && type != OdDbPolyline::kArc) continue;
      const bool arc = type == OdDbPolyline::kArc;
      const double params[3] = {static_cast<double>(m), arc ? m + 0.5 : m + 1.0, m + 1.0};
      const int count = arc ? 3 : 2;
      OdGePoint3d points[3];
      bool all = true;
      for (int j = 0; j < count && all; ++j) all = P->getPointAtParam(params[j], points[j]) == eOk;
      if (!all) continue;
      for (int j = 0; j < count; ++j) recordDrawn(points[j], arc ? 3 + j : j);
    }
  }
}

int YlRcBarCut::makeFillLine(YlRcDraw* draw, bool& longer) {
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setFillType(kOdGiFillAlways);
  ForEachExtreme(*this, drawCutType == Mobrel::kDrawCutScheme && schemeFlag,
                 [&](Orva::ErrorStatus status, const OdGePoint3d* p, const OdGeVector3d&) {
                   if (status == kSinglePoint) return true;
                   OdDbPolylinePtr line = TracedPolyline(traits);
                   line->addVertexAt(0, OdGePoint2d(p[0].x, p[0].y), 0.0, -1.0, -1.0);
                   line->addVertexAt(1, OdGePoint2d(p[1].x, p[1].y), 0.0, -1.0, -1.0);
                   if (trueWidth) line->setConstantWidth(drawDiameter);
                   recordDrawn(p[0], 0);
                   recordDrawn(p[1], 1);
                   draw->plineGSMarker(line.get(), 0, 0);
                   if (p[0].distanceTo(p[1]) > drawDiameter) longer = true;
                   return true;
                 });
  return -1;
}

int YlRcBarCut::makeLines(YlRcDraw* draw) {
  ForEachExtreme(*this, drawCutType == Mobrel::kDrawCutScheme && schemeFlag,
                 [&](Orva::ErrorStatus status, const OdGePoint3d* p, const OdGeVector3d& d) {
                   if (status == kSinglePoint) return true;
                   if (!trueWidth) {
                     draw->polyline(2, p);
                   } else {
                     // The bar's two edges.
                     const OdGeVector3d n = quarterTurn(d);
                     const OdGePoint3d left[2] = {p[0] + n, p[1] + n}, right[2] = {p[0] - n, p[1] - n};
                     draw->polyline(2, left);
                     draw->polyline(2, right);
                   }
                   recordDrawn(p[0], 0);
                   recordDrawn(p[1], 1);
                   return true;
                 });
  return -1;
}

void YlRcBarCut::makeSchemeLineCont(YlRcDraw* draw) {
  ForEachExtreme(*this, drawCutType == Mobrel::kDrawCutScheme && schemeFlag,
                 [&](Orva::ErrorStatus status, const OdGePoint3d* p, const OdGeVector3d& d) {
                   if (status == kSinglePoint) return true;
                   recordDrawn(p[0], 0);
                   recordDrawn(p[1], 1);
                   // From rim to rim of the end marks.
                   const OdGePoint3d line[2] = {p[0] + d, p[1] - d};
                   draw->polyline(2, line);
                   return true;
                 });
}

void YlRcBarCut::makeSchemeLineDash(YlRcDraw* draw) {
  ForEachExtreme(*this, drawCutType == Mobrel::kDrawCutScheme && schemeFlag,
                 [&](Orva::ErrorStatus status, const OdGePoint3d* p, const OdGeVector3d& d) {
                   if (status == kSinglePoint) return true;
                   recordDrawn(p[0], 0);
                   recordDrawn(p[1], 1);
                   OdGePoint3d a = p[0] + d;
                   const OdGePoint3d b = p[1] - d;
                   const double L = a.distanceTo(b);
                   if (L <= drawDiameter - 1e-6) {
                     // Too short for the pattern: two dashes of three eighths, a gap of a quarter.
                     const OdGeVector3d u = unitOf(d) * (L / 8.0);
                     const OdGePoint3d first[2] = {a, a + u * 3.0}, second[2] = {a + u * 5.0, b};
                     draw->polyline(2, first);
                     draw->polyline(2, second);
                     return true;
                   }
                   // Dashes of one and a half drawn diameters, gaps of one, the last cut at the end.
                   const OdGeTol tol(1e-5, 1e-5);
                   for (int dash = 0; dash < 2000; ++dash) {
                     OdGePoint3d end = a + d * 3.0;
                     if (a.distanceTo(end) > a.distanceTo(b)) end = b;
                     const OdGePoint3d piece[2] = {a, end};
                     draw->polyline(2, piece);
                     a += d * 5.0;
                     if (a.isEqualTo(b, tol) || !(b - a).isCodirectionalTo(d, tol)) break;
                   }
                   return true;
                 });
}

void YlRcBarCut::getList(const YlRcBarDefinition* definition, const char16_t* typeText) const {
  if (!definition) return;
  PrintBarListing(definition->getNrItem(), false, typeText, definition->getName(), definition->getBarDiameter(),
                  definition->getLength(true, true, false, 0));
}
