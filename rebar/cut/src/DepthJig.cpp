#include "DepthJig.h"

#include "GiViewportDraw.h"
#include "sds.h"

DraggCutPlane::DraggCutPlane(const OdGePoint3d& first, const OdGePoint3d& second)
    : m_points{first, second, second, first, first} {}

void DraggCutPlane::setDepth(const OdGeVector3d& depth) {
  m_points[2] = m_points[1] + depth;
  m_points[3] = m_points[0] + depth;
}

bool DraggCutPlane::subWorldDraw(OdGiWorldDraw*) const { return false; }

void DraggCutPlane::subViewportDraw(OdGiViewportDraw* viewportDraw) const {
  viewportDraw->subEntityTraits().setColor(2);
  viewportDraw->geometry().polyline(5, m_points, nullptr, -1);
}

DepthJig::DepthJig() = default;

DepthJig::DepthJig(const OdGePoint3d& first, const OdGePoint3d& second) : m_firstPoint(first), m_depthPoint(second) {
  m_lineDirection = first - second;
  m_basePoint = first - m_lineDirection / 2.0;
  // A line of one point has no direction: nothing is taken off the drag along it.
  if (!m_lineDirection.isZeroLength()) m_lineDirection.normalize();
  const sds_point ucsZ = {0.0, 0.0, 1.0};
  sds_point worldZ = {0.0, 0.0, 1.0};
  ovdbUcs2Wcs(ucsZ, worldZ, true);
  m_planeNormal.set(worldZ[0], worldZ[1], worldZ[2]);
  m_preview = new DraggCutPlane(first, second);
}

DepthJig::~DepthJig() { delete m_preview; }

OvEdJig::DragStatus DepthJig::sampler() {
  OdGePoint3d cursor;
  const DragStatus status = acquirePoint(cursor, m_basePoint);
  if (status != kNormal) return status;
  // Only the offset square to the line within the UCS's plane counts.
  OdGeVector3d drag = cursor - m_basePoint;
  drag -= m_lineDirection * drag.dotProduct(m_lineDirection);
  drag -= m_planeNormal * drag.dotProduct(m_planeNormal);
  m_dragVector = drag;
  const OdGePoint3d candidate = m_basePoint + drag;
  if (candidate.isEqualTo(m_basePoint) || candidate.isEqualTo(m_depthPoint)) return kNoChange;
  m_depthPoint = candidate;
  return kNormal;
}

bool DepthJig::update() {
  m_preview->setDepth(m_dragVector);
  return true;
}

OdDbEntity* DepthJig::entity() const { return m_preview; }

int DragCutDepth(DepthJig& jig, const OdChar* prompt, OdGePoint3d& depthPoint) {
  // No drawing state is switched for the drag.
  jig.setSpecialCursorType(-1);
  jig.setRubberBand(true, 2);
  jig.setDispPrompt(prompt);
  switch (jig.drag()) {
    case OvEdJig::kNormal:
    case OvEdJig::kNoChange:
      depthPoint = jig.m_depthPoint;
      return RTNORM;
    case OvEdJig::kCancel:
      return RTCAN;
    case OvEdJig::kKW1: case OvEdJig::kKW2: case OvEdJig::kKW3: case OvEdJig::kKW4: case OvEdJig::kKW5:
    case OvEdJig::kKW6: case OvEdJig::kKW7: case OvEdJig::kKW8: case OvEdJig::kKW9:
      // A keyword of the jig's list: the caller reads which one (Back goes back to the cut line).
      return RTKWORD;
    default:
      return RTNONE;
  }
}
