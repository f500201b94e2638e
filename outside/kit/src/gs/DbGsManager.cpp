// Layout helpers: a layout's views set up on a device from its viewports.
#include "DbGsManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DbAbstractViewPE.h"
#include "DbBlockTableRecord.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"

namespace {

// The sheet's paper: a white rectangle under everything the sheet holds.
class PaperSheet : public OdGiDrawable {
public:
  OdGePoint3d corners[4];
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override {
    worldDraw->subEntityTraits().setTrueColor(OdCmEntityColor(255, 255, 255));
    worldDraw->subEntityTraits().setFillType(kOdGiFillAlways);
    worldDraw->geometry().polygon(4, corners);
    return true;
  }
  void subViewportDraw(OdGiViewportDraw*) const override {}
};

// Every device operation goes to the device the helper wraps.
template <class Base>
class LayoutHelper : public Base {
public:
  OdGsDevicePtr m_device;
  OdGiContextForDbDatabasePtr m_context;
  OdGsModelPtr m_model;
  OdDbObjectId m_layoutId;
  OdGsViewPtr m_active;

  void setOutputRect(const OdGsDCRect& r) override { m_device->setOutputRect(r); }
  void onSize(const OdGsDCRect& r) override { m_device->onSize(r); }
  void update(OdGsDCRect* r) override { m_device->update(r); }
  int numViews() const override { return m_device->numViews(); }
  OdGsView* viewAt(int i) override { return m_device->viewAt(i); }
  OdRxDictionaryPtr properties() override { return m_device->properties(); }
  void getSize(OdGsDCRect& r) const override { m_device->getSize(r); }
  void invalidate() override { m_device->invalidate(); }
  void invalidate(const OdGsDCRect& r) override { m_device->invalidate(r); }
  bool isValid() const override { return m_device->isValid(); }
  void updateFiltered(OdGsView* const* v, int n, OdGsDCRect* r) override { m_device->updateFiltered(v, n, r); }
  void updateAsync(OdGsDCRect* r) override { m_device->updateAsync(r); }
  bool setBackgroundColor(ODCOLORREF c) override { return m_device->setBackgroundColor(c); }
  ODCOLORREF getBackgroundColor() override { return m_device->getBackgroundColor(); }
  void setLogicalPalette(const ODCOLORREF* p, int n) override { m_device->setLogicalPalette(p, n); }
  const ODCOLORREF* getLogicalPalette(int& n) const override { return m_device->getLogicalPalette(n); }
  void setUserGiContext(OdGiContext* c) override { m_device->setUserGiContext(c); }
  OdGiContext* userGiContext() const override { return m_device->userGiContext(); }
  OdGsViewPtr createView(const OdGsClientViewInfo* i, bool e) override { return m_device->createView(i, e); }
  void addView(OdGsView* v) override { m_device->addView(v); }
  void insertView(int i, OdGsView* v) override { m_device->insertView(i, v); }
  bool eraseView(OdGsView* v) override { return m_device->eraseView(v); }
  bool eraseView(int i) override { return m_device->eraseView(i); }
  void eraseAllViews() override { m_device->eraseAllViews(); }
  OdGsModelPtr createModel() override { return m_device->createModel(); }

  OdGsDevice* underlyingDevice() const override { return m_device.get(); }
  OdDbObjectId layoutId() const override { return m_layoutId; }
  OdGsView* activeView() const override { return m_active.get(); }
  void makeViewActive(OdGsView* view) override { m_active = view; }
  OdGsModel* gsModel() const override { return m_model.get(); }
};

// The view of an abstract view (a record or a viewport entity): the eye's centre point at the middle.
void setViewFrom(OdGsView* view, const OdRxObject* source, const OdGePoint2d& centre) {
  OdAbstractViewPEPtr pe = OdAbstractViewPE::cast(source);
  if (pe.isNull()) return;
  const OdGeMatrix3d eyeToWorld = pe->eyeToWorld(source);
  const OdGePoint3d target = eyeToWorld * OdGePoint3d(centre.x, centre.y, 0.0);
  const OdGeVector3d z = eyeToWorld * OdGeVector3d::kZAxis;
  view->setView(target + z, target, eyeToWorld * OdGeVector3d::kYAxis, pe->fieldWidth(source), pe->fieldHeight(source));
}

class ModelHelper : public LayoutHelper<OdGsModelLayoutHelper> {
public:
  // One view per "*Active" record, the first the active one.
  void restoreGsViews() override {
    m_device->eraseAllViews();
    m_active.release();
    OdDbDatabase* db = m_context->getDatabase();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject());
    if (table.isNull()) return;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbViewportTableRecordPtr rec = OdDbViewportTableRecord::cast(it->getRecord().get());
      if (rec.isNull() || rec->getName().iCompare(OdString(u"*Active")) != 0) continue;
      OdGsClientViewInfo info;
      info.viewportId = OdUInt32(m_device->numViews() + 2);
      info.acadWindowId = m_device->numViews() + 1;
      info.viewportObjectId = rec->objectId().stub();
      OdGsViewPtr view = m_device->createView(&info);
      if (view.isNull()) continue;
      setViewFrom(view.get(), rec.get(), rec->centerPoint());
      view->setViewport(rec->lowerLeftCorner(), rec->upperRightCorner());
      if (!space.isNull()) view->add(space.get(), m_model.get());
      m_device->addView(view.get());
      if (m_active.isNull()) m_active = view;
    }
  }
};

class PaperHelper : public LayoutHelper<OdGsPaperLayoutHelper> {
public:
  OdDbObjectId m_block;
  OdGsViewPtr m_overall;
  OdGiDrawablePtr m_paper;
  OdGsView* overallView() const override { return m_overall.get(); }

  // The overall view of the sheet (its extents), then one view per viewport that is on (the layout's
  // own, number 1, is the sheet itself).
  void restoreGsViews() override {
    m_device->eraseAllViews();
    m_active.release();
    OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(m_block.openObject());
    if (sheet.isNull()) return;
    OdGsClientViewInfo info;
    info.viewportId = 1;
    info.acadWindowId = 1;
    // The overall view shows the layout's own viewport entity, when the sheet has one.
    if (OdDbLayoutPtr layout = OdDbLayout::cast(m_layoutId.openObject().get()); !layout.isNull())
      info.viewportObjectId = layout->overallVportId().stub();
    m_overall = m_device->createView(&info);
    if (m_overall.isNull()) return;
    OdGeExtents3d box;
    bool any = false;
    for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      OdGeExtents3d ext;
      if (e.isNull() || e->getGeomExtents(ext) != eOk) continue;
      if (!any) box = ext, any = true;
      else box.addExt(ext);
    }
    const OdGePoint3d lo = any ? box.minPoint() : OdGePoint3d(0, 0, 0), hi = any ? box.maxPoint() : OdGePoint3d(1, 1, 0);
    const OdGePoint3d mid((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.0);
    m_overall->setView(mid + OdGeVector3d::kZAxis, mid, OdGeVector3d::kYAxis, std::max(hi.x - lo.x, 1e-6),
                       std::max(hi.y - lo.y, 1e-6));
    // The paper is the layout's own viewport entity's rectangle.
    if (OdDbLayoutPtr layout = OdDbLayout::cast(m_layoutId.openObject().get()); !layout.isNull())
      if (OdDbViewportPtr own = OdDbViewport::cast(layout->overallVportId().openObject().get());
          !own.isNull() && own->width() > 0 && own->height() > 0) {
        OdSmartPtr<PaperSheet> paper = OdRxObjectImpl<PaperSheet>::createObject();
        const OdGePoint3d c = own->centerPoint();
        const double w = own->width() / 2, h = own->height() / 2;
        paper->corners[0].set(c.x - w, c.y - h, 0.0);
        paper->corners[1].set(c.x + w, c.y - h, 0.0);
        paper->corners[2].set(c.x + w, c.y + h, 0.0);
        paper->corners[3].set(c.x - w, c.y + h, 0.0);
        m_paper = paper;
        m_overall->add(m_paper.get(), nullptr);
      }
    m_overall->add(sheet.get(), m_model.get());
    m_device->addView(m_overall.get());
    m_active = m_overall;
    OdDbDatabase* db = m_context->getDatabase();
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step()) {
      OdDbViewportPtr vp = OdDbViewport::cast(it->entity().get());
      if (!vp.isNull()) makeView(vp.get(), model.get());
    }
  }

  OdGsViewPtr addViewportView(const OdDbViewport* viewport) override {
    if (!viewport || m_overall.isNull()) return OdGsViewPtr();
    for (int i = 0; i < m_device->numViews(); ++i) {
      OdGsClientViewInfo info;
      m_device->viewAt(i)->clientViewInfo(info);
      if (info.viewportObjectId == viewport->objectId().stub()) return OdGsViewPtr();
    }
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(m_context->getDatabase()->getModelSpaceId().openObject());
    OdGsViewPtr view = makeView(viewport, model.get());
    if (!view.isNull()) m_active = view;
    return view;
  }

  void updateViewportView(OdGsView* view, const OdDbViewport* viewport) override {
    if (view && viewport && !m_overall.isNull()) place(view, viewport);
  }

  // Viewport entities added to the sheet since the views were set up get theirs before a paint.
  void update(OdGsDCRect* r) override {
    addMissingViews();
    m_device->update(r);
  }
  void updateAsync(OdGsDCRect* r) override {
    addMissingViews();
    m_device->updateAsync(r);
  }

  // The viewports' places on the device follow its size: views made before the device had one got none.
  void onSize(const OdGsDCRect& r) override {
    m_device->onSize(r);
    replaceViews();
  }
  void replaceViews() {
    if (m_overall.isNull()) return;
    for (int i = 0; i < m_device->numViews(); ++i) {
      OdGsView* view = m_device->viewAt(i);
      if (view == m_overall.get()) continue;
      OdGsClientViewInfo info;
      view->clientViewInfo(info);
      if (OdDbViewportPtr vp = OdDbViewport::cast(OdDbObjectId(info.viewportObjectId).openObject().get()); !vp.isNull())
        place(view, vp.get());
    }
  }

private:
  void addMissingViews() {
    if (m_overall.isNull()) return;
    OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(m_block.openObject());
    if (sheet.isNull()) return;
    std::vector<OdDbStub*> shown;
    for (int i = 0; i < m_device->numViews(); ++i) {
      OdGsClientViewInfo info;
      m_device->viewAt(i)->clientViewInfo(info);
      shown.push_back(info.viewportObjectId);
    }
    OdDbBlockTableRecordPtr model;
    for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step()) {
      if (std::find(shown.begin(), shown.end(), it->objectId().stub()) != shown.end()) continue;
      OdDbViewportPtr vp = OdDbViewport::cast(it->entity().get());
      if (vp.isNull()) continue;
      if (model.isNull()) model = OdDbBlockTableRecord::cast(m_context->getDatabase()->getModelSpaceId().openObject());
      makeView(vp.get(), model.get());
    }
  }

  // The view of a viewport that is on and not the sheet's own, added to the device.
  OdGsViewPtr makeView(const OdDbViewport* vp, OdDbBlockTableRecord* model) {
    if (vp->number() == 1 || !vp->isOn() || !model) return OdGsViewPtr();
    OdGsClientViewInfo vi;
    vi.viewportId = OdUInt32(m_device->numViews() + 1);
    vi.acadWindowId = vp->number();
    vi.viewportObjectId = vp->objectId().stub();
    OdGsViewPtr view = m_device->createView(&vi);
    if (view.isNull()) return view;
    place(view.get(), vp);
    view->add(model, m_model.get());
    m_device->addView(view.get());
    return view;
  }

  // The viewport's view, and its rectangle on the sheet as a share of the overall view.
  void place(OdGsView* view, const OdDbViewport* vp) {
    setViewFrom(view, vp, vp->viewCenter());
    const OdGeMatrix3d sheetToDevice = m_overall->worldToDeviceMatrix();
    const OdGePoint3d c = vp->centerPoint();
    const OdGePoint3d a(c.x - vp->width() / 2, c.y - vp->height() / 2, 0.0), b(c.x + vp->width() / 2, c.y + vp->height() / 2, 0.0);
    const OdGePoint2d na = ndcOf(sheetToDevice * a), nb = ndcOf(sheetToDevice * b);
    view->setViewport(OdGePoint2d(std::min(na.x, nb.x), std::min(na.y, nb.y)), OdGePoint2d(std::max(na.x, nb.x), std::max(na.y, nb.y)));
  }

  OdGePoint2d ndcOf(const OdGePoint3d& device) const {
    OdGsDCRect out;
    m_device->getSize(out);
    const double w = double(out.m_max.x - out.m_min.x), h = double(out.m_max.y - out.m_min.y);
    return OdGePoint2d(w ? (device.x - out.m_min.x) / w : 0.0, h ? (device.y - out.m_min.y) / h : 0.0);
  }
};

template <class Helper>
OdGsLayoutHelperPtr setUp(OdSmartPtr<Helper> helper, OdGsDevice* device, OdGiContextForDbDatabase* context,
                          const OdDbObjectId& layoutId) {
  helper->m_device = device;
  helper->m_context = context;
  helper->m_layoutId = layoutId;
  device->setUserGiContext(context);
  if (context->useGsModel()) helper->m_model = device->createModel();
  helper->restoreGsViews();
  return OdGsLayoutHelperPtr(helper.get());
}

}  // namespace

OdGsLayoutHelper::~OdGsLayoutHelper() = default;
OdGsModelLayoutHelper::~OdGsModelLayoutHelper() = default;
OdGsPaperLayoutHelper::~OdGsPaperLayoutHelper() = default;

OdGsLayoutHelperPtr OdDbGsManager::setupLayoutViews(OdDbStub* layoutId, OdGsDevice* device,
                                                    OdGiContextForDbDatabase* giContext) {
  if (!device || !giContext || !giContext->getDatabase() || !layoutId) return OdGsLayoutHelperPtr();
  OdDbDatabase* db = giContext->getDatabase();
  OdDbLayoutPtr layout = OdDbLayout::cast(OdDbObjectId(layoutId).openObject().get());
  if (layout.isNull()) return OdGsLayoutHelperPtr();
  const OdDbObjectId block = layout->getBlockTableRecordId();
  if (block == db->getModelSpaceId())
    return setUp(OdRxObjectImpl<ModelHelper>::createObject(), device, giContext, OdDbObjectId(layoutId));
  OdSmartPtr<PaperHelper> paper = OdRxObjectImpl<PaperHelper>::createObject();
  paper->m_block = block;
  return setUp(paper, device, giContext, OdDbObjectId(layoutId));
}

OdGsLayoutHelperPtr OdDbGsManager::setupActiveLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* giContext) {
  if (!device || !giContext || !giContext->getDatabase()) return OdGsLayoutHelperPtr();
  OdDbDatabase* db = giContext->getDatabase();
  OdDbObjectId layoutId;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
  if (!space.isNull()) layoutId = space->getLayoutId();
  if (layoutId.isNull()) layoutId = db->currentLayoutId();
  if (!layoutId.isNull()) return setupLayoutViews(layoutId.stub(), device, giContext);
  // A drawing without layout objects shows its model space.
  return setUp(OdRxObjectImpl<ModelHelper>::createObject(), device, giContext, OdDbObjectId());
}
