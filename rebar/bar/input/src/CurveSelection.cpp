/*
 * Lets the user pick an existing bar or a polyline and turns it into the points, arc starts and
 * offsets that a bar definition is made from. Both selections share one question loop, which
 * passes the picked object to a reader; the reader fills GlobalStruct in user coordinates. An arc
 * is stored as three points, with the index of its first point in arcStarts. A curve is then
 * offset according to curveMode, while a bar is taken as it is. pickedCurveId links a successful
 * curve selection to DefineFromCurve, which can erase that curve once the definition exists.
 */
#include <cmath>

#include "BarAxis.h"
#include "BarDialogExports.h"
#include "BarFromDrawing.h"
#include "BarGeometry.h"
#include "BarInput.h"
#include "BarInputCommon.h"
#include "BarInputJigs.h"
#include "BarSelection.h"
#include "BarViewServices.h"
#include "CallFunctions.h"
#include "Db2dPolyline.h"
#include "DbPolyline.h"
#include "DbVertex.h"
#include "GlobalStruct.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"

using namespace barinput;

OdDbObjectId pickedCurveId;

namespace {

// A bulge is the tangent of a quarter of the arc's angle, so half a circle has bulge 1 and an
// arctangent of 45 degrees.
constexpr double kHalfCircle = M_PI / 4.0;            // atan of the bulge of half a circle
constexpr double kSmoothTurn = 0.0349065850398866;  // two degrees

using Reader = bool (*)(BarDialogParams*, OdDbObjectId);

// Needed because ReadPickedBar takes a const record and so does not match the Reader pointer type.
bool readBar(BarDialogParams* r, OdDbObjectId id) { return ReadPickedBar(r, id); }

// Asks for one object of the classes until a reader has had one; false on cancel, a failed read, or a
// selection service that fails outright (it would fail again on every further question).
bool selectionLoop(BarDialogParams* r, int32_t promptId, OdRxClass* first, OdRxClass* second, Reader reader,
                   OdDbObjectId& accepted) {
  LoadCutViewScale(*r);
  GlobalStruct& g = TheGlobalStruct();
  const OdString prompt = Prompt(promptId);
  OdArray<OdRxClass*> further;
  further.append(second);
  bool ok = false;
  for (;;) {
    OdDbObjectIdArray ids;
    const int32_t rc = CallSelectByCrossing(prompt.c_str(), &ids, nullptr, nullptr, nullptr, 0, first, 1, 0, &further,
                                            nullptr, nullptr, nullptr, 0, nullptr, 0);
    if (rc == 0) {
      // One pick is final: an empty selection or a refused object ends the loop with false and is
      // not asked for again.
      ok = !ids.isEmpty() && reader(r, ids[0]);
      if (ok) accepted = ids[0];
      break;
    }
    // These two codes end the question; other nonzero codes ask it again.
    if (rc == 372 || rc == 12) break;
  }
  // Set after a failed selection as well, from whatever points the work area then holds.
  r->bentFlag = HasSeveralSegments(g.barPoints, g.arcStarts);
  return ok;
}

// The transform of a bar cut's 3D formwork cut onto its 2D image in the cut view.
bool formworkCutMatrix(OdDbObjectId cut2dId, OdGeMatrix3d& m) {
  PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(cut2dId, OdDb::kForRead);
  if (cut2d.openStatus() != eOk) return false;
  OdGePoint3d origin2d, origin3d;
  OdGeVector3d x2, y2, z2, x3, y3, z3;
  cut2d.object()->getCoordSys(origin2d, x2, y2, z2);
  PvReoDbObjectPointer<YlRcFormworkCut> cut3d(cut2d.object()->get3dCut(), OdDb::kForRead);
  if (cut3d.openStatus() != eOk) return false;
  cut3d.object()->getCoordSystem(origin3d, x3, y3, z3);
  const double s = TheGlobalStruct().scaleFactor;
  // The target axes carry the drawing scale: with a factor of 2, a point 3 along the 3D cut's X
  // lands 6 along X from the 2D origin.
  m.setToAlignCoordSys(origin3d, x3, y3, z3, origin2d, OdGeVector3d::kXAxis * s, OdGeVector3d::kYAxis * s,
                       OdGeVector3d::kZAxis * s);
  return true;
}

// Normal cross radius gives the direction of travel. It holds for clockwise arcs too, because
// ArcFromBulgeAndNormal reverses the normal for a negative bulge.
OdGeVector3d tangentAt(const OdGeCircArc3d& arc, const OdGePoint3d& p) {
  return Unit(arc.normal().crossProduct(p - arc.center()));
}

}  // namespace

// Gives every bar point a zero offset and a zero direction, so both arrays can be indexed like
// barPoints. It must run after barPoints has been set.
void ResetPointData() {
  GlobalStruct& g = TheGlobalStruct();
  g.segmentOffsets.setLogicalLength(0);
  g.pointDirections.setLogicalLength(0);
  for (unsigned int i = 0; i < g.barPoints.length(); ++i) {
    g.segmentOffsets.append(0.0);
    g.pointDirections.append(OdGeVector3d());
  }
}

// A picked bar cut is replaced by the bar it refers to, and its points are mapped into the cut
// view. A bar picked directly leaves cutMatrix as the identity. Failures up to the cut matrix
// leave the earlier points alone; a bar that cannot be opened leaves the picked points empty.
bool ReadPickedBar(const BarDialogParams* r, OdDbObjectId id) {
  GlobalStruct& g = TheGlobalStruct();
  OdDbObjectPtr picked = id.openObject(OdDb::kForRead);
  if (picked.isNull()) return false;
  OdDbObjectId barId = id;
  OdGeMatrix3d cutMatrix;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(picked).get()) {
    barId = cut->getRefId();
    if (!formworkCutMatrix(r->formworkCut2dId, cutMatrix)) return false;
  }
  picked.release();
  g.pickedPoints.setLogicalLength(0);
  g.arcStarts.setLogicalLength(0);
  PvReoDbObjectPointer<YlRcBarReference> bar(barId, OdDb::kForRead);
  if (bar.openStatus() != eOk) return false;
  OdGePoint3dArray axis;
  OdArray<double> covers;
  OdGeVector3dArray coverVectors;
  bar.object()->getBarVertices(g.pickedPoints, axis, covers, coverVectors);
  OdArray<int32_t> arcs;
  bar.object()->getArcArray(arcs);
  // The flags count an arc as one segment, but it takes one extra point in the list, so each
  // earlier arc shifts the index by one. Flags 0, 1, 0, 1 give arc starts 1 and 4.
  for (unsigned int i = 0; i < arcs.length(); ++i)
    if (arcs[i] != 0) g.arcStarts.append(static_cast<int32_t>(i + g.arcStarts.length()));
  OdGeMatrix3d placement;
  bar.object()->getMatrix(0, placement);
  // The order matters: the bar's placement first, then the cut view mapping, and user coordinates
  // last.
  for (unsigned int i = 0; i < g.pickedPoints.length(); ++i)
    g.pickedPoints[i] = WcsToUcs(cutMatrix * (placement * g.pickedPoints[i]));
  g.barPoints = g.pickedPoints;
  ResetPointData();
  return true;
}

// Copies position and bulge only: the z of the points is dropped, and widths are passed as -1.
// Objects in the sequence that are not 2D vertices are skipped.
void CopyPolyline2dVertices(const OdDb2dPolyline* source, OdDbPolyline* target) {
  OdGePoint3dArray points;
  OdArray<double> bulges;
  for (OdDbObjectIteratorPtr it = source->vertexIterator(); !it->done(); it->step()) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::cast(it->objectId().openObject(OdDb::kForRead));
    if (vertex.isNull()) continue;
    points.append(vertex->position());
    bulges.append(vertex->bulge());
  }
  target->reset(false, 0);
  for (unsigned int i = 0; i < points.length(); ++i)
    target->addVertexAt(i, OdGePoint2d(points[i].x, points[i].y), bulges[i], -1.0, -1.0, 0);
}

// The bulge must not be zero, since the centre's distance is divided by a tangent that would
// vanish; both callers test for this. A positive bulge runs counterclockwise about normal from p
// to q.
OdGeCircArc3d ArcFromBulgeAndNormal(const OdGePoint3d& p, const OdGePoint3d& q, double bulge,
                                    const OdGeVector3d& normal) {
  const double theta = std::atan(bulge);
  const OdGeVector3d chord = q - p;
  const OdGePoint3d middle = p + chord * 0.5;
  // For half a circle the tangent of 2 * theta has no finite value, so the centre is taken as the
  // chord's middle and the arc starts at p with angle 0.
  if (std::fabs(std::fabs(theta) - kHalfCircle) < 1e-10)
    return OdGeCircArc3d(middle, bulge > 0 ? normal : -normal, -chord / 2.0, chord.length() / 2.0, 0.0,
                         std::fabs(4.0 * theta));
  const OdGeVector3d across = Unit(normal.crossProduct(chord));
  // Half the chord over the tangent of half the arc's angle. From (0,0) to (2,0) with bulge
  // 0.4142, theta is 22.5 degrees and the centre is (1,1), with radius 1.4142. A negative theta
  // moves the centre to the other side by itself.
  const OdGePoint3d centre = middle + across * (chord.length() / 2.0 / std::tan(2.0 * theta));
  OdGeVector3d n = normal, ref = chord;
  if (theta < 0) {
    n = -n;
    ref = -ref;
  }
  // Both angles are measured from ref about n. Full turns are then added or removed so that end is
  // not below start; the later loops shift both together and leave the sweep unchanged.
  double start = ref.angleTo(p - centre, n), end = ref.angleTo(q - centre, n);
  while (start > end) end += 2.0 * M_PI;
  while (end < 0.0) {
    start += 2.0 * M_PI;
    end += 2.0 * M_PI;
  }
  while (start > 2.0 * M_PI) {
    start -= 2.0 * M_PI;
    end -= 2.0 * M_PI;
  }
  return OdGeCircArc3d(centre, n, ref, p.distanceTo(centre), start, end);
}

// Checks each pair of adjacent arcs, which must bend the same way, meet within kSmoothTurn and
// have their centres on the same side of the joint. A turn of 1.5 degrees passes and one of 3 does
// not. The first bad joint shows a message and returns RTERROR.
int32_t ValidatePolylineArcs(const OdDbPolyline* pl) {
  const unsigned int n = pl->numVerts();
  const OdGeVector3d normal = pl->normal();
  for (unsigned int i = 2; i < n; ++i) {
    const double a = pl->getBulgeAt(i - 1), b = pl->getBulgeAt(i - 2);
    // A straight segment on either side of the joint may meet it at any angle.
    if (a == 0.0 || b == 0.0) continue;
    OdGePoint3d p0, v, p2;
    pl->getPointAt(i - 2, p0);
    pl->getPointAt(i - 1, v);
    pl->getPointAt(i, p2);
    bool smooth = (a > 0) == (b > 0);
    if (smooth) {
      const OdGeCircArc3d earlier = ArcFromBulgeAndNormal(p0, v, b, normal);
      const OdGeCircArc3d later = ArcFromBulgeAndNormal(v, p2, a, normal);
      smooth = tangentAt(earlier, v).angleTo(tangentAt(later, v)) <= kSmoothTurn &&
               (earlier.center() - v).dotProduct(later.center() - v) > 0.0;
    }
    if (!smooth) {
      CallMsgBoxById(5507, 48);
      return RTERROR;
    }
  }
  return RTNORM;
}

void ReadPolylinePoints(const OdDbPolyline* pl) {
  GlobalStruct& g = TheGlobalStruct();
  g.pickedPoints.setLogicalLength(0);
  g.arcStarts.setLogicalLength(0);
  g.pointDirections.setLogicalLength(0);
  // The arcs are built from points already in user coordinates, so the normal must be brought
  // there as well.
  const OdGeVector3d normal = WcsToUcs(pl->normal());
  const unsigned int n = pl->numVerts();
  for (unsigned int i = 0; i < n; ++i) {
    OdGePoint3d world;
    pl->getPointAt(i, world);
    const OdGePoint3d point = WcsToUcs(world);
    // A bulge belongs to the vertex where its segment starts, hence i - 1.
    const double bulge = i > 0 ? pl->getBulgeAt(i - 1) : 0.0;
    if (bulge != 0.0) {
      const OdGePoint3d previous = g.pickedPoints[g.pickedPoints.length() - 1];
      OdGePoint3dArray samples;
      // Three samples are start, middle and end; only the middle is new. Vertices A, B, C with a
      // bulge at B become A, B, middle, C with arc start 1.
      ArcFromBulgeAndNormal(previous, point, bulge, normal).getSamplePoints(3, samples);
      g.arcStarts.append(static_cast<int32_t>(g.pickedPoints.length()) - 1);
      g.pickedPoints.append(samples[1]);
    }
    g.pickedPoints.append(point);
  }
  g.closed = pl->isClosed() && n > 0;
  // A closed path repeats its first point at the end, so its closing segment is listed like the
  // others.
  if (g.closed) g.pickedPoints.append(g.pickedPoints[0]);
  g.barPoints = g.pickedPoints;
}

// Mode 0 uses the path itself as the axis. The other modes ask the user and can therefore return
// false on cancel.
bool ApplyCurveMode(BarDialogParams* r) {
  GlobalStruct& g = TheGlobalStruct();
  switch (r->curveMode) {
    case 0:
      g.barPoints = g.pickedPoints;
      return true;
    case 1:
      return OffsetCurveBySide(r);
    default:
      return OffsetCurveBySegmentCovers(r);
  }
}

bool ReadPickedCurve(BarDialogParams* r, OdDbObjectId id) {
  OdDbObjectPtr picked = id.openObject(OdDb::kForRead);
  if (picked.isNull()) return false;
  OdDbPolylinePtr polyline = OdDbPolyline::cast(picked);
  if (polyline.isNull()) {
    OdDb2dPolylinePtr old = OdDb2dPolyline::cast(picked);
    if (old.isNull()) return false;
    polyline = OdDbPolyline::createObject();
    if (polyline->convertFrom(old.get(), false) != eOk) CopyPolyline2dVertices(old.get(), polyline.get());
  }
  // Checked before anything is read, so a refused polyline leaves the points in the work area as
  // they were.
  if (ValidatePolylineArcs(polyline.get()) != RTNORM) return false;
  ReadPolylinePoints(polyline.get());
  // A lightweight polyline is held by both pointers, so both are released before ApplyCurveMode
  // starts asking the user.
  polyline.release();
  picked.release();
  if (!ApplyCurveMode(r)) return false;
  // Done for mode 0 alone, because the per-segment mode has just filled the offsets and directions
  // that this would zero.
  if (r->curveMode == 0) ResetPointData();
  return true;
}

bool SelectBarForDef(BarDialogParams* r) {
  if (!r) return false;
  OdDbObjectId accepted;
  const bool ok = selectionLoop(r, 5207, YlRcBarCut::desc(), YlRcBarReference::desc(), &readBar, accepted);
  // Forgets an earlier curve, so that DefineFromCurve cannot erase it after a bar has been picked
  // instead.
  if (ok) pickedCurveId = OdDbObjectId();
  return ok;
}

bool SelectCurve(BarDialogParams* r) {
  if (!r) return false;
  OdDbObjectId accepted;
  const bool ok = selectionLoop(r, 5506, OdDbPolyline::desc(), OdDb2dPolyline::desc(), &ReadPickedCurve, accepted);
  if (ok) pickedCurveId = accepted;
  return ok;
}

int32_t DefineFromCurve(BarDialogParams* r) {
  const int32_t result = CreateDef(r);
  // The curve goes only after CreateDef has returned 1; with another result it stays in the
  // drawing. A curve already erased opens as null and is passed over.
  if (result == 1 && r && r->eraseCurve && !pickedCurveId.isNull()) {
    OdDbObjectPtr curve = pickedCurveId.openObject(OdDb::kForWrite);
    if (!curve.isNull()) curve->erase(true);
  }
  return result;
}

int32_t DefineFromSelected(BarDialogParams* r) { return CreateDef(r); }
