// The user's plot settings as one record: kept in the registry under the current profile, edited by the
// plot manager's objects and read directly by the explorer and the layer tools, so the field list is a
// shared layout. Statuses are the host's: 5100 normal, -5001 error, -5002 cancelled.
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "OrvaAuto.h"
#include "OvString.h"
#include "PenSettings.h"
#include "SmartPointer.h"
#include "print/winspool.h"

class ORVA_AUTO_API PlotCfg {
public:
  static constexpr int32_t kPens = 256;
  static constexpr int32_t kShortText = 20;  // hide, fill adjust, size
  static constexpr int32_t kPlotFileText = 256;
  static constexpr int32_t kLongText = 100;  // view, header, footer
  // Standard scale codes 0 (fit) to 32 and the drawing units one plotted unit stands for (0: none).
  static constexpr int32_t kStandardScales = 33;
  static double standardScaleDenominator(int32_t code);

  PlotCfg();
  PlotCfg(const PlotCfg& other);
  PlotCfg& operator=(const PlotCfg& other);
  virtual ~PlotCfg();

  int32_t readPlotConfigFromReg();
  int32_t writePlotConfigToReg();
  bool hasRegEntries();
  int32_t exportPCP(const char16_t* path);
  int32_t exportOCP(const char16_t* path);
  int32_t importPCP(const char16_t* path);
  int32_t importOCP(const char16_t* path);

  bool getSystemDefaultPrinterSettings();
  bool setDevMode(const DEVMODEW* settings, const OvString& printerName);
  bool getDevMode(DEVMODEW* settings);
  DEVMODEW* devMode() const { return m_devMode; }

  const char16_t* getHeader() const { return m_header; }
  const char16_t* getFooter() const { return m_footer; }
  bool putHeader(const char16_t* text);
  bool putFooter(const char16_t* text);
  bool plotStampOn() const { return m_plotStampOn != 0; }
  const OvString& getPlotCfgName() const { return m_plotCfgName; }
  bool putPlotCfgName(const OvString& name);
  bool getPlotToFile(int32_t* value) const;
  int32_t units() const { return m_paperUnits; }
  OdArray<PenSettings>& pens() const { return const_cast<OdArray<PenSettings>&>(m_pens); }

  // The "Scale" text as the registry and the files store it: "_F" for fit, else "%f=%f".
  OvString scaleText() const;
  // The registry key below HKEY_CURRENT_USER; empty when the profile's root cannot be had.
  static OvString registryKeyPath();
  // Copies a text into a field of `capacity` characters, cut to capacity - 1 and terminated.
  static void copyText(char16_t* field, int32_t capacity, const char16_t* text);

  OdArray<PenSettings> m_pens;
  int32_t m_plotToFile = 0;
  int32_t m_rotate = 0;
  int32_t m_optimizeLevel = 4;
  double m_version = 1.0;
  double m_originX = 0.0;
  double m_originY = 0.0;
  double m_penWidth = 0.1;
  int32_t m_standardScale = 0;
  int32_t m_useStandardScale = 1;
  double m_customNumerator = 1.0;
  double m_customDenominator = 1.0;
  int32_t m_paperUnits = 0;
  char16_t m_hide[kShortText] = {};
  char16_t m_plotFile[kPlotFileText] = {};
  char16_t m_fillAdjust[kShortText] = {};
  char16_t m_size[kShortText] = {};
  int32_t m_printArea = 0;
  double m_windowFromX = 0.0;
  double m_windowFromY = 0.0;
  double m_windowToX = 0.0;
  double m_windowToY = 0.0;
  char16_t m_view[kLongText] = {};
  char16_t m_header[kLongText] = {};
  char16_t m_footer[kLongText] = {};
  uint8_t m_plotStampOn = 0;
  uint8_t m_onlyWindowArea = 0;
  uint8_t m_centerOnPage = 0;
  uint8_t m_useLineweights = 0;
  uint8_t m_scaleLineweights = 0;
  OvString m_styleSheet;
  OvString m_plotCfgName;
  OvString m_printerName;
  // Public part of dmSize bytes, then dmDriverExtra private bytes; never less than a whole DEVMODEW in
  // memory, so the device members can always be read.
  DEVMODEW* m_devMode = nullptr;

private:
  bool fileExists(const char16_t* path);
  void CalculateScaleParameters(const char16_t* text);
  void replaceDevMode(const uint8_t* publicPart, uint16_t publicSize, const uint8_t* privatePart,
                      uint16_t privateSize);
};
