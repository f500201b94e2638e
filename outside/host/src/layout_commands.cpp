// Sheets from the command line: LAYOUT (New, Set, Delete, Rename) through the kit's layout manager, MVIEW
// (a floating viewport from two corners on the current sheet), and the first viewports of a new sheet.
#include <algorithm>
#include <cmath>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "Ge/GeExtents3d.h"
#include "HostImpl.h"
#include "OdError.h"
#include "OvLayoutViews.h"
#include "sds.h"

using namespace ovhost;

namespace {

OdDbLayoutManager* layouts() { return oddbHostAppServices()->layoutManager(); }

// The model's extents in plan; false for a model with nothing that has extents. An entity that keeps no
// extents of its own (a bar scheme, a table not drawn since the drawing was opened) counts where it draws,
// as for a selection.
bool modelExtents(OdDbDatabase* db, OdGeExtents3d& box) {
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  if (model.isNull()) return false;
  bool any = false;
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdGeExtents3d ext;
    if (!pickExtentsOf(it->objectId(), ext) || !ext.isValidExtents()) continue;
    if (!any) box = ext, any = true;
    else box.addExt(ext);
  }
  return any;
}

// A floating viewport's view: the model's extents in plan, fitted to the viewport's shape with 3 % to
// spare on each side (as ZOOM Extents); a model without extents keeps the viewport's own size.
void showModelExtents(OdDbViewport* viewport, OdDbDatabase* db) {
  viewport->setViewDirection(OdGeVector3d::kZAxis);
  viewport->setViewTarget(OdGePoint3d::kOrigin);
  viewport->setTwistAngle(0.0);
  OdGeExtents3d box;
  if (!modelExtents(db, box)) {
    viewport->setViewCenter(OdGePoint2d(viewport->width() / 2, viewport->height() / 2));
    viewport->setViewHeight(std::max(viewport->height(), 1e-6));
    return;
  }
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  const double aspect = viewport->height() > 0 ? viewport->width() / viewport->height() : 1.0;
  const double w = hi.x - lo.x, h = hi.y - lo.y;
  viewport->setViewCenter(OdGePoint2d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2));
  viewport->setViewHeight(std::max({h, aspect > 0 ? w / aspect : w, 1e-6}) / 0.94);
}

// The next free viewport number of a sheet (2 and up: 1 is the sheet's own).
OdInt16 nextNumber(OdDbBlockTableRecord* sheet) {
  OdInt16 next = 2;
  for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
    if (OdDbViewportPtr vp = OdDbViewport::cast(it->entity()); !vp.isNull() && vp->number() >= next)
      next = OdInt16(vp->number() + 1);
  return next;
}

std::u16string askText(const char16_t* prompt, const char16_t* missing) {
  char16_t answer[512] = {};
  const int32_t rc = sds_getstring(1, prompt, answer, 512);
  if (rc == RTCAN) throw OdEdCancel();
  std::u16string text = rc == RTNORM ? std::u16string(answer) : std::u16string();
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
  if (text.empty()) throw CommandFailure{missing};
  return text;
}

OdDbDatabase* currentDrawing() {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) throw CommandFailure{u"No drawing is open."};
  return db;
}

void layoutCommand(OdEdCommandContext*) {
  OdDbDatabase* db = currentDrawing();
  sds_initget(0, u"New Set Delete Rename _New Set Delete Rename");
  char16_t option[64] = {};
  const int32_t rc = sds_getkword(u"Enter layout option [New/Set/Delete/Rename]: ", option, 64);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No layout option was given."};
  const std::u16string choice = option;
  if (choice == u"New") {
    const std::u16string name = askText(u"Enter new layout name: ", u"No layout name was given.");
    const OdResult made = layouts()->createLayout(db, OdString(name.c_str()));
    if (made == eDuplicateKey) throw CommandFailure{u"A layout named \"" + name + u"\" already exists."};
    if (made != eOk) throw CommandFailure{u"The layout \"" + name + u"\" was not created."};
    ovPrintf(u"Layout \"%s\" created.\n", name.c_str());
  } else if (choice == u"Set") {
    const std::u16string name = askText(u"Enter layout to make current: ", u"No layout name was given.");
    if (layouts()->findLayoutNamed(db, OdString(name.c_str())).isNull())
      throw CommandFailure{u"No layout named \"" + name + u"\"."};
    // Through CTAB, so that everyone told of a new current tab hears of it.
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char16_t*>(name.c_str());
    if (sds_setvar(u"CTAB", &rb) != RTNORM) throw CommandFailure{u"The layout \"" + name + u"\" was not made current."};
  } else if (choice == u"Delete") {
    const std::u16string name = askText(u"Enter layout to delete: ", u"No layout name was given.");
    const OdResult gone = layouts()->deleteLayout(db, OdString(name.c_str()));
    if (gone == eKeyNotFound) throw CommandFailure{u"No layout named \"" + name + u"\"."};
    if (gone == eNotApplicable) throw CommandFailure{u"The model layout and the last sheet cannot be deleted."};
    if (gone != eOk) throw CommandFailure{u"The layout \"" + name + u"\" was not deleted."};
    ovPrintf(u"Layout \"%s\" deleted.\n", name.c_str());
  } else {
    const std::u16string from = askText(u"Enter layout to rename: ", u"No layout name was given.");
    const std::u16string to = askText(u"Enter new layout name: ", u"No new layout name was given.");
    const OdResult renamed = layouts()->renameLayout(db, OdString(from.c_str()), OdString(to.c_str()));
    if (renamed == eKeyNotFound) throw CommandFailure{u"No layout named \"" + from + u"\"."};
    if (renamed == eDuplicateKey) throw CommandFailure{u"A layout named \"" + to + u"\" already exists."};
    if (renamed == eNotApplicable) throw CommandFailure{u"The model layout cannot be renamed."};
    if (renamed != eOk) throw CommandFailure{u"The layout \"" + from + u"\" was not renamed."};
    ovPrintf(u"Layout \"%s\" renamed to \"%s\".\n", from.c_str(), to.c_str());
  }
}

// The paper (a sheet without a paper size stands on the drawing's limits) and the printable area inside
// its margins; false when neither gives a size.
bool sheetPaper(const OdDbLayout* layout, OdDbDatabase* db, OdGePoint2d& lo, OdGePoint2d& hi, OdGePoint2d& pLo,
                OdGePoint2d& pHi) {
  double paperW = 0, paperH = 0, left = 0, bottom = 0, right = 0, top = 0;
  layout->getPlotPaperSize(paperW, paperH);
  layout->getPlotPaperMargins(left, bottom, right, top);
  lo.set(-left, -bottom);
  hi.set(paperW - left, paperH - bottom);
  if (!(paperW > 0.0) || !(paperH > 0.0) || !std::isfinite(paperW) || !std::isfinite(paperH)) {
    lo = db->getLIMMIN();
    hi = db->getLIMMAX();
    left = bottom = right = top = 0.0;
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) return false;
  }
  // The printable area: the paper less its margins (a margin wider than the paper leaves the paper).
  pLo.set(lo.x + left, lo.y + bottom);
  pHi.set(hi.x - right, hi.y - top);
  if (!(pHi.x > pLo.x) || !(pHi.y > pLo.y)) pLo = lo, pHi = hi;
  return true;
}

// The sheet's own viewport (number 1), which shows the paper itself.
void appendOwnViewport(OdDbBlockTableRecord* sheet, OdDbDatabase* db, const OdGePoint2d& lo, const OdGePoint2d& hi) {
  OdDbViewportPtr own = OdDbViewport::createObject();
  own->setDatabaseDefaults(db);
  own->setCenterPoint(OdGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.0));
  own->setWidth(hi.x - lo.x);
  own->setHeight(hi.y - lo.y);
  own->setViewCenter(OdGePoint2d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2));
  own->setViewHeight(hi.y - lo.y);
  own->setNumber(1);
  sheet->appendOdDbEntity(own);
}

bool hasViewports(OdDbBlockTableRecord* sheet) {
  for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
    if (!OdDbViewport::cast(it->entity()).isNull()) return true;
  return false;
}

void mviewCommand(OdEdCommandContext*) {
  OdDbDatabase* db = currentDrawing();
  if (db->getTILEMODE()) throw CommandFailure{u"MVIEW works on a sheet: set TILEMODE to 0 first."};
  sds_point a = {0, 0, 0}, b = {0, 0, 0};
  int32_t rc = sds_getpoint(nullptr, u"Specify first corner of viewport: ", a);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No corner was given."};
  rc = sds_getcorner(a, u"Specify opposite corner: ", b);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No corner was given."};
  const double w = std::fabs(b[0] - a[0]), h = std::fabs(b[1] - a[1]);
  if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
    throw CommandFailure{u"A viewport needs two corners apart in both directions."};
  OdDbBlockTableRecordPtr sheet = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  // A sheet not yet shown has no viewports: its own comes first, or the kit would take the new one for it
  // (and place the whole sheet as that viewport at its next change).
  if (!hasViewports(sheet.get())) {
    OdDbLayoutPtr layout = OdDbLayout::cast(sheet->getLayoutId().openObject());
    OdGePoint2d lo, hi, pLo, pHi;
    if (!layout.isNull() && sheetPaper(layout.get(), db, lo, hi, pLo, pHi)) appendOwnViewport(sheet.get(), db, lo, hi);
  }
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setDatabaseDefaults(db);
  viewport->setCenterPoint(OdGePoint3d((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0.0));
  viewport->setWidth(w);
  viewport->setHeight(h);
  viewport->setNumber(nextNumber(sheet.get()));
  showModelExtents(viewport.get(), db);
  sheet->appendOdDbEntity(viewport);
  ovPrintf(u"Viewport %d added.\n", int(viewport->number()));
}

}  // namespace

bool DefaultLayoutMViewCreator(const OdDbObjectId& blockId, OdDbDatabase* db) {
  if (!db || blockId.isNull() || blockId == db->getModelSpaceId()) return false;
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
  if (sheet.isNull()) return false;
  OdDbLayoutPtr layout = OdDbLayout::cast(sheet->getLayoutId().openObject());
  if (layout.isNull() || layout->modelType()) return false;
  if (hasViewports(sheet.get())) return false;
  OdGePoint2d lo, hi, pLo, pHi;
  if (!sheetPaper(layout.get(), db, lo, hi, pLo, pHi)) return false;
  appendOwnViewport(sheet.get(), db, lo, hi);

  OdDbViewportPtr first = OdDbViewport::createObject();
  first->setDatabaseDefaults(db);
  first->setCenterPoint(OdGePoint3d((pLo.x + pHi.x) / 2, (pLo.y + pHi.y) / 2, 0.0));
  first->setWidth(pHi.x - pLo.x);
  first->setHeight(pHi.y - pLo.y);
  first->setNumber(2);
  showModelExtents(first.get(), db);
  sheet->appendOdDbEntity(first);
  return true;
}

namespace ovhost {
void registerLayoutCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"LAYOUT", u"LAYOUT", OdEdCommand::kModal, layoutCommand);
  odedRegCmds()->addCommand(group, u"MVIEW", u"MVIEW", OdEdCommand::kModal, mviewCommand);
}
}  // namespace ovhost
