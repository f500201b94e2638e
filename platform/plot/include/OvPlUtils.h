// The plot library's toolbox: printers, plotter configuration files and plot-style names.
#pragma once

#include "Gi.h"
#include "DbPlotSettingsValidator.h"
#include "OvPlExport.h"
#include "OvPsPlotStyleServices.h"
#include "ui/user.h"

class CWnd;
class OdGsDevice;
class OdDbDatabase;
class OdDbPlotSettings;

class OVPL_API OvPlUtils {
public:
  // Plot-style tables through the plot-style services module (loaded by name); null or false on any
  // failure.
  static OvPsPlotStyleTablePtr readTable(const OdString& path);
  // The table of that file name in the host's plot-style folders.
  static OvPsPlotStyleTablePtr readTableByFileName(const OdString& fileName);
  // Written beside the file and moved over it once whole, so a failure keeps the file as it was.
  static bool writeTable(const OdString& path, OvPsPlotStyleTablePtr table);
  static OvPsPlotStyleTablePtr createNewTable();
  static OvPsPlotStylePtr createNewStyle();
  // The plot-style editor's "_PSEEDIT" on the file ("fileName", "pWnd"); its "result".
  static bool editPStyleTable(const OdString& fileName, CWnd* parent);

  // The spooler's default printer, when it has default settings.
  static bool getSystemDefaultPrinterName(OdString& printerName);
  // The printer name and settings a plotter configuration file stores, through the configuration
  // editor's "_PC3GETDEVMODE" with the arguments "deviceName" and "printerName" in the current command
  // context; false leaves both outputs.
  static bool usePC3PlotCfg(const OdString& deviceName, OdString& printerName, OdBinaryData& settings);
  static OdDb::PlotStyleNameType plotStyleNameTypeByStr(const OdString& name);
  // The system variables of plot styles; empty, or -5001, without the host's interfaces.
  static OdString getCPLOTSTYLE();
  static int setCPLOTSTYLE(const OdString& value);
  static OdString getPRINTSTYLEPATH();
  // Also into the host's file preferences, which it then puts into effect.
  static int setPRINTSTYLEPATH(const OdString& value);

  // The device and medium through the validator; a medium the device refuses gives the paper closest to
  // the old one (turned papers count, the rotation turned with them); a device it refuses gives "None"
  // (also in device). The paper taken brings its units, as the validator sets them. True when the
  // settings end on device and media exactly.
  static bool setPlotCfgName2Validator(OdDbPlotSettings* settings, OdDbPlotSettingsValidator* validator,
                                       OdString& device, const OdString& media, bool skipWhenUnchanged);
  // Extents, scaled to fit, centred.
  static void setPlotDefaults2Validator(OdDbPlotSettings* settings, OdDbPlotSettingsValidator* validator);
  // Every layout not on the default device (configuration manager's name 2) moves to it, turned a quarter.
  static void applyDefaultPrinterToLayouts(OdDbDatabase* database);
  static void tracePlotSettings(const OdDbPlotSettings*) {}
};

// Draws a bitmap plot device's image of the plot rectangle (destination units; a reversed axis runs the
// other way) onto the destination in tiles of 1000 x 1000 pixels, 8 pixels of overlap between tiles;
// only the scan lines the device's image holds are copied.
OVPL_API void drawDeviceRaster(HDC destination, const RECT& rect, OdGsDevice* device);
