// The preview copies of a laying along an arc: turned to follow the path as it is entered, and turned over
// to the other side of it.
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

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kNoTurn = 1e-6;
constexpr int kTextPickCurve = 5276;
constexpr int kTextOtherPlane = 5278;
constexpr int kTextAcceptPrompt = 5286;
constexpr int kTextAcceptKeywords = 5287;
constexpr int kTextAcceptDisplay = 5288;
constexpr int kPathAbandoned = -5005;
constexpr int kFailed = -5001;
constexpr int kNormal = 5100;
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
  const int16_t v = static_cast<int16_t>(value);
  SetSysVarValue(name, RTSHORT, &v);
}

// The path run backwards: each segment's bulge moves to its new start vertex, negated; the last stays 0.
void reversePath(OdGePoint3dArray& points, OdArray<double>& bulges) {
  std::reverse(points.begin(), points.end());
  OdArray<double> reversed;
  for (unsigned int i = bulges.length() >= 1 ? bulges.length() - 1 : 0; i > 0; --i) reversed.append(-bulges[i - 1]);
  reversed.append(0.0);
  bulges = reversed;
}
}  // namespace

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

int TZBarInsert::turnRowPreviews(const OdGePoint3d& point, const CKladeniData& record, double pathDirection,
                                 double& turn) {
  OdGeVector3d normal, towards, inView;
  getLayingNormal(normal);
  getLayingXAxis(towards);
  towards.rotateBy((record.flags & CKladeniData::kAngleGiven) ? record.angle - kPi / 2 : pathDirection, normal);
  getCutNormalInView(inView);
  // Never more than a quarter turn either way.
  turn = FoldIntoRightHalf(inView.isZeroLength() || towards.isZeroLength() ? 0.0 : inView.angleTo(towards, normal));
  if (std::fabs(turn) <= kNoTurn || std::fabs(turn - 2 * kPi) <= kNoTurn) return 0;
  for (const OdDbObjectId& id : rowPreviewIds) {
    PvReoDbObjectPointer<YlRcBarReference> copy(id, OdDb::kForWrite);
    if (copy.openStatus() != 0) return copy.openStatus();
    copy.object()->rotateBy(turn, normal, point);
  }
  ovedUpdateDisplay();
  return 0;
}

void TZBarInsert::showRowPreview(const CKladeniData& record, const OdGePoint3d& start,
                                 const OdArray<OdGeVector3d>* offsets, const OdGeVector3d& rowDirection,
                                 double& angle) {
  OdGePlane plane;
  getLayingPlane(plane);
  const OdGePoint3d r = start.orthoProject(plane);
  OdGeVector3d normal, w, inView;
  getLayingNormal(normal);
  getLayingXAxis(w);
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
    YlRcBarReferencePtr copy(new YlRcBarReference(*preview.object(), pickScale), kOdRxObjAttach);
    copy->transformByMatrix(cutToPickedView, 1.0);
    copy->set3D2DVisibility(OdDb::kVisible, true);
    if (!definitionId.isNull()) copy->setBarDefinitionId(definitionId, false);
    copy->setInsPoint(OdGePoint3d(r - (*offsets)[i]).transformBy(turn));
    OdGeVector3d x, y, z;
    copy->getCoordSystem(x, y, z, 0);
    copy->setCoordSystem(x.transformBy(turn), y.transformBy(turn), z.transformBy(turn), false);
    OdDbObjectId id;
    if (AppendEntityToSpace(copy.get(), id, u"*Model_Space", 1) == kAppendOk) rowPreviewIds.append(id);
  }
  ovedUpdateDisplay();
}

int TZBarInsert::pickArcPath(CKladeniData& record, OdGePoint3dArray& points, OdArray<double>& bulges, double& length,
                             int& side, double& turn) {
  OdGeVector3d normal;
  getLayingNormal(normal);
  const OdString prompt = PlacingPrompt(kTextPickCurve);
  for (;;) {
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
    if (curvePoints.length() < 2) continue;
    if (!curveNormal.isParallelTo(normal)) {
      ovPrintf(u"\n-> %ls", textOf(kTextOtherPlane).c_str());
      continue;
    }
    object.release();
    if (reversible && picked.distanceTo(curvePoints.last()) < picked.distanceTo(curvePoints.first()))
      reversePath(curvePoints, curveBulges);
    points = curvePoints;
    bulges = curveBulges;
    length = curveLength / pickScale;
    record.length = length;

    // The copies at the start, turned to the path's first direction; the side and the path confirmed.
    OdGePoint3d centre;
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
      if (got == RTCAN) return abandon();
      if (got == RTERROR) return kFailed;
      if (got != RTNORM || answer[0] == 0) break;
      const int32_t keyword = keywords.findKeyword(OdString(answer));
      if (keyword == 0) {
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

int TZBarInsert::completeArcPath(CKladeniData& record, OdGePoint3dArray& points, OdArray<double>& bulges,
                                 double turn) {
  OdGeVector3d normal;
  getLayingNormal(normal);
  for (unsigned int i = 0; i < rowPreviewIds.length(); ++i) {
    PvReoDbObjectPointer<YlRcBarReference> copy(rowPreviewIds[i], OdDb::kForWrite);
    if (copy.openStatus() != 0) continue;
    copy.object()->erase(true);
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
      if (closed->getPointAtDist(length - 1e-5 * units.getUnitFactor(), end) == eOk)
        points.last() = OdGePoint3d(end).transformBy(ucs.inverse());
    }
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
    rowStartPoint.transformBy(pickedViewToCut);
    arcLayingId = OdDbObjectId();
  }
  ovedUpdateDisplay();

  auto belowHalfTurn = [](double angle) { return angle >= kPi - 1e-6 ? angle - kPi : angle; };
  record.angle = belowHalfTurn(record.angle);
  OdGePoint3d centre;
  record.baseAngle = belowHalfTurn(NormalizeAngleOf(BulgeTangentAngle(points[0], points[1], bulges[0], true, centre)));
  double relative = record.angle - record.baseAngle;
  NormalizeAngle(relative);
  record.angle = relative;

  // The path runs through the insertion point of the first bar.
  const OdGeVector3d shift = rowPreviewOffsets.isEmpty() ? OdGeVector3d() : rowPreviewOffsets[0];
  for (OdGePoint3d& p : points) p = OdGePoint3d(p).transformBy(ucs) - shift;
  return kNormal;
}
