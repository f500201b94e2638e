// Laying the placed marks as rows along a straight line: the line picked (or continued from the previous
// row), the record solved, the rows built and shown in the row laying dialog, which keeps them, lays the
// line again or ends the laying.
#include <cmath>
#include <memory>

#include "BarModelSpace.h"
#include "CKladeniData.h"
#include "Ge/GePlane.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "TZBarRowInsert.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFailed = -5001;
// Success of pickRowLine and continueRowLine. layRow hands any other status of theirs straight to
// its caller.
constexpr int kLineFixed = -5005;
constexpr int kNothing = 5000;
constexpr int kNormal = 5100;
constexpr int kCancel = -5002;
constexpr int kTextStartPoint = 5255;
constexpr int kTextEndPoint = 5256;
constexpr int kTextDirection = 5258;
constexpr int kTextContinueEnd = 5277;
constexpr int kAnswerOk = 1;
constexpr int kAnswerPickAgain = 15;

void toPoint(const OdGePoint3d& from, sds_point to) {
  to[0] = from.x;
  to[1] = from.y;
  to[2] = from.z;
}

OdGePoint3d fromPoint(const sds_point from) { return OdGePoint3d(from[0], from[1], from[2]); }

// The sds_ calls work in the current UCS, while secondPoint and rowEndPoint are kept in drawing
// coordinates. The false converts a point, not a displacement.
OdGePoint3d toUcs(const OdGePoint3d& world) {
  sds_point in, out;
  toPoint(world, in);
  ovdbWcs2Ucs(in, out, false);
  return fromPoint(out);
}

bool nearZero(double value) { return std::fabs(value) <= 1e-6; }

}  // namespace

// Turns a direction that points left by half a turn, then brings the angle into 0 to 2 pi. 135
// degrees becomes 315, 270 becomes 90, and exactly 90 stays. The inner fmod can be negative, hence
// the added full turn before the outer one.
double FoldIntoRightHalf(double angle) {
  if (angle > kPi / 2 && angle <= 3 * kPi / 2) angle += kPi;
  return std::fmod(std::fmod(angle, 2 * kPi) + 2 * kPi, 2 * kPi);
}

OdString PlacingPrompt(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return OdString(u"\n") + text;
}

bool ConfirmSolvedSpacings(CKladeniData& in, const CKladeniData& out) {
  TZBarRowInsert check;
  // The first spacing that is not confirmed ends the check, so the user is not asked about the
  // rest.
  for (double spacing : {out.cenDistance, out.minDistance, out.maxDistance, out.firstSpacing, out.lastSpacing})
    if (check.confirmBarSpacing(spacing, in, true) != 0) return false;
  return true;
}

// The length of a row whose count and spacing are given: edge distances and every spacing.
double RowLengthOfRecord(const CKladeniData& record) {
  // n bars have n - 1 gaps, of which a first and a last spacing, when given, take one each; k is
  // what to subtract from the count. Ten bars at 200 with no first spacing, a last spacing of 100
  // and edge distances of 50 give k = 2 and 100 + 50 + 50 + 8 * 200 = 1800.
  double k = 3.0;
  if (nearZero(record.firstSpacing)) k -= 1.0;
  if (nearZero(record.lastSpacing)) k -= 1.0;
  double length = record.firstSpacing + record.lastSpacing + record.firstDistance + record.lastDistance;
  if (record.countBars - k > 0.0) length += (record.countBars - k) * record.cenDistance;
  return length;
}

// Carries a picked point from the flat view into the drawing. Its z is dropped first, and the
// projection at the end puts it exactly on the laying plane.
OdGePoint3d TZBarInsert::layingPointToDrawing(const OdGePoint3d& local, const OdGePlane& plane) const {
  OdGePoint3d point(local.x, local.y, 0.0);
  point.transformBy(barPicked ? axesToPickedView : axesToLayingCut);
  return point.orthoProject(plane);
}

double TZBarInsert::cutNormalAngleOnLayingPlane() const {
  OdGeVector3d normal, inView;
  getLayingNormal(normal);
  getCutNormalInView(inView);
  const OdGePlane plane(barPicked ? pickedViewOrigin : layingCutOrigin, normal);
  double angle = 0.0;
  // A cut normal square to the laying plane has no direction on it; the angle then stays 0.
  if (!inView.orthoProject(normal).isZeroLength()) angle = inView.angleOnPlane(plane);
  return FoldIntoRightHalf(angle);
}

// Sets the line twice: start and end in the coordinates of the pick, secondPoint and rowEndPoint
// in the drawing. With style 1 the length follows from the record and only a direction is asked
// for; otherwise the end is picked.
int TZBarInsert::pickRowLine(CKladeniData& record, OdGePoint3d& start, OdGePoint3d& end, const OdGePlane& plane) {
  sds_point picked;
  sds_initget(1, nullptr);
  const int status = sds_getpoint(nullptr, PlacingPrompt(kTextStartPoint).c_str(), picked);
  if (status == kCancel) return kNothing;
  if (status != RTNORM) return kFailed;
  start = fromPoint(picked);
  start.z = 0.0;
  secondPoint = layingPointToDrawing(start, plane);
  sds_point base;
  toPoint(start, base);
  if (record.style == 1) {
    // No input bits here, so Enter is accepted and gives RTNONE, which takes the angle of the cut
    // normal. The point prompts use bit 1, which refuses an empty answer.
    sds_initget(0, nullptr);
    double angle = 0.0;
    const int answer = sds_getangle(base, PlacingPrompt(kTextDirection).c_str(), &angle);
    if (answer == RTNORM) layingAngle = angle;
    else if (answer == RTNONE) layingAngle = cutNormalAngleOnLayingPlane();
    else return kNothing;
    sds_point moved;
    sds_polar(base, layingAngle, RowLengthOfRecord(record) * pickScale, moved);
    end = fromPoint(moved);
  } else {
    for (;;) {
      sds_initget(1, nullptr);
      sds_point answer;
      if (sds_getpoint(base, PlacingPrompt(kTextEndPoint).c_str(), answer) != RTNORM) return kNothing;
      end = fromPoint(answer);
      end.z = 0.0;
      if (!end.isEqualTo(start)) break;  // a line of no length is asked again
    }
  }
  end.z = 0.0;
  rowEndPoint = layingPointToDrawing(end, plane);
  return kLineFixed;
}

int TZBarInsert::continueRowLine(CKladeniData& record, OdGePoint3d& start, OdGePoint3d& end, const OdGePlane& plane) {
  // The direction must be taken before secondPoint is overwritten on the next lines. It stays zero
  // when the previous row had no length.
  OdGeVector3d along = rowEndPoint - secondPoint;
  if (!along.isZeroLength()) along.normalize();
  // With a previous row ending at 3000 and a last edge distance of 50, the new row starts at 2950.
  secondPoint = rowEndPoint - along * previousLastDistance;  // the last bar of the previous row
  start = toUcs(secondPoint);
  sds_point base;
  toPoint(start, base);
  if (record.style == 1) {
    sds_point moved;
    sds_polar(base, layingAngle, RowLengthOfRecord(record) * pickScale, moved);
    end = fromPoint(moved);
  } else {
    sds_initget(1, nullptr);
    sds_point answer;
    if (sds_getpoint(base, PlacingPrompt(kTextContinueEnd).c_str(), answer) != RTNORM) return kFailed;
    end = fromPoint(answer);
  }
  end.z = 0.0;
  OdGeVector3d normal;
  getLayingNormal(normal);
  OdGePoint3d onLine = layingPointToDrawing(end, plane);
  // The plane square to this vector holds the previous line and the laying normal. Projecting onto
  // it keeps the new row in line with the previous one, even when the end was picked beside it.
  const OdGeVector3d across = normal.crossProduct(along);
  if (!across.isZeroLength()) onLine = onLine.orthoProject(OdGePlane(previousRowStart, across));
  rowEndPoint = onLine.orthoProject(plane);
  end = toUcs(rowEndPoint);
  return kLineFixed;
}

// Fixes the line, solves the record, builds the rows and shows them in the dialog, whose answer
// decides what stays. in is passed to the dialog by address, so it may come back changed.
int TZBarInsert::layRow(CKladeniData& in) {
  typedef int32_t (*RowDialog)(CKladeniData* input, CKladeniData* solved);
  RowDialog dialog = insertDllHandle ? GetProcAs<RowDialog>(insertDllHandle, "KladeniRada") : nullptr;
  if (!dialog) return kFailed;
  kladeniRadaProc = GetProcAs<DialogFunction>(insertDllHandle, "KladeniRada");
  OdGeVector3d normal;
  getLayingNormal(normal);
  if (normal.isZeroLength()) return kFailed;  // no laying frame
  const OdGePlane plane(basePoint, normal);
  std::unique_ptr<CKladeniData> out(new CKladeniData);
  OdGePoint3d start, end;

  rowPreviewOffsets.clear();
  if (in.continueRow) {
    const int status = continueRowLine(in, start, end, plane);
    if (status != kLineFixed) return status;
  } else {
    rowPreviewIds.clear();
    const double angle = cutNormalAngleOnLayingPlane();
    OdDbObjectIdArray markers;
    // One arrow shows the way a row will run by default; styles whose end is picked can go either
    // way and get a second arrow, half a turn on.
    markers.append(AppendArrowMarker(basePoint, normal, angle, 1, 1, temporaryLayerId));
    if (in.style != 1) markers.append(AppendArrowMarker(basePoint, normal, angle + kPi, 1, 1, temporaryLayerId));
    markers.append(AppendCrossMarker(basePoint, normal, 1, false, temporaryLayerId));
    const int status = pickRowLine(in, start, end, plane);
    EraseObjects(markers, true);
    if (status != kLineFixed) return status;
    rowStartPoint = secondPoint;
    EraseObjects(rowPreviewIds, true);
  }

  const OdGeVector3d line = end - start;
  // The record holds lengths without the picking scale: 6000 measured in the drawing at a
  // pickScale of 2 is a length of 3000. It is multiplied back wherever a point is computed.
  in.length = secondPoint.distanceTo(rowEndPoint) / pickScale;
  // The reference vector makes the angle run the full turn: a line straight down gives 270
  // degrees, not 90.
  in.baseAngle = OdGeVector3d::kXAxis.angleTo(line, OdGeVector3d::kZAxis);
  in.flags = 0;
  layingAngle = in.baseAngle;
  sds_point base, moved;
  toPoint(start, base);
  sds_polar(base, layingAngle, in.length * pickScale, moved);
  rowEndPoint = layingPointToDrawing(OdGePoint3d(moved[0], moved[1], 0.0), plane);

  if (solveRowSetting(in, *out) != 1) return kFailed;
  if (!ConfirmSolvedSpacings(in, *out)) return kNormal;  // a refused spacing: the dialog again, no rows
  int result = createRows(*out, 0, 1, false, placedReferenceIds);
  if (result != kNormal) return result;
  refreshRows(placedReferenceIds);

  const int32_t answer = dialog(&in, out.get());
  if (answer == kAnswerOk) {
    // The dialog may have changed the solved length, so the end is computed again from it before
    // being remembered for the next row.
    sds_polar(base, layingAngle, out->length * pickScale, moved);
    rowEndPoint = layingPointToDrawing(OdGePoint3d(moved[0], moved[1], 0.0), plane);
    previousRowStart = secondPoint;
    previousRowEnd = rowEndPoint;
    if (in.continueRow) {
      // The rows shown so far are taken back first, because createRows builds the continued row
      // anew from the accepted record.
      takeBackRows();
      out->flags = in.flags;
      result = createRows(*out, 0, 1, true, placedReferenceIds);
    }
    // continueRowLine steps back by this distance to find the last bar of the row.
    previousLastDistance = out->lastDistance;
    return result;
  }
  if (answer == kAnswerPickAgain) {
    takeBackRows();
    // The line ends go back to those of the last accepted row, from which a continued row has to
    // start again.
    secondPoint = previousRowStart;
    rowEndPoint = previousRowEnd;
    // The solved record is freed before the call below, so repeated picking does not pile up
    // records.
    out.reset();
    return layRow(in);
  }
  return kFailed;  // the rows built stay, to go with the laying dialog's cancel
}
