// Viewport reactors: the view follows its viewport (a model-space record or a viewport entity of a sheet),
// leaves the layout while the viewport is erased and comes back when the erasure is undone.
#include "OvGsViewportReactor.h"

#include <cmath>

#include "DbAbstractViewportData.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvGsDrawingSurface.h"
#include "OvGsGridManager.h"
#include "OvGsLayout.h"
#include "OvGsSystemManager.h"
#include "OvGsUcsIcon.h"
#include "RxObjectImpl.h"
#include "win/env.h"

namespace {
// Keeps a graphics view in step with the viewport object it shows. The two create functions attach
// a reactor to the viewport, give the view a UCS icon and, if GRIDMODE is on, a grid. From then on
// the viewport's notifications copy its camera into the view through ovgsCopyViewportView, and
// erasing the viewport parks the view until the erasure is undone. The model and paper variants
// also update their layout device, comparing the state saved in openedForModify with that in
// modified. goodbye or detach ends the link, and a null m_view means that there is no view to
// follow.
constexpr int32_t kRtNorm = 5100;

// Asks exists() before object(), so goodbye and detach can also run when there is no system
// manager; the grid step is then skipped.
OvGsGridManager* gridManager() {
  return OvGsSystemManagerImpl::exists() ? OvGsSystemManagerImpl::object()->gridManager() : nullptr;
}

bool gridModeOn() {
  IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
  int32_t mode = 0;
  return vars && vars->getInt(u"GRIDMODE", mode) == kRtNorm && mode != 0;
}

// Only the variable's presence counts: a value of 0 has the same effect as 1.
bool standalone() { return _wgetenv(u"ACSTANDALONE") != nullptr; }
}  // namespace

// Copies the camera and field size of a viewport into the view. Returns false and leaves the view
// untouched if it is null or the object has no view protocol.
bool ovgsCopyViewportView(OdGsView* view, const OdDbObject* viewport) {
  OdAbstractViewPEPtr pe = OdAbstractViewPE::cast(viewport);
  if (pe.isNull() || !view) return false;
  const OdGeMatrix3d eyeToWorld = pe->eyeToWorld(viewport);
  const OdDbViewportTableRecord* record = OdDbViewportTableRecord::cast(viewport).get();
  // Only a record has its centre added, as an offset in the eye plane. An entity takes the eye's
  // origin as its target.
  const OdGePoint2d c = record ? record->centerPoint() : OdGePoint2d();
  const OdGePoint3d target = eyeToWorld * OdGePoint3d(c.x, c.y, 0.0);
  // The camera stands one eye unit in front of the target. With an identity transform and a centre
  // of (10, 5) the target is (10, 5, 0), the position (10, 5, 1) and the up vector (0, 1, 0).
  view->setView(target + eyeToWorld * OdGeVector3d::kZAxis, target, eyeToWorld * OdGeVector3d::kYAxis,
                pe->fieldWidth(viewport), pe->fieldHeight(viewport));
  // The record's corners place the view on the device. For an entity the rectangle is left to
  // others.
  if (record) view->setViewport(record->lowerLeftCorner(), record->upperRightCorner());
  return true;
}

OdSmartPtr<OdDbObjectReactor> createModelViewportReactor(OvGsLayout* layout, OdGsView* view,
                                                         OdDbViewportTableRecord* record, OdGsLayoutHelper* device) {
  // Checked before anything is attached, so a failed call leaves no reactor, icon or grid behind.
  if (!view || !record) throw OdError(eInvalidInput);
  OvGsViewportReactorPtr reactor;
  if (device) {
    OdSmartPtr<OvGsMSViewportReactor> ms = OdRxObjectImpl<OvGsMSViewportReactor>::createObject();
    // Set through the derived pointer, because reactor has the base type. Without a device the
    // base class is enough: it copies the camera but updates no device.
    ms->m_layoutDevice = device;
    reactor = ms.get();
  } else {
    reactor = OdRxObjectImpl<OvGsViewportReactor>::createObject();
  }
  record->addReactor(reactor.get());
  OvGsModelSpaceUcsIconPtr icon = OvGsModelSpaceUcsIcon::createObject();
  view->add(icon.get(), nullptr);
  reactor->m_view = view;
  reactor->m_viewportId = record->objectId();
  reactor->m_icon = icon.get();
  reactor->m_layout = layout;
  if (gridModeOn())
    if (OvGsGridManager* grids = gridManager()) grids->addGrid(view);
  return OdSmartPtr<OdDbObjectReactor>(reactor.get());
}

OdSmartPtr<OdDbObjectReactor> createPaperViewportReactor(OvGsLayout* layout, OdGsView* view, OdDbViewport* viewport,
                                                         OdGsPaperLayoutHelper* device) {
  if (!view || !viewport) throw OdError(eInvalidInput);
  OvGsViewportReactorPtr reactor;
  if (device) {
    OdSmartPtr<OvGsPSViewportReactor> ps = OdRxObjectImpl<OvGsPSViewportReactor>::createObject();
    ps->m_layoutDevice = device;
    reactor = ps.get();
  } else {
    reactor = OdRxObjectImpl<OvGsViewportReactor>::createObject();
  }
  if (gridModeOn())
    if (OvGsGridManager* grids = gridManager()) grids->addGrid(view);
  OdGiDrawablePtr icon;
  // The sheet's overall view gets the flat paper icon, and other views, or all of them without a
  // device, the model icon. The smart pointer takes its reference before the temporary returned by
  // createObject ends.
  if (device && device->overallView() == view) icon = OvGsPaperSpaceUcsIcon::createObject().get();
  else icon = OvGsModelSpaceUcsIcon::createObject().get();
  view->add(icon.get(), nullptr);
  viewport->addReactor(reactor.get());
  reactor->m_view = view;
  reactor->m_viewportId = viewport->objectId();
  reactor->m_icon = icon;
  reactor->m_layout = layout;
  return OdSmartPtr<OdDbObjectReactor>(reactor.get());
}

// ---------------------------------------------------------------- base

bool OvGsViewportReactor::follows(const OdDbObject* object) const {
  OvGsDrawingSurface* surface = m_layout ? m_layout->surface() : nullptr;
  return surface && surface->isActiveSurface() && m_layout->isActiveLayout() && object && !object->isErased() && m_view;
}

bool OvGsViewportReactor::syncView(const OdDbObject* object) {
  if (OdAbstractViewPE::cast(object).isNull()) return false;
  return ovgsCopyViewportView(m_view, object);
}

// A viewport without the view protocol leaves its view as it was: the kit's notification must not see
// the class error.
void OvGsViewportReactor::modified(const OdDbObject* object) {
  if (follows(object)) syncView(object);
}

// An undo copies the camera and then also redraws, but only on a surface that is ready and while
// automatic update is on.
void OvGsViewportReactor::modifyUndone(const OdDbObject* object) {
  if (!follows(object) || !syncView(object)) return;
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  IOrvaViewInternal* host = manager->activeView();
  OvGsDrawingSurface* active = host ? host->drawingSurface() : nullptr;
  if (active && active->isReady() && manager->automaticUpdate()) active->redrawView(m_view);
}

// The viewport is going away, so the link is cut from this side. Clearing the id makes a later
// detach return at once, and the icon leaves the view before the pointer to the view is dropped.
void OvGsViewportReactor::goodbye(const OdDbObject* object) {
  if (object) const_cast<OdDbObject*>(object)->removeReactor(this);
  m_viewportId = OdDbObjectId();
  if (m_view) {
    if (!m_icon.isNull()) m_view->erase(m_icon.get());
    if (OvGsGridManager* grids = gridManager()) grids->removeGrid(m_view);
    m_view = nullptr;
  }
  m_icon.release();
}

void OvGsViewportReactor::detach() {
  if (m_viewportId.isNull()) return;
  // The second argument also opens erased objects, so the reactor comes off a viewport that is
  // erased at the time.
  OdDbObjectPtr viewport = m_viewportId.openObject(OdDb::kForRead, true);
  if (!viewport.isNull()) viewport->removeReactor(this);
  m_viewportId = OdDbObjectId();
  if (!m_icon.isNull()) {
    if (m_view) m_view->erase(m_icon.get());
    m_icon.release();
  }
  if (OvGsGridManager* grids = gridManager()) grids->removeGrid(m_view);
  m_view = nullptr;
}

void OvGsViewportReactor::eraseHandling(bool erasing) {
  if (erasing && m_view) {
    if (OvGsGridManager* grids = gridManager()) grids->removeGrid(m_view);
    // This reference keeps the view alive while the layout drops it. m_view is cleared before
    // eraseView, so a notification arriving meanwhile finds no view.
    m_erasedView = m_view;
    OdGsView* view = m_view;
    m_view = nullptr;
    if (m_layout) m_layout->eraseView(view);
  } else if (!erasing && !m_erasedView.isNull()) {
    m_view = m_erasedView.get();
    if (OdGsLayoutHelper* device = m_layout ? m_layout->layoutDevice() : nullptr) device->addView(m_view);
    m_erasedView.release();
    if (OvGsGridManager* grids = gridManager()) grids->addGrid(m_view);
  }
}

// ---------------------------------------------------------------- model space

void OvGsMSViewportReactor::erased(const OdDbObject*, bool erasing) { eraseHandling(erasing); }

// Saves the elevation before the change, for modified to compare with. Other objects and erased
// ones are ignored.
void OvGsMSViewportReactor::openedForModify(const OdDbObject* object) {
  if (!object || object->isErased() || object->objectId() != m_viewportId) return;
  OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(object);
  if (!data.isNull()) m_savedElevation = data->elevation(object);
}

void OvGsMSViewportReactor::modified(const OdDbObject* object) {
  if (!follows(object) || object->objectId() != m_viewportId) return;
  OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(object);
  // Without viewport data the saved value stands in and the comparison finds no change. Equal
  // numbers alone get past the next test: 0 and 0 go on, 0 and 2.5 or a NaN stop.
  const double elevation = data.isNull() ? m_savedElevation : data->elevation(object);
  // A change of elevation alone moves nothing on the screen.
  if (std::isnan(elevation) || std::isnan(m_savedElevation) || elevation != m_savedElevation) return;
  if (!syncView(object)) return;
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  OvGsDrawingSurface* surface = m_layout->surface();
  if (!manager->automaticUpdate() || !surface->isReady()) return;
  // The view already has its new camera here; during a real-time operation only the device update
  // is left out, unless the program runs standalone.
  if (OrvaSharedGlobals::GetIsInsideRealTime() && !standalone()) return;
  // Passes just this view, so the device is not asked to update the others.
  if (m_layoutDevice) m_layoutDevice->updateFiltered(&m_view, 1, nullptr);
}

// ---------------------------------------------------------------- paper space

void OvGsPSViewportReactor::erased(const OdDbObject*, bool erasing) { eraseHandling(erasing); }

void OvGsPSViewportReactor::openedForModify(const OdDbObject* object) {
  if (!object || object->isErased() || object->objectId() != m_viewportId) return;
  OvGsDrawingSurface* surface = m_layout ? m_layout->surface() : nullptr;
  // Remembers whether this view was the active one of a ready, active surface at opening, since
  // the state may differ by the time modified runs.
  m_openedWhileActive = surface && surface->isActiveSurface() && m_layout->isActiveLayout() &&
                        m_layout->activeView().get() == m_view && OvGsSystemManagerImpl::object()->automaticUpdate() &&
                        surface->isReady();
}

void OvGsPSViewportReactor::modified(const OdDbObject* object) {
  if (!object || object->isErased() || object->objectId() != m_viewportId) return;
  // No exception leaves this method, so a failing update cannot break the notification of the
  // viewport's change.
  try {
    const OdDbViewport* entity = OdDbViewport::cast(object).get();
    if (m_layoutDevice && m_view) {
      // The kit's viewports keep no clipping boundary: another object than the entity brings nothing.
      if (entity) m_layoutDevice->updateViewportView(m_view, entity);
    }
    if (m_openedWhileActive) {
      IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
      OvGsDrawingSurface* surface = m_layout ? m_layout->surface() : nullptr;
      int32_t current = 0;
      // CVPORT 1 is the sheet itself, so only a floating viewport that is current, such as number
      // 2 with CVPORT 2, gets its view held.
      if (vars && surface && entity && vars->getInt(u"CVPORT", current, surface->database()) == kRtNorm &&
          current > 1 && current == entity->number())
        m_closeHold = m_view;
      // Used up here: a second modified without a new opening takes no further hold.
      m_openedWhileActive = false;
    }
  } catch (...) {
  }
}

// Ends the hold taken in modified, which keeps the view alive until the viewport is closed.
void OvGsPSViewportReactor::objectClosed(const OdDbObjectId&) { m_closeHold.release(); }
