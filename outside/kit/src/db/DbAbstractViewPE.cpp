/*
 * Gives view table records and viewport entities one common interface for their camera, field size
 * and lens. Queries try the view record first and then read a viewport through entityView. The
 * matrices between eye and world space come from target, direction and twist. viewExtents uses
 * them to measure the active layout in eye space, and zoomExtents takes a box in that same space
 * to reframe a view record.
 */
#include "DbAbstractViewPE.h"

#include <algorithm>
#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbViewport.h"
#include "Ge/GeExtents3d.h"
#include "RxObjectImpl.h"

namespace {
const OdDbAbstractViewTableRecord* viewOf(const OdRxObject* o) {
  return dynamic_cast<const OdDbAbstractViewTableRecord*>(o);
}
}  // namespace

namespace {
// A viewport entity's view: its target, direction and twist, and its field (the view height, the width
// in the viewport's proportions).
struct EntityView {
  OdGePoint3d target;
  OdGeVector3d direction;
  double twist = 0, height = 0, width = 0;
};
// Fills v only for a viewport; otherwise, null included, it returns false and leaves v alone.
bool entityView(const OdRxObject* o, EntityView& v) {
  const OdDbViewport* vp = dynamic_cast<const OdDbViewport*>(o);
  if (!vp) return false;
  v.target = vp->viewTarget();
  v.direction = vp->viewDirection();
  v.twist = vp->twistAngle();
  v.height = vp->viewHeight();
  // A view height of 10 in a viewport 200 wide and 100 high gives a width of 20. Without a
  // positive height the field is taken as square, which avoids dividing by zero.
  v.width = vp->height() > 0 ? v.height * vp->width() / vp->height() : v.height;
  return true;
}
}  // namespace

OdAbstractViewPEPtr OdAbstractViewPE::cast(const OdRxObject* view) {
  EntityView ev;
  if (!viewOf(view) && !entityView(view, ev)) return OdAbstractViewPEPtr();
  // One object serves every view: it is created on the first successful call, and the methods here
  // take the view as an argument.
  static OdAbstractViewPEPtr pe = OdRxObjectImpl<OdAbstractViewPE>::createObject();
  return pe;
}

OdGeMatrix3d OdAbstractViewPE::eyeToWorld(const OdRxObject* o) const {
  const OdDbAbstractViewTableRecord* view = viewOf(o);
  EntityView ev;
  if (view) ev.target = view->target(), ev.direction = view->viewDirection(), ev.twist = view->viewTwist();
  else if (!entityView(o, ev)) return OdGeMatrix3d();
  OdGeVector3d dir = ev.direction;
  // A zero direction cannot be normalised, so it is treated as a plan view.
  if (dir.isZeroLength()) dir = OdGeVector3d::kZAxis;
  const OdGeVector3d z = dir.normal();
  // The arbitrary-axis rule picks the view's x axis.
  const OdGeVector3d x = (std::fabs(z.x) < 1.0 / 64 && std::fabs(z.y) < 1.0 / 64 ? OdGeVector3d::kYAxis.crossProduct(z)
                                                                                 : OdGeVector3d::kZAxis.crossProduct(z))
                             .normal();
  OdGeMatrix3d m;
  // For direction (0, 0, 1), x is Y cross Z = X and y is Z cross X = Y, so a plan view keeps the
  // world's axes, with the target as origin.
  m.setCoordSystem(ev.target, x, z.crossProduct(x), z);
  // Multiplied on the right, so the twist turns about the view's own axis before the axes are
  // placed in the world.
  return m * OdGeMatrix3d::rotation(ev.twist, OdGeVector3d::kZAxis);
}

OdGeMatrix3d OdAbstractViewPE::worldToEye(const OdRxObject* view) const { return eyeToWorld(view).inverse(); }

double OdAbstractViewPE::fieldHeight(const OdRxObject* o) const {
  const OdDbAbstractViewTableRecord* view = viewOf(o);
  EntityView ev;
  return view ? view->height() : entityView(o, ev) ? ev.height : 0;
}

double OdAbstractViewPE::fieldWidth(const OdRxObject* o) const {
  const OdDbAbstractViewTableRecord* view = viewOf(o);
  EntityView ev;
  return view ? view->width() : entityView(o, ev) ? ev.width : 0;
}

// An object that is neither kind of view reports 50.
double OdAbstractViewPE::lensLength(const OdRxObject* o) const {
  if (const OdDbAbstractViewTableRecord* view = viewOf(o)) return view->lensLength();
  if (const OdDbViewport* vp = dynamic_cast<const OdDbViewport*>(o)) return vp->lensLength();
  return 50.0;
}

// Needs the record's database, so a viewport entity returns false here. The box is in eye
// coordinates and stays untouched when no entity has extents.
bool OdAbstractViewPE::viewExtents(const OdRxObject* o, OdGeBoundBlock3d& box) const {
  const OdDbAbstractViewTableRecord* view = viewOf(o);
  OdDbDatabase* db = view ? view->database() : nullptr;
  if (!db) return false;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
  if (space.isNull()) return false;
  const OdGeMatrix3d toEye = worldToEye(o);
  bool any = false;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    OdGeExtents3d ext;
    if (e.isNull() || e->getGeomExtents(ext) != eOk) continue;
    const OdGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    // The three bits of i choose low or high for x, y and z: 5 is high x, low y, high z. All eight
    // are needed, as after rotation any corner can be the outermost.
    for (int i = 0; i < 8; ++i) {
      OdGePoint3d corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
      const OdGePoint3d p = corner.transformBy(toEye);
      // The first point replaces whatever the caller's box held; later ones only enlarge it.
      if (!any) box.set(p, p), any = true;
      else box.extend(p);
    }
  }
  return any;
}

// Expects the box in eye coordinates, as viewExtents returns it, and changes view records only.
void OdAbstractViewPE::zoomExtents(OdRxObject* o, const OdGeBoundBlock3d* box, double margin) const {
  auto* view = dynamic_cast<OdDbAbstractViewTableRecord*>(o);
  if (!view || !box) return;
  OdGePoint3d lo, hi;
  box->getMinMaxPoints(lo, hi);
  const double aspect = view->height() > 0 && view->width() > 0 ? view->width() / view->height() : 1.0;
  double width = (hi.x - lo.x) * margin, height = (hi.y - lo.y) * margin;
  if (width <= 0 && height <= 0) height = view->height(), width = view->width();  // a point: the size stays
  // Only the side that is too short grows, so the proportions stay and the box fits. With aspect
  // 2, a 40 by 10 box becomes 40 by 20, and a 10 by 10 box becomes 20 by 10.
  if (width > height * aspect) height = width / aspect;
  else width = height * aspect;
  view->setCenterPoint(OdGePoint2d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2));
  view->setHeight(height);
  view->setWidth(width);
}
