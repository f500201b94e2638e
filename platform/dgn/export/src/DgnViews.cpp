// The steps "Export viewports" and "Export named views": the drawing's views as DGN views.
#include "DbAbstractViewPE.h"
#include "DbSymbolTable.h"
#include "DgElements.h"
#include "DgnExport.h"
#include "DgnExportContext.h"

namespace OV_DGN_EXPORT {

bool readDwgView(const OdDbAbstractViewTableRecord& record, DwgView& view) {
  OdAbstractViewPEPtr pe = OdAbstractViewPE::cast(&record);
  if (pe.isNull()) return false;
  // The eye system's axes: its z axis the unit direction, its y axis the up vector with the twist on.
  const OdGeMatrix3d eye = pe->eyeToWorld(&record);
  view.target = record.target();
  view.direction = eye.getCsZAxis();
  view.up = eye.getCsYAxis();
  view.perspective = record.perspectiveEnabled();
  view.width = pe->fieldWidth(&record);
  view.height = pe->fieldHeight(&record);
  view.center = record.centerPoint();
  view.twist = record.viewTwist();
  // The kit's view records keep no clipping planes: both stay off.
  view.frontClipOn = view.backClipOn = false;
  view.frontClip = view.backClip = 0.0;
  return true;
}

void setDgnViewFromDwg(OdDgView& view, const DwgView* dwg, const DgnExportContext& context) {
  view.setVisibleFlag(dwg != nullptr);
  if (!dwg) return;
  const OdGeVector3d& d = dwg->direction;
  const OdGeVector3d& u = dwg->up;
  const OdGeVector3d x = u.crossProduct(d);
  view.setFlag(OdDgView::kUseCamera, dwg->perspective);
  OdGeMatrix3d axes;
  axes.setCoordSystem(OdGePoint3d::kOrigin, x, u, d);
  if (dwg->perspective) {
    view.setCameraPosition(context.scalePoint3d(dwg->target - d));
    view.setCameraRotation(axes);
    if (dwg->frontClipOn) view.setCameraFrontClip(1.0 - dwg->frontClip);
    if (dwg->backClipOn) view.setCameraBackClip(1.0 - dwg->backClip);
  } else {
    const OdGeVector3d half(dwg->width / 2.0, dwg->height / 2.0, 0.0);
    OdGeMatrix3d rotation;
    OdGePoint3d centre;
    if (d == OdGeVector3d::kZAxis) {
      rotation = OdGeMatrix3d::rotation(dwg->twist, OdGeVector3d::kZAxis);
      centre.set(dwg->center.x, dwg->center.y, 0.0);
    } else {
      rotation = axes.inverse();
      centre = dwg->target;
      centre.transformBy(rotation);
    }
    view.setOrthographicExtents(context.scalePoint3d(centre - half), context.scalePoint3d(centre + half));
    view.setOrthographicRotation(rotation);
    if (dwg->frontClipOn) view.setOrthographicFrontClip(1.0 - dwg->frontClip);
    if (dwg->backClipOn) view.setOrthographicBackClip(1.0 - dwg->backClip);
  }
  view.setFlag(OdDgView::kShowFrontClip, dwg->frontClipOn);
  view.setFlag(OdDgView::kShowBackClip, dwg->backClipOn);
  for (OdDgView::Flag on : {OdDgView::kHighQualityFonts, OdDgView::kPoints, OdDgView::kBoundary, OdDgView::kShadows,
                            OdDgView::kTextureMaps, OdDgView::kTransparency})
    view.setFlag(on, true);
  for (OdDgView::Flag off : {OdDgView::kLineWeights, OdDgView::kTextNodes, OdDgView::kGrid, OdDgView::kDefined})
    view.setFlag(off, false);
}

namespace {
void setFromRecord(OdDgView& view, const OdDbObject* record, const DgnExportContext& context) {
  const OdDbAbstractViewTableRecord* abstract = dynamic_cast<const OdDbAbstractViewTableRecord*>(record);
  DwgView dwg;
  const bool present = abstract && readDwgView(*abstract, dwg);
  setDgnViewFromDwg(view, present ? &dwg : nullptr, context);
}
}  // namespace

void exportViewports(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  OdDbSymbolTablePtr table = openDwgTable(dwg->getViewportTableId());
  OdDbObjectPtr active = table->getAt(u"*Active").safeOpenObject(OdDb::kForRead);
  OdDbSymbolTableIteratorPtr records = table->newIterator(true, true);
  OdDgViewGroupPtr group = odDgKindOf<OdDgViewGroup>(dgn->getActiveViewGroupId().safeOpenObject(OdDg::kForWrite).get());
  if (group.isNull()) throw OdError(eWrongObjectType);
  // A copy: views added below must not be met again as views of the group.
  const OdDgElementIdArray existing = group->viewIds();
  size_t nextView = 0;
  for (int i = 0; i < 8;) {
    OdDbObjectPtr record;
    if (i == 0) {
      record = active;
    } else {
      for (; !records->done() && record.isNull(); records->step(true, true)) {
        OdDbSymbolTableRecordPtr r = records->getRecord();
        if (r->objectId() != active->objectId()) record = r;
      }
    }
    OdDgViewPtr view;
    bool added = false;
    if (nextView < existing.size()) {
      view = odDgKindOf<OdDgView>(existing[nextView++].safeOpenObject(OdDg::kForWrite).get());
      if (view.isNull()) throw OdError(eWrongObjectType);
    } else if (!record.isNull()) {
      view = OdDgView::createObject();
      added = true;
    } else {
      break;
    }
    setFromRecord(*view, record.get(), *exporter.context());
    if (added) group->add(view.get());
    ++i;
  }
}

void exportNamedViews(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  OdDbSymbolTablePtr table = openDwgTable(dwg->getViewTableId());
  OdDgNamedViewTablePtr named = dgn->getNamedViewTable(OdDg::kForWrite);
  if (named.isNull()) throw OdError(eNotApplicable);
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    OdDbSymbolTableRecordPtr record = it->getRecord();
    OdDgViewPtr view = OdDgView::createObject();
    view->setName(record->getName());
    view->setFlag(OdDgView::kNamed, true);
    setFromRecord(*view, record.get(), *exporter.context());
    named->add(view.get());
  }
}

}  // namespace OV_DGN_EXPORT
