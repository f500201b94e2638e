// The rows of a laying along a line: one row per preview reference with the solved distances, appended to
// the element cut, or the rows of the previous laying extended; taking the last laying's rows back.
#include <algorithm>
#include <cmath>
#include <memory>

#include "BarRowMeasures.h"
#include "BarUnits.h"
#include "CKladeniData.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkLevel.h"

namespace {

constexpr int kFailed = -5001;
constexpr int kNormal = 5100;

// The row's length as its distances give it: both edge distances and every space.
double laidLength(const YlRcBarRowReference& row) {
  double length = row.prvOds + row.posOds;
  if (row.distArray)
    for (unsigned int i = 0; i + 1 < row.distArray->size(); i += 2) length += (*row.distArray)[i] * (*row.distArray)[i + 1];
  return length;
}

// The least and the greatest of the box's corners, each placed by the matrix, taken along the direction.
void SpanAlong(const OdGeExtents3d& box, const OdGeMatrix3d& placement, const OdGeVector3d& direction, double& low,
               double& high) {
  low = HUGE_VAL;
  high = -HUGE_VAL;
  const OdGePoint3d a = box.minPoint(), b = box.maxPoint();
  for (int i = 0; i < 8; ++i) {
    const OdGePoint3d corner =
        OdGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z).transformBy(placement);
    const double at = corner.asVector().dotProduct(direction);
    low = std::min(low, at);
    high = std::max(high, at);
  }
}

// The spans along a direction that a move into the concrete is worked from: the element's faces, the cut's
// plane and the bar's axis (drawing units), with the bar's diameter (stored units) and radius (drawing units).
struct FaceSpans {
  double low = 0.0, high = 0.0, plane = 0.0, barLow = 0.0, barHigh = 0.0, diameter = 0.0, radius = 0.0;
};

constexpr double kFaceTol = 1e-6;

// The bar's axis box along the direction, and the plane through the point across it; false when the bar's
// box cannot be read.
bool BarAndPlaneAlong(const YlRcBarReference& bar, const OdGePoint3d& point, const OdGeVector3d& direction,
                      FaceSpans& spans) {
  // The axis box in the bar's own frame, which is square to its plane: a world box round a bar turned in
  // plan would reach across the depth.
  OdGeExtents3d barBox;
  OdGeMatrix3d placement;
  if (bar.getGeomExtentsDef(barBox) != 0 || !barBox.isValidExtents()) return false;
  bar.getMatrix(0, placement);
  SpanAlong(barBox, placement, direction, spans.barLow, spans.barHigh);
  spans.plane = point.asVector().dotProduct(direction);
  return true;
}

bool PlaneMeetsBar(const FaceSpans& spans) {
  return spans.plane >= spans.barLow - kFaceTol && spans.plane <= spans.barHigh + kFaceTol;
}

// The element's span along the direction and the bar's diameter and radius; false for an element of no depth.
bool ElementSpanAndBarSize(OdDbObjectId elementId, const YlRcBarReference& bar, const OdGeVector3d& direction,
                           FaceSpans& spans) {
  // Measured in a frame whose Z is the direction: the element's faces across it, whichever way it is turned.
  OdGeExtents3d elementBox;
  {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
    if (element.openStatus() != eOk ||
        !element.object()->getElementExtents(elementBox, OdGeMatrix3d::worldToPlane(direction)))
      return false;
  }
  spans.low = elementBox.minPoint().z;
  spans.high = elementBox.maxPoint().z;
  if (spans.high - spans.low <= kFaceTol) return false;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(bar.getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() == eOk) spans.diameter = definition.object()->getBarDiameter();
  }
  // The bar's box is that of its axis: the axis lies the cover and half the diameter from the face.
  spans.radius = spans.diameter * UnitScaleFactor(true) / 2.0;
  return true;
}

// False for an element of no depth along the direction, or a bar off the cut's plane through `origin`.
bool SpansAcrossThePlane(OdDbObjectId elementId, const OdGePoint3d& origin, const YlRcBarReference& bar,
                         const OdGeVector3d& direction, FaceSpans& spans) {
  return BarAndPlaneAlong(bar, origin, direction, spans) && PlaneMeetsBar(spans) &&
         ElementSpanAndBarSize(elementId, bar, direction, spans);
}

// The move along the depth that puts the bar's axis the drawing's minimum cover for its diameter and its
// radius inside the face the plane lies on; false when the plane is no face (a section).
bool CoverInsideFace(const FaceSpans& spans, const OdGeVector3d& depth, OdGeVector3d& move) {
  const double axis = MinimumCoverForDiameter(&spans.diameter) + spans.radius;
  if (std::fabs(spans.plane - spans.low) <= kFaceTol) {
    move = depth * (spans.low + axis - spans.barLow);
    return true;
  }
  if (std::fabs(spans.plane - spans.high) <= kFaceTol) {
    move = depth * (spans.high - axis - spans.barHigh);
    return true;
  }
  return false;
}

// The frame of a front or side cut; false for a cut of another type or one that does not open.
bool FrontOrSideFrame(OdDbObjectId cutId, OdGePoint3d& origin, OdGeVector3d& normal) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  const CutType::Type type = cut.object()->getType();
  if (type != CutType::kFront && type != CutType::kSide) return false;
  OdGeVector3d x, y;
  cut.object()->getCoordSystem(origin, x, y, normal);
  return true;
}

// A row line drawn in a view across the plane of a bar in a front or side cut, off that plane: the move
// that takes the bar to the line's depth, or its cover inside the face the line lies on. False for a line
// through the bar, and for a plan, whose bars keep to their layer.
bool LineDepthShift(OdDbObjectId elementId, OdDbObjectId cutId, const YlRcBarReference& bar,
                    const OdGePoint3d& start, const OdGeVector3d& depth, OdGeVector3d& move) {
  OdGePoint3d origin;
  OdGeVector3d normal;
  if (!FrontOrSideFrame(cutId, origin, normal)) return false;
  FaceSpans spans;
  if (!BarAndPlaneAlong(bar, start, depth, spans) || PlaneMeetsBar(spans)) return false;
  if (!ElementSpanAndBarSize(elementId, bar, depth, spans) || !CoverInsideFace(spans, depth, move))
    move = depth * (spans.plane - (spans.barLow + spans.barHigh) / 2.0);
  return true;
}

}  // namespace

OdGeVector3d PlanLayerShift(OdDbObjectId elementId, OdDbObjectId cutId, const YlRcBarReference& bar) {
  OdGePoint3d origin;
  OdGeVector3d x, y, normal;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk || cut.object()->getType() != CutType::kPlan) return OdGeVector3d();
    cut.object()->getCoordSystem(origin, x, y, normal);
  }
  if (normal.isZeroLength()) return OdGeVector3d();
  // Up is the way of the world's Z: a plan's top face is the one a draughtsman sees.
  const OdGeVector3d up = normal.normal() * (normal.z < 0.0 ? -1.0 : 1.0);
  YlRcFormworkLevelSet levels;
  {
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
    if (element.openStatus() == eOk) element.object()->getLevel(CutType::kPlan, levels);
  }
  FaceSpans spans;
  if (!SpansAcrossThePlane(elementId, origin, bar, up, spans)) return OdGeVector3d();

  const YlRcFormworkLevel* level = nullptr;
  if (const OdChar* named = bar.getLevel(); named && *named)
    for (const YlRcFormworkLevel& candidate : levels)
      if (candidate.getName() && OdString(candidate.getName()) == OdString(named)) level = &candidate;
  const int current = levels.getCurrent();
  if (!level && current >= 0 && current < static_cast<int>(levels.size())) level = &levels[current];
  bool fromTop = false;
  double axis = 0.0;  // drawing units, from the face to the axis
  if (level) {
    fromTop = level->flag1;
    axis = level->flag2 ? level->value1 + spans.radius : level->value1;
  } else {
    axis = MinimumCoverForDiameter(&spans.diameter) + spans.radius;
  }
  const double move = fromTop ? spans.high - axis - spans.barHigh : spans.low + axis - spans.barLow;
  return up * move;
}

OdGeVector3d FaceCoverShift(OdDbObjectId elementId, OdDbObjectId cutId, const YlRcBarReference& bar,
                            const OdGeVector3d& along) {
  OdGePoint3d origin;
  OdGeVector3d normal;
  if (!FrontOrSideFrame(cutId, origin, normal)) return OdGeVector3d();
  // A line across the depth spaces the bars through it: their place across the face is the line's.
  if (normal.isZeroLength() || along.isZeroLength() || !along.isPerpendicularTo(normal)) return OdGeVector3d();
  const OdGeVector3d depth = normal.normal();
  FaceSpans spans;
  if (!SpansAcrossThePlane(elementId, origin, bar, depth, spans)) return OdGeVector3d();
  // The cut's plane inside the element (a section) is no face: the bar stays.
  OdGeVector3d move;
  CoverInsideFace(spans, depth, move);
  return move;
}

int TZBarInsert::createRows(const CKladeniData& out, int16_t sign, int32_t kind, bool continuing,
                            OdDbObjectIdArray& rows) {
  layingMode = kind;
  const unsigned int previews = previewReferenceIds.length();
  for (unsigned int i = 0; i < previews; ++i) {
    YlRcBarRowReferencePtr row;
    std::unique_ptr<PvReoDbObjectPointer<YlRcBarRowReference>> previous;
    if (continuing) {
      if (rows.length() < previews) return kFailed;
      previous.reset(new PvReoDbObjectPointer<YlRcBarRowReference>(rows[rows.length() - previews + i], OdDb::kForWrite));
      if (previous->openStatus() != eOk) return kFailed;
      row = previous->object();
    } else {
      // A preview that does not open gives no row: the laying fails as for a row that cannot be made.
      PvReoDbObjectPointer<YlRcBarReference> preview(previewReferenceIds[i], OdDb::kForRead);
      if (preview.openStatus() != eOk) return kFailed;
      PvReoDbObjectPointer<YlRcBarDefinition> definition(preview.object()->getBarDefinitionId(), OdDb::kForWrite);
      // The mark of a row shows in 2D, as one laid bar by bar does.
      if (definition.openStatus() == eOk) definition.object()->set2DVisibility(OdDb::kVisible);
      row = YlRcBarRowReferencePtr(
          new YlRcBarRowReference(*preview.object(), out, sign, OdDbSoftPointerId(cutId), 0), kOdRxObjAttach);
      row->set3D2DVisibility(OdDb::kVisible, true);
    }
    OdGeVector3d along;
    if (kind == 2) {
      // A new row that cannot follow the path was never in the drawing; a continued one stays as it was.
      if (curveRowDistances(out, *row, i) != 1) return kFailed;
    } else if (kind == 1) {
      straightRowPath(*row, previewReferenceIds[i], continuing);
      CKladeniData copy = out;
      AppendLaidDistances(*row, copy, continuing);
      along = (rowEndPoint - secondPoint).transformBy(pickedViewToCut);
      if (continuing && !along.isZeroLength()) {
        // The row keeps only the distances its path holds: the path reaches the extended row first.
        along.normalize();
        row->modifyPoly(along * laidLength(*row));
      }
      row->setLength();
    } else {
      return kFailed;
    }
    if (continuing) {
      if (!along.isZeroLength()) row->modifyPoly(along * row->getLength());
      if (barPicked) {
        row->recordGraphicsModified();
        row->barCutChange(nullptr, false);
      }
      OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
      ovedUpdateDisplay();
      continue;
    }
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() != eOk) {
      ovPrintf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(cut.openStatus()));
      return kFailed;  // the new row was never in the drawing
    }
    OdDbObjectId id;
    const Orva::ErrorStatus status = cut.object()->appendBarReference(row.get(), id);
    if (status != 0 || id.isNull() || id.isErased()) {
      // Refused: the row goes with its pointer unless the drawing holds it; no id of it is kept.
      ovPrintf(u"-> Failed: YlRcFormworkCut::appendBarReference(%s).\n", orvaErrorStatusText(status));
      return kFailed;
    }
    row->barCutChange(nullptr, false);
    rows.append(id);
  }
  return kNormal;
}

void TZBarInsert::straightRowPath(YlRcBarRowReference& row, OdDbObjectId previewId, bool continuing) {
  if (continuing) return;
  const OdGePoint3d s = OdGePoint3d(secondPoint).transformBy(pickedViewToCut);
  const OdGePoint3d e = OdGePoint3d(rowEndPoint).transformBy(pickedViewToCut);
  const OdGeVector3d along = e - s;
  OdGePoint3dArray points;
  PvReoDbObjectPointer<YlRcBarReference> preview(previewId, OdDb::kForRead);
  if (preview.openStatus() == eOk) {
    const OdGePlane plane(s, cutNormal.isZeroLength() ? OdGeVector3d::kZAxis : cutNormal);
    OdGePoint3d q = preview.object()->getInsPoint(0);
    OdGeMatrix3d member;
    preview.object()->getMatrix(0, member);
    OdGeExtents3d extents;
    OdGeVector3d centre;
    if (row.getGeomExtentsDef(extents) == 0 && extents.isValidExtents()) {
      const OdGePoint3d middle = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
      centre = OdGeVector3d(middle.x, middle.y, 0.0).transformBy(member);
    }
    if (!along.isZeroLength()) {
      if (along.isPerpendicularTo(plane.normal())) {
        // A line parallel to the cut's plane (a row in plan, or up a wall's other view): the row starts at
        // the line's start, so the bar's centre is brought square onto it there.
        const OdGeVector3d u = along.normal();
        q -= u * (q + centre - s).dotProduct(u);
        // A line drawn in a view across a wall's bar gives the bars' place in the depth too: off the bar's
        // plane the bars go to the line's depth, and only a line on it leaves them to their cover; in a plan
        // the bar goes into its layer.
        OdGeVector3d depth;
        if (!layingCutNormal.isZeroLength() && !layingCutNormal.isParallelTo(plane.normal()) &&
            LineDepthShift(elementId, cutId, *preview.object(), s, plane.normal(), depth))
          q += depth;
        else
          q += PlanLayerShift(elementId, cutId, *preview.object()) +
               FaceCoverShift(elementId, cutId, *preview.object(), along);
      } else {
        try {
          q = q.project(plane, along);
        } catch (const OdError&) {
          // along lies in the plane within the kit's tolerance: the insertion point stays
        }
      }
    }
    row.setInsPoint(q);
    points.append(q + centre);
    points.append(q + along + centre);
  } else {
    points.append(s);
    points.append(e);
  }
  const OdArray<double> bulges({0.0, 0.0});
  OdGeVector3d direction = points[1] - points[0];
  if (!direction.isZeroLength()) direction.normalize();
  row.createPoly(points, bulges, direction, layingCutNormal);
}

void TZBarInsert::refreshRows(const OdDbObjectIdArray& rows) {
  if (!barPicked) return;
  for (const OdDbObjectId& id : rows) {
    PvReoDbObjectPointer<YlRcBarRowReference> row(id, OdDb::kForWrite);
    if (row.openStatus() != eOk) continue;
    row.object()->recordGraphicsModified();
    row.object()->barCutChange(nullptr, false);
  }
  OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
  ovedUpdateDisplay();
}

void TZBarInsert::takeBackRows() {
  const unsigned int previews = previewReferenceIds.length();
  const unsigned int n = previews < placedReferenceIds.length() ? previews : placedReferenceIds.length();
  for (unsigned int i = 0; i < n; ++i) {
    const OdDbObjectId id = placedReferenceIds[placedReferenceIds.length() - 1];
    PvReoDbObjectPointer<YlRcBarRowReference> row(id, OdDb::kForWrite);
    if (row.openStatus() == eOk) row.object()->erase(true);
    placedReferenceIds.removeLast();
  }
}
