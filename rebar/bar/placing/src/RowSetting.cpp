// The row setting of a laying: the laying record solved for the running insertion, the rows already laid
// made to follow it, and the projection of a laying path onto the plane of inclined bars.
#include <cmath>

#include "BarGeometry.h"
#include "CKladeniData.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "YlRcBarRowReference.h"

namespace {

constexpr double kZero = 1e-6;

bool isZero(double value) { return std::fabs(value) <= kZero; }

}  // namespace

// Writes the gaps of a row as runs of count and distance, in their order along the line. Ten bars
// at 200 with no first spacing and a last one of 100 become 8 x 200 and 1 x 100. copy is not const
// because SetRelativeAngle gets the address of its angle, so callers pass a record of their own.
void AppendLaidDistances(YlRcBarRowReference& row, CKladeniData& copy, bool withGap) {
  // Spacings are measured square to the bars, the runs along the line. For bars at 30 degrees to
  // the line f is 0.5, and a spacing of 200 becomes 400.
  double f = 1.0;
  if (copy.flags == CKladeniData::kAngleGiven)
    f = std::fabs(std::sin(SetRelativeAngle(&copy.angle, copy.baseAngle, copy.getAbsoluteAngle())));
  if (f == 0.0) f = 1.0;  // bars along the line have no spacing square to them: taken along the line
  if (withGap && !isZero(copy.firstDistance)) row.appendDist(1.0, copy.firstDistance / f);
  double k = 3.0;
  if (isZero(copy.firstSpacing)) k -= 1.0;
  else row.appendDist(1.0, copy.firstSpacing / f);
  if (isZero(copy.lastSpacing)) k -= 1.0;
  if (copy.countBars - k > 0.0) row.appendDist(copy.countBars - k, copy.cenDistance / f);
  if (!isZero(copy.lastSpacing)) row.appendDist(1.0, copy.lastSpacing / f);
}

// The result 1 means solved; layRow goes no further with another value.
int32_t TZBarInsert::solveRowSetting(CKladeniData& in, CKladeniData& out) {
  if (in.layingKind == 1) return in.solveLaying(out, false);
  return solvePathSetting(in, out);
}

// Rewrites the rows laid last from a newly solved record, without building them again. Rows that
// cannot be opened are skipped; -1 tells that a curve setting could not be applied.
int32_t TZBarInsert::applyRowSetting(const CKladeniData& out) {
  const unsigned int previews = previewReferenceIds.length();
  const unsigned int placed = placedReferenceIds.length();
  for (unsigned int i = 0; i < previews; ++i) {
    if (placed < previews) break;  // no row of this preview was laid
    // The previews match the last entries of the placed list: with 7 placed and 2 previews these
    // are indexes 5 and 6. The test above keeps this unsigned subtraction from wrapping round.
    const unsigned int index = placed - previews + i;
    PvReoDbObjectPointer<YlRcBarRowReference> opened(placedReferenceIds[index], OdDb::kForWrite);
    if (opened.openStatus() != eOk) continue;
    YlRcBarRowReference* row = opened.object();
    if (layingMode != 1) {
      if (applyCurveSetting(*row, out, i) != 1) return -1;
      if (barPicked) {
        row->downgradeOpen();
        row->recordGraphicsModified();
        row->barCutChange(nullptr, false);
      }
      continue;
    }
    CKladeniData copy = out;
    // AppendLaidDistances only adds runs, so the old ones must be released first.
    row->releaseDist();
    AppendLaidDistances(*row, copy, out.continueRow == 1);
    // The length has to be set before the polyline is changed, which reads it back through
    // getLength.
    row->setLength(copy.firstDistance, copy.lastDistance);
    if (copy.style == 1) {
      OdGeVector3d along = (rowEndPoint - secondPoint).transformBy(pickedViewToCut);
      if (!along.isZeroLength()) row->modifyPoly(along.normal() * row->getLength());
    }
    if (barPicked) {
      // From here the row is open for read only, so its distances, length and polyline must be
      // written by now.
      row->downgradeOpen();
      row->recordGraphicsModified();
      row->barCutChange(nullptr, false);
    }
  }
  OdDbFlushGraphics(oddbHostAppServices()->workingDatabase());
  ovedUpdateDisplay();
  return 1;
}

// The frame is worked out too and thrown away; the covers and the result are those of
// getDefinitionFrame.
int TZBarInsert::getDefinitionCovers(OdDbObjectId definition, OdArray<double>& covers) {
  OdGeMatrix3d unused;
  return getDefinitionFrame(definition, covers, unused);
}

// Slides the path along one direction onto a plane through its first vertex, both given as angles
// from the UCS x axis. With angles 0 and 45 degrees, a path from (0,0) to (100,0) lands on the
// plane x = 0, ending at (0,-100). result is set only at the very end; a null or empty source also
// returns 0 and leaves it as it was.
int32_t ProjectPolylineToPlane(OdDbPolylinePtr source, double firstAngle, double secondAngle,
                               OdDbPolylinePtr& result, OdGeVector3d axis) {
  if (source.isNull()) return 0;
  if (axis.isZeroLength()) CurrentUcsNormal(axis);
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(origin, x, y, z);
  // rotateBy turns the vector in place, so each rotation works on its own copy of x.
  const OdGeVector3d planeNormal = OdGeVector3d(x).rotateBy(firstAngle, axis);
  const OdGeVector3d direction = OdGeVector3d(x).rotateBy(secondAngle, axis);
  const unsigned int n = source->numVerts();
  if (n == 0) return 0;
  OdGePoint3d first;
  source->getPointAt(0, first);
  const OdGePlane plane(first, planeNormal);
  OdGePoint3dArray points;
  points.append(first);
  const unsigned int segments = source->isClosed() ? n : n - 1;
  const OdGeTol equal(kZero, kZero);
  try {
    for (unsigned int i = 0; i < segments; ++i) {
      const OdDbPolyline::SegType kind = source->segType(i);
      OdGePoint3d start, end;
      if (kind == OdDbPolyline::kLine) {
        OdGeLineSeg3d segment;
        source->getLineSegAt(i, segment);
        start = segment.startPoint();
        end = segment.endPoint();
      } else if (kind == OdDbPolyline::kArc) {
        OdGeCircArc3d arc;
        source->getArcSegAt(i, arc);
        start = arc.startPoint();  // the chord stands for the arc
        end = arc.endPoint();
      } else {
        return 5;
      }
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(start);
      line->setEndPoint(end);
      OdDbCurvePtr projected;
      const OdResult status = line->getProjectedCurve(plane, direction, projected);
      if (status != eOk) return status;
      OdGePoint3d projectedStart, projectedEnd;
      projected->getStartPoint(projectedStart);
      projected->getEndPoint(projectedEnd);
      // Neighbouring segments share a vertex, and a projected line may come back with its ends
      // swapped. Taking the end that is not yet in the list adds the new vertex in both cases.
      bool known = false;
      for (const OdGePoint3d& point : points) known = known || point.isEqualTo(projectedStart, equal);
      points.append(known ? projectedEnd : projectedStart);
    }
  } catch (const OdError& error) {
    return error.code();
  }
  // The projection holds while it runs on the way it started; at the first turn the rest is dropped.
  unsigned int kept = points.length() < 2 ? points.length() : 2;
  if (kept == 2) {
    // Positions 0, 100, 250, 180 along the plane keep three points, because the step from 250 to
    // 180 runs backwards.
    const OdGeVector3d way = points[1] - points[0];
    while (kept < points.length() && (points[kept] - points[kept - 1]).isCodirectionalTo(way)) ++kept;
  }
  for (unsigned int dropped = points.length() - kept; dropped > 0 && source->numVerts() > 0; --dropped)
    source->removeVertexAt(source->numVerts() - 1);

  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(axis);
  OdDbPolylinePtr projected = OdDbPolyline::createObject();
  double elevation = 0.0;
  for (unsigned int i = 0; i < kept; ++i) {
    const OdGePoint3d local = OdGePoint3d(points[i]).transformBy(toPlane);
    // A polyline is flat: its vertices are 2D points in the plane of its normal, and the height of
    // the first point serves for them all.
    if (i == 0) elevation = local.z;
    projected->addVertexAt(i, OdGePoint2d(local.x, local.y));
  }
  projected->setNormal(axis);
  projected->setElevation(elevation);
  result = projected;
  return 0;
}
