// Laying along an arc: the path entered point by point or picked, the preview copies turned to follow it
// and over to its other side, a cut across the path's start, the rows along it and the arc laying dialog.
#include <algorithm>
#include <cmath>

#include "DrawingHelpers.h"
#include "BarCommandState.h"
#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarJigs.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "Db2dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbPolyline.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "TZBarRowInsert.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "ProcAddress.h"
#include <memory>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Radians, about 0.00006 degrees: a smaller turn leaves the preview copies as they are, and undo
// has nothing to turn back.
constexpr double kNoTurn = 1e-6;
constexpr int kTextPickCurve = 5276;
constexpr int kTextOtherPlane = 5278;
constexpr int kTextAcceptPrompt = 5286;
constexpr int kTextAcceptKeywords = 5287;
constexpr int kTextAcceptDisplay = 5288;
// Has two uses: the result of pickArcPath when the path is given up, and the code from which
// arcDragKeyword counts down.
constexpr int kPathAbandoned = -5005;
constexpr int kFailed = -5001;
constexpr int kNormal = 5100;
// Also the status a prompt gives for Enter, so layAlongArc tests it both after an input and after
// completeArcPath.
constexpr int kPathTooShort = 5000;

double NormalizeAngleOf(double angle) {
  NormalizeAngle(angle);
  return angle;
}

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

OdString textOf(int id) {
  OdString text;
  GetTextById(text, id);
  return text;
}

int getShort(const char16_t* name) {
  int value = 0;
  GetSysVarValue(name, RTSHORT, &value);
  return value;
}

void setShort(const char16_t* name, int value) {
  // An RTSHORT value is 16 bits wide, so the int is narrowed before its address is handed over.
  const int16_t v = static_cast<int16_t>(value);
  SetSysVarValue(name, RTSHORT, &v);
}

// The path run backwards: each segment's bulge moves to its new start vertex, negated; the last stays 0.
void reversePath(OdGePoint3dArray& points, OdArray<double>& bulges) {
  // With three points and bulges 0.5, 0.2, 0 the result is -0.2, -0.5, 0. An empty bulge list
  // comes out as a single 0.
  std::reverse(points.begin(), points.end());
  OdArray<double> reversed;
  for (unsigned int i = bulges.length() >= 1 ? bulges.length() - 1 : 0; i > 0; --i) reversed.append(-bulges[i - 1]);
  reversed.append(0.0);
  bulges = reversed;
}
}  // namespace

// Half a turn about the laying normal through the point, so a second call with the same point
// undoes the first. The side sign is not touched here; callers negate it together with the flip.
int TZBarInsert::flipRowPreviews(const OdDbObjectIdArray& ids, const OdGePoint3d& point) {
  OdGeVector3d normal;
  getLayingNormal(normal);
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlRcBarReference> copy(id, OdDb::kForWrite, true);
    if (copy.openStatus() == 0) copy.object()->rotateBy(kPi, normal, point);
  }
  ovedUpdateDisplay();
  return 0;
}

// Turns the copies from the cut normal in the view towards the row direction. The turn is written
// before a copy is touched, and the caller keeps it: undo rotates back by it and completeArcPath
// turns the offsets by it. The rotation adds to the copies' present position, so they must stand
// unturned when this is called.
int TZBarInsert::turnRowPreviews(const OdGePoint3d& point, const CKladeniData& record, double pathDirection,
                                 double& turn) {
  OdGeVector3d normal, towards, inView;
  getLayingNormal(normal);
  getLayingXAxis(towards);
  // A given angle wins over the path's direction. It is measured a quarter turn ahead of the
  // laying X axis, so a record angle of 90 degrees leaves that axis where it is.
  towards.rotateBy((record.flags & CKladeniData::kAngleGiven) ? record.angle - kPi / 2 : pathDirection, normal);
  getCutNormalInView(inView);
  // Never more than a quarter turn either way.
  turn = FoldIntoRightHalf(inView.isZeroLength() || towards.isZeroLength() ? 0.0 : inView.angleTo(towards, normal));
  // A turn close to a full circle counts as none, like one close to zero.
  if (std::fabs(turn) <= kNoTurn || std::fabs(turn - 2 * kPi) <= kNoTurn) return 0;
  for (const OdDbObjectId& id : rowPreviewIds) {
    PvReoDbObjectPointer<YlRcBarReference> copy(id, OdDb::kForWrite);
    if (copy.openStatus() != 0) return copy.openStatus();
    copy.object()->rotateBy(turn, normal, point);
  }
  ovedUpdateDisplay();
  return 0;
}

// Works out the angle between the cut normal in the view and the row direction, then places turned
// copies of the preview references at the start. With null offsets the angle is the sole result
// and nothing is drawn.
void TZBarInsert::showRowPreview(const CKladeniData& record, const OdGePoint3d& start,
                                 const OdArray<OdGeVector3d>* offsets, const OdGeVector3d& rowDirection,
                                 double& angle) {
  OdGePlane plane;
  getLayingPlane(plane);
  const OdGePoint3d r = start.orthoProject(plane);
  OdGeVector3d normal, w, inView;
  getLayingNormal(normal);
  getLayingXAxis(w);
  // Unlike turnRowPreviews, which is handed an angle, this gets a direction vector and measures it
  // from the laying X axis. A zero-length vector has no direction to measure, so 0 stands in.
  const double along = (record.flags & CKladeniData::kAngleGiven)
                           ? record.angle - kPi / 2
                           : (w.isZeroLength() || rowDirection.isZeroLength() ? 0.0 : w.angleTo(rowDirection, normal));
  w.rotateBy(along, normal);
  getCutNormalInView(inView);
  angle = FoldIntoRightHalf(inView.isZeroLength() || w.isZeroLength() ? 0.0 : inView.angleTo(w, normal));
  if (!offsets) return;
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(angle, normal, r);
  for (unsigned int i = 0; i < previewReferenceIds.length() && i < offsets->length(); ++i) {
    PvReoDbObjectPointer<YlRcBarReference> preview(previewReferenceIds[i], OdDb::kForRead);
    if (preview.openStatus() != 0) continue;
    // The copy is made from a reference opened for read, so the original preview stays unchanged.
    YlRcBarReferencePtr copy(new YlRcBarReference(*preview.object(), pickScale), kOdRxObjAttach);
    copy->transformByMatrix(cutToPickedView, 1.0);
    copy->set3D2DVisibility(OdDb::kVisible, true);
    if (!definitionId.isNull()) copy->setBarDefinitionId(definitionId, false);
    // The offset runs from a bar's insertion point to the base point, hence the subtraction. The
    // position is turned about the start, and the axes get the same turn below, so the group moves
    // as one rigid body.
    copy->setInsPoint(OdGePoint3d(r - (*offsets)[i]).transformBy(turn));
    OdGeVector3d x, y, z;
    copy->getCoordSystem(x, y, z, 0);
    copy->setCoordSystem(x.transformBy(turn), y.transformBy(turn), z.transformBy(turn), false);
    OdDbObjectId id;
    // Ids are listed only for copies that reached model space, because flipping, undo and erasing
    // work from this list.
    if (AppendEntityToSpace(copy.get(), id, u"*Model_Space", 1) == kAppendOk) rowPreviewIds.append(id);
  }
  ovedUpdateDisplay();
}

// Takes the path from a picked curve, shows the copies at its start and asks for the side until it
// is accepted or given up. Points and bulges come back in the current UCS, like points entered one
// by one, with the temporary polyline drawn for completeArcPath.
int TZBarInsert::pickArcPath(CKladeniData& record, OdGePoint3dArray& points, OdArray<double>& bulges, double& length,
                             int& side, double& turn) {
  OdGeVector3d normal;
  getLayingNormal(normal);
  const OdString prompt = PlacingPrompt(kTextPickCurve);
  for (;;) {
    // The user's setting is put back right after the pick, before the status is looked at, so a
    // cancelled pick restores it too.
    const int menu = getShort(u"SHORTCUTMENU");
    setShort(u"SHORTCUTMENU", 0);
    sds_initget(0, nullptr);
    sds_name name{};
    sds_point pick{};
    const int status = sds_entsel(prompt.c_str(), name, pick);
    setShort(u"SHORTCUTMENU", menu);
    if (status != RTNORM) return status;
    const OdGePoint3d picked = flat(OdGePoint3d(pick[0], pick[1], pick[2]));
    OdDbObjectId id;
    ovdbGetObjectId(id, name);
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) return kFailed;

    OdGePoint3dArray curvePoints;
    OdArray<double> curveBulges;
    OdGeVector3d curveNormal;
    double curveLength = 0.0;
    if (!CurvePathPoints(object, picked, true, true, curvePoints, curveBulges, curveNormal, &curveLength, nullptr))
      continue;  // no curve to lay along: pick again
    const bool reversible = !OdDbCircle::cast(object).get();
    // The closing vertex of a polyline carries no segment.
    if (!curveBulges.isEmpty()) curveBulges.last() = 0.0;
    // The start direction below needs points 0 and 1, so a shorter path is refused here.
    if (curvePoints.length() < 2) continue;
    // Parallel includes opposite: a curve whose normal points the other way is accepted.
    if (!curveNormal.isParallelTo(normal)) {
      ovPrintf(u"\n-> %ls", textOf(kTextOtherPlane).c_str());
      continue;
    }
    object.release();
    // The path starts at the end nearer to the pick. On a straight path from x = 0 to x = 10, a
    // pick at x = 8 is 2 from the last point and 8 from the first, so the path is reversed.
    if (reversible && picked.distanceTo(curvePoints.last()) < picked.distanceTo(curvePoints.first()))
      reversePath(curvePoints, curveBulges);
    points = curvePoints;
    bulges = curveBulges;
    length = curveLength / pickScale;
    record.length = length;

    // The copies at the start, turned to the path's first direction; the side and the path confirmed.
    OdGePoint3d centre;
    // The tangent is an angle in the UCS, while the copies live in world space, so direction and
    // start are transformed before the preview is built.
    const double start = BulgeTangentAngle(points[0], points[1], bulges[0], true, centre);
    OdGeVector3d direction(std::cos(start), std::sin(start), 0.0);
    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    direction.transformBy(ucs);
    const OdGePoint3d first = OdGePoint3d(points[0]).transformBy(ucs);
    showRowPreview(record, first, &rowPreviewOffsets, direction, turn);
    YlRcKeywordArray keywords(kTextAcceptKeywords, kTextAcceptDisplay);
    OdString init, question;
    keywords.getInitGetString(init);
    keywords.getPrompt(question, kTextAcceptPrompt, true);
    // Giving up removes the copies and empties the path, so that the caller can end at once
    // without completeArcPath.
    auto abandon = [&] {
      EraseObjects(rowPreviewIds, true);
      rowPreviewIds.clear();
      points.clear();
      bulges.clear();
      return kPathAbandoned;
    };
    for (;;) {
      sds_initget(0, init.c_str());
      char16_t answer[50] = {};
      const int got = sds_getkword(question.c_str(), answer, 50);
      // Cancel gives the path up and an error fails. Enter, or a keyword other than the first two,
      // accepts the path.
      if (got == RTCAN) return abandon();
      if (got == RTERROR) return kFailed;
      if (got != RTNORM || answer[0] == 0) break;
      const int32_t keyword = keywords.findKeyword(OdString(answer));
      if (keyword == 0) {
        // Flip and sign change go together: the copies show the side that createRows later gets as
        // a number. The question is then asked again.
        flipRowPreviews(rowPreviewIds, first);
        side = -side;
      } else if (keyword == 1) {
        return abandon();
      } else {
        break;
      }
    }
    RedrawInputPolyline(temporaryLayerId, points, bulges, arcLayingId, true, false);
    return kNormal;
  }
}

// Ends the input: removes the copies, keeps the path in cut space as layingPath and makes the
// record's angle relative to the path. Points arrive in the UCS and leave in world coordinates,
// moved by the first offset. The copies go before the length test, so a path that is too short
// leaves none behind.
int TZBarInsert::completeArcPath(CKladeniData& record, OdGePoint3dArray& points, OdArray<double>& bulges,
                                 double turn) {
  OdGeVector3d normal;
  getLayingNormal(normal);
  for (unsigned int i = 0; i < rowPreviewIds.length(); ++i) {
    PvReoDbObjectPointer<YlRcBarReference> copy(rowPreviewIds[i], OdDb::kForWrite);
    if (copy.openStatus() != 0) continue;
    copy.object()->erase(true);
    // The offsets follow the turn the copies had, because the first one shifts the path at the end
    // of this method.
    if (i < rowPreviewOffsets.length()) rowPreviewOffsets[i].rotateBy(turn, normal);
  }
  if (points.length() < 2 || bulges.length() < points.length()) return kPathTooShort;

  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  if (points.last().isEqualTo(points.first())) {
    // A closed path stops just short of its start, so that it does not end where it begins.
    OdGePoint3dArray world;
    for (const OdGePoint3d& p : points) world.append(OdGePoint3d(p).transformBy(ucs));
    OdDbPolylinePtr closed;
    OdGeVector3d ucsNormal;
    CurrentUcsNormal(ucsNormal);
    if (MakePolylineFromPoints(world, &bulges, ucsNormal, closed) == 0 && !closed.isNull()) {
      double length = 0.0;
      PolylineLength(closed.get(), length);
      OdGePoint3d end;
      // With a length of 1000 and a unit factor of 1 the path ends at 999.99999. The point is
      // found on a world polyline and taken back to the UCS, in which the points are still held.
      if (closed->getPointAtDist(length - 1e-5 * units.getUnitFactor(), end) == eOk)
        points.last() = OdGePoint3d(end).transformBy(ucs.inverse());
    }
    // Redrawn so that the temporary polyline, from which layingPath is copied below, has the
    // shortened end as well.
    RedrawInputPolyline(temporaryLayerId, points, bulges, arcLayingId, true, false);
  }
  rowStartPoint = OdGePoint3d(points[0]).transformBy(ucs);
  if (!arcLayingId.isNull()) {
    PvReoDbObjectPointer<OdDbPolyline> temporary(arcLayingId, OdDb::kForWrite);
    if (temporary.openStatus() == 0) {
      double length = 0.0;
      PolylineLength(temporary.object(), length);
      record.length = length;
      OdDbPolylinePtr copy;
      if (CopyPolyline(temporary.object(), copy) != 0 || copy.isNull()) return kFailed;
      copy->transformBy(pickedViewToCut);
      layingPath = copy;
      temporary.object()->erase(true);
    }
    // The row start moves into cut space together with layingPath; makeArcLayingCut compares it
    // with the bar centre there.
    rowStartPoint.transformBy(pickedViewToCut);
    arcLayingId = OdDbObjectId();
  }
  ovedUpdateDisplay();

  // Opposite directions count as the same line: 210 degrees becomes 30 and 180 becomes 0. The
  // small tolerance lets a half turn that rounding left just short count as a half turn.
  auto belowHalfTurn = [](double angle) { return angle >= kPi - 1e-6 ? angle - kPi : angle; };
  record.angle = belowHalfTurn(record.angle);
  OdGePoint3d centre;
  record.baseAngle = belowHalfTurn(NormalizeAngleOf(BulgeTangentAngle(points[0], points[1], bulges[0], true, centre)));
  // With a record angle of 90 degrees and a first tangent of 210, the base angle is 30 and the
  // relative angle 60. The difference can be negative, so it is normalized before it is stored.
  double relative = record.angle - record.baseAngle;
  NormalizeAngle(relative);
  record.angle = relative;

  // The path runs through the insertion point of the first bar.
  const OdGeVector3d shift = rowPreviewOffsets.isEmpty() ? OdGeVector3d() : rowPreviewOffsets[0];
  for (OdGePoint3d& p : points) p = OdGePoint3d(p).transformBy(ucs) - shift;
  return kNormal;
}

namespace {
constexpr int kTextFirstPoint = 5260;
constexpr int kTextNextPoint = 5261;
constexpr int kTextLineKeywords = 5262;
constexpr int kTextArcEnd = 5269;
constexpr int kTextCutFailed = 5296;
// Tells layAlongArc to go on with the present cut; there is then no new cut to remove when the
// user returns to the path.
constexpr int kNoCutNeeded = 353;
constexpr int kCancelled = -5002;
constexpr int kArcCancel = 2;
constexpr int kArcBackToPath = 16;

// The values are text ids: textOf gives the word that isKeyword compares with the input.
enum PathKeyword { kArc = 5267, kCentre = 5271, kSide = 5272, kLine = 5273, kRadius = 5274, kSecond = 5275,
                   kUndo = 5265, kClose = 5266, kLength = 5268 };

// The keyword the arc drag reports by its code, 0 for another code.
int arcDragKeyword(int code) {
  // The order matches the codes, counted down from -5005: -5005 is index 0, kCentre, and -5011 is
  // index 6, kSide.
  static const int ids[] = {kCentre, kClose, kLine, kRadius, kSecond, kUndo, kSide};
  const int index = kPathAbandoned - code;
  return index >= 0 && index < 7 ? ids[index] : 0;
}

bool isKeyword(const OdString& typed, int id) {
  const OdString word = textOf(id);
  // An empty text is refused first, as it would otherwise match an empty input.
  return !word.isEmpty() && typed.iCompare(word) == 0;
}

OdGePoint3d ucsToWorld(const OdGePoint3d& p) {
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  return OdGePoint3d(p).transformBy(ucs);
}

OdGePoint3d worldToUcs(const OdGePoint3d& p) {
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  return OdGePoint3d(p).transformBy(ucs.inverse());
}

// LASTPOINT is held in UCS coordinates, so the point must be passed in the UCS, not in world
// space.
void setLastPoint(const OdGePoint3d& p) {
  sds_resbuf rb{};
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = p.x;
  rb.resval.rpoint[1] = p.y;
  rb.resval.rpoint[2] = p.z;
  sds_setvar(u"LASTPOINT", &rb);
}
}  // namespace

// Path input, completion, spacing, cut, rows and dialog follow in this order, since each step uses
// what the one before left in the record or the members. The points stay in the UCS until
// completeArcPath returns.
int TZBarInsert::layAlongArc(CKladeniData& record) {
  typedef int32_t (*ArcDialog)(CKladeniData* record, CKladeniData* solved);
  ArcDialog dialog = insertDllHandle ? GetProcAs<ArcDialog>(insertDllHandle, "KladeniOblouk") : nullptr;
  kladeniObloukProc = insertDllHandle ? GetProcAs<DialogFunction>(insertDllHandle, "KladeniOblouk") : nullptr;
  if (!dialog) return kFailed;
  // Path input and completion write length and angles into the record; this copy lets a return to
  // the path start from the values given.
  const CKladeniData saved = record;
  std::unique_ptr<CKladeniData> working(new CKladeniData);

  OdGeVector3d normal;
  getLayingNormal(normal);
  OdGePlane plane;
  getLayingPlane(plane);
  rowPreviewIds.clear();
  rowPreviewOffsets.clear();
  for (const OdDbObjectId& id : previewReferenceIds) {
    PvReoDbObjectPointer<YlRcBarReference> preview(id, OdDb::kForRead);
    if (preview.openStatus() != 0) continue;
    const OdGePoint3d at = OdGePoint3d(preview.object()->getInsPoint(0)).transformBy(cutToPickedView);
    const OdGePoint3d base = basePoint.orthoProject(OdGePlane(at, normal));
    // The in-plane and out-of-plane parts are added. With the laying plane z = 0, a bar at (3,4,5)
    // and the base point at the origin, the offset is (-3,-4,0) + (0,0,-5); start minus offset
    // gives the bar's place again.
    rowPreviewOffsets.append((base - at) + (at.orthoProject(plane) - at));
  }

  // The path, point by point or picked; the copies follow its start.
  OdGePoint3dArray points;
  OdArray<double> bulges;
  OdArray<int> modes;  // per point: 1 the segment to it is straight, 0 an arc; the last the input mode
  int lineCount = 0, arcCount = 0, side = 1;
  double endAngle = 0.0, turn = 0.0;
  auto followStart = [&] {
    // The first segment alone sets the direction of the copies, so later points leave them as they
    // are.
    if (points.length() != 2) return;
    OdGePoint3d centre;
    double start = 0.0;
    PolylineInputEndAngle(points, bulges, centre, start, true);
    turnRowPreviews(ucsToWorld(points[0]), record, start, turn);
  };
  int status = kNormal;
  while (status == kNormal) {
    const bool arcMode = !modes.isEmpty() && modes.last() == 0;
    OdGePoint3d point;
    if (points.isEmpty()) {
      TZBarJigI jig(rowPreviewOffsets.isEmpty() ? OdGeVector3d() : rowPreviewOffsets[0], plane);
      jig.m_prompt = PlacingPrompt(kTextFirstPoint);
      // Enter at the first point picks a curve as the path.
      jig.m_acceptEnter = true;
      OdGePoint3d picked;
      status = DragBarReferenceGroupCopy(jig, previewReferenceIds, rowPreviewOffsets, cutToPickedView, pickScale,
                                         rowPreviewIds, picked);
      point = worldToUcs(picked);
    } else if (!arcMode) {
      const OdGePoint3d& last = points.last();
      const sds_point from = {last.x, last.y, last.z};
      sds_point input = {0, 0, 0};
      sds_initget(0, textOf(kTextLineKeywords).c_str());
      status = sds_getpoint(from, PlacingPrompt(kTextNextPoint).c_str(), input);
      point = OdGePoint3d(input[0], input[1], input[2]);
      if (status == kNormal && points.length() == 1)
        endAngle = OdGeVector3d::kXAxis.angleTo(point - points[0], OdGeVector3d::kZAxis);
    } else {
      OdGePoint3d centre;
      PolylineInputEndAngle(points, bulges, centre, endAngle, false);
      OdGePoint3d start = points.last(), end;
      // A point one unit behind the start gives the drag its tangent: start (5,0) with end angle 0
      // gives (4,0).
      OdGePoint3d before = start - OdGeVector3d(std::cos(endAngle), std::sin(endAngle), 0.0);
      TZBarRowJig jig(true);
      status = jig.dragArc(&start, &end, nullptr, nullptr, nullptr, nullptr, nullptr, 2,
                           PlacingPrompt(kTextArcEnd).c_str(), &before);
      point = flat(end);
      // The arc's end is appended already here; the bulge step below finds the arc's start one
      // place before it.
      if (status == kNormal) points.append(point);
    }

    // Leaving the loop leads to completeArcPath, which removes the copies and ends the laying when
    // fewer than two points were entered.
    if (status == kCancelled || status == kFailed) break;
    if (status == kPathTooShort) {
      // Enter finishes a path that has points; without points it asks for a curve instead.
      if (!points.isEmpty()) break;
      double length = 0.0;
      const int picked = pickArcPath(record, points, bulges, length, side, turn);
      if (picked == kNormal || picked == kCancelled) break;
      if (picked == kPathAbandoned) return kNormal;
      // A pick that failed otherwise goes back to the prompt for the first point.
      status = kNormal;
      continue;
    }
    if (status == kNormal) {
      if (points.isEmpty() || !arcMode) {
        setLastPoint(point);
        if (!points.isEmpty()) ++lineCount;
        points.append(point);
        // Points, bulges and modes grow and shrink together. The new point's bulge is a
        // placeholder for the segment that will leave it.
        bulges.append(0.0);
        modes.append(1);
      } else {
        double bulge = 0.0;
        TangentArcBulge(points[points.length() - 2], point, endAngle, bulge);
        // An arc's bulge belongs to its start vertex: an arc of bulge 0.4 after bulges 0, 0 gives
        // 0, 0.4, 0.
        bulges.last() = bulge;
        bulges.append(0.0);
        ++arcCount;
        modes.append(0);
      }
      RedrawInputPolyline(temporaryLayerId, points, bulges, arcLayingId, true, false);
      followStart();
      continue;
    }

    // Keywords: the arc drag names them by code, the line prompt by the word typed.
    OdString keyword;
    if (arcMode) {
      if (const int id = arcDragKeyword(status)) keyword = textOf(id);
    } else {
      char16_t typed[81] = {};
      if (sds_getinput(typed, 80) != kNormal) break;
      keyword = typed;
    }
    status = kNormal;
    const unsigned int before = points.length();
    OdGePoint3d centre, buffer;
    PolylineInputEndAngle(points, bulges, centre, endAngle, false);
    if (isKeyword(keyword, kArc)) {
      // Changes the mode for the next segment; the segments already drawn keep their bulges.
      if (!arcMode && !modes.isEmpty()) modes.last() = 0;
    } else if (isKeyword(keyword, kCentre)) {
      PolylineInputArcCenter(temporaryLayerId, buffer, 0, points, bulges, endAngle, arcLayingId, arcCount, modes);
    } else if (isKeyword(keyword, kSide)) {
      // With a given angle the side keyword has no effect.
      if (!(record.flags & CKladeniData::kAngleGiven) && !points.isEmpty()) {
        flipRowPreviews(rowPreviewIds, ucsToWorld(points[0]));
        side = -side;
      }
    } else if (isKeyword(keyword, kLine)) {
      if (arcMode) modes.last() = 1;
    } else if (isKeyword(keyword, kRadius)) {
      PolylineInputArcRadius(temporaryLayerId, false, points, bulges, endAngle, arcLayingId, arcCount, modes);
    } else if (isKeyword(keyword, kSecond)) {
      PolylineInputArcSecondPoint(temporaryLayerId, buffer, false, points, bulges, endAngle, arcLayingId, arcCount,
                                  modes);
    } else if (isKeyword(keyword, kUndo)) {
      // Removing the second point takes away the direction, so the copies are turned back.
      // Otherwise the next second point would add its turn to the old one.
      if (points.length() == 2 && std::fabs(turn) > kNoTurn) {
        for (const OdDbObjectId& id : rowPreviewIds) {
          PvReoDbObjectPointer<YlRcBarReference> copy(id, OdDb::kForWrite);
          if (copy.openStatus() == 0) copy.object()->rotateBy(-turn, normal, ucsToWorld(points[0]));
        }
        turn = 0.0;
        ovedUpdateDisplay();
      } else if (points.length() == 1) {
        // Without a first point the copies have no place; the next pass drags new ones.
        EraseObjects(rowPreviewIds, true);
        rowPreviewIds.clear();
      }
      if (!points.isEmpty()) {
        const int removed = modes.last();
        modes.removeLast();
        points.removeLast();
        bulges.removeLast();
        // The segment that led to the removed point goes with it, its bulge too.
        if (!bulges.isEmpty()) bulges.last() = 0.0;
        if (!points.isEmpty()) --(removed == 0 ? arcCount : lineCount);
        RedrawInputPolyline(temporaryLayerId, points, bulges, arcLayingId, true, false);
      }
    } else if (isKeyword(keyword, kClose)) {
      status = PolylineInputClose(temporaryLayerId, lineCount, arcCount, points, bulges, endAngle, arcLayingId, modes);
    } else if (isKeyword(keyword, kLength)) {
      status = PolylineInputLength(temporaryLayerId, points, bulges, arcLayingId, lineCount, modes);
    }
    // A keyword may have added the segment itself, and if it was the first one the copies still
    // have to turn.
    if (points.length() > before) followStart();
  }

  const int completed = completeArcPath(record, points, bulges, turn);
  if (completed == kPathTooShort) return kNormal;
  if (completed != kNormal) return kFailed;

  // Solved after completion, because that step sets the record's length and its angle relative to
  // the path.
  if (solveRowSetting(record, *working) != 1) return kFailed;
  if (!ConfirmSolvedSpacings(record, *working)) return kNormal;

  const OdDbObjectId cutBefore = cutId;
  const int cutStatus = makeArcLayingCut(points[0], turn, cutId);
  if (cutStatus != 0 && cutStatus != kNoCutNeeded) return kFailed;
  const int laid = createRows(*working, static_cast<int16_t>(side), 2, record.continueRow != 0, placedReferenceIds);
  if (laid != kNormal) return laid;
  refreshRows(placedReferenceIds);

  // Cancel does not close the step: the rows are already placed, so the dialog is shown again
  // until it gives another answer.
  int32_t answer = kArcCancel;
  while (answer == kArcCancel) answer = dialog(&record, working.get());
  if (answer == kArcBackToPath) {
    takeBackRows();
    // If no cut was made, cutId still names the earlier laying cut, which must stay.
    if (cutStatus == 0) {
      // The cut of this laying goes, and the laying cut it replaced comes back for the next laying.
      const OdDbObjectId made = cutId;
      EraseFormworkCut(made);
      unsigned int at = 0;
      if (arcLayingObjectIds.find(made, at)) arcLayingObjectIds.removeAt(at);
      cutId = cutBefore;
    }
    // Freed before the nested call, so that returning to the path again and again does not pile up
    // working records.
    working.reset();
    record = saved;
    return layAlongArc(record);
  }
  return kNormal;
}

int TZBarInsert::makeArcLayingCut(const OdGePoint3d& point, double turn, OdDbObjectId& cut) {
  // Twice the way from the path start to the bar centre: start (10,1) and centre (10,3) give
  // (0,4,0). If the two coincide, the laying cut's X axis, turned with the copies plus a quarter
  // turn, gives the direction.
  OdGeVector3d direction = 2.0 * (barCentre - rowStartPoint);
  if (direction.length() <= 1e-6) direction = OdGeVector3d(layingCutXAxis).rotateBy(turn + kPi / 2, layingCutNormal);
  // A cut across the path that is the laying cut itself is not made again.
  if (OdGeVector3d(direction).rotateBy(kPi / 2, layingCutNormal).isParallelTo(cutNormal)) return kNoCutNeeded;
  const OdGePoint3d first = OdGePoint3d(point).transformBy(pickedViewToCut);
  const OdGePoint3d second = first + direction;

  PvReoDbObjectPointer<YlRcFormwork> element(CallGetActualFormwork(), OdDb::kForWrite);
  if (element.openStatus() != 0) return element.openStatus();
  OdDbObjectId base;
  if (barPicked) {
    // The base cut stays null unless a bar was picked and its 2D cut opens.
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(pickedCut2dId, OdDb::kForRead);
    if (image.openStatus() == 0) base = image.object()->get3dCut();
  }
  OdDbObjectId made;
  const int status = element.object()->makeCut(first, second, made, base, true, true, false);
  if (status != 0) {
    CallMsgBoxById(kTextCutFailed, 48);
    return status;
  }
  // Written on success alone, so a failure leaves the caller's cut id as it was. The list entry is
  // the one layAlongArc takes out when the user goes back to the path.
  cut = made;
  arcLayingObjectIds.append(made);
  return 0;
}
