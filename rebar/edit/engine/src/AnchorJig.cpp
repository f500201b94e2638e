// The anchorage drag of the segment editor and the small helpers of the edit commands.
#include <cmath>

#include "DbLine.h"
#include "EditEngine.h"
#include "sds.h"

// Results lie from 0 to 2π with both ends possible: 0 stays 0, while 2π stays 2π and -2π also
// gives 2π, so the same direction can come back as either value. An angle of -π/2 gives 3π/2.
double ReduceAngle(double angle) {
  constexpr double kTwoPi = 6.283185307179586;
  if (angle < 0.0) return kTwoPi - std::fmod(std::fabs(angle), kTwoPi);
  if (angle > kTwoPi) return std::fmod(angle, kTwoPi);
  return angle;
}

// Starts from bit 0x1 and maps each host flag independently of the others. Flags 0 give 1, flags
// 0x2 give 0, and flags 0x21 give 0x103.
int32_t JigInputControls(int32_t hostFlags) {
  int32_t controls = 1;
  if (hostFlags & 0x2) controls &= ~1;
  if (hostFlags & 0x20) controls |= 0x2;
  if (hostFlags & 0x1) controls |= 0x100;
  if (hostFlags & 0x800) controls |= 0x80;
  if (hostFlags & 0x80) controls |= 0x10;
  if (hostFlags & 0x40) controls |= 0x4;
  return controls;
}

AnchorJig::AnchorJig() = default;
AnchorJig::~AnchorJig() = default;

OvEdJig::DragStatus AnchorJig::sampler() {
  m_restart = 0;
  if (m_keywords) setKeywordList(m_keywords);
  setUserInputControls(static_cast<UserInputControls>(JigInputControls(2)));
  OdGePoint3d point;
  const DragStatus status = acquirePoint(point);
  if (status == kNormal) {
    // An unmoved cursor ends the sample here, so m_lastPoint is replaced only by a point that
    // differs from it.
    if (point.isEqualTo(m_lastPoint)) return kNoChange;
    m_lastPoint = point;
    return kNormal;
  }
  // A request of the segment dialog while the anchorage is dragged: take it and drag again.
  if (status == kNull && m_dialog && m_dialog->dialogState == SegmentDialogParams::kRequest &&
      m_dialog->editKind == SegmentDialogParams::kAnchorage) {
    m_dialog->dialogState = SegmentDialogParams::kNone;
    // RunAnchorJig reads this flag after drag() returns and loops while it is set; each new sample
    // clears it first.
    m_restart = 1;
    return kNoChange;
  }
  return status;
}

bool AnchorJig::update() {
  const double toStart = m_lastPoint.distanceTo(m_startPoint);
  const double toEnd = m_lastPoint.distanceTo(m_endPoint);
  // On equal distances the end point wins, the same tie rule RunAnchorJig uses for pickedEnd.
  const bool start = toEnd > toStart;
  const OdGePoint3d base = start ? m_startPoint : m_endPoint;
  const OdGeVector3d direction = start ? m_startDirection : m_endDirection;
  const double length = m_dialog ? m_dialog->anchorageLength : 0.0;
  if (!m_line.isNull()) {
    m_line->setStartPoint(base);
    // The drawn length equals anchorageLength only for a unit direction. Without a dialog the
    // length is 0 and the line collapses onto the base point.
    m_line->setEndPoint(base + direction * length);
  }
  m_startChosen = start ? 1 : 0;
  return true;
}

OdDbEntity* AnchorJig::entity() const { return m_line.get(); }

int32_t RunAnchorJig(AnchorJig& jig, const OdGePoint3d& startPoint, const OdGeVector3d& startDirection,
                     const OdGePoint3d& endPoint, const OdGeVector3d& endDirection, SegmentEditContext* /*context*/,
                     SegmentDialogParams* dialog, const char16_t* prompt) {
  jig.m_startPoint = startPoint;
  jig.m_startDirection = startDirection;
  jig.m_endPoint = endPoint;
  jig.m_endDirection = endDirection;
  jig.m_prompt = prompt;
  jig.m_dialog = dialog;
  jig.setDispPrompt(prompt);
  OvEdJig::DragStatus status;
  do {
    // Each pass of the loop drags a fresh line, and only the status of the last pass decides the
    // result.
    jig.m_line = OdDbLine::createObject();
    jig.m_line->setStartPoint(OdGePoint3d::kOrigin);
    jig.m_line->setEndPoint(OdGePoint3d::kOrigin);
    status = jig.drag();
    jig.m_line.release();
  } while (jig.m_restart);
  if (status == OvEdJig::kNormal) {
    if (dialog)
      dialog->pickedEnd = jig.m_lastPoint.distanceTo(startPoint) < jig.m_lastPoint.distanceTo(endPoint) ? 1 : 2;
    return RTNORM;
  }
  if (status == OvEdJig::kNull) return RTNONE;
  return RTCAN;
}
