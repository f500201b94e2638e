// The graphic system's entry points: start-up, shut-down and the drawing surfaces of windows.
#include "OvGsGraphicSystem.h"

#include "OvDbGsPath.h"
#include "OvGiContextForDbDatabase.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsLayout.h"
#include "OvGsSelector.h"
#include "OvGsSurfaceReactors.h"
#include "OvGsTransientGraphics.h"

// Brings the graphics library and this module's classes up and down, and hands out drawing
// surfaces by window, by view or as the current one. initialize() has to run before the first
// surface is made, because surfaces are created through a registered class descriptor. The
// surfaces are looked up through the system manager, which uninitialize() destroys before it
// unregisters the classes.
bool OvGsGraphicSystem::initialize(IOrvaInterfaces* interfaces) {
  odgsInitialize();
  using Init = void (*)();
  // Base classes stand before the classes derived from them, such as OvGsDrawingSurface before
  // OvGsDrawingSurfaceImpl; keep that order when adding one, and add its rxUninit to the list in
  // uninitialize().
  const Init inits[] = {&OvGsTransientGraphics::rxInit, &OvGsView::rxInit, &OvGsDevice::rxInit,
                        &OvGsDrawingSurface::rxInit, &OvGsDrawingSurfaceImpl::rxInit, &OvGsGraphicManager::rxInit,
                        &OvGsSelector::rxInit, &OvGsPointSelector::rxInit, &OvGsFenceSelector::rxInit,
                        &OvGsCloseSelector::rxInit, &OvGsWindowSelector::rxInit, &OvGsCircleSelector::rxInit,
                        &OvGsPolygonSelector::rxInit, &OvGsLayout::rxInit, &OvGiContextForDbDatabase::rxInit,
                        &OvGsLayoutReactor::rxInit, &OvGsLayoutManagerReactor::rxInit,
                        &OvGsDbTransactionReactor::rxInit, &OvGsReactor::rxInit, &OvGsModule::rxInit,
                        &OvGsClassFactory::rxInit, &OvGsManager::rxInit, &OvGsModel::rxInit,
                        &OvGsDeviceReactor::rxInit};
  for (Init init : inits) init();
  // object() makes the manager if there is none, so this waits until the classes are registered.
  if (interfaces) OvGsSystemManagerImpl::object()->setIOrvaInterfaces(interfaces);
  return true;
}

void OvGsGraphicSystem::uninitialize() {
  if (!OvGsSystemManagerImpl::exists()) return;
  OvGsSystemManagerImpl::destroy();
  try {
    for (void (*uninit)() :
         {&OvGsTransientGraphics::rxUninit, &OvGsDevice::rxUninit, &OvGsView::rxUninit, &OvGsModel::rxUninit,
          &OvGsClassFactory::rxUninit, &OvGsManager::rxUninit, &OvGsModule::rxUninit, &OvGsDrawingSurface::rxUninit,
          &OvGsDrawingSurfaceImpl::rxUninit, &OvGsGraphicManager::rxUninit, &OvGsSelector::rxUninit,
          &OvGsPointSelector::rxUninit, &OvGsFenceSelector::rxUninit, &OvGsCloseSelector::rxUninit,
          &OvGsWindowSelector::rxUninit, &OvGsCircleSelector::rxUninit, &OvGsPolygonSelector::rxUninit,
          &OvGsLayout::rxUninit, &OvGiContextForDbDatabase::rxUninit, &OvGsLayoutReactor::rxUninit,
          &OvGsLayoutManagerReactor::rxUninit, &OvGsDbTransactionReactor::rxUninit, &OvGsReactor::rxUninit,
          &OvGsDeviceReactor::rxUninit})
      uninit();
  } catch (const OdError&) {
    // The classes after the one that failed stay registered.
  }
  odgsUninitialize();
}

// Reads the pointer directly instead of calling object(), so asking for the manager does not make
// one.
OvGsSystemManager* OvGsGraphicSystem::getSystemManager() { return OvGsSystemManagerImpl::m_pSystemManagerImpl; }

OvGsDrawingSurfacePtr OvGsGraphicSystem::createDrawingSurface(HWND window, OdDbDatabase* database) {
  // Both are required here, although attach() itself would accept a null database.
  if (!window || !database) return OvGsDrawingSurfacePtr();
  OdRxObjectPtr object = OvGsDrawingSurfaceImpl::desc()->create();
  OvGsDrawingSurfaceImplPtr surface = object;  // another class is the class error
  surface->attach(window, database);
  return OvGsDrawingSurfacePtr(surface.get());
}

OvGsDrawingSurfacePtr OvGsGraphicSystem::getCurrentDrawingSurface() {
  // A missing manager is an error, while a manager without an active surface gives a null pointer.
  // getDrawingSurfaceByGsView() makes the same test before it looks at the view, so even a null
  // view throws when there is no manager.
  if (!OvGsSystemManagerImpl::exists()) throw OdError(eNullObjectPointer);
  return OvGsDrawingSurfacePtr(OvGsSystemManagerImpl::object()->activeDrawingSurface());
}

OvGsDrawingSurfacePtr OvGsGraphicSystem::getDrawingSurfaceByGsView(OdGsView* view) {
  if (!OvGsSystemManagerImpl::exists()) throw OdError(eNullObjectPointer);
  if (!view) return OvGsDrawingSurfacePtr();
  return OvGsDrawingSurfacePtr(OvGsSystemManagerImpl::object()->getDrawingSurfaceByGsView(view));
}
