// The plot library's registry of plot devices: the spooler's printers and the host's plotter configuration
// files as device descriptions, the current configuration, the standard configuration names, the
// plot-style table lists and the plot stamp.
#pragma once

#include "OvPlPlotConfig.h"

class OVPL_API OvPlPlotStampData {
public:
  OvPlPlotStampData();
  // A copy carries both texts.
  OvPlPlotStampData(const OvPlPlotStampData& other);
  virtual ~OvPlPlotStampData();
  OvPlPlotStampData& operator=(const OvPlPlotStampData& other);
  void setHeader(const OvString& header);
  void setFooter(const OvString& footer);
  const OvString& header() const;
  const OvString& footer() const;

private:
  OvString m_footer;
  OvString m_header;
};

class OVPL_API OvPlPlotConfigManager {
public:
  enum RefreshCode { kPrinters = 1, kPlotCfgFiles = 2, kPlotStyles = 4, kAll = 0xFFFF };
  enum StdConfigs {
    kNone = 0,
    kDefaultWindowsSysPrinter = 1,
    kDefaultDevice = 2,
    kDWF6ePlot = 3,
    kStd4 = 4,
    kStd5 = 5,
    kPublishToWebDWF = 6,
    kPublishToWebJPG = 7,
    kPublishToWebPNG = 8,
  };

  OvPlPlotConfigManager(const OvPlPlotConfigManager&) = default;
  OvPlPlotConfigManager& operator=(const OvPlPlotConfigManager&) = default;

  virtual void refreshList(RefreshCode flags);
  virtual Orva::ErrorStatus setCurrentConfig(OdSmartPtr<OvPlPlotConfig>& config, const OvString& deviceName);
  virtual Orva::ErrorStatus getCurrentConfig(OdSmartPtr<OvPlPlotConfig>& config);
  virtual bool getDevicesList(OdArray<OvPlPlotConfigInfo>& devices);
  virtual OvString getStdConfigName(StdConfigs index);
  virtual Orva::ErrorStatus setStdConfigName(StdConfigs index, const OvString& name);
  virtual bool getStyleList(OdArray<OdString>& styles, long styleType);
  virtual bool plotStampOn();
  virtual void setPlotStampOn(bool on);
  virtual bool plotStampData(OvPlPlotStampData& data);
  virtual void setPlotStampData(const OvPlPlotStampData& data);
  virtual bool saveChangesToLayout();
  virtual void setSaveChangesToLayout(bool save);

protected:
  OvPlPlotConfigManager() = default;
  virtual ~OvPlPlotConfigManager();
};

// The one manager of the process, created on the first call.
OVPL_API OvPlPlotConfigManager* ovplPlotConfigManagerPtr();
