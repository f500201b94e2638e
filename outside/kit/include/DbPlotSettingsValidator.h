// The kit's plot-settings validator and the protocol extension through which the host tells it the plot
// devices, their media and the plot-style tables. The validator sets the device, paper and plot options
// of plot settings (DbLayout.h), checked against what the extension answers.
#pragma once

#include "OdArray.h"
#include "OdString.h"
#include "RxObject.h"

typedef OdArray<OdUInt8> OdBinaryData;
class OdDbPlotSettings;

class ORVA_KIT_API OdDbPlotSettingsValidator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

public:
  // How far (mm, on each side) a paper may differ from the asked size and still be the closest medium.
  static constexpr double kClosestMediaTolerance = 0.1;

  OdDbPlotSettingsValidator();
  ~OdDbPlotSettingsValidator() override;

  // The device must be one of the extension's devices (without regard to case; kept as the extension
  // spells it) or "None"; the medium one of its media (canonical name, without regard to case), an empty
  // name its default medium (else its first). eInvalidInput for either leaves the settings unchanged.
  // Without the extension: eNotApplicable. A medium taken, here or by the two below, sets the paper
  // units to its own (inches or millimetres) and takes the custom scale over to them, so that the plot
  // keeps its size; setPlotPaperUnits sets the units alone.
  virtual OdResult setPlotCfgName(OdDbPlotSettings* settings, const OdString& deviceName,
                                  const OdString& mediaName = OdString());
  virtual OdResult setCanonicalMediaName(OdDbPlotSettings* settings, const OdString& mediaName);
  // The medium of the settings' device within kClosestMediaTolerance of width by height (in units: 0
  // inches, 1 millimetres), as it stands; eInvalidInput when none is.
  virtual OdResult setClosestMediaName(OdDbPlotSettings* settings, double width, double height, int units,
                                       bool matchPrintableArea);
  virtual OdResult setPlotRotation(OdDbPlotSettings* settings, int rotation);
  virtual OdResult setPlotPaperUnits(OdDbPlotSettings* settings, int units);
  virtual OdResult setPlotType(OdDbPlotSettings* settings, int type);
  virtual OdResult setPlotViewName(OdDbPlotSettings* settings, const OdString& viewName);
  virtual OdResult setUseStandardScale(OdDbPlotSettings* settings, bool useStandard);
  virtual OdResult setStdScaleType(OdDbPlotSettings* settings, int scaleType);
  virtual OdResult setPlotCentered(OdDbPlotSettings* settings, bool centered);
  virtual OdResult setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheet);
  // The canonical names of the media of the settings' device.
  virtual OdResult canonicalMediaNameList(const OdDbPlotSettings* settings, OdArray<OdString>& names);
  virtual OdResult plotDeviceList(OdArray<OdString>& names);
  virtual OdResult plotStyleSheetList(OdArray<OdString>& names);
  virtual void refreshLists(OdDbPlotSettings* settings);
  // Both parts positive and finite (paper units = drawing units).
  virtual OdResult setCustomPrintScale(OdDbPlotSettings* settings, double numerator, double denominator);
  // Finite values only; the corners are kept as given, in any order.
  virtual OdResult setPlotOrigin(OdDbPlotSettings* settings, double x, double y);
  virtual OdResult setPlotWindowArea(OdDbPlotSettings* settings, double xMin, double yMin, double xMax, double yMax);
  // The locale name of one of the media of the settings' device; eInvalidInput for a medium it lacks.
  virtual OdResult getLocaleMediaName(const OdDbPlotSettings* settings, const OdString& canonicalName,
                                      OdString& localeName);
};
typedef OdSmartPtr<OdDbPlotSettingsValidator> OdDbPlotSettingsValidatorPtr;

// Registered on the validator's class under its own class; the validator asks it for what only the
// host knows.
class ORVA_KIT_API OdDbPlotSettingsValidatorPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidatorPE);

public:
  // One paper of a device, in its own units (0 inches, 1 millimetres).
  struct psvPaperInfo {
    OdString canonicalName;
    OdString localeName;
    double w = 0.0;
    double h = 0.0;
    double left = 0.0;
    double top = 0.0;  // the second margin, a vertical one
    double right = 0.0;
    double bottom = 0.0;  // the fourth margin
    int units = 0;
  };
  typedef OdArray<psvPaperInfo> psvPaperInfoArray;

  ~OdDbPlotSettingsValidatorPE() override;
  // Appends the names of the plot devices.
  virtual OdResult getDeviceList(OdArray<OdString>& deviceList) = 0;
  // The media of a device (appended, or the list replaced, as the host's answer says).
  virtual OdResult getMediaList(const OdString& deviceName, psvPaperInfoArray& mediaList) = 0;
  virtual OdResult getDefaultMedia(const OdString& deviceName, OdString& defaultMedia) = 0;
  // The closest medium to a paper size; eNotImplementedYet leaves the search to the validator.
  virtual OdResult getClosestMediaName(const OdString& deviceName, double width, double height, int units,
                                       bool matchPrintableArea, OdString& mediaName) = 0;
  // Appends the plot-style table names.
  virtual OdResult getPlotStyleSheetList(OdArray<OdString>& styleSheetList) = 0;
};
typedef OdSmartPtr<OdDbPlotSettingsValidatorPE> OdDbPlotSettingsValidatorPEPtr;
