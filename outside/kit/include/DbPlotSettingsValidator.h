// The kit's plot-settings validator and the protocol extension through which the host tells it the plot
// devices, their media and the plot-style tables. The validator's operations on plot settings come with
// the plot settings themselves; here is the extension's contract and its paper record.
#pragma once

#include "OdArray.h"
#include "RxObject.h"

typedef OdArray<OdUInt8> OdBinaryData;

class ORVA_KIT_API OdDbPlotSettingsValidator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

public:
  ~OdDbPlotSettingsValidator() override;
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
