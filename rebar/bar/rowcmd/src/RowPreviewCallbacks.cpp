/*
 * Feeds a preview of the bar row being edited to callers with C linkage: names of formwork objects
 * and cuts through one callback, the bar's shape as line pieces through another. The functions
 * read their input from the command in currentRowInsert; without one they run the same load with
 * null ids, and no bar is drawn. GetGlFormwork3 settles which cut applies, takes the normal from
 * its coordinate system and hands it to emitBarSegments, which passes straight segments on whole
 * and breaks arcs into chords.
 */
#include "RowPreviewCallbacks.h"

#include "BarBridges.h"
#include "BarGeometry.h"
#include "BarUnits.h"
#include "CallFunctions.h"
#include "Ge/GeCircArc3d.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

// Counts points, not chords: 50 points along an arc give 49 pieces.
constexpr int kArcSamples = 50;

}  // namespace

extern "C" {

int32_t GetGlFormwork2() {
  TZBarRowInsert* command = currentRowInsert;
  if (command) {
    OdDbObjectIdArray objects;
    objects.append(command->rowId);
    return LoadGlFormworkObjects(command->rowId, objects, true, nullptr, command->elementCutIds, true, 1, false,
                                 false) ? 1 : 0;
  }
  OdDbObjectIdArray objects, extra;
  return LoadGlFormworkObjects(OdDbObjectId(), objects, true, nullptr, extra, true, 1, false, false) ? 1 : 0;
}

// Returns 0 when an object does not open or the element has no cut; nameCallback may already have
// been handed to the loader by then. A result of 1 does not prove that a bar was drawn, since
// emitBarSegments reports nothing back.
int32_t GetGlFormwork3(void (*nameCallback)(const char16_t* name, bool flag),
                       void (*segmentCallback)(const OdGePoint3d&, const OdGePoint3d&, int32_t, int32_t),
                       uint8_t onlyElement) {
  TZBarRowInsert* command = currentRowInsert;
  if (!command) {
    OdDbObjectIdArray objects, extra;
    LoadGlFormworkObjects(OdDbObjectId(), objects, false, nameCallback, extra, false, 1, true, false);
    return 1;
  }
  // After the first step the edited row is the one to show.
  const OdDbObjectId bar = command->resultRowId.isNull() ? command->rowId : command->resultRowId;
  OdDbObjectIdArray objects;
  objects.append(bar);
  OdDbObjectId cut;
  // The element's actual cut is the fallback when no 2D cut was picked, and onlyElement forces it
  // even when one was.
  if (!command->pickedCut2dId.isValid() || onlyElement) {
    LoadGlFormworkObjects(bar, objects, false, nameCallback, command->elementCutIds, false, 1, true, false);
    PvReoDbObjectPointer<YlRcFormwork> element(CallGetActualFormwork(), OdDb::kForRead);
    if (element.openStatus() != 0) return 0;
    cut = element.object()->getActualCut();
    if (cut.isNull()) {
      DebugTrace(u"-> Failed: the element has no current cut (21)");
      return 0;
    }
  } else {
    // The 2D cut serves only to reach its 3D cut, so both branches end with the same kind of id in
    // cut.
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(command->pickedCut2dId, OdDb::kForRead);
    if (cut2d.openStatus() != 0) return 0;
    cut = cut2d.object()->get3dCut();
    ListGlElementCuts(bar, cut, nameCallback);
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut3d(cut, OdDb::kForRead);
  if (cut3d.openStatus() != 0) return 0;
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis, normal;
  cut3d.object()->getCoordSystem(origin, xAxis, yAxis, normal);
  command->emitBarSegments(bar, normal, segmentCallback);
  return 1;
}

}  // extern "C"

void TZBarRowInsert::emitBarSegments(OdDbObjectId row, const OdGeVector3d& normal, SegmentCallback callback) {
  PvReoDbObjectPointer<YlRcBarRowReference> open(row, OdDb::kForRead, true);
  if (open.openStatus() != 0) {
    DebugTrace(u"-> Failed: the row does not open");
    return;
  }
  if (!callback) return;
  OdGePoint3dArray ends, middles;
  OdArray<int32_t> arcs;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(open.object()->getBarDefinitionId(), OdDb::kForRead, true);
  // A bar without a sub-item of its own (every bar of a plain row) is the definition's shape in its frame:
  // the row's per-bar end points decline it.
  if (open.object()->getEndPoints(ends, true, barIndex) != 0 && definition.openStatus() == 0) {
    OdGeMatrix3d frame;
    ends.clear();
    if (open.object()->getMatrix(definition.object(), barIndex, frame) == 0 &&
        definition.object()->getVertexArray(ends, -1, true)) {
      // Units are converted before the frame is applied; scaling afterwards would scale the
      // frame's translation too.
      ScalePointsByUnits(ends, true);
      for (OdGePoint3d& p : ends) p.transformBy(frame);
    } else {
      // Left empty, the array makes the loop below emit nothing instead of a half-built shape.
      ends.clear();
    }
  }
  open.object()->getArcArray(arcs);
  open.object()->getMidPoints(middles, barIndex);
  const double t = definition.openStatus() == 0 ? definition.object()->getBarDiameter() : 1e-10;
  const OdGeTol tol(t, t);
  // The pieces follow the segments, an arc one piece, as the command flags them. The reference bar's end
  // points are the segments' ends; a single bar's hold every vertex, an arc's middle one too.
  unsigned int arcCount = 0;
  for (int32_t a : arcs) arcCount += a != 0;
  // Three segments with one arc have 4 points when only segment ends are stored, but 3 + 1 + 1 = 5
  // when the arc's middle is among them.
  const bool withMiddles = arcCount > 0 && ends.size() == arcs.size() + 1 + arcCount;
  unsigned int segment = 0;
  // i walks the points and segment the pieces; they drift apart once a middle point is skipped.
  // Writing i + 1 on the left keeps the unsigned test right for an empty array.
  for (unsigned int i = 0; i + 1 < ends.size(); ++i, ++segment) {
    const bool straight = segment >= arcs.size() || arcs[segment] == 0;
    // An arc whose middle point is missing is drawn as a straight piece rather than read past the
    // end of an array.
    if (straight || (withMiddles ? i + 2 >= ends.size() : segment >= middles.size())) {
      const bool across = (ends[i + 1] - ends[i]).normal().isPerpendicularTo(normal, tol);
      callback(ends[i], ends[i + 1], across ? 1 : 0, 1);
      continue;
    }
    const OdGePoint3d start = ends[i], middle = withMiddles ? ends[i + 1] : middles[segment];
    // For an arc from point 1 over 2 to 3, this moves i to 2 and the loop's own increment to 3,
    // where the next segment starts.
    if (withMiddles) ++i;
    const OdGePoint3d end = ends[i + 1];
    try {
      const OdGeCircArc3d arc(start, middle, end);
      const double step = (arc.endAng() - arc.startAng()) / (kArcSamples - 1);
      OdGePoint3d previous = arc.evalPoint(arc.startAng());
      for (int k = 1; k < kArcSamples; ++k) {
        const OdGePoint3d next = arc.evalPoint(arc.startAng() + k * step);
        callback(previous, next, 0, 0);
        previous = next;
      }
    } catch (const OdError&) {  // three points on a line: the bend is shown as its chord
      DebugTrace(u"-> Failed: the arc of the bar cannot be built");
      callback(start, end, 0, 0);
    }
  }
}
