/*
 * Turns a picked path into a bar axis set off by concrete covers, asking the user either for one
 * side of the whole path or for a cover per segment. Both routes work on the shared GlobalStruct:
 * they read the picked points and arc starts, store the extensions, and hand over to
 * RecalcDialogSegments for the axis. The per-segment route first computes the offset directions,
 * then asks for the start, the segments and the end in path order, each answer becoming the next
 * default. A refused question ends it with false before the axis is recalculated.
 */
#include <cmath>

#include "BarAxis.h"
#include "BarFromDrawing.h"
#include "BarGeometry.h"
#include "BarInput.h"
#include "BarInputCommon.h"
#include "BarInputJigs.h"
#include "BarModelSpace.h"
#include "BarViewServices.h"
#include "CallFunctions.h"
#include "GlobalStruct.h"
#include "TZDataBar.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "sds.h"

using namespace barinput;

namespace {

// The tangent at the start of the arc a-b-c, turned the way of `towards`; the chord when the points are
// not an arc.
OdGeVector3d arcTangentAt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          const OdGeVector3d& towards) {
  // The tangent is the radius at a turned by a right angle, which leaves its sense open; the sign
  // of the dot product with towards settles it.
  OdGeCircArc3d arc;
  if (!ArcThrough(a, b, c, arc)) return towards;
  const OdGeVector3d tangent = Unit(TurnLeft(a - arc.center()));
  return tangent.dotProduct(towards) < 0.0 ? -tangent : tangent;
}

// Mode 2's offset directions: each straight segment's direction points away from the side on which the
// neighbouring point lies; an arc's middle direction points outwards from its centre.
void segmentCoverDirections() {
  // Keeps one direction per point, so that entry i belongs to the segment starting at point i. For
  // (0,0), (100,0), (100,100) the first segment's neighbour lies at +Y, giving (0,-1), and the
  // second's lies at -X, giving (1,0).
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& p = g.barPoints;
  const int n = static_cast<int>(p.length());
  g.pointDirections.setLogicalLength(0);
  OdGeVector3d d;
  for (int i = 0; i < n; ++i) {
    if (Listed(g.arcStarts, i) && i + 2 < n) {
      // The arc's start point repeats the direction of the segment before it, or a zero vector
      // when the path begins with the arc; the outward direction goes to the middle point. The
      // extra step of i then skips that middle point.
      g.pointDirections.append(d);
      OdGeCircArc3d arc;
      d = ArcThrough(p[i], p[i + 1], p[i + 2], arc) ? Unit(p[i + 1] - arc.center()) : OdGeVector3d();
      g.pointDirections.append(d);
      ++i;
      continue;
    }
    if (i < n - 1) {
      d = TurnLeft(p[i] - p[i + 1]);
      // The last segment of a two-segment path has no point beyond it: it takes the one before it too,
      // so that both segments lie on the same side.
      if (i >= 2 || (i == 1 && i + 2 >= n))
        d = ProjectVectorOnto(p[i - 1] - p[i], d);
      else if (i < n - 2)
        d = ProjectVectorOnto(p[i + 2] - p[i + 1], d);
      // The projection points to the neighbour's side, hence the minus. A path of two points has
      // no neighbour, and its direction is simply the reversed perpendicular.
      d = -Unit(d);
      g.pointDirections.append(d);
    } else {
      // The last point starts no segment; its zero vector keeps the array as long as the point
      // list.
      g.pointDirections.append(OdGeVector3d());
    }
  }
}

// One cover asked with an arrow at the point; 5100 or 5000 with the value (the default for 5000).
int32_t askCover(const OdString& prompt, const OdGePoint3d& at, const OdGeVector3d& arrow, double size,
                 double& value, double fallback, bool resetInput) {
  const OdDbObjectId marker = showArrow(at, arrow, size);
  // A failed sds_initget leaves value untouched, and the marker has to be erased here too, as on
  // the normal way out.
  if (resetInput && sds_initget(0, nullptr) != RTNORM) {
    eraseArrow(marker);
    return RTERROR;
  }
  UnitsAndInputs units;
  double answer = 0.0;
  const int32_t rc = units.tzGetDistScale(&answer, &TheGlobalStruct().scaleFactor, prompt.c_str(), nullptr, fallback);
  eraseArrow(marker);
  value = rc == RTNORM ? answer : fallback;
  return rc;
}

// RTNONE counts as an answer because askCover has already put the fallback into value.
bool answered(int32_t rc) { return rc == RTNORM || rc == RTNONE; }

}  // namespace

// The larger of a multiple of the diameter and a fixed length, both from the chosen standard: with
// a factor of 1.5 and a length of 20, a diameter of 10 gives 20 and one of 16 gives 24. An
// unlisted standard gives 0. The diameter is a by-value copy, so converting it does not touch the
// caller's.
double MinCoverInDisplayUnits(double diameter) {
  UnitsAndInputs units;
  units.rozmerProUlozeni(nullptr, &diameter);
  TZDataConcrete concrete;
  CallGetConcreteSettings(concrete);
  const TZDataBar& bar = concrete.dataBar;
  double cover = 0.0;
  switch (concrete.Standard) {
    case TZDataConcrete::kCSN: cover = std::fmax(bar.CoverDiaMinCSN * diameter, bar.CoverLenMinCSN); break;
    case TZDataConcrete::kEUR: cover = std::fmax(bar.CoverDiaMinEUR * diameter, bar.CoverLenMinEUR); break;
    case TZDataConcrete::kDIN: cover = std::fmax(bar.CoverDiaMinDIN * diameter, bar.CoverLenMinDIN); break;
    case TZDataConcrete::kBS: cover = std::fmax(bar.CoverDiaMinBS * diameter, bar.CoverLenMinBS); break;
    default: break;
  }
  units.rozmerProNacteni(&cover, nullptr, -1, 0);
  return cover;
}

bool OffsetCurveBySide(BarDialogParams* r) {
  GlobalStruct& g = TheGlobalStruct();
  EntityToDraw path;
  if (!path.drawPolyline(g.pickedPoints, g.arcStarts, false)) return false;
  const bool ok = PickPathSide();
  BarDialogParams axis;
  axis.perSegmentOffsets = false;
  axis.coverFlags = 3;
  axis.startCover = -r->cover;
  axis.endCover = -r->cover;
  axis.cover = r->cover;
  // The offset runs to the bar's centre line: cover 30 and diameter 10 give 35, while the ends are
  // given the bare cover, negated.
  axis.segmentOffset = r->cover + r->diameter / 2.0;
  g.startExtension = g.endExtension = r->cover + r->diameter / 2.0;
  if (ok) RecalcDialogSegments(&axis, nullptr, true, 1.0);
  return ok;
}

bool OffsetCurveBySegmentCovers(BarDialogParams* r) {
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray p = g.pickedPoints;
  const int n = static_cast<int>(p.length());
  if (n < 2) return false;
  double fallback = MinCoverInDisplayUnits(r->diameter);
  // Must come before the loop below, which reads pointDirections for its arrows.
  segmentCoverDirections();
  g.segmentOffsets.setLogicalLength(0);
  const double size = SaveTempView();
  const OdString startPrompt = Prompt(5331), endText = Prompt(5332), segmentText = coverPrompt();

  const OdGeVector3d startDirection =
      Listed(g.arcStarts, 0) && n > 2 ? arcTangentAt(p[0], p[1], p[2], p[1] - p[0]) : p[1] - p[0];
  double value = 0.0;
  if (!answered(askCover(startPrompt, p[0], startDirection, size, value, fallback, true))) return false;
  g.startExtension = value;
  fallback = value;

  EntityToDraw path;
  for (int i = 0, k = 1; i < n - 1; ++i, ++k) {
    // An arc is one question but two steps of i, so k numbers the segments as the user sees them:
    // with five points and an arc at 1, i runs 0, 1, 3 while k runs 1, 2, 3.
    const bool arc = Listed(g.arcStarts, i) && i + 2 < n;
    OdGePoint3dArray segment;
    OdArray<int32_t> arcs;
    segment.append(p[i]);
    segment.append(p[i + 1]);
    if (arc) {
      segment.append(p[i + 2]);
      arcs.append(0);
    }
    path.drawPolyline(segment, arcs, false);
    const OdGePoint3d middle = arc ? p[i + 1] : p[i] + (p[i + 1] - p[i]) * 0.5;
    // An arc's own direction is stored at its middle point; entry i would still be the preceding
    // segment's.
    const OdGeVector3d d = g.pointDirections[arc ? i + 1 : i];
    if (!answered(askCover(FormatTextNumber(segmentText, k), middle, -d, size, value, fallback, false))) return false;
    fallback = value;
    // Half the diameter is added away from zero, so the sign keeps choosing the side: with
    // diameter 10, 30 gives 35 and -30 gives -35. Zero counts as positive and gives 5.
    const double offset = value >= 0.0 ? value + r->diameter / 2.0 : value - r->diameter / 2.0;
    g.segmentOffsets.append(offset);
    if (arc) {
      // The second entry for the arc keeps segmentOffsets in step with the points, n - 1 entries
      // in all.
      g.segmentOffsets.append(offset);
      ++i;
    }
  }

  // The points go in backwards, so the tangent is taken at the path's end and points back into the
  // path.
  const OdGeVector3d endDirection = n > 2 && Listed(g.arcStarts, n - 3)
                                        ? arcTangentAt(p[n - 1], p[n - 2], p[n - 3], p[n - 2] - p[n - 1])
                                        : p[n - 2] - p[n - 1];
  if (!answered(askCover(FormatTextReal(endText, fallback), p[n - 1], endDirection, size, value, fallback, true)))
    return false;
  g.endExtension = value;
  path.drawPolyline(OdGePoint3dArray(), OdArray<int32_t>(), false);

  // Works on a copy, so the caller's record keeps its own covers and flags.
  BarDialogParams axis = *r;
  axis.perSegmentOffsets = true;
  axis.coverFlags = 3;
  axis.startCover = -g.startExtension;
  axis.endCover = -g.endExtension;
  RecalcDialogSegments(&axis, nullptr, true, 1.0);
  return true;
}
