// The plot state of the host's jobs and the layout-manager reactor.
#include "OvPlHostAppServices.h"

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPlotSettingsValidator.h"
#include "OvPlPlotConfigManager.h"
#include "RxObjectImpl.h"

OrvaPlotInternalServices::OrvaPlotInternalServices() = default;
OrvaPlotInternalServices::~OrvaPlotInternalServices() = default;
OrvaPlotInternalServices::OrvaPlotInternalServices(const OrvaPlotInternalServices& other) = default;
OrvaPlotInternalServices& OrvaPlotInternalServices::operator=(const OrvaPlotInternalServices& other) = default;

// Keeps a copy, not the caller's object. The copy is created on the first call and overwritten by
// later ones; null settings leave it as it was.
void OrvaPlotInternalServices::setActivePlotSettings(const OdDbPlotSettingsPtr& settings) {
  if (settings.isNull()) return;
  if (m_active.isNull()) {
    // The class descriptor is null until the class is registered, so this has to be checked before
    // creating through it.
    if (!OdDbPlotSettings::desc()) throw OdError(eNotInitializedYet);
    m_active = OdDbPlotSettings::desc()->create();
  }
  m_active->copyFrom(settings.get());
  OdDbDatabase* db = settings->database();
  if (db && m_active->database() != db) m_active->setDatabase(db);
}

OvPlHostAppServicesImpl::OvPlHostAppServicesImpl() = default;
OvPlHostAppServicesImpl::~OvPlHostAppServicesImpl() = default;
void OvPlHostAppServicesImpl::updatePlotJobStatus(PlotStatus, const OvString&) {}
// Callers must expect null here.
OvPlPlotLogger* OvPlHostAppServicesImpl::getPlotLogger() { return nullptr; }
// Points into this object, so it is valid only as long as the services are.
OrvaPlotInternalServices* OvPlHostAppServicesImpl::orvaInternalServices() { return &m_internal; }

OvPlHostAppServices* ovplHostAppServices() {
  // Built on the first call and shared by all callers, who must not delete it.
  static OvPlHostAppServicesImpl services;
  return &services;
}

ODRX_DEFINE_MEMBERS_EX(OvPlLayoutManagerReactor, OdDbLayoutManagerReactor, RXIMPL_CONSTR, 0, 0, 0,
                       OdString::kEmpty, OdString::kEmpty, 0)

void OvPlLayoutManagerReactor::layoutCreated(const OdString&, const OdDbObjectId& layoutId) {
  const OdString device = ovplPlotConfigManagerPtr()->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice);
  // No default device yet: setting the empty name would only lose the layout's own.
  if (layoutId.isNull() || device.isEmpty()) return;
  // Throws if the layout can't be opened, hence no null check before its use below.
  OdDbLayoutPtr layout = layoutId.safeOpenObject(OdDb::kForWrite);
  OdDbDatabase* db = layoutId.database();
  if (!db) return;
  OdDbPlotSettingsValidator* validator = db->appServices()->plotSettingsValidator();
  // A layout already on the default device is left alone, its rotation included; the quarter turn
  // is applied only along with a change of device.
  if (validator && layout->getPlotCfgName() != device) {
    validator->setPlotCfgName(layout, device, OdString());
    validator->setPlotRotation(layout, OdDbPlotSettings::k90degrees);
  }
}
