/*
 * Computes arcs from different sets of given data and lets the user drag an arc or a line on
 * screen until it fits. RunArcJig turns the caller's UCS points into world points, fills the jig
 * for one mode and starts the drag. During the drag, sampler stores the cursor's value, and update
 * runs the solver of that mode and passes the result to the preview arc. The finished arc is read
 * back from the preview, not from the jig's fields. The solvers work in the plane of the current
 * UCS and measure angles from UCS X, negated for a clockwise arc.
 */
#include "BarInputJigs.h"

#include <cmath>

#include "BarGeometry.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "YlRcKeywordArray.h"
#include "YlShArc.h"
#include "YlShLine.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Read anew at each call, so the helpers below follow the UCS that is current at that moment; the
// matrix leads from UCS to world coordinates.
OdGeMatrix3d ucs() {
  OdGeMatrix3d m;
  ovedGetCurrentUCS(m);
  return m;
}

// The angle of the point about the centre: from UCS X, counter-clockwise about UCS Z, in [0, 2π).
double angleOf(const OdGePoint3d& point, const OdGePoint3d& centre) {
  const OdGeVector3d v = point - centre;
  if (v.isZeroLength()) return 0.0;
  double a = UcsXAxis().angleTo(v, UcsZAxis());
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// The angle from a to b counter-clockwise about UCS Z, in [0, 2π).
double turnAngle(const OdGeVector3d& a, const OdGeVector3d& b) {
  if (a.isZeroLength() || b.isZeroLength()) return 0.0;
  return a.angleTo(b, UcsZAxis());
}

OdGePoint2d ucs2d(const OdGePoint3d& wcs) {
  const OdGePoint3d p = WcsToUcs(wcs);
  return OdGePoint2d(p.x, p.y);
}

// Centre (WCS), radius and angles from a centre found in 2D UCS coordinates.
void anglesAbout(const OdGePoint2d& c, const OdGePoint3d& start, const OdGePoint3d& end, OdGePoint3d& centre,
                 double& radius, double& startAngle, double& endAngle) {
  centre = UcsToWcs(OdGePoint3d(c.x, c.y, 0.0));
  // The end angle is raised by full turns until it is not below the start: 3π/2 and π/2 become
  // 3π/2 and 5π/2.
  startAngle = angleOf(start, centre);
  endAngle = angleOf(end, centre);
  radius = ucs2d(start).distanceTo(c);
  while (startAngle >= kTwoPi) startAngle -= kTwoPi;
  while (startAngle > endAngle) endAngle += kTwoPi;
}

// The perpendicular bisector of the chord start-end in 2D UCS coordinates.
OdGeLine2d chordBisector(const OdGePoint2d& s, const OdGePoint2d& e) {
  const OdGeVector2d chord = e - s;
  return OdGeLine2d(s + chord * 0.5, OdGeVector2d(-chord.y, chord.x));
}

// A clockwise arc is kept about -Z: its angles negated.
bool orient(bool clockwise, double& startAngle, double& endAngle) {
  // About -Z the same point has the opposite angle: π/2 becomes -π/2. The result is always true,
  // so that a solver can end with this call.
  if (clockwise) {
    startAngle = -startAngle;
    endAngle = -endAngle;
  }
  return true;
}

}  // namespace

// The angles must fit the chosen normal: a clockwise arc needs the negated angles that orient
// gives. The reference vector is the same UCS X axis from which angleOf measures.
void ShowArcPreview(YlShArc* arc, const OdGePoint3d& centre, double radius, double startAngle, double endAngle,
                    bool clockwise) {
  arc->setNormal(clockwise ? -UcsZAxis() : UcsZAxis());
  arc->setRefVec(UcsXAxis());
  arc->setCenter(centre);
  arc->setRadius(radius);
  arc->setStartAngle(startAngle);
  arc->setEndAngle(endAngle);
}

OdGeVector3d UcsXAxis() { return ucs().getCsXAxis().normal(); }
OdGeVector3d UcsZAxis() { return ucs().getCsZAxis().normal(); }
OdGePoint3d UcsToWcs(const OdGePoint3d& point) { return ucs() * point; }
OdGePoint3d WcsToUcs(const OdGePoint3d& point) { return ucs().inverse() * point; }
OdGeVector3d UcsToWcs(const OdGeVector3d& vector) { return ucs() * vector; }
OdGeVector3d WcsToUcs(const OdGeVector3d& vector) { return ucs().inverse() * vector; }
// Drops the height above the UCS plane, not the world Z: UCS (3,4,7) becomes UCS (3,4,0) and then
// goes back to world coordinates.
OdGePoint3d PlanarWcs(const OdGePoint3d& point) {
  OdGePoint3d p = WcsToUcs(point);
  p.z = 0.0;
  return UcsToWcs(p);
}

// ---- solvers

bool GetThreePointAngles(OdGePoint3d p1, OdGePoint3d p2, OdGePoint3d p3, OdGePoint3d& centre, double& radius,
                         double& startAngle, double& endAngle, bool& clockwise) {
  p1 = PlanarWcs(p1);
  p2 = PlanarWcs(p2);
  p3 = PlanarWcs(p3);
  OdGeCircArc3d arc;
  try {
    arc.set(p1, p2, p3);
  } catch (const OdError&) {
    return false;  // collinear or coincident points: no arc
  }
  centre = arc.center();
  radius = arc.radius();
  startAngle = angleOf(p1, centre);
  endAngle = angleOf(p3, centre);
  const OdGeTol tol(1e-7, 1e-7);
  // The arc's normal follows the order p1, p2, p3, so it tells the direction of travel: (1,0),
  // (0,1), (-1,0) runs counter-clockwise from 0 to π, and the reverse order is clockwise.
  clockwise = !arc.normal().isCodirectionalTo(UcsZAxis(), tol);
  return orient(clockwise, startAngle, endAngle);
}

// The centre lies where the chord's bisector meets the perpendicular to the incoming segment at
// its end. With previous (-1,0), start (0,0) and end (2,2) the centre is (0,2), the radius 2 and
// the angles 3π/2 to 2π. An end straight ahead makes the two lines parallel and gives false.
bool ArcTangentAtStart(const OdGePoint3d& previous, const OdGePoint3d& start, const OdGePoint3d& end,
                       OdGePoint3d& centre, double& radius, double& startAngle, double& endAngle, bool& clockwise) {
  const OdGePoint2d s = ucs2d(PlanarWcs(start)), e = ucs2d(PlanarWcs(end)), p = ucs2d(PlanarWcs(previous));
  const OdGeVector2d in = s - p;
  const OdGeLine2d normalAtStart(s, OdGeVector2d(-in.y, in.x));
  OdGePoint2d c;
  if (!chordBisector(s, e).intersectWith(normalAtStart, c, OdGeTol(1e-5, 1e-5))) return false;
  anglesAbout(c, PlanarWcs(start), PlanarWcs(end), centre, radius, startAngle, endAngle);
  // An end to the right of the incoming direction is more than half a turn counter-clockwise from
  // it, hence clockwise.
  const double f = turnAngle(UcsToWcs(OdGeVector3d(in.x, in.y, 0.0)), UcsToWcs(OdGeVector3d(e.x - s.x, e.y - s.y, 0.0)));
  clockwise = f > M_PI;
  return orient(clockwise, startAngle, endAngle);
}

// centreLine is in UCS coordinates, while start and end are world points.
bool ArcCentreOnLine(const OdGeLine3d& centreLine, const OdGePoint3d& start, const OdGePoint3d& end,
                     OdGePoint3d& centre, double& radius, double& startAngle, double& endAngle, bool& clockwise) {
  const OdGePoint2d s = ucs2d(PlanarWcs(start)), e = ucs2d(PlanarWcs(end));
  const OdGeVector2d chord = e - s;
  const OdGeLine3d bisector(OdGePoint3d(s.x + chord.x / 2, s.y + chord.y / 2, 0.0), OdGeVector3d(-chord.y, chord.x, 0.0));
  OdGePoint3d c;
  if (chord.isZeroLength() || !bisector.intersectWith(centreLine, c)) return false;
  anglesAbout(OdGePoint2d(c.x, c.y), PlanarWcs(start), PlanarWcs(end), centre, radius, startAngle, endAngle);
  const OdGeVector3d d = centreLine.direction();
  // If the line passes through the start, its direction turned left is the way the arc leaves:
  // (0,-1) gives (1,0). The sign of the direction therefore decides which of the two arcs is made.
  const OdGeVector3d reference = UcsToWcs(OdGeVector3d(-d.y, d.x, 0.0));
  clockwise = turnAngle(reference, UcsToWcs(OdGeVector3d(chord.x, chord.y, 0.0))) > M_PI;
  return orient(clockwise, startAngle, endAngle);
}

bool ArcThroughPointWithRadius(const OdGePoint3d& start, const OdGePoint3d& end, double radius, OdGePoint3d& centre,
                               double& startAngle, double& endAngle) {
  if (!(radius > 0.0)) return false;
  // Both intersections of the circles are possible centres, and the first is taken: for (0,0) and
  // (6,0) with radius 5 these are (3,4) and (3,-4). Points more than two radii apart have none.
  const OdGeCircArc3d first(start, UcsZAxis(), radius), second(end, UcsZAxis(), radius);
  int count = 0;
  OdGePoint3d a, b;
  if (!first.intersectWith(second, count, a, b, OdGeTol(1e-5, 1e-5)) || count < 1) return false;
  centre = a;
  startAngle = angleOf(start, centre);
  endAngle = angleOf(end, centre);
  return true;
}

void CompleteArcToFixedEnd(YlShArcJig* jig, const OdGePoint3d& start, const OdGePoint3d& fixedEnd,
                           const OdGeLine3d& centreLine) {
  bool clockwise = false;
  ArcCentreOnLine(centreLine, start, fixedEnd, jig->centre, jig->radius, jig->startAngle, jig->endAngle, clockwise);
  if (jig->previewArc)
    ShowArcPreview(jig->previewArc, jig->centre, jig->radius, jig->startAngle, jig->endAngle, clockwise);
}

// Swaps the arc for the rest of its circle when its middle lies on the backward side of the
// centre. The ends stay, and the normal turns over.
void TakeComplementIfBackward(YlShArcJig* jig, const OdGeVector3d& backward) {
  YlShArc* arc = jig->previewArc;
  if (!arc || backward.isZeroLength()) return;
  const OdGeVector3d m = arc->midPoint() - arc->center();
  if (!ProjectVectorOnto(m, backward).isCodirectionalTo(backward)) return;
  arc->setNormal(-arc->normal());
  // Start π/2 and end π become -π/2 and -π; the start drops to -5π/2 to lie below the end, then
  // both rise by a turn to -π/2 and π. The sweep of π/2 has become 3π/2.
  double s = -arc->startAngle(), e = -arc->endAngle();
  while (s > e) s -= kTwoPi;
  while (e - s > kTwoPi) e -= kTwoPi;
  while (e < 0) {
    e += kTwoPi;
    s += kTwoPi;
  }
  while (s > kTwoPi) {
    s -= kTwoPi;
    e -= kTwoPi;
  }
  arc->setStartAngle(0.0);
  arc->setEndAngle(0.0);
  arc->setStartAngle(s);
  arc->setEndAngle(e);
}

// ---- the arc jig

YlShArcJig::YlShArcJig() = default;

YlShArcJig::~YlShArcJig() {
  if (previewArc) previewArc->release();
}

OdDbEntity* YlShArcJig::entity() const { return previewArc; }

OvEdJig::DragStatus YlShArcJig::sampler() {
  setUserInputControls(UserInputControls(ConvertJigInputControls(128)));
  if (mode == 0) {
    double angle = endAngle;
    const DragStatus status = acquireAngle(angle, centre);
    if (status == kNormal && angle == endAngle) return kNoChange;
    endAngle = angle;
    return status;
  }
  OdString keywords;
  // Only these modes offer a keyword; RunArcJig answers it by closing the arc onto fixedEnd.
  if (mode == 2 || mode == 4) {
    GetTextById(keywords, 57);
    setKeywordList(keywords.c_str());
  }
  OdGePoint3d point = draggedPoint;
  const DragStatus status = acquirePoint(point);
  if (status == kNormal && point.isEqualTo(draggedPoint)) return kNoChange;
  draggedPoint = point;
  return status;
}

bool YlShArcJig::update() {
  if (!previewArc) return true;
  // Centre, radius and start angle were fixed before the drag, so only the end moves.
  if (mode == 0) {
    previewArc->setEndAngle(endAngle);
    return true;
  }
  bool clockwise = false;
  switch (mode) {
    case 1:
      GetThreePointAngles(startPoint, secondPoint, draggedPoint, centre, radius, startAngle, endAngle, clockwise);
      break;
    case 2:
      ArcTangentAtStart(previousPoint, startPoint, draggedPoint, centre, radius, startAngle, endAngle, clockwise);
      break;
    case 3:
      ArcThroughPointWithRadius(startPoint, draggedPoint, radius, centre, startAngle, endAngle);
      break;
    case 4:
      ArcCentreOnLine(centreLine, startPoint, draggedPoint, centre, radius, startAngle, endAngle, clockwise);
      break;
    default:
      return true;
  }
  ShowArcPreview(previewArc, centre, radius, startAngle, endAngle, clockwise);
  return true;
}

// Points go in and come out in UCS coordinates, and each mode checks the pointers it needs in its
// own case. After a cancelled drag the caller's points, angles and radius are unchanged.
bool RunArcJig(YlShArcJig* jig, OdGePoint3d* start, OdGePoint3d* end, OdGePoint3d* second, OdGePoint3d* centre,
               double* startAngle, double* endAngle, double* radius, int32_t mode, const char16_t* prompt,
               const OdGePoint3d* previous, const OdGeVector3d* centreLineDir, const OdGePoint3d* fixedEnd,
               bool* keywordUsed) {
  if (!jig) return false;
  if (!jig->previewArc) jig->previewArc = new YlShArc();
  jig->mode = mode;
  jig->prompt = prompt;
  if (keywordUsed) *keywordUsed = false;
  // The caller's buffers stay in UCS: the jig works on world copies.
  auto world = [](const OdGePoint3d* p) {
    OdGePoint3d q = *p;
    q.z = 0.0;
    return UcsToWcs(q);
  };
  const OdGePoint3d s = start ? world(start) : OdGePoint3d();
  const OdGePoint3d sec = second ? world(second) : OdGePoint3d();
  const OdGePoint3d prev = previous ? world(previous) : OdGePoint3d();
  const OdGePoint3d fixed = fixedEnd ? world(fixedEnd) : OdGePoint3d();
  const OdGePoint3d cen = centre ? world(centre) : OdGePoint3d();
  if (centreLineDir && start) {
    // The centre line stays in UCS, as ArcCentreOnLine expects it.
    const OdGePoint3d s0(start->x, start->y, 0.0);
    jig->centreLine.set(s0, OdGeVector3d(centreLineDir->x, centreLineDir->y, 0.0));
  }
  OdString text;
  GetTextById(text, mode == 4 ? 5501 : 5500);
  OdString shown(u"\n");
  shown += text;
  if (prompt) shown = prompt;
  jig->setDispPrompt(shown.c_str());

  auto invalid = [] {
    DebugTrace(u"Invalid parameter");
    return false;
  };
  YlShArc* arc = jig->previewArc;
  OvEdJig::DragStatus status = OvEdJig::kNormal;
  switch (mode) {
    case 0:
      if (!start || !centre) return invalid();
      jig->startPoint = s;
      jig->centre = cen;
      jig->radius = (s - cen).length();
      jig->startAngle = jig->endAngle = angleOf(s, cen);
      arc->setNormal(UcsZAxis());
      arc->setRefVec(UcsXAxis());
      arc->setCenter(cen);
      arc->setRadius(jig->radius);
      arc->setStartAngle(jig->startAngle);
      arc->setEndAngle(jig->endAngle);
      status = jig->drag();
      break;
    case 1:
      if (!start || !second) return invalid();
      jig->startPoint = s;
      jig->secondPoint = sec;
      jig->draggedPoint = sec + (sec - s);
      jig->update();
      status = jig->drag();
      break;
    case 2:
      if (!start || !previous) return invalid();
      jig->startPoint = jig->draggedPoint = s;
      jig->previousPoint = prev;
      status = jig->drag();
      if (status == OvEdJig::kKW1 && fixedEnd && centreLineDir) {
        CompleteArcToFixedEnd(jig, s, fixed, jig->centreLine);
        // When the direction is the incoming segment turned left, as Points passes it,
        // ArcCentreOnLine gives the arc that leaves backwards; its complement leaves forwards.
        TakeComplementIfBackward(jig, prev - s);
        if (keywordUsed) *keywordUsed = true;
      }
      break;
    case 4:
      if (!start || !centreLineDir) return invalid();
      jig->startPoint = jig->draggedPoint = s;
      status = jig->drag();
      if (status == OvEdJig::kKW1 && fixedEnd) {
        CompleteArcToFixedEnd(jig, s, fixed, jig->centreLine);
        if (keywordUsed) *keywordUsed = true;
      }
      break;
    case 3:
      if (!start || !radius) return invalid();
      jig->radius = *radius;
      jig->startPoint = jig->draggedPoint = s;
      status = jig->drag();
      break;
    default:
      break;
  }
  // kKW1 passes this test, so an arc closed by keyword is read back like a dragged one.
  if (status == OvEdJig::kCancel || status == OvEdJig::kOther) return false;

  if (start) *start = WcsToUcs(arc->startPoint());
  if (end) *end = WcsToUcs(arc->endPoint());
  // This is the middle of the finished arc, so in mode 1 it replaces the picked second point.
  if (second) *second = WcsToUcs(arc->midPoint());
  if (centre) *centre = WcsToUcs(arc->center());
  if (startAngle) *startAngle = arc->startAngle();
  if (endAngle) *endAngle = arc->endAngle();
  if (radius) *radius = arc->radius();
  return true;
}

// ---- the line jig

YlShLineJig::YlShLineJig(const OdGePoint3d& start, const OdGeVector3d& dir) : startPoint(start), direction(dir) {
  // sampler needs a unit vector for its projection. With a zero direction each candidate falls on
  // the start and the line never moves.
  if (!direction.isZeroLength()) direction.normalize();
  endPoint = startPoint + direction;
  previewLine = new YlShLine(startPoint, endPoint);
}

YlShLineJig::~YlShLineJig() {
  if (previewLine) previewLine->release();
}

OdDbEntity* YlShLineJig::entity() const { return previewLine; }

OvEdJig::DragStatus YlShLineJig::sampler() {
  setUserInputControls(UserInputControls(ConvertJigInputControls(128)));
  OdGePoint3d point;
  const DragStatus status = acquirePoint(point);
  if (status == kNormal) {
    // The cursor is projected onto the line: start (0,0), direction (1,0) and cursor (3,4) give
    // (3,0). The start itself is refused, as it shows no side.
    const OdGePoint3d candidate = startPoint + direction * (point - startPoint).dotProduct(direction);
    if (candidate.isEqualTo(startPoint) || candidate.isEqualTo(endPoint)) return kNoChange;
    endPoint = candidate;
  }
  return status;
}

bool YlShLineJig::update() {
  if (previewLine) previewLine->setEndPoint(endPoint);
  return true;
}

bool RunLineJig(YlShLineJig* jig, const char16_t* prompt, OdGePoint3d* end) {
  if (!jig) return false;
  jig->setDispPrompt(prompt);
  if (jig->drag() != OvEdJig::kNormal) return false;
  if (end) *end = WcsToUcs(jig->endPoint);
  return true;
}
