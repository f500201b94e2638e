// The further host services' defaults: no meter, no font lookup, no bitmap device, and the kit's hatch
// pattern manager made once per services object.
#include "DbHostAppServices2.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices2, OdDbHostAppServices)

OdDbHostAppProgressMeter::~OdDbHostAppProgressMeter() = default;

OdHatchPatternManager::OdHatchPatternManager() = default;
OdHatchPatternManager::~OdHatchPatternManager() = default;
void OdHatchPatternManager::setApplicationService(OdDbHostAppServices* services) { m_services = services; }

OdDbHostAppServices2::OdDbHostAppServices2() = default;
OdDbHostAppServices2::~OdDbHostAppServices2() = default;

OdDbHostAppProgressMeter* OdDbHostAppServices2::newProgressMeter() { return nullptr; }
void OdDbHostAppServices2::releaseProgressMeter(OdDbHostAppProgressMeter*) {}
bool OdDbHostAppServices2::ttfFileNameByDescriptor(const OdTtfDescriptor&, OdString&) { return false; }
OdGsDevicePtr OdDbHostAppServices2::gsBitmapDevice() { return OdGsDevicePtr(); }

OdHatchPatternManagerPtr OdDbHostAppServices2::patternManager() {
  if (m_patterns.isNull()) {
    OdRxClass* cls = OdHatchPatternManager::desc();
    if (!cls) throw OdError(eNotInitializedYet);
    m_patterns = OdHatchPatternManager::cast(cls->create().get());
    if (m_patterns.isNull()) throw OdError(eNotInitializedYet);
    m_patterns->setApplicationService(this);
  }
  return m_patterns;
}
