/*
 * Runs the interactive drags for bar schemes: one jig moves a scheme or its bubble with the
 * cursor, the other drags a construction line through the cursor to pick a point. In both, the
 * editor's loop has sampler read the input and update write it to the entity that entity() hands
 * over for display. In TZDragScheme, m_target picks scheme or bubble and m_input picks point or
 * angle, so the two together decide what a sample means.
 */
#include "SchemeJigs.h"

#include <cmath>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "Ge/GeLine3d.h"
#include "OvHost.h"
#include "SchemeRecords.h"
#include "YlRcBarSummary.h"
#include "YlShBarDescription.h"

namespace {
constexpr double kStill = 1e-6;
OdGePoint3d Flat(OdGePoint3d p) {
  p.z = 0.0;
  return p;
}
}  // namespace

TZDragScheme::TZDragScheme() {
  OdGeMatrix3d ucs;
  if (oddbHostAppServices() && oddbHostAppServices()->workingDatabase() && ovedGetCurrentUCS(ucs)) {
    // Both UCS axes must lie parallel to the world XY plane to become the ortho directions; with a
    // tilted UCS the snap vectors keep their earlier values.
    const OdGeVector3d x = ucs.getCsXAxis(), y = ucs.getCsYAxis();
    if (x.isPerpendicularTo(OdGeVector3d::kZAxis) && y.isPerpendicularTo(OdGeVector3d::kZAxis)) {
      m_snap1 = x;
      m_snap2 = y;
    }
  }
}

void TZDragScheme::setup(SchemePlacement* placement, SchemeSettings* settings, SchemeLineSettings* lines,
                         TZDataItemingBar* itemSettings) {
  m_placement = placement;
  m_settings = settings;
  m_lines = lines;
  m_itemSettings = itemSettings;
}

OvEdJig::DragStatus TZDragScheme::sampler() {
  setKeywordList(u"DBOX");
  if (m_input == 0) {
    OdGePoint3d p;
    const DragStatus status = acquirePoint(p);
    if (status != kNormal) return status;
    OdGePoint3d& kept = m_target == 0 ? m_schemePoint : m_bubblePoint;
    // The kept point is not replaced on a tiny move, so slow drift adds up until it exceeds
    // kStill.
    if (p.distanceTo(kept) < kStill) return kNoChange;
    kept = p;
    return kNormal;
  }
  if (m_input == 1) {
    setUserInputControls(kNullResponseAccepted);
    double a = m_angle;
    const DragStatus status = acquireAngle(a, m_bubblePoint);
    // Enter without a value takes the default angle and still returns kNormal, so update applies
    // it to the bubble.
    if (status == kNull) {
      m_angle = m_defaultAngle;
      return kNormal;
    }
    if (status != kNormal) return status;
    if (std::fabs(a - m_angle) < kStill) return kNoChange;
    m_angle = a;
    return kNormal;
  }
  return kCancel;
}

bool TZDragScheme::update() {
  if (m_target == 0) moveScheme();
  else if (m_target == 1 && m_bubble) {
    if (m_input == 0) m_bubble->setInsertPoint(m_bubblePoint);
    else if (m_input == 1) m_bubble->setAngle(m_angle);
  }
  return true;
}

OdDbEntity* TZDragScheme::entity() const {
  if (m_target == 0) return m_scheme;
  if (m_target == 1) return m_bubble;
  return nullptr;
}

void TZDragScheme::moveScheme() {
  if (!m_scheme) return;
  OdGePoint3d head;
  m_scheme->getHeadPosition(head, m_headAtStart);
  head = Flat(head);
  const OdGePoint3d base = Flat(m_scheme->getHeadPosBase());
  const OdGePoint3d s = m_schemePoint;
  OdGeVector3d offset = s - head;
  OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
  if (m_atCut && db && db->getORTHOMODE() && m_placement) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    m_placement->placement.getCoordSystem(origin, x, y, z);
    for (OdGeVector3d* axis : {&x, &y, &z})
      if (!axis->isZeroLength()) axis->normalize();
    OdGeMatrix3d n;
    n.setCoordSystem(origin, x, y, z);
    OdGeVector3d v = (head - base).transformBy(n);
    v.z = 0.0;
    // The ortho direction is the one whose line, drawn through the cut point moved by v, passes
    // nearer the cursor; a tie takes m_snap2.
    const double d1 = OdGeLine3d(m_cutPoint + v, m_snap1).distanceTo(s);
    const double d2 = OdGeLine3d(m_cutPoint + v, m_snap2).distanceTo(s);
    // Unprojected, shifted - base equals s - head, the plain offset. Projecting it on the line
    // through the cut point is all that ortho adds.
    const OdGePoint3d shifted = s + (base - head);
    const OdGePoint3d r = OdGeLine3d(m_cutPoint, d2 > d1 ? m_snap1 : m_snap2).closestPointTo(shifted);
    offset = r - base;
  }
  // A negligible offset returns before createScheme, which saves rebuilding the scheme for
  // nothing.
  if (offset.length() <= kStill) return;
  m_scheme->setOffset(offset);
  // The next sample measures from the head where this one put it, whether or not the host drew the scheme.
  m_scheme->createScheme();
}

TZXlineJig::TZXlineJig(const OdGeVector3d& direction, const char16_t* prompt) : m_direction(direction) {
  for (int i = 0; prompt && prompt[i] && i < 299; ++i) m_prompt[i] = prompt[i];
}

// The line exists only while drag runs, so entity() returns null afterwards; the picked point
// stays in m_point.
bool TZXlineJig::run() {
  m_line = OdDbXline::createObject();
  if (m_line.isNull()) return false;
  m_line->setUnitDir(m_direction);
  m_line->setColorIndex(1, true);
  setDispPrompt(m_prompt);
  const DragStatus status = drag();
  m_line.release();
  return status == kNormal;
}

OvEdJig::DragStatus TZXlineJig::sampler() { return acquirePoint(m_point); }

bool TZXlineJig::update() {
  if (!m_line.isNull()) m_line->setBasePoint(m_point);
  return true;
}

OdDbEntity* TZXlineJig::entity() const { return m_line.get(); }

int32_t dragXline(double angle, const char16_t* prompt, double point[3]) {
  const OdGeVector3d plain(std::cos(angle), std::sin(angle), 0.0);
  OdGeVector3d d = plain;
  OdGeMatrix3d ucs;
  if (ovedGetCurrentUCS(ucs)) {
    // The angle counts from the UCS X axis: with a UCS turned 90 degrees about Z, angle 0 gives
    // (0, 1, 0).
    d.transformBy(ucs);
    d.z = 0.0;
  }
  // A UCS standing upright to the world's plane gives no direction in it.
  if (d.length() < 1e-6) d = plain;
  if (!d.isZeroLength()) d.normalize();
  TZXlineJig jig(d, prompt);
  ovPrintf(u"\n");
  const bool picked = jig.run();
  ovPrintf(u"\n");
  // The point is filled in even when the drag was cancelled, so callers must go by the result.
  if (point) {
    point[0] = jig.point().x;
    point[1] = jig.point().y;
    point[2] = 0.0;
  }
  return picked ? 1 : 0;
}
