#include <atomic>

#include "OvPlPlotConfigManager.h"
#include "OvPlPrinterInfo.h"
#include "OvPlotTools.h"
#include "win/text.h"

// ---- OvPlPlotStampData

OvPlPlotStampData::OvPlPlotStampData() = default;
OvPlPlotStampData::OvPlPlotStampData(const OvPlPlotStampData& other) = default;
OvPlPlotStampData::~OvPlPlotStampData() = default;
OvPlPlotStampData& OvPlPlotStampData::operator=(const OvPlPlotStampData& other) {
  if (this != &other) {
    m_footer = other.m_footer;
    m_header = other.m_header;
  }
  return *this;
}
void OvPlPlotStampData::setHeader(const OvString& header) { m_header = header; }
void OvPlPlotStampData::setFooter(const OvString& footer) { m_footer = footer; }
const OvString& OvPlPlotStampData::header() const { return m_header; }
const OvString& OvPlPlotStampData::footer() const { return m_footer; }

// ---- the base's default bodies

OvPlPlotConfigManager::~OvPlPlotConfigManager() = default;
void OvPlPlotConfigManager::refreshList(RefreshCode) {}
Orva::ErrorStatus OvPlPlotConfigManager::setCurrentConfig(OdSmartPtr<OvPlPlotConfig>&, const OvString&) {
  return Orva::eNotImplemented;
}
Orva::ErrorStatus OvPlPlotConfigManager::getCurrentConfig(OdSmartPtr<OvPlPlotConfig>&) { return Orva::eNotImplemented; }
bool OvPlPlotConfigManager::getDevicesList(OdArray<OvPlPlotConfigInfo>&) { return false; }
OvString OvPlPlotConfigManager::getStdConfigName(StdConfigs) { return OvString(); }
Orva::ErrorStatus OvPlPlotConfigManager::setStdConfigName(StdConfigs, const OvString&) { return Orva::eNotImplemented; }
bool OvPlPlotConfigManager::getStyleList(OdArray<OdString>&, long) { return false; }
bool OvPlPlotConfigManager::plotStampOn() { return false; }
void OvPlPlotConfigManager::setPlotStampOn(bool) {}
bool OvPlPlotConfigManager::plotStampData(OvPlPlotStampData&) { return false; }
void OvPlPlotConfigManager::setPlotStampData(const OvPlPlotStampData&) {}
bool OvPlPlotConfigManager::saveChangesToLayout() { return true; }
void OvPlPlotConfigManager::setSaveChangesToLayout(bool) {}

// ---- the implementation

namespace {
// A configuration the manager builds, counted by its holders: the one a new configuration replaces goes
// with its last holder, so a caller still using it keeps it, and a session of plots does not pile them up.
class CountedPlotConfig final : public OvPlPlotConfig {
public:
  CountedPlotConfig(const OvString& deviceName, const OvString& fullPath, unsigned long deviceType)
      : OvPlPlotConfig(deviceName, fullPath, deviceType) {}
  void addRef() override { ++m_refs; }
  void release() override {
    if (--m_refs == 0) delete this;
  }
  long numRefs() const override { return m_refs.load(); }

private:
  std::atomic<long> m_refs{1};
};
}  // namespace

class OvPlPlotConfigManagerImpl final : public OvPlPlotConfigManager {
public:
  OvPlPlotConfigManagerImpl() {
    const char* names[9] = {"None", "Default Windows System Printer.pc3", "", "DWF6 ePlot.pc3", "", "",
                            "PublishToWeb DWF.pc3", "PublishToWeb JPG.pc3", "PublishToWeb PNG.pc3"};
    for (const char* n : names) m_stdNames.append(OvString(n));
  }
  ~OvPlPlotConfigManagerImpl() override = default;

  void refreshList(RefreshCode flags) override {
    if (flags & kPrinters) {
      m_printers.clear();
      PlotStyleTools::GetPrinters(m_printers);
      // The printers found again are asked for their papers again too.
      OvPlPrinterInfo::resetCache();
    }
    if (flags & kPlotCfgFiles) {
      m_cfgFiles.clear();
      PlotStyleTools::getPlotCfgFiles(m_cfgFiles, true);
    }
    if (flags & kPlotStyles) {
      m_trueStyles.clear();
      PlotStyleTools::GetPlotStyleTables(m_trueStyles, true);
      m_falseStyles.clear();
      PlotStyleTools::GetPlotStyleTables(m_falseStyles, false);
    }
    if (!(flags & (kPrinters | kPlotCfgFiles))) return;
    m_currentFresh = false;
    m_devices.clear();
    for (const OdString& name : m_printers)
      m_devices.append(OvPlPlotConfigInfo(name, OvString(), OvPlPlotConfigInfo::kSystemPrinter));
    for (const OdString& path : m_cfgFiles) {
      int slash = std::max(path.reverseFind(u'\\'), path.reverseFind(u'/'));
      m_devices.append(OvPlPlotConfigInfo(path.mid(slash + 1), path, OvPlPlotConfigInfo::kPC3File));
    }
  }

  Orva::ErrorStatus setCurrentConfig(OdSmartPtr<OvPlPlotConfig>& config, const OvString& deviceName) override {
    // The configuration made last is kept only when it is that device's and was made since the list was
    // refreshed: a refresh may have put another device at its place, or found the device's papers changed
    // (the configuration keeps the papers it read first).
    bool keep = m_current >= 0 && m_current < static_cast<int>(m_devices.size()) && !m_currentConfig.isNull() &&
                m_currentFresh && m_devices[m_current].deviceName() == deviceName &&
                m_currentConfig->deviceName() == deviceName;
    if (!keep) {
      int found = -1;
      for (unsigned i = 0; i < m_devices.size() && found < 0; ++i) {
        OvString name = m_devices[i].deviceName();
        if (CompareStringW(0, NORM_IGNORECASE, name.c_str(), name.getLength(), deviceName.c_str(),
                           deviceName.getLength()) == CSTR_EQUAL)
          found = static_cast<int>(i);
      }
      if (found < 0) return Orva::eNoSuchDevice;
      m_current = found;
      const OvPlPlotConfigInfo& info = m_devices[found];
      m_currentConfig = OdSmartPtr<OvPlPlotConfig>(
          new CountedPlotConfig(info.deviceName(), info.fullPath(), static_cast<unsigned long>(info.deviceType())),
          kOdRxObjAttach);
      m_currentFresh = true;
    }
    config = m_currentConfig;
    return Orva::eOk;
  }

  Orva::ErrorStatus getCurrentConfig(OdSmartPtr<OvPlPlotConfig>& config) override {
    if (m_current == -1 || m_currentConfig.isNull()) return Orva::eNoCurrentConfig;
    config = m_currentConfig;
    return Orva::eOk;
  }

  bool getDevicesList(OdArray<OvPlPlotConfigInfo>& devices) override {
    devices = m_devices;
    return true;
  }

  OvString getStdConfigName(StdConfigs index) override {
    return index >= 0 && index < 9 ? m_stdNames[index] : OvString();
  }

  Orva::ErrorStatus setStdConfigName(StdConfigs index, const OvString& name) override {
    if (index >= 0 && index < 9) {
      m_stdNames[index] = name;
      if (index == kDefaultDevice) CUserPreference::s_DefaultPrinterName = name.c_str();
    }
    return Orva::eOk;
  }

  bool getStyleList(OdArray<OdString>& styles, long styleType) override {
    styles.clear();
    if (styleType & 4) styles.append(m_falseStyles);
    if (styleType & 3) styles.append(m_trueStyles);
    return true;
  }

  bool plotStampOn() override { return m_plotStampOn; }
  void setPlotStampOn(bool on) override { m_plotStampOn = on; }
  bool plotStampData(OvPlPlotStampData& data) override {
    data = m_stamp;
    return true;
  }
  void setPlotStampData(const OvPlPlotStampData& data) override { m_stamp = data; }
  bool saveChangesToLayout() override { return m_saveChanges; }
  void setSaveChangesToLayout(bool save) override { m_saveChanges = save; }

private:
  OdArray<OdString> m_printers;
  OdArray<OdString> m_cfgFiles;
  OdArray<OdString> m_falseStyles;
  OdArray<OdString> m_trueStyles;
  OdArray<OvPlPlotConfigInfo> m_devices;
  int m_current = -1;
  OdSmartPtr<OvPlPlotConfig> m_currentConfig;
  bool m_currentFresh = false;
  OdArray<OvString> m_stdNames;
  OvPlPlotStampData m_stamp;
  bool m_plotStampOn = false;
  bool m_saveChanges = true;
};

OvPlPlotConfigManager* ovplPlotConfigManagerPtr() {
  static OvPlPlotConfigManagerImpl manager;
  return &manager;
}
