// Plot devices: the description of one device (OvPlPlotConfigInfo) and the plot configuration built
// from it (OvPlPlotConfig) with the device's media list. Both keep their state in an exported
// implementation object.
#pragma once

#include "Ge/GeBoundBlock2d.h"
#include "Ge/GePoint2d.h"
#include "OvPlObject.h"
#include "OvPlPrinterInfo.h"
#include "OvString.h"

class OvPlPlotConfigInfoImpl;
class OvPlPlotConfigImpl;

class OVPL_API OvPlPlotConfigInfo : public OvPlObject {
  ODRX_DECLARE_MEMBERS(OvPlPlotConfigInfo);

public:
  enum DeviceType { kUnknown = -1, kSystemPrinter = 0, kPC3File = 1 };

  OvPlPlotConfigInfo();
  OvPlPlotConfigInfo(const OvString& deviceName, const OvString& fullPath, DeviceType type);
  OvPlPlotConfigInfo(const OvPlPlotConfigInfo& other);
  OvPlPlotConfigInfo& operator=(const OvPlPlotConfigInfo& other);

  OvString deviceName() const;
  OvString fullPath() const;
  DeviceType deviceType() const;
  void setDeviceName(const OvString& name);
  void setFullPath(const OvString& path);
  void setDeviceType(DeviceType type);
  // Copies the three fields of another description; a null source throws 20, another class 39.
  void copyFrom(const OdRxObject* source) override;

protected:
  explicit OvPlPlotConfigInfo(OvPlPlotConfigInfoImpl* impl);
  friend class OvPlPlotConfigInfoImpl;
};

class OVPL_API OvPlPlotConfigInfoImpl : public OvPlObjectImpl {
public:
  static OvPlPlotConfigInfoImpl* getImpl(const OvPlPlotConfigInfo* info);
  OvString m_deviceName;
  int m_deviceType = OvPlPlotConfigInfo::kUnknown;
  OvString m_fullPath;
};

class OVPL_API OvPlPlotConfig : public OvPlObject {
  ODRX_DECLARE_MEMBERS(OvPlPlotConfig);

public:
  enum PlotToFileCapability { kNoPlotToFile = 0, kPlotToFileAllowed = 1, kMustPlotToFile = 2 };

  OvPlPlotConfig(const OvPlPlotConfig& other);

  // Copies description, DPI, capability and plot-to-file flag (not the media list); a null source
  // throws 20, another class 39.
  void copyFrom(const OdRxObject* source) override;
  virtual Orva::ErrorStatus setPlotToFile(bool plotToFile);
  virtual OvString deviceName() const;
  virtual unsigned long deviceType() const;
  virtual OvString fullPath() const;
  virtual unsigned long isCustomPossible(double width, double height, bool landscape, double margin, int units,
                                         const OvString& name) const;
  virtual bool isPlotToFile() const;
  virtual unsigned maxDeviceDPI() const;
  virtual PlotToFileCapability plotToFileCapability() const;
  // Fills the media list once: later calls do nothing.
  virtual void refreshMediaNameList();
  virtual bool saveToPC3(const OvString& path);
  virtual void getCanonicalMediaNameList(OdArray<OdString>& names) const;
  virtual Orva::ErrorStatus getDefaultFileExtension(OvString& extension) const;
  virtual void getDescriptionFields(OvString& driver, OvString& location, OvString& comment, OvString& port,
                                    OvString& server, OvString& extra) const;
  virtual void getLocalMediaName(const OdString& canonicalName, OdString& localName) const;
  virtual void getMediaBounds(const OdString& canonicalName, OdGePoint2d& pageSize, OdGeBoundBlock2d& bounds) const;
  virtual void getCanonicalMediaName(OdUInt16 paperNumber, OdString& name) const;

protected:
  friend class OvPlPlotConfigManagerImpl;
  friend class OvPlPlotConfigImpl;
  OvPlPlotConfig(const OvString& deviceName, const OvString& fullPath, unsigned long deviceType);
  explicit OvPlPlotConfig(OvPlPlotConfigImpl* impl);
};

class OVPL_API OvPlPlotConfigImpl : public OvPlObjectImpl {
public:
  OvPlPlotConfigImpl();
  explicit OvPlPlotConfigImpl(const OvPlPlotConfigInfo& info);
  OvPlPlotConfigImpl(const OvPlPlotConfigImpl& other);
  OvPlPlotConfigImpl(const OvString& deviceName, const OvString& fullPath, OvPlPlotConfigInfo::DeviceType type);
  // Description and the three fields; the media list stays.
  OvPlPlotConfigImpl& operator=(const OvPlPlotConfigImpl& other);
  static OvPlPlotConfigImpl* getImpl(const OvPlPlotConfig* config);
  // Printer information's media list for a device name, with its result.
  static OdResult getMediaList(const OdString& deviceName, psvPaperInfoArray& list);
  static OdResult getSystemDeviceMediaList(const OdString& deviceName, psvPaperInfoArray& list);

  OvPlPlotConfigInfo m_info;
  OdUInt32 m_maxDeviceDPI = 0;
  OvPlPlotConfig::PlotToFileCapability m_plotToFileCapability = OvPlPlotConfig::kPlotToFileAllowed;
  bool m_plotToFile = false;
  psvPaperInfoArray m_mediaList;
};
