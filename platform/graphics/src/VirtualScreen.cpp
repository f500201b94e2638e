// The drawing surface's operations on a view's geometry: the virtual screen published in VSMIN and VSMAX,
// the test whether a box lies in any view's virtual screen, and the host's drawing with the Gi context's
// regeneration-abort hook.
#include <cmath>

#include "Ge/GeBoundBlock3d.h"
#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "OvGeExtents2d.h"
#include "OvGiContextForDbDatabase.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsLayout.h"
#include "OvGsSystemManager.h"
#include "OvHostInterfaces.h"

namespace {

OvGeExtents2d dcsExtents(const OdGePoint3d& first, const OdGePoint3d& second, const OdGsView* view) {
  return OvGeExtents2d(AsOvGe::point2d(OvWcsToDcs(first, view)), AsOvGe::point2d(OvWcsToDcs(second, view)));
}

// Sets the view's corners (world) and mirrors them, in the UCS, in VSMIN and VSMAX without telling anyone.
void publish(OdGsView* view, const OdGePoint3d& lower, const OdGePoint3d& upper, const OdGeMatrix3d& wcsToUcs) {
  IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
  view->setVSmin(lower);
  if (vars) vars->setPoint3d(u"VSMIN", wcsToUcs * lower, false);
  view->setVSmax(upper);
  if (vars) vars->setPoint3d(u"VSMAX", wcsToUcs * upper, false);
}

}  // namespace

void OvGsDrawingSurfaceImpl::updateVirtualScreen(OdGsView* given, bool force) {
  const OdGsViewPtr view = given ? OdGsViewPtr(given) : activeView();
  if (view.isNull()) return;
  const OdGeMatrix3d eyeToWorld = view->viewingMatrix().inverse();
  const OdGeMatrix3d ucsToWcs = OvUcsToWcsTransform(), wcsToUcs = ucsToWcs.inverse();

  // The window: what the view shows of its display plane. (The kit's normalized viewport rectangle tells
  // where the view sits on the device, not what it shows.)
  const double halfWidth = view->fieldWidth() / 2, halfHeight = view->fieldHeight() / 2;
  const OdGePoint2d ll(-halfWidth, -halfHeight), ur(halfWidth, halfHeight);
  const OdGePoint3d p1 = ucsToWcs * OvDcsToUcs(ll, view.get()), p2 = ucsToWcs * OvDcsToUcs(ur, view.get());
  const OdGeVector3d window = p2 - p1;
  auto publishEnlargedWindow = [&] { publish(view.get(), p1 - 2 * window, p2 + 2 * window, wcsToUcs); };
  if (force) return publishEnlargedWindow();

  // The kit's bound block cannot start empty: the view's answer tells that nothing has extents.
  OdGeBoundBlock3d extents;
  if (!view->viewExtents(extents)) return publishEnlargedWindow();
  const OdGePoint3d m1 = extents.minPoint(), m2 = extents.maxPoint();
  if (m1.x > m2.x) return publishEnlargedWindow();
  const OdGePoint3d q1 = eyeToWorld * m1, q2 = eyeToWorld * m2;
  const bool covered = OvGeExtents2d(AsOvGe::point2d(ll), AsOvGe::point2d(ur)).IsOtherInside(dcsExtents(q1, q2, view.get())) &&
                       q1.distanceTo(q2) <= p1.distanceTo(p2);
  if (covered) return publishEnlargedWindow();

  // The drawing's extents enlarged twice their size on every side, capped at the window enlarged 400
  // times.
  const OdGeVector3d drawing = q2 - q1;
  OdGePoint2d d1 = OvWcsToDcs(q1 - 2 * drawing, view.get()), d2 = OvWcsToDcs(q2 + 2 * drawing, view.get());
  const OdGePoint3d c1 = p1 - 400 * window, c2 = p2 + 400 * window;
  if (OvWcsToDcs(c1, view.get()).distanceTo(OvWcsToDcs(c2, view.get())) < d1.distanceTo(d2))
    return publish(view.get(), c1, c2, wcsToUcs);

  // Fitted to the view's shape. A view of no height has no shape: its ratio would not be a number and
  // neither would the corners.
  const double ratio = view->fieldWidth() / view->fieldHeight();
  if (!(view->fieldHeight() > 0) || !std::isfinite(ratio) || !(ratio > 0)) return publishEnlargedWindow();
  const double w = d2.x - d1.x, h = (d2.y - d1.y) * ratio;
  if (h > w) {
    d1.x -= (h - w) / 2;
    d2.x += (h - w) / 2;
  } else if (h < w) {
    const double t = (w / ratio - (d2.y - d1.y)) / 2;
    d1.y -= t;
    d2.y += t;
  }
  const OdGePoint3d u1 = OvDcsToUcs(d1, view.get()), u2 = OvDcsToUcs(d2, view.get());
  publish(view.get(), ucsToWcs * u1, ucsToWcs * u2, wcsToUcs);
}

bool OvGsDrawingSurfaceImpl::isExtentsVisible(const OdGeExtents3d& extents) {
  if (activeView().isNull()) return false;
  for (OdGsView* view : active()->views()) {
    if (!view) continue;
    const OdGePoint3d v1 = view->getVSmin(), v2 = view->getVSmax();
    // A view whose virtual screen was never set holds nothing.
    if (v1.x > v2.x) continue;
    if (dcsExtents(v1, v2, view).isIntersecting(dcsExtents(extents.minPoint(), extents.maxPoint(), view))) return true;
  }
  return false;
}

void OvGsDrawingSurfaceImpl::drawWithRegenAbort(void* request, OdInt32 number, OvGsRegenAbortContext* context,
                                                OvGsRegenAbortTarget* target, OdInt32 value, OdUInt8 flag) {
  if (!context || !target || !active()) return;
  OdGiContextForDbDatabase* giContext = active()->giContext();
  context->setRegenAbortHook(true, 512, 2, &OvGiContextForDbDatabase::setRegenAbort);
  context->setGiContext(giContext);
  target->draw(request, number, context, value, flag);
  if (!context->completed()) {
    OvGiContextForDbDatabase::m_bRegenAbort = false;
    context->closeAborted();
  }
}
