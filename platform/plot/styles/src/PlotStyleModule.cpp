// The module OrvaPlotStyleServices.orx: its module object is the plot-style services.
#include "PlotStyleFile.h"
#include "PlotStyleImpl.h"
#include "RxModule.h"

// Starts and stops the plot-style services and passes their calls on to the file and model
// functions. initApp publishes the object as the current services, then registers the three
// classes; uninitApp unregisters them and withdraws it. A table takes its module pointer from that
// published object when it is constructed, so tables are to be made between the two calls.
ODRX_NO_CONS_DEFINE_MEMBERS(OvPsPlotStyleServices, OdRxModule)

OvPsPlotStyleServices::OvPsPlotStyleServices() = default;
OvPsPlotStyleServices::~OvPsPlotStyleServices() = default;

namespace {

OvPsPlotStyleServices* g_currentServices = nullptr;

class OvPsPlotStyleServicesImpl : public OvPsPlotStyleServices {
public:
  void initApp() override {
    g_currentServices = this;
    try {
      OvPsPlotStyleServices::rxInit();
      OvPsPlotStyleTable::rxInit();
      OvPsPlotStyle::rxInit();
    } catch (...) {
      g_currentServices = nullptr;  // the kit drops a module whose start fails
      throw;
    }
  }
  // In the order of registration.
  void uninitApp() override {
    try {
      OvPsPlotStyleServices::rxUninit();
      OvPsPlotStyleTable::rxUninit();
      OvPsPlotStyle::rxUninit();
    } catch (...) {
      // Cleared on failure as well, so no later caller gets a pointer to a stopped module.
      g_currentServices = nullptr;
      throw;
    }
    g_currentServices = nullptr;
  }

  OvPsPlotStyleTablePtr loadPlotStyleTable(OdStreamBuf* stream) override { return ovpsReadPlotStyleTable(stream); }
  void savePlotStyleTable(OdStreamBuf* stream, OvPsPlotStyleTable* table) override {
    ovpsWritePlotStyleTable(stream, table);
  }
  OvPsPlotStyleTablePtr createPlotStyleTable() override { return ovpsNewPlotStyleTable(); }
  OvPsPlotStylePtr createPlotStyle() override { return ovpsNewPlotStyle(); }
};

}  // namespace

OvPsPlotStyleServices* ovpsCurrentServices() { return g_currentServices; }

ODRX_DEFINE_DYNAMIC_MODULE(OvPsPlotStyleServicesImpl)
