// What one document of a plot job plots (the layout, the job's settings, a device override) and, once
// validated, the settings and plotter configuration the engine uses; the page information beside it;
// and the validator that checks a plot information against the plotter configurations.
#pragma once

#include <memory>

#include "DbLayout.h"
#include "OvPlObject.h"
#include "OvPlPlotConfig.h"
#include "OvString.h"

class OvPlPlotInfo;

class OVPL_API OvPlPlotInfoImpl : public OvPlObjectImpl {
public:
  struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
  };

  OdDbObjectId m_layout;
  OdDbPlotSettingsPtr m_override;
  OdDbPlotSettingsPtr m_validated;
  // Copies of plot data objects are shared between plot informations that copied each other.
  std::shared_ptr<OvPlPlotConfig> m_deviceOverride;
  OdSmartPtr<OvPlPlotConfig> m_validatedConfig;  // the configuration manager's
  uint32_t m_mergeStatus = 0;
  Rect m_rectDraw;
};

class OVPL_API OvPlPlotInfo : public OvPlObject {
  ODRX_DECLARE_MEMBERS(OvPlPlotInfo);

public:
  OvPlPlotInfo();

  void setLayout(const OdDbObjectId& layoutId);
  OdDbObjectId layout() const;
  // A private copy of the settings (nothing for a null pointer).
  void setOverrideSettings(const OdDbPlotSettings* settings);
  const OdDbPlotSettings* overrideSettings() const;
  void setDeviceOverride(const OvPlPlotConfig* config);
  const OvPlPlotConfig* deviceOverride() const;
  Orva::ErrorStatus setValidatedSettings(const OdDbPlotSettings* settings);
  const OdDbPlotSettings* validatedSettings() const;
  void setValidatedConfig(const OdSmartPtr<OvPlPlotConfig>& config);
  const OvPlPlotConfig* validatedConfig() const;
  bool isValidated() const;
  uint32_t mergeStatus() const;
  bool isCompatibleDocument(const OvPlPlotInfo* other) const;
  // Layout, merge status and drawing rectangle are copied, the four references shared; a null source
  // throws 20, another class 39.
  void copyFrom(const OdRxObject* source) override;

  void setRectDraw(const OvPlPlotInfoImpl::Rect& rect);
  OvPlPlotInfoImpl::Rect rectDraw() const;
  int currentPage() const { return 1; }
  void setCurrentPage(int) {}
  int GetMinPage() const { return 1; }
  int GetMaxPage() const { return 1; }
  int numPreviewPages() const { return 1; }
  static OvPlPlotInfoImpl* getImpl(const OvPlPlotInfo* info);
};
typedef OdSmartPtr<OvPlPlotInfo> OvPlPlotInfoPtr;

class OVPL_API OvPlPlotPageInfo : public OvPlObject {
  ODRX_DECLARE_MEMBERS(OvPlPlotPageInfo);

public:
  OvPlPlotPageInfo();
  long entityCount() const { return 0; }
  long rasterCount() const { return 0; }
  long oleObjectCount() const { return 0; }
  long gradientCount() const { return 0; }
  int shadedViewportType() const { return 0; }
};

class OVPL_API OvPlPlotInfoValidator {
public:
  enum MatchingPolicy : int32_t { kMatchDisabled = 0, kMatchEnabled = 1, kMatchEnabledCustom = 2, kMatchEnabledTmpCustom = 3 };

  OvPlPlotInfoValidator() = default;
  OvPlPlotInfoValidator(const OvPlPlotInfoValidator&) = default;
  OvPlPlotInfoValidator& operator=(const OvPlPlotInfoValidator&) = default;
  virtual ~OvPlPlotInfoValidator() = default;

  // 0, or 342 no layout, 343 no settings to plot or a plot the layout cannot take, 344 model and paper
  // differ, 345 a view plot without a view, 348 a medium the current configuration does not offer.
  virtual Orva::ErrorStatus validate(OvPlPlotInfo& info);
  virtual unsigned long isCustomPossible(OvPlPlotInfo& info) const;

  int32_t mediaBoundsWeight() const { return m_mediaBounds; }
  void setMediaBoundsWeight(int32_t v) { m_mediaBounds = v; }
  int32_t dimensionalWeight() const { return m_dimensional; }
  void setDimensionalWeight(int32_t v) { m_dimensional = v; }
  int32_t mediaGroupWeight() const { return m_mediaGroup; }
  void setMediaGroupWeight(int32_t v) { m_mediaGroup = v; }
  int32_t printableBoundsWeight() const { return m_printableBounds; }
  void setPrintableBoundsWeight(int32_t v) { m_printableBounds = v; }
  int32_t sheetDimensionalWeight() const { return m_sheetDimensional; }
  void setSheetDimensionalWeight(int32_t v) { m_sheetDimensional = v; }
  int32_t sheetMediaGroupWeight() const { return m_sheetMediaGroup; }
  void setSheetMediaGroupWeight(int32_t v) { m_sheetMediaGroup = v; }
  uint32_t mediaMatchingThreshold() const { return m_threshold; }
  void setMediaMatchingThreshold(uint32_t v) { m_threshold = v; }
  MatchingPolicy matchingPolicy() const { return m_policy; }
  void setMediaMatchingPolicy(MatchingPolicy v) { m_policy = v; }

private:
  int32_t m_mediaBounds = 0, m_dimensional = 0, m_mediaGroup = 0, m_printableBounds = 0;
  int32_t m_sheetDimensional = 0, m_sheetMediaGroup = 0;
  uint32_t m_threshold = 0;
  MatchingPolicy m_policy = kMatchDisabled;
};
