// Plot information, page information and the plot information validator.
#include "OvPlPlotInfo.h"

#include "OvPlPlotConfigManager.h"
#include "RxObjectImpl.h"
#include "win/text.h"

ODRX_DEFINE_MEMBERS_EX(OvPlPlotInfo, OvPlObject, RXIMPL_CONSTR, 0, 0, 0, OdString::kEmpty, OdString::kEmpty, 0)
ODRX_NO_CONS_DEFINE_MEMBERS(OvPlPlotPageInfo, OvPlObject)

namespace {
// Deep-copies the settings, so later edits by the caller do not reach the plot info. Null gives a
// null pointer, which clears the field it is stored in.
OdDbPlotSettingsPtr copyOf(const OdDbPlotSettings* settings) {
  if (!settings) return OdDbPlotSettingsPtr();
  OdDbPlotSettingsPtr copy = OdDbPlotSettings::createObject();
  copy->copyFrom(settings);
  // Set after the copy, so that the new object names the same database as its source.
  copy->setDatabase(settings->database());
  return copy;
}
}  // namespace

OvPlPlotInfo::OvPlPlotInfo() : OvPlObject(new OvPlPlotInfoImpl) {}
// The unchecked cast holds because the constructor installs an OvPlPlotInfoImpl.
OvPlPlotInfoImpl* OvPlPlotInfo::getImpl(const OvPlPlotInfo* info) { return static_cast<OvPlPlotInfoImpl*>(info->m_pImpl); }

void OvPlPlotInfo::setLayout(const OdDbObjectId& layoutId) { getImpl(this)->m_layout = layoutId; }
OdDbObjectId OvPlPlotInfo::layout() const { return getImpl(this)->m_layout; }
void OvPlPlotInfo::setOverrideSettings(const OdDbPlotSettings* settings) { getImpl(this)->m_override = copyOf(settings); }
const OdDbPlotSettings* OvPlPlotInfo::overrideSettings() const { return getImpl(this)->m_override.get(); }
void OvPlPlotInfo::setDeviceOverride(const OvPlPlotConfig* config) {
  // The device override is copied by value, unlike the validated config below, which is shared
  // with the caller through its smart pointer.
  getImpl(this)->m_deviceOverride = config ? std::make_shared<OvPlPlotConfig>(*config) : nullptr;
}
const OvPlPlotConfig* OvPlPlotInfo::deviceOverride() const { return getImpl(this)->m_deviceOverride.get(); }
Orva::ErrorStatus OvPlPlotInfo::setValidatedSettings(const OdDbPlotSettings* settings) {
  getImpl(this)->m_validated = copyOf(settings);
  return Orva::eOk;
}
const OdDbPlotSettings* OvPlPlotInfo::validatedSettings() const { return getImpl(this)->m_validated.get(); }
void OvPlPlotInfo::setValidatedConfig(const OdSmartPtr<OvPlPlotConfig>& config) {
  getImpl(this)->m_validatedConfig = config;
}
const OvPlPlotConfig* OvPlPlotInfo::validatedConfig() const { return getImpl(this)->m_validatedConfig.get(); }
bool OvPlPlotInfo::isValidated() const {
  return !getImpl(this)->m_validatedConfig.isNull() && !getImpl(this)->m_validated.isNull();
}
uint32_t OvPlPlotInfo::mergeStatus() const { return getImpl(this)->m_mergeStatus; }
bool OvPlPlotInfo::isCompatibleDocument(const OvPlPlotInfo*) const { return false; }
void OvPlPlotInfo::setRectDraw(const OvPlPlotInfoImpl::Rect& rect) { getImpl(this)->m_rectDraw = rect; }
OvPlPlotInfoImpl::Rect OvPlPlotInfo::rectDraw() const { return getImpl(this)->m_rectDraw; }

void OvPlPlotInfo::copyFrom(const OdRxObject* source) {
  if (!source) throw OdError(eNullObjectPointer);
  // Both type checks throw before anything is written, so a wrong source leaves this object
  // unchanged.
  const auto* other = dynamic_cast<const OvPlPlotInfo*>(source);
  if (!other) throw OdError(eWrongObjectType);
  if (other->m_pImpl != m_pImpl) *getImpl(this) = *getImpl(other);
}

OvPlPlotPageInfo::OvPlPlotPageInfo() : OvPlObject(new OvPlObjectImpl) {}

// Runs all checks before the first write to info, so a refused job keeps whatever validated
// settings and config it had. With no current config the settings are still stored, but the answer
// is eInvalidPlotInfo because isValidated needs both.
Orva::ErrorStatus OvPlPlotInfoValidator::validate(OvPlPlotInfo& info) {
  OvPlPlotInfoImpl& pi = *OvPlPlotInfo::getImpl(&info);
  if (pi.m_layout.isNull()) return Orva::eNoLayout;
  // Nothing to validate without the job's settings.
  if (pi.m_override.isNull()) return Orva::eInvalidPlotInfo;
  const OdDbPlotSettings& ov = *pi.m_override;
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  const OdString cfgName = ov.getPlotCfgName();
  // An empty device name is let through here, even if the manager's name for "none" were empty
  // too.
  if (!cfgName.isEmpty() && cfgName == manager->getStdConfigName(OvPlPlotConfigManager::kNone))
    return Orva::eInvalidPlotInfo;
  OdSmartPtr<OvPlPlotConfig> config;
  manager->getCurrentConfig(config);
  // Media names belong to a device, so they are checked only when the current config is the one
  // the settings name.
  if (!config.isNull() && config->deviceName() == cfgName) {
    config->refreshMediaNameList();
    OdArray<OdString> names;
    config->getCanonicalMediaNameList(names);
    const OdString media = ov.getCanonicalMediaName();
    bool offered = false;
    for (const OdString& n : names)
      if (CompareStringW(0, NORM_IGNORECASE, n.c_str(), n.getLength(), media.c_str(), media.getLength()) ==
          CSTR_EQUAL)
        offered = true;
    if (!offered) return Orva::eInvalidMedia;
  }
  {
    // The inner block lets go of the opened layout before the validated fields are written.
    OdDbLayoutPtr layout = pi.m_layout.safeOpenObject();
    if (layout->modelType() != ov.modelType()) return Orva::eModelSpaceMismatch;
    if (ov.plotType() == OdDbPlotSettings::kView && ov.getPlotViewName().isEmpty()) return Orva::eNoViewName;
    // The model types are known to agree by now, so this refuses the layout plot type for a
    // model-space layout.
    if (ov.plotType() == OdDbPlotSettings::kLayout && layout->modelType()) return Orva::eInvalidPlotInfo;
  }
  info.setValidatedSettings(&ov);
  // May be null when the manager has no current config; the next line turns that into an error.
  pi.m_validatedConfig = config;
  return info.isValidated() ? Orva::eOk : Orva::eInvalidPlotInfo;
}

unsigned long OvPlPlotInfoValidator::isCustomPossible(OvPlPlotInfo&) const { return 0; }
