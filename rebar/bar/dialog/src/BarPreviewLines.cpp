/*
 * Builds the point list of a bar shape and the arrow angles at its two ends for a preview. The
 * Preview functions read the shape from the shared GlobalStruct, map it through the given frame,
 * the UCS or the cut view matrix, and replace arcs by sampled points. Entered bars and catalogue
 * shapes get their angles from the source points through EndAngle. Circles, springs and stirrups
 * get them from the finished list, so that list must be filled first. ArcThroughPoints decides for
 * all sampling whether three points make an arc.
 */
#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarAxis.h"
#include "BarPreviewLines.h"
#include "BarVectors.h"
#include "DbSymbolTable.h"
#include "Ge/GeCircArc3d.h"
#include "GlobalStruct.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcKeywordArray.h"
#include "win/module.h"


namespace {

constexpr double kPi = 3.14159265358979323846;

bool Contains(const OdArray<int32_t>& list, int32_t value) {
  for (int32_t v : list)
    if (v == value) return true;
  return false;
}

PreviewFrame UcsFrame() {
  PreviewFrame f;
  // The origin is converted as a point and the axes as vectors, so the axes do not pick up the
  // shift of the UCS origin.
  f.origin = UcsToWcs(OdGePoint3d::kOrigin);
  f.x = UcsToWcs(OdGeVector3d::kXAxis);
  f.y = UcsToWcs(OdGeVector3d::kYAxis);
  f.z = UcsToWcs(OdGeVector3d::kZAxis);
  return f;
}

// The transform of the catalogue builders.
OdGeMatrix3d CatalogueTransform(const PreviewFrame& frame, bool cutSet, bool alignToCutView) {
  // The cut view matrix wins over cutSet, and the caller's frame counts only when both flags are
  // off.
  if (alignToCutView) return TheGlobalStruct().alignMatrix;
  return cutSet ? UcsFrame().matrix() : frame.matrix();
}

// Appends the points, sampling an arc at each listed index that has its two following points; with
// repeatEnd the arc's end point is met again as the next vertex.
void AppendWithArcs(const OdGePoint3dArray& points, const OdArray<int32_t>& arcs, bool useArcs, bool repeatEnd,
                    const OdGeMatrix3d& t, OdGePoint3dArray& list) {
  const int32_t n = static_cast<int32_t>(points.length());
  for (int32_t i = 0; i < n;) {
    // An arc index without two following points (a definition from a drawing) is a plain point.
    if (useArcs && Contains(arcs, i) && i + 2 < n) {
      SampleArcTransformed(points[i], points[i + 1], points[i + 2], list, t);
      // With five points and an arc at 1, repeatEnd gives point 0, 33 samples, point 3 again and
      // point 4, 36 in all; without it there are 35. A step of two also lets another arc begin at
      // this arc's end vertex.
      i += repeatEnd ? 2 : 3;
    } else {
      list.append(t * points[i]);
      ++i;
    }
  }
}

OdGeVector3d Perpendicular(const OdGeVector3d& v) {
  OdGeVector3d out;
  return PerpendicularVector(out, v);
}

// The arrow direction at one end: first and second/third points seen from that end.
bool EndDirection(const OdGePoint3dArray& p, const OdGeVector3dArray& directions, const OdArray<int32_t>& arcs,
                  bool ignoreArcs, bool atEnd, OdGeVector3d& v) {
  // With five points the end uses a = 4, b = 3, c = 2, an arc starting at 2 and the direction of
  // segment 3; the start uses 0, 1, 2, an arc at 0 and direction 0. At least two points are
  // needed, which EndAngle checks, and c is valid only from three on.
  const int32_t n = static_cast<int32_t>(p.length());
  const int32_t a = atEnd ? n - 1 : 0, b = atEnd ? n - 2 : 1, c = atEnd ? n - 3 : 2;
  const int32_t arcIndex = atEnd ? n - 3 : 0;
  const int32_t dirIndex = atEnd ? n - 2 : 0;
  if (!ignoreArcs && n >= 3 && Contains(arcs, arcIndex)) {
    const OdGeCircArc3d arc(p[arcIndex], p[arcIndex + 1], p[arcIndex + 2]);
    // On an arc the arrow points from the bar's end to the arc's centre.
    v = arc.center() - p[a];
    return true;
  }
  // Next comes the stored side direction, reversed. A missing or zero one falls through to the
  // geometry of the points.
  if (!ignoreArcs && static_cast<int32_t>(directions.length()) > dirIndex && !directions[dirIndex].isZeroLength()) {
    v = -directions[dirIndex];
    return true;
  }
  if (n == 2) {
    v = Perpendicular(p[b] - p[a]);
    return true;
  }
  // Gives the side to which the bar bends. For (0,0), (100,0), (100,50) the second leg (0,50)
  // projected onto the perpendicular of the first leg is (0,50), whichever way that perpendicular
  // points.
  v = ProjectVectorOnto(p[c] - p[b], Perpendicular(p[b] - p[a]));
  return true;
}

void EndAngle(const OdGePoint3dArray& points, const OdGeVector3dArray& directions, const OdArray<int32_t>& arcs,
              double& angle, bool useViewFrame, bool ignoreArcs, const OdGeMatrix3d& matrix, bool atEnd) {
  if (points.length() < 2) {
    angle = 0.0;
    return;
  }
  OdGeVector3d v;
  EndDirection(points, directions, arcs, ignoreArcs, atEnd, v);
  if (useViewFrame) {
    OdGeVector3d x, y, z;
    // The angle keeps its old value when the view axes can't be had. The matrix plays no part in
    // this branch.
    if (SavedViewAxes(x, y, z, true)) angle = x.angleTo(v, z);
    return;
  }
  v.transformBy(matrix);
  // Measured counterclockwise from world X about Z, from 0 to 2 pi, so a direction of (0,-1) gives
  // 3 pi / 2.
  angle = OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis);
}

// The arrows of a fixed shape over the list just built.
void FixedShapeAngles(const BarDialogParams* record, const OdGePoint3dArray& q, double& startAngle,
                      double& endAngle) {
  const int n = q.length();
  // Too short a list leaves both angles as they were.
  if (n < 2) return;
  OdGeVector3d reference = OdGeVector3d::kXAxis, normal = OdGeVector3d::kZAxis;
  // Without a cut the angles are measured in the current UCS, with one against world X and Z.
  if (!record || record->formworkCut2dId.isNull()) {
    reference = UcsToWcs(OdGeVector3d::kXAxis);
    normal = UcsToWcs(OdGeVector3d::kZAxis);
  }
  OdGeVector3d start = q[0] - q[1];
  // The opposite turns put both arrows on the same side, to the left of the bar's run. For (0,0),
  // (100,0) the start vector (-100,0) turned by -90 degrees and the end vector (100,0) turned by
  // +90 degrees both give (0,100).
  start.rotateBy(-kPi / 2, normal);
  startAngle = reference.angleTo(start, normal);
  OdGeVector3d end = q[n - 1] - q[n - 2];
  end.rotateBy(kPi / 2, normal);
  endAngle = reference.angleTo(end, normal);
}

void AppendCircle(const OdGeMatrix3d& t, OdGePoint3dArray& list) {
  // Makes 51 points 7.2 degrees apart, the last back at the first so that the polyline closes.
  // Each one is turned from a fresh vector, so rounding errors do not add up.
  for (int i = 0; i <= 50; ++i) {
    OdGeVector3d v(TheGlobalStruct().curveDiameter / 2, 0, 0);
    v.rotateBy(i * 2 * kPi / 50, OdGeVector3d::kZAxis);
    list.append(t * (TheGlobalStruct().fixedInsertPoint + v));
  }
}

}  // namespace

OdGeMatrix3d PreviewFrame::matrix() const {
  OdGeMatrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

bool ArcThroughPoints(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, OdGeCircArc3d& arc) {
  try {
    OdGeCircArc3d made(p0, p1, p2);
    // Points on one line or on top of each other may give angles that are not finite instead of an
    // exception. Both cases end as false, and the output arc is written only on success.
    if (!std::isfinite(made.endAng() - made.startAng())) return false;
    arc = made;
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// Appends to the list without clearing it. Three points that make no arc go in as they are, so the
// result is true either way.
bool SampleArcTransformed(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2,
                          OdGePoint3dArray& list, const OdGeMatrix3d& matrix) {
  OdGeCircArc3d arc;
  if (!ArcThroughPoints(p0, p1, p2, arc)) {
    for (const OdGePoint3d& p : {p0, p1, p2}) list.append(matrix * p);
    return true;
  }
  const double a0 = arc.startAng(), a1 = arc.endAng();
  // A quarter turn gives ceil(0.25) = 1 and m = 32 steps, so 33 points with both ends included. A
  // zero sweep still gives two steps, which keeps the division below valid. m is even, so there is
  // a sample at exactly half the sweep, the one SendAxis and SendOutline make selectable.
  const int m = 30 * static_cast<int>(std::ceil(std::fabs(a1 - a0) / (2 * kPi))) + 2;
  for (int k = 0; k <= m; ++k) list.append(matrix * arc.evalPoint(a0 + k * (a1 - a0) / m));
  return true;
}

void BarStartAngle(const OdGePoint3dArray& points, const OdGeVector3dArray& directions, const OdArray<int32_t>& arcs,
                   double& angle, bool useViewFrame, bool ignoreArcs, const OdGeMatrix3d& matrix) {
  EndAngle(points, directions, arcs, angle, useViewFrame, ignoreArcs, matrix, false);
}

void BarEndAngle(const OdGePoint3dArray& points, const OdGeVector3dArray& directions, const OdArray<int32_t>& arcs,
                 double& angle, bool useViewFrame, bool ignoreArcs, const OdGeMatrix3d& matrix) {
  EndAngle(points, directions, arcs, angle, useViewFrame, ignoreArcs, matrix, true);
}

bool PreviewEnteredBar(const PreviewFrame& frame, BarDialogParams* record, double& startAngle, double& endAngle,
                       OdGePoint3dArray& list, bool recalculate, OdDbObjectId formworkCut2dId, bool ignoreArcs) {
  GlobalStruct& g = TheGlobalStruct();
  list.clear();
  if (recalculate) RecalcDialogSegments(record, nullptr, true, 1.0);
  // Fewer than two points is no failure: the list comes back empty and the angles keep their
  // values. The recalculation has to run before this test reads the points.
  if (g.barPoints.length() < 2) return true;
  const OdGeMatrix3d t = formworkCut2dId.isNull() ? frame.matrix() : UcsFrame().matrix();
  AppendWithArcs(g.barPoints, g.arcStarts, !ignoreArcs, true, t, list);
  // This kind gets its points but no new angles.
  if (record && record->bendKind == 2) return true;
  // Without a cut the angles are taken in the bar's own axes, although its points went through the
  // frame.
  const OdGeMatrix3d angles = formworkCut2dId.isNull() ? OdGeMatrix3d::kIdentity : UcsFrame().matrix();
  BarStartAngle(g.barPoints, g.pointDirections, g.arcStarts, startAngle, false, ignoreArcs, angles);
  BarEndAngle(g.barPoints, g.pointDirections, g.arcStarts, endAngle, false, ignoreArcs, angles);
  return true;
}

bool PreviewCatalogueShape(const PreviewFrame& frame, BarDialogParams* record, double& startAngle, double& endAngle,
                           OdGePoint3dArray& list, bool cutSet, bool alignToCutView) {
  GlobalStruct& g = TheGlobalStruct();
  list.clear();
  if (g.vertices.length() < 2) return true;
  AppendWithArcs(g.vertices, g.arcIndices, true, false, CatalogueTransform(frame, cutSet, alignToCutView), list);
  // A cut in the record makes the angles follow the saved view's axes, whatever cutSet and
  // alignToCutView chose for the points.
  const bool viewFrame = record && !record->formworkCut2dId.isNull();
  BarStartAngle(g.vertices, g.coverDirs, g.arcIndices, startAngle, viewFrame, false, OdGeMatrix3d::kIdentity);
  BarEndAngle(g.vertices, g.coverDirs, g.arcIndices, endAngle, viewFrame, false, OdGeMatrix3d::kIdentity);
  return true;
}

// Appends without clearing, while the angles are read from the first two and last two points of
// the whole list. The list therefore has to come in empty, as PreviewSpringPlan ensures.
bool PreviewRing(const PreviewFrame& frame, BarDialogParams* record, double& startAngle, double& endAngle,
                 OdGePoint3dArray& list) {
  AppendCircle(frame.matrix(), list);
  FixedShapeAngles(record, list, startAngle, endAngle);
  return true;
}

bool PreviewSpringPlan(const PreviewFrame& frame, BarDialogParams* record, double& startAngle, double& endAngle,
                       OdGePoint3dArray& list) {
  list.clear();
  return PreviewRing(frame, record, startAngle, endAngle, list);
}

// Draws the spring from the side as a zigzag between two lines curveDiameter apart, through three
// zones one after the other. Zone k takes its length from sideLengths[3 + k] and its pitch from
// sideLengths[k]. The list has to come in empty here too.
bool PreviewSpringSide(const PreviewFrame& frame, BarDialogParams* record, double& startAngle, double& endAngle,
                       OdGePoint3dArray& list) {
  if (!record) return false;
  BarDialogParams& r = *record;
  const OdGeMatrix3d t = frame.matrix();
  const double d = TheGlobalStruct().curveDiameter;
  const double c = r.shapeDims[1];
  const double s = c < 0 ? -1.0 : 1.0;
  const OdGeVector3d X = OdGeVector3d::kXAxis, Y = OdGeVector3d::kYAxis;
  // The total of the three zones is written back to the caller's record, so this preview changes
  // its input.
  r.sideLengths[7] = r.sideLengths[4] + r.sideLengths[5] + r.sideLengths[6];
  // The half diameter is added away from the insert point: with a diameter of 10, c = 30 gives a
  // shift of 35 and c = -30 gives -35. A zero c counts as positive.
  const OdGePoint3d base = TheGlobalStruct().fixedInsertPoint + Y * (c + s * r.diameter / 2) - X * (d / 2);
  list.append(t * (base + X * d));
  double y0 = 0.0;
  for (int k = 1; k <= 3; ++k) {
    const double length = r.sideLengths[3 + k];
    // One drawn turn covers two pitches but at least d / 16: with d = 160 and a pitch of 2, h is
    // 10 and not 4.
    const double h = 2 * r.sideLengths[k] > d / 16 ? 2 * r.sideLengths[k] : d / 16;
    list.append(t * (base + Y * y0));
    // A step that does not move t on (zero diameter and pitch, or too small against t) would never end,
    // and a zone of more steps than a preview can show would take as long: such a zone is drawn as one
    // pair at its end.
    for (double step = 0.0; step <= length;) {
      // The tests are negated so that a NaN also takes this way out of the loop.
      if (!(step + h > step) || !(length / h <= kMaxSpringSteps)) {
        list.append(t * (base + Y * (y0 + length) + X * d));
        list.append(t * (base + Y * (y0 + length)));
        break;
      }
      // The last turn is cut to what is left of the zone. A length of 25 with h = 10 gives right
      // points at 5, 15 and 22.5 and left points at 10, 20 and 25. A length of 20 ends with a turn
      // of zero height, which draws a straight line across the zone's end.
      const double e = step + h > length ? length - step : h;
      list.append(t * (base + Y * (y0 + step + e / 2) + X * d));
      list.append(t * (base + Y * (y0 + step + e)));
      step += h;
    }
    y0 += length;
  }
  FixedShapeAngles(record, list, startAngle, endAngle);
  return true;
}

bool PreviewStirrupPair(const PreviewFrame& frame, BarDialogParams* record, double& startAngle, double& endAngle,
                        OdGePoint3dArray& list, bool cutSet, bool alignToCutView) {
  const OdGePoint3dArray& p = TheGlobalStruct().vertices;
  // A shape of fewer than four points has no outline of a pair.
  if (p.length() < 4) return false;
  const OdGeMatrix3d t = CatalogueTransform(frame, cutSet, alignToCutView);
  // The first point comes again at the end to close the outline.
  for (int i : {0, 1, 2, 3, 0}) list.append(t * p[i]);
  FixedShapeAngles(record, list, startAngle, endAngle);
  return true;
}

bool PreviewDoubleStirrup(const PreviewFrame& frame, BarDialogParams* record, double& startAngle, double& endAngle,
                          OdGePoint3dArray& list, bool cutSet, bool alignToCutView) {
  const OdGePoint3dArray& p = TheGlobalStruct().vertices;
  if (p.length() < 4) return false;
  const OdGeMatrix3d t = CatalogueTransform(frame, cutSet, alignToCutView);
  const OdGePoint3d a = p[0];
  // Just points 0, 1 and 3 are used, so the shape is drawn as a parallelogram whatever point 2
  // holds.
  const OdGeVector3d u = p[3] - p[0], v = p[1] - p[0];
  // Two equal outlines in one stroke, the second shifted by half of u. With a = (0,0), u =
  // (200,0), v = (0,100) the first spans x from 0 to 200 and the second from 100 to 300, and the
  // path returns to a.
  for (const OdGePoint3d& q : {a, a + v, a + u + v, a + u, a + u / 2, a + u / 2 + v, a + 1.5 * u + v, a + 1.5 * u, a})
    list.append(t * q);
  FixedShapeAngles(record, list, startAngle, endAngle);
  const int n = list.length();
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  if (!record || record->formworkCut2dId.isNull()) normal = UcsToWcs(OdGeVector3d::kZAxis);
  // An angle above pi means the outline runs clockwise, so its left side is the outside and both
  // arrows are turned to point inward. In the example above the start goes from pi to 2 pi and the
  // end from 3 pi / 2 to 5 pi / 2; the sums are not brought back below 2 pi.
  if ((list[n - 1] - list[n - 2]).angleTo(list[1] - list[0], normal) > kPi) {
    startAngle += kPi;
    endAngle += kPi;
  }
  return true;
}

void ShowModuleMissing(const char16_t* file) {
  // 5316 names the bar dialog library; the viewer bridge and others need their own name in the message.
  // The name goes in place of the text's %s, not through a formatter: a text is no format to trust.
  OdString format;
  GetTextById(format, 5102);
  std::u16string text = format.c_str();
  const size_t at = text.find(u"%s");
  // Tested before the replacement, because replace throws when the position is npos. The stored
  // message is then shown unchanged.
  if (!file || at == std::u16string::npos) {
    ShowMessageById(5102, 16);
    return;
  }
  text.replace(at, 2, file);
  ShowMessageText(text.c_str(), 16);
}

// The axes are written only on success, so on false the caller's vectors are unchanged.
bool SavedViewAxes(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, bool showMissing) {
  HMODULE library = LoadLibraryW(u"PvReoViewEx.orx");
  if (!library) {
    if (showMissing) ShowModuleMissing(u"PvReoViewEx.orx");
    return false;
  }
  typedef void (*ReadViewDirFn)(const double*, const double*, double*, double*, double*);
  const auto readViewDir = reinterpret_cast<ReadViewDirFn>(GetProcAddress(library, "ReadViewDir"));
  // A library without this function gives false with no message, even when showMissing is set.
  if (!readViewDir) {
    FreeLibrary(library);
    return false;
  }
  const GlobalStruct& g = TheGlobalStruct();
  // Without a saved view the axes are those of a view along world Z with no twist.
  OdGeVector3d direction = OdGeVector3d::kZAxis;
  double twist = 0.0;
  if (!g.savedView.isNull()) {
    direction = g.savedView->viewDirection();
    twist = g.savedView->viewTwist();
  }
  const double d[3] = {direction.x, direction.y, direction.z};
  double ax[3], ay[3], az[3];
  readViewDir(d, &twist, ax, ay, az);
  // The library may be freed only after the call, since the function pointer is valid just while
  // it is loaded. The results are already in local arrays by then.
  FreeLibrary(library);
  x.set(ax[0], ax[1], ax[2]);
  y.set(ay[0], ay[1], ay[2]);
  z.set(az[0], az[1], az[2]);
  return true;
}
