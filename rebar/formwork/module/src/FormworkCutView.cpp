// Turning the editor to a formwork cut: the cut's coordinate system becomes the UCS, and the view looks
// along the cut's normal at the cut's extents enlarged by a tenth.
#include "FormworkCutView.h"

#include <cmath>

#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OvEd.h"
#include "OvView.h"

namespace {

// A zero vector has no direction to normalise, so it comes back unchanged.
OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

}  // namespace

void TurnEditorToCut(const YlRcFormworkCut* cut, Formwork::ViewOps op) {
  if (!cut || op == Formwork::kViewKeep) return;
  // Both remaining operations set the UCS. kViewCutReversed differs only in forcing the view,
  // which looks along the same z axis either way.
  cut->setUcs();
  cut->setView(op == Formwork::kViewCutReversed);
}

void YlRcFormworkCut::setUcs() const {
  assertReadEnabled();
  // The stored axes stay as they are; the UCS takes them at unit length.
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(m_origin, unit(m_xAxis), unit(m_yAxis), unit(m_zAxis));
  ovedSetCurrentUCS(ucs);
}

bool ActiveViewLooksAlong(const OdGeVector3d& z) {
  OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::createObject();
  GetActiveViewportRecord(active.get());
  // The opposite direction does not count: a view along (0,0,-1) is still turned for a z of
  // (0,0,1).
  return active->viewDirection().isCodirectionalTo(z);
}

void LookAtFrame(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                 const OdGeExtents3d& extents, bool fallback) {
  const OdGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
  // The extents and their centre in the frame's own axes.
  OdGeMatrix3d intoFrame;
  intoFrame.setToAlignCoordSys(origin, x, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                               OdGeVector3d::kZAxis);
  OdGeExtents3d local = extents;
  local.transformBy(intoFrame);
  // The size comes from the far corner alone, measured from the frame's origin: a far corner at
  // (4,2) gives 4.4 by 2.2.
  double width = 1.1 * local.maxPoint().x, height = 1.1 * local.maxPoint().y;
  // Extents lying wholly on the negative side can end at the origin and would give a view of no
  // size. With a near corner at (-4,-2) and a far one at (0,0) the view becomes 4.4 by 2.2.
  if (fallback && width == 0.0 && height == 0.0) {
    width = std::fabs(1.1 * local.minPoint().x);
    height = std::fabs(1.1 * local.minPoint().y);
  }
  OdGeMatrix3d turn;
  // Rotation only, without the frame's origin, because the view's target is the world origin and
  // its centre is measured from there. With world axes and a frame origin of (10,0,0), a centre at
  // (10,5,0) stays (10,5); intoFrame would make it (0,5).
  turn.setToAlignCoordSys(OdGePoint3d::kOrigin, x, y, z, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                          OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  const OdGePoint3d turned = OdGePoint3d(centre).transformBy(turn);

  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setViewDirection(z);
  view->setWidth(width);
  view->setHeight(height);
  view->setPerspectiveEnabled(false);
  view->setTarget(OdGePoint3d::kOrigin);
  view->setCenterPoint(OdGePoint2d(turned.x, turned.y));
  double twist = 0.0;
  OdGeLine3d across;
  // Zero axes span no plane, and a frame parallel to world XY has no single line in common with
  // it; in both cases the twist stays 0.
  if (!x.isZeroLength() && !y.isZeroLength() &&
      OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis)
          .intersectWith(OdGePlane(origin, x, y), across))
    twist = across.direction().angleTo(x, -z);
  view->setViewTwist(twist);
  ovedSetCurrentView(view.get(), nullptr);
  ovRegenAll();
}

void YlRcFormworkCut::setView(bool force) const {
  assertReadEnabled();
  // Leaving here also keeps the user's zoom and centre and saves the regeneration.
  if (!force && ActiveViewLooksAlong(m_zAxis)) return;
  OdGeExtents3d extents;
  YlRcOwner::subGetGeomExtents(extents);
  LookAtFrame(m_origin, m_xAxis, m_yAxis, m_zAxis, extents, true);
}
