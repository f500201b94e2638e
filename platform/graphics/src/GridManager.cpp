// The grid manager: a grid per view in the manager's own Gs model, and its reactor on the device module.
#include "OvGsGridManager.h"

#include "OrvaCommon.h"
#include "OvGsDrawingSurface.h"
#include "OvGsSystemManager.h"
#include "RxObjectImpl.h"

// Keeps at most one grid per view, adding it both to the view and to a model the manager creates
// on the device module. The reactor forwards module events: a view about to be destroyed loses its
// grid, and an unloading module makes the manager drop its model and module. A null m_model then
// turns adding, removing and refreshing into no-ops. The reactor holds a plain pointer to the
// manager, so the destructor removes it and clears that pointer.
class OvGridManagerDeviceReactor : public OdGsReactor {
public:
  OvGsGridManager* manager = nullptr;
  void viewToBeDestroyed(OdGsView* view) override {
    if (manager) manager->removeGrid(view);
  }
  void gsToBeUnloaded(OdGsModule* module) override {
    if (manager) manager->moduleUnloading(module);
  }
};

namespace {
// Grids are models of their own: the kind a layout's models are not.
constexpr int kGridModelKind = 2;
}  // namespace

OvGsGridManager::OvGsGridManager(OvGsModulePtr module) : m_module(module) {
  if (m_module.isNull()) return;
  m_reactor = OdRxObjectImpl<OvGridManagerDeviceReactor>::createObject();
  m_reactor->manager = this;
  m_module->addReactor(m_reactor.get());
  m_model = m_module->createModel(kGridModelKind);
}

OvGsGridManager::~OvGsGridManager() {
  if (!m_module.isNull() && !m_reactor.isNull()) m_module->removeReactor(m_reactor.get());
  // Cleared in case something else still holds the reactor: its callbacks then do nothing instead
  // of reaching a destroyed manager.
  if (!m_reactor.isNull()) m_reactor->manager = nullptr;
  m_reactor.release();
  m_module.release();
  m_model.release();
  m_grids.clear();
}

void OvGsGridManager::addGrid(OdGsView* view) {
  // A second call for the same view keeps the first grid.
  if (!view || m_model.isNull() || m_grids.count(view)) return;
  OvGsGridPtr grid = OvGsGrid::createObject();
  grid->setColor(OdUInt32(OrvaSharedGlobals::Get_XorColorIndex()) + 0x01000000u);
  view->add(grid.get(), nullptr);
  m_model->onAdded(grid.get(), nullptr);
  m_grids.emplace(view, grid);
}

void OvGsGridManager::removeGrid(OdGsView* view) {
  if (!view || m_grids.empty() || m_model.isNull()) return;
  auto it = m_grids.find(view);
  if (it == m_grids.end()) return;
  view->erase(it->second.get());
  m_model->onErased(it->second.get(), nullptr);
  // The map holds a reference to the grid used in the two calls above, so the entry goes last.
  m_grids.erase(it);
}

void OvGsGridManager::refreshGrid(OdGsView* view) {
  if (!view || m_model.isNull()) return;
  auto it = m_grids.find(view);
  if (it != m_grids.end()) m_model->onModified(it->second.get(), nullptr);
}

void OvGsGridManager::setGridVisibility(OdGsView* view, bool visible) {
  OvGsGrid* grid = findGrid(view);
  if (!grid) return;
  OvGsDrawingSurface* surface = OvGsSystemManagerImpl::object()->getDrawingSurfaceByGsView(view);
  if (!surface) return;
  if (visible) surface->addBackgroundDrawable(grid, nullptr, view);
  else surface->removeBackgroundDrawable(grid, view);
}

OvGsGrid* OvGsGridManager::findGrid(OdGsView* view) const {
  auto it = m_grids.find(view);
  return it == m_grids.end() ? nullptr : it->second.get();
}

void OvGsGridManager::moduleUnloading(OdGsModule* module) {
  // An event for some other module leaves the model alone.
  if (!module || module != m_module.get()) return;
  m_model.release();
  m_module.release();
}
