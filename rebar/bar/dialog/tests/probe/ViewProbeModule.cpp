// A test plug-in for the host program: commands that call the bar plug-in's view services as a bar
// dialog would and print what the host then reports.
#include "BarViewServices.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "RxModule.h"
#include "sds.h"

namespace {

const char16_t kGroup[] = u"VIEW_PROBE";

// A plan view of the given height centred on (10, 20), and the world UCS.
void setView(OdEdCommandContext*) {
  sds_real height = 0;
  if (sds_getreal(u"View height: ", &height) != RTNORM) return;
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setCenterPoint(OdGePoint2d(10, 20));
  view->setHeight(height);
  view->setWidth(height);
  ovedSetCurrentView(view.get(), nullptr);
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

void tempView(OdEdCommandContext*) { ovPrintf(u"TEMPVIEW %.4f\n", SaveTempView()); }

void saveView(OdEdCommandContext*) {
  SaveCurrentView();
  SaveCurrentUcs();
}

void restoreCut(OdEdCommandContext*) {
  int32_t kind = 0;
  if (sds_getint(u"Kind: ", &kind) != RTNORM) return;
  ovPrintf(u"RESTORE %d\n", RestoreCurrentView(kind) ? 1 : 0);
}

void cancelDialog(OdEdCommandContext*) { RestoreSavedUcsAndView(); }

// Whether the drawing holds the temporary view, the UCS origin and X axis, the view direction, centre
// and height.
void printState(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbSymbolTablePtr views = db->getViewTableId().openObject(OdDb::kForRead);
  const bool temp = !views.isNull() && views->has(OdString(u"TZVIEWTMP"));
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(o, x, y, z);
  sds_resbuf dir{}, size{}, centre{};
  sds_getvar(u"VIEWDIR", &dir);
  sds_getvar(u"VIEWSIZE", &size);
  sds_getvar(u"VIEWCTR", &centre);
  ovPrintf(u"STATE temp=%d ucs=%.1f,%.1f,%.1f x=%.1f,%.1f,%.1f dir=%.1f,%.1f,%.1f ctr=%.1f,%.1f size=%.1f\n",
           temp ? 1 : 0, o.x, o.y, o.z, x.x, x.y, x.z, dir.resval.rpoint[0], dir.resval.rpoint[1],
           dir.resval.rpoint[2], centre.resval.rpoint[0], centre.resval.rpoint[1], size.resval.rreal);
}

class ViewProbeModule : public OdRxModule {
public:
  void initApp() override {
    const struct {
      const char16_t* name;
      OdEdCommandFunction function;
    } commands[] = {{u"VPSETVIEW", setView},   {u"VPTEMP", tempView},     {u"VPSAVE", saveView},
                    {u"VPCUT", restoreCut},    {u"VPCANCEL", cancelDialog}, {u"VPSTATE", printState}};
    for (const auto& c : commands) odedRegCmds()->addCommand(kGroup, c.name, c.name, OdEdCommand::kModal, c.function);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ViewProbeModule)
