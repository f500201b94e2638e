// The shift step of the segment editor: the picked segment moves parallel to itself, with its two vertices,
// so that its surface keeps a clear distance from a picked point: typed, from the dialog, to a point, or
// touching another bar.
#include <cmath>

#include "BarSelection.h"
#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "SegmentShared.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "sds.h"

using namespace segsteps;

namespace {

// RTNORM differs from the answers 2, 1, 0 and -1 of the step, so pickNearSegment can return either
// kind through one value.
constexpr int32_t kPicked = RTNORM;

// The part of a that runs along b, which need not have unit length: a = (3,4,0) and b = (2,0,0)
// give 6 / 4 = 1.5 times b, so (3,0,0). A zero b gives the zero vector instead of a division by
// zero.
OdGeVector3d projection(const OdGeVector3d& a, const OdGeVector3d& b) {
  const double bb = b.dotProduct(b);
  return bb > 0.0 ? b * (a.dotProduct(b) / bb) : OdGeVector3d();
}

// From where a bar picked in a cut is drawn to where its reference lies; nothing for other bars.
OdGeMatrix3d toDefinitionSpace(const SegmentEditContext& data) {
  // The right factor acts first: the inverse takes the point out of the cut drawing, then
  // refMatrix places it with the reference.
  return data.pickedInCut ? data.refMatrix * InverseOrSelf(data.cutMatrix) : OdGeMatrix3d::kIdentity;
}

// pickPoint is kept in user coordinates, as sds_getpoint returned it, and has to pass through here
// before it meets fixedPoint, which is in world coordinates.
OdGePoint3d pickWorld(const SegmentEditContext& data) {
  const sds_point ucs = {data.pickPoint.x, data.pickPoint.y, data.pickPoint.z};
  return ToWorld(ucs);
}

double halfDiameter(const SegmentEditContext& data) { return ToDrawingUnits(data.barDiameter / 2.0); }

// Definition space for a bar picked in a cut (flattened there first), as they are for others.
OdGePoint3d inSpace(OdGePoint3d p, const SegmentEditContext& data) {
  if (!data.pickedInCut) return p;
  p.z = 0.0;
  return p.transformBy(toDefinitionSpace(data));
}

// Measures the clear distance from the picked point to the bar's surface along the shift
// direction, and turns that direction so that it leads from the pick to the segment. With the axis
// 100 away and a diameter of 16 in the same unit, offsetValue becomes 92.
void updateClearDistance(SegmentEditContext& data) {
  const OdGePoint3d p = inSpace(pickWorld(data), data), s = inSpace(data.fixedPoint, data);
  const OdGeVector3d w = projection(s - p, data.startVertexVectorWorld);
  // When the pick lies on the axis there is no direction to take, so the earlier one stays;
  // offsetValue is then minus half the diameter.
  if (!w.isZeroLength()) data.startVertexVectorWorld = w;
  data.offsetValue = ToDrawingUnits(ToStorageUnits(w.length()) - data.barDiameter / 2.0);
}

// Places the segment so that its surface lies at the given distance from the pick, on the side the
// shift direction points to. With the axis at 100, a diameter of 16 and a distance of 50, the
// target is 58 and the move -42. The distance is absolute, so repeating the call with the same
// value moves nothing further.
void shiftBy(double distance, SegmentEditContext& data) {
  if (data.startVertexVectorWorld.isZeroLength()) return;
  const OdGeVector3d u = data.startVertexVectorWorld.normal();
  const OdGePoint3d q = inSpace(pickWorld(data), data), s = inSpace(data.fixedPoint, data);
  const OdGePoint3d target = q + u * (distance + halfDiameter(data));
  MoveSegment(projection(target - s, u), data);
}

// Moves the segment so that the surface facing the first pick passes through the point. c is the
// way of the axis to the point, e the way from the pick to the point.
void shiftTo(const OdGePoint3d& point, SegmentEditContext& data) {
  const OdGeVector3d& u = data.startVertexVectorWorld;
  const OdGeMatrix3d space = toDefinitionSpace(data);
  OdGeVector3d c = point - data.fixedPoint, e = point - pickWorld(data);
  c.transformBy(space);
  e.transformBy(space);
  c = projection(c, u);
  e = projection(e, u);
  if (!c.isZeroLength()) {
    const OdGeVector3d offset = c.normal() * halfDiameter(data);
    // Take the pick at 0, the axis at 100 and a radius of 8. A point at 150 gives c = 50 and e =
    // 150, the same direction, so the axis goes on to 158. A point at 60 gives c = -40 against e =
    // 60, so the axis stops at 68. Both times the near surface meets the point.
    c += e.isZeroLength() || e.dotProduct(c) > 0.0 ? offset : -offset;
  }
  MoveSegment(c, data);
}

// The first pick of the step: the point near the segment. kPicked, or what the step answers.
int32_t pickNearSegment(SegmentDialogParams& params, SegmentEditContext& data) {
  const std::u16string prompt = u"\n" + TextOf(6049);
  for (;;) {
    sds_point answer = {0, 0, 0};
    const int32_t result = sds_getpoint(nullptr, prompt.c_str(), answer);
    if (result == RTNORM) {
      data.pickPoint = OdGePoint3d(answer[0], answer[1], answer[2]);
      return kPicked;
    }
    if (result == RTCAN) return 0;
    if (result != RTNONE) return -1;
    // The dialog's line feed: another kind, OK or Cancel end the pick as they end the rest of the step.
    if (params.dialogState == SegmentDialogParams::kRequest && params.editKind != SegmentDialogParams::kShift) return 2;
    if (params.dialogState == SegmentDialogParams::kFinished) return 1;
    if (params.dialogState == SegmentDialogParams::kClosed) return 0;
    // A request that still asks for a shift is used up here and the point is asked for again; no
    // distance can be applied before there is a pick.
    params.dialogState = SegmentDialogParams::kNone;
  }
}

// The bar the segment is to touch, through a pick of another bar lying across it.
void alignToBar(SegmentDialogParams& params, SegmentEditContext& data) {
  const std::u16string prompt = u"\n" + TextOf(6101);
  // The filter receives its context as a bare pointer; this copy stays on the stack until the
  // selection returns.
  SegmentEditContext copy = data;
  const auto accept = [](OdDbEntity* entity, void* context) {
    return AcceptPerpendicularBar(entity, *static_cast<const SegmentEditContext*>(context));
  };
  OdDbObjectIdArray ids;
  OdArray<int32_t> markers;
  OdGePoint3d point;
  const int32_t selected =
      CallSelectByCrossing(prompt.c_str(), &ids, &point, accept, &copy, 0,
                           data.pickedInCut ? YlRcBarCut::desc() : YlRcBarReference::desc(), 0, 0, nullptr, nullptr,
                           nullptr, &markers, 0, nullptr, 0);
  if (selected != 0 || ids.isEmpty()) return;
  const int32_t marker = markers.isEmpty() ? 1 : markers[0];
  OdDbObjectId otherId = ids[0];
  int32_t bar = 0;
  {
    PvReoDbObjectPointer<OdDbObject> picked(otherId, OdDb::kForRead);
    if (picked.openStatus() != eOk) return;
    if (YlRcBarRowCut::cast(picked.object()).get()) {
      // A row cut has one marker for a bar: marker 3 is bar 2.
      bar = marker - 1;
    } else if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(picked.object()).get()) {
      PvReoDbObjectPointer<YlRcBarDefinition> definition(row->getBarDefinitionId(), OdDb::kForRead);
      const int32_t segments = definition.openStatus() == eOk ? definition.object()->getSegNr() : 0;
      // Markers of a row run through the segments of one bar after the other: with 4 segments,
      // marker 10 gives (10 - 1) / 4 = 2, the third bar. Without a segment count the first bar is
      // taken, which also avoids dividing by zero.
      bar = segments > 0 ? (marker - 1) / segments : 0;
    }
    // A bar picked in a cut is aligned to through its reference.
    if (const YlRcBarCut* cut = YlRcBarCut::cast(picked.object()).get()) otherId = cut->getRefId();
  }
  if (bar < 0) bar = 0;
  OdGeMatrix3d matrix;
  YlRcBarVertexArray vertices;
  double otherDiameter = 0.0;
  {
    PvReoDbObjectPointer<YlRcBarReference> other(otherId, OdDb::kForRead);
    if (other.openStatus() != eOk) return;
    other.object()->getMatrix(bar, matrix);
    PvReoDbObjectPointer<YlRcBarDefinition> definition(other.object()->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() != eOk) return;
    otherDiameter = ToDrawingUnits(definition.object()->getBarDiameter());
    definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  const OdGeVector3d& u = data.startVertexVectorWorld;
  if (u.isZeroLength()) return;
  const OdGePoint3d fixed = inSpace(data.fixedPoint, data);
  OdGePoint3d reference = OdGePoint3d::kOrigin;
  // Negative means that no segment has been found yet, as real distances are zero or more.
  double nearest = -1.0;
  for (int32_t i = 0; i + 1 < vertices.length(); ++i) {
    if (vertices[i]->arcStart) {
      ++i;
      continue;
    }
    const OdGePoint3d a = ToDrawing(vertices[i]->point).transformBy(matrix);
    const OdGeVector3d along = ToDrawing(vertices[i + 1]->point).transformBy(matrix) - a;
    if (along.isZeroLength() || !along.isPerpendicularTo(u)) continue;
    // One end is enough: the segment is perpendicular to u, so its points all have the same
    // distance along u.
    const double distance = std::fabs((a - fixed).dotProduct(u.normal()));
    if (nearest < 0.0 || distance < nearest) {
      nearest = distance;
      reference = a;
    }
  }
  OdGeVector3d side;
  const std::u16string sidePrompt = u"\n" + TextOf(6038);
  // sds_getpoint works in user coordinates, so the world point is converted for the rubber band's
  // base.
  const OdGePoint3d base = ToUcs(reference);
  const sds_point basePoint = {base.x, base.y, base.z};
  do {
    sds_point answer = {0, 0, 0};
    int32_t result = RTNONE;
    while ((result = sds_getpoint(basePoint, sidePrompt.c_str(), answer)) == RTNONE) {}
    if (result != RTNORM) return;
    // Only the part along the shift direction tells the side; a point level with the other bar's
    // axis has none and is asked for again.
    side = projection(inSpace(ToWorld(answer), data) - reference, u);
  } while (side.isZeroLength());
  const double h = halfDiameter(data);
  // Touching bars have their axes half of both diameters apart: 12 and 16 give 6 + 8 = 14.
  const OdGePoint3d touching = reference + side.normal() * (otherDiameter / 2.0 + h);
  const OdGePoint3d q = inSpace(pickWorld(data), data);
  double distance = projection(touching - q, side).length() - h;
  if ((touching - q).dotProduct(data.startVertexVector) > 0.0) distance = -distance;
  MoveSegment(projection(touching - fixed, side), data);
  params.shiftDistance = distance;
  CallRefresh(data);
}

}  // namespace

// Stretches the edited segment by a world vector in drawing units, then renews the matrices and
// fixedPoint so that the next shift starts from the new place. False when the vertices cannot be
// read, the segment number of the start vertex is out of range or the reference does not open; an
// arc keeps its vertices.
bool MoveSegment(const OdGeVector3d& displacement, SegmentEditContext& data) {
  // The bar's definition as it is now (an earlier change may have given it one of its own).
  YlRcBarVertexArray vertices;
  if (!ReadEditedVertices(data, vertices)) return false;
  const int32_t v = data.segmentStartVertex, n = vertices.length();
  if (v < 0 || v + 1 >= n) return false;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForWrite);
    if (reference.openStatus() != eOk) return false;
    if (!data.isArc) {
      OdArray<int32_t> indices;
      // The last segment of a closed bar ends on its first vertex, which moves with it.
      if (data.closed && v + 2 == n) indices.append(0);
      indices.append(v);
      indices.append(v + 1);
      Stretch(reference.object(), indices, displacement, data.planeNormal);
    }
  }
  // This has to come before fixedPoint is computed, which uses these matrices; the block above has
  // let go of the reference by then.
  RefreshMatrices(data);
  YlRcBarVertexArray moved;
  // fixedPoint is kept where the bar was picked, in the cut drawing or at the reference, which is
  // why its users pass it through inSpace or toDefinitionSpace.
  if (ReadEditedVertices(data, moved) && v < moved.length())
    data.fixedPoint = ToDrawing(moved[v]->point).transformBy(data.pickedInCut ? data.cutMatrix : data.refMatrix);
  return true;
}

// Needs a first pick near the segment, since the distances count from it, and then loops over
// points, typed values and dialog requests. Answers 2 for a change to another kind, 1 for
// finished, 0 for cancelled and -1 when the first pick fails.
int32_t RunSegmentShiftStep(SegmentDialogParams& params, SegmentEditContext& data) {
  // The dialog's distance stays locked until there is a pick to measure it from.
  params.flags &= ~SegmentDialogParams::kShiftEditable;
  CallRefresh(data);
  const int32_t first = pickNearSegment(params, data);
  if (first != kPicked) return first;
  params.flags |= SegmentDialogParams::kShiftEditable;
  updateClearDistance(data);
  params.shiftDistance = data.offsetValue;
  CallRefresh(data);
  const std::u16string distanceText = TextOf(6023), keywords = TextOf(74);
  for (;;) {
    const std::u16string prompt = FormatSegmentPrompt(distanceText.c_str(), params.shiftDistance);
    const OdGePoint3d base = data.pickPoint;
    const sds_point basePoint = {base.x, base.y, base.z};
    sds_point answer = {0, 0, 0};
    // RSG_OTHER lets free text through as RTKWORD, which is how a typed distance arrives. The
    // setting holds for one input call, so it is made anew in every round.
    sds_initget(RSG_OTHER, keywords.c_str());
    const int32_t result = sds_getpoint(basePoint, prompt.c_str(), answer);
    if (result == RTNONE) {
      switch (params.dialogState) {
        case SegmentDialogParams::kRequest:
          if (params.editKind != SegmentDialogParams::kShift) return 2;
          shiftBy(params.shiftDistance, data);
          // Marks the request as handled, so that a later empty input does not apply it again.
          params.dialogState = SegmentDialogParams::kNone;
          break;
        case SegmentDialogParams::kFinished: return 1;
        case SegmentDialogParams::kClosed: return 0;
        default: break;
      }
    } else if (result == RTNORM) {
      shiftTo(ToWorld(answer), data);
      // Measuring again also turns the shift direction if the segment has crossed to the other
      // side of the pick.
      updateClearDistance(data);
      params.shiftDistance = data.offsetValue;
      CallRefresh(data);
    } else if (result == RTKWORD) {
      char16_t typed[133] = {};
      sds_getinput(typed, 132);
      switch (KeywordIndex(keywords.c_str(), typed)) {
        case 0: {
          PickSegment(data);
          LocateSegment(data, false);
          ReadSegmentValues(params, data);
          // The old pick belonged to the former segment, so a new one is taken before the distance
          // is shown.
          const int32_t picked = pickNearSegment(params, data);
          if (picked != kPicked) return picked;
          updateClearDistance(data);
          params.shiftDistance = data.offsetValue;
          CallRefresh(data);
          break;
        }
        case 1: alignToBar(params, data); break;
        default:
          // Text that matches neither of the two keywords is read as a distance.
          params.shiftDistance = ReadTypedNumber(typed);
          shiftBy(params.shiftDistance, data);
          CallRefresh(data);
      }
    } else {
      // Esc (also what a host answers once its script has run out) ends the step as cancelled; asking
      // again would never end.
      params.dialogState = SegmentDialogParams::kClosed;
      CallRefresh(data);
      return 0;
    }
  }
}
