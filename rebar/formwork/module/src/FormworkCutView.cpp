// Turning the editor to a formwork cut: the cut's coordinate system becomes the UCS, and the view looks
// along the cut's normal, fitted to the cut enlarged by a tenth.
#include "FormworkCutView.h"

#include <algorithm>

#include "DbSymbolTable.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "OvView.h"
#include "sds.h"

void TurnEditorToCut(const YlRcFormworkCut* cut, Formwork::ViewOps op) {
  if (!cut || op == Formwork::kViewKeep) return;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(origin, x, y, z);
  if (x.isZeroLength() || y.isZeroLength()) return;
  if (z.isZeroLength()) z = x.crossProduct(y);
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(origin, x, y, z);
  ovedSetCurrentUCS(ucs);
  TurnViewToCut(cut, op != Formwork::kViewCut);
}

void TurnViewToCut(const YlRcFormworkCut* cut, bool force) {
  if (!cut) return;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  cut->getCoordSystem(origin, x, y, z);
  if (x.isZeroLength() || y.isZeroLength()) return;
  if (z.isZeroLength()) z = x.crossProduct(y);
  sds_resbuf rb{};
  if (!force && sds_getvar(u"VIEWDIR", &rb) == RTNORM &&
      OdGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]).isCodirectionalTo(z))
    return;
  double height = 0.0;
  if (sds_getvar(u"VIEWSIZE", &rb) == RTNORM) height = rb.resval.rreal;
  OdGePoint2d centre;
  OdGeExtents3d extents;
  if (cut->getGeomExtents(extents) == eOk) {
    // The extents' corners in the cut's own axes.
    const OdGeVector3d a = extents.minPoint() - origin, b = extents.maxPoint() - origin;
    const double x0 = std::min(a.dotProduct(x.normal()), b.dotProduct(x.normal()));
    const double x1 = std::max(a.dotProduct(x.normal()), b.dotProduct(x.normal()));
    const double y0 = std::min(a.dotProduct(y.normal()), b.dotProduct(y.normal()));
    const double y1 = std::max(a.dotProduct(y.normal()), b.dotProduct(y.normal()));
    centre.set((x0 + x1) / 2.0, (y0 + y1) / 2.0);
    if (y1 - y0 > 0.0 || x1 - x0 > 0.0) height = 1.1 * std::max(y1 - y0, x1 - x0);
  }
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setViewDirection(z.normal());
  view->setTarget(origin);
  view->setCenterPoint(centre);
  if (height > 0.0) {
    view->setHeight(height);
    view->setWidth(height);
  }
  view->setUcs(origin, x.normal(), y.normal());
  ovedSetCurrentView(view.get(), nullptr);
}
