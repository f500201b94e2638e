/*
 * Lets the user drag an arc on screen and hands the finished arc back through pointer arguments. A
 * call to dragArc stores the inputs for one of four modes and runs the drag loop, in which sampler
 * turns the cursor into m_endAngle or m_current and update reshapes the shared m_arc from it.
 * Points come in as UCS points, are worked on in WCS and are converted back at the end of dragArc.
 * m_mode has to be set before the loop starts, because sampler and update both branch on it.
 */
#include <cmath>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarJigCommon.h"
#include "BarJigs.h"
#include "YlRcKeywordArray.h"
#include "YlShArc.h"
#include "sds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

OdString text(int32_t id) { return barjigs::text(id, false); }

// The angle of the point about the centre, from UCS X about UCS Z.
double angleAbout(const OdGePoint3d& point, const OdGePoint3d& centre) {
  const OdGeVector3d v = point - centre;
  // A point lying on the centre has no direction, so it gets the angle 0.
  return v.isZeroLength() ? 0.0 : UcsXAxis().angleTo(v, UcsZAxis());
}

void flattenToWcs(OdGePoint3d* point) {
  if (!point) return;
  OdGePoint3d p = *point;
  // The height is dropped while the point is still in UCS; after the conversion it would be the
  // wrong axis in a tilted UCS.
  p.z = 0.0;
  *point = UcsToWcs(p);
}

}  // namespace

TZBarRowJig::TZBarRowJig(bool withExtraKeyword) {
  // The order counts: a keyword's place in this list decides which kKW status the drag reports,
  // and dragArc builds its return code from that status.
  for (int32_t id : {5271, 5266, 5273, 5274, 5275, 5265}) {
    if (!m_keywords.isEmpty()) m_keywords += u" ";
    m_keywords += text(id);
  }
  // Added last, so the six keywords before it keep their positions with or without it.
  if (withExtraKeyword) m_keywords += OdString(u" ") + text(5272);
}

TZBarRowJig::~TZBarRowJig() {
  // The arc is made by the first dragArc call, so a jig that was never dragged has nothing to
  // release.
  if (m_arc) m_arc->release();
}

OdDbEntity* TZBarRowJig::entity() const { return m_arc; }

int TZBarRowJig::dragArc(OdGePoint3d* start, OdGePoint3d* end, OdGePoint3d* second, OdGePoint3d* centre,
                         double* startAngle, double* endAngle, double* radius, int mode, const char16_t* prompt,
                         OdGePoint3d* pointBefore) {
  if (!m_arc) m_arc = new YlShArc();
  m_mode = mode;
  // end is left out because it is purely an output.
  for (OdGePoint3d* p : {start, second, centre, pointBefore}) flattenToWcs(p);
  m_prompt = prompt ? OdString(prompt) : OdString(u"\n") + text(5500);
  setDispPrompt(m_prompt.c_str());

  // start is needed in each mode, and each mode needs one further input of its own. The remaining
  // pointers are optional outputs and may be null.
  const bool missing = !start || (mode == 0 && !centre) || (mode == 1 && !second) || (mode == 2 && !pointBefore) ||
                       (mode == 3 && !radius) || mode < 0 || mode > 3;
  if (missing) {
    DebugTrace(u"Invalid parameter");
    return -5001;
  }
  m_start = *start;
  int result = 5100;
  DragStatus status = kNormal;
  switch (mode) {
    case 0: {
      m_centre = *centre;
      const double a = angleAbout(m_start, m_centre);
      m_startAngle = m_endAngle = a;
      m_radius = m_start.distanceTo(m_centre);
      // The arc starts with no sweep. During the drag update moves just the end angle, so centre,
      // radius and start angle must be right here.
      ShowArcPreview(m_arc, m_centre, m_radius, a, a, false);
      status = drag();
      if (status == kCancel || status == kOther) return -5001;
      break;
    }
    case 1: {
      m_second = *second;
      // Mirrors the start about the second point. With S = (0,0) and M = (5,0) the cursor point is
      // (10,0), the centre (5,0), the radius 5, and the angles run from π to 2π.
      m_current = m_second + (m_second - m_start);
      // S, M and the mirrored S lie on a line: the first preview is the half circle over S and 2M - S.
      m_centre = m_second;
      m_radius = m_start.distanceTo(m_second);
      m_startAngle = angleAbout(m_start, m_centre);
      m_endAngle = m_startAngle + kPi;
      ShowArcPreview(m_arc, m_centre, m_radius, m_startAngle, m_endAngle, false);
      status = drag();
      if (status == kCancel || status == kOther) return -5001;
      break;
    }
    case 2:
      m_before = *pointBefore;
      m_current = m_start;
      status = drag();
      // This mode does not return early: a keyword or a cancel gets its own result code, and the
      // arc's values are still written out below.
      if (status == kNormal || status == kNoChange) result = 5100;
      else if (status >= kKW1 && status <= kKW7) result = -5004 - int(status);
      else if (status == kCancel || status == kNull) result = 5000;
      else result = -5001;
      break;
    case 3:
      m_radius = *radius;
      m_current = m_start;
      status = drag();
      if (status == kCancel || status == kOther) return -5001;
      break;
  }
  // The results are read from m_arc, not from the members, because update reshapes the arc without
  // storing its geometry back. second receives the middle of the arc, whatever point was passed
  // in.
  if (start) *start = WcsToUcs(m_arc->startPoint());
  if (end) *end = WcsToUcs(m_arc->endPoint());
  if (second) *second = WcsToUcs(m_arc->midPoint());
  if (centre) *centre = WcsToUcs(m_arc->center());
  if (startAngle) *startAngle = m_arc->startAngle();
  if (endAngle) *endAngle = m_arc->endAngle();
  if (radius) *radius = m_arc->radius();
  return result;
}

OvEdJig::DragStatus TZBarRowJig::sampler() {
  if (m_mode == 2) {
    setKeywordList(m_keywords.c_str());
    setUserInputControls(UserInputControls(ConvertJigInputControls(0x282)));
  } else {
    if (m_mode == 3) setSpecialCursorType(ConvertJigCursorType(2));
    setRubberBand(true, 2);
    setUserInputControls(UserInputControls(ConvertJigInputControls(0x280)));
  }
  if (m_mode == 0) {
    double angle = 0.0;
    const DragStatus s = acquireAngle(angle, m_centre);
    if (s != kNormal) return s;
    // An unmoved cursor is reported as no change, which spares a needless update.
    if (angle == m_endAngle) return kNoChange;
    m_endAngle = angle;
    return kNormal;
  }
  OdGePoint3d point;
  // Mode 3 passes the start as base point, so the rubber band hangs on it.
  const DragStatus s = m_mode == 3 ? acquirePoint(point, m_start) : acquirePoint(point);
  if (s != kNormal) return s;
  if (point.isEqualTo(m_current)) return kNoChange;
  m_current = point;
  return kNormal;
}

bool TZBarRowJig::update() {
  OdGePoint3d c;
  double r = 0.0, a = 0.0, b = 0.0;
  bool clockwise = false;
  switch (m_mode) {
    case 0:
      m_arc->setEndAngle(m_endAngle);
      break;
    case 1:
      // When no arc can be computed for the cursor position, the preview keeps its last shape. The
      // same holds for modes 2 and 3.
      if (GetThreePointAngles(m_start, m_second, m_current, c, r, a, b, clockwise))
        ShowArcPreview(m_arc, c, r, a, b, clockwise);
      break;
    case 2:
      if (ArcTangentAtStart(m_before, m_start, m_current, c, r, a, b, clockwise))
        ShowArcPreview(m_arc, c, r, a, b, clockwise);
      break;
    case 3:
      // Counter-clockwise from the start to the cursor: the normal is UCS Z.
      if (ArcThroughPointWithRadius(m_start, m_current, m_radius, c, a, b)) ShowArcPreview(m_arc, c, m_radius, a, b, false);
      break;
  }
  return true;
}
