// What a cut view collects: a bar cut for every bar reaching into its depth (a row cut for a row, a ring
// cut for a ring or spring bar), the 2D images of its formwork cuts, and the bar cuts placed again.
#include "BarCutEditing.h"
#include "DrawingHelpers.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {
// The array holds bare void pointers, so each must be cast back to its real type for delete to be
// valid. Null entries, left by testBarRef for bars outside the depth, pass through delete without
// effect, and the clear keeps a second call from freeing anything twice.
void freeMatrices(OdArray<void*>& matrices) {
  for (void* m : matrices) delete static_cast<OdGeMatrix3d*>(m);
  matrices.clear();
}
}  // namespace

// The matrix must lead from the drawing into the bar definition's own coordinates, which is why
// testBarRef hands over the inverse of a placement. Copies of the planes and the depth are
// transformed, so the view's own stay put. parallel is written only once a definition has been
// reached; on the other paths the caller's value stands.
bool YlRcCutView::isBarInDepth(OdGeMatrix3d matrix, OdSmartPtr<OdDbObject> bar, bool& parallel) const {
  OdGePlane cut = m_cutPlane, depthPlane = m_depthPlane;
  OdGeVector3d depth = m_depthView;
  cut.transformBy(matrix);
  depthPlane.transformBy(matrix);
  depth.transformBy(matrix);
  auto test = [&](const YlRcBarDefinition* definition) {
    const bool between = definition->isBarBetween(cut, depthPlane, depth);
    parallel = definition->isBarParallelWith(cut);
    return between;
  };
  // A reference only leads to its definition here: its own placement is not added, so the matrix
  // must already account for it.
  if (const YlRcBarReference* reference = YlRcBarReference::cast(bar).get()) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(reference->getBarDefinitionId(), OdDb::kForRead);
    return definition.openStatus() == eOk && test(definition.object());
  }
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(bar).get();
  return definition && test(definition);
}

// Appends one entry per bar, null for a bar outside the depth, so an index in the list stays the
// bar's index in the row. A row of four with only the middle two caught gives null, matrix,
// matrix, null and returns true. The matrices belong to the caller, who must free them or hand
// them to appendBarRef. parallel ends with the answer of the last bar tested.
bool YlRcCutView::testBarRef(OdDbObjectId referenceId, OdArray<void*>& matrices, bool& row, bool& parallel) const {
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return false;
  row = reference.object()->isKindOf(YlRcBarRowReference::desc());
  const int32_t bars = row ? reference.object()->getNrBar(false) : 1;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.object()->getBarDefinitionId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  const OdSmartPtr<OdDbObject> asObject(definition.object());
  bool any = false;
  for (int32_t i = 0; i < bars; ++i) {
    OdGeMatrix3d placement;
    reference.object()->getMatrix(definition.object(), i, placement);
    bool inDepth = false;
    try {
      inDepth = isBarInDepth(placement.inverse(), asObject, parallel);
    } catch (const OdError&) {
      inDepth = false;  // a degenerate placement reaches nowhere
    }
    matrices.append(inDepth ? new OdGeMatrix3d(placement) : nullptr);
    any = any || inDepth;
  }
  return any;
}

// Takes over the matrices although the array comes by value: the copy holds the same pointers, and
// they are freed on the early returns as well as after the cut is built. The caller must neither
// use nor free them afterwards. madeId is written only when the cut has reached the drawing.
Orva::ErrorStatus YlRcCutView::appendBarRef(OdDbObjectId referenceId, OdDbObject* source, OdDbObjectId formworkCutId,
                                            OdArray<void*> matrices, bool row, bool /*parallel*/, bool& inDepth,
                                            OdDbObjectId* madeId) {
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForWrite);
  if (reference.openStatus() != eOk) {
    freeMatrices(matrices);
    return static_cast<Orva::ErrorStatus>(reference.openStatus());
  }
  const OdDbObjectId definitionId = reference.object()->getBarDefinitionId();
  bool ring = false;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead, true);
    if (definition.openStatus() != eOk) {
      freeMatrices(matrices);
      return static_cast<Orva::ErrorStatus>(definition.openStatus());
    }
    ring = definition.object()->isKindOf(YlRcBarDefinitionRing::desc());
  }
  // A single or ring bar has just one entry, which may be null; a row cut gets the whole list
  // instead, with its nulls.
  const OdGeMatrix3d* first = matrices.isEmpty() ? nullptr : static_cast<const OdGeMatrix3d*>(matrices[0]);
  const OdDbObjectId layer = reference.object()->layerId();
  YlRcBarCutPtr cut;
  if (row)
    cut = YlRcBarCutPtr(new YlRcBarRowCut(definitionId, referenceId, formworkCutId, matrices, m_cutPlane, m_depthPlane,
                                          m_depthView, layer),
                        kOdRxObjAttach);
  else if (ring)
    cut = YlRcBarCutPtr(new YlRcBarCutRing(definitionId, referenceId, formworkCutId, first, m_cutPlane, m_depthPlane,
                                           m_depthView, layer),
                        kOdRxObjAttach);
  else
    cut = YlRcBarCutPtr(
        new YlRcBarCut(definitionId, referenceId, formworkCutId, first, m_cutPlane, m_depthPlane, m_depthView, layer),
        kOdRxObjAttach);
  // From here on neither first nor the list entries may be read.
  freeMatrices(matrices);
  // A row cut is placed by the row's first bar whether the view holds that bar or not, as its refresh after
  // any change of the row places it; placed at the origin, a change that moved nothing would rewrite it.
  OdGeMatrix3d firstBar;
  if (row && reference.object()->getMatrix(0, firstBar) == 0) cut->setBarMatTransForm(firstBar);
  cut->setPropertiesFrom(reference.object(), true);
  cut->setVisibility(cut->SetVisibilityFromDef(definitionId) ? OdDb::kVisible : OdDb::kInvisible, true);
  if (BarCutEditing::RunningCommand() != u"YLRCMAKECUTVIEW") cut->setProjectStyle(this);
  // Comes last so that, when the change came from a definition, that definition's 2D visibility
  // overrides the one set just before.
  if (const YlRcBarDefinition* changed = YlRcBarDefinition::cast(source).get())
    cut->setVisibility(changed->get2DVisibility(), true);
  cut->setCutViewId(objectId());
  OdDbObjectId id;
  // The links below wait for this to succeed; otherwise the view and the reference would list a
  // cut that is not in the drawing.
  const int status = AppendEntityToSpace(cut.get(), id, u"*Model_Space", 1);
  if (status != 0) return static_cast<Orva::ErrorStatus>(status);
  if (madeId) *madeId = id;
  appendBarCutId(id);
  // Linked from both sides: the view walks its own list, while definitionChanged finds the cuts
  // through the reference's.
  reference.object()->appendBarCutIdSimple(id);
  // The flag passes from call to call, so a caller sharing it between bars has the formwork cut
  // considered once, for the first bar made. The id goes to the end because placeInView takes the
  // first entry as the view's reference.
  if (!inDepth) {
    inDepth = true;
    if (!formworkCutId.isNull() && isCutParallel(formworkCutId, nullptr) && !m_formworkCutIds.contains(formworkCutId))
      m_formworkCutIds.append(formworkCutId);
  }
  return 0;
}

// Translations and formwork cut ids are matched by index, and the shorter list ends the walk. No
// index list means all of them; with 0 and 2 in it, entry 1 is passed over.
void YlRcCutView::make2dCuts(OdArray<int>* indexes) {
  if (m_formworkCutIds.isEmpty()) return;
  OdArray<OdDbObjectId> ids;
  OdGePoint3dArray points;
  for (unsigned i = 0; i < m_translations.size() && i < m_formworkCutIds.size(); ++i) {
    if (indexes && !indexes->contains(static_cast<int>(i))) continue;
    // The translation becomes an insertion point in the plane z = 0: (500, 200, 30) gives (500,
    // 200, 0).
    OdGePoint3d at = OdGePoint3d::kOrigin + m_translations[i];
    at.z = 0.0;
    points.append(at);
    ids.append(m_formworkCutIds[i]);
  }
  OdArray<OdDbEntity*> made;
  YlRcFormworkCut2d::make2dCuts(ids, points, m_axes[0], m_axes[1], m_axes[2], m_scaleFactor, made);
  // Added to whatever the scratch already holds, as bare pointers that stay until
  // releaseCut2dScratch.
  for (OdDbEntity* image : made) m_cut2dScratch.append(image);
}

Orva::ErrorStatus YlRcCutView::remakeCut() {
  assertWriteEnabled();
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  // The frame is read once for all the cuts, and a failure returns before any of them is touched.
  const OdResult status = referenceFrame(o, x, y, z, true);
  if (status != eOk) return static_cast<Orva::ErrorStatus>(status);
  if (!m_barCutIds || m_barCutIds->isEmpty()) return 0;
  for (const OdDbObjectId& barId : OdArray<OdDbObjectId>(*m_barCutIds)) {
    PvReoDbObjectPointer<YlRcBarCut> bar(barId, OdDb::kForWrite);
    if (bar.openStatus() != eOk) continue;
    bar.object()->assertWriteEnabled();
    placeBarCut(bar.object(), o, x, y, z);
    const OdArray<OdDbObjectId> descriptions =
        bar.object()->getDescIdArr() ? *bar.object()->getDescIdArr() : OdArray<OdDbObjectId>();
    // Told only after their cut is placed, so that they find it in its new position.
    for (const OdDbObjectId& id : descriptions) {
      PvReoDbObjectPointer<YlRcEntity> description(id, OdDb::kForWrite);
      if (description.openStatus() == eOk) description.object()->notifyChange(bar.object(), nullptr);
    }
  }
  return 0;
}

// Keeps the order of the ids that still open for reading and drops the rest from the list; the
// images themselves are not changed.
void YlRcCutView::auditCutCuts2d() {
  OdArray<OdDbObjectId> kept;
  for (const OdDbObjectId& id : m_formworkCut2dIds) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForRead);
    if (image.openStatus() == eOk) kept.append(id);
  }
  m_formworkCut2dIds = kept;
}

void YlRcCutView::setBarCutsDrawing(bool visible) {
  if (!m_barCutIds) return;
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(*m_barCutIds)) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite, true);
    if (bar.openStatus() == eOk) bar.object()->setDrawingVisibility(visible);
  }
}

void YlRcCutView::setCutIdToBars() {
  if (!m_barCutIds) return;
  for (const OdDbObjectId& id : *m_barCutIds) {
    PvReoDbObjectPointer<YlRcBarCut> bar(id, OdDb::kForWrite);
    // The change notices skip a cut that names another view, so a listed cut must carry this
    // view's current id.
    if (bar.openStatus() == eOk) bar.object()->setCutViewId(objectId());
  }
}

void YlRcCutView::setCutIdToCuts2d() {
  for (const OdDbObjectId& id : m_formworkCut2dIds) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForWrite);
    if (image.openStatus() == eOk) image.object()->setCutViewId(objectId());
  }
}

void YlRcCutView::placeCut2dScratch(double scale) {
  OdGeMatrix3d c;
  if (getCutMatrix(c) != 0) return;
  for (void* entry : m_cut2dScratch) {
    // The entries went in as OdDbEntity pointers, so they must come out of void as the same type
    // before the cast to the image class.
    YlRcFormworkCut2d* image = YlRcFormworkCut2d::cast(static_cast<OdDbEntity*>(entry)).get();
    if (!image) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(image->get3dCut(), OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    cut.object()->getCoordSystem(o, x, y, z);
    OdGeMatrix3d m;
    m.setCoordSystem(o, x, y, z);
    // The image's own scale comes off the cut matrix's: its picture scales the cut itself.
    const double own = image->getScale();
    // Applied right to left: m leads from the cut's own coordinates into the drawing, c from there
    // into the view. The origin of t is therefore c * o, and the shift below takes off its z:
    // (120, 40, -7) ends at (120, 40, 0).
    OdGeMatrix3d t = c * m;
    if (own > 0.0) t = t * OdGeMatrix3d::scaling(1.0 / own);
    // Into the view's plane.
    t = OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, -(c * o).z)) * t;
    OdGePoint3d at;
    OdGeVector3d ax, ay, az;
    t.getCoordSystem(at, ax, ay, az);
    image->setScale(scale);
    // A zero-length axis has no direction to normalize and is passed on unchanged.
    auto unit = [](const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); };
    image->setCoordSys(at, unit(ax), unit(ay), unit(az));
    image->destroyObjArray();
  }
}

// Gives up the reference held on each image. The pointers may dangle after that, so the list is
// emptied at once and a second call finds nothing to release.
void YlRcCutView::releaseCut2dScratch() {
  for (void* image : m_cut2dScratch)
    if (image) static_cast<OdDbEntity*>(image)->release();
  m_cut2dScratch.clear();
}
