// The plot state of the host's plot jobs (active and previous plot settings, copies, output to a file,
// the printer graphics device), the services through which it is reached, and the layout-manager
// reactor that gives each new layout the user's default plot device.
#pragma once

#include "DbLayout.h"
#include "OvPlExport.h"
#include "OvString.h"

class OvPlPlotLogger;
class OvPlHostAppServicesImpl;

class OVPL_API OrvaPlotInternalServices {
public:
  enum PrinterGraphicDeviceType : int32_t { kDefault = 0 };

  OrvaPlotInternalServices(const OrvaPlotInternalServices& other);
  OrvaPlotInternalServices& operator=(const OrvaPlotInternalServices& other);

  const OdDbPlotSettingsPtr& activePlotSettings() const { return m_active; }
  const OdDbPlotSettingsPtr& previousModelPlotSettings() const { return m_previousModel; }
  const OdDbPlotSettingsPtr& previousLayoutPlotSettings() const { return m_previousLayout; }
  // A copy of the settings becomes the active one (created on first use, moved to the settings'
  // database); a null pointer changes nothing.
  void setActivePlotSettings(const OdDbPlotSettingsPtr& settings);
  void setPreviousModelPlotSettings(const OdDbPlotSettingsPtr& settings) { m_previousModel = settings; }
  void setPreviousLayoutPlotSettings(const OdDbPlotSettingsPtr& settings) { m_previousLayout = settings; }
  int numOfCopies() const { return m_copies; }
  void setNumberOfCopies(int copies) { m_copies = copies; }
  bool isPrintToFile() const { return m_printToFile; }
  void setPrintToFile(bool printToFile) { m_printToFile = printToFile; }
  PrinterGraphicDeviceType printerGraphicDeviceType() const { return m_deviceType; }
  void setPrinterGraphicDeviceType(PrinterGraphicDeviceType type) { m_deviceType = type; }

private:
  friend class OvPlHostAppServicesImpl;
  OrvaPlotInternalServices();
  ~OrvaPlotInternalServices();

  OdDbPlotSettingsPtr m_active;
  OdDbPlotSettingsPtr m_previousModel;
  OdDbPlotSettingsPtr m_previousLayout;
  int m_copies = 1;
  bool m_printToFile = false;
  PrinterGraphicDeviceType m_deviceType = kDefault;
};

class OVPL_API OvPlHostAppServices {
public:
  enum PlotStatus : int32_t { kPlotStarted = 0 };

  OvPlHostAppServices() = default;
  OvPlHostAppServices(const OvPlHostAppServices&) = default;
  OvPlHostAppServices& operator=(const OvPlHostAppServices&) = default;

  virtual void updatePlotJobStatus(PlotStatus status, const OvString& text) = 0;
  virtual OvPlPlotLogger* getPlotLogger() = 0;
  virtual OrvaPlotInternalServices* orvaInternalServices() = 0;

protected:
  virtual ~OvPlHostAppServices() = default;
};

class OVPL_API OvPlHostAppServicesImpl : public OvPlHostAppServices {
public:
  void updatePlotJobStatus(PlotStatus status, const OvString& text) override;
  OvPlPlotLogger* getPlotLogger() override;
  OrvaPlotInternalServices* orvaInternalServices() override;

private:
  friend OvPlHostAppServices* ovplHostAppServices();
  OvPlHostAppServicesImpl();
  ~OvPlHostAppServicesImpl() override;
  OrvaPlotInternalServices m_internal;
};

// The one services object of the process, made on the first call.
OVPL_API OvPlHostAppServices* ovplHostAppServices();

class OVPL_API OvPlLayoutManagerReactor : public OdDbLayoutManagerReactor {
  ODRX_DECLARE_MEMBERS(OvPlLayoutManagerReactor);

public:
  // Sets a new layout's device to the default device (configuration manager's name 2) with its default
  // medium, turned a quarter; a layout already on it, or an empty default, is left as it is.
  void layoutCreated(const OdString& layoutName, const OdDbObjectId& layoutId) override;
};
typedef OdSmartPtr<OvPlLayoutManagerReactor> OvPlLayoutManagerReactorPtr;
