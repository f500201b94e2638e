// The drawing surface: binding to a window and database, the layouts of the window with the active one
// in front, and the guards and timing round the operations it passes to the active layout.
#include "OvGsDrawingSurfaceImpl.h"

#include <algorithm>

#include "CompareStringsNoCase.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "EdCommandStack.h"
#include "OrvaInterfaces.h"
#include "OvGsSystemManager.h"
#include "win/crt.h"
#include "ui/gdi.h"
#include "ui/user.h"

// Binds a window and a database to a list of layouts and passes the host's drawing calls to the
// layout at the front, which is the active one. attach() makes the first layout and hangs reactors
// on the database, the layout manager and the command stack; close() and the destructor between
// them take these off again. Refreshes and regenerations are turned away while m_ready is false,
// and guarded operations clear it while they run, so a call that comes back into the surface does
// not start another refresh. Exceptions from the guarded operations stop here; the plain forwards
// let them through.
ODRX_CONS_DEFINE_MEMBERS(OvGsDrawingSurfaceImpl, OvGsDrawingSurface, RXIMPL_CONSTR)

class OvGsDrawingSurfaceImpl::NotReady {
public:
  explicit NotReady(OvGsDrawingSurfaceImpl& s) : m_surface(s) { m_surface.m_ready = false; }
  // Runs on every way out of the guarded block, early returns and exceptions included, so a layout
  // that throws cannot leave the surface refusing refreshes for good.
  ~NotReady() { m_surface.m_ready = true; }

private:
  OvGsDrawingSurfaceImpl& m_surface;
};

namespace {
// The manager's reactors in registration order; after shut-down there are none (and no manager is made
// again for them).
template <class Tell>
void eachReactor(Tell tell) {
  if (!OvGsSystemManagerImpl::exists()) return;
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  // The count is read again on each pass, so a reactor registered at the end by one of these calls
  // is told in the same round.
  for (int i = 0; i < manager->numOfReactors(); ++i) tell(manager->getReactor(i).get());
}
}  // namespace

// object() makes the manager when there is none yet. The surface is listed there from its
// construction on, before attach() gives it a window.
OvGsDrawingSurfaceImpl::OvGsDrawingSurfaceImpl() { OvGsSystemManagerImpl::object()->addDrawingSurface(this); }

OvGsDrawingSurfaceImpl::~OvGsDrawingSurfaceImpl() {
  // No exception may leave a destructor, so the steps that call other objects are caught here. The
  // releases after the block run even when one of those steps throws.
  try {
    // close() does not touch the command reactor, so it is taken off here. Its surface pointer is
    // cleared first: whoever still holds the reactor then finds no surface instead of a destroyed
    // one.
    if (!m_commandReactor.isNull()) {
      m_commandReactor->surface = nullptr;
      if (OdEdCommandStack* stack = odedRegCmds()) stack->removeReactor(m_commandReactor.get());
      m_commandReactor.release();
    }
    // The reactors hear this while the window, database and layouts are still in place. For a
    // valid surface, close() below then sends drawingSurfaceInvalidated, by which time the window
    // and database are already cleared.
    eachReactor([&](OvGsReactor* r) { r->drawingSurfaceWillBeDestroyed(this); });
    // A manager that was shut down is not made again: its classes may be gone.
    if (OvGsSystemManagerImpl::exists()) OvGsSystemManagerImpl::object()->removeDrawingSurface(this);
    close();
    // A surface that never became valid (no window) was not closed: its reactors must not stay with
    // the database, which would tell them after they are gone.
    if (!m_databaseReactor.isNull()) {
      m_databaseReactor->surface = nullptr;
      if (OvGsSystemManagerImpl::exists())
        if (IOrvaReactorServices* services = OvGsSystemManagerImpl::object()->reactorServices())
          services->removeDatabaseReactor(m_database, m_databaseReactor.get());
    }
    if (!m_transactionReactor.isNull() && m_database) {
      m_transactionReactor->surface = nullptr;
      oddbRemoveTransactionReactor(m_database, m_transactionReactor.get());
    }
  } catch (...) {
  }
  m_layouts.clear();
  m_transactionReactor.release();
  m_databaseReactor.release();
  // Nor may its reactor stay with the layout manager.
  if (!m_layoutManagerReactor.isNull()) {
    m_layoutManagerReactor->surface = nullptr;
    if (oddbHostAppServices())
      if (OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager())
        layouts->removeReactor(m_layoutManagerReactor.get());
  }
  m_layoutManagerReactor.release();
}

// ---------------------------------------------------------------- binding and layouts

void OvGsDrawingSurfaceImpl::attach(HWND window, OdDbDatabase* database) {
  // While the surface is valid a second attach() does nothing, so the reactors are not added twice
  // and the device context in use is not overwritten.
  if (isValid()) return;
  m_window = window;
  m_deviceContext = window ? GetDC(window) : nullptr;
  m_database = database;
  if (!database) return;
  // The layout is given this surface and nothing else, so the window, device context and database
  // have to be set before it is made.
  OvGsLayout::createForSurface(this);
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  m_databaseReactor = OdRxObjectImpl<OvGsDatabaseReactor>::createObject();
  // The back pointer is set before the reactor is added, so a notification that arrives at once
  // already finds its surface. The other three reactors below follow the same order.
  m_databaseReactor->surface = this;
  if (IOrvaReactorServices* services = manager->reactorServices()) services->addDatabaseReactor(database, m_databaseReactor.get());
  m_transactionReactor = OvGsDbTransactionReactor::createObject();
  m_transactionReactor->surface = this;
  oddbAddTransactionReactor(database, m_transactionReactor.get());
  m_layoutManagerReactor = OvGsLayoutManagerReactor::createObject();
  m_layoutManagerReactor->surface = this;
  if (!oddbHostAppServices()) return;
  if (OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager()) layouts->addReactor(m_layoutManagerReactor.get());
  m_commandReactor = OdRxObjectImpl<OvGsCommandReactor>::createObject();
  m_commandReactor->surface = this;
  if (OdEdCommandStack* stack = odedRegCmds()) stack->addReactor(m_commandReactor.get());
  // The surface is announced last, with its first layout made and its reactors in place, so that
  // listeners do not meet it half bound.
  eachReactor([&](OvGsReactor* r) { r->drawingSurfaceCreated(this); });
}

void OvGsDrawingSurfaceImpl::addLayout(OvGsLayoutPtr& layout, bool atFront) {
  // A null pointer asks for a new layout, which goes back to the caller through the reference.
  // atFront plays no part then, and this method does not put the new layout into the list itself.
  if (layout.isNull()) {
    layout = OvGsLayout::createForSurface(this);
    return;
  }
  if (atFront) m_layouts.push_front(layout);
  else m_layouts.push_back(layout);
}

void OvGsDrawingSurfaceImpl::removeLayout(OvGsLayout* layout) {
  // Compares addresses, so a layout that is not in the list changes nothing. The list gives up its
  // reference here; a caller that still needs the layout must hold a smart pointer of its own, as
  // activateLayout() and takeLayout() do.
  m_layouts.remove_if([&](const OvGsLayoutPtr& l) { return l.get() == layout; });
}

OvGsLayoutPtr OvGsDrawingSurfaceImpl::findLayout(const OdString& name) {
  if (!isValid()) return OvGsLayoutPtr();
  // The name is compared with the string's own ==, whereas takeLayout() and isActiveLayoutName()
  // ignore case.
  for (const OvGsLayoutPtr& l : m_layouts)
    if (l->layoutName() == name) return l;
  return OvGsLayoutPtr();
}

void OvGsDrawingSurfaceImpl::activateLayout(const OdString& name) {
  OvGsLayoutPtr layout = findLayout(name);
  if (layout.isNull()) return;
  // The layout is taken out before the front is read, so the front is then the layout being left.
  // With Model, A, B in the list, activating B leaves Model, A; Model is reported as going
  // inactive, and the list ends as B, Model, A. The local pointer keeps B alive in between.
  removeLayout(layout.get());
  if (!m_layouts.empty()) {
    const OdString leaving = m_layouts.front()->layoutName();
    eachReactor([&](OvGsReactor* r) { r->layoutWillBeInactive(leaving); });
  }
  m_layouts.push_front(layout);
  if (layout->device()) layout->device()->deviceMadeActive();
  eachReactor([&](OvGsReactor* r) { r->layoutMadeActive(name); });
}

OvGsLayoutPtr OvGsDrawingSurfaceImpl::takeLayout(const OdString& name) {
  // The model layout is never given away, and the test ignores case, so "MODEL" is refused as well
  // as "Model".
  if (!isValid() || CompareStringsNoCase(name, OdString(u"Model")) == 0) return OvGsLayoutPtr();
  for (const OvGsLayoutPtr& l : m_layouts) {
    if (CompareStringsNoCase(l->layoutName(), name) != 0) continue;
    // l refers to the list's own element, which removeLayout() destroys, so a second pointer has
    // to hold the layout before that call. The caller gets that reference, and the list no longer
    // has one.
    OvGsLayoutPtr taken = l;
    removeLayout(taken.get());
    return taken;
  }
  return OvGsLayoutPtr();
}

OvGsLayoutPtr OvGsDrawingSurfaceImpl::layoutOfViewport(OdDbObject* object) {
  if (!isValid() || !object) return OvGsLayoutPtr();
  if (OdDbViewport* viewport = OdDbViewport::cast(object).get()) {
    const OdDbObjectId sheet = viewport->ownerId();
    for (const OvGsLayoutPtr& l : m_layouts) {
      // A viewport entity is owned by the block table record of its sheet, so the layout wanted is
      // the one whose record has the same id. A layout whose object cannot be had as an OdDbLayout
      // is passed over.
      OdDbLayoutPtr layout = OdDbLayout::cast(l->layoutId().openObject().get());
      if (!layout.isNull() && layout->getBlockTableRecordId() == sheet) return l;
    }
    return OvGsLayoutPtr();
  }
  // A viewport record is not matched by owner; the first layout with space kind 1 stands for it.
  // Objects of other classes fall through to the null pointer.
  if (OdDbViewportTableRecord::cast(object).get())
    for (const OvGsLayoutPtr& l : m_layouts)
      if (l->spaceKind() == 1) return l;
  return OvGsLayoutPtr();
}

OvGsLayoutPtr OvGsDrawingSurfaceImpl::layoutOfView(const OdGsView* view) {
  // The layouts are searched from front to back, so the view may belong to one that is not active.
  // A layout without a layout device is passed over before it is asked for the view.
  for (const OvGsLayoutPtr& l : m_layouts)
    if (l->layoutDevice() && l->deviceViewOf(view)) return l;
  return OvGsLayoutPtr();
}

void OvGsDrawingSurfaceImpl::updateBackgrounds() {
  NotReady busy(*this);
  try {
    // The loop runs over a copy of the list, so a layout added or removed during the calls does
    // not upset the iteration, and the copied pointers keep each layout alive until the end.
    // resize() and redrawAllLayouts() do the same.
    for (const OvGsLayoutPtr& l : std::list<OvGsLayoutPtr>(m_layouts)) l->updateBackground();
  } catch (...) {
  }
}

void OvGsDrawingSurfaceImpl::forgetDatabase(const OdDbDatabase* database) {
  if (!database || database != m_database) return;
  // Unlike close(), this drops the reactors without asking the database to remove them. With both
  // pointers empty, a later close() or the destructor makes no removal call for a database that
  // has been forgotten. The layouts and the window stay.
  if (!m_transactionReactor.isNull()) m_transactionReactor->surface = nullptr;
  m_transactionReactor.release();
  if (!m_databaseReactor.isNull()) m_databaseReactor->surface = nullptr;
  m_databaseReactor.release();
  m_database = nullptr;
}

void OvGsDrawingSurfaceImpl::close() {
  if (!isValid()) return;
  delete m_transactedObjectStack;
  m_transactedObjectStack = nullptr;
  // The removal calls take m_database, so they must come before it is cleared at the end. Each
  // reactor loses its surface pointer first, which cuts the link for anyone still holding it.
  if (!m_databaseReactor.isNull()) {
    m_databaseReactor->surface = nullptr;
    if (OvGsSystemManagerImpl::exists())
      if (IOrvaReactorServices* services = OvGsSystemManagerImpl::object()->reactorServices())
        services->removeDatabaseReactor(m_database, m_databaseReactor.get());
    m_databaseReactor.release();
  }
  if (!m_transactionReactor.isNull()) {
    m_transactionReactor->surface = nullptr;
    oddbRemoveTransactionReactor(m_database, m_transactionReactor.get());
    m_transactionReactor.release();
  }
  if (!oddbHostAppServices()) return;
  if (!m_layoutManagerReactor.isNull()) {
    m_layoutManagerReactor->surface = nullptr;
    if (OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager())
      layouts->removeReactor(m_layoutManagerReactor.get());
    m_layoutManagerReactor.release();
  }
  m_layouts.clear();
  // After shut-down no manager is made again to ask.
  if (OvGsSystemManagerImpl::exists())
    if (HWND layered = OvGsSystemManagerImpl::object()->removeLayeredHWND(m_window)) DestroyWindow(layered);
  // The device context must be given back with the window it came from, so this has to precede the
  // clearing of m_window.
  if (m_window && m_deviceContext) ReleaseDC(m_window, m_deviceContext);
  m_deviceContext = nullptr;
  m_window = nullptr;
  m_database = nullptr;
  eachReactor([&](OvGsReactor* r) { r->drawingSurfaceInvalidated(this); });
}

// ---------------------------------------------------------------- timed and guarded forwards

void OvGsDrawingSurfaceImpl::drawEntity(OdDbEntity* entity, bool highlight) {
  if (!isValid() || !entity || !active()) return;
  NotReady busy(*this);
  try {
    active()->drawEntity(entity, highlight);
  } catch (...) {
  }
}

// The active layout's refresh timed for isFrameTimeExceeded; the block-table caches come with the first.
template <class Refresh>
void OvGsDrawingSurfaceImpl::timedRefresh(Refresh refresh) {
  if (!m_ready || !isValid()) return;
  NotReady busy(*this);
  try {
    // The local pointer keeps the layout alive through the refresh, even if something called from
    // it takes the layout out of the list. A start time other than 0 marks a timed refresh in
    // progress, which is why the normal path and the exception path both set it back to 0.
    if (OvGsLayoutPtr layout = activeLayout(); !layout.isNull()) {
      m_refreshStartTime = OdInt32(win::clock());
      refresh(layout.get());
      m_refreshStartTime = 0;
    }
    if (!m_cachesCreated) {
      // Set before the caches are built, so a failure there is not repeated at each later refresh.
      // The active layout is fetched anew below, since the refresh may have brought another one to
      // the front.
      m_cachesCreated = true;
      if (OvGsLayoutPtr layout = activeLayout(); !layout.isNull())
        layout->createBlockTableCaches(layout->activeView().get(), m_database);
    }
  } catch (...) {
    m_refreshStartTime = 0;
  }
}

void OvGsDrawingSurfaceImpl::refresh(const OdGsDCRect* rect, bool notify, unsigned updateType) {
  timedRefresh([&](OvGsLayout* layout) { layout->refresh(rect, notify, updateType); });
}

void OvGsDrawingSurfaceImpl::refreshAsync(const OdGsDCRect* rect, bool notify) {
  timedRefresh([&](OvGsLayout* layout) { layout->refreshAsync(rect, notify); });
}

bool OvGsDrawingSurfaceImpl::isFrameTimeExceeded() {
  // A start time of 0 means that no timed refresh is running, and a rate below 1e-8 counts as no
  // limit, which also keeps the division away from zero. At a rate of 25 the allowance is 1000 /
  // 25 = 40 clock ticks: a refresh started at 5000 has exceeded it from 5040 on.
  if (m_frameRate < 1e-8 || m_refreshStartTime == 0) return false;
  return win::clock() >= long(m_refreshStartTime) + long(1000.0 / m_frameRate);
}

void OvGsDrawingSurfaceImpl::resize(const OdGsDCRect& rect) {
  // A rectangle without width or height, such as one from x 0 to x 0, is ignored, so m_windowRect
  // and the layouts keep the last usable size.
  if (!isValid() || rect.m_max.x == rect.m_min.x || rect.m_max.y == rect.m_min.y) return;
  NotReady busy(*this);
  m_windowRect = rect;
  try {
    // Each layout is given the new size, not just the active one, so a layout brought to the front
    // later has already been told of it.
    for (const OvGsLayoutPtr& l : std::list<OvGsLayoutPtr>(m_layouts)) l->resize(rect);
  } catch (...) {
  }
}

bool OvGsDrawingSurfaceImpl::redrawView(OdGsView* view) {
  bool done = false;
  if (m_ready && isValid() && view) {
    NotReady busy(*this);
    if (OvGsLayoutPtr layout = activeLayout(); !layout.isNull()) {
      try {
        layout->redrawView(layout->deviceViewOf(view));
        done = true;
      } catch (...) {
      }
    }
  }
  // The guard has ended with the block above, so m_ready is true again; inside the block
  // timedRefresh() would turn this call away. The refresh is asked for even when the redraw was
  // skipped or threw, and the return value speaks for the redraw alone.
  refresh(nullptr, false, 0);
  return done;
}

bool OvGsDrawingSurfaceImpl::redrawViewArea(OdGsView* view) {
  if (!m_ready || !isValid() || !view || !active()) return false;
  NotReady busy(*this);
  OvGsLayoutPtr layout = activeLayout();
  try {
    // Timed like a refresh, so isFrameTimeExceeded() can answer during the redraw. Unlike
    // redrawView(), no refresh of the layout follows.
    m_refreshStartTime = OdInt32(win::clock());
    layout->redrawViewArea(layout->deviceViewOf(view));
    m_refreshStartTime = 0;
    return true;
  } catch (...) {
    m_refreshStartTime = 0;
    return false;
  }
}

// A guarded regeneration of the active layout: true unless the surface refused it.
bool OvGsDrawingSurfaceImpl::regenerate(bool (OvGsLayout::*operation)()) {
  if (!m_ready || !isValid()) return false;
  NotReady busy(*this);
  try {
    // The operation's own result is dropped and an exception is swallowed, so the true below says
    // that the surface accepted the call, not that the regeneration succeeded.
    if (OvGsLayoutPtr layout = activeLayout(); !layout.isNull()) (layout.get()->*operation)();
  } catch (...) {
  }
  return true;
}

bool OvGsDrawingSurfaceImpl::onResize() { return regenerate(&OvGsLayout::onResize); }
bool OvGsDrawingSurfaceImpl::regenAll() { return regenerate(&OvGsLayout::regenAll); }

bool OvGsDrawingSurfaceImpl::redrawAllLayouts() {
  if (!m_ready || !isValid()) return false;
  NotReady busy(*this);
  try {
    for (const OvGsLayoutPtr& l : std::list<OvGsLayoutPtr>(m_layouts)) {
      // Only a layout that is active and ready is redrawn at once. For the others the views are
      // just marked invalid, which leaves the drawing itself to a later update.
      if (l->isActiveAndReady()) {
        l->redrawView(nullptr);
        continue;
      }
      if (OdGsDevice* device = l->device())
        for (int i = 0; i < device->numViews(); ++i) device->viewAt(i)->invalidate();
    }
  } catch (...) {
  }
  return true;
}

void OvGsDrawingSurfaceImpl::flushPendingRefresh() {
  if (!m_refreshPending) return;
  refresh(nullptr, false, 0);
  m_refreshPending = false;
}

// ---------------------------------------------------------------- plain forwards

void OvGsDrawingSurfaceImpl::setClearScreen(bool clear) {
  // The guard has to cover the test for an active layout, because active() is used straight after
  // it with no check. guardVA() is relied on in the same way further down.
  if (guardRVA()) active()->setClearScreen(clear);
}
void OvGsDrawingSurfaceImpl::deviceOperation1(OdIntPtr value) {
  if (guardRVA()) active()->deviceOperation1(value);
}
void OvGsDrawingSurfaceImpl::fillBackground() {
  if (guardRVA()) active()->fillBackground();
}
bool OvGsDrawingSurfaceImpl::setActiveViewportById(const OdDbObjectId& id) {
  // The result tells whether the surface is valid, not whether the viewport changed: without an
  // active layout it is still true. makeViewportActive() differs in refusing an invalid id and
  // handing back the layout's own answer.
  if (!isValid()) return false;
  if (active()) active()->setActiveViewportById(id);
  return true;
}
bool OvGsDrawingSurfaceImpl::setActiveViewportAtPoint(const OdGePoint2d& point) {
  if (!isValid()) return false;
  if (active()) active()->setActiveViewportAtPoint(point);
  return true;
}
OdDbObjectId OvGsDrawingSurfaceImpl::activeViewportId() { return guardVA() ? active()->activeViewportId() : OdDbObjectId(); }
bool OvGsDrawingSurfaceImpl::makeViewportActive(const OdDbObjectId& id) {
  return isValid() && id.isValid() && active() && active()->makeViewportActive(id);
}
OdGsViewPtr OvGsDrawingSurfaceImpl::activeView() { return guardVA() ? active()->activeView() : OdGsViewPtr(); }
OdGsViewPtr OvGsDrawingSurfaceImpl::viewOfViewport(int n) { return guardVA() ? active()->viewOfViewport(n) : OdGsViewPtr(); }
OdGsView* OvGsDrawingSurfaceImpl::viewForViewport(const OdDbObjectId& id) { return guardVA() ? active()->viewForViewport(id) : nullptr; }
OdDbObjectId OvGsDrawingSurfaceImpl::viewportAtPoint(const OdGePoint2d& p) { return guardVA() ? active()->viewportAtPoint(p) : OdDbObjectId(); }
bool OvGsDrawingSurfaceImpl::viewportsAtPoint(const OdGePoint2d& p, OdArray<OdDbObjectId>& ids) {
  return guardVA() && active()->viewportsAtPoint(p, ids);
}
unsigned OvGsDrawingSurfaceImpl::storedValue() { return guardVA() ? active()->storedValue() : 0; }
// A layout is current when it is in front on this surface and this surface is also the manager's
// active one; isActiveLayoutName() asks for the first condition alone.
bool OvGsDrawingSurfaceImpl::isCurrentLayoutName(const OdString& name) { return isActiveLayoutName(name) && isActiveSurface(); }
bool OvGsDrawingSurfaceImpl::isActiveLayoutName(const OdString& name) {
  return guardVA() && CompareStringsNoCase(active()->layoutName(), name) == 0;
}
OdString OvGsDrawingSurfaceImpl::activeLayoutName() { return active() ? active()->layoutName() : OdString(); }
OvGsLayoutPtr OvGsDrawingSurfaceImpl::activeLayout() { return m_layouts.empty() ? OvGsLayoutPtr() : m_layouts.front(); }
OdDbObjectId OvGsDrawingSurfaceImpl::layoutId() { return guardVA() ? active()->layoutId() : OdDbObjectId(); }
bool OvGsDrawingSurfaceImpl::isActiveSurface() {
  // exists() comes first because object() would make a manager just to answer the question.
  return OvGsSystemManagerImpl::exists() && OvGsSystemManagerImpl::object()->activeDrawingSurface() == this;
}
void OvGsDrawingSurfaceImpl::setSoftwareHLR(bool on) {
  if (guardVA()) active()->setSoftwareHLR(on);
}
bool OvGsDrawingSurfaceImpl::softwareHLR() { return guardVA() && active()->softwareHLR(); }
void OvGsDrawingSurfaceImpl::setDiscardBackFaces(bool on) {
  if (guardVA()) active()->setDiscardBackFaces(on);
}
bool OvGsDrawingSurfaceImpl::discardBackFaces() { return guardVA() && active()->discardBackFaces(); }
bool OvGsDrawingSurfaceImpl::selectConfiguration(const OdString& name, unsigned value) {
  return active() && active()->selectConfiguration(name, value);
}
void OvGsDrawingSurfaceImpl::getConfiguration(OdString& name, unsigned& value) {
  // Both outputs are written in either case, so without an active layout the caller gets an empty
  // name and 0, not its old values.
  name = active() ? active()->configurationName() : OdString();
  value = active() ? unsigned(active()->configurationValue()) : 0;
}
unsigned OvGsDrawingSurfaceImpl::previousConfigurationValue() {
  return active() ? unsigned(active()->previousConfigurationValue()) : 0;
}
OdInt64 OvGsDrawingSurfaceImpl::offscreenDC() { return active() ? active()->offscreenDC() : 0; }
OdString OvGsDrawingSurfaceImpl::deviceString(unsigned a, unsigned b) { return active() ? active()->deviceString(a, b) : OdString(); }
OdIntPtr OvGsDrawingSurfaceImpl::deviceOperation2() { return active() ? active()->deviceOperation2() : 0; }
void OvGsDrawingSurfaceImpl::deviceOperation4(OdIntPtr a, OdIntPtr b) {
  if (active()) active()->deviceOperation4(a, b);
}
void OvGsDrawingSurfaceImpl::deviceOperation5() {
  if (active()) active()->deviceOperation5();
}
OdIntPtr OvGsDrawingSurfaceImpl::deviceOperation7() {
  // The order is pending refresh, then deviceOperation9(1.0), then the operation itself;
  // deviceOperation8() keeps the same order.
  flushPendingRefresh();
  deviceOperation9(1.0);
  return active() ? active()->deviceOperation7() : 0;
}
OdIntPtr OvGsDrawingSurfaceImpl::deviceOperation8() {
  flushPendingRefresh();
  deviceOperation9(1.0);
  return active() ? active()->deviceOperation8() : 0;
}
void OvGsDrawingSurfaceImpl::deviceOperation9(double value) {
  if (active()) active()->deviceOperation9(value);
}
void OvGsDrawingSurfaceImpl::setDebugInfo(unsigned info) {
  if (active()) active()->setDebugInfo(info);
}
void OvGsDrawingSurfaceImpl::deviceOperation6(OdIntPtr value) {
  if (active()) active()->deviceOperation6(value);
}
void OvGsDrawingSurfaceImpl::addTemporaryDrawable(OdGiDrawable* d, OdIntPtr value, OdGsView* view, bool first,
                                                  bool second, int kind) {
  if (active()) active()->addTemporaryDrawable(d, value, view, first, second, kind);
}
void OvGsDrawingSurfaceImpl::addTemporaryDrawableToViews(OdGiDrawable* d, OdIntPtr value, bool flag, int kind) {
  if (active()) active()->addTemporaryDrawableToViews(d, value, flag, kind);
}
void OvGsDrawingSurfaceImpl::removeTemporaryDrawable(OdGiDrawable* d, OdGsView* view) {
  if (active()) active()->removeTemporaryDrawable(d, view);
}
void OvGsDrawingSurfaceImpl::removeTemporaryDrawableEverywhere(OdGiDrawable* d) {
  if (active()) active()->removeTemporaryDrawableEverywhere(d);
}
void OvGsDrawingSurfaceImpl::removeAutoTemporaryDrawables() {
  if (active()) active()->removeAutoTemporaryDrawables();
}
void OvGsDrawingSurfaceImpl::showTemporaryDrawableInViews(OdGiDrawable* d, OdIntPtr value, bool show) {
  if (active()) active()->showTemporaryDrawableInViews(d, value, show);
}
void OvGsDrawingSurfaceImpl::eraseFromTemporaryView(const OvArray<OdGiDrawable*>* list, OdGsView* view) {
  if (active()) active()->eraseFromTemporaryView(list, view);
}
void OvGsDrawingSurfaceImpl::eraseFromTemporaryViews(const OvArray<OdGiDrawable*>* list) {
  if (active()) active()->eraseFromTemporaryViews(list);
}
OdIntPtr OvGsDrawingSurfaceImpl::notifyDrawableModified(OdGiDrawable* d) { return active() ? active()->notifyDrawableModified(d) : 0; }
void OvGsDrawingSurfaceImpl::highlightTemporaryDrawable(OdDbEntity* e, bool on) {
  if (active()) active()->highlightTemporaryDrawable(e, on);
}
OdIntPtr OvGsDrawingSurfaceImpl::addBackgroundDrawable(OdGiDrawable* d, OdGsModel* model, OdGsView* view) {
  // Background drawables go to the layout that owns the view, whether or not it is active. A view
  // that no layout knows gives 0.
  OvGsLayoutPtr layout = layoutOfView(view);
  return layout.isNull() ? 0 : layout->addBackgroundDrawable(d, model, view);
}
OdIntPtr OvGsDrawingSurfaceImpl::removeBackgroundDrawable(OdGiDrawable* d, OdGsView* view) {
  OvGsLayoutPtr layout = layoutOfView(view);
  return layout.isNull() ? 0 : layout->removeBackgroundDrawable(d, view);
}
OvGsView* OvGsDrawingSurfaceImpl::deviceViewOf(const OdGsView* view) {
  OvGsLayoutPtr layout = layoutOfView(view);
  return layout.isNull() ? nullptr : layout->deviceViewOf(view);
}
OdIntPtr OvGsDrawingSurfaceImpl::openTemporaryView(OdGiDrawable* d) { return active() ? active()->openTemporaryView(d) : 0; }
void OvGsDrawingSurfaceImpl::closeTemporaryView() {
  if (active()) active()->closeTemporaryView();
}
// The regeneration-abort draw, the virtual screen and its visibility test: VirtualScreen.cpp.

OdIntPtr OvGsDrawingSurfaceImpl::setInJig(bool inJig) {
  if (!active()) return 0;
  // One pointer is held for both calls, so the refresh reaches the layout whose jig state was
  // changed. It goes straight to the layout and so passes by the m_ready test and the frame timing
  // of the surface's own refresh().
  OvGsLayoutPtr layout = activeLayout();
  const OdIntPtr result = layout->setInJig(inJig);
  layout->refresh(nullptr, true, 0);
  return result;
}
OdIntPtr OvGsDrawingSurfaceImpl::syncPalette() { return active() ? active()->syncPalette() : 0; }
// The device interface has no slot for these values; they stop at the device under the layout device.
void OvGsDrawingSurfaceImpl::passValuesToUnderlyingDevice(OdIntPtr, OdIntPtr, OdIntPtr) {}
void OvGsDrawingSurfaceImpl::passPairToUnderlyingDevice(OdIntPtr, OdIntPtr) {}
OdGsViewPtr OvGsDrawingSurfaceImpl::overallView() { return active() ? active()->overallView() : OdGsViewPtr(); }
bool OvGsDrawingSurfaceImpl::drawBlockInActiveView(OdDbBlockTableRecord* block, bool regen) {
  return active() && active()->drawBlockInActiveView(block, regen);
}

// ---------------------------------------------------------------- the host's drawing service

void OvGsDrawingSurfaceImpl::drawPath(const OvArray<OdGiDrawable*>* drawables, OvArray<OdDbObjectId> ids, bool highlight) {
  if (guardVA()) active()->drawPath(drawables, ids, highlight);
}
void OvGsDrawingSurfaceImpl::drawDrawables(const OvArray<OdGiDrawable*>* drawables, int kind, bool update) {
  if (guardVA()) active()->drawDrawables(drawables, kind, update);
}
void OvGsDrawingSurfaceImpl::drawDrawable(OdGiDrawable* drawable, int kind, bool update) {
  if (guardVA() && drawable) active()->drawDrawable(drawable, kind, update);
}
void OvGsDrawingSurfaceImpl::drawTransientLine(const OdGePoint3d& from, const OdGePoint3d& to, int colorIndex, bool highlight) {
  if (guardVA()) active()->drawTransientLine(from, to, colorIndex, highlight);
}
void OvGsDrawingSurfaceImpl::drawTransientArc(int colorIndex, const OdGePoint3d& center, const OdGeVector3d& normal,
                                              double radius, double startAngle, double endAngle, bool highlight) {
  if (guardVA()) active()->drawTransientArc(colorIndex, center, normal, radius, startAngle, endAngle, highlight);
}
void OvGsDrawingSurfaceImpl::showMarkerIcon(const OvGsMarkerData* marker, bool show) {
  if (guardVA()) active()->showMarkerIcon(marker, show);
}
