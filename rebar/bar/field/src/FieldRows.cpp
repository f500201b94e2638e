// The rows of a field: the first bar turned into one row along the row path at the solved distances, the
// spacing range between the field's edges, the new cut laid through the bars, and the plane filter of
// the bar picks.
#include <cmath>
#include <limits>
#include <memory>

#include "BarCommandState.h"
#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPicks.h"
#include "BarBridges.h"
#include "BarPolylines.h"
#include "BarRowMeasures.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DrawingHelpers.h"
#include "DbHostAppServices.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarField.h"
#include "TzBarRowPoly.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kExclamation = 48;
constexpr int kStop = 16;
// The status that sends pickCutForBars round its loop once more.
constexpr int kPickAgain = 353;
constexpr int kNoFit = 5;
constexpr int kRadialField = 2;

// An entity opened for write even on a locked layer: the layer is unlocked for the change and locked
// again when the opening ends.
template <class T>
class WriteOnLockedLayer {
public:
  // Keeps the first write opening when the layer is not locked. Otherwise it notes the entity's
  // database and layer, has the layer unlocked and opens the entity a second time.
  explicit WriteOnLockedLayer(OdDbObjectId id) {
    object_.reset(new PvReoDbObjectPointer<T>(id, OdDb::kForWrite));
    if (object_->openStatus() == eOk && !isLocked()) return;
    {
      // The inner block ends this read opening before the second write opening, because an object
      // that a reader holds cannot be opened for write.
      PvReoDbObjectPointer<T> reading(id, OdDb::kForRead);
      if (reading.openStatus() != eOk || !reading.object()->database()) return;
      object_.reset();
      // A set database_ also marks that the layer was unlocked here, which is what relock goes by.
      database_ = reading.object()->database();
      layerId_ = reading.object()->layerId();
    }
    CallCheckLockLayer(database_, layerId_, 1, wasLocked_);
    object_.reset(new PvReoDbObjectPointer<T>(id, OdDb::kForWrite));
  }
  ~WriteOnLockedLayer() { relock(); }
  T* object() { return object_ && object_->openStatus() == eOk ? object_->object() : nullptr; }
  // The entity is closed before its layer is locked again. Clearing database_ makes a repeated
  // call harmless, so a caller may relock early and still let the destructor run; after that
  // object() gives null.
  void relock() {
    object_.reset();
    if (database_) CallCheckLockLayer(database_, layerId_, 0, wasLocked_);
    database_ = nullptr;
  }

private:
  // The kit opens an entity on a locked layer for write all the same: the lock is asked for here.
  bool isLocked() const {
    T* entity = object_->object();
    if (!entity) return false;
    PvReoDbObjectPointer<OdDbLayerTableRecord> layer(entity->layerId(), OdDb::kForRead);
    return layer.openStatus() == eOk && layer.object()->isLocked();
  }
  std::unique_ptr<PvReoDbObjectPointer<T>> object_;
  OdDbDatabase* database_ = nullptr;
  OdDbObjectId layerId_;
  int32_t wasLocked_ = 0;
};

void trace(const char16_t* what) { DebugTrace(what); }

// Angle of v as seen in the plane, counted from the plane's x axis towards its y axis and brought
// to 0 up to 2 pi. A vector along minus y gives -pi/2 from atan2 and comes back as 3 pi/2.
double angleInPlane(const OdGeVector3d& v, const OdGePlane& plane) {
  OdGePoint3d origin;
  OdGeVector3d x, y;
  plane.getCoordSystem(origin, x, y);
  double a = std::atan2(v.dotProduct(y), v.dotProduct(x));
  return a < 0.0 ? a + 2.0 * kPi : a;
}

}  // namespace

// The record's lengths are multiplied by lengthFactor for the layout and by its inverse at the
// end, on failure too. Another return between the two calls would leave the caller's record
// scaled.
int TZBarField::layBarsInRows(CKladeniData* fieldRecord, CKladeniData* solvedRecord, bool final) {
  if (!fieldRecord || !solvedRecord || layingPath.isNull()) return kNoFit;
  fieldRecord->scaleLengths(lengthFactor);
  // The row path runs halfway between the two edges: insets of 0.2 and 1.0 give 0.2 + 0.8 / 2 =
  // 0.6.
  firstBarMid = firstBarStartInset + (firstBarEndInset - firstBarStartInset) / 2.0;
  int status = OffsetPolylineThroughPoint(layingPath.get(), firstCorner, firstBarMid, rowPath, nullptr,
                                          placingMode() != kRadialField ? 1 : 0);
  if (status == 0 && rowPath.isNull()) status = kNoFit;
  if (status == 0) {
    PolylineLength(rowPath.get(), fieldRecord->length);
    // This length serves the measuring and solving in layVariableRows; createRowReference replaces
    // it with a new measurement later.
    if (fieldRecord->style == 3) fieldRecord->length /= lengthFactor;
    status = layVariableRows(fieldRecord, solvedRecord, final);
  } else {
    CallMsgBoxById(5363, kExclamation);
  }
  fieldRecord->scaleLengths(1.0 / lengthFactor);
  return status;
}

// Offsets the laying path once at the start inset and once at the end inset. The first result
// belongs to firstBarStartInset and the second to firstBarEndInset, and the callers keep that
// order. One failed or null offset is enough for the message and kNoFit.
int TZBarField::offsetFieldEdges(OdDbPolylinePtr& first, OdDbPolylinePtr& second) {
  const int sameCount = placingMode() != kRadialField ? 1 : 0;
  if (layingPath.isNull() ||
      OffsetPolylineThroughPoint(layingPath.get(), firstCorner, firstBarStartInset, first, nullptr, sameCount) != 0 ||
      OffsetPolylineThroughPoint(layingPath.get(), firstCorner, firstBarEndInset, second, nullptr, sameCount) != 0 ||
      first.isNull() || second.isNull()) {
    CallMsgBoxById(5293, kExclamation);
    return kNoFit;
  }
  return 0;
}

// Measures on which sides the edges lie, solves the distances, lays the bars between the edges and
// hands the result to createRowReference through the members positions and positionParams.
int TZBarField::layVariableRows(CKladeniData* fieldRecord, CKladeniData* solvedRecord, bool final) {
  OdDbPolylinePtr first, second;
  if (const int status = offsetFieldEdges(first, second)) return status;
  // The side values belong to the edges in the order they were measured: the row is laid with the
  // edges in that order (measured and laid from the second edge, a closed field stops after two bars).
  int32_t firstSide = 1, startSide = 1;
  {
    // This row poly is built without solved distances and serves the measuring alone; only
    // firstSide and startSide outlive the block.
    TzBarRowPoly measure(rowPath.get());
    if (measure.measureParallelEdges(first.get(), second.get(), 0, fieldRecord->length, firstSide, startSide) != 0) {
      CallMsgBoxById(5295, kExclamation);
      return kNoFit;
    }
  }
  // solveLaying reports success with 1, while the status calls around it report it with 0.
  if (fieldRecord->solveLaying(*solvedRecord, false) != 1) return kNoFit;
  // Both lists are read together by createRowReference, so they are emptied together before a new
  // layout fills them.
  positions.clear();
  positionParams.clear();
  TzBarRowPoly poly(rowPath.get(), *solvedRecord);
  OdGePoint3dArray firstPoints, secondPoints;
  OdArray<double> params, firstDistances, secondDistances;
  const int status = LayVariableRowBars(&poly, first.get(), second.get(), firstSide, startSide, positions, firstPoints,
                                        secondPoints, params, firstDistances, secondDistances, 0);
  if (status != 0) return status;
  for (double value : params) positionParams.append(value);
  return createRowReference(fieldRecord, *solvedRecord, final);
}

// Lays the same kind of row without creating a row reference: the caller gets the positions and
// the smallest and largest distance. It builds no row path and scales no lengths itself, so
// rowPath has to stand and the record has to be in matching units beforehand.
int TZBarField::layRowsBetweenEdges(CKladeniData* fieldRecord, CKladeniData* solvedRecord, bool) {
  if (!fieldRecord || !solvedRecord) return kNoFit;
  OdDbPolylinePtr first, second;
  if (const int status = offsetFieldEdges(first, second)) return status;
  if (fieldRecord->solveLaying(*solvedRecord, false) != 1) return kNoFit;
  positions.clear();
  positionParams.clear();
  TzBarRowPoly poly(rowPath.get(), *solvedRecord);
  OdArray<double> params, edgeDistances;
  const int status = poly.layBarsBetween(first.get(), second.get(), positions, params, edgeDistances);
  if (status != 0) return status;
  for (double value : params) positionParams.append(value);
  // No position laid leaves the range empty: the smallest at the largest double, the largest at 0.
  solvedRecord->minDistance = TzBarRowPoly::minValue(params);
  solvedRecord->maxDistance = TzBarRowPoly::maxValue(params);
  return 0;
}

// Builds a row reference from the bar newReferenceId. The bar positions are projected along the
// bar directions onto the row path, the gaps between the projected points become the row's
// distances, and the row goes into model space under newRowId. Needs the positions and
// positionParams left by layVariableRows.
int TZBarField::createRowReference(CKladeniData* fieldRecord, const CKladeniData& given, bool final) {
  std::unique_ptr<PvReoDbObjectPointer<YlRcBarReference>> opened(
      new PvReoDbObjectPointer<YlRcBarReference>(newReferenceId, OdDb::kForWrite, true));
  PvReoDbObjectPointer<YlRcBarReference>& bar = *opened;
  if (bar.openStatus() != eOk) return bar.openStatus();
  if (rowPath.isNull()) return kNoFit;
  // Worked on as a copy, so the turned angle reaches the row but not the caller's record.
  CKladeniData laying = given;
  // Angles above pi are turned by half a turn: 1.5 pi becomes 2.5 pi and, after fmod, 0.5 pi.
  if (laying.angle > kPi) {
    laying.angle += kPi;
    laying.angle = std::fmod(laying.angle, 2.0 * kPi);
  }
  // Attaching takes over the new object without adding a reference, so each early return below
  // frees the row while it is not yet in the database.
  YlRcBarRowReferencePtr row(new YlRcBarRowReference(*bar.object(), laying, 0, OdDbSoftPointerId(),
                                                     placingMode() == kRadialField ? 2 : 0),
                             kOdRxObjAttach);

  // The bar was needed for the constructor only; its write opening ends here rather than lasting
  // through the rest of the work.
  opened.reset();
  OdGeVector3d v = row->getAxis(OdGeVector3d::kZAxis);
  const double a = angleInPlane(v, cutPlane);
  // Reverses an axis that points up or to the left in the cut plane. The 0.1 radian margin takes
  // in axes just short of pi/2: at 1.5 the difference is about 0.07 and the axis turns, at 1.4 it
  // is about 0.17 and it stays.
  if (std::fabs(a - kPi / 2.0) < 0.1 || (a >= kPi / 2.0 && a <= 1.5 * kPi)) v = -v;
  OdGeVector3d ucsNormal;
  CurrentUcsNormal(ucsNormal);
  bool inRange = true;
  // A second, separate test on the laying path in the current UCS. If both tests ask for a turn, v
  // ends up as it began.
  if (const int status = GetRowAngleOnPlane(layingPath, ucsNormal, kPi / 2.0, 1.5 * kPi, inRange)) return status;
  if (!inRange) v = -v;

  OdGeVector3d normal = activeNormal();
  row->createPoly(rowPath, &v, &normal);
  // Measured again after createPoly, because the inset at the row's end is worked out from this
  // length.
  PolylineLength(rowPath.get(), fieldRecord->length);

  OdArray<OdGeVector3d> directions;
  TzBarRowPoly poly(rowPath.get());
  OdArray<double> params;
  for (double value : positionParams) params.append(value);
  // The loop below indexes directions by position, so a shorter list has to stop here.
  if (positions.isEmpty() || poly.getBarDirections(positions, params, directions) != 0 ||
      directions.size() < positions.size())
    return kNoFit;

  const OdGePlane plane = activePlane();
  OdGePoint3dArray kept;
  for (unsigned int i = 0; i < positions.size(); ++i) {
    const OdGePoint3d p = positions[i];
    // The line only carries the bar's direction. kExtendArg lets it run on past both ends, so its
    // length does not matter and the crossing with the row path is found on either side of the
    // position.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(p);
    line->setEndPoint(p + directions[i]);
    OdGePoint3dArray points;
    if (const OdResult status = rowPath->intersectWith(line.get(), OdDb::kExtendArg, plane, points)) return status;
    // A single crossing is taken as it is, and of two the one nearer to the bar position. With any
    // other number of crossings the bar adds no point to the row.
    if (points.size() == 1) kept.append(points[0]);
    else if (points.size() == 2) kept.append(p.distanceTo(points[0]) <= p.distanceTo(points[1]) ? points[0] : points[1]);
  }
  if (kept.isEmpty()) return kNoFit;
  // A closed outline meets its start again at the end.
  if (kept.size() > 1 && kept.first().distanceTo(kept.last()) < 0.001) kept.removeLast();

  OdGeDoubleArray distances;
  double total = 0.0;
  // A run of n points has n - 1 gaps, so five kept points need at least four distances.
  if (GetDistancesAlongCurve(OdDbCurvePtr(rowPath), kept, distances, total, false) != 0 ||
      distances.size() + 1 < kept.size())
    return kNoFit;
  double start = 0.0;
  // With a first distance other than zero, the leading entry is the inset before the first bar and
  // not a gap between bars. From 0.1, 0.2, 0.2 the start becomes 0.1 and two gaps of 0.2 remain.
  if (std::fabs(laying.firstDistance) >= 1e-6 && !distances.isEmpty()) {
    start = distances[0];
    distances.removeFirst();
  }
  // What the measured total leaves of the row length becomes the inset at the end: 2.0 less 1.8
  // gives 0.2.
  const double end = fieldRecord->length - total;
  for (double distance : distances) row->appendDist(1.0, distance);
  row->setLength(start, end);

  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return kNoFit;
  {
    PvReoDbObjectPointer<OdDbBlockTableRecord> space(db->getModelSpaceId(), OdDb::kForWrite);
    if (space.openStatus() != eOk) return space.openStatus();
    newRowId = space.object()->appendOdDbEntity(row.get());
  }
  // An appended object stays open until its pointer is let go. This has to happen before
  // finishRowReference opens the same row for write.
  row.release();
  return finishRowReference(final);
}

// Sorts the row's definitions and, in cut mode 1, tells the row of the cut change, but only after
// a successful sort. The display is refreshed in either case.
int TZBarField::finishRowReference(bool) {
  PvReoDbObjectPointer<YlRcBarRowReference> row(newRowId, OdDb::kForWrite);
  if (row.openStatus() != eOk) return row.openStatus();
  const int status = row.object()->sortIndDefArray();
  if (status == 0 && cutMode == 1) row.object()->barCutChange(nullptr, false);
  ovedUpdateDisplay();
  return status;
}

// Moves the row and the first bar's points into the cut where needed, makes the new cut if asked,
// links row and cut with each other and then lets the user pick a view for the bars. With make
// false the links go to the cut already held in layingCutId.
bool TZBarField::makeCutThroughBars(OdDbObjectId& viewId, OdDbObjectId& cut2dId, bool make) {
  if (cutMode == 1 && !newRowId.isNull()) {
    PvReoDbObjectPointer<YlRcBarReference> row(newRowId, OdDb::kForWrite);
    // The row moves with the same matrix as the four points below, so that it still fits the cut
    // laid through them. A zero lengthFactor counts as a scale of 1.
    if (row.openStatus() == eOk) row.object()->transformByMatrix(viewToCut, lengthFactor != 0.0 ? 1.0 / lengthFactor : 1.0);
  }
  if (cutMode == 1) {
    for (OdGePoint3d* p : {&firstBarStart, &firstBarEnd, &firstBarEndInset, &firstBarStartInset}) p->transformBy(viewToCut);
  }
  if (make) {
    OdDbObjectId cutId;
    {
      WriteOnLockedLayer<YlRcFormwork> element(elementId);
      if (!element.object()) {
        trace(u"-> Failed: YlRcFormwork open for write.");
        return false;
      }
      const int status = element.object()->makeCut(firstBarEnd, firstBarStart, cutId, layingCutId, false, true, false);
      // The layer gets its lock back before the status is looked at, so it is not left open while
      // the message box waits.
      element.relock();
      if (status != 0) {
        CallMsgBoxById(5296, kStop);
        return false;
      }
    }
    const uint16_t red = 1;
    AppendXline(&limitLineId1, firstBarEnd, cutFrame.z, &red, tempLayerId);
    AppendXline(&limitLineId2, firstBarStart, cutFrame.z, &red, tempLayerId);
    // Replaced only once the cut exists. After a failure the former id still stands, and
    // TZBarRadial::undoStep compares this id to learn whether there is a cut to take back.
    layingCutId = cutId;
  }
  // A row that never came to be (or was erased again) is not handed to the cut.
  bool liveRow = false;
  if (!newRowId.isNull()) {
    PvReoDbObjectPointer<YlRcBarReference> row(newRowId, OdDb::kForRead);
    liveRow = row.openStatus() == eOk;
  }
  {
    WriteOnLockedLayer<YlRcFormworkCut> cut(layingCutId);
    if (!cut.object()) {
      trace(u"-> Failed: YlRcFormworkCut open for write.");
      return false;
    }
    if (liveRow) cut.object()->appendBarReference(newRowId);
    cut.object()->getCoordSystem(shownCutFrame.origin, shownCutFrame.x, shownCutFrame.y, shownCutFrame.z);
    // The cut is closed here, before the row is opened for write to receive the cut's id.
    cut.relock();
    // pickCutForBars looks for views parallel to this plane, so it has to be set before that call.
    pickPlane.set(shownCutFrame.origin, shownCutFrame.z);
  }
  if (liveRow) {
    PvReoDbObjectPointer<YlRcBarReference> row(newRowId, OdDb::kForWrite, true);
    if (row.openStatus() == eOk) row.object()->setFormworkCutId(layingCutId);
  }
  // Without a laying type no view is asked for, and viewId and cut2dId stay as the caller passed
  // them.
  if (placeRecord && placeRecord->layingType != 0) return pickCutForBars(viewId, cut2dId);
  return true;
}

// Lets the user pick a drawn cut for the bars, or falls back to showing the element itself. On
// success it leaves the matrices between the laying cut and the picked view, which are identities
// if no view was picked.
bool TZBarField::pickCutForBars(OdDbObjectId& viewId, OdDbObjectId& cut2dId) {
  const bool found = HasElementCutParallelToPlane(elementId, pickPlane, &AcceptBarPlane, 0);
  int status = kPickAgain;
  while (status == kPickAgain) {
    if (found) {
      if (planViewFlag == 1 && cutMode == 0) {
        SetCurrentViewFromRecord(savedView.get(), 1);
        ovedRestoreUCS(savedUcs);
      }
      status = PickBarInPlane(pickPlane, viewId, cut2dId, &AcceptBarPlane, pickedViewScale, 0);
    }
    // Reached when the pick asks for another view or when there is no parallel cut to pick. The
    // cleared viewId tells the code after the loop that no drawn cut was chosen.
    if (status == kPickAgain || !found) {
      viewId = cut2dId = OdDbObjectId();
      pickedViewScale = 1.0;
      status = EnsureElementVisible(setViewDll, elementId, found ? 1 : 0);
      // With no parallel cut there is nothing to pick in the next round either, so the request to
      // pick again becomes a failure and the loop ends.
      if (status == kPickAgain && !found) status = kNoFit;
    }
  }
  if (status != 0) return false;
  cutToPickedView = pickedViewToCut = OdGeMatrix3d::kIdentity;
  if (!viewId.isNull()) {
    viewPicked = 1;
    PvReoDbObjectPointer<YlRcFormworkCut2d> view(cut2dId, OdDb::kForRead);
    if (view.openStatus() != eOk) {
      trace(u"-> Failed: YlRcFormworkCut2d open.");
      return false;
    }
    PvReoDbObjectPointer<YlRcFormworkCut> shown(view.object()->get3dCut(), OdDb::kForRead);
    if (shown.openStatus() != eOk) {
      trace(u"-> Failed: YlRcFormworkCut open.");
      return false;
    }
    shown.object()->getCoordSystem(shownCutFrame.origin, shownCutFrame.x, shownCutFrame.y, shownCutFrame.z);
    view.object()->getCoordSys(pickedViewFrame.origin, pickedViewFrame.x, pickedViewFrame.y, pickedViewFrame.z);
    view.object()->setUcs();
    const FieldFrame& s = shownCutFrame;
    const FieldFrame& v = pickedViewFrame;
    // The right-hand factor acts first: the frames are aligned, then the result is scaled about
    // the view's origin. At scale 0.5 a point 2 along s.x from the cut's origin lands 1 along v.x
    // from the view's origin.
    cutToPickedView = OdGeMatrix3d::scaling(pickedViewScale, v.origin) *
                      OdGeMatrix3d::alignCoordSys(s.origin, s.x, s.y, s.z, v.origin, v.x, v.y, v.z);
    // The way back: aligned to the cut's frame, then scaled about its origin by the inverse, so
    // that 1 becomes 2 again at scale 0.5. A zero scale is taken as 1 to avoid the division.
    pickedViewToCut = OdGeMatrix3d::scaling(pickedViewScale != 0.0 ? 1.0 / pickedViewScale : 1.0, s.origin) *
                      OdGeMatrix3d::alignCoordSys(v.origin, v.x, v.y, v.z, s.origin, s.x, s.y, s.z);
    pickedViewPlane.set(v.origin, v.z);
  } else {
    // With no view picked, the laying cut becomes the element's actual cut. If the element cannot
    // be opened, this step is passed over and the call still succeeds.
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
    if (element.openStatus() == eOk) element.object()->setActualCut(layingCutId, Formwork::kViewKeep);
  }
  return true;
}

// Tells whether the plane crosses the polyline squarely at the first of the points; further points
// are not looked at. On a straight segment the plane's normal has to run along the segment, on an
// arc the arc's centre has to lie in the plane.
bool IsPlaneRadialToPolyline(const OdDbPolyline* polyline, const OdGePoint3dArray& points, const OdGePlane& plane) {
  if (!polyline || points.isEmpty()) return false;
  const OdGePoint3d local = OdGePoint3d(points[0]).transformBy(OdGeMatrix3d::worldToPlane(polyline->normal()));
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    // The first line or arc segment holding the point decides, so at a shared corner the earlier
    // one counts.
    if (!IsPointOnPolylineSegment(polyline, i, local, 0.0)) continue;
    const OdDbPolyline::SegType type = polyline->segType(i);
    if (type == OdDbPolyline::kLine) {
      OdGeLineSeg3d seg;
      polyline->getLineSegAt(i, seg);
      return plane.normal().isParallelTo(seg.direction());
    }
    if (type == OdDbPolyline::kArc) {
      OdGeCircArc3d arc;
      polyline->getArcSegAt(i, arc);
      return std::fabs(plane.signedDistanceTo(arc.center())) <= 1e-6;
    }
  }
  return false;
}

// Plane filter handed to the cut search and the bar pick. It is given only the candidate plane, so
// it takes the field from g_barGlobal and refuses every plane while no field is running.
bool AcceptBarPlane(const OdGePlanarEnt& candidate) {
  const TZBarField* field = g_barGlobal.field;
  if (!field) return false;
  const int32_t mode = field->placingMode();
  const OdGePlane plane(candidate.pointOnPlane(), candidate.normal());
  if (mode == kRadialField) {
    // A radial field is judged by its first outline alone, which has to be a circle, an arc or a
    // planar polyline.
    if (field->outlineIds.isEmpty()) return false;
    OdDbObjectPtr edge;
    if (field->outlineIds[0].openObject(edge, OdDb::kForRead) != eOk) return false;
    OdGePoint3d centre;
    OdGeVector3d normal;
    double radius = 0.0;
    if (const OdDbCircle* circle = OdDbCircle::cast(edge).get()) {
      centre = circle->center(), normal = circle->normal(), radius = circle->radius();
    } else if (const OdDbArc* arc = OdDbArc::cast(edge).get()) {
      centre = arc->center(), normal = arc->normal(), radius = arc->radius();
    } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(edge).get()) {
      if (!polyline->isPlanar()) return false;
      const OdGePlane own(OdGePoint3d::kOrigin + polyline->normal() * polyline->elevation(), polyline->normal());
      OdGeLine3d crossing;
      // A candidate parallel to the outline's plane has no crossing line with it and is refused.
      if (!own.intersectWith(plane, crossing)) return false;
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(crossing.pointOnLine());
      line->setEndPoint(crossing.pointOnLine() + crossing.direction());
      OdGePoint3dArray points;
      if (polyline->intersectWith(line.get(), OdDb::kExtendArg, own, points) != eOk) return false;
      return IsPlaneRadialToPolyline(polyline, points, plane);
    } else {
      return false;
    }
    // The whole circle of an arc counts.
    const OdGeCircArc3d circle(centre, normal, radius);
    int count = 0;
    OdGePoint3d p1, p2;
    if (!circle.intersectWith(plane, count, p1, p2) || count == 0) return false;
    return count == 2 || std::fabs(plane.signedDistanceTo(centre)) <= 1e-6;
  }
  const OdGePlane& own = mode == kRadialField ? field->pickPlane : field->cutPlane;
  // Modes 11 and 12 want planes at right angles to the cut plane, the other modes that get here
  // want parallel ones.
  if (mode == 11 || mode == 12) return plane.normal().isPerpendicularTo(own.normal());
  return plane.isParallelTo(own);
}
