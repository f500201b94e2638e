// A layout rendered onto a page: the host's picture of its space, mapped and drawn with its plot-style
// table's colours and lineweights, then the plot stamp.
#include "DbDatabase.h"
#include "DbLayout.h"
#include "OvPlPageRender.h"
#include "OvPlUtils.h"
#include "sds.h"
#include "ui/hooks.h"

namespace {

double realVar(const char16_t* name, double fallback) {
  sds_resbuf rb{};
  return sds_getvar(name, &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : fallback;
}
bool pointVar(const char16_t* name, double& x, double& y) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM) return false;
  x = rb.resval.rpoint[0], y = rb.resval.rpoint[1];
  return true;
}
int intVar(const char16_t* name, int fallback) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  return fallback;
}

}  // namespace

bool ovplRenderLayout(HDC dc, const OdDbPlotSettings& settings, const OdDbObjectId& layoutId, bool preview,
                      int landscapeTurn, std::u16string& why, std::vector<std::u16string>* skipped, size_t* drawn) {
  OdDbDatabase* db = settings.database();
  OdDbLayoutPtr layout = layoutId.openObject();
  if (!db || layout.isNull()) {
    why = u"The layout to plot is missing.";
    return false;
  }
  // The plot-style table, read before anything is drawn.
  OvPlStyleColours styles;
  const bool withStyles = !settings.getCurrentStyleSheet().isEmpty();
  if (withStyles) {
    OvPsPlotStyleTablePtr table = OvPlUtils::readTableByFileName(settings.getCurrentStyleSheet());
    if (table.isNull()) {
      why = u"Cannot read the plot style table " + std::u16string(settings.getCurrentStyleSheet().c_str()) + u".";
      return false;
    }
    styles = OvPlStyleColours::fromTable(table.get());
  }
  // What is drawn: the layout's space as the host pictures it, on white paper; a paper layout with model
  // space through its floating viewports, each cut to its viewport.
  ovhost::PictureScene scene = ovhost::collectPicture(db, layout->getBlockTableRecordId(), 0xFFFFFF, true);
  if (skipped) *skipped = scene.skipped;
  OvPlPlotArea area;
  area.hasExtents = scene.hasExtents;
  area.minX = scene.minX, area.minY = scene.minY, area.maxX = scene.maxX, area.maxY = scene.maxY;
  pointVar(u"LIMMIN", area.limitsMinX, area.limitsMinY);
  pointVar(u"LIMMAX", area.limitsMaxX, area.limitsMaxY);
  pointVar(u"VIEWCTR", area.viewCentreX, area.viewCentreY);
  area.viewHeight = realVar(u"VIEWSIZE", 0);
  // The display is as wide as the screen's window: a fixed aspect plotted what lies beside it.
  double screenX = 0, screenY = 0;
  const bool screen = pointVar(u"SCREENSIZE", screenX, screenY) && screenX > 0 && screenY > 0;
  area.viewWidth = area.viewHeight * (screen ? screenX / screenY : 1.6);
  OvPlPageMapping mapping;
  if (!ovplMapLayout(settings, OvPlPageDevice::of(dc, landscapeTurn == 270 ? 270 : 90), area, preview,
                     intVar(u"LWDEFAULT", 25), mapping)) {
    why = u"Can't calculate the layout for printing...";
    return false;
  }
  ovplDrawPicture(dc, scene, mapping, GetDeviceCaps(dc, LOGPIXELSX), withStyles ? &styles : nullptr);
  if (drawn) *drawn = scene.drawn;
  ovplDrawPlotStamp(dc);
  return true;
}
