// A test plug-in for the host program: the command REFLINKS asks for the handle of a bar reference (erased
// ones too) and prints whether it and the objects linked with it know of each other, and how many cut views
// of its formwork name that formwork and show one of its bar cuts. REFSHAPE prints a bar's mark, its
// insertion point and its definition's vertices as placed in the drawing.
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

// The bar, its cut, definition, bar cuts and views are all opened with erased objects allowed, so
// the links can still be read after an erase. A cancelled prompt ends the command without
// printing.
void printLinks(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  char16_t handle[64] = {};
  if (sds_getstring(0, u"Handle of the bar: ", handle, 64) != RTNORM) return;
  {
    YlRcBarReferencePtr r =
        YlRcBarReference::cast(db->getOdDbObjectId(OdDbHandle(OdString(handle))).openObject(OdDb::kForRead, true));
    if (r.isNull()) {
      ovPrintf(u"REFLINKS no bar reference\n");
      return;
    }
    const OdDbObjectId self = r->objectId();
    // -1 means the cut or the definition could not be opened, 0 that it opened but does not list
    // its partner, and 1 that it does. An unreadable link therefore stays distinct from a
    // one-sided one.
    int inCut = -1, cutInDefinition = -1, barCutsNamingIt = 0;
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(r->getFormworkCutId().openObject(OdDb::kForRead, true));
    if (!cut.isNull()) {
      OdArray<OdDbObjectId> ids;
      cut->getReferenceIdArray(ids);
      inCut = ids.contains(self) ? 1 : 0;
    }
    YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(r->getBarDefinitionId().openObject(OdDb::kForRead, true));
    if (!def.isNull()) {
      OdArray<OdDbObjectId> cuts;
      def->getFormworkCut(&cuts);
      cutInDefinition = cuts.contains(r->getFormworkCutId()) ? 1 : 0;
    }
    for (const OdDbObjectId& id : r->getBarCutArray()) {
      YlRcBarCutPtr barCut = YlRcBarCut::cast(id.openObject(OdDb::kForRead, true));
      // Only bar cuts that open and name this bar count here, while the printed barCuts is the
      // plain size of the array. barCuts=2 with namingIt=1 means that one entry does not open as a
      // bar cut or names another bar.
      if (!barCut.isNull() && barCut->getRefId() == self) ++barCutsNamingIt;
    }
    int views = 0;
    OdDbObjectId formworkId;
    r->getFormworkId(formworkId);
    YlRcFormworkPtr formwork = YlRcFormwork::cast(formworkId.openObject(OdDb::kForRead, true));
    OdArray<OdDbObjectId> viewIds;
    if (!formwork.isNull()) formwork->getCutViews(viewIds);
    for (const OdDbObjectId& id : viewIds) {
      YlRcCutViewPtr view = YlRcCutView::cast(id.openObject(OdDb::kForRead, true));
      if (view.isNull()) continue;
      OdDbObjectId viewFormwork;
      view->getFormworkId(viewFormwork);
      OdArray<OdDbObjectId> shown;
      view->getBarCutsId(shown);
      bool showsBar = false;
      // Once one bar cut is found the flag stays set, so a view showing several cuts of the bar
      // still counts once.
      for (const OdDbObjectId& barCut : r->getBarCutArray()) showsBar = showsBar || shown.contains(barCut);
      // Being listed by the formwork is not enough: the view has to name the same formwork back.
      if (viewFormwork == formworkId && showsBar) ++views;
    }
    ovPrintf(u"REFLINKS erased=%d inCut=%d cutInDefinition=%d barCuts=%d namingIt=%d views=%d\n",
             r->isErased() ? 1 : 0, inCut, cutInDefinition, static_cast<int>(r->getBarCutArray().size()),
             barCutsNamingIt, views);
  }
}

// Unlike REFLINKS, this opens the bar and its definition without asking for erased objects.
void printShape(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  char16_t handle[64] = {};
  if (sds_getstring(0, u"Handle of the bar: ", handle, 64) != RTNORM) return;
  YlRcBarReferencePtr r =
      YlRcBarReference::cast(db->getOdDbObjectId(OdDbHandle(OdString(handle))).openObject(OdDb::kForRead));
  if (r.isNull()) {
    ovPrintf(u"REFSHAPE no bar reference\n");
    return;
  }
  YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(r->getBarDefinitionId().openObject(OdDb::kForRead));
  if (def.isNull()) {
    ovPrintf(u"REFSHAPE no definition\n");
    return;
  }
  OdGeMatrix3d placement;
  r->getMatrix(0, placement);
  OdString points;
  for (int i = 0; i < def->vertices->length(); ++i) {
    // The vertex is scaled by 1000 before the placement is applied, so the placement's own
    // translation is not scaled. A vertex at (1, 0, 0) enters the matrix as (1000, 0, 0). Only x
    // and y are printed, rounded to whole units.
    const OdGePoint3d p = placement * (def->vertices->getAt(i)->point * 1000.0);
    OdString one;
    one.format(u"%s%.0f,%.0f", i ? u";" : u"", p.x, p.y);
    points += one;
  }
  const OdGePoint3d at = r->getInsPoint(-1);
  ovPrintf(u"REFSHAPE mark=%s ins=%.0f,%.0f pts=%s\n", def->getNrItem(), at.x, at.y, points.c_str());
}

class ReferenceProbeModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(u"REFERENCE_PROBE", u"REFLINKS", u"REFLINKS", OdEdCommand::kModal, printLinks);
    odedRegCmds()->addCommand(u"REFERENCE_PROBE", u"REFSHAPE", u"REFSHAPE", OdEdCommand::kModal, printShape);
  }
  // Both commands were added under this group name, so removing the group takes them out together;
  // a command added under another name would stay behind.
  void uninitApp() override { odedRegCmds()->removeGroup(u"REFERENCE_PROBE"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ReferenceProbeModule)
