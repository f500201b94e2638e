// Row drawing, proxy graphics, listing and extents: every bar through the definition at its own frame.
#include "BarUnits.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"

// Draws the bars of a row and reports its listing and extents. World drawing returns false, so the
// host goes on to the viewport draw; that and saveAs both end in drawBars, which places the one
// shared definition once per kept bar. The extents methods instead transform the definition's
// vertices by each bar's matrix, after scaling them to drawing units. The per-item queries share
// one helper that tells a failed read from an index outside the row.
bool YlRcBarRowReference::subWorldDraw(OdGiWorldDraw*) const { return false; }

template <class Draw>
void YlRcBarRowReference::drawBars(Draw* draw, YlRcBarDefinition* definition, bool viewport) const {
  OdGePoint3dArray points;
  OdGeVector3dArray directions;
  if (createInsArray(points, directions, false) != 0) return;
  const OdGePoint3d centre = getCenterDefBar(definition);
  // Sub-shapes count only when the definition is free-length and the row holds an index list;
  // otherwise each bar is drawn with -1.
  const bool freeLength = definition->isFreeLengthItem() && !indDefArray.isEmpty();
  OdArray<bool> kept;
  keptBars(points, directions, kept);
  // One counter for the whole row: the definition numbers the selection markers of every bar in turn.
  int counter = 1;
  for (unsigned k = 0; k < points.size(); ++k) {
    // A dropped bar still uses up its index, so offsets and sub-shapes stay matched: with bar 1
    // dropped out of three, the last still reads offset 2 and indDefArray[2].
    if (!kept[k]) continue;
    OdGeVector3d offset, x, y, z;
    const bool hasOffset = barOffset(static_cast<int32_t>(k), offset);
    OdGeMatrix3d frame;
    OdGePoint3d origin;
    frameAt(points[k], directions[k], centre, hasOffset ? &offset : nullptr, viewport, frame, &origin, &x, &y, &z);
    // The list may be shorter than the row: with 3 entries, bar 3 gets -1 instead of a read past
    // the end.
    const int sub = freeLength && k < indDefArray.size() ? indDefArray[k] : -1;
    definition->barDraw(draw, origin, x, y, z, &counter, sub, viewport ? tempScale : 1.0);
  }
}

void YlRcBarRowReference::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  // A temporary definition takes precedence, and the database one is then not opened at all.
  if (tempDefinition) {
    drawBars(viewportDraw, tempDefinition, true);
    return;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk || def.object()->isAProxy()) return;
  drawBars(viewportDraw, def.object(), true);
}

// As for a single bar, a row in no cut leaves what it shows on screen.
void YlRcBarRowReference::saveAs(OdGiWorldDraw* worldDraw, int) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return;
  drawBars(worldDraw, def.object(), false);
}

void YlRcBarRowReference::subList() const {
  YlRcBarReference::subList();
  double pathLength = 0.0;
  computeLength(pathLength);
  ovPrintf(u"\n%14s !!!Row :  %.4f - ", u"", prvOds);
  const uint32_t groups = lengthVarDist();
  // distArray holds pairs of count and spacing: {3, 0.2, 5, 0.1} gives two groups, listed as 3 x
  // 0.2000 + 5 x 0.1000.
  for (uint32_t g = 0; g < groups; ++g)
    ovPrintf(u"%.0f x %.4f %s ", (*distArray)[2 * g], (*distArray)[2 * g + 1], g + 1 < groups ? u"+" : u"");
  ovPrintf(u"- %.4f", posOds);
  ovPrintf(u"\n%14s !!!Length : %.4f\n", u"", pathLength);
}

OdResult YlRcBarRowReference::subGetGeomExtents(OdGeExtents3d& extents) const {
  PvReoDbObjectPointer<YlRcBarDefinition> def(barDefinitionId, OdDb::kForRead);
  if (def.openStatus() != eOk) return static_cast<OdResult>(def.openStatus());
  YlRcBarVertexArray vertices;
  int32_t segments = 0;
  const Orva::ErrorStatus st = getBarVertices(def.object(), vertices, segments);
  if (st != 0) return static_cast<OdResult>(st);
  ScaleBarVertices(vertices, true);
  const int n = vertices.length();
  const int32_t bars = getNrBar(false);
  for (int32_t b = 0; b < bars; ++b) {
    OdGeMatrix3d frame;
    // A bar without a matrix is left out, and the others still count towards the extents.
    if (getMatrix(def.object(), b, frame) != 0) continue;
    // An arc's middle vertex lies on the arc, not at its corner: it is passed over.
    for (int i = 0; i < n; ++i) {
      extents.addPoint(OdGePoint3d(vertices.getAt(i)->axisPoint).transformBy(frame));
      // The bound keeps the last vertex from being skipped: with n = 5 an arc start at 1 jumps to
      // 3, but with n = 3 vertex 2 is still added.
      if (vertices.getAt(i)->arcStart && i + 1 < n - 1) ++i;
    }
  }
  return eOk;
}

namespace {

// One bar's vertices in drawing units and its frame; `inRange` false for an index past the bars.
Orva::ErrorStatus barPointsAndFrame(const YlRcBarRowReference& row, int bar, OdGePoint3dArray& points,
                                    OdGeMatrix3d& frame, bool& inRange) {
  // Cleared before anything can fail, so callers never see a stale true.
  inRange = false;
  const Orva::ErrorStatus st = row.getVertices(bar, points, nullptr);
  if (st != 0) return st;
  ScalePointsByUnits(points, true);
  // An index out of range is no error: the status is 0 and callers must test inRange before using
  // the frame.
  if (bar < 0 || bar >= row.getNrBar(false)) return 0;
  inRange = true;
  return row.getMatrix(bar, frame);
}

}  // namespace

Orva::ErrorStatus YlRcBarRowReference::getItemGeomExtents(OdGeExtents3d& extents, OdGeVector3d*, int bar) {
  OdGePoint3dArray points;
  OdGeMatrix3d frame;
  bool inRange = false;
  const Orva::ErrorStatus st = barPointsAndFrame(*this, bar, points, frame, inRange);
  if (st != 0 || !inRange) return st;
  for (const OdGePoint3d& p : points) extents.addPoint(p);
  // The box is built in the bar's own coordinates and then transformed whole, so under a rotated
  // frame it can be larger than the bar itself.
  extents.transformBy(frame);
  return 0;
}

Orva::ErrorStatus YlRcBarRowReference::getItemMinMax(OdGePoint3d& minPoint, OdGePoint3d& maxPoint, int bar) {
  OdGePoint3dArray points;
  OdGeMatrix3d frame;
  bool inRange = false;
  const Orva::ErrorStatus st = barPointsAndFrame(*this, bar, points, frame, inRange);
  // On failure or an index out of range both corner points keep the caller's values, even when the
  // status returned is 0.
  if (st != 0 || !inRange) return st;
  OdGeExtents3d own;
  for (const OdGePoint3d& p : points) own.addPoint(p);
  minPoint = OdGePoint3d(own.minPoint()).transformBy(frame);
  maxPoint = OdGePoint3d(own.maxPoint()).transformBy(frame);
  return 0;
}
