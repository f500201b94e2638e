/*
 * Gathers a row path from clicked points, arcs, keywords or a picked curve. The path is kept as
 * two parallel arrays, points and bulges, where a bulge shapes the segment that starts at its
 * point and the last one is 0 while clicking. inputRowPath runs the prompt loop and keeps a mode
 * for each point that tells whether the next segment is a line or an arc. An empty answer at the
 * first prompt hands over to pickPathCurve, which reads the curve through CurvePathPoints. After a
 * change the path is redrawn under the caller's path id, so the drawn entity and the arrays stay
 * in step.
 */
#include <cmath>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarJigs.h"
#include "Db2dPolyline.h"
#include "BarPolylines.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbPolyline.h"
#include "OvEd.h"
#include "TZBarRowInsert.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

OdString text(int32_t id, bool lineFeed = false) {
  OdString s;
  GetTextById(s, id);
  return lineFeed ? OdString(u"\n") + s : s;
}

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}

// The height is dropped, so the path stays flat in the current coordinate system.
OdGePoint3d toPoint(const sds_point p) { return OdGePoint3d(p[0], p[1], 0.0); }

void setLastPoint(const OdGePoint3d& p) {
  sds_resbuf rb{};
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = p.x;
  rb.resval.rpoint[1] = p.y;
  rb.resval.rpoint[2] = p.z;
  sds_setvar(u"LASTPOINT", &rb);
}

// A variable that cannot be read gives 0.
int16_t getShort(const char16_t* name) {
  sds_resbuf rb{};
  return sds_getvar(name, &rb) == RTNORM ? rb.resval.rint : 0;
}

void setShort(const char16_t* name, int16_t value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  sds_setvar(name, &rb);
}

// The text id of the row jig's keyword code, 0 for another code.
int32_t jigKeyword(int code) {
  static const int32_t ids[] = {5271, 5266, 5273, 5274, 5275, 5265};
  const int index = -5005 - code;
  return index >= 0 && index < 6 ? ids[index] : 0;
}

bool isKeyword(const OdString& typed, int32_t id) {
  // An empty text matches nothing; otherwise the empty keyword left by an unknown jig code would
  // match it.
  const OdString word = text(id);
  return !word.isEmpty() && typed.iCompare(word) == 0;
}

}  // namespace

// Runs until the user ends, closes or cancels the path. Returns RTNORM for a path of two points or
// more, RTNONE after a cancel or error, and RTKWORD for a keyword at the first prompt or a path
// that is too short.
int TZBarRowInsert::inputRowPath(const char16_t* firstPrompt, const char16_t* curvePrompt,
                                 const char16_t* firstKeywords, const OdGeVector3d& normal, OdDbObjectId& pathId,
                                 OdGePoint3dArray& points, OdArray<double>& bulges, uint8_t& curvePicked,
                                 double& pathAngleOut, int32_t circlesAllowed, uint8_t takeOver) {
  OdArray<int> modes;  // per point: 1 the next segment is straight, 0 an arc
  int lineCount = 0, arcCount = 0;
  pathAngleOut = 0.0;
  int result = RTNORM;
  while (result == RTNORM) {
    const bool firstPoint = modes.isEmpty();
    const bool arcMode = !firstPoint && modes[modes.size() - 1] == 0;
    sds_point input{};
    OdGePoint3d point;
    double endAngle = 0.0;
    int status;
    if (firstPoint) {
      sds_initget(firstKeywords ? 128 : 0, firstKeywords);
      status = sds_getpoint(nullptr, firstPrompt, input);
      sds_printf(u"\n");
      // The typed keyword is not read here, so the caller can still fetch it.
      if (status == RTKWORD) return RTKWORD;
      point = toPoint(input);
    } else if (!arcMode) {
      const OdGePoint3d last = points[points.size() - 1];
      const sds_point base{last.x, last.y, last.z};
      sds_initget(0, text(5264).c_str());
      status = sds_getpoint(base, text(5263, true).c_str(), input);
      point = toPoint(input);
      // Only the first segment sets the angle, measured from the X axis about Z. Undoing back to
      // one point lets the next click set it again.
      if (status == RTNORM && points.size() == 1)
        pathAngleOut = OdGeVector3d::kXAxis.angleTo(point - points[0], OdGeVector3d::kZAxis);
    } else {
      OdGePoint3d centre;
      PolylineInputEndAngle(points, bulges, centre, endAngle, false);
      // The jig leaves its start along (point before -> start): the point one unit behind the end.
      OdGePoint3d start = points[points.size() - 1], end;
      OdGePoint3d before = start - OdGeVector3d(std::cos(endAngle), std::sin(endAngle), 0.0);
      TZBarRowJig jig(false);
      status = jig.dragArc(&start, &end, nullptr, nullptr, nullptr, nullptr, nullptr, 2, text(5289, true).c_str(),
                           &before);
      point = flat(end);
      // An arc's end is added here, ahead of the bulge step below, which therefore finds the arc's
      // start at size - 2.
      if (status == RTNORM) points.append(point);
    }
    if (status == RTCAN || status == RTERROR) return RTNONE;

    if (status == RTNONE) {
      // Enter ends a path that has begun; with no points yet it asks for an existing curve
      // instead.
      if (!points.isEmpty()) break;
      const int picked =
          pickPathCurve(curvePrompt, firstKeywords, normal, circlesAllowed, pathId, points, bulges, takeOver);
      if (picked == RTCAN) return RTNONE;
      if (picked == RTNORM) {
        curvePicked = 1;
        break;
      }
      // Other refusals of the pick lead back to the first point prompt.
      continue;
    }

    if (status == RTNORM) {
      if (firstPoint || !arcMode) {
        setLastPoint(point);
        points.append(point);
        bulges.append(0.0);
        // This counts segments, so the first point adds none although it gets a mode.
        if (!firstPoint) ++lineCount;
        modes.append(1);
      } else {
        double bulge = 0.0;
        TangentArcBulge(points[points.size() - 2], point, endAngle, bulge);
        // The bulge belongs to the arc's start vertex. The new end vertex gets 0 until a further
        // segment leaves it.
        bulges[bulges.size() - 1] = bulge;
        bulges.append(0.0);
        ++arcCount;
        modes.append(0);
      }
      RedrawInputPolyline(tempLayerId, points, bulges, pathId, true, takeOver != 0);
      continue;
    }

    // RTKWORD is -5005 and the jig's keyword codes run down from there, so a status above it
    // carries no keyword.
    if (status > -5005) continue;
    OdString keyword;
    if (arcMode) {
      const int32_t id = jigKeyword(status);
      if (id) keyword = text(id);
    } else if (status == RTKWORD) {
      char16_t typed[81] = {};
      if (sds_getinput(typed, 80) != RTNORM) break;
      keyword = typed;
    }
    OdGePoint3d centre, buffer;
    // The options below continue from the path's end, so its tangent angle is worked out afresh.
    PolylineInputEndAngle(points, bulges, centre, endAngle, false);
    if (isKeyword(keyword, 5267)) {
      if (!arcMode) modes[modes.size() - 1] = 0;
    } else if (isKeyword(keyword, 5271)) {
      PolylineInputArcCenter(tempLayerId, buffer, 0, points, bulges, endAngle, pathId, arcCount, modes);
    } else if (isKeyword(keyword, 5273)) {
      if (arcMode) modes[modes.size() - 1] = 1;
    } else if (isKeyword(keyword, 5274)) {
      PolylineInputArcRadius(tempLayerId, false, points, bulges, endAngle, pathId, arcCount, modes);
    } else if (isKeyword(keyword, 5275)) {
      PolylineInputArcSecondPoint(tempLayerId, buffer, false, points, bulges, endAngle, pathId, arcCount, modes);
    } else if (isKeyword(keyword, 5265)) {
      if (!points.isEmpty()) {
        // The segment that led to the last point goes; the bulge left on its start vertex stays.
        const int removed = modes.isEmpty() ? 1 : modes[modes.size() - 1];
        // Once the last point is gone modes is empty too, and the next turn asks for a first point
        // again.
        if (!modes.isEmpty()) modes.removeLast();
        points.removeLast();
        if (!bulges.isEmpty()) bulges.removeLast();
        if (removed == 0) --arcCount;
        else if (!points.isEmpty()) --lineCount;
        RedrawInputPolyline(tempLayerId, points, bulges, pathId, true, takeOver != 0);
      }
    } else if (isKeyword(keyword, 5266)) {
      // A result other than RTNORM ends the loop.
      result = PolylineInputClose(tempLayerId, lineCount, arcCount, points, bulges, endAngle, pathId, modes);
    } else if (isKeyword(keyword, 5268)) {
      const int added = PolylineInputLength(tempLayerId, points, bulges, pathId, lineCount, modes);
      if (added != RTNORM) result = added;
    }
  }
  return points.size() >= 2 ? RTNORM : RTKWORD;
}

// Asks until a curve fits or the pick ends, and adds its vertices to the path. An entity of the
// wrong kind or in another plane leads to a new pick with points and bulges unchanged.
int TZBarRowInsert::pickPathCurve(const char16_t* prompt, const char16_t*, const OdGeVector3d& normal,
                                  int32_t circlesAllowed, OdDbObjectId& pathId, OdGePoint3dArray& points,
                                  OdArray<double>& bulges, uint8_t takeOver) {
  for (;;) {
    const int16_t shortcutMenu = getShort(u"SHORTCUTMENU");
    setShort(u"SHORTCUTMENU", 0);
    sds_initget(0, nullptr);
    sds_name entity{};
    sds_point pick{};
    const int status = sds_entsel(prompt, entity, pick);
    // The user's setting is put back straight after the pick, before a status can leave the
    // function.
    setShort(u"SHORTCUTMENU", shortcutMenu);
    if (status != RTNORM) return status;

    OdDbObjectId id;
    ovdbGetObjectId(id, entity);
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForWrite) != eOk || object.isNull()) return RTERROR;

    // The vertices are gathered aside and kept only once the curve's plane fits.
    OdGePoint3dArray curvePoints;
    OdArray<double> curveBulges;
    OdGeVector3d curveNormal;
    OdDbPolylinePtr polyline;
    // Arcs are switched off for this pick, and circles count only if the caller allows them.
    if (!CurvePathPoints(object, flat(toPoint(pick)), circlesAllowed != 0, false, curvePoints, curveBulges,
                         curveNormal, nullptr, &polyline))
      continue;  // no curve a path can be taken from: pick again
    const OdGeVector3d planeNormal = cutToPickedView * normal;
    // Parallel is enough: a curve whose normal points the opposite way is accepted too.
    if (!planeNormal.isParallelTo(curveNormal, OdGeContext::gTol)) {
      sds_printf(u"\n-> %s", text(5278).c_str());
      continue;
    }
    points.append(curvePoints);
    bulges.append(curveBulges);
    // A circle yields no polyline, so it lends its shape but the path id stays as it was.
    if (takeOver && !polyline.isNull()) pathId = id;
    // The picked curve is let go before the redraw, which erases the entity of the path id: a curve
    // still open here would refuse the erase and stay beside the new path.
    polyline.release();
    object.release();
    RedrawInputPolyline(tempLayerId, points, bulges, pathId, true, takeOver != 0);
    return RTNORM;
  }
}

// Adds the curve's vertices to the arrays, flat and in user coordinates, and returns false for an
// object it cannot use. The arrays are not cleared, so callers that may drop the result pass empty
// ones. length and polylineOut may be null; for an arc or circle the polyline handed back is null.
bool CurvePathPoints(const OdDbObject* object, const OdGePoint3d& pick, bool circles, bool arcs,
                     OdGePoint3dArray& points, OdArray<double>& bulges, OdGeVector3d& normal, double* length,
                     OdDbPolylinePtr* polylineOut) {
  constexpr double kPi = 3.14159265358979323846;
  OdDbPolylinePtr polyline = OdDbPolyline::cast(object);
  if (polyline.isNull() && OdDb2dPolyline::cast(object).get()) {
    polyline = OdDbPolyline::createObject();
    if (polyline->convertFrom(OdDbEntity::cast(object).get(), false) != eOk) polyline.release();
  }
  double measured = 0.0;
  if (!polyline.isNull()) {
    normal = polyline->normal();
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      OdGePoint3d p;
      polyline->getPointAt(i, p);
      points.append(flat(WcsToUcs(p)));
      bulges.append(polyline->getBulgeAt(i));
    }
    PolylineLength(polyline.get(), measured);
  } else if (const OdDbArc* arc = arcs ? OdDbArc::cast(object).get() : nullptr) {
    normal = arc->normal();
    OdGePoint3d a, b;
    arc->getStartPoint(a);
    arc->getEndPoint(b);
    // The sweep is made positive: from 270 to 90 degrees it is -180 and becomes 180. The bulge is
    // the tangent of a quarter of it, here tan(45 degrees) = 1.
    double sweep = arc->endAngle() - arc->startAngle();
    while (sweep <= 0.0) sweep += 2 * kPi;
    points.append(flat(WcsToUcs(a)));
    points.append(flat(WcsToUcs(b)));
    bulges.append(std::tan(sweep / 4.0));
    bulges.append(0.0);
    measured = arc->radius() * sweep;
  } else if (const OdDbCircle* circle = circles ? OdDbCircle::cast(object).get() : nullptr) {
    normal = circle->normal();
    const OdGePoint3d centre = flat(WcsToUcs(circle->center()));
    const OdGeVector3d toPick = pick - centre;
    // A pick exactly on the centre has no direction, so the X axis stands in.
    const OdGeVector3d d = (toPick.isZeroLength() ? OdGeVector3d::kXAxis : toPick.normal()) * circle->radius();
    const OdGePoint3d p1 = flat(centre + d), p2 = flat(centre - d);
    // The circle becomes two half circles of bulge 1 that start and end under the pick: with
    // centre (0, 0), radius 10 and a pick to the right, the points are (10, 0), (-10, 0), (10, 0).
    points.append(p1);
    points.append(p2);
    points.append(p1);
    bulges.append(1.0);
    bulges.append(1.0);
    bulges.append(0.0);
    measured = 2 * kPi * circle->radius();
  } else {
    return false;
  }
  if (length) *length = measured;
  if (polylineOut) *polylineOut = polyline;
  return true;
}
