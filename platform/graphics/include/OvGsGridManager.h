// The grid manager: one grid per Gs view that shows one, in a Gs model of its own.
#pragma once

#include <map>

#include "OvGsClasses.h"
#include "OvGsTransientGraphics.h"

class OvGridManagerDeviceReactor;

class OVGS_API OvGsGridManager {
public:
  // Takes over the module reference; a null module makes only the empty table.
  explicit OvGsGridManager(OdSmartPtr<OvGsModule> module);
  virtual ~OvGsGridManager();
  void addGrid(OdGsView* view);
  void removeGrid(OdGsView* view);
  void refreshGrid(OdGsView* view);
  void setGridVisibility(OdGsView* view, bool visible);
  OvGsGrid* findGrid(OdGsView* view) const;
  OdGsModel* model() const { return m_model.get(); }
  OvGsModule* module() const { return m_module.get(); }
  // The module is about to go: the model and the module are let go.
  void moduleUnloading(OdGsModule* module);

private:
  std::map<OdGsView*, OvGsGridPtr> m_grids;
  OdGsModelPtr m_model;
  OvGsModulePtr m_module;
  OdSmartPtr<OvGridManagerDeviceReactor> m_reactor;
};
