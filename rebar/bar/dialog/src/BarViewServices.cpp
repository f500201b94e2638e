#include "BarViewServices.h"

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "Ge/GeMatrix3d.h"
#include "GlobalStruct.h"
#include "OvEd.h"
#include "OvView.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"

namespace {

const char16_t kTempView[] = u"TZVIEWTMP";

// Which remembered cut a dialog's kind turns to.
OdDbObjectId RememberedCut(const YlRcFormwork* element, int32_t kind) {
  switch (kind) {
    case 0: return element->getActualCutBend();
    case 1: return element->getActualCutLoop();
    case 2: return element->getActualCut3D();
    default: return element->getActualCut();
  }
}

}  // namespace

bool RestoreCurrentView(int32_t kind) {
  PvReoDbObjectPointer<YlRcFormwork> element(CallGetActualFormwork(), OdDb::kForRead);
  if (element.openStatus() != eOk) {
    DebugTrace(u"Cannot open object");
    return false;
  }
  const OdDbObjectId cut = RememberedCut(element.object(), kind);
  if (!element.object()->setActualCut(cut, Formwork::kViewCut)) {
    DebugTrace(u"Error in setActualCut");
    return false;
  }
  return true;
}

void SaveCurrentView() {
  OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::createObject();
  GetActiveViewportRecord(active.get());
  GlobalStruct& g = TheGlobalStruct();
  if (g.savedView.isNull()) g.savedView = OdDbViewTableRecord::createObject();
  OdDbViewTableRecord* view = g.savedView.get();
  view->setViewDirection(active->viewDirection());
  view->setWidth(active->width());
  view->setHeight(active->height());
  view->setPerspectiveEnabled(active->perspectiveEnabled());
  view->setTarget(active->target());
  view->setCenterPoint(active->centerPoint());
  view->setViewTwist(active->viewTwist());
  g.viewSaved = true;
}

void SaveCurrentUcs() { TheGlobalStruct().savedUcs = ovedSaveUCS(); }

void RestoreSavedUcsAndView() {
  GlobalStruct& g = TheGlobalStruct();
  // Without a save there is nothing of the user's to give back: an empty record would be a view of size 0.
  if (!g.viewSaved || g.savedView.isNull()) return;
  ovedRestoreUCS(g.savedUcs);
  ovedSetCurrentView(g.savedView.get(), nullptr);
}

double SaveTempView() {
  ovRedrawAll();
  sds_command(RTSTR, u"._-VIEW", RTSTR, u"_SAVE", RTSTR, kTempView, RTNONE);
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return -1.0;
  PvReoDbObjectPointer<OdDbSymbolTable> table(db->getViewTableId(), OdDb::kForRead);
  if (table.openStatus() != eOk) return -1.0;
  OdDbSymbolTableRecordPtr record = table.object()->getAt(OdString(kTempView), OdDb::kForRead);
  if (record.isNull()) return -1.0;
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(record.get());
  if (view.isNull()) return -1.0;
  const double height = view->height() / 12.0;
  view->upgradeOpen();
  view->erase();
  return height;
}

void RecordActualCut(OdDbObjectId formworkCut2d, int32_t kind) {
  OdDbObjectId cut3d, elementId;
  {
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut(formworkCut2d, OdDb::kForRead);
    if (cut.openStatus() != eOk) return;
    cut3d = cut.object()->get3dCut();
    cut.object()->getFormworkId(elementId);
  }
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
  if (element.openStatus() != eOk) return;
  YlRcFormwork* e = element.object();
  if (e->getActualCut().isNull()) e->setActualCut(cut3d, Formwork::kViewKeep);
  switch (kind) {
    case 1:
      if (e->getActualCutLoop().isNull()) e->setActualCutLoop(cut3d, Formwork::kViewKeep);
      break;
    case 2:
      if (e->getActualCut3D().isNull()) e->setActualCut3D(cut3d, Formwork::kViewKeep);
      break;
    default:
      if (e->getActualCutBend().isNull()) e->setActualCutBend(cut3d, Formwork::kViewKeep);
      break;
  }
}

void LoadCutViewScale(const BarDialogParams& params) {
  GlobalStruct& g = TheGlobalStruct();
  if (params.cutViewId.isNull()) {
    g.scaleFactor = 1.0;
    return;
  }
  PvReoDbObjectPointer<YlRcCutView> view(params.cutViewId, OdDb::kForRead);
  if (view.openStatus() != eOk) {
    DebugTrace(u"Cannot open a pCutView");
    return;
  }
  const double scale = view.object()->getScaleFactor();
  g.scaleFactor = scale > 0.0 ? scale : 1.0;
}
