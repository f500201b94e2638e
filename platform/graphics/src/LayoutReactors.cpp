// The layout manager's reactor of a surface and the layout object's reactor of a graphics layout.
#include "DbViewport.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsLayout.h"
#include "OvGsSurfaceReactors.h"
#include "OvGsSystemManager.h"
#include "RxObjectImpl.h"

// Keeps the graphics layouts of a drawing surface in step with the drawing's layouts. One reactor
// follows creation, removal and switching of layouts, and acts only while its surface is the
// active one and the layout belongs to the surface's database. The other is attached to a single
// layout object: it stores the active viewport before a change, compares it afterwards and moves
// the graphics layout to the new view. Exceptions raised while handling an event are swallowed, so
// they do not reach the code that sent it.
ODRX_CONS_DEFINE_MEMBERS(OvGsLayoutManagerReactor, OdDbLayoutManagerReactor, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OvGsLayoutReactor, OdDbObjectReactor, RXIMPL_CONSTR)

// ---------------------------------------------------------------- layout manager reactor

bool OvGsLayoutManagerReactor::surfaceIsActive() const {
  try {
    return surface && OvGsSystemManagerImpl::object()->activeDrawingSurface() == surface;
  } catch (...) {
    return false;
  }
}

// Layouts of another drawing must not enter this surface. A missing surface or database, an id
// that does not open and an exception all count as foreign.
bool OvGsLayoutManagerReactor::ofSurfaceDatabase(const OdDbObjectId& layoutId) const {
  try {
    if (!surface || !surface->database()) return false;
    OdDbObjectPtr object = layoutId.openObject();
    return !object.isNull() && object->database() == surface->database();
  } catch (...) {
    return false;
  }
}

void OvGsLayoutManagerReactor::layoutCreated(const OdString& name, const OdDbObjectId& layoutId) {
  if (!surfaceIsActive() || !ofSurfaceDatabase(layoutId)) return;
  try {
    // Activation goes by name, so it waits until the graphics layout has been built.
    if (!OvGsLayout::createForLayout(layoutId, surface).isNull()) surface->activateLayout(name);
  } catch (...) {
  }
}

void OvGsLayoutManagerReactor::layoutToBeRemoved(const OdString& name, const OdDbObjectId& layoutId) {
  if (!surfaceIsActive() || !ofSurfaceDatabase(layoutId)) return;
  try {
    surface->takeLayout(name);
  } catch (...) {
  }
}

void OvGsLayoutManagerReactor::layoutSwitched(const OdString& name, const OdDbObjectId& layoutId) {
  if (!surfaceIsActive() || !ofSurfaceDatabase(layoutId)) return;
  try {
    // A surface without an active layout treats the switch as one to a layout it does not show.
    OvGsLayoutPtr active = surface->activeLayout();
    // A repeated switch to the layout already shown ends here, without a rebuild or refresh.
    if (!active.isNull() && active->layoutId() == layoutId) return;
    bool built = false;
    OvGsLayoutPtr layout = surface->findLayout(name);
    if (layout.isNull()) {
      built = true;
      layout = OvGsLayout::createForLayout(layoutId, surface);
    }
    if (!layout.isNull()) {
      surface->activateLayout(name);
      OrvaSharedGlobals::SetResetContainerCacheLists(true);
      OdGsDCRect rect = surface->windowRect();
      // An empty rectangle such as (0,0)-(0,0) skips the refresh. One with min.x above max.x holds
      // no area, so null is passed in its place.
      if (rect.m_min.x != rect.m_max.x || rect.m_min.y != rect.m_max.y)
        surface->refresh(rect.m_min.x > rect.m_max.x ? nullptr : &rect, true, 0);
      // Views that never had a virtual screen get one.
      for (OdGsView* view : layout->views())
        if (view && view->getVSmin().x > view->getVSmax().x) surface->updateVirtualScreen(view, true);
    }
    // The active view is told only when this call had to build the layout, not when an existing
    // one was found.
    if (built)
      if (IOrvaViewInternal* view = OvGsSystemManagerImpl::object()->activeView()) view->layoutSwitched();
  } catch (...) {
  }
}

// ---------------------------------------------------------------- layout reactor

OvGsLayoutReactor::~OvGsLayoutReactor() { detachFromLayout(); }

void OvGsLayoutReactor::attachToLayout(OvGsLayout* layout) {
  m_layout = layout;
  m_layoutObjectId = layout ? layout->layoutId() : OdDbObjectId();
  if (m_layoutObjectId.isNull()) return;
  OdDbLayoutPtr object = m_layoutObjectId.safeOpenObject(OdDb::kForWrite);  // another class is the class error
  object->addReactor(this);
}

void OvGsLayoutReactor::detachFromLayout() {
  if (!m_layout) return;
  if (!m_layoutObjectId.isNull()) {
    try {
      // The second argument also opens erased objects. It is needed because erased() comes through
      // here when the layout is already gone.
      OdDbLayoutPtr object = OdDbLayout::cast(m_layoutObjectId.openObject(OdDb::kForRead, true).get());
      if (!object.isNull()) object->removeReactor(this);
    } catch (...) {
    }
  }
  // Clearing the pointer makes a second detach, for instance from the destructor after erased(),
  // return at once.
  m_layout = nullptr;
}

void OvGsLayoutReactor::erased(const OdDbObject* object, bool) {
  if (object && object->isA() == OdDbLayout::desc()) detachFromLayout();
}

void OvGsLayoutReactor::openedForModify(const OdDbObject* object) {
  if (!object || object->isA() != OdDbLayout::desc() || !m_layout) return;
  try {
    // Reads the id while the layout still has its old values; modified() compares against it.
    if (object->objectId() == m_layout->layoutId())
      m_previousActiveViewportId = static_cast<const OdDbLayout*>(object)->activeViewportId();
  } catch (...) {
  }
}

void OvGsLayoutReactor::modified(const OdDbObject* object) {
  if (!object || object->isA() != OdDbLayout::desc()) return;
  try {
    if (m_layout && object->objectId() == m_layout->layoutId()) {
      const OdDbObjectId viewportId = static_cast<const OdDbLayout*>(object)->activeViewportId();
      // With no id stored beforehand, any non-null viewport counts as a change.
      if (!viewportId.isNull() && viewportId != m_previousActiveViewportId)
        if (OdGsView* view = m_layout->viewForViewport(viewportId)) {
          if (m_layout->spaceKind() == 0) {
            // If the viewport does not open as this class, the exception skips the activation and
            // refresh below as well.
            OdDbViewportPtr viewport = viewportId.safeOpenObject();
            m_layout->setStoredValue(OdInt32(viewport->number()));
          }
          m_layout->setActiveView(view);
          m_layout->refresh(nullptr, true, 0);
        }
    }
  } catch (...) {
  }
  // Reset even after an exception, so that a stale id is not compared with the next change.
  m_previousActiveViewportId = OdDbObjectId();
}
